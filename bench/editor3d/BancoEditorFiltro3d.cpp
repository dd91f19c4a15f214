// The 3D transfer-function editor over a 512 x 512 x 500 signed 16-bit
// phantom, its 3D pane 512 x 512 rendered by the CPU ray cast (llvmpipe
// under Xvfb):
// - Arrastar: one mouse move of the chart's grabbed bone node (alternating
//   between two heights) to the finished 3D frame, "Apply to MPR" off;
//   ArrastarComMpr the same with it on (three 512 x 512 slice views coloured
//   and rendered too), reported apart.
// - MapperPuro: the baseline, a bare vtkSmartVolumeMapper in its CPU
//   ray-cast mode with the same property, the same node moved and one frame.
// - AbrirEditor: building the editor (filter lists and the study's
//   histogram) against a bare vtkImageAccumulate of 512 bins over the image.
// Needs an X server (run under xvfb-run -s "-noreset ...", as bench/run does).

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "comum/FantasmaCabeca.h"
#include "comum/Vista3dBanco.h"
#include "panels/CfrmHistograma.h"
#include "panels/HistogramaVolume3d.h"
#include "stores/CBuildPST.h"
#include "stores/Filtro.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMouseEvent>

#include <vtkCamera.h>
#include <vtkColorTransferFunction.h>
#include <vtkImageAccumulate.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkPiecewiseFunction.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kJanela = 512;
constexpr std::size_t kNo = 2;  // the bone node dragged
constexpr double kAlturas[2] = {0.8, 0.45};

vtkImageData* volume() {
    static vtkSmartPointer<vtkImageData> v = [] {
        auto im = fantasmaCabeca(512, 512, 500, 0.3);
        double r[2];
        im->GetScalarRange(r);  // computed once, as a study image has it
        return im;
    }();
    return v;
}

vtkSmartPointer<vtkRenderWindow> novaJanela(int lado = kJanela) {
    auto j = vtkSmartPointer<vtkRenderWindow>::New();
    j->SetSize(lado, lado);
    j->SetMultiSamples(0);
    j->SetOffScreenRendering(1);
    return j;
}

/// The study with its library (the bone filter), its 3D pane and, when
/// asked, its three slice views, published as the current study.
struct Estudo {
    CBuildPST dados;
    CVolumeCTR estudo{&dados};
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<CCortesMPR> cortes;
    std::vector<vtkSmartPointer<vtkRenderWindow>> janelasCortes;

