/*
 * Turns a region, with its drawings and nested regions, into one JSON object by calling itself for
 * each child.
 */
#include "stores/CRegiao.h"

#include <QJsonArray>

// textoExtra is not written. Empty lists of drawings or children still appear, as empty arrays.
QJsonObject CRegiao::paraJson() const {
    QJsonObject o;
    o.insert(QStringLiteral("name"), nome);
    o.insert(QStringLiteral("abbr"), abreviado);
    o.insert(QStringLiteral("prefixo"), prefixo);
    o.insert(QStringLiteral("ordem"), ordem);
    o.insert(QStringLiteral("giroPadrao"), giroPadrao);
    o.insert(QStringLiteral("textoAudio"), textoAudio);
    o.insert(QStringLiteral("desativarAudio"), desativarAudio);
    o.insert(QStringLiteral("x"), x);
    o.insert(QStringLiteral("y"), y);
    o.insert(QStringLiteral("x2"), x2);
    o.insert(QStringLiteral("y2"), y2);
    QJsonArray desenhos;
    for (const CDesenho& d : drawings) {
        // The drawing's own JSON form comes first, so a key inserted below replaces one of the
        // same name.
        QJsonObject dj = d.paraJson();
        dj.insert(QStringLiteral("drawingType"), d.tipo);
        dj.insert(QStringLiteral("thickness"), d.espessura);
        // A brush outline is its segments: without them it reopens as a dot.
        if (!d.filhos.empty()) {
            QJsonArray nos;
            // One level of nodes is written, each as its four coordinates.
            for (const CDesenho& n : d.filhos) nos.append(QJsonArray{n.x, n.y, n.x2, n.y2});
            dj.insert(QStringLiteral("nos"), nos);
        }
        desenhos.append(dj);
    }
    o.insert(QStringLiteral("drawings"), desenhos);
    QJsonArray filhos;
    for (const CRegiao& c : children) filhos.append(c.paraJson());
    o.insert(QStringLiteral("children"), filhos);
    return o;
}
