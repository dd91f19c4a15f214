#include "app/TrabalhoEmFundo.h"

#include "app/PostagemInterface.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <memory>
#include <thread>

namespace ozra::trabalho {

namespace {
/// What the work's end and the waiting loop share; the end may be posted
/// after the wait gave up its loop.
struct Fim {
    std::atomic<bool> feito{false};
    QPointer<QEventLoop> laco;
};
}  // namespace

bool naThreadDaInterface() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void executarEmFundo(const std::function<void()>& trabalho, std::atomic<bool>* cancelar) {
    if (!trabalho) return;
    if (!naThreadDaInterface()) {
        trabalho();
        return;
    }
    auto fim = std::make_shared<Fim>();
    QEventLoop laco;
    fim->laco = &laco;
    std::thread t([&trabalho, fim] {
        trabalho();
        fim->feito = true;
        // The loop is woken on the UI thread; a loop already gone (the
        // application quitting) is left alone.
        volume::postarNaInterface([fim] {
            if (fim->laco) fim->laco->quit();
        });
    });
    while (!fim->feito) {
        laco.exec();
        if (fim->feito) break;
        // The loop ended without the work: the application is leaving its
        // event loop. The work is told to stop, and waited for.
        if (cancelar) *cancelar = true;
        break;
    }
    t.join();
    fim->laco = nullptr;
}

}  // namespace ozra::trabalho
