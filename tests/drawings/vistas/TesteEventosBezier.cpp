// The curve style replayed on the axial view of the arch phantom: guides at
// the borders, nodes appended, inserted, dragged and deleted, the
// panoramic rebuilt from them, double clicks and the cross-section lock.
#include "CenaCurva.h"
#include "VistaDesenhos.h"
#include "views/slices/CAmostradorSuperficie.h"

#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/Template.h"
#include "views/volume3d/CListaElementos.h"

#include <vtkCommand.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

/// Points along the U's middle line, far enough apart that each press
/// lands on empty space.
const double kArco[][2] = {{18, 12}, {18, 35}, {30, 62}, {48, 70}, {66, 62}, {78, 35}, {78, 12}};

// Counts the pixels of the lower left 300 x 150 region that are bright in all three channels. A
// coloured line fails in at least one channel and is not counted.
int brilhantes(vtkRenderWindow* j) {
    vtkSmartPointer<vtkImageData> q = quadro(j);
    return contar(q, 0, 0, 299, 149, [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; });
}

// Gives the newest element, not the only one: the views have elements of their own in the list,
// and a curve drawn later comes after them. The list keeps ownership.
CAtor* unico(CenaCurva& c) {
    return c.e.estudo.elementos->elementos.isEmpty() ? nullptr : c.e.estudo.elementos->elementos.last();
}

// Clicks the first n points of kArco in order; n may not exceed its seven entries.
void desenharArco(CenaCurva& c, int n = 7) {
    for (int i = 0; i < n; ++i) c.clicar(kArco[i][0], kArco[i][1]);
}

}  // namespace

TEST(EventosBezier, ABorderPressMakesAGuideThatFollowsAndABorderReleaseDeletesIt) {
    CenaCurva c;
    QList<RegistroPonto*>& registros = c.e.estudo.pontos->lista1;
    const int antes = registros.size();
    const int n0 = c.e.estudo.elementos->elementos.size();
    int px, py;
    c.pixel(40, 50, px, py);
    // The clock is moved on by a second before each separate press, as two presses within a
    // quarter of a second count as a double click.
    g_agora += 1000;
    c.pressionarPixel(px, 3);  // bottom zone: a horizontal guide
    ASSERT_EQ(registros.size(), antes + 1);
    RegistroPonto* g = registros.last();
    EXPECT_EQ(g->tipo, 11);
    EXPECT_EQ(g->lado, 3);
    EXPECT_DOUBLE_EQ(g->x, 0);
    // The guide spans the whole volume along x, from 0 to the upper limit, and has the same y at
    // both ends.
    EXPECT_DOUBLE_EQ(g->x2, c.e.estudo.limites[1]);
    EXPECT_DOUBLE_EQ(g->y, g->y2);
    // The press only makes the guide. The motion carries it to y 50, and since the release is then
    // inside the view it stays.
    c.moverPixel(px, py);
    c.soltarPixel(px, py);
    ASSERT_EQ(registros.size(), antes + 1);
    EXPECT_NEAR(g->y, 50, 1.0);
    EXPECT_NEAR(g->y2, 50, 1.0);
    EXPECT_EQ(c.e.estudo.elementos->elementos.size(), n0) << "a guide press creates no curve";

    // Grabbed again inside the view and dropped at the right border.
    g_agora += 1000;
    c.pressionarPixel(px, py);
    // The style keeps the grabbed guide as an index into lista1, which is the old count because
    // the guide was appended last.
    EXPECT_EQ(c.estilo()->guia, antes);
    c.moverPixel(197, py);
    c.soltarPixel(197, py);
    EXPECT_EQ(registros.size(), antes);

    // A left-border press makes a vertical guide along y.
    g_agora += 1000;
    // The left border gives kind 12, which runs along y up to limites[3]. It is never moved away
    // from the border, so the release removes it again.
    c.pressionarPixel(2, py);
    ASSERT_EQ(registros.size(), antes + 1);
    EXPECT_EQ(registros.last()->tipo, 12);
    EXPECT_DOUBLE_EQ(registros.last()->y, 0);
    EXPECT_DOUBLE_EQ(registros.last()->y2, c.e.estudo.limites[3]);
    c.soltarPixel(2, py);
    EXPECT_EQ(registros.size(), antes) << "released at the border it was made on";
}

