// The 3D filters panel over a 512 x 512 x 500 signed 16-bit phantom, its 3D
// pane 512 x 512 rendered by the CPU ray cast (llvmpipe under Xvfb):
// - PainelShift: one value change of the panel's threshold-shift slider
//   (alternating between two shifts) to the finished 3D frame: label,
//   shifted nodes re-applied, analysis drawings hidden, render, notice.
// - MapperPuroShift: the baseline, a bare vtkSmartVolumeMapper in its CPU
//   ray-cast mode whose property gets the same shifted nodes, one frame.
// - PainelLuzY: one mouse move of the grabbed sldLuzY handle (alternating
//   between two positions) to the finished shaded 3D frame with the
//   positional light moved.
// - MapperPuroLuz: the baseline, the bare mapper with the same shaded
//   property and a positional scene light aimed at the volume's centre, the
//   light moved the same way, one frame.
// Needs an X server (run under xvfb-run -s "-noreset ...", as bench/run does).

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "comum/Vista3dBanco.h"
#include "panels/CFiltros3dWidget.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#include "views/volume3d/vtkRayCastSombreado.h"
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

constexpr int kLado = 512;
constexpr int kShifts[2] = {120, 260};
constexpr int kLuzY[2] = {-1200, 1200};
constexpr int kLuzX = -500, kLuzZ = 500;

vtkImageData* fantasma() {
    static vtkSmartPointer<vtkImageData> v = [] {
        auto im = fantasmaCabeca(512, 512, 500, 0.3);
        double r[2];
        im->GetScalarRange(r);
        return im;
    }();
    return v;
}

/// The same parallel camera for both runs: in front, the whole height.
void camera(vtkRenderer* r, vtkVolume* v) {
    vtkCamera* cam = r->GetActiveCamera();
    cam->SetFocalPoint(v->GetCenter());
    cam->SetPosition(v->GetCenter()[0], v->GetCenter()[1] + 3000, v->GetCenter()[2]);
    cam->SetViewUp(0, 0, -1);
    cam->ParallelProjectionOn();
    r->ResetCamera();
    cam->SetParallelScale(v->GetBounds()[5] / 2);
}

vtkSmartPointer<vtkRenderWindow> janelaFora() {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(kLado, kLado);
    j->SetMultiSamples(0);
    j->SetOffScreenRendering(1);
    return j;
}

/// The study with the library filter `filtro` ("Filtros/Osso.f3d"), its 3D
/// pane and the panel over it, published as the current study; the filter
/// applied through the panel and the volume uploaded (not timed).
struct PainelBanco {
    CBuildPST dados;
    CVolumeCTR estudo{&dados};
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<QMainWindow> janela;
    CFiltros3dWidget* painel = nullptr;

    explicit PainelBanco(const Filtro& filtro) {
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaBase = pastaRunBanco() + QStringLiteral("/base");
        cfg->pastaDados = cfg->pastaBase + QStringLiteral("/dados/");
        QDir(cfg->pastaBase).removeRecursively();
        QDir().mkpath(cfg->pastaDados + QStringLiteral("Filtros"));
        filtro.salvar(cfg->pastaDados + QStringLiteral("Filtros/Osso.f3d"));
        vista = publicarEstudo3dBanco(estudo, fantasma(), janelaFora());
        janela = std::make_unique<QMainWindow>();
        painel = new CFiltros3dWidget(janela.get());
        janela->setCentralWidget(painel);
        CallbacksFiltros3d cb;
        cb.volumeAtual = [this] { return &estudo; };
        cb.dadosEstudo = [this] { return &dados; };
        cb.panoramicaVisivel = [] { return false; };
        painel->setCallbacks(cb);
        painel->aplicarFiltro3d(QStringLiteral("Osso.f3d"), 0);
        camera(vista->renderizador, estudo.volume);
        vista->janela->Render();
    }
    ~PainelBanco() {
        janela.reset();
        vista->janela->Finalize();
        vista->marcadorOrientacao = nullptr;
        estudo.volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
    const char* rotulo() const { return vista->rayCastCpu ? "CPU ray cast (software OpenGL)" : "mapper default mode"; }
};

void BM_Painel_Shift(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    PainelBanco b(filtroOssoBanco(0.8, false));
    QSlider* sld = b.painel->ui->sldShift;
    std::size_t i = 0;
    for (auto _ : s) {
        sld->setValue(kShifts[++i % 2]);
        b.vista->janela->WaitForCompletion();
    }
    s.SetLabel(b.rotulo());
}

/// The bare mapper over the phantom with `prop`, its renderer in front of
/// it in a window of its own, one frame drawn.
struct MapperPuro {
    vtkSmartPointer<vtkSmartVolumeMapper> mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    vtkSmartPointer<vtkVolume> volume = vtkSmartPointer<vtkVolume>::New();
    vtkSmartPointer<vtkRenderer> renderizador = vtkSmartPointer<vtkRenderer>::New();
    vtkSmartPointer<vtkRenderWindow> janela = janelaFora();

