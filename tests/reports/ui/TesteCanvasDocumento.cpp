// The report canvas's document, pages, selection and history, in the test
// window: what it shows without a document and page by page, undo and redo
// of page edits from the keyboard, the marks of one and of several selected
// objects, the findings drawings, placing an image file and the sharing of
// pictures' previews between the document and the undo steps.
#include "JanelaCanvas.h"

#include "app/CInteracaoUsuarioRoteiro.h"
#include "platform/GravacaoSegura.h"
#include "reports/ImagemDesenho.h"
#include "reports/MarcadoresRelatorio.h"
#include "reports/RelatorioQUZ.h"
#include "stores/LayoutImpressao.h"
#include "support/RoteiroInstalado.h"

#include <QBuffer>
#include <QDirIterator>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

using namespace ozra::teste;

namespace {

// The colour the selection tests look for on the screen, both for the marks at an object's corners
// and for the dashed outline along its edge.
const QColor kCiano(0, 190, 210);

/// The gradient colour of the backdrop at a widget point.
QColor fundoEsperado(const QSize& tamanho, const QPointF& ponto) {
    const QPointF centro(tamanho.width() / 2.0, tamanho.height() / 2.0);
    // The gradient ends at 0.72 of the longer side, and t is held at 1 beyond that. For a 1000 by
    // 800 widget the radius is 720; the corner lies 640.3 from the centre, so t is about 0.889.
    const double raio = 0.72 * std::max(tamanho.width(), tamanho.height());
    const double t = std::min(1.0, std::hypot(ponto.x() - centro.x(), ponto.y() - centro.y()) / raio);
    const auto mistura = [](double a, double b, double f) { return a + (b - a) * f; };
    // Two straight ramps that meet at grey 35 when t is 0.55, so there is no jump between them.
    // With t at 0.889 the second ramp is about 0.754 of the way from 35 to 18, which gives 22.2;
    // adding 0.5 before the cut to int rounds that to 22.
    const double v = t <= 0.55 ? mistura(48, 35, t / 0.55) : mistura(35, 18, (t - 0.55) / 0.45);
    return QColor(int(v + 0.5), int(v + 0.5), int(v + 0.5));
}

// One filled frame on each of pages 1, 2 and 3, the last argument being the page stored in Fase.
// The frames do not overlap, so a single pixel at a frame's centre tells whether its page is the
// one being shown. List order matches page order, and the tests below index desenhos by that.
std::unique_ptr<CPaginaImpressao> documentoTresPaginas() {
    auto d = documentoPequeno();
    d->desenhos << quadroCheio(40, 40, 140, 120, qRgb(220, 30, 30), 1);
    d->desenhos << quadroCheio(300, 40, 400, 120, qRgb(30, 200, 30), 2);
    d->desenhos << quadroCheio(40, 200, 140, 300, qRgb(40, 60, 230), 3);
    return d;
}

}  // namespace

TEST(CanvasDocumento, WithoutADocumentShowsTheBackdropAnEmptyA4PageAndThePlaceholder) {
    JanelaCanvas j;
    j.mostrar();
    const QImage t = j.tela();
    const QRectF pagina = j.canvas->pageRect();
    // A4 is 210 by 297 mm, so this size is four widget pixels to the millimetre: 210 * 4 = 840 and
    // 297 * 4 = 1188.
    EXPECT_EQ(pagina.size(), QSizeF(840, 1188));
    // The backdrop beside the page, at the corner and half way down the side.
    for (const QPoint& p :
         {QPoint(2, 2), QPoint(int(pagina.left()) - 12, t.height() / 2), QPoint(t.width() - 3, t.height() - 3)}) {
        EXPECT_TRUE(perto(t.pixelColor(p), fundoEsperado(t.size(), p), 3))
            << p.x() << "," << p.y() << " " << cor(t.pixelColor(p)) << " against " << cor(fundoEsperado(t.size(), p));
    }
    EXPECT_GT(qGray(t.pixel(t.width() / 2, 14)), qGray(t.pixel(2, 2)) + 5) << "lighter towards the centre";
    // The white border and the page fill.
    EXPECT_TRUE(perto(t.pixelColor(int(pagina.left()), t.height() / 2), Qt::white, 40));
    EXPECT_TRUE(perto(t.pixelColor(int(pagina.left()) + 30, int(pagina.top()) + 30), QColor(40, 40, 40), 3));
    // The placeholder text, light, in the middle of the widget.
    const QRect meio(t.width() / 2 - 150, t.height() / 2 - 15, 300, 30);
    EXPECT_GT(contarCor(t, meio, QColor(220, 220, 220), 20), 30);
    // The same rectangle moved 80 pixels down must hold no light pixel at all, which shows that
    // the count above comes from the text and not from the page fill.
    EXPECT_EQ(contarCor(t, meio.translated(0, 80), QColor(220, 220, 220), 20), 0);
    j.salvarTela(QStringLiteral("no-document.png"));
}

TEST(CanvasDocumento, PagesThroughAThreePageDocumentReadFromItsFile) {
    // The document goes through a file on purpose: the block below ends the life of the original
    // before the load, so whatever the canvas shows later must have survived saving and reading.
    const QString arquivo = QDir(pastaPessoal()).filePath(QStringLiteral("tres.rel"));
    {
        auto d = documentoTresPaginas();
        ASSERT_TRUE(salvarRelatorioQUZ(d.get(), arquivo));
    }
    auto documento = carregarLayoutImpressao(arquivo);
    ASSERT_TRUE(documento);
    JanelaCanvas j;
    j.mostrar();
    QSignalSpy selecao(j.canvas, &ReportCanvas::selectionChanged);
    // The canvas gets a raw pointer while the unique_ptr here keeps the document, which must
    // therefore live for as long as the canvas shows it. The tests that set a document detach it
    // again with setReport(nullptr) before they end.
    j.canvas->setReport(documento.get(), pastaPessoal());
    EXPECT_EQ(j.canvas->pageCount(), 3);
    // The centres of the three frames in page coordinates, for example (40 + 140) / 2 = 90 and (40
    // + 120) / 2 = 80 for the first.
    const QPointF centros[] = {{90, 80}, {350, 80}, {90, 250}};
    const QColor cores[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(40, 60, 230)};
    for (int pagina = 1; pagina <= 3; ++pagina) {
        j.canvas->setCurrentPage(pagina);
        EXPECT_EQ(j.canvas->currentPage(), pagina);
        // All three centres are read on every page: the page's own frame must show its colour and
        // the other two places the bare fill. Checking only the page's own frame would not notice
        // objects of other pages being drawn as well.
        for (int k = 0; k < 3; ++k) {
            const QColor c = j.em(centros[k]);
            if (k == pagina - 1)
                EXPECT_TRUE(perto(c, cores[k])) << "page " << pagina << " object " << k << " " << cor(c);
            else
                EXPECT_TRUE(perto(c, QColor(28, 28, 28), 3)) << "page " << pagina << " object " << k << " " << cor(c);
        }
        if (pagina == 2) j.salvarTela(QStringLiteral("page-2-of-3.png"));
    }
    // Page numbers outside the document are limited to its ends instead of being refused: 7
    // becomes 3, and 0 becomes 1.
    j.canvas->setCurrentPage(7);
    EXPECT_EQ(j.canvas->currentPage(), 3);
    j.canvas->setCurrentPage(0);
    EXPECT_EQ(j.canvas->currentPage(), 1);
    // Five calls set the page, three in the loop and two out of range, so at least five signals
    // are expected. The last one carries a null object, because going to another page leaves
    // nothing selected.
    EXPECT_GE(selecao.count(), 5);
    EXPECT_EQ(selecao.last().at(0).value<CDesenho*>(), nullptr);
    j.canvas->setReport(nullptr, QString());
}

