/*
 * Shows a density histogram with a window/level band that can be dragged, typed, scrolled or set
 * by buttons. The canvas turns a mouse press into a drag mode, computes each step from values
 * saved at the press, and reports the result through windowLevelCallback, which the panel re-emits
 * as windowLevelEdited. The canvas does not store the new window and level itself: whoever handles
 * the signal must hand them back through setWindowLevel. The panel holds the master copy of the
 * bins, range and limits and pushes it to the canvas in setHistogram, aplicarLimites and
 * atualizar.
 */
#include "filters/CHistograma2dWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// If `lo` exceeds `hi` the result is `hi`, where std::clamp would be undefined. A NaN passes
// through unchanged, so callers that convert to int must test for it first.
double limitar(double v, double lo, double hi) {
    return std::min(std::max(v, lo), hi);
}

/// Distance from `p` to the segment a-b.
double distanciaSegmento(const QPointF& p, const QPointF& a, const QPointF& b) {
    const QPointF ab = b - a;
    const double l2 = ab.x() * ab.x() + ab.y() * ab.y();
    // t is the position of the projected point along a-b, 0 at a and 1 at b; clamping it makes
    // points beyond the ends measure to the nearest end. When a and b coincide, t stays 0 and the
    // distance is that to a.
    double t = l2 > 0 ? ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / l2 : 0;
    t = limitar(t, 0, 1);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

/// A value as an int limit; ranges beyond int (float images) stop at its ends.
int inteiro(double v) {
    // Only NaN differs from itself. It becomes 0 here because converting it to int is undefined.
    if (!(v == v)) return 0;
    return static_cast<int>(limitar(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QFont fonte(int pontos) {
    return QFont(QStringLiteral("Segoe UI"), pontos);
}

// The selectors match the object names given in montarFormulario, so renaming a widget there
// silently drops its style.
const char* const kEstilo =
    "QWidget#Histograma2dWidget, QFrame#contentFrame { background: #2c3034; }"
    "QWidget#graphContainer { background: transparent; }"
    "QFrame#sidePanel { background: #3b3f43; border: 1px solid #7a7a7a; border-radius: 0px; }"
    "QLabel, QCheckBox { color: #e2e2e2; font-size: 8px; }"
    "QLabel#lblConfigTitle { color: #f0f0f0; font-size: 10px; font-weight: 600; }"
    "QLabel#lblTagWL, QLabel#lblTagWW { color: #e2e2e2; font-weight: 600; min-width: 18px; }"
    "QSpinBox#spnWlValue, QSpinBox#spnWwValue { background: #24272a; color: #f0f0f0; border: 1px solid #8c8c8c;"
    " border-radius: 0px; padding: 1px 4px; min-width: 40px; min-height: 18px; font-size: 8px; }"
    "QSpinBox#spnWlValue:focus, QSpinBox#spnWwValue:focus { border: 1px solid #d8d8d8; }"
    "QLabel#lblLegendHistogram, QLabel#lblLegendAdjust { color: #c0c0c0; font-size: 7px; }"
    "QCheckBox::indicator { width: 9px; height: 9px; }"
    "QCheckBox::indicator:unchecked { background: #24272a; border: 1px solid #8c8c8c; border-radius: 0px; }"
    "QCheckBox::indicator:checked { background: #dcdcdc; border: 1px solid #dcdcdc; border-radius: 0px; }"
    "QPushButton { background: #3f4448; color: #f0f0f0; border: 1px solid #8c8c8c; border-radius: 0px;"
    " padding: 2px 6px; min-height: 18px; font-size: 8px; }"
    "QPushButton:pressed { background: #303438; }";

}  // namespace

// --- canvas -----------------------------------------------------------------------

CHistograma2dCanvas::CHistograma2dCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("canvas"));
    setMinimumHeight(122);
    setMaximumHeight(132);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With tracking on, moves arrive without a button held; mouseMoveEvent tells them from a drag
    // by dragMode.
    setMouseTracking(true);
}

// The histogram area inside the frame, leaving room above for the titles and grey bar and below
// for the range labels. Painting and mouse handling both use it, so what is grabbed is what is
// drawn. A 300 x 130 canvas gives a 284 x 110 frame and a 260 x 58 plot.
QRectF CHistograma2dCanvas::plot() const {
    const QRectF moldura = QRectF(rect()).adjusted(8, 10, -8, -10);
    return moldura.adjusted(12, 24, -12, -28);
}

// Values outside the range land on the plot's edge. The span is taken as at least 1, so an empty
// range does not divide by zero. With a range of -1000 to 3000, the value 0 falls at a quarter of
// the width.
double CHistograma2dCanvas::xDoValor(const QRectF& p, double valor) const {
    return p.left() + p.width() * limitar((valor - rangeMin) / std::max(rangeMax - rangeMin, 1.0), 0, 1);
}

// Inverse of xDoValor with the same minimum span; a pixel left or right of the plot gives the end
// of the range.
double CHistograma2dCanvas::valorDoX(const QRectF& p, double x) const {
    return rangeMin + limitar((x - p.left()) / std::max(p.width(), 1.0), 0, 1) * std::max(rangeMax - rangeMin, 1.0);
}

// Snaps a value to the middle of its bin, so the handle stands over a bar. With 10 bins over 0 to
// 100, 37 falls in bin 3 and gives 35. The value 100 would index bin 10, so it is held to bin 9
// and gives 95.
double CHistograma2dCanvas::centroDoBin(double valor) const {
    if (bins.empty()) return valor;
    const int n = static_cast<int>(bins.size());
    // The minimum width keeps the division below valid when the range is empty.
    const double largura = std::max((rangeMax - rangeMin) / n, 0.0001);
    valor = limitar(valor, rangeMin, rangeMax);
    const int i = std::clamp(static_cast<int>(std::floor((valor - rangeMin) / largura)), 0, n - 1);
    return rangeMin + (i + 0.5) * largura;
}

// The handle sits on the ramp that climbs from the window's lower end (h = 0) to its upper end (h
// = 1). With a window of 400, a level of 100 and h = 0.75, its value is 100 + 0.25 * 400 = 200.
// Its x is snapped to a bin centre, its y is not.
QPointF CHistograma2dCanvas::alca(const QRectF& p, double w, double l, double h) const {
    h = limitar(h, 0, 1);
    const double valor = l + (h - 0.5) * std::max(w, 1.0);
    return {xDoValor(p, centroDoBin(valor)), p.bottom() - p.height() * h};
}

// The band of the window in pixels, laid out around the handle so that the fraction h of its width
// lies to the left of it. That keeps the handle on the drawn diagonal even after its x was snapped
// to a bin.
QRectF CHistograma2dCanvas::faixa(const QRectF& p, double w, double l, double h) const {
    h = limitar(h, 0, 1);
    const double hx = alca(p, w, l, h).x();
    double largura = p.width() * w / std::max(rangeMax - rangeMin, 1.0);
    // At least 6 pixels, so that a very narrow window can still be seen and grabbed, and at most
    // the whole plot.
    largura = std::min(std::max(largura, 6.0), p.width());
    double esquerda = hx - h * largura;
    double direita = hx + (1 - h) * largura;
    if (esquerda < p.left() || direita > p.right()) {
        // The largest band that keeps the handle's ratio inside the plot.
        if (h > 0) largura = std::min(largura, (hx - p.left()) / h);
        // With the handle 20 pixels from the left edge and h = 0.5, a 100 pixel band is cut to 20
        // / 0.5 = 40 pixels and starts exactly at the edge. The tests on h skip the side that has
        // no width, where the division would be by zero.
        if (h < 1) largura = std::min(largura, (p.right() - hx) / (1 - h));
        esquerda = hx - h * largura;
        direita = hx + (1 - h) * largura;
    }
    esquerda = limitar(esquerda, p.left(), p.right());
    direita = limitar(direita, p.left(), p.right());
    return QRectF(QPointF(esquerda, p.top()), QPointF(direita, p.bottom()));
}

// Tells which part is under the pointer: 2 the handle, 6 and 7 the left and right band edges, 5
// the ramp, 3 and 4 the vertical and horizontal lines through the handle, 1 anywhere else. The
// tolerances overlap, so the order decides: where the ramp meets an edge, the edge wins.
int CHistograma2dCanvas::modoNoPonto(const QRectF& p, const QPointF& pt) const {
    const QPointF a = alca(p, window, level, handleHeight);
    const QRectF f = faixa(p, window, level, handleHeight);
    if (std::abs(pt.x() - a.x()) <= 8 && std::abs(pt.y() - a.y()) <= 8) return 2;
    if (std::abs(pt.x() - f.left()) <= 5) return 6;
    if (std::abs(pt.x() - f.right()) <= 5) return 7;
    if (pt.x() >= f.left() + 2 && pt.x() <= f.right() - 2 && distanciaSegmento(pt, f.bottomLeft(), f.topRight()) <= 7)
        return 5;
    if (std::abs(pt.x() - a.x()) <= 5) return 3;
    if (std::abs(pt.y() - a.y()) <= 5) return 4;
    return 1;
}

// One step of a drag. It works from the drag* values saved at the press, not from the current
// ones, so repeated moves do not add up and returning the pointer brings back the same result.
void CHistograma2dCanvas::passoArrasto(const QRectF& p, const QPointF& pt) {
    const double h0 = limitar(dragHandleHeight, 0, 1);
    // The value under the handle at the press. Modes 4 to 7 keep it fixed: changing the height or
    // the width then shifts the level so that this value stays at the handle.
    const double vs = dragLevel + (h0 - 0.5) * std::max(dragWindow, 1.0);
    const double hx = alca(p, dragWindow, dragLevel, dragHandleHeight).x();
    const QRectF f = faixa(p, dragWindow, dragLevel, dragHandleHeight);
    long W = std::lround(dragWindow);
    // Shares of the band to the right and left of the handle. They serve as divisors below, so
    // they are held away from zero.
    const double rf = limitar((f.right() - hx) / std::max(f.width(), 1.0), 0.02, 0.98);
    const double lf = limitar(1 - rf, 0.02, 0.98);
    const double S = std::max(rangeMax - rangeMin, 1.0);
    const double hPonteiro = limitar((p.bottom() - pt.y()) / std::max(p.height(), 1.0), 0.02, 0.98);
    // Turns a width in pixels into a window in values: on a 260 pixel plot spanning 4000, 60
    // pixels make 923.
    const auto janelaDe = [&](double largura) { return std::lround(largura / std::max(p.width(), 1.0) * S); };
    double v = vs;
    double h = dragHandleHeight;
    switch (dragMode) {
        case 1:
        case 2:
            v = valorDoX(p, pt.x());
            h = hPonteiro;
            break;
        case 3: v = valorDoX(p, pt.x()); break;
        case 4: h = hPonteiro; break;
        case 5: {
            const double d = pt.x() - hx;
            // Moving away from the handle in either direction widens the window. With the handle
            // in the middle of the band, both shares are 0.5 and 40 pixels of movement give an 80
            // pixel band.
            double largura = d < 0 ? -d / rf : d / lf;
            largura = std::min(std::max(largura, 6.0), p.width());
            W = janelaDe(largura);
            break;
        }
        case 6: {
            // The left edge stays at least 3 pixels left of the handle and inside the plot, so it
            // cannot cross over. With the handle at 130, the edge at 100 and a left share of 0.5,
            // the whole band becomes 30 / 0.5 = 60 pixels.
            const double borda = std::max(std::min(pt.x(), hx - 3), p.left());
            W = janelaDe(std::max((hx - borda) / lf, 6.0));
            break;
        }
        case 7: {
            // Mirror of the left edge: the pointer is held at least 3 pixels right of the handle,
            // and the width comes from the right share.
            const double borda = std::min(std::max(pt.x(), hx + 3), p.right());
            W = janelaDe(std::max((borda - hx) / rf, 6.0));
            break;
        }
        default: return;
    }
    // The handle formula of alca solved for the level: a value of 200 at h = 0.75 with a window of
    // 400 gives 200 - 0.25 * 400 = 100. It uses the window before it is limited.
    const long nivel = std::lround(v - (h - 0.5) * std::max<double>(W, 1));
    const int janela = static_cast<int>(std::clamp<long>(W, minWindow, maxWindow));
    const int nivelLimitado = static_cast<int>(std::clamp<long>(nivel, minLevel, maxLevel));
    // The height is the canvas's own state and is stored here; the window and level only go out
    // through the callback, and the band follows once they come back.
    handleHeight = h;
    update();
    if (windowLevelCallback) windowLevelCallback(janela, nivelLimitado);
}

void CHistograma2dCanvas::mousePressEvent(QMouseEvent* e) {
    const QRectF p = plot();
    // A drag starts only with the left button inside a plot of usable size; other presses go to
    // the base class, which lets a parent have them.
    if (e->button() != Qt::LeftButton || p.width() <= 1 || p.height() <= 1 || !p.contains(e->localPos())) {
        QWidget::mousePressEvent(e);
        return;
    }
    // The mode and the saved values must be set before the first step, which reads them. That step
    // runs at once, so a plain click on an empty spot already moves the handle there.
    dragMode = modoNoPonto(p, e->localPos());
    dragWindow = window;
    dragLevel = level;
    dragHandleHeight = handleHeight;
    passoArrasto(p, e->localPos());
    e->accept();
}

void CHistograma2dCanvas::mouseMoveEvent(QMouseEvent* e) {
    const QRectF p = plot();
    // The pointer is not required to be inside the plot here: a drag goes on outside it, with
    // positions limited to the plot's ends.
    if (dragMode == 0 || p.width() <= 1 || p.height() <= 1) {
        QWidget::mouseMoveEvent(e);
        return;
    }
    passoArrasto(p, e->localPos());
    e->accept();
}

void CHistograma2dCanvas::mouseReleaseEvent(QMouseEvent* e) {
    const QRectF p = plot();
    if (e->button() != Qt::LeftButton || dragMode == 0 || p.width() <= 1 || p.height() <= 1) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    // The last position is applied before the mode is cleared, because a step in mode 0 returns
    // without reporting anything.
    passoArrasto(p, e->localPos());
    dragMode = 0;
    e->accept();
}

void CHistograma2dCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base implementation forwards to mousePressEvent, so the second click of a double click
    // starts a drag like any other press.
    QWidget::mouseDoubleClickEvent(e);
}

