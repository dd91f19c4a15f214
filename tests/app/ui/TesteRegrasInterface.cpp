// The rules every window and control follows once the application has them
// (instalarRegrasInterface), on windows and controls made as any part of the
// program makes them, with nothing of their own: a window larger than the
// screen comes inside it, Esc closes a tool window unless a control inside
// used the key, controls without text take the name of their tool tip or
// label, and the wheel over a panel's box scrolls the panel unless the box
// has the focus.
#include "app/ui/RegrasInterface.h"

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

namespace {

struct RegrasInterface : ::testing::Test {
    // The rules for this test only, as a window installs them for what it
    // opens: the next test of the process starts without them.
    QObject dono;
    void SetUp() override {
        ozra::teste::aplicacao();
        instalarRegrasInterface(&dono);
    }
    static void esperar() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QTest::qWait(20);
    }
    static QString nome(QWidget* w) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        return i ? i->text(QAccessible::Name) : QString();
    }
};

/// A canvas that uses Esc itself (cancels a curve in progress).
class Tela : public QWidget {
public:
    using QWidget::QWidget;
    int escs = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            ++escs;
            e->accept();
            return;
        }
        QWidget::keyPressEvent(e);
    }
};

// A window with its frame. Without a window manager the frame a title bar
// will take starts where the window is, as Qt places a window's frame at
// the point it is moved to.
QRect janelaComMoldura(const QWidget& j) {
    const QRect g = j.geometry();
    return j.frameGeometry() != g ? j.frameGeometry() : QRect(g.topLeft(), g.size().grownBy(molduraJanela(&j)));
}

}  // namespace

TEST_F(RegrasInterface, AWindowLargerThanTheScreenOpensInsideItWithItsFrame) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* caso;
        QSize tamanho;
        QPoint onde;  // (-1, -1): never placed by its code
    } casos[] = {
        {"wider and taller than the screen", area.size() + QSize(300, 200), QPoint(-1, -1)},
        {"fits, but placed past the right edge", QSize(400, 300), area.topRight() + QPoint(-100, 50)},
        {"fits, placed with its title bar off the top", QSize(400, 300), QPoint(area.left() + 10, area.top() - 40)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QMainWindow janela;
        janela.setCentralWidget(new QLabel(QStringLiteral("x")));
        janela.resize(c.tamanho);
        if (c.onde.x() >= 0 || c.onde.y() >= 0) janela.move(c.onde);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        esperar();
        EXPECT_GE(molduraJanela(&janela).top(), 20) << "the frame counts no title bar";
        const QRect comMoldura = janelaComMoldura(janela);
        EXPECT_TRUE(area.contains(comMoldura)) << "at (" << comMoldura.x() << ", " << comMoldura.y() << ") "
                                               << comMoldura.width() << " x " << comMoldura.height();
    }
}

// A form whose contents need more height than the screen has: the window
// fits all the same and its form scrolls, its controls found as before.
TEST_F(RegrasInterface, AFormTallerThanTheScreenScrollsInsideAWindowThatFits) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow janela;
    auto* forma = new QWidget;
    forma->setObjectName(QStringLiteral("forma"));
    auto* v = new QVBoxLayout(forma);
    auto* alto = new QLabel(QStringLiteral("x"));
    alto->setMinimumHeight(area.height() + 200);
    v->addWidget(alto);
    auto* ultimo = new QLineEdit;
    ultimo->setObjectName(QStringLiteral("ultimo"));
    v->addWidget(ultimo);
    janela.setCentralWidget(forma);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    esperar();
    EXPECT_TRUE(area.contains(janelaComMoldura(janela))) << janela.width() << " x " << janela.height();
    auto* rolagem = qobject_cast<QScrollArea*>(janela.centralWidget());
    ASSERT_TRUE(rolagem) << "the form does not scroll";
    EXPECT_EQ(rolagem->widget(), forma);
    EXPECT_EQ(janela.findChild<QLineEdit*>(QStringLiteral("ultimo")), ultimo);
}

TEST_F(RegrasInterface, EscClosesAToolWindowUnlessAControlInsideUsedIt) {
    QMainWindow principal;  // stands for the main window: Esc never closes it
    auto ferramenta = std::make_unique<QMainWindow>();
    auto* tela = new Tela;
    tela->setFocusPolicy(Qt::StrongFocus);
    auto* campo = new QLineEdit;
    auto* centro = new QWidget;
    auto* v = new QVBoxLayout(centro);
    v->addWidget(tela);
    v->addWidget(campo);
    ferramenta->setCentralWidget(centro);
    ferramenta->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ferramenta.get()));

    // The canvas cancels its curve: the window stays.
    tela->setFocus();
    QTest::keyClick(tela, Qt::Key_Escape);
    esperar();
    EXPECT_EQ(tela->escs, 1);
    EXPECT_TRUE(ferramenta->isVisible()) << "Esc closed the window though the canvas used it";

    // From a field, which does not use Esc: the window closes.
    campo->setFocus();
    QTest::keyClick(campo, Qt::Key_Escape);
    esperar();
    EXPECT_FALSE(ferramenta->isVisible()) << "Esc does not close the tool window";
}

