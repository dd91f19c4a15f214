/*
 * Runs one body on one thread, with a running flag and an interruptible sleep guarded by the same
 * mutex. iniciar sets the flag and makes the thread, the body polls rodando() and aguardar(), and
 * parar clears the flag, wakes the sleeper and joins. After parar the object can be started again.
 */
#include "segmentation/nucleo/TrabalhadorPeriodico.h"

#include "platform/PrioridadeThread.h"

#include <system_error>

TrabalhadorPeriodico::~TrabalhadorPeriodico() {
    parar();
}

bool TrabalhadorPeriodico::iniciar(std::function<void()> corpo, int reducaoPrioridade) {
    std::lock_guard<std::mutex> trava(m_mutex);
    if (m_thread.joinable()) return false;
    m_rodando = true;
    try {
        m_thread = std::thread([corpo = std::move(corpo), reducaoPrioridade] {
            if (reducaoPrioridade > 0) ozra::plataforma::baixarPrioridadeDaThread(reducaoPrioridade);
            corpo();
        });
    } catch (...) {
        m_rodando = false;
        throw;
    }
    return true;
}

void TrabalhadorPeriodico::parar() {
    std::thread t;
    {
        std::lock_guard<std::mutex> trava(m_mutex);
        if (!m_thread.joinable()) return;
        // Thrown before the flag changes, so a worker that tries to stop itself keeps running.
        if (m_thread.get_id() == std::this_thread::get_id())
            throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
        m_rodando = false;
        // Moved out under the lock and joined after it is released: the body needs the mutex in
        // rodando() and aguardar(), so joining while holding it could deadlock.
        t = std::move(m_thread);
    }
    m_acordar.notify_all();
    t.join();
}

bool TrabalhadorPeriodico::rodando() const {
    std::lock_guard<std::mutex> trava(m_mutex);
    return m_rodando;
}

bool TrabalhadorPeriodico::aguardar(std::chrono::steady_clock::duration periodo) {
    const auto prazo = std::chrono::steady_clock::now() + periodo;
    std::unique_lock<std::mutex> trava(m_mutex);
    // wait_until sleeps again after a spurious wake-up, up to the deadline.
    return !m_acordar.wait_until(trava, prazo, [this] { return !m_rodando; });
}

std::thread::id TrabalhadorPeriodico::idThread() const {
    std::lock_guard<std::mutex> trava(m_mutex);
    return m_thread.get_id();
}
