#pragma once
// What tells a file's content changed, for the caches of decoded pictures,
// sub-reports and the patients of case folders: its modification time in nanoseconds and its size, from
// one stat(2). QFileInfo's times are local times, and turning each into a
// QDateTime and comparing it costs a time-zone conversion (and a look at
// /etc/localtime) per picture per paint.

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <cstdint>

struct AssinaturaArquivo {
    std::int64_t modificadoNs = -1;
    std::int64_t tamanho = -1;
    bool operator==(const AssinaturaArquivo& o) const { return modificadoNs == o.modificadoNs && tamanho == o.tamanho; }
    bool operator!=(const AssinaturaArquivo& o) const { return !(*this == o); }
};

/// The signature of the entry at `caminho` when it is a regular file (or,
/// with `pasta`, a folder: adding, removing or renaming an entry in it
/// changes its time); false when there is none.
inline bool assinaturaEntrada(const QString& caminho, bool pasta, AssinaturaArquivo* assinatura) {
    struct stat st {};
    if (caminho.isEmpty() || ::stat(QFile::encodeName(caminho).constData(), &st) != 0 ||
        !(pasta ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode)))
        return false;
    assinatura->modificadoNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    assinatura->tamanho = st.st_size;
    return true;
}

/// The signature of the regular file at `caminho`; false when there is none.
inline bool assinaturaArquivo(const QString& caminho, AssinaturaArquivo* assinatura) {
    return assinaturaEntrada(caminho, false, assinatura);
}
