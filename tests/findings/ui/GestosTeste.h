#pragma once
// Mouse gestures sent to a widget of the findings view as the user makes
// them (one event; the left drag is VistaAchadosTeste.h's), and the pixel count the tests
// look at what was painted with.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

namespace ozra::teste {

inline void mouse(QWidget* w, QEvent::Type tipo, const QPointF& local, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, local, QPointF(w->mapToGlobal(local.toPoint())), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

/// Pixels within `tol` of `cor` in every channel.
inline int pixelsDaCor(const QImage& img, const QColor& cor, int tol = 40) {
    int n = 0;
    const QImage i = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x) {
            const QColor c = i.pixelColor(x, y);
            n += qAbs(c.red() - cor.red()) <= tol && qAbs(c.green() - cor.green()) <= tol &&
                 qAbs(c.blue() - cor.blue()) <= tol;
        }
    return n;
}

}  // namespace ozra::teste
