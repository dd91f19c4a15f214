#pragma once
// The templates panel's tree as a user works it: an entry found by its
// text and clicked on its text.

#include <QCoreApplication>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace ozra::teste {

inline QTreeWidgetItem* itemComTexto(QTreeWidget* arvore, const QString& texto) {
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->text(0) == texto) return *it;
    return nullptr;
}

/// Its parents opened, scrolled to and clicked (column 0 is wider than the
/// panel: the click goes on the item's text).
inline void clicarItem(QTreeWidget* arvore, QTreeWidgetItem* item) {
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
    arvore->scrollToItem(item);
    const QRect r = arvore->visualItemRect(item);
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {},
                      QPoint(std::min(r.x() + 30, arvore->viewport()->width() - 2), r.center().y()));
    QCoreApplication::processEvents();
}

}  // namespace ozra::teste
