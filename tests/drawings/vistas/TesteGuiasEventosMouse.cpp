// The measurement style's grabs replayed on the phantom's views: the crop
// box at its edges, corners and centre, the oblique crop rectangle, the
// navigate lines, the crossing point and the line handles that turn the
// planes in the oblique layout.
#include "CenaEventos.h"

#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageResliceMapper.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <initializer_list>

using ozra::teste::Cena;

namespace {

/// The crop box by its bounds, centre and sizes from them.
void caixa(CCortesMPR& s, double x0, double y0, double x1, double y1, double z0, double z1) {
    // The bounds are stored as x0, y0, x1, y1, z0, z1, not as a minimum and maximum pair for each
    // axis. Entries 6 to 8 are the centre and 9 to 11 the sizes: 17 to 47 on an axis gives centre
    // 32 and size 30.
    double* c = s.caixaRecorte;
    const double b[6] = {x0, y0, x1, y1, z0, z1};
    std::copy(b, b + 6, c);
    c[6] = (x0 + x1) / 2, c[7] = (y0 + y1) / 2, c[8] = (z0 + z1) / 2;
    c[9] = x1 - x0, c[10] = y1 - y0, c[11] = z1 - z0;
}

/// The display pixel nearest to a world point.
void pixel(CCorte2d* c, const double w[3], int p[2]) {
    // Rounding can move the pixel up to half a pixel away from the point, so tests that need exact
    // millimetres convert the pixel back to world coordinates.
    double d[3];
    Cena::tela(c, w[0], w[1], w[2], d);
    p[0] = static_cast<int>(std::lround(d[0]));
    p[1] = static_cast<int>(std::lround(d[1]));
}

/// Presses on the pixel of world point `q` and moves (dx, dy) pixels with
/// the button held: the press's grab code; the world motion into `d`, the
/// pressed pixel into `p`.
int pressionarEArrastar(CCorte2d* c, const double q[3], int dx, int dy, double d[3], int p[2]) {
    // The motion is measured between the two whole pixels, not from q, so the rounding does not
    // enter the expected values. Both world points are taken before the move, which may change the
    // view. The button stays down: the caller has to release it.
    pixel(c, q, p);
    Cena::pressionar(c, p[0], p[1]);
    const int pega = c->estilo->pega;
    const double centro[3] = {32, 32, 32};
    double a[3], b[3];
    Cena::mundo(c, p[0], p[1], centro, a);
    Cena::mundo(c, p[0] + dx, p[1] + dy, centro, b);
    Cena::mover(c, p[0] + dx, p[1] + dy);
    for (int i = 0; i < 3; ++i) d[i] = b[i] - a[i];
    return pega;
}

/// The world axis of each bound of the box (x0, y0, x1, y1, z0, z1).
constexpr int kEixoLimite[6] = {0, 1, 0, 1, 2, 2};

TEST(GuiasEventosMouse, TheCropBoxIsGrabbedAtEdgesCornersAndCentreWithin1MmAndTheDragMovesThoseBounds) {
    struct Caso {
        // View 3 shows x and y, view 1 x and z, and view 2 y and z, which decides the bounds that
        // can be grabbed in each.
        int lado;
        double q[3];  // world point pressed
        int limite1;  // bound put next to the pressed point (-1 none)
        double desvio1;
        int limite2;
        double desvio2;
        int pega;
        int cursor;                        // hover cursor
        std::initializer_list<int> mudam;  // bounds the drag moves
    };
    // The first two rows give the limit: with x0 placed 0.9 mm below the pressed x the edge is
    // taken as code 1, with 1.1 mm nothing is. In the row with code 95 both x1 and y1 lie 0.6 mm
    // away, so the corner wins over either edge and the drag moves bounds 2 and 3.
    const Caso casos[] = {
        {3, {10, 32, 32}, 0, -0.9, -1, 0, 1, 13, {0}},         {3, {10, 32, 32}, 0, -1.1, -1, 0, 0, -1, {}},
        {3, {10, 32, 32}, 0, 0.9, -1, 0, 1, 13, {0}},          {3, {32, 54, 32}, 3, 0.5, -1, 0, 6, 12, {3}},
        {3, {54, 54, 32}, 2, 0.6, 3, -0.6, 95, 17, {2, 3}},    {3, {10, 54, 32}, 0, 0.5, 3, 0.5, 8, 16, {0, 3}},
        {3, {54, 10, 32}, 2, 0.5, 1, 0.5, 9, 16, {2, 1}},      {3, {32, 32, 32}, -1, 0, -1, 0, 10, 14, {0, 1, 2, 3}},
        {1, {54, 32, 10}, 2, 0.3, 4, -0.3, 15, 17, {2, 4}},    {1, {32, 32, 54}, 5, 0.9, -1, 0, 4, 12, {5}},
        {1, {32, 32, 54}, 5, 1.2, -1, 0, 0, -1, {}},           {1, {32, 32, 32}, -1, 0, -1, 0, 11, 14, {0, 2, 4, 5}},
        {2, {32, 10, 54}, 1, 0, 5, 0, 18, 17, {1, 5}},         {2, {32, 54, 32}, 3, -0.95, -1, 0, 6, 13, {3}},
        {2, {32, 32, 32}, -1, 0, -1, 0, 12, 14, {1, 3, 4, 5}},
    };
    // One scene for all cases (each view holds its window's display
    // connection until the process ends): the slices go back to the centre
    // before each case.
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    s.setFerramenta(2);
    cena.e.estudo.recorteLigado = true;
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "lado " << k.lado << " pega " << k.pega << " desvio " << k.desvio1);
        s.moverCortes(32, 32, 32);
        s.renderizarCortes();
        CCorte2d* c = cena.vista(k.lado);
        int p[2];
        pixel(c, k.q, p);
        const double centro[3] = {32, 32, 32};
        double w[3];
        // The bounds are placed relative to the world position of the rounded pixel and not to
        // k.q. Otherwise the rounding would be added to the offset, and 0.9 or 1.1 mm could end up
        // on the wrong side of 1 mm.
        Cena::mundo(c, p[0], p[1], centro, w);
        double b[6] = {10, 10, 54, 54, 10, 54};
        // For bound 5 with offset 0.9 this gives z1 = w[2] + 0.9, while the bounds a case does not
        // name keep their places at 10 and 54, far from the press.
        if (k.limite1 >= 0) b[k.limite1] = w[kEixoLimite[k.limite1]] + k.desvio1;
        if (k.limite2 >= 0) b[k.limite2] = w[kEixoLimite[k.limite2]] + k.desvio2;
        caixa(s, b[0], b[1], b[2], b[3], b[4], b[5]);
        if (k.pega == 10 || k.pega == 11 || k.pega == 12) {
            // The centre handle: the box centred on the pressed point.
            s.caixaRecorte[6] = w[0], s.caixaRecorte[7] = w[1], s.caixaRecorte[8] = w[2];
        }
        // A move with no button down, so it only reports a cursor. A case with cursor -1 grabs
        // nothing and leaves the cursor unchecked.
        Cena::mover(c, p[0], p[1]);
        if (k.cursor >= 0) {
            ASSERT_FALSE(cena.ouvinte.cursores.isEmpty());
            EXPECT_EQ(cena.ouvinte.cursores.last(), k.cursor);
        }
        double antes[6];
        // The bounds are copied before the press, so a press that shifted the box by itself would
        // show up in the comparison after the drag.
        std::copy(s.caixaRecorte, s.caixaRecorte + 6, antes);
        Cena::pressionar(c, p[0], p[1]);
        EXPECT_EQ(c->estilo->pega, k.pega);
        const int q[2] = {p[0] + 9, p[1] + 6};
        double fim[3];
        Cena::mundo(c, q[0], q[1], centro, fim);
        Cena::mover(c, q[0], q[1]);
        const double d[3] = {fim[0] - w[0], fim[1] - w[1], fim[2] - w[2]};
        for (int i = 0; i < 6; ++i) {
            bool muda = false;
            for (int m : k.mudam) muda = muda || m == i;
            // Each bound listed in the case takes the motion along its own axis and the others
            // must stay. For the corner {0, 3}, x0 gets d[0] and y1 gets d[1].
            const double esperado = antes[i] + (muda ? d[kEixoLimite[i]] : 0);
            EXPECT_NEAR(s.caixaRecorte[i], esperado, 1e-6) << "bound " << i;
        }
        if (k.pega == 95) {
            s.renderizarCortes();
            ozra::teste::salvarCaptura(ozra::teste::quadro(c->janela),
                                       QStringLiteral("recorte_canto_arrastado_axial.png"));
        }
        // Counted before the release because the scene is shared and earlier cases have reported
        // already; exactly one more is expected.
        const int relatorios = cena.ouvinte.recortes.size();
        Cena::soltar(c, q[0], q[1]);
        ASSERT_EQ(cena.ouvinte.recortes.size(), relatorios + 1) << "the release reports the crop box";
        const CCrop& r = cena.ouvinte.recortes.last();
        EXPECT_DOUBLE_EQ(r.xmin, s.caixaRecorte[0]);
        EXPECT_DOUBLE_EQ(r.zmax, s.caixaRecorte[5]);
    }
}

