// The rulers and scene-element layers of the slice overlay, painted over
// the phantom's axial view: millimetre labels, curve captions, canal dots,
// endodontic marks and the points of the curve being edited. Each layer is
// found as the pixels that change when its element is added.
#include "VistaDesenhos.h"

#include "app/CConfiguracaoGlobal.h"
#include "stores/Template.h"
#include "views/volume3d/CListaElementos.h"

#include <vtkTubeFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace ozra::teste;

namespace {

/// An element of the axial view with a curve through the points and no
/// actor (only the overlay paints it); the study's list frees it.
CAtor* elementoCurva(VistaDesenhos& v, int tipo, std::initializer_list<std::array<double, 3>> pontos) {
    auto* a = new CAtor();
    a->curva = std::make_shared<Template>();
    a->lado = 3;
    a->tipo = tipo;
    for (const auto& p : pontos) a->curva->adicionarPonto(0, p[0], p[1], p[2]);
    v.e.estudo.elementos->adicionar(a);
    return a;
}

/// Pixels of the box that differ between two frames.
int diferentes(vtkImageData* a, vtkImageData* b, double x0, double y0, double x1, double y1) {
    int n = 0;
    for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y)
        for (int x = static_cast<int>(std::floor(x0)); x <= static_cast<int>(std::ceil(x1)); ++x) {
            const Rgb p = pixel(a, x, y), q = pixel(b, x, y);
            if (p.r >= 0 && q.r >= 0 && (p.r != q.r || p.g != q.g || p.b != q.b)) ++n;
        }
    return n;
}

class Configuracao {
public:
    Configuracao(const char* chave, const char* valor) : m_chave(QString::fromLatin1(chave)) {
        m_antes = configuracaoGlobal()->valor(m_chave);
        configuracaoGlobal()->gravarValor(m_chave, QString::fromLatin1(valor), false);
    }
    ~Configuracao() { configuracaoGlobal()->gravarValor(m_chave, m_antes, false); }

private:
    QString m_chave, m_antes;
};

}  // namespace

