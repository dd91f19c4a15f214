#include "platform/CGuardaDicom.h"

#include "platform/LogPlataforma.h"
#include "platform/protocolo/ProtocoloSondaDicom.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkType.h>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ozra::plataforma {

namespace {

using Relogio = std::chrono::steady_clock;
using namespace ozra::sonda;

constexpr const char* kNomeSonda = "ozra_dicom_sonda";
/// Requests queued ahead of the child at most (bytes); the rest follow as it answers.
constexpr std::size_t kJanelaEnvio = 64 * 1024;
/// Pause that lets answers gather after some arrived (see atenderLote).
constexpr std::chrono::microseconds kEsperaJuntar(500);
/// How long the parent looks for an answer before it sleeps in poll: one
/// header takes the child some tens of microseconds, and a sleep and
/// wake-up costs about as much again.
constexpr std::chrono::microseconds kGiro(60);
/// How often a volume read that can be cancelled looks at its flag.
constexpr int kEsperaCancelamentoMs = 10;

std::mutex g_mutexCaminho;
QString g_caminhoSonda;

QString caminhoExecutavel() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString nomeSinal(int s) {
    switch (s) {
        case SIGABRT: return QStringLiteral("SIGABRT");
        case SIGSEGV: return QStringLiteral("SIGSEGV");
        case SIGBUS: return QStringLiteral("SIGBUS");
        case SIGILL: return QStringLiteral("SIGILL");
        case SIGFPE: return QStringLiteral("SIGFPE");
        case SIGKILL: return QStringLiteral("SIGKILL");
        default: return QStringLiteral("sinal %1").arg(s);
    }
}

int restanteMs(Relogio::time_point limite) {
    const auto r = std::chrono::duration_cast<std::chrono::milliseconds>(limite - Relogio::now()).count();
    return r <= 0 ? 0 : static_cast<int>(r > 1000000 ? 1000000 : r);
}

/// The processor time a child used so far, in nanoseconds; -1 when it
/// cannot be known (the child is gone).
long long tempoProcessadorNs(pid_t pid) {
    clockid_t relogio;
    timespec t{};
    if (pid <= 0 || ::clock_getcpuclockid(pid, &relogio) != 0 || ::clock_gettime(relogio, &t) != 0) return -1;
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

/// The child's scheduling state, as /proc/<pid>/stat gives it: 'R' runs or
/// waits for a processor, 'D' waits for the disk, 'S' sleeps; 0 when it
/// cannot be read.
char estadoProcesso(pid_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray linha = f.read(512);
    // The state follows the command name, which is in parentheses and may
    // hold spaces or parentheses of its own.
    const int fecha = linha.lastIndexOf(')');
    if (fecha < 0 || fecha + 2 >= linha.size()) return 0;
    return linha.at(fecha + 2);
}

/// The time a request gives the child, judged by the child's own work
/// rather than by the clock alone: on a loaded machine a child waits for a
/// processor or the disk, and a good file must not be dropped for that.
/// When the time on the clock has passed, the child keeps going while it
/// works or waits for a processor: it is stopped when it used the whole
/// time again in processor time since then (it spins), when it did no work
/// for a while and sleeps (it is blocked), or when it waited for the disk
/// for the whole time again without any work. A check only reads the child's clock once
/// the time on the clock has passed: renewing it for every answer costs
/// nothing.
class Prazo {
public:
    Prazo() : Prazo(-1, 0) {}
    Prazo(pid_t pid, int limiteMs) : pid_(pid), limite_(std::chrono::milliseconds(limiteMs)) { renovar(); }

    /// Starts the time again (an answer came).
    void renovar() {
        fim_ = Relogio::now() + limite_;
        cpuFim_ = -1;
    }

    /// How long to wait before looking again, in milliseconds; 0 when the
    /// time is up.
    int esperaMs() {
        const int r = restanteMs(fim_);
        if (r > 0) return r;
        const long long cpu = tempoProcessadorNs(pid_);
        if (cpu < 0) return 0;
        const long long limiteNs = std::chrono::duration_cast<std::chrono::nanoseconds>(limite_).count();
        const auto agora = Relogio::now();
        if (cpuFim_ < 0) {
            // The clock's time has just passed: from here on, the child's work.
            cpuFim_ = cpu;
            ultimoTrabalho_ = agora;
        } else if (cpu - cpuFim_ >= limiteNs) {
            return 0;
        } else if (cpu != cpuUltimo_) {
            ultimoTrabalho_ = agora;
        } else {
            // No work since the last look. Waiting for a processor, the child
            // gets one in the end (and one that spins is stopped by its
            // processor time above); waiting for the disk, it is given the
            // whole time again; asleep, it waits for something that does
            // not come.
            const char estado = estadoProcesso(pid_);
            if (estado != 'R' && (estado != 'D' || agora - ultimoTrabalho_ >= limite_)) return 0;
        }
        cpuUltimo_ = cpu;
        // Looked at again after a quarter of the time (50 ms to 1 s): a child
        // waiting for a processor gets one well within that.
        const auto passo =
            std::clamp<Relogio::duration>(limite_ / 4, std::chrono::milliseconds(50), std::chrono::seconds(1));
        fim_ = agora + passo;
        return restanteMs(fim_);
    }

private:
    pid_t pid_;
    Relogio::duration limite_;
    Relogio::time_point fim_;
    /// When the child's processor time last moved, once the clock's time
    /// passed.
    Relogio::time_point ultimoTrabalho_;
    /// The child's processor time when the clock's time passed (-1: not
    /// yet), and at the last look.
    long long cpuFim_ = -1;
    long long cpuUltimo_ = -1;
};

void anexarPedido(std::string& saida, std::uint32_t sequencia, const QVector<TagDicom>& tags,
                  const QByteArray& caminho) {
    EscritaQuadro q(PedidoCabecalho);
    q.u32(sequencia);
    q.u32(static_cast<std::uint32_t>(tags.size()));
    for (const TagDicom& t : tags) {
        q.u16(t.grupo);
        q.u16(t.elemento);
    }
    q.texto(caminho.constData(), static_cast<std::size_t>(caminho.size()));
    saida += q.fechar();
}

/// `bytes` as a QByteArray, sharing `igual`'s data when it holds the same
/// bytes: the files of a series repeat most of their texts, so most elements
/// then cost no allocation.
QByteArray compartilhado(const char* bytes, std::size_t n, const QByteArray* igual) {
    if (igual && static_cast<std::size_t>(igual->size()) == n && std::memcmp(igual->constData(), bytes, n) == 0)
        return *igual;
    return QByteArray(bytes, static_cast<int>(n));
}

/// Decodes one answer frame (payload only) into `r`, sharing texts with the
/// previous file's result `anterior` (may be null); false when malformed.
bool lerResposta(const char* p, std::size_t n, std::uint32_t& sequencia, CabecalhoDicom& r,
                 const CabecalhoDicom* anterior) {
    LeituraQuadro l(p, n);
    std::uint8_t tipo = 0, lido = 0;
    std::uint32_t nElementos = 0;
    const char* t = nullptr;
    std::size_t tn = 0;
    if (!l.u8(tipo) || tipo != RespostaCabecalho || !l.u32(sequencia) || !l.u8(lido) || !l.texto(t, tn)) return false;
    r.lido = lido != 0;
    r.motivo = r.lido ? QString() : QString::fromUtf8(t, static_cast<int>(tn));
    if (!l.u32(nElementos)) return false;
    // Every element takes at least 12 bytes: no count larger than the frame.
    if (nElementos > l.restante() / 12) return false;
    r.elementos.clear();
    r.elementos.reserve(static_cast<int>(nElementos));
    for (std::uint32_t i = 0; i < nElementos; ++i) {
        ElementoCabecalhoDicom e;
        const char* np = nullptr;
        const char* vp = nullptr;
        std::size_t nn = 0, vn = 0;
        if (!l.u16(e.grupo) || !l.u16(e.elemento) || !l.texto(np, nn) || !l.texto(vp, vn)) return false;
        const ElementoCabecalhoDicom* par = nullptr;
        if (anterior && i < static_cast<std::uint32_t>(anterior->elementos.size())) {
            par = &anterior->elementos[static_cast<int>(i)];
            if (par->grupo != e.grupo || par->elemento != e.elemento) par = nullptr;
        }
        e.nome = compartilhado(np, nn, par ? &par->nome : nullptr);
        e.valor = compartilhado(vp, vn, par ? &par->valor : nullptr);
        r.elementos.push_back(std::move(e));
    }
    if (!r.lido && r.motivo.isEmpty()) r.motivo = QStringLiteral("o leitor DICOM recusou o arquivo");
    return true;
}

/// What identifies a file's content for the memory of harmful files: its
/// path, size and modification time.
QString assinaturaArquivo(const QString& caminho) {
    const QFileInfo fi(caminho);
    return QStringLiteral("%1|%2|%3")
        .arg(fi.absoluteFilePath())
        .arg(fi.size())
        .arg(fi.lastModified().toMSecsSinceEpoch());
}

void registrarIlegivel(const CabecalhoDicom& r) {
    escreverLog(QStringLiteral("[DICOM] Arquivo ilegivel, ignorado: %1 (%2)").arg(r.caminho, r.motivo));
}

/// One child process and its end of the channel.
struct Filho {
    pid_t pid = -1;
    int fd = -1;
    /// Bytes received from the child that do not make a whole frame yet.
    std::string entrada;

    Filho() = default;
    Filho(const Filho&) = delete;
    Filho& operator=(const Filho&) = delete;
    ~Filho() { encerrar(false); }

    /// Waits for the child's end (killing it first when asked, or when it
    /// does not end on its own within a moment) and describes how it ended.
    QString encerrar(bool matar) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
        entrada.clear();
        if (pid <= 0) return {};
        if (matar) ::kill(pid, SIGKILL);
        int estado = 0;
        pid_t r = 0;
        for (int i = 0; i < 100; ++i) {
            r = ::waitpid(pid, &estado, WNOHANG);
            if (r != 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (r == 0) {
            ::kill(pid, SIGKILL);
            r = ::waitpid(pid, &estado, 0);
        }
        pid = -1;
        if (r <= 0) return QStringLiteral("o verificador terminou");
        if (WIFSIGNALED(estado))
            return QStringLiteral("a leitura derrubou o verificador (%1)").arg(nomeSinal(WTERMSIG(estado)));
        return QStringLiteral("o verificador terminou com o codigo %1").arg(WEXITSTATUS(estado));
    }

    /// True when the child is running; reaps one that ended while idle.
    bool vivo() {
        if (pid <= 0) return false;
        int estado = 0;
        if (::waitpid(pid, &estado, WNOHANG) == 0) return true;
        pid = -1;
        encerrar(false);
        return false;
    }

    /// Fills `entrada` with what the child sent within the time; false on
    /// end of stream, error or time-out (`esgotado` tells which).
    bool receber(Prazo& prazo, bool& esgotado) {
        esgotado = false;
        for (;;) {
            const int espera = prazo.esperaMs();
            if (espera == 0) {
                esgotado = true;
                return false;
            }
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, espera);
            if (r < 0 && errno == EINTR) continue;
            if (r == 0) continue;  // the loop looks at the time
            if (r < 0) return false;
            char buf[16384];
            const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) return false;
            entrada.append(buf, static_cast<std::size_t>(n));
            return true;
        }
    }

    /// Looks for an answer for a moment without sleeping; true when bytes
    /// came (appended to `entrada`). An ended stream or an error is left to
    /// the caller's poll.
    bool aguardarBreve() {
        const auto fim = Relogio::now() + kGiro;
        do {
            char buf[65536];
            const ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (got > 0) {
                entrada.append(buf, static_cast<std::size_t>(got));
                return true;
            }
            if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return false;
        } while (Relogio::now() < fim);
        return false;
    }

    /// Starts the child and waits for its greeting.
    bool iniciar(int limiteMemoriaMb, int limiteVolumeMb, int limiteTempoMs, int& iniciados, QString& erro) {
        const QString caminho = CGuardaDicom::caminhoSonda();
        const QFileInfo fi(caminho);
        if (caminho.isEmpty() || !fi.isFile() || !fi.isExecutable()) {
            erro = QStringLiteral("verificador DICOM nao encontrado (%1)").arg(caminho);
            return false;
        }
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
            erro = QStringLiteral("sem canal para o verificador DICOM: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        // The child's end goes to descriptor 3 there; keep it clear of 0..3
        // here so the redirections cannot overwrite it.
        const int filho = ::fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
        ::close(sv[1]);
        if (filho < 0) {
            ::close(sv[0]);
            erro = QStringLiteral("sem canal para o verificador DICOM");
            return false;
        }
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&acoes, filho, kDescritorCanal);
        posix_spawnattr_t atributos;
        posix_spawnattr_init(&atributos);
        sigset_t vazio, padrao;
        sigemptyset(&vazio);
        sigemptyset(&padrao);
        // Signals the program ignores would stay ignored in the child.
        for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGABRT, SIGALRM}) sigaddset(&padrao, s);
        posix_spawnattr_setsigmask(&atributos, &vazio);
        posix_spawnattr_setsigdefault(&atributos, &padrao);
        posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        const QByteArray programa = QFile::encodeName(caminho);
        const QByteArray memoria = QByteArray::number(limiteMemoriaMb);
        const QByteArray volume = QByteArray::number(limiteVolumeMb);
        char* argv[] = {const_cast<char*>(programa.constData()), const_cast<char*>("--memoria-mb"),
                        const_cast<char*>(memoria.constData()),  const_cast<char*>("--memoria-volume-mb"),
                        const_cast<char*>(volume.constData()),   nullptr};
        pid_t novo = -1;
        const int r = ::posix_spawn(&novo, programa.constData(), &acoes, &atributos, argv, environ);
        posix_spawn_file_actions_destroy(&acoes);
        posix_spawnattr_destroy(&atributos);
        ::close(filho);
        if (r != 0) {
            ::close(sv[0]);
            erro = QStringLiteral("o verificador DICOM nao iniciou: %1").arg(QString::fromLocal8Bit(std::strerror(r)));
            return false;
        }
        pid = novo;
        fd = sv[0];
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ++iniciados;
        entrada.clear();

