// The elements panel alone (no main window), over a phantom
// study built here: a mesh "A.STL", a curve with control points, a canal
// (type 4), a placed object (type 16), a picture on pane 500, a model of a
// phase that imported an ".obj", and a few more kinds for the groups.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ui/EscolhaCor.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "panels/CAtorRotacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CfrmDuplicaArco.h"
#include "panels/CfrmSalvarTemplate.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CVetor.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/OuvinteVazio.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkImageActor.h>
#include <vtkLineSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkProperty.h>
#include <vtkSmartPointer.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

using ozra::teste::aplicacao;

namespace {

/// Records the commands the panel sends to the dispatcher.
struct Ouvinte : ozra::teste::OuvinteVazio {
    // Holds the command names in the order they arrive. The tests compare the whole list, so an
    // extra or misplaced command fails them just as a lost one does.
    QStringList comandos;
    // Drops the second argument and keeps the name. Both the study's listener and the panel's
    // callbackMenu lead here, so a test sees one list whichever way a command was sent.
    void menuController(QString ch, QString) override { comandos << ch; }
};

/// The phantom study and a panel over it; row i of the panel is element i.
struct Estudo {
    // The offscreen platform cannot size a shown top-level window by its hints.
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    // Gives the replies that menus and dialogs get instead of a user, and records what was opened
    // or shown. Declared before the study and the panel, so it is still there while both are torn
    // down.
    ozra::teste::RoteiroInstalado r;
    // Registered by address as the study's listener, so it has to outlive the study; being
    // declared first ensures that.
    Ouvinte ouvinte;
    std::unique_ptr<CVolumeCTR> estudo;
    std::unique_ptr<CElementosWidget> painel;
    // Keeps a reference to every actor the helpers make. The destructor's body resets the study
    // before the members are destroyed, so the actors are still alive while the element records
    // are freed.
    std::vector<vtkSmartPointer<vtkProp>> props;
    // Raised by the panel's callbacks. Building the study may already count some calls, so a test
    // reads the value before its action and compares against that, not against a fixed number.
    int renders3d = 0, rendersCortes = 0, controles = 0;
    // Element numbers passed to callbackSincronizarCanal, in call order.
    QList<int> canaisSincronizados;
    // The two phases differ in their file's extension, ".obj" and ".stl", and their numbers are
    // far from the small indices and types used elsewhere, so a mix-up of number and index would
    // show.
    static constexpr int kFaseObj = 7001, kFaseStl = 7002;

    CListaElementos& l() { return *estudo->elementos; }
    QTreeWidget* arvore() { return painel->arvore; }

    // Sets language and setting first, then the study with its two phases, and the panel last, so
    // that whatever the panel reads while it is built is already in place. The callbacks capture
    // this, which holds because the object can be neither copied (unique_ptr members) nor moved (a
    // declared destructor).
    explicit Estudo(bool recursosNovos = false) {
        aplicacao();
        configuracaoGlobal()->idioma = "pt-BR";
        // Written for both values, not only for true, so that a test does not inherit what the one
        // before it left in the shared configuration.
        configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"),
                                          recursosNovos ? QStringLiteral("S") : QStringLiteral("N"), false);
        estudo = std::make_unique<CVolumeCTR>();
        estudo->setListener(&ouvinte);
        // The order matters to the duplicate tests, which take the plan's first phase as the
        // current one and its last as the target; they need two different phases.
        for (auto [id, arquivo] : {std::pair<int, const char*>{kFaseObj, "/casos/modelo.obj"},
                                   std::pair<int, const char*>{kFaseStl, "/casos/guias.stl"}}) {
            auto* f = new CFases();
            f->numero = id;
            f->setDescricao(QStringLiteral("Importado %1").arg(id));
            f->setArquivo(QString::fromLatin1(arquivo));
            adicionarFasePlano(estudo->dados->fases(), f);
        }
        painel = std::make_unique<CElementosWidget>();
        // The study is looked up at each call, so a test can replace this callback with one that
        // returns null and see how the panel behaves without a study.
        painel->callbackVolume = [this] { return estudo.get(); };
        painel->callbackDados = [this] { return estudo->dados; };
        painel->callbackRenderizar3d = [this] { ++renders3d; };
        painel->callbackRenderizarCortes = [this] { ++rendersCortes; };
        painel->callbackAtualizarControles = [this] { ++controles; };
        painel->callbackSincronizarCanal = [this](int i) { canaisSincronizados << i; };
        painel->callbackMenu = [this](QString ch, QString p) { ouvinte.menuController(ch, p); };
        painel->resize(360, 700);
        // Comes after the callbacks are set, so the tree is built by a panel that can already
        // reach its study.
        painel->criarArvoreElementos();
    }

    /// A new element at the end of the list and its row.
    CAtor* adicionar(const QString& nome, int tipo, bool ator = true) {
        // Created with plain new and handed to the element list; it is freed with the study, not
        // by the test.
        auto* a = new CAtor;
        a->nome = nome;
        a->tipo = tipo;
        // With ator false the element has no single 3D actor. Pictures, volumes and bare elements
        // start this way and get their own prop or volume afterwards.
        if (ator) {
            auto x = vtkSmartPointer<vtkActor>::New();
            props.push_back(x);
            a->ator = x;
        }
        // The element and its row are appended together, which keeps row i equal to element i. The
        // tree is not touched: a test that looks at tree items has to call
        // atualizarArvoreElementos afterwards.
        l().elementos << a;
        painel->adicionarItemAtor(new QListWidgetItem(QIcon(QStringLiteral(":/img/img/ligado.png")), nome), false);
        return a;
    }
    // A type 11 element with two points that differ only in x, 10 and 40. A shift along x is then
    // easy to read: one of -1 gives 9 and 39.
    CAtor* curva(const QString& nome) {
        CAtor* a = adicionar(nome, 11);
        a->curva = std::make_shared<Template>();
        a->curva->adicionarPonto(0, 10, 20, 30);
        a->curva->adicionarPonto(0, 40, 20, 30);
        return a;
    }
    // The image actor goes into prop and not into ator, and lado names the pane. That difference
    // is what the grouping and the menu tests rely on to tell a picture from a mesh.
    CAtor* imagem(const QString& nome, int lado) {
        CAtor* a = adicionar(nome, 0, false);
        auto p = vtkSmartPointer<vtkImageActor>::New();
        props.push_back(p);
        a->prop = p;
        a->lado = lado;
        return a;
    }
    // Looked up by pointer at each use because a deletion shifts the numbers of the elements
    // behind it. Gives -1 for a record that is not in the list; the const_cast is there only
    // because the list holds non-const pointers.
    int indice(const CAtor* a) { return l().elementos.indexOf(const_cast<CAtor*>(a)); }

    /// The standard phantom: the cases the tree groups.
    void montar() {
        // The comments on these rows give the element numbers that the tests use as literals.
        // Inserting a row in the middle would shift them all, so a new kind belongs at the end,
        // and even then the expected group members and the next free number (7) change.
        adicionar(QStringLiteral("A.STL"), 0);                    // 0: 3D Files
        curva(QStringLiteral("Arco"));                            // 1: Curves
        adicionar(QStringLiteral("Canal D"), 4);                  // 2: Canal
        adicionar(QStringLiteral("Dente 36"), 16);                // 3: not listed
        imagem(QStringLiteral("Foto"), 500);                      // 4: not in the tree
        adicionar(QStringLiteral("Maxila"), 0)->fase = kFaseObj;  // 5: 3D Files by its phase
        imagem(QStringLiteral("Radiografia"), 3);                 // 6: Elements
        // The rows were added to the list alone; without this rebuild the tree would not have
        // them.
        painel->atualizarArvoreElementos();
    }

    // Null for an element that the tree leaves out, such as rows 3 and 4 of the phantom.
    QTreeWidgetItem* item(int linha) { return painel->itemArvoreDaLinha(linha); }
    /// The panel on the screen with rows a and b picked by their names (b
    /// with Ctrl, so b is current).
    void mostrarEscolher(int a, int b) {
        // Real clicks need a laid-out, exposed window. A failed ASSERT in here ends only this
        // helper, not the test that called it.
        painel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(painel.get()));
        // Column 1 is the name. A click in column 0 would hit the eye and toggle the element in
        // place of selecting it.
        clicar(a, 1);
        clicar(b, 1, Qt::ControlModifier);
        ASSERT_EQ(painel->linhasSelecionadas(), (QList<int>{a, b}));
        ASSERT_EQ(painel->linhaAtual(), b);
    }
    // Sorted because the order in which Qt returns selected items is not the row order; callers
    // can then compare with a plain ascending list.
    QList<int> linhasArvore() {
        QList<int> r;
        for (QTreeWidgetItem* t : arvore()->selectedItems()) r << t->data(0, Qt::UserRole).toInt();
        std::sort(r.begin(), r.end());
        return r;
    }
    // A group header has no parent and counts as no row, so -1 stands both for "no current item"
    // and for "a header is current".
    int atualArvore() {
        QTreeWidgetItem* t = arvore()->currentItem();
        return t && t->parent() ? t->data(0, Qt::UserRole).toInt() : -1;
    }
    // Opens the item's group and scrolls to it first, since an item inside a collapsed group has
    // no rectangle to click. The x offset lands inside the eye column or the name column, the y in
    // the middle of the row. The element must be in the tree, because the item is used without a
    // null check.
    QPoint centro(int linha, int coluna) {
        QTreeWidgetItem* t = item(linha);
        t->parent()->setExpanded(true);
        arvore()->scrollToItem(t);
        const QRect r = arvore()->visualItemRect(t);
        const int x = coluna == 0 ? arvore()->columnViewportPosition(0) + 10 : arvore()->columnViewportPosition(1) + 20;
        return QPoint(x, r.center().y());
    }
    void clicar(int linha, int coluna, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::mouseClick(arvore()->viewport(), Qt::LeftButton, m, centro(linha, coluna));
    }
    /// The texts of the element menu of the current row, in order
    /// (separators as empty texts); nothing is chosen.
    QStringList menu() {
        // The reply is set before the menu is opened, because the menu asks for it while it runs.
        // Returning null stands for closing the menu without a choice, so reading the texts
        // changes nothing through an action.
        QStringList textos;
        r.roteiro.responderMenu([&textos](QMenu* m) -> QAction* {
            for (QAction* a : m->actions()) textos << (a->isSeparator() ? QString() : a->text());
            return nullptr;
        });
        painel->exibirMenuElemento(QPoint());
        return textos;
    }
    /// Chooses the action `texto` of the element menu.
    void escolher(const QString& texto) {
        // A text that the menu lacks gives null, which chooses nothing. A misspelt label therefore
        // shows up as a failed expectation further down in the test, not here.
        r.roteiro.responderMenu([texto](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (a->text() == texto) return a;
            return nullptr;
        });
        painel->exibirMenuElemento(QPoint());
    }
    // The panel goes first because its callbacks dereference the study; the study goes next, while
    // ouvinte and props still exist.
    ~Estudo() {
        painel.reset();
        estudo.reset();  // frees the element records, before their props go
    }
};

// QIcon offers no comparison by content, so the tests compare the pixels at one fixed size. Two
// icons that fail to load would both give a null image and compare equal.
QImage imagemIcone(const QIcon& i) {
    return i.pixmap(16, 16).toImage();
}

}  // namespace

// --- groups ------------------------------------------------------------------------

