#pragma once
// The names a user reads for files and folders the program ships, whose
// own names are values that records and cases store (a filter's file name,
// the implant library's "Cilindrico" folder) and so never change. A names
// file of the data folder ("<folder>/nomes.json": {"<name>":
// "Portugues||English"}, names matched without regard to case) gives each
// one in both languages; what is shown is the interface's language's side.
// A name the file does not give, or gives empty, shows as it stands; a
// names file that is missing or cannot be read names nothing.

#include <QHash>
#include <QString>

namespace ozra::nomes {

/// The entries of the data folder's `relativo` names file ("Filtros/nomes.json",
/// found whatever its letter case), by lower-case name. Read at each call
/// (a few lines), so that a changed file is seen at once.
QHash<QString, QString> lerNomesExibidos(const QString& relativo);

/// `nome` as the user reads it: the entry's side for the interface's
/// language, or `nome` itself.
QString nomeExibido(const QHash<QString, QString>& nomes, const QString& nome);

/// Each word of `texto` (separated by spaces) that the names give, in the
/// interface's language; the rest as it stands ("Cilindrico 3.5x8" reads
/// "Cylindrical 3.5x8" in English).
QString palavrasExibidas(const QHash<QString, QString>& nomes, const QString& texto);

}  // namespace ozra::nomes
