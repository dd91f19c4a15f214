// The airway tool over a 320 x 320 x 300 signed 16-bit phantom at 0.3 mm
// (tissue 40 with a vertical elliptic air column 14 x 9 mm, 50 mm high),
// along a curve down the column:
// - ViasAereas: the whole tool (CVolume3d::executarFerramentaVolume): the
//   marking copy of the image, the scan on its worker, the second volume.
// - VarreduraVias: the scan alone (marcarViasFatia) over the same slices.
// - LimiarVolumeInteiro: the baseline, a bare vtkImageThreshold of the same
//   range over the whole volume (what segmenting the volume would cost).
// - CopiaVolume: the bare vtkImageData::DeepCopy the tool makes.

#include "app/CConfiguracaoGlobal.h"
#include "stores/CAtor.h"
#include "stores/ItemTemplate.h"
#include "stores/Template.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCoreApplication>

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageThreshold.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kX = 320, kY = 320, kZ = 300;
constexpr double kEsp = 0.3;
constexpr double kZ0 = 20, kZ1 = 70;  // the curve's ends (mm)

vtkImageData* fantoma() {
    static vtkSmartPointer<vtkImageData> img = [] {
        auto i = vtkSmartPointer<vtkImageData>::New();
        i->SetDimensions(kX, kY, kZ);
        i->SetSpacing(kEsp, kEsp, kEsp);
        i->AllocateScalars(VTK_SHORT, 1);
        auto* p = static_cast<short*>(i->GetScalarPointer());
        for (int z = 0; z < kZ; ++z)
            for (int y = 0; y < kY; ++y)
                for (int x = 0; x < kX; ++x) {
                    const double u = (x * kEsp - 48) / 7, v = (y * kEsp - 48) / 4.5, w = z * kEsp;
                    *p++ = w >= 15 && w < 75 && u * u + v * v <= 1 ? -1000 : 40;
                }
        return i;
    }();
    return img;
}

/// A study with its 3D view, the phantom as its image and a curve element.
struct Estudo {
    std::unique_ptr<CVolumeCTR> estudo = std::make_unique<CVolumeCTR>();
    std::unique_ptr<CVolume3d> vista;
    Estudo() {
        estudo->setListener(nullptr);
        configuracaoGlobal()->volumeAtual = estudo.get();
        vista = std::make_unique<CVolume3d>(estudo.get());
        estudo->volume3d = vista.get();
        estudo->estagioImagem->SetInputData(fantoma());
        estudo->estagioImagem->Update();
        CAtor* a = estudo->elementos->adicionarCurva(QStringLiteral("Vias"));
        for (double z = kZ0; z <= kZ1 + 1e-9; z += 5) {
            ItemTemplate it;
            it.x = 48;
            it.y = 48;
            it.z = z;
            a->curva->itens.append(it);
        }
    }
    ~Estudo() {
        estudo->volume3d = nullptr;
        vista.reset();
        configuracaoGlobal()->volumeAtual = nullptr;
    }
};

void ViasAereas(benchmark::State& estado) {
    Estudo e;
    for (auto _ : estado) {
        e.vista->executarFerramentaVolume(1, 100);
        benchmark::DoNotOptimize(e.vista->volumeVias);
    }
    estado.counters["cm3"] = e.vista->volumeVias / 1000;
}

void VarreduraVias(benchmark::State& estado) {
    Estudo e;
    auto marcacao = vtkSmartPointer<vtkImageData>::New();
    marcacao->DeepCopy(fantoma());
    vtkNew<vtkPoints> curva;
    curva->InsertNextPoint(48, 48, kZ0);
    curva->InsertNextPoint(48, 48, kZ1);
    const double s[3] = {kEsp, kEsp, kEsp}, o[3] = {0, 0, 0};
    const short semente = -1000;
    for (auto _ : estado) {
        CVolume3d::ResultadoVias r;
        e.vista->marcarViasFatia(int(kZ0 / kEsp), int(kZ1 / kEsp), s, o, curva, marcacao, &semente, 100, &r);
        benchmark::DoNotOptimize(r.volumeMarcado);
    }
}

void LimiarVolumeInteiro(benchmark::State& estado) {
    for (auto _ : estado) {
        vtkNew<vtkImageThreshold> limiar;
        limiar->SetInputData(fantoma());
        limiar->ThresholdBetween(-1100, -900);
        limiar->SetInValue(1);
        limiar->SetOutValue(0);
        limiar->Update();
        benchmark::DoNotOptimize(limiar->GetOutput()->GetScalarPointer());
    }
}

void CopiaVolume(benchmark::State& estado) {
    for (auto _ : estado) {
        auto c = vtkSmartPointer<vtkImageData>::New();
        c->DeepCopy(fantoma());
        benchmark::DoNotOptimize(c->GetScalarPointer());
    }
}

}  // namespace

BENCHMARK(ViasAereas)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VarreduraVias)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LimiarVolumeInteiro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CopiaVolume)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
