#pragma once
// Marker lines in a report object's Tag, the capture state beside a
// picture, and the stored form of the file references of report objects.
//
// A Tag is lines joined by a line feed. A marker line is one that, trimmed,
// starts with the marker's prefix (any letter case); its value is the rest
// of the trimmed line, trimmed again. Other lines (a stamp's name, say) are
// kept as they are. The markers:
//   "OZ_TEMPLATE_SIDECAR=" the stored reference of the object's own copy of
//                          a capture state file (the report canvas makes it);
//   "OZ_TEMPLATE_POS_B64=" the 1472-byte view-state record (CPosicao) in
//                          base64 (standard alphabet, "=" padding, no line
//                          breaks: 1964 characters);
//   "OZ_PREVIEW_LOCK="     "1" or "0" (reports/ImagemDesenho.h).
// A writer drops the old lines of its marker and the blank lines, keeps
// every other line in order and unchanged, appends its new line and joins
// with a line feed; a first line that matches is the one read.
//
// Stored references: an absolute path, or "[avulsas]\" followed by a path
// relative to the patient folder (the "base"), with backslashes, which other
// installations rely on. Backslashes and slashes both separate. A relative
// reference is looked for only under the base, never in the process's
// working folder (which would let the start folder decide what a report
// shows), and a file whose name differs only in letter case (references
// made on Windows) is found.

#include <QString>

struct CDesenho;
struct CPosicao;

/// The value of the first marker line of `tag` with `prefixo`; `achado`
/// says whether there was one.
QString valorMarcador(const QString& tag, const QString& prefixo, bool* achado = nullptr);
/// `tag` with its `prefixo` lines and blank lines dropped and `linha`
/// appended (when not empty).
QString substituirMarcador(const QString& tag, const QString& prefixo, const QString& linha);
/// Whether the trimmed `linha` is one of the three marker lines.
bool ehLinhaMarcador(const QString& linha);

/// The "OZ_TEMPLATE_SIDECAR=" value of the object's Tag (a stored
/// reference; resolve it with resolveAvulsasPath); empty without one.
QString templateSidecarPath(const CDesenho* objeto);
/// The capture state file of a picture: its path + ".ozpos" when that is a
/// file, else its folder, its complete base name and ".ozpos" whether or
/// not that exists (the rule of localizarEstadoCaptura, app/EstadoCaptura.h);
/// empty for an empty path.
QString imageSidecarPath(const QString& imagem);
/// True, with the 1472 bytes copied into `registro`, when the first
/// "OZ_TEMPLATE_POS_B64=" line holds base64 of exactly that length. False,
/// `registro` untouched, for no object, record or line, an empty value, a
/// value that is no base64 or of any other length.
bool readEmbeddedViewState(const CDesenho* objeto, CPosicao* registro);
/// Replaces the object's "OZ_TEMPLATE_POS_B64=" line by one holding the
/// record. Nothing for no object or record.
void writeEmbeddedViewState(CDesenho* objeto, const CPosicao* registro);

/// The stored reference of `caminho`: "[avulsas]\" and the path relative
/// to `base` with backslashes when it lies inside the base, else the
/// resolved path (or `caminho` itself when it resolves to nothing). An empty
/// base never gives the placeholder form.
QString toAvulsasPath(const QString& caminho, const QString& base);
/// The absolute path a stored reference names: "[avulsas]" (any case)
/// stands for `base`; an existing file or folder (found ignoring letter case
/// where the exact spelling is missing) gives its absolute path; a relative
/// reference is joined to the base only. Nothing found: empty for a
/// relative reference (and for "[avulsas]" without a base), else the
/// absolute path of the missing file.
QString resolveAvulsasPath(const QString& referencia, const QString& base);