// Changes the window width with a horizontal wheel, or with a vertical one while Shift is held.
// Without a callback there is nobody to tell, so the event is passed on.
void CHistograma2dCanvas::wheelEvent(QWheelEvent* e) {
    if (!windowLevelCallback) {
        QWidget::wheelEvent(e);
        return;
    }
    int delta = e->angleDelta().x();
    if (delta == 0) {
        // A plain vertical wheel scrolls whatever holds the panel.
        if (!(e->modifiers() & Qt::ShiftModifier)) {
            QWidget::wheelEvent(e);
            return;
        }
        delta = e->angleDelta().y();
    }
    e->accept();
    // A Shift-wheel event without movement is still consumed, so the surrounding area does not
    // scroll, but nothing is reported.
    if (delta == 0) return;
    // A usual wheel notch is 120 units and changes the window by 8 %, at least by 1: from 400 one
    // notch gives 432, or 368 the other way. The level is sent along unchanged apart from rounding
    // and its limits.
    const long w = std::lround(delta / 120.0 * std::max(0.08 * window, 1.0) + window);
    const int janela = static_cast<int>(std::clamp<long>(w, minWindow, maxWindow));
    const int nivel = static_cast<int>(std::clamp<long>(std::lround(level), minLevel, maxLevel));
    windowLevelCallback(janela, nivel);
}

