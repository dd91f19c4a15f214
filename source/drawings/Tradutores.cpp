/*
 * Projects a world point to display pixels, keeps the result in x, y, z and copies it to `saida`
 * unless null; without a renderer it is zero.
 */
#include "drawings/Tradutores.h"

#include <vtkInteractorObserver.h>

void ITradutor::converterMundo(vtkRenderer* renderer, double wx, double wy, double wz, double* saida) {
    double d[3] = {0, 0, 0};
    if (renderer) vtkInteractorObserver::ComputeWorldToDisplay(renderer, wx, wy, wz, d);
    x = d[0];
    y = d[1];
    z = d[2];
    if (saida) {
        saida[0] = d[0];
        saida[1] = d[1];
        saida[2] = d[2];
    }
}
