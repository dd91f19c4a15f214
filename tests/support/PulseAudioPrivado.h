#pragma once
// A PulseAudio of this test process alone (its runtime folder is the
// process's own, set by the test main): a null sink at 24 kHz mono whose
// monitor is the default input, so Qt's real capture hears what paplay
// plays into it and Qt's player has a sink to play into. Started once: Qt's
// audio plugins stay with the server they first found for the whole
// process, so the server must live as long as the process. It never ends
// on idle (a whole test program can leave it unused for longer than any
// idle time, and Qt's plugin then crashed on the gone server); the kernel
// ends it when this process ends, however it ends. A process that ends by
// returning from main or by exit stops it first and waits for it: the test
// main removes the process's home at exit, and the server, still running,
// made its runtime folder there again, left behind after every run.

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace ozra::teste {

inline pid_t g_pulseAudioPrivado = 0;

inline void pararPulseAudioPrivado() {
    if (g_pulseAudioPrivado <= 0) return;
    ::kill(g_pulseAudioPrivado, SIGTERM);
    // It quits at once on SIGTERM; one that hangs is killed after 5 s
    // rather than hold the test's end.
    for (int i = 0; i < 100 && ::waitpid(g_pulseAudioPrivado, nullptr, WNOHANG) == 0; ++i) ::usleep(50 * 1000);
    if (::waitpid(g_pulseAudioPrivado, nullptr, WNOHANG) == 0) {
        ::kill(g_pulseAudioPrivado, SIGKILL);
        ::waitpid(g_pulseAudioPrivado, nullptr, 0);
    }
    g_pulseAudioPrivado = 0;
}

inline bool pulseAudioPrivado() {
    static const bool pronto = [] {
        const QByteArray programa = QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).toLocal8Bit();
        if (programa.isEmpty()) return false;
        // Everything the child needs is made before the fork: between fork
        // and exec a threaded process may only make async-signal-safe calls.
        const char* const argumentos[] = {programa.constData(),
                                          "-n",
                                          "--daemon=no",
                                          "--exit-idle-time=-1",
                                          "--disable-shm=yes",
                                          "--load=module-native-protocol-unix",
                                          "--load=module-null-sink sink_name=nulo rate=24000 channels=1",
                                          nullptr};
        // Without a session bus, libdbus would start one through dbus-launch
        // for the server, which under load ends abnormally and left the
        // server unreachable; the server needs no bus here.
        std::vector<QByteArray> ambiente;
        for (char** e = environ; *e; ++e)
            if (qstrncmp(*e, "DBUS_SESSION_BUS_ADDRESS=", 25) != 0) ambiente.emplace_back(*e);
        ambiente.emplace_back("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/ozra-sem-barramento");
        std::vector<char*> envp;
        for (QByteArray& v : ambiente) envp.push_back(v.data());
        envp.push_back(nullptr);
        const pid_t pai = getpid();
        const pid_t filho = fork();
        if (filho < 0) return false;
        if (filho == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != pai) _exit(0);  // the test ended before the line above
            execve(argumentos[0], const_cast<char* const*>(argumentos), envp.data());
            _exit(127);
        }
        // Registered after the test main's removal of the home, so run
        // before it.
        g_pulseAudioPrivado = filho;
        std::atexit(pararPulseAudioPrivado);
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
