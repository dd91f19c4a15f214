/*
 * Two filter chains run in sequence: one reduces a label mask to the values 0 and `v`, the other
 * turns that image into a smoothed, lightly decimated mesh with point normals. Both cut at half of
 * `v`, so they must get the same label value. Each returns a deep copy, which shares no data with
 * the filters destroyed on return.
 */
#pragma once
// The mask clean-up and the mask surface as bare VTK pipelines with the
// default parameters written out (one connected pipeline, one update): the
// reference the tests compare CleanMaskImage and BuildMaskSurface with, and
// the baseline of their benchmarks. `v` is the mask's label value, `mag`
// the resampling factor of each axis.

#include <vtkDecimatePro.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageOpenClose3D.h>
#include <vtkImageResample.h>
#include <vtkImageThreshold.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkWindowedSincPolyDataFilter.h>

namespace ozra::teste {

inline vtkSmartPointer<vtkImageData> limpezaVtk(vtkImageData* mascara, double v) {
    vtkNew<vtkImageCast> cast;
    cast->SetInputData(mascara);
    cast->SetOutputScalarTypeToUnsignedChar();
    // Out-of-range input saturates instead of wrapping: 300 becomes 255, not 44.
    cast->ClampOverflowOn();
    vtkNew<vtkImageOpenClose3D> fecha;
    fecha->SetInputConnection(cast->GetOutputPort());
    fecha->SetKernelSize(3, 3, 3);
    fecha->SetOpenValue(0);
    // Closing dilates `v` over 0 and then erodes it back, filling gaps narrower than the kernel.
    // Only voxels exactly equal to `v` or 0 take part.
    fecha->SetCloseValue(v);
    vtkNew<vtkImageGaussianSmooth> gauss;
    gauss->SetInputConnection(fecha->GetOutputPort());
    gauss->SetDimensionality(3);
    gauss->SetStandardDeviations(0.55, 0.55, 0.55);
    gauss->SetRadiusFactors(1.5, 1.5, 1.5);
    vtkNew<vtkImageThreshold> limiar;
    limiar->SetInputConnection(gauss->GetOutputPort());
    // The bound is inclusive. With `v` = 255 the cut is 127.5, so bytes from 128 up become 255 and
    // the rest 0.
    limiar->ThresholdByUpper(0.5 * v);
    limiar->SetInValue(v);
    limiar->SetOutValue(0);
    limiar->ReplaceInOn();
    limiar->ReplaceOutOn();
    limiar->SetOutputScalarTypeToUnsignedChar();
    limiar->Update();
    auto saida = vtkSmartPointer<vtkImageData>::New();
    saida->DeepCopy(limiar->GetOutput());
    return saida;
}

/// The surface chain after the clean-up (the cleaned mask in).
inline vtkSmartPointer<vtkPolyData> superficieVtk(vtkImageData* limpa, double v, const double mag[3]) {
    vtkNew<vtkImageCast> cast;
    cast->SetInputData(limpa);
    // Float keeps the fractions that interpolation and smoothing produce; in bytes they would be
    // truncated and the contour would show steps.
    cast->SetOutputScalarTypeToFloat();
    cast->ClampOverflowOn();
    vtkNew<vtkImageResample> reamostra;
    reamostra->SetInputConnection(cast->GetOutputPort());
    reamostra->SetDimensionality(3);
    reamostra->SetInterpolationModeToLinear();
    for (int i = 0; i < 3; ++i) reamostra->SetAxisMagnificationFactor(i, mag[i]);
    vtkNew<vtkImageGaussianSmooth> gauss;
    gauss->SetInputConnection(reamostra->GetOutputPort());
    gauss->SetDimensionality(3);
    gauss->SetStandardDeviations(0.65, 0.65, 0.65);
    // Measured in resampled voxels: 0.65 * 2 = 1.3, truncated to a radius of 1, so three samples
    // per axis.
    gauss->SetRadiusFactors(2, 2, 2);
    vtkNew<vtkFlyingEdges3D> contorno;
    contorno->SetInputConnection(gauss->GetOutputPort());
    contorno->SetValue(0, 0.5 * v);
    // Normals wait for the last filter, because smoothing and decimation still change the mesh.
    contorno->ComputeNormalsOff();
    contorno->ComputeGradientsOff();
    contorno->ComputeScalarsOff();
    contorno->InterpolateAttributesOff();
    vtkNew<vtkWindowedSincPolyDataFilter> sinc;
    sinc->SetInputConnection(contorno->GetOutputPort());
    sinc->SetNumberOfIterations(28);
    sinc->SetPassBand(0.03);
    sinc->BoundarySmoothingOff();
    sinc->FeatureEdgeSmoothingOff();
    sinc->NonManifoldSmoothingOn();
    sinc->NormalizeCoordinatesOn();
    vtkNew<vtkDecimatePro> decima;
    decima->SetInputConnection(sinc->GetOutputPort());
    decima->SetTargetReduction(0.02);
    // Topology takes priority over the reduction, so fewer than 2% of the triangles may go.
    decima->PreserveTopologyOn();
    decima->SplittingOff();
    decima->BoundaryVertexDeletionOff();
    vtkNew<vtkPolyDataNormals> normais;
    normais->SetInputConnection(decima->GetOutputPort());
    normais->ComputePointNormalsOn();
    normais->ComputeCellNormalsOff();
    normais->SetFeatureAngle(110);
    normais->AutoOrientNormalsOn();
    normais->ConsistencyOn();
    // Sharp edges keep one shared normal per point, so no points are duplicated.
    normais->SplittingOff();
    normais->Update();
    auto saida = vtkSmartPointer<vtkPolyData>::New();
    saida->DeepCopy(normais->GetOutput());
    return saida;
}

/// The whole default chain: clean-up, then the surface.
inline vtkSmartPointer<vtkPolyData> cadeiaMascaraVtk(vtkImageData* mascara, double v, const double mag[3]) {
    // The temporary cleaned mask lives until the full expression ends, so the raw pointer stays
    // valid throughout the call.
    return superficieVtk(limpezaVtk(mascara, v), v, mag);
}

}  // namespace ozra::teste
