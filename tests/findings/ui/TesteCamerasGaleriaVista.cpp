// The findings view's remembered display, reached through the report
// editor's "Open in Pivex": the camera buttons P1 to P5 clicked and their
// menu, the View menu's display flags kept for the next opening, the
// gallery dock on the patient's pictures and the floating image panels.

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Traducao.h"
#include "findings/ui/GaleriaOzraViewer.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/JanelaCanvas.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "stores/CDesenho.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaAtiva.h"

#include "OdontogramasTeste.h"
#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"
#include "support/Espera.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QUrl>

using namespace ozra::teste;

namespace {

// Opens the findings view from a report editor, drives it with synthesized clicks, keys, menu
// choices and title-bar drags, and checks the outcome in the widgets, in grabbed pixels and in the
// window-geometry file. That file carries state from one opening to the next, so a test first
// clears the view's groups, then acts, and where persistence matters opens the view again to see
// what returns. Answers for menus and dialogs are queued on the scripted user before the event
// that asks for them. The gallery zoom lives in the global configuration instead, so the tests
// that change it write 100 back at their end.
QSettings janelas() {
    // QSettings cannot be copied; returning the temporary directly constructs it in the caller.
    // Used as a temporary in one expression, it is destroyed, and its changes written, at the end
    // of that statement.
    return QSettings(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
}

/// The test process shares one window-geometry file: each test starts
/// without the view's groups.
void esquecerVista() {
    QSettings s(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    // Removing a group name drops every key below it, which covers the camera positions and the
    // display flags.
    s.remove(QStringLiteral("Pivex"));
    // Only the arrangement stored under "tom" is dropped here. A test that saves one under another
    // type has to remove that group itself.
    s.remove(QStringLiteral("PivexDockLayout_tom"));
}

/// Whether the button is painted with the recorded position's blue.
bool azulDefinida(QPushButton* b) {
    // The button is rendered and one pixel sampled, at half its width and in row 4 near the top
    // edge. The comparison is exact, so a colour off by one in a single channel counts as not
    // recorded.
    const QImage img = b->grab().toImage();
    return img.pixelColor(img.width() / 2, 4) == QColor(0x00, 0x84, 0xa8);
}

/// The view opened from the editor, its odontogram showing the test's
/// picture at 100 %.
struct VistaAberta {
    // Must stay the first member: it has to exist before the constructor body opens the view from
    // it. The two pointers below are only borrowed from what it opened.
    EditorComVista comVista;
    ReportPivexView* vista = nullptr;
    ReportPivexAnnotationCanvas* canvas = nullptr;

    // GoogleTest's fatal assertions cannot be used in a constructor, so a failed opening just
    // returns early and leaves a pointer null. That is why tests check `v.vista && v.canvas`
    // before going on.
    explicit VistaAberta(bool comFigura = true) {
        vista = abrirVista(comVista.e, QSize(1400, 900));
        if (!vista) return;
        canvas = vista->odontogramCanvas();
        if (!canvas || !comFigura) return;
        canvas->setRegions(arvoreTeste());
        canvas->loadImage(gravarFigura(comVista.e.paciente), comVista.e.paciente + QStringLiteral("/1adulto.pt"));
        // Set after the picture is loaded, so the tests start from 100 whatever scale loading left
        // behind.
        canvas->setZoom(100);
        // Lets the event loop handle the pending layout and paint events before a test grabs
        // pixels.
        QTest::qWait(50);
    }
    ReportEditorWindow& janela() { return *comVista.e.janela; }
    CInteracaoUsuarioRoteiro& roteiro() { return comVista.e.roteiro.roteiro; }
    // The index is zero-based: 0 is P1 and 4 is P5. It needs a view that opened, as neither the
    // pointer nor the index is checked.
    QPushButton* botao(int i) { return vista->cameraButtons().at(i); }
    /// The button's context menu as the right click asks for it; the
    /// scripted user chooses with `escolha`.
    void menuDoBotao(int i, CInteracaoUsuarioRoteiro::RespostaMenu escolha) {
        // The answer has to be in place first, because sendEvent below delivers the right click
        // before it returns.
        roteiro().responderMenu(std::move(escolha));
        QPushButton* b = botao(i);
        // The event carries the same point twice, in button and in screen coordinates. The menu
        // test compares the screen one with the place where the menu was asked for.
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(b, &e);
    }
};

// Finds an entry by its exact text, so the caller must have the matching interface language set.
// Gives null when there is none, which as a menu answer means that nothing was chosen.
QAction* entrada(QMenu* m, const QString& texto) {
    for (QAction* a : m->actions())
        if (a->text() == texto) return a;
    return nullptr;
}

}  // namespace

// The same button is clicked twice with the canvas moved in between: the first click must store
// the position, the second must bring it back. The proof is threefold: the view's own record, the
// file and the rendered canvas.
TEST(VistaPosicoesCamera, P1RecordsWhenUndefinedTurnsBlueAndRestoresZoomAndPanOnTheNextClick) {
    esquecerVista();
    VistaAberta v;
    ASSERT_TRUE(v.vista && v.canvas);
    ASSERT_EQ(v.vista->cameraButtons().size(), 5);
    EXPECT_FALSE(azulDefinida(v.botao(0)));

    v.canvas->setZoom(200);
    v.canvas->setPan(QPointF(-40, 30));
    QTest::qWait(20);
    // Zoom and pan are read back instead of reusing the arguments above, so the later comparisons
    // hold for what the canvas really accepted.
    const int zoom = v.canvas->zoomPercent();
    const QPointF pan = v.canvas->pan();
    // The canvas as it looks at the recorded position, kept to compare pixel by pixel after the
    // restoring click.
    const QImage gravada = v.canvas->grab().toImage();
    QTest::mouseClick(v.botao(0), Qt::LeftButton);
    EXPECT_TRUE(v.vista->cameraPositions()[0].defined);
    EXPECT_TRUE(azulDefinida(v.botao(0)));
    EXPECT_FALSE(azulDefinida(v.botao(1)));
    // Recording moves nothing.
    EXPECT_EQ(v.canvas->zoomPercent(), zoom);
    QSettings s = janelas();
    // Without a default, a missing key reads as false and fails here. For P5 below the default is
    // true, so there too a key that was never written fails the test.
    EXPECT_TRUE(s.value(QStringLiteral("Pivex/posicaoCameraOdonto1Definida")).toBool());
    EXPECT_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto1Zoom")).toInt(), zoom);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto1PanX")).toDouble(), pan.x());
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto1PanY")).toDouble(), pan.y());
    EXPECT_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto1Tipo")).toString(),
              v.vista->attendanceContext().odontogramType);
    // All five are written, the undefined ones too.
    EXPECT_FALSE(s.value(QStringLiteral("Pivex/posicaoCameraOdonto5Definida"), true).toBool());
    EXPECT_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto5Zoom")).toInt(), 100);

    v.canvas->setZoom(100);
    v.canvas->setPan(QPointF(0, 0));
    QTest::qWait(20);
    // Guards the last comparison: if the moved canvas looked the same as the recorded one, an
    // equal picture after the restore would prove nothing.
    EXPECT_NE(v.canvas->grab().toImage(), gravada);
    QTest::mouseClick(v.botao(0), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(v.canvas->zoomPercent(), zoom);
    // Exact equality: the pan must come back as it was recorded, with no rounding on the way.
    EXPECT_EQ(v.canvas->pan(), pan);
    EXPECT_EQ(v.canvas->grab().toImage(), gravada);
}

