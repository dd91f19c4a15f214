// The study's layer over a view, painted onto a recording device of the
// test's own (every line, arc, polygon and text it is handed, with the pen
// it came with) and, once, onto the phantom's 3D pane for pixel probes.
// The analysis is synthetic: landmarks marked at known places and factors
// made here.
#include "app/Geometria.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "drawings/FazDesenho.h"
#include "stores/CAtor.h"
#include "stores/CRelatorios.h"
#include "stores/RelatorioDetalhe.h"
#include "stores/Template.h"
#include "support/AmbienteTeste.h"
#include "support/estudo/EstudoControlador.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QDir>

#include <vtkBrush.h>
#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkContextDevice2D.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPNGWriter.h>
#include <vtkPen.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTextProperty.h>
#include <vtkTubeFilter.h>
#include <vtkVolume.h>
#include <vtkWindowToImageFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ozra::teste::EstudoComPontos;

namespace {

// One segment in device coordinates, with the RGBA colour it would have been drawn in, whether
// that came from the points or from the pen.
struct Linha {
    float x0, y0, x1, y1;
    unsigned char cor[4];
};
// Centre, horizontal radius and the two angles exactly as the layer passed them, in degrees and
// not normalised, so a test can tell 0 to 359 from 359 to 0.
struct Arco {
    float x, y, r, de, ate;
};
// The font size is copied at the time of the call, because the text property is shared and the
// next string may change it.
struct Texto {
    float x, y;
    std::string texto;
    int fonte;
};

/// Keeps what it is asked to draw; draws nothing.
class Gravador : public vtkContextDevice2D {
public:
    static Gravador* New();
    vtkTypeMacro(Gravador, vtkContextDevice2D);
    std::vector<Linha> linhas;
    std::vector<Arco> arcos;
    std::vector<Texto> textos;
    // chamadasLinhas counts calls and linhas holds segments, so comparing the two shows whether
    // lines were sent in a batch. quadros is the part of polilinhas that closes into a rectangle.
    int polilinhas = 0, quadros = 0, chamadasLinhas = 0;

    // Coordinates come interleaved as x, y, so the fifth point sits at p[8] and p[9]. Only the
    // counts are kept: a poly line adds nothing to linhas and so nothing to linhasDaCor.
    void DrawPoly(float* p, int n, unsigned char*, int) override {
        ++polilinhas;
        // A rectangle's outline comes as a closed poly line of 5 points.
        if (n == 5 && p[0] == p[8] && p[1] == p[9]) ++quadros;
    }
    // n counts points, not segments, and each pair of points is one line. With n = 4 the loop
    // takes f[0..3] and then f[4..7]; an odd last point is dropped.
    void DrawLines(float* f, int n, unsigned char* cores, int nc) override {
        ++chamadasLinhas;
        for (int i = 0; i + 1 < n; i += 2) {
            Linha l{f[2 * i], f[2 * i + 1], f[2 * i + 2], f[2 * i + 3], {0, 0, 0, 0}};
            // Per-point colours win when they have four components, and the segment takes the
            // colour of its first end: for i = 2 that is bytes 8 to 11. Otherwise the pen's RGB
            // and opacity at this moment are stored.
            for (int k = 0; k < 4; ++k)
                l.cor[k] = cores && nc == 4 ? cores[4 * i + k] : (k < 3 ? Pen->GetColor()[k] : Pen->GetOpacity());
            linhas.push_back(l);
        }
    }
    void DrawPoints(float*, int, unsigned char*, int) override {}
    void DrawPointSprites(vtkImageData*, float*, int, unsigned char*, int) override {}
    void DrawMarkers(int, bool, float*, int, unsigned char*, int) override {}
    void DrawEllipseWedge(float, float, float, float, float, float, float, float) override {}
    // The vertical radius is dropped, so an ellipse and a circle of the same width are recorded
    // alike.
    void DrawEllipticArc(float x, float y, float rx, float, float de, float ate) override {
        arcos.push_back({x, y, rx, de, ate});
    }
    void DrawString(float* p, const vtkStdString& s) override {
        textos.push_back({p[0], p[1], s, TextProp->GetFontSize()});
    }
    // The bounds are filled with zeros rather than left alone, so a caller that reads them back
    // gets defined values; text simply measures as having no size.
    void ComputeStringBounds(const vtkStdString&, float b[4]) override { b[0] = b[1] = b[2] = b[3] = 0; }
    void DrawString(float*, const vtkUnicodeString&) override {}
    void ComputeStringBounds(const vtkUnicodeString&, float b[4]) override { b[0] = b[1] = b[2] = b[3] = 0; }
    void ComputeJustifiedStringBounds(const char*, float b[4]) override { b[0] = b[1] = b[2] = b[3] = 0; }
    void DrawMathTextString(float*, const vtkStdString&) override {}
    void DrawImage(float[2], float, vtkImageData*) override {}
    void DrawImage(const vtkRectf&, vtkImageData*) override {}
    void DrawQuad(float*, int) override {}
    void SetColor4(unsigned char[4]) override {}
    void SetTexture(vtkImageData*, int) override {}
    void SetPointSize(float) override {}
    void SetLineWidth(float) override {}
    void SetLineType(int) override {}
    void SetMatrix(vtkMatrix3x3*) override {}
    void GetMatrix(vtkMatrix3x3*) override {}
    void MultiplyMatrix(vtkMatrix3x3*) override {}
    void PushMatrix() override {}
    void PopMatrix() override {}
    void SetClipping(int*) override {}
    void EnableClipping(bool) override {}

