// A whole 512 x 512 x 500 int16 CT series from its files to the image in
// this process's memory: through the DICOM guard (its children read shares
// of the files into shared memory) against the same reader run directly in
// this process, and against a bare read of the files' bytes. For VTK's
// DICOM reader and for ITK's series reader (GDCM's series-name generator
// with series details, 32-bit float). The cost of a fresh image buffer
// (allocation and first touch of its pages) is measured apart. Compare real
// times; run with --benchmark_repetitions=N on a busy machine.
//
// Direct reads are what the program would do without the guard; only the
// guard is safe with files from outside.

#include "comum/ExecucaoBanco.h"
#include "platform/CGuardaDicom.h"
#include "support/dicom/FabricaDicom.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <vtkDICOMImageReader.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using ozra::plataforma::CGuardaDicom;
using ozra::plataforma::LeitorDicom;
using ozra::plataforma::PedidoVolumeDicom;
using ozra::plataforma::VolumeDicom;

constexpr int kLado = 512;
constexpr int kFatias = 500;

struct Serie {
    QTemporaryDir pasta;
    QStringList arquivos;
    Serie() {
        for (int i = 1; i <= kFatias; ++i) {
            const QString c = pasta.filePath(QStringLiteral("img%1.dcm").arg(i, 4, 10, QLatin1Char('0')));
            if (!ozra::teste::FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.88", i, kLado)
                     .campo(0x7FE0, 0x0010, "OW", ozra::teste::voxelsTeste(kLado, i))
                     .gravar(c))
                std::abort();
            arquivos << c;
        }
    }
};

Serie& serie() {
    static Serie s;
    return s;
}

void BM_LeituraBruta(benchmark::State& st) {
    std::vector<char> buf(1 << 20);
    for (auto _ : st) {
        std::size_t total = 0;
        for (const QString& a : serie().arquivos) {
            const int fd = ::open(QFile::encodeName(a).constData(), O_RDONLY | O_CLOEXEC);
            ssize_t n = 0;
            while ((n = ::read(fd, buf.data(), buf.size())) > 0) total += std::size_t(n);
            ::close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

/// A fresh image buffer of the volume's size, every page touched: what any
/// reader pays before its first voxel.
void BM_AlocacaoImagem(benchmark::State& st) {
    const int tipo = st.range(0) == 4 ? VTK_FLOAT : VTK_SHORT;
    for (auto _ : st) {
        auto im = vtkSmartPointer<vtkImageData>::New();
        im->SetDimensions(kLado, kLado, kFatias);
        im->AllocateScalars(tipo, 1);
        std::memset(im->GetScalarPointer(), 0, std::size_t(kLado) * kLado * kFatias * std::size_t(st.range(0)));
        benchmark::DoNotOptimize(im->GetScalarPointer());
    }
}

void BM_VtkDireto(benchmark::State& st) {
    for (auto _ : st) {
        auto r = vtkSmartPointer<vtkDICOMImageReader>::New();
        r->SetDirectoryName(QFile::encodeName(serie().pasta.path()).constData());
        r->Update();
        if (r->GetOutput()->GetDimensions()[2] != kFatias) st.SkipWithError("VTK read failed");
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
}

void BM_ItkDireto(benchmark::State& st) {
    using Imagem = itk::Image<float, 3>;
    for (auto _ : st) {
        auto nomes = itk::GDCMSeriesFileNames::New();
        nomes->SetUseSeriesDetails(true);
        nomes->AddSeriesRestriction("0008|0021");
        nomes->SetDirectory(QFile::encodeName(serie().pasta.path()).toStdString());
        auto r = itk::ImageSeriesReader<Imagem>::New();
        r->SetImageIO(itk::GDCMImageIO::New());
        r->SetFileNames(nomes->GetFileNames(nomes->GetSeriesUIDs().front()));
        r->Update();
        if (r->GetOutput()->GetLargestPossibleRegion().GetSize()[2] != kFatias) st.SkipWithError("ITK read failed");
        benchmark::DoNotOptimize(r->GetOutput()->GetBufferPointer());
    }
}

void lerPelaGuarda(benchmark::State& st, LeitorDicom leitor) {
    CGuardaDicom guarda;
    PedidoVolumeDicom p;
    p.leitor = leitor;
    p.pasta = serie().pasta.path();
    // 0: the guard's own choice, as the program reads.
    p.processos = int(st.range(0));
    // The children are running before timing starts, as in the program.
    guarda.lerVolume(p);
    for (auto _ : st) {
        const VolumeDicom v = guarda.lerVolume(p);
        if (!v.lido || v.imagem->GetDimensions()[2] != kFatias) st.SkipWithError("guard read failed");
        benchmark::DoNotOptimize(v.imagem->GetScalarPointer());
    }
    st.counters["processos"] = double(st.range(0));
}

void BM_VtkGuarda(benchmark::State& st) {
    lerPelaGuarda(st, LeitorDicom::Vtk);
}

void BM_ItkGuarda(benchmark::State& st) {
    lerPelaGuarda(st, LeitorDicom::ItkSerie);
}

}  // namespace

BENCHMARK(BM_LeituraBruta)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AlocacaoImagem)->Arg(2)->Arg(4)->ArgName("bytes")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtkDireto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtkGuarda)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(6)
    ->ArgName("processos")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ItkDireto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItkGuarda)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Arg(6)
    ->ArgName("processos")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    // The measured peak of a run (with its children) and of its files, and a margin.
    exigirRecursosBanco(1000, 400);
    CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    serie();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
