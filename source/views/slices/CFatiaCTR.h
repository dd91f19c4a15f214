#pragma once
// The cross-section renderer: the panoramic window (the first) and the
// cross-section window. The study's pointer to one stays null in this
// system; the plan file writes their sharpen settings when one exists, and
// the canal overlay gives both windows the canal mask. UI thread.

#include "views/slices/CFatias.h"

class vtkImageData;
class vtkImageProperty;

class CFatiaCTR {
public:
    /// What the 2D display settings go to: 3 the main slice views, 4 the
    /// panoramic, 8 the cross-sections.
    int modoExibicao = 3;
    CFatias panoramica{4};
    CFatias cortes{8};

    /// Both windows' overlay image (null hides their overlay slices).
    void setInputData2(vtkImageData* imagem);
    /// Both windows show their overlay with `p`.
    void setPropriedadeImagem(vtkImageProperty* p);
    /// Renders both windows, with a "[PAN-PERF] CFatiaCTR::Render took N ms"
    /// line.
    void Render();
};
