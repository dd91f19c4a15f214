// The cross-section page of the panoramic over the arch phantom: the tiles
// and their places along the curve (pixel checks of the arch's section in
// every tile), the mirrored tiles' look-ups, the section outlines of the cut
// lines, canals and point elements on the panoramic and in the tiles, the
// merged rebuild requests, and the overlay's rulers, joint blocks and axial
// position marks.
#include "PanoramicaArco.h"
#include "support/AmbienteTeste.h"
#include "support/ImpressoraPdf.h"
#include "support/SondaVideo.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "platform/GravacaoSegura.h"
#include "stores/CAtor.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "views/slices/CFastPanOverlay.h"
#include "views/slices/NitidezTela.h"
#include "views/slices/RotuloCorte.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/CapturaJanela.h"
#include "views/volume3d/quzVideo.h"
#include "volume/FiltrosImagem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

#include <functional>

#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyLine.h>
#include <vtkPropCollection.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkTextActor3D.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVectorText.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace ozra::teste;

namespace {

/// The arch study with the cross-section pane too, a display profile and a
/// visible mandibular-canal element (the overlay paints canals only then).
struct Pagina {
    explicit Pagina(bool montar = true) : p(false) {
        janelaCortes = janelaPan(600, 300);
        p.pan.setJanelaRenderCortes(janelaCortes);
        p.pan.setJanelaNivelCortes(1000, 500);
        p.e.estudo.perfilDisplay = &perfil;
        p.e.adicionar(3, 200);  // the axial view carries the position marks
        elemento.tipo = 14;
        p.e.estudo.elementos->elementos << &elemento;
        p.pan.pontosCurva(&p.curva.lista);
        p.pan.gerarSpline();
        if (montar) p.pan.montarCortes(true);
    }
    ~Pagina() {
        p.e.estudo.elementos->elementos.removeAll(&elemento);
        p.e.estudo.perfilDisplay = nullptr;
    }
    /// The pixel of the last cross-section frame at mosaic point (x, y).
    const unsigned char* pixelCortes(vtkImageData* q, double x, double y) const {
        vtkRenderer* r = p.pan.rendererCortes;
        r->SetWorldPoint(x, y, 0, 1);
        r->WorldToDisplay();
        const double* d = r->GetDisplayPoint();
        return static_cast<const unsigned char*>(
            q->GetScalarPointer(static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1])), 0));
    }
    /// The grey value of the mosaic itself at mosaic point (x, y) mm.
    double valorMosaico(double x, double y) const {
        return p.pan.mosaico->GetScalarComponentAsDouble(static_cast<int>(std::lround(x / 0.25)),
                                                         static_cast<int>(std::lround(y / 0.25)), 0, 0);
    }

    Panoramica p;
    PerfilDisplay perfil;
    CAtor elemento;
    vtkSmartPointer<vtkRenderWindow> janelaCortes;
};

/// Puts the page's study into the joint phase `fase` (the joint layout
/// with the crop on) and lays the series out; whether the joint layout
/// holds.
bool entrarFaseAtm(Pagina& g, CFases& fase) {
    PanControle& pan = g.p.pan;
    std::strcpy(fase.descricao, "ATM");
    pan.setLayoutCortes(2);
    g.p.e.estudo.faseAtual = &fase;
    g.p.e.estudo.recorteLigado = true;
    if (!pan.modoAtm()) return false;
    atualizarCurvaPan(&pan, false);
    return true;
}

/// A polyline through the U's middle line at height z, a point every half
/// millimetre or so (as a canal's centre line).
vtkSmartPointer<vtkPolyData> linhaArco(double z) {
    CurvaArco c;
    vtkNew<vtkPoints> pts;
    for (int i = 0; i + 1 < c.lista.size(); ++i) {
        const RegistroPonto* a = c.lista[i];
        const RegistroPonto* b = c.lista[i + 1];
        for (int k = 0; k < 16; ++k)
            pts->InsertNextPoint(a->x + (b->x - a->x) * k / 16, a->y + (b->y - a->y) * k / 16, z);
    }
    pts->InsertNextPoint(c.lista.back()->x, c.lista.back()->y, z);
    auto l = vtkSmartPointer<vtkPolyData>::New();
    l->SetPoints(pts);
    vtkNew<vtkCellArray> cel;
    cel->InsertNextCell(pts->GetNumberOfPoints());
    for (vtkIdType i = 0; i < pts->GetNumberOfPoints(); ++i) cel->InsertCellPoint(i);
    l->SetLines(cel);
    return l;
}

vtkSmartPointer<vtkPolyData> tubo(vtkPolyData* linha, double raio) {
    vtkNew<vtkTubeFilter> t;
    t->SetInputData(linha);
    t->SetRadius(raio);
    t->SetNumberOfSides(16);
    t->CappingOn();
    t->Update();
    auto s = vtkSmartPointer<vtkPolyData>::New();
    s->DeepCopy(t->GetOutput());
    return s;
}

void localParaMundo(vtkMatrix4x4* m, double x, double y, double out[3]) {
    const double l[4] = {x, y, 0, 1};
    double w[4];
    m->MultiplyPoint(l, w);
    std::copy(w, w + 3, out);
}

}  // namespace

TEST(CortesPan, TheDefaultPageCutsTheArchAtItsFourPositions) {
    Pagina g;
    PanControle& pan = g.p.pan;
    ASSERT_NE(pan.mosaico, nullptr);
    int d[3];
    pan.mosaico->GetDimensions(d);
    EXPECT_EQ(d[0], 4 * 120 + 3 * 2);
    EXPECT_EQ(d[1], 160);
    ASSERT_EQ(pan.numeroCortes(), 4);
    // The count of cuts, not their span, is centred on the curve.
    const double inicio = std::floor((pan.comprimentoPan - 4) / 2 + 0.5);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, inicio);
    EXPECT_DOUBLE_EQ(pan.inicioSerie2, inicio + 11);
    EXPECT_NEAR(pan.posicaoAtual, pan.comprimentoPan / 2, 1e-9);
    g.janelaCortes->Render();
    auto q = quadro(g.janelaCortes);
    salvarPanoramica(q, QStringLiteral("cortes-pagina.png"));
    // The wall (4 mm across, z 18..22) in every tile: at the tile's middle
    // across and at z 20, which is 44 - 20 = 24 mm up from the tile's lower
    // edge (the tile runs from z 44 at its bottom row to z 4).
    for (int i = 0; i < 4; ++i) {
        double x0 = 0, y0 = 0, posicao = 0;
        ASSERT_TRUE(pan.infoCorte(i, &x0, &y0, &posicao));
        EXPECT_DOUBLE_EQ(posicao, inicio + i);
        EXPECT_DOUBLE_EQ(x0, i * 30.5);
        EXPECT_DOUBLE_EQ(y0, 0);
        EXPECT_GE(g.valorMosaico(x0 + 15, y0 + 24), 1500) << i;
        for (double dx : {-6.0, 6.0}) EXPECT_LE(g.valorMosaico(x0 + 15 + dx, y0 + 24), 50) << i;
        for (double dy : {-8.0, 8.0}) EXPECT_LE(g.valorMosaico(x0 + 15, y0 + 24 + dy), 50) << i;
        EXPECT_GE(g.pixelCortes(q, x0 + 15, y0 + 24)[2], 200) << i;
        EXPECT_LE(g.pixelCortes(q, x0 + 5, y0 + 24)[2], 20) << i;
        // The tile's middle is the curve's point at the cut, at the working
        // height.
        double mundo[3], curva[3];
        ASSERT_TRUE(pan.pontoNoMosaico(x0 + 15, y0 + 20, mundo));
        pan.caminho->pontoNoParametro(posicao, curva);
        EXPECT_NEAR(mundo[0], curva[0], 1e-6);
        EXPECT_NEAR(mundo[1], curva[1], 1e-6);
        EXPECT_NEAR(mundo[2], kAlturaTrabalho, 1e-6);
        EXPECT_EQ(pan.rotulos[i]->texto1->GetInput(), QString::number(posicao, 'f', 1).toStdString());
    }
    double x = 0;
    EXPECT_FALSE(pan.pontoNoMosaico(200, 20, &x));
    EXPECT_FALSE(pan.corteNoPonto(30.25, 20, &x, nullptr, nullptr));  // the gap
    EXPECT_FALSE(pan.infoCorte(4, &x, &x, &x));
}

