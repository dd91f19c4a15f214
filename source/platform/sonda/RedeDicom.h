#pragma once
// The little of the DICOM upper layer and message exchange the PACS child
// needs for a retrieve: the C-MOVE request and its responses, and a storage
// receiver that negotiates the transfer syntax the sender holds (explicit
// or implicit VR little endian) and keeps each data set's bytes as they
// came. Plain C++, no Qt: it runs in ozra_pacs_sonda.
//
// Everything here that reads bytes from a peer bounds what it reads and
// says false on anything malformed; the fuzz target "rede_dicom" drives it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ozra::rede_dicom {

inline constexpr const char* kImplicitaLE = "1.2.840.10008.1.2";
inline constexpr const char* kExplicitaLE = "1.2.840.10008.1.2.1";
inline constexpr const char* kMoverRaizPaciente = "1.2.840.10008.5.1.4.1.2.1.2";
/// Our largest P-DATA PDU, told to the peer.
inline constexpr std::uint32_t kMaxPdu = 16384;
/// The largest PDU body we take from a peer (an association request lists
/// a hundred contexts in a few kilobytes; data come in our `kMaxPdu`).
inline constexpr std::uint32_t kMaxCorpoPdu = 1u << 20;

struct ContextoProposto {
    std::uint8_t id = 0;
    std::string abstrata;
    std::vector<std::string> sintaxes;
};

struct PedidoAssociacao {
    std::string chamado, chamador;
    std::vector<ContextoProposto> contextos;
};

struct ContextoAceito {
    std::uint8_t id = 0;
    /// 0 accepted; 1 user refusal; 2 no reason; 3 abstract syntax, 4
    /// transfer syntaxes not supported.
    std::uint8_t resultado = 0;
    std::string sintaxe;
};

struct Pdv {
    std::uint8_t contexto = 0;
    bool comando = false;
    bool ultimo = false;
    std::string dados;
};

/// A value with its trailing padding (space or NUL) dropped.
std::string semPreenchimento(std::string v);

/// The body of an A-ASSOCIATE-RQ (after the PDU's six-byte header).
bool lerPedidoAssociacao(const std::string& corpo, PedidoAssociacao& pedido);
/// The body of an A-ASSOCIATE-AC: its presentation contexts.
bool lerAceiteAssociacao(const std::string& corpo, std::vector<ContextoAceito>& contextos);
/// The body of a P-DATA-TF: its presentation data values.
bool lerPdvs(const std::string& corpo, std::vector<Pdv>& pdvs);
/// A command set (implicit VR little endian): tag (group << 16 | element) to
/// value bytes.
bool lerComando(const std::string& bytes, std::map<std::uint32_t, std::string>& elementos);
/// An unsigned short of a command set; `padrao` when absent or malformed.
long valorUS(const std::map<std::uint32_t, std::string>& elementos, std::uint32_t tag, long padrao = -1);

/// The storage classes a cone-beam series arrives in.
bool classeArmazenamentoAceita(const std::string& uid);
/// The transfer syntax the receiver takes for a proposed context (explicit
/// before implicit VR little endian), or empty when it takes none.
std::string sintaxeEscolhida(const ContextoProposto& c);

/// A whole PDU: type, reserved byte, big-endian length, body.
std::string pdu(std::uint8_t tipo, const std::string& corpo);
/// An element in implicit VR little endian (value padded to even length
/// with `enchimento`).
std::string elementoImplicito(std::uint32_t tag, std::string valor, char enchimento = ' ');
std::string elementoUS(std::uint32_t tag, std::uint16_t v);
/// A command set: its group length, then `elementos` (already sorted).
std::string comando(const std::string& elementos);
/// A P-DATA-TF body of one PDV per fragment of `dados`, each at most
/// `maxPdu` (0: no limit) long, the last one flagged.
std::vector<std::string> pdusDados(std::uint8_t contexto, bool ehComando, const std::string& dados,
                                   std::uint32_t maxPdu);
/// An A-ASSOCIATE-RQ body proposing `contextos`.
std::string corpoPedidoAssociacao(const std::string& chamado, const std::string& chamador,
                                  const std::vector<ContextoProposto>& contextos);
/// An A-ASSOCIATE-AC body answering `pedido` with `aceitos`.
std::string corpoAceiteAssociacao(const PedidoAssociacao& pedido, const std::vector<ContextoAceito>& aceitos);
/// How long one read of a peer may wait, in milliseconds.
inline constexpr int kEsperaLeituraMs = 30000;

/// Writes all of `s` to the socket; false when the peer is gone.
bool escreverTudo(int fd, const std::string& s);
/// One PDU of the peer: false on a closed, silent (past `esperaMs`) or
/// oversized one.
bool lerPdu(int fd, std::uint8_t& tipo, std::string& corpo, int esperaMs = kEsperaLeituraMs);
/// A message (a command or a data set) as P-DATA PDUs on `contexto`.
bool enviarMensagem(int fd, std::uint8_t contexto, bool ehComando, const std::string& dados);
/// Sends an A-ABORT.
void abortar(int fd);

struct ContagemRecepcao {
    /// The last file number given ("r000001.dcm" onwards).
    int sequencia = 0;
    int gravados = 0;
    /// Data sets that came but could not be kept.
    int falhas = 0;
};

/// Serves one storage association on `fd`: accepts the storage classes of
/// classeArmazenamentoAceita in the syntax sintaxeEscolhida takes, writes
/// each data set, its bytes as they came after a file meta group of ours,
/// as "<pasta>/rNNNNNN.dcm" and answers its C-STORE; an echo is answered,
/// anything else aborts the association. A partial file is removed.
void atenderArmazenamento(int fd, const std::string& pasta, ContagemRecepcao& contagem,
                          int esperaMs = kEsperaLeituraMs);

/// The file meta group and preamble of a Part 10 file whose data set is in
/// `sintaxe`.
std::string cabecalhoArquivo(const std::string& classe, const std::string& instancia, const std::string& sintaxe);

}  // namespace ozra::rede_dicom
