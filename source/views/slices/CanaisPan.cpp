// Canals and other scene elements on the panoramic. The controller holds no
// canal entries yet, so there is nothing to project, and a world point has
// no panoramic position until the projection onto the sheet is built (NaN,
// which suppresses what would be drawn there).
#include "views/slices/PanControle.h"

#include <limits>

void PanControle::projetarCanais() {}

void PanControle::mundoParaPan(const double[3], double p[3]) {
    p[0] = p[1] = p[2] = std::numeric_limits<double>::quiet_NaN();
}
