// The slice-view set: the views it makes, what they show of a phantom, the
// render order, moving all planes (at once and animated), the 2D display
// record, tools, the move/rotate buttons, angulation positions and point
// marking.
#include "EstudoVistas.h"
#include "views/volume3d/CVolume3d.h"

#include <vtkSphereSource.h>

#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/EventosBezier.h"
#include "stores/CBuildPST.h"
#include "stores/CListaCortes.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "stores/Template.h"
#include "views/slices/PanControle.h"

#include <QDir>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPNGWriter.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVolume.h>
#include <vtkWindowToImageFilter.h>

#include <gtest/gtest.h>

#include <vtkTransform.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using ozra::teste::AoRenderizar;
using ozra::teste::cinzaEm;
using ozra::teste::EstudoVistas;
using ozra::teste::kMarcador;
using ozra::teste::quadro;
using ozra::teste::salvarCaptura;

namespace {

ParametrosImagem2d registro(double janela, double nivel) {
    ParametrosImagem2d r;
    r.window = janela;
    r.level = nivel;
    r.ambiente = 1;
    r.difuso = 0;
    r.opacidade = 1;
    return r;
}

TEST(CortesMPR, ThreeViewsCutThePhantomThroughTheSetsPointWithItsWindowAndLevel) {
    EstudoVistas e({1, 2, 3});
    CCortesMPR& s = *e.cortes;
    // The probes sit on the slice crossing, where the reference lines put
    // their centre dot.
    ASSERT_NE(e.estudo.perfilDisplay, nullptr);
    e.estudo.perfilDisplay->guias = false;
    s.aplicarJanela(registro(2000, 1000), false);  // 0 -> black, 1000 -> mid grey, 3000 -> white
    s.moverCortes(kMarcador[0], kMarcador[1], kMarcador[2]);
    s.resetarCameras();
    s.renderizarCortes();
    struct Caso {
        CCorte2d* vista;
        const char* nome;
        double cubo[3];  // a point of the cube on the same plane, away from the marker
        double fora[3];  // a point of the plane outside the cube
    };
    const double* m = kMarcador;
    const Caso casos[] = {{s.coronal, "coronal", {m[0] + 12, m[1], m[2] + 6}, {m[0] - 16, m[1], m[2]}},
                          {s.sagital, "sagittal", {m[0], m[1] - 12, m[2] + 6}, {m[0], m[1] + 14, m[2]}},
                          {s.axial, "axial", {m[0] + 12, m[1] - 10, m[2]}, {m[0] - 16, m[1], m[2]}}};
    for (const Caso& c : casos) {
        const auto q = quadro(c.vista->janela);
        salvarCaptura(q, QStringLiteral("fantasma_%1.png").arg(QLatin1String(c.nome)));
        EXPECT_GE(cinzaEm(c.vista, q, m[0], m[1], m[2]), 250) << c.nome;
        EXPECT_NEAR(cinzaEm(c.vista, q, c.cubo[0], c.cubo[1], c.cubo[2]), 127, 3) << c.nome;
        EXPECT_LE(cinzaEm(c.vista, q, c.fora[0], c.fora[1], c.fora[2]), 3) << c.nome;
    }
    // Another window and level map the same values to other greys: 1000 is
    // white once the window ends below it.
    s.aplicarJanela(registro(1000, 500), false);
    s.renderizarCortes();
    const auto q = quadro(s.axial->janela);
    EXPECT_GE(cinzaEm(s.axial, q, m[0] + 12, m[1] - 10, m[2]), 250);
    // A plane that misses the marker shows no marker there.
    s.aplicarJanela(registro(2000, 1000), false);
    s.moverCortes(m[0], m[1], m[2] + 6);
    s.renderizarCortes();
    const auto q2 = quadro(s.axial->janela);
    EXPECT_NEAR(cinzaEm(s.axial, q2, m[0], m[1], m[2] + 6), 127, 3);
}

TEST(CortesMPR, ASecondImageShowsOverTheSliceOnlyOnceItsOpacityIsRaised) {
    EstudoVistas e({3});
    CCortesMPR& s = *e.cortes;
    CCorte2d* v = s.axial;
    s.aplicarJanela(registro(2000, 1000), false);
    s.moverCortes(kMarcador[0], kMarcador[1], kMarcador[2]);
    s.resetarCameras();
    // A second volume: 3000 everywhere, so it whitens what it covers.
    auto segunda = vtkSmartPointer<vtkImageData>::New();
    segunda->DeepCopy(e.estudo.imagemBruta);
    segunda->GetPointData()->GetScalars()->Fill(3000);
    v->setImagem(segunda);
    ASSERT_TRUE(v->imagem2);
    ASSERT_TRUE(v->mapper2);
    EXPECT_EQ(v->imagem2->GetProperty(), s.propriedade2.Get());
    EXPECT_EQ(s.propriedade2->GetOpacity(), 0);
    EXPECT_EQ(v->mapper2->GetSlicePlane(), v->mapper->GetSlicePlane());
    s.propriedade2->SetColorWindow(2000);
    s.propriedade2->SetColorLevel(1000);
    s.propriedade2->SetAmbient(1);
    s.propriedade2->SetDiffuse(0);
    const double cubo[3] = {kMarcador[0] + 12, kMarcador[1] - 10, kMarcador[2]};
    v->renderizar();
    EXPECT_FALSE(v->imagem->GetForceTranslucent());
    EXPECT_NEAR(cinzaEm(v, quadro(v->janela), cubo[0], cubo[1], cubo[2]), 127, 3);
    // Raised to half: the white second image lightens the cube's grey, lying
    // over the opaque slice at its own opacity.
    s.propriedade2->SetOpacity(0.5);
    v->renderizar();
    EXPECT_FALSE(v->imagem->GetForceTranslucent());
    EXPECT_TRUE(v->imagem2->GetForceTranslucent());
    const int meio = cinzaEm(v, quadro(v->janela), cubo[0], cubo[1], cubo[2]);
    EXPECT_GT(meio, 140);
    EXPECT_NEAR(meio, 0.5 * 255 + 0.5 * 127, 4);
    s.propriedade2->SetOpacity(1);
    v->renderizar();
    EXPECT_GT(cinzaEm(v, quadro(v->janela), cubo[0], cubo[1], cubo[2]), meio + 10);
    s.propriedade2->SetOpacity(0.5);
    // The second image follows the plane and the slab.
    v->mapper->SetSlabThickness(3);
    v->renderizar();
    EXPECT_EQ(v->mapper2->GetSlabThickness(), 3);
    // Removed: the first image opaque again.
    s.propriedade->SetOpacity(0.5);
    v->setImagem(nullptr);
    EXPECT_FALSE(v->imagem2);
    EXPECT_FALSE(v->mapper2);
    EXPECT_EQ(s.propriedade->GetOpacity(), 1);
    EXPECT_EQ(s.propriedade2->GetOpacity(), 0);
    v->renderizar();
    EXPECT_NEAR(cinzaEm(v, quadro(v->janela), cubo[0], cubo[1], cubo[2]), 127, 3);
    // The first image's own opacity: 0.9995 stays opaque, 0.99 does not.
    s.propriedade->SetOpacity(0.9995);
    v->atualizarTranslucidez();
    EXPECT_FALSE(v->imagem->GetForceTranslucent());
    s.propriedade->SetOpacity(0.99);
    v->atualizarTranslucidez();
    EXPECT_TRUE(v->imagem->GetForceTranslucent());
}

TEST(CortesMPR, PanesMakeTheirViewsAtTheVolumeCentre) {
    EstudoVistas e({1, 4, 102, 2, 3, 101, 103, 203, 8});
    CCortesMPR& s = *e.cortes;
    ASSERT_EQ(s.cortesLista.size(), 7);  // 4 and 102 make no view
    QList<int> ids;
    for (CCorte2d* c : s.cortesLista) ids << c->idVista;
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 101, 103, 203, 8}));
    const double* l = e.estudo.limites;
    const double cx = std::ceil(l[1] * 0.5), cy = std::ceil(l[3] * 0.5), cz = std::ceil(l[5] * 0.5);
    EXPECT_DOUBLE_EQ(s.sagital->posicaoCorte(), cx);
    EXPECT_DOUBLE_EQ(s.coronal->posicaoCorte(), cy);
    EXPECT_DOUBLE_EQ(s.axial->posicaoCorte(), cz);
    EXPECT_DOUBLE_EQ(s.buscarCorte(101)->posicaoCorte(), cx);  // from the x bound
    EXPECT_DOUBLE_EQ(s.buscarCorte(103)->posicaoCorte(), cz);
    EXPECT_EQ(s.corteCortes, s.buscarCorte(8));
    EXPECT_EQ(s.buscarCorte(102), nullptr);
    EXPECT_EQ(s.buscarCorte(4), nullptr);
}

