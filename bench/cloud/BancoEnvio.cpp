// Uploads over the loopback to a server of this benchmark's own that reads
// each request's body by its Content-Length, drops it and answers 200 "{}"
// (a thread per connection, Connection: close).
//
// Ours, each beside its bare baseline in the same run: enviarLotesArquivos
// of 64 files of 16 MiB (1 GiB) and of 500 files of 200 KiB, against a bare
// QNetworkAccessManager that posts each file as its own QHttpMultiPart over
// its QFile, six at a time. Each reports its throughput (bytes per second),
// the rise of the peak resident size over one upload ("picoMiB", VmHWM
// reset before each; at most 64 MiB) and the longest wait of a 10 ms timer
// on the thread that runs the upload ("latenciaMs"; at most 50 ms). The
// target is at least 0.9 of the bare throughput. The files are sparse, in
// the system's temporary folder, made once and removed at the end.

#include "cloud/EnvioArquivosNuvem.h"
#include "comum/ExecucaoBanco.h"
#include "comum/StatusProcesso.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = kKiB * 1024;

/// The loopback server: accepts until the process ends.
class ServidorBanco {
public:
    ServidorBanco() {
        m_escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int sim = 1;
        ::setsockopt(m_escuta, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(m_escuta, reinterpret_cast<sockaddr*>(&e), sizeof e) != 0 || ::listen(m_escuta, 128) != 0)
            std::abort();
        socklen_t n = sizeof e;
        ::getsockname(m_escuta, reinterpret_cast<sockaddr*>(&e), &n);
        m_porta = ntohs(e.sin_port);
        std::thread([this] { aceitar(); }).detach();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/api/v1/Storage/Upload/u/00/dcm").arg(m_porta); }

private:
    void aceitar() {
        for (;;) {
            const int c = ::accept4(m_escuta, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) continue;
            std::thread([c] { atender(c); }).detach();
        }
    }
    static void atender(int c) {
        std::string pedido;
        std::vector<char> b(256 * 1024);
        size_t fim = std::string::npos;
        while ((fim = pedido.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t n = ::read(c, b.data(), b.size());
            if (n <= 0) {
                ::close(c);
                return;
            }
            pedido.append(b.data(), size_t(n));
        }
        long long tamanho = 0;
        for (const char* nome : {"Content-Length:", "content-length:"}) {
            const size_t i = pedido.find(nome);
            if (i != std::string::npos && i < fim) tamanho = std::atoll(pedido.c_str() + i + std::strlen(nome));
        }
        for (long long lidos = (long long)(pedido.size() - fim - 4); lidos < tamanho;) {
            const ssize_t n = ::read(c, b.data(), b.size());
            if (n <= 0) break;
            lidos += n;
        }
        const std::string resposta =
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}";
        ::send(c, resposta.data(), resposta.size(), MSG_NOSIGNAL);
        ::shutdown(c, SHUT_WR);
        while (::read(c, b.data(), b.size()) > 0) {
        }
        ::close(c);
    }

    int m_escuta = -1;
    quint16 m_porta = 0;
};

ServidorBanco& servidor() {
    static ServidorBanco s;
    return s;
}

/// `n` sparse files of `bytes` each, made on first use.
QStringList arquivos(int n, qint64 bytes) {
    QStringList caminhos;
    for (int i = 0; i < n; ++i) {
        const QString c =
            QDir(QDir::tempPath())
                .filePath(QStringLiteral("ozra-banco-envio-%1-%2-%3.dcm").arg(::getpid()).arg(bytes).arg(i));
        if (QFileInfo(c).size() != bytes) {
            QFile f(c);
            f.open(QIODevice::WriteOnly);
            f.resize(bytes);
        }
        caminhos << c;
    }
    return caminhos;
}

void removerArquivos() {
    const QDir d(QDir::tempPath());
    for (const QString& n : d.entryList({QStringLiteral("ozra-banco-envio-%1-*").arg(::getpid())}, QDir::Files))
        QFile::remove(d.filePath(n));
}

void zerarPico() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

/// One upload's rise of the peak resident size (MiB) and the longest wait
/// of a 10 ms timer on this thread meanwhile (ms).
template <class F>
void medir(F&& enviar, double* pico, double* latencia) {
    QElapsedTimer relogio;
    qint64 ultimo = 0;
    qint64 maior = 0;
    QTimer t;
    t.setInterval(10);
    QObject::connect(&t, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        maior = qMax(maior, agora - ultimo);
        ultimo = agora;
    });
    zerarPico();
    const long antes = campoStatusKb("VmRSS:");
    relogio.start();
    t.start();
    enviar();
    t.stop();
    maior = qMax(maior, relogio.elapsed() - ultimo);
    *pico = double(campoStatusKb("VmHWM:") - antes) / 1024.0;
    *latencia = double(maior);
}

