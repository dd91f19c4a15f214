// The multi-scale level median of a 512 x 512 x 500 signed 16-bit head
// phantom (noise over air, soft tissue and a bone ring), levels 3, 5, 9 and
// 10, in one run:
// - ours (the sliding histogram over the cores less one);
// - bare multi-threaded itk::MedianImageFilter of radius level / 2 on the
//   same voxels (imported, not copied), and bare vtkImageMedian3D of kernel
//   level: each once (minutes at the larger levels);
// - the UI thread while the study's builder makes level 10: the longest gap
//   between the ticks of a 10 ms timer (maior_intervalo_ms), and the time
//   from Cancel to the builder at rest (cancelar_ms);
// A smoke run takes level 3 alone: the bodies are the same at every level,
// and the larger ones take minutes.
// - a 512 x 512 axial pane scrolled in screen mode at sigma 3 (render, then
//   the screen sharpen), frames per second, beside the same pane scrolled
//   without the sharpen.

#include "comum/VistasBanco.h"

#include "comum/EstudoBanco.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/NitidezTela.h"
#include "volume/CVolumeCTR.h"
#include "volume/ConstrutorNiveis.h"
#include "volume/IProgressoEstudo.h"
#include "volume/MedianaNivel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <itkImage.h>
#include <itkImportImageFilter.h>
#include <itkMedianImageFilter.h>

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageMedian3D.h>
#include <vtkImageProperty.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;

vtkImageData* fantasma() {
    static vtkSmartPointer<vtkImageData> im = fantasmaCabeca(kX, kY, kZ, 0.25);
    return im;
}

void contar(benchmark::State& s, bool nosso) {
    s.counters["voxels"] = double(fantasma()->GetNumberOfPoints());
    // The baselines run on all the cores the process may use.
    s.counters["threads"] =
        nosso ? std::max(1, ozra::volume::nucleosDisponiveis() - 1) : ozra::volume::nucleosDisponiveis();
}

void BM_NivelMediana(benchmark::State& s) {
    const int nivel = int(s.range(0));
    for (auto _ : s) {
        auto saida = vtkSmartPointer<vtkImageData>::New();
        if (!ozra::volume::calcularMedianaNivel(fantasma(), nivel, saida)) s.SkipWithError("median failed");
        benchmark::DoNotOptimize(saida->GetScalarPointer());
    }
    contar(s, true);
}

void BM_NivelItk(benchmark::State& s) {
    using Imagem = itk::Image<int16_t, 3>;
    const int nivel = int(s.range(0));
    for (auto _ : s) {
        auto importar = itk::ImportImageFilter<int16_t, 3>::New();
        itk::ImportImageFilter<int16_t, 3>::SizeType tamanho;
        tamanho[0] = kX;
        tamanho[1] = kY;
        tamanho[2] = kZ;
        itk::ImportImageFilter<int16_t, 3>::RegionType regiao;
        regiao.SetSize(tamanho);
        importar->SetRegion(regiao);
        importar->SetImportPointer(static_cast<int16_t*>(fantasma()->GetScalarPointer()),
                                   fantasma()->GetNumberOfPoints(), false);
        auto mediana = itk::MedianImageFilter<Imagem, Imagem>::New();
        mediana->SetInput(importar->GetOutput());
        Imagem::SizeType raio;
        raio.Fill(itk::SizeValueType(nivel / 2));
        mediana->SetRadius(raio);
        mediana->Update();
        benchmark::DoNotOptimize(mediana->GetOutput()->GetBufferPointer());
    }
    contar(s, false);
}

void BM_NivelVtk(benchmark::State& s) {
    const int nivel = int(s.range(0));
    for (auto _ : s) {
        vtkNew<vtkImageMedian3D> mediana;
        mediana->SetInputData(fantasma());
        mediana->SetKernelSize(nivel, nivel, nivel);
        mediana->Update();
        benchmark::DoNotOptimize(mediana->GetOutput()->GetScalarPointer());
    }
    contar(s, false);
}

void BM_InterfaceDuranteNivel(benchmark::State& s) {
    const int nivel = int(s.range(0));
    double maior = 0;
    long ticks = 0;
    for (auto _ : s) {
        CVolumeCTR estudo;
        estudo.imagemBruta = fantasma();
        estudo.estagioImagem->SetInputData(fantasma());
        QElapsedTimer relogio;
        relogio.start();
        qint64 anterior = 0;
        QTimer tique;
        tique.setInterval(10);
        QObject::connect(&tique, &QTimer::timeout, [&] {
            const qint64 agora = relogio.elapsed();
            maior = std::max(maior, double(agora - anterior));
            anterior = agora;
            ++ticks;
        });
        QEventLoop laco;
        bool pronto = false;
        tique.start();
        estudo.pedirNivel(nivel, &laco, [&](bool p, vtkImageData*) {
            pronto = p;
            laco.quit();
        });
        laco.exec();
        tique.stop();
        if (!pronto) s.SkipWithError("the level was not built");
    }
    s.counters["maior_intervalo_ms"] = maior;
    s.counters["tiques"] = double(ticks);
}