        Prazo prazo(pid, limiteTempoMs);
        for (;;) {
            const std::uint32_t n = comprimentoQuadro(entrada.data(), entrada.size());
            if (n > kMaximoQuadro) break;
            if (n > 0 && entrada.size() >= 4 + n) {
                LeituraQuadro l(entrada.data() + 4, n);
                std::uint8_t tipo = 0;
                std::uint32_t versao = 0;
                if (!l.u8(tipo) || tipo != Saudacao || !l.u32(versao) || versao != kVersaoProtocolo) break;
                entrada.erase(0, 4 + n);
                return true;
            }
            bool esgotado = false;
            if (!receber(prazo, esgotado)) break;
        }
        erro = QStringLiteral("o verificador DICOM nao respondeu (%1)").arg(encerrar(true));
        return false;
    }

    /// Takes the next whole frame's payload out of `entrada`: 1 done, 0 not
    /// yet whole, -1 a length no frame has.
    int proximoQuadro(std::string& quadro) {
        const std::uint32_t q = comprimentoQuadro(entrada.data(), entrada.size());
        if (q > kMaximoQuadro) return -1;
        if (q == 0 || entrada.size() < 4 + static_cast<std::size_t>(q)) return 0;
        quadro.assign(entrada, 4, q);
        entrada.erase(0, 4 + static_cast<std::size_t>(q));
        return 1;
    }

    /// Sends all of `bytes` within the time, with `anexo` (a descriptor, or
    /// -1) travelling along with the first byte.
    bool enviarTudo(const std::string& bytes, Prazo& prazo, int anexo = -1) {
        std::size_t enviado = 0;
        while (enviado < bytes.size()) {
            iovec v{const_cast<char*>(bytes.data() + enviado), bytes.size() - enviado};
            msghdr m{};
            m.msg_iov = &v;
            m.msg_iovlen = 1;
            alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(int))];
            if (anexo >= 0 && enviado == 0) {
                m.msg_control = controle;
                m.msg_controllen = sizeof controle;
                cmsghdr* c = CMSG_FIRSTHDR(&m);
                c->cmsg_level = SOL_SOCKET;
                c->cmsg_type = SCM_RIGHTS;
                c->cmsg_len = CMSG_LEN(sizeof(int));
                std::memcpy(CMSG_DATA(c), &anexo, sizeof(int));
            }
            const ssize_t w = ::sendmsg(fd, &m, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (w > 0) {
                enviado += static_cast<std::size_t>(w);
                continue;
            }
            if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
            pollfd p{fd, POLLOUT, 0};
            const int espera = prazo.esperaMs();
            if (espera == 0) return false;
            ::poll(&p, 1, espera);
        }
        return true;
    }
};

/// Maps the pages of a volume the children filled into this process, so
/// that the image is ready as a reader's own buffer would be, without a
/// fault per page on first use; a large one by several threads, each on its
/// own share. Where the kernel cannot do it ahead, the pages come on use.
void mapearPaginas(void* base, std::size_t tamanho, std::size_t threads) {
    constexpr std::size_t kPorThread = std::size_t(32) << 20;
    const std::size_t pagina = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t k = std::max<std::size_t>(1, std::min(threads, tamanho / kPorThread));
    const std::size_t parte = (tamanho / k + pagina - 1) / pagina * pagina;
    auto mapear = [&](std::size_t i) {
        char* de = static_cast<char*>(base) + i * parte;
        const std::size_t n = std::min(parte, tamanho - std::min(tamanho, i * parte));
        if (n) ::madvise(de, n, MADV_POPULATE_WRITE);
    };
    std::vector<std::thread> ts;
    for (std::size_t i = 1; i < k; ++i) ts.emplace_back(mapear, i);
    mapear(0);
    for (std::thread& t : ts) t.join();
}