    // The match is exact, blanks included: the zoom label is found only with its six leading
    // spaces and its trailing one.
    bool temTexto(const std::string& t) const {
        for (const Texto& x : textos)
            if (x.texto == t) return true;
        return false;
    }
    // Returns the first match, pointing into textos, so the result is valid only while the
    // recorder lives and receives no more text. Null when nothing matches, hence the ASSERT_TRUE
    // before its fields are read.
    const Texto* texto(const std::string& t) const {
        for (const Texto& x : textos)
            if (x.texto == t) return &x;
        return nullptr;
    }
    // Compares RGB only; opaque and translucent segments of one colour are counted together.
    int linhasDaCor(int r, int g, int b) const {
        int n = 0;
        for (const Linha& l : linhas)
            if (l.cor[0] == r && l.cor[1] == g && l.cor[2] == b) ++n;
        return n;
    }
};
vtkStandardNewMacro(Gravador);

/// A study with its 3D view (renderer 300 x 200, parallel camera of scale
/// 50: zoom 2) and a second renderer standing for a slice view, the
/// landmarks 1 (10, 0, 0), 2 (10, 20, 0), 3 (30, 0, 0) and an analysis of
/// kind 0 that the tests fill.
class Camada : public ::testing::Test {
protected:
    // The order matters: the view needs the study, the layers need the renderers, and the analysis
    // must be shown before item() can append to it through relatorioAtual.
    void SetUp() override {
        vista = std::make_unique<CVolume3d>(&e.estudo);
        e.estudo.volume3d = vista.get();
        if (!e.estudo.elementos) e.estudo.setListener(&e.ouvinte);
        // With an upper limit of 64 on each axis the halves lie at 32, which is what the landmark
        // colour tests rely on.
        e.estudo.limites[1] = 64;
        e.estudo.limites[3] = 64;
        e.estudo.limites[5] = 64;
        janela = vtkSmartPointer<vtkRenderWindow>::New();
        janela->SetSize(300, 200);
        janela->OffScreenRenderingOn();
        janela->AddRenderer(vista->renderizador);
        outro = vtkSmartPointer<vtkRenderer>::New();
        auto janela2 = vtkSmartPointer<vtkRenderWindow>::New();
        janela2->SetSize(300, 200);
        janela2->OffScreenRenderingOn();
        janela2->AddRenderer(outro);
        // A renderer does not hold a reference to its window, so the local smart pointer alone
        // would let the second window die at the end of SetUp and leave `outro` pointing at
        // nothing.
        janelas.push_back(janela2);
        // Both cameras get the same pose, so a world point lands on the same pixel in both views.
        // Scale 50 is half the visible height: 200 pixels over 100 units gives 2 pixels a unit,
        // and (10, 0, 0) lands near (130, 80).
        for (vtkRenderer* r : {vista->renderizador.Get(), outro.Get()}) {
            vtkCamera* c = r->GetActiveCamera();
            c->ParallelProjectionOn();
            c->SetFocalPoint(20, 10, 0);
            c->SetPosition(20, 10, 100);
            c->SetViewUp(0, 1, 0);
            c->SetParallelScale(50);
            // The clipping range is fitted to a fixed box, so it does not depend on what each
            // renderer happens to hold.
            r->ResetCameraClippingRange(-100, 100, -100, 100, -100, 100);
        }
        // The two layers share the study and differ only in their renderer, so a difference
        // between what they paint comes from which view they belong to.
        item3d = vtkSmartPointer<FazDesenho>::New();
        item3d->renderizador = vista->renderizador;
        item3d->volume = &e.estudo;
        itemCorte = vtkSmartPointer<FazDesenho>::New();
        itemCorte->renderizador = outro;
        itemCorte->volume = &e.estudo;
        e.marcar(1, 10, 0, 0);
        e.marcar(2, 10, 20, 0);
        e.marcar(3, 30, 0, 0);
        // Off from the start, so that only the tests that turn the border on find a rectangle
        // among the poly lines.
        perfil().borda = false;
        auto* rel = new CRelatorios();
        rel->tipo = 0;
        e.estudo.mostrarRelatorio(rel);
    }
    // Members are destroyed in reverse order, the view before the study. Clearing the raw pointer
    // first keeps the study from holding the address of a dead view.
    void TearDown() override { e.estudo.volume3d = nullptr; }
    PerfilDisplay& perfil() { return *e.estudo.perfilDisplay; }
    CRelatorios& analise() { return *e.estudo.relatorioAtual; }
    // Appends one row to the analysis. Rows are painted in the order they are added, and a row
    // with factor 0 and a landmark number stands for the landmark itself.
    void item(int fator, int ponto = 0, bool nome = false) {
        auto* d = new RelatorioDetalhe();
        d->fator = fator;
        d->ponto = ponto;
        d->mostraNomePonto = nome;
        analise().detalhes << d;
    }
    // Mind the two kinds: `tipo` chooses the calculation and goes to definirFator, while `kind`
    // ends up in the factor's own field named tipo. `ref` fills only the first of the four
    // references, the factor a point is measured against.
    CPontoCalculado* fator(int id, int tipo, std::array<int, 4> pontos, int ref = 0, int kind = 1,
                           QColor cor = QColor(255, 0, 0)) {
        CPontoCalculado* f = e.definirFator(id, tipo, pontos, {ref, 0, 0, 0});
        f->tipo = kind;
        f->cor = CorBinaria::deQColor(cor);
        f->espessura = 1;
        return f;
    }
    /// Paints `alvo` onto a fresh recorder.
    vtkSmartPointer<Gravador> pintar(FazDesenho* alvo) {
        // A new recorder for each call keeps counts from adding up over repeated paints. Paint has
        // to return true even when it has nothing to draw, as with a zero camera scale.
        auto g = vtkSmartPointer<Gravador>::New();
        auto c = vtkSmartPointer<vtkContext2D>::New();
        c->Begin(g);
        EXPECT_TRUE(alvo->Paint(c));
        c->End();
        return g;
    }
    /// The display point of a world point on the 3D renderer.
    std::array<double, 2> tela(double x, double y, double z, vtkRenderer* r) {
        // The renderer returns a pointer to its own buffer, which the next conversion overwrites,
        // so the two values are copied out. y grows upwards from the bottom of the window.
        r->SetWorldPoint(x, y, z, 1);
        r->WorldToDisplay();
        const double* d = r->GetDisplayPoint();
        return {d[0], d[1]};
    }

