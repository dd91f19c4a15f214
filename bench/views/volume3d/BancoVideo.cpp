// The camera video of the 3D pane, recorded by the program's own recorder.
//
// Gravacao: the 3D pane at 512 x 512 turning a phantom (a 96^3 signed
// 16-bit volume with a bone filter, which renders well within 40 ms here)
// by 1.44 degrees a frame, rendered by a precise timer every 40 ms (25
// frames per second) for 10 s, as the camera-video player does; the screen
// recording reads the window back at the end of every render and hands the
// picture to the encoder's worker. Counters: frames rendered, frames
// written (ffprobe -count_frames of the MP4), dropped (their difference,
// goal 0), and the UI thread's cost per frame (read-back and hand-off, goal
// at most 5 ms), mean and largest. "Gravacao2Nucleos" is the same run with
// the whole process pinned to two cores.
//
// CodificacaoNossa / CodificacaoCrua: the same 125 frames, read back once
// and kept in memory, encoded as H.264 (libx264 "veryfast", the same
// constant rate factor, 4:2:0, no B-frames) by our recorder into an MP4
// (queue, worker, colour conversion, muxing) against a bare libavcodec and
// libswscale loop on this thread writing the packets to a file; goal:
// ours at most 1.2 times the bare one.
//
// Needs an X server (bench/run starts Xvfb).

#include "comum/Vista3dBanco.h"

#include "comum/ExecucaoBanco.h"
#include "platform/video/CCodificadorVideo.h"
#include "platform/video/CGravadorVideo.h"
#include "platform/video/CSessaoGravacao.h"
#include "views/volume3d/CFonteJanelaRender.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kLado = 96, kJanela = 512, kTaxa = 25, kSegundos = 10, kQuadrosCodificacao = 125;
constexpr int kQualidade = 80;
constexpr double kLadoMm = 80.0;

QCoreApplication* app() {
    static int argc = 1;
    static char nome[] = "bench_video";
    static char* argv[] = {nome, nullptr};
    static QCoreApplication* a = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return a ? a : QCoreApplication::instance();
}

/// The phantom: an arch and a column of bone in air, 80 mm across, in
/// `kLado`^3 voxels (few enough that the 512 x 512 render stays well
/// within the 40 ms of a frame on the shared machine's software OpenGL).
vtkImageData* fantoma() {
    static vtkSmartPointer<vtkImageData> img = [] {
        auto i = vtkSmartPointer<vtkImageData>::New();
        const double esp = kLadoMm / kLado;
        i->SetDimensions(kLado, kLado, kLado);
        i->SetSpacing(esp, esp, esp);
        i->AllocateScalars(VTK_SHORT, 1);
        auto* p = static_cast<short*>(i->GetScalarPointer());
        for (int z = 0; z < kLado; ++z)
            for (int y = 0; y < kLado; ++y)
                for (int x = 0; x < kLado; ++x) {
                    // Millimetres from the arch's centre.
                    const double dx = x * esp - 40, dy = y * esp - 32, dz = z * esp - 40;
                    const double r = std::hypot(dx, dy);
                    short v = -1000;
                    if (r > 22.5 && r < 29 && dy > 0 && std::abs(dz) < 10) v = 1500;        // the arch
                    if (std::hypot(dx, y * esp - 60.0) < 4 && std::abs(dz) < 25) v = 1200;  // a column
                    *p++ = v;
                }
        return i;
    }();
    return img;
}

/// The phantom's study and its 3D view in a 512 x 512 window on the display.
struct Cena {
    CVolumeCTR estudo;
    vtkSmartPointer<vtkRenderWindow> janela = vtkSmartPointer<vtkRenderWindow>::New();
    std::unique_ptr<CVolume3d> vista;
    Cena() {
        app();
        QDir().mkpath(configuracaoGlobal()->pastaDados);
        janela->SetSize(kJanela, kJanela);
        janela->SetMultiSamples(0);
        vista = publicarEstudo3dBanco(estudo, fantoma(), janela);
        const Filtro f = filtroOssoBanco();
        auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
        for (const PontoCor& p : f.color) c->AddRGBPoint(p.x, p.r, p.g, p.b);
        auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
        for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x, p.y);
        estudo.volume->SetProperty(propriedadeBanco(f, c, o));
        vista->renderizador->ResetCamera();
        janela->Render();
    }
    ~Cena() {
        janela->Finalize();
        estudo.volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
    vtkCamera* camera() { return vista->renderizador->GetActiveCamera(); }
};

