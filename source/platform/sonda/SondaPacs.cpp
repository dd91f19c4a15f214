// ozra_pacs_sonda: talks to a PACS (patient query and retrieve) for the start
// page in a process of its own.
//
// The query goes through GDCM's network classes, which parse what a peer
// sends with the same parser that aborts on some malformed files, and whose
// association release can throw; so every association runs here, under an address-space and a processor-time
// limit, and the parent learns only what came back: the answers of a query,
// or the files a retrieve wrote into the folder the parent made for it.
//
// The retrieve's association and its storage receiver are our own (see
// RedeDicom.h): GDCM's receiver takes a series only in implicit VR (one the
// PACS holds in explicit VR was aborted in transfer), and each retrieve
// left the PACS waiting out its time-out before the move's final answer. The receiver names each file by a counter of
// its own; still, before the retrieve this process shuts itself inside the folder (a user namespace of its own when it
// is not root, then chroot), so nothing a peer sends can reach outside it, and the parent renames the files it accepts.
//
// Usage:
//   ozra_pacs_sonda [--memoria-mb N] [--tempo-s T] buscar HOST PORTA AE CHAMADO NOME
//   ozra_pacs_sonda [--memoria-mb N] [--tempo-s T] mover HOST PORTA AE CHAMADO PORTA_LOCAL PASTA NOME [ID]
// Answers on standard output, one line each. A query: "P <name hex> <id
// hex>" per patient found, then "fim <0|1>" (1 when the peer accepted the
// association). A retrieve: "final <status hex> <completed> <failed>
// <warnings>" (the move's final response), or "recusada <result> <source>
// <reason>" (association rejected), "contexto <result>", "abortada",
// "interrompida", "conexao 0", "escuta 0" or "fechar 0"; then "gravados <n>
// <failed>" and "fim 1".

#include <gdcmCompositeNetworkFunctions.h>
#include <gdcmDataElement.h>
#include <gdcmDataSet.h>
#include <gdcmPresentationContextGenerator.h>
#include <gdcmTrace.h>
#include <gdcmULConnectionManager.h>

#include "RedeDicom.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

const gdcm::Tag kNomePaciente(0x0010, 0x0010);
const gdcm::Tag kIdPaciente(0x0010, 0x0020);

std::string hex(const std::string& s) {
    static const char* d = "0123456789abcdef";
    std::string r;
    for (unsigned char c : s) {
        r += d[c >> 4];
        r += d[c & 15];
    }
    return r.empty() ? std::string("-") : r;
}

std::string valor(const gdcm::DataSet& ds, const gdcm::Tag& t) {
    if (!ds.FindDataElement(t)) return {};
    const gdcm::ByteValue* bv = ds.GetDataElement(t).GetByteValue();
    if (!bv || !bv->GetPointer()) return {};
    return std::string(bv->GetPointer(), bv->GetLength());
}

gdcm::DataElement elemento(const gdcm::Tag& t, const gdcm::VR& vr, std::string v) {
    if (v.size() % 2) v += ' ';
    gdcm::DataElement de(t);
    de.SetVR(vr);
    de.SetByteValue(v.data(), static_cast<gdcm::VL::Type>(v.size()));
    return de;
}

void aplicarLimites(unsigned long long memoriaMb, unsigned long long tempoS) {
    rlimit semCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &semCore);
    if (memoriaMb > 0) {
        const rlim_t as = static_cast<rlim_t>(memoriaMb) * 1024u * 1024u;
        rlimit l{as, as};
        ::setrlimit(RLIMIT_AS, &l);
    }
    if (tempoS > 0) {
        rlimit cpu{static_cast<rlim_t>(tempoS), static_cast<rlim_t>(tempoS) + 1};
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::alarm(static_cast<unsigned>(tempoS));
    }
}

