// The canal's patch inference against the NumPy references: the positions
// and patch counts of the volumes the canal is known to meet, the six-patch
// maximum through the block copy and through the padded path, resampling
// with ITK's border rule and the normalisation, ties, and a cancel.
#include "ApoioInferencia.h"

#include "segmentation/inferencia/CanalSegmentatorEngine.h"
#include "segmentation/inferencia/InferenciaCanal.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using apoio::modelo;

namespace {

// The canal image against a reference mask (1 canal, 0 not, 2 too close to
// call): the voxels that differ where the reference is sure.
size_t diferencas(const ImagemItkFloat* resultado, const std::vector<unsigned char>& referencia, size_t* incertos) {
    const float* r = resultado->GetBufferPointer();
    size_t d = 0;
    *incertos = 0;
    for (size_t i = 0; i < referencia.size(); ++i) {
        if (referencia[i] == 2) {
            ++*incertos;
            continue;
        }
        if ((r[i] > 0.5f) != (referencia[i] == 1)) ++d;
    }
    return d;
}

struct Progresso {
    std::vector<int> percentuais;
    std::vector<std::string> textos;
};

}  // namespace

TEST(InferenciaCanal, PositionsOfTheVolumesTheCanalMeets) {
    const struct {
        int tamanho, patch, passo, reduzir;
        std::vector<int> esperado;
    } casos[] = {
        // 400 x 400 x 300 at 0.3 mm: 267 x 267 x 200 at 0.45 mm.
        {267, 112, 84, 3, {0, 84, 155}},
        {267, 160, 120, 2, {0, 107}},
        {200, 128, 96, 0, {0, 72}},
        // 100 x 200 x 90 after resampling: the padded path.
        {100, 112, 84, 3, {0}},
        {200, 160, 120, 2, {0, 40}},
        {90, 128, 96, 0, {0}},
        {112, 112, 84, 3, {0}},
        {113, 112, 84, 3, {0, 1}},
        {500, 112, 84, 3, {0, 168, 388}},
        {10, 3, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tamanho);
        EXPECT_EQ(reduzirPosicoes(posicoesJanela(c.tamanho, c.patch, c.passo), c.reduzir), c.esperado);
    }
    EXPECT_EQ(posicoesJanela(500, 112, 84), std::vector<int>({0, 84, 168, 252, 336, 388}));
    const std::vector<int> sete = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(reduzirPosicoes(sete, 3), std::vector<int>({0, 3, 6}));
    EXPECT_EQ(reduzirPosicoes(sete, 2), std::vector<int>({0, 6}));
    EXPECT_EQ(reduzirPosicoes(sete, 1), std::vector<int>({3}));
    EXPECT_EQ(reduzirPosicoes(sete, 7), sete);
    EXPECT_EQ(reduzirPosicoes(sete, -1), sete);
    EXPECT_EQ(reduzirPosicoes({0, 5}, 3), std::vector<int>({0, 5}));
}

