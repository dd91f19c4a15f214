// STL import from the file to the element's mesh, against bare vtkSTLReader
// on the same file: a binary file of about 1 M triangles and an ASCII file
// of about 200 k triangles (spheres written once with vtkSTLWriter).
// - Importacao: our reader (lerStl), the check included: what the model
//   import gives the element's mapper;
// - Verificacao: the check alone (verificarStl: the file read and walked,
//   nothing built);
// - VtkSTLReader: the bare reader with its defaults (it merges coincident
//   points), the baseline.
#include "platform/VerificacaoMalha.h"
#include "views/slices/LeitorStl.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

/// The two files, written once.
struct Arquivos {
    QTemporaryDir pasta;
    QString binario;
    QString ascii;
    vtkIdType triangulosBinario = 0;
    vtkIdType triangulosAscii = 0;

    Arquivos() {
        binario = pasta.filePath(QStringLiteral("esfera-1M.stl"));
        ascii = pasta.filePath(QStringLiteral("esfera-200k.stl"));
        triangulosBinario = gravar(binario, 708, true);
        triangulosAscii = gravar(ascii, 318, false);
    }
    static vtkIdType gravar(const QString& caminho, int resolucao, bool binario) {
        vtkNew<vtkSphereSource> esfera;
        esfera->SetRadius(40);
        esfera->SetThetaResolution(resolucao);
        esfera->SetPhiResolution(resolucao);
        vtkNew<vtkTriangleFilter> triangulos;
        triangulos->SetInputConnection(esfera->GetOutputPort());
        triangulos->Update();
        vtkNew<vtkSTLWriter> w;
        w->SetInputConnection(triangulos->GetOutputPort());
        w->SetFileName(QFile::encodeName(caminho).constData());
        if (binario)
            w->SetFileTypeToBinary();
        else
            w->SetFileTypeToASCII();
        if (w->Write() != 1) std::abort();
        return triangulos->GetOutput()->GetNumberOfPolys();
    }
};

Arquivos& arquivos() {
    static Arquivos a;
    return a;
}

const QString& arquivo(const benchmark::State& s) {
    return s.range(0) ? arquivos().binario : arquivos().ascii;
}

void rotular(benchmark::State& s) {
    s.SetLabel(s.range(0) ? "binary 1M triangles" : "ASCII 200k triangles");
    s.counters["triangulos"] =
        static_cast<double>(s.range(0) ? arquivos().triangulosBinario : arquivos().triangulosAscii);
}

void BM_Importacao(benchmark::State& s) {
    const QString& c = arquivo(s);
    for (auto _ : s) {
        vtkNew<vtkPolyData> malha;
        QString erro;
        if (!lerStl(c, malha, &erro)) s.SkipWithError("lerStl refused the file");
        benchmark::DoNotOptimize(malha->GetNumberOfPoints());
    }
    rotular(s);
}

void BM_Verificacao(benchmark::State& s) {
    const QString& c = arquivo(s);
    for (auto _ : s) {
        QString motivo;
        if (!ozra::plataforma::verificarStl(c, &motivo)) s.SkipWithError("the check refused the file");
    }
    rotular(s);
}

void BM_VtkSTLReader(benchmark::State& s) {
    const QByteArray nome = QFile::encodeName(arquivo(s));
    for (auto _ : s) {
        vtkNew<vtkSTLReader> r;
        r->SetFileName(nome.constData());
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetNumberOfPoints());
    }
    rotular(s);
}

}  // namespace

// range(0): 1 binary, 0 ASCII.
BENCHMARK(BM_Importacao)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Verificacao)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtkSTLReader)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
