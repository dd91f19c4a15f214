// The slice-view overlay over the phantom's axial view: captions and their
// time, "modoAnonimo", the slice number, the orientation letter, the main
// view's border, the crop box; the overlay's set-up by view kind and the
// plane-to-display translators; the curve walk-through point and the 3D
// contour pane's crop lines.
#include "VistaDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "drawings/EventosMouse.h"
#include "drawings/Tradutores.h"
#include "stores/CAtor.h"
#include "stores/Ponto.h"
#include "views/slices/NitidezTela.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/FiltrosImagem.h"

#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkContextScene.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <array>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

double g_agora = 1000;
double relogioTeste() {
    return g_agora;
}

/// A replaced monotonic clock and the settings the overlay reads, restored
/// afterwards.
class Ambiente {
public:
    Ambiente() : m_anonimo(configuracaoGlobal()->modoAnonimo), m_cor(configuracaoGlobal()->corAxial2) {
        g_agora = 1000;
        CCorte2d::setRelogio(relogioTeste);
        configuracaoGlobal()->corAxial2 = QColor(0, 0, 255);
    }
    ~Ambiente() {
        CCorte2d::setRelogio(nullptr);
        configuracaoGlobal()->modoAnonimo = m_anonimo;
        configuracaoGlobal()->corAxial2 = m_cor;
        setOcultarAlcasOverlay(0);
    }

private:
    bool m_anonimo;
    QColor m_cor;
};

/// Text pixels: white and the light edges of its smoothing, brighter than
/// any grey of the phantom.
bool claro(Rgb c) {
    return c.r >= 215 && c.g >= 215 && c.b >= 215;
}

/// White pixels of the patient line (centred, 10 pixels below the top),
/// left of where a capture's larger slice number reaches.
int linhaPaciente(vtkImageData* q) {
    return contar(q, 30, 200 - 17, 120, 200 - 4, claro);
}
/// White pixels of the referral line (27 below the top).
int linhaIndicacao(vtkImageData* q) {
    return contar(q, 30, 200 - 34, 120, 200 - 21, claro);
}
/// White pixels of the kV caption (left + 30, bottom + 61, left-justified).
int legendaKv(vtkImageData* q) {
    return contar(q, 30, 54, 70, 68, claro);
}

/// Thin strokes of a single letter, smoothed over two pixels: brighter than
/// the phantom's background around the view's corners.
bool tracoClaro(Rgb c) {
    return c.r >= 150 && c.g >= 150 && c.b >= 150;
}

bool rosa(Rgb c) {
    return c.r >= 200 && c.g >= 100 && c.g <= 160 && c.b >= 100 && c.b <= 160;
}

}  // namespace

TEST(Sobreposicao, CaptionsShowFifteenSecondsAndAgainOnRequest) {
    Ambiente amb;
    VistaDesenhos t;
    t.caso.setNome(QStringLiteral("Maria Silva"));
    std::strcpy(t.caso.indicacao, "Dr. Souza");
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("legendas"));
    EXPECT_GT(linhaPaciente(q), 20);
    EXPECT_GT(linhaIndicacao(q), 20);
    EXPECT_GT(legendaKv(q), 5);  // " kV" without a DICOM summary

    g_agora += 14999;
    q = t.renderizar();
    EXPECT_GT(linhaPaciente(q), 20);
    g_agora += 1;
    q = t.renderizar();
    EXPECT_EQ(linhaPaciente(q), 0);
    EXPECT_EQ(linhaIndicacao(q), 0);
    EXPECT_EQ(legendaKv(q), 0);

    t.v->desenhos->reexibirLegendas();
    q = t.renderizar();
    EXPECT_GT(linhaPaciente(q), 20);
    g_agora += 15000;
    q = t.renderizar();
    EXPECT_EQ(linhaPaciente(q), 0);
}

