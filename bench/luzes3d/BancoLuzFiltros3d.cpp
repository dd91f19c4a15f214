// The light of the 3D filters panel over a 512 x 512 x 500 signed 16-bit
// phantom, its 3D pane 512 x 512 rendered by the CPU ray cast (llvmpipe
// under Xvfb), the shaded bone filter:
// - Panel_ArrastarLuzY: one mouse move of the grabbed sldLuzY handle
//   (alternating between two positions) to the finished 3D frame.
// - MapperPuro_RayCast_MoverLuz: the baseline, a bare vtkSmartVolumeMapper in
//   its CPU ray-cast mode with the same property and a positional light
//   aimed at the volume's centre, the light moved the same way, one frame.
// Needs an X server (run under xvfb-run -s "-noreset ...", as bench/run does).

#include "app/CConfiguracaoGlobal.h"
#include "comum/FantasmaCabeca.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMouseEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// The side in pixels of the window that novaJanela makes for both benchmarks, so both cast the
// same number of rays per frame.
constexpr int kJanela = 512;
// Read with ++i % 2, so the first timed step goes to 1200, the second to -1200 and so on: each
// step really moves the light.
constexpr int kPosicoesY[2] = {-1200, 1200};
constexpr double kLuzX = -500, kLuzZ = 500;

// Built on the first call and kept by the static pointer, so both benchmarks draw the same voxels.
// Callers borrow the pointer. The first call belongs in a set-up, outside a timed loop.
vtkImageData* volume() {
    static vtkSmartPointer<vtkImageData> v = [] {
        auto im = fantasmaCabeca(512, 512, 500, 0.3);
        double r[2];
        im->GetScalarRange(r);  // computed once, as a study image has it
        return im;
    }();
    return v;
}

// The one source of the look for both benchmarks: Estudo saves it to disk and loads it back, the
// bare mapper copies its fields.
Filtro filtroOssoSombreado() {
    Filtro f;
    f.color = {PontoCor{-1000, 0, 0, 0, 0.5, 0}, PontoCor{400, 0.6, 0.3, 0.2, 0.5, 0},
               PontoCor{1000, 1, 0.9, 0.8, 0.5, 0}, PontoCor{3000, 1, 1, 1, 0.5, 0}};
    // Opaque only above 400: between 400 and 1000 the opacity climbs in a straight line, so a
    // voxel of 700 gets 0.4.
    f.scalarOpacity = {PontoOpacidade{-1000, 0, 0.5, 0}, PontoOpacidade{400, 0, 0.5, 0},
                       PontoOpacidade{1000, 0.8, 0.5, 0}, PontoOpacidade{3000, 0.9, 0.5, 0}};
    f.gradientOpacity = {PontoOpacidade{0, 1, 0.5, 0}, PontoOpacidade{255, 1, 0.5, 0}};
    f.interpolationType = 1;
    // Without shading the light would not change the picture, and moving it would measure nothing.
    f.shade = 1;
    f.ambient = 0.2;
    f.diffuse = 0.7;
    f.specular = 0.2;
    f.specularPower = 10;
    // The path length the opacities refer to: at 0.8 per 0.3 units, a ray that crosses 0.6 units
    // is stopped by 1 - 0.2 * 0.2 = 0.96.
    f.scalarOpacityUnitDistance = 0.3;
    f.disableGradientOpacity = 1;
    f.clamping = 1;
    return f;
}

// True means skip. SkipWithError does not leave the benchmark function, so the caller must return
// at once, before it builds windows.
bool semDisplay(benchmark::State& s) {
    if (std::getenv("DISPLAY")) return false;
    s.SkipWithError("no X display: run under xvfb-run");
    return true;
}

// Size, samples and off-screen mode are set before the first render, which is when the OpenGL
// context is made.
vtkSmartPointer<vtkRenderWindow> novaJanela() {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(kJanela, kJanela);
    j->SetMultiSamples(0);
    j->SetOffScreenRendering(1);
    return j;
}

/// The study with its library (the shaded bone filter) and its 3D pane,
/// published as the current study.
struct Estudo {
    // The order of the members matters: estudo keeps the address of dados, and vista is built on
    // estudo, so they must be destroyed in reverse.
    CBuildPST dados;
    CVolumeCTR estudo{&dados};
    std::unique_ptr<CVolume3d> vista;

