// Centre lines of a 512 x 512 x 500 unsigned 8-bit mask (0.3 mm voxels)
// holding two canals, tubes of radius 1.5 mm along y on either side:
// - ContagemPura: the baseline, one bare pass over the mask's bytes
//   counting the labelled voxels;
// - LinhaInteira: the whole-mask centre line;
// - LinhasPorPeca: the centre lines per connected piece;
// - CacheInalterada: the panoramic's line of a mask that did not change
//   (what a curve edit's panoramic refresh costs for the canal).

#include "volume/LinhaCentralCanal.h"

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

vtkImageData* mascara() {
    static vtkSmartPointer<vtkImageData> m = [] {
        auto im = vtkSmartPointer<vtkImageData>::New();
        im->SetDimensions(512, 512, 500);
        im->SetSpacing(0.3, 0.3, 0.3);
        im->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        auto* p = static_cast<unsigned char*>(im->GetScalarPointer());
        std::fill(p, p + im->GetNumberOfPoints(), 0);
        // Each canal runs along y from 100 to 400 and curves gently in x and z.
        for (int lado : {0, 1})
            for (int y = 100; y <= 400; ++y) {
                const double cx = (lado ? 380 : 130) + 10 * std::sin(y / 60.0);
                const double cz = 180 + 15 * std::cos(y / 80.0);
                for (int z = static_cast<int>(cz) - 6; z <= static_cast<int>(cz) + 6; ++z)
                    for (int x = static_cast<int>(cx) - 6; x <= static_cast<int>(cx) + 6; ++x)
                        if ((x - cx) * (x - cx) + (z - cz) * (z - cz) <= 25)
                            *static_cast<unsigned char*>(im->GetScalarPointer(x, y, z)) = 5;
            }
        return im;
    }();
    return m;
}

void ContagemPura(benchmark::State& s) {
    vtkImageData* m = mascara();
    const auto* p = static_cast<const unsigned char*>(m->GetScalarPointer());
    const vtkIdType n = m->GetNumberOfPoints();
    // Row-sized blocks with a 32-bit sum, so the compiler vectorises it.
    constexpr vtkIdType kBloco = 512;
    for (auto _ : s) {
        long long c = 0;
        for (vtkIdType i = 0; i < n; i += kBloco) {
            const unsigned char* r = p + i;
            std::uint32_t b = 0;
            for (vtkIdType k = 0; k < kBloco; ++k) b += static_cast<std::uint32_t>((r[k] == 5) | (r[k] == 1));
            c += b;
        }
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(ContagemPura)->Unit(benchmark::kMillisecond);

void LinhaInteira(benchmark::State& s) {
    vtkImageData* m = mascara();
    for (auto _ : s) {
        auto l = extrairLinhaCentralCanal(m, true);
        benchmark::DoNotOptimize(l->GetNumberOfPoints());
    }
}
BENCHMARK(LinhaInteira)->Unit(benchmark::kMillisecond);

void LinhasPorPeca(benchmark::State& s) {
    vtkImageData* m = mascara();
    for (auto _ : s) {
        auto l = extrairLinhasCentraisCanal(m, true);
        if (l.size() != 2) s.SkipWithError("two canals expected");
        benchmark::DoNotOptimize(l.size());
    }
}
BENCHMARK(LinhasPorPeca)->Unit(benchmark::kMillisecond);

void CacheInalterada(benchmark::State& s) {
    vtkImageData* m = mascara();
    CCacheLinhaCanal cache;
    cache.linha(m);
    for (auto _ : s) benchmark::DoNotOptimize(cache.linha(m));
    if (cache.calculos() != 1) s.SkipWithError("the unchanged mask was swept again");
}
BENCHMARK(CacheInalterada)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
