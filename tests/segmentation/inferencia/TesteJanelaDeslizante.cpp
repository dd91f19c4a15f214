// The dental sliding window against the NumPy references: window starts,
// progress, weights, ties, and the 3 x 3 x 3 Conv (whose zero padding shows
// any stitching error) on volumes smaller than, equal to and larger than a
// patch on each axis, and after a cancel.
#include "ApoioInferencia.h"

#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/JanelaDeslizante.h"

#include <cmath>

using apoio::modelo;

namespace {

struct Progresso {
    std::vector<int> percentuais;
    std::vector<std::string> textos;
};

void registrar(DentalSegmentatorEngine& e, Progresso& p) {
    e.callbackProgresso = [&p](int v, std::string t) {
        p.percentuais.push_back(v);
        p.textos.push_back(std::move(t));
    };
}

}  // namespace

TEST(JanelaDeslizante, StartsAndProgressOfTheAxesTheModelMeets) {
    EXPECT_EQ(iniciosJanelaDeslizante(300, 128), std::vector<int>({0, 64, 128, 172}));
    EXPECT_EQ(iniciosJanelaDeslizante(32, 8), std::vector<int>({0, 4, 8, 12, 16, 20, 24}));
    EXPECT_EQ(iniciosJanelaDeslizante(100, 112), std::vector<int>({0}));
    EXPECT_EQ(iniciosJanelaDeslizante(112, 112), std::vector<int>({0}));
    EXPECT_EQ(iniciosJanelaDeslizante(113, 112), std::vector<int>({0, 1}));
    EXPECT_EQ(iniciosJanelaDeslizante(256, 160), std::vector<int>({0, 80, 96}));
    EXPECT_TRUE(iniciosJanelaDeslizante(0, 8).empty());
    // A one-voxel patch still moves.
    EXPECT_EQ(iniciosJanelaDeslizante(3, 1), std::vector<int>({0, 1, 2}));

    apoio::aplicacaoNucleo();
    const struct {
        int sz, d;
        std::vector<int> percentuais;
        std::vector<std::string> textos;
    } casos[] = {
        {300, 128, {52, 85}, {"Processando IA Dental (2/4)...", "Processando IA Dental (4/4)..."}},
        {32,
         8,
         {38, 57, 75, 85},
         {"Processando IA Dental (2/7)...", "Processando IA Dental (4/7)...", "Processando IA Dental (6/7)...",
          "Processando IA Dental (7/7)..."}},
        {5, 8, {85}, {"Processando IA Dental (1/1)..."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sz);
        auto e = apoio::motorDental("faixas.onnx", c.d, 2, 2);
        Progresso p;
        registrar(*e, p);
        auto volume = apoio::imagem({2, 2, c.sz}, std::vector<float>(size_t(4) * c.sz, 1.0f));
        ASSERT_TRUE(inferirJanelaDeslizante(*e, volume));
        EXPECT_EQ(p.percentuais, c.percentuais);
        EXPECT_EQ(p.textos, c.textos);
    }
}

TEST(JanelaDeslizante, WeightsAreOneAtTheCentreAndAHundredthAtTheBorder) {
    EXPECT_FLOAT_EQ(pesoJanela(64, 80, 56, 128, 160, 112), 1.0f);
    EXPECT_FLOAT_EQ(pesoJanela(0, 80, 56, 128, 160, 112), 0.01f);
    EXPECT_FLOAT_EQ(pesoJanela(64, 80, 0, 128, 160, 112), 0.01f);
    // The last position lies half a voxel short of the border: y decides.
    EXPECT_NEAR(pesoJanela(127, 159, 111, 128, 160, 112), 1.0f - 79.0f / 80.0f, 1e-7);
    // Between, the largest of the three distances decides.
    EXPECT_FLOAT_EQ(pesoJanela(32, 80, 56, 128, 160, 112), 0.5f);
    EXPECT_FLOAT_EQ(pesoJanela(32, 20, 56, 128, 160, 112), 0.25f);
    EXPECT_FLOAT_EQ(pesoJanela(1, 2, 2, 4, 4, 4), 0.5f);
    // Near the border: small, but above the floor.
    EXPECT_FLOAT_EQ(pesoJanela(1, 64, 56, 128, 160, 112), 0.015625f);
    EXPECT_FLOAT_EQ(pesoJanela(0, 1, 1, 2, 2, 2), 0.01f);
}

TEST(JanelaDeslizante, ATieGoesToTheLowerClass) {
    apoio::aplicacaoNucleo();
    // Classes 2 and 4 score 1 everywhere, the others 0.
    auto e = apoio::motorDental("empate.onnx", 4, 4, 4);
    auto volume = apoio::imagem({7, 5, 6}, std::vector<float>(7 * 5 * 6, 3.0f));
    ImagemItkRotulos::Pointer r = inferirJanelaDeslizante(*e, volume);
    ASSERT_TRUE(r);
    for (size_t i = 0; i < 7 * 5 * 6; ++i) ASSERT_EQ(r->GetBufferPointer()[i], 2) << i;
}

TEST(JanelaDeslizante, ThreeByThreeConvMatchesTheReferenceOnEveryShape) {
    apoio::aplicacaoNucleo();
    for (const char* nome :
         {"menor_igual_maior", "igual_maior_menor", "maior_menor_igual", "varias_janelas", "x100", "cancelada"}) {
        SCOPED_TRACE(nome);
        const QJsonObject c = apoio::caso("janela", nome);
        const auto t = apoio::tamanho(c);
        const size_t n = size_t(t[0]) * t[1] * t[2];
        auto volume = apoio::imagemReferencia(c.value("entrada").toString(), t, {0.45, 0.45, 0.45}, {3, -4, 5});
        auto e = std::make_unique<DentalSegmentatorEngine>(modelo("conv3x3.onnx"),
                                                           modelo(c.value("config").toString().toUtf8().constData()));
        const int cancelarApos = c.value("janelasZ").toInt();
        Progresso p;
        if (cancelarApos)
            e->callbackProgresso = [&](int, std::string) {
                // After the second z window: the third never starts.
                e->cancelar = true;
            };
        else
            registrar(*e, p);
        const SomasJanelaDeslizante somas = acumularJanelaDeslizante(*e, volume);
        ImagemItkRotulos::Pointer rotulos = rotularJanelaDeslizante(somas, volume);
        ASSERT_TRUE(rotulos);
        EXPECT_EQ(rotulos->GetSpacing(), volume->GetSpacing());
        EXPECT_EQ(rotulos->GetOrigin(), volume->GetOrigin());
        EXPECT_EQ(rotulos->GetBufferedRegion(), volume->GetBufferedRegion());
        const auto pontuacoes = apoio::ler<float>(c.value("pontuacoes").toString(), n * 6);
        const auto esperados = apoio::ler<unsigned char>(c.value("rotulos").toString(), n);
        ASSERT_EQ(somas.classes, 6);
        double pior = 0;
        size_t decididos = 0, cobertos = 0;
        for (size_t v = 0; v < n; ++v) {
            const double d = double(somas.pesos[v]) + 1e-8;
            cobertos += somas.pesos[v] > 0;
            float primeiro = -1e9f, segundo = -1e9f;
            for (int k = 0; k < 6; ++k) {
                const float ref = pontuacoes[v * 6 + size_t(k)];
                pior = std::max(pior, std::fabs(somas.pontuacoes[v * 6 + size_t(k)] / d - ref));
                if (ref > primeiro) {
                    segundo = primeiro;
                    primeiro = ref;
                } else if (ref > segundo) {
                    segundo = ref;
                }
            }
            if (primeiro - segundo > 1e-4f) {
                ++decididos;
                ASSERT_EQ(int(rotulos->GetBufferPointer()[v]), int(esperados[v])) << v;
            }
        }
        EXPECT_LT(pior, 1e-4);
        EXPECT_GT(decididos, cobertos * 99 / 100);
        if (cancelarApos) {
            // The two z windows done cover z 0 to 11; elsewhere label 0.
            EXPECT_EQ(cobertos, size_t(t[0]) * t[1] * 12);
            const size_t fatia = size_t(t[0]) * t[1];
            for (size_t v = 12 * fatia; v < n; ++v) ASSERT_EQ(rotulos->GetBufferPointer()[v], 0) << v;
        } else {
            EXPECT_EQ(cobertos, n);
            EXPECT_FALSE(p.percentuais.empty());
            EXPECT_EQ(p.percentuais.back(), 85);
        }
    }
}

TEST(JanelaDeslizante, BlendingWindowsThatAgreeGivesTheVolumeBack) {
    apoio::aplicacaoNucleo();
    // Every window scores each voxel with its own value: whatever the
    // weights, the blend is the volume itself, unless a window was blended
    // from the wrong output or two blends of overlapping windows ran at
    // once.
    auto e = apoio::motorDental("identidade.onnx", 4, 4, 4, 1);
    const std::array<int, 3> t = {10, 7, 9};
    std::vector<float> valores(size_t(t[0]) * t[1] * t[2]);
    for (size_t i = 0; i < valores.size(); ++i) valores[i] = float(i % 97) * 0.25f - 3.0f;
    const SomasJanelaDeslizante somas = acumularJanelaDeslizante(*e, apoio::imagem(t, valores));
    ASSERT_EQ(somas.classes, 1);
    for (size_t v = 0; v < valores.size(); ++v)
        ASSERT_NEAR(somas.pontuacoes[v] / (double(somas.pesos[v]) + 1e-8), valores[v], 1e-4) << v;
}

TEST(JanelaDeslizante, SumsThatWouldNotFitEndWithAnError) {
    apoio::aplicacaoNucleo();
    auto e = apoio::motorDental("faixas.onnx", 2, 2, 2);
    e->numClasses = 300;
    auto volume = apoio::imagem({2, 2, 2}, std::vector<float>(8, 0.0f));
    EXPECT_THROW(acumularJanelaDeslizante(*e, volume), std::runtime_error);
    e->numClasses = 256;
    // A volume of 2^31 - 1 voxels along x would need far more than memory.
    auto enorme = ImagemItkFloat::New();
    ImagemItkFloat::RegionType regiao;
    ImagemItkFloat::SizeType s;
    s[0] = 2147483647;
    s[1] = 1 << 16;
    s[2] = 1 << 16;
    regiao.SetSize(s);
    enorme->SetBufferedRegion(regiao);
    EXPECT_THROW(acumularJanelaDeslizante(*e, enorme), std::runtime_error);
}
