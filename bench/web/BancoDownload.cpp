// Downloads over the loopback from the download benchmarks' own server
// (comum/ServidorBanco.h).
//
// Ours, each beside its bare baseline in the same run:
// - requisicaoWeb to a file (256 MiB and 1 GiB) and baixarArquivo (1 GiB)
//   against a bare QNetworkAccessManager GET that writes each readyRead to
//   a QFile;
// - requisicaoWeb of 64 MiB as text against the bare GET's readAll;
// - baixarListaParalela of 45 x 20 MiB against 45 bare GETs started at once,
//   each written to its QFile.
// Each reports its throughput (bytes per second) and the rise of the peak
// resident size over one transfer ("picoMiB", VmHWM reset before each): for
// a file it must not grow with the file's size. The target is at least 0.9
// of the bare throughput. Files go to the system's temporary folder and are
// removed after each transfer.

#include "comum/ServidorBanco.h"
#include "comum/StatusProcesso.h"
#include "web/DownloadArquivo.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <unistd.h>

#include <memory>
#include <vector>

namespace {

QString arquivoTemporario(int i = 0) {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("ozra-banco-web-%1-%2.bin").arg(::getpid()).arg(i));
}

void relatar(benchmark::State& s, qint64 bytes, double pico) {
    s.SetBytesProcessed(int64_t(s.iterations()) * bytes);
    s.counters["picoMiB"] = pico;
}

// --- bare baselines ------------------------------------------------------

/// One bare GET, each readyRead written to `arquivo` (or kept, when null).
void bareGet(QNetworkAccessManager& rede, const QString& url, QFile* arquivo, QByteArray* corpo) {
    QNetworkReply* r = rede.get(QNetworkRequest(QUrl(url)));
    QEventLoop laco;
    if (arquivo) QObject::connect(r, &QNetworkReply::readyRead, [r, arquivo] { arquivo->write(r->readAll()); });
    QObject::connect(r, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    if (!r->isFinished()) laco.exec();
    if (arquivo) arquivo->write(r->readAll());
    if (corpo) *corpo = r->readAll();
    delete r;
}

void BM_NuaArquivo(benchmark::State& s) {
    const qint64 bytes = s.range(0) * kMiB;
    QNetworkAccessManager rede;
    double pico = 0;
    for (auto _ : s) {
        pico = picoMiB([&] {
            QFile f(arquivoTemporario());
            f.open(QIODevice::WriteOnly);
            bareGet(rede, servidor().url(bytes), &f, nullptr);
            f.close();
            if (f.size() != bytes) s.SkipWithError("short file");
        });
        QFile::remove(arquivoTemporario());
    }
    relatar(s, bytes, pico);
}

void BM_NuaTexto(benchmark::State& s) {
    const qint64 bytes = s.range(0) * kMiB;
    QNetworkAccessManager rede;
    double pico = 0;
    for (auto _ : s) {
        pico = picoMiB([&] {
            QByteArray corpo;
            bareGet(rede, servidor().url(bytes), nullptr, &corpo);
            // What the text form hands over: the body as text.
            const QString texto = QString::fromUtf8(corpo);
            if (corpo.size() != bytes) s.SkipWithError("short body");
            benchmark::DoNotOptimize(texto.size());
        });
    }
    relatar(s, bytes, pico);
}

void BM_NuaLista(benchmark::State& s) {
    const int n = int(s.range(0));
    const qint64 bytes = s.range(1) * kMiB;
    QNetworkAccessManager rede;
    double pico = 0;
    for (auto _ : s) {
        pico = picoMiB([&] {
            std::vector<std::unique_ptr<QFile>> arquivos;
            int restantes = n;
            QEventLoop laco;
            for (int i = 0; i < n; ++i) {
                arquivos.push_back(std::make_unique<QFile>(arquivoTemporario(i)));
                QFile* f = arquivos.back().get();
                f->open(QIODevice::WriteOnly);
                QNetworkReply* r = rede.get(QNetworkRequest(QUrl(servidor().url(bytes))));
                QObject::connect(r, &QNetworkReply::readyRead, [r, f] { f->write(r->readAll()); });
                QObject::connect(r, &QNetworkReply::finished, [r, f, &restantes, &laco] {
                    f->write(r->readAll());
                    f->close();
                    r->deleteLater();
                    if (--restantes == 0) laco.quit();
                });
            }
            laco.exec();
        });
        for (int i = 0; i < n; ++i) QFile::remove(arquivoTemporario(i));
    }
    relatar(s, n * bytes, pico);
}

// --- ours ------------------------------------------------------------------

void BM_RequisicaoWebArquivo(benchmark::State& s) {
    const qint64 bytes = s.range(0) * kMiB;
    double pico = 0;
    for (auto _ : s) {
        pico = picoMiB([&] {
            if (requisicaoWeb(servidor().url(bytes), arquivoTemporario()) != 0) s.SkipWithError("failed");
        });
        QFile::remove(arquivoTemporario());
    }
    relatar(s, bytes, pico);
}

void BM_RequisicaoWebTexto(benchmark::State& s) {
    const qint64 bytes = s.range(0) * kMiB;
    double pico = 0;
    for (auto _ : s) {
        pico = picoMiB([&] {
            QString texto;
            if (requisicaoWeb(servidor().url(bytes), QString(), 0, &texto) != 0) s.SkipWithError("failed");
            benchmark::DoNotOptimize(texto.size());
        });
    }
    relatar(s, bytes, pico);
}

void BM_BaixarArquivo(benchmark::State& s) {
    const qint64 bytes = s.range(0) * kMiB;
    double pico = 0;
    for (auto _ : s) {
        pico = picoMiB([&] {
            if (baixarArquivo(servidor().url(bytes).toLatin1(), QFile::encodeName(arquivoTemporario())) != 0)
                s.SkipWithError("failed");
        });
        QFile::remove(arquivoTemporario());
    }
    relatar(s, bytes, pico);
}

void BM_BaixarListaParalela(benchmark::State& s) {
    const int n = int(s.range(0));
    const qint64 bytes = s.range(1) * kMiB;
    double pico = 0;
    for (auto _ : s) {
        QList<QPair<QString, QString>> pares;
        for (int i = 0; i < n; ++i) pares.append({servidor().url(bytes), arquivoTemporario(i)});
        pico = picoMiB([&] { baixarListaParalela(pares); });
        for (int i = 0; i < n; ++i) {
            if (QFileInfo(arquivoTemporario(i)).size() != bytes) s.SkipWithError("missing file");
            QFile::remove(arquivoTemporario(i));
        }
    }
    relatar(s, n * bytes, pico);
}

/// One transfer per measure, in wall time, five times (the medians are
/// what the ratios compare).
void comum(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
}

}  // namespace

BENCHMARK(BM_NuaArquivo)->Arg(256)->Arg(1024)->Apply(comum);
BENCHMARK(BM_RequisicaoWebArquivo)->Arg(256)->Arg(1024)->Apply(comum);
BENCHMARK(BM_BaixarArquivo)->Arg(1024)->Apply(comum);
BENCHMARK(BM_NuaTexto)->Arg(64)->Apply(comum);
BENCHMARK(BM_RequisicaoWebTexto)->Arg(64)->Apply(comum);
BENCHMARK(BM_NuaLista)->Args({45, 20})->Apply(comum);
BENCHMARK(BM_BaixarListaParalela)->Args({45, 20})->Apply(comum);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