TEST(Sobreposicao, AnonymousModeHidesEveryPatientText) {
    Ambiente amb;
    configuracaoGlobal()->modoAnonimo = true;
    VistaDesenhos t;
    t.caso.setNome(QStringLiteral("Maria Silva"));
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("anonimo"));
    EXPECT_EQ(linhaPaciente(q), 0);
    EXPECT_EQ(linhaIndicacao(q), 0);
    EXPECT_EQ(legendaKv(q), 0);
    // Also in a capture.
    t.perfil.capturando = true;
    q = t.renderizar();
    EXPECT_EQ(linhaPaciente(q), 0);
    t.perfil.capturando = false;
    // The slice number stays.
    EXPECT_GT(contar(q, 160, 200 - 17, 199, 200 - 4, claro), 5);
}

TEST(Sobreposicao, SliceNumberAndOrientationLetterInTheTopRightCorner) {
    Ambiente amb;
    VistaDesenhos t;
    t.v->setPosicaoCorte(12.5);
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("numero_letra"));
    const int numero = contar(q, 165, 200 - 16, 199, 200 - 4, claro);
    const int letra = contar(q, 172, 200 - 31, 190, 200 - 19, tracoClaro);
    EXPECT_GT(numero, 10);
    EXPECT_GT(letra, 5);
    t.perfil.numero = false;
    q = t.renderizar();
    EXPECT_EQ(contar(q, 165, 200 - 16, 199, 200 - 4, claro), 0);
    EXPECT_GT(contar(q, 172, 200 - 31, 190, 200 - 19, tracoClaro), 5);
    t.perfil.legenda = false;
    q = t.renderizar();
    EXPECT_EQ(contar(q, 172, 200 - 31, 190, 200 - 19, tracoClaro), 0);
    // A mirrored view puts both at the left.
    t.perfil.numero = t.perfil.legenda = true;
    t.v->espelhado = true;
    q = t.renderizar();
    EXPECT_GT(contar(q, 25, 200 - 16, 60, 200 - 4, claro), 10);
    EXPECT_EQ(contar(q, 165, 200 - 16, 199, 200 - 4, claro), 0);
    t.v->espelhado = false;
}

// The slice number takes the interface language's decimal separator: a
// comma where the texts are Portuguese, a point otherwise.
TEST(Sobreposicao, SliceNumberTexts) {
    const QString antes = configuracaoGlobal()->idioma;
    const struct {
        const char* idioma;
        double posicao;
        const char* texto;
    } casos[] = {{"pt-BR", 12, "12 "},      {"pt-BR", 12.5, "12,5"}, {"pt-BR", -3.5, "-3,5"}, {"pt-BR", 0, "0 "},
                 {"pt-BR", 100.04, "100 "}, {"pt-BR", 7.26, "7,3"},  {"en-US", 12.5, "12.5"}, {"en-US", -3.5, "-3.5"},
                 {"en-US", 12, "12 "},      {"en-US", 7.26, "7.3"},  {"PT-BR", 12.5, "12.5"}};
    for (const auto& c : casos) {
        configuracaoGlobal()->idioma = QLatin1String(c.idioma);
        EXPECT_EQ(textoNumeroCorte(c.posicao), QString::fromUtf8(c.texto)) << c.idioma << " " << c.posicao;
    }
    configuracaoGlobal()->idioma = antes;
}

TEST(Sobreposicao, TheMainViewHasABorderInItsColourUnlessHandlesAreHidden) {
    Ambiente amb;
    VistaDesenhos t;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_GT(contar(q, 0, 20, 2, 180, azul), 100);
    EXPECT_GT(contar(q, 20, 0, 180, 2, azul), 100);
    setOcultarAlcasOverlay(1);
    q = t.renderizar();
    EXPECT_EQ(contar(q, 0, 20, 2, 180, azul), 0);
    setOcultarAlcasOverlay(0);
    t.perfil.borda = false;
    q = t.renderizar();
    EXPECT_EQ(contar(q, 0, 20, 2, 180, azul), 0);
}

