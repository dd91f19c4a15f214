// The 2D filter panel's histogram of a 512 x 512 x 500 signed 16-bit volume
// (two 512-bin passes with the 0.01 % tails trimmed between them) against
// one bare vtkImageAccumulate pass of 512 bins over the volume's range.

#include "comum/FantasmaCabeca.h"
#include "filters/HistogramaImagem.h"

#include <vtkImageAccumulate.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

namespace {

vtkImageData* volume() {
    static vtkSmartPointer<vtkImageData> v = [] {
        auto im = fantasmaCabeca(512, 512, 500, 0.3);
        double r[2];
        im->GetScalarRange(r);  // computed once, as a study image has it
        return im;
    }();
    return v;
}

void Histograma2d(benchmark::State& estado) {
    vtkImageData* v = volume();
    for (auto _ : estado) {
        HistogramaImagem h = calcularHistogramaImagem(v);
        benchmark::DoNotOptimize(h.bins.data());
    }
}
BENCHMARK(Histograma2d)->Unit(benchmark::kMillisecond)->UseRealTime();

void VtkImageAccumulate(benchmark::State& estado) {
    vtkImageData* v = volume();
    double r[2];
    v->GetScalarRange(r);
    for (auto _ : estado) {
        auto acc = vtkSmartPointer<vtkImageAccumulate>::New();
        acc->SetInputData(v);
        acc->SetComponentExtent(0, 511, 0, 0, 0, 0);
        acc->SetComponentOrigin(r[0], 0, 0);
        acc->SetComponentSpacing((r[1] - r[0]) / 512, 1, 1);
        acc->Update();
        benchmark::DoNotOptimize(acc->GetOutput()->GetScalarPointer());
    }
}
BENCHMARK(VtkImageAccumulate)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
