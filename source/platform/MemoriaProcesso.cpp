#include "platform/MemoriaProcesso.h"

#include <malloc.h>

namespace ozra::plataforma {

void devolverMemoriaLivre() {
    ::malloc_trim(0);
}

void fixarLimiteAlocador() {
    // The C library's own starting value; setting it stops the allocator
    // from raising it (and its trim threshold with it).
    constexpr int kLimiteBytes = 128 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, kLimiteBytes);
}

}  // namespace ozra::plataforma
