#pragma once
// The GPU report the main window shows: it builds a temporary VTK render
// window, asks its OpenGL context for renderer, vendor and version, lists
// the adapters the system knows (app/RelatorioGpu.h), names the 3D view's
// volume-rendering mode, pins GPU inference to the first CUDA device
// (CUDA_VISIBLE_DEVICES=0) and shows the text in an information box titled
// "Config" through the question seam. Runs on the UI thread, keeps nothing.

#include "app/RelatorioGpu.h"

#include <QString>

#include <functional>

class vtkRenderWindow;

/// Asks the 3D view which volume-rendering mode it uses. Until a view
/// installs one the mode reads "não conhecido ainda" / "not known yet".
using ConsultaModoVolume = std::function<QString()>;
/// Installs the query (an empty one restores the default).
void definirConsultaModoVolume(ConsultaModoVolume consulta);
/// The mode the installed query gives.
QString modoVolumeEmUso();

/// Renders `janela` once and reads its OpenGL strings; a null window gives
/// a record marked invalid.
InfoOpenGL lerInfoOpenGL(vtkRenderWindow* janela);
/// Builds and shows the report; returns its text.
QString gerenciarGpu();
