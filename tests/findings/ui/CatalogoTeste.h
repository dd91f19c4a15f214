#pragma once
// The tomographic descriptions catalogue of the tests, written into the
// data folder: one group "Dentes", the arrow as every finding's tool.

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <initializer_list>

namespace ozra::teste {

struct ItemCatalogo {
    int id;
    const char* nome;
    const char* ref;
    quint32 cor;  ///< ARGB; 0 for none
};

inline void gravarCatalogoTeste(std::initializer_list<ItemCatalogo> itens) {
    QJsonArray a;
    for (const ItemCatalogo& i : itens) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), i.id);
        o.insert(QStringLiteral("nome"), QLatin1String(i.nome));
        o.insert(QStringLiteral("referencia"), QLatin1String(i.ref));
        o.insert(QStringLiteral("grupo"), QJsonArray{1});
        o.insert(QStringLiteral("cor"), static_cast<qint64>(static_cast<qint32>(i.cor)));
        o.insert(QStringLiteral("ferramentaPadrao"), QStringLiteral("seta"));
        a.append(o);
    }
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/descricoes.json"))), QJsonDocument(a).toJson());
    gravarArquivo(QDir::cleanPath(caminhoDados(QStringLiteral("/grupos.json"))), R"([{"id":1,"nome":"Dentes"}])");
}

}  // namespace ozra::teste
