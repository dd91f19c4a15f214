/*
 * Finds the main window through the widget's top-level window and posts a timed status bar
 * message.
 */
#include "mainwindow/ui/LinhaEstado.h"

#include <QMainWindow>
#include <QStatusBar>

void mostrarNaLinhaEstado(QWidget* janela, const QString& texto) {
    auto* principal = qobject_cast<QMainWindow*>(janela ? janela->window() : nullptr);
    if (!principal) return;
    principal->statusBar()->showMessage(texto, kDuracaoLinhaEstadoMs);
}
