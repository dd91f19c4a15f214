// The planning panel in the window over a phantom study with a plan built
// here: choosing a phase returns the views to its saved state (not from the
// templates tree), report items show their page and their loose pictures,
// a phase named for a pane sets that pane up, the three context menus, the
// comments saved on focus-out, the coalesced save of findings, and the
// spoken-report history in the case folder.
#include "../../views/slices/EstudoVistas.h"
#include "ApoioPaineis.h"
#include "analysis/CFrmRelatorioFatores.h"
#include "app/CPosicao.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CAvaliacaoWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CPlanejamentoWidget.h"
#include "portas/CodigosEvento.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPaginaImpressao.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/LayoutImpressao.h"
#include "stores/ListaRegistros.h"
#include "stores/RelatorioDetalhe.h"
#include "support/JanelaAtiva.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The data role under which the trees keep what an item stands for: the phase's id in column 0 and
// the phase's file in column 1. An item without an id reads as 0 through toInt(), the same number
// as the plan's first phase.
constexpr int kPapel = Qt::StatusTipRole;
// Lies in the build folder and is made in SetUp, since saving a picture does not create its
// folder.
const QString kCapturas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/planejamento");

// Finds the tree item that carries a phase id, level by level: items are taken from the front of
// the list and their children join at the back, so of two items with one id the shallower wins.
// Gives null when no item has the id. Searching for 0 also matches an item that carries no id at
// all.
QTreeWidgetItem* itemDe(QTreeWidget* arvore, int id) {
    QList<QTreeWidgetItem*> pilha;
    for (int k = 0; k < arvore->topLevelItemCount(); ++k) pilha << arvore->topLevelItem(k);
    while (!pilha.isEmpty()) {
        QTreeWidgetItem* i = pilha.takeFirst();
        if (i->data(0, kPapel).toInt() == id) return i;
        for (int k = 0; k < i->childCount(); ++k) pilha << i->child(k);
    }
    return nullptr;
}

// The centre of the item in viewport coordinates, so the events made from it have to go to the
// viewport and not to the tree. An item under a collapsed parent has no visible rectangle, hence
// the ancestors are expanded first; then the item is scrolled into sight and the events are run so
// the layout has settled before it is measured.
QPoint pontoDe(QTreeWidget* arvore, QTreeWidgetItem* item) {
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    arvore->scrollToItem(item);
    QCoreApplication::processEvents();
    return arvore->visualItemRect(item).center();
}

// A left click at the item's place on the viewport, which is where an item view receives its mouse
// events.
void clicar(QTreeWidget* arvore, QTreeWidgetItem* item) {
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, pontoDe(arvore, item));
}

/// A right click on the item as the user makes it: the press makes it
/// current, then the context-menu event.
void clicarDireito(QTreeWidget* arvore, QTreeWidgetItem* item) {
    // Taken once, before the press, so that the press and the menu event fall on the same item.
    const QPoint p = pontoDe(arvore, item);
    QTest::mouseClick(arvore->viewport(), Qt::RightButton, Qt::NoModifier, p);
    // Sent by hand and synchronously: the callers set the menu's reply with responderMenu
    // beforehand and read the outcome as soon as this returns.
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, arvore->viewport()->mapToGlobal(p));
    QCoreApplication::sendEvent(arvore->viewport(), &e);
}

// Puts a phase straight into the window's data store, whose list holds the pointer from then on;
// callers do not delete it. The tree does not show the phase until carregarFases() runs. A null
// parent makes a top-level phase, and the id serves as the order too, so phases made with rising
// ids keep that order. Nothing checks for an id already in use.
CFases* faseNova(QUZ3dView& j, int id, const QString& nome, CFases* pai, int tipo = 0) {
    auto* f = new CFases();
    f->numero = id;
    f->ordem = id;
    f->tipoElemento = tipo;
    f->setDescricao(nome);
    f->pai = pai;
    j.dados()->fases()->fases << f;
    return f;
}

// One string for a whole list, so that a failed comparison prints both sides on one line each.
std::string lista(const QStringList& l) {
    return l.join(QLatin1Char('|')).toStdString();
}

// Each test gets its own shown window, a phantom study that shares the window's data store, and an
// empty temporary case folder. Tests add phases with faseNova, reload the tree with carregarFases,
// act on it with the mouse helpers, and then check both the tree and the store, since an item and
// its phase are separate objects joined only by the id.
class Planejamento : public ::testing::Test {
protected:
    void SetUp() override {
        ozra::teste::prepararPaineis();
        // The setting is global and outlives a test, so it is emptied before the window is built
        // and again in TearDown.
        configuracaoGlobal()->volumeAtual = nullptr;
        j = std::make_unique<QUZ3dView>();
        ASSERT_TRUE(ozra::teste::mostrarJanela(*j));
        // Chosen while no study is open: with one, arriving at this tab opens the report section
        // in place of the tree, which the tests need in view.
        j->ui->tabWidget->setCurrentWidget(j->ui->tabPlanejamento);
        v = std::make_unique<ozra::teste::EstudoVistas>();
        // The study works on the window's own store, so a phase added there is the one the study
        // finds. Store, listener and case folder are set before the study is handed over, so the
        // window never receives it half filled.
        v->estudo.dados = j->dados();
        v->estudo.listener = j.get();
        v->estudo.pastaCaso = caso.path();
        entregarEstudoJanela(*j, &v->estudo);
        painel = j->ui->widPlanejamento;
        arvore = painel->arvoreFases();
        j->carregarFases();
        QDir().mkpath(kCapturas);
    }
    // Takes SetUp apart in the opposite direction. The window lets go of the study first; the
    // study then drops its pointers to the listener and the store, which belong to the window, and
    // is destroyed while the window still exists. The window goes last.
    void TearDown() override {
        entregarEstudoJanela(*j, nullptr);
        v->estudo.listener = nullptr;
        v->estudo.dados = nullptr;
        v.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
        j.reset();
    }
    CCortesMPR& c() { return *v->cortes; }
    // Sagittal takes x, coronal y and axial z, with one rendering after the three are set.
    // moverCortes(21, 41, 31) therefore puts the three planes through the marker that
    // cinzaMarcador reads.
    void moverCortes(double x, double y, double z) {
        c().sagital->setPosicaoCorte(x);
        c().coronal->setPosicaoCorte(y);
        c().axial->setPosicaoCorte(z);
        c().renderizarCortes();
    }
    /// The axial view's grey at the phantom's marker (bright only while the
    /// axial slice goes through it).
    int cinzaMarcador() {
        // Entry 2 of the windows is the axial view's. The tests take a grey above 200 as the
        // marker in sight and one below 100 as the slice being elsewhere, which checks the
        // rendered picture and not just the stored position.
        const auto q = ozra::teste::quadro(v->janelas[2]);
        return ozra::teste::cinzaEm(c().axial, q, 21, 41, 31);
    }
    QString ajuda() const { return painel->findChild<QTextEdit*>(QStringLiteral("lblAjuda"))->toPlainText(); }
    // Looks in the store and not in the tree, so a removal can be checked on both sides.
    CFases* fase(int id) const { return buscarPorIdLista(j->dados()->fases()->fases, id); }

