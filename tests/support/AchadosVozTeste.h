/*
 * Builds the catalogue entries and the scripted answers of a dictated-findings test, and checks
 * what the client sent. A test makes a ServicoAchadosTeste on a server, registers answers by
 * sentence, lets the client run and then reads the problems. On each request the installed handler
 * takes the lock, runs problemasPedidoAchados, calls the test's hook and picks the answer, so a
 * malformed request is still answered and shows up only in the problems list. The free functions
 * that read a request back let a test compare the offered descriptions and regions with its own
 * catalogue.
 */
#pragma once
// The chat-completions service as the dictated-findings tests need it, on
// the HTTP test server: every request's structured-answer schema checked
// node by node (root, list, finding, `required`, `additionalProperties`,
// the enum lists, `anyOf` only with regions), its "Bearer" header and its
// user content; each answer scripted by that user content (the normalised
// sentence) and streamed in pieces with pauses. The scripts and the
// problems found are shared with the server's thread.

#include "stores/CDescricao.h"
#include "stores/CRegiao.h"
#include "support/DitadoEditorTeste.h"
#include "support/ServidorHttpTeste.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <memory>

namespace ozra::teste {

inline constexpr const char kChatAchados[] = "/v1/chat/completions";

/// A catalogue description with its name and reference.
inline CDescricao descricaoAchado(const QString& nome, const QString& referencia, bool semDente = false) {
    // `semDente` lands in `naoVinculaDente`, so true marks a description that is not tied to a
    // tooth.
    CDescricao d;
    d.nome = nome;
    d.referencia = referencia;
    d.naoVinculaDente = semDente;
    return d;
}

/// A catalogue region with its name and abbreviation.
inline CRegiao regiaoAchado(const QString& nome, const QString& abreviado) {
    CRegiao r;
    r.nome = nome;
    r.abreviado = abreviado;
    return r;
}

/// One finding as the service answers it.
inline QJsonObject achadoServico(const QString& descricao, const QJsonValue& dente = QJsonValue::Null,
                                 const QJsonValue& regiao = QJsonValue::Null, const QString& trecho = QString()) {
    // The four keys are the ones problemasPedidoAchados demands in the schema. Tooth and region
    // default to JSON null, while a default `trecho` becomes an empty JSON string, which keeps the
    // excerpt's type a string.
    return QJsonObject{{QStringLiteral("referenciaDescricao"), descricao},
                       {QStringLiteral("referenciaDente"), dente},
                       {QStringLiteral("regiaoDetectada"), regiao},
                       {QStringLiteral("trechoOriginal"), trecho}};
}

/// A chat-completions body whose message content is `conteudo`.
inline QByteArray corpoEscolha(const QString& conteudo) {
    const QJsonObject m{{QStringLiteral("role"), QStringLiteral("assistant")},
                        {QStringLiteral("content"), conteudo},
                        {QStringLiteral("refusal"), QJsonValue::Null}};
    return QJsonDocument(
               QJsonObject{{QStringLiteral("choices"), QJsonArray{QJsonObject{{QStringLiteral("message"), m}}}}})
        .toJson(QJsonDocument::Compact);
}

/// The body of a structured answer listing `achados`.
inline QByteArray corpoAchados(const QJsonArray& achados) {
    // The findings are encoded twice: the object is written as JSON text, and that text becomes
    // the string in the message's content. An empty list gives the content {"achados":[]}, which
    // the client has to parse again after parsing the body.
    return corpoEscolha(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("achados"), achados}}).toJson(QJsonDocument::Compact)));
}

/// `corpo` streamed in three pieces 30 ms apart.
inline RespostaRoteiro emPedacosAchados(const QByteArray& corpo, int status = 200) {
    // The status changes only the response's status, so an error status still arrives with the
    // same body in the same slow pieces.
    RespostaRoteiro r = RespostaRoteiro::gotejar(corpo, 3, 30);
    r.status = status;
    r.com("Content-Type", "application/json");
    return r;
}

// Walks down to the schema sent in the request. A missing or mistyped step turns into an empty
// object, so a malformed body ends as an empty schema and not as a crash.
inline QJsonObject schemaDoPedido(const PedidoHttp& p) {
    return QJsonDocument::fromJson(p.corpo)
        .object()
        .value(QStringLiteral("response_format"))
        .toObject()
        .value(QStringLiteral("json_schema"))
        .toObject()
        .value(QStringLiteral("schema"))
        .toObject();
}

// The fields of one finding, found under the list's `items`; empty when the path breaks anywhere.
inline QJsonObject propriedadesAchado(const PedidoHttp& p) {
    return schemaDoPedido(p)
        .value(QStringLiteral("properties"))
        .toObject()
        .value(QStringLiteral("achados"))
        .toObject()
        .value(QStringLiteral("items"))
        .toObject()
        .value(QStringLiteral("properties"))
        .toObject();
}

// A value that is not an array gives an empty list; an element that is not a string gives an empty
// text and keeps its place.
inline QStringList listaTextos(const QJsonValue& v) {
    QStringList r;
    for (const QJsonValue& x : v.toArray()) r << x.toString();
    return r;
}

