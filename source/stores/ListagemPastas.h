#pragma once
// Listing the files and sub-folders of a catalogue folder.
//
// The lists hold names, not paths. Names are sorted without regard to case
// (the directory's own order is not stable across file systems), so every
// store shows its records in the same order on every machine. A missing or
// empty folder gives an empty list.

#include <QString>
#include <QStringList>

/// The names of the plain files of `pasta` (no FIFOs, sockets, devices or
/// broken links) that match one of the
/// ";"-separated wildcard patterns of `filtros` (without regard to case);
/// not recursive.
QStringList listarArquivos(const QString& pasta, const QString& filtros);

/// As listarArquivos; with `recursivo` the files of every sub-folder whose
/// name does not begin with "." follow the folder's own files, sub-folder by
/// sub-folder in name order, each named "sub-folder/name". Symbolic links to
/// folders are not followed, so a link cycle cannot make the listing endless.
QStringList listarArquivosFiltro(const QString& pasta, const QString& filtros, bool recursivo);

/// The names of the sub-folders of `pasta`, sorted without regard to case,
/// without "." and "..".
QStringList listarPastas(const QString& pasta);