int quadrosNoArquivo(const QString& arquivo) {
    QProcess p;
    p.start(QStringLiteral("ffprobe"),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
             QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), arquivo});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed().toInt();
}

/// Pins the whole process (the encoder's threads made later too) to the
/// first `n` cores it may use, and puts the old set back when it goes.
struct Nucleos {
    cpu_set_t antes;
    bool ok = false;
    explicit Nucleos(int n) {
        if (sched_getaffinity(0, sizeof antes, &antes) != 0) return;
        cpu_set_t novo;
        CPU_ZERO(&novo);
        int postos = 0;
        for (int c = 0; c < CPU_SETSIZE && postos < n; ++c)
            if (CPU_ISSET(c, &antes)) {
                CPU_SET(c, &novo);
                ++postos;
            }
        ok = sched_setaffinity(0, sizeof novo, &novo) == 0;
    }
    ~Nucleos() {
        if (ok) sched_setaffinity(0, sizeof antes, &antes);
    }
};

void gravacao(benchmark::State& s, int nucleos) {
    if (semDisplayBanco(s)) return;
    std::unique_ptr<Nucleos> fixo = nucleos ? std::make_unique<Nucleos>(nucleos) : nullptr;
    Cena cena;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("giro.mp4"));
    double renderizados = 0, escritos = 0, mediaMs = 0, maiorMs = 0, renderMs = 0;
    for (auto _ : s) {
        int renders = 0;
        auto contador = vtkSmartPointer<vtkCallbackCommand>::New();
        contador->SetClientData(&renders);
        contador->SetCallback([](vtkObject*, unsigned long, void* d, void*) { ++*static_cast<int*>(d); });
        const unsigned long tag = cena.janela->AddObserver(vtkCommand::EndEvent, contador);
        ozra::video::CSessaoGravacao sessao;
        if (!sessao.iniciar(std::make_unique<CFonteJanelaRender>(cena.janela), arquivo, kTaxa, kQualidade, QString())) {
            s.SkipWithError("the recording did not start");
            return;
        }
        // The player: a precise timer, one turn and one render a tick, for
        // 10 s of its clock.
        QTimer relogio;
        relogio.setTimerType(Qt::PreciseTimer);
        QElapsedTimer decorrido;
        qint64 tempoRender = 0;
        int ticks = 0;
        QObject::connect(&relogio, &QTimer::timeout, [&] {
            if (ticks >= kTaxa * kSegundos) {
                relogio.stop();
                return;
            }
            cena.camera()->Azimuth(360.0 / (kTaxa * kSegundos));
            QElapsedTimer r;
            r.start();
            cena.janela->Render();
            tempoRender += r.nsecsElapsed();
            ++ticks;
        });
        decorrido.start();
        relogio.start(1000 / kTaxa);
        while (relogio.isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        sessao.parar();
        cena.janela->RemoveObserver(tag);
        renderizados = renders;
        escritos = quadrosNoArquivo(arquivo);
        const double tomados = std::max(1, sessao.quadrosTomados());
        mediaMs = sessao.tempoCapturaTotalNs() / 1e6 / tomados;
        maiorMs = sessao.tempoCapturaMaiorNs() / 1e6;
        // The render's own time holds the read-back at its end.
        renderMs = tempoRender / 1e6 / std::max(1, ticks) - mediaMs;
        s.SetIterationTime(decorrido.elapsed() / 1000.0);
    }
    s.counters["renderizados"] = renderizados;
    s.counters["escritos"] = escritos;
    s.counters["perdidos"] = renderizados - escritos;
    s.counters["ui_ms_medio"] = mediaMs;
    s.counters["ui_ms_maior"] = maiorMs;
    s.counters["render_ms"] = renderMs;
}