TEST(CortesPan, TileTicksStandOnTheRightAndBottomEdges) {
    aplicacao();
    PanControle pan;
    vtkPolyData* e = pan.escalaCorte;
    ASSERT_EQ(e->GetNumberOfLines(), 2 * 11);
    struct Caso {
        int k;
        double comprimento;
    };
    for (const Caso& c : {Caso{-5, 0.5}, Caso{-4, 0.25}, Caso{0, 0.5}, Caso{3, 0.25}, Caso{5, 0.5}}) {
        const vtkIdType i = 4 * (c.k + 5);
        double a[3], b[3], v0[3], v1[3];
        e->GetPoint(i, a);
        e->GetPoint(i + 1, b);
        e->GetPoint(i + 2, v0);
        e->GetPoint(i + 3, v1);
        EXPECT_NEAR(a[0], 30 - 0.4, 1e-5) << c.k;
        EXPECT_NEAR(a[0] - b[0], c.comprimento, 1e-5) << c.k;
        EXPECT_NEAR(a[1], c.k + 15, 1e-5) << c.k;
        EXPECT_NEAR(v0[0], c.k + 15, 1e-5) << c.k;
        EXPECT_NEAR(v0[1], 0, 1e-5) << c.k;
        EXPECT_NEAR(v1[1], c.comprimento, 1e-5) << c.k;
    }
}

TEST(CortesPan, CutLinesOnThePanoramicShowTheirColours) {
    Pagina g(false);
    PanControle& pan = g.p.pan;
    pan.setTamanhoCortes(30, 30);  // the band then lies inside the sheet: h 5 .. 35
    pan.montarCortes(true);
    // The current cut away from the marks (it starts among them).
    pan.posicaoAtual = 100;
    pan.desenharLinhasCorte(true);
    ASSERT_EQ(pan.linhasCorte->GetNumberOfCells(), 3 + 4 + 1);
    g.p.janela->Render();
    auto q = quadro(g.p.janela);
    // The pixel nearest to the line across or along which (h, s) lies, that
    // best matches `cor` (a line is one pixel wide).
    auto perto = [&](double h, double s, bool aoLongoDeS, const int cor[3]) {
        int px, py, melhor = 1 << 30;
        g.p.tela(h, s, px, py);
        for (int d = -2; d <= 2; ++d) {
            const int x = aoLongoDeS ? px : px + d, y = aoLongoDeS ? py + d : py;
            const auto* c = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
            int e = 0;
            for (int k = 0; k < 3; ++k) e += std::abs(c[k] - cor[k]);
            melhor = std::min(melhor, e);
        }
        return melhor;
    };
    const double f = pan.deslocamentoFaixa;
    const int vermelho[3] = {255, 0, 0}, amarelo[3] = {255, 255, 0}, cinza[3] = {128, 128, 128};
    // The marks: (179, 209, 230) at 120 / 255 over the black sheet.
    const int marca[3] = {84, 98, 108};
    EXPECT_LE(perto(f + pan.alturaCorte / 2, 10, true, vermelho), 40);
    EXPECT_LE(perto(f + pan.alturaCorte, 30, true, cinza), 60);
    EXPECT_LE(perto(f + 10, pan.posicaoAtual, false, amarelo), 40);
    EXPECT_LE(perto(f + 10, pan.inicioSerie1, false, marca), 40);
    EXPECT_LE(perto(f + 10, pan.inicioSerie1 + 3, false, marca), 40);
    EXPECT_GT(perto(f + 10, pan.inicioSerie1 + 6, false, marca), 60);  // four cuts only
}

TEST(CortesPan, AMirroredTileMapsItsLeftEdgeToTheCutsRightEnd) {
    Pagina g;
    PanControle& pan = g.p.pan;
    ASSERT_EQ(pan.numeroCortes(), 4);
    const CorteMosaico& t = pan.cortesMosaico[2];
    ASSERT_FALSE(t.direto);
    double esquerda[3], direitaCorte[3], esquerdaCorte[3];
    ASSERT_TRUE(pan.pontoNoMosaico(t.x0, t.y0 + 10, esquerda));
    localParaMundo(t.matriz, pan.larguraCorte, 10, direitaCorte);
    localParaMundo(t.matriz, 0, 10, esquerdaCorte);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(esquerda[k], direitaCorte[k], 1e-9);
    EXPECT_GT(std::sqrt(vtkMath::Distance2BetweenPoints(esquerda, esquerdaCorte)), 29.9);
    // The side text of a mirrored tile stands at its right.
    double pos[3];
    pan.rotulos[2]->texto2->GetPosition(pos);
    EXPECT_DOUBLE_EQ(pos[0], t.x0 + 30 - 2.5);
    EXPECT_EQ(std::string(pan.rotulos[2]->texto2->GetInput()), "V\nE");
}

TEST(CortesPan, PagesOfEveryShape) {
    struct Caso {
        int linhas, colunas, layout;
        int largura, altura, cortes;
    };
    for (const Caso& c : {Caso{1, 4, 0, 486, 160, 4}, Caso{3, 6, 0, 6 * 120 + 5 * 2, 3 * 160 + 2 * 2, 18},
                          Caso{1, 4, 2, 8 * 120 + 7 * 2, 160, 8}, Caso{2, 2, 1, 2 * 120 + 2, 2 * 160 + 2, 4}}) {
        Pagina g(false);
        PanControle& pan = g.p.pan;
        pan.setGradeCortes(c.linhas, c.colunas);
        pan.setLayoutCortes(c.layout);
        pan.montarCortes(true);
        ASSERT_NE(pan.mosaico, nullptr);
        int d[3];
        pan.mosaico->GetDimensions(d);
        EXPECT_EQ(d[0], c.largura) << c.layout << " " << c.colunas;
        EXPECT_EQ(d[1], c.altura);
        ASSERT_EQ(pan.numeroCortes(), c.cortes);
        if (c.layout == 2) {
            // Two series: series 1 in the right-hand block of columns.
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].x0, 4 * 30.5);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[4].x0, 0);
        }
        if (c.layout == 1) {
            // Horizontal cuts: never mirrored, the first one bottom right,
            // at z working height + 1 down to - 2.
            EXPECT_TRUE(pan.cortesMosaico[0].direto);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].x0, 30.5);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].y0, 0);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].posicao, kAlturaTrabalho + 1);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[3].posicao, kAlturaTrabalho - 2);
        }
        if (c.linhas == 3) {
            // Rows run from the top: the first tile is top left.
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].y0, 2 * 40.5);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[17].y0, 0);
            EXPECT_DOUBLE_EQ(pan.cortesMosaico[17].x0, 5 * 30.5);
            for (int i = 0; i < 18; ++i)
                EXPECT_GE(g.valorMosaico(pan.cortesMosaico[i].x0 + 15, pan.cortesMosaico[i].y0 + 24), 1500) << i;
        }
        // Fewer tiles on the next page: the surplus labels are hidden.
        pan.setGradeCortes(1, 1);
        pan.setLayoutCortes(0);
        atualizarCurvaPan(&pan, false);
        ASSERT_EQ(pan.numeroCortes(), 1);
        for (int i = 1; i < pan.rotulos.size(); ++i) EXPECT_FALSE(pan.rotulos[i]->texto1->GetVisibility()) << i;
    }
}

TEST(CortesPan, ACutBeyondTheCurveIsBlackAndHasNoWorldPoint) {
    Pagina g(false);
    PanControle& pan = g.p.pan;
    pan.setPosicaoInicial(-3);
    pan.montarCortes(true);
    // An unset (<= 0) first position is replaced by the automatic one.
    EXPECT_GT(pan.inicioSerie1, 0);
    pan.setPosicaoInicial(pan.comprimentoPan - 1.5);
    atualizarCurvaPan(&pan, false);
    ASSERT_EQ(pan.numeroCortes(), 4);
    double w[3];
    EXPECT_TRUE(pan.pontoNoMosaico(15, 20, w));
    EXPECT_FALSE(pan.pontoNoMosaico(2 * 30.5 + 15, 20, w));
    EXPECT_EQ(g.valorMosaico(2 * 30.5 + 15, 24), 0);
    EXPECT_EQ(g.valorMosaico(3 * 30.5 + 15, 24), 0);
}

TEST(CortesPan, RebuildRequestsMergeIntoTheLatest) {
    Pagina g;
    PanControle& pan = g.p.pan;
    const int antes = pan.paginasConstruidas;
    for (double inicio : {10.0, 20.0, 30.0}) {
        pan.setPosicaoInicial(inicio);
        pan.solicitarCortes(false);
    }
    EXPECT_EQ(pan.paginasConstruidas, antes);  // queued, not built yet
    QCoreApplication::processEvents();
    EXPECT_EQ(pan.paginasConstruidas, antes + 1);
    EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].posicao, 30);
    QCoreApplication::processEvents();
    EXPECT_EQ(pan.paginasConstruidas, antes + 1);
    // A request made inside a build (from a render) builds once more after
    // it, from the state of then.
    vtkNew<vtkCallbackCommand> reentrada;
    struct Estado {
        PanControle* pan;
        int vezes;
    } estado{&pan, 0};
    reentrada->SetClientData(&estado);
    reentrada->SetCallback([](vtkObject*, unsigned long, void* d, void*) {
        auto* s = static_cast<Estado*>(d);
        if (s->vezes++ > 0) return;
        s->pan->setPosicaoInicial(40);
        atualizarCurvaPan(s->pan, false);
    });
    g.janelaCortes->AddObserver(vtkCommand::StartEvent, reentrada);
    const int meio = pan.paginasConstruidas;
    atualizarCurvaPan(&pan, false);
    EXPECT_EQ(pan.paginasConstruidas, meio + 2);
    EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].posicao, 40);
    EXPECT_FALSE(pan.construindoCortes);
}