TEST(Sobreposicao, TheCropBoxIsDashedAndHiddenForTheCurveTool) {
    Ambiente amb;
    VistaDesenhos t;
    double caixa[12] = {20, 20, 44, 44, 0, 63, 32, 32, 32, 24, 24, 63};
    std::copy(caixa, caixa + 12, t.e.cortes->caixaRecorte);
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_EQ(contar(q, 0, 0, 199, 199, rosa), 0);  // crop mode off
    t.e.estudo.recorteLigado = true;
    q = t.renderizar();
    t.salvar(QStringLiteral("recorte"));
    const PontoTela a = t.tela(20, 20), b = t.tela(44, 44);
    const int esquerda = contar(q, a.x - 1, a.y + 2, a.x + 1, b.y - 2, rosa);
    const int altura = static_cast<int>(b.y - a.y) - 4;
    EXPECT_GT(esquerda, altura / 4);
    EXPECT_LT(esquerda, altura * 3);  // dashed, not one solid run per column
    EXPECT_GT(contar(q, a.x + 2, b.y - 1, b.x - 2, b.y + 1, rosa), 5);
    // The centre dot.
    const PontoTela m = t.tela(32, 32);
    EXPECT_GT(contar(q, m.x - 3, m.y - 3, m.x + 3, m.y + 3, rosa), 0);
    t.e.cortes->setFerramenta(4);
    q = t.renderizar();
    EXPECT_EQ(contar(q, 0, 0, 199, 199, rosa), 0);
    t.e.cortes->setFerramenta(0);
}

TEST(Sobreposicao, AnAngledCropGivesItsFourCornersInOrderAndASlabCropHidesTheBox) {
    Ambiente amb;
    VistaDesenhos t;
    double caixa[12] = {20, 24, 44, 40, 0, 63, 32, 32, 32, 24, 16, 63};
    std::copy(caixa, caixa + 12, t.e.cortes->caixaRecorte);
    t.renderizar();
    double cantos[4][3], centro[3];
    t.e.estudo.recorteLigado = true;
    EXPECT_FALSE(cantosRecorte(*t.v->desenhos, cantos));  // an axis-aligned crop has no crop plane
    t.e.estudo.recorteAngulado = true;
    ASSERT_TRUE(cantosRecorte(*t.v->desenhos, cantos, centro));
    // Unturned planes: the rectangle of the box, corner by corner.
    const PontoTela esperados[4] = {t.tela(20, 24), t.tela(44, 24), t.tela(44, 40), t.tela(20, 40)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(cantos[i][0], esperados[i].x, 0.5) << i;
        EXPECT_NEAR(cantos[i][1], esperados[i].y, 0.5) << i;
    }
    const PontoTela m = t.tela(32, 32);
    EXPECT_NEAR(centro[0], m.x, 0.5);
    EXPECT_NEAR(centro[1], m.y, 0.5);
    double minimo[3], maximo[3];
    ASSERT_TRUE(t.v->desenhos->limitesRecorte(minimo, maximo));
    EXPECT_NEAR(minimo[0], std::min(esperados[0].x, esperados[1].x), 0.5);
    EXPECT_NEAR(maximo[1], std::max(esperados[0].y, esperados[2].y), 0.5);
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    const PontoTela a = t.tela(20, 24), b = t.tela(44, 40);
    EXPECT_GT(contar(q, a.x - 1, a.y + 2, a.x + 1, b.y - 2, rosa), 2);  // the quadrilateral's left side
    // A slab crop of a view shows no box.
    t.e.estudo.fatiaRecorte = 3;
    q = t.renderizar();
    EXPECT_EQ(contar(q, 0, 0, 199, 199, rosa), 0);
    t.e.estudo.fatiaRecorte = 0;
    t.e.estudo.recorteAngulado = false;
    t.e.estudo.recorteLigado = false;
}

