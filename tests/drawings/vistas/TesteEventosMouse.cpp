// The measurement style on real slice views of the phantom: synthetic
// interactor events (press, motion, release, wheel) replayed on the views'
// own interactors, and what they do to slices, window/level, drawings,
// marked records, calibration and the reference lines of the overlays.
#include "CenaEventos.h"

#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/Ponto.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"

#include <vtkActor.h>
#include <vtkCommand.h>
#include <vtkCubeSource.h>
#include <vtkLineSource.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkSphereSource.h>

#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkInteractorObserver.h>
#include <vtkPlane.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <QThread>

#include <array>
#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

using ozra::teste::EstudoVistas;
using ozra::teste::OuvinteVistas;

namespace {

using ozra::teste::Cena;
using ozra::teste::g_agora;

// --- slice scrolling ---------------------------------------------------------------

TEST(EventosMouse, NavigateDragScrollsEachViewWithItsSignAfterSwallowingTheFirstMotion) {
    // lado 3 is the axial view, 1 the coronal and 2 the sagittal, the numbering used throughout
    // these tests. The sign differs between views: a drag along world z moves the coronal slice
    // against it and the sagittal slice with it.
    struct Caso {
        int lado;
        int eixo;      // the world axis of the vertical drag
        double sinal;  // slice move per world mm of that axis
    };
    const Caso casos[] = {{3, 1, -1}, {1, 2, -1}, {2, 2, +1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.lado);
        Cena cena;
        cena.e.cortes->setFerramenta(2);
        CCorte2d* c = cena.vista(k.lado);
        const double antes = c->posicaoCorte();
        // Away from the other views' lines, which a press there would grab.
        Cena::pressionar(c, 60, 140);
        Cena::mover(c, 60, 150);  // swallowed: a plain click may still follow
        EXPECT_DOUBLE_EQ(c->posicaoCorte(), antes);
        const double centro[3] = {32, 32, 32};
        double a[3], b[3];
        // The expected move counts from 150, where the swallowed motion ended, and not from the
        // press at 140. If the drag kept the press as its origin, the slice would move by 20
        // pixels' worth instead of 10 and the comparison would fail.
        Cena::mundo(c, 60, 150, centro, a);
        Cena::mundo(c, 60, 160, centro, b);
        Cena::mover(c, 60, 160);
        const double esperado = k.sinal * (b[k.eixo] - a[k.eixo]);
        // Guards the comparison below: with a drag worth almost nothing in millimetres, a slice
        // that never moved would be hard to tell from one that moved correctly.
        ASSERT_GT(std::fabs(esperado), 1);
        EXPECT_NEAR(c->posicaoCorte() - antes, esperado, 1e-6);
        Cena::soltar(c, 60, 160);
        EXPECT_EQ(cena.e.cortes->pressionado, 0);
    }
}

TEST(EventosMouse, OneDragEventMovesAtMost32MmAndNeverLeavesTheVolume) {
    Cena cena;
    cena.e.cortes->setFerramenta(2);
    CCorte2d* c = cena.e.cortes->axial;
    // Starting at 20 leaves room for one capped move, to 52. The second drag would reach 84, so it
    // is the volume's upper bound that has to stop it.
    c->setPosicaoCorte(20);
    cena.e.cortes->renderizarCortes();
    // Find a vertical drag that covers more than 32 mm of world y downwards
    // (axial: the slice moves against world y).
    const double centro[3] = {32, 32, 32};
    double a[3], b[3];
    Cena::mundo(c, 100, 199, centro, a);
    Cena::mundo(c, 100, 0, centro, b);
    ASSERT_GT(std::fabs(b[1] - a[1]), 40);
    // Picks the end of the pane from which the drag runs towards smaller world y. The axial slice
    // moves against y, so the slice then rises whichever way the camera shows the axis.
    const int inicio = b[1] < a[1] ? 199 : 0;
    const int fim = 199 - inicio;
    Cena::pressionar(c, 60, inicio);
    // A motion at the press position uses up the swallowed first motion without covering any
    // distance. The next motion then carries the whole length in one event, which is what the 32
    // mm cap applies to.
    Cena::mover(c, 60, inicio);
    Cena::mover(c, 60, fim);
    EXPECT_NEAR(c->posicaoCorte(), 20 + 32, 1e-9);
    Cena::soltar(c, 60, fim);
    // The test clock is moved on by hand. Without the jump the next press would come 0 ms after
    // the last one and could count as a double click instead of the start of a drag.
    g_agora += 1000;
    Cena::pressionar(c, 60, inicio);
    Cena::mover(c, 60, inicio);
    Cena::mover(c, 60, fim);
    EXPECT_NEAR(c->posicaoCorte(), cena.e.estudo.limites[5], 1e-9);
    Cena::soltar(c, 60, fim);
}

TEST(EventosMouse, WheelStepsBySpacingTwiceWithShiftFiveTimesWithCtrlAndMirrorsReverse) {
    struct Caso {
        bool frente, shift, ctrl, espelhado;
        double passo;
    };
    // The factors multiply: Shift gives 2, Ctrl gives 5, both together 2 * 5 = 10, and turning the
    // wheel forward makes the step negative. On a mirrored view the plain backward step of 1
    // becomes -1.
    const Caso casos[] = {{false, false, false, false, 1}, {true, false, false, false, -1},
                          {false, true, false, false, 2},  {false, false, true, false, 5},
                          {true, true, true, false, -10},  {false, false, false, true, -1}};
    for (const Caso& k : casos) {
        Cena cena;
        for (int lado : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "lado " << lado << " passo " << k.passo);
            CCorte2d* c = cena.vista(lado);
            c->espelhado = k.espelhado;
            double n[3];
            c->planoCorte()->GetNormal(n);
            // Takes the plane normal's component along the view's own world axis. On these upright
            // planes it supplies the sign, so a step of 5 on a plane whose normal points down its
            // axis is expected as -5.
            const double eixo = n[lado == kLadoSagital ? 0 : lado == kLadoCoronal ? 1 : 2];
            const double antes = c->posicaoCorte();
            // The modifiers are passed as Ctrl, then Shift, while Caso lists Shift before Ctrl.
            // Swapping them would go unnoticed in the cases where both are equal, but would
            // exchange the steps of 2 and 5.
            Cena::evento(c, 100, 100, k.ctrl, k.shift);
            if (k.frente)
                c->estilo->OnMouseWheelForward();
            else
                c->estilo->OnMouseWheelBackward();
            EXPECT_NEAR(c->posicaoCorte() - antes, k.passo * eixo, 1e-9);
            c->espelhado = false;
        }
    }
}

TEST(EventosMouse, WheelStopsAtTheVolumeBounds) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->coronal;
    // From 3 mm below the bound the first Ctrl notch of 5 mm already overshoots. The three that
    // follow check that a slice resting on the bound stays there and neither bounces back nor
    // creeps past it.
    c->setPosicaoCorte(cena.e.estudo.limites[3] - 3);
    for (int i = 0; i < 4; ++i) {
        Cena::evento(c, 100, 100, true, false);
        c->estilo->OnMouseWheelBackward();
    }
    EXPECT_NEAR(c->posicaoCorte(), cena.e.estudo.limites[3], 1e-9);
    // The same at the lower end: from 2, Ctrl and Shift together ask for 10 mm downwards, and the
    // slice must stop at the bound instead of going to -8.
    c->setPosicaoCorte(2);
    Cena::evento(c, 100, 100, true, true);
    c->estilo->OnMouseWheelForward();
    EXPECT_NEAR(c->posicaoCorte(), cena.e.estudo.limites[2], 1e-9);
}

TEST(EventosMouse, TheWheelKeepsEveryViewsSliceInsideItsCamerasDepthRange) {
    // The camera stays where it is while the wheel moves the slice: a depth
    // range left as it was cuts the slice away and the pane turns black
    // some slices on. At every notch the slice lies inside the range.
    // The range is tightest when the pane shows the sharpened slice of an
    // angulated study: an image one slice thick, where the plain slice's
    // mapper spans the whole volume.
    for (const bool nitida : {false, true}) {
        Cena cena;
        if (nitida) cena.e.estudo.modoAngulacao = 1;
        for (int lado : {1, 2, 3}) {
            SCOPED_TRACE(std::string(nitida ? "sharpened " : "plain ") + std::to_string(lado));
            CCorte2d* c = cena.vista(lado);
            if (nitida) {
                c->setNitidezAtiva(1);
                c->setNitidez(50, 150);
                c->renderizar();
                // A precondition of the sharpened pass. If the pane still showed the plain slice
                // through its own mapper, the depth range would be wide anyway and the loop below
                // would pass without testing the tight case.
                ASSERT_TRUE(vtkImageSliceMapper::SafeDownCast(c->imagem->GetMapper())) << "not the sharpened slice";
            }
            // The range as tight as the renderer makes it about the start slice.
            c->renderer->ResetCameraClippingRange();
            // The forward run begins where the backward run ended, so the slice passes its start
            // position again and the depth is checked on both sides of the place where the range
            // was fitted.
            for (bool frente : {false, true}) {
                for (int i = 0; i < 70; ++i) {
                    Cena::evento(c, 100, 100);
                    if (frente)
                        c->estilo->OnMouseWheelForward();
                    else
                        c->estilo->OnMouseWheelBackward();
                    vtkCamera* camera = c->renderer->GetActiveCamera();
                    double o[3], pos[3], dir[3], alcance[2];
                    c->planoCorte()->GetOrigin(o);
                    camera->GetPosition(pos);
                    camera->GetDirectionOfProjection(dir);
                    camera->GetClippingRange(alcance);
                    // Projects the vector from the camera to the slice origin onto the viewing
                    // direction. That is the distance the clipping range is expressed in: a camera
                    // at z 100 looking down sees a slice at z 32 at depth 68.
                    const double profundidade =
                        (o[0] - pos[0]) * dir[0] + (o[1] - pos[1]) * dir[1] + (o[2] - pos[2]) * dir[2];
                    ASSERT_GT(profundidade, alcance[0]) << "notch " << i;
                    ASSERT_LT(profundidade, alcance[1]) << "notch " << i;
                }
            }
        }
    }
}

// --- window / level ------------------------------------------------------------------

