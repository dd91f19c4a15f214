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
// With the mouse: a left drag on a box element moves it by the dragged world
// vector at its depth, on a ring of the selected box turns it about that
// ring's axis; a click selects the box under the pointer or clears the
// selection; a right click opens the box menu on a box, else the pane's
// menu. The pointer shows the grab cursor over a box or ring. An Alt-click
// picks a point on the volume: the slice views move there, or, with the
// marking, arrow, text or measurement tool, a point mark or a drawing of the
// 3D pane starts at it (two Alt-clicks with the measurement tool make one
// measurement from the first point to the second).
// The study is the one of the 3D view that installed the style; without it
// (or its 3D view), and once it is gone (the style sits on the pane's
// interactor, which may outlive it), the keys do nothing.

#include "volume/ReferenciaEstudo.h"

#include <vtkInteractorStyleTrackballCamera.h>

#include <cstdint>

class CVolume3dInteractorStyle : public vtkInteractorStyleTrackballCamera {
public:
    static CVolume3dInteractorStyle* New();
    vtkTypeMacro(CVolume3dInteractorStyle, vtkInteractorStyleTrackballCamera);

    void OnChar() override;
    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnMouseWheelForward() override;
    void OnMouseWheelBackward() override;
    void OnKeyPress() override;
    void OnEnter() override;
    void OnLeave() override;

    /// The Alt-click: picks the volume under the pointer (clamped to the
    /// window) and moves the slice views there or starts a point mark or a
    /// 3D drawing at the picked point, by the slice views' tool.
    virtual void pegarNoVolume();

    /// Recomputes `sobreElemento` from the pointer: over an element while
    /// one is dragged, else over a ring of the selected box or a box.
    void atualizarCursor();
    /// Stores the flag; on a change the main window shows the grab cursor
    /// (89) or the normal one (90).
    void setSobreElemento(bool sobre);
    /// One step of an element drag: the box moves by the dragged world
    /// vector at its depth, or turns by the ring angle's change.
    void arrastar();
    /// Selects the box under the pointer (a ring of the selected box keeps
    /// the selection); with `menu` the main window opens the box menu.
    /// False when nothing is under the pointer.
    bool selecionarCaixaSobMouse(bool menu);

    /// Cursor codes of the 3D pane.
    static constexpr int kCursorAgarrar = 89;
    static constexpr int kCursorNormal = 90;

    bool pressionado = false;
    bool moveu = false;
    bool arrastandoCamera = false;
    bool botaoDireito = false;
    /// Element drag: 0 none, 1 move the box, 2 turn it about ring `anel`.
    std::int32_t modo = 0;
    std::int32_t elemento = -1;
    std::int32_t anel = -1;
    bool sobreElemento = false;
    std::int32_t ultimoX = 0, ultimoY = 0;
    double anguloAnterior = 0;
    void setEstudo(CVolumeCTR* estudo) { m_estudo = estudo; }

    /// Fly-through step of Up and Down (mm).
    static constexpr double kPassoPercurso = 0.2;

    CVolume3dInteractorStyle(const CVolume3dInteractorStyle&) = delete;
    CVolume3dInteractorStyle& operator=(const CVolume3dInteractorStyle&) = delete;

protected:
    CVolume3dInteractorStyle() = default;
    ~CVolume3dInteractorStyle() override = default;

private:
    void avisarCamera();
    /// The study while it lives and has a 3D view with its renderer.
    CVolumeCTR* estudoCom3d() const;
    ReferenciaEstudo m_estudo;
};
