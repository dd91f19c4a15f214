/*
 * Encodes and decodes DICOM network messages as plain strings and runs a blocking storage receiver
 * on a socket. The parsers clear their output first, then check each length against the bytes that
 * remain before reading, and give false on malformed input. The builders nest from the inside out:
 * elements form a command set, pdusDados cuts it into fragments, and pdu adds the outer header.
 * atenderArmazenamento ties these together: it negotiates contexts, gathers command fragments
 * across PDUs, streams data fragments to a file and answers each store. Association bodies and PDU
 * headers are big-endian, while command sets and file meta elements are little-endian.
 */
#include "RedeDicom.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ozra::rede_dicom {

namespace {

// Needs i + 1 inside the string; callers check the range first. The casts matter where char is
// signed, since a byte such as 0x80 would otherwise extend its sign into the high bits.
std::uint16_t be16(const std::string& s, std::size_t i) {
    return static_cast<std::uint16_t>((static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1]));
}

std::uint32_t be32(const std::string& s, std::size_t i) {
    return (static_cast<std::uint32_t>(be16(s, i)) << 16) | be16(s, i + 2);
}

// Starts at the highest byte and shifts down to the lowest, so 01 02 00 00 gives 0x0201, that is
// 513. Needs four bytes from i.
std::uint32_t le32(const std::string& s, std::size_t i) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    return v;
}

// Only the low 16 bits are written, which lets poeBe32 pass v >> 16 and v & 0xffff as two halves.
void poeBe16(std::string& s, std::uint32_t v) {
    s += static_cast<char>((v >> 8) & 0xff);
    s += static_cast<char>(v & 0xff);
}

void poeBe32(std::string& s, std::uint32_t v) {
    poeBe16(s, v >> 16);
    poeBe16(s, v & 0xffff);
}

void poeLe16(std::string& s, std::uint32_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

void poeLe32(std::string& s, std::uint32_t v) {
    poeLe16(s, v & 0xffff);
    poeLe16(s, v >> 16);
}

/// One item of an association PDU: type, reserved, big-endian length.
std::string item(std::uint8_t tipo, const std::string& dados) {
    std::string s;
    s += static_cast<char>(tipo);
    s += '\0';
    poeBe16(s, static_cast<std::uint32_t>(dados.size()));
    return s + dados;
}

// Titles have a fixed width of 16 bytes: shorter ones are padded with spaces and longer ones cut.
// The fixed head, and so the place of what follows it, depends on this.
std::string ae(std::string t) {
    t.resize(16, ' ');
    return t;
}

/// The largest data set the receiver keeps (a cone-beam slice is a few MB;
/// a multi-frame one some hundreds).
constexpr unsigned long long kMaxDataSet = 2ull << 30;

constexpr const char* kContextoAplicacao = "1.2.840.10008.3.1.1.1";
constexpr const char* kClasseImplementacao = "1.2.826.0.1.3680043.10.1122.1";
constexpr const char* kVersaoImplementacao = "OZRA_PACS";

/// Walks the items of `s` from `i` to `fim`; false when one overruns.
template <class F>
bool itens(const std::string& s, std::size_t i, std::size_t fim, F&& cada) {
    // i never passes fim, so the subtractions cannot wrap, whereas adding a length taken from the
    // peer is checked before it is done. With fim - i = 10, an item of 6 data bytes just fits (10
    // - 4 = 6) and one of 7 is refused. An empty range gives true; a false from cada stops the
    // walk and is passed on.
    while (i < fim) {
        if (fim - i < 4) return false;
        const std::uint8_t tipo = static_cast<unsigned char>(s[i]);
        const std::size_t n = be16(s, i + 2);
        if (fim - i - 4 < n) return false;
        if (!cada(tipo, i + 4, n)) return false;
        i += 4 + n;
    }
    return true;
}

/// The fixed head of both association PDUs: version, AE titles, reserved.
constexpr std::size_t kCabecalhoAssociacao = 68;

// Version, reserved, two titles and 32 zero bytes come to 2 + 2 + 16 + 16 + 32 = 68, which is
// kCabecalhoAssociacao; the parsers start their item walk there. Requests and accepts share this
// layout and differ in the context items given in variaveis.
std::string corpoAssociacao(const std::string& chamado, const std::string& chamador, const std::string& variaveis) {
    std::string s;
    poeBe16(s, 1);
    poeBe16(s, 0);
    s += ae(chamado);
    s += ae(chamador);
    s.append(32, '\0');
    s += item(0x10, kContextoAplicacao);
    s += variaveis;
    // The user information item wraps its sub-items, so they are collected first and its length is
    // known when item writes it. The first one tells the peer the largest PDU it may send here.
    std::string usuario;
    std::string maximo;
    poeBe32(maximo, kMaxPdu);
    usuario += item(0x51, maximo);
    usuario += item(0x52, kClasseImplementacao);
    usuario += item(0x55, kVersaoImplementacao);
    s += item(0x50, usuario);
    return s;
}

}  // namespace

