#pragma once
// The recent-case list: the paths of the studies opened last, newest first.
//
// File: "<pastaBase>/<nomeProduto>/recentes<nomeProduto>.rec": an int32
// count, then one 200-byte entry per path, the path in UTF-8 ended by a NUL
// and zero-filled. An older installation kept the file directly in the data
// folder; reading moves it to its new place.
//
// Every path the list accepts fits an entry (at most 199 bytes of UTF-8) and
// reads back unchanged; a longer path is refused by adicionarRecente. A count
// from a damaged file is bounded by the entries really present, and an entry
// without its NUL is dropped. Saving goes through a temporary file, so a
// failed save leaves the old list on disk and is reported.

#include <QString>
#include <QStringList>

namespace ozra::recentes {
/// Paths kept after every addition.
constexpr int kMaximoRecentes = 20;
/// Bytes of one entry in the file.
constexpr int kTamanhoEntrada = 200;
/// The recent-case file of this installation.
QString caminhoArquivoRecentes();
/// True when `caminho` fits an entry of the file (UTF-8 and its NUL).
bool cabeNaEntrada(const QString& caminho);
}  // namespace ozra::recentes

/// A new list filled by carregarRecentes.
QStringList listaRecentes();
/// Appends the file's entries to `lista`, after creating the file's folder
/// and moving a legacy file from the data folder.
void carregarRecentes(QStringList& lista);
/// Puts `caminho` at the head (dropping every equal entry, case-sensitive),
/// keeps at most kMaximoRecentes entries and saves. A path that does not fit
/// an entry is refused: the list is left as it was and false returned.
/// Otherwise returns whether the save succeeded.
bool adicionarRecente(QStringList& lista, const QString& caminho);
/// Removes the entry at `indice` when it is valid, then saves in every case;
/// returns whether the save succeeded.
bool removerRecente(QStringList& lista, int indice);
/// Replaces the file with the list; false when it could not be written (the
/// old file is then left whole). Entries that do not fit are not written.
bool salvarRecentes(const QStringList& lista);
