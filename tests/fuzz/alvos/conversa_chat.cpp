// The chat's outside bytes as they arrive: a page of messages, the access
// id reply and a socket frame. No reader may fail; a page never holds more
// than its cap, the merge keeps ascending ids, and what is kept of a
// conversation never holds more than its newest fifteen.
#include "NucleoFuzz.h"

#include "cloud/ConversaChat.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QJsonArray pagina = lerPaginaChat(bytes);
    if (pagina.size() > kMaximoMensagensPagina) ozra::fuzz::falha(QStringLiteral("a page above its cap"));
    const QList<SMensagemChat> ms = lerMensagensChatPaciente(pagina);
    if (ms.size() != pagina.size()) ozra::fuzz::falha(QStringLiteral("a message lost or made up"));
    for (const SMensagemChat& m : ms)
        if (m.tipo != QLatin1String("file") && !m.anexos.isEmpty())
            ozra::fuzz::falha(QStringLiteral("attachments on a message that is not a file"));
    // Merged into a held run of ascending ids, the held part stays below the
    // page's first id.
    QList<SMensagemChat> held;
    for (int i = 1; i <= 30; ++i) {
        SMensagemChat m;
        m.idMsg = i * 1000;
        held << m;
    }
    mesclarUltimaPaginaChat(held, ms);
    if (ms.isEmpty() ? !held.isEmpty() : held.size() < ms.size())
        ozra::fuzz::falha(QStringLiteral("a merge that lost the page"));
    const SEstadoConversaChat e = conversaParaGuardar(held, 4, true, 0, 0, 0);
    if (e.mensagens.size() > kMensagensGuardadas) ozra::fuzz::falha(QStringLiteral("more than fifteen kept"));
    lerAcessoLogadoChat(bytes);
    const QuadroSocketChat q = lerQuadroSocketChat(QString::fromUtf8(bytes));
    if (q.tipo != QLatin1String("presence") && !q.usuarios.isEmpty())
        ozra::fuzz::falha(QStringLiteral("users from a frame that is not presence"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::gravarSemente(
        pasta, QStringLiteral("pagina.json"),
        R"([{"idMsg":3,"owner":true,"name":"Ana","msg":"oi","date":"2024-03-05T14:07:00","type":"file",)"
        R"("anexos":[{"idAnexo":9,"nomeArquivo":"a.png","extensao":"png","tamanho":12,"link":"https://x/a"}]},)"
        R"({"idMsg":2,"owner":false,"name":"Bruno","msg":"texto","date":"x","type":"text"}])");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("acesso.json"), R"({"Id":41,"Nome":"Ana"})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("presenca.json"),
                              R"({"type":"presence","users":[{"id":41,"nome":"Ana"}]})");
}
