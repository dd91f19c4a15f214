#pragma once
// What the tests of the dialogs' small windows share: an offscreen window
// of a given size with a generic interactor (VTK 9.1's X one keeps an X
// connection open for good), the bright pixels of a frame and where they
// lie, and the review screenshots under screenshots/janelas/.

#include "PanoramicaArco.h"
#include "support/QuadroJanela.h"

#include <vtkGenericRenderWindowInteractor.h>

namespace ozra::teste {

inline vtkSmartPointer<vtkRenderWindow> janelaForaDaTela(int largura, int altura) {
    auto j = janelaPan(largura, altura);
    auto i = vtkSmartPointer<vtkGenericRenderWindowInteractor>::New();
    i->SetRenderWindow(j);
    return j;
}

/// The pixels of `q` whose brightest channel passes `limiar`: how many and
/// their centroid in display pixels (origin at the lower left).
struct Claros {
    int n = 0;
    double x = 0, y = 0;
};
inline Claros claros(vtkImageData* q, int limiar = 40) {
    int d[3];
    q->GetDimensions(d);
    Claros c;
    for (int y = 0; y < d[1]; ++y)
        for (int x = 0; x < d[0]; ++x) {
            const auto* p = static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
            if (std::max({p[0], p[1], p[2]}) < limiar) continue;
            ++c.n;
            c.x += x;
            c.y += y;
        }
    if (c.n) {
        c.x /= c.n;
        c.y /= c.n;
    }
    return c;
}

/// The RGB of pixel (x, y) of `q`.
inline const unsigned char* pixel(vtkImageData* q, int x, int y) {
    return static_cast<const unsigned char*>(q->GetScalarPointer(x, y, 0));
}

inline void salvarJanela(vtkImageData* q, const QString& nome) {
    salvarCaptura(q, nome, QStringLiteral("janelas"));
}

}  // namespace ozra::teste
