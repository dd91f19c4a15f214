// The whole open of a signed 16-bit CT series from the window, as the open
// command runs it (QUZ3dView::abrirG on the series folder, the window shown
// on the X server), at three sizes, each in a process of its own (the
// program run without a size runs itself once per size, then prints the
// table of the three and the ratios between them):
//   256 x 256 x 200, 512 x 512 x 500 and 800 x 800 x 600 (768 MB of voxels,
//   about 1 GB of disk and 3 GB of memory while it runs: skipped with a note
//   when the machine has less than 8 GB available or the series' folder less
//   than 1.3 times the voxels free; TMPDIR chooses the folder).
// Timed from the command to:
//   a_ms   the first frame of the axial pane showing the new study;
//   b_ms   the first frame of the 3D pane showing it;
//   s_ms   the first full-quality (shaded) frame of the 3D pane;
//   c_ms   the end of the open (the command returns);
// and the resident memory once the shaded frame is up ("rss_mb", and
// "rss_voxels" its ratio to the voxel bytes; "rss_anon_mb",
// "rss_shmem_mb" and "rss_arquivo_mb" its parts: private memory, shared
// memory (the guard's voxels) and the pages of the program's and its
// libraries' files, which other processes share and the system can drop;
// "privada_voxels" the ratio of the private and shared memory alone;
// "rss_janela_mb" the window shown before any study, and
// "rss_estudo_voxels" what the open adds to it, over the voxel bytes).
// "g_ms" is when the 3D view said its prepared gradients were ready,
// "quadro_ms" how long the render that showed the full-quality frame took
// (its rays are cast off the UI thread between g_ms and s_ms),
// "render3d_max_ms" the longest render of the 3D pane begun after the
// command returned. In the same iteration, interleaved with the open
// (before it on even iterations, after it on odd ones): the DICOM guard's
// read of the same files alone ("guarda_ms") and VTK's DICOM reader run
// directly in this process ("vtk_ms"), with the ratios of (a) to both.
// While the 3D frame is prepared after the open the bench drags the axial
// slice every 30 ms (the next step once the last one was drawn, as a drag's
// coalesced mouse moves come): "resposta_max_ms" is the longest wait until
// the slice was drawn again. Keys are also posted from another thread
// every 20 ms since the command: "bloqueio_max_ms" is the longest any of
// them waited for the window, "bloqueio_abertura_ms" of those posted before
// the command returned and "bloqueio_preparo_ms" of those posted after it,
// while the 3D view prepares its frame (the wait is taken where the event
// loop hands the key out, before the open's input filter swallows it).
// Once the shaded frame is up: "rolagem_ms" is a wheel step over the axial
// pane (its render and the other panes' guides) and "giro_ms" a step of a
// drag that turns the 3D pane (an interactive frame), each a median of a
// few, with "rolagem_ms_mpx" and "giro_ms_mpx" per million pixels of the
// pane. "ns_voxel" is (c) per voxel. Counters "eNN_<stage>" are the open's
// breakdown: each stage's own milliseconds (volume/EtapasAbertura.h). The
// 3D filter is a shaded bone look. Five opens per size; read the medians;
// the manual time is (c).
//
// A second benchmark opens the series as a user does, who takes half a
// second over the reading-quality question: the first axial frame and the
// end of the open timed from the answer.
//
// Direct reads are what the program would do without the guard; only the
// guard is safe with files from outside.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "comum/ExecucaoBanco.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "platform/CGuardaDicom.h"
#include "platform/MemoriaProcesso.h"
#include "support/dicom/FabricaDicom.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/EtapasAbertura.h"

#if __has_include("views/volume3d/vtkMapperVolumeEstudo.h")
#include "views/volume3d/vtkMapperVolumeEstudo.h"
#define OZRA_MAPPER_ESTUDO 1
#endif

#include <benchmark/benchmark.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDICOMImageReader.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeCollection.h>
#include <vtkVolumeProperty.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Relogio = std::chrono::steady_clock;

/// The size this process opens (main sets it from its argument).
int g_lado = 512;
int g_fatias = 500;
double g_espacamento = 0.3;

double bytesVoxels() {
    return double(g_lado) * g_lado * g_fatias * 2;
}

double msDesde(Relogio::time_point t) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - t).count();
}

