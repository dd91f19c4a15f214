// The main window's form as the rest of the program finds it: object names,
// classes, parents, sizes and layouts; the tabs of the right panel; every
// menu with its entries in order; the tool buttons of both bars; and the
// texts each control shows in Portuguese and in English.
#include "FormularioEsperado.h"
#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/JanelaAtiva.h"
#include "ui_QUZ3dView.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <iterator>
#include <memory>

namespace {
// This is Qt's default maximum, so in the tables below it means that the form sets no limit in
// that direction.
constexpr int kSemMaximo = QWIDGETSIZE_MAX;

// The form as its set-up builds it on a window of the main window's name,
// in the interface language: what the window's constructor then changes is
// the constructor's test's business.
struct Formulario : QMainWindow {
    std::unique_ptr<Ui_QUZ3dView> ui = std::make_unique<Ui_QUZ3dView>();
    Formulario() {
        // The name is set before setupUi, which keeps a name it finds and names only a nameless
        // window. The translation looks its rows up under this name, so it must already be there.
        setObjectName("QUZ3dView");
        ui->setupUi(this);
        // Translating comes last, because it needs the widgets and actions that setupUi has just
        // created.
        configuracaoGlobal()->traduzirTela(this);
    }
};

std::unique_ptr<Formulario> janela(const char* idioma) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    // The language is set after the ini is read, so that the ini's own value does not win, and
    // before the form is built, because Formulario translates itself in its constructor.
    c->idioma = idioma;
    return std::make_unique<Formulario>();
}

bool portugues(const char* idioma) {
    // "pt-BR" becomes "pt-br" and matches; "en-US" does not. A bare "pt" without the hyphen would
    // count as not Portuguese.
    return QString(idioma).toLower().startsWith("pt-");
}

// The contents of a layout: object names of widgets and layouts, "~" for a
// spacer.
QStringList itens(const QLayout* l) {
    QStringList r;
    // A null layout gives an empty list, the same as a layout with nothing in it.
    for (int i = 0; l && i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        // An item that is neither a widget nor a layout is taken as a spacer. Nested layouts are
        // named but not entered; the layout test lists each of them in a row of its own.
        if (it->widget())
            r << it->widget()->objectName();
        else if (it->layout())
            r << it->layout()->objectName();
        else
            r << "~";
    }
    return r;
}

// The table is taken as an array reference so that its length is deduced; a plain pointer would
// not compile.
template <size_t N>
QStringList nomes(const esperado::Botao (&botoes)[N]) {
    QStringList r;
    for (const auto& b : botoes) r << b.nome;
    return r;
}

const char* const kIdiomas[] = {"pt-BR", "en-US"};
}  // namespace

