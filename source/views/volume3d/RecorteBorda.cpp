/*
 * Scans a picture for the smallest rectangle holding its content pixels and rewrites the picture
 * file cut to it. The file form reads the picture whole, asks the scan for the rectangle and
 * replaces the file only at the final commit.
 */
#include "views/volume3d/RecorteBorda.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdlib>

namespace ozra::cena {

namespace {
constexpr int kTolerancia = 8;

bool perto(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kTolerancia && std::abs(qGreen(a) - qGreen(b)) <= kTolerancia &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerancia;
}
}  // namespace

QRect retanguloConteudo(const QImage& imagem) {
    if (imagem.isNull() || imagem.width() <= 0 || imagem.height() <= 0) return QRect();
    // RGB32 makes each row an array of QRgb, which the cast below relies on.
    const QImage rgb = imagem.convertToFormat(QImage::Format_RGB32);
    const QRgb referencia = rgb.pixel(0, 0);
    // The bounds start inverted, so the first content pixel sets all four; x1 still at -1 after
    // the scan means no content. Content at (3, 5) and (9, 2) gives corners (3, 2) and (9, 5).
    int x0 = rgb.width(), y0 = rgb.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* linha = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = linha[x];
            const bool preto = qRed(p) <= kTolerancia && qGreen(p) <= kTolerancia && qBlue(p) <= kTolerancia;
            if (preto || perto(p, referencia)) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return QRect();
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

bool recortarBordaArquivo(const QString& caminho) {
    QImageReader leitor(caminho);
    const QImage imagem = leitor.read();
    if (imagem.isNull() || imagem.width() <= 0 || imagem.height() <= 0) return false;
    const QRect conteudo = retanguloConteudo(imagem);
    if (conteudo.isEmpty() || conteudo == imagem.rect()) return false;
    // A failed save never destroys the capture it replaces.
    QSaveFile destino(caminho);
    if (!destino.open(QIODevice::WriteOnly)) return false;
    // save() gets a device here, not a path, so the format has to come from the suffix.
    const QByteArray formato = QFileInfo(caminho).suffix().toLatin1();
    if (!imagem.copy(conteudo).save(&destino, formato.isEmpty() ? nullptr : formato.constData())) {
        destino.cancelWriting();
        return false;
    }
    return destino.commit();
}

}  // namespace ozra::cena
