// The handles of box elements in the 3D pane: their sizes, the arrow's
// axis, the rings' pick tolerance and picking at their rendered pixels, the
// box and placed-object pick margins, the ring drag angle, and the study's
// move and turn of a box element.
#include "ApoioVista3d.h"

#include "app/Lados.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/CListaElementos.h"

#include <gtest/gtest.h>

#include <QImage>

#include <vtkActor.h>
#include <vtkAssembly.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkInteractorStyle.h>
#include <vtkObjectFactory.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWorldPointPicker.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace ozra::teste;

namespace {

class OuvinteSelecao : public OuvinteTeste {
public:
    void objetoSelecionado(int tipo, int id) override { selecoes.emplace_back(tipo, id); }
    std::vector<std::pair<int, int>> selecoes;
};

/// The phantom's pane looking down −z at (32, 32, 32) with a parallel
/// projection: world x and y map to display x and y at 100 / escala pixels
/// per mm about the pane's centre (100, 100).
struct Manipulador : PaneVista3d {
    std::vector<vtkSmartPointer<vtkObjectBase>> guardados;
    double escala = 20;

    Manipulador() {
        e.estudo->setListener(&e.ouvinte);
        e.estudo->volume->VisibilityOff();
        olharDeCima(escala);
    }
    void olharDeCima(double s) {
        escala = s;
        vtkCamera* c = e.vista->renderizador->GetActiveCamera();
        c->ParallelProjectionOn();
        c->SetFocalPoint(32, 32, 32);
        c->SetPosition(32, 32, 332);
        c->SetViewUp(0, 1, 0);
        c->SetParallelScale(s);
        e.vista->renderizador->ResetCameraClippingRange(-100, 200, -100, 200, -100, 200);
    }
    /// Display point of a world point in the top-down view.
    std::array<double, 2> tela(double x, double y) const {
        return {100 + (x - 32) * 100 / escala, 100 + (y - 32) * 100 / escala};
    }
    /// A box element of kind `tipo` with extents (ex, ey, ez) centred on its
    /// origin, placed at `centro`.
    CAtor* caixa(double ex, double ey, double ez, std::array<double, 3> centro, int tipo = kTipoAtorCaixa) {
        auto cubo = vtkSmartPointer<vtkCubeSource>::New();
        cubo->SetXLength(ex);
        cubo->SetYLength(ey);
        cubo->SetZLength(ez);
        auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
        mapper->SetInputConnection(cubo->GetOutputPort());
        auto ator = vtkSmartPointer<vtkActor>::New();
        ator->SetMapper(mapper);
        ator->GetProperty()->SetColor(0.5, 0.5, 0.5);
        auto t = vtkSmartPointer<vtkTransform>::New();
        t->PostMultiply();
        t->Translate(centro[0], centro[1], centro[2]);
        // The actor stands at the origin by its position, as a box element's
        // props do; the transform places the element itself.
        ator->SetPosition(centro[0], centro[1], centro[2]);
        e.vista->renderizador->AddActor(ator);
        CAtor* a = e.estudo->elementos->adicionarAtor(ator, QStringLiteral("caixa"), 0, 0, tipo, false);
        a->tipo = tipo;
        const double lim[6] = {-ex / 2, ex / 2, -ey / 2, ey / 2, -ez / 2, ez / 2};
        std::copy(lim, lim + 6, a->limites);
        a->transformacao = t;
        guardados.push_back(t);
        return a;
    }
    int indice(CAtor* a) const { return e.estudo->elementos->elementos.indexOf(a); }
};

double extensao(vtkProp3D* p, int eixo) {
    double b[6];
    p->GetBounds(b);
    return b[2 * eixo + 1] - b[2 * eixo];
}

}  // namespace

