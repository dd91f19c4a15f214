// The findings catalogue's embeddings cache as it lies beside the
// catalogue, a file anyone may have edited. What it loads is ranked at once:
// every vector it keeps must have components, all finite.
#include "NucleoFuzz.h"

#include "stores/embeddings/CCacheEmbeddings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("descricoes.embeddings.json"));
    CCacheEmbeddings c(ozra::fuzz::pastaEntrada() + QStringLiteral("/descricoes.json"));
    for (auto nome = c.itens.cbegin(); nome != c.itens.cend(); ++nome)
        for (auto texto = nome->cbegin(); texto != nome->cend(); ++texto) {
            if (texto->isEmpty()) ozra::fuzz::falha(QStringLiteral("a vector without components was kept"));
            for (float v : *texto)
                if (!std::isfinite(v)) ozra::fuzz::falha(QStringLiteral("a component that is not finite was kept"));
        }
    // The ranking reads every vector kept, whatever their lengths.
    c.maisSimilares(VetorEmbedding(1536, 0.5f), 5);
    c.maisSimilares(VetorEmbedding{1.0f, -1.0f}, 3);
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    QJsonObject itens;
    itens.insert(QStringLiteral("Cárie"), QJsonObject{{QStringLiteral("Cárie"), QJsonArray{0.25, -1.5, 3}},
                                                      {QStringLiteral("lesão cariosa"), QJsonArray{1, 0, 0}}});
    itens.insert(QStringLiteral("Lesão periapical"),
                 QJsonObject{{QStringLiteral("Lesão periapical"), QJsonArray{1e300, 2}}});
    const QJsonObject raiz{{QStringLiteral("modelo"), QStringLiteral("text-embedding-3-small")},
                           {QStringLiteral("formato"), 2},
                           {QStringLiteral("dimensoes"), 1536},
                           {QStringLiteral("itens"), itens}};
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("cache.json"), QJsonDocument(raiz).toJson());
}
