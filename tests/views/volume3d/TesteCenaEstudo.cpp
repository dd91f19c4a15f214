// The study's 3D cursor, camera helpers, render, capture with border trim,
// slice positions, voxel look-up and the saved-camera check.
#include "ApoioVista3d.h"

#include "app/PerfilDisplay.h"
#include "app/TiposEstudo.h"
#include "views/volume3d/RecorteBorda.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageChangeInformation.h>
#include <vtkLineSource.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <limits>

using namespace ozra::teste;

namespace {

// A small study volume, 8 voxels a side, with the value 5 that the voxel test reads back. Slices
// 10 mm apart make z differ from x and y: (8 - 1) x 10 gives the 70 mm extent, against 7 mm
// across.
vtkSmartPointer<vtkImageData> imagemTeste() {
    const int caixa[6] = {0, 0, 0, 0, 0, 0};
    auto img = fantoma(8, 5, 0, caixa);
    img->SetSpacing(1, 1, 10);  // z bounds 0 to 70
    return img;
}

}  // namespace

// The cursor is created when the tool is 6 or posicaoCirculo is set; either is enough, and only
// the first row has neither.
TEST(Cursor3d, CreatedOnlyForTheMarkingToolOrTheMprPosition) {
    const struct {
        int ferramenta;
        bool posicao;
        bool criado;
    } casos[] = {{2, false, false}, {6, false, true}, {2, true, true}, {6, true, true}};
    for (const auto& c : casos) {
        // Each case needs a fresh study, since a cursor created by one row would still exist in
        // the next.
        EstudoVista e(imagemTeste());
        e.vista->estadoCortes.ferramentaAtual = c.ferramenta;
        e.estudo->perfilDisplay->posicaoCirculo = c.posicao;
        // Visibility is set before the cursor is placed, so this call must also work on a study
        // that has no cursor actors yet.
        e.estudo->setVisibilidadeCursor(true, true);
        e.estudo->posicionarCursor3d(1, 2, 3);
        EXPECT_EQ(e.estudo->cursor3d.esfera != nullptr, c.criado) << c.ferramenta << c.posicao;
        // Four actors are the sphere and its three lines; a refused cursor must leave the renderer
        // empty.
        EXPECT_EQ(e.vista->renderizador->GetActors()->GetNumberOfItems(), c.criado ? 4 : 0);
    }
}

TEST(Cursor3d, LinesFollowTheSlicePlanesAndTheFlippedZ) {
    EstudoVista e(imagemTeste());
    // The upper x limit sets the line length for all three axes: 40 gives 20 mm on each side of
    // the centre, so the line along x runs from 1 - 20 = -19 to 1 + 20 = 21.
    e.estudo->limites[1] = 40;
    e.vista->estadoCortes.ferramentaAtual = 6;
    configuracaoGlobal()->espCursor3d = 3;
    // The flip setting lives in the global configuration, so it is cleared right after the one
    // call that needs it; left set, it would mirror z in later tests.
    configuracaoGlobal()->gravarValor(QStringLiteral("Flipado"), QStringLiteral("S"), false);
    e.estudo->posicionarCursor3d(1, 2, 10);
    configuracaoGlobal()->gravarValor(QStringLiteral("Flipado"), QString(), false);
    const double* c = e.estudo->cursor3d.esfera->GetCenter();
    // With the flip on, z is mirrored within the image bounds: 0 + 70 - 10 = 60.
    EXPECT_EQ(c[2], 60);  // image z bounds 0 to 70
    // The comparison is exact, so the radius must be the double nearest to 0.3; 3 * 0.1 worked out
    // in doubles lands slightly above it and would fail.
    EXPECT_EQ(e.estudo->cursor3d.esfera->GetRadius(), 0.3);
    // Axial line along z, sagittal along x, coronal along y; 40 mm long.
    const struct {
        vtkLineSource* linha;
        double p1[3], p2[3];
    } casos[] = {
        {e.estudo->cursor3d.linhaX, {1, 2, 40}, {1, 2, 80}},
        {e.estudo->cursor3d.linhaY, {-19, 2, 60}, {21, 2, 60}},
        {e.estudo->cursor3d.linhaZ, {1, -18, 60}, {1, 22, 60}},
    };
    for (const auto& k : casos)
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(k.linha->GetPoint1()[i], k.p1[i]) << i;
            EXPECT_EQ(k.linha->GetPoint2()[i], k.p2[i]) << i;
        }
    EXPECT_EQ(e.estudo->cursor3d.atorX->GetProperty()->GetLineWidth(), 3.0f);
    // Puts the thickness back to 1, because the configuration object outlives this test.
    configuracaoGlobal()->espCursor3d = 1;
}

