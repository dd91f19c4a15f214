#include "views/slices/EventosAtores.h"

#include "app/CConfiguracaoGlobal.h"
#include "portas/IEventListener.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"

#include <vtkCallbackCommand.h>
#include <vtkObjectFactory.h>
#include <vtkRenderWindowInteractor.h>

vtkStandardNewMacro(EventosAtores);

bool EventosAtores::shift() const {
    return this->Interactor && this->Interactor->GetShiftKey();
}

bool EventosAtores::controle() const {
    return this->Interactor && this->Interactor->GetControlKey();
}

void EventosAtores::renderizarVistas() {
    CVolumeCTR* estudo = m_estudo.get();
    if (!estudo) return;
    estudo->renderizar3d();
    if (estudo->cortes) estudo->cortes->renderizarCortes();
}

void EventosAtores::OnMouseMove() {
    vtkInteractorStyleTrackballActor::OnMouseMove();
    CVolumeCTR* estudo = m_estudo.get();
    if (estudo && estudo->listener) estudo->listener->atualizaCameraSolumbra();
}

void EventosAtores::OnLeftButtonDown() {
    if (!shift()) {
        vtkInteractorStyleTrackballActor::OnMiddleButtonDown();
        return;
    }
    // The base left button pans while Shift is held, which the plain left
    // button already does here: Shift + left turns the element instead
    // (spins it with Control).
    this->Interactor->SetShiftKey(0);
    vtkInteractorStyleTrackballActor::OnLeftButtonDown();
    this->Interactor->SetShiftKey(1);
}

void EventosAtores::OnLeftButtonUp() {
    if (shift())
        vtkInteractorStyleTrackballActor::OnLeftButtonUp();
    else
        vtkInteractorStyleTrackballActor::OnMiddleButtonUp();
    renderizarVistas();
}

void EventosAtores::OnMiddleButtonUp() {
    vtkInteractorStyleTrackballActor::OnMiddleButtonUp();
    // The linked copies follow the element before the views show it.
    CVolumeCTR* estudo = m_estudo.get();
    if (estudo && estudo->elementos) estudo->elementos->sincronizarCopias();
    renderizarVistas();
}

void EventosAtores::OnRightButtonDown() {
    // Only Control + right scales; the base right button is not used.
    if (!controle() || !this->Interactor) return;
    const int* p = this->Interactor->GetEventPosition();
    this->FindPokedRenderer(p[0], p[1]);
    this->FindPickedActor(p[0], p[1]);
    if (!this->CurrentRenderer || !this->InteractionProp) return;
    this->GrabFocus(this->EventCallbackCommand);
    this->StartUniformScale();
}

void EventosAtores::OnRightButtonUp() {
    if (controle()) vtkInteractorStyleTrackballActor::OnRightButtonUp();
    // A scale started with Control ends even when Control was let go first.
    if (this->State == VTKIS_USCALE) {
        this->EndUniformScale();
        if (this->Interactor) this->ReleaseFocus();
    }
    renderizarVistas();
}
