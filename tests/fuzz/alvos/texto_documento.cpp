// A document file of the document editor as its host reads it (a byte-order
// mark, UTF-8 or legacy Windows-1252, CR LF line ends) and the HTML filter
// every loaded section passes through. The read always succeeds on a file
// that exists and gives no CR when the file held none; what it gives is
// written back and read again unchanged; the filter never answers an empty
// text. The text read is then split into header, pages and footer as the
// editor loads it: a frame that is not trusted gives the whole text as the
// one page, a trusted one only parts of the text, every page start marker
// of the file kept inside what it gives, and the same sections again once
// written and read back.
#include "NucleoFuzz.h"

#include "htmleditor/EditorDocument.h"
#include "htmleditor/NewEditorHost.h"
#include "htmleditor/QtHtmlSerializer.h"

#include <QByteArray>

#include <thread>

namespace {

void verificarQuadro(const QString& texto) {
    using ozra::fuzz::falha;
    const htmleditor::ParsedDocument d = htmleditor::parseDocumentText(texto);
    if (!d.structured) {
        if (d.pages != QStringList{texto} || d.body != texto || !d.header.isEmpty() || !d.footer.isEmpty())
            falha(QStringLiteral("an untrusted frame did not give the whole text as the one page"));
        return;
    }
    if (d.pages.isEmpty() || d.body != d.pages.first())
        falha(QStringLiteral("a trusted frame without its first page as the body"));
    if (!texto.contains(d.header) || !texto.contains(d.footer))
        falha(QStringLiteral("a header or footer that the text did not hold"));
    // Every page start of the file is a page kept or lies inside a section
    // kept: none of the text after it is dropped.
    const QString inicio = QStringLiteral("<!--OZ_BODY_PAGE_START:");
    int guardados = d.pages.size() + d.header.count(inicio) + d.footer.count(inicio);
    for (const QString& p : d.pages) {
        if (!texto.contains(p)) falha(QStringLiteral("a page that the text did not hold"));
        guardados += p.count(inicio);
    }
    if (texto.count(inicio) > guardados) falha(QStringLiteral("a page start left outside what was kept"));
    // Sections free of markers come back the same from the written form.
    const QString marca = QStringLiteral("<!--OZ_");
    bool limpas = !d.header.contains(marca) && !d.footer.contains(marca);
    for (const QString& p : d.pages) limpas = limpas && !p.contains(marca);
    if (!limpas) return;
    const htmleditor::ParsedDocument volta =
        htmleditor::parseDocumentText(htmleditor::frameDocument(d.header, d.pages, d.footer));
    if (!volta.structured || volta.header != d.header || volta.pages != d.pages || volta.footer != d.footer)
        falha(QStringLiteral("the sections changed through the written form"));
}

}  // namespace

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
    verificarQuadro(texto);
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
    // A whole frame of two pages as the editor writes it, and the same with
    // a page whose end comes after the next page's block.
    const QString quadro = htmleditor::frameDocument(QStringLiteral("<p>Clínica</p>"),
                                                     {QStringLiteral("<p>um</p>"), QStringLiteral("<p>dois</p>")},
                                                     QStringLiteral("<p>rodapé</p>"));
    if (!host.writeTextFile(escrito, quadro)) ozra::fuzz::falha(QStringLiteral("cannot write the seed frame"));
    ozra::fuzz::copiarSemente(escrito, pasta, QStringLiteral("quadro.docy"));
    QString tardio = quadro;
    tardio.remove(QStringLiteral("<!--OZ_BODY_PAGE_END:1-->\n"))
        .replace(QStringLiteral("<!--OZ_BODY_PAGE_END:2-->"),
                 QStringLiteral("<!--OZ_BODY_PAGE_END:2-->\n<!--OZ_BODY_PAGE_END:1-->"));
    if (!host.writeTextFile(escrito, tardio)) ozra::fuzz::falha(QStringLiteral("cannot write the seed frame"));
    ozra::fuzz::copiarSemente(escrito, pasta, QStringLiteral("tardio.docy"));
}