TEST(Cursor3d, LinesShowOnlyWithBothFlagsTheSphereWithTheFirst) {
    EstudoVista e(imagemTeste());
    e.vista->estadoCortes.ferramentaAtual = 6;
    // The cursor is placed first here, so its actors exist and each later visibility call acts on
    // them directly.
    e.estudo->posicionarCursor3d(0, 0, 0);
    // All four combinations are tried. In {false, true} the lines must stay hidden although their
    // own flag is set, because the first flag governs the whole cursor.
    const struct { bool esfera, linhas; } casos[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : casos) {
        e.estudo->setVisibilidadeCursor(c.esfera, c.linhas);
        EXPECT_EQ(e.estudo->cursor3d.atorEsfera->GetVisibility() != 0, c.esfera);
        for (vtkActor* a :
             {e.estudo->cursor3d.atorX.Get(), e.estudo->cursor3d.atorY.Get(), e.estudo->cursor3d.atorZ.Get()})
            EXPECT_EQ(a->GetVisibility() != 0, c.esfera && c.linhas);
    }
}

TEST(Camera3d, TurningTheCameraNotifiesAndKeepsTheFocalPoint) {
    EstudoVista e(imagemTeste());
    e.estudo->posicionarCamera3d('A', false);
    vtkCamera* camera = e.vista->renderizador->GetActiveCamera();
    // The three numbers are copied because GetFocalPoint returns a pointer into the camera;
    // keeping that pointer would compare the camera with itself after the turn.
    const double focal[3] = {camera->GetFocalPoint()[0], camera->GetFocalPoint()[1], camera->GetFocalPoint()[2]};
    // Counted after the initial placement, so that only the notice sent by girarCamera is
    // measured.
    const int antes = e.ouvinte.camerasAvisadas;
    e.estudo->girarCamera(90, 0, 0);
    EXPECT_EQ(e.ouvinte.camerasAvisadas, antes + 1);
    // From +y a quarter turn about the view-up (0, 0, -1) puts the camera on +x.
    double dop[3];
    // The direction of projection points from the camera to the focal point, so a camera standing
    // on +x looks along -x and gives -1.
    camera->GetDirectionOfProjection(dop);
    EXPECT_NEAR(dop[0], -1, 1e-6);
    EXPECT_NEAR(dop[1], 0, 1e-4);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(camera->GetFocalPoint()[i], focal[i], 1e-9);
    e.estudo->girarCamera(0, 0, 180);
    // A half turn of roll takes the view-up from (0, 0, -1) to (0, 0, 1).
    EXPECT_NEAR(camera->GetViewUp()[2], 1, 1e-6);
    e.vista->zoom(2);
    // The view starts at a parallel scale of 35, half of the 70 mm z extent. Zooming by 2 halves
    // it to 17.5, since a smaller scale shows less of the scene.
    EXPECT_NEAR(camera->GetParallelScale(), 35.0 / 2, 1e-6);
}

