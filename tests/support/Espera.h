#pragma once
// The suite's waiting: a test that waits for something waits for that very
// thing (the line in the log, the file, the signal's effect), never for a
// neighbour of it that happens to come first on a quiet machine, and never
// for a time that is long enough only there.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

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

/// Runs the event loop for `ms`: for a check that something does not
/// happen, once what would make it happen had its turn.
inline void rodarPor(int ms) {
    esperarAte([] { return false; }, ms);
}

}  // namespace ozra::teste
