#pragma once
// The CPU ray caster of the study's 3D view (the mode the view asks of its
// vtkSmartVolumeMapper on a software OpenGL renderer): VTK's
// vtkFixedPointVolumeRayCastMapper with three differences, and the
// renderer's aspect set from its window before each frame (VTK 9.1's can be
// that of another size: aspectoDaJanela in the .cpp says when).
//
// Gradients off the rendering thread. A frame that needs gradients the
// mapper does not hold yet (a shaded property, or a gradient opacity that is
// not 1 everywhere) does not compute them inside the render, where they
// would hold the window for about a second on a full study: it starts their
// computation on worker threads (PreparoGradientes.h) and is drawn without
// shading and without gradient opacity meanwhile, coarse (a ray for every
// 2 x 2 pixels, a sample per voxel, no more than 256 across the volume:
// AmostragemProvisoria) so that it holds the window briefly.
// When they are ready the object given to SetAvisado is told, on the UI
// thread, by the event GradientesProntosEvent; the next frame takes them.
// Only the rows of voxels the filter's opacity can show are computed
// (PreparoGradientes.h says why the frame is the same): a filter that later
// shows rows the gradients held do not have completes them the same way,
// drawn unshaded and coarse meanwhile. Another input, other voxels, another
// spacing or a property that now needs magnitudes as well cancels the work
// in progress and starts it again. With PreparoAssincrono off, and for
// voxels the workers do not handle (see gradientesSuportados in
// PreparoGradientes.h), VTK computes them inside the render, as it always
// did.
//
// The first full-quality frame off the rendering thread as well. The still
// frame that first uses the gradients just taken (a shaded frame of a full
// study holds the window for over 100 ms) is cast by VTK's own code, its
// steps called in its order: what reads the renderer, the camera and the
// depth buffer on the UI thread, the rays (RenderSubVolume) on a thread of
// their own at a lower priority; the frames drawn meanwhile show the coarse
// unshaded picture. When the rays are cast GradientesProntosEvent is invoked
// again and the next frame shows them: the frame VTK draws when it renders
// synchronously, the same pixels. A frame whose view differs (camera,
// window, volume, property, lights, input, the other props' depth, the
// owning mapper's settings: `Assinatura`) stops the cast at its next row of
// pixels and starts again. ConcluirPreparo, and PreparoAssincrono off, make
// the next still frame synchronous. Interactive frames are VTK's.
//
// The still frame (AutoAdjustSampleDistances off: not while the camera
// turns) samples every half of the input's smallest voxel spacing: VTK's own
// choice is half the average spacing, and coarser sampling draws wood-grain
// rings on curved surfaces. Interactive frames keep VTK's adjusted
// sampling.
//
// Space leaping prepared ahead. VTK's first frame of new voxels computes
// its space-leaping ranges (the smallest and largest value of every block
// of 4 x 4 x 4 voxels) over the whole volume, holding the window for a
// large part of that frame. PrepararEspacoVazio, called once the slices of
// the voxels are drawn, computes them with VTK's filter (whose scalar
// ranges of a CT's voxels are counted by vtkEspacoVazioPreparado) on a
// thread of its own while the window fills its panels; the first frame
// that renders those voxels takes them (waiting for the thread if it has not ended), and VTK goes on
// as if it had computed them itself: the same ranges, the flags of the
// frame's opacities computed by VTK in the render.
//
// Threads: every method runs on the thread that renders (the UI thread);
// the workers only read the voxels they were given and write their own
// arrays; the thread that casts a frame reads what the mapper set up for
// it, which nothing changes until it ends (the owning mapper checks the view
// before it passes its settings on: ConferirQuadroFundo). Observers of the
// render start, end and progress events of this mapper keep its frames on
// the UI thread (they would run on the casting thread).

#include <vtkCommand.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkSmartPointer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class vtkMatrix4x4;
class vtkVolumeProperty;

namespace ozra::cena {
class FaixasVisiveis;
class PreparoGradientes;
struct LinhasGradientes;
}  // namespace ozra::cena

class vtkRayCastSombreado : public vtkFixedPointVolumeRayCastMapper {
public:
    static vtkRayCastSombreado* New();
    vtkTypeMacro(vtkRayCastSombreado, vtkFixedPointVolumeRayCastMapper);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkRayCastSombreado(const vtkRayCastSombreado&) = delete;
    void operator=(const vtkRayCastSombreado&) = delete;

    /// Invoked on the object given to SetAvisado when the next frame has more
    /// to show: prepared gradients to take, or the full-quality frame cast.
    static constexpr unsigned long GradientesProntosEvent = vtkCommand::UserEvent + 5001;

    void Render(vtkRenderer* ren, vtkVolume* vol) override;
    /// The lock asked for applies to interactive frames only.
    void SetLockSampleDistanceToInputSpacing(vtkTypeBool trava) override;

    //@{
    /// Gradients prepared and the first full-quality frame cast off the
    /// rendering thread (on by default); off: both inside the render.
    /// Turning it off cancels the work in progress.
    virtual void SetPreparoAssincrono(bool sim);
    bool GetPreparoAssincrono() const { return PreparoAssincrono; }
    //@}

    /// The object told when the next frame has more to show: the owning
    /// mapper, whose settings are part of the view a frame is cast for (not
    /// registered: it outlives this mapper or clears it first).
    void SetAvisado(vtkObject* avisado) { this->Avisado = avisado; }

