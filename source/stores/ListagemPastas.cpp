#include "stores/ListagemPastas.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// No pattern at all where one of them is "*": every name matches, and a
// folder's hundreds of names need not each go through an expression.
std::vector<QRegularExpression> padroes(const QString& filtros) {
    std::vector<QRegularExpression> r;
    for (const QString& p : filtros.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (t == QLatin1String("*")) return {};
        if (!t.isEmpty())
            r.emplace_back(QRegularExpression::wildcardToRegularExpression(t),
                           QRegularExpression::CaseInsensitiveOption);
    }
    return r;
}

bool combina(const QString& nome, const std::vector<QRegularExpression>& filtros) {
    if (filtros.empty()) return true;
    for (const auto& f : filtros)
        if (f.match(nome).hasMatch()) return true;
    return false;
}

// By name without regard to case; names equal but for case by their exact
// spelling, so the order never depends on the file system's.
void ordenarNomes(QStringList& nomes) {
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

// The plain files (links to plain files followed) and the sub-folders of
// `pasta` (links to folders only with `linksDePastas`), read straight from
// the directory: a folder of thousands of records must not cost a
// file-information object per entry.
bool lerPasta(const QString& pasta, QStringList* arquivos, QStringList* pastas, bool linksDePastas = false) {
    if (pasta.isEmpty()) return false;
    DIR* d = ::opendir(QFile::encodeName(pasta).constData());
    if (!d) return false;
    const int fd = ::dirfd(d);
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
        unsigned char tipo = e->d_type;
        if (tipo == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            tipo = S_ISREG(st.st_mode)   ? DT_REG
                   : S_ISDIR(st.st_mode) ? DT_DIR
                   : S_ISLNK(st.st_mode) ? DT_LNK
                                         : DT_UNKNOWN;
        }
        if (tipo == DT_LNK) {
            struct stat st {};
            if (::fstatat(fd, n, &st, 0) != 0) continue;  // broken
            if (S_ISREG(st.st_mode))
                tipo = DT_REG;
            else if (S_ISDIR(st.st_mode) && linksDePastas)
                tipo = DT_DIR;
            else
                continue;
        }
        if (tipo == DT_REG && arquivos)
            *arquivos << QFile::decodeName(n);
        else if (tipo == DT_DIR && pastas)
            *pastas << QFile::decodeName(n);
    }
    ::closedir(d);
    return true;
}

QStringList listar(const QString& pasta, const std::vector<QRegularExpression>& filtros, bool recursivo) {
    QStringList todos, pastas;
    if (!lerPasta(pasta, &todos, recursivo ? &pastas : nullptr)) return {};
    QStringList r;
    for (const QString& n : todos)
        if (combina(n, filtros)) r << n;
    ordenarNomes(r);
    if (!recursivo) return r;
    ordenarNomes(pastas);
    for (const QString& p : pastas) {
        if (p.startsWith(QLatin1Char('.'))) continue;
        for (const QString& f : listar(pasta + QLatin1Char('/') + p, filtros, true)) r << p + QLatin1Char('/') + f;
    }
    return r;
}

}  // namespace

QStringList listarArquivos(const QString& pasta, const QString& filtros) {
    return listarArquivosFiltro(pasta, filtros, false);
}

QStringList listarArquivosFiltro(const QString& pasta, const QString& filtros, bool recursivo) {
    return listar(pasta, padroes(filtros), recursivo);
}

QStringList listarPastas(const QString& pasta) {
    QStringList pastas;
    lerPasta(pasta, nullptr, &pastas, true);
    ordenarNomes(pastas);
    return pastas;
}