TEST(EventosBezier, SuccessivePressesAppendNodesAndRebuildThePanoramic) {
    CenaCurva c;
    // The first curve drawn takes the index n0, which the length check and the notice below rely
    // on.
    const int n0 = c.e.estudo.elementos->elementos.size();  // the views' own elements
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        c.clicar(kArco[i][0], kArco[i][1]);
        ASSERT_EQ(c.e.estudo.elementos->elementos.size(), n0 + 1) << "one element takes every node";
        CAtor* a = unico(c);
        ASSERT_TRUE(a && a->curva);
        ASSERT_EQ(a->curva->itens.size(), i + 1);
        EXPECT_NEAR(a->curva->itens.last().x, kArco[i][0], 0.6);
        EXPECT_NEAR(a->curva->itens.last().y, kArco[i][1], 0.6);
        // The panoramic has as many points as the curve right after each click, without waiting
        // for the event loop, and the listener has been told once per node.
        EXPECT_EQ(c.pan.pontos->GetNumberOfPoints(), i + 1);
        EXPECT_EQ(c.ouvinte.canais, i + 1);
        EXPECT_EQ(c.e.cortes->noCurvaSelecionado, i);
    }
    // The panoramic and the element list each compute their own length, so the two are only
    // required to agree within 8 mm.
    EXPECT_NEAR(c.pan.comprimentoCurva(), c.e.estudo.elementos->comprimentoCurva(n0), 8.0);
    // The panoramic of the curve shows the wall as a bright band.
    EXPECT_GT(brilhantes(c.janelaPan), 300);
    c.e.cortes->renderizarCortes();
    salvarCaptura(quadro(c.axial()->janela), QStringLiteral("curva_arco_axial.png"));
    salvarCaptura(quadro(c.janelaPan), QStringLiteral("curva_arco_panoramica.png"));
    EXPECT_EQ(c.ouvinte.objetos.last(), qMakePair(3, n0));

    // Choosing the tool again clears the element: the next press starts a new one.
    c.axial()->setFerramenta(4);
    // This point lies inside the U, away from its nodes, so the press cannot pick one and has to
    // create something new.
    c.clicar(60, 20);
    EXPECT_EQ(c.e.estudo.elementos->elementos.size(), n0 + 2);
}

