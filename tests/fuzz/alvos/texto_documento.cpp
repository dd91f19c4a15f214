// A document file of the document editor as its host reads it (a byte-order
// mark, UTF-8 or legacy Windows-1252, CR LF line ends) and the HTML filter
// every loaded section passes through. The read always succeeds on a file
// that exists and gives no CR when the file held none; what it gives is
// written back and read again unchanged; the filter never answers an empty
// text.
#include "NucleoFuzz.h"

#include "htmleditor/NewEditorHost.h"
#include "htmleditor/QtHtmlSerializer.h"

#include <QByteArray>

#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const QString caminho = ozra::fuzz::gravarEntrada(dados, tamanho, QStringLiteral("documento.docy"));
    htmleditor::NewEditorHost host(nullptr, nullptr, QString());
    bool ok = false;
    const QString texto = host.readTextFile(caminho, &ok);
    if (!ok) ozra::fuzz::falha(QStringLiteral("an existing file was not read"));
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<int>(tamanho));
    if (!bytes.contains('\r') && texto.contains(QLatin1Char('\r')))
        ozra::fuzz::falha(QStringLiteral("a CR that the file did not hold"));
    // A text without CR (and not starting with a character that would be
    // written as a byte-order mark) survives a save and a reopening.
    if (!texto.contains(QLatin1Char('\r')) && !texto.startsWith(QChar(0xFEFF))) {
        const QString copia = ozra::fuzz::pastaEntrada() + QStringLiteral("/copia.docy");
        if (!host.writeTextFile(copia, texto)) ozra::fuzz::falha(QStringLiteral("the text could not be written"));
        if (host.readTextFile(copia, &ok) != texto || !ok)
            ozra::fuzz::falha(QStringLiteral("the text changed through a save and a reopening"));
    }
    // The filter runs on a thread of its own: the regular-expression engine
    // keeps a match stack per thread for the thread's life, which for the
    // main thread is the process's, and the leak check at exit would count it.
    bool vazio = false;
    std::thread([&] { vazio = htmleditor::QtHtmlSerializer().sanitize(texto).trimmed().isEmpty(); }).join();
    if (vazio) ozra::fuzz::falha(QStringLiteral("the filter gave a blank text"));
    return 0;
}

void ozraFuzzSementes(const QString& pasta) {
    ozra::fuzz::copiarSemente(QStringLiteral(OZRA_SOURCE_DIR "/tests/htmleditor/ui/documento-v2.docy"), pasta,
                              QStringLiteral("documento-v2.docy"));
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("marca.docy"),
                              QByteArray("\xEF\xBB\xBF<p onclick=\"x()\">Mand\xC3\xAD"
                                         "bula</p>\r\n<script>alert(1)</script>\r\n"));
    // "Mandíbula à esquerda, pé" as Windows-1252.
    ozra::fuzz::gravarSemente(pasta, QStringLiteral("antigo.docy"),
                              QByteArray::fromHex("3c703e4d616e64ed62756c6120e0206573717565726461"
                                                  "2c2070e93c2f703e0d0a"));
    htmleditor::NewEditorHost host(nullptr, nullptr, QString());
    const QString escrito = ozra::fuzz::pastaPrivada() + QStringLiteral("/escrito.docy");
    if (!host.writeTextFile(escrito, QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<p>ação</p>\n")))
        ozra::fuzz::falha(QStringLiteral("cannot write the seed document"));
    ozra::fuzz::copiarSemente(escrito, pasta, QStringLiteral("escrito.docy"));
}
