// The threshold surface pipeline (see MalhaLimiar.h). Flying edges stands
// in for the contour filter: the same triangles from the marching-cubes
// case table, several times faster on a whole study.
#include "volume/MalhaLimiar.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkCleanPolyData.h>
#include <vtkFillHolesFilter.h>
#include <vtkFlyingEdges2D.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageResample.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataNormals.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <cmath>
#include <vector>

namespace {

bool vazia(vtkPolyData* m) {
    return !m || m->GetNumberOfPoints() == 0 || m->GetNumberOfCells() == 0;
}

vtkSmartPointer<vtkPolyData> malhaVazia() {
    return vtkSmartPointer<vtkPolyData>::New();
}

/// Runs `filtro` on `entrada` and keeps its output (the filter goes).
template <class F>
vtkSmartPointer<vtkPolyData> saidaDe(F& filtro, vtkPolyData* entrada) {
    filtro->SetInputData(entrada);
    filtro->Update();
    return filtro->GetOutput();
}

/// The connectivity filter keeps every input point, also those of the
/// regions it dropped: they would widen the mesh's bounds (and the scene's,
/// and the crop box made from it). Only the points the polygons use stay,
/// in their order, with their data.
vtkSmartPointer<vtkPolyData> semPontosSoltos(vtkPolyData* malha) {
    const vtkIdType n = malha->GetNumberOfPoints();
    vtkCellArray* polys = malha->GetPolys();
    std::vector<vtkIdType> novo(static_cast<size_t>(n), -1);
    vtkIdType usados = 0;
    {
        auto it = vtk::TakeSmartPointer(polys->NewIterator());
        for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
            vtkIdType m = 0;
            const vtkIdType* ids = nullptr;
            it->GetCurrentCell(m, ids);
            for (vtkIdType k = 0; k < m; ++k) novo[static_cast<size_t>(ids[k])] = 0;
        }
    }
    for (vtkIdType& i : novo)
        if (i == 0)
            i = usados++;
        else
            i = -1;
    if (usados == n || malha->GetNumberOfVerts() + malha->GetNumberOfLines() + malha->GetNumberOfStrips() > 0)
        return malha;
    auto pontos = vtkSmartPointer<vtkPoints>::New();
    pontos->SetDataType(malha->GetPoints()->GetDataType());
    pontos->SetNumberOfPoints(usados);
    auto saida = vtkSmartPointer<vtkPolyData>::New();
    vtkPointData* entrada = malha->GetPointData();
    saida->GetPointData()->CopyAllocate(entrada, usados);
    for (vtkIdType i = 0; i < n; ++i) {
        const vtkIdType j = novo[static_cast<size_t>(i)];
        if (j < 0) continue;
        pontos->SetPoint(j, malha->GetPoint(i));
        saida->GetPointData()->CopyData(entrada, i, j);
    }
    auto celulas = vtkSmartPointer<vtkCellArray>::New();
    celulas->AllocateExact(polys->GetNumberOfCells(), polys->GetNumberOfConnectivityIds());
    std::vector<vtkIdType> celula;
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
        vtkIdType m = 0;
        const vtkIdType* ids = nullptr;
        it->GetCurrentCell(m, ids);
        celula.resize(static_cast<size_t>(m));
        for (vtkIdType k = 0; k < m; ++k) celula[static_cast<size_t>(k)] = novo[static_cast<size_t>(ids[k])];
        celulas->InsertNextCell(m, celula.data());
    }
    saida->SetPoints(pontos);
    saida->SetPolys(celulas);
    saida->GetCellData()->ShallowCopy(malha->GetCellData());
    return saida;
}

}  // namespace