TEST(PainelElementos, EachElementFallsInItsGroupOrStaysOutOfTheTree) {
    // Groups are numbered 0 Elements, 1 Curves, 2 Canal and 3 3D Files; -1 means not listed. The
    // elements are added to the list only, as grupoElemento works from the element and needs no
    // tree.
    Estudo t;
    const int fora = t.indice(t.adicionar(QStringLiteral("x"), 0, false));  // a bare element: Elements
    struct Caso {
        const char* nome;
        int tipo;
        bool ator;
        int grupo;
    };
    // The cases cover the type and the name separately. Types 4, 13 and 14 give Canal, 11 and 12
    // Curves and 16 no group. With type 0 the name decides: "  modelo.Ply " counts as a 3D file in
    // spite of its blanks and mixed case, "CANAL MANDIBULAR" and "Curva" are found inside a longer
    // name, and "arquivo.pdf" has no extension that counts, so it stays in Elements.
    const Caso casos[] = {
        {"A.STL", 0, true, 3},
        {"  modelo.Ply ", 0, true, 3},
        {"Segmentacao do CANAL MANDIBULAR esquerdo", 0, true, 2},
        {"Canal IA", 14, true, 2},
        {"Tubo", 13, true, 2},
        {"Canal", 4, true, 2},
        {"Objeto", 16, true, -1},
        {"Caminho", 11, true, 1},
        {"mm", 12, true, 1},
        {"Minha Curva livre", 0, true, 1},
        {"Guia", 0, true, 0},
        {"arquivo.pdf", 0, true, 0},
    };
    for (const Caso& c : casos) {
        CAtor* a = t.adicionar(QString::fromUtf8(c.nome), c.tipo, c.ator);
        EXPECT_EQ(t.painel->grupoElemento(t.indice(a)), c.grupo) << c.nome;
    }
    EXPECT_EQ(t.painel->grupoElemento(fora), 0);
    // Control points make a curve; an own actor of a picture does not.
    CAtor* arco = t.curva(QStringLiteral("Arco"));
    EXPECT_EQ(t.painel->grupoElemento(t.indice(arco)), 1);
    // The name holds "curva", which was enough for "Minha Curva livre" above. Here it is not,
    // because the picture has its actor in prop and none in ator.
    CAtor* foto = t.imagem(QStringLiteral("Foto curva"), 3);
    EXPECT_EQ(t.painel->grupoElemento(t.indice(foto)), 0) << "a second actor is not a single 3D actor";
    // The stored file names and the phase's file count as the name does.
    CAtor* implante = t.adicionar(QStringLiteral("Implante 36"), 10);
    // Neither the name nor type 10 points to a 3D file, so the group 3 expected next can come only
    // from the extension of this stored path, which is in capitals.
    implante->arquivoModelo = QStringLiteral("/implantes/4x10.STL");
    EXPECT_EQ(t.painel->grupoElemento(t.indice(implante)), 3);
    CAtor* daFase = t.adicionar(QStringLiteral("Maxila"), 0);
    daFase->fase = Estudo::kFaseObj;
    EXPECT_EQ(t.painel->grupoElemento(t.indice(daFase)), 3);
    // With no phase to supply a file name, only the bare name "Maxila" is left, so the same
    // element falls from group 3 back to 0.
    daFase->fase = 4242;  // no such phase
    EXPECT_EQ(t.painel->grupoElemento(t.indice(daFase)), 0);
    // Bad numbers and no study.
    EXPECT_EQ(t.painel->grupoElemento(-1), -1);
    // The size is the first number past the end, so with -1 above both borders of the valid range
    // are tested.
    EXPECT_EQ(t.painel->grupoElemento(t.l().elementos.size()), -1);
    // The element still exists, but the panel asks for the study at every call and now gets none,
    // so even a valid number has no group.
    t.painel->callbackVolume = [] { return static_cast<CVolumeCTR*>(nullptr); };
    EXPECT_EQ(t.painel->grupoElemento(t.indice(arco)), -1);
}

// Checks the standard phantom as a whole: the four headers in fixed order, the members of each,
// and the two elements that the tree omits while the list keeps them.
TEST(PainelElementos, TheTreeShowsFourGroupsAndLeavesOutPlacedObjectsAndPane500) {
    Estudo t;
    t.montar();
    QTreeWidget* a = t.arvore();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->objectName(), QStringLiteral("tvwElemAtores"));
    EXPECT_TRUE(t.painel->listaAtores()->isHidden()) << "the list stays the model, out of sight";
    ASSERT_EQ(a->topLevelItemCount(), 4);
    const QStringList titulos = {"Elementos", "Curvas", "Canal", "Arquivos 3D"};
    // Element numbers per group in the order of montar. Rows 3 and 4 appear in no group; 0 is a 3D
    // file by its own name, 5 by the file of its phase.
    const QList<QList<int>> membros = {{6}, {1}, {2}, {0, 5}};
    for (int g = 0; g < 4; ++g) {
        QTreeWidgetItem* grupo = a->topLevelItem(g);
        EXPECT_EQ(grupo->text(1), titulos[g]);
        // Headers must not be selectable: the selection is read back as element numbers, and a
        // header stands for no element.
        EXPECT_FALSE(grupo->flags() & Qt::ItemIsSelectable);
        QList<int> linhas;
        for (int k = 0; k < grupo->childCount(); ++k) linhas << grupo->child(k)->data(0, Qt::UserRole).toInt();
        EXPECT_EQ(linhas, membros[g]) << g;
    }
    EXPECT_FALSE(t.item(3)) << "type 16";
    EXPECT_FALSE(t.item(4)) << "pane 500";
    // All seven rows remain in the list although the tree shows five. Dropping the two would break
    // the rule that row i is element i.
    EXPECT_EQ(t.painel->quantidadeAtores(), t.l().elementos.size()) << "their rows stay";
}

// With nothing to list, the four groups still appear, each closed and with one placeholder child
// in it.
TEST(PainelElementos, OnlyUnlistedElementsGiveFourCollapsedGroupsWithInvisiblePlaceholders) {
    Estudo t;
    t.adicionar(QStringLiteral("obj"), 16);
    t.imagem(QStringLiteral("foto"), 500);
    t.painel->atualizarArvoreElementos();
    ASSERT_EQ(t.arvore()->topLevelItemCount(), 4);
    for (int g = 0; g < 4; ++g) {
        QTreeWidgetItem* grupo = t.arvore()->topLevelItem(g);
        EXPECT_FALSE(grupo->isExpanded()) << g;
        ASSERT_EQ(grupo->childCount(), 1) << g;
        // The placeholder carries -1 where real children carry their element number, so code that
        // reads the role cannot take it for element 0. Without flags it cannot be selected, and
        // its zero size keeps it from taking room.
        EXPECT_EQ(grupo->child(0)->data(0, Qt::UserRole).toInt(), -1);
        EXPECT_EQ(grupo->child(0)->flags(), Qt::NoItemFlags);
        EXPECT_EQ(grupo->child(0)->sizeHint(1), QSize(0, 0));
    }
}

TEST(PainelElementos, AHeldTreeIsRebuiltOnceAtTheLastReleaseAndOnlyWhenARebuildWasAsked) {
    Estudo t;
    t.painel->atualizarArvoreElementos();
    // Used as a mark: a rebuild replaces the header items, so an unchanged address means the tree
    // was left alone. The pointer is only compared and not dereferenced, since a rebuild may have
    // freed the item.
    const QTreeWidgetItem* antes = t.arvore()->topLevelItem(0);
    // Nothing asked while held: the release leaves the tree as it was.
    t.painel->segurarArvoreElementos();
    t.painel->soltarArvoreElementos();
    EXPECT_EQ(t.arvore()->topLevelItem(0), antes);
    // Rows added and rebuilds asked under two holds: nothing changes until
    // the outer one goes, which shows every row once.
    t.painel->segurarArvoreElementos();
    // The second hold makes the nesting two deep. The first release brings it to one, where
    // nothing may happen, and the second to zero, where the waiting rebuild runs.
    t.painel->segurarArvoreElementos();
    // montar asks for a rebuild itself, so together with the call below two requests are made
    // while the tree is held; they end in a single rebuild.
    t.montar();
    t.curva(QStringLiteral("Arco 2"));
    t.painel->atualizarArvoreElementos();
    EXPECT_EQ(t.arvore()->topLevelItem(0), antes);
    EXPECT_FALSE(t.item(1));
    t.painel->soltarArvoreElementos();
    EXPECT_FALSE(t.item(1)) << "an inner release rebuilds nothing";
    t.painel->soltarArvoreElementos();
    ASSERT_EQ(t.arvore()->topLevelItemCount(), 4);
    QList<int> curvas;
    for (int k = 0; k < t.arvore()->topLevelItem(1)->childCount(); ++k)
        curvas << t.arvore()->topLevelItem(1)->child(k)->data(0, Qt::UserRole).toInt();
    // montar fills rows 0 to 6 with its own curve at 1, so "Arco 2" is row 7.
    EXPECT_EQ(curvas, (QList<int>{1, 7}));
    // A release with no hold does not underflow: the next rebuild is direct.
    t.painel->soltarArvoreElementos();
    t.adicionar(QStringLiteral("B.STL"), 0);
    t.painel->atualizarArvoreElementos();
    // Row 8 follows the eight rows added above. Finding it at once shows that the surplus release
    // did not leave the tree held or the count below zero.
    EXPECT_TRUE(t.item(8));
}

// --- the eye column and the selection ----------------------------------------------------

TEST(PainelElementos, TheEyeClickTogglesWithoutTouchingSelectionOrCurrentItem) {
    Estudo t;
    t.montar();
    // The mesh's name clicked, then the canal's with Ctrl: two selected, the canal current.
    t.mostrarEscolher(0, 2);
    // Taken after the two selecting clicks, which may refresh the controls themselves; only the
    // eye click is to be counted.
    const int controles = t.controles;
    // The eye of the curve, which is not selected.
    CAtor* arco = t.l().elementos.at(1);
    ASSERT_TRUE(arco->ator->GetVisibility());
    // Row 1 is chosen because it is neither selected nor current, so any change to the selection
    // or the current row would be seen against rows 0 and 2.
    t.clicar(1, 0);
    EXPECT_FALSE(arco->ator->GetVisibility()) << "hidden";
    EXPECT_EQ(imagemIcone(t.item(1)->icon(0)), imagemIcone(QIcon(QStringLiteral(":/img/img/desligado.png"))));
    // The list row behind the tree item has to carry the same icon, because the list is the model
    // from which the tree is rebuilt.
    EXPECT_EQ(imagemIcone(t.painel->itemAtor(1)->icon()),
              imagemIcone(QIcon(QStringLiteral(":/img/img/desligado.png"))));
    EXPECT_EQ(t.painel->linhasSelecionadas(), (QList<int>{0, 2}));
    EXPECT_EQ(t.linhasArvore(), (QList<int>{0, 2}));
    EXPECT_EQ(t.painel->linhaAtual(), 2);
    EXPECT_EQ(t.atualArvore(), 2);
    EXPECT_EQ(t.canaisSincronizados, QList<int>{1});
    // Exactly one refresh for one click; two would mean the click was handled twice, which would
    // also show the element again.
    EXPECT_EQ(t.controles, controles + 1);
    // Once more: shown again, the selection still the same.
    t.clicar(1, 0);
    EXPECT_TRUE(arco->ator->GetVisibility());
    EXPECT_EQ(t.painel->linhasSelecionadas(), (QList<int>{0, 2}));
    EXPECT_EQ(t.painel->linhaAtual(), 2);
    // A double click on the eye does nothing more than its clicks.
    QTest::mouseDClick(t.arvore()->viewport(), Qt::LeftButton, Qt::NoModifier, t.centro(6, 0));
    EXPECT_EQ(t.painel->linhasSelecionadas(), (QList<int>{0, 2}));
}

