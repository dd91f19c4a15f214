/*
 * Gives registered widgets an animated drop shadow that follows the mouse. Registering attaches
 * the effect, stores the rest and hover values on the widget and creates its three animations; the
 * event filter then turns Enter and Leave into runs of them. Hash tables keyed by the widget
 * pointer tie a widget to its effect and animations, so animar does nothing for a widget that was
 * not registered.
 */
#include "workstation/ui/BrilhoHover.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>
#include <QWidget>

BrilhoHover::BrilhoHover(QObject* pai) : QObject(pai) {}

void BrilhoHover::registrar(QWidget* w, int blurInicio, int blurFim, const QColor& corInicio, const QColor& corFim) {
    if (!w) return;
    auto* efeito = new QGraphicsDropShadowEffect(w);
    efeito->setBlurRadius(blurInicio);
    efeito->setOffset(0, 0);
    efeito->setColor(corInicio);
    w->setGraphicsEffect(efeito);
    w->setProperty("hoverBlurStart", blurInicio);
    w->setProperty("hoverBlurEnd", blurFim);
    w->setProperty("hoverColorStart", corInicio);
    w->setProperty("hoverColorEnd", corFim);
    w->installEventFilter(this);
    const auto animacao = [&](const char* propriedade) {
        auto* a = new QPropertyAnimation(efeito, propriedade, w);
        a->setDuration(180);
        a->setEasingCurve(QEasingCurve::OutCubic);
        return a;
    };
    m_efeitos.insert(w, efeito);
    m_blur.insert(w, animacao("blurRadius"));
    m_cor.insert(w, animacao("color"));
    m_deslocamento.insert(w, animacao("offset"));
    // The widget part of w is already gone when destroyed is emitted, so w serves here as a key
    // and is not dereferenced.
    connect(w, &QObject::destroyed, this, [this, w] {
        m_efeitos.remove(w);
        m_blur.remove(w);
        m_cor.remove(w);
        m_deslocamento.remove(w);
    });
}

void BrilhoHover::animar(QWidget* w, bool sob) {
    QGraphicsDropShadowEffect* efeito = m_efeitos.value(w);
    if (!efeito || !m_blur.contains(w) || !m_cor.contains(w) || !m_deslocamento.contains(w)) return;
    const auto rodar = [](QPropertyAnimation* a, const QVariant& de, const QVariant& para) {
        a->stop();
        a->setStartValue(de);
        a->setEndValue(para);
        a->start();
    };
    // The current value is read before rodar stops the animation and becomes the new start:
    // leaving at blur 12 on the way from 0 to 20 runs from 12 back to 0.
    rodar(m_blur.value(w), efeito->blurRadius(), w->property(sob ? "hoverBlurEnd" : "hoverBlurStart"));
    rodar(m_cor.value(w), efeito->color(), w->property(sob ? "hoverColorEnd" : "hoverColorStart"));
    rodar(m_deslocamento.value(w), efeito->offset(), sob ? QPointF(0, 4) : QPointF(0, 0));
}

bool BrilhoHover::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (w && m_efeitos.contains(w)) {
        if (e->type() == QEvent::Enter) animar(w, true);
        if (e->type() == QEvent::Leave) animar(w, false);
    }
    return QObject::eventFilter(o, e);
}
