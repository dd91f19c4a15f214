#include "views/volume3d/vtkMapperVolumeEstudo.h"

#include <vtkGPUVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkMapperVolumeEstudo);

vtkMapperVolumeEstudo::vtkMapperVolumeEstudo() {
    // The ray caster the base made is replaced before anything used it,
    // set up as the base sets up its own.
    vtkRayCastSombreado* proprio = vtkRayCastSombreado::New();
    proprio->SetLockSampleDistanceToInputSpacing(this->RayCastMapper->GetLockSampleDistanceToInputSpacing());
    proprio->SetAvisado(this);
    this->RayCastMapper->Delete();
    this->RayCastMapper = proprio;
}

vtkMapperVolumeEstudo::~vtkMapperVolumeEstudo() {
    // The ray caster may outlive this mapper in no one's hands but the
    // base's, which deletes it right after: it tells no one any more.
    if (vtkRayCastSombreado* r = GetRayCastSombreado()) {
        r->SetAvisado(nullptr);
        r->CancelarPreparo();
    }
}

void vtkMapperVolumeEstudo::PrintSelf(ostream& os, vtkIndent indent) {
    Superclass::PrintSelf(os, indent);
    os << indent << "RayCastSombreado:\n";
    if (vtkRayCastSombreado* r = GetRayCastSombreado()) r->PrintSelf(os, indent.GetNextIndent());
}

void vtkMapperVolumeEstudo::Render(vtkRenderer* ren, vtkVolume* vol) {
    vtkRayCastSombreado* r = GetRayCastSombreado();
    if (r) r->ConferirQuadroFundo(ren, vol);
    Superclass::Render(ren, vol);
    // A GPU frame: the ray caster's preparations serve nothing.
    if (r && GetLastUsedRenderMode() == GPURenderMode && r->GetEspacoVazioPreparado()) r->CancelarPreparo();
}

vtkRayCastSombreado* vtkMapperVolumeEstudo::GetRayCastSombreado() const {
    return vtkRayCastSombreado::SafeDownCast(this->RayCastMapper);
}

void vtkMapperVolumeEstudo::SetPreparoAssincrono(bool sim) {
    if (vtkRayCastSombreado* r = GetRayCastSombreado()) r->SetPreparoAssincrono(sim);
}

bool vtkMapperVolumeEstudo::GetPreparoAssincrono() const {
    const vtkRayCastSombreado* r = GetRayCastSombreado();
    return r && r->GetPreparoAssincrono();
}

bool vtkMapperVolumeEstudo::GetPreparando() const {
    const vtkRayCastSombreado* r = GetRayCastSombreado();
    return r && r->GetPreparando();
}

void vtkMapperVolumeEstudo::ConcluirPreparo() {
    if (vtkRayCastSombreado* r = GetRayCastSombreado()) r->ConcluirPreparo();
}

void vtkMapperVolumeEstudo::CancelarPreparo() {
    if (vtkRayCastSombreado* r = GetRayCastSombreado()) r->CancelarPreparo();
}

void vtkMapperVolumeEstudo::PrepararEspacoVazio(vtkVolume* volume) {
    vtkRayCastSombreado* r = GetRayCastSombreado();
    // The mode is chosen at the first frame (by the 3D view, on a software
    // renderer); only a GPU mode asked for already needs no ranges.
    if (!r || GetRequestedRenderMode() == GPURenderMode) return;
    if (vtkAlgorithm* produtor = GetInputAlgorithm()) produtor->Update();
    r->PrepararEspacoVazio(vtkImageData::SafeDownCast(GetInputDataObject(0, 0)), volume);
}

bool vtkMapperVolumeEstudo::GetEspacoVazioEmCalculo() const {
    const vtkRayCastSombreado* r = GetRayCastSombreado();
    return r && r->GetEspacoVazioEmCalculo();
}

void vtkMapperVolumeEstudo::LiberarVolume(std::function<void()>* descarte) {
    if (vtkRayCastSombreado* r = GetRayCastSombreado()) r->LiberarVoxels(descarte);
    // Each internal mapper holds a shallow copy of the input (its voxels);
    // the next render connects them again.
    for (vtkVolumeMapper* m :
         {static_cast<vtkVolumeMapper*>(this->RayCastMapper), static_cast<vtkVolumeMapper*>(this->GPUMapper),
          static_cast<vtkVolumeMapper*>(this->GPULowResMapper)})
        if (m) m->RemoveAllInputs();
    if (this->GPUResampleFilter) {
        this->GPUResampleFilter->RemoveAllInputs();
        if (vtkDataObject* o = this->GPUResampleFilter->GetOutputDataObject(0)) o->ReleaseData();
    }
    RemoveAllInputs();
}