/// The volume in the shared memory, mapped into this process: without
/// `origens` as the children wrote it; with them, slice i from offset
/// `origens[i]` of the memory (each run of consecutive slots in one
/// mapping), the header page first. Null when it cannot be mapped.
void* mapearVolume(int memoria, std::size_t total, std::size_t fatia, const std::vector<std::uint64_t>& origens) {
    if (origens.empty()) {
        void* base = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, memoria, 0);
        return base == MAP_FAILED ? nullptr : base;
    }
    // The whole range is reserved first so that the slices land side by side.
    void* reserva = ::mmap(nullptr, total, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserva == MAP_FAILED) return nullptr;
    char* base = static_cast<char*>(reserva);
    auto mapear = [&](std::size_t destino, std::uint64_t origem, std::size_t n) {
        return ::mmap(base + destino, n, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, memoria,
                      static_cast<off_t>(origem)) != MAP_FAILED;
    };
    bool ok = kCabecalhoMemoria + origens.size() * fatia == total && mapear(0, 0, kCabecalhoMemoria);
    for (std::size_t i = 0; ok && i < origens.size();) {
        std::size_t j = i + 1;
        while (j < origens.size() && origens[j] == origens[j - 1] + fatia) ++j;
        ok = mapear(kCabecalhoMemoria + i * fatia, origens[i], (j - i) * fatia);
        i = j;
    }
    if (!ok) {
        ::munmap(reserva, total);
        return nullptr;
    }
    return reserva;
}

enum class Interrupcao { Nenhuma, Fim, Tempo, Protocolo };

constexpr const char* kTempoEsgotado = "tempo de leitura esgotado";

/// True for the reason of a file the child ran out of time on.
bool porTempo(const QString& motivo) {
    return motivo.startsWith(QLatin1String(kTempoEsgotado));
}

/// The reason given for a file when the child stopped on it.
QString textoInterrupcao(Filho& f, Interrupcao motivo, int limiteTempoMs) {
    switch (motivo) {
        case Interrupcao::Tempo:
            f.encerrar(true);
            return QStringLiteral("%1 (%2 ms)").arg(QLatin1String(kTempoEsgotado)).arg(limiteTempoMs);
        case Interrupcao::Protocolo: f.encerrar(true); return QStringLiteral("resposta invalida do verificador DICOM");
        default: return f.encerrar(false);
    }
}

}  // namespace

struct CGuardaDicom::Privado {
    mutable std::mutex mutex;
    int limiteMemoriaMb = 512;
    int limiteVolumeMb = 2048;
    int limiteTempoMs = 10000;
    /// Children sharing one volume: one per processor, two at least (the
    /// parent waits meanwhile) and six at most (past that the files' headers
    /// and the plan, read by one child, are all that is left to gain on).
    int processosVolume = int(std::clamp(std::thread::hardware_concurrency(), 2u, 6u));
    int iniciados = 0;
    std::mutex mutexInicio;
    /// The first reads headers, plans volumes and converts; the others join
    /// it for the voxels of a volume. They stay alive between calls.
    std::vector<std::unique_ptr<Filho>> filhos;
    std::uint32_t sequencia = 0;
    /// Files that killed or hung a child (by assinaturaArquivo), with the
    /// reason: later calls report them unreadable at once instead of taking
    /// a child down again. Filled from the threads of a shared list too.
    std::mutex mutexNocivos;
    QHash<QString, QString> nocivos;

    void lembrarNocivo(const QString& arquivo, const QString& motivo) {
        std::lock_guard<std::mutex> trava(mutexNocivos);
        nocivos.insert(assinaturaArquivo(arquivo), motivo);
    }
    /// The reason a file is known to be harmful; empty when it is not.
    QString nocivo(const QString& arquivo) {
        std::lock_guard<std::mutex> trava(mutexNocivos);
        if (nocivos.isEmpty()) return {};
        return nocivos.value(assinaturaArquivo(arquivo));
    }

    Privado() { filhos.push_back(std::make_unique<Filho>()); }

    /// Child `k` running (started when it is not); false with the reason.
    bool garantir(std::size_t k, QString& erro) {
        // Children checking shares of one list restart their own child from
        // their own thread; the list of children does not grow meanwhile.
        std::lock_guard<std::mutex> trava(mutexInicio);
        while (filhos.size() <= k) filhos.push_back(std::make_unique<Filho>());
        Filho& f = *filhos[k];
        if (f.vivo()) return true;
        return f.iniciar(limiteMemoriaMb, limiteVolumeMb, limiteTempoMs, iniciados, erro);
    }

    QVector<CabecalhoDicom> lerCabecalhos(const QStringList& arquivos, const QVector<TagDicom>& tags,
                                          int processos = 1);
    void lerCabecalhosCom(std::size_t k, const QStringList& arquivos, const QVector<TagDicom>& tags,
                          QVector<CabecalhoDicom>& r);
    Interrupcao pedirUm(const std::string& quadro, std::uint8_t tipoResposta, std::uint32_t seq, int tempoMs,
                        std::string& resposta, std::size_t filho = 0);
    /// `interrompido` (when given) tells a child that died or hung on the
    /// request from one that could not be started.
    bool pedirComRepeticao(const std::string& quadro, std::uint8_t tipoResposta, std::uint32_t seq, int tempoMs,
                           std::string& resposta, QString& erro, std::size_t filho = 0, bool* interrompido = nullptr);

    /// One slice request of a volume: where its voxels go in the shared
    /// memory, how many slices the file holds, and the file.
    struct PedidoFatiaVolume {
        std::uint64_t deslocamento = 0;
        std::uint32_t quantas = 1;
        QByteArray arquivo;
    };
    /// What every slice of one volume read shares.
    struct FormatoFatias {
        std::uint8_t leitor = 0, tipo = 0, componentes = 1;
        std::uint32_t largura = 0, altura = 0;
    };
    /// Hands the requests to children 0 to k - 1 in contiguous shares, all
    /// at once, and takes their answers. Per request, `estado` becomes 1
    /// read, 2 refused or 3 the child stopped on it (`motivos` says why).
    /// False, with the reason, when a child cannot be started, or when
    /// `cancelar` became true (the children still reading are stopped).
    bool lerFatias(const std::vector<PedidoFatiaVolume>& pedidos, const FormatoFatias& formato, int memoria,
                   std::uint64_t total, std::size_t k, std::vector<int>& estado, std::vector<QString>& motivos,
                   QString& erro, const std::atomic<bool>* cancelar = nullptr);
    VolumeDicom lerVolume(const PedidoVolumeDicom& pedido);
    bool converter(const QString& origem, const QString& destino, QString& motivo);
    /// The rewrite in the child of `tipoPedido` (a conversion, or an
    /// anonymised copy with the patient name `nome`) into a file beside the
    /// target, renamed into place when whole.
    bool reescrever(std::uint8_t tipoPedido, const QString& origem, const QString& destino, const QByteArray& nome,
                    QString& motivo, const QByteArray& chave = QByteArray());
    ResultadoSerieDicom gravarSerie(const PedidoSerieDicom& pedido);

    /// Sends the files from `proximo` on and takes their answers until all
    /// are in or the child stops answering; returns why it stopped.
    Interrupcao atenderLote(Filho& f, const QStringList& arquivos, const QVector<TagDicom>& tags,
                            QVector<CabecalhoDicom>& r, int& proximo) {
        std::string& entrada = f.entrada;
        const int fd = f.fd;
        const int n = arquivos.size();
        int aEnviar = proximo;
        std::string saida;
        std::size_t enviado = 0;
        bool podeEnviar = true;
        bool fimDoFluxo = false;
        bool juntar = false;
        const auto inicio = Relogio::now();
        const int primeiro = proximo;
        Prazo prazo(f.pid, limiteTempoMs);
        while (proximo < n) {
            if (enviado == saida.size()) {
                saida.clear();
                enviado = 0;
            }
            while (podeEnviar && aEnviar < n && saida.size() - enviado < kJanelaEnvio) {
                anexarPedido(saida, static_cast<std::uint32_t>(aEnviar), tags, QFile::encodeName(arquivos[aEnviar]));
                ++aEnviar;
            }
            // Whole answers first: the child may have answered before it died.
            for (;;) {
                const std::uint32_t q = comprimentoQuadro(entrada.data(), entrada.size());
                if (q > kMaximoQuadro) return Interrupcao::Protocolo;
                if (q == 0 || entrada.size() < 4 + static_cast<std::size_t>(q)) break;
                std::uint32_t sequencia = 0;
                CabecalhoDicom& atual = r[proximo];
                if (!lerResposta(entrada.data() + 4, q, sequencia, atual, proximo > 0 ? &r[proximo - 1] : nullptr) ||
                    sequencia != static_cast<std::uint32_t>(proximo))
                    return Interrupcao::Protocolo;
                entrada.erase(0, 4 + static_cast<std::size_t>(q));
                if (!atual.lido) registrarIlegivel(atual);
                ++proximo;
                prazo.renovar();
                if (proximo == n) return Interrupcao::Nenhuma;
            }
            if (fimDoFluxo) return Interrupcao::Fim;

            // While answers keep coming, let a few gather before waiting
            // again: a wake-up per file costs more than the parse itself;
            // but no longer than the files left should take at the pace so
            // far, so the last answers are not kept waiting. Otherwise, with
            // nothing left to send, look for the answer a moment before
            // sleeping.
            const bool pausar = juntar && n - proximo > 1 && proximo > primeiro;
            if (pausar) {
                const auto resto = (Relogio::now() - inicio) / (proximo - primeiro) * (n - proximo);
                std::this_thread::sleep_for(resto < kEsperaJuntar ? resto : kEsperaJuntar);
            }
            juntar = false;
            if (!pausar && !(podeEnviar && enviado < saida.size()) && f.aguardarBreve()) {
                juntar = true;
                continue;
            }
            const bool querEnviar = podeEnviar && enviado < saida.size();
            pollfd p{fd, static_cast<short>(POLLIN | (querEnviar ? POLLOUT : 0)), 0};
            const int espera = prazo.esperaMs();
            if (espera == 0) return Interrupcao::Tempo;
            const int pr = ::poll(&p, 1, espera);
            if (pr < 0 && errno == EINTR) continue;
            if (pr < 0) return Interrupcao::Fim;
            if (pr == 0) continue;  // the loop sees the deadline
            if (querEnviar && (p.revents & POLLOUT)) {
                const ssize_t w =
                    ::send(fd, saida.data() + enviado, saida.size() - enviado, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (w > 0)
                    enviado += static_cast<std::size_t>(w);
                else if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                    podeEnviar = false;  // the child is gone; read what it left
            }
            if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
                for (;;) {
                    char buf[65536];
                    const ssize_t got = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                    if (got > 0) {
                        entrada.append(buf, static_cast<std::size_t>(got));
                        juntar = true;
                        continue;
                    }
                    if (got < 0 && errno == EINTR) continue;
                    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) fimDoFluxo = true;
                    break;
                }
            }
        }
        return Interrupcao::Nenhuma;
    }
};

