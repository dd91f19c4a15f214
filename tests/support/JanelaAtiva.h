#pragma once
// Shortcuts reach the active window only. Without a window manager the tests
// running beside one on the same X server take the activation for their own
// windows at any moment, so a test that presses a shortcut asks for the
// activation again until it holds, and presses again where the activation was
// lost while the shortcut's effect was awaited.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>

namespace ozra::teste {

/// Activates `janela` until it holds (10 tries of a second each).
inline bool ativarJanela(QWidget* janela) {
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        if (QTest::qWaitForWindowActive(janela, 1000)) return true;
    }
    return false;
}

/// Presses `tecla` on the active `janela` and waits `esperaMs` or until
/// `pronto` holds; true when `pronto` held or the window kept the activation
/// through the press and the wait (else the press is repeated, at most 10
/// times, so `pronto` must hold only once the press had its whole effect).
inline bool pressionarAtivo(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mods, int esperaMs,
                            const std::function<bool()>& pronto = {}) {
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        if (!ativarJanela(janela)) return false;
        QTest::keyClick(janela, tecla, mods);
        // Once `pronto` holds the press had its effect, even if the
        // activation was taken away afterwards: pressing again would repeat
        // the effect (a second click) and fail the caller's count.
        if (pronto) {
            if (QTest::qWaitFor(pronto, esperaMs)) return true;
        } else {
            QTest::qWait(esperaMs);
        }
        if (QApplication::activeWindow() == janela) return true;
    }
    return false;
}

/// Presses `tecla` on `alvo` with the keyboard focus in it, as a key typed
/// there arrives. Code that routes keys by the focus widget sees none once
/// another program on the server took the activation, and under load the
/// activation may not hold for a second at a time; so the application's own
/// active window and focus are set and the key is sent before any event of
/// the server can take them away again. True when `alvo` had the focus as
/// the key arrived.
inline bool pressionarNoFoco(QWidget* alvo, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QApplication::setActiveWindow(alvo->window());
    alvo->setFocus(Qt::OtherFocusReason);
    if (QApplication::focusWidget() != alvo) return false;
    QTest::keyClick(alvo, tecla, mods);
    return true;
}

}  // namespace ozra::teste