TEST(Sobreposicao, ViewKindsSetColoursLettersAndTranslators) {
    Ambiente amb;
    VistaDesenhos t;
    const QString antes = configuracaoGlobal()->idioma;
    CQUZDesenhos* o = t.v->desenhos;
    configuracaoGlobal()->idioma = QStringLiteral("PT-pt");
    o->setLado(3);
    EXPECT_EQ(o->letraOrientacao, QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(o->corPropria[2], 1.0);
    EXPECT_DOUBLE_EQ(o->extensaoH, t.e.estudo.limites[1]);
    EXPECT_DOUBLE_EQ(o->extensaoV, t.e.estudo.limites[3]);
    ASSERT_TRUE(dynamic_cast<TradutorAxial*>(o->tradutorInicio.get()));
    configuracaoGlobal()->idioma = QStringLiteral("en");
    o->setLado(1);
    EXPECT_EQ(o->letraOrientacao, QStringLiteral("L"));
    EXPECT_TRUE(dynamic_cast<TradutorCoronal*>(o->tradutorFim.get()));
    EXPECT_DOUBLE_EQ(o->extensaoV, t.e.estudo.limites[5]);
    o->setLado(2);
    EXPECT_EQ(o->letraOrientacao, QStringLiteral("A"));
    o->setLado(9);
    EXPECT_EQ(o->letraOrientacao, QStringLiteral("A"));  // unchanged
    EXPECT_TRUE(dynamic_cast<TradutorSec*>(o->tradutorInicio.get()));
    EXPECT_DOUBLE_EQ(o->corPropria[0], 1);
    EXPECT_DOUBLE_EQ(o->corPropria[2], 0);
    o->setLado(77);
    EXPECT_DOUBLE_EQ(o->corPropria[2], 1);
    EXPECT_DOUBLE_EQ(o->corLinhaB[1], 1);
    configuracaoGlobal()->idioma = antes;
    o->setLado(3);
}

TEST(Tradutores, PlanePointsLandOnTheSliceAndAreKept) {
    VistaDesenhos t;
    vtkRenderer* r = t.v->renderer;
    // A coronal-style camera for the coronal and sagittal kinds: any
    // renderer gives the same conversion as the world point of the table.
    const struct {
        ITradutor* tradutor;
        double mundo[3];
    } casos[] = {{new TradutorCoronal, {10, 1, 20}},
                 {new TradutorSagital, {1, 10, 20}},
                 {new TradutorAxial, {10, 20, 1}},
                 {new TradutorSec, {10, 20, 1}},
                 {new TradutorReal, {10, 20, 30}}};
    for (const auto& c : casos) {
        double saida[3] = {-1, -1, -1};
        c.tradutor->converter(r, 10, 20, 30, saida);
        double esperado[3];
        r->SetWorldPoint(c.mundo[0], c.mundo[1], c.mundo[2], 1);
        r->WorldToDisplay();
        r->GetDisplayPoint(esperado);
        for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(saida[i], esperado[i]) << i;
        EXPECT_DOUBLE_EQ(c.tradutor->x, saida[0]);
        EXPECT_DOUBLE_EQ(c.tradutor->y, saida[1]);
        EXPECT_DOUBLE_EQ(c.tradutor->z, saida[2]);
        delete c.tradutor;
    }
    TradutorAxial novo;
    EXPECT_EQ(novo.x + novo.y + novo.z, 0);
}

TEST(Sobreposicao, ElementVolumesAreListedBelowTheTop) {
    Ambiente amb;
    VistaDesenhos t;
    ASSERT_NE(t.e.estudo.elementos, nullptr);
    CAtor dente, vazio, canal;
    dente.nome = QStringLiteral("Dente");
    dente.volumeCubico = 250.5;
    vazio.nome = QStringLiteral("Vazio");
    canal.nome = QStringLiteral("Canal");
    canal.volumeCubico = 12;
    QList<CAtor*>& lista = t.e.estudo.elementos->elementos;
    const int antes = lista.size();
    lista << &dente << &vazio << &canal;
    g_agora += 20000;  // the captions are gone
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("volumes"));
    const auto linha = [&](double k) { return contar(q, 20, 200 - k - 6, 120, 200 - k + 6, claro); };
    EXPECT_GT(linha(30), 10);
    EXPECT_GT(linha(47), 10);  // the element of volume 0 takes no line
    EXPECT_EQ(linha(64), 0);
    while (lista.size() > antes) lista.removeLast();
}

