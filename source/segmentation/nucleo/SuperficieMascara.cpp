/*
 * Cleans label masks and turns them into triangle surfaces with chains of VTK filters.
 * BuildMaskSurface may first pass the mask through CleanMaskImage, then works on a float copy:
 * resample, blur, contour, smooth, decimate and compute normals. Both functions derive the label
 * value v from the mask's largest scalar, and that value sets the threshold and the contour level.
 * Optional stages are skipped by leaving the current output port unchanged, so the next filter
 * connects to whichever stage ran last.
 */
#include "segmentation/nucleo/SuperficieMascara.h"

#include <vtkDataArray.h>
#include <vtkDecimatePro.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageOpenClose3D.h>
#include <vtkImageResample.h>
#include <vtkImageThreshold.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <limits>

bool maiorValorMascara(vtkImageData* mascara, double& maximo) {
    vtkDataArray* s = mascara ? mascara->GetPointData()->GetScalars() : nullptr;
    if (!s || s->GetNumberOfTuples() == 0) return false;
    // Starting from minus infinity lets an image of only negative values report its real largest
    // value; when the function returns false, `maximo` is left untouched.
    maximo = -std::numeric_limits<double>::infinity();
    for (int c = 0; c < s->GetNumberOfComponents(); ++c) {
        double faixa[2];
        s->GetRange(faixa, c);
        maximo = std::max(maximo, faixa[1]);
    }
    return true;
}

void fatoresReamostragemMascara(const double espacamento[3], double maximo, double fatores[3]) {
    std::fill(fatores, fatores + 3, 1.0);
    // Written as a negation so that NaN also gives factors of 1. It also keeps std::clamp below
    // valid, which needs its upper bound to be no less than 1.
    if (!(maximo > 1)) return;
    // The floor of 0.001 avoids a division by zero. Spacings of 0.3, 0.3 and 0.9 with a maximum of
    // 2.5 give factors 1, 1 and 2.5, the last one capped from 3.
    const double m = std::max(std::min({espacamento[0], espacamento[1], espacamento[2]}), 0.001);
    for (int i = 0; i < 3; ++i) fatores[i] = std::clamp(espacamento[i] / m, 1.0, maximo);
}

vtkSmartPointer<vtkImageData> CleanMaskImage(vtkImageData* mascara, const MaskCleanupOptions& opcoes) {
    double maximo = 0;
    if (!maiorValorMascara(mascara, maximo) || !(maximo > 0)) return nullptr;
    const double v = valorRotuloMascara(maximo);

    vtkNew<vtkImageCast> conversao;
    conversao->SetInputData(mascara);
    conversao->SetOutputScalarTypeToUnsignedChar();
    // Without clamping, a value above 255 would wrap in 8 bits: 256 would become 0 and turn a
    // labelled voxel into background.
    conversao->ClampOverflowOn();
    conversao->Update();
    // A raw pointer to a port owned by its filter. The optional filters are therefore declared
    // outside their if blocks, so that they outlive the stages connected to them.
    vtkAlgorithmOutput* etapa = conversao->GetOutputPort();

    vtkNew<vtkImageOpenClose3D> fechamento;
    if (opcoes.closing) {
        const int k = std::max(opcoes.kernelSize, 1);
        fechamento->SetInputConnection(etapa);
        fechamento->SetKernelSize(k, k, k);
        fechamento->SetOpenValue(0);
        // Voxels equal to v are dilated and then eroded, which fills small gaps. The filter
        // matches the exact value, so a voxel holding 3 in a mask whose v is 5 is not grown.
        fechamento->SetCloseValue(v);
        fechamento->Update();
        etapa = fechamento->GetOutputPort();
    }

    vtkNew<vtkImageGaussianSmooth> suavizacao;
    if (opcoes.smoothing && opcoes.smoothingDeviation > 0) {
        const double d = opcoes.smoothingDeviation;
        suavizacao->SetInputConnection(etapa);
        suavizacao->SetDimensionality(3);
        suavizacao->SetStandardDeviations(d, d, d);
        suavizacao->SetRadiusFactors(1.5, 1.5, 1.5);
        suavizacao->Update();
        etapa = suavizacao->GetOutputPort();
    }

    // At or above v x fraction, on the whole values of the 8-bit image:
    // VTK truncates a fractional threshold to the input's type, which would
    // take every voxel of a 0/1 mask (0.5 becomes 0).
    vtkNew<vtkImageThreshold> limiar;
    limiar->SetInputConnection(etapa);
    // With a fraction of 0.5, v = 5 gives 2.5, raised to 3, so values 3 and above are kept; v = 1
    // gives 1.
    limiar->ThresholdByUpper(std::ceil(v * opcoes.thresholdFraction));
    limiar->SetInValue(v);
    limiar->SetOutValue(0);
    // Replacing both sides leaves only 0 and v, whatever values the earlier stages produced.
    limiar->ReplaceInOn();
    limiar->ReplaceOutOn();
    limiar->SetOutputScalarTypeToUnsignedChar();
    limiar->Update();

    auto saida = vtkSmartPointer<vtkImageData>::New();
    saida->DeepCopy(limiar->GetOutput());
    saida->Modified();
    return saida;
}

