#pragma once
// The default interaction style of the 3D pane: VTK's trackball camera (left
// drag turns the camera, middle drag pans, right drag and the wheel zoom)
// with the pane's keys:
//   C            the main window saves the current image;
//   Up, Down     the fly-through along the selected curve, 0.2 mm on or back;
//   E            the endoscopic view (the study's ajustarZoom3d);
//   P            parallel projection off / on;
//   L            the slice views re-centre on the slice crossing;
//   Z, X         remembers / restores the 3D camera's parallel scale;
//   Delete       deletes the current drawing of the 3D pane;
//   Ctrl+Shift+M the main window's key command 77.
// The character "r" sets the parallel scale to half the volume's upper z
// bound. Other characters go to the trackball, except "e" and "q": VTK's
// style ends the interactor's event loop on them, which would close the
// program when E is pressed for the endoscopic view.
// The study is the one of the 3D view that installed the style; without it
// (or its 3D view), and once it is gone (the style sits on the pane's
// interactor, which may outlive it), the keys do nothing.

#include "volume/ReferenciaEstudo.h"

#include <vtkInteractorStyleTrackballCamera.h>

class CVolume3dInteractorStyle : public vtkInteractorStyleTrackballCamera {
public:
    static CVolume3dInteractorStyle* New();
    vtkTypeMacro(CVolume3dInteractorStyle, vtkInteractorStyleTrackballCamera);

    void OnChar() override;
    void OnKeyPress() override;
    void setEstudo(CVolumeCTR* estudo) { m_estudo = estudo; }

    /// Fly-through step of Up and Down (mm).
    static constexpr double kPassoPercurso = 0.2;

    CVolume3dInteractorStyle(const CVolume3dInteractorStyle&) = delete;
    CVolume3dInteractorStyle& operator=(const CVolume3dInteractorStyle&) = delete;

protected:
    CVolume3dInteractorStyle() = default;
    ~CVolume3dInteractorStyle() override = default;

private:
    /// The study while it lives and has a 3D view with its renderer.
    CVolumeCTR* estudoCom3d() const;
    ReferenciaEstudo m_estudo;
};
