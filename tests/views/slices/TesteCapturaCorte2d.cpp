// Pictures of the slice views at a physical scale: the size the crop box or
// the volume gives, the resolution written into the file, the scale of what
// is drawn, and the pane left as it was.

#include "EstudoVistas.h"
#include "support/AmbienteTeste.h"

#include "app/ParametrosImagem2d.h"
#include "app/PerfilDisplay.h"
#include "drawings/CQUZDesenhos.h"

#include <QFile>
#include <QImage>

#include <vtkCamera.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace ozra::teste;

namespace {

/// An int16 volume of `d` voxels at spacing `e` mm, 0 everywhere but a
/// column of 2000 whose section is the `lado` mm square from (20, 20) mm,
/// through every z.
vtkSmartPointer<vtkImageData> volumeQuadrado(const int d[3], double e, double lado) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(d[0], d[1], d[2]);
    im->SetSpacing(e, e, e);
    im->SetOrigin(0, 0, 0);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    std::memset(v, 0, sizeof(short) * size_t(d[0]) * d[1] * d[2]);
    for (int z = 0; z < d[2]; ++z)
        for (int y = 0; y < d[1]; ++y)
            for (int x = 0; x < d[0]; ++x) {
                const double px = x * e, py = y * e;
                if (px >= 20 && px < 20 + lado && py >= 20 && py < 20 + lado)
                    v[(size_t(z) * d[1] + y) * d[0] + x] = 2000;
            }
    return im;
}

class CapturaCorte2d : public ::testing::Test {
protected:
    QString arquivo(const QString& nome) const {
        const QString p = ozra::teste::pastaCapturasTeste(QStringLiteral("corte"));
        QFile::remove(p + nome);
        return p + nome;
    }
};

TEST_F(CapturaCorte2d, TheCropBoxGivesThePixelsAt96DotsPerInchTimesTheMagnification) {
    EstudoVistas e({1, 2, 3}, 160);
    e.estudo.recorteLigado = true;
    // xmin, ymin, xmax, ymax, zmin, zmax: 80 x 60 mm in the axial plane.
    const double caixa[6] = {-8, 2, 72, 62, 10, 50};
    std::copy(caixa, caixa + 6, e.cortes->caixaRecorte);
    const struct { int ampliacao, w, h, dpm; } casos[] = {{1, 302, 227, 3779}, {2, 605, 454, 7559}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ampliacao);
        const QString f = arquivo(QStringLiteral("axial-%1.png").arg(c.ampliacao));
        const int galeria = e.ouvinte.galeria.size();
        CCorte2d* v = e.cortes->axial;
        ASSERT_TRUE(v->capturarImagem(f, v->renderer, v->janela, c.ampliacao));
        const QImage q(f);
        EXPECT_EQ(q.width(), c.w);
        EXPECT_EQ(q.height(), c.h);
        EXPECT_EQ(q.dotsPerMeterX(), c.dpm);
        EXPECT_EQ(q.dotsPerMeterY(), c.dpm);
        // The window hears of the file once.
        ASSERT_EQ(e.ouvinte.galeria.size(), galeria + 1);
        EXPECT_EQ(e.ouvinte.galeria.last(), f);
    }
    // Without the gallery flag the file is written and the window not told.
    const int galeria = e.ouvinte.galeria.size();
    CCorte2d* v = e.cortes->coronal;
    const QString coronal = arquivo(QStringLiteral("coronal.png"));
    ASSERT_TRUE(v->capturarImagemCompleta(coronal, v->renderer, v->janela, 1, false));
    EXPECT_FALSE(QImage(coronal).isNull());
    EXPECT_EQ(e.ouvinte.galeria.size(), galeria);
}

TEST_F(CapturaCorte2d, WithTheCropOffTheVolumeGivesTheSize) {
    const int d[3] = {400, 400, 300};
    EstudoVistas e({1, 2, 3}, 120, volumeQuadrado(d, 0.25, 10));
    CCorte2d* v = e.cortes->coronal;
    double w = 0, h = 0;
    ASSERT_TRUE(v->tamanhoCaptura(w, h));
    EXPECT_DOUBLE_EQ(w, 100);
    EXPECT_DOUBLE_EQ(h, 75);
    const QString f = arquivo(QStringLiteral("coronal.jpg"));
    ASSERT_TRUE(v->capturarImagem(f, v->renderer, v->janela, 1));
    const QImage q(f);
    EXPECT_EQ(q.size(), QSize(378, 283));
    EXPECT_EQ(q.dotsPerMeterX(), 3779);
}