    EstudoComPontos e;
    std::unique_ptr<CVolume3d> vista;
    vtkSmartPointer<vtkRenderWindow> janela;
    std::vector<vtkSmartPointer<vtkRenderWindow>> janelas;
    vtkSmartPointer<vtkRenderer> outro;
    vtkSmartPointer<FazDesenho> item3d, itemCorte;
};

// The pixels per unit, 200 / (2 x 50) = 2 in this fixture, have no finite value at scale 0. The
// layer must then leave out everything, the border included, although that needs no world
// position.
TEST_F(Camada, ACameraOfParallelScaleZeroPaintsNothing) {
    fator(10, 5, {1, 2, 0, 0});
    item(10);
    perfil().borda = true;
    vista->renderizador->GetActiveCamera()->SetParallelScale(0);
    auto g = pintar(item3d);
    EXPECT_TRUE(g->linhas.empty());
    EXPECT_TRUE(g->textos.empty());
    EXPECT_EQ(g->polilinhas, 0);
    // The same with a scale: the line and the border are there.
    vista->renderizador->GetActiveCamera()->SetParallelScale(50);
    g = pintar(item3d);
    EXPECT_EQ(g->linhasDaCor(255, 0, 0), 1);
    EXPECT_EQ(g->quadros, 1);
}

TEST_F(Camada, ABrokenPointToLineFactorIsSkippedAndWhatFollowsStillPaints) {
    // The line factor 20 runs from landmark 2 to landmark 9, which was
    // never marked: the point-to-line factor 21 over it is skipped.
    fator(20, 5, {2, 9, 0, 0}, 0, 0);
    // Factor 20 serves only as the reference here and has no row of its own, so it cannot add
    // lines to the count.
    fator(21, 4, {3, 0, 0, 0}, 20, 1, QColor(0, 0, 255));
    fator(22, 5, {1, 2, 0, 0}, 0, 1, QColor(0, 255, 0));
    // The broken factor comes first on purpose: giving up on the whole paint there would also lose
    // the green line and the border.
    item(21);
    item(22);
    perfil().borda = true;
    auto g = pintar(item3d);
    EXPECT_EQ(g->linhasDaCor(0, 0, 255), 0);
    EXPECT_EQ(g->linhasDaCor(0, 255, 0), 1);
    EXPECT_EQ(g->quadros, 1) << "the border after the analysis";
    // Once landmark 9 is marked, the factor projects landmark 3 onto the
    // segment 2-9 (clamped) and draws to it.
    e.marcar(9, 10, -20, 0);
    // The reference now runs from (10, 20) to (10, -20), so the foot of (30, 0) is (10, 0), well
    // inside the segment. The blue line goes from about (170, 80) to (130, 80) on the display.
    g = pintar(item3d);
    ASSERT_EQ(g->linhasDaCor(0, 0, 255), 1);
    const auto p = tela(30, 0, 0, vista->renderizador), q = tela(10, 0, 0, vista->renderizador);
    Linha l{};
    for (const Linha& x : g->linhas)
        if (x.cor[2] == 255 && x.cor[0] == 0) l = x;
    EXPECT_NEAR(l.x0, p[0], 0.01);
    EXPECT_NEAR(l.x1, q[0], 0.01);
    EXPECT_NEAR(l.y1, q[1], 0.01);
}

TEST_F(Camada, TheFactorListIsWrittenIn3dOnlyWithTwoDecimalsAndTheUnit) {
    auto* f = fator(30, 5, {1, 2, 0, 0}, 0, 0);
    // The name is a plain char array in Latin-1, while the layer has to hand out UTF-8. The escape
    // ends after e2 because the next letter, n, is no hexadecimal digit.
    std::strcpy(f->nome, "Dist\xe2ncia");  // Latin-1 bytes
    fator(31, 7, {1, 2, 3, 0}, 0, 0);
    item(30);
    item(0, 1);  // a landmark: its line stays empty
    item(31);
    perfil().fatoresNo3d = true;
    auto g = pintar(item3d);
    const Texto* nome = g->texto(u8"Dist\u00e2ncia");
    ASSERT_TRUE(nome);
    // Names start at x 80 and values at x 10. The first line is at 200 - 20 = 180 and each row
    // takes 15 pixels, so the third row is at 150 and the landmark's empty line at 165.
    EXPECT_FLOAT_EQ(nome->x, 80);
    EXPECT_FLOAT_EQ(nome->y, 200 - 20);
    const Texto* valor = g->texto("20.00 mm");
    ASSERT_TRUE(valor);
    EXPECT_FLOAT_EQ(valor->x, 10);
    EXPECT_FLOAT_EQ(valor->y, 180);
    // Takes factor 31 as the last of the list, so a factor defined after it would break this
    // expectation. The number comes from the study itself: the test is about format and unit, not
    // about the angle's value.
    const std::string angulo = QString::number(e.estudo.calcularFatores(e.dados().fatores()->lista.last()), 'f', 2)
                                   .append(QString::fromUtf8(" \u00b0"))
                                   .toStdString();
    const Texto* segundo = g->texto(angulo);
    ASSERT_TRUE(segundo) << angulo;
    EXPECT_FLOAT_EQ(segundo->y, 180 - 30) << "the landmark's line is left empty";
    // A slice view's layer writes no list; nor does the 3D one with the
    // switch off.
    EXPECT_FALSE(pintar(itemCorte)->temTexto("20.00 mm"));
    perfil().fatoresNo3d = false;
    EXPECT_FALSE(pintar(item3d)->temTexto("20.00 mm"));
}

TEST_F(Camada, AThreeDLineFactorIsDrawnOnTheSlicesButNotIn3d) {
    // The segment lies across the line of sight and both cameras are alike, so it would show in
    // either view; only the kind of view can account for its absence in 3D.
    fator(40, 37, {1, 3, 0, 0}, 0, 1, QColor(255, 255, 0));
    item(40);
    EXPECT_EQ(pintar(itemCorte)->linhasDaCor(255, 255, 0), 1);
    EXPECT_EQ(pintar(item3d)->linhasDaCor(255, 255, 0), 0);
}

TEST_F(Camada, AnAngleDrawingOfType32WhoseSecondDirectionIsLargerGivesTwoArcsTheSecondEndingAt359) {
    // A at landmark 1, B straight up (landmark 2), C along +x (landmark 3).
    fator(50, 32, {1, 2, 3, 0});
    item(50);
    auto g = pintar(item3d);
    const auto a = tela(10, 0, 0, vista->renderizador), b = tela(10, 20, 0, vista->renderizador),
               c = tela(30, 0, 0, vista->renderizador);
    // The expected angles are computed from projected points, as the arcs are drawn in display
    // space and not in world space.
    const double a1 = 360 - anguloLinhaGrausQuadrante(a[0], a[1], b[0], b[1]);
    const double a2 = 360 - anguloLinhaGrausQuadrante(a[0], a[1], c[0], c[1]);
    ASSERT_GE(a2, a1) << "the case this fixture is for";
    ASSERT_EQ(g->arcos.size(), 2u);
    EXPECT_FLOAT_EQ(g->arcos[0].de, 0);
    EXPECT_NEAR(g->arcos[0].ate, a1, 1e-4);
    EXPECT_NEAR(g->arcos[1].de, a2, 1e-4);
    EXPECT_FLOAT_EQ(g->arcos[1].ate, 359);
    EXPECT_NEAR(g->arcos[0].x, a[0], 1e-3);
    // The radius is 25 times the zoom of 2, so 50 pixels, and grows with the zoom.
    EXPECT_FLOAT_EQ(g->arcos[0].r, 25 * 2);
    // Type 33 draws a single arc between the shifted angles.
    fator(51, 33, {1, 2, 3, 0});
    // The existing row is pointed at the new factor instead of adding another, which would leave
    // the two arcs of factor 50 in the count.
    analise().detalhes.first()->fator = 51;
    g = pintar(item3d);
    ASSERT_EQ(g->arcos.size(), 1u);
    // Both ends are shifted by the opening a2 - a1. With a1 = 100 and a2 = 130 the arc would run
    // from 130 to 160.
    EXPECT_NEAR(g->arcos[0].de, a1 + (a2 - a1), 1e-4);
    EXPECT_NEAR(g->arcos[0].ate, a2 + (a2 - a1), 1e-4);
}

TEST_F(Camada, CurveDistanceMarksAreLabelledFromTheFirstDistance) {
    auto* a = new CAtor();
    a->curva = std::make_shared<Template>();
    for (int i = 0; i <= 4; ++i) a->curva->adicionarPonto(0, 10 * i, 0, 0);
    a->tubo = vtkTubeFilter::New();
    // Labels are distances from the first mark, not from the start of the curve: 12 gives 0 and 17
    // gives 17 - 12 = 5, so a text "12" must not appear.
    a->marcas = {12, 17};
    a->cor = 0x00ff00;
    e.estudo.elementos->adicionar(a);
    auto g = pintar(item3d);
    EXPECT_TRUE(g->temTexto("0"));
    EXPECT_TRUE(g->temTexto("5"));
    EXPECT_FALSE(g->temTexto("12"));
    const Texto* zero = g->texto("0");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->fonte, 6) << "the FonteEndo default";
    // Hidden curve measurements: no marks.
    perfil().ocultarMedidasCurva = true;
    EXPECT_FALSE(pintar(item3d)->temTexto("5"));
    // The filter was made with a bare New, so the test releases that reference itself and then
    // clears the pointer, leaving nothing that could reach the filter through the actor.
    a->tubo->Delete();
    a->tubo = nullptr;
}