TEST(EventosMouse, WindowLevelDragReachesEveryViewWithToolZeroSpaceOrCtrl) {
    struct Caso {
        const char* nome;
        int ferramenta;
        bool espaco, ctrl;
    };
    // Tool 0 adjusts window and level with a plain drag. The other rows show that Space or Ctrl
    // takes precedence over what the active tool would otherwise do with the same drag, scrolling
    // for tool 2 and a calibration line for tool 9.
    const Caso casos[] = {{"tool 0", 0, false, false},
                          {"Space", 2, true, false},
                          {"Ctrl with calibration", 9, false, true},
                          {"Ctrl with navigation", 2, false, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Cena cena;
        cena.e.cortes->setFerramenta(k.ferramenta);
        CCorte2d* c = cena.e.cortes->sagital;
        c->estilo->espacoPressionado = k.espaco;
        vtkImageProperty* p = c->propriedadeImagem();
        const double janela = p->GetColorWindow(), nivel = p->GetColorLevel();
        const double corteAntes = c->posicaoCorte();
        Cena::pressionar(c, 100, 100, k.ctrl);
        // Moves 40 pixels on both axes, so that window and level each have a reason to change. A
        // purely horizontal or vertical drag could leave one of them as it was.
        Cena::mover(c, 140, 60, k.ctrl);
        EXPECT_NE(p->GetColorWindow(), janela);
        EXPECT_NE(p->GetColorLevel(), nivel);
        for (CCorte2d* outra : cena.e.cortes->cortesLista) {
            EXPECT_DOUBLE_EQ(outra->imagem->GetProperty()->GetColorWindow(), p->GetColorWindow());
            EXPECT_DOUBLE_EQ(outra->imagem->GetProperty()->GetColorLevel(), p->GetColorLevel());
        }
        // With tool 2 active the same drag would scroll. An unchanged slice shows that the
        // window/level drag replaces navigation and does not run on top of it.
        EXPECT_DOUBLE_EQ(c->posicaoCorte(), corteAntes);
        // Tool 0's drag keeps the 2D filter dialog's window/level current.
        EXPECT_EQ(cena.ouvinte.janelasNivel > 0, k.ferramenta == 0);
        Cena::soltar(c, 140, 60);
        EXPECT_NE(c->estilo->GetState(), VTKIS_WINDOW_LEVEL);
        // The release hands the final window/level to it in every case.
        EXPECT_GT(cena.ouvinte.janelasNivel, 0);
        c->estilo->espacoPressionado = false;
    }
}

TEST(EventosMouse, AWindowLevelDragIsUndoneByTheOppositeDragAndNeverLeavesTheWindowBelowOne) {
    Cena cena;  // 200-pixel panes
    cena.e.cortes->setFerramenta(0);
    CCorte2d* c = cena.e.cortes->axial;
    vtkImageProperty* p = c->propriedadeImagem();
    const double janela = p->GetColorWindow(), nivel = p->GetColorLevel();
    // Offsets are relative to the pane's point (100, 100), and the drag is split into two motions
    // so that the adjustment has to add up over several events. A dx of -400 ends at x -300,
    // outside the pane, and still counts as drag distance.
    const auto arrastar = [&](int dx, int dy) {
        g_agora += 1000;  // separate drags, not a double click
        Cena::pressionar(c, 100, 100);
        Cena::mover(c, 100 + dx / 2, 100 + dy / 2);
        Cena::mover(c, 100 + dx, 100 + dy);
        Cena::soltar(c, 100 + dx, 100 + dy);
    };
    // Two drags that cancel leave the values as they were.
    arrastar(60, 30);
    EXPECT_GT(p->GetColorWindow(), janela);
    EXPECT_GT(p->GetColorLevel(), nivel);
    arrastar(-60, -30);
    // Compared with a tolerance because the values went through two rounds of floating-point
    // additions. The return drag starts from the same pixel as the first one, so nothing but its
    // direction differs.
    EXPECT_NEAR(p->GetColorWindow(), janela, 1e-6);
    EXPECT_NEAR(p->GetColorLevel(), nivel, 1e-6);
    // Squeezed as far as it goes, the window stops at 1 and the next drag
    // widens it again by a useful amount (a tenth of the image's value span
    // for a tenth of the pane).
    arrastar(-400, 0);
    EXPECT_DOUBLE_EQ(p->GetColorWindow(), 1);
    double faixa[2];
    c->imagem->GetMapper()->GetInput()->GetScalarRange(faixa);
    // Pixels dragged after the window reached 1 must leave no debt. Going back 20 of the pane's
    // 200 pixels widens it at once: for an image whose values span 1000, from 1 to 1 + 100 = 101.
    arrastar(20, 0);
    EXPECT_NEAR(p->GetColorWindow(), 1 + (faixa[1] - faixa[0]) / 10, 1e-6);
    for (CCorte2d* outra : cena.e.cortes->cortesLista)
        EXPECT_DOUBLE_EQ(outra->imagem->GetProperty()->GetColorWindow(), p->GetColorWindow());
}

// --- double click ----------------------------------------------------------------------

TEST(EventosMouse, TwoPressesWithin250MsOfWallTimeWithoutMotionAreOneDoubleClick) {
    struct Caso {
        double intervalo;
        bool movimento;
        int duplos;
    };
    // 250 ms is still inside the limit and 300 ms is outside. In the last case the time would fit,
    // but a motion of a single pixel between the clicks is enough to make them two separate
    // clicks.
    const Caso casos[] = {{200, false, 1}, {250, false, 1}, {300, false, 0}, {100, true, 0}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.intervalo);
        Cena cena;
        CCorte2d* c = cena.e.cortes->axial;
        cena.e.cortes->setFerramenta(2);
        Cena::pressionar(c, 80, 80);
        Cena::soltar(c, 80, 80);
        if (k.movimento) Cena::mover(c, 81, 80);
        // Time passes only through this clock, so the intervals are exact and do not depend on how
        // long the rendering between the two clicks takes.
        g_agora += k.intervalo;
        Cena::pressionar(c, 80, 80);
        Cena::soltar(c, 80, 80);
        EXPECT_EQ(cena.ouvinte.duplos.size(), k.duplos);
        if (k.duplos) {
            EXPECT_EQ(cena.ouvinte.duplos.first(), 3);
        }
        // The clock is shared and outlives the scene. Moving it on keeps the last press of this
        // case well apart from the first press of the next one.
        g_agora += 1000;
    }
}

TEST(EventosMouse, TheWindowingSystemsDoubleClickIsOneHoweverLateItArrives) {
    // VTK's Qt widget reports the second press of a double click only as a
    // double-click event: after a first press handled a second late (a slow
    // render), it is still the user's double click.
    Cena cena;
    CCorte2d* c = cena.e.cortes->axial;
    cena.e.cortes->setFerramenta(2);
    Cena::pressionar(c, 80, 80);
    Cena::soltar(c, 80, 80);
    // One second is four times the 250 ms limit, so timing alone would reject the pair. The double
    // click reported below can only come from the windowing system's event.
    g_agora += 1000;
    Cena::evento(c, 80, 80);
    // The repeat count marks this as the second press of a pair. The event is sent through the
    // interactor and not by a call on the style, so the test also covers that the style listens
    // for it; the count then goes back to 0 for ordinary presses.
    c->interactor->SetRepeatCount(1);
    c->interactor->InvokeEvent(vtkCommand::LeftButtonDoubleClickEvent);
    c->interactor->SetRepeatCount(0);
    Cena::soltar(c, 80, 80);
    ASSERT_EQ(cena.ouvinte.duplos.size(), 1);
    EXPECT_EQ(cena.ouvinte.duplos.first(), 3);
}

TEST(EventosMouse, ALateSecondPressStartsANewSeries) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->coronal;
    Cena::pressionar(c, 50, 50);
    Cena::soltar(c, 50, 50);
    // The presses fall at 0, 400 and 500 ms. The first gap is too long and the second is 100 ms,
    // so exactly one double click results, made of the second and third press. Measuring from the
    // first press would find none.
    g_agora += 400;
    Cena::pressionar(c, 50, 50);  // too late: the first of a new pair
    Cena::soltar(c, 50, 50);
    g_agora += 100;
    Cena::pressionar(c, 50, 50);
    Cena::soltar(c, 50, 50);
    ASSERT_EQ(cena.ouvinte.duplos.size(), 1);
    EXPECT_EQ(cena.ouvinte.duplos.first(), 1);
}

TEST(EventosMouse, ARightClickWithoutMotionAsksForTheContextMenuADragDoesNot) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->sagital;
    Cena::evento(c, 60, 60);
    c->estilo->OnRightButtonDown();
    c->estilo->OnRightButtonUp();
    ASSERT_EQ(cena.ouvinte.menus.size(), 1);
    EXPECT_EQ(cena.ouvinte.menus.first(), 2);
    // The parallel scale is the camera's zoom. It is noted here so that the right-button drag
    // below can be shown to zoom, which is what it does in place of asking for the menu.
    const double escala = c->renderer->GetActiveCamera()->GetParallelScale();
    Cena::evento(c, 60, 60);
    c->estilo->OnRightButtonDown();
    Cena::evento(c, 60, 90);
    c->estilo->OnMouseMove();
    c->estilo->OnRightButtonUp();
    // Still one request, the one left by the plain click. The 30-pixel motion between press and
    // release has turned the second right press into a drag.
    EXPECT_EQ(cena.ouvinte.menus.size(), 1);
    EXPECT_NE(c->renderer->GetActiveCamera()->GetParallelScale(), escala);
}

// --- navigation -----------------------------------------------------------------------

TEST(EventosMouse, GoingToAPositionPutsTheSliceThereAndMovesTheCrossingOfTheReferencePoints) {
    Cena cena;
    cena.e.cortes->atualizarLinhasReferencia();
    for (int lado : {1, 2, 3}) {
        SCOPED_TRACE(lado);
        CCorte2d* c = cena.vista(lado);
        const int eixo = lado == kLadoSagital ? 0 : lado == kLadoCoronal ? 1 : 2;
        // Read from the axial view's overlay whichever view is being moved: the crossing is kept
        // in step across the overlays, so one of them is enough to follow the three axes.
        const double cruzamentoAntes = cena.e.cortes->axial->desenhos->pontoCruzamento[eixo];
        c->estilo->irParaPosicao(40);
        EXPECT_NEAR(c->posicaoCorte(), 40, 1e-9);
        EXPECT_NEAR(cena.e.cortes->axial->desenhos->pontoCruzamento[eixo] - cruzamentoAntes, 40 - 32, 1e-9);
        // The loop moves the coronal view first, which leaves x at 32. From the sagittal pass
        // onwards x is 40 and stays there, because the slice is put back at 40 when the pass ends.
        EXPECT_NEAR(cena.e.cortes->centroCortes().x, lado >= 2 ? 40 : 32, 1e-9);
        c->estilo->irParaPosicao(500);  // outside the volume: stops at its bound
        // The bounds are stored as a lower and an upper value per axis, so the upper one of axis i
        // is at 2 * i + 1: index 1 for x, 3 for y and 5 for z.
        EXPECT_NEAR(c->posicaoCorte(), cena.e.estudo.limites[2 * eixo + 1], 1e-9);
        // Undoes the jump to the bound. The expected centre in the following passes relies on the
        // slices already visited standing at 40.
        c->setPosicaoCorte(40);
    }
}