// The press is on the centre of the box, where an axial press otherwise takes handle 10, so a code
// of 0 comes from Shift or from the crop by slice and not from a miss.
TEST(GuiasEventosMouse, WithShiftOrACropBySliceTheCropBoxIsNotGrabbed) {
    for (int variante = 0; variante < 2; ++variante) {
        Cena cena;
        CCortesMPR& s = *cena.e.cortes;
        s.setFerramenta(2);
        cena.e.estudo.recorteLigado = true;
        CCorte2d* c = s.axial;
        const double q[3] = {32, 32, 32};
        int p[2];
        pixel(c, q, p);
        caixa(s, 10, 10, 54, 54, 10, 54);
        if (variante == 1) cena.e.estudo.fatiaRecorte = 3;
        // The event is set up by hand because Shift has to be part of it; the style's handler is
        // then called directly.
        Cena::evento(c, p[0], p[1], false, variante == 0);
        c->estilo->OnLeftButtonDown();
        EXPECT_EQ(c->estilo->pega, 0);
        Cena::soltar(c, p[0], p[1]);
    }
}

/// The angled crop: the rectangle of each view follows the crop frame
/// (here the unturned axes), centre (32, 32, 32), sizes 30.
class CenaRecorteAngulado : public Cena {
public:
    CenaRecorteAngulado() {
        e.estudo.recorteLigado = true;
        e.estudo.recorteAngulado = true;
        e.cortes->setFerramenta(2);
        caixa(*e.cortes, 17, 17, 47, 47, 17, 47);
    }
    // Initialised after the base class, whose study owns the slices, and before the constructor's
    // body, so it refers to a finished object.
    CCortesMPR& s = *e.cortes;
    CCorte2d* axial = e.cortes->axial;  ///< the view the drags act on
};

