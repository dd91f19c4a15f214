// Centre lines of the canal label mask: the slice centroids of the swept
// axis, the five-point smoothing, the step limit, the pieces by
// 26-connectivity and their size floor, the axis ties, label 1, bad masks
// and the cache that keeps a line until its mask changes.

#include "volume/LinhaCentralCanal.h"

#include <vtkCellArray.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

vtkSmartPointer<vtkImageData> mascara(std::array<int, 3> dim, std::array<double, 3> esp = {1, 1, 1},
                                      std::array<double, 3> org = {0, 0, 0}) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(dim[0], dim[1], dim[2]);
    im->SetSpacing(esp[0], esp[1], esp[2]);
    im->SetOrigin(org[0], org[1], org[2]);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* p = static_cast<unsigned char*>(im->GetScalarPointer());
    std::fill(p, p + im->GetNumberOfPoints(), 0);
    return im;
}

void pintar(vtkImageData* im, int x, int y, int z, unsigned char v = 5) {
    *static_cast<unsigned char*>(im->GetScalarPointer(x, y, z)) = v;
}

/// A straight run of voxels along x from x0 to x1 at (y, z).
void corrida(vtkImageData* im, int x0, int x1, int y, int z, unsigned char v = 5) {
    for (int x = x0; x <= x1; ++x) pintar(im, x, y, z, v);
}

std::array<double, 3> ponto(vtkPolyData* l, vtkIdType i) {
    std::array<double, 3> p{};
    l->GetPoint(i, p.data());
    return p;
}

double distancia(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

/// The polyline holds one cell through every point in order.
void esperarPolilinha(vtkPolyData* l) {
    ASSERT_EQ(l->GetNumberOfLines(), 1);
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    l->GetLines()->InitTraversal();
    ASSERT_TRUE(l->GetLines()->GetNextCell(n, ids));
    ASSERT_EQ(n, l->GetNumberOfPoints());
    for (vtkIdType i = 0; i < n; ++i) EXPECT_EQ(ids[i], i);
}

TEST(LinhaCentralCanal, CorridaRetaDaUmPontoPorFatiaNoMundo) {
    auto m = mascara({40, 12, 10}, {0.3, 0.4, 0.5}, {-5, 2, 7});
    // A 2 x 2 canal section from x 5 to 30: centroid y 4.5, z 3.5 voxels.
    for (int y = 4; y <= 5; ++y)
        for (int z = 3; z <= 4; ++z) corrida(m, 5, 30, y, z);
    for (auto linha : {extrairLinhaCentralCanal(m, false), extrairLinhasCentraisCanal(m, false).at(0)}) {
        ASSERT_EQ(linha->GetNumberOfPoints(), 26);
        esperarPolilinha(linha);
        for (vtkIdType i = 0; i < 26; ++i) {
            auto p = ponto(linha, i);
            EXPECT_NEAR(p[1], 2 + 4.5 * 0.4, 1e-9);
            EXPECT_NEAR(p[2], 7 + 3.5 * 0.5, 1e-9);
        }
        // Interior points of a straight run keep their place after smoothing.
        EXPECT_NEAR(ponto(linha, 10)[0], -5 + 15 * 0.3, 1e-9);
        // Ends: the clamped average pulls them inward.
        EXPECT_NEAR(ponto(linha, 0)[0], -5 + (5 + 5 + 5 + 6 + 7) / 5.0 * 0.3, 1e-9);
    }
}

TEST(LinhaCentralCanal, MediaMovelDeCincoPontos) {
    auto m = mascara({10, 10, 3}, {1, 1, 1}, {10, 20, 30});
    corrida(m, 0, 4, 2, 1);
    corrida(m, 5, 9, 6, 1);
    auto l = extrairLinhaCentralCanal(m, false);
    ASSERT_EQ(l->GetNumberOfPoints(), 10);
    const double y[10] = {2, 2, 2, 2.8, 3.6, 4.4, 5.2, 6, 6, 6};
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(ponto(l, k)[1], 20 + y[k], 1e-9) << k;
        EXPECT_NEAR(ponto(l, k)[2], 31, 1e-9);
    }
    // The two runs do not touch: two pieces of five voxels, both too small.
    EXPECT_TRUE(extrairLinhasCentraisCanal(m, false).empty());
}