// --- drawings ---------------------------------------------------------------------------

TEST(EventosMouse, AMeasurementByPressDragReleaseIsFiledUnderTheCurrentPhaseWithItsLength) {
    Cena cena;
    CFases fase;
    fase.numero = 7;
    // The study keeps only a pointer to this local phase, so it has to be cleared before the test
    // returns.
    cena.e.estudo.faseAtual = &fase;
    cena.e.cortes->setFerramenta(1);
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    // The pending text has to reach the drawing made by the second gesture, although an earlier
    // press has already created one: filing a drawing does not use the text up.
    editor->textoPendente = QStringLiteral("dente 36");
    CCorte2d* c = cena.e.cortes->axial;
    Cena::pressionar(c, 60, 60);
    ASSERT_EQ(editor->desenhos.size(), 1);
    const CDesenho* d = editor->desenhos.first();
    // The drawing exists from the press onwards, with its second point on top of the first. Until
    // a motion arrives its length is 0.
    EXPECT_DOUBLE_EQ(d->x, d->x2);
    EXPECT_DOUBLE_EQ(d->y, d->y2);
    // A press alone makes a measurement whose two points coincide.
    Cena::soltar(c, 60, 60);
    g_agora += 1000;
    qDeleteAll(editor->desenhos);
    editor->desenhos.clear();
    // The editor still points at the drawing that was just deleted. Without this the next press or
    // motion would work on freed memory.
    editor->desenhoAtual = nullptr;
    // Press, drag, release: the drag places the second point.
    double a[3], b[3];
    Cena::arrastar(c, 60, 60, 120, 140, a, b);
    ASSERT_EQ(editor->desenhos.size(), 1);
    d = editor->desenhos.first();
    EXPECT_EQ(d->tipo, 3);
    EXPECT_EQ(d->Fase, 7);
    EXPECT_EQ(d->texto, QStringLiteral("dente 36"));
    EXPECT_NEAR(d->x2, b[0], 1e-6);
    EXPECT_NEAR(d->y2, b[1], 1e-6);
    EXPECT_NEAR(std::hypot(d->x2 - d->x, d->y2 - d->y), std::hypot(b[0] - a[0], b[1] - a[1]), 1e-6);
    EXPECT_GT(std::hypot(b[0] - a[0], b[1] - a[1]), 10);
    // fase is declared after cena and is therefore destroyed before it. Left in place, the pointer
    // would dangle while the scene is being torn down.
    cena.e.estudo.faseAtual = nullptr;
}

TEST(EventosMouse, ASegmentOfKnownLengthOnTheCoronalViewMeasuresThatLength) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->coronal;
    const double y = c->posicaoCorte();
    // 30 mm along x and 40 mm along z on the coronal plane: 50 mm.
    double p[3], q[3];
    // tela goes from world to display, the opposite of mundo. The wanted 30 by 40 mm segment is
    // first turned into pixels and then drawn with the mouse like any other measurement.
    Cena::tela(c, 10, y, 10, p);
    Cena::tela(c, 40, y, 50, q);
    cena.e.cortes->setFerramenta(1);
    Cena::pressionar(c, static_cast<int>(std::lround(p[0])), static_cast<int>(std::lround(p[1])));
    Cena::mover(c, static_cast<int>(std::lround(q[0])), static_cast<int>(std::lround(q[1])));
    Cena::soltar(c, static_cast<int>(std::lround(q[0])), static_cast<int>(std::lround(q[1])));
    const CDesenho* d = cena.e.cortes->editorDesenhos->desenhos.first();
    // In a parallel projection the scale is half the visible height in world units, spread here
    // over 200 pixels. A scale of 40 gives 0.4 mm per pixel. Rounding both ends to whole pixels
    // costs a little length, hence the tolerance of two pixels.
    const double mmPorPixel = 2 * c->renderer->GetActiveCamera()->GetParallelScale() / 200;
    EXPECT_NEAR(std::hypot(d->x2 - d->x, d->z2 - d->z), 50, 2 * mmPorPixel);
    EXPECT_NEAR(d->y, y, 1e-6);
    // The classic measurement record and the calibration both measure on x
    // and z here.
    const double a[3] = {10, y, 10}, b[3] = {40, y + 7, 50};
    EXPECT_DOUBLE_EQ(distanciaNoPlano(1, a, b), 50);
    EXPECT_DOUBLE_EQ(distanciaNoPlano(2, a, b), std::hypot(7, 40));
    EXPECT_DOUBLE_EQ(distanciaNoPlano(3, a, b), std::hypot(30, 7));
}

// --- calibration ---------------------------------------------------------------------------

TEST(EventosMouse, CalibrationHandsTheLinesLengthInTheViewsPlaneAndRefusesAZeroLength) {
    Cena cena;
    cena.e.cortes->setFerramenta(9);
    for (int lado : {1, 2, 3}) {
        SCOPED_TRACE(lado);
        CCorte2d* c = cena.vista(lado);
        // Each pass has to see only its own line. Without clearing, the size check and first()
        // would still refer to the result of the view before.
        cena.ouvinte.calibragens.clear();
        double a[3], b[3];
        Cena::arrastar(c, 50, 50, 130, 110, a, b);
        ASSERT_EQ(cena.ouvinte.calibragens.size(), 1);
        EXPECT_NEAR(cena.ouvinte.calibragens.first(), std::sqrt(vtkMath::Distance2BetweenPoints(a, b)), 1e-6);
        EXPECT_GT(cena.ouvinte.calibragens.first(), 20);
        g_agora += 1000;
    }
    // A click without drag draws a line of zero length: refused with a
    // message, nothing is calibrated.
    CCorte2d* c = cena.e.cortes->axial;
    cena.ouvinte.calibragens.clear();
    Cena::pressionar(c, 70, 70);
    Cena::soltar(c, 70, 70);
    EXPECT_TRUE(cena.ouvinte.calibragens.isEmpty());
    // The messages were never cleared, so a count of one also says that the three valid lines
    // drawn before raised none.
    EXPECT_EQ(cena.ouvinte.mensagens.size(), 1);
}

// --- marked records ---------------------------------------------------------------------------

class Definicoes {
public:
    // Replaces the case's point list with three definitions of its own and adds them to the
    // general list as well, after copying both so the destructor can put them back. The members
    // are references to the study's lists, which is why the changes are seen by the views.
    explicit Definicoes(EstudoVistas& e)
        : m_e(e), m_lista(e.estudo.dados->pontosCaso()->lista), m_todas(e.estudo.dados->pontos()->lista) {
        m_antigas = m_lista;
        m_antigasTodas = m_todas;
        m_lista.clear();
        const char* siglas[] = {"N", "S", "ENA"};
        for (int i = 0; i < 3; ++i) {
            defs[i].id = 9001 + i;
            std::strcpy(defs[i].sigla, siglas[i]);
            m_lista << &defs[i];
            m_todas << &defs[i];
            e.estudo.pontosNecessarios->append(9001 + i);
        }
        // The index and the total have to be set before proximoPontoPendente, which then makes the
        // first of the three definitions the pending one.
        e.cortes->indicePontoDefinicao = 0;
        e.cortes->totalPontosDefinicao = 3;
        e.cortes->proximoPontoPendente();
    }
    // Both lists hold addresses inside this object, so they have to be restored before it goes.
    // The records marked in the meantime were allocated by the views and are deleted here, and the
    // list is emptied so that no dead pointers stay in it.
    ~Definicoes() {
        m_lista = m_antigas;
        m_todas = m_antigasTodas;
        qDeleteAll(m_e.estudo.pontos->lista1);
        m_e.estudo.pontos->lista1.clear();
    }
    Ponto defs[3];

private:
    // An object of this class has to be declared after the scene it works on: its destructor still
    // uses the study, and locals are destroyed in reverse order.
    EstudoVistas& m_e;
    QList<Ponto*>& m_lista;
    QList<Ponto*>& m_todas;
    QList<Ponto*> m_antigas, m_antigasTodas;
};

TEST(EventosMouse, MarkingAPointFilesItUnderThePendingDefinitionAndAdvancesTheSequence) {
    Cena cena;
    Definicoes defs(cena.e);
    CCortesMPR& s = *cena.e.cortes;
    ASSERT_EQ(s.pontoPendente, &defs.defs[0]);
    s.setFerramenta(6);
    CCorte2d* c = s.axial;
    Cena::pressionar(c, 70, 120);
    Cena::soltar(c, 70, 120);
    QList<RegistroPonto*>& l = cena.e.estudo.pontos->lista1;
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first()->id, 9001);
    EXPECT_EQ(l.first()->tipo, 6);
    EXPECT_EQ(l.first()->textoNome(), QStringLiteral("N"));
    const double centro[3] = {32, 32, 32};
    double p[3];
    Cena::mundo(c, 70, 120, centro, p);
    EXPECT_NEAR(l.first()->x2, p[0], 1e-6);
    EXPECT_NEAR(l.first()->y2, p[1], 1e-6);
    // The slices go through the point and the next definition is pending.
    EXPECT_NEAR(s.sagital->posicaoCorte(), p[0], 1e-6);
    EXPECT_NEAR(s.coronal->posicaoCorte(), p[1], 1e-6);
    // Index and pending definition move together. If only the index advanced, the next click would
    // file its point under \"N\" again.
    EXPECT_EQ(s.indicePontoDefinicao, 1);
    EXPECT_EQ(s.pontoPendente, &defs.defs[1]);
    ASSERT_FALSE(cena.ouvinte.pontosSelecionados.isEmpty());
    EXPECT_EQ(cena.ouvinte.pontosSelecionados.last(), qMakePair(0, 1));
    EXPECT_TRUE(cena.e.estudo.alterado);
}

