/*
 * Copies the nine script fields to and from a JSON object under the same keys, so a key changed in
 * one method must change in the other.
 */
#include "stores/CGravaVideo.h"

void CGravaVideo::lerJson(const QJsonObject& o) {
    // toInt also gives 0 for a number with a fraction: an "inicio" of 90.5 reads as 0, while
    // "tempo" keeps 2.5.
    id = o.value(QLatin1String("id")).toInt();
    nome = o.value(QLatin1String("nome")).toString();
    inicio = o.value(QLatin1String("inicio")).toInt();
    fim = o.value(QLatin1String("fim")).toInt();
    eixo = o.value(QLatin1String("eixo")).toInt();
    avaliacao = o.value(QLatin1String("avaliacao")).toInt();
    tempo = o.value(QLatin1String("tempo")).toDouble();
    complemento = o.value(QLatin1String("complemento")).toString();
    janela = o.value(QLatin1String("janela")).toInt();
}

QJsonObject CGravaVideo::paraJson() const {
    QJsonObject o;
    o.insert(QLatin1String("id"), id);
    o.insert(QLatin1String("nome"), nome);
    o.insert(QLatin1String("inicio"), inicio);
    o.insert(QLatin1String("fim"), fim);
    o.insert(QLatin1String("eixo"), eixo);
    o.insert(QLatin1String("avaliacao"), avaliacao);
    o.insert(QLatin1String("tempo"), tempo);
    o.insert(QLatin1String("complemento"), complemento);
    o.insert(QLatin1String("janela"), janela);
    return o;
}
