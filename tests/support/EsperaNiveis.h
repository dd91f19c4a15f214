#pragma once
// Waiting in a test for the study's level builder: events are processed (and
// the test's own queue of posted calls drained, when it has one) until no
// level is queued, being built or on its way to the UI thread.

#include "volume/CVolumeCTR.h"
#include "volume/ConstrutorNiveis.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace ozra::teste {

/// False when the builder is still busy after `ms` milliseconds.
inline bool esperarNiveis(CVolumeCTR& estudo, const std::function<void()>& drenar = {}, int ms = 120000) {
    QElapsedTimer relogio;
    relogio.start();
    while (estudo.niveis()->ocupado()) {
        if (relogio.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (drenar) drenar();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    QCoreApplication::processEvents();
    return true;
}

}  // namespace ozra::teste
