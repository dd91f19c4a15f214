// One frame of the Slices window's Automatic series on a 512 x 512 x 500
// head phantom: the axial slice moved one step and the axial pane (512 x
// 512) captured at magnification 2 to JPEG, as the window writes each
// "<prefix>_NN.jpg" (CVolumeCTR::capturarImagem3d). The baseline, in the
// same iteration and in alternating order: the same slice move, then one
// render of the same pane, a vtkWindowToImageFilter at scale 2 and a
// vtkJPEGWriter at the same quality (95). "serie_ms" and "base_ms" are
// their times, "razao" the first over the second (goal 1.3 or less).
// BM_QuadroGif times one GIF frame, the four panes captured the same way,
// against four bare grabs ("razao" reported). Run with
// --benchmark_repetitions=N and read the medians.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/ParametrosImagem2d.h"
#include "comum/FantasmaCabeca.h"
#include "comum/Vista3dBanco.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "views/slices/CCorte2d.h"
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
#include <vtkImageData.h>
#include <vtkJPEGWriter.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkRenderer.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

using Relogio = std::chrono::steady_clock;
constexpr int kLado = 512;
constexpr int kFatias = 500;
constexpr double kEspaco = 0.3;
constexpr int kPaineisGif[] = {kLadoAxial, kLadoSagital, kLadoCoronal, kLado3d};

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
    double z0 = 0;
    int passo = 0;
    int menorLado = 0;

    Ambiente() {
        CInteracaoUsuario::instalar(&roteiro);
        janela = std::make_unique<QUZ3dView>();
        janela->resize(1920, 1080);
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela.get())) std::abort();
        imagem = fantasmaCabeca(kLado, kLado, kFatias, kEspaco);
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
        const double meio = kLado * kEspaco / 2;
        z0 = kFatias * kEspaco / 2;
        cortes->moverCortes(meio, meio, z0);
        cortes->resetarCameras();
        for (int lado : {kLadoPan, kLadoCortes, kLadoAxial2, kLadoAxial3, kLadoCoronal2})
            if (QWidget* c = janela->containerDoLado(lado)) c->hide();
        for (int lado : kPaineisGif) janela->builderDoLado(lado)->janelaVTK()->setFixedSize(kLado, kLado);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        menorLado = kLado;
        for (int lado : kPaineisGif) {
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

    /// The next slice of a walk of 1 mm steps around the middle, as a
    /// series steps; both sides of an iteration see the same move.
    double proximaPosicao() {
        passo = (passo + 1) % 20;
        return z0 - 10 + passo;
    }

    QString nome(const char* prefixo, int i) const {
        return pasta.filePath(QStringLiteral("%1_%2.jpg").arg(QLatin1String(prefixo)).arg(i));
    }

    double serie(double z, const int* lados, int n) {
        const auto t0 = Relogio::now();
        cortes->axial->setPosicaoCorte(z);
        for (int i = 0; i < n; ++i) {
            const QString arquivo = nome("serie", i);
            if (!estudo->capturarImagem3d(arquivo, lados[i], 2, false)) std::abort();
        }
        const double ms = msDesde(t0);
        for (int i = 0; i < n; ++i) QFile::remove(nome("serie", i));
        return ms;
    }

    double base(double z, const int* lados, int n) {
        const auto t0 = Relogio::now();
        cortes->axial->setPosicaoCorte(z);
        for (int i = 0; i < n; ++i) {
            vtkRenderWindow* rw = janela->builderDoLado(lados[i])->renderWindow();
            rw->Render();
            auto grab = vtkSmartPointer<vtkWindowToImageFilter>::New();
            grab->SetInput(rw);
            grab->SetScale(2);
            grab->ReadFrontBufferOff();
            grab->Update();
            auto jpeg = vtkSmartPointer<vtkJPEGWriter>::New();
            const QByteArray arquivo = QFile::encodeName(nome("base", i));
            jpeg->SetFileName(arquivo.constData());
            jpeg->SetQuality(95);
            jpeg->SetInputConnection(grab->GetOutputPort());
            jpeg->Write();
        }
        return msDesde(t0);
    }
};

Ambiente* g_ambiente = nullptr;

void medir(benchmark::State& s, const int* lados, int n) {
    if (semDisplayBanco(s)) return;
    Ambiente& a = *g_ambiente;
    bool seriePrimeiro = true;
    for (auto _ : s) {
        const double z = a.proximaPosicao();
        double serie = 0, base = 0;
        if (seriePrimeiro) {
            serie = a.serie(z, lados, n);
            base = a.base(z + 0.5, lados, n);
        } else {
            base = a.base(z + 0.5, lados, n);
            serie = a.serie(z, lados, n);
        }
        seriePrimeiro = !seriePrimeiro;
        s.SetIterationTime(serie / 1000);
        s.counters["serie_ms"] = serie;
        s.counters["base_ms"] = base;
        s.counters["razao"] = serie / base;
    }
    s.counters["pane_px"] = a.menorLado;
}

void BM_QuadroSerieAutomatica(benchmark::State& s) {
    const int lados[] = {kLadoAxial};
    medir(s, lados, 1);
}
BENCHMARK(BM_QuadroSerieAutomatica)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

void BM_QuadroGif(benchmark::State& s) {
    medir(s, kPaineisGif, 4);
}
BENCHMARK(BM_QuadroGif)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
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
    const int axial[] = {kLadoAxial};
    amb->serie(amb->z0, axial, 1);
    amb->base(amb->z0, axial, 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    amb.reset();
    return 0;
}