    // Answers the dialogs and menus the window opens; a reply has to be set before the click that
    // opens one. As the first member it is destroyed after all the others.
    ozra::teste::RoteiroInstalado roteiro;
    // Deleted with its contents when the fixture goes, so no test sees the files of another.
    QTemporaryDir caso;
    std::unique_ptr<QUZ3dView> j;
    std::unique_ptr<ozra::teste::EstudoVistas> v;
    // Both belong to the window and are valid only until TearDown resets it.
    CPlanejamentoWidget* painel = nullptr;
    QTreeWidget* arvore = nullptr;
};

}  // namespace

// Saves a view through the panel's own button and dialog, moves the slices away and clicks the new
// item. The return is checked on the slice positions and on the rendered marker, so a position
// restored without a new rendering would fail.
TEST_F(Planejamento, AViewSavedAsAPhaseComesBackWhenItsPhaseIsClicked) {
    moverCortes(21, 41, 31);
    ASSERT_GT(cinzaMarcador(), 200);
    // "+" on the saved-views row, then the phase dialog's text (no finding
    // kind chosen: the new position keeps its name).
    roteiro.roteiro.responderDialogo([](QDialog* d) {
        d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"))->setPlainText(QStringLiteral("antes da cirurgia"));
        return int(QDialog::Accepted);
    });
    // 8998 is the id of the saved-views row, whose "+" is a tool button set as the widget of
    // column 2.
    QTreeWidgetItem* salvos = itemDe(arvore, 8998);
    ASSERT_TRUE(salvos);
    auto* mais = qobject_cast<QToolButton*>(arvore->itemWidget(salvos, 2));
    ASSERT_TRUE(mais);
    QTest::mouseClick(mais, Qt::LeftButton);
    // The row found before the click is still read here, so adding a view has to extend the
    // existing row; rebuilding the tree would leave this pointer dangling.
    ASSERT_EQ(salvos->childCount(), 1);
    QTreeWidgetItem* item = salvos->child(0);
    EXPECT_EQ(item->text(0), "Nova posicao");
    // From the item to its phase by the id; the phase must hold a captured position, or there
    // would be nothing to return to.
    CFases* salva = fase(item->data(0, kPapel).toInt());
    ASSERT_TRUE(salva && salva->posicao);
    EXPECT_EQ(salva->tipoElemento, 12);

    // Without this move the checks after the click would pass even if the click restored nothing.
    moverCortes(5, 5, 5);
    ASSERT_LT(cinzaMarcador(), 100) << "the views moved away";
    clicar(arvore, item);
    EXPECT_DOUBLE_EQ(c().axial->posicaoCorte(), 31);
    EXPECT_DOUBLE_EQ(c().sagital->posicaoCorte(), 21);
    EXPECT_DOUBLE_EQ(c().coronal->posicaoCorte(), 41);
    EXPECT_GT(cinzaMarcador(), 200) << "the marker's slice again";
    // The click does more than move the slices: the phase becomes the study's current one, its
    // name appears in the help text and the dialog's text in the comments box.
    EXPECT_EQ(v->estudo.faseAtual, salva);
    EXPECT_TRUE(ajuda().contains("Nova posicao"));
    EXPECT_TRUE(painel->textoComentarios().contains("antes da cirurgia"));
    EXPECT_TRUE(painel->grab().save(kCapturas + QStringLiteral("/painel_planejamento.png")));
}

// Two trees hold an item with the same id, 9005. The click in the templates tree must leave help
// text, current phase and slices alone; the click in the planning tree must change all three.
TEST_F(Planejamento, AStoredPositionFromTheTemplatesTreeChangesNothingFromThePlanningTreeItRestores) {
    moverCortes(21, 41, 31);
    CFases* posicao = faseNova(*j, 9005, QStringLiteral("Posicao 3"), fase(8998), 12);
    posicao->setAjuda(QStringLiteral("ajuda da posicao"));
    // The position hangs on the phase and is listed in the store as well. It is filled by
    // capturarEstado while the slices are still at (21, 41, 31), so the capture has to come before
    // the move to (5, 5, 5).
    posicao->posicao = new CPosicao();
    j->dados()->posicoes()->append(posicao->posicao);
    v->estudo.capturarEstado(posicao->posicao);
    j->carregarFases();
    QTreeWidget* templates = j->ui->widPanWidget->arvoreTemplates();
    // Made by hand with the id in the same role as the planning tree uses. Code that looked at the
    // id alone would find phase 9005 and restore it.
    auto* modelo = new QTreeWidgetItem(templates, QStringList{QStringLiteral("Posicao 3")});
    modelo->setData(0, kPapel, 9005);
    // A known text, so that a help text replaced by the click is noticed.
    painel->setAjuda(QStringLiteral("antes"));
    moverCortes(5, 5, 5);

    // The templates tree lies on this tab and has to be in view to be clicked.
    j->ui->tabWidget->setCurrentWidget(j->ui->tabPan);
    clicar(templates, modelo);
    EXPECT_EQ(ajuda(), "antes");
    EXPECT_EQ(v->estudo.faseAtual, nullptr);
    EXPECT_DOUBLE_EQ(c().axial->posicaoCorte(), 5);

    // Back on the planning tab with a study open, the report section opens;
    // the planning header brings the tree back.
    j->ui->tabWidget->setCurrentWidget(j->ui->tabPlanejamento);
    EXPECT_TRUE(painel->laudoAberto());
    QTest::mouseClick(painel->findChild<QPushButton*>(QStringLiteral("btnACCPlanejamento")), Qt::LeftButton);
    ASSERT_TRUE(arvore->isVisible());
    clicar(arvore, itemDe(arvore, 9005));
    EXPECT_TRUE(ajuda().contains("ajuda da posicao"));
    EXPECT_EQ(v->estudo.faseAtual, posicao);
    EXPECT_DOUBLE_EQ(c().axial->posicaoCorte(), 31);
    EXPECT_GT(cinzaMarcador(), 200);
}