TEST(CortesMPR, CamerasCentreOnAPointAndRenderersLeaveTheirWindows) {
    EstudoVistas e({1, 2, 3}, 32);
    CCortesMPR& s = *e.cortes;
    s.resetarCameras();
    int renders = 0;
    AoRenderizar obs(s.coronal->janela, [&] { ++renders; });
    s.centralizarCameras(10, 20, 30);
    EXPECT_EQ(renders, 1);
    struct Caso {
        CCorte2d* vista;
        int fixo;  // the view's own axis keeps the camera's side
    };
    for (const Caso& c : {Caso{s.sagital, 0}, Caso{s.coronal, 1}, Caso{s.axial, 2}}) {
        vtkCamera* cam = c.vista->renderer->GetActiveCamera();
        const double alvo[3] = {10, 20, 30};
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(cam->GetFocalPoint()[i], alvo[i], 1e-9) << c.vista->ladoVista;
        // The camera keeps its side: it still looks along the view's axis.
        EXPECT_GT(std::abs(cam->GetPosition()[c.fixo] - alvo[c.fixo]), 1e-3);
    }
    s.removerRenderizadores();
    for (CCorte2d* v : s.cortesLista) EXPECT_EQ(v->janela->GetRenderers()->GetNumberOfItems(), 0);
}

TEST(CortesMPR, MirroredViewsLookFromTheOtherSideAndStayMirroredThroughResets) {
    EstudoVistas e({1, 2, 3}, 32);
    CCortesMPR& s = *e.cortes;
    s.resetarCameras();
    auto lado = [](CCorte2d* v, int eixo) {
        vtkCamera* c = v->renderer->GetActiveCamera();
        return c->GetPosition()[eixo] - c->GetFocalPoint()[eixo];
    };
    EXPECT_GT(lado(s.axial, 2), 0);
    s.axial->espelhar(false);
    EXPECT_TRUE(s.axial->espelhado);
    EXPECT_LT(lado(s.axial, 2), 0);
    // A new camera of a mirrored view is mirrored too.
    s.axial->resetarCamera();
    EXPECT_LT(lado(s.axial, 2), 0);
    s.axial->inverterVertical = true;
    const double cima = s.axial->renderer->GetActiveCamera()->GetViewUp()[1];
    s.axial->espelhar(false);
    EXPECT_FALSE(s.axial->espelhado);
    EXPECT_NEAR(s.axial->renderer->GetActiveCamera()->GetViewUp()[1], -cima, 1e-12);
    s.axial->inverterVertical = false;
    s.axial->espelhar(false);
    // Resetting keeps the mirror and straightens the planes.
    s.axial->planoCorte()->SetNormal(0, 0.6, 0.8);
    s.resetarCortes(true, true, false);
    EXPECT_TRUE(s.axial->espelhado);
    EXPECT_FALSE(s.coronal->espelhado);
    EXPECT_LT(lado(s.axial, 2), 0);
    EXPECT_DOUBLE_EQ(s.axial->planoCorte()->GetNormal()[2], 1);
    s.atualizarLayout();
    EXPECT_TRUE(s.axial->espelhado);
    EXPECT_LT(lado(s.axial, 2), 0);
    CCorte2d::inverterCamera(nullptr, true);  // nothing to turn
}

