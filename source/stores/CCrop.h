#pragma once
// A crop box: twelve doubles, the axis-aligned bounds in the stored order
// x min, y min, x max, y max, z min, z max (world millimetres), then the
// centre x, y, z and the sizes along the crop frame's three axes. A scene
// element carries one when it has its own crop box.

#include <QJsonObject>

struct CCrop {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0, zmin = 0, zmax = 0;
    double centroX = 0, centroY = 0, centroZ = 0;
    double tamanhoX = 0, tamanhoY = 0, tamanhoZ = 0;

    /// {"x1", "y1", "z1"} the minimum corner and {"x2", "y2", "z2"} the
    /// maximum corner.
    QJsonObject paraJson() const;
};
