/*
 * Converts a measurement profile to and from its JSON object, with both directions using the same
 * keys, so a key changed in one must change in the other.
 */
#include "stores/MedidaProp.h"

#include <QJsonArray>

void MedidaProp::lerJson(const QJsonObject& o) {
    id = o.value(QLatin1String("id")).toInt();
    nome = o.value(QLatin1String("nome")).toString();
    haste = o.value(QLatin1String("haste")).toDouble();
    espLinha = o.value(QLatin1String("espLinha")).toDouble();
    casas = o.value(QLatin1String("casas")).toInt();
    tamFonte = o.value(QLatin1String("tamFonte")).toDouble();
    sufixo = o.value(QLatin1String("sufixo")).toString();
    lincar = o.value(QLatin1String("lincar")).toBool();
    // Cleared first so that reading into a used profile replaces its colours instead of adding to
    // them.
    cores.clear();
    for (const QJsonValue& c : o.value(QLatin1String("cores")).toArray())
        cores << c.toObject().value(QLatin1String("cor")).toInt();
}

QJsonObject MedidaProp::paraJson() const {
    QJsonObject o;
    o.insert(QLatin1String("id"), id);
    o.insert(QLatin1String("nome"), nome);
    o.insert(QLatin1String("haste"), haste);
    o.insert(QLatin1String("espLinha"), espLinha);
    o.insert(QLatin1String("casas"), casas);
    o.insert(QLatin1String("tamFonte"), tamFonte);
    o.insert(QLatin1String("sufixo"), sufixo);
    o.insert(QLatin1String("lincar"), lincar);
    // Each colour is wrapped in its own object: 0xFF0000 is written as {"cor": 16711680}. On
    // reading, an element without "cor" becomes 0.
    QJsonArray a;
    for (int c : cores) a.append(QJsonObject{{QLatin1String("cor"), c}});
    o.insert(QLatin1String("cores"), a);
    return o;
}
