// The report editor window: its first state, the current-window pointer,
// the keys it keeps, and its file flow (names, titles, numbering, the three
// saves with their failures, exports, the read-only window, the patient's
// other reports, closing) driven through its slots, menu and ribbon.

#include "JanelaEditor.h"
#include "app/CConfiguracaoGlobal.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "reports/ReportEditorRequest.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportPagePanel.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/LayoutImpressao.h"
#include "support/Espera.h"
#include "support/PastaSomenteLeitura.h"
#include "support/SecaoGaleria.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

using namespace ozra::teste;

namespace {

/// A widget with the main window's "carregarFases" slot.
class Hospedeiro : public QWidget {
    Q_OBJECT

public:
    // A count rather than a flag, so that a test can tell one notice from two.
    int fases = 0;
public slots:
    // Q_OBJECT makes this slot known to Qt by its name. Because the class is declared in a .cpp,
    // the file has to include its own .moc at the end or the class would not link.
    void carregarFases() { ++fases; }
};

// The empty second argument gives no resource picture, so the icon comes from the name alone. It
// is turned into an image because images can be compared pixel by pixel.
QImage pixelsIcone(const QString& nome) {
    return ReportEditorWindow::reportToolIcon(nome, QString()).pixmap(24, 24).toImage();
}

// Only pixels with an alpha above 100 of 255 count, so the faint edges left by smoothing do not
// pass for a drawn glyph.
int pixelsOpacos(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += qAlpha(img.pixel(x, y)) > 100;
    return n;
}

}  // namespace

TEST(JanelaEditorRelatorio, StartsOnTheEditingPageWithSelectCheckedPropertiesInFrontAndReady) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        // The language is declared before the editor, so it is in force while the window builds
        // its texts and is released only after the window is gone.
        Idioma i{QString::fromLatin1(idioma)};
        EditorTeste e;
        ReportEditorWindow& w = *e.janela;
        EXPECT_EQ(w.pageStack()->currentIndex(), 0);
        EXPECT_EQ(w.pageStack()->currentWidget()->objectName(), QStringLiteral("reportBody"));
        EXPECT_EQ(w.toolButtons()->checkedId(), 0);
        EXPECT_EQ(w.toolButtons()->buttons().size(), 7);
        EXPECT_EQ(w.rightTabs()->currentIndex(), 0);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        EXPECT_EQ(w.rightTabs()->tabText(0), pt ? QStringLiteral("Propriedades") : QStringLiteral("Properties"));
        EXPECT_EQ(w.statusText(), pt ? QStringLiteral("Pronto") : QStringLiteral("Ready"));
        EXPECT_EQ(w.windowTitle(),
                  pt ? QStringLiteral("Editor de Relatorios - .rel") : QStringLiteral("Report Editor - .rel"));
        // A closed window deletes itself. Tests that close one therefore hold it through a
        // QPointer or run the deferred deletions before they look again.
        EXPECT_TRUE(w.testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(w.minimumSize(), QSize(1020, 620));
        // The panels beside the canvas cannot be squeezed away.
        auto* divisor = w.findChild<QSplitter*>();
        ASSERT_NE(divisor, nullptr);
        w.show();
        // Zero is asked for both outer panels. The splitter must answer with their minimum widths,
        // since a panel that could collapse would report 0.
        divisor->setSizes({0, 2000, 0});
        EXPECT_GT(divisor->sizes().at(0), 0);
        EXPECT_GT(divisor->sizes().at(2), 0);
        w.setReport(paginaComQuadro(), e.pedido());
        // The event loop gets time to lay out and paint the new report before the window is
        // grabbed.
        QTest::qWait(80);
        QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor"));
        w.grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/report-editor/window-%1.png")
                          .arg(pt ? QStringLiteral("pt") : QStringLiteral("en")));
    }
}

TEST(JanelaEditorRelatorio, TheCurrentPointerNamesTheNewestWindowAndEmptiesWithIt) {
    aplicacao();
    auto* primeira = new ReportEditorWindow();
    EXPECT_EQ(ReportEditorWindow::currentEditor(), primeira);
    auto* segunda = new ReportEditorWindow();
    EXPECT_EQ(ReportEditorWindow::currentEditor(), segunda);
    delete segunda;
    // The pointer does not fall back to the older window, although that one still exists. Code
    // that asks for the current editor must expect null even with a window open.
    EXPECT_EQ(ReportEditorWindow::currentEditor(), nullptr);
    delete primeira;
}

TEST(JanelaEditorRelatorio, ToolGlyphsAreDrawnForEitherLanguageAndDiffer) {
    aplicacao();
    const char* const pares[][2] = {{"Texto", "Text"},     {"Linha", "Line"},   {"Quadro", "Rectangle"},
                                    {"Circulo", "Circle"}, {"Imagem", "Image"}, {"SubRel", "Subreport"}};
    QList<QImage> vistas;
    for (const auto& p : pares) {
        const QImage pt = pixelsIcone(QString::fromLatin1(p[0]));
        // Some solid pixels are required first, because two empty icons would be equal and would
        // pass the comparison between the languages.
        EXPECT_GT(pixelsOpacos(pt), 10) << p[0];
        EXPECT_EQ(pt, pixelsIcone(QString::fromLatin1(p[1]))) << p[1];
        // Each glyph is compared with all those before it, so the six names give 15 pairs and no
        // two tools can share a picture.
        for (const QImage& v : vistas) EXPECT_NE(v, pt) << p[0];
        vistas << pt;
    }
    // The select button's icon is the resource picture, not a glyph.
    const QImage cursor =
        ReportEditorWindow::reportToolIcon(QStringLiteral("Selecionar"), QStringLiteral(":/img/img/cursor.png"))
            .pixmap(22, 22)
            .toImage();
    EXPECT_NE(cursor, pixelsIcone(QStringLiteral("Selecionar")));
}