TEST(PainelElementos, ADoubleClickOnTheNameTogglesEverySelectedElement) {
    Estudo t;
    t.montar();
    t.mostrarEscolher(0, 5);
    const int renders = t.renders3d;
    // Emitted directly, because a real double click without Ctrl would first select row 5 alone
    // and the test could no longer show that both selected elements change.
    emit t.arvore()->itemDoubleClicked(t.item(5), 1);
    EXPECT_FALSE(t.l().elementos.at(0)->ator->GetVisibility());
    EXPECT_FALSE(t.l().elementos.at(5)->ator->GetVisibility());
    EXPECT_TRUE(t.l().elementos.at(1)->ator->GetVisibility()) << "not selected";
    // Only an increase is required; how many times the view is drawn for two elements is left
    // open.
    EXPECT_GT(t.renders3d, renders);
    // Column 0 this time. Had it toggled as the name does, element 0 would be visible again.
    emit t.arvore()->itemDoubleClicked(t.item(5), 0);
    EXPECT_FALSE(t.l().elementos.at(0)->ator->GetVisibility()) << "the eye column's double click does nothing";
}

TEST(PainelElementos, ListAndTreeSelectionStayEqualBothWaysAndARebuildKeepsThemAndTheExpansion) {
    Estudo t;
    t.montar();
    QListWidget* lista = t.painel->listaAtores();
    // List -> tree.
    lista->clearSelection();
    lista->item(1)->setSelected(true);
    lista->item(5)->setSelected(true);
    // NoUpdate moves the current row and leaves the selection as it is. A plain setCurrentRow(5)
    // would select row 5 alone and drop row 1.
    lista->setCurrentRow(5, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(t.linhasArvore(), (QList<int>{1, 5}));
    EXPECT_EQ(t.atualArvore(), 5);
    // Tree -> list.
    t.arvore()->clearSelection();
    t.item(2)->setSelected(true);
    t.item(6)->setSelected(true);
    // The same precaution on the tree side, so that items 2 and 6 both stay selected while 6
    // becomes current.
    t.arvore()->setCurrentItem(t.item(6), 1, QItemSelectionModel::NoUpdate);
    EXPECT_EQ(t.painel->linhasSelecionadas(), (QList<int>{2, 6}));
    EXPECT_EQ(t.painel->linhaAtual(), 6);
    // The expanded state is the user's: Curves opened, Elements closed.
    t.painel->gruposArvore[1]->setExpanded(true);
    // Elements holds row 6, which is selected and current. Its group must stay closed after the
    // rebuild all the same: restoring the current item may not reopen it.
    t.painel->gruposArvore[0]->setExpanded(false);
    t.painel->atualizarArvoreElementos();
    EXPECT_EQ(t.linhasArvore(), (QList<int>{2, 6}));
    EXPECT_EQ(t.atualArvore(), 6);
    EXPECT_EQ(t.painel->linhasSelecionadas(), (QList<int>{2, 6}));
    EXPECT_FALSE(t.painel->gruposArvore[0]->isExpanded());
    EXPECT_TRUE(t.painel->gruposArvore[1]->isExpanded());
    EXPECT_FALSE(t.painel->gruposArvore[2]->isExpanded());
    // A row's text reaches its tree item.
    t.painel->setTextoElemento(2, QStringLiteral("Canal direito"));
    EXPECT_EQ(t.item(2)->text(1), QStringLiteral("Canal direito"));
    EXPECT_EQ(lista->item(2)->text(), QStringLiteral("Canal direito"));
}

TEST(PainelElementos, ARightClickOnAnUnselectedChildSelectsItAloneOnASelectedOneKeepsTheSelection) {
    Estudo t;
    t.montar();
    t.mostrarEscolher(0, 2);
    // Sends the context-menu event straight to the viewport with both the local and the global
    // position, as a right click would produce it. No reply is set up, so only the opening is
    // recorded.
    auto direito = [&t](int linha) {
        const QPoint p = t.centro(linha, 1);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, t.arvore()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(t.arvore()->viewport(), &e);
    };
    const int menus = t.r.roteiro.menusPedidos.size();
    // Row 2 is part of the selection {0, 2}, which must survive so that a menu command can act on
    // both elements.
    direito(2);
    EXPECT_EQ(t.painel->linhasSelecionadas(), (QList<int>{0, 2})) << "on a selected child";
    direito(5);
    EXPECT_EQ(t.painel->linhasSelecionadas(), QList<int>{5});
    EXPECT_EQ(t.linhasArvore(), QList<int>{5});
    EXPECT_EQ(t.painel->linhaAtual(), 5);
    EXPECT_EQ(t.r.roteiro.menusPedidos.size(), menus + 2) << "the element menu opened both times";
    // A group header opens nothing.
    const QPoint g = t.arvore()->visualItemRect(t.painel->gruposArvore[0]).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, g, t.arvore()->viewport()->mapToGlobal(g));
    QApplication::sendEvent(t.arvore()->viewport(), &e);
    EXPECT_EQ(t.r.roteiro.menusPedidos.size(), menus + 2);
}

// --- sections and controls ------------------------------------------------------------------

