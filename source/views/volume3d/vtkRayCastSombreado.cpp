#include "views/volume3d/vtkRayCastSombreado.h"

#include "app/PostagemInterface.h"
#include "views/volume3d/PreparoGradientes.h"
#include "views/volume3d/vtkEspacoVazioPreparado.h"

#include <vtkCamera.h>
#include <vtkDataArray.h>
#include <vtkFixedPointRayCastImage.h>
#include <vtkImageData.h>
#include <vtkLight.h>
#include <vtkLightCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkPointData.h>
#include <vtkProp.h>
#include <vtkPropCollection.h>
#include <vtkRayCastImageDisplayHelper.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>
#include <vtkWindow.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

vtkStandardNewMacro(vtkRayCastSombreado);

using ozra::cena::FaixasVisiveis;
using ozra::cena::GeometriaGradientes;
using ozra::cena::LinhasGradientes;
using ozra::cena::PreparoGradientes;

namespace {

/// Rays per pixel of the frame drawn while the gradients are prepared: one
/// ray for every 2 x 2 pixels.
constexpr float kAmostragemImagemProvisoria = 2.0f;
/// Samples that frame takes at most across the volume's largest side: its
/// cost on the UI thread stays that of a study of this many voxels a side
/// (a 800-voxel study at a sample per voxel held the window over 100 ms).
constexpr double kAmostrasProvisorias = 256;

/// A gradient opacity function that is 1 everywhere leaves VTK's table all
/// ones and needs no magnitudes; any other one needs them.
bool opacidadeGradienteConstanteUm(vtkPiecewiseFunction* f) {
    if (!f || !f->GetClamping() || f->GetSize() == 0) return false;
    for (int i = 0; i < f->GetSize(); ++i) {
        double no[4];
        f->GetNodeValue(i, no);
        if (no[1] != 1.0) return false;
    }
    return true;
}

/// The render window VTK's ray-casting helpers ask whether to stop, while
/// a frame is cast off the UI thread: they read only its abort state, which
/// the UI thread sets to stop them.
class vtkJanelaAbortavel : public vtkRenderWindow {
public:
    static vtkJanelaAbortavel* New();
    vtkTypeMacro(vtkJanelaAbortavel, vtkRenderWindow);
    int CheckAbortStatus() override { return abortar.load() ? 1 : 0; }
    int GetAbortRender() override { return abortar.load() ? 1 : 0; }
    std::atomic<bool> abortar{false};

protected:
    vtkJanelaAbortavel() = default;
    ~vtkJanelaAbortavel() override = default;
};
vtkStandardNewMacro(vtkJanelaAbortavel);

/// Sets the renderer's aspect to the one its window's size and viewport
/// give, as vtkViewport::ComputeAspect computes it. VTK 9.1 computes it
/// again only when the size, the viewport or the pixel aspect differ from
/// those it last computed it for, and never sets what it compares them
/// with: a renderer made in the memory of a renderer freed before it takes
/// that one's record for its own, and in a window of that one's size keeps
/// the aspect it was made with (1 : 1). VTK's ray caster projects its rays
/// with that aspect (the other props' projection uses the window's size):
/// a 300 x 200 pane showed the volume cast for a square one, stretched 1.5
/// times across.
void aspectoDaJanela(vtkRenderer* ren) {
    vtkWindow* janela = ren->GetVTKWindow();
    if (!janela) return;
    const int* tamanho = janela->GetSize();
    const double* vp = ren->GetViewport();
    const auto pixel = [](double f, int lado) { return static_cast<int>(f * lado + 0.5); };
    const int largura = pixel(vp[2], tamanho[0]) - pixel(vp[0], tamanho[0]);
    const int altura = pixel(vp[3], tamanho[1]) - pixel(vp[1], tamanho[1]);
    // An empty viewport draws nothing: VTK's own aspect stays.
    if (largura < 1 || altura < 1) return;
    const double* p = ren->GetPixelAspect();
    ren->SetAspect(static_cast<double>(largura) / altura * p[0], p[1]);
}

using Relogio = std::chrono::steady_clock;

double segundosDesde(Relogio::time_point t) {
    return std::chrono::duration<double>(Relogio::now() - t).count();
}

ozra::cena::GanchoTrabalho& ganchoQuadro() {
    static ozra::cena::GanchoTrabalho g;
    return g;
}

/// A ray caster used only for the tables VTK maps voxels to before it
/// computes its ranges (their offset, scale and size depend on the voxels'
/// type and range), so that the ranges computed ahead use VTK's own.
class vtkTabelasRayCast : public vtkFixedPointVolumeRayCastMapper {
public:
    static vtkTabelasRayCast* New();
    vtkTypeMacro(vtkTabelasRayCast, vtkFixedPointVolumeRayCastMapper);
    void Calcular(vtkImageData* imagem, vtkDataArray* escalares, vtkVolume* volume) {
        SetInputData(imagem);
        CurrentScalars = escalares;
        UpdateColorTable(volume);
    }
    void Configurar(vtkVolumeRayCastSpaceLeapingImageFilter* f, int independentes) const {
        f->SetTableShift(const_cast<float*>(TableShift));
        f->SetTableScale(const_cast<float*>(TableScale));
        f->SetTableSize(const_cast<int*>(TableSize));
        const int n = independentes ? CurrentScalars->GetNumberOfComponents() : 1;
        for (int c = 0; c < n && c < 4; ++c) {
            f->SetScalarOpacityTable(c, const_cast<unsigned short*>(ScalarOpacityTable[c]));
            f->SetGradientOpacityTable(c, const_cast<unsigned short*>(GradientOpacityTable[c]));
        }
    }

protected:
    vtkTabelasRayCast() = default;
    ~vtkTabelasRayCast() override = default;
};
vtkStandardNewMacro(vtkTabelasRayCast);

}  // namespace

