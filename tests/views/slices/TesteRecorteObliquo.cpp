// The part of the study inside the crop as an image of its own, on 16-bit
// and float volumes: the slab behind a slice averages ceil(thickness /
// step) slices, the angled crop resamples the oriented box on the crop
// frame (one sample along a thin axis, the identity direction with
// untilted views, every voxel at the world point it was sampled from), and
// the axis-aligned block reads -1500 outside the source.
#include "EstudoVistas.h"

#include "app/Ponto3d.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/RecorteObliquo.h"
#include "volume/RecorteVolume.h"

#include <vtkCamera.h>
#include <vtkImageCast.h>
#include <vtkImageResliceMapper.h>
#include <vtkMath.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkSmartVolumeMapper.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace ozra::teste;

namespace {

vtkSmartPointer<vtkImageData> comoTipo(vtkImageData* im, int tipo) {
    if (tipo == VTK_SHORT) return im;
    vtkNew<vtkImageCast> c;
    c->SetInputData(im);
    c->SetOutputScalarType(tipo);
    c->Update();
    return c->GetOutput();
}

/// A study over `imagem` whose volume mapper reads it.
struct Estudo {
    explicit Estudo(vtkSmartPointer<vtkImageData> imagem, const QList<int>& panes = {1, 2, 3}) : e(panes, 120, imagem) {
        e.estudo.mapperVolume->SetInputConnection(e.estudo.estagioImagem->GetOutputPort());
        e.estudo.volume->SetMapper(e.estudo.mapperVolume);
        e.estudo.resetarCaixaRecorte();
    }
    void caixa(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
        double* c = e.cortes->caixaRecorte;
        c[0] = xmin, c[1] = ymin, c[2] = xmax, c[3] = ymax, c[4] = zmin, c[5] = zmax;
        atualizarCentroTamanho(c);
    }
    /// The angled crop: centre and sizes along the crop frame axes.
    void caixaAngulada(const double centro[3], const double tamanhos[3]) {
        e.estudo.recorteLigado = e.estudo.recorteAngulado = true;
        double* c = e.cortes->caixaRecorte;
        for (int i = 0; i < 3; ++i) c[6 + i] = centro[i], c[9 + i] = tamanhos[i];
        e.estudo.atualizarLimitesRecorte();
    }
    /// The sagittal and coronal planes turned by `graus` about z.
    void girarVistas(double graus) {
        const double a = vtkMath::RadiansFromDegrees(graus);
        e.cortes->sagital->planoCorte()->SetNormal(std::cos(a), std::sin(a), 0);
        e.cortes->coronal->planoCorte()->SetNormal(-std::sin(a), std::cos(a), 0);
    }
    vtkSmartPointer<vtkImageData> extrair(int fonte = 1) {
        auto d = vtkSmartPointer<vtkImageData>::New();
        e.estudo.extrairRecorteObliquo(fonte, d);
        return d;
    }
    EstudoVistas e;
};

double valor(vtkImageData* im, int i, int j, int k) {
    return im->GetScalarComponentAsDouble(i, j, k, 0);
}

/// The world point of voxel (i, j, k): origin + direction x (index x spacing).
void mundo(vtkImageData* im, const double ijk[3], double p[3]) {
    double o[3], s[3];
    im->GetOrigin(o);
    im->GetSpacing(s);
    vtkMatrix3x3* d = im->GetDirectionMatrix();
    for (int r = 0; r < 3; ++r) {
        p[r] = o[r];
        for (int c = 0; c < 3; ++c) p[r] += d->GetElement(r, c) * ijk[c] * s[c];
    }
}

class RecorteObliquo : public testing::TestWithParam<int> {};

TEST_P(RecorteObliquo, TheSlabIsTheMeanOverCeilThicknessOverStepSlices) {
    // One bright slice at z = 8 mm; the slab centred on it averages it with
    // dark ones, so its value tells how many slices were taken.
    const struct {
        double espacamentoZ, espessura;
        int fatias;
    } casos[] = {{1, 5, 5}, {0.5, 2.4, 5}, {1, 2.2, 3}, {0.5, 0, 1}, {1, -4, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.espacamentoZ << " " << c.espessura);
        auto im = vtkSmartPointer<vtkImageData>::New();
        im->SetDimensions(24, 24, 32);
        im->SetSpacing(1, 1, c.espacamentoZ);
        im->AllocateScalars(VTK_SHORT, 1);
        auto* v = static_cast<short*>(im->GetScalarPointer());
        const int claro = static_cast<int>(std::lround(8 / c.espacamentoZ));
        for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i) v[i] = i / (24 * 24) == claro ? 1000 : 0;
        Estudo r(comoTipo(im, GetParam()));
        r.e.cortes->moverCortes(12, 12, 8);
        r.e.estudo.fatiaRecorte = 3;
        r.e.cortes->axial->mapper->SetSlabThickness(c.espessura);
        r.e.cortes->axial->mapper->SetSlabTypeToMean();
        auto d = r.extrair();
        int dim[3];
        d->GetDimensions(dim);
        ASSERT_EQ(dim[2], 1);
        ASSERT_GE(dim[0], 20);
        ASSERT_GE(dim[1], 20);
        EXPECT_NEAR(valor(d, dim[0] / 2, dim[1] / 2, 0), 1000.0 / c.fatias, 0.6);
    }
}

