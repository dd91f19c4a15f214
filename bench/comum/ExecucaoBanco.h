#pragma once
// How a benchmark program runs: in full, or as a smoke run, and whether the
// machine has the memory and disk it needs.
//
// A smoke run (bench/run --smoke sets OZRA_BANCO_FUMACA=1) only shows that
// every benchmark's body runs to its end: one repetition, one iteration (or
// the few a body needs to check what it measures), the least time. Its
// figures mean nothing. A benchmark's own MinTime, Iterations and
// Repetitions override the command line's, so every registration passes its
// settings through tempoBanco, iteracoesBanco and repeticoesBanco; the
// command line of a smoke run covers the benchmarks that set none.
//
// A program whose needs the machine cannot meet prints one line saying so
// and ends with kSaidaSemRecursos, which bench/run reports as skipped (never
// as passed, never silently). A program that runs itself again in child
// processes (thread variants, peak runs) ends as the worst of them ended.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

/// The exit status of a program that skipped for want of memory or disk
/// (the automake convention, which bench/run reads).
constexpr int kSaidaSemRecursos = 77;

/// True in a smoke run.
inline bool fumacaBanco() {
    const char* f = std::getenv("OZRA_BANCO_FUMACA");
    return f && *f && std::strcmp(f, "0") != 0;
}

/// A benchmark's minimum time in seconds: `segundos`, or in a smoke run a
/// time the first iteration always exceeds (so exactly one runs).
inline double tempoBanco(double segundos) {
    return fumacaBanco() ? 1e-9 : segundos;
}

/// A benchmark's iteration count: `n`, or in a smoke run `minimo` (what the
/// body needs to check what it measures), never more than `n`.
inline benchmark::IterationCount iteracoesBanco(benchmark::IterationCount n, benchmark::IterationCount minimo = 1) {
    return fumacaBanco() ? std::min(n, std::max<benchmark::IterationCount>(minimo, 1)) : n;
}

/// A benchmark's repetitions: `n`, or one in a smoke run.
inline int repeticoesBanco(int n) {
    return fumacaBanco() ? 1 : n;
}

/// A benchmark of a frame-sized body: `n` iterations (fewer in a smoke run)
/// in milliseconds of wall time, three repetitions reported as their
/// aggregates, as the 3D view's and editors' benchmarks compare their frames
/// with their bare mapper's.
#define OZRA_BANCO_REPETIDO(f, n)         \
    BENCHMARK(f)                          \
        ->Unit(benchmark::kMillisecond)   \
        ->Iterations(iteracoesBanco(n))   \
        ->Repetitions(repeticoesBanco(3)) \
        ->UseRealTime()                   \
        ->ReportAggregatesOnly(true)

/// What /proc/meminfo gives as available to a new program, MiB; -1 when it
/// cannot be read.
inline long memoriaDisponivelMb() {
    std::ifstream f("/proc/meminfo");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.compare(0, 13, "MemAvailable:") == 0) return std::atol(linha.c_str() + 13) / 1024;
    return -1;
}

/// What the file system of `pasta` has free for this user, MiB; -1 when it
/// cannot be asked.
inline long discoLivreMb(const char* pasta) {
    struct statvfs s {};
    if (::statvfs(pasta, &s) != 0) return -1;
    return static_cast<long>(static_cast<unsigned long long>(s.f_bavail) * s.f_frsize / (1024 * 1024));
}

/// The folder of temporary files, as Qt's QDir::tempPath finds it.
inline const char* pastaTemporariaBanco() {
    const char* t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

/// Ends the program with kSaidaSemRecursos, after a line naming it and what
/// is missing, when the machine has less than `memoriaMb` of memory available
/// or less than `discoMb` free in the temporary folder. A figure that cannot
/// be read does not stop the run.
inline void exigirRecursosBanco(long memoriaMb, long discoMb = 0) {
    const long memoria = memoriaMb > 0 ? memoriaDisponivelMb() : -1;
    const long disco = discoMb > 0 ? discoLivreMb(pastaTemporariaBanco()) : -1;
    const bool semMemoria = memoria >= 0 && memoria < memoriaMb;
    const bool semDisco = disco >= 0 && disco < discoMb;
    if (!semMemoria && !semDisco) return;
    std::fflush(nullptr);
    if (semMemoria)
        std::printf("%s: skipped: needs about %ld MB of memory, the machine has %ld MB available\n",
                    program_invocation_short_name, memoriaMb, memoria);
    if (semDisco)
        std::printf("%s: skipped: needs about %ld MB of disk in %s, %ld MB are free\n", program_invocation_short_name,
                    discoMb, pastaTemporariaBanco(), disco);
    std::fflush(stdout);
    std::exit(kSaidaSemRecursos);
}

/// Runs this program again in a child process with `variavel` set to
/// `valor` and the same arguments, and waits for it. Its end as this
/// process's exit status: 0, kSaidaSemRecursos when it skipped, 128 plus
/// the signal that ended it (so a crash of a child reads as a crash of the
/// program), else 1; every end but the first two is said on the error
/// output.
inline int executarFilhoBanco(char** argv, const char* variavel, const char* valor) {
    std::fflush(nullptr);
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::setenv(variavel, valor, 1);
        ::execv("/proc/self/exe", argv);
        std::_Exit(127);
    }
    int fim = 0;
    if (filho < 0 || ::waitpid(filho, &fim, 0) < 0) {
        std::fprintf(stderr, "%s: the run with %s=%s could not be started\n", argv[0], variavel, valor);
        return 1;
    }
    if (WIFSIGNALED(fim)) {
        std::fprintf(stderr, "%s: the run with %s=%s ended by signal %d (%s)\n", argv[0], variavel, valor,
                     WTERMSIG(fim), strsignal(WTERMSIG(fim)));
        return 128 + WTERMSIG(fim);
    }
    const int estado = WIFEXITED(fim) ? WEXITSTATUS(fim) : 1;
    if (estado == 0 || estado == kSaidaSemRecursos) return estado;
    std::fprintf(stderr, "%s: the run with %s=%s exited with status %d\n", argv[0], variavel, valor, estado);
    return estado > 128 ? estado : 1;
}

/// The worse of two ends of executarFilhoBanco: a crash, then a failure,
/// then a skip, then success.
inline int piorEstadoBanco(int a, int b) {
    const auto peso = [](int e) { return e > 128 ? 3 : e == kSaidaSemRecursos ? 1 : e != 0 ? 2 : 0; };
    return peso(b) > peso(a) ? b : a;
}

/// Runs the registered benchmarks under the command line's options; with
/// `intercalar` ours and the baselines run in random turns, so that a change
/// of the machine's load between them does not pass for a difference. An
/// option the library does not know ends the program with 1.
inline int rodarBancos(int argc, char** argv, bool intercalar) {
    std::vector<char*> args(argv, argv + argc);
    char opcao[] = "--benchmark_enable_random_interleaving=true";
    if (intercalar) args.insert(args.begin() + 1, opcao);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
