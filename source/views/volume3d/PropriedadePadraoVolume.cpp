/*
 * Builds a fresh property with colour, opacity and gradient opacity curves for component 0 and
 * puts it on the volume, in place of whatever property it had.
 */
#include "views/volume3d/PropriedadePadraoVolume.h"

#include <vtkColorTransferFunction.h>
#include <vtkPiecewiseFunction.h>
#include <vtkSmartPointer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

void propriedadePadraoVolume(vtkVolume* volume) {
    if (!volume) return;
    auto cor = vtkSmartPointer<vtkColorTransferFunction>::New();
    cor->AddRGBPoint(0, 0, 0, 0);
    cor->AddRGBPoint(500, 1, 0.5, 0.3);
    cor->AddRGBPoint(1000, 1, 0.5, 0.3);
    cor->AddRGBPoint(1150, 1, 1, 0.9);
    // Linear between points: a scalar of 1075, halfway from 1000 to 1150, gets opacity 0.5; above
    // 1150 the curve stays at 0.85.
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(0, 0);
    opacidade->AddPoint(500, 0.15);
    opacidade->AddPoint(1000, 0.15);
    opacidade->AddPoint(1150, 0.85);
    auto gradiente = vtkSmartPointer<vtkPiecewiseFunction>::New();
    gradiente->AddPoint(0, 0);
    gradiente->AddPoint(90, 0.5);
    gradiente->AddPoint(100, 1);
    auto p = vtkSmartPointer<vtkVolumeProperty>::New();
    p->SetColor(0, cor);
    p->SetScalarOpacity(0, opacidade);
    p->SetGradientOpacity(0, gradiente);
    p->SetInterpolationTypeToLinear();
    p->SetShade(0, 1);
    p->SetAmbient(0, 0.4);
    p->SetDiffuse(0, 0.6);
    p->SetSpecular(0, 0.3);
    // The volume keeps its own reference to p.
    volume->SetProperty(p);
}
