#pragma once
// What the view benchmarks share: an offscreen pane window, the skip
// without a display, and a main whose settings and logs stay in a home of
// its own (the study itself: EstudoBanco.h).

// TBB (the SMP back end) before Qt, whose "emit" keyword it uses as a name.
#include <vtkSMPTools.h>

#include "comum/ExecucaoBanco.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <vtkMultiThreader.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/resource.h>

inline vtkSmartPointer<vtkRenderWindow> janelaBanco(int lado) {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(lado, lado);
    j->OffScreenRenderingOn();
    j->SetMultiSamples(0);
    return j;
}

inline bool semTela(benchmark::State& s) {
    if (std::getenv("DISPLAY")) return false;
    s.SkipWithError("no X display: run under Xvfb");
    return true;
}

/// Runs the benchmarks `registrar` registers, as rodarBancos does.
inline int mainBanco(int argc, char** argv, void (*registrar)(), bool intercalar) {
    // A home of its own: the settings, data folder and the program log of
    // the views' render statistics stay out of the user's.
    QTemporaryDir casa;
    if (casa.isValid()) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    // A GUI application, as the window's: the study's records make icons.
    // VTK draws through connections of its own, so Qt needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    registrar();
    return rodarBancos(argc, argv, intercalar);
}

/// The thread setting of this process under mainBancoPorThreads: 0 for
/// VTK's SMP back end as installed, 1 for one thread.
inline int& threadsBanco() {
    static int threads = 0;
    return threads;
}

/// mainBanco once per thread setting (threadsBanco 0, then 1), each in a
/// child process of its own started with the same arguments: VTK's SMP
/// tools do not reliably change their thread count back and forth within
/// one process (a one-thread run after threaded ones came out threaded).
/// `registrar` registers the benchmarks of threadsBanco only.
inline int mainBancoPorThreads(int argc, char** argv, void (*registrar)(), bool intercalar) {
    if (const char* t = std::getenv("OZRA_BANCO_THREADS")) {
        threadsBanco() = std::atoi(t);
        return mainBanco(argc, argv, registrar, intercalar);
    }
    int estado = 0;
    for (const char* t : {"0", "1"})
        estado = piorEstadoBanco(estado, executarFilhoBanco(argv, "OZRA_BANCO_THREADS", t));
    return estado;
}

/// VTK's SMP tools and image threads limited as threadsBanco says.
inline void usarThreadsBanco() {
    const int n = threadsBanco();
    vtkSMPTools::Initialize(n);
    vtkMultiThreader::SetGlobalMaximumNumberOfThreads(n);
}

/// The peak resident size of this process, KiB.
inline long picoKbBanco() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

using FuncaoBanco = void (*)(benchmark::State&);

/// Under OZRA_BANCO_PICO the peak benchmark alone, once; otherwise ours and
/// the baseline, five repetitions of at least a second each.
inline void registrarComPico(const char* nomePico, FuncaoBanco pico, const char* nomeNosso, FuncaoBanco nosso,
                             const char* nomeBase, FuncaoBanco base) {
    if (std::getenv("OZRA_BANCO_PICO")) {
        benchmark::RegisterBenchmark(nomePico, pico)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
        return;
    }
    for (auto* b : {benchmark::RegisterBenchmark(nomeNosso, nosso), benchmark::RegisterBenchmark(nomeBase, base)})
        b->Unit(benchmark::kMillisecond)
            ->MinTime(tempoBanco(1))
            ->UseRealTime()
            ->Repetitions(repeticoesBanco(5))
            ->ReportAggregatesOnly(true);
}

/// mainBancoPorThreads, then the peak benchmark (`registrar` registers it
/// alone under OZRA_BANCO_PICO) in a process of its own, where nothing ran
/// before.
inline int mainBancoComPico(int argc, char** argv, void (*registrar)()) {
    if (std::getenv("OZRA_BANCO_PICO")) return mainBanco(argc, argv, registrar, false);
    const int estado = mainBancoPorThreads(argc, argv, registrar, true);
    if (std::getenv("OZRA_BANCO_THREADS")) return estado;
    return piorEstadoBanco(estado, executarFilhoBanco(argv, "OZRA_BANCO_PICO", "1"));
}
