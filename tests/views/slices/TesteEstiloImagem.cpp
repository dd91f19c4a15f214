// The image style of the panoramic panes, driven by replayed interactor
// events over the arch phantom: window/level and its clamp, the double-press
// rule, the handle picks at their pixel distances, the series drag, the
// wheel stepping, the keys that must not reach VTK's defaults, the Alt
// press and the curve points marked on the cuts, and the brush strokes.
#include "PanoramicaArco.h"

#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "segmentation/CDynamicSegEngine.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/Template.h"
#include "views/slices/ArrastoJanelaNivel.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/volume3d/CListaElementos.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkGenericRenderWindowInteractor.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkPointData.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

using namespace ozra::teste;

namespace {

/// The arch panoramic with its two panes, an interactor on each, and (when
/// `ferramenta` is not 0) an axial view whose tool is that one: the slice
/// tool 0 is the window/level condition, any other gives the tools.
struct Estilos {
    explicit Estilos(int ferramenta = 2) {
        if (ferramenta != 0) {
            p.e.adicionar(3, 64);
            p.e.cortes->axial->setFerramenta(ferramenta);
        }
        janelaCortes = janelaPan(400, 300);
        interactorCortes->SetRenderWindow(janelaCortes);
        p.pan.setJanelaRenderCortes(janelaCortes);
        atualizarCurvaPan(&p.pan, true);
        pan = p.pan.estiloPan;
        cortes = p.pan.estiloCortes;
        iPan = p.pan.interactorPan;
    }
    /// A move, then a press and (when asked) a release at display (x, y).
    void clique(vtkRenderWindowInteractor* i, int x, int y, bool soltar = true, int control = 0, int shift = 0) {
        mover(i, x, y, control, shift);
        i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
        if (soltar) i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    }
    void mover(vtkRenderWindowInteractor* i, int x, int y, int control = 0, int shift = 0) {
        i->SetEventInformation(x, y, control, shift);
        i->InvokeEvent(vtkCommand::MouseMoveEvent);
    }
    /// Display position of panoramic scene point (h, s).
    void tela(double h, double s, int& x, int& y) const { p.tela(h, s, x, y); }