TEST_F(RegrasInterface, ControlsWithoutTextTakeTheirToolTipOrTheirLabelAsName) {
    QWidget janela;
    auto* g = new QVBoxLayout(&janela);
    // An icon button ("..." as the form gives it) with its tool tip.
    auto* icone = new QToolButton;
    icone->setText(QStringLiteral("..."));
    icone->setToolTip(QStringLiteral("<b>Open</b> DICOM"));
    g->addWidget(icone);
    // A form's field and its label.
    auto* form = new QFormLayout;
    auto* servidor = new QLineEdit;
    form->addRow(QStringLiteral("Server:"), servidor);
    g->addLayout(form);
    // A grid row: label, then box.
    auto* grade = new QGridLayout;
    auto* porta = new QSpinBox;
    grade->addWidget(new QLabel(QStringLiteral("&Port :")), 0, 0);
    grade->addWidget(porta, 0, 1);
    g->addLayout(grade);
    // A row: label, then combo.
    auto* linha = new QHBoxLayout;
    auto* tipo = new QComboBox;
    linha->addWidget(new QLabel(QStringLiteral("Type")));
    linha->addWidget(tipo);
    g->addLayout(linha);
    // Placed by hand: the label to its left on its row.
    auto* barra = new QWidget;
    barra->setFixedHeight(30);
    auto* rotulo = new QLabel(QStringLiteral("Thickness : "), barra);
    rotulo->setGeometry(0, 5, 70, 20);
    auto* espessura = new QDoubleSpinBox(barra);
    espessura->setGeometry(72, 5, 50, 20);
    g->addWidget(barra);
    // A list in its group box, and a check box in a tree's row.
    auto* grupo = new QGroupBox(QStringLiteral("Phases"));
    auto* lista = new QListWidget;
    (new QVBoxLayout(grupo))->addWidget(lista);
    g->addWidget(grupo);
    auto* arvore = new QTreeWidget;
    arvore->setColumnCount(2);
    auto* item = new QTreeWidgetItem(arvore, {QStringLiteral("Implants"), QString()});
    auto* marca = new QCheckBox;
    arvore->setItemWidget(item, 1, marca);
    g->addWidget(arvore);
    // A name its own code gave stays.
    auto* proprio = new QToolButton;
    proprio->setAccessibleName(QStringLiteral("Mine"));
    proprio->setToolTip(QStringLiteral("Tip"));
    g->addWidget(proprio);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    esperar();

    const struct {
        QWidget* controle;
        const char* nome;
    } casos[] = {{icone, "Open DICOM"}, {servidor, "Server"},     {porta, "Port"},
                 {tipo, "Type"},        {espessura, "Thickness"}, {proprio, "Mine"}};
    for (const auto& c : casos) EXPECT_EQ(nome(c.controle), QString::fromUtf8(c.nome)) << c.nome;

    // A tool tip that changes (another language) renames the control.
    icone->setToolTip(QStringLiteral("Abrir DICOM"));
    esperar();
    EXPECT_EQ(nome(icone), QStringLiteral("Abrir DICOM"));
}

TEST_F(RegrasInterface, TheWheelOverAPanelsBoxScrollsThePanelUnlessTheBoxHasTheFocus) {
    QScrollArea area;
    auto* painel = new QWidget;
    auto* v = new QVBoxLayout(painel);
    auto* caixa = new QDoubleSpinBox;
    caixa->setRange(0, 10);
    caixa->setValue(1);
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    v->addWidget(caixa);
    v->addWidget(combo);
    v->addSpacing(2000);
    area.setWidget(painel);
    area.resize(300, 200);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    esperar();
    const auto roda = [](QWidget* w) {
        const QPoint p(w->width() / 2, w->height() / 2);
        QWheelEvent ev(p, w->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                       false);
        QApplication::sendEvent(w, &ev);
        esperar();
    };
    area.setFocus();
    esperar();
    for (QWidget* w : {static_cast<QWidget*>(caixa), static_cast<QWidget*>(combo)}) {
        SCOPED_TRACE(w->metaObject()->className());
        area.verticalScrollBar()->setValue(0);
        const double antes = caixa->value();
        const int indice = combo->currentIndex();
        roda(w);
        EXPECT_EQ(caixa->value(), antes) << "the wheel changed the box under the pointer";
        EXPECT_EQ(combo->currentIndex(), indice) << "the wheel changed the combo under the pointer";
        EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the panel did not scroll";
        EXPECT_FALSE(w->hasFocus()) << "the wheel gave the box the focus";
    }
    // With the focus the box takes the wheel.
    QApplication::setActiveWindow(&area);
    caixa->setFocus();
    esperar();
    ASSERT_TRUE(caixa->hasFocus());
    roda(caixa);
    EXPECT_DOUBLE_EQ(caixa->value(), 0.0);
}

// Rules installed for an owner (a main window under an application that did
// not install them) go with the last owner alive: a window shown after that
// stays where its code put it, half off the screen, as in a program without
// the rules.
TEST(RegrasInterfaceDonos, TheRulesStayWhileAnOwnerLivesAndGoWithTheLast) {
    ozra::teste::aplicacao();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint fora(area.left() - 150, area.top() + 100);
    const auto mostradaEm = [&fora] {
        QWidget j;
        j.resize(300, 200);
        j.move(fora);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        RegrasInterface::esperar();
        return j.geometry().topLeft();
    };
    auto primeiro = std::make_unique<QObject>();
    {
        QObject segundo;
        instalarRegrasInterface(primeiro.get());
        instalarRegrasInterface(&segundo);
        EXPECT_GE(mostradaEm().x(), area.left()) << "the rules did not bring the window inside";
        primeiro.reset();
        EXPECT_GE(mostradaEm().x(), area.left()) << "the rules went while an owner lives";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mostradaEm(), fora) << "the rules outlived their owners";
    // Installed again for a new owner, they work again.
    QObject terceiro;
    instalarRegrasInterface(&terceiro);
    EXPECT_GE(mostradaEm().x(), area.left());
}
