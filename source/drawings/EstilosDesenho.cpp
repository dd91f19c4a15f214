// VTK object factories of the overlay items and interaction styles of the
// slice views.
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosBezier.h"
#include "drawings/EventosMouse.h"
#include "drawings/FazDesenho.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(CQUZDesenhos);
vtkStandardNewMacro(FazDesenho);
vtkStandardNewMacro(EventosMouse);
vtkStandardNewMacro(EventosBezier);