    Panoramica p;
    vtkSmartPointer<vtkRenderWindow> janelaCortes;
    vtkNew<vtkGenericRenderWindowInteractor> interactorCortes;
    CImagemInteractorStyle* pan = nullptr;
    CImagemInteractorStyle* cortes = nullptr;
    vtkRenderWindowInteractor* iPan = nullptr;
};

/// Display position, in the cross-section pane, of point (u, v) of tile i
/// (relative to the tile's origin); the volume point it stands for in `p`.
bool pontoDoCorte(Estilos& t, int i, double u, double v, int& x, int& y, double p[3]) {
    PanControle& c = t.p.pan;
    if (i >= static_cast<int>(c.cortesMosaico.size())) return false;
    const CorteMosaico& m = c.cortesMosaico[i];
    vtkRenderer* r = c.getRendererCortes();
    r->SetWorldPoint(m.x0 + u, m.y0 + v, 0, 1);
    r->WorldToDisplay();
    const double* d = r->GetDisplayPoint();
    x = static_cast<int>(std::lround(d[0]));
    y = static_cast<int>(std::lround(d[1]));
    // The point of the pixel pressed, not of the exact world point.
    r->SetDisplayPoint(x, y, 0);
    r->DisplayToWorld();
    const double* w = r->GetWorldPoint();
    return c.pontoNoMosaico(w[0] / w[3], w[1] / w[3], p);
}

/// The value span of the topmost image slice of `r`: a drag across the
/// whole pane moves the window or the level by that much.
double amplitudeImagem(vtkRenderer* r) {
    vtkImageSlice* topo = nullptr;
    vtkPropCollection* props = r->GetViewProps();
    vtkCollectionSimpleIterator it;
    props->InitTraversal(it);
    for (vtkProp* p = props->GetNextProp(it); p; p = props->GetNextProp(it))
        if (auto* s = vtkImageSlice::SafeDownCast(p)) topo = s;
    return amplitudeValores(topo);
}

TEST(EstiloImagem, WindowLevelDragChangesThePanoramicAndKeepsTheWindowAboveItsFloor) {
    Estilos t(0);
    ASSERT_TRUE(t.pan && t.cortes && t.iPan);
    const double a = amplitudeImagem(t.p.pan.getRendererPan());
    ASSERT_GT(a, 100);
    const struct {
        double janela, nivel;
        int dx, dy;
        double esperadaJanela, esperadoNivel;
    } casos[] = {
        // dx = 60 of 600 pixels: window + 0.1 of the value span;
        // dy = +30 of 300 (up): level + 0.1 of it.
        {1000, 500, 60, 30, 1000 + 0.1 * a, 500 + 0.1 * a},
        // The opposite drag puts both back.
        {1000 + 0.1 * a, 500 + 0.1 * a, -60, -30, 1000, 500},
        {1000, 500, -6000, 0, 1, 500},  // far to the left: the floor
        // From the floor a drag widens it by as much as from anywhere.
        {1, 0, 600, 30, 1 + a, 0.1 * a},
        {0, 0, 60, 0, 1 + 0.1 * a, 0},  // a window under the floor starts at it
    };
    for (const auto& c : casos) {
        t.p.pan.setJanelaNivelPan(c.janela, c.nivel);
        t.clique(t.iPan, 300, 150, false);
        ASSERT_EQ(t.pan->GetState(), CImagemInteractorStyle::kEstadoJanelaNivel);
        EXPECT_EQ(t.pan->getAlvoJanelaNivel(), 1);
        EXPECT_EQ(t.pan->getCurrentImageProperty(), nullptr) << "the panoramic target keeps no image property";
        t.mover(t.iPan, 300 + c.dx, 150 + c.dy);
        t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
        EXPECT_EQ(t.pan->GetState(), VTKIS_NONE);
        EXPECT_NEAR(t.p.pan.getJanelaPan(), c.esperadaJanela, 1e-6);
        EXPECT_NEAR(t.p.pan.getNivelPan(), c.esperadoNivel, 1e-6);
    }
    // The cross-section pane changes the cross-sections' window, not the panoramic's.
    t.p.pan.setJanelaNivelCortes(800, 400);
    const double janelaPan = t.p.pan.getJanelaPan();
    t.clique(t.interactorCortes, 200, 150, false);
    EXPECT_EQ(t.cortes->getAlvoJanelaNivel(), 2);
    t.mover(t.interactorCortes, 240, 150);
    t.interactorCortes->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_NEAR(t.p.pan.getJanelaCortes(), 800 + 40.0 / 400 * amplitudeImagem(t.p.pan.getRendererCortes()), 1e-6);
    EXPECT_EQ(t.p.pan.getJanelaPan(), janelaPan);
    // "r" puts the window and level of the last drag's start back.
    t.mover(t.interactorCortes, 100, 100);
    t.interactorCortes->SetKeyCode('r');
    t.interactorCortes->InvokeEvent(vtkCommand::CharEvent);
    EXPECT_EQ(t.p.pan.getJanelaCortes(), 800);
    // With Shift, "r" resets the camera and leaves the window and level.
    t.p.pan.setJanelaNivelPan(700, 300);
    vtkCamera* camera = t.p.pan.getRendererPan()->GetActiveCamera();
    camera->SetParallelScale(1234);
    t.iPan->SetEventInformation(100, 100, 0, 1, 'R');
    t.iPan->InvokeEvent(vtkCommand::CharEvent);
    EXPECT_EQ(t.p.pan.getJanelaPan(), 700);
    EXPECT_NE(camera->GetParallelScale(), 1234);
    // "e" on the panoramic pane never closes it.
    int saidas = 0;
    vtkNew<vtkCallbackCommand> saida;
    saida->SetClientData(&saidas);
    saida->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
    t.iPan->AddObserver(vtkCommand::ExitEvent, saida);
    for (char k : {'e', 'E', 'q'}) {
        t.iPan->SetEventInformation(100, 100, 0, 0, k);
        t.iPan->InvokeEvent(vtkCommand::CharEvent);
    }
    EXPECT_EQ(saidas, 1) << "only VTK's own quit key 'q' reaches the exit";
}

TEST(EstiloImagem, ASecondPressWithoutAMoveDoesNothingWhateverTheTime) {
    Estilos t(0);
    t.clique(t.iPan, 300, 150);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    EXPECT_EQ(t.pan->GetState(), VTKIS_NONE) << "the second press is swallowed";
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    EXPECT_EQ(t.pan->GetState(), CImagemInteractorStyle::kEstadoJanelaNivel) << "a third acts as a first";
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    t.clique(t.iPan, 310, 150, false);  // a move between makes the next press an ordinary one
    EXPECT_EQ(t.pan->GetState(), CImagemInteractorStyle::kEstadoJanelaNivel);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
}

TEST(EstiloImagem, HandlesArePickedWithinTwelvePixelsAndACutLineBeatsTheCentreLine) {
    Estilos t;
    PanControle& c = t.p.pan;
    ASSERT_EQ(t.pan->getModo(), CImagemInteractorStyle::kModoCurva);
    c.inicioSerie1 = 10;                                              // the cuts away from the level line
    const double hBorda = c.deslocamentoFaixa + c.alturaCorte * 0.9;  // far from the centre line
    int x, y;
    t.tela(hBorda, c.comprimentoPan / 2, x, y);
    // The level line on a whole display column, so that the distances are exact.
    vtkRenderer* r = c.getRendererPan();
    r->SetDisplayPoint(x, y, 0);
    r->DisplayToWorld();
    c.posicaoAtual = r->GetWorldPoint()[1] / r->GetWorldPoint()[3];
    c.desenharLinhasCorte(true);
    const struct {
        int dx;
        int selecao;
    } casos[] = {{0, 1}, {12, 1}, {-12, 1}, {13, -1}, {-13, -1}};
    for (const auto& k : casos) {
        t.clique(t.iPan, x + k.dx, y, false);
        EXPECT_EQ(t.pan->getSelecao(), k.selecao) << k.dx;
        EXPECT_EQ(t.pan->GetState(), k.selecao >= 0 ? CImagemInteractorStyle::kEstadoFerramenta : VTKIS_NONE);
        t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
        EXPECT_EQ(t.pan->GetState(), VTKIS_NONE);
    }
    // Dragging the level line moves the current cut by the world movement.
    const double antes = c.posicaoAtual;
    t.clique(t.iPan, x, y, false);
    int x2, y2;
    t.tela(hBorda, antes + 5, x2, y2);
    t.mover(t.iPan, x2, y);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_NEAR(c.posicaoAtual, antes + 5, 0.5);

    // Where the first cut crosses the centre line, the cut line wins.
    const double meio = c.deslocamentoFaixa + c.alturaCorte / 2;
    t.tela(meio, c.inicioSerie1, x, y);
    t.clique(t.iPan, x, y, false);
    EXPECT_EQ(t.pan->getSelecao(), 3);
    EXPECT_EQ(t.pan->getSelecao2(), -1);
    const double altura = c.alturaTrabalho;
    t.tela(meio, c.inicioSerie1 + 4, x2, y2);
    t.mover(t.iPan, x2, y2);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_NEAR(c.inicioSerie1, 14, 0.5);
    EXPECT_EQ(c.alturaTrabalho, altura) << "the centre line was not dragged";
    // On the centre line alone, only it is picked.
    t.tela(meio, c.comprimentoPan * 0.8, x, y);
    t.clique(t.iPan, x, y, false);
    EXPECT_EQ(t.pan->getSelecao(), -1);
    EXPECT_EQ(t.pan->getSelecao2(), 2);
    c.limparSelecaoEstilos();  // a tool change forgets the picks
    EXPECT_EQ(t.pan->getSelecao2(), -1);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
}

TEST(EstiloImagem, SeriesDragOfTenPixelsMovesOneSpacingAndTheRepositionOptionPutsItBack) {
    Estilos t;
    PanControle& c = t.p.pan;
    ASSERT_TRUE(c.getRendererCortes());
    // A press on a tile of the page.
    int x, y;
    double p[3];
    ASSERT_TRUE(pontoDoCorte(t, 0, 15, 20, x, y, p));
    for (bool reposicionar : {false, true}) {
        c.reposicionarCortes = reposicionar;
        c.inicioSerie1 = 20;
        t.clique(t.interactorCortes, x, y, false);
        ASSERT_TRUE(t.cortes->getArrastandoSerie());
        t.mover(t.interactorCortes, x, y - 10);  // 10 pixels down
        EXPECT_NEAR(c.inicioSerie1, 20 + c.espacamentoCortes(), 1e-9);
        t.mover(t.interactorCortes, x, y + 10);  // 20 up
        EXPECT_NEAR(c.inicioSerie1, 20 - c.espacamentoCortes(), 1e-9);
        t.interactorCortes->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
        EXPECT_FALSE(t.cortes->getArrastandoSerie());
        EXPECT_EQ(t.cortes->GetState(), VTKIS_NONE);
        EXPECT_NEAR(c.inicioSerie1, reposicionar ? 20 : 20 - c.espacamentoCortes(), 1e-9) << reposicionar;
    }
    // Outside every tile nothing is dragged.
    for (CorteMosaico& m : c.cortesMosaico) m.valido = false;
    t.clique(t.interactorCortes, x, y, false);
    EXPECT_FALSE(t.cortes->getArrastandoSerie());
    t.interactorCortes->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    for (CorteMosaico& m : c.cortesMosaico) m.valido = true;
}

TEST(EstiloImagem, TheWheelStepsTheSeriesOfTheMouseSideInvertedInLayoutTwo) {
    Estilos t;
    PanControle& c = t.p.pan;
    const struct {
        int layout, series, x;
        unsigned long evento;
        double d1, d2;
    } casos[] = {
        {0, 1, 350, vtkCommand::MouseWheelForwardEvent, -1, 0},
        {0, 1, 350, vtkCommand::MouseWheelBackwardEvent, 1, 0},
        {0, 2, 350, vtkCommand::MouseWheelForwardEvent, 0, -1},  // right half: the second series
        {0, 2, 50, vtkCommand::MouseWheelForwardEvent, -1, 0},
        {2, 2, 350, vtkCommand::MouseWheelBackwardEvent, 1, 0},  // layout 2: the left one
        {2, 2, 50, vtkCommand::MouseWheelBackwardEvent, 0, 1},
    };
    for (const auto& k : casos) {
        c.layout = k.layout;
        c.series = k.series;
        c.distanciaCortes = 2;
        c.inicioSerie1 = 20;
        c.inicioSerie2 = 60;
        t.interactorCortes->SetEventInformation(k.x, 150);
        t.interactorCortes->InvokeEvent(k.evento);
        EXPECT_EQ(c.inicioSerie1, 20 + 2 * k.d1) << k.layout << " " << k.series << " " << k.x;
        EXPECT_EQ(c.inicioSerie2, 60 + 2 * k.d2) << k.layout << " " << k.series << " " << k.x;
    }
    // Every change of the cut positions asks the window to refresh its scroll bar.
    EXPECT_TRUE(t.p.e.ouvinte.comandos.contains("updateSBRCortes "));
}

TEST(EstiloImagem, DrawingsAreMadeMovedAndDeletedOnBothPanoramicPanes) {
    Estilos t;
    PanControle& c = t.p.pan;
    CEditorDesenhos* e = t.p.e.cortes->editorDesenhos;
    ASSERT_TRUE(e);
    *t.p.e.cortes->textoPaciente = QStringLiteral("Paciente A");
    const auto mundo = [](vtkRenderer* r, int x, int y) {
        r->SetDisplayPoint(x, y, 0);
        r->DisplayToWorld();
        const double* w = r->GetWorldPoint();
        return std::array<double, 2>{w[0] / w[3], w[1] / w[3]};
    };
    // A line on the panoramic: from the press to the release, on cut 0;
    // the dictation waiting for a drawing takes it.
    t.p.e.estudo.contextoPendente = true;
    c.setTipoDesenho(2);
    // Away from the centre line along the middle of the pane and from the cuts.
    t.clique(t.iPan, 200, 120, false);
    ASSERT_EQ(e->desenhos.size(), 1);
    EXPECT_TRUE(t.pan->getNovoDesenho());
    t.mover(t.iPan, 260, 140);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_EQ(t.pan->GetState(), VTKIS_NONE);
    CDesenho* linha = e->desenhos.first();
    EXPECT_EQ(linha->lado, 4);
    EXPECT_EQ(linha->corte, 0);
    const auto a = mundo(c.getRendererPan(), 200, 120), b = mundo(c.getRendererPan(), 260, 140);
    EXPECT_NEAR(linha->x, a[0], 1e-6);
    EXPECT_NEAR(linha->y, a[1], 1e-6);
    EXPECT_NEAR(linha->x2, b[0], 1e-6);
    EXPECT_NEAR(linha->y2, b[1], 1e-6);
    EXPECT_EQ(linha->texto, QStringLiteral("Paciente A"));
    EXPECT_TRUE(t.p.e.ouvinte.adicionados.contains(qMakePair(6, 0))) << "the drawing's context phase opened";
    t.p.e.estudo.contextoPendente = false;

    // On the cross-sections the drawing lies on the cut under the press,
    // relative to its cell; Control leaves its text empty.
    ASSERT_GE(c.cortesMosaico.size(), 2u);
    const CorteMosaico& tile = c.cortesMosaico[1];
    int cx, cy;
    double p3[3];
    ASSERT_TRUE(pontoDoCorte(t, 1, 12, 18, cx, cy, p3));
    t.clique(t.interactorCortes, cx, cy, false, 1);
    t.interactorCortes->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    ASSERT_EQ(e->desenhos.size(), 2);
    CDesenho* corte = e->desenhos.last();
    EXPECT_EQ(corte->lado, 8);
    EXPECT_DOUBLE_EQ(corte->corte, tile.posicao);
    EXPECT_NEAR(corte->x, mundo(c.getRendererCortes(), cx, cy)[0] - tile.x0, 1e-6);
    EXPECT_NEAR(corte->y, mundo(c.getRendererCortes(), cx, cy)[1] - tile.y0, 1e-6);
    EXPECT_TRUE(corte->texto.isEmpty());
    EXPECT_FALSE(t.cortes->getArrastandoSerie()) << "a drawing tool never drags the series";

    // Without a drawing tool a press on the line moves it whole.
    c.setTipoDesenho(0);
    const double x0 = linha->x, x20 = linha->x2;
    t.clique(t.iPan, 230, 130, false);
    ASSERT_TRUE(t.pan->getMoverDesenho());
    ASSERT_EQ(e->desenhoAtual, linha);
    t.mover(t.iPan, 230, 110);
    t.iPan->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    const double dx = mundo(c.getRendererPan(), 230, 110)[0] - mundo(c.getRendererPan(), 230, 130)[0];
    ASSERT_GT(std::abs(dx), 1);
    EXPECT_NEAR(linha->x, x0 + dx, 1e-6);
    EXPECT_NEAR(linha->x2, x20 + dx, 1e-6);
    // Delete removes the selected drawing of its pane.
    t.iPan->SetEventInformation(230, 110, 0, 0, 0, 0, "Delete");
    t.iPan->InvokeEvent(vtkCommand::KeyPressEvent);
    EXPECT_EQ(e->desenhos.size(), 1);
    EXPECT_FALSE(e->desenhos.contains(linha));
}

TEST(EstiloImagem, ModesKeysAndWheelOutsideThePanoramic) {
    auto estilo = vtkSmartPointer<CImagemInteractorStyle>::New();
    estilo->SetInteractionMode(40);
    EXPECT_EQ(estilo->GetInteractionMode(), 4) << "only setModo stores 40";
    estilo->setModo(40);
    EXPECT_EQ(estilo->GetInteractionMode(), 40);
    std::ostringstream texto;
    estilo->Print(texto);
    EXPECT_NE(texto.str().find("Interaction Mode: Unknown"), std::string::npos);
    EXPECT_STREQ(estilo->GetClassName(), "CImagemInteractorStyle");

    // A skull-like window: a renderer, no panoramic controller.
    auto janela = janelaPan(200, 200);
    vtkNew<vtkRenderer> r;
    janela->AddRenderer(r);
    vtkNew<vtkGenericRenderWindowInteractor> i;
    i->SetRenderWindow(janela);
    i->SetInteractorStyle(estilo);
    r->GetActiveCamera()->ParallelProjectionOn();
    r->GetActiveCamera()->SetParallelScale(10);
    int saidas = 0;
    vtkNew<vtkCallbackCommand> saida;
    saida->SetClientData(&saidas);
    saida->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
    i->AddObserver(vtkCommand::ExitEvent, saida);
    for (char k : {'e', 'E', 's', 'v', 'c'}) {
        i->SetEventInformation(100, 100, 0, 0, k);
        i->InvokeEvent(vtkCommand::CharEvent);
    }
    EXPECT_EQ(saidas, 0) << "\"e\" never closes the pane";
    i->SetEventInformation(100, 100);
    i->InvokeEvent(vtkCommand::MouseWheelForwardEvent);
    EXPECT_EQ(r->GetActiveCamera()->GetParallelScale(), 10) << "mode 40 without a controller: nothing";
    estilo->SetInteractionMode(2);
    i->InvokeEvent(vtkCommand::MouseWheelForwardEvent);
    EXPECT_LT(r->GetActiveCamera()->GetParallelScale(), 10) << "mode 2 zooms";
    // "h" and "p" are the panoramic's: without one they do nothing (and do not crash).
    i->SetEventInformation(100, 100, 0, 0, 'h', 0, "h");
    i->InvokeEvent(vtkCommand::KeyPressEvent);
}

}  // namespace

