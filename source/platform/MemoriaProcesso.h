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
// The allocator also moves its own line between the heap and buffers of
// their own pages: once a large buffer is freed, it serves buffers up to
// that size from its heaps, and a worker thread's heap keeps such a buffer's
// pages after it is freed (giving back free pages only walks the main
// heap's top). Each study's VTK structures built on a worker (VTK's 12 MB of
// space-leaping ranges for a 512 x 512 x 500 series) then stayed resident,
// one more per open. `fixarLimiteAlocador` keeps the line where the C
// library starts it: large buffers always get pages of their own and give
// them back when freed. Called at the start of the process, before threads.
//
// Threads: any; it takes the allocator's locks for as long as it walks the
// heap (a few milliseconds).

namespace ozra::plataforma {

/// Returns the allocator's free pages to the system.
void devolverMemoriaLivre();

/// Buffers of 128 KiB or more get pages of their own, whatever was freed
/// before.
void fixarLimiteAlocador();

}  // namespace ozra::plataforma
