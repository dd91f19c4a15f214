#pragma once
// Judging a picture from outside before any decoder sees it.
//
// Pictures come from other machines and other programs: a file placed into
// a view, a report's picture, the preview a report file carries inside it.
// Qt's decoders refuse most damaged data, but fill a cut JPEG or BMP with
// grey and call it read, and allocate whatever size a header claims. So the
// header is read first: data whose content is not the format expected, that
// is cut short, or whose sides or pixel count are beyond what can be held
// is refused before any pixel buffer is made.
//
// The texts returned are for the user, in the interface's language.

#include <QByteArray>
#include <QString>

/// The largest side and pixel count of a picture from outside.
constexpr int kLadoMaximoImagem = 32768;
constexpr long long kPixelsMaximosImagem = 1LL << 28;

/// The format a picture that can be placed into a view has by its
/// extension, any case: "png", or "jpeg" for ".jpg" and ".jpeg"; empty for
/// any other extension.
QByteArray formatoImagemPosicionavel(const QString& caminho);
/// The format of any picture the program reads, by its extension: the
/// placeable ones, "bmp" and "tiff" (".tif", ".tiff"); empty otherwise.
QByteArray formatoImagemLida(const QString& caminho);

/// Why the picture at `caminho` cannot be decoded, judged from its header
/// only (existence, extension, content format against `formato` or, when
/// empty, the placeable format the extension names, completeness of a JPEG
/// scan or of a BMP's pixel data, the stated size); empty when it can.
QString motivoRecusa(const QString& caminho, const QByteArray& formato = QByteArray());

/// The same judgement of a picture held in memory. With `formato` empty the
/// content must be a PNG, JPEG or BMP picture of itself (a preview has no
/// name to tell its format).
QString motivoRecusaDados(const QByteArray& dados, const QByteArray& formato = QByteArray());

/// The resolution the picture file itself states, in dots per metre (x):
/// a PNG's physical pixel size in metres, a JPEG's JFIF density in dots per
/// inch or per centimetre; 0 when the file states none. Read from the
/// file's header (Qt answers the screen's resolution for a file without
/// one, which cannot be told apart from a file at that resolution).
int pontosPorMetro(const char* caminho);