TEST(CortesMPR, AligningPutsTheOtherCamerasInFrontOfTheirPlanes) {
    EstudoVistas e({1, 2, 3}, 32);
    CCortesMPR& s = *e.cortes;
    s.resetarCameras();
    s.moverCortes(10, 20, 30);
    // A tilted sagittal plane: the axial view aligns it to the sagittal
    // and coronal views' planes.
    s.sagital->planoCorte()->SetNormal(0.8, 0.6, 0);
    s.axial->alinharOutrasVistas(false);
    for (CCorte2d* v : {s.sagital, s.coronal}) {
        vtkCamera* c = v->renderer->GetActiveCamera();
        double f[3], p[3], n[3], o[3];
        c->GetFocalPoint(f);
        c->GetPosition(p);
        v->planoCorte()->GetNormal(n);
        v->planoCorte()->GetOrigin(o);
        // The focal point lies on the plane, the camera on its normal.
        EXPECT_NEAR((f[0] - o[0]) * n[0] + (f[1] - o[1]) * n[1] + (f[2] - o[2]) * n[2], 0, 1e-9);
        double d[3] = {p[0] - f[0], p[1] - f[1], p[2] - f[2]};
        const double dist = vtkMath::Norm(d);
        EXPECT_NEAR(std::abs(vtkMath::Dot(d, n)) / dist, 1, 1e-9) << v->ladoVista;
    }
    // Oblique move: the axial view moves all three origins and realigns.
    e.estudo.modoAngulacao = 2;
    s.moverCortes(12, 22, 32);
    EXPECT_DOUBLE_EQ(s.sagital->planoCorte()->GetNormal()[1], 0.6);
    EXPECT_DOUBLE_EQ(s.sagital->planoCorte()->GetOrigin()[2], 32);
}

TEST(CortesMPR, RenderingStartsWithTheThirdPanesViewAndNeverReadsPastTheList) {
    struct Caso {
        QList<int> panes;
        QList<int> ordem;
    };
    const Caso casos[] = {{{1, 101, 2, 3}, {2, 1, 101, 3}}, {{1, 2}, {1, 2}}, {{3}, {3}}, {{}, {}}};
    for (const Caso& c : casos) {
        EstudoVistas e(c.panes, 64);
        QList<int> ordem;
        std::vector<std::unique_ptr<AoRenderizar>> obs;
        for (CCorte2d* v : e.cortes->cortesLista)
            obs.push_back(std::make_unique<AoRenderizar>(v->janela, [&ordem, v] { ordem << v->idVista; }));
        e.cortes->renderizarCortes();
        EXPECT_EQ(ordem, c.ordem);
        ordem.clear();
        if (!e.cortes->cortesLista.isEmpty()) {
            e.cortes->renderizarOutros(true, e.cortes->cortesLista.first());
            QList<int> esperada = c.ordem;
            esperada.removeAll(e.cortes->cortesLista.first()->idVista);
            EXPECT_EQ(ordem, esperada);
        }
    }
}

TEST(CortesMPR, MovingAllPlanesAndTheirCrossing) {
    EstudoVistas e({1, 2, 3});
    CCortesMPR& s = *e.cortes;
    const int barras = e.ouvinte.barras;
    s.moverCortes(10, 20, 30);
    EXPECT_EQ(e.ouvinte.barras, barras + 1);  // one notice for the three planes
    Ponto3d c = s.centroCortes();
    EXPECT_DOUBLE_EQ(c.x, 10);
    EXPECT_DOUBLE_EQ(c.y, 20);
    EXPECT_DOUBLE_EQ(c.z, 30);
    // Oblique slices: the planes keep their orientation, their origins move.
    e.estudo.modoAngulacao = 2;
    s.axial->planoCorte()->SetNormal(0, 0.6, 0.8);
    s.moverCortes(11, 22, 33);
    const double* n = s.axial->planoCorte()->GetNormal();
    EXPECT_DOUBLE_EQ(n[1], 0.6);
    EXPECT_DOUBLE_EQ(n[2], 0.8);
    c = s.centroCortes();
    EXPECT_DOUBLE_EQ(c.x, 11);
    EXPECT_DOUBLE_EQ(c.y, 22);
    EXPECT_DOUBLE_EQ(c.z, 33);
    EXPECT_DOUBLE_EQ(s.coronal->planoCorte()->GetOrigin()[0], 11);
    // Without a coronal view the set still moves the others.
    e.estudo.modoAngulacao = 0;
    s.coronal = nullptr;
    s.moverCortes(1, 2, 3);
    EXPECT_DOUBLE_EQ(s.centroCortes().y, 0);
    EXPECT_DOUBLE_EQ(s.centroCortes().z, 3);
}

