#pragma once
// Opening a section of a template gallery as a user does: a click on its
// header, found by the title it shows; and an item of a list (a gallery's,
// the Images panel's) taken with a double click on it.

#include "htmleditor/ui/GalleryGridList.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>

namespace ozra::teste {

/// The section header of `galeria` whose title begins with `titulo`; null
/// when there is none.
inline QToolButton* cabecalhoSecao(QWidget* galeria, const QString& titulo) {
    for (QToolButton* b : galeria->findChildren<QToolButton*>(QStringLiteral("templateGallerySectionHeader")))
        if (b->parent() && b->property("sectionTitle").toString().startsWith(titulo)) return b;
    return nullptr;
}

/// Clicks the header when its section is closed and gives the section's
/// list; null when there is no such section.
inline GalleryGridList* abrirSecao(QWidget* galeria, const QString& titulo) {
    QToolButton* cabecalho = cabecalhoSecao(galeria, titulo);
    if (!cabecalho) return nullptr;
    if (!cabecalho->isChecked()) QTest::mouseClick(cabecalho, Qt::LeftButton);
    return qobject_cast<GalleryGridList*>(cabecalho->property("sectionList").value<QObject*>());
}

/// Scrolled to, clicked, then double-clicked at its centre.
inline void duploCliqueItem(QListWidget* lista, QListWidgetItem* item) {
    if (!lista || !item) {
        ADD_FAILURE() << "no such item to double-click";
        return;
    }
    lista->scrollToItem(item);
    const QPoint p = lista->visualItemRect(item).center();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, p);
    QCoreApplication::processEvents();
}

}  // namespace ozra::teste