TEST_F(Camada, TheGridHas600LinesEachWayOneInTenOpaque) {
    CCortesMPR cortes(&e.estudo);
    // The slices object lives on this test's stack; the pointer is set back to null at the end,
    // before the object goes out of scope.
    e.estudo.cortes = &cortes;
    perfil().grades = true;
    auto g = pintar(item3d);
    int verticais = 0, horizontais = 0, opacasV = 0, opacasH = 0;
    for (const Linha& l : g->linhas) {
        // Half grey is 127.5 on the 0 to 255 scale, so either rounding is accepted.
        if (l.cor[0] != 127 && l.cor[0] != 128) continue;
        if (l.x0 == l.x1) {
            ++verticais;
            if (l.cor[3] == 255) ++opacasV;
        } else if (l.y0 == l.y1) {
            ++horizontais;
            if (l.cor[3] == 255) ++opacasH;
        }
    }
    EXPECT_EQ(verticais, 600);
    EXPECT_EQ(horizontais, 600);
    // One line in ten of 600 gives 60 in each direction.
    EXPECT_EQ(opacasV, 60);
    EXPECT_EQ(opacasH, 60);
    EXPECT_LE(g->chamadasLinhas, 2) << "the grid goes to the device in one batch";
    // Not in a capture, not on a slice view.
    perfil().capturando = true;
    EXPECT_TRUE(pintar(item3d)->linhas.empty());
    perfil().capturando = false;
    EXPECT_TRUE(pintar(itemCorte)->linhas.empty());
    e.estudo.cortes = nullptr;
}

