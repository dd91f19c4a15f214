// The program's start as a user meets it, each run a process of its own
// started from here, against a bare Qt program that shows one window with
// one VTK render window (programa_nu_inicio), the two run one after the
// other in every repetition (which goes first alternates):
//   BM_InicioQuente    a warm start (a home the program has started in):
//                      from the process start to the welcome page painted;
//   BM_PrimeiroInicio  the first start in a fresh home holding only the
//                      example series the set-up writes (the shipped data
//                      is copied, the example's case is made);
//   BM_MemoriaOciosa   a warm start left idle on its welcome page: its
//                      resident memory once the start-up's work is over
//                      (the example case made) and a second has passed.
// Counters: "programa_ms" and "nu_ms" (the manual time is the program's),
// "razao_tempo" their ratio; "programa_mb" and "nu_mb" the resident memory
// idle, "razao_memoria" their ratio, and the program's parts "anon_mb",
// "arquivo_mb" (pages of its files, shared and droppable) and "shmem_mb".
// Read the medians. Goals: a warm start within 3 times the bare program,
// idle memory within 2 times.
//
// The program is run as its entry runs it (programaPrincipal, with the
// shipped data folder and the DICOM guard's child of the build), in this
// program's own executable started again in a child mode, which links what
// the program links; the welcome page's first paint is seen by an
// application event filter. The example series comes from OZRA_EXEMPLO,
// else the set-up's folder in the home; without it the program skips
// (exit 77).

#include "comum/ExecucaoBanco.h"
#include "comum/PinturaInicio.h"

#include "app/DadosDistribuidos.h"
#include "app/SaidaVtkLog.h"
#include "mainwindow/inicio/InicioPrograma.h"
#include "mainwindow/ui/PaginaInicioJanela.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const char* const kFilho = "OZRA_BANCO_INICIO_FILHO";

int ociosoMs() {
    return fumacaBanco() ? 200 : 1000;
}

/// Child mode: the program's entry, reporting the welcome page's paint.
int executarPrograma(char* argv0) {
    ozra::dados::definirPastaDistribuida(QStringLiteral(OZRA_DADOS_DISTRIBUIDOS));
    // Looked for beside this executable, the guard's child would be missing
    // and the example's series unreadable: the first start's case would fail
    // at once instead of being made.
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(QStringLiteral(OZRA_SONDA_DICOM));
    instalarSaidaVtkLog();
    struct Observador : ObservadorInicio {
        QUZ3dView* janela = nullptr;
        std::unique_ptr<MarcaPinturaInicio> marca;
        void janelaConstruida(QUZ3dView* j) override {
            janela = j;
            marca = std::make_unique<MarcaPinturaInicio>(
                [](QWidget* w) { return w->window()->objectName() == QLatin1String("frmWelcomeWorkstation"); },
                [this] { return janela && casoExemploEmPreparo(janela); }, ociosoMs());
        }
    } observador;
    char* args[] = {argv0, nullptr};
    return programaPrincipal(1, args, &observador);
}

std::string pastaExemplo() {
    if (const char* e = std::getenv("OZRA_EXEMPLO"); e && *e) return e;
    const char* h = std::getenv("HOME");
    return std::string(h ? h : "") + "/quz/3d/exemplos/FantasmaCBCT";
}

/// A fresh home holding the example series where the set-up writes it
/// (hard links where the file system allows, else copies).
std::unique_ptr<QTemporaryDir> novaCasa() {
    auto casa = std::make_unique<QTemporaryDir>(
        QDir(QString::fromLocal8Bit(pastaTemporariaBanco())).filePath(QStringLiteral("ozra-inicio-XXXXXX")));
    const QString origem = QString::fromStdString(pastaExemplo());
    const QString destino = casa->filePath(QStringLiteral("quz/3d/exemplos/FantasmaCBCT"));
    QDir().mkpath(destino);
    for (const QFileInfo& f : QDir(origem).entryInfoList(QDir::Files)) {
        const QString alvo = destino + QLatin1Char('/') + f.fileName();
        if (::link(QFile::encodeName(f.filePath()).constData(), QFile::encodeName(alvo).constData()) != 0)
            QFile::copy(f.filePath(), alvo);
    }
    return casa;
}

struct Resultado {
    bool ok = false;
    std::string erro;
    double ms = 0;
    double rssMb = 0, anonMb = 0, arquivoMb = 0, shmemMb = 0;
};

