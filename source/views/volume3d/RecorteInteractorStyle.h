#pragma once
// The interaction style of the 3D pane while the user draws a cutting
// contour: left clicks, or a right-button drag, lay points on whatever is
// under the pointer (a world-point pick) into the 3D view's `contorno`; a
// double click (two clicks within 250 ms without a move between them) or
// the release of the right button cuts the volume, or with `recorteMalha`
// the chosen mesh element. Delete, or Ctrl+Z, undoes the last cut. The left
// button never turns the camera; the middle button pans and the wheel
// zooms as in the base style. It reaches the 3D view through the study the
// view handed it, while that study lives. The double-click time is read from the
// monotonic clock of the slice views (CCorte2d::agoraMs), not from
// processor time, which does not advance while the program waits for the
// second click.

#include "volume/ReferenciaEstudo.h"

#include <vtkInteractorStyleMultiTouchCamera.h>

#include <cstdint>

class CVolume3d;

class RecorteInteractorStyle : public vtkInteractorStyleMultiTouchCamera {
public:
    static RecorteInteractorStyle* New();
    vtkTypeMacro(RecorteInteractorStyle, vtkInteractorStyleMultiTouchCamera);

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonDoubleClick() override;
    void OnMiddleButtonDown() override;
    void OnMiddleButtonUp() override;
    void OnRightButtonDown() override;
    void OnRightButtonUp() override;
    void OnKeyPress() override;
    /// The world point under the event position appended to the contour
    /// (positions outside the window add nothing), then a render.
    virtual void adicionarPontoContorno();
    void setEstudo(CVolumeCTR* estudo) { m_estudo = estudo; }

    std::int32_t cliques = 0;
    double tempoClique = 0;  ///< ms of the first click of a pair
    bool recorteMalha = false;
    bool desenhando = false;

    /// Clicks at most this far apart (ms) make a double click.
    static constexpr double kDuploCliqueMs = 250;

    RecorteInteractorStyle(const RecorteInteractorStyle&) = delete;
    RecorteInteractorStyle& operator=(const RecorteInteractorStyle&) = delete;

protected:
    RecorteInteractorStyle();
    ~RecorteInteractorStyle() override = default;

private:
    CVolume3d* vista() const;
    ReferenciaEstudo m_estudo;
    /// The cut of the contour, with the wait cursor.
    void cortar();
};
