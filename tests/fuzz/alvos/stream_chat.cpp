// A streamed chat-completions answer as it arrives: the input cut into
// chunks at places its own bytes choose, fed to the reader, and the answer's
// HTML restored over a prepared section. No reader may fail; what the
// reader keeps is what it was given, the content only grows, progress never
// goes back, and a restored section keeps its frame and gains no image it
// did not have.
#include "NucleoFuzz.h"

#include "htmleditor/AssistenteEdicaoIA.h"
#include "htmleditor/EdicaoIA.h"

#include <QByteArray>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    int ultimoProgresso = 0;
    LeitorStreamChat leitor([&ultimoProgresso](int n) {
        if (n < ultimoProgresso + 200) ozra::fuzz::falha(QStringLiteral("progress reported too often or backwards"));
        ultimoProgresso = n;
    });
    // Chunk lengths from the input's first bytes, so the fuzzer explores the
    // splits as well as the text.
    int i = 0, k = 0;
    while (i < bytes.size()) {
        const int n = 1 + static_cast<unsigned char>(bytes.at(k % bytes.size())) % 97;
        const int antes = static_cast<int>(leitor.conteudo.size());
        leitor.processarBloco(bytes.mid(i, n));
        if (leitor.conteudo.size() < antes) ozra::fuzz::falha(QStringLiteral("the content shrank"));
        i += n;
        ++k;
    }
    if (leitor.bruto != bytes) ozra::fuzz::falha(QStringLiteral("the raw bytes differ from the input"));
    if (leitor.linha.contains('\n')) ozra::fuzz::falha(QStringLiteral("a complete line left unread"));
    if (!bytes.endsWith(leitor.linha)) ozra::fuzz::falha(QStringLiteral("the pending line is not the input's tail"));

    // The answer's text as a model's edit of a section with one image and
    // one marker.
    const QString secao = QStringLiteral(
        "<html><body><p style=\"-qt-p;\">a <img src=\"a.png\" /> b <span style=\"color:red\">\u25A0</span></p>"
        "</body></html>");
    const SecaoPreparadaIA s = prepararSecaoIA(secao, true);
    const QString restaurado = restaurarSecaoIA(s, leitor.conteudo + QString::fromUtf8(bytes));
    if (!restaurado.startsWith(s.cabeca) || !restaurado.endsWith(s.cauda))
        ozra::fuzz::falha(QStringLiteral("the section's frame was lost"));
    static const QRegularExpression imagem(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    auto it = imagem.globalMatch(restaurado);
    while (it.hasNext())
        if (it.next().captured() != QLatin1String("<img src=\"a.png\" />"))
            ozra::fuzz::falha(QStringLiteral("an image the section did not have"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::gravarSemente(
        pasta, QStringLiteral("edicao.sse"),
        ": keep-alive\r\nevent: message\r\n"
        "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"{\\\"alterouDocumento\\\":true,\"}}]}\n\n"
        "data: {\"choices\":[{\"index\":0,\"delta\":{\"content\":\"\\\"htmlEditado\\\":\\\"<p>x "
        "<!--QUZ_KEEP_VISUAL_1--></p>\\\",\\\"comentario\\\":\\\"ok\\\"}\"},\"finish_reason\":\"stop\"}]}\n\n"
        "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":9,\"prompt_tokens_details\":{\"cached_tokens\":1}}}\n\n"
        "data: [DONE]\n\n");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("recusa.sse"),
                              "data: {\"choices\":[{\"delta\":{\"refusal\":\"no\"},\"finish_reason\":\"stop\"}]}\n");
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("erro.json"),
                              "{\"error\":{\"message\":\"Incorrect API key\",\"type\":\"invalid_request_error\"}}");
}
