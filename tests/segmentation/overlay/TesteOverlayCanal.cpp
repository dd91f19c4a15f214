// The canal overlay on a study's slice views and cross-section windows: its
// presentation, the stroke throttle stepped on a clock of the test's own,
// the raw mask during a stroke and the cleaned copy after, the views without
// a cross-section renderer, an all-zero mask, the cross-section windows with
// a renderer of their own, and the "[PAN-PERF]" lines.

#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/nucleo/MedidorPerf.h"
#include "segmentation/nucleo/SuperficieMascara.h"
#include "support/QuadroJanela.h"
#include "views/slices/CFatiaCTR.h"
#include "views/slices/EstudoVistas.h"
#include "views/slices/OverlayCanal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <vtkCamera.h>
#include <vtkImageProperty.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>

#include <cstring>

using namespace ozra::teste;

namespace {

QStringList linhasPerf() {
    QFile f(QString::fromStdString(caminhoArquivoPerf()));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void limparPerf() {
    const QString c = QString::fromStdString(caminhoArquivoPerf());
    QDir().mkpath(QFileInfo(c).absolutePath());
    QFile::remove(c);
}

/// A mask on the phantom's grid (64 voxels, 1 mm) with a block of 5s over
/// voxels 24..39 on every axis.
vtkSmartPointer<vtkImageData> mascaraBloco(unsigned char valor = 5) {
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(64, 64, 64);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(m->GetScalarPointer(), 0, 64 * 64 * 64);
    for (int z = 24; z < 40; ++z)
        for (int y = 24; y < 40; ++y)
            for (int x = 24; x < 40; ++x) *static_cast<unsigned char*>(m->GetScalarPointer(x, y, z)) = valor;
    return m;
}

/// A cross-section window of the test's own: an offscreen window and an
/// image renderer whose camera looks down z at the mask's middle.
struct JanelaFatia {
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    vtkSmartPointer<vtkRenderer> renderer = vtkSmartPointer<vtkRenderer>::New();
    int renders = 0;
    std::unique_ptr<AoRenderizar> contador;
    explicit JanelaFatia(CFatias& f) {
        janela->SetSize(120, 120);
        janela->OffScreenRenderingOn();
        janela->SetMultiSamples(0);
        janela->AddRenderer(renderer);
        renderer->SetBackground(0, 0, 0);
        vtkCamera* c = renderer->GetActiveCamera();
        c->ParallelProjectionOn();
        c->SetFocalPoint(32, 32, 32);
        c->SetPosition(32, 32, 200);
        c->SetViewUp(0, 1, 0);
        c->SetParallelScale(34);
        renderer->ResetCameraClippingRange(0, 64, 0, 64, 0, 64);
        f.setJanelaRender(janela, false);
        f.setRenderer(renderer);
        contador = std::make_unique<AoRenderizar>(janela, [this] { ++renders; });
    }
};

/// A study with three slice panes, a cross-section renderer with two windows
/// of its own, the overlay callback in red and a clock the test steps.
struct Cena {
    EstudoVistas e;
    CFatiaCTR fatias;
    JanelaFatia pan{fatias.panoramica};
    JanelaFatia cortes{fatias.cortes};
    std::int64_t agora = 100'000'000'000;
    int rendersAxial = 0;
    AoRenderizar contadorAxial{e.janelas.at(2), [this] { ++rendersAxial; }};
    std::function<void(vtkImageData*)> callback;
    vtkSmartPointer<vtkImageData> mascara = mascaraBloco();

    Cena() {
        limparPerf();
        definirRelogioOverlayCanal([this] { return agora; });
        e.estudo.fatCTR = &fatias;
        e.cortes->renderizarCortes();
        callback = atualizarOverlayCanal(&e.estudo, 1, 0, 0);
    }
    ~Cena() {
        definirRelogioOverlayCanal({});
        e.estudo.fatCTR = nullptr;
        CDynamicSegEngine::Instance().EndBrushStroke();
    }
    CCorte2d* axial() const { return e.cortes->axial; }
};

TEST(OverlayCanal, ThePresentationOfTheOverlay) {
    auto base = vtkSmartPointer<vtkImageProperty>::New();
    auto overlay = vtkSmartPointer<vtkImageProperty>::New();
    base->SetOpacity(0.3);
    // The slice views' display defaults, which would dim the colour.
    overlay->SetAmbient(0.5);
    overlay->SetDiffuse(0.5);
    overlay->SetInterpolationTypeToNearest();
    ApplyOverlayPresentation(base, nullptr, 1, 0, 0);
    EXPECT_DOUBLE_EQ(base->GetOpacity(), 0.3) << "nothing without an overlay property";
    ApplyOverlayPresentation(base, overlay, 0.2, 0.4, 0.6);
    EXPECT_EQ(overlay->GetInterpolationType(), VTK_LINEAR_INTERPOLATION);
    EXPECT_DOUBLE_EQ(overlay->GetAmbient(), 1.0);
    EXPECT_DOUBLE_EQ(overlay->GetDiffuse(), 0.0);
    EXPECT_DOUBLE_EQ(overlay->GetColorWindow(), 255);
    EXPECT_DOUBLE_EQ(overlay->GetColorLevel(), 127.5);
    EXPECT_DOUBLE_EQ(overlay->GetOpacity(), 0.75);
    EXPECT_DOUBLE_EQ(base->GetOpacity(), 1.0);
    auto* tabela = vtkLookupTable::SafeDownCast(overlay->GetLookupTable());
    ASSERT_TRUE(tabela);
    ASSERT_EQ(tabela->GetNumberOfTableValues(), 256);
    double rgba[4];
    tabela->GetTableValue(0, rgba);
    EXPECT_EQ(std::vector<double>(rgba, rgba + 4), (std::vector<double>{0, 0, 0, 0}));
    for (int i : {1, 5, 128, 255}) {
        tabela->GetTableValue(i, rgba);
        EXPECT_EQ(std::vector<double>(rgba, rgba + 4), (std::vector<double>{0.2, 0.4, 0.6, 1.0})) << i;
    }
    // Without a base property the overlay still takes its look.
    auto outra = vtkSmartPointer<vtkImageProperty>::New();
    ApplyOverlayPresentation(nullptr, outra, 1, 1, 0);
    EXPECT_DOUBLE_EQ(outra->GetOpacity(), 0.75);
}

TEST(OverlayCanal, TheOverlayImageIsTheCleanedMask) {
    EXPECT_FALSE(construirImagemOverlay(nullptr));
    auto semEscalares = vtkSmartPointer<vtkImageData>::New();
    semEscalares->SetDimensions(4, 4, 4);
    EXPECT_FALSE(construirImagemOverlay(semEscalares));
    EXPECT_FALSE(construirImagemOverlay(mascaraBloco(0))) << "all zero";
    vtkSmartPointer<vtkImageData> m = mascaraBloco();
    vtkSmartPointer<vtkImageData> overlay = construirImagemOverlay(m);
    vtkSmartPointer<vtkImageData> limpa = CleanMaskImage(m, MaskCleanupOptions{});
    ASSERT_TRUE(overlay && limpa);
    EXPECT_NE(overlay.Get(), m.Get());
    EXPECT_EQ(std::memcmp(overlay->GetScalarPointer(), limpa->GetScalarPointer(), 64 * 64 * 64), 0);
}

// The throttle, step by step on the test's clock: {stroke, ms since the
// previous call, the overlay refreshed, the slices rendered, the first
// cross-section window alone rendered, both rendered}.
TEST(OverlayCanal, TheStrokeThrottle) {
    Cena t;
    const struct {
        const char* nome;
        bool traco;
        double ms;
        bool atualiza, cortes, fatPan, fatCTR;
    } passos[] = {
        {"first change, no stroke", false, 0, true, true, false, true},
        {"20 ms later, no stroke: again", false, 20, true, true, false, true},
        {"a stroke 20 ms after the last refresh", true, 20, false, false, false, false},
        {"46 ms after the refresh", true, 26, true, true, true, false},
        {"20 ms later", true, 20, false, false, false, false},
        {"45 ms after the refresh: slices, not the cross-section", true, 25, true, true, false, false},
        {"16 ms later, 61 after the cross-section", true, 16, false, false, false, false},
        {"one nanosecond short of 45 ms", true, 44.999999 - 16, false, false, false, false},
        {"45 ms exactly", true, 0.000001, true, true, true, false},
        {"the stroke's end", false, 1, true, true, false, true},
    };
    CDynamicSegEngine& motor = CDynamicSegEngine::Instance();
    int linhasAntes = 0;
    int axialAntes = t.rendersAxial, panAntes = t.pan.renders, cortesAntes = t.cortes.renders;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        if (p.traco)
            motor.BeginBrushStroke();
        else
            motor.EndBrushStroke();
        t.agora += static_cast<std::int64_t>(std::llround(p.ms * 1e6));
        vtkImageData* antesPan = t.fatias.panoramica.inputData2();
        vtkImageData* antesCortes = t.fatias.cortes.inputData2();
        t.callback(t.mascara);
        const QStringList novas = linhasPerf().mid(linhasAntes);
        linhasAntes += novas.size();
        auto conta = [&](const char* rotulo) {
            return novas.filter(QStringLiteral("[PAN-PERF] %1 took ").arg(QLatin1String(rotulo))).size();
        };
        EXPECT_EQ(conta("criarSegundaImagem loop"), p.atualiza ? 1 : 0);
        EXPECT_EQ(conta("cortes->renderAll"), p.cortes ? 1 : 0);
        EXPECT_EQ(conta("fatPan->Render"), p.fatPan ? 1 : 0);
        EXPECT_EQ(conta("fatCTR->Render"), p.fatCTR ? 1 : 0);
        EXPECT_EQ(conta("MaskModifiedCallback total"), 1);
        EXPECT_EQ(t.rendersAxial - axialAntes, p.cortes ? 1 : 0);
        EXPECT_EQ(t.pan.renders - panAntes, p.fatPan || p.fatCTR ? 1 : 0);
        EXPECT_EQ(t.cortes.renders - cortesAntes, p.fatCTR ? 1 : 0);
        axialAntes = t.rendersAxial;
        panAntes = t.pan.renders;
        cortesAntes = t.cortes.renders;
        vtkImageData* mostrada = vtkImageData::SafeDownCast(t.axial()->mapper2->GetInput());
        if (p.atualiza) {
            ASSERT_TRUE(mostrada);
            // During a stroke the raw mask is shown, else its cleaned copy.
            EXPECT_EQ(mostrada == t.mascara.Get(), p.traco);
            EXPECT_EQ(t.fatias.panoramica.inputData2(), mostrada);
            // During a stroke only the first cross-section window takes it.
            EXPECT_EQ(t.fatias.cortes.inputData2() == mostrada, !p.traco);
            if (p.traco) {
                EXPECT_EQ(t.fatias.cortes.inputData2(), antesCortes);
            }
        } else {
            EXPECT_EQ(t.fatias.panoramica.inputData2(), antesPan);
        }
    }
}

TEST(OverlayCanal, TheSlicesRefreshWithoutACrossSectionRenderer) {
    Cena t;
    t.e.estudo.fatCTR = nullptr;
    const int antes = t.rendersAxial;
    t.callback(t.mascara);
    EXPECT_EQ(t.rendersAxial, antes + 1);
    const QStringList linhas = linhasPerf();
    EXPECT_EQ(linhas.filter(QStringLiteral("cortes->renderAll")).size(), 1);
    EXPECT_TRUE(linhas.filter(QStringLiteral("fatCTR")).isEmpty());
    EXPECT_TRUE(linhas.filter(QStringLiteral("fatPan")).isEmpty());
    for (CCorte2d* c : t.e.cortes->cortesLista) ASSERT_TRUE(c->mapper2) << c->idVista;
    // Missing parts do nothing: no study, no slice-view set, no mask.
    atualizarOverlayCanal(nullptr, 1, 0, 0)(t.mascara);
    t.callback(nullptr);
    EXPECT_EQ(t.rendersAxial, antes + 1);
}

TEST(OverlayCanal, AnAllZeroMaskDrawsNothing) {
    Cena t;
    CCorte2d* c = t.axial();
    c->renderizar();
    vtkSmartPointer<vtkImageData> antes = quadro(c->janela);
    vtkSmartPointer<vtkImageData> zeros = mascaraBloco(0);
    t.callback(zeros);
    EXPECT_EQ(c->mapper2->GetInput(), zeros.Get()) << "no cleaned copy: the raw mask";
    vtkSmartPointer<vtkImageData> depois = quadro(c->janela);
    const int n = antes->GetNumberOfPoints() * 3;
    EXPECT_EQ(std::memcmp(antes->GetScalarPointer(), depois->GetScalarPointer(), n), 0);
}

// The block of 5s over the phantom's cube: in red at 0.75 over the CT grey
// in the axial slice, and in both cross-section windows of their own.
TEST(OverlayCanal, TheMaskShowsInTheCanalColourOverTheSliceAndInTheCrossSections) {
    Cena t;
    CCorte2d* c = t.axial();
    // The planes cross away from the block, so the guides cross elsewhere.
    t.e.cortes->moverCortes(18, 50, 32);
    t.e.cortes->renderizarCortes();
    vtkSmartPointer<vtkImageData> antes = quadro(c->janela);
    t.callback(t.mascara);
    vtkSmartPointer<vtkImageData> depois = quadro(c->janela);
    salvarCaptura(depois, QStringLiteral("overlay-canal-axial.png"));
    auto pixel = [&](vtkImageData* q, double x, double y) {
        c->renderer->SetWorldPoint(x, y, 32, 1);
        c->renderer->WorldToDisplay();
        const double* d = c->renderer->GetDisplayPoint();
        return static_cast<const unsigned char*>(
            q->GetScalarPointer(static_cast<int>(std::lround(d[0])), static_cast<int>(std::lround(d[1])), 0));
    };
    // Inside the block: 0.75 red over the grey underneath.
    const unsigned char* a = pixel(antes, 32, 32);
    const unsigned char* b = pixel(depois, 32, 32);
    EXPECT_NEAR(b[0], 0.75 * 255 + 0.25 * a[0], 6);
    EXPECT_NEAR(b[1], 0.25 * a[1], 6);
    EXPECT_NEAR(b[2], 0.25 * a[2], 6);
    // Outside the mask (in the cube and in the background) nothing changes.
    for (const std::array<double, 2>& p : {std::array<double, 2>{22, 22}, std::array<double, 2>{8, 8}}) {
        const unsigned char* u = pixel(antes, p[0], p[1]);
        const unsigned char* v = pixel(depois, p[0], p[1]);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], u[k], 2) << p[0] << "," << p[1];
    }
    // The cross-section windows show the block in red too.
    for (JanelaFatia* j : {&t.pan, &t.cortes}) {
        ASSERT_TRUE(j == &t.pan ? t.fatias.panoramica.overlayVisivel() : t.fatias.cortes.overlayVisivel());
        vtkSmartPointer<vtkImageData> q = quadro(j->janela);
        const auto* centro = static_cast<const unsigned char*>(q->GetScalarPointer(60, 60, 0));
        const auto* canto = static_cast<const unsigned char*>(q->GetScalarPointer(5, 5, 0));
        EXPECT_GT(centro[0], 150);
        EXPECT_LT(centro[1], 40);
        EXPECT_LT(canto[0], 30);
    }
    salvarCaptura(quadro(t.pan.janela), QStringLiteral("overlay-canal-corte-transversal.png"));
    // The null image hides the cross-sections' overlay.
    t.fatias.setInputData2(nullptr);
    t.fatias.Render();
    EXPECT_FALSE(t.fatias.panoramica.overlayVisivel());
    EXPECT_FALSE(t.fatias.cortes.overlayVisivel());
}

TEST(OverlayCanal, EveryStepWritesItsTimingLine) {
    Cena t;
    definirRelogioOverlayCanal({});
    t.callback(t.mascara);
    const QStringList linhas = linhasPerf();
    const QRegularExpression forma(QStringLiteral("^\\[PAN-PERF\\] (.+) took (\\d+) ms$"));
    QStringList rotulos;
    for (const QString& l : linhas) {
        const auto r = forma.match(l);
        ASSERT_TRUE(r.hasMatch()) << l.toStdString();
        rotulos << r.captured(1);
    }
    EXPECT_EQ(rotulos, (QStringList{"criarSegundaImagem loop", "fatCTR setInputData2/setSecondaryProperty",
                                    "ApplyOverlayPresentation", "cortes->renderAll", "CFatiaCTR::Render",
                                    "fatCTR->Render", "MaskModifiedCallback total"}));
}

}  // namespace