TEST(Sobreposicao, TheDensityLineAtTheSliceCrossing) {
    Ambiente amb;
    VistaDesenhos t(200, {1, 2, 3});
    g_agora += 20000;
    t.e.cortes->moverCortes(30, 30, 30);
    EXPECT_EQ(t.v->desenhos->linhaDensidade(), QStringLiteral(" Density : 1000 avg2: 1000"));
    t.e.cortes->moverCortes(21, 41, 31);  // the marker's centre: 27 voxels of 3000
    EXPECT_EQ(t.v->desenhos->linhaDensidade(), QStringLiteral(" Density : 3000 avg2: 3000"));
    t.e.cortes->moverCortes(0, 0, 0);  // a corner: the mean needs voxels outside
    EXPECT_EQ(t.v->desenhos->linhaDensidade(), QStringLiteral(" Density : 0 avg2: nan"));
    t.e.cortes->moverCortes(30, 30, 30);
    t.perfil.modoLeitura = 1;
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    t.salvar(QStringLiteral("densidade"));
    EXPECT_GT(contar(q, 20, 200 - 16, 150, 200 - 4, claro), 20);
    t.perfil.modoLeitura = 0;
    q = t.renderizar();
    EXPECT_EQ(contar(q, 20, 200 - 16, 150, 200 - 4, claro), 0);
    // The angle line takes the same place.
    t.perfil.modoLeitura = 3;
    q = t.renderizar();
    EXPECT_GT(contar(q, 20, 200 - 16, 150, 200 - 4, claro), 20);
    t.perfil.modoLeitura = 0;
}

TEST(Sobreposicao, TheLandmarkToMarkNextIsNamedWhileMarkingPoints) {
    Ambiente amb;
    VistaDesenhos t;
    g_agora += 20000;  // the captions are gone
    Ponto ponto{};
    std::strcpy(ponto.nome, "Nasion");
    t.e.cortes->pontoPendente = &ponto;
    const auto nome = [](vtkImageData* q) { return contar(q, 30, 200 - 16, 90, 200 - 4, claro); };
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_EQ(nome(q), 0);  // not the point tool
    t.e.cortes->setFerramenta(6);
    q = t.renderizar();
    t.salvar(QStringLiteral("ponto_pendente"));
    EXPECT_GT(nome(q), 10);
    t.e.cortes->pontoPendente = nullptr;
    q = t.renderizar();
    EXPECT_EQ(nome(q), 0);
    t.e.cortes->setFerramenta(0);
}

