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

/// Drags the handle of `s` (shown) to where `valor` stands.
inline void arrastarSlider(QSlider* s, int valor) {
    // The slider's own style option, as it paints and hit-tests itself.
    struct Opcao : QSlider {
        using QSlider::initStyleOption;
    };
    QStyleOptionSlider o;
    static_cast<Opcao*>(s)->initStyleOption(&o);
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
