#include "platform/PrioridadeThread.h"

#include <algorithm>
#include <cerrno>

#include <sched.h>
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

bool rodarThreadNoOcio() {
    sched_param p{};
    p.sched_priority = 0;
    // 0 is the calling thread: the policy is per thread on Linux.
    return ::sched_setscheduler(0, SCHED_IDLE, &p) == 0;
}

bool threadNoOcio() {
    return ::sched_getscheduler(0) == SCHED_IDLE;
}

}  // namespace ozra::plataforma
