// The PACS retrieve's storage receiver (it runs in the PACS child) against a
// peer of the test's own on a socket pair: which contexts it takes in which
// transfer syntax, that a data set's bytes are kept as they came, and that
// a store on a refused context or a broken stream keeps nothing.
#include "platform/sonda/RedeDicom.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace rd = ozra::rede_dicom;

namespace {

// In these tests kCT is the storage class the receiver takes and kMR one it refuses whatever the
// syntax.
constexpr const char* kCT = "1.2.840.10008.5.1.4.1.1.2";
constexpr const char* kMR = "1.2.840.10008.5.1.4.1.1.4";
constexpr const char* kBigEndian = "1.2.840.10008.1.2.2";

std::string pedidoStore(const std::string& instancia) {
    return rd::comando(rd::elementoImplicito(0x00000002, kCT, '\0') + rd::elementoUS(0x00000100, 0x0001) +
                       rd::elementoUS(0x00000110, 5) + rd::elementoUS(0x00000800, 0x0000) +
                       rd::elementoImplicito(0x00001000, instancia, '\0'));
}

/// What the receiver answered and kept for one peer stream.
struct Conversa {
    std::vector<rd::ContextoAceito> aceitos;
    // One status per store answer, in order of arrival. An empty list means no store was answered.
    std::vector<long> status;
    bool abortou = false;
    rd::ContagemRecepcao contagem;
};

/// Runs the receiver on `fluxo` (PDUs the peer sends) in `pasta`; the peer
/// reads every answer.
Conversa conversar(const std::string& fluxo, const QString& pasta) {
    Conversa c;
    int par[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par), 0);
    // The receiver needs its own thread because the peer writes its whole stream before it reads
    // any answer. The thread writes c.contagem, which must not be read until the join.
    std::thread receptor([&] {
        rd::atenderArmazenamento(par[0], pasta.toStdString(), c.contagem, 2000);
        ::shutdown(par[0], SHUT_RDWR);
    });
    EXPECT_TRUE(rd::escreverTudo(par[1], fluxo));
    ::shutdown(par[1], SHUT_WR);
    std::uint8_t tipo = 0;
    std::string corpo;
    // Ends at the release answer (type 6), or when the receiver is done and shuts its side down,
    // which is how refused and broken streams finish.
    while (rd::lerPdu(par[1], tipo, corpo, 5000)) {
        if (tipo == 0x02) rd::lerAceiteAssociacao(corpo, c.aceitos);
        if (tipo == 0x07) c.abortou = true;
        std::vector<rd::Pdv> pdvs;
        std::map<std::uint32_t, std::string> cmd;
        if (tipo == 0x04 && rd::lerPdvs(corpo, pdvs) && rd::lerComando(pdvs.front().dados, cmd))
            c.status.push_back(rd::valorUS(cmd, 0x00000900));
        if (tipo == 0x06) break;
    }
    // The join comes before the closes and the return, since the thread still uses par[0] and c
    // until then.
    receptor.join();
    ::close(par[0]);
    ::close(par[1]);
    return c;
}

// Gives the PDUs as one run of bytes, so that a caller can chain messages into a stream or cut it
// in the middle of a PDU.
std::string mensagens(std::uint8_t contexto, bool ehComando, const std::string& dados, std::uint32_t max) {
    std::string s;
    for (const std::string& p : rd::pdusDados(contexto, ehComando, dados, max)) s += p;
    return s;
}

TEST(ReceptorPacs, TakesExplicitBeforeImplicitVrForTheSeriesClassesAndRefusesTheRest) {
    // The results are the DICOM ones: 0 accepted, 3 class not supported, 4 no offered transfer
    // syntax supported. The first row offers implicit before explicit and still gets explicit, so
    // the receiver's preference decides and not the peer's order.
    const struct {
        const char* caso;
        const char* classe;
        std::vector<std::string> sintaxes;
        int resultado;
        const char* sintaxe;
    } casos[] = {
        {"explicit and implicit", kCT, {rd::kImplicitaLE, rd::kExplicitaLE}, 0, rd::kExplicitaLE},
        {"implicit alone", kCT, {rd::kImplicitaLE}, 0, rd::kImplicitaLE},
        {"explicit alone, craniofacial", "1.2.840.10008.5.1.4.1.1.13.1.2", {rd::kExplicitaLE}, 0, rd::kExplicitaLE},
        {"big endian alone", kCT, {kBigEndian}, 4, ""},
        {"a class no series comes in", kMR, {rd::kExplicitaLE}, 3, ""},
    };
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    for (const auto& c : casos) {
        const rd::ContextoProposto pc{7, c.classe, c.sintaxes};
        const Conversa r = conversar(
            rd::pdu(0x01, rd::corpoPedidoAssociacao("NOS", "PACS", {pc})) + rd::pdu(0x05, std::string(4, '\0')),
            d.path());
        ASSERT_EQ(r.aceitos.size(), 1u) << c.caso;
        EXPECT_EQ(r.aceitos[0].id, 7) << c.caso;
        EXPECT_EQ(r.aceitos[0].resultado, c.resultado) << c.caso;
        // The syntax in an answer has a meaning only for an accepted context, so it is not
        // compared for the refused ones.
        if (c.resultado == 0) {
            EXPECT_EQ(r.aceitos[0].sintaxe, c.sintaxe) << c.caso;
        }
    }
}

