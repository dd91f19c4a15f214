/*
 * Thin wrappers over two glibc allocator controls, malloc_trim and mallopt.
 */
#include "platform/MemoriaProcesso.h"

#include <malloc.h>

namespace ozra::plataforma {

void devolverMemoriaLivre() {
    ::malloc_trim(0);
}

void usarHeapUnico() {
    ::mallopt(M_ARENA_MAX, 1);
}

}  // namespace ozra::plataforma
