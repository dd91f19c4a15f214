// The skull window (CCranio) on a study with its 3D view: the standard
// views put an off-centre block where each letter says (pixel checks), the
// 2 mm slab around the cut, a replaced image keeps the camera, the study's
// lists gain the window on its first build and lose it when it goes, a 3D
// filter change reaches it, a window that outlives its study touches
// nothing of it, and the overlay's landmark dots and caption.
#include "../volume3d/ApoioVista3d.h"
#include "ApoioJanelas.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "portas/IJanelaCranio.h"
#include "stores/Ponto.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCranio.h"
#include "views/slices/CPintura.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/volume3d/EstadoCortes.h"

#include <vtkCamera.h>
#include <vtkContext2D.h>
#include <vtkContextActor.h>
#include <vtkMath.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTextProperty.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace ozra::teste;

namespace {

constexpr int kLado = 120;

/// The block of 2000 at high x, low y and low z of a 64 mm cube of air.
const int kCaixa[6] = {40, 56, 8, 24, 8, 24};

/// The study of a phantom with its 3D view, the cut at (x, y, z).
struct EstudoCranio {
    vtkSmartPointer<vtkImageData> imagem;
    std::unique_ptr<EstudoVista> e;
    explicit EstudoCranio(vtkSmartPointer<vtkImageData> im = fantoma(64, 0, 2000, kCaixa)) : imagem(std::move(im)) {
        aplicacao();
        e = std::make_unique<EstudoVista>(imagem);
    }
    CVolumeCTR* estudo() const { return e->estudo.get(); }
    void cortarEm(double x, double y, double z) {
        EstadoCortes& c = e->vista->estadoCortes;
        c.posicoes[EstadoCortes::SAGITAL] = x;
        c.posicoes[EstadoCortes::CORONAL] = y;
        c.posicoes[EstadoCortes::AXIAL] = z;
    }
};

/// A skull window of the study drawn in an offscreen window, made through
/// the dialogs' maker as the dialogs make theirs.
struct Cranio {
    vtkSmartPointer<vtkRenderWindow> janela = janelaForaDaTela(kLado, kLado);
    std::unique_ptr<CCranio> c;
    explicit Cranio(CVolumeCTR* estudo) {
        c = std::make_unique<CCranio>(estudo);
        c->setJanelaRender(janela, false);
    }
};

/// Where the bright pixels lie, by quadrant: +1 right (up), -1 left (down).
std::pair<int, int> quadrante(vtkRenderWindow* j) {
    const Claros c = claros(quadro(j));
    EXPECT_GT(c.n, 20);
    return {c.x > kLado / 2.0 ? 1 : -1, c.y > kLado / 2.0 ? 1 : -1};
}

}  // namespace

// Seen from the left (+x, up -z), the front (+y, up -z), below (+z, up +y)
// and the right (-x): the block at high x, low y and low z.
TEST(Cranio, TheStandardViewsPutTheBlockWhereTheirLettersSay) {
    EstudoCranio s;
    Cranio w(s.estudo());
    w.c->usarImagem(false);
    w.c->renderizar();
    w.c->usarEstiloAtores();
    const struct {
        char letra;
        std::pair<int, int> onde;
    } casos[] = {{'L', {1, 1}}, {'A', {1, 1}}, {'I', {1, -1}}, {'R', {-1, 1}}};
    for (const auto& k : casos) {
        w.c->vistaPadrao(k.letra);
        w.c->renderizar();
        EXPECT_EQ(quadrante(w.janela), k.onde) << k.letra;
        salvarJanela(quadro(w.janela), QStringLiteral("cranio-%1.png").arg(QChar(k.letra)));
    }
}