// Leading spaces are dropped too, but a leading NUL stays. A value of padding alone becomes empty.
std::string semPreenchimento(std::string v) {
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
    while (!v.empty() && v.front() == ' ') v.erase(v.begin());
    return v;
}

// On false, pedido may hold the titles and the contexts read before the fault, so callers must not
// use it.
bool lerPedidoAssociacao(const std::string& corpo, PedidoAssociacao& pedido) {
    pedido = {};
    if (corpo.size() < kCabecalhoAssociacao) return false;
    pedido.chamado = semPreenchimento(corpo.substr(4, 16));
    pedido.chamador = semPreenchimento(corpo.substr(20, 16));
    return itens(corpo, kCabecalhoAssociacao, corpo.size(), [&](std::uint8_t tipo, std::size_t i, std::size_t n) {
        // Items other than presentation contexts are skipped, not refused. The check for four
        // bytes guards the id and reserved bytes, and keeps the i + 4 start of the inner walk
        // within i + n.
        if (tipo != 0x20) return true;
        if (n < 4) return false;
        ContextoProposto c;
        c.id = static_cast<unsigned char>(corpo[i]);
        const bool ok = itens(corpo, i + 4, i + n, [&](std::uint8_t sub, std::size_t j, std::size_t m) {
            const std::string uid = semPreenchimento(corpo.substr(j, m));
            if (sub == 0x30)
                c.abstrata = uid;
            else if (sub == 0x40)
                c.sintaxes.push_back(uid);
            return true;
        });
        if (!ok) return false;
        pedido.contextos.push_back(std::move(c));
        return true;
    });
}

// Mirrors lerPedidoAssociacao, with item type 0x21 and the result in the third of the four fixed
// bytes. Contexts the peer refused are listed as well, so a caller must look at resultado before
// using sintaxe.
bool lerAceiteAssociacao(const std::string& corpo, std::vector<ContextoAceito>& contextos) {
    contextos.clear();
    if (corpo.size() < kCabecalhoAssociacao) return false;
    return itens(corpo, kCabecalhoAssociacao, corpo.size(), [&](std::uint8_t tipo, std::size_t i, std::size_t n) {
        if (tipo != 0x21) return true;
        if (n < 4) return false;
        ContextoAceito c;
        c.id = static_cast<unsigned char>(corpo[i]);
        c.resultado = static_cast<unsigned char>(corpo[i + 2]);
        const bool ok = itens(corpo, i + 4, i + n, [&](std::uint8_t sub, std::size_t j, std::size_t m) {
            if (sub == 0x40) c.sintaxe = semPreenchimento(corpo.substr(j, m));
            return true;
        });
        if (!ok) return false;
        contextos.push_back(std::move(c));
        return true;
    });
}

// Fails on an empty body, so a true result means at least one value.
bool lerPdvs(const std::string& corpo, std::vector<Pdv>& pdvs) {
    pdvs.clear();
    std::size_t i = 0;
    while (i < corpo.size()) {
        if (corpo.size() - i < 6) return false;
        const std::uint32_t n = be32(corpo, i);
        // The length counts the context id and the control byte, hence the minimum of 2, which
        // means an empty fragment. For n = 10 there are 8 data bytes, and the next value starts 14
        // bytes further on.
        if (n < 2 || corpo.size() - i - 4 < n) return false;
        Pdv p;
        p.contexto = static_cast<unsigned char>(corpo[i + 4]);
        const unsigned char controle = static_cast<unsigned char>(corpo[i + 5]);
        // Bit 0 marks a command fragment and bit 1 the last fragment of its message, so 3 is a
        // command that ends here and 2 the end of a data set.
        p.comando = controle & 1;
        p.ultimo = controle & 2;
        p.dados = corpo.substr(i + 6, n - 2);
        pdvs.push_back(std::move(p));
        i += 4 + n;
    }
    return !pdvs.empty();
}

