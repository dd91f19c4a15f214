// The report editor's way into the findings view and back, as a user takes
// it: the ribbon's "Open in Pivex" clicked, the attendance's clinic shown,
// the window's keys resting while the view is up, "Voltar ao relatorio";
// the view's menus, its keys and its working copy of the report.

#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/JanelaEditor.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportFindingsPage.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"
#include "support/AmbienteTeste.h"
#include "support/JanelaAtiva.h"

#include "RegioesTeste.h"
#include "VistaAchadosTeste.h"
#include "support/Espera.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdlib>

using namespace ozra::teste;

namespace {

// Snapshot for comparing the window's shortcuts before and after the view was up. The search is
// recursive, so the view's own actions are in it too. Entries are keyed by object name plus text,
// and actions having neither are skipped; two actions with the same key share one entry, in which
// the later one found wins.
QHash<QString, QList<QKeySequence>> atalhos(ReportEditorWindow& w) {
    QHash<QString, QList<QKeySequence>> r;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty() || !a->text().isEmpty()) r.insert(a->objectName() + a->text(), a->shortcuts());
    return r;
}

}  // namespace

// Goes there and back in one window: the shortcuts are recorded, the view is opened from the
// ribbon, the report's keys are probed while it is up, and after the back button the recorded map
// must match again. The report is marked dirty on purpose, so that the modified flag shows which
// Save a Ctrl+S reached.
TEST(EditorVistaAchados, OpenInPivexShowsTheAttendanceAndBackRestoresTheKeys) {
    EditorComVista comVista;
    EditorTeste& e = comVista.e;
    // Stored with a space on either side; the label is expected to show the name trimmed.
    configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral(" Clinica Sorriso "), false);
    tocar(e.paciente + QStringLiteral("/paci.xml"), "<r><Nome>Ana Lima</Nome></r>");
    const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
    ASSERT_TRUE(e.abrirGravado(arquivo));
    ReportEditorWindow& w = *e.janela;
    int navegar = 0;
    // The request in use is taken over and handed back with a callback added, so file and patient
    // stay the same and the way back can be counted.
    ReportEditorRequest pedido = w.currentRequest();
    pedido.returnToNavigate = [&navegar] { ++navegar; };
    ASSERT_TRUE(w.openReportFile(pedido, false));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Taken before the view opens, because opening it empties the shortcuts of the report's
    // actions.
    const auto antes = atalhos(w);
    ASSERT_FALSE(antes.isEmpty());

    auto* vista = w.findChild<ReportPivexView*>(QStringLiteral("reportPivexView"));
    ASSERT_TRUE(vista);
    // The view is a page of a stacked widget, so the stack's current widget tells which of the
    // two, report or view, the user has in front.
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
    // The context carries the absolute path, hence the conversion before comparing.
    EXPECT_EQ(vista->attendanceContext().reportFile, QFileInfo(arquivo).absoluteFilePath());

    // While the view is up, Ctrl+S is not the report's Save.
    w.markDirty();
    // Precondition of the check after Ctrl+S: a report that was not modified would look the same
    // whether or not it had been saved.
    ASSERT_TRUE(w.isModified());
    for (QAction* a : w.findChildren<QAction*>()) {
        bool daVista = false;
        // Climbs from the action through its parents. An action that has the view among its
        // ancestors keeps its shortcuts and is left out of the check.
        for (QObject* o = a; o; o = o->parent()) daVista = daVista || o == vista;
        if (!daVista) {
            EXPECT_TRUE(a->shortcuts().isEmpty()) << a->text().toStdString();
        }
    }
    auto* salvarVista = vista->findChild<QAction*>(QStringLiteral("pivexSaveAction"));
    ASSERT_TRUE(salvarVista);
    // The spy is connected before the key is pressed, so a trigger that comes at once is counted
    // too.
    QSignalSpy salvou(salvarVista, &QAction::triggered);
    ASSERT_TRUE(pressionarNoFoco(&w, Qt::Key_S, Qt::ControlModifier));
    ASSERT_TRUE(esperarAte([&] { return salvou.count() > 0; }));
    // One press, one trigger. Qt triggers neither of two actions that compete for the same
    // shortcut in a window, so the report's Save has to give up Ctrl+S for this count to be
    // reached.
    EXPECT_EQ(salvou.count(), 1);
    // Still modified: the keystroke ran the view's save and left the report's alone.
    EXPECT_TRUE(w.isModified());
    // F4 is the view's entry now, not the report's properties dialog.
    ASSERT_TRUE(pressionarNoFoco(&w, Qt::Key_F4));
    // The view has no window status line of its own; its message is passed on to the editor's,
    // which is where the text is looked for.
    EXPECT_TRUE(esperarAte([&] {
        return w.statusText() == QLatin1String("Drawing properties will remain in the current workflow.");
    })) << w.statusText().toStdString();

    auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
    ASSERT_TRUE(voltar);
    EXPECT_EQ(voltar->text(), QStringLiteral("Back to report"));
    QTest::mouseClick(voltar, Qt::LeftButton);
    EXPECT_NE(pilha->currentWidget(), vista);
    EXPECT_TRUE(w.menuBar()->isVisible());
    // The request's callback runs once for one click on the back button.
    EXPECT_EQ(navegar, 1);
    // Compares names and key sequences together: an action that lost its shortcut, or got back a
    // different one, makes the maps differ.
    EXPECT_EQ(atalhos(w), antes);
    // The same keystroke as before now reaches the report's Save, seen by the modified flag going
    // down.
    ASSERT_TRUE(pressionarNoFoco(&w, Qt::Key_S, Qt::ControlModifier));
    EXPECT_TRUE(esperarAte([&] { return !w.isModified(); }));
}

