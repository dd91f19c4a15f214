// Frame time of the 3D pane at 512 x 512 turning about a 512 x 512 x 500
// signed 16-bit volume with a bone filter, against a bare
// vtkSmartVolumeMapper with the same transfer function in its default mode
// and in its CPU ray-cast mode. "Girando" frames are rendered as while the
// user turns the camera (the window's desired update rate 25, so the
// mapper may coarsen its sampling); "Parado" frames are the full-quality
// still frame. Needs an X server (run under Xvfb started with -noreset, as
// the tests' server is: each benchmark closes its window). "fps" counts
// frames per second of wall time.

#include "comum/Vista3dBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "stores/Filtro.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>
#include <QDir>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500, kJanela = 512;
constexpr double kTaxaGirando = 25;
constexpr double kTaxaParado = 0.0001;

/// Soft tissue (about 40) with a bone arch (1500) and a bone column: a
/// stand-in for a jaw study.
vtkImageData* fantoma() {
    static vtkSmartPointer<vtkImageData> img = [] {
        auto i = vtkSmartPointer<vtkImageData>::New();
        i->SetDimensions(kX, kY, kZ);
        i->SetSpacing(0.25, 0.25, 0.25);
        i->AllocateScalars(VTK_SHORT, 1);
        auto* p = static_cast<short*>(i->GetScalarPointer());
        for (int z = 0; z < kZ; ++z)
            for (int y = 0; y < kY; ++y)
                for (int x = 0; x < kX; ++x) {
                    const double dx = x - 256, dy = y - 200, dz = z - 250;
                    const double r = std::sqrt(dx * dx + dy * dy);
                    short v = (r < 230 && std::abs(dz) < 200) ? 40 : -1000;
                    if (r > 150 && r < 180 && dy > 0 && std::abs(dz) < 60) v = 1500;
                    if (std::hypot(x - 256.0, y - 380.0) < 25) v = 1200;
                    *p++ = v;
                }
        return i;
    }();
    return img;
}

/// The benchmarks' bone filter, as this bench has always run it: sampled
/// every 0.25 mm, its gradient opacity points in force.
Filtro filtroOsso() {
    Filtro f = filtroOssoBanco();
    f.scalarOpacityUnitDistance = 0.25;
    f.disableGradientOpacity = 0;
    return f;
}

vtkSmartPointer<vtkVolumeProperty> propriedadeOsso() {
    const Filtro f = filtroOsso();
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto g = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const PontoCor& p : f.color) c->AddRGBPoint(p.x, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.gradientOpacity) g->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(0, c);
    prop->SetScalarOpacity(0, o);
    prop->SetGradientOpacity(0, g);
    prop->SetInterpolationTypeToLinear();
    prop->SetAmbient(0, f.ambient);
    prop->SetDiffuse(0, f.diffuse);
    prop->SetSpecular(0, f.specular);
    prop->SetSpecularPower(0, f.specularPower);
    prop->SetScalarOpacityUnitDistance(0, f.scalarOpacityUnitDistance);
    return prop;
}

vtkSmartPointer<vtkRenderWindow> novaJanela(vtkRenderer* r) {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(kJanela, kJanela);
    j->SetMultiSamples(0);
    j->SetOffScreenRendering(1);
    j->AddRenderer(r);
    return j;
}

/// Frames turning the camera 3 degrees each, at the given update rate.
void girar(benchmark::State& s, vtkRenderWindow* j, vtkRenderer* r, double taxa) {
    j->SetDesiredUpdateRate(taxa);
    j->Render();  // the first frame uploads the volume: not timed
    for (auto _ : s) {
        r->GetActiveCamera()->Azimuth(3);
        r->ResetCameraClippingRange();
        j->Render();
        j->WaitForCompletion();
    }
    s.counters["fps"] = benchmark::Counter(double(s.iterations()), benchmark::Counter::kIsRate);
}

/// The 3D pane of a study as the program builds it.
void vistaOzra(benchmark::State& s, double taxa) {
    if (semDisplayBanco(s)) return;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->pastaBase = pastaRunBanco();
    cfg->pastaDados = pastaRunBanco() + QStringLiteral("/dados/");
    CVolumeCTR estudo;
    cfg->volumeAtual = &estudo;
    estudo.estagioImagem->SetInputData(fantoma());
    estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
    estudo.volume->SetMapper(estudo.mapperVolume);
    estudo.imagemAtual()->GetBounds(estudo.limites);
    {
        CVolume3d vista(&estudo);
        estudo.volume3d = &vista;
        vista.janela = novaJanela(vista.renderizador);
        vista.configurarFundo();
        Filtro camada = filtroOsso();
        vista.camadasFiltro = {&camada};
        vista.aplicarCamadas(false, true, true, false);
        vista.renderizador->AddVolume(estudo.volume);
        vista.posicionarCamera('A', false);
        girar(s, vista.janela, vista.renderizador, taxa);
        s.SetLabel(vista.rayCastCpu ? "CPU ray cast (software OpenGL)" : "mapper default mode");
        vista.camadasFiltro.clear();
        vista.janela->Finalize();
        estudo.volume3d = nullptr;
    }
    cfg->volumeAtual = nullptr;
}

/// A bare smart volume mapper in `modo` with the same transfer function.
void mapperPuro(benchmark::State& s, int modo, double taxa) {
    if (semDisplayBanco(s)) return;
    auto mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapper->SetInputData(fantoma());
    mapper->SetRequestedRenderMode(modo);
    auto volume = vtkSmartPointer<vtkVolume>::New();
    volume->SetMapper(mapper);
    volume->SetProperty(propriedadeOsso());
    auto r = vtkSmartPointer<vtkRenderer>::New();
    r->AddVolume(volume);
    auto j = novaJanela(r);
    r->GetActiveCamera()->SetFocalPoint(volume->GetCenter());
    r->GetActiveCamera()->SetPosition(volume->GetCenter()[0], volume->GetCenter()[1] + 3000, volume->GetCenter()[2]);
    r->GetActiveCamera()->SetViewUp(0, 0, -1);
    r->GetActiveCamera()->ParallelProjectionOn();
    r->ResetCamera();
    // The same framing as the pane's anterior preset: the volume's height fills the view.
    r->GetActiveCamera()->SetParallelScale(volume->GetBounds()[5] / 2);
    girar(s, j, r, taxa);
    j->Finalize();
}

void BM_Vista3d_Girando(benchmark::State& s) {
    vistaOzra(s, kTaxaGirando);
}
void BM_Vista3d_Parado(benchmark::State& s) {
    vistaOzra(s, kTaxaParado);
}
void BM_MapperPuro_Padrao_Girando(benchmark::State& s) {
    mapperPuro(s, vtkSmartVolumeMapper::DefaultRenderMode, kTaxaGirando);
}
void BM_MapperPuro_RayCast_Girando(benchmark::State& s) {
    mapperPuro(s, vtkSmartVolumeMapper::RayCastRenderMode, kTaxaGirando);
}
void BM_MapperPuro_RayCast_Parado(benchmark::State& s) {
    mapperPuro(s, vtkSmartVolumeMapper::RayCastRenderMode, kTaxaParado);
}

OZRA_BANCO_REPETIDO(BM_Vista3d_Girando, 40);
OZRA_BANCO_REPETIDO(BM_MapperPuro_RayCast_Girando, 40);
OZRA_BANCO_REPETIDO(BM_MapperPuro_Padrao_Girando, 4);
OZRA_BANCO_REPETIDO(BM_Vista3d_Parado, 10);
OZRA_BANCO_REPETIDO(BM_MapperPuro_RayCast_Parado, 10);

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(800);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
