// Opening a 256 x 256 x 200 int16 DICOM series as a study image: the fast
// mode (classification of the folder, VTK's reader in the guard's children,
// the copy out of shared memory) against VTK's DICOM reader run directly in
// this process, with the classification and the guard's read alone (the
// parts of the fast mode); the safe mode (ITK's series reader in the guard,
// the float copy, the scanner's default flips along y and z) against ITK's
// series reader run directly. Compare real times; run with
// --benchmark_repetitions=N on a busy machine.
//
// Direct reads are what the program would do without the guard; only the
// guard is safe with files from outside.

#include "app/CConfiguracaoGlobal.h"
#include "platform/CGuardaDicom.h"
#include "support/dicom/FabricaDicom.h"
#include "support/dicom/SeriesTeste.h"
#include "volume/AberturaDicom.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkImage.h>
#include <itkImageSeriesReader.h>

#include <vtkDICOMImageReader.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cstdlib>

namespace {

constexpr int kLado = 256;
constexpr int kFatias = 200;

struct Serie {
    QTemporaryDir pasta;
    Serie() {
        ozra::teste::OpcoesSerie o;
        o.lado = kLado;
        o.fatias = kFatias;
        if (ozra::teste::gravarSerie(pasta.path(), o).size() != kFatias) std::abort();
    }
};

Serie& serie() {
    static Serie s;
    return s;
}

/// One open as the study makes it (not the folder opened last: no question).
void abrir(benchmark::State& st, const QString& marca) {
    const QString pasta = serie().pasta.path();
    if (!marca.isEmpty()) QFile(pasta + marca).open(QIODevice::WriteOnly);
    for (auto _ : st) {
        configuracaoGlobal()->gravarValor(QStringLiteral("UltimoAberto"), QString(), false);
        auto saida = vtkSmartPointer<vtkImageData>::New();
        if (!abrirDicom(nullptr, pasta, false, saida)) st.SkipWithError("the open failed");
        benchmark::DoNotOptimize(saida->GetScalarPointer());
    }
    if (!marca.isEmpty()) QFile::remove(pasta + marca);
}

void BM_ModoRapido(benchmark::State& st) {
    abrir(st, QString());
}

void BM_VtkDireto(benchmark::State& st) {
    const QByteArray pasta = QFile::encodeName(serie().pasta.path());
    for (auto _ : st) {
        auto r = vtkSmartPointer<vtkDICOMImageReader>::New();
        r->SetDirectoryName(pasta.constData());
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
}

void BM_ModoSeguro(benchmark::State& st) {
    // A "*.force" file sends the open to the safe mode.
    abrir(st, QStringLiteral("/seguro.force"));
}

void BM_ItkDireto(benchmark::State& st) {
    const std::string pasta = QFile::encodeName(serie().pasta.path()).toStdString();
    using Imagem = itk::Image<float, 3>;
    for (auto _ : st) {
        auto nomes = itk::GDCMSeriesFileNames::New();
        nomes->SetUseSeriesDetails(true);
        nomes->AddSeriesRestriction("0008|0021");
        nomes->SetDirectory(pasta);
        auto r = itk::ImageSeriesReader<Imagem>::New();
        r->SetImageIO(itk::GDCMImageIO::New());
        r->SetFileNames(nomes->GetFileNames(nomes->GetSeriesUIDs().front()));
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetBufferPointer());
    }
}

/// The parts of the fast mode: the classification, and the guard's read.
void BM_Classificacao(benchmark::State& st) {
    for (auto _ : st) benchmark::DoNotOptimize(classificarPastaDicom(serie().pasta.path()));
}

void BM_LeituraGuarda(benchmark::State& st) {
    ozra::plataforma::PedidoVolumeDicom p;
    p.pasta = serie().pasta.path();
    for (auto _ : st) {
        const ozra::plataforma::VolumeDicom v = ozra::plataforma::CGuardaDicom::compartilhada().lerVolume(p);
        if (!v.lido) st.SkipWithError("the read failed");
    }
}

BENCHMARK(BM_Classificacao)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LeituraGuarda)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModoRapido)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VtkDireto)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModoSeguro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ItkDireto)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The settings (the last folder opened) go to a HOME of this run.
    QTemporaryDir casa;
    qputenv("HOME", QFile::encodeName(casa.path()));
    QCoreApplication app(argc, argv);
    configuracaoGlobal()->carregarIni();
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    serie();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