// Checks the docks' static properties first, then their places, then the toggles, and the print
// list last. The toggles run in pairs so that the later checks still find the docks shown or
// hidden as they started.
TEST(EditorVistaAchados, TheNineDocksStandInTheirDefaultPlacesAndTheViewMenuTogglesEach) {
    EditorComVista comVista;
    EditorTeste& e = comVista.e;
    // Two pictures for the print list, which fills on the dock's first show.
    QImage foto(300, 200, QImage::Format_RGB32);
    // One plain colour, so that the thumbnail can be recognised further down by a single pixel.
    foto.fill(Qt::red);
    ASSERT_TRUE(foto.save(e.paciente + QStringLiteral("/foto.png")));
    // Text under a picture's name: the list has to keep the entry although no thumbnail can be
    // made from it.
    tocar(e.paciente + QStringLiteral("/p0_ruim.jpg"), "nao e imagem");
    ReportPivexView* vista = abrirVista(e, QSize(1600, 1000));
    ASSERT_TRUE(vista);

    // The areas open to the movable docks: left, top and bottom. The right side is missing because
    // it belongs to the fixed tab group.
    const auto esquerda = Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
    const auto soltas =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    // One row per dock. The flag `soltas` decides two expectations together: true means closable,
    // movable and floatable on the left, top or bottom; false means closable only, and confined to
    // the right.
    struct Caso {
        const char* nome;
        const char* titulo;
        bool soltas;
    };
    // The order of the rows is the order of `docks()`, since the loop compares them index by
    // index.
    const Caso casos[] = {{"pivexDockOdontograma", "Odontogram", true},
                          {"pivexDockInfo", "Information", true},
                          {"pivexDockFindings", "Tooth Findings", true},
                          {"pivexDockWordPreview", "Word Preview", true},
                          {"pivexDockTools", "Tools", false},
                          {"pivexDockGenerate", "Generate", false},
                          {"pivexDockObservations", "OBS", false},
                          {"pivexDockPrint", "Print", false},
                          {"pivexDockGaleriaOzra", "Galeria Ozra", true}};
    // Fatal on purpose: the loop below indexes up to 8, which is out of range in a shorter list.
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
    auto porNome = [&](const char* n) { return vista->findChild<QDockWidget*>(QLatin1String(n)); };
    // A docked QDockWidget has its main window as parent, which gives the inner window without the
    // view having to expose it.
    auto* interna = qobject_cast<QMainWindow*>(porNome("pivexDockTools")->parentWidget());
    ASSERT_TRUE(interna);
    // The central widget and the docked docks are children of the same inner window, so their
    // geometries share one coordinate system and can be compared directly.
    const QRect centro = interna->centralWidget()->geometry();
    EXPECT_LE(porNome("pivexDockOdontograma")->geometry().right(), centro.left());
    EXPECT_GE(porNome("pivexDockTools")->geometry().left(), centro.right());
    // The expected layout on the left: the odontogram on top, information and tooth findings side
    // by side under it, and the Word preview below those.
    EXPECT_LT(porNome("pivexDockInfo")->geometry().right(), porNome("pivexDockFindings")->geometry().left());
    EXPECT_LT(porNome("pivexDockOdontograma")->geometry().bottom(), porNome("pivexDockInfo")->geometry().top());
    EXPECT_LT(porNome("pivexDockInfo")->geometry().bottom(), porNome("pivexDockWordPreview")->geometry().top());
    EXPECT_FALSE(porNome("pivexDockGaleriaOzra")->isVisible());
    // One tab group on the right, the tools in front.
    QTabBar* abas = nullptr;
    // The inner window's own tab bars: the docks' pages have theirs.
    for (QTabBar* b : interna->findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (b->isVisible() && b->count() == 4) abas = b;
    // The group is recognised by its four tabs: Tools, Generate, OBS and Print. Without the check,
    // the reads below would go through a null pointer if the docks were not tabbed together.
    ASSERT_TRUE(abas);
    EXPECT_EQ(abas->tabText(abas->currentIndex()), QStringLiteral("Tools"));
    EXPECT_EQ(abas->tabText(0), QStringLiteral("Tools"));
    EXPECT_EQ(abas->tabText(3), QStringLiteral("Print"));
    // Asks the main window itself which docks share the tools' tab group, since the tab texts
    // alone do not identify the dock objects.
    for (const char* n : {"pivexDockGenerate", "pivexDockObservations", "pivexDockPrint"}) {
        EXPECT_TRUE(interna->tabifiedDockWidgets(porNome("pivexDockTools")).contains(porNome(n))) << n;
    }

    // Each dock is hidden and shown again from its View-menu action.
    QMenu* exibir = vista->viewMenu();
    ASSERT_TRUE(exibir);
    for (QDockWidget* d : vista->docks()) {
        QAction* acao = nullptr;
        // The menu entries are matched by text, so an entry has to carry exactly its dock's window
        // title.
        for (QAction* a : exibir->actions())
            if (a->text() == d->windowTitle()) acao = a;
        ASSERT_TRUE(acao) << d->objectName().toStdString();
        // `isHidden` tells whether the dock itself was hidden, independent of whether its
        // ancestors are on screen.
        const bool antes = !d->isHidden();
        acao->trigger();
        EXPECT_EQ(!d->isHidden(), !antes) << d->objectName().toStdString();
        // The second trigger undoes the first. The gallery, hidden at the start, is shown and then
        // hidden again; the others go the opposite way.
        acao->trigger();
        EXPECT_EQ(!d->isHidden(), antes) << d->objectName().toStdString();
    }

    // The print list fills when its tab comes to the front.
    auto* lista = vista->findChild<QListWidget*>(QStringLiteral("pivexPrintImageList"));
    ASSERT_TRUE(lista);
    // Still empty after the toggles above, so hiding and showing the docks is not what fills the
    // list.
    EXPECT_EQ(lista->count(), 0);
    porNome("pivexDockPrint")->raise();
    // Filling may take a turn of the event loop, hence the wait. Fatal, because `item(0)` and
    // `item(1)` are null in a shorter list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->count() == 2; }, 2000));
    // The label's prefix comes with the file's name: `p0_ruim.jpg` is listed as a panoramic, ahead
    // of `foto.png`, which counts as loose.
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Panoramica - p0_ruim.jpg"));
    // The unreadable file keeps its row and merely has no icon.
    EXPECT_TRUE(lista->item(0)->icon().isNull());
    EXPECT_EQ(lista->item(1)->text(), QStringLiteral("Avulsa - foto.png"));
    ASSERT_FALSE(lista->item(1)->icon().isNull());
    // QIcon keeps a pixmap's proportions, so for a 300 x 200 picture the height can come out below
    // 64. The middle is therefore computed from the image returned, not from the size asked for.
    const QImage icone = lista->item(1)->icon().pixmap(64, 64).toImage();
    EXPECT_EQ(icone.width(), 64);
    EXPECT_EQ(icone.pixelColor(icone.width() / 2, icone.height() / 2), QColor(Qt::red));
}

// Opens the menus with real clicks and reads the answer in the editor window's status line, not in
// the view's label. At the end two entries that do work, Generate Document and Close, are
// triggered directly.
TEST(EditorVistaAchados, EachNotAvailableMenuEntryClickedSaysSoInTheWindowStatusLine) {
    EditorComVista comVista;
    EditorTeste& e = comVista.e;
    ReportPivexView* vista = abrirVista(e, QSize(1180, 720));
    ASSERT_TRUE(vista);
    ReportEditorWindow& w = *e.janela;
    auto* barra = vista->findChild<QMenuBar*>();
    ASSERT_TRUE(barra);
    const QStringList menus{"File", "Edit", "View", "Registration", "Report"};
    QStringList titulos;
    for (QAction* a : barra->actions()) titulos << a->text();
    // Compares the whole list, so a missing, extra or reordered menu is noticed as well.
    EXPECT_EQ(titulos, menus);

    struct Caso {
        const char* menu;
        const char* item;
        const char* status;
    };
    // The status texts are all different. A message left by the previous row can therefore not
    // pass for the answer to the next one.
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
        ASSERT_TRUE(clicarNoMenu(barra, menu, c.item));
        // The status line is polled for up to two seconds; on a timeout the text actually standing
        // there is printed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.statusText() == QLatin1String(c.status); }, 2000))
            << w.statusText().toStdString();
        // The popup must have closed, or it would stay in the way of the next row's click on the
        // menu bar.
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
    for (QAction* a : arquivo->actions())
        if (a->text() == QLatin1String("Close")) a->trigger();
    // Last on purpose: Close hides the view, and with it the menus used above.
    EXPECT_FALSE(vista->isVisible());
}

// Runs the whole path once per language with a fresh editor: open, photograph, rearrange,
// photograph, go back, photograph. Texts and visibility are asserted along the way; the pictures
// are written under the build directory for looking at.
TEST(EditorVistaAchados, ScreenshotsInBothLanguagesWithTheDocksRearrangedAndBack) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-view");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const char* idioma : {"pt", "en"}) {
        SCOPED_TRACE(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt");
        // Declared before the editor, so the language is set when the window and the view build
        // their texts, and the object outlives them both at the end of the pass.
        Idioma lingua{QString::fromLatin1(idioma)};
        EditorComVista comVista;
        EditorTeste& e = comVista.e;
        // Written before the view is opened, because the label gets its text from the
        // configuration at that point.
        configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral("Clinica Sorriso"), false);
        ReportPivexView* vista = abrirVista(e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        ReportEditorWindow& w = *e.janela;
        auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
        EXPECT_EQ(voltar->text(), pt ? QStringLiteral("Voltar ao relatorio") : QStringLiteral("Back to report"));
        EXPECT_EQ(vista->findChild<QMenuBar*>()->actions().first()->text(),
                  pt ? QStringLiteral("Arquivo") : QStringLiteral("File"));
        const QImage tela = w.grab().toImage();
        // The clinic's name is drawn: pixels far from the label's background.
        auto* clinica = vista->findChild<QLabel*>(QStringLiteral("pivexClinicLabel"));
        const QImage rotulo = clinica->grab().toImage();
        // The corner pixel stands for the label's background, which avoids tying the test to the
        // colours of a theme.
        const int fundo = qGray(rotulo.pixel(0, 0));
        // Counts the pixels whose grey level is more than 80 away from the background. With a
        // background of 240, for instance, a pixel of 100 counts (140 away) and one of 200 does
        // not (40 away). More than 20 such pixels are taken as drawn text.
        int tinta = 0;
        for (int y = 0; y < rotulo.height(); ++y)
            for (int x = 0; x < rotulo.width(); ++x) tinta += std::abs(qGray(rotulo.pixel(x, y)) - fundo) > 80;
        EXPECT_GT(tinta, 20);
        ASSERT_TRUE(tela.save(pasta + QStringLiteral("/findings-view-%1.png").arg(QLatin1String(idioma))));

        // Rearranged: the gallery shown from the View menu, the print tab in front.
        for (QAction* a : vista->viewMenu()->actions())
            if (a->text() == QLatin1String("Galeria Ozra")) a->trigger();
        // The dock is found by its object name, which is the same in both languages, while the
        // menu and button texts change.
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockPrint"))->raise();
        QTest::qWait(100);
        EXPECT_TRUE(vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"))->isVisible());
        ASSERT_TRUE(w.grab().toImage().save(
            pasta + QStringLiteral("/findings-view-rearranged-%1.png").arg(QLatin1String(idioma))));
        QTest::mouseClick(voltar, Qt::LeftButton);
        // The way back must work from a rearranged view too, not just from the default one.
        EXPECT_FALSE(vista->isVisible());
        EXPECT_TRUE(w.canvas()->isVisible());
        ASSERT_TRUE(
            w.grab().toImage().save(pasta + QStringLiteral("/back-to-report-%1.png").arg(QLatin1String(idioma))));
    }
}

namespace {

/// The editor's report with a frame of the report and a findings drawing
/// (marked "auto"), opened in the window and then in the view.
struct VistaComDesenho {
    // Holds the editor and its window, so the pointers below are usable as long as this struct
    // lives.
    EditorComVista comVista;
    // Stays null when the window is not exposed or the ribbon button is missing. The constructor
    // cannot use the fatal assertions, so the tests check this pointer before anything else.
    ReportPivexView* vista = nullptr;
    // The report handed to the editor, kept to prove that the view's edits do not reach it.
    CPaginaImpressao* original = nullptr;

    VistaComDesenho() {
        EditorTeste& e = comVista.e;
        // Comes with one object, the report's own frame. The drawing appended next therefore has
        // index 1, and both are counted by `objetos()`.
        original = paginaComQuadro();
        CDesenho* achado = quadroCheio(320, 120, 420, 220, qRgb(30, 30, 200));
        // The mark that makes this drawing one of the findings: the view's canvas lets it be
        // selected and refuses the frame, which has no such mark.
        achado->grupoVisivel = QStringLiteral("auto");
        original->desenhos << achado;
        // Set before `setReport`, since the request on the next line is built from this path.
        original->caminho = e.paciente + QStringLiteral("/laudo.rel.xml");
        e.janela->setReport(original, e.pedido(original->caminho));
        ReportEditorWindow& w = *e.janela;
        w.resize(1400, 900);
        w.show();
        if (!QTest::qWaitForWindowExposed(&w) || !botaoPivex(w)) return;
        QTest::mouseClick(botaoPivex(w), Qt::LeftButton);
        vista = w.findChild<ReportPivexView*>(QStringLiteral("reportPivexView"));
        QTest::qWait(100);
    }
    ReportEditorWindow& janela() { return *comVista.e.janela; }
    // Counts the objects of the view's working copy, not those of `original`. Valid only while
    // `vista` is set and a report has been handed to it.
    int objetos() const { return vista->workingReport()->desenhos.size(); }
};

bool recebeTextoTeste(const QWidget* w) {
    // The kinds of widget that keep typed keys for themselves. A null pointer gives false, because
    // `qobject_cast` passes null through; so the result of `focusWidget()` can be handed in even
    // when nothing has the focus.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

/// Focus on `alvo` in its active window, then the key, as typed there.
bool teclar(QWidget* alvo, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return pressionarNoFoco(alvo, tecla, mods);
}

}  // namespace

// Follows one findings drawing through selection, deletion, undo and redo, while the editor's
// report is watched for side effects. The object count is the measure throughout: 2 with the
// drawing in place, 1 with it deleted.
TEST(EditorVistaAchados, TheDocumentIsACopyOfTheReportAndTheViewsKeysActOnTheCopyOnly) {
    VistaComDesenho v;
    ASSERT_TRUE(v.vista && v.vista->isVisible());
    ReportCanvas* canvas = v.vista->documentCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->objectName(), QStringLiteral("pivexPreview"));
    EXPECT_TRUE(canvas->isPivexMode());
    ASSERT_TRUE(v.vista->workingReport());
    // A different page object; the check on `desenhos[1]` below adds that the drawings were
    // duplicated as well, and are not shared between two pages.
    EXPECT_NE(v.vista->workingReport(), v.original);
    ASSERT_EQ(v.objetos(), 2);
    EXPECT_NE(v.vista->workingReport()->desenhos[1], v.original->desenhos[1]);

    // In findings mode only the findings' own drawing can be selected.
    canvas->selectObject(0);
    // The frame is refused, and -1 means that nothing is selected.
    EXPECT_EQ(canvas->selectedIndex(), -1);
    canvas->selectObject(1);
    ASSERT_EQ(canvas->selectedIndex(), 1);

    // Delete in the print filter is the field's: a character goes, the
    // findings drawing stays selected.
    auto* filtro = v.vista->findChild<QLineEdit*>(QStringLiteral("pivexPrintFilter"));
    ASSERT_TRUE(filtro);
    // Brought to the front first, so that the filter is on screen and can take the focus.
    v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockPrint"))->raise();
    filtro->setText(QStringLiteral("ab"));
    // With the cursor before the "a", Delete has a character to remove. At the end of the text it
    // would change nothing, and the check could not tell where the key went.
    filtro->setCursorPosition(0);
    ASSERT_TRUE(teclar(filtro, Qt::Key_Delete));
    EXPECT_EQ(filtro->text(), QStringLiteral("b"));
    // The count and the selection together show that the key stopped at the field: had it gone on
    // to the view, the selected drawing would be gone.
    EXPECT_EQ(v.objetos(), 2);
    EXPECT_EQ(canvas->selectedIndex(), 1);

    // "+" and "-" typed into a line edit, a text edit and a spin box of the
    // view are written there, Ctrl and all.
    auto* ferramentas = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"));
    ferramentas->raise();
    // A text edit and a spin box are added to the tools page for this test, to cover the remaining
    // kinds of input widget inside the view.
    auto* extra = new QWidget(ferramentas->widget());
    ferramentas->widget()->layout()->addWidget(extra);
    auto* corpo = new QVBoxLayout(extra);
    auto* texto = new QTextEdit(extra);
    auto* giro = new QSpinBox(extra);
    // The negative minimum matters: a spin box whose range starts at 0 refuses a typed minus.
    giro->setRange(-99, 99);
    corpo->addWidget(texto);
    corpo->addWidget(giro);
    QTest::qWait(50);
    // Removes the "b" left from the Delete check, so the field ends up with the two typed signs
    // alone.
    filtro->clear();
    ASSERT_TRUE(teclar(filtro, Qt::Key_Plus));
    ASSERT_TRUE(teclar(filtro, Qt::Key_Minus));
    EXPECT_EQ(filtro->text(), QStringLiteral("+-"));
    ASSERT_TRUE(teclar(texto, Qt::Key_Minus));
    ASSERT_TRUE(teclar(texto, Qt::Key_Plus));
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("-+"));
    // Emptied first, so the minus is the first character and the text reads "-5" rather than a
    // sign typed behind the initial 0.
    giro->clear();
    ASSERT_TRUE(teclar(giro, Qt::Key_Minus));
    ASSERT_TRUE(teclar(giro, Qt::Key_5));
    EXPECT_EQ(giro->text(), QStringLiteral("-5"));

    // Delete on the document deletes the selected findings drawing of the
    // copy; the editor's report keeps both objects. Ctrl+Z, the view's
    // Undo, brings it back and Ctrl+Shift+Z takes it away again.
    ASSERT_TRUE(teclar(canvas, Qt::Key_Delete));
    EXPECT_EQ(v.objetos(), 1);
    EXPECT_EQ(v.original->desenhos.size(), 2);
    // The count goes 1, 2, 1, 2 over undo, redo and undo, so the steps below start with the
    // drawing back in place.
    ASSERT_TRUE(teclar(canvas, Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(v.objetos(), 2);
    ASSERT_TRUE(teclar(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(v.objetos(), 1);
    ASSERT_TRUE(teclar(canvas, Qt::Key_Z, Qt::ControlModifier));
    ASSERT_EQ(v.objetos(), 2);
    // The copy still counts as changed after the last undo, although its objects are the same in
    // number as at the start.
    EXPECT_TRUE(v.vista->overlayDirty());

    // A key in another window is not the view's; in one of the view's
    // floating docks it is (the focus stays on the document, so that no
    // text field takes the key either way).
    canvas->selectObject(1);
    // Makes the editor's window active and focuses the canvas explicitly, so the focus is known
    // before another window is opened.
    QApplication::setActiveWindow(&v.janela());
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), canvas);
    // A top-level window without a parent, so nothing links its button to the view.
    QWidget outra;
    auto* botao = new QPushButton(QStringLiteral("x"), &outra);
    outra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outra));
    // Guards the meaning of the next check. With the focus in a text field the drawing would
    // survive for that reason, and not because the key belonged to another window.
    ASSERT_FALSE(recebeTextoTeste(QApplication::focusWidget()));
    // `keyClick` delivers the key to the button it is given, whatever widget has the focus. The
    // drawing is selected, so a view that took the key would bring the count down to 1.
    QTest::keyClick(botao, Qt::Key_Delete);
    EXPECT_EQ(v.objetos(), 2);
    auto* info = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"));
    auto* noDock = new QPushButton(QStringLiteral("y"), info->widget());
    // Floating makes the dock a window of its own, but it remains a descendant of the view. That
    // ancestry, not the window, decides whether the key is the view's.
    info->setFloating(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    ASSERT_FALSE(recebeTextoTeste(QApplication::focusWidget()));
    QTest::keyClick(noDock, Qt::Key_Delete);
    // Same key and same selection as with the foreign window, opposite result: the drawing is
    // deleted.
    EXPECT_EQ(v.objetos(), 1);

    // Handed again unchanged, the copy stays; marked stale, it is made anew.
    const CPaginaImpressao* copia = v.vista->workingReport();
    v.vista->setReport(v.original, QString());
    // The same pointer: handing over the same report again must not throw away the edits made in
    // the view.
    EXPECT_EQ(v.vista->workingReport(), copia);
    v.vista->clearPreviewFlag();
    v.vista->setReport(v.original, QString());
    // Judged by the count and not by the pointer, because a new page may be allocated at the
    // address of one just freed.
    EXPECT_EQ(v.objetos(), 2);
}

// Uses a view on its own, without an editor window, so that the test decides when it is destroyed.
TEST(EditorVistaAchados, ThePrintListShowsTwoColumnsAndTheCloseHookRunsOnceAtTheEnd) {
    // A widget needs an existing QApplication, so this comes before the view is constructed.
    QApplication* app = qobject_cast<QApplication*>(aplicacao());
    ASSERT_TRUE(app);
    int fechou = 0;
    auto* vista = new ReportPivexView();
    // The hook holds a reference to `fechou`, which is declared before the view and outlives it,
    // since the hook runs during the deletion.
    vista->setCloseHook([&fechou] { ++fechou; });
    auto* lista = vista->findChild<QListWidget*>(QStringLiteral("pivexPrintImageList"));
    ASSERT_TRUE(lista);
    struct Caso {
        int largura;
        QSize grade;
    };
    // Half of the width less 20, in whole pixels; a half of 0 (widths 20
    // and 21) leaves the grid as it was.
    const Caso casos[] = {{420, QSize(200, 120)},
                          {21, QSize(200, 120)},
                          {20, QSize(200, 120)},
                          {300, QSize(140, 120)},
                          {22, QSize(1, 120)}};
    for (const Caso& c : casos) {
        // The event is built by hand and sent synchronously. The width comes from the event, and
        // the widget itself is not resized, so no layout can interfere.
        QResizeEvent evento(QSize(c.largura, 300), lista->size());
        QCoreApplication::sendEvent(lista, &evento);
        EXPECT_EQ(lista->gridSize(), c.grade) << c.largura;
    }
    delete vista;
    // Not yet called before the deletion would also have to hold: the total is exactly 1, with the
    // deletion as the last thing that happened to the view.
    EXPECT_EQ(fechou, 1);
    // The filter went with the view: later events reach no freed object.
    QWidget depois;
    QResizeEvent evento(QSize(50, 50), QSize(10, 10));
    QCoreApplication::sendEvent(&depois, &evento);
    // Still 1 after a resize of an unrelated widget, so the hook is not run a second time.
    EXPECT_EQ(fechou, 1);
}

// The dialogs are answered through the scripted seam, which notes what it was shown and rejects
// it. Afterwards a stored setting and the microphone shortcut signal show that cancelling had no
// effect.
TEST(EditorVistaAchados, TheRegistrationAndSettingsEntriesOpenTheirDialogsAndCancelledTheyChangeNothing) {
    EditorComVista comVista;
    EditorTeste& e = comVista.e;
    ReportPivexView* vista = abrirVista(e, QSize(1180, 720));
    ASSERT_TRUE(vista);
    // A known value to compare with at the end; any value written by a rejected settings dialog
    // would replace it.
    configuracaoGlobal()->gravarValor(QStringLiteral("ZoomOdonto"), QStringLiteral("150"), false);
    QSignalSpy atalho(vista, &ReportFindingsPage::atalhoMicrofoneAlteradoRequested);
    struct Caso {
        const char* menu;
        const char* item;
        const char* dialogo;
        const char* titulo;
        bool indisponivel;  ///< the dialog says its editing comes later
    };
    // The flag is false in these rows: the dialogs are expected to be complete, without the notice
    // that editing is not available.
    const Caso casos[] = {
        {"pivexRegistrationMenu", "Descriptions", "pivexDescricoesListDialog", "Report Descriptions", false},
        {"pivexRegistrationMenu", "Regions", "pivexRegioesDialog", "Region Registration", false},
        {"pivexViewMenu", "Settings", "pivexSettingsDialog", "Settings", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.item);
        // Declared inside the loop, so a row cannot pass with the name or title of the dialog
        // before it.
        QString nome, titulo, texto;
        bool modal = false;
        // Registered before the menu click, because the dialog runs inside that click and needs
        // its answer ready. The values are copied out here, as the dialog may be gone once the
        // answer is returned.
        e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
            nome = d->objectName();
            titulo = d->windowTitle();
            modal = d->isModal();
            if (auto* l = d->findChild<QLabel*>(QStringLiteral("pivexDialogNotAvailable"))) texto = l->text();
            return int(QDialog::Rejected);
        });
        const int antes = e.roteiro.roteiro.dialogosExecutados;
        ASSERT_TRUE(
            clicarNoMenu(vista->findChild<QMenuBar*>(), vista->findChild<QMenu*>(QLatin1String(c.menu)), c.item));
        // Exactly one more dialog: neither none, nor a second one opened from the first.
        EXPECT_EQ(e.roteiro.roteiro.dialogosExecutados, antes + 1);
        EXPECT_EQ(nome, QLatin1String(c.dialogo));
        EXPECT_EQ(titulo, QLatin1String(c.titulo));
        EXPECT_TRUE(modal);
        // Without the notice's label the text stays empty, which does not end with the sentence
        // and so matches false.
        EXPECT_EQ(texto.endsWith(QStringLiteral("is not available in this version yet.")), c.indisponivel)
            << texto.toStdString();
    }
    EXPECT_EQ(atalho.count(), 0);
    EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("ZoomOdonto")), QStringLiteral("150"));
}

