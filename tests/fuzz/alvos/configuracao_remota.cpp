// The cloud back end's remote settings reply (ChaveIntegracao/Lista), a
// flat JSON object of keys. What the reader keeps is the object's members,
// each as its text or, not being a string, as the empty text; anything but
// an object leaves the table empty, so that no key reads from a broken
// reply.
#include "NucleoFuzz.h"

#include "platform/JsonExterno.h"

#include "web/ConfiguracaoRemota.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray corpo(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QMap<QString, QString> tabela = lerConfiguracaoRemota(corpo);
    const QJsonDocument d = ozra::plataforma::lerJson(corpo);
    if (!d.isObject()) {
        if (!tabela.isEmpty()) ozra::fuzz::falha(QStringLiteral("a reply that is not an object gave keys"));
        return 0;
    }
    // The members as Qt's variant map gives them (QJsonObject::contains
    // misses a key that holds a NUL, which a loose reply may carry).
    const QVariantMap membros = d.object().toVariantMap();
    if (tabela.size() != membros.size()) ozra::fuzz::falha(QStringLiteral("the table and the object differ in size"));
    for (auto it = membros.cbegin(); it != membros.cend(); ++it) {
        if (!tabela.contains(it.key())) ozra::fuzz::falha(QStringLiteral("a member left out: ") + it.key());
        const QString texto = it.value().userType() == QMetaType::QString ? it.value().toString() : QString();
        if (tabela.value(it.key()) != texto)
            ozra::fuzz::falha(QStringLiteral("a value that is not the reply's text: ") + it.key());
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    const QJsonObject chaves{{QStringLiteral("OpenAIApiKey"), QStringLiteral("sk-teste-123")},
                             {QStringLiteral("AzureSpeechKey"), QStringLiteral("chave-fala")},
                             {QStringLiteral("AzureSpeechRegion"), QStringLiteral("brazilsouth")},
                             {QStringLiteral("Numero"), 42},
                             {QStringLiteral("Nulo"), QJsonValue()}};
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("chaves.json"), QJsonDocument(chaves).toJson());
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("lista.json"), "[\"OpenAIApiKey\", \"x\"]");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("vazio.json"), "{}");
}
