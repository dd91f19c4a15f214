#pragma once
// What the 3D helpers read of the slice views: the plane normal and the
// slice position of the axial, sagittal and coronal views and the current
// tool of the slice-view set. The slice views keep it up to date; until
// they do, it holds the orthogonal planes through the origin and the
// navigate tool.
//
// Normals are unit vectors in world millimetres; positions are a z value
// (axial), an x value (sagittal) and a y value (coronal). The tool is one
// of the interaction styles' codes (views/slices/CodigosFerramenta.h).

#include "views/slices/CodigosFerramenta.h"

struct EstadoCortes {
    static constexpr int AXIAL = 0, SAGITAL = 1, CORONAL = 2;
    double normais[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    double posicoes[3] = {0, 0, 0};
    int ferramentaAtual = kFerramentaNavegar;
};
