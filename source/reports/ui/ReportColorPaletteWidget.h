#pragma once
// A small fixed grid of colour swatches: the colour chooser of the report
// object properties and of the special-geometry dialog. A click on a swatch
// selects it and emits colorSelected; the owner marks the swatch of a
// colour it already uses with setCurrentColor (which emits nothing).
//
// Geometry, in widget pixels: 18 swatches of 10 x 10 in six columns and
// three rows, swatch i at x = o + (i mod 6) x 12 + 4, y = (i div 6) x 16 + 4,
// where o = (width - 78) / 2 (truncated) when the widget is wider than its
// 78 x 58 size hint, else 0. Between two swatches lies a gap that selects
// nothing. A crossed white square is drawn at (o + 52, 42), over the lower
// part of swatch 16; it has no click area of its own, so a press there
// selects swatch 16 where it overlaps it and nothing below it.

#include <QColor>
#include <QVector>
#include <QWidget>

class ReportColorPaletteWidget : public QWidget {
    Q_OBJECT
public:
    explicit ReportColorPaletteWidget(QWidget* parent = nullptr);
    ~ReportColorPaletteWidget() override;

    QSize sizeHint() const override;
    /// Selects the swatch whose RGB equals the colour's, alpha ignored (the
    /// last such swatch when several match) and repaints; a colour that
    /// matches no swatch leaves the selection as it was.
    void setCurrentColor(const QColor& color);

    /// The swatch colours, in index order (opaque).
    const QVector<QColor>& cores() const { return m_cores; }
    /// The selected swatch (0 at construction).
    int indiceSelecionado() const { return m_selecionado; }
    /// Swatch i's rectangle at the current width.
    QRect retanguloAmostra(int i) const;

signals:
    /// A swatch was clicked: its colour.
    void colorSelected(QColor color);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int deslocamento() const;

    QVector<QColor> m_cores;
    int m_selecionado = 0;
};