/// Space-leaping ranges computed off the UI thread: the filter that computes
/// them, what it reads (a shallow copy of the input, the tables) and the
/// voxels they are of.
struct vtkRayCastSombreado::PreparoEspacoVazio {
    std::thread thread;
    vtkSmartPointer<vtkEspacoVazioPreparado> filtro = vtkSmartPointer<vtkEspacoVazioPreparado>::New();
    vtkSmartPointer<vtkTabelasRayCast> tabelas = vtkSmartPointer<vtkTabelasRayCast>::New();
    vtkSmartPointer<vtkImageData> copia = vtkSmartPointer<vtkImageData>::New();
    vtkDataArray* escalares = nullptr;
    vtkMTimeType versao = 0;
    int dimensoes[3] = {0, 0, 0};
    int independentes = 1;
    /// Set by the thread when the filter has run.
    std::atomic<bool> calculado{false};

    ~PreparoEspacoVazio() {
        if (thread.joinable()) thread.join();
    }
};

/// A full-quality frame cast off the UI thread: the thread, what it needs
/// alive, the view it was set up for and the picture shown until it ends.
struct vtkRayCastSombreado::QuadroFundo {
    std::thread thread;
    vtkSmartPointer<vtkJanelaAbortavel> janela = vtkSmartPointer<vtkJanelaAbortavel>::New();
    /// The window the mapper rendered into, given back when the cast ends.
    vtkRenderWindow* janelaReal = nullptr;
    vtkRenderer* renderer = nullptr;
    vtkSmartPointer<vtkVolume> volume;
    vtkSmartPointer<vtkVolumeProperty> propriedade;
    vtkSmartPointer<vtkDataObject> entrada;
    std::vector<double> assinatura;
    /// The coarse unshaded picture of this view and the depth it is drawn at.
    vtkSmartPointer<vtkFixedPointRayCastImage> provisoria;
    float profundidade = -1;
    /// The UI thread's share and the rays' share of the frame's time.
    double segundosPreparo = 0;
    double segundosRaios = 0;
    /// The rays are cast and the thread joined, on the UI thread.
    bool pronto = false;

    ~QuadroFundo() {
        janela->abortar = true;
        if (thread.joinable()) thread.join();
    }
};

vtkRayCastSombreado::vtkRayCastSombreado() = default;

vtkRayCastSombreado::~vtkRayCastSombreado() {
    // The workers stop before the mapper (and the arrays VTK frees) goes.
    CancelarPreparo();
}

void vtkRayCastSombreado::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "PreparoAssincrono: " << (PreparoAssincrono ? "On" : "Off") << "\n";
    os << indent << "Preparando: " << (GetPreparando() ? "Yes" : "No") << "\n";
    os << indent << "PreparoPronto: " << (PreparoPronto ? "Yes" : "No") << "\n";
    os << indent << "TravaAmostragem: " << TravaAmostragem << "\n";
    os << indent << "Avisado: " << static_cast<void*>(Avisado) << "\n";
}

void vtkRayCastSombreado::SetLockSampleDistanceToInputSpacing(vtkTypeBool trava) {
    TravaAmostragem = trava;
    Superclass::SetLockSampleDistanceToInputSpacing(trava);
}

void vtkRayCastSombreado::SetPreparoAssincrono(bool sim) {
    if (PreparoAssincrono == sim) return;
    PreparoAssincrono = sim;
    if (!sim) CancelarPreparo();
    Modified();
}