// Goes through a button's whole life by its context menu: undefined, recorded, recorded over,
// cleared. P3 is recorded and cleared, while P2 is the one written twice.
TEST(VistaPosicoesCamera, TheMenuRecordsOverClearsKeepingZoomAndPanAndOffersNoClearOnAnUndefinedOne) {
    // The menu's entries as the Portuguese interface gives them.
    Idioma lingua{QStringLiteral("pt-BR")};
    esquecerVista();
    VistaAberta v;
    ASSERT_TRUE(v.vista && v.canvas);
    // Undefined: "Limpar" is offered disabled; nothing chosen changes nothing.
    QStringList textos;
    // Starts as true so that a menu without "Limpar", or one that never opened, fails the check
    // below instead of passing unnoticed.
    bool limparHabilitado = true;
    v.menuDoBotao(2, [&](QMenu* m) -> QAction* {
        // The texts are collected in menu order, so the comparison below also fixes the order of
        // the entries and that there are no others.
        for (QAction* a : m->actions()) textos << a->text();
        if (QAction* l = entrada(m, QStringLiteral("Limpar"))) limparHabilitado = l->isEnabled();
        return nullptr;
    });
    EXPECT_EQ(textos, QStringList({QStringLiteral("Gravar posicao atual em P3"), QStringLiteral("Limpar")}));
    EXPECT_FALSE(limparHabilitado);
    EXPECT_FALSE(v.vista->cameraPositions()[2].defined);
    // The menu opens where the button was right-clicked.
    ASSERT_FALSE(v.roteiro().menusPedidos.isEmpty());
    EXPECT_EQ(v.roteiro().menusPedidos.last(), v.botao(2)->mapToGlobal(QPoint(5, 5)));

    v.canvas->setZoom(250);
    v.canvas->setPan(QPointF(12, -8));
    // Kept apart because the canvas zoom is changed again for P2 before P3's stored pan is
    // checked.
    const QPointF panP3 = v.canvas->pan();
    v.menuDoBotao(2, [](QMenu* m) { return entrada(m, QStringLiteral("Gravar posicao atual em P3")); });
    EXPECT_TRUE(v.vista->cameraPositions()[2].defined);
    EXPECT_TRUE(azulDefinida(v.botao(2)));

    // P2 recorded, then recorded over without a question.
    QTest::mouseClick(v.botao(1), Qt::LeftButton);
    // P2 was just recorded by the click at a zoom of 250. Moving to 150 makes the second recording
    // tell itself apart from the first.
    v.canvas->setZoom(150);
    // The number of messages shown so far; the same number after recording over means that no
    // confirmation was asked.
    const int perguntas = v.roteiro().mostradas.size();
    v.menuDoBotao(1, [](QMenu* m) { return entrada(m, QStringLiteral("Gravar posicao atual em P2")); });
    EXPECT_EQ(v.vista->cameraPositions()[1].zoomPercent, 150);
    EXPECT_EQ(janelas().value(QStringLiteral("Pivex/posicaoCameraOdonto2Zoom")).toInt(), 150);
    EXPECT_EQ(v.roteiro().mostradas.size(), perguntas);

    // "Limpar" on P3: the mark goes, the zoom and pan stay in the file.
    v.menuDoBotao(2, [](QMenu* m) {
        // Chosen only when enabled. A disabled entry gives null, nothing is cleared, and the
        // checks that follow fail.
        QAction* l = entrada(m, QStringLiteral("Limpar"));
        return l && l->isEnabled() ? l : nullptr;
    });
    EXPECT_FALSE(v.vista->cameraPositions()[2].defined);
    EXPECT_FALSE(azulDefinida(v.botao(2)));
    // Clearing leaves the button without a style sheet of its own, rather than with one that
    // paints it in another colour.
    EXPECT_TRUE(v.botao(2)->styleSheet().isEmpty());
    QSettings s = janelas();
    // The default of true makes a removed key fail: clearing must write false, not delete the
    // entry.
    EXPECT_FALSE(s.value(QStringLiteral("Pivex/posicaoCameraOdonto3Definida"), true).toBool());
    EXPECT_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto3Zoom")).toInt(), 250);
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto3PanX")).toDouble(), panP3.x());
    EXPECT_DOUBLE_EQ(s.value(QStringLiteral("Pivex/posicaoCameraOdonto3PanY")).toDouble(), panP3.y());
    // Unlike zoom and pan, the recorded type does not survive the clearing.
    EXPECT_TRUE(s.value(QStringLiteral("Pivex/posicaoCameraOdonto3Tipo")).toString().isEmpty());
}

