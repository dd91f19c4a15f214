// The 3D view's fly-through along a curve and its endoscopic start, the
// print-scale capture, the overlay and interaction styles of the pane, the
// first display's angulation and resolution, and the contour crop of the
// volume and of meshes with its undo stack and its interaction style; the
// pane's keys.
#include "ApoioVista3d.h"

#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "drawings/FazDesenho.h"
#include "stores/CAtor.h"
#include "stores/CListaCortes.h"
#include "stores/Template.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3dInteractorStyle.h"
#include "views/volume3d/RecorteInteractorStyle.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <vtkAbstractPicker.h>
#include <vtkActor.h>
#include <vtkActor2DCollection.h>
#include <vtkActorCollection.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkContextActor.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPropCollection.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkSphereSource.h>
#include <vtkVolume.h>

#include <cmath>
#include <cstdlib>

using namespace ozra::teste;

namespace {

/// A curve element of the study's list through the given points (lado 1,
/// so z is kept).
CAtor* elementoCurva(CVolumeCTR& estudo, std::initializer_list<std::array<double, 3>> pontos) {
    auto curva = std::make_shared<Template>();
    for (const auto& p : pontos) {
        ItemTemplate it;
        it.x = p[0];
        it.y = p[1];
        it.z = p[2];
        curva->itens.append(it);
    }
    CAtor* a =
        estudo.elementos->adicionarAtor(vtkSmartPointer<vtkActor>::New(), QStringLiteral("curva"), 1, 0, 0, false);
    a->curva = curva;
    return a;
}

void esperarPerto(const double* a, std::array<double, 3> b, double tol, const char* o) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], tol) << o << " axis " << i;
}

}  // namespace

TEST(Percurso3d, TheCameraTravelsInsideTheSelectedCurveLookingForward) {
    const int caixa[6] = {0, 0, 0, 0, 0, 0};
    EstudoVista e(fantoma(64, 0, 0, caixa));
    e.estudo->setListener(&e.ouvinte);
    elementoCurva(*e.estudo, {{{10, 32, 20}}, {{30, 32, 20}}, {{50, 32, 20}}});
    vtkCamera* camera = e.vista->renderizador->GetActiveCamera();

    // Without a selection: at the slice crossing, looking down (-1, -1, -1).
    e.vista->estadoCortes.posicoes[EstadoCortes::SAGITAL] = 11;
    e.vista->estadoCortes.posicoes[EstadoCortes::CORONAL] = 22;
    e.vista->estadoCortes.posicoes[EstadoCortes::AXIAL] = 33;
    e.vista->percorrerCurva(3);
    esperarPerto(camera->GetPosition(), {{11, 22, 33}}, 1e-9, "crossing");
    esperarPerto(camera->GetFocalPoint(), {{10.9, 21.9, 32.9}}, 1e-9, "crossing focus");

    e.estudo->elementos->selecao = {0};
    const struct {
        double posicao;
        std::array<double, 3> olho;
    } casos[] = {{5, {{15, 32, 20}}}, {20, {{30, 32, 20}}}, {1000, {{50, 32, 20}}}};
    for (const auto& c : casos) {
        e.vista->percorrerCurva(c.posicao);
        EXPECT_EQ(e.vista->posicaoCurva, c.posicao);
        esperarPerto(camera->GetPosition(), c.olho, 0.05, "on the curve");
        // Looking forward along the curve (+x), also at its end.
        double dop[3];
        camera->GetDirectionOfProjection(dop);
        esperarPerto(dop, {{1, 0, 0}}, 1e-3, "forward");
        esperarPerto(e.estudo->cursor3d.ponto, c.olho, 0.05, "walk-through point");
        double cima[3];
        camera->GetViewUp(cima);
        EXPECT_NEAR(std::fabs(cima[0] * dop[0] + cima[1] * dop[1] + cima[2] * dop[2]), 0, 1e-6);
    }

    // The endoscopic view starts 1 mm along the curve at a thirtieth of the
    // height.
    camera->SetParallelScale(99);
    e.estudo->ajustarZoom3d();
    EXPECT_NEAR(camera->GetParallelScale(), e.estudo->limites[5] / 30, 1e-12);
    esperarPerto(camera->GetPosition(), {{11, 32, 20}}, 0.05, "endoscopy");
    EXPECT_EQ(e.vista->posicaoCurva, 1);

    // A selected element without a curve leaves the camera where it is.
    e.estudo->elementos->adicionarAtor(vtkSmartPointer<vtkActor>::New(), QStringLiteral("malha"), 1, 0, 0, false);
    e.estudo->elementos->selecao = {1};
    double antes[3];
    camera->GetPosition(antes);
    e.vista->percorrerCurva(7);
    EXPECT_EQ(e.vista->posicaoCurva, 7);
    esperarPerto(camera->GetPosition(), {{antes[0], antes[1], antes[2]}}, 0, "no curve");
}

