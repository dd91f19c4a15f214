/*
 * Shows direct children of a visible widget, skipping those that were explicitly hidden
 * beforehand.
 */
#include "app/ui/FilhosNovos.h"

#include <QWidget>

void mostrarFilhosNovos(QWidget* pai) {
    if (!pai || !pai->isVisible()) return;
    for (QWidget* w : pai->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide))) w->show();
}
