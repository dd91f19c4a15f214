#pragma once
// What the slice-view benchmarks share: an offscreen pane window, a study
// published with its slice-view set over a volume, the skip without a
// display, and a main whose settings and logs stay in a home of its own.

// TBB (the SMP back end) before Qt, whose "emit" keyword it uses as a name.
#include <vtkSMPTools.h>

#include "app/CConfiguracaoGlobal.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

inline vtkSmartPointer<vtkRenderWindow> janelaBanco(int lado) {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(lado, lado);
    j->OffScreenRenderingOn();
    j->SetMultiSamples(0);
    return j;
}

/// `estudo` becomes the current study over `imagem`, with a new slice-view
/// set.
inline std::unique_ptr<CCortesMPR> publicarEstudoBanco(CVolumeCTR& estudo, vtkImageData* imagem) {
    configuracaoGlobal()->volumeAtual = &estudo;
    estudo.setListener(nullptr);
    estudo.imagemBruta = imagem;
    estudo.estagioImagem->SetInputData(imagem);
    estudo.imagemAtual()->GetBounds(estudo.limites);
    auto cortes = std::make_unique<CCortesMPR>();
    estudo.cortes = cortes.get();
    return cortes;
}

inline bool semTela(benchmark::State& s) {
    if (std::getenv("DISPLAY")) return false;
    s.SkipWithError("no X display: run under Xvfb");
    return true;
}

/// Runs the benchmarks `registrar` registers; with `intercalar` ours and
/// the baselines run in random turns, so that a change of the machine's
/// load between them does not pass for a difference.
inline int mainBanco(int argc, char** argv, void (*registrar)(), bool intercalar) {
    // A home of its own: the settings, data folder and the program log of
    // the views' render statistics stay out of the user's.
    QTemporaryDir casa;
    if (casa.isValid()) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    QCoreApplication app(argc, argv);
    registrar();
    std::vector<char*> args(argv, argv + argc);
    char opcao[] = "--benchmark_enable_random_interleaving=true";
    if (intercalar) args.insert(args.begin() + 1, opcao);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
