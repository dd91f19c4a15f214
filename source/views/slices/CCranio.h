#pragma once
// The skull window: a CJanela that shows a study as a volume rendering in a
// dialog's VTK widget, with a parallel camera turned to a standard view by
// letter and, optionally, a 2 mm slab around the current cut clipped out of
// the volume. The "Slice View" dialog shows three, turned to "L", "A" and
// "I" and clipped across x, y and z; the "Registro" dialog shows two, turned
// together by its "R", "A" and "L" buttons. The volume starts with the
// default volume property (propriedadePadraoVolume).
//
// The window registers its volume with the study's extra volumes
// (volumesExtras: the 3D view's filter and lighting reach it) and its render
// window with the study's extra 3D windows (janelas3dExtras: rendered with
// the 3D view), on its first build, and takes both out again when it is
// destroyed, so that no freed volume gets the next filter. A window that
// outlives its study touches nothing of it.
//
// World millimetres; the standard views are seen from +x ("L"), -x ("R"),
// +y ("A") and +z ("I"), about the image centre. UI thread only.

#include "portas/IJanelaCranio.h"
#include "views/slices/CJanela.h"

#include <vtkSmartPointer.h>

class vtkProp;
class vtkSmartVolumeMapper;
class vtkVolume;

class CCranio : public CJanela, public IJanelaCranio {
public:
    explicit CCranio(CVolumeCTR* estudo = nullptr);
    ~CCranio() override;

    /// Only while dirty (the mark stays, so every later render hands the
    /// mapper the image again): the base build, then on the first build the
    /// mapper, the volume with the default property, the camera and the
    /// registration with the study.
    void montar() override;
    void renderizar() override { CJanela::renderizar(); }

    /// Dragging moves or turns the volume itself (VTK's actor trackball).
    void usarEstiloAtores() override;
    /// "A", "L", "R" or "I" (see the header); any other letter only moves
    /// the focal point to the image centre. The camera is then reset.
    void vistaPadrao(char letra) override;
    /// Axis 1, 2 or 3 (x, y, z): the mapper keeps only the slab between
    /// the planes at trunc(c - 1) and trunc(c + 1) of the cut coordinate c
    /// on that axis, fixed now.
    void recortarFatia(int tipo) override;
    void ocultarVolume() override;
    void adicionarAtor(vtkProp* prop);

    // --- as the study dialogs use it (IJanelaCranio) ------------------------
    /// The study's current image, or its second volume's (the current one
    /// when there is none).
    void usarImagem(bool segundoVolume) override;
    /// The actor of the study's element `indice` (nothing for another).
    void adicionarAtorElemento(int indice) override;
    /// The 3D view's interaction with its volume picker on this window's
    /// interactor.
    void receberInteracao3d() override;

    vtkSmartVolumeMapper* getMapeadorVolume() const;
    vtkVolume* getAtorVolume() const;

private:
    vtkSmartPointer<vtkSmartVolumeMapper> mapeadorVolume;
    vtkSmartPointer<vtkVolume> atorVolume;
    bool m_registrado = false;
};

/// Installs the skull window as the dialogs' maker (definirFabricaJanelaCranio):
/// each window is a CCranio of the study current when it is made, drawn
/// into the given render window without an interactor of its own. Called at
/// start.
void registrarJanelaCranio();
