// The report editor's way into the findings view and back, as a user takes
// it: the ribbon's "Open in Pivex" clicked, the attendance's clinic shown,
// the window's keys resting while the view is up, "Voltar ao relatorio".

#include "JanelaEditor.h"
#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "support/JanelaAtiva.h"

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>

#include <cstdlib>

using namespace ozra::teste;

namespace {

// The large ribbon buttons share one object name, so the command property tells them apart.
// Returns null when no button carries "pivex".
QAbstractButton* botaoPivex(ReportEditorWindow& w) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>(QStringLiteral("ribbonLargeButton")))
        if (b->property("ribbonCommand").toString() == QLatin1String("pivex")) return b;
    return nullptr;
}

// Snapshot of the window's shortcuts, keyed by object name plus text, to be compared before and
// after a visit to the view. Actions with neither are skipped, and of two with the same key the
// later one stays.
QHash<QString, QList<QKeySequence>> atalhos(ReportEditorWindow& w) {
    QHash<QString, QList<QKeySequence>> r;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty() || !a->text().isEmpty()) r.insert(a->objectName() + a->text(), a->shortcuts());
    return r;
}

/// The report in the patient folder opened and shown at `tamanho`, then
/// "Open in Pivex" clicked; the view, laid out, or null.
ReportPivexView* abrirVista(EditorTeste& e, const QSize& tamanho) {
    // The path is built from this editor's own patient folder, so files a test wants the view to
    // find there must be written before this call.
    if (!e.abrirGravado(e.paciente + QStringLiteral("/laudo.rel.xml"))) return nullptr;
    ReportEditorWindow& w = *e.janela;
    w.resize(tamanho);
    w.show();
    // The window must be on screen before the click, or the mouse event may reach a widget that is
    // not laid out yet.
    if (!QTest::qWaitForWindowExposed(&w) || !botaoPivex(w)) return nullptr;
    QTest::mouseClick(botaoPivex(w), Qt::LeftButton);
    auto* vista = w.findChild<ReportPivexView*>(QStringLiteral("reportPivexView"));
    // The view already exists as a child before the button is clicked, so finding it proves
    // nothing; being visible does.
    if (!vista || !vista->isVisible()) return nullptr;
    // The inner window lays its tab group out once shown.
    QTest::qWait(100);
    return vista;
}

}  // namespace