// Paints from back to front: frame, titles, grey bar, grid, histogram, then the translucent band
// and the handle. The order matters, since the shading outside the window has to lie over the bars
// to dim them.
void CHistograma2dCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.fillRect(rect(), QColor(32, 36, 40));
    const QRectF moldura = QRectF(rect()).adjusted(8, 10, -8, -10);
    const QRectF p = plot();
    // The mouse handlers refuse the same sizes, so a plot too small to be drawn cannot be dragged
    // either.
    if (p.width() <= 1 || p.height() <= 1) return;

    g.fillRect(moldura, QColor(44, 48, 52));
    g.setPen(QPen(QColor(118, 122, 126), 1));
    g.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the one-pixel pen on whole pixels, which keeps the line sharp
    // under antialiasing.
    g.drawRect(moldura.adjusted(0.5, 0.5, -0.5, -0.5));

    g.setFont(fonte(8));
    g.setPen(QColor(226, 226, 226));
    g.drawText(QRectF(moldura.left() + 12, moldura.top() + 6, 180, 12), Qt::AlignLeft | Qt::AlignVCenter,
               textoIdioma(QStringLiteral("Histograma"), QStringLiteral("Histogram")));
    g.setFont(fonte(7));
    g.setPen(QColor(178, 178, 178));
    g.drawText(QRectF(moldura.right() - 126, moldura.top() + 6, 114, 12), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("WL/WW"));

    // A fixed display scale from black to white with its own labels 0, 128 and 255; it does not
    // follow the window.
    const QRectF barra(p.left(), moldura.top() + 20, p.width(), 8);
    QLinearGradient cinza(barra.topLeft(), barra.topRight());
    cinza.setColorAt(0, Qt::black);
    cinza.setColorAt(0.08, QColor(20, 20, 20));
    cinza.setColorAt(0.5, QColor(128, 128, 128));
    cinza.setColorAt(0.92, QColor(245, 245, 245));
    cinza.setColorAt(1, Qt::white);
    g.setPen(Qt::NoPen);
    g.setBrush(cinza);
    g.drawRoundedRect(barra, 3, 3);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(128, 128, 128), 1));
    g.drawRoundedRect(barra.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    g.setPen(QColor(144, 159, 173));
    g.drawText(QRectF(barra.left(), barra.bottom() + 2, 20, 10), Qt::AlignLeft, QStringLiteral("0"));
    g.drawText(QRectF(barra.center().x() - 12, barra.bottom() + 2, 24, 10), Qt::AlignHCenter, QStringLiteral("128"));
    g.drawText(QRectF(barra.right() - 24, barra.bottom() + 2, 24, 10), Qt::AlignRight, QStringLiteral("255"));

    g.setPen(QPen(QColor(132, 132, 132, 70), 1));
    for (int i = 0; i <= 4; ++i) {
        const double x = p.left() + p.width() * 0.25 * i;
        g.drawLine(QPointF(x, p.top()), QPointF(x, p.bottom()));
    }
    g.setPen(QPen(QColor(132, 132, 132, 55), 1, Qt::DashLine));
    for (int i = 0; i <= 2; ++i) {
        const double y = p.top() + p.height() * 0.5 * i;
        g.drawLine(QPointF(p.left(), y), QPointF(p.right(), y));
    }

    const double maior = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
    // A positive maximum also makes the logarithm used as divisor below greater than zero.
    if (bins.size() >= 2 && maior > 0) {
        const double gl = std::log(maior + 1);
        const int n = static_cast<int>(bins.size());
        QPainterPath caminho(QPointF(p.left(), p.bottom()));
        for (int i = 0; i < n; ++i) {
            const double c = std::max<double>(bins[i], 0);
            const double t = std::log(c + 1) / gl;
            // Both modes start from the logarithm of the count; the logarithmic one lifts small
            // counts, the other presses them down. A count of 9 with a maximum of 99 has t = 0.5:
            // it is drawn at about 0.61 of the height with the log switch on and at about 0.26
            // with it off.
            double fr = logarithmic ? std::pow(limitar(t, 0, 1), 0.72) : t * std::pow(limitar(c / maior, 0, 1), 0.28);
            fr = limitar(fr, 0, 1);
            const double y = p.bottom() - p.height() * fr;
            // Two points at the same height, at the bin's left and right borders, give each bin a
            // flat top, so the outline is a staircase and not a slanted line.
            caminho.lineTo(p.left() + p.width() * i / n, y);
            caminho.lineTo(p.left() + p.width() * (i + 1) / n, y);
        }
        caminho.lineTo(p.right(), p.bottom());
        caminho.closeSubpath();
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(196, 196, 196, 150));
        g.drawPath(caminho);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(QColor(236, 236, 236, 190), 1));
        g.drawPath(caminho.simplified());
    }

    const double h = limitar(handleHeight, 0, 1);
    const QRectF f = faixa(p, window, level, handleHeight);
    const QPointF a = alca(p, window, level, handleHeight);
    g.fillRect(QRectF(QPointF(p.left(), p.top()), QPointF(f.left(), p.bottom())), QColor(18, 18, 18, 120));
    g.fillRect(QRectF(QPointF(f.right(), p.top()), QPointF(p.right(), p.bottom())), QColor(18, 18, 18, 120));
    // Distance of the handle from mid-height, 0 to 1. It shifts the shading from the middle of the
    // band to its edges: at h = 0.5 the opacities are 72 at the edges and 56 in the middle, at h =
    // 1 they are 128 and 22.
    const double d = std::abs(h - 0.5) * 2;
    const int fora = std::clamp(static_cast<int>(std::lround(d * 56)) + 72, 24, 140);
    const int meio = std::clamp(static_cast<int>(std::lround((1 - d) * 34)) + 22, 12, 96);
    QLinearGradient banda(f.topLeft(), f.topRight());
    banda.setColorAt(0, QColor(26, 26, 26, fora));
    banda.setColorAt(0.5, QColor(210, 210, 210, meio));
    banda.setColorAt(1, QColor(236, 236, 236, fora));
    g.fillRect(f, banda);
    g.setPen(QPen(QColor(224, 224, 224, 160), 1));
    g.drawLine(QPointF(f.left(), p.top()), QPointF(f.left(), p.bottom()));
    g.drawLine(QPointF(f.right(), p.top()), QPointF(f.right(), p.bottom()));

    QPen curva(QColor(210, 210, 210, 120), 1);
    curva.setCapStyle(Qt::RoundCap);
    g.setPen(curva);
    // Together with the ramp, these two lines draw the transfer curve: lowest brightness left of
    // the band, rising inside it, highest to the right.
    g.drawLine(QPointF(p.left(), p.bottom()), QPointF(f.left(), p.bottom()));
    g.drawLine(QPointF(f.right(), p.top()), QPointF(p.right(), p.top()));
    QPen rampa(QColor(248, 248, 248, 220), 1.4);
    rampa.setCapStyle(Qt::RoundCap);
    g.setPen(rampa);
    g.drawLine(f.bottomLeft(), f.topRight());

    g.setPen(QPen(QColor(170, 170, 170, 180), 1));
    // The two lines through the handle are the ones that drag modes 3 and 4 take hold of.
    g.drawLine(QPointF(a.x(), p.top()), QPointF(a.x(), p.bottom()));
    g.drawLine(QPointF(p.left(), a.y()), QPointF(p.right(), a.y()));

    g.setPen(QPen(QColor(248, 248, 248, 230), 1.2));
    g.drawLine(QPointF(a.x() - 6, a.y()), QPointF(a.x() + 6, a.y()));
    g.drawLine(QPointF(a.x(), a.y() - 6), QPointF(a.x(), a.y() + 6));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(236, 236, 236, 230));
    g.drawEllipse(a, 2.2, 2.2);
    // Small grips on the band's edges, level with the handle. The edges can be dragged along their
    // whole height, not just here.
    g.fillRect(QRectF(f.left() - 1.5, a.y() - 9, 3, 18), QColor(236, 236, 236, 220));
    g.fillRect(QRectF(f.right() - 1.5, a.y() - 9, 3, 18), QColor(236, 236, 236, 220));

    g.setFont(fonte(7));
    g.setPen(QColor(196, 196, 196));
    g.drawText(QRectF(p.left(), p.bottom() + 6, 82, 12), Qt::AlignLeft,
               QStringLiteral("%1 %2").arg(textoIdioma(QStringLiteral("Baixo"), QStringLiteral("Low")),
                                           QString::number(rangeMin, 'f', 0)));
    g.drawText(
        QRectF(p.right() - 94, p.bottom() + 6, 94, 12), Qt::AlignRight,
        QStringLiteral("%1 %2 HU")
            .arg(textoIdioma(QStringLiteral("Alto"), QStringLiteral("High")), QString::number(rangeMax, 'f', 0)));
}

