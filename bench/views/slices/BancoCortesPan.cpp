// The panoramic's cross-section page over a 512 x 512 x 500 signed 16-bit
// volume of 0.25 mm (run under Xvfb): the rebuild of a page (cut positions,
// one reslice per cut into the mosaic, tile list, labels, cut lines), alone
// and with the renders of both panes, against a bare vtkImageReslice
// producing the same tiles (same axes, size and slab), for the default 1 x 4
// page, a 3 x 6 page and the two-series page, with slabs of 0.25 mm and 2 mm.

#include "comum/VistasBanco.h"

#include "app/RegistroPonto.h"
#include "comum/CurvaArcoBanco.h"
#include "comum/EstudoBanco.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"

#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kEspacamento = 0.25;

struct Ambiente {
    Ambiente()
        : estudo(fantasmaCabeca(kX, kY, kZ, kEspacamento)), janela(janelaBanco(500)), janelaCortes(janelaBanco(500)) {
        pan = estudo.criarPanoramica(janela, janelaCortes);
        pan->setAlturaPan(50);
        pan->setAlturaCurva(kZ * kEspacamento / 2);
        pan->pontosCurva(&curva.lista);
        pan->gerarSpline();
        pan->montarCortes(true);
    }
    EstudoBanco estudo;
    vtkSmartPointer<vtkRenderWindow> janela, janelaCortes;
    PanControle* pan = nullptr;
    CurvaArcoBanco curva{kX * kEspacamento / 2};
};

Ambiente& ambiente() {
    static Ambiente* a = new Ambiente();  // lives to the end of the process
    return *a;
}

/// Page 0: 1 x 4; 1: 3 x 6; 2: two series of 1 x 4. Slab in hundredths.
void configurar(Ambiente& a, int pagina, double espessura) {
    a.pan->setGradeCortes(pagina == 1 ? 3 : 1, pagina == 1 ? 6 : 4);
    a.pan->setLayoutCortes(pagina == 2 ? 2 : 0);
    a.pan->setEspessuraCortes(espessura);
    a.pan->setPosicaoInicial(20);
    a.pan->inicioSerie2 = 90;
    atualizarCurvaPan(a.pan, true);
}

/// The page alone: positions, reslices, mosaic, tiles, labels, sections
/// and cut lines.
void BM_PaginaCortes(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    configurar(a, static_cast<int>(s.range(0)), s.range(1) / 100.0);
    for (auto _ : s) montarPaginaCortes(a.pan, false, false);
    s.counters["cortes"] = a.pan->numeroCortes();
}

/// The page with the renders of the panoramic and cross-section panes, as
/// a curve drag sees it.
void BM_PaginaCortesRenderizada(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    configurar(a, static_cast<int>(s.range(0)), s.range(1) / 100.0);
    for (auto _ : s) atualizarCurvaPan(a.pan, false);
    s.counters["cortes"] = a.pan->numeroCortes();
}

void BM_BaseReslice(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    configurar(a, static_cast<int>(s.range(0)), s.range(1) / 100.0);
    std::vector<vtkSmartPointer<vtkMatrix4x4>> eixos;
    for (const CorteMosaico& t : a.pan->cortesMosaico) eixos.push_back(t.matriz);
    const int tw = static_cast<int>(std::ceil(a.pan->larguraCorte / 0.25));
    const int th = static_cast<int>(std::ceil(a.pan->alturaCorte / 0.25));
    const int fatias = std::max(1, static_cast<int>(std::ceil(a.pan->espessuraCorte / 0.25)));
    for (auto _ : s) {
        for (vtkMatrix4x4* m : eixos) {
            vtkNew<vtkImageReslice> r;
            r->SetInputData(a.estudo.imagem());
            r->SetResliceAxes(m);
            r->SetOutputDimensionality(2);
            r->SetInterpolationModeToLinear();
            r->SetOutputSpacing(0.25, 0.25, 0.25);
            r->SetOutputOrigin(0, 0, 0);
            r->SetOutputExtent(0, tw - 1, 0, th - 1, 0, 0);
            if (fatias > 1) {
                r->SetSlabModeToMean();
                r->SetSlabNumberOfSlices(fatias);
            }
            r->Update();
            benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
        }
    }
    s.counters["cortes"] = static_cast<double>(eixos.size());
}

void registrar() {
    using Funcao = void (*)(benchmark::State&);
    const std::pair<const char*, Funcao> casos[] = {{"BM_PaginaCortes", BM_PaginaCortes},
                                                    {"BM_PaginaCortesRenderizada", BM_PaginaCortesRenderizada},
                                                    {"BM_BaseReslice", BM_BaseReslice}};
    for (const auto& [nome, f] : casos) {
        auto* b = benchmark::RegisterBenchmark(nome, f);
        b->ArgNames({"pagina", "slab_centesimos"});
        for (int pagina : {0, 1, 2})
            for (int slab : {25, 200}) b->Args({pagina, slab});
        b->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true)
            ->MinTime(tempoBanco(0.3));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(700);
    return mainBanco(argc, argv, registrar, true);
}