TEST(EventosMouse, TheSearchHitsARecordEndWithin4PixelsAndFiltersLandmarksByTool) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    // No press happens in this test, so the clicked view that a real press would set has to be
    // supplied by hand before the search is called.
    s.corteClicado = s.axial;
    CQUZDesenhos* o = s.axial->desenhos;
    QList<RegistroPonto*>& l = cena.e.estudo.pontos->lista1;
    auto* medida = new RegistroPonto();
    definirPonto(medida, 20, 20, 32);
    medida->definir(40, 30, 32, 1);
    medida->lado = 3;
    auto* marco = new RegistroPonto();
    definirPonto(marco, 25, 25, 32);
    marco->definir(25, 25, 32, 6);
    // A third record without any points. It makes the list's last index 2, where pontoAtual is
    // found after a search that hits nothing.
    auto* outra = new RegistroPonto();
    outra->lado = 3;
    l << medida << marco << outra;
    double e2[3];
    Cena::tela(s.axial, 40, 30, 32, e2);
    // Offsets are given in pixels from the measurement's second end and turned back into world
    // coordinates, because the reach is defined on the screen while the search takes a world
    // point. 3 pixels must hit and 5 must miss.
    auto mundoEm = [&](double dx, double dy, double w[3]) {
        const double centro[3] = {32, 32, 32};
        Cena::mundo(s.axial, e2[0] + dx, e2[1] + dy, centro, w);
    };
    s.setFerramenta(1);
    double w[3];
    mundoEm(3, 0, w);
    EXPECT_EQ(o->selecionarExtremidade(w[0], w[1], w[2], 3), 2);
    EXPECT_EQ(s.pontoAtual, 0);
    mundoEm(5, 0, w);
    EXPECT_EQ(o->selecionarExtremidade(w[0], w[1], w[2], 3), 0);
    EXPECT_EQ(s.pontoAtual, 2);
    // With the landmark tool only landmarks take part (in the display
    // search that mostrarTodosPontos asks for).
    PerfilDisplay perfil;
    perfil.mostrarTodosPontos = true;
    PerfilDisplay* antes = cena.e.estudo.perfilDisplay;
    // The profile is a local object swapped in for a few calls. The previous pointer has to go
    // back before the function ends, or the study would keep the address of a dead object.
    cena.e.estudo.perfilDisplay = &perfil;
    s.setFerramenta(6);
    mundoEm(0, 0, w);
    EXPECT_EQ(o->selecionarExtremidade(w[0], w[1], w[2], 3), 0);
    EXPECT_EQ(o->selecionarExtremidade(25, 25, 32, 3), 1);
    EXPECT_EQ(s.pontoAtual, 1);
    cena.e.estudo.perfilDisplay = antes;
    // The world search of the current record skips the view's normal axis.
    s.setFerramenta(5);
    // The search moves pontoAtual, so it has to be set back to the measurement before each of
    // these calls; otherwise the result would depend on the call before.
    s.pontoAtual = 0;
    // The point is 1 mm off the second end on x and on y but 68 mm off on z. The axial view
    // ignores z and finds end 2. The same point asked for on view 1 counts z and finds nothing.
    EXPECT_EQ(o->selecionarExtremidade(41, 29, 100, 3), 2);
    s.pontoAtual = 0;
    EXPECT_EQ(o->selecionarExtremidade(41, 29, 100, 1), 0);
    // The first end follows the pointer in the view's plane only.
    s.pontoAtual = 0;
    o->extremidadeSelecionada = 1;
    o->definirExtremidade(11, 12, 99, 1);
    EXPECT_DOUBLE_EQ(medida->x, 11);
    EXPECT_DOUBLE_EQ(medida->y, 12);
    // The pointer's 99 on the view's normal axis is dropped and z stays at 32. The coronal view
    // below does the same with y, which keeps the 12 it was given here.
    EXPECT_DOUBLE_EQ(medida->z, 32);
    CQUZDesenhos* coronal = s.coronal->desenhos;
    coronal->extremidadeSelecionada = 1;
    coronal->definirExtremidade(13, 99, 14, 1);
    EXPECT_DOUBLE_EQ(medida->x, 13);
    EXPECT_DOUBLE_EQ(medida->y, 12);
    EXPECT_DOUBLE_EQ(medida->z, 14);
    qDeleteAll(l);
    l.clear();
}

// --- reference lines ----------------------------------------------------------------------------

TEST(EventosMouse, ReferencePointsLieAtTheCrossingAndDistanceToTheBorderFollowsTheRay) {
    Cena cena;
    cena.e.cortes->atualizarLinhasReferencia();
    // Distance from the crossing to the reference points, cut down to whole millimetres. An upper
    // x bound of 64 would give 27.2 and therefore 27.
    const double o = std::trunc(cena.e.estudo.limites[1] * 0.425);
    struct Caso {
        int lado;
        int eixoH;
        double sinalH;
        int eixoV;
        double sinalV;
    };
    // For each view, the axis and direction in which the horizontal and the vertical reference
    // point leave the crossing. The axial view is the one whose vertical point lies on the
    // positive side.
    const Caso casos[] = {{1, 0, -1, 2, -1}, {2, 1, -1, 2, -1}, {3, 0, -1, 1, +1}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.lado);
        CQUZDesenhos* d = cena.vista(k.lado)->desenhos;
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(d->pontoCruzamento[i], 32);
            EXPECT_DOUBLE_EQ(d->pontoHorizontal[i], 32 + (i == k.eixoH ? k.sinalH * o : 0));
            EXPECT_DOUBLE_EQ(d->pontoVertical[i], 32 + (i == k.eixoV ? k.sinalV * o : 0));
        }
    }
    EXPECT_DOUBLE_EQ(distanciaAteBorda(400, 300, 1, 0, 800, 600), 400);
    EXPECT_DOUBLE_EQ(distanciaAteBorda(400, 300, 0, 0, 800, 600), 0);
    EXPECT_DOUBLE_EQ(distanciaAteBorda(400, 300, 0, -1, 800, 600), 300);
    // Along (-1, 1) the left border comes after 100 steps and the top border after 300, and the
    // smaller counts. The result is in multiples of the direction vector and equals pixels only
    // for a unit vector. A zero direction gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(distanciaAteBorda(100, 300, -1, 1, 800, 600), 100);
    // A point left of the crossing stays left after the other plane turns.
    double p[3] = {10, 32, 32};
    const double origem[3] = {32, 32, 32}, normal[3] = {0, 0, 1};
    vtkPlane* plano = cena.e.cortes->coronal->planoCorte();
    // With this normal the coronal plane cuts the axial one along (1, -0.2, 0). The point came
    // from the left, so it has to end up on the half with x below 32, not on the opposite end of
    // the same line.
    plano->SetNormal(0.2, 1, 0);
    posicionarAlca(p, cena.e.cortes->coronal, 3, 1, &cena.e.estudo, origem, normal);
    EXPECT_LT(p[0], 32);
    // The point's own distance of 22 is not kept: it is placed at 0.425 of the upper x bound, here
    // without the rounding down that the upright reference points get.
    EXPECT_NEAR(std::hypot(p[0] - 32, p[1] - 32), cena.e.estudo.limites[1] * 0.425, 1e-9);
    EXPECT_NEAR(p[2], 32, 1e-9);
    plano->SetNormal(0, 1, 0);
}

TEST(EventosMouse, TheFixedReferenceLinesSitAtTheOtherViewsSlicesAndMoveWithThem) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    CQUZDesenhos* d = s.axial->desenhos;
    s.renderizarCortes();
    double p[3];
    Cena::tela(s.axial, 32, 32, 32, p);
    // Line A on the axial view stands for the coronal slice and is horizontal, so its display y is
    // compared. Line B stands for the sagittal slice and is vertical, so its display x is.
    EXPECT_NEAR(d->extremosLinhaA[1], p[1], 1e-6);
    EXPECT_NEAR(d->extremosLinhaB[0], p[0], 1e-6);
    // Scroll the coronal view by the wheel: the axial view's line A follows.
    Cena::evento(s.coronal, 100, 100, true, false);
    s.coronal->estilo->OnMouseWheelBackward();
    Cena::tela(s.axial, 32, s.coronal->posicaoCorte(), 32, p);
    EXPECT_NEAR(d->extremosLinhaA[1], p[1], 1e-6);
    // Shows that the Ctrl notch of 5 mm really moved the slice. Had it stayed at 32, the line
    // would match its position without having followed anything.
    EXPECT_GT(std::fabs(s.coronal->posicaoCorte() - 32), 4);
}

}  // namespace

namespace {

TEST(EventosMouse, ArrowBarbSignsAndMeasurementTextAnglesFollowTheLinesDirection) {
    struct Seta {
        double p1[2], p2[2];
        double s1, s2;
    };
    // Horizontal direction gives both barbs the same sign, positive to the right and negative to
    // the left. Vertical lines give opposite signs. In the last row both ends coincide, and the
    // result is still defined, the same as for a line to the left.
    const Seta setas[] = {{{0, 0}, {10, 3}, 1, 1},
                          {{10, 0}, {0, 3}, -1, -1},
                          {{5, 0}, {5, 10}, 1, -1},
                          {{5, 10}, {5, 0}, -1, 1},
                          {{5, 5}, {5, 5}, -1, -1}};
    for (const Seta& k : setas) {
        // 0 is a value no case expects, so an output that sinaisFarpasSeta failed to write would
        // show up as a mismatch.
        double s1 = 0, s2 = 0;
        sinaisFarpasSeta(k.p1, k.p2, s1, s2);
        EXPECT_EQ(s1, k.s1);
        EXPECT_EQ(s2, k.s2);
    }
    struct Texto {
        double p1[2], p2[2];
        double w;
    };
    // Line angles (quadrant convention of anguloLinhaGraus) 225 (w 135 ->
    // 315), 315 (w 45), 135 (w 225 -> 45), 0 (w 360).
    const Texto textos[] = {
        {{10, 0}, {0, 10}, 315}, {{0, 0}, {10, 10}, 45}, {{10, 10}, {0, 0}, 45}, {{0, 0}, {10, 0}, 360}};
    // Drawing the same diagonal from either end gives 45, so the text keeps its orientation
    // whichever end was placed first. The horizontal line comes out as 360 and not 0, which
    // matters to code that compares the angle directly.
    for (const Texto& k : textos) EXPECT_NEAR(anguloTextoRegistro(k.p1, k.p2), k.w, 0.05);
}

TEST(EventosMouse, RotatableReferenceLinesEndInHandlesScaledByTheZoom) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    cena.e.estudo.angulacaoMPR = true;
    s.atualizarLinhasReferencia();
    CCorte2d* c = s.axial;
    CQUZDesenhos* d = c->desenhos;
    const double gap = cena.e.estudo.perfilDisplay->distanciaCentro;
    struct Caso {
        double escala;
        double k;
    };
    // The handle factor grows as the view is zoomed in: 0.6 when far out, 0.7 at a scale of about
    // 35.7 and 0.8 at 25. The factor is applied to the distance from the crossing to the window
    // border.
    const Caso casos[] = {{25, 0.8}, {1e6, 0.6}, {100 / 2.8, 0.7}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.escala);
        c->renderer->GetActiveCamera()->SetParallelScale(k.escala);
        c->renderizar();
        double h[3], p[3];
        Cena::tela(c, d->pontoHorizontal[0], d->pontoHorizontal[1], d->pontoHorizontal[2], h);
        Cena::tela(c, d->pontoCruzamento[0], d->pontoCruzamento[1], d->pontoCruzamento[2], p);
        const double l = std::hypot(p[0] - h[0], p[1] - h[1]);
        // At a scale of one million the handle point and the crossing fall almost on the same
        // pixel. The next line divides by their distance, so it has to be above zero.
        ASSERT_GT(l, 0);
        const double u[2] = {(p[0] - h[0]) / l, (p[1] - h[1]) / l};
        const double t1 = distanciaAteBorda(p[0], p[1], u[0], u[1], 200, 200);
        const double t2 = distanciaAteBorda(p[0], p[1], -u[0], -u[1], 200, 200);
        // A handle sits at the given fraction of the way to the border, but never closer than 12
        // pixels beyond the central gap. With 100 pixels to the border and factor 0.8 that is 80,
        // unless gap + 12 is larger. alcas holds the far side from the reference point in 2 and 3,
        // the near side in 0 and 1.
        EXPECT_NEAR(std::hypot(d->alcas[2] - p[0], d->alcas[3] - p[1]), std::max(k.k * t1, gap + 12), 1e-3);
        EXPECT_NEAR(std::hypot(d->alcas[0] - p[0], d->alcas[1] - p[1]), std::max(k.k * t2, gap + 12), 1e-3);
        // Line A spans the window through the crossing.
        EXPECT_NEAR(d->extremosLinhaA[2], p[0] + t1 * u[0], 1e-3);
        EXPECT_NEAR(d->extremosLinhaA[0], p[0] - t2 * u[0], 1e-3);
    }
    // With the oblique mode off no handles are painted.
    cena.e.estudo.angulacaoMPR = false;
    c->renderizar();
    // The array is set back to zeros instead of keeping the positions of the last oblique frame,
    // so no stale handle can be taken for a painted one.
    for (double v : d->alcas) EXPECT_EQ(v, 0);
}

}  // namespace