    Estudo() {
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaBase = QDir::tempPath() + QStringLiteral("/ozra_bench_luz3d");
        cfg->pastaDados = cfg->pastaBase + QStringLiteral("/dados/");
        // The folder's name is fixed, so what an earlier run or repetition left is removed before
        // the filter is written.
        QDir(cfg->pastaBase).removeRecursively();
        QDir().mkpath(cfg->pastaDados + QStringLiteral("Filtros"));
        const QString arquivo = cfg->pastaDados + QStringLiteral("Filtros/Osso.f3d");
        filtroOssoSombreado().salvar(arquivo);
        cfg->volumeAtual = &estudo;
        estudo.imagemBruta = volume();
        estudo.estagioImagem->SetInputData(volume());
        // Runs the stage now, so that its output holds the image before the mapper is connected to
        // it.
        estudo.estagioImagem->Update();
        estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
        estudo.volume->SetMapper(estudo.mapperVolume);
        volume()->GetBounds(estudo.limites);
        vista = std::make_unique<CVolume3d>(&estudo);
        // A borrowed pointer: vista owns the view, and the destructor clears this one before it
        // frees the view.
        estudo.volume3d = vista.get();
        vista->janela = novaJanela();
        vista->configurarFundo();
        vista->renderizador->AddVolume(estudo.volume);
        vista->posicionarCamera('A', false);
        vista->carregarFiltro(arquivo);
        vista->caminhoFiltro = arquivo;
    }
    // The window is finalized while its view still exists, then the study lets go of the view, and
    // the global pointer is cleared before estudo itself goes away.
    ~Estudo() {
        vista->janela->Finalize();
        vista->marcadorOrientacao = nullptr;
        estudo.volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
};

/// The centre of a slider's handle for `valor`.
QPoint pontoDoValor(QSlider* s, int valor) {
    // Only this option carries `valor`; the slider is not moved, so a mouse target can be worked
    // out before the drag reaches it.
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = valor;
    o.sliderValue = valor;
    o.rect = s->rect();
    return s->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, s).center();
}

