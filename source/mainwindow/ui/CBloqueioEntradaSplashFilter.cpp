/*
 * Sorts events by type in a static test, then holds input back or lets it through according to the
 * splash, which is watched through a QPointer so that its deletion reads the same as its being
 * hidden.
 */
#include "mainwindow/ui/CBloqueioEntradaSplashFilter.h"

#include <QApplication>
#include <QEvent>
#include <QSplashScreen>

CBloqueioEntradaSplashFilter::CBloqueioEntradaSplashFilter(QSplashScreen* splash, QObject* parent)
    : QObject(parent), m_splash(splash) {}

bool CBloqueioEntradaSplashFilter::eventoDeEntrada(int tipo) {
    switch (tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Gesture: return true;
        default: return false;
    }
}

bool CBloqueioEntradaSplashFilter::eventFilter(QObject* alvo, QEvent* e) {
    if (m_removido || !eventoDeEntrada(e->type())) return QObject::eventFilter(alvo, e);
    if (m_splash && m_splash->isVisible()) {
        if (QApplication::activeModalWidget()) return false;
        // An accepted ShortcutOverride tells Qt to deliver the key as an ordinary key press
        // instead of firing a shortcut, and that press is swallowed here too.
        if (e->type() == QEvent::ShortcutOverride) e->accept();
        return true;
    }
    m_removido = true;
    qApp->removeEventFilter(this);
    deleteLater();
    return false;
}
