// ozra_pacs_sonda: talks to a PACS (patient query and retrieve) for the start
// page in a process of its own.
//
// GDCM's network classes parse what a peer sends with the same parser that
// aborts on some malformed files, and its association release can throw;
// so the association runs here, under an address-space and a processor-time
// limit, and the parent learns only what came back: the answers of a query,
// or the files a retrieve wrote into the folder the parent made for it.
//
// GDCM's retrieve receiver names each file by the SOP Instance UID the
// sender put in it, so a hostile UID ("../x") would name a file outside the
// folder. Before the retrieve this process therefore shuts itself inside the
// folder (a user namespace of its own when it is not root, then chroot):
// whatever name a file is given, it lands in the folder, and the parent
// renames the files it accepts.
//
// Usage:
//   ozra_pacs_sonda [--memoria-mb N] [--tempo-s T] buscar HOST PORTA AE CHAMADO NOME
//   ozra_pacs_sonda [--memoria-mb N] [--tempo-s T] mover HOST PORTA AE CHAMADO PORTA_LOCAL PASTA NOME [ID]
// Answers on standard output, one line each: "P <name hex> <id hex>" per
// patient found, then "fim <0|1>" (a query: 1 when the peer accepted the
// association; a retrieve: what GDCM said of the move).

#include <gdcmCompositeNetworkFunctions.h>
#include <gdcmDataElement.h>
#include <gdcmDataSet.h>
#include <gdcmPresentationContextGenerator.h>
#include <gdcmTrace.h>
#include <gdcmULConnectionManager.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/resource.h>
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

gdcm::BaseRootQuery* consulta(const std::string& nome, const std::string& id, gdcm::EQueryType tipo) {
    gdcm::DataSet ds;
    ds.Insert(elemento(kNomePaciente, gdcm::VR::PN, nome));
    // The query asks for the Patient ID too; the retrieve sends it, the
    // unique key of a patient-level move, when the patient has one.
    if (tipo == gdcm::eFind || !id.empty()) ds.Insert(elemento(kIdPaciente, gdcm::VR::LO, id));
    return gdcm::CompositeNetworkFunctions::ConstructQuery(gdcm::ePatientRootType, gdcm::ePatient, ds, tipo);
}

int buscar(char** a) {
    const unsigned long porta = std::strtoul(a[1], nullptr, 10);
    gdcm::BaseRootQuery* q = consulta(a[4], {}, gdcm::eFind);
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

int mover(char** a, int n) {
    const unsigned long porta = std::strtoul(a[1], nullptr, 10);
    const unsigned long portaLocal = std::strtoul(a[4], nullptr, 10);
    const std::string id = n > 7 ? a[7] : "";
    const std::string host = enderecoNumerico(a[0]);
    if (host.empty()) {
        std::printf("fim 0\n");
        return 0;
    }
    gdcm::BaseRootQuery* q = consulta(a[6], id, gdcm::eMove);
    if (!q) return 3;
    if (!fecharEm(a[5])) {
        std::printf("fechar 0\n");
        std::fflush(stdout);
        delete q;
        return 4;
    }
    bool ok = false;
    try {
        ok = gdcm::CompositeNetworkFunctions::CMove(host.c_str(), static_cast<uint16_t>(porta), q,
                                                    static_cast<uint16_t>(portaLocal), a[2], a[3], "/");
    } catch (const std::exception&) {
        ok = false;
    } catch (...) {
        ok = false;
    }
    delete q;
    std::printf("fim %d\n", ok ? 1 : 0);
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
