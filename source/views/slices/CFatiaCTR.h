#pragma once
// The cross-section renderer: the panoramic window and the cross-section
// window. The study's pointer to one stays null in this system; the plan
// file writes their sharpen settings when one exists.

#include "views/slices/CFatias.h"

class CFatiaCTR {
public:
    CFatias panoramica;
    CFatias cortes;
};
