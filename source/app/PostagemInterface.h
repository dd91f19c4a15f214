#pragma once
// How work done on a background thread (the study's loaders, the service
// clients, the AI calls) comes back to the UI thread: one function that runs
// a call there later, for every subsystem. The default queues the
// call on the application's event loop (nothing happens without a
// QCoreApplication); tests install a queue they drain themselves.

#include <functional>

namespace ozra::volume {

using Postagem = std::function<void(std::function<void()>)>;

/// Replaces the way calls are posted (an empty function restores the
/// default); returns the one it replaces. Set before any thread starts.
Postagem definirPostagemInterface(Postagem postagem);
/// Posts `chamada` to run later on the UI thread. May be called from any
/// thread.
void postarNaInterface(std::function<void()> chamada);

}  // namespace ozra::volume