TEST(CortesPan, SectionOutlinesOnThePanoramicOfSectionTypes) {
    Pagina g;
    PanControle& pan = g.p.pan;
    pan.setPontosCurva(g.p.curva.lista);
    for (int tipo : {1, 2, 3}) {
        pan.centralizarCortes(tipo);
        pan.desenharLinhasCorte(true);
        vtkPolyData* l = pan.linhasCorte;
        ASSERT_EQ(l->GetNumberOfCells(), 3 + 4 * 4 + 1) << tipo;
        auto* cores = vtkArrayDownCast<vtkUnsignedCharArray>(l->GetCellData()->GetScalars());
        for (int k = 3; k < 3 + 16; ++k) EXPECT_EQ(cores->GetValue(4 * k + 2), 230);
        // The first outline: the section's corners through mundoParaPan.
        vtkSmartPointer<vtkMatrix4x4> m = matrizCorte(pan.caminhoSecundario, pan.inicioSerie1, pan.larguraCorte,
                                                      pan.alturaCorte, pan.alturaPan, tipo);
        ASSERT_NE(m, nullptr);
        double canto[3], esperado[3], obtido[3];
        localParaMundo(m, 0, 0, canto);
        pan.mundoParaPan(canto, esperado);
        l->GetPoint(2 * 3, obtido);
        EXPECT_NEAR(obtido[0], esperado[0], 1e-9) << tipo;
        EXPECT_NEAR(obtido[1], esperado[1], 1e-9) << tipo;
        EXPECT_DOUBLE_EQ(obtido[2], 0);
    }
    // Without a path nothing projects: the outlines are left out.
    PanControle vazio;
    const double p[3] = {1, 2, 3};
    double r[3];
    vazio.mundoParaPan(p, r);
    EXPECT_TRUE(std::isnan(r[0]));
}

TEST(CortesPan, WorldToPanoramicUnderAndBesideTheCurve) {
    Pagina g;
    PanControle& pan = g.p.pan;
    // A point under the curve: lateral distance 0, with the band centred
    // h = working height + sheet height / 2 - z.
    double c[3];
    pan.caminho->pontoNoParametro(60, c);
    const double p[3] = {c[0], c[1], 15};
    double r[3], b[3];
    pan.mundoParaPan(p, r);
    EXPECT_NEAR(r[0], kAlturaTrabalho + kAlturaPan / 2 - 15, 1e-9);
    EXPECT_NEAR(r[1], 60, 0.3);
    EXPECT_NEAR(r[2], -10, 0.3);
    pan.projecaoBruta(p, b);
    EXPECT_NEAR(b[1], kNz - 1 - 15, 1e-9);  // depth below the image's top
    // Inside the U (towards its centre) and outside it: opposite signs.
    const double dentro[3] = {48, 70 - 3, 15}, fora[3] = {48, 70 + 3, 15};
    pan.projecaoBruta(dentro, b);
    const double ladoDentro = b[0];
    pan.projecaoBruta(fora, b);
    EXPECT_NEAR(std::abs(ladoDentro), 3, 0.3);
    EXPECT_NEAR(std::abs(b[0]), 3, 0.3);
    EXPECT_LT(ladoDentro * b[0], 0);
    EXPECT_EQ(pan.projetarNaPan(nullptr, true, true, false), nullptr);
}

TEST(CortesPan, ACanalShowsOnThePanoramicAndInEveryTile) {
    Pagina g(false);
    PanControle& pan = g.p.pan;
    pan.setTamanhoCortes(30, 30);
    // Added before the first build: the projection already uses the band
    // the cut lines will set, (40 - 30) / 2.
    vtkSmartPointer<vtkPolyData> linha = linhaArco(12);
    pan.adicionarCanal(linha, 2.5, 0xFF0000, true, tubo(linha, 1.25), nullptr);
    ASSERT_EQ(pan.canais.size(), 1);
    ASSERT_NE(pan.canais[0].projecao, nullptr);
    double q[3];
    pan.canais[0].projecao->GetPoint(5, q);
    const double hCanal = kAlturaTrabalho + 5 + 15 - 12;
    EXPECT_NEAR(q[0], hCanal, 1e-9);
    EXPECT_DOUBLE_EQ(q[2], -0.25);
    ASSERT_NE(pan.canais[0].ator, nullptr);
    EXPECT_FALSE(pan.canais[0].ator->GetVisibility());
    pan.montarCortes(true);
    EXPECT_DOUBLE_EQ(pan.deslocamentoFaixa, 5);
    pan.canais[0].projecao->GetPoint(5, q);
    EXPECT_NEAR(q[0], hCanal, 1e-9);
    // On the panoramic: red marks along the whole curve at the canal's
    // height, none above the arch.
    g.p.janela->Render();
    auto f = quadro(g.p.janela);
    salvarPanoramica(f, QStringLiteral("canal-panoramica.png"));
    // (Clear of the cut marks and the current cut in the middle.)
    for (double frac : {0.1, 0.3, 0.9}) {
        int px, py;
        g.p.tela(hCanal, frac * pan.comprimentoPan, px, py);
        const auto* c = static_cast<const unsigned char*>(f->GetScalarPointer(px, py, 0));
        EXPECT_GE(c[0], 200) << frac;
        EXPECT_LE(c[1], 60) << frac;
        g.p.tela(hCanal - 4, frac * pan.comprimentoPan, px, py);
        EXPECT_LE(static_cast<const unsigned char*>(f->GetScalarPointer(px, py, 0))[0], 60);
    }
    // In every tile: the tube's section, centred across the cut; the tile
    // runs down from z 24 + 15 = 39, so z 12 is 27 mm up from its bottom.
    ASSERT_EQ(pan.poligonos.size(), 4);
    g.janelaCortes->Render();
    auto fc = quadro(g.janelaCortes);
    salvarPanoramica(fc, QStringLiteral("canal-cortes.png"));
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(pan.poligonos[i].size(), 1) << i;
        double sx = 0, sy = 0;
        for (const CirculoCorte& v : pan.poligonos[i][0].vertices) {
            sx += v.x;
            sy += v.y;
        }
        const int n = pan.poligonos[i][0].vertices.size();
        EXPECT_GT(n, 8);
        EXPECT_NEAR(sx / n, pan.cortesMosaico[i].x0 + 15, 0.4) << i;
        EXPECT_NEAR(sy / n, pan.cortesMosaico[i].y0 + 27, 0.4) << i;
        const unsigned char* c = g.pixelCortes(fc, pan.cortesMosaico[i].x0 + 15, pan.cortesMosaico[i].y0 + 27);
        EXPECT_GE(c[0], 200) << i;
        EXPECT_LE(c[1], 60) << i;
    }
    // Without the canal element in the scene the overlay paints no canal.
    g.p.e.estudo.elementos->elementos.removeAll(&g.elemento);
    g.janelaCortes->Render();
    auto sem = quadro(g.janelaCortes);
    EXPECT_LE(g.pixelCortes(sem, pan.cortesMosaico[0].x0 + 15, pan.cortesMosaico[0].y0 + 27)[0], 60);
    pan.limpar();
    EXPECT_TRUE(pan.canais.isEmpty());
    EXPECT_TRUE(pan.poligonos.isEmpty());
}

TEST(CortesPan, ACanalSectionCrossingATileBorderIsLeftOut) {
    struct Caso {
        double z;
        int poligonos;
    };
    // Tiles of 30 x 30 mm run from z 39 (bottom) to z 9 (top), the tube's
    // radius is 1.25 mm.
    for (const Caso& c : {Caso{20, 1}, Caso{10.5, 1}, Caso{9.5, 0}, Caso{38.5, 0}, Caso{37.5, 1}}) {
        Pagina g(false);
        PanControle& pan = g.p.pan;
        pan.setTamanhoCortes(30, 30);
        pan.montarCortes(true);
        vtkSmartPointer<vtkPolyData> linha = linhaArco(c.z);
        pan.adicionarCanal(linha, 2.5, 0xFF0000, true, tubo(linha, 1.25), nullptr);
        pan.calcularSecoesCanais();
        ASSERT_EQ(pan.poligonos.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pan.poligonos[i].size(), c.poligonos) << c.z << " tile " << i;
            for (const PoligonoCorte& pol : pan.poligonos[i])
                for (const CirculoCorte& v : pol.vertices) {
                    EXPECT_GE(v.x, pan.cortesMosaico[i].xMin);
                    EXPECT_LE(v.x, pan.cortesMosaico[i].xMax);
                    EXPECT_GE(v.y, pan.cortesMosaico[i].yMin);
                    EXPECT_LE(v.y, pan.cortesMosaico[i].yMax);
                }
        }
    }
}