TEST(ManipuladorCaixa, RingAndArrowSizesFollowTheLargestSideWithTheirFloors) {
    struct Caso {
        double ex, ey, ez;
        double raios[3], tubo, comprimento, espessura;
    };
    // 10 × 4 × 2: base 0.82·10; a 1 mm cube: the 1.55 and 0.16 / 0.55 floors.
    const Caso casos[] = {
        {10, 4, 2, {8.2 * 0.74, 8.2 * 0.92, 8.2 * 1.1}, 0.24, 1.18 * 8.2, 2.2},
        {1, 1, 1, {1.55 * 0.74, 1.55 * 0.92, 1.55 * 1.1}, 0.16, 1.18 * 1.55, 0.55},
    };
    for (const Caso& c : casos) {
        Manipulador m;
        CAtor* a = m.caixa(c.ex, c.ey, c.ez, {32, 32, 32});
        m.e.vista->criarManipulador(a);
        CVolume3d& v = *m.e.vista;
        ASSERT_TRUE(v.manipulador) << c.ex;
        EXPECT_EQ(v.elementoManipulado, a);
        EXPECT_TRUE(v.renderizador->HasViewProp(v.manipulador));
        EXPECT_NEAR(v.raioTuboAnel(a), c.tubo, 1e-9) << c.ex;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(v.raioAnel(a, i), c.raios[i], 1e-9) << c.ex << " ring " << i;
            // The ring's geometry: across its plane 2(R + t), along its
            // normal the tube's 2t.
            for (int k = 0; k < 3; ++k) {
                const double esperado = k == i ? 2 * c.tubo : 2 * (c.raios[i] + c.tubo);
                EXPECT_NEAR(extensao(v.aneis[i], k), esperado, 0.02 * esperado)
                    << c.ex << " ring " << i << " axis " << k;
            }
            EXPECT_TRUE(v.aneis[i]->GetPickable());
            EXPECT_NEAR(v.aneis[i]->GetProperty()->GetOpacity(), 0.82, 1e-9);
        }
        ASSERT_TRUE(v.seta);
        EXPECT_FALSE(v.seta->GetPickable());
        EXPECT_NEAR(extensao(v.seta, 0), c.comprimento, 1e-6) << c.ex;
        // The tip's radius is 0.12 of the unit arrow, scaled by the thickness.
        EXPECT_NEAR(extensao(v.seta, 1), 2 * 0.12 * c.espessura, 0.01 * c.espessura) << c.ex;
    }
}

TEST(ManipuladorCaixa, TheArrowLiesAlongTheLongestSideTheEarlierAxisOnTies) {
    struct Caso {
        double ex, ey, ez;
        int eixo;
    };
    const Caso casos[] = {{1, 1, 1, 0}, {2, 2, 1, 0}, {2, 1, 2, 0}, {1, 2, 2, 1}, {1, 3, 2, 1}, {1, 2, 3, 2}};
    const double cores[3][3] = {{0.88, 0.2, 0.2}, {0.15, 0.78, 0.22}, {0.12, 0.33, 0.9}};
    for (const Caso& c : casos) {
        Manipulador m;
        CAtor* a = m.caixa(c.ex, c.ey, c.ez, {32, 32, 32});
        m.e.vista->criarManipulador(a);
        vtkActor* seta = m.e.vista->seta;
        ASSERT_TRUE(seta);
        int maior = 0;
        for (int k = 1; k < 3; ++k)
            if (extensao(seta, k) > extensao(seta, maior)) maior = k;
        EXPECT_EQ(maior, c.eixo) << c.ex << " " << c.ey << " " << c.ez;
        double b[6];
        seta->GetBounds(b);
        EXPECT_NEAR(b[2 * c.eixo], 0, 1e-6) << "the arrow starts at the origin and points along +axis";
        double cor[3];
        seta->GetProperty()->GetColor(cor);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(cor[k], cores[c.eixo][k], 1e-9);
    }
}