// sendEvent returns once the widget has handled the event, so it can live on the stack. `botao` is
// the button that changed and `botoes` those still held: a move has none and left, a release has
// left and none.
void enviar(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, p, w->mapToGlobal(p), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_Panel_ArrastarLuzY(benchmark::State& s) {
    if (semDisplay(s)) return;
    Estudo e;
    QMainWindow janela;
    // The main window takes ownership of the panel. It is declared after `e`, so the panel dies
    // first and its callbacks never outlive the study they refer to.
    auto* painel = new CFiltros3dWidget(&janela);
    janela.setCentralWidget(painel);
    CallbacksFiltros3d cb;
    cb.volumeAtual = [&e] { return &e.estudo; };
    cb.dadosEstudo = [&e] { return &e.dados; };
    painel->setCallbacks(cb);
    janela.resize(320, 900);
    painel->abrirAcordeon(false, true, false);
    janela.show();
    // Lets the layout settle, since the handle's position below is computed from the slider's
    // final rectangle.
    QApplication::processEvents();
    e.vista->setLuz(kLuzX, 0, kLuzZ);  // the light and the volume's first upload: not timed
    QSlider* sld = painel->ui->sldLuzY;
    const QPoint inicio = pontoDoValor(sld, sld->value());
    // QSlider follows a move only after a press on its handle.
    enviar(sld, QEvent::MouseButtonPress, inicio, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    painel->ui->txtLuzX->setValue(static_cast<int>(kLuzX));
    painel->ui->txtLuzZ->setValue(static_cast<int>(kLuzZ));
    std::size_t i = 0;
    for (auto _ : s) {
        enviar(sld, QEvent::MouseMove, pontoDoValor(sld, kPosicoesY[++i % 2]), Qt::NoButton, Qt::LeftButton);
        // Runs what the move left in the event queue, so a frame drawn from there counts in this
        // iteration.
        QApplication::processEvents();
        e.vista->janela->WaitForCompletion();
    }
    // `i` is unchanged since the last move, so the release falls on the same point and does not
    // shift the light.
    enviar(sld, QEvent::MouseButtonRelease, pontoDoValor(sld, kPosicoesY[i % 2]), Qt::LeftButton, Qt::NoButton);
    s.SetLabel(e.vista->rayCastCpu ? "CPU ray cast (software OpenGL)" : "mapper default mode");
    double p[3] = {0, 0, 0};
    if (e.vista->luz) e.vista->luz->GetPosition(p);
    s.counters["luzY"] = p[1];
}

/// The bare mapper: the shaded property, a positional scene light aimed at
/// the volume's centre, moved along y, one frame.
void BM_MapperPuro_RayCast_MoverLuz(benchmark::State& s) {
    if (semDisplay(s)) return;
    const Filtro f = filtroOssoSombreado();
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto gr = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const PontoCor& p : f.color) c->AddRGBPoint(p.x, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.gradientOpacity) gr->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    c->SetClamping(1);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(0, c);
    prop->SetScalarOpacity(0, o);
    prop->SetGradientOpacity(0, gr);
    prop->SetInterpolationTypeToLinear();
    prop->SetShade(0, 1);
    prop->SetAmbient(0, f.ambient);
    prop->SetDiffuse(0, f.diffuse);
    prop->SetSpecular(0, f.specular);
    prop->SetSpecularPower(0, f.specularPower);
    prop->SetScalarOpacityUnitDistance(0, f.scalarOpacityUnitDistance);
    prop->SetDisableGradientOpacity(0, 1);
    auto mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapper->SetInputData(volume());
    // Fixes the CPU ray cast; the default mode may choose the GPU when it can.
    mapper->SetRequestedRenderModeToRayCast();
    auto v = vtkSmartPointer<vtkVolume>::New();
    v->SetMapper(mapper);
    v->SetProperty(prop);
    auto r = vtkSmartPointer<vtkRenderer>::New();
    r->AddVolume(v);
    auto luz = vtkSmartPointer<vtkLight>::New();
    luz->SetLightTypeToSceneLight();
    luz->PositionalOn();
    // A cone of 90 degrees or more makes a positional light shine in all directions, not as a
    // spotlight.
    luz->SetConeAngle(180);
    luz->SetFocalPoint(v->GetCenter());
    luz->SetPosition(kLuzX, 0, kLuzZ);
    r->SetLightFollowCamera(0);
    r->RemoveAllLights();
    r->AddLight(luz);
    auto j = novaJanela();
    j->AddRenderer(r);
    r->GetActiveCamera()->SetFocalPoint(v->GetCenter());
    r->GetActiveCamera()->SetPosition(v->GetCenter()[0], v->GetCenter()[1] + 3000, v->GetCenter()[2]);
    r->GetActiveCamera()->SetViewUp(0, 0, -1);
    r->GetActiveCamera()->ParallelProjectionOn();
    r->ResetCamera();
    // Must follow ResetCamera, which sets a scale of its own. The scale is half the visible
    // height: with z from 0 to 150 it is 75, and the volume fills the window from top to bottom.
    r->GetActiveCamera()->SetParallelScale(v->GetBounds()[5] / 2);
    // The first frame bears the mapper's one-time preparation, so it stays out of the timed loop.
    j->Render();
    std::size_t i = 0;
    for (auto _ : s) {
        luz->SetPosition(kLuzX, kPosicoesY[++i % 2], kLuzZ);
        j->Render();
        j->WaitForCompletion();
    }
    j->Finalize();
}

// A fixed, even `n` draws both light positions equally often. Real time is used because the ray
// cast works in several threads, which the main thread's CPU time would not show.
#define OZRA_REPETIDO(f, n)             \
    BENCHMARK(f)                        \
        ->Unit(benchmark::kMillisecond) \
        ->Iterations(n)                 \
        ->Repetitions(3)                \
        ->UseRealTime()                 \
        ->ReportAggregatesOnly(true)

OZRA_REPETIDO(BM_Panel_ArrastarLuzY, 20);
OZRA_REPETIDO(BM_MapperPuro_RayCast_MoverLuz, 20);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which reads the variable. Without a display the offscreen
    // platform lets the program start, and the benchmarks then skip themselves with a message.
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