TEST(CortesPan, ASinglePointElementIsACircleInTheTileItLiesIn) {
    Pagina g;
    PanControle& pan = g.p.pan;
    const CorteMosaico& t = pan.cortesMosaico[1];
    double w[3];
    localParaMundo(t.matriz, 8, 12, w);
    vtkNew<vtkPoints> pts;
    pts->InsertNextPoint(w);
    vtkNew<vtkPolyData> ponto;
    ponto->SetPoints(pts);
    pan.adicionarCanal(ponto, 3, 0x00FF00, false, nullptr, nullptr);
    ASSERT_EQ(pan.canais.size(), 1);
    EXPECT_EQ(pan.canais[0].projecao, nullptr);  // no panoramic projection for one point
    ASSERT_EQ(pan.circulos.size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pan.circulos[i].size(), i == 1 ? 1 : 0) << i;
    const CirculoCorte& c = pan.circulos[1][0];
    EXPECT_NEAR(c.x, t.x0 + 30 - 8, 1e-4);  // mirrored tile
    EXPECT_NEAR(c.y, t.y0 + 12, 1e-4);
    g.janelaCortes->Render();
    auto f = quadro(g.janelaCortes);
    salvarPanoramica(f, QStringLiteral("ponto-cortes.png"));
    const unsigned char* px = g.pixelCortes(f, c.x, c.y);
    EXPECT_GE(px[1], 200);
    EXPECT_LE(px[0], 60);
    EXPECT_LE(g.pixelCortes(f, pan.cortesMosaico[0].x0 + 30 - 8, c.y)[1], 60);
    // A transform of nothing changes nothing; a shift moves the point off
    // every plane.
    pan.transformarCanais(nullptr);
    EXPECT_EQ(pan.circulos[1].size(), 1);
    vtkNew<vtkTransform> deslocar;
    deslocar->Translate(0, 0, 60);
    pan.transformarCanais(deslocar);
    EXPECT_EQ(pan.circulos[1].size(), 0);
}

TEST(CortesPan, RulersFollowTheSheetAndTheProfile) {
    const QColor antes = configuracaoGlobal()->corRegua;
    configuracaoGlobal()->corRegua = QColor(255, 255, 0);
    Pagina g;
    configuracaoGlobal()->corRegua = antes;
    PanControle& pan = g.p.pan;
    g.p.janela->Render();
    auto com = quadro(g.p.janela);
    salvarPanoramica(com, QStringLiteral("reguas.png"));
    ASSERT_NE(pan.atorReguaVertical, nullptr);
    EXPECT_TRUE(pan.atorReguaVertical->GetVisibility());
    double r[6];
    retanguloTela(pan.rendererPan, pan.alturaPan, pan.comprimentoPan, r);
    const double* pos = pan.atorReguaVertical->GetPosition();
    EXPECT_NEAR(pos[0], r[0], 1e-9);
    EXPECT_NEAR(pos[1], r[2], 1e-9);
    // Height ruler: one tick per millimetre of the sheet and a label per
    // ten (world z -20 .. 40 gives 0, 10, 20, 30, 40; working height 24,
    // sheet 40 mm: z 4 .. 44).
    vtkPolyData* v = pan.reguaVertical;
    EXPECT_GT(v->GetNumberOfLines(), 40);
    EXPECT_GT(v->GetNumberOfPolys(), 0);  // the labels' vector text
    // The ticks at the sheet's lower-left corner carry the ruler colour
    // (yellow here); without the ruler switch that corner has none.
    auto amarelos = [&r](vtkImageData* q) {
        int n = 0;
        for (int y = static_cast<int>(r[2]) - 2; y <= static_cast<int>(r[2]) + 12; ++y)
            for (int x = static_cast<int>(r[0]) - 2; x <= static_cast<int>(r[0]) + 12; ++x) {
                const auto* c = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
                n += c[0] > 180 && c[1] > 180 && c[2] < 90;
            }
        return n;
    };
    EXPECT_GT(amarelos(com), 5);
    g.perfil.regua = false;
    g.p.janela->Render();
    EXPECT_FALSE(pan.atorReguaVertical->GetVisibility());
    // In the very frame the switch went off.
    EXPECT_EQ(amarelos(quadro(g.p.janela)), 0);
}

TEST(CortesPan, RulerLabelsAreTheirNumbersOutlinesFrameAfterFrame) {
    Pagina g;
    PanControle& pan = g.p.pan;
    // The height ruler labels every tenth millimetre of the sheet: its
    // triangles are those of the numbers' vector text, no more, no fewer.
    auto triangulosEsperados = [&pan] {
        vtkIdType n = 0;
        const int altura = static_cast<int>(std::floor(pan.alturaPan));
        for (int i = 0; i <= altura; ++i) {
            const int v = static_cast<int>(std::trunc(pan.alturaTrabalho - pan.alturaPan / 2 + i));
            if (v % 10 != 0) continue;
            vtkNew<vtkVectorText> t;
            t->SetText(std::to_string(v).c_str());
            t->Update();
            n += t->GetOutput()->GetNumberOfPolys();
        }
        return n;
    };
    g.p.janela->Render();
    vtkPolyData* v = pan.reguaVertical;
    ASSERT_GT(v->GetNumberOfPolys(), 0);
    EXPECT_EQ(v->GetNumberOfPolys(), triangulosEsperados());
    // A frame with nothing changed draws the same outline, point for point.
    std::vector<double> antes(static_cast<size_t>(3 * v->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < v->GetNumberOfPoints(); ++i) v->GetPoint(i, &antes[static_cast<size_t>(3 * i)]);
    g.p.janela->Render();
    ASSERT_EQ(static_cast<size_t>(3 * v->GetNumberOfPoints()), antes.size());
    for (vtkIdType i = 0; i < v->GetNumberOfPoints(); ++i) {
        double q[3];
        v->GetPoint(i, q);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], antes[static_cast<size_t>(3 * i + k)], 1e-9);
    }
    // Another working height numbers other millimetres: the labels follow.
    pan.setAlturaCurva(pan.alturaTrabalho + 5);
    pan.montarCortes(false);
    g.p.janela->Render();
    EXPECT_EQ(v->GetNumberOfPolys(), triangulosEsperados());
    // Every label lies within the pane and the ruler's band.
    double b[6];
    v->GetBounds(b);
    const int* tam = pan.rendererPan->GetSize();
    EXPECT_GE(b[0], -1);
    EXPECT_LE(b[1], tam[0] + 1);
    EXPECT_GE(b[2], -1);
    EXPECT_LE(b[3], tam[1] + 1);
}

TEST(CortesPan, JointBlocksPaintOnlyInTheJointPhaseAndNotWhileDrawingKind12) {
    Pagina g;
    PanControle& pan = g.p.pan;
    CFases fase;
    ASSERT_TRUE(entrarFaseAtm(g, fase));
    // Series 1 to the right of series 2.
    EXPECT_DOUBLE_EQ(pan.cortesMosaico[0].posicao, pan.inicioAtm1);
    EXPECT_GT(pan.cortesMosaico[0].x0, pan.cortesMosaico[4].x0);
    auto rosa = [&](vtkImageData* q) {
        // The handle of block 1, a filled dot of (1, 0.5, 0.5).
        int px, py;
        g.p.tela(pan.alturaPan / 2, pan.inicioAtm1 + 21, px, py);
        const auto* c = static_cast<const unsigned char*>(q->GetScalarPointer(px, py, 0));
        return c[0] >= 240 && c[1] >= 110 && c[1] <= 145 && c[2] >= 110 && c[2] <= 145;
    };
    g.p.janela->Render();
    auto com = quadro(g.p.janela);
    salvarPanoramica(com, QStringLiteral("blocos-atm.png"));
    EXPECT_TRUE(rosa(com));
    pan.setTipoDesenho(12);
    g.p.janela->Render();
    EXPECT_FALSE(rosa(quadro(g.p.janela)));
    pan.setTipoDesenho(0);
    g.p.e.estudo.faseAtual = nullptr;
    g.p.janela->Render();
    EXPECT_FALSE(rosa(quadro(g.p.janela)));
    g.p.e.estudo.recorteLigado = false;
}