TEST(GuiasEventosMouse, TheObliqueRectangleIsGrabbedAtItsSidesWithin3PixelsAndAtItsCentre) {
    struct Caso {
        int lado;
        double q[3];
        double dx, dy;  // pixels off the projected point
        int pega;
    };
    // Sides have the same codes in every view: 1 and 2 for x, 3 and 4 for z, 5 and 6 for y, the
    // lower side first. The centre is 10, 11 or 12 for views 3, 1 and 2. An offset of 2.9 pixels
    // still takes the side, one of 5 does not, and a point inside but away from both gives 0.
    const Caso casos[] = {
        {3, {17, 32, 32}, 2, 0, 1},   {3, {17, 32, 32}, -2.9, 0, 1}, {3, {17, 32, 32}, 5, 0, 0},
        {3, {47, 32, 32}, 0, 0, 2},   {3, {32, 17, 32}, 0, 2, 5},    {3, {32, 47, 32}, 0, -2, 6},
        {3, {32, 32, 32}, 2, -2, 10}, {3, {25, 25, 32}, 0, 0, 0},    {1, {17, 32, 32}, 0, 0, 1},
        {1, {47, 32, 40}, 0, 0, 2},   {1, {32, 32, 17}, 0, 0, 3},    {1, {32, 32, 47}, 0, 0, 4},
        {1, {32, 32, 32}, 0, 0, 11},  {2, {32, 17, 30}, 0, 0, 5},    {2, {32, 47, 30}, 0, 0, 6},
        {2, {32, 30, 17}, 0, 0, 3},   {2, {32, 30, 47}, 0, 0, 4},    {2, {32, 32, 32}, 1, 1, 12},
    };
    CenaRecorteAngulado cena;
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "lado " << k.lado << " pega " << k.pega);
        CCorte2d* c = cena.vista(k.lado);
        double d[3];
        Cena::tela(c, k.q[0], k.q[1], k.q[2], d);
        // The hit test is asked directly with a reach of 3 pixels, with no press or drag, so one
        // scene can serve every case.
        EXPECT_EQ(c->estilo->pegaRecorteObliquo(d[0] + k.dx, d[1] + k.dy, 3), k.pega);
    }
}

TEST(GuiasEventosMouse, DraggingTheRectanglesMinimumSideMovesItAndKeepsTheOppositeSideDownToTheSmallestSize) {
    CenaRecorteAngulado cena;
    CCortesMPR& s = cena.s;
    CCorte2d* c = cena.axial;
    const double q[3] = {17, 32, 32};
    int p[2];
    double d[3];
    ASSERT_EQ(pressionarEArrastar(c, q, 12, 7, d, p), 1);
    // The drag also goes 7 pixels along y, but only its x part may count for this side.
    const double m = d[0];
    ASSERT_GT(m, 1);
    EXPECT_NEAR(s.caixaRecorte[9], 30 - m, 1e-6);
    // The size shrinks by m and the centre moves by m / 2. With m = 4 the size is 26 and the
    // centre 34, and 34 + 13 is still 47.
    EXPECT_NEAR(s.caixaRecorte[6] + s.caixaRecorte[9] / 2, 47, 1e-6) << "the opposite side stays";
    EXPECT_NEAR(s.caixaRecorte[10], 30, 1e-9) << "the other axis is untouched";
    // Past the opposite side the box keeps its smallest size there.
    Cena::mover(c, 199, p[1] + 7);
    EXPECT_NEAR(s.caixaRecorte[9], EventosMouse::kTamanhoMinimoRecorte, 1e-9);
    EXPECT_NEAR(s.caixaRecorte[6] + s.caixaRecorte[9] / 2, 47, 1e-6);
    Cena::soltar(c, 199, p[1] + 7);
}

TEST(GuiasEventosMouse, AMiddlePressInsideTheRectangleMovesTheBoxInsteadOfPanning) {
    CenaRecorteAngulado cena;
    CCortesMPR& s = cena.s;
    CCorte2d* c = cena.axial;
    // Inside the box but away from its sides and its centre, where the hit test alone finds
    // nothing: the middle button takes the whole interior as the handle.
    const double q[3] = {28, 36, 32};
    int p[2];
    pixel(c, q, p);
    double foco[3];
    // A pan moves the camera's focal point, so finding it unchanged after the drag shows that the
    // press did not pan.
    c->renderer->GetActiveCamera()->GetFocalPoint(foco);
    Cena::evento(c, p[0], p[1]);
    c->estilo->OnMiddleButtonDown();
    ASSERT_EQ(c->estilo->pega, 10);
    const double centro[3] = {32, 32, 32};
    double a[3], b[3];
    Cena::mundo(c, p[0], p[1], centro, a);
    Cena::mundo(c, p[0] + 8, p[1] - 5, centro, b);
    Cena::evento(c, p[0] + 8, p[1] - 5);
    c->estilo->OnMouseMove();
    // The centre follows the pointer by the full world motion while the size stays at 30.
    EXPECT_NEAR(s.caixaRecorte[6], 32 + b[0] - a[0], 1e-6);
    EXPECT_NEAR(s.caixaRecorte[7], 32 + b[1] - a[1], 1e-6);
    EXPECT_NEAR(s.caixaRecorte[9], 30, 1e-9);
    c->estilo->OnMiddleButtonUp();
    double depois[3];
    c->renderer->GetActiveCamera()->GetFocalPoint(depois);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(depois[i], foco[i]) << "no pan";
    EXPECT_EQ(c->estilo->pega, 0);
    // Outside the rectangle the middle button pans as before.
    const double fora[3] = {5, 5, 32};
    pixel(c, fora, p);
    Cena::evento(c, p[0], p[1]);
    c->estilo->OnMiddleButtonDown();
    EXPECT_EQ(c->estilo->pega, 0);
    c->estilo->OnMiddleButtonUp();
}

