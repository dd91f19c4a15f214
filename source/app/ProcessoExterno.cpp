#include "app/ProcessoExterno.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

ExecutorProcesso& executorAtual() {
    static ExecutorProcesso executor;
    return executor;
}

}  // namespace

ResultadoProcesso executarProcessoPadrao(const PedidoProcesso& pedido) {
    ResultadoProcesso r;
    const QFileInfo info(pedido.programa);
    if (pedido.programa.isEmpty() || !info.isFile() || !info.isExecutable()) {
        r.erro = QStringLiteral("program not found or not executable: %1").arg(pedido.programa);
        return r;
    }
    if (!pedido.esperar && pedido.dono) {
        // Destroying the process object ends the program: it goes with its
        // owner at the latest, and frees itself when it ends first.
        auto* p = new QProcess(pedido.dono);
        if (!pedido.pasta.isEmpty()) p->setWorkingDirectory(pedido.pasta);
        p->setProcessChannelMode(pedido.aoTerminar ? QProcess::ForwardedOutputChannel : QProcess::ForwardedChannels);
        if (pedido.aoTerminar)
            QObject::connect(p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), pedido.dono,
                             [p, aoTerminar = pedido.aoTerminar](int codigo, QProcess::ExitStatus estado) {
                                 aoTerminar(estado == QProcess::NormalExit ? codigo : -1,
                                            QString::fromLocal8Bit(p->readAllStandardError()));
                             });
        QObject::connect(p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), p, &QObject::deleteLater);
        // The owner's end ends the program before the process object goes
        // with the owner's children.
        QObject::connect(pedido.dono, &QObject::destroyed, p, [p] {
            if (p->state() == QProcess::NotRunning) return;
            p->kill();
            p->waitForFinished(5000);
        });
        p->start(pedido.programa, pedido.argumentos);
        r.iniciado = p->waitForStarted(10000);
        if (!r.iniciado) {
            r.erro = p->errorString();
            delete p;
        }
        return r;
    }
    if (!pedido.esperar) {
        r.iniciado = QProcess::startDetached(pedido.programa, pedido.argumentos, pedido.pasta);
        if (!r.iniciado) r.erro = QStringLiteral("could not start %1").arg(pedido.programa);
        return r;
    }
    // Parented to the application: a program still running at the limit
    // keeps its process object (whose destruction would kill it) until it
    // ends.
    auto* p = new QProcess(QCoreApplication::instance());
    if (!pedido.pasta.isEmpty()) p->setWorkingDirectory(pedido.pasta);
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    p->start(pedido.programa, pedido.argumentos);
    // The limit is the run's: a start slowed by a loaded machine is still
    // waited for, and a program that failed to start says so at once.
    p->waitForStarted(std::max(pedido.limiteMs, 10000));
    if (p->state() == QProcess::NotRunning && p->error() == QProcess::FailedToStart) {
        r.erro = p->errorString();
        delete p;
        return r;
    }
    r.iniciado = true;
    if (p->waitForFinished(pedido.limiteMs)) {
        r.terminou = true;
        r.codigoSaida = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        delete p;
        return r;
    }
    r.erro = QStringLiteral("still running after %1 ms").arg(pedido.limiteMs);
    if (pedido.encerrarNoLimite) {
        p->kill();
        p->waitForFinished(5000);
        delete p;
        return r;
    }
    QObject::connect(p, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), p, &QObject::deleteLater);
    // One still running when the application ends goes with it, as the
    // owner's do: ended before its process object is destroyed, which would
    // end it too but only with a warning that it was still running.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, p, [p] {
        if (p->state() == QProcess::NotRunning) return;
        p->kill();
        p->waitForFinished(5000);
    });
    return r;
}

ExecutorProcesso instalarExecutorProcesso(ExecutorProcesso executor) {
    ExecutorProcesso anterior = std::move(executorAtual());
    executorAtual() = std::move(executor);
    return anterior;
}

ResultadoProcesso executarProcesso(const PedidoProcesso& pedido) {
    if (executorAtual()) return executorAtual()(pedido);
    return executarProcessoPadrao(pedido);
}