TEST(ManipuladorCaixa, AnEdgeOnRingsToleranceIsFourToSevenPixelsAndACollapsedRingIsNeverPicked) {
    Manipulador m;
    CAtor* a = m.caixa(10, 4, 2, {32, 32, 32});
    CVolume3d& v = *m.e.vista;
    // Seen exactly down z, ring 0 (about x) is edge-on: its plane's axis u
    // = x × y = z projects onto the centre, the ring has no display axes,
    // the default tolerance applies and it cannot be picked.
    double c[3], u[3], w[3], tc[2], su[2], sv[2];
    EXPECT_FALSE(v.eixosTelaAnel(a, 0, c, u, w, tc, su, sv));
    EXPECT_EQ(v.toleranciaAnel(a, 0), 5);
    m.e.estudo->elementoSelecionado = m.indice(a);
    const auto p = m.tela(32, 32 + 8.2 * 0.74);
    const int px = static_cast<int>(std::lround(p[0])), py = static_cast<int>(std::lround(p[1]));
    EXPECT_NE(v.pegarAnel(px, py), 0);
    // Two degrees off: u = z shows barely, v = −y shows the tube's 0.24 mm,
    // and the tolerance is 1.1 times that plus 1.5, held to 4..7 pixels.
    struct Caso {
        double escala, tolerancia;
    };
    const Caso casos[] = {{20, 4}, {6.6, 0.24 * 100 / 6.6 * 1.1 + 1.5}, {1, 7}};
    const auto inclinar = [&m](double s) {
        m.olharDeCima(s);
        const double th = 2 * M_PI / 180;
        m.e.vista->renderizador->GetActiveCamera()->SetPosition(32 + 300 * std::sin(th), 32, 32 + 300 * std::cos(th));
    };
    for (const Caso& k : casos) {
        inclinar(k.escala);
        EXPECT_NEAR(v.toleranciaAnel(a, 0), k.tolerancia, 1e-6) << k.escala;
    }
    EXPECT_EQ(v.toleranciaAnel(a, 3), 5) << "an axis out of range takes the default";
    // The selected element's ring 0 is picked on the line it draws.
    inclinar(20);
    EXPECT_EQ(v.pegarAnel(px, py), 0);
    EXPECT_EQ(v.pegarAnel(px + 6, py), -1) << "6 pixels off its line";
    // Collapsed along x, ring 0 has no axis: it is never the answer.
    auto achatada = vtkSmartPointer<vtkTransform>::New();
    achatada->PostMultiply();
    achatada->Scale(0, 1, 1);
    achatada->Translate(32, 32, 32);
    a->transformacao = achatada;
    EXPECT_FALSE(v.eixosTelaAnel(a, 0, c, u, w, tc, su, sv));
    EXPECT_GT(v.distanciaTelaAnel(a, 0, static_cast<int>(p[0]), static_cast<int>(p[1])), 1e300);
    EXPECT_NE(v.pegarAnel(static_cast<int>(std::lround(p[0])), static_cast<int>(std::lround(p[1]))), 0);
    m.e.estudo->elementoSelecionado = -1;
    EXPECT_EQ(v.pegarAnel(static_cast<int>(p[0]), static_cast<int>(p[1])), -1) << "no current box element";
}

TEST(ManipuladorCaixa, ARenderedRingIsPickedAtItsPixels) {
    Manipulador m;
    CAtor* a = m.caixa(10, 4, 2, {32, 32, 32});
    CVolume3d& v = *m.e.vista;
    v.renderizador->GradientBackgroundOff();
    v.renderizador->SetBackground(0, 0, 0);
    a->ator->VisibilityOff();
    // An oblique view: every ring is an ellipse.
    vtkCamera* cam = v.renderizador->GetActiveCamera();
    cam->ParallelProjectionOn();
    cam->SetFocalPoint(32, 32, 32);
    cam->SetPosition(32 + 200, 32 + 120, 32 + 160);
    cam->SetViewUp(0, 0, 1);
    cam->SetParallelScale(14);
    v.renderizador->ResetCameraClippingRange();
    m.e.estudo->elementoSelecionado = m.indice(a);
    v.mostrarManipulador(a);
    ASSERT_TRUE(v.manipulador && v.manipulador->GetVisibility());
    // The arrow shares ring 0's colour; where rings cross, the one in front
    // or nearer wins, hence the 90 per cent.
    v.seta->VisibilityOff();
    m.janela->Render();
    const QString arquivo = pastaCapturasVista3d() + QStringLiteral("/aneis_caixa.png");
    ASSERT_TRUE(v.capturarJanela(arquivo, 0, v.renderizador, m.janela, 96, true, false));
    const QImage q(arquivo);
    ASSERT_EQ(q.height(), kLadoPane);
    int testados[3] = {0, 0, 0}, certos[3] = {0, 0, 0};
    for (int y = 0; y < q.height(); y += 2)
        for (int x = 0; x < q.width(); x += 2) {
            const QRgb c = q.pixel(x, y);
            const int ch[3] = {qRed(c), qGreen(c), qBlue(c)};
            for (int i = 0; i < 3; ++i) {
                const int o1 = ch[(i + 1) % 3], o2 = ch[(i + 2) % 3];
                if (ch[i] < 120 || ch[i] < 2 * o1 || ch[i] < 2 * o2) continue;
                ++testados[i];
                // The image's rows run top-down, the display's bottom-up.
                if (v.pegarAnel(x, q.height() - 1 - y) == i) ++certos[i];
            }
        }
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(testados[i], 20) << "ring " << i << " is drawn";
        EXPECT_GE(certos[i], 0.9 * testados[i]) << "ring " << i << ": " << certos[i] << " of " << testados[i];
    }
}