// Takes a complete command set, so fragments must be joined first. Empty input succeeds with no
// elements, and a repeated tag keeps its last value.
bool lerComando(const std::string& bytes, std::map<std::uint32_t, std::string>& elementos) {
    elementos.clear();
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.size() - i < 8) return false;
        const std::uint32_t grupo =
            static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        const std::uint32_t elem =
            static_cast<unsigned char>(bytes[i + 2]) | (static_cast<unsigned char>(bytes[i + 3]) << 8);
        const std::uint32_t n = le32(bytes, i + 4);
        // Command elements all belong to group 0000; another group means this is not a command
        // set. The length is compared with what is left after the 8-byte element header, before
        // anything is copied.
        if (grupo != 0 || bytes.size() - i - 8 < n) return false;
        elementos[(grupo << 16) | elem] = bytes.substr(i + 8, n);
        i += 8 + static_cast<std::size_t>(n);
    }
    return true;
}

// A value that is not exactly two bytes long counts as absent. The result is a long so that the
// default of -1 cannot be mistaken for a real value from 0 to 65535.
long valorUS(const std::map<std::uint32_t, std::string>& elementos, std::uint32_t tag, long padrao) {
    const auto it = elementos.find(tag);
    if (it == elementos.end() || it->second.size() != 2) return padrao;
    return static_cast<unsigned char>(it->second[0]) | (static_cast<unsigned char>(it->second[1]) << 8);
}

// The comparison is exact, so uid must already be free of padding, as lerPedidoAssociacao leaves
// it.
bool classeArmazenamentoAceita(const std::string& uid) {
    static const char* const kClasses[] = {
        "1.2.840.10008.5.1.4.1.1.2",       // CT Image
        "1.2.840.10008.5.1.4.1.1.2.1",     // Enhanced CT Image
        "1.2.840.10008.5.1.4.1.1.13.1.2",  // X-Ray 3D Craniofacial Image
        "1.2.840.10008.5.1.4.1.1.7",       // Secondary Capture Image (scouts)
        "1.2.840.10008.5.1.4.1.1.1",       // Computed Radiography Image
        "1.2.840.10008.5.1.4.1.1.1.1",     // Digital X-Ray Image, for presentation
        "1.2.840.10008.5.1.4.1.1.1.3",     // Digital Intra-Oral X-Ray Image, for presentation
        "1.2.840.10008.5.1.4.1.1.1.3.1",   // Digital Intra-Oral X-Ray Image, for processing
    };
    return std::any_of(std::begin(kClasses), std::end(kClasses), [&](const char* c) { return uid == c; });
}

std::string sintaxeEscolhida(const ContextoProposto& c) {
    if (!classeArmazenamentoAceita(c.abstrata)) return {};
    // The order of this list is the preference; the order in which the peer proposed its syntaxes
    // has no effect.
    for (const char* s : {kExplicitaLE, kImplicitaLE})
        if (std::find(c.sintaxes.begin(), c.sintaxes.end(), s) != c.sintaxes.end()) return s;
    return {};
}

// The length covers the body alone, not these six header bytes, which is how lerPdu reads it back.
std::string pdu(std::uint8_t tipo, const std::string& corpo) {
    std::string s;
    s += static_cast<char>(tipo);
    s += '\0';
    poeBe32(s, static_cast<std::uint32_t>(corpo.size()));
    return s + corpo;
}

std::string elementoImplicito(std::uint32_t tag, std::string valor, char enchimento) {
    // Padding comes before the length is written, so the length includes it: "1.2" with a NUL is
    // sent as 4 bytes. UIDs are passed with '\0' because DICOM pads them with NUL and not with a
    // space.
    if (valor.size() % 2) valor += enchimento;
    std::string s;
    poeLe16(s, tag >> 16);
    poeLe16(s, tag & 0xffff);
    poeLe32(s, static_cast<std::uint32_t>(valor.size()));
    return s + valor;
}

std::string elementoUS(std::uint32_t tag, std::uint16_t v) {
    std::string b;
    poeLe16(b, v);
    return elementoImplicito(tag, b);
}

// The group length counts the bytes after its own element: three elementoUS results of 10 bytes
// each give 30, while the whole set is 42 bytes long.
std::string comando(const std::string& elementos) {
    std::string n;
    poeLe32(n, static_cast<std::uint32_t>(elementos.size()));
    return elementoImplicito(0x00000000, n) + elementos;
}

