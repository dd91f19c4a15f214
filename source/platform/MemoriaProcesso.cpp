#include "platform/MemoriaProcesso.h"

#include <malloc.h>

namespace ozra::plataforma {

void devolverMemoriaLivre() {
    ::malloc_trim(0);
}

}  // namespace ozra::plataforma