// Writes the file by hand before the view opens, so the reading is tested apart from the writing.
// Zooms of 0 and -3 must both become 100, 240 must stay, and the 300 of an undefined position must
// be ignored.
TEST(VistaPosicoesCamera, StoredPositionsComeBackAtTheNextOpeningAndAZoomBelowOneReadsAsAHundred) {
    esquecerVista();
    {
        // The inner block destroys this object, and so writes its changes out, before the view is
        // opened and reads them.
        QSettings s = janelas();
        s.beginGroup(QStringLiteral("Pivex"));
        struct Gravada {
            int n;
            bool definida;
            int zoom;
        };
        for (const Gravada& g :
             {Gravada{1, true, 0}, Gravada{2, true, -3}, Gravada{3, true, 240}, Gravada{4, false, 300}}) {
            // With the group open, entry 3 gives keys such as "Pivex/posicaoCameraOdonto3Zoom". No
            // key is written for the fifth position.
            const QString p = QStringLiteral("posicaoCameraOdonto%1").arg(g.n);
            s.setValue(p + QStringLiteral("Definida"), g.definida);
            s.setValue(p + QStringLiteral("Zoom"), g.zoom);
            // Values with an exact binary form, so they can be compared for equality after passing
            // through the file.
            s.setValue(p + QStringLiteral("PanX"), 7.5);
            s.setValue(p + QStringLiteral("PanY"), -2.25);
            s.setValue(p + QStringLiteral("Tipo"), QString());
        }
    }
    VistaAberta v;
    ASSERT_TRUE(v.vista && v.canvas);
    // Zero-based, so p[0] is the position stored with number 1. The reference is valid only while
    // the view is open.
    const auto& p = v.vista->cameraPositions();
    EXPECT_EQ(p[0].zoomPercent, 100);
    EXPECT_EQ(p[1].zoomPercent, 100);
    EXPECT_EQ(p[2].zoomPercent, 240);
    EXPECT_EQ(p[2].pan, QPointF(7.5, -2.25));
    // An undefined one keeps its initial values, whatever the file holds.
    EXPECT_FALSE(p[3].defined);
    EXPECT_EQ(p[3].zoomPercent, 100);
    // A defined position with an unusable zoom still counts as recorded; only the zoom is
    // replaced. The streamed index tells which button failed.
    for (int i : {0, 1, 2}) EXPECT_TRUE(azulDefinida(v.botao(i))) << i;
    EXPECT_FALSE(azulDefinida(v.botao(3)));
    // Clicked, the stored one is applied.
    QTest::mouseClick(v.botao(2), Qt::LeftButton);
    EXPECT_EQ(v.canvas->zoomPercent(), 240);
}

// Two openings in sequence. The first toggles both flags from their starting state, drawings shown
// and lines hidden, and the second must start with both reversed.
TEST(VistaPosicoesCamera, DrawingsAndCentreLinesAreToggledByTheirKeysStoredAndCheckedAtTheNextOpening) {
    esquecerVista();
    {
        VistaAberta v;
        ASSERT_TRUE(v.vista && v.canvas);
        auto* desenhos = v.vista->findChild<QAction*>(QStringLiteral("pivexDrawingsAction"));
        auto* reta = v.vista->findChild<QAction*>(QStringLiteral("pivexCenterLinesAction"));
        ASSERT_TRUE(desenhos && reta);
        // A red frame on the picture, visible until Ctrl+D.
        std::unique_ptr<CDesenho> quadro(novoObjeto(5, 200, 40, 240, 120));
        // Three pixels thick, so the sampling below does not depend on a hairline landing on one
        // exact pixel.
        quadro->espessura = 3;
        // The cast keeps the 32 bits of the colour and changes only how they read: opaque (230,
        // 20, 20) is 0xFFE61414, stored as the signed value -1698796.
        quadro->cor = static_cast<std::int32_t>(qRgb(230, 20, 20));
        // The canvas is given a raw pointer; the drawing still belongs to the test.
        v.canvas->setDrawings({quadro.get()});
        // Looks for red in the 3 by 3 pixels around image point (200, 80), converted to canvas
        // coordinates. The neighbours absorb the rounding to whole pixels, and the thresholds
        // accept a red slightly blended by anti-aliasing.
        auto vermelho = [&] {
            const QImage img = v.canvas->grab().toImage();
            const QPoint q = v.canvas->imageToWidget(QPointF(200, 80)).toPoint();
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QColor c = img.pixelColor(q.x() + dx, q.y() + dy);
                    if (c.red() > 180 && c.green() < 80 && c.blue() < 80) return true;
                }
            return false;
        };
        // Makes sure the probe does find the frame while drawings are shown; otherwise its absence
        // after Ctrl+D would mean nothing.
        ASSERT_TRUE(vermelho());
        ASSERT_TRUE(pressionarNoFoco(&v.janela(), Qt::Key_D, Qt::ControlModifier));
        // The key is handled through the event loop, so the change is waited for rather than read
        // at once.
        ASSERT_TRUE(esperarAte([&] { return !v.canvas->annotationsVisible(); }));
        EXPECT_FALSE(vermelho());
        EXPECT_FALSE(desenhos->isChecked());
        // Read with a default of true, since only a false that was really written shows the flag
        // was stored. The line flag below uses a default of false for the same reason.
        EXPECT_FALSE(janelas().value(QStringLiteral("Pivex/desenhosVisiveis"), true).toBool());

        ASSERT_TRUE(pressionarNoFoco(&v.janela(), Qt::Key_G, Qt::ControlModifier));
        ASSERT_TRUE(esperarAte([&] { return v.canvas->centerLinesVisible(); }));
        EXPECT_TRUE(reta->isChecked());
        // One key drives two widgets: the lines on the odontogram canvas and the cross in the
        // gallery viewer.
        EXPECT_TRUE(v.vista->galleryViewer()->crossVisible());
        EXPECT_TRUE(janelas().value(QStringLiteral("Pivex/retaHV"), false).toBool());
        // At the end of this block the drawing is destroyed before the view, as it was declared
        // later. Emptying the list first keeps the canvas from being left with a pointer to a
        // freed drawing.
        v.canvas->setDrawings({});
    }
    VistaAberta v;
    ASSERT_TRUE(v.vista && v.canvas);
    EXPECT_FALSE(v.canvas->annotationsVisible());
    EXPECT_TRUE(v.canvas->centerLinesVisible());
    EXPECT_FALSE(v.vista->findChild<QAction*>(QStringLiteral("pivexDrawingsAction"))->isChecked());
    EXPECT_TRUE(v.vista->findChild<QAction*>(QStringLiteral("pivexCenterLinesAction"))->isChecked());
    // The gallery's viewer is built with the stored line flag.
    EXPECT_TRUE(v.vista->galleryViewer()->crossVisible());
    esquecerVista();
}