TEST(Captura3d, PrintScaleCaptureFollowsTheParallelScaleAndTheWindowDpi) {
    PaneVista3d p;
    p.janela->SetSize(200, 150);
    p.janela->SetDPI(72);
    p.e.vista->renderizador->GradientBackgroundOff();
    p.e.vista->posicionarCamera('A', true);
    vtkCamera* camera = p.e.vista->renderizador->GetActiveCamera();
    camera->SetParallelScale(50);
    const QString arquivo = pastaCapturasVista3d() + QStringLiteral("/vista-tamanho-real.png");
    QFile::remove(arquivo);
    ASSERT_TRUE(p.e.vista->capturar(arquivo, 0, 2));
    // 2 × 50 × 2 × 72 / 25.4 = 566.9 pixels high; the renderer's aspect.
    const QImage q(arquivo);
    EXPECT_EQ(q.height(), 566);
    EXPECT_EQ(q.width(), 754);
    EXPECT_NEAR(q.dotsPerMeterY() * 0.0254, 192, 0.5);
    EXPECT_EQ(p.e.ouvinte.galeria.last(), arquivo);
    // The window and the camera are as they were.
    EXPECT_EQ(p.janela->GetSize()[0], 200);
    EXPECT_EQ(p.janela->GetSize()[1], 150);
    EXPECT_EQ(camera->GetParallelScale(), 50);
    // The bone block (x 40..56 of a 64 mm cube seen from the front, at low
    // z, so high on the screen) is white in the picture where it lies in the
    // pane: right of the centre, above it; the far left is background.
    const auto brancos = [&q](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += qRed(q.pixel(x, y)) > 150 && qGreen(q.pixel(x, y)) > 150;
        return n;
    };
    const int w = q.width(), h = q.height();
    EXPECT_GT(brancos(w / 2, w, 0, h / 2), 2000);
    EXPECT_EQ(brancos(0, w / 4, 0, h), 0);

    // The standard capture is the pane at screen size.
    const QString tela = pastaCapturasVista3d() + QStringLiteral("/vista-tela.png");
    ASSERT_TRUE(p.e.vista->capturar(tela, 0, -1));
    EXPECT_EQ(QImage(tela).size(), QSize(200, 150));

    // Nothing visible: nothing written, and the user is told.
    const QString vazio = pastaPessoal() + QStringLiteral("/vazio.png");
    camera->SetParallelScale(0);
    EXPECT_FALSE(p.e.vista->capturar(vazio, 0, 2));
    EXPECT_FALSE(QFileInfo::exists(vazio));
    EXPECT_EQ(p.e.ouvinte.controles.last(), QStringLiteral("msg.volumeInvalido"));

    // A huge view keeps its printed size at a bounded picture size.
    double lw = 0, lh = 0, dpi = 0;
    ASSERT_TRUE(CVolume3d::tamanhoCapturaReal(3000, 72, 200, 150, 1, lw, lh, dpi));
    EXPECT_EQ(std::max(lw, lh), CVolume3d::kLadoMaximoCaptura);
    EXPECT_NEAR(lh / dpi * 25.4, 6000 * 72 / 96.0, 6000 * 0.001);
    EXPECT_NEAR(lw / lh, 200 / 150.0, 1e-3);
    ASSERT_TRUE(CVolume3d::tamanhoCapturaReal(50, 72, 200, 150, 2, lw, lh, dpi));
    EXPECT_EQ(lh, 566);
    EXPECT_EQ(dpi, 192);
    EXPECT_FALSE(CVolume3d::tamanhoCapturaReal(50, 72, 200, 0, 2, lw, lh, dpi));
    const QString grande = pastaPessoal() + QStringLiteral("/grande.png");
    // Without a panoramic controller the panoramic pane writes nothing.
    EXPECT_FALSE(p.e.vista->capturar(grande, 4, -1));
}

TEST(Vista3d, OverlayAndInteractionStylesOfThePane) {
    PaneVista3d p;
    vtkRenderer* ren = p.e.vista->renderizador;
    const int antes = ren->GetViewProps()->GetNumberOfItems();
    p.e.vista->criarSobreposicao();
    ASSERT_TRUE(p.e.vista->overlay3d);
    EXPECT_TRUE(p.e.vista->sobreposicaoCriada);
    EXPECT_EQ(ren->GetViewProps()->GetNumberOfItems(), antes + 1);
    auto* ator = vtkContextActor::SafeDownCast(ren->GetViewProps()->GetItemAsObject(antes));
    ASSERT_NE(ator, nullptr);
    p.e.vista->criarOverlay3d();
    EXPECT_EQ(ren->GetViewProps()->GetNumberOfItems(), antes + 1);

    p.e.vista->ativarModoAtores();
    EXPECT_TRUE(p.interador->GetInteractorStyle()->IsA("EventosAtores"));
    EXPECT_FALSE(p.e.estudo->volume->GetPickable());
    p.e.vista->ativarRecorteMalha();
    auto* recorte = RecorteInteractorStyle::SafeDownCast(p.interador->GetInteractorStyle());
    ASSERT_NE(recorte, nullptr);
    EXPECT_TRUE(recorte->recorteMalha);
    EXPECT_TRUE(p.e.vista->modoRecorte);
    EXPECT_TRUE(p.e.vista->recorteMalha);
    EXPECT_TRUE(p.interador->GetPicker()->IsA("vtkWorldPointPicker"));
    p.e.vista->ativarRecorteImagem();
    EXPECT_FALSE(RecorteInteractorStyle::SafeDownCast(p.interador->GetInteractorStyle())->recorteMalha);
    EXPECT_FALSE(p.e.vista->recorteMalha);
    p.e.vista->criarInteracao();
    EXPECT_TRUE(p.e.estudo->volume->GetPickable());
}

