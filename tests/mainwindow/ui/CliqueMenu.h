#pragma once
// Choosing an entry of one of the main window's menus as a user does: the
// menu (found by object name) pops up and the entry (by object name) is
// clicked with the mouse.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace ozra::teste {

/// False when the menu or the entry is missing, or the menu did not show.
inline bool clicarMenu(QWidget& janela, const QString& menu, const QString& acao) {
    auto* m = janela.findChild<QMenu*>(menu);
    auto* a = janela.findChild<QAction*>(acao);
    if (!m || !a || !m->actions().contains(a)) return false;
    // A menu is popped up again only once the server took the last popup
    // down (Qt complains of a window mapped twice otherwise).
    const auto fechado = [m] { return !m->isVisible() && (!m->windowHandle() || !m->windowHandle()->isExposed()); };
    // The waits end as soon as the server answers; on a loaded machine it
    // can take seconds.
    if (!QTest::qWaitFor(fechado, 15000)) return false;
    m->popup(janela.mapToGlobal(QPoint(20, 20)));
    if (!QTest::qWaitForWindowExposed(m, 15000)) return false;
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
    QCoreApplication::processEvents();
    // A click that reached the menu hides it at once. One that came before
    // the popup took the pointer (a busy server) left it open: the user
    // clicks again.
    if (!QTest::qWaitFor([m] { return !m->isVisible(); }, 2000)) {
        QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
        QCoreApplication::processEvents();
    }
    return QTest::qWaitFor(fechado, 15000);
}

}  // namespace ozra::teste
