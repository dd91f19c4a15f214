#pragma once
// The application key that the requests of the cloud back end (the remote
// settings, the embeddings) send in their "x-app-key" header.
//
// The key is an installation setting, never a literal of the program: a UUID
// (8-4-4-4-12 hexadecimal digits, 36 ASCII characters). It unlocks the
// service keys of the back end, so it is kept in the credential storage
// (CofreSenhas.h), under the entry of "chaveAplicativo" of the main INI
// file's settings group. The installer writes it into that INI key: the
// first read moves it into the storage and empties the INI key only once
// the storage has kept it. Without a storage that answers, the key read
// from the INI serves this run and stays in the INI, and the user is told
// once that it was not stored. The key never reaches the log.
//
// Threads: the key is read once, on the application's thread (the storage
// answers through its event loop); the program does so at start-up, so a
// worker's first look-up never waits on the storage. A call on another
// thread before that read gives an empty text and reads nothing.

#include <QString>

namespace ozra::servicos {
/// The settings key that holds the application key before it moves.
inline const char* const kChaveConfiguracaoAplicativo = "chaveAplicativo";
/// True when `texto` has the key's form (36 characters, hexadecimal groups
/// of 8, 4, 4, 4 and 12 digits joined by hyphens, any letter case).
bool ehChaveAplicativoValida(const QString& texto);
}  // namespace ozra::servicos

/// The application key: an independent copy, the same text on every call of
/// a run once read (see above), as long as the settings stay where it was
/// read from (base folder, INI file, group; settings found elsewhere read it
/// again). Surrounding spaces are dropped and the
/// letters lower-cased. An empty text when the installation has no key or
/// the stored value is not in the key's form (logged once, without the
/// value). No network access; never fails.
QString chaveAplicativo();