TEST(MarcasSobreposicao, FontSettingsAndCaptionTexts) {
    const struct {
        const char* valor;
        int esperado;
    } fontes[] = {{"", 6}, {"9", 9}, {"0", 6}, {"-3", 6}, {"abc", 6}};
    for (const auto& f : fontes) {
        SCOPED_TRACE(f.valor);
        Configuracao a("FonteCurvaMedida", f.valor), b("FonteEndo", f.valor);
        EXPECT_EQ(fonteCurvaMedida(), f.esperado);
        EXPECT_EQ(fonteEndo(), f.esperado);
    }
    CAtor a;
    EXPECT_FALSE(temDeslocamentoLegenda(nullptr));
    EXPECT_FALSE(temDeslocamentoLegenda(&a));
    a.posicao[2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(temDeslocamentoLegenda(&a));
    a.posicao[2] = 0;
    a.posicao[0] = -1;
    EXPECT_TRUE(temDeslocamentoLegenda(&a));
    const QString idioma = configuracaoGlobal()->idioma;
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    EXPECT_EQ(textoMedidaCurva(100, true), QStringLiteral("100mm2"));
    EXPECT_EQ(textoMedidaCurva(12.5, true), QStringLiteral("12.5mm2"));
    EXPECT_EQ(textoMedidaCurva(50, false), QStringLiteral("50.0mm"));
    // A Portuguese interface reads the same lengths with a decimal comma.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    EXPECT_EQ(textoMedidaCurva(100, true), QStringLiteral("100mm2"));
    EXPECT_EQ(textoMedidaCurva(12.5, true), QStringLiteral("12,5mm2"));
    EXPECT_EQ(textoMedidaCurva(50, false), QStringLiteral("50,0mm"));
    configuracaoGlobal()->idioma = idioma;
}

TEST(MarcasSobreposicao, MillimetreLabelsStandAtMultiplesOfTenOnly) {
    VistaDesenhos v(400);
    v.perfil.regua = true;
    v.perfil.reguaMM = false;
    vtkSmartPointer<vtkImageData> sem = v.renderizar();
    v.perfil.reguaMM = true;
    vtkSmartPointer<vtkImageData> com = v.renderizar();
    v.salvar(QStringLiteral("regua_mm"));
    // Tick heights h of 3, 2 and 1: the ticks reach 3 h, the labels stand at 4 h.
    auto rotulo = [&](int j) {
        const double x = v.tela(j, 0).x;
        const double h = j % 10 == 0 ? 3 : j % 5 == 0 ? 2 : 1;
        return diferentes(sem, com, x - 3, 3 * h + 1.5, x + 3, 4 * h + 6);
    };
    // Below the tick tops: the label region of 10 and 20 changes, of 15 and 25 not.
    EXPECT_GT(rotulo(10), 0);
    EXPECT_GT(rotulo(20), 0);
    EXPECT_EQ(rotulo(15), 0);
    EXPECT_EQ(rotulo(25), 0);
}

// The screen ruler: eleven ticks across the bottom edge and eleven up the
// left edge around the view's centre, each in the ruler's colour with a
// black shadow one pixel beside it. All of them are drawn in one batch, so
// every tick must still show, and the shadow must cover what is beneath.
TEST(MarcasSobreposicao, TheScreenRulerShowsElevenTicksAlongEachEdgeWithTheirShadows) {
    VistaDesenhos v(400);
    CConfiguracaoGlobal* g = configuracaoGlobal();
    const QColor antes = g->corRegua;
    g->corRegua = QColor(Qt::green);
    // A window far below the volume's values: the frame under the rulers is
    // no longer black, so the black shadows show against it.
    v.e.cortes->propriedade->SetColorWindow(10);
    v.e.cortes->propriedade->SetColorLevel(-5000);
    v.perfil.reguaMM = false;
    v.perfil.regua = false;
    vtkSmartPointer<vtkImageData> sem = v.renderizar();
    v.perfil.regua = true;
    vtkSmartPointer<vtkImageData> com = v.renderizar();
    v.salvar(QStringLiteral("regua_tela"));
    g->corRegua = antes;
    int d[3];
    com->GetDimensions(d);
    // Runs of ruler-coloured pixels in the band of the ticks' common length
    // (5 to 10 pixels from the edge), along the edge.
    auto marcas = [&](bool inferior) {
        int n = 0;
        bool antes = false;
        const int comprimento = inferior ? d[0] : d[1];
        for (int i = 0; i < comprimento; ++i) {
            const Rgb c = inferior ? pixel(com, i, 7) : pixel(com, 7, i);
            const bool marca = verde(c);
            if (marca && !antes) ++n;
            antes = marca;
        }
        return n;
    };
    EXPECT_EQ(marcas(true), 11);
    EXPECT_EQ(marcas(false), 11);
    EXPECT_EQ(contar(sem, 0, 0, d[0] - 1, 12, verde), 0) << "no ruler when it is off";
    // Each tick's shadow: black one pixel right of a bottom tick and above
    // a left tick (two for a tick on a pixel edge, as the middle ones are),
    // where the frame without ruler is not black.
    auto preto = [](Rgb c) { return c.r < 30 && c.g < 30 && c.b < 30; };
    int sombras = 0, marcasVistas = 0;
    for (int x = 0; x + 2 < d[0]; ++x)
        if (verde(pixel(com, x, 7)) && !verde(pixel(com, x + 1, 7))) {
            ++marcasVistas;
            if (!preto(pixel(sem, x + 1, 7)) && (preto(pixel(com, x + 1, 7)) || preto(pixel(com, x + 2, 7)))) ++sombras;
        }
    for (int y = 0; y + 2 < d[1]; ++y)
        if (verde(pixel(com, 7, y)) && !verde(pixel(com, 7, y + 1))) {
            ++marcasVistas;
            if (!preto(pixel(sem, 7, y + 1)) && (preto(pixel(com, 7, y + 1)) || preto(pixel(com, 7, y + 2)))) ++sombras;
        }
    EXPECT_EQ(marcasVistas, 22);
    EXPECT_EQ(sombras, marcasVistas);
}

TEST(MarcasSobreposicao, ACurveCaptionOutsideTheWindowIsPaintedOnlyWhenMoved) {
    VistaDesenhos v;
    vtkSmartPointer<vtkImageData> base = v.renderizar();
    const double z = v.corte();
    CAtor* a = elementoCurva(v, 12, {{6, 30, z}, {6, 56, z}});
    vtkSmartPointer<vtkImageData> dentro = v.renderizar();
    v.salvar(QStringLiteral("legenda_curva"));
    const PontoTela ancora = v.tela(8, 58);
    EXPECT_GT(diferentes(base, dentro, ancora.x - 25, ancora.y - 8, ancora.x + 25, ancora.y + 8), 10);

    // The last point far outside: nothing at all.
    a->curva->itens[1].x = 500;
    a->curva->itens[1].y = 500;
    vtkSmartPointer<vtkImageData> fora = v.renderizar();
    EXPECT_EQ(diferentes(base, fora, 0, 0, 199, 199), 0);
    // Moved to a set position: painted there.
    a->posicao[0] = 6;
    a->posicao[1] = 8;
    a->posicao[2] = z;
    vtkSmartPointer<vtkImageData> movida = v.renderizar();
    const PontoTela p = v.tela(6, 8);
    EXPECT_GT(diferentes(base, movida, p.x - 25, p.y - 8, p.x + 25, p.y + 8), 10);
}

TEST(MarcasSobreposicao, CanalDotsFadeWithTheDistanceToTheSlice) {
    VistaDesenhos v;
    const double z = v.corte();
    auto tubo = vtkSmartPointer<vtkTubeFilter>::New();
    const PontoTela p = v.tela(6, 10);
    const int px = static_cast<int>(std::lround(p.x)), py = static_cast<int>(std::lround(p.y));
    const Rgb fundo = pixel(v.renderizar(), px, py);
    // Alpha (1 - d) of the element's green over the background.
    const struct { double distancia, alfa; } casos[] = {{0.5, 0.5}, {0.0, 1.0}, {1.0, 0}, {1.5, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.distancia);
        // One sample only: overlapping translucent dots would add up.
        CAtor* a = elementoCurva(v, 13, {{6, 10, z + c.distancia}});
        a->tubo = tubo;
        a->cor = 0x00FF00;
        const Rgb cor = pixel(v.renderizar(), px, py);
        EXPECT_NEAR(cor.g, fundo.g + (255 - fundo.g) * c.alfa, 12);
        EXPECT_NEAR(cor.r, fundo.r * (1 - c.alfa), 12);
        a->tubo = nullptr;
        a->status = 1;
    }
}

TEST(MarcasSobreposicao, EndodonticLabelsStandTheSettingsDistanceRightOfTheirMarks) {
    VistaDesenhos v;
    v.perfil.canalMandibular = false;
    const double z = v.corte();
    auto tubo = vtkSmartPointer<vtkTubeFilter>::New();
    vtkSmartPointer<vtkImageData> base = v.renderizar();
    CAtor* a = elementoCurva(v, 13, {{4, 4, z}, {4, 60, z}});
    a->tubo = tubo;
    a->marcas = {0, 20};
    const double W = CEditorDesenhos::fatorZoom(v.v->renderer);
    // The mark 20 mm before the end (y = 40).
    const PontoTela q = v.tela(4, 40);
    const struct {
        const char* distancia;
        double D;
    } casos[] = {{"", 35}, {"10", 10}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.distancia);
        Configuracao d("DistanciaEndo", c.distancia);
        vtkSmartPointer<vtkImageData> f = v.renderizar();
        const double x = q.x + (c.D + 8) * W;
        EXPECT_GT(diferentes(base, f, x - 6, q.y - 6, x + 6, q.y + 6), 3) << "the label";
        // Beyond the label nothing changed on its line.
        EXPECT_EQ(diferentes(base, f, x + 16, q.y - 6, x + 36, q.y + 6), 0);
    }
    a->tubo = nullptr;
}