TEST(EstiloImagem, AnAltPressOnACutMovesTheSlicePlanesThereAndDrawsNothing) {
    Estilos t;
    PanControle& c = t.p.pan;
    ASSERT_GE(c.cortesMosaico.size(), 2u);
    c.setTipoDesenho(2);
    CEditorDesenhos* e = t.p.e.cortes->editorDesenhos;
    const int antes = e->desenhos.size();
    int x, y;
    double p[3];
    ASSERT_TRUE(pontoDoCorte(t, 1, 10, 25, x, y, p));
    t.interactorCortes->SetAltKey(1);
    t.clique(t.interactorCortes, x, y);
    t.interactorCortes->SetAltKey(0);
    EXPECT_EQ(e->desenhos.size(), antes) << "no drawing started";
    const Ponto3d centro = t.p.e.cortes->centroCortes();
    EXPECT_NEAR(t.p.e.cortes->axial->posicaoCorte(), p[2], 1e-6);
    EXPECT_NEAR(centro.z, p[2], 1e-6);
    // Without Alt the same press starts a line.
    int x2, y2;
    double q[3];
    ASSERT_TRUE(pontoDoCorte(t, 1, 20, 10, x2, y2, q));
    t.clique(t.interactorCortes, x2, y2);
    EXPECT_EQ(e->desenhos.size(), antes + 1);
}