/// One slice of a head-like phantom: air, a soft-tissue cylinder, a skull
/// ring and a jaw arch of bone, with noise; the bone is a sphere shell so
/// that the 3D view shows curved surfaces. Its shape, in voxels, scales
/// with the series' side (the 512 one's measures).
QByteArray fatiaCabeca(int z, std::uint32_t& semente) {
    QByteArray r;
    r.resize(g_lado * g_lado * 2);
    auto* p = reinterpret_cast<std::int16_t*>(r.data());
    const double f = g_lado / 512.0;
    const double dz = z - g_fatias / 2.0;
    for (int y = 0; y < g_lado; ++y)
        for (int x = 0; x < g_lado; ++x) {
            semente = semente * 1664525u + 1013904223u;
            const int ruido = int((semente >> 24) % 64) - 32;
            const double dx = x - g_lado / 2.0, dy = y - g_lado / 2.0;
            const double rc = std::hypot(dx, dy);
            const double rs = std::sqrt(dx * dx + dy * dy + dz * dz);
            int v = -1000 + ruido;
            if (rc < 220 * f && std::abs(dz) < 240 * f) v = 40 + ruido;
            if (rs > 180 * f && rs < 200 * f) v = 1500 + ruido * 4;
            if (std::abs(dz + 120 * f) < 25 * f && rc > 120 * f && rc < 150 * f && dy > 0) v = 1800 + ruido * 4;
            *p++ = std::int16_t(v);
        }
    return r;
}

/// The study's default 3D filter: bone white and opaque from 1000, shaded.
QByteArray filtroOssoSombreado() {
    return QByteArrayLiteral(
        "4\n-1000.000 0.000 0.000 0.000 0.500 0.000\n500.000 0.550 0.250 0.150 0.500 0.000\n"
        "1000.000 1.000 0.950 0.850 0.500 0.000\n3000.000 1.000 1.000 1.000 0.500 0.000\n"
        "4\n-1000.000 0.000 0.500 0.000\n500.000 0.000 0.500 0.000\n1000.000 0.850 0.500 0.000\n"
        "3000.000 0.900 0.500 0.000\n2\n0.000 1.000 0.500 0.000\n255.000 1.000 0.500 0.000\n"
        "1\n1\n0.200\n0.700\n0.300\n10.000\n1.000\n0\n1\n0\n");
}

/// A line of /proc/self/status in kB ("VmRSS:", "RssAnon:", "RssShmem:").
long statusKb(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const int n = static_cast<int>(std::strlen(campo));
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith(campo)) return linha.mid(n).trimmed().split(' ').value(0).toLong();
    return 0;
}

/// A key press that knows when it was posted.
class TeclaMedida : public QKeyEvent {
public:
    TeclaMedida() : QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier), postada(Relogio::now()) {}
    Relogio::time_point postada;
};

/// What one open measured, and the observers that measure it.
struct Sondas : QObject {
    Relogio::time_point t0 = Relogio::now();
    CVolumeCTR* anterior = nullptr;
    double a = -1, b = -1, s = -1;
    // The drag being waited for on the axial pane.
    bool arrastoPendente = false;
    Relogio::time_point arrastoPostado;
    double respostaMax = 0;
    int respostas = 0;
    std::mutex mutexBloqueio;
    double bloqueioMax = 0, bloqueioAbertura = 0, bloqueioPreparo = 0;
    // Set once the command returned.
    std::atomic<bool> aberto{false};
    Relogio::time_point fimAbertura;
    double g = -1, quadro = -1;
    // The longest render of the 3D pane begun after the command returned.
    double render3dMax = 0;
    // When the reading-quality question was answered, ms since t0.
    double resposta = -1;
    Relogio::time_point inicio3d;