namespace {

/// A patient folder with two pictures and a PDF named in capitals.
void gravarPastaGaleria(const QString& pasta) {
    // Each picture has its own size and colour, so a test can tell from the viewer which one it
    // shows. This one is 120 by 80 and green.
    QImage a(120, 80, QImage::Format_RGB32);
    a.fill(QColor(10, 200, 10));
    // A fatal assertion here ends only this helper. The calling test continues, and would fail
    // later when the picture does not turn up in the list.
    ASSERT_TRUE(a.save(pasta + QStringLiteral("/foto_a.jpg"), "JPG", 95));
    QImage b(60, 60, QImage::Format_RGB32);
    b.fill(QColor(200, 200, 10));
    ASSERT_TRUE(b.save(pasta + QStringLiteral("/trab_tomo.jpg"), "JPG", 95));
    QFile pdf(pasta + QStringLiteral("/laudo_final.PDF"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    // A header and an end marker, with no pages. That is enough because the viewer is expected to
    // show a fixed drawing for a PDF and not its content.
    pdf.write("%PDF-1.4\n%%EOF\n");
}

/// Double-clicks the thumbnail named `nome` in the panel's list.
bool duploClique(ReportAssetsPanel* painel, const QString& nome) {
    QListWidget* lista = painel->list();
    // The list need not be filled yet when this is called, so the name is waited for, for up to 3
    // seconds. The result is false if it never appears; the match is on the whole name.
    if (!QTest::qWaitFor([&] { return !lista->findItems(nome, Qt::MatchExactly).isEmpty(); }, 3000)) return false;
    QListWidgetItem* item = lista->findItems(nome, Qt::MatchExactly).first();
    // Must come before the rectangle is read: the centre of an item scrolled out of sight lies
    // outside the viewport, and a click there would miss it.
    lista->scrollToItem(item);
    const QPoint c = lista->visualItemRect(item).center();
    // The clicks go to the viewport and not to the list itself, because item rectangles are in
    // viewport coordinates and that is the widget that receives the mouse.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, c);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, c);
    return true;
}

}  // namespace

// The gallery is shown, hidden and shown again, with the odontogram's width changed by hand while
// it is hidden. Keeping the changed width the second time proves that the sizing happens once.
TEST(VistaGaleria, TheGalleryShownFromTheViewMenuIsSizedOnceAndShowsTheDoubleClickedPictureOrThePdfDrawing) {
    esquecerVista();
    EditorComVista comVista;
    gravarPastaGaleria(comVista.e.paciente);
    // Wide enough for the odontogram's 500 pixels beside the document.
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1900, 1000));
    ASSERT_TRUE(vista);
    auto* galeria = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
    auto* odonto = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockOdontograma"));
    // The starting state matters, since triggering the dock's toggle action on a gallery already
    // shown would hide it.
    ASSERT_FALSE(galeria->isVisible());
    GaleriaOzraViewer* visor = vista->galleryViewer();
    ASSERT_TRUE(visor);
    EXPECT_EQ(visor->parentWidget()->objectName(), QStringLiteral("pivexGallerySplitter"));

    // Shown from the View menu: the first-show sizes, the odontogram 500 wide.
    galeria->toggleViewAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return galeria->isVisible(); }, 2000));
    // Accepts 488 to 512 pixels, which leaves room for splitters and minimum sizes when the docks
    // share the width.
    EXPECT_TRUE(esperarAte([&] { return std::abs(odonto->width() - 500) <= 12; })) << odonto->width();
    // Hidden, narrowed and shown again: sized no more.
    galeria->toggleViewAction()->trigger();
    vista->findChild<QMainWindow*>(QStringLiteral("pivexInnerWindow"))->resizeDocks({odonto}, {420}, Qt::Horizontal);
    QTest::qWait(50);
    // The width actually reached is taken as the reference, as a resize request may not be met to
    // the pixel.
    const int largura = odonto->width();
    galeria->toggleViewAction()->trigger();
    QTest::qWait(100);
    EXPECT_NEAR(odonto->width(), largura, 12);
    // Without this the test could pass on a width that never left 500. At the 420 asked for, the
    // distance is 80, well over 40.
    EXPECT_GT(std::abs(odonto->width() - 500), 40);

    // The viewer's hint until a picture is double-clicked.
    EXPECT_TRUE(visor->pixmap().isNull());
    ASSERT_TRUE(duploClique(vista->galleryAssetsPanel(), QStringLiteral("foto_a.jpg")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !visor->pixmap().isNull(); }, 2000));
    EXPECT_EQ(visor->pixmap().size(), QSize(120, 80));
    QImage tela = visor->grab().toImage();
    const QColor meio = tela.pixelColor(visor->imageRect().center().toPoint());
    // The file was filled with (10, 200, 10). JPEG is lossy, so the centre is checked against
    // limits and not against the exact colour.
    EXPECT_LT(meio.red(), 40);
    EXPECT_GT(meio.green(), 170);

    ASSERT_TRUE(duploClique(vista->galleryAssetsPanel(), QStringLiteral("laudo_final.PDF")));
    const QImage pdf = QPixmap(QStringLiteral(":/img/img/pdf.png")).toImage();
    ASSERT_FALSE(pdf.isNull());
    // The previous picture is still in the viewer at this point, so waiting for a non-null pixmap
    // would end at once. The change of size from 120 by 80 is what shows that the new one arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return visor->pixmap().size() == pdf.size(); }, 2000));
    // Both are brought to one format because QImage equality also compares the format.
    EXPECT_EQ(visor->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              pdf.convertToFormat(QImage::Format_ARGB32));
}

// Two cases where the gallery must hold back: shown outside the layout it takes no width from the
// odontogram, and given a file that cannot be decoded it keeps an empty pixmap.
TEST(VistaGaleria, AGalleryFirstShownFloatingIsNotSizedAndARefusedPictureShowsTheHint) {
    esquecerVista();
    EditorComVista comVista;
    // Named a picture, holding no picture.
    QFile falsa(comVista.e.paciente + QStringLiteral("/falsa.jpg"));
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write("not a picture at all, only text");
    // Closed before the view opens, so the bytes are on disk when the folder is read.
    falsa.close();
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
    ASSERT_TRUE(vista);
    auto* galeria = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
    auto* odonto = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockOdontograma"));
    // Set up before a dock becomes a window of its own, because Qt's offscreen platform prints a
    // message with this text for such windows.
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    const int largura = odonto->width();
    // Floated while still hidden, so that the very first showing already happens outside the inner
    // window's layout.
    galeria->setFloating(true);
    galeria->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return galeria->isVisible(); }, 2000));
    QTest::qWait(100);
    // Exact equality, with no tolerance: a floating dock gives the inner window no reason to lay
    // itself out again.
    EXPECT_EQ(odonto->width(), largura);

    GaleriaOzraViewer* visor = vista->galleryViewer();
    ASSERT_TRUE(duploClique(vista->galleryAssetsPanel(), QStringLiteral("falsa.jpg")));
    QTest::qWait(50);
    EXPECT_TRUE(visor->pixmap().isNull());
    const QImage tela = visor->grab().toImage();
    // The hint's grey somewhere in the middle row.
    bool cinza = false;
    // The whole row is scanned because where the text falls depends on the font and the viewer's
    // size. Grey here means a red above 60 with green and blue each within 10 of it.
    for (int x = 0; x < tela.width(); ++x) {
        const QColor c = tela.pixelColor(x, tela.height() / 2);
        cinza = cinza || (c.red() > 60 && qAbs(c.red() - c.green()) < 10 && qAbs(c.red() - c.blue()) < 10);
    }
    EXPECT_TRUE(cinza);
}