TEST(CortesMPR, TheAnimatedMoveStepsByDistanceAndEndsAtTheTarget) {
    struct Caso {
        double distancia;
        QList<double> passos;  // axial positions rendered, from the start
    };
    auto serie = [](double passo, double distancia) {
        QList<double> l;
        for (double t = 0; t < distancia; t += passo) l << t;
        l << distancia;
        return l;
    };
    const Caso casos[] = {
        {3.5, {0, 1, 2, 3, 3.5}}, {0, {}}, {60, serie(5, 60)}, {30, serie(2, 30)}, {20, serie(1, 20)}};
    for (const Caso& c : casos) {
        EstudoVistas e({1, 2, 3}, 32);
        CCortesMPR& s = *e.cortes;
        s.moverCortes(10, 10, 5);
        e.estudo.perfilDisplay->guias = false;
        QList<double> vistos;
        QList<int> pressionados;
        AoRenderizar obs(s.axial->janela, [&] {
            vistos << s.axial->posicaoCorte() - 5;
            pressionados << s.pressionado;
        });
        s.moverCortesAnimado(10, 10, 5 + c.distancia);
        // Each step re-centres (and renders) every main view, then renders
        // the set: two renders of the axial pane per step.
        ASSERT_EQ(vistos.size(), 2 * c.passos.size()) << c.distancia;
        for (int i = static_cast<int>(vistos.size()) - 1; i > 0; i -= 2) {
            EXPECT_EQ(vistos[i], vistos[i - 1]);
            vistos.removeAt(i);
        }
        for (int i = 0; i < vistos.size(); ++i) EXPECT_NEAR(vistos[i], c.passos[i], 1e-9) << c.distancia;
        EXPECT_DOUBLE_EQ(s.axial->posicaoCorte(), 5 + c.distancia);
        for (int p : pressionados) EXPECT_EQ(p, 1);
        EXPECT_EQ(s.pressionado, 0);
        EXPECT_FALSE(e.estudo.perfilDisplay->guias);
    }
    // The 60 mm jump renders 12 steps and the target; 30 mm 15 and the target.
    EXPECT_EQ(serie(5, 60).size(), 13);
    EXPECT_EQ(serie(2, 30).size(), 16);
}

TEST(CortesMPR, TheDisplayRecordRoundTripsThroughTheSharedProperty) {
    EstudoVistas e({1, 2, 3});
    CCortesMPR& s = *e.cortes;
    // The study's defaults: a stored diffuse of 1.0 becomes 0.5 in both.
    EXPECT_EQ(e.estudo.configImagem2d->difuso, 1.0);
    EXPECT_EQ(s.propriedade->GetDiffuse(), 0.5);
    EXPECT_EQ(s.propriedade2->GetDiffuse(), 0.5);
    EXPECT_EQ(s.propriedade->GetColorWindow(), 5000);
    EXPECT_EQ(s.propriedade->GetInterpolationType(), VTK_LINEAR_INTERPOLATION);
    ParametrosImagem2d r;
    r.sharpen = 3;
    r.raio = 1.5;
    r.window = 1234;
    r.level = 567;
    r.ambiente = 0.25;
    r.difuso = 0.75;
    r.opacidade = 0.5;
    r.thickness = 4;
    s.aplicarJanela(r, false);
    ParametrosImagem2d lido = s.janelaAtual();
    EXPECT_EQ(lido.sharpen, 1);  // the views' own pair: untouched without the flag
    EXPECT_EQ(lido.raio, 1.0);
    EXPECT_EQ(s.axial->nitidezAtiva(), 0);
    s.aplicarJanela(r, true);
    lido = s.janelaAtual();
    EXPECT_EQ(lido.sharpen, 3);
    EXPECT_EQ(lido.raio, 1.5);
    EXPECT_EQ(lido.window, 1234);
    EXPECT_EQ(lido.level, 567);
    EXPECT_EQ(lido.ambiente, 0.25);
    EXPECT_EQ(lido.difuso, 0.75);
    EXPECT_EQ(lido.opacidade, 0.5);
    EXPECT_EQ(lido.thickness, 4);
    for (CCorte2d* v : {s.coronal, s.sagital, s.axial}) {
        EXPECT_EQ(v->nitidezAtiva(), 1);
        EXPECT_EQ(v->mapper->GetSlabThickness(), 4);
        EXPECT_EQ(v->propriedadeImagem()->GetColorWindow(), 1234);  // one property for all
    }
    // Window and level from another property reach every other view.
    auto outra = vtkSmartPointer<vtkImageProperty>::New();
    outra->SetColorWindow(10);
    outra->SetColorLevel(20);
    s.sincronizarJanelaNivel(outra, nullptr, false);
    EXPECT_EQ(s.propriedade->GetColorWindow(), 10);
    s.sincronizarJanelaNivel(nullptr, nullptr, false);
    EXPECT_EQ(s.propriedade->GetColorLevel(), 20);
    s.setEspessura(7, 2);
    EXPECT_EQ(s.sagital->mapper->GetSlabThickness(), 7);
    s.setEspessura(9, 5);
    EXPECT_EQ(s.axial->mapper->GetSlabThickness(), 4);
    s.setInterpolacao(0);
    EXPECT_EQ(s.propriedade->GetInterpolationType(), VTK_NEAREST_INTERPOLATION);
    // A set without axial view answers a zero record.
    s.axial = nullptr;
    EXPECT_EQ(s.janelaAtual().window, 0);
}

