// ozra_dicom_sonda: parses DICOM files for CGuardaDicom in a process of its
// own.
//
// GDCM as Debian builds it aborts on some malformed files and allocates
// gigabytes for others, which would take the whole program down. So files
// from outside are parsed here first, under an address-space limit, and the
// parent only learns the outcome: parsed or not, and the header values it
// asked for. When this process dies on a file, the parent marks that file
// unreadable and starts a new one for the rest. The messages are those of
// platform/protocolo/ProtocoloSondaDicom.h, over descriptor 3.
//
// It also reads whole volumes with the reader the parent names and writes
// the voxels straight into shared memory the parent handed over, rewrites
// files uncompressed and anonymised (LeitoresVolume.h), and writes derived
// series from voxels the parent handed over (GravacaoSerie.h).
//
// Usage: ozra_dicom_sonda [--memoria-mb N] [--memoria-volume-mb M]
//   N: address-space limit in MiB for headers (default 512; 0 leaves the
//   limits as inherited); M: for reading a file's voxels (default 2048).

#include "platform/protocolo/ProtocoloSondaDicom.h"
#include "platform/sonda/GravacaoSerie.h"
#include "platform/sonda/LeitoresVolume.h"

#include <gdcmDataSet.h>
#include <gdcmFileMetaInformation.h>
#include <gdcmReader.h>
#include <gdcmStringFilter.h>
#include <gdcmTag.h>
#include <gdcmTrace.h>

#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <istream>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <algorithm>
#include <deque>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ozra::sonda;

using Relogio = std::chrono::steady_clock;

const gdcm::Tag kPixelData(0x7fe0, 0x0010);
/// How long an idle child looks for the next request before it sleeps.
constexpr std::chrono::microseconds kGiro(100);

bool escreverTudo(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

/// The address-space limit for parsing headers (the soft limit) and for
/// reading voxels (the hard one, which the soft limit is raised to while a
/// file's voxels are read): a hostile header that asks for a gigabyte must
/// fail at once instead of zeroing the gigabyte, while a large multi-frame
/// file needs its bytes and the reader's decoded copies.
rlim_t g_limiteCabecalho = RLIM_INFINITY;
rlim_t g_limiteVoxels = RLIM_INFINITY;

void aplicarLimites(unsigned long long memoriaMb, unsigned long long memoriaVolumeMb) {
    // No core files: a file that aborts the parser is an everyday event here.
    rlimit semCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &semCore);
    if (memoriaMb > 0) {
        g_limiteCabecalho = static_cast<rlim_t>(memoriaMb) * 1024u * 1024u;
        g_limiteVoxels = static_cast<rlim_t>(std::max(memoriaMb, memoriaVolumeMb)) * 1024u * 1024u;
        rlimit as{g_limiteCabecalho, g_limiteVoxels};
        ::setrlimit(RLIMIT_AS, &as);
    }
}

/// The voxels' limit while it lives.
struct LimiteVoxels {
    LimiteVoxels() { definir(g_limiteVoxels); }
    ~LimiteVoxels() { definir(g_limiteCabecalho); }
    static void definir(rlim_t v) {
        rlimit as{v, g_limiteVoxels};
        ::setrlimit(RLIMIT_AS, &as);
    }
};

struct Resultado {
    bool lido = false;
    std::string motivo;
    /// The elements, already encoded as the answer carries them.
    std::uint32_t elementos = 0;
    std::string corpo;
};

