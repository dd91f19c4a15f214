// Surfaces built from the study's volume: how the parameter text reads, the
// region grown from a seed voxel (exact values, clamped seed, negative
// tolerance), and the phantom's block as the mesh of a special geometry
// element: after the element's own 180 degree turn it lies over the block,
// with and without an angled crop, encloses the block's volume and shows
// outlined on the slice views until its outlines are removed.
#include "EstudoVistas.h"

#include "app/Ponto3d.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "volume/RecorteVolume.h"
#include "volume/SuperficieVolume.h"

#include <vtkActor.h>
#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ozra::teste;

namespace {

TEST(SuperficieVolume, TheParameterTextReadsFieldByField) {
    const struct {
        const char* texto;
        bool regiao, valido;
        double campo1, campo2, reamostrar, desvio;
        int iteracoes;
        double angulo;
        bool buracos;
    } casos[] = {
        {"400;3000;4;20;45;1", false, true, 400, 3000, 4, 2, 0, 45, true},
        {"400;3000;4;20;45", false, true, 400, 3000, 4, 2, 0, 45, false},    // no sixth field
        {"400;3000;x;;abc;1.5", false, true, 400, 3000, 0, 0, 0, 0, false},  // not numbers read 0
        {"400;3000", false, true, 400, 3000, 0, 0, 0, 0, false},
        {"100;100;0;100", true, true, 100, 100, 0, 2, 40, 60, false},  // smoothing 100: 40 iterations, sigma 2
        {"10;20;2;0.4;30", true, true, 10, 20, 2, 0.008, 1, 30, false},
        {"10;20;2;7.6", true, true, 10, 20, 2, 0.152, 8, 60, false},
        {"10;20;a;b;c", true, true, 10, 20, 0, 0, 0, 0, false},
        {"10;20;0;-5", true, true, 10, 20, 0, 0, 0, 60, false},
        {"10", true, false, 10, 0, 0, 0, 0, 60, false},
        {"x;10", true, false, 0, 10, 0, 0, 0, 60, false},
        {"10;nan", true, false, 10, 0, 0, 0, 0, 60, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const ParametrosSuperficie p = lerParametrosSuperficie(QString::fromLatin1(c.texto), c.regiao);
        EXPECT_EQ(p.valido, c.valido);
        EXPECT_DOUBLE_EQ(p.campo1, c.campo1);
        EXPECT_DOUBLE_EQ(p.campo2, c.campo2);
        EXPECT_DOUBLE_EQ(p.reamostrar, c.reamostrar);
        EXPECT_NEAR(p.desvio, c.desvio, 1e-12);
        EXPECT_EQ(p.iteracoes, c.iteracoes);
        EXPECT_DOUBLE_EQ(p.anguloNormais, c.angulo);
        EXPECT_EQ(p.preencherBuracos, c.buracos);
    }
}

/// 8 x 8 x 8 voxels of 0 with extent starting at 2: a diagonal chain of 5
/// (touching only by corners) from (2, 2, 2) to (6, 6, 6), a 6 beside its
/// first voxel and a lone 5 away from it.
vtkSmartPointer<vtkImageData> cadeia(int tipo) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetExtent(2, 9, 2, 9, 2, 9);
    im->AllocateScalars(tipo, 2);
    for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i)
        for (int c = 0; c < 2; ++c) im->GetPointData()->GetScalars()->SetComponent(i, c, c == 0 ? 0 : 5);
    auto por = [&](int x, int y, int z, double v) { im->SetScalarComponentFromDouble(x, y, z, 0, v); };
    for (int i = 2; i <= 6; ++i) por(i, i, i, 5);
    por(3, 2, 2, 6);
    por(9, 2, 9, 5);
    return im;
}