// The panoramic sheet stands centred on the slice the arch is drawn on,
// wherever the controller's working height was left (here 24 mm, as the
// scene leaves it) and whichever end of the volume the arch lies near, as
// with a series read from the crown down or from the chin up.
TEST(EventosBezier, TheArchsPanoramicStandsCentredOnTheSliceTheArchIsDrawnOn) {
    for (int zArco : {10, 38}) {
        SCOPED_TRACE(zArco);
        CenaCurva c({1, 2, 3}, fantasmaU(zArco));
        // If the working height already matched, the test would pass without the panoramic
        // following the arch at all.
        ASSERT_NE(c.pan.alturaTrabalho, zArco);
        // The nodes take their height from the slice shown, so the view has to be on the arch's
        // slice before the first click.
        c.e.cortes->moverCortes(48, 48, zArco);
        c.e.cortes->renderizarCortes();
        ASSERT_DOUBLE_EQ(c.axial()->posicaoCorte(), zArco);
        for (int i = 0; i < 7; ++i) c.clicar(kArco[i][0], kArco[i][1]);
        ASSERT_EQ(c.pan.pontos->GetNumberOfPoints(), 7);
        EXPECT_DOUBLE_EQ(c.pan.alturaTrabalho, zArco);
        // The sheet runs from half its height below the arch's slice to half
        // its height above.
        CAmostradorSuperficie* m = c.pan.mapeadorPan;
        ASSERT_TRUE(m && m->getSonda());
        double b[6];
        m->getSonda()->GetBounds(b);
        // The sheet's z range must have the arch's slice exactly in its middle, half of alturaPan
        // to either side.
        EXPECT_NEAR(b[4], zArco - c.pan.alturaPan / 2, 1e-6);
        EXPECT_NEAR(b[5], zArco + c.pan.alturaPan / 2, 1e-6);
        // The brightest height of the panoramic is the wall's, in the
        // middle of the image: the output lies with the height along x.
        m->Update();
        vtkImageData* saida = m->GetOutput();
        const int nt = m->getDimensaoT() > 0 ? m->getDimensaoT() : saida->GetDimensions()[0];
        const int ns = saida->GetDimensions()[1];
        ASSERT_GT(nt, 10);
        ASSERT_GT(ns, 10);
        // The extent need not start at 0, so the loop indices are counted from its lower ends.
        const int* ext = saida->GetExtent();
        int melhor = -1;
        double maior = -1e30;
        // Each height is summed over the full length of the curve, so the wall, which runs along
        // all of it, outweighs a single bright spot. The start value is below any sum, so the
        // first row is always taken; on a tie the lower index stays.
        for (int it = 0; it < nt; ++it) {
            double soma = 0;
            for (int is = 0; is < ns; ++is)
                soma += saida->GetScalarComponentAsDouble(ext[0] + it, ext[2] + is, ext[4], 0);
            if (soma > maior) {
                maior = soma;
                melhor = it;
            }
        }
        double pos[3], normal[3];
        // Takes the winning row back to a world position halfway along the curve, to compare its z
        // with the slice directly.
        ASSERT_TRUE(m->texel(ns / 2, melhor, pos, normal));
        EXPECT_NEAR(pos[2], zArco, 1.5) << "the brightest row lies at z " << pos[2];
        // The middle row is (nt - 1) / 2 and the slack 5 % of the height: with 101 rows, row 50
        // give or take about 5.
        EXPECT_NEAR(melhor, (nt - 1) / 2.0, nt * 0.05) << "the wall's row is not in the middle";
    }
}

TEST(EventosBezier, CtrlClickInsideASegmentInsertsANode) {
    CenaCurva c;
    desenharArco(c, 3);
    CAtor* a = unico(c);
    ASSERT_EQ(a->curva->itens.size(), 3);
    // (18, 24) lies on the first segment, between (18, 12) and (18, 35). The new node takes index
    // 1 and the old node 1 moves to 2.
    c.clicar(18, 24, true);
    ASSERT_EQ(a->curva->itens.size(), 4);
    EXPECT_NEAR(a->curva->itens.at(1).y, 24, 0.6);
    EXPECT_NEAR(a->curva->itens.at(2).y, 35, 0.6);
}