void vtkRayCastSombreado::PrepararEspacoVazio(vtkImageData* imagem, vtkVolume* volume) {
    if (!PreparoAssincrono || !imagem || !volume || !volume->GetProperty()) return;
    int celulas = 0;
    vtkDataArray* escalares = GetScalars(imagem, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, celulas);
    if (!escalares || celulas || !escalares->HasStandardMemoryLayout() || imagem->GetNumberOfPoints() == 0) return;
    if (EspacoVazio && EspacoVazio->escalares == escalares && EspacoVazio->versao == escalares->GetMTime()) return;
    CancelarEspacoVazio();
    auto p = std::make_unique<PreparoEspacoVazio>();
    p->escalares = escalares;
    p->versao = escalares->GetMTime();
    imagem->GetDimensions(p->dimensoes);
    p->independentes = volume->GetProperty()->GetIndependentComponents();
    p->copia->ShallowCopy(imagem);
    // The range is computed here (VTK's tables read it): the voxels' array
    // keeps it, and the thread only reads it.
    for (int c = 0; c < escalares->GetNumberOfComponents(); ++c) {
        double faixa[2];
        escalares->GetRange(faixa, c);
    }
    p->tabelas->Calcular(p->copia, escalares, volume);
    vtkEspacoVazioPreparado* f = p->filtro;
    f->SetInputData(p->copia);
    f->SetCurrentScalars(escalares);
    f->SetIndependentComponents(p->independentes);
    f->SetComputeMinMax(1);
    f->SetComputeGradientOpacity(0);
    f->SetUpdateGradientOpacityFlags(0);
    p->tabelas->Configurar(f, p->independentes);
    // The filter and what it reads are this preparation's alone until the
    // thread ends (TomarEspacoVazio and CancelarEspacoVazio join it).
    // At the UI thread's priority: the first frame waits for it.
    std::atomic<bool>* calculado = &p->calculado;
    p->thread = std::thread([f, calculado] {
        f->Update();
        *calculado = true;
    });
    EspacoVazio = std::move(p);
}

bool vtkRayCastSombreado::GetEspacoVazioEmCalculo() const {
    return EspacoVazio && !EspacoVazio->calculado;
}

void vtkRayCastSombreado::CancelarEspacoVazio() {
    // VTK's filter does not stop half-way: the thread ends on its own.
    EspacoVazio.reset();
}

void vtkRayCastSombreado::TomarEspacoVazio(vtkImageData* entrada, vtkDataArray* escalares) {
    if (!EspacoVazio) return;
    std::unique_ptr<PreparoEspacoVazio> p = std::move(EspacoVazio);
    int dim[3];
    entrada->GetDimensions(dim);
    if (p->escalares != escalares || p->versao != escalares->GetMTime() || dim[0] != p->dimensoes[0] ||
        dim[1] != p->dimensoes[1] || dim[2] != p->dimensoes[2])
        return;
    if (p->thread.joinable()) p->thread.join();
    int tamanho[4] = {0, 0, 0, 0};
    if (!p->filtro->GetMinMaxVolume(tamanho) || tamanho[0] <= 0) return;
    // The filter becomes the mapper's, its ranges current for this input:
    // VTK computes only the flags of the frame's opacities with them.
    vtkEspacoVazioPreparado* f = p->filtro;
    f->Register(this);
    SpaceLeapFilter->Delete();
    SpaceLeapFilter = f;
    f->MarcarConstruido();
    MinMaxVolume = f->GetMinMaxVolume(MinMaxVolumeSize);
    // The tables it was given go with the preparation: from now on it reads
    // this mapper's, as the filter it replaces did.
    for (int c = 0; c < 4; ++c) {
        f->SetScalarOpacityTable(c, ScalarOpacityTable[c]);
        f->SetGradientOpacityTable(c, GradientOpacityTable[c]);
    }
    f->SetGradientMagnitude(GradientMagnitude);
    SavedMinMaxInput = entrada;
    // VTK tells new voxels by these (the render moves the current to the
    // previous before it compares).
    CurrentScalars = escalares;
    PreviousScalars = escalares;
    // The flags are computed again in the render, for the frame's tables.
    SavedParametersMTime.Modified();
}

bool vtkRayCastSombreado::GetPreparando() const {
    return Preparo || Fundo;
}

void vtkRayCastSombreado::DefinirGanchoQuadro(std::function<void(const std::atomic<bool>&)> gancho) {
    ganchoQuadro().definir(std::move(gancho));
}

double vtkRayCastSombreado::AmostragemParada(const double espacamento[3]) {
    double menor = 0;
    for (int i = 0; i < 3; ++i) {
        const double s = std::abs(espacamento[i]);
        if (s > 0 && (menor == 0 || s < menor)) menor = s;
    }
    return menor / 2;
}

double vtkRayCastSombreado::AmostragemProvisoria(const double espacamento[3], const double limites[6]) {
    const double passo = 2 * AmostragemParada(espacamento);
    if (passo <= 0) return 0;
    const double maior = std::max({limites[1] - limites[0], limites[3] - limites[2], limites[5] - limites[4]});
    return std::max(passo, maior / kAmostrasProvisorias);
}

vtkRayCastSombreado::Necessidade vtkRayCastSombreado::PropriedadePrecisa(vtkVolumeProperty* p) {
    Necessidade n;
    if (!p) return n;
    n.magnitudes = !p->GetDisableGradientOpacity(0) && p->HasGradientOpacity(0) &&
                   !opacidadeGradienteConstanteUm(p->GetStoredGradientOpacity(0));
    n.gradientes = p->GetShade(0) != 0 || n.magnitudes;
    return n;
}

