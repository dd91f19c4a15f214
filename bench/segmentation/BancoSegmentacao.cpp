// The segmentation models' inference against the bare runtime, in one run,
// with a two-layer 3 x 3 x 3 Conv (1 -> 8, ReLU, 8 -> 6) of about the work
// of a small network per voxel (written by modelos_teste.py --banco):
// - JanelaDeslizante: inferirJanelaDeslizante on a 256 x 256 x 200 volume
//   (36 windows of 128 x 160 x 112), everything included: the patches
//   filled, the runs, the blend into the sums, the labels;
// - OrtRunPuro: bare OrtRun on the same 36 patches, filled beforehand (the
//   baseline: the model's own time);
// - PrimeiroToqueSomas: only allocating and zeroing the score and weight
//   sums of that volume (the first touch of their pages, part of the first
//   line's time, reported apart);
// - CanalSeisPatches / CanalOrtRunPuro: inferirPatchesCanal on a
//   267 x 267 x 200 working image (the six patches of a 400 x 400 x 300
//   volume at 0.3 mm) against bare runs of its six patches.
// Each runs five times; compare the medians. The machine may be shared and
// its load may change between two of them, so ParJanela and ParCanal also
// run ours and the baseline one after the other, five pairs in alternating
// order, and give the median of the five ratios, of wall time ("razao") and
// of the whole process's processor time ("razao_cpu", which a loaded
// machine changes less).
//
// Then, each in a process of its own where nothing ran before, the peak
// resident size (VmHWM, reset before each measure): PicoOrtUmPatch, the
// rise over one bare run of one patch (the runtime's own memory for a
// patch, its output included); PicoOrt36Patches, the same over the bare
// runs of the window's 36 patches (the runtime's arena grows a little over
// runs); and PicoJanela, the rise over the input volume made and one
// inferirJanelaDeslizante on it, with "orcamento" the rise allowed (input +
// score and weight sums + label image + one patch buffer + the bare rise of
// one patch), "razao" rise / allowed, and "razao_36" the same with the bare
// rise of the 36 patches.

#include "comum/ExecucaoBanco.h"
#include "comum/StatusProcesso.h"
#include "segmentation/inferencia/CanalSegmentatorEngine.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/ImagensInferencia.h"
#include "segmentation/inferencia/InferenciaCanal.h"
#include "segmentation/inferencia/JanelaDeslizante.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <onnxruntime_c_api.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

const std::string kModelo = OZRA_MODELOS_BANCO "/duas_camadas.onnx";
const std::string kConfiguracao = OZRA_MODELOS_BANCO "/duas_camadas.json";
constexpr int kD = 128, kH = 160, kW = 112;

ImagemItkFloat::Pointer volumeAleatorio(int sx, int sy, int sz) {
    auto im = ImagemItkFloat::New();
    ImagemItkFloat::SizeType s;
    s[0] = static_cast<itk::SizeValueType>(sx);
    s[1] = static_cast<itk::SizeValueType>(sy);
    s[2] = static_cast<itk::SizeValueType>(sz);
    im->SetRegions(s);
    im->SetSpacing(0.45);
    im->Allocate();
    std::mt19937 g(75);
    std::normal_distribution<float> n(0.0f, 1.0f);
    float* p = im->GetBufferPointer();
    for (size_t i = 0; i < im->GetBufferedRegion().GetNumberOfPixels(); ++i) p[i] = n(g);
    return im;
}

ImagemItkFloat* volumeDental() {
    static ImagemItkFloat::Pointer v = volumeAleatorio(256, 256, 200);
    return v;
}

ImagemItkFloat* volumeCanal() {
    static ImagemItkFloat::Pointer v = volumeAleatorio(267, 267, 200);
    return v;
}