TEST(EventosBezier, ADragMovesTheNodeAndRebuildsThePanoramicForTheLatestPositionOnly) {
    CenaCurva c;
    desenharArco(c);
    CAtor* a = unico(c);
    const int antes = c.estilo()->reconstrucoesPan;
    int px, py;
    c.pixel(48, 70, px, py);
    g_agora += 1000;
    c.pressionarPixel(px, py);
    EXPECT_EQ(c.estilo()->no, 3);
    // Four moves of 2 pixels each end 8 pixels from the press. The node follows at once, while the
    // panoramic is only marked as due.
    for (int k = 1; k <= 4; ++k) c.moverPixel(px, py + 2 * k);
    EXPECT_EQ(c.estilo()->reconstrucoesPan, antes) << "no rebuild before the event loop turns";
    // The event loop runs the due rebuild once for all four moves, and it uses the node's position
    // at that moment.
    CenaCurva::processar();
    EXPECT_EQ(c.estilo()->reconstrucoesPan, antes + 1);
    double p[3];
    c.pan.pontos->GetPoint(3, p);
    EXPECT_NEAR(p[1], a->curva->itens.at(3).y, 1e-9);
    const double centro[3] = {48, 70, 20};
    double w0[3], w1[3];
    // The expected shift is measured by turning the start and end pixels into world points, so it
    // does not depend on the zoom of the view.
    Cena::mundo(c.axial(), px, py, centro, w0);
    Cena::mundo(c.axial(), px, py + 8, centro, w1);
    EXPECT_NEAR(a->curva->itens.at(3).y - 70, w1[1] - w0[1], 0.6);
    // Makes sure that the 8 pixels are a real distance, as the check above would also pass for a
    // drag of almost nothing.
    EXPECT_GT(std::fabs(w1[1] - w0[1]), 2);
    c.moverPixel(px, py + 10);
    c.soltarPixel(px, py + 10);
    // The release does not leave the last rebuild to the event loop. It runs it at once and clears
    // it, so the next turn of the loop finds nothing to do.
    EXPECT_EQ(c.estilo()->reconstrucoesPan, antes + 2) << "the release finishes the due rebuild";
    CenaCurva::processar();
    EXPECT_EQ(c.estilo()->reconstrucoesPan, antes + 2);
    c.pan.pontos->GetPoint(3, p);
    EXPECT_NEAR(p[1], a->curva->itens.at(3).y, 1e-9);
    // The other nodes stayed.
    EXPECT_NEAR(a->curva->itens.at(2).y, 62, 0.6);
}

TEST(EventosBezier, ASecondPressWithoutMotionWithinAQuarterSecondIsADoubleClick) {
    CenaCurva c;
    desenharArco(c, 2);
    CAtor* a = unico(c);
    int px, py;
    c.pixel(30, 62, px, py);
    g_agora += 1000;
    c.pressionarPixel(px, py);
    c.soltarPixel(px, py);
    ASSERT_EQ(a->curva->itens.size(), 3);
    // 200 ms is inside the quarter second. The second press is 30 pixels away, where a single
    // press would append a fourth node.
    g_agora += 200;
    c.pressionarPixel(px + 30, py);
    c.soltarPixel(px + 30, py);
    EXPECT_EQ(a->curva->itens.size(), 3) << "a double click edits nothing";
    EXPECT_EQ(c.ouvinte.duplos, QList<int>{3});
}

TEST(EventosBezier, TheWindowingSystemsDoubleClickIsOneHoweverLongTheFirstPressTook) {
    // A press that rebuilt the panoramic on a slow renderer: the user's
    // double click reaches the style a second later, as VTK's Qt widget
    // reports it: a double-click event in place of the second press.
    CenaCurva c;
    desenharArco(c, 2);
    CAtor* a = unico(c);
    int px, py;
    c.pixel(30, 62, px, py);
    g_agora += 1000;
    c.pressionarPixel(px, py);
    c.soltarPixel(px, py);
    ASSERT_EQ(a->curva->itens.size(), 3);
    // A whole second rules out the timing rule, so only the event itself can tell that this is a
    // double click.
    g_agora += 1000;
    EXPECT_TRUE(c.ouvinte.duplos.isEmpty());
    // The repeat count is set for this event alone and cleared after it, so that later presses are
    // not taken for repeats.
    c.axial()->interactor->SetRepeatCount(1);
    c.axial()->interactor->InvokeEvent(vtkCommand::LeftButtonDoubleClickEvent);
    c.axial()->interactor->SetRepeatCount(0);
    c.soltarPixel(px, py);
    EXPECT_EQ(c.ouvinte.duplos, QList<int>{3});
    EXPECT_EQ(a->curva->itens.size(), 3) << "a double click adds no node";

    // Quick presses already made the double click (as some event sources
    // send them): the double-click event that follows is not a second one.
    c.ouvinte.duplos.clear();
    g_agora += 1000;
    // The press lands on the node already at (30, 62), so it picks that one and the count stays at
    // 3.
    c.pressionarPixel(px, py);
    c.soltarPixel(px, py);
    g_agora += 100;
    // 100 ms after the last press this is a double click by time. The event below reports the same
    // one again, and the listener must hear of it only once.
    c.pressionarPixel(px, py);
    c.axial()->interactor->SetRepeatCount(1);
    c.axial()->interactor->InvokeEvent(vtkCommand::LeftButtonDoubleClickEvent);
    c.axial()->interactor->SetRepeatCount(0);
    c.soltarPixel(px, py);
    EXPECT_EQ(c.ouvinte.duplos, QList<int>{3});
    EXPECT_EQ(a->curva->itens.size(), 3);
}