    static CVolumeCTR* novo(Sondas* s) {
        CVolumeCTR* e = configuracaoGlobal()->volumeAtual;
        return e && e != s->anterior ? e : nullptr;
    }
    static bool temRenderer(vtkRenderWindow* j, vtkRenderer* r) {
        return j && r && j->GetRenderers()->IsItemPresent(r) && r->GetDraw();
    }
    static void aoAxial(vtkObject* o, unsigned long, void* dados, void*) {
        auto* s = static_cast<Sondas*>(dados);
        CVolumeCTR* e = novo(s);
        if (!e || !e->cortes || !e->cortes->axial) return;
        if (!temRenderer(vtkRenderWindow::SafeDownCast(o), e->cortes->axial->renderer)) return;
        if (s->a < 0) s->a = msDesde(s->t0);
        if (s->arrastoPendente) {
            s->arrastoPendente = false;
            s->respostaMax = std::max(s->respostaMax, msDesde(s->arrastoPostado));
            ++s->respostas;
        }
    }
    static void ao3d(vtkObject* o, unsigned long, void* dados, void*) {
        auto* s = static_cast<Sondas*>(dados);
        CVolumeCTR* e = novo(s);
        if (!e || !e->volume3d || !e->volume || !e->volume->GetMapper()) return;
        vtkRenderer* r = e->volume3d->renderizador;
        if (!temRenderer(vtkRenderWindow::SafeDownCast(o), r) || !r->GetVolumes()->IsItemPresent(e->volume)) return;
        if (!e->volume->GetMapper()->GetDataSetInput()) return;
        if (s->b < 0) s->b = msDesde(s->t0);
        if (s->aberto && s->inicio3d >= s->fimAbertura) s->render3dMax = std::max(s->render3dMax, msDesde(s->inicio3d));
        bool completo = true;
#ifdef OZRA_MAPPER_ESTUDO
        if (auto* m = vtkMapperVolumeEstudo::SafeDownCast(e->mapperVolume)) completo = !m->GetPreparando();
#endif
        if (completo && s->s < 0) {
            s->s = msDesde(s->t0);
            s->quadro = msDesde(s->inicio3d);
        }
    }
    static void aoIniciar3d(vtkObject*, unsigned long, void* dados, void*) {
        static_cast<Sondas*>(dados)->inicio3d = Relogio::now();
    }
    static void aoGradientes(vtkObject*, unsigned long, void* dados, void*) {
        auto* s = static_cast<Sondas*>(dados);
        if (s->g < 0) s->g = msDesde(s->t0);
    }
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress) return false;
        if (auto* t = dynamic_cast<TeclaMedida*>(ev)) {
            const double ms = msDesde(t->postada);
            std::lock_guard<std::mutex> l(mutexBloqueio);
            bloqueioMax = std::max(bloqueioMax, ms);
            double& parte = aberto && t->postada >= fimAbertura ? bloqueioPreparo : bloqueioAbertura;
            parte = std::max(parte, ms);
            return true;
        }
        return false;
    }
};

struct Ambiente {
    QTemporaryDir pasta;
    QString serie;
    std::unique_ptr<QUZ3dView> janela;
    CInteracaoUsuarioRoteiro roteiro;
    int aberturas = 0;

    Ambiente() {
        serie = pasta.filePath(QStringLiteral("serie"));
        QDir().mkpath(serie);
        std::uint32_t semente = 12345;
        for (int z = 0; z < g_fatias; ++z) {
            const QString c = serie + QStringLiteral("/img%1.dcm").arg(z + 1, 4, 10, QLatin1Char('0'));
            auto f = ozra::teste::FabricaDicom::tomografia("1.2.826.0.1.3680043.2.1125.90", z + 1, g_lado);
            const QByteArray e = QByteArray::number(g_espacamento);
            f.campo(0x0018, 0x0050, "DS", e)
                .campo(0x0028, 0x0030, "DS", e + "\\" + e)
                .campo(0x0020, 0x0032, "DS", "0\\0\\" + QByteArray::number((z + 1) * g_espacamento))
                .campo(0x7FE0, 0x0010, "OW", fatiaCabeca(z, semente));
            if (!f.gravar(c)) std::abort();
        }
        CInteracaoUsuario::instalar(&roteiro);
        janela = std::make_unique<QUZ3dView>();
        janela->resize(1600, 1000);
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela.get())) std::abort();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ozra::plataforma::devolverMemoriaLivre();
        rssJanelaMb = statusKb("VmRSS:") / 1024.0;
    }
    /// The window shown, before any study.
    double rssJanelaMb = 0;
    ~Ambiente() {
        janela.reset();
        CInteracaoUsuario::instalar(nullptr);
    }
};

/// Made in main, after the application and before the benchmarks; gone
/// before the application is.
Ambiente* g_ambiente = nullptr;

Ambiente& ambiente() {
    return *g_ambiente;
}

double lerPelaGuarda(const QString& pasta) {
    ozra::plataforma::PedidoVolumeDicom p;
    p.pasta = pasta;
    const auto t = Relogio::now();
    const ozra::plataforma::VolumeDicom v = ozra::plataforma::CGuardaDicom::compartilhada().lerVolume(p);
    const double ms = msDesde(t);
    return v.lido && v.imagem->GetDimensions()[2] == g_fatias ? ms : -1;
}

double lerComVtk(const QString& pasta) {
    const auto t = Relogio::now();
    auto r = vtkSmartPointer<vtkDICOMImageReader>::New();
    r->SetDirectoryName(QFile::encodeName(pasta).constData());
    r->Update();
    const double ms = msDesde(t);
    return r->GetOutput()->GetDimensions()[2] == g_fatias ? ms : -1;
}

