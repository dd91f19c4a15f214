#include "views/volume3d/vtkRayCastSombreado.h"

#include "views/volume3d/PreparoGradientes.h"
#include "volume/PostagemInterface.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPiecewiseFunction.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>
#include <vtkVolumeRayCastSpaceLeapingImageFilter.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkRayCastSombreado);

using ozra::cena::GeometriaGradientes;
using ozra::cena::PreparoGradientes;

namespace {

/// Rays per pixel of the frame drawn while the gradients are prepared: one
/// ray for every 2 x 2 pixels.
constexpr float kAmostragemImagemProvisoria = 2.0f;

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

}  // namespace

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

bool vtkRayCastSombreado::GetPreparando() const {
    return static_cast<bool>(Preparo);
}

double vtkRayCastSombreado::AmostragemParada(const double espacamento[3]) {
    double menor = 0;
    for (int i = 0; i < 3; ++i) {
        const double s = std::abs(espacamento[i]);
        if (s > 0 && (menor == 0 || s < menor)) menor = s;
    }
    return menor / 2;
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
    return Preparo->escalares() == escalares && Preparo->versao() == escalares->GetMTime() &&
           g.blocos == GetNumberOfThreads() && g.independentes == (p->GetIndependentComponents() != 0) &&
           (!magnitudes || g.magnitudes);
}

bool vtkRayCastSombreado::IniciarPreparo(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p,
                                         bool magnitudes) {
    CancelarPreparo();
    if (!escalares->HasStandardMemoryLayout()) return false;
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
    if (escalares == EscalaresFalha && escalares->GetMTime() == VersaoFalha) return false;
    auto preparo = std::make_shared<PreparoGradientes>(escalares, g);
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
    if (!Preparo) return;
    Preparo->aguardar();
    PreparoPronto = true;
}

void vtkRayCastSombreado::CancelarPreparo() {
    Preparo.reset();
    PreparoPronto = false;
}

void vtkRayCastSombreado::SoltarGradientes() {
    // As VTK frees them: one block when it could allocate one, else slice by
    // slice.
    if (GradientNormal) {
        if (ContiguousGradientNormal)
            delete[] ContiguousGradientNormal;
        else
            for (int i = 0; i < NumberOfGradientSlices; ++i) delete[] GradientNormal[i];
        delete[] GradientNormal;
    }
    if (GradientMagnitude) {
        if (ContiguousGradientMagnitude)
            delete[] ContiguousGradientMagnitude;
        else
            for (int i = 0; i < NumberOfGradientSlices; ++i) delete[] GradientMagnitude[i];
        delete[] GradientMagnitude;
    }
    GradientNormal = nullptr;
    ContiguousGradientNormal = nullptr;
    GradientMagnitude = nullptr;
    ContiguousGradientMagnitude = nullptr;
    NumberOfGradientSlices = 0;
    SavedGradientsInput = nullptr;
}

void vtkRayCastSombreado::LiberarGradientes() {
    CancelarPreparo();
    SoltarGradientes();
}

void vtkRayCastSombreado::LiberarVoxels() {
    LiberarGradientes();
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
    const GeometriaGradientes& g = Preparo->geometria();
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
    // VTK takes them as its own from now on.
    SavedGradientsInput = entrada;
    SavedGradientsMTime.Modified();
    CancelarPreparo();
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

void vtkRayCastSombreado::RenderizarSemGradientes(vtkRenderer* ren, vtkVolume* vol) {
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
    // Coarse as well: a ray every two pixels, a sample every voxel, so that
    // it holds the window for a fraction of a full frame.
    const float imagem = ImageSampleDistance, amostra = SampleDistance;
    const vtkTypeBool ajuste = AutoAdjustSampleDistances, trava = LockSampleDistanceToInputSpacing;
    const double passo = 2 * AmostragemParada(vtkImageData::SafeDownCast(GetInput())->GetSpacing());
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
}

void vtkRayCastSombreado::Render(vtkRenderer* ren, vtkVolume* vol) {
    vtkImageData* entrada = vtkImageData::SafeDownCast(GetInput());
    vtkVolumeProperty* p = vol ? vol->GetProperty() : nullptr;
    if (!entrada || !p) {
        Superclass::Render(ren, vol);
        return;
    }
    AjustarAmostragem(entrada);
    const Necessidade n = PropriedadePrecisa(p);
    if (!n.gradientes || GradientesAtuais(entrada, n.magnitudes)) {
        Superclass::Render(ren, vol);
        return;
    }
    int celulas = 0;
    vtkDataArray* escalares = GetScalars(entrada, ScalarMode, ArrayAccessMode, ArrayId, ArrayName, celulas);
    if (PreparoServe(escalares, entrada, p, n.magnitudes)) {
        if (PreparoPronto) {
            if (Preparo->concluido()) {
                TomarPreparo(entrada);
            } else {
                // A worker failed: VTK computes them in this render, and they
                // are not prepared again for these voxels.
                EscalaresFalha = escalares;
                VersaoFalha = escalares->GetMTime();
                CancelarPreparo();
            }
            Superclass::Render(ren, vol);
            return;
        }
    } else if (!PreparoAssincrono || !escalares || celulas != 0 ||
               !IniciarPreparo(escalares, entrada, p, n.magnitudes)) {
        // VTK computes them in this render; gradients held without the
        // magnitudes now needed are not current for it.
        CancelarPreparo();
        if (GradientNormal && n.magnitudes && !GradientMagnitude) SavedGradientsInput = nullptr;
        Superclass::Render(ren, vol);
        return;
    }
    RenderizarSemGradientes(ren, vol);
}