TEST(GuiasEventosMouse, ANavigatePressOnAnotherViewsLinePushesThatPlaneByTheDrag) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    s.setFerramenta(2);
    CCorte2d* c = s.axial;
    // On the sagittal plane's line (x = 32), away from the crossing.
    const double q[3] = {32, 45, 32};
    int p[2];
    double d[3];
    const double axial = c->posicaoCorte(), coronal = s.coronal->posicaoCorte();
    pressionarEArrastar(c, q, 10, 10, d, p);
    // A navigate press is recorded in `linhas`, not as a grab code in `pega`.
    EXPECT_EQ(c->estilo->linhas, 1);
    EXPECT_TRUE(cena.ouvinte.cursores.contains(15));
    // Only the motion across the line counts; the 10 pixels along it must not change any plane.
    EXPECT_NEAR(s.sagital->posicaoCorte(), 32 + d[0], 1e-6);
    EXPECT_DOUBLE_EQ(c->posicaoCorte(), axial) << "the view's own slice stays";
    EXPECT_DOUBLE_EQ(s.coronal->posicaoCorte(), coronal);
    Cena::soltar(c, p[0] + 10, p[1] + 10);
}

// --- the oblique mode ---------------------------------------------------------------------

/// The oblique mode on, the reference points laid out, every view painted
/// (so that the overlays know their lines and handles).
class CenaObliqua : public Cena {
public:
    // The mode and layout are set before the reference points are laid out, and the render comes
    // last because painting is what fills in the handles and line ends that the tests read. `lado`
    // is the window size in pixels.
    explicit CenaObliqua(int layout, int lado = 200) : Cena(lado) {
        e.estudo.angulacaoMPR = true;
        e.estudo.modoAngulacao = layout;
        e.cortes->setFerramenta(2);
        e.cortes->atualizarLinhasReferencia();
        e.cortes->renderizarCortes();
    }
    /// The three main normals, unit.
    void normais(double n[3][3]) const {
        // In this order the normals lie along x, y and z while the planes are unturned.
        CCorte2d* v[3] = {e.cortes->sagital, e.cortes->coronal, e.cortes->axial};
        for (int i = 0; i < 3; ++i) v[i]->planoCorte()->GetNormal(n[i]);
    }
    // Checks three unit lengths and three right angles, the pairs 0-1, 0-2 and 1-2.
    void esperarOrtonormais(double tolerancia) const {
        double n[3][3];
        normais(n);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(vtkMath::Norm(n[i]), 1, tolerancia) << i;
            for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(vtkMath::Dot(n[i], n[j]), 0, tolerancia) << i << j;
        }
    }
};

TEST(GuiasEventosMouse, DraggingTheCrossingPointMovesEveryViewsPlaneInBothLayouts) {
    for (int layout : {0, 2}) {
        SCOPED_TRACE(layout);
        CenaObliqua cena(layout);
        CCortesMPR& s = *cena.e.cortes;
        CCorte2d* c = s.axial;
        const double* pc = c->desenhos->pontoCruzamento;
        // Copied because pc points into the overlay, whose crossing point moves with the drag.
        const double q[3] = {pc[0], pc[1], pc[2]};
        int p[2];
        double d[3];
        ASSERT_EQ(pressionarEArrastar(c, q, 15, 11, d, p), 41);
        // The axial view moves the point within its own plane, so z stays at 32 while x and y
        // follow the pointer.
        const double novo[3] = {32 + d[0], 32 + d[1], 32};
        // Without a real motion the comparisons of the origins would pass even if nothing had
        // moved.
        ASSERT_GT(std::fabs(d[0]), 2);
        for (CCorte2d* v : {s.coronal, s.sagital, s.axial}) {
            // All three planes must pass through the new point, including the axial one that was
            // dragged in; the unturned sagittal and coronal positions are then simply its x and y.
            double o[3];
            v->planoCorte()->GetOrigin(o);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(o[i], novo[i], 1e-6) << v->lado() << " axis " << i;
        }
        EXPECT_NEAR(s.sagital->posicaoCorte(), novo[0], 1e-6);
        EXPECT_NEAR(s.coronal->posicaoCorte(), novo[1], 1e-6);
        Cena::soltar(c, p[0] + 15, p[1] + 11);
        EXPECT_EQ(c->estilo->pega, 0) << "the oblique release lets the grab go";
    }
}