namespace {

/// Frees the voxels of a volume: the mapping starts one header before them
/// and holds its own size there.
void liberarMapeamento(void* voxels) {
    char* base = static_cast<char*>(voxels) - kCabecalhoMemoria;
    std::uint64_t total = 0;
    std::memcpy(&total, base, sizeof total);
    ::munmap(base, static_cast<std::size_t>(total));
}

std::uint8_t codigoLeitor(LeitorDicom l) {
    switch (l) {
        case LeitorDicom::Vtk: return LeitorVtk;
        case LeitorDicom::ItkSerie: return LeitorItkSerie;
        case LeitorDicom::ItkPasta: return LeitorItkPasta;
        case LeitorDicom::Gdcm: return LeitorGdcm;
    }
    return 0;
}

QString textoDe(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

/// What the child planned for a volume (RespostaPlanoVolume).
struct Plano {
    bool ok = false;
    QString motivo;
    int tipo = 0;
    int componentes = 1;
    std::uint32_t dim[3] = {0, 0, 0};
    double espacamento[3] = {1, 1, 1};
    double origem[3] = {0, 0, 0};
    double direcao[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::string paciente, estudo, serie;
    QStringList series;
    struct Fatia {
        std::uint32_t indice, primeira, quantas;
    };
    std::vector<Fatia> fatias;
    /// Per series, the list indices of its files.
    std::vector<std::vector<std::uint32_t>> arquivosSeries;
};

bool lerPlano(const std::string& q, std::uint32_t nArquivos, Plano& p) {
    LeituraQuadro l(q.data(), q.size());
    std::uint8_t tipo = 0, ok = 0, escalar = 0, comp = 0;
    std::uint32_t seq = 0, nSeries = 0, nFatias = 0;
    std::string motivo;
    if (!l.u8(tipo) || !l.u32(seq) || !l.u8(ok) || !l.texto(motivo) || !l.u8(escalar) || !l.u8(comp)) return false;
    for (std::uint32_t& v : p.dim)
        if (!l.u32(v)) return false;
    if (!l.f64(p.espacamento, 3) || !l.f64(p.origem, 3) || !l.f64(p.direcao, 9)) return false;
    if (!l.texto(p.paciente) || !l.texto(p.estudo) || !l.texto(p.serie) || !l.u32(nSeries) ||
        nSeries > l.restante() / 4)
        return false;
    for (std::uint32_t i = 0; i < nSeries; ++i) {
        std::string t;
        if (!l.texto(t)) return false;
        p.series << textoDe(t);
    }
    if (!l.u32(nFatias) || nFatias > l.restante() / 12) return false;
    std::uint64_t fatiasVistas = 0;
    for (std::uint32_t i = 0; i < nFatias; ++i) {
        Plano::Fatia f{};
        if (!l.u32(f.indice) || !l.u32(f.primeira) || !l.u32(f.quantas)) return false;
        // Files of the list only, filling the slices in order.
        if (f.indice >= nArquivos || f.primeira != fatiasVistas || f.quantas == 0) return false;
        fatiasVistas += f.quantas;
        p.fatias.push_back(f);
    }
    std::uint32_t nListas = 0;
    if (!l.u32(nListas) || nListas > nSeries) return false;
    for (std::uint32_t i = 0; i < nListas; ++i) {
        std::uint32_t n = 0;
        if (!l.u32(n) || n > l.restante() / 4) return false;
        std::vector<std::uint32_t> indices(n);
        for (std::uint32_t& k : indices)
            if (!l.u32(k) || k >= nArquivos) return false;
        p.arquivosSeries.push_back(std::move(indices));
    }
    p.ok = ok != 0;
    p.motivo = textoDe(motivo);
    p.tipo = escalar;
    p.componentes = comp;
    if (p.ok && (fatiasVistas != p.dim[2] || p.dim[0] == 0 || p.dim[1] == 0 || tamanhoEscalar(p.tipo) == 0 ||
                 p.componentes < 1))
        return false;
    return true;
}

/// The regular files of a folder by name (its subfolders are not read).
QStringList arquivosDaPasta(const QString& pasta) {
    QDir d(pasta);
    QStringList r;
    for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) r << fi.absoluteFilePath();
    return r;
}

}  // namespace

Interrupcao CGuardaDicom::Privado::pedirUm(const std::string& quadro, std::uint8_t tipoResposta, std::uint32_t seq,
                                           int tempoMs, std::string& resposta, std::size_t filho) {
    Filho& f = *filhos[filho];
    Prazo prazo(f.pid, tempoMs);
    if (!f.enviarTudo(quadro, prazo)) return f.vivo() ? Interrupcao::Tempo : Interrupcao::Fim;
    for (;;) {
        const int q = f.proximoQuadro(resposta);
        if (q < 0) return Interrupcao::Protocolo;
        if (q > 0) {
            LeituraQuadro l(resposta.data(), resposta.size());
            std::uint8_t tipo = 0;
            std::uint32_t s = 0;
            if (!l.u8(tipo) || tipo != tipoResposta || !l.u32(s) || s != seq) return Interrupcao::Protocolo;
            return Interrupcao::Nenhuma;
        }
        bool esgotado = false;
        if (!f.receber(prazo, esgotado)) return esgotado ? Interrupcao::Tempo : Interrupcao::Fim;
    }
}

bool CGuardaDicom::Privado::pedirComRepeticao(const std::string& quadro, std::uint8_t tipoResposta, std::uint32_t seq,
                                              int tempoMs, std::string& resposta, QString& erro, std::size_t filho,
                                              bool* interrompido) {
    if (interrompido) *interrompido = false;
    // A death is tried once more on a fresh child (it may have died idle).
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (!garantir(filho, erro)) return false;
        const Interrupcao i = pedirUm(quadro, tipoResposta, seq, tempoMs, resposta, filho);
        if (i == Interrupcao::Nenhuma) return true;
        erro = textoInterrupcao(*filhos[filho], i, tempoMs);
        if (interrompido) *interrompido = true;
        if (i != Interrupcao::Fim) return false;
    }
    return false;
}

