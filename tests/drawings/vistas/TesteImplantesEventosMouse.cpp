// An implant on the slice views under the events of the pane's interactor: a press
// near its handle picks it and the drag moves it in the view's plane by its
// placement matrix; a press on its axis line turns it about the view's
// normal, following the pointer.

#include "CenaEventos.h"

#include "views/slices/CenaContornos.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/ContornosElementos.h"

#include <vtkCommand.h>
#include <vtkLineSource.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSphereSource.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace ozra::teste;

namespace {

int px(double v) {
    return static_cast<int>(std::lround(v));
}

/// The display point of implant `a`'s handle on view `lado`.
void alcaNaTela(CCorte2d* c, const CAtor* a, int lado, double d[3]) {
    auto* alca = vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(kTriploAlcaImplante) + lado - 1]);
    ASSERT_TRUE(alca);
    const double* w = vtkSphereSource::SafeDownCast(alca->GetMapper()->GetInputAlgorithm())->GetCenter();
    Cena::tela(c, w[0], w[1], w[2], d);
}

/// The display point (x, y) turned by `graus` about `centro`.
void girarNaTela(const double centro[3], int x, int y, double graus, int& xs, int& ys) {
    const double r = graus * M_PI / 180, c = std::cos(r), s = std::sin(r);
    xs = px(centro[0] + (x - centro[0]) * c - (y - centro[1]) * s);
    ys = px(centro[1] + (x - centro[0]) * s + (y - centro[1]) * c);
}

/// The pane's own interactor events: the style takes them as the widget's
/// mouse would give them.
void evento(CCorte2d* c, unsigned long id, int x, int y) {
    c->interactor->SetEventInformation(x, y, 0, 0);
    c->interactor->InvokeEvent(id);
}
void pressionar(CCorte2d* c, int x, int y) {
    evento(c, vtkCommand::LeftButtonPressEvent, x, y);
}
void mover(CCorte2d* c, int x, int y) {
    evento(c, vtkCommand::MouseMoveEvent, x, y);
}
void soltar(CCorte2d* c, int x, int y) {
    evento(c, vtkCommand::LeftButtonReleaseEvent, x, y);
}

struct CenaImplante {
    CenaImplante() : vista3d(cena.e.estudo) {
        const auto m = translacao(40, 26, 32);
        a = implanteDePoste(cena.e.estudo, pasta, 1.5, 2.5, 12, m.data(), 0x00ff00);
        indice = cena.e.estudo.elementos->elementos.indexOf(a);
        cena.e.cortes->setFerramenta(2);
        cena.e.cortes->renderizarCortes();
    }
    /// View `lado` and the display point of the implant's handle there.
    CCorte2d* vista(int lado, double d[3]) {
        CCorte2d* c = cena.vista(lado);
        alcaNaTela(c, a, lado, d);
        return c;
    }
    Cena cena;
    Vista3dTeste vista3d;
    QTemporaryDir pasta;
    CAtor* a = nullptr;
    int indice = -1;
};

}  // namespace

TEST(EventosMouseImplante, APressNearTheHandlePicksTheImplantAndTheDragMovesItsPlacementInThePlane) {
    CenaImplante t;
    ASSERT_TRUE(t.a);
    double d[3];
    CCorte2d* c = t.vista(kLadoAxial, d);
    const int x0 = px(d[0]) + 6, y0 = px(d[1]) - 6;
    pressionar(c, x0, y0);
    ASSERT_EQ(c->estilo->elemento, t.indice);
    EXPECT_EQ(c->estilo->modoElemento, 1);
    const double cruz[3] = {32, 32, 32};
    double a[3], b[3];
    Cena::mundo(c, x0, y0, cruz, a);
    mover(c, x0 + 30, y0 + 15);
    Cena::mundo(c, x0 + 30, y0 + 15, cruz, b);
    soltar(c, x0 + 30, y0 + 15);
    // The placement took the pointer's in-plane travel; z stays.
    ASSERT_GT(std::fabs(b[0] - a[0]), 5);
    EXPECT_NEAR(t.a->matriz[3], 40 + b[0] - a[0], 1e-6);
    EXPECT_NEAR(t.a->matriz[7], 26 + b[1] - a[1], 1e-6);
    EXPECT_DOUBLE_EQ(t.a->matriz[11], 32);
    EXPECT_TRUE(t.cena.e.estudo.alterado);
    // The 3D actor and the handles follow the placement.
    EXPECT_NEAR(t.a->ator->GetMatrix()->GetElement(0, 3), t.a->matriz[3], 1e-9);
    double depois[3];
    alcaNaTela(c, t.a, kLadoAxial, depois);
    EXPECT_NEAR(depois[0], d[0] + 30, 1);
    EXPECT_NEAR(depois[1], d[1] + 15, 1);
    // Released, the implant no longer follows the pointer.
    mover(c, x0 + 50, y0 + 15);
    EXPECT_NEAR(t.a->matriz[3], 40 + b[0] - a[0], 1e-6);
    // A press far from every implant picks none.
    pressionar(c, 5, 5);
    EXPECT_EQ(c->estilo->elemento, -1);
    soltar(c, 5, 5);
}

TEST(EventosMouseImplante, APressOnTheAxisLineTurnsTheImplantAboutTheViewsNormalFollowingThePointer) {
    CenaImplante t;
    ASSERT_TRUE(t.a);
    double dc[3];
    CCorte2d* c = t.vista(kLadoCoronal, dc);
    // On the axis 9 mm above the origin: beyond the handle's reach.
    double origem[3], p1[3], p2[3];
    eixoImplante(t.cena.e.estudo, t.a, origem, p1, p2);
    double dl[3];
    Cena::tela(c, origem[0], origem[1], origem[2] + 9, dl);
    const int x0 = px(dl[0]) + 2, y0 = px(dl[1]);
    ASSERT_GT(std::fabs(y0 - dc[1]), 20);
    pressionar(c, x0, y0);
    ASSERT_EQ(c->estilo->elemento, t.indice);
    EXPECT_EQ(c->estilo->modoElemento, 2);
    // The pointer swings 30 degrees about the handle.
    int x1, y1;
    girarNaTela(dc, x0, y0, 30, x1, y1);
    mover(c, x1, y1);
    soltar(c, x1, y1);
    // Turned about y only: the implant's own y axis stays, its z axis is
    // 30 degrees off the world's z, and stays at its origin.
    EXPECT_NEAR(t.a->matriz[5], 1, 1e-9);
    EXPECT_NEAR(std::acos(t.a->matriz[10]) * 180 / M_PI, 30, 3);
    EXPECT_NEAR(t.a->matriz[3], 40, 1e-9);
    EXPECT_NEAR(t.a->matriz[11], 32, 1e-9);
    // The axis end that was under the pointer now points where it went.
    eixoImplante(t.cena.e.estudo, t.a, origem, p1, p2);
    double dp[3];
    Cena::tela(c, p1[0], p1[1], p1[2], dp);
    double diferenca = (std::atan2(dp[1] - dc[1], dp[0] - dc[0]) - std::atan2(y1 - dc[1], x1 - dc[0])) * 180 / M_PI;
    diferenca -= 360 * std::round(diferenca / 360);
    EXPECT_NEAR(diferenca, 0, 8);
    EXPECT_TRUE(t.cena.e.estudo.alterado);
}