    explicit MapperPuro(vtkVolumeProperty* prop, vtkLight* luz = nullptr) {
        mapper->SetInputData(fantasma());
        mapper->SetRequestedRenderModeToRayCast();
        volume->SetMapper(mapper);
        volume->SetProperty(prop);
        renderizador->AddVolume(volume);
        if (luz) {
            luz->SetFocalPoint(volume->GetCenter());
            renderizador->SetLightFollowCamera(0);
            renderizador->RemoveAllLights();
            renderizador->AddLight(luz);
        }
        janela->AddRenderer(renderizador);
        camera(renderizador, volume);
        janela->Render();
    }
    ~MapperPuro() { janela->Finalize(); }
    void quadro() {
        janela->Render();
        janela->WaitForCompletion();
    }
};

/// The bare mapper: the property rebuilt with every colour and opacity
/// node at x + shift, one frame.
void BM_MapperPuro_RayCast_Shift(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    const Filtro f = filtroOssoBanco(0.8, false);
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    const auto deslocar = [&](double d) {
        c->RemoveAllPoints();
        o->RemoveAllPoints();
        for (const PontoCor& p : f.color) c->AddRGBPoint(p.x + d, p.r, p.g, p.b, p.midpoint, p.sharpness);
        for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x + d, p.y, p.midpoint, p.sharpness);
    };
    deslocar(0);
    MapperPuro m(propriedadeBanco(f, c, o));
    std::size_t i = 0;
    for (auto _ : s) {
        deslocar(kShifts[++i % 2]);
        m.quadro();
    }
}

/// The bone filter shaded: the light's position shows in the frame.
Filtro filtroOssoSombreado() {
    Filtro f = filtroOssoBanco(0.8, false);
    f.shade = 1;
    return f;
}

/// The centre of a slider's handle for `valor`.
QPoint pontoDoValor(QSlider* s, int valor) {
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

void enviar(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, p, w->mapToGlobal(p), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void BM_Painel_LuzY(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    PainelBanco b(filtroOssoSombreado());
    b.painel->abrirAcordeon(false, true, false);
    b.janela->resize(320, 900);
    b.janela->show();
    QApplication::processEvents();
    b.painel->ui->txtLuzX->setValue(kLuzX);
    b.painel->ui->txtLuzZ->setValue(kLuzZ);
    b.vista->setLuz(kLuzX, 0, kLuzZ);  // the light made and drawn once: not timed
    // The shading's gradients are made off the render thread: the timed
    // frames are the full-quality ones drawn with them.
    if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(b.estudo.mapperVolume))
        if (vtkRayCastSombreado* r = m->GetRayCastSombreado()) r->ConcluirPreparo();
    b.vista->janela->Render();
    QSlider* sld = b.painel->ui->sldLuzY;
    enviar(sld, QEvent::MouseButtonPress, pontoDoValor(sld, sld->value()), Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    std::size_t i = 0;
    for (auto _ : s) {
        enviar(sld, QEvent::MouseMove, pontoDoValor(sld, kLuzY[++i % 2]), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        b.vista->janela->WaitForCompletion();
    }
    enviar(sld, QEvent::MouseButtonRelease, pontoDoValor(sld, kLuzY[i % 2]), Qt::LeftButton, Qt::NoButton);
    double p[3] = {0, 0, 0};
    if (b.vista->luz) b.vista->luz->GetPosition(p);
    s.counters["luzY"] = p[1];
    s.SetLabel(b.rotulo());
}

void BM_MapperPuro_RayCast_Luz(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    const Filtro f = filtroOssoSombreado();
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const PontoCor& p : f.color) c->AddRGBPoint(p.x, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    auto luz = vtkSmartPointer<vtkLight>::New();
    luz->SetLightTypeToSceneLight();
    luz->PositionalOn();
    luz->SetConeAngle(180);
    luz->SetPosition(kLuzX, 0, kLuzZ);
    MapperPuro m(propriedadeBanco(f, c, o), luz);
    std::size_t i = 0;
    for (auto _ : s) {
        luz->SetPosition(kLuzX, kLuzY[++i % 2], kLuzZ);
        m.quadro();
    }
}

OZRA_BANCO_REPETIDO(BM_Painel_Shift, 20);
OZRA_BANCO_REPETIDO(BM_MapperPuro_RayCast_Shift, 20);
OZRA_BANCO_REPETIDO(BM_Painel_LuzY, 20);
OZRA_BANCO_REPETIDO(BM_MapperPuro_RayCast_Luz, 20);

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1000);
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
