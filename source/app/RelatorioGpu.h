#pragma once
// The text of the GPU report: the graphics adapters the system lists, the
// OpenGL renderer, vendor and version a render window gets, what that
// renderer is (a discrete GPU, an integrated one, a software renderer with
// no GPU behind it, or another one named as it is), and the
// volume-rendering mode in use.
// Lines of the first group follow the interface language and end with
// CR LF; the renderer section is Portuguese in every language and its lines
// end with LF. Building the text needs no window (app/ui/GerenciaGpu.h
// gathers the renderer's strings and shows the report).

#include <QList>
#include <QString>

#include <cstdint>

/// One graphics adapter as the system lists it.
struct AdaptadorGpu {
    QString descricao;
    std::uint64_t memoriaDedicada = 0;  ///< bytes; 0 where the driver does not say
};

/// What a render window's OpenGL context reports.
struct InfoOpenGL {
    bool janelaValida = false;         ///< there was a render window to ask
    bool janelaOpenGL = false;         ///< it is an OpenGL render window
    QString renderer, vendor, versao;  ///< empty when the call gave nothing
};

/// The adapters under the DRM class folder `raiz` (one "cardN" entry per
/// device: its PCI ids, the driver bound to it and, where the driver
/// reports it, "mem_info_vram_total"), in card order.
QList<AdaptadorGpu> listarAdaptadoresGpu(const QString& raiz = QStringLiteral("/sys/class/drm"));

/// Appends the adapter section: its heading, then "GPU <i> :<description>
/// (VRAM: <MiB> MB" per adapter.
void listarGpus(QString& texto, const QList<AdaptadorGpu>& adaptadores);
/// The renderer section ("RenderWindow inválida" without a window).
QString relatorioOpenGL(const InfoOpenGL& info);
/// The renderer names an integrated GPU ("Intel", "HD Graphics", "UHD
/// Graphics" or "Iris", case-sensitive); an empty name does not.
bool usaGpuIntegrada(const QString& renderer);
/// The renderer draws in software (Mesa's "llvmpipe", "softpipe" or
/// "swrast", any case): there is no GPU behind it.
bool rendererPorSoftware(const QString& renderer);
/// The renderer names a discrete GPU maker or line (NVIDIA, GeForce,
/// Quadro, AMD, Radeon, ATI; any case). The report asks usaGpuIntegrada
/// first, so "AMD Radeon HD Graphics" stays integrated.
bool usaGpuDiscreta(const QString& renderer);
/// The whole report.
QString montarRelatorioGpu(const QList<AdaptadorGpu>& adaptadores, const InfoOpenGL& info, const QString& modoVolume);