bool vtkRayCastSombreado::GradientesAtuais(vtkImageData* entrada, bool magnitudes) const {
    // VTK's own test of its gradients, with the magnitudes a preparation
    // may have left out.
    return GradientNormal && SavedGradientsInput == entrada && entrada->GetMTime() <= SavedGradientsMTime.GetMTime() &&
           (!magnitudes || GradientMagnitude);
}

bool vtkRayCastSombreado::PreparoServe(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p,
                                       bool magnitudes) {
    if (!Preparo) return false;
    const GeometriaGradientes& g = Preparo->geometria();
    int dim[3];
    entrada->GetDimensions(dim);
    const double* s = entrada->GetSpacing();
    for (int i = 0; i < 3; ++i)
        if (g.dimensoes[i] != dim[i] || g.espacamento[i] != s[i]) return false;
    if (Preparo->escalares() != escalares || Preparo->versao() != escalares->GetMTime() ||
        g.independentes != (p->GetIndependentComponents() != 0) || (magnitudes && !g.magnitudes))
        return false;
    // A completion writes into the gradients held, with their blocks; a
    // first preparation with the mapper's.
    if (Preparo->complemento())
        return Linhas && Preparo->destinoNormais() == ContiguousGradientNormal && GradientesAtuais(entrada, magnitudes);
    return g.blocos == GetNumberOfThreads();
}

FaixasVisiveis vtkRayCastSombreado::FaixasDaPropriedade(vtkDataArray* escalares, vtkVolumeProperty* p) {
    // The mapper's table of opacities spans the voxels' range: a margin of
    // a few of its steps (at least 256 of them) and a scalar unit keeps the
    // voxels' rounding to a table entry inside the values counted.
    double faixa[2];
    escalares->GetRange(faixa, 0);
    const double folga = 2 * (faixa[1] - faixa[0]) / 255 + 1;
    return FaixasVisiveis::daFuncao(p->GetScalarOpacity(0), folga);
}

bool vtkRayCastSombreado::Cobre(vtkDataArray* escalares, vtkVolumeProperty* p) {
    // VTK's own gradients are whole.
    if (!Linhas) return true;
    FaixasVisiveis faixas = FaixasDaPropriedade(escalares, p);
    if (FaixasCobertas && faixas == *FaixasCobertas) return true;
    if (Linhas->faltantes(faixas) > 0) return false;
    FaixasCobertas = std::make_unique<FaixasVisiveis>(std::move(faixas));
    return true;
}

bool vtkRayCastSombreado::IniciarPreparo(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p,
                                         bool magnitudes) {
    PararPreparo();
    if (!escalares->HasStandardMemoryLayout()) return false;
    if (escalares == EscalaresFalha && escalares->GetMTime() == VersaoFalha) return false;
    FaixasVisiveis faixas = FaixasDaPropriedade(escalares, p);
    std::shared_ptr<PreparoGradientes> preparo;
    if (Linhas && GradientesAtuais(entrada, magnitudes) &&
        Linhas->geometria.independentes == (p->GetIndependentComponents() != 0)) {
        // The filter shows rows the gradients held do not have: they are
        // completed into the same arrays.
        preparo = std::make_shared<PreparoGradientes>(escalares, std::move(faixas), Linhas, ContiguousGradientNormal,
                                                      ContiguousGradientMagnitude);
    } else {
        GeometriaGradientes g;
        entrada->GetDimensions(g.dimensoes);
        entrada->GetSpacing(g.espacamento);
        // The range VTK scales the magnitudes by, read here once (the array
        // keeps it for the render that follows).
        escalares->GetRange(g.faixa, 0);
        g.blocos = GetNumberOfThreads();
        g.independentes = p->GetIndependentComponents() != 0;
        g.magnitudes = magnitudes;
        if (!ozra::cena::gradientesSuportados(escalares->GetDataType(), escalares->GetNumberOfComponents(), g))
            return false;
        preparo = std::make_shared<PreparoGradientes>(escalares, g, std::move(faixas));
    }
    const std::weak_ptr<PreparoGradientes> fraco = preparo;
    // The workers end on threads of their own; the news reaches this mapper
    // on the UI thread, while it still owns that preparation (it destroys
    // its preparations there, so a live one means a live mapper).
    const bool iniciado = preparo->iniciar([fraco, this](bool) {
        ozra::volume::postarNaInterface([fraco, this] {
            if (const std::shared_ptr<PreparoGradientes> p = fraco.lock()) AoConcluirPreparo(p.get());
        });
    });
    if (!iniciado) return false;
    Preparo = std::move(preparo);
    PreparoPronto = false;
    return true;
}

void vtkRayCastSombreado::AoConcluirPreparo(const PreparoGradientes* preparo) {
    if (preparo != Preparo.get() || PreparoPronto) return;
    PreparoPronto = true;
    if (Avisado) Avisado->InvokeEvent(GradientesProntosEvent);
}

