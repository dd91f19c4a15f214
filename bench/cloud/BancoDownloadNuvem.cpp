// The case download of an appointment's cloud files (baixarArquivosNuvem)
// over the loopback, from the download benchmarks' own server
// (comum/ServidorBanco.h), beside a bare QNetworkAccessManager doing six
// GETs at a time, each reply written to its file as it reads, in the same
// run: 300 files of 4 MiB, and one of 1 GiB.
//
// Each reports its throughput (bytes per second), the rise of the peak
// resident size over one run ("picoMiB", VmHWM reset before each) and the
// longest the UI thread kept a 10 ms timer waiting beyond its period during
// it ("esperaMaxMs"). Goals: at least 0.9 of the bare throughput, a rise of
// at most 64 MiB, and no wait beyond 50 ms. Files go to a folder of the
// system's temporary folder and are removed after each run.

#include "app/CConfiguracaoGlobal.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"
#include "comum/ServidorBanco.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <list>
#include <memory>

namespace {

/// The longest gap between the ticks of a 10 ms timer, beyond its period.
class SondaEspera {
public:
    SondaEspera() {
        m_relogio.start();
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 agora = m_relogio.elapsed();
            m_maior = std::max(m_maior, agora - m_ultimo - 10);
            m_ultimo = agora;
        });
        m_timer.start();
    }
    double maiorMs() const { return double(std::max<qint64>(0, m_maior)); }

private:
    QElapsedTimer m_relogio;
    QTimer m_timer;
    qint64 m_ultimo = 0;
    qint64 m_maior = 0;
};

/// The storage list of `n` files of `bytes` each, on the server.
QVector<SArquivoNuvem> lista(int n, qint64 bytes) {
    QVector<SArquivoNuvem> r;
    for (int i = 0; i < n; ++i) {
        SArquivoNuvem a;
        a.pasta = QStringLiteral("00");
        a.nome = QStringLiteral("IM%1.dcm").arg(i, 4, 10, QLatin1Char('0'));
        a.tamanho = bytes;
        // The server reads the size from the path's first segment.
        a.link = servidor().url(bytes) + QStringLiteral("/00/") + a.nome;
        r << a;
    }
    return r;
}

void relatar(benchmark::State& s, qint64 bytes, double pico, double espera) {
    s.SetBytesProcessed(int64_t(s.iterations()) * bytes);
    s.counters["picoMiB"] = pico;
    s.counters["esperaMaxMs"] = espera;
}

/// Six bare GETs at a time, each readyRead written to its file.
void baixarNu(const QVector<SArquivoNuvem>& arquivos, const QString& pasta) {
    QNetworkAccessManager rede;
    std::list<int> pendentes;
    for (int i = 0; i < arquivos.size(); ++i) pendentes.push_back(i);
    int ativos = 0;
    QEventLoop laco;
    std::function<void()> iniciar = [&] {
        while (ativos < 6 && !pendentes.empty()) {
            const int i = pendentes.front();
            pendentes.pop_front();
            auto* f = new QFile(QDir(pasta).filePath(arquivos[i].nome));
            f->open(QIODevice::WriteOnly);
            QNetworkReply* r = rede.get(QNetworkRequest(QUrl(arquivos[i].link)));
            ++ativos;
            QObject::connect(r, &QNetworkReply::readyRead, [r, f] { f->write(r->readAll()); });
            QObject::connect(r, &QNetworkReply::finished, [&, r, f] {
                f->write(r->readAll());
                delete f;
                r->deleteLater();
                --ativos;
                iniciar();
                if (ativos == 0) laco.quit();
            });
        }
    };
    iniciar();
    if (ativos > 0) laco.exec();
}

void BM_NuaSeisDeCadaVez(benchmark::State& s) {
    const QVector<SArquivoNuvem> arquivos = lista(int(s.range(0)), s.range(1) * kMiB);
    double pico = 0, espera = 0;
    for (auto _ : s) {
        QTemporaryDir pasta;
        SondaEspera sonda;
        pico = picoMiB([&] { baixarNu(arquivos, pasta.path()); });
        espera = sonda.maiorMs();
        for (const SArquivoNuvem& a : arquivos)
            if (QFileInfo(QDir(pasta.path()).filePath(a.nome)).size() != a.tamanho) s.SkipWithError("short file");
    }
    relatar(s, s.range(0) * s.range(1) * kMiB, pico, espera);
}

void BM_BaixarArquivosNuvem(benchmark::State& s) {
    const QVector<SArquivoNuvem> arquivos = lista(int(s.range(0)), s.range(1) * kMiB);
    qint64 total = 0;
    for (const SArquivoNuvem& a : arquivos) total += a.tamanho;
    double pico = 0, espera = 0;
    for (auto _ : s) {
        QTemporaryDir raiz;
        SondaEspera sonda;
        ControleDownloadNuvem controle;
        int ultimo = -1;
        controle.progresso = [&ultimo](int p) { ultimo = p; };
        QStringList concluidos;
        pico = picoMiB([&] {
            if (baixarArquivosNuvem(arquivos, QString(), raiz.path(), total, &concluidos, controle))
                s.SkipWithError("failed");
        });
        espera = sonda.maiorMs();
        if (concluidos.size() != arquivos.size() || ultimo != 100) s.SkipWithError("missing file");
    }
    relatar(s, total, pico, espera);
}

/// One run per measure, in wall time, five times (the medians are what
/// the ratios compare).
void comum(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);
}

}  // namespace

BENCHMARK(BM_NuaSeisDeCadaVez)->Args({300, 4})->Args({1, 1024})->Apply(comum);
BENCHMARK(BM_BaixarArquivosNuvem)->Args({300, 4})->Args({1, 1024})->Apply(comum);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The storage service is the benchmark's loopback server.
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"),
                                      servidor().url(0).section(QLatin1Char('/'), 0, 2), false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
