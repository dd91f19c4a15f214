// The special geometry's rebuild on a 512 x 512 x 500 signed 16-bit phantom
// (air -1000; a soft-tissue cylinder at 0 with noise of +-16; a bone ring at
// 1500; twelve lesions of 150, radius 12 voxels, in the soft tissue):
// - AtualizarGeometria: the dialog's timer slot with its defaults (Lesion,
//   thresholds 400 and 3000 = 40 and 300, compact 4, smooth 0, feature angle
//   60, filled) on the open study: the source image, the resample, the
//   two-value iso-surface, normals, cleaning, windowed sinc, the largest
//   region, hole filling, triangles, the enclosed volume, the turn, the
//   element's mesh, its outlines on the three slice views, the colour and
//   opacity, and the renders of the 3D pane (512 x 512, bone filter) and the
//   slice panes (256 x 256): everything the rebuild does;
// - FiltrosVtkEncadeados: the baseline, the same VTK filters chained by hand
//   on the same volume (vtkImageResample 0.4, vtkFlyingEdges3D at 40 and
//   300, vtkPolyDataNormals 60, vtkCleanPolyData, vtkWindowedSincPolyData-
//   Filter, vtkPolyDataConnectivityFilter largest region, vtkFillHolesFilter
//   1e6, vtkTriangleFilter, vtkMassProperties).
// The two run in random turns, five times each; the ratio of the medians is
// the figure.

// TBB (through VistasBanco.h) before Qt, whose "emit" keyword it uses as a
// name.
#include "comum/VistasBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "comum/ExecucaoBanco.h"
#include "comum/Vista3dBanco.h"
#include "panels/CfrmGeometriaEspecial.h"
#include "stores/CAtor.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QDir>
#include <QMetaObject>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <vtkCleanPolyData.h>
#include <vtkFillHolesFilter.h>
#include <vtkFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkMassProperties.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataNormals.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTriangleFilter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;

vtkImageData* fantasma() {
    static vtkSmartPointer<vtkImageData> im = [] {
        auto i = vtkSmartPointer<vtkImageData>::New();
        i->SetDimensions(kX, kY, kZ);
        i->SetSpacing(0.25, 0.25, 0.25);
        i->AllocateScalars(VTK_SHORT, 1);
        auto* const base = static_cast<int16_t*>(i->GetScalarPointer());
        int16_t* p = base;
        uint32_t semente = 12345;
        for (int z = 0; z < kZ; ++z)
            for (int y = 0; y < kY; ++y)
                for (int x = 0; x < kX; ++x) {
                    const double r = std::hypot(x - kX / 2.0, y - kY / 2.0);
                    semente = semente * 1664525u + 1013904223u;
                    const int ruido = int((semente >> 24) % 33) - 16;
                    int v = -1000;
                    if (r < 200) v = ruido;
                    if (r > 170 && r < 190) v = 1500 + ruido * 4;
                    *p++ = int16_t(v);
                }
        for (int k = 0; k < 12; ++k) {
            const double a = k * 3.14159265 / 6;
            const int cx = int(256 + 100 * std::cos(a)), cy = int(256 + 100 * std::sin(a)), cz = 60 + 30 * k;
            for (int z = cz - 12; z <= cz + 12; ++z)
                for (int y = cy - 12; y <= cy + 12; ++y)
                    for (int x = cx - 12; x <= cx + 12; ++x)
                        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz) <= 144)
                            base[(int64_t(z) * kY + y) * kX + x] = 150;
        }
        return i;
    }();
    return im;
}

/// The open study over the phantom as the window leaves it: its 3D pane
/// and three slice panes off screen, and the dialog with its defaults.
struct Cena {
    CVolumeCTR estudo;
    vtkSmartPointer<vtkRenderWindow> janela3d = janelaBanco(512);
    std::unique_ptr<CVolume3d> vista;
    std::unique_ptr<CCortesMPR> cortes;
    QList<vtkSmartPointer<vtkRenderWindow>> janelasCortes;
    std::unique_ptr<CfrmGeometriaEspecial> dialogo;

