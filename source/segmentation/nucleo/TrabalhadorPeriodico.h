#pragma once
// One long-lived worker thread that runs a body (a polling loop) until it is
// stopped: the brush engine's mesh worker. The body asks `rodando()` and
// sleeps with `aguardar`, which a stop cuts short, so stopping waits for the
// body's current step only.
//
// A second start while the thread exists is refused. Stopping from the
// worker's own thread raises std::system_error (resource deadlock), as
// joining oneself does; an exception that escapes the body ends the thread
// (the body catches its own).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TrabalhadorPeriodico {
public:
    TrabalhadorPeriodico() = default;
    /// Stops and joins.
    ~TrabalhadorPeriodico();
    TrabalhadorPeriodico(const TrabalhadorPeriodico&) = delete;
    TrabalhadorPeriodico& operator=(const TrabalhadorPeriodico&) = delete;

    /// Starts the thread on `corpo`, its nice value raised by
    /// `reducaoPrioridade` (a lower priority than the caller's, so that the
    /// caller stays responsive while the worker and the threads its filters
    /// start compute); false (nothing started) while a thread exists.
    /// Raises std::system_error when no thread can be made.
    bool iniciar(std::function<void()> corpo, int reducaoPrioridade = 0);
    /// Clears the running flag, wakes the sleeper and joins. Nothing when not
    /// started.
    void parar();
    /// The body's loop condition.
    bool rodando() const;
    /// Sleeps until `periodo` has passed on the steady clock (early wake-ups
    /// sleep again) or the worker is stopped; false when stopped.
    bool aguardar(std::chrono::steady_clock::duration periodo);
    /// The worker's thread id (default-constructed when not running).
    std::thread::id idThread() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_acordar;
    bool m_rodando = false;
    std::thread m_thread;
};
