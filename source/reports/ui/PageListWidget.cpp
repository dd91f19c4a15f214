// The page list's drop line: where a dragged thumbnail would be inserted.
#include "reports/ui/PageListWidget.h"

#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidgetItem>
#include <QPainter>
#include <QPen>

namespace {

const QColor kCorLinha(80, 160, 255);
constexpr int kMargemLinha = 6;

}  // namespace

PageListWidget::PageListWidget(QWidget* parent) : QListWidget(parent) {}

void PageListWidget::paintEvent(QPaintEvent* evento) {
    // The items are painted first so that the line lies over them.
    QListWidget::paintEvent(evento);
    if (m_linhaSoltura < 0) return;
    int y = 0;
    if (m_linhaSoltura < count())
        y = visualItemRect(item(m_linhaSoltura)).top() - 2;
    else if (count() > 0)
        y = visualItemRect(item(count() - 1)).bottom() + 2;
    QPainter p(viewport());
    p.setPen(QPen(kCorLinha, 3, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    const int direita = viewport()->width() - kMargemLinha;
    p.drawLine(kMargemLinha, y, direita, y);
    p.drawLine(kMargemLinha, y - 4, kMargemLinha, y + 4);
    p.drawLine(direita, y - 4, direita, y + 4);
}

void PageListWidget::dragMoveEvent(QDragMoveEvent* evento) {
    QListWidget::dragMoveEvent(evento);
    const QPoint ponto = evento->pos();
    if (QListWidgetItem* sob = itemAt(ponto)) {
        const QRect r = visualItemRect(sob);
        // Over row 2, a pointer below the item's centre gives 3, and one at or above it gives 2.
        m_linhaSoltura = row(sob) + (ponto.y() > r.center().y() ? 1 : 0);
    } else {
        m_linhaSoltura = count();
    }
    viewport()->update();
}

void PageListWidget::dragLeaveEvent(QDragLeaveEvent* evento) {
    m_linhaSoltura = -1;
    viewport()->update();
    QListWidget::dragLeaveEvent(evento);
}

void PageListWidget::dropEvent(QDropEvent* evento) {
    // Cleared before the base class handles the drop, so a repaint during that handling draws no
    // line.
    m_linhaSoltura = -1;
    viewport()->update();
    QListWidget::dropEvent(evento);
}