// The catalogue from the findings view, in each language: "Cadastro ▸
// Descrições" opens the list; "Novo", a name, the reference " R1 " and
// "Salvar" put the row in the table and "R1" in the catalogue file (read
// back by python3's json module); "Configurações" opens the settings, whose
// OK tells the status line. The three dialogs are photographed.
TEST(EditorVistaAchados, ADescriptionMadeFromTheRegistrationMenuReachesTheFileAndTheSettingsOpen) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings-catalogue");
    QDir().mkpath(pasta);
    // Expects Qt's message about size hints, which some platform plugins print when a window is
    // shown.
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        const bool pt = idioma[0] == 'p';
        // The first two letters of the language name the pictures: "pt-BR" gives `pt.png`, so the
        // two passes do not overwrite each other.
        const QString sufixo = QLatin1String(idioma).left(2) + QStringLiteral(".png");
        Idioma lingua{QLatin1String(idioma)};
        EditorComVista comVista;
        EditorTeste& e = comVista.e;
        const QString arquivo = caminhoDados(QStringLiteral("/descricoes.json"));
        // Removed in both passes, so the catalogue starts without the row made in the other
        // language and the table is expected to hold exactly one.
        QFile::remove(arquivo);
        ReportPivexView* vista = abrirVista(e, QSize(1180, 720));
        ASSERT_TRUE(vista);
        auto* barra = vista->findChild<QMenuBar*>();
        // The answering function gets the dialog before it is on screen. It is shown here and
        // waited for, so that it can be photographed and typed into.
        const auto mostrar = [](QDialog* d) {
            d->show();
            return QTest::qWaitForWindowExposed(d);
        };
        QStringList linhas;
        // Answers are nested as the dialogs are: this one handles the list, and from inside it
        // registers the answer for the description dialog that "Novo" opens.
        e.roteiro.roteiro.responderDialogo([&](QDialog* lista) {
            EXPECT_EQ(lista->objectName(), QStringLiteral("pivexDescricoesListDialog"));
            EXPECT_TRUE(mostrar(lista));
            EXPECT_TRUE(lista->grab().save(pasta + QStringLiteral("/descricoes-") + sufixo));
            // Must come before the click on "Novo", which does not return until the inner dialog
            // has been answered.
            e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
                EXPECT_EQ(d->objectName(), QStringLiteral("pivexDescriptionDialog"));
                EXPECT_TRUE(mostrar(d));
                QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtNomeDescricao")), "Carie oclusal");
                QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("txtReferenciaDescricao")), " R1 ");
                EXPECT_TRUE(d->grab().save(pasta + QStringLiteral("/descricao-") + sufixo));
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSalvarDescricao")), Qt::LeftButton);
                // Hands back the result the Save button has set, instead of deciding one here; a
                // refused save would therefore show up as such.
                return d->result();
            });
            QTest::mouseClick(lista->findChild<QPushButton*>(QStringLiteral("btnNovaDescricao")), Qt::LeftButton);
            auto* tabela = lista->findChild<QTableWidget*>(QStringLiteral("tblDescricoes"));
            // Read after the inner dialog has closed and before the list does, as the table goes
            // with its dialog. Name and reference are joined, giving "Carie oclusal|R1" for the
            // new row.
            for (int i = 0; tabela && i < tabela->rowCount(); ++i)
                linhas << tabela->item(i, 0)->text() + QLatin1Char('|') + tabela->item(i, 1)->text();
            QTest::mouseClick(lista->findChild<QPushButton*>(QStringLiteral("btnFecharDescricoes")), Qt::LeftButton);
            return lista->result();
        });
        ASSERT_TRUE(clicarNoMenu(barra, vista->findChild<QMenu*>(QStringLiteral("pivexRegistrationMenu")),
                                 pt ? "Descrições" : "Descriptions"));
        EXPECT_EQ(linhas, QStringList{QStringLiteral("Carie oclusal|R1")});
        QProcess python;
        // A parser outside the program reads the file, so an error shared by the program's own
        // writer and reader cannot hide. It prints the references of all entries, which also shows
        // that there is just one.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json,sys; print(json.dumps([d['referencia'] for d in "
                                     "json.load(open(sys.argv[1], encoding='utf-8'))]))"),
                      arquivo});
        // Also false when the process could not be started, so the empty output is not compared
        // for nothing.
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray(R"(["R1"])"));

        QString status;
        // Listens to the view's signal directly and keeps the last message; connected before the
        // settings open, since OK sends it from inside the click.
        QObject::connect(vista, &ReportFindingsPage::statusMessageRequested,
                         [&status](const QString& s) { status = s; });
        e.roteiro.roteiro.responderDialogo([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("pivexSettingsDialog"));
            EXPECT_TRUE(mostrar(d));
            EXPECT_TRUE(d->grab().save(pasta + QStringLiteral("/configuracoes-") + sufixo));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOkConfiguracoes")), Qt::LeftButton);
            return d->result();
        });
        ASSERT_TRUE(clicarNoMenu(barra, vista->findChild<QMenu*>(QStringLiteral("pivexViewMenu")),
                                 pt ? "Configurações" : "Settings"));
        EXPECT_EQ(status, QStringLiteral("Configurações salvas."));
        // OK with no field touched leaves the bold option stored as "N".
        EXPECT_EQ(configuracaoGlobal()->valor(QStringLiteral("Negrito")), QStringLiteral("N"));
    }
}

