// The path object: arc lengths, points and tangents by parameter, samples,
// the plane fit, direction vectors, the nearest point and the section frame;
// and the polyline length built on it.
#include "views/slices/ComprimentoCaminho.h"
#include "views/slices/vtkPath2.h"

#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

struct P3 {
    double x, y, z;
};

// Builds one polyline cell through the points in the order given. The cell's size is announced
// before its ids, so it must equal the number of InsertCellPoint calls that follow; a single point
// still makes a cell, which the one-point case relies on.
vtkSmartPointer<vtkPolyData> polilinha(const std::vector<P3>& p) {
    auto pd = vtkSmartPointer<vtkPolyData>::New();
    vtkNew<vtkPoints> pts;
    vtkNew<vtkCellArray> l;
    l->InsertNextCell(static_cast<int>(p.size()));
    for (const P3& q : p) l->InsertCellPoint(pts->InsertNextPoint(q.x, q.y, q.z));
    pd->SetPoints(pts);
    pd->SetLines(l);
    return pd;
}

// Returns a path ready for queries: the input alone is not enough, because points and lengths
// exist only after atualizar. With semUltimo true the line's last point is left out, which the
// closed square uses.
vtkSmartPointer<vtkPath2> caminhoDe(const std::vector<P3>& p, bool semUltimo = false) {
    auto c = vtkSmartPointer<vtkPath2>::New();
    c->setEntrada(polilinha(p));
    c->atualizar(semUltimo);
    return c;
}

// Compares each coordinate within 1e-9. The null check comes first so that a query without an
// answer ends this helper before a[0] is read; it does not end the calling test, which goes on to
// its next line.
void esperarPonto(const double* a, P3 b, const char* o) {
    ASSERT_NE(a, nullptr) << o;
    EXPECT_NEAR(a[0], b.x, 1e-9) << o;
    EXPECT_NEAR(a[1], b.y, 1e-9) << o;
    EXPECT_NEAR(a[2], b.z, 1e-9) << o;
}

// Two segments of 10 along x, so between 0 and 20 the parameter equals the x of its point, and the
// unnormalised tangent is (10, 0, 0).
const std::vector<P3> kReta = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};

}  // namespace

TEST(vtkPath2, AStraightLineAnswersLengthDistancesAndPointsByParameter) {
    auto c = caminhoDe(kReta);
    EXPECT_DOUBLE_EQ(c->getComprimento(), 20);
    ASSERT_NE(c->getDistancias(), nullptr);
    EXPECT_DOUBLE_EQ(c->getDistancias()[0], 0);
    EXPECT_DOUBLE_EQ(c->getDistancias()[1], 10);
    EXPECT_DOUBLE_EQ(c->getDistancias()[2], 20);
    struct Caso {
        double parametro;
        P3 esperado;
    };
    // The parameter is a length along the path, held to its ends: 25 gives the point at 20 and -3
    // the point at 0. The value 10 falls exactly on the middle vertex, where the two segments
    // meet.
    const Caso casos[] = {{5, {5, 0, 0}}, {15, {15, 0, 0}}, {10, {10, 0, 0}}, {25, {20, 0, 0}},
                          {0, {0, 0, 0}}, {-3, {0, 0, 0}},  {20, {20, 0, 0}}, {2.5, {2.5, 0, 0}}};
    for (const Caso& k : casos) {
        c->setParametro(k.parametro);
        esperarPonto(c->getPonto(), k.esperado, std::to_string(k.parametro).c_str());
        // Starts at values that no case expects, so an output left unwritten fails the comparison.
        double q[3] = {-1, -1, -1};
        c->pontoNoParametro(k.parametro, q);
        esperarPonto(q, k.esperado, "pontoNoParametro");
    }
}

TEST(vtkPath2, BeforeItIsBuiltQueriesAnswerNothingAndLeaveOutputsAlone) {
    vtkNew<vtkPath2> c;
    EXPECT_EQ(c->getPonto(), nullptr);
    EXPECT_EQ(c->calcularTangente(), nullptr);
    double t[3] = {7, 8, 9};
    c->tangenteEm(3, t);
    EXPECT_EQ(t[0], 7);
    EXPECT_EQ(c->getDistancias(), nullptr);
    EXPECT_DOUBLE_EQ(c->getComprimento(), 0);
    // An input without a line builds an empty path.
    c->setEntrada(vtkSmartPointer<vtkPolyData>::New());
    c->atualizar(false);
    EXPECT_EQ(c->getPonto(), nullptr);
    // A path of one point has a zero tangent.
    auto um = caminhoDe({{1, 2, 3}});
    // Unlike the unbuilt path above, which leaves the output alone, a path of one point must
    // overwrite these fives with zeros.
    double z[3] = {5, 5, 5};
    um->tangenteEm(0, z);
    EXPECT_EQ(z[0], 0);
    EXPECT_EQ(z[1], 0);
    EXPECT_EQ(z[2], 0);
    esperarPonto(um->getPonto(), {1, 2, 3}, "one point");
}

