#pragma once
// File handling shared by the record stores.
//
// Record paths: with the relative flag a record's name is joined to the
// store's folder under the data folder, and must then be one safe file name
// (no separator, "..", control character: platform/NomesSeguros.h); without
// the flag the name is the caller's whole path. A refused name gives an
// empty path: reading it yields the initial record, writing it fails.
//
// Writes go through a temporary file and a rename, so a failed write leaves
// the old file whole; the result says whether the record reached the disk.
//
// Numbering: a new record takes 1 plus the largest stored id. The ids handed
// out are also remembered for the rest of the process, per folder, so two
// editors that ask one after the other never get the same id even when the
// first has not saved yet.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace ozra::registros {

/// The path of record `nome` of the store folder `pasta` ("Pontos/", with
/// its trailing slash); see the file comment. Empty when refused.
QString caminhoRegistro(const QString& pasta, const QString& nome, bool relativo);

/// At most `maximo` bytes from the start of the file; fewer (or none) when
/// the file is shorter, missing or unreadable.
QByteArray lerInicioArquivo(const QString& caminho, qint64 maximo);

/// The whole file; empty when missing or unreadable.
QByteArray lerArquivoInteiro(const QString& caminho);

/// Writes `dados` to `caminho` through a temporary file and a rename. With
/// `criarPasta` the file's folder is created first. False (with a line in
/// the program log) when the file could not be written.
bool gravarArquivoRegistro(const QString& caminho, const QByteArray& dados, bool criarPasta);

/// The id a new record of folder `pasta` takes: 1 plus the larger of
/// `maiorArmazenado` (the largest id on disk, 0 when none) and the last id
/// this process handed out for that folder. The result is remembered. At
/// the top of the int32 range the largest id is given again (and logged).
int reservarProximoId(const QString& pasta, int maiorArmazenado);

/// The largest id among the files of `pasta` (a whole path) that match
/// `padrao`; 0 when there are none.
int maiorIdEmDisco(const QString& pasta, const QString& padrao);
/// 1 plus the largest id among the files of `pasta` (a whole path) that
/// match `padrao`, as they are on disk at this moment (1 when none): the
/// number an editor proposes for a fresh record. Unlike reservarProximoId
/// it remembers nothing, so after a delete it counts only the files left.
int proximoIdEmDisco(const QString& pasta, const QString& padrao);

/// The int32 at the start of a record file, over a zero int (so a file of
/// fewer than 4 bytes gives what a record read from it would hold).
std::int32_t idArmazenado(const QString& caminho);

/// True when `texto` is a whole decimal number (an optional sign and
/// digits); its value in `valor`.
bool ehNumeroInteiro(const QString& texto, int* valor);

/// Whether a record named `nome` is selected by the search text: by id when
/// the text is a whole number, else by the name containing the text (letter
/// case ignored, accented letters included), every record when it is empty.
bool selecionadoPorPesquisa(const QString& texto, int id, const QString& nome);

/// The last id this process handed out for `pasta` (0 when none).
int ultimoIdReservado(const QString& pasta);

}  // namespace ozra::registros