// Uses two editors in turn. The first saves an arrangement that differs from the default, the
// second must come up with it, keep it when the question is answered No, and lose it on Yes.
TEST(EditorVistaAchados, TheDocksArrangementIsSavedPerOdontogramTypeAndRestoredToTheDefault) {
    const QString chave = QStringLiteral("PivexDockLayout_tom/state");
    // Looks the arrangement up again on each call. A missing entry gives an empty array, which is
    // how the checks below tell "saved" from "forgotten".
    auto salvo = [&] {
        return QSettings(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat).value(chave).toByteArray();
    };
    {
        // The inner block destroys this editor before the next one is made, so the arrangement can
        // pass between them only through the stored settings.
        EditorComVista comVista;
        EditorTeste& e = comVista.e;
        ReportPivexView* vista = abrirVista(e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        auto* galeria = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
        ASSERT_FALSE(galeria->isVisible());
        // The gallery is hidden by default. Showing it gives the saved state something that a
        // default layout would not have.
        galeria->show();
        auto* barra = vista->findChild<QMenuBar*>();
        auto* arquivo = vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu"));
        ASSERT_TRUE(clicarNoMenu(barra, arquivo, "Save Tabs"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !salvo().isEmpty(); }, 2000));
        EXPECT_EQ(e.janela->statusText(),
                  QStringLiteral("Posição das janelas salva para o odontograma \"tomografico\"."));
    }
    {
        // The next view of the same type comes back with the gallery shown.
        EditorComVista comVista;
        EditorTeste& e = comVista.e;
        ReportPivexView* vista = abrirVista(e, QSize(1400, 900));
        ASSERT_TRUE(vista);
        auto* galeria = vista->findChild<QDockWidget*>(QStringLiteral("pivexDockGaleriaOzra"));
        // Nothing in this block has shown the gallery, so it can only be visible through the
        // restored arrangement.
        EXPECT_TRUE(galeria->isVisible());

        // Restore Tabs asks first: No keeps everything.
        auto* barra = vista->findChild<QMenuBar*>();
        auto* arquivo = vista->findChild<QMenu*>(QStringLiteral("pivexFileMenu"));
        // The answer is queued before the click, because the question is asked while the menu
        // entry is being handled.
        e.roteiro.roteiro.responder(CInteracaoUsuario::Nao);
        ASSERT_TRUE(clicarNoMenu(barra, arquivo, "Restore Tabs"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !e.roteiro.roteiro.mostradas.isEmpty(); }, 2000));
        EXPECT_EQ(e.roteiro.roteiro.mostradas.last().texto, QStringLiteral("Restore the windows?"));
        EXPECT_TRUE(galeria->isVisible());
        // After No, both the layout on screen and the stored one must be untouched.
        EXPECT_FALSE(salvo().isEmpty());
        // Yes: the default arrangement, the type's arrangement forgotten.
        e.roteiro.roteiro.responder(CInteracaoUsuario::Sim);
        ASSERT_TRUE(clicarNoMenu(barra, arquivo, "Restore Tabs"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !galeria->isVisible(); }, 2000));
        // The stored entry is removed, not overwritten with the default, so the next view of this
        // type starts without a saved arrangement.
        EXPECT_TRUE(salvo().isEmpty());
        EXPECT_EQ(e.janela->statusText(), QStringLiteral("Janelas restauradas ao padrão."));

        // Restore Window Positions asks nothing and says so.
        const int perguntas = e.roteiro.roteiro.mostradas.size();
        vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"))->hide();
        ASSERT_TRUE(clicarNoMenu(barra, arquivo, "Restore Window Positions"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return e.janela->statusText() == QStringLiteral("Posição dos painéis restaurada ao padrão."); },
            2000));
        EXPECT_EQ(e.roteiro.roteiro.mostradas.size(), perguntas);
    }
}

