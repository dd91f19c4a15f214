// The brush engine on a 512 x 512 x 500 unsigned 8-bit mask (0.3 mm voxels,
// 131 MB), in one run:
// - Dab/2 and Dab/5: one modifying dab of radius 2 and 5 mm (paint and
//   erase in turn at points along a path, each one its own stroke, the
//   "[PAN-PERF]" line written, an empty mask-modified callback), the worker
//   idle; DabDuranteReconstrucao: the same inside the labelled block while
//   the worker rebuilds its surface without pause (the rebuilds done are a
//   counter); the 50th, 99th percentile
//   and the largest time of a dab are counters (microseconds);
//   DabNu: the bare baseline, the same sphere written into the bytes with no
//   lock, history or line;
// - Historia: 20 strokes of 100 dabs of 5 mm spread over the mask, then 20
//   undos and 20 redos: the bytes both histories hold (counter, and its
//   ratio to the mask's bytes) and the median times of SaveUndoSnapshot,
//   Undo and Redo;
// - ReconstructMesh: the rebuild of the mask with a tube and a ball inside a
//   200^3 block, against CadeiaNua, the bare chain of the same VTK filters
//   and parameters on that block, and PisoFlyingEdgesSinc, bare
//   vtkFlyingEdges3D + vtkWindowedSincPolyDataFilter on the block (the
//   floor, not a goal).
//
// HOME is a temporary folder of the run, so the performance lines go there.

#include "comum/ExecucaoBanco.h"
#include "segmentation/CDynamicSegEngine.h"
#include "segmentation/nucleo/SuperficieMascara.h"
#include "segmentation/nucleo/TrabalhadorPeriodico.h"
#include "support/CadeiaMascaraVtk.h"
#include "support/MotorPincelTeste.h"

#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kEsp = 0.3;
int g_estudo = 0;
CVolumeCTR* estudo() {
    return reinterpret_cast<CVolumeCTR*>(&g_estudo);
}

vtkSmartPointer<vtkImageData> mascaraVazia() {
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(kX, kY, kZ);
    m->SetSpacing(kEsp, kEsp, kEsp);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    std::memset(m->GetScalarPointer(), 0, static_cast<std::size_t>(kX) * kY * kZ);
    return m;
}

// The block of the surface benchmarks: voxels 156..355 on every axis.
constexpr int kBloco0 = 156, kBloco = 200;

/// The tube (along x, radius 18 voxels) and the ball (radius 40 voxels),
/// labelled 5, well inside the block.
void tuboEBola(vtkImageData* m) {
    auto* v = static_cast<unsigned char*>(m->GetScalarPointer());
    const double c = kBloco0 + kBloco / 2.0;
    for (int z = kBloco0; z < kBloco0 + kBloco; ++z)
        for (int y = kBloco0; y < kBloco0 + kBloco; ++y)
            for (int x = kBloco0; x < kBloco0 + kBloco; ++x) {
                const double ty = y - c - 20, tz = z - c;
                const double bx = x - c + 30, by = y - c + 25, bz = z - c;
                if ((std::fabs(x - c) < 85 && ty * ty + tz * tz < 18 * 18) || bx * bx + by * by + bz * bz < 40 * 40)
                    v[(static_cast<std::size_t>(z) * kY + y) * kX + x] = 5;
            }
}

vtkImageData* mascaraComFormas() {
    static vtkSmartPointer<vtkImageData> m = [] {
        vtkSmartPointer<vtkImageData> im = mascaraVazia();
        tuboEBola(im);
        return im;
    }();
    return m;
}

/// The block cut out of the mask (same origin and spacing, its extent).
vtkImageData* bloco() {
    static vtkSmartPointer<vtkImageData> b = [] {
        auto im = vtkSmartPointer<vtkImageData>::New();
        im->SetSpacing(kEsp, kEsp, kEsp);
        im->SetExtent(kBloco0, kBloco0 + kBloco - 1, kBloco0, kBloco0 + kBloco - 1, kBloco0, kBloco0 + kBloco - 1);
        im->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        for (int z = 0; z < kBloco; ++z)
            for (int y = 0; y < kBloco; ++y)
                std::memcpy(static_cast<unsigned char*>(im->GetScalarPointer(kBloco0, kBloco0 + y, kBloco0 + z)),
                            mascaraComFormas()->GetScalarPointer(kBloco0, kBloco0 + y, kBloco0 + z), kBloco);
        return im;
    }();
    return b;
}

void percentis(benchmark::State& s, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    s.counters["p50_us"] = us[us.size() / 2];
    s.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    s.counters["max_us"] = us.back();
}