TEST_F(Camada, BoxLandmarkColoursPlaneMessageBorderAndZoom) {
    // The volume box: 12 white edges from the origin to the prop's maxima.
    perfil().contornoImagem = true;
    perfil().borda = true;
    perfil().modoLeitura = 2;
    auto* marcado = new RegistroPonto();
    // Against the halves at 32: x 50 and z 40 lie above, y 10 below. The colours are read back by
    // the pixel test, which marks a landmark at the same place.
    marcado->tipo = 6;
    marcado->x = 50;  // beyond half of x: red 1
    marcado->y = 10;  // green 0.5
    marcado->z = 40;  // blue 1
    e.pontos.lista1 << marcado;
    perfil().mostrarTodosPontos = true;
    fator(60, 20, {1, 0, 0, 0}, 999);  // a point to a plane that does not exist
    item(60);
    auto g = pintar(item3d);
    // The border is white too but arrives as a poly line, which the recorder counts apart, so it
    // cannot inflate this number.
    int brancas = g->linhasDaCor(255, 255, 255);
    EXPECT_EQ(brancas, 0) << "no volume prop yet: no box";
    EXPECT_TRUE(g->temTexto("Faltando pontos para o plano"));
    EXPECT_EQ(g->quadros, 1);
    EXPECT_TRUE(g->temTexto("      Zoom : 2 "));
    const Texto* zoom = g->texto("      Zoom : 2 ");
    ASSERT_TRUE(zoom);
    EXPECT_FLOAT_EQ(zoom->x, 40);
    EXPECT_FLOAT_EQ(zoom->y, 200 - 20);
    // The phantom's volume prop: its box.
    vtkNew<vtkImageData> img;
    // Eight samples 4 apart span 28 units on each axis. The voxel values stay unset because only
    // the extent of the volume matters for the box.
    img->SetDimensions(8, 8, 8);
    img->SetSpacing(4, 4, 4);
    img->AllocateScalars(VTK_SHORT, 1);
    e.estudo.estagioImagem->SetInputData(img);
    e.estudo.mapperVolume->SetInputConnection(e.estudo.estagioImagem->GetOutputPort());
    // The prop takes its bounds from its mapper's input, so the image, the stage and the mapper
    // must be connected before the layer can find a box.
    e.estudo.volume->SetMapper(e.estudo.mapperVolume);
    g = pintar(item3d);
    EXPECT_EQ(g->linhasDaCor(255, 255, 255), 12);
    // On a slice view: no box border or zoom, the landmark and the message
    // still.
    g = pintar(itemCorte);
    EXPECT_EQ(g->quadros, 0);
    EXPECT_FALSE(g->temTexto("      Zoom : 2 "));
    EXPECT_TRUE(g->temTexto("Faltando pontos para o plano"));
}