TEST_F(CapturaCorte2d, ABrightSquareMeasuresItsMillimetresAt96DotsPerInch) {
    const int d[3] = {64, 64, 64};
    EstudoVistas e({1, 2, 3}, 200, volumeQuadrado(d, 1, 10));
    e.cortes->aplicarJanela(ParametrosImagem2d{0, 0, 0, 2000, 1000, 1, 0, 1, 0}, false);
    CCorte2d* v = e.cortes->axial;
    v->resetarCamera();
    v->renderizar();
    v->janela->Render();
    const auto antes = quadro(v->janela);
    vtkCamera* cam = v->renderer->GetActiveCamera();
    const double escala = cam->GetParallelScale();
    double foco[3];
    cam->GetFocalPoint(foco);
    for (int a : {1, 2}) {
        SCOPED_TRACE(a);
        const QString f = arquivo(QStringLiteral("quadrado-%1.png").arg(a));
        ASSERT_TRUE(v->capturarImagem(f, v->renderer, v->janela, a));
        const QImage q(f);
        ASSERT_FALSE(q.isNull());
        QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/views"));
        q.save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/views/captura-quadrado-%1.png").arg(a));
        // The longest white run of a row and of a column is the square's
        // side (the captions' letters and the coloured lines are no such run).
        const auto branco = [&q](int x, int y) {
            const QRgb c = q.pixel(x, y);
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            return r > 127 && std::abs(r - g) < 16 && std::abs(g - b) < 16;
        };
        int maior = 0, linhasClaras = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0, n = 0; x < q.width(); ++x) {
                n = branco(x, y) ? n + 1 : 0;
                maior = std::max(maior, n);
            }
        for (int x = 0; x < q.width(); ++x)
            for (int y = 0, n = 0; y < q.height(); ++y) {
                n = branco(x, y) ? n + 1 : 0;
                linhasClaras = std::max(linhasClaras, n);
            }
        const double esperado = 10 / 25.4 * 96 * a;
        EXPECT_NEAR(maior, esperado, 1.0);
        EXPECT_NEAR(linhasClaras, esperado, 1.0);
        if (a == 2) salvarCaptura(quadro(v->janela), QStringLiteral("captura-quadrado-pane.png"));
    }
    // The pane is as it was: its size, its camera, its pixels.
    EXPECT_EQ(v->janela->GetSize()[0], 200);
    EXPECT_DOUBLE_EQ(cam->GetParallelScale(), escala);
    EXPECT_DOUBLE_EQ(cam->GetFocalPoint()[0], foco[0]);
    EXPECT_DOUBLE_EQ(cam->GetFocalPoint()[1], foco[1]);
    EXPECT_FALSE(e.estudo.perfilDisplay && e.estudo.perfilDisplay->capturando);
    v->janela->Render();
    const auto depois = quadro(v->janela);
    salvarCaptura(antes, QStringLiteral("captura-quadrado-antes.png"));
    salvarCaptura(depois, QStringLiteral("captura-quadrado-depois.png"));
    ASSERT_EQ(antes->GetNumberOfPoints(), depois->GetNumberOfPoints());
    // Pixel for pixel, but for a few anti-aliased ends of the reference
    // lines: their overlay draws them a shade differently after any frame
    // with another camera (with no capture at all), which a capture must
    // render.
    const auto* pa = static_cast<const unsigned char*>(antes->GetScalarPointer());
    const auto* pd = static_cast<const unsigned char*>(depois->GetScalarPointer());
    int diferentes = 0;
    for (vtkIdType i = 0; i < antes->GetNumberOfPoints(); ++i)
        diferentes += std::memcmp(pa + 3 * i, pd + 3 * i, 3) != 0;
    EXPECT_LE(diferentes, 16);
}

TEST_F(CapturaCorte2d, AFailedWriteReachesTheCallerAndTheGalleryNeverHearsOfIt) {
    EstudoVistas e({1, 2, 3}, 100);
    CCorte2d* v = e.cortes->axial;
    const QString existente = arquivo(QStringLiteral("existente.png"));
    gravarArquivo(existente, QByteArray("o que havia"));
    const QString casos[] = {
        pastaPessoal() + QStringLiteral("/nao-existe/pasta/corte.png"),
        arquivo(QStringLiteral("sem-formato.xyz")),
    };
    for (const QString& f : casos) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(v->capturarImagem(f, v->renderer, v->janela, 1));
        EXPECT_FALSE(QFile::exists(f));
    }
    // A magnification beyond what an off-screen buffer holds (64 mm x 300
    // is over 72 000 pixels): refused, nothing written.
    const QString enorme = arquivo(QStringLiteral("enorme.png"));
    EXPECT_FALSE(v->capturarImagem(enorme, v->renderer, v->janela, 300));
    EXPECT_FALSE(QFile::exists(enorme));
    EXPECT_TRUE(e.ouvinte.galeria.isEmpty());
    // A capture over an existing file replaces it whole.
    ASSERT_TRUE(v->capturarImagem(existente, v->renderer, v->janela, 1));
    EXPECT_FALSE(QImage(existente).isNull());
    EXPECT_EQ(
        QDir(QFileInfo(existente).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter("existente").size(), 1);
}

}  // namespace

TEST_F(CapturaCorte2d, AnAngledCropKeepsThePaneTimesTheMagnificationCutToWhereTheImageIsDrawn) {
    EstudoVistas e({1, 2, 3}, 160);
    e.estudo.recorteLigado = true;
    e.estudo.recorteAngulado = true;
    // The box and its frame: centre and sizes along the crop axes.
    const double caixa[12] = {10, 12, 40, 50, 5, 60, 25, 31, 32.5, 30, 38, 55};
    std::copy(caixa, caixa + 12, e.cortes->caixaRecorte);
    CCorte2d* v = e.cortes->axial;
    v->renderizar();
    // Where the overlay says the image is drawn in the pane, whose size and
    // camera the capture keeps (magnification 1).
    double c0[3], c1[3];
    ASSERT_TRUE(v->desenhos->retanguloRecorte(c0, c1));
    const int largura = int(std::floor(std::max(c0[0], c1[0]))) - int(std::ceil(std::min(c0[0], c1[0])));
    const int altura = int(std::floor(std::max(c0[1], c1[1]))) - int(std::ceil(std::min(c0[1], c1[1])));
    ASSERT_GT(largura, 10);
    ASSERT_LT(largura, 150);
    const QString f = arquivo(QStringLiteral("angulado.png"));
    ASSERT_TRUE(v->capturarImagem(f, v->renderer, v->janela, 1));
    const QImage q(f);
    EXPECT_EQ(q.width(), largura);
    EXPECT_EQ(q.height(), altura);
    EXPECT_EQ(q.dotsPerMeterX(), 3779);
    // The crop is switched on again.
    EXPECT_TRUE(e.estudo.recorteLigado);
}
