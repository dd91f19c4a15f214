// The threshold surface pipeline: flying edges gives the triangles the
// contour filter and marching cubes give, the enclosed volume of a block,
// the turns, two equal values counted once and an image no surface crosses.

#include "volume/MalhaLimiar.h"

#include <vtkCellArray.h>
#include <vtkContourFilter.h>
#include <vtkImageData.h>
#include <vtkMarchingCubes.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

/// A float image over [0, n) voxels, spacing 0.5 mm, origin (3, -2, 7):
/// a smooth blob (peak 2000 at its centre, larger than the block at 500)
/// and a block of 1000 on voxels 2..25 on every axis, so that two values
/// cross two shapes.
vtkSmartPointer<vtkImageData> fantasma(int n = 60) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(n, n, n);
    im->SetSpacing(0.5, 0.5, 0.5);
    im->SetOrigin(3, -2, 7);
    im->AllocateScalars(VTK_FLOAT, 1);
    auto* v = static_cast<float*>(im->GetScalarPointer());
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double r2 = (x - 40.3) * (x - 40.3) + (y - 40.1) * (y - 40.1) + (z - 39.7) * (z - 39.7);
                double valor = 2000 * std::exp(-r2 / 200);
                if (x >= 2 && x < 26 && y >= 2 && y < 26 && z >= 2 && z < 26) valor = 1000;
                v[(static_cast<long>(z) * n + y) * n + x] = static_cast<float>(valor);
            }
    return im;
}

using Triangulo = std::array<std::array<double, 3>, 3>;

/// Points ordered on a 1e-4 mm grid, so that the last bits of two filters'
/// interpolation do not change the order.
bool menor(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    for (int c = 0; c < 3; ++c) {
        const long long x = std::llround(a[c] * 1e4), y = std::llround(b[c] * 1e4);
        if (x != y) return x < y;
    }
    return false;
}

/// The triangles as point triples, each with its points sorted, sorted.
std::vector<Triangulo> triangulos(vtkPolyData* m) {
    std::vector<Triangulo> t;
    vtkCellArray* polys = m->GetPolys();
    vtkNew<vtkIdList> ids;
    for (polys->InitTraversal(); polys->GetNextCell(ids);) {
        EXPECT_EQ(ids->GetNumberOfIds(), 3);
        Triangulo tri;
        for (int k = 0; k < 3; ++k) m->GetPoint(ids->GetId(k), tri[k].data());
        std::sort(tri.begin(), tri.end(), menor);
        t.push_back(tri);
    }
    std::sort(t.begin(), t.end(), [](const Triangulo& a, const Triangulo& b) {
        for (int k = 0; k < 3; ++k) {
            if (menor(a[k], b[k])) return true;
            if (menor(b[k], a[k])) return false;
        }
        return false;
    });
    return t;
}

void mesmosTriangulos(vtkPolyData* a, vtkPolyData* b) {
    const std::vector<Triangulo> ta = triangulos(a), tb = triangulos(b);
    ASSERT_GT(ta.size(), 100u);
    ASSERT_EQ(ta.size(), tb.size());
    double pior = 0;
    for (size_t i = 0; i < ta.size(); ++i)
        for (int k = 0; k < 3; ++k)
            for (int c = 0; c < 3; ++c) {
                if (pior < 1e-5 && std::abs(ta[i][k][c] - tb[i][k][c]) >= 1e-5)
                    ADD_FAILURE() << i << " " << ta[i][k][0] << " " << ta[i][k][1] << " " << ta[i][k][2] << " | "
                                  << tb[i][k][0] << " " << tb[i][k][1] << " " << tb[i][k][2];
                pior = std::max(pior, std::abs(ta[i][k][c] - tb[i][k][c]));
            }
    EXPECT_LT(pior, 1e-5);
}

TEST(MalhaLimiar, FlyingEdgesGivesTheTrianglesOfTheContourFilterAndOfMarchingCubes) {
    auto im = fantasma();
    for (const std::vector<double>& valores : std::vector<std::vector<double>>{{500, 1500}, {700}, {250, 1250}}) {
        SCOPED_TRACE(valores.front());
        vtkSmartPointer<vtkPolyData> nosso =
            malhaLimiar::isoSuperficie(im, valores.data(), static_cast<int>(valores.size()));
        vtkNew<vtkContourFilter> contorno;
        vtkNew<vtkMarchingCubes> cubos;
        contorno->SetInputData(im);
        cubos->SetInputData(im);
        for (size_t i = 0; i < valores.size(); ++i) {
            contorno->SetValue(static_cast<int>(i), valores[i]);
            cubos->SetValue(static_cast<int>(i), valores[i]);
        }
        contorno->Update();
        cubos->Update();
        mesmosTriangulos(nosso, contorno->GetOutput());
        mesmosTriangulos(nosso, cubos->GetOutput());
    }
}

