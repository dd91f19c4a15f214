/*
 * Segments are sorted into groups by the pen's width and line type as they arrive, with
 * coordinates and colours copied, so the pen may change before the device draws them. Groups are
 * drawn in the order their first segment was added.
 */
#include "drawings/LinhasEmLote.h"

#include <vtkContext2D.h>
#include <vtkContextDevice2D.h>
#include <vtkPen.h>

void LinhasEmLote::adicionar(vtkContext2D* c, double x0, double y0, double x1, double y1) {
    vtkPen* p = c->GetPen();
    const float largura = p->GetWidth();
    const int tipo = p->GetLineType();
    Grupo* g = nullptr;
    for (Grupo& h : m_grupos)
        if (h.largura == largura && h.tipo == tipo) g = &h;
    if (!g) {
        m_grupos.push_back({largura, tipo, {}, {}});
        g = &m_grupos.back();
    }
    g->pontos.insert(g->pontos.end(),
                     {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1), static_cast<float>(y1)});
    unsigned char cor[4];
    p->GetColor(cor);
    cor[3] = p->GetOpacity();
    // A segment is two vertices, so its colour goes in twice: 4 floats and 8 colour bytes, drawn
    // as 2 points.
    g->cores.insert(g->cores.end(), cor, cor + 4);
    g->cores.insert(g->cores.end(), cor, cor + 4);
}

void LinhasEmLote::desenhar(vtkContext2D* c) {
    vtkPen* p = c->GetPen();
    const float largura = p->GetWidth();
    const int tipo = p->GetLineType();
    for (Grupo& g : m_grupos) {
        p->SetWidth(g.largura);
        p->SetLineType(g.tipo);
        c->GetDevice()->DrawLines(g.pontos.data(), static_cast<int>(g.pontos.size() / 2), g.cores.data(), 4);
    }
    p->SetWidth(largura);
    p->SetLineType(tipo);
    m_grupos.clear();
}
