// The record stores re-read their folder on every load, search and
// numbering. These benchmarks time carregar, pesquisar and proximoId of the
// point store over 100, 1000 and 5000 records against a bare listing and
// read of the same files, so the cost of the stores' own work (records,
// sorting, filtering) shows as the ratio of the two.
#include "stores/ArenaRegistros.h"
#include "stores/CPontosPST.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

/// A data folder with `n` point files, made once per size.
class Pasta {
public:
    static void preparar(int n) {
        static std::unique_ptr<QTemporaryDir> home;
        static int feito = -1;
        if (feito == n) return;
        home = std::make_unique<QTemporaryDir>();
        ::setenv("HOME", home->path().toLocal8Bit().constData(), 1);
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaBase = home->path() + QStringLiteral("/quz");
        cfg->pastaDados = cfg->pastaBase + QStringLiteral("/3d/");
        QDir().mkpath(cfg->pastaDados + QStringLiteral("Pontos"));
        for (int i = 1; i <= n; ++i) {
            Ponto p;
            p.id = i;
            p.sequencia = n - i;
            p.tipo = i % 3 == 0 ? 1 : 0;
            p.grupo = i % 4;
            ozra::binario::definirCampo(p.nome, QStringLiteral("%1 %2").arg(i % 10 == 0 ? "Sela" : "Ponto").arg(i),
                                        ozra::binario::Codificacao::Utf8);
            QFile f(cfg->pastaDados + QStringLiteral("Pontos/%1.pto").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(p.paraBytes());
        }
        feito = n;
    }
    static QString pontos() { return configuracaoGlobal()->pastaDados + QStringLiteral("Pontos"); }
};

/// Between runs the points read go at once (their arena would keep them
/// until the model goes): nothing else has seen them.
void liberar(CPontosPST& m) {
    for (Ponto* p : m.lista) ArenaRegistros<Ponto>::liberar(p);
    m.lista.clear();
}

/// The floor: list the folder and read every file whole.
void BM_ListarELerArquivos(benchmark::State& estado) {
    Pasta::preparar(static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        QDir d(Pasta::pontos());
        const QStringList nomes = d.entryList({QStringLiteral("*.pto")}, QDir::Files);
        qint64 bytes = 0;
        for (const QString& n : nomes) {
            QFile f(d.filePath(n));
            if (f.open(QIODevice::ReadOnly)) bytes += f.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

void BM_Carregar(benchmark::State& estado) {
    Pasta::preparar(static_cast<int>(estado.range(0)));
    CPontosPST m;
    liberar(m);
    for (auto _ : estado) {
        m.carregar();
        benchmark::DoNotOptimize(m.lista.size());
        estado.PauseTiming();
        liberar(m);
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

void BM_Pesquisar(benchmark::State& estado) {
    Pasta::preparar(static_cast<int>(estado.range(0)));
    CPontosPST m;
    liberar(m);
    for (auto _ : estado) {
        m.pesquisar(QStringLiteral("sela"), 0);
        benchmark::DoNotOptimize(m.lista.size());
        estado.PauseTiming();
        liberar(m);
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

void BM_ProximoId(benchmark::State& estado) {
    Pasta::preparar(static_cast<int>(estado.range(0)));
    CPontosPST m;
    liberar(m);
    for (auto _ : estado) benchmark::DoNotOptimize(m.proximoId());
    estado.SetItemsProcessed(estado.iterations() * estado.range(0));
}

}  // namespace

BENCHMARK(BM_ListarELerArquivos)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Carregar)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pesquisar)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProximoId)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