// The clicked item has no file of its own; its parent phase has one. The click must climb to the
// parent, render that page and hang the page's loose pictures under the clicked item.
TEST_F(Planejamento, AReportItemShowsItsPageAndGetsItsLoosePicturesOnce) {
    const QDir pasta(caso.path());
    CPaginaImpressao pagina;
    pagina.Largura = 80;
    pagina.Altura = 40;
    for (const char* t : {"[avulsas]\\foto1.jpg", "[avulsas]\\foto2.jpg", "Titulo"}) {
        auto* d = new CDesenho();
        // The leading bracket decides the kind: "[avulsas]\foto1.jpg" becomes a picture of type
        // 10, "Titulo" a drawing of type 7, which must not turn up among the pictures.
        d->tipo = QString::fromLatin1(t).startsWith('[') ? 10 : 7;
        d->texto = QString::fromLatin1(t);
        pagina.desenhos << d;
    }
    // The layout is stored as rel1.rel.xml while the phase below names rel1.rel, and the rendered
    // page is expected as rel1.jpg: three files' names from one stem.
    ASSERT_TRUE(salvarLayoutImpressao(&pagina, pasta.filePath("rel1.rel.xml"), false));
    CFases* laudo = faseNova(*j, 60, QStringLiteral("Laudo 1"), nullptr);
    laudo->setArquivo(pasta.filePath("rel1.rel"));
    faseNova(*j, 61, QStringLiteral("Pagina"), laudo);
    j->carregarFases();
    QTreeWidgetItem* item = itemDe(arvore, 61);
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->data(1, kPapel).toString().isEmpty()) << "no file of its own";

    // Clicked twice because the pictures are added on the click: adding them again would give 4
    // children on the second round instead of 2.
    for (int vez = 0; vez < 2; ++vez) {
        clicar(arvore, item);
        ASSERT_EQ(item->childCount(), 2) << "click " << vez + 1;
        EXPECT_EQ(item->child(0)->text(0), "foto1");
        EXPECT_EQ(item->child(1)->text(0), "foto2");
    }
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath("rel1.jpg"))) << "the ancestor's report page rendered";
    ASSERT_TRUE(v->estudo.layoutRelatorioAtual);
    // Two pictures and the title: the layout keeps all three drawings, though only the pictures
    // became items.
    EXPECT_EQ(v->estudo.layoutRelatorioAtual->desenhos.size(), 3);

    // "Limpar" on the group takes its phases out, the pictures with them,
    // without stalling on the pictures' items (they name no phase).
    QTreeWidgetItem* grupo = itemDe(arvore, 60);
    // Picks the entry by its object name, so its place in the menu does not matter; null closes
    // the menu with nothing chosen.
    roteiro.roteiro.responderMenu([](QMenu* m) {
        for (QAction* a : m->actions())
            if (a->objectName() == QLatin1String("pRemoverTodosAction")) return a;
        return static_cast<QAction*>(nullptr);
    });
    clicarDireito(arvore, grupo);
    // The group is emptied but stays: phase 61 is gone from the store, phase 60 is still there.
    EXPECT_EQ(grupo->childCount(), 0);
    EXPECT_FALSE(fase(61));
    EXPECT_TRUE(fase(60));
}

// Id 0 is ambiguous: it is the first phase's id and also what an item without one reads as.
// "Limpar" on such an item must therefore take nothing out, neither from the tree nor from the
// store, even though a phase with that id exists and has a child.
TEST_F(Planejamento, ClearingAnItemThatNamesNoPhaseLeavesItsChildren) {
    CFases* semFase = fase(0);
    ASSERT_TRUE(semFase) << "the plan's first phase has id 0";
    faseNova(*j, 95, QStringLiteral("Filha"), semFase);
    j->carregarFases();
    QTreeWidgetItem* item = arvore->topLevelItem(0);
    ASSERT_TRUE(item);
    // Makes sure the item under test is the one with id 0; with another item at the top the rest
    // would prove nothing.
    ASSERT_EQ(item->data(0, kPapel).toInt(), 0) << item->text(0).toStdString();
    const int filhos = item->childCount();
    ASSERT_GE(filhos, 1);
    roteiro.roteiro.responderMenu([](QMenu* m) { return m->actions().first(); });  // "Limpar"
    clicarDireito(arvore, item);
    EXPECT_EQ(item->childCount(), filhos);
    EXPECT_TRUE(fase(95));
}

