// Headers of a 400-file CT series (512 x 512, 16 bits) read through the
// DICOM guard's child process and with GDCM directly in this process, both
// stopping at the pixel data: the Series Instance UID only (todos:0, what
// the series list and split ask) or every element (todos:1); one file's
// header (a single round trip); and the study's DICOM summary of that folder
// (listing, the "dicom.xml" look-ups, the first file's header) against the
// bare listing and GDCM read it stands on. Compare real times; run with
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true on
// a busy machine.
//
// Direct reads are what the program would do without the guard; only the
// guard is safe with files from outside.

#include "platform/CGuardaDicom.h"
#include "stores/ResumoDicom.h"
#include "support/dicom/FabricaDicom.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gdcmReader.h>
#include <gdcmStringFilter.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>

#include <unistd.h>

namespace {

using ozra::plataforma::CabecalhoDicom;
using ozra::plataforma::CGuardaDicom;
using ozra::plataforma::TagDicom;

constexpr int kArquivos = 400;
const gdcm::Tag kPixelData(0x7fe0, 0x0010);
const gdcm::Tag kSerie(0x0020, 0x000E);

struct Serie {
    QTemporaryDir pasta;
    QStringList arquivos;
    Serie() {
        for (int i = 1; i <= kArquivos; ++i) {
            const QString c = pasta.filePath(QStringLiteral("img%1.dcm").arg(i, 4, 10, QLatin1Char('0')));
            if (!ozra::teste::FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.77", i, 512).gravar(c)) std::abort();
            arquivos << c;
        }
    }
};

Serie& serie() {
    static Serie s;
    return s;
}

/// CPU time (ms) the child of this thread's guard has used so far, from
/// /proc; 0 when there is none.
double cpuFilhoMs() {
    QFile f(QStringLiteral("/proc/self/task/%1/children").arg(::gettid()));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray pid = f.readAll().trimmed().split(' ').value(0);
    QFile s("/proc/" + pid + "/stat");
    if (pid.isEmpty() || !s.open(QIODevice::ReadOnly)) return 0;
    const QByteArray t = s.readAll();
    const QList<QByteArray> c = t.mid(t.lastIndexOf(')') + 2).split(' ');
    return double(c.value(11).toLongLong() + c.value(12).toLongLong()) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

/// GDCM in this process: the header up to the pixel data, then the asked
/// element (or every element) through the string conversion.
std::size_t lerDireto(const QString& arquivo, bool todos) {
    gdcm::Reader r;
    r.SetFileName(QFile::encodeName(arquivo).constData());
    if (!r.ReadUpToTag(kPixelData, std::set<gdcm::Tag>{kPixelData})) return 0;
    gdcm::StringFilter sf;
    sf.SetFile(r.GetFile());
    std::size_t n = 0;
    if (todos) {
        for (const gdcm::DataElement& de : r.GetFile().GetDataSet().GetDES()) n += sf.ToStringPair(de).second.size();
    } else {
        n = sf.ToStringPair(kSerie).second.size();
    }
    return n;
}

void BM_CabecalhosDireto(benchmark::State& st) {
    const bool todos = st.range(0) != 0;
    const QStringList& a = serie().arquivos;
    for (auto _ : st) {
        std::size_t n = 0;
        for (const QString& f : a) n += lerDireto(f, todos);
        benchmark::DoNotOptimize(n);
    }
}

void BM_CabecalhosGuarda(benchmark::State& st) {
    const bool todos = st.range(0) != 0;
    const QVector<TagDicom> tags = todos ? QVector<TagDicom>{} : QVector<TagDicom>{{0x0020, 0x000E}};
    const QStringList& a = serie().arquivos;
    CGuardaDicom guarda;
    guarda.lerCabecalho(a[0]);  // the child is running before timing starts
    const double cpu0 = cpuFilhoMs();
    for (auto _ : st) {
        const QVector<CabecalhoDicom> r = guarda.lerCabecalhos(a, tags);
        if (r.size() != a.size() || !r.back().lido) st.SkipWithError("guard failed");
        benchmark::DoNotOptimize(r.data());
    }
    // The child's own CPU time per run, against the direct read's CPU time.
    st.counters["cpu_filho_ms"] = (cpuFilhoMs() - cpu0) / double(st.iterations());
}

/// As above, with a new guard each time: the child's start is counted.
void BM_CabecalhosGuardaComInicio(benchmark::State& st) {
    const bool todos = st.range(0) != 0;
    const QVector<TagDicom> tags = todos ? QVector<TagDicom>{} : QVector<TagDicom>{{0x0020, 0x000E}};
    const QStringList& a = serie().arquivos;
    for (auto _ : st) {
        CGuardaDicom guarda;
        const QVector<CabecalhoDicom> r = guarda.lerCabecalhos(a, tags);
        if (r.size() != a.size() || !r.back().lido) st.SkipWithError("guard failed");
        benchmark::DoNotOptimize(r.data());
    }
}

/// One file's every element: the cost of a single round trip to the child.
void BM_UmCabecalhoDireto(benchmark::State& st) {
    const QString& f = serie().arquivos.first();
    for (auto _ : st) benchmark::DoNotOptimize(lerDireto(f, true));
}

void BM_UmCabecalhoGuarda(benchmark::State& st) {
    const QString& f = serie().arquivos.first();
    CGuardaDicom guarda;
    guarda.lerCabecalho(f);
    for (auto _ : st) {
        const CabecalhoDicom r = guarda.lerCabecalho(f);
        if (!r.lido) st.SkipWithError("guard failed");
        benchmark::DoNotOptimize(r.elementos.data());
    }
}

/// The bare read under the summary: the folder's files by name, the first
/// one's header to the pixel data, every element through the conversion.
void BM_ResumoDireto(benchmark::State& st) {
    const QString pasta = serie().pasta.path();
    for (auto _ : st) {
        QDir d(pasta);
        d.setNameFilters({QStringLiteral("*.dcm")});
        d.setSorting(QDir::Name | QDir::IgnoreCase);
        const QStringList nomes = d.entryList(QDir::Files | QDir::Hidden);
        benchmark::DoNotOptimize(lerDireto(d.filePath(nomes.first()), true));
    }
}

void BM_ResumoGuarda(benchmark::State& st) {
    const QString pasta = serie().pasta.path();
    listarResumoDicom(pasta);  // the shared guard's child is running before timing starts
    for (auto _ : st) {
        ResumoDicom r;
        carregarResumoDicom(r, pasta);
        if (r.isEmpty()) st.SkipWithError("empty summary");
        benchmark::DoNotOptimize(r.data());
    }
}

}  // namespace

BENCHMARK(BM_CabecalhosDireto)->Arg(0)->Arg(1)->ArgName("todos")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CabecalhosGuarda)->Arg(0)->Arg(1)->ArgName("todos")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CabecalhosGuardaComInicio)->Arg(0)->Arg(1)->ArgName("todos")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UmCabecalhoDireto)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_UmCabecalhoGuarda)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ResumoDireto)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ResumoGuarda)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv) {
    CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    serie();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
