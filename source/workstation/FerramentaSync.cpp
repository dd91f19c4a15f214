/*
 * Locates the configured sync tool and starts it as a child of an owner object, optionally waiting
 * for its end. Both start functions depend on caminhoFerramentaSync, and executarFerramentaSync
 * only builds the argument list before handing over to iniciarFerramentaSync. The wait limit is
 * shared in an atomic and read when a wait begins.
 */
#include "workstation/FerramentaSync.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "app/ProcessoExterno.h"
#include "platform/NomesSeguros.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QObject>
#include <QTimer>

#include <atomic>

namespace {

constexpr int kLimitePadraoMs = 1800000;
std::atomic<int> g_limiteMs{kLimitePadraoMs};

void registrar(const QString& texto) {
    gravarLog(QStringLiteral("[OzraDxViewer] Ferramenta de sincronizacao: ") + texto);
}

}  // namespace

void definirLimiteFerramentaSync(int ms) {
    // Zero and negative values both restore the 1,800,000 ms.
    g_limiteMs = ms > 0 ? ms : kLimitePadraoMs;
}

QString caminhoFerramentaSync() {
    const QString nome = configuracaoGlobal()->valor(QStringLiteral("ferramentaSync")).trimmed();
    // Checked before the name is joined to the folder, so a setting such as "../x" never becomes a
    // path.
    if (!ozra::plataforma::ehNomeArquivoSeguro(nome)) return QString();
    const QString pasta = configuracaoGlobal()->pastaExecutavel() + QStringLiteral("/Sync");
    const QString caminho = ozra::plataforma::juntarSeguro(pasta, nome);
    return !caminho.isEmpty() && QFileInfo(caminho).isFile() ? caminho : QString();
}

bool iniciarFerramentaSync(const QStringList& argumentos, QObject* dono, bool aguardar) {
    const QString programa = caminhoFerramentaSync();
    if (programa.isEmpty()) {
        registrar(QStringLiteral("nao encontrada em Sync da pasta do programa; nada foi iniciado"));
        return false;
    }
    PedidoProcesso pedido;
    pedido.programa = programa;
    pedido.argumentos = argumentos;
    // Attached to its owner (the application without one), so the tool
    // never outlives the program; the window never blocks on it.
    pedido.dono = dono ? dono : QCoreApplication::instance();
    // Must be taken before the start: the tool is recognised below as the child that is not in
    // this list.
    const QObjectList antes = pedido.dono->children();
    const ResultadoProcesso r = executarProcesso(pedido);
    if (!r.iniciado) {
        registrar(QStringLiteral("nao iniciou: ") + r.erro);
        return false;
    }
    if (!aguardar) return true;
    // The running tool is the owner's new child, which goes when the tool
    // ends: its end, or the limit, ends a local event loop that keeps the
    // window painting.
    QObject* processo = nullptr;
    for (QObject* filho : pedido.dono->children())
        if (!antes.contains(filho)) processo = filho;
    // No new child means there is nothing to wait for; the start itself succeeded.
    if (!processo) return true;
    QEventLoop laco;
    QObject::connect(processo, &QObject::destroyed, &laco, &QEventLoop::quit);
    // With laco as context the timer dies with the loop and cannot fire later. Reaching the limit
    // only ends the wait: the tool is not stopped and the result is still true.
    QTimer::singleShot(g_limiteMs.load(), &laco, &QEventLoop::quit);
    // Clicks and keys are held back until the loop ends, so the user cannot set off another action
    // in the middle of this one.
    laco.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

bool executarFerramentaSync(const QString& lista, const QString& modo, QObject* dono, bool aguardar) {
    if (caminhoFerramentaSync().isEmpty()) {
        registrar(QStringLiteral("nao encontrada em Sync da pasta do programa; nada foi iniciado"));
        return false;
    }
    QStringList argumentos{lista};
    if (!modo.isEmpty()) argumentos << modo;
    return iniciarFerramentaSync(argumentos, dono, aguardar);
}