TEST(CortesMPR, BackgroundColoursComeAsByteComponents) {
    EstudoVistas e({1, 2, 3, 103}, 32);
    struct Caso {
        double r, g, b, esperado[3];
    };
    const Caso casos[] = {{255, 255, 255, {1, 1, 1}}, {51, 102, 153, {0.2, 0.4, 0.6}}, {0, 0, 0, {0, 0, 0}}};
    for (const Caso& c : casos) {
        EXPECT_EQ(e.cortes->setCorFundo(c.r, c.g, c.b), 4);
        for (CCorte2d* v : e.cortes->cortesLista)
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(v->renderer->GetBackground()[i], c.esperado[i], 1e-12);
    }
}

TEST(CortesMPR, ToolsReachEveryViewThePointGridAndThePanoramicController) {
    EstudoVistas e({1, 2, 3}, 32);
    CCortesMPR& s = *e.cortes;
    PanControle pan(&e.estudo);
    e.estudo.panControle = &pan;
    s.indicePontoDefinicao = 4;
    s.editorDesenhos->textoPendente = QStringLiteral("texto");
    s.setFerramenta(6);
    EXPECT_EQ(e.ouvinte.pontosSelecionados, (QList<QPair<int, int>>{{0, 4}}));
    EXPECT_EQ(s.ferramentaAtual(), 6);
    for (CCorte2d* v : s.cortesLista) EXPECT_EQ(v->ferramenta(), 6);
    EXPECT_TRUE(s.editorDesenhos->textoPendente.isEmpty());
    struct Caso {
        int ferramenta, ferramentaPan, tipoPan;
    };
    const Caso casos[] = {{17, 17, 0}, {5, 2, 4}, {1, 2, 3}, {0, 0, 0}, {16, 2, 17}, {2, 2, 0}, {40, 40, 0}};
    for (const Caso& c : casos) {
        s.setFerramenta(c.ferramenta);
        EXPECT_EQ(pan.ferramenta, c.ferramentaPan) << c.ferramenta;
        EXPECT_EQ(pan.tipoDesenho, c.tipoPan) << c.ferramenta;
    }
    EXPECT_EQ(e.ouvinte.pontosSelecionados.size(), 1);
    for (int f = 0; f < 40; ++f) {
        const bool desenho = f == 1 || f == 4 || f == 5 || f == 6 || f == 8 || f == 15 || f == 16;
        EXPECT_EQ(CCortesMPR::ferramentaDesenho(f), desenho) << f;
    }
    // setFerramentaTipo renders only when asked and keeps the pending kind.
    int renders = 0;
    AoRenderizar obs(s.axial->janela, [&] { ++renders; });
    s.setFerramentaTipo(15, false, 9);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(s.editorDesenhos->tipoPendente, 9);
    EXPECT_EQ(pan.tipoDesenho, 9);
    s.setFerramenta(4);
    EXPECT_GT(renders, 0);
    // Curves: in progress while the curve style is active.
    s.corteClicado = s.axial;
    EXPECT_FALSE(s.temSobreposicao());
    s.encerrarCurvas();
    EXPECT_TRUE(s.temSobreposicao());
    s.iniciarCurvas();
    for (CCorte2d* v : s.cortesLista) EXPECT_TRUE(v->estiloCurva->inicio);
    EXPECT_TRUE(s.temSobreposicao());
    // Another tool: a click on the cuts is that tool's, not a canal point.
    s.setFerramenta(2);
    s.encerrarCurvas();
    EXPECT_FALSE(s.temSobreposicao());
    e.estudo.panControle = nullptr;
}

TEST(CortesMPR, TheDeleteCommandWithThePointToolStepsBack) {
    EstudoVistas e({3}, 32);
    CCortesMPR& s = *e.cortes;
    s.setFerramenta(6);
    QList<RegistroPonto*>& pontos = e.estudo.pontos->lista1;
    for (int i = 0; i < 3; ++i) {
        auto* p = new RegistroPonto();
        p->id = 100 + i;
        pontos << p;
    }
    s.pontoAtual = 1;
    s.removerUltimoItem();
    ASSERT_EQ(pontos.size(), 2);
    EXPECT_EQ(pontos[1]->id, 102);
    EXPECT_EQ(s.pontoAtual, 0);
    EXPECT_TRUE(e.estudo.alterado);
    EXPECT_EQ(e.ouvinte.controles, 1);
    // Outside the list nothing is removed, but the rest still happens.
    e.estudo.alterado = false;
    s.pontoAtual = 9;
    s.removerUltimoItem();
    EXPECT_EQ(pontos.size(), 2);
    EXPECT_EQ(s.pontoAtual, 8);
    EXPECT_TRUE(e.estudo.alterado);
    EXPECT_EQ(e.ouvinte.controles, 2);
    qDeleteAll(pontos);
    pontos.clear();
}

TEST(CortesMPR, APointMarkedInAViewBecomesTheCurrentPoint) {
    EstudoVistas e({1, 3}, 32);
    CCortesMPR& s = *e.cortes;
    QList<RegistroPonto*>& pontos = e.estudo.pontos->lista1;
    s.coronal->adicionarPonto(1, 2, 3, 6);
    s.axial->adicionarPonto(4, 5, 6, 6);
    ASSERT_EQ(pontos.size(), 2);
    EXPECT_EQ(s.pontoAtual, 1);
    EXPECT_EQ(pontos[0]->lado, 1);
    EXPECT_EQ(pontos[1]->lado, 3);
    EXPECT_EQ(pontos[1]->tipo, 6);
    EXPECT_EQ(pontos[1]->x, 4);
    EXPECT_EQ(pontos[1]->z2, 6);
    // Delete with the point tool removes the current one.
    s.setFerramenta(6);
    s.removerUltimoItem();
    ASSERT_EQ(pontos.size(), 1);
    EXPECT_EQ(pontos[0]->lado, 1);
}

