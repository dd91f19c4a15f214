// The 3D filters panel over a 512 x 512 x 500 signed 16-bit phantom, its 3D
// pane 512 x 512 rendered by the CPU ray cast (llvmpipe under Xvfb):
// - PainelShift: one value change of the panel's threshold-shift slider
//   (alternating between two shifts) to the finished 3D frame: label,
//   shifted nodes re-applied, analysis drawings hidden, render, notice.
// - MapperPuroShift: the baseline, a bare vtkSmartVolumeMapper in its CPU
//   ray-cast mode whose property gets the same shifted nodes, one frame.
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
#include <QSlider>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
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

vtkImageData* fantasma() {
    static vtkSmartPointer<vtkImageData> v = [] {
        auto im = fantasmaCabeca(512, 512, 500, 0.3);
        double r[2];
        im->GetScalarRange(r);
        return im;
    }();
    return v;
}

/// Bone: clear below 400, rising to 0.8 at 1000.
Filtro filtroOsso() {
    Filtro f;
    f.color = {PontoCor{-1000, 0, 0, 0, 0.5, 0}, PontoCor{400, 0.6, 0.3, 0.2, 0.5, 0},
               PontoCor{1000, 1, 0.9, 0.8, 0.5, 0}, PontoCor{3000, 1, 1, 1, 0.5, 0}};
    f.scalarOpacity = {PontoOpacidade{-1000, 0, 0.5, 0}, PontoOpacidade{400, 0, 0.5, 0},
                       PontoOpacidade{1000, 0.8, 0.5, 0}, PontoOpacidade{3000, 0.9, 0.5, 0}};
    f.interpolationType = 1;
    f.ambient = 0.2;
    f.diffuse = 0.7;
    f.specular = 0.2;
    f.specularPower = 10;
    f.scalarOpacityUnitDistance = 0.3;
    f.disableGradientOpacity = 1;
    f.clamping = 1;
    return f;
}

bool semDisplay(benchmark::State& s) {
    if (std::getenv("DISPLAY")) return false;
    s.SkipWithError("no X display: run under xvfb-run");
    return true;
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

void BM_Painel_Shift(benchmark::State& s) {
    if (semDisplay(s)) return;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->pastaBase = QDir::tempPath() + QStringLiteral("/ozra_bench_painel3d");
    cfg->pastaDados = cfg->pastaBase + QStringLiteral("/dados/");
    QDir(cfg->pastaBase).removeRecursively();
    QDir().mkpath(cfg->pastaDados + QStringLiteral("Filtros"));
    filtroOsso().salvar(cfg->pastaDados + QStringLiteral("Filtros/Osso.f3d"));
    CBuildPST dados;
    CVolumeCTR estudo(&dados);
    cfg->volumeAtual = &estudo;
    estudo.imagemBruta = fantasma();
    estudo.estagioImagem->SetInputData(fantasma());
    estudo.estagioImagem->Update();
    estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
    estudo.volume->SetMapper(estudo.mapperVolume);
    fantasma()->GetBounds(estudo.limites);
    auto vista = std::make_unique<CVolume3d>(&estudo);
    estudo.volume3d = vista.get();
    vista->janela = janelaFora();
    vista->configurarFundo();
    vista->renderizador->AddVolume(estudo.volume);
    vista->posicionarCamera('A', false);
    {
        CFiltros3dWidget painel;
        CallbacksFiltros3d cb;
        cb.volumeAtual = [&] { return &estudo; };
        cb.dadosEstudo = [&] { return &dados; };
        cb.panoramicaVisivel = [] { return false; };
        painel.setCallbacks(cb);
        painel.aplicarFiltro3d(QStringLiteral("Osso.f3d"), 0);
        camera(vista->renderizador, estudo.volume);
        vista->janela->Render();  // the volume's first upload: not timed
        QSlider* sld = painel.ui->sldShift;
        std::size_t i = 0;
        for (auto _ : s) {
            sld->setValue(kShifts[++i % 2]);
            vista->janela->WaitForCompletion();
        }
        s.SetLabel(vista->rayCastCpu ? "CPU ray cast (software OpenGL)" : "mapper default mode");
    }
    vista->janela->Finalize();
    vista->marcadorOrientacao = nullptr;
    estudo.volume3d = nullptr;
    vista.reset();
    cfg->volumeAtual = nullptr;
}

/// The bare mapper: the property rebuilt with every colour and opacity
/// node at x + shift, one frame.
void BM_MapperPuro_RayCast_Shift(benchmark::State& s) {
    if (semDisplay(s)) return;
    const Filtro f = filtroOsso();
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    const auto deslocar = [&](double d) {
        c->RemoveAllPoints();
        o->RemoveAllPoints();
        for (const PontoCor& p : f.color) c->AddRGBPoint(p.x + d, p.r, p.g, p.b, p.midpoint, p.sharpness);
        for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x + d, p.y, p.midpoint, p.sharpness);
    };
    deslocar(0);
    c->SetClamping(1);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(0, c);
    prop->SetScalarOpacity(0, o);
    prop->SetInterpolationTypeToLinear();
    prop->SetAmbient(0, f.ambient);
    prop->SetDiffuse(0, f.diffuse);
    prop->SetSpecular(0, f.specular);
    prop->SetSpecularPower(0, f.specularPower);
    prop->SetScalarOpacityUnitDistance(0, f.scalarOpacityUnitDistance);
    prop->SetDisableGradientOpacity(0, 1);
    auto mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapper->SetInputData(fantasma());
    mapper->SetRequestedRenderModeToRayCast();
    auto v = vtkSmartPointer<vtkVolume>::New();
    v->SetMapper(mapper);
    v->SetProperty(prop);
    auto r = vtkSmartPointer<vtkRenderer>::New();
    r->AddVolume(v);
    auto j = janelaFora();
    j->AddRenderer(r);
    camera(r, v);
    j->Render();
    std::size_t i = 0;
    for (auto _ : s) {
        deslocar(kShifts[++i % 2]);
        j->Render();
        j->WaitForCompletion();
    }
    j->Finalize();
}

#define OZRA_REPETIDO(f, n)             \
    BENCHMARK(f)                        \
        ->Unit(benchmark::kMillisecond) \
        ->Iterations(n)                 \
        ->Repetitions(3)                \
        ->UseRealTime()                 \
        ->ReportAggregatesOnly(true)

OZRA_REPETIDO(BM_Painel_Shift, 20);
OZRA_REPETIDO(BM_MapperPuro_RayCast_Shift, 20);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
