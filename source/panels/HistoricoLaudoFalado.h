#pragma once
// The case's history of dictated findings turned into finding phases,
// "laudo_falado_historico.json" in the case folder: one JSON array, one
// object per record with the keys "numeroFase", "referenciaDente",
// "referenciaDescricao", "referenciaRegiao", "textoOriginal" and
// "timestamp", indented by four spaces, newest last. Nothing reads it for
// display: it is only appended to and entries are taken out of it.
//
// The file is written through a temporary file and a rename with this
// platform's line ends, and read with CR LF or LF. An existing file that
// does not hold a JSON array is never overwritten: before a new array is
// started it is renamed aside to "laudo_falado_historico.json.<date>.bak"
// and the renaming is logged; when it cannot be moved aside nothing is
// written.

#include <QString>

struct RegistroHistoricoLaudoFalado;

/// The history file of a case folder ("" for an empty folder).
QString caminhoHistoricoLaudoFalado(const QString& pastaCaso);
/// Appends `registro` (an empty timestamp becomes the time of writing),
/// creating the folder and the file when missing. False when nothing was
/// written.
bool acrescentarHistoricoLaudoFalado(const QString& caminho, const RegistroHistoricoLaudoFalado& registro);
/// Takes the first element whose "numeroFase" is `numeroFase` out of the
/// file (the others stay in order, each as an object); true when one was
/// taken. A negative phase number takes nothing (an element without a
/// phase number reads as -1). A file that cannot be read or holds no array
/// is left as it is.
bool removerHistoricoLaudoFalado(const QString& caminho, int numeroFase);
