#pragma once
// The spoken-report text of a case: "laudo_falado.json" in the study
// folder, beside the recording "laudo_falado.wav" (LaudoFaladoAudioRecorder).
// One JSON object, indented, UTF-8, with the keys in alphabetical order:
// "texto" (the whole text, paragraphs separated by line feeds) and
// "timestamp" (local time of the save, ISO 8601 without zone). Readers use
// "texto" only.
//
// The file is written through a temporary file beside it and a rename: a
// save that fails leaves the old text whole. Reading failures give an empty
// text. No function shows messages; all run on the user-interface thread.

#include <QString>

/// The transcription file of a study folder ("" for an empty folder).
QString caminhoSessaoVoz(const QString& pasta);
/// The "texto" of the file at `caminho`; "" when the path is empty, the file
/// cannot be read, does not hold a JSON object, or "texto" is missing or not
/// a string. `dano` receives why a file that is there did not read whole
/// (any of those but a missing file), and is emptied when it did: its text
/// is then not the case's, and nothing is saved over it.
QString carregarTextoSessaoVoz(const QString& caminho, QString* dano = nullptr);
/// Writes `texto` with the time of writing, creating the folder when
/// missing. False, with the old file as it was, when the path is empty or
/// the file could not be written whole.
bool salvarTextoSessaoVoz(const QString& caminho, const QString& texto);