TEST(EditorVistaAchados, OpenInPivexShowsTheAttendanceAndBackRestoresTheKeys) {
    EditorTeste e;
    // The spaces around the name are deliberate: the label checked further down must show it
    // trimmed.
    configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral(" Clinica Sorriso "), false);
    // The patient's name expected in the view's context, "Ana Lima", comes from this file, so it
    // is written before the report is opened.
    tocar(e.paciente + QStringLiteral("/paci.xml"), "<r><Nome>Ana Lima</Nome></r>");
    const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
    ASSERT_TRUE(e.abrirGravado(arquivo));
    ReportEditorWindow& w = *e.janela;
    int navegar = 0;
    // The open report's own request is reused with just the callback replaced, then opened again,
    // so that the way back can be counted.
    ReportEditorRequest pedido = w.currentRequest();
    pedido.returnToNavigate = [&navegar] { ++navegar; };
    ASSERT_TRUE(w.openReportFile(pedido, false));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Taken after the second opening and before the view comes up; this is the state the way back
    // has to restore.
    const auto antes = atalhos(w);
    ASSERT_FALSE(antes.isEmpty());

    auto* vista = w.findChild<ReportPivexView*>(QStringLiteral("reportPivexView"));
    ASSERT_TRUE(vista);
    // Report and view share one stacked widget, so its current page tells which of the two is up.
    auto* pilha = qobject_cast<QStackedWidget*>(vista->parentWidget());
    ASSERT_TRUE(pilha);
    QAbstractButton* abrir = botaoPivex(w);
    ASSERT_TRUE(abrir);
    QTest::mouseClick(abrir, Qt::LeftButton);

    EXPECT_EQ(pilha->currentWidget(), vista);
    EXPECT_FALSE(w.menuBar()->isVisible());
    auto* clinica = vista->findChild<QLabel*>(QStringLiteral("pivexClinicLabel"));
    ASSERT_TRUE(clinica);
    EXPECT_EQ(clinica->text(), QStringLiteral("Clinica Sorriso"));
    EXPECT_EQ(vista->attendanceContext().patientName, QStringLiteral("Ana Lima"));
    EXPECT_EQ(vista->attendanceContext().reportFile, QFileInfo(arquivo).absoluteFilePath());

    // While the view is up, Ctrl+S is not the report's Save.
    w.markDirty();
    ASSERT_TRUE(w.isModified());
    for (QAction* a : w.findChildren<QAction*>()) {
        bool daVista = false;
        // Walks from the action up through its parents. Actions owned by the view may keep their
        // keys; the others found under the window must have none while it is up.
        for (QObject* o = a; o; o = o->parent()) daVista = daVista || o == vista;
        if (!daVista) {
            EXPECT_TRUE(a->shortcuts().isEmpty()) << a->text().toStdString();
        }
    }
    ASSERT_TRUE(pressionarAtivo(&w, Qt::Key_S, Qt::ControlModifier, 200));
    EXPECT_TRUE(w.isModified());
    // F4 is the view's entry now, not the report's properties dialog.
    ASSERT_TRUE(pressionarAtivo(&w, Qt::Key_F4, Qt::NoModifier, 200, [&] {
        return w.statusText() == QLatin1String("Drawing properties will remain in the current workflow.");
    }));
    EXPECT_EQ(w.statusText(), QStringLiteral("Drawing properties will remain in the current workflow."));

    auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
    ASSERT_TRUE(voltar);
    EXPECT_EQ(voltar->text(), QStringLiteral("Back to report"));
    QTest::mouseClick(voltar, Qt::LeftButton);
    EXPECT_NE(pilha->currentWidget(), vista);
    EXPECT_TRUE(w.menuBar()->isVisible());
    // The way back calls the request's callback exactly once.
    EXPECT_EQ(navegar, 1);
    // Compares the whole snapshot, so a shortcut lost, added or given to another action fails
    // here.
    EXPECT_EQ(atalhos(w), antes);
    // Restored keys must also work, not just be listed: the same Ctrl+S that did nothing under the
    // view now saves and clears the flag.
    ASSERT_TRUE(pressionarAtivo(&w, Qt::Key_S, Qt::ControlModifier, 200, [&] { return !w.isModified(); }));
    EXPECT_FALSE(w.isModified());
}

