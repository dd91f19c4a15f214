// The contour crop of the 3D view over a 512 x 512 x 500 signed 16-bit
// phantom seen from the front: a 40-point circle over a quarter of the
// volume's projection cut through the whole depth.
// - BM_RecorteDaVista: recortarVolumeDesenhado (the projection, the prism,
//   the stencil written into the 3D input in place, the runs it changed).
// - BM_RecorteVtkStencil: the baseline, a bare vtkPolyDataToImageStencil of
//   the same prism over the whole image and a vtkImageStencil of it
//   (reversed, background -1500).
// Each runs with VTK's SMP back end as installed (threads/0) and with one
// thread (threads/1), each thread setting in a process of its own. Between
// iterations the 3D input is made uncut again, outside the timing.
//
// BM_MemoriaDesfazer runs alone in a third process, on a 512³ study: ten
// cuts, then ten undos of the last one. "volumes" is the growth of the peak
// resident size (ru_maxrss) in volumes; "desfazerPorCorte" the largest time
// of an undo over the time of the cut it undid.

#include "comum/ExecucaoBanco.h"
#include "comum/VistasBanco.h"

#include "app/CConfiguracaoGlobal.h"
#include "comum/FantasmaCabeca.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageStencil.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr double kEspacamento = 0.3;

struct Ambiente {
    explicit Ambiente(int nz) {
        imagem = fantasmaCabeca(512, 512, nz, kEspacamento);
        configuracaoGlobal()->volumeAtual = &estudo;
        estudo.setListener(nullptr);
        estudo.imagemBruta = imagem;
        estudo.estagioImagem->SetInputData(imagem);
        estudo.estagioImagem->Update();
        estudo.mapperVolume->SetInputConnection(estudo.estagioImagem->GetOutputPort());
        vista = std::make_unique<CVolume3d>(&estudo);
        estudo.volume3d = vista.get();
        imagem->GetBounds(limites);
        // Seen from the front: the camera on -y looking along +y.
        vtkCamera* c = vista->renderizador->GetActiveCamera();
        const double cx = (limites[0] + limites[1]) / 2, cy = (limites[2] + limites[3]) / 2,
                     cz = (limites[4] + limites[5]) / 2;
        c->SetFocalPoint(cx, cy, cz);
        c->SetPosition(cx, cy - 1000, cz);
        c->SetViewUp(0, 0, 1);
    }
    ~Ambiente() {
        estudo.volume3d = nullptr;
        configuracaoGlobal()->volumeAtual = nullptr;
    }
    /// A 40-point circle on the front face whose area is `fracao` of the
    /// face's, centred at (x, z) offsets of the face's centre (mm).
    void contorno(double fracao, double dx = 0, double dz = 0) const {
        const double lx = limites[1] - limites[0], lz = limites[5] - limites[4];
        const double r = std::sqrt(fracao * lx * lz / M_PI);
        const double cx = (limites[0] + limites[1]) / 2 + dx, cz = (limites[4] + limites[5]) / 2 + dz;
        vista->contorno = vtkSmartPointer<vtkPoints>::New();
        for (int i = 0; i < 40; ++i) {
            const double a = 2 * M_PI * i / 40;
            vista->contorno->InsertNextPoint(cx + r * std::cos(a), limites[2], cz + r * std::sin(a));
        }
    }
    vtkSmartPointer<vtkImageData> imagem;
    double limites[6] = {};
    CVolumeCTR estudo;
    std::unique_ptr<CVolume3d> vista;
};

Ambiente& ambiente() {
    static auto* a = new Ambiente(500);
    return *a;
}

void BM_RecorteDaVista(benchmark::State& s) {
    usarThreadsBanco();
    Ambiente& a = ambiente();
    for (auto _ : s) {
        s.PauseTiming();
        a.vista->desfazerTodosRecortes(false);
        a.contorno(0.25);
        s.ResumeTiming();
        a.vista->recortarVolumeDesenhado();
    }
    if (a.vista->recortesVolume.size() != 1) s.SkipWithError("the contour cut nothing");
    s.counters["threads"] = threadsBanco();
}

void BM_RecorteVtkStencil(benchmark::State& s) {
    usarThreadsBanco();
    Ambiente& a = ambiente();
    a.contorno(0.25);
    double direcao[3];
    a.vista->renderizador->GetActiveCamera()->GetDirectionOfProjection(direcao);
    RegistroContorno r;
    int e[6];
    a.imagem->GetExtent(e);
    if (!CVolume3d::projetarContornoImagem(a.imagem, a.vista->contorno, direcao, e, r)) {
        s.SkipWithError("no contour");
        return;
    }
    vtkSmartPointer<vtkPolyData> prisma = CVolume3d::extrudarContorno(r, a.imagem, e);
    for (auto _ : s) {
        vtkNew<vtkPolyDataToImageStencil> estencil;
        estencil->SetInputData(prisma);
        estencil->SetOutputOrigin(a.imagem->GetOrigin());
        estencil->SetOutputSpacing(a.imagem->GetSpacing());
        estencil->SetOutputWholeExtent(e);
        vtkNew<vtkImageStencil> corte;
        corte->SetInputData(a.imagem);
        corte->SetStencilConnection(estencil->GetOutputPort());
        corte->ReverseStencilOn();
        corte->SetBackgroundValue(CVolume3d::kVoxelRecortado);
        corte->Update();
        benchmark::DoNotOptimize(corte->GetOutput()->GetScalarPointer());
    }
    s.counters["threads"] = threadsBanco();
}

double segundos(const std::chrono::steady_clock::time_point& t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_MemoriaDesfazer(benchmark::State& s) {
    static auto* a = new Ambiente(512);
    const double volumeKb = double(a->imagem->GetNumberOfPoints()) * sizeof(short) / 1024.0;
    double crescimento = 0, pior = 0;
    for (auto _ : s) {
        const long antes = picoKbBanco();
        std::vector<double> cortes;
        for (int i = 0; i < 10; ++i) {
            // Overlapping circles of a tenth of the face each.
            a->contorno(0.1, (i % 5 - 2) * 15.0, (i / 5 - 0.5) * 30.0);
            const auto t0 = std::chrono::steady_clock::now();
            a->vista->recortarVolumeDesenhado();
            cortes.push_back(segundos(t0));
        }
        if (a->vista->recortesVolume.size() != 10) s.SkipWithError("a contour cut nothing");
        for (int i = 9; i >= 0; --i) {
            const auto t0 = std::chrono::steady_clock::now();
            a->vista->desfazerUltimoRecorte();
            pior = std::max(pior, segundos(t0) / cortes[i]);
        }
        crescimento = double(picoKbBanco() - antes) / volumeKb;
    }
    s.counters["volumes"] = crescimento;
    s.counters["desfazerPorCorte"] = pior;
}

void registrar() {
    registrarComPico("BM_MemoriaDesfazer", BM_MemoriaDesfazer, "BM_RecorteDaVista", BM_RecorteDaVista,
                     "BM_RecorteVtkStencil", BM_RecorteVtkStencil);
}

}  // namespace

int main(int argc, char** argv) {
    // The measured peak of a run (with its children), and a margin.
    exigirRecursosBanco(1300);
    return mainBancoComPico(argc, argv, registrar);
}
