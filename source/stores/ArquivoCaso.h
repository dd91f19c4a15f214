#pragma once
// The binary case file "paciente.cef" of a study folder.
//
// Layout (little-endian, no padding between the parts):
//   0    56 bytes  header: int32 id 0, version text (Latin-1, NUL-ended)
//   56   584 bytes the case record RegistroCaso, byte for byte
//   640  int32 N1, then N1 point records (the marked points and measurements)
//   ...  int32 N2, then N2 point records (the panoramic curve points)
// A point record is 96 bytes in "versao5" files (the only version written)
// and 88 bytes in every older one. Older versions lack fields of the case
// record: "versao2" has no clinica, idclinica or uuid, "versao3" no uuid;
// the reader empties them. A header whose version text holds "CTYPE" is the
// start of an old XML case file: its point lists are not read.
//
// Damaged files: a count is bounded by the bytes really present, so a
// truncated list gives the whole records it holds and nothing invented; a
// file shorter than its case record fills the record only as far as it
// reaches.

#include <QString>

#include <cstddef>

struct ListasPontos;
struct RegistroCaso;

namespace ozra::caso {
constexpr std::size_t TAMANHO_CABECALHO = 56;
/// Where the first list's count stands: a complete file is at least this
/// long plus the two counts.
constexpr std::size_t INICIO_LISTAS = 640;
}  // namespace ozra::caso

/// Writes the whole file through a temporary file and a rename: header
/// "versao5", the case record, then each list's count and its 96-byte
/// records (empty slots are left out). Returns false, with the reason in
/// `erro`, when the file could not be written; the earlier file then stays
/// as it was.
bool salvarCaso(const QString& arquivo, const ListasPontos& listas, const RegistroCaso& caso, QString* erro = nullptr);

/// Reads the file into `caso` and appends its point records, as new records
/// owned by the caller, to the two lists of `listas` (none given: only the
/// header and the case record are read). A missing or unreadable file
/// leaves the record as it was except byte 421, which is set to 0 in every
/// case, and the lists unchanged.
void carregarCaso(const QString& arquivo, RegistroCaso* caso, ListasPontos* listas = nullptr);