TEST(Cranio, TheCameraOfTheStandardViews) {
    EstudoCranio s;
    Cranio w(s.estudo());
    w.c->usarImagem(false);
    w.c->renderizar();
    vtkCamera* cam = w.c->getRenderer()->GetActiveCamera();
    // The first build: from the front, up -z.
    EXPECT_NEAR(cam->GetDirectionOfProjection()[1], -1, 1e-9);
    EXPECT_NEAR(cam->GetViewUp()[2], -1, 1e-9);
    EXPECT_TRUE(cam->GetParallelProjection());
    w.c->vistaPadrao('I');
    const double* d = cam->GetDirectionOfProjection();
    EXPECT_NEAR(d[2], -1, 1e-9);
    const double* up = cam->GetViewUp();
    EXPECT_NEAR(up[0], 0, 1e-9);
    EXPECT_NEAR(up[1], 1, 1e-9);
    EXPECT_NEAR(up[2], 0, 1e-9);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(cam->GetFocalPoint()[i], 31.5, 1e-9);
    // "Q" moves only the focal point: after a pan of 4 mm along y the
    // camera keeps its position and view-up and turns back to the centre
    // (a letter would have put it straight on the x axis again).
    w.c->vistaPadrao('L');
    double p[3], f[3];
    cam->GetPosition(p);
    cam->GetFocalPoint(f);
    p[1] += 4;
    f[1] += 4;
    cam->SetPosition(p);
    cam->SetFocalPoint(f);
    w.c->vistaPadrao('Q');
    double esperada[3] = {31.5 - p[0], 31.5 - p[1], 31.5 - p[2]};
    vtkMath::Normalize(esperada);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cam->GetDirectionOfProjection()[i], esperada[i], 1e-9) << i;
        EXPECT_NEAR(cam->GetFocalPoint()[i], 31.5, 1e-9);
    }
    EXPECT_LT(cam->GetDirectionOfProjection()[1], -1e-3);
    EXPECT_NEAR(cam->GetViewUp()[2], -1, 1e-9);
}

// The slab across the cut coordinate c runs from trunc(c - 1) to
// trunc(c + 1): at x = 10.4 a plate at x = 10 shows and one at 12 does not;
// at -0.5 the planes lie at -1 and 0.
TEST(Cranio, TheSlabKeepsTheWholeMillimetresAroundTheCut) {
    for (int placa : {10, 12}) {
        const int caixa[6] = {placa, placa + 1, 8, 56, 8, 56};
        EstudoCranio s(fantoma(64, 0, 2000, caixa));
        s.cortarEm(10.4, 30, 30);
        Cranio w(s.estudo());
        w.c->usarImagem(false);
        w.c->renderizar();
        w.c->vistaPadrao('L');
        w.c->recortarFatia(1);
        w.c->renderizar();
        vtkPlaneCollection* planos = w.c->getMapeadorVolume()->GetClippingPlanes();
        ASSERT_EQ(planos->GetNumberOfItems(), 2);
        EXPECT_EQ(planos->GetItem(0)->GetOrigin()[0], 9);
        EXPECT_EQ(planos->GetItem(0)->GetNormal()[0], 1);
        EXPECT_EQ(planos->GetItem(1)->GetOrigin()[0], 11);
        EXPECT_EQ(planos->GetItem(1)->GetNormal()[0], -1);
        const int n = claros(quadro(w.janela)).n;
        if (placa == 10)
            EXPECT_GT(n, kLado * kLado / 10) << "the plate at x = 10 shows";
        else
            EXPECT_EQ(n, 0) << "the plate at x = 12 is clipped away";
    }
    EstudoCranio s;
    s.cortarEm(-0.5, -0.5, 20);
    Cranio w(s.estudo());
    w.c->usarImagem(false);
    w.c->renderizar();
    const struct {
        int tipo;
        double de, ate;
    } casos[] = {{1, -1, 0}, {2, -1, 0}, {3, 19, 21}};
    for (const auto& k : casos) {
        w.c->recortarFatia(k.tipo);
        vtkPlaneCollection* planos = w.c->getMapeadorVolume()->GetClippingPlanes();
        ASSERT_EQ(planos->GetNumberOfItems(), 2);
        EXPECT_EQ(planos->GetItem(0)->GetOrigin()[k.tipo - 1], k.de) << k.tipo;
        EXPECT_EQ(planos->GetItem(1)->GetOrigin()[k.tipo - 1], k.ate) << k.tipo;
        EXPECT_EQ(planos->GetItem(0)->GetNormal()[k.tipo - 1], 1);
        EXPECT_EQ(planos->GetItem(1)->GetNormal()[k.tipo - 1], -1);
    }
}

