// The 3D pane rendered under Xvfb: a phantom with a bone-valued block seen
// through each camera preset, the orientation cube's letters, the logo, the
// light and the pane capture. Pictures for review go to the build folder's
// screenshots/views/.
#include "ApoioVista3d.h"

#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include <vtkAnnotatedCubeActor.h>
#include <vtkCamera.h>
#include <vtkLight.h>
#include <vtkMath.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkVolumeProperty.h>

using namespace ozra::teste;

// The block sits off the centre on all three axes, so the quarter of the picture it lands in shows
// both the side the camera stands on and which way is up. One pane serves all six presets in turn,
// so the listener's counts at the end add up over the whole loop.
TEST(Vista3d, BoneBlockAppearsWhereEachCameraPresetPutsIt) {
    PaneVista3d pane;
    // Block offset from the centre: +x, -y, -z (about 16 mm each way).
    const struct {
        char letra;
        // Worked for 'A': the camera faces the patient, so +x (the left side) is on the right of
        // the picture and -z (the head) at the top, which puts the block top-right, 1. From 'P'
        // left and right swap, giving 0. From 'I' the face is up, so the block at -y falls to the
        // bottom, 3.
        int quadrante;  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
    } casos[] = {{'A', 1}, {'P', 0}, {'L', 1}, {'R', 0}, {'S', 1}, {'I', 3}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(1, c.letra));
        pane.e.vista->posicionarCamera(c.letra, true);
        vtkCamera* camera = pane.e.vista->renderizador->GetActiveCamera();
        EXPECT_TRUE(camera->GetParallelProjection());
        // 31.5 is half of 63, the distance from the first to the last of 64 samples. In a parallel
        // projection the scale is half the height seen, so the volume fills the view exactly.
        EXPECT_NEAR(camera->GetParallelScale(), 31.5, 1e-6);
        const auto n =
            pane.quadrantes(pastaCapturasVista3d() + QStringLiteral("/vista3d-%1.png").arg(QLatin1Char(c.letra)));
        const int total = n[0] + n[1] + n[2] + n[3];
        EXPECT_GT(n[c.quadrante], 300);
        // The share is worked out in integers, multiplying first: with a total of 1000 the quarter
        // needs more than 900. A block lying across the middle of the picture fails here, and the
        // floor of 300 keeps a few stray pixels from passing as the block.
        EXPECT_GT(n[c.quadrante], total * 9 / 10);
    }
    // One gallery entry for each picture taken by quadrantes. The camera notices only have a lower
    // bound, as a preset may announce its camera more than once.
    EXPECT_EQ(pane.e.ouvinte.galeria.size(), 6);
    EXPECT_GE(pane.e.ouvinte.camerasAvisadas, 6);
}