TEST(CanvasDocumento, CtrlZAndCtrlYUndoAndRedoAPageRemovalPixelsIncluded) {
    auto documento = documentoTresPaginas();
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    j.canvas->setCurrentPage(2);
    const QPointF verde(350, 80);
    ASSERT_TRUE(perto(j.em(verde), QColor(30, 200, 30)));
    // Removing a page deletes its objects and lowers the page number of those behind it. The
    // current page stays 2, which is now the former page 3, so the blue frame has to appear
    // without any further call.
    ASSERT_TRUE(j.canvas->removePage(2));
    EXPECT_EQ(j.canvas->pageCount(), 2);
    EXPECT_EQ(documento->desenhos.size(), 2);
    // Page 3's frame is page 2 now.
    EXPECT_TRUE(perto(j.em(QPointF(90, 250)), QColor(40, 60, 230)));
    EXPECT_TRUE(perto(j.em(verde), QColor(28, 28, 28), 3));

    j.tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(j.canvas->pageCount(), 3);
    // The count must be exact before the index below is used. Undo also has to put the object back
    // at its old place in the list, not at the end, and go back to the page it was on.
    ASSERT_EQ(documento->desenhos.size(), 3);
    EXPECT_EQ(documento->desenhos[1]->Fase, 2);
    EXPECT_EQ(j.canvas->currentPage(), 2);
    EXPECT_TRUE(perto(j.em(verde), QColor(30, 200, 30)));

    j.tecla(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(j.canvas->pageCount(), 2);
    EXPECT_EQ(documento->desenhos.size(), 2);
    EXPECT_TRUE(perto(j.em(verde), QColor(28, 28, 28), 3));
    // The platform's own Redo (Ctrl+Shift+Z on X11) after another undo.
    j.tecla(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(j.canvas->pageCount(), 3);
    j.tecla(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(j.canvas->pageCount(), 2);
    j.canvas->setReport(nullptr, QString());
}

TEST(CanvasDocumento, OneSelectedObjectHasTheRenderersMarksTwoHaveTheCanvasOutlineAndMarks) {
    auto documento = documentoPequeno();
    documento->desenhos << quadroCheio(60, 60, 160, 140, qRgb(200, 120, 40));
    documento->desenhos << quadroCheio(300, 60, 400, 140, qRgb(120, 40, 200));
    JanelaCanvas j;
    j.mostrar();
    j.canvas->setReport(documento.get(), QString());
    const auto marcado = [&](const QPointF& canto) {
        // The corner is given in page coordinates and turned into a widget pixel. The box covers
        // two pixels to each side of it, 25 in all, and six cyan ones are enough, so a small shift
        // from rounding does not matter.
        const QPoint w = j.canvas->toWidgetPoint(canto).toPoint();
        return contarCor(j.tela(), QRect(w - QPoint(2, 2), QSize(5, 5)), kCiano, 25) >= 6;
    };
    // A point of the top edge's dashed outline, away from the handles.
    const auto tracejado = [&](double x0, double y) {
        // One picture serves the whole row of samples. Thirty points are read, one for each page
        // unit, so the result runs from 0, no outline, to 30, an unbroken line.
        const QImage t = j.tela();
        int n = 0;
        for (int x = int(x0); x < int(x0) + 30; ++x)
            if (perto(t.pixelColor(j.canvas->toWidgetPoint(QPointF(x, y)).toPoint()), kCiano, 30)) ++n;
        return n;
    };
    EXPECT_FALSE(marcado(QPointF(60, 60)));
    EXPECT_FALSE(marcado(QPointF(300, 60)));

    // With one object selected only its own corners carry marks, and the second object's top edge
    // has no cyan. That edge is sampled from 310, ten units in from its corner at 300.
    j.canvas->selectObject(0);
    EXPECT_TRUE(marcado(QPointF(60, 60)));
    EXPECT_TRUE(marcado(QPointF(160, 140)));
    EXPECT_FALSE(marcado(QPointF(300, 60)));
    EXPECT_EQ(tracejado(310, 60), 0);

    // Ctrl+A turns the single selection into one of both objects, and only then is the dashed
    // outline expected on the second object's edge.
    j.tecla(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(j.canvas->multiSelection(), (QList<int>{0, 1}));
    for (const QPointF& c : {QPointF(60, 60), QPointF(160, 140), QPointF(300, 60), QPointF(400, 140)})
        EXPECT_TRUE(marcado(c)) << c.x() << "," << c.y();
    // Dashed: cyan and the frame's own colour alternate along the edge.
    const int n = tracejado(310, 60);
    // More than 5 cyan samples of 30 prove that there is an outline, and fewer than 30 prove that
    // it has gaps. A solid line would give 30.
    EXPECT_GT(n, 5);
    EXPECT_LT(n, 30);
    j.salvarTela(QStringLiteral("multi-selection.png"));
    j.canvas->setReport(nullptr, QString());
}

// ------------------------------------------------------------------ edges

namespace {

// One row of the page count table: the document is built from fases and pageCount, and caso names
// the row when a check fails.
struct CasoPaginas {
    // One object is added for each entry, with the entry as its Fase. An empty list gives a
    // document without objects.
    QList<int> fases;
    // The count stored in the document. Rows with 0 here leave the result to the objects alone.
    int pageCount;
    int esperado;
    const char* caso;
};

}  // namespace

TEST(CanvasDocumento, PageCountOfADocumentComesFromItsObjectsAndItsStoredCount) {
    aplicacao();
    // The larger of the stored count and the highest object page wins, and the result is at least
    // 1. Values out of range are ignored, not cut to the limit: an object on page 120 beside one
    // on page 1 gives 1, not 99, and a stored 100 with an object on page 2 gives 2.
    const CasoPaginas casos[] = {
        {{1, 2, 3}, 0, 3, "pages from Fase 1, 2, 3"},     {{2}, 5, 5, "PageCount 5 with an object on page 2"},
        {{1, 120}, 0, 1, "an object on page 120"},        {{0, -2}, 0, 1, "Fase below 1"},
        {{2}, 100, 2, "PageCount above 99 is not taken"}, {{}, 0, 1, "no object"},
    };
    for (const CasoPaginas& c : casos) {
        auto d = documentoPequeno();
        d->PageCount = c.pageCount;
        for (int f : c.fases) d->desenhos << quadroCheio(10, 10, 20, 20, qRgb(1, 2, 3), f);
        ReportCanvas canvas;
        canvas.setReport(d.get(), QString());
        EXPECT_EQ(canvas.pageCount(), c.esperado) << c.caso;
        EXPECT_EQ(canvas.currentPage(), 1) << c.caso;
        canvas.setReport(nullptr, QString());
    }
}

TEST(CanvasDocumento, PageOperationsMoveObjectsBetweenPagesAsTheyShould) {
    aplicacao();
    {
        // The first added page puts every object on page 1.
        auto d = documentoPequeno();
        // Fase 0 and -1 both lie below the first page. With a single page that makes no
        // difference, but once there are two, each object needs a real page number, so both become
        // 1.
        d->desenhos << quadroCheio(10, 10, 20, 20, 1, 0) << quadroCheio(10, 10, 20, 20, 1, -1);
        ReportCanvas canvas;
        canvas.setReport(d.get(), QString());
        ASSERT_EQ(canvas.pageCount(), 1);
        canvas.addPage();
        EXPECT_EQ(canvas.pageCount(), 2);
        EXPECT_EQ(canvas.currentPage(), 1);
        EXPECT_EQ(d->desenhos[0]->Fase, 1);
        EXPECT_EQ(d->desenhos[1]->Fase, 1);
        canvas.setReport(nullptr, QString());
    }
    {
        // Removing page 2 of 3; the last page cannot go.
        auto d = documentoTresPaginas();
        ReportCanvas canvas;
        canvas.setReport(d.get(), QString());
        EXPECT_TRUE(canvas.removePage(2));
        ASSERT_EQ(d->desenhos.size(), 2);
        EXPECT_EQ(d->desenhos[0]->Fase, 1);
        EXPECT_EQ(d->desenhos[1]->Fase, 2);
        // Both remaining frames could have the right page numbers and still be the wrong ones, so
        // the colour shows that it is the third frame that survived. qRgb sets the top byte to
        // 255, beyond a signed 32-bit value, hence the cast to the type of the field.
        EXPECT_EQ(d->desenhos[1]->corFundo, static_cast<std::int32_t>(qRgb(40, 60, 230)));
        // The canvas was on page 1 when page 2 was removed, and it moves to the page that took the
        // removed one's place.
        EXPECT_EQ(canvas.currentPage(), 2);
        EXPECT_TRUE(canvas.removePage(9));  // limited to the last page
        EXPECT_EQ(canvas.pageCount(), 1);
        // A document keeps at least one page: the call returns false and the object on it stays.
        EXPECT_FALSE(canvas.removePage(1));
        EXPECT_EQ(d->desenhos.size(), 1);
        canvas.setReport(nullptr, QString());
    }
    {
        // Copy and paste a page, reorder pages.
        auto d = documentoTresPaginas();
        ReportCanvas canvas;
        canvas.setReport(d.get(), QString());
        // The copy changes nothing in the document. Pasting adds it behind the last page, as page
        // 4, and goes there.
        canvas.copyPage(1);
        EXPECT_TRUE(canvas.hasCopiedPage());
        canvas.pastePage();
        EXPECT_EQ(canvas.pageCount(), 4);
        EXPECT_EQ(canvas.currentPage(), 4);
        ASSERT_EQ(d->desenhos.size(), 4);
        EXPECT_EQ(d->desenhos[3]->Fase, 4);
        EXPECT_EQ(d->desenhos[3]->corFundo, d->desenhos[0]->corFundo);
        // The pasted object is equal in colour but a separate one, so changing or deleting it
        // leaves page 1 alone.
        EXPECT_NE(d->desenhos[3], d->desenhos[0]);
        // Reordering rewrites only Fase; the objects keep their places in the list. Page 1 becomes
        // 4, 3 becomes 2 and 4 becomes 1. The current page follows its content, so the canvas goes
        // from 4 to 1 while still showing the pasted page.
        canvas.reorderPages({4, 3, 2, 1});
        EXPECT_EQ(d->desenhos[0]->Fase, 4);
        EXPECT_EQ(d->desenhos[2]->Fase, 2);
        EXPECT_EQ(d->desenhos[3]->Fase, 1);
        EXPECT_EQ(canvas.currentPage(), 1);
        EXPECT_EQ(canvas.pageCount(), 4);
        canvas.setReport(nullptr, QString());
    }
}

TEST(CanvasDocumento, TheHundredthPageIsRefusedWhileAStoredLongerDocumentStillOpens) {
    aplicacao();
    auto d = documentoPequeno();
    // The stored count alone makes 99 pages, with the one object on page 1. That is the highest
    // count accepted, and the limit is reached without building 99 objects.
    d->PageCount = 99;
    d->desenhos << quadroCheio(10, 10, 20, 20, 1, 1);
    ReportCanvas canvas;
    QSignalSpy status(&canvas, &ReportCanvas::statusText);
    canvas.setReport(d.get(), QString());
    ASSERT_EQ(canvas.pageCount(), 99);
    canvas.addPage();
    EXPECT_EQ(canvas.pageCount(), 99);
    EXPECT_EQ(canvas.undoCount(), 0) << "a refused page records no step";
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Limite de 99 paginas atingido."));
    // Pasting a page meets the same limit as adding one: no object is added and a second message
    // is sent.
    canvas.copyPage(1);
    canvas.pastePage();
    EXPECT_EQ(canvas.pageCount(), 99);
    EXPECT_EQ(d->desenhos.size(), 1);
    EXPECT_EQ(status.count(), 2);
    // One page fewer: the 99th can be added.
    ASSERT_TRUE(canvas.removePage(99));
    canvas.addPage();
    EXPECT_EQ(canvas.pageCount(), 99);
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, UndoKeepsFiftyStepsAndAnEditAfterAnUndoEmptiesRedo) {
    aplicacao();
    auto d = documentoPequeno();
    d->desenhos << quadroCheio(10, 10, 20, 20, 1);
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    EXPECT_FALSE(canvas.undo()) << "an empty stack";
    EXPECT_EQ(d->desenhos.size(), 1);
    for (int i = 0; i < 51; ++i) {
        // A step holds the state from before the edit, so pushUndo has to come first. The steps
        // hold x as 10, 1, 2 and so on up to 50, while the document ends at 51. The 51st push
        // drops the oldest, the one with 10.
        canvas.pushUndo();
        d->desenhos[0]->x = i + 1;
    }
    EXPECT_EQ(canvas.undoCount(), 50);
    int desfeitos = 0;
    while (canvas.undo()) ++desfeitos;
    EXPECT_EQ(desfeitos, 50);
    EXPECT_DOUBLE_EQ(d->desenhos[0]->x, 1) << "the oldest step kept is the second edit's";
    EXPECT_EQ(canvas.redoCount(), 50);
    // The fifty undos ended at x = 1, and one redo goes a single edit forward, to 2. The push
    // after it throws away the 49 redo steps still waiting, even though nothing was edited.
    ASSERT_TRUE(canvas.redo());
    EXPECT_DOUBLE_EQ(d->desenhos[0]->x, 2);
    canvas.pushUndo();
    EXPECT_EQ(canvas.redoCount(), 0);
    EXPECT_FALSE(canvas.redo());
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, UndoRestoresTheSelectedIndexAndDropsLocksAndTheMultiSelection) {
    aplicacao();
    auto d = documentoPequeno();
    d->desenhos << quadroCheio(10, 10, 20, 20, 1) << novoObjeto(10, 50, 50, 90, 90) << quadroCheio(30, 30, 40, 40, 1);
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    canvas.selectObject(1);
    // The step is recorded while object 1 is selected and before it is locked, so undo has an
    // index to bring back. The lock belongs to the object itself, and undo puts another object in
    // its place.
    canvas.pushUndo();
    canvas.lockImage(d->desenhos[1]);
    EXPECT_FALSE(canvas.isSelectable(1));
    // Select all passes over the locked image, which leaves indices 0 and 2.
    canvas.selectAll();
    EXPECT_EQ(canvas.multiSelection(), (QList<int>{0, 2}));
    ASSERT_TRUE(canvas.undo());
    EXPECT_EQ(canvas.selectedIndex(), 1);
    EXPECT_TRUE(canvas.isSelectable(1)) << "the restored image is a new object, not locked";
    // The pointer is read from the list again after the undo. A pointer kept from before a restore
    // does not refer to the object now in the document.
    EXPECT_FALSE(canvas.isImageLocked(d->desenhos[1]));
    EXPECT_TRUE(canvas.multiSelection().isEmpty()) << "no stale indices after a restore";
    EXPECT_EQ(canvas.selectedObject(), d->desenhos[1]);
    // A restored index outside the list selects nothing.
    canvas.selectObject(2);
    canvas.pushUndo();
    // Taken out of the list and deleted here, so the list holds no dangling pointer, and setReport
    // follows at once so that the canvas does not go on with index 2 selected in a list of two.
    delete d->desenhos.takeLast();
    canvas.setReport(d.get(), QString());  // the host's own edit, shown again
    ReportCanvas::Snapshot s = canvas.takeSnapshot();
    // Only 0 and 1 exist at this point, so 5 stands for a step whose index no longer fits its
    // objects.
    s.selectedIndex = 5;
    canvas.restoreSnapshot(s);
    EXPECT_EQ(canvas.selectedIndex(), -1);
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, FindingsModeCyclesColoursRemovesByReferenceAndLimitsSettings) {
    aplicacao();
    auto d = documentoPequeno();
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    canvas.setPivexMode(true);
    canvas.setPivexDescription(QStringLiteral("CARIE"), QStringLiteral("Carie"));
    canvas.setPivexColors({QColor(255, 0, 0), QColor(0, 0, 255)});
    // The next colour follows from the drawings already there for the current reference: none
    // gives the first colour, and the one tagged CARIE added below gives the second.
    EXPECT_EQ(canvas.pivexColorForNewObject(), QColor(255, 0, 0));
    CDesenho* primeiro = novoObjeto(2, 0, 0, 10, 10);
    primeiro->tag = QStringLiteral("CARIE");
    d->desenhos << primeiro;
    EXPECT_EQ(canvas.pivexColorForNewObject(), QColor(0, 0, 255));
    canvas.setPivexColorFixed(true);
    canvas.setPivexColor(QColor(10, 20, 30));
    // An invalid colour is ignored, so the fixed colour set just before stays. While the colour is
    // fixed the drawings on the page no longer change it.
    canvas.setPivexColor(QColor());
    EXPECT_EQ(canvas.pivexColorForNewObject(), QColor(10, 20, 30));

    // Thickness, bar and font limits.
    const struct { int valor, espessura; } espessuras[] = {{0, 1}, {45, 30}, {7, 7}};
    // Thickness and bar size share the range 1 to 30: 0 is raised to 1, 45 is lowered to 30 and 7
    // passes unchanged.
    for (const auto& e : espessuras) {
        canvas.setPivexThickness(e.valor);
        EXPECT_EQ(canvas.pivexThickness(), e.espessura) << e.valor;
        canvas.setPivexBarSize(e.valor);
        EXPECT_EQ(canvas.pivexBarSize(), e.espessura) << e.valor;
    }
    canvas.setPivexFontSize(0);
    EXPECT_EQ(canvas.pivexFontSize(), 10);
    // A label of blanks only counts as no label and is replaced by "ref".
    canvas.setPivexLabel(QStringLiteral("   "));
    EXPECT_EQ(canvas.pivexLabel(), QStringLiteral("ref"));

    // Removal by reference: capitals against small letters, location lines.
    CDesenho* pequeno = novoObjeto(2, 0, 0, 10, 10);
    pequeno->tag = QStringLiteral("carie");
    CDesenho* local = novoObjeto(9, 0, 0, 0, 0);
    // The reference is the tag's first line; the location lines behind it do not stop the match.
    local->tag = QStringLiteral("Carie\nOZ_LOC_REF=36\nOZ_LOC_LABEL=Dente 36");
    CDesenho* outro = novoObjeto(9, 0, 0, 0, 0);
    // Here the whole tag is a location line. It contains the word CARIE but has no reference, so
    // neither the search nor the removal may take it.
    outro->tag = QStringLiteral("OZ_LOC_REF=CARIE");
    CDesenho* lesao = novoObjeto(9, 0, 0, 0, 0);
    lesao->tag = QStringLiteral("LESAO");
    d->desenhos << pequeno << local << outro << lesao;
    // The reference asked for is trimmed and compared without regard to case.
    EXPECT_TRUE(canvas.hasPivexDrawing(QStringLiteral(" carie ")));
    EXPECT_FALSE(canvas.hasPivexDrawing(QStringLiteral("OZ_LOC_REF=CARIE")));
    QSignalSpy removido(&canvas, &ReportCanvas::pivexDrawingRemoved);
    // Three of the five objects go: the first, the one in small letters and the one with location
    // lines. They make a single undo step together, and no removal signal is sent for them.
    canvas.removePivexDrawings(QStringLiteral("CARIE"));
    ASSERT_EQ(d->desenhos.size(), 2);
    EXPECT_EQ(d->desenhos[0], outro);
    EXPECT_EQ(d->desenhos[1], lesao);
    EXPECT_EQ(removido.count(), 0);
    EXPECT_EQ(canvas.undoCount(), 1);
    canvas.removePivexDrawings(QStringLiteral("NADA"));
    EXPECT_EQ(canvas.undoCount(), 1) << "nothing removed, no step";

    // Announcing the drawings on the page; removing the "auto" objects.
    d->desenhos[1]->grupoVisivel = QStringLiteral("auto");
    QSignalSpy criado(&canvas, &ReportCanvas::pivexDrawingCreated);
    canvas.announcePivexDrawings();
    // Two objects are left, but only LESAO has a reference to announce. Announcing also leaves
    // nothing selected.
    ASSERT_EQ(criado.count(), 1);
    EXPECT_EQ(criado.at(0).at(0).toString(), QStringLiteral("LESAO"));
    EXPECT_EQ(canvas.selectedIndex(), -1);
    canvas.removeAutoObjects();
    ASSERT_EQ(d->desenhos.size(), 1);
    EXPECT_EQ(d->desenhos[0], outro);
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, TheThreeApplyOperationsChangeOnlyTheirKindsAndRecordNoStep) {
    aplicacao();
    auto d = documentoPequeno();
    // Three kinds of object, so that each operation has some it applies to and some it must leave
    // alone.
    d->desenhos << novoObjeto(3, 0, 0, 10, 0) << novoObjeto(7, 0, 0, 10, 10) << novoObjeto(5, 0, 0, 10, 10);
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    QSignalSpy mudou(&canvas, &ReportCanvas::reportChanged);
    canvas.selectAll();
    canvas.applyThicknessToSelection(4);
    canvas.applyBarSizeToSelection(9);
    canvas.applyFontSizeToSelection(22);
    // One signal for each operation, however many objects it changed. Thickness reaches all three
    // objects, bar size only type 3 and font size only type 7; the others keep the values they
    // were created with.
    EXPECT_EQ(mudou.count(), 3);
    for (const CDesenho* o : d->desenhos) EXPECT_EQ(o->espessura, 4);
    EXPECT_DOUBLE_EQ(d->desenhos[0]->Haste, 9);
    EXPECT_DOUBLE_EQ(d->desenhos[1]->Haste, 6);
    EXPECT_FLOAT_EQ(d->desenhos[1]->tamanhoFonte, 22);
    EXPECT_FLOAT_EQ(d->desenhos[2]->tamanhoFonte, 0);
    canvas.applyThicknessToSelection(4);
    EXPECT_EQ(mudou.count(), 3) << "nothing differs: no change";
    // In read-only mode the call is ignored, so the thickness stays 4 instead of becoming 8.
    canvas.setReadOnly(true);
    canvas.applyThicknessToSelection(8);
    EXPECT_EQ(d->desenhos[0]->espessura, 4);
    EXPECT_EQ(canvas.undoCount(), 0);
    canvas.setReport(nullptr, QString());
}

// ---------------------------------------------------------- image files

TEST(CanvasDocumento, PlacingAnImageFileStoresItsReferenceATemplateCopyAndABoundedPreview) {
    aplicacao();
    const QString paciente = QDir(pastaPessoal()).filePath(QStringLiteral("paciente"));
    const QString foto = gravarQuadrantes(paciente + QStringLiteral("/Imagens/grande.png"), 5000, 1000, 0);
    // The template lies beside the picture with the same base name. It has to be there before the
    // picture is placed, because that is when it is copied. Its content is only filler, compared
    // byte for byte later.
    ASSERT_TRUE(ozra::plataforma::gravarArquivoSeguro(paciente + QStringLiteral("/Imagens/grande.ozpos"),
                                                      QByteArray(1472, 'v')));
    auto d = documentoPequeno();
    ReportCanvas canvas;
    canvas.setReport(d.get(), paciente);
    RoteiroInstalado r;
    // One answer is prepared, so the first request gets the picture and the second comes back
    // empty, as when the user cancels.
    r.roteiro.responderArquivo(foto);
    EXPECT_EQ(canvas.chooseImageFile(), foto);
    ASSERT_EQ(r.roteiro.arquivosPedidos.size(), 1);
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].titulo, QStringLiteral("Selecionar imagem"));
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].pasta, paciente);
    EXPECT_EQ(r.roteiro.arquivosPedidos[0].filtros,
              (QStringList{QStringLiteral("Imagens (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff)"),
                           QStringLiteral("Todos (*.*)")}));
    EXPECT_TRUE(canvas.chooseImageFile().isEmpty()) << "cancelled";

    CDesenho* imagem = novoObjeto(10, 0, 0, 100, 100);
    d->desenhos << imagem;
    canvas.placeImageFile(imagem, foto);
    // The path is stored relative to the patient folder, with the [avulsas] placeholder and
    // backslashes. It must go through resolveAvulsasPath before it can be opened, as is done for
    // the template below.
    EXPECT_EQ(imagem->texto, QStringLiteral("[avulsas]\\Imagens\\grande.png"));
    EXPECT_TRUE(imagem->tag.contains(QStringLiteral("OZ_PREVIEW_LOCK=0")));
    const QString modelo = templateSidecarPath(imagem);
    EXPECT_TRUE(modelo.startsWith(QStringLiteral("[avulsas]\\rep\\ozpos_template\\grande_tpl_")))
        << modelo.toStdString();
    const QString copia = resolveAvulsasPath(modelo, paciente);
    EXPECT_EQ(lerArquivo(copia), QByteArray(1472, 'v'));
    const QImage preview = imagemPreview(imagem);
    // The longer side is limited to 4096 and the shape kept: 1000 * 4096 / 5000 = 819.2, which
    // gives 819.
    EXPECT_EQ(preview.size(), QSize(4096, 819));

    // A second placing reuses the copy.
    canvas.placeImageFile(imagem, foto);
    // The same reference alone would not show that nothing was written again under another name,
    // so the files in the folder are counted too.
    EXPECT_EQ(templateSidecarPath(imagem), modelo);
    const QDir modelos(paciente + QStringLiteral("/rep/ozpos_template"));
    EXPECT_EQ(modelos.entryList(QDir::Files).size(), 1);
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, FiftyUndoStepsShareTheDocumentsPicturePreviews) {
    aplicacao();
    auto d = documentoPequeno();
    QImage img(1024, 1024, QImage::Format_RGB32);
    img.fill(qRgb(10, 120, 200));
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&b, "PNG"));
    for (int i = 0; i < 4; ++i) {
        CDesenho* o = novoObjeto(10, i * 100, 0, i * 100 + 90, 90, QStringLiteral("nada.png"));
        // The digit at the end makes the four texts differ, so each can be shared only with the
        // copies of its own object.
        o->previewImagemB64 = QString::fromLatin1(png.toBase64()) + QString::number(i);
        d->desenhos << o;
    }
    d->desenhos << quadroCheio(0, 200, 50, 250, 1);
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    for (int i = 0; i < 51; ++i) {
        // Only the frame, the fifth object, is edited. The pictures never change, so no step has a
        // reason to hold its own text for them. isSharedWith looks at the buffer, not the content:
        // an equal but separate copy, repeated over fifty steps, would fail here.
        canvas.pushUndo();
        d->desenhos[4]->x = i;
    }
    ASSERT_EQ(canvas.undoCount(), 50);
    for (int s = 0; s < canvas.undoCount(); ++s)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(
                canvas.undoSnapshot(s)->objetos[i]->previewImagemB64.isSharedWith(d->desenhos[i]->previewImagemB64))
                << "snapshot " << s << " image " << i;
    // Undo and redo share them too.
    ASSERT_TRUE(canvas.undo());
    ASSERT_TRUE(canvas.redo());
    for (int s = 0; s < canvas.undoCount(); ++s)
        EXPECT_TRUE(
            canvas.undoSnapshot(s)->objetos[2]->previewImagemB64.isSharedWith(d->desenhos[2]->previewImagemB64));
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, UnchangedObjectsShareOneCopyAcrossStepsAndEachUndoBringsBackItsChange) {
    aplicacao();
    auto d = documentoPequeno();
    for (int i = 0; i < 3; ++i) d->desenhos << quadroCheio(i * 100, 0, i * 100 + 50, 50, 1);
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    // Each step moves one object, the second in turn by x and by a node.
    for (int i = 0; i < 6; ++i) {
        // The push comes before the edit, so step s holds the object as it was after s edits. Even
        // rounds move it by 1 and odd rounds add a node.
        canvas.pushUndo();
        if (i % 2 == 0)
            d->desenhos[1]->x += 1;
        else
            d->desenhos[1]->filhos.push_back(CDesenho());
    }
    ASSERT_EQ(canvas.undoCount(), 6);
    for (int s = 1; s < 6; ++s) {
        // The snapshots' copies are compared by identity, not by value. The untouched first and
        // third objects must be the very same copy in every step, while the second needs a new one
        // each time.
        EXPECT_EQ(canvas.undoSnapshot(s)->objetos[0], canvas.undoSnapshot(0)->objetos[0]) << s;
        EXPECT_EQ(canvas.undoSnapshot(s)->objetos[2], canvas.undoSnapshot(0)->objetos[2]) << s;
        EXPECT_NE(canvas.undoSnapshot(s)->objetos[1], canvas.undoSnapshot(s - 1)->objetos[1]) << s;
    }
    // Back through every step: the moved object's position and nodes.
    for (int s = 5; s >= 0; --s) {
        ASSERT_TRUE(canvas.undo());
        // Whole-number division counts the edits of each kind before step s. For s = 5, x is 100 +
        // 3 = 103 with 2 nodes; for s = 1 it is 101 with none.
        EXPECT_EQ(d->desenhos[1]->x, 100 + (s + 1) / 2) << s;
        EXPECT_EQ(d->desenhos[1]->filhos.size(), size_t(s / 2)) << s;
    }
    // A restored object shares its snapshot's copy for the next step.
    ASSERT_TRUE(canvas.redo());
    canvas.pushUndo();
    EXPECT_EQ(canvas.undoSnapshot(canvas.undoCount() - 1)->objetos[0], canvas.undoSnapshot(0)->objetos[0]);
    // An object removed before others: those after it still share theirs.
    const auto terceiro = canvas.undoSnapshot(canvas.undoCount() - 1)->objetos[2];
    // Everything behind the removed object moves down one index, so the third object is now at 1.
    // Looking for the earlier copy by position alone would miss it.
    delete d->desenhos.takeAt(0);
    canvas.pushUndo();
    EXPECT_EQ(canvas.undoSnapshot(canvas.undoCount() - 1)->objetos[1], terceiro);
    canvas.setReport(nullptr, QString());
}

