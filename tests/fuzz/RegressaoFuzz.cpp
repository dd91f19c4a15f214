// The ordinary build's side of a fuzz target: every kept input, every seed
// fixture and the seeds the target writes itself go through the target's
// function, without the fuzzer, so a fault once found stays found.
//
//   regressao_fuzz_<target> [folder | file | @list]...
//
// A folder gives its files (recursively, in name order), "@list" a file of
// paths, one a line. The name of each input goes to the standard error
// before it is read, so a crash names it.
#include "NucleoFuzz.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

void juntar(const QString& caminho, QStringList& entradas) {
    if (caminho.startsWith(QLatin1Char('@'))) {
        QFile lista(caminho.mid(1));
        if (!lista.open(QIODevice::ReadOnly | QIODevice::Text))
            ozra::fuzz::falha(QStringLiteral("cannot read the list %1").arg(lista.fileName()));
        QTextStream t(&lista);
        while (!t.atEnd()) {
            const QString l = t.readLine().trimmed();
            if (!l.isEmpty()) juntar(l, entradas);
        }
        return;
    }
    const QFileInfo fi(caminho);
    if (fi.isDir()) {
        QStringList achados;
        QDirIterator it(caminho, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) achados << it.next();
        std::sort(achados.begin(), achados.end());
        entradas << achados;
    } else if (fi.isFile()) {
        entradas << caminho;
    } else {
        ozra::fuzz::falha(QStringLiteral("no such input %1").arg(caminho));
    }
}

}  // namespace

int main(int argc, char** argv) {
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList entradas;
    for (int i = 1; i < argc; ++i) juntar(QString::fromLocal8Bit(argv[i]), entradas);
    // The seeds the target writes, outside the per-input folder.
    const QString sementes = ozra::fuzz::pastaPrivada() + QStringLiteral("/sementes");
    if (!QDir().mkpath(sementes)) ozra::fuzz::falha(QStringLiteral("cannot make %1").arg(sementes));
    ozraFuzzSementes(sementes);
    const int escritas = static_cast<int>(QDir(sementes).entryList(QDir::Files).size());
    if (escritas == 0) ozra::fuzz::falha(QStringLiteral("the target wrote no seed"));
    juntar(sementes, entradas);
    for (const QString& e : entradas) {
        QFile f(e);
        if (!f.open(QIODevice::ReadOnly)) ozra::fuzz::falha(QStringLiteral("cannot read %1").arg(e));
        const QByteArray b = f.readAll();
        std::fprintf(stderr, "input %s (%lld bytes)\n", e.toLocal8Bit().constData(), static_cast<long long>(b.size()));
        std::fflush(stderr);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(b.constData()),
                               static_cast<std::size_t>(b.size()));
    }
    std::printf("%d inputs read (%d seeds written by the target)\n", static_cast<int>(entradas.size()), escritas);
    return 0;
}