// Each string returned is a whole PDU with its header, ready to be written to the socket.
std::vector<std::string> pdusDados(std::uint8_t contexto, bool ehComando, const std::string& dados,
                                   std::uint32_t maxPdu) {
    // Six bytes of each body go to the length (4), the context id and the control byte. With a
    // maxPdu of 16384 a fragment holds 16378 bytes, so 20000 bytes travel as 16378 and 3622. A
    // maxPdu of 6 or less sends everything in one PDU; the + 1 keeps the step above zero for empty
    // data.
    const std::size_t fatia = maxPdu > 6 ? maxPdu - 6 : dados.size() + 1;
    std::vector<std::string> r;
    std::size_t i = 0;
    // The body runs at least once, so empty data still yield one PDU flagged as last and the peer
    // sees the message end.
    do {
        const std::size_t n = std::min(fatia, dados.size() - i);
        const bool ultimo = i + n >= dados.size();
        std::string corpo;
        poeBe32(corpo, static_cast<std::uint32_t>(n + 2));
        corpo += static_cast<char>(contexto);
        corpo += static_cast<char>((ehComando ? 1 : 0) | (ultimo ? 2 : 0));
        corpo += dados.substr(i, n);
        r.push_back(pdu(0x04, corpo));
        i += n;
    } while (i < dados.size());
    return r;
}

std::string corpoPedidoAssociacao(const std::string& chamado, const std::string& chamador,
                                  const std::vector<ContextoProposto>& contextos) {
    std::string v;
    for (const ContextoProposto& c : contextos) {
        std::string d;
        // The id and three zero bytes are the four fixed bytes that lerPedidoAssociacao skips
        // before it reads the sub-items.
        d += static_cast<char>(c.id);
        d.append(3, '\0');
        d += item(0x30, c.abstrata);
        for (const std::string& s : c.sintaxes) d += item(0x40, s);
        v += item(0x20, d);
    }
    return corpoAssociacao(chamado, chamador, v);
}

std::string corpoAceiteAssociacao(const PedidoAssociacao& pedido, const std::vector<ContextoAceito>& aceitos) {
    std::string v;
    for (const ContextoAceito& c : aceitos) {
        std::string d;
        d += static_cast<char>(c.id);
        d += '\0';
        // The result must be the third byte, because lerAceiteAssociacao reads it at offset 2.
        d += static_cast<char>(c.resultado);
        d += '\0';
        // A refused context still names a transfer syntax, which the peer
        // ignores.
        d += item(0x40, c.sintaxe.empty() ? std::string(kImplicitaLE) : c.sintaxe);
        v += item(0x21, d);
    }
    return corpoAssociacao(pedido.chamado, pedido.chamador, v);
}

std::string cabecalhoArquivo(const std::string& classe, const std::string& instancia, const std::string& sintaxe) {
    // Writes an explicit VR element with a 16-bit length, the short form used by UI, SH and UL. OB
    // needs two reserved bytes and a 32-bit length, so the version element is written by hand
    // below.
    auto curto = [](std::uint16_t elem, const char* vr, std::string valor) {
        if (valor.size() % 2) valor += '\0';
        std::string s;
        poeLe16(s, 0x0002);
        poeLe16(s, elem);
        s += vr;
        poeLe16(s, static_cast<std::uint32_t>(valor.size()));
        return s + valor;
    };
    std::string versao;
    versao += '\0';
    versao += '\x01';
    std::string grupo;
    poeLe16(grupo, 0x0002);
    poeLe16(grupo, 0x0001);
    grupo += "OB";
    grupo.append(2, '\0');
    poeLe32(grupo, 2);
    grupo += versao;
    grupo += curto(0x0002, "UI", classe);
    grupo += curto(0x0003, "UI", instancia);
    grupo += curto(0x0010, "UI", sintaxe);
    grupo += curto(0x0012, "UI", kClasseImplementacao);
    std::string nome = kVersaoImplementacao;
    // A text value is padded with a space, so this is done before curto would add a NUL: the 9
    // characters of the name become 10.
    grupo += curto(0x0013, "SH", nome + (nome.size() % 2 ? " " : ""));
    std::string comprimento;
    // The group length can only be known once the other elements are built. It counts those after
    // itself, so it is written ahead of them but computed last.
    poeLe32(comprimento, static_cast<std::uint32_t>(grupo.size()));
    std::string s(128, '\0');
    s += "DICM";
    s += curto(0x0000, "UL", comprimento);
    return s + grupo;
}