TEST(ManipuladorCaixa, ABoxIsPickedWithinEighteenPixelsOfItsRectangleTheNearestCentreWinning) {
    Manipulador m;
    // 4 × 4 mm at 20 mm scale: 20 pixels wide about (100, 100).
    CAtor* a = m.caixa(4, 4, 4, {32, 32, 32});
    CVolume3d& v = *m.e.vista;
    m.janela->Render();
    const int i = m.indice(a);
    const auto baixo = m.tela(30, 30), alto = m.tela(34, 34);
    struct Caso {
        double x, y;
        int esperado;
    };
    const Caso casos[] = {
        {alto[0] + 17, 100, i},   {alto[0] + 19, 100, -1},  {baixo[0] - 17, 100, i},
        {baixo[0] - 19, 100, -1}, {100, alto[1] + 17, i},   {100, alto[1] + 19, -1},
        {100, baixo[1] - 17, i},  {100, baixo[1] - 19, -1}, {100, 100, i},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(v.pegarElementoCaixa(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y))),
                  c.esperado)
            << c.x << ", " << c.y;
    // A second box 6 mm to the right: the margins overlap between them and
    // the nearer centre wins.
    CAtor* b = m.caixa(4, 4, 4, {38, 32, 32});
    m.janela->Render();
    const int j = m.indice(b);
    const auto entre = m.tela(35.5, 32);
    EXPECT_EQ(v.pegarElementoCaixa(static_cast<int>(std::lround(entre[0])), 100), j);
    const auto antes = m.tela(34.5, 32);
    EXPECT_EQ(v.pegarElementoCaixa(static_cast<int>(std::lround(antes[0])), 100), i);
    // A hidden box is not picked.
    m.e.estudo->elementos->ocultar(j);
    EXPECT_EQ(v.pegarElementoCaixa(static_cast<int>(std::lround(entre[0])), 100), i);
}

TEST(ManipuladorCaixa, APlacedObjectIsPickedWithinFourteenPixelsTheFirstInListOrder) {
    Manipulador m;
    CAtor* a = m.caixa(4, 4, 4, {32, 32, 32}, kTipoAtorObjeto);
    CAtor* b = m.caixa(4, 4, 4, {36, 32, 32}, kTipoAtorObjeto);
    CVolume3d& v = *m.e.vista;
    m.janela->Render();
    const int i = m.indice(a), j = m.indice(b);
    const auto alto = m.tela(38, 34);
    EXPECT_EQ(v.pegarElementoFixo(static_cast<int>(std::lround(alto[0] + 13)), 100), j);
    EXPECT_EQ(v.pegarElementoFixo(static_cast<int>(std::lround(alto[0] + 15)), 100), -1);
    // Right of the first box, where both widened rectangles hold the point
    // and the second's centre is nearer: the first in list order.
    const auto fora = m.tela(34 + 1.5, 36);
    EXPECT_EQ(v.pegarElementoFixo(static_cast<int>(std::lround(fora[0])), static_cast<int>(std::lround(fora[1]))), i);
    EXPECT_EQ(v.pegarElementoCaixa(static_cast<int>(std::lround(fora[0])), static_cast<int>(std::lround(fora[1]))), -1)
        << "placed objects are not box elements";
}

TEST(ManipuladorCaixa, TheRingDragAngleIsMeasuredInTheRingsDisplayAxes) {
    Manipulador m;
    CAtor* a = m.caixa(10, 4, 2, {32, 32, 32});
    CVolume3d& v = *m.e.vista;
    const int i = m.indice(a);
    // Down z, ring 2's plane is u = z × y = −x, v = z × u = −y.
    struct Caso {
        int dx, dy;
        double graus;
    };
    const Caso casos[] = {{-10, 0, 0}, {0, -10, 90}, {0, 10, -90}, {10, 10, -135}, {0, 0, 0}};
    for (const Caso& c : casos)
        EXPECT_NEAR(v.anguloArrasteAnel(i, 2, 100 + c.dx, 100 + c.dy), c.graus, 1e-6) << c.dx << ", " << c.dy;
    EXPECT_NEAR(std::fabs(v.anguloArrasteAnel(i, 2, 110, 100)), 180, 1e-6);
    EXPECT_EQ(v.anguloArrasteAnel(i, 3, 110, 100), 0);
    EXPECT_EQ(v.anguloArrasteAnel(i + 1, 2, 110, 100), 0);
    a->tipo = kTipoAtorObjeto;
    EXPECT_EQ(v.anguloArrasteAnel(i, 2, 110, 110), 0) << "only box elements";
}

