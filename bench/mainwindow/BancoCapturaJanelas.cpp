// The joined capture of the window (QUZ3dView::capturarJanelasEJuntar) on
// the 3D, coronal, sagittal and axial panes, each 512 x 512, over a
// 512 x 512 x 500 head phantom, against the bare baseline on the same
// windows: for each pane one render, a vtkWindowToImageFilter and a
// vtkPNGWriter. Each iteration runs both, in alternating order;
// "junta_ms" and "base_ms" are their times, "razao" the first over the
// second (the goal is 1.3 or less). The manual time is the joined capture.
// The panes' sizes are checked ("pane_px", the smallest side). Run with
// --benchmark_repetitions=N and read the medians.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/ParametrosImagem2d.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "comum/Vista3dBanco.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <benchmark/benchmark.h>

#include <QVTKOpenGLNativeWidget.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPNGWriter.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Relogio = std::chrono::steady_clock;
constexpr int kLado = 512;
constexpr int kFatias = 500;
constexpr int kPaineis[] = {kLado3d, kLadoCoronal, kLadoSagital, kLadoAxial};

double msDesde(Relogio::time_point t0) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
}

struct Ambiente {
    QTemporaryDir pasta;
    CInteracaoUsuarioRoteiro roteiro;
    std::unique_ptr<QUZ3dView> janela;
    std::unique_ptr<CVolumeCTR> estudo;
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<CCortesMPR> cortes;
    vtkSmartPointer<vtkImageData> imagem;
    int menorLado = 0;

    Ambiente() {
        CInteracaoUsuario::instalar(&roteiro);
        janela = std::make_unique<QUZ3dView>();
        janela->resize(1920, 1080);
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela.get())) std::abort();
        // The study as the open leaves it, published over the phantom.
        imagem = fantasmaCabeca(kLado, kLado, kFatias, 0.3);
        estudo = std::make_unique<CVolumeCTR>(janela->dados());
        estudo->setListener(janela.get());
        estudo->pastaEstudo = pasta.filePath(QStringLiteral("estudo"));
        vista = publicarEstudo3dBanco(*estudo, imagem, janela->builderDoLado(kLado3d)->renderWindow());
        cortes = std::make_unique<CCortesMPR>(estudo.get());
        estudo->cortes = cortes.get();
        // Handed to the window as a study it opened.
        entregarEstudoJanela(*janela, estudo.get());
        janela->ligarPaineis();
        const QString filtro = pasta.filePath(QStringLiteral("osso.f3d"));
        if (!filtroOssoBanco().salvar(filtro)) std::abort();
        vista->carregarFiltro(filtro);
        ParametrosImagem2d j;
        j.window = 2000;
        j.level = 500;
        j.ambiente = 1;
        j.opacidade = 1;
        cortes->aplicarJanela(j, false);
        const double meio = kLado * 0.3 / 2;
        cortes->moverCortes(meio, meio, kFatias * 0.3 / 2);
        cortes->resetarCameras();
        // The four panes of the capture, 512 x 512 each; the panoramic
        // ones hidden.
        for (int lado : {kLadoPan, kLadoCortes, kLadoAxial2, kLadoAxial3, kLadoCoronal2})
            if (QWidget* c = janela->containerDoLado(lado)) c->hide();
        for (int lado : kPaineis) janela->builderDoLado(lado)->janelaVTK()->setFixedSize(kLado, kLado);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        menorLado = kLado;
        for (int lado : kPaineis) {
            CFormBuilder* b = janela->builderDoLado(lado);
            b->renderJan();
            const int* s = b->renderWindow()->GetSize();
            menorLado = std::min({menorLado, s[0], s[1]});
        }
    }
    ~Ambiente() {
        janela->desligarPaineis();
        configuracaoGlobal()->volumeAtual = nullptr;
        cortes.reset();
        estudo->cortes = nullptr;
        estudo->volume3d = nullptr;
        vista->marcadorOrientacao = nullptr;
        vista.reset();
        janela.reset();
        CInteracaoUsuario::instalar(nullptr);
    }

    double juntar() {
        const auto t0 = Relogio::now();
        const QString junta = janela->capturarJanelasEJuntar();
        const double ms = msDesde(t0);
        if (junta.isEmpty() || !QFile::exists(junta)) std::abort();
        QFile::remove(junta);
        return ms;
    }

    double base() {
        const auto t0 = Relogio::now();
        int n = 0;
        for (int lado : kPaineis) {
            vtkRenderWindow* rw = janela->builderDoLado(lado)->renderWindow();
            rw->Render();
            auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
            grab->SetInput(rw);
            grab->ReadFrontBufferOff();
            grab->ShouldRerenderOff();
            grab->Update();
            auto png = vtkSmartPointer<vtkPNGWriter>::New();
            const QByteArray nome = QFile::encodeName(pasta.filePath(QStringLiteral("base%1.png").arg(n++)));
            png->SetFileName(nome.constData());
            png->SetInputConnection(grab->GetOutputPort());
            png->Write();
        }
        return msDesde(t0);
    }
};

Ambiente* g_ambiente = nullptr;

void BM_CapturarJanelasEJuntar(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    Ambiente& a = *g_ambiente;
    bool juntaPrimeiro = true;
    for (auto _ : s) {
        double junta = 0, base = 0;
        if (juntaPrimeiro) {
            junta = a.juntar();
            base = a.base();
        } else {
            base = a.base();
            junta = a.juntar();
        }
        juntaPrimeiro = !juntaPrimeiro;
        s.SetIterationTime(junta / 1000);
        s.counters["junta_ms"] = junta;
        s.counters["base_ms"] = base;
        s.counters["razao"] = junta / base;
    }
    s.counters["pane_px"] = a.menorLado;
}
BENCHMARK(BM_CapturarJanelasEJuntar)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(repeticoesBanco(7));

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(750);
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
    QDir().mkpath(cfg->pastaBase);
    QDir().mkpath(cfg->pastaDados);
    auto amb = std::make_unique<Ambiente>();
    g_ambiente = amb.get();
    // One of each first, that no figure counts (the first frames, the
    // volume's textures and gradients).
    amb->juntar();
    amb->base();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    amb.reset();
    return 0;
}