TEST(Vista3d, CameraPresetsAndTheCubeFollowThePatientsSidesOfTheStudysGeometry) {
    // A series written with its rows toward the patient's right and its
    // columns toward the back, read by VTK's reader (rows upside down, the
    // slices from the head down): +x right, +y back, +z feet.
    PaneVista3d pane;
    EixosPaciente& eixos = pane.e.estudo->eixosPaciente;
    // Taking x to the patient's left, y to the back and z to the head, the row vector points right
    // and the stack vector to the feet. The column vector points to the face, and reading the rows
    // upside down turns it round, so +y ends up at the back.
    const double linha[3] = {-1, 0, 0}, coluna[3] = {0, -1, 0}, pilha[3] = {0, 0, -5};
    ASSERT_TRUE(eixos.definir(linha, coluna, pilha, true));
    const struct {
        char letra;
        // lado is where the camera must stand as seen from the focal point, cima is the up
        // direction. For 'A' the face is at -y and the head at -z. For 'S' the camera stands at
        // the head, so up is the back, +y.
        double lado[3], cima[3];
    } casos[] = {{'A', {0, -1, 0}, {0, 0, -1}}, {'P', {0, 1, 0}, {0, 0, -1}}, {'L', {-1, 0, 0}, {0, 0, -1}},
                 {'R', {1, 0, 0}, {0, 0, -1}},  {'S', {0, 0, -1}, {0, 1, 0}}, {'I', {0, 0, 1}, {0, -1, 0}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(1, c.letra));
        pane.e.vista->posicionarCamera(c.letra, false);
        vtkCamera* camera = pane.e.vista->renderizador->GetActiveCamera();
        double p[3], f[3], u[3];
        camera->GetPosition(p);
        camera->GetFocalPoint(f);
        camera->GetViewUp(u);
        double d[3] = {p[0] - f[0], p[1] - f[1], p[2] - f[2]};
        // With both vectors at length one the dot product is the cosine of the angle between them,
        // whatever the camera's distance.
        vtkMath::Normalize(d);
        // The preset's one-degree nudge leaves the camera within a degree.
        EXPECT_GT(vtkMath::Dot(d, c.lado), std::cos(vtkMath::RadiansFromDegrees(1.5)));
        // cos(1.5°) is about 0.99966 and one degree off gives 0.99985, which passes. An axis mixed
        // up with another gives about 0, a reversed one about -1.
        EXPECT_GT(vtkMath::Dot(u, c.cima), std::cos(vtkMath::RadiansFromDegrees(1.5)));
    }
    const QString idioma = configuracaoGlobal()->idioma;
    // The language is global and shared with the other tests, so the old value is kept first and
    // put back at the end. It must be set before the marker is made.
    configuracaoGlobal()->idioma = QStringLiteral("en-us");
    pane.e.vista->criarMarcadorOrientacao();
    auto* cubo = vtkAnnotatedCubeActor::SafeDownCast(pane.e.vista->marcadorOrientacao->GetOrientationMarker());
    ASSERT_NE(cubo, nullptr);
    // Against the en-us letters of the usual series, x and y change places (R/L, P/A) while z
    // keeps B and T, because only the first two axes are reversed here.
    EXPECT_STREQ(cubo->GetXPlusFaceText(), "R");
    EXPECT_STREQ(cubo->GetXMinusFaceText(), "L");
    EXPECT_STREQ(cubo->GetYPlusFaceText(), "P");
    EXPECT_STREQ(cubo->GetYMinusFaceText(), "A");
    EXPECT_STREQ(cubo->GetZPlusFaceText(), "B");
    EXPECT_STREQ(cubo->GetZMinusFaceText(), "T");
    pane.e.vista->marcadorOrientacao->SetEnabled(0);
    configuracaoGlobal()->idioma = idioma;
}

TEST(Vista3d, SoftwareRendererGetsTheCpuRayCast) {
    // Only the renderer line counts: the last row has llvmpipe as its vendor but a Radeon as its
    // renderer, and must come out as hardware. The swrast row shows that the name may stand
    // anywhere in that line.
    const struct {
        const char* relatorio;
        bool software;
    } casos[] = {
        {"OpenGL vendor string:  Mesa\nOpenGL renderer string:  llvmpipe (LLVM 15.0.6, 256 bits)\n", true},
        {"OpenGL renderer string:  softpipe\n", true},
        {"OpenGL renderer string:  Mesa DRI swrast\n", true},
        {"OpenGL vendor string: NVIDIA\nOpenGL renderer string:  NVIDIA GeForce RTX 3060/PCIe/SSE2\n", false},
        {"OpenGL vendor string: llvmpipe fan club\nOpenGL renderer string:  AMD Radeon\n", false},
    };
    for (const auto& c : casos) EXPECT_EQ(CVolume3d::rendererPorSoftware(QString::fromLatin1(c.relatorio)), c.software);

    PaneVista3d pane;
    pane.e.vista->posicionarCamera('A', true);
    // The machine running the test may have either kind of renderer, so the expected mode is
    // worked out from the window's own report and not fixed.
    const bool software = CVolume3d::rendererPorSoftware(QString::fromLatin1(pane.janela->ReportCapabilities()));
    EXPECT_EQ(pane.e.vista->rayCastCpu, software);
    // A software renderer must ask for the CPU ray cast by name. The default mode leaves the
    // choice to vtkSmartVolumeMapper.
    EXPECT_EQ(pane.e.estudo->mapperVolume->GetRequestedRenderMode(),
              software ? vtkSmartVolumeMapper::RayCastRenderMode : vtkSmartVolumeMapper::DefaultRenderMode);
    // Depth peeling beside the CPU ray caster loses translucent props (the
    // box handles) or garbles the frame: it is on only with the GPU mapper.
    EXPECT_EQ(pane.e.vista->renderizador->GetUseDepthPeeling(), software ? 0 : 1);
    EXPECT_EQ(pane.e.vista->renderizador->GetUseDepthPeelingForVolumes(), !software);
    // The log says which mode is in use.
    const QByteArray log = lerArquivo(configuracaoGlobal()->caminhoLog());
    EXPECT_TRUE(log.contains(software ? "CPU ray-cast mode" : "volume mapper in its default mode"))
        << log.toStdString();
}

