// Re-angulating the study: a 512 x 512 x 500 signed 16-bit volume turned by
// (10, 5, 3) degrees through the 3D view's setAngulacao without the slice
// and geometry flags, against a bare vtkImageReslice with the same matrix,
// linear interpolation, background -1500 and the input's extent as output
// extent. Each runs with VTK's SMP back end as installed (threads/0) and
// with one thread (threads/1: the SMP tools and the image threads limited
// to one), each thread setting in a process of its own.
//
// BM_PicoAngulacao runs alone in a third process: the growth of the peak
// resident size (ru_maxrss) over three successive angulations, in volumes
// ("volumes" counter; one volume is the resliced image itself): the resample
// stage shares the reslice's voxels and the previous angulated image goes
// before the next is made, so the growth stays near one volume.

#include "comum/ExecucaoBanco.h"
#include "comum/VistasBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "comum/FantasmaCabeca.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkImageChangeInformation.h>
#include <vtkImageReslice.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkTransform.h>

namespace {

constexpr int kX = 512, kY = 512, kZ = 500;
constexpr double kEspacamento = 0.3;
constexpr double kA = 10, kB = 5, kC = 3;

struct Ambiente {
    Ambiente() {
        imagem = fantasmaCabeca(kX, kY, kZ, kEspacamento);
        configuracaoGlobal()->volumeAtual = &estudo;
        estudo.setListener(nullptr);
        estudo.imagemBruta = imagem;
        estudo.estagioImagem->SetInputData(imagem);
        estudo.estagioImagem->Update();
        estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
        vista = std::make_unique<CVolume3d>(&estudo);
        estudo.volume3d = vista.get();
    }
    ~Ambiente() {
        estudo.volume3d = nullptr;
        configuracaoGlobal()->volumeAtual = nullptr;
    }
    vtkSmartPointer<vtkImageData> imagem;
    CVolumeCTR estudo;
    std::unique_ptr<CVolume3d> vista;
};

Ambiente& ambiente() {
    static auto* a = new Ambiente();
    return *a;
}

void BM_AngulacaoDaVista(benchmark::State& s) {
    usarThreadsBanco();
    Ambiente& a = ambiente();
    for (auto _ : s) {
        a.vista->setAngulacao(kA, kB, kC, false, false);
        benchmark::DoNotOptimize(a.estudo.imagemAtual()->GetScalarPointer());
    }
    s.counters["threads"] = threadsBanco();
}

void BM_AngulacaoVtkImageReslice(benchmark::State& s) {
    usarThreadsBanco();
    Ambiente& a = ambiente();
    double centro[3];
    vtkSmartPointer<vtkTransform> t = a.vista->transformacaoAngulacao(kA, kB, kC, centro);
    for (auto _ : s) {
        vtkNew<vtkImageReslice> r;
        r->SetInputData(a.imagem);
        r->SetInterpolationModeToLinear();
        r->SetResliceTransform(t);
        r->SetBackgroundLevel(-1500);
        r->SetOutputExtent(a.imagem->GetExtent());
        r->Update();
        benchmark::DoNotOptimize(r->GetOutput()->GetScalarPointer());
    }
    s.counters["threads"] = threadsBanco();
}

void BM_PicoAngulacao(benchmark::State& s) {
    Ambiente& a = ambiente();
    const double volumeKb = double(a.imagem->GetNumberOfPoints()) * sizeof(short) / 1024.0;
    double crescimento = 0;
    for (auto _ : s) {
        const long antes = picoKbBanco();
        for (double graus : {10.0, 12.0, 14.0}) a.vista->setAngulacao(graus, kB, kC, false, false);
        crescimento = double(picoKbBanco() - antes) / volumeKb;
    }
    s.counters["volumes"] = crescimento;
    // An angulation makes no copy for the 3D input.
    if (a.vista->imagemEditada || a.vista->copiaEditada) s.SkipWithError("an angulation copied the 3D input");
}

void registrar() {
    registrarComPico("BM_PicoAngulacao", BM_PicoAngulacao, "BM_AngulacaoDaVista", BM_AngulacaoDaVista,
                     "BM_AngulacaoVtkImageReslice", BM_AngulacaoVtkImageReslice);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(700);
    return mainBancoComPico(argc, argv, registrar);
}