// The last two columns are the expected renders of the main and the extra window. With an upper z
// limit of 0 neither renders; with 70 the extra window renders for each type listed, and the main
// one for types 0 and 1 but not 2.
TEST(Render3d, OnlyAShownVolumeStudyRendersItsWindowExtrasAlways) {
    const struct {
        double zmax;
        int tipo;
        int principal, extra;
    } casos[] = {{70, 0, 1, 1}, {0, 0, 0, 0}, {70, 2, 0, 1}, {70, 1, 1, 1}};
    for (const auto& c : casos) {
        EstudoVista e(imagemTeste());
        auto janela = vtkSmartPointer<vtkRenderWindow>::New();
        auto extra = vtkSmartPointer<vtkRenderWindow>::New();
        int contagem[2] = {0, 0};
        // A lambda without captures converts to the plain function pointer that SetCallback takes,
        // so the counter has to arrive through the client data.
        auto contar = [](vtkObject*, unsigned long, void* n, void*) { ++*static_cast<int*>(n); };
        vtkSmartPointer<vtkCallbackCommand> cmd[2];
        vtkRenderWindow* janelas[2] = {janela, extra};
        for (int i = 0; i < 2; ++i) {
            janelas[i]->SetOffScreenRendering(1);
            janelas[i]->SetSize(16, 16);
            cmd[i] = vtkSmartPointer<vtkCallbackCommand>::New();
            cmd[i]->SetCallback(contar);
            cmd[i]->SetClientData(&contagem[i]);
            // StartEvent fires once at the start of a window's Render. Observing before the study
            // is set up means a render caused by that setup would be counted too.
            janelas[i]->AddObserver(vtkCommand::StartEvent, cmd[i]);
        }
        e.vista->janela = janela;
        e.vista->configurarFundo();
        e.estudo->janelas3dExtras.append(extra);
        e.estudo->limites[5] = c.zmax;
        e.estudo->tipoEstudo = c.tipo;
        e.estudo->renderizar3d();
        // Exact counts also catch a window that is rendered twice by one call.
        EXPECT_EQ(contagem[0], c.principal) << c.zmax << " " << c.tipo;
        EXPECT_EQ(contagem[1], c.extra) << c.zmax << " " << c.tipo;
        janela->Finalize();
        extra->Finalize();
    }
}

