#pragma once
// The measurement interaction style of the slice views. This declaration
// holds what the slice views give it: the view kind (1 coronal, 2
// sagittal, 3 axial, 8 cross-sections, 500 picture), the view's overlay and
// the active tool code (0 window/level, 2 navigate, 6 mark points, ...).
// Measuring and drawing with the mouse come with the drawings subsystem;
// until then the style behaves as VTK's image style.

#include <vtkInteractorStyleImage.h>

class CQUZDesenhos;

class EventosMouse : public vtkInteractorStyleImage {
public:
    static EventosMouse* New();
    vtkTypeMacro(EventosMouse, vtkInteractorStyleImage);

    void setLado(int lado) { m_lado = lado; }
    int lado() const { return m_lado; }
    /// The overlay the style draws into (not owned).
    void setDesenhos(CQUZDesenhos* desenhos) { m_desenhos = desenhos; }
    CQUZDesenhos* desenhos() const { return m_desenhos; }
    void setFerramenta(int ferramenta) { m_ferramenta = ferramenta; }
    int ferramenta() const { return m_ferramenta; }

    EventosMouse(const EventosMouse&) = delete;
    EventosMouse& operator=(const EventosMouse&) = delete;

protected:
    EventosMouse() = default;
    ~EventosMouse() override = default;

private:
    int m_lado = 0;
    int m_ferramenta = 0;
    CQUZDesenhos* m_desenhos = nullptr;
};