TEST(EditorVistaAchados, TheNineDocksStandInTheirDefaultPlacesAndTheViewMenuTogglesEach) {
    EditorTeste e;
    // Two pictures for the print list, which fills on the dock's first show.
    QImage foto(300, 200, QImage::Format_RGB32);
    // One flat colour, so scaling the picture down to an icon cannot change the pixel checked at
    // the end.
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(e.paciente + QStringLiteral("/foto.png")));
    // Plain text under a .jpg name: the list must still show a row for it, just without an icon.
    tocar(e.paciente + QStringLiteral("/p0_ruim.jpg"), "nao e imagem");
    ReportPivexView* vista = abrirVista(e, QSize(1600, 1000));
    ASSERT_TRUE(vista);

    // The areas open to the loose docks: left, top and bottom, but not the right, which belongs to
    // the fixed tab group.
    const auto esquerda = Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
    const auto soltas =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    // One expected dock. With soltas true it can be closed, moved and floated, and may stand
    // anywhere but on the right; with false it can only be closed and is held to the right.
    struct Caso {
        const char* nome;
        const char* titulo;
        bool soltas;
    };
    // The order matters: row i is compared with docks()[i].
    const Caso casos[] = {{"pivexDockOdontograma", "Odontogram", true},
                          {"pivexDockInfo", "Information", true},
                          {"pivexDockFindings", "Tooth Findings", true},
                          {"pivexDockWordPreview", "Word Preview", true},
                          {"pivexDockTools", "Tools", false},
                          {"pivexDockGenerate", "Generate", false},
                          {"pivexDockObservations", "OBS", false},
                          {"pivexDockPrint", "Print", false},
                          {"pivexDockGaleriaOzra", "Galeria Ozra", true}};
    // Fatal on purpose, as the loop below indexes the list up to 8.
    ASSERT_EQ(vista->docks().size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(casos[i].nome);
        QDockWidget* d = vista->docks()[i];
        EXPECT_EQ(d->objectName(), QLatin1String(casos[i].nome));
        EXPECT_EQ(d->windowTitle(), QLatin1String(casos[i].titulo));
        EXPECT_EQ(d->features(),
                  casos[i].soltas ? soltas : QDockWidget::DockWidgetFeatures(QDockWidget::DockWidgetClosable));
        EXPECT_EQ(d->allowedAreas(), casos[i].soltas ? esquerda : Qt::DockWidgetAreas(Qt::RightDockWidgetArea));
    }
    // Gives null for an unknown name; the names used below are those the table has just checked.
    auto porNome = [&](const char* n) { return vista->findChild<QDockWidget*>(QLatin1String(n)); };
    // A dock's parent is the main window that holds it, here one nested inside the view, and that
    // window answers for the layout and the tabs.
    auto* interna = qobject_cast<QMainWindow*>(porNome("pivexDockTools")->parentWidget());
    ASSERT_TRUE(interna);
    // The docks and the central widget are children of the same window, so their geometries share
    // one coordinate system and can be compared directly.
    const QRect centro = interna->centralWidget()->geometry();
    EXPECT_LE(porNome("pivexDockOdontograma")->geometry().right(), centro.left());
    EXPECT_GE(porNome("pivexDockTools")->geometry().left(), centro.right());
    // Expected left side, from top to bottom: the odontogram, then information with the tooth
    // findings to its right, then the Word preview.
    EXPECT_LT(porNome("pivexDockInfo")->geometry().right(), porNome("pivexDockFindings")->geometry().left());
    EXPECT_LT(porNome("pivexDockOdontograma")->geometry().bottom(), porNome("pivexDockInfo")->geometry().top());
    EXPECT_LT(porNome("pivexDockInfo")->geometry().bottom(), porNome("pivexDockWordPreview")->geometry().top());
    // The gallery is the dock that starts hidden, so in the toggle loop below it goes from hidden
    // to shown and back, the reverse of a dock that starts shown.
    EXPECT_FALSE(porNome("pivexDockGaleriaOzra")->isVisible());
    // One tab group on the right, the tools in front.
    QTabBar* abas = nullptr;
    // The main window creates its tab bars itself and they have no name to look up, so the right
    // one is recognised by being visible with four tabs.
    for (QTabBar* b : interna->findChildren<QTabBar*>())
        if (b->isVisible() && b->count() == 4) abas = b;
    ASSERT_TRUE(abas);
    EXPECT_EQ(abas->tabText(abas->currentIndex()), QStringLiteral("Tools"));
    EXPECT_EQ(abas->tabText(0), QStringLiteral("Tools"));
    EXPECT_EQ(abas->tabText(3), QStringLiteral("Print"));
    // tabifiedDockWidgets leaves out the dock it is asked about, so the tools dock is the
    // reference and the other three are looked for.
    for (const char* n : {"pivexDockGenerate", "pivexDockObservations", "pivexDockPrint"}) {
        EXPECT_TRUE(interna->tabifiedDockWidgets(porNome("pivexDockTools")).contains(porNome(n))) << n;
    }

    // Each dock is hidden and shown again from its View-menu action.
    QMenu* exibir = vista->viewMenu();
    ASSERT_TRUE(exibir);
    for (QDockWidget* d : vista->docks()) {
        QAction* acao = nullptr;
        for (QAction* a : exibir->actions())
            if (a->text() == d->windowTitle()) acao = a;
        ASSERT_TRUE(acao) << d->objectName().toStdString();
        // isHidden asks about the dock itself and not about its ancestors, so the check does not
        // depend on what surrounds it. The second trigger puts the dock back, leaving the layout
        // as found for the print check.
        const bool antes = !d->isHidden();
        acao->trigger();
        EXPECT_EQ(!d->isHidden(), !antes) << d->objectName().toStdString();
        acao->trigger();
        EXPECT_EQ(!d->isHidden(), antes) << d->objectName().toStdString();
    }

    // The print list fills when its tab comes to the front.
    auto* lista = vista->findChild<QListWidget*>(QStringLiteral("pivexPrintImageList"));
    ASSERT_TRUE(lista);
    // Still empty after the toggling above: showing the dock behind another tab must not load the
    // pictures.
    EXPECT_EQ(lista->count(), 0);
    porNome("pivexDockPrint")->raise();
    // The rows may arrive after the tab is raised, so they are waited for, up to two seconds.
    // Fatal, because items 0 and 1 are dereferenced next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->count() == 2; }, 2000));
    // The label's prefix differs by file: the p0_ file is listed as Panoramica, foto.png as
    // Avulsa.
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Panoramica - p0_ruim.jpg"));
    EXPECT_TRUE(lista->item(0)->icon().isNull());
    EXPECT_EQ(lista->item(1)->text(), QStringLiteral("Avulsa - foto.png"));
    ASSERT_FALSE(lista->item(1)->icon().isNull());
    // QIcon may return a pixmap smaller than asked for, so a width of 64 shows that the stored
    // icon is at least that wide. The height is left unchecked because the picture is 300 by 200,
    // not square.
    const QImage icone = lista->item(1)->icon().pixmap(64, 64).toImage();
    EXPECT_EQ(icone.width(), 64);
    EXPECT_EQ(icone.pixelColor(icone.width() / 2, icone.height() / 2), QColor(Qt::red));
}

