// A curve-point drag of the curve style over a 512 x 512 x 500 signed
// 16-bit volume (0.25 mm voxels): the arch curve's middle node dragged by
// one pixel on the axial view, from the motion event until the panoramic
// (1000 x 500 texels, 50 mm sheet, 12 mm slab, in a 1000 x 500 pane) and
// the cross-section pane (default page) are rendered again, the slice views
// included. The event loop turns once per event (the style rebuilds the
// panoramic there). Run under Xvfb.
//
// Baseline (bare VTK): a plane of the volume resliced by vtkImageReslice at
// the panoramic's sample count (1000 x 500, mean of 48 slices) and shown in
// a pane of the same size, the cheapest "new image on screen" a curve
// edit could cost.
//
// The CPU column is the whole process's (every thread): on a loaded machine
// it shows the work where the wall time shows the wait as well.

#include "comum/EstudoBanco.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "comum/PanoramicaBanco.h"
#include "drawings/EventosBezier.h"
#include "stores/Template.h"
#include "views/slices/CAmostradorSuperficie.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"

#include <vtkImageProperty.h>
#include <vtkImageReslice.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkInteractorObserver.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct Ambiente {
    Ambiente() : estudo(fantasmaCabeca(kX, kY, kZ, kEspacamento)), cortes(estudo.cortes()) {
        for (int pane : {1, 2, 3}) {
            janelas.push_back(janelaBanco(400));
            estudo.adicionarPane(janelas.back(), pane);
        }
        // The planes cross at the arch's middle, at the curve's height.
        const double c = kX * kEspacamento / 2, zc = kZ * kEspacamento / 2;
        cortes->moverCortes(c, c, zc);
        cortes->resetarCameras();
        janelaPan = ::janelaPan();
        janelaCortes = ::janelaPan();
        PanControle& pan = *estudo.criarPanoramica(janelaPan, janelaCortes);
        pan.setAlturaPan(kAlturaPan);
        pan.setAlturaCurva(zc);
        pan.setJanelaNivelPan(2000, 500);
        CCorte2d* axial = cortes->axial;
        axial->setFerramenta(4);
        cortes->corteClicado = axial;
        CListaElementos& l = *estudo.estudo.elementos;
        CAtor* a = l.adicionarCurva(QStringLiteral("arco"));
        arcoBanco([a, zc](double x, double y) { a->adicionarPonto(0, x, y, zc); });
        indice = static_cast<int>(l.elementos.indexOf(a));
        l.reconstruirCurva(indice);
        estilo = axial->estiloCurva;
        estilo->elemento = indice;
        l.selecionar(indice);
        estilo->atualizarPan(indice);
        pan.mapeadorPan->setDimensoes(kTexelsS, kTexelsT);
        pan.setEspessuraPan(kEspessura);
        pan.montarCortes(true);
        cortes->renderizarCortes();
        // The press on a node of the front (off the slice lines, which a
        // press would grab instead) starts the drag.
        const ItemTemplate& meio = a->curva->itens.at(7);
        double d[3];
        vtkInteractorObserver::ComputeWorldToDisplay(axial->renderer, meio.x, meio.y, meio.z, d);
        px = static_cast<int>(std::lround(d[0]));
        py = static_cast<int>(std::lround(d[1]));
        axial->interactor->SetEventInformation(px, py, 0, 0);
        estilo->OnLeftButtonDown();
    }
    EstudoBanco estudo;
    CCortesMPR* cortes;
    std::vector<vtkSmartPointer<vtkRenderWindow>> janelas;
    vtkSmartPointer<vtkRenderWindow> janelaPan, janelaCortes;
    EventosBezier* estilo = nullptr;
    int indice = -1;
    int px = 0, py = 0;
};

Ambiente& ambiente() {
    static Ambiente* a = new Ambiente();  // lives to the end of the process
    return *a;
}

void BM_CurvaArrasteNaTela(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    vtkRenderWindowInteractor* i = a.cortes->axial->interactor;
    const int antes = a.estilo->reconstrucoesPan;
    long k = 0;
    double evento = 0, pan = 0;  // ms: the event with the slice renders, the rebuild
    for (auto _ : s) {
        i->SetEventInformation(a.px, a.py + ((k++ % 2) ? 0 : 2), 0, 0);
        const double t0 = CCorte2d::agoraMs();
        a.estilo->OnMouseMove();
        const double t1 = CCorte2d::agoraMs();
        QCoreApplication::processEvents();
        evento += t1 - t0;
        pan += CCorte2d::agoraMs() - t1;
    }
    s.counters["reconstrucoes"] = a.estilo->reconstrucoesPan - antes;
    s.counters["evento_ms"] = evento / std::max<long>(k, 1);
    s.counters["panoramica_ms"] = pan / std::max<long>(k, 1);
    if (a.estilo->reconstrucoesPan == antes) s.SkipWithError("the drag rebuilt no panoramic");
}

void BM_BaseResliceNaTela(benchmark::State& s) {
    if (semTela(s)) return;
    resliceNaTela(s, ambiente().estudo.imagem());
}

void registrar() {
    for (auto* b : {benchmark::RegisterBenchmark("BM_CurvaArrasteNaTela", BM_CurvaArrasteNaTela),
                    benchmark::RegisterBenchmark("BM_BaseResliceNaTela", BM_BaseResliceNaTela)})
        b->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MeasureProcessCPUTime()
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(700);
    return mainBanco(argc, argv, registrar, true);
}
