// Curve elements of the phantom study: their actors off the slice plane,
// picking, length, area, fixed-length segments and turning.
#include "CenaEventos.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/Template.h"
#include "views/volume3d/CListaElementos.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <initializer_list>

using namespace ozra::teste;

namespace {

struct Ponto2 {
    double x, y, z;
};

/// A plain curve of the axial view through the points.
CAtor* curva(CListaElementos& l, std::initializer_list<Ponto2> pontos, bool medida = false) {
    CAtor* a = l.adicionarCurva(QStringLiteral("curva"));
    a->medida = medida;
    for (const Ponto2& p : pontos) a->adicionarPonto(0, p.x, p.y, p.z);
    l.reconstruirCurva(static_cast<int>(l.elementos.size()) - 1);
    return a;
}

/// The phantom's views with the axial one current (new curves go there).
struct CenaLista : Cena {
    // The base scene is built first, so e exists when l is bound to its list. corteClicado must be
    // set before the first adicionarCurva, which takes the curve's view from it.
    CenaLista() : l(*e.estudo.elementos) { e.cortes->corteClicado = e.cortes->axial; }
    CListaElementos& l;
};

}  // namespace

TEST(CurvasElementos, AMeasuredCurveIsDrawnOneMillimetreOffItsSliceAndAPlainOneTen) {
    CenaLista cena;
    CListaElementos& l = cena.l;
    // Both curves are given at z 30, so the measured one has to come out at 31 and the plain one
    // at 40.
    const struct {
        bool medida;
        double z;
    } casos[] = {{true, 31}, {false, 40}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.medida);
        CAtor* a = curva(l, {{10, 10, 30}, {30, 20, 30}, {50, 10, 30}}, c.medida);
        EXPECT_EQ(a->lado, 3);
        ASSERT_TRUE(a->ator && a->ator->GetMapper());
        double b[6];
        // The bounds are read from the mapper's input, not from the actor, which shows that the
        // offset lies in the points themselves. Equal lower and upper z means the whole curve is
        // flat.
        a->ator->GetMapper()->GetInput()->GetBounds(b);
        EXPECT_NEAR(b[4], c.z, 1e-9);
        EXPECT_NEAR(b[5], c.z, 1e-9);
        EXPECT_NEAR(b[0], 10, 1e-6);
        EXPECT_NEAR(b[1], 50, 1e-6);
        EXPECT_TRUE(cena.e.cortes->axial->renderer->HasViewProp(a->ator));
    }
}

TEST(CurvasElementos, PicksTakeTheLaterElementAndTheCentroidOfAFarCurve) {
    CenaLista cena;
    CListaElementos& l = cena.l;
    const int primeiro = l.elementos.indexOf(curva(l, {{20, 20, 32}, {10, 40, 32}}));
    // The first points of the two curves are about 0.36 mm apart, both within reach of a pick at
    // (20, 20). The earlier curve is hit exactly, yet the later one has to win, so order counts
    // before distance.
    const int segundo = l.elementos.indexOf(curva(l, {{20.3, 20.2, 32}, {4, 30, 32}}));
    l.pegarPontoCurva(20, 20, 0, 3);  // z is not compared on the axial view
    EXPECT_EQ(l.elementoPego, segundo);
    EXPECT_EQ(l.pontoPego, 0);

    // A square much wider than the tolerance, picked at its middle.
    const double tol = 0.05 * cena.e.cortes->axial->renderer->GetActiveCamera()->GetParallelScale();
    // The middle of the square is about 42 mm from its corners and 30 mm from its edges. With a
    // tolerance under 5 mm nothing but the centroid can answer the pick there.
    ASSERT_LT(tol, 5);
    const int quadrado = l.elementos.indexOf(curva(l, {{0, 0, 32}, {60, 0, 32}, {60, 60, 32}, {0, 60, 32}}));
    l.pegarPontoCurva(30, 30, 32, 3);
    EXPECT_EQ(l.elementoPego, quadrado);
    // A node pick gives the node's index from 0 up; -2 says that the centroid was hit.
    EXPECT_EQ(l.pontoPego, -2);
    // Without a side the centroid is not tested.
    l.pegarPontoCurva(30, 30, 32, -1);
    EXPECT_EQ(l.elementoPego, -1);
    // A locked or hidden curve is never picked.
    l.elementos.at(segundo)->bloqueado = true;
    // The same pick as at the start now falls through the locked curve to the one under it.
    l.pegarPontoCurva(20, 20, 0, 3);
    EXPECT_EQ(l.elementoPego, primeiro);
}

