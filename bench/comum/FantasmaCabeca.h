#pragma once
// The volume the benchmarks work on: a head-like phantom of signed 16-bit
// CT values (air, a soft-tissue cylinder, a bone ring, noise) with the
// given dimensions and isotropic spacing in millimetres.

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <cmath>
#include <cstdint>
#include <vector>

inline vtkSmartPointer<vtkImageData> fantasmaCabeca(int nx, int ny, int nz, double espacamento) {
    auto i = vtkSmartPointer<vtkImageData>::New();
    i->SetDimensions(nx, ny, nz);
    i->SetSpacing(espacamento, espacamento, espacamento);
    i->AllocateScalars(VTK_SHORT, 1);
    auto* p = static_cast<int16_t*>(i->GetScalarPointer());
    // What each column (x, y) is, by its distance to the axis: 0 air, 1
    // soft tissue, 2 bone. Worked out once, not once per slice.
    std::vector<uint8_t> tecido(static_cast<size_t>(nx) * ny);
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            const double r = std::hypot(x - nx / 2.0, y - ny / 2.0);
            tecido[static_cast<size_t>(y) * nx + x] = r > 170 && r < 190 ? 2 : r < 200 ? 1 : 0;
        }
    uint32_t semente = 12345;
    for (int z = 0; z < nz; ++z)
        for (const uint8_t t : tecido) {
            semente = semente * 1664525u + 1013904223u;
            const int ruido = int((semente >> 24) % 64) - 32;
            *p++ = int16_t(t == 2 ? 1500 + ruido * 4 : t == 1 ? 40 + ruido : -1000);
        }
    return i;
}