void vtkRayCastSombreado::ConcluirPreparo() {
    if (Preparo) {
        Preparo->aguardar();
        PreparoPronto = true;
    }
    CancelarQuadroFundo();
    QuadroSincrono = true;
}

void vtkRayCastSombreado::PararPreparo() {
    Preparo.reset();
    PreparoPronto = false;
}

void vtkRayCastSombreado::CancelarPreparo() {
    PararPreparo();
    CancelarQuadroFundo();
    CancelarEspacoVazio();
}

namespace {
/// One gradient array as VTK frees it: one block when it could allocate
/// one, else slice by slice.
template <class T>
void liberarBlocosGradiente(T** fatias, T* contiguo, int n) {
    if (!fatias) return;
    if (contiguo)
        delete[] contiguo;
    else
        for (int i = 0; i < n; ++i) delete[] fatias[i];
    delete[] fatias;
}
}  // namespace

void vtkRayCastSombreado::SoltarGradientes(std::function<void()>* descarte) {
    const auto liberar = [](unsigned short** normais, unsigned short* normaisContiguas, unsigned char** magnitudes,
                            unsigned char* magnitudesContiguas, int fatias) {
        liberarBlocosGradiente(normais, normaisContiguas, fatias);
        liberarBlocosGradiente(magnitudes, magnitudesContiguas, fatias);
    };
    if (descarte && (GradientNormal || GradientMagnitude)) {
        *descarte = [antes = std::move(*descarte), liberar, n = GradientNormal, nc = ContiguousGradientNormal,
                     m = GradientMagnitude, mc = ContiguousGradientMagnitude, f = NumberOfGradientSlices] {
            if (antes) antes();
            liberar(n, nc, m, mc, f);
        };
    } else {
        liberar(GradientNormal, ContiguousGradientNormal, GradientMagnitude, ContiguousGradientMagnitude,
                NumberOfGradientSlices);
    }
    GradientNormal = nullptr;
    ContiguousGradientNormal = nullptr;
    GradientMagnitude = nullptr;
    ContiguousGradientMagnitude = nullptr;
    NumberOfGradientSlices = 0;
    SavedGradientsInput = nullptr;
    Linhas.reset();
    FaixasCobertas.reset();
}

void vtkRayCastSombreado::LiberarGradientes() {
    CancelarPreparo();
    SoltarGradientes();
}

void vtkRayCastSombreado::LiberarVoxels(std::function<void()>* descarte) {
    CancelarPreparo();
    SoltarGradientes(descarte);
    Provisoria.assinatura = {};
    if (SpaceLeapFilter) {
        // It holds the scalars and a cache of its output (a range per block
        // of voxels); the next frame sets them again.
        SpaceLeapFilter->SetCurrentScalars(nullptr);
        SpaceLeapFilter->SetCache(nullptr);
        SpaceLeapFilter->RemoveAllInputs();
        if (vtkDataObject* o = SpaceLeapFilter->GetOutputDataObject(0)) o->ReleaseData();
    }
    // Raw pointers, compared by the next frame to tell new voxels.
    CurrentScalars = nullptr;
    PreviousScalars = nullptr;
}

void vtkRayCastSombreado::TomarPreparo(vtkImageData* entrada) {
    if (Preparo->complemento()) {
        // The rows are in the arrays held, and recorded in their rows.
        FaixasCobertas.reset();
        PararPreparo();
        QuadroAposPreparo = true;
        return;
    }
    const GeometriaGradientes& g = Preparo->geometria();
    std::shared_ptr<LinhasGradientes> linhas = Preparo->linhas();
    unsigned short* normais = Preparo->tomarNormais();
    unsigned char* magnitudes = Preparo->tomarMagnitudes();
    SoltarGradientes();
    const int nz = g.dimensoes[2];
    const vtkIdType fatia = vtkIdType(g.dimensoes[0]) * g.dimensoes[1];
    NumberOfGradientSlices = nz;
    ContiguousGradientNormal = normais;
    GradientNormal = new unsigned short*[nz];
    for (int z = 0; z < nz; ++z) GradientNormal[z] = normais + z * fatia;
    if (magnitudes) {
        ContiguousGradientMagnitude = magnitudes;
        GradientMagnitude = new unsigned char*[nz];
        for (int z = 0; z < nz; ++z) GradientMagnitude[z] = magnitudes + z * fatia;
    }
    Linhas = std::move(linhas);
    // VTK takes them as its own from now on.
    SavedGradientsInput = entrada;
    SavedGradientsMTime.Modified();
    PararPreparo();
    QuadroAposPreparo = true;
}

void vtkRayCastSombreado::AjustarAmostragem(vtkImageData* entrada) {
    if (GetAutoAdjustSampleDistances()) {
        LockSampleDistanceToInputSpacing = TravaAmostragem;
        return;
    }
    // A still frame casts one ray per pixel. The frames of a rotation (the
    // only ones that adjust their distances to the time they are given)
    // coarsen the rays on a slow machine, and the still frame after them
    // would otherwise keep that blur.
    ImageSampleDistance = GetMinimumImageSampleDistance();
    const double passo = AmostragemParada(entrada->GetSpacing());
    if (passo <= 0) return;
    LockSampleDistanceToInputSpacing = 0;
    SampleDistance = static_cast<float>(passo);
}

