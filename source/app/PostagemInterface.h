#pragma once
// How the study's work done on a background thread (its file loaders, the
// multi-scale levels, the 3D view's ray caster) comes back to the UI thread:
// one function that runs a call there later. The default queues the call on
// the application's event loop (nothing happens without a
// QCoreApplication); tests install a queue they drain themselves. The
// service clients do not use it: their workers hand results back through
// Qt's queued signals and calls (source/README.md).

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
