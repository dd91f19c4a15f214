#pragma once
// The base of the small stand-alone VTK windows that dialogs embed in a Qt
// VTK widget: the series chooser's preview (CFatias) and the skull windows
// of the "Slice View" and "Registro" dialogs (CCranio). It owns the
// renderer, interaction style and 2D overlay (CPintura) of one window and
// builds them lazily: CJanela::setVolume marks the window dirty, and the
// next renderizar builds (montar) before it renders.
//
// The render window is normally the dialog's widget's. A Qt VTK widget
// feeds events only to its own interactor, so the window uses the
// interactor the render window already has and makes one only when it has
// none (an offscreen window of a test).
//
// Coordinates: world millimetres of the image shown. A window without an
// image builds nothing: renderizar then only renders the render window.
// UI thread only.

#include "volume/ReferenciaEstudo.h"

#include <vtkSmartPointer.h>

class CImagemInteractorStyle;
class CPintura;
class CVolumeCTR;
class vtkImageData;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

class CJanela {
public:
    /// A window of `estudo` (may be null: its overlay then paints nothing).
    /// The window watches the study: once it is gone, it touches nothing of
    /// it.
    explicit CJanela(CVolumeCTR* estudo = nullptr);
    virtual ~CJanela();
    CJanela(const CJanela&) = delete;
    CJanela& operator=(const CJanela&) = delete;

    /// Builds what is missing: the style (tool code 40), a render window
    /// when none was given, the renderer with the interactor and the overlay.
    /// Subclasses call it first from their own build.
    virtual void montar();
    /// Builds first when dirty, then renders the render window (nothing
    /// without one).
    virtual void renderizar();

    /// The image shown; marks the window dirty. No render.
    void setVolume(vtkImageData* imagem);
    /// The render window drawn into; with `criarInteractor` it gets an
    /// interactor now (its own one when it has one already).
    void setJanelaRender(vtkRenderWindow* janela, bool criarInteractor);
    /// A renderer made by somebody else (a pane's), used in place of one of
    /// the window's own; the window then adds nothing to the render window.
    void setRenderer(vtkRenderer* renderer);

    vtkRenderWindow* getJanelaRender() const;
    vtkRenderer* getRenderer() const;
    vtkRenderWindowInteractor* interactor() const;
    CImagemInteractorStyle* getEstilo() const;
    CPintura* getPintura() const { return pintura; }
    vtkImageData* getImagem() const;
    bool estaSujo() const { return sujo != 0; }
    /// The study while it lives; null without one or after it went.
    CVolumeCTR* estudo() const { return m_estudo.get(); }

protected:
    unsigned char sujo = 0;             ///< the next renderizar builds first
    unsigned char reiniciarCamera = 1;  ///< the next completed build resets the camera
    vtkSmartPointer<vtkImageData> imagem;
    vtkSmartPointer<vtkRenderWindow> janelaRender;
    vtkSmartPointer<vtkRenderer> renderizador;
    vtkSmartPointer<vtkRenderWindowInteractor> m_interactor;
    vtkSmartPointer<CImagemInteractorStyle> estilo;
    CPintura* pintura = nullptr;  ///< held by its context scene

    /// The render window's interactor, made (bound to it) when it has none.
    vtkRenderWindowInteractor* garantirInteractor();

private:
    ReferenciaEstudo m_estudo;
    bool m_rendererExterno = false;  ///< the renderer came through setRenderer
};