TEST(LinhaCentralCanal, PassoLimitadoPeloMenorEspacamento) {
    struct Caso {
        double espacamento, passo;
    } casos[] = {{0.3, 0.66}, {0.2, 0.6}};
    for (const Caso& c : casos) {
        auto m = mascara({90, 4, 4}, {c.espacamento, 1, 1});
        // Centroids 17 voxels apart along x, never touching.
        for (int x = 0; x < 90; x += 17) pintar(m, x, 1, 1);
        auto l = extrairLinhaCentralCanal(m, false);
        ASSERT_EQ(l->GetNumberOfPoints(), 6);
        for (vtkIdType i = 1; i < 6; ++i) EXPECT_NEAR(distancia(ponto(l, i - 1), ponto(l, i)), c.passo, 1e-9) << i;
        // The first point stays where the smoothing put it.
        EXPECT_NEAR(ponto(l, 0)[0], (0 + 0 + 0 + 17 + 34) / 5.0 * c.espacamento, 1e-9);
    }
}

TEST(LinhaCentralCanal, UmaFatiaSoNaoDaLinha) {
    auto m = mascara({20, 20, 20});
    for (int y = 2; y < 12; ++y)
        for (int z = 2; z < 12; ++z) pintar(m, 7, y, z);
    // The box is 1 voxel along x, so each piece sweeps y; the whole mask
    // sweeps x (the ties go to x) and has one point.
    EXPECT_EQ(extrairLinhaCentralCanal(m, false)->GetNumberOfPoints(), 0);
    auto m2 = mascara({20, 20, 20});
    for (int x = 2; x < 12; ++x)
        for (int y = 2; y < 12; ++y) pintar(m2, x, y, 5);
    auto l = extrairLinhaCentralCanal(m2, false);
    EXPECT_EQ(l->GetNumberOfPoints(), 10);
    auto m3 = mascara({20, 20, 30}, {1, 1, 1});
    for (int y = 2; y < 12; ++y) pintar(m3, 3, y, 9);
    EXPECT_EQ(extrairLinhaCentralCanal(m3, false)->GetNumberOfPoints(), 0);
}

TEST(LinhaCentralCanal, EixoDeVarreduraEEmpates) {
    struct Caso {
        std::array<int, 3> dim;
        std::array<double, 3> esp;
        int eixo;
    } casos[] = {
        {{10, 10, 10}, {1, 1, 1}, 0},        // all equal: x
        {{10, 10, 8}, {1, 1, 1}, 0},         // x = y: x
        {{8, 10, 10}, {1, 1, 1}, 1},         // y = z, both above x: y (z must exceed)
        {{8, 10, 11}, {1, 1, 1}, 2},         // z longest
        {{20, 10, 10}, {0.5, 1, 1}, 0},      // physical extents, not counts: x = y = z
        {{10, 20, 10}, {0.5, 0.2, 0.5}, 0},  // y has more voxels but is shorter
    };
    for (const Caso& c : casos) {
        auto m = mascara(c.dim, c.esp);
        auto* p = static_cast<unsigned char*>(m->GetScalarPointer());
        std::fill(p, p + m->GetNumberOfPoints(), 5);
        for (auto l : {extrairLinhaCentralCanal(m, false), extrairLinhasCentraisCanal(m, false).at(0)}) {
            ASSERT_EQ(l->GetNumberOfPoints(), c.dim[c.eixo]) << c.eixo;
            auto a = ponto(l, 2), b = ponto(l, 3);
            for (int k = 0; k < 3; ++k)
                if (k == c.eixo)
                    EXPECT_NEAR(b[k] - a[k], c.esp[k], 1e-9);
                else
                    EXPECT_NEAR(b[k], a[k], 1e-9);
        }
    }
}

TEST(LinhaCentralCanal, RotuloUmSoQuandoPedido) {
    auto m = mascara({30, 10, 10});
    corrida(m, 2, 27, 4, 4, 1);
    corrida(m, 2, 27, 4, 5, 3);  // other labels never count
    EXPECT_EQ(extrairLinhaCentralCanal(m, false)->GetNumberOfPoints(), 0);
    EXPECT_TRUE(extrairLinhasCentraisCanal(m, false).empty());
    auto l = extrairLinhaCentralCanal(m, true);
    ASSERT_EQ(l->GetNumberOfPoints(), 26);
    EXPECT_NEAR(ponto(l, 5)[2], 4, 1e-9);
    EXPECT_EQ(extrairLinhasCentraisCanal(m, true).size(), 1u);
}