bool CGuardaDicom::Privado::lerFatias(const std::vector<PedidoFatiaVolume>& pedidos, const FormatoFatias& formato,
                                      int memoria, std::uint64_t total, std::size_t k, std::vector<int>& estado,
                                      std::vector<QString>& motivos, QString& erro, const std::atomic<bool>* cancelar) {
    const std::size_t nf = pedidos.size();
    estado.assign(nf, 0);
    motivos.assign(nf, QString());
    k = std::max<std::size_t>(1, std::min(k, nf));
    // Contiguous shares of the requests, about equal in number.
    struct Parte {
        std::size_t filho = 0;
        std::size_t de = 0, ate = 0;  // requests [de, ate)
        std::size_t respondidas = 0;
        std::string saida;
        std::size_t enviado = 0;
        Prazo prazo;
        bool ativa = true;
    };
    std::vector<Parte> partes;
    for (std::size_t i = 0, de = 0; i < k; ++i) {
        const std::size_t ate = (i + 1 == k) ? nf : std::max(de + 1, nf * (i + 1) / k);
        if (de >= nf) break;
        Parte pt;
        pt.filho = i;
        pt.de = de;
        pt.ate = std::min(ate, nf);
        de = pt.ate;
        partes.push_back(std::move(pt));
    }
    for (Parte& pt : partes) {
        if (!garantir(pt.filho, erro)) return false;
        Filho& f = *filhos[pt.filho];
        EscritaQuadro m(PedidoMemoria);
        m.u64(total);
        Prazo envio(f.pid, limiteTempoMs);
        if (!f.enviarTudo(m.fechar(), envio, memoria)) {
            motivos[pt.de] = textoInterrupcao(f, Interrupcao::Fim, limiteTempoMs);
            estado[pt.de] = 3;
            pt.ativa = false;
            continue;
        }
        for (std::size_t i = pt.de; i < pt.ate; ++i) {
            const PedidoFatiaVolume& pf = pedidos[i];
            EscritaQuadro r(PedidoFatia);
            r.u32(static_cast<std::uint32_t>(i));
            r.u8(formato.leitor);
            r.u8(formato.tipo);
            r.u8(formato.componentes);
            r.u32(formato.largura);
            r.u32(formato.altura);
            r.u32(pf.quantas);
            r.u64(pf.deslocamento);
            r.u8(i + 1 == pt.ate ? 1 : 0);
            r.texto(pf.arquivo.constData(), static_cast<std::size_t>(pf.arquivo.size()));
            pt.saida += r.fechar();
        }
        pt.prazo = Prazo(f.pid, limiteTempoMs);
    }
    // Every child's requests out and answers in, all at once.
    for (;;) {
        std::vector<pollfd> pfs;
        std::vector<Parte*> quem;
        int espera = 1000000;
        // A cancel is seen within this.
        if (cancelar) espera = kEsperaCancelamentoMs;
        if (cancelar && *cancelar) {
            // The children hold requests not answered yet: they are stopped
            // rather than drained, and started again when next needed.
            for (Parte& pt : partes)
                if (pt.ativa) filhos[pt.filho]->encerrar(true);
            erro = QStringLiteral("leitura cancelada");
            return false;
        }
        for (Parte& pt : partes) {
            if (!pt.ativa) continue;
            Filho& f = *filhos[pt.filho];
            const bool querEnviar = pt.enviado < pt.saida.size();
            pfs.push_back({f.fd, static_cast<short>(POLLIN | (querEnviar ? POLLOUT : 0)), 0});
            quem.push_back(&pt);
            espera = std::min(espera, pt.prazo.esperaMs());
        }
        if (pfs.empty()) break;
        const int pr = ::poll(pfs.data(), pfs.size(), espera);
        if (pr < 0 && errno == EINTR) continue;
        for (std::size_t j = 0; j < pfs.size(); ++j) {
            Parte& pt = *quem[j];
            Filho& f = *filhos[pt.filho];
            Interrupcao parou = Interrupcao::Nenhuma;
            if (pfs[j].revents & POLLOUT) {
                const ssize_t w = ::send(f.fd, pt.saida.data() + pt.enviado, pt.saida.size() - pt.enviado,
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
                if (w > 0) pt.enviado += static_cast<std::size_t>(w);
            }
            bool fim = false;
            if (pfs[j].revents & (POLLIN | POLLHUP | POLLERR)) {
                for (;;) {
                    char buf[65536];
                    const ssize_t got = ::recv(f.fd, buf, sizeof buf, MSG_DONTWAIT);
                    if (got > 0) {
                        f.entrada.append(buf, static_cast<std::size_t>(got));
                        continue;
                    }
                    if (got < 0 && errno == EINTR) continue;
                    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) fim = true;
                    break;
                }
            }
            // Whole answers first: the child may have answered before it died.
            std::string r;
            for (;;) {
                const int qq = f.proximoQuadro(r);
                if (qq == 0) break;
                LeituraQuadro l(r.data(), r.size());
                std::uint8_t tipo = 0, ok = 0;
                std::uint32_t s = 0;
                std::string motivo;
                const std::size_t esperado = pt.de + pt.respondidas;
                if (qq < 0 || !l.u8(tipo) || tipo != RespostaFatia || !l.u32(s) || s != esperado || !l.u8(ok) ||
                    !l.texto(motivo)) {
                    parou = Interrupcao::Protocolo;
                    break;
                }
                estado[esperado] = ok ? 1 : 2;
                motivos[esperado] = textoDe(motivo);
                ++pt.respondidas;
                pt.prazo.renovar();
            }
            if (pt.de + pt.respondidas == pt.ate && parou == Interrupcao::Nenhuma) {
                pt.ativa = false;
                continue;
            }
            if (parou == Interrupcao::Nenhuma && fim) parou = Interrupcao::Fim;
            if (parou == Interrupcao::Nenhuma && pt.prazo.esperaMs() == 0) parou = Interrupcao::Tempo;
            if (parou != Interrupcao::Nenhuma) {
                const std::size_t culpado = pt.de + pt.respondidas;
                if (culpado < pt.ate) {
                    estado[culpado] = 3;
                    motivos[culpado] = textoInterrupcao(f, parou, limiteTempoMs);
                } else {
                    textoInterrupcao(f, parou, limiteTempoMs);
                }
                pt.ativa = false;
            }
        }
    }
    return true;
}