// The phase's name carries the set-up, split at the underscores. "Cortes_3x4_40_2" asks for the
// prefix Cortes, a matrix of 3 rows by 4 columns, size 40 and step 2. A double click applies it,
// and only while the pane is visible.
TEST_F(Planejamento, APhaseNamedForTheCrossSectionsSetsThatPaneUpAndCutsOnce) {
    CFases* grupo = faseNova(*j, 70, QStringLiteral("Cortes"), nullptr);
    faseNova(*j, 71, QStringLiteral("Cortes_3x4_40_2"), grupo);
    j->carregarFases();
    // The panes take the study as the open road hands it to them: the
    // cross-section pane's controls come with it.
    j->ligarPaineis();
    // Undoes ligarPaineis() on each way out of the test, a failed ASSERT included. As a local it
    // runs before TearDown, while the window still exists.
    struct Desligar {
        QUZ3dView* j;
        ~Desligar() { j->desligarPaineis(); }
    } desligar{j.get()};
    CFormBuilder* b = j->formBuilderForLado(8);
    ASSERT_TRUE(b && b->cmbPrefixo && b->cmbCortesRelacao && b->cmbTamanhos && b->cmbPasso);
    QTreeWidgetItem* item = itemDe(arvore, 71);

    // Hidden pane: nothing changes.
    j->ui->widCortes->hide();
    ASSERT_FALSE(j->isCortesVisible());
    // The state before the double click, to show that a hidden pane keeps its matrix and its list
    // of sizes and generates no cuts.
    const QString matrizAntes = b->cmbCortesRelacao->currentText();
    const int tamanhosAntes = b->cmbTamanhos->count();
    int geracoes = b->geracoesCortes();
    QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, pontoDe(arvore, item));
    EXPECT_EQ(b->cmbCortesRelacao->currentText(), matrizAntes);
    EXPECT_EQ(b->cmbTamanhos->count(), tamanhosAntes);
    EXPECT_EQ(b->geracoesCortes(), geracoes);

    j->ui->widCortes->show();
    ASSERT_TRUE(j->isCortesVisible());
    b->cmbPrefixo->setCurrentIndex(0);
    // Read again after the prefix is reset, so that a generation caused by the reset does not
    // count against the double click.
    geracoes = b->geracoesCortes();
    QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, Qt::NoModifier, pontoDe(arvore, item));
    EXPECT_EQ(b->cmbPrefixo->currentText(), "Cortes") << "ignoring case";
    EXPECT_EQ(b->cmbCortesRelacao->currentText(), "3x4");
    // 40 was not among the sizes on offer, so it joins the list and is then selected.
    EXPECT_EQ(b->cmbTamanhos->count(), tamanhosAntes + 1) << "the size 40 was added";
    EXPECT_EQ(b->cmbTamanhos->currentText(), "40");
    EXPECT_DOUBLE_EQ(b->cmbPasso->value(), 2);
    // Matrix, size and step all change in one double click. Generating on each change would raise
    // the counter by more than 1 and do the costly work several times over.
    EXPECT_EQ(b->geracoesCortes(), geracoes + 1) << "the cuts are generated exactly once";
    EXPECT_EQ(b->parametrosCortes().linhas, 3);
    EXPECT_EQ(b->parametrosCortes().colunas, 4);
    EXPECT_DOUBLE_EQ(b->parametrosCortes().passo, 2);
    // Generation has to be switched on again at the end, or later changes of the controls would
    // have no effect.
    EXPECT_TRUE(b->geraCortesLigado);
}

