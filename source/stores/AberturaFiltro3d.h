#pragma once
// How the data store hands a 3D filter to the open study's 3D view.
//
// The 3D view sits beside the stores, so it installs its filter opening
// here; without one installed (no 3D view, tests that install none) a filter
// handed over goes nowhere.

#include <QString>

#include <functional>

namespace ozra::estudo {

/// (path, source, name, load): the view takes path, source and name into
/// its current filter entry; with load set it adds that entry to the
/// study's used filters unless one of the same file name is there, without
/// it writes the entry as a filter file at path; then it writes the filter's
/// preview picture.
using AbrirFiltro3d =
    std::function<void(const QString& caminho, const QString& origem, const QString& nome, bool carregar)>;

/// Installs the 3D view's filter opening (an empty function: none).
void definirAbrirFiltro3d(AbrirFiltro3d abrir);

/// Calls the installed filter opening; nothing without one.
void abrirFiltro3dEstudo(const QString& caminho, const QString& origem, const QString& nome, bool carregar);

}  // namespace ozra::estudo
