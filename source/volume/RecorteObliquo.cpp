// The part of the study inside the current crop as an image of its own:
// the slab behind a slice in that slice's frame, the oriented box of the
// angled crop resampled on the crop frame, or the block of voxels inside
// the axis-aligned box.
#include "volume/RecorteObliquo.h"

#include "app/Lados.h"
#include "app/Ponto3d.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkMath.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Lengths and spacings below this count as zero, so they are neither normalised nor divided by.
constexpr double kZero = 1e-6;
/// What a voxel of the box outside the source reads.
constexpr double kSemDados = -1500;

CCorte2d* vistaDoTipo(const CCortesMPR* c, int tipo) {
    if (!c) return nullptr;
    return tipo == kLadoCoronal   ? c->coronal
           : tipo == kLadoSagital ? c->sagital
           : tipo == kLadoAxial   ? c->axial
                                  : nullptr;
}

// Brings the producer up to date before reading its output, so the crop is not cut from stale
// voxels. Null without a mapper or when the input is not an image.
vtkImageData* entradaMapper(vtkSmartVolumeMapper* m) {
    if (!m) return nullptr;
    if (vtkAlgorithm* produtor = m->GetInputAlgorithm()) produtor->Update();
    return vtkImageData::SafeDownCast(m->GetInputDataObject(0, 0));
}

void espacamento(vtkImageData* im, double s[3]) {
    im->GetSpacing(s);
}

/// The block [i0, i0 + n) of `fonte` (first component) into `r`'s voxels,
/// -1500 where the source has no voxel.
template <class T>
void copiarBloco(vtkImageData* fonte, const int i0[3], vtkImageData* r) {
    int ext[6], n[3];
    fonte->GetExtent(ext);
    r->GetDimensions(n);
    const int componentes = fonte->GetNumberOfScalarComponents();
    vtkIdType inc[3];
    fonte->GetIncrements(inc);
    const T* origem = static_cast<const T*>(fonte->GetScalarPointer());
    T* destino = static_cast<T*>(r->GetScalarPointer());
    const T vazio = static_cast<T>(kSemDados);
    for (int k = 0; k < n[2]; ++k) {
        const int z = i0[2] + k;
        const bool zDentro = z >= ext[4] && z <= ext[5];
        for (int j = 0; j < n[1]; ++j) {
            const int y = i0[1] + j;
            const bool dentro = zDentro && y >= ext[2] && y <= ext[3];
            // The row offset counts one component per voxel and no gaps, which fits the
            // single-component image that the caller allocates.
            T* linha = destino + (static_cast<vtkIdType>(k) * n[1] + j) * n[0];
            if (!dentro) {
                std::fill(linha, linha + n[0], vazio);
                continue;
            }
            // The scalar pointer stands at the first voxel of the source extent, so indices are
            // taken relative to that extent. With an extent starting at x = 10 and 3 components, x
            // = 12 reads base[6], the first component of the third voxel.
            const T* base = origem + (z - ext[4]) * inc[2] + (y - ext[2]) * inc[1];
            for (int i = 0; i < n[0]; ++i) {
                const int x = i0[0] + i;
                linha[i] = x >= ext[0] && x <= ext[1] ? base[(x - ext[0]) * componentes] : vazio;
            }
        }
    }
}

}  // namespace

bool eixosReslicePlanoCorte(const CCorte2d* vista, vtkMatrix4x4* eixos, Ponto3d& origem, Ponto3d& normal) {
    if (!vista || !eixos || !vista->planoCorte()) return false;
    vtkNew<vtkPlane> plano;
    vista->copiarPlano(plano, false);
    double o[3], n[3], up[3] = {0, 1, 0};
    plano->GetOrigin(o);
    plano->GetNormal(n);
    if (vtkMath::Normalize(n) < kZero) return false;
    if (vtkCamera* camera = vista->renderer ? vista->renderer->GetActiveCamera() : nullptr) {
        double u[3];
        camera->GetViewUp(u);
        // A view-up of no length is ignored and the default (0, 1, 0) stays.
        if (vtkMath::Normalize(u) >= kZero) std::copy(u, u + 3, up);
        double p[3], f[3], d[3];
        camera->GetPosition(p);
        camera->GetFocalPoint(f);
        vtkMath::Subtract(p, f, d);
        // d runs from the focal point to the camera, so a negative product means the normal points
        // away from the viewer. With n = (0, 0, 1) and the camera 500 mm down the z axis the
        // product is -500, and n becomes (0, 0, -1).
        if (vtkMath::Norm(d) >= kZero && vtkMath::Dot(n, d) < 0)
            for (double& c : n) c = -c;
    }
    double x[3], y[3];
    vtkMath::Cross(up, n, x);
    // The cross product vanishes when up lies along n. The x axis then replaces up, or the y axis
    // when n itself runs mostly along x, so the second product has a usable length.
    if (vtkMath::Norm(x) < kZero) {
        const double outro[3] = {std::abs(n[0]) > 0.9 ? 0.0 : 1.0, std::abs(n[0]) > 0.9 ? 1.0 : 0.0, 0.0};
        vtkMath::Cross(outro, n, x);
        if (vtkMath::Norm(x) < kZero) return false;
    }
    vtkMath::Normalize(x);
    // This order keeps the frame right-handed: n = (0, 0, 1) with up (0, 1, 0) gives x = (1, 0, 0)
    // and y = (0, 1, 0).
    vtkMath::Cross(n, x, y);
    if (vtkMath::Normalize(y) < kZero) return false;
    // The outputs are written only from here on, after the last test that can fail.
    eixos->Identity();
    for (int i = 0; i < 3; ++i) {
        eixos->SetElement(i, 0, x[i]);
        eixos->SetElement(i, 1, y[i]);
        eixos->SetElement(i, 2, n[i]);
        eixos->SetElement(i, 3, o[i]);
    }
    origem = Ponto3d{o[0], o[1], o[2]};
    normal = Ponto3d{n[0], n[1], n[2]};
    return true;
}

