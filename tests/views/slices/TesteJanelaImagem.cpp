// The image window of the series chooser (CFatias on the CJanela base): a
// render before any image builds nothing; the first image frames the
// camera, later ones keep it and show their slice 0; a single image shows;
// an image without voxels shows an empty window; the style ends at tool
// code 40; the overlay paints nothing in an image window.
#include "ApoioJanelas.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "support/AmbienteTeste.h"
#include "views/slices/CFatias.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/CPintura.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <gtest/gtest.h>

using namespace ozra::teste;

namespace {

/// An int16 image of `nx` x `ny` x `nz` voxels (spacing 1, origin 0) whose
/// slice z holds `valor(z)`, with a dark left half in every slice.
vtkSmartPointer<vtkImageData> imagemFatias(int nx, int ny, int nz, int (*valor)(int)) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(nx, ny, nz);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) *v++ = static_cast<short>(x < nx / 2 ? -1000 : valor(z));
    return im;
}

/// Grey at the centre of the right half of the window.
int cinzaDireita(vtkRenderWindow* j) {
    auto q = quadro(j);
    int d[3];
    q->GetDimensions(d);
    return pixel(q, d[0] * 3 / 4, d[1] / 2)[0];
}

struct Previa {
    QCoreApplication* app = aplicacao();
    vtkSmartPointer<vtkRenderWindow> janela = janelaForaDaTela(120, 120);
    CFatias fatias;
    Previa() { fatias.setJanelaRender(janela, false); }
};

}  // namespace

TEST(JanelaImagem, ARenderBeforeAnImageBuildsNothing) {
    Previa p;
    p.fatias.renderizar();
    EXPECT_FALSE(p.fatias.getRenderer());
    EXPECT_FALSE(p.fatias.getEstilo());
    EXPECT_FALSE(p.fatias.getPintura());
    EXPECT_EQ(p.janela->GetRenderers()->GetNumberOfItems(), 0);
    // The preview window answers as the style asks it.
    EXPECT_EQ(p.fatias.getLado(), 0);
    EXPECT_FALSE(p.fatias.isPan());
    EXPECT_FALSE(p.fatias.isCortes());
    vtkImageProperty* prop = p.fatias.getPropriedadeImagem();
    EXPECT_EQ(prop->GetColorWindow(), 5000);
    EXPECT_EQ(prop->GetColorLevel(), 1500);
    EXPECT_EQ(prop->GetAmbient(), 0.5);
    EXPECT_EQ(prop->GetDiffuse(), 1.0);
}

// The style is installed on the window's own interactor in mode 4 and
// ends at tool code 40; the overlay and the style know the window.
TEST(JanelaImagem, TheBuildInstallsTheStyleAtToolCodeFortyOnTheWindowsOwnInteractor) {
    Previa p;
    vtkRenderWindowInteractor* proprio = p.janela->GetInteractor();
    p.fatias.setVolume(imagemFatias(8, 8, 1, [](int) { return 3000; }));
    EXPECT_TRUE(p.fatias.estaSujo());
    p.fatias.renderizar();
    EXPECT_FALSE(p.fatias.estaSujo());
    ASSERT_TRUE(p.fatias.getEstilo());
    EXPECT_EQ(p.fatias.getEstilo()->getModo(), 40);
    EXPECT_EQ(p.fatias.interactor(), proprio);
    EXPECT_EQ(proprio->GetInteractorStyle(), p.fatias.getEstilo());
    ASSERT_TRUE(p.fatias.getPintura());
    EXPECT_EQ(p.fatias.getPintura()->janela, &p.fatias);
    EXPECT_EQ(p.fatias.getPintura()->limites[0], 7);
    EXPECT_FALSE(p.fatias.getFatia()->GetPickable());
}

