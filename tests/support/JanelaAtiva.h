#pragma once
// Shortcuts reach the active window only, and a widget holds the keyboard
// focus only in the active window. Without a window manager the tests running
// beside one on the same X server take the activation for their own windows
// at any moment, and under load it may not hold for a second at a time. Qt
// decides both by the application's own active window, which the server's
// focus events set; so a test that needs its window active sets that itself
// just before the step and lets no event of the server in between, rather
// than waiting for the server's activation to hold.

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QWidget>

#include <functional>

namespace ozra::teste {

/// The window on the screen that shows `w`: its own, or for a widget shown in
/// a graphics scene through a proxy, the window of the scene's view.
inline QWidget* janelaNaTela(QWidget* w) {
    QWidget* janela = w->window();
    while (QGraphicsProxyWidget* proxy = janela->graphicsProxyWidget()) {
        QGraphicsScene* cena = proxy->scene();
        if (!cena || cena->views().isEmpty()) break;
        janela = cena->views().first()->window();
    }
    return janela;
}

/// Activates `janela` on the server until it holds (10 tries of a second
/// each), for a step that needs the server's own activation; a step that
/// needs only Qt's takes one of the helpers below.
inline bool ativarJanela(QWidget* janela) {
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        janela->activateWindow();
        QApplication::setActiveWindow(janela);
        if (QTest::qWaitForWindowActive(janela, 1000)) return true;
    }
    return false;
}

/// Makes `janela` the application's active window; false (after a short wait,
/// for the caller to try again) where a modal dialog or a popup keeps the
/// activation from it.
inline bool ativarNaAplicacao(QWidget* janela) {
    QApplication::setActiveWindow(janela);
    if (QApplication::activeWindow() == janela) return true;
    QTest::qWait(100);
    return false;
}

/// Presses `tecla` on `janela`, made the application's active window just
/// before (not the server's: asking the server would take the activation
/// from the tests beside this one, as theirs takes it from this), and waits
/// `esperaMs` or until `pronto` holds; true when `pronto` held or the window
/// kept the activation through the press and the wait (else the press is
/// repeated, at most 10 times, so `pronto` must hold only once the press had
/// its whole effect).
inline bool pressionarAtivo(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mods, int esperaMs,
                            const std::function<bool()>& pronto = {}) {
    QWidget* tela = janelaNaTela(janela);
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        if (!ativarNaAplicacao(tela)) continue;
        QTest::keyClick(janela, tecla, mods);
        // Once `pronto` holds the press had its effect, even if the
        // activation was taken away afterwards: pressing again would repeat
        // the effect (a second click) and fail the caller's count.
        if (pronto) {
            if (QTest::qWaitFor(pronto, esperaMs)) return true;
        } else {
            QTest::qWait(esperaMs);
        }
        if (QApplication::activeWindow() == tela) return true;
    }
    return false;
}

/// Runs `passo` with the window of `janela` the application's active one,
/// set just before it, and runs it again (at most 10 times) while another
/// program on the server took the activation before `passo` ended; `passo`'s
/// answer from the run in which the window stayed active, false when none
/// did. `passo` must be one that can be repeated (a click on the same place).
inline bool comJanelaAtiva(QWidget* janela, const std::function<bool()>& passo) {
    QWidget* tela = janelaNaTela(janela);
    for (int tentativa = 0; tentativa < 10; ++tentativa) {
        if (!ativarNaAplicacao(tela)) continue;
        const bool resposta = passo();
        if (QApplication::activeWindow() == tela) return resposta;
    }
    return false;
}

/// Gives `alvo` the keyboard focus with its window the application's active
/// one; whether it holds the focus now. A widget shown in a graphics scene
/// has the keyboard once the view showing it has and the scene's focus is on
/// its proxy, so the views take the focus first.
inline bool darFoco(QWidget* alvo) {
    QApplication::setActiveWindow(janelaNaTela(alvo));
    for (QWidget* janela = alvo->window(); QGraphicsProxyWidget* proxy = janela->graphicsProxyWidget();) {
        QGraphicsScene* cena = proxy->scene();
        if (!cena || cena->views().isEmpty()) break;
        cena->views().first()->setFocus(Qt::OtherFocusReason);
        janela = cena->views().first()->window();
    }
    alvo->setFocus(Qt::OtherFocusReason);
    return alvo->hasFocus();
}

/// Presses `tecla` on `alvo` with the keyboard focus in it, as a key typed
/// there arrives. Code that routes keys by the focus widget sees none once
/// another program on the server took the activation, and under load the
/// activation may not hold for a second at a time; so the application's own
/// active window and focus are set and the key is sent before any event of
/// the server can take them away again. True when `alvo` had the focus as
/// the key arrived.
inline bool pressionarNoFoco(QWidget* alvo, Qt::Key tecla, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (!darFoco(alvo)) return false;
    QTest::keyClick(alvo, tecla, mods);
    return true;
}

/// Types `texto` into `alvo` with the keyboard focus in it, each character
/// as `pressionarNoFoco` sends a key (nothing of the server comes in between
/// the characters); true when `alvo` had the focus as the text arrived.
inline bool digitarNoFoco(QWidget* alvo, const QString& texto) {
    if (!darFoco(alvo)) return false;
    QTest::keyClicks(alvo, texto);
    return true;
}

}  // namespace ozra::teste
