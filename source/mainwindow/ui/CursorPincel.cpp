/*
 * Works out how large the brush ring must be on a slice pane and paints it as a mouse cursor. A
 * radius in world millimetres becomes logical pixels through the pane's height and its camera's
 * parallel scale, and that number is what the painting function takes. The limits on size are kept
 * while painting, so the conversion may return 0 or hundreds.
 */
#include "mainwindow/ui/CursorPincel.h"

#include "views/slices/CCorte2d.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QWidget>

#include <vtkCamera.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

QCursor cursorPincelCanal(bool borracha, int raioPixels) {
    const int r = std::clamp(raioPixels, 4, 64);
    // With r = 8 the side is 21 and c is 10.5, which leaves 2.5 pixels beyond the radius for the
    // halo, whose pen reaches 1.5 past it.
    const int lado = 2 * r + 5;
    const double c = lado / 2.0;
    QPixmap p(lado, lado);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A dark halo keeps the ring seen over bone and over air alike.
    g.setPen(QPen(QColor(0, 0, 0, 170), 3));
    g.drawEllipse(QPointF(c, c), r, r);
    QPen anel(borracha ? QColor(255, 107, 107) : QColor(0, 229, 255), 1.5);
    if (borracha) anel.setStyle(Qt::DashLine);
    g.setPen(anel);
    g.drawEllipse(QPointF(c, c), r, r);
    g.drawLine(QPointF(c - 2, c), QPointF(c + 2, c));
    g.drawLine(QPointF(c, c - 2), QPointF(c, c + 2));
    g.end();
    return QCursor(p, static_cast<int>(c), static_cast<int>(c));
}

int raioPincelNaTela(const CCorte2d* vista, const QWidget* painel, double raioMm) {
    if (!vista || !vista->renderer || !painel || painel->height() <= 0 || !(raioMm > 0)) return 8;
    vtkCamera* camera = vista->renderer->GetActiveCamera();
    const double escala = camera ? camera->GetParallelScale() : 0;
    if (!(escala > 0) || !std::isfinite(escala)) return 8;
    // The parallel scale is half the pane's height in millimetres.
    return static_cast<int>(std::lround(raioMm * painel->height() / (2 * escala)));
}
