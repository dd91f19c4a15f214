/*
 * Turns texts into embedding vectors, batch by batch. gerarEmbeddings builds the JSON of a batch,
 * enviarLoteEmbedding posts it and waits in a local event loop, and lerRespostaEmbedding checks
 * the number of vectors before it appends them through vetorDeJson. The vectors gather in a local
 * list that reaches the caller only after the last batch, so one bad batch discards the work of
 * the earlier ones.
 */
#include "web/ClienteEmbeddings.h"

#include "platform/JsonExterno.h"
#include "web/AcessoNuvem.h"
#include "web/EsperaResposta.h"
#include "web/LimitesRede.h"
#include "web/RequisicaoHttp.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <cmath>
#include <memory>

namespace {

// Texts per request: 450 texts go out as batches of 200, 200 and 50.
constexpr int kLote = 200;

/// The embedding requests' own manager of the calling thread: on the
/// application's thread a child of the application (it goes before the
/// network layer does), on any other thread one kept until the thread ends.
QNetworkAccessManager* gerenciadorEmbeddings() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        // The QPointer turns null when the application deletes its child, so a later application
        // object gets a new manager instead of a dangling pointer.
        static QPointer<QNetworkAccessManager> compartilhado;
        if (!compartilhado) compartilhado = novoGerenciadorRede(app);
        return compartilhado;
    }
    // Made without a parent, because the thread-local pointer is the sole owner and deletes it as
    // the thread ends.
    thread_local std::unique_ptr<QNetworkAccessManager> proprio;
    if (!proprio) proprio.reset(novoGerenciadorRede(nullptr));
    return proprio.get();
}

}  // namespace

VetorEmbedding vetorDeJson(const QJsonValue& valor) {
    VetorEmbedding v;
    if (!valor.isArray()) return v;
    const QJsonArray a = valor.toArray();
    v.reserve(a.size());
    for (const QJsonValue& c : a) {
        const float f = static_cast<float>(c.toDouble(0.0));
        // The test looks at the narrowed value: 1e300 is finite as a double and leaves the range
        // only as a float.
        v.append(std::isfinite(f) ? f : 0.0f);
    }
    return v;
}

bool lerRespostaEmbedding(const QByteArray& resposta, int quantos, QList<VetorEmbedding>& vetores) {
    const QJsonArray lista = ozra::plataforma::lerJson(resposta).object().value(QLatin1String("vetores")).toArray();
    // Compared before the first append, which is what keeps `vetores` untouched on a refusal. A
    // body of another shape reads as an empty list and fails here too, since a batch has at least
    // one text.
    if (lista.size() != quantos) return false;
    for (const QJsonValue& v : lista) vetores.append(vetorDeJson(v));
    return true;
}

bool enviarLoteEmbedding(const QByteArray& corpo, QByteArray& resposta, QString& erro) {
    resposta.clear();
    const AcessoNuvem acesso = acessoNuvem();
    const QUrl url(acesso.base + QStringLiteral("/api/v1/Embedding/Lote"), QUrl::StrictMode);
    // Decided before the request is built, so the key is never put into a request to a refused
    // address.
    if (acesso.base.isEmpty() || acesso.chave.isEmpty() || !enderecoNuvemPermitido(url)) {
        erro = QString::fromLatin1(kErroNaoConfiguradoEmbedding);
        return false;
    }
    // A thread not started by Qt has no event dispatcher until its first event loop is
    // constructed; the dispatcher stays after this temporary loop is gone, ready for the wait
    // below.
    if (!QAbstractEventDispatcher::instance()) QEventLoop primeiro;
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    pedido.setRawHeader(QByteArrayLiteral("x-app-key"), acesso.chave);
    QNetworkReply* r = gerenciadorEmbeddings()->post(pedido, corpo);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> liberar(r,
                                                                           [](QNetworkReply* x) { x->deleteLater(); });
    bool grande = false;
    // An announced length above the limit aborts early. With an unknown length `total` is -1 and
    // passes, so the received count has to catch the excess.
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [r, &grande](qint64 recebidos, qint64 total) {
        if (recebidos <= kLimiteCorpoMemoria && total <= kLimiteCorpoMemoria) return;
        grande = true;
        r->abort();
    });
    OpcoesEspera espera;
    espera.limiteMs = temposRede().embeddingMs.load();
    espera.entradaUsuario = true;
    const FimEspera fim = esperarResposta(r, espera);
    // The reply outlives this function through deleteLater, while the handler refers to the local
    // `grande`; a late signal would write to a dead stack variable.
    QObject::disconnect(r, &QNetworkReply::downloadProgress, r, nullptr);
    if (fim == FimEspera::Esgotada) {
        erro = QString::fromLatin1(kErroTempoEmbedding);
        return false;
    }
    // Tested before the reply's error, because the handler's abort also sets one and its text
    // would hide the real reason.
    if (grande) {
        erro = QString::fromLatin1(kErroGrandeEmbedding);
        return false;
    }
    // Read before the error and status tests, so that the caller also gets the body of a failed
    // reply.
    resposta = r->read(kLimiteCorpoMemoria + 1);
    if (r->error() != QNetworkReply::NoError) {
        erro = r->errorString();
        return false;
    }
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Also turns down a redirect, which is not followed and which Qt does not report as an error.
    if (status < 200 || status > 299) {
        erro = QString::fromLatin1(kErroRespostaEmbedding);
        return false;
    }
    return true;
}

bool gerarEmbeddings(const QStringList& textos, QList<VetorEmbedding>& vetores, QString& erro) {
    vetores.clear();
    if (textos.isEmpty()) return true;
    // Read once, so that all batches of a call name the same model; vectors of different models
    // cannot be compared.
    const QString modelo = acessoNuvem().modelo;
    QList<VetorEmbedding> todos;
    for (int inicio = 0; inicio < textos.size(); inicio += kLote) {
        const QStringList lote = textos.mid(inicio, kLote);
        QJsonObject pedido;
        pedido.insert(QStringLiteral("textos"), QJsonArray::fromStringList(lote));
        pedido.insert(QStringLiteral("modelo"), modelo);
        QByteArray resposta;
        if (!enviarLoteEmbedding(QJsonDocument(pedido).toJson(QJsonDocument::Compact), resposta, erro)) return false;
        if (!lerRespostaEmbedding(resposta, lote.size(), todos)) {
            erro = QString::fromLatin1(kErroRespostaEmbedding);
            return false;
        }
    }
    vetores = std::move(todos);
    return true;
}