TEST(MarcasSobreposicao, TheEditedCurveShowsItsPointsInTheMainViewWithTheCurveTool) {
    VistaDesenhos v;
    const double z = v.corte();
    CAtor* a = elementoCurva(v, 11, {{6, 6, z}, {6, 58, z}, {58, 58, z}});
    v.e.estudo.elementos->selecionar(v.e.estudo.elementos->elementos.indexOf(a));
    v.v->setFerramenta(2);
    vtkSmartPointer<vtkImageData> sem = v.renderizar();
    v.v->setFerramenta(4);
    vtkSmartPointer<vtkImageData> com = v.renderizar();
    v.salvar(QStringLiteral("curva_editada"));
    // While the set's curve-edit flag is raised the points are left out.
    v.e.cortes->edicaoCurva = true;
    vtkSmartPointer<vtkImageData> editando = v.renderizar();
    v.e.cortes->edicaoCurva = false;
    for (const auto& p : {std::array<double, 2>{6, 6}, {6, 58}, {58, 58}}) {
        const PontoTela t = v.tela(p[0], p[1]);
        EXPECT_GT(contar(com, t.x - 2, t.y - 2, t.x + 2, t.y + 2, verde), 2) << p[0] << " " << p[1];
        EXPECT_EQ(contar(sem, t.x - 2, t.y - 2, t.x + 2, t.y + 2, verde), 0);
        EXPECT_EQ(contar(editando, t.x - 2, t.y - 2, t.x + 2, t.y + 2, verde), 0) << "curve-edit flag raised";
    }
    // The selected control point in yellow.
    v.e.cortes->noCurvaSelecionado = 1;
    vtkSmartPointer<vtkImageData> amarelo = v.renderizar();
    const PontoTela t = v.tela(6, 58);
    const Rgb c = pixel(amarelo, static_cast<int>(std::lround(t.x)), static_cast<int>(std::lround(t.y)));
    EXPECT_GE(c.r, 150);
    EXPECT_GE(c.g, 150);
    EXPECT_LE(c.b, 80);
    v.e.cortes->noCurvaSelecionado = -1;
    v.v->setFerramenta(2);
}

TEST(MarcasSobreposicao, AnArchCurveGetsAMarkAboveTheMiddleOfItsWidth) {
    VistaDesenhos v;
    const double z = v.corte();
    vtkSmartPointer<vtkImageData> base = v.renderizar();
    CAtor* a = elementoCurva(v, 11, {{6, 10, z}, {30, 52, z}, {58, 10, z}});
    const struct {
        const char* nome;
        bool fechada;
        bool marca;
    } casos[] = {{"Arco superior", false, true}, {"curva", false, false}, {"ARCO", true, false}};
    // The mark: x = (6 + 58) / 2 = 32, from the highest y (52) 5 mm up.
    const PontoTela p0 = v.tela(32, 53), p1 = v.tela(32, 56);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        a->nome = QString::fromLatin1(c.nome);
        a->curva->fechada = c.fechada;
        vtkSmartPointer<vtkImageData> q = v.renderizar();
        const int n = diferentes(base, q, p0.x - 2, p0.y, p1.x + 2, p1.y);
        if (c.marca) {
            EXPECT_GT(n, 3);
        } else {
            EXPECT_EQ(n, 0);
        }
    }
}
