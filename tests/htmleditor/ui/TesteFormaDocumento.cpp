// The document form of the paged editor: how the header, pages and footer
// are framed, how hand-damaged files read (a damaged frame is never partly
// trusted and loses no text), exact round trips through the host's files,
// and saving through the toolbar's button with the save question answered
// by the scripted seam, also when the write fails part-way.
#include "ApoioEditor.h"
#include "htmleditor/EditorDocument.h"
#include "htmleditor/NewEditorHost.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// Reads without the text flag, so CR LF pairs reach the tests as they are on disk. A file that
// can't be opened and a file of no bytes both give an empty array, which is why the tests that
// compare two saves first assert that the first result is not empty.
QByteArray lerBytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A frame of the given page blocks between a header and a footer.
QString quadro(const QString& paginas, const QString& versao = QStringLiteral("<!--OZ_HTML_EDITOR_V3-->")) {
    // The footer marker is joined straight onto `paginas`, so each block passed in must end with
    // its own line feed, as those from pagina() do. There is no line feed after the last marker,
    // which lets a test compare the result with frameDocument() directly.
    return versao + QStringLiteral("\n<!--OZ_HEADER_START-->\n<p>cab</p>\n<!--OZ_HEADER_END-->\n") + paginas +
           QStringLiteral("<!--OZ_FOOTER_START-->\n<p>rod</p>\n<!--OZ_FOOTER_END-->");
}

// One arg(n) fills both %1 places, so the start and end markers carry the same number; blocks
// whose numbers differ have to be spelled out by hand. The content goes in last, so a percent sign
// inside it is not taken for a placeholder.
QString pagina(int n, const QString& conteudo) {
    return QStringLiteral("<!--OZ_BODY_PAGE_START:%1-->\n%2\n<!--OZ_BODY_PAGE_END:%1-->\n").arg(n).arg(conteudo);
}

