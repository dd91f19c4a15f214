#pragma once
// The interaction style of the auxiliary slice windows (JanelaAuxiliar):
// VTK's image style as it stands (left drag window/level, and so on). Its
// mouse move, left press and left release call the image style's own.

#include <vtkInteractorStyleImage.h>

class CNovoInteractor : public vtkInteractorStyleImage {
public:
    static CNovoInteractor* New();
    vtkTypeMacro(CNovoInteractor, vtkInteractorStyleImage);
    CNovoInteractor(const CNovoInteractor&) = delete;
    void operator=(const CNovoInteractor&) = delete;

    void OnMouseMove() override;
    void OnLeftButtonDown() override;
    void OnLeftButtonUp() override;

protected:
    CNovoInteractor() = default;
    ~CNovoInteractor() override = default;
};