/// The dab's centre number `i` of a path that wanders through the cube of
/// `lado` mm from `inicio` mm on every axis.
void centro(int i, double p[3], double inicio = 20, double lado = 110) {
    p[0] = inicio + std::fmod(i * 1.7, lado);
    p[1] = inicio + std::fmod(i * 0.9, lado);
    p[2] = inicio + std::fmod(i * 0.6, lado);
}

void medirDabs(benchmark::State& s, CDynamicSegEngine& motor, double raio, double inicio = 20, double lado = 110) {
    std::vector<double> us;
    us.reserve(100000);
    int i = 0;
    for (auto _ : s) {
        double p[3];
        centro(i / 2, p, inicio, lado);
        // Paint, then erase the same place: every dab changes voxels.
        const BrushMode modo = i % 2 ? BrushMode::Erase : BrushMode::Paint;
        ++i;
        const auto t0 = std::chrono::steady_clock::now();
        const bool mudou = motor.ApplyBrush(p, raio, 5, modo);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (!mudou) s.SkipWithError("a dab that changed nothing");
    }
    percentis(s, us);
}

void Dab(benchmark::State& s) {
    auto motor = CDynamicSegEngineTeste::novo();
    CDynamicSegEngineTeste::worker(*motor).parar();
    vtkSmartPointer<vtkImageData> m = mascaraVazia();
    motor->Initialize(estudo(), m);
    motor->SetMaskModifiedCallback([](vtkImageData*) {});
    motor->SaveUndoSnapshot();
    medirDabs(s, *motor, static_cast<double>(s.range(0)));
}
BENCHMARK(Dab)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(iteracoesBanco(4000));

void DabDuranteReconstrucao(benchmark::State& s) {
    auto motor = CDynamicSegEngineTeste::novo();
    vtkSmartPointer<vtkImageData> m = mascaraVazia();
    tuboEBola(m);
    motor->Initialize(estudo(), m);
    motor->SetMaskModifiedCallback([](vtkImageData*) {});
    motor->SaveUndoSnapshot();
    std::atomic<int> reconstrucoes{0};
    motor->SetResultCallback([&](vtkPolyData*) { ++reconstrucoes; });
    // The dabs, inside the labelled block, keep the mesh dirty: the worker
    // rebuilds the block's surface again and again meanwhile.
    medirDabs(s, *motor, static_cast<double>(s.range(0)), kBloco0 * kEsp + 5, kBloco * kEsp - 10);
    s.counters["reconstrucoes"] = reconstrucoes.load();
    motor->SetResultCallback(nullptr);
}
// Long enough for a few rebuilds of the block (about a second each here).
BENCHMARK(DabDuranteReconstrucao)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(iteracoesBanco(100000));
BENCHMARK(DabDuranteReconstrucao)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(iteracoesBanco(20000));

