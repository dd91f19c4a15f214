#pragma once
// Finding what to open inside a study folder. The main window turns a
// chosen folder (backslashes made "/") into a file with buscarImagens; when
// that gives a ".cef" or ".plan" file, buscarVolume of the file's folder
// gives the volume file to open. Names are matched without regard to case.

#include <QString>

/// For a folder: the first "*.cef" file of the folder itself, or failing
/// that of the folder's path followed by "_imagens", as "folder/name"; the
/// path unchanged otherwise.
QString buscarImagens(const QString& caminho);

/// The volume file of a study folder among "volume*.dquz", "volume*.dfx",
/// "*.dct", "*.dfx" and, when given (letters and digits only), "*." plus
/// `extensaoExtra`: the first whose name ends with "volume.dquz", else the
/// first in name order, as "folder/name". Nothing found: the folder path cut
/// before its last "_" (".../x_imagens" gives ".../x").
QString buscarVolume(const QString& pasta, const QString& extensaoExtra = QString());
