#pragma once
// A render window's back buffer as a picture, for previews and captures,
// and the rendering of a pane at a size of its own.

#include <QImage>

#include <functional>

class vtkImageData;
class vtkRenderWindow;
class vtkRenderer;

namespace ozra::cena {

/// An 8-bit RGB or RGBA VTK picture as a QImage, top row first (VTK's rows
/// run bottom-up); null for another picture.
QImage paraQImage(vtkImageData* imagem);

/// What `janela` last rendered (its back buffer), top row first; null for
/// no window.
QImage imagemJanela(vtkRenderWindow* janela);

/// The largest side renderizarForaDaTela renders.
inline constexpr int kLadoMaximoForaDaTela = 16384;

/// Renders the pane of `renderizador` (it and the renderers of `janela`
/// that share its viewport: the overlays) in an off-screen window of
/// `largura` × `altura` pixels, each covering it whole, and hands `usar`
/// the picture (VTK rows, bottom-up) while the renderers are still there,
/// so that display positions asked of them are those of that size. The
/// pane's window never changes size (its widget owns it): afterwards the
/// renderers are back in it with their viewports, in their order. False
/// for no window, a renderer not in it, or a side below 1 or above
/// kLadoMaximoForaDaTela.
bool renderizarForaDaTela(vtkRenderWindow* janela, vtkRenderer* renderizador, int largura, int altura,
                          const std::function<void(vtkImageData* quadro)>& usar);

}  // namespace ozra::cena