TEST(JanelaEditorRelatorio, SaveAndDeleteKeysWorkWithTheMenuBarHidden) {
    EditorTeste e;
    const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
    ASSERT_TRUE(e.abrirGravado(arquivo));
    ReportEditorWindow& w = *e.janela;
    // Qt ignores the shortcut of an action that lives only in a hidden menu. The keys below work
    // only if the window holds the actions itself.
    w.menuBar()->hide();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.canvas()->selectObject(0);
    // The focus away from the canvas (which has keys of its own): the
    // window's action deletes.
    QAbstractButton* foco = w.toolButtons()->button(0);
    ASSERT_TRUE(pressionarNoFoco(foco, Qt::Key_Delete));
    // The result is waited for instead of read at once, since the key may take effect only when
    // the event loop runs.
    ASSERT_TRUE(esperarAte([&] { return w.report()->desenhos.isEmpty(); }));
    EXPECT_TRUE(w.isModified());
    ASSERT_TRUE(pressionarNoFoco(foco, Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(esperarAte([&] { return !w.isModified(); }));
    // The file is read back because a cleared modified mark alone would not show that the deletion
    // reached the disk.
    std::unique_ptr<CPaginaImpressao> lido = carregarLayoutImpressao(arquivo);
    ASSERT_TRUE(lido);
    EXPECT_TRUE(lido->desenhos.isEmpty());
}

TEST(JanelaEditorRelatorio, DeleteWhileATextIsTypedKeepsTheTextObject) {
    EditorTeste e;
    CPaginaImpressao* d = paginaComQuadro();
    // The objects are freed before the list is cleared. The list holds plain pointers, so clearing
    // it first would lose them.
    qDeleteAll(d->desenhos);
    d->desenhos.clear();
    d->desenhos << novoObjeto(7, 60, 60, 460, 200, QStringLiteral("achado"));
    // The document and the request are given the same path, so the text object belongs to a report
    // that has a file.
    d->caminho = e.paciente + QStringLiteral("/laudo.rel.xml");
    e.janela->setReport(d, e.pedido(d->caminho));
    ReportEditorWindow& w = *e.janela;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    ReportCanvas* c = w.canvas();
    // The page point (120, 90) lies inside the text object, which starts at (60, 60). The canvas
    // turns it into widget coordinates, so the double click hits at whatever zoom is in use.
    const QPoint sobre = c->toWidgetPoint(QPointF(120, 90)).toPoint();
    QTest::mouseDClick(c, Qt::LeftButton, Qt::NoModifier, sobre);
    ASSERT_EQ(c->interactionMode(), ReportCanvas::EditandoTexto);
    // Typing goes on at the end of the text: Delete there removes neither a
    // character nor the object, whichever of the canvas and the window's
    // Delete shortcut gets the key.
    ASSERT_TRUE(pressionarNoFoco(c, Qt::Key_X));
    // value(0) gives null for an empty list, so the condition can be tried repeatedly without
    // reading past the end should the object vanish meanwhile.
    ASSERT_TRUE(
        esperarAte([&] { return w.report()->desenhos.value(0) && w.report()->desenhos[0]->texto.endsWith('x'); }));
    const QString digitado = w.report()->desenhos[0]->texto;
    ASSERT_TRUE(pressionarNoFoco(c, Qt::Key_Delete));
    // No change is expected here, so there is no condition to wait for. The event loop simply runs
    // for a while, in which a late deletion would show.
    rodarPor(100);
    ASSERT_EQ(w.report()->desenhos.size(), 1);
    EXPECT_EQ(w.report()->desenhos[0]->texto, digitado);
    // Once typing ends, Delete deletes the selected object as before.
    QTest::keyClick(c, Qt::Key_Escape);
    // Escape leaves the typing but not the selection. The next Delete has no new click before it
    // and still finds the object.
    ASSERT_EQ(c->interactionMode(), ReportCanvas::Ocioso);
    ASSERT_TRUE(pressionarNoFoco(c, Qt::Key_Delete));
    EXPECT_TRUE(esperarAte([&] { return w.report()->desenhos.isEmpty(); }));
}

TEST(JanelaEditorRelatorio, ResolveReportFileFindsTheContentFileByAnyOfItsNames) {
    QTemporaryDir tmp;
    const QString d = tmp.path() + QLatin1Char('/');
    // Three ways a report can lie on disk: content in ".rel.xml", content in ".xml", and a ".rel"
    // with no XML file beside it.
    tocar(d + "a.rel.xml");
    tocar(d + "b.xml");
    tocar(d + "c.rel");
    // The ending is taken off and an existing content file is looked for, so the preview "b.JPEG"
    // leads to "b.xml". With nothing on disk the answer is the name a new report would get: "novo"
    // and "novo.rel" give "novo.rel.xml", while "novo.xml" stays as typed. "c" leads to "c.rel"
    // because no XML file stands beside it, and an empty reference stays empty.
    struct Caso {
        QString referencia, esperado;
    } casos[] = {
        {d + "a.rel", d + "a.rel.xml"},   {d + "a.jpg", d + "a.rel.xml"},   {d + "b.JPEG", d + "b.xml"},
        {d + "a", d + "a.rel.xml"},       {d + "novo", d + "novo.rel.xml"}, {d + "novo.rel", d + "novo.rel.xml"},
        {d + "novo.xml", d + "novo.xml"}, {d + "A.REL", d + "A.REL.xml"},   {d + "c", d + "c.rel"},
        {d + "c.rel", d + "c.rel"},       {QString(), QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ReportEditorWindow::resolveReportFile(c.referencia), c.esperado) << c.referencia.toStdString();
}

TEST(JanelaEditorRelatorio, TitlesNameTheMarkerFileAndMarkChanges) {
    Idioma pt{QStringLiteral("pt-BR")};
    EditorTeste e;
    for (const QString& nome : {QStringLiteral("Laudo.rel.xml"), QStringLiteral("Laudo.xml")}) {
        // Both content names lead to the same title, since the title shows the ".rel" name. The
        // second round also shows that opening a report removes the star left by the first.
        ASSERT_TRUE(e.abrirGravado(e.paciente + QLatin1Char('/') + nome));
        EXPECT_EQ(e.janela->windowTitle(), QStringLiteral("Editor de Relatorios - Laudo.rel"));
        e.janela->markDirty();
        EXPECT_EQ(e.janela->windowTitle(), QStringLiteral("Editor de Relatorios - Laudo.rel *"));
    }
}

TEST(JanelaEditorRelatorio, SaveToPatientNumbersAfterTheMarkersAndSkipsNumbersInUse) {
    QTemporaryDir tmp;
    const QString p = tmp.path();
    // The function under test gives a path without an ending. Only its last part is compared, as
    // the temporary folder differs on each run.
    auto base = [&](const QString& ref) { return QFileInfo(ReportEditorWindow::patientReportBase(ref, p)).fileName(); };
    // The markers numbered 1, 2 and 7 set the count. "relatorio_x.rel" has no number, and
    // "relatorio_09.rel.xml" has no marker, so it does not push the next number to 10.
    for (const char* n : {"relatorio_01.rel", "relatorio_02.rel", "relatorio_7.rel", "relatorio_x.rel",
                          "relatorio_09.rel.xml", "Laudo_01.rel.xml"})
        tocar(p + QLatin1Char('/') + QLatin1String(n));
    // The highest marker is 7, so the copy gets 08. The number in the reference itself, 02, plays
    // no part beyond being taken off the name.
    EXPECT_EQ(base(p + "/relatorio_02.rel.xml"), QStringLiteral("relatorio_08"));
    // Without a reference the name falls back to "relatorio" and shares that count.
    EXPECT_EQ(base(QString()), QStringLiteral("relatorio_08"));
    // Numbers are counted for each name apart. "Panoramica" has no report in the folder yet and
    // starts at 01, whatever the others have reached.
    EXPECT_EQ(base(tmp.path() + "/Impressao/Panoramica.rel"), QStringLiteral("Panoramica_01"));
    // A lone report without its marker keeps its number.
    EXPECT_EQ(base(p + "/Laudo_2024.rel.xml"), QStringLiteral("Laudo_02"));
    tocar(p + "/relatorio_08.jpg");
    // 08 has a preview and 09 a report: both are in use.
    EXPECT_EQ(base(p + "/relatorio.rel"), QStringLiteral("relatorio_10"));
    // All two-digit numbers are used up for this name. The next is 100, so two digits are the
    // least width and not a limit, and the 2024 in the reference is dropped as its old number.
    for (int i = 1; i <= 99; ++i) tocar(p + QStringLiteral("/Exame_%1.rel").arg(i, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(base(p + "/Exame_2024.rel.xml"), QStringLiteral("Exame_100"));
}

TEST(JanelaEditorRelatorio, ExportNamesCountOnFromTheReportsNumber) {
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath("Imagens");
    CPaginaImpressao d;
    // The report's own number is kept where it has one, so "relatorio_03" stays 03, and 01 is
    // added where it has none. In "_5" nothing stands before the underscore, so the whole is taken
    // as the name and becomes "_5_01". A report without a file is exported as "relatorio_01".
    struct Caso {
        QString arquivo, extensao, esperado;
    } casos[] = {
        {"/x/relatorio_03.rel.xml", "jpg", "relatorio_03_trab.jpg"},
        {QString(), "pdf", "relatorio_01_trab.pdf"},
        {"/x/_5.rel", "jpg", "_5_01_trab.jpg"},
        {"/x/Laudo.rel.xml", "bmp", "Laudo_01_trab.bmp"},
    };
    for (const Caso& c : casos) {
        d.caminho = c.arquivo;
        EXPECT_EQ(QFileInfo(ReportEditorWindow::exportFileName(&d, pasta, c.extensao)).fileName(), c.esperado);
    }
    d.caminho = QStringLiteral("/x/relatorio_03.rel.xml");
    // With the name for 03 taken, the export moves on to 04 instead of writing over the earlier
    // picture.
    tocar(pasta + "/relatorio_03_trab.jpg");
    EXPECT_EQ(ReportEditorWindow::exportFileName(&d, pasta, "jpg"), pasta + "/relatorio_04_trab.jpg");
}

TEST(JanelaEditorRelatorio, SaveAsCompletesTheNameAndSaveWritesThePreview) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    struct Caso {
        QString digitado, gravado;
    } casos[] = {{"novo", "novo.rel.xml"}, {"outro.rel", "outro.rel.xml"}, {"mais.xml", "mais.xml"}};
    e.documentoAlterado(QString());
    for (const Caso& c : casos) {
        // The answer is queued before the save because the file dialog is asked for and answered
        // inside that call.
        e.roteiro.roteiro.responderArquivo(e.paciente + QLatin1Char('/') + c.digitado);
        w.markDirty();
        w.saveReportAs();
        EXPECT_TRUE(QFileInfo(e.paciente + QLatin1Char('/') + c.gravado).isFile()) << c.gravado.toStdString();
        // The report takes on the completed name, not the typed one, so the next plain Save finds
        // the same file.
        EXPECT_EQ(w.report()->caminho, e.paciente + QLatin1Char('/') + c.gravado);
        EXPECT_FALSE(w.isModified());
    }
    // Save writes in place, with its preview beside it.
    w.markDirty();
    w.saveReport();
    EXPECT_FALSE(w.isModified());
    // The preview is loaded as an image, which an empty or broken file would not survive, and not
    // merely looked for.
    const QImage previa(e.paciente + "/mais.jpg");
    EXPECT_FALSE(previa.isNull());
    // The content file comes first and its preview second.
    EXPECT_EQ(w.lastWrittenFiles(), (QStringList{e.paciente + "/mais.xml", e.paciente + "/mais.jpg"}));
    e.janela->setReport(paginaComQuadro(), e.pedido(e.paciente + "/x.rel.xml"));
    w.report()->caminho = e.paciente + "/x.rel.xml";
    w.markDirty();
    w.saveReport();
    // Only the last ending is exchanged for the preview: "x.rel.xml" gives "x.rel.jpg", just as
    // "mais.xml" gave "mais.jpg".
    EXPECT_TRUE(QFileInfo(e.paciente + "/x.rel.jpg").isFile());
    EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
}

TEST(JanelaEditorRelatorio, ANewReportsFirstSaveAsksForANameInThePatientFolder) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QString anterior = e.paciente + "/anterior.rel.xml";
    ASSERT_TRUE(e.abrirGravado(anterior));
    // The bytes of the report that was open are kept, because a new report that held on to the old
    // path would be saved over it.
    const QByteArray antes = lerArquivo(anterior);
    w.newReport();
    // A new report counts as changed from the start, although nothing has been drawn in it.
    EXPECT_TRUE(w.isModified());
    // Cancelled: nothing written, the changes stay.
    w.saveReport();
    ASSERT_EQ(e.roteiro.roteiro.arquivosSalvarPedidos.size(), 1);
    // The dialog opens in the patient's folder, which the window still knows from the request
    // although the document itself has no path any more.
    EXPECT_EQ(e.roteiro.roteiro.arquivosSalvarPedidos[0].pasta, e.paciente);
    EXPECT_TRUE(w.isModified());
    EXPECT_EQ(lerArquivo(anterior), antes);
    // The save question's Yes with the name dialog cancelled is no save.
    e.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    EXPECT_FALSE(w.maybeSave());
    // Now a name is given. The missing ending is added as in Save As, so "novo" is written as
    // "novo.rel.xml".
    e.roteiro.roteiro.responderArquivo(e.paciente + "/novo");
    w.saveReport();
    EXPECT_FALSE(w.isModified());
    EXPECT_TRUE(QFileInfo(e.paciente + "/novo.rel.xml").isFile());
    EXPECT_EQ(lerArquivo(anterior), antes);
}

// A report file cut short or with garbage in its middle, opened from the
// File menu's Open: the user is told the file is damaged and which one; what
// could be read is shown with no file of its own, so Save asks for a name,
// and neither Save nor Save As nor a save over the same name ever touches
// the damaged file. A whole file still opens quietly and saves in place.
TEST(JanelaEditorRelatorio, ADamagedReportOpenedFromOpenIsNeverSavedOver) {
    // The warning is compared with English words below, so the language is fixed for the whole
    // test.
    Idioma lingua{QStringLiteral("en-US")};
    std::unique_ptr<CPaginaImpressao> inteiro(paginaComQuadro());
    // A second object makes a partial read visible: the whole file gives 2 objects, a damaged one
    // must give fewer.
    inteiro->desenhos << quadroCheio(50, 50, 120, 90, qRgb(20, 20, 200));
    QTemporaryDir fonte;
    const QString modelo = fonte.filePath(QStringLiteral("modelo.rel.xml"));
    ASSERT_TRUE(salvarRelatorioQUZ(inteiro.get(), modelo));
    const QByteArray bytes = lerArquivo(modelo);
    const int meio = static_cast<int>(bytes.size()) / 2;
    // The garbage begins with a NUL byte, so its length is passed along. Built from a plain C
    // string, the QByteArray would end at that byte and come out empty, and the case would test a
    // whole file.
    const struct {
        const char* nome;
        QByteArray conteudo;
        bool danificado;
    } casos[] = {
        {"cut short", bytes.left(meio), true},
        {"garbage in the middle", bytes.left(meio) + QByteArray("\x00\xff<<&&lixo\x01", 12) + bytes.mid(meio), true},
        {"whole", bytes, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EditorTeste e;
        ReportEditorWindow& w = *e.janela;
        const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
        gravarArquivo(arquivo, c.conteudo);
        // The file to open is queued before the action runs, since the dialog takes its answer
        // during the trigger.
        e.roteiro.roteiro.responderArquivo(arquivo);
        QAction* abrir = w.findChild<QAction*>(QStringLiteral("actionAbrir"));
        ASSERT_NE(abrir, nullptr);
        abrir->trigger();
        ASSERT_EQ(e.roteiro.roteiro.arquivosPedidos.size(), 1);
        ASSERT_TRUE(w.report());
        if (!c.danificado) {
            EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
            // Both objects are there and no message was shown, so the check for damage does not
            // raise an alarm over a good file.
            EXPECT_EQ(w.report()->desenhos.size(), 2);
            w.markDirty();
            w.saveReport();
            EXPECT_TRUE(e.roteiro.roteiro.arquivosSalvarPedidos.isEmpty()) << "saved in place";
            EXPECT_FALSE(w.isModified());
            continue;
        }
        // The size is asserted because the next line reads the first message, which would be out
        // of range in an empty list.
        ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
        const QString aviso = e.roteiro.roteiro.mostradas[0].texto;
        EXPECT_TRUE(aviso.contains(QStringLiteral("is damaged"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QDir::toNativeSeparators(arquivo))) << aviso.toStdString();
        EXPECT_LT(w.report()->desenhos.size(), 2);
        // Save asks for a name; the damaged file's own name is refused.
        w.markDirty();
        // The damaged file's own name is chosen in the dialog. The save must refuse it with a
        // second message, after the one shown on opening, and the report stays modified.
        e.roteiro.roteiro.responderArquivo(arquivo);
        w.saveReport();
        ASSERT_EQ(e.roteiro.roteiro.arquivosSalvarPedidos.size(), 1);
        EXPECT_EQ(e.roteiro.roteiro.mostradas.size(), 2);
        EXPECT_TRUE(w.isModified());
        EXPECT_EQ(lerArquivo(arquivo), c.conteudo);
        // Saved as another file; the next Save goes there.
        e.roteiro.roteiro.responderArquivo(e.paciente + QStringLiteral("/recuperado"));
        w.saveReport();
        EXPECT_FALSE(w.isModified());
        EXPECT_TRUE(QFileInfo(e.paciente + QStringLiteral("/recuperado.rel.xml")).isFile());
        w.markDirty();
        w.saveReport();
        // Two names have been asked for, the refused one and "recuperado". The last Save asked for
        // none, so the report now has a file of its own.
        EXPECT_EQ(e.roteiro.roteiro.arquivosSalvarPedidos.size(), 2);
        EXPECT_EQ(lerArquivo(arquivo), c.conteudo) << "byte for byte";
    }
}

// A document of the patient's "docs" chosen in the document models, cut
// short, with garbage in its UTF-8 text or with NUL bytes: the user is told,
// and the document editor opens what could be read under no file of its
// own, so its Save asks for a name and the file keeps its bytes. A whole
// document opens on its file; one of an older version in Windows-1252 too.
TEST(JanelaEditorRelatorio, ADamagedDocumentOpensWithNoFileOfItsOwn) {
    Idioma lingua{QStringLiteral("en-US")};
    // The document editor keeps its auto-texts in the data folder.
    QDir().mkpath(configuracaoGlobal()->pastaDados);
    // A whole document with a header, two body pages and a footer. The accented letters take two
    // bytes each in UTF-8, so a wrong decoding would show in the text.
    const QByteArray inteiro = QStringLiteral(
                                   "<!--OZ_HTML_EDITOR_V3-->\n<!--OZ_HEADER_START-->\n<p>Clínica</p>\n"
                                   "<!--OZ_HEADER_END-->\n<!--OZ_BODY_PAGE_START:1-->\n<p>Dente 11: lesão "
                                   "periapical.</p>\n<!--OZ_BODY_PAGE_END:1-->\n<!--OZ_BODY_PAGE_START:2-->\n<p>"
                                   "Conclusão.</p>\n<!--OZ_BODY_PAGE_END:2-->\n<!--OZ_FOOTER_START-->\n<p>Rodapé</p>\n"
                                   "<!--OZ_FOOTER_END-->")
                                   .toUtf8();
    // The place is a byte offset just before "periapical". Garbage put in there leaves the word
    // itself whole, and the test can look for it in every case.
    const int meio = inteiro.indexOf("periapical");
    // The cut case loses the end mark of page 2 and the footer. The NUL case gives its length, as
    // a plain C string would be empty. In the last case the byte e3 is the letter a with a tilde
    // in Windows-1252 and is not valid UTF-8 where it stands, yet the page must count as old and
    // not as damaged.
    const struct {
        const char* nome;
        QByteArray conteudo;
        bool danificado;
    } casos[] = {
        {"cut short", inteiro.left(inteiro.indexOf("<!--OZ_BODY_PAGE_END:2")), true},
        {"garbage in the middle", inteiro.left(meio) + QByteArray("\xff\xfe\x80lixo") + inteiro.mid(meio), true},
        {"NUL bytes in the middle", inteiro.left(meio) + QByteArray("\0\0\0", 3) + inteiro.mid(meio), true},
        {"whole", inteiro, false},
        {"an older version's Windows-1252 page", QByteArray("<p>Les\xe3o periapical</p>"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EditorTeste e;
        const QString arquivo = e.paciente + QStringLiteral("/docs/laudo.docy");
        gravarArquivo(arquivo, c.conteudo);
        e.janela->onDocxDocumentChosen(arquivo);
        QWidget* janela = htmleditor::currentGeneratedDocumentWindow();
        ASSERT_NE(janela, nullptr);
        auto* editor = janela->findChild<htmleditor::HtmlEditorWidget*>();
        ASSERT_NE(editor, nullptr);
        // An empty path is how the editor shows that the document has no file, and that makes Save
        // ask for a name.
        EXPECT_EQ(editor->documentPath(), c.danificado ? QString() : arquivo);
        EXPECT_TRUE(editor->documentHtml().contains(QStringLiteral("periapical"))) << "what could be read is shown";
        if (c.danificado) {
            ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
            EXPECT_TRUE(e.roteiro.roteiro.mostradas[0].texto.contains(QDir::toNativeSeparators(arquivo)));
            EXPECT_TRUE(e.roteiro.roteiro.mostradas[0].texto.contains(QStringLiteral("is damaged")));
            // Save asks for a name; cancelled, nothing is written.
            QMetaObject::invokeMethod(editor, "saveDocument");
            // No answer was queued for the file dialog, so the request is recorded and counts as
            // cancelled.
            EXPECT_EQ(e.roteiro.roteiro.arquivosSalvarPedidos.size(), 1);
        } else {
            EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
            // The searched piece occurs in both undamaged documents, in "lesão" and in "Lesão", so
            // one check covers the UTF-8 and the Windows-1252 reading.
            EXPECT_TRUE(editor->documentHtml().contains(QStringLiteral("são periapical"))) << "its accents read right";
        }
        EXPECT_EQ(lerArquivo(arquivo), c.conteudo);
        // A No is ready in case closing asks about changes, so that nothing is written on the way
        // out.
        e.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
        janela->close();
        // A deferred deletion otherwise waits for the event loop. Run here, it removes the
        // document window before the next round asks for the current one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(JanelaEditorRelatorio, AFailedSaveSaysWhyAndKeepsTheChanges) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    // In the patient folder: a report of another folder is not saved in place.
    const QString fechada = e.paciente + "/fechada";
    QDir().mkpath(fechada);
    const QString arquivo = fechada + "/laudo.rel.xml";
    ASSERT_TRUE(e.abrirGravado(arquivo));
    const QByteArray antes = lerArquivo(arquivo);
    w.markDirty();
    // The folder stays closed to writing for as long as this object lives, which is to the end of
    // the test, so both the Save and the save on closing fail.
    PastaSomenteLeitura trava(fechada);
    // Where the lock has no effect the save would succeed, and the test would say nothing about
    // failures. It is then skipped, not failed.
    if (!trava.ativa()) GTEST_SKIP() << "the folder cannot be closed here";
    w.saveReport();
    ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(e.roteiro.roteiro.mostradas[0].texto.contains(QStringLiteral("laudo.rel.xml")));
    EXPECT_TRUE(w.isModified());
    // The star stays in the title along with the modified flag, so the user can see that the work
    // is not yet on disk.
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" *")));
    EXPECT_EQ(lerArquivo(arquivo), antes);
    // Yes over a save that fails keeps the window open.
    e.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    w.show();
    // close() gives false when the window refuses the close event. Accepting it after the failed
    // save would lose the changes.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
}

TEST(JanelaEditorRelatorio, SaveToPatientWritesTheNumberedCopyAndTellsTheHost) {
    EditorTeste e;
    Hospedeiro host;
    ReportEditorWindow& w = *e.janela;
    // The template lies outside the patient's folder, so the numbered copy and the original cannot
    // be the same file.
    const QString modelo = e.tmp.filePath("Impressao/Laudo.rel.xml");
    QDir().mkpath(e.tmp.filePath("Impressao"));
    std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
    ASSERT_TRUE(salvarRelatorioQUZ(d.get(), modelo));
    // The request names "Laudo.rel", which is not on disk. Opening it finds the content file
    // beside that name.
    ReportEditorRequest p = e.pedido(e.tmp.filePath("Impressao/Laudo.rel"));
    p.parentWidget = &host;
    ASSERT_TRUE(w.openReportFile(p, false));
    w.markDirty();
    w.saveReportToPatient();
    for (const char* n : {"/Laudo_01.rel", "/Laudo_01.rel.xml", "/Laudo_01.jpg"})
        EXPECT_TRUE(QFileInfo(e.paciente + QLatin1String(n)).isFile()) << n;
    EXPECT_FALSE(w.isModified());
    EXPECT_EQ(w.report()->caminho, modelo);  // still names the template
    EXPECT_EQ(host.fases, 0);                // queued: after the save
    EXPECT_TRUE(esperarAte([&] { return host.fases > 0; }));
    // Waiting for the first call and then comparing with 1 would show a notice sent twice by that
    // time.
    EXPECT_EQ(host.fases, 1);
    auto* paciente = w.ribbon()->findChild<QComboBox*>(QStringLiteral("ribbonPatientBox"));
    ASSERT_NE(paciente, nullptr);
    // The patient box already stands on the new copy, so its list was read again after the save.
    EXPECT_EQ(paciente->currentData().toString(), e.paciente + "/Laudo_01.rel");
    w.saveReportToPatient();
    // The document still names the template, so each save makes a further copy: with Laudo_01
    // there, the next is Laudo_02.
    EXPECT_TRUE(QFileInfo(e.paciente + "/Laudo_02.rel.xml").isFile());
    // Without a patient folder it warns and writes nothing.
    ReportEditorRequest semPasta = p;
    semPasta.patientPath.clear();
    ASSERT_TRUE(w.openReportFile(semPasta, false));
    w.saveReportToPatient();
    // This is the only message in the whole test, so the two saves before it went through without
    // one.
    ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(e.roteiro.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Aviso);
}

TEST(JanelaEditorRelatorio, AReadOnlyWindowIgnoresEditsAndSavesAndClosesWithoutAQuestion) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QString arquivo = e.paciente + "/laudo.rel.xml";
    ASSERT_TRUE(e.abrirGravado(arquivo, true));
    const QByteArray antes = lerArquivo(arquivo);
    // The slots are called directly, past any disabled button or menu entry. Each has to check the
    // read-only state itself.
    w.markDirty();
    w.newReport();
    w.openReport();
    w.saveReport();
    w.saveReportAs();
    w.saveReportToPatient();
    w.addPage();
    EXPECT_FALSE(w.isModified());
    EXPECT_EQ(w.canvas()->pageCount(), 1);
    EXPECT_EQ(w.report()->desenhos.size(), 1);
    EXPECT_EQ(lerArquivo(arquivo), antes);
    // Saving to the patient would have left a ".rel" marker in this folder. None is there, so no
    // copy was started.
    EXPECT_TRUE(QDir(e.paciente).entryList({"*.rel"}, QDir::Files).isEmpty());
    EXPECT_TRUE(e.roteiro.roteiro.arquivosPedidos.isEmpty());
    EXPECT_TRUE(e.roteiro.roteiro.arquivosSalvarPedidos.isEmpty());
    w.show();
    // No change was ever recorded, so there is nothing to ask about and the window closes at once.
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(e.roteiro.roteiro.mostradas.isEmpty());
}

TEST(JanelaEditorRelatorio, ThePatientSelectorIgnoresTheOpenReportAndCancelPutsItBack) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QString um = e.paciente + "/laudo_01.rel.xml";
    const QString dois = e.paciente + "/laudo_02.rel.xml";
    std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
    ASSERT_TRUE(salvarRelatorioQUZ(d.get(), dois));
    tocar(e.paciente + "/laudo_02.rel");
    // The patient box lists ".rel" files, so each report gets its marker beside the content file.
    // Without them the box would have nothing to choose.
    tocar(e.paciente + "/laudo_01.rel");
    ASSERT_TRUE(e.abrirGravado(um));
    w.markDirty();
    // The same report by another spelling: nothing happens.
    w.changePatientReport(QStringLiteral("./laudo_01.rel"));
    w.changePatientReport(e.paciente + "/../paciente/laudo_01.rel.xml");
    // The report has unsaved changes, yet no question came. The paths are compared after they are
    // brought to one form, and that happens before the question.
    EXPECT_EQ(e.perguntas(), 0);
    // Another one chosen with Cancel: the question, the selectors back, the
    // same document.
    auto* paciente = w.ribbon()->findChild<QComboBox*>(QStringLiteral("ribbonPatientBox"));
    ASSERT_NE(paciente, nullptr);
    EXPECT_EQ(paciente->currentData().toString(), e.paciente + "/laudo_01.rel");
    // The answer is queued first because the change of index below raises the question at once,
    // inside the same call.
    e.roteiro.roteiro.responder(CInteracaoUsuario::Cancelar);
    paciente->setCurrentIndex(paciente->findData(e.paciente + "/laudo_02.rel"));
    EXPECT_EQ(e.perguntas(), 1);
    // The box had already moved when the question was asked. On Cancel it has to be set back, or
    // it would show a report that is not the open one.
    EXPECT_EQ(paciente->currentData().toString(), e.paciente + "/laudo_01.rel");
    EXPECT_EQ(w.report()->caminho, um);
    EXPECT_TRUE(w.isModified());
    auto* modelo = w.ribbon()->findChild<QComboBox*>(QStringLiteral("ribbonTemplateBox"));
    ASSERT_NE(modelo, nullptr);
    // The two boxes name the open report differently: the template box holds the content file, the
    // patient box the marker.
    EXPECT_EQ(modelo->currentData().toString(), um);
    // No: the other report opens.
    e.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
    w.changePatientReport(e.paciente + "/laudo_02.rel");
    EXPECT_EQ(w.report()->caminho, dois);
    EXPECT_FALSE(w.isModified());
}

TEST(JanelaEditorRelatorio, CloseAllEditorsStopsAtTheFirstRefusal) {
    aplicacao();
    RoteiroInstalado roteiro;
    // Each window has unsaved changes, so closing it must raise the question. It is returned as a
    // QPointer, which turns null when the window deletes itself after closing.
    auto abrir = [] {
        auto* w = new ReportEditorWindow();
        w->setReport(paginaComQuadro(), ReportEditorRequest());
        w->markDirty();
        w->show();
        return QPointer<ReportEditorWindow>(w);
    };
    // The answers are used up in order. After a Cancel the second window must not be asked, which
    // is why the first case has only one answer.
    struct Caso {
        QList<int> respostas;
        bool fechouPrimeira, fechouSegunda;
    } casos[] = {
        {{CInteracaoUsuario::Cancelar}, false, false},
        {{CInteracaoUsuario::Nao, CInteracaoUsuario::Cancelar}, true, false},
        {{CInteracaoUsuario::Nao, CInteracaoUsuario::Nao}, true, true},
    };
    for (const Caso& c : casos) {
        QPointer<ReportEditorWindow> a = abrir(), b = abrir();
        for (int r : c.respostas) roteiro.roteiro.responder(r);
        // The result is true only when both windows have closed. A single refusal gives false,
        // also when another window is already gone.
        EXPECT_EQ(ReportEditorWindow::closeAllEditors(), c.fechouPrimeira && c.fechouSegunda);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The windows are asked in the order the application lists them.
        const int abertas = (a && a->isVisible()) + (b && b->isVisible());
        // The flags count as 0 or 1. No followed by Cancel gives 2 - 1 - 0, so one window is left.
        EXPECT_EQ(abertas, 2 - c.fechouPrimeira - c.fechouSegunda);
        // Windows that refused are still there with their changes. They are deleted directly so
        // that no close question uses up an answer of the next round, with delete-on-close off
        // because the deletion is done here.
        for (auto* w : {a.data(), b.data()}) {
            if (!w) continue;
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
    }
}

namespace {

// Goes through all top-level widgets, hidden ones included, so a window that exists without being
// shown is counted as well.
QList<ReportEditorWindow*> janelasAbertas() {
    QList<ReportEditorWindow*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<ReportEditorWindow*>(w)) r << e;
    return r;
}

// The list is complete before the first deletion, so removing windows does not disturb the loop.
// Deleting them also avoids the save question that closing would raise.
void fecharTodas() {
    for (ReportEditorWindow* w : janelasAbertas()) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        delete w;
    }
}

}  // namespace

TEST(JanelaEditorRelatorio, WindowActionsOpenTheWindowOrSayWhyNot) {
    aplicacao();
    // The test counts windows, so any left over from elsewhere in the same program have to go
    // first.
    fecharTodas();
    // The function that carries out requests is shared by the whole program. The previous one is
    // kept and put back at the end so that later tests are not affected.
    const EditorRelatorio anterior = instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
    QTemporaryDir tmp;
    RoteiroInstalado roteiro;
    const QString arquivo = tmp.filePath("laudo.rel.xml");
    std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
    ASSERT_TRUE(salvarRelatorioQUZ(d.get(), arquivo));
    ReportEditorRequest p;
    p.reportPath = tmp.filePath("laudo.rel");
    p.patientPath = tmp.path();

    // The action is written in capitals here and in small letters further down, and both are
    // understood.
    p.action = QStringLiteral("EDITAR");
    ASSERT_TRUE(p.execute());
    // A QPointer shows later whether this window was really deleted, which a plain pointer could
    // not tell.
    QPointer<ReportEditorWindow> primeira = ReportEditorWindow::currentEditor();
    ASSERT_TRUE(primeira);
    EXPECT_TRUE(primeira->isVisible());
    EXPECT_FALSE(primeira->isReadOnly());
    EXPECT_EQ(primeira->report()->caminho, arquivo);
    // The request named "laudo.rel". The window stores it with the content file that was found, so
    // both report the same path.
    EXPECT_EQ(primeira->currentRequest().reportPath, arquivo);

    // "criar" over unsaved changes: Cancel keeps the window and gives false.
    primeira->markDirty();
    p.action = QStringLiteral("criar");
    roteiro.roteiro.responder(CInteracaoUsuario::Cancelar);
    EXPECT_FALSE(p.execute());
    EXPECT_TRUE(primeira && primeira->isVisible());
    // The refused request leaves no second window behind, not even a hidden one, since the helper
    // counts those too.
    EXPECT_EQ(janelasAbertas().size(), 1);
    roteiro.roteiro.responder(CInteracaoUsuario::Nao);
    ASSERT_TRUE(p.execute());
    // The replaced window is only marked for deletion while the request runs. It has to be gone
    // before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(primeira);
    ReportEditorWindow* galeria = ReportEditorWindow::currentEditor();
    ASSERT_NE(galeria, nullptr);
    EXPECT_EQ(galeria->pageStack()->currentWidget(), galeria->templateGallery());
    EXPECT_FALSE(galeria->menuBar()->isVisible());

    // The slide editor's edit keeps the open window and opens another.
    ReportEditorRequest slide;
    slide.reportPath = arquivo;
    slide.patientPath = tmp.path();
    slide.keepOtherEditors = true;
    slide.action = QStringLiteral("visualizar");
    // executeEdit opens for editing even though the request says "visualizar", as the read-only
    // check below confirms.
    ASSERT_TRUE(slide.executeEdit());
    EXPECT_EQ(janelasAbertas().size(), 2);
    EXPECT_NE(ReportEditorWindow::currentEditor(), galeria);
    EXPECT_FALSE(ReportEditorWindow::currentEditor()->isReadOnly());

    // "visualizar" opens for viewing only.
    p.action = QStringLiteral("visualizar");
    ASSERT_TRUE(p.execute());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ReportEditorWindow::currentEditor()->isReadOnly());
    // The count is taken once the replaced windows are gone, so it is the state that the failing
    // request must leave unchanged.
    const int abertas = janelasAbertas().size();

    // A missing report: a warning, false, and no window left behind.
    roteiro.roteiro.mostradas.clear();
    p.action = QStringLiteral("editar");
    // The windows already open are kept. Otherwise the request could close some of them, and the
    // two counts could not be compared.
    p.keepOtherEditors = true;
    p.reportPath = tmp.filePath("nenhum.rel");
    EXPECT_FALSE(p.execute());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(janelasAbertas().size(), abertas);
    ASSERT_EQ(roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.roteiro.mostradas[0].icone, CInteracaoUsuario::Icone::Aviso);
    fecharTodas();
    instalarEditorRelatorio(anterior);
}

TEST(JanelaEditorRelatorio, TheGalleryOpensATemplateWithoutTouchingItAndOffersABlankPage) {
    EditorTeste e;
    ReportEditorWindow& w = *e.janela;
    const QString pasta = caminhoDados(QStringLiteral("Impressao/"));
    QDir().mkpath(pasta);
    const QString modelo = pasta + "Laudo.rel";
    tocar(modelo);
    std::unique_ptr<CPaginaImpressao> d(paginaComQuadro());
    ASSERT_TRUE(salvarRelatorioQUZ(d.get(), modelo + ".xml"));
    // A marker without a content file. It is enough for a card in the gallery and is removed
    // later, while the card is still shown.
    tocar(pasta + "Sumido.rel");
    const QByteArray antes = lerArquivo(modelo + ".xml");

    w.show();
    w.showTemplateGallery(e.pedido());
    EXPECT_FALSE(w.ribbon()->isVisible());
    EXPECT_FALSE(w.menuBar()->isVisible());
    auto* voltar = w.templateGallery()->findChild<QToolButton*>(QStringLiteral("templateGalleryBackBtn"));
    ASSERT_NE(voltar, nullptr);
    EXPECT_FALSE(voltar->isVisible());  // no document to go back to
    const QStringList modelos = w.templateGallery()->templates();
    ASSERT_TRUE(modelos.contains(QFileInfo(modelo).absoluteFilePath()));

    // A template gone since the gallery showed its card: the warning, and
    // the gallery again.
    QListWidget* lista = abrirSecao(w.templateGallery(), QStringLiteral("Templates"));
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(QFile::remove(pasta + "Sumido.rel"));
    // Finds the card by the path stored in its item, not by its place, as other templates may be
    // listed too. The click selects it and the double click opens it, both sent to the viewport
    // because item positions are given in its coordinates.
    auto escolher = [&](const QString& caminho) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->data(Qt::UserRole).toString() == caminho) {
                const QPoint ponto = lista->visualItemRect(lista->item(i)).center();
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, ponto);
                QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, ponto);
                return;
            }
        // Reached only when no card has the path. Without it a missing card would pass unnoticed,
        // as no click would be made.
        ADD_FAILURE() << caminho.toStdString();
    };
    escolher(QFileInfo(pasta + "Sumido.rel").absoluteFilePath());
    ASSERT_EQ(e.roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(w.pageStack()->currentWidget(), w.templateGallery());

    escolher(QFileInfo(modelo).absoluteFilePath());
    EXPECT_EQ(w.pageStack()->currentIndex(), 0);
    EXPECT_TRUE(w.ribbon()->isVisible());
    EXPECT_TRUE(w.menuBar()->isVisible());
    ASSERT_NE(w.report(), nullptr);
    // The document holds the one object stored in the template, so its content was loaded and not
    // just a blank page shown.
    EXPECT_EQ(w.report()->desenhos.size(), 1);
    // Save asks for a name in the patient folder; the template stays.
    w.markDirty();
    e.roteiro.roteiro.responderArquivo(e.paciente + "/meu");
    w.saveReport();
    // The last request is the one looked at. The document came from a template, so the dialog
    // starts in the patient's folder and not in the template's.
    EXPECT_EQ(e.roteiro.roteiro.arquivosSalvarPedidos.last().pasta, e.paciente);
    EXPECT_TRUE(QFileInfo(e.paciente + "/meu.rel.xml").isFile());
    EXPECT_EQ(lerArquivo(modelo + ".xml"), antes);

    // Back from the gallery, and its blank page.
    w.showTemplateGallery(e.pedido());
    // There is now a document behind the gallery, so the button to go back appears.
    EXPECT_TRUE(voltar->isVisible());
    QTest::mouseClick(voltar, Qt::LeftButton);
    EXPECT_EQ(w.pageStack()->currentIndex(), 0);
    w.showTemplateGallery(e.pedido());
    lista = abrirSecao(w.templateGallery(), QStringLiteral("Templates"));
    ASSERT_NE(lista, nullptr);
    // The first card of this section is the blank page. Its centre is worked out anew because the
    // list was fetched again after the gallery was reopened.
    const QPoint branco = lista->visualItemRect(lista->item(0)).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, branco);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, branco);
    EXPECT_EQ(w.pageStack()->currentIndex(), 0);
    EXPECT_TRUE(w.report()->desenhos.isEmpty());
    EXPECT_EQ(w.report()->Largura, 210);
    // The blank page counts as changed, like a new report, so closing it right away would raise
    // the save question.
    EXPECT_TRUE(w.isModified());
}

#include "TesteJanelaEditor.moc"
