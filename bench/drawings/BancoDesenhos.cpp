// The slice-view overlay and the drawing editor over a 256 x 256 x 200
// signed 16-bit volume, in a 512 x 512 offscreen axial pane (run under
// Xvfb):
// - the overlay's own paint per frame with 0, 100 and 1 000 drawings (a mix
//   of lines, measurements, arrows with labels, texts, pins and point
//   marks), timed around its Paint alone;
// - the whole frame with those drawings against the same frame with an
//   empty overlay (one that paints nothing);
// - one hover hit test (a pointer that hits nothing, so both passes scan
//   every drawing) with 1 000 drawings against the bare VTK world-to-display
//   conversion of the same 2 000 points that it cannot avoid;
// - one pointer motion without a button through the measurement style
//   (hit test, the hover panel's scheduler and the widget under the
//   pointer) with 1 000 drawings, over nothing and over a measurement;
// - the slice view's two layers (its overlay and the study's analysis
//   layer) painted together with 0, 100 and 1 000 drawings, against the
//   frame with an empty overlay.

// TBB (the SMP back end) before Qt, whose "emit" keyword it uses as a name.
#include <vtkSMPTools.h>

#include "app/CConfiguracaoGlobal.h"
#include "app/PerfilDisplay.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "drawings/EventosMouse.h"
#include "drawings/FazDesenho.h"
#include "stores/CDesenho.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QTemporaryDir>

#include <vtkContext2D.h>
#include <vtkContextActor.h>
#include <vtkContextItem.h>
#include <vtkContextScene.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkInteractorObserver.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kPane = 512;
/// A few colours, as a case's drawings have.
constexpr int kCores[] = {0xff0000, 0x00ff00, 0xffff00, 0x00ffff};

/// Paints the view's overlay from its own item and accounts the time its
/// Paint takes; the overlay's item itself is hidden.
class ItemCronometrado : public vtkContextItem {
public:
    static ItemCronometrado* New();
    vtkTypeMacro(ItemCronometrado, vtkContextItem);
    CQUZDesenhos* alvo = nullptr;
    /// The analysis layer, painted after the overlay when set.
    FazDesenho* camada = nullptr;
    double segundos = 0;
    bool Paint(vtkContext2D* c) override {
        const auto t0 = std::chrono::steady_clock::now();
        if (alvo) alvo->Paint(c);
        if (camada) camada->Paint(c);
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return true;
    }
};
vtkStandardNewMacro(ItemCronometrado);

struct Ambiente {
    Ambiente() {
        imagem = fantasmaCabeca(256, 256, 200, 0.5);
        configuracaoGlobal()->volumeAtual = &estudo;
        estudo.setListener(nullptr);
        estudo.perfilDisplay = &perfil;
        estudo.imagemBruta = imagem;
        estudo.estagioImagem->SetInputData(imagem);
        estudo.imagemAtual()->GetBounds(estudo.limites);
        // The set of this study: its views paint for it.
        cortes = std::make_unique<CCortesMPR>(&estudo);
        estudo.cortes = cortes.get();
        janela = vtkSmartPointer<vtkRenderWindow>::New();
        janela->SetSize(kPane, kPane);
        janela->OffScreenRenderingOn();
        janela->SetMultiSamples(0);
        cortes->adicionarCorte(janela, 3);
        v = cortes->axial;
        editor = cortes->editorDesenhos;
        editor->volume = &estudo;
        v->desenhos->SetVisible(false);
        v->desenhoContexto->SetVisible(false);
        item = vtkSmartPointer<ItemCronometrado>::New();
        item->alvo = v->desenhos;
        ator = vtkSmartPointer<vtkContextActor>::New();
        ator->GetScene()->AddItem(item);
        v->rendererSobreposicao->AddActor(ator);
        v->renderizar();
    }
    ~Ambiente() {
        editor->limparDesenhos();
        cortes.reset();
        estudo.cortes = nullptr;
        estudo.perfilDisplay = nullptr;
        configuracaoGlobal()->volumeAtual = nullptr;
    }

    /// n drawings spread over the slice, every kind of the slice views.
    void preencher(int n) {
        editor->limparDesenhos();
        const double z = v->posicaoCorte();
        const int tipos[] = {2, 3, 4, 7, 17, 15};
        for (int i = 0; i < n; ++i) {
            auto* d = new CDesenho();
            d->tipo = tipos[i % 6];
            d->x = 10 + (i * 7) % 100;
            d->y = 10 + (i * 13) % 100;
            d->x2 = d->x + 8;
            d->y2 = d->y + 3;
            d->z = d->z2 = z;
            d->lado = 3;
            d->corte = z;
            d->cor = kCores[i % 4];
            d->espessura = 2;
            d->tamanhoFonte = 10;
            d->CasasDecimais = 1;
            d->Sufixo = QStringLiteral("mm");
            if (d->tipo == 4 || d->tipo == 7) d->texto = QStringLiteral("Nota %1").arg(i % 10);
            editor->desenhos.append(d);
        }
    }

    PerfilDisplay perfil;
    CVolumeCTR estudo;
    vtkSmartPointer<vtkImageData> imagem;
    std::unique_ptr<CCortesMPR> cortes;
    vtkSmartPointer<vtkRenderWindow> janela;
    vtkSmartPointer<ItemCronometrado> item;
    vtkSmartPointer<vtkContextActor> ator;
    CCorte2d* v = nullptr;
    CEditorDesenhos* editor = nullptr;
};