namespace {

/// Whether some pixel within one of `p` in `figura` is the outline of the
/// selected region (its yellow).
bool contornoEm(const QImage& figura, const QPointF& p) {
    // Looks at a block of 3 x 3 pixels, which absorbs the rounding of widget coordinates and a
    // blended edge. The point has to lie at least one pixel inside the picture.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = figura.pixelColor(qRound(p.x()) + dx, qRound(p.y()) + dy);
            // Strong red and green with little blue. White passes the first two limits and fails
            // the last one, so a light background is not mistaken for the outline.
            if (c.red() > 200 && c.green() > 150 && c.blue() < 90) return true;
        }
    return false;
}

/// The findings view opened through "Open in Pivex", its odontogram dock
/// showing the test's picture and region tree at 100 %.
struct VistaComOdontograma {
    EditorComVista comVista;
    // Either pointer stays null if its widget is not found, and the constructor then stops early;
    // the tests assert both before using them.
    ReportPivexView* vista = nullptr;
    ReportPivexAnnotationCanvas* canvas = nullptr;
    QString figura;

    VistaComOdontograma() {
        vista = abrirVista(comVista.e, QSize(1400, 900));
        if (!vista) return;
        canvas = vista->findChild<ReportPivexAnnotationCanvas*>(QStringLiteral("pivexAnnotationCanvas"));
        if (!canvas) return;
        figura = gravarFigura(comVista.e.paciente);
        // Puts in the test's own region tree, so the references and outlines checked later are
        // known coordinates of this picture.
        canvas->setRegions(arvoreTeste());
        // The second path is the annotations file that goes with the picture; `saveAnnotations`
        // writes to it later.
        canvas->loadImage(figura, comVista.e.paciente + QStringLiteral("/1adulto.pt"));
        canvas->setZoom(100);
        QTest::qWait(50);
    }
    ReportEditorWindow& janela() { return *comVista.e.janela; }
};

}  // namespace