TEST(vtkPath2, SamplesEveryStepAndBeyondThePathTheLastPoint) {
    auto c = caminhoDe(kReta);
    c->reamostrar(5, 5);
    ASSERT_EQ(c->getPontosReamostrados()->GetNumberOfPoints(), 5);
    for (int k = 0; k < 5; ++k) esperarPonto(c->getPontosReamostrados()->GetPoint(k), {5.0 * k, 0, 0}, "sample");
    // Four samples 8 apart fall at 0, 8, 16 and 24; the last is past the length of 20 and takes
    // the end point.
    c->reamostrar(4, 8);
    esperarPonto(c->getPontosReamostrados()->GetPoint(3), {20, 0, 0}, "beyond");
    esperarPonto(c->getPontosReamostrados()->GetPoint(2), {16, 0, 0}, "16");
    // gerarPontos by kind: 0 the plain samples, 5 nothing, others projected.
    c->gerarPontos(0, 3, 10);
    EXPECT_EQ(c->pontosPorTipo(0), c->getPontosReamostrados());
    EXPECT_EQ(c->pontosPorTipo(0)->GetNumberOfPoints(), 3);
    EXPECT_EQ(c->pontosPorTipo(5), nullptr);
    EXPECT_EQ(c->pontosPorTipo(1), c->getPontosProjetados());
}

TEST(vtkPath2, ProjectedSamplesLieOnThePlaneThroughTheCurrentPoint) {
    // A bent path; projected onto the plane through the point at 5 with the
    // normal (0, 0, 1) (kind 0 gives the normal) every sample gets z of it.
    auto c = caminhoDe({{0, 0, 0}, {10, 0, 4}, {10, 10, 8}});
    c->setParametro(5);
    // Six samples at 0, 4, ... 20 stay within the path, whose two segments are each sqrt(116),
    // about 10.77, long. The plane passes through the point at parameter 5, so that parameter has
    // to be set first; its z is 4 * 5 / 10.77, about 1.86.
    c->reamostrarProjetado(0, 6, 4);
    ASSERT_EQ(c->getPontosProjetados()->GetNumberOfPoints(), 6);
    const double zc = c->getPonto()[2];
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(c->getPontosProjetados()->GetPoint(k)[2], zc, 1e-9);
        // Projecting along z leaves x as it was. The plain samples compared here were filled by
        // reamostrarProjetado itself, since reamostrar is not called in this test.
        EXPECT_NEAR(c->getPontosProjetados()->GetPoint(k)[0], c->getPontosReamostrados()->GetPoint(k)[0], 1e-9);
    }
}

TEST(vtkPath2, AClosedSquareWithoutItsClosingPointHasThreeSides) {
    const std::vector<P3> quadrado = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    auto aberto = caminhoDe(quadrado, true);
    EXPECT_DOUBLE_EQ(aberto->getComprimento(), 12);
    EXPECT_EQ(aberto->getPontos()->GetNumberOfPoints(), 4);
    // Beyond the length the last real point, not a stale one.
    aberto->setParametro(100);
    esperarPonto(aberto->getPonto(), {0, 4, 0}, "last real point");
    EXPECT_DOUBLE_EQ(caminhoDe(quadrado)->getComprimento(), 16);
}

TEST(vtkPath2, DirectionVectorsByKind) {
    auto c = caminhoDe(kReta);
    c->setParametro(5);
    ASSERT_NE(c->calcularTangente(), nullptr);
    esperarPonto(c->calcularTangente(), {10, 0, 0}, "tangent");
    struct Caso {
        int tipo;
        P3 esperado;
    };
    // With the unit tangent T = (1, 0, 0) and the normal N = (0, 0, 1), kind 3 is T x N = (0, -1,
    // 0) and kind 4 its opposite, N x T. Kind 5 is the tangent at its full length, and it stands
    // last because the check of kind 9 below expects its vector to be kept.
    const Caso casos[] = {{3, {0, -1, 0}}, {2, {0, 0, 1}}, {4, {0, 1, 0}}, {0, {0, 0, 1}}, {5, {10, 0, 0}}};
    for (const Caso& k : casos) esperarPonto(c->vetorDirecao(k.tipo), k.esperado, std::to_string(k.tipo).c_str());
    // Another kind keeps the previous vector.
    esperarPonto(c->vetorDirecao(9), {10, 0, 0}, "unchanged");
    double p[3], d[3];
    // The returned 10 equals the length of the tangent there, while the direction written to d has
    // length 1.
    EXPECT_NEAR(c->pontoEDirecao(15, p, d), 10, 1e-12);
    esperarPonto(p, {15, 0, 0}, "point");
    esperarPonto(d, {0, 1, 0}, "direction");
}

