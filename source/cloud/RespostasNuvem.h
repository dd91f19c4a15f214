#pragma once
// Readers of the cloud back end's account replies. A reply is outside
// text: anything that is not the expected JSON reads as empty, never as a
// value, and nothing here fails on it.

#include <QByteArray>
#include <QString>

class QNetworkReply;

/// The account status of a status reply: its object's "Status" when that is
/// a string, else empty ("P" asks for a password change).
QString lerStatusAcessoNuvem(const QByteArray& resposta);

/// The server's text of a reply: a JSON object's string "Message", else the
/// reply as UTF-8, trimmed.
QString mensagemErroRespostaNuvem(const QByteArray& resposta);

/// The end of a chat upload its caller waited for. True, with the body in
/// `corpo`, only for a 2xx status without a network error: a redirect is no
/// acceptance either. Else false with the reason in `erro`: "Tempo de
/// conexão esgotado." when the caller's time ran out (the reply is aborted
/// first), the server's text otherwise. The reply is deleted later.
bool concluirEnvioChat(QNetworkReply* r, bool esgotado, QByteArray* corpo, QString* erro);
