// The cephalometric analysis on a study with a catalogue of 300 landmark
// definitions, 150 of them marked, and 60 angle factors of four points:
// - Fatores: the 60 factors evaluated by the study (catalogue look-ups,
//   marked-point look-ups, the angle), as an analysis table asks them;
//   FatoresNus: the baseline, the same 60 angles from the same positions
//   in a plain array, acos of the normalised dot product.
// - Plano: one analysis plane drawn in its three forms (filled, outline,
//   slice views, the study holding a slice-view set without views) and
//   brought up to date; PlanoVtk: the baseline, a bare
//   vtkPlaneSource of the same size and resolution clipped by a vtkBox the
//   same three ways.

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontoCalculado.h"
#include "stores/CPontosPST.h"
#include "stores/Ponto.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>

#include <vtkActor.h>
#include <vtkBox.h>
#include <vtkClipPolyData.h>
#include <vtkMapper.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Measures what the study adds on top of bare arithmetic and bare VTK when it evaluates angle
// factors and draws a plane. Fatores, FatoresNus and Plano share one study, built at the first
// call of estudo() and kept until the process ends, while PlanoVtk works from its own constants.
// Plano attaches the 3D view and the slice set on its first run and empties the drawing lists in
// every iteration. The plane's points and bounds are written out separately for Plano and
// PlanoVtk, so a change to one has to be made in the other.
constexpr int kDefinidos = 300, kMarcados = 150, kFatores = 60;

struct Estudo {
    std::unique_ptr<CVolumeCTR> estudo = std::make_unique<CVolumeCTR>();
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<CCortesMPR> cortes;  // the slice-view set, without views
    ListasPontos pontos;
    std::vector<std::array<double, 3>> posicoes;
    std::vector<std::array<int, 4>> quartetos;

    Estudo() {
        estudo->pontos = &pontos;
        for (int i = 1; i <= kDefinidos; ++i) {
            auto* p = new Ponto();
            p->id = i;
            estudo->dados->pontos()->lista << p;
        }
        // The marked ones are the last half, so every look-up walks far.
        for (int i = kDefinidos - kMarcados + 1; i <= kDefinidos; ++i) {
            // The z term alone keeps the marked points apart: id 151 lies at z 30.2 and id 300 at
            // z 60, so two different ids never share a position.
            const std::array<double, 3> q{std::sin(i) * 40, std::cos(i * 0.7) * 40, i * 0.2};
            posicoes.push_back(q);
            auto* r = new RegistroPonto();
            r->id = i;
            definirPonto(r, q[0], q[1], q[2]);
            pontos.lista1 << r;
        }
        for (int f = 0; f < kFatores; ++f) {
            const int base = kDefinidos - kMarcados + 1;
            // The offsets wrap within the marked ids 151 to 300; f = 0 gives 151, 154, 156 and
            // 160. For f below 60 the first two ids differ and so do the last two, which keeps
            // both difference vectors in FatoresNus from being zero. The last two first coincide
            // at f = 74 (both offsets are 67), so a kFatores of 75 or more needs other
            // multipliers.
            const std::array<int, 4> ids{base + (f * 7) % kMarcados, base + (f * 11 + 3) % kMarcados,
                                         base + (f * 13 + 5) % kMarcados, base + (f * 17 + 9) % kMarcados};
            quartetos.push_back(ids);
            auto* d = new CPontoCalculado();
            d->id = 1000 + f;
            d->tipoCalculo = 31;
            d->ponto1 = ids[0];
            d->ponto2 = ids[1];
            d->ponto3 = ids[2];
            d->ponto4 = ids[3];
            estudo->dados->fatores()->lista << d;
        }
        // These upper bounds equal the 160 of the box b in PlanoVtk, which keeps the two planes
        // comparable.
        estudo->limites[1] = estudo->limites[3] = estudo->limites[5] = 160;
    }
    // The drawings go first, while both views still exist, and the study's plain pointers are
    // nulled before the views behind them are destroyed. Both views are null if Plano was never
    // run, which reset accepts. qDeleteAll frees the records but leaves their pointers in the
    // list, hence the clear.
    ~Estudo() {
        if (estudo) {
            estudo->limparDesenhosAnalise();
            estudo->volume3d = nullptr;
            estudo->cortes = nullptr;
        }
        cortes.reset();
        vista.reset();
        qDeleteAll(pontos.lista1);
        pontos.lista1.clear();
    }
    // Valid only for marked ids: 151 maps to index 0 and 300 to index 149, with no range check.
    const std::array<double, 3>& posicao(int id) const { return posicoes[id - (kDefinidos - kMarcados + 1)]; }
};

// Being a local static, the study is built at the first call, after main has made the application
// object, and not during static initialisation. The benchmarks call it before their loops, so
// building it is not timed.
Estudo& estudo() {
    static Estudo e;
    return e;
}

void Fatores(benchmark::State& state) {
    Estudo& e = estudo();
    const QList<CPontoCalculado*>& fatores = e.estudo->dados->fatores()->lista;
    for (auto _ : state) {
        double soma = 0;
        for (const CPontoCalculado* f : fatores) soma += e.estudo->calcularFatores(f);
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kFatores);
}
BENCHMARK(Fatores)->Unit(benchmark::kMicrosecond);

