// The slice views over a 512 x 512 x 500 signed 16-bit volume, in 512 x 512
// offscreen panes (run under Xvfb):
// - one slice resliced along each axis by the view's own reslice (plane,
//   reslice axes, update) against a bare vtkImageReslice of the same plane;
// - one pane stepping through the volume slice by slice (plane move and
//   render) against a bare vtkImageResliceMapper + vtkImageSlice in a window
//   of the same size with the same camera and image property;
// - the axial pane stepping while the three main panes follow the crossing
//   point (every pane rendered per step), as frames per second.
// Each runs with VTK's SMP back end as installed (threads/0) and with one
// thread (threads/1: the SMP tools and the image threads limited to one).
// The CPU column is the whole process's (every thread): on a loaded machine
// it shows the work where the wall time shows the wait as well.

#include "comum/VistasBanco.h"

#include "comum/EstudoBanco.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiThreader.h>
#include <vtkPlane.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kEspacamento = 0.25;
constexpr int kPane = 512;

vtkSmartPointer<vtkRenderWindow> novaJanela() {
    return janelaBanco(kPane);
}

/// The study with its three main panes, made once.
struct Ambiente {
    Ambiente() : estudo(fantasmaCabeca(kX, kY, kZ, kEspacamento)), cortes(estudo.cortes()) {
        for (int pane : {1, 2, 3}) {
            janelas[pane - 1] = novaJanela();
            estudo.adicionarPane(janelas[pane - 1], pane);
        }
        estudo.centrar();
        ParametrosImagem2d r;
        r.window = 2000;
        r.level = 500;
        r.ambiente = 1;
        r.difuso = 0;
        r.opacidade = 1;
        cortes->aplicarJanela(r, false);
        cortes->renderizarCortes();
    }
    CCorte2d* vista(int eixo) {
        // Axis 0 x (sagittal), 1 y (coronal), 2 z (axial).
        return eixo == 0 ? cortes->sagital : eixo == 1 ? cortes->coronal : cortes->axial;
    }
    EstudoBanco estudo;
    CCortesMPR* cortes;
    vtkSmartPointer<vtkRenderWindow> janelas[3];
};

Ambiente& ambiente() {
    static Ambiente* a = new Ambiente();  // lives to the end of the process
    return *a;
}

/// The i-th voxel-centre position along an axis, going round.
double posicao(int eixo, long i) {
    const int n = eixo == 2 ? kZ : eixo == 1 ? kY : kX;
    return static_cast<double>(i % n) * kEspacamento;
}

void usarThreads(benchmark::State& s) {
    const int n = static_cast<int>(s.range(1));
    vtkSMPTools::Initialize(n);
    vtkMultiThreader::SetGlobalMaximumNumberOfThreads(n);
}

// --- one slice resliced ---------------------------------------------------------

void BM_FatiaDaVista(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    const int eixo = static_cast<int>(s.range(0));
    CCorte2d* v = ambiente().vista(eixo);
    v->prepararReslice();
    long i = 0;
    for (auto _ : s) {
        v->setPosicaoCorte(posicao(eixo, i++));
        v->atualizarEixosReslice();
        v->reslice->Update();
        benchmark::DoNotOptimize(v->reslice->GetOutput()->GetScalarPointer());
    }
}

void BM_FatiaVtkImageReslice(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    const int eixo = static_cast<int>(s.range(0));
    Ambiente& a = ambiente();
    CCorte2d* v = a.vista(eixo);
    v->prepararReslice();
    v->atualizarEixosReslice();
    auto eixos = vtkSmartPointer<vtkMatrix4x4>::New();
    eixos->DeepCopy(v->matrizEixos);
    auto r = vtkSmartPointer<vtkImageReslice>::New();
    r->SetInputData(a.estudo.imagem());
    r->SetOutputDimensionality(2);
    r->SetInterpolationModeToLinear();
    r->AutoCropOutputOn();
    r->SetBackgroundLevel(-1000);
    r->SetResliceAxes(eixos);
    long i = 0;
    for (auto _ : s) {
        eixos->SetElement(eixo, 3, posicao(eixo, i++));
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
}

// --- scrolling one pane ----------------------------------------------------------

void BM_RolarVista(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    const int eixo = static_cast<int>(s.range(0));
    CCorte2d* v = ambiente().vista(eixo);
    long i = 0;
    for (auto _ : s) {
        v->setPosicaoCorte(posicao(eixo, i++));
        v->renderizar();
    }
}

void BM_RolarVtkResliceMapper(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    const int eixo = static_cast<int>(s.range(0));
    Ambiente& a = ambiente();
    CCorte2d* v = a.vista(eixo);
    auto janela = novaJanela();
    auto renderer = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(renderer);
    auto mapper = vtkSmartPointer<vtkImageResliceMapper>::New();
    mapper->SetInputData(a.estudo.imagem());
    auto plano = vtkSmartPointer<vtkPlane>::New();
    double n[3] = {0, 0, 0};
    n[eixo] = 1;
    plano->SetNormal(n);
    mapper->SetSlicePlane(plano);
    auto fatia = vtkSmartPointer<vtkImageSlice>::New();
    fatia->SetMapper(mapper);
    auto propriedade = vtkSmartPointer<vtkImageProperty>::New();
    propriedade->DeepCopy(a.cortes->propriedade);
    fatia->SetProperty(propriedade);
    renderer->AddViewProp(fatia);
    renderer->GetActiveCamera()->DeepCopy(v->renderer->GetActiveCamera());
    janela->Render();
    renderer->GetActiveCamera()->DeepCopy(v->renderer->GetActiveCamera());
    long i = 0;
    for (auto _ : s) {
        double o[3] = {0, 0, 0};
        o[eixo] = posicao(eixo, i++);
        plano->SetOrigin(o);
        janela->Render();
    }
}

// --- the three main panes following the crossing --------------------------------------

void BM_RolarTresVistas(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    CCortesMPR& c = *ambiente().cortes;
    const Ponto3d centro = c.centroCortes();
    long i = 0;
    for (auto _ : s) {
        c.moverCortes(centro.x, centro.y, posicao(2, i++));
        c.renderizarCortes();
    }
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

/// Ours and its baseline side by side for every axis, at this process's
/// thread setting.
void registrar() {
    using Funcao = void (*)(benchmark::State&);
    const struct {
        const char* nosso;
        Funcao f;
        const char* base;
        Funcao g;
    } pares[] = {{"BM_FatiaDaVista", BM_FatiaDaVista, "BM_FatiaVtkImageReslice", BM_FatiaVtkImageReslice},
                 {"BM_RolarVista", BM_RolarVista, "BM_RolarVtkResliceMapper", BM_RolarVtkResliceMapper}};
    auto ajustar = [](benchmark::internal::Benchmark* b, int eixo, int threads) {
        b->ArgNames({"eixo", "threads"})
            ->Args({eixo, threads})
            ->Unit(benchmark::kMillisecond)
            ->MinTime(tempoBanco(0.3))
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true);
    };
    const int threads = threadsBanco();
    for (const auto& p : pares)
        for (int eixo : {0, 1, 2}) {
            ajustar(benchmark::RegisterBenchmark(p.nosso, p.f), eixo, threads);
            ajustar(benchmark::RegisterBenchmark(p.base, p.g), eixo, threads);
        }
    ajustar(benchmark::RegisterBenchmark("BM_RolarTresVistas", BM_RolarTresVistas), 2, threads);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(700);
    // Within one thread setting, ours and the baselines run in random turns.
    return mainBancoPorThreads(argc, argv, registrar, true);
}
