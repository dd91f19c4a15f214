/*
 * Puts a stereo render widget and the skull window drawn into it together in one value, and turns
 * an offset from the main window into a position.
 */
#include "mainwindow/ui/VistaCranio.h"

#include "app/ui/Janelas.h"

#include <QVTKOpenGLStereoWidget.h>
#include <QMainWindow>

#include <vtkGenericOpenGLRenderWindow.h>

VistaCranio VistaCranio::criar(QWidget* pai, bool segundoVolume) {
    VistaCranio v;
    v.widget = new QVTKOpenGLStereoWidget(pai);
    v.cranio = criarJanelaCranio(v.widget->renderWindow());
    // When no skull window could be made the widget is still returned, so callers test `cranio`
    // before using it.
    if (v.cranio) {
        v.cranio->usarImagem(segundoVolume);
        v.cranio->renderizar();
        v.cranio->usarEstiloAtores();
    }
    return v;
}

QPoint posicaoSobreJanelaPrincipal(const QPoint& deslocamento) {
    QMainWindow* j = janelaPrincipal();
    return (j ? j->geometry().topLeft() : QPoint()) + deslocamento;
}