TEST(EditorVistaAchados, EachNotAvailableMenuEntryClickedSaysSoInTheWindowStatusLine) {
    EditorTeste e;
    ReportPivexView* vista = abrirVista(e, QSize(1180, 720));
    ASSERT_TRUE(vista);
    ReportEditorWindow& w = *e.janela;
    auto* barra = vista->findChild<QMenuBar*>();
    ASSERT_TRUE(barra);
    // The titles are compared as a whole list, so an extra menu or another order fails too.
    const QStringList menus{"File", "Edit", "View", "Report"};
    QStringList titulos;
    for (QAction* a : barra->actions()) titulos << a->text();
    EXPECT_EQ(titulos, menus);

    // Object name of the menu, text of the entry, and the message the click must leave in the
    // window's status line.
    struct Caso {
        const char* menu;
        const char* item;
        const char* status;
    };
    // The messages all differ, so one left over from the previous entry can never satisfy the next
    // wait. Close and Generate Document do real work and are checked after the loop.
    const Caso casos[] = {
        {"pivexFileMenu", "Open", "Open in Pivex is not available on this screen."},
        {"pivexFileMenu", "Open from Diagnostic Center",
         "Open from Diagnostic Center is not available on this screen."},
        {"pivexFileMenu", "Open Odontogram", "Open Odontogram is not available on this screen."},
        {"pivexFileMenu", "Send to Diagnostic Center", "Sending to Diagnostic Center depends on the legacy backend."},
        {"pivexFileMenu", "Consultation", "Consultation is not available on this screen."},
        {"pivexEditMenu", "Patient Document", "Patient Document is not available on this screen."},
        {"pivexEditMenu", "Template", "Template is not available on this screen."},
        {"pivexEditMenu", "Drawing Properties", "Drawing properties will remain in the current workflow."},
        {"pivexEditMenu", "Import drawings from Ozra", "Importing drawings from Ozra is not available on this screen."},
        {"pivexReportMenu", "Generate All", "Generate All follows the report workflow."},
        {"pivexReportMenu", "Send to Ozra Cloud", "Sending to Ozra Cloud depends on the legacy backend."},
        {"pivexReportMenu", "Print", "Printing follows the current report workflow."},
        {"pivexReportMenu", "Send to AI", "Sending to AI depends on the legacy backend."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        auto* menu = vista->findChild<QMenu*>(QLatin1String(c.menu));
        ASSERT_TRUE(menu);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String(c.item)) item = a;
        ASSERT_TRUE(item);
        // As a user: the menu's title in the bar, then the entry.
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(menu->menuAction()).center());
        // The popup must be up before its entry is clicked, since the click goes to a position
        // inside the menu.
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // The text is read from the editor window and not from the view, so this also covers the
        // message's way out of the view.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.statusText() == QLatin1String(c.status); }, 2000))
            << w.statusText().toStdString();
        // An open popup would take the next round's click on the menu bar, so it has to be closed
        // by now.
        EXPECT_FALSE(menu->isVisible());
    }
    // The view's own label keeps its text.
    auto* proprio = vista->findChild<QLabel*>(QStringLiteral("pivexStatusLabel"));
    ASSERT_TRUE(proprio);
    EXPECT_EQ(proprio->text(), QStringLiteral("Ready"));

    // Close is the way back; Generate Document asks the window.
    QSignalSpy gerar(vista, &ReportPivexView::gerarDocumentoRequested);
    auto* arquivo = vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu"));
    for (QAction* a : arquivo->actions())
        if (a->text() == QLatin1String("Generate Document")) a->trigger();
    EXPECT_EQ(gerar.count(), 1);
    // Comes last because it hides the view the earlier checks need.
    for (QAction* a : arquivo->actions())
        if (a->text() == QLatin1String("Close")) a->trigger();
    EXPECT_FALSE(vista->isVisible());
}

