#pragma once
// Shortcuts reach the active window only, and a widget holds the keyboard
// focus only in the active window. Without a window manager the tests running
// beside one on the same X server take the activation for their own windows
// at any moment, and under load it may not hold for a second at a time. Qt
// decides both by the application's own active window, which the server's
// focus events set; so a test that needs its window active sets that itself
// just before the step and lets no event of the server in between, rather
// than waiting for the server's activation to hold.

#include "support/Espera.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QWidget>

#include <algorithm>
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

/// Presses `tecla` on `janela` itself (a key for the window's shortcuts,
/// whatever widget holds the focus), with its window made the application's
/// active one just before (not the server's: asking the server would take
/// the activation from the tests beside this one, as theirs takes it from
/// this) and no event of the server in between; then waits for `pronto`
/// when given (at least 10 s: a wait for the effect ends as soon as it
/// holds), else `esperaMs`. False when a modal dialog or a popup kept the
/// activation from the window, or `pronto` never held. The key is pressed
/// once: nothing depends on which window the server made active.
inline bool pressionarAtivo(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers mods, int esperaMs,
                            const std::function<bool()>& pronto = {}) {
    QWidget* tela = janelaNaTela(janela);
    bool ativa = false;
    for (int tentativa = 0; tentativa < 10 && !ativa; ++tentativa) ativa = ativarNaAplicacao(tela);
    if (!ativa) return false;
    QTest::keyClick(janela, tecla, mods);
    if (pronto) return esperarAte(pronto, std::max(esperaMs, 10000));
    rodarPor(esperaMs);
    return true;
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
