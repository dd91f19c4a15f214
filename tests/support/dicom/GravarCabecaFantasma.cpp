// Writes the walk test's phantom head (CabecaFantasma) as a DICOM series into
// a folder, for walking the program's main road by hand on it:
//   ozra_gravar_cabeca_fantasma <folder>
#include "CabecaFantasma.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argc > 0 ? argv[0] : "ozra_gravar_cabeca_fantasma");
        return 2;
    }
    const ozra::teste::CabecaFantasma cabeca;
    const QStringList arquivos = cabeca.gravar(args.at(1));
    if (arquivos.size() != cabeca.fatias) {
        std::fprintf(stderr, "the series could not be written into %s\n", qPrintable(args.at(1)));
        return 1;
    }
    std::printf("%d slices written into %s\n", static_cast<int>(arquivos.size()), qPrintable(args.at(1)));
    return 0;
}
