// An analysis shown on the phantom study's 3D pane: the camera turned to the
// analysis's direction from its two reference planes, the orientation
// angles and the crop box worked out here by hand, its lines and planes
// drawn and cleared, its filter copied into the scanner's folder once.
#include "ApoioVista3d.h"

#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CFatoresPST.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CPontoCalculado.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/CorBinaria.h"
#include "stores/Ponto.h"
#include "stores/RelatorioDetalhe.h"
#include "support/estudo/RegistrosAnalise.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/GeometriaAnalise.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkLineSource.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

#include <array>
#include <cmath>
#include <cstring>

using namespace ozra::teste;

namespace {

struct V {
    double x, y, z;
};
V operator-(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V operator+(V a, V b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V operator*(V a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
double ponto(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
V vetorial(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V unitario(V a) {
    return a * (1 / std::sqrt(ponto(a, a)));
}
/// `p` projected onto the plane through a, b, c.
V projetar(const std::array<V, 3>& plano, V p) {
    const V n = unitario(vetorial(plano[1] - plano[0], plano[2] - plano[0]));
    return p - n * ponto(n, p - plano[0]);
}
/// `v` turned by `graus` about the unit axis `e` (right hand).
V girar(V v, V e, double graus) {
    const double a = graus * M_PI / 180, c = std::cos(a), s = std::sin(a);
    return v * c + vetorial(e, v) * s + e * (ponto(e, v) * (1 - c));
}

constexpr double kGraus = 180 / 3.14;
/// The view's refresh nudges the camera by one degree of azimuth and
/// elevation and back, each followed by an orthogonal view-up: the way back
/// turns about a view-up already moved, so direction and view-up drift by
/// up to 3e-4 from where the positioning left them (measured here).
constexpr double kDeriva = 1e-3;

/// The camera and angles the positioning gives, worked out from H and V.
struct Esperado {
    V direcao, viewUp;
    double angulos[3];
};

Esperado esperadoDe(char lado, const std::array<V, 3>& h, const std::array<V, 3>& v, const double limites[6]) {
    V m = v[0], t = v[1];
    if (lado == 'A') {
        if (v[0].y >= v[1].y && v[0].y >= v[2].y) {
            m = v[1];
            t = v[0];
        } else {
            t = v[1].y >= v[2].y ? v[1] : v[2];
        }
    }
    const V pv = projetar(h, m);
    V ph = projetar(h, t);
    if (pv.x == ph.x && pv.y == ph.y && pv.z == ph.z) ph = projetar(h, v[2]);
    V d = ph - pv;
    if ((lado == 'L' && pv.x > ph.x) || (lado == 'R' && pv.x < ph.x) || lado == 'I') d = (pv - ph) * 2;
    if (lado == 'P') d.y = -d.y;
    Esperado r{};
    r.direcao = unitario(d * -1);
    // The preset's view-up, made orthogonal to the direction.
    V cima = (lado == 'S' || lado == 'I') ? V{0, -1, 0} : V{0, 0, -1};
    cima = unitario(cima - r.direcao * ponto(cima, r.direcao));
    if (lado == 'I') cima = girar(cima, r.direcao, 180);
    // The screen's axes: x along direction x up, y along up.
    const V direita = unitario(vetorial(r.direcao, cima));
    const V linha12 = h[1] - h[0], linha13 = h[2] - h[0];
    const auto inclinacao = [&](V l) {
        const double dx = ponto(l, direita), dy = ponto(l, cima);
        if (std::fabs(dx) < 1e-9) return dy > 0 ? 4.71 : 1.57;
        return std::atan(dy / dx);
    };
    // A line seen end on has no slope: the line to the third point is taken.
    const bool deTopo = std::fabs(ponto(linha12, direita)) < 1e-9 && std::fabs(ponto(linha12, cima)) < 1e-9;
    double q = deTopo ? 0 : inclinacao(linha12) * kGraus;
    if (std::fabs(q) < 1e-9) q = inclinacao(linha13) * kGraus;
    if (q < -50) q += 90;
    if (q > 50) q -= 90;
    r.viewUp = girar(cima, r.direcao, -q);
    const double ymax = limites[3], zmax = limites[5];
    const V va = projetar(v, {0, 0, 0}), vb = projetar(v, {0, ymax, zmax});
    const V ha = projetar(h, {0, 0, 0}), hb = projetar(h, {0, ymax, 0});
    r.angulos[0] = q;
    r.angulos[1] = std::atan((va.z - vb.z) / (va.y - vb.y)) * kGraus;
    r.angulos[2] = 360 - std::atan((ha.x - hb.x) / (ha.y - hb.y)) * kGraus;
    return r;
}

/// The phantom's 3D pane with a slice-view set, a landmark catalogue and
/// the analysis planes as factors of kind 19 over marked landmarks.
struct Analise : PaneVista3d {
    std::unique_ptr<CCortesMPR> cortes;

    Analise() {
        cortes = std::make_unique<CCortesMPR>(e.estudo.get());
        e.estudo->cortes = cortes.get();
        janela->Render();
    }
    ~Analise() {
        e.estudo->limparDesenhosAnalise();
        e.estudo->cortes = nullptr;
    }
    CVolumeCTR& estudo() { return *e.estudo; }
    void marcar(int id, V p, const char* sigla = "") {
        estudo().dados->pontos()->lista << novoMarco(id, QString::fromLatin1(sigla));
        auto* r = new RegistroPonto();
        r->id = id;
        definirPonto(r, p.x, p.y, p.z);
        estudo().pontos->lista1 << r;
    }
    CPontoCalculado* fator(int id, int tipo, std::array<int, 3> pontos, int fator1 = 0) {
        CPontoCalculado* f = novoFator(id, tipo, pontos, fator1);
        estudo().dados->fatores()->lista << f;
        return f;
    }
    /// Plane factor `id` of kind 19 through three new landmarks.
    void plano(int id, const std::array<V, 3>& p) {
        for (int i = 0; i < 3; ++i) marcar(id * 10 + i, p[i]);
        fator(id, 19, {id * 10, id * 10 + 1, id * 10 + 2});
    }
    static CRelatorios relatorio(char lado, int plano, int planoV) {
        CRelatorios r;
        std::memset(r.lado, 0, sizeof r.lado);
        r.lado[0] = lado;
        r.plano = plano;
        r.planoV = planoV;
        r.tipoImagem = 1;
        return r;
    }
    vtkCamera* camera() { return e.vista->renderizador->GetActiveCamera(); }
    bool no3d(vtkProp* p) { return e.vista->renderizador->HasViewProp(p) != 0; }
};

void esperarPerto(const double* real, V esperado, double tol, const std::string& caso) {
    EXPECT_NEAR(real[0], esperado.x, tol) << caso;
    EXPECT_NEAR(real[1], esperado.y, tol) << caso;
    EXPECT_NEAR(real[2], esperado.z, tol) << caso;
}

}  // namespace

TEST(AnaliseNaVista, CadaLadoViraACameraEEnquadraORecorteComoOsPlanosMandam) {
    // H leans 21.8 degrees about y (its normal (-4, 0, 10)); V is sagittal
    // upward (V1), sagittal downward (V2), or leaning in x (V3).
    const std::array<V, 3> h{V{10, 10, 30}, V{20, 10, 34}, V{10, 20, 30}};
    const std::array<V, 3> v1{V{32, 20, 40}, V{32, 20, 50}, V{32, 30, 40}};
    const std::array<V, 3> v2{V{32, 20, 40}, V{32, 20, 30}, V{32, 30, 40}};
    const std::array<V, 3> v3{V{20, 20, 40}, V{20, 20, 50}, V{40, 30, 40}};
    const struct {
        char lado;
        const std::array<V, 3>* v;
    } casos[] = {{'A', &v1}, {'P', &v1}, {'L', &v1}, {'L', &v2}, {'R', &v1},
                 {'R', &v2}, {'S', &v1}, {'I', &v1}, {'A', &v3}, {'R', &v3}};
    for (const auto& c : casos) {
        Analise a;
        a.plano(1, h);
        a.plano(2, *c.v);
        // The crop's landmarks: upper left (x and z minimum), lower right
        // (x and z maximum), the depths (y maximum, y minimum).
        a.marcar(31, {5, 9, 7});
        a.marcar(32, {50, 40, 55});
        a.marcar(33, {0, 44, 0});
        a.marcar(34, {0, 3, 0});
        CRelatorios r = Analise::relatorio(c.lado, 1, 2);
        r.superiorEsquerdo = 31;
        r.inferiorDireito = 32;
        r.profInicial = 33;
        r.profFinal = 34;
        a.estudo().posicionarVistaRelatorio(&r);

        const std::string caso = std::string(1, c.lado) + (c.v == &v1 ? " V1" : c.v == &v2 ? " V2" : " V3");
        const Esperado x = esperadoDe(c.lado, h, *c.v, a.estudo().limites);
        esperarPerto(a.camera()->GetDirectionOfProjection(), x.direcao, kDeriva, caso);
        esperarPerto(a.camera()->GetViewUp(), x.viewUp, kDeriva, caso);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.e.vista->angulosOrientacao[i], x.angulos[i], 1e-6) << caso << i;
        EXPECT_TRUE(a.camera()->GetParallelProjection()) << caso;
        const double* foco = a.camera()->GetFocalPoint();
        EXPECT_TRUE(std::isfinite(foco[0]) && std::isfinite(foco[1]) && std::isfinite(foco[2])) << caso;
        const double* caixa = a.cortes->caixaRecorte;
        const double esperada[6] = {5, 3, 50, 44, 7, 55};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(caixa[i], esperada[i]) << caso << " box " << i;
        EXPECT_TRUE(a.estudo().recorteLigado) << caso;
    }
}

TEST(AnaliseNaVista, RDaADirecaoDobradaComXNegativoQuandoVFicaAntesDeH) {
    // The edge of the "R" letter on its own: v.x < h.x.
    Analise a;
    a.plano(1, {V{10, 10, 30}, V{20, 10, 34}, V{10, 20, 30}});
    a.plano(2, {V{20, 20, 40}, V{20, 20, 50}, V{40, 30, 40}});
    CRelatorios r = Analise::relatorio('R', 1, 2);
    a.estudo().posicionarVistaRelatorio(&r);
    const double* pos = a.camera()->GetPosition();
    const double* foco = a.camera()->GetFocalPoint();
    EXPECT_LT(pos[0] - foco[0], 0);  // the camera stands on the negative x side
}

TEST(AnaliseNaVista, UmAnguloDeTelaDe60GrausDaUmGiroDe30) {
    // Seen from the front (along -y, up -z) a line (1, 0, -k) of H shows at
    // atan(k) on the screen: k is taken so that this is 60 program degrees.
    const double k = std::tan(60 / kGraus);
    Analise a;
    const V p{10, 10, 30};
    a.plano(1, {p, p + V{10, 0, -10 * k}, p + V{0, 10, 0}});
    a.plano(2, {V{32, 20, 40}, V{32, 20, 50}, V{32, 30, 40}});
    CRelatorios r = Analise::relatorio('A', 1, 2);
    a.estudo().posicionarVistaRelatorio(&r);
    EXPECT_NEAR(a.e.vista->angulosOrientacao[0], 60 - 90, 1e-6);
    // The view-up (0, 0, -1) rolled by +30 degrees about the direction (0, -1, 0).
    esperarPerto(a.camera()->GetViewUp(), girar(V{0, 0, -1}, V{0, -1, 0}, 30), kDeriva, "60");
}

TEST(AnaliseNaVista, SemUmDosPlanosACameraFicaComoEstava) {
    Analise a;
    a.plano(1, {V{10, 10, 30}, V{20, 10, 34}, V{10, 20, 30}});
    // The second plane's landmarks are collinear: no plane.
    a.plano(2, {V{0, 0, 0}, V{1, 1, 1}, V{2, 2, 2}});
    a.camera()->SetPosition(1, 2, 300);
    a.camera()->SetFocalPoint(1, 2, 3);
    CRelatorios r = Analise::relatorio('A', 1, 2);
    a.estudo().posicionarVistaRelatorio(&r);
    esperarPerto(a.camera()->GetPosition(), {1, 2, 300}, 0, "collinear V");
    EXPECT_FALSE(a.estudo().recorteLigado);
    r.planoV = 77;  // no such factor
    a.estudo().posicionarVistaRelatorio(&r);
    esperarPerto(a.camera()->GetPosition(), {1, 2, 300}, 0, "missing V");
}

TEST(AnaliseNaVista, LinhasEPlanosAparecemESaemComoOsFatoresPedem) {
    Analise a;
    a.marcar(1, {10, 10, 30}, "S");
    a.marcar(2, {40, 50, 20}, "N");
    a.marcar(3, {20, 30, 40}, "Me");
    // A 3D line (kind 37), a factor drawn as a line (tipo 2), a drawing
    // angle (kind 33, not drawn), an axial plane through S (kind 42), a
    // landmark row (into the geometry collector).
    CPontoCalculado* linha = a.fator(10, 37, {1, 2, 0});
    linha->espessura = 0;
    linha->estilo = 1;
    linha->cor = CorBinaria::deQColor(QColor(255, 0, 0));
    CPontoCalculado* grafico = a.fator(11, 5, {2, 3, 0});
    grafico->tipo = 2;
    grafico->espessura = 7;
    CPontoCalculado* angulo = a.fator(12, 33, {1, 2, 3});
    angulo->tipo = 2;
    CPontoCalculado* plano = a.fator(13, 42, {1, 0, 0});
    plano->cor = CorBinaria::deQColor(QColor(255, 0, 51));
    RelatorioDetalhe linhas[5]{};
    const int fatores[5] = {10, 11, 12, 13, 0};
    CRelatorios r = Analise::relatorio('A', 0, 0);
    for (int i = 0; i < 5; ++i) {
        linhas[i].fator = fatores[i];
        linhas[i].tipo = 1;
        r.detalhes << &linhas[i];
    }
    linhas[4].ponto = 3;
    a.estudo().planosNosCortes = true;
    a.estudo().pontosAusentes = QStringLiteral("Id: 9   Nome: velho\n");
    a.estudo().mostrarRelatorio(&r);
    EXPECT_TRUE(a.estudo().pontosAusentes.isEmpty());
    EXPECT_EQ(a.estudo().relatorioAtual, &r);

    // Two lines and two 3D forms of the plane; the kind 33 row drew nothing.
    ASSERT_EQ(a.estudo().desenhosAnalise3d.size(), 4);
    ASSERT_EQ(a.estudo().desenhosAnaliseCortes.size(), 1);
    for (vtkProp* p : a.estudo().desenhosAnalise3d) EXPECT_TRUE(a.no3d(p));
    auto* l1 = vtkActor::SafeDownCast(a.estudo().desenhosAnalise3d.at(0));
    auto* fonte = vtkLineSource::SafeDownCast(l1->GetMapper()->GetInputAlgorithm());
    ASSERT_TRUE(fonte);
    esperarPerto(fonte->GetPoint1(), {10, 10, 30}, 0, "line start");
    esperarPerto(fonte->GetPoint2(), {40, 50, 20}, 0, "line end");
    EXPECT_EQ(l1->GetProperty()->GetLineWidth(), 4.0F);  // 0 draws 4 wide
    EXPECT_EQ(l1->GetProperty()->GetLineStipplePattern(), 0xF0F0);
    EXPECT_EQ(l1->GetProperty()->GetLineStippleRepeatFactor(), 5);
    esperarPerto(l1->GetProperty()->GetColor(), {1, 0, 0}, 0, "line colour");
    auto* l2 = vtkActor::SafeDownCast(a.estudo().desenhosAnalise3d.at(1));
    EXPECT_EQ(l2->GetProperty()->GetLineWidth(), 7.0F);
    // The filled plane: surface, the "transpPlano" opacity; its outline a wireframe.
    auto* cheio = vtkActor::SafeDownCast(a.estudo().desenhosAnalise3d.at(2));
    auto* contorno = vtkActor::SafeDownCast(a.estudo().desenhosAnalise3d.at(3));
    EXPECT_EQ(cheio->GetProperty()->GetRepresentation(), VTK_SURFACE);
    EXPECT_NEAR(cheio->GetProperty()->GetOpacity(), 0.0015, 1e-12);
    EXPECT_EQ(contorno->GetProperty()->GetRepresentation(), VTK_WIREFRAME);
    esperarPerto(cheio->GetProperty()->GetColor(), {1, 0, 0.2}, 1e-12, "plane colour");
    esperarPerto(cheio->GetBackfaceProperty()->GetColor(), {0.2, 0, 1}, 1e-12, "back face red and blue exchanged");
    // The filled plane is the axial plane z = 30, clipped to the volume.
    cheio->GetMapper()->Update();
    const double* b = cheio->GetMapper()->GetInput()->GetBounds();
    EXPECT_NEAR(b[4], 30, 1e-6);
    EXPECT_NEAR(b[5], 30, 1e-6);
    EXPECT_GE(b[0], a.estudo().limites[0] - 1e-6);
    EXPECT_LE(b[1], a.estudo().limites[1] + 1e-6);
    // The landmark row and the plane went into the mesh-export collector.
    ASSERT_EQ(a.estudo().geometriaAnalise->pontos.size(), 1);
    EXPECT_EQ(a.estudo().geometriaAnalise->nomesPontos, QStringList{"Me"});
    EXPECT_EQ(a.estudo().geometriaAnalise->planos.size(), 3);

    // A picture of the drawn analysis.
    a.janela->Render();
    const QString pasta = pastaCapturasVista3d();
    EXPECT_TRUE(a.e.vista->capturarJanela(pasta + "/analise-linhas-planos.png", 0, a.e.vista->renderizador, a.janela,
                                          96, true, false));

    // Without the slice planes, a clear keeps the slice drawings.
    a.estudo().planosNosCortes = false;
    const QList<vtkProp*> tres = a.estudo().desenhosAnalise3d;
    a.estudo().limparDesenhosAnalise();
    EXPECT_TRUE(a.estudo().desenhosAnalise3d.isEmpty());
    for (vtkProp* p : tres) EXPECT_FALSE(a.no3d(p));
    EXPECT_EQ(a.estudo().desenhosAnaliseCortes.size(), 1);
    a.estudo().planosNosCortes = true;
    a.estudo().limparDesenhosAnalise();
    EXPECT_TRUE(a.estudo().desenhosAnaliseCortes.isEmpty());
}

TEST(AnaliseNaVista, OFiltroECopiadoUmaVezParaAPastaDoAparelho) {
    Analise a;
    std::strcpy(a.estudo().caso->aparelho, "Tomografo X");
    const QString filtros = a.e.dados("filtros");
    QDir().mkpath(filtros);
    filtroOsso().gravar(filtros + "/osso.flt");
    gravarArquivo(filtros + "/osso.bmp", "BM previa");
    filtroOsso().gravar(filtros + "/pele.f3d");
    const QString alvo = filtros + "/Tomografo X/osso.flt";
    EXPECT_EQ(a.estudo().carregarFiltroRelatorio("osso"), alvo);
    EXPECT_TRUE(QFileInfo::exists(alvo));
    EXPECT_TRUE(QFileInfo::exists(filtros + "/Tomografo X/osso.bmp"));
    EXPECT_EQ(a.e.vista->arquivosFiltro, QStringList{alvo});
    // Once: a copy changed there stays.
    gravarArquivo(alvo, "mudado");
    a.estudo().carregarFiltroRelatorio("osso");
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("mudado"));
    // A ".f3d" name is looked up under that same name.
    EXPECT_EQ(a.estudo().carregarFiltroRelatorio("pele.f3d"), filtros + "/Tomografo X/pele.f3d");
    EXPECT_TRUE(QFileInfo::exists(filtros + "/Tomografo X/pele.f3d"));

    // Outside text that is not one path component: refused, nothing copied
    // or loaded.
    const QStringList antes = a.e.vista->arquivosFiltro;
    EXPECT_TRUE(a.estudo().carregarFiltroRelatorio("../osso").isEmpty());
    std::strcpy(a.estudo().caso->aparelho, "../fora");
    EXPECT_TRUE(a.estudo().carregarFiltroRelatorio("osso").isEmpty());
    std::memset(a.estudo().caso->aparelho, 0, sizeof a.estudo().caso->aparelho);
    EXPECT_TRUE(a.estudo().carregarFiltroRelatorio("osso").isEmpty());
    EXPECT_EQ(a.e.vista->arquivosFiltro, antes);
    EXPECT_FALSE(QFileInfo::exists(a.e.dados("fora")));
    EXPECT_FALSE(QFileInfo::exists(filtros + "/osso/osso.flt"));
}

TEST(AnaliseNaVista, TipoDeImagem5SoAvisaAJanela) {
    struct Ouvinte : OuvinteTeste {
        void objetoSelecionado(int tipo, int id) override { selecoes << std::make_pair(tipo, id); }
        QList<std::pair<int, int>> selecoes;
    } ouvinte;
    Analise a;
    a.estudo().listener = &ouvinte;
    a.plano(1, {V{10, 10, 30}, V{20, 10, 34}, V{10, 20, 30}});
    a.plano(2, {V{32, 20, 40}, V{32, 20, 50}, V{32, 30, 40}});
    a.fator(3, 42, {10, 0, 0});
    RelatorioDetalhe linha{};
    linha.fator = 3;
    CRelatorios r = Analise::relatorio('A', 1, 2);
    r.id = 77;
    r.tipoImagem = 5;
    r.detalhes << &linha;
    CRelatorios* antes = a.estudo().relatorioAtual;
    a.camera()->SetPosition(1, 2, 300);
    a.estudo().aplicarRelatorio(&r, true);
    EXPECT_EQ(ouvinte.selecoes, (QList<std::pair<int, int>>{{2, 77}}));
    EXPECT_EQ(a.estudo().relatorioAtual, antes);
    EXPECT_TRUE(a.estudo().desenhosAnalise3d.isEmpty());
    esperarPerto(a.camera()->GetPosition(), {1, 2, 300}, 0, "kind 5");
    // Kind 1 applies it all: current, turned, drawn.
    r.tipoImagem = 1;
    a.estudo().aplicarRelatorio(&r, true);
    EXPECT_EQ(ouvinte.selecoes.size(), 2);
    EXPECT_EQ(a.estudo().relatorioAtual, &r);
    EXPECT_EQ(a.estudo().desenhosAnalise3d.size(), 2);
    EXPECT_TRUE(a.estudo().recorteLigado);
    a.estudo().listener = &a.e.ouvinte;
}

TEST(AnaliseNaVista, AsLinhasDeElementoMostramEEscondemPelaFase) {
    // Three elements of three phases; the analysis's element rows name the
    // phases' files ("+" dropped, any case): one shown at the row's point
    // size as opacity, one hidden, one left alone.
    for (const int tipoImagem : {0, 1}) {
        QList<vtkSmartPointer<vtkActor>> vivos;  // the records hold their actors bare
        Analise a;
        a.estudo().setListener(&a.e.ouvinte);
        const struct {
            int fase;
            const char* arquivo;
        } fases[] = {{5, "/casos/Maxila_Dentes.stl"}, {6, "/casos/mandibula.stl"}, {7, "/casos/outro.stl"}};
        QList<CAtor*> atores;
        for (const auto& f : fases) {
            auto* fase = new CFases();
            fase->numero = f.fase;
            fase->setArquivo(QString::fromLatin1(f.arquivo));
            a.estudo().dados->fases()->fases << fase;
            auto* ator = new CAtor();
            ator->fase = f.fase;
            vivos << vtkSmartPointer<vtkActor>::New();
            vivos.last()->SetMapper(vtkSmartPointer<vtkPolyDataMapper>::New());
            ator->ator = vivos.last();
            a.estudo().elementos->elementos << ator;
            atores << ator;
        }
        atores[1]->opacidade = 0.7;
        RelatorioDetalhe linhas[2]{};
        const struct {
            const char* texto;
            double tamanho;
        } rows[] = {{"maxila+", 0.5}, {"MANDIBULA", 0}};
        CRelatorios r = Analise::relatorio('A', 0, 0);
        r.tipoImagem = tipoImagem;
        for (int i = 0; i < 2; ++i) {
            linhas[i].tipo = 4;
            ozra::binario::definirCampo(linhas[i].texto, QString::fromLatin1(rows[i].texto),
                                        ozra::binario::Codificacao::Utf8);
            linhas[i].formatacao.tamanho = rows[i].tamanho;
            r.detalhes << &linhas[i];
        }
        atores[1]->status = 0;
        a.estudo().alterado = false;
        a.estudo().aplicarRelatorio(&r, false);
        EXPECT_EQ(atores[0]->status, 0) << tipoImagem;
        EXPECT_TRUE(atores[0]->ator->GetVisibility()) << tipoImagem;
        EXPECT_DOUBLE_EQ(atores[0]->ator->GetProperty()->GetOpacity(), 0.5) << tipoImagem;
        EXPECT_EQ(atores[1]->status, 1) << tipoImagem;
        EXPECT_FALSE(atores[1]->ator->GetVisibility()) << tipoImagem;
        EXPECT_EQ(atores[2]->status, 0) << tipoImagem;
        EXPECT_DOUBLE_EQ(atores[2]->ator->GetProperty()->GetOpacity(), 1) << tipoImagem;
        // A real change of the scene: the opacity changed.
        EXPECT_TRUE(a.estudo().alterado) << tipoImagem;
    }
}