// Both keys must lead to one reused window that differs only in its title and search text. The
// double click is checked through a replaced desktop opener that records the address.
TEST(VistaGaleria, CtrlIAndCtrlTShowTheFloatingPanelAndADoubleClickHandsTheFileToTheDesktop) {
    esquecerVista();
    EditorComVista comVista;
    gravarPastaGaleria(comVista.e.paciente);
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
    ASSERT_TRUE(vista);
    QList<QUrl> abertos;
    // The opener is shared by the process and this one refers to the local list above, so the
    // previous one is kept and put back before that list goes out of scope.
    const AbridorDesktop anterior = instalarAbridorDesktop([&](const QUrl& u) {
        abertos << u;
        return true;
    });
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    ReportEditorWindow& w = *comVista.e.janela;
    ASSERT_TRUE(pressionarNoFoco(&w, Qt::Key_I, Qt::ControlModifier));
    // The pointer is tested first because the panel may not exist yet while the key is still being
    // handled.
    ASSERT_TRUE(esperarAte([&] { return vista->imagePanelWindow() && vista->imagePanelWindow()->isVisible(); }));
    QDialog* janela = vista->imagePanelWindow();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Image Panel"));
    EXPECT_EQ(janela->size(), QSize(420, 560));
    ReportAssetsPanel* painel = vista->imagePanelAssets();
    EXPECT_TRUE(painel->findChild<QLineEdit*>()->text().isEmpty());
    EXPECT_EQ(painel->patientFolder(), vista->attendanceContext().patientFolder);
    // Hidden so that the next wait can only succeed if Ctrl+T shows the window again.
    janela->hide();

    ASSERT_TRUE(pressionarNoFoco(&w, Qt::Key_T, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return janela->isVisible(); }));
    // The same window, retitled, searching "trab".
    EXPECT_EQ(vista->imagePanelWindow(), janela);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Tomography Panel"));
    EXPECT_EQ(painel->findChild<QLineEdit*>()->text(), QStringLiteral("trab"));
    ASSERT_TRUE(duploClique(painel, QStringLiteral("trab_tomo.jpg")));
    // The other picture is in the same folder, so its absence shows that the search text really
    // filters the list. By now the list is filled, as the double click waited for it.
    EXPECT_TRUE(painel->list()->findItems(QStringLiteral("foto_a.jpg"), Qt::MatchExactly).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !abertos.isEmpty(); }, 2000));
    EXPECT_EQ(
        abertos.first(),
        QUrl::fromLocalFile(QFileInfo(comVista.e.paciente + QStringLiteral("/trab_tomo.jpg")).absoluteFilePath()));
    instalarAbridorDesktop(anterior);
    janela->hide();
}