struct Medida {
    double a = -1, b = -1, s = -1, c = -1, g = -1, quadro = -1, respostaMax = 0, bloqueioMax = 0;
    double render3dMax = 0, bloqueioAbertura = 0, bloqueioPreparo = 0, rssMb = 0, rssAnonMb = 0, rssShmemMb = 0,
           rssArquivoMb = 0;
    double rolagemMs = 0, giroMs = 0, pixelsAxial = 1, pixels3d = 1, resposta = -1;
    int respostas = 0;
    QVector<ozra::volume::EtapaAbertura> etapas;
};

double mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double pixels(QWidget* w) {
    const double r = w->devicePixelRatioF();
    return w->width() * r * w->height() * r;
}

/// Wheel steps over the axial pane, back and forth (each renders the slice
/// and the other panes' guides): the median step's milliseconds.
double medirRolagem(QWidget* painel) {
    const QPoint centro(painel->width() / 2, painel->height() / 2);
    std::vector<double> passos;
    for (int i = 0; i < 12; ++i) {
        QWheelEvent roda(QPointF(centro), QPointF(painel->mapToGlobal(centro)), QPoint(),
                         QPoint(0, (i / 3) % 2 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const auto t = Relogio::now();
        QApplication::sendEvent(painel, &roda);
        passos.push_back(msDesde(t));
    }
    return mediana(passos);
}

/// A drag across the 3D pane, as a user turns the volume: the median
/// milliseconds of a step of it (an interactive frame).
double medirGiro(QWidget* painel) {
    const QPoint centro(painel->width() / 2, painel->height() / 2);
    QTest::mousePress(painel, Qt::LeftButton, Qt::NoModifier, centro);
    std::vector<double> passos;
    for (int i = 1; i <= 10; ++i) {
        const QPoint p = centro + QPoint(8 * i, 0);
        QMouseEvent movimento(QEvent::MouseMove, p, painel->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                              Qt::NoModifier);
        const auto t = Relogio::now();
        QApplication::sendEvent(painel, &movimento);
        passos.push_back(msDesde(t));
    }
    QTest::mouseRelease(painel, Qt::LeftButton, Qt::NoModifier, centro + QPoint(80, 0));
    return mediana(passos);
}

/// The open of the series from the window; with `pensarMs` the user takes
/// that long over the reading-quality question (its dialog's event loop
/// runs meanwhile, as a modal dialog's does).
Medida abrir(Ambiente& amb, int pensarMs = 0) {
    QUZ3dView& j = *amb.janela;
    Sondas s;
    if (pensarMs > 0)
        amb.roteiro.responderDialogo([&s, pensarMs](QDialog*) {
            QEventLoop espera;
            QTimer::singleShot(pensarMs, &espera, &QEventLoop::quit);
            espera.exec();
            s.resposta = msDesde(s.t0);
            return 0;
        });
    s.anterior = j.estudo();
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    CFormBuilder* tres = j.builderDoLado(kLado3d);
    auto observar = [&s](vtkRenderWindow* w, void (*f)(vtkObject*, unsigned long, void*, void*)) {
        auto c = vtkSmartPointer<vtkCallbackCommand>::New();
        c->SetCallback(f);
        c->SetClientData(&s);
        return std::make_pair(w, w->AddObserver(vtkCommand::EndEvent, c));
    };
    const auto obsAxial = observar(axial->renderWindow(), &Sondas::aoAxial);
    const auto obs3d = observar(tres->renderWindow(), &Sondas::ao3d);
    auto inicio = vtkSmartPointer<vtkCallbackCommand>::New();
    inicio->SetCallback(&Sondas::aoIniciar3d);
    inicio->SetClientData(&s);
    const unsigned long obsInicio = tres->renderWindow()->AddObserver(vtkCommand::StartEvent, inicio);
    QWidget* alvoTecla = axial->janelaVTK();
    // Keys are timed where the event loop hands them out: the filter goes in
    // front again once the open installed its own.
    qApp->installEventFilter(&s);
    ozra::volume::definirObservadorEtapas([&s](const QString& etapa) {
        if (etapa != QLatin1String("preparo")) return;
        qApp->removeEventFilter(&s);
        qApp->installEventFilter(&s);
    });

    // Keys posted from another thread all along: how long the window keeps
    // them waiting.
    std::atomic<bool> parar{false};
    std::thread postador([&] {
        while (!parar) {
            QCoreApplication::postEvent(alvoTecla, new TeclaMedida);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });

    Medida m;
    s.t0 = Relogio::now();
    j.abrirG(amb.serie);
    m.c = msDesde(s.t0);
    s.fimAbertura = Relogio::now();
    s.aberto = true;
    m.etapas = ozra::volume::etapasAbertura();
    // The news of the prepared gradients, on the new study's mapper.
    vtkObject* mapper = j.estudo() ? j.estudo()->mapperVolume.GetPointer() : nullptr;
    unsigned long obsGradientes = 0;
    if (mapper) {
        auto gradientes = vtkSmartPointer<vtkCallbackCommand>::New();
        gradientes->SetCallback(&Sondas::aoGradientes);
        gradientes->SetClientData(&s);
#ifdef OZRA_MAPPER_ESTUDO
        obsGradientes = mapper->AddObserver(vtkMapperVolumeEstudo::GradientesProntosEvent, gradientes);
#endif
    }

    // The 3D frame being prepared: the window must keep answering.
    QElapsedTimer limite;
    limite.start();
    QElapsedTimer passo;
    passo.start();
    int posicao = 0;
    while (s.s < 0 && limite.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The next drag once the last one was drawn: the window system
        // coalesces a drag's mouse moves, so a real drag never leaves a
        // queue of them behind a slow frame.
        if (passo.elapsed() >= 30 && !s.arrastoPendente && j.estudo() && axial->barraRolagem()) {
            passo.restart();
            QScrollBar* barra = axial->barraRolagem();
            const int v = barra->minimum() + (posicao++ % 2 ? 40 : 60) * (barra->maximum() - barra->minimum()) / 100;
            s.arrastoPendente = true;
            s.arrastoPostado = Relogio::now();
            QMetaObject::invokeMethod(
                barra, [barra, v] { emit barra->sliderMoved(v); }, Qt::QueuedConnection);
            QCoreApplication::postEvent(alvoTecla, new TeclaMedida);
        }
    }
    parar = true;
    postador.join();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    qApp->removeEventFilter(&s);
    ozra::volume::definirObservadorEtapas(nullptr);
    obsAxial.first->RemoveObserver(obsAxial.second);
    obs3d.first->RemoveObserver(obs3d.second);
    tres->renderWindow()->RemoveObserver(obsInicio);
    if (mapper && obsGradientes) mapper->RemoveObserver(obsGradientes);
    m.a = s.a;
    m.b = s.b;
    m.s = s.s;
    m.respostaMax = s.respostaMax;
    m.respostas = s.respostas;
    m.bloqueioMax = s.bloqueioMax;
    m.bloqueioAbertura = s.bloqueioAbertura;
    m.bloqueioPreparo = s.bloqueioPreparo;
    m.g = s.g;
    m.quadro = s.quadro;
    m.render3dMax = s.render3dMax;
    m.resposta = s.resposta;
    m.rssMb = statusKb("VmRSS:") / 1024.0;
    m.rssAnonMb = statusKb("RssAnon:") / 1024.0;
    m.rssShmemMb = statusKb("RssShmem:") / 1024.0;
    m.rssArquivoMb = statusKb("RssFile:") / 1024.0;
    // The study open and its shaded frame up: the user scrolls the axial
    // pane and turns the 3D one.
    if (s.s >= 0) {
        m.pixelsAxial = pixels(axial->janelaVTK());
        m.pixels3d = pixels(tres->janelaVTK());
        m.rolagemMs = medirRolagem(axial->janelaVTK());
        m.giroMs = medirGiro(tres->janelaVTK());
    }
    return m;
}

void BM_AberturaJanela(benchmark::State& st) {
    Ambiente& amb = ambiente();
    for (auto _ : st) {
        const bool leiturasAntes = amb.aberturas++ % 2 == 0;
        double guarda = 0, vtk = 0;
        if (leiturasAntes) {
            guarda = lerPelaGuarda(amb.serie);
            vtk = lerComVtk(amb.serie);
        }
        const Medida m = abrir(amb);
        if (!leiturasAntes) {
            guarda = lerPelaGuarda(amb.serie);
            vtk = lerComVtk(amb.serie);
        }
        if (m.a < 0 || m.s < 0 || guarda < 0 || vtk < 0) {
            st.SkipWithError("the open or a read did not finish");
            break;
        }
        st.SetIterationTime(m.c / 1000);
        st.counters["a_ms"] = m.a;
        st.counters["b_ms"] = m.b;
        st.counters["s_ms"] = m.s;
        st.counters["c_ms"] = m.c;
        st.counters["guarda_ms"] = guarda;
        st.counters["vtk_ms"] = vtk;
        st.counters["a_guarda"] = m.a / guarda;
        st.counters["a_vtk"] = m.a / vtk;
        st.counters["resposta_max_ms"] = m.respostaMax;
        st.counters["respostas"] = m.respostas;
        st.counters["bloqueio_max_ms"] = m.bloqueioMax;
        st.counters["bloqueio_abertura_ms"] = m.bloqueioAbertura;
        st.counters["bloqueio_preparo_ms"] = m.bloqueioPreparo;
        st.counters["g_ms"] = m.g;
        st.counters["quadro_ms"] = m.quadro;
        st.counters["render3d_max_ms"] = m.render3dMax;
        st.counters["rss_mb"] = m.rssMb;
        st.counters["rss_anon_mb"] = m.rssAnonMb;
        st.counters["rss_shmem_mb"] = m.rssShmemMb;
        st.counters["rss_arquivo_mb"] = m.rssArquivoMb;
        st.counters["rss_voxels"] = m.rssMb * 1024 * 1024 / bytesVoxels();
        st.counters["privada_voxels"] = (m.rssAnonMb + m.rssShmemMb) * 1024 * 1024 / bytesVoxels();
        st.counters["ns_voxel"] = m.c * 1e6 / (bytesVoxels() / 2);
        st.counters["rss_janela_mb"] = amb.rssJanelaMb;
        st.counters["rss_estudo_voxels"] = (m.rssMb - amb.rssJanelaMb) * 1024 * 1024 / bytesVoxels();
        st.counters["rolagem_ms"] = m.rolagemMs;
        st.counters["giro_ms"] = m.giroMs;
        st.counters["rolagem_ms_mpx"] = m.rolagemMs / m.pixelsAxial * 1e6;
        st.counters["giro_ms_mpx"] = m.giroMs / m.pixels3d * 1e6;
        st.counters["voxels_m"] = bytesVoxels() / 2 / 1e6;
        double antes = 0;
        for (int i = 0; i < m.etapas.size(); ++i) {
            const auto& e = m.etapas.at(i);
            st.counters[QStringLiteral("e%1_%2").arg(i, 2, 10, QLatin1Char('0')).arg(e.nome).toStdString()] =
                e.ms - antes;
            antes = e.ms;
        }
    }
}

BENCHMARK(BM_AberturaJanela)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(repeticoesBanco(5));

/// As a user opens a study: the reading-quality question answered after
/// half a second. "a_resposta_ms" and "c_resposta_ms" are the first axial
/// frame and the end of the open after the answer, beside the guard's read
/// of the same series alone ("guarda_resposta_ms", interleaved as above)
/// and their ratio "a_resposta_guarda".
void BM_AberturaAposPergunta(benchmark::State& st) {
    Ambiente& amb = ambiente();
    for (auto _ : st) {
        const bool leituraAntes = amb.aberturas++ % 2 == 0;
        double guarda = leituraAntes ? lerPelaGuarda(amb.serie) : 0;
        const Medida m = abrir(amb, 500);
        if (!leituraAntes) guarda = lerPelaGuarda(amb.serie);
        if (m.a < 0 || m.resposta < 0 || guarda < 0) {
            st.SkipWithError("the open or the read did not finish, or no question was asked");
            break;
        }
        st.SetIterationTime((m.c - m.resposta) / 1000);
        st.counters["a_resposta_ms"] = m.a - m.resposta;
        st.counters["c_resposta_ms"] = m.c - m.resposta;
        st.counters["guarda_resposta_ms"] = guarda;
        st.counters["a_resposta_guarda"] = (m.a - m.resposta) / guarda;
    }
}

BENCHMARK(BM_AberturaAposPergunta)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(repeticoesBanco(3));

}  // namespace

namespace {

struct Tamanho {
    int lado, fatias;
    double espacamento;
};
/// The three sizes; the largest is a wide field of view at 0.2 mm.
constexpr Tamanho kTamanhos[] = {{256, 200, 0.3}, {512, 500, 0.3}, {800, 600, 0.2}};
constexpr const char kArgTamanho[] = "--ozra_tamanho=";
constexpr const char kArgTamanhos[] = "--ozra_tamanhos=";
/// The largest size runs only with this much memory available.
constexpr double kMemoriaMinima = 8.0 * (1u << 30);

double memoriaDisponivel() {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("MemAvailable:")) return linha.mid(13).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

double discoLivre(const QString& pasta) {
    struct statvfs v {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &v) != 0) return 0;
    return double(v.f_bavail) * double(v.f_frsize);
}

/// Runs this program for one size in a process of its own; its medians,
/// by counter, from the results it wrote.
std::map<QString, double> executarTamanho(const char* programa, const std::vector<std::string>& argumentos,
                                          const Tamanho& t, const QString& resultado, bool& falhou) {
    std::vector<std::string> textos{programa};
    textos.insert(textos.end(), argumentos.begin(), argumentos.end());
    textos.push_back(kArgTamanho + std::to_string(t.lado));
    textos.push_back("--benchmark_out=" + resultado.toStdString());
    textos.push_back("--benchmark_out_format=json");
    std::vector<char*> argv;
    for (std::string& a : textos) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int estado = 0;
    falhou = ::posix_spawn(&pid, programa, nullptr, nullptr, argv.data(), environ) != 0 ||
             ::waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0;
    std::map<QString, double> medianas;
    QFile f(resultado);
    if (!f.open(QIODevice::ReadOnly)) return medianas;
    // The spread of a counter that was 0 in every open (no key waited, no
    // response measured at the smallest size) is written as a bare NaN,
    // which is not JSON: read as null, or the whole size would be lost from
    // the table.
    QString texto = QString::fromUtf8(f.readAll());
    texto.replace(QRegularExpression(QStringLiteral(R"((:\s*)-?(NaN|nan|Infinity|inf)\b)")), QStringLiteral("\\1null"));
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError) {
        std::printf("== %dx%dx%d: its results do not read (%s)\n", t.lado, t.lado, t.fatias,
                    erro.errorString().toLocal8Bit().constData());
        falhou = true;
        return medianas;
    }
    for (const QJsonValue& b : documento.object().value(QLatin1String("benchmarks")).toArray()) {
        const QJsonObject o = b.toObject();
        if (o.value(QLatin1String("aggregate_name")).toString() != QLatin1String("median")) continue;
        for (auto i = o.begin(); i != o.end(); ++i)
            if (i.value().isDouble()) medianas[i.key()] = i.value().toDouble();
    }
    return medianas;
}

/// The table of the sizes that ran and the ratios between them.
void imprimirTabela(const std::vector<std::pair<Tamanho, std::map<QString, double>>>& r) {
    const auto valor = [](const std::map<QString, double>& m, const char* k) {
        const auto i = m.find(QLatin1String(k));
        return i == m.end() ? -1.0 : i->second;
    };
    std::printf("\n== medians of the open, by size (one process each)\n%-34s", "");
    for (const auto& [t, m] : r)
        std::printf("%16s", QStringLiteral("%1x%2x%3").arg(t.lado).arg(t.lado).arg(t.fatias).toLatin1().constData());
    std::printf("\n");
    const char* linhas[][2] = {{"a_ms", "first axial frame, ms"},
                               {"guarda_ms", "guard's read alone, ms"},
                               {"vtk_ms", "vtkDICOMImageReader, ms"},
                               {"a_guarda", "(a) / guard's read (<= 1.5)"},
                               {"a_vtk", "(a) / VTK's reader (< 1)"},
                               {"b_ms", "first 3D frame, ms"},
                               {"c_ms", "end of the open, ms"},
                               {"s_ms", "shaded 3D frame, ms"},
                               {"ns_voxel", "end of the open, ns per voxel"},
                               {"bloqueio_abertura_ms", "longest key wait in the open, ms"},
                               {"bloqueio_preparo_ms", "longest key wait, 3D prep., ms"},
                               {"rss_mb", "resident after the open, MB"},
                               {"rss_voxels", "resident / voxel bytes (<= 3)"},
                               {"rss_janela_mb", "resident, window before any study, MB"},
                               {"rss_estudo_voxels", "(resident - window) / voxel bytes"},
                               {"a_resposta_ms", "first axial frame after the answer, ms"},
                               {"c_resposta_ms", "end of the open after the answer, ms"},
                               {"a_resposta_guarda", "(a after the answer) / guard's read"},
                               {"rolagem_ms", "axial wheel step, ms"},
                               {"rolagem_ms_mpx", "axial wheel step, ms per Mpx"},
                               {"giro_ms", "3D drag step, ms"},
                               {"giro_ms_mpx", "3D drag step, ms per Mpx"}};
    for (const auto& l : linhas) {
        std::printf("%-34s", l[1]);
        for (const auto& [t, m] : r) std::printf("%16.3f", valor(m, l[0]));
        std::printf("\n");
    }
    const std::map<QString, double>* medio = nullptr;
    const std::map<QString, double>* maior = nullptr;
    for (const auto& [t, m] : r) {
        if (t.lado == 512) medio = &m;
        if (t.lado == 800) maior = &m;
    }
    if (medio && maior) {
        std::printf(
            "800 / 512: ns per voxel of the open %.3f (<= 1.2), wheel step per pixel %.3f (<= 1.3), "
            "3D drag step per pixel %.3f (<= 1.3)\n",
            valor(*maior, "ns_voxel") / valor(*medio, "ns_voxel"),
            valor(*maior, "rolagem_ms_mpx") / valor(*medio, "rolagem_ms_mpx"),
            valor(*maior, "giro_ms_mpx") / valor(*medio, "giro_ms_mpx"));
    }
}

/// Without a size: every size in a process of its own, then the table.
int executarTamanhos(int argc, char** argv) {
    std::vector<std::string> argumentos;
    QList<int> escolhidos;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(kArgTamanhos, 0) == 0) {
            for (const QString& n : QString::fromStdString(a.substr(sizeof kArgTamanhos - 1)).split(QLatin1Char(',')))
                escolhidos << n.toInt();
        } else if (a.rfind("--benchmark_out", 0) != 0) {
            argumentos.push_back(a);
        }
    }
    QTemporaryDir resultados;
    std::vector<std::pair<Tamanho, std::map<QString, double>>> r;
    bool algumFalhou = false;
    for (const Tamanho& t : kTamanhos) {
        if (!escolhidos.isEmpty() && !escolhidos.contains(t.lado)) continue;
        const double voxels = double(t.lado) * t.lado * t.fatias * 2;
        const double memoria = memoriaDisponivel();
        const double disco = discoLivre(QDir::tempPath());
        if (t.lado == 800 && memoria < kMemoriaMinima) {
            std::printf("== %dx%dx%d skipped: %.1f GB of memory available, it needs 8\n", t.lado, t.lado, t.fatias,
                        memoria / (1u << 30));
            continue;
        }
        if (disco < voxels * 1.3) {
            std::printf("== %dx%dx%d skipped: %.2f GB free in %s, its series needs %.2f\n", t.lado, t.lado, t.fatias,
                        disco / (1u << 30), QDir::tempPath().toLocal8Bit().constData(), voxels * 1.3 / (1u << 30));
            continue;
        }
        std::printf("== %dx%dx%d (%.0f MB of voxels)\n", t.lado, t.lado, t.fatias, voxels / (1 << 20));
        std::fflush(stdout);
        bool falhou = false;
        auto medianas =
            executarTamanho(argv[0], argumentos, t, resultados.filePath(QString::number(t.lado) + ".json"), falhou);
        algumFalhou = algumFalhou || falhou;
        if (!medianas.empty()) r.emplace_back(t, std::move(medianas));
    }
    if (!r.empty()) imprimirTabela(r);
    return algumFalhou ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The size to open, or every size in turn.
    int lado = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kArgTamanho, sizeof kArgTamanho - 1) == 0) {
            lado = std::atoi(argv[i] + sizeof kArgTamanho - 1);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    if (lado == 0) return executarTamanhos(argc, argv);
    const Tamanho* tamanho = nullptr;
    for (const Tamanho& t : kTamanhos)
        if (t.lado == lado) tamanho = &t;
    if (!tamanho) return 1;
    g_lado = tamanho->lado;
    g_fatias = tamanho->fatias;
    g_espacamento = tamanho->espacamento;
    // The allocator as the program sets it at its start.
    ozra::plataforma::usarHeapUnico();
    // Settings, the data folder and the series live in a HOME of this run.
    QTemporaryDir casa;
    qputenv("HOME", QFile::encodeName(casa.path()));
    qputenv("QT_QPA_PLATFORM", "xcb");
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    cfg->carregarIni();
    cfg->idioma = QStringLiteral("pt-BR");
    cfg->pastaBase = casa.path() + QStringLiteral("/base");
    cfg->pastaDados = casa.path() + QStringLiteral("/dados/");
    QDir().mkpath(cfg->pastaDados + QStringLiteral("filtros"));
    QFile filtro(cfg->pastaDados + QStringLiteral("filtros/FLT016.flt"));
    if (!filtro.open(QIODevice::WriteOnly) || filtro.write(filtroOssoSombreado()) < 0) return 1;
    filtro.close();
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(ozra::teste::caminhoSondaDicom());
    // The series, the window, and a first open that no figure counts (the
    // panes' first drawing, the guard's children starting).
    auto amb = std::make_unique<Ambiente>();
    g_ambiente = amb.get();
    abrir(*amb);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    amb.reset();
    return 0;
}
