// What a PACS sends the retrieve's child: an association request (the
// storage receiver's peer), an association answer (the move's peer), the
// data PDUs around both and the command sets inside them; and the whole
// input as the stream of a peer of the storage receiver, which writes into
// the input's folder.
#include "NucleoFuzz.h"

#include "platform/sonda/RedeDicom.h"

#include <QByteArray>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>

#include <map>
#include <thread>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace rd = ozra::rede_dicom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const std::string b(reinterpret_cast<const char*>(dados), tamanho);
    rd::PedidoAssociacao pedido;
    if (rd::lerPedidoAssociacao(b, pedido)) {
        std::vector<rd::ContextoAceito> aceitos;
        for (const rd::ContextoProposto& c : pedido.contextos) {
            const std::string s = rd::sintaxeEscolhida(c);
            // The receiver only ever answers with a syntax the peer offered.
            if (!s.empty() && std::find(c.sintaxes.begin(), c.sintaxes.end(), s) == c.sintaxes.end())
                ozra::fuzz::falha(QStringLiteral("an accepted transfer syntax was not proposed"));
            aceitos.push_back({c.id, static_cast<std::uint8_t>(s.empty() ? 4 : 0), s});
        }
        // Our answer reads back as the contexts we accepted.
        std::vector<rd::ContextoAceito> lidos;
        if (!rd::lerAceiteAssociacao(rd::corpoAceiteAssociacao(pedido, aceitos), lidos) ||
            lidos.size() != aceitos.size())
            ozra::fuzz::falha(QStringLiteral("the association answer does not read back"));
    }
    std::vector<rd::ContextoAceito> aceitos;
    (void)rd::lerAceiteAssociacao(b, aceitos);
    std::vector<rd::Pdv> pdvs;
    if (rd::lerPdvs(b, pdvs)) {
        std::size_t soma = 0;
        for (const rd::Pdv& p : pdvs) soma += p.dados.size() + 6;
        if (soma != b.size()) ozra::fuzz::falha(QStringLiteral("the data values do not cover the PDU"));
    }
    std::map<std::uint32_t, std::string> cmd;
    if (rd::lerComando(b, cmd)) (void)rd::valorUS(cmd, 0x00000100);

    int par[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0)
        ozra::fuzz::falha(QStringLiteral("no socket pair"));
    // The peer writes the input, then reads our answers until we close.
    std::thread par_([&] {
        (void)rd::escreverTudo(par[1], b);
        ::shutdown(par[1], SHUT_WR);
        char lixo[4096];
        while (::read(par[1], lixo, sizeof lixo) > 0) {
        }
    });
    const QString pasta = ozra::fuzz::pastaEntrada();
    rd::ContagemRecepcao contagem;
    rd::atenderArmazenamento(par[0], pasta.toStdString(), contagem, 200);
    ::shutdown(par[0], SHUT_RDWR);
    par_.join();
    ::close(par[0]);
    ::close(par[1]);
    const QStringList escritos = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (escritos.size() != contagem.gravados)
        ozra::fuzz::falha(
            QStringLiteral("the receiver kept %1 files but counted %2").arg(escritos.size()).arg(contagem.gravados));
    for (const QString& n : escritos)
        if (!QRegularExpression(QStringLiteral("^r\\d{6}\\.dcm$")).match(n).hasMatch())
            ozra::fuzz::falha(QStringLiteral("the receiver wrote %1").arg(n));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    rd::ContextoProposto ct{1, "1.2.840.10008.5.1.4.1.1.2", {rd::kExplicitaLE, rd::kImplicitaLE}};
    rd::ContextoProposto outro{3, "1.2.840.10008.5.1.4.1.1.4", {rd::kImplicitaLE}};
    const std::string pedido = rd::corpoPedidoAssociacao("OZRA", "PACS", {ct, outro});
    rd::PedidoAssociacao p;
    if (!rd::lerPedidoAssociacao(pedido, p)) ozra::fuzz::falha(QStringLiteral("the seed request does not read"));
    const std::string aceite = rd::corpoAceiteAssociacao(p, {{1, 0, rd::kExplicitaLE}, {3, 3, ""}});
    const std::string comando =
        rd::comando(rd::elementoImplicito(0x00000002, "1.2.840.10008.5.1.4.1.1.2", '\0') +
                    rd::elementoUS(0x00000100, 0x0001) + rd::elementoUS(0x00000110, 7) +
                    rd::elementoUS(0x00000800, 0x0000) + rd::elementoImplicito(0x00001000, "1.2.3.4", '\0'));
    // A P-DATA body: the PDU's six-byte header dropped.
    const std::string pdata = rd::pdusDados(1, true, comando, rd::kMaxPdu).front().substr(6);
    // A whole store as a PACS sends it: association, command, data set in
    // two fragments, release.
    std::string conversa = rd::pdu(0x01, pedido);
    for (const std::string& x : rd::pdusDados(1, true, comando, rd::kMaxPdu)) conversa += x;
    for (const std::string& x : rd::pdusDados(1, false, std::string(40, '\x08'), 26)) conversa += x;
    conversa += rd::pdu(0x05, std::string(4, '\0'));
    const std::pair<const char*, std::string> sementes[] = {{"pedido.bin", pedido},
                                                            {"aceite.bin", aceite},
                                                            {"comando.bin", comando},
                                                            {"pdata.bin", pdata},
                                                            {"conversa.bin", conversa}};
    for (const auto& [nome, bytes] : sementes)
        ozra::fuzz::gravarSemente(pasta, QString::fromLatin1(nome),
                                  QByteArray(bytes.data(), static_cast<int>(bytes.size())));
}