TEST(FiltroPadrao, FirstDisplayTurnsTheVolumeByTheStudysAngulationAndSetsTheResolution) {
    const int caixa[6] = {0, 0, 0, 0, 0, 0};
    const struct {
        bool comPosicao, jaAngulado;
        int percentual;
        std::array<double, 3> esperado;
        int lado;
    } casos[] = {
        {false, false, 100, {{10, 20, 30}}, 32},
        {true, false, 50, {{5, 6, 7}}, 16},
        {false, true, 100, {{0, 0, 0}}, 32},
    };
    for (const auto& c : casos) {
        EstudoVista e(fantoma(32, 0, 0, caixa));
        e.estudo->caso->angx = 10;
        e.estudo->caso->angy = 20;
        e.estudo->caso->angz = 30;
        e.estudo->volumeAngulado = c.jaAngulado;
        CListaCortes posicao;
        posicao.angx = 5;
        posicao.angy = 6;
        posicao.angz = 7;
        if (c.comPosicao) e.estudo->posicoes.append(&posicao);
        e.vista->iniciarVolume3d(c.percentual, 0);
        // The volume is resliced by the angles, a about y, b about x, c about z.
        esperarPerto(e.vista->angulacao(), c.esperado, 1e-9, "angulation");
        EXPECT_EQ(e.estudo->angulado, !c.jaAngulado);
        EXPECT_EQ(e.vista->transformacaoAngulacaoAtual != nullptr, !c.jaAngulado);
        auto* entrada = vtkImageData::SafeDownCast(e.estudo->mapperVolume->GetInput());
        ASSERT_NE(entrada, nullptr);
        EXPECT_EQ(entrada->GetDimensions()[0], c.lado);
        // At full resolution the mapper renders the study's own image, uncopied.
        EXPECT_EQ(e.vista->imagemOriginal == nullptr, c.percentual == 100);
        e.estudo->posicoes.clear();
    }
}

namespace {

/// A 40 mm cube of 1000 seen from the front (camera on +y): contours are
/// drawn on its front face (y = 39).
struct Corte {
    const int caixa[6] = {0, 40, 0, 40, 0, 40};
    EstudoVista e{fantoma(40, 0, 1000, caixa)};
    vtkSmartPointer<vtkPolyData> esfera = vtkSmartPointer<vtkPolyData>::New();
    vtkSmartPointer<vtkPolyDataMapper> mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
    vtkSmartPointer<vtkActor> ator = vtkSmartPointer<vtkActor>::New();

    Corte() {
        e.estudo->setListener(&e.ouvinte);
        vtkCamera* c = e.vista->renderizador->GetActiveCamera();
        c->SetPosition(20, 500, 20);
        c->SetFocalPoint(20, 20, 20);
        c->SetViewUp(0, 0, 1);
        auto fonte = vtkSmartPointer<vtkSphereSource>::New();
        fonte->SetCenter(20, 20, 20);
        fonte->SetRadius(10);
        fonte->SetThetaResolution(24);
        fonte->SetPhiResolution(24);
        fonte->Update();
        esfera->DeepCopy(fonte->GetOutput());
        mapper->SetInputData(esfera);
        ator->SetMapper(mapper);
    }
    void contorno(double x0, double z0, double x1, double z1) {
        e.vista->contorno = vtkSmartPointer<vtkPoints>::New();
        for (const auto& p : {std::array<double, 2>{x0, z0}, {x1, z0}, {x1, z1}, {x0, z1}})
            e.vista->contorno->InsertNextPoint(p[0], 39, p[1]);
    }
    /// The voxel of the rendered 3D input.
    short voxel(int x, int y, int z) {
        auto* img = vtkImageData::SafeDownCast(e.estudo->mapperVolume->GetInput());
        return img ? *static_cast<short*>(img->GetScalarPointer(x, y, z)) : 0;
    }
    /// The column (x, z) is cut through the whole depth.
    bool cortadoAtraves(int x, int z) {
        for (int y = 0; y < 40; ++y)
            if (voxel(x, y, z) != CVolume3d::kVoxelRecortado) return false;
        return true;
    }
    vtkPolyData* malha() { return mapper->GetInput(); }
};

}  // namespace