    explicit Estudo(bool comCortes) {
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        cfg->pastaBase = pastaRunBanco() + QStringLiteral("/base");
        cfg->pastaDados = cfg->pastaBase + QStringLiteral("/dados/");
        QDir(cfg->pastaBase).removeRecursively();
        QDir().mkpath(cfg->pastaDados + QStringLiteral("Filtros"));
        const QString arquivo = cfg->pastaDados + QStringLiteral("Filtros/Osso.f3d");
        filtroOssoBanco(kAlturas[0]).salvar(arquivo);
        vista = publicarEstudo3dBanco(estudo, volume(), novaJanela());
        vista->caminhoFiltro = arquivo;
        if (comCortes) {
            cortes = std::make_unique<CCortesMPR>(&estudo);
            estudo.cortes = cortes.get();
            for (int pane : {1, 2, 3}) {
                janelasCortes.push_back(novaJanela());
                cortes->adicionarCorte(janelasCortes.back(), pane);
            }
            cortes->resetarCameras();
        }
    }
    ~Estudo() {
        if (cortes) {
            cortes.reset();
            estudo.cortes = nullptr;
        }
        vista->janela->Finalize();
        vista->marcadorOrientacao = nullptr;
        estudo.volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
};

void enviar(QWidget* g, QEvent::Type tipo, QPoint p, Qt::MouseButton botao, Qt::MouseButtons botoes) {
    QMouseEvent e(tipo, p, g->mapToGlobal(p), botao, botoes, Qt::NoModifier);
    QApplication::sendEvent(g, &e);
}

void arrastar(benchmark::State& s, bool mpr) {
    if (semDisplayBanco(s)) return;
    Estudo e(mpr);
    CfrmHistograma editor;
    editor.show();
    QApplication::processEvents();
    if (mpr) editor.ui.chkAplicar2d->setChecked(true);
    editor.atualizarFiltroHisto();
    e.vista->janela->Render();  // the volume's first upload: not timed
    QWidget* g = editor.ui.widGrafico;
    const PontoOpacidade& no = e.vista->camadasFiltro.front()->scalarOpacity[kNo];
    const CFPoint inicio{no.x, no.y};
    const QPoint p0 = editor.filterToPoint(&inicio);
    enviar(g, QEvent::MouseButtonPress, p0, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    std::size_t i = 0;
    for (auto _ : s) {
        const CFPoint alvo{no.x, kAlturas[++i % 2]};
        enviar(g, QEvent::MouseMove, editor.filterToPoint(&alvo), Qt::NoButton, Qt::LeftButton);
        QApplication::processEvents();
        e.vista->janela->WaitForCompletion();
    }
    enviar(g, QEvent::MouseButtonRelease, p0, Qt::LeftButton, Qt::NoButton);
    s.SetLabel(e.vista->rayCastCpu ? "CPU ray cast (software OpenGL)" : "mapper default mode");
    s.counters["aplicacoes"] = editor.aplicacoes();
}

void BM_Editor_Arrastar(benchmark::State& s) {
    arrastar(s, false);
}

void BM_Editor_ArrastarComMpr(benchmark::State& s) {
    arrastar(s, true);
}

/// The bare mapper: the property built as the pane builds it, the node
/// moved in its opacity function, one frame.
void BM_MapperPuro_RayCast_MoverNo(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    const Filtro f = filtroOssoBanco(kAlturas[0]);
    auto c = vtkSmartPointer<vtkColorTransferFunction>::New();
    auto o = vtkSmartPointer<vtkPiecewiseFunction>::New();
    auto gr = vtkSmartPointer<vtkPiecewiseFunction>::New();
    for (const PontoCor& p : f.color) c->AddRGBPoint(p.x, p.r, p.g, p.b, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.scalarOpacity) o->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    for (const PontoOpacidade& p : f.gradientOpacity) gr->AddPoint(p.x, p.y, p.midpoint, p.sharpness);
    auto prop = propriedadeBanco(f, c, o);
    prop->SetGradientOpacity(0, gr);
    auto mapper = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapper->SetInputData(volume());
    mapper->SetRequestedRenderModeToRayCast();
    auto v = vtkSmartPointer<vtkVolume>::New();
    v->SetMapper(mapper);
    v->SetProperty(prop);
    auto r = vtkSmartPointer<vtkRenderer>::New();
    r->AddVolume(v);
    auto j = novaJanela();
    j->AddRenderer(r);
    r->GetActiveCamera()->SetFocalPoint(v->GetCenter());
    r->GetActiveCamera()->SetPosition(v->GetCenter()[0], v->GetCenter()[1] + 3000, v->GetCenter()[2]);
    r->GetActiveCamera()->SetViewUp(0, 0, -1);
    r->GetActiveCamera()->ParallelProjectionOn();
    r->ResetCamera();
    r->GetActiveCamera()->SetParallelScale(v->GetBounds()[5] / 2);
    j->Render();
    std::size_t i = 0;
    double no[4];
    for (auto _ : s) {
        o->GetNodeValue(static_cast<int>(kNo), no);
        no[1] = kAlturas[++i % 2];
        o->SetNodeValue(static_cast<int>(kNo), no);
        j->Render();
        j->WaitForCompletion();
    }
    j->Finalize();
}

void BM_Editor_Abrir(benchmark::State& s) {
    if (semDisplayBanco(s)) return;
    Estudo e(false);
    for (auto _ : s) {
        CfrmHistograma editor;
        benchmark::DoNotOptimize(editor.histogramaMax);
    }
}

void BM_VtkImageAccumulate(benchmark::State& s) {
    vtkImageData* v = volume();
    double r[2];
    v->GetScalarRange(r);
    for (auto _ : s) {
        auto acc = vtkSmartPointer<vtkImageAccumulate>::New();
        acc->SetInputData(v);
        acc->SetComponentExtent(0, 511, 0, 0, 0, 0);
        acc->SetComponentOrigin(r[0], 0, 0);
        acc->SetComponentSpacing((r[1] - r[0]) / 512, 1, 1);
        acc->Update();
        benchmark::DoNotOptimize(acc->GetOutput()->GetScalarPointer());
    }
}

OZRA_BANCO_REPETIDO(BM_Editor_Arrastar, 20);
OZRA_BANCO_REPETIDO(BM_MapperPuro_RayCast_MoverNo, 20);
OZRA_BANCO_REPETIDO(BM_Editor_ArrastarComMpr, 10);
OZRA_BANCO_REPETIDO(BM_Editor_Abrir, 5);
OZRA_BANCO_REPETIDO(BM_VtkImageAccumulate, 5);

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(650);
    if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
