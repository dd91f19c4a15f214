#pragma once
// The suite's waiting: a test that waits for something waits for that very
// thing (the line in the log, the file, the signal's effect), never for a
// neighbour of it that happens to come first on a quiet machine, and never
// for a time that is long enough only there.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace ozra::teste {

/// Runs the event loop (deferred deletions included) until `f` holds; false
/// when it did not within `limiteMs`.
inline bool esperarAte(const std::function<bool()>& f, int limiteMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!f()) {
        if (t.elapsed() > limiteMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

/// For a check made while something is under way inside a call that runs
/// its own event loop (a send, a page change): `acao` runs once, from that
/// loop, as soon as `condicao` holds, or after `limiteMs` when it never
/// does (its checks then fail, and what it does to end the wait, a
/// cancel, still happens). The watch lives as long as the timer returned:
/// keep it in the test's scope.
inline std::unique_ptr<QTimer> quandoValer(std::function<bool()> condicao, std::function<void()> acao,
                                           int limiteMs = 10000) {
    auto t = std::make_unique<QTimer>();
    t->setInterval(2);
    QTimer* p = t.get();
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    QObject::connect(p, &QTimer::timeout, p, [p, relogio, condicao, acao, limiteMs] {
        if (!condicao() && relogio->elapsed() < limiteMs) return;
        p->stop();
        acao();
    });
    p->start();
    return t;
}

/// Runs the event loop for `ms`: for a check that something does not
/// happen, once what would make it happen had its turn.
inline void rodarPor(int ms) {
    esperarAte([] { return false; }, ms);
}

}  // namespace ozra::teste
