// The geometry helpers on hand-computed values, with their kept quirks
// (180/3.14 as the degree factor, 1.57 and 4.71 for vertical lines).
#include "app/CPlano3Pontos.h"
#include "app/Geometria.h"
#include "app/ListasPontos.h"

#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

TEST(Geometria, AnguloLinhaGrausByQuadrantAndVertical) {
    const struct {
        double x1, y1, x2, y2, esperado;
    } casos[] = {
        {0, 0, 10, 0, 0},
        {0, 0, 0, -10, 90},
        {0, 0, 0, 10, 270},
        {0, 0, -10, 0, 180},
        {0, 0, 10, -10, 45 * kPi / 3.14},         // 45.0228...: the 3.14 factor
        {0, 0, -10, -10, 180 - 45 * kPi / 3.14},  // second quadrant
        {0, 0, -10, 10, 180 + 45 * kPi / 3.14},   // third quadrant
        {0, 0, 10, 10, 360 - 45 * kPi / 3.14},    // fourth quadrant
        {5, 5, 5, 5, 0},                          // one point
    };
    for (const auto& c : casos) {
        EXPECT_NEAR(anguloLinhaGraus(c.x1, c.y1, c.x2, c.y2), c.esperado, 1e-9)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        EXPECT_DOUBLE_EQ(anguloLinhaGrausQuadrante(c.x1, c.y1, c.x2, c.y2), anguloLinhaGraus(c.x1, c.y1, c.x2, c.y2));
    }
    EXPECT_NEAR(anguloLinhaGraus(0, 0, 10, -10), 45.0228, 1e-4);
}

TEST(Geometria, AnguloLinhaRadianosUsesTheRoundedVerticals) {
    const struct {
        double x1, y1, x2, y2, esperado;
    } casos[] = {
        {3, 1, 3, 4, 4.71},
        {3, 4, 3, 1, 1.57},
        {3, 3, 3, 3, 1.57},
        {0, 0, 2, 1, std::atan(0.5)},
        {0, 0, -2, 1, std::atan(-0.5)},
    };
    for (const auto& c : casos) EXPECT_DOUBLE_EQ(anguloLinhaRadianos(c.x1, c.y1, c.x2, c.y2), c.esperado);
}

