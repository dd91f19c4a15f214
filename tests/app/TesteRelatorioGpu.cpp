/*
 * Checks the text of the GPU report and the list of graphics adapters behind it. Made-up OpenGL
 * details go through montarRelatorioGpu, which joins the adapter list, the renderer section, one
 * verdict and the rendering mode; the adapter test instead reads a folder tree it writes itself,
 * so no real GPU is needed. The wording depends on the language in the shared global
 * configuration, so a test must set it before it builds a text that is translated.
 */
#include "app/CConfiguracaoGlobal.h"
#include "app/RelatorioGpu.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {
// Both window flags are set, so the report takes the path of a working OpenGL window and the
// verdict depends on the renderer text alone.
InfoOpenGL info(const char* renderer) {
    InfoOpenGL i;
    i.janelaValida = i.janelaOpenGL = true;
    i.renderer = QString::fromLatin1(renderer);
    i.vendor = QStringLiteral("Vendor X");
    i.versao = QStringLiteral("4.5 (Core Profile)");
    return i;
}
}  // namespace

TEST(RelatorioGpu, TheVerdictSaysWhatTheRendererIs) {
    // Exactly one verdict line per report, and it names what the renderer
    // really is: llvmpipe is no discrete GPU.
    const char* const integrada = "WARNING: Using integrated GPU!\r\n";
    const char* const discreta = "OK: Using discrete GPU (NVIDIA/AMD)\r\n";
    // The order and precision of the matching matter. "AMD Radeon HD" counts as integrated but
    // "AMD Radeon RX" as discrete, and the RX row also contains "LLVM", which must not make it a
    // software renderer. "intel lowercase" shows that the match is case-sensitive: it falls
    // through to the neutral line, as "Mali-G78" does.
    const struct {
        const char* renderer;
        bool integrada;
        const char* veredito;
    } casos[] = {
        {"Intel(R) UHD Graphics 630", true, integrada},
        {"Mesa Intel(R) Iris(R) Xe Graphics", true, integrada},
        {"AMD Radeon HD Graphics", true, integrada},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false, discreta},
        {"AMD Radeon RX 6700 XT (radeonsi, navi22, LLVM 15.0.6, DRM 3.49, 6.1.0)", false, discreta},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false,
         "WARNING: No GPU acceleration: OpenGL is drawn in software (llvmpipe (LLVM 15.0.6, 256 bits)).\r\n"},
        {"softpipe", false, "WARNING: No GPU acceleration: OpenGL is drawn in software (softpipe).\r\n"},
        {"Mali-G78", false, "GPU in use: Mali-G78\r\n"},
        {"intel lowercase", false, "GPU in use: intel lowercase\r\n"},
        {"", false, "WARNING: The GPU in use could not be determined.\r\n"},
    };
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(usaGpuIntegrada(QString::fromLatin1(c.renderer)), c.integrada);
        const QString t = montarRelatorioGpu({}, info(c.renderer), QStringLiteral("modo"));
        EXPECT_TRUE(t.contains(QString::fromLatin1(c.veredito))) << t.toStdString();
        // The right side compares pointers, not text. It works because the rows reuse the
        // variables integrada and discreta; a row that spelled out the same sentence as a new
        // literal could compare unequal. Together the two lines also prove that the other verdict
        // is absent.
        EXPECT_EQ(t.contains(integrada), c.veredito == integrada);
        EXPECT_EQ(t.contains(discreta), c.veredito == discreta);
    }
    // A default InfoOpenGL has no renderer text and gets the same verdict as the empty string in
    // the table.
    EXPECT_TRUE(montarRelatorioGpu({}, InfoOpenGL(), QString()).contains("could not be determined"));
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    EXPECT_TRUE(montarRelatorioGpu({}, info("llvmpipe (LLVM 15.0.6, 256 bits)"), QString())
                    .contains(QString::fromUtf8("AVISO: Sem aceleração por GPU: o OpenGL é desenhado por software")));
}