VolumeDicom CGuardaDicom::Privado::lerVolume(const PedidoVolumeDicom& pedido) {
    VolumeDicom v;
    auto falhar = [&v](const QString& motivo) {
        v.lido = false;
        v.motivo = motivo;
        v.imagem = nullptr;
        escreverLog(QStringLiteral("[DICOM] Volume nao lido: %1").arg(motivo));
        return v;
    };
    const auto cancelada = [&pedido] { return pedido.cancelar && pedido.cancelar->load(); };
    const auto desistir = [&v, &falhar] {
        v.cancelado = true;
        return falhar(QStringLiteral("leitura cancelada"));
    };
    QStringList arquivos = pedido.arquivos;
    if (!pedido.pasta.isEmpty()) {
        if (!QFileInfo(pedido.pasta).isDir())
            return falhar(QStringLiteral("pasta nao encontrada: %1").arg(pedido.pasta));
        arquivos = arquivosDaPasta(pedido.pasta);
    }
    // Every file's header first, each on its own: a file that takes the
    // child down is named and left out before any reader sees the list.
    // Files without rows (a DICOMDIR, a report) hold no image.
    const int processos = pedido.processos > 0 ? pedido.processos : processosVolume;
    const QVector<CabecalhoDicom> cab = lerCabecalhos(
        arquivos,
        {{0x0028, 0x0002}, {0x0028, 0x0008}, {0x0028, 0x0010}, {0x0028, 0x0011}, {0x0028, 0x0100}, {0x0028, 0x0103}},
        processos);
    if (cancelada()) return desistir();
    QStringList bons;
    // One size of single-frame grey slices in every file, as their headers
    // say, and their stored sample (16-bit: signed or not).
    std::uint32_t linhas = 0, colunas = 0;
    QByteArray amostra;
    bool fatiasIguais = true;
    const auto valor = [](const CabecalhoDicom& c, quint16 g, quint16 e) {
        const ElementoCabecalhoDicom* x = c.buscar(g, e);
        return x ? x->valor.trimmed() : QByteArray();
    };
    for (const CabecalhoDicom& c : cab) {
        const ElementoCabecalhoDicom* l = c.lido ? c.buscar(0x0028, 0x0010) : nullptr;
        if (l) {
            bons << QFileInfo(c.caminho).absoluteFilePath();
            const std::uint32_t nl = l->valor.trimmed().toUInt();
            const std::uint32_t nc = valor(c, 0x0028, 0x0011).toUInt();
            const QByteArray a =
                valor(c, 0x0028, 0x0100) + '/' + valor(c, 0x0028, 0x0103) + '/' + valor(c, 0x0028, 0x0002);
            if (bons.size() == 1) {
                linhas = nl;
                colunas = nc;
                amostra = a;
            }
            fatiasIguais = fatiasIguais && nl == linhas && nc == colunas && a == amostra && nl > 0 && nc > 0 &&
                           valor(c, 0x0028, 0x0008).toUInt() <= 1;
        } else if (!c.lido) {
            v.arquivosIgnorados << c.caminho;
            if (porTempo(c.motivo)) v.arquivosDemorados << c.caminho;
        }
    }
    QHash<QString, int> mortes;
    const std::uint8_t leitor = codigoLeitor(pedido.leitor);
    const QByteArray serie = pedido.serie.toUtf8();
    const std::uint64_t fisica = std::uint64_t(::sysconf(_SC_PHYS_PAGES)) * std::uint64_t(::sysconf(_SC_PAGESIZE));
    const std::uint64_t pagina = std::uint64_t(::sysconf(_SC_PAGESIZE));
    for (int rodada = 0; rodada <= arquivos.size() + 1; ++rodada) {
        if (cancelada()) return desistir();
        if (bons.isEmpty()) return falhar(QStringLiteral("nenhum arquivo DICOM legivel"));
        // The reader's own order and geometry of the whole list.
        const std::uint32_t seq = ++sequencia;
        EscritaQuadro q(PedidoPlanoVolume);
        q.u32(seq);
        q.u8(leitor);
        q.texto(serie.constData(), static_cast<std::size_t>(serie.size()));
        q.u32(static_cast<std::uint32_t>(bons.size()));
        for (const QString& a : bons) {
            const QByteArray c = QFile::encodeName(a);
            q.texto(c.constData(), static_cast<std::size_t>(c.size()));
        }
        const std::string quadroPlano = q.fechar();
        std::string resposta;
        QString erro;
        // The plan reads every header: more files, more time.
        const int tempoPlano = limiteTempoMs * (1 + bons.size() / 100);
        const std::size_t k = std::max<std::size_t>(1, std::min<std::size_t>(std::size_t(processos), bons.size()));

        // The readers make one slice of every single-frame file whatever its
        // place in the series (ITK's in floats, VTK's in the stored 16-bit
        // samples), so while a child of its own plans the series (its file
        // scan is the longest serial step) the others already read every
        // file into a slot of its own; the slots are then mapped in the
        // plan's order, which needs slots of whole pages. The plan decides
        // only which slots make the volume, and whether the slots' kind was
        // the right guess.
        const bool itk = leitor == LeitorItkSerie || leitor == LeitorItkPasta;
        int tipoAntecipado = 0;
        if (itk)
            tipoAntecipado = VTK_FLOAT;
        else if (leitor == LeitorVtk && amostra == "16/1/1")
            tipoAntecipado = VTK_SHORT;
        else if (leitor == LeitorVtk && amostra == "16/0/1")
            tipoAntecipado = VTK_UNSIGNED_SHORT;
        const std::uint64_t fatiaAntecipada =
            std::uint64_t(linhas) * colunas * std::uint64_t(tamanhoEscalar(tipoAntecipado));
        const std::uint64_t totalAntecipado = kCabecalhoMemoria + fatiaAntecipada * std::uint64_t(bons.size());
        int memoriaAntecipada = -1;
        std::vector<int> estadoAntecipado;
        std::vector<QString> motivosAntecipados;
        std::size_t planejador = 0;
        if (rodada == 0 && tipoAntecipado != 0 && fatiasIguais && processos >= 2 && bons.size() >= 8 * processos &&
            fatiaAntecipada > 0 && fatiaAntecipada % pagina == 0 && totalAntecipado <= fisica / 2 &&
            garantir(k, erro)) {
            memoriaAntecipada = ::memfd_create("ozra-volume-dicom", MFD_CLOEXEC);
            if (memoriaAntecipada >= 0 && ::ftruncate(memoriaAntecipada, static_cast<off_t>(totalAntecipado)) != 0) {
                ::close(memoriaAntecipada);
                memoriaAntecipada = -1;
            }
        }
        bool planoLido = false;
        if (memoriaAntecipada >= 0) {
            planejador = k;
            std::vector<PedidoFatiaVolume> pedidos(static_cast<std::size_t>(bons.size()));
            for (std::size_t j = 0; j < pedidos.size(); ++j) {
                pedidos[j].deslocamento = kCabecalhoMemoria + fatiaAntecipada * j;
                pedidos[j].arquivo = QFile::encodeName(bons[static_cast<int>(j)]);
            }
            const FormatoFatias formato{leitor, static_cast<std::uint8_t>(tipoAntecipado), 1, colunas, linhas};
            QString erroPlano;
            std::thread plano([&] {
                planoLido = pedirComRepeticao(quadroPlano, RespostaPlanoVolume, seq, tempoPlano, resposta, erroPlano,
                                              planejador);
            });
            const bool fatiasLidas = lerFatias(pedidos, formato, memoriaAntecipada, totalAntecipado, k,
                                               estadoAntecipado, motivosAntecipados, erro, pedido.cancelar);
            plano.join();
            if (!fatiasLidas) {
                ::close(memoriaAntecipada);
                return cancelada() ? desistir() : falhar(erro);
            }
            erro = erroPlano;
        } else {
            planoLido = pedirComRepeticao(quadroPlano, RespostaPlanoVolume, seq, tempoPlano, resposta, erro);
        }
        auto largarAntecipada = [&] {
            if (memoriaAntecipada >= 0) ::close(memoriaAntecipada);
            memoriaAntecipada = -1;
        };
        if (cancelada()) {
            largarAntecipada();
            return desistir();
        }
        if (!planoLido) {
            largarAntecipada();
            return falhar(QStringLiteral("a serie nao pode ser lida (%1)").arg(erro));
        }
        Plano plano;
        if (!lerPlano(resposta, static_cast<std::uint32_t>(bons.size()), plano)) {
            largarAntecipada();
            textoInterrupcao(*filhos[planejador], Interrupcao::Protocolo, limiteTempoMs);
            return falhar(QStringLiteral("resposta invalida do verificador DICOM"));
        }
        if (!plano.ok) {
            largarAntecipada();
            return falhar(plano.motivo);
        }

        const std::uint64_t fatia = std::uint64_t(plano.dim[0]) * plano.dim[1] * std::uint64_t(plano.componentes) *
                                    std::uint64_t(tamanhoEscalar(plano.tipo));
        const std::uint64_t bytes = fatia * plano.dim[2];
        const std::uint64_t total = kCabecalhoMemoria + bytes;
        // Hostile files may claim any size and decode to it slice by slice:
        // a volume larger than half the machine's memory is refused before
        // the children fill it.
        if (bytes == 0 || bytes / fatia != plano.dim[2] || bytes > fisica / 2) {
            largarAntecipada();
            return falhar(QStringLiteral("volume grande demais para a memoria (%1 x %2 x %3)")
                              .arg(plano.dim[0])
                              .arg(plano.dim[1])
                              .arg(plano.dim[2]));
        }
        const std::size_t nf = plano.fatias.size();
        // Per plan entry: 0 pending, 1 read, 2 refused, 3 the child stopped on it.
        std::vector<int> estado(nf, 0);
        std::vector<QString> motivos(nf);
        // The slots read ahead serve when the plan is made of them: slices
        // of their kind and size, one file each, no file twice.
        bool antecipadas = memoriaAntecipada >= 0 && plano.tipo == tipoAntecipado && plano.componentes == 1 &&
                           plano.dim[0] == colunas && plano.dim[1] == linhas && fatia == fatiaAntecipada;
        std::vector<bool> usado(static_cast<std::size_t>(bons.size()), false);
        for (std::size_t i = 0; antecipadas && i < nf; ++i) {
            const Plano::Fatia& pf = plano.fatias[i];
            antecipadas = pf.quantas == 1 && !usado[pf.indice];
            if (!antecipadas) break;
            usado[pf.indice] = true;
            estado[i] = estadoAntecipado[pf.indice];
            motivos[i] = motivosAntecipados[pf.indice];
        }
        int memoria = -1;
        std::vector<std::uint64_t> origens;
        if (antecipadas) {
            memoria = memoriaAntecipada;
            memoriaAntecipada = -1;
            // Slots outside the plan (another series) give their pages back.
            for (std::size_t j = 0; j < usado.size(); ++j)
                if (!usado[j])
                    ::fallocate(memoria, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                                static_cast<off_t>(kCabecalhoMemoria + fatiaAntecipada * j),
                                static_cast<off_t>(fatiaAntecipada));
            for (const Plano::Fatia& pf : plano.fatias) origens.push_back(kCabecalhoMemoria + fatia * pf.indice);
        } else {
            largarAntecipada();
            std::fill(estado.begin(), estado.end(), 0);
            memoria = ::memfd_create("ozra-volume-dicom", MFD_CLOEXEC);
            if (memoria < 0 || ::ftruncate(memoria, static_cast<off_t>(total)) != 0) {
                if (memoria >= 0) ::close(memoria);
                return falhar(QStringLiteral("memoria insuficiente para o volume"));
            }
            std::vector<PedidoFatiaVolume> pedidos(nf);
            for (std::size_t i = 0; i < nf; ++i) {
                const Plano::Fatia& pf = plano.fatias[i];
                pedidos[i].deslocamento = kCabecalhoMemoria + fatia * pf.primeira;
                pedidos[i].quantas = pf.quantas;
                pedidos[i].arquivo = QFile::encodeName(bons[static_cast<int>(pf.indice)]);
            }
            const FormatoFatias formato{leitor, static_cast<std::uint8_t>(plano.tipo),
                                        static_cast<std::uint8_t>(plano.componentes), plano.dim[0], plano.dim[1]};
            if (!lerFatias(pedidos, formato, memoria, total, std::min<std::size_t>(k, nf), estado, motivos, erro,
                           pedido.cancelar)) {
                ::close(memoria);
                return cancelada() ? desistir() : falhar(erro);
            }
        }

        bool completo = true;
        for (std::size_t i = 0; i < nf; ++i) completo = completo && estado[i] == 1;
        if (completo) {
            void* base =
                mapearVolume(memoria, static_cast<std::size_t>(total), static_cast<std::size_t>(fatia), origens);
            ::close(memoria);
            if (!base) return falhar(QStringLiteral("memoria insuficiente para o volume"));
            mapearPaginas(base, static_cast<std::size_t>(total), k);
            std::memcpy(base, &total, sizeof total);
            vtkSmartPointer<vtkDataArray> voxels =
                vtkSmartPointer<vtkDataArray>::Take(vtkDataArray::CreateDataArray(plano.tipo));
            voxels->SetNumberOfComponents(plano.componentes);
            voxels->SetVoidArray(static_cast<char*>(base) + kCabecalhoMemoria,
                                 static_cast<vtkIdType>(bytes / std::uint64_t(tamanhoEscalar(plano.tipo))), 0,
                                 vtkAbstractArray::VTK_DATA_ARRAY_USER_DEFINED);
            voxels->SetArrayFreeFunction(&liberarMapeamento);
            voxels->SetName("DICOMImage");
            auto img = vtkSmartPointer<vtkImageData>::New();
            img->SetDimensions(int(plano.dim[0]), int(plano.dim[1]), int(plano.dim[2]));
            img->SetSpacing(plano.espacamento);
            img->SetOrigin(plano.origem);
            img->SetDirectionMatrix(plano.direcao);
            img->GetPointData()->SetScalars(voxels);
            v.lido = true;
            v.imagem = img;
            v.nomePaciente = QByteArray::fromStdString(plano.paciente);
            v.uidEstudo = QByteArray::fromStdString(plano.estudo);
            v.serieLida = textoDe(plano.serie);
            v.series = plano.series;
            for (const std::vector<std::uint32_t>& lista : plano.arquivosSeries) {
                QStringList arquivos;
                for (std::uint32_t k : lista) arquivos << bons[static_cast<int>(k)];
                v.arquivosSeries << arquivos;
            }
            for (const Plano::Fatia& pf : plano.fatias) v.arquivosLidos << bons[static_cast<int>(pf.indice)];
            return v;
        }
        ::close(memoria);
        // Files the reader refused, or that stopped the child twice, are left
        // out and the series is read again without them.
        QStringList fora;
        for (std::size_t i = 0; i < nf; ++i) {
            const QString& a = bons[static_cast<int>(plano.fatias[i].indice)];
            if (estado[i] == 2 || (estado[i] == 3 && ++mortes[a] > 1)) {
                if (estado[i] == 3) lembrarNocivo(a, motivos[i]);
                if (estado[i] == 3 && porTempo(motivos[i])) v.arquivosDemorados << a;
                fora << a;
                escreverLog(QStringLiteral("[DICOM] Arquivo ilegivel, ignorado: %1 (%2)").arg(a, motivos[i]));
            }
        }
        for (const QString& a : fora) bons.removeAll(a);
        v.arquivosIgnorados += fora;
    }
    return falhar(QStringLiteral("a serie nao pode ser lida"));
}

