/*
 * Keeps one process-wide dialog factory behind a mutex and calls it only on the application's
 * thread.
 */
#include "web/ProgressoDados.h"

#include <QCoreApplication>
#include <QThread>

#include <mutex>

IProgressoDados::~IProgressoDados() = default;

namespace {
std::mutex g_mutex;
FabricaProgressoDados g_fabrica;
}  // namespace

void instalarProgressoDados(FabricaProgressoDados fabrica) {
    std::lock_guard<std::mutex> l(g_mutex);
    g_fabrica = std::move(fabrica);
}

std::unique_ptr<IProgressoDados> abrirProgressoDados(const QString& rotulo, int maximo, QObject* pai) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) return nullptr;
    FabricaProgressoDados fabrica;
    {
        // The factory is copied under the lock and called after it is released, so a factory that
        // calls instalarProgressoDados does not deadlock.
        std::lock_guard<std::mutex> l(g_mutex);
        fabrica = g_fabrica;
    }
    return fabrica ? fabrica(rotulo, maximo, pai) : nullptr;
}