TEST(CortesPan, PositionMarksOnTheAxialView) {
    Pagina g;
    PanControle& pan = g.p.pan;
    ASSERT_NE(pan.atorContextoAxial, nullptr);
    vtkRenderer* r = pan.rendererAxial;
    vtkRenderWindow* j = r->GetRenderWindow();
    auto diferencas = [&](vtkImageData* a, vtkImageData* b) {
        // Along the first mark: a third of the cut's width across the
        // curve at the first position.
        double c[3];
        pan.caminho->pontoNoParametro(pan.inicioSerie1, c);
        r->SetWorldPoint(c[0], c[1], c[2], 1);
        r->WorldToDisplay();
        const double* d = r->GetDisplayPoint();
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const int x = static_cast<int>(d[0]) + dx, y = static_cast<int>(d[1]) + dy;
                const auto* p = static_cast<const unsigned char*>(a->GetScalarPointer(x, y, 0));
                const auto* q = static_cast<const unsigned char*>(b->GetScalarPointer(x, y, 0));
                n += p[2] != q[2];
            }
        return n;
    };
    g.p.e.ouvinte.panVisivel = true;
    g.perfil.referencia = false;
    j->Render();
    auto sem = quadro(j);
    g.perfil.referencia = true;
    j->Render();
    auto com = quadro(j);
    salvarPanoramica(com, QStringLiteral("marcas-axial.png"));
    EXPECT_GT(diferencas(com, sem), 0);
    // The panoramic pane hidden: no marks.
    g.p.e.ouvinte.panVisivel = false;
    j->Render();
    EXPECT_EQ(diferencas(quadro(j), sem), 0);
    g.p.e.ouvinte.panVisivel = true;
    // Layout 1 with cuts across the curve: no marks.
    pan.setLayoutCortes(1);
    j->Render();
    EXPECT_EQ(diferencas(quadro(j), sem), 0);
}

TEST(CortesPan, OldStyleSharpeningWorksOnThePanesPixelsOnlyWhenSet) {
    Pagina g;
    PanControle& pan = g.p.pan;
    const QString antes = configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo"));
    auto bandas = [&](vtkImageData* a, vtkImageData* b) {
        // Rows across the wall's edges in the middle of the sheet.
        int n = 0;
        for (double h = 18; h <= 30; h += 0.25) {
            int px, py;
            g.p.tela(h, 0.3 * pan.comprimentoPan, px, py);
            const auto* p = static_cast<const unsigned char*>(a->GetScalarPointer(px, py, 0));
            const auto* q = static_cast<const unsigned char*>(b->GetScalarPointer(px, py, 0));
            n += p[2] != q[2];
        }
        return n;
    };
    g.p.janela->Render();
    auto liso = quadro(g.p.janela);
    pan.setNitidezPan(20, 300);
    // "Na fatia" in the angulation layout: the newer mode, no screen sharpening.
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), false);
    g.p.e.estudo.modoAngulacao = 1;
    g.p.janela->Render();
    EXPECT_EQ(bandas(quadro(g.p.janela), liso), 0);
    // The normal layout keeps the older mode whatever the setting.
    g.p.e.estudo.modoAngulacao = 0;
    g.p.janela->Render();
    EXPECT_GT(bandas(quadro(g.p.janela), liso), 2);
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), false);
    g.p.e.estudo.modoAngulacao = 1;
    g.p.janela->Render();
    auto nitido = quadro(g.p.janela);
    salvarPanoramica(nitido, QStringLiteral("nitidez-antiga.png"));
    EXPECT_GT(bandas(nitido, liso), 2);
    // The pane's sharpening off: nothing, whatever the setting.
    pan.setNitidezPan(0, 0);
    g.p.janela->Render();
    EXPECT_EQ(bandas(quadro(g.p.janela), liso), 0);
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), antes, false);
    g.p.e.estudo.modoAngulacao = 0;
}

// The panoramic sharpens its pixels as the slice views and the 2D filter
// panel do: amount / 10 and a deviation of radius / 100 pixels (the panel's
// largest radius, 300, is 3 pixels).
TEST(CortesPan, ScreenSharpeningTakesAmountInTenthsAndRadiusInHundredths) {
    Pagina g;
    PanControle& pan = g.p.pan;
    const QString antes = configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo"));
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), false);
    pan.setNitidezPan(0, 0);
    g.p.janela->Render();
    // The plain frame sharpened by hand with amount 20 / 10, deviation 150 / 100.
    aplicarNitidez(g.p.janela, 2.0, 1.5, false);
    auto esperado = quadro(g.p.janela);
    pan.setNitidezPan(150, 20);
    g.p.janela->Render();
    auto nitido = quadro(g.p.janela);
    int comparados = 0, iguais = 0;
    for (double h = 18; h <= 30; h += 0.25)
        for (double f : {0.3, 0.5}) {
            int px, py;
            g.p.tela(h, f * pan.comprimentoPan, px, py);
            const auto* a = static_cast<const unsigned char*>(nitido->GetScalarPointer(px, py, 0));
            const auto* b = static_cast<const unsigned char*>(esperado->GetScalarPointer(px, py, 0));
            ++comparados;
            iguais += std::abs(int(a[0]) - int(b[0])) <= 1 && std::abs(int(a[2]) - int(b[2])) <= 1;
        }
    EXPECT_EQ(iguais, comparados);
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), antes, false);
    pan.setNitidezPan(0, 0);
}

TEST(CortesPan, HorizontalCutsStandAtTheSliceCrossingOrTheCropCorner) {
    Pagina g(false);
    PanControle& pan = g.p.pan;
    pan.setLayoutCortes(1);
    pan.montarCortes(true);
    ASSERT_EQ(pan.numeroCortes(), 4);
    double w[3];
    // Without sagittal and coronal views: the image's centre (47.5, 47.5).
    ASSERT_TRUE(pan.pontoNoMosaico(pan.cortesMosaico[0].x0, pan.cortesMosaico[0].y0, w));
    EXPECT_NEAR(w[0], 47.5 - 15, 1e-9);
    EXPECT_NEAR(w[1], 47.5 - 20, 1e-9);
    EXPECT_NEAR(w[2], kAlturaTrabalho + 1, 1e-9);
    // A crop box: its lower corner (3, 5) puts the U's left leg (x 18,
    // y 10..40) up the middle of a tile at z 20.
    double* caixa = g.p.e.cortes->caixaRecorte;
    const double antes[12] = {caixa[0], caixa[1], caixa[2], caixa[3], caixa[4],  caixa[5],
                              caixa[6], caixa[7], caixa[8], caixa[9], caixa[10], caixa[11]};
    caixa[0] = 3;
    caixa[1] = 5;
    caixa[9] = caixa[10] = caixa[11] = 40;
    pan.setPosicaoInicial(0);
    pan.deslocamentoAxial = kAlturaTrabalho + 1 - 20;  // the first level at z 20
    atualizarCurvaPan(&pan, false);
    ASSERT_TRUE(pan.pontoNoMosaico(pan.cortesMosaico[0].x0 + 15, pan.cortesMosaico[0].y0 + 20, w));
    EXPECT_NEAR(w[0], 3 + 15, 1e-9);
    EXPECT_NEAR(w[1], 5 + 20, 1e-9);
    EXPECT_NEAR(w[2], 20, 1e-9);
    // The leg x = 18 runs up the tile's middle column: bright there only.
    EXPECT_GE(g.valorMosaico(pan.cortesMosaico[0].x0 + 15, pan.cortesMosaico[0].y0 + 20), 1500);
    EXPECT_LE(g.valorMosaico(pan.cortesMosaico[0].x0 + 25, pan.cortesMosaico[0].y0 + 20), 50);
    std::copy(antes, antes + 12, caixa);
}

TEST(CortesPan, ADrawingOfACutIsPaintedInItsTileOnly) {
    Pagina g;
    PanControle& pan = g.p.pan;
    CEditorDesenhos* editor = g.p.e.cortes->editorDesenhos;
    ASSERT_NE(editor, nullptr);
    const CorteMosaico& t = pan.cortesMosaico[2];
    // A line across the tile's lower part, in tile coordinates.
    CDesenho linha;
    linha.tipo = 2;
    linha.lado = 8;
    linha.corte = t.posicao;
    linha.x = 3;
    linha.y = 6;
    linha.x2 = 27;
    linha.y2 = 6;
    linha.cor = static_cast<std::int32_t>(0xFF00FF00u);
    linha.espessura = 3;
    auto verdes = [&](vtkImageData* q, const CorteMosaico& tile) {
        int n = 0;
        for (double x = 5; x <= 25; x += 1) {
            const unsigned char* c = g.pixelCortes(q, tile.x0 + x, tile.y0 + 6);
            n += c[1] > 150 && c[0] < 100 && c[2] < 100;
        }
        return n;
    };
    editor->desenhos << &linha;
    g.janelaCortes->Render();
    auto q = quadro(g.janelaCortes);
    salvarPanoramica(q, QStringLiteral("desenho-cortes.png"));
    editor->desenhos.removeAll(&linha);
    EXPECT_GT(verdes(q, t), 15);
    EXPECT_EQ(verdes(q, pan.cortesMosaico[1]), 0);
    EXPECT_EQ(verdes(q, pan.cortesMosaico[3]), 0);
    // The profile's measurements switch off: no drawings.
    editor->desenhos << &linha;
    g.perfil.medidas = false;
    g.janelaCortes->Render();
    auto sem = quadro(g.janelaCortes);
    editor->desenhos.removeAll(&linha);
    EXPECT_EQ(verdes(sem, t), 0);
}