TEST(GuiasEventosMouse, ALineHandleTurnsThePlanesInTheObliqueLayoutAndTheNormalsStayOrthonormal) {
    struct Caso {
        int lado;
        int alca;    // index of the handle in the overlay's handles
        int girada;  // kind of the turned view
        int codigos[2];
    };
    // The first row presses handle 1 of the axial view, which has to turn view 1. Two codes are
    // accepted in each case because either end of the line may be the one under the pointer.
    const Caso casos[] = {{3, 1, 1, {25, 26}}, {3, 2, 2, {35, 36}}, {1, 0, 3, {21, 22}}, {2, 3, 1, {33, 34}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "lado " << k.lado << " alca " << k.alca);
        CenaObliqua cena(2);
        CCortesMPR& s = *cena.e.cortes;
        CCorte2d* c = cena.vista(k.lado);
        CCorte2d* girada = cena.vista(k.girada);
        // The handles are stored as x, y pairs in display coordinates, so handle 3 is at entries 6
        // and 7.
        const double hx = c->desenhos->alcas[2 * k.alca], hy = c->desenhos->alcas[2 * k.alca + 1];
        ASSERT_TRUE(hx != 0 || hy != 0) << "the handles were painted";
        double n0[3], r0[3];
        c->planoCorte()->GetNormal(n0);
        girada->planoCorte()->GetNormal(r0);
        const int p[2] = {static_cast<int>(std::lround(hx)), static_cast<int>(std::lround(hy))};
        Cena::pressionar(c, p[0], p[1]);
        const int pega = c->estilo->pega;
        EXPECT_TRUE(pega == k.codigos[0] || pega == k.codigos[1]) << pega;
        // Around the crossing's display point in steps, 40 degrees in all.
        double centro[3];
        const double* o = c->desenhos->pontoCruzamento;
        Cena::tela(c, o[0], o[1], o[2], centro);
        const double raio = std::hypot(p[0] - centro[0], p[1] - centro[1]);
        const double inicio = std::atan2(p[1] - centro[1], p[0] - centro[0]);
        int ultimo[2] = {p[0], p[1]};
        double varrido = 0;
        // Eight steps of 5 degrees; 57.29577951308232 is the number of degrees in a radian. The
        // small steps show that the turn adds up correctly over many moves, not just from one
        // jump.
        for (int i = 1; i <= 8; ++i) {
            const double ang = inicio + i * 5.0 / 57.29577951308232;
            const int x = static_cast<int>(std::lround(centro[0] + raio * std::cos(ang)));
            const int y = static_cast<int>(std::lround(centro[1] + raio * std::sin(ang)));
            // Measured from the rounded pixels actually sent, not from `ang`, because rounding
            // puts the pointer slightly off the planned angle and the final comparison is made to
            // 1e-9.
            double d =
                std::atan2(y - centro[1], x - centro[0]) - std::atan2(ultimo[1] - centro[1], ultimo[0] - centro[0]);
            varrido += d;
            Cena::mover(c, x, y);
            ultimo[0] = x, ultimo[1] = y;
            // Tested after every step, so a drift that a later step corrected would still be
            // noticed.
            cena.esperarOrtonormais(1e-9);
        }
        double n1[3], r1[3];
        c->planoCorte()->GetNormal(n1);
        girada->planoCorte()->GetNormal(r1);
        // The absolute value accepts a normal that points the other way, since both signs describe
        // the same plane.
        EXPECT_NEAR(std::fabs(vtkMath::Dot(n0, n1)), 1, 1e-9) << "the view's own normal stays";
        // The turn about the axis towards the viewer: the line follows the
        // pointer's sweep on the screen.
        if (vtkMath::Dot(r0, r1) < 0)
            for (double& v : r1) v = -v;
        double dop[3], x[3];
        c->renderer->GetActiveCamera()->GetDirectionOfProjection(dop);
        vtkMath::Cross(r0, r1, x);
        // The cross product along the turning axis gives the sine and the dot product the cosine.
        // The axis points at the viewer, against the direction of projection, hence the minus: a
        // counterclockwise turn on the screen is positive, like the sweep.
        const double giro = std::atan2(-vtkMath::Dot(x, dop), vtkMath::Dot(r0, r1));
        EXPECT_NEAR(giro, varrido, 1e-9) << "the line's plane turned by the sweep";
        // The 40 degrees less a margin for pixel rounding; it also rules out a pass in which
        // neither the pointer nor the plane turned.
        EXPECT_GT(varrido * 57.29577951308232, 35);
        if (k.lado == kLadoAxial && k.alca == 1) {
            s.renderizarCortes();
            ozra::teste::salvarCaptura(ozra::teste::quadro(c->janela), QStringLiteral("guias_giradas_axial.png"));
        }
        EXPECT_TRUE(s.angulosAlterados);
        Cena::soltar(c, ultimo[0], ultimo[1]);
        EXPECT_EQ(c->estilo->pega, 0);
    }
}