// The menu depends on the item and on whether a study is open: a group, a phase without a file and
// a phase with one each get their own list. The first part only reads the menus; the second
// chooses entries and checks that each acts once.
TEST_F(Planejamento, EachMenuFormOffersItsActionsInOrder) {
    const QDir pasta(caso.path());
    CFases* grupo = faseNova(*j, 80, QStringLiteral("Relatorios"), nullptr);
    faseNova(*j, 81, QStringLiteral("Sem arquivo"), grupo);
    // The stored name is lower-cased; the file is found whatever its case.
    QFile arquivo(pasta.filePath("Laudo.jpg"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    faseNova(*j, 82, QStringLiteral("Com arquivo"), grupo)->setArquivo(pasta.filePath("Laudo.jpg"));
    j->carregarFases();

    // One row for each menu to open. The last row has a single name because, without a study, only
    // the first entry is checked.
    const struct {
        int id;
        bool estudo;
        const char* captura;
        QStringList esperado;  // object names, "-" a separator, "=" no name
    } casos[] = {
        {80, true, "menu_grupo.png", {"pRemoverTodosAction", "removerNode", "=Sincronizar", "=Atualizar"}},
        {81,
         true,
         "menu_fase.png",
         {"removerNode", "avaliacao", "pGerarViewerAction", "pTraduzirInglesAction", "pTraduzirEspanholAction",
          "pRemoverTraducaoAction", "grupoJpg", "grupoPdf", "grupoPpt", "grupoPptNew", "pRepararFiltros", "copiarPaci",
          "=Sincronizar", "=Atualizar"}},
        {82,
         true,
         "menu_arquivo.png",
         {"jpg",         "bmp",     "gif",          "pdf",        "-",          "mnuModoAnonimo", "-",   "pivex",
          "explorer",    "editar",  "=Duplicar",    "visualizar", "OzraReport", "imprimir",       "dry", "-",
          "impressoras", "excluir", "compartilhar", "=Atualizar"}},
        {82, false, nullptr, {"removerNode"}},
    };
    // The loop variable hides the fixture's case folder of the same name, which is why the paths
    // above are built from pasta.
    for (const auto& caso : casos) {
        // The current study is kept in two places, the global settings and the window, and both
        // have to agree for the menu to be the one of an open or a closed study.
        configuracaoGlobal()->volumeAtual = caso.estudo ? &v->estudo : nullptr;
        entregarEstudoJanela(*j, caso.estudo ? &v->estudo : nullptr);
        QStringList oferecidas;
        QString anonimo;
        // Only writes down what is offered: an entry without an object name is noted as "=" and
        // its text, so a nameless Atualizar reads "=Atualizar". The null at the end means that no
        // action runs.
        roteiro.roteiro.responderMenu([&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (a->isSeparator())
                    oferecidas << QStringLiteral("-");
                else
                    oferecidas << (a->objectName().isEmpty() ? QStringLiteral("=") + a->text() : a->objectName());
                if (a->objectName() == QLatin1String("mnuModoAnonimo")) anonimo = a->text();
            }
            if (caso.captura) {
                m->adjustSize();
                m->grab().save(kCapturas + QLatin1Char('/') + QLatin1String(caso.captura));
            }
            return static_cast<QAction*>(nullptr);
        });
        clicarDireito(arvore, itemDe(arvore, caso.id));
        // A one-name row needs only a menu that is not empty; the others must match in full, order
        // and separators included. The check on the first entry then holds for both kinds.
        if (caso.esperado.size() == 1)
            ASSERT_FALSE(oferecidas.isEmpty()) << caso.id;
        else
            EXPECT_EQ(lista(oferecidas), lista(caso.esperado)) << caso.id;
        EXPECT_EQ(oferecidas.first(), caso.esperado.first()) << caso.id << " without study: the phase menu";
        if (caso.id == 82 && caso.estudo) {
            EXPECT_EQ(anonimo, "Ligar modo anonimo");
        }
    }
    // The last row took the study away; the steps below need it again.
    configuracaoGlobal()->volumeAtual = &v->estudo;
    entregarEstudoJanela(*j, &v->estudo);
    EXPECT_EQ(QFileInfo(kCapturas + "/menu_arquivo.png").size() > 0, true);

    // A chosen entry runs once: "Remover" takes one phase out of the plan.
    const int antes = j->dados()->fases()->fases.size();
    // The first entry of phase 81's menu is "removerNode", as listed in the table.
    roteiro.roteiro.responderMenu([](QMenu* m) { return m->actions().first(); });
    clicarDireito(arvore, itemDe(arvore, 81));
    EXPECT_EQ(j->dados()->fases()->fases.size(), antes - 1);
    EXPECT_FALSE(fase(81));
    EXPECT_FALSE(itemDe(arvore, 81));
    // The anonymous-mode entry reaches the dispatcher by its name and then
    // offers to switch the mode off.
    const auto escolher = [](const char* nome, QString* texto) {
        return [nome, texto](QMenu* m) {
            for (QAction* a : m->actions())
                if (a->objectName() == QLatin1String(nome)) {
                    if (texto) *texto = a->text();
                    return a;
                }
            return static_cast<QAction*>(nullptr);
        };
    };
    // The entry is a toggle, so running it twice would end where it began. Starting from off,
    // finding the mode on afterwards shows an odd number of runs.
    ASSERT_FALSE(j->isModoAnonimoAtivo());
    roteiro.roteiro.responderMenu(escolher("mnuModoAnonimo", nullptr));
    clicarDireito(arvore, itemDe(arvore, 82));
    EXPECT_TRUE(j->isModoAnonimoAtivo()) << "switched once";
    QString desligar;
    // Reads the entry's new text but returns null, so the mode is not switched again.
    roteiro.roteiro.responderMenu([&](QMenu* m) {
        escolher("mnuModoAnonimo", &desligar)(m);
        return static_cast<QAction*>(nullptr);
    });
    clicarDireito(arvore, itemDe(arvore, 82));
    EXPECT_EQ(desligar, "Desligar modo anonimo");
    // A report word goes to the report launcher.
    QSignalSpy relatorio(painel, &CPlanejamentoWidget::signalReportAction);
    // Position 1 is the second entry, "bmp" in the table's row for phase 82; the signal must carry
    // that same word.
    roteiro.roteiro.responderMenu([](QMenu* m) { return m->actions().at(1); });
    clicarDireito(arvore, itemDe(arvore, 82));
    ASSERT_EQ(relatorio.size(), 1);
    EXPECT_EQ(relatorio.first().first().toString(), "bmp");
}

// The comments are stored when the focus leaves the box, not while typing. The signal is counted
// for each departure, and the text is read from the phase and then from the box after the phase is
// chosen again.
TEST_F(Planejamento, OneFocusOutSavesTheCommentsOnce) {
    CFases* f = faseNova(*j, 90, QStringLiteral("Comentada"), nullptr);
    j->carregarFases();
    clicar(arvore, itemDe(arvore, 90));
    ASSERT_EQ(v->estudo.faseAtual, f);
    auto* caixa = painel->findChild<QTextEdit*>(QStringLiteral("txtComentarios"));
    QSignalSpy salvar(painel, &CPlanejamentoWidget::signalSalvarComentario);
    // The window is made active by Qt itself (a request to the X server is
    // answered late on a loaded machine, and focus changes need an active
    // window), and no event of the server comes in until the counts are
    // read: the comments are saved whenever the focus leaves the box, when
    // another program takes the activation too, and the programs beside
    // this one on the server take it at any moment.
    ASSERT_TRUE(ozra::teste::darFoco(caixa));
    // With all selected, the typing replaces the old comment instead of adding to it.
    caixa->selectAll();
    QTest::keyClicks(caixa, QStringLiteral("osso fino"));
    EXPECT_EQ(salvar.size(), 0);
    ASSERT_TRUE(ozra::teste::darFoco(arvore));
    EXPECT_EQ(salvar.size(), 1);
    EXPECT_EQ(f->textoAnotacao(), "osso fino");
    // Two lines and a "<" come back as typed when the phase is chosen again.
    ASSERT_TRUE(ozra::teste::darFoco(caixa));
    caixa->selectAll();
    // Text like "<1>" would vanish as a tag if the comment passed through rich text on its way to
    // the phase or back.
    QTest::keyClicks(caixa, QStringLiteral("linha <1>"));
    QTest::keyClick(caixa, Qt::Key_Return);
    QTest::keyClicks(caixa, QStringLiteral("linha 2"));
    ASSERT_TRUE(ozra::teste::darFoco(arvore));
    EXPECT_EQ(salvar.size(), 2);
    EXPECT_EQ(f->textoAnotacao(), "linha <1>\nlinha 2");
    // Emptied by hand so that the text seen after the click can only come from the phase. That
    // phase is already the current one, so choosing it again must still load its comment.
    painel->setComentarios(QString());
    clicar(arvore, itemDe(arvore, 90));
    EXPECT_EQ(painel->textoComentarios(), "linha <1>\nlinha 2");
}

// Opening the report section hides the planning section, and closing it does not bring the
// planning section back: after the second press both are closed.
TEST_F(Planejamento, TheReportSectionOpensAloneAndClosesOnASecondPress) {
    auto* laudo = painel->findChild<QPushButton*>(QStringLiteral("btnACCLaudo"));
    auto* plan = painel->findChild<QFrame*>(QStringLiteral("fmeHoldPlanejamento"));
    // The section may be open already, so the test brings it to a known state first.
    if (painel->laudoAberto()) QTest::mouseClick(laudo, Qt::LeftButton);
    ASSERT_FALSE(painel->laudoAberto());
    QTest::mouseClick(laudo, Qt::LeftButton);
    EXPECT_TRUE(painel->laudoAberto());
    EXPECT_TRUE(plan->isHidden());
    QTest::mouseClick(laudo, Qt::LeftButton);
    EXPECT_FALSE(painel->laudoAberto());
    EXPECT_TRUE(plan->isHidden());
}

// The main tab's pages, chosen on its tab bar: the 2D filter page makes its
// panel for the volume study, the planning page opens the report section.
TEST_F(Planejamento, ThePlanningAndFilterPagesActWhenTheirTabIsChosen) {
    QTabBar* barra = j->ui->tabWidget->tabBar();
    // Clicks the tab itself, as the user does, instead of setting the page. An ASSERT that fails
    // in here leaves only the lambda; the test goes on.
    const auto escolher = [&](QWidget* pagina) {
        const int i = j->ui->tabWidget->indexOf(pagina);
        ASSERT_GE(i, 0);
        QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(i).center());
        ASSERT_EQ(j->ui->tabWidget->currentWidget(), pagina);
    };
    ASSERT_EQ(v->estudo.filtro2d, nullptr);
    escolher(j->ui->tabFiltro2d);
    EXPECT_NE(v->estudo.filtro2d, nullptr) << "the 2D filter panel was made for the study";
    // Closed beforehand, so that finding it open below is the work of the tab alone.
    if (painel->laudoAberto()) QTest::mouseClick(painel->findChild<QPushButton*>("btnACCLaudo"), Qt::LeftButton);
    ASSERT_FALSE(painel->laudoAberto());
    escolher(j->ui->tabPlanejamento);
    EXPECT_TRUE(painel->laudoAberto());
}