// pt-br is recognised in any case, while pt-pt gets the same letters as en-us: the whole tag
// decides, not the language part before the hyphen.
TEST(Vista3d, OrientationCubeLettersFollowTheLanguage) {
    const struct {
        const char* idioma;
        const char* textos[6];  // +x -x +y -y +z -z
    } casos[] = {
        // The usual axial series: +x toward the patient's left, +y the
        // face, +z the feet.
        {"pt-br", {"E", "D", "A", "P", "I", "S"}},
        {"PT-BR", {"E", "D", "A", "P", "I", "S"}},
        {"en-us", {"L", "R", "A", "P", "B", "T"}},
        {"pt-pt", {"L", "R", "A", "P", "B", "T"}},
    };
    const QString antes = configuracaoGlobal()->idioma;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        configuracaoGlobal()->idioma = QString::fromLatin1(c.idioma);
        // A new pane for each language, made after the language is set, so no cube from the round
        // before is reused.
        PaneVista3d pane;
        pane.e.vista->criarMarcadorOrientacao();
        ASSERT_NE(pane.e.vista->marcadorOrientacao, nullptr);
        auto* cubo = vtkAnnotatedCubeActor::SafeDownCast(pane.e.vista->marcadorOrientacao->GetOrientationMarker());
        ASSERT_NE(cubo, nullptr);
        // Read in the order of textos, so the index printed on a failure names the face: 0 is +x,
        // 5 is -z.
        const char* lidos[6] = {cubo->GetXPlusFaceText(),  cubo->GetXMinusFaceText(), cubo->GetYPlusFaceText(),
                                cubo->GetYMinusFaceText(), cubo->GetZPlusFaceText(),  cubo->GetZMinusFaceText()};
        for (int i = 0; i < 6; ++i) EXPECT_STREQ(lidos[i], c.textos[i]) << i;
        EXPECT_TRUE(pane.e.vista->marcadorOrientacao->GetEnabled());
        // The method is a switch: the first call makes the cube and shows it, the second hides it,
        // the third shows it again.
        pane.e.vista->criarMarcadorOrientacao();
        EXPECT_FALSE(pane.e.vista->marcadorOrientacao->GetEnabled());
        pane.e.vista->criarMarcadorOrientacao();
        EXPECT_TRUE(pane.e.vista->marcadorOrientacao->GetEnabled());
        pane.e.vista->posicionarCamera('A', true);
        EXPECT_TRUE(
            pane.e.vista->capturarJanela(pastaCapturasVista3d() + QStringLiteral("/vista3d-cubo-%1.png").arg(c.idioma),
                                         0, pane.e.vista->renderizador, pane.janela, 96, false, false));
        pane.e.vista->marcadorOrientacao->SetEnabled(0);
    }
    configuracaoGlobal()->idioma = antes;
}

