#pragma once
// The conversation of an appointment's group chat as data, without a
// window: reading a page of the cloud's messages, merging the newest page
// into what is held, the snapshot a conversation is kept as while the user
// is elsewhere, the process-wide map of those snapshots, and the readers of
// the chat's access id and of the chat socket's frames.
//
// Everything here reads outside bytes: numbers that are not finite or do not
// fit read as 0, a page is cut at `kMaximoMensagensPagina` elements, and
// texts stay data (nothing in them becomes a path, an address or markup).

#include "cloud/CBancoLocal.h"
#include "cloud/MensagemChat.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>

/// The messages of one page the cloud sends; a page holds 20, the last
/// (oldest) page fewer.
inline constexpr int kMensagensPorPagina = 20;
/// The most elements of a page that are read; the rest is cut (and logged).
inline constexpr int kMaximoMensagensPagina = 100;
/// The newest messages a kept conversation holds.
inline constexpr int kMensagensGuardadas = 15;
/// The largest text frame the chat socket accepts.
inline constexpr qint64 kMaximoQuadroSocketChat = 1024 * 1024;

/// A JSON number as a 64-bit integer, truncated; 0 for anything else, a
/// value that is not finite or one outside the 64-bit range.
qint64 lerInteiroNuvem(const QJsonValue& v);
/// Likewise within the 32-bit range.
qint32 lerInteiro32Nuvem(const QJsonValue& v);

/// "dd/MM HH:mm" of an ISO 8601 date and time; empty when it is not one.
QString horaMensagemChat(const QString& data);

/// A page (the cloud's array, newest first) as messages, oldest first. The
/// attachments are read only for a message whose type is "file".
QList<SMensagemChat> lerMensagensChatPaciente(const QJsonArray& pagina);
/// A reply body as a page: anything but a JSON array is an empty page; an
/// array above `kMaximoMensagensPagina` elements is cut there, `cortada`
/// set (when given).
QJsonArray lerPaginaChat(const QByteArray& corpo, bool* cortada = nullptr);

/// Merges page 0 (oldest first) into `mensagens` (ascending ids): an empty
/// page empties it; else the held messages below the page's oldest id stay
/// in front of the whole page.
void mesclarUltimaPaginaChat(QList<SMensagemChat>& mensagens, const QList<SMensagemChat>& pagina);

/// The conversation as it is kept (map and cache): at most its
/// `kMensagensGuardadas` newest messages; a longer one is kept as a restore
/// would trim it, the next older page 1 and not complete. Counters and
/// watermarks unchanged.
SEstadoConversaChat conversaParaGuardar(const QList<SMensagemChat>& mensagens, qint32 proximaPagina,
                                        bool todasCarregadas, qint64 maiorIdLido, qint32 naoLidas, qint64 maiorIdVisto);
/// The trim of a restore: above `kMensagensGuardadas` messages only the
/// newest stay, with the next older page 1 and not complete; true when it
/// trimmed.
bool aparaConversaRestaurada(SEstadoConversaChat& estado);

/// Appointment uid → kept conversation, for the whole process; emptied at
/// sign-out. UI thread only.
QHash<QString, SEstadoConversaChat>& conversasChatPorAtendimento();
/// The uids of that map whose conversation was trimmed on its way in: its
/// page 0 is fetched again on restore, as after a restore's own trim.
QSet<QString>& conversasChatAparadas();

/// The chat socket's address for `base` (the cloud's REST base): "https://"
/// becomes "wss://", then "http://" "ws://", followed by
/// "/ws/chat?uid=<uid>&id=<id>" with the uid percent-encoded.
QString enderecoSocketChat(const QString& base, const QString& uid, qint32 idAcesso);
/// A chat socket may open `url`: wss with a host, or ws to a loopback host.
bool enderecoSocketChatPermitido(const QUrl& url);

/// The access id in a PostAcessoLogado reply ({"Id": n, "Nome": ...}); 0
/// for anything else.
qint32 lerAcessoLogadoChat(const QByteArray& corpo);

/// One socket frame: its "type" (empty when the frame is not a JSON
/// object); for "presence", the users in order (id, name).
struct QuadroSocketChat {
    QString tipo;
    QList<QPair<qint32, QString>> usuarios;
};
QuadroSocketChat lerQuadroSocketChat(const QString& texto);