/// The last conversion of each public tag, for the files of a series that
/// repeat most of their values. GDCM's string conversion of an element whose
/// VR the file states (explicit, neither UN nor a sequence) depends only on
/// the tag's dictionary entry, that VR and the value bytes; so an element
/// with the same three is answered with the text already made, without the
/// dictionary look-ups. Elements whose VR comes from the dictionary (which
/// may depend on other elements), private ones and long values always go
/// through the conversion.
class MemoriaConversao {
public:
    /// The name and text GDCM gives `de`, from memory when it is there.
    const std::pair<std::string, std::string>& converter(const gdcm::StringFilter& sf, const gdcm::DataElement& de) {
        const gdcm::Tag& t = de.GetTag();
        const gdcm::VR::VRType vr = de.GetVR();
        const gdcm::ByteValue* bv = de.GetByteValue();
        const bool guardavel = t.IsPublic() && vr != gdcm::VR::INVALID && vr != gdcm::VR::UN && vr != gdcm::VR::SQ &&
                               !gdcm::VR(vr).IsDual() && !de.GetVL().IsUndefined() &&
                               (bv || static_cast<std::uint32_t>(de.GetVL()) == 0);
        const char* bytes = bv ? bv->GetPointer() : "";
        const std::size_t n = bv ? static_cast<std::size_t>(bv->GetLength()) : 0;
        if (!guardavel || n > kMaiorValor) {
            m_avulso = converterSemMemoria(sf, de);
            return m_avulso;
        }
        // A hostile file may hold any number of tags: memory stays small.
        if (m_entradas.size() >= kMaiorMemoria && m_entradas.find(t.GetElementTag()) == m_entradas.end())
            m_entradas.clear();
        Entrada& e = m_entradas[t.GetElementTag()];
        if (e.valida && e.vr == vr && e.bruto.size() == n && std::memcmp(e.bruto.data(), bytes, n) == 0) return e.texto;
        e.valida = false;
        e.texto = converterSemMemoria(sf, de);
        e.vr = vr;
        e.bruto.assign(bytes, n);
        e.valida = true;
        return e.texto;
    }

private:
    /// Values longer than this are converted each time.
    static constexpr std::size_t kMaiorValor = 256;
    /// Tags remembered at most.
    static constexpr std::size_t kMaiorMemoria = 4096;

    struct Entrada {
        bool valida = false;
        gdcm::VR::VRType vr = gdcm::VR::INVALID;
        std::string bruto;
        std::pair<std::string, std::string> texto;
    };

    static std::pair<std::string, std::string> converterSemMemoria(const gdcm::StringFilter& sf,
                                                                   const gdcm::DataElement& de) {
        try {
            return sf.ToStringPair(de);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // An element the conversion cannot render keeps its place, without text.
            return {};
        }
    }

    std::unordered_map<std::uint32_t, Entrada> m_entradas;
    std::pair<std::string, std::string> m_avulso;
};

void anexar(Resultado& r, MemoriaConversao& memoria, const gdcm::StringFilter& sf, const gdcm::DataElement& de) {
    const std::pair<std::string, std::string>& par = memoria.converter(sf, de);
    anexarU16(r.corpo, de.GetTag().GetGroup());
    anexarU16(r.corpo, de.GetTag().GetElement());
    anexarTexto(r.corpo, par.first.data(), par.first.size());
    anexarTexto(r.corpo, par.second.data(), par.second.size());
    ++r.elementos;
}

void falhar(Resultado& r, std::string motivo) {
    r.lido = false;
    r.motivo = std::move(motivo);
    r.elementos = 0;
    r.corpo.clear();
}

void lerCabecalho(const std::string& caminho, const std::vector<gdcm::Tag>& tags, Resultado& r) {
    // Opened once and checked on the open descriptor: what is parsed is what
    // was checked. Without blocking, so a FIFO cannot hold the open up.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return falhar(r, errno == ENOENT || errno == ENOTDIR ? "arquivo nao encontrado" : "arquivo sem acesso");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // A FIFO or a device would block or never end.
        return falhar(r, "nao e um arquivo comum");
    }
    // Closes the descriptor unless the stream's buffer took it over.
    struct Descritor {
        int fd;
        ~Descritor() {
            if (fd >= 0) ::close(fd);
        }
    } dono{fd};
    try {
        __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
        if (!buffer.is_open()) return falhar(r, "arquivo sem acesso");
        dono.fd = -1;  // the buffer closes it
        std::istream fluxo(&buffer);
        gdcm::Reader leitor;
        leitor.SetStream(fluxo);
        const std::set<gdcm::Tag> pular{kPixelData};
        if (!leitor.ReadUpToTag(kPixelData, pular)) return falhar(r, "o leitor DICOM recusou o arquivo");
        static MemoriaConversao memoria;
        gdcm::StringFilter sf;
        sf.SetFile(leitor.GetFile());
        const gdcm::DataSet& ds = leitor.GetFile().GetDataSet();
        if (tags.empty()) {
            for (const gdcm::DataElement& de : ds.GetDES()) {
                if (de.GetTag().GetGroup() == 0x0002) continue;  // file meta information
                anexar(r, memoria, sf, de);
            }
        } else {
            // Tags of group 0002 are looked up in the file meta information
            // (the transfer syntax lives there).
            const gdcm::FileMetaInformation& meta = leitor.GetFile().GetHeader();
            for (const gdcm::Tag& t : tags) {
                if (t.GetGroup() == 0x0002) {
                    if (meta.FindDataElement(t)) anexar(r, memoria, sf, meta.GetDataElement(t));
                } else if (ds.FindDataElement(t)) {
                    anexar(r, memoria, sf, ds.GetDataElement(t));
                }
            }
        }
        r.lido = true;
    } catch (const std::bad_alloc&) {
        falhar(r, "memoria insuficiente para a leitura");
    } catch (const std::exception& e) {
        falhar(r, std::string("erro na leitura: ") + e.what());
    } catch (...) {
        falhar(r, "erro na leitura");
    }
}

