#pragma once
// The study's own layer over a view: painted after the view's overlay in
// the same context scene of each slice view, and in a context scene of its
// own in the 3D pane. It draws, in this order: the volume box (3D switch of
// the display profile), the landmark points of the marking tool, the 3D
// drawings of the current phase (through the drawing painter), the current
// cephalometric analysis (points, angle arcs, lines, the plane message and,
// in 3D, the factor list), the distance marks along measured curves, and in
// the 3D pane only the crop contour being drawn, the measured volume, the
// zoom text, the slice references, a millimetre grid and the border.
//
// Coordinates: world millimetres are projected with `renderizador` to
// display pixels of the view (origin bottom left, y up). The zoom factor is
// 100 / the active camera's parallel scale; a parallel scale of 0 paints
// nothing. Every paint reads the study afresh and caches nothing; missing
// points, factors, planes or records skip only their own part. Every
// segment goes through one LinhasEmLote batch per section. Names of the
// factor and point catalogues are Latin-1 and drawn as plain text.
// UI thread, inside the render of its renderer.

#include <vtkContextItem.h>

class CVolumeCTR;
class vtkRenderer;

class FazDesenho : public vtkContextItem {
public:
    static FazDesenho* New();
    vtkTypeMacro(FazDesenho, vtkContextItem);

    /// The renderer of the view painted on (not owned).
    vtkRenderer* renderizador = nullptr;
    /// The study when the item was made; null: the settings object's
    /// current study at paint time.
    CVolumeCTR* volume = nullptr;

    bool Paint(vtkContext2D* contexto) override;

    FazDesenho(const FazDesenho&) = delete;
    FazDesenho& operator=(const FazDesenho&) = delete;

protected:
    FazDesenho();
    ~FazDesenho() override;
};