/// The descriptions a request offers, in order.
inline QStringList descricoesOferecidasNoPedido(const PedidoHttp& p) {
    return listaTextos(
        propriedadesAchado(p).value(QStringLiteral("referenciaDescricao")).toObject().value(QStringLiteral("enum")));
}

/// The regions a request offers, in order (none without "anyOf").
inline QStringList regioesOferecidasNoPedido(const PedidoHttp& p) {
    // The enumerated alternative is read from the first place in `anyOf`, the same place
    // problemasPedidoAchados requires it in. With no `anyOf` the array is empty, and index 0
    // yields an undefined value that ends as an empty list.
    return listaTextos(propriedadesAchado(p)
                           .value(QStringLiteral("regiaoDetectada"))
                           .toObject()
                           .value(QStringLiteral("anyOf"))
                           .toArray()
                           .at(0)
                           .toObject()
                           .value(QStringLiteral("enum")));
}

/// What is wrong with a findings request; empty when nothing is.
inline QStringList problemasPedidoAchados(const PedidoHttp& p, const QByteArray& chave) {
    QStringList r;
    // Records the label and carries on, so one pass reports every rule a request breaks.
    const auto exigir = [&r](bool ok, const char* o_que) {
        if (!ok) r << QString::fromLatin1(o_que);
    };
    const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
    exigir(p.cabecalhos.value("authorization") == "Bearer " + chave, "Bearer header");
    exigir(p.cabecalhos.value("content-type") == "application/json", "content type");
    // Parsing and writing again must give the very same bytes. That rules out extra whitespace and
    // keys in an order other than Qt's sorted one, and a body that is not a JSON object fails too.
    exigir(QJsonDocument(corpo).toJson(QJsonDocument::Compact) == p.corpo, "compact body");
    exigir(!corpo.value(QStringLiteral("model")).toString().isEmpty(), "model");
    exigir(corpo.value(QStringLiteral("max_completion_tokens")).toInt() == 2048, "max_completion_tokens");
    const QJsonObject formato = corpo.value(QStringLiteral("response_format")).toObject();
    exigir(formato.value(QStringLiteral("type")) == QStringLiteral("json_schema"), "response_format type");
    const QJsonObject js = formato.value(QStringLiteral("json_schema")).toObject();
    exigir(js.value(QStringLiteral("name")) == QStringLiteral("achados_odontologicos"), "schema name");
    exigir(js.value(QStringLiteral("strict")) == QJsonValue(true), "strict");
    const QJsonObject raiz = js.value(QStringLiteral("schema")).toObject();
    exigir(raiz.value(QStringLiteral("type")) == QStringLiteral("object"), "root type");
    exigir(raiz.value(QStringLiteral("required")) == QJsonArray{QStringLiteral("achados")}, "root required");
    // Compared as a JSON value because toBool() would read a missing key as false; here the key
    // has to be present and be false.
    exigir(raiz.value(QStringLiteral("additionalProperties")) == QJsonValue(false), "root additionalProperties");
    const QJsonObject props = raiz.value(QStringLiteral("properties")).toObject();
    exigir(props.keys() == QStringList{QStringLiteral("achados")}, "root properties");
    const QJsonObject lista = props.value(QStringLiteral("achados")).toObject();
    exigir(lista.value(QStringLiteral("type")) == QStringLiteral("array"), "list type");
    const QJsonObject item = lista.value(QStringLiteral("items")).toObject();
    exigir(item.value(QStringLiteral("type")) == QStringLiteral("object"), "finding type");
    exigir(item.value(QStringLiteral("additionalProperties")) == QJsonValue(false), "finding additionalProperties");
    // Array comparison respects order, so the four names must be listed exactly in this sequence.
    const QJsonArray requeridos{QStringLiteral("referenciaDescricao"), QStringLiteral("referenciaDente"),
                                QStringLiteral("regiaoDetectada"), QStringLiteral("trechoOriginal")};
    exigir(item.value(QStringLiteral("required")) == requeridos, "finding required");
    const QJsonObject campos = item.value(QStringLiteral("properties")).toObject();
    // Together with the checks below, which each fail when their field is missing, the count pins
    // the set to these four names.
    exigir(campos.size() == 4, "four finding properties");
    const QJsonArray textoOuNulo{QStringLiteral("string"), QStringLiteral("null")};
    const QJsonObject descricao = campos.value(QStringLiteral("referenciaDescricao")).toObject();
    exigir(descricao.value(QStringLiteral("type")) == QStringLiteral("string"), "description type");
    exigir(!descricao.value(QStringLiteral("enum")).toArray().isEmpty(), "description enum");
    // The whole object is compared, so the tooth may carry nothing besides its type: an added
    // `enum` or description would fail.
    exigir(campos.value(QStringLiteral("referenciaDente")).toObject() ==
               QJsonObject{{QStringLiteral("type"), textoOuNulo}},
           "tooth type");
    exigir(campos.value(QStringLiteral("trechoOriginal")).toObject() ==
               QJsonObject{{QStringLiteral("type"), QStringLiteral("string")}},
           "excerpt type");
    const QJsonObject regiao = campos.value(QStringLiteral("regiaoDetectada")).toObject();
    // With regions on offer the field is a choice between an enumerated string and null; without
    // them it is a plain nullable string, since an empty `enum` is not accepted.
    if (regiao.contains(QStringLiteral("anyOf"))) {
        const QJsonArray alternativas = regiao.value(QStringLiteral("anyOf")).toArray();
        exigir(regiao.size() == 1 && alternativas.size() == 2, "region anyOf alone, of two");
        const QJsonObject enumerada = alternativas.at(0).toObject();
        exigir(enumerada.value(QStringLiteral("type")) == QStringLiteral("string") &&
                   !enumerada.value(QStringLiteral("enum")).toArray().isEmpty(),
               "region enum");
        exigir(alternativas.at(1).toObject() == QJsonObject{{QStringLiteral("type"), QStringLiteral("null")}},
               "region null");
    } else {
        exigir(regiao == QJsonObject{{QStringLiteral("type"), textoOuNulo}}, "region type without regions");
    }
    const QJsonArray mensagens = corpo.value(QStringLiteral("messages")).toArray();
    exigir(mensagens.size() == 2, "two messages");
    // Reading index 0 or 1 of a shorter array gives an undefined value, so a missing message fails
    // these checks without stopping the run.
    exigir(mensagens.at(0).toObject().value(QStringLiteral("role")) == QStringLiteral("system") &&
               mensagens.at(0).toObject().value(QStringLiteral("content")).toString().size() > 1000,
           "system message");
    exigir(mensagens.at(1).toObject().value(QStringLiteral("role")) == QStringLiteral("user") &&
               !mensagens.at(1).toObject().value(QStringLiteral("content")).toString().trimmed().isEmpty(),
           "user message");
    return r;
}

