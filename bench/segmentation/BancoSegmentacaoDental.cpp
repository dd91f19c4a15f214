// The AI dental segmentation end to end against the same bare library work
// in sequence, in one run, on a 256 x 256 x 200 signed 16-bit head-like
// phantom of 0.3 mm voxels (so both resamplings work: 170 x 170 x 133 at
// 0.45 mm, twelve windows of 128 x 160 x 112) with the two-layer Conv model
// (modelos_teste.py --banco, six classes) installed as the dental model:
// - SegmentacaoDental: gerarSegmentacaoDental with a fake progress dialog
//   and no study (the surfaces are built and dropped): the volume's copy,
//   the worker's resampling, windows and resampling back, and the surfaces;
// - Base: bare ITK resampling to 0.45 mm (trilinear) and back (nearest),
//   bare OrtRun on the same twelve windows (filled beforehand), and the
//   surface filters with the same parameters (discrete marching cubes,
//   decimation, smoothing; the reference's marching cubes and decimation)
//   on the labels of a run made before, one after the other; Par gives the
//   medians of both and of ours / the base ("razao") over three pairs in
//   alternating order;
// - FlyingEdgesRotulos: bare discrete flying edges on the five label masks
//   (reported beside it, not part of the base);
// - Cancelamento: the time from the fake dialog's cancel, given once the
//   windows begin (progress 10), to the return, with the tiny density band
//   model (1 x 1 x 1) as the dental model;
// - PicoSegmentacaoDental: in a process of its own, the peak resident size
//   (VmHWM) of one run, and its rise over the phantom made.

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "comum/StatusProcesso.h"
#include "mainwindow/ui/segmentacao/ProgressoCanal.h"
#include "mainwindow/ui/segmentacao/SegmentacaoDental.h"
#include "segmentation/inferencia/DentalSegmentatorEngine.h"
#include "segmentation/inferencia/JanelaDeslizante.h"
#include "segmentation/inferencia/PipelineDental.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <onnxruntime_c_api.h>

#include <itkIdentityTransform.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkNearestNeighborInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <vtkDecimatePro.h>
#include <vtkDiscreteFlyingEdges3D.h>
#include <vtkDiscreteMarchingCubes.h>
#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSmoothPolyDataFilter.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

// The fake dialog: takes the queued calls; cancels once `cancelarEm` is
// reached (never below 0) and notes when it first said so.
class DialogoFalso : public QObject, public IProgressoCanal {
    Q_OBJECT
public:
    int cancelarEm = -1;
    int ultimo = 0;
    mutable Relogio::time_point cancelouEm{};
    QObject* receptor() override { return this; }
    bool cancelado() const override {
        const bool c = cancelarEm >= 0 && ultimo >= cancelarEm;
        if (c && cancelouEm == Relogio::time_point{}) cancelouEm = Relogio::now();
        return c;
    }
    void fechar() override {}
public slots:
    void setValue(int v) { ultimo = v; }
    void setLabelText(const QString&) {}
};

class VistaDialogo : public IProgressoCanal {
public:
    explicit VistaDialogo(DialogoFalso* d) : m_d(d) {}
    QObject* receptor() override { return m_d; }
    bool cancelado() const override { return m_d->cancelado(); }
    void fechar() override {}

private:
    DialogoFalso* m_d;
};

DialogoFalso* g_dialogo = nullptr;

vtkSmartPointer<vtkImageData> fantasma() {
    static vtkSmartPointer<vtkImageData> v = [] {
        constexpr int n = 256, nz = 200;
        auto i = vtkSmartPointer<vtkImageData>::New();
        i->SetDimensions(n, n, nz);
        i->SetSpacing(0.3, 0.3, 0.3);
        i->AllocateScalars(VTK_SHORT, 1);
        auto* p = static_cast<short*>(i->GetScalarPointer());
        // Air, a soft-tissue cylinder, a bone ring and a denser arch of
        // blocks ("teeth") in its front half, in the middle slabs.
        for (int z = 0; z < nz; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const double r = std::hypot(x - n / 2.0, y - n / 2.0);
                    short val = -1000;
                    if (r < 110) val = 40;
                    if (r > 90 && r < 102) val = 1500;
                    if (z > 60 && z < 140 && y > n / 2 && r > 70 && r < 88 && (x / 12) % 2 == 0) val = 2500;
                    *p++ = val;
                }
        return i;
    }();
    return v;
}

