#pragma once
// The hover glow of the start pages' buttons and cards: a drop shadow that
// grows and colours while the mouse is over the widget, animated (180 ms,
// out-cubic) in blur, colour and offset. Each widget carries its own values
// as the dynamic properties "hoverBlurStart", "hoverBlurEnd",
// "hoverColorStart" and "hoverColorEnd"; a widget's entries leave with it,
// so a later widget at the same address never meets a dead effect.

#include <QHash>
#include <QObject>

class QColor;
class QGraphicsDropShadowEffect;
class QPropertyAnimation;
class QWidget;

class BrilhoHover : public QObject {
    Q_OBJECT
public:
    explicit BrilhoHover(QObject* pai = nullptr);

    /// Gives `w` the glow, at rest (the start values).
    void registrar(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio, const QColor& corFim);
    /// Runs the glow towards its hover values (`sob`) or its rest values,
    /// from where it stands: a quick in-and-out reverses it without a jump.
    void animar(QWidget* w, bool sob);
    bool contem(QWidget* w) const { return m_efeitos.contains(w); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QHash<QWidget*, QGraphicsDropShadowEffect*> m_efeitos;
    QHash<QWidget*, QPropertyAnimation*> m_blur, m_cor, m_deslocamento;
};
