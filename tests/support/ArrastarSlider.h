#pragma once
// Dragging a slider's handle with the mouse, as a user does: press on the
// handle, moves on the way, release where the value stands (what panels
// that act on the release see).

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace ozra::teste {

/// The style option of `s` filled as QSlider fills its own to paint and
/// hit-test itself (that function is protected, and calling it through a
/// made-up subclass is a cast to a type the object is not).
inline QStyleOptionSlider opcaoSlider(const QSlider* s) {
    QStyleOptionSlider o;
    o.initFrom(s);
    o.subControls = QStyle::SC_None;
    o.activeSubControls = QStyle::SC_None;
    o.orientation = s->orientation();
    o.maximum = s->maximum();
    o.minimum = s->minimum();
    o.tickPosition = s->tickPosition();
    o.tickInterval = s->tickInterval();
    o.upsideDown = s->orientation() == Qt::Horizontal ? s->invertedAppearance() != (o.direction == Qt::RightToLeft)
                                                      : !s->invertedAppearance();
    o.direction = Qt::LeftToRight;
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.singleStep = s->singleStep();
    o.pageStep = s->pageStep();
    if (s->orientation() == Qt::Horizontal) o.state |= QStyle::State_Horizontal;
    return o;
}

/// Drags the handle of `s` (shown) to where `valor` stands.
inline void arrastarSlider(QSlider* s, int valor) {
    const QStyleOptionSlider o = opcaoSlider(s);
    const QRect alca = s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s);
    const int x =
        alca.width() / 2 + QStyle::sliderPositionFromValue(o.minimum, o.maximum, valor, s->width() - alca.width());
    const QPoint destino(x, alca.center().y());
    QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, alca.center());
    for (int k = 1; k <= 8; ++k) {
        const QPoint p = alca.center() + (destino - alca.center()) * k / 8;
        QMouseEvent mover(QEvent::MouseMove, p, s->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &mover);
    }
    QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, destino);
    QCoreApplication::processEvents();
}

}  // namespace ozra::teste
