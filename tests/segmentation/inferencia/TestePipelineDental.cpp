// The AI dental segmentation's worker pipeline against the NumPy reference
// of modelos_teste.py: the 0.3 mm band phantom resampled to 0.45 mm (sizes
// truncated), labelled by the density band model, and brought back to its
// grid by nearest neighbour; the progress it reports, in order; the sizes
// of the target grid; and a cancel that skips the resampling back.

#include "ApoioInferencia.h"

#include "segmentation/inferencia/InferenciaCanal.h"
#include "segmentation/inferencia/PipelineDental.h"

#include <cmath>
#include <string>
#include <utility>

using namespace apoio;

namespace {

struct CasoDental {
    std::array<int, 3> tamanho{};
    std::array<double, 3> espacamento{}, origem{};
    ImagemItkFloat::Pointer entrada;
    QJsonObject c;
};

CasoDental casoDental() {
    CasoDental r;
    r.c = manifesto().value("dental").toObject();
    r.tamanho = tamanho(r.c);
    for (int a = 0; a < 3; ++a) {
        r.espacamento[a] = r.c.value("espacamento").toArray().at(a).toDouble();
        r.origem[a] = r.c.value("origem").toArray().at(a).toDouble();
    }
    const size_t n = size_t(r.tamanho[0]) * r.tamanho[1] * r.tamanho[2];
    const std::vector<short> v = ler<short>(r.c.value("entrada").toString(), n);
    r.entrada = imagem(r.tamanho, std::vector<float>(v.begin(), v.end()), r.espacamento, r.origem);
    return r;
}

/// Voxels where `obtido` differs from the reference, skipping its 255s
/// (too close to call); `decididos` counts the others.
size_t diferencas(const unsigned char* obtido, const std::vector<unsigned char>& referencia, size_t& decididos) {
    size_t d = 0;
    decididos = 0;
    for (size_t i = 0; i < referencia.size(); ++i) {
        if (referencia[i] == 255) continue;
        ++decididos;
        d += obtido[i] != referencia[i];
    }
    return d;
}

}  // namespace

TEST(PipelineDental, ResamplingWindowAndResamplingBackMatchTheReference) {
    aplicacaoNucleo();
    CasoDental k = casoDental();
    ASSERT_TRUE(k.entrada);
    DentalSegmentatorEngine motor(modelo(k.c.value("modelo").toString().toUtf8().constData()),
                                  modelo(k.c.value("config").toString().toUtf8().constData()));

    // The target grid: sizes truncated, origin kept, 0.45 mm.
    ImagemItkFloat::Pointer reamostrado = reamostrarParaAlvo(motor, k.entrada);
    const std::array<int, 3> alvo = tamanho(k.c, "tamanhoReamostrado");
    EXPECT_EQ(alvo[0], 66) << "100 voxels of 0.3 mm, truncated";
    const auto t = reamostrado->GetBufferedRegion().GetSize();
    for (unsigned a = 0; a < 3; ++a) {
        EXPECT_EQ(int(t[a]), alvo[a]) << a;
        EXPECT_DOUBLE_EQ(reamostrado->GetSpacing()[a], 0.45);
        EXPECT_DOUBLE_EQ(reamostrado->GetOrigin()[a], k.origem[a]);
    }
    const size_t nAlvo = size_t(alvo[0]) * alvo[1] * alvo[2];
    const std::vector<float> valores = ler<float>(k.c.value("reamostrado").toString(), nAlvo);
    ASSERT_EQ(valores.size(), nAlvo);
    double maior = 0;
    for (size_t i = 0; i < nAlvo; ++i)
        maior = std::max(maior, double(std::fabs(reamostrado->GetBufferPointer()[i] - valores[i])));
    EXPECT_LT(maior, 0.01) << "trilinear, as the reference";

    // The whole pipeline, with its progress in order.
    std::vector<std::pair<int, std::string>> passos;
    motor.callbackProgresso = [&](int p, std::string texto) { passos.emplace_back(p, std::move(texto)); };
    motor.cancelar.store(true);  // cleared by the pipeline
    ImagemItkRotulos::Pointer rotulos = executarPipelineDental(motor, k.entrada);
    ASSERT_TRUE(rotulos);
    const std::vector<std::pair<int, std::string>> esperados = {{5, "Redimensionando para 0.45mm..."},
                                                                {10, "Preparando volume (Bruto)..."},
                                                                {85, "Processando IA Dental (1/1)..."},
                                                                {95, "Sincronizando com original (Resample 1:1)..."}};
    EXPECT_EQ(passos, esperados);

    // Back on the phantom's grid, every decided voxel as the reference.
    const auto r = rotulos->GetBufferedRegion();
    for (unsigned a = 0; a < 3; ++a) {
        EXPECT_EQ(int(r.GetSize()[a]), k.tamanho[a]);
        EXPECT_EQ(r.GetIndex()[a], 0);
        EXPECT_DOUBLE_EQ(rotulos->GetSpacing()[a], k.espacamento[a]);
        EXPECT_DOUBLE_EQ(rotulos->GetOrigin()[a], k.origem[a]);
    }
    const size_t n = size_t(k.tamanho[0]) * k.tamanho[1] * k.tamanho[2];
    const std::vector<unsigned char> referencia = ler<unsigned char>(k.c.value("rotulos").toString(), n);
    ASSERT_EQ(referencia.size(), n);
    size_t decididos = 0;
    EXPECT_EQ(diferencas(rotulos->GetBufferPointer(), referencia, decididos), 0u);
    EXPECT_GT(decididos, n * 9 / 10);
    // Every class of the phantom is there.
    int contagem[6] = {0, 0, 0, 0, 0, 0};
    for (size_t i = 0; i < n; ++i)
        if (rotulos->GetBufferPointer()[i] < 6) ++contagem[rotulos->GetBufferPointer()[i]];
    for (int c = 1; c < 6; ++c) EXPECT_GT(contagem[c], 1000) << c;
}