void DabNu(benchmark::State& s) {
    vtkSmartPointer<vtkImageData> m = mascaraVazia();
    auto* v = static_cast<unsigned char*>(m->GetScalarPointer());
    const double r = static_cast<double>(s.range(0));
    std::vector<double> us;
    int i = 0;
    for (auto _ : s) {
        double p[3];
        centro(i / 2, p);
        const unsigned char valor = i % 2 ? 0 : 5;
        ++i;
        const auto t0 = std::chrono::steady_clock::now();
        int c[3], rv[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = static_cast<int>(p[k] / kEsp + 0.5);
            rv[k] = static_cast<int>(r / kEsp);
        }
        for (int z = std::max(c[2] - rv[2] - 1, 0); z <= std::min(c[2] + rv[2] + 1, kZ - 1); ++z)
            for (int y = std::max(c[1] - rv[1] - 1, 0); y <= std::min(c[1] + rv[1] + 1, kY - 1); ++y)
                for (int x = std::max(c[0] - rv[0] - 1, 0); x <= std::min(c[0] + rv[0] + 1, kX - 1); ++x) {
                    const double a = (x - c[0]) * kEsp, b = (y - c[1]) * kEsp, d = (z - c[2]) * kEsp;
                    if (a * a + b * b + d * d <= r * r) v[(static_cast<std::size_t>(z) * kY + y) * kX + x] = valor;
                }
        benchmark::ClobberMemory();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    percentis(s, us);
}
BENCHMARK(DabNu)->Arg(2)->Arg(5)->Unit(benchmark::kMicrosecond)->Iterations(iteracoesBanco(4000));

void Historia(benchmark::State& s) {
    for (auto _ : s) {
        auto motor = CDynamicSegEngineTeste::novo();
        CDynamicSegEngineTeste::worker(*motor).parar();
        vtkSmartPointer<vtkImageData> m = mascaraVazia();
        motor->Initialize(estudo(), m);
        const std::size_t antes = mallinfo2().uordblks;
        std::vector<double> salvar, desfazer, refazer;
        for (int traco = 0; traco < 20; ++traco) {
            // Each stroke a line of 100 dabs across the mask, 1.8 mm apart.
            double p[3] = {10 + 7.0 * traco, 10 + 5.0 * (traco % 5), 15 + 6.5 * traco};
            motor->BeginBrushStroke();
            auto t0 = std::chrono::steady_clock::now();
            motor->SaveUndoSnapshot();
            salvar.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
            for (int d = 0; d < 100; ++d) {
                p[1] += 1.8;
                if (p[1] > 140) p[1] -= 130;
                motor->ApplyBrush(p, 5, 5, BrushMode::Paint);
            }
            motor->EndBrushStroke();
        }
        const double bytesTracos = static_cast<double>(mallinfo2().uordblks - antes);
        for (int k = 0; k < 20; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            motor->Undo();
            desfazer.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        const double bytesDesfeitos = static_cast<double>(mallinfo2().uordblks - antes);
        for (int k = 0; k < 20; ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            motor->Redo();
            refazer.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        const double mascaraBytes = static_cast<double>(kX) * kY * kZ;
        const double maximo = std::max(bytesTracos, bytesDesfeitos);
        auto mediana = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        s.counters["historia_MB"] = maximo / 1e6;
        s.counters["historia_por_mascara"] = maximo / mascaraBytes;
        s.counters["SaveUndoSnapshot_us"] = mediana(salvar);
        s.counters["Undo_us"] = mediana(desfazer);
        s.counters["Redo_us"] = mediana(refazer);
    }
}
BENCHMARK(Historia)->Unit(benchmark::kMillisecond)->Iterations(iteracoesBanco(3));

void ReconstructMesh(benchmark::State& s) {
    // The worker stays idle (nothing marks the mesh dirty); the rebuild runs
    // here.
    auto motor = CDynamicSegEngineTeste::novo();
    motor->Initialize(estudo(), mascaraComFormas());
    vtkIdType pontos = 0;
    for (auto _ : s) {
        CDynamicSegEngineTeste::reconstruir(*motor);
        vtkSmartPointer<vtkPolyData> malha = motor->TakePendingMesh();
        pontos = malha ? malha->GetNumberOfPoints() : 0;
    }
    s.counters["pontos"] = static_cast<double>(pontos);
}
BENCHMARK(ReconstructMesh)->Unit(benchmark::kMillisecond)->Iterations(iteracoesBanco(8));

void CadeiaNua(benchmark::State& s) {
    vtkImageData* b = bloco();
    const double mag[3] = {1, 1, 1};
    vtkIdType pontos = 0;
    for (auto _ : s) pontos = ozra::teste::cadeiaMascaraVtk(b, 5, mag)->GetNumberOfPoints();
    s.counters["pontos"] = static_cast<double>(pontos);
}
BENCHMARK(CadeiaNua)->Unit(benchmark::kMillisecond)->Iterations(iteracoesBanco(8));

void PisoFlyingEdgesSinc(benchmark::State& s) {
    vtkImageData* b = bloco();
    for (auto _ : s) {
        vtkNew<vtkFlyingEdges3D> contorno;
        contorno->SetInputData(b);
        contorno->SetValue(0, 2.5);
        contorno->ComputeNormalsOff();
        contorno->ComputeGradientsOff();
        contorno->ComputeScalarsOff();
        vtkNew<vtkWindowedSincPolyDataFilter> sinc;
        sinc->SetInputConnection(contorno->GetOutputPort());
        sinc->SetNumberOfIterations(28);
        sinc->SetPassBand(0.03);
        sinc->NormalizeCoordinatesOn();
        sinc->Update();
        benchmark::DoNotOptimize(sinc->GetOutput()->GetNumberOfPoints());
    }
}
BENCHMARK(PisoFlyingEdgesSinc)->Unit(benchmark::kMillisecond)->Iterations(iteracoesBanco(8));

}  // namespace

int main(int argc, char** argv) {
    // The performance lines go to a base folder of this run.
    char modelo[] = "/tmp/bench_pincel_XXXXXX";
    const char* pasta = ::mkdtemp(modelo);
    if (pasta) {
        ::setenv("HOME", pasta, 1);
        const std::string quz = std::string(pasta) + "/quz";
        ::mkdir(quz.c_str(), 0700);
        ::mkdir((quz + "/3d").c_str(), 0700);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The folder goes with the run: every run would leave one behind.
    if (pasta) std::filesystem::remove_all(pasta);
    return 0;
}