TEST(PainelElementos, AccordionHeadersOpenTheirSectionAloneAndTheAiHeaderWithoutAPanelClosesAll) {
    // The panel is not shown here, so the checks use isHidden. isVisible would be false for every
    // child of an unshown panel, open section or not.
    Estudo t;
    auto frame = [&t](const char* nome) { return t.painel->findChild<QFrame*>(QString::fromLatin1(nome)); };
    // Clicks the header button by object name. The ASSERT leaves only this lambda when the button
    // is missing.
    auto pressionar = [&t](const char* nome) {
        auto* b = t.painel->findChild<QPushButton*>(QString::fromLatin1(nome));
        ASSERT_TRUE(b) << nome;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    QSignalSpy sinal(t.painel.get(), &CElementosWidget::signalAccordion);
    EXPECT_TRUE(frame("fmeSTL")->isHidden());
    pressionar("btnACCSTL");
    EXPECT_FALSE(frame("fmeSTL")->isHidden());
    // Opening one section closes the one that was open; only one of them shows at a time.
    EXPECT_TRUE(frame("fmeElementos")->isHidden());
    pressionar("btnACCSTL");
    EXPECT_TRUE(frame("fmeSTL")->isHidden()) << "twice: open, then closed";
    ASSERT_EQ(sinal.count(), 2);
    EXPECT_EQ(sinal.at(1).at(0).toString(), QStringLiteral("btnACCSTL"));
    pressionar("btnACCCanal");
    EXPECT_FALSE(frame("fmeCanalMand")->isHidden());
    // No AI panel has been inserted in this test, so the name matches no section to open, yet the
    // others are still closed, among them the canal section opened a line before.
    t.painel->abrirAcordeon(QStringLiteral("btnACCCanalIA"));
    for (const char* f : {"fmeElementos", "fmeSTL", "fmeCanalMand", "fmePinos"}) EXPECT_TRUE(frame(f)->isHidden()) << f;
}

TEST(PainelElementos, TheRotationButtonsTurnByTheStepBothWaysAndSignalEvenWithoutARow) {
    Estudo t;
    t.montar();
    auto* giroA = t.painel->findChild<QPushButton*>(QStringLiteral("btnGiroA"));
    auto* giroH = t.painel->findChild<QPushButton*>(QStringLiteral("btnGiroH"));
    // A step of 5 degrees and direction entry 2, which the checks below find as the third
    // component of the actor's orientation.
    t.painel->findChild<QDoubleSpinBox*>(QStringLiteral("updGiro"))->setValue(5);
    t.painel->findChild<QComboBox*>(QStringLiteral("cmbDirecaoGiro"))->setCurrentIndex(2);
    QSignalSpy giro(t.painel.get(), &CElementosWidget::signalSetGiro);
    CAtor* a = t.l().elementos.at(0);
    t.painel->setLinhaAtual(0);
    QTest::mouseClick(giroA, Qt::LeftButton);
    EXPECT_NEAR(a->ator->GetOrientation()[2], 5, 1e-9);
    QTest::mouseClick(giroH, Qt::LeftButton);
    QTest::mouseClick(giroH, Qt::LeftButton);
    // One turn forward and two back: 5 - 5 - 5 = -5.
    EXPECT_NEAR(a->ator->GetOrientation()[2], -5, 1e-9) << "btnGiroH turns by the negative step";
    t.painel->setLinhaAtual(-1);
    QTest::mouseClick(giroH, Qt::LeftButton);
    // Three turns with a current row and one without give four signals, while the angle stays at
    // -5 because there was no element to turn.
    ASSERT_EQ(giro.count(), 4);
    EXPECT_EQ(giro.last().at(0).toString(), QStringLiteral("btnGiroH")) << "no row: still signalled";
    EXPECT_NEAR(a->ator->GetOrientation()[2], -5, 1e-9);
}

TEST(PainelElementos, SlidersSetOpacityAndScaleOfTheCurrentElementAndFollowASelection) {
    Estudo t;
    t.montar();
    auto* trans = t.painel->findChild<QSlider*>(QStringLiteral("sldTransparencia"));
    auto* ampl = t.painel->findChild<QSlider*>(QStringLiteral("sldAmpliacao"));
    CAtor* a = t.l().elementos.at(5);
    t.painel->setLinhaAtual(5);
    // Both sliders work in percent: 40 becomes opacity 0.4, and 150 below becomes scale 1.5.
    trans->setValue(40);
    ampl->setValue(150);
    EXPECT_NEAR(a->ator->GetProperty()->GetOpacity(), 0.4, 1e-9);
    EXPECT_NEAR(a->ator->GetScale()[0], 1.5, 1e-9);
    EXPECT_TRUE(t.estudo->alterado);
    // Selecting another element shows its values without changing it.
    CAtor* b = t.l().elementos.at(0);
    // Set behind the panel's back, so the slider can show 70 only by reading the element.
    b->ator->GetProperty()->SetOpacity(0.7);
    t.painel->setLinhaAtual(0);
    // The click signal is emitted directly to run the handler that copies the element's values
    // into the sliders.
    emit t.painel->listaAtores()->itemClicked(t.painel->itemAtor(0));
    EXPECT_EQ(trans->value(), 70);
    EXPECT_EQ(ampl->value(), 100);
    // Moving the sliders from 150 to 100 for display must not write back: neither the newly chosen
    // element nor the one chosen before may change its scale.
    EXPECT_NEAR(b->ator->GetScale()[0], 1, 1e-9);
    EXPECT_NEAR(a->ator->GetScale()[0], 1.5, 1e-9);
}

struct CasoRecursos {
    // Passed to Estudo, which stores it as the RecursosNovos setting before the panel is built.
    bool ligado;
};

class RecursosNovos : public ::testing::TestWithParam<CasoRecursos> {};

TEST_P(RecursosNovos, TheOcclusionButtonAndRotationHostExistOnlyWithTheSetting) {
    Estudo t(GetParam().ligado);
    t.montar();
    // Shown, and with the STL section opened below, because isVisible is checked here: it is true
    // only if every parent is visible as well.
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    t.painel->abrirAcordeon(QStringLiteral("btnACCSTL"));
    auto* oclusao = t.painel->findChild<QPushButton*>(QStringLiteral("btnOclusaoAtor"));
    auto* host = t.painel->findChild<QWidget*>(QStringLiteral("widAtorRotacaoHost"));
    ASSERT_TRUE(oclusao && host);
    EXPECT_EQ(oclusao->isVisible(), GetParam().ligado);
    EXPECT_EQ(host->isVisible(), GetParam().ligado);
    EXPECT_EQ(oclusao->parentWidget()->objectName(), QStringLiteral("fmeSTL"));
    t.painel->setLinhaAtual(0);
    const QString antes = oclusao->text();
    // The signal is emitted on the button itself, so it fires even while the button is hidden.
    // With the setting off, the empty command list then proves that nothing is connected, not
    // merely that the button could not be clicked.
    emit oclusao->pressed();
    if (GetParam().ligado) {
        // The same command that the menu entry "Posicionar Abaixo" sends.
        EXPECT_EQ(t.ouvinte.comandos, QStringList{QStringLiteral("pMovimentarBX")});
        EXPECT_EQ(oclusao->text(), QString::fromUtf8("Desfazer Oclusão"));
        // The text reflects a state that belongs to one element, so it may not carry over to the
        // next current row.
        t.painel->setLinhaAtual(1);
        EXPECT_EQ(oclusao->text(), QString::fromUtf8("Oclusão")) << "a new current row undoes the state";
    } else {
        EXPECT_TRUE(t.ouvinte.comandos.isEmpty()) << "not connected";
        EXPECT_EQ(oclusao->text(), antes);
    }
}

INSTANTIATE_TEST_SUITE_P(PainelElementos, RecursosNovos, ::testing::Values(CasoRecursos{false}, CasoRecursos{true}));

TEST(PainelElementos, TheRotationWidgetMovesTheCurrentElementAndACurveByItsPoints) {
    Estudo t(true);
    t.montar();
    CAtorRotacaoWidget* w = t.painel->rotacaoWidget;
    ASSERT_TRUE(w);
    auto* movX = w->findChild<QSlider*>(QStringLiteral("sldMovX"));
    ASSERT_TRUE(movX);
    t.painel->setLinhaAtual(0);
    // One slider step is a tenth of a millimetre, so 25 steps give 2.5.
    movX->setValue(25);  // +2.5 mm
    EXPECT_NEAR(t.l().elementos.at(0)->ator->GetPosition()[0], 2.5, 1e-9);
    t.painel->setLinhaAtual(1);
    EXPECT_EQ(movX->value(), 0) << "a new current row resets the widget";
    CAtor* arco = t.l().elementos.at(1);
    // The slider starts from 0 again, so -10 steps are -1 mm and the points go from x 10 and 40 to
    // 9 and 39. Had it kept the 25 of the mesh, the step to -10 would have been one of -35.
    movX->setValue(-10);
    EXPECT_NEAR(arco->curva->itens.at(0).x, 9, 1e-9);
    EXPECT_NEAR(arco->curva->itens.at(1).x, 39, 1e-9);
    EXPECT_TRUE(t.estudo->alterado);
}

// The sliders as the user drags them: the mouse holds the slider down
// through each value on the way and lets go at the end. The element turns
// by the sum of the increments and keeps the turn when the slider springs
// back; the next drag adds to it.
TEST(PainelElementos, DraggingTheRotationSlidersTurnsAndMovesTheElementByTheirIncrements) {
    Estudo t(true);
    t.montar();
    CAtorRotacaoWidget* w = t.painel->rotacaoWidget;
    ASSERT_TRUE(w);
    // Walks one step at a time from the present value to the target, in either direction, with the
    // slider marked as held. Letting go at the end emits sliderReleased, upon which the widget
    // puts the slider back to 0.
    auto arrastar = [w](const char* nome, int ate) {
        auto* s = w->findChild<QSlider*>(QString::fromLatin1(nome));
        s->setSliderDown(true);
        for (int v = s->value(); v != ate;) {
            v += ate > v ? 1 : -1;
            s->setValue(v);
        }
        s->setSliderDown(false);
        return s;
    };
    CAtor* a = t.l().elementos.at(0);
    t.painel->setLinhaAtual(0);
    const QSlider* coronal = arrastar("sldCoronal", 37);
    EXPECT_EQ(coronal->value(), 0) << "sprung back";
    // 37 steps of a tenth of a degree about the first axis. The spring back to 0 must not be taken
    // for a turn of -3.7, or the element would end where it began.
    EXPECT_NEAR(a->ator->GetOrientation()[0], 3.7, 1e-6);
    arrastar("sldCoronal", -20);
    // The second drag starts from 0 and adds -2.0 to the 3.7 already there, which gives 1.7. The
    // two other angles stay at 0.
    EXPECT_NEAR(a->ator->GetOrientation()[0], 1.7, 1e-6);
    EXPECT_NEAR(a->ator->GetOrientation()[1], 0, 1e-6);
    EXPECT_NEAR(a->ator->GetOrientation()[2], 0, 1e-6);
    double antes[3];
    // Read after the turns, since turning an element may also shift its position; the move is
    // measured from here.
    a->ator->GetPosition(antes);
    arrastar("sldMovZ", -125);
    // -125 steps are -12.5 mm, added to the position read before.
    EXPECT_NEAR(a->ator->GetPosition()[2], antes[2] - 12.5, 1e-9);
    EXPECT_NEAR(a->ator->GetPosition()[0], antes[0], 1e-9);
    // The label follows the slider back to zero and is written with a decimal comma.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblMovZValor"))->text(), QStringLiteral("0,0"));
    EXPECT_TRUE(t.estudo->alterado);
}

// --- the element menu ------------------------------------------------------------------------

TEST(PainelElementos, TheMenuListsTheActionsOfEachKindInOrder) {
    Estudo t;
    // One element for each kind of menu. The comparisons take whole lists, separators included as
    // empty texts, so a wrong order fails as much as a missing entry.
    CAtor* malha = t.adicionar(QStringLiteral("A.STL"), 0);
    CAtor* foto = t.imagem(QStringLiteral("Foto"), 3);
    CAtor* arco = t.curva(QStringLiteral("Arco"));
    auto p = vtkSmartPointer<vtkImageActor>::New();
    arco->prop = p;  // a curve that also has a slice actor
    CAtor* volume2 = t.adicionar(QStringLiteral("Segundo volume"), 0, false);
    auto v2 = vtkSmartPointer<vtkVolume>::New();
    volume2->volume = v2;
    CAtor* proprio = t.adicionar(QStringLiteral("Volume"), 0, false);
    // Shares the study's own volume, unlike the element before it. The expected menus differ
    // accordingly: this one can be deleted and locked, while a second volume offers only show and
    // hide at the top.
    proprio->volume = t.estudo->volume;
    CAtor* recortado = t.adicionar(QStringLiteral("B.stl"), 0);
    recortado->recortado = true;
    // The tail common to everything that is not a volume; volumes end with the shorter list
    // further down.
    const QStringList fim = {
        "Posicionar em (0,0,0)", "Posicionar Escaneamento", "Incorporar Recorte",   "Registro...", "Girar 180gr",
        "Girar -180gr",          "Posicionar Abaixo",       "Adicionar STL/PLY/OBJ"};
    const QStringList cabeca = {"Ocultar / Mostrar", "Excluir", "Bloquear", ""};
    const QStringList exportar = {"Exportar STL/PLY/OBJ", "Selecionar Cor"};
    const QStringList fatia = {"Calibrar", "Alinhar", "Deixar Plano", "Ir para Posicao de trabalho"};
    const QStringList curvas = {"Axial em curva",
                                "Salvar como template",
                                "Fechar Curva",
                                "Duplicar...",
                                "Renomear",
                                "Mostrar Medida",
                                "Transferir para a fase atual",
                                "Fixar mesma altura do corte"};
    const QStringList volumes = {"Exportar Dicom Multi Files", "Registro...", "Adicionar STL/PLY/OBJ"};
    QStringList comRecorte = fim;
    // Entry 2 is "Incorporar Recorte". Only this label changes for an element already marked as
    // recortado; its place in the menu stays.
    comRecorte[2] = QStringLiteral("Remover Recorte");
    const struct {
        CAtor* a;
        QStringList esperado;
    } casos[] = {
        {malha, cabeca + exportar + fim},
        {foto, cabeca + fatia + QStringList{"Fixar mesma altura do corte"} + exportar + fim},
        {arco, cabeca + fatia + curvas + exportar + fim},
        {volume2, QStringList{"Ocultar / Mostrar", ""} + exportar + volumes},
        {proprio, cabeca + exportar + volumes},
        {recortado, cabeca + exportar + comRecorte},
    };
    for (const auto& c : casos) {
        t.painel->setLinhaAtual(t.indice(c.a));
        EXPECT_EQ(t.menu(), c.esperado) << c.a->nome.toStdString();
    }
    // The last menu opened was for the last case, so its element is the one the study now has as
    // selected.
    EXPECT_EQ(t.estudo->elementoSelecionado, t.indice(recortado)) << "the menu's element becomes the study's";
    EXPECT_TRUE(t.estudo->faseAtual) << "a study without a phase gets one";
    // No menu for a hidden row or no row.
    const int menus = t.r.roteiro.menusPedidos.size();
    // Two different ways to have nothing to act on: a current row that is hidden, and no current
    // row at all.
    t.painel->itemAtor(0)->setHidden(true);
    t.painel->setLinhaAtual(0);
    t.painel->exibirMenuElemento(QPoint());
    t.painel->setLinhaAtual(-1);
    t.painel->exibirMenuElemento(QPoint());
    EXPECT_EQ(t.r.roteiro.menusPedidos.size(), menus);
}

TEST(PainelElementos, MenuCommandsGoToTheDispatcherByName) {
    Estudo t;
    t.montar();
    t.painel->setLinhaAtual(0);
    for (const char* texto : {"Exportar STL/PLY/OBJ", "Selecionar Cor", "Posicionar Abaixo", "Girar -180gr"})
        t.escolher(QString::fromUtf8(texto));
    // Each entry sends its own fixed command name; the panel does not carry out these four itself.
    EXPECT_EQ(t.ouvinte.comandos, (QStringList{"pExportarSTL", "pSelectColor", "pMovimentarBX", "pGirar90N"}));
    // Without a call-back the panel signals the same.
    t.painel->callbackMenu = nullptr;
    QSignalSpy sinal(t.painel.get(), &CElementosWidget::signalMenuController);
    t.escolher(QStringLiteral("Posicionar Escaneamento"));
    ASSERT_EQ(sinal.count(), 1);
    EXPECT_EQ(sinal.at(0).at(0).toString(), QStringLiteral("pPosicionarScan"));
}

TEST(PainelElementos, LockShowsTheLockIconAndUnlockTheVisibleOneEvenWhenHidden) {
    Estudo t;
    t.montar();
    const QImage bloqueado = imagemIcone(QIcon(QStringLiteral(":/img/img/Nao.png")));
    const QImage visivel = imagemIcone(QIcon(QStringLiteral(":/img/img/ligado.png")));
    // Guards the comparisons below: if the picture were missing from the resources, null images
    // would compare equal and the test would pass for nothing.
    ASSERT_FALSE(bloqueado.isNull());
    ASSERT_NE(bloqueado, visivel);
    CAtor* a = t.l().elementos.at(5);
    t.painel->setLinhaAtual(5);
    // Made current for the menu and selected for the command, as a right click on the row would
    // leave it.
    t.painel->selecionarLinha(5);
    t.escolher(QStringLiteral("Bloquear"));
    EXPECT_TRUE(a->bloqueado);
    EXPECT_TRUE(t.estudo->alterado);
    EXPECT_EQ(imagemIcone(t.painel->itemAtor(5)->icon()), bloqueado);
    EXPECT_EQ(imagemIcone(t.item(5)->icon(0)), bloqueado);
    // Hides the element while it is locked, so that the icon after unlocking tells whether it
    // follows the actor's state; it does not, and shows the visible one.
    a->ator->VisibilityOff();
    a->status = 1;
    // The same entry toggles: chosen a second time it unlocks.
    t.escolher(QStringLiteral("Bloquear"));
    EXPECT_FALSE(a->bloqueado);
    EXPECT_EQ(imagemIcone(t.painel->itemAtor(5)->icon()), visivel);
    EXPECT_EQ(imagemIcone(t.item(5)->icon(0)), visivel);
}

TEST(PainelElementos, ARenameInTheTreeIsStoredAsTypedAndAnUnchangedOneChangesNothing) {
    Estudo t;
    t.montar();
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    CAtor* arco = t.l().elementos.at(1);
    // Makes the stored name equal to the row's text, so that confirming the editor without typing
    // really is an unchanged rename.
    arco->nome = t.painel->itemAtor(1)->text();
    // A null string means "confirm what the editor shows". It is tested with isNull and not
    // isEmpty, so an empty name could still be typed on purpose.
    auto renomear = [&t](const QString& novo) {
        t.painel->setLinhaAtual(1);
        t.escolher(QStringLiteral("Renomear"));
        // Item views create their editors as children of the viewport, which is why it can be
        // found there without knowing its name. The closed editor has to be gone before the next
        // rename, or this search could find the old one.
        auto* editor = t.arvore()->viewport()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor) << "the editor opens on the tree item";
        if (!novo.isNull()) editor->setText(novo);
        editor->setFocus();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();                                    // the delegate commits and closes queued
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    };
    renomear(QString());
    EXPECT_FALSE(t.estudo->alterado) << "unchanged";
    EXPECT_EQ(arco->nome, QStringLiteral("Arco"));
    // The name contains characters that mark up rich text or are unwelcome in file names, and none
    // of them may be altered or removed.
    renomear(QStringLiteral("<b>x.stl"));
    EXPECT_EQ(arco->nome, QStringLiteral("<b>x.stl")) << "as typed";
    EXPECT_TRUE(t.estudo->alterado);
    EXPECT_EQ(t.painel->itemAtor(1)->text(), QStringLiteral("<b>x.stl"));
    // Editing is allowed only while a rename is running; afterwards the row is read-only again.
    EXPECT_FALSE(t.painel->itemAtor(1)->flags() & Qt::ItemIsEditable);
}