/// Starts `exe` with HOME `casa` (and the child mode when `filho`), and
/// reads its report; at most two minutes.
Resultado executar(const std::string& exe, const QString& casa, bool filho) {
    Resultado r;
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) == 0 || v.rfind(kFilho, 0) == 0 || v.rfind("OZRADX_RESPOSTAS=", 0) == 0) continue;
        ambiente.push_back(v);
    }
    ambiente.push_back("HOME=" + casa.toStdString());
    ambiente.push_back("OZRADX_RESPOSTAS=" + casa.toStdString() + "/respostas.jsonl");
    ambiente.push_back("OZRA_BANCO_OCIOSO_MS=" + std::to_string(ociosoMs()));
    if (filho) ambiente.push_back(std::string(kFilho) + "=1");
    std::vector<char*> envp;
    for (std::string& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string caminho = exe;
    char* argv[] = {caminho.data(), nullptr};

    int tubo[2];
    if (::pipe(tubo) != 0) {
        r.erro = "pipe";
        return r;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const long long t0 = MarcaPinturaInicio::agoraNs();
    const int falha = posix_spawn(&pid, caminho.c_str(), &acoes, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    ::close(tubo[1]);
    if (falha != 0) {
        ::close(tubo[0]);
        r.erro = "could not start " + exe;
        return r;
    }
    std::string saida;
    const long long limite = t0 + 120LL * 1000000000LL;
    while (saida.find('\n') == std::string::npos) {
        const long long resta = (limite - MarcaPinturaInicio::agoraNs()) / 1000000;
        if (resta <= 0) break;
        pollfd p{tubo[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(resta)) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n <= 0) break;
        saida.append(buf, static_cast<size_t>(n));
    }
    ::close(tubo[0]);
    ::kill(pid, SIGKILL);
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    long long pintado = 0;
    long rss = 0, anon = 0, arquivo = 0, shmem = 0;
    const size_t marca = saida.find("MARCA ");
    if (marca == std::string::npos ||
        std::sscanf(saida.c_str() + marca, "MARCA pintado_ns=%lld rss_kb=%ld anon_kb=%ld arquivo_kb=%ld shmem_kb=%ld",
                    &pintado, &rss, &anon, &arquivo, &shmem) != 5) {
        r.erro = exe + " reported no paint within two minutes";
        return r;
    }
    r.ok = true;
    r.ms = (pintado - t0) / 1e6;
    r.rssMb = rss / 1024.0;
    r.anonMb = anon / 1024.0;
    r.arquivoMb = arquivo / 1024.0;
    r.shmemMb = shmem / 1024.0;
    return r;
}

std::string g_programa;
std::string g_nu;
std::unique_ptr<QTemporaryDir> g_casaQuente;

/// One pair, the program first on every other call.
bool par(benchmark::State& st, const QString& casa, Resultado* programa, Resultado* nu) {
    static int vez = 0;
    if (vez++ % 2 == 0) {
        *programa = executar(g_programa, casa, true);
        *nu = executar(g_nu, casa, false);
    } else {
        *nu = executar(g_nu, casa, false);
        *programa = executar(g_programa, casa, true);
    }
    if (!programa->ok || !nu->ok) {
        st.SkipWithError((programa->ok ? nu->erro : programa->erro).c_str());
        return false;
    }
    return true;
}

void contadores(benchmark::State& st, const Resultado& p, const Resultado& n) {
    st.SetIterationTime(p.ms / 1000.0);
    st.counters["programa_ms"] = p.ms;
    st.counters["nu_ms"] = n.ms;
    st.counters["razao_tempo"] = p.ms / n.ms;
    st.counters["programa_mb"] = p.rssMb;
    st.counters["nu_mb"] = n.rssMb;
    st.counters["razao_memoria"] = p.rssMb / n.rssMb;
    st.counters["anon_mb"] = p.anonMb;
    st.counters["arquivo_mb"] = p.arquivoMb;
    st.counters["shmem_mb"] = p.shmemMb;
}

void BM_InicioQuente(benchmark::State& st) {
    for (auto _ : st) {
        Resultado p, n;
        if (!par(st, g_casaQuente->path(), &p, &n)) break;
        contadores(st, p, n);
    }
}

void BM_PrimeiroInicio(benchmark::State& st) {
    for (auto _ : st) {
        const std::unique_ptr<QTemporaryDir> casa = novaCasa();
        Resultado p, n;
        if (!par(st, casa->path(), &p, &n)) break;
        contadores(st, p, n);
    }
}

void BM_MemoriaOciosa(benchmark::State& st) {
    for (auto _ : st) {
        Resultado p, n;
        if (!par(st, g_casaQuente->path(), &p, &n)) break;
        contadores(st, p, n);
    }
}

#define OZRA_BANCO_INICIO(f)              \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->Iterations(1)                   \
        ->Repetitions(repeticoesBanco(5)) \
        ->UseManualTime()                 \
        ->ReportAggregatesOnly(true)

OZRA_BANCO_INICIO(BM_InicioQuente);
OZRA_BANCO_INICIO(BM_PrimeiroInicio);
OZRA_BANCO_INICIO(BM_MemoriaOciosa);

}  // namespace

int main(int argc, char** argv) {
    if (const char* f = std::getenv(kFilho); f && *f) return executarPrograma(argv[0]);
    if (!QFileInfo(QString::fromStdString(pastaExemplo())).isDir()) {
        std::printf("%s: skipped: no example series at %s (scripts/setup writes it)\n", program_invocation_short_name,
                    pastaExemplo().c_str());
        return kSaidaSemRecursos;
    }
    exigirRecursosBanco(2048, 600);
    char caminho[4096];
    const ssize_t n = ::readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0) return 1;
    caminho[n] = '\0';
    g_programa = caminho;
    g_nu = QFileInfo(QString::fromLocal8Bit(caminho))
               .absoluteDir()
               .filePath(QStringLiteral("programa_nu_inicio"))
               .toStdString();
    // The warm home: one start made there first, not measured.
    g_casaQuente = novaCasa();
    const Resultado aquecimento = executar(g_programa, g_casaQuente->path(), true);
    if (!aquecimento.ok) {
        std::fprintf(stderr, "%s: the first start in the warm home failed: %s\n", argv[0], aquecimento.erro.c_str());
        return 1;
    }
    const int r = rodarBancos(argc, argv, false);
    g_casaQuente.reset();
    return r;
}
