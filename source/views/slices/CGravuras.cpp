/*
 * Projects three points of each auxiliary plane to display pixels at every paint, reading the
 * planes afresh, so the dots follow plane and camera without stored geometry.
 */
#include "views/slices/CGravuras.h"

#include "views/slices/JanelaAuxiliar.h"
#include "views/slices/PanControle.h"

#include <vtkBrush.h>
#include <vtkContext2D.h>
#include <vtkObjectFactory.h>
#include <vtkPen.h>
#include <vtkPlane.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(CGravuras);

namespace {
/// Half the length in mm of the stroke drawn along each plane's normal.
constexpr double kMeioTraco = 100;
// Radius in display pixels, so a dot stays 4 pixels across at every zoom.
constexpr float kRaioPonto = 2;
}  // namespace

bool CGravuras::Paint(vtkContext2D* painter) {
    // Reset before the early return, so a paint without controller or renderer reports 0; two
    // windows with planes report 6.
    pontosPintados = 0;
    if (!controlador || !renderizador) return true;
    painter->GetPen()->SetColorF(1, 1, 1);
    painter->GetBrush()->SetColorF(1, 1, 1);
    for (JanelaAuxiliar* j : controlador->janelasAuxiliares()) {
        vtkPlane* p = j ? j->plano() : nullptr;
        if (!p) continue;
        const double* o = p->GetOrigin();
        const double* n = p->GetNormal();
        for (double f : {0.0, kMeioTraco, -kMeioTraco}) {
            renderizador->SetWorldPoint(o[0] + f * n[0], o[1] + f * n[1], o[2] + f * n[2], 1);
            renderizador->WorldToDisplay();
            const double* d = renderizador->GetDisplayPoint();
            painter->DrawEllipse(static_cast<float>(d[0]), static_cast<float>(d[1]), kRaioPonto, kRaioPonto);
            ++pontosPintados;
        }
    }
    return true;
}
