#include "cloud/RespostasNuvem.h"

#include "platform/JsonExterno.h"

#include <QJsonDocument>
#include <QJsonObject>

QString lerStatusAcessoNuvem(const QByteArray& resposta) {
    const QJsonValue v = ozra::plataforma::lerJson(resposta).object().value(QStringLiteral("Status"));
    return v.isString() ? v.toString() : QString();
}

QString mensagemErroRespostaNuvem(const QByteArray& resposta) {
    const QJsonDocument d = ozra::plataforma::lerJson(resposta);
    const QJsonValue m = d.isObject() ? d.object().value(QStringLiteral("Message")) : QJsonValue();
    return m.isString() ? m.toString() : QString::fromUtf8(resposta).trimmed();
}
