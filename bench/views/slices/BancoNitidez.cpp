// The sharpened slice of an axial view over a 512 x 512 x 96 signed 16-bit
// volume, in a 512 x 512 offscreen pane (run under Xvfb), strength 100 and
// radius 100 (gain 20, deviation 0.8 px):
// - the filtered chain of the view (plane, reslice axes, median of 1,
//   unsharp mask, update) against the bare VTK filters in sequence
//   (vtkImageReslice, vtkImageCast, vtkImageMedian3D, vtkImageGaussianSmooth,
//   three vtkImageMathematics) on the same slice;
// - the pane scrolling slice by slice with the sharpen on (plane move and
//   render, frames per second) against the same bare chain feeding a
//   vtkImageSliceMapper + vtkImageSlice in a window of the same size.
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
#include <QTemporaryDir>

#include <vtkCamera.h>
#include <vtkImageCast.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageMathematics.h>
#include <vtkImageMedian3D.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kX = 512, kY = 512, kZ = 96;
constexpr double kEspacamento = 0.25;
constexpr int kPane = 512;

vtkSmartPointer<vtkRenderWindow> novaJanela() {
    return janelaBanco(kPane);
}

/// The study with its axial pane, sharpened, made once.
struct Ambiente {
    Ambiente() : estudo(fantasmaCabeca(kX, kY, kZ, kEspacamento)), cortes(estudo.cortes()) {
        estudo.estudo.modoAngulacao = 1;
        janela = novaJanela();
        estudo.adicionarPane(janela, 3);
        estudo.centrar();
        cortes->propriedade->SetColorWindow(2000);
        cortes->propriedade->SetColorLevel(500);
        vista = cortes->axial;
        vista->setNitidez(100, 100);
        vista->setNitidezAtiva(1);
        vista->resetarCamera();
        vista->renderizar();
    }
    EstudoBanco estudo;
    CCortesMPR* cortes;
    vtkSmartPointer<vtkRenderWindow> janela;
    CCorte2d* vista = nullptr;
};

Ambiente& ambiente() {
    static Ambiente* a = new Ambiente();  // lives to the end of the process
    return *a;
}

double posicao(long i) {
    return static_cast<double>(i % kZ) * kEspacamento;
}

/// The bare filters in sequence with the view's parameters.
struct CadeiaVtk {
    explicit CadeiaVtk(Ambiente& a) {
        eixos->DeepCopy(a.vista->matrizEixos);
        reslice->SetInputData(a.estudo.imagem());
        reslice->SetOutputDimensionality(2);
        reslice->SetInterpolationModeToLinear();
        reslice->AutoCropOutputOn();
        reslice->SetBackgroundLevel(a.estudo.imagem()->GetScalarRange()[0]);
        reslice->SetResliceAxes(eixos);
        cast->SetOutputScalarTypeToFloat();
        cast->SetInputConnection(reslice->GetOutputPort());
        mediana->SetKernelSize(1, 1, 1);
        mediana->SetInputConnection(cast->GetOutputPort());
        gauss->SetDimensionality(2);
        gauss->SetStandardDeviations(0.8, 0.8, 0);
        gauss->SetRadiusFactors(2, 2, 0);
        gauss->SetInputConnection(mediana->GetOutputPort());
        sub->SetOperationToSubtract();
        sub->SetInputConnection(0, mediana->GetOutputPort());
        sub->SetInputConnection(1, gauss->GetOutputPort());
        mul->SetOperationToMultiplyByK();
        mul->SetConstantK(20);
        mul->SetInputConnection(sub->GetOutputPort());
        soma->SetOperationToAdd();
        soma->SetInputConnection(0, mediana->GetOutputPort());
        soma->SetInputConnection(1, mul->GetOutputPort());
    }
    void mover(double z) {
        eixos->SetElement(2, 3, z);
        eixos->Modified();
    }
    vtkNew<vtkMatrix4x4> eixos;
    vtkNew<vtkImageReslice> reslice;
    vtkNew<vtkImageCast> cast;
    vtkNew<vtkImageMedian3D> mediana;
    vtkNew<vtkImageGaussianSmooth> gauss;
    vtkNew<vtkImageMathematics> sub, mul, soma;
};

void BM_NitidezDaVista(benchmark::State& s) {
    if (semTela(s)) return;
    CCorte2d* v = ambiente().vista;
    long i = 0;
    for (auto _ : s) {
        v->setPosicaoCorte(posicao(i++));
        v->atualizarNitidez();
        v->realcada->Update();
        benchmark::DoNotOptimize(v->realcada->GetOutput()->GetScalarPointer());
    }
}

void BM_NitidezVtkFiltros(benchmark::State& s) {
    if (semTela(s)) return;
    CadeiaVtk c(ambiente());
    long i = 0;
    for (auto _ : s) {
        c.mover(posicao(i++));
        c.soma->Update();
        benchmark::DoNotOptimize(c.soma->GetOutput()->GetScalarPointer());
    }
}

void BM_RolarComNitidez(benchmark::State& s) {
    if (semTela(s)) return;
    CCorte2d* v = ambiente().vista;
    long i = 0;
    for (auto _ : s) {
        v->setPosicaoCorte(posicao(i++));
        v->renderizar();
    }
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

void BM_RolarVtkFiltros(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    CadeiaVtk c(a);
    auto janela = novaJanela();
    auto renderer = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(renderer);
    auto mapper = vtkSmartPointer<vtkImageSliceMapper>::New();
    mapper->SetInputConnection(c.soma->GetOutputPort());
    auto fatia = vtkSmartPointer<vtkImageSlice>::New();
    fatia->SetMapper(mapper);
    fatia->SetUserMatrix(c.eixos);
    auto propriedade = vtkSmartPointer<vtkImageProperty>::New();
    propriedade->DeepCopy(a.cortes->propriedade);
    fatia->SetProperty(propriedade);
    renderer->AddViewProp(fatia);
    janela->Render();
    renderer->GetActiveCamera()->DeepCopy(a.vista->renderer->GetActiveCamera());
    long i = 0;
    for (auto _ : s) {
        c.mover(posicao(i++));
        janela->Render();
    }
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

void registrar() {
    using Funcao = void (*)(benchmark::State&);
    const struct {
        const char* nome;
        Funcao f;
    } casos[] = {{"BM_NitidezDaVista", BM_NitidezDaVista},
                 {"BM_NitidezVtkFiltros", BM_NitidezVtkFiltros},
                 {"BM_RolarComNitidez", BM_RolarComNitidez},
                 {"BM_RolarVtkFiltros", BM_RolarVtkFiltros}};
    for (const auto& c : casos)
        benchmark::RegisterBenchmark(c.nome, c.f)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(tempoBanco(0.3))
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    return mainBanco(argc, argv, registrar, true);
}