// A position other than the origin turns the light on and saves the volume's shading first; (0, 0,
// 0) turns it off and puts the saved values back.
TEST(Vista3d, LightOnAndOffRestoresTheSavedProperty) {
    PaneVista3d pane;
    CVolume3d& v = *pane.e.vista;
    vtkVolumeProperty* p = pane.e.estudo->volume->GetProperty();
    ASSERT_EQ(p->GetShade(0), 0);
    const double ambient = p->GetAmbient(0);
    v.setLuz(100, -200, 300);
    EXPECT_TRUE(v.luzAtiva);
    EXPECT_EQ(p->GetShade(0), 1);
    // The light has to stay at its point in the scene while the camera turns, so the renderer must
    // stop moving lights along with the camera.
    EXPECT_FALSE(v.renderizador->GetLightFollowCamera());
    ASSERT_NE(v.luz, nullptr);
    EXPECT_TRUE(v.luz->GetPositional());
    EXPECT_EQ(v.luz->GetPosition()[1], -200);
    // The light aims at the volume's centre: (0 + 63) / 2 = 31.5.
    EXPECT_NEAR(v.luz->GetFocalPoint()[0], 31.5, 1e-9);
    EXPECT_TRUE(v.estadoLuz.salvo);
    // Changed while the light is on, so that the check below can tell a real restore from a
    // property nobody touched: 0.99 has to give way to the value read at the start.
    p->SetAmbient(0, 0.99);
    v.setLuz(0, 0, 0);
    EXPECT_FALSE(v.luzAtiva);
    EXPECT_EQ(v.luz, nullptr);
    EXPECT_EQ(p->GetShade(0), 0);
    EXPECT_DOUBLE_EQ(p->GetAmbient(0), ambient);
    EXPECT_TRUE(v.renderizador->GetLightFollowCamera());
    // The saved state is held only while the light is on.
    EXPECT_FALSE(v.estadoLuz.salvo);
}

// Going back to the values saved at light-on would bring back filter a's ambient of 0.2. Once
// another filter has been loaded, the light going off must leave that filter's 0.6.
TEST(Vista3d, LightOffAfterAFilterSwitchReappliesTheCurrentLayers) {
    PaneVista3d pane;
    CVolume3d& v = *pane.e.vista;
    Filtro a, b;
    for (Filtro* f : {&a, &b}) {
        f->color = {PontoCor{500, 1, 1, 1, 0.5, 0}, PontoCor{1000, 1, 1, 1, 0.5, 0}};
        // Opacity climbs from 0 at 500 to 1 at 1000. Both filters share these curves, so ambient
        // is what tells them apart.
        f->scalarOpacity = {PontoOpacidade{500, 0, 0.5, 0}, PontoOpacidade{1000, 1, 0.5, 0}};
        f->scalarOpacityUnitDistance = 1;
    }
    a.ambient = 0.2;
    b.ambient = 0.6;
    ASSERT_TRUE(a.salvar(pane.e.dados("a.f3d")));
    ASSERT_TRUE(b.salvar(pane.e.dados("b.f3d")));
    v.carregarFiltro(pane.e.dados("a.f3d"));
    v.setLuz(10, 10, 10);
    // The shade follows the light while it is on, whatever the filter says.
    v.aplicarCamadas(false, true, true, false);
    EXPECT_EQ(pane.e.estudo->volume->GetProperty()->GetShade(0), 1);
    v.carregarFiltro(pane.e.dados("b.f3d"));
    EXPECT_EQ(pane.e.estudo->volume->GetProperty()->GetShade(0), 1);
    v.setLuz(0, 0, 0);
    // Fetched again after the switch, so the checks read the property the volume has now.
    vtkVolumeProperty* p = pane.e.estudo->volume->GetProperty();
    EXPECT_NEAR(p->GetAmbient(0), 0.6, 1e-9);
    EXPECT_EQ(p->GetShade(0), 0);
}

