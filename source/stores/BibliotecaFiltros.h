#pragma once
// The 3D filter library and the filter list files.
//
// The library is every "*.flt" and "*.f3d" file under the data folder's
// "Filtros/" (found whatever its letter case) and its sub-folders (one per
// scanner model, say; folders beginning with "." are skipped), loaded in
// listing order: the top folder's files by name ignoring case, then each
// sub-folder's in name order. Each record carries in `nome` the full path it
// was loaded from, so look-ups compare paths.
//
// A filter list file holds a whole list: an int32 count, then per filter its
// 1136-byte record and its three counted point lists (the binary filter file
// without a file of its own). It keeps the records as they are in memory:
// the names stored, the points as shown (no scanner shift is added when it is
// read back). A count larger than the data yields the filters present.

#include "stores/Filtro.h"

#include <QString>

#include <QJsonArray>

#include <memory>
#include <vector>

/// An ordered list of filters; the list owns them.
using ListaFiltros = std::vector<std::unique_ptr<Filtro>>;

/// The name a user reads for the filter or preset file `nome` (a path or a
/// file name, with or without its extension, as the list shows it): the
/// side for the interface's language that the data folder's
/// "Filtros/nomes.json" gives the file (matched by its name without folders
/// and extension; stores/NomesExibidos.h), or `nome` as it stands. The file
/// name stays the value records store and look-ups match; only what is
/// shown changes.
QString rotuloFiltro(const QString& nome);

/// A new library: carregarPastaFiltros over the data folder's "Filtros/".
ListaFiltros listarFiltros3d();

/// Appends one record per library file found under `pasta` (see the file
/// comment). A file that cannot be read still yields a record, named after
/// its path and without points.
void carregarPastaFiltros(ListaFiltros& lista, const QString& pasta);

/// The first record matching `texto` (trimmed), or null. A text holding "/"
/// or "\" is a path relative to the data folder's "Filtros/" and matches a
/// record whose whole path is that one; any other text is a file name
/// (extension included) and matches the file-name part of a record's path.
/// Both compare without regard to case and with either separator.
Filtro* buscarFiltro(const ListaFiltros& lista, const QString& texto);

/// When a file exists at `caminho`, replaces the list by the filters stored
/// in it and returns true. A record whose leading text holds "DOCTYPE" ends
/// the reading (the filters before it stay). Nothing else is done to the
/// records: no scanner shift, lock fix, sorting or layout check.
bool lerListaFiltros(ListaFiltros& lista, const QString& caminho);

/// Writes the list as a filter list file through a temporary file and a
/// rename. False when it could not be written; the old file then stays.
bool salvarListaFiltros(const ListaFiltros& lista, const QString& caminho);

/// One object per filter in list order (Filtro::paraJson); null entries are
/// left out.
QJsonArray filtrosParaJson(const ListaFiltros& lista);
