// The surface from the volume on a 512 x 512 x 500 signed 16-bit phantom
// with bone-valued structures (the head phantom's bone ring at 1500 and
// dense spheres at 3200), thresholds 400 and 3000, each of our stages
// against the same VTK filter run bare on the same input:
// - the study's source selection plus the iso-surface stage against bare
//   vtkFlyingEdges3D with the same values and switches on the same image,
//   with vtkMarchingCubes for reference;
// - every later stage of gerarMalhaLimiar against its filter bare;
// - the whole pipeline, for each stage's share;
// - the region grown from a seed in the bone ring at +-300.

#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "volume/CVolumeCTR.h"
#include "volume/MalhaLimiar.h"
#include "volume/SuperficieVolume.h"

#include <vtkCleanPolyData.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkMarchingCubes.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kValores[2] = {400, 3000};

// The head phantom with twelve dense spheres (radius 12 voxels) inside the
// bone ring's wall region, made once.
vtkImageData* fantasma() {
    static vtkSmartPointer<vtkImageData> im = [] {
        vtkSmartPointer<vtkImageData> i = fantasmaCabeca(kX, kY, kZ, 0.25);
        auto* p = static_cast<int16_t*>(i->GetScalarPointer());
        for (int k = 0; k < 12; ++k) {
            const double a = k * 3.14159265 / 6;
            const int cx = int(256 + 140 * std::cos(a)), cy = int(256 + 140 * std::sin(a)), cz = 60 + 30 * k;
            for (int z = cz - 12; z <= cz + 12; ++z)
                for (int y = cy - 12; y <= cy + 12; ++y)
                    for (int x = cx - 12; x <= cx + 12; ++x)
                        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz) <= 144)
                            p[(int64_t(z) * kY + y) * kX + x] = 3200;
        }
        return i;
    }();
    return im;
}

// A study whose volume mapper reads the phantom, without crop.
CVolumeCTR& estudo() {
    static std::unique_ptr<CVolumeCTR> e = [] {
        auto s = std::make_unique<CVolumeCTR>();
        s->mapperVolume->SetInputData(fantasma());
        return s;
    }();
    return *e;
}

// The stages' inputs, each the previous stage's output, made once.
struct Etapas {
    vtkSmartPointer<vtkPolyData> iso, normais, limpa, suave, regiao, triangulos;
};
const Etapas& etapas() {
    static const Etapas e = [] {
        Etapas r;
        r.iso = malhaLimiar::isoSuperficie(fantasma(), kValores, 2);
        r.normais = malhaLimiar::normais(r.iso, 60);
        r.limpa = malhaLimiar::limpar(r.normais);
        r.suave = malhaLimiar::suavizarMalha(r.limpa);
        r.regiao = malhaLimiar::maiorRegiao(r.suave);
        r.triangulos = malhaLimiar::triangular(r.regiao);
        return r;
    }();
    return e;
}

void contarTriangulos(benchmark::State& s, vtkPolyData* m) {
    s.counters["triangulos"] = double(m ? m->GetNumberOfPolys() : 0);
}

// --- source selection and iso-surface -------------------------------------------

void BM_FonteEIsoSuperficie(benchmark::State& s) {
    estudo();
    for (auto _ : s) {
        FonteSuperficie f = estudo().fonteSuperficie(true);
        vtkSmartPointer<vtkPolyData> m = malhaLimiar::isoSuperficie(f.imagem, kValores, 2);
        benchmark::DoNotOptimize(m.Get());
        s.PauseTiming();
        contarTriangulos(s, m);
        m = nullptr;
        s.ResumeTiming();
    }
}

/// The bare filter, set by `ajustar`, on `entrada`, timed up to its output.
template <class Filtro, class Entrada, class Ajuste>
void filtroPuro(benchmark::State& s, Entrada* entrada, Ajuste ajustar) {
    for (auto _ : s) {
        vtkNew<Filtro> f;
        ajustar(f.Get());
        f->SetInputData(entrada);
        f->Update();
        benchmark::DoNotOptimize(f->GetOutput());
        s.PauseTiming();
        contarTriangulos(s, f->GetOutput());
        f->GetOutput()->Initialize();
        s.ResumeTiming();
    }
}

void BM_FlyingEdges3DPuro(benchmark::State& s) {
    filtroPuro<vtkFlyingEdges3D>(s, fantasma(), [](vtkFlyingEdges3D* f) {
        f->SetNumberOfContours(2);
        f->SetValue(0, kValores[0]);
        f->SetValue(1, kValores[1]);
        f->ComputeNormalsOff();
        f->ComputeGradientsOff();
        f->ComputeScalarsOff();
    });
}

void BM_MarchingCubesReferencia(benchmark::State& s) {
    filtroPuro<vtkMarchingCubes>(s, fantasma(), [](vtkMarchingCubes* f) {
        f->SetValue(0, kValores[0]);
        f->SetValue(1, kValores[1]);
    });
}

// --- the later stages: ours and the bare filter on the same input ------------------

template <class Nosso>
void etapaNossa(benchmark::State& s, vtkPolyData* entrada, Nosso nosso) {
    for (auto _ : s) {
        vtkSmartPointer<vtkPolyData> m = nosso(entrada);
        benchmark::DoNotOptimize(m.Get());
        s.PauseTiming();
        contarTriangulos(s, m);
        m = nullptr;
        s.ResumeTiming();
    }
}

template <class Filtro, class Ajuste>
void etapaPura(benchmark::State& s, vtkPolyData* entrada, Ajuste ajustar) {
    filtroPuro<Filtro>(s, entrada, ajustar);
}