// The save is put off until the event is done and shared by the findings of that event. Three
// calls are made, and the one whose description is only spaces must leave no finding.
TEST_F(Planejamento, TwoFindingsDrawnInOneEventWriteTheCaseOnce) {
    const int antes = j->gravacoesAchados();
    j->registrarAchadoDesenhadoNoPivex(QStringLiteral(" carie "), QStringLiteral("36"), QStringLiteral("Dente 36"));
    j->registrarAchadoDesenhadoNoPivex(QStringLiteral("fratura"), QStringLiteral("11"), QStringLiteral("Dente 11"));
    j->registrarAchadoDesenhadoNoPivex(QStringLiteral("  "), QStringLiteral("11"), QStringLiteral("Dente 11"));
    EXPECT_TRUE(j->persistenciaAchadosPendente);
    EXPECT_EQ(j->gravacoesAchados(), antes) << "not before the event is done";
    // Runs the pending save: the counter rises by 1 for both findings and the flag is cleared, so
    // a later finding can ask for a save of its own.
    QCoreApplication::processEvents();
    EXPECT_EQ(j->gravacoesAchados(), antes + 1);
    EXPECT_FALSE(j->persistenciaAchadosPendente);
    EXPECT_TRUE(QFileInfo::exists(QDir(caso.path()).filePath("projeto.json")));
    int achados = 0;
    // Compares the stored name without the spaces that " carie " was given, so the trimming is
    // checked as well.
    for (const CFases* f : j->dados()->fases()->fases)
        if (f && (f->achado.compare("carie", Qt::CaseInsensitive) == 0 || f->achado == "fratura")) ++achados;
    EXPECT_EQ(achados, 2);
}

// A finding removed from the report is passed on only if no drawing still shows it. The drawing's
// tag "Carie" matches " carie " once spaces and case are set aside, so that one is held back; the
// blank entry is dropped; "fratura", drawn nowhere, is the one handed on.
TEST_F(Planejamento, ADeletedFindingStillDrawnIsNotHandedOn) {
    auto* desenho = new CDesenho();
    desenho->tag = QStringLiteral("Carie");
    desenho->lado = 3;
    c().editorDesenhos->desenhos << desenho;
    j->onAchadosLaudoExcluidos({QStringLiteral(" carie "), QStringLiteral("fratura"), QStringLiteral("  ")});
    EXPECT_EQ(j->achadosRemovidosEncaminhados(), QStringList{"fratura"});
}