TEST(EstiloImagem, MarkedCurvePointsMakeACanalOrAnImplantOfTheTemplatesLength) {
    const struct {
        double comprimento;
        const char* nome;
        int pontos;  // after three marks on three cuts
    } casos[] = {{0, "Canal 1", 3}, {10, "Implante", 2}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        Estilos t;
        CVolumeCTR& s = t.p.e.estudo;
        ASSERT_TRUE(s.atorCanal && s.elementos);
        s.atorCanal->nome = QStringLiteral("Canal 1");
        s.atorCanal->comprimento = k.comprimento;
        s.atorCanal->cor = 0x00ff00;
        s.atorCanal->espessura = 1.5;
        PerfilDisplay perfil;
        perfil.canalMandibular = false;
        s.perfilDisplay = &perfil;
        // A canal being marked (the curve tool, no curve in progress on the
        // slice views): the cuts take its points.
        t.p.e.cortes->corteClicado = t.p.e.cortes->axial;
        t.p.e.cortes->setFerramenta(4);
        t.p.e.cortes->iniciarCurvas();
        ASSERT_TRUE(t.p.e.cortes->temSobreposicao());
        const int n0 = s.elementos->elementos.size();
        double primeiro[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            int x, y;
            double p[3];
            ASSERT_TRUE(pontoDoCorte(t, i, 12, 15 + 4 * i, x, y, p));
            if (i == 0) std::copy(p, p + 3, primeiro);
            t.clique(t.interactorCortes, x, y);
        }
        ASSERT_EQ(s.elementos->elementos.size(), n0 + 1) << "one element takes every mark";
        CAtor* a = s.elementos->elementos.last();
        EXPECT_EQ(a->nome, QString::fromLatin1(k.nome));
        EXPECT_EQ(a->lado, 3);
        EXPECT_EQ(a->cor, 0x00ff00);
        EXPECT_DOUBLE_EQ(a->espessura, 1.5);
        EXPECT_EQ(t.cortes->getIndiceImplante(), n0);
        ASSERT_EQ(a->curva->itens.size(), k.pontos);
        EXPECT_NEAR(a->curva->itens.at(0).x, primeiro[0], 1e-6);
        EXPECT_NEAR(a->curva->itens.at(0).z, primeiro[2], 1e-6);
        if (k.comprimento > 0) {
            EXPECT_DOUBLE_EQ(a->comprimento, 10);
            EXPECT_NEAR(a->curva->itens.at(1).z, primeiro[2] + 10, 1e-6);
        }
        EXPECT_TRUE(perfil.canalMandibular);
        EXPECT_GE(t.p.e.ouvinte.canais, 1);
        EXPECT_TRUE(s.alterado);
        EXPECT_EQ(t.p.e.cortes->editorDesenhos->desenhos.size(), 0) << "marks are no drawings";
        // A new curve of the controller: the next mark starts a new element.
        t.p.pan.novaCurva();
        EXPECT_EQ(t.cortes->getIndiceImplante(), -1);
        int x, y;
        double p[3];
        ASSERT_TRUE(pontoDoCorte(t, 1, 20, 30, x, y, p));
        t.clique(t.interactorCortes, x, y);
        EXPECT_EQ(s.elementos->elementos.size(), n0 + 2);
        EXPECT_EQ(t.cortes->getIndiceImplante(), n0 + 1);
        s.perfilDisplay = nullptr;
        t.p.e.cortes->corteClicado = nullptr;
    }
}