bool CGuardaDicom::Privado::converter(const QString& origem, const QString& destino, QString& motivo) {
    return reescrever(PedidoConversao, origem, destino, QByteArray(), motivo);
}

bool CGuardaDicom::Privado::reescrever(std::uint8_t tipoPedido, const QString& origem, const QString& destino,
                                       const QByteArray& nome, QString& motivo, const QByteArray& chave) {
    // Written beside the target and renamed into place when whole: a failed
    // rewrite leaves the target as it was.
    // The header first, on its own: a hostile file that GDCM's image reader
    // would spin on for the whole time limit is usually refused here at once.
    const CabecalhoDicom c = lerCabecalhos(QStringList{origem}, {{0x0028, 0x0010}}).value(0);
    if (!c.lido) {
        motivo = c.motivo;
        return false;
    }
    const QFileInfo alvo(destino);
    const QString temporario =
        alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName() + QStringLiteral(".%1.parcial").arg(::getpid());
    QFile::remove(temporario);
    const std::uint32_t seq = ++sequencia;
    EscritaQuadro q(static_cast<TipoMensagem>(tipoPedido));
    q.u32(seq);
    const QByteArray o = QFile::encodeName(QFileInfo(origem).absoluteFilePath());
    const QByteArray t = QFile::encodeName(temporario);
    q.texto(o.constData(), static_cast<std::size_t>(o.size()));
    q.texto(t.constData(), static_cast<std::size_t>(t.size()));
    if (tipoPedido == PedidoAnonimizacao) {
        q.texto(nome.constData(), static_cast<std::size_t>(nome.size()));
        q.texto(chave.constData(), static_cast<std::size_t>(chave.size()));
    }
    const TipoMensagem tipoResposta = tipoPedido == PedidoAnonimizacao ? RespostaAnonimizacao : RespostaConversao;
    std::string resposta;
    bool ok = false;
    bool interrompido = false;
    const bool respondeu =
        pedirComRepeticao(q.fechar(), tipoResposta, seq, limiteTempoMs, resposta, motivo, 0, &interrompido);
    if (interrompido && !respondeu) lembrarNocivo(origem, motivo);
    if (respondeu) {
        LeituraQuadro l(resposta.data(), resposta.size());
        std::uint8_t tipo = 0, lido = 0;
        std::uint32_t s = 0;
        std::string m;
        if (l.u8(tipo) && l.u32(s) && l.u8(lido) && l.texto(m)) {
            ok = lido != 0;
            motivo = textoDe(m);
        } else {
            motivo = QStringLiteral("resposta invalida do verificador DICOM");
        }
    }
    if (ok) {
        if (::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(destino).constData()) != 0) {
            ok = false;
            motivo = QStringLiteral("o arquivo convertido nao pode ser posto no lugar: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    if (!ok) {
        QFile::remove(temporario);
        if (motivo.isEmpty()) motivo = QStringLiteral("o arquivo nao pode ser convertido");
        escreverLog(QStringLiteral("[DICOM] Arquivo nao convertido: %1 (%2)").arg(origem, motivo));
    }
    return ok;
}

ResultadoSerieDicom CGuardaDicom::Privado::gravarSerie(const PedidoSerieDicom& p) {
    ResultadoSerieDicom r;
    const auto falhar = [&r](const QString& motivo) {
        r.gravada = false;
        r.motivo = motivo;
        escreverLog(QStringLiteral("[DICOM] Serie nao gravada: %1").arg(motivo));
        return r;
    };
    std::uint64_t voxels = 1;
    for (int d : p.dimensoes) voxels *= d > 0 ? std::uint64_t(d) : 0;
    if (voxels == 0 || p.arquivos.size() != p.dimensoes[2]) return falhar(QStringLiteral("serie sem fatias"));
    const std::uint64_t total = kCabecalhoMemoria + voxels * sizeof(std::int16_t);

    // The voxels, written once into memory the child reads.
    const int memoria = ::memfd_create("ozra-serie-dicom", MFD_CLOEXEC);
    if (memoria < 0 || ::ftruncate(memoria, static_cast<off_t>(total)) != 0) {
        if (memoria >= 0) ::close(memoria);
        return falhar(QStringLiteral("memoria insuficiente para a serie"));
    }
    struct Fechar {
        int fd;
        ~Fechar() { ::close(fd); }
    } fechar{memoria};
    {
        void* base = ::mmap(nullptr, static_cast<std::size_t>(total), PROT_READ | PROT_WRITE, MAP_SHARED, memoria, 0);
        if (base == MAP_FAILED) return falhar(QStringLiteral("memoria insuficiente para a serie"));
        if (p.preencher) p.preencher(reinterpret_cast<std::int16_t*>(static_cast<char*>(base) + kCabecalhoMemoria));
        ::munmap(base, static_cast<std::size_t>(total));
    }

    // Each file beside its target, renamed into place by the child.
    QStringList temporarios;
    for (const QString& a : p.arquivos) {
        const QFileInfo alvo(a);
        temporarios << alvo.absolutePath() + QStringLiteral("/.") + alvo.fileName() +
                           QStringLiteral(".%1.parcial").arg(::getpid());
    }
    const std::uint32_t seq = ++sequencia;
    EscritaQuadro q(PedidoSerieDerivada);
    q.u32(seq);
    for (int v : p.dimensoes) q.u32(static_cast<std::uint32_t>(v));
    for (int v : p.inicio) q.u32(static_cast<std::uint32_t>(v));
    for (double v : p.espacamento) q.f64(v);
    for (double v : p.origem) q.f64(v);
    for (double v : p.direcao) q.f64(v);
    q.u32(static_cast<std::uint32_t>(p.arquivos.size()));
    for (int i = 0; i < p.arquivos.size(); ++i) {
        const QByteArray a = QFile::encodeName(QFileInfo(p.arquivos[i]).absoluteFilePath());
        const QByteArray t = QFile::encodeName(temporarios[i]);
        q.texto(a.constData(), static_cast<std::size_t>(a.size()));
        q.texto(t.constData(), static_cast<std::size_t>(t.size()));
    }
    q.u32(static_cast<std::uint32_t>(p.elementos.size()));
    for (const ElementoSerieDicom& e : p.elementos) {
        q.u16(e.tag.grupo);
        q.u16(e.tag.elemento);
        q.texto(e.valor.constData(), static_cast<std::size_t>(e.valor.size()));
    }
    const std::string pedido = q.fechar();
    EscritaQuadro m(PedidoMemoria);
    m.u64(total);
    const std::string anuncio = m.fechar();
    // A slice takes the child a few milliseconds: a long series is given time in proportion.
    const int tempoMs = static_cast<int>(std::min<long long>(
        std::numeric_limits<int>::max(), static_cast<long long>(limiteTempoMs) * (1 + p.dimensoes[2] / 64)));
    const QDateTime inicio = QDateTime::currentDateTime();

    std::string resposta;
    QString erro;
    bool respondeu = false;
    // A death is tried once more on a fresh child (it may have died idle).
    for (int tentativa = 0; tentativa < 2 && !respondeu; ++tentativa) {
        if (!garantir(0, erro)) break;
        Filho& f = *filhos[0];
        Prazo envio(f.pid, limiteTempoMs);
        Interrupcao i = Interrupcao::Fim;
        if (f.enviarTudo(anuncio, envio, memoria)) i = pedirUm(pedido, RespostaSerieDerivada, seq, tempoMs, resposta);
        if (i == Interrupcao::Nenhuma) {
            respondeu = true;
            break;
        }
        erro = textoInterrupcao(f, i, tempoMs);
        if (i != Interrupcao::Fim) break;
    }
    bool ok = false;
    std::uint32_t escritos = 0;
    if (respondeu) {
        LeituraQuadro l(resposta.data(), resposta.size());
        std::uint8_t tipo = 0, lido = 0;
        std::uint32_t s = 0, n = 0;
        std::string motivo;
        if (l.u8(tipo) && l.u32(s) && l.u8(lido) && l.texto(motivo) && l.u32(escritos) && l.u32(n) &&
            n <= l.restante() / 8 && escritos <= static_cast<std::uint32_t>(p.arquivos.size())) {
            ok = lido != 0;
            erro = textoDe(motivo);
            for (std::uint32_t i = 0; i < n; ++i) {
                std::uint16_t g = 0, e = 0;
                std::string porque;
                if (!l.u16(g) || !l.u16(e) || !l.texto(porque)) break;
                const QString texto = QString::asprintf("(%04x,%04x) ", g, e) + textoDe(porque);
                r.elementosRecusados << texto;
                escreverLog(QStringLiteral("[DICOM] Elemento nao gravado na serie: %1").arg(texto));
            }
        } else {
            escritos = 0;
            erro = QStringLiteral("resposta invalida do verificador DICOM");
        }
    }
    if (respondeu) {
        r.arquivosGravados = p.arquivos.mid(0, static_cast<int>(escritos));
    } else {
        // The child put the whole files in place in order before it stopped:
        // those written since the request began.
        for (const QString& a : p.arquivos) {
            const QFileInfo fi(a);
            if (!fi.exists() || fi.lastModified() < inicio.addSecs(-1)) break;
            r.arquivosGravados << a;
        }
    }
    for (const QString& t : temporarios) QFile::remove(t);
    if (!ok) return falhar(erro.isEmpty() ? QStringLiteral("a serie nao pode ser gravada") : erro);
    r.gravada = true;
    return r;
}

CGuardaDicom::CGuardaDicom() : d(std::make_unique<Privado>()) {}

CGuardaDicom::~CGuardaDicom() = default;

QVector<CabecalhoDicom> CGuardaDicom::lerCabecalhos(const QStringList& arquivos, const QVector<TagDicom>& tags) {
    std::lock_guard<std::mutex> trava(d->mutex);
    return d->lerCabecalhos(arquivos, tags);
}

QVector<CabecalhoDicom> CGuardaDicom::Privado::lerCabecalhos(const QStringList& todos, const QVector<TagDicom>& tags,
                                                             int processos) {
    // A file that took a child down before is not handed to one again.
    QVector<int> conhecidos;
    QStringList arquivos;
    for (int i = 0; i < todos.size(); ++i) {
        if (nocivo(todos[i]).isEmpty())
            arquivos << todos[i];
        else
            conhecidos << i;
    }
    if (!conhecidos.isEmpty()) {
        QVector<CabecalhoDicom> lidos =
            arquivos.isEmpty() ? QVector<CabecalhoDicom>() : lerCabecalhos(arquivos, tags, processos);
        QVector<CabecalhoDicom> r(todos.size());
        for (int i = 0, j = 0, k = 0; i < todos.size(); ++i) {
            if (k < conhecidos.size() && conhecidos[k] == i) {
                ++k;
                r[i].caminho = todos[i];
                r[i].motivo = QStringLiteral("%1 (numa leitura anterior)").arg(nocivo(todos[i]));
                registrarIlegivel(r[i]);
            } else {
                r[i] = lidos.value(j++);
            }
        }
        return r;
    }
    const int n = arquivos.size();
    QVector<CabecalhoDicom> r(n);
    for (int i = 0; i < n; ++i) r[i].caminho = arquivos[i];
    // A long list is checked by several children side by side, each on a
    // contiguous share (a share of a few files costs more to hand out than
    // it saves). Children that cannot start leave their share to the others.
    constexpr int kMinimoPorFilho = 32;
    int k = std::max(1, std::min(processos, n / kMinimoPorFilho));
    for (int i = 1; i < k; ++i) {
        QString erro;
        if (!garantir(std::size_t(i), erro)) {
            k = i;
            break;
        }
    }
    if (k == 1) {
        lerCabecalhosCom(0, arquivos, tags, r);
        return r;
    }
    std::vector<QStringList> listas(static_cast<std::size_t>(k));
    std::vector<QVector<CabecalhoDicom>> partes(static_cast<std::size_t>(k));
    for (int i = 0, de = 0; i < k; ++i) {
        const int ate = i + 1 == k ? n : n * (i + 1) / k;
        listas[std::size_t(i)] = arquivos.mid(de, ate - de);
        partes[std::size_t(i)] = r.mid(de, ate - de);
        de = ate;
    }
    std::vector<std::thread> ts;
    for (int i = 1; i < k; ++i)
        ts.emplace_back(
            [&, i] { lerCabecalhosCom(std::size_t(i), listas[std::size_t(i)], tags, partes[std::size_t(i)]); });
    lerCabecalhosCom(0, listas[0], tags, partes[0]);
    for (std::thread& t : ts) t.join();
    r.clear();
    r.reserve(n);
    for (const QVector<CabecalhoDicom>& p : partes) r += p;
    return r;
}

void CGuardaDicom::Privado::lerCabecalhosCom(std::size_t k, const QStringList& arquivos, const QVector<TagDicom>& tags,
                                             QVector<CabecalhoDicom>& r) {
    const int n = arquivos.size();
    int proximo = 0;
    // The file on which the child last died, once: a child kept between
    // calls may have died idle (killed, out of memory) just before the call,
    // and its death must not be blamed on the first file sent to it.
    int repetido = -1;
    while (proximo < n) {
        QString erro;
        if (!garantir(k, erro)) {
            escreverLog(QStringLiteral("[DICOM] %1").arg(erro));
            for (; proximo < n; ++proximo) {
                r[proximo].motivo = erro;
                registrarIlegivel(r[proximo]);
            }
            break;
        }
        Filho& f = *filhos[k];
        const Interrupcao motivo = atenderLote(f, arquivos, tags, r, proximo);
        if (motivo == Interrupcao::Nenhuma) continue;
        const QString texto = textoInterrupcao(f, motivo, limiteTempoMs);
        if (proximo >= n) break;
        if (motivo == Interrupcao::Fim && repetido != proximo) {
            repetido = proximo;
            continue;
        }
        CabecalhoDicom& atual = r[proximo];
        atual.lido = false;
        atual.elementos.clear();
        atual.motivo = texto;
        registrarIlegivel(atual);
        lembrarNocivo(arquivos[proximo], texto);
        ++proximo;
    }
}

CabecalhoDicom CGuardaDicom::lerCabecalho(const QString& arquivo, const QVector<TagDicom>& tags) {
    return lerCabecalhos(QStringList{arquivo}, tags).value(0);
}

VolumeDicom CGuardaDicom::lerVolume(const PedidoVolumeDicom& pedido) {
    std::lock_guard<std::mutex> trava(d->mutex);
    return d->lerVolume(pedido);
}

bool CGuardaDicom::anonimizar(const QString& origem, const QString& destino, const QString& nomePaciente,
                              QString* motivo, const QByteArray& chave) {
    std::lock_guard<std::mutex> trava(d->mutex);
    QString m;
    const bool ok = d->reescrever(PedidoAnonimizacao, origem, destino, nomePaciente.toLatin1(), m, chave);
    if (motivo) *motivo = m;
    return ok;
}

bool CGuardaDicom::converterSemCompressao(const QString& origem, const QString& destino, QString* motivo) {
    std::lock_guard<std::mutex> trava(d->mutex);
    QString m;
    const bool ok = d->converter(origem, destino, m);
    if (motivo) *motivo = m;
    return ok;
}

ResultadoSerieDicom CGuardaDicom::gravarSerie(const PedidoSerieDicom& pedido) {
    std::lock_guard<std::mutex> trava(d->mutex);
    return d->gravarSerie(pedido);
}

void CGuardaDicom::definirProcessosVolume(int n) {
    std::lock_guard<std::mutex> trava(d->mutex);
    d->processosVolume = n < 1 ? 1 : n;
}

void CGuardaDicom::definirLimiteMemoriaMb(int mb) {
    std::lock_guard<std::mutex> trava(d->mutex);
    d->limiteMemoriaMb = mb < 0 ? 0 : mb;
}

void CGuardaDicom::definirLimiteMemoriaVolumeMb(int mb) {
    std::lock_guard<std::mutex> trava(d->mutex);
    d->limiteVolumeMb = mb < 0 ? 0 : mb;
}

void CGuardaDicom::definirLimiteTempoMs(int ms) {
    std::lock_guard<std::mutex> trava(d->mutex);
    d->limiteTempoMs = ms < 1 ? 1 : ms;
}

int CGuardaDicom::processosIniciados() const {
    std::lock_guard<std::mutex> trava(d->mutex);
    return d->iniciados;
}

CGuardaDicom& CGuardaDicom::compartilhada() {
    static CGuardaDicom guarda;
    return guarda;
}

void CGuardaDicom::definirCaminhoSonda(const QString& caminho) {
    std::lock_guard<std::mutex> trava(g_mutexCaminho);
    g_caminhoSonda = caminho;
}

QString CGuardaDicom::caminhoSonda() {
    {
        std::lock_guard<std::mutex> trava(g_mutexCaminho);
        if (!g_caminhoSonda.isEmpty()) return g_caminhoSonda;
    }
    const QString exe = caminhoExecutavel();
    if (exe.isEmpty()) return {};
    return QFileInfo(exe).absolutePath() + QLatin1Char('/') + QLatin1String(kNomeSonda);
}

}  // namespace ozra::plataforma