/// The findings service on `ia`: answers by the request's user content,
/// else `padrao` (no finding); every request is checked.
class ServicoAchadosTeste {
public:
    explicit ServicoAchadosTeste(ServidorHttpTeste& ia, const QByteArray& chave = ProvedorIATeste::chave())
        : m_estado(std::make_shared<Estado>()) {
        // Written before the handler is registered, while no other thread can reach the state,
        // hence without the lock.
        m_estado->chave = chave;
        m_estado->padrao = emPedacosAchados(corpoAchados({}));
        // The handler captures this shared pointer and not `this`, so the state stays alive for a
        // request that arrives after the object is gone.
        const std::shared_ptr<Estado> estado = m_estado;
        ia.roteiroDinamico(kChatAchados, [estado](const PedidoHttp& p) {
            // Held until the answer is chosen, the hook's call included. The mutex is not
            // recursive, so a hook must not call this object's methods, which would wait for the
            // same lock forever.
            QMutexLocker trava(&estado->mutex);
            const QStringList problemas = problemasPedidoAchados(p, estado->chave);
            // One entry per faulty request, the sentence followed by its labels, such as
            // "<sentence>: model, strict".
            if (!problemas.isEmpty())
                estado->problemas << ProvedorIATeste::fraseDoPedido(p) + QStringLiteral(": ") +
                                         problemas.join(QStringLiteral(", "));
            const QString frase = ProvedorIATeste::fraseDoPedido(p);
            // Runs before the answer is looked up, so a hook that waits also delays the response.
            if (estado->aoReceber) estado->aoReceber(frase);
            return estado->roteiros.value(frase, estado->padrao);
        });
    }
    /// The answer to the sentence whose normalised text is `frase`.
    void responder(const QString& frase, const RespostaRoteiro& r) {
        // A second answer for the same sentence replaces the first. Answers are not used up: a
        // repeated request gets the same one again.
        QMutexLocker trava(&m_estado->mutex);
        m_estado->roteiros.insert(frase, r);
    }
    // Takes no lock itself, because `responder` does and a second lock on the same thread would
    // block.
    void responderAchados(const QString& frase, const QJsonArray& achados) {
        responder(frase, emPedacosAchados(corpoAchados(achados)));
    }
    /// Called on the server's thread with each request's sentence.
    void aoReceber(std::function<void(const QString&)> f) {
        // Replaces the earlier hook; an empty function turns it off.
        QMutexLocker trava(&m_estado->mutex);
        m_estado->aoReceber = std::move(f);
    }
    // Returns a copy taken under the lock. Entries pile up for the life of the object, so read
    // them once the awaited requests have been answered.
    QStringList problemas() const {
        QMutexLocker trava(&m_estado->mutex);
        return m_estado->problemas;
    }

private:
    // Shared by the test's thread and the server's; once the handler is registered, its fields are
    // touched only with `mutex` held.
    struct Estado {
        mutable QMutex mutex;
        QByteArray chave;
        RespostaRoteiro padrao;
        QMap<QString, RespostaRoteiro> roteiros;
        QStringList problemas;
        std::function<void(const QString&)> aoReceber;
    };
    std::shared_ptr<Estado> m_estado;
};

}  // namespace ozra::teste
