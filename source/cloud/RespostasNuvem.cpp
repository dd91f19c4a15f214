/*
 * Reduces raw reply bytes to the few values callers use. The end of a chat upload takes its
 * refusal text from the same message reader, so a plain-text error body still reaches the user.
 */
#include "cloud/RespostasNuvem.h"

#include "app/Traducao.h"
#include "platform/JsonExterno.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

QString lerStatusAcessoNuvem(const QByteArray& resposta) {
    const QJsonValue v = ozra::plataforma::lerJson(resposta).object().value(QStringLiteral("Status"));
    return v.isString() ? v.toString() : QString();
}

QString mensagemErroRespostaNuvem(const QByteArray& resposta) {
    const QJsonDocument d = ozra::plataforma::lerJson(resposta);
    const QJsonValue m = d.isObject() ? d.object().value(QStringLiteral("Message")) : QJsonValue();
    return m.isString() ? m.toString() : QString::fromUtf8(resposta).trimmed();
}

bool concluirEnvioChat(QNetworkReply* r, bool esgotado, QByteArray* corpo, QString* erro) {
    if (esgotado) r->abort();
    // An aborted reply is closed: it has nothing left to read.
    const QByteArray lido = r->isOpen() ? r->readAll() : QByteArray();
    // Without an HTTP answer the attribute is empty and reads as 0, which counts as a failure just
    // as 302 does.
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool falhou = r->error() != QNetworkReply::NoError || status < 200 || status >= 300;
    r->deleteLater();
    // Tested before falhou: the abort also sets a network error, and its empty body would give an
    // empty reason.
    if (esgotado) {
        if (erro)
            *erro =
                textoIdioma(QString::fromUtf8("Tempo de conexão esgotado."), QStringLiteral("Connection timed out."));
        return false;
    }
    if (falhou) {
        if (erro) *erro = mensagemErroRespostaNuvem(lido);
        return false;
    }
    if (corpo) *corpo = lido;
    return true;
}