TEST(ManipuladorCaixa, SelectingABoxShowsItsHandlesOnItsTransformAndTellsTheMainWindow) {
    Manipulador m;
    OuvinteSelecao ouvinte;
    m.e.estudo->listener = &ouvinte;
    CAtor* a = m.caixa(10, 4, 2, {32, 32, 32});
    CAtor* b = m.caixa(2, 2, 2, {40, 32, 32});
    CVolume3d& v = *m.e.vista;
    const int i = m.indice(a), j = m.indice(b);
    v.selecionarElementoCaixa(i);
    EXPECT_EQ(m.e.estudo->elementoSelecionado, i);
    ASSERT_TRUE(v.manipulador);
    EXPECT_TRUE(v.manipulador->GetVisibility());
    EXPECT_EQ(v.manipulador->GetUserTransform(), a->transformacao);
    const std::vector<std::pair<int, int>> esperadas = {{3, -2}, {3, i}};
    EXPECT_EQ(ouvinte.selecoes, esperadas);
    // Another box: the handles are rebuilt for it.
    v.selecionarElementoCaixa(j);
    EXPECT_EQ(v.elementoManipulado, b);
    EXPECT_NEAR(v.raioAnel(b, 0), 1.64 * 0.74, 1e-9);
    EXPECT_EQ(v.manipulador->GetUserTransform(), b->transformacao);
    // A hidden box or no element: no selection, the handles hide.
    m.e.estudo->elementos->ocultar(i);
    m.e.estudo->ativarWidgetElemento(i, false);
    EXPECT_EQ(m.e.estudo->elementoSelecionado, -1);
    EXPECT_FALSE(v.manipulador->GetVisibility());
    m.e.estudo->ativarWidgetElemento(j, false);
    EXPECT_TRUE(v.manipulador->GetVisibility());
    v.desligarWidget();
    EXPECT_FALSE(v.manipulador->GetVisibility());
    v.removerManipulador();
    EXPECT_FALSE(v.manipulador);
    EXPECT_EQ(v.elementoManipulado, nullptr);
    for (const auto& anel : v.aneis) EXPECT_FALSE(anel);
    m.e.estudo->listener = nullptr;
}

TEST(ManipuladorCaixa, TheStudyMovesABoxByAWorldVectorAndTurnsItAboutItsOwnAxisThroughItsOrigin) {
    Manipulador m;
    CAtor* a = m.caixa(10, 4, 2, {32, 32, 32});
    CVolumeCTR& s = *m.e.estudo;
    const int i = m.indice(a);
    double c[3];
    const double minimo[3] = {5e-7, -5e-7, 0};
    s.alterado = false;
    s.moverElementoCaixa(i, minimo);
    EXPECT_FALSE(s.alterado) << "a displacement below 1e-6 is ignored";
    const double d[3] = {1, -2, 3};
    s.moverElementoCaixa(i, d);
    EXPECT_TRUE(s.alterado);
    m.e.vista->centroElemento(a, c);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(c[k], 32 + d[k], 1e-9) << k;
        EXPECT_NEAR(a->matriz[4 * k + 3], 32 + d[k], 1e-9) << "the matrix holds the new origin, axis " << k;
    }
    // The actor moved with it.
    double b[6];
    a->ator->GetBounds(b);
    EXPECT_NEAR((b[0] + b[1]) / 2, 33, 1e-6);
    // A quarter turn about its own z: its x side now lies along world y
    // and its origin stays.
    s.alterado = false;
    s.girarElementoCaixa(i, 2, 0.0005);
    EXPECT_FALSE(s.alterado) << "a turn below 0.001 degrees is ignored";
    s.girarElementoCaixa(i, 2, 90);
    EXPECT_TRUE(s.alterado);
    m.e.vista->centroElemento(a, c);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(c[k], 32 + d[k], 1e-9) << k;
    a->ator->GetBounds(b);
    EXPECT_NEAR(b[1] - b[0], 4, 1e-6);
    EXPECT_NEAR(b[3] - b[2], 10, 1e-6);
    // Its own x axis (now world y) is the next turn's axis: 90 degrees about
    // it brings the 2 mm side onto world x.
    s.girarElementoCaixa(i, 0, 90);
    a->ator->GetBounds(b);
    EXPECT_NEAR(b[1] - b[0], 2, 1e-6);
    EXPECT_NEAR(b[3] - b[2], 10, 1e-6);
    EXPECT_NEAR(b[5] - b[4], 4, 1e-6);
    // The placement agrees: its x axis is world y, its z axis world x.
    EXPECT_NEAR(std::fabs(a->matriz[4]), 1, 1e-9);
    EXPECT_NEAR(std::fabs(a->matriz[2]), 1, 1e-9);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(a->matriz[4 * r + k], a->transformacao->GetMatrix()->GetElement(r, k), 1e-12);
    // Other kinds are left alone.
    CAtor* o = m.caixa(2, 2, 2, {10, 10, 10}, kTipoAtorObjeto);
    s.alterado = false;
    s.moverElementoCaixa(m.indice(o), d);
    s.girarElementoCaixa(m.indice(o), 1, 45);
    EXPECT_FALSE(s.alterado);
    m.e.vista->centroElemento(o, c);
    EXPECT_NEAR(c[0], 10, 1e-9);
}