TEST(Cranio, AReplacedImageShowsWithTheOldCamera) {
    EstudoCranio s;
    Cranio w(s.estudo());
    w.c->usarImagem(false);
    w.c->renderizar();
    vtkCamera* cam = w.c->getRenderer()->GetActiveCamera();
    cam->Zoom(1.5);
    double p[3];
    cam->GetPosition(p);
    const double escala = cam->GetParallelScale();
    const int outra[6] = {8, 24, 40, 56, 40, 56};
    auto nova = fantoma(64, 0, 2000, outra);
    w.c->setVolume(nova);
    w.c->renderizar();
    EXPECT_EQ(w.c->getMapeadorVolume()->GetInput(), nova.Get());
    EXPECT_EQ(cam->GetParallelScale(), escala);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cam->GetPosition()[i], p[i]);
    // The mark stays: every render hands the mapper the image again.
    EXPECT_TRUE(w.c->estaSujo());
}

// The first build adds the window's volume and render window to the
// study's lists (once), a 3D filter change reaches its volume, and the
// window takes both out when it goes.
TEST(Cranio, TheStudysListsHoldTheWindowWhileItLives) {
    EstudoCranio s;
    CVolumeCTR* e = s.estudo();
    auto w = std::make_unique<Cranio>(e);
    w->c->usarImagem(false);
    EXPECT_TRUE(e->volumesExtras.isEmpty());
    w->c->renderizar();
    w->c->renderizar();
    ASSERT_EQ(e->volumesExtras.size(), 1);
    EXPECT_EQ(e->volumesExtras.first(), w->c->getAtorVolume());
    ASSERT_EQ(e->janelas3dExtras.size(), 1);
    EXPECT_EQ(e->janelas3dExtras.first(), w->janela.Get());
    // Its own default look first; the study's filter then reaches it.
    vtkVolumeProperty* padrao = w->c->getAtorVolume()->GetProperty();
    EXPECT_NE(padrao, e->volume->GetProperty());
    EXPECT_EQ(padrao->GetScalarOpacity()->GetValue(1150), 0.85);
    filtroOsso().gravar(s.e->dados("osso.flt"));
    s.e->vista->carregarFiltro(s.e->dados("osso.flt"));
    EXPECT_EQ(w->c->getAtorVolume()->GetProperty(), e->volume->GetProperty());
    // The 3D view's interaction reaches the window's own interactor.
    w->c->receberInteracao3d();
    EXPECT_STREQ(w->janela->GetInteractor()->GetInteractorStyle()->GetClassName(), "CVolume3dInteractorStyle");
    w.reset();
    EXPECT_TRUE(e->volumesExtras.isEmpty());
    EXPECT_TRUE(e->janelas3dExtras.isEmpty());
    // A filter change after the window went reads no freed volume (the
    // memory check runs this case under valgrind).
    s.e->vista->carregarFiltro(s.e->dados("osso.flt"));
    e->renderizar3d();
}

TEST(Cranio, AWindowThatOutlivesItsStudyTouchesNothingOfIt) {
    auto s = std::make_unique<EstudoCranio>();
    Cranio w(s->estudo());
    w.c->usarImagem(false);
    w.c->renderizar();
    s.reset();
    EXPECT_FALSE(w.c->estudo());
    w.c->recortarFatia(1);
    w.c->usarImagem(true);
    w.c->adicionarAtorElemento(0);
    w.c->receberInteracao3d();
    w.c->vistaPadrao('A');
    w.c->renderizar();
}

// The maker installed at start makes skull windows of the current study.
TEST(Cranio, TheSliceViewsRegisterTheMakerOfTheDialogsSkullWindows) {
    EstudoCranio s;
    const FabricaJanelaCranio antes = definirFabricaJanelaCranio({});
    registrarJanelaCranio();
    auto janela = janelaForaDaTela(kLado, kLado);
    std::unique_ptr<IJanelaCranio> i = criarJanelaCranio(janela);
    auto* c = dynamic_cast<CCranio*>(i.get());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->estudo(), s.estudo());
    EXPECT_EQ(c->getJanelaRender(), janela.Get());
    i->usarImagem(false);
    i->renderizar();
    EXPECT_EQ(c->getImagem(), s.estudo()->imagemAtual());
    i.reset();
    definirFabricaJanelaCranio(antes);
}