TEST(Sobreposicao, TheOlderSharpeningSharpensTheRenderedSliceBeforeTheOverlayPaints) {
    VistaDesenhos t;
    CCorte2d* v = t.v;
    ASSERT_TRUE(v->desenhos && v->estilo);
    v->desenhos->ocultar = 1;  // the overlay paints nothing of its own
    t.e.estudo.modoAngulacao = 0;
    v->setNitidezAtiva(1);
    v->setNitidez(30, 150);
    ASSERT_TRUE(v->nitidezEfetiva());
    auto frame = [&] {
        vtkSmartPointer<vtkImageData> q = t.renderizar();
        int d[3];
        q->GetDimensions(d);
        QImage im(d[0], d[1], QImage::Format_ARGB32);
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                const Rgb c = pixel(q, x, y);
                im.setPixel(x, y, qRgb(c.r, c.g, c.b));
            }
        return im;
    };
    // A window/level mode with a tool leaves the picture as rendered.
    v->estilo->setFerramenta(1);
    v->estilo->janelaNivelEspaco = true;
    const QImage semNitidez = frame();
    v->estilo->janelaNivelEspaco = false;
    v->estilo->setFerramenta(0);
    const QImage comNitidez = frame();
    // Amount 30 / 10 × the profile's scale 2, deviation 150 / 100.
    QImage esperado = semNitidez;
    filtrosImagem::NucleoNitidez k;
    filtrosImagem::nucleoNitidez(k, raioNitidezTela(1.5), 1.5, 6.0);
    filtrosImagem::aplicarNucleo(esperado, esperado.rect(), k);
    int diferentes = 0, mudados = 0;
    for (int y = 0; y < esperado.height(); ++y)
        for (int x = 0; x < esperado.width(); ++x) {
            diferentes += std::abs(qRed(comNitidez.pixel(x, y)) - qRed(esperado.pixel(x, y))) > 1;
            mudados += comNitidez.pixel(x, y) != semNitidez.pixel(x, y);
        }
    EXPECT_EQ(diferentes, 0);
    EXPECT_GT(mudados, 0);

    // "Na tela" chosen keeps the older sharpening in the other layouts too.
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), false);
    t.e.estudo.modoAngulacao = 1;
    EXPECT_EQ(frame(), comNitidez);
    configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), false);
    t.e.estudo.modoAngulacao = 0;
}

TEST(Sobreposicao, TheWalkThroughPointIsACircleOnTheMainViewOnly) {
    Ambiente amb;
    VistaDesenhos t(200, {1, 3});
    CCortesMPR& set = *t.e.cortes;
    set.cortesLista.move(set.cortesLista.indexOf(t.v), 0);  // the axial view is the main one
    t.perfil.guias = false;
    const PontoTela p = t.tela(24, 40);
    const auto circulo = [&](vtkImageData* q) { return contar(q, p.x - 4, p.y - 4, p.x + 4, p.y + 4, azul); };
    vtkSmartPointer<vtkImageData> q = t.renderizar();
    EXPECT_EQ(circulo(q), 0);  // no walk-through yet: the point is (0, 0, 0)
    double* ponto = t.e.estudo.cursor3d.ponto;
    ponto[0] = 24;
    ponto[1] = 40;
    ponto[2] = t.corte();
    q = t.renderizar();
    t.salvar(QStringLiteral("percurso_curva"));
    EXPECT_GT(circulo(q), 30);
    // Radius 5: nothing of it 8 pixels away.
    EXPECT_EQ(contar(q, p.x + 8, p.y - 2, p.x + 10, p.y + 2, azul), 0);
    // Another main view: no circle here.
    set.cortesLista.move(0, set.cortesLista.size() - 1);
    q = t.renderizar();
    EXPECT_EQ(circulo(q), 0);
    std::fill(ponto, ponto + 3, 0.0);
}

