#include "web/RequisicaoHttp.h"

#include "app/TrabalhoEmFundo.h"
#include "app/Traducao.h"
#include "platform/JsonExterno.h"
#include "web/EnderecoWeb.h"
#include "web/EsperaResposta.h"
#include "web/LimitesRede.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QNetworkSession>
#include <QPointer>
#include <QSharedPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslPreSharedKeyAuthenticator>
#include <QThread>
#include <QUrl>

#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

TemposRede& temposRede() {
    static TemposRede tempos;
    return tempos;
}

namespace {

const char kPrefixoSsl[] = "Erro: Arquivo SSL nao encontrado!";

/// One request sent and waited for, as plain values: the reply itself
/// stays on the thread that waited for it.
struct Envio {
    bool enviado = false;  ///< false when nothing was sent
    bool esgotado = false;
    bool grandeDemais = false;
    bool cancelado = false;
    QNetworkReply::NetworkError erroRede = QNetworkReply::NoError;
    QString textoErro;
    int status = 0;
    QByteArray corpo;
};

QString textoTempoEsgotado() {
    return textoIdioma(QStringLiteral("Tempo de conexão esgotado. Verifique sua internet e tente novamente."),
                       QStringLiteral("Connection timed out. Check your internet connection and try again."));
}

QString textoEnderecoRecusado() {
    return textoIdioma(QStringLiteral("Endereço recusado: só endereços http e https são usados."),
                       QStringLiteral("Address refused: only http and https addresses are used."));
}

QString textoGrandeDemais() {
    return textoIdioma(QStringLiteral("A resposta do servidor passa de 64 MiB e foi interrompida."),
                       QStringLiteral("The server's answer is larger than 64 MiB and was cut off."));
}

QString textoCancelado() {
    return textoIdioma(QStringLiteral("Cancelado pelo usuário."), QStringLiteral("Cancelled by the user."));
}

/// Sends and waits on the calling thread; `limiteMs` of 0 or less waits
/// without a limit, `cancelar` (may be null) aborts the wait.
Envio enviarAqui(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo, int limiteMs,
                 const std::atomic<bool>* cancelar) {
    Envio e;
    const QUrl endereco(url);
    if (!enderecoWebValido(endereco)) return e;
    if (cancelar && cancelar->load()) {
        e.enviado = true;
        e.cancelado = true;
        return e;
    }
    QNetworkRequest pedido(endereco);
    if (!tipoConteudo.isEmpty()) pedido.setHeader(QNetworkRequest::ContentTypeHeader, tipoConteudo);
    QNetworkAccessManager* rede = gerenciadorRede();
    // A POST as a verb of its own: post() would add a form content type of
    // its own when the caller names none.
    QNetworkReply* r = corpo ? rede->sendCustomRequest(pedido, QByteArrayLiteral("POST"), *corpo) : rede->get(pedido);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> liberar(r, [](QNetworkReply* x) { x->deleteLater(); });
    e.enviado = true;
    bool grande = false;
    const QMetaObject::Connection vigia =
        QObject::connect(r, &QNetworkReply::downloadProgress, r, [r, &grande](qint64 recebidos, qint64 total) {
            if (recebidos <= kLimiteCorpoMemoria && total <= kLimiteCorpoMemoria) return;
            grande = true;
            r->abort();
        });
    OpcoesEspera o;
    o.limiteMs = limiteMs;
    o.entradaUsuario = true;
    o.cancelar = cancelar;
    const FimEspera fim = esperarResposta(r, o);
    QObject::disconnect(vigia);
    e.esgotado = fim == FimEspera::Esgotada;
    e.cancelado = fim == FimEspera::Cancelada;
    e.grandeDemais = grande;
    e.erroRede = r->error();
    e.textoErro = r->errorString();
    e.status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply (the limit, the size, a cancel) is closed already.
    if (r->isOpen()) e.corpo = r->readAll();
    return e;
}

/// The scopes of this thread that send their requests from a worker.
thread_local std::vector<const std::atomic<bool>*> t_escoposFundo;

/// Sends and waits: on a worker thread of its own while a scope asks for it
/// on the application's thread (its event loop runs meanwhile), else here.
Envio enviar(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo, int limiteMs) {
    if (t_escoposFundo.empty() || !ozra::trabalho::naThreadDaInterface())
        return enviarAqui(url, tipoConteudo, corpo, limiteMs, nullptr);
    const std::atomic<bool>* cancelar = t_escoposFundo.back();
    Envio e;
    ozra::trabalho::executarEmFundo([&] { e = enviarAqui(url, tipoConteudo, corpo, limiteMs, cancelar); });
    return e;
}

bool mencionaSsl(const Envio& e) {
    return e.textoErro.contains(QLatin1String("SSL"), Qt::CaseInsensitive);
}

}  // namespace