namespace {

TEST(EventosMouse, AngulationHandsTheLinesAngleInTheViewsPlane) {
    Cena cena;
    cena.e.cortes->setFerramenta(10);
    CCorte2d* c = cena.e.cortes->coronal;
    double a[3], b[3];
    Cena::arrastar(c, 60, 60, 140, 120, a, b);
    ASSERT_EQ(cena.ouvinte.calibragens.size(), 1);
    // The angle arrives through the same listener call as a calibration length, so the receiver
    // has to know which tool was active. In the coronal plane it is formed from x and z, indexes 0
    // and 2.
    EXPECT_NEAR(cena.ouvinte.calibragens.first(), anguloLinhaGrausQuadrante(a[0], a[2], b[0], b[2]), 1e-9);
    // The calibration line shows on the view while the tool is active.
    c->renderizar();
    vtkSmartPointer<vtkImageData> q = ozra::teste::quadro(c->janela);
    int rosados = 0;
    // Searches the inside of the line's bounding box, 10 pixels in from its ends on x. The line
    // crosses about 60 columns there, so asking for more than 10 pinkish pixels leaves room for
    // thin or broken drawing.
    for (int x = 70; x <= 130; ++x)
        for (int y = 60; y <= 120; ++y) {
            const auto* p = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
            if (p[0] >= 200 && p[1] >= 90 && p[1] <= 160 && p[2] >= 90 && p[2] <= 160) ++rosados;
        }
    EXPECT_GT(rosados, 10);
    ozra::teste::salvarCaptura(q, QStringLiteral("linha_calibracao_coronal.png"));
}

TEST(EventosMouse, ReleasingSpaceEndsTheWindowLevelDragAtTheNextEvent) {
    Cena cena;
    cena.e.cortes->setFerramenta(2);
    CCorte2d* c = cena.e.cortes->axial;
    c->estilo->espacoPressionado = true;
    Cena::pressionar(c, 100, 100);
    EXPECT_TRUE(c->estilo->janelaNivelEspaco);
    EXPECT_TRUE(c->estilo->janelaNivelAtiva());
    Cena::mover(c, 120, 80);
    const double janela = c->propriedadeImagem()->GetColorWindow();
    const double corte = c->posicaoCorte();
    c->estilo->espacoPressionado = false;
    // Letting go of Space does nothing by itself; this motion is the event that notices it. It
    // must end the drag without applying its own distance to the window, and navigation must not
    // pick up the rest of the gesture and scroll.
    Cena::mover(c, 160, 40);
    EXPECT_FALSE(c->estilo->janelaNivelEspaco);
    EXPECT_DOUBLE_EQ(c->propriedadeImagem()->GetColorWindow(), janela);
    EXPECT_DOUBLE_EQ(c->posicaoCorte(), corte);
    EXPECT_FALSE(c->imagem->GetPickable());
    Cena::soltar(c, 160, 40);
}

}  // namespace

namespace {

/// A measurement from (20, 24) to (44, 24) on the axial view's slice.
CDesenho* medidaAxial(Cena& cena) {
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    CCorte2d* c = cena.e.cortes->axial;
    editor->iniciarDesenho(3);
    editor->setPosicaoInicial(20, 24, c->posicaoCorte(), 3, c->idVista, c->posicaoCorte());
    editor->setPosicaoFinal(44, 24, c->posicaoCorte());
    // Ends the drawing as the current one, so that the next press starts from a clean state and
    // does not carry on placing its points. The returned drawing still belongs to the editor's
    // list.
    editor->desenhoAtual = nullptr;
    return editor->desenhos.last();
}

TEST(EventosMouse, EveryNewDrawingAndTheClearingOfMeasurementsMarkTheStudyChanged) {
    // What is drawn is saved with the case: closing must offer to save it,
    // however short the press that made it.
    Cena cena;
    CCorte2d* c = cena.e.cortes->axial;
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    for (int ferramenta : {1, 5, 8, 14}) {
        SCOPED_TRACE(ferramenta);
        cena.e.cortes->setFerramenta(ferramenta);
        cena.e.estudo.alterado = false;
        const int antes = editor->desenhos.size();
        g_agora += 1000;
        // Gives every tool its own spot, at x 58, 90, 114 and 162. A press too close to an earlier
        // drawing's end would edit that one and create nothing.
        Cena::pressionar(c, 50 + 8 * ferramenta, 40);
        EXPECT_EQ(editor->desenhos.size(), antes + 1);
        EXPECT_TRUE(cena.e.estudo.alterado);
        Cena::soltar(c, 50 + 8 * ferramenta, 40);
        editor->desenhoAtual = nullptr;
    }
    // Makes sure there is a measurement to clear, whatever kinds of drawing the four tools left
    // behind. The flag is reset afterwards so that it can only have been set by the clearing.
    medidaAxial(cena);
    cena.e.estudo.alterado = false;
    editor->limparMedidas();
    EXPECT_TRUE(cena.e.estudo.alterado);
    // Nothing to clear is no change.
    cena.e.estudo.alterado = false;
    editor->limparMedidas();
    EXPECT_FALSE(cena.e.estudo.alterado);
}

TEST(EventosMouse, ANavigateDragOnAMeasurementMovesItInsteadOfTheSlice) {
    Cena cena;
    cena.e.cortes->setFerramenta(2);
    CDesenho* d = medidaAxial(cena);
    CCorte2d* c = cena.e.cortes->axial;
    const double corte = c->posicaoCorte();
    double m[3];
    // Off the sagittal line (x 32), which a navigate press would grab first,
    // and off the value label, which a press would drag alone.
    Cena::tela(c, 39, 24, corte, m);
    const int x0 = static_cast<int>(std::lround(m[0])), y0 = static_cast<int>(std::lround(m[1]));
    double a[3], b[3];
    Cena::arrastar(c, x0, y0, x0 + 20, y0 + 30, a, b);
    EXPECT_DOUBLE_EQ(c->posicaoCorte(), corte);
    // The first motion was not swallowed: the whole drag moved it.
    EXPECT_NEAR(d->x - 20, b[0] - a[0], 1e-6);
    EXPECT_NEAR(d->y - 24, b[1] - a[1], 1e-6);
    // Both ends moved by the same amount: the length is still 44 - 20 = 24. Had the press taken
    // hold of one end, the line would have been stretched.
    EXPECT_NEAR(d->x2 - d->x, 24, 1e-6);
    EXPECT_TRUE(cena.e.estudo.alterado);
}

TEST(EventosMouse, AMeasurementToolPressOnAnEndEditsThatEndAndCreatesNothing) {
    Cena cena;
    cena.e.cortes->setFerramenta(1);
    CDesenho* d = medidaAxial(cena);
    CCorte2d* c = cena.e.cortes->axial;
    double e2[3];
    Cena::tela(c, 44, 24, c->posicaoCorte(), e2);
    // The pixel nearest the second end at (44, 24). Rounding puts the press at most half a pixel
    // away on each axis, well inside the reach of an end.
    const int x0 = static_cast<int>(std::lround(e2[0])), y0 = static_cast<int>(std::lround(e2[1]));
    double a[3], b[3];
    Cena::arrastar(c, x0, y0, x0 + 15, y0 - 25, a, b);
    EXPECT_EQ(cena.e.cortes->editorDesenhos->desenhos.size(), 1);
    EXPECT_DOUBLE_EQ(d->x, 20);
    EXPECT_DOUBLE_EQ(d->y, 24);
    EXPECT_NEAR(d->x2, b[0], 1e-6);
    EXPECT_NEAR(d->y2, b[1], 1e-6);
}

}  // namespace