TEST(Sobreposicao, TheContourPaneDrawsLinesFromTheVolumeCentreToTheCropFace) {
    Ambiente amb;
    VistaDesenhos t;
    CVolumeCTR& estudo = t.e.estudo;
    estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
    estudo.volume->SetMapper(estudo.mapperVolume);
    double caixa[12] = {10, 14, 50, 44, 20, 60, 30, 29, 40, 40, 30, 40};
    std::copy(caixa, caixa + 12, t.e.cortes->caixaRecorte);
    // A 3D renderer looking down z at the volume, in a window wider than
    // high: a display ordinate mirrored by the window's width would land
    // elsewhere.
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetSize(300, 200);
    janela->OffScreenRenderingOn();
    janela->SetMultiSamples(0);
    auto ren = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(ren);
    vtkCamera* camera = ren->GetActiveCamera();
    camera->SetFocalPoint(31.5, 31.5, 31.5);
    camera->SetPosition(31.5, 31.5, -3000);
    camera->SetViewUp(0, -1, 0);
    camera->ParallelProjectionOn();
    camera->SetParallelScale(40);
    ren->ResetCameraClippingRange(-100, 100, -100, 100, -100, 100);
    CCorte2d painel(&estudo);
    painel.renderer = ren;
    painel.janela = janela;
    painel.desenhos->setLado(999);
    auto ator = vtkSmartPointer<vtkContextActor>::New();
    ator->GetScene()->AddItem(painel.desenhos);
    ren->AddActor(ator);
    const auto tela = [&](double x, double y, double z) {
        double d[3];
        TradutorReal().converter(ren, x, y, z, d);
        return std::array<double, 2>{d[0], d[1]};
    };
    const auto centro = tela(31.5, 31.5, 31.5);
    const auto a = tela(10, 14, 20), b = tela(50, 44, 20);
    const std::array<double, 2> cantos[4] = {{{a[0], a[1]}}, {{b[0], a[1]}}, {{b[0], b[1]}}, {{a[0], b[1]}}};
    const auto aoLongo = [&](vtkImageData* q, const std::array<double, 2>& fim) {
        int n = 0;
        for (double s = 0.3; s <= 0.96; s += 0.05) {
            const double x = centro[0] + s * (fim[0] - centro[0]), y = centro[1] + s * (fim[1] - centro[1]);
            n += contar(q, x - 1, y - 1, x + 1, y + 1, rosa) > 0;
        }
        return n;
    };
    janela->Render();
    vtkSmartPointer<vtkImageData> q = quadro(janela);
    salvarCaptura(q, QStringLiteral("painel999_recorte.png"));
    for (int i = 0; i < 4; ++i) EXPECT_GE(aoLongo(q, cantos[i]), 5) << "corner " << i;
    // A mirrored ordinate (300 - y) has no line.
    EXPECT_EQ(aoLongo(q, {{b[0], 300 - b[1]}}), 0);
    // While capturing the layer is left out.
    t.perfil.capturando = true;
    janela->Render();
    q = quadro(janela);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(aoLongo(q, cantos[i]), 0) << "corner " << i;
    t.perfil.capturando = false;
    janela->Finalize();
}

// Without colour settings (none read: a fresh start without a settings
// file), the axial view's border and its reference lines take their kinds'
// defaults, pink for the axial view, orange for the coronal line and cyan
// for the sagittal one, instead of black.
TEST(Sobreposicao, WithoutColourSettingsTheBorderAndReferenceLinesTakeTheirKindsDefaults) {
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const QColor antes[3] = {g->corAxial2, g->corCoronal2, g->corSagital2};
    {
        const CConfiguracaoGlobal semArquivo;
        g->corAxial2 = semArquivo.corAxial2;
        g->corCoronal2 = semArquivo.corCoronal2;
        g->corSagital2 = semArquivo.corSagital2;
    }
    {
        VistaDesenhos t;
        t.v->desenhos->setLado(3);
        ASSERT_TRUE(t.perfil.guias);
        vtkSmartPointer<vtkImageData> q = t.renderizar();
        t.salvar(QStringLiteral("cores_padrao_guias"));
        const auto laranja = [](Rgb c) { return c.r >= 150 && c.r - c.b >= 100 && c.g - c.b >= 40 && c.r - c.g >= 30; };
        const auto ciano = [](Rgb c) { return c.g >= 150 && c.b >= 150 && c.g - c.r >= 80 && c.b - c.r >= 80; };
        const auto rosa = [](Rgb c) { return c.r >= 200 && c.b >= 200 && c.r - c.g >= 40; };
        EXPECT_GT(contar(q, 0, 0, 199, 199, laranja), 50) << "the coronal line";
        EXPECT_GT(contar(q, 0, 0, 199, 199, ciano), 50) << "the sagittal line";
        EXPECT_GT(contar(q, 0, 20, 2, 180, rosa), 100) << "the border";
    }
    g->corAxial2 = antes[0];
    g->corCoronal2 = antes[1];
    g->corSagital2 = antes[2];
}