void FatoresNus(benchmark::State& state) {
    Estudo& e = estudo();
    for (auto _ : state) {
        double soma = 0;
        for (const auto& q : e.quartetos) {
            const auto &a = e.posicao(q[0]), &b = e.posicao(q[1]), &c = e.posicao(q[2]), &d = e.posicao(q[3]);
            const double u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
            const double v[3] = {c[0] - d[0], c[1] - d[1], c[2] - d[2]};
            const double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
            const double nv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            // Divides by both lengths without a zero check, relying on the way the id quartets are
            // chosen.
            soma += std::acos((u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (nu * nv)) * 180 / 3.14;
        }
        benchmark::DoNotOptimize(soma);
    }
    state.SetItemsProcessed(state.iterations() * kFatores);
}
BENCHMARK(FatoresNus)->Unit(benchmark::kMicrosecond);

void Plano(benchmark::State& state) {
    Estudo& e = estudo();
    // The library may call this function several times while it settles the iteration count, so
    // the views are built once and kept. The study gets plain pointers; ownership stays with
    // Estudo.
    if (!e.vista) {
        e.vista = std::make_unique<CVolume3d>(e.estudo.get());
        e.estudo->volume3d = e.vista.get();
        e.cortes = std::make_unique<CCortesMPR>(e.estudo.get());
        e.estudo->cortes = e.cortes.get();
    }
    CPontoCalculado fator;
    fator.id = 1;
    const Ponto3d p1{10, 10, 30}, p2{20, 10, 34}, p3{10, 20, 30};
    for (auto _ : state) {
        e.estudo->desenharPlanoFator(p1, p2, p3, &fator, true, false);
        e.estudo->desenharPlanoFator(p1, p2, p3, &fator, true, true);
        e.estudo->desenharPlanoFator(p1, p2, p3, &fator, false, false);
        vtkIdType celulas = 0;
        for (vtkProp* p : e.estudo->desenhosAnalise3d + e.estudo->desenhosAnaliseCortes) {
            vtkMapper* m = vtkActor::SafeDownCast(p)->GetMapper();
            // Nothing is rendered here, so the update makes the pipeline compute whatever is still
            // pending, and the cell count is read from a current input.
            m->Update();
            celulas += m->GetInput()->GetNumberOfCells();
        }
        benchmark::DoNotOptimize(celulas);
        state.counters["celulas"] = static_cast<double>(celulas);
        // Clearing is left out of the time, but it has to happen: drawings left in the lists would
        // be counted again in the next iteration.
        state.PauseTiming();
        e.estudo->limparDesenhosAnalise();
        state.ResumeTiming();
    }
}
BENCHMARK(Plano)->Unit(benchmark::kMillisecond);

void PlanoVtk(benchmark::State& state) {
    const double b[6] = {0, 160, 0, 160, 0, 160};
    const double largo[6] = {-1, 161, -1, 161, -1, 161};
    for (auto _ : state) {
        vtkIdType celulas = 0;
        // Form 0 is clipped once by the exact box. Forms 1 and 2 are clipped by a box one unit
        // wider on each side and then by the exact one.
        for (int forma = 0; forma < 3; ++forma) {
            auto fonte = vtkSmartPointer<vtkPlaneSource>::New();
            fonte->SetOrigin(10, 10, 30);
            fonte->SetPoint1(20, 10, 34);
            fonte->SetPoint2(10, 20, 30);
            fonte->Update();
            double n[3], c[3];
            // The three points serve only to give the normal, along (-40, 0, 100), and the centre
            // (15, 15, 32). Both must be read before the points are overwritten below.
            fonte->GetNormal(n);
            fonte->GetCenter(c);
            // A flat 320 by 320 sheet is laid out first, then turned to the normal and moved to
            // the centre. Its half width of 160 still reaches about x = 163 after the tilt, just
            // past the box.
            fonte->SetOrigin(0, 0, 0);
            fonte->SetPoint1(320, 0, 0);
            fonte->SetPoint2(0, 320, 0);
            fonte->SetResolution(130, 140);
            fonte->SetNormal(n);
            fonte->SetCenter(c);
            auto caixa = vtkSmartPointer<vtkBox>::New();
            caixa->SetBounds(forma == 0 ? b : largo);
            auto corte = vtkSmartPointer<vtkClipPolyData>::New();
            corte->SetInputConnection(fonte->GetOutputPort());
            corte->SetClipFunction(caixa);
            // vtkBox is negative inside, so this keeps the part within the box; without it the
            // outside would remain.
            corte->InsideOutOn();
            vtkSmartPointer<vtkClipPolyData> ultimo = corte;
            if (forma > 0) {
                auto exata = vtkSmartPointer<vtkBox>::New();
                exata->SetBounds(b);
                ultimo = vtkSmartPointer<vtkClipPolyData>::New();
                ultimo->SetInputConnection(corte->GetOutputPort());
                ultimo->SetClipFunction(exata);
                ultimo->InsideOutOn();
            }
            // Updating the last filter pulls the source and any earlier clip through the pipeline.
            ultimo->Update();
            celulas += ultimo->GetOutput()->GetNumberOfCells();
        }
        benchmark::DoNotOptimize(celulas);
        state.counters["celulas"] = static_cast<double>(celulas);
    }
}
BENCHMARK(PlanoVtk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Called for its effect alone, so that whatever its first use sets up stays out of the
    // timings.
    configuracaoGlobal();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
