#pragma once
// Helpers of the record-store tests: the data folder of the test process,
// record files written byte by byte, and a limit that makes writes fail.

#include "support/AmbienteTeste.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposBinarios.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/resource.h>
#include <csignal>
#include <cstring>

namespace ozra::teste {

/// The data folder of this test process ("<HOME>/quz/3d/").
inline QString pastaDadosTeste() {
    return configuracaoGlobal()->pastaDados;
}

/// A path under the data folder.
inline QString emDados(const QString& relativo) {
    return QDir(pastaDadosTeste()).filePath(relativo);
}

/// A zero-filled image of `tamanho` bytes.
inline QByteArray imagemZerada(int tamanho) {
    return QByteArray(tamanho, '\0');
}

inline void poeI32(QByteArray& b, int deslocamento, std::int32_t v) {
    ozra::binario::gravarI32(b.data(), deslocamento, v);
}
inline void poeF64(QByteArray& b, int deslocamento, double v) {
    ozra::binario::gravarF64(b.data(), deslocamento, v);
}
inline void poeTexto(QByteArray& b, int deslocamento, const char* utf8) {
    std::memcpy(b.data() + deslocamento, utf8, std::strlen(utf8));
}
inline QByteArray i32(std::int32_t v) {
    QByteArray b(4, '\0');
    ozra::binario::gravarI32(b.data(), 0, v);
    return b;
}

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