// The chosen assessment has 1 row, record 1067 has 2 and record 1068 has 1. With their toggles on
// they add to the study's copy: 1, then 1+2=3, then 1+1=2, then 1+2+1=4.
TEST_F(Planejamento, AnAssessmentTakesTheRowsOfTheCheckedToggledAssessmentsIntoItsOwnCopy) {
    // Rows and records are locals of this test while the store's catalogue keeps pointers to them,
    // which is why the catalogue is cleared at the end.
    RelatorioDetalhe linhas[4]{};
    CRelatorios escolhida, paciente, qjx, outroTipo;
    escolhida.id = 5;
    escolhida.tipo = 1;
    escolhida.detalhes << &linhas[0];
    paciente.id = 1067;
    paciente.detalhes << &linhas[1] << &linhas[2];
    qjx.id = 1068;
    qjx.detalhes << &linhas[3];
    outroTipo.id = 6;
    outroTipo.tipo = 0;
    QList<CRelatorios*>& catalogo = j->dados()->relatorios()->lista;
    catalogo << &escolhida << &paciente << &qjx << &outroTipo;
    CAvaliacaoWidget* avaliacoes = j->ui->widAvaliacao;
    const struct {
        bool paciente, qjx;
        int linhas;
    } casos[] = {{false, false, 1}, {true, false, 3}, {false, true, 2}, {true, true, 4}};
    for (const auto& caso : casos) {
        j->ui->actionT_Paciente->setChecked(caso.paciente);
        j->ui->actionT_4QJX->setChecked(caso.qjx);
        emit avaliacoes->signalSelecionaAvaliacaoId(5);
        ASSERT_TRUE(v->estudo.relatorioAtual);
        EXPECT_EQ(v->estudo.relatorioAtual->id, 5);
        EXPECT_EQ(v->estudo.relatorioAtual->detalhes.size(), caso.linhas) << caso.paciente << caso.qjx;
        // Had the extra rows gone into the catalogue's own record, it would grow from round to
        // round and the later counts would be wrong.
        EXPECT_EQ(escolhida.detalhes.size(), 1) << "the catalogue's record keeps its rows";
    }
    // A factor table opens its factors window over the study's copy, and
    // tells the user nothing.
    roteiro.roteiro.mostradas.clear();
    // Record 6 differs from record 5 in its type, 0 instead of 1, and that leads to the factors
    // window.
    emit avaliacoes->signalSelecionaAvaliacaoId(6);
    EXPECT_TRUE(roteiro.roteiro.mostradas.isEmpty());
    const QList<CFrmRelatorioFatores*> janelas = j->findChildren<CFrmRelatorioFatores*>();
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_TRUE(janelas[0]->isVisible());
    EXPECT_EQ(janelas[0]->modo(), 1);
    ASSERT_TRUE(v->estudo.relatorioAtual);
    EXPECT_EQ(v->estudo.relatorioAtual->id, 6);
    ASSERT_TRUE(janelas[0]->modeloDetalhes());
    // The same list by address, not an equal one: what is edited in the window is the study's
    // copy.
    EXPECT_EQ(janelas[0]->modeloDetalhes()->detalhes, &v->estudo.relatorioAtual->detalhes);
    // The remove button: the empty record.
    emit avaliacoes->signalRemoverAvaliacao();
    // Removing leaves an empty record with id -1 and not a null pointer, so code that reads the
    // current assessment still finds one.
    ASSERT_TRUE(v->estudo.relatorioAtual);
    EXPECT_EQ(v->estudo.relatorioAtual->id, -1);
    EXPECT_TRUE(v->estudo.relatorioAtual->detalhes.isEmpty());
    // The records die with this function but the store lives until TearDown, so their pointers
    // must be out of it by then.
    catalogo.clear();
}

// --- the spoken-report history ---------------------------------------------------------------

namespace {

// A file that is missing, does not parse or holds something other than an array comes back as an
// empty array, so the tests' checks on the size catch all three.
QJsonArray lerHistorico(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).array();
}

// Gives no bytes for a file that cannot be opened, so a missing file and an empty one look alike.
QByteArray bytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Drives the history through the window's notices, as the study does: one notice queues the
// pending finding in the panel, another writes the queue to the JSON file in the case folder, and
// a third removes a phase's record.
class HistoricoLaudo : public Planejamento {
protected:
    // Built from the temporary folder and not from the study's path, so it still points at the
    // right place when a test clears the study's case folder.
    QString arquivo() const { return QDir(caso.path()).filePath(QStringLiteral("laudo_falado_historico.json")); }
    /// The study's pending dictated finding, taken by the window's notice.
    void ditado(const QString& descricao, const QString& trecho, int fase) {
        // The notice carries only its code and a 0, so the finding has to be in the study's fields
        // before it is sent. Region and tooth are the same for all dictations here.
        v->estudo.achadoFaladoPendente = true;
        v->estudo.achadoFaladoDescricao = descricao;
        v->estudo.achadoFaladoRegiao = QStringLiteral("inf");
        v->estudo.achadoFaladoDente = QStringLiteral("36");
        v->estudo.achadoFaladoTrecho = trecho;
        v->estudo.achadoFaladoFase = fase;
        j->objetoAdicionado(kEventoHistoricoLaudoPendente, 0);
    }
    void salvar() { j->objetoAdicionado(kEventoHistoricoLaudoSalvar, 0); }
};

// The queue is written in the order of dictation and then emptied. The first phrase holds quotes,
// "<", ">" and "&", which must come back from the file unchanged.
TEST_F(HistoricoLaudo, TwoDictationsAndOneSaveAppendTwoElementsInOrder) {
    ditado(QStringLiteral("carie"), QStringLiteral("carie \"profunda\" <36> & dor"), 9101);
    ditado(QStringLiteral("fratura"), QStringLiteral("fratura no 11"), 9102);
    ASSERT_EQ(painel->historicoPendente().size(), 2);
    // Copied before the save, which empties the queue. The file must hold this time and not the
    // time of the save.
    const QString registrado = painel->historicoPendente().first()->timestamp;
    EXPECT_FALSE(QFileInfo::exists(arquivo()));
    salvar();
    const QJsonArray a = lerHistorico(arquivo());
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].toObject().value("numeroFase").toInt(), 9101);
    EXPECT_EQ(a[0].toObject().value("textoOriginal").toString(), "carie \"profunda\" <36> & dor");
    EXPECT_EQ(a[0].toObject().value("referenciaDescricao").toString(), "carie");
    EXPECT_EQ(a[0].toObject().value("referenciaDente").toString(), "36");
    EXPECT_EQ(a[0].toObject().value("referenciaRegiao").toString(), "inf");
    EXPECT_EQ(a[0].toObject().value("timestamp").toString(), registrado) << "the registration time";
    EXPECT_EQ(QDateTime::fromString(registrado, Qt::ISODate).isValid(), true);
    EXPECT_EQ(a[1].toObject().value("numeroFase").toInt(), 9102);
    // QJsonObject gives its keys sorted, so the expected list is alphabetical; a field added or
    // lost would show here.
    EXPECT_EQ(a[0].toObject().keys(), (QStringList{"numeroFase", "referenciaDente", "referenciaDescricao",
                                                   "referenciaRegiao", "textoOriginal", "timestamp"}));
    EXPECT_TRUE(painel->historicoPendente().isEmpty());
    // A second save without new drawings changes nothing.
    const QByteArray antes = bytes(arquivo());
    salvar();
    EXPECT_EQ(bytes(arquivo()), antes);
    // No temporary file is left in the case folder.
    EXPECT_EQ(QDir(caso.path()).entryList({"laudo_falado_historico*"}, QDir::Files).size(), 1);
}

