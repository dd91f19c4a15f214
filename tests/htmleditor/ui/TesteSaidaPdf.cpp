// The document as a PDF of A4 pages, written through the toolbar's "pdf"
// button with the file question answered by the scripted seam: the pages,
// their text and their geometry read back with poppler's tools (pdfinfo,
// pdftotext, pdftoppm at 96 dpi, the pictures kept under the screenshots
// folder), a write cut short, and the same file from screens of 96 and
// 144 dpi.
#include "ApoioEditor.h"
#include "htmleditor/NewEditorHost.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/LimiteGravacao.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

/// The standard output of a program that must succeed.
QString rodar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
    // failure the output read so far is still returned, and the caller's own checks go on. A
    // program that cannot be started also fails here.
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1. Giving the same number as first and last limits the output to that page, and
// the final dash sends the text to standard output.
QString textoDaPagina(const QString& pdf, int n) {
    return rodar(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                                               QString::number(n), pdf, QStringLiteral("-")});
}

/// The pages drawn at 96 dpi by pdftoppm, kept as `nome`-N.png in the
/// screenshots folder.
QList<QImage> paginasEmPng(const QString& pdf, const QString& nome) {
    const QString prefixo = pastaScreenshots() + QLatin1Char('/') + nome;
    // Pictures of an earlier run are removed first, since the listing below takes whatever matches
    // and a leftover page would raise the count. For the same reason no `nome` may be another one
    // followed by a dash.
    for (const QString& antigo : QDir(pastaScreenshots()).entryList({nome + QStringLiteral("-*.png")}))
        QFile::remove(pastaScreenshots() + QLatin1Char('/') + antigo);
    rodar(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"), pdf, prefixo});
    QList<QImage> r;
    // pdftoppm pads the page numbers to one width, so sorting by name gives page order.
    QStringList arquivos =
        QDir(pastaScreenshots()).entryList({nome + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    for (const QString& a : arquivos)
        r << QImage(pastaScreenshots() + QLatin1Char('/') + a).convertToFormat(QImage::Format_RGB32);
    return r;
}

/// The smallest rectangle holding every pixel darker than `limiar`.
QRect caixaEscura(const QImage& q, int limiar = 160) {
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. A page with no dark
    // pixel returns null, which callers rule out before reading the edges.
    QRect r;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (qGray(q.pixel(x, y)) < limiar) r |= QRect(x, y, 1, 1);
    return r;
}

/// The rows at least nine tenths dark: the separator lines across the page.
QList<int> linhasCheias(const QImage& q) {
    QList<int> r;
    for (int y = 0; y < q.height(); ++y) {
        int escuros = 0;
        for (int x = 0; x < q.width(); ++x) escuros += qGray(q.pixel(x, y)) < 100;
        // Whole-number form of nine tenths: for a page 794 px wide, 715 dark pixels pass (7150 >=
        // 7146) and 714 do not.
        if (escuros * 10 >= q.width() * 9) r << y;
    }
    return r;
}

// Builds a document in the editor's marked format: header, numbered body pages, footer. The tests
// use it to fix the page breaks themselves instead of leaving them to the text's length.
QString quadro(const QString& cabecalho, const QStringList& paginas, const QString& rodape) {
    QString t = QStringLiteral("<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n") + cabecalho +
                QStringLiteral("\n<!--OZ_HEADER_END-->\n");
    // The number is put into the marker before the page is appended, so a percent sign in the
    // page's HTML is left alone.
    for (int i = 0; i < paginas.size(); ++i)
        t += QStringLiteral("<!--OZ_BODY_PAGE_START:%1-->\n").arg(i + 1) + paginas[i] +
             QStringLiteral("\n<!--OZ_BODY_PAGE_END:%1-->\n").arg(i + 1);
    return t + QStringLiteral("<!--OZ_FOOTER_START-->\n") + rodape + QStringLiteral("\n<!--OZ_FOOTER_END-->");
}

// Gives n paragraphs numbered from 1, so a test can tell how far the text got. The second arg also
// looks inside the prefix already inserted, so the prefix must hold no %1 or the like.
QString paragrafos(const QString& prefixo, int n) {
    QString t;
    for (int i = 1; i <= n; ++i) t += QStringLiteral("<p>%1 %2</p>").arg(prefixo).arg(i);
    return t;
}

/// The editor shown with the window's host over a documents folder of its
/// own, its questions answered by the scripted user.
struct Exportacao {
    // First of the members and so built before the widget, which is then created with the language
    // already chosen.
    Idioma idioma;
    RoteiroInstalado r;
    QTemporaryDir pasta;
    HtmlEditorWidget widget;
    // Takes the widget's address and the folder's path, so it must be declared after both.
    NewEditorHost host{&widget, nullptr, pasta.path()};
    explicit Exportacao(const char* codigo = "en-US") : idioma(codigo) {
        widget.setEditorHost(&host);
        mostrar(widget, QSize(1200, 900));
    }
    QString caminho(const QString& nome) const { return pasta.filePath(nome); }
    // Presses the real button rather than triggering the action, so a command missing from the
    // toolbars fails the test. The ASSERT leaves only this method; the calling test goes on.
    void clicar(const char* acao) {
        auto* a = widget.findChild<QAction*>(QStringLiteral("action_") + QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        for (auto* linha : widget.findChildren<QToolBar*>())
            if (QWidget* w = linha->widgetForAction(a)) {
                QTest::mouseClick(w, Qt::LeftButton);
                // Lets the events left by the click run before the test looks at the result.
                QTest::qWait(20);
                return;
            }
        ADD_FAILURE() << "no button for " << acao;
    }
    /// Row 5's "pdf" button, the question answered with `nome` in the folder.
    void salvarPdf(const QString& nome) {
        // The answer has to be queued before the click, because the file question is asked while
        // the click is being handled.
        r.roteiro.responderArquivo(caminho(nome));
        clicar("pdf");
    }
    // The wait after loading runs the event loop, so that pending layout and paint events are
    // handled before the test acts on the pages.
    void carregar(const QString& texto) {
        widget.setDocumentHtml(texto);
        QTest::qWait(50);
    }
};

}  // namespace

TEST(EditorPdf, TheButtonWritesOneA4PagePerPageWithItsOwnTextAndInchMargins) {
    Exportacao e;
    e.carregar(quadro(QStringLiteral("<p></p>"),
                      {QStringLiteral("<p>Primeira alfa</p>"), QStringLiteral("<p>Segunda beta</p>"),
                       QStringLiteral("<p>Terceira gama</p>")},
                      QStringLiteral("<p></p>")));
    // Checks the loaded document first, so a wrong page count in the PDF cannot be blamed on the
    // loading.
    ASSERT_EQ(textosDasPaginas(e.widget).size(), 3);
    e.salvarPdf(QStringLiteral("carta"));
    ASSERT_EQ(e.r.roteiro.arquivosSalvarPedidos.size(), 1);
    EXPECT_EQ(e.r.roteiro.arquivosSalvarPedidos[0].titulo, QStringLiteral("Save PDF"));
    EXPECT_TRUE(e.r.roteiro.mostradas.isEmpty());
    const QString pdf = e.caminho(QStringLiteral("carta.pdf"));
    ASSERT_TRUE(QFile::exists(pdf)) << "a name without .pdf gets it";

    const QString info = rodar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    // A4 is 210 x 297 mm, or 595.28 x 841.89 points; the pattern accepts the height rounded either
    // way.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();

    const QStringList palavras{QStringLiteral("alfa"), QStringLiteral("beta"), QStringLiteral("gama")};
    for (int n = 1; n <= 3; ++n) {
        const QString t = textoDaPagina(pdf, n);
        // Each page is checked for all three words, so text repeated on another page fails just as
        // missing text does.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(t.contains(palavras[k]), k == n - 1) << "page " << n << ": " << t.toStdString();
    }

    const QList<QImage> paginas = paginasEmPng(pdf, QStringLiteral("pdf-tres-paginas"));
    ASSERT_EQ(paginas.size(), 3);
    for (const QImage& q : paginas) {
        // A4 at 96 dpi: 595.28 / 72 * 96 = 793.7 and 841.89 / 72 * 96 = 1122.5, rounded up to
        // whole pixels.
        EXPECT_EQ(q.size(), QSize(794, 1123));
        const QRect tinta = caixaEscura(q);
        ASSERT_FALSE(tinta.isNull());
        // The text starts at one inch from the left and from the top.
        EXPECT_GE(tinta.left(), 96);
        // The few pixels of slack cover the blank space before the first letter; the top has more,
        // since letters do not fill their line's height.
        EXPECT_LE(tinta.left(), 100);
        EXPECT_GE(tinta.top(), 96);
        EXPECT_LE(tinta.top(), 110);
        // The right margin is an inch too: 794 - 96 = 698.
        EXPECT_LE(tinta.right(), 698);
        EXPECT_TRUE(linhasCheias(q).isEmpty()) << "no lines with header and footer hidden";
    }
}

TEST(EditorPdf, BlankHeaderAndFooterShownGiveOneBandLineAndTheBodyEndsAnInchAboveTheBottom) {
    Exportacao e;
    // Plain HTML without page markers, long enough to fill the first page, so the end of the body
    // area can be measured.
    e.carregar(paragrafos(QStringLiteral("linha"), 60));
    // The bands are blank, and pressing the button is what makes them take part in the page.
    e.clicar("header");
    e.salvarPdf(QStringLiteral("faixa.pdf"));
    const QList<QImage> paginas = paginasEmPng(e.caminho(QStringLiteral("faixa.pdf")), QStringLiteral("pdf-faixa"));
    ASSERT_GE(paginas.size(), 1);
    const QImage& q = paginas[0];
    // The band line at 75.59 px: one row (or the two it straddles), nothing
    // at the footer.
    const QList<int> linhas = linhasCheias(q);
    ASSERT_FALSE(linhas.isEmpty());
    for (int y : linhas) {
        EXPECT_GE(y, 75);
        EXPECT_LE(y, 76);
    }
    // The body text below the band runs down to 96 px above the bottom.
    const QRect corpo = caixaEscura(q.copy(0, 80, q.width(), q.height() - 80));
    ASSERT_FALSE(corpo.isNull());
    EXPECT_LE(corpo.bottom() + 80, 1123 - 96);
    // The limit is row 1027. Text ending between 987 and 1027 shows that the page was filled and
    // the break did not come early.
    EXPECT_GE(corpo.bottom() + 80, 1123 - 96 - 40) << "the page is full";
    EXPECT_GE(corpo.top() + 80, 76);
    EXPECT_LE(corpo.top() + 80, 90);
}

TEST(EditorPdf, AHeaderTallerThanTheLargestBandIsCutAtIt) {
    Exportacao e;
    // At 500 px the picture is well past the largest band of about 310 px, so the cut has to
    // happen.
    const QString png = gravarPng(e.caminho(QStringLiteral("alto.png")), QSize(100, 500), QColor(230, 20, 20));
    e.carregar(quadro(QStringLiteral("<p><img src=\"%1\" width=\"100\" height=\"500\"></p>").arg(png),
                      {QStringLiteral("<p>corpo</p>")}, QStringLiteral("<p></p>")));
    e.salvarPdf(QStringLiteral("alto.pdf"));
    const QList<QImage> paginas =
        paginasEmPng(e.caminho(QStringLiteral("alto.pdf")), QStringLiteral("pdf-cabecalho-alto"));
    ASSERT_EQ(paginas.size(), 1);
    const QImage& q = paginas[0];
    // Stays -1 when no red is found, which fails the lower limit below. Rows are read downwards,
    // so the last value kept is the lowest red row.
    int ultimaVermelha = -1;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QColor c(q.pixel(x, y));
            // The limits leave room for the blending of colours at the picture's edges; white is
            // turned away by its green and blue.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ultimaVermelha = y;
        }
    // 310.17 px: the picture reaches the band's edge and nothing of it
    // shows below the band line.
    EXPECT_GE(ultimaVermelha, 305);
    EXPECT_LE(ultimaVermelha, 310);
    const QList<int> linhas = linhasCheias(q);
    ASSERT_FALSE(linhas.isEmpty());
    for (int y : linhas) {
        EXPECT_GE(y, 309);
        EXPECT_LE(y, 311);
    }
}

TEST(EditorPdf, TheChosenNameKeepsAPdfEndingInAnyCaseAndGetsOneOtherwise) {
    struct Caso {
        const char* resposta;
        const char* arquivo;
    };
    // The last case shows that another ending is kept and .pdf added after it, not put in its
    // place.
    const Caso casos[] = {
        {"x.PDF", "x.PDF"}, {"nota.Pdf", "nota.Pdf"}, {"x", "x.pdf"}, {"laudo.docy", "laudo.docy.pdf"}};
    for (const Caso& c : casos) {
        // A new editor and folder for each case, so the whole listing can be compared with one
        // name; any extra file left by the export would fail it.
        Exportacao e;
        e.carregar(QStringLiteral("<p>nome</p>"));
        e.salvarPdf(QLatin1String(c.resposta));
        const QStringList feitos = QDir(e.pasta.path()).entryList(QDir::Files);
        EXPECT_EQ(feitos, QStringList{QLatin1String(c.arquivo)}) << c.resposta;
        EXPECT_TRUE(textoDaPagina(e.caminho(QLatin1String(c.arquivo)), 1).contains(QLatin1String("nome")));
    }
    // A cancelled question writes nothing and says nothing.
    Exportacao e;
    // A blank answer stands for the cancelled question.
    e.r.roteiro.responderArquivo(QStringLiteral("  "));
    e.clicar("pdf");
    EXPECT_TRUE(QDir(e.pasta.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(e.r.roteiro.mostradas.isEmpty());
    EXPECT_FALSE(e.widget.exportPdf(QStringLiteral("   "))) << "a blank path is refused";

    // A folder that does not exist: the warning, and no file anywhere.
    e.r.roteiro.responderArquivo(e.caminho(QStringLiteral("falta/laudo.pdf")));
    e.clicar("pdf");
    // One message in all: this one, since the cancelled question and the refused path before it
    // added none.
    ASSERT_EQ(e.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(e.r.roteiro.mostradas[0].texto, QStringLiteral("Could not save the PDF."));
    EXPECT_FALSE(QFile::exists(e.caminho(QStringLiteral("falta/laudo.pdf"))));
}

TEST(EditorPdf, FromTheSourceViewTheSourceTextIsExportedAsParsed) {
    Exportacao e;
    e.carregar(QStringLiteral("<p>antigo</p>"));
    QToolButton* fonte = nullptr;
    // The button has no action name to go by here, so it is found by its text, which is the en-US
    // one that Exportacao uses by default.
    for (auto* b : e.widget.findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("< > Source HTML")) fonte = b;
    ASSERT_NE(fonte, nullptr);
    QTest::mouseClick(fonte, Qt::LeftButton);
    auto* vista = cartaoNoPalco(e.widget)->findChild<QPlainTextEdit*>();
    ASSERT_NE(vista, nullptr);
    // The text is changed in the source view and the view is not left, so the PDF can hold these
    // words only if the export reads the source itself.
    vista->setPlainText(quadro(QStringLiteral("<p></p>"),
                               {QStringLiteral("<p>fonte um</p>"),
                                QStringLiteral("<p>fonte dois</p>") + paragrafos(QStringLiteral("linha"), 60)},
                               QStringLiteral("<p></p>")));
    e.salvarPdf(QStringLiteral("fonte.pdf"));
    const QString pdf = e.caminho(QStringLiteral("fonte.pdf"));
    // Page 2 holds more than one page of text, yet the count stays at the two pages marked in the
    // source.
    EXPECT_TRUE(rodar(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    EXPECT_TRUE(textoDaPagina(pdf, 1).contains(QLatin1String("fonte um")));
    EXPECT_TRUE(textoDaPagina(pdf, 2).contains(QLatin1String("fonte dois")));
    EXPECT_FALSE(textoDaPagina(pdf, 1).contains(QLatin1String("antigo")));
    // Not repaginated: the second page's lines past its body area are cut
    // at the area's edge, an inch above the bottom.
    EXPECT_TRUE(textoDaPagina(pdf, 2).contains(QLatin1String("linha 20")));
    EXPECT_FALSE(textoDaPagina(pdf, 2).contains(QLatin1String("linha 60")));
    const QList<QImage> paginas = paginasEmPng(pdf, QStringLiteral("pdf-da-fonte"));
    ASSERT_EQ(paginas.size(), 2);
    const QRect tinta = caixaEscura(paginas[1]);
    EXPECT_LE(tinta.bottom(), 1123 - 96);
    // The ink reaching close to the limit shows that the text was cut there, not shrunk to fit.
    EXPECT_GE(tinta.bottom(), 1123 - 96 - 40);
    EXPECT_TRUE(fonte->isChecked()) << "the editor stays in the source view";
    EXPECT_TRUE(vista->isVisible());
}

TEST(EditorPdf, AWriteCutShortWarnsAndLeavesTheOlderPdfWhole) {
    for (const char* codigo : {"en-US", "pt-BR"}) {
        Exportacao e(codigo);
        e.carregar(paragrafos(QStringLiteral("texto novo"), 10));
        const QString antigo = e.caminho(QStringLiteral("antigo.pdf"));
        // Not a PDF at all, so any byte written over it shows in the comparison at the end.
        const QByteArray bytes(4096, 'p');
        {
            // The block closes the file, which writes out its buffer, before the export replaces
            // or keeps it.
            QFile f(antigo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        {
            // In force for the export alone: the limit ends with the block, before the checks. It
            // is lower than the 4096 bytes already on disk, so that file has to be written before
            // it.
            const LimiteGravacao disco(1024);
            e.salvarPdf(QStringLiteral("antigo.pdf"));
        }
        ASSERT_EQ(e.r.roteiro.mostradas.size(), 1) << codigo;
        const bool ingles = QLatin1String(codigo) == QLatin1String("en-US");
        EXPECT_EQ(e.r.roteiro.mostradas[0].texto, ingles ? QStringLiteral("Could not save the PDF.")
                                                         : QStringLiteral("Nao foi possivel salvar o PDF."));
        EXPECT_EQ(e.r.roteiro.mostradas[0].titulo, ingles ? QStringLiteral("Save PDF") : QStringLiteral("Salvar PDF"));
        // Same bytes as before: the failed export neither truncated nor replaced the file.
        EXPECT_EQ(bytesDoArquivo(antigo), bytes);
        EXPECT_EQ(QDir(e.pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("antigo.pdf")})
            << "no half-written file is left beside it";
    }
}

// Run only by the test below, in a program of its own on a screen of the
// resolution it is given: writes the sample document where it is told.
TEST(EditorPdf, DISABLED_WritesTheSampleDocumentOnThisScreen) {
    // The path and the resolution come from the environment, as this test runs in another process
    // than the one that compares the files.
    const QString destino = qEnvironmentVariable("OZRA_PDF_DESTINO");
    ASSERT_FALSE(destino.isEmpty());
    Exportacao e;
    const int dpi = qRound(e.widget.windowHandle()->screen()->logicalDotsPerInchY());
    // Without this check both runs could end up at one resolution, and the comparison between them
    // would prove nothing.
    ASSERT_EQ(dpi, qEnvironmentVariableIntValue("OZRA_PDF_DPI")) << "the screen has the resolution asked for";
    e.carregar(quadro(QStringLiteral("<p>Clinica Sorriso - Dra. Ana</p><p>Rua das Flores, 12</p>"),
                      {paragrafos(QStringLiteral("Achado periapical do dente"), 20),
                       QStringLiteral("<p><b>Conclusao:</b> lesao compativel com granuloma.</p>")},
                      QStringLiteral("<p>Assinatura digital - pagina de laudo</p>")));
    ASSERT_TRUE(e.widget.exportPdf(destino));
}

TEST(EditorPdf, TheSameDocumentComesOutTheSameFromScreensOf96And144Dpi) {
    // applicationFilePath below needs an application object to exist.
    aplicacao();
    QTemporaryDir pasta;
    QStringList pdfs;
    for (const auto& [dpi, tela] : {std::pair{96, "1920x1440"}, std::pair{144, "1440x1440"}}) {
        const QString pdf = pasta.filePath(QStringLiteral("amostra-%1.pdf").arg(dpi));
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // This variable would override the resolution given by the X server and make both screens
        // look alike to Qt.
        ambiente.remove(QStringLiteral("QT_FONT_DPI"));
        // xvfb-run sets the display of the server it starts; the xcb platform then makes the child
        // use that server whatever platform the parent runs on.
        ambiente.remove(QStringLiteral("DISPLAY"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Keeps Qt from scaling the window by the screen's resolution, so the difference between
        // the runs stays in the logical dpi.
        ambiente.insert(QStringLiteral("QT_AUTO_SCREEN_SCALE_FACTOR"), QStringLiteral("0"));
        ambiente.insert(QStringLiteral("OZRA_PDF_DESTINO"), pdf);
        ambiente.insert(QStringLiteral("OZRA_PDF_DPI"), QString::number(dpi));
        QProcess p;
        p.setProcessEnvironment(ambiente);
        // The option -a picks a free display number, so runs side by side do not collide. The
        // child is this same program, limited by the filter to the disabled test, whose name must
        // match the string.
        p.start(QStringLiteral("xvfb-run"),
                {QStringLiteral("-a"), QStringLiteral("-s"),
                 QStringLiteral("-screen 0 %1x24 -dpi %2 -noreset").arg(QLatin1String(tela)).arg(dpi),
                 QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=EditorPdf.DISABLED_WritesTheSampleDocumentOnThisScreen")});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        // A filter that matches no test still exits with 0, so the file itself is the proof that
        // the test ran.
        ASSERT_TRUE(QFile::exists(pdf)) << dpi;
        pdfs << pdf;
    }
    for (int n = 1; n <= 2; ++n) {
        const QString a = textoDaPagina(pdfs[0], n);
        // Paragraph 20 is the last of page 1, so finding it there shows that the page's text was
        // neither cut nor moved on.
        EXPECT_TRUE(a.contains(n == 1 ? QLatin1String("dente 20") : QLatin1String("granuloma"))) << a.toStdString();
        EXPECT_EQ(a, textoDaPagina(pdfs[1], n)) << "page " << n;
    }
    const QList<QImage> a = paginasEmPng(pdfs[0], QStringLiteral("pdf-tela-96dpi"));
    const QList<QImage> b = paginasEmPng(pdfs[1], QStringLiteral("pdf-tela-144dpi"));
    ASSERT_EQ(a.size(), 2);
    ASSERT_EQ(b.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Sizes are settled first, since the loops below read both images at the same coordinates.
        ASSERT_EQ(a[i].size(), b[i].size());
        // Counts the pixels whose grey differs by more than 64 of 255, so slight differences in
        // smoothing do not count while a shifted letter does.
        int diferentes = 0;
        for (int y = 0; y < a[i].height(); ++y)
            for (int x = 0; x < a[i].width(); ++x)
                diferentes += std::abs(qGray(a[i].pixel(x, y)) - qGray(b[i].pixel(x, y))) > 64;
        // Under one pixel in a thousand: 794 * 1123 = 891662, so fewer than 891 may differ on a
        // page.
        EXPECT_LT(diferentes, a[i].width() * a[i].height() / 1000) << "page " << i + 1;
    }
}
