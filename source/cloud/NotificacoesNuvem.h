#pragma once
// The cloud's per-appointment notifications without a window: the records of
// the unread query's reply, their total, the push socket's address and the
// reading of its frames, and the escaping of server text for the log. A reply
// and a frame are outside text: anything that is not the expected JSON reads
// as nothing, never as a value.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QList>
#include <QString>

/// One notification: an appointment whose group chat holds unseen messages,
/// or one another user has just shared (a value type, copied into each menu
/// row's click).
struct SNotificacaoAtendimento {
    QString uid;
    qint32 idClinica = 0;
    qint32 id = 0;
    qint32 seqAtend = 0;
    QString paciente;
    QString nomeClinica;
    qint32 naoLidas = 0;
    bool compartilhamento = false;
    QString compartilhadoPor;
    qint64 maiorIdMsg = 0;
    QDateTime dataEvento;
    qint32 idCompartilhamento = 0;
};

/// The records of a reply, in reply order: a body that is not a JSON array
/// reads as none; an element that is not an object is skipped; a missing or
/// mistyped key leaves its field empty, 0 or false; numbers out of their
/// field's range read as 0.
QList<SNotificacaoAtendimento> lerNotificacoesNaoLidas(const QByteArray& corpo);

/// 1 for each access share and `naoLidas` for each message record (a
/// negative count adds nothing), saturated at INT_MAX.
int totalNotificacoes(const QList<SNotificacaoAtendimento>& lista);

/// A count as the badges show it: the number below 100, else "99+".
QString textoContagemNotificacoes(int n);

/// The push socket's address: `base` with "https://" made "wss://" and then
/// "http://" made "ws://", then "/ws/notificacoes?id=" and `idAcesso`.
QString enderecoSocketNotificacoes(const QString& base, qint32 idAcesso);

/// Whether a push frame asks for a query: a JSON object whose "type" is the
/// string "notificacao".
bool quadroPedeNotificacoes(const QString& quadro);

/// Server text made one log line: CR, LF, tab and backslash written as "\r",
/// "\n", "\t" and "\\", every other control character as "\xNN" (or
/// "\uNNNN"), so that a frame cannot write lines of its own.
QString escaparTextoLog(const QString& texto);
