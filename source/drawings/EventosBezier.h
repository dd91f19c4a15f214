#pragma once
// The curve interaction style of the slice views (free-hand curve, tool 4).
// This declaration holds what the slice-view set and its views read and
// write: the mode (the view kind), the overlay, the selected node (-1 none;
// the style also stores -2 and -4), the active flag (a curve is being
// drawn) and the start flag (the next click starts a curve). Drawing the
// curve comes with the drawings subsystem.

#include <vtkInteractorStyleImage.h>

class CQUZDesenhos;

class EventosBezier : public vtkInteractorStyleImage {
public:
    static EventosBezier* New();
    vtkTypeMacro(EventosBezier, vtkInteractorStyleImage);

    int noSelecionado = -1;
    bool ativo = false;
    bool inicio = false;

    void setModo(int modo) { m_modo = modo; }
    int modo() const { return m_modo; }
    void setDesenhos(CQUZDesenhos* desenhos) { m_desenhos = desenhos; }
    CQUZDesenhos* desenhos() const { return m_desenhos; }

    EventosBezier(const EventosBezier&) = delete;
    EventosBezier& operator=(const EventosBezier&) = delete;

protected:
    EventosBezier() = default;
    ~EventosBezier() override = default;

private:
    int m_modo = 0;
    CQUZDesenhos* m_desenhos = nullptr;
};