/// The widget shown with a host whose save question proposes a file in
/// `pasta`.
struct Documento {
    // Members are built in this order and destroyed in reverse. `host` takes the address of
    // `widget` and the path of `pasta`, so it has to stay below both, and `idioma` comes first so
    // that it exists before the widget is built.
    Idioma idioma;
    RoteiroInstalado r;
    QTemporaryDir pasta;
    HtmlEditorWidget widget;
    NewEditorHost host{&widget, nullptr, pasta.path()};
    // The tests depend on the English default: pagina() looks for " of " and the save tests
    // compare English titles. A test that passes another language can't use pagina() or irPara().
    explicit Documento(const char* codigo = "en-US") : idioma(codigo) {
        widget.setEditorHost(&host);
        mostrar(widget, QSize(1200, 900));
    }
    QString caminho(const char* nome) const { return pasta.filePath(QLatin1String(nome)); }
    // Searches from the current card at each call, so a test gets the editor that is there now.
    // The result is null when no editor has that name, and the callers use it without a check.
    HtmlTextEdit* secao(const char* nome) const {
        return cartaoNoPalco(widget)->findChild<HtmlTextEdit*>(QLatin1String(nome));
    }
    // The controller is found through the object name of the editor it drives, so the names are
    // the same as for secao(). Tests go through it for html(), the export that a save is expected
    // to write, and for setHtml().
    HtmlEditorController* controlador(const char* nome) const {
        for (auto* c : widget.findChildren<HtmlEditorController*>())
            if (c->editor()->objectName() == QLatin1String(nome)) return c;
        return nullptr;
    }
    // Returns the first label text holding " of ", such as "1 of 2", or an empty string when there
    // is none. irPara() reads its progress from this text.
    QString pagina() const {
        for (auto* l : widget.findChildren<QLabel*>())
            if (l->text().contains(QLatin1String(" of "))) return l->text();
        return QString();
    }
    // Clicks the real button instead of triggering the action, so the toolbar's wiring is tested
    // too. widgetForAction() gives null for a toolbar that does not hold the action, and the loop
    // then moves on to the next one.
    void clicarSalvar() {
        auto* acao = widget.findChild<QAction*>(QStringLiteral("action_save"));
        for (auto* linha : widget.findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(acao)) {
                QTest::mouseClick(w, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no save button";
    }
    /// The bottom bar's "->" clicked until page `n` shows.
    void irPara(int n) {
        // There is no break, so with several "->" buttons the last one found is used.
        QToolButton* proxima = nullptr;
        for (auto* b : widget.findChildren<QToolButton*>())
            if (b->text() == QStringLiteral("->")) proxima = b;
        ASSERT_NE(proxima, nullptr);
        // The space after the number keeps page 1 from matching "10 of 12". The walk goes forward
        // and also ends once the button is disabled, so an unreachable page stops the loop without
        // a failure; callers check pagina() afterwards. Asking for the page already shown clicks
        // nothing.
        while (pagina().startsWith(QString::number(n) + QLatin1Char(' ')) == false && proxima->isEnabled())
            QTest::mouseClick(proxima, Qt::LeftButton);
    }
    // Adds plain text at the end of the page now shown, through a cursor on the document, so
    // neither focus nor the caret matters. Markup in `texto` goes in as literal characters, which
    // the hostile text test needs.
    void escrever(const QString& texto) {
        QTextCursor c(secao("bodyEdit")->document());
        c.movePosition(QTextCursor::End);
        c.insertText(texto);
    }
};

}  // namespace

TEST(FormaDocumento, HeaderTwoPagesAndFooterOfOneLineAreThirteenLinesAndReadBack) {
    const QString texto =
        frameDocument(QStringLiteral("<p>cab</p>"), {QStringLiteral("<p>um</p>"), QStringLiteral("<p>dois</p>")},
                      QStringLiteral("<p>rod</p>"));
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // One version line, three lines for the header, three for each of the two pages and three for
    // the footer: 1 + 3 + 6 + 3 = 13.
    ASSERT_EQ(linhas.size(), 13);
    EXPECT_EQ(linhas,
              (QStringList{"<!--OZ_HTML_EDITOR_V3-->", "<!--OZ_HEADER_START-->", "<p>cab</p>", "<!--OZ_HEADER_END-->",
                           "<!--OZ_BODY_PAGE_START:1-->", "<p>um</p>", "<!--OZ_BODY_PAGE_END:1-->",
                           "<!--OZ_BODY_PAGE_START:2-->", "<p>dois</p>", "<!--OZ_BODY_PAGE_END:2-->",
                           "<!--OZ_FOOTER_START-->", "<p>rod</p>", "<!--OZ_FOOTER_END-->"}));
    EXPECT_FALSE(texto.endsWith(QLatin1Char('\n'))) << "no line feed after the last marker";
    EXPECT_EQ(texto.count(QLatin1Char('\n')), 12) << "single line feeds, no blank lines";
    // An empty page list still gives a page block numbered 1, holding an empty paragraph.
    EXPECT_EQ(frameDocument(QStringLiteral("<p>cab</p>"), {}, QStringLiteral("<p>rod</p>")),
              quadro(pagina(1, QStringLiteral("<p></p>"))))
        << "a document has at least one page";
    const auto d = HtmlEditorWidget::parseDocument(texto);
    EXPECT_TRUE(d.structured);
    EXPECT_EQ(d.header, QStringLiteral("<p>cab</p>"));
    EXPECT_EQ(d.pages, (QStringList{QStringLiteral("<p>um</p>"), QStringLiteral("<p>dois</p>")}));
    // `body` repeats the first page when the frame is accepted.
    EXPECT_EQ(d.body, QStringLiteral("<p>um</p>"));
    EXPECT_EQ(d.footer, QStringLiteral("<p>rod</p>"));

    // Written from the live editors: the same frame around each section's
    // own export, the shown page's typing included. A page not yet shown
    // is already written as the editor exports it once shown.
    Documento doc;
    doc.widget.loadDocument(texto);
    EXPECT_EQ(doc.pagina(), QStringLiteral("1 of 2"));
    // These exports are taken while page 1 is shown. After irPara(2) the name "bodyEdit" gives
    // page 2's content, so `b` has to be read before the move.
    const QString h = doc.controlador("headerEdit")->html();
    const QString b = doc.controlador("bodyEdit")->html();
    const QString f = doc.controlador("footerEdit")->html();
    // Taken before page 2 has ever been shown, to be compared below with a text built from page
    // 2's export.
    const QString antes = doc.widget.documentHtml();
    doc.irPara(2);
    ASSERT_EQ(doc.pagina(), QStringLiteral("2 of 2"));
    const QString p2 = doc.controlador("bodyEdit")->html();
    EXPECT_TRUE(p2.contains(QLatin1String("dois")));
    // The export differs from the stored "<p>dois</p>". Without this check, the comparison of
    // `antes` would also pass if an unshown page were written back just as it was loaded.
    EXPECT_NE(p2, QStringLiteral("<p>dois</p>"));
    const QString esperado = QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n") + h +
                             QStringLiteral("\n<!--OZ_HEADER_END-->\n<!--OZ_BODY_PAGE_START:1-->\n") + b +
                             QStringLiteral("\n<!--OZ_BODY_PAGE_END:1-->\n") + pagina(2, p2) +
                             QStringLiteral("<!--OZ_FOOTER_START-->\n") + f + QStringLiteral("\n<!--OZ_FOOTER_END-->");
    // The same expected text must match before and after the visit to page 2, so turning pages
    // alone does not change what a save writes.
    EXPECT_EQ(antes, esperado);
    EXPECT_EQ(doc.widget.documentHtml(), esperado);
}

TEST(FormaDocumento, OnDiskLinesEndInCrLfAndSectionsReadBackTrimmed) {
    Documento doc;
    doc.widget.loadDocument(quadro(pagina(1, QStringLiteral("<p>um</p>"))));
    // The answer to the save question has to be scripted before saveDocument(), since the question
    // is asked during that call.
    doc.r.roteiro.responderArquivo(doc.caminho("a.docy"));
    doc.widget.saveDocument();
    const QByteArray bytes = lerBytes(doc.caminho("a.docy"));
    ASSERT_FALSE(bytes.isEmpty());
    // Each CR LF pair holds one line feed, so equal counts mean that no line feed stands without
    // its carriage return.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
    EXPECT_TRUE(bytes.startsWith("<!--OZ_HTML_EDITOR_V3-->\r\n<!--OZ_HEADER_START-->\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n<!--OZ_FOOTER_END-->"));

    // A file as someone might leave it by hand: spaces after a marker, a tab and a blank line
    // around the header, a footer on one line with its markers, and a line end after the last
    // marker. The frame must still be accepted, with each section trimmed.
    QFile f(doc.caminho("b.docy"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "<!--OZ_HTML_EDITOR_V3-->\r\n<!--OZ_HEADER_START-->  \r\n\t<p>cab</p> \r\n\r\n<!--OZ_HEADER_END-->\r\n"
        "<!--OZ_BODY_PAGE_START:1-->\r\n   <p>um</p>\r\n<!--OZ_BODY_PAGE_END:1-->\r\n"
        "<!--OZ_FOOTER_START--><p>rod</p>   <!--OZ_FOOTER_END-->\r\n");
    // Closing flushes the buffered bytes, so the host reads the whole file below.
    f.close();
    bool ok = false;
    const auto d = HtmlEditorWidget::parseDocument(doc.host.readTextFile(doc.caminho("b.docy"), &ok));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(d.structured);
    EXPECT_EQ(d.header, QStringLiteral("<p>cab</p>"));
    EXPECT_EQ(d.pages, QStringList{QStringLiteral("<p>um</p>")});
    EXPECT_EQ(d.footer, QStringLiteral("<p>rod</p>"));
}

TEST(FormaDocumento, DamagedFramesAreNeverPartlyTrustedAndLoseNoText) {
    struct Caso {
        // Names the row in the failure output through SCOPED_TRACE.
        const char* caso;
        QString texto;
        // When false, the test expects the text to be refused as a frame, so header and footer
        // must be empty too and `paginas` is not looked at.
        bool estruturado;
        QStringList paginas;  ///< empty: the whole text is the one page
    };
    const QString p1 = pagina(1, QStringLiteral("<p>a</p>"));
    // Page 1's end marker comes after the whole block of page 2. The parser pairs a start with the
    // end of the same number, so page 2's markers and text become part of page 1 and one page
    // results.
    const QString tardio = QStringLiteral(
        "<!--OZ_BODY_PAGE_START:1-->\n<p>a</p>\n<!--OZ_BODY_PAGE_START:2-->\n<p>b</p>\n<!--OZ_BODY_PAGE_END:2-->\n"
        "<!--OZ_BODY_PAGE_END:1-->\n");
    // Rows 6, 7, 10 and 11, counted from zero, are loaded by index further down, so new rows
    // belong at the end. Pages are ordered by number and equal numbers keep their file order:
    // blocks 2 (c), 1 (a), 1 (b) read as a, b, c. Numbers 0 and 99999999999, the latter beyond a
    // 32-bit int, make the whole frame invalid instead of dropping that one page.
    const Caso casos[] = {
        {"no version marker", QStringLiteral("<p>so texto</p>"), false, {}},
        {"wrong-case markers", quadro(p1).toLower(), false, {}},
        {"page 0 only", quadro(pagina(0, QStringLiteral("<p>zero</p>"))), false, {}},
        {"a page 0 beside a page 1 keeps the whole text",
         quadro(pagina(0, QStringLiteral("<p>zero</p>")) + p1),
         false,
         {}},
        {"a number too large to read",
         quadro(pagina(1, QStringLiteral("<p>a</p>")).replace("1", "99999999999")),
         false,
         {}},
        {"a lone page 2", quadro(pagina(2, QStringLiteral("x"))), true, {QStringLiteral("x")}},
        {"gaps close up",
         quadro(pagina(1, QStringLiteral("<p>a</p>")) + pagina(3, QStringLiteral("<p>b</p>")) +
                pagina(7, QStringLiteral("<p>c</p>"))),
         true,
         {QStringLiteral("<p>a</p>"), QStringLiteral("<p>b</p>"), QStringLiteral("<p>c</p>")}},
        {"duplicates are both kept, in file order",
         quadro(pagina(2, QStringLiteral("<p>c</p>")) + pagina(1, QStringLiteral("<p>a</p>")) +
                pagina(1, QStringLiteral("<p>b</p>"))),
         true,
         {QStringLiteral("<p>a</p>"), QStringLiteral("<p>b</p>"), QStringLiteral("<p>c</p>")}},
        {"a late end marker takes everything up to it",
         quadro(tardio),
         true,
         {QStringLiteral("<p>a</p>\n<!--OZ_BODY_PAGE_START:2-->\n<p>b</p>\n<!--OZ_BODY_PAGE_END:2-->")}},
        {"start and end numbers that differ",
         quadro(QStringLiteral("<!--OZ_BODY_PAGE_START:1-->\n<p>a</p>\n<!--OZ_BODY_PAGE_END:2-->\n")),
         false,
         {}},
        {"an orphan start marker beside a valid page",
         quadro(p1 + QStringLiteral("<!--OZ_BODY_PAGE_START:2-->\n<p>perdida</p>\n")),
         false,
         {}},
        {"blank page blocks",
         quadro(pagina(1, QStringLiteral("  ")) + pagina(2, QStringLiteral("<p>b</p>"))),
         true,
         {QString(), QStringLiteral("<p>b</p>")}},
        {"text between blocks is ignored",
         quadro(p1 + QStringLiteral("lixo entre blocos\n") + pagina(2, QStringLiteral("<p>b</p>"))),
         true,
         {QStringLiteral("<p>a</p>"), QStringLiteral("<p>b</p>")}},
        {"a header block missing",
         QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n") + p1 +
             QStringLiteral("<!--OZ_FOOTER_START--><!--OZ_FOOTER_END-->"),
         false,
         {}},
        {"an unterminated footer", QString(quadro(p1)).remove(QStringLiteral("<!--OZ_FOOTER_END-->")), false, {}},
        {"version 2",
         quadro(QStringLiteral("<!--OZ_BODY_START-->\n<p>corpo</p>\n<!--OZ_BODY_END-->\n"),
                QStringLiteral("<!--OZ_HTML_EDITOR_V2-->")),
         true,
         {QStringLiteral("<p>corpo</p>")}},
        {"version 2 without a body block", quadro(QString(), QStringLiteral("<!--OZ_HTML_EDITOR_V2-->")), false, {}},
        {"an orphan start marker before a valid page",
         quadro(QStringLiteral("<!--OZ_BODY_PAGE_START:1-->\n<p>perdida</p>\n") +
                pagina(2, QStringLiteral("<p>b</p>"))),
         false,
         {}},
        {"a page start marker without a number",
         quadro(p1 + QStringLiteral("<!--OZ_BODY_PAGE_START:-->\n<p>sem numero</p>\n<!--OZ_BODY_PAGE_END:-->\n")),
         false,
         {}},
        {"version 3 without any page block", quadro(QString()), false, {}},
        {"a start marker inside a page is that page's text",
         quadro(QStringLiteral("<!--OZ_BODY_PAGE_START:1-->\n<p>a</p><!--OZ_BODY_PAGE_START:1--><p>b</p>\n"
                               "<!--OZ_BODY_PAGE_END:1-->\n")),
         true,
         {QStringLiteral("<p>a</p><!--OZ_BODY_PAGE_START:1--><p>b</p>")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const auto d = HtmlEditorWidget::parseDocument(c.texto);
        EXPECT_EQ(d.structured, c.estruturado);
        if (c.estruturado) {
            EXPECT_EQ(d.pages, c.paginas);
            EXPECT_EQ(d.header, QStringLiteral("<p>cab</p>"));
            EXPECT_EQ(d.footer, QStringLiteral("<p>rod</p>"));
        } else {
            // A refused frame comes back untrimmed and unaltered as the single page, so a user can
            // still recover each word of it.
            EXPECT_EQ(d.pages, QStringList{c.texto}) << "the whole text, markers included";
            EXPECT_EQ(d.body, c.texto);
            EXPECT_TRUE(d.header.isEmpty());
            EXPECT_TRUE(d.footer.isEmpty());
        }
    }

    // Loaded: the orphan's words all show in the one body page, gaps are
    // renumbered at the next save, and a blank page is an empty paragraph.
    Documento doc;
    // Row 10, the orphan start marker. The frame is refused, so the header's and footer's words
    // land in the body and the header section stays hidden.
    doc.widget.loadDocument(casos[10].texto);
    EXPECT_EQ(doc.pagina(), QStringLiteral("1 of 1"));
    const QString corpo = doc.secao("bodyEdit")->toPlainText();
    for (const char* palavra : {"cab", "a", "perdida", "rod"}) EXPECT_TRUE(corpo.contains(QLatin1String(palavra)));
    EXPECT_FALSE(doc.secao("headerEdit")->isVisible());

    // Row 6 has pages 1, 3 and 7. They load as three pages and are written as 1, 2 and 3, so an
    // end marker 3 appears and the start marker 7 is gone.
    doc.widget.loadDocument(casos[6].texto);
    EXPECT_EQ(doc.pagina(), QStringLiteral("1 of 3"));
    const QString salvo = doc.widget.documentHtml();
    EXPECT_TRUE(salvo.contains(QLatin1String("<!--OZ_BODY_PAGE_END:3-->")));
    EXPECT_FALSE(salvo.contains(QLatin1String("<!--OZ_BODY_PAGE_START:7-->")));
    EXPECT_TRUE(doc.secao("headerEdit")->isVisible()) << "a header with content shows";

    // Duplicates: both texts loaded, in file order, numbered apart.
    doc.widget.loadDocument(casos[7].texto);
    EXPECT_EQ(doc.pagina(), QStringLiteral("1 of 3"));
    // The export wraps each page in the editor's own markup, so the pages are compared as plain
    // text through a QTextDocument. The two blocks numbered 1 become pages 1 and 2, and the old
    // page 2 becomes page 3.
    const auto duplicado = HtmlEditorWidget::parseDocument(doc.widget.documentHtml());
    QStringList textos;
    for (const QString& p : duplicado.pages) {
        QTextDocument t;
        t.setHtml(p);
        textos << t.toPlainText();
    }
    EXPECT_EQ(textos, (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(doc.widget.documentHtml().contains(QLatin1String("<!--OZ_BODY_PAGE_END:3-->")));

    // Row 11: a blank first block still counts as a page, so the label reads "1 of 2" and the text
    // of page 2 does not move up.
    doc.widget.loadDocument(casos[11].texto);
    EXPECT_EQ(doc.pagina(), QStringLiteral("1 of 2"));
    EXPECT_TRUE(doc.secao("bodyEdit")->toPlainText().isEmpty());
}

TEST(FormaDocumento, AStoredVersion2FileReadsAsHeaderOnePageAndFooter) {
    Documento doc;
    bool ok = false;
    const QString texto =
        doc.host.readTextFile(QStringLiteral(OZRA_SOURCE_DIR "/tests/htmleditor/ui/documento-v2.docy"), &ok);
    ASSERT_TRUE(ok);
    const auto d = HtmlEditorWidget::parseDocument(texto);
    ASSERT_TRUE(d.structured);
    EXPECT_EQ(d.pages.size(), 1);
    doc.widget.loadDocument(texto);
    EXPECT_EQ(doc.secao("headerEdit")->toPlainText(), QStringLiteral("Clínica Ozra"));
    // The line feed in the plain text stands for the break between two lines of the body.
    EXPECT_EQ(doc.secao("bodyEdit")->toPlainText(), QStringLiteral("Laudo da tomografia\nSem alterações."));
    EXPECT_EQ(doc.secao("footerEdit")->toPlainText(), QStringLiteral("Rua das Flores, 10"));
    EXPECT_TRUE(doc.secao("footerEdit")->isVisible());
}

TEST(FormaDocumento, BlankHeaderAndFooterAreHiddenAndStillWritten) {
    Documento doc;
    // Two kinds of blank: the header has a paragraph with just a space, the footer has no markup
    // at all. Both must hide their section.
    doc.widget.loadDocument(
        QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n<p> </p>\n<!--OZ_HEADER_END-->\n") +
        pagina(1, QStringLiteral("<p>corpo</p>")) + QStringLiteral("<!--OZ_FOOTER_START-->\n\n<!--OZ_FOOTER_END-->"));
    EXPECT_FALSE(doc.secao("headerEdit")->isVisible());
    EXPECT_FALSE(doc.secao("footerEdit")->isVisible());
    const auto d = HtmlEditorWidget::parseDocument(doc.widget.documentHtml());
    EXPECT_TRUE(d.structured);
    // The parser trims sections, so the live export is trimmed before the comparison.
    EXPECT_EQ(d.header, doc.controlador("headerEdit")->html().trimmed());
    EXPECT_EQ(d.footer, doc.controlador("footerEdit")->html().trimmed());
    // What gets written is the editor's export of an empty section, which is markup and not an
    // empty string. Blankness is therefore judged by the visible text when the file is read again.
    EXPECT_FALSE(d.header.isEmpty());

    // Saved: the hidden sections are on disk, and read back hidden again.
    doc.r.roteiro.responderArquivo(doc.caminho("oculto.docy"));
    doc.widget.saveDocument();
    bool ok = false;
    const QString salvo = doc.host.readTextFile(doc.caminho("oculto.docy"), &ok);
    ASSERT_TRUE(ok);
    // documentHtml() uses single line feeds and the disk has CR LF, so this equality also shows
    // that readTextFile() turns the line ends back.
    EXPECT_EQ(salvo, doc.widget.documentHtml());
    const auto lido = HtmlEditorWidget::parseDocument(salvo);
    EXPECT_TRUE(lido.structured);
    EXPECT_EQ(lido.header, d.header);
    EXPECT_EQ(lido.footer, d.footer);
    Documento volta;
    volta.widget.setDocumentHtml(salvo);
    EXPECT_FALSE(volta.secao("headerEdit")->isVisible());
    EXPECT_EQ(volta.secao("bodyEdit")->toPlainText(), QStringLiteral("corpo"));
}

TEST(FormaDocumento, SavedReopenedAndSavedAgainGivesTheSameBytesAndTheTypedText) {
    // Quotes, angle brackets, an ampersand, accented letters, two real marker texts and a very
    // long run without a break. If the markers went out unescaped, the first would end page 1
    // early and the second would end the footer block in the wrong place.
    const QString hostil = QStringLiteral(
                               "Aspas \"duplas\" e 'simples' < > & ção é ü <!--OZ_BODY_PAGE_END:1--> "
                               "<!--OZ_FOOTER_END--> ") +
                           QString(10000, QLatin1Char('x'));
    QByteArray primeiro;
    QString arquivo;
    {
        Documento doc;
        doc.widget.loadDocument(
            quadro(pagina(1, QStringLiteral("<p>um</p>")) + pagina(2, QStringLiteral("<p>dois</p>"))));
        // Empties page 1 first, so that its plain text is exactly `hostil` with no "um" in front.
        doc.controlador("bodyEdit")->setHtml(QString());
        doc.escrever(hostil);
        doc.r.roteiro.responderArquivo(doc.caminho("ida.docy"));
        doc.widget.saveDocument();
        primeiro = lerBytes(doc.caminho("ida.docy"));
        ASSERT_FALSE(primeiro.isEmpty());
        // The one match is the frame's own marker. The typed copy has its angle brackets written
        // as entities, so it does not match.
        EXPECT_EQ(primeiro.count("<!--OZ_FOOTER_END-->"), 1) << "typed markers are escaped";
        EXPECT_EQ(primeiro.count("<!--OZ_BODY_PAGE_END:1-->"), 1);

        Documento volta;
        bool ok = false;
        volta.widget.setDocumentHtml(volta.host.readTextFile(doc.caminho("ida.docy"), &ok));
        ASSERT_TRUE(ok);
        EXPECT_EQ(volta.pagina(), QStringLiteral("1 of 2"));
        EXPECT_EQ(volta.secao("bodyEdit")->toPlainText(), hostil) << "comes back as typed";
        EXPECT_EQ(volta.secao("headerEdit")->toPlainText(), QStringLiteral("cab"));
        // `volta` has its own temporary folder, so the second save is a separate file and the
        // comparison below can't be reading the first one twice.
        volta.r.roteiro.responderArquivo(volta.caminho("volta.docy"));
        volta.widget.saveDocument();
        EXPECT_EQ(lerBytes(volta.caminho("volta.docy")), primeiro) << "byte for byte";
    }
}

TEST(FormaDocumento, RichSectionsComeBackByteForByteWhicheverPagesWereShown) {
    // Headings, alignment, runs of bold, italics and colour, a list, a
    // table and pictures: each section written as its editor exports it
    // reads back into the same export, on a page shown or not.
    Documento doc;
    // The picture lies in `doc`'s temporary folder and the HTML refers to it by path, so `doc`
    // must outlive the documents reopened in the loop.
    const QString png = gravarPng(doc.caminho("logo.png"), QSize(50, 25));
    const QString rico = QStringLiteral(
                             "<h1>Título</h1><p align=\"center\"><b>negrito</b> <i>itálico</i> <span "
                             "style=\"color:#c03020\">cor</span></p><ul><li>um</li><li>dois</li></ul>"
                             "<table border=\"1\"><tr><td>a</td><td>b &amp; c</td></tr></table>"
                             "<p><img src=\"%1\" width=\"50\" height=\"25\"></p>")
                             .arg(png);
    // The same rich content is both page 1 and page 3, so whichever page is shown, at least one
    // rich page is saved without being on screen.
    doc.widget.loadDocument(frameDocument(QStringLiteral("<p><img src=\"%1\"> Clínica</p>").arg(png),
                                          {rico, QStringLiteral("<p>dois</p>"), rico},
                                          QStringLiteral("<p align=\"right\">Rua, 10</p>")));
    ASSERT_EQ(doc.pagina(), QStringLiteral("1 of 3"));
    doc.r.roteiro.responderArquivo(doc.caminho("rico.docy"));
    doc.widget.saveDocument();
    const QByteArray primeiro = lerBytes(doc.caminho("rico.docy"));
    ASSERT_FALSE(primeiro.isEmpty());
    // Each round reopens the first file in a new widget, shows one of the three pages and saves.
    // The shown page passes through the live editor and the others do not, yet the bytes must be
    // the same each time.
    for (int mostrada = 1; mostrada <= 3; ++mostrada) {
        SCOPED_TRACE(mostrada);
        Documento volta;
        bool ok = false;
        volta.widget.setDocumentHtml(volta.host.readTextFile(doc.caminho("rico.docy"), &ok));
        ASSERT_TRUE(ok);
        volta.irPara(mostrada);
        EXPECT_EQ(volta.pagina(), QStringLiteral("%1 of 3").arg(mostrada));
        volta.r.roteiro.responderArquivo(volta.caminho("volta.docy"));
        volta.widget.saveDocument();
        EXPECT_EQ(lerBytes(volta.caminho("volta.docy")), primeiro);
    }
}

TEST(FormaDocumento, TheSaveButtonAsksOnceThenWritesToTheSamePath) {
    Documento doc;
    QSignalSpy salvo(&doc.widget, &HtmlEditorWidget::documentSaved);
    doc.escrever(QStringLiteral("primeira versao"));
    const QString carta = doc.caminho("carta");
    doc.r.roteiro.responderArquivo(carta);
    doc.clicarSalvar();
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(doc.r.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_EQ(doc.r.roteiro.arquivosSalvarPedidos[0].titulo, QStringLiteral("Save Document"));
    ASSERT_EQ(salvo.count(), 1);
    EXPECT_EQ(salvo.at(0).at(0).toString(), carta);
    EXPECT_TRUE(lerBytes(carta).contains("primeira versao")) << "a name without extension is used as given";
    EXPECT_FALSE(QFile::exists(carta + QStringLiteral(".docy")));

    doc.escrever(QStringLiteral(" segunda"));
    // No second answer is scripted: the path chosen in the first save is now the document's path,
    // and the whole file is rewritten there.
    doc.clicarSalvar();
    EXPECT_EQ(doc.r.roteiro.arquivosSalvarPedidos.size(), 1) << "the second save does not ask";
    EXPECT_EQ(salvo.count(), 2);
    EXPECT_TRUE(lerBytes(carta).contains("primeira versao segunda"));

    // In source mode the source text is written as typed, markers or not.
    QToolButton* fonte = nullptr;
    for (auto* b : doc.widget.findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("< > Source HTML")) fonte = b;
    ASSERT_NE(fonte, nullptr);
    QTest::mouseClick(fonte, Qt::LeftButton);
    // The source view is looked up after the click, once the editor has switched to source mode.
    auto* vista = cartaoNoPalco(doc.widget)->findChild<QPlainTextEdit*>();
    ASSERT_NE(vista, nullptr);
    EXPECT_TRUE(vista->toPlainText().startsWith(QLatin1String("<!--OZ_HTML_EDITOR_V3-->")));
    // The markup is broken on purpose, with an unclosed <b> and a bare ampersand. Passing it
    // through the HTML editor would repair it, so equal bytes show that the source text goes
    // straight to the file.
    vista->setPlainText(QStringLiteral("<p>qualquer <b>coisa</p> & mais"));
    doc.clicarSalvar();
    EXPECT_EQ(lerBytes(carta), QByteArray("<p>qualquer <b>coisa</p> & mais"));

    // Cancelled: nothing written, nothing emitted.
    Documento outro;
    QSignalSpy outroSalvo(&outro.widget, &HtmlEditorWidget::documentSaved);
    // An answer of blanks counts as a cancelled question. It is not an error, so no message may be
    // shown either.
    outro.r.roteiro.responderArquivo(QStringLiteral("  "));
    outro.clicarSalvar();
    EXPECT_EQ(outroSalvo.count(), 0);
    EXPECT_TRUE(outro.r.roteiro.mostradas.isEmpty());
}

TEST(FormaDocumento, ASaveCutShortWarnsKeepsThePathAndTheOldBytes) {
    Documento doc;
    const QString antigo = doc.caminho("antigo.docy");
    // Old content that is easy to recognise and unlike any frame, so even a partial overwrite or a
    // cut file would show in the last comparison.
    QByteArray bytes(4096, 'v');
    {
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // With a path already set, the save does not ask, so no answer is scripted here.
    doc.widget.setDocumentPath(antigo);
    doc.escrever(QStringLiteral("texto novo"));
    QSignalSpy salvo(&doc.widget, &HtmlEditorWidget::documentSaved);
    {
        // The limit lasts until the end of this block, so the checks afterwards run without it.
        // The frame's markers alone are longer than 64 characters, so the document can't be
        // written whole.
        const LimiteGravacao disco(64);
        doc.clicarSalvar();
    }
    ASSERT_EQ(doc.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(doc.r.roteiro.mostradas[0].texto, QStringLiteral("Could not save the document."));
    EXPECT_EQ(doc.r.roteiro.mostradas[0].titulo, QStringLiteral("Save Document"));
    EXPECT_EQ(salvo.count(), 0);
    // The path stays set after the failure, so the next save would go to the same file again.
    EXPECT_EQ(doc.widget.documentPath(), antigo);
    EXPECT_EQ(lerBytes(antigo), bytes);

    // A first save that fails keeps the document without a path.
    Documento novo("pt-BR");
    // Here the question is answered and the write then fails. The chosen path must not be taken
    // over, or a later save would skip the question for a file that was never written. No partial
    // file may be left behind either.
    novo.r.roteiro.responderArquivo(novo.caminho("novo.docy"));
    {
        const LimiteGravacao disco(64);
        novo.clicarSalvar();
    }
    ASSERT_EQ(novo.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(novo.r.roteiro.mostradas[0].texto, QStringLiteral("Nao foi possivel salvar o documento."));
    EXPECT_TRUE(novo.widget.documentPath().isEmpty());
    EXPECT_FALSE(QFile::exists(novo.caminho("novo.docy")));
}