Ambiente& ambiente() {
    static Ambiente a;
    return a;
}

void BM_PinturaSobreposicao(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.perfil.suspenderDesenhos = false;
    a.preencher(static_cast<int>(s.range(0)));
    for (auto _ : s) {
        a.item->segundos = 0;
        a.v->renderizar();
        s.SetIterationTime(a.item->segundos);
    }
}

/// Both layers of the slice view, as every frame paints them.
void BM_PinturaDuasCamadas(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.perfil.suspenderDesenhos = false;
    a.preencher(static_cast<int>(s.range(0)));
    a.item->camada = a.v->desenhoContexto;
    for (auto _ : s) {
        a.item->segundos = 0;
        a.v->renderizar();
        s.SetIterationTime(a.item->segundos);
    }
    a.item->camada = nullptr;
}

/// A pointer motion without a button on the axial pane: over nothing
/// (range 0) or over the end of a measurement (range 1).
void BM_MovimentoHover(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.preencher(1000);
    a.perfil.suspenderDesenhos = false;
    a.v->renderizar();
    int x = 500, y = 500;
    if (s.range(0) == 1) {
        // The first measurement's first end, on the display.
        for (const CDesenho* d : a.editor->desenhos) {
            if (d->tipo != 3) continue;
            double p[3];
            vtkInteractorObserver::ComputeWorldToDisplay(a.v->renderer, d->x, d->y, d->z, p);
            x = static_cast<int>(p[0]);
            y = static_cast<int>(p[1]);
            break;
        }
    }
    vtkRenderWindowInteractor* i = a.v->interactor;
    for (auto _ : s) {
        i->SetEventInformation(x, y);
        a.v->estilo->OnMouseMove();
    }
    a.editor->desenhoAtual = nullptr;
}

void BM_QuadroComDesenhos(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.perfil.suspenderDesenhos = false;
    a.preencher(static_cast<int>(s.range(0)));
    for (auto _ : s) a.v->renderizar();
}

/// The same frame with an overlay that paints nothing.
void BM_QuadroSobreposicaoVazia(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.preencher(0);
    a.perfil.suspenderDesenhos = true;
    for (auto _ : s) a.v->renderizar();
    a.perfil.suspenderDesenhos = false;
}

void BM_HoverHitTest(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.preencher(1000);
    const double z = a.v->posicaoCorte();
    for (auto _ : s) {
        const bool achou = a.editor->selecionarDesenho(125, 125, z, 3, z, a.v->renderer, -1);
        benchmark::DoNotOptimize(achou);
    }
}

/// The conversions a hit test over 1 000 drawings cannot avoid: two points
/// each, with VTK's own world-to-display.
void BM_WorldToDisplayVtk(benchmark::State& s) {
    Ambiente& a = ambiente();
    a.preencher(1000);
    for (auto _ : s) {
        double soma = 0;
        for (const CDesenho* d : a.editor->desenhos) {
            double p[3];
            vtkInteractorObserver::ComputeWorldToDisplay(a.v->renderer, d->x, d->y, d->z, p);
            soma += p[0];
            vtkInteractorObserver::ComputeWorldToDisplay(a.v->renderer, d->x2, d->y2, d->z2, p);
            soma += p[1];
        }
        benchmark::DoNotOptimize(soma);
    }
}

void registrar() {
    const auto ajustar = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)
            ->MinTime(tempoBanco(0.3))
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true);
        return b;
    };
    // A fixed count of frames for the paints timed by hand: their manual
    // time with few drawings is microseconds, so reaching a minimum time
    // would render for minutes.
    const auto quadros = [](benchmark::internal::Benchmark* b) {
        return b->Unit(benchmark::kMillisecond)
            ->Iterations(iteracoesBanco(200))
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true)
            ->UseManualTime();
    };
    for (int n : {0, 100, 1000}) {
        quadros(benchmark::RegisterBenchmark("BM_PinturaSobreposicao", BM_PinturaSobreposicao))->Arg(n);
        ajustar(benchmark::RegisterBenchmark("BM_QuadroComDesenhos", BM_QuadroComDesenhos))->Arg(n)->UseRealTime();
        quadros(benchmark::RegisterBenchmark("BM_PinturaDuasCamadas", BM_PinturaDuasCamadas))->Arg(n);
    }
    ajustar(benchmark::RegisterBenchmark("BM_MovimentoHover", BM_MovimentoHover))
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    ajustar(benchmark::RegisterBenchmark("BM_QuadroSobreposicaoVazia", BM_QuadroSobreposicaoVazia))->UseRealTime();
    ajustar(benchmark::RegisterBenchmark("BM_HoverHitTest", BM_HoverHitTest))->Unit(benchmark::kMicrosecond);
    ajustar(benchmark::RegisterBenchmark("BM_WorldToDisplayVtk", BM_WorldToDisplayVtk))->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    // A home of its own: the settings, data folder and the program log of
    // the views' render statistics stay out of the user's.
    QTemporaryDir casa;
    if (casa.isValid()) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    // Widgets: the hover panel's scheduler asks for the widget under the
    // pointer. The views draw offscreen on the X server either way.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
