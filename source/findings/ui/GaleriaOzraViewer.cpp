/*
 * Paints one picture on a dark ground and turns the mouse into zoom and pan. The view is held as
 * m_escala plus a pan in widget pixels; imageRect combines both with the widget's size into the
 * rectangle that paintEvent draws and wheelEvent measures against. The handlers change that state
 * and call update, and the next paint reads it afresh. A right-button drag pans and starts only
 * when a picture is set.
 */
#include "findings/ui/GaleriaOzraViewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kEscalaMaxima = 8.0;
constexpr double kEscalaMinima = 0.1;

double limitarEscala(double s) {
    if (s > kEscalaMaxima) return kEscalaMaxima;
    if (s <= kEscalaMinima) return kEscalaMinima;
    return s;
}

}  // namespace

GaleriaOzraViewer::GaleriaOzraViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("galeriaOzraViewer"));
    setMinimumHeight(120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void GaleriaOzraViewer::setPixmap(const QPixmap& imagem) {
    m_imagem = imagem;
    m_panX = m_panY = 0.0;
    // The wheel's zoom is not carried over: with a default of 100 percent, a picture set after
    // three notches in opens at 1.0 again.
    m_escala = m_escalaPadrao;
    update();
}

void GaleriaOzraViewer::setZoomPercent(int percent) {
    m_escalaPadrao = m_escala = limitarEscala(percent / 100.0);
    m_panX = m_panY = 0.0;
    update();
}

void GaleriaOzraViewer::setCrossVisible(bool visivel) {
    if (visivel == m_cruzVisivel) return;
    m_cruzVisivel = visivel;
    update();
}

// The pan is an offset from the centred position: a picture 200 pixels wide at scale 1.5 in a
// widget 400 wide starts at 50 + m_panX.
QRectF GaleriaOzraViewer::imageRect() const {
    if (m_imagem.isNull()) return {};
    const double w = m_imagem.width() * m_escala;
    const double h = m_imagem.height() * m_escala;
    return {(width() - w) * 0.5 + m_panX, (height() - h) * 0.5 + m_panY, w, h};
}

void GaleriaOzraViewer::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !m_imagem.isNull()) {
        m_arrastando = true;
        m_ultimaPosGlobal = event->globalPos();
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void GaleriaOzraViewer::mouseMoveEvent(QMouseEvent* event) {
    if (m_arrastando) {
        const QPoint passo = event->globalPos() - m_ultimaPosGlobal;
        m_panX += passo.x();
        m_panY += passo.y();
        m_ultimaPosGlobal = event->globalPos();
        update();
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void GaleriaOzraViewer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && m_arrastando) {
        m_arrastando = false;
        unsetCursor();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void GaleriaOzraViewer::wheelEvent(QWheelEvent* event) {
    if (m_imagem.isNull()) {
        event->ignore();
        return;
    }
    // Angles come in eighths of a degree, so a usual wheel notch of 120 gives 15 and, with Ctrl,
    // moves the picture 60 pixels.
    const int dy = qRound(event->angleDelta().y() / 8.0);
    const int dx = qRound(event->angleDelta().x() / 8.0);
    if (dx == 0 && dy == 0) {
        event->ignore();
        return;
    }
    if (dy != 0 && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl scrolls the picture up and down, never sideways.
        m_panY += dy * 4;
        update();
        event->accept();
        return;
    }
    // A sideways-only turn has dy = 0 and so zooms out.
    const QRectF r = imageRect();
    const QPointF p = event->posF();
    const double antiga = m_escala;
    const double nova = limitarEscala(dy > 0 ? antiga * 1.1 : antiga / 1.1);
    // At a limit the scale stays put (8.0 times 1.1 is held to 8.0), and the pan must then stay as
    // it is too.
    if (std::abs(nova - antiga) > 1e-12 * std::max(std::abs(nova), std::abs(antiga))) {
        m_escala = nova;
        // The picture point under the cursor stays under it.
        m_panX = p.x() - (p.x() - r.left()) / antiga * nova - (width() - m_imagem.width() * nova) * 0.5;
        // The last term is the centring offset imageRect adds by itself, so it is taken off to
        // leave the pan alone.
        m_panY = p.y() - (p.y() - r.top()) / antiga * nova - (height() - m_imagem.height() * nova) * 0.5;
        update();
    }
    event->accept();
}

void GaleriaOzraViewer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(15, 15, 15));
    if (m_imagem.isNull()) {
        p.setPen(QColor(120, 120, 120));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Duplo clique numa miniatura para visualizar"));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const QRectF r = imageRect();
    p.drawPixmap(r, m_imagem, QRectF(m_imagem.rect()));
    if (!m_cruzVisivel) return;
    const QPointF c = r.center();
    p.setPen(QPen(QColor(220, 20, 20), 2));
    p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), height()));
    p.setPen(QPen(QColor(20, 90, 220), 2));
    p.drawLine(QPointF(0, c.y()), QPointF(width(), c.y()));
}
