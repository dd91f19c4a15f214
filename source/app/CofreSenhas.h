#pragma once
// The platform's protected credential storage: the desktop's Secret Service,
// reached through qtkeychain. Passwords never go to a settings file, in clear
// or scrambled, and never to the log.
//
// An entry is named by a service ("OzraDxViewer") and a key the caller
// builds from the file, group and account the password belongs to
// (chaveCofre). Each call waits for the storage's answer (at most a few
// seconds) while the event loop runs, so it needs a QCoreApplication.
//
// When no storage answers (no D-Bus session, no unlocked collection) a
// password given to gravar is kept in this process's memory only, until the
// program ends, and gravar reports false so the caller can tell the user it
// was not stored. Nothing is ever written to a file instead.

#include <QString>

#include <optional>

namespace cofre {

/// The service name of every entry of the program.
QString servico();
/// The key of the entry of `conta` in group `grupo` of the settings file
/// `arquivo`: "<arquivo> [<grupo>] <conta>".
QString chaveCofre(const QString& arquivo, const QString& grupo, const QString& conta);

/// Stores `senha` under `chave`. False when the storage did not keep it (the
/// password then lives in memory until the program ends); `erro` receives
/// the storage's reason, which never holds the password.
bool gravar(const QString& chave, const QString& senha, QString* erro = nullptr);
/// The password under `chave`: the one kept in memory after a failed store,
/// else the storage's; nothing when neither holds one.
std::optional<QString> ler(const QString& chave);
/// Removes the entry (and any copy kept in memory). True when the storage
/// holds no entry for the key afterwards.
bool apagar(const QString& chave, QString* erro = nullptr);

}  // namespace cofre