TEST(Recorte3d, VolumeAndMeshCropsUndoLastInFirstOut) {
    Corte t;
    CVolume3d& v = *t.e.vista;
    // A: a square on the front face cuts its column through the whole depth.
    t.contorno(10, 10, 30, 30);
    v.recortarVolumeDesenhado();
    EXPECT_EQ(v.contorno->GetNumberOfPoints(), 0);
    EXPECT_TRUE(t.cortadoAtraves(20, 20));
    EXPECT_TRUE(t.cortadoAtraves(12, 28));
    EXPECT_EQ(t.voxel(5, 20, 5), 1000);
    EXPECT_EQ(t.voxel(35, 0, 20), 1000);
    EXPECT_EQ(v.pilhaDesfazer, (std::vector<std::int32_t>{0}));

    // A contour beside the volume cuts nothing and records nothing.
    t.contorno(100, 100, 120, 120);
    v.recortarVolumeDesenhado();
    EXPECT_EQ(v.recortesVolume.size(), 1u);

    // B: the mesh cut by a square over its left half keeps the right half.
    EXPECT_FALSE(v.haMalhaParaRecorte());
    t.contorno(0, 0, 20, 40);
    v.recortarMalhaSelecionada();
    EXPECT_EQ(t.e.ouvinte.controles.last(), QStringLiteral("msg.selecioneAtorPolyDataRecorte"));
    EXPECT_EQ(v.contorno->GetNumberOfPoints(), 0);
    t.e.estudo->elementos->adicionarAtor(t.ator, QStringLiteral("malha"), 0, 0, 15, false);
    t.e.estudo->elementos->selecao = {0};
    EXPECT_TRUE(v.haMalhaParaRecorte());
    const vtkIdType pontosEsfera = t.esfera->GetNumberOfPoints();
    t.contorno(0, 0, 20, 40);
    v.recortarMalhaSelecionada();
    EXPECT_GT(t.malha()->GetBounds()[0], 19);
    EXPECT_EQ(v.pilhaDesfazer, (std::vector<std::int32_t>{0, 1}));
    // A contour beside the mesh: the user is told, nothing recorded.
    t.contorno(100, 100, 120, 120);
    v.recortarMalhaSelecionada();
    EXPECT_EQ(t.e.ouvinte.controles.last(), QStringLiteral("msg.recortePolyDataSemAlteracao"));
    EXPECT_EQ(v.recortesMalha.size(), 1u);

    // C: another volume cut.
    t.contorno(33, 33, 38, 38);
    v.recortarVolumeDesenhado();
    EXPECT_TRUE(t.cortadoAtraves(35, 35));
    EXPECT_EQ(v.pilhaDesfazer, (std::vector<std::int32_t>{0, 1, 0}));

    // Undo: C (A replayed), then B's mesh, then A.
    v.desfazerUltimoRecorte();
    EXPECT_EQ(t.voxel(35, 10, 35), 1000);
    EXPECT_TRUE(t.cortadoAtraves(20, 20));
    EXPECT_GT(t.malha()->GetBounds()[0], 19);
    v.desfazerUltimoRecorte();
    EXPECT_EQ(t.malha()->GetNumberOfPoints(), pontosEsfera);
    EXPECT_TRUE(t.cortadoAtraves(20, 20));
    v.desfazerUltimoRecorte();
    EXPECT_EQ(t.voxel(20, 10, 20), 1000);
    EXPECT_TRUE(v.pilhaDesfazer.empty());
    v.desfazerUltimoRecorte();  // nothing left: nothing happens
    EXPECT_EQ(t.voxel(20, 10, 20), 1000);
}

TEST(Recorte3d, ANewResolutionIsCutAgainAndZeroZeroRestoresTheFullInputWithItsCrops) {
    Corte t;
    CVolume3d& v = *t.e.vista;
    t.contorno(10, 10, 30, 30);
    v.recortarVolumeDesenhado();
    ASSERT_TRUE(t.cortadoAtraves(20, 20));
    // Half the resolution: the crop is replayed on the smaller input.
    v.setResolucao3d(50, 0);
    auto* img = vtkImageData::SafeDownCast(t.e.estudo->mapperVolume->GetInput());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetDimensions()[0], 20);
    EXPECT_EQ(*static_cast<short*>(img->GetScalarPointer(10, 5, 10)), CVolume3d::kVoxelRecortado);
    EXPECT_EQ(*static_cast<short*>(img->GetScalarPointer(2, 5, 2)), 1000);
    EXPECT_EQ(v.imagemOriginal->GetDimensions()[0], 20);
    // (0, 0): the full-resolution input again, cut the same way.
    v.setResolucao3d(0, 0);
    img = vtkImageData::SafeDownCast(t.e.estudo->mapperVolume->GetInput());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetDimensions()[0], 40);
    EXPECT_TRUE(t.cortadoAtraves(20, 20));
    EXPECT_EQ(t.voxel(5, 20, 5), 1000);
    // The uncut full input is what the next crops start from.
    EXPECT_EQ(*static_cast<short*>(v.imagemOriginal->GetScalarPointer(20, 20, 20)), 1000);
}

TEST(Recorte3d, UndoingAllKeepsTheMeshCutsWhichTheNextUndoRestores) {
    Corte t;
    CVolume3d& v = *t.e.vista;
    t.e.estudo->elementos->adicionarAtor(t.ator, QStringLiteral("malha"), 0, 0, 15, false);
    t.e.estudo->elementos->selecao = {0};
    const vtkIdType pontosEsfera = t.esfera->GetNumberOfPoints();
    t.contorno(10, 10, 30, 30);
    v.recortarVolumeDesenhado();
    t.contorno(0, 0, 20, 40);
    v.recortarMalhaSelecionada();
    v.modoRecorte = true;
    v.desfazerTodosRecortes(true);
    EXPECT_EQ(t.voxel(20, 10, 20), 1000);
    EXPECT_FALSE(v.modoRecorte);
    EXPECT_EQ(v.pilhaDesfazer, (std::vector<std::int32_t>{1}));
    EXPECT_GT(t.malha()->GetBounds()[0], 19);
    v.desfazerUltimoRecorte();
    EXPECT_EQ(t.malha()->GetNumberOfPoints(), pontosEsfera);
}