// The edited image of the 3D view wins over the study's own as long as it holds points.
vtkImageData* CVolumeCTR::imagemExibida() {
    if (volume3d && volume3d->imagemEditada && volume3d->imagemEditada->GetNumberOfPoints() > 0)
        return volume3d->imagemEditada;
    return imagemAtual();
}

// Source 0 is the image on display, 1 and 2 are the inputs of the two volume mappers, and any
// other number gives nothing. The forms are tried in order: slab, angled box, aligned block. A
// slab whose view has no usable frame falls through to the aligned block, not to the angled box.
// On every early return without a result `destino` keeps its contents.
void CVolumeCTR::extrairRecorteObliquo(int fonte, vtkImageData* destino) {
    vtkImageData* origem = fonte == 0   ? imagemExibida()
                           : fonte == 1 ? entradaMapper(mapperVolume)
                           : fonte == 2 ? entradaMapper(mapperVolume2)
                                        : nullptr;
    if (!origem || !destino || origem->GetNumberOfPoints() == 0 || !origem->GetPointData()->GetScalars()) return;
    double s[3];
    espacamento(origem, s);

    // The slab behind the sliced view, in that view's own frame.
    if (fatiaRecorte != 0) {
        CCorte2d* vista = vistaDoTipo(cortes, fatiaRecorte);
        vtkNew<vtkMatrix4x4> eixos;
        Ponto3d o, n;
        if (vista && eixosReslicePlanoCorte(vista, eixos, o, n)) {
            // The step along the normal: the spacing seen along it.
            double h = std::sqrt(n.x * s[0] * n.x * s[0] + n.y * s[1] * n.y * s[1] + n.z * s[2] * n.z * s[2]);
            // Falls back to the largest spacing and then to 1, so the slab thickness below is not
            // divided by zero. With spacings of 0.5, 0.5 and 1 and a normal along z, the step is
            // 1.
            if (h < kZero) h = std::max({std::abs(s[0]), std::abs(s[1]), std::abs(s[2])});
            if (h < kZero) h = 1;
            double espessura = 0;
            int tipo = VTK_IMAGE_SLAB_MEAN;
            if (vista->mapper) {
                espessura = std::max(0.0, vista->mapper->GetSlabThickness());
                tipo = vista->mapper->GetSlabType();
            }
            vtkNew<vtkImageReslice> r;
            r->SetInputData(origem);
            r->SetOutputDimensionality(2);
            r->SetInterpolationModeToLinear();
            // The output grows to take in the whole turned slice, so its corners are not cut off.
            r->AutoCropOutputOn();
            r->SetResliceAxes(eixos);
            r->SetSlabMode(tipo);
            // One sample per step through the slab: 5 mm at a step of 0.5 gives 10 slices, and a
            // thickness of 0 still gives one.
            r->SetSlabNumberOfSlices(std::max(1, static_cast<int>(std::ceil(espessura / h))));
            r->Update();
            destino->DeepCopy(r->GetOutput());
            return;
        }
    }

    // The oriented box of the angled crop, resampled on the crop frame.
    if (fatiaRecorte == 0 && recorteAnguladoAtivo() && cortes) {
        const double* c = cortes->caixaRecorte;
        const QList<vtkSmartPointer<vtkPlane>> planos = planosCaixaObliqua(c);
        if (planos.size() == 6) {
            double X[3], Y[3], Z[3];
            // The planes come in pairs along X, Y and Z, and the first of each pair has the axis
            // itself as its normal, hence the indices 0, 2 and 4.
            planos[0]->GetNormal(X);
            planos[2]->GetNormal(Y);
            planos[4]->GetNormal(Z);
            double sp[3];
            for (int e = 0; e < 3; ++e) sp[e] = s[e] < kZero ? 1 : s[e];
            int ultimo[3];
            // The last voxel index along each axis, with at least one voxel kept: 50 mm at a
            // spacing of 0.5 gives 100 voxels, so 99.
            for (int e = 0; e < 3; ++e)
                ultimo[e] = std::max(1, static_cast<int>(std::ceil(std::abs(c[9 + e]) / sp[e]))) - 1;
            double canto[3];
            // Steps back from the box centre by half the distance between the first and last voxel
            // centres. For last index 99 at 0.5 that is 24.75 mm, which leaves the samples evenly
            // placed about the centre.
            for (int i = 0; i < 3; ++i)
                canto[i] = c[6 + i] - ultimo[0] * sp[0] / 2 * X[i] - ultimo[1] * sp[1] / 2 * Y[i] -
                           ultimo[2] * sp[2] / 2 * Z[i];
            vtkNew<vtkMatrix4x4> eixos;
            vtkNew<vtkMatrix3x3> direcao;
            for (int i = 0; i < 3; ++i) {
                eixos->SetElement(i, 0, X[i]);
                eixos->SetElement(i, 1, Y[i]);
                eixos->SetElement(i, 2, Z[i]);
                eixos->SetElement(i, 3, canto[i]);
                direcao->SetElement(i, 0, X[i]);
                direcao->SetElement(i, 1, Y[i]);
                direcao->SetElement(i, 2, Z[i]);
            }
            vtkNew<vtkImageReslice> r;
            r->SetInputData(origem);
            r->SetResliceAxes(eixos);
            r->SetOutputDimensionality(3);
            r->SetOutputExtent(0, ultimo[0], 0, ultimo[1], 0, ultimo[2]);
            r->SetOutputSpacing(sp);
            // The origin is zero because the reslice axes already carry the corner as their
            // translation.
            r->SetOutputOrigin(0, 0, 0);
            r->SetInterpolationModeToLinear();
            r->Update();
            destino->DeepCopy(r->GetOutput());
            // The resliced image knows only its own frame, so the corner and the directions are
            // put back to place it in the world. This comes after the copy, which would overwrite
            // both.
            destino->SetOrigin(canto);
            destino->SetDirectionMatrix(direcao);
            return;
        }
    }

    // The block of source voxels inside the axis-aligned box: the source's
    // own grid, indexed from its origin.
    if (!cortes) return;
    const double* c = cortes->caixaRecorte;
    // The crop box is stored as xmin, ymin, xmax, ymax, zmin, zmax, not in VTK's order.
    const double minimo[3] = {c[0], c[1], c[4]}, maximo[3] = {c[2], c[3], c[5]};
    double o[3];
    origem->GetOrigin(o);
    int i0[3], n[3];
    for (int e = 0; e < 3; ++e) {
        // A zero spacing puts both ends at index 0 instead of dividing by zero.
        const double d = s[e] == 0 ? 0 : 1 / s[e];
        // Both ends are truncated and both count: from 10.7 to 12.2 mm, at a spacing of 0.5 and an
        // origin of 0, the indices are 21 to 24, which makes 4 voxels.
        const double a = std::trunc((minimo[e] - o[e]) * d), b = std::trunc((maximo[e] - o[e]) * d);
        // A box that is not finite, inverted or beyond any index gives no block.
        if (!std::isfinite(a) || !std::isfinite(b) || b < a || std::abs(a) > std::numeric_limits<int>::max() / 2 ||
            std::abs(b) > std::numeric_limits<int>::max() / 2 || b - a >= std::numeric_limits<int>::max() / 2)
            return;
        // The block is not clamped to the source: copiarBloco fills whatever part of it lies
        // outside.
        i0[e] = static_cast<int>(a);
        n[e] = static_cast<int>(b - a) + 1;
    }
    vtkNew<vtkImageData> r;
    r->SetExtent(0, n[0] - 1, 0, n[1] - 1, 0, n[2] - 1);
    r->SetSpacing(s);
    // The block's first voxel stands where it stood in the source.
    r->SetOrigin(o[0] + i0[0] * s[0], o[1] + i0[1] * s[1], o[2] + i0[2] * s[2]);
    r->AllocateScalars(origem->GetScalarType(), 1);
    switch (origem->GetScalarType()) {
        // Picks the copy for the scalar type. The block is built in `r`, so an unsupported type
        // returns with `destino` as it was.
        vtkTemplateMacro(copiarBloco<VTK_TT>(origem, i0, r));
        default: return;
    }
    destino->DeepCopy(r);
}
