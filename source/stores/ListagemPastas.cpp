#include "stores/ListagemPastas.h"

#include <QDir>

#include <algorithm>

namespace {

// By name without regard to case; names equal but for case by their exact
// spelling, so the order never depends on the file system's.
void ordenarNomes(QStringList& nomes) {
    std::sort(nomes.begin(), nomes.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

QStringList padroes(const QString& filtros) {
    QStringList r;
    for (const QString& p : filtros.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        if (!t.isEmpty()) r << t;
    }
    return r;
}

QStringList listar(const QString& pasta, const QStringList& filtros, bool recursivo) {
    QDir d(pasta);
    if (pasta.isEmpty() || !d.exists()) return {};
    d.setNameFilters(filtros);
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    // Plain files only: a FIFO, socket or device among them would block or
    // mislead the reader that opens each listed name.
    QStringList r = d.entryList(QDir::Files | QDir::Hidden);
    ordenarNomes(r);
    if (!recursivo) return r;
    QDir sub(pasta);
    sub.setSorting(QDir::Name | QDir::IgnoreCase);
    const QStringList pastas = sub.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QString& p : pastas) {
        if (p.startsWith(QLatin1Char('.'))) continue;
        for (const QString& f : listar(d.filePath(p), filtros, true)) r << p + QLatin1Char('/') + f;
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
    QDir d(pasta);
    if (pasta.isEmpty() || !d.exists()) return {};
    d.setSorting(QDir::Name | QDir::IgnoreCase);
    return d.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}