TEST(SuperficieVolume, TheRegionGrowsOverTheSeedsRangeTwentySixConnected) {
    const struct {
        int semente[3];
        double abaixo, acima;
        long long voxels;
    } casos[] = {
        {{2, 2, 2}, 0, 0, 5},                                    // exactly the seed's value, through the corners
        {{2, 2, 2}, 0, 1, 6},                                    // the 6 beside it too (bounds included)
        {{2, 2, 2}, 0, 0.99, 5},                                 // not quite
        {{2, 2, 2}, 5, 0, 512 - 1},                              // down to 0: everything but the 6
        {{2, 2, 2}, -1, 3, 0},                                   // a negative tolerance: nothing
        {{2, 2, 2}, 3, -0.5, 0},    {{9, 9, 9}, 0, 0, 512 - 7},  // the zeros around the chain and the lone 5
    };
    for (int tipo : {VTK_SHORT, VTK_FLOAT}) {
        auto im = cadeia(tipo);
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << tipo << " " << c.abaixo << " " << c.acima << " " << c.semente[0]);
            auto m = vtkSmartPointer<vtkImageData>::New();
            m->SetExtent(im->GetExtent());
            m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
            std::fill_n(static_cast<unsigned char*>(m->GetScalarPointer()), 512, 7);
            EXPECT_EQ(crescerRegiao(im, c.semente, c.abaixo, c.acima, m), c.voxels);
            long long marcados = 0;
            for (vtkIdType i = 0; i < 512; ++i) {
                const unsigned char v = static_cast<const unsigned char*>(m->GetScalarPointer())[i];
                ASSERT_LE(v, 1);
                marcados += v;
            }
            EXPECT_EQ(marcados, c.voxels);
            if (c.voxels == 5) {
                for (int i = 2; i <= 6; ++i) EXPECT_EQ(m->GetScalarComponentAsDouble(i, i, i, 0), 1);
                EXPECT_EQ(m->GetScalarComponentAsDouble(3, 2, 2, 0), 0);
            }
        }
    }
    // A seed outside, a mask of another size: nothing, the mask untouched.
    auto im = cadeia(VTK_SHORT);
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetExtent(0, 7, 0, 7, 0, 7);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    const int fora[3] = {1, 2, 2};
    EXPECT_EQ(crescerRegiao(im, fora, 1, 1, m), -1);
    m->SetExtent(0, 7, 0, 7, 0, 6);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    const int dentro[3] = {2, 2, 2};
    EXPECT_EQ(crescerRegiao(im, dentro, 1, 1, m), -1);
}

TEST(SuperficieVolume, TheSeedIsClampedIntoTheImage) {
    auto im = cadeia(VTK_SHORT);
    im->SetSpacing(0.5, 2, 1);
    const struct {
        double p[3], origem[3];
        int indice[3];
    } casos[] = {
        {{2.2, 9.1, 4.5}, {0, 0, 0}, {4, 5, 5}},       // floor(x / s + 0.5)
        {{-100, 1000, 5.49}, {0, 0, 0}, {2, 9, 5}},    // clamped to the extent
        {{12.2, 9.1, 4.5}, {10, 0, 0}, {4, 5, 5}},     // measured from the index origin
        {{std::nan(""), 4, 4}, {0, 0, 0}, {2, 2, 4}},  // not a number: the first index
    };
    for (const auto& c : casos) {
        int i[3];
        indiceSemente(im, c.p, c.origem, i);
        for (int e = 0; e < 3; ++e) EXPECT_EQ(i[e], c.indice[e]) << c.p[0] << " " << e;
    }
}