TEST(CanvasDocumento, AnyOneFieldEditedGivesItsObjectANewCopyAndUndoBringsTheOldOneBack) {
    aplicacao();
    // Each edit touches one field of the second object; the step after it
    // must hold a copy of its own (a field the compare skipped would share
    // the stale one), and the untouched neighbours keep sharing theirs.
    const struct {
        const char* campo;
        // Takes the object by reference, so the same edit can be made a second time on the object
        // that undo has put in the list.
        std::function<void(CDesenho&)> editar;
    } casos[] = {
        {"tipo", [](CDesenho& o) { o.tipo += 1; }},
        {"x", [](CDesenho& o) { o.x += 0.5; }},
        {"y", [](CDesenho& o) { o.y += 0.5; }},
        {"z", [](CDesenho& o) { o.z += 0.5; }},
        {"texto", [](CDesenho& o) { o.texto += QLatin1Char('a'); }},
        {"x2", [](CDesenho& o) { o.x2 += 0.5; }},
        {"y2", [](CDesenho& o) { o.y2 += 0.5; }},
        {"z2", [](CDesenho& o) { o.z2 += 0.5; }},
        {"espessura", [](CDesenho& o) { o.espessura += 1; }},
        {"cor", [](CDesenho& o) { o.cor ^= 1; }},
        {"grupo", [](CDesenho& o) { o.grupo += QLatin1Char('g'); }},
        {"fonte", [](CDesenho& o) { o.fonte += QLatin1Char('f'); }},
        {"tamanhoFonte", [](CDesenho& o) { o.tamanhoFonte += 1; }},
        {"tag", [](CDesenho& o) { o.tag += QLatin1Char('t'); }},
        {"negrito", [](CDesenho& o) { o.negrito = !o.negrito; }},
        {"sublinhado", [](CDesenho& o) { o.sublinhado = !o.sublinhado; }},
        {"italico", [](CDesenho& o) { o.italico = !o.italico; }},
        {"sombra", [](CDesenho& o) { o.sombra = !o.sombra; }},
        {"espelharHorizontal", [](CDesenho& o) { o.espelharHorizontal = !o.espelharHorizontal; }},
        {"espelharVertical", [](CDesenho& o) { o.espelharVertical = !o.espelharVertical; }},
        {"estilo", [](CDesenho& o) { o.estilo += QLatin1Char('e'); }},
        {"estiloImagem", [](CDesenho& o) { o.estiloImagem += QLatin1Char('i'); }},
        {"previewImagemB64", [](CDesenho& o) { o.previewImagemB64 += QLatin1Char('p'); }},
        {"grupoVisivel", [](CDesenho& o) { o.grupoVisivel += QLatin1Char('v'); }},
        {"ampliacao", [](CDesenho& o) { o.ampliacao += 0.5; }},
        {"reducao", [](CDesenho& o) { o.reducao += 0.5; }},
        {"giro", [](CDesenho& o) { o.giro += 0.5; }},
        {"corFundo", [](CDesenho& o) { o.corFundo ^= 1; }},
        {"corteX", [](CDesenho& o) { o.corteX += 1; }},
        {"corteY", [](CDesenho& o) { o.corteY += 1; }},
        {"corteX2", [](CDesenho& o) { o.corteX2 += 1; }},
        {"corteY2", [](CDesenho& o) { o.corteY2 += 1; }},
        {"panX", [](CDesenho& o) { o.panX += 1; }},
        {"panY", [](CDesenho& o) { o.panY += 1; }},
        {"lado", [](CDesenho& o) { o.lado += 1; }},
        {"corte", [](CDesenho& o) { o.corte += 0.5; }},
        {"Haste", [](CDesenho& o) { o.Haste += 0.5; }},
        {"CasasDecimais", [](CDesenho& o) { o.CasasDecimais += 1; }},
        {"Sufixo", [](CDesenho& o) { o.Sufixo += QLatin1Char('s'); }},
        {"lincar", [](CDesenho& o) { o.lincar = !o.lincar; }},
        {"lnkX", [](CDesenho& o) { o.lnkX += 0.5; }},
        {"lnkY", [](CDesenho& o) { o.lnkY += 0.5; }},
        {"lnkZ", [](CDesenho& o) { o.lnkZ += 0.5; }},
        {"Fase", [](CDesenho& o) { o.Fase += 1; }},
        {"textoNoInicioSeta", [](CDesenho& o) { o.textoNoInicioSeta = !o.textoNoInicioSeta; }},
        {"medTextoOffsetX", [](CDesenho& o) { o.medTextoOffsetX += 0.5; }},
        {"medTextoOffsetY", [](CDesenho& o) { o.medTextoOffsetY += 0.5; }},
        {"IdOrigemLaudoFalado", [](CDesenho& o) { o.IdOrigemLaudoFalado += 1; }},
        {"a node added", [](CDesenho& o) { o.filhos.push_back(CDesenho()); }},
        {"a node's own field", [](CDesenho& o) { o.filhos.at(0).x += 0.5; }},
    };
    auto d = documentoPequeno();
    for (int i = 0; i < 3; ++i) d->desenhos << quadroCheio(i * 100, 0, i * 100 + 50, 50, 1);
    ReportCanvas canvas;
    canvas.setReport(d.get(), QString());
    // The nodes come last: the cases before them edit an object without.
    for (const auto& c : casos) {
        canvas.pushUndo();
        // A copy by value, because the undos below replace the object in the list and the live one
        // is about to be edited.
        const CDesenho antes = *d->desenhos[1];
        c.editar(*d->desenhos[1]);
        canvas.pushUndo();
        const int n = canvas.undoCount();
        // Read before the undos, which take these steps off the stack. Each case records two steps
        // and undoes both, so the stack does not grow towards its limit of fifty and both indices
        // stay valid.
        const auto* anterior = canvas.undoSnapshot(n - 2);
        const auto* atual = canvas.undoSnapshot(n - 1);
        EXPECT_NE(atual->objetos[1], anterior->objetos[1]) << c.campo;
        EXPECT_EQ(atual->objetos[0], anterior->objetos[0]) << c.campo;
        EXPECT_EQ(atual->objetos[2], anterior->objetos[2]) << c.campo;
        // Undo to the step before the edit: the object is as it was.
        ASSERT_TRUE(canvas.undo());
        // Two undos are needed: the second step was recorded after the edit, so the first undo
        // still gives the edited object and only the second gives the one from before.
        ASSERT_TRUE(canvas.undo());
        EXPECT_EQ(d->desenhos[1]->paraJson(), antes.paraJson()) << c.campo;
        EXPECT_EQ(d->desenhos[1]->filhos.size(), antes.filhos.size()) << c.campo;
        // The edit again, for the next case to start from.
        c.editar(*d->desenhos[1]);
    }
    // An equal text held apart (not shared) is still the same object: the
    // step shares the copy.
    canvas.pushUndo();
    // The copy shares its buffer with the object's text until detach gives it one of its own. The
    // check below makes sure of that, since otherwise the last comparison would prove nothing
    // about texts held apart.
    QString outro = d->desenhos[1]->texto;
    outro.detach();
    ASSERT_FALSE(outro.isSharedWith(d->desenhos[1]->texto));
    d->desenhos[1]->texto = outro;
    canvas.pushUndo();
    const int n = canvas.undoCount();
    // Objects are compared by the content of their texts; comparing buffers would make a new copy
    // here for no change.
    EXPECT_EQ(canvas.undoSnapshot(n - 1)->objetos[1], canvas.undoSnapshot(n - 2)->objetos[1]);
    canvas.setReport(nullptr, QString());
}