TEST(Vista3d, LogoIsListedAsAnElementAndToggles) {
    PaneVista3d pane;
    QImage logo(100, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(configuracaoGlobal()->pastaBase + QStringLiteral("/logo3d.png")));
    CListaElementos lista(pane.e.estudo.get());
    // The logo enters itself in the study's list, so the list must be linked before the first
    // switch. The study holds a plain pointer to a local object, which is why the link is cut
    // again before the test ends.
    pane.e.estudo->elementos = &lista;
    pane.e.vista->ligarLogomarca();
    ASSERT_EQ(lista.elementos.size(), 1);
    EXPECT_EQ(lista.elementos[0]->nome, QStringLiteral("logo"));
    EXPECT_TRUE(lista.visivel(0));
    pane.e.vista->posicionarCamera('A', true);
    ASSERT_TRUE(pane.e.vista->capturarJanela(pastaCapturasVista3d() + QStringLiteral("/vista3d-logo.png"), 0,
                                             pane.e.vista->renderizador, pane.janela, 96, false, false));
    const QImage q(pastaCapturasVista3d() + QStringLiteral("/vista3d-logo.png"));
    // 125 × 50 pixels in the lower left corner, red.
    EXPECT_GT(qRed(q.pixel(20, kLadoPane - 10)), 150);
    // Red alone would also be high on a white or grey pixel; low green shows that it is the logo's
    // colour.
    EXPECT_LT(qGreen(q.pixel(20, kLadoPane - 10)), 100);
    // Picture rows count from the top, so kLadoPane - 10 lies 10 pixels above the bottom edge,
    // inside the logo's 50, and kLadoPane - 80 lies 30 pixels above its top.
    EXPECT_LT(qRed(q.pixel(20, kLadoPane - 80)), 100);
    pane.e.vista->ligarLogomarca();
    // Switching off hides the element but keeps its entry, so the list neither shrinks now nor
    // grows at the next switch.
    EXPECT_EQ(lista.elementos.size(), 1);
    EXPECT_FALSE(lista.visivel(0));
    pane.e.vista->ligarLogomarca();
    EXPECT_TRUE(lista.visivel(0));
    pane.e.estudo->elementos = nullptr;
    qDeleteAll(lista.elementos);
}

TEST(Vista3d, CaptureKeepsOnlyTheRenderersViewport) {
    PaneVista3d pane;
    pane.e.vista->renderizador->SetViewport(0, 0, 0.5, 1);
    pane.e.vista->posicionarCamera('A', true);
    const QString arquivo = pastaCapturasVista3d() + QStringLiteral("/vista-metade.png");
    ASSERT_TRUE(pane.e.vista->capturarJanela(arquivo, 0, pane.e.vista->renderizador, pane.janela, 96, false, false));
    QImage q(arquivo);
    EXPECT_EQ(q.width(), kLadoPane / 2);
    EXPECT_EQ(q.height(), kLadoPane);
    // 96 dots per inch over 0.0254 m is about 3779.5 per metre; the file keeps a whole number,
    // hence the tolerance of 1.
    EXPECT_NEAR(q.dotsPerMeterX(), 96 / 0.0254, 1);
    // With the last argument true the capture takes the whole window and ignores the viewport, so
    // the width doubles.
    ASSERT_TRUE(pane.e.vista->capturarJanela(arquivo, 0, pane.e.vista->renderizador, pane.janela, 96, false, true));
    EXPECT_EQ(QImage(arquivo).width(), kLadoPane);
    EXPECT_TRUE(pane.e.ouvinte.galeria.isEmpty());
}

