#pragma once
// The actor-moving interaction style of the slice views (installed by
// CCorte2d::usarEstiloAtores until CCorte2d::reativarEstilo): VTK's
// trackball-actor style with the buttons remapped. A plain left drag moves
// the picked element (the base style's middle button), Shift + left drag
// rotates it (the base left button, which would pan with Shift: the Shift
// is hidden from it), Control + right drag scales it
// uniformly; a plain right drag does nothing. Releasing a button renders
// the 3D view and the slice views of its study, so that what
// follows the element in the slices is redrawn; after a middle drag the
// element's linked copies follow it first. Every motion tells the main
// window that the camera scene changed. The view that installs the style
// hands it its study; the style sits on the pane's interactor, which may
// outlive the study, so it reaches the study only while the study lives.

#include "volume/ReferenciaEstudo.h"

#include <vtkInteractorStyleTrackballActor.h>

class EventosAtores : public vtkInteractorStyleTrackballActor {
public:
    static EventosAtores* New();
    vtkTypeMacro(EventosAtores, vtkInteractorStyleTrackballActor);

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void setEstudo(CVolumeCTR* estudo) { m_estudo = estudo; }

    EventosAtores(const EventosAtores&) = delete;
    EventosAtores& operator=(const EventosAtores&) = delete;

protected:
    EventosAtores() = default;
    ~EventosAtores() override = default;

private:
    bool shift() const;
    bool controle() const;
    /// The 3D view and the slice views of the study, when it has them.
    void renderizarVistas();
    ReferenciaEstudo m_estudo;
};
