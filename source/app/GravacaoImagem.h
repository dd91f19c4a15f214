#pragma once
// Writing a picture so that a failed or interrupted save never leaves a
// half-written file in place of the old one: the picture is encoded in
// memory and written through a temporary file and a rename.

#include <QString>

class QImage;

/// `imagem` as `formato` ("JPG", "PNG", ...) at `caminho`; `qualidade` as
/// QImage::save takes it (-1 the format's default). False, with the reason
/// in `erro` when given, for a null picture or any failure; the old file
/// is then left as it was.
bool gravarImagemSegura(const QImage& imagem, const QString& caminho, const char* formato, int qualidade = -1,
                        QString* erro = nullptr);
