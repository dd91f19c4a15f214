// The unread query's answer and the push socket's frames as they arrive:
// neither reader may fail, the total is never negative, a frame asks for a
// query only when it holds the word, and server text made one log line
// holds no line break.
#include "NucleoFuzz.h"

#include "cloud/NotificacoesNuvem.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QList<SNotificacaoAtendimento> lista = lerNotificacoesNaoLidas(bytes);
    if (totalNotificacoes(lista) < 0) ozra::fuzz::falha(QStringLiteral("a negative total"));
    const QString texto = QString::fromUtf8(bytes);
    // A key or a value spelled with escapes is the same text.
    if (quadroPedeNotificacoes(texto) && !bytes.contains("notificacao") && !bytes.contains("\\u"))
        ozra::fuzz::falha(QStringLiteral("a query asked for by a frame without the word"));
    const QString linha = escaparTextoLog(texto);
    if (linha.contains(QLatin1Char('\n')) || linha.contains(QLatin1Char('\r')))
        ozra::fuzz::falha(QStringLiteral("a line break in a log line"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::gravarSemente(
        pasta, QStringLiteral("lista.json"),
        R"([{"Uid":"a","IdClinica":7,"SeqAtend":3,"Paciente":"Ana","NomeClinica":"C","NaoLidas":4,)"
        R"("Compartilhamento":false,"MaiorIdMsg":90,"DataEvento":"2026-12-28T10:00:00"},)"
        R"({"Uid":"b","Compartilhamento":true,"CompartilhadoPor":"Bruno","IdCompartilhamento":2}])");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("quadro.json"), R"({"type":"notificacao"})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("presenca.json"), R"({"type":"presence","users":[1]})");
}
