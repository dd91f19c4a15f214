#pragma once
// Opening a section of a template gallery as a user does: a click on its
// header, found by the title it shows.

#include "htmleditor/ui/GalleryGridList.h"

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

}  // namespace ozra::teste