// --- panel ------------------------------------------------------------------------

CHistograma2dWidget::CHistograma2dWidget(QWidget* parent) : QWidget(parent) {
    // The form comes first, since everything below uses its widgets. The signals are connected
    // after that, so setting the ranges while building the form triggers no handler.
    montarFormulario();
    setStyleSheet(QString::fromLatin1(kEstilo));
    configuracaoGlobal()->traduzirTela(this);
    // The canvas belongs to the panel through its parent widgets, so the captured pointer does not
    // outlive its use. The callback only forwards; it does not store the values in the panel.
    canvas->windowLevelCallback = [this](int w, int l) { emit windowLevelEdited(w, l); };
    connect(spnWlValue, qOverload<int>(&QSpinBox::valueChanged), this, &CHistograma2dWidget::onSpinValueChanged);
    connect(spnWwValue, qOverload<int>(&QSpinBox::valueChanged), this, &CHistograma2dWidget::onSpinValueChanged);
    connect(chkLog, &QCheckBox::toggled, this, &CHistograma2dWidget::onLogToggled);
    connect(btnAuto, &QPushButton::clicked, this, &CHistograma2dWidget::onAutoClicked);
    connect(btnReset, &QPushButton::clicked, this, &CHistograma2dWidget::onResetClicked);
    // These three texts are set after traduzirTela, so they replace whatever it left in the
    // labels. The lookup result is used without a check: the names must match those in
    // montarFormulario.
    findChild<QLabel*>(QStringLiteral("lblConfigTitle"))
        ->setText(textoIdioma(QStringLiteral("Janela"), QStringLiteral("Window")));
    findChild<QLabel*>(QStringLiteral("lblLegendHistogram"))
        ->setText(textoIdioma(QStringLiteral("Densidade"), QStringLiteral("Density")));
    findChild<QLabel*>(QStringLiteral("lblLegendAdjust"))
        ->setText(textoIdioma(QStringLiteral("janela ativa e curva"), QStringLiteral("active window and curve")));
    {
        // Blocked so that setting the initial state does not run onLogToggled.
        const QSignalBlocker b(chkLog);
        chkLog->setChecked(logarithmic);
    }
    atualizar();
}

