/*
 * Tests the path, id and screen-rectangle helpers and the tool windows built on the grid: volume
 * positioning, DICOM export, mean density and the filter gallery. Small guard objects install a
 * main window and a recording study for the length of a case and take them away in their
 * destructors. Button presses reach a replaceable dispatcher that the cases swap for one that
 * notes object names, and modal dialogs are answered by scripts queued beforehand. What the
 * windows ask of the study is then read from the recorded calls.
 */
#include "RoteiroDialogos.h"
#include "ServicosEstudoVazio.h"
#include "app/ui/CGUIGrid.h"
#include "app/ui/IServicosEstudo.h"
#include "app/ui/Janelas.h"
#include "app/ui/JanelasFerramenta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

namespace {
QRect telaPrincipal() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The rectangles are client areas: the frame some platforms add around a
// window (2 px on the offscreen one) may lie just beyond the screen.
bool emAlgumaTela(const QRect& r) {
    // The whole rectangle has to fit one screen; one that straddles two screens does not count.
    for (QScreen* t : QGuiApplication::screens())
        if (t->availableGeometry().adjusted(-4, -4, 4, 4).contains(r)) return true;
    return false;
}

// Sets the main window for its own lifetime. The destructor sets null rather than the earlier
// window, so two of these must not be nested.
struct Principal {
    QMainWindow janela;
    explicit Principal(const QRect& r) {
        janela.setObjectName("QUZ3dView");
        janela.setGeometry(r);
        definirJanelaPrincipal(&janela);
    }
    // Runs before the member window is destroyed, so the reference is cleared while the window
    // still exists.
    ~Principal() { definirJanelaPrincipal(nullptr); }
};

// Records what the windows ask of the study. Thumbnails, loads and renders share one list, so a
// case can check their order across methods.
struct EstudoFalso : ServicosEstudoVazio {
    bool segundo = false;
    QStringList filtros;
    QString emUso;
    QStringList chamadas;
    QList<OpcoesExportacaoDicom> exportacoes;
    QStringList pastasExportadas;
    // Optional hook run in the middle of a thumbnail request, for cases that change something
    // while the gallery is filling.
    std::function<void()> aoMiniatura;

    bool temSegundoVolume() const override { return segundo; }
    QStringList filtros3d() const override { return filtros; }
    // Notes the file name and size, for example "miniatura a.flt 175x175", and returns a filled
    // image so that the item gets an icon.
    QImage miniaturaFiltro3d(const QString& caminho, const QSize& tamanho) override {
        chamadas << QString("miniatura %1 %2x%3")
                        .arg(QFileInfo(caminho).fileName())
                        .arg(tamanho.width())
                        .arg(tamanho.height());
        if (aoMiniatura) aoMiniatura();
        QImage i(tamanho, QImage::Format_RGB32);
        i.fill(Qt::darkRed);
        return i;
    }
    QString filtro3dEmUso() const override { return emUso; }
    void carregarFiltro3d(const QString& caminho) override { chamadas << "carregar " + caminho; }
    void renderizar3d() override { chamadas << "renderizar"; }
    // The two lists grow together: entry i of one belongs to entry i of the other.
    void exportarSerieDicom(const QString& pasta, const OpcoesExportacaoDicom& o) override {
        pastasExportadas << pasta;
        exportacoes << o;
    }
};

// Members are built in declaration order, so the study exists before it is installed. The
// destructor puts the previous one back while the study is still alive.
struct ComEstudo {
    EstudoFalso estudo;
    IServicosEstudo* antes;
    ComEstudo() : antes(definirServicosEstudo(&estudo)) {}
    ~ComEstudo() { definirServicosEstudo(antes); }
};

// Children are listed in order, so comparing the whole list also checks the order of the buttons.
QStringList nomesBotoes(QWidget* w) {
    QStringList n;
    for (auto* b : w->findChildren<QPushButton*>()) n << b->objectName();
    return n;
}

QStringList legendas(QWidget* w) {
    QStringList n;
    for (auto* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty()) n << l->text();
    return n;
}
}  // namespace

// --- path helpers and references --------------------------------------------------