void BM_Gravacao(benchmark::State& s) {
    gravacao(s, 0);
}
void BM_Gravacao2Nucleos(benchmark::State& s) {
    gravacao(s, 2);
}
BENCHMARK(BM_Gravacao)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(repeticoesBanco(3));
BENCHMARK(BM_Gravacao2Nucleos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(repeticoesBanco(3));

/// The turn's frames, read back once.
const std::vector<ozra::video::QuadroVideo>& quadrosGravados() {
    static std::vector<ozra::video::QuadroVideo> quadros = [] {
        std::vector<ozra::video::QuadroVideo> q;
        Cena cena;
        for (int i = 0; i < kQuadrosCodificacao; ++i) {
            cena.camera()->Azimuth(360.0 / kQuadrosCodificacao);
            cena.janela->Render();
            ozra::video::QuadroVideo f;
            QString erro;
            if (CFonteJanelaRender::lerJanela(cena.janela, f, erro)) q.push_back(std::move(f));
        }
        return q;
    }();
    return quadros;
}

void BM_CodificacaoNossa(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    const auto& quadros = quadrosGravados();
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("nossa.mp4"));
    for (auto _ : s) {
        ozra::video::CGravadorVideo g;
        g.iniciar({arquivo, kTaxa, kQualidade, 8});
        for (const auto& q : quadros) g.adicionar(q);
        if (!g.concluir()) s.SkipWithError("not written");
    }
    s.counters["quadros"] = quadros.size();
    s.counters["bytes"] = QFile(arquivo).size();
}
BENCHMARK(BM_CodificacaoNossa)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

/// The bare loop: libswscale to 4:2:0 and libx264 with the same settings,
/// packets written as they come to a raw H.264 file.
void BM_CodificacaoCrua(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    const auto& quadros = quadrosGravados();
    if (quadros.empty()) {
        s.SkipWithError("no frames");
        return;
    }
    QTemporaryDir pasta;
    const QByteArray arquivo = QFile::encodeName(pasta.filePath(QStringLiteral("crua.h264")));
    const int w = quadros.front().largura & ~1, h = quadros.front().altura & ~1;
    std::size_t bytes = 0;
    for (auto _ : s) {
        const AVCodec* c = avcodec_find_encoder_by_name("libx264");
        AVCodecContext* cc = avcodec_alloc_context3(c);
        cc->width = w;
        cc->height = h;
        cc->pix_fmt = AV_PIX_FMT_YUV420P;
        cc->time_base = AVRational{1, kTaxa};
        cc->framerate = AVRational{kTaxa, 1};
        cc->thread_count = 0;
        cc->max_b_frames = 0;
        cc->gop_size = kTaxa * 2;
        av_opt_set(cc->priv_data, "preset", "veryfast", 0);
        av_opt_set_double(cc->priv_data, "crf", ozra::video::CCodificadorVideo::fatorTaxaConstante(kQualidade), 0);
        avcodec_open2(cc, c, nullptr);
        AVFrame* f = av_frame_alloc();
        f->format = cc->pix_fmt;
        f->width = w;
        f->height = h;
        av_frame_get_buffer(f, 0);
        AVPacket* pk = av_packet_alloc();
        SwsContext* sws = sws_getContext(quadros.front().largura, quadros.front().altura, AV_PIX_FMT_RGBA, w, h,
                                         AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        std::FILE* saida = std::fopen(arquivo.constData(), "wb");
        bytes = 0;
        const auto receber = [&] {
            while (avcodec_receive_packet(cc, pk) == 0) {
                bytes += std::fwrite(pk->data, 1, pk->size, saida);
                av_packet_unref(pk);
            }
        };
        int n = 0;
        for (const auto& q : quadros) {
            av_frame_make_writable(f);
            const uint8_t* linhas[1] = {q.dados.data() + static_cast<std::size_t>(q.passo) * (q.altura - 1)};
            const int passos[1] = {-q.passo};
            sws_scale(sws, linhas, passos, 0, q.altura, f->data, f->linesize);
            f->pts = n++;
            avcodec_send_frame(cc, f);
            receber();
        }
        avcodec_send_frame(cc, nullptr);
        receber();
        std::fclose(saida);
        sws_freeContext(sws);
        av_packet_free(&pk);
        av_frame_free(&f);
        avcodec_free_context(&cc);
    }
    s.counters["quadros"] = quadros.size();
    s.counters["bytes"] = bytes;
}
BENCHMARK(BM_CodificacaoCrua)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(repeticoesBanco(5))
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
