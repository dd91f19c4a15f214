/*
 * Keeps one process-wide copy of the cloud access data behind a mutex. The application's thread
 * fills it from the settings and the credential storage, and acessoNuvem returns it by value, so
 * callers hold their own copy while a later preparation replaces the shared one.
 */
#include "web/AcessoNuvem.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/ChaveAplicativo.h"
#include "web/EnderecoWeb.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QThread>

#include <mutex>

namespace {
std::mutex g_mutex;
AcessoNuvem g_acesso;

bool naThreadDaAplicacao() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
}  // namespace

bool enderecoNuvemPermitido(const QUrl& endereco) {
    if (!enderecoWebValido(endereco)) return false;
    if (endereco.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return true;
    const QString host = endereco.host();
    // A host that is not an IP literal gives a null QHostAddress, which is not loopback, so no
    // name is looked up here.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString urlBaseNuvem() {
    QString base = configuracaoGlobal()->valor(QStringLiteral("EnderecoNuvem")).trimmed();
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return enderecoNuvemPermitido(QUrl(base, QUrl::StrictMode)) ? base : QString();
}

QString enderecoApiNuvem(const QString& caminho) {
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return QString();
    QString resto = caminho;
    while (resto.startsWith(QLatin1Char('/'))) resto.remove(0, 1);
    return base + QLatin1Char('/') + resto;
}

void prepararAcessoNuvem() {
    if (!naThreadDaAplicacao()) return;
    AcessoNuvem a;
    a.base = urlBaseNuvem();
    // The key unlocks the cloud only: without one configured the credential
    // storage is not opened at all.
    if (!a.base.isEmpty()) a.chave = chaveAplicativo().toUtf8();
    a.modelo = configuracaoGlobal()->valor(QStringLiteral("ModeloEmbedding")).trimmed();
    if (a.modelo.isEmpty()) a.modelo = QLatin1String(kModeloEmbeddingPadrao);
    a.preparado = true;
    // Locked only for the assignment: the slow reads above run without the mutex, and acessoNuvem
    // must release its own lock before calling here because std::mutex is not recursive.
    std::lock_guard<std::mutex> l(g_mutex);
    g_acesso = a;
}

AcessoNuvem acessoNuvem() {
    {
        std::lock_guard<std::mutex> l(g_mutex);
        if (g_acesso.preparado || !naThreadDaAplicacao()) return g_acesso;
    }
    prepararAcessoNuvem();
    std::lock_guard<std::mutex> l(g_mutex);
    return g_acesso;
}
