// The screen sharpen and its kernel: the radius rule, a kernel that sums to
// one, unchanged colours without amount, clamping, repeated edges, and the
// window's back buffer filtered as the kernel filters the same picture.

#include "views/slices/NitidezTela.h"
#include "volume/FiltrosImagem.h"

#include <QImage>

#include <vtkImageActor.h>
#include <vtkImageData.h>
#include <vtkImageMapper3D.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <numeric>
#include <vector>

using namespace filtrosImagem;

TEST(NitidezTela, TheKernelRadiusFollowsTheDeviationAndTheKernelSumsToOne) {
    const struct {
        double sigma;
        int raio;
    } casos[] = {{0.5, 1}, {1.0, 1}, {1.49, 1}, {1.5, 2}, {2.0, 3}, {2.7, 4}, {3.0, 5}};
    for (const auto& c : casos) {
        EXPECT_EQ(raioNitidezTela(c.sigma), c.raio) << c.sigma;
        NucleoNitidez k;
        nucleoNitidez(k, c.raio, c.sigma, 2.5);
        ASSERT_EQ(k.n, 2 * c.raio + 1);
        ASSERT_EQ(k.pesos.size(), std::size_t(k.n * k.n));
        EXPECT_NEAR(std::accumulate(k.pesos.begin(), k.pesos.end(), 0.0), 1.0, 1e-12) << c.sigma;
        // The centre gains, the ring loses, symmetrically.
        EXPECT_GT(k.pesos[std::size_t(c.raio * k.n + c.raio)], 1.0);
        EXPECT_LT(k.pesos[0], 0.0);
        EXPECT_DOUBLE_EQ(k.pesos[0], k.pesos.back());
    }
}

TEST(NitidezTela, NoAmountKeepsTheColoursAndMakesThePixelsOpaque) {
    QImage im(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) im.setPixel(x, y, qRgba(x * 30, y * 40, 200 - x * 20, 90));
    const QImage antes = im;
    NucleoNitidez k;
    nucleoNitidez(k, 1, 1.0, 0.0);
    aplicarNucleo(im, im.rect(), k);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const QRgb a = antes.pixel(x, y), d = im.pixel(x, y);
            // The weights' sum is 1 only up to rounding: ⌊255 × v / 255⌋ may lose one.
            EXPECT_NEAR(qRed(d), qRed(a), 1);
            EXPECT_NEAR(qGreen(d), qGreen(a), 1);
            EXPECT_NEAR(qBlue(d), qBlue(a), 1);
            EXPECT_EQ(qAlpha(d), 255);
        }
    // A margin of 0 is a copy; a margin repeats the edge pixels.
    EXPECT_EQ(expandirBordas(antes, 0), antes);
    const QImage largo = expandirBordas(antes, 2);
    ASSERT_EQ(largo.size(), QSize(11, 9));
    EXPECT_EQ(largo.pixel(0, 0), antes.pixel(0, 0));
    EXPECT_EQ(largo.pixel(10, 8), antes.pixel(6, 4));
    EXPECT_EQ(largo.pixel(5, 0), antes.pixel(3, 0));
}

TEST(NitidezTela, ResultsAreClampedAndAUniformPictureStaysUniformToItsEdges) {
    QImage im(9, 9, QImage::Format_ARGB32);
    im.fill(qRgb(100, 100, 100));
    im.setPixel(4, 4, qRgb(250, 250, 250));
    NucleoNitidez k;
    nucleoNitidez(k, 1, 1.0, 20.0);
    QImage uniforme(6, 4, QImage::Format_ARGB32);
    uniforme.fill(qRgb(70, 120, 33));
    aplicarNucleo(im, im.rect(), k);
    EXPECT_EQ(qRed(im.pixel(4, 4)), 255);  // above 1: clamped
    EXPECT_EQ(qRed(im.pixel(3, 4)), 0);    // below 0: clamped
    EXPECT_EQ(qRed(im.pixel(0, 0)), 100);  // far from the spot
    aplicarNucleo(uniforme, uniforme.rect(), k);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_NEAR(qGreen(uniforme.pixel(x, y)), 120, 1) << x << "," << y;
}

TEST(NitidezTela, TheWindowsPictureIsSharpenedAsTheKernelSharpensIt) {
    // A step from dark to light across the window.
    vtkNew<vtkImageData> degrau;
    degrau->SetDimensions(64, 48, 1);
    degrau->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
    auto* p = static_cast<unsigned char*>(degrau->GetScalarPointer());
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x, p += 3) p[0] = p[1] = p[2] = x < 32 ? 60 : 180;
    vtkNew<vtkImageActor> ator;
    ator->GetMapper()->SetInputData(degrau);
    ator->InterpolateOff();
    vtkNew<vtkRenderer> ren;
    ren->AddActor(ator);
    vtkNew<vtkRenderWindow> janela;
    janela->SetOffScreenRendering(1);
    janela->SetMultiSamples(0);
    janela->SetSize(80, 60);
    janela->AddRenderer(ren);
    ren->ResetCamera();
    janela->Render();
    unsigned char* lidos = janela->GetRGBACharPixelData(0, 0, 79, 59, 0);
    QImage esperado(80, 60, QImage::Format_RGBA8888);
    for (int y = 0; y < 60; ++y) std::memcpy(esperado.scanLine(y), lidos + y * 80 * 4, 80 * 4);
    delete[] lidos;
    NucleoNitidez k;
    nucleoNitidez(k, raioNitidezTela(1.2), 1.2, 3.0);
    aplicarNucleo(esperado, esperado.rect(), k);

    aplicarNitidez(janela, 3.0, 1.2, false);
    unsigned char* depois = janela->GetRGBACharPixelData(0, 0, 79, 59, 0);
    int diferentes = 0, mudados = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const unsigned char* d = depois + (y * 80 + x) * 4;
            const QRgb e = esperado.pixel(x, y);
            // The window's filter takes the Gaussian in two passes: rounding may differ by one.
            diferentes +=
                std::abs(d[0] - qRed(e)) > 1 || std::abs(d[1] - qGreen(e)) > 1 || std::abs(d[2] - qBlue(e)) > 1;
            mudados += d[0] != 60 && d[0] != 180 && d[0] != 0;
        }
    delete[] depois;
    EXPECT_EQ(diferentes, 0);
    EXPECT_GT(mudados, 0);  // the step's sides overshoot
    // No deviation: nothing happens.
    janela->Render();
    unsigned char* a = janela->GetRGBACharPixelData(0, 0, 79, 59, 0);
    aplicarNitidez(janela, 3.0, 0.0, false);
    unsigned char* b = janela->GetRGBACharPixelData(0, 0, 79, 59, 0);
    EXPECT_EQ(std::memcmp(a, b, 80 * 60 * 4), 0);
    delete[] a;
    delete[] b;
}
