// Saving and reopening a 512 x 512 x 500 signed 16-bit volume as ".dquz",
// against bare zlib on the same compressed bytes and against VTK's own
// MetaImage reader and writer. Memory for the result is measured apart:
// the "Reusado" forms read into memory that already exists, the "Novo"
// forms allocate (and first touch) it on every read.

#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "volume/ArquivosVolume.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vtkImageData.h>
#include <vtkMetaImageReader.h>
#include <vtkMetaImageWriter.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr size_t kBytes = size_t(kX) * kY * kZ * 2;

// The run's files, in a folder of its own that goes when the program ends
// (a name made from the process number could be taken first).
QString pasta() {
    static QTemporaryDir p;
    return p.path();
}

// The head-like phantom, made once.
vtkImageData* phantom() {
    static vtkSmartPointer<vtkImageData> img = fantasmaCabeca(kX, kY, kZ, 0.25);
    return img;
}

QString arquivoDquz() {
    static const QString c = [] {
        const QString a = QDir(pasta()).filePath(QStringLiteral("Volume.dquz"));
        QString erro;
        if (!ozra::volume::salvarVolumeArquivo(a, phantom(), 0, &erro)) std::abort();
        QFile::copy(a, QDir(pasta()).filePath(QStringLiteral("Volume.mha")));
        return a;
    }();
    return c;
}

// The compressed stream of the ".dquz" file, in memory.
const QByteArray& fluxo() {
    static const QByteArray f = [] {
        QFile arq(arquivoDquz());
        arq.open(QIODevice::ReadOnly);
        const QByteArray tudo = arq.readAll();
        const int i = tudo.indexOf("ElementDataFile = LOCAL\n");
        return tudo.mid(i + 24);
    }();
    return f;
}

void inflar(const QByteArray& entrada, char* saida) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
    z.avail_in = uInt(entrada.size());
    z.next_out = reinterpret_cast<Bytef*>(saida);
    z.avail_out = uInt(kBytes);
    if (inflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    inflateEnd(&z);
}

void BM_InflarZlibPuro_Reusado(benchmark::State& s) {
    const QByteArray& f = fluxo();
    std::unique_ptr<char[]> saida(new char[kBytes]);
    std::memset(saida.get(), 0, kBytes);
    for (auto _ : s) {
        inflar(f, saida.get());
        benchmark::DoNotOptimize(saida.get());
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_InflarZlibPuro_Novo(benchmark::State& s) {
    const QByteArray& f = fluxo();
    for (auto _ : s) {
        std::unique_ptr<char[]> saida(new char[kBytes]);
        inflar(f, saida.get());
        benchmark::DoNotOptimize(saida.get());
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_ReabrirDquz_Reusado(benchmark::State& s) {
    const QString a = arquivoDquz();
    auto img = vtkSmartPointer<vtkImageData>::New();
    if (!ozra::volume::lerMetaImage(a, img)) std::abort();
    for (auto _ : s)
        if (!ozra::volume::lerMetaImage(a, img)) s.SkipWithError("read failed");
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_ReabrirDquz_Novo(benchmark::State& s) {
    const QString a = arquivoDquz();
    for (auto _ : s) {
        auto img = vtkSmartPointer<vtkImageData>::New();
        if (!ozra::volume::lerMetaImage(a, img)) s.SkipWithError("read failed");
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_LerMetaImageVtk_Novo(benchmark::State& s) {
    arquivoDquz();
    const QByteArray mha = QFile::encodeName(QDir(pasta()).filePath(QStringLiteral("Volume.mha")));
    for (auto _ : s) {
        vtkNew<vtkMetaImageReader> r;
        r->SetFileName(mha.constData());
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_SalvarDquz(benchmark::State& s) {
    const QString a = QDir(pasta()).filePath(QStringLiteral("Salvo.dquz"));
    for (auto _ : s)
        if (!ozra::volume::salvarVolumeArquivo(a, phantom(), 0)) s.SkipWithError("save failed");
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_EscreverMetaImageVtk(benchmark::State& s) {
    const QByteArray a = QFile::encodeName(QDir(pasta()).filePath(QStringLiteral("Vtk.mha")));
    for (auto _ : s) {
        vtkNew<vtkMetaImageWriter> w;
        w->SetFileName(a.constData());
        w->SetCompression(true);
        w->SetInputData(phantom());
        w->Write();
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

void BM_DeflarZlibPuro(benchmark::State& s) {
    const char* dados = static_cast<const char*>(phantom()->GetScalarPointer());
    uLongf limite = compressBound(uLong(kBytes));
    std::unique_ptr<Bytef[]> saida(new Bytef[limite]);
    for (auto _ : s) {
        uLongf n = limite;
        // The level MetaIO's writer uses by default.
        compress2(saida.get(), &n, reinterpret_cast<const Bytef*>(dados), uLong(kBytes), 2);
        benchmark::DoNotOptimize(n);
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(kBytes));
}

#define OZRA_LEITURA(f)                   \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->Iterations(iteracoesBanco(2))   \
        ->Repetitions(repeticoesBanco(5)) \
        ->ReportAggregatesOnly(true)
#define OZRA_ESCRITA(f)                   \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->Iterations(1)                   \
        ->Repetitions(repeticoesBanco(3)) \
        ->ReportAggregatesOnly(true)

OZRA_LEITURA(BM_InflarZlibPuro_Reusado);
OZRA_LEITURA(BM_ReabrirDquz_Reusado);
OZRA_LEITURA(BM_InflarZlibPuro_Novo);
OZRA_LEITURA(BM_ReabrirDquz_Novo);
OZRA_LEITURA(BM_LerMetaImageVtk_Novo);
OZRA_ESCRITA(BM_DeflarZlibPuro);
OZRA_ESCRITA(BM_SalvarDquz);
OZRA_ESCRITA(BM_EscreverMetaImageVtk);

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children) and of its files, and a margin.
    exigirRecursosBanco(800, 700);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
