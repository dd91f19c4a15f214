// The cloud back end's account replies (the status answer and a failed
// request's body) as they arrive: neither reader may fail, a status is never
// made up from a reply that holds no "Status" string, and a server text is
// never longer than the reply.
#include "NucleoFuzz.h"

#include "cloud/RespostasNuvem.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    const QString status = lerStatusAcessoNuvem(bytes);
    // A key spelled with escapes ("\\u0053tatus") is the same key.
    if (!status.isEmpty() && !bytes.contains("Status") && !bytes.contains("\\u"))
        ozra::fuzz::falha(QStringLiteral("a status from nowhere"));
    const QString mensagem = mensagemErroRespostaNuvem(bytes);
    if (mensagem.size() > bytes.size()) ozra::fuzz::falha(QStringLiteral("a server text longer than its reply"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("status.json"), R"({"Status":"P"})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("erro.json"), R"({"Message":"E-mail ou senha incorretos."})");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("texto.txt"), "  Internal Server Error\n");
}