void vtkRayCastSombreado::RenderizarSemGradientes(vtkRenderer* ren, vtkVolume* vol,
                                                  const std::vector<double>& anterior) {
    // The picture the mapper holds is of this view: shown again, not cast
    // again (the window's repaints draw the pane again).
    if (!anterior.empty() && ImageDisplayHelper && anterior == Assinatura(ren, vol)) {
        ImageDisplayHelper->RenderTexture(vol, ren, RayCastImage, Provisoria.profundidade);
        Provisoria.assinatura = anterior;
        return;
    }
    if (!Substituto) {
        Substituto = vtkSmartPointer<vtkVolume>::New();
        PropriedadeSubstituta = vtkSmartPointer<vtkVolumeProperty>::New();
        MatrizSubstituta = vtkSmartPointer<vtkMatrix4x4>::New();
        Substituto->SetProperty(PropriedadeSubstituta);
        Substituto->SetUserMatrix(MatrizSubstituta);
    }
    vtkVolumeProperty* p = vol->GetProperty();
    if (p != PropriedadeCopiada || p->GetMTime() > VersaoPropriedadeCopiada) {
        PropriedadeSubstituta->DeepCopy(p);
        for (int c = 0; c < VTK_MAX_VRCOMP; ++c) {
            PropriedadeSubstituta->SetShade(c, 0);
            PropriedadeSubstituta->SetDisableGradientOpacity(c, 1);
        }
        PropriedadeCopiada = p;
        VersaoPropriedadeCopiada = p->GetMTime();
    }
    MatrizSubstituta->DeepCopy(vol->GetMatrix());
    Substituto->SetAllocatedRenderTime(vol->GetAllocatedRenderTime(), ren);
    // Coarse as well: a ray every two pixels, a sample every voxel (fewer
    // across a study of more voxels a side than kAmostrasProvisorias), so
    // that it holds the window for a fraction of a full frame.
    const float imagem = ImageSampleDistance, amostra = SampleDistance;
    const vtkTypeBool ajuste = AutoAdjustSampleDistances, trava = LockSampleDistanceToInputSpacing;
    vtkImageData* entrada = vtkImageData::SafeDownCast(GetInput());
    double limites[6];
    entrada->GetBounds(limites);
    const double passo = AmostragemProvisoria(entrada->GetSpacing(), limites);
    ImageSampleDistance = kAmostragemImagemProvisoria;
    AutoAdjustSampleDistances = 0;
    if (passo > 0) {
        LockSampleDistanceToInputSpacing = 0;
        SampleDistance = static_cast<float>(passo);
    }
    Superclass::Render(ren, Substituto);
    ImageSampleDistance = imagem;
    SampleDistance = amostra;
    AutoAdjustSampleDistances = ajuste;
    LockSampleDistanceToInputSpacing = trava;
    // The picture stays the one of this view until another frame is cast
    // (its view read after it: copying the property may touch it).
    Provisoria.assinatura = Assinatura(ren, vol);
    Provisoria.profundidade = IntermixIntersectingGeometry ? MinimumViewDistance : -1.0f;
}

