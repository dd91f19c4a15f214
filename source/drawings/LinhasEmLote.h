#pragma once
// Line segments of one paint on a 2D context, drawn together: one draw call
// per line width and kind, each vertex with the pen colour and opacity it was
// added with. A software renderer spends more on one draw call than on the
// pixels of a short line, so the overlay collects its many short lines here
// instead of drawing each at once. Segments keep their order within a width
// and kind, so a later one still covers an earlier one.

#include <vector>

class vtkContext2D;

class LinhasEmLote {
public:
    /// A segment in the context's current pen colour, opacity, width and kind.
    void adicionar(vtkContext2D* c, double x0, double y0, double x1, double y1);
    /// Draws every segment added and empties the batch; the pen's width and
    /// kind are left as they were.
    void desenhar(vtkContext2D* c);
    bool vazio() const { return m_grupos.empty(); }

private:
    struct Grupo {
        float largura;
        int tipo;
        std::vector<float> pontos;
        std::vector<unsigned char> cores;
    };
    std::vector<Grupo> m_grupos;
};
