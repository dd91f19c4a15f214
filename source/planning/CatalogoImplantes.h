#pragma once
// The implant library catalogue: a folder of implant meshes arranged by
// manufacturer and product line (library / manufacturer / line folders /
// implant.stl) turned into ImplanteBiblioteca entries, with the search, the
// display order and the size caption the implant library dialog
// (CDlgImportaImplante) uses, and the favourites and recents it keeps.
//
// The marks live in the "Implantes" group of the main settings file
// (caminhoIniPrincipal, GuideCropWidget.h), read and written through a
// settings object of this unit each time they are needed, never through the
// program-wide settings object's cache (whose own writes leave this group
// in place):
//   "Implantes/UltimaPasta"  the library folder last loaded;
//   "Implantes/Favoritos"    normalized paths of the favourites, newest first;
//   "Implantes/Recentes"     normalized paths of the implants used, most
//                            recent first, at most 24.
// A missing key reads as empty; entries are never pruned when their files
// disappear. A write that fails is logged; the marks kept in memory stay.
//
// The walk reads names only: regular files matching "*.stl" in any case;
// hidden files (on this platform, names beginning with "."), hidden
// folders, other kinds of file and symbolic links (to files or to folders,
// inside the library or out of it) are neither listed nor followed. No
// limit on the number of files or on the depth. Runs on the UI thread.

#include "planning/ImplanteBiblioteca.h"

#include <QString>
#include <QStringList>

/// The file's canonical path ("." "..", links resolved), or its absolute path
/// when it does not exist, with "/" separators. Favourites, recents and the
/// dialog's chosen entry are compared by this text, case-sensitively.
QString caminhoNormalizado(const QString& arquivo);

/// Stores `pasta` as "Implantes/UltimaPasta" (when not empty, before its
/// existence is checked), then rebuilds `catalogo` from the folder's tree;
/// an absent folder leaves it empty. "General" and "No line" are chosen by
/// the interface language now.
void carregarBiblioteca(const QString& pasta, CatalogoImplantes& catalogo);

/// "Implantes/UltimaPasta"; empty when absent.
QString lerUltimaPasta();
/// The stored lists; empty when absent.
QStringList lerFavoritos();
QStringList lerRecentes();

/// Puts the file's normalized path at the front of the recents (once),
/// keeping at most 24. Nothing for an empty path.
void registrarRecente(const QString& arquivo);

/// Toggles the entry's normalized path in the favourites (added at the
/// front, or removed wherever it stands), then the mark of the first entry
/// of `catalogo` with that normalized path.
void alternarFavoritoCatalogo(const ImplanteBiblioteca& implante, CatalogoImplantes& catalogo);

/// Whether the entry is shown under these filters: manufacturer and line
/// (empty: all; else exactly equal), favourites only, and the search text
/// (trimmed, lower-cased, split at spaces: every part must occur in the
/// lower-cased name, manufacturer, line, base name, relative path and size
/// caption, joined with spaces).
bool aceitaFiltros(const ImplanteBiblioteca& implante, const QString& fabricante, const QString& linha,
                   bool somenteFavoritos, const QString& busca);

/// Whether `a` is listed before `b`: favourites first, then the recently
/// used by their position, then by manufacturer, line, name and path in the
/// locale's text order. A strict weak order, for a stable sort.
bool compararImplantes(const ImplanteBiblioteca& a, const ImplanteBiblioteca& b);

/// "Diam. <d> x <c> mm", "Diam. <d> mm", "<c> mm" or empty, with the
/// numbers as written in the file name.
QString rotuloTamanho(const ImplanteBiblioteca& implante);