TEST(EstiloImagem, TheBrushToolsOpenAndCloseAStrokeWithoutPainting) {
    Estilos t(17);
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    auto mascara = vtkSmartPointer<vtkImageData>::New();
    mascara->SetDimensions(8, 8, 8);
    mascara->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    mascara->GetPointData()->GetScalars()->Fill(0);
    motor.Initialize(&t.p.e.estudo, mascara);
    while (motor.Undo()) {
    }
    int avisos = 0;
    motor.SetMaskModifiedCallback([&](vtkImageData*) { ++avisos; });
    for (vtkRenderWindowInteractor* i : {t.iPan, static_cast<vtkRenderWindowInteractor*>(t.interactorCortes)}) {
        t.clique(i, 200, 150, false);
        EXPECT_TRUE(motor.IsBrushStrokeActive());
        t.mover(i, 220, 160);
        i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
        EXPECT_FALSE(motor.IsBrushStrokeActive());
    }
    // No dab was applied; each release flushes the mask once all the same.
    EXPECT_EQ(avisos, 2);
    const auto* v = static_cast<const unsigned char*>(mascara->GetScalarPointer());
    EXPECT_EQ(std::count(v, v + 512, 0), 512);
    EXPECT_TRUE(motor.Undo()) << "each stroke saved its undo snapshot";
    EXPECT_TRUE(motor.Undo());
    EXPECT_FALSE(motor.Undo());
    motor.SetMaskModifiedCallback(nullptr);
    motor.Initialize(&t.p.e.estudo, nullptr);
}