QNetworkAccessManager* novoGerenciadorRede(QObject* pai) {
    static std::once_flag registrados;
    std::call_once(registrados, [] {
        qRegisterMetaType<QNetworkReply::NetworkError>();
        qRegisterMetaType<QNetworkProxy>();
        qRegisterMetaType<QList<QSslError>>();
        qRegisterMetaType<QSslConfiguration>();
        qRegisterMetaType<QSslPreSharedKeyAuthenticator*>();
        qRegisterMetaType<QList<QPair<QByteArray, QByteArray>>>();
        // Qt registers its network-session pointer type, and that type's
        // converter, at the first HTTP request of the process; two threads
        // making their first requests at once both register the converter
        // and Qt warns that it is already registered. Registered here once,
        // before any manager exists, the first requests find it.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        qRegisterMetaType<QSharedPointer<QNetworkSession>>();
        QT_WARNING_POP
    });
    auto* g = new QNetworkAccessManager(pai);
    // Qt's default already; said here since callers rely on it.
    g->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return g;
}

QNetworkAccessManager* gerenciadorRede() {
    QCoreApplication* app = QCoreApplication::instance();
    QNetworkAccessManager* g = nullptr;
    if (app && QThread::currentThread() == app->thread()) {
        // Touched on the application's thread only; gone with the
        // application object, and made again for a later one.
        static QPointer<QNetworkAccessManager> compartilhado;
        if (!compartilhado) compartilhado = novoGerenciadorRede(app);
        g = compartilhado;
    } else {
        thread_local std::unique_ptr<QNetworkAccessManager> proprio;
        if (!proprio) proprio.reset(novoGerenciadorRede(nullptr));
        g = proprio.get();
    }
    g->setNetworkAccessible(QNetworkAccessManager::Accessible);
    return g;
}

QString executarRequisicao(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo,
                           bool comLimite) {
    const Envio e = enviar(url, tipoConteudo, corpo, comLimite ? temposRede().requisicaoMs.load() : 0);
    if (!e.enviado || e.cancelado) return QString();
    if (!e.esgotado && !e.grandeDemais && mencionaSsl(e)) return QString::fromLatin1(kPrefixoSsl) + e.textoErro;
    if (e.esgotado || e.grandeDemais || e.erroRede != QNetworkReply::NoError) return QString();
    return QString::fromUtf8(e.corpo);
}

namespace {

QString textoRedirecionamento() {
    return textoIdioma(QStringLiteral("O servidor de nuvem respondeu com um redirecionamento, que não é seguido."),
                       QStringLiteral("The cloud server answered with a redirect, which is not followed."));
}

bool requisicaoComStatus(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo,
                         QString* resposta, QString* erro, int limiteMs, bool redirecionamentoFalha) {
    const Envio e = enviar(url, tipoConteudo, corpo, limiteMs);
    const auto falhar = [erro](const QString& texto) {
        if (erro) *erro = texto;
        return false;
    };
    if (!e.enviado) return falhar(textoEnderecoRecusado());
    if (e.cancelado) return falhar(textoCancelado());
    if (e.esgotado) return falhar(textoTempoEsgotado());
    if (e.grandeDemais) return falhar(textoGrandeDemais());
    if (mencionaSsl(e)) return falhar(QString::fromLatin1(kPrefixoSsl) + e.textoErro);
    if (e.erroRede != QNetworkReply::NoError) {
        const QString texto = lerErroNuvem(e.corpo);
        return falhar(texto.isEmpty() ? e.textoErro : texto);
    }
    if (redirecionamentoFalha && e.status >= 300 && e.status < 400) return falhar(textoRedirecionamento());
    if (resposta) *resposta = QString::fromUtf8(e.corpo);
    return true;
}

}  // namespace