std::string responder(std::uint32_t sequencia, Resultado& r) {
    if (r.corpo.size() > kMaximoQuadro - 64) falhar(r, "cabecalho grande demais");
    EscritaQuadro q(RespostaCabecalho);
    q.u32(sequencia);
    q.u8(r.lido ? 1 : 0);
    q.texto(r.motivo);
    q.u32(r.elementos);
    q.bytes(r.corpo);
    return q.fechar();
}

/// Descriptors that came with the parent's bytes, oldest first.
std::deque<int> g_descritores;

/// Reads from the channel like read(), keeping descriptors that came along.
ssize_t receber(int fd, char* buf, std::size_t n, int flags) {
    iovec v{buf, n};
    alignas(cmsghdr) char controle[CMSG_SPACE(sizeof(int) * 4)];
    msghdr m{};
    m.msg_iov = &v;
    m.msg_iovlen = 1;
    m.msg_control = controle;
    m.msg_controllen = sizeof controle;
    const ssize_t r = ::recvmsg(fd, &m, flags | MSG_CMSG_CLOEXEC);
    if (r > 0)
        for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                const std::size_t k = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
                for (std::size_t i = 0; i < k; ++i) {
                    int d = -1;
                    std::memcpy(&d, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
                    g_descritores.push_back(d);
                }
            }
    return r;
}

/// The shared memory of the volume being read (from PedidoMemoria).
struct Memoria {
    int fd = -1;
    std::uint64_t tamanho = 0;
    void soltar() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        tamanho = 0;
    }
} g_memoria;

bool enviar(int fd, const std::string& q) {
    return escreverTudo(fd, q.data(), q.size());
}

bool atenderPlano(int fd, LeituraQuadro& l) {
    std::uint32_t sequencia = 0, n = 0;
    std::uint8_t leitor = 0;
    std::string serie;
    if (!l.u32(sequencia) || !l.u8(leitor) || !l.texto(serie) || !l.u32(n) || n > l.restante() / 4) return false;
    std::vector<std::string> arquivos(n);
    for (std::string& a : arquivos)
        if (!l.texto(a)) return false;
    PlanoVolume p;
    planejarVolume(leitor, serie, arquivos, p);
    EscritaQuadro q(RespostaPlanoVolume);
    q.u32(sequencia);
    q.u8(p.ok ? 1 : 0);
    q.texto(p.motivo);
    q.u8(static_cast<std::uint8_t>(p.tipoEscalar));
    q.u8(static_cast<std::uint8_t>(p.componentes));
    for (std::uint32_t v : p.dimensoes) q.u32(v);
    for (double v : p.espacamento) q.f64(v);
    for (double v : p.origem) q.f64(v);
    for (double v : p.direcao) q.f64(v);
    q.texto(p.paciente);
    q.texto(p.estudo);
    q.texto(p.serieLida);
    q.u32(static_cast<std::uint32_t>(p.series.size()));
    for (const std::string& s : p.series) q.texto(s);
    q.u32(static_cast<std::uint32_t>(p.fatias.size()));
    for (const FatiaPlano& f : p.fatias) {
        q.u32(f.indice);
        q.u32(f.primeira);
        q.u32(f.quantas);
    }
    // Last, so that a reader of the part above stays as it was.
    q.u32(static_cast<std::uint32_t>(p.arquivosSeries.size()));
    for (const std::vector<std::uint32_t>& a : p.arquivosSeries) {
        q.u32(static_cast<std::uint32_t>(a.size()));
        for (std::uint32_t i : a) q.u32(i);
    }
    return enviar(fd, q.fechar());
}

bool atenderMemoria(LeituraQuadro& l) {
    std::uint64_t tamanho = 0;
    if (!l.u64(tamanho) || g_descritores.empty()) return false;
    g_memoria.soltar();
    g_memoria.fd = g_descritores.front();
    g_descritores.pop_front();
    g_memoria.tamanho = tamanho;
    return true;
}

