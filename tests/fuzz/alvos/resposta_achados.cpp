// The chat-completions service's answer to one dictated sentence, as the
// findings assistant reads it. No answer may crash it; each gives exactly
// one outcome (one error, one "no finding", or findings), a failed reply
// always one error with a text, and every finding names only the
// catalogue's own descriptions and regions, with no tooth for a description
// not tied to one.
//
// Input: a byte whose lowest bit says whether the reply failed, then the
// body.
#include "NucleoFuzz.h"

#include "voice/VoiceFindingsAssistant.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Fields not set here keep the defaults of CDescricao. An empty referencia is legal and makes the
// entry known by its nome in the checks below.
CDescricao descricao(const QString& nome, const QString& referencia, bool semDente = false) {
    CDescricao d;
    d.nome = nome;
    d.referencia = referencia;
    d.naoVinculaDente = semDente;
    return d;
}

CRegiao regiao(const QString& nome, const QString& abreviado) {
    CRegiao r;
    r.nome = nome;
    r.abreviado = abreviado;
    return r;
}

// The entries cover distinct cases: one nome that begins another ("Carie" and "Carie oclusal"),
// one without a referencia that takes no tooth, and one without a nome. A change here must be
// carried into the set referencias below, which holds the referencia of each entry, or its nome
// where that is empty.
const QList<CDescricao> kDescricoes{descricao(QStringLiteral("Carie"), QStringLiteral("CAR")),
                                    descricao(QStringLiteral("Carie oclusal"), QStringLiteral("CAROC")),
                                    descricao(QStringLiteral("Reabsorcao generalizada"), QString(), true),
                                    descricao(QString(), QStringLiteral("SEMNOME"))};
const QList<CRegiao> kRegioes{regiao(QStringLiteral("Dente (34)"), QStringLiteral("D34")),
                              regiao(QStringLiteral("Maxila direita"), QString())};

// Tally of the assistant's signals for one input. The connected lambdas write to it by reference,
// so it is declared before the assistant and outlives it.
struct Saidas {
    int erros = 0, nenhum = 0;
    QString ultimoErro;
    QList<VoiceFindingCandidate> achados;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    // Without the flag byte there is nothing to read, and tamanho - 1 below would wrap around.
    if (tamanho < 1) return 0;
    // An even first byte means success: 0x00 is a good reply, 0x01 a failed one. The other seven
    // bits are ignored.
    const bool sucesso = (dados[0] & 1) == 0;
    const QByteArray corpo(reinterpret_cast<const char*>(dados) + 1, static_cast<int>(tamanho - 1));
    Saidas s;
    VoiceFindingsAssistant a(&kDescricoes, &kRegioes, nullptr);
    // The connections come before tratarResposta, and a lambda without a context object runs
    // inside the emitting call, so whatever is emitted during that call is counted when it
    // returns.
    QObject::connect(&a, &VoiceFindingsAssistant::erro, [&s](const QString& m) {
        ++s.erros;
        s.ultimoErro = m;
    });
    QObject::connect(&a, &VoiceFindingsAssistant::nenhumAchadoIdentificado, [&s](const QString&) { ++s.nenhum; });
    QObject::connect(&a, &VoiceFindingsAssistant::achadoIdentificado,
                     [&s](const VoiceFindingCandidate& c) { s.achados << c; });
    if (!a.tratarResposta(QStringLiteral("frase"), sucesso, corpo, QStringLiteral("erro de rede")))
        ozra::fuzz::falha(QStringLiteral("an answer that deleted the assistant"));
    // Findings count as one outcome however many there are: three findings and nothing else give
    // 1, while one finding plus one error give 2 and fail.
    const int saidas = s.erros + s.nenhum + (s.achados.isEmpty() ? 0 : 1);
    if (saidas != 1 || s.erros > 1 || s.nenhum > 1) ozra::fuzz::falha(QStringLiteral("not exactly one outcome"));
    // With the sum above already 1, this also rules out findings taken from a failed reply.
    if (!sucesso && s.erros != 1) ozra::fuzz::falha(QStringLiteral("a failed reply that gave no error"));
    if (s.erros && s.ultimoErro.isEmpty()) ozra::fuzz::falha(QStringLiteral("an error without a text"));
    const QSet<QString> referencias{QStringLiteral("CAR"), QStringLiteral("CAROC"),
                                    QStringLiteral("Reabsorcao generalizada"), QStringLiteral("SEMNOME")};
    // The empty string stands for a finding without a region. "Dente (34)" is accepted only as its
    // abreviado, D34.
    const QSet<QString> regioes{QString(), QStringLiteral("D34"), QStringLiteral("Maxila direita")};
    for (const VoiceFindingCandidate& c : s.achados) {
        if (!referencias.contains(c.referenciaDescricao))
            ozra::fuzz::falha(QStringLiteral("a description outside the catalogue"));
        if (!regioes.contains(c.regiaoDetectada)) ozra::fuzz::falha(QStringLiteral("a region outside the catalogue"));
        if (c.referenciaDescricao == QLatin1String("Reabsorcao generalizada") && !c.referenciaDente.isEmpty())
            ozra::fuzz::falha(QStringLiteral("a tooth on a description not tied to one"));
    }
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    // Wraps the content as choices[0].message.content behind a zero flag byte. The explicit length
    // 1 is needed because a bare "\0" would be taken as an empty string.
    const auto resposta = [](const QJsonValue& conteudo) {
        return QByteArray("\0", 1) +
               QJsonDocument(
                   QJsonObject{{QStringLiteral("choices"),
                                QJsonArray{QJsonObject{
                                    {QStringLiteral("message"), QJsonObject{{QStringLiteral("content"), conteudo}}}}}}})
                   .toJson(QJsonDocument::Compact);
    };
    // The first finding differs from the catalogue in case and spells its tooth in words. The
    // second gives tooth 16 to the description that takes none, which leads to the last check
    // above.
    const QJsonObject achados{
        {QStringLiteral("achados"),
         QJsonArray{QJsonObject{{QStringLiteral("referenciaDescricao"), QStringLiteral("carie")},
                                {QStringLiteral("referenciaDente"), QStringLiteral("trinta e quatro")},
                                {QStringLiteral("regiaoDetectada"), QStringLiteral("Maxila direita")},
                                {QStringLiteral("trechoOriginal"), QStringLiteral("carie no 34")}},
                    QJsonObject{{QStringLiteral("referenciaDescricao"), QStringLiteral("Reabsorcao generalizada")},
                                {QStringLiteral("referenciaDente"), QStringLiteral("16")},
                                {QStringLiteral("regiaoDetectada"), QJsonValue::Null},
                                {QStringLiteral("trechoOriginal"), QStringLiteral("reabsorcao")}}}}};
    // The findings go in as JSON text inside a JSON string, so they are serialised twice.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("achados.json"),
                              resposta(QString::fromUtf8(QJsonDocument(achados).toJson(QJsonDocument::Compact))));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("vazio.json"), resposta(QStringLiteral(R"({"achados":[]})")));
    // A successful reply whose message has a refusal and no content.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("recusa.json"),
                              QByteArray("\0", 1) + R"({"choices":[{"message":{"refusal":"nao"}}]})");
    // The flag byte 1 marks this reply as failed, so it must end in one error with a text.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("falha.json"),
                              QByteArray("\1", 1) + R"({"error":{"message":"Incorrect API key provided."}})");
}