bool requisicaoSincrona(const QString& url, const QString& tipoConteudo, const std::optional<QByteArray>& corpo,
                        QString* resposta, QString* erro, int limiteMs) {
    return requisicaoComStatus(url, tipoConteudo, corpo, resposta, erro, limiteMs, false);
}

bool postJsonNuvem(const QString& url, const QJsonDocument& documento, QString* resposta, QString* erro, int limiteMs) {
    return requisicaoComStatus(url, QStringLiteral("application/json"), documento.toJson(QJsonDocument::Indented),
                               resposta, erro, limiteMs, true);
}

QString lerErroNuvem(const QByteArray& corpo) {
    const QString texto = QString::fromUtf8(corpo).trimmed();
    if (texto.isEmpty()) return QString();
    const QJsonDocument d = ozra::plataforma::lerJson(texto.toUtf8());
    if (d.isObject()) {
        const QJsonObject o = d.object();
        for (const char* membro : {"Message", "ExceptionMessage"}) {
            const auto it = o.constFind(QLatin1String(membro));
            if (it != o.constEnd()) return it.value().isString() ? it.value().toString() : QString();
        }
        return texto;
    }
    if (texto.size() >= 2 && texto.startsWith(QLatin1Char('"')) && texto.endsWith(QLatin1Char('"')))
        return texto.mid(1, texto.size() - 2);
    return texto;
}

QString postJsonCloud(const QString& url, const QJsonDocument& documento) {
    return executarRequisicao(url, QStringLiteral("application/json"), documento.toJson(QJsonDocument::Indented),
                              false);
}

bool postJson(const QString& url, const QJsonDocument& documento, QString* resposta, QString* erro, int limiteMs) {
    return requisicaoSincrona(url, QStringLiteral("application/json"), documento.toJson(QJsonDocument::Indented),
                              resposta, erro, limiteMs);
}

QString requisicaoGet(const QString& url) {
    return executarRequisicao(url, QString(), std::nullopt, true);
}

void desativarPluginsBearer(const QString& executavel) {
    const int barra = executavel.lastIndexOf(QLatin1Char('/'));
    if (barra < 0) return;
    const QDir pasta(executavel.left(barra + 1) + QStringLiteral("bearer"));
    for (const char* nome :
         {"qgenericbearer.dll", "qgenericbearerd.dll", "qnativewifibearer.dll", "qnativewifibearerd.dll"}) {
        const QString origem = pasta.filePath(QLatin1String(nome));
        // rename(2) replaces an existing ".disabled" file in one step.
        const QByteArray de = QFile::encodeName(origem);
        const QByteArray para = QFile::encodeName(origem + QStringLiteral(".disabled"));
        (void)::rename(de.constData(), para.constData());
    }
}

void desativarPluginsBearer() {
    std::vector<char> caminho(4096);
    const ssize_t n = ::readlink("/proc/self/exe", caminho.data(), caminho.size() - 1);
    // A path that fills the buffer may be cut: nothing is renamed then.
    if (n <= 0 || n >= ssize_t(caminho.size()) - 1) return;
    desativarPluginsBearer(QFile::decodeName(QByteArray(caminho.data(), int(n))));
}

void prepararRedeInicio() {
    desativarPluginsBearer();
    qputenv("QT_EXCLUDE_GENERIC_BEARER", "1");
}

EscopoRedeEmFundo::EscopoRedeEmFundo(const std::atomic<bool>* cancelar) {
    static const std::atomic<bool> nunca{false};
    t_escoposFundo.push_back(cancelar ? cancelar : &nunca);
}

EscopoRedeEmFundo::~EscopoRedeEmFundo() {
    t_escoposFundo.pop_back();
}