namespace {

class OuvinteEstilo : public OuvinteSelecao {
public:
    void setCursorCorte(int tipo) override { cursores.push_back(tipo); }
    void contextMenuVTK(int lado) override { menus.push_back(lado); }
    std::vector<int> cursores, menus;
};

/// The pane's own interactor and camera style, fed mouse events.
struct EstiloPane : Manipulador {
    OuvinteEstilo ouvinte;
    EstiloPane() {
        e.vista->criarInteracao();
        e.estudo->listener = &ouvinte;
    }
    ~EstiloPane() { e.estudo->listener = nullptr; }
    void evento(unsigned long id, int x, int y) {
        interador->SetEventInformation(x, y, 0, 0);
        interador->InvokeEvent(id);
    }
    void arrastar(int x0, int y0, std::initializer_list<std::array<int, 2>> passos) {
        evento(vtkCommand::LeftButtonPressEvent, x0, y0);
        for (const auto& p : passos) evento(vtkCommand::MouseMoveEvent, p[0], p[1]);
        const auto& ultimo = *(passos.end() - 1);
        evento(vtkCommand::LeftButtonReleaseEvent, ultimo[0], ultimo[1]);
    }
    void clicar(int x, int y, bool direito = false) {
        evento(direito ? vtkCommand::RightButtonPressEvent : vtkCommand::LeftButtonPressEvent, x, y);
        evento(direito ? vtkCommand::RightButtonReleaseEvent : vtkCommand::LeftButtonReleaseEvent, x, y);
    }
};

/// The element's turn about world z, in degrees.
double giroZ(const CAtor* a) {
    return std::atan2(a->matriz[4], a->matriz[0]) * 180 / M_PI;
}

}  // namespace

TEST(EstiloCamera3d, EmptySpaceTurnsTheCameraAndABoxMovesByTheDraggedWorldVector) {
    EstiloPane p;
    CAtor* a = p.caixa(4, 4, 4, {32, 32, 32});
    p.janela->Render();
    // 5 pixels per mm: 10 right and 5 up is 2 mm in x and 1 mm in y.
    p.arrastar(100, 100, {{{104, 102}}, {{110, 105}}});
    double c[3];
    p.e.vista->centroElemento(a, c);
    EXPECT_NEAR(c[0], 34, 1e-6);
    EXPECT_NEAR(c[1], 33, 1e-6);
    EXPECT_NEAR(c[2], 32, 1e-6);
    EXPECT_EQ(p.e.estudo->elementoSelecionado, p.indice(a)) << "the dragged box is selected";
    ASSERT_FALSE(p.ouvinte.cursores.empty());
    EXPECT_EQ(p.ouvinte.cursores.front(), 89);
    vtkCamera* camera = p.e.vista->renderizador->GetActiveCamera();
    double antes[3], depois[3];
    camera->GetPosition(antes);
    p.ouvinte.cursores.clear();
    p.arrastar(20, 20, {{{40, 20}}, {{60, 20}}});
    camera->GetPosition(depois);
    EXPECT_GT(std::hypot(depois[0] - antes[0], depois[2] - antes[2]), 10) << "the trackball turned the camera";
    p.e.vista->centroElemento(a, c);
    EXPECT_NEAR(c[0], 34, 1e-6) << "the box stays";
    ASSERT_FALSE(p.ouvinte.cursores.empty());
    EXPECT_EQ(p.ouvinte.cursores.front(), 90);
}