TEST(GuiasEventosMouse, ManySmallTurnsKeepTheNormalsOrthonormal) {
    CenaObliqua cena(2);
    CCorte2d* c = cena.e.cortes->axial;
    // Entries 2 and 3 are the handle with index 1.
    const int p[2] = {static_cast<int>(std::lround(c->desenhos->alcas[2])),
                      static_cast<int>(std::lround(c->desenhos->alcas[3]))};
    Cena::pressionar(c, p[0], p[1]);
    ASSERT_NE(c->estilo->pega, 0);
    double centro[3];
    const double* o = c->desenhos->pontoCruzamento;
    Cena::tela(c, o[0], o[1], o[2], centro);
    const double raio = std::hypot(p[0] - centro[0], p[1] - centro[1]);
    // The pointer swings 0.3 radians, about 17 degrees, to either side of its start, and 400 steps
    // of 0.1 make a little over six full swings. Rounding errors that each turn left in the
    // normals would pile up past the tolerance of 1e-12.
    for (int i = 1; i <= 400; ++i) {
        const double ang = std::atan2(p[1] - centro[1], p[0] - centro[0]) + 0.3 * std::sin(i * 0.1);
        Cena::mover(c, static_cast<int>(std::lround(centro[0] + raio * std::cos(ang))),
                    static_cast<int>(std::lround(centro[1] + raio * std::sin(ang))));
    }
    cena.esperarOrtonormais(1e-12);
    Cena::soltar(c, p[0], p[1]);
}

TEST(GuiasEventosMouse, ALineBodyMovesItsPlaneAndAPointerAtTheCrossingTurnsNothing) {
    CenaObliqua cena(2);
    CCortesMPR& s = *cena.e.cortes;
    CCorte2d* c = s.axial;
    // Line B of the axial view is the sagittal plane's trace: its body, 30
    // pixels from the crossing along it.
    const double* eb = c->desenhos->extremosLinhaB;
    double centro[3];
    const double* o = c->desenhos->pontoCruzamento;
    Cena::tela(c, o[0], o[1], o[2], centro);
    const double l = std::hypot(eb[2] - eb[0], eb[3] - eb[1]);
    const int p[2] = {static_cast<int>(std::lround(centro[0] + 30 * (eb[2] - eb[0]) / l)),
                      static_cast<int>(std::lround(centro[1] + 30 * (eb[3] - eb[1]) / l))};
    Cena::pressionar(c, p[0], p[1]);
    // The body has its own code, apart from 41 for the crossing and 25 or 26 for a handle:
    // dragging it shifts the plane and does not turn it.
    ASSERT_EQ(c->estilo->pega, 44);
    const double x = s.sagital->posicaoCorte();
    const double meio[3] = {32, 32, 32};
    double a[3], b[3];
    Cena::mundo(c, p[0], p[1], meio, a);
    Cena::mundo(c, p[0] + 9, p[1], meio, b);
    Cena::mover(c, p[0] + 9, p[1]);
    EXPECT_NEAR(std::fabs(s.sagital->posicaoCorte() - x), std::fabs(b[0] - a[0]), 1e-6);
    // Makes sure that the comparison above was made on a real motion and not on two zeros.
    EXPECT_GT(std::fabs(b[0] - a[0]), 1);
    cena.esperarOrtonormais(1e-12);
    Cena::soltar(c, p[0] + 9, p[1]);
}

TEST(GuiasEventosMouse, OutsideTheObliqueLayoutAHandleTurnsTheReferencePointAndTheAngulationFollowsOnAMonotonicClock) {
    for (int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        // Windows wide enough that the handles lie beyond line B's reach.
        CenaObliqua cena(layout, 400);
        CCortesMPR& s = *cena.e.cortes;
        CCorte2d* c = s.axial;
        CVolume3d vista3d(&cena.e.estudo);
        // The view is a local of this loop. It is taken back out of the study at the end of each
        // pass, because it is destroyed before the scene that holds the study.
        cena.e.estudo.volume3d = &vista3d;
        const int p[2] = {static_cast<int>(std::lround(c->desenhos->alcas[2])),
                          static_cast<int>(std::lround(c->desenhos->alcas[3]))};
        Cena::pressionar(c, p[0], p[1]);
        const int pega = c->estilo->pega;
        ASSERT_TRUE(pega == 25 || pega == 26) << pega;
        double h0[3];
        // Copied before the drag, as the overlay changes the point in place.
        std::copy(c->desenhos->pontoHorizontal, c->desenhos->pontoHorizontal + 3, h0);
        const double planoAntes = s.coronal->posicaoCorte();
        // Twenty pixels straight up from a handle of the horizontal line, so the pointer moves
        // across the line and tilts it.
        Cena::mover(c, p[0], p[1] + 20);
        // The reference point moved, the planes did not.
        EXPECT_GT(std::fabs(c->desenhos->pontoHorizontal[1] - h0[1]), 1);
        EXPECT_DOUBLE_EQ(s.coronal->posicaoCorte(), planoAntes);
        EXPECT_GT(cena.ouvinte.angulacoes, 0);
        const double angulo = c->anguloRotacao();
        ASSERT_GT(std::fabs(angulo), 1);
        // In layout 1 the angle goes into the case at once, with the opposite sign: a turn of 5
        // degrees is kept as -5. In layout 0 it drives a preview that is limited by the clock.
        if (layout == 1) {
            // The case keeps the turn, the axial angle as its third.
            EXPECT_NEAR(cena.e.estudo.caso->angz, -angulo, 1e-9);
            EXPECT_TRUE(s.angulosAlterados);
        } else {
            // The clock is the test's own variable, so the waiting time can be checked without
            // sleeping.
            EXPECT_DOUBLE_EQ(c->estilo->relogioAngulacao, ozra::teste::g_agora);
            EXPECT_NEAR(c->estilo->angulosAplicados[2], angulo, 1e-9);
            // The 3D view shows the coarse preview of the turn: the raw image
            // resliced at 0.65, turned by the handle's angle about z.
            EXPECT_TRUE(vista3d.previaAtiva);
            EXPECT_NEAR(vista3d.angulosPrevia[2], -angulo, 1e-9);
            ASSERT_TRUE(cena.e.estudo.angulado);
            const int ladoCru = cena.e.estudo.imagemCrua()->GetDimensions()[0];
            // For a raw side of 64 voxels, 0.65 x 64 is 41.6; the margin of 1 leaves room for
            // rounding to whole voxels.
            EXPECT_NEAR(cena.e.estudo.imagemAtual()->GetDimensions()[0], 0.65 * ladoCru, 1.0);
            // and the slice views read the same preview.
            EXPECT_EQ(c->mapper->GetInputAlgorithm(), cena.e.estudo.reamostragem.Get());
            // Within 60 ms no new preview, however far the handle went.
            Cena::mover(c, p[0], p[1] + 40);
            EXPECT_NEAR(c->estilo->angulosAplicados[2], angulo, 1e-9);
            // Just past the 60 ms limit: the next move brings the preview up to the handle's
            // present angle and stamps the new time.
            ozra::teste::g_agora += 61;
            Cena::mover(c, p[0], p[1] + 41);
            EXPECT_NEAR(c->estilo->angulosAplicados[2], c->anguloRotacao(), 1e-9);
            EXPECT_DOUBLE_EQ(c->estilo->relogioAngulacao, ozra::teste::g_agora);
        }
        EXPECT_EQ(cena.ouvinte.angulacoesAtualizadas, 0) << "the angulation window waits for the release";
        Cena::soltar(c, p[0], p[1] + 41);
        // The release clears the clock, so the next turn does not have to wait for an interval
        // left over from this one.
        EXPECT_EQ(c->estilo->relogioAngulacao, 0);
        EXPECT_EQ(cena.ouvinte.angulacoesAtualizadas, 1) << "the turn's end refreshes the angulation window";
        cena.e.estudo.volume3d = nullptr;
    }
}