// The selection is followed both by its reference and by the pixels of its outline, first with the
// mouse and then with the keys, which run through the tree's order D12, D21, D36. The last part
// repeats the keys with docks floating.
TEST(EditorVistaAchados, ClickingAToothInTheOdontogramDockSelectsAndOutlinesItAndThePlusMinusKeysStep) {
    VistaComOdontograma v;
    ASSERT_TRUE(v.vista && v.canvas);
    auto* dock = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockOdontograma"));
    ASSERT_TRUE(dock);
    // The canvas sits in the dock's page, under the camera buttons.
    EXPECT_TRUE(dock->widget()->isAncestorOf(v.canvas));
    ASSERT_TRUE(v.canvas->isVisible());
    EXPECT_GE(v.canvas->width(), 300);

    // D12's crown outline, in widget pixels, before and after the click.
    const QRectF coroa(100, 40, 40, 80);
    // The middle of the crown's left side, (100, 80) in the picture, converted to widget pixels.
    // The crown's centre is (120, 80), the point clicked below.
    const QPointF borda = v.canvas->imageToWidget(QPointF(coroa.left(), coroa.center().y()));
    const QPointF meio = v.canvas->imageToWidget(coroa.center());
    const QImage antes = v.canvas->grab().toImage();
    // Shows that the picture has no yellow of its own at this place, so finding it after the click
    // means something.
    ASSERT_FALSE(contornoEm(antes, borda));
    QSignalSpy status(v.vista, &ReportPivexView::statusMessageRequested);
    QTest::mouseClick(v.canvas, Qt::LeftButton, {}, v.canvas->imageToWidget({120, 80}).toPoint());
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D12"));
    EXPECT_EQ(v.canvas->selectedRegionLabel(), QStringLiteral("Dente 12"));
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last()[0].toString(), QStringLiteral("Regiao selecionada: D12"));
    const QImage depois = v.canvas->grab().toImage();
    EXPECT_TRUE(contornoEm(depois, borda));
    EXPECT_TRUE(contornoEm(depois, v.canvas->imageToWidget(coroa.topRight())));
    // Inside, the picture is tinted, not covered.
    const QColor dentro = depois.pixelColor(meio.toPoint()), fora = antes.pixelColor(meio.toPoint());
    // A yellow veil raises red and lowers blue. Comparing with the same pixel before the click
    // keeps the check independent of the picture's own colour there.
    EXPECT_GT(dentro.red(), fora.red() + 15);
    EXPECT_LT(dentro.blue(), fora.blue());

    // "+" and "-" with the focus on the canvas.
    ASSERT_TRUE(teclar(v.canvas, Qt::Key_Plus));
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D21"));
    // The equals key counts as plus, being the same key without Shift on many keyboards.
    ASSERT_TRUE(teclar(v.canvas, Qt::Key_Equal));
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D36"));
    ASSERT_TRUE(teclar(v.canvas, Qt::Key_Minus));
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D21"));
    const QImage d21 = v.canvas->grab().toImage();
    // The outline has moved with the selection: gone from D12's edge and present at D21's left
    // edge, (200, 80).
    EXPECT_FALSE(contornoEm(d21, borda));
    EXPECT_TRUE(contornoEm(d21, v.canvas->imageToWidget(QPointF(200, 80))));
    // With Ctrl held the key is not the region's.
    ASSERT_TRUE(teclar(v.canvas, Qt::Key_Plus, Qt::ControlModifier));
    // Without the Ctrl rule the selection would have stepped on to D36.
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D21"));

    // In the search field the key is typed there.
    auto* filtro = v.vista->findChild<QLineEdit*>(QStringLiteral("pivexPrintFilter"));
    ASSERT_TRUE(filtro);
    v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockPrint"))->raise();
    QTest::qWait(50);
    ASSERT_TRUE(teclar(filtro, Qt::Key_Plus));
    EXPECT_EQ(filtro->text(), QStringLiteral("+"));
    // The field took the sign, and the region is the same as before.
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D21"));

    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings");
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(v.janela().grab().toImage().save(pasta + QStringLiteral("/odontogram-dock-D21.png")));

    // The odontogram dock floating: the keys still reach its canvas, and
    // from a button of another floating dock too.
    AvisoEsperado aviso("propagateSizeHints");
    dock->setFloating(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dock));
    // The underscore counts as minus, the counterpart of the equals key, and steps from D21 back
    // to D12.
    ASSERT_TRUE(teclar(v.canvas, Qt::Key_Underscore));
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D12"));
    auto* info = v.vista->findChild<QDockWidget*>(QStringLiteral("pivexDockInfo"));
    auto* noDock = new QPushButton(QStringLiteral("y"), info->widget());
    info->setFloating(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));
    // A text field with the focus would keep the plus for itself, so this is ruled out before the
    // key goes to the button.
    ASSERT_FALSE(recebeTextoTeste(QApplication::focusWidget()));
    QTest::keyClick(noDock, Qt::Key_Plus);
    // One step forward from D12, although the key was pressed in a different dock from the one
    // holding the canvas.
    EXPECT_EQ(v.canvas->selectedRegionRef(), QStringLiteral("D21"));
    ASSERT_TRUE(v.canvas->grab().toImage().save(pasta + QStringLiteral("/odontogram-floating-D21.png")));
}