TEST(EstiloCamera3d, ARingTurnsItsBoxAndStepsUnderAFiftiethOfADegreeAccumulate) {
    EstiloPane p;
    CAtor* a = p.caixa(10, 4, 2, {32, 32, 32});
    p.janela->Render();
    p.clicar(100, 100);
    ASSERT_EQ(p.e.estudo->elementoSelecionado, p.indice(a));
    // Ring 2 (radius 9.02 mm, 45 pixels) from its right to its top: a
    // quarter turn about z.
    p.arrastar(145, 100, {{{100, 145}}});
    EXPECT_NEAR(giroZ(a), 90, 1e-6);
    double c[3];
    p.e.vista->centroElemento(a, c);
    EXPECT_NEAR(c[0], 32, 1e-6) << "the box turns about its origin";
    // Far out along the ring's display axis each pixel is 0.019 degrees:
    // the first two steps stay under 0.05 and add up; the third turns.
    p.evento(vtkCommand::LeftButtonPressEvent, 145 - 45, 100 - 45);
    ASSERT_EQ(p.interador->GetInteractorStyle()->GetClassName(), std::string("CVolume3dInteractorStyle"));
    const double inicio = giroZ(a);
    p.evento(vtkCommand::MouseMoveEvent, 100, 3100);
    const double longe = giroZ(a);
    EXPECT_NE(longe, inicio);
    p.evento(vtkCommand::MouseMoveEvent, 101, 3100);
    p.evento(vtkCommand::MouseMoveEvent, 102, 3100);
    EXPECT_EQ(giroZ(a), longe) << "steps under 0.05 degrees do not turn";
    p.evento(vtkCommand::MouseMoveEvent, 103, 3100);
    // Rightwards at the top of ring 2 turns it clockwise seen from +z.
    EXPECT_NEAR(giroZ(a) - longe, -std::atan2(3.0, 3000.0) * 180 / M_PI, 1e-6) << "the three small steps add up";
    p.evento(vtkCommand::LeftButtonReleaseEvent, 103, 3100);
}

TEST(EstiloCamera3d, ClicksSelectAndClearAndARightClickOpensTheBoxOrThePaneMenu) {
    EstiloPane p;
    CAtor* a = p.caixa(4, 4, 4, {32, 32, 32});
    p.janela->Render();
    const int i = p.indice(a);
    p.clicar(100, 100);
    EXPECT_EQ(p.e.estudo->elementoSelecionado, i);
    p.ouvinte.selecoes.clear();
    p.clicar(20, 20);
    const std::vector<std::pair<int, int>> nada = {{3, -2}};
    EXPECT_EQ(p.ouvinte.selecoes, nada);
    EXPECT_EQ(p.e.estudo->elementoSelecionado, -1);
    EXPECT_FALSE(p.e.vista->manipulador->GetVisibility());
    p.clicar(100, 100, true);
    p.clicar(20, 20, true);
    const std::vector<int> menus = {-2, 0};
    EXPECT_EQ(p.ouvinte.menus, menus);
    EXPECT_EQ(p.e.estudo->elementoSelecionado, -1) << "the pane's menu clears the box selection";
}

namespace {

/// A picker that records where it was asked to pick, for the Alt-click's
/// clamp; it picks the world point under that pixel as VTK's does.
class PickerGravador : public vtkWorldPointPicker {
public:
    static PickerGravador* New();
    vtkTypeMacro(PickerGravador, vtkWorldPointPicker);
    int Pick(double x, double y, double z, vtkRenderer* r) override {
        pedidos.push_back({x, y});
        return vtkWorldPointPicker::Pick(x, y, z, r);
    }
    std::vector<std::array<double, 2>> pedidos;
};
vtkStandardNewMacro(PickerGravador);

/// The camera style's pane with the study's three slice views, the bone
/// block shown and the whole 64 mm cube seen from above (3.125 mm per 10
/// pixels): the block's top face (z = 24) lies under display x 125–175,
/// y 25–75.
struct AltPane : EstiloPane {
    std::unique_ptr<CCortesMPR> cortes;
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;
    AltPane() {
        e.estudo->volume->VisibilityOn();
        e.estudo->imagemBruta = imagem;
        cortes = cortesForaDaTela(e.estudo.get(), janelas);
        olharDeCima(32);
        janela->Render();
    }
    ~AltPane() {
        e.estudo->cortes = nullptr;
        cortes.reset();
    }
    void altClique(int x, int y) {
        interador->SetAltKey(1);
        clicar(x, y);
        interador->SetAltKey(0);
    }
    std::array<double, 3> cortesAgora() const {
        return {cortes->sagital->posicaoCorte(), cortes->coronal->posicaoCorte(), cortes->axial->posicaoCorte()};
    }
};

}  // namespace