bool atenderFatia(int fd, LeituraQuadro& l) {
    std::uint32_t sequencia = 0;
    std::uint8_t leitor = 0, tipo = 0, componentes = 0, ultima = 0;
    ParteVolume parte;
    std::string caminho;
    if (!l.u32(sequencia) || !l.u8(leitor) || !l.u8(tipo) || !l.u8(componentes) || !l.u32(parte.dimensoes[0]) ||
        !l.u32(parte.dimensoes[1]) || !l.u32(parte.dimensoes[2]) || !l.u64(parte.deslocamento) || !l.u8(ultima) ||
        !l.texto(caminho))
        return false;
    parte.tipoEscalar = tipo;
    parte.componentes = componentes;
    std::string motivo;
    const LimiteVoxels limite;
    const bool ok =
        g_memoria.fd >= 0 && lerParteVolume(leitor, caminho, parte, g_memoria.fd, g_memoria.tamanho, motivo);
    if (g_memoria.fd < 0) motivo = "sem memoria compartilhada";
    if (ultima) g_memoria.soltar();
    EscritaQuadro q(RespostaFatia);
    q.u32(sequencia);
    q.u8(ok ? 1 : 0);
    q.texto(motivo);
    return enviar(fd, q.fechar());
}

bool atenderConversao(int fd, LeituraQuadro& l) {
    std::uint32_t sequencia = 0;
    std::string origem, destino, motivo;
    if (!l.u32(sequencia) || !l.texto(origem) || !l.texto(destino)) return false;
    const LimiteVoxels limite;
    const bool ok = converterSemCompressao(origem, destino, motivo);
    EscritaQuadro q(RespostaConversao);
    q.u32(sequencia);
    q.u8(ok ? 1 : 0);
    q.texto(motivo);
    return enviar(fd, q.fechar());
}

bool atenderAnonimizacao(int fd, LeituraQuadro& l) {
    std::uint32_t sequencia = 0;
    std::string origem, destino, nome, chave, motivo;
    if (!l.u32(sequencia) || !l.texto(origem) || !l.texto(destino) || !l.texto(nome) || !l.texto(chave)) return false;
    const LimiteVoxels limite;
    const bool ok = anonimizarArquivo(origem, destino, nome, chave, motivo);
    EscritaQuadro q(RespostaAnonimizacao);
    q.u32(sequencia);
    q.u8(ok ? 1 : 0);
    q.texto(motivo);
    return enviar(fd, q.fechar());
}

bool atenderSerie(int fd, LeituraQuadro& l) {
    std::uint32_t sequencia = 0, nArquivos = 0, nElementos = 0;
    PedidoSerie p;
    if (!l.u32(sequencia)) return false;
    for (std::uint32_t& v : p.dimensoes)
        if (!l.u32(v)) return false;
    for (std::int32_t& v : p.inicio) {
        std::uint32_t u = 0;
        if (!l.u32(u)) return false;
        v = static_cast<std::int32_t>(u);
    }
    if (!l.f64(p.espacamento.data(), 3) || !l.f64(p.origem.data(), 3) || !l.f64(p.direcao.data(), 9)) return false;
    // Every name and element takes at least 8 and 8 bytes: no count larger than the frame.
    if (!l.u32(nArquivos) || nArquivos > l.restante() / 8) return false;
    p.arquivos.resize(nArquivos);
    p.temporarios.resize(nArquivos);
    for (std::uint32_t i = 0; i < nArquivos; ++i)
        if (!l.texto(p.arquivos[i]) || !l.texto(p.temporarios[i])) return false;
    if (!l.u32(nElementos) || nElementos > l.restante() / 8) return false;
    p.elementos.resize(nElementos);
    for (ElementoSerie& e : p.elementos)
        if (!l.u16(e.grupo) || !l.u16(e.elemento) || !l.texto(e.valor)) return false;
    ResultadoSerie r;
    {
        const LimiteVoxels limite;
        gravarSerieDerivada(p, g_memoria.fd, g_memoria.tamanho, r);
    }
    if (g_memoria.fd < 0) r.motivo = "sem memoria compartilhada";
    g_memoria.soltar();
    EscritaQuadro q(RespostaSerieDerivada);
    q.u32(sequencia);
    q.u8(r.ok ? 1 : 0);
    q.texto(r.motivo);
    q.u32(r.escritos);
    q.u32(static_cast<std::uint32_t>(r.recusados.size()));
    for (const RecusaSerie& x : r.recusados) {
        q.u16(x.grupo);
        q.u16(x.elemento);
        q.texto(x.motivo);
    }
    return enviar(fd, q.fechar());
}