TEST(PipelineDental, TheTargetSizeIsTruncatedNotRounded) {
    aplicacaoNucleo();
    const struct {
        const char* nome;
        int voxels;
        double espacamento;
        const char* alvo;  // the configured spacing_target
        int esperado;      // 0: an error
        int canal;         // the canal's rule, rounded (0: not asked)
    } casos[] = {
        {"100 x 0.3 mm at 0.45", 100, 0.3, "0.45", 66, 67},
        {"90 x 0.3 mm at 0.45, a whole 60 up to rounding", 90, 0.3, "0.45", 60, 60},
        {"101 x 0.3 mm at 0.45", 101, 0.3, "0.45", 67, 67},
        {"100 x 0.3 mm at 0.3", 100, 0.3, "0.3", 100, 0},
        {"1 x 0.3 mm at 0.45: no voxel", 1, 0.3, "0.45", 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string json = configuracao(
            QStringLiteral("{\"num_classes\": 6, \"spacing_target\": [%1]}").arg(QLatin1String(c.alvo)).toUtf8());
        DentalSegmentatorEngine motor(modelo("faixas_hu.onnx"), json);
        ImagemItkFloat::Pointer im =
            imagem({c.voxels, 3, 3}, std::vector<float>(size_t(c.voxels) * 9, 7.0f), {c.espacamento, 0.45, 0.45});
        if (c.esperado == 0) {
            EXPECT_THROW(reamostrarParaAlvo(motor, im), std::runtime_error);
            continue;
        }
        ImagemItkFloat::Pointer r = reamostrarParaAlvo(motor, im);
        EXPECT_EQ(int(r->GetBufferedRegion().GetSize()[0]), c.esperado);
        EXPECT_EQ(int(r->GetBufferedRegion().GetSize()[1]), int(std::floor(3 * 0.45 / std::stod(c.alvo) + 1e-9)));
        if (c.canal) {
            EXPECT_EQ(int(reamostrarIsotropico(im)->GetBufferedRegion().GetSize()[0]), c.canal);
        }
    }
}

TEST(PipelineDental, ACancelDuringTheWindowsSkipsTheResamplingBack) {
    aplicacaoNucleo();
    CasoDental k = casoDental();
    ASSERT_TRUE(k.entrada);
    // Small patches: six z windows on the 26 slices at 0.45 mm.
    std::unique_ptr<DentalSegmentatorEngine> motor = motorDental("faixas_hu.onnx", 8, 10, 12);
    std::vector<int> valores;
    motor->callbackProgresso = [&](int p, std::string) {
        valores.push_back(p);
        if (p > 10) motor->cancelar.exchange(true);
    };
    EXPECT_FALSE(executarPipelineDental(*motor, k.entrada));
    ASSERT_EQ(valores.size(), 3u);
    EXPECT_EQ(valores[0], 5);
    EXPECT_EQ(valores[1], 10);
    EXPECT_EQ(valores[2], 20 + 65 * 2 / 6) << "after the second of six z windows";
    EXPECT_TRUE(motor->cancelar.load());
}