TEST(CurvasElementos, CtrlOverASegmentOfTheOnlySelectedCurveGivesTheInsertionIndex) {
    CenaLista cena;
    CListaElementos& l = cena.l;
    CCorte2d* v = cena.e.cortes->axial;
    // The insertion index is worked out for a curve that is the only one selected, so the
    // selection has to come before the pick.
    l.selecionar(l.elementos.indexOf(curva(l, {{10, 10, 32}, {30, 10, 32}, {30, 50, 32}})));
    v->interactor->SetControlKey(1);
    l.pegarPontoCurva(30, 30, 32, 3);
    // (30, 30) lies halfway along the second segment, from node 1 to node 2, so a new node would
    // take index 2 and push the old node 2 back.
    EXPECT_EQ(l.pontoInsercao, 2);
    // The key state stays on the interactor until it is cleared. The same pick without Ctrl must
    // give -1.
    v->interactor->SetControlKey(0);
    l.pegarPontoCurva(30, 30, 32, 3);
    EXPECT_EQ(l.pontoInsercao, -1);
}

TEST(CurvasElementos, LengthAreaAndFixedLengthSegments) {
    CenaLista cena;
    CListaElementos& l = cena.l;
    auto indice = [&l](CAtor* a) { return static_cast<int>(l.elementos.indexOf(a)); };
    // In the plane the length is the root of 30² + 40², which is 50. With the 12 mm of z it would
    // be about 51.4.
    const int reta = indice(curva(l, {{0, 0, 5}, {30, 40, -7}}));
    EXPECT_NEAR(l.comprimentoCurva(reta), 50, 1e-6) << "an axial curve is measured in its plane";
    const int quadrado = indice(curva(l, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}));
    // The outline is closed from the last point back to the first, so four points are enough for
    // 10 x 10 = 100.
    EXPECT_NEAR(l.areaCurva(quadrado), 100, 1e-9);
    EXPECT_EQ(l.areaCurva(reta), 0) << "two points enclose nothing";
    EXPECT_EQ(l.comprimentoCurva(indice(curva(l, {{4, 4, 0}}))), 0);

    // A fixed-length segment keeps its Euclidean length after a point moved.
    CAtor* s = curva(l, {{0, 0, 0}, {3, 4, 0}});
    const int is = indice(s);
    // Set only once both points are in, because a curve with a fixed length refuses a third point:
    // adicionarPonto returns false and the count stays at 2.
    s->comprimento = 10;
    EXPECT_FALSE(s->adicionarPonto(0, 1, 1, 1));
    EXPECT_EQ(s->curva->itens.size(), 2);
    // The second argument names the point that stays. The other slides along the line between
    // them: (3, 4) is 5 long, so at length 10 it lands on (6, 8).
    l.ajustarComprimento(is, 0);
    EXPECT_NEAR(s->curva->itens.at(1).x, 6, 1e-12);
    EXPECT_NEAR(s->curva->itens.at(1).y, 8, 1e-12);
    EXPECT_NEAR(s->curva->itens.at(1).z, 0, 1e-12);
    // Moving the second point carries the first.
    s->curva->itens[1].x = 20;
    s->curva->itens[1].y = 0;
    // Now the second point, at (20, 0), stays, and the first goes to 10 mm from it towards its old
    // place, which is (10, 0).
    l.ajustarComprimento(is, 1);
    EXPECT_NEAR(s->curva->itens.at(0).x, 10, 1e-12);
    EXPECT_NEAR(s->curva->itens.at(0).y, 0, 1e-12);
    // A segment of no length has no direction: left as it is.
    CAtor* z = curva(l, {{5, 5, 5}, {5, 5, 5}});
    z->comprimento = 10;
    // Scaling a direction of zero length would divide by zero and put NaN into the points, which
    // the comparisons below would catch.
    l.ajustarComprimento(indice(z), 0);
    EXPECT_DOUBLE_EQ(z->curva->itens.at(1).x, 5);
    EXPECT_DOUBLE_EQ(z->curva->itens.at(1).y, 5);
}

