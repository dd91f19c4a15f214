#pragma once
// The library of 2D filter presets: every ".f2d" file under the data
// folder's "Filtros/" (found whatever its letter case) and its sub-folders
// (folders beginning with "." skipped), in the listing order of
// listarArquivosFiltro.

#include "stores/CFiltroPreset.h"

#include <QList>
#include <QString>

/// Every preset of "Filtros/" and its sub-folders (listarFiltros2dPasta
/// without a sub-folder).
QList<CFiltroPreset> listarFiltros2d();

/// Empties the list, then appends one preset per ".f2d" file under
/// "Filtros/" followed by `subpasta` (its own sub-folders included): read
/// with CFiltroPreset::carregar, a diffuse of exactly 1.0 in any of its
/// three blocks set to 0.5, named by the file's path relative to the listed
/// folder ("grupo/nome.f2d"). A sub-folder that could leave "Filtros/"
/// (a "..", a separator at its start, an unsafe name) lists nothing.
void listarFiltros2dPasta(QList<CFiltroPreset>& lista, const QString& subpasta);

/// A diffuse of exactly 1.0 in any block becomes 0.5, as the library shows
/// and applies it.
void difusoPadraoPreset(CFiltroPreset& p);