const std::string kModelo = OZRA_MODELOS_BANCO "/duas_camadas.onnx";
const std::string kConfiguracao = OZRA_MODELOS_BANCO "/duas_camadas.json";
// The density band model (1 x 1 x 1) as the dental model, for the cancel.
const std::string kFaixas = OZRA_MODELOS_BANCO "/dental/dental_segmentator_inference.onnx";

void instalarModelo(const std::string& modelo = kModelo) {
    QDir().mkpath(pastaModeloDental());
    QFile::remove(caminhoModeloDental());
    QFile::remove(caminhoConfiguracaoDental());
    QFile::copy(QString::fromStdString(modelo), caminhoModeloDental());
    QFile::copy(QString::fromStdString(kConfiguracao), caminhoConfiguracaoDental());
}

double nossaVez(int cancelarEm = -1) {
    g_dialogo->cancelarEm = cancelarEm;
    g_dialogo->ultimo = 0;
    g_dialogo->cancelouEm = {};
    const auto t0 = Relogio::now();
    gerarSegmentacaoDental(fantasma(), nullptr);
    const auto t1 = Relogio::now();
    if (cancelarEm >= 0)
        return g_dialogo->cancelouEm == Relogio::time_point{}
                   ? -1
                   : std::chrono::duration<double, std::milli>(t1 - g_dialogo->cancelouEm).count();
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// --- the base ------------------------------------------------------------------------

ImagemItkFloat::Pointer copiaFloat() {
    static ImagemItkFloat::Pointer c = [] {
        vtkImageData* v = fantasma();
        auto im = ImagemItkFloat::New();
        ImagemItkFloat::SizeType s;
        int d[3];
        v->GetDimensions(d);
        for (int a = 0; a < 3; ++a) s[a] = static_cast<itk::SizeValueType>(d[a]);
        im->SetRegions(s);
        im->SetSpacing(v->GetSpacing());
        im->Allocate();
        const auto* p = static_cast<const short*>(v->GetScalarPointer());
        for (size_t k = 0; k < im->GetBufferedRegion().GetNumberOfPixels(); ++k) im->GetBufferPointer()[k] = p[k];
        return im;
    }();
    return c;
}

void ok(const OrtApi* api, OrtStatus* s) {
    if (s) {
        std::fprintf(stderr, "%s\n", api->GetErrorMessage(s));
        std::abort();
    }
}

struct Base {
    const OrtApi* api = OrtGetApiBase()->GetApi(17);
    OrtEnv* env = nullptr;
    OrtSession* sessao = nullptr;
    OrtMemoryInfo* memoria = nullptr;
    std::vector<std::vector<float>> patches;
    ImagemItkRotulos::Pointer rotulos;  // labels of a run, on the volume's grid

    Base() {
        ok(api, api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "banco", &env));
        OrtSessionOptions* o = nullptr;
        ok(api, api->CreateSessionOptions(&o));
        ok(api, api->SetIntraOpNumThreads(o, 4));
        ok(api, api->SetSessionGraphOptimizationLevel(o, ORT_ENABLE_ALL));
        ok(api, api->AddSessionConfigEntry(o, "session.intra_op.allow_spinning", "0"));
        ok(api, api->CreateSession(env, kModelo.c_str(), o, &sessao));
        api->ReleaseSessionOptions(o);
        ok(api, api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &memoria));
        // The windows of the resampled volume, filled now, and the labels.
        DentalSegmentatorEngine motor(kModelo, kConfiguracao);
        ImagemItkFloat::Pointer r = reamostrarParaAlvo(motor, copiaFloat());
        const auto t = r->GetBufferedRegion().GetSize();
        const int sx = int(t[0]), sy = int(t[1]), sz = int(t[2]);
        for (int z0 : iniciosJanelaDeslizante(sz, 128))
            for (int y0 : iniciosJanelaDeslizante(sy, 160))
                for (int x0 : iniciosJanelaDeslizante(sx, 112)) {
                    patches.emplace_back(size_t(128) * 160 * 112);
                    preencherPatch(r->GetBufferPointer(), sx, sy, sz, x0, y0, z0, 128, 160, 112, patches.back().data());
                }
        rotulos = executarPipelineDental(motor, copiaFloat());
    }
    ~Base() {
        api->ReleaseMemoryInfo(memoria);
        api->ReleaseSession(sessao);
        api->ReleaseEnv(env);
    }

    void reamostragens() {
        using F = itk::ResampleImageFilter<ImagemItkFloat, ImagemItkFloat>;
        auto ida = F::New();
        ida->SetInput(copiaFloat());
        ida->SetTransform(itk::IdentityTransform<double, 3>::New());
        ida->SetInterpolator(itk::LinearInterpolateImageFunction<ImagemItkFloat, double>::New());
        ida->SetOutputSpacing(0.45);
        ImagemItkFloat::SizeType s;
        for (int a = 0; a < 3; ++a)
            s[a] = itk::SizeValueType(copiaFloat()->GetBufferedRegion().GetSize()[a] * 0.3 / 0.45);
        ida->SetSize(s);
        ida->Update();
        using R = itk::ResampleImageFilter<ImagemItkFloat, ImagemItkRotulos>;
        auto volta = R::New();
        volta->SetInput(ida->GetOutput());
        volta->SetTransform(itk::IdentityTransform<double, 3>::New());
        volta->SetInterpolator(itk::NearestNeighborInterpolateImageFunction<ImagemItkFloat, double>::New());
        volta->SetOutputSpacing(0.3);
        volta->SetSize(copiaFloat()->GetBufferedRegion().GetSize());
        volta->Update();
    }

    void execucoes() {
        const int64_t forma[5] = {1, 1, 128, 160, 112};
        for (auto& p : patches) {
            OrtValue* entrada = nullptr;
            ok(api, api->CreateTensorWithDataAsOrtValue(memoria, p.data(), p.size() * sizeof(float), forma, 5,
                                                        ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &entrada));
            const char* ni = "input";
            const char* no = "output";
            OrtValue* saida = nullptr;
            ok(api, api->Run(sessao, nullptr, &ni, &entrada, 1, &no, 1, &saida));
            api->ReleaseValue(saida);
            api->ReleaseValue(entrada);
        }
    }

    vtkSmartPointer<vtkImageData> mascara(int rotulo) {
        const auto t = rotulos->GetBufferedRegion().GetSize();
        auto m = vtkSmartPointer<vtkImageData>::New();
        m->SetDimensions(int(t[0]), int(t[1]), int(t[2]));
        m->SetSpacing(0.3, 0.3, 0.3);
        m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
        auto* s = static_cast<unsigned char*>(m->GetScalarPointer());
        const unsigned char* v = rotulos->GetBufferPointer();
        for (size_t k = 0; k < rotulos->GetBufferedRegion().GetNumberOfPixels(); ++k) s[k] = v[k] == rotulo ? 255 : 0;
        return m;
    }

    void superficies() {
        for (int i = 1; i <= 5; ++i) {
            vtkNew<vtkDiscreteMarchingCubes> mc;
            mc->SetInputData(mascara(i));
            mc->SetValue(0, 255);
            mc->Update();
            if (mc->GetOutput()->GetNumberOfPoints() < 1) continue;
            vtkNew<vtkDecimatePro> d;
            d->SetInputConnection(mc->GetOutputPort());
            d->SetTargetReduction(i <= 2 ? 0.8 : 0.2);
            d->PreserveTopologyOn();
            vtkNew<vtkSmoothPolyDataFilter> s;
            s->SetInputConnection(d->GetOutputPort());
            s->SetNumberOfIterations(i == 2 ? 40 : 30);
            s->SetRelaxationFactor(0.15);
            s->Update();
        }
        auto f = vtkSmartPointer<vtkImageData>::New();
        f->SetDimensions(fantasma()->GetDimensions());
        f->SetSpacing(0.3, 0.3, 0.3);
        f->AllocateScalars(VTK_FLOAT, 1);
        std::memcpy(f->GetScalarPointer(), copiaFloat()->GetBufferPointer(),
                    copiaFloat()->GetBufferedRegion().GetNumberOfPixels() * sizeof(float));
        vtkNew<vtkDiscreteMarchingCubes> mc;
        mc->SetInputData(f);
        mc->SetValue(0, 200);
        mc->Update();
        if (mc->GetOutput()->GetNumberOfPoints() > 0) {
            vtkNew<vtkDecimatePro> d;
            d->SetInputConnection(mc->GetOutputPort());
            d->SetTargetReduction(0.98);
            d->Update();
        }
    }

    double vez() {
        const auto t0 = Relogio::now();
        reamostragens();
        execucoes();
        superficies();
        return std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
    }
};