    Cena() {
        estudo.setListener(nullptr);  // makes the element list
        vista = publicarEstudo3dBanco(estudo, fantasma(), janela3d);
        cortes = std::make_unique<CCortesMPR>(&estudo);
        estudo.cortes = cortes.get();
        for (int pane : {1, 2, 3}) {
            janelasCortes << janelaBanco(256);
            cortes->adicionarCorte(janelasCortes.last(), pane);
        }
        double b[6];
        fantasma()->GetBounds(b);
        cortes->moverCortes((b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2);
        QDir().mkpath(configuracaoGlobal()->pastaDados);
        dialogo = std::make_unique<CfrmGeometriaEspecial>();
        dialogo->ui->sldThresholdInicial->setValue(400);
        dialogo->ui->sldThresholdFinal->setValue(3000);
        dialogo->timer()->stop();
        // The first run makes the preview element; the runs timed rebuild it.
        QMetaObject::invokeMethod(dialogo.get(), "atualizarGeometria", Qt::DirectConnection);
    }
    ~Cena() {
        dialogo.reset();
        estudo.cortes = nullptr;
        cortes.reset();
        janela3d->Finalize();
        estudo.volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
};

std::unique_ptr<Cena> g_cena;

Cena& cena() {
    if (!g_cena) g_cena = std::make_unique<Cena>();
    return *g_cena;
}

void BM_AtualizarGeometria(benchmark::State& s) {
    if (semTela(s)) return;
    Cena& c = cena();
    for (auto _ : s) QMetaObject::invokeMethod(c.dialogo.get(), "atualizarGeometria", Qt::DirectConnection);
    const int i = c.dialogo->elementoAtual();
    CAtor* a = i < 0 ? nullptr : c.estudo.elementos->elemento(i);
    auto* m = a ? vtkPolyDataMapper::SafeDownCast(a->ator->GetMapper()) : nullptr;
    auto* malha = m ? vtkPolyData::SafeDownCast(m->GetInputDataObject(0, 0)) : nullptr;
    // A rebuild that made nothing timed nothing: no figure.
    if (!malha || malha->GetNumberOfPolys() == 0) {
        s.SkipWithError("the rebuild made no surface");
        return;
    }
    s.counters["triangulos"] = double(malha->GetNumberOfPolys());
    s.counters["volume_mm3"] = a->volumeCubico;
}

void BM_FiltrosVtkEncadeados(benchmark::State& s) {
    vtkImageData* im = fantasma();
    double volume = 0;
    vtkIdType triangulos = 0;
    for (auto _ : s) {
        vtkNew<vtkImageResample> reamostrar;
        reamostrar->SetDimensionality(3);
        for (int e = 0; e < 3; ++e) reamostrar->SetAxisMagnificationFactor(e, 0.4);
        reamostrar->SetInputData(im);
        vtkNew<vtkFlyingEdges3D> contorno;
        contorno->SetNumberOfContours(2);
        contorno->SetValue(0, 40);
        contorno->SetValue(1, 300);
        contorno->ComputeNormalsOff();
        contorno->ComputeGradientsOff();
        contorno->ComputeScalarsOff();
        contorno->SetInputConnection(reamostrar->GetOutputPort());
        vtkNew<vtkPolyDataNormals> normais;
        normais->SetFeatureAngle(60);
        normais->SetInputConnection(contorno->GetOutputPort());
        vtkNew<vtkCleanPolyData> limpar;
        limpar->SetInputConnection(normais->GetOutputPort());
        vtkNew<vtkWindowedSincPolyDataFilter> suavizar;
        suavizar->NonManifoldSmoothingOn();
        suavizar->NormalizeCoordinatesOn();
        suavizar->SetInputConnection(limpar->GetOutputPort());
        vtkNew<vtkPolyDataConnectivityFilter> maior;
        maior->SetExtractionModeToLargestRegion();
        maior->SetInputConnection(suavizar->GetOutputPort());
        vtkNew<vtkFillHolesFilter> buracos;
        buracos->SetHoleSize(1000000);
        buracos->SetInputConnection(maior->GetOutputPort());
        vtkNew<vtkTriangleFilter> triangulos_;
        triangulos_->PassVertsOff();
        triangulos_->PassLinesOff();
        triangulos_->SetInputConnection(buracos->GetOutputPort());
        vtkNew<vtkMassProperties> massa;
        massa->SetInputConnection(triangulos_->GetOutputPort());
        massa->Update();
        volume = massa->GetVolume();
        triangulos = triangulos_->GetOutput()->GetNumberOfPolys();
        benchmark::DoNotOptimize(volume);
    }
    s.counters["triangulos"] = double(triangulos);
    s.counters["volume_mm3"] = volume;
}

void registrar() {
    for (auto* b : {benchmark::RegisterBenchmark("BM_AtualizarGeometria", BM_AtualizarGeometria),
                    benchmark::RegisterBenchmark("BM_FiltrosVtkEncadeados", BM_FiltrosVtkEncadeados)})
        b->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(repeticoesBanco(5))
            ->UseRealTime()
            ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(900);
    // A home of its own: the settings, the data folder ("Ozra.dat") and the
    // log stay out of the user's.
    QTemporaryDir casa;
    if (casa.isValid()) ::setenv("HOME", casa.path().toLocal8Bit().constData(), 1);
    // Widgets: the dialog is made (never shown).
    QApplication app(argc, argv);
    registrar();
    std::vector<char*> args(argv, argv + argc);
    char opcao[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, opcao);
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_cena.reset();
    return 0;
}
