// Pictures of the panes through the 3D view's capture entry: the
// print-scale capture is what a window of its size shows, the standard
// capture is the window's own pixels, the filter preview is written once at
// its size, and a "uhd.jpg" name is special only on the extra slice panes.

#include "ApoioVista3d.h"
#include "support/AmbienteTeste.h"

#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CapturaJanela.h"
#include "volume/FiltrosImagem.h"

#include <QFile>
#include <QImage>

#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace ozra::teste;

namespace {

QString arquivoCaptura(const QString& nome) {
    const QString p = ozra::teste::pastaCapturasTeste(QStringLiteral("paineis"));
    QFile::remove(p + nome);
    return p + nome;
}

/// The share of pixels whose channels differ by more than `tolerancia`
/// between two pictures of one size (1 for pictures of different sizes).
double diferentes(const QImage& a, const QImage& b, int tolerancia) {
    if (a.size() != b.size() || a.isNull()) return 1;
    long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            n += std::abs(qRed(p) - qRed(q)) > tolerancia || std::abs(qGreen(p) - qGreen(q)) > tolerancia ||
                 std::abs(qBlue(p) - qBlue(q)) > tolerancia;
        }
    return double(n) / (double(a.width()) * a.height());
}

void paneDe300Por200(PaneVista3d& p) {
    p.janela->SetSize(300, 200);
    p.janela->SetDPI(72);
    p.e.vista->renderizador->GradientBackgroundOff();
    p.e.vista->posicionarCamera('A', true);
    p.e.vista->renderizador->GetActiveCamera()->SetParallelScale(50);
    p.janela->Render();
}

}  // namespace

TEST(CapturaPaineis, ThePrintScaleCaptureIsWhatAWindowOfItsSizeWithThePanesCameraShows) {
    PaneVista3d p;
    paneDe300Por200(p);
    const QImage antes = ozra::cena::imagemJanela(p.janela);
    const QString f = arquivoCaptura(QStringLiteral("tamanho-real.png"));
    ASSERT_TRUE(p.e.vista->capturar(f, 0, 2));
    // 2 x 50 x 2 x 72 / 25.4 = 566.9 rows, truncated; the pane's aspect.
    const QImage q(f);
    ASSERT_EQ(q.height(), 566);
    EXPECT_EQ(q.width(), 849);
    EXPECT_EQ(q.dotsPerMeterX(), int(192 / 0.0254));
    // The pane is as it was.
    EXPECT_EQ(p.janela->GetSize()[0], 300);
    EXPECT_EQ(p.janela->GetSize()[1], 200);
    EXPECT_EQ(p.e.vista->renderizador->GetActiveCamera()->GetParallelScale(), 50);
    p.janela->Render();
    EXPECT_EQ(ozra::cena::imagemJanela(p.janela), antes);
    // What the pane's own window shows when it is that size.
    p.janela->SetSize(849, 566);
    p.janela->Render();
    const QImage janelaGrande = ozra::cena::imagemJanela(p.janela);
    p.janela->SetSize(300, 200);
    p.janela->Render();
    q.save(pastaCapturasVista3d() + QStringLiteral("/captura-tamanho-real.png"));
    EXPECT_LT(diferentes(q, janelaGrande, 8), 0.002);
}

TEST(CapturaPaineis, TheStandardCaptureIsTheWindowsPixelsAndThePreviewIsWrittenOnce) {
    PaneVista3d p;
    paneDe300Por200(p);
    // The filter in use (the bone filter the pane loaded).
    p.e.vista->caminhoFiltro = p.e.dados(QStringLiteral("osso.flt"));
    const QString previa = p.e.vista->previaFiltroAtual();
    ASSERT_FALSE(previa.isEmpty());
    QFile::remove(previa);
    const QImage janela = ozra::cena::imagemJanela(p.janela);
    // PNG keeps every pixel; JPEG at quality 95 stays within a few levels.
    const struct {
        const char* nome;
        int tolerancia;
        double parte;
    } casos[] = {{"tela.png", 0, 0.0}, {"tela.jpg", 24, 0.01}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString f = arquivoCaptura(QString::fromLatin1(c.nome));
        ASSERT_TRUE(p.e.vista->capturar(f, 0, -1));
        const QImage q(f);
        EXPECT_EQ(q.size(), QSize(300, 200));
        EXPECT_EQ(q.dotsPerMeterX(), int(96 / 0.0254));
        EXPECT_LE(diferentes(q, janela, c.tolerancia), c.parte);
        EXPECT_EQ(p.e.ouvinte.galeria.last(), f);
        // The preview: the window at 100 pixels across, its height the
        // share of it, truncated; written by the first capture only (a
        // marker put in its place stays).
        const QImage pre(previa);
        if (c.tolerancia == 0) {
            EXPECT_EQ(pre.size(), QSize(100, 66));
            QImage marca(10, 10, QImage::Format_RGB32);
            marca.fill(Qt::green);
            ASSERT_TRUE(marca.save(previa, "BMP"));
        } else {
            EXPECT_EQ(pre.size(), QSize(10, 10));
        }
    }
}

TEST(CapturaPaineis, AUhdNameIsSpecialOnlyOnTheExtraSlicePanes) {
    PaneVista3d p;
    p.e.estudo->imagemBruta = p.imagem;
    auto cortes = std::make_unique<CCortesMPR>(p.e.estudo.get());
    p.e.estudo->cortes = cortes.get();
    QList<vtkSmartPointer<vtkRenderWindow>> janelas;
    for (int lado : {3, 101}) {
        auto j = vtkSmartPointer<vtkRenderWindow>::New();
        j->SetSize(160, 160);
        j->SetDPI(72);
        j->OffScreenRenderingOn();
        j->SetMultiSamples(0);
        janelas << j;
        cortes->adicionarCorte(j, lado);
    }
    // The axial pane captures itself at the print scale: the 64 mm volume
    // at magnification 2, under the very name.
    const QString axial = arquivoCaptura(QStringLiteral("axialuhd.jpg"));
    ASSERT_TRUE(p.e.vista->capturar(axial, 3, 2));
    EXPECT_EQ(QImage(axial).size(), QSize(pixelsA96Dpi(128), pixelsA96Dpi(128)));
    EXPECT_FALSE(QFile::exists(arquivoCaptura(QStringLiteral("axial.jpg"))));
    // Pane 101 writes the ".jpg" name at the print scale of factor 4.
    CCorte2d* segunda = cortes->buscarCorte(101);
    ASSERT_TRUE(segunda);
    segunda->renderer->GetActiveCamera()->SetParallelScale(20);
    const QString uhd = arquivoCaptura(QStringLiteral("coronal2uhd.jpg"));
    const QString jpg = arquivoCaptura(QStringLiteral("coronal2.jpg"));
    ASSERT_TRUE(p.e.vista->capturar(uhd, 101, 2));
    EXPECT_FALSE(QFile::exists(uhd));
    const QImage q(jpg);
    EXPECT_EQ(q.height(), int(20 * 2 * 72 / 25.4 * 4));
    EXPECT_EQ(q.dotsPerMeterX(), int(384 / 0.0254));
    EXPECT_EQ(p.e.ouvinte.galeria.last(), jpg);
    p.e.estudo->cortes = nullptr;
    cortes.reset();
}