namespace {

TEST(EventosMouse, BrushToolsPaintAndEraseTheMaskAlongTheStrokeAndFlushItAtTheEnd) {
    Cena cena;
    auto mascara = vtkSmartPointer<vtkImageData>::New();
    mascara->SetDimensions(64, 64, 64);
    mascara->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // AllocateScalars does not clear the memory it reserves, and the later checks depend on
    // unpainted voxels being 0.
    std::memset(mascara->GetScalarPointer(), 0, 64 * 64 * 64);
    // The engine is a single shared object that outlives this test. It is handed the local mask
    // and a callback that captures local counters, both of which have to be taken back at the end.
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    motor.Initialize(&cena.e.estudo, mascara);
    motor.SetBrushRadius(3);
    // Every changing dab tells the overlay; the release flushes once more.
    int avisos = 0, avisosForaDoTraco = 0;
    // Counts the notices twice over: in total, and separately those that arrive when no stroke is
    // active any more. The second count isolates the flush at the release from the dabs made
    // during the stroke.
    motor.SetMaskModifiedCallback([&](vtkImageData*) {
        ++avisos;
        avisosForaDoTraco += !motor.IsBrushStrokeActive();
    });
    CCorte2d* c = cena.e.cortes->axial;
    // Uses rounded world coordinates directly as voxel indexes. That holds because the image keeps
    // VTK's default origin of 0 and spacing of 1.
    auto valor = [&](const double p[3]) {
        return *static_cast<unsigned char*>(mascara->GetScalarPointer(static_cast<int>(std::lround(p[0])),
                                                                      static_cast<int>(std::lround(p[1])),
                                                                      static_cast<int>(std::lround(p[2]))));
    };
    cena.e.cortes->setFerramenta(17);
    double a[3], b[3];
    Cena::arrastar(c, 80, 80, 120, 110, a, b);
    EXPECT_EQ(valor(a), 5);
    EXPECT_EQ(valor(b), 5);
    EXPECT_FALSE(motor.IsBrushStrokeActive());
    EXPECT_GE(avisos, 2);
    EXPECT_EQ(avisosForaDoTraco, 1);
    // The release asked for the surface: the engine's worker leaves it.
    for (int i = 0; i < 300 && !motor.HasPendingMesh(); ++i) QThread::msleep(10);
    // The surface is built on another thread, so the loop above polls for up to 300 * 10 ms = 3
    // seconds and leaves as soon as the mesh is there.
    EXPECT_TRUE(motor.HasPendingMesh());
    EXPECT_TRUE(motor.TakePendingMesh());
    cena.e.cortes->setFerramenta(18);
    g_agora += 1000;
    const int antes = avisos;
    // Press and motion at the same pixel erase a single spot. b is passed for both outputs because
    // the two ends are one point, the end of the stroke painted before.
    Cena::arrastar(c, 120, 110, 120, 110, b, b);
    EXPECT_EQ(valor(b), 0);
    // The start of the painted stroke lies outside the 3 mm radius around b, so the eraser must
    // leave it alone.
    EXPECT_EQ(valor(a), 5);
    EXPECT_EQ(avisos, antes + 2) << "the erasing dab and the flush";
    EXPECT_EQ(avisosForaDoTraco, 2);
    // The snapshot taken at the erase's press brings the dab back.
    EXPECT_TRUE(motor.Undo());
    EXPECT_EQ(valor(b), 5);
    // Removes the callback before the counters it refers to go out of scope, then detaches the
    // engine from the study and the mask. Without this the next user of the engine would reach
    // into a finished test.
    motor.SetMaskModifiedCallback(nullptr);
    motor.Initialize(&cena.e.estudo, nullptr);
}

}  // namespace

namespace {

TEST(EventosMouse, TheBrushToolsShowTheirRingAtTheCrossingInTheirColour) {
    struct Caso {
        int ferramenta;
        bool (*cor)(const unsigned char*);
    };
    // A pixel counts as green or red when that channel exceeds both others by more than 60. Tool 2
    // uses the green test as a control: it must find nothing, which shows that the green counted
    // for tool 17 comes from the ring and not from the rest of the overlay.
    const Caso casos[] = {{17, [](const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; }},
                          {18, [](const unsigned char* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }},
                          {2, [](const unsigned char* p) { return p[1] > p[0] + 60 && p[1] > p[2] + 60; }}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.ferramenta);
        Cena cena;
        CDynamicSegEngine::Instance().SetBrushRadius(6);
        cena.e.cortes->setFerramenta(k.ferramenta);
        CCorte2d* c = cena.e.cortes->axial;
        c->renderizar();
        vtkSmartPointer<vtkImageData> q = ozra::teste::quadro(c->janela);
        double p[3];
        Cena::tela(c, 32, 32, 32, p);
        int n = 0;
        // Scans 81 by 81 pixels about the crossing, enough for a ring of radius 6 mm at this zoom.
        // It is centred on the projected crossing and not on the middle of the pane.
        for (int dx = -40; dx <= 40; ++dx)
            for (int dy = -40; dy <= 40; ++dy)
                if (k.cor(static_cast<const unsigned char*>(
                        q->GetScalarPointer(static_cast<int>(p[0]) + dx, static_cast<int>(p[1]) + dy, 0))))
                    ++n;
        if (k.ferramenta == 2) {
            EXPECT_EQ(n, 0);
        } else {
            EXPECT_GT(n, 20);
        }
    }
}

}  // namespace

namespace {

TEST(EventosMouse, AMiddleDragPansTheViewAndKeepsTheSlice) {
    Cena cena;
    CCorte2d* c = cena.e.cortes->coronal;
    double foco[3];
    c->renderer->GetActiveCamera()->GetFocalPoint(foco);
    const double corte = c->posicaoCorte();
    Cena::evento(c, 100, 100);
    c->estilo->OnMiddleButtonDown();
    EXPECT_EQ(cena.e.cortes->corteClicado, c);
    Cena::mover(c, 130, 100);
    c->estilo->OnMiddleButtonUp();
    double depois[3];
    c->renderer->GetActiveCamera()->GetFocalPoint(depois);
    // The coronal view pans along x and z, so the shift is summed over those two. The focal
    // point's y is left out because it is the depth axis of this view.
    EXPECT_GT(std::fabs(depois[0] - foco[0]) + std::fabs(depois[2] - foco[2]), 1);
    EXPECT_DOUBLE_EQ(c->posicaoCorte(), corte);
    EXPECT_EQ(c->estilo->botao, 0);
}

}  // namespace

namespace {

TEST(EventosMouse, ALinkedMeasurementsLabelFollowsThePointerUntilTheNextPress) {
    Cena cena;
    cena.e.cortes->setFerramenta(1);
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    CCorte2d* c = cena.e.cortes->axial;
    Cena::pressionar(c, 60, 60);
    ASSERT_EQ(editor->desenhos.size(), 1);
    CDesenho* d = editor->desenhos.first();
    // Set between press and release, since the release is where the style decides whether the
    // label still has to be placed.
    d->lincar = true;
    Cena::mover(c, 100, 60);
    Cena::mover(c, 120, 60);
    Cena::soltar(c, 120, 60);
    EXPECT_TRUE(c->estilo->posicionandoRotulo);
    g_agora += 1000;
    // No button is down here: after the release the label follows plain motion. The clock was
    // moved on first so that the press to come is not paired with the earlier one.
    Cena::mover(c, 90, 140);
    const double centro[3] = {32, 32, 32};
    double w[3];
    Cena::mundo(c, 90, 140, centro, w);
    EXPECT_NEAR(d->lnkX, w[0], 1e-6);
    EXPECT_NEAR(d->lnkY, w[1], 1e-6);
    // The next press only ends the placement.
    Cena::pressionar(c, 90, 140);
    Cena::soltar(c, 90, 140);
    EXPECT_FALSE(c->estilo->posicionandoRotulo);
    // Tool 1 would normally start a measurement at this press. While a label is being placed the
    // press is used up to fix it, so the count stays at one.
    EXPECT_EQ(editor->desenhos.size(), 1);
    EXPECT_NEAR(d->lnkX, w[0], 1e-6);
}

}  // namespace

// --- scene elements, actors, cut marks, reports and the 3D cursor ---------------------

namespace elementos {

/// A box element on the three main views: a 6 mm cube prop per view and a
/// 24 mm line along its x axis per view, both standing at `centro`.
class Caixa {
public:
    Caixa(EstudoVistas& e, const double centro[3]) : m_e(e) {
        a = new CAtor();
        a->tipo = 10;
        a->nome = QStringLiteral("Caixa");
        vtkNew<vtkCubeSource> cubo;
        cubo->SetXLength(6);
        cubo->SetYLength(6);
        cubo->SetZLength(6);
        vtkNew<vtkLineSource> linha;
        linha->SetPoint1(-12, 0, 0);
        linha->SetPoint2(12, 0, 0);
        linha->Update();
        // The order matches the view numbers 1, 2 and 3, so v is lado - 1 in the element's prop
        // slots as well as in cubos and linhas.
        CCorte2d* vistas[3] = {e.cortes->coronal, e.cortes->sagital, e.cortes->axial};
        for (int v = 0; v < 3; ++v) {
            // Pairs each source with the actor to fill and the slot group it belongs to: 3 for the
            // cubes and 6 for the lines. slotTriplo gives the first slot of a group and v selects
            // the view within it.
            for (auto [fonte, ator, triplo] : {std::tuple{static_cast<vtkAlgorithm*>(cubo), &cubos[v], 3},
                                               std::tuple{static_cast<vtkAlgorithm*>(linha), &linhas[v], 6}}) {
                vtkNew<vtkPolyDataMapper> m;
                m->SetInputConnection(fonte->GetOutputPort());
                m->Update();
                *ator = vtkSmartPointer<vtkActor>::New();
                (*ator)->SetMapper(m);
                (*ator)->SetPosition(centro[0], centro[1], centro[2]);
                a->propsVista[CAtor::slotTriplo(triplo) + v] = *ator;
                vistas[v]->renderer->AddActor(*ator);
            }
        }
        e.estudo.elementos->adicionar(a);
        // Looked up after adding, since the styles and the listener report an element by its place
        // in the list and other elements may come before it.
        indice = e.estudo.elementos->elementos.indexOf(a);
    }
    // Takes the element out of the list before deleting it, so the study never holds a dead
    // pointer. The props are held by smart pointers and are released with this object.
    ~Caixa() {
        m_e.estudo.elementos->elementos.removeAll(a);
        delete a;
    }
    CAtor* a = nullptr;
    int indice = -1;
    vtkSmartPointer<vtkActor> cubos[3], linhas[3];

private:
    EstudoVistas& m_e;
};

int px(double v) {
    return static_cast<int>(std::lround(v));
}

// Lies on the axial slice at z 32 but clear of x 32 and y 32, where the other views' lines run. A
// navigate press there would take hold of a line before the element.
constexpr double kCentro[3] = {22, 44, 32};

/// The scene in navigate mode with a box element at kCentro, rendered, and
/// the display point `dc` of that centre on the axial view `c`.
struct CenaCaixa {
    CenaCaixa() : caixa(cena.e, kCentro), c(cena.e.cortes->axial) {
        cena.e.cortes->setFerramenta(2);
        cena.e.cortes->renderizarCortes();
        Cena::tela(c, kCentro[0], kCentro[1], kCentro[2], dc);
    }
    // The declaration order matters: caixa and c are initialised from cena, and caixa has to be
    // destroyed while the scene still exists because its destructor uses the study.
    Cena cena;
    Caixa caixa;
    CCorte2d* c;
    double dc[3];
};

}  // namespace elementos

