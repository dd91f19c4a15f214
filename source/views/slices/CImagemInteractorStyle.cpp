#include "views/slices/CImagemInteractorStyle.h"

#include <vtkObjectFactory.h>
#include <vtkRenderer.h>

vtkStandardNewMacro(CImagemInteractorStyle);

void CImagemInteractorStyle::configurar(int m, vtkRenderer* r, PanControle* c) {
    modo = m;
    renderer = r;
    controle = c;
    SetDefaultRenderer(r);
}

void CImagemInteractorStyle::encerrarGesto() {
    if (GetState() == VTKIS_WINDOW_LEVEL) EndWindowLevel();
    if (GetState() != VTKIS_NONE) StopState();
}

void CImagemInteractorStyle::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "modo: " << modo << "\n";
    os << indent << "tipoDesenho: " << tipoDesenho << "\n";
    os << indent << "selecionado: " << selecionado << "\n";
    os << indent << "renderer: " << static_cast<void*>(renderer) << "\n";
    os << indent << "controle: " << static_cast<void*>(controle) << "\n";
}