bool escreverArquivo(const char* caminho, const std::string& texto) {
    const int fd = ::open(caminho, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
    ::close(fd);
    return ok;
}

/// Shuts the process inside `pasta`: its root becomes that folder.
bool fecharEm(const std::string& pasta) {
    if (::geteuid() != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!escreverArquivo("/proc/self/setgroups", "deny")) return false;
        if (!escreverArquivo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")) return false;
        if (!escreverArquivo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) return false;
    }
    if (::chdir(pasta.c_str()) != 0 || ::chroot(".") != 0 || ::chdir("/") != 0) return false;
    return true;
}

/// The host's IPv4 address as text, looked up before the process is shut
/// in the folder (where no resolver settings are left); empty when unknown.
std::string enderecoNumerico(const char* host) {
    addrinfo dica{};
    dica.ai_family = AF_INET;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* r = nullptr;
    if (::getaddrinfo(host, nullptr, &dica, &r) != 0 || !r) return {};
    char texto[INET_ADDRSTRLEN] = {};
    const auto* a = reinterpret_cast<const sockaddr_in*>(r->ai_addr);
    const bool ok = ::inet_ntop(AF_INET, &a->sin_addr, texto, sizeof texto) != nullptr;
    ::freeaddrinfo(r);
    return ok ? std::string(texto) : std::string();
}

gdcm::BaseRootQuery* consulta(const std::string& nome) {
    gdcm::DataSet ds;
    ds.Insert(elemento(kNomePaciente, gdcm::VR::PN, nome));
    // The query asks for the Patient ID too; the retrieve sends it, the
    // unique key of a patient-level move, when the patient has one.
    ds.Insert(elemento(kIdPaciente, gdcm::VR::LO, {}));
    return gdcm::CompositeNetworkFunctions::ConstructQuery(gdcm::ePatientRootType, gdcm::ePatient, ds, gdcm::eFind);
}

int buscar(char** a) {
    const unsigned long porta = std::strtoul(a[1], nullptr, 10);
    gdcm::BaseRootQuery* q = consulta(a[4]);
    if (!q) return 3;
    std::vector<gdcm::DataSet> respostas;
    // The association is made here rather than through CFind, which says
    // false as often after answers as when the peer refused: a refused
    // association is an error to report, a query without answers is not.
    bool ok = false;
    try {
        gdcm::PresentationContextGenerator gerador;
        gdcm::network::ULConnectionManager conexao;
        if (gerador.GenerateFromUID(q->GetAbstractSyntaxUID()) &&
            conexao.EstablishConnection(a[2], a[3], a[0], 0, static_cast<uint16_t>(porta), 30,
                                        gerador.GetPresentationContexts())) {
            ok = true;
            respostas = conexao.SendFind(q);
            // The release may throw after the answers came: what was
            // collected is what counts.
            try {
                conexao.BreakConnection(-1);
            } catch (...) {
            }
        }
    } catch (const std::exception&) {
    } catch (...) {
    }
    delete q;
    for (const gdcm::DataSet& ds : respostas)
        std::printf("P %s %s\n", hex(valor(ds, kNomePaciente)).c_str(), hex(valor(ds, kIdPaciente)).c_str());
    std::printf("fim %d\n", ok ? 1 : 0);
    std::fflush(stdout);
    return 0;
}

namespace rd = ozra::rede_dicom;

/// The storage receiver of the retrieve: takes, one after the other, the
/// associations the PACS opens for the move's sub-operations, writing into
/// the current folder (the retrieve's, shut in by fecharEm).
class Receptor {
public:
    explicit Receptor(int escuta) : escuta_(escuta) {}
    void executar() {
        while (!parar_) {
            pollfd pf{escuta_, POLLIN, 0};
            if (::poll(&pf, 1, 100) <= 0) continue;
            const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            rd::atenderArmazenamento(fd, std::string(), contagem_, rd::kEsperaLeituraMs);
            ::close(fd);
        }
    }
    std::atomic<bool> parar_{false};
    /// Read once the receiver's thread has ended.
    rd::ContagemRecepcao contagem_;

private:
    int escuta_;
};

int escutar(unsigned long porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int sim = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &sim, sizeof sim);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int conectar(const std::string& host, unsigned long porta) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    timeval espera{rd::kEsperaLeituraMs / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &espera, sizeof espera);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(porta));
    if (::inet_pton(AF_INET, host.c_str(), &a.sin_addr) != 1 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

/// The move's association: asks for the patient, follows the pending
/// responses and prints what the final one said.
void pedirMovimento(int fd, const char* aeNosso, const char* aeChamado, const std::string& nome,
                    const std::string& id) {
    rd::ContextoProposto c;
    c.id = 1;
    c.abstrata = rd::kMoverRaizPaciente;
    c.sintaxes = {rd::kImplicitaLE};
    std::uint8_t tipo = 0;
    std::string corpo;
    if (!rd::escreverTudo(fd, rd::pdu(0x01, rd::corpoPedidoAssociacao(aeChamado, aeNosso, {c}))) ||
        !rd::lerPdu(fd, tipo, corpo)) {
        std::printf("conexao 0\n");
        return;
    }
    if (tipo == 0x03 && corpo.size() >= 4) {
        std::printf("recusada %u %u %u\n", static_cast<unsigned char>(corpo[1]), static_cast<unsigned char>(corpo[2]),
                    static_cast<unsigned char>(corpo[3]));
        return;
    }
    std::vector<rd::ContextoAceito> aceitos;
    if (tipo != 0x02 || !rd::lerAceiteAssociacao(corpo, aceitos)) {
        std::printf("recusada 0 0 0\n");
        return;
    }
    if (aceitos.empty() || aceitos.front().id != 1 || aceitos.front().resultado != 0) {
        std::printf("contexto %u\n", aceitos.empty() ? 255u : aceitos.front().resultado);
        rd::abortar(fd);
        return;
    }
    std::string identificador = rd::elementoImplicito(0x00080005, "ISO_IR 192") +
                                rd::elementoImplicito(0x00080052, "PATIENT") + rd::elementoImplicito(0x00100010, nome);
    if (!id.empty()) identificador += rd::elementoImplicito(0x00100020, id);
    const std::string pedido = rd::comando(rd::elementoImplicito(0x00000002, rd::kMoverRaizPaciente, '\0') +
                                           rd::elementoUS(0x00000100, 0x0021) + rd::elementoUS(0x00000110, 1) +
                                           rd::elementoImplicito(0x00000600, aeNosso) + rd::elementoUS(0x00000700, 0) +
                                           rd::elementoUS(0x00000800, 0x0000));
    if (!rd::enviarMensagem(fd, 1, true, pedido) || !rd::enviarMensagem(fd, 1, false, identificador)) {
        std::printf("conexao 0\n");
        return;
    }
    std::string bufferComando;
    bool terminou = false;
    // The PACS may take long between responses while it sends the files.
    while (!terminou && rd::lerPdu(fd, tipo, corpo, 10 * rd::kEsperaLeituraMs)) {
        std::vector<rd::Pdv> pdvs;
        if (tipo != 0x04 || !rd::lerPdvs(corpo, pdvs)) break;
        for (const rd::Pdv& p : pdvs) {
            if (!p.comando) continue;  // a failed instances list: not needed
            bufferComando += p.dados;
            if (!p.ultimo) continue;
            std::map<std::uint32_t, std::string> cmd;
            const bool lido = rd::lerComando(bufferComando, cmd);
            bufferComando.clear();
            if (!lido || rd::valorUS(cmd, 0x00000100) != 0x8021) continue;
            const long status = rd::valorUS(cmd, 0x00000900);
            if (status == 0xFF00 || status == 0xFF01) continue;
            std::printf("final %04lx %ld %ld %ld\n", static_cast<unsigned long>(status), rd::valorUS(cmd, 0x00001021),
                        rd::valorUS(cmd, 0x00001022), rd::valorUS(cmd, 0x00001023));
            terminou = true;
        }
    }
    if (!terminou) {
        std::printf(tipo == 0x07 ? "abortada\n" : "interrompida\n");
        rd::abortar(fd);
        return;
    }
    rd::escreverTudo(fd, rd::pdu(0x05, std::string(4, '\0')));
    rd::lerPdu(fd, tipo, corpo, 2000);
}

int mover(char** a, int n) {
    const unsigned long porta = std::strtoul(a[1], nullptr, 10);
    const unsigned long portaLocal = std::strtoul(a[4], nullptr, 10);
    const std::string id = n > 7 ? a[7] : "";
    const std::string host = enderecoNumerico(a[0]);
    if (host.empty()) {
        std::printf("conexao 0\nfim 0\n");
        return 0;
    }
    const int escuta = escutar(portaLocal);
    if (escuta < 0) {
        std::printf("escuta 0\nfim 0\n");
        std::fflush(stdout);
        return 0;
    }
    if (!fecharEm(a[5])) {
        std::printf("fechar 0\n");
        std::fflush(stdout);
        ::close(escuta);
        return 4;
    }
    Receptor receptor(escuta);
    std::thread linha([&] { receptor.executar(); });
    const int fd = conectar(host, porta);
    if (fd < 0)
        std::printf("conexao 0\n");
    else {
        pedirMovimento(fd, a[2], a[3], a[6], id);
        ::close(fd);
    }
    // The PACS ends its stores before the final response: nothing is
    // left to wait for.
    receptor.parar_ = true;
    linha.join();
    ::close(escuta);
    std::printf("gravados %d %d\n", receptor.contagem_.gravados, receptor.contagem_.falhas);
    std::printf("fim 1\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long memoriaMb = 512, tempoS = 120;
    int i = 1;
    for (; i + 1 < argc; i += 2) {
        const std::string o = argv[i];
        if (o == "--memoria-mb")
            memoriaMb = std::strtoull(argv[i + 1], nullptr, 10);
        else if (o == "--tempo-s")
            tempoS = std::strtoull(argv[i + 1], nullptr, 10);
        else
            break;
    }
    aplicarLimites(memoriaMb, tempoS);
    gdcm::Trace::SetDebug(false);
    gdcm::Trace::SetWarning(false);
    gdcm::Trace::SetError(false);
    if (i >= argc) return 2;
    const std::string acao = argv[i];
    const int resto = argc - i - 1;
    if (acao == "buscar" && resto == 5) return buscar(argv + i + 1);
    if (acao == "mover" && (resto == 7 || resto == 8)) return mover(argv + i + 1, resto);
    return 2;
}
