// Welding the study with its second volume: two 512 x 512 x 500 signed
// 16-bit head phantoms (0.3 mm), the second placed by a 10 mm shift and a 5
// degree turn about z. Ours is CVolumeCTR::fundirVolume, the bake of the
// placement included; the baseline is bare vtkImageReslice of each volume
// onto the union grid (the second through its placement, linear, -1500
// outside) followed by vtkImageBlend of the two. Each runs with VTK's SMP
// back end as installed (threads/0) and with one thread (threads/1), each
// thread setting in a process of its own.
//
// BM_PicoFusao runs alone in a third process: the growth of the peak
// resident size (ru_maxrss) over one merge, in output volumes ("saidas"
// counter; the target is at most 1.1: the output and nothing more).

#include "comum/ExecucaoBanco.h"
#include "comum/VistasBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "comum/FantasmaCabeca.h"
#include "volume/CVolumeCTR.h"
#include "volume/FusaoVolume.h"

#include <vtkImageBlend.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageReslice.h>
#include <vtkMatrix4x4.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kEspacamento = 0.3;

vtkImageData* primeira() {
    static vtkSmartPointer<vtkImageData> im = fantasmaCabeca(kX, kY, kZ, kEspacamento);
    return im;
}

vtkImageData* segunda() {
    static vtkSmartPointer<vtkImageData> im = [] {
        auto s = vtkSmartPointer<vtkImageData>::New();
        s->DeepCopy(primeira());
        return s;
    }();
    return im;
}

/// 5 degrees about z through the volume's centre, then 10 mm along x.
vtkSmartPointer<vtkMatrix4x4> placement() {
    double c[3];
    segunda()->GetCenter(c);
    vtkNew<vtkTransform> t;
    t->PostMultiply();
    t->Translate(-c[0], -c[1], -c[2]);
    t->RotateZ(5);
    t->Translate(c[0] + 10, c[1], c[2]);
    auto m = vtkSmartPointer<vtkMatrix4x4>::New();
    m->DeepCopy(t->GetMatrix());
    return m;
}

/// A study holding both volumes, the second one placed.
std::unique_ptr<CVolumeCTR> estudoComDois() {
    auto e = std::make_unique<CVolumeCTR>();
    e->estagioImagem->SetInputData(primeira());
    e->mapperVolume = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    e->mapperVolume->SetInputConnection(e->estagioImagem->GetOutputPort());
    e->volume = vtkSmartPointer<vtkVolume>::New();
    e->volume->SetMapper(e->mapperVolume);
    e->adicionarVolume2(segunda());
    e->volume2->SetUserMatrix(placement());
    return e;
}

void BM_FundirVolume(benchmark::State& s) {
    usarThreadsBanco();
    for (auto _ : s) {
        s.PauseTiming();
        std::unique_ptr<CVolumeCTR> e = estudoComDois();
        s.ResumeTiming();
        vtkImageData* r = e->fundirVolume(primeira());
        if (!r) s.SkipWithError("no merge");
        benchmark::DoNotOptimize(r);
        s.PauseTiming();
        e.reset();
        s.ResumeTiming();
    }
    s.counters["threads"] = threadsBanco();
}

void BM_FundirVtkResliceBlend(benchmark::State& s) {
    usarThreadsBanco();
    vtkSmartPointer<vtkMatrix4x4> m = placement();
    // The union grid: the first volume's bounds and the placed second's.
    double o[3], e[3];
    int d[3];
    vtkNew<vtkMatrix4x4> indice;
    ozra::volume::gradeReamostragem(segunda(), m, o, e, d, indice);
    double bf[6];
    primeira()->GetBounds(bf);
    double inferior[3];
    int n[3];
    for (int a = 0; a < 3; ++a) {
        inferior[a] = std::min(bf[2 * a], o[a]);
        const double superior = std::max(bf[2 * a + 1], o[a] + (d[a] - 1) * e[a]);
        n[a] = int(std::ceil((superior - inferior[a]) / kEspacamento)) + 1;
    }
    vtkNew<vtkTransform> inversa;
    inversa->SetMatrix(m);
    inversa->Inverse();
    for (auto _ : s) {
        vtkNew<vtkImageReslice> r1, r2;
        for (vtkImageReslice* r : {r1.Get(), r2.Get()}) {
            r->SetInterpolationModeToLinear();
            r->SetBackgroundLevel(-1500);
            r->SetOutputOrigin(inferior);
            r->SetOutputSpacing(kEspacamento, kEspacamento, kEspacamento);
            r->SetOutputExtent(0, n[0] - 1, 0, n[1] - 1, 0, n[2] - 1);
        }
        r1->SetInputData(primeira());
        r2->SetInputData(segunda());
        r2->SetResliceTransform(inversa);
        vtkNew<vtkImageBlend> mistura;
        mistura->AddInputConnection(r1->GetOutputPort());
        mistura->AddInputConnection(r2->GetOutputPort());
        mistura->Update();
        benchmark::DoNotOptimize(mistura->GetOutput()->GetScalarPointer());
    }
    s.counters["threads"] = threadsBanco();
}

void BM_PicoFusao(benchmark::State& s) {
    std::unique_ptr<CVolumeCTR> e = estudoComDois();
    double saidas = 0;
    for (auto _ : s) {
        const long antes = picoKbBanco();
        vtkImageData* r = e->fundirVolume(primeira());
        if (!r) {
            s.SkipWithError("no merge");
            break;
        }
        const double saidaKb = double(r->GetNumberOfPoints()) * sizeof(short) / 1024.0;
        saidas = double(picoKbBanco() - antes) / saidaKb;
    }
    s.counters["saidas"] = saidas;
}

void registrar() {
    // The two inputs exist before anything is measured.
    segunda();
    registrarComPico("BM_PicoFusao", BM_PicoFusao, "BM_FundirVolume", BM_FundirVolume, "BM_FundirVtkResliceBlend",
                     BM_FundirVtkResliceBlend);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1800);
    return mainBancoComPico(argc, argv, registrar);
}