TEST(InferenciaCanal, TheLargeVolumeRunsSixPatchesOnTheMiddleSlab) {
    apoio::aplicacaoNucleo();
    // 400 x 400 x 300 at 0.3 mm, through the whole inference, with a model
    // that calls every voxel it sees canal.
    auto volume = apoio::imagem({400, 400, 300}, {}, {0.3, 0.3, 0.3}, {-10, 5, 2});
    volume->FillBuffer(100.0f);
    CanalSegmentatorEngine motor(modelo("canal_constante.onnx"));
    Progresso p;
    motor.callbackProgresso = [&p](int v, std::string t) {
        p.percentuais.push_back(v);
        p.textos.push_back(std::move(t));
    };
    motor.cancelar = true;  // cleared by the run
    ImagemItkFloat::Pointer r = inferirCanal(motor, volume);
    ASSERT_TRUE(r);
    const auto t = r->GetBufferedRegion().GetSize();
    EXPECT_EQ(t[0], 267u);
    EXPECT_EQ(t[1], 267u);
    EXPECT_EQ(t[2], 200u);
    for (unsigned a = 0; a < 3; ++a) {
        EXPECT_DOUBLE_EQ(r->GetSpacing()[a], 0.45);
        EXPECT_DOUBLE_EQ(r->GetOrigin()[a], volume->GetOrigin()[a]);
    }
    EXPECT_EQ(p.percentuais, std::vector<int>({15, 30, 45, 60, 75, 90}));
    EXPECT_EQ(p.textos, std::vector<std::string>(6, "Generating canal"));
    // Slices outside z 72 to 199 are not canal; inside every voxel is.
    const float* v = r->GetBufferPointer();
    const size_t fatia = 267 * 267;
    const auto soma = [&](size_t z0, size_t z1) { return std::accumulate(v + z0 * fatia, v + z1 * fatia, 0.0); };
    EXPECT_EQ(soma(0, 72), 0.0);
    EXPECT_EQ(soma(72, 200), double(128 * fatia));
}

TEST(InferenciaCanal, BlockCopyAndPaddedPathMatchTheReference) {
    apoio::aplicacaoNucleo();
    CanalSegmentatorEngine motor(modelo("conv3x3.onnx"));
    for (const char* nome : {"cabe", "acolchoado"}) {
        SCOPED_TRACE(nome);
        const QJsonObject c = apoio::caso("canal", nome);
        const auto t = apoio::tamanho(c);
        auto volume = apoio::imagemReferencia(c.value("entrada").toString(), t);
        int patches = 0;
        motor.callbackProgresso = [&patches](int, std::string) { ++patches; };
        ImagemItkFloat::Pointer r = inferirPatchesCanal(motor, volume);
        ASSERT_TRUE(r);
        EXPECT_EQ(patches, c.value("inicios").toArray().size());
        const auto referencia = apoio::ler<unsigned char>(c.value("mascara").toString(), size_t(t[0]) * t[1] * t[2]);
        size_t incertos = 0;
        EXPECT_EQ(diferencas(r, referencia, &incertos), 0u);
        // The reference has canal and not, and few voxels too close to call.
        const auto canal = std::count(referencia.begin(), referencia.end(), 1);
        EXPECT_GT(canal, 1000);
        EXPECT_LT(size_t(canal), referencia.size() / 2);
        EXPECT_LT(incertos, referencia.size() / 1000);
    }
    EXPECT_EQ(apoio::caso("canal", "cabe").value("inicios").toArray().size(), 6);
}

TEST(InferenciaCanal, ResamplingNormalisingAndTheWholeRunMatchTheReference) {
    apoio::aplicacaoNucleo();
    const QJsonObject c = apoio::manifesto().value("reamostragem").toObject();
    const auto t = apoio::tamanho(c);
    const auto e = c.value("espacamento").toArray();
    const auto o = c.value("origem").toArray();
    auto volume = apoio::imagemReferencia(c.value("entrada").toString(), t,
                                          {e.at(0).toDouble(), e.at(1).toDouble(), e.at(2).toDouble()},
                                          {o.at(0).toDouble(), o.at(1).toDouble(), o.at(2).toDouble()});
    const auto tr = apoio::tamanho(c, "tamanhoReamostrado");
    const size_t n = size_t(tr[0]) * tr[1] * tr[2];

    ImagemItkFloat::Pointer r = reamostrarIsotropico(volume);
    const auto s = r->GetBufferedRegion().GetSize();
    ASSERT_EQ(std::vector<int>({int(s[0]), int(s[1]), int(s[2])}), std::vector<int>(tr.begin(), tr.end()));
    const auto reamostrado = apoio::ler<float>(c.value("reamostrado").toString(), n);
    double pior = 0;
    size_t zeros = 0;
    for (size_t i = 0; i < n; ++i) {
        pior = std::max(pior, std::fabs(double(r->GetBufferPointer()[i]) - reamostrado[i]));
        zeros += reamostrado[i] == 0.0f;
    }
    EXPECT_LT(pior, 1e-3);
    // The last z slice maps past the half voxel after the input's last one.
    EXPECT_GE(zeros, size_t(tr[0]) * tr[1]);

    double media = 0, desvio = 0;
    normalizarImagem(r, &media, &desvio);
    EXPECT_NEAR(media, c.value("media").toDouble(), 1e-6 * c.value("media").toDouble());
    EXPECT_NEAR(desvio, c.value("desvio").toDouble(), 1e-6 * c.value("desvio").toDouble());
    const auto normalizado = apoio::ler<float>(c.value("normalizado").toString(), n);
    pior = 0;
    for (size_t i = 0; i < n; ++i) pior = std::max(pior, std::fabs(double(r->GetBufferPointer()[i]) - normalizado[i]));
    EXPECT_LT(pior, 1e-4);

    CanalSegmentatorEngine motor(modelo(c.value("modelo").toString().toUtf8().constData()));
    ImagemItkFloat::Pointer canal = inferirCanal(motor, volume);
    ASSERT_TRUE(canal);
    size_t incertos = 0;
    EXPECT_EQ(diferencas(canal, apoio::ler<unsigned char>(c.value("mascara").toString(), n), &incertos), 0u);
    EXPECT_LT(incertos, n / 1000);
}

