#pragma once
// Choosing an entry of one of the main window's menus as a user does: the
// menu (found by object name) pops up and the entry (by object name) is
// clicked with the mouse.

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace ozra::teste {

/// False when the menu or the entry is missing, or the menu did not show.
inline bool clicarMenu(QWidget& janela, const QString& menu, const QString& acao) {
    auto* m = janela.findChild<QMenu*>(menu);
    auto* a = janela.findChild<QAction*>(acao);
    if (!m || !a || !m->actions().contains(a)) return false;
    const auto falhou = [&](const char* passo) {
        std::fprintf(stderr, "clicarMenu %s/%s: %s (visible %d, exposed %d, active window %s)\n", qPrintable(menu),
                     qPrintable(acao), passo, int(m->isVisible()),
                     int(m->windowHandle() && m->windowHandle()->isExposed()),
                     QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
        return false;
    };
    // A menu is popped up again only once the server took the last popup
    // down (Qt complains of a window mapped twice otherwise).
    const auto fechado = [m] { return !m->isVisible() && (!m->windowHandle() || !m->windowHandle()->isExposed()); };
    // The waits end as soon as the server answers; on a loaded machine it
    // can take seconds.
    if (!QTest::qWaitFor(fechado, 15000)) return falhou("still shown from before");
    // A window closed just before (a dialog the last entry opened) sends
    // its focus change late on a loaded server, and Qt closes every popup
    // when it arrives: the menu popped up meanwhile disappears unseen. A
    // user then opens it again.
    const auto mostrado = [m] { return m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed(); };
    QElapsedTimer relogio;
    relogio.start();
    m->popup(janela.mapToGlobal(QPoint(20, 20)));
    while (!QTest::qWaitFor(mostrado, 500)) {
        if (relogio.elapsed() > 15000) return falhou("not exposed");
        if (!m->isVisible()) {
            std::fprintf(stderr, "clicarMenu %s/%s: the popup was taken down before it showed; opened again\n",
                         qPrintable(menu), qPrintable(acao));
            if (!QTest::qWaitFor(fechado, 15000)) return falhou("still shown after it was taken down");
            m->popup(janela.mapToGlobal(QPoint(20, 20)));
        }
    }
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
    QCoreApplication::processEvents();
    // A click that reached the menu hides it at once. One that came before
    // the popup took the pointer (a busy server) left it open: the user
    // clicks again.
    if (!QTest::qWaitFor([m] { return !m->isVisible(); }, 2000)) {
        QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
        QCoreApplication::processEvents();
    }
    if (!QTest::qWaitFor(fechado, 15000)) return falhou("not taken down after the click");
    return true;
}

}  // namespace ozra::teste
