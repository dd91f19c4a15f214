/*
 * Tests the small tip that follows the mouse pointer: the text built from a tool name and a
 * region, the window that shows it, and the rules for placing, following and hiding it. The cases
 * drive it through free functions and read the result from the one shared instance that dica()
 * returns. That instance is made by the first call with something to show and ends with the
 * application object, so its state carries over between cases run in one process. The cases that
 * use an area register it, put the pointer over it, show the tip, and end the tip and the
 * registration before returning.
 */
#include "RoteiroDialogos.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
// An image area on the screen, shown and made the active window.
struct Area {
    // Declared before the window, so it is constructed first and destroyed last and spans the
    // window's whole life.
    AvisosOffscreen avisos;
    QWidget janela;
    // Activation is part of the setup: the tip shows over an area only while the program has an
    // active window.
    explicit Area(const QRect& r) {
        janela.setGeometry(r);
        janela.show();
        QApplication::setActiveWindow(&janela);
    }
    // The point may lie outside the area: on one 300 px wide, global(400, 50) is 100 px past its
    // right edge.
    QPoint global(int x, int y) const { return janela.mapToGlobal(QPoint(x, y)); }
};

// The pointer moves there (and the area hears of it, as a real move would).
void moverCursor(QWidget* sobre, const QPoint& global) {
    // The cursor itself has to move as well, because the tip is placed from the pointer's screen
    // position. Its arrival may lag behind this call.
    QCursor::setPos(global);
    // With no widget given only the cursor moves, which is how a case takes the pointer off an
    // area.
    if (!sobre) return;
    const QPoint local = sobre->mapFromGlobal(global);
    // sendEvent delivers before it returns and does not take ownership, so an event on the stack
    // is enough.
    QMouseEvent e(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sobre, &e);
}

// Null until a tip has been shown, and null again once its application has ended. Callers show a
// tip before they use the result.
CDicaFerramentaCursor* dica() {
    return CDicaFerramentaCursor::instancia();
}

// The area need not start at (0, 0), so the cases add its x and y to the positions they use.
QRect areaTela() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}
}  // namespace