// --- deleting --------------------------------------------------------------------------------

TEST(PainelElementos, DeletingRowsOneThreeAndFourLeavesRowIAtElementI) {
    Estudo t;
    for (int k = 0; k < 7; ++k) t.adicionar(QStringLiteral("E%1").arg(k), 0);
    t.painel->atualizarArvoreElementos();
    // The gaps are deliberate. Once row 1 is gone, number 3 means E4 and no longer E3, so a loop
    // over the old numbers in rising order would delete the wrong elements. E0, E2, E5 and E6 must
    // remain.
    for (int linha : {1, 3, 4}) t.painel->selecionarLinha(linha);
    t.painel->excluirElementosSelecionados();
    ASSERT_EQ(t.l().elementos.size(), 4);
    ASSERT_EQ(t.painel->quantidadeAtores(), 4);
    QStringList nomes;
    for (int i = 0; i < 4; ++i) {
        nomes << t.l().elementos.at(i)->nome;
        // Checks list, elements and tree at each index, since all three have to lose the same
        // entries to stay aligned.
        EXPECT_EQ(t.painel->itemAtor(i)->text(), t.l().elementos.at(i)->nome) << i;
        ASSERT_TRUE(t.item(i)) << i;
        EXPECT_EQ(t.item(i)->text(1), t.l().elementos.at(i)->nome) << "the tree rebuilt";
    }
    EXPECT_EQ(nomes, (QStringList{"E0", "E2", "E5", "E6"}));
    EXPECT_TRUE(t.estudo->alterado);
}

TEST(PainelElementos, TheLastElementOfAnImportedPhaseTakesThePhaseWithItOneOfTwoKeepsIt) {
    Estudo t;
    CAtor* a = t.adicionar(QStringLiteral("Maxila"), 0);
    a->fase = Estudo::kFaseObj;
    CAtor* b = t.adicionar(QStringLiteral("Guia 1"), 0);
    b->fase = Estudo::kFaseStl;
    CAtor* c = t.adicionar(QStringLiteral("Guia 2"), 0);
    c->fase = Estudo::kFaseStl;
    CPlanoTratamento* plano = t.estudo->dados->fases();
    // Searches the plan afresh at each call, so it sees the removal of a phase between two
    // deletions.
    auto tem = [plano](int id) {
        return std::any_of(plano->fases.begin(), plano->fases.end(), [id](const CFases* f) { return f->numero == id; });
    };
    ASSERT_TRUE(tem(Estudo::kFaseObj) && tem(Estudo::kFaseStl));
    int vetores = 0;
    t.painel->callbackAtualizarVetores = [&vetores] { ++vetores; };
    // The first of the two elements of kFaseStl goes; "Guia 2" still refers to the phase, so the
    // phase has to stay.
    t.painel->excluirElemento(t.indice(b));
    EXPECT_TRUE(tem(Estudo::kFaseStl)) << "one of two: kept";
    t.painel->excluirElemento(t.indice(a));
    EXPECT_FALSE(tem(Estudo::kFaseObj)) << "its last element: gone";
    EXPECT_TRUE(tem(Estudo::kFaseStl));
    // The vectors are refreshed once for each deletion, whether or not a phase went with it.
    EXPECT_EQ(vetores, 2);
    EXPECT_EQ(t.painel->quantidadeAtores(), 1);
}

TEST(PainelElementos, DeletingASegmentationCanalTellsTheCanalPanelASecondVolumeIsNotDeleted) {
    Estudo t;
    CAtor* volume2 = t.adicionar(QStringLiteral("Segundo volume"), 0, false);
    auto v2 = vtkSmartPointer<vtkVolume>::New();
    volume2->volume = v2;
    CAtor* ia = t.adicionar(QStringLiteral("Canal IA"), 14);
    t.adicionar(QStringLiteral("Canal 2"), 4);
    // Types 14 and 4 are listed as canals and the volume is not, hence two rows for three
    // elements.
    t.painel->preencherListaCanais(t.estudo.get());
    ASSERT_EQ(t.painel->listaCanais()->count(), 2);
    int excluidos = 0;
    t.painel->setCallbackElemento([&excluidos] { ++excluidos; });
    t.painel->selecionarLinha(t.indice(volume2));
    // The only selected element is one that may not be deleted, so the command removes nothing and
    // the canal panel is not told.
    t.painel->excluirElementosSelecionados();
    EXPECT_EQ(t.painel->quantidadeAtores(), 3) << "a second volume stays";
    EXPECT_EQ(excluidos, 0);
    // Clears the volume left selected above, so the next deletion acts on the element passed to it
    // and nothing else.
    t.painel->limparSelecaoAtores();
    t.painel->excluirElemento(t.indice(ia));
    EXPECT_EQ(excluidos, 1);
    ASSERT_EQ(t.painel->listaCanais()->count(), 1) << "the canal list rebuilt";
    // The volume keeps number 0, so with the AI canal gone "Canal 2" moves from element 2 to
    // element 1. A list that was not rebuilt would still point at 2.
    EXPECT_EQ(t.painel->listaCanais()->item(0)->data(Qt::StatusTipRole).toInt(), 1);
    EXPECT_EQ(t.painel->listaCanais()->item(0)->text(), QStringLiteral("Canal 2 - (0)"));
}

// --- the curve commands of the menu -------------------------------------------------------------

TEST(PainelElementos, CloseCurveShowMeasureAndTransferActOnEverySelectedCurve) {
    Estudo t;
    CAtor* a = t.curva(QStringLiteral("Arco A"));
    CAtor* b = t.curva(QStringLiteral("Arco B"));
    CAtor* fora = t.curva(QStringLiteral("Arco fora"));
    t.painel->atualizarArvoreElementos();
    // The menu works on the current row, the commands on the selection. "Arco fora" is neither,
    // and shows that the commands do not spread to every curve.
    t.painel->setLinhaAtual(t.indice(a));
    t.painel->selecionarLinha(t.indice(a));
    t.painel->selecionarLinha(t.indice(b));
    t.escolher(QStringLiteral("Fechar Curva"));
    EXPECT_TRUE(a->curva->fechada);
    EXPECT_TRUE(b->curva->fechada);
    EXPECT_FALSE(fora->curva->fechada);
    EXPECT_TRUE(t.estudo->alterado);
    // Reset between the commands, so that each one has to mark the study as changed by itself.
    t.estudo->alterado = false;
    t.escolher(QStringLiteral("Mostrar Medida"));
    EXPECT_TRUE(a->medida && b->medida);
    EXPECT_FALSE(fora->medida);
    EXPECT_TRUE(t.estudo->alterado);
    // Transfer: the phase the study works in takes them, with its name in the rows.
    CFases* f = t.estudo->dados->fases()->fases.first();
    // The target of the transfer; without it there would be no known phase to move the curves to.
    t.estudo->faseAtual = f;
    t.estudo->alterado = false;
    t.escolher(QStringLiteral("Transferir para a fase atual"));
    EXPECT_EQ(a->fase, f->numero);
    EXPECT_EQ(b->fase, f->numero);
    EXPECT_NE(fora->fase, f->numero);
    EXPECT_EQ(t.painel->itemAtor(t.indice(b))->text(), QStringLiteral("Arco B - (%1)").arg(f->textoDescricao()));
    // The tree item has to show the phase at once, as the list row does, without a rebuild asked
    // by the test.
    EXPECT_EQ(t.item(t.indice(b))->text(1), t.painel->itemAtor(t.indice(b))->text());
    EXPECT_TRUE(t.estudo->alterado);
    t.estudo->alterado = false;
    t.escolher(QStringLiteral("Transferir para a fase atual"));
    // A command that finds both curves where they should be changes nothing, so the study is not
    // marked as needing to be saved.
    EXPECT_FALSE(t.estudo->alterado) << "already in that phase";
}

namespace {

/// The study as the duplicate command needs it: a slice-view set, the study
/// current, the curve "Arco" with `pontos` at the panel's current and
/// selected row, the first phase current and the last one the target.
struct ArcoParaDuplicar {
    // A reference, so this object has to be declared after the Estudo it prepares; it is then
    // destroyed first, while the study is still there to be detached.
    Estudo& t;
    CCortesMPR cortes;
    CAtor* arco = nullptr;
    CFases* destino = nullptr;
    ArcoParaDuplicar(Estudo& estudo, std::initializer_list<std::array<double, 3>> pontos)
        : t(estudo), cortes(estudo.estudo.get()) {
        // The study now points at a member of this object, and the global configuration at the
        // study. Both links are undone in the destructor.
        t.estudo->cortes = &cortes;
        t.l().volume = t.estudo.get();
        configuracaoGlobal()->volumeAtual = t.estudo.get();
        arco = t.curva(QStringLiteral("Arco"));
        // curva brings two points of its own, which have to go before the ones asked for are
        // added.
        arco->curva->itens.clear();
        for (const auto& p : pontos) arco->curva->adicionarPonto(0, p[0], p[1], p[2]);
        // The current phase and the target have to differ, otherwise a copy left in the current
        // phase would pass as one put into the chosen phase.
        destino = t.estudo->dados->fases()->fases.last();
        t.estudo->faseAtual = t.estudo->dados->fases()->fases.first();
        t.painel->atualizarArvoreElementos();
        t.painel->setLinhaAtual(t.indice(arco));
        t.painel->selecionarLinha(t.indice(arco));
    }
    // Runs before the member cortes is destroyed, so neither the study nor the configuration is
    // left with a pointer to something gone.
    ~ArcoParaDuplicar() {
        configuracaoGlobal()->volumeAtual = nullptr;
        t.estudo->cortes = nullptr;
    }
};

}  // namespace

