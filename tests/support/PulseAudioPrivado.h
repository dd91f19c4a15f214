#pragma once
// A PulseAudio of this test process alone (its runtime folder is the
// process's own, set by the test main): a null sink at 24 kHz mono whose
// monitor is the default input, so Qt's real capture hears what paplay
// plays into it and Qt's player has a sink to play into. Started once: Qt's
// audio plugins stay with the server they first found for the whole
// process. The server ends by itself once this process, its last client,
// is gone.

#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>

namespace ozra::teste {

inline bool pulseAudioPrivado() {
    static const bool pronto = [] {
        if (!QProcess::startDetached(
                QStringLiteral("pulseaudio"),
                {QStringLiteral("-n"), QStringLiteral("--daemon=no"), QStringLiteral("--exit-idle-time=20"),
                 QStringLiteral("--disable-shm=yes"), QStringLiteral("--load=module-native-protocol-unix"),
                 QStringLiteral("--load=module-null-sink sink_name=nulo rate=24000 channels=1")}))
            return false;
        const auto pactl = [](const QStringList& args) {
            QProcess p;
            p.start(QStringLiteral("pactl"), args);
            return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        QElapsedTimer relogio;
        relogio.start();
        bool ouvindo = false;
        while (!(ouvindo = pactl({QStringLiteral("info")})) && relogio.elapsed() < 10000) QThread::msleep(50);
        return ouvindo && pactl({QStringLiteral("set-default-source"), QStringLiteral("nulo.monitor")});
    }();
    return pronto;
}

}  // namespace ozra::teste
