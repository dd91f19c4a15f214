#pragma once
// Readers of the cloud back end's account replies. A reply is outside
// text: anything that is not the expected JSON reads as empty, never as a
// value, and nothing here fails on it.

#include <QByteArray>
#include <QString>

/// The account status of a status reply: its object's "Status" when that is
/// a string, else empty ("P" asks for a password change).
QString lerStatusAcessoNuvem(const QByteArray& resposta);

/// The server's text of a reply: a JSON object's string "Message", else the
/// reply as UTF-8, trimmed.
QString mensagemErroRespostaNuvem(const QByteArray& resposta);
