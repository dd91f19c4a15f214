// Pictures of the panes through the 3D view's capture entry: the
// print-scale capture is what a window of its size shows, the standard
// capture is the window's own pixels, the filter preview is written once at
// its size, and a "uhd.jpg" name is special only on the extra slice panes;
// and the pane's own frame is cast for the pane's shape.

#include "ApoioGradientes.h"
#include "ApoioVista3d.h"
#include "support/AmbienteTeste.h"

#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CapturaJanela.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "volume/FiltrosImagem.h"

#include <QFile>
#include <QImage>
#include <QRect>

#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <gtest/gtest.h>

#include <algorithm>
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

void paneDe(PaneVista3d& p, int largura, int altura) {
    p.janela->SetSize(largura, altura);
    p.janela->SetDPI(72);
    p.e.vista->renderizador->GradientBackgroundOff();
    p.e.vista->posicionarCamera('A', true);
    p.e.vista->renderizador->GetActiveCamera()->SetParallelScale(50);
    p.janela->Render();
}

/// The rectangle of the bone in a picture of the pane: its pixels at least
/// half as bright as its brightest (the background is black), so that an
/// edge counts where the picture crosses half-way.
QRect bloco(const QImage& q) {
    int maximo = 0;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x) maximo = std::max(maximo, qGray(q.pixel(x, y)));
    QRect r;
    for (int y = 0; y < q.height(); ++y)
        for (int x = 0; x < q.width(); ++x)
            if (maximo > 0 && 2 * qGray(q.pixel(x, y)) >= maximo) r |= QRect(x, y, 1, 1);
    return r;
}

}  // namespace

TEST(CapturaPaineis, APanesFrameIsCastForItsShapeWhateverAspectItsRendererLastHeld) {
    // A renderer holds an aspect that is not its window's while it records
    // having computed it for that size: VTK leaves a renderer made in a
    // freed renderer's memory so (its record is the freed one's, its
    // aspect the 1 : 1 it is made with). The pane's frame is cast for the
    // pane's shape all the same: the bone block, a cube, is square on
    // screen, at the camera's scale. A shaded property draws the coarse
    // frame first (a ray every two pixels), then the full-quality frame cast
    // off the UI thread; both are of the pane's shape.
    const struct {
        int largura, altura;
        bool sombreado;
    } casos[] = {{300, 200, false}, {200, 300, false}, {300, 200, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.largura << " x " << c.altura << (c.sombreado ? " shaded" : ""));
        FilaInterface fila;
        PaneVista3d p;
        auto* mapper = vtkMapperVolumeEstudo::SafeDownCast(p.e.estudo->mapperVolume);
        ASSERT_TRUE(mapper);
        p.e.estudo->volume->GetProperty()->SetShade(0, c.sombreado);
        paneDe(p, c.largura, c.altura);
        ASSERT_TRUE(p.e.vista->rayCastCpu) << "the software renderer's CPU ray cast";
        // The frame below is cast anew: the coarse picture of paneDe's
        // frames, of this very view, would be shown again.
        mapper->CancelarPreparo();
        // The record says this size, the aspect is square.
        vtkRenderer* ren = p.e.vista->renderizador;
        ren->ComputeAspect();
        ren->SetAspect(1, 1);
        // Seen from the front: the block's x side across, its z side down,
        // at the pane's pixels per millimetre.
        const double pixelsPorMm = c.altura / (2 * ren->GetActiveCamera()->GetParallelScale());
        const double lados[2] = {(p.caixa[1] - p.caixa[0]) * pixelsPorMm, (p.caixa[5] - p.caixa[4]) * pixelsPorMm};
        // The rays meet the block's edges a pixel apart (two in the coarse
        // frame); a frame cast for another shape is off by a third or a half
        // of a side.
        const auto conferir = [&](const QImage& quadro, double folga) {
            const QRect r = bloco(quadro);
            EXPECT_NEAR(r.width(), lados[0], folga);
            EXPECT_NEAR(r.height(), lados[1], folga);
            EXPECT_LE(std::abs(r.width() - r.height()), 1) << "square";
        };
        p.janela->Render();
        const QImage primeiro = ozra::cena::imagemJanela(p.janela);
        conferir(primeiro, c.sombreado ? 3 : 2);
        if (!c.sombreado) continue;
        EXPECT_TRUE(mapper->GetPreparando()) << "the coarse frame while the gradients are prepared";
        for (int i = 0; i < 4 && mapper->GetPreparando(); ++i)
            if (fila.drenar() == 0) break;
        ASSERT_FALSE(mapper->GetPreparando());
        const QImage final = ozra::cena::imagemJanela(p.janela);
        EXPECT_NE(final, primeiro);
        conferir(final, 2);
    }
}

TEST(CapturaPaineis, ThePrintScaleCaptureIsWhatAWindowOfItsSizeWithThePanesCameraShows) {
    PaneVista3d p;
    paneDe(p, 300, 200);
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
    paneDe(p, 300, 200);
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
