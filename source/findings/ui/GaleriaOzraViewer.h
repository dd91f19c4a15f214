#pragma once
// The gallery dock's picture viewer: one picture centred, zoomed about the
// cursor with the wheel, panned with the right button, and an optional
// red and blue cross through the picture's centre.

#include <QPixmap>
#include <QPoint>
#include <QRectF>
#include <QWidget>

class GaleriaOzraViewer : public QWidget {
    Q_OBJECT

public:
    explicit GaleriaOzraViewer(QWidget* parent = nullptr);

    /// Shows the picture centred at the default scale; a null one brings
    /// the hint back.
    void setPixmap(const QPixmap& imagem);
    /// The default and current scale from a percentage, held to 0.1..8;
    /// the pan goes back to the centre.
    void setZoomPercent(int percent);
    void setCrossVisible(bool visivel);
    /// Where the picture is drawn, in widget pixels; empty without one.
    QRectF imageRect() const;

    const QPixmap& pixmap() const { return m_imagem; }
    double scale() const { return m_escala; }
    double defaultScale() const { return m_escalaPadrao; }
    QPointF pan() const { return {m_panX, m_panY}; }
    bool crossVisible() const { return m_cruzVisivel; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_imagem;
    double m_panX = 0.0;
    double m_panY = 0.0;
    bool m_arrastando = false;
    QPoint m_ultimaPosGlobal;
    double m_escala = 1.0;
    double m_escalaPadrao = 1.0;
    bool m_cruzVisivel = false;
};
