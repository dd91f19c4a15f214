#pragma once
// The process's memory as the system sees it.
//
// The C library's allocator keeps memory it was given back in its heap for
// later requests: after a study replaces another, the previous study's
// freed buffers (and the open's transient ones) stay resident until the
// allocator reuses them. `devolverMemoriaLivre` hands the free pages back
// to the system (the heap's bookkeeping and what is in use stay): called
// once the open is done, where a request of that size would come, if at
// all, only with the next study.
//
// Worker threads would get heaps of their own, and those keep what they
// free at their end (the top of a worker's heap is given back only past a
// threshold the allocator raises after each large buffer it frees, and
// `devolverMemoriaLivre` cannot reach it). Each study's VTK structures built
// on a worker (VTK's 12 MB of space-leaping ranges for a 512 x 512 x 500
// series) then stayed resident after the study went, one more per open.
// `usarHeapUnico` makes every thread allocate from the one heap, whose free
// pages `devolverMemoriaLivre` gives back; small requests still go through
// each thread's own cache without a lock. Called at the start of the
// process, before threads.
//
// Threads: any; it takes the allocator's locks for as long as it walks the
// heap (a few milliseconds).

namespace ozra::plataforma {

/// Returns the allocator's free pages to the system.
void devolverMemoriaLivre();

/// Every thread allocates from the process's one heap.
void usarHeapUnico();

}  // namespace ozra::plataforma
