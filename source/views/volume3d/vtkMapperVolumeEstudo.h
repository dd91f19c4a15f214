#pragma once
// The volume mapper of the study's volumes in the 3D view: VTK's
// vtkSmartVolumeMapper whose CPU ray-cast mode (the one the 3D view asks for
// on a software OpenGL renderer) is vtkRayCastSombreado: the gradients of
// the first shaded frame are prepared off the UI thread, that frame is drawn
// unshaded until they are ready, and the still frame samples every half of
// the smallest voxel spacing (vtkRayCastSombreado.h says how). The GPU modes
// are VTK's own.
//
// GradientesProntosEvent is invoked on this mapper, on the UI thread, when
// the next frame has more to show (prepared gradients to take, the first
// full-quality frame cast): the study renders its 3D windows again then.
//
// Threads: as every VTK mapper, on the UI thread only.

#include <vtkSmartVolumeMapper.h>

#include "views/volume3d/vtkRayCastSombreado.h"

#include <functional>

class vtkMapperVolumeEstudo : public vtkSmartVolumeMapper {
public:
    static vtkMapperVolumeEstudo* New();
    vtkTypeMacro(vtkMapperVolumeEstudo, vtkSmartVolumeMapper);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    vtkMapperVolumeEstudo(const vtkMapperVolumeEstudo&) = delete;
    void operator=(const vtkMapperVolumeEstudo&) = delete;

    static constexpr unsigned long GradientesProntosEvent = vtkRayCastSombreado::GradientesProntosEvent;

    /// Before the settings of this mapper reach the ray caster: a frame it
    /// casts off the UI thread for another view stops first.
    void Render(vtkRenderer* ren, vtkVolume* vol) override;

    /// The CPU ray caster of the ray-cast mode.
    vtkRayCastSombreado* GetRayCastSombreado() const;

    //@{
    /// Forwards to the ray caster (vtkRayCastSombreado.h).
    void SetPreparoAssincrono(bool sim);
    bool GetPreparoAssincrono() const;
    bool GetPreparando() const;
    void ConcluirPreparo();
    void CancelarPreparo();
    //@}

    /// The input as it is now and `volume`'s property: its space-leaping
    /// ranges are computed off the UI thread ahead of the first frame
    /// (vtkRayCastSombreado::PrepararEspacoVazio), unless the GPU mode was
    /// asked for; a GPU frame drops them.
    void PrepararEspacoVazio(vtkVolume* volume);
    /// The ranges PrepararEspacoVazio started are still being computed: a
    /// frame now would wait for them on the UI thread.
    bool GetEspacoVazioEmCalculo() const;

    /// Lets the voxels and everything made of them go (the study released
    /// its volume): the work in progress stops, the gradients go and the
    /// internal mappers drop their copies of the input; the mapper's own
    /// input is removed too. With `descarte`, freeing the gradients is left
    /// to that function (vtkRayCastSombreado::LiberarVoxels).
    void LiberarVolume(std::function<void()>* descarte = nullptr);

protected:
    vtkMapperVolumeEstudo();
    ~vtkMapperVolumeEstudo() override;
};