vtkSmartPointer<vtkPolyData> BuildMaskSurface(vtkImageData* mascara, const MaskSurfaceOptions& opcoes) {
    auto resultado = vtkSmartPointer<vtkPolyData>::New();
    double maximo = 0;
    if (!maiorValorMascara(mascara, maximo) || !(maximo > 0)) return resultado;

    vtkSmartPointer<vtkImageData> entrada = mascara;
    if (opcoes.cleanMask) {
        if (vtkSmartPointer<vtkImageData> limpa = CleanMaskImage(mascara, MaskCleanupOptions{})) entrada = limpa;
    }
    // Measured again because cleaning rewrites the values: a largest value of 3 can come back as
    // 5. If cleaning left nothing, the largest value is 0, v becomes 1, and the contour at 0.5
    // finds no surface.
    if (!maiorValorMascara(entrada, maximo)) return resultado;
    const double v = valorRotuloMascara(maximo);

    vtkNew<vtkImageCast> conversao;
    conversao->SetInputData(entrada);
    // Float keeps the fractions that interpolation and the Gaussian produce; whole 8-bit values
    // would make the contour step between voxels.
    conversao->SetOutputScalarTypeToFloat();
    conversao->ClampOverflowOn();
    conversao->Update();
    vtkAlgorithmOutput* etapa = conversao->GetOutputPort();

    vtkNew<vtkImageResample> reamostragem;
    if (opcoes.resample && opcoes.maximumMagnification > 1) {
        double fatores[3];
        fatoresReamostragemMascara(entrada->GetSpacing(), opcoes.maximumMagnification, fatores);
        reamostragem->SetInputConnection(etapa);
        reamostragem->SetDimensionality(3);
        reamostragem->SetInterpolationModeToLinear();
        for (int i = 0; i < 3; ++i) reamostragem->SetAxisMagnificationFactor(i, fatores[i]);
        reamostragem->Update();
        etapa = reamostragem->GetOutputPort();
    }

    vtkNew<vtkImageGaussianSmooth> suavizacao;
    if (opcoes.smoothingDeviation > 0) {
        // The deviation counts voxels of the resampled image: on an axis magnified 2.5 times, 0.65
        // is only 0.26 of an original mask voxel.
        const double d = opcoes.smoothingDeviation;
        suavizacao->SetInputConnection(etapa);
        suavizacao->SetDimensionality(3);
        suavizacao->SetStandardDeviations(d, d, d);
        suavizacao->SetRadiusFactors(2.0, 2.0, 2.0);
        suavizacao->Update();
        etapa = suavizacao->GetOutputPort();
    }

    vtkNew<vtkFlyingEdges3D> contorno;
    contorno->SetInputConnection(etapa);
    contorno->SetNumberOfContours(1);
    // Halfway between background and label: 2.5 for v = 5, 0.5 for v = 1.
    contorno->SetValue(0, 0.5 * v);
    contorno->ComputeNormalsOff();
    contorno->ComputeGradientsOff();
    contorno->ComputeScalarsOff();
    contorno->InterpolateAttributesOff();
    contorno->Update();
    vtkPolyData* superficie = contorno->GetOutput();
    // The mesh stages below thus only receive a surface with points.
    if (!superficie || superficie->GetNumberOfPoints() == 0) return resultado;
    etapa = contorno->GetOutputPort();

    vtkNew<vtkWindowedSincPolyDataFilter> alisamento;
    if (opcoes.smoothSurface) {
        alisamento->SetInputConnection(etapa);
        alisamento->SetNumberOfIterations(opcoes.smoothingIterations);
        alisamento->SetPassBand(opcoes.passBand);
        // A mask that touches the image's border gives a surface left open there; its rim points
        // are not smoothed.
        alisamento->BoundarySmoothingOff();
        alisamento->FeatureEdgeSmoothingOff();
        alisamento->NonManifoldSmoothingOn();
        // The coordinates are scaled to a unit range during the filtering, which keeps the
        // arithmetic stable for surfaces far from the origin.
        alisamento->NormalizeCoordinatesOn();
        alisamento->Update();
        etapa = alisamento->GetOutputPort();
    }

    vtkNew<vtkDecimatePro> decimacao;
    if (opcoes.targetReduction > 0) {
        decimacao->SetInputConnection(etapa);
        // A target, not a guarantee: 0.02 of 100000 triangles asks for 2000 to go, but preserving
        // the topology may stop the decimation earlier.
        decimacao->SetTargetReduction(opcoes.targetReduction);
        decimacao->SetPreserveTopology(opcoes.preserveTopology);
        decimacao->SplittingOff();
        decimacao->BoundaryVertexDeletionOff();
        decimacao->Update();
        etapa = decimacao->GetOutputPort();
    }

    vtkNew<vtkPolyDataNormals> normais;
    normais->SetInputConnection(etapa);
    normais->ComputePointNormalsOn();
    normais->ComputeCellNormalsOff();
    normais->SetFeatureAngle(opcoes.featureAngle);
    normais->AutoOrientNormalsOn();
    normais->ConsistencyOn();
    // Splitting would duplicate points along sharp edges; without it each point keeps a single
    // normal.
    normais->SplittingOff();
    normais->Update();

    // The caller gets a copy that holds no link to the local filters.
    resultado->DeepCopy(normais->GetOutput());
    return resultado;
}