TEST(EstiloCamera3d, AnAltClickMovesTheSlicesToThePickedBoneAndStartsNoDrawing) {
    AltPane p;
    ASSERT_EQ(p.cortes->ferramentaAtual(), kFerramentaNavegar);
    p.altClique(150, 50);
    const auto c = p.cortesAgora();
    EXPECT_NEAR(c[0], 48, 1.5) << "sagittal through the picked x";
    EXPECT_NEAR(c[1], 16, 1.5) << "coronal through the picked y";
    EXPECT_NEAR(c[2], 24, 1.5) << "axial through the block's top face";
    EXPECT_TRUE(p.cortes->editorDesenhos->desenhos.isEmpty());
    EXPECT_EQ(p.e.estudo->elementoSelecionado, -1) << "an Alt-click selects nothing";
    EXPECT_TRUE(p.ouvinte.selecoes.empty());
}

TEST(EstiloCamera3d, TwoAltClicksWithTheMeasurementToolMakeOneMeasurementAndLeaveTheSlicesStill) {
    AltPane p;
    p.cortes->setFerramenta(kFerramentaMedir);
    const auto antes = p.cortesAgora();
    p.altClique(140, 40);
    p.altClique(160, 60);
    ASSERT_EQ(p.cortes->editorDesenhos->desenhos.size(), 1);
    const CDesenho& d = *p.cortes->editorDesenhos->desenhos.front();
    EXPECT_EQ(d.tipo, 3);
    EXPECT_EQ(d.lado, kLado3d);
    // Display 140, 40 is world 44.5, 13.25; 160, 60 is 50.75, 19.5.
    EXPECT_NEAR(d.x, 44.5, 0.5);
    EXPECT_NEAR(d.y, 13.25, 0.5);
    EXPECT_NEAR(d.z, 24, 1.5);
    EXPECT_NEAR(d.x2, 50.75, 0.5);
    EXPECT_NEAR(d.y2, 19.5, 0.5);
    EXPECT_FALSE(d.lincar);
    EXPECT_EQ(p.cortesAgora(), antes) << "the measurement tool keeps the slices where they were";
    // A third Alt-click starts the next measurement, both ends at it.
    p.altClique(150, 50);
    ASSERT_EQ(p.cortes->editorDesenhos->desenhos.size(), 2);
    const CDesenho& n = *p.cortes->editorDesenhos->desenhos.back();
    EXPECT_EQ(n.x, n.x2);
    EXPECT_EQ(n.y, n.y2);
}

TEST(EstiloCamera3d, AnAltClickOutsideThePaneIsTakenAtItsBorderAndATextStandsOnAnArrow) {
    AltPane p;
    auto picker = vtkSmartPointer<PickerGravador>::New();
    p.interador->SetPicker(picker);
    p.cortes->setFerramenta(kFerramentaTexto);
    p.cortes->editorDesenhos->textoPendente = QStringLiteral("M1");
    struct Caso {
        int x, y;
        double ex, ey;
    };
    const Caso casos[] = {{-40, 250, 0, kLadoPane - 1}, {400, -3, kLadoPane - 1, 0}, {120, 80, 120, 80}};
    for (const Caso& c : casos) {
        picker->pedidos.clear();
        p.altClique(c.x, c.y);
        ASSERT_EQ(picker->pedidos.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(picker->pedidos[0][0], c.ex) << c.x << "," << c.y;
        EXPECT_EQ(picker->pedidos[0][1], c.ey) << c.x << "," << c.y;
    }
    // Without a pending kind the text tool's drawing in 3D is an arrow with
    // the pending text, filed in the 3D pane.
    ASSERT_EQ(p.cortes->editorDesenhos->desenhos.size(), 3);
    const CDesenho& d = *p.cortes->editorDesenhos->desenhos.back();
    EXPECT_EQ(d.tipo, 4);
    EXPECT_EQ(d.lado, kLado3d);
    EXPECT_EQ(d.texto, QStringLiteral("M1"));
}