// Cancel pressed while a level builds: the time until the builder is idle
// again, the slot empty.
// Cancel is pressed at the builder's first progress report (its 100 ms
// poll on this thread, while the level builds): a fixed delay let a level
// that built faster than it finish and be installed first.
class ProgressoCancelado : public IProgressoEstudo {
public:
    void definirValor(double) override {
        if (cancelado) return;
        relogio.start();
        cancelado = true;
    }
    void mostrar() override {}
    bool construcaoCancelada() override { return cancelado; }
    bool cancelado = false;
    QElapsedTimer relogio;
};

void BM_CancelarNivel(benchmark::State& s) {
    const int nivel = int(s.range(0));
    double maior = 0;
    for (auto _ : s) {
        CVolumeCTR estudo;
        estudo.imagemBruta = fantasma();
        estudo.estagioImagem->SetInputData(fantasma());
        ProgressoCancelado progresso;
        estudo.progresso = &progresso;
        QEventLoop laco;
        estudo.pedirNivel(nivel, &laco, [&](bool, vtkImageData*) { laco.quit(); });
        laco.exec();
        while (estudo.niveis()->ocupado()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!progresso.cancelado) {
            s.SkipWithError("the level was built before its first progress report");
            break;
        }
        maior = std::max(maior, double(progresso.relogio.elapsed()));
        if (estudo.imagens[nivel]) s.SkipWithError("the cancelled level was installed");
        estudo.progresso = nullptr;
    }
    s.counters["cancelar_ms"] = maior;
}

constexpr int kPane = 512;

struct Pane {
    Pane() : estudo(fantasmaCabeca(512, 512, 96, 0.25)), cortes(estudo.cortes()) {
        janela = janelaBanco(kPane);
        estudo.adicionarPane(janela, 3);
        estudo.centrar();
        cortes->propriedade->SetColorWindow(2000);
        cortes->propriedade->SetColorLevel(500);
        vista = cortes->axial;
        vista->resetarCamera();
        vista->renderizar();
    }
    EstudoBanco estudo;
    CCortesMPR* cortes;
    vtkSmartPointer<vtkRenderWindow> janela;
    CCorte2d* vista = nullptr;
};

Pane& pane() {
    static Pane* p = new Pane();  // lives to the end of the process
    return *p;
}

double posicao(long i) {
    return 2 + double(i % 80) * 0.25;
}

void rolar(benchmark::State& s, bool nitidez) {
    if (semTela(s)) return;
    Pane& p = pane();
    long i = 0;
    for (auto _ : s) {
        p.vista->setPosicaoCorte(posicao(i++));
        p.vista->renderizar();
        // The panel's largest amount and radius: 100 / 10, 300 / 100.
        if (nitidez) aplicarNitidez(p.janela, 10, 3.0);
    }
    s.counters["fps"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
}

void BM_RolarTelaSigma3(benchmark::State& s) {
    rolar(s, true);
}
void BM_RolarSemNitidez(benchmark::State& s) {
    rolar(s, false);
}

void registrar() {
    const std::vector<int> niveis = fumacaBanco() ? std::vector<int>{3} : std::vector<int>{3, 5, 9, 10};
    for (int n : niveis) {
        benchmark::RegisterBenchmark("BM_NivelMediana", BM_NivelMediana)
            ->Arg(n)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(repeticoesBanco(3));
        for (auto f : {BM_NivelItk, BM_NivelVtk})
            benchmark::RegisterBenchmark(f == BM_NivelItk ? "BM_NivelItk" : "BM_NivelVtk", f)
                ->Arg(n)
                ->Unit(benchmark::kSecond)
                ->UseRealTime()
                ->Iterations(1);
    }
    benchmark::RegisterBenchmark("BM_InterfaceDuranteNivel", BM_InterfaceDuranteNivel)
        ->Arg(niveis.back())
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_CancelarNivel", BM_CancelarNivel)
        ->Arg(niveis.back())
        ->Unit(benchmark::kSecond)
        ->UseRealTime()
        ->Iterations(iteracoesBanco(3));
    for (auto f : {BM_RolarTelaSigma3, BM_RolarSemNitidez})
        benchmark::RegisterBenchmark(f == BM_RolarTelaSigma3 ? "BM_RolarTelaSigma3" : "BM_RolarSemNitidez", f)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(tempoBanco(0.5))
            ->UseRealTime()
            ->Repetitions(repeticoesBanco(3))
            ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(700);
    return mainBanco(argc, argv, registrar, false);
}