// The landmark dots (red) and the caption of the landmark being marked,
// at (30, height - 20), only while the marking tool is on.
TEST(Cranio, TheOverlayMarksTheLandmarksAndNamesTheOneBeingMarked) {
    EstudoCranio s;
    CVolumeCTR* e = s.estudo();
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;
    auto cortes = cortesForaDaTela(e, janelas);
    RegistroPonto pontos[3];
    const double onde[3][3] = {{48, 16, 16}, {16, 48, 48}, {32, 32, 32}};
    for (int i = 0; i < 3; ++i) {
        pontos[i].tipo = i == 2 ? 1 : 6;
        definirPonto(&pontos[i], onde[i][0], onde[i][1], onde[i][2]);
        e->pontos->lista1.append(&pontos[i]);
    }
    const int vazio[6] = {0, 0, 0, 0, 0, 0};
    auto escuro = fantoma(64, 0, 0, vazio);
    Cranio w(e);
    w.c->setVolume(escuro);
    w.c->renderizar();
    CPintura* p = w.c->getPintura();
    ASSERT_TRUE(p);
    const auto pintar = [&] {
        w.c->renderizar();
        return quadro(w.janela);
    };
    const auto vermelhos = [](vtkImageData* q) {
        int n = 0, d[3];
        q->GetDimensions(d);
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                const unsigned char* c = pixel(q, x, y);
                if (c[0] > 150 && c[1] < 80 && c[2] < 80) ++n;
            }
        return n;
    };
    // Off: only the selected point, and only with the marking tool.
    cortes->pontoAtual = 1;
    cortes->axial->setFerramenta(kFerramentaNavegar);
    pintar();
    EXPECT_EQ(p->pontosPintados, 0);
    cortes->axial->setFerramenta(kFerramentaPontos);
    auto q = pintar();
    EXPECT_EQ(p->pontosPintados, 1);
    EXPECT_GT(vermelhos(q), 0);
    // On: every landmark (kind 6) whatever the tool.
    e->perfilDisplay->mostrarTodosPontos = true;
    cortes->axial->setFerramenta(kFerramentaNavegar);
    pintar();
    EXPECT_EQ(p->pontosPintados, 2);
    e->perfilDisplay->mostrarTodosPontos = false;

    // Tool 6 without a landmark chosen: no caption, the justification ends
    // centred; with one, its name at (30, height - 20).
    vtkContext2D* contexto = nullptr;
    vtkPropCollection* props = w.c->getRenderer()->GetViewProps();
    for (int i = 0; i < props->GetNumberOfItems(); ++i)
        if (auto* a = vtkContextActor::SafeDownCast(props->GetItemAsObject(i))) contexto = a->GetContext();
    ASSERT_TRUE(contexto);
    cortes->axial->setFerramenta(kFerramentaPontos);
    cortes->pontoPendente = nullptr;
    contexto->GetTextProp()->SetJustificationToRight();
    q = pintar();
    EXPECT_EQ(p->legendasPintadas, 0);
    EXPECT_EQ(contexto->GetTextProp()->GetJustification(), VTK_TEXT_CENTERED);
    const auto brancosLegenda = [](vtkImageData* im) {
        int n = 0;
        for (int y = kLado - 30; y < kLado - 10; ++y)
            for (int x = 28; x < 90; ++x)
                if (pixel(im, x, y)[1] > 150) ++n;
        return n;
    };
    EXPECT_EQ(brancosLegenda(q), 0);
    Ponto marco{};
    std::strcpy(marco.nome, "Nasio");
    cortes->pontoPendente = &marco;
    q = pintar();
    EXPECT_EQ(p->legendasPintadas, 1);
    EXPECT_GT(brancosLegenda(q), 5);
    EXPECT_EQ(contexto->GetTextProp()->GetJustification(), VTK_TEXT_CENTERED);
    salvarJanela(q, QStringLiteral("cranio-marco.png"));
    // While the profile is suspended nothing is painted.
    e->perfilDisplay->suspenderDesenhos = true;
    pintar();
    EXPECT_EQ(p->legendasPintadas, 0);
    e->perfilDisplay->suspenderDesenhos = false;
    cortes->pontoPendente = nullptr;
    e->pontos->lista1.clear();
    cortes.reset();
    e->cortes = nullptr;
}
