#pragma once
// The surface of an image between two CT values, as the special geometry
// and the mesh export build it: an optional resample and Gaussian
// smoothing of the image, the iso-surfaces at both values, normals,
// cleaning, a windowed-sinc smoothing, the largest connected region, an
// optional hole filling and the triangulation, whose enclosed volume is
// returned; the mesh is then turned 180 degrees about x and/or y on
// request.
//
// Coordinates: the image's world millimetres (its origin and spacing; the
// direction matrix is not read, callers hand an axis-aligned image). The
// turned mesh is in the same millimetres after the turn about the world
// axes through (0, 0, 0).
//
// Each stage is its own function so the benchmark times it against the
// bare library filter on the same input. Every stage takes its input
// without copying it and hands back the filter's own output; an empty
// input gives an empty output. Bad parameters (a resample factor that is
// not above 0, a smoothing that is not above 0 or not finite) skip the
// stage.

#include <vtkSmartPointer.h>

class vtkImageData;
class vtkPolyData;

namespace malhaLimiar {

/// The magnification (8 - nivel) x 10 / 100 on each axis; null when nivel
/// is 0 or the factor is not above 0 (the stage is skipped).
vtkSmartPointer<vtkImageData> reamostrar(vtkImageData* imagem, double nivel);
/// Gaussian smoothing, radius factor 3, standard deviation `desvio` mm of
/// voxels on each axis; null when `desvio` is not above 0.
vtkSmartPointer<vtkImageData> suavizar(vtkImageData* imagem, double desvio);
/// The iso-surfaces at the given values (flying edges: the marching-cubes
/// case table; no normals, no scalars). A one-slice image (the slab crop's)
/// gives its contour lines instead; an image flat along x or y nothing.
vtkSmartPointer<vtkPolyData> isoSuperficie(vtkImageData* imagem, const double* valores, int n);
/// Point normals with the feature angle (degrees).
vtkSmartPointer<vtkPolyData> normais(vtkPolyData* malha, double anguloNormais);
/// Coincident points merged, degenerate cells removed.
vtkSmartPointer<vtkPolyData> limpar(vtkPolyData* malha);
/// Windowed-sinc smoothing with the library's iterations and pass band,
/// non-manifold smoothing and normalised coordinates on.
vtkSmartPointer<vtkPolyData> suavizarMalha(vtkPolyData* malha);
/// The largest connected region.
vtkSmartPointer<vtkPolyData> maiorRegiao(vtkPolyData* malha);
/// Holes closed up to a bounding radius of 1000000 mm (all of them).
vtkSmartPointer<vtkPolyData> fecharBuracos(vtkPolyData* malha);
/// Triangles only: points and lines the cleaning leaves are dropped, except
/// a mesh of lines alone (a slab's contours), which stays.
vtkSmartPointer<vtkPolyData> triangular(vtkPolyData* malha);
/// The volume the triangles enclose, mm³; 0 for a mesh without triangles.
double volumeFechado(vtkPolyData* triangulos);
/// Turned 180 degrees about x and/or y; the input itself when neither.
vtkSmartPointer<vtkPolyData> girar(vtkPolyData* malha, bool girarX, bool girarY);

}  // namespace malhaLimiar

/// The whole pipeline on `imagem` (not changed): the surfaces at `inferior`
/// and `superior`, resampled by level `reducao` (0 none), the image smoothed
/// with standard deviation `suavizacao` / 10 (0 none), normals with
/// `anguloNormais`, holes filled with `preencherBuracos`; the result is
/// copied into `saida` (when not null), turned as asked. Returns the
/// enclosed volume in mm³; 0 and an empty `saida` for a null image or when
/// no surface crosses the image.
double gerarMalhaLimiar(vtkImageData* imagem, double inferior, double superior, bool girarX, vtkPolyData* saida,
                        double reducao, double suavizacao, bool girarY, double anguloNormais, bool preencherBuracos);
