#pragma once
// The cross-section renderer: the panoramic window and the cross-section
// window. The study's pointer to one stays null in this system; the plan
// file writes their sharpen settings when one exists.

#include "views/slices/CFatias.h"

class CFatiaCTR {
public:
    /// What the 2D display settings go to: 3 the main slice views, 4 the
    /// panoramic, 8 the cross-sections.
    int modoExibicao = 3;
    CFatias panoramica;
    CFatias cortes;
};