TEST_P(RecorteObliquo, ASlabWhoseViewIsMissingGivesTheAxisAlignedBlock) {
    Estudo r(comoTipo(fantasma(), GetParam()), {1, 3});  // no sagittal view
    r.e.estudo.fatiaRecorte = 2;
    r.caixa(10, 20, 10, 30, 10, 40);
    auto d = r.extrair();
    int dim[3];
    d->GetDimensions(dim);
    EXPECT_EQ(dim[0], 11);
    EXPECT_EQ(dim[1], 21);
    EXPECT_EQ(dim[2], 31);
}

TEST_P(RecorteObliquo, TheAngledCropResamplesTheOrientedBoxOnTheCropFrame) {
    Estudo r(comoTipo(fantasma(), GetParam()));
    // A box thinner than one voxel along X gets one sample there; untilted
    // views give the identity direction and voxel centres symmetric about
    // the box centre.
    const double centro[3] = {32, 30, 28}, tamanhos[3] = {0.4, 10, 20.5};
    r.caixaAngulada(centro, tamanhos);
    auto d = r.extrair();
    int ext[6];
    d->GetExtent(ext);
    const int esperado[6] = {0, 0, 0, 9, 0, 20};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ext[i], esperado[i]) << i;
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(d->GetDirectionMatrix()->GetElement(i / 3, i % 3), i % 4 == 0);
    EXPECT_DOUBLE_EQ(d->GetOrigin()[0], 32);
    EXPECT_DOUBLE_EQ(d->GetOrigin()[1], 30 - 4.5);
    EXPECT_DOUBLE_EQ(d->GetOrigin()[2], 28 - 10);
    EXPECT_EQ(d->GetScalarType(), GetParam());
    // Voxel (0, 5, 3) stands at (32, 30.5, 21): inside the cube.
    EXPECT_NEAR(valor(d, 0, 5, 3), 1000, 1e-3);
}

TEST_P(RecorteObliquo, TheAngledCropPlacesEachVoxelAtTheWorldPointItWasSampledFrom) {
    for (double graus : {0.0, 25.0, -40.0}) {
        SCOPED_TRACE(graus);
        Estudo r(comoTipo(fantasma(), GetParam()));
        r.girarVistas(graus);
        const double centro[3] = {25, 37, 30}, tamanhos[3] = {17, 15, 13};
        r.caixaAngulada(centro, tamanhos);
        auto d = r.extrair();
        // The bright marker's centre of mass, mapped back through the
        // image's own geometry, is the marker's world centre.
        double soma = 0, c[3] = {0, 0, 0};
        int dim[3];
        d->GetDimensions(dim);
        for (int k = 0; k < dim[2]; ++k)
            for (int j = 0; j < dim[1]; ++j)
                for (int i = 0; i < dim[0]; ++i) {
                    const double w = valor(d, i, j, k) - 1000;
                    if (w <= 0) continue;
                    const double ijk[3] = {double(i), double(j), double(k)};
                    double p[3];
                    mundo(d, ijk, p);
                    for (int e = 0; e < 3; ++e) c[e] += w * p[e];
                    soma += w;
                }
        ASSERT_GT(soma, 0);
        for (int e = 0; e < 3; ++e) EXPECT_NEAR(c[e] / soma, kMarcador[e], 0.25) << e;
        // The direction holds the crop frame axes.
        Ponto3d X, Y, Z;
        r.e.estudo.eixosRecorte(X, Y, Z);
        EXPECT_NEAR(d->GetDirectionMatrix()->GetElement(0, 0), X.x, 1e-12);
        EXPECT_NEAR(d->GetDirectionMatrix()->GetElement(1, 0), X.y, 1e-12);
        EXPECT_NEAR(std::cos(vtkMath::RadiansFromDegrees(graus)), X.x, 1e-9);
    }
}

