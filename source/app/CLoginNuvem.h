#pragma once
// Cloud sign-in settings: the account in use and the accounts saved under a
// name, in "3duser.ini" of the base folder (one INI group per account:
// "app", "usuario", "host", "lembrar", "historicoEmails"), and the
// reversible scrambling earlier versions used for stored passwords.
//
// The password itself lives only in the credential storage (app/
// CofreSenhas.h), under an entry that names the file, the group and the
// user. The legacy keys "senhac" (scrambled) and "senha" (clear) are read
// when the storage holds nothing and are emptied by the next save. With
// "lembrar" off nothing of the password is kept and an entry stored earlier
// for the account is removed. No password, clear or scrambled, reaches the
// log.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

class CLoginNuvem {
public:
    /// Opens "3duser.ini", enters `grupo` and reads the account (defaults:
    /// app "ozracloud", lembrar true) and its password.
    explicit CLoginNuvem(const QString& grupo = QStringLiteral("Config"));
    ~CLoginNuvem();
    CLoginNuvem(const CLoginNuvem&) = delete;
    CLoginNuvem& operator=(const CLoginNuvem&) = delete;

    /// Writes "usuario", "app", "senha" (empty), "senhac" (empty), "host"
    /// and "lembrar", then keeps the password in the credential storage
    /// (with lembrar) or removes it from there (without). False, after the
    /// user has been told the password was not stored, when the storage
    /// did not answer; the password is then kept in memory for this run.
    bool salvar();

    /// The storage entry of this account's password.
    QString chaveSenha() const;

    QString app;
    QString usuario;
    QString senha;  ///< clear text, in memory only
    QString host;
    bool lembrar = true;

private:
    QString m_grupo;
    std::unique_ptr<QSettings> m_config;
};

/// "3duser.ini" in the settings object's base folder.
QString caminhoLoginNuvem();
/// Adds `email` (trimmed) at the front of the group's history, without
/// repeats, keeping at most 10; a blank address changes nothing.
void adicionarHistoricoEmailNuvem(const QString& grupo, const QString& email);
QStringList historicoEmailsNuvem(const QString& grupo);
/// Every group of "3duser.ini".
QStringList gruposLoginNuvem();

/// The scrambled form of earlier versions: upper-case hexadecimal, two
/// digits per UTF-16 unit (only U+0000..U+00FF survive the round trip).
QString embaralharTexto(const QString& texto);
/// The text of a scrambled form; empty when it is not well formed.
QString desembaralharTexto(const QString& texto);
/// The bytes an upper-case hexadecimal text encodes; nothing for an odd
/// length or a character outside "0123456789ABCDEF".
std::optional<QByteArray> hexParaBytes(const QByteArray& texto);

/// The storage entry of the administrator password: the main INI file, its
/// group and "adminPass".
QString chaveSenhaAdmin();
/// The administrator password: the storage's, else the scrambled value an
/// earlier version left in "adminPass".
QString senhaAdministrador();
/// Keeps a new administrator password in the storage and empties the
/// settings member "adminPass", so the INI file holds none. False, after the
/// user has been told it was not stored, when the storage did not answer
/// (the password then holds in memory for this run).
bool gravarSenhaAdministrador(const QString& senha);