TEST(InferenciaCanal, EqualScoresAreNotCanal) {
    apoio::aplicacaoNucleo();
    // The identity model: class 5 is the value, the rivals 0.5.
    CanalSegmentatorEngine motor(modelo("canal_limiar.onnx"));
    std::vector<float> valores(6 * 5 * 4);
    for (size_t i = 0; i < valores.size(); ++i) valores[i] = i % 3 == 0 ? 0.5f : (i % 3 == 1 ? 0.75f : 0.25f);
    ImagemItkFloat::Pointer r = inferirPatchesCanal(motor, apoio::imagem({6, 5, 4}, valores));
    ASSERT_TRUE(r);
    for (size_t i = 0; i < valores.size(); ++i)
        EXPECT_EQ(r->GetBufferPointer()[i], valores[i] > 0.5f ? 1.0f : 0.0f) << valores[i];
}

TEST(InferenciaCanal, ACancelDuringTheThirdPatchReturnsNothingOnceItEnds) {
    apoio::aplicacaoNucleo();
    CanalSegmentatorEngine motor(modelo("canal_constante.onnx"));
    int chamadas = 0;
    motor.callbackProgresso = [&](int, std::string) {
        // The third patch is about to run: it runs whole, the fourth never.
        if (++chamadas == 3) motor.cancelar = true;
    };
    auto volume = apoio::imagem({197, 161, 128}, {});
    volume->FillBuffer(0.0f);
    EXPECT_FALSE(inferirPatchesCanal(motor, volume));
    EXPECT_EQ(chamadas, 3);
    // A flag set before the run stops it before the first patch.
    chamadas = 0;
    EXPECT_FALSE(inferirPatchesCanal(motor, volume));
    EXPECT_EQ(chamadas, 0);
}

TEST(InferenciaCanal, VolumesThatCannotBeResampledEndWithAnError) {
    apoio::aplicacaoNucleo();
    const struct {
        const char* nome;
        std::array<int, 3> tamanho;
        std::array<double, 3> espacamento;
    } casos[] = {
        {"too many voxels", {64, 64, 64}, {1000, 1000, 1000}},
        {"an axis beyond int", {4, 4, 4}, {1e12, 1, 1}},
        {"no voxel at 0.45 mm", {1, 1, 1}, {0.1, 0.1, 0.1}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto volume = apoio::imagem(c.tamanho, {}, c.espacamento);
        volume->FillBuffer(1.0f);
        EXPECT_THROW(reamostrarIsotropico(volume), std::runtime_error);
    }
}