TEST_P(RecorteObliquo, TheAxisAlignedBlockIsIndexedFromTheImageOriginAndReadsMinus1500Outside) {
    auto im = comoTipo(fantasma(), GetParam());
    im->SetOrigin(100, -50, 20);
    Estudo r(im);
    r.e.estudo.recorteLigado = true;
    // From 5 voxels before the source's first x to inside the cube.
    r.caixa(95, 125, -50 + 30, -50 + 45, 20 + 25.5, 20 + 40);
    auto d = r.extrair();
    int dim[3];
    d->GetDimensions(dim);
    ASSERT_EQ(dim[0], 31);
    ASSERT_EQ(dim[1], 16);
    ASSERT_EQ(dim[2], 16);  // trunc(25.5) = 25 .. 40
    EXPECT_EQ(d->GetScalarType(), GetParam());
    EXPECT_EQ(d->GetNumberOfScalarComponents(), 1);
    EXPECT_DOUBLE_EQ(d->GetOrigin()[0], 95);
    EXPECT_DOUBLE_EQ(d->GetOrigin()[2], 45);
    for (int k = 0; k < dim[2]; ++k)
        for (int j = 0; j < dim[1]; ++j)
            for (int i = 0; i < dim[0]; ++i) {
                const double esperado = i < 5 ? -1500 : valor(im, i - 5, 30 + j, 25 + k);
                ASSERT_EQ(valor(d, i, j, k), esperado) << i << " " << j << " " << k;
            }
    // The marker stands at its world place in the block.
    const double ijk[3] = {kMarcador[0] + 5, kMarcador[1] - 30, kMarcador[2] - 25};
    double p[3];
    mundo(d, ijk, p);
    EXPECT_EQ(valor(d, 26, 11, 6), 3000);
    EXPECT_DOUBLE_EQ(p[0], 100 + kMarcador[0]);
    EXPECT_DOUBLE_EQ(p[1], -50 + kMarcador[1]);
    EXPECT_DOUBLE_EQ(p[2], 20 + kMarcador[2]);
    // Beyond the source on every side: all -1500.
    r.caixa(200, 203, 0, 1, 0, 1);
    d = r.extrair();
    EXPECT_EQ(d->GetNumberOfPoints(), 4 * 2 * 2);
    EXPECT_EQ(d->GetScalarRange()[0], -1500);
    EXPECT_EQ(d->GetScalarRange()[1], -1500);
}

TEST_P(RecorteObliquo, ABadBoxOrSourceLeavesTheDestinationAlone) {
    Estudo r(comoTipo(fantasma(), GetParam()));
    r.e.estudo.recorteLigado = true;
    auto d = vtkSmartPointer<vtkImageData>::New();
    d->SetDimensions(2, 2, 2);
    d->AllocateScalars(VTK_SHORT, 1);
    r.caixa(10, 5, 0, 10, 0, 10);  // inverted
    r.e.estudo.extrairRecorteObliquo(1, d);
    EXPECT_EQ(d->GetNumberOfPoints(), 8);
    r.caixa(0, std::nan(""), 0, 10, 0, 10);
    r.e.estudo.extrairRecorteObliquo(1, d);
    EXPECT_EQ(d->GetNumberOfPoints(), 8);
    r.caixa(0, 10, 0, 10, 0, 10);
    r.e.estudo.extrairRecorteObliquo(2, d);  // no second volume
    EXPECT_EQ(d->GetNumberOfPoints(), 8);
    r.e.estudo.extrairRecorteObliquo(0, nullptr);
    // The shown image: without a 3D view, the current image.
    EXPECT_EQ(r.e.estudo.imagemExibida(), r.e.estudo.imagemAtual());
    r.e.estudo.extrairRecorteObliquo(0, d);
    EXPECT_EQ(d->GetNumberOfPoints(), 11 * 11 * 11);
}

INSTANTIATE_TEST_SUITE_P(Tipos, RecorteObliquo, testing::Values(VTK_SHORT, VTK_FLOAT),
                         [](const testing::TestParamInfo<int>& i) {
                             return std::string(i.param == VTK_SHORT ? "Int16" : "Float");
                         });

