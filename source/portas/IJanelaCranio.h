#pragma once
// A skull window of the slice-view subsystem as the study dialogs over the
// routine panels use it: a 3D window of the study's volume drawn into a
// render window that the dialog owns. The slice-view subsystem registers
// how to make one (definirFabricaJanelaCranio); until it does, the dialogs
// show their render widgets empty.

#include <functional>
#include <memory>

class vtkRenderWindow;

class IJanelaCranio {
public:
    virtual ~IJanelaCranio();
    /// Shows the study's current image, or its second volume's image.
    virtual void usarImagem(bool segundoVolume) = 0;
    virtual void renderizar() = 0;
    /// The actor-moving trackball interaction.
    virtual void usarEstiloAtores() = 0;
    /// Turns the parallel camera to the standard view 'A', 'L', 'R' or 'I'.
    virtual void vistaPadrao(char letra) = 0;
    /// Clips the volume to the 2 mm slab between the whole millimetres
    /// around the current cut, across x (1), y (2) or z (3); later cut
    /// movements leave it where it is.
    virtual void recortarFatia(int eixo) = 0;
    /// Adds the actor of the study's element `indice` to the window.
    virtual void adicionarAtorElemento(int indice) = 0;
    /// Hides the window's own volume.
    virtual void ocultarVolume() = 0;
    /// Gives the window the 3D view's interaction with its volume picker.
    virtual void receberInteracao3d() = 0;
};

/// Makes a skull window drawn into `janela` (without an interactor of its own).
using FabricaJanelaCranio = std::function<std::unique_ptr<IJanelaCranio>(vtkRenderWindow* janela)>;
/// Installs the maker; returns the one replaced.
FabricaJanelaCranio definirFabricaJanelaCranio(FabricaJanelaCranio fabrica);
/// A new skull window, or null while no maker is installed.
std::unique_ptr<IJanelaCranio> criarJanelaCranio(vtkRenderWindow* janela);