TEST(CortesMPR, TheDeleteCommandWhileNavigatingAsksTheWindowToDeleteTheSelectedCurve) {
    EstudoVistas e({3}, 32);
    CCortesMPR& s = *e.cortes;
    s.setFerramenta(2);
    auto curva = std::make_shared<Template>();
    auto* a = new CAtor();
    a->curva = curva;
    e.estudo.elementos->elementos << a;
    const int i = static_cast<int>(e.estudo.elementos->elementos.size()) - 1;
    e.estudo.elementoSelecionado = i;
    s.removerUltimoItem();
    EXPECT_EQ(e.ouvinte.objetos, (QList<QPair<int, int>>{{3, i}}));
    EXPECT_EQ(e.ouvinte.comandos, QStringList{QStringLiteral("excluirElemento %1").arg(i)});
    EXPECT_TRUE(e.estudo.alterado);
    // An element without a curve, or no selection, is left alone.
    a->curva = nullptr;
    e.estudo.alterado = false;
    s.removerUltimoItem();
    e.estudo.elementoSelecionado = -1;
    s.removerUltimoItem();
    EXPECT_EQ(e.ouvinte.comandos.size(), 1);
    EXPECT_FALSE(e.estudo.alterado);
}

TEST(CortesMPR, MoveAndRotateButtonsStepTheTargetInTheViewsAxes) {
    EstudoVistas e({1, 2, 3}, 32);
    CCortesMPR& s = *e.cortes;
    struct Caso {
        const char* botao;
        const char* lado;
        double d[3];
    };
    const Caso casos[] = {
        {"btnEsquerda", "1", {-0.5, 0, 0}}, {"btnDireita", "1", {0.5, 0, 0}},   {"btnSobe", "1", {0, 0, -0.5}},
        {"btnDesce", "1", {0, 0, 0.5}},     {"btnEsquerda", "2", {0, -0.5, 0}}, {"btnDireita", "2", {0, 0.5, 0}},
        {"btnSobe", "2", {0, 0, -0.5}},     {"btnDesce", "2", {0, 0, 0.5}},     {"btnEsquerda", "3", {-0.5, 0, 0}},
        {"btnDireita", "3", {0.5, 0, 0}},   {"btnSobe", "3", {0, 0.5, 0}},      {"btnDesce", "3", {0, -0.5, 0}},
        {"btnSobe", "4", {0, 0, 0}}};
    for (const Caso& c : casos) {
        auto ator = vtkSmartPointer<vtkActor>::New();
        s.moverAtorBotao(QLatin1String(c.botao), QLatin1String(c.lado), ator);
        vtkMatrix4x4* m = ator->GetMatrix();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m->GetElement(i, 3), c.d[i], 1e-12) << c.botao << " " << c.lado;
        // Steps add up.
        s.moverAtorBotao(QLatin1String(c.botao), QLatin1String(c.lado), ator);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(ator->GetMatrix()->GetElement(i, 3), 2 * c.d[i], 1e-12);
    }
    // Rotation: about the view's axis through the slice crossing; the
    // crossing stays where it is.
    s.moverCortes(10, 20, 30);
    auto ator = vtkSmartPointer<vtkActor>::New();
    s.moverAtorBotao(QStringLiteral("btnGirarE"), QStringLiteral("2"), ator);
    vtkMatrix4x4* m = ator->GetMatrix();
    double c[4] = {10, 20, 30, 1}, rc[4];
    m->MultiplyPoint(c, rc);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(rc[i], c[i], 1e-9);
    // -0.5 degrees about x: a point 10 mm above the crossing in y turns
    // towards -z.
    double p[4] = {10, 30, 30, 1}, rp[4];
    m->MultiplyPoint(p, rp);
    const double a = vtkMath::RadiansFromDegrees(-0.5);
    EXPECT_NEAR(rp[1], 20 + 10 * std::cos(a), 1e-9);
    EXPECT_NEAR(rp[2], 30 + 10 * std::sin(a), 1e-9);
    EXPECT_NEAR(rp[0], 10, 1e-12);
    // The second volume's slices follow it.
    auto segundo = vtkSmartPointer<vtkVolume>::New();
    e.estudo.volume2 = segundo;
    for (CCorte2d* v : {s.coronal, s.sagital, s.axial}) v->imagem2 = vtkSmartPointer<vtkImageSlice>::New();
    s.moverAtorBotao(QStringLiteral("btnDireita"), QStringLiteral("3"), segundo);
    for (CCorte2d* v : {s.coronal, s.sagital, s.axial})
        EXPECT_NEAR(v->imagem2->GetMatrix()->GetElement(0, 3), 0.5, 1e-12);
}

/// A study with three angulation positions.
struct ComPosicoes : EstudoVistas {
    ComPosicoes() : EstudoVistas({1, 2, 3}, 32) {
        for (int i = 0; i < 3; ++i) {
            posicoes[i].angx = 10.0 * i;
            estudo.posicoes << &posicoes[i];
        }
        std::strcpy(posicoes[0].nome, "Natural");
        std::strcpy(posicoes[1].nome, "ATM");
    }
    ~ComPosicoes() { estudo.posicoes.clear(); }
    CListaCortes posicoes[3];
};

