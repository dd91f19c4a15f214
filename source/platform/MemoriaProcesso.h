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
// Threads: any; it takes the allocator's locks for as long as it walks the
// heap (a few milliseconds).

namespace ozra::plataforma {

/// Returns the allocator's free pages to the system.
void devolverMemoriaLivre();

}  // namespace ozra::plataforma
