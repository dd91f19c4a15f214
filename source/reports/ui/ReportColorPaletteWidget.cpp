/*
 * Shows a fixed set of colours as a grid of small squares and reports the one the user clicks.
 * Painting and hit testing take their squares from the same function, so what is seen and what can
 * be clicked stay aligned. A click selects, repaints and emits colorSelected, while
 * setCurrentColor moves the highlight without emitting, so an owner can mirror its own colour here
 * without a signal coming back.
 */
#include "reports/ui/ReportColorPaletteWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kLargura = 78;
constexpr int kAltura = 58;
constexpr int kColunas = 6;
constexpr int kLado = 10;

}  // namespace

ReportColorPaletteWidget::ReportColorPaletteWidget(QWidget* parent) : QWidget(parent) {
    m_cores = {QColor(55, 55, 55),    QColor(235, 75, 75),   QColor(241, 156, 54),  QColor(248, 222, 74),
               QColor(77, 188, 90),   QColor(72, 162, 225),  QColor(255, 132, 132), QColor(255, 191, 108),
               QColor(255, 239, 128), QColor(139, 226, 137), QColor(111, 203, 238), QColor(142, 118, 226),
               QColor(255, 255, 255), QColor(198, 198, 198), QColor(130, 130, 130), QColor(20, 20, 20),
               QColor(0, 174, 191),   QColor(255, 134, 204)};
    setMinimumSize(kLargura, kAltura);
    setCursor(Qt::PointingHandCursor);
}

ReportColorPaletteWidget::~ReportColorPaletteWidget() = default;

QSize ReportColorPaletteWidget::sizeHint() const {
    return {kLargura, kAltura};
}

int ReportColorPaletteWidget::deslocamento() const {
    // Centres the grid in a wider widget: at 98 pixels it shifts by 10.
    return width() > kLargura ? (width() - kLargura) / 2 : 0;
}

QRect ReportColorPaletteWidget::retanguloAmostra(int i) const {
    // Index 7 is column 1, row 1, so with no shift its square starts at x 16, y 20.
    return {deslocamento() + (i % kColunas) * 12 + 4, (i / kColunas) * 16 + 4, kLado, kLado};
}

// Compares without alpha. A colour outside the palette leaves the previous highlight in place.
void ReportColorPaletteWidget::setCurrentColor(const QColor& color) {
    bool achou = false;
    for (int i = 0; i < m_cores.size(); ++i)
        if (m_cores[i].rgb() == color.rgb()) {
            m_selecionado = i;
            achou = true;
        }
    if (achou) update();
}

void ReportColorPaletteWidget::mousePressEvent(QMouseEvent* event) {
    for (int i = 0; i < m_cores.size(); ++i)
        if (retanguloAmostra(i).contains(event->pos())) {
            // The selection is stored before the signal, so a slot that calls setCurrentColor has
            // the last word.
            m_selecionado = i;
            update();
            emit colorSelected(m_cores[i]);
            return;
        }
    QWidget::mousePressEvent(event);
}

void ReportColorPaletteWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect(), QColor(42, 42, 42));
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(82, 82, 82));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int i = 0; i < m_cores.size(); ++i) {
        const QRect r = retanguloAmostra(i);
        p.fillRect(r, m_cores[i]);
        p.setPen(i == m_selecionado ? QColor(0, 190, 210) : QColor(72, 72, 72));
        // A one pixel pen draws a rectangle one pixel larger than its size; the adjustment keeps
        // the border inside the square.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The crossed white square ("no colour" in the editor's look) is drawn
    // only: what it stands for is not settled, so it takes no click.
    const QRect branco(deslocamento() + 52, 42, kLado, kLado);
    p.fillRect(branco, Qt::white);
    p.setPen(QColor(50, 50, 50));
    p.drawLine(branco.topLeft(), branco.bottomRight());
    p.drawRect(branco.adjusted(0, 0, -1, -1));
}
