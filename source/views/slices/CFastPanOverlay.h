#pragma once
// The 2D overlay item of the panoramic pane, of the cross-section pane
// (cross-section flag) and of the axial view (axial flag), carried by a
// vtkContextActor in each renderer. On every render it paints, in display
// pixels, the canal marks, the joint blocks, the rulers (retained 2D actors
// of the panoramic that it refreshes), the drawings of the pane (once per
// tile on the cross-section pane) and, on the axial view, the marks of the
// cut positions along the curve. It reads the controller (not owned); any
// missing piece ends the paint quietly.

#include <vtkContextItem.h>

class CVolumeCTR;
class PanControle;
class vtkRenderer;
class vtkViewport;

/// The display rectangle of the scene rectangle 0..a x 0..b (z 0):
/// xmin, xmax, ymin, ymax, width, height; all 0 without a viewport.
void retanguloTela(vtkViewport* viewport, double a, double b, double r[6]);
/// A visible canal element in the study's element list.
bool temCanalMandibular(CVolumeCTR* estudo);
/// The two rulers of the panoramic for its current camera and size, or
/// hidden (no ruler switch, no study, an empty pane).
void atualizarReguas(PanControle* controle);

class CFastPanOverlay : public vtkContextItem {
public:
    static CFastPanOverlay* New();
    vtkTypeMacro(CFastPanOverlay, vtkContextItem);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    CFastPanOverlay(const CFastPanOverlay&) = delete;
    void operator=(const CFastPanOverlay&) = delete;

    void configurar(PanControle* controle, bool cortes, bool axial);
    bool ehCortes() const { return cortes; }
    bool ehAxial() const { return axial; }

    bool Paint(vtkContext2D* painter) override;

    /// 100 / the parallel scale of the renderer's camera (1 when unusable).
    static double fatorZoom(vtkRenderer* r);

protected:
    CFastPanOverlay() = default;
    ~CFastPanOverlay() override = default;

private:
    void desenharCanais(vtkContext2D* p, vtkRenderer* r, double z);
    void desenharBlocosAtm(vtkContext2D* p, vtkRenderer* r);
    void desenharMarcasCorte(vtkContext2D* p);
    void desenharDesenhosPainel(vtkContext2D* p, vtkRenderer* r, double z);

    PanControle* controle = nullptr;
    bool cortes = false;
    bool axial = false;
};
