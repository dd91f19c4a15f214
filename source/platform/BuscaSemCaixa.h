#pragma once
// Case-insensitive look-up of existing files.
//
// Files of the program's data folder were made on a file system that ignores
// case ("Filtros/" and "filtros/", "Dicom.xml" and "dicom.xml", ".FLT"). These
// helpers find an existing entry whatever its case; a new file takes the
// spelling its caller gives.

#include <QString>

namespace ozra::plataforma {

/// The existing path that matches `caminho` component by component, ignoring
/// case where the exact spelling does not exist. When several entries differ
/// only in case the exact one wins, else the first in name order. Empty when
/// nothing matches.
QString encontrarSemCaixa(const QString& caminho);

/// encontrarSemCaixa(caminho), or `caminho` itself when nothing matches
/// (the spelling to use for a new file).
QString caminhoExistenteOu(const QString& caminho);

}  // namespace ozra::plataforma
