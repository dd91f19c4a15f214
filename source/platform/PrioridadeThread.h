#pragma once
// The scheduling priority of one thread (the program's threads all start at
// the process's). Linux keeps a nice value per thread, and the threads a
// thread starts take its value: lowering a worker's priority also lowers
// the threads its filters start.

namespace ozra::plataforma {

/// Raises the calling thread's nice value by `passos` (a lower priority; at
/// most 19). False when the system refuses; the thread then runs as before.
bool baixarPrioridadeDaThread(int passos);

/// The calling thread's nice value.
int prioridadeDaThread();

}  // namespace ozra::plataforma
