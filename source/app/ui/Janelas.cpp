#include "app/ui/Janelas.h"

#include <QApplication>
#include <QWidget>

QWidget* encontrarJanelaPorNome(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome) return w;
    return nullptr;
}
