#pragma once
// The pixel count the findings view's tests look at what was painted
// with (the mouse events themselves are VistaAchadosTeste.h's).

#include <QColor>
#include <QImage>

namespace ozra::teste {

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
