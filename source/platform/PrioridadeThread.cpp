#include "platform/PrioridadeThread.h"

#include <algorithm>
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ozra::plataforma {

namespace {
// PRIO_PROCESS with a thread id addresses that thread alone.
id_t idDaThread() {
    return static_cast<id_t>(::syscall(SYS_gettid));
}
}  // namespace

int prioridadeDaThread() {
    errno = 0;
    return ::getpriority(PRIO_PROCESS, idDaThread());
}

bool baixarPrioridadeDaThread(int passos) {
    const int atual = prioridadeDaThread();
    return ::setpriority(PRIO_PROCESS, idDaThread(), std::min(atual + std::max(passos, 0), 19)) == 0;
}

}  // namespace ozra::plataforma
