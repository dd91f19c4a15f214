// The two engines: the dental model's configuration file (the usual cases
// and hostile ones), one patch run through a real session (the input wraps
// the caller's buffer; the output is read class block by class block), the
// errors of bad models with the runtime's text, the CPU fallback, and the
// progress that crosses from a worker to the dialog's thread.
#include "ApoioInferencia.h"

#include "app/CConfiguracaoGlobal.h"
#include "segmentation/inferencia/CanalSegmentatorEngine.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/ProgressoInferencia.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <cstdlib>
#include <thread>

using apoio::configuracao;
using apoio::modelo;

TEST(MotoresInferencia, ConfigurationFileCasesAndHostileOnes) {
    apoio::aplicacaoNucleo();
    const QByteArray grande = QByteArray(10 << 20, ' ');
    const struct {
        const char* nome;
        QByteArray texto;
        int d, h, w;
        double espacamento;
        int classes;
    } casos[] = {
        {"patch 96 128 96", R"({"num_classes": 4, "patch_size": [96, 128, 96], "spacing_target": [0.45]})", 96, 128, 96,
         0.45, 4},
        {"patch 0 falls back", R"({"patch_size": [0, 64, 64]})", 128, 160, 112, 0.45, 6},
        {"spacing 0.3 of three", R"({"spacing_target": [0.3, 0.3, 0.5]})", 128, 160, 112, 0.3, 6},
        {"spacing -1", R"({"spacing_target": [-1]})", 128, 160, 112, 0.45, 6},
        {"no num_classes keeps 6", R"({"patch_size": [64, 64, 64], "spacing_target": [0.25]})", 64, 64, 64, 0.25, 6},
        {"lines and carriage returns", "{\r\n\"num_classes\" :\r\n 3,\r\n\"patch_size\": [\r\n 8,\r\n 16,\r\n 32\r\n]}",
         8, 16, 32, 0.45, 3},
        {"first occurrence only", R"({"num_classes": 5, "num_classes": 7})", 128, 160, 112, 0.45, 5},
        {"huge numbers", R"({"num_classes": 99999999999999999999, "patch_size": [99999999999, 5, 5],
                             "spacing_target": [1e999]})",
         128, 160, 112, 0.45, 6},
        {"above the limits", R"({"num_classes": 257, "patch_size": [513, 64, 64], "spacing_target": [inf]})", 128, 160,
         112, 0.45, 6},
        {"height and width checked too", R"({"patch_size": [64, 0, 64]})", 128, 160, 112, 0.45, 6},
        {"nan spacing", R"({"spacing_target": [nan]})", 128, 160, 112, 0.45, 6},
        {"missing brackets", R"({"patch_size": 96, 128, 96, "spacing_target": 0.3})", 128, 160, 112, 0.45, 6},
        {"missing closing bracket", R"({"patch_size": [96, 128, 96)", 128, 160, 112, 0.45, 6},
        {"two of three", R"({"patch_size": [96, 128]})", 128, 160, 112, 0.45, 6},
        {"not a number", R"({"num_classes": "seis", "spacing_target": [abc]})", 128, 160, 112, 0.45, 6},
        {"keys past the first megabyte", grande + R"({"num_classes": 3, "patch_size": [8, 8, 8]})", 128, 160, 112, 0.45,
         6},
        {"keys before ten megabytes of blanks", R"({"num_classes": 3, "patch_size": [8, 8, 8]})" + grande, 8, 8, 8,
         0.45, 3},
        {"empty file", "", 128, 160, 112, 0.45, 6},
    };
    // The configuration alone: on a real engine its values must also reach
    // the session's patches, which the sliding-window tests check.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DentalSegmentatorEngine e(modelo("faixas.onnx"), configuracao(c.texto));
        EXPECT_EQ(e.patchD, c.d);
        EXPECT_EQ(e.patchH, c.h);
        EXPECT_EQ(e.patchW, c.w);
        EXPECT_DOUBLE_EQ(e.espacamentoAlvo, c.espacamento);
        EXPECT_EQ(e.numClasses, c.classes);
    }
    // A missing file keeps what the engine had.
    DentalSegmentatorEngine e(modelo("faixas.onnx"), "/nao/existe.json");
    EXPECT_EQ(e.patchD, 128);
    e.patchD = 40;
    e.numClasses = 3;
    lerConfiguracaoJson(e, "/nao/existe.json");
    EXPECT_EQ(e.patchD, 40);
    EXPECT_EQ(e.numClasses, 3);
}

TEST(MotoresInferencia, OnePatchWrapsTheCallersBufferAndReadsClassBlocks) {
    apoio::aplicacaoNucleo();
    auto e = apoio::motorDental("faixas.onnx", 3, 4, 5);
    std::vector<float> patch(3 * 4 * 5);
    // Element (z, y, x) at x + W (y + H z): the value tells where it is.
    for (int z = 0; z < 3; ++z)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) patch[size_t(x + 5 * (y + 4 * z))] = 0.1f * x + 0.5f * y - 1.0f * z;
    const SaidaPatch s = e->executarPatch(patch.data());
    EXPECT_EQ(s.dadosEntrada(), patch.data());
    EXPECT_EQ(s.tamanhoBloco(), patch.size());
    ASSERT_EQ(s.classes(), 6);
    // Class c scores 2 c' v - c'^2 with c' = c - 1 (lines tangent to the
    // parabola): each class block is the whole patch's lines of its class.
    for (int c = 0; c < 6; ++c)
        for (size_t p = 0; p < patch.size(); ++p) {
            const float centro = static_cast<float>(c - 1);
            ASSERT_NEAR(s.classe(c)[p], 2 * centro * patch[p] - centro * centro, 1e-5) << c << " " << p;
        }
    // The canal engine on the same model, its own fixed patch.
    CanalSegmentatorEngine canal(modelo("faixas.onnx"));
    EXPECT_EQ(canal.patchD * canal.patchH * canal.patchW, 128 * 160 * 112);
    std::vector<float> grande(size_t(128) * 160 * 112, 2.0f);
    const SaidaPatch sc = canal.executarPatch(grande.data());
    EXPECT_EQ(sc.dadosEntrada(), grande.data());
    EXPECT_FLOAT_EQ(sc.classe(5)[grande.size() - 1], 2 * 4.0f * 2.0f - 16.0f);
}

