/*
 * Copies a screen grab into the caller's frame. capturar first asks disponivel whether its target
 * still exists, then grabs, checks and converts the picture, and reuses the frame while its size
 * and format stay the same. Each failure returns false with a translated reason.
 */
#include "captures/CFonteTela.h"

#include "app/Traducao.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstring>

using ozra::video::FormatoPixel;
using ozra::video::QuadroVideo;

// The null test is kept as a flag because m_janela, a QPointer, also turns null when the window is
// destroyed; a closed window must not pass for the whole screen.
CFonteTela::CFonteTela(QWidget* janela) : m_janela(janela), m_telaToda(janela == nullptr) {}

bool CFonteTela::disponivel(QString& erro) const {
    if (m_telaToda || m_janela) return true;
    erro =
        textoIdioma(QStringLiteral("a janela gravada foi fechada"), QStringLiteral("the recorded window was closed"));
    return false;
}

bool CFonteTela::capturar(QuadroVideo& quadro, QString& erro) {
    if (!disponivel(erro)) return false;
    QScreen* tela = m_telaToda ? QGuiApplication::primaryScreen() : m_janela->screen();
    // No screen gives a null pixmap, so the test below covers that case too.
    const QPixmap p = !tela ? QPixmap() : m_telaToda ? tela->grabWindow(0) : tela->grabWindow(m_janela->winId());
    if (p.isNull() || p.width() <= 0 || p.height() <= 0) {
        erro = textoIdioma(QStringLiteral("a tela não pôde ser capturada"),
                           QStringLiteral("the screen could not be grabbed"));
        return false;
    }
    // Format_RGB32 lies in memory as blue, green, red, alpha.
    const QImage img = p.toImage().convertToFormat(QImage::Format_RGB32);
    if (quadro.largura != img.width() || quadro.altura != img.height() || quadro.formato != FormatoPixel::Bgra)
        quadro = QuadroVideo::alocar(img.width(), img.height(), FormatoPixel::Bgra);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(quadro.dados.data() + static_cast<std::size_t>(y) * quadro.passo, img.constScanLine(y),
                    static_cast<std::size_t>(quadro.passo));
    return true;
}