TEST(JanelasAjudantes, FileNamePartOfAPath) {
    // The cut is after the last slash. A backslash counts only when there is no slash, so
    // "a/b\c.dcm" gives "b\c.dcm". A separator in first place is not cut at, which leaves "/c.dcm"
    // whole, and a trailing one gives an empty name.
    struct Caso {
        const char* caminho;
        const char* esperado;
    } casos[] = {
        {"a/b/c.dcm", "c.dcm"},
        {"C:\\quz\\dicom\\x.dcm", "x.dcm"},
        {"/c.dcm", "/c.dcm"},
        {"semseparador", "semseparador"},
        {"a/b\\c.dcm", "b\\c.dcm"},
        {"", ""},
        {"pasta/", ""},
    };
    for (const Caso& c : casos) EXPECT_EQ(nomeArquivo(c.caminho), c.esperado) << c.caminho;
}

// The group is the thousands part of the id, modulo 1000 and padded to three digits: 1234567 /
// 1000 is 1234, which gives "234". The largest 32-bit id gives 4294967 and so "967".
TEST(JanelasAjudantes, SecondDicomFolderGroupOfAnId) {
    RoteiroDialogos r;
    struct Caso {
        unsigned id;
        const char* grupo;
    } casos[] = {{0, "000"}, {999, "000"}, {1000, "001"}, {1234567, "234"}, {4294967295u, "967"}, {999999, "999"}};
    configuracaoGlobal()->caminhoDicom2 = "/dados/dicom2";
    for (const Caso& c : casos) {
        EXPECT_EQ(grupoDicom2(c.id), c.grupo) << c.id;
        EXPECT_EQ(pastaDicom2Grupo(c.id), QString("/dados/dicom2/") + c.grupo) << c.id;
    }
}

TEST(JanelasAjudantes, ReferencesAndLookUpByName) {
    RoteiroDialogos r;
    EXPECT_EQ(encontrarJanelaPorNome("nenhumaJanelaTemEsteNome"), nullptr);
    // The window is not shown: the lookup also finds hidden ones.
    QWidget w;
    w.setObjectName("Procurada");
    EXPECT_EQ(encontrarJanelaPorNome("Procurada"), &w);
    EXPECT_EQ(encontrarJanelaPorNome("procurada"), nullptr);  // case-sensitive
    {
        // On the heap, so that it can be deleted while it is still set as the main window.
        auto* p = new QMainWindow;
        definirJanelaPrincipal(p);
        EXPECT_EQ(janelaPrincipal(), p);
        delete p;
        EXPECT_EQ(janelaPrincipal(), nullptr) << "a destroyed main window is no reference";
    }
    EXPECT_EQ(layoutRelatorioAberto().layout, nullptr);
    // Two calls return the same object, so a change made through one reference is seen through the
    // next.
    EXPECT_EQ(&layoutRelatorioAberto(), &layoutRelatorioAberto());
}