namespace {

/// How many of the panoramic's overlays the renderer still shows.
int sobreposicoesPan(vtkRenderer* r) {
    int n = 0;
    vtkPropCollection* props = r->GetViewProps();
    props->InitTraversal();
    while (vtkProp* p = props->GetNextProp())
        if (auto* ator = vtkContextActor::SafeDownCast(p))
            for (unsigned int i = 0; i < ator->GetScene()->GetNumberOfItems(); ++i)
                n += CFastPanOverlay::SafeDownCast(ator->GetScene()->GetItem(i)) != nullptr;
    return n;
}

}  // namespace

TEST(CortesPan, PanesThatOutliveTheControllerKeepNothingOfIt) {
    // A controller dropped while its panes' windows and the study's axial
    // view live on (a study closed, its panes kept): its overlays, the
    // rulers' observer and its mouse styles leave them, and their next
    // frames and events never reach it.
    EstudoVistas e({3}, 200, fantasmaArco());
    CurvaArco curva;
    vtkSmartPointer<vtkRenderWindow> janela = janelaPan(600, 300), janelaCortes = janelaPan(600, 300);
    vtkRenderer* axial = e.cortes->axial->renderer;
    vtkSmartPointer<vtkRenderer> rendererPan, rendererCortes;
    {
        PanControle pan(&e.estudo);
        e.estudo.panControle = &pan;
        pan.setImagem(e.estudo.imagemAtual());
        pan.setJanelaRenderPan(janela);
        pan.setJanelaRenderCortes(janelaCortes);
        pan.setAlturaCurva(kAlturaTrabalho);
        pan.setAlturaPan(kAlturaPan);
        pan.setJanelaNivelPan(1000, 500);
        pan.pontosCurva(&curva.lista);
        pan.gerarSpline();
        pan.montarCortes(true);
        rendererPan = pan.rendererPan;
        rendererCortes = pan.rendererCortes;
        ASSERT_EQ(sobreposicoesPan(rendererPan), 1);
        ASSERT_EQ(sobreposicoesPan(rendererCortes), 1);
        ASSERT_EQ(sobreposicoesPan(axial), 1);
        ASSERT_TRUE(rendererPan->HasObserver(vtkCommand::StartEvent));
        ASSERT_NE(janela->GetInteractor()->GetInteractorStyle(), nullptr);
        e.estudo.panControle = nullptr;
    }
    EXPECT_EQ(sobreposicoesPan(rendererPan), 0);
    EXPECT_EQ(sobreposicoesPan(rendererCortes), 0);
    EXPECT_EQ(sobreposicoesPan(axial), 0);
    EXPECT_FALSE(rendererPan->HasObserver(vtkCommand::StartEvent));
    EXPECT_EQ(janela->GetInteractor()->GetInteractorStyle(), nullptr);
    EXPECT_EQ(janelaCortes->GetInteractor()->GetInteractorStyle(), nullptr);
    // The frames after it (under the address checker these would read the
    // freed controller before the fix).
    janela->Render();
    janelaCortes->Render();
    axial->GetRenderWindow()->Render();
    janela->GetInteractor()->InvokeEvent(vtkCommand::LeftButtonPressEvent);
}

TEST(CortesPan, PaneWindowsDroppedBeforeTheControllerLeaveNoPointerBehind) {
    // The panes' windows are not the controller's: when they go first (as
    // the fixture's own window does, before its controller) the controller
    // forgets them, and its end no longer unregisters from a freed window.
    EstudoVistas e({3}, 200, fantasmaArco());
    PanControle pan(&e.estudo);
    e.estudo.panControle = &pan;
    pan.setImagem(e.estudo.imagemAtual());
    {
        vtkSmartPointer<vtkRenderWindow> janela = janelaPan(300, 150), janelaCortes = janelaPan(300, 150);
        pan.setJanelaRenderPan(janela);
        pan.setJanelaRenderCortes(janelaCortes);
        ASSERT_EQ(pan.janelaRenderPan, janela.Get());
        ASSERT_EQ(pan.janelaRenderCortes, janelaCortes.Get());
    }
    EXPECT_EQ(pan.janelaRenderPan, nullptr);
    EXPECT_EQ(pan.janelaRenderCortes, nullptr);
    e.estudo.panControle = nullptr;
}

namespace {

/// Pixels of a picture that are the cut lines' yellow (the current cut).
int amarelosArquivo(const QImage& q) {
    int n = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) {
            const QRgb c = q.pixel(x, y);
            n += qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 80;
        }
    return n;
}

int amarelosQuadro(vtkImageData* q) {
    return amarelosArquivo(ozra::cena::paraQImage(q));
}

QString pastaCapturaPan() {
    return ozra::teste::pastaCapturasTeste(QStringLiteral("pan"), true);
}

}  // namespace

TEST(CapturaPan, ThePanoramicIsWrittenAtItsMillimetresWithTheArchAtItsRowsAndTheCutLinesComeBack) {
    Pagina g;
    PanControle& pan = g.p.pan;
    g.p.janela->Render();
    const auto antes = quadro(g.p.janela);
    ASSERT_GT(amarelosQuadro(antes), 0);
    const vtkIdType celulas = pan.linhasCorte->GetNumberOfCells();
    double b[6];
    pan.atorPan->GetBounds(b);
    const QString pasta = pastaCapturaPan();
    const QString f = pasta + QStringLiteral("pan.png");
    const QStringList escritos = pan.capturarPan(f, 2);
    ASSERT_EQ(escritos, QStringList{f});
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("pan.png")});
    const QImage q(f);
    ASSERT_FALSE(q.isNull());
    q.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/panoramica/captura-pan.png"));
    EXPECT_EQ(q.width(), pixelsA96Dpi((b[3] - b[2]) * 2));
    EXPECT_EQ(q.height(), pixelsA96Dpi((b[1] - b[0]) * 2));
    EXPECT_EQ(q.dotsPerMeterX(), 7559);
    ASSERT_EQ(g.p.e.ouvinte.galeria, QStringList{f});
    // Drawn without the band and the current cut; both are back afterwards.
    EXPECT_EQ(amarelosArquivo(q), 0);
    EXPECT_EQ(pan.linhasCorte->GetNumberOfCells(), celulas);
    EXPECT_GT(amarelosQuadro(quadro(g.p.janela)), 0);
    // The arch's bright band at its height: rows counted from the top of
    // the sheet, 2 x 96 / 25.4 pixels a millimetre.
    const double hArco = kAlturaTrabalho + kAlturaPan / 2 - kZArco;
    const double linha = (b[1] - hArco) * 2 * 96 / 25.4;
    for (double frac : {0.3, 0.5, 0.7}) {
        // The middle of the longest bright run of the column (the ruler's
        // ticks and labels are short runs).
        const int x = static_cast<int>(q.width() * frac);
        int inicio = -1, maior = 0, n = 0;
        for (int y = 0; y < q.height(); ++y) {
            n = qBlue(q.pixel(x, y)) > 60 ? n + 1 : 0;
            if (n > maior) {
                maior = n;
                inicio = y - n + 1;
            }
        }
        ASSERT_GT(maior, 10) << frac;
        const double soma = 2 * inicio + maior - 1, peso = 2;
        EXPECT_NEAR(double(soma) / peso, linha, 3.0) << frac;
    }
    // The pane shows what it showed.
    const auto depois = quadro(g.p.janela);
    ASSERT_EQ(antes->GetNumberOfPoints(), depois->GetNumberOfPoints());
    EXPECT_EQ(
        std::memcmp(antes->GetScalarPointer(), depois->GetScalarPointer(), size_t(antes->GetNumberOfPoints()) * 3), 0);
    salvarPanoramica(depois, QStringLiteral("depois-da-captura.png"));
}