TEST(GuiasEventosMouse, TheHoverCursorNamesTheGuideUnderThePointer) {
    struct Caso {
        bool obliquo;
        int ferramenta;
        int alvo;  // 0 crossing, 1 handle of line A, 2 line A's body, 3 line B's body, 4 line A at the border
        int cursor;
    };
    // Tool and target decide together: on the same handle tools 2 and 6 give cursor 91 but tool 5
    // gives 24, and line A's body gives 12 with tool 2 but 24 with tool 1.
    const Caso casos[] = {{false, 2, 0, 18}, {false, 2, 2, 12}, {false, 2, 3, 13}, {false, 2, 4, 2},
                          {false, 1, 2, 24}, {true, 2, 0, 18},  {true, 2, 1, 91},  {true, 2, 2, 12},
                          {true, 2, 3, 13},  {true, 5, 1, 24},  {true, 6, 1, 91}};
    CenaObliqua cena(2);
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "oblique " << k.obliquo << " tool " << k.ferramenta << " target " << k.alvo);
        cena.e.estudo.angulacaoMPR = k.obliquo;
        cena.e.cortes->setFerramenta(k.ferramenta);
        CCorte2d* c = cena.e.cortes->axial;
        // Rendered again for each case because the positions used as targets are read from the
        // overlay, which has to be painted in the mode just set.
        c->renderizar();
        double centro[3];
        const double* o = c->desenhos->pontoCruzamento;
        Cena::tela(c, o[0], o[1], o[2], centro);
        const double* ea = c->desenhos->extremosLinhaA;
        const double* eb = c->desenhos->extremosLinhaB;
        // The display point t pixels from the crossing along a line given by its two ends; 30
        // pixels is far enough to be clear of the crossing itself.
        auto aoLongo = [&](const double* e, double t) {
            const double l = std::hypot(e[2] - e[0], e[3] - e[1]);
            return std::array<double, 2>{centro[0] + t * (e[2] - e[0]) / l, centro[1] + t * (e[3] - e[1]) / l};
        };
        std::array<double, 2> alvo{centro[0], centro[1]};
        if (k.alvo == 1) alvo = {c->desenhos->alcas[2], c->desenhos->alcas[3]};
        if (k.alvo == 2) alvo = aoLongo(ea, 30);
        if (k.alvo == 3) alvo = aoLongo(eb, 30);
        // On line A's height but only 10 pixels from the left edge, where the border takes
        // precedence over the line: cursor 2 instead of 12.
        if (k.alvo == 4) alvo = {10, centro[1]};
        Cena::mover(c, static_cast<int>(std::lround(alvo[0])), static_cast<int>(std::lround(alvo[1])));
        ASSERT_FALSE(cena.ouvinte.cursores.isEmpty());
        EXPECT_EQ(cena.ouvinte.cursores.last(), k.cursor);
    }
}

