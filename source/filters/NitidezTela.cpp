/*
 * Sharpens what a render window shows by reading its pixels back, running a sharpening kernel over
 * them as an image and writing them into the window again, with the kernel radius taken from
 * sigma.
 */
#include "filters/NitidezTela.h"

#include "volume/FiltrosImagem.h"

#include <QImage>

#include <vtkRenderWindow.h>

#include <algorithm>
#include <cstring>

// A sigma of 1.5 truncates to -3, whose complement is 2; 0.3 truncates to 0, giving -1, which max
// raises to 1.
int raioNitidezTela(double sigma) {
    // ⌊2 sigma⌋ − 1 as the complement of the truncation of −2 sigma.
    return std::max(1, ~static_cast<int>(-2 * sigma));
}

void aplicarNitidez(vtkRenderWindow* janela, double quantidade, double sigma, bool apresentar) {
    if (!janela || !(sigma > 0)) return;
    const int* tamanho = janela->GetSize();
    const int w = tamanho[0], h = tamanho[1];
    if (w <= 0 || h <= 0) return;
    unsigned char* pixels = janela->GetRGBACharPixelData(0, 0, w - 1, h - 1, 0);
    if (!pixels) return;
    // Rows as the window gives them: the kernel does not mind their order.
    QImage imagem(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) std::memcpy(imagem.scanLine(y), pixels + std::size_t(y) * w * 4, std::size_t(w) * 4);
    filtrosImagem::NucleoNitidez nucleo;
    filtrosImagem::nucleoNitidez(nucleo, raioNitidezTela(sigma), sigma, quantidade);
    filtrosImagem::aplicarNucleo(imagem, imagem.rect(), nucleo);
    for (int y = 0; y < h; ++y) std::memcpy(pixels + std::size_t(y) * w * 4, imagem.constScanLine(y), std::size_t(w) * 4);
    janela->SetRGBACharPixelData(0, 0, w - 1, h - 1, pixels, 0, 0);
    // VTK allocated this array with new[] and leaves freeing it to the caller.
    delete[] pixels;
    if (apresentar) janela->Frame();
}