TEST(PainelElementos, DuplicateMakesAWidenedCopyInTheChosenPhaseAndACancelMakesNone) {
    Estudo t;
    ArcoParaDuplicar d(t, {{0, 10, 5}, {30, 10, 5}, {60, 10, 5}});  // middle x 30
    CAtor* arco = d.arco;
    CFases* destino = d.destino;
    const int antes = t.l().elementos.size();
    // Sets the reply for the dialog and then chooses the menu entry that opens it. The reply runs
    // while the dialog is open and its return value stands for the dialog's result.
    auto duplicar = [&t](std::function<int(QDialog*)> resposta) {
        t.r.roteiro.responderDialogo(std::move(resposta));
        t.escolher(QStringLiteral("Duplicar..."));
    };
    // Cancelled: nothing.
    duplicar([](QDialog* d) {
        // Resultado is the number of the chosen phase, and 0 means none. Together with the
        // returned 0 this is a cancel.
        static_cast<CfrmDuplicaArco*>(d)->resultado = 0;
        return 0;
    });
    EXPECT_EQ(t.l().elementos.size(), antes);
    // "Arco Superior" widens by 2.5 into the chosen phase; the study's phase comes back.
    CFases* antesFase = t.estudo->faseAtual;
    duplicar([destino](QDialog* d) {
        auto* dlg = static_cast<CfrmDuplicaArco*>(d);
        dlg->findChild<QComboBox*>(QStringLiteral("cmbNome"))->setCurrentIndex(1);
        auto* fases = dlg->findChild<QTreeWidget*>(QStringLiteral("tvwFases"));
        // The phase is found by the number stored in the item, so the test does not depend on the
        // order or the texts of the dialog's list.
        for (int k = 0; k < fases->topLevelItemCount(); ++k)
            if (fases->topLevelItem(k)->data(0, Qt::StatusTipRole).toInt() == destino->numero)
                fases->setCurrentItem(fases->topLevelItem(k));
        dlg->ok();
        return 1;
    });
    ASSERT_EQ(t.l().elementos.size(), antes + 1);
    CAtor* copia = t.l().elementos.last();
    EXPECT_EQ(copia->nome, QStringLiteral("Arco Superior"));
    EXPECT_EQ(copia->fase, destino->numero);
    ASSERT_EQ(copia->curva->itens.size(), 3);
    // The step of 2.5 pushes outward: the left end goes from 0 to -2.5, the right end from 60 to
    // 62.5, and the middle point, which has no side, from y 10 to 12.5.
    EXPECT_DOUBLE_EQ(copia->curva->itens.at(0).x, -2.5);
    EXPECT_DOUBLE_EQ(copia->curva->itens.at(1).y, 12.5) << "the middle point moves in y";
    EXPECT_DOUBLE_EQ(copia->curva->itens.at(2).x, 62.5);
    // The target phase is needed only while the copy is made; the user goes on in the phase that
    // was current before.
    EXPECT_EQ(t.estudo->faseAtual, antesFase);
    // Mirrored about the middle x, kept name, narrowed by hand.
    t.painel->limparSelecaoAtores();
    t.painel->setLinhaAtual(t.indice(arco));
    t.painel->selecionarLinha(t.indice(arco));
    duplicar([destino](QDialog* d) {
        auto* dlg = static_cast<CfrmDuplicaArco*>(d);
        dlg->findChild<QCheckBox*>(QStringLiteral("ckbEspelhar"))->setChecked(true);
        // Sets the result by hand and does not call ok(), so the dialog's own name and step
        // handling stays out of this case.
        dlg->resultado = destino->numero;
        return 1;
    });
    configuracaoGlobal()->volumeAtual = nullptr;
    ASSERT_EQ(t.l().elementos.size(), antes + 2);
    CAtor* espelho = t.l().elementos.last();
    EXPECT_EQ(espelho->nome, QStringLiteral("Arco")) << "Manter";
    ASSERT_EQ(espelho->curva->itens.size(), 3);
    // Mirrored about x = 30: 0 becomes 60 and 60 becomes 0, so the points keep their order in the
    // list while the curve runs the other way.
    EXPECT_DOUBLE_EQ(espelho->curva->itens.at(0).x, 60);
    EXPECT_DOUBLE_EQ(espelho->curva->itens.at(2).x, 0);
    EXPECT_TRUE(t.estudo->espelharDuplicacao);
    t.estudo->cortes = nullptr;
}

// Through the menu and the dialog's own controls: a curve spanning x 10.7
// to 30.2 (mirror line (10 + 30) / 2 = 20), mirrored and widened by 5, goes
// by a double-click into the chosen phase: each point mirrored, then the one
// right of 30 moved by +5 in x and those within 10 of the line by +5 in y.
TEST(PainelElementos, DuplicateThroughTheDialogMirrorsAndWidensTheCurveIntoTheDoubleClickedPhase) {
    Estudo t;
    ArcoParaDuplicar d(t, {{10.7, 10, 5}, {20.5, 30, 5}, {30.2, 10, 5}});
    CAtor* arco = d.arco;
    CFases* destino = d.destino;
    const int antes = t.l().elementos.size();
    // Filled inside the reply, since the dialog can be questioned only while it exists.
    int lado = 0;
    t.r.roteiro.responderDialogo([destino, &lado](QDialog* d) {
        auto* dlg = static_cast<CfrmDuplicaArco*>(d);
        // Shown for real because the clicks below need laid-out controls and item rectangles.
        d->show();
        QTest::mouseClick(dlg->findChild<QCheckBox*>(QStringLiteral("ckbEspelhar")), Qt::LeftButton);
        dlg->findChild<QComboBox*>(QStringLiteral("cmbNome"))->setCurrentIndex(2);  // "Arco Inferior"
        dlg->findChild<QDoubleSpinBox*>(QStringLiteral("spinMaisMenos"))->setValue(5);
        auto* fases = dlg->findChild<QTreeWidget*>(QStringLiteral("tvwFases"));
        QTreeWidgetItem* alvo = nullptr;
        // The iterator visits items at every level, so the phase is found even if it is nested
        // under another item.
        for (QTreeWidgetItemIterator it(fases); *it; ++it)
            if ((*it)->data(0, Qt::StatusTipRole).toInt() == destino->numero) alvo = *it;
        // Gives up as a cancel would; the check on the number of elements then fails and points to
        // the missing phase.
        if (!alvo) return 0;
        const QPoint onde = fases->visualItemRect(alvo).center();
        // The plain click makes the item current, as the first half of a user's double click does;
        // the double click then accepts the dialog.
        QTest::mouseClick(fases->viewport(), Qt::LeftButton, Qt::NoModifier, onde);
        QTest::mouseDClick(fases->viewport(), Qt::LeftButton, Qt::NoModifier, onde);
        lado = dlg->getLado();
        return dlg->resultado ? 1 : 0;
    });
    t.escolher(QStringLiteral("Duplicar..."));
    configuracaoGlobal()->volumeAtual = nullptr;
    EXPECT_EQ(lado, 103) << "\"Arco Inferior\" picks the lower axial pane";
    ASSERT_EQ(t.l().elementos.size(), antes + 1);
    const CAtor* copia = t.l().elementos.last();
    EXPECT_EQ(copia->nome, QStringLiteral("Arco Inferior"));
    EXPECT_EQ(copia->fase, destino->numero);
    EXPECT_TRUE(t.estudo->espelharDuplicacao);
    // With the mirror line at 20, x becomes 40 - x. 10.7 gives 29.3, which is 9.3 from the line,
    // so y goes from 10 to 15; 20.5 gives 19.5, and y goes from 30 to 35; 30.2 gives 9.8, which is
    // 10.2 from the line, so x moves by 5 to 14.8 and y stays.
    const double esperados[3][3] = {{29.3, 15, 5}, {19.5, 35, 5}, {14.8, 10, 5}};
    ASSERT_EQ(copia->curva->itens.size(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(copia->curva->itens.at(k).x, esperados[k][0], 1e-9) << k;
        EXPECT_NEAR(copia->curva->itens.at(k).y, esperados[k][1], 1e-9) << k;
        EXPECT_NEAR(copia->curva->itens.at(k).z, esperados[k][2], 1e-9) << k;
    }
    // The source is untouched.
    EXPECT_DOUBLE_EQ(arco->curva->itens.at(0).x, 10.7);
    t.estudo->cortes = nullptr;
}

TEST(PainelElementos, FlattenLaysEachSelectedPictureInItsViewsPlaneAndSaveAsTemplateOpensTheWizard) {
    Estudo t;
    CAtor* axial = t.imagem(QStringLiteral("Foto axial"), 3);
    CAtor* sagital = t.imagem(QStringLiteral("Foto sagital"), 2);
    CAtor* fora = t.imagem(QStringLiteral("Foto fora"), 1);
    CAtor* arco = t.curva(QStringLiteral("Arco"));
    t.painel->atualizarArvoreElementos();
    // All three start from the same tilted orientation, so each result can come only from the
    // command and the picture's pane.
    for (CAtor* a : {axial, sagital, fora}) a->prop->SetOrientation(10, 20, 30);
    t.painel->setLinhaAtual(t.indice(axial));
    t.painel->selecionarLinha(t.indice(axial));
    t.painel->selecionarLinha(t.indice(sagital));
    t.escolher(QStringLiteral("Deixar Plano"));
    // Compares rotations by matrix, because different triples of angles can describe the same
    // orientation. The nine indices are the 3x3 rotation part of the row-major 4x4 matrix; 3, 7
    // and 11 hold the translation and are left out.
    auto mesmaOrientacao = [](vtkProp3D* p, double x, double y, double z) {
        auto referencia = vtkSmartPointer<vtkActor>::New();
        referencia->SetOrientation(x, y, z);
        double a[16], b[16];
        vtkMatrix4x4::DeepCopy(a, p->GetMatrix());
        vtkMatrix4x4::DeepCopy(b, referencia->GetMatrix());
        for (int k : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            if (std::abs(a[k] - b[k]) > 1e-9) return false;
        return true;
    };
    // Pane 3 is flat without any rotation, while pane 2 needs -90 about x and y to lie in its
    // view's plane.
    EXPECT_TRUE(mesmaOrientacao(axial->prop, 0, 0, 0));
    EXPECT_TRUE(mesmaOrientacao(sagital->prop, -90, -90, 0));
    EXPECT_TRUE(mesmaOrientacao(fora->prop, 10, 20, 30)) << "not selected";
    EXPECT_TRUE(t.estudo->alterado);
    // The wizard runs for a curve with points, with the element's number.
    int indice = -1;
    // Takes the element number from the open dialog and then closes it with 0, so the wizard goes
    // no further.
    t.r.roteiro.responderDialogo([&indice](QDialog* d) {
        indice = static_cast<CfrmSalvarTemplate*>(d)->indiceElemento;
        return 0;
    });
    const int dialogos = t.r.roteiro.dialogosExecutados;
    t.painel->setLinhaAtual(t.indice(arco));
    t.escolher(QStringLiteral("Salvar como template"));
    EXPECT_EQ(t.r.roteiro.dialogosExecutados, dialogos + 1);
    EXPECT_EQ(indice, t.indice(arco));
    // A curve without points: the wizard says so and asks for no file.
    arco->curva->itens.clear();
    t.r.roteiro.mostradas.clear();
    t.escolher(QStringLiteral("Salvar como template"));
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1) << "no points: the user is told";
    EXPECT_EQ(t.r.roteiro.mostradas.first().titulo, QStringLiteral("Salvar Template"));
    EXPECT_TRUE(t.r.roteiro.arquivosSalvarPedidos.isEmpty());
    // An element without a control set opens nothing.
    t.painel->setLinhaAtual(t.indice(axial));
    t.escolher(QStringLiteral("Salvar como template"));
    EXPECT_EQ(t.r.roteiro.mostradas.size(), 1);
}

// --- what the window inserts, and the canal list ---------------------------------------------------

namespace {

/// An AI canal panel as the window gives it: it can be opened by name.
class PainelCanalIA : public QWidget {
    Q_OBJECT
public:
    // Counts the openings, to tell "opened once" from "opened again when it should have closed".
    int aberturas = 0;
    // Q_INVOKABLE makes the method callable by its name through Qt's meta-object, so a caller
    // needs no knowledge of this class. Renaming it would break that call without a compile error.
    Q_INVOKABLE void openCanalTab() { ++aberturas; }
};

}  // namespace

TEST(PainelElementos, TheAiCanalSectionAndTheGuideWidgetGoWhereTheWindowPutsThemAndTheGuideFlowHidesTheSections) {
    Estudo t;
    auto* ia = new PainelCanalIA;
    auto* cabecalho = new QPushButton;
    cabecalho->setObjectName(QStringLiteral("btnACCCanalIA"));
    auto* guia = new QWidget;
    // Header and panel are made without a parent; once they are in the panel's layout they belong
    // to the panel and are deleted with it.
    t.painel->inserirSecaoCanalIA(ia, cabecalho, true);
    t.painel->inserirWidgetAposPinos(guia);
    auto* corpo = qobject_cast<QBoxLayout*>(t.painel->layout());
    ASSERT_TRUE(corpo);
    auto* canal = t.painel->findChild<QFrame*>(QStringLiteral("fmeCanalMand"));
    auto* pinos = t.painel->findChild<QFrame*>(QStringLiteral("fmePinos"));
    // The positions are checked relative to the neighbouring sections, so sections added elsewhere
    // in the layout do not upset the test.
    EXPECT_EQ(corpo->indexOf(cabecalho), corpo->indexOf(canal) + 1);
    EXPECT_EQ(corpo->indexOf(ia), corpo->indexOf(canal) + 2);
    EXPECT_EQ(corpo->indexOf(guia), corpo->indexOf(pinos) + 1);
    EXPECT_TRUE(guia->isHidden());
    // The AI header opens its panel by name and closes the four sections.
    ia->hide();
    t.painel->abrirAcordeon(QStringLiteral("btnACCCanalIA"));
    EXPECT_EQ(ia->aberturas, 1);
    EXPECT_FALSE(ia->isHidden());
    for (const char* f : {"fmeElementos", "fmeSTL", "fmeCanalMand", "fmePinos"})
        EXPECT_TRUE(t.painel->findChild<QFrame*>(QString::fromLatin1(f))->isHidden()) << f;
    t.painel->abrirAcordeon(QStringLiteral("btnACCCanalIA"));
    EXPECT_TRUE(ia->isHidden()) << "pressed again: closed";
    EXPECT_EQ(ia->aberturas, 1);
    // The guided flow hides every header and frame, and shows them all after.
    t.painel->ocultarSecoesParaGuia(true);
    for (const char* w : {"btnACCElementos", "btnACCSTL", "btnACCCanal", "btnACCPino", "fmeElementos", "fmeSTL",
                          "fmeCanalMand", "fmePinos"})
        EXPECT_TRUE(t.painel->findChild<QWidget*>(QString::fromLatin1(w))->isHidden()) << w;
    EXPECT_TRUE(cabecalho->isHidden());
    t.painel->ocultarSecoesParaGuia(false);
    // Every frame comes back open, although all four had been closed before the guided flow began;
    // the earlier state is not restored.
    for (const char* w : {"fmeElementos", "fmeSTL", "fmeCanalMand", "fmePinos"})
        EXPECT_FALSE(t.painel->findChild<QWidget*>(QString::fromLatin1(w))->isHidden()) << w;
    EXPECT_FALSE(cabecalho->isHidden());
}

TEST(PainelElementos, CanalRowsOfRemovedElementsGoAndTheCanalMenuDeletesItsElement) {
    Estudo t;
    // Takes element number 0, so that canal rows and element numbers differ: canal row 0 is
    // element 1, canal row 1 is element 2. Code that confused the two would fail here.
    t.adicionar(QStringLiteral("Maxila"), 0);
    CAtor* canal = t.adicionar(QStringLiteral("Canal D"), 4);
    t.adicionar(QStringLiteral("Canal E"), 13)->ator->VisibilityOff();
    t.painel->atualizarArvoreElementos();
    t.painel->preencherListaCanais(t.estudo.get());
    QListWidget* canais = t.painel->listaCanais();
    ASSERT_EQ(canais->count(), 2);
    EXPECT_EQ(canais->item(0)->data(Qt::StatusTipRole).toInt(), 1);
    EXPECT_EQ(imagemIcone(canais->item(1)->icon()), imagemIcone(QIcon(QStringLiteral(":/img/img/desligado.png"))));
    // A row naming an element that is no more is dropped by the icon refresh.
    auto* velha = new QListWidgetItem(QStringLiteral("velho"));
    // No element has this number. The role holds an element number and is not kept up to date by
    // itself, which is how a row can outlive its element.
    velha->setData(Qt::StatusTipRole, 99);
    t.painel->adicionarItemCanal(velha, false);
    t.painel->atualizarIconesVisibilidade(t.estudo.get());
    ASSERT_EQ(canais->count(), 2);
    // The canal menu's "Excluir" on such a row only drops the row.
    auto* outra = new QListWidgetItem(QStringLiteral("outra"));
    outra->setData(Qt::StatusTipRole, 42);
    t.painel->adicionarItemCanal(outra, true);
    const int elementos = t.l().elementos.size();
    t.r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(0); });
    t.painel->onCanalContextMenu(QPoint(2, 2));
    EXPECT_EQ(canais->count(), 2);
    // Counts the elements as well as the rows: dropping a stale row must not delete a real element
    // in its place.
    EXPECT_EQ(t.l().elementos.size(), elementos);
    // On a live row it deletes the canal element (its row and the list row too).
    canais->setCurrentRow(0);
    t.r.roteiro.responderMenu([](QMenu* m) { return m->actions().value(0); });
    t.painel->onCanalContextMenu(QPoint(2, 2));
    EXPECT_FALSE(t.l().elementos.contains(canal));
    // The variable was read before the deletion, so exactly one row has gone from the element
    // list.
    EXPECT_EQ(t.painel->quantidadeAtores(), elementos - 1);
    ASSERT_EQ(canais->count(), 1);
    // "Canal E" moves from element 2 to element 1 once "Canal D" is gone.
    EXPECT_EQ(canais->item(0)->data(Qt::StatusTipRole).toInt(), 1) << "rebuilt with the new numbers";
}

