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

/// Puts the calling thread (and the threads it starts after) in Linux's
/// idle class: it runs only on processors no other thread wants, and any
/// other thread that wakes takes its processor at once. At the lowest nice
/// value a thread still kept the processor for part of its share when a
/// thread of the window woke. False when the system refuses; the thread
/// then runs as before.
bool rodarThreadNoOcio();

/// The calling thread runs in the idle class.
bool threadNoOcio();

}  // namespace ozra::plataforma
