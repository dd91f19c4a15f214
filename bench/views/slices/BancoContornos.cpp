// Element outlines on the three main slice views while the slices move:
// three models of about 1 M triangles each (kind-17 elements, spheres that
// every main plane crosses) over a small phantom, in 64 x 64 offscreen panes
// (run under Xvfb).
// - BM_MoverCortesComContornos: the slices move to the next crossing point,
//   the outlines refresh (CVolumeCTR::atualizarContornos) and each of the
//   nine outline pipelines updates, as a render would make it;
// - BM_NoveVtkCutter: nine bare vtkCutter updates of the same meshes by
//   three planes moved alike.
// Counter "transformacoes": runs of the outlines' placement filters during
// the move (0: only the cutters run); the meshes cut are the models' own.

#include "comum/VistasBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "stores/CAtor.h"
#include "stores/TiposAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/ContornosElementos.h"

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCutter.h>
#include <vtkDataArray.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTransformPolyDataFilter.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kModelos = 3;
/// 710 x 708 x 2 triangles: about 1 M per sphere.
constexpr int kResolucao = 710;

vtkSmartPointer<vtkPolyData> esfera(double x, double y, double z) {
    auto s = vtkSmartPointer<vtkSphereSource>::New();
    s->SetCenter(x, y, z);
    s->SetRadius(20);
    s->SetThetaResolution(kResolucao);
    s->SetPhiResolution(kResolucao);
    s->Update();
    auto m = vtkSmartPointer<vtkPolyData>::New();
    m->ShallowCopy(s->GetOutput());
    return m;
}

/// The crossing point of step i: the planes sweep 10 mm about (64, 64, 64).
double posicao(long i) {
    return 59 + static_cast<double>(i % 40) * 0.25;
}

struct Ambiente {
    Ambiente() {
        imagem = vtkSmartPointer<vtkImageData>::New();
        imagem->SetDimensions(128, 128, 128);
        imagem->AllocateScalars(VTK_SHORT, 1);
        imagem->GetPointData()->GetScalars()->Fill(0);
        configuracaoGlobal()->volumeAtual = &estudo;
        estudo.setListener(nullptr);  // makes the element list
        estudo.imagemBruta = imagem;
        estudo.estagioImagem->SetInputData(imagem);
        estudo.imagemAtual()->GetBounds(estudo.limites);
        // The set of this study: its render path refreshes the outlines.
        cortes = std::make_unique<CCortesMPR>(&estudo);
        estudo.cortes = cortes.get();
        for (int pane : {1, 2, 3}) {
            janelas[pane - 1] = janelaBanco(64);
            cortes->adicionarCorte(janelas[pane - 1], pane);
        }
        const double centros[kModelos][3] = {{60, 64, 66}, {66, 60, 62}, {63, 67, 60}};
        for (int k = 0; k < kModelos; ++k) {
            malhas[k] = esfera(centros[k][0], centros[k][1], centros[k][2]);
            auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
            mapper->SetInputData(malhas[k]);
            atores[k] = vtkSmartPointer<vtkActor>::New();
            atores[k]->SetMapper(mapper);
            elementos[k] =
                estudo.elementos->adicionarAtor(atores[k], QStringLiteral("modelo"), 0, 0, kTipoAtorGeometria, true);
        }
        cortes->moverCortes(64, 64, 64);
        estudo.atualizarContornos();
        observador = vtkSmartPointer<vtkCallbackCommand>::New();
        observador->SetClientData(this);
        observador->SetCallback(
            [](vtkObject*, unsigned long, void* d, void*) { ++static_cast<Ambiente*>(d)->execucoes; });
        for (CAtor* a : elementos)
            for (int v = 0; v < 3; ++v) {
                auto* ator = vtkActor::SafeDownCast(a->propsVista[CAtor::slotTriplo(kTriploContornoMalha) + v]);
                auto* cortador = ator ? vtkCutter::SafeDownCast(ator->GetMapper()->GetInputAlgorithm()) : nullptr;
                if (!cortador) continue;
                mappers.push_back(vtkPolyDataMapper::SafeDownCast(ator->GetMapper()));
                auto* filtro = vtkTransformPolyDataFilter::SafeDownCast(cortador->GetInputAlgorithm());
                filtro->AddObserver(vtkCommand::StartEvent, observador);
                if (filtro->GetInput() != a->ator->GetMapper()->GetInput()) semCopia = false;
            }
        // The first render runs the placement filters once.
        for (vtkPolyDataMapper* m : mappers) m->Update();
    }
    vtkSmartPointer<vtkImageData> imagem;
    CVolumeCTR estudo;
    std::unique_ptr<CCortesMPR> cortes;
    vtkSmartPointer<vtkRenderWindow> janelas[3];
    vtkSmartPointer<vtkPolyData> malhas[kModelos];
    vtkSmartPointer<vtkActor> atores[kModelos];
    CAtor* elementos[kModelos] = {};
    std::vector<vtkPolyDataMapper*> mappers;
    vtkSmartPointer<vtkCallbackCommand> observador;
    long execucoes = 0;
    bool semCopia = true;
};

Ambiente& ambiente() {
    static Ambiente* a = new Ambiente();  // lives to the end of the process
    return *a;
}

void BM_MoverCortesComContornos(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    if (a.mappers.size() != 9 || !a.semCopia) {
        s.SkipWithError("the outlines are not nine pipelines on the models' own meshes");
        return;
    }
    a.execucoes = 0;
    long i = 0;
    for (auto _ : s) {
        const double p = posicao(i++);
        a.cortes->moverCortes(p, p + 0.5, p - 0.5);
        a.estudo.atualizarContornos();
        for (vtkPolyDataMapper* m : a.mappers) m->Update();
        benchmark::DoNotOptimize(a.mappers[0]->GetInput()->GetNumberOfPoints());
    }
    s.counters["transformacoes"] = static_cast<double>(a.execucoes);
    if (a.execucoes > 0) s.SkipWithError("a placement filter ran during the move");
}

void BM_NoveVtkCutter(benchmark::State& s) {
    if (semTela(s)) return;
    Ambiente& a = ambiente();
    vtkSmartPointer<vtkPlane> planos[3];
    vtkSmartPointer<vtkCutter> cortadores[9];
    for (int v = 0; v < 3; ++v) {
        planos[v] = vtkSmartPointer<vtkPlane>::New();
        double n[3] = {0, 0, 0};
        n[v] = 1;
        planos[v]->SetNormal(n);
        for (int k = 0; k < kModelos; ++k) {
            auto& c = cortadores[3 * k + v];
            c = vtkSmartPointer<vtkCutter>::New();
            c->SetInputData(a.malhas[k]);
            c->SetCutFunction(planos[v]);
        }
    }
    long i = 0;
    for (auto _ : s) {
        const double p = posicao(i++);
        planos[0]->SetOrigin(p, 0, 0);
        planos[1]->SetOrigin(0, p + 0.5, 0);
        planos[2]->SetOrigin(0, 0, p - 0.5);
        for (auto& c : cortadores) c->Update();
        benchmark::DoNotOptimize(cortadores[0]->GetOutput()->GetNumberOfPoints());
    }
}

void registrar() {
    for (auto [nome, f] : {std::pair{"BM_MoverCortesComContornos", &BM_MoverCortesComContornos},
                           std::pair{"BM_NoveVtkCutter", &BM_NoveVtkCutter}})
        benchmark::RegisterBenchmark(nome, f)->Unit(benchmark::kMillisecond)->MinTime(tempoBanco(2))->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    // Ours and the baseline run in random turns.
    return mainBanco(argc, argv, registrar, true);
}