TEST(EventosBezier, DeleteRemovesTheLastNodeAndTheElementWithItsOnlyNode) {
    CenaCurva c;
    desenharArco(c, 2);
    CAtor* a = unico(c);
    const int i = c.e.estudo.elementos->elementos.indexOf(a);
    // With two nodes left Delete only shortens the curve, and the panoramic is rebuilt with one.
    // No command is sent.
    c.tecla("Delete");
    ASSERT_EQ(a->curva->itens.size(), 1);
    EXPECT_EQ(c.pan.pontos->GetNumberOfPoints(), 1);
    EXPECT_TRUE(c.ouvinte.comandos.isEmpty());
    c.tecla("Delete");
    EXPECT_TRUE(a->curva->itens.isEmpty());
    // With its last node gone the element itself has to go. The style asks for this by a command
    // with the element's index and forgets both element and node.
    EXPECT_EQ(c.ouvinte.comandos, QStringList{QStringLiteral("excluirElemento %0").arg(i)});
    EXPECT_EQ(c.ouvinte.objetos.last(), qMakePair(3, i));
    EXPECT_EQ(c.estilo()->elemento, -1);
    EXPECT_EQ(c.e.cortes->noCurvaSelecionado, -1);
    EXPECT_EQ(c.pan.pontos->GetNumberOfPoints(), 0) << "the panoramic starts an empty curve";
}

TEST(EventosBezier, TheArchCurveIsLockedWhileTheCrossSectionsHaveDrawings) {
    CenaCurva c;
    CInteracaoUsuarioRoteiro roteiro;
    // The scripted object records messages instead of showing them, so a refusal can be checked
    // without anyone answering a dialog. The previous one is kept to be put back.
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    auto* fase = new CFases();  // the plan owns its phases
    fase->setDescricao(QStringLiteral("Panoramica"));
    // The phase goes to the front so that it has index 0, the one made visible next.
    c.e.estudo.dados->fases()->fases.prepend(fase);
    c.e.cortes->editorDesenhos->indiceFaseVisivel = 0;
    c.e.estudo.atorCanal->nome = QStringLiteral("Panoramica");
    // The lock does not hold yet: with no drawing in the cross-sections the three nodes go in and
    // no message appears.
    desenharArco(c, 3);
    CAtor* a = unico(c);
    ASSERT_EQ(a->curva->itens.size(), 3);
    EXPECT_TRUE(roteiro.mostradas.isEmpty());

    auto* d = new CDesenho();
    d->tipo = 2;
    // Pane 8 belongs to the cross-sections, so from here on the curve is locked.
    d->lado = 8;
    c.e.cortes->editorDesenhos->desenhos.append(d);
    c.clicar(48, 70);
    EXPECT_EQ(a->curva->itens.size(), 3) << "no node appended";
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas.first().texto.contains(QStringLiteral("not possible to change the height")) ||
                roteiro.mostradas.first().texto.contains(QStringLiteral("não é possível alterar a altura")))
        << roteiro.mostradas.first().texto.toStdString();
    // A refused press must not leave the style in the pressed state, or the next motion would drag
    // something.
    EXPECT_EQ(c.estilo()->pressionado, 0);

    // A drag of a node is refused as well, and Delete leaves the curve.
    const double y = a->curva->itens.at(1).y;
    int px, py;
    c.pixel(18, 35, px, py);
    g_agora += 1000;
    c.pressionarPixel(px, py);
    c.moverPixel(px, py + 8);
    c.soltarPixel(px, py + 8);
    EXPECT_DOUBLE_EQ(a->curva->itens.at(1).y, y);
    c.tecla("Delete");
    EXPECT_EQ(a->curva->itens.size(), 3);
    // The scripted object is a local, so it must be replaced before it goes out of scope.
    CInteracaoUsuario::instalar(anterior);
    // Taken out of the list before it is freed, because the editor would otherwise keep a pointer
    // to a deleted drawing. The phase below is handled the same way.
    c.e.cortes->editorDesenhos->desenhos.removeAll(d);
    delete d;
    c.e.estudo.dados->fases()->fases.removeAll(fase);
    delete fase;
}

