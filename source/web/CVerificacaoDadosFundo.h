#pragma once
// The start-up check of the data packages (VerificacaoDados.h), run on a
// thread of its own so that the window never waits on the network: with the
// data service set and silent a download may take its whole idle time-out
// (30 s).
//
// The requests are read from the settings by the caller before the start;
// the thread checks them in turn and hands the first one's outcome to
// `pronto` by a queued call on the thread of `contexto` (the window), which
// is where the settings are written; the context must outlive this object
// (it owns it). A check still running when the object goes is cancelled and
// waited for (a few tens of milliseconds), and then nothing is handed over.

#include "web/VerificacaoDados.h"

#include <QList>

#include <atomic>
#include <functional>
#include <thread>

class QObject;

class CVerificacaoDadosFundo {
public:
    CVerificacaoDadosFundo(QList<PedidoVerificacaoDados> pedidos, QObject* contexto, std::function<void(bool)> pronto);
    ~CVerificacaoDadosFundo();
    CVerificacaoDadosFundo(const CVerificacaoDadosFundo&) = delete;
    CVerificacaoDadosFundo& operator=(const CVerificacaoDadosFundo&) = delete;

    /// True until the checks are done (the outcome may still be queued).
    bool emAndamento() const { return !m_terminou.load(); }

private:
    std::atomic<bool> m_cancelar{false};
    std::atomic<bool> m_terminou{false};
    std::thread m_fio;
};
