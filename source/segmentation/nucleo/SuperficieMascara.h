#pragma once
// The mask smoothing and mask-to-surface pipeline shared by the brush
// engine's worker, the canal generation and the canal overlay.
//
// A mask is a 3D image whose labelled voxels hold v and the others 0: v is 5
// when the mask's largest value exceeds 1.5 (the brush and canal masks hold
// 0 and 5), else 1. Geometry (origin, spacing, extent) is carried through:
// surfaces are in the mask's world millimetres. Deviations and kernels are
// in voxels of the image they act on.
//
// Bad input: a missing image, one without point scalars or one whose largest
// value is not above 0 gives an empty result (null image, surface without
// points). Every filter is made for the call and dropped after it; safe on
// any thread for images no other thread writes.

#include <vtkSmartPointer.h>

class vtkImageData;
class vtkPolyData;

/// The parameters of CleanMaskImage.
struct MaskCleanupOptions {
    double smoothingDeviation = 0.55;  ///< Gaussian standard deviation; 0 or below skips it
    double thresholdFraction = 0.5;    ///< voxels at or above this fraction of v are kept
    int kernelSize = 3;                ///< edge of the closing kernel on every axis
    bool smoothing = true;             ///< run the Gaussian step
    bool closing = true;               ///< run the closing step
};

/// The parameters of BuildMaskSurface.
struct MaskSurfaceOptions {
    int smoothingIterations = 28;       ///< windowed-sinc iterations
    double passBand = 0.03;             ///< windowed-sinc pass band
    double targetReduction = 0.02;      ///< fraction of triangles decimated; 0 or below skips it
    double featureAngle = 110.0;        ///< degrees, for the normals
    double maximumMagnification = 2.5;  ///< cap of the per-axis resampling; 1 or below skips it
    double smoothingDeviation = 0.65;   ///< Gaussian before contouring; 0 or below skips it
    bool preserveTopology = true;       ///< the decimation keeps the topology
    bool cleanMask = true;              ///< CleanMaskImage (defaults) first
    bool smoothSurface = true;          ///< run the windowed-sinc smoothing
    bool resample = true;               ///< run the resampling
};

/// The labelled value of a mask whose largest value is `maximo`.
inline double valorRotuloMascara(double maximo) {
    return maximo > 1.5 ? 5.0 : 1.0;
}

/// The largest value of the image's point scalars over their components;
/// false when there are none.
bool maiorValorMascara(vtkImageData* mascara, double& maximo);

/// Closing (kernel size, open 0, close v), Gaussian (radius factor 1.5) and
/// threshold at v x fraction: a new unsigned 8-bit image of 0 and v.
vtkSmartPointer<vtkImageData> CleanMaskImage(vtkImageData* mascara, const MaskCleanupOptions& opcoes);

/// Optional clean-up, a float cast, resampling toward the finest spacing
/// (each axis by spacing / max(finest spacing, 0.001 mm), clamped to [1,
/// maximum magnification]), a Gaussian (radius factor 2), flying edges at
/// 0.5 v, windowed-sinc smoothing, decimation and point normals: a new
/// surface, without points when there is none.
vtkSmartPointer<vtkPolyData> BuildMaskSurface(vtkImageData* mascara, const MaskSurfaceOptions& opcoes);

/// The resampling factor of each axis for `espacamento` (the BuildMaskSurface
/// rule); all 1 when `maximo` is 1 or below.
void fatoresReamostragemMascara(const double espacamento[3], double maximo, double fatores[3]);

/// How far, in voxels of the mask, BuildMaskSurface with default options
/// reaches from a labelled voxel: beyond that margin a mask cut to its
/// labelled box gives the same surface as the whole mask.
inline constexpr int kAlcanceSuperficieMascara = 6;