// A bare session with the engines' settings (four threads asleep, not
// spinning, while they wait; every graph optimisation), through the C
// interface alone, so that the two differ only by our work around the runs.
class SessaoPura {
public:
    SessaoPura() {
        api = OrtGetApiBase()->GetApi(17);
        ok(api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "banco", &env));
        OrtSessionOptions* o = nullptr;
        ok(api->CreateSessionOptions(&o));
        ok(api->SetIntraOpNumThreads(o, 4));
        ok(api->SetSessionGraphOptimizationLevel(o, ORT_ENABLE_ALL));
        ok(api->AddSessionConfigEntry(o, "session.intra_op.allow_spinning", "0"));
        ok(api->CreateSession(env, kModelo.c_str(), o, &sessao));
        api->ReleaseSessionOptions(o);
        ok(api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &memoria));
    }
    ~SessaoPura() {
        api->ReleaseMemoryInfo(memoria);
        api->ReleaseSession(sessao);
        api->ReleaseEnv(env);
    }
    float rodar(float* patch) {
        const int64_t forma[5] = {1, 1, kD, kH, kW};
        OrtValue* entrada = nullptr;
        ok(api->CreateTensorWithDataAsOrtValue(memoria, patch, sizeof(float) * kD * kH * kW, forma, 5,
                                               ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &entrada));
        const char* nomeEntrada = "input";
        const char* nomeSaida = "output";
        OrtValue* saida = nullptr;
        ok(api->Run(sessao, nullptr, &nomeEntrada, &entrada, 1, &nomeSaida, 1, &saida));
        float* dados = nullptr;
        ok(api->GetTensorMutableData(saida, reinterpret_cast<void**>(&dados)));
        const float v = dados[0];
        api->ReleaseValue(saida);
        api->ReleaseValue(entrada);
        return v;
    }

private:
    void ok(OrtStatus* s) {
        if (!s) return;
        std::fprintf(stderr, "ONNX Runtime: %s\n", api->GetErrorMessage(s));
        std::exit(1);
    }
    const OrtApi* api = nullptr;
    OrtEnv* env = nullptr;
    OrtSession* sessao = nullptr;
    OrtMemoryInfo* memoria = nullptr;
};

// The patches of the windows an inference would run, filled beforehand.
std::vector<std::vector<float>> patches(const ImagemItkFloat* v, const std::vector<int>& xs, const std::vector<int>& ys,
                                        const std::vector<int>& zs) {
    const auto t = v->GetBufferedRegion().GetSize();
    std::vector<std::vector<float>> r;
    for (int z0 : zs)
        for (int y0 : ys)
            for (int x0 : xs) {
                r.emplace_back(size_t(kD) * kH * kW);
                preencherPatch(v->GetBufferPointer(), int(t[0]), int(t[1]), int(t[2]), x0, y0, z0, kD, kH, kW,
                               r.back().data());
            }
    return r;
}

std::vector<std::vector<float>> patchesDental() {
    const auto t = volumeDental()->GetBufferedRegion().GetSize();
    return patches(volumeDental(), iniciosJanelaDeslizante(int(t[0]), kW), iniciosJanelaDeslizante(int(t[1]), kH),
                   iniciosJanelaDeslizante(int(t[2]), kD));
}

std::vector<std::vector<float>> patchesCanal() {
    const auto t = volumeCanal()->GetBufferedRegion().GetSize();
    std::vector<int> zs = posicoesJanela(int(t[2]), kD, kD * 3 / 4);
    zs = {zs[zs.size() / 2]};
    return patches(volumeCanal(), reduzirPosicoes(posicoesJanela(int(t[0]), kW, kW * 3 / 4), 3),
                   reduzirPosicoes(posicoesJanela(int(t[1]), kH, kH * 3 / 4), 2), zs);
}

void JanelaDeslizante(benchmark::State& s) {
    DentalSegmentatorEngine motor(kModelo, kConfiguracao);
    for (auto _ : s) benchmark::DoNotOptimize(inferirJanelaDeslizante(motor, volumeDental()).GetPointer());
    const auto t = volumeDental()->GetBufferedRegion().GetSize();
    s.counters["janelas"] =
        double(iniciosJanelaDeslizante(int(t[0]), kW).size() * iniciosJanelaDeslizante(int(t[1]), kH).size() *
               iniciosJanelaDeslizante(int(t[2]), kD).size());
}

void OrtRunPuro(benchmark::State& s) {
    SessaoPura sessao;
    static std::vector<std::vector<float>> ps = patchesDental();
    for (auto _ : s)
        for (auto& p : ps) benchmark::DoNotOptimize(sessao.rodar(p.data()));
    s.counters["janelas"] = double(ps.size());
}

void PrimeiroToqueSomas(benchmark::State& s) {
    const size_t n = volumeDental()->GetBufferedRegion().GetNumberOfPixels();
    for (auto _ : s) {
        // The sums as the window makes them, every page touched once by
        // the blending threads.
        SomasJanelaDeslizante somas;
        somas.pontuacoes = SomasJanelaDeslizante::Buffer(n * 6);
        somas.pesos = SomasJanelaDeslizante::Buffer(n);
        for (SomasJanelaDeslizante::Buffer* b : {&somas.pontuacoes, &somas.pesos}) {
            float* p = b->data();
            const int paginas = static_cast<int>(b->size() / 1024);
            paraCadaFaixa(paginas, 1024, [p](int a, int z) {
                for (int i = a; i < z; ++i) p[size_t(i) * 1024] = 0.0f;
            });
        }
        benchmark::DoNotOptimize(somas.pontuacoes.data());
        benchmark::DoNotOptimize(somas.pesos.data());
    }
}

