#pragma once
// The arch phantom of the panoramic tests and its arch curve.

#include "app/RegistroPonto.h"

#include <QList>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ozra::teste {

// The arch phantom (int16, 1 mm voxels, origin 0): 0 everywhere but a wall
// of 2000, 4 mm thick across and 4 mm high (z 18..22), along a U in the x-y
// plane: a half circle of radius 30 about (48, 40) for y >= 40 and two legs
// x = 18 and x = 78 from y = 10 to 40.
inline constexpr int kNx = 96, kNy = 96, kNz = 48;
inline constexpr double kZArco = 20;
inline constexpr double kAlturaTrabalho = 24, kAlturaPan = 40;

inline double distanciaAoU(double x, double y) {
    if (y >= 40) return std::abs(std::hypot(x - 48, y - 40) - 30);
    const double dy = y < 10 ? 10 - y : 0;
    return std::min(std::hypot(x - 18, dy), std::hypot(x - 78, dy));
}

inline vtkSmartPointer<vtkImageData> fantasmaArco() {
    auto im = vtkSmartPointer<vtkImageData>::New();
    im->SetDimensions(kNx, kNy, kNz);
    im->SetSpacing(1, 1, 1);
    im->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(im->GetScalarPointer());
    for (int z = 0; z < kNz; ++z)
        for (int y = 0; y < kNy; ++y)
            for (int x = 0; x < kNx; ++x)
                *v++ = static_cast<short>(std::abs(z - kZArco) <= 2 && distanciaAoU(x, y) <= 2 ? 2000 : 0);
    return im;
}

/// The arch curve along the U's middle line, as point records.
struct CurvaArco {
    CurvaArco() {
        auto ponto = [this](double x, double y) {
            registros.push_back(std::make_unique<RegistroPonto>());
            registros.back()->x = x;
            registros.back()->y = y;
            registros.back()->z = 99;  // ignored: the curve lies at the sheet's lower edge
            lista << registros.back().get();
        };
        for (double y : {12.0, 20.0, 30.0}) ponto(18, y);
        for (int k = 0; k <= 12; ++k) {
            const double a = M_PI - k * M_PI / 12;
            ponto(48 + 30 * std::cos(a), 40 + 30 * std::sin(a));
        }
        for (double y : {30.0, 20.0, 12.0}) ponto(78, y);
    }
    std::vector<std::unique_ptr<RegistroPonto>> registros;
    QList<RegistroPonto*> lista;
};

}  // namespace ozra::teste