TEST(EventosBezier, HorizontalGuidesRunAlongTheViewsHorizontalAxisAndGoWhenReleasedAtTheBorder) {
    CenaCurva c;
    const struct {
        int lado;
        int eixo;  // the axis the guide runs along
    } casos[] = {{3, 0}, {1, 0}, {2, 1}};
    QList<RegistroPonto*>& registros = c.e.estudo.pontos->lista1;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.lado);
        CCorte2d* v = c.e.cortes->buscarCorte(k.lado);
        ASSERT_TRUE(v && v->estiloCurva);
        const int antes = registros.size();
        g_agora += 1000;
        // Pixel row 197 is the border opposite the one pressed in the first test, and it also
        // gives a horizontal guide.
        Cena::evento(v, 100, 197);
        v->estiloCurva->OnLeftButtonDown();
        ASSERT_EQ(registros.size(), antes + 1);
        const RegistroPonto* g = registros.last();
        // The ends are copied into arrays so that they can be indexed by axis.
        const double inicio[3] = {g->x, g->y, g->z}, fim[3] = {g->x2, g->y2, g->z2};
        EXPECT_EQ(g->tipo, 11);
        EXPECT_EQ(g->lado, k.lado);
        EXPECT_DOUBLE_EQ(inicio[k.eixo], 0);
        // The limits come in pairs of lower and upper, so the upper one of axis 0 is at index 1
        // and that of axis 1 at index 3.
        EXPECT_DOUBLE_EQ(fim[k.eixo], c.e.estudo.limites[2 * k.eixo + 1]);
        for (int e = 0; e < 3; ++e) {
            if (e != k.eixo) {
                EXPECT_DOUBLE_EQ(inicio[e], fim[e]);
            }
        }
        // The release at the border deletes the guide, so g must not be read after it.
        Cena::evento(v, 100, 197);
        v->estiloCurva->OnLeftButtonUp();
        EXPECT_EQ(registros.size(), antes);
    }
}

TEST(EventosBezier, TheWheelStepsTheSliceByTheSpacingTimesTheModifiers) {
    CenaCurva c;
    const struct {
        bool ctrl, shift;
        double passo;
    } casos[] = {{false, false, 1}, {false, true, 2}, {true, false, 5}, {true, true, 10}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.passo);
        // The modifier keys are read from the interactor, so they are set before the wheel handler
        // is called.
        Cena::evento(c.axial(), 100, 100, k.ctrl, k.shift);
        const double antes = c.axial()->posicaoCorte();
        c.estilo()->OnMouseWheelBackward();
        const double depois = c.axial()->posicaoCorte();
        // With a spacing of 1 mm Shift doubles the step and Ctrl makes it five times as long; both
        // together multiply to 10. The sign is left out because only the size matters here.
        EXPECT_NEAR(std::fabs(depois - antes), k.passo, 1e-9);
        c.estilo()->OnMouseWheelForward();
        EXPECT_NEAR(c.axial()->posicaoCorte(), antes, 1e-9) << "forward goes the other way";
    }
}

