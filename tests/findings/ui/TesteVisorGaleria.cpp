// The gallery's picture viewer as the user drives it: the wheel zooms about
// the cursor within 0.1..8 (sideways out, Ctrl scrolls down only), the
// right button pans, the left does nothing, and the red and blue cross
// follows the picture's centre across the whole widget.

#include "findings/ui/GaleriaOzraViewer.h"
#include "support/AmbienteTeste.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <QtTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

/// A 200 × 100 picture: green left half, yellow right half.
QPixmap figura() {
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(QColor(0, 200, 0));
    QPainter p(&img);
    p.fillRect(100, 0, 100, 100, QColor(230, 230, 0));
    return QPixmap::fromImage(img);
}

struct Visor {
    QCoreApplication* app = ozra::teste::aplicacao();
    GaleriaOzraViewer v;
    Visor() {
        v.resize(400, 300);
        v.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&v));
    }
    /// One wheel turn at `em`, as the mouse sends it.
    bool roda(const QPointF& em, const QPoint& angulo, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWheelEvent e(em, v.mapToGlobal(em.toPoint()), QPoint(), angulo, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&v, &e);
        return e.isAccepted();
    }
    /// A mouse move to `p` with `botoes` held, as the window system sends it.
    void move(const QPoint& p, Qt::MouseButtons botoes) {
        QMouseEvent e(QEvent::MouseMove, p, v.mapToGlobal(p), Qt::NoButton, botoes, Qt::NoModifier);
        QApplication::sendEvent(&v, &e);
    }
    /// The picture point (in picture pixels) under widget point `p`.
    QPointF pontoFigura(const QPointF& p) const {
        const QRectF r = v.imageRect();
        return (p - r.topLeft()) / v.scale();
    }
};

}  // namespace

TEST(VisorGaleria, TheZoomPercentIsHeldBetweenATenthAndEightAndCentresThePicture) {
    struct Caso {
        int percent;
        double escala;
    };
    for (const Caso& c : {Caso{50, 0.5}, Caso{900, 8.0}, Caso{5, 0.1}, Caso{10, 0.1}, Caso{100, 1.0}, Caso{800, 8.0}}) {
        SCOPED_TRACE(c.percent);
        ozra::teste::aplicacao();
        GaleriaOzraViewer v;
        v.setPixmap(figura());
        v.setZoomPercent(c.percent);
        EXPECT_DOUBLE_EQ(v.scale(), c.escala);
        EXPECT_DOUBLE_EQ(v.defaultScale(), c.escala);
        EXPECT_EQ(v.pan(), QPointF(0, 0));
        // The next picture starts at that scale too.
        v.setPixmap(figura());
        EXPECT_DOUBLE_EQ(v.scale(), c.escala);
    }
}

TEST(VisorGaleria, TenForwardTurnsZoomAboutTheCursorAndTheLimitsHold) {
    Visor t;
    t.v.setPixmap(figura());
    // Nothing to zoom without a picture: the turn goes on to the parent.
    GaleriaOzraViewer vazio;
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(&vazio, &e);
    EXPECT_FALSE(e.isAccepted());

    const QPointF cursor(250, 120);
    const QPointF sob = t.pontoFigura(cursor);
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(t.roda(cursor, QPoint(0, 120)));
    EXPECT_NEAR(t.v.scale(), std::pow(1.1, 10), 1e-9);
    EXPECT_NEAR(std::pow(1.1, 10), 2.594, 1e-3);
    const QPointF agora = t.pontoFigura(cursor);
    // Within a pixel of the screen: the picture point times the scale.
    EXPECT_LT(std::abs(agora.x() - sob.x()) * t.v.scale(), 1.0);
    EXPECT_LT(std::abs(agora.y() - sob.y()) * t.v.scale(), 1.0);

    t.v.setZoomPercent(800);
    const QRectF antes = t.v.imageRect();
    EXPECT_TRUE(t.roda(cursor, QPoint(0, 120)));
    EXPECT_DOUBLE_EQ(t.v.scale(), 8.0);
    EXPECT_EQ(t.v.imageRect(), antes);

    t.v.setZoomPercent(10);
    const QRectF pequeno = t.v.imageRect();
    EXPECT_TRUE(t.roda(cursor, QPoint(0, -120)));
    EXPECT_DOUBLE_EQ(t.v.scale(), 0.1);
    EXPECT_EQ(t.v.imageRect(), pequeno);
}

