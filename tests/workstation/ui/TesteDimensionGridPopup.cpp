// The grid-size picker on its own: what it lights for a size and under the
// mouse, that each way of closing it runs exactly one callback, and where
// it opens near the screen's edges.
#include "support/AmbienteTeste.h"
#include "workstation/ui/CDimensionGridPopup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace ozra::teste;

namespace {

struct Chamadas {
    QList<QPair<int, int>> escolhas;
    int nenhum = 0, cancelados = 0;
    int total() const { return escolhas.size() + nenhum + cancelados; }
};

CDimensionGridPopup* novoPopup(int linhas, int colunas, Chamadas& c) {
    return new CDimensionGridPopup(
        nullptr, linhas, colunas, [&c](int l, int col) { c.escolhas << qMakePair(l, col); }, [&c] { ++c.nenhum; },
        [&c] { ++c.cancelados; });
}

/// The test platform has no window manager: a pop-up's raise and keyboard
/// grab are refused with a warning.
struct AvisosPopup {
    AvisoEsperado raise{QStringLiteral("does not support raise()")};
    AvisoEsperado teclado{QStringLiteral("does not support grabbing the keyboard")};
};

int acesas(const CDimensionGridPopup& p) {
    int n = 0;
    for (QToolButton* b : p.celulas()) n += b->property("selecionado").toBool();
    return n;
}

QString legenda(const CDimensionGridPopup& p) {
    return p.findChild<QLabel*>(QStringLiteral("indicadorDimensao"))->text();
}

QToolButton* celula(const CDimensionGridPopup& p, int linha, int coluna) {
    return p.celulas().at((linha - 1) * CDimensionGridPopup::kLado + coluna - 1);
}

TEST(GradeDimensoes, TheSizeGivenLightsItsRectangleAndAnyOtherLightsNothing) {
    aplicacao();
    const struct {
        int linhas, colunas, acesas;
        const char* legenda;
    } casos[] = {{3, 4, 12, "3x4"},
                 {14, 14, 196, "14x14"},
                 {1, 1, 1, "1x1"},
                 {0, 0, 0, "Dimensao / Dimension"},
                 {15, 2, 0, "Dimensao / Dimension"},
                 {2, -1, 0, "Dimensao / Dimension"}};
    for (const auto& c : casos) {
        Chamadas ch;
        std::unique_ptr<CDimensionGridPopup> p(novoPopup(c.linhas, c.colunas, ch));
        ASSERT_EQ(p->celulas().size(), 196);
        EXPECT_EQ(acesas(*p), c.acesas) << c.linhas << "x" << c.colunas;
        EXPECT_EQ(legenda(*p), QLatin1String(c.legenda));
        if (c.acesas == 12) {
            EXPECT_TRUE(celula(*p, 3, 4)->property("selecionado").toBool());
            EXPECT_FALSE(celula(*p, 3, 5)->property("selecionado").toBool());
            EXPECT_FALSE(celula(*p, 4, 1)->property("selecionado").toBool());
        }
        EXPECT_EQ(celula(*p, 6, 11)->toolTip(), "6x11");
    }
}

TEST(GradeDimensoes, HoveringLightsUpToTheCellUnderTheMouse) {
    aplicacao();
    AvisosPopup avisos;
    Chamadas ch;
    QPointer<CDimensionGridPopup> p = novoPopup(0, 0, ch);
    mostrarPopupDimensoes(p, QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.data()));
    QTest::mouseMove(celula(*p, 14, 14));
    EXPECT_TRUE(QTest::qWaitFor([&] { return acesas(*p) == 196; }, 2000));
    EXPECT_EQ(legenda(*p), "14x14");
    QTest::mouseMove(celula(*p, 1, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return acesas(*p) == 1; }, 2000));
    // A lit cell draws in the lit colour, an unlit one in the dark one.
    const QImage img = p->grab().toImage();
    const auto cor = [&](QToolButton* b) { return img.pixelColor(b->geometry().center()); };
    EXPECT_EQ(cor(celula(*p, 1, 2)), QColor("#242424"));
    p->hide();
    EXPECT_EQ(ch.cancelados, 1);
}

TEST(GradeDimensoes, EachWayOfClosingRunsExactlyOneCallbackAndDeletesThePopup) {
    aplicacao();
    AvisosPopup avisos;
    {
        Chamadas ch;
        QPointer<CDimensionGridPopup> p = novoPopup(2, 2, ch);
        mostrarPopupDimensoes(p, QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.data()));
        QTest::mouseClick(celula(*p, 5, 7), Qt::LeftButton);
        EXPECT_EQ(ch.escolhas, (QList<QPair<int, int>>{{5, 7}}));
        EXPECT_EQ(ch.total(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.isNull(); }, 2000));
        EXPECT_EQ(ch.total(), 1);
    }
    {
        Chamadas ch;
        QPointer<CDimensionGridPopup> p = novoPopup(2, 2, ch);
        mostrarPopupDimensoes(p, QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.data()));
        QTest::mouseClick(p->findChild<QPushButton*>(QStringLiteral("btnNenhum")), Qt::LeftButton);
        EXPECT_EQ(ch.nenhum, 1);
        EXPECT_EQ(ch.total(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.isNull(); }, 2000));
    }
    {
        // A click outside: the pop-up window hides itself, a cancel.
        Chamadas ch;
        QPointer<CDimensionGridPopup> p = novoPopup(2, 2, ch);
        mostrarPopupDimensoes(p, QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.data()));
        QTest::mouseClick(p.data(), Qt::LeftButton, {}, QPoint(-40, -40));
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.isNull(); }, 2000));
        EXPECT_EQ(ch.cancelados, 1);
        EXPECT_EQ(ch.total(), 1);
    }
}

TEST(GradeDimensoes, NearTheBottomRightCornerItOpensAboveAndToTheLeft) {
    aplicacao();
    AvisosPopup avisos;
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    Chamadas ch;
    QPointer<CDimensionGridPopup> p = novoPopup(3, 4, ch);
    const QPoint ponto = area.bottomRight() - QPoint(20, 20);
    mostrarPopupDimensoes(p, ponto);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.data()));
    const QRect g = p->frameGeometry();
    EXPECT_TRUE(area.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    EXPECT_EQ(g.right(), area.right());
    EXPECT_EQ(g.top(), ponto.y() - p->height());
    // Away from the edges it opens at the point.
    Chamadas outra;
    QPointer<CDimensionGridPopup> q = novoPopup(3, 4, outra);
    mostrarPopupDimensoes(q, QPoint(200, 150));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(q.data()));
    EXPECT_EQ(q->pos(), QPoint(200, 150));
    // The picker in the screenshots.
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/workstation");
    QDir().mkpath(pasta);
    EXPECT_TRUE(q->grab().save(pasta + QStringLiteral("/grid-picker-3x4.png")));
    q->hide();
    p->hide();
    EXPECT_EQ(ch.cancelados + outra.cancelados, 2);
}

}  // namespace
