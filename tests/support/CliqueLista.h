#pragma once
// A row of a list widget double-clicked as a user does it: scrolled into
// sight, clicked, then double-clicked at its centre.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

namespace ozra::teste {

inline void clicarDuplo(QListWidget* lista, QListWidgetItem* item) {
    ASSERT_TRUE(item);
    lista->scrollToItem(item);
    const QPoint p = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
}

}  // namespace ozra::teste
