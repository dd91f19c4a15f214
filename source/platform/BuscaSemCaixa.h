#pragma once
// Case-insensitive look-up of existing files.
//
// Files of the program's data folder were made on a file system that ignores
// case ("Filtros/" and "filtros/", "Dicom.xml" and "dicom.xml", ".FLT"). These
// helpers find an existing entry whatever its case; a new file takes the
// spelling its caller gives.
//
// Several entries of one folder may differ only in case ("Pivex" and
// "pivex", both copied there from such a file system). Each level tries
// every one of them, the exact spelling first and then the others in name
// order, and goes deeper only through one that leads on: a file under the
// second folder is found as surely as one under the first.

#include <QString>
#include <QStringList>

namespace ozra::plataforma {

/// What the last component of a look-up must be.
enum class TipoEntrada { Qualquer, Arquivo, Pasta };

/// The names of `nomes` equal to `nome` but for case: the exact spelling
/// first, then the others in name order.
QStringList nomesSemCaixa(const QStringList& nomes, const QString& nome);

/// The existing path that matches `caminho` component by component, ignoring
/// case where the exact spelling does not exist, whose last component is of
/// kind `tipo`. Of several matches the one reached through the earliest
/// spellings (see above) wins. Empty when nothing matches.
QString encontrarSemCaixa(const QString& caminho, TipoEntrada tipo = TipoEntrada::Qualquer);

/// encontrarSemCaixa(caminho), or `caminho` itself when nothing matches
/// (the spelling to use for a new file).
QString caminhoExistenteOu(const QString& caminho);

/// `relativo` under `pasta`: its components matched to existing entries
/// whatever their case as deep as any match goes (the deepest match wins,
/// then the earliest spellings), the components below that as given (the
/// place of a new file inside the folders that exist).
QString resolverSemCaixa(const QString& pasta, const QString& relativo);

}  // namespace ozra::plataforma