// --- the canal section's handlers ------------------------------------------------------------

namespace {

/// A canal element with a tube (its thickness) and two control points.
CAtor* canalComTubo(Estudo& t, const QString& nome, std::vector<vtkSmartPointer<vtkTubeFilter>>& tubos) {
    CAtor* a = t.adicionar(nome, 4);
    vtkNew<vtkLineSource> linha;
    linha->SetPoint2(10, 0, 0);
    linha->Update();
    auto tubo = vtkSmartPointer<vtkTubeFilter>::New();
    // Passes the finished line data and not a pipeline connection, so the line source can go out
    // of scope at the end of this function.
    tubo->SetInputData(linha->GetOutput());
    tubo->SetRadius(0.5);
    // The caller's vector holds a reference to each filter, so the tubes stay valid while the test
    // reads their radius.
    tubos.push_back(tubo);
    a->tubo = tubo;
    a->curva = std::make_shared<Template>();
    a->curva->adicionarPonto(0, 0, 0, 0);
    a->curva->adicionarPonto(0, 10, 0, 0);
    return a;
}

QListWidget* listaCanais(Estudo& t) {
    return t.painel->findChild<QListWidget*>(QStringLiteral("lstCanal"));
}

void clicarLinhaCanal(Estudo& t, int linha, bool duplo = false, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QListWidget* l = listaCanais(t);
    // Needs the row on the screen: the panel has to be shown and the canal section open for the
    // rectangle to be one that can be clicked.
    const QPoint p = l->visualItemRect(l->item(linha)).center();
    if (duplo)
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, m, p);
    else
        QTest::mouseClick(l->viewport(), Qt::LeftButton, m, p);
}

}  // namespace

