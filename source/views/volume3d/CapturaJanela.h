#pragma once
// A render window's back buffer as a picture, for previews and captures.

#include <QImage>

class vtkRenderWindow;

namespace ozra::cena {

/// What `janela` last rendered (its back buffer), top row first; null for
/// no window.
QImage imagemJanela(vtkRenderWindow* janela);

}  // namespace ozra::cena