namespace {

/// A drag of the dock by its title bar, as the mouse makes it: press on
/// the title, moves in steps with the button held, release at `para`
/// (global).
void arrastarTitulo(QDockWidget* d, const QPoint& para) {
    // A point inside the title bar, in the dock's own coordinates; the drag has to begin there for
    // the dock to move.
    const QPoint titulo(12, 8);
    const QPoint inicio = d->mapToGlobal(titulo);
    QMouseEvent press(QEvent::MouseButtonPress, titulo, inicio, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d, &press);
    // Eight equal steps. Multiplying before dividing makes the last one land exactly on the
    // target: from x 100 to 500 they are 150, 200 and so on up to 500.
    for (int passo = 1; passo <= 8; ++passo) {
        const QPoint g = inicio + (para - inicio) * passo / 8;
        // A move names no button of its own but reports the left one as held, as a real drag does.
        // The local position is worked out anew each time, since the dock itself moves along.
        QMouseEvent mov(QEvent::MouseMove, d->mapFromGlobal(g), g, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d, &mov);
        QTest::qWait(10);
    }
    // By the time of the release the left button no longer counts as held, hence the empty set
    // after it.
    QMouseEvent solta(QEvent::MouseButtonRelease, d->mapFromGlobal(para), para, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(d, &solta);
    QTest::qWait(50);
}

/// Where the dock stands: floating or not and its corner (on the screen
/// when floating, in its window otherwise), as text to compare; its size
/// apart, which the window system may round by a pixel.
QString arranjo(QDockWidget* d) {
    // Gives texts such as "floating 700,120". A docked widget is measured from the corner of its
    // top-level window, so moving that window on the screen does not change the result.
    const QPoint p = d->isFloating() ? d->geometry().topLeft() : d->mapTo(d->window(), QPoint());
    return QStringLiteral("%1 %2,%3")
        .arg(d->isFloating() ? QStringLiteral("floating") : QStringLiteral("docked"))
        .arg(p.x())
        .arg(p.y());
}

// Two pixels of play on each side. The dock's name goes with a failure, as the calls for different
// docks fail at the same place.
void mesmoTamanho(QDockWidget* d, const QSize& esperado) {
    EXPECT_NEAR(d->width(), esperado.width(), 2) << qPrintable(d->objectName());
    EXPECT_NEAR(d->height(), esperado.height(), 2) << qPrintable(d->objectName());
}

}  // namespace

// Three separate openings: the first drags and saves, the second must restore and then go back to
// the default, and the third must still find the saved arrangement.
TEST(VistaArranjoDocas, DocksDraggedByTheirTitlesAreSavedForTheTypeAndComeBackAtTheNextOpening) {
    esquecerVista();
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    // Declared outside the blocks because they have to outlive the editor they were measured in.
    QString info, achados;
    QSize tamanhoInfo, tamanhoAchados;
    {
        EditorComVista comVista;
        ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        // An attendance without a type keeps its arrangement under "tom".
        ASSERT_TRUE(vista->attendanceContext().odontogramType.trimmed().isEmpty() ||
                    vista->attendanceContext().odontogramType == QLatin1String("tom"));
        auto* dInfo = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"));
        auto* dAchados = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockFindings"));
        // The starting place, so the wait after the drags can tell that the dock really moved.
        const QString antes = arranjo(dInfo);
        arrastarTitulo(dInfo, comVista.e.janela->mapToGlobal(QPoint(700, 120)));
        arrastarTitulo(dAchados, comVista.e.janela->mapToGlobal(QPoint(760, 420)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return arranjo(dInfo) != antes; }, 2000));
        info = arranjo(dInfo);
        achados = arranjo(dAchados);
        tamanhoInfo = dInfo->size();
        tamanhoAchados = dAchados->size();
        ASSERT_TRUE(clicarNoMenu(vista->findChild<QMenuBar*>(),
                                 vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu")), "Save Tabs"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !janelas().value(QStringLiteral("PivexDockLayout_tom/state")).toByteArray().isEmpty(); },
            2000));
        EXPECT_TRUE(comVista.e.janela->statusText().startsWith(QStringLiteral("Posição das janelas salva")));
    }
    {
        EditorComVista comVista;
        ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        QTest::qWait(100);
        auto* dInfo = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"));
        auto* dAchados = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockFindings"));
        // Positions are compared exactly, as text, while the sizes below are allowed a small
        // difference.
        EXPECT_EQ(arranjo(dInfo), info);
        EXPECT_EQ(arranjo(dAchados), achados);
        mesmoTamanho(dInfo, tamanhoInfo);
        mesmoTamanho(dAchados, tamanhoAchados);
        // Restored: the gallery is not given its first-show sizes.
        auto* galeria = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
        auto* odonto = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockOdontograma"));
        const int largura = odonto->width();
        galeria->toggleViewAction()->trigger();
        QTest::qWait(100);
        // Only a docked gallery shares the layout with the odontogram. If it is docked, the
        // restored width must hold instead of being pushed towards 500.
        if (!galeria->isFloating()) {
            EXPECT_NEAR(odonto->width(), largura, 12);
        }
        // "Restore Window Positions": the default now, without a question,
        // the type's arrangement kept for the next opening.
        const int perguntas = comVista.e.roteiro.roteiro.mostradas.size();
        ASSERT_TRUE(clicarNoMenu(vista->findChild<QMenuBar*>(),
                                 vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu")),
                                 "Restore Window Positions"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dInfo->isFloating() && !dAchados->isFloating(); }, 2000));
        // The gallery had just been switched on, so its disappearance is part of going back to the
        // default arrangement.
        EXPECT_FALSE(galeria->isVisible());
        EXPECT_EQ(comVista.e.roteiro.roteiro.mostradas.size(), perguntas);
        // Restoring the default must not erase what was saved; the third opening depends on these
        // bytes.
        EXPECT_FALSE(janelas().value(QStringLiteral("PivexDockLayout_tom/state")).toByteArray().isEmpty());
    }
    {
        EditorComVista comVista;
        ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        QTest::qWait(100);
        EXPECT_EQ(arranjo(vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"))), info);
        EXPECT_EQ(arranjo(vista->findChild<QDockWidget*>(QStringLiteral("pivexDockFindings"))), achados);
    }
    esquecerVista();
}

// Runs the steps of the other tests as one session, once per language, and saves screenshots of
// it. The menu texts and the tooltip are the parts that change with the language.
TEST(VistaGaleria, EndToEndDocksSavedCamerasUsedAndACaptureWithTheCrossScreenshotsInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    // Creates the missing parent folders too, and also succeeds when the folder is already there
    // from an earlier run.
    ASSERT_TRUE(QDir().mkpath(pasta));
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        Idioma lingua{QString::fromLatin1(idioma)};
        // Ctrl+G below toggles. If the flag stored by the first pass were still in the file, the
        // second pass would turn the lines off and the wait for the cross would fail.
        esquecerVista();
        // Written before the view is opened, so that its viewer is built with a default scale of
        // 0.5.
        configuracaoGlobal()->gravarValor(QStringLiteral("ZoomGaleria"), QStringLiteral("50"), false);
        VistaAberta v;
        ASSERT_TRUE(v.vista && v.canvas);
        // The pictures arrive after the view is already open; duploClique later waits for the name
        // to appear in the list.
        gravarPastaGaleria(v.comVista.e.paciente);
        QMenuBar* barra = v.vista->findChild<QMenuBar*>();
        auto* exibir = v.vista->findChild<QMenu*>(QStringLiteral("pivexViewMenu"));
        auto* arquivo = v.vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu"));

        // The gallery shown from the View menu, the Word preview dragged off.
        ASSERT_TRUE(clicarNoMenu(barra, exibir, "Galeria Ozra"));
        auto* galeria = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return galeria->isVisible(); }, 2000));
        auto* previa = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockWordPreview"));
        arrastarTitulo(previa, v.janela().mapToGlobal(QPoint(900, 500)));
        ASSERT_TRUE(clicarNoMenu(barra, arquivo, pt ? "Salvar Tabs" : "Save Tabs"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !janelas().value(QStringLiteral("PivexDockLayout_tom/state")).toByteArray().isEmpty(); },
            2000));

        // P1 at 100 %, P2 zoomed in; both used.
        QTest::mouseClick(v.botao(0), Qt::LeftButton);
        v.canvas->setZoom(180);
        v.canvas->setPan(QPointF(-30, 20));
        const QPointF pan2 = v.canvas->pan();
        QTest::mouseClick(v.botao(1), Qt::LeftButton);
        // Both positions are defined now, so this click and the next one restore. The first two
        // clicks recorded 100 and 180.
        QTest::mouseClick(v.botao(0), Qt::LeftButton);
        EXPECT_EQ(v.canvas->zoomPercent(), 100);
        QTest::mouseClick(v.botao(1), Qt::LeftButton);
        EXPECT_EQ(v.canvas->zoomPercent(), 180);
        EXPECT_EQ(v.canvas->pan(), pan2);

        // A capture in the gallery at the settings' 50 %, with the cross.
        GaleriaOzraViewer* visor = v.vista->galleryViewer();
        EXPECT_DOUBLE_EQ(visor->defaultScale(), 0.5);
        ASSERT_TRUE(pressionarNoFoco(&v.janela(), Qt::Key_G, Qt::ControlModifier));
        ASSERT_TRUE(esperarAte([&] { return visor->crossVisible(); }));
        ASSERT_TRUE(duploClique(v.vista->galleryAssetsPanel(), QStringLiteral("foto_a.jpg")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !visor->pixmap().isNull(); }, 2000));
        EXPECT_DOUBLE_EQ(visor->scale(), 0.5);
        QTest::qWait(50);
        const QImage tela = visor->grab().toImage();
        const QPoint c = visor->imageRect().center().toPoint();
        // One sample lies one pixel below the viewer's top edge and the next one pixel in from its
        // left edge. They show a vertical line strong in red and a horizontal one strong in blue,
        // reaching past the picture, which at 0.5 is 60 by 40.
        EXPECT_GT(tela.pixelColor(c.x(), 1).red(), 180);
        EXPECT_GT(tela.pixelColor(1, c.y()).blue(), 180);
        EXPECT_EQ(v.botao(0)->toolTip(),
                  pt ? QStringLiteral("Posicao de camera 1 (clique para gravar/restaurar, botao direito para opcoes)")
                     : QStringLiteral("Camera position 1 (click to record/restore, right-click for options)"));
        ASSERT_TRUE(v.janela().grab().toImage().save(
            pasta + QStringLiteral("/cameras-gallery-cross-%1.png").arg(QLatin1String(idioma))));
        ASSERT_TRUE(
            previa->grab().toImage().save(pasta + QStringLiteral("/dragged-dock-%1.png").arg(QLatin1String(idioma))));
        v.canvas->setCenterLinesVisible(false);
        esquecerVista();
    }
    // The setting is outside the groups that esquecerVista clears, so it has to be put back
    // separately.
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomGaleria"), QStringLiteral("100"), false);
}

