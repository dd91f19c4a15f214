#pragma once
// The program log: "<pastaBase>/<nomeProduto>.log", one line per call,
// "dd.MM.yyyy hh:mm:ss", two spaces, the message, CR LF. Safe from any
// thread: each line reaches the file whole with one appending write.
// The file is created when missing, never its folder; failures are silent.

#include <QString>

void gravarLog(const QString& mensagem);

/// The gallery's diagnostic line: "[GALERIA-DBG] " and the message.
void registrarLogGaleria(const QString& mensagem);