TEST(MotoresInferencia, BadModelsRaiseTheRuntimesText) {
    apoio::aplicacaoNucleo();
    const auto erroDental = [](const std::string& arquivo, int classes) -> std::string {
        try {
            auto e = std::make_unique<DentalSegmentatorEngine>(
                arquivo,
                configuracao(QStringLiteral("{\"num_classes\": %1, \"patch_size\": [2, 2, 2]}").arg(classes).toUtf8()));
            std::vector<float> p(8, 1.0f);
            e->executarPatch(p.data());
        } catch (const std::exception& ex) {
            return ex.what();
        }
        return std::string();
    };
    const struct {
        const char* nome;
        std::string arquivo;
        int classes;
        const char* trecho;
    } casos[] = {
        {"missing file", "/nao/existe/modelo.onnx", 6, "/nao/existe/modelo.onnx"},
        {"truncated model", modelo("truncado.onnx"), 6, "truncado.onnx"},
        {"wrong input name", modelo("entrada_errada.onnx"), 6, "\"x\""},
        // Refused when the session opens, before any patch is run.
        {"wrong input type", modelo("tipo_errado.onnx"), 1, "element type 11, rank 5"},
        {"wrong input rank", modelo("posto_errado.onnx"), 1, "element type 1, rank 4"},
        {"too few classes", modelo("duas_classes.onnx"), 6, "holds 2 class blocks"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string erro = erroDental(c.arquivo, c.classes);
        EXPECT_NE(erro.find(c.trecho), std::string::npos) << erro;
    }
    // Two blocks are enough for a configuration of two classes.
    EXPECT_EQ(erroDental(modelo("duas_classes.onnx"), 2), "");
    // The canal engine reads six blocks whatever it is given.
    try {
        CanalSegmentatorEngine canal(modelo("duas_classes.onnx"));
        std::vector<float> p(size_t(128) * 160 * 112, 0.0f);
        canal.executarPatch(p.data());
        ADD_FAILURE() << "a two-class canal model ran";
    } catch (const std::exception& ex) {
        EXPECT_NE(std::string(ex.what()).find("fewer than the 6 read"), std::string::npos) << ex.what();
    }
    EXPECT_THROW(CanalSegmentatorEngine(modelo("truncado.onnx")), std::runtime_error);
}

TEST(MotoresInferencia, DentalEngineFallsBackToFourCpuThreadsAndSaysWhy) {
    apoio::aplicacaoNucleo();
    ::unsetenv("CUDA_VISIBLE_DEVICES");
    ::setenv("ORT_CUDA_PROVIDER_ENABLE", "1", 1);
    QFile::remove(configuracaoGlobal()->caminhoLog());
    auto e = apoio::motorDental("faixas.onnx", 2, 2, 2);
    EXPECT_EQ(e->provedor(), "CPU");
    EXPECT_STREQ(std::getenv("CUDA_VISIBLE_DEVICES"), "0");
    EXPECT_STREQ(std::getenv("ORT_CUDA_PROVIDER_ENABLE"), "1");
    const QString log = QString::fromUtf8(ozra::teste::lerArquivo(configuracaoGlobal()->caminhoLog()));
    EXPECT_TRUE(
        log.contains(QLatin1String("ONNX Runtime: Falha ao ativar CUDA (Fallback para CPU): no GPU is present")))
        << log.toStdString();
    // And it runs.
    std::vector<float> p(8, 1.0f);
    EXPECT_EQ(e->executarPatch(p.data()).classes(), 6);
}

namespace {

// A progress dialog's two slots, recording the thread and the order.
class DialogoEspiao : public QObject {
    Q_OBJECT
public:
    QStringList chamadas;
    QList<QThread*> threads;
public slots:
    void setValue(int v) {
        chamadas << QStringLiteral("setValue %1").arg(v);
        threads << QThread::currentThread();
    }
    void setLabelText(const QString& t) {
        chamadas << QStringLiteral("setLabelText ") + t;
        threads << QThread::currentThread();
    }
};

}  // namespace

TEST(MotoresInferencia, ProgressFromAWorkerArrivesQueuedOnTheDialogsThread) {
    QCoreApplication* app = apoio::aplicacaoNucleo();
    DialogoEspiao d;
    std::thread worker([&d] {
        encaminharProgresso(&d, 52, "Processando IA Dental (2/4)...");
        encaminharProgresso(&d, 85, "Canal mandibular \xc3\xa7");
        encaminharProgresso(nullptr, 1, "ninguem");
    });
    worker.join();
    // Nothing ran on the worker: the calls wait for the dialog's loop.
    EXPECT_TRUE(d.chamadas.isEmpty());
    QElapsedTimer t;
    t.start();
    while (d.chamadas.size() < 4 && t.elapsed() < 5000) app->processEvents();
    EXPECT_EQ(d.chamadas, QStringList({"setValue 52", "setLabelText Processando IA Dental (2/4)...", "setValue 85",
                                       QStringLiteral("setLabelText Canal mandibular \u00e7")}));
    for (QThread* th : d.threads) EXPECT_EQ(th, app->thread());
}

#include "TesteMotoresInferencia.moc"