void CanalSeisPatches(benchmark::State& s) {
    CanalSegmentatorEngine motor(kModelo);
    for (auto _ : s) benchmark::DoNotOptimize(inferirPatchesCanal(motor, volumeCanal()).GetPointer());
}

void CanalOrtRunPuro(benchmark::State& s) {
    SessaoPura sessao;
    static std::vector<std::vector<float>> ps = patchesCanal();
    for (auto _ : s)
        for (auto& p : ps) benchmark::DoNotOptimize(sessao.rodar(p.data()));
    s.counters["patches"] = double(ps.size());
}

// Wall and processor (all threads) time of one call, milliseconds.
struct Tempo {
    double parede = 0, cpu = 0;
};

double cpuProcessoMs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

template <typename F>
Tempo medir(F&& f) {
    const double c0 = cpuProcessoMs();
    const auto t0 = std::chrono::steady_clock::now();
    f();
    Tempo t;
    t.parede = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    t.cpu = cpuProcessoMs() - c0;
    return t;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Five pairs of (ours, baseline), the order alternating; the medians of the
// ratios as counters.
template <typename Nosso, typename Base>
void pares(benchmark::State& s, Nosso&& nosso, Base&& base) {
    std::vector<double> parede, cpu;
    for (auto _ : s)
        for (int par = 0; par < repeticoesBanco(5); ++par) {
            Tempo a, b;
            if (par % 2) {
                b = medir(base);
                a = medir(nosso);
            } else {
                a = medir(nosso);
                b = medir(base);
            }
            parede.push_back(a.parede / b.parede);
            cpu.push_back(a.cpu / b.cpu);
        }
    s.counters["razao"] = mediana(parede);
    s.counters["razao_cpu"] = mediana(cpu);
}

void ParJanela(benchmark::State& s) {
    DentalSegmentatorEngine motor(kModelo, kConfiguracao);
    SessaoPura sessao;
    static std::vector<std::vector<float>> ps = patchesDental();
    pares(
        s, [&] { benchmark::DoNotOptimize(inferirJanelaDeslizante(motor, volumeDental()).GetPointer()); },
        [&] {
            for (auto& p : ps) benchmark::DoNotOptimize(sessao.rodar(p.data()));
        });
}

void ParCanal(benchmark::State& s) {
    CanalSegmentatorEngine motor(kModelo);
    SessaoPura sessao;
    static std::vector<std::vector<float>> ps = patchesCanal();
    pares(
        s, [&] { benchmark::DoNotOptimize(inferirPatchesCanal(motor, volumeCanal()).GetPointer()); },
        [&] {
            for (auto& p : ps) benchmark::DoNotOptimize(sessao.rodar(p.data()));
        });
}

// --- peaks, each in a process of its own ---------------------------------------------

// The resident size now and the peak of this address space, KiB
// (comum/StatusProcesso.h).

long residenteKb() {
    return campoStatusKb("VmRSS:");
}

long picoKb() {
    return campoStatusKb("VmHWM:");
}

// The peak brought down to the resident size now (what the kernel does
// when "5" is written to clear_refs), so that the rise measured is the
// rise of what follows alone.
void zerarPico() {
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

// The bare runs' rise: one patch (OZRA_BANCO_PICO=ort), or the window's 36
// patches one after the other (=ort36), filled before the measure.
void PicoOrt(benchmark::State& s) {
    const bool todos = std::string(std::getenv("OZRA_BANCO_PICO")) == "ort36";
    for (auto _ : s) {
        SessaoPura sessao;
        std::vector<std::vector<float>> ps;
        if (todos)
            ps = patchesDental();
        else
            ps.emplace_back(size_t(kD) * kH * kW, 0.5f);
        zerarPico();
        const long antes = residenteKb();
        for (auto& p : ps) benchmark::DoNotOptimize(sessao.rodar(p.data()));
        const long subida = picoKb() - antes;
        s.counters["subida_MB"] = subida / 1024.0;
        s.counters["patches"] = double(ps.size());
        if (const char* saida = std::getenv("OZRA_BANCO_SAIDA")) std::ofstream(saida) << subida;
    }
}

void PicoJanela(benchmark::State& s) {
    // "<rise of one bare patch> <rise of the 36 bare patches>", KiB.
    long ort = 0, ort36 = 0;
    if (const char* kb = std::getenv("OZRA_BANCO_ORT_KB")) std::sscanf(kb, "%ld %ld", &ort, &ort36);
    for (auto _ : s) {
        DentalSegmentatorEngine motor(kModelo, kConfiguracao);
        zerarPico();
        const long antes = residenteKb();
        ImagemItkFloat::Pointer v = volumeAleatorio(256, 256, 200);
        benchmark::DoNotOptimize(inferirJanelaDeslizante(motor, v).GetPointer());
        const long subida = picoKb() - antes;
        const double n = double(v->GetBufferedRegion().GetNumberOfPixels());
        const double nossoKb = (n * 4 + n * (6 + 1) * 4 + n + double(kD) * kH * kW * 4) / 1024.0;
        const double orcamentoKb = nossoKb + double(ort);
        s.counters["subida_MB"] = subida / 1024.0;
        s.counters["orcamento_MB"] = orcamentoKb / 1024.0;
        s.counters["ort_um_patch_MB"] = ort / 1024.0;
        s.counters["razao"] = double(subida) / orcamentoKb;
        // The runtime's own rise grows over runs (its arena): against the
        // bare runs of the same 36 patches.
        s.counters["ort_36_patches_MB"] = ort36 / 1024.0;
        s.counters["razao_36"] = double(subida) / (nossoKb + double(ort36));
    }
}

int rodar(int argc, char** argv) {
    return rodarBancos(argc, argv, !std::getenv("OZRA_BANCO_PICO"));
}

// Runs this program again with OZRA_BANCO_PICO=`qual` (and `extra`); its
// end as executarFilhoBanco gives it.
int filho(const char* qual, char** argv, const char* nomeExtra = nullptr, const std::string& extra = {}) {
    if (nomeExtra) ::setenv(nomeExtra, extra.c_str(), 1);
    const int estado = executarFilhoBanco(argv, "OZRA_BANCO_PICO", qual);
    if (nomeExtra) ::unsetenv(nomeExtra);
    return estado;
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1700);
    // A home of its own: the engines' log lines stay out of the user's.
    QTemporaryDir casa;
    if (casa.isValid() && !std::getenv("OZRA_BANCO_PICO")) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    const char* pico = std::getenv("OZRA_BANCO_PICO");
    if (pico && std::string(pico) == "ort") {
        benchmark::RegisterBenchmark("PicoOrtUmPatch", PicoOrt)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
        return rodar(argc, argv);
    }
    if (pico && std::string(pico) == "ort36") {
        benchmark::RegisterBenchmark("PicoOrt36Patches", PicoOrt)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
        return rodar(argc, argv);
    }
    if (pico) {
        benchmark::RegisterBenchmark("PicoJanela", PicoJanela)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
        return rodar(argc, argv);
    }
    for (auto* b : {benchmark::RegisterBenchmark("JanelaDeslizante", JanelaDeslizante),
                    benchmark::RegisterBenchmark("OrtRunPuro", OrtRunPuro),
                    benchmark::RegisterBenchmark("PrimeiroToqueSomas", PrimeiroToqueSomas),
                    benchmark::RegisterBenchmark("CanalSeisPatches", CanalSeisPatches),
                    benchmark::RegisterBenchmark("CanalOrtRunPuro", CanalOrtRunPuro)})
        b->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repeticoesBanco(5))
            ->UseRealTime()
            ->ReportAggregatesOnly(true);
    for (auto* b :
         {benchmark::RegisterBenchmark("ParJanela", ParJanela), benchmark::RegisterBenchmark("ParCanal", ParCanal)})
        // Their pairs are their repetitions: once, whatever the command line asks.
        b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1)->UseRealTime();
    const int estado = rodar(argc, argv);
    // The bare rise first: the window's allowance includes it.
    std::string kb;
    for (const char* qual : {"ort", "ort36"}) {
        const std::string arquivo = casa.filePath(QString::fromLatin1(qual)).toStdString();
        const int fim = filho(qual, argv, "OZRA_BANCO_SAIDA", arquivo);
        if (fim != 0) return piorEstadoBanco(estado, fim);
        std::string um;
        std::ifstream(arquivo) >> um;
        kb += (kb.empty() ? "" : " ") + um;
    }
    return piorEstadoBanco(estado, filho("janela", argv, "OZRA_BANCO_ORT_KB", kb));
}