/// A study over the phantom (a block of 1000 over voxels 16..47, 1 mm) with
/// an empty special geometry element turned 180 degrees about x, as the
/// import of "geometria" makes it.
struct EstudoSuperficie {
    EstudoSuperficie() : e({1, 2, 3}, 160) {
        e.estudo.mapperVolume->SetInputConnection(e.estudo.estagioImagem->GetOutputPort());
        e.estudo.volume->SetMapper(e.estudo.mapperVolume);
        e.estudo.resetarCaixaRecorte();
        vtkNew<vtkPolyDataMapper> mapper;
        mapper->SetInputData(vtkSmartPointer<vtkPolyData>::New());
        ator->SetMapper(mapper);
        ator->GetProperty()->SetColor(1, 0, 1);
        ator->RotateX(180);
        a = e.estudo.elementos->adicionarAtor(ator, QStringLiteral("geometria"), 0, 0, kTipoAtorGeometria, true);
        a->opacidade = 1;
        i = static_cast<int>(e.estudo.elementos->elementos.indexOf(a));
        e.cortes->moverCortes(30, 30, 30);
        for (CCorte2d* v : {e.cortes->coronal, e.cortes->sagital, e.cortes->axial}) v->resetarCamera();
    }
    vtkPolyData* malha() const { return vtkPolyData::SafeDownCast(ator->GetMapper()->GetInputDataObject(0, 0)); }
    /// The angled crop over the whole phantom with the sagittal and coronal
    /// planes turned by `graus` about z.
    void angular(double graus) {
        const double r = vtkMath::RadiansFromDegrees(graus);
        e.cortes->sagital->planoCorte()->SetNormal(std::cos(r), std::sin(r), 0);
        e.cortes->coronal->planoCorte()->SetNormal(-std::sin(r), std::cos(r), 0);
        e.estudo.recorteLigado = e.estudo.recorteAngulado = true;
        double* c = e.cortes->caixaRecorte;
        for (int i = 0; i < 3; ++i) c[6 + i] = 32, c[9 + i] = 63;
        e.estudo.atualizarLimitesRecorte();
    }
    /// The largest distance of a mesh point, placed by the actor, from the
    /// surface of the block [15.5, 47.5]^3.
    double afastamentoDoBloco() const {
        vtkPolyData* m = malha();
        vtkMatrix4x4* mat = ator->GetMatrix();
        double pior = 0;
        for (vtkIdType i = 0; i < m->GetNumberOfPoints(); ++i) {
            double p[4] = {0, 0, 0, 1}, w[4];
            m->GetPoint(i, p);
            mat->MultiplyPoint(p, w);
            double fora = 0, dentro = 1e9;
            for (int e = 0; e < 3; ++e) {
                fora = std::max(fora, std::max(15.5 - w[e], w[e] - 47.5));
                dentro = std::min(dentro, std::min(w[e] - 15.5, 47.5 - w[e]));
            }
            pior = std::max(pior, fora > 0 ? fora : dentro);
        }
        return pior;
    }
    EstudoVistas e;
    vtkNew<vtkActor> ator;
    CAtor* a = nullptr;
    int i = -1;  ///< its index in the list
};

/// Magenta pixels (the element's colour) of a view's frame, saved for
/// review under `captura` when given.
int magentas(CCorte2d* v, const char* captura = nullptr) {
    v->renderizar();
    vtkSmartPointer<vtkImageData> q = quadro(v->janela);
    if (captura) salvarCaptura(q, QString::fromLatin1(captura));
    const auto* rgb = static_cast<const unsigned char*>(q->GetScalarPointer());
    int n = 0;
    for (vtkIdType i = 0, fim = q->GetNumberOfPoints() * 3; i < fim; i += 3)
        n += rgb[i] > 120 && rgb[i + 1] < 60 && rgb[i + 2] > 120;
    return n;
}

TEST(SuperficieVolume, TheBlocksIsoSurfaceLiesOverTheBlockWithAndWithoutAnAngledCrop) {
    for (double graus : {-1.0, 0.0, 20.0}) {
        SCOPED_TRACE(graus);
        EstudoSuperficie s;
        if (graus >= 0) s.angular(graus);
        s.e.estudo.alterado = false;
        s.e.estudo.gerarSuperficieElemento(s.i, QStringLiteral("500;500;0;0;60"));
        EXPECT_TRUE(s.e.estudo.alterado);
        vtkPolyData* m = s.malha();
        ASSERT_TRUE(m);
        ASSERT_GT(m->GetNumberOfPolys(), 1000);
        EXPECT_FALSE(s.ator->GetMapper()->GetScalarVisibility());
        EXPECT_LT(s.afastamentoDoBloco(), graus > 0 ? 0.8 : 0.35);
        const double bloco = 32.0 * 32 * 32;
        EXPECT_NEAR(s.a->volumeCubico, bloco, 0.01 * bloco);
        // The element shows outlined on every main view, in its colour.
        const char* nomes[3] = {"superficie_coronal.png", "superficie_sagital.png", "superficie_axial.png"};
        int v = 0;
        for (CCorte2d* vista : {s.e.cortes->coronal, s.e.cortes->sagital, s.e.cortes->axial}) {
            EXPECT_GT(magentas(vista, graus == 20 ? nomes[v] : nullptr), 40) << v;
            EXPECT_TRUE(s.a->propsVista[CAtor::slotTriplo(20) + v]) << v;
            ++v;
        }
        // Removing its outlines leaves the views without them.
        s.e.estudo.removerContornoMalha(s.a);
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(s.a->propsVista[CAtor::slotTriplo(20) + k]);
        for (CCorte2d* vista : {s.e.cortes->coronal, s.e.cortes->sagital, s.e.cortes->axial})
            EXPECT_EQ(magentas(vista), 0);
    }
}