    /// Gradients are being prepared or wait for the next frame to take
    /// them, or the full-quality frame is being cast or waits to be shown.
    bool GetPreparando() const;
    /// Waits for the gradients in preparation and stops a frame being cast,
    /// so that the next frame is the full-quality one, drawn in the render
    /// (captures and recordings call this before they render).
    void ConcluirPreparo();
    /// Stops the work in progress (gradients and frame) and lets its arrays
    /// go.
    void CancelarPreparo();
    /// Called by the owning mapper before it renders (and passes its
    /// settings on to this one): a frame being cast for another view stops.
    void ConferirQuadroFundo(vtkRenderer* ren, vtkVolume* vol);
    /// Cancels and lets the gradients held go as well (the study released
    /// its voxels); the next frame that needs them prepares them again.
    void LiberarGradientes();
    /// LiberarGradientes, and the references VTK keeps to the input's voxels
    /// besides the input itself (its space-leaping filter's) go: the study
    /// released its volume. With `descarte`, the gradient arrays are not
    /// freed here: freeing them (hundreds of megabytes for a large study,
    /// which the system takes its time to unmap) is added to the function,
    /// for the caller to run off the UI thread; this mapper holds nothing of
    /// them any more.
    void LiberarVoxels(std::function<void()>* descarte = nullptr);

    /// Called by the thread that casts a full-quality frame before it casts,
    /// with its stop flag: tests hold or break the cast there
    /// (GanchoTrabalho in PreparoGradientes.h).
    static void DefinirGanchoQuadro(std::function<void(const std::atomic<bool>& parar)> gancho);

    /// Starts computing the space-leaping ranges of `imagem`'s scalars (the
    /// input the next frames will render, in `volume`'s property) off the
    /// UI thread; nothing when asynchronous preparation is off, for voxels
    /// already prepared or without standard memory layout. The image is not
    /// kept: a shallow copy is.
    void PrepararEspacoVazio(vtkImageData* imagem, vtkVolume* volume);
    /// Space-leaping ranges are being computed or wait for a frame.
    bool GetEspacoVazioPreparado() const { return EspacoVazio != nullptr; }
    /// Space-leaping ranges are being computed now: the next frame would
    /// wait for them.
    bool GetEspacoVazioEmCalculo() const;

    /// The sampling distance of the still frame for `espacamento` (world
    /// millimetres): half the smallest spacing; 0 when none is positive.
    static double AmostragemParada(const double espacamento[3]);
    /// The sampling distance of the coarse frame drawn while the gradients
    /// are prepared, for `espacamento` and the volume's `limites`: twice the
    /// still frame's, coarser still where that would take more than 256
    /// samples across the volume's largest side; 0 when no spacing is
    /// positive.
    static double AmostragemProvisoria(const double espacamento[3], const double limites[6]);

protected:
    vtkRayCastSombreado();
    ~vtkRayCastSombreado() override;

private:
    struct QuadroFundo;
    struct PreparoEspacoVazio;
    /// The prepared ranges, when they are of `escalares`, become VTK's
    /// before it renders; others are dropped.
    void TomarEspacoVazio(vtkImageData* entrada, vtkDataArray* escalares);
    void CancelarEspacoVazio();
    std::unique_ptr<PreparoEspacoVazio> EspacoVazio;
    struct Necessidade {
        bool gradientes = false;
        bool magnitudes = false;
    };
    static Necessidade PropriedadePrecisa(vtkVolumeProperty* p);
    bool GradientesAtuais(vtkImageData* entrada, bool magnitudes) const;
    bool PreparoServe(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p, bool magnitudes);
    bool IniciarPreparo(vtkDataArray* escalares, vtkImageData* entrada, vtkVolumeProperty* p, bool magnitudes);
    static ozra::cena::FaixasVisiveis FaixasDaPropriedade(vtkDataArray* escalares, vtkVolumeProperty* p);
    bool Cobre(vtkDataArray* escalares, vtkVolumeProperty* p);
    void CalcularNoVtk(bool magnitudes);
    void AoConcluirPreparo(const ozra::cena::PreparoGradientes* preparo);
    void TomarPreparo(vtkImageData* entrada);
    void SoltarGradientes(std::function<void()>* descarte = nullptr);
    void AjustarAmostragem(vtkImageData* entrada);
    void RenderizarSemGradientes(vtkRenderer* ren, vtkVolume* vol, const std::vector<double>& anterior);
    void PararPreparo();
    std::vector<double> Assinatura(vtkRenderer* ren, vtkVolume* vol);
    bool QuadroFundoServe(vtkRenderer* ren, vtkVolume* vol);
    bool IniciarQuadroFundo(vtkRenderer* ren, vtkVolume* vol, const std::vector<double>& provisoria);
    void AoTerminarQuadroFundo(QuadroFundo* quadro);
    void MostrarQuadroFundo(vtkRenderer* ren, vtkVolume* vol);
    void CancelarQuadroFundo();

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
    /// The rows of the gradients held when they were prepared here (null:
    /// VTK's own, computed whole), and the last filter's values they were
    /// found to cover.
    std::shared_ptr<ozra::cena::LinhasGradientes> Linhas;
    std::unique_ptr<ozra::cena::FaixasVisiveis> FaixasCobertas;
    /// The full-quality frame being cast off the UI thread.
    std::shared_ptr<QuadroFundo> Fundo;
    /// The coarse picture the mapper's image holds: the view it is of
    /// (empty when the image holds another frame) and its depth.
    struct {
        std::vector<double> assinatura;
        float profundidade = -1;
    } Provisoria;
    /// Gradients were taken and no full-quality still frame drawn since.
    bool QuadroAposPreparo = false;
    /// The next still frame is drawn in the render (ConcluirPreparo).
    bool QuadroSincrono = false;
    /// The voxels whose preparation failed (not tried again until they change).
    vtkDataArray* EscalaresFalha = nullptr;
    vtkMTimeType VersaoFalha = 0;
};