// A removed phase may have its record in the queue or already in the file, and both places are
// covered. Here 1, 2 and 3 are saved and 4 is pending: removing 4 empties the queue, removing 2
// leaves 1 and 3 in the file.
TEST_F(HistoricoLaudo, DeletingADrawingRemovesItsPendingRecordOrItsFileElement) {
    ditado(QStringLiteral("a"), QStringLiteral("um"), 1);
    ditado(QStringLiteral("b"), QStringLiteral("dois"), 2);
    ditado(QStringLiteral("c"), QStringLiteral("tres"), 3);
    salvar();
    ditado(QStringLiteral("d"), QStringLiteral("quatro"), 4);
    // Before the save: the pending record goes, the next save omits it.
    j->objetoAdicionado(kEventoHistoricoFaseRemovido, 4);
    EXPECT_TRUE(painel->historicoPendente().isEmpty());
    salvar();
    ASSERT_EQ(lerHistorico(arquivo()).size(), 3);
    // After the save: its element leaves the file, the others keep order.
    j->objetoAdicionado(kEventoHistoricoFaseRemovido, 2);
    const QJsonArray a = lerHistorico(arquivo());
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].toObject().value("numeroFase").toInt(), 1);
    EXPECT_EQ(a[1].toObject().value("numeroFase").toInt(), 3);
    // A negative number or one that matches nothing changes nothing.
    const QByteArray antes = bytes(arquivo());
    QSignalSpy removida(painel, &CPlanejamentoWidget::signalFaseLaudoRemovidaPorHistorico);
    // Refused even with the notification asked for: the call returns false and no signal goes out.
    EXPECT_FALSE(painel->removerHistoricoFase(-3, true));
    EXPECT_EQ(removida.size(), 0);
    EXPECT_FALSE(painel->removerHistoricoFase(77, false));
    EXPECT_EQ(bytes(arquivo()), antes);
}

// With the second argument true, the removal also deletes the phase's drawing from the slice
// editor and emits the phase number. A record still waiting to be saved is enough for it to
// succeed.
TEST_F(HistoricoLaudo, NotifiedRemovalDeletesThePhasesDrawingAndTellsTheWindow) {
    ditado(QStringLiteral("a"), QStringLiteral("um"), 5);
    CEditorDesenhos* editor = c().editorDesenhos;
    ASSERT_TRUE(editor);
    // A drawing of phase 6 beside the one of phase 5, to show that the deletion goes by the phase
    // and does not empty the editor.
    auto* outro = new CDesenho();
    outro->Fase = 6;
    outro->lado = 3;
    auto* desenho = new CDesenho();
    desenho->Fase = 5;
    desenho->lado = 3;
    editor->desenhos << outro << desenho;
    QSignalSpy removida(painel, &CPlanejamentoWidget::signalFaseLaudoRemovidaPorHistorico);
    EXPECT_TRUE(painel->removerHistoricoFase(5, true));
    // The drawing may be destroyed by now, so its pointer is only compared and must not be
    // followed.
    EXPECT_FALSE(editor->desenhos.contains(desenho));
    EXPECT_TRUE(editor->desenhos.contains(outro));
    ASSERT_EQ(removida.size(), 1);
    EXPECT_EQ(removida.first().first().toInt(), 5);
}

// Two ways of keeping nothing: the queue is cleared before the save, which then creates no file,
// and a study without a case folder does not queue the dictation at all.
TEST_F(HistoricoLaudo, WithoutACaseFolderOrAfterAnotherStudyNothingIsKept) {
    ditado(QStringLiteral("a"), QStringLiteral("um"), 1);
    painel->limparHistoricoLaudoFalado();
    salvar();
    EXPECT_FALSE(QFileInfo::exists(arquivo())) << "the previous case's records are dropped";
    v->estudo.pastaCaso.clear();
    ditado(QStringLiteral("b"), QStringLiteral("dois"), 2);
    EXPECT_TRUE(painel->historicoPendente().isEmpty());
}

// Content that is not a JSON array is moved aside with its bytes intact and the history starts
// again with the new record alone, 1 element. An array with CR LF line ends is valid, so the
// record joins the old one, 2 elements, and nothing is set aside.
TEST_F(HistoricoLaudo, ADamagedHistoryIsKeptAsideAndANewArrayStarted) {
    const struct {
        const char* nome;
        QByteArray conteudo;
        int elementos;  // after one more record
    } casos[] = {
        {"truncated", "[{\"numeroFase\": 1,", 1},
        {"an object", "{\"numeroFase\": 1}", 1},
        {"CR LF", "[\r\n    {\r\n        \"numeroFase\": 1\r\n    }\r\n]\r\n", 2},
    };
    for (const auto& c : casos) {
        // The pattern also takes the .bak copy of the round before, which would otherwise be
        // counted in this one.
        for (const QString& f : QDir(caso.path()).entryList({"laudo_falado_historico*"}, QDir::Files))
            QFile::remove(QDir(caso.path()).filePath(f));
        {
            QFile f(arquivo());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.conteudo);
        }
        ditado(QStringLiteral("x"), QStringLiteral("novo"), 42);
        salvar();
        const QJsonArray a = lerHistorico(arquivo());
        ASSERT_EQ(a.size(), c.elementos) << c.nome;
        EXPECT_EQ(a.last().toObject().value("numeroFase").toInt(), 42) << c.nome;
        const QStringList aparte = QDir(caso.path()).entryList({"laudo_falado_historico.json.*.bak"}, QDir::Files);
        // A count of 1 means the old content was not taken over, so exactly one copy of it has to
        // exist.
        if (c.elementos == 1) {
            ASSERT_EQ(aparte.size(), 1) << c.nome;
            EXPECT_EQ(bytes(QDir(caso.path()).filePath(aparte.first())), c.conteudo) << c.nome;
        } else {
            EXPECT_TRUE(aparte.isEmpty()) << c.nome;
        }
    }
}
