#pragma once
// A point of the 3D transfer-function chart in filter units: the density
// `x` in HU (the study's scalar values) and the opacity `y` from 0 to 1.

struct CFPoint {
    double x = 0;
    double y = 0;
};
