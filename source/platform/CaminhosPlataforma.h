#pragma once
// Where the program's files live on this platform.
//
// The program was laid out around a fixed base folder on drive C; here the
// base folder is $HOME/quz, or the executable's folder when a file "cd.ini"
// lies beside it (the portable form). Literal paths of the old layout
// ("c:/quz/...", "C:\quz\...", "d:/dicom") are mapped under the base folder.

#include <QString>

namespace ozra::plataforma {

/// $HOME/quz (no trailing slash). Falls back to the user's home from the
/// password database when HOME is unset.
QString pastaBasePadrao();

/// The executable's folder when "cd.ini" lies there, else pastaBasePadrao().
QString pastaBaseInstalacao(const QString& pastaExecutavel);

/// Turns a literal path of the old layout into a path of this platform:
/// backslashes become slashes; "c:/quz" (any case) becomes pastaBase; any
/// other drive letter "x:/rest" becomes pastaBase + "/x/rest". A path without
/// a drive letter only has its separators changed.
QString caminhoLocal(const QString& literal, const QString& pastaBase);

/// A folder of this user under QDir::tempPath(), created with mode 0700 and
/// checked to belong to the user; `nome` (a plain name, no separators) is a
/// subfolder inside it. Empty when the folder cannot be made safe.
QString pastaTemporariaPrivada(const QString& nome = QString());

}  // namespace ozra::plataforma