TEST(CortesMPR, TheCurrentAngulationPositionIsAlwaysOneOfTheList) {
    EstudoVistas vazio(QList<int>{}, 32);
    EXPECT_EQ(vazio.cortes->posicaoAngulacaoAtual(), nullptr);
    ComPosicoes e;
    CCortesMPR& s = *e.cortes;
    s.indicePosicao = 7;
    s.indicePosicaoDesenho = -3;
    EXPECT_EQ(s.posicaoAngulacaoAtual(), &e.posicoes[0]);
    EXPECT_EQ(s.indicePosicao, 0);
    EXPECT_EQ(s.indicePosicaoDesenho, 0);
    e.estudo.posicoes[0] = nullptr;
    EXPECT_EQ(s.posicaoAngulacaoAtual(), &e.posicoes[1]);
    EXPECT_EQ(s.indicePosicao, 1);
    EXPECT_EQ(s.indicePosicaoDesenho, 1);
}

TEST(CortesMPR, SelectingAnAngulationPosition) {
    ComPosicoes e;
    CCortesMPR& s = *e.cortes;
    s.moverCortes(10, 20, 30);
    // The current index: no restore, but oblique mode and the guides.
    e.estudo.perfilDisplay->guias = false;
    s.selecionarPosicaoAngulacao(0);
    EXPECT_EQ(e.estudo.modoAngulacao, 2);
    EXPECT_TRUE(e.estudo.angulacaoMPR);
    EXPECT_TRUE(e.estudo.perfilDisplay->guias);
    EXPECT_TRUE(e.estudo.perfilDisplay->grades);
    EXPECT_EQ(e.posicoes[0].alturaCorte, 0);
    // Another index without a stored height takes the current angles and
    // the axial position.
    s.selecionarPosicaoAngulacao(2);
    EXPECT_EQ(s.indicePosicao, 2);
    EXPECT_EQ(s.indicePosicaoDesenho, 2);
    EXPECT_EQ(e.posicoes[2].angx, 0);  // copied from position 0
    EXPECT_EQ(e.posicoes[2].alturaCorte, 30);
    EXPECT_TRUE(s.travado);
    // A stored height moves the axial view there.
    e.posicoes[1].alturaCorte = 12;
    s.selecionarPosicaoAngulacao(1);
    EXPECT_DOUBLE_EQ(s.axial->posicaoCorte(), 12);
    EXPECT_DOUBLE_EQ(s.centroCortes().z, 12);
    // Outside the list: ignored.
    s.selecionarPosicaoAngulacao(3);
    s.selecionarPosicaoAngulacao(-1);
    EXPECT_EQ(s.indicePosicao, 1);
}

TEST(CortesMPR, AnObliqueMoveTakesThe3dCursorAlongWhenTheProfileShowsIt) {
    for (const bool mostrar : {false, true}) {
        SCOPED_TRACE(mostrar);
        EstudoVistas e({1, 2, 3}, 32);
        auto vista = std::make_unique<CVolume3d>(&e.estudo);
        e.estudo.volume3d = vista.get();
        e.estudo.perfilDisplay->posicaoCirculo = mostrar;
        e.estudo.modoAngulacao = 2;
        e.cortes->moverCortes(12, 22, 32);
        ASSERT_EQ(e.estudo.cursor3d.esfera != nullptr, mostrar);
        if (mostrar) {
            const double* c = e.estudo.cursor3d.esfera->GetCenter();
            EXPECT_DOUBLE_EQ(c[0], 12);
            EXPECT_DOUBLE_EQ(c[1], 22);
            EXPECT_DOUBLE_EQ(c[2], 32);
        }
        e.estudo.volume3d = nullptr;
    }
}

TEST(CortesMPR, SelectingAPositionTurnsTheVolumeToItsAngles) {
    ComPosicoes e;
    CCortesMPR& s = *e.cortes;
    auto vista = std::make_unique<CVolume3d>(&e.estudo);
    e.estudo.volume3d = vista.get();
    e.posicoes[1].alturaCorte = 12;
    // Position 1 (10 degrees about x) after position 0 (none).
    s.selecionarPosicaoAngulacao(1);
    EXPECT_DOUBLE_EQ(vista->angulacao()[0], 10);
    EXPECT_TRUE(e.estudo.angulado);
    ASSERT_NE(vista->transformacaoAngulacaoAtual, nullptr);
    // 10 degrees about y: (1, 0, 0) turns to (cos 10, 0, -sin 10).
    double x[3] = {1, 0, 0};
    vista->transformacaoAngulacaoAtual->TransformVector(x, x);
    EXPECT_NEAR(x[2], -std::sin(10 * M_PI / 180), 1e-9);
    // Position 2 (20 degrees, a stored height) after it.
    e.posicoes[2].alturaCorte = 14;
    s.selecionarPosicaoAngulacao(2);
    EXPECT_DOUBLE_EQ(vista->angulacao()[0], 20);
    // Back to position 0, whose angles are all zero: the angulation goes.
    s.selecionarPosicaoAngulacao(0);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(vista->angulacao()[i], 0) << i;
    EXPECT_FALSE(e.estudo.angulado);
    EXPECT_EQ(vista->transformacaoAngulacaoAtual, nullptr);
    // The same angles as the current position leave the volume alone.
    // (setAngulacao stores its angles in the current position, 0.)
    vista->setAngulacao(3, 0, 0, false, false);
    EXPECT_DOUBLE_EQ(e.posicoes[0].angx, 3);
    e.posicoes[1].angx = 3;
    s.selecionarPosicaoAngulacao(1);
    EXPECT_DOUBLE_EQ(vista->angulacao()[0], 3);
    e.estudo.volume3d = nullptr;
}

