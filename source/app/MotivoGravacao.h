#pragma once
// Why a file the program meant to write is not there, in words for the
// user: the system's reason when the program's safe writer failed on that
// very file, else what the file's folder shows.

#include <QString>

/// The reason `caminho` was not written, in the interface's language: the
/// reason the safe writer met on that file (a full disk, a file-size
/// limit, a refused permission), else a folder that does not exist or
/// does not take files; empty when nothing explains it (the picture or
/// the data to write were never made).
QString motivoFalhaGravacao(const QString& caminho);