TEST(SecaoCanal, APresetOfTheLibraryOrNoneGivesTheTemplateItsLookAndTheSpinBoxItsThickness) {
    Estudo t;
    std::vector<CVetor>* biblioteca = t.estudo->dados->vetores();
    ASSERT_GE(biblioteca->size(), 2u);
    // The two entries differ in colour and thickness, and also from the red and 1 expected when
    // there is no entry, so each case can be told from the others.
    biblioteca->at(0).cor = 0x00ff80;
    biblioteca->at(0).espessura = 4;
    biblioteca->at(1).cor = 0x102030;
    biblioteca->at(1).espessura = 2.5;
    t.painel->preencherComboCanais(t.estudo->dados, 1);
    auto* combo = t.painel->findChild<QComboBox*>(QStringLiteral("cmbCanais"));
    auto* espessura = t.painel->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"));
    auto* cor = t.painel->findChild<QPushButton*>(QStringLiteral("btnCanalCor"));
    ASSERT_TRUE(combo && espessura && cor);
    ASSERT_EQ(combo->count(), static_cast<int>(biblioteca->size()));
    // The last entry of the combo is no more in the library.
    const int fora = combo->count() - 1;
    // Shortens the library after the combo was filled, so its last entry now has an index beyond
    // the library's end. It has to get the default look and not read past the vector.
    biblioteca->pop_back();
    // The record that holds the look for the next canal. It is the same object throughout, so the
    // loop sees each choice overwrite the one before.
    CAtor* modelo = t.estudo->atorPendente;
    ASSERT_TRUE(modelo);
    QSignalSpy espessuraMudou(espessura, qOverload<double>(&QDoubleSpinBox::valueChanged));
    const struct {
        int indice;
        int cor;
        double espessura;
        // The style is the colour split into bytes: 0x102030 gives 16, 32, 48 and 0x00ff80 gives
        // 0, 255, 128.
        const char* estilo;
    } casos[] = {
        {1, 0x102030, 2.5, "background-color: rgb(16, 32, 48)"},
        {0, 0x00ff80, 4, "background-color: rgb(0, 255, 128)"},
        {fora, 0xff0000, 1, "background-color: rgb(255, 0, 0)"},
        {1, 0x102030, 2.5, "background-color: rgb(16, 32, 48)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        // Set before each choice, so that the false expected below is the work of the handler.
        modelo->medida = true;
        combo->setCurrentIndex(c.indice);
        EXPECT_EQ(modelo->nome, combo->itemText(c.indice));
        EXPECT_FALSE(modelo->medida);
        EXPECT_EQ(modelo->cor, c.cor);
        EXPECT_DOUBLE_EQ(modelo->espessura, c.espessura);
        EXPECT_DOUBLE_EQ(espessura->value(), c.espessura);
        EXPECT_EQ(cor->styleSheet(), QString::fromLatin1(c.estilo));
    }
    // An unblocked change of the spin box would run the thickness handler and alter the canal
    // current in the list, although only the template was meant.
    EXPECT_EQ(espessuraMudou.count(), 0) << "shown with the spin box's signals blocked";
}

TEST(SecaoCanal, ThicknessTransparencyAndColourReachOnlyTheCurrentCanalAndTransparencyNeedsASelectedRow) {
    Estudo t;
    std::vector<vtkSmartPointer<vtkTubeFilter>> tubos;
    t.adicionar(QStringLiteral("Maxila"), 0);
    CAtor* d = canalComTubo(t, QStringLiteral("Canal D"), tubos);
    CAtor* e = canalComTubo(t, QStringLiteral("Canal E"), tubos);
    t.painel->preencherListaCanais(t.estudo.get());
    QListWidget* canais = listaCanais(t);
    ASSERT_EQ(canais->count(), 2);
    auto* trans = t.painel->findChild<QSlider*>(QStringLiteral("sldCanalTrans"));
    auto* espessura = t.painel->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"));
    ASSERT_TRUE(trans && espessura);
    // Current but not selected (as the list leaves it): the slider changes nothing.
    canais->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    ASSERT_TRUE(canais->selectedItems().isEmpty());
    trans->setValue(40);
    EXPECT_DOUBLE_EQ(e->ator->GetProperty()->GetOpacity(), 1.0);
    // The thickness needs only the current row.
    espessura->setValue(2.25);
    EXPECT_DOUBLE_EQ(e->tubo->GetRadius(), 2.25);
    EXPECT_DOUBLE_EQ(d->tubo->GetRadius(), 0.5);
    // Selected: the transparency reaches the current canal.
    canais->setCurrentRow(1);
    // Differs from the 40 set before; a slider given the value it already has emits no change, and
    // the handler would not run.
    trans->setValue(30);
    EXPECT_NEAR(e->ator->GetProperty()->GetOpacity(), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(d->ator->GetProperty()->GetOpacity(), 1.0);
    // The colour dialog through its seam: a cancel changes nothing, a colour
    // paints the swatch and the canal.
    QList<QColor> iniciais;
    // A default-built colour is invalid, which is how a cancelled dialog answers. The lambda reads
    // this variable at each call, so assigning it below changes the next reply.
    QColor resposta;
    // Returns the function that was installed before, kept so that it can be put back.
    const EscolhaCor antes = definirEscolhaCor([&](const QColor& inicial, QWidget*) {
        iniciais << inicial;
        return resposta;
    });
    auto* botaoCor = t.painel->findChild<QPushButton*>(QStringLiteral("btnCanalCor"));
    const QString estiloAntes = botaoCor->styleSheet();
    QTest::mouseClick(botaoCor, Qt::LeftButton);
    EXPECT_EQ(botaoCor->styleSheet(), estiloAntes);
    resposta = QColor(0, 128, 255);
    QTest::mouseClick(botaoCor, Qt::LeftButton);
    // The lambda refers to local variables of this test, so it has to be removed before they go
    // out of scope; later tests would otherwise call into dead references.
    definirEscolhaCor(antes);
    ASSERT_EQ(iniciais.size(), 2);
    EXPECT_EQ(iniciais[0], QColor(Qt::white));
    EXPECT_EQ(botaoCor->styleSheet(), QStringLiteral("background-color: rgb(0, 128, 255)"));
    EXPECT_EQ(t.estudo->corElemento(t.indice(e)), QColor(0, 128, 255));
    EXPECT_NE(t.estudo->corElemento(t.indice(d)), QColor(0, 128, 255));
    // Without a current row nothing is asked.
    canais->setCurrentItem(nullptr);
    QTest::mouseClick(botaoCor, Qt::LeftButton);
    EXPECT_EQ(iniciais.size(), 2);
}

TEST(SecaoCanal, AClickedCanalShowsItsLookAndADoubleClickTogglesItAndItsElementRow) {
    Estudo t;
    std::vector<vtkSmartPointer<vtkTubeFilter>> tubos;
    CCortesMPR cortes(t.estudo.get());
    // The study now points to a local object that is destroyed before it, hence the reset at the
    // end of the test.
    t.estudo->cortes = &cortes;
    t.adicionar(QStringLiteral("Maxila"), 0);
    CAtor* d = canalComTubo(t, QStringLiteral("Canal D"), tubos);
    // Radius, opacity, colour and pane are set on the element directly, with values unlike the
    // controls' own, so the panel can show them only by reading the clicked canal.
    d->tubo->SetRadius(1.75);
    d->ator->GetProperty()->SetOpacity(0.6);
    d->ator->GetProperty()->SetColor(0, 1, 0);
    d->lado = 2;
    t.painel->preencherListaCanais(t.estudo.get());
    t.painel->abrirSecaoCanal(true);
    t.painel->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.painel.get()));
    int selecionou = 0;
    QObject::connect(t.painel.get(), &CElementosWidget::signalSelecionaCanal, [&selecionou] { ++selecionou; });
    clicarLinhaCanal(t, 0);
    EXPECT_EQ(selecionou, 1);
    EXPECT_DOUBLE_EQ(t.painel->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"))->value(), 1.75);
    // Opacity 0.6 is shown as 60 percent.
    EXPECT_EQ(t.painel->findChild<QSlider*>(QStringLiteral("sldCanalTrans"))->value(), 60);
    EXPECT_EQ(t.painel->findChild<QPushButton*>(QStringLiteral("btnCanalCor"))->styleSheet(),
              QStringLiteral("background-color: rgb(0, 255, 0)"));
    EXPECT_NEAR(d->ator->GetProperty()->GetOpacity(), 0.6, 1e-9) << "shown, not applied";
    EXPECT_TRUE(t.l().selecionado(t.indice(d)));
    EXPECT_EQ(cortes.corteClicado, cortes.buscarCorte(2)) << "the canal's slice view";
    // Double click: hidden, both rows show it; again: shown.
    const QImage oculto = imagemIcone(QIcon(QStringLiteral(":/img/img/desligado.png")));
    const QImage visivel = imagemIcone(QIcon(QStringLiteral(":/img/img/ligado.png")));
    clicarLinhaCanal(t, 0, true);
    // The row was selected by the earlier click, and one double click must toggle it once; a
    // second toggle would leave it visible.
    EXPECT_FALSE(d->ator->GetVisibility());
    EXPECT_EQ(imagemIcone(listaCanais(t)->item(0)->icon()), oculto);
    EXPECT_EQ(imagemIcone(t.painel->itemAtor(t.indice(d))->icon()), oculto);
    clicarLinhaCanal(t, 0, true);
    EXPECT_TRUE(d->ator->GetVisibility());
    EXPECT_EQ(imagemIcone(listaCanais(t)->item(0)->icon()), visivel);
    // A selected row whose element is gone leaves on the double click.
    auto* velha = new QListWidgetItem(QStringLiteral("velha"));
    velha->setData(Qt::StatusTipRole, 77);
    t.painel->adicionarItemCanal(velha, false);
    velha->setSelected(true);
    // Ctrl keeps the stale row selected; a plain click on row 0 would drop it from the selection
    // before the double click is handled.
    clicarLinhaCanal(t, 0, true, Qt::ControlModifier);
    EXPECT_EQ(listaCanais(t)->count(), 1);
    // Locals are destroyed in reverse order, so cortes goes before the study; clearing the pointer
    // keeps the study from reaching it during its own teardown.
    t.estudo->cortes = nullptr;
}

TEST(SecaoCanal, UncheckingTheCheckedAutoExclusiveMarkButtonLeavesItUncheckedExclusiveAndSilent) {
    Estudo t;
    auto* marcar = t.painel->findChild<QToolButton*>(QStringLiteral("btnCanal"));
    ASSERT_TRUE(marcar);
    ASSERT_TRUE(marcar->autoExclusive());
    // A second auto-exclusive button beside it makes the pair a group, in
    // which Qt refuses a plain uncheck of the checked one.
    QToolButton vizinho(marcar->parentWidget());
    vizinho.setCheckable(true);
    vizinho.setAutoExclusive(true);
    marcar->setChecked(true);
    marcar->setChecked(false);
    // Confirms that Qt did refuse the uncheck. Without this, the call to setMarcarCanalMarcado
    // below would prove nothing.
    ASSERT_TRUE(marcar->isChecked());
    QSignalSpy mudou(marcar, &QToolButton::toggled);
    t.painel->setMarcarCanalMarcado(false);
    EXPECT_FALSE(marcar->isChecked());
    // Whatever the panel does to get past the group's rule, the button has to be exclusive again
    // afterwards.
    EXPECT_TRUE(marcar->autoExclusive());
    t.painel->setMarcarCanalMarcado(true);
    EXPECT_TRUE(marcar->isChecked());
    // Neither of the two changes may be reported: these setters only bring the button into line
    // with a state, and a signal would start or stop the step it stands for.
    EXPECT_EQ(mudou.count(), 0);
    // The other step buttons, not auto-exclusive, the same way.
    auto* espelhar = t.painel->findChild<QToolButton*>(QStringLiteral("btnEspelharCanal"));
    QSignalSpy espelhou(espelhar, &QToolButton::toggled);
    t.painel->setEspelharCanalMarcado(true);
    EXPECT_TRUE(espelhar->isChecked());
    t.painel->setEspelharCanalMarcado(false);
    EXPECT_FALSE(espelhar->isChecked());
    // This button was not exclusive before, so a setter that turned the property on for every
    // button would fail here.
    EXPECT_FALSE(espelhar->autoExclusive());
    EXPECT_EQ(espelhou.count(), 0);
}

TEST(SecaoCanal, AnUnnamedCanalIsListedWithAnEmptyNameAndItsPhase) {
    Estudo t;
    // The null name leaves only the fixed part of the row's text, " - (3)", with the phase in
    // brackets.
    t.adicionar(QString(), 13)->fase = 3;
    t.adicionar(QStringLiteral("Canal M"), 14)->fase = 0;
    // Type 11 is a curve and not a canal, so the list has two rows for three elements.
    t.adicionar(QStringLiteral("Curva"), 11);
    t.painel->preencherListaCanais(t.estudo.get());
    QListWidget* canais = listaCanais(t);
    ASSERT_EQ(canais->count(), 2);
    EXPECT_EQ(canais->item(0)->text(), QStringLiteral(" - (3)"));
    EXPECT_EQ(canais->item(1)->text(), QStringLiteral("Canal M - (0)"));
    EXPECT_EQ(canais->item(1)->data(Qt::StatusTipRole).toInt(), 1);
}

TEST(SecaoCanal, WithoutAStudyTheHandlersDoNothing) {
    Estudo t;
    std::vector<vtkSmartPointer<vtkTubeFilter>> tubos;
    CAtor* d = canalComTubo(t, QStringLiteral("Canal D"), tubos);
    t.painel->preencherListaCanais(t.estudo.get());
    listaCanais(t)->setCurrentRow(0);
    // Shows that a canal really is current first; the -1 below then comes from the missing study
    // alone.
    ASSERT_EQ(t.painel->canalAtual(), 0);
    t.estudo->atorPendente->cor = 0x123456;
    t.painel->callbackVolume = [] { return static_cast<CVolumeCTR*>(nullptr); };
    EXPECT_EQ(t.painel->canalAtual(), -1);
    // These three changes fire the handlers of the spin box, the slider and, as the first entry of
    // an empty combo box becomes current, the combo. With no study each has to return before it
    // touches a canal or the template.
    t.painel->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"))->setValue(3);
    t.painel->findChild<QSlider*>(QStringLiteral("sldCanalTrans"))->setValue(10);
    t.painel->findChild<QComboBox*>(QStringLiteral("cmbCanais"))->addItem(QStringLiteral("x"));
    EXPECT_DOUBLE_EQ(d->tubo->GetRadius(), 0.5);
    EXPECT_DOUBLE_EQ(d->ator->GetProperty()->GetOpacity(), 1.0);
    // The template keeps the marker colour set above, so the combo's handler did not write to it.
    EXPECT_EQ(t.estudo->atorPendente->cor, 0x123456);
    EXPECT_EQ(listaCanais(t)->count(), 1);
}

#include "TestePainelElementos.moc"
