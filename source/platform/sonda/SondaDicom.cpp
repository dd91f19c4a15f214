// ozra_dicom_sonda: parses DICOM files for CGuardaDicom in a process of its
// own.
//
// GDCM as Debian builds it aborts on some malformed files and allocates
// gigabytes for others, which would take the whole program down. So files
// from outside are parsed here first, under an address-space limit, and the
// parent only learns the outcome: parsed or not, and the header values it
// asked for. When this process dies on a file, the parent marks that file
// unreadable and starts a new one for the rest. The messages are those of
// platform/ProtocoloSondaDicom.h, over descriptor 3.
//
// Usage: ozra_dicom_sonda [--memoria-mb N]   (default 1024; 0 leaves the
// limit as inherited)

#include "platform/ProtocoloSondaDicom.h"

#include <gdcmDataSet.h>
#include <gdcmReader.h>
#include <gdcmStringFilter.h>
#include <gdcmTag.h>
#include <gdcmTrace.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ozra::sonda;

const gdcm::Tag kPixelData(0x7fe0, 0x0010);

bool lerTudo(int fd, char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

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

void aplicarLimites(unsigned long long memoriaMb) {
    // No core files: a file that aborts the parser is an everyday event here.
    rlimit semCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &semCore);
    if (memoriaMb > 0) {
        const rlim_t bytes = static_cast<rlim_t>(memoriaMb) * 1024u * 1024u;
        rlimit as{bytes, bytes};
        ::setrlimit(RLIMIT_AS, &as);
    }
}

struct Resultado {
    bool lido = false;
    std::string motivo;
    struct Elemento {
        std::uint16_t grupo, elemento;
        std::string nome, valor;
    };
    std::vector<Elemento> elementos;
};

void anexar(Resultado& r, const gdcm::StringFilter& sf, const gdcm::DataElement& de) {
    std::pair<std::string, std::string> par;
    try {
        par = sf.ToStringPair(de);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // An element the conversion cannot render keeps its place, without text.
    }
    r.elementos.push_back(
        {de.GetTag().GetGroup(), de.GetTag().GetElement(), std::move(par.first), std::move(par.second)});
}

Resultado lerCabecalho(const std::string& caminho, const std::vector<gdcm::Tag>& tags) {
    Resultado r;
    struct stat st {};
    if (::stat(caminho.c_str(), &st) != 0) {
        r.motivo = "arquivo nao encontrado";
        return r;
    }
    // A FIFO or a device would block or never end.
    if (!S_ISREG(st.st_mode)) {
        r.motivo = "nao e um arquivo comum";
        return r;
    }
    try {
        gdcm::Reader leitor;
        leitor.SetFileName(caminho.c_str());
        const std::set<gdcm::Tag> pular{kPixelData};
        if (!leitor.ReadUpToTag(kPixelData, pular)) {
            r.motivo = "o leitor DICOM recusou o arquivo";
            return r;
        }
        gdcm::StringFilter sf;
        sf.SetFile(leitor.GetFile());
        const gdcm::DataSet& ds = leitor.GetFile().GetDataSet();
        if (tags.empty()) {
            for (const gdcm::DataElement& de : ds.GetDES()) {
                if (de.GetTag().GetGroup() == 0x0002) continue;  // file meta information
                anexar(r, sf, de);
            }
        } else {
            for (const gdcm::Tag& t : tags)
                if (ds.FindDataElement(t)) anexar(r, sf, ds.GetDataElement(t));
        }
        r.lido = true;
    } catch (const std::bad_alloc&) {
        r = Resultado{};
        r.motivo = "memoria insuficiente para a leitura";
    } catch (const std::exception& e) {
        r = Resultado{};
        r.motivo = std::string("erro na leitura: ") + e.what();
    } catch (...) {
        r = Resultado{};
        r.motivo = "erro na leitura";
    }
    return r;
}

std::string responder(std::uint32_t sequencia, const Resultado& r) {
    EscritaQuadro q(RespostaCabecalho);
    q.u32(sequencia);
    q.u8(r.lido ? 1 : 0);
    q.texto(r.motivo);
    q.u32(static_cast<std::uint32_t>(r.elementos.size()));
    for (const auto& e : r.elementos) {
        q.u16(e.grupo);
        q.u16(e.elemento);
        q.texto(e.nome);
        q.texto(e.valor);
    }
    std::string quadro = q.fechar();
    if (quadro.size() - 4 > kMaximoQuadro) {
        Resultado grande;
        grande.motivo = "cabecalho grande demais";
        return responder(sequencia, grande);
    }
    return quadro;
}

/// Handles one request; false ends the process (a broken exchange).
bool atender(int fd, const std::string& quadro) {
    LeituraQuadro l(quadro.data(), quadro.size());
    std::uint8_t tipo = 0;
    std::uint32_t sequencia = 0, nTags = 0;
    if (!l.u8(tipo) || tipo != PedidoCabecalho || !l.u32(sequencia) || !l.u32(nTags)) return false;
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
    std::string resposta;
    try {
        resposta = responder(sequencia, lerCabecalho(std::string(p, n), tags));
    } catch (const std::bad_alloc&) {
        Resultado falta;
        falta.motivo = "memoria insuficiente para a resposta";
        resposta = responder(sequencia, falta);
    }
    return escreverTudo(fd, resposta.data(), resposta.size());
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long memoriaMb = 1024;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--memoria-mb") memoriaMb = std::strtoull(argv[++i], nullptr, 10);
    const int fd = kDescritorCanal;
    // Nothing of the parent's beyond the channel stays open here.
    ::close_range(static_cast<unsigned>(fd) + 1, UINT_MAX, 0);
    aplicarLimites(memoriaMb);
    gdcm::Trace::SetDebug(false);
    gdcm::Trace::SetWarning(false);
    gdcm::Trace::SetError(false);

    EscritaQuadro ola(Saudacao);
    ola.u32(kVersaoProtocolo);
    const std::string& q = ola.fechar();
    if (!escreverTudo(fd, q.data(), q.size())) return 1;

    std::string quadro;
    for (;;) {
        char cab[4];
        if (!lerTudo(fd, cab, sizeof cab)) return 0;  // the parent closed the channel
        const std::uint32_t n = comprimentoQuadro(cab, sizeof cab);
        if (n > kMaximoQuadro) return 2;
        quadro.resize(n);
        if (!lerTudo(fd, &quadro[0], n)) return 0;
        if (!atender(fd, quadro)) return 2;
    }
}