TEST(FormularioJanela, WidgetsHaveTheirNamesClassesParentsAndSizeLimits) {
    auto j = janela("pt-BR");
    // Equal limits mean a fixed size: swFerramentas is 35 wide with minimum and maximum both 35,
    // while its height stays free. The parent given is the direct one, so a widget moved into
    // another container fails even if it looks the same on screen.
    const struct {
        const char* nome;
        const char* classe;
        const char* pai;
        QSize minimo;
        QSize maximo;
    } casos[] = {
        {"centralwidget", "QWidget", "QUZ3dView", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widBarraTrabalho", "QWidget", "centralwidget", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"swBarraFerramentas", "QStackedWidget", "widBarraTrabalho", {0, 40}, {kSemMaximo, 40}},
        {"swFerramentas", "QStackedWidget", "widBarraTrabalho", {35, 0}, {35, kSemMaximo}},
        {"widJanelasVtk", "QWidget", "widBarraTrabalho", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widRightframe", "QFrame", "centralwidget", {400, 0}, {400, kSemMaximo}},
        {"tabWidget", "QTabWidget", "widRightframe", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"cmbObliquos", "QComboBox", "stackedWidget_2Page1", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"lblFrag", "QLabel", "stackedWidget_2Page1", {57, 38}, {109, 38}},
        {"lblClinica", "QLabel", "stackedWidget_2Page1", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"lblImagemTitulo", "QLabel", "stackedWidget_2Page1", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"lblVersao", "QLabel", "stackedWidget_2Page1", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"btnPainelDireito", "QToolButton", "stackedWidget_2Page1", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widCortes", "QWidget", "widCoro", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widFiltros3d", "CFiltros3dWidget", "tabFiltros3d", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widGaleria", "CGaleriaWidget", "tab_2", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widAvaliacao", "CAvaliacaoWidget", "tabAvaliacao", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widElementos", "CElementosWidget", "tabAtores", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widPlanejamento", "CPlanejamentoWidget", "tabPlanejamento", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"btnACCPanSuperior", "QPushButton", "tabPan", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widPanWidget", "CPanWidget", "tabPan", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"btnACCPanMPR", "QPushButton", "tabPan", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widPanInferior", "QWidget", "tabPan", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"fmeOcupaPan", "QFrame", "tabPan", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"widVector", "CVectorWidget", "tabEndo", {0, 0}, {kSemMaximo, kSemMaximo}},
        {"menuBar", "QMenuBar", "QUZ3dView", {0, 0}, {kSemMaximo, kSemMaximo}},
    };
    for (const auto& c : casos) {
        auto* w = j->findChild<QWidget*>(c.nome);
        // A missing widget ends the test here, as the checks below go through the pointer.
        ASSERT_TRUE(w) << c.nome;
        // className gives the exact class, not a base. A custom widget such as CPanWidget that was
        // built as a plain QWidget would fail here.
        EXPECT_STREQ(w->metaObject()->className(), c.classe) << c.nome;
        ASSERT_TRUE(w->parentWidget()) << c.nome;
        EXPECT_EQ(w->parentWidget()->objectName(), c.pai) << c.nome;
        EXPECT_EQ(w->minimumSize(), c.minimo) << c.nome;
        EXPECT_EQ(w->maximumSize(), c.maximo) << c.nome;
    }
    EXPECT_EQ(j->objectName(), "QUZ3dView");
    EXPECT_EQ(j->centralWidget(), j->ui->centralwidget);
    EXPECT_EQ(j->menuBar(), j->ui->menuBar);
    EXPECT_EQ(j->ui->menuBar->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(j->iconSize(), QSize(22, 22));
    EXPECT_EQ(j->ui->swBarraFerramentas->frameShape(), QFrame::NoFrame);
    // The policy says expanding although the width is pinned to 35 by the limits above. Both
    // settings are checked, since changing either alone would alter the form.
    EXPECT_EQ(j->ui->swFerramentas->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(j->ui->widRightframe->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(j->ui->widRightframe->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(j->ui->widRightframe->frameShadow(), QFrame::Raised);
    // simplified() folds line breaks and runs of spaces, so only the sheet's content counts and
    // not how it is laid out in the form.
    EXPECT_EQ(j->ui->swBarraFerramentas->styleSheet().simplified(),
              "QToolTip { border: 1px solid black; background-color: white; padding: 1px; border-radius: 3px; }");
    EXPECT_EQ(j->ui->widJanelasVtk->styleSheet(), "background-color: rgb(0, 0, 0);");
    EXPECT_EQ(j->ui->lblClinica->indent(), 9);
    EXPECT_EQ(j->ui->lblVersao->text(), "10.0.1.16");
    EXPECT_EQ(j->ui->btnPainelDireito->iconSize(), QSize(48, 48));
    EXPECT_EQ(j->ui->btnPainelDireito->layoutDirection(), Qt::LeftToRight);
    EXPECT_FALSE(j->ui->btnPainelDireito->icon().pixmap(48).isNull());
    // The form makes no tool bar, dock widget or status bar.
    EXPECT_TRUE(j->findChildren<QToolBar*>().isEmpty());
    EXPECT_TRUE(j->findChildren<QDockWidget*>().isEmpty());
    // findChild is used on purpose: QMainWindow::statusBar() would create a status bar when there
    // is none and hide the very thing being checked.
    EXPECT_FALSE(j->findChild<QStatusBar*>());
    // The record's members are the window's objects of the same names.
    EXPECT_EQ(j->ui->btnHome, j->findChild<QToolButton*>("btnHome"));
    EXPECT_EQ(j->ui->actionSair, j->findChild<QAction*>("actionSair"));
    EXPECT_EQ(j->ui->menuRotinas, j->findChild<QMenu*>("menuRotinas"));
}

TEST(FormularioJanela, LayoutsHoldTheirContentsInOrder) {
    auto j = janela("pt-BR");
    // The upper bar's layout is the table's buttons, then a spacer that sets the combo apart, then
    // the combo. The left column below ends in a spacer, which keeps its tools at the top.
    QStringList superior = nomes(esperado::barraSuperior);
    superior << "~"
             << "cmbObliquos";
    QStringList esquerda = nomes(esperado::colunaEsquerda);
    esquerda << "~";
    // An empty list in a row is a check too: the layout must exist and hold nothing when the form
    // is built.
    const struct {
        const char* nome;
        const char* classe;
        int espacamento;
        QStringList conteudo;
    } casos[] = {
        {"horizontalLayout", "QHBoxLayout", 0, {"widBarraTrabalho", "widRightframe"}},
        {"verticalLayout_4", "QVBoxLayout", 0, {"swBarraFerramentas", "horizontalLayout_2"}},
        {"horizontalLayout_6", "QHBoxLayout", 0, {"horizontalLayout_4", "horizontalLayout_5"}},
        {"horizontalLayout_4", "QHBoxLayout", 0, superior},
        {"horizontalLayout_5",
         "QHBoxLayout",
         0,
         {"lblFrag", "lblClinica", "~", "lblImagemTitulo", "lblVersao", "btnPainelDireito"}},
        {"horizontalLayout_2", "QHBoxLayout", 0, {"swFerramentas", "widJanelasVtk"}},
        {"verticalLayout_10", "QVBoxLayout", 0, esquerda},
        {"verticalLayout_5",
         "QVBoxLayout",
         0,
         {"widSagi", "widCoro2", "widPan", "widOutras", "widOclusao", "widCoro", "wid3d", "widAxi", "widAtm",
          "widAxi2"}},
        {"horizontalLayout_3", "QHBoxLayout", 0, {"tabWidget"}},
        {"verticalLayout_14", "QVBoxLayout", 0, {"verticalLayout_13"}},
        {"verticalLayout_13", "QVBoxLayout", 0, {}},
        {"verticalLayout", "QVBoxLayout", 0, {"widFiltros3d"}},
        {"verticalLayout_2", "QVBoxLayout", 0, {"widGaleria"}},
        {"verticalLayout_3", "QVBoxLayout", 0, {"widAvaliacao"}},
        {"verticalLayout_6", "QVBoxLayout", 0, {"widElementos"}},
        {"verticalLayout_17", "QVBoxLayout", 0, {"widPlanejamento"}},
        {"verticalLayout_12",
         "QVBoxLayout",
         3,
         {"btnACCPanSuperior", "widPanWidget", "btnACCPanMPR", "widPanInferior", "fmeOcupaPan"}},
        {"verticalLayoutPanMPR", "QVBoxLayout", 0, {}},
        {"verticalLayout_20", "QVBoxLayout", 0, {"widVector"}},
        {"verticalLayout_21", "QVBoxLayout", 0, {"verticalLayout_22"}},
        {"verticalLayout_22", "QVBoxLayout", 0, {}},
    };
    for (const auto& c : casos) {
        auto* l = j->findChild<QLayout*>(c.nome);
        // The form gives every layout here zero margins and, except for verticalLayout_12 with 3,
        // zero spacing. A layout left at the style's defaults would fail the checks below.
        ASSERT_TRUE(l) << c.nome;
        EXPECT_STREQ(l->metaObject()->className(), c.classe) << c.nome;
        EXPECT_EQ(l->spacing(), c.espacamento) << c.nome;
        EXPECT_EQ(l->contentsMargins(), QMargins()) << c.nome;
        EXPECT_EQ(itens(l), c.conteudo) << c.nome;
    }
    // The three spacers.
    const struct {
        QLayout* layout;
        QSize tamanho;
        QSizePolicy::Policy h, v;
    } espacos[] = {
        {j->ui->horizontalLayout_4, {0, 0}, QSizePolicy::Fixed, QSizePolicy::Minimum},
        {j->ui->horizontalLayout_5, {40, 20}, QSizePolicy::Expanding, QSizePolicy::Minimum},
        {j->ui->verticalLayout_10, {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding},
    };
    for (const auto& e : espacos) {
        QSpacerItem* s = nullptr;
        // spacerItem() is null for widgets and nested layouts, so the loop runs on to the first
        // real spacer of the layout.
        for (int i = 0; i < e.layout->count() && !s; ++i) s = e.layout->itemAt(i)->spacerItem();
        ASSERT_TRUE(s) << e.layout->objectName().toStdString();
        EXPECT_EQ(s->sizeHint(), e.tamanho);
        EXPECT_EQ(s->sizePolicy().horizontalPolicy(), e.h);
        EXPECT_EQ(s->sizePolicy().verticalPolicy(), e.v);
    }
}

TEST(FormularioJanela, PaneContainersArePlainBlackWidgetsWithoutLayout) {
    auto j = janela("pt-BR");
    const char* const conteineres[] = {"wid3d",   "widCoro",    "widCortes", "widSagi",   "widAxi", "widPan",
                                       "widAxi2", "widOclusao", "widCoro2",  "widOutras", "widAtm"};
    for (const char* nome : conteineres) {
        auto* w = j->findChild<QWidget*>(nome);
        ASSERT_TRUE(w) << nome;
        // The exact class is required: a pane promoted to a subclass would fail here.
        EXPECT_STREQ(w->metaObject()->className(), "QWidget") << nome;
        // With no layout of its own, a pane does not place the widgets put inside it; whoever adds
        // a view has to size it.
        EXPECT_FALSE(w->layout()) << nome;
        EXPECT_EQ(w->styleSheet().simplified(), "background-color: rgb(0, 0, 0); color: rgb(255, 255, 255);") << nome;
    }
    // The cross-sections pane lies inside the coronal one, outside any layout.
    EXPECT_EQ(j->ui->widCortes->geometry(), QRect(10, -20, 96, 232));
    EXPECT_EQ(j->ui->widCortes->parentWidget(), j->ui->widCoro);
    // The attribute tells whether the widget has a cursor of its own. cursor() alone would not
    // show it, because a widget without one reports its parent's.
    EXPECT_TRUE(j->ui->widAxi->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(j->ui->widAxi->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(j->ui->wid3d->testAttribute(Qt::WA_SetCursor));
}

TEST(FormularioJanela, RightPanelTabsInOrderWithTheObliqueTabCurrent) {
    for (const char* idioma : kIdiomas) {
        auto j = janela(idioma);
        const bool pt = portugues(idioma);
        const struct {
            const char* pagina;
            const char* pt;
            const char* en;
        } abas[] = {
            {"tabFiltro2d", "2D", "2D"},
            {"tabFiltros3d", "3D", "3D"},
            {"tab_2", "Galeria", "Gallery"},
            {"tabAvaliacao", "Aval.", "Assess."},
            {"tabAtores", "Elem.", "Elem."},
            {"tabPlanejamento", "Planejamento", "Planning"},
            {"tabPan", "Oblíquo", "Oblique"},
            {"tabEndo", "Endo", "Endo"},
            {"tabChat", "Ozra Cloud", "Ozra Cloud"},
        };
        QTabWidget* t = j->ui->tabWidget;
        // The count is checked first, with a fatal assertion, because the loop below indexes both
        // the tabs and the table up to 8.
        ASSERT_EQ(t->count(), 9) << idioma;
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(t->widget(i)->objectName(), abas[i].pagina) << idioma;
            // The table holds UTF-8 text, such as the accented "Oblíquo", so it is decoded
            // explicitly before comparing.
            EXPECT_EQ(t->tabText(i), QString::fromUtf8(pt ? abas[i].pt : abas[i].en)) << idioma << " " << i;
            EXPECT_TRUE(t->tabToolTip(i).isEmpty()) << i;
            ASSERT_TRUE(t->widget(i)->layout()) << i;
            EXPECT_EQ(t->widget(i)->layout()->contentsMargins(), QMargins()) << i;
        }
        // Index 6 is tabPan in the table above. The next line checks the page itself, so a
        // reordering cannot pass by number alone.
        EXPECT_EQ(t->currentIndex(), 6);
        EXPECT_EQ(t->currentWidget(), j->ui->tabPan);
        EXPECT_EQ(j->ui->btnACCPanSuperior->text(), QString::fromUtf8(pt ? "Selecionar Oblíquo" : "Select Oblique"));
        EXPECT_EQ(j->ui->btnACCPanMPR->text(), "MPR");
        EXPECT_EQ(j->ui->widPanWidget->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        EXPECT_EQ(j->ui->widPanInferior->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    }
}

TEST(FormularioJanela, EveryActionIsTheWindowsInDeclarationOrder) {
    auto j = janela("en-US");
    QStringList declaradas;
    // Only direct children are taken, so an action owned by a menu does not count. Qt keeps
    // children in the order they were added, which is why the list can be compared with the
    // declaration order.
    for (auto* a : j->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) declaradas << a->objectName();
    QStringList esperadas;
    for (const char* n : esperado::declaracaoAcoes) esperadas << n;
    // The size of the table is checked as well, so that an action dropped from both the form and
    // the table does not go unnoticed.
    EXPECT_EQ(esperadas.size(), 188);
    EXPECT_EQ(declaradas, esperadas);
    // The set folds equal names together: 188 entries remain only if no name occurs twice.
    EXPECT_EQ(QSet<QString>(declaradas.begin(), declaradas.end()).size(), 188);  // names are unique
    // Actions that no menu holds keep their source text in both languages.
    for (const auto& s : esperado::acoesSemMenu) {
        auto* a = j->findChild<QAction*>(s.nome);
        ASSERT_TRUE(a) << s.nome;
        // An action with no associated widget sits in no menu and on no bar.
        EXPECT_TRUE(a->associatedWidgets().isEmpty()) << s.nome;
        EXPECT_EQ(a->text(), QString::fromUtf8(s.texto)) << s.nome;
    }
}

TEST(FormularioJanela, MenusHoldTheirEntriesInOrderInBothLanguages) {
    for (const char* idioma : kIdiomas) {
        auto j = janela(idioma);
        const bool pt = portugues(idioma);
        QStringList barra, barraEsperada;
        // A submenu is identified by the name of its QMenu, a plain entry by its text. Only menus
        // are expected on the bar, so a stray action would show up as a text among the names.
        for (QAction* a : j->menuBar()->actions()) barra << (a->menu() ? a->menu()->objectName() : a->text());
        for (const char* n : esperado::barraDeMenus) barraEsperada << n;
        EXPECT_EQ(barra, barraEsperada) << idioma;
        int menusDoFormulario = 0;  // the menu bar's own overflow menu has no name
        // Each named menu adds 1, each nameless one 0.
        for (QMenu* m : j->findChildren<QMenu*>()) menusDoFormulario += !m->objectName().isEmpty();
        EXPECT_EQ(menusDoFormulario, 31);
        for (const auto& m : esperado::menus) {
            auto* menu = j->findChild<QMenu*>(m.nome);
            ASSERT_TRUE(menu) << m.nome;
            // An empty parent in the table stands for a menu that hangs directly on the menu bar.
            EXPECT_EQ(menu->parent()->objectName(), *m.pai ? m.pai : "menuBar") << m.nome;
            EXPECT_EQ(menu->title(), QString::fromUtf8(pt ? m.pt : m.en)) << idioma << " " << m.nome;
            // Only menuVideo_Board is expected to be disabled; the others must be enabled.
            EXPECT_EQ(menu->isEnabled(), QString(m.nome) != "menuVideo_Board") << m.nome;
            // Each entry as name, text, shortcut and state, against the table.
            QStringList reais, esperadas;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) {
                    reais << "-";
                    continue;
                }
                const QString nome = a->menu() ? a->menu()->objectName() : a->objectName();
                // A hidden action also reports itself disabled; a submenu's state
                // is its menu's, checked above.
                const QString estado = a->menu() ? QString()
                                                 : QString(a->isCheckable() ? "c" : "") + (a->isChecked() ? "x" : "") +
                                                       (a->isEnabled() || !a->isVisible() ? "" : "d") +
                                                       (a->isVisible() ? "" : "h");
                reais << nome + " | " + a->text() + " | " + a->shortcut().toString() + " | " + estado;
            }
            // The table holds the entries of all menus, filtered here by menu name. Its order is
            // the expected order, so a new entry belongs at its place within its menu's rows.
            for (const auto& e : esperado::entradas) {
                if (QString(e.menu) != m.nome) continue;
                if (QString(e.nome) == "-") {
                    esperadas << "-";
                    continue;
                }
                // The shortcut goes through QKeySequence, so both sides are written in Qt's own
                // spelling whatever the table uses.
                esperadas << QString(e.nome) + " | " + QString::fromUtf8(pt ? e.pt : e.en) + " | " +
                                 QKeySequence(e.atalho).toString() + " | " + e.estado;
            }
            // The whole menu is compared as one text. A missing, extra or moved entry fails along
            // with a changed one, and the message shows the full menu.
            EXPECT_EQ(reais.join('\n').toStdString(), esperadas.join('\n').toStdString()) << idioma << " " << m.nome;
        }
    }
}

TEST(FormularioJanela, ShortcutKeysAndMenuEdgeCases) {
    auto j = janela("en-US");
    EXPECT_EQ(j->ui->actionAddPosicao->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    EXPECT_EQ(j->ui->actionCor->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Space));
    EXPECT_EQ(j->ui->actionSalvar->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(j->ui->actionSair->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Q));
    // This shortcut belongs to a tool button and not to a menu action, so the menu tables do not
    // cover it.
    EXPECT_EQ(j->ui->btnCapturarTodas->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    // Table rows win over the English half, even where they hold Portuguese.
    EXPECT_EQ(j->ui->actionAxi2->text(), "Axial Inferior");
    EXPECT_EQ(j->ui->actionInserir_Modelo_Superior->text(), "Inserir Modelo Superior");
    EXPECT_EQ(j->ui->actionAngular_pelo_PSM->text(), "Angular pelo PSM");
    // Of menu2d only the save action, the patterns submenu and Multi - QUZ are visible.
    QStringList visiveis;
    // Hidden entries stay in the menu's action list, so they are left out here to get what the
    // user can see.
    for (QAction* a : j->ui->menu2d->actions())
        if (a->isVisible() && !a->isSeparator()) visiveis << (a->menu() ? a->menu()->objectName() : a->objectName());
    EXPECT_EQ(visiveis, QStringList({"actionSalvar_filtro_2d_como", "menuPadroes", "actionMedian"}));
    EXPECT_TRUE(j->ui->menuRecentes->actions().isEmpty());
    EXPECT_TRUE(j->ui->menuRotinas->actions().isEmpty());
    EXPECT_TRUE(j->ui->menuFerramentas->separatorsCollapsible());
}

TEST(FormularioJanela, ToolButtonsOfBothBarsInBothLanguages) {
    for (const char* idioma : kIdiomas) {
        auto j = janela(idioma);
        const bool pt = portugues(idioma);
        // The two tables differ in length, so each is held as a pointer with its count.
        const struct {
            const esperado::Botao* botoes;
            size_t n;
            QWidget* pagina;
        } barras[] = {
            {esperado::barraSuperior, std::size(esperado::barraSuperior), j->ui->stackedWidget_2Page1},
            {esperado::colunaEsquerda, std::size(esperado::colunaEsquerda), j->ui->stackedWidgetPage1},
        };
        for (const auto& barra : barras) {
            for (size_t i = 0; i < barra.n; ++i) {
                const esperado::Botao& e = barra.botoes[i];
                const std::string nome = std::string(e.nome) + " " + idioma;
                // The search covers the whole window; the parent check two lines on is what puts
                // the button on the right bar.
                auto* b = j->findChild<QToolButton*>(e.nome);
                ASSERT_TRUE(b) << nome;
                EXPECT_EQ(b->parentWidget(), barra.pagina) << nome;
                // The letters are c for checkable, e for exclusive, x for checked and d for
                // disabled. A letter that is absent is checked too: the button must then lack that
                // state.
                const QString estado = QString(e.estado);
                EXPECT_EQ(b->isCheckable(), estado.contains('c')) << nome;
                EXPECT_EQ(b->autoExclusive(), estado.contains('e')) << nome;
                EXPECT_EQ(b->isChecked(), estado.contains('x')) << nome;
                EXPECT_EQ(b->isEnabled(), !estado.contains('d')) << nome;
                // A width of 0 in the table means no limit; in that case the table's height is
                // ignored.
                EXPECT_EQ(b->maximumSize(),
                          e.larguraMax ? QSize(e.larguraMax, e.alturaMax) : QSize(kSemMaximo, kSemMaximo))
                    << nome;
                EXPECT_EQ(b->testAttribute(Qt::WA_SetCursor), e.maozinha) << nome;
                if (e.maozinha) {
                    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor) << nome;
                }
                EXPECT_EQ(b->styleSheet(), QString::fromUtf8(e.estilo)) << nome;
                EXPECT_EQ(b->iconSize(), QSize(24, 24)) << nome;
                // An empty path in the table means that the form gives the button no picture, and
                // then its icon must be null.
                EXPECT_EQ(b->icon().isNull(), !*e.icone) << nome;
                if (*e.icone) {
                    // The picture is the resource the form names, and it exists.
                    const QImage de = b->icon().pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32);
                    const QImage recurso = QIcon(e.icone).pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32);
                    // Two missing pictures would be equal to each other, so the resource is first
                    // shown to be there.
                    EXPECT_FALSE(recurso.isNull()) << nome << ": missing " << e.icone;
                    EXPECT_EQ(de, recurso) << nome;
                }
                // In Portuguese every button is expected to keep the "..." text; only the English
                // half takes its text from the table. The tooltips differ per language in both
                // cases.
                EXPECT_EQ(b->text(), pt ? QString("...") : QString::fromUtf8(e.textoEn)) << nome;
                EXPECT_EQ(b->toolTip(), QString::fromUtf8(pt ? e.dicaPt : e.dicaEn)) << nome;
            }
        }
        EXPECT_EQ(j->ui->btnPainelDireito->toolTip(), pt ? "Painel Direito" : "Right Panel");
    }
}

TEST(FormularioJanela, LeftColumnToolsFormOneExclusiveGroupAndTheDragButtonHasTwoPictures) {
    auto j = janela("pt-BR");
    Ui_QUZ3dView& ui = *j->ui;
    // The form starts with the navigation tool on, so the first click below has something to
    // switch off.
    EXPECT_TRUE(ui.btnNavegar->isChecked());
    ui.btnPontos->click();
    EXPECT_TRUE(ui.btnPontos->isChecked());
    EXPECT_FALSE(ui.btnNavegar->isChecked());
    ui.btnMpr->click();
    EXPECT_FALSE(ui.btnPontos->isChecked());
    // Magnifier, drag and filters toggle on their own.
    ui.btnLupa->click();
    ui.btnArrastar->click();
    // The tool chosen before is still on after the magnifier and the drag button were clicked, so
    // those two lie outside the exclusive group.
    EXPECT_TRUE(ui.btnMpr->isChecked());
    EXPECT_TRUE(ui.btnLupa->isChecked());
    EXPECT_TRUE(ui.btnArrastar->isChecked());
    ui.btnLupa->click();
    EXPECT_FALSE(ui.btnLupa->isChecked());
    ui.btnSolumbra->click();
    EXPECT_FALSE(ui.btnSolumbra->isChecked());
    // One icon holds both pictures and Qt picks by the button's state: the Off picture while it is
    // up, the On picture while it is checked.
    const QImage desligado = ui.btnArrastar->icon().pixmap(24, QIcon::Normal, QIcon::Off).toImage();
    const QImage ligado = ui.btnArrastar->icon().pixmap(24, QIcon::Normal, QIcon::On).toImage();
    EXPECT_EQ(desligado, QIcon(":/img/img/Camera.png").pixmap(24).toImage());
    EXPECT_EQ(ligado, QIcon(":/img/img/Ator.png").pixmap(24).toImage());
    // Without this line a form that used one picture for both states could pass if the two
    // resources were the same.
    EXPECT_NE(desligado, ligado);
}

TEST(FormularioJanela, CtrlShiftBClicksTheCaptureAllButtonOfTheActiveWindow) {
    auto j = janela("pt-BR");
    int cliques = 0;
    QObject::connect(j->ui->btnCapturarTodas, &QToolButton::clicked, [&] { ++cliques; });
    // The window has to be shown, since the keys are sent to its focused widget and a shortcut
    // acts only in an active window.
    j->show();
    const auto ctrlShiftB = Qt::ControlModifier | Qt::ShiftModifier;
    // A shortcut clicks its button by an animated click, a moment later: a
    // click that would come comes within the time of that animation.
    ASSERT_TRUE(ozra::teste::pressionarNoFoco(j.get(), Qt::Key_B, ctrlShiftB));
    ASSERT_TRUE(ozra::teste::esperarAte([&] { return cliques >= 1; }));
    // The events run on after the first click, so that a second one from the same key press would
    // be counted before the check.
    ozra::teste::rodarPor(300);
    EXPECT_EQ(cliques, 1);
    // The button is first disabled, then enabled again and hidden, so that each condition is
    // tested alone: either one must keep the shortcut from clicking.
    j->ui->btnCapturarTodas->setEnabled(false);
    ASSERT_TRUE(ozra::teste::pressionarNoFoco(j.get(), Qt::Key_B, ctrlShiftB));
    ozra::teste::rodarPor(300);
    EXPECT_EQ(cliques, 1);
    j->ui->btnCapturarTodas->setEnabled(true);
    j->ui->btnCapturarTodas->hide();
    ASSERT_TRUE(ozra::teste::pressionarNoFoco(j.get(), Qt::Key_B, ctrlShiftB));
    ozra::teste::rodarPor(300);
    EXPECT_EQ(cliques, 1);
}

TEST(FormularioJanela, ComboItemsAndBannerOfTheForm) {
    for (const char* idioma : kIdiomas) {
        auto j = janela(idioma);
        QStringList itensCombo;
        for (int i = 0; i < j->ui->cmbObliquos->count(); ++i) itensCombo << j->ui->cmbObliquos->itemText(i);
        // The same four texts are expected in both languages, spelled and spaced exactly as here;
        // the translation must leave them alone.
        EXPECT_EQ(itensCombo, QStringList({"MPR - Cortes Ortogonais", "PAN Sup- Cortes em Curva",
                                           "PAN Inf - C ortes em Curva", "ATM - Cortes personalizados"}));
        EXPECT_TRUE(j->ui->lblFrag->text().isEmpty());
        EXPECT_TRUE(j->ui->lblImagemTitulo->text().isEmpty());
        EXPECT_FALSE(j->ui->lblImagemTitulo->hasScaledContents());
        EXPECT_EQ(j->ui->lblClinica->text(), portugues(idioma) ? "Nenhum estudo aberto" : "No study open");
    }
}

TEST(FormularioJanela, AFormOnAWindowOfAnotherNameTakesOnlyTheEnglishHalves) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = "en-US";
    // This window has no name, so setupUi gives it the form's own, and the main window's
    // translation rows apply to it. The other window keeps its name and misses them.
    QMainWindow semNome;
    Ui_QUZ3dView a;
    a.setupUi(&semNome);
    EXPECT_EQ(semNome.objectName(), "QUZ3dView");
    QMainWindow outra;
    outra.setObjectName("outraJanela");
    Ui_QUZ3dView b;
    b.setupUi(&outra);
    EXPECT_EQ(outra.objectName(), "outraJanela");
    // Here the texts come from the English half of the form's own strings. A title without such a
    // half stays in Portuguese, as "Arquivo" does.
    c->traduzirTela(&outra);
    // No row of the window is found under "outraJanela." keys.
    EXPECT_EQ(b.btnPan->toolTip(), "Panoramic");
    EXPECT_EQ(b.actionAxi2->text(), "Inferior Axial");
    EXPECT_EQ(b.menuArquivo->title(), "Arquivo");
    EXPECT_EQ(b.btnTexto->text(), "...");
    // The same call in the same language now finds the rows: the tooltip is "Pan" instead of
    // "Panoramic", and the menu title becomes "File". This shows that a row wins over the English
    // half.
    c->traduzirTela(&semNome);
    EXPECT_EQ(a.btnPan->toolTip(), "Pan");
    EXPECT_EQ(a.menuArquivo->title(), "File");
    EXPECT_EQ(a.btnTexto->text(), "T");
}

TEST(FormularioJanela, StartsIntoTheFullFormAndWritesScreenshotsInBothLanguages) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/mainwindow";
    QDir().mkpath(pasta);
    for (const char* idioma : kIdiomas) {
        ozra::teste::aplicacao();
        configuracaoGlobal()->carregarIni();
        configuracaoGlobal()->idioma = idioma;
        // This is the real main window and not the bare Formulario, so its constructor's changes
        // to the form are part of what is checked and drawn.
        auto j = std::make_unique<QUZ3dView>();
        EXPECT_EQ(j->podeExecutar(QString()), 0);
        j->showNormal();
        j->resize(1501, 1070);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        // A few rounds of events let the resize and the layouts settle before sizes are read and
        // the window is grabbed.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // The casts give the list a single element type; with mixed widget classes the loop would
        // not compile.
        for (QWidget* w : {static_cast<QWidget*>(j->ui->swBarraFerramentas),
                           static_cast<QWidget*>(j->ui->swFerramentas), static_cast<QWidget*>(j->ui->widJanelasVtk),
                           static_cast<QWidget*>(j->ui->widRightframe), static_cast<QWidget*>(j->ui->tabPan)})
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        // These three sizes are fixed by the form's limits, so they must hold whatever size the
        // window is given.
        EXPECT_EQ(j->ui->swBarraFerramentas->height(), 40);
        EXPECT_EQ(j->ui->swFerramentas->width(), 35);
        EXPECT_EQ(j->ui->widRightframe->width(), 400);
        const QImage img = j->grab().toImage();
        ASSERT_FALSE(img.isNull());
        // The 3D pane is black; the tool buttons paint their pictures.
        const QPoint meio = j->ui->wid3d->mapTo(j.get(), j->ui->wid3d->rect().center());
        // Only the colour is compared: a QColor made from a QRgb drops the alpha value.
        EXPECT_EQ(QColor(img.pixel(meio)), QColor(Qt::black)) << idioma;
        const QRect home(j->ui->btnHome->mapTo(j.get(), QPoint()), j->ui->btnHome->size());
        // Collects the distinct colours in the button's area. A button without a picture shows
        // just a few, such as its background and border, so more than 3 are required.
        QSet<QRgb> cores;
        for (int y = home.top(); y <= home.bottom(); ++y)
            for (int x = home.left(); x <= home.right(); ++x) cores.insert(img.pixel(x, y));
        EXPECT_GT(cores.size(), 3) << idioma << ": the home button painted no picture";
        EXPECT_TRUE(img.save(QStringLiteral("%1/janela-%2.png").arg(pasta, idioma)));

        // The nine menus side by side.
        QList<QImage> quadros;
        // The sheet is as wide as all menus plus 4 pixels after each, and as high as the tallest.
        // Two menus 100 and 120 wide would need 104 + 124 = 228.
        int largura = 0, altura = 0;
        for (QAction* a : j->menuBar()->actions()) {
            // Each entry of the bar must hold a menu, because the pointer is used without a check.
            QMenu* m = a->menu();
            // These menus were never opened, so they are styled and sized by hand; otherwise the
            // grab could come out in a size that does not fit the entries.
            m->ensurePolished();
            m->adjustSize();
            quadros << m->grab().toImage();
            largura += quadros.last().width() + 4;
            altura = std::max(altura, quadros.last().height());
        }
        QImage menus(largura, altura, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. The fill gives the gaps and the space under shorter
        // menus a fixed colour.
        menus.fill(Qt::darkGray);
        QPainter p(&menus);
        int x = 0;
        for (const QImage& q : quadros) {
            p.drawImage(x, 0, q);
            x += q.width() + 4;
        }
        // The painter is closed before the image is saved, so that all drawing is finished and the
        // painter no longer holds the image.
        p.end();
        EXPECT_TRUE(menus.save(QStringLiteral("%1/menus-%2.png").arg(pasta, idioma)));
    }
}