TEST(Recorte3d, ProjectionDropsNearPointsAndTheClosingPoint) {
    const int caixa[6] = {0, 0, 0, 0, 0, 0};
    auto img = fantoma(10, 0, 0, caixa);
    const int ext[6] = {0, 9, 0, 9, 0, 9};
    const double direcao[3] = {0, 0, 2};
    auto pontos = vtkSmartPointer<vtkPoints>::New();
    // Spacing 1: points closer than 0.35 mm to the last kept one are dropped,
    // a last point on the first too; z is projected onto the first's plane.
    for (const auto& p : {std::array<double, 3>{0, 0, 5}, {0.2, 0, 7}, {4, 0, 1}, {4, 4, 5}, {0, 4, 5}, {0.1, 0.1, 3}})
        pontos->InsertNextPoint(p.data());
    RegistroContorno r;
    ASSERT_TRUE(CVolume3d::projetarContornoImagem(img, pontos, direcao, ext, r));
    ASSERT_EQ(r.pontos->GetNumberOfPoints(), 4);
    esperarPerto(r.pontos->GetPoint(1), {{4, 0, 5}}, 1e-12, "projected");
    esperarPerto(r.normal, {{0, 0, 1}}, 1e-12, "normal");
    const double zero[3] = {0, 0, 0};
    EXPECT_FALSE(CVolume3d::projetarContornoImagem(img, pontos, zero, ext, r));
    auto dois = vtkSmartPointer<vtkPoints>::New();
    dois->InsertNextPoint(0, 0, 0);
    dois->InsertNextPoint(1, 0, 0);
    EXPECT_FALSE(CVolume3d::projetarContornoImagem(img, dois, direcao, ext, r));
}

namespace {

double g_agora = 0;
double relogioTeste() {
    return g_agora;
}

}  // namespace