// The tool name is trimmed, and an empty one gives an empty text whatever the region. A region
// with digits keeps only those, so "dente 3 e 6" becomes "36"; one without digits, such as "abc",
// is kept whole. Markup in a name passes through unchanged.
TEST(DicaFerramentaCursor, TextNamesTheToolAndTheDigitsOfTheRegion) {
    struct Caso {
        const char* ferramenta;
        const char* regiao;
        const char* esperado;
    } casos[] = {
        {"T", " ab12c3 ", "T 123"}, {"T", "abc", "T abc"}, {"T", "", "T"},    {" Cárie ", "dente 3 e 6", "Cárie 36"},
        {"T", "   ", "T"},          {"", "12", ""},        {"   ", "12", ""}, {"<b>x</b>", "r", "<b>x</b> r"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(textoDicaFerramentaCursor(QString::fromUtf8(c.ferramenta), QString::fromUtf8(c.regiao)),
                  QString::fromUtf8(c.esperado))
            << c.ferramenta << "|" << c.regiao;
}

TEST(DicaFerramentaCursor, HidingOrAnEmptyToolNameCreatesNothing) {
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    // The instance lives as long as the application object; ctest runs each
    // case in a process of its own.
    if (dica()) GTEST_SKIP() << "an earlier case of this process made the instance";
    // Hiding comes first on purpose of the check below: neither it nor the two blank names may
    // create the instance.
    esconderDicaFerramentaCursor();
    mostrarDicaFerramentaCursor("", "12");
    mostrarDicaFerramentaCursor("  ", "12");
    EXPECT_EQ(dica(), nullptr);
    mostrarDicaFerramentaCursor("T", "12");
    ASSERT_NE(dica(), nullptr);
    EXPECT_EQ(dica()->texto(), "T 12");
    EXPECT_TRUE(dica()->temporizador()->isActive());
    mostrarDicaFerramentaCursor(" ", "12");  // an empty name hides
    // Hiding keeps the instance and its window but clears the text and stops the timer.
    EXPECT_TRUE(dica()->texto().isEmpty());
    EXPECT_FALSE(dica()->temporizador()->isActive());
    EXPECT_TRUE(dica()->janela()->isHidden());
}

TEST(DicaFerramentaCursor, TipWindowIsAToolTipThatTakesNoInput) {
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    mostrarDicaFerramentaCursor("T", "1");
    QWidget* j = dica()->janela();
    EXPECT_EQ(j->objectName(), "dicaFerramentaCursor");
    EXPECT_EQ(j->parentWidget(), nullptr);
    EXPECT_EQ(j->windowType(), Qt::ToolTip);
    EXPECT_TRUE(j->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(j->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Showing the tip must leave the active window alone, and the mouse must reach the area
    // beneath it.
    EXPECT_TRUE(j->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(j->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(dica()->rotulo()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(j->focusPolicy(), Qt::NoFocus);
    // Milliseconds between two following steps.
    EXPECT_EQ(dica()->temporizador()->interval(), 30);
    // Plain text makes a name such as "<b>x</b>" appear literally instead of being rendered as
    // markup.
    EXPECT_EQ(dica()->rotulo()->textFormat(), Qt::PlainText);
    esconderDicaFerramentaCursor();
}

TEST(DicaFerramentaCursor, TheTipGoesWithItsApplicationAndALaterOneMakesItsOwn) {
    ozra::teste::aplicacao();
    {
        AvisosOffscreen avisos;
        mostrarDicaFerramentaCursor("T", "11");
    }
    // A QPointer turns null when its object is deleted, so the checks after the shutdown can tell
    // without touching freed memory.
    const QPointer<CDicaFerramentaCursor> primeira = dica();
    ASSERT_FALSE(primeira.isNull());
    const QPointer<QWidget> janela = primeira->janela();
    ASSERT_FALSE(janela.isNull());

    ozra::teste::encerrarAplicacao();
    EXPECT_TRUE(primeira.isNull()) << "the tip outlived the application that made it";
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(dica(), nullptr);

    // The second application must get a fresh instance; a pointer kept from the first would refer
    // to a deleted object.
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    mostrarDicaFerramentaCursor("T", "12");
    ASSERT_NE(dica(), nullptr);
    EXPECT_EQ(dica()->texto(), "T 12");
    ASSERT_NE(dica()->janela(), nullptr);
    EXPECT_EQ(dica()->janela()->windowType(), Qt::ToolTip);
    esconderDicaFerramentaCursor();
    EXPECT_TRUE(dica()->janela()->isHidden());
}

// The usual spot is the pointer plus (18, 20), and each axis flips by itself. At (1910, 1070) the
// tip would end at x 1988 and y 1110, so it goes to 1910 - 60 - 18 = 1832 and 1070 - 20 - 20 =
// 1030. The screen is an argument, so no real one is needed.
TEST(DicaFerramentaCursor, PlacementFlipsAtTheEdgesAndStaysOnTheScreen) {
    const QRect tela(0, 0, 1920, 1080);
    const QSize t(60, 20);
    struct Caso {
        QPoint cursor;
        QPoint esperado;
    } casos[] = {
        {{100, 100}, {118, 120}},
        {{1910, 100}, {1910 - 60 - 18, 120}},  // 10 px from the right edge: to the left
        {{100, 1070}, {118, 1070 - 20 - 20}},  // near the bottom: above
        {{1910, 1070}, {1832, 1030}},
        {{30, 10}, {48, 30}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CDicaFerramentaCursor::posicaoDica(c.cursor, t, tela), c.esperado)
            << c.cursor.x() << "," << c.cursor.y();
    // A tip wider than the screen is held at the left edge.
    EXPECT_EQ(CDicaFerramentaCursor::posicaoDica({50, 50}, {3000, 20}, tela).x(), 0);
    // A second screen to the right: its own edges count.
    EXPECT_EQ(CDicaFerramentaCursor::posicaoDica({1930, 100}, t, QRect(1920, 0, 1280, 1024)), QPoint(1948, 120));
}

TEST(DicaFerramentaCursor, FollowsThePointerOverARegisteredAreaAndHidesOutsideIt) {
    ozra::teste::aplicacao();
    const QRect tela = areaTela();
    Area area(QRect(tela.x() + 100, tela.y() + 100, 300, 200));
    registrarAreaDicaFerramenta(&area.janela);
    // The pointer is in place before the tip is shown, because the first placement happens inside
    // that call.
    moverCursor(&area.janela, area.global(50, 50));
    mostrarDicaFerramentaCursor("Cárie", "d36");
    QWidget* j = dica()->janela();
    // Shown at once, below right of the pointer.
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->pos(), area.global(50, 50) + QPoint(18, 20));
    EXPECT_EQ(dica()->rotulo()->text(), QString::fromUtf8("Cárie 36"));

    // The pointer reaches the X server in its own time: each step waits for
    // the tip to have followed, within a limit.
    moverCursor(&area.janela, area.global(120, 80));
    // The wait returns at the limit too, so the expectations are repeated after it to report what
    // differs.
    ozra::teste::esperarAte([&] { return j->isVisible() && j->pos() == area.global(120, 80) + QPoint(18, 20); }, 5000);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->pos(), area.global(120, 80) + QPoint(18, 20));

    // Off the area: hidden, still following.
    moverCursor(nullptr, area.global(400, 50));
    ozra::teste::esperarAte([&] { return !j->isVisible(); }, 5000);
    EXPECT_FALSE(j->isVisible());
    // The running timer is what brings the tip back when the pointer returns, with no further call
    // to show it.
    EXPECT_TRUE(dica()->temporizador()->isActive());

    moverCursor(&area.janela, area.global(10, 10));
    ozra::teste::esperarAte([&] { return j->isVisible() && j->pos() == area.global(10, 10) + QPoint(18, 20); }, 5000);
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->pos(), area.global(10, 10) + QPoint(18, 20));

    esconderDicaFerramentaCursor();
    EXPECT_FALSE(j->isVisible());
    EXPECT_FALSE(dica()->temporizador()->isActive());
    removerAreaDicaFerramenta(&area.janela);
}

TEST(DicaFerramentaCursor, TheSameTextTwiceRepositionsNothing) {
    ozra::teste::aplicacao();
    const QRect tela = areaTela();
    Area area(QRect(tela.x() + 50, tela.y() + 50, 300, 200));
    registrarAreaDicaFerramenta(&area.janela);
    moverCursor(&area.janela, area.global(20, 20));
    mostrarDicaFerramentaCursor("T", "11");
    const QPoint antes = dica()->janela()->pos();
    // With the timer stopped, a move of the tip or an active timer can only come from the next
    // call.
    dica()->temporizador()->stop();  // no following step in between
    moverCursor(&area.janela, area.global(100, 100));
    // Trimmed and reduced to digits, this is again "T 11", so the call changes nothing although
    // the pointer has moved.
    mostrarDicaFerramentaCursor(" T ", "x11 ");
    EXPECT_EQ(dica()->janela()->pos(), antes);
    EXPECT_FALSE(dica()->temporizador()->isActive()) << "an equal text must not restart the timer";
    // A different text steps at once.
    mostrarDicaFerramentaCursor("T", "12");
    EXPECT_EQ(dica()->janela()->pos(), area.global(100, 100) + QPoint(18, 20));
    EXPECT_TRUE(dica()->temporizador()->isActive());
    esconderDicaFerramentaCursor();
    removerAreaDicaFerramenta(&area.janela);
}

TEST(DicaFerramentaCursor, DestroyedAndDuplicateAreasAreHandled) {
    ozra::teste::aplicacao();
    AvisosOffscreen avisos;
    const QRect tela = areaTela();
    auto* morta = new QWidget;
    morta->setGeometry(tela.x() + 10, tela.y() + 10, 400, 300);
    morta->show();
    registrarAreaDicaFerramenta(morta);
    registrarAreaDicaFerramenta(nullptr);
    delete morta;
    // It covers the same rectangle as the deleted widget, so the pointer lies where both were
    // registered.
    Area viva(QRect(tela.x() + 10, tela.y() + 10, 400, 300));
    registrarAreaDicaFerramenta(&viva.janela);
    registrarAreaDicaFerramenta(&viva.janela);
    moverCursor(&viva.janela, viva.global(30, 30));
    mostrarDicaFerramentaCursor("T", "5");
    EXPECT_TRUE(dica()->janela()->isVisible()) << "the destroyed area is skipped, the live one counts";
    // One removal takes away the area even though it was registered twice.
    removerAreaDicaFerramenta(&viva.janela);
    // Runs one following step at once, without waiting for the timer.
    dica()->acompanharCursor();
    EXPECT_FALSE(dica()->janela()->isVisible());
    EXPECT_TRUE(dica()->temporizador()->isActive());
    esconderDicaFerramentaCursor();
}

TEST(DicaFerramentaCursor, HiddenWhileTheProgramIsNotInFrontAndBackWhenItReturns) {
    ozra::teste::aplicacao();
    const QRect tela = areaTela();
    Area area(QRect(tela.x() + 100, tela.y() + 100, 300, 200));
    registrarAreaDicaFerramenta(&area.janela);
    moverCursor(&area.janela, area.global(40, 40));
    mostrarDicaFerramentaCursor("T", "21");
    ASSERT_TRUE(dica()->janela()->isVisible());
    // Stands for another program coming to the front: the tip hides but keeps its text and timer.
    QApplication::setActiveWindow(nullptr);
    dica()->acompanharCursor();
    EXPECT_FALSE(dica()->janela()->isVisible());
    EXPECT_TRUE(dica()->temporizador()->isActive());
    QApplication::setActiveWindow(&area.janela);
    dica()->acompanharCursor();
    EXPECT_TRUE(dica()->janela()->isVisible());
    // A minimised top-level window is no area to show over.
    area.janela.setWindowState(Qt::WindowMinimized);
    dica()->acompanharCursor();
    EXPECT_FALSE(dica()->janela()->isVisible());
    area.janela.setWindowState(Qt::WindowNoState);
    // Quitting ends it.
    dica()->encerrar();
    EXPECT_TRUE(dica()->texto().isEmpty());
    EXPECT_FALSE(dica()->temporizador()->isActive());
    EXPECT_FALSE(dica()->janela()->isVisible());
    // The area is a local object, so its registration ends before it does.
    removerAreaDicaFerramenta(&area.janela);
}