TEST(EventosBezier, TheVolumeAngulationTurnsOnlyTheCurvesThatFollowIt) {
    CenaCurva c;
    CListaElementos& l = *c.e.estudo.elementos;
    // The curves made below go to the current view, so one has to be chosen first.
    c.e.cortes->corteClicado = c.axial();
    CAtor* segue = l.adicionarCurva(QStringLiteral("segue"));
    CAtor* fixa = l.adicionarCurva(QStringLiteral("fixa"));
    fixa->respeitaAngular = false;
    // Both curves get the same point, so the flag is the only difference between them. The quarter
    // turn about z takes (10, 0) to (0, 10).
    for (CAtor* a : {segue, fixa}) a->adicionarPonto(0, 10, 0, 5);
    auto t = vtkSmartPointer<vtkTransform>::New();
    t->RotateZ(90);
    l.transformarCurvas(t);
    EXPECT_NEAR(segue->curva->itens.at(0).x, 0, 1e-9);
    EXPECT_NEAR(segue->curva->itens.at(0).y, 10, 1e-9);
    EXPECT_DOUBLE_EQ(fixa->curva->itens.at(0).x, 10);
    EXPECT_DOUBLE_EQ(fixa->curva->itens.at(0).y, 0);
}

TEST(EventosBezier, ASecondAxialViewMakesAndDragsItsGuidesButAnInteriorPressDoesNotGrabThem) {
    CenaCurva c({1, 2, 3, 103});
    CCorte2d* v = c.e.cortes->buscarCorte(103);
    ASSERT_TRUE(v && v->estiloCurva);
    // Each view has its own curve style, so this one is given the tool directly.
    v->setFerramenta(4);
    EventosBezier* estilo = v->estiloCurva;
    QList<RegistroPonto*>& registros = c.e.estudo.pontos->lista1;
    const int antes = registros.size();
    g_agora += 1000;
    Cena::evento(v, 100, 2);
    estilo->OnLeftButtonDown();
    ASSERT_EQ(registros.size(), antes + 1);
    RegistroPonto* g = registros.last();
    EXPECT_EQ(g->lado, 103);
    EXPECT_EQ(g->tipo, 11);
    const double criada = g->y;
    Cena::evento(v, 100, 100);
    estilo->OnMouseMove();
    estilo->OnLeftButtonUp();
    ASSERT_EQ(registros.size(), antes + 1);
    const double y = g->y;
    // The drag runs from the bottom border to the middle of the view, and 10 mm is enough to tell
    // it from a guide that stayed.
    EXPECT_GT(std::fabs(y - criada), 10) << "dragged";
    EXPECT_DOUBLE_EQ(g->y, g->y2);
    g_agora += 1000;
    // The press is exactly where the guide was dropped, so a view that grabbed guides from the
    // inside would find it here.
    Cena::evento(v, 100, 100);
    estilo->OnLeftButtonDown();
    EXPECT_EQ(estilo->guia, -1);
    Cena::evento(v, 120, 100);
    estilo->OnMouseMove();
    estilo->OnLeftButtonUp();
    EXPECT_DOUBLE_EQ(g->y, y) << "the guide stayed";
}