TEST(CurvasElementos, TheSelectionTurnsAboutTheCentreOfTheGivenElement) {
    CenaLista cena;
    CListaElementos& l = cena.l;
    CAtor* base = curva(l, {{20, 30, 5}, {40, 30, 5}});
    // The base spans x 20 to 40 at y 30, so its centre is (30, 30). This point is 10 mm to the
    // right of it, and a quarter turn puts it 10 mm above, at (30, 40), with z unchanged.
    CAtor* b = curva(l, {{40, 30, 7}});
    const double* c = base->ator->GetCenter();
    ASSERT_NEAR(c[0], 30, 1e-6);
    ASSERT_NEAR(c[1], 30, 1e-6);
    // The turned element and the one that gives the centre are different on purpose: only the
    // selection moves.
    l.selecionar(l.elementos.indexOf(b));
    l.girarSelecionados(l.elementos.indexOf(base), 90);
    EXPECT_NEAR(b->curva->itens.at(0).x, 30, 1e-9);
    EXPECT_NEAR(b->curva->itens.at(0).y, 40, 1e-9);
    EXPECT_NEAR(b->curva->itens.at(0).z, 7, 1e-9);
    // The unselected element keeps its points.
    EXPECT_DOUBLE_EQ(base->curva->itens.at(0).x, 20);
}

TEST(CurvasElementos, ThePointAtADistanceAlongTheCurve) {
    CenaLista cena;
    CListaElementos& l = cena.l;
    CAtor* a = curva(l, {{0, 0, 0}, {40, 0, 0}});
    double p[3];
    l.pontoNaCurva(a, 25, p);
    EXPECT_NEAR(p[0], 25, 0.1);
    EXPECT_NEAR(p[1], 0, 1e-6);
    CAtor* vazio = l.adicionarCurva(QStringLiteral("vazia"));
    // p still holds the result of the call before, so the zeros prove that an empty curve writes
    // the output too.
    l.pontoNaCurva(vazio, 5, p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

// Without colour settings (none read), a new curve is drawn in the curves'
// default colour (cyan), not black.
TEST(CurvasElementos, WithoutColourSettingsANewCurveTakesTheCurvesDefaultColour) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const QColor antes = g->corCurva;
    // A freshly constructed settings object supplies the default. It has to be in place before the
    // curve is created, and the old value goes back once the scene is gone, since the object is
    // shared with other tests.
    g->corCurva = CConfiguracaoGlobal().corCurva;
    {
        CenaLista cena;
        CAtor* a = curva(cena.l, {{10, 10, 30}, {30, 20, 30}, {50, 10, 30}});
        ASSERT_TRUE(a && a->ator);
        CCorte2d* axial = cena.e.cortes->axial;
        axial->renderizar();
        vtkSmartPointer<vtkImageData> q = quadro(axial->janela);
        salvarCaptura(q, QStringLiteral("curva_cor_padrao.png"));
        int dim[3];
        q->GetDimensions(dim);
        int ciano = 0;
        for (int y = 0; y < dim[1]; ++y)
            for (int x = 0; x < dim[0]; ++x) {
                const auto* p = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
                // The comparison adds 1 for each matching pixel. Green and blue must be high and
                // red at least 100 lower: 0x55ffff gives 85, 255, 255 and passes, while white or
                // grey has no such gap and fails.
                ciano += p[1] >= 200 && p[2] >= 200 && p[1] - p[0] >= 100 && p[2] - p[0] >= 100;
            }
        EXPECT_GT(ciano, 20);
        EXPECT_EQ(a->cor, 0x55ffff);
    }
    g->corCurva = antes;
}
