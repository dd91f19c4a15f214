#pragma once
// Mouse gestures sent to a widget of the findings view as the user makes
// them: one event, and a left drag in steps.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace ozra::teste {

inline void mouse(QWidget* w, QEvent::Type tipo, const QPointF& local, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, local, QPointF(w->mapToGlobal(local.toPoint())), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

/// A left drag in widget pixels: press, moves in steps, release.
inline void arrastarWidget(QWidget* w, const QPointF& de, const QPointF& ate, int passos = 6) {
    mouse(w, QEvent::MouseButtonPress, de, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= passos; ++k)
        mouse(w, QEvent::MouseMove, de + (ate - de) * k / passos, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, ate, Qt::LeftButton, Qt::NoButton);
}

}  // namespace ozra::teste