Base& base() {
    static Base b;
    return b;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void SegmentacaoDental(benchmark::State& st) {
    for (auto _ : st) st.SetIterationTime(nossaVez() / 1000.0);
}

void BaseBiblioteca(benchmark::State& st) {
    base();
    for (auto _ : st) st.SetIterationTime(base().vez() / 1000.0);
}

void Par(benchmark::State& st) {
    base();
    std::vector<double> razoes, nossas, puras;
    for (auto _ : st)
        for (int i = 0; i < repeticoesBanco(3); ++i) {
            double nossa, pura;
            if (i % 2) {
                pura = base().vez();
                nossa = nossaVez();
            } else {
                nossa = nossaVez();
                pura = base().vez();
            }
            nossas.push_back(nossa);
            puras.push_back(pura);
            razoes.push_back(nossa / pura);
        }
    st.counters["nossa_ms"] = mediana(nossas);
    st.counters["base_ms"] = mediana(puras);
    st.counters["razao"] = mediana(razoes);
}

void FlyingEdgesRotulos(benchmark::State& st) {
    std::vector<vtkSmartPointer<vtkImageData>> m;
    for (int i = 1; i <= 5; ++i) m.push_back(base().mascara(i));
    for (auto _ : st)
        for (auto& i : m) {
            vtkNew<vtkDiscreteFlyingEdges3D> fe;
            fe->SetInputData(i);
            fe->SetValue(0, 255);
            fe->Update();
        }
}

void Cancelamento(benchmark::State& st) {
    // The tiny model: the cancel given as the windows begin (progress 10)
    // waits for at most one of its patches, the label pass and the poll.
    instalarModelo(kFaixas);
    std::vector<double> tempos;
    for (auto _ : st) {
        const double t = nossaVez(10);
        tempos.push_back(t);
        st.SetIterationTime(std::max(t, 0.0) / 1000.0);
    }
    instalarModelo();
    st.counters["cancelamento_ms"] = mediana(tempos);
}

void PicoSegmentacaoDental(benchmark::State& st) {
    fantasma();
    const long antes = campoStatusKb("VmRSS:");
    {
        std::ofstream f("/proc/self/clear_refs");
        f << "5";
    }
    for (auto _ : st) nossaVez();
    const long pico = campoStatusKb("VmHWM:");
    st.counters["pico_MB"] = pico / 1024.0;
    st.counters["subida_MB"] = (pico - antes) / 1024.0;
    st.counters["volume_MB"] = 256.0 * 256 * 200 * 2 / (1024.0 * 1024.0);
}

int rodar(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1400);
    // A home of its own: the model goes into its base folder's "3d/onnx/".
    QTemporaryDir casa;
    if (casa.isValid()) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    QCoreApplication app(argc, argv);
    configuracaoGlobal();
    instalarModelo();
    DialogoFalso dialogo;
    g_dialogo = &dialogo;
    definirFabricaProgressoCanal(
        [](const QString&, const QString&) { return std::unique_ptr<IProgressoCanal>(new VistaDialogo(g_dialogo)); });
    if (std::getenv("OZRA_BANCO_PICO")) {
        benchmark::RegisterBenchmark("PicoSegmentacaoDental", PicoSegmentacaoDental)
            ->Iterations(1)
            ->Repetitions(1)
            ->Unit(benchmark::kMillisecond);
        return rodar(argc, argv);
    }
    // The peak first, in a process of its own where nothing ran before.
    const int pico = executarFilhoBanco(argv, "OZRA_BANCO_PICO", "1");
    // Each run of the two-layer model takes seconds: the pairs alone give
    // both medians (SegmentacaoDental and Base run once more each, apart).
    // A smoke run leaves those two out: their bodies are ours and the
    // base's single runs, which Par's one pair runs as well, and each takes
    // a minute on two loaded cores.
    if (!fumacaBanco())
        for (auto* b : {benchmark::RegisterBenchmark("SegmentacaoDental", SegmentacaoDental),
                        benchmark::RegisterBenchmark("Base", BaseBiblioteca)})
            b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1)->UseManualTime();
    // Its three pairs are its repetitions: once, whatever the command line asks.
    benchmark::RegisterBenchmark("Par", Par)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
    benchmark::RegisterBenchmark("FlyingEdgesRotulos", FlyingEdgesRotulos)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("Cancelamento", Cancelamento)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iteracoesBanco(3))
        ->UseManualTime();
    return piorEstadoBanco(pico, rodar(argc, argv));
}

#include "BancoSegmentacaoDental.moc"