void BM_Normais_Nosso(benchmark::State& s) {
    etapaNossa(s, etapas().iso, [](vtkPolyData* m) { return malhaLimiar::normais(m, 60); });
}
void BM_Normais_VtkPuro(benchmark::State& s) {
    etapaPura<vtkPolyDataNormals>(s, etapas().iso, [](vtkPolyDataNormals* f) { f->SetFeatureAngle(60); });
}
void BM_Limpar_Nosso(benchmark::State& s) {
    etapaNossa(s, etapas().normais, [](vtkPolyData* m) { return malhaLimiar::limpar(m); });
}
void BM_Limpar_VtkPuro(benchmark::State& s) {
    etapaPura<vtkCleanPolyData>(s, etapas().normais, [](vtkCleanPolyData*) {});
}
void BM_SuavizarMalha_Nosso(benchmark::State& s) {
    etapaNossa(s, etapas().limpa, [](vtkPolyData* m) { return malhaLimiar::suavizarMalha(m); });
}
void BM_SuavizarMalha_VtkPuro(benchmark::State& s) {
    etapaPura<vtkWindowedSincPolyDataFilter>(s, etapas().limpa, [](vtkWindowedSincPolyDataFilter* f) {
        f->NonManifoldSmoothingOn();
        f->NormalizeCoordinatesOn();
    });
}
void BM_MaiorRegiao_Nosso(benchmark::State& s) {
    etapaNossa(s, etapas().suave, [](vtkPolyData* m) { return malhaLimiar::maiorRegiao(m); });
}
void BM_MaiorRegiao_VtkPuro(benchmark::State& s) {
    etapaPura<vtkPolyDataConnectivityFilter>(
        s, etapas().suave, [](vtkPolyDataConnectivityFilter* f) { f->SetExtractionModeToLargestRegion(); });
}
void BM_Triangular_Nosso(benchmark::State& s) {
    etapaNossa(s, etapas().regiao, [](vtkPolyData* m) { return malhaLimiar::triangular(m); });
}
void BM_Triangular_VtkPuro(benchmark::State& s) {
    etapaPura<vtkTriangleFilter>(s, etapas().regiao, [](vtkTriangleFilter* f) {
        f->PassVertsOff();
        f->PassLinesOff();
    });
}
void BM_Volume_Nosso(benchmark::State& s) {
    vtkPolyData* m = etapas().triangulos;
    for (auto _ : s) benchmark::DoNotOptimize(malhaLimiar::volumeFechado(m));
}
void BM_Volume_VtkPuro(benchmark::State& s) {
    vtkPolyData* m = etapas().triangulos;
    for (auto _ : s) {
        vtkNew<vtkMassProperties> f;
        f->SetInputData(m);
        f->Update();
        benchmark::DoNotOptimize(f->GetVolume());
    }
}
void BM_Girar_Nosso(benchmark::State& s) {
    etapaNossa(s, etapas().triangulos, [](vtkPolyData* m) { return malhaLimiar::girar(m, true, false); });
}
void BM_Girar_VtkPuro(benchmark::State& s) {
    vtkNew<vtkTransform> t;
    t->RotateX(180);
    etapaPura<vtkTransformPolyDataFilter>(s, etapas().triangulos,
                                          [&t](vtkTransformPolyDataFilter* f) { f->SetTransform(t); });
}

// --- the whole pipeline and the region growth ----------------------------------------

void BM_GerarMalhaLimiar_Total(benchmark::State& s) {
    fantasma();
    for (auto _ : s) {
        vtkNew<vtkPolyData> saida;
        benchmark::DoNotOptimize(
            gerarMalhaLimiar(fantasma(), kValores[0], kValores[1], true, saida, 0, 0, false, 60, false));
        s.PauseTiming();
        contarTriangulos(s, saida);
        saida->Initialize();
        s.ResumeTiming();
    }
}

void BM_CrescerRegiaoOsso300(benchmark::State& s) {
    vtkImageData* im = fantasma();
    // In the bone ring's wall (radius 180 from the axis), mid-height.
    const int semente[3] = {256 + 180, 256, 250};
    auto mascara = vtkSmartPointer<vtkImageData>::New();
    mascara->SetExtent(im->GetExtent());
    mascara->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    for (auto _ : s) {
        const long long n = crescerRegiao(im, semente, 300, 300, mascara);
        benchmark::DoNotOptimize(n);
        s.counters["voxels"] = double(n);
    }
}

#define OZRA_ETAPA(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(1)->ReportAggregatesOnly(true)

OZRA_ETAPA(BM_FonteEIsoSuperficie);
OZRA_ETAPA(BM_FlyingEdges3DPuro);
OZRA_ETAPA(BM_MarchingCubesReferencia);
OZRA_ETAPA(BM_Normais_Nosso);
OZRA_ETAPA(BM_Normais_VtkPuro);
OZRA_ETAPA(BM_Limpar_Nosso);
OZRA_ETAPA(BM_Limpar_VtkPuro);
OZRA_ETAPA(BM_SuavizarMalha_Nosso);
OZRA_ETAPA(BM_SuavizarMalha_VtkPuro);
OZRA_ETAPA(BM_MaiorRegiao_Nosso);
OZRA_ETAPA(BM_MaiorRegiao_VtkPuro);
OZRA_ETAPA(BM_Triangular_Nosso);
OZRA_ETAPA(BM_Triangular_VtkPuro);
OZRA_ETAPA(BM_Volume_Nosso);
OZRA_ETAPA(BM_Volume_VtkPuro);
OZRA_ETAPA(BM_Girar_Nosso);
OZRA_ETAPA(BM_Girar_VtkPuro);
OZRA_ETAPA(BM_GerarMalhaLimiar_Total);
OZRA_ETAPA(BM_CrescerRegiaoOsso300);

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1800);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