TEST(VisorGaleria, ASidewaysTurnZoomsOutAndCtrlWheelScrollsDownOnly) {
    Visor t;
    t.v.setPixmap(figura());
    EXPECT_TRUE(t.roda(QPointF(200, 150), QPoint(120, 0)));
    EXPECT_NEAR(t.v.scale(), 1.0 / 1.1, 1e-12);

    t.v.setZoomPercent(100);
    const double escala = t.v.scale();
    EXPECT_TRUE(t.roda(QPointF(100, 100), QPoint(0, 120), Qt::ControlModifier));
    EXPECT_EQ(t.v.pan(), QPointF(0, 60));
    EXPECT_DOUBLE_EQ(t.v.scale(), escala);
    // With a sideways part as well, still only down.
    EXPECT_TRUE(t.roda(QPointF(100, 100), QPoint(120, 120), Qt::ControlModifier));
    EXPECT_EQ(t.v.pan(), QPointF(0, 120));
    // No turn at all is no event of the viewer's.
    EXPECT_FALSE(t.roda(QPointF(100, 100), QPoint(0, 2)));
}

TEST(VisorGaleria, ARightDragMovesThePictureExactlyAndALeftDragDoesNothing) {
    Visor t;
    t.v.setPixmap(figura());
    const QRectF inicio = t.v.imageRect();
    const QPoint de(200, 150);
    QTest::mousePress(&t.v, Qt::LeftButton, {}, de);
    t.move(de + QPoint(30, -10), Qt::LeftButton);
    QTest::mouseRelease(&t.v, Qt::LeftButton, {}, de + QPoint(30, -10));
    EXPECT_EQ(t.v.imageRect(), inicio);

    QTest::mousePress(&t.v, Qt::RightButton, {}, de);
    EXPECT_EQ(t.v.cursor().shape(), Qt::ClosedHandCursor);
    t.move(de + QPoint(10, -5), Qt::RightButton);
    t.move(de + QPoint(30, -10), Qt::RightButton);
    QTest::mouseRelease(&t.v, Qt::RightButton, {}, de + QPoint(30, -10));
    EXPECT_EQ(t.v.imageRect(), inicio.translated(30, -10));
    EXPECT_EQ(t.v.pan(), QPointF(30, -10));
    EXPECT_EQ(t.v.cursor().shape(), Qt::ArrowCursor);
    // After the release a move pans no more.
    t.move(de + QPoint(60, 20), Qt::NoButton);
    EXPECT_EQ(t.v.pan(), QPointF(30, -10));
}

TEST(VisorGaleria, TheCrossFollowsThePictureCentreAcrossTheWholeWidget) {
    Visor t;
    auto vermelho = [](const QColor& c) { return c.red() > 180 && c.green() < 60 && c.blue() < 60; };
    auto azul = [](const QColor& c) { return c.blue() > 180 && c.red() < 60; };
    // Without a picture: the dark ground and the hint, no cross.
    t.v.setCrossVisible(true);
    QImage tela = t.v.grab().toImage();
    EXPECT_EQ(tela.pixelColor(3, 3), QColor(15, 15, 15));
    EXPECT_FALSE(vermelho(tela.pixelColor(200, 3)));

    t.v.setPixmap(figura());
    t.v.setCrossVisible(false);
    tela = t.v.grab().toImage();
    EXPECT_EQ(tela.pixelColor(150, 150), QColor(0, 200, 0));
    EXPECT_EQ(tela.pixelColor(250, 150), QColor(230, 230, 0));
    EXPECT_EQ(tela.pixelColor(200, 5), QColor(15, 15, 15));

    t.v.setCrossVisible(true);
    QTest::mousePress(&t.v, Qt::RightButton, {}, QPoint(200, 150));
    t.move(QPoint(240, 170), Qt::RightButton);
    QTest::mouseRelease(&t.v, Qt::RightButton, {}, QPoint(240, 170));
    t.roda(QPointF(100, 100), QPoint(0, 120));
    const QPointF c = t.v.imageRect().center();
    tela = t.v.grab().toImage();
    const int cx = qRound(c.x()), cy = qRound(c.y());
    // The red line from the top to the bottom edge, the blue one from the
    // left to the right edge, off the picture too.
    for (int y : {0, 5, t.v.height() - 1}) EXPECT_TRUE(vermelho(tela.pixelColor(cx, y))) << y;
    for (int x : {0, 5, t.v.width() - 1}) EXPECT_TRUE(azul(tela.pixelColor(x, cy))) << x;
    EXPECT_FALSE(vermelho(tela.pixelColor(cx + 20, 2)));
}
