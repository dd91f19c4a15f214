#pragma once
// The local caches of one cloud account, under a base folder (the work
// orders pass the data folder's "cache/volumes/"): so far the volume
// register, the SQLite file "volumes.dat" of the account's folder, whose
// table `volumes_locais` (uid, pasta, caminho_local, atualizado_em) says
// where each downloaded cloud folder of a case lies on this computer.
//
// No connection is kept between operations: each opens its own, reads and
// removes it. The register is only read here (read-only: a missing file is
// not created), with the uid as a bound value. Without Qt's SQLite driver,
// or with an account name that cannot be a folder, nothing opens and every
// read answers with nothing recorded.

#include <QMap>
#include <QString>

class CBancoLocal {
public:
    /// A closed handle on the caches under `pastaBase` (a trailing "/" is
    /// added when missing).
    explicit CBancoLocal(const QString& pastaBase);

    /// Opens the caches of account `conta` (trimmed and lower-cased;
    /// "_semconta" when empty): its folder under the base folder, made when
    /// missing. False without the SQLite driver, for a name that is not one
    /// safe folder name ("/", ".."), or when the folder cannot be made.
    bool abrirConta(const QString& conta);

    /// Every local copy recorded for case `uid`: folder name to local path.
    /// Empty when no account is open, the register is missing or unreadable,
    /// or nothing is recorded.
    QMap<QString, QString> caminhoVolume(const QString& uid) const;

    /// The base folder, with its trailing "/".
    QString pastaBase() const { return m_base; }
    /// The account's folder (the base folder until an account is open).
    QString pastaConta() const { return m_pastaConta; }
    /// The open account's name; empty until abrirConta succeeds.
    QString conta() const { return m_conta; }
    bool aberto() const { return m_aberto; }

private:
    QString m_base;
    QString m_pastaConta;
    QString m_conta;
    bool m_aberto = false;
};
