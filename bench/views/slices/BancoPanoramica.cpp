// The panoramic over a 512 x 512 x 500 signed 16-bit volume (0.25 mm
// voxels), 1000 x 500 texels along a U-shaped arch curve of about 210 mm,
// a 50 mm high sheet and a 12 mm slab (48 samples per texel), in a
// 1000 x 500 offscreen pane (run under Xvfb):
// - the blend of the slab (what a thickness or projection change costs)
//   against (a) a flat slab of the same sample count resliced by
//   vtkImageReslice (mean of 48 slices) and (b) vtkProbeFilter at the same
//   24 million points along the sheet's normals (the points made once), then
//   averaged per texel (the flat slab also turned 30 degrees, VTK's general
//   reslice path); and against (c) the shader route: VTK's GPU ray
//   caster over the same 12 mm slab with the same sample step, in the same
//   pane (the volume uploaded once before timing);
// - a curve-point move to the new panoramic on screen against the flat
//   slab resliced and shown;
// - a window/level change and a plain frame.
// Each runs with VTK's SMP back end as installed (threads/0) and with one
// thread (threads/1).

#include "comum/VistasBanco.h"

#include "app/RegistroPonto.h"
#include "comum/CurvaArcoBanco.h"
#include "comum/EstudoBanco.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "comum/PanoramicaBanco.h"
#include "views/slices/CAmostradorSuperficie.h"
#include "views/slices/PanControle.h"

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkMultiThreader.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkProbeFilter.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct Ambiente {
    Ambiente() : estudo(fantasmaCabeca(kX, kY, kZ, kEspacamento)), janela(janelaPan()) {
        pan = estudo.criarPanoramica(janela, nullptr);
        pan->setAlturaPan(kAlturaPan);
        pan->setAlturaCurva(kZ * kEspacamento / 2);
        pan->setJanelaNivelPan(2000, 500);
        pan->pontosCurva(&curva.lista);
        pan->mapeadorPan->setDimensoes(kTexelsS, kTexelsT);
        pan->setEspessuraPan(kEspessura);
        pan->gerarSpline();
        pan->montarCortes(true);
    }
    vtkImageData* imagem() { return estudo.imagem(); }
    EstudoBanco estudo;
    vtkSmartPointer<vtkRenderWindow> janela;
    PanControle* pan = nullptr;
    CurvaArcoBanco curva{kX * kEspacamento / 2};
};

Ambiente& ambiente() {
    static Ambiente* a = new Ambiente();  // lives to the end of the process
    return *a;
}

void usarThreads(benchmark::State& s) {
    const int n = static_cast<int>(s.range(0));
    vtkSMPTools::Initialize(n);
    vtkMultiThreader::SetGlobalMaximumNumberOfThreads(n);
}

// --- the slab -------------------------------------------------------------------

void BM_PanMistura(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    CAmostradorSuperficie* m = ambiente().pan->mapeadorPan;
    for (auto _ : s) {
        m->Modified();
        m->Update();
        benchmark::DoNotOptimize(m->GetOutput()->GetScalarPointer());
    }
    s.counters["amostras"] = static_cast<double>(kTexelsS) * kTexelsT * m->deslocamentosMistura().size();
}

void BM_PanAmostragemCompleta(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    PanControle& p = *ambiente().pan;
    for (auto _ : s) {
        p.gerarSuperficie(kAlturaPan);
        p.mapeadorPan->setSonda(p.superficie);
        p.mapeadorPan->Update();
        benchmark::DoNotOptimize(p.mapeadorPan->GetOutput()->GetScalarPointer());
    }
}

