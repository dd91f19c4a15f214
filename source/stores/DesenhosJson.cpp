/*
 * Builds the array by asking each non-null drawing for its own JSON.
 */
#include "stores/DesenhosJson.h"

#include "stores/CDesenho.h"

QJsonArray desenhosParaJson(const QList<CDesenho*>& desenhos) {
    QJsonArray a;
    for (const CDesenho* d : desenhos)
        if (d) a.append(d->paraJson());
    return a;
}