// send may take only part of the bytes, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed peer into an error return; without it SIGPIPE would by default end the process.
bool escreverTudo(int fd, const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const ssize_t n = ::send(fd, s.data() + i, s.size() - i, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

// esperaMs bounds each wait for more bytes, not the whole read. A timeout, an error and a peer
// that closes midway all give false, and p may then be partly filled.
static bool lerExato(int fd, char* p, std::size_t n, int esperaMs) {
    while (n > 0) {
        pollfd pf{fd, POLLIN, 0};
        const int r = ::poll(&pf, 1, esperaMs);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        const ssize_t k = ::recv(fd, p, n, 0);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

bool lerPdu(int fd, std::uint8_t& tipo, std::string& corpo, int esperaMs) {
    char h[6];
    if (!lerExato(fd, h, sizeof h, esperaMs)) return false;
    tipo = static_cast<unsigned char>(h[0]);
    const std::uint32_t n = (static_cast<std::uint32_t>(static_cast<unsigned char>(h[2])) << 24) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(h[3])) << 16) |
                            (static_cast<std::uint32_t>(static_cast<unsigned char>(h[4])) << 8) |
                            static_cast<unsigned char>(h[5]);
    // Checked before the buffer is sized: the length field can claim up to 4 GiB, and the peer
    // must not decide how much is allocated.
    if (n > kMaxCorpoPdu) return false;
    corpo.assign(n, '\0');
    return n == 0 || lerExato(fd, &corpo[0], n, esperaMs);
}

// Stops at the first failed write, when part of the message may already have gone out; the
// association cannot be used for another message after that.
bool enviarMensagem(int fd, std::uint8_t contexto, bool ehComando, const std::string& dados) {
    for (const std::string& p : pdusDados(contexto, ehComando, dados, kMaxPdu))
        if (!escreverTudo(fd, p)) return false;
    return true;
}

// The result of the write is ignored because the association is over either way. The descriptor
// stays open.
void abortar(int fd) {
    escreverTudo(fd, pdu(0x07, std::string(4, '\0')));
}

void atenderArmazenamento(int fd, const std::string& pasta, ContagemRecepcao& contagem, int esperaMs) {
    std::uint8_t tipo = 0;
    std::string corpo;
    PedidoAssociacao pedido;
    // The order of the tests matters: the body is parsed as an association request only once the
    // PDU has arrived and its type says it is one.
    if (!lerPdu(fd, tipo, corpo, esperaMs) || tipo != 0x01 || !lerPedidoAssociacao(corpo, pedido)) {
        abortar(fd);
        return;
    }
    // Holds accepted contexts only, so looking up an id here later tells whether a store may use
    // that context.
    std::map<std::uint8_t, std::string> sintaxes;
    std::vector<ContextoAceito> aceitos;
    for (const ContextoProposto& c : pedido.contextos) {
        ContextoAceito a;
        a.id = c.id;
        a.sintaxe = sintaxeEscolhida(c);
        // A CT context that offers only compressed syntaxes gets 4, an unknown class gets 3. The
        // accept is sent even if each context was refused; a later store on one of them is what
        // ends the association.
        a.resultado = !a.sintaxe.empty() ? 0 : classeArmazenamentoAceita(c.abstrata) ? 4 : 3;
        if (a.resultado == 0) sintaxes[c.id] = a.sintaxe;
        aceitos.push_back(a);
    }
    if (!escreverTudo(fd, pdu(0x02, corpoAceiteAssociacao(pedido, aceitos)))) return;
    // Lives outside the read loop because a command may be split over several PDUs.
    std::string bufferComando;
    // The store being received: its context, file, names and size.
    int arquivo = -1;
    std::uint8_t contexto = 0;
    std::string classe, instancia, nomeArquivo;
    long mensagem = 0;
    unsigned long long tamanho = 0;
    bool falhou = false;
    // Does nothing when no file is open, so it can run on each way out of the loop without
    // touching files already completed.
    auto descartar = [&] {
        if (arquivo >= 0) {
            ::close(arquivo);
            ::unlink(nomeArquivo.c_str());
            arquivo = -1;
        }
    };
    while (lerPdu(fd, tipo, corpo, esperaMs)) {
        // A release request is answered and ends the loop. If a data set was still incomplete, its
        // file is removed at the end.
        if (tipo == 0x05) {
            escreverTudo(fd, pdu(0x06, std::string(4, '\0')));
            break;
        }
        std::vector<Pdv> pdvs;
        if (tipo != 0x04 || !lerPdvs(corpo, pdvs)) break;
        bool ok = true;
        for (const Pdv& p : pdvs) {
            if (p.comando) {
                bufferComando += p.dados;
                if (bufferComando.size() > kMaxCorpoPdu) ok = false;
                if (!ok || !p.ultimo) continue;
                std::map<std::uint32_t, std::string> cmd;
                // A new command is refused while a file is open, since the data set of the
                // previous store has not ended.
                ok = lerComando(bufferComando, cmd) && arquivo < 0;
                bufferComando.clear();
                if (!ok) break;
                const long campo = valorUS(cmd, 0x00000100);
                mensagem = valorUS(cmd, 0x00000110, 0);
                if (campo == 0x0030) {  // C-ECHO
                    // The reply code is the request code with the high bit set (0x0030 becomes
                    // 0x8030), and it repeats the message number so the peer can match it. 0x0101
                    // says that no data set follows. The elements must stay in ascending tag
                    // order.
                    ok = enviarMensagem(fd, p.contexto, true,
                                        comando(elementoImplicito(0x00000002, "1.2.840.10008.1.1", '\0') +
                                                elementoUS(0x00000100, 0x8030) +
                                                elementoUS(0x00000120, static_cast<std::uint16_t>(mensagem)) +
                                                elementoUS(0x00000800, 0x0101) + elementoUS(0x00000900, 0)));
                    continue;
                }
                // Only a store on an accepted context goes on, and only if a data set follows it.
                // An absent data set field reads as 0 and so counts as present.
                ok = campo == 0x0001 && sintaxes.count(p.contexto) && valorUS(cmd, 0x00000800, 0) != 0x0101;
                if (!ok) break;
                contexto = p.contexto;
                classe = semPreenchimento(cmd[0x00000002]);
                instancia = semPreenchimento(cmd[0x00001000]);
                char nome[32];
                // The number is used up even when the open fails, so names may have gaps. A count
                // starting at 0 gives "/r000001.dcm" first.
                std::snprintf(nome, sizeof nome, "/r%06d.dcm", ++contagem.sequencia);
                nomeArquivo = pasta + nome;
                tamanho = 0;
                // O_EXCL makes the open fail if the name exists, so a file from an earlier run is
                // never overwritten.
                arquivo = ::open(nomeArquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                // A local failure does not end the association: the fragments are still read and
                // dropped, and the peer then gets a failure status for this one object.
                falhou = arquivo < 0;
                if (!falhou) {
                    const std::string cab = cabecalhoArquivo(classe, instancia, sintaxes[contexto]);
                    falhou = ::write(arquivo, cab.data(), cab.size()) != static_cast<ssize_t>(cab.size());
                }
            } else {
                // Data are expected only after a store command, whether its file is open or has
                // failed, and on the same context.
                ok = arquivo >= 0 || falhou;
                ok = ok && p.contexto == contexto;
                if (!ok) break;
                tamanho += p.dados.size();
                // Past 2 GiB nothing more is written, but the remaining fragments are still
                // consumed so that the next command is found where it should be.
                if (tamanho > kMaxDataSet) falhou = true;
                if (!falhou && arquivo >= 0)
                    falhou = ::write(arquivo, p.dados.data(), p.dados.size()) != static_cast<ssize_t>(p.dados.size());
                if (!p.ultimo) continue;
                if (falhou) {
                    descartar();
                    ++contagem.falhas;
                } else {
                    ::close(arquivo);
                    arquivo = -1;
                    ++contagem.gravados;
                }
                // Sent only after the file has been closed or removed, so a success status follows
                // the last write. The class and instance UIDs are those of the request.
                ok = enviarMensagem(
                    fd, contexto, true,
                    comando(elementoImplicito(0x00000002, classe, '\0') + elementoUS(0x00000100, 0x8001) +
                            elementoUS(0x00000120, static_cast<std::uint16_t>(mensagem)) +
                            elementoUS(0x00000800, 0x0101) + elementoUS(0x00000900, falhou ? 0xA700 : 0x0000) +
                            elementoImplicito(0x00001000, instancia, '\0')));
                // Cleared only now because the status above depends on it; left set, it would let
                // data through without a store command.
                falhou = false;
            }
        }
        // Reached by break from the fragment loop too, so a protocol violation leads to one abort
        // here.
        if (!ok) {
            abortar(fd);
            break;
        }
    }
    // Covers a peer that vanishes, aborts or breaks the protocol in the middle of a data set: the
    // partial file goes, and it is counted neither as gravados nor as falhas.
    descartar();
}
}  // namespace ozra::rede_dicom
