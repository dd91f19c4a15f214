#pragma once
// Passwords that a setting checks (the records unlock of the main window).
//
// The setting keeps a salted PBKDF2-HMAC-SHA256 digest of the password,
// never the password: "pbkdf2-sha256$<iterations>$<salt, hex>$<key, hex>".
// scripts/resumo-senha prints that value for a password. A setting written
// before digests (the password itself) is still accepted, so that an
// installed settings file keeps unlocking; the comparison takes the same
// time wherever the two differ.

#include <QString>

/// The digest form of `senha` with a fresh random salt.
QString resumoSenha(const QString& senha, int iteracoes = 200000);

/// True when `valor` is in the digest form (well formed or not).
bool ehResumoSenha(const QString& valor);

/// True when `digitada` is the password `guardada` keeps (a digest, or an
/// older plain value). An empty password or an empty setting never
/// matches; a malformed digest matches nothing.
bool senhaConfere(const QString& digitada, const QString& guardada);