void BM_BaseResliceSlab(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    auto eixos = vtkSmartPointer<vtkMatrix4x4>::New();
    auto r = fatiaPlana(ambiente().imagem(), eixos);
    long i = 0;
    for (auto _ : s) {
        eixos->SetElement(1, 3, kY * kEspacamento / 2 + (i++ % 2) * kEspacamento);
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
}

/// The same flat slab turned 30 degrees about z: VTK's general reslice
/// path, where the straight one takes separable per-axis weights.
void BM_BaseResliceSlabObliquo(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    auto eixos = vtkSmartPointer<vtkMatrix4x4>::New();
    auto r = fatiaPlana(ambiente().imagem(), eixos);
    const double a = vtkMath::RadiansFromDegrees(30.0), c = kX * kEspacamento / 2;
    const double meia = kTexelsS * 0.12 / 2;
    // Columns: along the slab (x turned), up (z), across (y turned).
    const double linhas[4][4] = {{std::cos(a), 0, -std::sin(a), c - meia * std::cos(a)},
                                 {std::sin(a), 0, std::cos(a), c - meia * std::sin(a)},
                                 {0, 1, 0, kZ * kEspacamento / 2 - kAlturaPan / 2},
                                 {0, 0, 0, 1}};
    eixos->DeepCopy(&linhas[0][0]);
    long i = 0;
    for (auto _ : s) {
        eixos->SetElement(2, 3, kZ * kEspacamento / 2 - kAlturaPan / 2 + (i++ % 2) * kEspacamento);
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
}

void BM_BaseProbeNormais(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    Ambiente& a = ambiente();
    CAmostradorSuperficie* m = a.pan->mapeadorPan;
    const std::vector<double> d = m->deslocamentosMistura();
    const int n = static_cast<int>(d.size());
    auto pts = vtkSmartPointer<vtkPoints>::New();
    pts->SetNumberOfPoints(static_cast<vtkIdType>(kTexelsS) * kTexelsT * n);
    vtkIdType k = 0;
    for (int it = 0; it < kTexelsT; ++it)
        for (int is = 0; is < kTexelsS; ++is) {
            double p[3] = {0, 0, 0}, nr[3] = {1, 0, 0};
            m->texel(is, it, p, nr);
            for (double o : d) pts->SetPoint(k++, p[0] + o * nr[0], p[1] + o * nr[1], p[2] + o * nr[2]);
        }
    auto sonda = vtkSmartPointer<vtkPolyData>::New();
    sonda->SetPoints(pts);
    auto probe = vtkSmartPointer<vtkProbeFilter>::New();
    probe->SetInputData(sonda);
    probe->SetSourceData(a.imagem());
    std::vector<float> media(static_cast<size_t>(kTexelsS) * kTexelsT);
    for (auto _ : s) {
        probe->Modified();
        probe->Update();
        vtkDataArray* v = probe->GetOutput()->GetPointData()->GetScalars();
        for (size_t t = 0; t < media.size(); ++t) {
            double soma = 0;
            for (int j = 0; j < n; ++j) soma += v->GetTuple1(static_cast<vtkIdType>(t) * n + j);
            media[t] = static_cast<float>(soma / n);
        }
        benchmark::DoNotOptimize(media.data());
    }
}

void BM_BaseShaderSlab(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    Ambiente& a = ambiente();
    auto janela = janelaPan();
    auto ren = vtkSmartPointer<vtkRenderer>::New();
    janela->AddRenderer(ren);
    auto mapper = vtkSmartPointer<vtkGPUVolumeRayCastMapper>::New();
    mapper->SetInputData(a.imagem());
    mapper->SetBlendModeToAverageIntensity();
    mapper->SetAutoAdjustSampleDistances(0);
    mapper->SetSampleDistance(kEspacamento);
    // The 12 mm slab across the view, the sheet's height and length.
    const double c = kX * kEspacamento / 2, zc = kZ * kEspacamento / 2;
    mapper->SetCropping(1);
    mapper->SetCroppingRegionPlanes(c - 105, c + 105, c - kEspessura / 2, c + kEspessura / 2, zc - kAlturaPan / 2,
                                    zc + kAlturaPan / 2);
    mapper->SetCroppingRegionFlagsToSubVolume();
    auto cor = vtkSmartPointer<vtkColorTransferFunction>::New();
    cor->AddRGBPoint(-1000, 0, 0, 0);
    cor->AddRGBPoint(2000, 1, 1, 1);
    auto opacidade = vtkSmartPointer<vtkPiecewiseFunction>::New();
    opacidade->AddPoint(-1000, 1);
    opacidade->AddPoint(2000, 1);
    auto prop = vtkSmartPointer<vtkVolumeProperty>::New();
    prop->SetColor(cor);
    prop->SetScalarOpacity(opacidade);
    prop->SetInterpolationTypeToLinear();
    auto volume = vtkSmartPointer<vtkVolume>::New();
    volume->SetMapper(mapper);
    volume->SetProperty(prop);
    ren->AddVolume(volume);
    vtkCamera* cam = ren->GetActiveCamera();
    cam->ParallelProjectionOn();
    cam->SetFocalPoint(c, c, zc);
    cam->SetPosition(c, c - 500, zc);
    cam->SetViewUp(0, 0, 1);
    cam->SetParallelScale(kAlturaPan / 2);
    ren->ResetCameraClippingRange();
    janela->Render();  // uploads the volume
    long i = 0;
    for (auto _ : s) {
        cam->Azimuth((i++ % 2) ? 0.01 : -0.01);
        janela->Render();
    }
}

// --- on screen ------------------------------------------------------------------

void BM_PanEdicaoCurva(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    Ambiente& a = ambiente();
    RegistroPonto* meio = a.curva.lista[a.curva.lista.size() / 2];
    long i = 0;
    for (auto _ : s) {
        meio->y += (i++ % 2) ? -0.5 : 0.5;
        a.pan->pontosCurva(nullptr);
        a.pan->gerarSpline();
        a.pan->montarCortes(false);
    }
}

void BM_BaseResliceSlabNaTela(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    resliceNaTela(s, ambiente().imagem());
}

void BM_PanJanelaNivel(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    Ambiente& a = ambiente();
    long i = 0;
    for (auto _ : s) {
        a.pan->setJanelaNivelPan((i++ % 2) ? 2000 : 2100, 500);
        a.janela->Render();
    }
}

void BM_PanQuadro(benchmark::State& s) {
    if (semTela(s)) return;
    usarThreads(s);
    Ambiente& a = ambiente();
    for (auto _ : s) a.janela->Render();
}

void registrar() {
    using Funcao = void (*)(benchmark::State&);
    const struct {
        const char* nome;
        Funcao f;
        int repeticoes;
        double tempo;
    } casos[] = {
        {"BM_PanMistura", BM_PanMistura, 5, 0.5},
        {"BM_BaseResliceSlab", BM_BaseResliceSlab, 5, 0.5},
        {"BM_BaseResliceSlabObliquo", BM_BaseResliceSlabObliquo, 5, 0.5},
        {"BM_BaseProbeNormais", BM_BaseProbeNormais, 3, 0},
        {"BM_BaseShaderSlab", BM_BaseShaderSlab, 3, 0},
        {"BM_PanAmostragemCompleta", BM_PanAmostragemCompleta, 5, 0.5},
        {"BM_PanEdicaoCurva", BM_PanEdicaoCurva, 5, 0.5},
        {"BM_BaseResliceSlabNaTela", BM_BaseResliceSlabNaTela, 5, 0.5},
        {"BM_PanJanelaNivel", BM_PanJanelaNivel, 5, 0.3},
        {"BM_PanQuadro", BM_PanQuadro, 5, 0.3},
    };
    const int threads = threadsBanco();
    for (const auto& c : casos) {
        // The slow baselines run a single pass per repetition.
        auto* b = benchmark::RegisterBenchmark(c.nome, c.f);
        b->ArgNames({"threads"})
            ->Arg(threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(repeticoesBanco(c.repeticoes))
            ->ReportAggregatesOnly(true);
        if (c.tempo > 0)
            b->MinTime(tempoBanco(c.tempo));
        else
            b->Iterations(iteracoesBanco(threads == 1 ? 1 : 2));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1000);
    return mainBancoPorThreads(argc, argv, registrar, false);
}