TEST(EditorVistaAchados, ScreenshotsInBothLanguagesWithTheDocksRearrangedAndBack) {
    // The macro is a string literal joined to the path at compile time, so the images land in the
    // build tree.
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        // Set before the editor is created, because the texts checked below are those the window
        // was built with. Each language gets a new editor, and lingua outlives it, as locals are
        // destroyed in reverse order.
        Idioma lingua{QString::fromLatin1(idioma)};
        EditorTeste e;
        configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral("Clinica Sorriso"), false);
        ReportPivexView* vista = abrirVista(e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        ReportEditorWindow& w = *e.janela;
        auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
        EXPECT_EQ(voltar->text(), pt ? QStringLiteral("Voltar ao relatorio") : QStringLiteral("Back to report"));
        EXPECT_EQ(vista->findChild<QMenuBar*>()->actions().first()->text(),
                  pt ? QStringLiteral("Arquivo") : QStringLiteral("File"));
        // Grabbed before anything is rearranged, though it is saved only after the label check.
        const QImage tela = w.grab().toImage();
        // The clinic's name is drawn: pixels far from the label's background.
        auto* clinica = vista->findChild<QLabel*>(QStringLiteral("pivexClinicLabel"));
        const QImage rotulo = clinica->grab().toImage();
        // The corner pixel stands for the background, as the text does not reach it.
        const int fundo = qGray(rotulo.pixel(0, 0));
        int tinta = 0;
        // Counts pixels whose grey level is more than 80 of 255 away from the background. On a
        // background of 240, a stroke of 100 differs by 140 and counts, while a soft edge of 200
        // differs by 40 and does not. More than 20 such pixels mean that text was really drawn.
        for (int y = 0; y < rotulo.height(); ++y)
            for (int x = 0; x < rotulo.width(); ++x) tinta += std::abs(qGray(rotulo.pixel(x, y)) - fundo) > 80;
        EXPECT_GT(tinta, 20);
        ASSERT_TRUE(tela.save(pasta + QStringLiteral("/findings-view-%1.png").arg(QLatin1String(idioma))));

        // Rearranged: the gallery shown from the View menu, the print tab in front.
        for (QAction* a : vista->viewMenu()->actions())
            if (a->text() == QLatin1String("Galeria Ozra")) a->trigger();
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockPrint"))->raise();
        // Lets the docks settle into the new layout before the second picture is taken.
        QTest::qWait(100);
        EXPECT_TRUE(vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"))->isVisible());
        ASSERT_TRUE(w.grab().toImage().save(
            pasta + QStringLiteral("/findings-view-rearranged-%1.png").arg(QLatin1String(idioma))));
        QTest::mouseClick(voltar, Qt::LeftButton);
        EXPECT_FALSE(vista->isVisible());
        // The view being hidden is not enough: the report's canvas must be back in its place,
        // which the last picture records.
        EXPECT_TRUE(w.canvas()->isVisible());
        ASSERT_TRUE(
            w.grab().toImage().save(pasta + QStringLiteral("/back-to-report-%1.png").arg(QLatin1String(idioma))));
    }
}
