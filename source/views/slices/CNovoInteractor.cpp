/*
 * Passes three mouse events unchanged to VTK's image style and defines New through the object
 * factory macro.
 */
#include "views/slices/CNovoInteractor.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(CNovoInteractor);

void CNovoInteractor::OnMouseMove() {
    vtkInteractorStyleImage::OnMouseMove();
}

void CNovoInteractor::OnLeftButtonDown() {
    vtkInteractorStyleImage::OnLeftButtonDown();
}

void CNovoInteractor::OnLeftButtonUp() {
    vtkInteractorStyleImage::OnLeftButtonUp();
}