TEST(ReceptorPacs, KeepsTheDataSetBytesAsTheyCameAfterItsOwnMetaGroup) {
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const rd::ContextoProposto pc{1, kCT, {rd::kExplicitaLE}};
    // Any bytes: the receiver does not parse the data set (the guard does).
    std::string dados;
    // As 7 is odd, the pattern 3, 10, 17 and so on runs through all 256 byte values, zero
    // included. At 4096 per PDU the 70000 bytes need at least 18 PDUs, so the joining is tested
    // too.
    for (int i = 0; i < 70000; ++i) dados += static_cast<char>(i * 7 + 3);
    const std::string fluxo = rd::pdu(0x01, rd::corpoPedidoAssociacao("NOS", "PACS", {pc})) +
                              mensagens(1, true, pedidoStore("1.2.3.4"), rd::kMaxPdu) +
                              mensagens(1, false, dados, 4096) + rd::pdu(0x05, std::string(4, '\0'));
    const Conversa r = conversar(fluxo, d.path());
    EXPECT_EQ(r.contagem.gravados, 1);
    EXPECT_EQ(r.status, std::vector<long>{0});
    EXPECT_FALSE(r.abortou);
    QFile f(d.filePath(QStringLiteral("r000001.dcm")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // A DICOM file starts with a preamble of 128 bytes, and the "DICM" mark follows it.
    EXPECT_EQ(b.mid(128, 4), QByteArray("DICM"));
    EXPECT_TRUE(b.contains(QByteArray("1.2.840.10008.1.2.1")));
    EXPECT_TRUE(b.contains(QByteArray("1.2.3.4")));
    EXPECT_TRUE(b.endsWith(QByteArray(dados.data(), static_cast<int>(dados.size()))));
}

TEST(ReceptorPacs, AStoreOnARefusedContextOrACutStreamKeepsNothing) {
    const rd::ContextoProposto ct{1, kCT, {rd::kImplicitaLE}};
    const rd::ContextoProposto mr{3, kMR, {rd::kImplicitaLE}};
    const std::string associacao = rd::pdu(0x01, rd::corpoPedidoAssociacao("NOS", "PACS", {ct, mr}));
    const std::string dados(5000, 'x');
    // Context 1 is accepted and context 3 refused. The cut falls inside the third PDU of the data
    // set, 2500 bytes into PDUs of about 1000. The last row is only a header that announces
    // 0x7fffffff bytes; its string is given the length 6 because the zero byte would otherwise end
    // it early.
    const struct {
        const char* caso;
        std::string fluxo;
    } casos[] = {
        {"refused context",
         associacao + mensagens(3, true, pedidoStore("9.9"), rd::kMaxPdu) + mensagens(3, false, dados, 0)},
        {"cut in the data set", associacao + mensagens(1, true, pedidoStore("9.8"), rd::kMaxPdu) +
                                    mensagens(1, false, dados, 1000).substr(0, 2500)},
        {"data with no command", associacao + mensagens(1, false, dados, 0)},
        {"no association first", mensagens(1, true, pedidoStore("9.7"), rd::kMaxPdu)},
        {"a PDU longer than any we take", associacao + std::string("\x04\x00\x7f\xff\xff\xff", 6)},
    };
    for (const auto& c : casos) {
        QTemporaryDir d;
        ASSERT_TRUE(d.isValid());
        const Conversa r = conversar(c.fluxo, d.path());
        EXPECT_EQ(r.contagem.gravados, 0) << c.caso;
        // The count alone is not enough: a partly written file must be gone as well.
        EXPECT_TRUE(QDir(d.path()).entryList(QDir::Files).isEmpty()) << c.caso;
    }
}

}  // namespace
