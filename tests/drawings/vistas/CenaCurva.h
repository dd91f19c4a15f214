#pragma once
// The three main slice views (200 x 200) over an arch phantom, with the
// panoramic controller in a panoramic pane and a cross-section pane, the
// curve tool chosen on every view, and the replay of interactor events on
// a view's curve style.
//
// The arch phantom (int16, 1 mm voxels, origin 0, 96 x 96 x 48): 0 but a
// wall of 2000, 5 mm across and 5 mm high about z = 20 (or another height),
// along a U: a half
// circle of radius 30 about (48, 40) above y = 40 and two legs x = 18 and
// x = 78 down to y = 10.

#include "CenaEventos.h"

#include "drawings/EventosBezier.h"
#include "views/slices/PanControle.h"

#include <QCoreApplication>

#include <vtkImageData.h>
#include <vtkRenderWindow.h>

#include <cmath>

namespace ozra::teste {

/// Distance of (x, y) to the U's middle line.
inline double distanciaArco(double x, double y) {
    if (y >= 40) return std::fabs(std::hypot(x - 48, y - 40) - 30);
    const double abaixo = y < 10 ? 10 - y : 0;
    return std::min(std::hypot(x - 18, abaixo), std::hypot(x - 78, abaixo));
}

inline vtkSmartPointer<vtkImageData> fantasmaU(int zParede = 20) {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(96, 96, 48);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_SHORT, 1);
    short* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < 48; ++z)
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) *v++ = std::abs(z - zParede) <= 2 && distanciaArco(x, y) <= 2.5 ? 2000 : 0;
    return im;
}

class OuvinteCurva : public Ouvinte {
public:
    void atualizarCanaisFastPan() override { ++canais; }
    int canais = 0;
};

class CenaCurva {
public:
    /// `panes`: the slice panes made (the main three by default); `imagem`:
    /// the study's volume (the phantom with its wall at z = 20 by default).
    explicit CenaCurva(const QList<int>& panes = {1, 2, 3}, vtkSmartPointer<vtkImageData> imagem = fantasmaU())
        : e(panes, 200, imagem) {
        CCorte2d::setRelogio(&relogioTeste);
        e.estudo.listener = &ouvinte;
        e.estudo.panControle = &pan;
        pan.setEstudo(&e.estudo);
        janelaPan = janela(300, 150);
        janelaCortes = janela(300, 150);
        pan.setImagem(e.estudo.imagemAtual());
        pan.setJanelaRenderPan(janelaPan);
        pan.setJanelaRenderCortes(janelaCortes);
        pan.setAlturaCurva(24);
        pan.setAlturaPan(40);
        pan.setJanelaNivelPan(1000, 500);
        e.cortes->moverCortes(48, 48, 20);
        e.cortes->resetarCameras();
        for (CCorte2d* c : {e.cortes->coronal, e.cortes->sagital, e.cortes->axial}) c->setFerramenta(4);
        e.cortes->renderizarCortes();
    }
    ~CenaCurva() {
        e.estudo.panControle = nullptr;
        CCorte2d::setRelogio(nullptr);
    }

    static vtkSmartPointer<vtkRenderWindow> janela(int w, int h) {
        auto j = vtkSmartPointer<vtkRenderWindow>::New();
        j->SetSize(w, h);
        j->OffScreenRenderingOn();
        j->SetMultiSamples(0);
        return j;
    }

    CCorte2d* axial() const { return e.cortes->axial; }
    EventosBezier* estilo() const { return e.cortes->axial->estiloCurva; }

    /// The display pixel of the world point (x, y) on the axial slice.
    void pixel(double x, double y, int& px, int& py) const {
        double d[3];
        Cena::tela(axial(), x, y, 20, d);
        px = static_cast<int>(std::lround(d[0]));
        py = static_cast<int>(std::lround(d[1]));
    }
    /// A press and release at the world point, a second later than the
    /// last one (no double click).
    void clicar(double x, double y, bool ctrl = false) {
        g_agora += 1000;
        int px, py;
        pixel(x, y, px, py);
        pressionarPixel(px, py, ctrl);
        soltarPixel(px, py);
    }
    void pressionarPixel(int px, int py, bool ctrl = false, bool shift = false) {
        Cena::evento(axial(), px, py, ctrl, shift);
        estilo()->OnLeftButtonDown();
    }
    void moverPixel(int px, int py) {
        Cena::evento(axial(), px, py);
        estilo()->OnMouseMove();
    }
    void soltarPixel(int px, int py) {
        Cena::evento(axial(), px, py);
        estilo()->OnLeftButtonUp();
    }
    void tecla(const char* simbolo) {
        axial()->interactor->SetKeySym(simbolo);
        estilo()->OnKeyPress();
    }
    /// The posted work of the event loop (the drag's panoramic rebuild).
    static void processar() { QCoreApplication::processEvents(); }

    OuvinteCurva ouvinte;
    EstudoVistas e;
    PanControle pan;
    vtkSmartPointer<vtkRenderWindow> janelaPan, janelaCortes;
};

}  // namespace ozra::teste
