#pragma once
// The panoramic controller of the open study (CVolumeCTR::panControle).
// This declaration holds what the slice-view set asks of it: the tool and
// drawing kind its two windows work with, and its two render windows (the
// panoramic pane 4 and the cross-section pane 8 "Cortes"), which it renders
// together. The arch curve, the panoramic image and the cross-sections come
// with the panoramic reconstruction; the display settings its images take
// from the 2D filter panel are held here.

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

class vtkRenderWindow;

class PanControle {
public:
    /// Tool of the controller's styles: 2 navigate while the slice views draw.
    int ferramenta = 0;
    /// Drawing kind of the controller's styles (0 none).
    int tipoDesenho = 0;
    /// Its render windows (not owned; either may be null).
    vtkRenderWindow* janelaPan = nullptr;
    vtkRenderWindow* janelaCortes = nullptr;

    /// The display settings of the panoramic image and of the
    /// cross-section images, which the 2D filter panel sets.
    struct Exibicao {
        int nitidez = 1;
        double raio = 1.0;
        double janela = 4000;
        double nivel = 1000;
        vtkSmartPointer<vtkImageProperty> propriedade = vtkSmartPointer<vtkImageProperty>::New();
    };
    Exibicao pan;
    Exibicao cortes;
    void setFerramenta(int f) { ferramenta = f; }
    void setTipoDesenho(int tipo) { tipoDesenho = tipo; }
};

/// Renders the controller's panoramic window and its cross-section window,
/// each when present; nothing for a null controller.
void renderizarPan(PanControle* controle);