/// Handles one request; false ends the process (a broken exchange).
bool atender(int fd, const std::string& quadro) {
    LeituraQuadro l(quadro.data(), quadro.size());
    std::uint8_t tipo = 0;
    if (!l.u8(tipo)) return false;
    switch (tipo) {
        case PedidoCabecalho: break;
        case PedidoPlanoVolume: return atenderPlano(fd, l);
        case PedidoMemoria: return atenderMemoria(l);
        case PedidoFatia: return atenderFatia(fd, l);
        case PedidoConversao: return atenderConversao(fd, l);
        case PedidoAnonimizacao: return atenderAnonimizacao(fd, l);
        case PedidoSerieDerivada: return atenderSerie(fd, l);
        default: return false;
    }
    std::uint32_t sequencia = 0, nTags = 0;
    if (!l.u32(sequencia) || !l.u32(nTags)) return false;
    if (nTags > l.restante() / 4) return false;
    std::vector<gdcm::Tag> tags;
    tags.reserve(nTags);
    for (std::uint32_t i = 0; i < nTags; ++i) {
        std::uint16_t g = 0, e = 0;
        if (!l.u16(g) || !l.u16(e)) return false;
        tags.emplace_back(g, e);
    }
    const char* p = nullptr;
    std::size_t n = 0;
    if (!l.texto(p, n)) return false;
    // One result serves every request, so its buffer is allocated once.
    static Resultado r;
    falhar(r, std::string());
    std::string resposta;
    try {
        lerCabecalho(std::string(p, n), tags, r);
        resposta = responder(sequencia, r);
    } catch (const std::bad_alloc&) {
        falhar(r, "memoria insuficiente para a resposta");
        r.corpo.shrink_to_fit();
        resposta = responder(sequencia, r);
    }
    // The buffer is not kept at the size of a huge header.
    if (r.corpo.capacity() > (1u << 20)) std::string().swap(r.corpo);
    return escreverTudo(fd, resposta.data(), resposta.size());
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long memoriaMb = 512, memoriaVolumeMb = 2048;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--memoria-mb") memoriaMb = std::strtoull(argv[++i], nullptr, 10);
        if (a == "--memoria-volume-mb") memoriaVolumeMb = std::strtoull(argv[++i], nullptr, 10);
    }
    const int fd = kDescritorCanal;
    // Nothing of the parent's beyond the channel stays open here.
    ::close_range(static_cast<unsigned>(fd) + 1, UINT_MAX, 0);
    aplicarLimites(memoriaMb, memoriaVolumeMb);
    gdcm::Trace::SetDebug(false);
    gdcm::Trace::SetWarning(false);
    gdcm::Trace::SetError(false);
    prepararLeitoresVolume();

    EscritaQuadro ola(Saudacao);
    ola.u32(kVersaoProtocolo);
    const std::string& q = ola.fechar();
    if (!escreverTudo(fd, q.data(), q.size())) return 1;

    // Requests usually come many at a time: read what is there, then serve
    // every whole frame of it.
    std::string entrada;
    std::size_t inicio = 0;
    char buf[65536];
    for (;;) {
        const std::uint32_t n = comprimentoQuadro(entrada.data() + inicio, entrada.size() - inicio);
        if (n > kMaximoQuadro) return 2;
        if (n > 0 && entrada.size() - inicio >= 4 + static_cast<std::size_t>(n)) {
            if (!atender(fd, entrada.substr(inicio + 4, n))) return 2;
            inicio += 4 + static_cast<std::size_t>(n);
            continue;
        }
        entrada.erase(0, inicio);
        inicio = 0;
        // Calls often come one after another (a file at a time): look for
        // the next request a moment before sleeping, which costs a wake-up
        // as long as the parse.
        ssize_t r = -1;
        for (const auto fim = Relogio::now() + kGiro; r < 0 && Relogio::now() < fim;) {
            r = receber(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        }
        if (r < 0) r = receber(fd, buf, sizeof buf, 0);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return 0;  // the parent closed the channel
        entrada.append(buf, static_cast<std::size_t>(r));
    }
}