TEST(GuiasEventosMouse, APressNearTheBorderOnAnotherViewsLineTracksTheBorder) {
    struct Caso {
        int lado;
        double q[3];
        int rastreamentos;
    };
    // Axial: the coronal line (y 32) at the left border counts, the view's
    // own axis (z) never does; near the middle nothing is tracked.
    const Caso casos[] = {
        {3, {2, 32, 32}, 1}, {3, {2, 5, 32}, 0}, {3, {40, 32, 32}, 0}, {1, {32, 32, 2}, 1}, {2, {32, 2, 32}, 1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(testing::Message() << "lado " << k.lado << " " << k.q[0] << " " << k.q[1] << " " << k.q[2]);
        // A new scene for each case, so the listener's count of border trackings starts from zero.
        Cena cena;
        cena.e.cortes->setFerramenta(2);
        CCorte2d* c = cena.vista(k.lado);
        int p[2];
        pixel(c, k.q, p);
        Cena::pressionar(c, p[0], p[1]);
        EXPECT_EQ(cena.ouvinte.rastreamentos, k.rastreamentos);
        Cena::soltar(c, p[0], p[1]);
    }
}

TEST(GuiasEventosMouse, AnObliqueReleaseReportsNoCropBoxWhenTheWindowAsksForIt) {
    // The same press and release twice, with only the listener's wish changed: the null report
    // must come when it is asked for and stay away otherwise.
    for (bool pedir : {false, true}) {
        CenaObliqua cena(2);
        cena.ouvinte.angularAoSoltar = pedir;
        CCorte2d* c = cena.e.cortes->axial;
        Cena::pressionar(c, 100, 100);
        Cena::soltar(c, 100, 100);
        EXPECT_EQ(cena.ouvinte.recortesNulos, pedir ? 1 : 0);
        EXPECT_TRUE(cena.ouvinte.recortes.isEmpty()) << "the crop mode is off";
    }
}

TEST(GuiasEventosMouse, WhileTheCropIsEditedInTurnedPlanesASideDragResizesAndTheBoundsFollowTheCentre) {
    CenaObliqua cena(2);
    CCortesMPR& s = *cena.e.cortes;
    cena.e.estudo.recorteLigado = true;
    // The crop switch alone is enough in an oblique scene; recorteAngulado is not set here.
    ASSERT_TRUE(cena.e.estudo.modoRecorteAtivo());
    caixa(s, 17, 17, 47, 47, 17, 47);
    CCorte2d* c = s.axial;
    // The rectangle follows the camera; its right side (x 47 here).
    const double q[3] = {47, 30, 32};
    int p[2];
    double d[3];
    ASSERT_EQ(pressionarEArrastar(c, q, -10, 4, d, p), 2);
    // The drag goes left, so d[0] is negative. With d[0] = -4 the size is 26 and the centre 30:
    // the left side stays at 30 - 13 = 17 and the right one comes to 43.
    EXPECT_NEAR(s.caixaRecorte[9], 30 + d[0], 1e-6);
    EXPECT_NEAR(s.caixaRecorte[6] - s.caixaRecorte[9] / 2, 17, 1e-6) << "the opposite side stays";
    // The bounds must be worked out again from centre and size, since the release reports the
    // bounds and would otherwise send the box from before the drag.
    EXPECT_NEAR(s.caixaRecorte[0], s.caixaRecorte[6] - s.caixaRecorte[9] / 2, 1e-9);
    EXPECT_NEAR(s.caixaRecorte[2], s.caixaRecorte[6] + s.caixaRecorte[9] / 2, 1e-9);
    EXPECT_NEAR(s.caixaRecorte[2], 47 + d[0], 1e-6);
    Cena::soltar(c, p[0] - 10, p[1] + 4);
    ASSERT_FALSE(cena.ouvinte.recortes.isEmpty());
    EXPECT_NEAR(cena.ouvinte.recortes.last().xmax, s.caixaRecorte[2], 1e-9);
}

TEST(GuiasEventosMouse, AnObliquePressOnTheCrossingOverAMarkedRecordSelectsTheRecordAndGrabsNothing) {
    CenaObliqua cena(2);
    CCortesMPR& s = *cena.e.cortes;
    s.setFerramenta(1);
    // A measurement whose second end lies on the crossing.
    auto* medida = new RegistroPonto();
    // The first end is at (20, 22, 32) and the second on the crossing, so the press hits the
    // record through its second end only.
    definirPonto(medida, 20, 22, 32);
    medida->definir(32, 32, 32, 1);
    medida->lado = 3;
    medida->id = 77;
    cena.e.estudo.pontos->lista1 << medida;
    // Starts with nothing selected, so index 0 afterwards can only come from the press.
    s.pontoAtual = -1;
    CCorte2d* c = s.axial;
    const double q[3] = {32, 32, 32};
    int p[2];
    pixel(c, q, p);
    Cena::pressionar(c, p[0], p[1]);
    // The record is preferred to the crossing, which gives code 41 when pressed with tool 2 and no
    // record there.
    EXPECT_EQ(c->estilo->pega, 0);
    ASSERT_EQ(s.pontoAtual, 0);
    ASSERT_FALSE(cena.ouvinte.pontosSelecionados.isEmpty());
    EXPECT_EQ(cena.ouvinte.pontosSelecionados.last(), qMakePair(77, 0));
    // The planes go through the record.
    EXPECT_NEAR(s.sagital->posicaoCorte(), 20, 1e-9);
    EXPECT_NEAR(s.coronal->posicaoCorte(), 22, 1e-9);
    Cena::soltar(c, p[0], p[1]);
}

}  // namespace
