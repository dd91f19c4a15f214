#pragma once
// The 2D overlay of one slice view: drawings, measurements, captions and
// reference lines painted over the image in the view's overlay renderer.
//
// This declaration holds what the slice views set up and ask of it: the
// owner view, the view kind (1 coronal, 2 sagittal, 3 axial, 8
// cross-sections, 500 picture) and placing a marked point. Painting the
// drawings comes with the drawings subsystem; until then the overlay paints
// nothing over the image.

#include <vtkContextItem.h>

class CCorte2d;

class CQUZDesenhos : public vtkContextItem {
public:
    static CQUZDesenhos* New();
    vtkTypeMacro(CQUZDesenhos, vtkContextItem);

    /// The view whose overlay this is (not owned).
    CCorte2d* corte = nullptr;

    void setLado(int lado) { m_lado = lado; }
    int lado() const { return m_lado; }

    /// A marked point of kind `tipo` at the world point (x, y, z) for this
    /// overlay's view kind, appended to the open study's marked points and
    /// made the set's current point. Nothing without a study.
    void adicionarPonto(double x, double y, double z, int tipo);

    bool Paint(vtkContext2D*) override { return true; }

    CQUZDesenhos(const CQUZDesenhos&) = delete;
    CQUZDesenhos& operator=(const CQUZDesenhos&) = delete;

protected:
    CQUZDesenhos() = default;
    ~CQUZDesenhos() override = default;

private:
    int m_lado = 0;
};
