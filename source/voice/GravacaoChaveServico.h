#pragma once
// Stores a voice service's key in the desktop keyring, for installations
// without the cloud's remote settings. The key is read from standard input
// (never the command line, which other users can read in the process list)
// and is never echoed.

#include <QString>

#include <cstdio>

/// The names a key may be stored under: "OpenAIApiKey", "AzureSpeechKey".
bool nomeChaveServicoValido(const QString& nome);

/// Reads one line from `entrada` (its end of line and surrounding blanks
/// dropped) and stores it under `nome` with the keyring. Writes one line to
/// `saida`: "stored", or "not stored: " and the reason. 0 when stored, 1
/// when not, 2 for a wrong name or an empty key.
int gravarChaveServico(const QString& nome, std::FILE* entrada, std::FILE* saida);
