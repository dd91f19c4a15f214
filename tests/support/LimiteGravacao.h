#pragma once
// A file-size limit that makes writes fail, standing in for a full disk.

#include <sys/resource.h>
#include <csignal>

namespace ozra::teste {

/// While alive, no file of this process can grow beyond `bytes`: writes
/// past it fail (EFBIG) even for root, which permissions do not stop.
class LimiteGravacao {
public:
    explicit LimiteGravacao(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_antigo);
        rlimit novo = m_antigo;
        novo.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &novo);
    }
    ~LimiteGravacao() { setrlimit(RLIMIT_FSIZE, &m_antigo); }
    LimiteGravacao(const LimiteGravacao&) = delete;
    LimiteGravacao& operator=(const LimiteGravacao&) = delete;

private:
    rlimit m_antigo{};
};

}  // namespace ozra::teste
