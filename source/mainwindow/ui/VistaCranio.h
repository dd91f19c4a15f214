#pragma once
// A render widget of a study dialog with the skull window drawn into it.

#include "portas/IJanelaCranio.h"

#include <QPoint>

#include <memory>

class QVTKOpenGLStereoWidget;
class QWidget;

struct VistaCranio {
    QVTKOpenGLStereoWidget* widget = nullptr;  ///< child of the dialog
    std::unique_ptr<IJanelaCranio> cranio;     ///< null while no skull window can be made

    /// A render widget of `pai` and a skull window in it showing the
    /// current image or the second volume's, rendered once and given the
    /// actor-moving interaction.
    static VistaCranio criar(QWidget* pai, bool segundoVolume);
};

/// The main window's position plus `deslocamento` (the origin without one).
QPoint posicaoSobreJanelaPrincipal(const QPoint& deslocamento);