// ------------------------------------------------------------ typed text

namespace {

/// The rightmost column of the rectangle holding a pixel near `alvo`; -1 when none.
int colunaMaisDireita(const QImage& img, const QRect& r, const QColor& alvo) {
    // Goes from the right edge inwards and stops at the first column with a match. QRect's right
    // and bottom are the last pixels inside it, so both loops include them.
    for (int x = r.right(); x >= r.left(); --x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (perto(img.pixelColor(x, y), alvo, 40)) return x;
    return -1;
}

}  // namespace

TEST(CanvasDocumento, ATextBeingTypedShowsOnceWithTheCaretAfterItsLastCharacterInTheRenderersColour) {
    const struct {
        // The object's visibility group, which decides the colour its text is drawn in: the "auto"
        // group uses the teal given beside it.
        const char* grupo;
        QColor cor;
    } casos[] = {{"", QColor(Qt::white)}, {"auto", QColor(0, 128, 128)}};
    for (const auto& c : casos) {
        auto documento = documentoPequeno();
        CDesenho* texto = novoObjeto(7, 60, 60, 460, 200, QStringLiteral("ab"));
        texto->tamanhoFonte = 40;
        texto->grupoVisivel = QString::fromLatin1(c.grupo);
        documento->desenhos << texto;
        JanelaCanvas j;
        j.mostrar();
        QSignalSpy status(j.canvas, &ReportCanvas::statusText);
        j.canvas->setReport(documento.get(), QString());
        // The point lies inside the text's frame, which spans 60 to 460 across and 60 to 200 down.
        // A double click there starts typing, with the caret behind the existing "ab".
        QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(120, 90)));
        QApplication::processEvents();
        ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoTexto) << c.grupo;
        ASSERT_GE(status.count(), 1);
        EXPECT_EQ(status.last().at(0).toString(),
                  QStringLiteral("Edicao de texto ativa. Enter para nova linha, Esc para finalizar."));
        // The double click's presses select, and a press records a step.
        const int passos = j.canvas->undoCount();
        j.tecla(Qt::Key_W);
        j.tecla(Qt::Key_X);
        j.tecla(Qt::Key_Backspace);
        EXPECT_EQ(texto->texto, QStringLiteral("abw"));
        EXPECT_EQ(j.canvas->undoCount(), passos) << "typing records no step";

        // The first line, inside the frame's selection outline and marks.
        const QRect linha =
            QRectF(j.canvas->toWidgetPoint(QPointF(68, 68)), j.canvas->toWidgetPoint(QPointF(450, 110))).toRect();
        // The picture has to be taken while typing is still active. It is compared later with one
        // of the same text after typing has ended.
        const QImage editando = j.tela();
        EXPECT_EQ(texto->texto, QStringLiteral("abw")) << "the text is back after the paint";
        if (*c.grupo == 0) j.salvarTela(QStringLiteral("typing.png"));
        const int digitados = contarCor(editando, linha, c.cor, 40);

        // Ctrl+Return ends typing without a new line: the renderer draws it.
        j.tecla(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::Ocioso);
        EXPECT_EQ(texto->texto, QStringLiteral("abw"));
        const QImage desenhado = j.tela();
        const int renderizados = contarCor(desenhado, linha, c.cor, 40);
        ASSERT_GT(renderizados, 40) << c.grupo << " the text in the renderer's colour";
        // Once, not twice over: the typed text and its caret against the renderer's text alone.
        EXPECT_GT(digitados, renderizados) << c.grupo;
        // The caret may add some pixels, but a second drawing of the text would add far more. With
        // 200 pixels from the renderer, 201 to 299 are accepted.
        EXPECT_LT(digitados, renderizados * 3 / 2) << c.grupo;
        // The caret stands just after the last character.
        const int fimTexto = colunaMaisDireita(desenhado, linha, c.cor);
        const int fimCaret = colunaMaisDireita(editando, linha, c.cor);
        // If the letters end at column 300, the caret must be found between 303 and 329: clear of
        // the last letter, yet not a whole word away.
        EXPECT_GT(fimCaret, fimTexto + 2) << c.grupo;
        EXPECT_LT(fimCaret, fimTexto + 30) << c.grupo;
        // Counts the rows in which the caret's column or the one to its left has the text's
        // colour, so a bar that falls between two columns is still measured at its full height.
        int altura = 0;
        for (int y = linha.top(); y <= linha.bottom(); ++y)
            if (perto(editando.pixelColor(fimCaret, y), c.cor, 60) ||
                perto(editando.pixelColor(fimCaret - 1, y), c.cor, 60))
                ++altura;
        EXPECT_GT(altura, 20) << c.grupo << " a bar as high as the letters";

        // Not a second time from the renderer: it would show the expanded
        // placeholder, much longer than the typed text.
        texto->texto = QStringLiteral("[avulsas]");
        j.canvas->setReport(documento.get(), QStringLiteral("/ab cd ef gh ij kl mn op qr st"));
        // Selecting the object first gives this picture the selection marks as well, as the one
        // taken during typing has them, so the two differ by the text alone.
        j.canvas->selectObject(0);
        const int expandido = colunaMaisDireita(j.tela(), linha, c.cor);
        QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(120, 90)));
        ASSERT_EQ(j.canvas->interactionMode(), ReportCanvas::EditandoTexto);
        const int cru = colunaMaisDireita(j.tela(), linha, c.cor);
        EXPECT_LT(cru, expandido - 100) << c.grupo << " the raw text and its caret only";
        j.tecla(Qt::Key_Escape);
        // Puts the short text back after typing has ended, so that the last part starts from a
        // known value.
        texto->texto = QStringLiteral("abw");

        // Return adds a line; Escape ends typing.
        QTest::mouseDClick(j.qjanela(), Qt::LeftButton, Qt::NoModifier, j.naJanela(QPointF(120, 90)));
        j.tecla(Qt::Key_Return);
        j.tecla(Qt::Key_Z);
        // Plain Return goes into the text, unlike Ctrl+Return above, which ended typing and left
        // it unchanged.
        EXPECT_EQ(texto->texto, QStringLiteral("abw\nz"));
        j.tecla(Qt::Key_Escape);
        EXPECT_EQ(j.canvas->interactionMode(), ReportCanvas::Ocioso);
        EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Pronto"));
        j.canvas->setReport(nullptr, QString());
    }
}
