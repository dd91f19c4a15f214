/*
 * Fills a combo box with groups from a JSON file, falls back to the group numbers the descriptions
 * carry, and then moves one tomography entry to the end.
 */
#include "reports/ui/GruposDescricoes.h"

#include "app/Traducao.h"
#include "platform/JsonExterno.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

void acrescentarGruposDescricoes(QComboBox* caixa, const QString& arquivo, const QList<CDescricao>& lista) {
    const int antes = caixa->count();
    QFile f(arquivo);
    if (!arquivo.isEmpty() && f.open(QIODevice::ReadOnly)) {
        // A file from outside: a hostile one must not grow the memory for good.
        const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll());
        for (const QJsonValue& e : doc.array()) {
            const QJsonObject o = e.toObject();
            caixa->addItem(o.value(QStringLiteral("nome")).toString(), o.value(QStringLiteral("id")).toInt());
        }
    }
    // Compared with the count on entry, so items the caller had already added do not suppress the
    // fallback.
    if (caixa->count() == antes) {
        // The set merges numbers shared by descriptions: groups 3, 1 and 3 give 1, 3.
        QSet<int> numeros;
        for (const CDescricao& d : lista)
            for (int g : d.grupo) numeros.insert(g);
        QList<int> ordenados = numeros.values();
        std::sort(ordenados.begin(), ordenados.end());
        for (int g : ordenados)
            caixa->addItem(textoIdioma(QStringLiteral("Grupo %1"), QStringLiteral("Group %1")).arg(g), g);
    }
    // The tomography group goes last.
    for (int i = 0; i < caixa->count(); ++i) {
        if (!caixa->itemText(i).contains(QLatin1String("TOMO"), Qt::CaseInsensitive)) continue;
        if (i != caixa->count() - 1) {
            const QString texto = caixa->itemText(i);
            const QVariant dado = caixa->itemData(i);
            // Text and data are read beforehand, because after the removal this index belongs to
            // the next item.
            caixa->removeItem(i);
            caixa->addItem(texto, dado);
        }
        break;
    }
}
