#pragma once
// Work whose answer the UI thread needs before it goes on (a PACS retrieve,
// the requests of a cloud sign-in), done on a thread of its own while the UI
// thread waits in a local event loop: the windows repaint and answer
// meanwhile, and the caller's code stays one sequence of steps, each with
// its order, waits and results. The end of the work comes back through
// app/PostagemInterface.h.
//
// Called on any other thread (or without an application object) the work
// simply runs on the calling thread.

#include <atomic>
#include <functional>

namespace ozra::trabalho {

/// Runs `trabalho` on a new thread and returns once it has returned; the
/// calling thread's event loop runs meanwhile (every event, user input
/// too). When the application leaves its event loop during the wait,
/// `cancelar` (when given) is set and the work is waited for.
void executarEmFundo(const std::function<void()>& trabalho, std::atomic<bool>* cancelar = nullptr);

/// Whether this is the application's thread (the one that owns the windows).
bool naThreadDaInterface();

}  // namespace ozra::trabalho