TEST(EventosBezier, MarkWithoutAdjustingAppendsTheNodeWhereAnotherNodeLies) {
    const struct {
        bool semAjustar;
        int nos;  // nodes after a press on the first node
    } casos[] = {{false, 3}, {true, 4}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.semAjustar);
        CenaCurva c;
        // Three nodes: the slice lines then cross at the third, away from
        // the first.
        desenharArco(c, 3);
        CAtor* a = unico(c);
        c.e.cortes->marcarSemAjustar = k.semAjustar;
        // A press on the first node picks it by default and the count stays at 3. With
        // marcarSemAjustar set it appends a fourth node at the same place instead.
        c.clicar(kArco[0][0], kArco[0][1]);
        ASSERT_EQ(a->curva->itens.size(), k.nos);
        if (k.semAjustar) {
            EXPECT_NEAR(a->curva->itens.last().x, kArco[0][0], 0.6);
            EXPECT_NEAR(a->curva->itens.last().y, kArco[0][1], 0.6);
            EXPECT_EQ(c.pan.pontos->GetNumberOfPoints(), 4) << "the panoramic takes the node";
        } else {
            EXPECT_EQ(c.estilo()->no, 0) << "the press picked the node";
        }
    }
}

TEST(EventosBezier, ASlabCropFollowsTheSliceLineDraggedAndTheObliqueWheel) {
    CenaCurva c;
    CVolumeCTR& s = c.e.estudo;
    s.espessuraFatia = 4;
    s.recortarPelaFatia(3, false);
    ASSERT_EQ(s.fatiaRecorte, 3);
    // This points at the box in use, so the values below are current at each reading. Entries 4
    // and 5 are its lower and upper z; with a thickness of 4 they lie at the slice less 4 and at
    // the slice.
    double* caixa = c.e.cortes->caixaRecorte;
    EXPECT_NEAR(caixa[5], c.axial()->posicaoCorte(), 1e-9);

    // The axial line grabbed in the coronal view and dragged up.
    CCorte2d* coronal = c.e.cortes->coronal;
    EventosBezier* estilo = coronal->estiloCurva;
    double d[3], d2[3];
    // The two heights are projected into the coronal view to get the pixels for a drag from z 20
    // to z 30.
    Cena::tela(coronal, 30, 48, 20, d);
    Cena::tela(coronal, 30, 48, 30, d2);
    const int px = static_cast<int>(std::lround(d[0])), py = static_cast<int>(std::lround(d[1]));
    const int py2 = static_cast<int>(std::lround(d2[1]));
    g_agora += 1000;
    Cena::evento(coronal, px, py);
    estilo->OnLeftButtonDown();
    // If the line had not been grabbed, the motion would move nothing and the checks after it
    // would mean little.
    ASSERT_EQ(estilo->linhas, 4);
    Cena::evento(coronal, px, py2);
    estilo->OnMouseMove();
    estilo->OnLeftButtonUp();
    const double z = c.axial()->posicaoCorte();
    EXPECT_GT(z, 25) << "the axial plane moved";
    EXPECT_NEAR(caixa[5], z, 1e-9) << "the crop follows the slice";
    EXPECT_NEAR(caixa[4], z - 4, 1e-9);

    // In the oblique layout the wheel moves the shared origin of the planes
    // and the crop is cut again around it.
    s.modoAngulacao = 2;
    double o[3], n[3];
    // The origin is copied before the wheel turns, because the expected position is the old origin
    // plus one step along the axial normal.
    coronal->planoCorte()->GetOrigin(o);
    c.axial()->planoCorte()->GetNormal(n);
    Cena::evento(c.axial(), 100, 100);
    c.estilo()->OnMouseWheelBackward();
    // The three planes meet in one origin in this layout, so a step in one view has to move all of
    // them by the same vector.
    for (CCorte2d* v : {coronal, c.e.cortes->sagital, c.axial()})
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(v->planoCorte()->GetOrigin()[i], o[i] + n[i], 1e-9) << v->ladoVista;
    EXPECT_NEAR(caixa[5], c.axial()->posicaoCorte(), 1e-9);
    // The box must end at the new z of the origin, o[2] + n[2], which shows that the crop was made
    // again after the move.
    EXPECT_NEAR(caixa[5], o[2] + n[2], 1e-9);
    s.modoAngulacao = 0;
    s.recortarPelaFatia(0, false);
}