TEST(EixosReslicePlanoCorte, TheFrameFacesTheCameraAndFollowsItsViewUp) {
    EstudoVistas e({1, 2, 3}, 120);
    vtkNew<vtkMatrix4x4> m;
    Ponto3d o, n;
    EXPECT_FALSE(eixosReslicePlanoCorte(nullptr, m, o, n));
    EXPECT_FALSE(eixosReslicePlanoCorte(e.cortes->axial, nullptr, o, n));
    for (CCorte2d* v : {e.cortes->coronal, e.cortes->sagital, e.cortes->axial}) {
        ASSERT_TRUE(eixosReslicePlanoCorte(v, m, o, n));
        vtkCamera* c = v->renderer->GetActiveCamera();
        double d[3], up[3], x[3], y[3], z[3];
        c->GetDirectionOfProjection(d);
        c->GetViewUp(up);
        for (int i = 0; i < 3; ++i) x[i] = m->GetElement(i, 0), y[i] = m->GetElement(i, 1), z[i] = m->GetElement(i, 2);
        EXPECT_LT(vtkMath::Dot(z, d), 0) << "the normal points towards the camera";
        EXPECT_NEAR(vtkMath::Norm(x), 1, 1e-12);
        EXPECT_NEAR(vtkMath::Dot(x, z), 0, 1e-12);
        EXPECT_NEAR(vtkMath::Dot(y, z), 0, 1e-12);
        double cruz[3];
        vtkMath::Cross(x, y, cruz);
        EXPECT_NEAR(vtkMath::Dot(cruz, z), 1, 1e-12) << "right-handed";
        EXPECT_GT(vtkMath::Dot(y, up), 0.99);
        const double* origem = v->planoCorte()->GetOrigin();
        EXPECT_DOUBLE_EQ(m->GetElement(0, 3), origem[0]);
        EXPECT_DOUBLE_EQ(o.z, origem[2]);
        EXPECT_DOUBLE_EQ(n.x, z[0]);
    }
    // A view-up along the normal takes another axis.
    vtkCamera* c = e.cortes->axial->renderer->GetActiveCamera();
    double d[3];
    c->GetDirectionOfProjection(d);
    c->SetViewUp(d);
    ASSERT_TRUE(eixosReslicePlanoCorte(e.cortes->axial, m, o, n));
    EXPECT_NEAR(std::abs(m->GetElement(0, 1)) + std::abs(m->GetElement(1, 1)), 1, 1e-9);
}

}  // namespace

// The 3D pane and the slice views take the part inside the crop box.
TEST(RecorteObliquo3d, TheCropBecomesTheInputOfThe3dPaneAndTheSliceViews) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(24, 24, 24);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i) v[i] = static_cast<short>(i % 24);
    Estudo r(im);
    CVolume3d vista(&r.e.estudo);
    r.e.estudo.volume3d = &vista;
    r.caixa(4, 12, 2, 10, 6, 14);
    vista.usarRecorteObliquo();
    ASSERT_NE(vista.imagemOriginal, nullptr);
    int d[3];
    vista.imagemOriginal->GetDimensions(d);
    EXPECT_LT(d[0], 24);
    EXPECT_GE(d[0], 8);
    // The crop's first voxel is the source's voxel at x = 4.
    const int* e = vista.imagemOriginal->GetExtent();
    EXPECT_EQ(vista.imagemOriginal->GetScalarComponentAsDouble(e[0], e[2], e[4], 0), 4);
    auto* entrada = vtkImageData::SafeDownCast(r.e.estudo.mapperVolume->GetInputDataObject(0, 0));
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->GetDimensions()[0], d[0]);
    for (CCorte2d* c : {r.e.cortes->axial, r.e.cortes->sagital, r.e.cortes->coronal})
        EXPECT_EQ(vtkImageData::SafeDownCast(c->mapper->GetInputDataObject(0, 0))->GetNumberOfPoints(),
                  vista.imagemOriginal->GetNumberOfPoints());
    // An inverted box yields nothing: the input stays.
    r.caixa(12, 4, 2, 10, 6, 14);
    vtkImageData* antes = vista.imagemOriginal;
    vista.usarRecorteObliquo();
    EXPECT_EQ(vista.imagemOriginal.Get(), antes);
    r.e.estudo.volume3d = nullptr;
}
