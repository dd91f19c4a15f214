// The embedding endpoint's answer to one batch, {"vetores": [[...], ...]}.
// Its vectors are ranked against the findings catalogue at once, so every
// component taken must be finite; an answer taken has exactly one vector
// per text of the batch, added after the earlier batches' vectors, and a
// refused one leaves those as they were.
//
// Input: a byte with the batch's number of texts, then the answer.
#include "NucleoFuzz.h"

#include "web/ClienteEmbeddings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho < 1) return 0;
    const int quantos = dados[0];
    const QByteArray resposta(reinterpret_cast<const char*>(dados) + 1, static_cast<int>(tamanho - 1));
    const VetorEmbedding anterior{0.5f, -2.0f};
    QList<VetorEmbedding> vetores{anterior};
    const bool lida = lerRespostaEmbedding(resposta, quantos, vetores);
    if (vetores.isEmpty() || vetores.first() != anterior)
        ozra::fuzz::falha(QStringLiteral("an earlier batch's vector was changed"));
    if (!lida) {
        if (vetores.size() != 1) ozra::fuzz::falha(QStringLiteral("a refused answer added vectors"));
        return 0;
    }
    if (vetores.size() != 1 + quantos)
        ozra::fuzz::falha(QStringLiteral("%1 vectors taken for %2 texts").arg(vetores.size() - 1).arg(quantos));
    for (const VetorEmbedding& v : vetores)
        for (float c : v)
            if (!std::isfinite(c)) ozra::fuzz::falha(QStringLiteral("a component that is not finite was taken"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QJsonArray vetores{QJsonArray{0.25, -1.5, 3}, QJsonArray{1e300, QStringLiteral("x"), 0}, QJsonArray{}};
    const QByteArray corpo = QJsonDocument(QJsonObject{{QStringLiteral("vetores"), vetores}}).toJson();
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("tres.json"), QByteArray(1, '\x03') + corpo);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("curta.json"), QByteArray(1, '\x04') + corpo);
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("lista.json"), QByteArray(1, '\x01') + "[[1, 2]]");
}
