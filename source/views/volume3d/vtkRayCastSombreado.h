#pragma once
// The CPU ray caster of the study's 3D view (the mode the view asks of its
// vtkSmartVolumeMapper on a software OpenGL renderer): VTK's
// vtkFixedPointVolumeRayCastMapper with two differences.
//
// Gradients off the rendering thread. A frame that needs gradients the
// mapper does not hold yet (a shaded property, or a gradient opacity that is
// not 1 everywhere) does not compute them inside the render, where they
// would hold the window for about a second on a full study: it starts their
// computation on worker threads (PreparoGradientes.h) and is drawn without
// shading and without gradient opacity meanwhile, coarse (a ray for every
// 2 x 2 pixels, a sample per voxel) so that it holds the window briefly. When they are ready the
// object given to SetAvisado is told, on the UI thread, by the event
// GradientesProntosEvent; the next frame takes them and is the frame VTK
// draws when it computes them itself (the same numbers). Another input,
// other voxels, another spacing or a property that now needs magnitudes as
// well cancels the work in progress and starts it again. With
// PreparoAssincrono off, and for voxels the workers do not handle (see
// gradientesSuportados in PreparoGradientes.h), VTK computes them inside the
// render, as it always did.
//
// The still frame (AutoAdjustSampleDistances off: not while the camera
// turns) samples every half of the input's smallest voxel spacing: VTK's own
// choice is half the average spacing, and coarser sampling draws wood-grain
// rings on curved surfaces. Interactive frames keep VTK's adjusted
// sampling.
//
// Threads: every method runs on the thread that renders (the UI thread);
// the workers only read the voxels they were given and write their own
// arrays.

#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkSmartPointer.h>

#include <memory>

class vtkMatrix4x4;
class vtkVolumeProperty;

namespace ozra::cena {
class PreparoGradientes;
}

class vtkRayCastSombreado : public vtkFixedPointVolumeRayCastMapper {
public:
    static vtkRayCastSombreado* New();
    vtkTypeMacro(vtkRayCastSombreado, vtkFixedPointVolumeRayCastMapper);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkRayCastSombreado(const vtkRayCastSombreado&) = delete;
    void operator=(const vtkRayCastSombreado&) = delete;

    /// Invoked on the object given to SetAvisado when prepared gradients
    /// are ready to be taken by the next frame.
    static constexpr unsigned long GradientesProntosEvent = vtkCommand::UserEvent + 5001;

    void Render(vtkRenderer* ren, vtkVolume* vol) override;
    /// The lock asked for applies to interactive frames only.
    void SetLockSampleDistanceToInputSpacing(vtkTypeBool trava) override;

    //@{
    /// Gradients prepared off the rendering thread (on by default); off:
    /// computed by VTK inside the render. Turning it off cancels the work in
    /// progress.
    virtual void SetPreparoAssincrono(bool sim);
    bool GetPreparoAssincrono() const { return PreparoAssincrono; }
    //@}

    /// The object told when prepared gradients are ready (not registered:
    /// its owner outlives this mapper or clears it first).
    void SetAvisado(vtkObject* avisado) { this->Avisado = avisado; }

    /// Gradients are being prepared, or wait for the next frame to take them.
    bool GetPreparando() const;
    /// Waits for the gradients in preparation, so that the next frame is the
    /// full-quality one (captures and recordings call this before they
    /// render). Nothing when none is in preparation.
    void ConcluirPreparo();
    /// Stops the work in progress and lets its arrays go.
    void CancelarPreparo();
    /// Cancels and lets the gradients held go as well (the study released
    /// its voxels); the next frame that needs them prepares them again.
    void LiberarGradientes();
    /// LiberarGradientes, and the references VTK keeps to the input's voxels
    /// besides the input itself (its space-leaping filter's) go: the study
    /// released its volume.
    void LiberarVoxels();

    /// The sampling distance of the still frame for `espacamento` (world
    /// millimetres): half the smallest spacing; 0 when none is positive.
    static double AmostragemParada(const double espacamento[3]);

protected:
    vtkRayCastSombreado();
    ~vtkRayCastSombreado() override;

private:
    struct Necessidade {
        bool gradientes = false;
        bool magnitudes = false;
    };
    static Necessidade PropriedadePrecisa(vtkVolumeProperty* p);
    bool GradientesAtuais(vtkImageData* entrada, bool magnitudes) const;
    bool PreparoServe(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p, bool magnitudes);
    bool IniciarPreparo(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p, bool magnitudes);
    void AoConcluirPreparo(const ozra::cena::PreparoGradientes* preparo);
    void TomarPreparo(vtkImageData* entrada);
    void SoltarGradientes();
    void AjustarAmostragem(vtkImageData* entrada);
    void RenderizarSemGradientes(vtkRenderer* ren, vtkVolume* vol);

    bool PreparoAssincrono = true;
    vtkObject* Avisado = nullptr;
    std::shared_ptr<ozra::cena::PreparoGradientes> Preparo;
    /// The preparation finished and was announced on the UI thread.
    bool PreparoPronto = false;
    /// The volume drawn while the gradients are prepared: the real one's
    /// matrix and a copy of its property without shading and gradient
    /// opacity.
    vtkSmartPointer<vtkVolume> Substituto;
    vtkSmartPointer<vtkVolumeProperty> PropriedadeSubstituta;
    vtkSmartPointer<vtkMatrix4x4> MatrizSubstituta;
    vtkVolumeProperty* PropriedadeCopiada = nullptr;
    vtkMTimeType VersaoPropriedadeCopiada = 0;
    /// VTK's sampling lock as set from outside, kept for interactive frames.
    vtkTypeBool TravaAmostragem = 1;
    /// The voxels whose preparation failed (not tried again until they change).
    vtkDataArray* EscalaresFalha = nullptr;
    vtkMTimeType VersaoFalha = 0;
};