void vtkRayCastSombreado::Render(vtkRenderer* ren, vtkVolume* vol) {
    // Before anything of VTK's reads it: every frame below (the coarse one,
    // the one cast off this thread, VTK's own) projects its rays with it.
    if (ren) aspectoDaJanela(ren);
    vtkImageData* entrada = vtkImageData::SafeDownCast(GetInput());
    vtkVolumeProperty* p = vol ? vol->GetProperty() : nullptr;
    // The coarse picture held is known only until another frame is drawn
    // (the coarse frame records it again).
    const std::vector<double> provisoria = std::move(Provisoria.assinatura);
    Provisoria.assinatura = {};
    // A frame being cast: shown once it is, the coarse picture until then;
    // nothing of the mapper may change meanwhile.
    if (Fundo) {
        if (entrada && p && QuadroFundoServe(ren, vol)) {
            if (Fundo->pronto)
                MostrarQuadroFundo(ren, vol);
            else
                ImageDisplayHelper->RenderTexture(vol, ren, Fundo->provisoria, Fundo->profundidade);
            return;
        }
        CancelarQuadroFundo();
    }
    if (!entrada || !p) {
        Superclass::Render(ren, vol);
        return;
    }
    if (EspacoVazio) {
        int c = 0;
        if (vtkDataArray* e = GetScalars(entrada, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, c))
            TomarEspacoVazio(entrada, e);
        else
            CancelarEspacoVazio();
    }
    AjustarAmostragem(entrada);
    const Necessidade n = PropriedadePrecisa(p);
    if (!n.gradientes) {
        Superclass::Render(ren, vol);
        return;
    }
    int celulas = 0;
    vtkDataArray* escalares = GetScalars(entrada, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, celulas);
    if (escalares && PreparoServe(escalares, entrada, p, n.magnitudes)) {
        if (!PreparoPronto) {
            RenderizarSemGradientes(ren, vol, provisoria);
            return;
        }
        if (!Preparo->concluido()) {
            // A worker failed: VTK computes them in this render, and they
            // are not prepared again for these voxels.
            EscalaresFalha = escalares;
            VersaoFalha = escalares->GetMTime();
            CalcularNoVtk(n.magnitudes);
            Superclass::Render(ren, vol);
            return;
        }
        TomarPreparo(entrada);
    } else {
        PararPreparo();
    }
    // No work in progress from here on.
    if (GradientesAtuais(entrada, n.magnitudes) && (!escalares || Cobre(escalares, p))) {
        const bool parado = !GetAutoAdjustSampleDistances();
        if (parado && QuadroAposPreparo && PreparoAssincrono && !QuadroSincrono &&
            IniciarQuadroFundo(ren, vol, provisoria))
            return;
        Superclass::Render(ren, vol);
        if (parado) QuadroAposPreparo = QuadroSincrono = false;
        return;
    }
    if (PreparoAssincrono && escalares && celulas == 0 && IniciarPreparo(escalares, entrada, p, n.magnitudes)) {
        RenderizarSemGradientes(ren, vol, provisoria);
        return;
    }
    CalcularNoVtk(n.magnitudes);
    Superclass::Render(ren, vol);
}

// --- the full-quality frame off the UI thread ----------------------------------------------

std::vector<double> vtkRayCastSombreado::Assinatura(vtkRenderer* ren, vtkVolume* vol) {
    // What the cast reads, or what decides the settings it reads: the
    // camera, the pane's size, the volume and its property, the input, the
    // lights, the other props (their depth limits the rays), the owning
    // mapper (whose settings reach this one at each render) and its
    // clipping planes.
    std::vector<double> a;
    const auto versao = [&a](vtkObject* o) { a.push_back(o ? static_cast<double>(o->GetMTime()) : -1.0); };
    vtkCamera* camera = ren->GetActiveCamera();
    versao(camera);
    int tamanho[4];
    ren->GetTiledSizeAndOrigin(&tamanho[0], &tamanho[1], &tamanho[2], &tamanho[3]);
    a.insert(a.end(), tamanho, tamanho + 4);
    if (vtkRenderWindow* janela = ren->GetRenderWindow()) {
        const int* t = janela->GetSize();
        a.insert(a.end(), {double(t[0]), double(t[1]), janela->GetDesiredUpdateRate()});
    }
    versao(vol);
    versao(vol->GetProperty());
    vtkMatrix4x4* m = vol->GetMatrix();
    for (int i = 0; i < 16; ++i) a.push_back(m->GetElement(i / 4, i % 4));
    vtkDataObject* entrada = GetInput();
    versao(entrada);
    if (vtkImageData* img = vtkImageData::SafeDownCast(entrada)) versao(img->GetPointData()->GetScalars());
    a.push_back(ren->GetLightFollowCamera());
    vtkCollectionSimpleIterator it;
    vtkLightCollection* luzes = ren->GetLights();
    luzes->InitTraversal(it);
    while (vtkLight* l = luzes->GetNextLight(it)) versao(l);
    vtkPropCollection* props = ren->GetViewProps();
    props->InitTraversal(it);
    while (vtkProp* prop = props->GetNextProp(it)) {
        if (prop == vol) continue;
        a.push_back(prop->GetVisibility());
        a.push_back(static_cast<double>(prop->GetRedrawMTime()));
    }
    versao(Avisado);
    for (vtkAbstractMapper* dono : {static_cast<vtkAbstractMapper*>(vtkAbstractMapper::SafeDownCast(Avisado)),
                                    static_cast<vtkAbstractMapper*>(this)})
        if (dono && dono->GetClippingPlanes()) {
            vtkPlaneCollection* planos = dono->GetClippingPlanes();
            planos->InitTraversal(it);
            while (vtkPlane* plano = planos->GetNextPlane(it)) versao(plano);
        }
    return a;
}

bool vtkRayCastSombreado::QuadroFundoServe(vtkRenderer* ren, vtkVolume* vol) {
    return Fundo && Fundo->renderer == ren && Fundo->volume == vol && Assinatura(ren, vol) == Fundo->assinatura;
}

void vtkRayCastSombreado::ConferirQuadroFundo(vtkRenderer* ren, vtkVolume* vol) {
    if (Fundo && !QuadroFundoServe(ren, vol)) CancelarQuadroFundo();
}