TEST(Geometria, AnguloEntreVetoresUsesTheDegreeFactorAndStaysFinite) {
    const struct {
        double v[12];
        double esperado;
    } casos[] = {
        {{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 90 * kPi / 3.14},    // perpendicular: 90.0457
        {{2, 2, 2, 1, 1, 1, 5, 5, 5, 4, 4, 4}, 0},                  // parallel
        {{1, 0, 0, 0, 0, 0, -3, 0, 0, 0, 0, 0}, 180 * kPi / 3.14},  // opposite
        {{1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 45 * kPi / 3.14},
        // Nearly parallel: the ratio may round past 1; the result stays finite.
        {{0.1, 0.2, 0.3, 0, 0, 0, 0.3, 0.6, 0.9, 0, 0, 0}, 0},
        // A zero-length vector has no angle: 0 rather than NaN.
        {{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, 0},
    };
    for (const auto& c : casos) {
        const double* v = c.v;
        const double r = anguloEntreVetores(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
        EXPECT_TRUE(std::isfinite(r));
        EXPECT_NEAR(r, c.esperado, 1e-6) << c.esperado;
    }
    EXPECT_NEAR(anguloEntreVetores(1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0), 90.0457, 1e-4);
}

TEST(Geometria, DistanciaComSinalFlipsOncePerCondition) {
    // (3, 4, 12) apart: distance 13.
    const struct {
        bool sx, sy, sz, inv;
        double x1, x2;
        double esperado;
    } casos[] = {
        {false, false, false, false, 3, 0, 13}, {true, false, false, false, 3, 0, -13},
        {true, false, false, false, 0, 3, 13},  {true, true, false, false, 3, 0, 13},
        {true, true, true, false, 3, 0, -13},   {true, true, true, true, 3, 0, 13},
        {false, false, false, true, 3, 0, -13},
    };
    for (const auto& c : casos) {
        // y1 > y2 and z1 > z2 always; x as the case says.
        EXPECT_DOUBLE_EQ(distanciaComSinal(c.x1, 4, 12, c.x2, 0, 0, c.sx, c.sy, c.sz, c.inv), c.esperado)
            << c.sx << c.sy << c.sz << c.inv << " x1=" << c.x1;
    }
}

TEST(Geometria, DistancesToPointsAndLines) {
    EXPECT_DOUBLE_EQ(distanciaEntrePontos(1, 2, 3, 4, 6, 15), 13);
    EXPECT_DOUBLE_EQ(distancia2d(0, 0, 3, 4), 5);
    EXPECT_DOUBLE_EQ(distancia2dPow(0, 0, -3, -4), 5);
    // Signed, to the infinite line through (0,0) and (10,0).
    EXPECT_DOUBLE_EQ(distanciaPontoSegmento2d(0, 0, 10, 0, 5, 2), -2);
    EXPECT_DOUBLE_EQ(distanciaPontoSegmento2d(0, 0, 10, 0, 25, -3), 3);
    // Line through the origin along z; P at (3, 4, 7).
    EXPECT_DOUBLE_EQ(distanciaPontoReta(0, 0, 0, 3, 4, 7, 0, 0, 2), 5);
}

TEST(Geometria, ProjetarPontoSegmentoIsHeldToTheSegment) {
    const struct {
        double px, py, pz;
        Ponto3d esperado;
    } casos[] = {
        {5, 3, 0, {5, 0, 0}},
        {-4, 1, 1, {0, 0, 0}},    // before A
        {14, -2, 0, {10, 0, 0}},  // beyond B: a copy of B
    };
    for (const auto& c : casos) {
        std::unique_ptr<Ponto3d> p(projetarPontoSegmento(0, 0, 0, 10, 0, 0, c.px, c.py, c.pz));
        EXPECT_DOUBLE_EQ(p->x, c.esperado.x);
        EXPECT_DOUBLE_EQ(p->y, c.esperado.y);
        EXPECT_DOUBLE_EQ(p->z, c.esperado.z);
    }
    // A zero-length segment gives A, not NaN.
    std::unique_ptr<Ponto3d> p(projetarPontoSegmento(1, 2, 3, 1, 2, 3, 9, 9, 9));
    EXPECT_DOUBLE_EQ(p->x, 1);
    EXPECT_DOUBLE_EQ(p->z, 3);
}

TEST(Geometria, IntersectionParametersByPlaneAndParallelLines) {
    double t1 = -7, t2 = -7;
    // x-y plane: (0,0)->(10,0) and (5,-5)->(5,5) meet at (5, 0).
    EXPECT_EQ(parametrosIntersecao({0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, &t1, &t2), 1);
    EXPECT_DOUBLE_EQ(t1, 0.5);
    EXPECT_DOUBLE_EQ(t2, 0.5);
    // Lines along z only (same x and y): the y-z plane.
    EXPECT_EQ(parametrosIntersecao({0, 0, 0}, {0, 0, 4}, {0, -2, 1}, {0, 2, 1}, &t1, &t2), 1);
    EXPECT_DOUBLE_EQ(t1, 0.25);
    EXPECT_DOUBLE_EQ(t2, 0.5);
    // Parallel in the x-y plane: 0 and both outputs untouched.
    t1 = t2 = -7;
    EXPECT_EQ(parametrosIntersecao({0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, &t1, &t2), 0);
    EXPECT_EQ(t1, -7);
    EXPECT_EQ(t2, -7);
    // A degenerate line (one point) returns 1 and writes nothing.
    EXPECT_EQ(parametrosIntersecao({1, 1, 1}, {1, 1, 1}, {0, 5, 0}, {10, 5, 0}, &t1, &t2), 1);
    EXPECT_EQ(t1, -7);

    std::unique_ptr<Ponto3d> meio(intersecaoRetas(0, 0, 0, 10, 0, 0, 5, -5, 0, 5, 5, 0));
    EXPECT_DOUBLE_EQ(meio->x, 5);
    EXPECT_DOUBLE_EQ(meio->y, 0);
    std::unique_ptr<Ponto3d> paralelas(intersecaoRetas(1, 2, 3, 10, 2, 3, 0, 5, 3, 10, 5, 3));
    EXPECT_DOUBLE_EQ(paralelas->x, 1);
    EXPECT_DOUBLE_EQ(paralelas->y, 2);
    EXPECT_DOUBLE_EQ(paralelas->z, 3);
}

TEST(Geometria, NormalPlanoTresPontosDividesByTheLastDominantComponent) {
    const struct {
        Ponto3d p0, p1, p2, esperado;
    } casos[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        // n = (-1, 1, 0): x and y tie, the later one (y) is the divisor.
        {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}, {-1, 1, 0}},
        // n = (-1, -1, 1): all three tie, z is the divisor.
        {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {-1, -1, 1}},
        // n = (0, -4, 2): y dominates, the others keep their ratio.
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 2}, {0, 1, -0.5}},
        // Collinear points, and two equal points, span no plane: no normal
        // (a division by 0 would give NaN).
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}},
        {{1, 2, 3}, {1, 2, 3}, {4, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : casos) {
        Ponto3d n;
        normalPlanoTresPontos(&n, c.p0, c.p1, c.p2);
        EXPECT_DOUBLE_EQ(n.x, c.esperado.x);
        EXPECT_DOUBLE_EQ(n.y, c.esperado.y);
        EXPECT_DOUBLE_EQ(n.z, c.esperado.z);
    }
}

TEST(Geometria, TolerancesAndPackedColours) {
    EXPECT_TRUE(dentroTolerancia(1.0, 1.4, 0.5));
    EXPECT_FALSE(dentroTolerancia(1.0, 1.5, 0.5));  // strictly inside
    EXPECT_TRUE(dentroTolerancia2d(0, 0.2, 5, 4.9, 0.25));
    EXPECT_FALSE(dentroTolerancia2d(0, 0.2, 5, 4.7, 0.25));

    const int c = corParaInt(300, 1, 2);
    EXPECT_EQ((c >> 16) & 255, 44);
    EXPECT_EQ((c >> 8) & 255, 1);
    EXPECT_EQ(c & 255, 2);
    EXPECT_EQ(corParaInt(255, 128, 0), 0xff8000);
    Ponto3d rgb;
    corRgbParaPonto(0xff8000, &rgb);
    EXPECT_DOUBLE_EQ(rgb.x, 1.0);
    EXPECT_DOUBLE_EQ(rgb.y, 128 / 255.0);
    EXPECT_DOUBLE_EQ(rgb.z, 0.0);
}

TEST(Geometria, PointHelpersAndJson) {
    Ponto3d p;
    EXPECT_EQ(iniciarPonto(&p, 1, 2, 3), &p);
    Ponto3d q;
    copiarPonto(&q, &p);
    EXPECT_DOUBLE_EQ(q.z, 3);
    EXPECT_EQ(zerarPonto(&q), &q);
    EXPECT_DOUBLE_EQ(q.x + q.y + q.z, 0);

    pontoDeJson(&p, QJsonObject());
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_DOUBLE_EQ(p.z, 0);
    pontoDeJson(&p, QJsonObject{{"x", 1.5}, {"y", "texto"}, {"z", -2}});
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 0);  // a value of another type reads as 0
    EXPECT_DOUBLE_EQ(p.z, -2);
    const QJsonObject o = pontoParaJson(Ponto3d{4, 5, 6});
    EXPECT_EQ(o.size(), 3);
    EXPECT_DOUBLE_EQ(o.value("y").toDouble(), 5);
}

TEST(Geometria, PlaneThroughThreePoints) {
    // The plane z = 2.
    const CPlano3Pontos plano({0, 0, 2}, {1, 0, 2}, {0, 1, 2});
    EXPECT_DOUBLE_EQ(plano.distancia({5, 5, -1}), 3);
    EXPECT_DOUBLE_EQ(plano.distancia({5, 5, 7}), 5);

    std::unique_ptr<Ponto3d> proj(plano.projetar({3, 4, 9}));
    EXPECT_DOUBLE_EQ(proj->x, 3);
    EXPECT_DOUBLE_EQ(proj->y, 4);
    EXPECT_DOUBLE_EQ(proj->z, 2);

    // The infinite line: the meeting point lies outside the segment a-b.
    const Ponto3d a{0, 0, 10}, b{1, 1, 8};
    std::unique_ptr<Ponto3d> i(plano.intersectarReta(a, &b));
    EXPECT_DOUBLE_EQ(i->x, 4);
    EXPECT_DOUBLE_EQ(i->y, 4);
    EXPECT_DOUBLE_EQ(i->z, 2);
    // Parallel to the plane: no meeting point, the line's first point back.
    const Ponto3d c{1, 0, 10};
    std::unique_ptr<Ponto3d> paralela(plano.intersectarReta(a, &c));
    EXPECT_DOUBLE_EQ(paralela->z, 10);

    // Tilted plane x + y + z = 3: distance of the origin is sqrt(3).
    const CPlano3Pontos inclinado({3, 0, 0}, {0, 3, 0}, {0, 0, 3});
    EXPECT_NEAR(inclinado.distancia({0, 0, 0}), std::sqrt(3.0), 1e-12);

    // Collinear points give no plane: finite answers.
    const CPlano3Pontos reta({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    EXPECT_DOUBLE_EQ(reta.distancia({5, 0, 0}), 0);
}

TEST(Geometria, PlaneJsonHasNineKeysAndMissingOnesReadAsZero) {
    CPlano3Pontos p({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
    const QJsonObject o = p.paraJson();
    EXPECT_EQ(o.size(), 9);
    EXPECT_DOUBLE_EQ(o.value("x2").toDouble(), 4);
    EXPECT_DOUBLE_EQ(o.value("z3").toDouble(), 9);
    QJsonObject sem = o;
    sem.remove("z3");
    CPlano3Pontos lido;
    lido.z3 = 99;
    lido.lerJson(sem);
    EXPECT_DOUBLE_EQ(lido.z3, 0);
    EXPECT_DOUBLE_EQ(lido.y1, 2);
    EXPECT_DOUBLE_EQ(lido.x3, 7);
    // Stored order x1, y1, z1, x2, ... in its 72-byte image.
    char b[72];
    p.gravar(b, 0);
    double segundo;
    std::memcpy(&segundo, b + 8, 8);
    EXPECT_DOUBLE_EQ(segundo, 2);
}

TEST(Geometria, PointListsStartEmptyAndHoldPointersOnly) {
    ListasPontos l;
    RegistroPonto r;
    adicionarRegistroPonto(&l.lista1, &r);
    l.quantidadePosicoes = 3;
    l.posicoes[0] = 12.5;
    iniciarRegistroListas(&l);
    EXPECT_TRUE(l.lista1.isEmpty());
    EXPECT_TRUE(l.lista2.isEmpty());
    EXPECT_EQ(l.quantidadePosicoes, 0);
    EXPECT_DOUBLE_EQ(l.posicoes[0], 12.5);  // the array is left as it is
}
