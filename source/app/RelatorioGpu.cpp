/*
 * Builds the GPU report as one string. listarAdaptadoresGpu reads the adapters from sysfs, and
 * montarRelatorioGpu joins that list with the OpenGL strings handed to it and adds a verdict on
 * the renderer. The verdict comes from matching substrings of the renderer name, tested in a fixed
 * order, and does not use the adapter list. Nothing is kept between calls.
 */
#include "app/RelatorioGpu.h"

#include "app/Traducao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// An unreadable file gives an empty string, so a missing attribute leaves a blank in the
// description or a memory of 0 instead of stopping the listing.
QString lerLinha(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readLine(256)).trimmed();
}

QString linha(const char* portugues, const char* ingles) {
    return textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles)) + QStringLiteral("\r\n");
}

// The placeholder is the same word in both interface languages.
QString ouDesconhecido(const QString& s) {
    return s.isEmpty() ? QStringLiteral("Unknown") : s;
}
}  // namespace

QList<AdaptadorGpu> listarAdaptadoresGpu(const QString& raiz) {
    // Anchored at both ends so that connector entries such as "card0-HDMI-A-1", which sit beside
    // the cards in the same folder, are not taken for adapters.
    static const QRegularExpression placa(QStringLiteral("^card(\\d+)$"));
    QList<std::pair<int, AdaptadorGpu>> achados;
    for (const QString& nome : QDir(raiz).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        const auto m = placa.match(nome);
        if (!m.hasMatch()) continue;
        const QString dispositivo = QDir(raiz).filePath(nome + QStringLiteral("/device"));
        AdaptadorGpu a;
        // The driver entry is a symbolic link; the last part of its target is the driver's name.
        // With no driver bound the target is empty and "?" is shown.
        const QString driver = QFileInfo(dispositivo + QStringLiteral("/driver")).symLinkTarget();
        a.descricao = QStringLiteral("%1 [%2:%3]")
                          .arg(driver.isEmpty() ? QStringLiteral("?") : QFileInfo(driver).fileName(),
                               lerLinha(dispositivo + QStringLiteral("/vendor")),
                               lerLinha(dispositivo + QStringLiteral("/device")));
        // An empty or non-numeric text converts to 0, the value that stands for an unstated size.
        a.memoriaDedicada = lerLinha(dispositivo + QStringLiteral("/mem_info_vram_total")).toULongLong();
        achados.append({m.captured(1).toInt(), a});
    }
    // Sorted by number because the folder lists names as text, which would put card10 before
    // card2.
    std::sort(achados.begin(), achados.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    QList<AdaptadorGpu> r;
    for (const auto& p : achados) r.append(p.second);
    return r;
}

void listarGpus(QString& texto, const QList<AdaptadorGpu>& adaptadores) {
    texto += linha("=== GPUs Disponíveis ===", "=== Available GPUs ===");
    // The number shown is the position in the list, not the card number: a lone card1 appears as
    // GPU 0. The shift by 20 turns bytes into whole MiB, so 8589934592 gives 8192.
    for (int i = 0; i < adaptadores.size(); ++i)
        texto += QStringLiteral("GPU %1 :%2 (VRAM: %3 MB\r\n")
                     .arg(i)
                     .arg(adaptadores.at(i).descricao)
                     .arg(adaptadores.at(i).memoriaDedicada >> 20);
}

QString relatorioOpenGL(const InfoOpenGL& info) {
    if (!info.janelaValida) return QStringLiteral("RenderWindow inválida");
    // The three strings go into a single arg call, so a percent sign followed by a digit inside
    // one of them is not taken for a placeholder.
    return QStringLiteral("GPU Atual em uso pelo Software:\n  Renderer: %1\n  Vendor: %2\n  OpenGL Version: %3\n")
        .arg(ouDesconhecido(info.renderer), ouDesconhecido(info.vendor), ouDesconhecido(info.versao));
}

bool usaGpuIntegrada(const QString& renderer) {
    // Matched with case, unlike the other two lists.
    for (const char* marca : {"Intel", "HD Graphics", "UHD Graphics", "Iris"})
        if (renderer.contains(QLatin1String(marca), Qt::CaseSensitive)) return true;
    return false;
}

bool rendererPorSoftware(const QString& renderer) {
    // The name can carry more text around it, as in "llvmpipe (LLVM 15.0.7, 256 bits)", hence a
    // search inside the string rather than a comparison.
    for (const char* nome : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.contains(QLatin1String(nome), Qt::CaseInsensitive)) return true;
    return false;
}

bool usaGpuDiscreta(const QString& renderer) {
    // The space after "ATI" matters: with case ignored, the bare letters would also match inside
    // "Corporation".
    for (const char* marca : {"NVIDIA", "GeForce", "Quadro", "AMD", "Radeon", "ATI "})
        if (renderer.contains(QLatin1String(marca), Qt::CaseInsensitive)) return true;
    return false;
}

QString montarRelatorioGpu(const QList<AdaptadorGpu>& adaptadores, const InfoOpenGL& info, const QString& modoVolume) {
    QString t = linha("=== Iniciando Gerenciamento de GPU ===", "=== Starting GPU Management ===");
    listarGpus(t, adaptadores);
    t += QStringLiteral("\r\n");
    t += linha("Configurando preferência para GPU discreta...", "Setting preference for discrete GPU...");
    t += linha("Nota: Para Windows, considere usar NVIDIA Control Panel ou AMD Settings",
               "Note: For Windows, consider using NVIDIA Control Panel or AMD Settings");
    t += linha("para configurar a aplicação para usar a GPU de alto desempenho.",
               "to configure the application to use the high-performance GPU.");
    t += QStringLiteral("\r\n");
    if (info.janelaOpenGL)
        t += linha("RenderWindow OpenGL configurada para aceleração por hardware",
                   "OpenGL RenderWindow configured for hardware acceleration");
    // Without a window the section has no line end of its own, so the first CR LF closes it;
    // otherwise both CR LF add to its final LF.
    t += relatorioOpenGL(info) + QStringLiteral("\r\n\r\n");
    // The verdict names what the renderer is: a software renderer or an
    // unknown one is never reported as a discrete GPU.
    if (!info.janelaValida || info.renderer.isEmpty()) {
        // Tests the raw renderer field, since the section above has already replaced an empty name
        // with "Unknown".
        t += linha("AVISO: Não foi possível saber qual GPU está em uso.",
                   "WARNING: The GPU in use could not be determined.");
    } else if (rendererPorSoftware(info.renderer)) {
        t += textoIdioma(QStringLiteral("AVISO: Sem aceleração por GPU: o OpenGL é desenhado por software (%1)."),
                         QStringLiteral("WARNING: No GPU acceleration: OpenGL is drawn in software (%1)."))
                 .arg(info.renderer) +
             QStringLiteral("\r\n");
        t += linha("Para melhor desempenho, use uma placa de vídeo com driver OpenGL.",
                   "For better performance, use a graphics card with an OpenGL driver.");
    } else if (usaGpuIntegrada(info.renderer)) {
        t += linha("AVISO: Está usando GPU integrada!", "WARNING: Using integrated GPU!");
        t += linha("Para melhor desempenho, configure sua aplicação para usar GPU discreta.",
                   "For better performance, configure your application to use a discrete GPU.");
    } else if (usaGpuDiscreta(info.renderer)) {
        t += linha("OK: Usando GPU discreta (NVIDIA/AMD)", "OK: Using discrete GPU (NVIDIA/AMD)");
    } else {
        // Reached by a name in none of the lists, such as "Mali-G78", which is shown as it is.
        t += textoIdioma(QStringLiteral("GPU em uso: %1"), QStringLiteral("GPU in use: %1")).arg(info.renderer) +
             QStringLiteral("\r\n");
    }
    t += textoIdioma(QStringLiteral("Modo de renderização do volume: %1"), QStringLiteral("Volume rendering mode: %1"))
             .arg(modoVolume) +
         QStringLiteral("\r\n");
    return t;
}