// Calls nest like a stack: 1 pushes a wait cursor and 0 pops one. After two pushes the first pop
// must still leave a cursor in place.
TEST(JanelasAjudantes, BusyCursorPushesAndRestores) {
    RoteiroDialogos r;
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    setCursorOcupado(1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    setCursorOcupado(2);  // neither value: nothing
    setCursorOcupado(1);
    setCursorOcupado(0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    setCursorOcupado(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    setCursorOcupado(0);  // nothing left to restore
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The screen is chosen by the rectangle's centre, then the rectangle is moved inside it and shrunk
// only if it is too large. At (1700, 900) the centre is (1850, 1060), so the first screen holds it
// and x becomes 1920 - 300 = 1620 and y 1040 - 320 = 720. Moved 100 px right, the centre is nearer
// the second screen and y becomes 1024 - 320 = 704.
TEST(JanelasAjudantes, RectanglesAreKeptOnAScreen) {
    const QList<QRect> telas{QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)};
    struct Caso {
        QRect r;
        QRect esperado;
    } casos[] = {
        {{100, 100, 300, 320}, {100, 100, 300, 320}},     // on the first screen: unchanged
        {{2000, 50, 300, 320}, {2000, 50, 300, 320}},     // on the second
        {{-5000, 130, 300, 320}, {0, 130, 300, 320}},     // far left
        {{1700, 900, 300, 320}, {1620, 720, 300, 320}},   // hanging off the first's corner
        {{1800, 900, 300, 320}, {1920, 704, 300, 320}},   // its centre nearer the second screen
        {{3100, -400, 300, 320}, {2900, 0, 300, 320}},    // above and right of the second
        {{60, 130, 2500, 1200}, {0, 0, 1920, 1040}},      // larger than the screen
        {{1000, 5000, 900, 600}, {1000, 440, 900, 600}},  // far below
    };
    for (const Caso& c : casos) EXPECT_EQ(retanguloNaArea(c.r, telas), c.esperado) << c.r.x() << "," << c.r.y();
    // With no screens to choose from, the rectangle comes back unchanged.
    EXPECT_EQ(retanguloNaArea(QRect(-9, -9, 5, 5), {}), QRect(-9, -9, 5, 5));
}

// --- grid window -------------------------------------------------------------------

TEST(GUIGrid, RowsOkButtonAndTheDispatcherByObjectName) {
    RoteiroDialogos r;
    // Made before the grid, which takes it as parent; the grid on the stack is thus destroyed
    // first and not deleted by its parent.
    Principal p(QRect(telaPrincipal().topLeft() + QPoint(10, 10), QSize(600, 400)));
    QStringList despachados;
    // The previous dispatcher is kept and put back at the end, since this one refers to a local
    // list.
    auto antes = CGUIGrid::definirDespachante(
        [&](CGUIGrid* g, const QString& nome) { despachados << g->windowTitle() + ":" + nome; });
    CGUIGrid g("Grade");
    EXPECT_EQ(g.parentWidget(), &p.janela);
    EXPECT_EQ(g.windowType(), Qt::Tool);
    EXPECT_GE(g.minimumWidth(), 300);
    EXPECT_GE(g.minimumHeight(), 150);
    auto* b = new QPushButton("Ir");
    b->setObjectName("btnIr");
    // Connected to the press, which click() emits before the release. The dispatcher then gets the
    // grid and the button's object name.
    QObject::connect(b, &QPushButton::pressed, &g, &CGUIGrid::processarAcoes);
    g.adicionarControle("Legenda", b);
    g.adicionarBotaoOk();
    // The button was made without a parent; adding it to a row hands it to the grid.
    EXPECT_EQ(b->parentWidget(), &g);
    b->click();
    EXPECT_EQ(despachados, QStringList{"Grade:btnIr"});
    r.roteiro.responderDialogo([](QDialog* d) {
        d->findChild<QPushButton*>("btnOk")->click();
        return d->result();
    });
    EXPECT_EQ(g.executar(), QDialog::Accepted);
    CGUIGrid::definirDespachante(antes);
}

// --- volume positioning --------------------------------------------------------------

TEST(PosicionarVolume, PlacedByTheMainWindowWithTheRowsOfTheStudy) {
    // The buttons in the order of their rows. With a second volume already open, btnAbreSegundo is
    // left out and the others keep their order.
    const char* todos[] = {"btnDesligarFoto", "btnAbreSegundo",   "btnAbreSTL",       "btnMarcarPontos",
                           "btnVoltarPonto",  "btnPosicionarObj", "btnRefinarPos",    "btnAjusteManualPos",
                           "btnSoldarPos",    "btnSalvarDQUZ",    "btnAlterarVolume", "btnFinalizar"};
    for (bool segundo : {false, true}) {
        RoteiroDialogos r("en-US");
        ComEstudo e;
        e.estudo.segundo = segundo;
        const QRect tela = telaPrincipal();
        // Its top 100 px above the screen, so the tool window fits below it
        // even on a small screen.
        Principal p(QRect(tela.x(), tela.y() - 100, 700, 300));
        QStringList despachados;
        auto antes = CGUIGrid::definirDespachante([&](CGUIGrid*, const QString& n) { despachados << n; });
        QPointer<CGUIGrid> g = abrirPosicionarVolume();
        ASSERT_TRUE(g);
        EXPECT_EQ(g->objectName(), "frmPosicionarVolume");
        EXPECT_EQ(g->windowTitle(), "Position Volume");
        EXPECT_TRUE(g->isVisible());
        EXPECT_FALSE(g->isModal());
        const QRect m = p.janela.geometry();
        // 300 x 320 beside the main window's right edge, grown where the
        // captions need more.
        const QRect pedido(QPoint(m.x() + m.width() - 310, m.y() + 130),
                           QSize(300, 320).expandedTo(g->minimumSizeHint()));
        // If the wished place did not fit, the window would be moved and the exact comparison
        // below would mean nothing.
        ASSERT_TRUE(tela.contains(pedido));
        EXPECT_EQ(g->geometry(), pedido);
        QStringList esperado;
        for (const char* n : todos)
            if (!segundo || QString(n) != "btnAbreSegundo") esperado << n;
        EXPECT_EQ(nomesBotoes(g), esperado);
        EXPECT_EQ(legendas(g).contains("Open 2nd volume"), !segundo);
        // The surface refinement works: its button is offered like the others.
        EXPECT_TRUE(g->findChild<QPushButton*>("btnRefinarPos")->isEnabled());
        EXPECT_EQ(g->findChild<QPushButton*>("btnVoltarPonto")->text(), "Undo Point");
        // Every button has to be enabled for the recorded names to equal the expected list, so a
        // disabled one also fails the case.
        for (auto* b : g->findChildren<QPushButton*>())
            if (b->isEnabled()) b->click();
        EXPECT_EQ(despachados, esperado) << "every button reaches the dispatcher by its name";
        g->close();
        // Closing only posts the deletion. No event loop runs here, so the posted deletion is
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(g.isNull());
        CGUIGrid::definirDespachante(antes);
    }
}

TEST(PosicionarVolume, NeverOutsideEveryScreen) {
    RoteiroDialogos r;
    const QRect tela = telaPrincipal();
    // Far above and left, far right and far below: the position taken from the main window is off
    // the primary screen each time.
    const QRect fora[] = {
        QRect(-6000, -4000, 800, 600),
        QRect(tela.right() + 3000, tela.y(), 800, 600),
        QRect(tela.x(), tela.bottom() + 2000, 800, 600),
    };
    for (const QRect& m : fora) {
        Principal p(m);
        QPointer<CGUIGrid> g = abrirPosicionarVolume();
        EXPECT_TRUE(emAlgumaTela(g->geometry())) << m.x() << "," << m.y();
        EXPECT_GE(g->width(), 300);
        EXPECT_GE(g->height(), 320);
        QPointer<CGUIGrid> galeria = abrirGaleriaFiltros();
        EXPECT_TRUE(emAlgumaTela(galeria->geometry()))
            << m.x() << "," << m.y() << " -> " << galeria->geometry().x() << "," << galeria->geometry().y() << " "
            << galeria->geometry().width() << "x" << galeria->geometry().height();
        // Both go before the main window of this round, which is destroyed at the closing brace.
        delete g.data();
        delete galeria.data();
    }
}

// --- DICOM export ----------------------------------------------------------------------

TEST(ExportacaoDicom, CancelledFolderOpensNoOptionsWindow) {
    RoteiroDialogos r;
    ComEstudo e;
    Principal p(QRect(telaPrincipal().topLeft(), QSize(500, 400)));
    // No folder answer was scripted, which counts as cancelling: the result is false and no dialog
    // runs.
    EXPECT_FALSE(abrirExportacaoDicom());
    ASSERT_EQ(r.roteiro.pastasPedidas.size(), 1);
    EXPECT_EQ(r.roteiro.pastasPedidas.first().titulo, "Open Directory");
    EXPECT_EQ(r.roteiro.pastasPedidas.first().inicio, "/");
    EXPECT_EQ(r.roteiro.pastasPedidas.first().pai, &p.janela);
    EXPECT_EQ(r.roteiro.dialogosExecutados, 0);
    EXPECT_TRUE(e.estudo.exportacoes.isEmpty());
}

TEST(ExportacaoDicom, OptionsAreHandedToTheExportWhenAccepted) {
    for (bool segundo : {false, true}) {
        RoteiroDialogos r("pt-BR");
        ComEstudo e;
        e.estudo.segundo = segundo;
        // Given without a trailing slash; the export receives "/saida/serie/".
        r.roteiro.responderPasta("/saida/serie");
        QStringList volumes;
        bool iniciais = false;
        r.roteiro.responderDialogo([&](QDialog* d) {
            auto* vol = d->findChild<QComboBox*>("cmbVolume");
            for (int i = 0; i < vol->count(); ++i) volumes << vol->itemText(i);
            // The starting state is read before the script changes the boxes. With a second
            // volume, the list starts on its third entry instead of the first.
            iniciais = d->findChild<QCheckBox*>("chkTags")->isChecked() &&
                       d->findChild<QCheckBox*>("chkInvertido")->isChecked() &&
                       !d->findChild<QCheckBox*>("chkGirarX")->isChecked() && vol->currentIndex() == (segundo ? 2 : 0);
            EXPECT_EQ(d->windowTitle(), "Salvar como DICOM Multi-Files");
            EXPECT_TRUE(legendas(d).contains("Articulador:"));
            d->findChild<QCheckBox*>("chkGirarY")->setChecked(true);
            d->findChild<QCheckBox*>("chkTags")->setChecked(false);
            d->findChild<QComboBox*>("cmbArticulador")->setCurrentIndex(2);
            // The click comes last because it accepts the dialog with the values set so far.
            d->findChild<QPushButton*>("btnOk")->click();
            return d->result();
        });
        EXPECT_TRUE(abrirExportacaoDicom());
        QStringList esperado{"Original", "Com filtros"};
        if (segundo) esperado << "Usar o Segundo volume";
        EXPECT_EQ(volumes, esperado);
        EXPECT_TRUE(iniciais);
        ASSERT_EQ(e.estudo.exportacoes.size(), 1);
        EXPECT_EQ(e.estudo.pastasExportadas, QStringList{"/saida/serie/"});
        const OpcoesExportacaoDicom& o = e.estudo.exportacoes.first();
        EXPECT_FALSE(o.exportarTags);
        EXPECT_TRUE(o.invertido);
        EXPECT_FALSE(o.girarX);
        EXPECT_TRUE(o.girarY);
        EXPECT_FALSE(o.girarZ);
        // The list positions are handed on as numbers: index 2 of the articulator box arrives as
        // 2.
        EXPECT_EQ(o.articulador, 2);
        EXPECT_EQ(o.volume, segundo ? 2 : 0);
    }
}

TEST(ExportacaoDicom, ClosedOptionsWindowExportsNothing) {
    RoteiroDialogos r;
    ComEstudo e;
    r.roteiro.responderPasta("/saida");
    // The result tells that a folder was chosen, not that something was exported.
    EXPECT_TRUE(abrirExportacaoDicom());  // no scripted answer: closed with the close box
    EXPECT_EQ(r.roteiro.dialogosExecutados, 1);
    EXPECT_TRUE(e.estudo.exportacoes.isEmpty());
}

// --- average density --------------------------------------------------------------------

TEST(DensidadeMedia, ShowsItsControlsAndPressesRefreshOnce) {
    RoteiroDialogos r("en-US");
    QStringList despachados;
    // Installed before the window opens, because opening it already sends one btnRun.
    auto antes = CGUIGrid::definirDespachante([&](CGUIGrid*, const QString& n) { despachados << n; });
    QPointer<CGUIGrid> g = abrirDensidadeMedia();
    EXPECT_EQ(g->windowTitle(), "Mean Density") << "the English window's title";
    EXPECT_GE(g->minimumHeight(), 180);
    auto* s = g->findChild<QSpinBox*>("txtTamanho");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->value(), 5);
    EXPECT_EQ(s->maximum(), 300);
    EXPECT_EQ(g->findChild<QPushButton*>("btnRun")->text(), "Refresh");
    EXPECT_TRUE(g->findChild<QLabel*>("lblsaida"));
    EXPECT_TRUE(legendas(g).contains("Dimension"));
    EXPECT_EQ(despachados, QStringList{"btnRun"});
    EXPECT_TRUE(g->isVisible());
    delete g.data();
    CGUIGrid::definirDespachante(antes);
}

// --- filter gallery ----------------------------------------------------------------------

namespace {
// Writes a small filter library below the data folder. The constructor reads the global
// configuration, so it comes after the RoteiroDialogos of the case. The data folder is joined
// without a separator and has to end in one.
struct BibliotecaFiltros {
    QString raiz;
    QStringList arquivos;
    BibliotecaFiltros() {
        raiz = configuracaoGlobal()->pastaDados + "Filtros";
        // Two folder names differ only in case, and so do two file extensions, to check that
        // neither difference matters.
        for (const char* rel : {"a.flt", "b.FLT", "Planmeca/p1.flt", "planmeca/p2.flt", "Outro/o.flt"})
            ozra::teste::gravarArquivo(raiz + "/" + rel, "f");
        // The last entry is not written to disk: the study lists it, but the gallery has to leave
        // it out.
        arquivos = QStringList{raiz + "/a.flt",           raiz + "/Planmeca/p1.flt", raiz + "/b.FLT",
                               raiz + "/planmeca/p2.flt", raiz + "/Outro/o.flt",     raiz + "/falta.flt"};
    }
};

// The item's status tip role holds the full path; only the file name is returned, in display
// order.
QStringList itens(QListWidget* l) {
    QStringList n;
    for (int i = 0; i < l->count(); ++i) n << QFileInfo(l->item(i)->data(Qt::StatusTipRole).toString()).fileName();
    return n;
}
}  // namespace

TEST(GaleriaFiltros, ShowsTheFiltersOfTheChosenGroup) {
    RoteiroDialogos r("en-US");
    ComEstudo e;
    BibliotecaFiltros b;
    e.estudo.filtros = b.arquivos;
    e.estudo.emUso = b.raiz + "/a.flt";
    const QRect tela = telaPrincipal();
    Principal p(QRect(tela.x() + 5, tela.y() + 5, 400, 300));
    QPointer<CGUIGrid> g = abrirGaleriaFiltros();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle(), "Filter galery");
    const QRect desejado(p.janela.x() + 60, p.janela.y() + 130, 900, 600);
    // The wished 900 x 600 may not fit a small screen; then it is enough that the gallery lies on
    // one.
    if (tela.contains(desejado)) {
        EXPECT_EQ(g->geometry(), desejado);
    } else {
        EXPECT_TRUE(emAlgumaTela(g->geometry()));
    }
    auto* lista = g->findChild<QListWidget*>("galeria");
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->viewMode(), QListView::IconMode);
    EXPECT_EQ(lista->iconSize(), QSize(175, 175));
    // No group: only the files lying in the "filtros" folder itself, existing ones.
    EXPECT_EQ(itens(lista), (QStringList{"a.flt", "b.FLT"}));
    const QListWidgetItem* item = lista->item(0);
    EXPECT_EQ(item->toolTip(), b.raiz + "/a.flt");
    EXPECT_EQ(item->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(item->icon().isNull());
    // The thumbnail is requested at the icon size, so the list need not scale it.
    EXPECT_TRUE(e.estudo.chamadas.contains("miniatura a.flt 175x175"));
    // The study's own filter goes back on and the 3D view is rendered.
    EXPECT_EQ(e.estudo.chamadas.mid(e.estudo.chamadas.size() - 2),
              (QStringList{"carregar " + b.raiz + "/a.flt", "renderizar"}));

    auto* grupos = g->findChild<QComboBox*>("cmbGrupos");
    ASSERT_TRUE(grupos);
    EXPECT_EQ(grupos->itemText(0), "No group");
    EXPECT_EQ(grupos->itemData(0).toString(), "");
    const int planmeca = grupos->findText("Planmeca");
    ASSERT_GE(planmeca, 0);
    grupos->setCurrentIndex(planmeca);
    // The order is that of the study's list, where p1 stands before p2.
    EXPECT_EQ(itens(lista), (QStringList{"p1.flt", "p2.flt"})) << "group names match whatever their case";

    // Drops the calls made while filling, so the next comparison sees just those of the double
    // click.
    e.estudo.chamadas.clear();
    // The signal is emitted directly, so the item needs no position on the screen and no mouse
    // event is involved.
    emit lista->itemDoubleClicked(lista->item(1));
    EXPECT_EQ(e.estudo.chamadas, (QStringList{"carregar " + b.raiz + "/planmeca/p2.flt", "renderizar"}));
    delete g.data();
}

TEST(GaleriaFiltros, FillingStopsWhenTheGalleryIsClosed) {
    RoteiroDialogos r;
    ComEstudo e;
    BibliotecaFiltros b;
    e.estudo.filtros = b.arquivos;
    CGUIGrid grade("g");
    // The grid has to be visible at the start, since filling goes on only while it is.
    grade.show();
    QListWidget lista;
    int feitas = 0;
    // Hides the grid during the first thumbnail, as if the user closed the gallery at that moment.
    e.estudo.aoMiniatura = [&] {
        if (++feitas == 1) grade.hide();
    };
    preencherGaleriaFiltros(&lista, &grade, QString());
    // Two files belong to the empty group. The one in progress is still added, and the second is
    // not even asked for a thumbnail.
    EXPECT_EQ(lista.count(), 1);
    EXPECT_EQ(feitas, 1);
}
