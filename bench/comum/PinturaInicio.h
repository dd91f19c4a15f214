#pragma once
// What a started program reports to the start-up benchmark: the moment its
// first window of interest was painted (CLOCK_MONOTONIC, so that the parent
// that started it can subtract its own start time) and, once its start-up
// work is over and it has been idle a while, what it holds resident. One
// line on the standard output, then the process ends at once (its teardown
// is not what is measured):
//   MARCA pintado_ns=<n> rss_kb=<n> anon_kb=<n> arquivo_kb=<n> shmem_kb=<n>
// The program and its bare baseline both report through this, so the two
// are measured alike: the paint counts once the event that painted it has
// been handled and the loop turns (the window's contents have gone to the
// X server).

#include "comum/StatusProcesso.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

class MarcaPinturaInicio : public QObject {
public:
    /// `alvo` says which widget's paint counts; `ocupado` is true while the
    /// program's start-up work still runs; `ociosoMs` the idle time after
    /// it before the memory is read.
    MarcaPinturaInicio(std::function<bool(QWidget*)> alvo, std::function<bool()> ocupado, int ociosoMs)
        : m_alvo(std::move(alvo)), m_ocupado(std::move(ocupado)), m_ociosoMs(ociosoMs) {
        QCoreApplication::instance()->installEventFilter(this);
    }

    static long long agoraNs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!m_pintou && e->type() == QEvent::Paint && o->isWidgetType() && m_alvo(static_cast<QWidget*>(o))) {
            m_pintou = true;
            QTimer::singleShot(0, this, [this] {
                m_pintadoNs = agoraNs();
                esperarOcioso();
            });
        }
        return false;
    }

private:
    void esperarOcioso() {
        if (m_ocupado && m_ocupado()) {
            QTimer::singleShot(50, this, [this] { esperarOcioso(); });
            return;
        }
        QTimer::singleShot(m_ociosoMs, this, [this] { relatar(); });
    }
    void relatar() {
        std::printf("MARCA pintado_ns=%lld rss_kb=%ld anon_kb=%ld arquivo_kb=%ld shmem_kb=%ld\n", m_pintadoNs,
                    campoStatusKb("VmRSS:"), campoStatusKb("RssAnon:"), campoStatusKb("RssFile:"),
                    campoStatusKb("RssShmem:"));
        std::fflush(stdout);
        std::_Exit(0);
    }

    std::function<bool(QWidget*)> m_alvo;
    std::function<bool()> m_ocupado;
    int m_ociosoMs;
    bool m_pintou = false;
    long long m_pintadoNs = 0;
};
