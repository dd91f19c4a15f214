#pragma once
// The study's resample stage. At a unit magnification on every axis (the
// usual case: the stage only hands on the raw image or an angulation's
// reslice) its output shares the input's voxels instead of copying them,
// so a 3D angulation of a large volume holds one resliced volume, not two.
// Any other magnification resamples as vtkImageResample does.
//
// Coordinates and extents are those of vtkImageResample. UI thread, like
// every pipeline of the study.

#include <vtkImageResample.h>

class vtkReamostragemDireta : public vtkImageResample {
public:
    static vtkReamostragemDireta* New();
    vtkTypeMacro(vtkReamostragemDireta, vtkImageResample);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    /// True when every axis keeps its spacing, so the output is the input.
    bool Unitaria();

    vtkReamostragemDireta(const vtkReamostragemDireta&) = delete;
    void operator=(const vtkReamostragemDireta&) = delete;

protected:
    vtkReamostragemDireta() = default;
    ~vtkReamostragemDireta() override = default;
    int RequestData(vtkInformation* pedido, vtkInformationVector** entradas, vtkInformationVector* saidas) override;
};