TEST(CapturaPan, TheJointLayoutWritesTheLeftAndRightBlocks) {
    EXPECT_EQ(PanControle::nomesCapturaAtm(QStringLiteral("pan.jpg")),
              (QStringList{QStringLiteral("pan_L.jpg"), QStringLiteral("pan_R.jpg")}));
    EXPECT_EQ(PanControle::nomesCapturaAtm(QStringLiteral("p.jp")),
              (QStringList{QStringLiteral("p.jp_L.jpg"), QStringLiteral("p.jp_R.jpg")}));
    EXPECT_EQ(PanControle::nomesCapturaAtm(QStringLiteral("abc")),
              (QStringList{QStringLiteral("abc_L.jpg"), QStringLiteral("abc_R.jpg")}));
    Pagina g;
    PanControle& pan = g.p.pan;
    CFases fase;
    ASSERT_TRUE(entrarFaseAtm(g, fase));
    double b[6];
    pan.atorPan->GetBounds(b);
    const QString pasta = pastaCapturaPan();
    const QStringList escritos = pan.capturarPan(pasta + QStringLiteral("pan.jpg"), 2);
    const QStringList esperados{pasta + QStringLiteral("pan_L.jpg"), pasta + QStringLiteral("pan_R.jpg")};
    EXPECT_EQ(escritos, esperados);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("pan.jpg")));
    for (const QString& f : esperados) {
        const QImage q(f);
        EXPECT_EQ(q.width(), pixelsA96Dpi(42 * 2)) << f.toStdString();
        EXPECT_EQ(q.height(), pixelsA96Dpi((b[1] - b[0]) * 2)) << f.toStdString();
    }
    EXPECT_EQ(g.p.e.ouvinte.galeria, esperados);
    g.p.e.estudo.faseAtual = nullptr;
    g.p.e.estudo.recorteLigado = false;
}

TEST(CapturaPan, TheCrossSectionPageIsItsTilesAtTheScaleAndBelowOnePixelIsRefused) {
    Pagina g;
    PanControle& pan = g.p.pan;
    pan.setGradeCortes(1, 4);
    pan.larguraCorte = 30;
    pan.alturaCorte = 40;
    pan.montarCortes(false);
    const QString pasta = pastaCapturaPan();
    // (4 x 30 + 1) x 2 = 242 mm by 1 x 40 x 2 = 80 mm at 96 dpi.
    ASSERT_TRUE(pan.capturarCortes(pasta + QStringLiteral("cortes.png"), 2));
    const QImage q(pasta + QStringLiteral("cortes.png"));
    EXPECT_EQ(q.size(), QSize(pixelsA96Dpi(242), pixelsA96Dpi(80)));
    EXPECT_EQ(q.size(), QSize(915, 302));
    EXPECT_EQ(q.dotsPerMeterY(), 7559);
    // A page under one pixel high: the message, and nothing written.
    pan.alturaCorte = 0.05;
    g.p.e.ouvinte.mensagens.clear();
    EXPECT_FALSE(pan.capturarCortes(pasta + QStringLiteral("nada.png"), 1));
    EXPECT_EQ(g.p.e.ouvinte.mensagens, QStringList{QStringLiteral("msg.erroCrop")});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("nada.png")));
    EXPECT_EQ(g.p.e.ouvinte.galeria, QStringList{pasta + QStringLiteral("cortes.png")});
}

TEST(CapturaPan, The3dViewsCaptureEntryTakesThePanoramicAtScale2AndTheCutsAtTheFactor) {
    Pagina g;
    PanControle& pan = g.p.pan;
    CVolume3d vista{&g.p.e.estudo};
    g.p.e.estudo.volume3d = &vista;
    double b[6];
    pan.atorPan->GetBounds(b);
    const QString pasta = pastaCapturaPan();
    // The panoramic pane always at scale 2, whatever the factor.
    ASSERT_TRUE(vista.capturar(pasta + QStringLiteral("pan.png"), 4, 5));
    EXPECT_EQ(QImage(pasta + QStringLiteral("pan.png")).size(),
              QSize(pixelsA96Dpi((b[3] - b[2]) * 2), pixelsA96Dpi((b[1] - b[0]) * 2)));
    // The cross-sections at the factor: (4 x 30 + 1) x 3 by 40 x 3 mm.
    ASSERT_TRUE(vista.capturar(pasta + QStringLiteral("cortes.png"), 8, 3));
    EXPECT_EQ(QImage(pasta + QStringLiteral("cortes.png")).size(), QSize(pixelsA96Dpi(363), pixelsA96Dpi(120)));
    // Factor -1 is the screen-size capture of the pane's window.
    ASSERT_TRUE(vista.capturar(pasta + QStringLiteral("pan-tela.png"), 4, -1));
    EXPECT_EQ(QImage(pasta + QStringLiteral("pan-tela.png")).size(), QSize(600, 300));
    ASSERT_TRUE(vista.capturar(pasta + QStringLiteral("cortes-tela.png"), 8, -1));
    EXPECT_EQ(QImage(pasta + QStringLiteral("cortes-tela.png")).size(), QSize(600, 300));
    // Pane 9 is the view the slice-view set keeps for it; without one,
    // nothing.
    EXPECT_FALSE(vista.capturar(pasta + QStringLiteral("nove.png"), 9, -1));
    g.p.e.cortes->corteLado9 = g.p.e.cortes->axial;
    ASSERT_TRUE(vista.capturar(pasta + QStringLiteral("nove.png"), 9, -1));
    EXPECT_EQ(QImage(pasta + QStringLiteral("nove.png")).size(), QSize(200, 200));
    g.p.e.cortes->corteLado9 = nullptr;
    g.p.e.estudo.volume3d = nullptr;
}

// --- the cut series as a video ----------------------------------------------------------

// The study's recorder sweeps the cross-section page along the arch, one
// frame per 0.25 mm, in the cross-section pane's window, and puts the page
// back; without a panoramic it writes nothing and says why.
TEST(VideoCortes, TheCutSeriesIsOneFramePerQuarterMillimetreOfTheArch) {
    Pagina g;
    PanControle& pan = g.p.pan;
    quzVideo* video = g.p.e.estudo.video;
    ASSERT_TRUE(video);
    const double inicio = pan.inicioSerie1;
    const QString pasta = pastaPessoal() + QStringLiteral("/cortes");
    QDir().mkpath(pasta);
    const QString arquivo = pasta + QStringLiteral("/cortes.avi");
    // What the cut-series export sets: rate 20, quality 92, azimuth, 180.
    video->setArquivo(arquivo);
    video->setRenderWindow(g.janelaCortes);
    video->setTaxa(20);
    video->setQualidade(92);
    video->setEixoVertical(0);
    video->setQuadros(180);
    ASSERT_TRUE(video->gravarCortes()) << video->ultimoErro().toStdString();
    const int porPagina = pan.linhas * pan.colunas;
    const int esperados =
        static_cast<int>((pan.comprimentoPan - (porPagina - 1) * pan.distanciaCortes) / quzVideo::kPassoCortes) + 1;
    const InfoVideo v = sondarVideo(arquivo);
    ASSERT_TRUE(v.ok) << v.erro.toStdString();
    EXPECT_EQ(v.quadros, esperados);
    EXPECT_EQ(v.codec, QStringLiteral("mpeg4"));
    EXPECT_EQ(v.largura, 600);
    EXPECT_EQ(v.altura, 300);
    EXPECT_NEAR(v.duracao, esperados / 20.0, 0.06);
    EXPECT_DOUBLE_EQ(pan.inicioSerie1, inicio);
    // The page moved along the arch: the first and a middle frame differ.
    const std::vector<QImage> q = quadrosCinza(arquivo, v.largura, v.altura);
    ASSERT_EQ(static_cast<int>(q.size()), esperados);
    int diferentes = 0;
    const QImage& a = q.front();
    const QImage& b = q[q.size() / 2];
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) diferentes += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 40;
    EXPECT_GT(diferentes, 500);

    g.p.e.estudo.panControle = nullptr;
    const QString sem = pasta + QStringLiteral("/sem.avi");
    video->setArquivo(sem);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(video->gravarCortes());
    const std::string erro = testing::internal::GetCapturedStderr();
    g.p.e.estudo.panControle = &pan;
    EXPECT_NE(erro.find("gravarCortes"), std::string::npos) << erro;
    EXPECT_FALSE(QFileInfo::exists(sem));
    EXPECT_FALSE(QFileInfo::exists(sem + ".parcial"));
}

// --- print, crop by colour and the capture at physical size, one table ---------------

namespace {

/// A W x H picture of three 8-bit components, VTK rows bottom-up, black
/// but for the pixels `brancos` (column, image row) in white.
vtkSmartPointer<vtkImageData> quadroPreto(int w, int h, const QList<QPoint>& brancos) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(w, h, 1);
    im->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    std::memset(im->GetScalarPointer(), 0, std::size_t(w) * h * 3);
    for (const QPoint& b : brancos) {
        auto* px = static_cast<unsigned char*>(im->GetScalarPointer(b.x(), b.y(), 0));
        px[0] = px[1] = px[2] = 255;
    }
    return im;
}

}  // namespace

