#pragma once
// Makes every file write of this process fail beyond `bytes` while alive
// (RLIMIT_FSIZE, which binds root too), so a test can see a save fail with
// an old file in place.

#include <sys/resource.h>
#include <csignal>

class LimiteArquivo {
public:
    explicit LimiteArquivo(rlim_t bytes) {
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antes);
        rlimit r = m_antes;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~LimiteArquivo() {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    LimiteArquivo(const LimiteArquivo&) = delete;
    LimiteArquivo& operator=(const LimiteArquivo&) = delete;

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};