// The frame is set in picture coordinates and looked for in widget pixels at several zooms and
// pans. It is then saved, cleared and loaded again, so its second appearance has to come from the
// file.
TEST(EditorVistaAchados, TheOdontogramsAnnotationsStayOnThePictureWhenZoomedAndPannedAndComeBackFromTheFile) {
    VistaComOdontograma v;
    ASSERT_TRUE(v.vista && v.canvas);
    // A red frame around D21's crown.
    std::unique_ptr<CDesenho> quadro(novoObjeto(5, 200, 40, 240, 120));
    // Three pixels thick, which keeps the line within reach of the 3 x 3 probe below.
    quadro->espessura = 3;
    quadro->cor = static_cast<std::int32_t>(qRgb(230, 20, 20));
    quadro->tag = QStringLiteral("CX");
    v.canvas->setDrawings({quadro.get()});
    // Takes picture coordinates and grabs the canvas afresh on each call, so the result belongs to
    // the current zoom and pan.
    auto vermelhoEm = [&](const QPointF& pontoImagem) {
        const QImage figura = v.canvas->grab().toImage();
        const QPoint p = v.canvas->imageToWidget(pontoImagem).toPoint();
        // Keeps the probe off the border, where the neighbouring pixels would lie outside the
        // image. A true result therefore also says that the point is in view.
        if (!v.canvas->rect().adjusted(1, 1, -1, -1).contains(p)) return false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QColor c = figura.pixelColor(p.x() + dx, p.y() + dy);
                if (c.red() > 180 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    };
    struct Vista {
        int zoom;
        QPointF pan;
    };
    // The pans differ along with the zooms, so a drawing that followed only one of the two would
    // miss its place in the later rows.
    for (const Vista& k : {Vista{100, {0, 0}}, Vista{200, {-30, 40}}, Vista{300, {40, 120}}}) {
        SCOPED_TRACE(k.zoom);
        v.canvas->setZoom(k.zoom);
        v.canvas->setPan(k.pan);
        QTest::qWait(20);
        // The frame spans 200 to 240 across and 40 to 120 down: (200, 80) is on its left side,
        // (220, 120) on its bottom side and (220, 80) in the empty middle.
        EXPECT_TRUE(vermelhoEm({200, 80}));
        EXPECT_TRUE(vermelhoEm({220, 120}));
        EXPECT_FALSE(vermelhoEm({220, 80}));
        // Zoom and pan change how the drawing is shown; its stored coordinate stays in picture
        // units.
        EXPECT_EQ(v.canvas->drawings()[0]->x, 200);
        if (k.zoom == 200) {
            const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings");
            ASSERT_TRUE(QDir().mkpath(pasta));
            EXPECT_TRUE(v.canvas->grab().toImage().save(pasta + QStringLiteral("/odontogram-annotation-zoom-200.png")));
        }
    }

    // Saved with the patient's file and shown again with the picture.
    const QString pt = v.comVista.e.paciente + QStringLiteral("/1adulto.pt");
    ASSERT_TRUE(v.canvas->saveAnnotations());
    ASSERT_TRUE(QFileInfo::exists(pt));
    // Saving takes the modified mark away again.
    EXPECT_FALSE(v.canvas->isModified());
    // Empty paths make the load fail and also clear the canvas. That leaves no drawing in memory
    // that could be mistaken for one read from the file.
    ASSERT_TRUE(v.canvas->loadImage(QString(), QString()) == false);
    EXPECT_TRUE(v.canvas->drawings().isEmpty());
    ASSERT_TRUE(v.canvas->loadImage(v.figura, pt));
    // Exactly one: the drawing is neither lost nor doubled by saving and loading.
    ASSERT_EQ(v.canvas->drawings().size(), 1);
    v.canvas->setZoom(100);
    QTest::qWait(20);
    EXPECT_TRUE(vermelhoEm({200, 80}));
    QSignalSpy criada(v.canvas, &ReportPivexAnnotationCanvas::annotationCreated);
    v.canvas->registerAnnotationRegions();
    // One drawing without repeated announcements gives one signal.
    ASSERT_EQ(criada.count(), 1);
    // The frame coincides with D21's crown, so that is the region it is given; its tag "CX" is a
    // separate value and does not decide this.
    EXPECT_EQ(v.canvas->drawingRegionRef(v.canvas->drawings()[0]), QStringLiteral("D21"));
}