// The rows fix the threshold at 8 per channel, inclusive. (28, 32, 192) is exactly 8 away from the
// blue ground in each channel and is not content, while (9, 9, 9) on black is 9 away and is.
// Near-black pixels are left out even on a coloured ground.
TEST(Captura3d, BorderTrimOfTheContentRectangle) {
    const QRgb preto = qRgb(0, 0, 0), azul = qRgb(20, 40, 200);
    const struct {
        const char* nome;
        QRgb fundo;
        QRgb conteudo;
        QRect onde;
        QRect esperado;
    } casos[] = {
        {"all near black", qRgb(8, 8, 8), qRgb(3, 3, 3), QRect(2, 2, 3, 3), QRect()},
        {"all near the corner colour", azul, qRgb(28, 32, 192), QRect(2, 2, 3, 3), QRect()},
        {"near black on a coloured ground is empty", azul, preto, QRect(2, 2, 3, 3), QRect()},
        {"dark grey on black is content", preto, qRgb(9, 9, 9), QRect(3, 1, 2, 4), QRect(3, 1, 2, 4)},
        {"content on blue", azul, qRgb(255, 255, 255), QRect(1, 5, 4, 2), QRect(1, 5, 4, 2)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QImage q(10, 10, QImage::Format_RGB32);
        q.fill(c.fundo);
        // QRect's bottom and right are the last row and column inside the rectangle, hence the <=
        // in both loops.
        for (int y = c.onde.top(); y <= c.onde.bottom(); ++y)
            for (int x = c.onde.left(); x <= c.onde.right(); ++x) q.setPixel(x, y, c.conteudo);
        EXPECT_EQ(ozra::cena::retanguloConteudo(q), c.esperado);
        const QString arquivo = pastaPessoal() + QStringLiteral("/recorte.png");
        // PNG is lossless, so the channel differences of 8 and 9 reach the file unchanged.
        ASSERT_TRUE(q.save(arquivo));
        const QByteArray antes = lerArquivo(arquivo);
        const bool recortado = ozra::cena::recortarBordaArquivo(arquivo);
        EXPECT_EQ(recortado, !c.esperado.isEmpty());
        if (recortado) {
            EXPECT_EQ(QImage(arquivo).size(), c.esperado.size());
        } else {
            // Comparing bytes rather than pixels shows that a file with nothing to trim is not
            // even written again.
            EXPECT_EQ(lerArquivo(arquivo), antes);
        }
    }
    // Content reaching all four edges leaves the file as it was.
    QImage cheio(6, 6, QImage::Format_RGB32);
    cheio.fill(qRgb(200, 0, 0));
    // The corner supplies the ground colour. Were it red like the rest, the whole picture would
    // count as ground; with a black corner, the red content spans all 6 rows and columns and
    // leaves no border to cut.
    cheio.setPixel(0, 0, qRgb(0, 0, 0));
    const QString arquivo = pastaPessoal() + QStringLiteral("/cheio.png");
    ASSERT_TRUE(cheio.save(arquivo));
    EXPECT_FALSE(ozra::cena::recortarBordaArquivo(arquivo));
    EXPECT_FALSE(ozra::cena::recortarBordaArquivo(pastaPessoal() + QStringLiteral("/nao-existe.png")));
}

TEST(Captura3d, HideOnSaveFlagsHoldDuringTheCaptureAndTheScaleIsTwoAfter) {
    // Takes a snapshot of the display profile at the moment the capture reports its file, since
    // the flags are changed back before capturarImagem3d returns. perfil must be set before the
    // first capture. borda, capturando and escala start at values other than the expected ones, so
    // a listener that is not called fails the test.
    struct Ouvinte : OuvinteTeste {
        PerfilDisplay* perfil = nullptr;
        bool borda = true, guias = true, capturando = false;
        int escala = 0;
        void addGaleria(QString a) override {
            OuvinteTeste::addGaleria(a);
            borda = perfil->borda;
            guias = perfil->guias;
            capturando = perfil->capturando;
            escala = perfil->fatorCaptura;
        }
    } ouvinte;
    const int caixa[6] = {20, 44, 20, 44, 20, 44};
    EstudoVista e(fantoma(64, 0, 2000, caixa));
    ouvinte.perfil = e.estudo->perfilDisplay;
    e.estudo->listener = &ouvinte;
    auto janela = vtkSmartPointer<vtkRenderWindow>::New();
    janela->SetOffScreenRendering(1);
    janela->SetSize(120, 120);
    e.vista->janela = janela;
    e.vista->configurarFundo();
    filtroOsso().gravar(e.dados("osso.flt"));
    e.vista->carregarFiltro(e.dados("osso.flt"));
    e.vista->renderizador->AddVolume(e.estudo->volume);
    e.vista->renderizador->GradientBackgroundOff();
    e.vista->posicionarCamera('A', true);
    PerfilDisplay& p = *e.estudo->perfilDisplay;
    p.borda = p.guias = true;
    // Only the border is to be hidden: borda must read false during the capture, while guias,
    // whose hide flag is off, stays true.
    p.ocultarBordaSalvar = true;
    p.ocultarMPRSalvar = false;
    // 7 is neither the scale requested below (5) nor the one expected afterwards (2), so a value
    // left untouched cannot pass either check.
    p.fatorCaptura = 7;
    const QString arquivo = pastaPessoal() + QStringLiteral("/captura.png");
    ASSERT_TRUE(e.estudo->capturarImagem3d(arquivo, 0, 5, true));
    EXPECT_FALSE(ouvinte.borda);
    EXPECT_TRUE(ouvinte.guias);
    EXPECT_TRUE(ouvinte.capturando);
    EXPECT_EQ(ouvinte.escala, 5);
    EXPECT_TRUE(p.borda);
    EXPECT_FALSE(p.capturando);
    // Unlike borda, the scale does not return to its earlier 7: a capture leaves it at 2.
    EXPECT_EQ(p.fatorCaptura, 2);
    // Scale 5 is a print-scale capture: 2 × parallel scale × 72 dpi / 25.4
    // × 5 pixels high. The 24 mm block in a 63 mm view: the trimmed picture
    // is about 24/63 of that.
    const double g = std::trunc(e.vista->renderizador->GetActiveCamera()->GetParallelScale() * 2 * 72 / 25.4 * 5);
    const QImage q(arquivo);
    // For a 63 mm view, g is 63 x 72 / 25.4 x 5 = 892.9, truncated to 892. The block fills about
    // 340 of those rows, inside the limits of 268 and 446; an untrimmed picture would exceed the
    // upper one.
    EXPECT_GT(q.height(), g * 0.3);
    EXPECT_LT(q.height(), g * 0.5);
    // Without slice views no slice pane is captured.
    EXPECT_FALSE(e.estudo->capturarImagem3d(pastaPessoal() + QStringLiteral("/corte.png"), 1, 2, false));
    EXPECT_EQ(p.fatorCaptura, 2);
    // The study returns to the fixture's own listener before the fixture is destroyed.
    e.estudo->listener = &e.ouvinte;
    janela->Finalize();
}

TEST(Cortes3d, SlicePositionByLetterAndVoxelAtAPoint) {
    EstudoVista e(imagemTeste());
    // Three different values show which plane each letter reads: X gives the coronal position, Y
    // the sagittal and Z the axial. An unknown letter gives 0.
    e.vista->estadoCortes.posicoes[EstadoCortes::CORONAL] = 11;
    e.vista->estadoCortes.posicoes[EstadoCortes::SAGITAL] = 22;
    e.vista->estadoCortes.posicoes[EstadoCortes::AXIAL] = 33;
    const struct {
        char letra;
        double valor;
    } casos[] = {{'X', 11}, {'Y', 22}, {'Z', 33}, {'W', 0}};
    for (const auto& c : casos) EXPECT_EQ(e.estudo->posicaoCorteEixo(c.letra), c.valor) << c.letra;
    for (int tipo : {1, 2}) {
        e.estudo->tipoEstudo = tipo;
        // The coronal position is still 11 here, so the 0 comes from the study type alone.
        EXPECT_EQ(e.estudo->posicaoCorteEixo('X'), 0);
    }
    e.estudo->tipoEstudo = kEstudoVolume;
    // Each coordinate is divided by the spacing and truncated: 3.9 gives 3, 2 gives 2 and 15 / 10
    // = 1.5 gives 1, so this is voxel (3, 2, 1). The pointer leads into the study's image, and a
    // write through it changes the volume.
    std::int16_t* v = e.estudo->voxelEm(3.9, 2, 15);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(*v, 5);
    *v = 1234;
    EXPECT_EQ(*static_cast<short*>(e.estudo->imagemAtual()->GetScalarPointer(3, 2, 1)), 1234);
    // 8.5 truncates to 8, one past the last index, 7.
    EXPECT_EQ(e.estudo->voxelEm(8.5, 0, 0), nullptr);
    EXPECT_EQ(e.estudo->voxelEm(-0.5, 0, 0) != nullptr, true);  // trunc(-0.5) is index 0
    EXPECT_EQ(e.estudo->voxelEm(-1.5, 0, 0), nullptr);
    // The last slice is at 70 but answers for points up to 80: 79.9 / 10 truncates to 7, whereas
    // 80 gives 8, which is outside.
    EXPECT_NE(e.estudo->voxelEm(0, 0, 79.9), nullptr);
    EXPECT_EQ(e.estudo->voxelEm(0, 0, 80), nullptr);
    EXPECT_EQ(e.estudo->imagemSegundoVolume(), nullptr);
}

TEST(Camera3d, SavedCameraCheck) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A camera needs a finite, non-zero vector and a finite scale above 0. The infinite scale has
    // its own row because it would pass a plain check for being positive. The last row shows that
    // the vector need not have unit length.
    const struct {
        Ponto3d v;
        double escala;
        bool valida;
    } casos[] = {
        {{0, 1, 0}, 10, true},    {{0, 0, 0}, 10, false},   {{0, 1, 0}, 0, false},   {{0, 1, 0}, -1, false},
        {{nan, 1, 0}, 10, false}, {{0, inf, 0}, 10, false}, {{0, 1, 0}, inf, false}, {{0, 0, -2}, 0.1, true},
    };
    for (const auto& c : casos) EXPECT_EQ(cameraValida(c.v, c.escala), c.valida);
}
