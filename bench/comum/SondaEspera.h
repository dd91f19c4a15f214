#pragma once
// How long the window's thread keeps an event waiting while something runs
// on it: a thread of the probe's own posts a stamped event to the
// application's thread every few milliseconds, and the receiver there takes
// the wait of each as it arrives. The longest wait is what the user feels
// as a held window (a repaint or a click waits as long).
//
// The baseline is the same wait in an idle event loop of the same length:
// what the probe itself costs on this machine.

#include "comum/ExecucaoBanco.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

class SondaEspera : public QObject {
public:
    explicit SondaEspera(int intervaloMs = 5) : m_intervaloMs(intervaloMs) {}
    ~SondaEspera() override { parar(); }

    void iniciar() {
        parar();
        m_maiorNs = 0;
        m_ativa = true;
        m_fio = std::thread([this] {
            while (m_ativa) {
                ++m_pendentes;
                QCoreApplication::postEvent(this, new Marca(Relogio::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(m_intervaloMs));
            }
        });
    }

    /// Stops posting, lets every posted event arrive and returns the longest
    /// wait in milliseconds.
    double parar() {
        if (!m_fio.joinable()) return double(m_maiorNs) / 1e6;
        m_ativa = false;
        m_fio.join();
        QElapsedTimer t;
        t.start();
        while (m_pendentes > 0 && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return double(m_maiorNs) / 1e6;
    }

    /// An idle event loop of `ms` milliseconds.
    static void esperarOcioso(int ms) {
        QEventLoop laco;
        QTimer::singleShot(ms, &laco, &QEventLoop::quit);
        laco.exec();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != kTipo) return QObject::event(e);
        const auto espera =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Relogio::now() - static_cast<Marca*>(e)->quando);
        m_maiorNs = std::max<long long>(m_maiorNs, espera.count());
        --m_pendentes;
        return true;
    }

private:
    using Relogio = std::chrono::steady_clock;
    static constexpr QEvent::Type kTipo = QEvent::Type(QEvent::User + 917);
    struct Marca : QEvent {
        explicit Marca(Relogio::time_point t) : QEvent(kTipo), quando(t) {}
        Relogio::time_point quando;
    };

    int m_intervaloMs;
    std::atomic<bool> m_ativa{false};
    std::atomic<int> m_pendentes{0};
    std::atomic<long long> m_maiorNs{0};
    std::thread m_fio;
};

/// Runs `medir` once per iteration with the probe going (after `antes`,
/// which is neither timed nor probed), and reports the longest wait of the
/// last one as "maiorEsperaMs"; `medir` answers false (after
/// SkipWithError) to stop.
inline void medirEspera(benchmark::State& s, const std::function<bool()>& medir,
                        const std::function<void()>& antes = {}) {
    SondaEspera sonda;
    double maior = 0;
    for (auto _ : s) {
        if (antes) {
            s.PauseTiming();
            antes();
            s.ResumeTiming();
        }
        sonda.iniciar();
        const bool ok = medir();
        maior = sonda.parar();
        if (!ok) return;
    }
    s.counters["maiorEsperaMs"] = maior;
}

/// The baseline: the same probe over an idle event loop of `ms`.
inline void medirEsperaOciosa(benchmark::State& s, int ms) {
    medirEspera(s, [ms] {
        SondaEspera::esperarOcioso(ms);
        return true;
    });
}

/// A benchmark of one long wait: one iteration per repetition, five
/// repetitions (one in a smoke run) reported as their aggregates.
#define OZRA_BANCO_ESPERA(f)              \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->UseRealTime()                   \
        ->Iterations(1)                   \
        ->Repetitions(repeticoesBanco(5)) \
        ->ReportAggregatesOnly(true)

/// A home of the program's own for the settings, caches and sign-in files,
/// removed when it goes.
class CasaBanco {
public:
    explicit CasaBanco(const char* nome) {
        std::string modelo = std::string("/tmp/") + nome + "-XXXXXX";
        if (const char* h = ::mkdtemp(modelo.data())) m_casa = h;
        if (m_casa.empty()) return;
        ::setenv("HOME", m_casa.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_casa + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (m_casa + "/.local/share").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_casa + "/.cache").c_str(), 1);
    }
    ~CasaBanco() {
        if (!m_casa.empty()) QDir(QString::fromStdString(m_casa)).removeRecursively();
    }

private:
    std::string m_casa;
};
