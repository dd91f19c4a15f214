#pragma once
// The volume the benchmarks work on: a head-like phantom of signed 16-bit
// CT values (air, a soft-tissue cylinder, a bone ring, noise) with the
// given dimensions and isotropic spacing in millimetres.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <cstdint>

inline vtkSmartPointer<vtkImageData> fantasmaCabeca(int nx, int ny, int nz, double espacamento) {
    auto i = vtkSmartPointer<vtkImageData>::New();
    i->SetDimensions(nx, ny, nz);
    i->SetSpacing(espacamento, espacamento, espacamento);
    i->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<int16_t*>(i->GetScalarPointer());
    uint32_t semente = 12345;
    for (int z = 0; z < nz; ++z)
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                const double r = std::hypot(x - nx / 2.0, y - ny / 2.0);
                semente = semente * 1664525u + 1013904223u;
                const int ruido = int((semente >> 24) % 64) - 32;
                int v = -1000;
                if (r < 200) v = 40 + ruido;
                if (r > 170 && r < 190) v = 1500 + ruido * 4;
                *p++ = int16_t(v);
            }
    return i;
}