TEST(EventosMouse, ANavigatePressOnABoxElementSelectsItAndTheDragMovesItInTheViewsPlane) {
    elementos::CenaCaixa t;
    Cena& cena = t.cena;
    elementos::Caixa& caixa = t.caixa;
    CCorte2d* c = t.c;
    const double* centro = elementos::kCentro;
    const double* d = t.dc;
    // 10 px off the prop's display point is still within the 14 px reach.
    const int x0 = elementos::px(d[0]) + 10, y0 = elementos::px(d[1]) - 10;
    Cena::pressionar(c, x0, y0);
    // A press near the centre starts mode 1, a move. Pressing on the element's line farther out
    // starts mode 2, a turn.
    EXPECT_EQ(c->estilo->elemento, caixa.indice);
    EXPECT_EQ(c->estilo->modoElemento, 1);
    EXPECT_EQ(cena.e.estudo.elementoSelecionado, caixa.indice);
    ASSERT_GE(cena.ouvinte.objetos.size(), 2);
    // Only the last two notices are compared, since setting up the scene may have sent others. The
    // one with -2 has to come before the one that names the selected element.
    EXPECT_EQ(cena.ouvinte.objetos.mid(cena.ouvinte.objetos.size() - 2),
              (QList<QPair<int, int>>{{3, -2}, {3, caixa.indice}}));
    EXPECT_EQ(cena.ouvinte.cursores.last(), 89);
    const double antesSlice = c->posicaoCorte();
    double a[3], b[3];
    const double cruz[3] = {32, 32, 32};
    Cena::mundo(c, x0, y0, cruz, a);
    Cena::mover(c, x0 + 30, y0 + 15);
    Cena::mundo(c, x0 + 30, y0 + 15, cruz, b);
    // The first motion already moves it (no plain click to swallow), along
    // x and y only; the slice stays.
    for (vtkActor* ator : {caixa.cubos[0].Get(), caixa.cubos[1].Get(), caixa.cubos[2].Get(), caixa.linhas[2].Get()}) {
        const double* p = ator->GetPosition();
        EXPECT_NEAR(p[0], centro[0] + b[0] - a[0], 1e-6);
        EXPECT_NEAR(p[1], centro[1] + b[1] - a[1], 1e-6);
        EXPECT_DOUBLE_EQ(p[2], centro[2]);
    }
    ASSERT_GT(std::fabs(b[0] - a[0]), 5);
    // Index 3 of the row-major 4 by 4 matrix is the x translation. It holds the distance moved and
    // not the position: the element started at x 22, and that is not included.
    EXPECT_NEAR(caixa.a->matriz[3], b[0] - a[0], 1e-6);
    EXPECT_DOUBLE_EQ(c->posicaoCorte(), antesSlice);
    EXPECT_TRUE(cena.e.estudo.alterado);
    Cena::soltar(c, x0 + 30, y0 + 15);
    EXPECT_EQ(c->estilo->elemento, -1);
    EXPECT_EQ(c->estilo->modoElemento, 0);
    // Still under the pointer after the release: the pointing hand.
    EXPECT_EQ(cena.ouvinte.cursores.last(), 89);
}

TEST(EventosMouse, APressOnABoxElementsLineTurnsItAboutTheViewsNormalFollowingThePointer) {
    elementos::CenaCaixa t;
    elementos::Caixa& caixa = t.caixa;
    CCorte2d* c = t.c;
    const double* centro = elementos::kCentro;
    const double* dc = t.dc;
    double dl[3];
    // On the line, 8 mm from the centre: beyond the move reach.
    Cena::tela(c, centro[0] - 8, centro[1], centro[2], dl);
    const int x0 = elementos::px(dl[0]), y0 = elementos::px(dl[1]) + 3;
    // Checks that the press is clear of the 14-pixel reach about the centre. Closer in, the press
    // would start a move and the rest of the test would examine the wrong mode.
    ASSERT_GT(std::fabs(x0 - dc[0]), 20);
    Cena::pressionar(c, x0, y0);
    ASSERT_EQ(c->estilo->elemento, caixa.indice);
    EXPECT_EQ(c->estilo->modoElemento, 2);
    // The pointer swings 30 degrees about the centre's display point.
    const double r = 30 * M_PI / 180;
    const double vx = x0 - dc[0], vy = y0 - dc[1];
    // Rotates the vector from the centre to the press by 30 degrees in display space. Rounding the
    // result to a pixel changes the angle slightly, so the exact turn is worked out again from the
    // rounded point.
    const int x1 = elementos::px(dc[0] + vx * std::cos(r) - vy * std::sin(r));
    const int y1 = elementos::px(dc[1] + vx * std::sin(r) + vy * std::cos(r));
    Cena::mover(c, x1, y1);
    double esperado = (std::atan2(y1 - dc[1], x1 - dc[0]) - std::atan2(y0 - dc[1], x0 - dc[0])) * 180 / M_PI;
    // Brings the difference into the range of -180 to 180. Two directions at 175 and -175 differ
    // by -350, which becomes 10.
    esperado -= 360 * std::round(esperado / 360);
    // The line's end on the pointer's side now shows where the pointer went.
    c->renderizar();
    // The press was at 8 mm on the negative side, so the end at -12 is the one that should follow
    // the pointer. The end at +12 would show an angle 180 degrees away.
    double ponta[3] = {-12, 0, 0}, w[4];
    vtkMatrix4x4* m = caixa.linhas[2]->GetMatrix();
    const double modelo[4] = {ponta[0], ponta[1], ponta[2], 1};
    m->MultiplyPoint(modelo, w);
    double dp[3];
    Cena::tela(c, w[0], w[1], w[2], dp);
    const double anguloLinha = std::atan2(dp[1] - dc[1], dp[0] - dc[0]) * 180 / M_PI;
    const double anguloPonteiro = std::atan2(y1 - dc[1], x1 - dc[0]) * 180 / M_PI;
    double diferenca = anguloLinha - anguloPonteiro;
    diferenca -= 360 * std::round(diferenca / 360);
    // The line started through the pointer (3 px off a 24 px radius).
    EXPECT_NEAR(diferenca, 0, 8);
    EXPECT_NEAR(std::fabs(esperado), 30, 2);
    // Turned about z only: the line stays in the axial plane.
    EXPECT_NEAR(w[2], centro[2], 1e-6);
    EXPECT_NEAR(std::hypot(w[0] - centro[0], w[1] - centro[1]), 12, 1e-6);
    // Every view's props turned alike.
    const double o0 = caixa.cubos[0]->GetOrientationWXYZ()[0];
    const double o2 = caixa.cubos[2]->GetOrientationWXYZ()[0];
    EXPECT_NEAR(o0, o2, 1e-6);
    // Magnitudes are compared because an angle and axis can describe the same turn with either
    // sign, depending on which way the axis points.
    EXPECT_NEAR(std::fabs(o2), std::fabs(esperado), 1e-6);
    // A pointer on the centre gives no direction: nothing turns.
    Cena::mover(c, elementos::px(dc[0]), elementos::px(dc[1]));
    EXPECT_DOUBLE_EQ(caixa.cubos[2]->GetOrientationWXYZ()[0], o2);
    Cena::soltar(c, elementos::px(dc[0]), elementos::px(dc[1]));
}

TEST(EventosMouse, AHiddenBoxElementIsNotPickedAndTheHoverShowsThePointingHandOverAShownOne) {
    elementos::CenaCaixa t;
    Cena& cena = t.cena;
    elementos::Caixa& caixa = t.caixa;
    CCorte2d* c = t.c;
    const double* d = t.dc;
    // The list reads a box element's visibility from its main actor.
    vtkNew<vtkActor> principal;
    caixa.a->ator = principal;
    Cena::mover(c, elementos::px(d[0]), elementos::px(d[1]));
    EXPECT_EQ(cena.ouvinte.cursores.last(), 89);
    principal->VisibilityOff();
    // Moves one pixel aside so that there is a new pointer position to evaluate after the actor
    // was hidden; the visibility change alone sends no mouse event.
    Cena::mover(c, elementos::px(d[0]) + 1, elementos::px(d[1]));
    EXPECT_NE(cena.ouvinte.cursores.last(), 89);
    Cena::pressionar(c, elementos::px(d[0]), elementos::px(d[1]));
    EXPECT_EQ(c->estilo->elemento, -1);
    Cena::soltar(c, elementos::px(d[0]), elementos::px(d[1]));
    caixa.a->ator = nullptr;
}

TEST(EventosMouse, ANavigatePressNearAnElementsActorOnItsViewDragsTheActorInThatPlane) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    s.setFerramenta(2);
    vtkNew<vtkActor> ator;
    ator->SetPosition(44, 22, 32);
    auto* a = new CAtor();
    a->ator = ator;
    a->lado = 3;
    a->tipo = 11;
    cena.e.estudo.elementos->adicionar(a);
    CCorte2d* c = s.axial;
    double d[3];
    // 3 mm off on x and on y: within the 4 mm reach.
    Cena::tela(c, 41, 25, 32, d);
    const int x0 = elementos::px(d[0]), y0 = elementos::px(d[1]);
    Cena::pressionar(c, x0, y0);
    EXPECT_EQ(c->estilo->atorArrastado, ator.Get());
    const double cruz[3] = {32, 32, 32};
    double p0[3], p1[3];
    Cena::mover(c, x0 + 12, y0 - 9);
    Cena::mundo(c, x0, y0, cruz, p0);
    Cena::mundo(c, x0 + 12, y0 - 9, cruz, p1);
    // The actor is shifted by the pointer's movement and does not jump to the pointer: it keeps
    // the 3 mm offset at which it was taken hold of.
    EXPECT_NEAR(ator->GetPosition()[0], 44 + p1[0] - p0[0], 1e-6);
    EXPECT_NEAR(ator->GetPosition()[1], 22 + p1[1] - p0[1], 1e-6);
    EXPECT_DOUBLE_EQ(ator->GetPosition()[2], 32);
    Cena::soltar(c, x0 + 12, y0 - 9);
    EXPECT_EQ(c->estilo->atorArrastado, nullptr);
    // 5 mm off is out of reach: the press scrolls instead.
    Cena::tela(c, ator->GetPosition()[0] + 5, ator->GetPosition()[1], 32, d);
    g_agora += 1000;
    Cena::pressionar(c, elementos::px(d[0]), elementos::px(d[1]));
    EXPECT_EQ(c->estilo->atorArrastado, nullptr);
    Cena::soltar(c, elementos::px(d[0]), elementos::px(d[1]));
    cena.e.estudo.elementos->elementos.removeAll(a);
    delete a;
}

TEST(EventosMouse, APressOnACrossSectionMarkAddsItsPositionToTheCurrentCutList) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    s.setFerramenta(2);
    CListaCortes lista;
    // The list is a local object of which the study stores just the address, so it is taken out of
    // posicoes again at the end.
    cena.e.estudo.posicoes << &lista;
    struct Marca {
        double x, y;
        const char* nome;
    };
    const Marca marcas[] = {{20, 40, "37"}, {44, 20, "abc"}};
    for (const Marca& m : marcas) {
        auto* r = new RegistroPonto();
        r->x = m.x;
        r->y = m.y;
        r->setNome(QString::fromLatin1(m.nome));
        lista.pontos.lista1 << r;
    }
    CCorte2d* c = s.axial;
    // The marks react to a press in this mode of the style, which is set apart from the tool
    // chosen above. The test puts it back to 3 when it is done.
    c->estilo->setModo(8);
    struct Caso {
        double x, y;
        QList<double> selecao;
    };
    // Within 6 mm on x and on y; 7 mm off on x; a mark whose name is no
    // number names no cut.
    const Caso casos[] = {{24, 45, {37}}, {27, 40, {37}}, {47, 23, {37}}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.x);
        const double antes = c->posicaoCorte();
        double d[3];
        Cena::tela(c, k.x, k.y, 32, d);
        g_agora += 1000;
        Cena::pressionar(c, elementos::px(d[0]), elementos::px(d[1]));
        Cena::soltar(c, elementos::px(d[0]), elementos::px(d[1]));
        EXPECT_EQ(lista.selecao, k.selecao);
        EXPECT_DOUBLE_EQ(c->posicaoCorte(), antes);
        EXPECT_TRUE(cena.e.cortes->editorDesenhos->desenhos.isEmpty());
    }
    c->estilo->setModo(3);
    qDeleteAll(lista.pontos.lista1);
    lista.pontos.lista1.clear();
    cena.e.estudo.posicoes.clear();
}