void relatar(benchmark::State& s, qint64 bytes, double pico, double latencia) {
    s.SetBytesProcessed(int64_t(s.iterations()) * bytes);
    s.counters["picoMiB"] = pico;
    s.counters["latenciaMs"] = latencia;
}

/// The bare baseline: each file its own multipart POST, six at a time.
bool enviarNu(QNetworkAccessManager& rede, const QStringList& caminhos) {
    QEventLoop laco;
    int proximo = 0;
    int rodando = 0;
    bool ok = true;
    std::function<void()> iniciar = [&] {
        while (proximo < caminhos.size() && rodando < 6) {
            auto* corpo = new QHttpMultiPart(QHttpMultiPart::FormDataType);
            auto* f = new QFile(caminhos[proximo], corpo);
            f->open(QIODevice::ReadOnly);
            QHttpPart parte;
            parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                            QStringLiteral("form-data; name=\"arquivo0\"; filename=\"%1\"")
                                .arg(QFileInfo(caminhos[proximo]).fileName()));
            parte.setBodyDevice(f);
            corpo->append(parte);
            QNetworkReply* r = rede.post(QNetworkRequest(QUrl(servidor().url())), corpo);
            corpo->setParent(r);
            ++proximo;
            ++rodando;
            QObject::connect(r, &QNetworkReply::finished, [&, r] {
                ok = ok && r->error() == QNetworkReply::NoError;
                r->deleteLater();
                --rodando;
                iniciar();
                if (rodando == 0) laco.quit();
            });
        }
    };
    iniciar();
    laco.exec();
    return ok;
}

void BM_NuaEnvio(benchmark::State& s) {
    const QStringList caminhos = arquivos(int(s.range(0)), s.range(1) * kKiB);
    QNetworkAccessManager rede;
    double pico = 0, latencia = 0;
    for (auto _ : s) {
        medir(
            [&] {
                if (!enviarNu(rede, caminhos)) s.SkipWithError("failed");
            },
            &pico, &latencia);
    }
    relatar(s, s.range(0) * s.range(1) * kKiB, pico, latencia);
}

void BM_EnviarLotesArquivos(benchmark::State& s) {
    const QStringList caminhos = arquivos(int(s.range(0)), s.range(1) * kKiB);
    CEnvioArquivosNuvem envio;
    double pico = 0, latencia = 0;
    for (auto _ : s) {
        medir(
            [&] {
                QString erro;
                if (!envio.enviarLotesArquivos(
                        servidor().url(), caminhos, [](int) {}, &erro))
                    s.SkipWithError(erro.toStdString().c_str());
            },
            &pico, &latencia);
    }
    relatar(s, s.range(0) * s.range(1) * kKiB, pico, latencia);
}

/// One upload per measure, in wall time, five times (the medians are what
/// the ratios compare).
void comum(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(repeticoesBanco(5));
}

}  // namespace

BENCHMARK(BM_NuaEnvio)->Args({64, 16 * 1024})->Args({500, 200})->Apply(comum);
BENCHMARK(BM_EnviarLotesArquivos)->Args({64, 16 * 1024})->Args({500, 200})->Apply(comum);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removerArquivos();
    return 0;
}