TEST(LinhaCentralCanal, PecasPorConectividade26EPisoDe24Voxels) {
    // Two runs touching only at a corner are one piece.
    auto canto = mascara({40, 6, 6});
    corrida(canto, 0, 14, 1, 1);
    corrida(canto, 15, 29, 2, 2);
    EXPECT_EQ(extrairLinhasCentraisCanal(canto, false).size(), 1u);
    // A gap of one voxel makes two, in the order met (z, then y, then x).
    auto vao = mascara({40, 8, 6});
    corrida(vao, 0, 29, 5, 3);
    corrida(vao, 0, 29, 1, 3);
    auto duas = extrairLinhasCentraisCanal(vao, false);
    ASSERT_EQ(duas.size(), 2u);
    EXPECT_NEAR(ponto(duas[0], 0)[1], 1, 1e-9);
    EXPECT_NEAR(ponto(duas[1], 0)[1], 5, 1e-9);
    // 24 voxels make a piece, 23 do not.
    auto m24 = mascara({40, 4, 4});
    corrida(m24, 0, 23, 1, 1);
    EXPECT_EQ(extrairLinhasCentraisCanal(m24, false).size(), 1u);
    auto m23 = mascara({40, 4, 4});
    corrida(m23, 0, 22, 1, 1);
    EXPECT_TRUE(extrairLinhasCentraisCanal(m23, false).empty());
}

TEST(LinhaCentralCanal, LinhaParaPanJuntaPecasOuUsaAMascaraInteira) {
    // Two canals: one entry of two polylines.
    auto m = mascara({60, 40, 6});
    corrida(m, 5, 50, 5, 3);
    corrida(m, 5, 40, 30, 3);
    auto l = linhaCanalParaPan(m);
    EXPECT_EQ(l->GetNumberOfLines(), 2);
    EXPECT_EQ(l->GetNumberOfPoints(), 46 + 36);
    // A 23-voxel canal: no piece, the whole-mask line is drawn.
    auto pequeno = mascara({40, 4, 4});
    corrida(pequeno, 3, 25, 1, 1);
    auto lp = linhaCanalParaPan(pequeno);
    EXPECT_EQ(lp->GetNumberOfLines(), 1);
    EXPECT_EQ(lp->GetNumberOfPoints(), 23);
    // Nothing labelled: empty.
    EXPECT_EQ(linhaCanalParaPan(mascara({10, 10, 10}))->GetNumberOfPoints(), 0);
}

TEST(LinhaCentralCanal, MascarasRuinsDaoVazio) {
    EXPECT_EQ(extrairLinhaCentralCanal(nullptr, true)->GetNumberOfPoints(), 0);
    EXPECT_TRUE(extrairLinhasCentraisCanal(nullptr, true).empty());
    auto plana = mascara({30, 30, 1});
    corrida(plana, 0, 29, 3, 0);
    EXPECT_EQ(extrairLinhaCentralCanal(plana, true)->GetNumberOfPoints(), 0);
    EXPECT_TRUE(extrairLinhasCentraisCanal(plana, true).empty());
    auto curta = vtkSmartPointer<vtkImageData>::New();
    curta->SetDimensions(30, 4, 4);
    curta->AllocateScalars(VTK_UNSIGNED_SHORT, 1);
    auto* p = static_cast<unsigned short*>(curta->GetScalarPointer());
    std::fill(p, p + curta->GetNumberOfPoints(), 5);
    EXPECT_EQ(extrairLinhaCentralCanal(curta, true)->GetNumberOfPoints(), 0);
    EXPECT_TRUE(extrairLinhasCentraisCanal(curta, true).empty());
}

TEST(LinhaCentralCanal, CacheRecalculaSoQuandoAMascaraMuda) {
    auto m = mascara({40, 6, 6});
    corrida(m, 0, 29, 2, 2);
    CCacheLinhaCanal cache;
    vtkPolyData* a = cache.linha(m);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetNumberOfPoints(), 30);
    EXPECT_EQ(cache.linha(m), a);
    EXPECT_EQ(cache.calculos(), 1);
    corrida(m, 30, 39, 2, 2);
    m->Modified();
    EXPECT_EQ(cache.linha(m)->GetNumberOfPoints(), 40);
    EXPECT_EQ(cache.calculos(), 2);
    auto outra = mascara({40, 6, 6});
    corrida(outra, 0, 24, 2, 2);
    EXPECT_EQ(cache.linha(outra)->GetNumberOfPoints(), 25);
    EXPECT_EQ(cache.calculos(), 3);
    EXPECT_EQ(cache.linha(nullptr), nullptr);
}

}  // namespace