// A window without an interactor gets one made for it.
TEST(JanelaImagem, AWindowWithoutAnInteractorGetsOne) {
    aplicacao();
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->OffScreenRenderingOn();
    CFatias f;
    f.setJanelaRender(j, true);
    ASSERT_TRUE(f.interactor());
    EXPECT_EQ(j->GetInteractor(), f.interactor());
    EXPECT_EQ(f.interactor()->GetRenderWindow(), j.Get());
}

// A second series shows its slice 0 with the first series' camera; a
// single image shows that image.
TEST(JanelaImagem, ASecondSeriesShowsSliceZeroWithTheFirstCamera) {
    Previa p;
    // The first series: slice 0 bright, slice 1 dark.
    p.fatias.setVolume(imagemFatias(40, 40, 3, [](int z) { return z == 0 ? 4000 : -1000; }));
    p.fatias.renderizar();
    EXPECT_EQ(p.fatias.getMapeador()->GetSliceNumber(), 0);
    EXPECT_GT(cinzaDireita(p.janela), 200);
    vtkCamera* c = p.fatias.getRenderer()->GetActiveCamera();
    EXPECT_TRUE(c->GetParallelProjection());
    // The user zooms and pans.
    c->SetParallelScale(c->GetParallelScale() * 0.8);
    double focal[3];
    c->GetFocalPoint(focal);
    focal[0] += 2;
    c->SetFocalPoint(focal);
    const double escala = c->GetParallelScale();

    // The second series (a single image, mid grey, of another size).
    auto segunda = imagemFatias(60, 60, 1, [](int) { return 1500; });
    p.fatias.setVolume(segunda);
    p.fatias.renderizar();
    EXPECT_EQ(p.fatias.getMapeador()->GetInput(), segunda.Get());
    EXPECT_EQ(p.fatias.getMapeador()->GetSliceNumber(), 0);
    EXPECT_EQ(p.fatias.getRenderer()->GetActiveCamera(), c);
    EXPECT_EQ(c->GetParallelScale(), escala);
    EXPECT_EQ(c->GetFocalPoint()[0], focal[0]);
    const int cinza = cinzaDireita(p.janela);
    // Mid grey, lit by the property's ambient and diffuse factors: neither
    // the first series' white nor black.
    EXPECT_GT(cinza, 100);
    EXPECT_LT(cinza, 230);
    salvarJanela(quadro(p.janela), QStringLiteral("previa-segunda-serie.png"));
}

// An unreadable series (an image without voxels) empties the preview; the
// next readable one is framed as the first.
TEST(JanelaImagem, AnImageWithoutVoxelsShowsAnEmptyWindow) {
    Previa p;
    p.fatias.setVolume(vtkSmartPointer<vtkImageData>::New());
    p.fatias.renderizar();
    EXPECT_FALSE(p.fatias.getFatia()->GetVisibility());
    EXPECT_EQ(claros(quadro(p.janela)).n, 0);
    p.fatias.setVolume(imagemFatias(30, 30, 1, [](int) { return 4000; }));
    p.fatias.renderizar();
    EXPECT_TRUE(p.fatias.getFatia()->GetVisibility());
    EXPECT_GT(cinzaDireita(p.janela), 200);
}

// The overlay of an image window paints no landmark, whatever the profile.
TEST(JanelaImagem, TheOverlayPaintsNothingInAnImageWindow) {
    Previa p;
    CVolumeCTR estudo;
    estudo.perfilDisplay->mostrarTodosPontos = true;
    RegistroPonto r;
    r.tipo = 6;
    definirPonto(&r, 20, 20, 0);
    estudo.pontos->lista1.append(&r);
    CFatias f(0, &estudo);
    f.setJanelaRender(p.janela, false);
    f.setVolume(imagemFatias(40, 40, 1, [](int) { return -1000; }));
    f.renderizar();
    ASSERT_TRUE(f.getPintura());
    EXPECT_EQ(f.getPintura()->pontosPintados, 0);
    EXPECT_EQ(claros(quadro(p.janela)).n, 0);
    estudo.pontos->lista1.clear();
}