// Pixel probes: the 3D pane rendered with the layer in its context scene,
// black behind, the border on and a red kind-1 line between two landmarks.
TEST_F(Camada, PixelsOfTheBorderTheFactorLineAndTheLandmarkOnThePane) {
    vista->renderizador->SetBackground(0, 0, 0);
    vista->renderizador->GradientBackgroundOff();
    // Here the view's own overlay does the painting, in a real render; item3d and the recorder
    // take no part.
    vista->criarOverlay3d();
    perfil().borda = true;
    fator(70, 5, {1, 3, 0, 0}, 0, 1, QColor(255, 0, 0));
    item(70);
    auto* marcado = new RegistroPonto();
    marcado->tipo = 6;
    marcado->x = 50;
    marcado->y = 10;
    marcado->z = 40;
    e.pontos.lista1 << marcado;
    perfil().mostrarTodosPontos = true;
    // Without multisampling a one-pixel line is not blended with the black behind it, which would
    // pull the probes under their thresholds.
    janela->SetMultiSamples(0);
    janela->Render();
    vtkNew<vtkWindowToImageFilter> captura;
    captura->SetInput(janela);
    captura->ReadFrontBufferOff();
    captura->Update();
    vtkImageData* img = captura->GetOutput();
    // The picture is written for a person to look at; the checks read the image in memory and do
    // not depend on the file.
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/camada-analise";
    QDir().mkpath(pasta);
    vtkNew<vtkPNGWriter> png;
    png->SetFileName((pasta + "/camada-3d.png").toLocal8Bit().constData());
    png->SetInputData(img);
    png->Write();
    // Image rows count from the bottom like display coordinates, so the results of tela can be
    // used as indices without turning y over.
    const auto px = [&](int x, int y) {
        auto* p = static_cast<unsigned char*>(img->GetScalarPointer(x, y, 0));
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The border: white one pixel in from the edge, black inside.
    const auto claro = [&](int x0, int y0, int x1, int y1) {
        int maior = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) maior = std::max(maior, px(x, y)[0] + px(x, y)[1] + px(x, y)[2]);
        return maior;
    };
    EXPECT_GT(claro(150, 0, 150, 2), 600);
    EXPECT_GT(claro(0, 100, 2, 100), 600);
    EXPECT_GT(claro(150, 197, 150, 199), 600);
    EXPECT_LT(px(150, 10)[0], 40);
    // The factor line from (10, 0, 0) to (30, 0, 0): red in its middle.
    const auto m = tela(20, 0, 0, vista->renderizador);
    const auto c = px(static_cast<int>(std::lround(m[0])), static_cast<int>(std::lround(m[1])));
    EXPECT_GT(c[0], 150);
    EXPECT_LT(c[1], 80);
    // The landmark at (50, 10, 40): red 1, green 0.5, blue 1.
    const auto l = tela(50, 10, 40, vista->renderizador);
    const auto lp = px(static_cast<int>(std::lround(l[0])), static_cast<int>(std::lround(l[1])));
    EXPECT_GT(lp[0], 200);
    EXPECT_NEAR(lp[1], 128, 40);
    EXPECT_GT(lp[2], 200);
}

}  // namespace
