// The cephalometric calculation over a hand-made landmark set. Expected
// values are worked out here from the coordinates with the textbook formulas
// (degrees as radians * 180 / 3.14, as the stored analyses use).

#include "stores/CAtor.h"
#include "stores/ItemTemplate.h"
#include "stores/ListaRegistros.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/estudo/EstudoControlador.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

using ozra::teste::EstudoComPontos;

namespace {

struct V {
    double x, y, z;
};
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double ponto(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V vetorial(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norma(V a) {
    return std::sqrt(ponto(a, a));
}
/// The angle between u and v in the program's degrees.
double graus(V u, V v) {
    return std::acos(ponto(u, v) / (norma(u) * norma(v))) * 180.0 / 3.14;
}

// The landmark set: id -> position.
const V P1{0, 0, 0}, P2{3, 4, 0}, P3{3, 0, 0}, P4{0, 0, 5}, P5{1, 2, 3}, P6{2, -1, 4}, P7{-2, 3, 1};

class Calculo : public ::testing::Test {
protected:
    void SetUp() override {
        const V todos[] = {P1, P2, P3, P4, P5, P6, P7};
        for (int i = 0; i < 7; ++i) e.marcar(i + 1, todos[i].x, todos[i].y, todos[i].z);
    }
    double valor(const CPontoCalculado* f) { return e.estudo.calcularFatores(f); }
    V posicao(int id) {
        const std::optional<RegistroPonto> r = e.estudo.buscarPonto(id);
        EXPECT_TRUE(r.has_value()) << id;
        return r ? V{r->x, r->y, r->z} : V{0, 0, 0};
    }

    EstudoComPontos e;
};

}  // namespace

TEST_F(Calculo, DistanciasEAngulosEntrePontos) {
    struct Caso {
        const char* nome;
        int tipo;
        std::array<int, 4> pontos;
        bool dirX, dirY, dirZ, inverter;
        double parametro;
        std::function<double()> esperado;
    };
    const double a1 = graus(P1 - P2, P2 - P3);  // kinds 7, 8, 36: P1-P2 against P2-P3
    const double a4 = graus(P5 - P6, P7 - P4);  // kinds 31 to 35, 39: P5-P6 against P7-P4
    const Caso casos[] = {
        {"5 distance", 5, {1, 2, 0, 0}, false, false, false, false, 0, [] { return 5.0; }},
        {"5 swapped, x direction", 5, {2, 1, 0, 0}, true, false, false, false, 0, [] { return -5.0; }},
        {"5 x direction, in order", 5, {1, 2, 0, 0}, true, false, false, false, 0, [] { return 5.0; }},
        {"5 inverted", 5, {1, 2, 0, 0}, false, false, false, true, 0, [] { return -5.0; }},
        {"5 in 3D", 5, {5, 6, 0, 0}, false, false, false, false, 0, [] { return norma(P5 - P6); }},
        {"7 angle of two lines", 7, {1, 2, 3, 0}, false, false, false, false, 0, [=] { return a1; }},
        {"8 minus 90", 8, {1, 2, 3, 0}, false, false, false, false, 0, [=] { return a1 - 90; }},
        {"36 180 minus", 36, {1, 2, 3, 0}, false, false, false, false, 0, [=] { return 180 - a1; }},
        {"31 four points", 31, {5, 6, 7, 4}, false, false, false, false, 0, [=] { return a4; }},
        {"32 drawing", 32, {5, 6, 7, 4}, false, false, false, false, 0, [=] { return a4; }},
        {"33 plus 90", 33, {5, 6, 7, 4}, false, false, false, false, 0, [=] { return a4 + 90; }},
        {"34 minus 90", 34, {5, 6, 7, 4}, false, false, false, false, 0, [=] { return a4 - 90; }},
        {"35 180 minus", 35, {5, 6, 7, 4}, false, false, false, false, 0, [=] { return 180 - a4; }},
        {"39 plus parameter", 39, {5, 6, 7, 4}, false, false, false, false, 2.5, [=] { return a4 + 2.5; }},
        // B = P6 (x 2) > D = P4 (x 0): the x direction turns the sign, then
        // the kind's own step applies.
        {"31 x direction", 31, {5, 6, 7, 4}, true, false, false, false, 0, [=] { return -a4; }},
        {"35 x direction", 35, {5, 6, 7, 4}, true, false, false, false, 0, [=] { return 180 + a4; }},
        // B = P6 (y -1, z 4) is not beyond D = P4 (y 0, z 5): no change.
        {"31 y and z directions that do not apply", 31, {5, 6, 7, 4}, false, true, true, false, 0, [=] { return a4; }},
        // With D = P1 (z 0), B's z 4 is beyond it.
        {"31 z direction", 31, {5, 6, 7, 1}, false, false, true, false, 0, [] { return -graus(P5 - P6, P7 - P1); }},
        {"31 inverted", 31, {5, 6, 7, 4}, false, false, false, true, 0, [=] { return -a4; }},
    };
    int id = 100;
    for (const Caso& c : casos) {
        CPontoCalculado* f = e.definirFator(++id, c.tipo, c.pontos);
        f->consideraDirecaoX = c.dirX;
        f->consideraDirecaoY = c.dirY;
        f->consideraDirecaoZ = c.dirZ;
        f->inverterSinal = c.inverter;
        f->parametro1 = c.parametro;
        EXPECT_NEAR(valor(f), c.esperado(), 1e-9) << c.nome;
    }
    // A right angle between P1-P2 and P2-P3 is 90 only within the 3.14
    // approximation of pi.
    e.marcar(20, 0, 4, 0);
    CPontoCalculado* reto = e.definirFator(200, 36, {1, 20, 2, 0});
    EXPECT_NEAR(valor(reto), 90.0, 0.1);
    EXPECT_NE(valor(reto), 90.0);
    EXPECT_TRUE(e.ouvinte.linhas.isEmpty()) << e.ouvinte.linhas.join(QLatin1Char('|')).toStdString();
}

TEST_F(Calculo, AnguloEntreDoisFatoresDeLinha) {
    // Lines P1-P2 and P3-P4, each a factor of its own.
    e.definirFator(1, 5, {1, 2, 0, 0});
    e.definirFator(2, 5, {3, 4, 0, 0});
    CPontoCalculado* f = e.definirFator(10, 7, {0, 0, 0, 0}, {1, 2, 0, 0});
    EXPECT_NEAR(valor(f), graus(P1 - P2, P3 - P4), 1e-9);
    // x direction swaps the first line's points; then B = P1 (x 0) is not
    // beyond D = P4 (x 0), so the sign stays.
    f->consideraDirecaoX = true;
    EXPECT_NEAR(valor(f), graus(P2 - P1, P3 - P4), 1e-9);
    f->consideraDirecaoX = false;
    f->consideraDirecaoY = true;  // swaps the second line: D = P3 (y 0), B = P2 (y 4) > 0
    EXPECT_NEAR(valor(f), -graus(P1 - P2, P4 - P3), 1e-9);
    // A distance of kind 5 over line factors measures the first line.
    CPontoCalculado* d = e.definirFator(11, 5, {0, 0, 0, 0}, {2, 1, 0, 0});
    EXPECT_NEAR(valor(d), norma(P3 - P4), 1e-12);
}

TEST_F(Calculo, FatoresCompostos) {
    CPontoCalculado* d12 = e.definirFator(1, 5, {1, 2, 0, 0});  // length 5
    CPontoCalculado* d13 = e.definirFator(2, 5, {1, 3, 0, 0});  // length 3
    CPontoCalculado* d14 = e.definirFator(3, 5, {1, 4, 0, 0});  // length 5
    const double v1 = norma(P2 - P1), v2 = norma(P3 - P1), v3 = norma(P4 - P1);
    ASSERT_DOUBLE_EQ(valor(d12), v1);
    ASSERT_DOUBLE_EQ(valor(d13), v2);
    ASSERT_DOUBLE_EQ(valor(d14), v3);

    CPontoCalculado* diferenca = e.definirFator(10, 9, {}, {2, 1, 0, 0});
    EXPECT_DOUBLE_EQ(valor(diferenca), std::fabs(v2 - v1));
    diferenca->consideraDirecaoX = true;
    EXPECT_DOUBLE_EQ(valor(diferenca), v2 - v1);
    EXPECT_DOUBLE_EQ(valor(e.definirFator(11, 10, {}, {1, 2, 3, 99})), v1 + v2 + v3);  // 99 does not exist
    EXPECT_DOUBLE_EQ(valor(e.definirFator(12, 11, {}, {2, 1, 0, 0})), v2 * 100 / v1);
    EXPECT_DOUBLE_EQ(valor(e.definirFator(13, 12, {}, {2, 1, 0, 0})), v2 / v1 * 100);
    // Composed of composed factors.
    EXPECT_DOUBLE_EQ(valor(e.definirFator(14, 10, {}, {10, 12, 0, 0})), (v2 - v1) + v2 * 100 / v1);
    // A missing sub-factor gives 0.
    EXPECT_EQ(valor(e.definirFator(15, 9, {}, {1, 98, 0, 0})), 0.0);
    EXPECT_EQ(valor(e.definirFator(16, 12, {}, {98, 1, 0, 0})), 0.0);
    // A divisor of 0 gives no proportion (not an infinity).
    CPontoCalculado* zero = e.definirFator(17, 5, {1, 1, 0, 0});
    EXPECT_EQ(valor(e.definirFator(18, 11, {}, {1, 17, 0, 0})), 0.0);
    EXPECT_EQ(valor(zero), 0.0);
}

TEST_F(Calculo, DistanciaPontoALinhaEAoPlano) {
    // Kind 4: P5 to the line through P1 and P2 of factor 1.
    e.definirFator(1, 5, {1, 2, 0, 0});
    CPontoCalculado* linha = e.definirFator(2, 4, {5, 0, 0, 0}, {1, 0, 0, 0});
    const V dir = P2 - P1;
    EXPECT_NEAR(valor(linha), norma(vetorial(P1 - P5, dir)) / norma(dir), 1e-12);
    // A line of one point has no distance.
    e.definirFator(3, 5, {1, 1, 0, 0});
    EXPECT_EQ(valor(e.definirFator(4, 4, {5, 0, 0, 0}, {3, 0, 0, 0})), 0.0);

    // Kind 20: P5 (z 3) to the axial plane z = 0 through P1, P2, P3.
    e.definirFator(30, 19, {1, 2, 3, 0});
    CPontoCalculado* plano = e.definirFator(31, 20, {5, 0, 0, 0}, {30, 0, 0, 0});
    EXPECT_NEAR(valor(plano), 3.0, 1e-12);
    // The y direction compares z: the projection's z 0 is not above 3.
    plano->consideraDirecaoY = true;
    EXPECT_NEAR(valor(plano), 3.0, 1e-12);
    plano->inverterSinal = true;
    EXPECT_NEAR(valor(plano), -3.0, 1e-12);
    // Below the plane (P6 has z 4 above it; use a point under it).
    e.marcar(40, 1, 1, -2);
    CPontoCalculado* abaixo = e.definirFator(32, 20, {40, 0, 0, 0}, {30, 0, 0, 0});
    abaixo->consideraDirecaoY = true;
    EXPECT_NEAR(valor(abaixo), -2.0, 1e-12);
    // A missing plane is logged and gives 0.
    EXPECT_EQ(valor(e.definirFator(33, 20, {5, 0, 0, 0}, {97, 0, 0, 0})), 0.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Faltando Ponto para o plano")), 1);
}

TEST_F(Calculo, FalhasDosFatores) {
    // A missing landmark: "Fator invalido" with the two sub-factor ids.
    e.definirPonto(50, "Gonio");
    CPontoCalculado* f = e.definirFator(1, 5, {1, 50, 0, 0}, {7, 8, 0, 0});
    EXPECT_EQ(valor(f), 0.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Fator invalido 7 ou 8")), 1);
    // ponto1 0 and fator1 -1: "Ponto errado no fator <id> - <name>".
    CPontoCalculado* errado = e.definirFator(2, 7, {0, 0, 0, 0}, {-1, 0, 0, 0}, QStringLiteral("Angulo X"));
    EXPECT_EQ(valor(errado), 0.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Ponto errado no fator 2 - Angulo X")), 1);
    // An angle whose ponto3 is negative.
    EXPECT_EQ(valor(e.definirFator(3, 7, {1, 2, -1, 0})), 0.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Ponto errado no fator 3")), 1);
    // Line factors: fator1 missing gives 0 without a message.
    const int antes = e.ouvinte.linhas.size();
    EXPECT_EQ(valor(e.definirFator(4, 7, {0, 0, 0, 0}, {96, 1, 0, 0})), 0.0);
    EXPECT_EQ(e.ouvinte.linhas.size(), antes);
    // A kind without calculation.
    EXPECT_EQ(valor(e.definirFator(5, 6, {1, 2, 0, 0})), 0.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Operacao nao calculada 6 fator 5")), 1);
    EXPECT_EQ(valor(nullptr), 0.0);
}

TEST_F(Calculo, CiclosTerminamSemQueda) {
    // A factor that is its own sub-factor, and two that name each other.
    EXPECT_EQ(valor(e.definirFator(1, 10, {}, {1, 0, 0, 0})), 0.0);
    e.definirFator(2, 9, {}, {3, 0, 0, 0});
    EXPECT_EQ(valor(e.definirFator(3, 9, {}, {2, 0, 0, 0})), 0.0);
    // A plane that names itself as the selected plane.
    e.estudo.planoHSel = 4;
    EXPECT_FALSE(e.estudo.calcularPlano(e.definirFator(4, 40)).has_value());
    // Two calculated points that take each other as input.
    e.definirPontoCalculado(60, 1, {61, 1, 0, 0});
    e.definirPontoCalculado(61, 1, {60, 1, 0, 0});
    const std::optional<RegistroPonto> r = e.estudo.buscarPonto(60);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Recursivo - ponto chama ele mesmo 60")), 1);
}

TEST_F(Calculo, PontosCalculados) {
    struct Caso {
        const char* nome;
        int tipo;
        std::array<int, 4> refs;
        V esperado;
    };
    const Caso casos[] = {
        {"0 x, y, z of three points", 0, {5, 6, 7, 0}, {P5.x, P6.y, P7.z}},
        {"1 mid-point of two", 1, {2, 4, 0, 0}, {(P2.x + P4.x) / 2, (P2.y + P4.y) / 2, (P2.z + P4.z) / 2}},
        {"1 mean of four", 1, {2, 4, 5, 6}, {(3 + 0 + 1 + 2) / 4.0, (4 + 0 + 2 - 1) / 4.0, (0 + 5 + 3 + 4) / 4.0}},
        // Lines P1-P2 (y = 4x/3 in xy) and P3-P7 ((3 - 5t, 3t) in xy) meet
        // at t = 12/29, x = 27/29, taken on the first line (z 0).
        {"2 meeting of two lines", 2, {1, 2, 3, 7}, {27.0 / 29, 36.0 / 29, 0}},
        // P5 onto segment P1-P2: t = (1*3 + 2*4)/25 = 11/25.
        {"5 onto a segment", 5, {1, 2, 5, 0}, {3 * 11.0 / 25, 4 * 11.0 / 25, 0}},
        {"5 held to the segment's end", 5, {1, 3, 7, 0}, {0, 0, 0}},
        {"11 onto the plane of three points", 11, {5, 1, 2, 3}, {P5.x, P5.y, 0}},
    };
    int id = 500;
    for (const Caso& c : casos) {
        e.definirPontoCalculado(++id, c.tipo, c.refs);
        const V p = posicao(id);
        EXPECT_NEAR(p.x, c.esperado.x, 1e-12) << c.nome;
        EXPECT_NEAR(p.y, c.esperado.y, 1e-12) << c.nome;
        EXPECT_NEAR(p.z, c.esperado.z, 1e-12) << c.nome;
    }
    // 12 and 13 take a plane factor in pontoF3: the axial plane z = 0.
    e.definirFator(30, 19, {1, 2, 3, 0});
    e.definirPontoCalculado(600, 13, {5, 0, 30, 0});
    const V projecao = posicao(600);
    EXPECT_NEAR(projecao.z, 0, 1e-12);
    EXPECT_NEAR(projecao.x, P5.x, 1e-12);
    e.definirPontoCalculado(601, 12, {5, 6, 30, 0});  // line P6 -> P5 meets z = 0
    const V encontro = posicao(601);
    const double t = P6.z / (P6.z - P5.z);  // from P6 toward P5
    EXPECT_NEAR(encontro.x, P6.x + t * (P5.x - P6.x), 1e-12);
    EXPECT_NEAR(encontro.y, P6.y + t * (P5.y - P6.y), 1e-12);
    EXPECT_NEAR(encontro.z, 0, 1e-12);
    // A calculated point's definition turns blue.
    EXPECT_EQ(e.dados().pontos()->lista.at(e.dados().pontos()->indicePorId(600))->cor.paraQColor(), QColor(0, 0, 255));
    EXPECT_TRUE(e.ouvinte.linhas.isEmpty()) << e.ouvinte.linhas.join(QLatin1Char('|')).toStdString();
}

TEST_F(Calculo, DeslocamentosDoPontoCalculado) {
    e.estudo.movimentosOclusao[0] = 1.5;   // upper horizontal
    e.estudo.movimentosOclusao[1] = -2.0;  // upper vertical
    e.estudo.movimentosOclusao[2] = 0.25;  // lower horizontal
    e.estudo.movimentosOclusao[3] = 4.0;   // lower vertical
    Ponto* p = e.definirPontoCalculado(700, 1, {1, 2, 0, 0});
    p->aux1 = 10;
    p->aux2 = 20;
    p->aux3 = 30;
    ozra::binario::definirCampo(p->sx, QStringLiteral("[vsh]"), ozra::binario::Codificacao::Utf8);
    ozra::binario::definirCampo(p->sy, QStringLiteral("x[vsv]"), ozra::binario::Codificacao::Utf8);
    std::memcpy(p->sz, "[vih][viv]", sizeof p->sz);  // the whole width, no NUL
    const V r = posicao(700);
    EXPECT_DOUBLE_EQ(r.x, 1.5 + 10 + 1.5);
    EXPECT_DOUBLE_EQ(r.y, 2.0 + 20 - 2.0);
    EXPECT_DOUBLE_EQ(r.z, 0 + 30 + 4.0);  // the last marker found wins

    // A point that names itself: the origin, once logged, no offsets.
    Ponto* proprio = e.definirPontoCalculado(701, 1, {1, 701, 0, 0});
    proprio->aux1 = 10;
    const V zero = posicao(701);
    EXPECT_EQ(zero.x, 0.0);
    EXPECT_EQ(zero.y, 0.0);
    EXPECT_EQ(zero.z, 0.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Recursivo - ponto chama ele mesmo 701")), 1);
    // A missing input or an unknown kind: the origin plus the offsets.
    Ponto* invalido = e.definirPontoCalculado(702, 3, {1, 2, 0, 0});
    invalido->aux2 = 7;
    const V deslocado = posicao(702);
    EXPECT_EQ(deslocado.y, 7.0);
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Calculo invalido 3")), 1);
}

TEST_F(Calculo, PontoAusenteENaoDefinido) {
    e.definirPonto(80, "Pogonio");
    EXPECT_FALSE(e.estudo.buscarPonto(80).has_value());
    EXPECT_FALSE(e.estudo.buscarPonto(80).has_value());
    EXPECT_EQ(e.estudo.pontosAusentes, QStringLiteral("Id: 80   Nome: Pogonio\n"));
    // An id without definition is no point (not one at the origin), and is
    // not noted among the missing points: there is no name to note.
    EXPECT_FALSE(e.estudo.buscarPonto(12345).has_value());
    EXPECT_EQ(e.estudo.pontosAusentes, QStringLiteral("Id: 80   Nome: Pogonio\n"));
    // A marked point gives the study's own record.
    const std::optional<RegistroPonto> marcado = e.estudo.buscarPonto(2);
    ASSERT_TRUE(marcado.has_value());
    EXPECT_EQ(marcado->id, 2);
    EXPECT_EQ(marcado->y, P2.y);
}

TEST_F(Calculo, Planos) {
    e.marcar(90, 1, 2, 3);
    const auto plano = [&](int id, int tipo, std::array<int, 4> pontos = {}, std::array<int, 4> fatores = {}) {
        return e.estudo.calcularPlano(e.definirFator(id, tipo, pontos, fatores));
    };
    const auto igual = [](const CPlano3Pontos& p, V a, V b, V c) {
        return p.x1 == a.x && p.y1 == a.y && p.z1 == a.z && p.x2 == b.x && p.y2 == b.y && p.z2 == b.z && p.x3 == c.x &&
               p.y3 == c.y && p.z3 == c.z;
    };
    std::optional<CPlano3Pontos> p = plano(1, 42, {90, 0, 0, 0});
    ASSERT_TRUE(p);
    EXPECT_TRUE(igual(*p, {1, 2, 3}, {11, 2, 3}, {1, 12, 3}));
    p = plano(2, 43, {90, 0, 0, 0});
    EXPECT_TRUE(igual(*p, {1, 2, 3}, {1, 2, 13}, {11, 2, 3}));
    p = plano(3, 44, {90, 0, 0, 0});
    EXPECT_TRUE(igual(*p, {1, 2, 3}, {1, 2, 13}, {1, 12, 3}));
    e.definirPonto(91, "sem marca");
    p = plano(4, 42, {91, 0, 0, 0});
    EXPECT_TRUE(igual(*p, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));

    p = plano(5, 19, {1, 2, 3, 0});
    EXPECT_TRUE(igual(*p, P1, P2, P3));
    // 28: the plane of factor 5 moved so that its first point is P5.
    p = plano(6, 28, {5, 0, 0, 0}, {5, 0, 0, 0});
    EXPECT_TRUE(igual(*p, P5, {P5.x + 3, P5.y + 4, P5.z}, {P5.x + 3, P5.y, P5.z}));
    // 27: P5 and its projections onto two planes (z = 0 and x = 0).
    plano(7, 44, {1, 0, 0, 0});
    p = plano(8, 27, {5, 0, 0, 0}, {5, 7, 0, 0});
    EXPECT_TRUE(igual(*p, P5, {P5.x, P5.y, 0}, {0, P5.y, P5.z}));
    // 26: through P4 and P5, perpendicular to z = 0.
    p = plano(9, 26, {4, 5, 0, 0}, {5, 0, 0, 0});
    ASSERT_TRUE(p);
    const V n =
        vetorial(V{p->x2 - p->x1, p->y2 - p->y1, p->z2 - p->z1}, V{p->x3 - p->x1, p->y3 - p->y1, p->z3 - p->z1});
    EXPECT_NEAR(n.z, 0.0, 1e-9);  // its normal lies in the reference plane
    EXPECT_TRUE(p->x1 == P5.x && p->y1 == P5.y && p->z1 == P5.z);
    EXPECT_TRUE(p->x3 == P4.x && p->y3 == P4.y && p->z3 == P4.z);
    // 40 and 41 follow the selected planes.
    e.estudo.planoHSel = 5;
    e.estudo.planoVSel = 7;
    EXPECT_TRUE(igual(*plano(10, 40), P1, P2, P3));
    EXPECT_TRUE(plano(11, 41).has_value());
    // Unknown kinds and a missing point of 27 / 28.
    EXPECT_FALSE(plano(12, 21).has_value());
    EXPECT_FALSE(plano(13, 28, {91, 0, 0, 0}, {5, 0, 0, 0}).has_value());
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Operacao nao calculada 28 fator 13 ponto 91")), 1);
    // 28 over a plane that cannot be built: three zero points, logged.
    p = plano(14, 28, {5, 0, 0, 0}, {95, 0, 0, 0});
    EXPECT_TRUE(igual(*p, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Plano nao calculado 95")), 1);
    // A null factor: three zero points.
    EXPECT_TRUE(igual(*e.estudo.calcularPlano(nullptr), {0, 0, 0}, {0, 0, 0}, {0, 0, 0}));
}

TEST(CalculoSemEstudo, ControladorSemArmazemFazOSeu) {
    CVolumeCTR estudo;
    ASSERT_NE(estudo.dados, nullptr);
    EXPECT_EQ(estudo.dados->pontos(), estudo.dados->pontos());
    // Without marked points every landmark is missing; a factor is 0.
    ListasPontos vazias;
    estudo.pontos = &vazias;
    CPontoCalculado f;
    f.tipoCalculo = 5;
    f.ponto1 = 10000;  // a registration point: defined, never marked
    f.ponto2 = 10001;
    EXPECT_EQ(estudo.calcularFatores(&f), 0.0);
    EXPECT_TRUE(estudo.pontosAusentes.contains(QStringLiteral("Id: 10000   Nome: Reg Left 1")));
}

// --- a synthetic skull ----------------------------------------------------------
//
// Eight landmarks of a lateral analysis at coordinates chosen so that every
// point, plane and factor below can be worked out by hand: the Frankfort
// plane (Po, Or, S) is z = 50, the mid-sagittal plane through S is x = 0,
// the line S-N runs along (0, 70, 10).

namespace {

const V S{0, 0, 50}, N{0, 70, 60}, A{0, 65, 25}, B{0, 60, -20}, Po{40, -10, 50}, Or{35, 50, 50}, Go{45, 0, 0},
    Me{0, 55, -40};
// A point on the line S-N, beyond N: S, N and it span no plane.
const V Col{0, 140, 70};
enum { kS = 1, kN, kA, kB, kPo, kOr, kGo, kMe, kCol, kSemMarca = 20 };
enum { kFH = 10, kSagital = 11, kLinhaSN = 12, kColinear = 14, kLinhaPonto = 15 };

class Cranio : public ::testing::Test {
protected:
    void SetUp() override {
        const struct {
            int id;
            const char* nome;
            V p;
        } marcos[] = {{kS, "S", S},    {kN, "N", N},    {kA, "A", A},    {kB, "B", B},      {kPo, "Po", Po},
                      {kOr, "Or", Or}, {kGo, "Go", Go}, {kMe, "Me", Me}, {kCol, "Col", Col}};
        for (const auto& m : marcos) {
            e.definirPonto(m.id, m.nome);
            e.marcar(m.id, m.p.x, m.p.y, m.p.z);
        }
        e.definirPonto(kSemMarca, "Pogonio");
        e.estudo.movimentosOclusao[0] = 1.5;   // upper horizontal
        e.estudo.movimentosOclusao[1] = -2.0;  // upper vertical
        e.estudo.movimentosOclusao[2] = 0.25;  // lower horizontal
        e.estudo.movimentosOclusao[3] = 4.0;   // lower vertical
        e.definirFator(kFH, 19, {kPo, kOr, kS, 0});
        e.definirFator(kSagital, 44, {kS, 0, 0, 0});
        e.definirFator(kLinhaSN, 5, {kS, kN, 0, 0});
        e.definirFator(kColinear, 19, {kS, kN, kCol, 0});
        e.definirFator(kLinhaPonto, 5, {kS, kS, 0, 0});
    }
    /// The marker text over the field's whole width (a 10-character text
    /// fills it without a NUL, as the stored records may).
    static void marcador(char (&campo)[10], const char* texto) {
        std::memset(campo, 0, sizeof campo);
        std::memcpy(campo, texto, std::min(std::strlen(texto), sizeof campo));
    }

    EstudoComPontos e;
};

/// The one log line of a row, or none.
QStringList linhasEsperadas(const char* mensagem) {
    return mensagem ? QStringList{QString::fromLatin1(mensagem)} : QStringList{};
}

bool mesmoPlano(const CPlano3Pontos& p, V a, V b, V c, double tol) {
    const double d[9] = {p.x1 - a.x, p.y1 - a.y, p.z1 - a.z, p.x2 - b.x, p.y2 - b.y,
                         p.z2 - b.z, p.x3 - c.x, p.y3 - c.y, p.z3 - c.z};
    for (double v : d)
        if (!(std::fabs(v) <= tol)) return false;
    return true;
}

}  // namespace

TEST_F(Cranio, PontosCalculadosIgualamATabelaFeitaAMao) {
    // Each row: id, kind, inputs P1..P4, offsets aux1..aux3, markers of sx,
    // sy, sz, the position worked out by hand and the one log line (or none).
    struct Linha {
        int id, tipo;
        std::array<int, 4> refs;
        V aux;
        std::array<const char*, 3> marcas;
        V esperado;
        const char* mensagem;
    };
    const Linha tabela[] = {
        // 0: (Po.x, N.y, Me.z), the offsets and the lower vertical movement on z.
        {101, 0, {kPo, kN, kMe, 0}, {1, 2, 3}, {"", "", "[viv]"}, {40 + 1, 70 + 2, -40 + 3 + 4}, nullptr},
        // 1: the mid-point of S and N, moved by the upper movements on x and y.
        {102, 1, {kS, kN, 0, 0}, {0, 0, 0}, {"[vsh]", "[vsv]", ""}, {0 + 1.5, 35 - 2, 55}, nullptr},
        // 1 with P3 alone: the mean of all the given points, not of two mid-points.
        {103, 1, {kS, kN, kA, 0}, {0, 0, 0}, {"", "", ""}, {0, (0 + 70 + 65) / 3.0, (50 + 60 + 25) / 3.0}, nullptr},
        // 1: the mean of four.
        {104, 1, {kS, kN, kA, kB}, {0, 0, 0}, {"", "", ""}, {0, 195 / 4.0, 115 / 4.0}, nullptr},
        // 1 with both lower markers in sz: the last one found wins.
        {105, 1, {kS, kN, 0, 0}, {0, 0, 0}, {"", "", "[vih][viv]"}, {0, 35, 55 + 4}, nullptr},
        // 2: Po-Or in xy is (40 - 5t, -10 + 60t), S-Go is y = 0: t = 1/6, on the first line.
        {106, 2, {kPo, kOr, kS, kGo}, {0, 0, 0}, {"", "", ""}, {40 - 5.0 / 6, 0, 50}, nullptr},
        // 5: Me onto segment S-N, (Me - S).(N - S) / |N - S|^2 = (55 * 70 - 90 * 10) / 5000 = 0.59.
        {107, 5, {kS, kN, kMe, 0}, {0, 0, 0}, {"", "", ""}, {0, 0.59 * 70, 50 + 0.59 * 10}, nullptr},
        // 11: A onto the plane Po, Or, S (z = 50).
        {108, 11, {kA, kPo, kOr, kS}, {0, 0, 0}, {"", "", ""}, {0, 65, 50}, nullptr},
        // 12: the line from N toward Me meets z = 50 at t = (50 - 60) / (-40 - 60) = 0.1.
        {109, 12, {kMe, kN, kFH, 0}, {0, 0, 0}, {"", "", ""}, {0, 70 - 0.1 * 15, 50}, nullptr},
        // 13: B onto the Frankfort plane.
        {110, 13, {kB, 0, kFH, 0}, {0, 0, 0}, {"", "", ""}, {0, 60, 50}, nullptr},
        // A point that names itself: the origin without its offsets.
        {111, 1, {kS, 111, 0, 0}, {10, 0, 0}, {"", "", ""}, {0, 0, 0}, "Recursivo - ponto chama ele mesmo 111"},
        // 11 onto three collinear points: no plane, the origin plus the offsets.
        {112, 11, {kA, kS, kN, kCol}, {0, 7, 0}, {"", "", ""}, {0, 7, 0}, "Calculo invalido 11"},
        // 13 onto a plane factor of collinear points.
        {113, 13, {kB, 0, kColinear, 0}, {0, 0, 0}, {"", "", ""}, {0, 0, 0}, "Calculo invalido 13"},
        // 0 with an unmarked input.
        {114, 0, {kPo, kSemMarca, kMe, 0}, {0, 0, 1}, {"", "", ""}, {0, 0, 1}, "Calculo invalido 0"},
    };
    for (const Linha& l : tabela) {
        Ponto* p = e.definirPontoCalculado(l.id, l.tipo, l.refs);
        p->aux1 = l.aux.x;
        p->aux2 = l.aux.y;
        p->aux3 = l.aux.z;
        marcador(p->sx, l.marcas[0]);
        marcador(p->sy, l.marcas[1]);
        marcador(p->sz, l.marcas[2]);
    }
    for (const Linha& l : tabela) {
        e.ouvinte.linhas.clear();
        const std::optional<RegistroPonto> r = e.estudo.buscarPonto(l.id);
        ASSERT_TRUE(r.has_value()) << l.id;
        EXPECT_NEAR(r->x, l.esperado.x, 1e-6) << l.id;
        EXPECT_NEAR(r->y, l.esperado.y, 1e-6) << l.id;
        EXPECT_NEAR(r->z, l.esperado.z, 1e-6) << l.id;
        EXPECT_EQ(e.ouvinte.linhas, linhasEsperadas(l.mensagem)) << l.id;
    }
}

TEST_F(Cranio, PlanosIgualamATabelaFeitaAMao) {
    e.estudo.planoHSel = kFH;
    e.estudo.planoVSel = kSagital;
    const double d = std::sqrt(15.0 * 15 + 100.0 * 100);  // |N - Me|
    const V zero{0, 0, 0};
    // Each row: factor id, kind, points, factors, whether a plane comes
    // back, its three points worked out by hand and the one log line.
    struct Linha {
        int id, tipo;
        std::array<int, 4> pontos, fatores;
        bool existe;
        std::array<V, 3> plano;
        const char* mensagem;
    };
    const Linha tabela[] = {
        // 19: the Frankfort plane (defined by the fixture).
        {kFH, 19, {}, {}, true, {Po, Or, S}, nullptr},
        // 26 through N and Me, perpendicular to Frankfort: o = (0, 55, 50), p2 = o - (Me - o) * |N - Me|.
        {20, 26, {kN, kMe, 0, 0}, {kFH, 0, 0, 0}, true, {Me, V{0, 55, 50 + 90 * d}, N}, nullptr},
        // 27: Go and its projections onto Frankfort and onto the mid-sagittal plane.
        {21, 27, {kGo, 0, 0, 0}, {kFH, kSagital, 0, 0}, true, {Go, V{45, 0, 50}, V{0, 0, 0}}, nullptr},
        // 28: Frankfort moved by N - Po = (-40, 80, 10).
        {22, 28, {kN, 0, 0, 0}, {kFH, 0, 0, 0}, true, {N, V{-5, 130, 60}, V{-40, 80, 60}}, nullptr},
        // 40 and 41: the selected horizontal and vertical planes.
        {23, 40, {}, {}, true, {Po, Or, S}, nullptr},
        {24, 41, {}, {}, true, {S, V{0, 0, 60}, V{0, 10, 50}}, nullptr},
        // 42, 43: axial and coronal through N; 44: sagittal through S (defined by the fixture).
        {25, 42, {kN, 0, 0, 0}, {}, true, {N, V{10, 70, 60}, V{0, 80, 60}}, nullptr},
        {26, 43, {kN, 0, 0, 0}, {}, true, {N, V{0, 70, 70}, V{10, 70, 60}}, nullptr},
        {kSagital, 44, {}, {}, true, {S, V{0, 0, 60}, V{0, 10, 50}}, nullptr},
        // 42 through an unmarked point: three zero points.
        {27, 42, {kSemMarca, 0, 0, 0}, {}, true, {zero, zero, zero}, nullptr},
        // 27 from an unmarked point: no plane.
        {28, 27, {kSemMarca, 0, 0, 0}, {kFH, kSagital, 0, 0}, false, {}, "Operacao nao calculada 27 fator 28 ponto 20"},
        // 28 over a plane of collinear points, which cannot be built.
        {29, 28, {kN, 0, 0, 0}, {kColinear, 0, 0, 0}, true, {zero, zero, zero}, "Plano nao calculado 14"},
        // 19 with an unmarked third point: p3 stays at the origin.
        {30, 19, {kS, kN, kSemMarca, 0}, {}, true, {S, N, zero}, nullptr},
        // 26 with an unmarked point: p2 is not computed.
        {31, 26, {kN, kSemMarca, 0, 0}, {kFH, 0, 0, 0}, true, {zero, zero, N}, "Ponto nao marcado 20"},
        // 21 is no plane kind.
        {32, 21, {kS, kN, kA, 0}, {}, false, {}, nullptr},
    };
    for (const Linha& l : tabela)
        if (l.id != kFH && l.id != kSagital) e.definirFator(l.id, l.tipo, l.pontos, l.fatores);
    for (const Linha& l : tabela) {
        e.ouvinte.linhas.clear();
        testing::internal::CaptureStdout();
        const std::optional<CPlano3Pontos> p =
            e.estudo.calcularPlano(buscarPorIdLista(e.dados().fatores()->lista, l.id));
        std::fflush(stdout);
        const std::string saida = testing::internal::GetCapturedStdout();
        ASSERT_EQ(p.has_value(), l.existe) << l.id;
        if (p) {
            EXPECT_TRUE(mesmoPlano(*p, l.plano[0], l.plano[1], l.plano[2], 1e-6)) << l.id;
        }
        EXPECT_EQ(e.ouvinte.linhas, linhasEsperadas(l.mensagem)) << l.id;
        EXPECT_EQ(saida, l.tipo == 27 && !l.existe ? "Fator nao calculado 27\n" : "") << l.id;
    }
}

TEST_F(Cranio, FatoresIgualamATabelaFeitaAMao) {
    // A curve element of three collinear points 50 mm long.
    e.estudo.setListener(&e.ouvinte);
    auto* canal = new CAtor();
    canal->nome = QStringLiteral("Canal Mandibular Direito");
    canal->curva = std::make_shared<Template>();
    for (const V& p : {V{0, 0, 0}, V{15, 20, 0}, V{30, 40, 0}}) {
        ItemTemplate item;
        item.x = p.x;
        item.y = p.y;
        item.z = p.z;
        canal->curva->itens << item;
    }
    e.estudo.elementos->elementos << canal;

    const double sn = std::sqrt(5000.0);    // |N - S|
    const double aSN = 2400 / sn;           // A to the line S-N: |(S - A) x (N - S)| / |N - S|
    const double a1 = graus(S - N, N - A);  // kinds 7, 8, 36: S-N against N-A
    const double a2 = graus(S - N, A - B);  // kinds 31 to 35, 39: S-N against A-B
    // Each row: id, kind, points, factors, the x and y directions, the sign
    // turned, parametro1, texto, the value worked out by hand, the log line.
    struct Linha {
        int id, tipo;
        std::array<int, 4> pontos, fatores;
        bool dirX, dirY, inverter;
        double parametro;
        const char* texto;
        double esperado;
        const char* mensagem;
    };
    const Linha tabela[] = {
        // 4: A to the line S-N; to a line of zero length, nothing.
        {40, 4, {kA, 0, 0, 0}, {kLinhaSN, 0, 0, 0}, false, false, false, 0, "", aSN, nullptr},
        {41, 4, {kA, 0, 0, 0}, {kLinhaPonto, 0, 0, 0}, false, false, false, 0, "", 0, nullptr},
        // 5: S to N; N to S with the y direction turns negative.
        {42, 5, {kS, kN, 0, 0}, {}, false, false, false, 0, "", sn, nullptr},
        {43, 5, {kN, kS, 0, 0}, {}, false, true, false, 0, "", -sn, nullptr},
        // 7, 8, 36: S-N against N-A, less 90, 180 less.
        {44, 7, {kS, kN, kA, 0}, {}, false, false, false, 0, "", a1, nullptr},
        {45, 8, {kS, kN, kA, 0}, {}, false, false, false, 0, "", a1 - 90, nullptr},
        {46, 36, {kS, kN, kA, 0}, {}, false, false, false, 0, "", 180 - a1, nullptr},
        // 31 to 35 and 39: S-N against A-B, and the kinds' steps.
        {47, 31, {kS, kN, kA, kB}, {}, false, false, false, 0, "", a2, nullptr},
        {48, 32, {kS, kN, kA, kB}, {}, false, false, false, 0, "", a2, nullptr},
        {49, 33, {kS, kN, kA, kB}, {}, false, false, false, 0, "", a2 + 90, nullptr},
        {50, 34, {kS, kN, kA, kB}, {}, false, false, false, 0, "", a2 - 90, nullptr},
        {51, 35, {kS, kN, kA, kB}, {}, false, false, false, 0, "", 180 - a2, nullptr},
        {52, 39, {kS, kN, kA, kB}, {}, false, false, false, 2.5, "", a2 + 2.5, nullptr},
        {53, 31, {kS, kN, kA, kB}, {}, false, false, true, 0, "", -a2, nullptr},
        // 9: |f1 - f2|, signed with the x direction.
        {54, 9, {}, {40, 42, 0, 0}, false, false, false, 0, "", sn - aSN, nullptr},
        {55, 9, {}, {40, 42, 0, 0}, true, false, false, 0, "", aSN - sn, nullptr},
        // 10: the sum of the factors that exist (99 does not).
        {56, 10, {}, {42, 40, 44, 99}, false, false, false, 0, "", sn + aSN + a1, nullptr},
        // 11 and 12: the proportions; a divisor of 0 gives 0, not an infinity.
        {57, 11, {}, {40, 42, 0, 0}, false, false, false, 0, "", aSN * 100 / sn, nullptr},
        {58, 12, {}, {40, 42, 0, 0}, false, false, false, 0, "", aSN / sn * 100, nullptr},
        {59, 11, {}, {40, 41, 0, 0}, false, false, false, 0, "", 0, nullptr},
        {60, 12, {}, {40, 41, 0, 0}, false, false, false, 0, "", 0, nullptr},
        // 20: Me to Frankfort; the y direction compares z (the projection's 50 lies above -40).
        {61, 20, {kMe, 0, 0, 0}, {kFH, 0, 0, 0}, false, false, false, 0, "", 90, nullptr},
        {62, 20, {kMe, 0, 0, 0}, {kFH, 0, 0, 0}, false, true, false, 0, "", -90, nullptr},
        {63, 20, {kMe, 0, 0, 0}, {kFH, 0, 0, 0}, false, false, true, 0, "", -90, nullptr},
        {64, 20, {kMe, 0, 0, 0}, {kColinear, 0, 0, 0}, false, false, false, 0, "", 0, "Faltando Ponto para o plano"},
        // 38: the curve length of the element whose name holds the text, in any case.
        {65, 38, {}, {}, false, false, false, 0, "CANAL", 50, nullptr},
        {66, 38, {}, {}, false, false, false, 0, "nenhum", 0, "Operacao nao calculada 38 fator 66"},
        // ponto1 0 and fator1 -1.
        {67, 7, {}, {-1, 0, 0, 0}, false, false, false, 0, "", 0, "Ponto errado no fator 67 - Fator 67"},
    };
    for (const Linha& l : tabela) {
        CPontoCalculado* f = e.definirFator(l.id, l.tipo, l.pontos, l.fatores);
        f->consideraDirecaoX = l.dirX;
        f->consideraDirecaoY = l.dirY;
        f->inverterSinal = l.inverter;
        f->parametro1 = l.parametro;
        ozra::binario::definirCampo(f->texto, QString::fromLatin1(l.texto), ozra::binario::Codificacao::Utf8);
    }
    for (const Linha& l : tabela) {
        e.ouvinte.linhas.clear();
        const double v = e.estudo.calcularFatores(buscarPorIdLista(e.dados().fatores()->lista, l.id));
        EXPECT_TRUE(std::isfinite(v)) << l.id;
        EXPECT_NEAR(v, l.esperado, 1e-6) << l.id;
        EXPECT_EQ(e.ouvinte.linhas, linhasEsperadas(l.mensagem)) << l.id;
    }
}

TEST_F(Cranio, MarcosAusentesSaoNomeadosUmaVezComATextoExato) {
    e.definirPonto(21, "Gonio esquerdo");
    // An angle over two unmarked landmarks, asked twice, and a distance to
    // a plane from one of them.
    CPontoCalculado* angulo = e.definirFator(70, 31, {kSemMarca, kN, 21, kS}, {3, 4, 0, 0});
    CPontoCalculado* plano = e.definirFator(71, 20, {21, 0, 0, 0}, {kFH, 0, 0, 0});
    testing::internal::CaptureStdout();
    EXPECT_EQ(e.estudo.calcularFatores(angulo), 0.0);
    EXPECT_EQ(e.estudo.calcularFatores(angulo), 0.0);
    EXPECT_EQ(e.estudo.calcularFatores(plano), 0.0);
    std::fflush(stdout);
    const std::string saida = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.ouvinte.linhas, QStringList({"Fator invalido 3 ou 4", "Fator invalido 3 ou 4",
                                             "Operacao nao calculada 20 fator 71 ponto 21"}));
    EXPECT_EQ(e.ouvinte.tipos, QList<int>({0, 0, 0}));
    // The invalid-factor line ends without a line break.
    EXPECT_EQ(saida, "Fator invalido 3 ou 4Fator invalido 3 ou 4Fator nao calculado 20\n");
    // Each missing landmark once, in the order first met; the second
    // landmark of the angle was never looked up (the first one failed it).
    EXPECT_EQ(e.estudo.pontosAusentes, QStringLiteral("Id: 20   Nome: Pogonio\nId: 21   Nome: Gonio esquerdo\n"));
}

TEST_F(Cranio, PosicoesQueNaoSaoNumerosNaoChegamATabela) {
    // A marked landmark whose position is not a number (a damaged case file).
    const double nan = std::numeric_limits<double>::quiet_NaN();
    e.marcar(30, nan, 1, 2);
    e.definirFator(31, 19, {30, kN, kS, 0});
    const struct {
        int id, tipo;
        std::array<int, 4> pontos, fatores;
    } casos[] = {
        {32, 5, {kS, 30, 0, 0}, {}},              // a distance
        {33, 31, {30, kN, kA, kB}, {}},           // an angle
        {34, 20, {kMe, 0, 0, 0}, {31, 0, 0, 0}},  // to a plane through it
        {35, 10, {}, {32, 42, 0, 0}},             // a sum over such a factor
    };
    e.definirFator(42, 5, {kS, kN, 0, 0});
    for (const auto& c : casos) {
        const double v = e.estudo.calcularFatores(e.definirFator(c.id, c.tipo, c.pontos, c.fatores));
        EXPECT_TRUE(std::isfinite(v)) << c.id;
    }
    EXPECT_EQ(e.estudo.calcularFatores(buscarPorIdLista(e.dados().fatores()->lista, 32)), 0.0);
    // The plane through it is none: the distance to it is logged as missing.
    EXPECT_EQ(e.ouvinte.contar(QStringLiteral("Faltando Ponto para o plano")), 1);
}
