// Selecting a marked landmark by its id: the three main slice planes and
// the extra axial view go through it, unless it already is the current one;
// the list of landmarks that the shown phases and analyses need.
#include "EstudoVistas.h"

#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CBuildPST.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

struct Marcados {
    EstudoVistas e{{1, 2, 3, 103}};
    Marcados() {
        // Ids unlike their indices: 50 at 0, 35 at 1, 7 at 2.
        const struct {
            int id;
            double x, y, z;
        } marcos[] = {{50, 5, 6, 7}, {35, 20, 22, 24}, {7, 40, 30, 12}};
        for (const auto& m : marcos) {
            auto* r = new RegistroPonto();
            r->id = m.id;
            definirPonto(r, m.x, m.y, m.z);
            e.estudo.pontos->lista1 << r;
        }
        e.cortes->pontoAtual = 0;
        e.cortes->moverCortes(1, 2, 3);
    }
    ~Marcados() {
        qDeleteAll(e.estudo.pontos->lista1);
        e.estudo.pontos->lista1.clear();
    }
    Ponto3d cruzamento() const { return e.cortes->centroCortes(); }
};

}  // namespace

TEST(SelecaoPonto, OPontoPeloIdLevaOsCortesAteEle) {
    Marcados m;
    EXPECT_EQ(m.e.estudo.selecionarPonto(35), 1);
    EXPECT_EQ(m.e.cortes->pontoAtual, 1);
    const Ponto3d c = m.cruzamento();
    EXPECT_DOUBLE_EQ(c.x, 20);
    EXPECT_DOUBLE_EQ(c.y, 22);
    EXPECT_DOUBLE_EQ(c.z, 24);
    ASSERT_TRUE(m.e.cortes->buscarCorte(103));
    EXPECT_DOUBLE_EQ(m.e.cortes->buscarCorte(103)->posicaoCorte(), 24);

    // The current one again: the planes stay where they were moved since.
    m.e.cortes->moverCortes(9, 9, 9);
    EXPECT_EQ(m.e.estudo.selecionarPonto(35), 1);
    EXPECT_DOUBLE_EQ(m.cruzamento().x, 9);
    EXPECT_DOUBLE_EQ(m.cruzamento().z, 9);

    // An id that is not marked: negative, nothing moves. An id equal to an
    // index of another point selects by id, not by place.
    EXPECT_LT(m.e.estudo.selecionarPonto(2), 0);
    EXPECT_EQ(m.e.cortes->pontoAtual, 1);
    EXPECT_DOUBLE_EQ(m.cruzamento().x, 9);
    EXPECT_EQ(m.e.estudo.selecionarPonto(7), 2);
    EXPECT_DOUBLE_EQ(m.cruzamento().x, 40);
}

TEST(SelecaoPonto, SemOsCortesNadaESelecionado) {
    CVolumeCTR estudo;
    ListasPontos pontos;
    estudo.pontos = &pontos;
    auto* r = new RegistroPonto();
    r->id = 35;
    pontos.lista1 << r;
    EXPECT_EQ(estudo.selecionarPonto(35), -1);
    qDeleteAll(pontos.lista1);
}

TEST(SelecaoPonto, OsPontosNecessariosDasFasesEDasAnalisesUmaVezCada) {
    CVolumeCTR estudo;
    *estudo.idsPontosFases = {3, 0, 5, -2, 3};
    *estudo.idsPontosAnalises = {5, 8, 0, 9};
    estudo.pontosNecessarios->append(77);  // an old list is replaced
    estudo.atualizarPontosNecessarios();
    EXPECT_EQ(*estudo.pontosNecessarios, (QList<int>{3, 5, 8, 9}));
    for (const int id : {3, 5, 8, 9}) EXPECT_TRUE(estudo.pontoNecessario(id)) << id;
    for (const int id : {0, -2, 77, 4}) EXPECT_FALSE(estudo.pontoNecessario(id)) << id;
}
