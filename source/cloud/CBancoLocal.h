#pragma once
// The local caches of one cloud account under a base folder: the volume
// register ("volumes.dat": where each downloaded cloud folder of an
// appointment lies on this computer, table `volumes_locais`) and the chat
// cache (one "<safe uid>.dat" per conversation, tables `chat_mensagens`,
// `chat_anexos`, `chat_estado_conversa`). The workstation window owns one
// instance on "cache/volumes/" and one on "cache/chat/"; the work-order list
// makes a short-lived one on "cache/volumes/" to read the register.
//
// Every operation opens its own SQLite connection (a process-unique name),
// runs its statements with bound values only and removes the connection on
// every way out; nothing is held between operations. All on the UI thread.
//
// Both caches are optional: without Qt's SQLite driver, or for a file that
// cannot be opened, reads answer with nothing cached and writes with false.
//
// Account folders: the e-mail is trimmed, lower-cased and made one safe file
// name (`nomeArquivoSeguro`), so two e-mails can give one folder
// ("a.b@x.com", "a_b@x.com"). The folder keeps a marker file holding the
// e-mail that made it; a folder marked for another e-mail is never used (the
// handle stays closed), so one account never reads another's conversations
// nor sends its watermarks. No password ever reaches these files.

#include "cloud/MensagemChat.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

/// One conversation file as loaded and saved.
struct SEstadoConversaChat {
    /// Ascending id order, each with its attachments in order.
    QList<SMensagemChat> mensagens;
    /// The next older page to fetch.
    qint32 proximaPagina = 1;
    /// The oldest page has been reached.
    bool todasCarregadas = false;
    /// Highest message id already counted for the unread count.
    qint64 maiorIdLido = 0;
    qint32 naoLidas = 0;
    /// Highest message id the user has seen.
    qint64 maiorIdVisto = 0;
    /// Last access-share notification seen: filled on load, ignored on save.
    qint32 idCompartilhamentoVisto = 0;
};

/// The two seen watermarks of one cached conversation, as the unread query
/// sends them.
struct SMarcaConversaChat {
    QString uid;  ///< the conversation's name in the cache
    qint64 maiorIdVisto = 0;
    qint32 idCompartilhamentoVisto = 0;
};

class CBancoLocal {
public:
    /// A closed handle on the caches under `pastaBase` (a trailing "/" is
    /// added when missing); the account folder is the base folder.
    explicit CBancoLocal(const QString& pastaBase);

    /// When closed: false without the "QSQLITE" driver, else makes the
    /// account folder (with its parents) and opens the handle. True at once
    /// when already open.
    bool preparar();

    /// Switches the handle to account `email` (trimmed, lower-cased, made
    /// safe; "_semconta" when blank). The same account while open changes
    /// nothing. False, and closed, without the driver or when the folder is
    /// marked for another e-mail.
    bool abrirConta(const QString& email);
    bool estaAberto() const { return m_aberto; }

    /// Every local copy recorded for appointment `uid`: cloud folder name to
    /// local path. Empty when closed, for an empty uid, a missing register
    /// (nothing is created) or an unreadable one.
    QMap<QString, QString> caminhoVolume(const QString& uid) const;
    /// Records one downloaded folder (the register is made when missing);
    /// the same uid and folder again replace the path. False when closed or
    /// for an empty argument.
    bool registrarVolume(const QString& uid, const QString& pasta, const QString& caminhoLocal);

    /// The safe uids of the account's conversation files, unsorted.
    QStringList listarConversas() const;
    /// Fills `estado` from the conversation of `uid`. False, with `estado`
    /// untouched, when closed, without a file (none is made), without a state
    /// row or on any failing statement. Attachments whose message is missing
    /// are dropped.
    bool carregarConversa(const QString& uid, SEstadoConversaChat& estado) const;
    /// Rewrites the conversation of `uid` in one transaction: on failure the
    /// file keeps its previous snapshot. Never moves the stored share id.
    bool salvarConversa(const QString& uid, const SEstadoConversaChat& estado);
    /// The seen watermarks of every conversation of the account, in the
    /// order of `listarConversas`: one SELECT of the state row per file, the
    /// messages left unread. A file without its state row, or one that
    /// cannot be read, gives nothing; a file older than the two watermark
    /// columns gives 0 for them. Empty when closed.
    QList<SMarcaConversaChat> marcasConversas() const;
    /// Raises the seen watermark to `idMsg` and clears the unread count; an
    /// id not above the stored one changes nothing. Makes the file and its
    /// state row when missing.
    bool marcarMensagensVistas(const QString& uid, qint64 idMsg);
    /// Raises the last seen share id to `idCompartilhamento`.
    bool marcarCompartilhamentoVisto(const QString& uid, qint32 idCompartilhamento);

    /// The cloud library's own safe file name: letters and digits (Unicode,
    /// accents included), "-" and "_" kept, every other character "_"; "_"
    /// for an empty text. Unlike the platform's rule it keeps no dots.
    static QString nomeArquivoSeguro(const QString& texto);
    /// The marker file of an account folder, holding the account's e-mail.
    static QString nomeMarcadorConta();

    /// The base folder, with its trailing "/".
    QString pastaBase() const { return m_base; }
    /// The account's folder (the base folder until an account is opened).
    QString pastaConta() const { return m_pastaConta; }
    /// The open account's name; empty until abrirConta succeeds.
    QString conta() const { return m_conta; }
    bool aberto() const { return m_aberto; }

private:
    QString arquivoConversa(const QString& uid) const;
    /// The chat tables of `arquivo` made or brought up to date, once per
    /// file while this handle lives: a save on every new message need not
    /// send their five statements again.
    bool garantirTabelasConversa(class QSqlDatabase& db, const QString& arquivo) const;
    mutable QSet<QString> m_tabelasConversaProntas;
    bool gravarConversa(const QString& arquivo, const QString& uid, const SEstadoConversaChat& estado);

    QString m_base;
    QString m_pastaConta;
    QString m_conta;
    /// The trimmed, lower-cased e-mail of the open account.
    QString m_email;
    bool m_aberto = false;
};