// The print and the crop by colour of imprimirImagem, the capture at
// physical size of recortarParaVideo and its video of the cross-sections.
TEST(ImprimirImagem, TheEdgeCasesOfPrintCropAndPhysicalSize) {
    Pagina g;
    PanControle& pan = g.p.pan;
    pan.setGradeCortes(1, 4);
    pan.larguraCorte = 30;
    pan.alturaCorte = 40;
    pan.montarCortes(false);
    const QString pasta = pastaCapturaPan();
    const QString pasta3d = pastaPessoal() + QStringLiteral("/3d/");
    QDir().mkpath(pasta3d);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    struct Caso {
        const char* nome;
        std::function<void()> verificar;
    };
    const QList<Caso> casos = {
        {"a file whose folder is named 3d is cropped to its content",
         [&] {
             const QString f = pasta3d + QStringLiteral("corte.png");
             ASSERT_TRUE(imprimirImagem(quadroPreto(100, 50, {{10, 20}, {12, 25}}), f, 96, false));
             EXPECT_EQ(QImage(f).size(), QSize(3, 6));
         }},
        {"\"cortarPorCor\" N keeps the picture whole",
         [&] {
             cfg->gravarValor(QStringLiteral("cortarPorCor"), QStringLiteral("N"), false);
             const QString f = pasta3d + QStringLiteral("inteira.png");
             ASSERT_TRUE(imprimirImagem(quadroPreto(100, 50, {{10, 20}}), f, 96, false));
             cfg->gravarValor(QStringLiteral("cortarPorCor"), QStringLiteral("S"), false);
             EXPECT_EQ(QImage(f).size(), QSize(100, 50));
         }},
        {"one content pixel at column 10, image row 20 crops to picture row 29",
         [&] {
             const QString f = pasta + QStringLiteral("um_3D.png");
             auto im = quadroPreto(100, 50, {{10, 20}});
             ASSERT_TRUE(imprimirImagem(im, f, 96, false));
             const QImage q(f);
             EXPECT_EQ(q.size(), QSize(1, 1));
             EXPECT_EQ(q.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
             // The same picture whole: the white pixel is on picture row 29.
             const QString w = pasta + QStringLiteral("um_inteira.png");
             ASSERT_TRUE(imprimirImagem(im, w, 96, false));
             EXPECT_EQ(QImage(w).pixel(10, 29) & 0xFFFFFF, 0xFFFFFFu);
             // The whole-picture flag and a picture with no content keep it whole.
             ASSERT_TRUE(imprimirImagem(im, f, 96, true));
             EXPECT_EQ(QImage(f).size(), QSize(100, 50));
             ASSERT_TRUE(imprimirImagem(quadroPreto(100, 50, {}), f, 96, false));
             EXPECT_EQ(QImage(f).size(), QSize(100, 50));
         }},
        {"a name without 3d is never cropped, and 192 dpi is 7559 dpm",
         [&] {
             const QString f = pasta + QStringLiteral("plano.png");
             ASSERT_TRUE(imprimirImagem(quadroPreto(100, 50, {{10, 20}}), f, 192, false));
             EXPECT_EQ(QImage(f).size(), QSize(100, 50));
             EXPECT_EQ(QImage(f).dotsPerMeterX(), 7559);
         }},
        {"only the exact name imprimir prints, at the page's origin",
         [&] {
             const QString pdf = pastaPessoal() + QStringLiteral("/impresso.pdf");
             ImpressoraPdf impressora(pdf);
             CInteracaoUsuario* antes = CInteracaoUsuario::instalar(&impressora);
             impressora.imprimirResposta = true;
             QList<QPoint> quadrado;
             for (int y = 0; y < 20; ++y)
                 for (int x = 0; x < 30; ++x) quadrado << QPoint(x, 49 - y);
             // A name that differs only in case is a file (of no known format).
             EXPECT_FALSE(imprimirImagem(quadroPreto(100, 50, quadrado), QStringLiteral("Imprimir"), 96, false));
             EXPECT_EQ(impressora.impressoesPerguntadas, 0);
             EXPECT_TRUE(imprimirImagem(quadroPreto(100, 50, quadrado), QStringLiteral("imprimir"), 96, false));
             CInteracaoUsuario::instalar(antes);
             EXPECT_EQ(impressora.impressoesPerguntadas, 1);
             EXPECT_TRUE(QString::fromLatin1(rodar(QStringLiteral("pdfinfo"), {pdf}))
                             .contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
             bool ok = false;
             rodar(QStringLiteral("pdftoppm"), {"-r", "96", "-png", "-singlefile", pdf, pdf}, &ok);
             ASSERT_TRUE(ok);
             const QImage pagina(pdf + QStringLiteral(".png"));
             ASSERT_FALSE(pagina.isNull());
             // 30 x 20 white pixels at 96 dpi in the page's top left corner,
             // black beside them.
             EXPECT_GT(qGray(pagina.pixel(2, 2)), 200);
             EXPECT_GT(qGray(pagina.pixel(27, 17)), 200);
             EXPECT_LT(qGray(pagina.pixel(40, 10)), 60);
             EXPECT_LT(qGray(pagina.pixel(10, 30)), 60);
         }},
        {"100 x 50 mm at a = 2 is 756 x 378 pixels at 7559 dpm",
         [&] {
             const QString f = pasta + QStringLiteral("fisico.png");
             vtkRenderer* r = pan.rendererCortes;
             // Height, then width, in millimetres at the magnification.
             ASSERT_TRUE(recortarParaVideo(f, 2, g.janelaCortes, r, 50 * 2, 100 * 2, nullptr, &g.p.e.ouvinte));
             const QImage q(f);
             EXPECT_EQ(q.size(), QSize(756, 378));
             EXPECT_EQ(q.dotsPerMeterX(), 7559);
             EXPECT_EQ(g.p.e.ouvinte.galeria.last(), f);
         }},
        {"width 0.1 gives msg.erroCrop and writes nothing",
         [&] {
             g.p.e.ouvinte.mensagens.clear();
             const QString f = pasta + QStringLiteral("estreito.png");
             EXPECT_FALSE(
                 recortarParaVideo(f, 1, g.janelaCortes, pan.rendererCortes, 50, 0.1, nullptr, &g.p.e.ouvinte));
             EXPECT_EQ(g.p.e.ouvinte.mensagens, QStringList{QStringLiteral("msg.erroCrop")});
             EXPECT_FALSE(QFileInfo::exists(f));
         }},
        {".avi over a panoramic is the video of the cross-sections, one frame per 0.25 mm",
         [&] {
             const QString avi = pasta + QStringLiteral("cortes.avi");
             QFile::remove(avi);
             const double inicio = pan.inicioSerie1;
             // A sweep of 10 mm of page starts only: the frame
             // rule is the same and the table stays quick.
             const int porPagina = pan.linhas * pan.colunas;
             const double comprimento = pan.comprimentoPan;
             pan.comprimentoPan = (porPagina - 1) * pan.distanciaCortes + 10;
             const bool gravado = pan.capturarCortes(avi, 1);
             pan.comprimentoPan = comprimento;
             ASSERT_TRUE(gravado);
             const int passos = int(10 / quzVideo::kPassoCortes + 1e-9) + 1;
             const InfoVideo v = sondarVideo(avi);
             ASSERT_TRUE(v.ok) << v.erro.toStdString();
             EXPECT_EQ(v.quadros, passos);
             EXPECT_EQ(v.conteiner, QStringLiteral("avi"));
             EXPECT_NEAR(v.duracao, passos / 20.0, 0.06);
             EXPECT_EQ(g.p.e.ouvinte.galeria.last(), avi);
             EXPECT_DOUBLE_EQ(pan.inicioSerie1, inicio);
         }},
        {".avi without a panoramic writes nothing, tells the gallery nothing and says why",
         [&] {
             const QString avi = pasta + QStringLiteral("sem.avi");
             const int galeria = g.p.e.ouvinte.galeria.size();
             const double comprimento = pan.comprimentoPan;
             pan.comprimentoPan = 0;
             testing::internal::CaptureStderr();
             EXPECT_FALSE(pan.capturarCortes(avi, 1));
             testing::internal::GetCapturedStderr();
             pan.comprimentoPan = comprimento;
             EXPECT_FALSE(QFileInfo::exists(avi));
             EXPECT_EQ(g.p.e.ouvinte.galeria.size(), galeria);
             const ozra::plataforma::FalhaGravacao falha = ozra::plataforma::ultimaFalhaGravacao();
             EXPECT_EQ(falha.caminho, avi);
             EXPECT_TRUE(falha.motivo.contains(QStringLiteral("panoramic"))) << falha.motivo.toStdString();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.verificar();
    }
}
