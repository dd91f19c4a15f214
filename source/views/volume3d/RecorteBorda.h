#pragma once
// Trimming the empty border of a captured picture.
//
// The reference colour is the top-left pixel. A pixel is content when it is
// not near black (red, green and blue each at most 8) and not near the
// reference (each channel within 8 of it). The content rectangle bounds
// every content pixel.

#include <QRect>
#include <QString>

class QImage;

namespace ozra::cena {

/// The content rectangle of `imagem`; empty when it has no content pixel.
QRect retanguloConteudo(const QImage& imagem);

/// Cuts the picture file at `caminho` to its content rectangle and saves it
/// again (format from the file name, through a temporary file). Leaves the
/// file as it is when it cannot be read, has no content or the content
/// reaches all four edges; false then, or when saving failed.
bool recortarBordaArquivo(const QString& caminho);

}  // namespace ozra::cena
