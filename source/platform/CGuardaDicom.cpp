#include "platform/CGuardaDicom.h"

#include "platform/LogPlataforma.h"
#include "platform/ProtocoloSondaDicom.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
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

void registrarIlegivel(const CabecalhoDicom& r) {
    escreverLog(QStringLiteral("[DICOM] Arquivo ilegivel, ignorado: %1 (%2)").arg(r.caminho, r.motivo));
}

}  // namespace

struct CGuardaDicom::Privado {
    mutable std::mutex mutex;
    pid_t pid = -1;
    int fd = -1;
    int limiteMemoriaMb = 1024;
    int limiteTempoMs = 10000;
    int iniciados = 0;
    /// Bytes received from the child that do not make a whole frame yet.
    std::string entrada;

    ~Privado() { encerrar(false); }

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

    /// Fills `entrada` with what the child sent until the deadline; false on
    /// end of stream, error or time-out (`esgotado` tells which).
    bool receber(Relogio::time_point limite, bool& esgotado) {
        esgotado = false;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, restanteMs(limite));
            if (r < 0 && errno == EINTR) continue;
            if (r == 0) {
                esgotado = true;
                return false;
            }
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
    bool iniciar(QString& erro) {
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
        char* argv[] = {const_cast<char*>(programa.constData()), const_cast<char*>("--memoria-mb"),
                        const_cast<char*>(memoria.constData()), nullptr};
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

        const auto limite = Relogio::now() + std::chrono::milliseconds(limiteTempoMs);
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
            if (!receber(limite, esgotado)) break;
        }
        erro = QStringLiteral("o verificador DICOM nao respondeu (%1)").arg(encerrar(true));
        return false;
    }

    enum class Interrupcao { Nenhuma, Fim, Tempo, Protocolo };

    /// Sends the files from `proximo` on and takes their answers until all
    /// are in or the child stops answering; returns why it stopped.
    Interrupcao atenderLote(const QStringList& arquivos, const QVector<TagDicom>& tags, QVector<CabecalhoDicom>& r,
                            int& proximo) {
        const int n = arquivos.size();
        int aEnviar = proximo;
        std::string saida;
        std::size_t enviado = 0;
        bool podeEnviar = true;
        bool fimDoFluxo = false;
        bool juntar = false;
        const auto inicio = Relogio::now();
        const int primeiro = proximo;
        auto limite = Relogio::now() + std::chrono::milliseconds(limiteTempoMs);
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
                limite = Relogio::now() + std::chrono::milliseconds(limiteTempoMs);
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
            if (!pausar && !(podeEnviar && enviado < saida.size()) && aguardarBreve()) {
                juntar = true;
                continue;
            }
            const bool querEnviar = podeEnviar && enviado < saida.size();
            pollfd p{fd, static_cast<short>(POLLIN | (querEnviar ? POLLOUT : 0)), 0};
            const int espera = restanteMs(limite);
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

CGuardaDicom::CGuardaDicom() : d(std::make_unique<Privado>()) {}

CGuardaDicom::~CGuardaDicom() = default;

QVector<CabecalhoDicom> CGuardaDicom::lerCabecalhos(const QStringList& arquivos, const QVector<TagDicom>& tags) {
    std::lock_guard<std::mutex> trava(d->mutex);
    const int n = arquivos.size();
    QVector<CabecalhoDicom> r(n);
    for (int i = 0; i < n; ++i) r[i].caminho = arquivos[i];
    int proximo = 0;
    while (proximo < n) {
        if (!d->vivo()) {
            QString erro;
            if (!d->iniciar(erro)) {
                escreverLog(QStringLiteral("[DICOM] %1").arg(erro));
                for (; proximo < n; ++proximo) {
                    r[proximo].motivo = erro;
                    registrarIlegivel(r[proximo]);
                }
                break;
            }
        }
        const Privado::Interrupcao motivo = d->atenderLote(arquivos, tags, r, proximo);
        if (motivo == Privado::Interrupcao::Nenhuma) continue;
        QString texto;
        switch (motivo) {
            case Privado::Interrupcao::Tempo:
                d->encerrar(true);
                texto = QStringLiteral("tempo de leitura esgotado (%1 ms)").arg(d->limiteTempoMs);
                break;
            case Privado::Interrupcao::Protocolo:
                d->encerrar(true);
                texto = QStringLiteral("resposta invalida do verificador DICOM");
                break;
            default: texto = d->encerrar(false); break;
        }
        if (proximo < n) {
            CabecalhoDicom& atual = r[proximo];
            atual.lido = false;
            atual.elementos.clear();
            atual.motivo = texto;
            registrarIlegivel(atual);
            ++proximo;
        }
    }
    return r;
}

CabecalhoDicom CGuardaDicom::lerCabecalho(const QString& arquivo, const QVector<TagDicom>& tags) {
    return lerCabecalhos(QStringList{arquivo}, tags).value(0);
}

void CGuardaDicom::definirLimiteMemoriaMb(int mb) {
    std::lock_guard<std::mutex> trava(d->mutex);
    d->limiteMemoriaMb = mb < 0 ? 0 : mb;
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
