#pragma once
// The set of 2D slice views of a study. This declaration holds what the
// case files read and write: the image property shared by the slice views
// (window, level, ambient, diffuse, opacity), the axial view (its sharpen
// settings) and the drawing editor (the drawings of the slice views); and
// what opening a study sets: the second image property and the crop box.
// The views themselves come with the slice views subsystem.

#include "stores/ConfigImagem2d.h"

#include <vtkImageProperty.h>
#include <vtkSmartPointer.h>

class CCorte2d;
class CEditorDesenhos;

class CCortesMPR {
public:
    CCorte2d* axial = nullptr;                       ///< main axial view
    vtkSmartPointer<vtkImageProperty> propriedade;   ///< shared by the image slices of all views
    vtkSmartPointer<vtkImageProperty> propriedade2;  ///< of the second volume's slices
    CEditorDesenhos* editorDesenhos = nullptr;       ///< drawings of the slice views
    /// The study's crop box in world mm: xmin, ymin, xmax, ymax, zmin, zmax,
    /// centre x, y, z, sizes along the three crop axes.
    double caixaRecorte[12] = {};

    /// The 2D display defaults of `config` on `p`: window, level, ambient,
    /// opacity; diffuse too, except that a stored 1.0 becomes 0.5; linear
    /// interpolation.
    static void iniciarPropriedade(vtkImageProperty* p, const ConfigImagem2d& config) {
        if (!p) return;
        p->SetColorWindow(config.colorWindow);
        p->SetColorLevel(config.colorLevel);
        p->SetAmbient(config.ambiente);
        p->SetDiffuse(config.difuso == 1.0 ? 0.5 : config.difuso);
        p->SetOpacity(config.opacidade);
        p->SetInterpolationTypeToLinear();
    }
};