TEST(RelatorioGpu, LanguageRendererSectionAndMode) {
    const InfoOpenGL i = info("llvmpipe (LLVM 15.0.6, 256 bits)");
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    const QString pt = montarRelatorioGpu({}, i, QStringLiteral("raio CPU"));
    // With no adapters the list is only its heading, and the blank line follows at once.
    EXPECT_TRUE(pt.startsWith("=== Iniciando Gerenciamento de GPU ===\r\n=== GPUs Disponíveis ===\r\n\r\n"));
    EXPECT_TRUE(pt.contains("RenderWindow OpenGL configurada para aceleração por hardware\r\n"));
    // Line ends are mixed: the renderer section uses a bare \n inside, while the report around it
    // uses \r\n. The checks are exact, so changing either breaks them.
    EXPECT_TRUE(
        pt.contains("GPU Atual em uso pelo Software:\n  Renderer: llvmpipe (LLVM 15.0.6, 256 bits)\n"
                    "  Vendor: Vendor X\n  OpenGL Version: 4.5 (Core Profile)\n\r\n\r\n"));
    EXPECT_TRUE(pt.contains("Modo de renderização do volume: raio CPU\r\n"));
    EXPECT_FALSE(pt.contains("Starting"));
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    const QString en = montarRelatorioGpu({}, i, QStringLiteral("CPU ray cast"));
    EXPECT_TRUE(en.startsWith("=== Starting GPU Management ===\r\n=== Available GPUs ===\r\n"));
    EXPECT_TRUE(en.contains("GPU Atual em uso pelo Software:\n"));  // Portuguese in every language
    EXPECT_TRUE(en.contains("Volume rendering mode: CPU ray cast\r\n"));

    // A valid window with empty texts prints "Unknown" three times. Without janelaValida the
    // section shrinks to one short message, and the line about hardware acceleration is left out
    // of the report.
    InfoOpenGL semTexto;
    semTexto.janelaValida = true;
    EXPECT_EQ(relatorioOpenGL(semTexto),
              "GPU Atual em uso pelo Software:\n  Renderer: Unknown\n  Vendor: Unknown\n  OpenGL Version: Unknown\n");
    EXPECT_EQ(relatorioOpenGL(InfoOpenGL()), "RenderWindow inválida");
    EXPECT_FALSE(montarRelatorioGpu({}, InfoOpenGL(), QString()).contains("RenderWindow OpenGL"));
}

TEST(RelatorioGpu, AdaptersFromTheDrmFolderInCardOrder) {
    const QString raiz = ozra::teste::pastaPessoal() + "/drm";
    // Writes one card the way the kernel's DRM folder shows it, each value ending in a newline
    // that the reader has to strip. A null vram leaves the memory file out altogether.
    const auto placa = [&](const char* nome, const char* vendor, const char* device, const char* vram) {
        const QString d = raiz + "/" + nome + "/device";
        ozra::teste::gravarArquivo(d + "/vendor", QByteArray(vendor) + "\n");
        ozra::teste::gravarArquivo(d + "/device", QByteArray(device) + "\n");
        if (vram) ozra::teste::gravarArquivo(d + "/mem_info_vram_total", vram);
    };
    // card10 is written before card1, so the order expected below cannot come from the order of
    // creation.
    placa("card10", "0x10de", "0x2504", nullptr);
    placa("card1", "0x1002", "0x73df", "12884901888\n");
    placa("card1-DP-1", "0", "0", nullptr);  // a connector, not a device
    QDir().mkpath(raiz + "/driverless");
    const QList<AdaptadorGpu> a = listarAdaptadoresGpu(raiz);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].descricao, "? [0x1002:0x73df]");
    // The value needs more than 32 bits. In the listing it becomes 12884901888 / 1048576 = 12288
    // MB.
    EXPECT_EQ(a[0].memoriaDedicada, 12884901888ull);
    // A card without the memory file stays in the list with 0, rather than being dropped.
    EXPECT_EQ(a[1].memoriaDedicada, 0u);
    QString t;
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    listarGpus(t, a);
    EXPECT_EQ(t,
              "=== Available GPUs ===\r\nGPU 0 :? [0x1002:0x73df] (VRAM: 12288 MB\r\n"
              "GPU 1 :? [0x10de:0x2504] (VRAM: 0 MB\r\n");
    EXPECT_TRUE(listarAdaptadoresGpu(raiz + "/nao-existe").isEmpty());
}