// Builds the widget tree by hand. Widgets get a parent and the inner layouts are adopted by the
// outer ones, so Qt deletes them all with the panel. The object names are used by the style sheet
// and by the lookups in the constructor.
void CHistograma2dWidget::montarFormulario() {
    setObjectName(QStringLiteral("Histograma2dWidget"));
    resize(334, 156);
    setFixedHeight(156);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    setWindowTitle(textoIdioma(QStringLiteral("Histograma 2D"), QStringLiteral("2D Histogram")));
    const auto nome = [](QObject* o, const char* n) { o->setObjectName(QString::fromLatin1(n)); };
    auto* vl = new QVBoxLayout(this);
    nome(vl, "verticalLayout");
    vl->setSpacing(2);
    vl->setContentsMargins(0, 0, 0, 0);
    auto* conteudo = new QFrame(this);
    nome(conteudo, "contentFrame");
    conteudo->setFrameShape(QFrame::NoFrame);
    vl->addWidget(conteudo);
    auto* vl2 = new QVBoxLayout(conteudo);
    nome(vl2, "verticalLayout_2");
    vl2->setSpacing(2);
    vl2->setContentsMargins(0, 0, 0, 0);
    auto* hl2 = new QHBoxLayout;
    nome(hl2, "horizontalLayout_2");
    hl2->setSpacing(4);
    vl2->addLayout(hl2);
    auto* grafico = new QWidget(conteudo);
    nome(grafico, "graphContainer");
    QSizePolicy pg(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pg.setHorizontalStretch(1);
    grafico->setSizePolicy(pg);
    auto* vl3 = new QVBoxLayout(grafico);
    nome(vl3, "verticalLayout_3");
    vl3->setSpacing(0);
    vl3->setContentsMargins(0, 0, 0, 0);
    canvas = new CHistograma2dCanvas(grafico);
    vl3->addWidget(canvas);
    hl2->addWidget(grafico);

    auto* lado = new QFrame(conteudo);
    nome(lado, "sidePanel");
    lado->setMinimumWidth(64);
    lado->setMaximumWidth(72);
    lado->setFrameShape(QFrame::NoFrame);
    hl2->addWidget(lado);
    auto* vl4 = new QVBoxLayout(lado);
    nome(vl4, "verticalLayout_4");
    vl4->setSpacing(2);
    vl4->setContentsMargins(0, 4, 0, 0);
    auto* titulo = new QLabel(QStringLiteral("Janela||Window"), lado);
    nome(titulo, "lblConfigTitle");
    vl4->addWidget(titulo);
    // Overflow and underflow rows: part of the form, never shown here.
    for (const char* n : {"Overflow", "Underflow"}) {
        auto* linha = new QHBoxLayout;
        linha->setObjectName(QStringLiteral("horizontalLayout") + QLatin1String(n));
        auto* chk = new QCheckBox(QString::fromLatin1(n[0] == 'O' ? "OF" : "UF"), lado);
        chk->setObjectName(QStringLiteral("chk") + QLatin1String(n));
        auto* cor = new QFrame(lado);
        cor->setObjectName(QStringLiteral("frm") + QLatin1String(n) + QStringLiteral("Color"));
        cor->setFrameShape(QFrame::StyledPanel);
        cor->setMinimumSize(28, 14);
        cor->setMaximumSize(40, 14);
        linha->addWidget(chk);
        linha->addWidget(cor);
        chk->hide();
        cor->hide();
        vl4->addLayout(linha);
    }
    // Builds one row, a label and a number box without arrows, adds it to the side panel and
    // returns the box so that the caller can keep it.
    const auto linhaValor = [&](const char* layout, const char* rotulo, const char* texto, const char* spin, int minimo,
                                int maximo) {
        auto* linha = new QHBoxLayout;
        nome(linha, layout);
        auto* l = new QLabel(QString::fromLatin1(texto), lado);
        nome(l, rotulo);
        auto* s = new QSpinBox(lado);
        nome(s, spin);
        s->setButtonSymbols(QAbstractSpinBox::NoButtons);
        s->setFrame(true);
        s->setAlignment(Qt::AlignRight);
        s->setRange(minimo, maximo);
        linha->addWidget(l);
        linha->addWidget(s);
        vl4->addLayout(linha);
        return s;
    };
    // Starting ranges only; aplicarLimites replaces them as soon as limits or a histogram are set.
    spnWlValue = linhaValor("horizontalLayoutWL", "lblTagWL", "WL", "spnWlValue", -10000, 10000);
    spnWwValue = linhaValor("horizontalLayoutWW", "lblTagWW", "WW", "spnWwValue", 1, 20000);
    chkLog = new QCheckBox(QStringLiteral("Log"), lado);
    nome(chkLog, "chkLog");
    vl4->addWidget(chkLog);
    auto* botoes = new QHBoxLayout;
    nome(botoes, "horizontalLayoutButtons");
    btnAuto = new QPushButton(QStringLiteral("Auto"), lado);
    nome(btnAuto, "btnAuto");
    btnReset = new QPushButton(QStringLiteral("Redefinir||Reset"), lado);
    nome(btnReset, "btnReset");
    botoes->addWidget(btnAuto);
    botoes->addWidget(btnReset);
    vl4->addLayout(botoes);
    vl4->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* legenda = new QHBoxLayout;
    nome(legenda, "horizontalLayout");
    legenda->setSpacing(10);
    auto* lh = new QLabel(QStringLiteral("▲ Histograma||▲ Histogram"), conteudo);
    nome(lh, "lblLegendHistogram");
    auto* la = new QLabel(QStringLiteral("— Ajuste de Janela||— Window adjustment"), conteudo);
    nome(la, "lblLegendAdjust");
    legenda->addWidget(lh);
    legenda->addWidget(la);
    legenda->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vl2->addLayout(legenda);
}

// Hands the panel's limits to the number boxes and the canvas. The canvas's own range is read
// here, so it has to be up to date before the call.
void CHistograma2dWidget::aplicarLimites() {
    {
        // Narrowing a range can change a box's value and emit valueChanged, which would be
        // reported as an edit by the user; hence the blockers.
        const QSignalBlocker b1(spnWwValue);
        const QSignalBlocker b2(spnWlValue);
        spnWwValue->setRange(1, maxWindow);
        spnWlValue->setRange(minLevel, maxLevel);
    }
    canvas->minWindow = 1;
    canvas->maxWindow = std::max(maxWindow, 100000);
    // The level limits are widened to cover the canvas's range, so the handle can reach every
    // value that is drawn.
    canvas->minLevel = std::min(minLevel, inteiro(std::floor(canvas->rangeMin)));
    canvas->maxLevel = std::max(maxLevel, inteiro(std::ceil(canvas->rangeMax)));
}

// The first argument, the minimum window, is ignored: the canvas and the box both use 1. The
// maximum window is never below 100000, and the level limits are stretched where the histogram's
// range goes beyond them.
void CHistograma2dWidget::setLimits(int, int maxW, int minL, int maxL) {
    maxWindow = std::max(maxW, 100000);
    minLevel = std::min(minL, inteiro(std::floor(rangeMin)));
    maxLevel = std::max(maxL, inteiro(std::ceil(rangeMax)));
    aplicarLimites();
}

void CHistograma2dWidget::setHistogram(const std::vector<float>& novos, double minValue, double maxValue, bool log,
                                       double largura) {
    bins = novos;
    rangeMin = minValue;
    rangeMax = maxValue;
    logarithmic = log;
    // A width given by the caller wins; otherwise it is the range divided by the bins, for example
    // 4000 / 256 = 15.625, with a small minimum so that it is never zero.
    if (bins.empty())
        binWidth = 1.0;
    else if (largura > 0)
        binWidth = largura;
    else
        binWidth = std::max((maxValue - minValue) / static_cast<double>(bins.size()), 0.0001);
    // Here the limits only grow: a range of -1000 to 3000 ensures a maximum window of at least
    // 4000 and levels from -1000 to 3000, and wider limits set before are kept.
    maxWindow = std::max(maxWindow, inteiro(std::ceil(std::max(maxValue - minValue, 1.0))));
    minLevel = std::min(minLevel, inteiro(std::floor(minValue)));
    maxLevel = std::max(maxLevel, inteiro(std::ceil(maxValue)));
    // The canvas needs the new range before aplicarLimites, which works out its level limits from
    // it.
    canvas->bins = bins;
    canvas->logarithmic = logarithmic;
    canvas->rangeMin = rangeMin;
    canvas->rangeMax = rangeMax;
    aplicarLimites();
    canvas->update();
}

// Takes the values from outside and emits nothing, so a listener of windowLevelEdited can call it
// straight back without a loop. The first pair ever received is kept as the target of the reset
// button; later calls do not replace it.
void CHistograma2dWidget::setWindowLevel(double w, double l) {
    if (!hasReset) {
        resetWindow = w;
        resetLevel = l;
        hasReset = true;
    }
    window = w;
    level = l;
    atualizar();
}

void CHistograma2dWidget::atualizar() {
    {
        // Blocked because setValue would otherwise run onSpinValueChanged and report a mere
        // refresh as an edit.
        const QSignalBlocker b1(spnWlValue);
        const QSignalBlocker b2(spnWwValue);
        // The boxes show whole numbers and cut values to their range, while the panel and canvas
        // keep the exact ones.
        spnWlValue->setValue(qRound(level));
        spnWwValue->setValue(qRound(window));
    }
    canvas->window = window;
    canvas->level = level;
    // Without bins the canvas keeps the histogram settings it already has; the window and level
    // are passed on in either case.
    if (!bins.empty()) {
        canvas->bins = bins;
        canvas->logarithmic = logarithmic;
        canvas->rangeMin = rangeMin;
        canvas->rangeMax = rangeMax;
    }
    canvas->update();
}

// Common path of the Auto and Reset buttons: limit, store, refresh the display, then emit. The
// state is complete before the signals go out, so a listener that calls back finds the new values.
// `concluido` adds the signal that ends an edit.
void CHistograma2dWidget::aplicar(double w, double l, bool concluido) {
    w = limitar(w, minWindow, maxWindow);
    l = limitar(l, minLevel, maxLevel);
    window = w;
    level = l;
    atualizar();
    emit windowLevelEdited(qRound(w), qRound(l));
    if (concluido) emit windowLevelEditFinished(qRound(w), qRound(l));
}

void CHistograma2dWidget::onSpinValueChanged(int) {
    // Both boxes are read whichever one changed, because the signals carry the pair. The panel's
    // own window and level are not touched here; they follow when the listener calls
    // setWindowLevel. Each change counts as a finished edit.
    const int w = spnWwValue->value();
    const int l = spnWlValue->value();
    emit windowLevelEdited(w, l);
    emit windowLevelEditFinished(w, l);
}

void CHistograma2dWidget::onLogToggled(bool checked) {
    logarithmic = checked;
    atualizar();
}

// Fits the window to the occupied part of the histogram: a and b end up as the first and last bins
// with a positive count.
void CHistograma2dWidget::onAutoClicked() {
    const int n = static_cast<int>(bins.size());
    int a = -1;
    int b = -1;
    for (int i = 0; i < n; ++i)
        if (bins[i] > 0) {
            if (a < 0) a = i;
            b = i;
        }
    // With no occupied bin, or no bins at all, the widest window around the middle of the level
    // limits is used. Returning here also keeps n = 0 away from the division below.
    if (a < 0) {
        aplicar(maxWindow, (minLevel + maxLevel) / 2.0, true);
        return;
    }
    const double f = (rangeMax - rangeMin) / n;
    // With 10 bins over 0 to 1000 and counts in bins 2 to 7, f is 100, the window (7 - 2) * 100 =
    // 500 and the level (2 + 7) * 100 / 2 = 450. A single occupied bin would give a width of 0, so
    // it is raised to 1.
    const double w = limitar(std::max((b - a) * f, 1.0), minWindow, maxWindow);
    const double l = limitar(rangeMin + (a + b) * f / 2, minLevel, maxLevel);
    aplicar(w, l, true);
}

void CHistograma2dWidget::onResetClicked() {
    // Before any setWindowLevel call there is no remembered pair; the current values are then
    // applied again, so the button still emits both signals.
    if (hasReset)
        aplicar(resetWindow, resetLevel, true);
    else
        aplicar(window, level, true);
}