TEST(vtkPath2, ThePlaneFitGivesTheNormalOfAFlatCurveAndLeavesItOnADegenerateOne) {
    auto plano = caminhoDe({{0, 0, 2}, {10, 0, 2}, {10, 5, 2}, {3, 8, 2}});
    // The fitted plane z = a x + b y + c gives the vector (a, b, -1), whose length is returned
    // before it is made a unit normal. Here z = 2 gives (0, 0, -1) and 1; the sign differs from
    // the initial (0, 0, 1), which shows that the fit replaced it.
    EXPECT_NEAR(plano->ajustarNormal(), 1.0, 1e-9);
    esperarPonto(plano->getNormal(), {0, 0, -1}, "flat");
    // A tilted plane z = x: normal (1, 0, -1)/sqrt 2, length sqrt 2.
    auto inclinado = caminhoDe({{0, 0, 0}, {10, 0, 10}, {10, 5, 10}, {3, 8, 3}});
    EXPECT_NEAR(inclinado->ajustarNormal(), std::sqrt(2.0), 1e-9);
    esperarPonto(inclinado->getNormal(), {1 / std::sqrt(2.0), 0, -1 / std::sqrt(2.0)}, "tilted");
    // Points on one line: the normal stays (0, 0, 1).
    auto reta = caminhoDe(kReta);
    // Points that share one y leave the slope along y undetermined, so there is no plane to fit; a
    // result of at most 0.001 goes with an unchanged normal.
    EXPECT_LE(reta->ajustarNormal(), 0.001);
    esperarPonto(reta->getNormal(), {0, 0, 1}, "degenerate");
}

TEST(vtkPath2, NormalOperationsOrthogonaliseAndRotate) {
    auto c = caminhoDe(kReta);
    c->setNormal(1, 0, 1);
    c->setParametro(5);
    // Taking the part along the tangent at the current point out of (1, 0, 1) leaves (0, 0, 1), so
    // the parameter must be set before this call.
    c->ortogonalizarNormal();
    esperarPonto(c->getNormal(), {0, 0, 1}, "orthogonal");
    c->girarNormal(90);  // about (10, 0, 0): z goes to -y
    esperarPonto(c->getNormal(), {0, -1, 0}, "rotated");
    // setNormal marks modified only on a change.
    const vtkMTimeType t = c->GetMTime();
    // The time is read after the rotation, which changes the normal itself. Passing the current
    // values back must not advance it, since VTK uses modification times to decide what to run
    // again.
    c->setNormal(c->getNormal()[0], c->getNormal()[1], c->getNormal()[2]);
    EXPECT_EQ(c->GetMTime(), t);
    c->setParametro(c->getParametro());
    EXPECT_EQ(c->GetMTime(), t);
}

TEST(vtkPath2, TheNearestPointOfTheLineWithItsSide) {
    auto c = caminhoDe(kReta);
    const double origem[3] = {5, 3, 7};
    double r[3] = {9, 9, 9};
    c->pontoMaisProximo(origem, r, 0, 20, 1, 10);
    // The result holds the signed distance in the xy plane, negative on the +y side of this line,
    // then the last argument minus the origin's z, 10 - 7 = 3, then the parameter found, 5.
    esperarPonto(r, {-3, 3, 5}, "left side");
    const double outro[3] = {12.2, -2, 1};
    c->pontoMaisProximo(outro, r, 0, 20, 1, 0);
    // Only whole steps from 0 to 20 are tried, so x = 12.2 finds parameter 12 and not 12.2, and
    // the distance keeps the 0.2 left over. The height is 0 - 1 = -1.
    esperarPonto(r, {std::hypot(0.2, 2.0), -1, 12}, "right side");
    // A step that does not advance tries nothing.
    c->pontoMaisProximo(origem, r, 0, 20, 0, 10);
    esperarPonto(r, {0, 0, 0}, "no step");
}

TEST(vtkPath2, TheSectionFrameIsARotationAcrossThePath) {
    auto c = caminhoDe(kReta);
    c->setParametro(10);
    // The columns are the side vector, the normal and the unit tangent. The origin is the path's
    // point moved back by half the width and half the height, (10, 0, 0) - 15 s - 20 n = (10, -15,
    // -20), which puts that point at the middle of a 30 by 40 section.
    vtkMatrix4x4* m = c->matrizCorte(30, 40);
    // s = (0, 0, 1) x (1, 0, 0) = (0, 1, 0); normal (0, 0, 1); unit tangent.
    const double esperado[3][4] = {{0, 0, 1, 10}, {1, 0, 0, -15}, {0, 1, 0, -20}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(m->GetElement(i, j), esperado[i][j], 1e-12) << i << j;
    std::ostringstream texto;
    c->Print(texto);
    EXPECT_NE(texto.str().find("comprimento: 20"), std::string::npos);
}

TEST(ComprimentoCaminho, ThePolylineLengthAlongItsPoints) {
    EXPECT_DOUBLE_EQ(comprimentoCaminho(polilinha({{0, 0, 0}, {3, 4, 0}})), 5);
    // The segments add up, 5 + 12 = 17, where the straight distance between the ends would be 13.
    EXPECT_DOUBLE_EQ(comprimentoCaminho(polilinha({{0, 0, 0}, {3, 4, 0}, {3, 4, 12}})), 17);
    EXPECT_DOUBLE_EQ(comprimentoCaminho(nullptr), 0);
    EXPECT_DOUBLE_EQ(comprimentoCaminho(vtkSmartPointer<vtkPolyData>::New()), 0);
}