TEST(Recorte3d, TheCropStyleLaysPointsAndCutsOnADoubleClick) {
    PaneVista3d p;
    CCorte2d::setRelogio(relogioTeste);
    p.janela->Render();
    p.e.vista->ativarRecorteImagem();
    auto* estilo = RecorteInteractorStyle::SafeDownCast(p.interador->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    CVolume3d& v = *p.e.vista;
    const auto clicar = [&](double t, int x = 100, int y = 100) {
        g_agora = t;
        p.interador->SetEventPosition(x, y);
        estilo->OnLeftButtonDown();
    };
    const auto pontos = [&v] { return v.contorno->GetNumberOfPoints(); };
    clicar(1000);
    EXPECT_EQ(pontos(), 1);
    clicar(1200);  // a double click: the cut clears the contour
    EXPECT_EQ(pontos(), 0);
    clicar(2000);
    clicar(2300);  // too slow: neither a cut nor a point
    EXPECT_EQ(pontos(), 1);
    clicar(2400);  // counting starts again
    EXPECT_EQ(pontos(), 2);
    p.interador->SetEventPosition(120, 100);
    estilo->OnMouseMove();
    clicar(2450);  // a move between two quick clicks: both add, no cut
    EXPECT_EQ(pontos(), 3);
    p.interador->SetEventPosition(500, 500);
    estilo->OnMouseMove();
    clicar(2500, 500, 500);  // outside the window
    EXPECT_EQ(pontos(), 3);

    // Delete and Ctrl+Z take the last cut back; Z alone does nothing.
    v.pilhaDesfazer = {1, 1, 1};
    const auto tecla = [&](const char* simbolo, bool ctrl) {
        p.interador->SetKeySym(simbolo);
        p.interador->SetControlKey(ctrl);
        estilo->OnKeyPress();
    };
    tecla("z", false);
    EXPECT_EQ(v.pilhaDesfazer.size(), 3u);
    tecla("Delete", false);
    EXPECT_EQ(v.pilhaDesfazer.size(), 2u);
    tecla("Z", true);
    EXPECT_EQ(v.pilhaDesfazer.size(), 1u);
    p.interador->SetControlKey(0);

    // A right drag lays points and its release cuts.
    v.contorno = vtkSmartPointer<vtkPoints>::New();
    p.interador->SetEventPosition(60, 60);
    estilo->OnRightButtonDown();
    for (const auto& q : {std::array<int, 2>{140, 60}, {140, 140}, {60, 140}}) {
        p.interador->SetEventPosition(q[0], q[1]);
        estilo->OnMouseMove();
    }
    EXPECT_EQ(pontos(), 4);
    estilo->OnRightButtonUp();
    EXPECT_EQ(pontos(), 0);
    EXPECT_FALSE(estilo->desenhando);
    CCorte2d::setRelogio(nullptr);
}

TEST(Vista3d, ThePanesKeysWalkTheCurveAndKeepTheScaleAndEDoesNotEndTheEventLoop) {
    PaneVista3d p;
    p.e.estudo->setListener(&p.e.ouvinte);
    elementoCurva(*p.e.estudo, {{{10, 32, 20}}, {{30, 32, 20}}, {{50, 32, 20}}});
    p.e.estudo->elementos->selecao = {0};
    p.e.vista->criarInteracao();
    auto* estilo = CVolume3dInteractorStyle::SafeDownCast(p.interador->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    int saidas = 0;
    auto contarSaida = vtkSmartPointer<vtkCallbackCommand>::New();
    contarSaida->SetClientData(&saidas);
    contarSaida->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
    p.interador->AddObserver(vtkCommand::ExitEvent, contarSaida);
    const auto tecla = [&](const char* simbolo, char codigo) {
        p.interador->SetKeySym(simbolo);
        p.interador->SetKeyCode(codigo);
        estilo->OnKeyPress();
        if (codigo) estilo->OnChar();
    };
    vtkCamera* camera = p.e.vista->renderizador->GetActiveCamera();
    tecla("E", 'e');
    EXPECT_EQ(saidas, 0);
    EXPECT_EQ(p.e.vista->posicaoCurva, 1);
    EXPECT_NEAR(camera->GetParallelScale(), p.e.estudo->limites[5] / 30, 1e-12);
    tecla("Up", 0);
    tecla("Up", 0);
    EXPECT_NEAR(p.e.vista->posicaoCurva, 1.4, 1e-12);
    esperarPerto(camera->GetPosition(), {{11.4, 32, 20}}, 0.05, "two steps on");
    tecla("Down", 0);
    EXPECT_NEAR(p.e.vista->posicaoCurva, 1.2, 1e-12);
    camera->SetParallelScale(12);
    tecla("z", 'z');
    camera->SetParallelScale(40);
    tecla("x", 'x');
    EXPECT_EQ(camera->GetParallelScale(), 12);
    tecla("r", 'r');
    EXPECT_NEAR(camera->GetParallelScale(), p.e.estudo->limites[5] / 2, 1e-12);
    const int paralela = camera->GetParallelProjection();
    tecla("p", 0);
    EXPECT_NE(camera->GetParallelProjection(), paralela);
    tecla("q", 'q');
    EXPECT_EQ(saidas, 0);
}

namespace {

/// The voxels of `a` and `b` are the same (same extent and type assumed by
/// the callers; a size mismatch fails).
::testing::AssertionResult mesmosVoxels(vtkImageData* a, vtkImageData* b) {
    if (!a || !b) return ::testing::AssertionFailure() << "missing image";
    const vtkIdType n = a->GetNumberOfPoints();
    if (n != b->GetNumberOfPoints()) return ::testing::AssertionFailure() << "sizes differ";
    const auto* p = static_cast<const short*>(a->GetScalarPointer());
    const auto* q = static_cast<const short*>(b->GetScalarPointer());
    for (vtkIdType i = 0; i < n; ++i)
        if (p[i] != q[i]) return ::testing::AssertionFailure() << "voxel " << i << ": " << p[i] << " vs " << q[i];
    return ::testing::AssertionSuccess();
}

/// The 3D camera on +y looking at the 40 mm cube's centre.
void olharDeFrente(CVolume3d& v) {
    vtkCamera* c = v.renderizador->GetActiveCamera();
    c->SetPosition(20, 500, 20);
    c->SetFocalPoint(20, 20, 20);
    c->SetViewUp(0, 0, 1);
}

/// The uncut input with the remaining records replayed in order.
vtkSmartPointer<vtkImageData> repeticao(vtkImageData* original, const std::vector<RegistroContorno>& registros) {
    auto r = vtkSmartPointer<vtkImageData>::New();
    r->DeepCopy(original);
    for (const RegistroContorno& c : registros) CVolume3d::recortarVolumePorContorno(r, c);
    return r;
}

/// A 40 mm cube whose every voxel differs from its row neighbours, so a
/// voxel restored from the wrong place shows.
vtkSmartPointer<vtkImageData> fantomaVariado() {
    const int caixa[6] = {0, 40, 0, 40, 0, 40};
    auto img = fantoma(40, 0, 0, caixa);
    auto* p = static_cast<short*>(img->GetScalarPointer());
    for (vtkIdType i = 0; i < img->GetNumberOfPoints(); ++i) p[i] = static_cast<short>(100 + i % 997);
    return img;
}

}  // namespace

TEST(Recorte3d, EveryUndoOfTenRandomCutsEqualsTheReplayOfTheRemainingOnes) {
    EstudoVista e{fantomaVariado()};
    CVolume3d& v = *e.vista;
    olharDeFrente(v);
    std::srand(61);
    const auto aleatorio = [](double a, double b) { return a + (b - a) * (std::rand() / double(RAND_MAX)); };
    while (v.recortesVolume.size() < 10) {
        // Overlapping squares, some of them partly outside the volume.
        const double x = aleatorio(-5, 35), z = aleatorio(-5, 35), lado = aleatorio(4, 15);
        v.contorno = vtkSmartPointer<vtkPoints>::New();
        for (const auto& p : {std::array<double, 2>{x, z}, {x + lado, z}, {x + lado, z + lado}, {x, z + lado}})
            v.contorno->InsertNextPoint(p[0], 39, p[1]);
        v.recortarVolumeDesenhado();
    }
    // The first cut refers to the study's image: nothing copied it, and it
    // stays uncut; the unread copy shares the edited buffer.
    EXPECT_EQ(v.imagemOriginal.Get(), e.estudo->imagemAtual());
    EXPECT_EQ(*static_cast<short*>(v.imagemOriginal->GetScalarPointer(20, 20, 20)),
              100 + (20 + 40 * 20 + 1600 * 20) % 997);
    EXPECT_EQ(v.copiaEditada->GetScalarPointer(), v.imagemEditada->GetScalarPointer());
    ASSERT_TRUE(mesmosVoxels(v.imagemEditada, repeticao(v.imagemOriginal, v.recortesVolume)));
    for (int i = 0; i < 10; ++i) {
        if (i == 6) {
            // Another writer of the edited image: the stored runs are not
            // trusted, the undo replays the rest in full.
            *static_cast<short*>(v.imagemEditada->GetScalarPointer(1, 1, 1)) = 7;
            v.imagemEditada->Modified();
        }
        v.desfazerUltimoRecorte();
        ASSERT_EQ(v.recortesVolume.size(), 9u - i);
        ASSERT_TRUE(mesmosVoxels(v.imagemEditada, repeticao(v.imagemOriginal, v.recortesVolume))) << "undo " << i;
        EXPECT_EQ(e.estudo->mapperVolume->GetInput(), v.imagemEditada.Get());
    }
    EXPECT_TRUE(mesmosVoxels(v.imagemEditada, v.imagemOriginal));
}

TEST(Recorte3d, AfterANewResolutionAndBackTheUndoStillEqualsTheReplay) {
    EstudoVista e{fantomaVariado()};
    CVolume3d& v = *e.vista;
    olharDeFrente(v);
    for (const auto& q : {std::array<double, 3>{5, 5, 20}, {12, 12, 20}, {25, 2, 10}}) {
        v.contorno = vtkSmartPointer<vtkPoints>::New();
        for (const auto& p :
             {std::array<double, 2>{q[0], q[1]}, {q[0] + q[2], q[1]}, {q[0] + q[2], q[1] + q[2]}, {q[0], q[1] + q[2]}})
            v.contorno->InsertNextPoint(p[0], 39, p[1]);
        v.recortarVolumeDesenhado();
    }
    ASSERT_EQ(v.recortesVolume.size(), 3u);
    v.setResolucao3d(50, 0);
    ASSERT_EQ(v.imagemEditada->GetDimensions()[0], 20);
    EXPECT_TRUE(mesmosVoxels(v.imagemEditada, repeticao(v.imagemOriginal, v.recortesVolume)));
    v.desfazerUltimoRecorte();
    EXPECT_TRUE(mesmosVoxels(v.imagemEditada, repeticao(v.imagemOriginal, v.recortesVolume)));
    v.setResolucao3d(0, 0);
    ASSERT_EQ(v.imagemEditada->GetDimensions()[0], 40);
    EXPECT_TRUE(mesmosVoxels(v.imagemEditada, repeticao(v.imagemOriginal, v.recortesVolume)));
    v.desfazerUltimoRecorte();
    EXPECT_TRUE(mesmosVoxels(v.imagemEditada, repeticao(v.imagemOriginal, v.recortesVolume)));
    EXPECT_EQ(v.recortesVolume.size(), 1u);
}

TEST(Recorte3d, TheCropBoxBoundsTheCutOnlyWhileTheCropIsOnOrNoSliceIsShownIn3d) {
    struct Caso {
        bool recorteLigado;
        int vistaAtual;
        bool limitadoPelaCaixa;
    };
    for (const Caso k : {Caso{false, 0, true}, Caso{true, 3, true}, Caso{false, 3, false}}) {
        Corte t;
        CVolume3d& v = *t.e.vista;
        CCortesMPR cortes;
        t.e.estudo->cortes = &cortes;
        // The box: x 0..20, y 0..40, z 0..40 (xmin, ymin, xmax, ymax, zmin, zmax).
        const double caixa[6] = {0, 0, 20, 40, 0, 40};
        std::copy(caixa, caixa + 6, cortes.caixaRecorte);
        t.e.estudo->recorteLigado = k.recorteLigado;
        t.e.estudo->vistaAtual = k.vistaAtual;
        t.contorno(10, 10, 30, 30);
        v.recortarVolumeDesenhado();
        t.e.estudo->cortes = nullptr;
        SCOPED_TRACE(testing::Message() << "crop " << k.recorteLigado << " view " << k.vistaAtual);
        EXPECT_TRUE(t.cortadoAtraves(15, 20));
        EXPECT_EQ(t.cortadoAtraves(25, 20), !k.limitadoPelaCaixa);
    }
}

TEST(Recorte3d, WithNoCropLeftTheUndoTakesTheLastSnapshotAndUndoingAllDropsThem) {
    Corte t;
    CVolume3d& v = *t.e.vista;
    const int caixa[6] = {0, 40, 0, 40, 0, 40};
    v.instantaneos.push_back(fantoma(40, 0, 111, caixa));
    v.instantaneos.push_back(fantoma(40, 0, 222, caixa));
    v.desfazerUltimoRecorte();
    ASSERT_EQ(v.instantaneos.size(), 1u);
    EXPECT_EQ(t.voxel(3, 4, 5), 222);
    // The snapshot was copied, not taken over.
    EXPECT_NE(v.imagemEditada.Get(), v.instantaneos.back().Get());
    v.desfazerUltimoRecorte();
    EXPECT_TRUE(v.instantaneos.empty());
    EXPECT_EQ(t.voxel(3, 4, 5), 111);
    v.desfazerUltimoRecorte();  // nothing left: nothing happens
    EXPECT_EQ(t.voxel(3, 4, 5), 111);
    // A crop on the stack comes before the snapshots, and its undo gives
    // back the snapshot's picture it cut.
    v.instantaneos.push_back(fantoma(40, 0, 333, caixa));
    t.contorno(10, 10, 30, 30);
    v.recortarVolumeDesenhado();
    ASSERT_TRUE(t.cortadoAtraves(20, 20));
    EXPECT_EQ(t.voxel(3, 4, 5), 111);
    v.desfazerUltimoRecorte();
    EXPECT_EQ(v.instantaneos.size(), 1u);
    EXPECT_EQ(t.voxel(20, 20, 20), 111);
    EXPECT_EQ(t.voxel(3, 4, 5), 111);
    v.desfazerTodosRecortes(true);
    EXPECT_TRUE(v.instantaneos.empty());
}

TEST(Recorte3d, AContourOutsideTheVolumeChangesNothingAndPushesNothing) {
    Corte t;
    CVolume3d& v = *t.e.vista;
    t.contorno(100, 100, 120, 120);
    v.recortarVolumeDesenhado();
    EXPECT_TRUE(v.recortesVolume.empty());
    EXPECT_TRUE(v.pilhaDesfazer.empty());
    EXPECT_EQ(v.contorno->GetNumberOfPoints(), 0);
    ASSERT_NE(v.imagemEditada, nullptr);
    EXPECT_TRUE(mesmosVoxels(v.imagemEditada, t.e.estudo->imagemAtual()));
}

TEST(Recorte3d, TheDrawingLayerPutsAPaneZeroOverlayInTheRendererAndItsStyleOnThePanesInteractor) {
    PaneVista3d p;
    CVolume3d& v = *p.e.vista;
    const int atores = v.renderizador->GetViewProps()->GetNumberOfItems();
    v.criarCamadaDesenho();
    ASSERT_NE(v.corteDesenho, nullptr);
    ASSERT_NE(v.overlayDesenho, nullptr);
    EXPECT_EQ(v.corteDesenho->idVista, 0);
    EXPECT_EQ(v.corteDesenho->renderer.Get(), v.renderizador.Get());
    EXPECT_EQ(v.corteDesenho->janela.Get(), p.janela.Get());
    EXPECT_EQ(v.overlayDesenho->lado(), 0);
    EXPECT_EQ(v.overlayDesenho->corte, v.corteDesenho);
    auto* estilo = EventosMouse::SafeDownCast(p.interador->GetInteractorStyle());
    ASSERT_NE(estilo, nullptr);
    EXPECT_EQ(estilo, v.estiloDesenho.Get());
    EXPECT_EQ(estilo->desenhos, v.overlayDesenho);
    EXPECT_EQ(estilo->lado(), 0);
    EXPECT_EQ(v.corteDesenho->interactor.Get(), p.interador.Get());
    const int depois = v.renderizador->GetViewProps()->GetNumberOfItems();
    EXPECT_EQ(depois, atores + 1);
    // A second call reuses the layer.
    CQUZDesenhos* overlay = v.overlayDesenho;
    v.criarInteracao();
    v.criarCamadaDesenho();
    EXPECT_EQ(v.overlayDesenho, overlay);
    EXPECT_EQ(p.interador->GetInteractorStyle(), v.estiloDesenho.Get());
    EXPECT_EQ(v.renderizador->GetViewProps()->GetNumberOfItems(), depois);
}

// The crop style's edge cases replayed as the pane's interactor events.
TEST(Recorte3d, TheCropStyleByInteractorEventsCutsOnQuickClicksAndUndoesOnCtrlZAndDelete) {
    PaneVista3d p;
    CCorte2d::setRelogio(relogioTeste);
    p.janela->Render();
    p.e.vista->ativarRecorteImagem();
    ASSERT_NE(RecorteInteractorStyle::SafeDownCast(p.interador->GetInteractorStyle()), nullptr);
    CVolume3d& v = *p.e.vista;
    const auto evento = [&](unsigned long qual, int x, int y) {
        p.interador->SetEventInformation(x, y);
        p.interador->InvokeEvent(qual);
    };
    const auto clicar = [&](double t, int x = 100, int y = 100) {
        g_agora = t;
        evento(vtkCommand::LeftButtonPressEvent, x, y);
        evento(vtkCommand::LeftButtonReleaseEvent, x, y);
    };
    const auto pontos = [&v] { return v.contorno->GetNumberOfPoints(); };
    struct Caso {
        const char* oQue;
        double segundo;  // ms after the first click
        bool moverEntre;
        int esperado;  // contour points after the two clicks
    };
    for (const Caso k :
         {Caso{"200 ms: a double click cuts", 200, false, 0}, Caso{"300 ms: too slow, nothing added", 300, false, 1},
          Caso{"a move between: both add", 100, true, 2}}) {
        SCOPED_TRACE(k.oQue);
        v.contorno = vtkSmartPointer<vtkPoints>::New();
        evento(vtkCommand::MouseMoveEvent, 90, 90);  // a fresh click series
        clicar(10000);
        ASSERT_EQ(pontos(), 1);
        if (k.moverEntre) evento(vtkCommand::MouseMoveEvent, 120, 100);
        clicar(10000 + k.segundo, k.moverEntre ? 120 : 100);
        EXPECT_EQ(pontos(), k.esperado);
        g_agora += 100000;
    }
    // A click outside the window adds nothing.
    v.contorno = vtkSmartPointer<vtkPoints>::New();
    evento(vtkCommand::MouseMoveEvent, 500, 500);
    clicar(200000, 500, 500);
    EXPECT_EQ(pontos(), 0);

    // Delete and Ctrl+Z take the last cut back; Z alone does nothing.
    v.pilhaDesfazer = {1, 1, 1};
    const auto tecla = [&](const char* simbolo, bool ctrl) {
        p.interador->SetKeySym(simbolo);
        p.interador->SetControlKey(ctrl);
        p.interador->InvokeEvent(vtkCommand::KeyPressEvent);
        p.interador->SetControlKey(0);
    };
    tecla("z", false);
    tecla("Z", false);
    EXPECT_EQ(v.pilhaDesfazer.size(), 3u);
    tecla("Delete", false);
    EXPECT_EQ(v.pilhaDesfazer.size(), 2u);
    tecla("z", true);
    EXPECT_EQ(v.pilhaDesfazer.size(), 1u);
    CCorte2d::setRelogio(nullptr);
}