TEST(CortesMPR, WithAngularNoCentroNTheTurnIsAboutTheSliceCrossingOfItsTime) {
    EstudoVistas e({1, 2, 3}, 32);
    CVolume3d vista(&e.estudo);
    e.estudo.volume3d = &vista;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString antes = cfg->valor(QStringLiteral("angularNoCentro"));
    const double meio = (ozra::teste::kLadoFantasma - 1) / 2.0;
    const struct {
        const char* valor;
        double cruzamento[3];
        double esperado[3];
    } casos[] = {
        // Any value but "N": the centre of the raw image.
        {"", {5, 6, 7}, {meio, meio, meio}},
        {"S", {5, 6, 7}, {meio, meio, meio}},
        {"N", {5, 6, 7}, {5, 6, 7}},
        // The slices moved: another centre.
        {"N", {20, 10, 12}, {20, 10, 12}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        cfg->gravarValor(QStringLiteral("angularNoCentro"), QString::fromLatin1(c.valor), false);
        e.cortes->moverCortes(c.cruzamento[0], c.cruzamento[1], c.cruzamento[2]);
        double centro[3];
        vtkSmartPointer<vtkTransform> t = vista.transformacaoAngulacao(30, 0, 0, centro);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(centro[i], c.esperado[i], 1e-9) << i;
        // The centre is the fixed point of the turn.
        double p[3] = {centro[0], centro[1], centro[2]};
        t->TransformPoint(p, p);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], centro[i], 1e-9) << i;
    }
    cfg->gravarValor(QStringLiteral("angularNoCentro"), antes, false);
    e.estudo.volume3d = nullptr;
}

TEST(CortesMPR, ThePositionsElementIsHiddenAndShownByName) {
    ComPosicoes e;
    CCortesMPR& s = *e.cortes;
    // An element of no curve kind whose name starts with the position's is
    // not the position's curve; the path named "Caminho " and the name is,
    // as the panoramic command finds it.
    auto atorMarca = vtkSmartPointer<vtkActor>::New();
    auto* marca = new CAtor();
    marca->nome = QStringLiteral("ATM marca");
    marca->ator = atorMarca;
    auto ator = vtkSmartPointer<vtkActor>::New();
    auto* a = new CAtor();
    a->nome = QStringLiteral("Caminho ATM");
    a->tipo = 11;
    a->ator = ator;
    e.estudo.elementos->elementos << marca << a;
    s.indicePosicao = 1;
    ASSERT_EQ(e.estudo.elementos->buscarPorNome(QStringLiteral("ATM")), e.estudo.elementos->elementos.indexOf(a));
    s.ocultarElementoPosicao();
    EXPECT_FALSE(ator->GetVisibility());
    EXPECT_EQ(a->status, 1);
    EXPECT_TRUE(atorMarca->GetVisibility());
    s.mostrarElementoPosicao();
    EXPECT_TRUE(ator->GetVisibility());
    // A path named after the position itself is found as well.
    a->nome = QStringLiteral("ATM esquerda");
    s.ocultarElementoPosicao();
    EXPECT_FALSE(ator->GetVisibility());
    s.mostrarElementoPosicao();
    EXPECT_TRUE(ator->GetVisibility());
    // No element matches "Natural"; an index outside the list finds none.
    s.indicePosicao = 0;
    s.ocultarElementoPosicao();
    s.indicePosicao = 5;
    s.ocultarElementoPosicao();
    s.mostrarElementoPosicao();
    EXPECT_TRUE(ator->GetVisibility());
    // Curves by name: more than one point, case-sensitive prefix.
    auto curva = std::make_shared<Template>();
    curva->adicionarItem(1);
    a->curva = curva;
    EXPECT_EQ(s.buscarCurvaPorNome(QStringLiteral("ATM")), -1);
    curva->adicionarItem(2);
    const int i = static_cast<int>(e.estudo.elementos->elementos.size()) - 1;
    EXPECT_EQ(s.buscarCurvaPorNome(QStringLiteral("ATM")), i);
    EXPECT_EQ(s.buscarCurvaPorNome(QStringLiteral("atm")), -1);
    a->curva = nullptr;
}

TEST(CortesMPR, PointMarkingStopsAtTheFirstNeededPointWithoutPosition) {
    EstudoVistas e(QList<int>{}, 32);
    CCortesMPR& s = *e.cortes;
    QList<Ponto*>& definicoes = e.estudo.dados->pontosCaso()->lista;
    QList<Ponto*> antigas = definicoes;
    definicoes.clear();
    Ponto defs[3];
    const char* siglas[] = {"N", "S", "ENA"};
    for (int i = 0; i < 3; ++i) {
        defs[i].id = 9001 + i;
        std::strcpy(defs[i].sigla, siglas[i]);
        definicoes << &defs[i];
    }
    // Every needed point placed: the pending point stays, both indices end.
    s.proximoPontoPendente();
    EXPECT_EQ(s.pontoPendente, nullptr);
    EXPECT_EQ(s.indicePontoDefinicao, 3);
    EXPECT_EQ(s.pontoAtual, 3);
    // The second definition is needed and has no position.
    e.estudo.pontosNecessarios->append(9002);
    s.indicePontoDefinicao = 0;
    s.proximoPontoPendente();
    EXPECT_EQ(s.indicePontoDefinicao, 1);
    EXPECT_EQ(s.pontoAtual, 1);
    EXPECT_EQ(s.pontoPendente, &defs[1]);
    // definirPontoPendente names the current marked point after it.
    RegistroPonto marcado;
    RegistroPonto outro;
    e.estudo.pontos->lista1 << &outro << &marcado;
    s.definirPontoPendente();
    EXPECT_EQ(marcado.id, 9002);
    EXPECT_EQ(marcado.textoNome(), QStringLiteral("S"));
    e.estudo.pontos->lista1.clear();
    definicoes = antigas;
}

}  // namespace