TEST(Vista3d, StillFrameAfterTurningEqualsTheFullQualityFrame) {
    PaneVista3d pane;
    CVolume3d& v = *pane.e.vista;
    v.criarInteracao();
    EXPECT_DOUBLE_EQ(pane.interador->GetDesiredUpdateRate(), 25);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to return
    // a picture.
    const auto quadro = [&](const QString& nome) {
        const QString arquivo = pastaCapturasVista3d() + nome;
        EXPECT_TRUE(v.capturarJanela(arquivo, 0, v.renderizador, pane.janela, 96, false, true));
        return QImage(arquivo);
    };
    v.posicionarCamera('L', false);
    // The window's update rate sets how much time a frame may take: the low still rate allows full
    // quality, the interactive rate may cost some.
    pane.janela->SetDesiredUpdateRate(pane.interador->GetStillUpdateRate());
    pane.janela->Render();
    const QImage referencia = quadro(QStringLiteral("/vista3d-parado.png"));
    pane.janela->SetDesiredUpdateRate(pane.interador->GetDesiredUpdateRate());
    for (int i = 0; i < 4; ++i) {
        // +10, -10, +10, -10 degrees: the camera ends where it began, so only a difference in
        // quality could make the pictures differ.
        v.renderizador->GetActiveCamera()->Azimuth(i % 2 ? -10 : 10);
        pane.janela->Render();
    }
    pane.janela->SetDesiredUpdateRate(pane.interador->GetStillUpdateRate());
    pane.janela->Render();
    EXPECT_EQ(quadro(QStringLiteral("/vista3d-depois-de-girar.png")), referencia);

    // On a machine too slow for the rotation's frame rate the rotation
    // leaves the rays four pixels apart; the still frame after it is the
    // full-quality frame all the same.
    auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(pane.e.estudo->mapperVolume);
    // The cast gives null for another class of mapper, and the lines below need both the mapper
    // and its ray caster.
    ASSERT_TRUE(mapper && mapper->GetRayCastSombreado());
    pane.janela->SetDesiredUpdateRate(pane.interador->GetDesiredUpdateRate());
    v.renderizador->GetActiveCamera()->Azimuth(10);
    pane.janela->Render();
    v.renderizador->GetActiveCamera()->Azimuth(-10);
    // Set after the camera has turned back and with no render in between, so the still frame
    // itself has to undo the coarse spacing.
    mapper->GetRayCastSombreado()->SetImageSampleDistance(4);
    pane.janela->SetDesiredUpdateRate(pane.interador->GetStillUpdateRate());
    pane.janela->Render();
    EXPECT_EQ(quadro(QStringLiteral("/vista3d-depois-de-girar-devagar.png")), referencia);
}

TEST(Vista3d, FilterPreviewIsASmallBmpNamedInLowerCase) {
    PaneVista3d pane;
    pane.e.vista->posicionarCamera('A', true);
    QDir().mkpath(pane.e.dados("Pasta/Filtros"));
    const QString filtro = pane.e.dados("Pasta/Filtros/Osso.F3D.flt");
    // The file name goes to lower case and both of its endings become .bmp, while the folders keep
    // their capitals, as they must where paths are case-sensitive.
    EXPECT_EQ(CVolume3d::nomePrevia(filtro), pane.e.dados("Pasta/Filtros/osso.bmp.bmp"));
    const QString simples = pane.e.dados("Pasta/Filtros/Pele.FLT");
    const QString previa = pane.e.dados("Pasta/Filtros/pele.bmp");
    ASSERT_EQ(CVolume3d::nomePrevia(simples), previa);
    ASSERT_TRUE(pane.e.vista->gravarPrevia(simples, false));
    const QImage q(previa);
    EXPECT_EQ(q.width(), 100);
    EXPECT_EQ(q.height(), 100);
    // An existing preview stays unless forced.
    QImage outra(10, 10, QImage::Format_RGB32);
    // The 10-pixel picture is a marker: the width read back tells whether the file was left alone
    // (10) or written again (100). Leaving it alone still counts as success.
    outra.fill(Qt::green);
    ASSERT_TRUE(outra.save(previa, "BMP"));
    ASSERT_TRUE(pane.e.vista->gravarPrevia(simples, false));
    EXPECT_EQ(QImage(previa).width(), 10);
    ASSERT_TRUE(pane.e.vista->gravarPrevia(simples, true));
    EXPECT_EQ(QImage(previa).width(), 100);
}

TEST(Vista3d, TheWindowRendersOnAfterTheViewIsGone) {
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetOffScreenRendering(1);
    janela->SetSize(32, 32);
    {
        // The study and its view die at the end of this block, while janela keeps the window
        // alive.
        EstudoVista e;
        e.vista->janela = janela;
        e.vista->configurarFundo();
    }
    // The renderer of the view it held is still in the window.
    ASSERT_EQ(janela->GetRenderers()->GetNumberOfItems(), 1);
    // Rendering goes through all that is left in the window, so anything there still leaning on
    // the dead view would show now.
    janela->Render();
    janela->Finalize();
}