// Stores unusable bytes under the type's key and opens the view on them. The refusal must leave
// things as if nothing had been stored, including the one-time sizing of the gallery.
TEST(VistaArranjoDocas, AStateTheInnerWindowRefusesLeavesTheDefaultArrangementAndTheFirstShowSizing) {
    struct Caso {
        const char* nome;
        QByteArray estado;
    };
    // One saved by another version of the arrangement, one cut short, one
    // of no arrangement at all.
    QByteArray outraVersao;
    // A QApplication must exist before a widget is created, and here a main window is built before
    // an editor is opened.
    aplicacao();
    {
        QMainWindow m;
        auto* d = new QDockWidget(QStringLiteral("x"), &m);
        // QMainWindow identifies the docks in a saved state by object name, so this one uses the
        // name of a real dock in the view.
        d->setObjectName(QStringLiteral("pivexDockInfo"));
        m.addDockWidget(Qt::RightDockWidgetArea, d);
        // The number is stored with the state, and restoreState refuses bytes whose number differs
        // from the one it is asked for. The bytes themselves are well formed.
        outraVersao = m.saveState(4);
    }
    for (const Caso& c : {Caso{"other version", outraVersao}, Caso{"cut", outraVersao.left(9)},
                          Caso{"garbage", QByteArray("\x01\x02garbage-bytes", 15)}}) {
        SCOPED_TRACE(c.nome);
        esquecerVista();
        // The temporary settings object ends with this statement, so the value is written before
        // the view opens.
        janelas().setValue(QStringLiteral("PivexDockLayout_tom/state"), c.estado);
        EditorComVista comVista;
        ReportPivexView* vista = abrirVista(comVista.e, QSize(1900, 1000));
        ASSERT_TRUE(vista);
        // Asked for once more directly, because the attempt made while opening leaves no result
        // that the test could read.
        EXPECT_FALSE(vista->restoreDockLayout());
        auto* galeria = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
        auto* info = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"));
        auto* odonto = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockOdontograma"));
        auto* interna = vista->findChild<QMainWindow*>(QStringLiteral("pivexInnerWindow"));
        EXPECT_FALSE(galeria->isVisible());
        EXPECT_FALSE(info->isFloating());
        EXPECT_EQ(interna->dockWidgetArea(info), Qt::LeftDockWidgetArea);
        // Nothing was restored, so the gallery gets its first-show sizes.
        galeria->toggleViewAction()->trigger();
        EXPECT_TRUE(esperarAte([&] { return std::abs(odonto->width() - 500) <= 12; })) << odonto->width();
    }
    esquecerVista();
}

// Changes the setting through the real dialog while the view is open, and expects the existing
// viewer to follow without being opened again.
TEST(VistaGaleria, TheGalleryZoomChosenInTheSettingsDialogIsTheViewersNewScale) {
    esquecerVista();
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomGaleria"), QStringLiteral("100"), false);
    EditorComVista comVista;
    gravarPastaGaleria(comVista.e.paciente);
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
    ASSERT_TRUE(vista);
    GaleriaOzraViewer* visor = vista->galleryViewer();
    EXPECT_DOUBLE_EQ(visor->defaultScale(), 1.0);
    // Queued before the menu click that opens the dialog; the function runs with the dialog on
    // screen and has to close it itself.
    comVista.e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
        auto* zoom = d->findChild<QComboBox*>(QStringLiteral("cmbZoomGaleria"));
        // The entry is looked up by its value and not by its text, so the language does not
        // matter. It is -1 if the box or the value is not found, and nothing is then selected.
        const int i = zoom ? zoom->findData(200) : -1;
        EXPECT_GE(i, 0);
        if (i >= 0) zoom->setCurrentIndex(i);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOkConfiguracoes")), Qt::LeftButton);
        return d->result();
    });
    ASSERT_TRUE(clicarNoMenu(vista->findChild<QMenuBar*>(), vista->findChild<QMenu*>(QStringLiteral("pivexViewMenu")),
                             "Settings"));
    EXPECT_DOUBLE_EQ(visor->defaultScale(), 2.0);
    // The scale in use changes together with the default one, even with no picture loaded.
    EXPECT_DOUBLE_EQ(visor->scale(), 2.0);
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomGaleria"), QStringLiteral("100"), false);
}