TEST(EventosMouse, ADrawingFinishedWithAPendingDictationContextJoinsItsPhase) {
    Cena cena;
    QList<CFases*>& fases = cena.e.estudo.dados->fases()->fases;
    auto* laudo = new CFases();
    laudo->numero = 8999;
    laudo->setDescricao(QStringLiteral("Laudo"));
    fases << laudo;
    // The store frees it with the phases the drawing opens.
    cena.e.estudo.dados->adotarFase(laudo);
    // The pending context is used up by the next finished drawing, which opens a phase for it and
    // takes that phase's number both as its own phase and as its origin.
    cena.e.estudo.contextoPendente = true;
    cena.e.estudo.contextoChave = QStringLiteral("CARIE");
    cena.e.cortes->setFerramenta(1);
    double a[3], b[3];
    Cena::arrastar(cena.e.cortes->axial, 60, 60, 120, 140, a, b);
    CEditorDesenhos* editor = cena.e.cortes->editorDesenhos;
    ASSERT_EQ(editor->desenhos.size(), 1);
    const CDesenho* d = editor->desenhos.first();
    ASSERT_GT(cena.e.estudo.contextoFase, 0);
    EXPECT_EQ(d->Fase, cena.e.estudo.contextoFase);
    EXPECT_EQ(d->IdOrigemLaudoFalado, cena.e.estudo.contextoFase);
    ASSERT_NE(cena.e.estudo.faseAtual, nullptr);
    // The new phase hangs below the one set up here, so the drawing is found under the report it
    // was dictated for.
    EXPECT_EQ(cena.e.estudo.faseAtual->pai, laudo);
    // Editing an existing drawing opens no further phase.
    const int fasesAntes = fases.size();
    g_agora += 1000;
    // This is where the first drawing ended, so tool 1 takes hold of that end instead of starting
    // another measurement.
    Cena::pressionar(cena.e.cortes->axial, 120, 140);
    Cena::mover(cena.e.cortes->axial, 125, 150);
    Cena::soltar(cena.e.cortes->axial, 125, 150);
    EXPECT_EQ(fases.size(), fasesAntes);
    cena.e.estudo.faseAtual = nullptr;
    // Empties the list without deleting anything, since the store is the one that frees these
    // phases. Deleting them here as well would free them twice.
    fases.clear();
}

TEST(EventosMouse, MarkingAPointAppliesTheCurrentReportWhenTheWindowAsks) {
    for (bool ligada : {false, true}) {
        SCOPED_TRACE(ligada);
        Cena cena;
        Definicoes defs(cena.e);
        CRelatorios relatorio{};
        relatorio.id = 42;
        relatorio.tipoImagem = 1;
        cena.e.estudo.relatorioAtual = &relatorio;
        cena.ouvinte.opcaoLigada = ligada;
        cena.e.cortes->setFerramenta(6);
        Cena::pressionar(cena.e.cortes->axial, 70, 120);
        // Counted after the press, so that just the notices sent by the release, where the point
        // is filed, are compared.
        const int antes = cena.ouvinte.objetos.size();
        Cena::soltar(cena.e.cortes->axial, 70, 120);
        // The window is asked once about option 1 in both passes. Its answer decides whether the
        // notice with the report's id, 42, follows.
        EXPECT_EQ(cena.ouvinte.opcoes, QList<int>{1});
        const QList<QPair<int, int>> novos = cena.ouvinte.objetos.mid(antes);
        const QList<QPair<int, int>> esperados = ligada ? QList<QPair<int, int>>{{2, 42}} : QList<QPair<int, int>>{};
        EXPECT_EQ(novos, esperados);
        cena.e.estudo.relatorioAtual = nullptr;
    }
}

TEST(EventosMouse, WithThe3dCursorSwitchOnTheCursorFollowsTheCrossingAndThe3dRenderIsNotDeferred) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    CVolume3d vista3d(&cena.e.estudo);
    cena.e.estudo.volume3d = &vista3d;
    PerfilDisplay perfil;
    PerfilDisplay* antes = cena.e.estudo.perfilDisplay;
    cena.e.estudo.perfilDisplay = &perfil;
    s.setFerramenta(2);
    CCorte2d* c = s.axial;
    // Without a sphere the result is (0, 0, 0), which differs from any crossing expected here, so
    // a missing cursor cannot pass as a correct one.
    auto centroCursor = [&] {
        std::array<double, 3> p{};
        if (cena.e.estudo.cursor3d.esfera) cena.e.estudo.cursor3d.esfera->GetCenter(p.data());
        return p;
    };
    // Off: the wheel leaves no cursor behind, and a navigate drag defers
    // the 3D render.
    perfil.posicaoCirculo = false;
    Cena::evento(c, 60, 140);
    c->estilo->OnMouseWheelForward();
    EXPECT_EQ(cena.e.estudo.cursor3d.esfera, nullptr);
    EXPECT_TRUE(c->estilo->adiarRender3d());
    perfil.posicaoCirculo = true;
    EXPECT_FALSE(c->estilo->adiarRender3d());
    // On: after each wheel step and each scroll drag the cursor stands at
    // the crossing as it is after the move.
    Cena::evento(c, 60, 140);
    c->estilo->OnMouseWheelBackward();
    const Ponto3d x1 = s.centroCortes();
    ASSERT_NE(cena.e.estudo.cursor3d.esfera, nullptr);
    // Compared exactly, without a tolerance: the cursor takes over the crossing's coordinates as
    // they are. The crossing is read after the wheel step, so a cursor set before the slice moved
    // would be one step behind.
    EXPECT_EQ(centroCursor(), (std::array<double, 3>{x1.x, x1.y, x1.z}));
    g_agora += 1000;
    Cena::pressionar(c, 60, 140);
    Cena::mover(c, 60, 150);
    // The motion to 150 is swallowed as the first of the drag, so these 20 pixels are what scrolls
    // the slice and takes the cursor along.
    Cena::mover(c, 60, 170);
    const Ponto3d x2 = s.centroCortes();
    EXPECT_GT(std::fabs(x2.z - x1.z), 1);
    EXPECT_EQ(centroCursor(), (std::array<double, 3>{x2.x, x2.y, x2.z}));
    Cena::soltar(c, 60, 170);
    // Both pointers refer to locals of this test that are destroyed before the scene, so the
    // earlier profile is put back and the 3D view is detached.
    cena.e.estudo.perfilDisplay = antes;
    cena.e.estudo.volume3d = nullptr;
}

TEST(EventosMouse, AnAltClickPutsTheSlicesThroughThePointAndCentresTheOtherViewsOnIt) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    s.setFerramenta(1);
    CCorte2d* c = s.axial;
    double focoAxial[3];
    c->renderer->GetActiveCamera()->GetFocalPoint(focoAxial);
    const double centro[3] = {32, 32, 32};
    double p[3];
    Cena::mundo(c, 60, 140, centro, p);
    // Alt is set on the interactor itself and stays down for press and release. It is taken off
    // afterwards so that it cannot affect later events.
    c->interactor->SetAltKey(1);
    Cena::pressionar(c, 60, 140);
    Cena::soltar(c, 60, 140);
    c->interactor->SetAltKey(0);
    EXPECT_NEAR(s.sagital->posicaoCorte(), p[0], 1e-6);
    EXPECT_NEAR(s.coronal->posicaoCorte(), p[1], 1e-6);
    // The measurement tool drew nothing.
    EXPECT_TRUE(s.editorDesenhos->desenhos.isEmpty());
    for (CCorte2d* v : {s.sagital, s.coronal}) {
        SCOPED_TRACE(v->lado());
        double f[3];
        v->renderer->GetActiveCamera()->GetFocalPoint(f);
        // Centred on the crossing along the view's two in-plane axes.
        const int a = v->lado() == kLadoSagital ? 1 : 0;
        EXPECT_NEAR(f[a], p[a], 1e-6);
        EXPECT_NEAR(f[2], 32, 1e-6);
    }
    double f[3];
    c->renderer->GetActiveCamera()->GetFocalPoint(f);
    // The clicked view must not move under the pointer. The focal point is compared exactly, so
    // even a recentring that ends up almost in the same place would be noticed.
    EXPECT_EQ(std::vector<double>(f, f + 3), std::vector<double>(focoAxial, focoAxial + 3));
}

TEST(EventosMouse, TheSlabCropFollowsTheSliceOfItsOwnViewOnly) {
    Cena cena;
    CCortesMPR& s = *cena.e.cortes;
    CVolumeCTR& e = cena.e.estudo;
    e.espessuraFatia = 4;
    e.recortarPelaFatia(3, false);
    ASSERT_EQ(e.fatiaRecorte, 3);
    ASSERT_TRUE(s.caixaRecorte);
    const double z0 = s.axial->posicaoCorte();
    // The slab reaches from the slice downwards by its thickness: with the slice at 32 and a
    // thickness of 4 it covers 28 to 32. Entries 4 and 5 of the box are its lower and upper z.
    EXPECT_NEAR(s.caixaRecorte[4], z0 - 4, 1e-9);
    Cena::evento(s.axial, 60, 140);
    s.axial->estilo->OnMouseWheelBackward();
    s.axial->estilo->OnMouseWheelBackward();
    const double z1 = s.axial->posicaoCorte();
    // Two notches of 1 mm give 2 mm. Without this check a wheel that did nothing would leave the
    // old slab matching the old slice.
    ASSERT_GT(std::fabs(z1 - z0), 1);
    EXPECT_NEAR(s.caixaRecorte[4], z1 - 4, 1e-9);
    EXPECT_NEAR(s.caixaRecorte[5], z1, 1e-9);
    // Another view's slice leaves the slab where it is.
    Cena::evento(s.coronal, 60, 140);
    s.coronal->estilo->OnMouseWheelBackward();
    // The crop belongs to view 3, so a step on the coronal view must not recompute it from that
    // view's position.
    EXPECT_NEAR(s.caixaRecorte[4], z1 - 4, 1e-9);
    e.fatiaRecorte = 0;
}
