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

/// False when the menu or the entry is missing, the menu did not show, or the
/// entry was not chosen exactly once.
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
    // The entry's own handlers run inside the click (a message box's loop
    // too); this count, connected after them, moves once they are done.
    int escolhas = 0;
    const QMetaObject::Connection contagem = QObject::connect(a, &QAction::triggered, a, [&escolhas] { ++escolhas; });
    struct Desligar {
        QMetaObject::Connection c;
        ~Desligar() { QObject::disconnect(c); }
    } desligar{contagem};
    // A menu is popped up again only once the server took the last popup
    // down (Qt complains of a window mapped twice otherwise).
    const auto fechado = [m] { return !m->isVisible() && (!m->windowHandle() || !m->windowHandle()->isExposed()); };
    const auto mostrado = [m] { return m->isVisible() && m->windowHandle() && m->windowHandle()->isExposed(); };
    // A window closed just before (a dialog the last entry opened) sends
    // its focus change late on a loaded server, and Qt closes every popup
    // when it arrives: the menu popped up meanwhile disappears, unseen or
    // before the click reached it. A user then opens it again.
    for (int vez = 0; vez < 5 && escolhas == 0; ++vez) {
        if (vez > 0) {
            std::fprintf(stderr, "clicarMenu %s/%s: the menu went down before the entry was chosen; opened again\n",
                         qPrintable(menu), qPrintable(acao));
        }
        // The waits end as soon as the server answers; on a loaded machine
        // it can take seconds.
        if (!QTest::qWaitFor(fechado, 15000)) return falhou("still shown from before");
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
        // A click that reached the menu chose the entry and hid the menu.
        // One that came before the popup took the pointer (a busy server)
        // left it open: the user clicks again.
        if (escolhas == 0 && !QTest::qWaitFor([&] { return escolhas > 0 || !m->isVisible(); }, 2000)) {
            QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
            QCoreApplication::processEvents();
        }
        if (!QTest::qWaitFor(fechado, 15000)) return falhou("not taken down after the click");
    }
    if (escolhas == 0) return falhou("the entry was never chosen");
    if (escolhas > 1) return falhou("the entry was chosen more than once");
    return true;
}

}  // namespace ozra::teste
