// What a PACS sends the retrieve's child: an association request (the
// storage receiver's peer), an association answer (the move's peer), the
// data PDUs around both and the command sets inside them.
#include "NucleoFuzz.h"

#include "platform/sonda/RedeDicom.h"

#include <QByteArray>
#include <map>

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
    const std::pair<const char*, std::string> sementes[] = {
        {"pedido.bin", pedido}, {"aceite.bin", aceite}, {"comando.bin", comando}, {"pdata.bin", pdata}};
    for (const auto& [nome, bytes] : sementes)
        ozra::fuzz::gravarSemente(pasta, QString::fromLatin1(nome),
                                  QByteArray(bytes.data(), static_cast<int>(bytes.size())));
}
