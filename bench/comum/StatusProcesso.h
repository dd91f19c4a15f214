#pragma once
// A field of this process's /proc/self/status in kB ("VmRSS:", "VmHWM:"),
// -1 when absent. The peak benchmarks read the kernel's VmHWM, not
// getrusage's ru_maxrss: that one survives fork and exec, so a child would
// start with its parent's peak.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

inline long campoStatusKb(const char* campo) {
    std::ifstream f("/proc/self/status");
    std::string linha;
    const size_t n = std::strlen(campo);
    while (std::getline(f, linha))
        if (linha.compare(0, n, campo) == 0) return std::atol(linha.c_str() + n);
    return -1;
}