TEST(SuperficieVolume, TheGrownRegionsSurfaceLiesOverTheBlockAndANegativeToleranceEmptiesIt) {
    for (double graus : {-1.0, 15.0}) {
        SCOPED_TRACE(graus);
        EstudoSuperficie s;
        if (graus >= 0) s.angular(graus);
        // The seed (30, 30, 30) reads 1000: the block, with the marker.
        s.e.estudo.gerarGeometriaPorRegiao(s.i, QStringLiteral("100;2000;0;0"));
        ASSERT_GT(s.malha()->GetNumberOfPolys(), 1000);
        // A 0/1 mask on the turned grid steps by up to a voxel's half diagonal.
        EXPECT_LT(s.afastamentoDoBloco(), graus > 0 ? 0.9 : 0.35);
        // A seed far outside is clamped to the image's corner voxel: the
        // background around the block, which reaches the image's faces.
        s.e.cortes->moverCortes(-500, -500, 500);
        s.e.estudo.gerarGeometriaPorRegiao(s.i, QStringLiteral("0;0;0;0;60"));
        EXPECT_GT(s.malha()->GetNumberOfPolys(), 1000);
        s.e.cortes->moverCortes(30, 30, 30);
        s.e.estudo.alterado = false;
        s.e.estudo.gerarGeometriaPorRegiao(s.i, QStringLiteral("-1;100"));
        EXPECT_TRUE(s.e.estudo.alterado);
        EXPECT_EQ(s.malha()->GetNumberOfPoints(), 0);
    }
    // Text without two numbers, or an element outside the list, store nothing.
    EstudoSuperficie s;
    vtkPolyData* antes = s.malha();
    s.e.estudo.gerarGeometriaPorRegiao(s.i, QStringLiteral("100"));
    s.e.estudo.gerarSuperficieElemento(s.i + 1, QStringLiteral("500;500"));
    s.e.estudo.gerarGeometriaPorRegiao(-1, QStringLiteral("100;100"));
    EXPECT_EQ(s.malha(), antes);
    EXPECT_FALSE(s.e.estudo.alterado);
}

TEST(SuperficieVolume, SmoothingTheGrownRegionKeepsItOverTheBlock) {
    EstudoSuperficie s;
    s.e.estudo.gerarGeometriaPorRegiao(s.i, QStringLiteral("100;2000;0;100;60"));
    ASSERT_GT(s.malha()->GetNumberOfPolys(), 100);
    EXPECT_LT(s.afastamentoDoBloco(), 2.5);
    vtkNew<vtkTriangleFilter> t;
    t->SetInputData(s.malha());
    vtkNew<vtkMassProperties> mp;
    mp->SetInputConnection(t->GetOutputPort());
    mp->Update();
    EXPECT_NEAR(mp->GetVolume(), 32.0 * 32 * 32, 0.1 * 32 * 32 * 32);
}

}  // namespace

namespace {

TEST(SuperficieVolume, TheSlabCropBuildsFromTheSlabImage) {
    // The axial slab through the block: a single slice, whose surface is
    // the block's square section as contour lines, enclosing nothing.
    EstudoSuperficie s;
    s.e.estudo.recorteLigado = true;
    s.e.estudo.fatiaRecorte = 3;
    s.e.estudo.gerarSuperficieElemento(s.i, QStringLiteral("500;500;0;0;60"));
    vtkPolyData* m = s.malha();
    EXPECT_EQ(m->GetNumberOfPolys(), 0);
    ASSERT_GT(m->GetNumberOfLines(), 100);
    EXPECT_EQ(s.a->volumeCubico, 0);
    double b[6];
    m->GetBounds(b);
    double lados[3] = {b[1] - b[0], b[3] - b[2], b[5] - b[4]};
    std::sort(lados, lados + 3);
    EXPECT_NEAR(lados[0], 0, 1e-9);
    EXPECT_NEAR(lados[1], 32, 0.5);
    EXPECT_NEAR(lados[2], 32, 0.5);
}

}  // namespace