namespace {

/// Where every dock of the view stands: shown or not (a tab behind another
/// is not), floating or not, its dock area and the docks tabbed with it,
/// and its rectangle (on the screen when floating, in its window otherwise).
struct Lugar {
    bool visivel = false;
    bool flutuante = false;
    // A Qt::DockWidgetArea value as a number, or -1 when the inner window was not found.
    int area = 0;
    QStringList abas;
    QRect r;
};

QMap<QString, Lugar> lugares(ReportPivexView* vista) {
    auto* interna = vista->findChild<QMainWindow*>(QStringLiteral("pivexInnerWindow"));
    QMap<QString, Lugar> m;
    for (QDockWidget* d : vista->findChildren<QDockWidget*>()) {
        Lugar l;
        // isVisible only says that the dock is not hidden. The region is also empty for one of
        // which no part can be seen, such as a tab at the back.
        l.visivel = d->isVisible() && !d->visibleRegion().isEmpty();
        l.flutuante = d->isFloating();
        l.area = interna ? int(interna->dockWidgetArea(d)) : -1;
        if (interna)
            for (QDockWidget* a : interna->tabifiedDockWidgets(d)) l.abas << a->objectName();
        // Sorted because only who shares the tab group matters, not the order in which Qt lists
        // them.
        l.abas.sort();
        l.r = l.flutuante ? d->geometry() : QRect(d->mapTo(d->window(), QPoint()), d->size());
        // Keyed by object name, so snapshots taken at different moments, or from different views,
        // can be compared dock by dock.
        m.insert(d->objectName(), l);
    }
    return m;
}

/// The same arrangement: each dock shown, floating, in its area and tab
/// group as expected, and where it was within a few pixels (laid out again
/// on a window already shown, the inner window shares the splits it was not
/// given out a few pixels otherwise).
void mesmoArranjo(const QMap<QString, Lugar>& agora, const QMap<QString, Lugar>& esperado) {
    constexpr int folga = 8;
    // Has to be fatal: with a dock missing, the lookup below would give an empty record and a
    // string of misleading failures.
    ASSERT_EQ(agora.keys(), esperado.keys());
    for (auto i = esperado.constBegin(); i != esperado.constEnd(); ++i) {
        SCOPED_TRACE(i.key().toStdString());
        const Lugar& a = agora[i.key()];
        EXPECT_EQ(a.visivel, i->visivel);
        EXPECT_EQ(a.flutuante, i->flutuante);
        EXPECT_EQ(a.area, i->area);
        EXPECT_EQ(a.abas, i->abas);
        // The rectangle of a dock that is not shown need not be up to date, so only its state,
        // area and tabs are compared.
        if (!i->visivel) continue;
        EXPECT_NEAR(a.r.x(), i->r.x(), folga);
        EXPECT_NEAR(a.r.y(), i->r.y(), folga);
        EXPECT_NEAR(a.r.width(), i->r.width(), folga);
        EXPECT_NEAR(a.r.height(), i->r.height(), folga);
    }
}

QStringList gruposArranjo() {
    QSettings s = janelas();
    QStringList r;
    // Looks at the top-level groups only. A file with "Pivex" and "PivexDockLayout_tom" yields
    // just the second, since the first is shorter than the prefix.
    for (const QString& g : s.childGroups())
        if (g.startsWith(QLatin1String("PivexDockLayout"))) r << g;
    return r;
}

}  // namespace

// Each odontogram type keeps its own arrangement: the docks dragged by their
// titles and saved under "tomografico", then "adulto" chosen in the type box
// shows the default arrangement, and "tomografico" again the saved one. An
// attendance without a type code saves under "tom".
TEST(VistaArranjoDocas, EachOdontogramTypeShowsItsSavedArrangementOrTheDefault) {
    esquecerVista();
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    Idioma lingua{QStringLiteral("en-US")};
    Legado legado;
    EditorComVista comVista;
    ReportPivexView* vista = abrirVista(comVista.e, QSize(1400, 900));
    ASSERT_TRUE(vista);
    auto* caixa = vista->findChild<QComboBox*>(QStringLiteral("pivexOdontogramTypeBox"));
    ASSERT_TRUE(caixa);
    ASSERT_EQ(caixa->currentText(), QStringLiteral("tomografico"));
    QTest::qWait(100);
    // Taken before a dock is touched; this is the default that "adulto" and later "infantil" must
    // show.
    const QMap<QString, Lugar> padrao = lugares(vista);

    auto* dInfo = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"));
    auto* dAchados = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockFindings"));
    arrastarTitulo(dInfo, comVista.e.janela->mapToGlobal(QPoint(700, 120)));
    arrastarTitulo(dAchados, comVista.e.janela->mapToGlobal(QPoint(760, 420)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dInfo->isFloating() && dAchados->isFloating(); }, 2000));
    QMenuBar* barra = vista->findChild<QMenuBar*>();
    QMenu* arquivo = vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu"));
    ASSERT_TRUE(clicarNoMenu(barra, arquivo, "Save Tabs"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !janelas().value(QStringLiteral("PivexDockLayout_tom/state")).toByteArray().isEmpty(); }, 2000));
    EXPECT_EQ(comVista.e.janela->statusText(),
              QStringLiteral("Posição das janelas salva para o odontograma \"tomografico\"."));
    // The left column takes the room the floated docks left once its
    // animation ends.
    QTest::qWait(400);
    const QMap<QString, Lugar> salvo = lugares(vista);
    EXPECT_TRUE(salvo[QStringLiteral("pivexDockInfo")].flutuante);

    ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
    QTest::qWait(400);
    EXPECT_EQ(vista->attendanceContext().odontogramType, QStringLiteral("adulto"));
    {
        SCOPED_TRACE("the default for adulto");
        // Compared with the snapshot from the start and not with fixed numbers, as "adulto" has
        // nothing stored of its own.
        mesmoArranjo(lugares(vista), padrao);
    }
    // Choosing stores nothing.
    EXPECT_EQ(gruposArranjo(), QStringList{QStringLiteral("PivexDockLayout_tom")});

    ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("tomografico")));
    QTest::qWait(400);
    {
        SCOPED_TRACE("the saved one again");
        mesmoArranjo(lugares(vista), salvo);
    }

    // Docks moved on "adulto" and not saved: "infantil", which has no
    // arrangement either, shows the default, not the moved docks.
    ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("adulto")));
    QTest::qWait(400);
    auto* dPrevia = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockWordPreview"));
    // Leaves the view visibly different from the default without saving, so an arrangement carried
    // over to the next type would be noticed.
    arrastarTitulo(dPrevia, comVista.e.janela->mapToGlobal(QPoint(900, 500)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dPrevia->isFloating(); }, 2000));
    ASSERT_TRUE(escolherTipoOdontograma(vista, QStringLiteral("infantil")));
    QTest::qWait(400);
    {
        SCOPED_TRACE("the default for infantil after docks moved on adulto");
        mesmoArranjo(lugares(vista), padrao);
    }
    EXPECT_EQ(gruposArranjo(), QStringList{QStringLiteral("PivexDockLayout_tom")});

    // An attendance handed over without a type code: saved under "tom".
    for (const char* tipo : {"", "  "}) {
        SCOPED_TRACE(std::string("type '") + tipo + "'");
        // Removed before each turn, so the group found afterwards can only come from this save.
        janelas().remove(QStringLiteral("PivexDockLayout_tom"));
        ReportAttendanceContext c = vista->attendanceContext();
        // The second value is two spaces: a type made only of blanks must be treated like an empty
        // one.
        c.odontogramType = QLatin1String(tipo);
        vista->setAttendanceContext(c);
        ASSERT_TRUE(clicarNoMenu(barra, arquivo, "Save Tabs"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return gruposArranjo() == QStringList{"PivexDockLayout_tom"}; }, 2000))
            << gruposArranjo().join(' ').toStdString();
        // The bytes just written must be found and accepted under the same key, so saving and
        // restoring agree on where a blank type is kept.
        EXPECT_TRUE(vista->restoreDockLayout());
    }
    esquecerVista();
}