TEST(MalhaLimiar, TheBlocksSurfaceEnclosesItsVolumeAndTurnsAsAsked) {
    // The block alone: 24 voxels of 0.5 mm a side, its surface half a
    // voxel out of the voxel centres, 12 mm a side.
    auto im = fantasma();
    auto* v = static_cast<float*>(im->GetScalarPointer());
    for (vtkIdType i = 0; i < im->GetNumberOfPoints(); ++i)
        if (v[i] != 1000) v[i] = 0;
    const struct {
        bool x, y;
        double sinal[3];
    } casos[] = {
        {false, false, {1, 1, 1}}, {true, false, {1, -1, -1}}, {false, true, {-1, 1, -1}}, {true, true, {-1, -1, 1}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.x << c.y);
        vtkNew<vtkPolyData> saida;
        const double volume = gerarMalhaLimiar(im, 500, 500, c.x, saida, 0, 0, c.y, 60, false);
        // Twice the same value is one surface, not the volume twice.
        EXPECT_NEAR(volume, 1728, 0.01 * 1728);
        ASSERT_GT(saida->GetNumberOfPolys(), 0);
        double b[6];
        saida->GetBounds(b);
        const double minimo[3] = {3 + 0.75, -2 + 0.75, 7 + 0.75};
        for (int e = 0; e < 3; ++e) {
            const double a = minimo[e] * c.sinal[e], z = (minimo[e] + 12) * c.sinal[e];
            EXPECT_NEAR(b[2 * e], std::min(a, z), 0.3) << e;
            EXPECT_NEAR(b[2 * e + 1], std::max(a, z), 0.3) << e;
        }
    }
}

TEST(MalhaLimiar, TheLargestRegionIsKeptAndTheResampleAndSmoothingChangeTheImageOnly) {
    // The block shrunk to 6 voxels: smaller than the blob at 500.
    auto im = fantasma();
    auto* v = static_cast<float*>(im->GetScalarPointer());
    for (int z = 0; z < 26; ++z)
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 26; ++x)
                if (x >= 8 || y >= 8 || z >= 8) v[(z * 60 + y) * 60 + x] = 0;
    vtkNew<vtkPolyData> inteira, reduzida;
    // At 500 the block and the blob are two surfaces: the blob is larger.
    const double volume = gerarMalhaLimiar(im, 500, 500, false, inteira, 0, 0, false, 60, true);
    double b[6];
    inteira->GetBounds(b);
    EXPECT_GT(b[0], 3 + 8 * 0.5) << "the block's surface was kept";
    EXPECT_GT(volume, 1000);
    // Resample level 4 (magnification 0.4) and smoothing keep the blob
    // where it was, with fewer triangles.
    const double volumeReduzido = gerarMalhaLimiar(im, 500, 500, false, reduzida, 4, 5, false, 60, true);
    EXPECT_LT(reduzida->GetNumberOfPolys(), inteira->GetNumberOfPolys() / 3);
    EXPECT_NEAR(volumeReduzido, volume, 0.2 * volume);
    // A level whose factor is not above 0 leaves the image as it is.
    vtkNew<vtkPolyData> semFator;
    EXPECT_DOUBLE_EQ(gerarMalhaLimiar(im, 500, 500, false, semFator, 8, 0, false, 60, true), volume);
}

TEST(MalhaLimiar, NoSurfaceGivesAnEmptyMeshAndNoVolume) {
    auto im = fantasma();
    vtkNew<vtkPolyData> saida;
    vtkNew<vtkPoints> antes;
    antes->InsertNextPoint(1, 2, 3);
    saida->SetPoints(antes);
    EXPECT_EQ(gerarMalhaLimiar(im, 5000, 6000, true, saida, 0, 0, false, 60, true), 0);
    EXPECT_EQ(saida->GetNumberOfPoints(), 0);
    EXPECT_EQ(gerarMalhaLimiar(nullptr, 0, 1, true, saida, 0, 0, false, 60, true), 0);
    EXPECT_EQ(gerarMalhaLimiar(im, 500, 1500, false, nullptr, 0, 0, false, 60, false) > 0, true);
}

}  // namespace