namespace malhaLimiar {

vtkSmartPointer<vtkImageData> reamostrar(vtkImageData* imagem, double nivel) {
    const double fator = (8 - nivel) * 10 / 100;
    if (!imagem || nivel == 0 || !std::isfinite(fator) || fator <= 0) return nullptr;
    vtkNew<vtkImageResample> f;
    f->SetDimensionality(3);
    for (int eixo = 0; eixo < 3; ++eixo) f->SetAxisMagnificationFactor(eixo, fator);
    f->SetInputData(imagem);
    f->Update();
    return f->GetOutput();
}

vtkSmartPointer<vtkImageData> suavizar(vtkImageData* imagem, double desvio) {
    if (!imagem || !std::isfinite(desvio) || desvio <= 0) return nullptr;
    vtkNew<vtkImageGaussianSmooth> f;
    f->SetRadiusFactors(3, 3, 3);
    f->SetStandardDeviations(desvio, desvio, desvio);
    f->SetInputData(imagem);
    f->Update();
    return f->GetOutput();
}

vtkSmartPointer<vtkPolyData> isoSuperficie(vtkImageData* imagem, const double* valores, int n) {
    if (!imagem || imagem->GetNumberOfPoints() == 0 || !imagem->GetPointData()->GetScalars()) return malhaVazia();
    int dim[3];
    imagem->GetDimensions(dim);
    if (dim[2] == 1) {
        // A slab image is one slice: its contour lines, as the contour
        // filter gives them (the 3D form refuses a flat image).
        if (dim[0] < 2 || dim[1] < 2) return malhaVazia();
        vtkNew<vtkFlyingEdges2D> f;
        f->SetNumberOfContours(n);
        for (int i = 0; i < n; ++i) f->SetValue(i, valores[i]);
        f->ComputeScalarsOff();
        f->SetInputData(imagem);
        f->Update();
        return f->GetOutput();
    }
    if (dim[0] < 2 || dim[1] < 2) return malhaVazia();
    vtkNew<vtkFlyingEdges3D> f;
    f->SetNumberOfContours(n);
    for (int i = 0; i < n; ++i) f->SetValue(i, valores[i]);
    f->ComputeNormalsOff();
    f->ComputeGradientsOff();
    f->ComputeScalarsOff();
    f->SetInputData(imagem);
    f->Update();
    return f->GetOutput();
}

vtkSmartPointer<vtkPolyData> normais(vtkPolyData* malha, double anguloNormais) {
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkPolyDataNormals> f;
    f->SetFeatureAngle(anguloNormais);
    return saidaDe(f, malha);
}

vtkSmartPointer<vtkPolyData> limpar(vtkPolyData* malha) {
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkCleanPolyData> f;
    // A grid value equal to the contour value (a resampled 0/1 mask is 0.5
    // halfway between two voxels) gives triangles whose corners coincide:
    // merged, they are dropped, not kept as stray lines and points that
    // leave the surface open.
    f->ConvertPolysToLinesOff();
    f->ConvertLinesToPointsOff();
    return saidaDe(f, malha);
}

vtkSmartPointer<vtkPolyData> suavizarMalha(vtkPolyData* malha) {
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkWindowedSincPolyDataFilter> f;
    // Without these a mesh whose edges meet in three faces (two thresholds
    // touching) keeps spikes, and a study far from the origin loses
    // precision in the filter's polynomial.
    f->NonManifoldSmoothingOn();
    f->NormalizeCoordinatesOn();
    return saidaDe(f, malha);
}

vtkSmartPointer<vtkPolyData> maiorRegiao(vtkPolyData* malha) {
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkPolyDataConnectivityFilter> f;
    f->SetExtractionModeToLargestRegion();
    return semPontosSoltos(saidaDe(f, malha));
}

vtkSmartPointer<vtkPolyData> fecharBuracos(vtkPolyData* malha) {
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkFillHolesFilter> f;
    f->SetHoleSize(1000000);
    return saidaDe(f, malha);
}

vtkSmartPointer<vtkPolyData> triangular(vtkPolyData* malha) {
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkTriangleFilter> f;
    // The cleaning turns collapsed triangles into points and lines; kept,
    // they make the enclosed volume refuse the whole mesh (and give 0).
    // A slab's contour lines are the whole result: they stay.
    f->PassVertsOff();
    f->SetPassLines(malha->GetNumberOfPolys() == 0);
    return saidaDe(f, malha);
}

double volumeFechado(vtkPolyData* triangulos) {
    if (vazia(triangulos) || triangulos->GetNumberOfPolys() == 0) return 0;
    vtkNew<vtkMassProperties> f;
    f->SetInputData(triangulos);
    f->Update();
    return f->GetVolume();
}

vtkSmartPointer<vtkPolyData> girar(vtkPolyData* malha, bool girarX, bool girarY) {
    if (!girarX && !girarY) return malha;
    if (vazia(malha)) return malhaVazia();
    vtkNew<vtkTransform> t;
    if (girarX) t->RotateX(180);
    if (girarY) t->RotateY(180);
    vtkNew<vtkTransformPolyDataFilter> f;
    f->SetTransform(t);
    return saidaDe(f, malha);
}

}  // namespace malhaLimiar

double gerarMalhaLimiar(vtkImageData* imagem, double inferior, double superior, bool girarX, vtkPolyData* saida,
                        double reducao, double suavizacao, bool girarY, double anguloNormais, bool preencherBuracos) {
    using namespace malhaLimiar;
    if (saida) saida->Initialize();
    if (!imagem) return 0;
    vtkSmartPointer<vtkImageData> im = imagem;
    if (vtkSmartPointer<vtkImageData> r = reamostrar(im, reducao)) im = r;
    if (vtkSmartPointer<vtkImageData> s = suavizar(im, suavizacao / 10)) im = s;
    // Two equal values are one surface: twice over it would count its
    // volume twice and leave every triangle doubled.
    const double valores[2] = {inferior, superior};
    vtkSmartPointer<vtkPolyData> m = isoSuperficie(im, valores, inferior == superior ? 1 : 2);
    im = nullptr;
    if (vazia(m)) return 0;
    m = suavizarMalha(limpar(normais(m, anguloNormais)));
    m = maiorRegiao(m);
    if (preencherBuracos) m = fecharBuracos(m);
    m = triangular(m);
    const double volume = volumeFechado(m);
    m = girar(m, girarX, girarY);
    if (saida) saida->DeepCopy(m);
    return volume;
}
