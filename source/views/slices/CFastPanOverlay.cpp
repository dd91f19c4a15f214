#include "views/slices/CFastPanOverlay.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(CFastPanOverlay);

void CFastPanOverlay::configurar(PanControle* c, bool eCortes, bool eAxial) {
    controle = c;
    cortes = eCortes;
    axial = eAxial;
    Modified();
}

bool CFastPanOverlay::Paint(vtkContext2D*) {
    return true;
}

void CFastPanOverlay::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "controle: " << static_cast<void*>(controle) << "\n";
    os << indent << "cortes: " << cortes << "  axial: " << axial << "\n";
}