bool vtkRayCastSombreado::IniciarQuadroFundo(vtkRenderer* ren, vtkVolume* vol, const std::vector<double>& provisoria) {
    // VTK's composite frames only, and none whose events would run on the
    // casting thread.
    if (GetBlendMode() != vtkVolumeMapper::COMPOSITE_BLEND || !ImageDisplayHelper) return false;
    for (unsigned long e : {vtkCommand::VolumeMapperRenderStartEvent, vtkCommand::VolumeMapperRenderEndEvent,
                            vtkCommand::VolumeMapperRenderProgressEvent})
        if (HasObserver(e)) return false;
    // This frame shows the coarse picture of this view; it stays on screen
    // until the rays are cast.
    RenderizarSemGradientes(ren, vol, provisoria);
    Provisoria.assinatura = {};
    auto f = std::make_shared<QuadroFundo>();
    f->provisoria = RayCastImage;
    f->profundidade = Provisoria.profundidade;
    SetRayCastImage(vtkSmartPointer<vtkFixedPointRayCastImage>::New());
    // VTK's Render up to the rays, in its order, on this thread: these read
    // the renderer, the camera and the depth buffer.
    const Relogio::time_point inicio = Relogio::now();
    double origem[3] = {0, 0, 0}, espacamento[3] = {0, 0, 0};
    int extensao[6] = {0, 0, 0, 0, 0, 0};
    PerImageInitialization(ren, vol, 0, origem, espacamento, extensao);
    PerVolumeInitialization(ren, vol);
    vtkRenderWindow* janela = ren->GetRenderWindow();
    if (janela && janela->CheckAbortStatus()) {
        AbortRender();
        return true;
    }
    PerSubVolumeInitialization(ren, vol, 0);
    if (janela && janela->CheckAbortStatus()) {
        AbortRender();
        return true;
    }
    f->segundosPreparo = segundosDesde(inicio);
    f->renderer = ren;
    f->volume = vol;
    f->propriedade = vol->GetProperty();
    f->entrada = GetInput();
    f->assinatura = Assinatura(ren, vol);
    // The helpers ask the window the mapper holds whether to stop.
    f->janelaReal = RenderWindow;
    RenderWindow = f->janela;
    Fundo = f;
    const std::weak_ptr<QuadroFundo> fraco = f;
    QuadroFundo* q = f.get();
    // The thread ends before the mapper goes (the frame joins it); the news
    // reaches the mapper on the UI thread while the frame is still its own.
    q->thread = std::thread([this, q, fraco] {
        ozra::cena::rebaixarPrioridade();
        ganchoQuadro().chamar(q->janela->abortar);
        if (q->janela->abortar) return;
        const Relogio::time_point t = Relogio::now();
        RenderSubVolume();
        q->segundosRaios = segundosDesde(t);
        if (q->janela->abortar) return;
        ozra::volume::postarNaInterface([this, fraco] {
            if (const std::shared_ptr<QuadroFundo> g = fraco.lock()) AoTerminarQuadroFundo(g.get());
        });
    });
    return true;
}

void vtkRayCastSombreado::AoTerminarQuadroFundo(QuadroFundo* quadro) {
    if (quadro != Fundo.get() || quadro->pronto) return;
    quadro->thread.join();
    RenderWindow = quadro->janelaReal;
    quadro->pronto = true;
    if (Avisado) Avisado->InvokeEvent(GradientesProntosEvent);
}

void vtkRayCastSombreado::MostrarQuadroFundo(vtkRenderer* ren, vtkVolume* vol) {
    const std::shared_ptr<QuadroFundo> f = std::move(Fundo);
    // The rest of VTK's Render, as it runs after the rays.
    vtkRenderWindow* janela = ren->GetRenderWindow();
    if (janela && janela->CheckAbortStatus()) {
        AbortRender();
        return;
    }
    DisplayRenderedImage(ren, vol);
    TimeToDraw = f->segundosPreparo + f->segundosRaios;
    const double amostras = 1.0 + 0.66 * double(SampleDistance - OldSampleDistance) / double(OldSampleDistance);
    StoreRenderTime(ren, vol, static_cast<float>(TimeToDraw * ImageSampleDistance * ImageSampleDistance * amostras));
    SampleDistance = OldSampleDistance;
    QuadroAposPreparo = QuadroSincrono = false;
}

void vtkRayCastSombreado::CancelarQuadroFundo() {
    if (!Fundo) return;
    const std::shared_ptr<QuadroFundo> f = std::move(Fundo);
    f->janela->abortar = true;
    if (f->thread.joinable()) f->thread.join();
    if (!f->pronto) RenderWindow = f->janelaReal;
    // As VTK's Render does when it stops: the distances it adjusted go back.
    AbortRender();
}

void vtkRayCastSombreado::CalcularNoVtk(bool magnitudes) {
    // VTK computes them in the render; gradients held without the
    // magnitudes now needed, or without rows the filter now shows, are not
    // current for it.
    PararPreparo();
    if (GradientNormal && (Linhas || (magnitudes && !GradientMagnitude))) SavedGradientsInput = nullptr;
    // What VTK computes is whole.
    Linhas.reset();
    FaixasCobertas.reset();
}
