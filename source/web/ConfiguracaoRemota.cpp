/*
 * Loads a table of settings over the network once and answers look-ups from it. configuracaoRemota
 * moves through the three states under the mutex: the first caller marks the load as running,
 * releases the lock, lets carregarConfiguracaoRemota fetch the body and lerConfiguracaoRemota
 * parse it, then publishes the table and wakes the waiting threads. A failed load ends in the same
 * final state with an empty table, so it is not repeated.
 */
#include "web/ConfiguracaoRemota.h"

#include "platform/JsonExterno.h"
#include "web/AcessoNuvem.h"
#include "web/EsperaResposta.h"
#include "web/LimitesRede.h"
#include "web/RequisicaoHttp.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

enum class Estado { NaoCarregado, Carregando, Carregado };

// Guards the state, the loading thread's id and the table; it is not held while the request runs.
std::mutex g_mutex;
std::condition_variable g_fim;
Estado g_estado = Estado::NaoCarregado;
// Meaningful only while the state is Carregando; it tells a nested look-up on the loading thread
// from one on another thread.
std::thread::id g_carregador;
QMap<QString, QString> g_tabela;

// The caller holds g_mutex. The detach gives the result a buffer of its own, so that the returned
// text shares no data with the table once the lock is released.
QString procurar(const QString& nome) {
    QString v = g_tabela.value(nome);
    v.detach();
    return v;
}

}  // namespace

QMap<QString, QString> carregarConfiguracaoRemota() {
    QMap<QString, QString> tabela;
    const AcessoNuvem acesso = acessoNuvem();
    if (acesso.base.isEmpty() || acesso.chave.isEmpty()) return tabela;
    const QUrl url(acesso.base + QStringLiteral("/api/v1/ChaveIntegracao/Lista"), QUrl::StrictMode);
    if (!enderecoNuvemPermitido(url)) return tabela;
    // A thread that Qt did not start gets its event dispatcher with its
    // first event loop; the wait's timers need it now.
    if (!QAbstractEventDispatcher::instance()) QEventLoop primeiro;
    // Declared before the reply, so destroyed after it: the manager is the reply's parent and
    // would otherwise delete it first, leaving the reply's own pointer to delete it again.
    const std::unique_ptr<QNetworkAccessManager> gerenciador(novoGerenciadorRede(nullptr));
    QNetworkAccessManager& rede = *gerenciador;
    QNetworkRequest pedido(url);
    pedido.setRawHeader(QByteArrayLiteral("x-app-key"), acesso.chave);
    std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    bool grande = false;
    QObject::connect(resposta.get(), &QNetworkReply::downloadProgress, resposta.get(),
                     [r = resposta.get(), &grande](qint64 recebidos, qint64 total) {
                         if (recebidos <= kLimiteConfiguracaoRemota && total <= kLimiteConfiguracaoRemota) return;
                         grande = true;
                         r->abort();
                     });
    OpcoesEspera espera;
    espera.limiteMs = temposRede().configuracaoRemotaMs.load();
    espera.entradaUsuario = true;
    const FimEspera fim = esperarResposta(resposta.get(), espera);
    // An aborted, timed-out or failed transfer gives the empty table, never the part that had
    // arrived.
    if (fim != FimEspera::Respondida || grande || resposta->error() != QNetworkReply::NoError) return tabela;
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) return tabela;
    // The one byte beyond the limit lets lerConfiguracaoRemota recognise an oversized body and
    // refuse it, rather than parse a cut one.
    return lerConfiguracaoRemota(resposta->read(kLimiteConfiguracaoRemota + 1));
}

QMap<QString, QString> lerConfiguracaoRemota(const QByteArray& corpo) {
    QMap<QString, QString> tabela;
    if (corpo.size() > kLimiteConfiguracaoRemota) return tabela;
    const QJsonObject o = ozra::plataforma::lerJson(corpo).object();
    // {"a": "x", "b": 5} gives "a" its text and "b" an empty one, so a look-up of "b" reads like
    // that of a missing name.
    for (auto it = o.constBegin(); it != o.constEnd(); ++it)
        tabela.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    return tabela;
}

QString configuracaoRemota(const QString& nome) {
    std::unique_lock<std::mutex> trava(g_mutex);
    if (g_estado == Estado::Carregando) {
        // Asked again from inside the load's own event loop: waiting here
        // would wait on itself.
        if (g_carregador == std::this_thread::get_id()) return QString();
        // The predicate is tested again at each wake-up, so a spurious one does not end the wait
        // early.
        g_fim.wait(trava, [] { return g_estado == Estado::Carregado; });
    }
    if (g_estado == Estado::Carregado) return procurar(nome);
    g_estado = Estado::Carregando;
    g_carregador = std::this_thread::get_id();
    // The load runs an event loop that may call back into this function; with the lock still held,
    // that nested call would block on its own thread's mutex.
    trava.unlock();
    QMap<QString, QString> tabela;
    // An exception must not leave the state at Carregando, or the threads waiting on g_fim would
    // never go on.
    try {
        tabela = carregarConfiguracaoRemota();
    } catch (...) {
        // One attempt per process, whatever it met.
    }
    trava.lock();
    g_tabela = std::move(tabela);
    g_estado = Estado::Carregado;
    g_carregador = std::thread::id();
    // Released before the notification so that the woken threads can take the mutex at once, then
    // taken again because procurar needs it.
    trava.unlock();
    g_fim.notify_all();
    trava.lock();
    return procurar(nome);
}

namespace ozra::web {
void esquecerConfiguracaoRemota() {
    std::lock_guard<std::mutex> l(g_mutex);
    // A running load is left alone: it owns the state until it publishes.
    if (g_estado == Estado::Carregando) return;
    g_estado = Estado::NaoCarregado;
    g_tabela.clear();
}
}  // namespace ozra::web
