#include "views/slices/NitidezTela.h"

#include <QImage>

#include <vtkRenderWindow.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

int raioNitidezTela(double sigma) {
    // ⌊2 sigma⌋ − 1 as the complement of the truncation of −2 sigma.
    return std::max(1, ~static_cast<int>(-2 * sigma));
}

namespace {

// The kernel's Gaussian is the product of two 1D Gaussians, so the same
// unsharp mask comes from a row pass and a column pass: 2 (2r + 1) terms per
// pixel instead of (2r + 1)², which keeps a paint quick at the panel's
// largest radius. Edges repeat as the full kernel's do.
void nitidezSeparavel(QImage& imagem, double quantidade, double sigma, int raio) {
    const int w = imagem.width(), h = imagem.height();
    std::vector<double> g(std::size_t(2 * raio + 1));
    double soma = 0;
    for (int k = -raio; k <= raio; ++k)
        soma += g[std::size_t(k + raio)] = std::exp(-double(k * k) / (2 * sigma * sigma));
    for (double& v : g) v /= soma;
    std::vector<double> linhas(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        const uchar* l = imagem.constScanLine(y);
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                double t = 0;
                for (int k = -raio; k <= raio; ++k)
                    t += g[std::size_t(k + raio)] * l[std::clamp(x + k, 0, w - 1) * 4 + c];
                linhas[(std::size_t(y) * w + x) * 3 + c] = t;
            }
    }
    for (int y = 0; y < h; ++y) {
        uchar* l = imagem.scanLine(y);
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                double borrada = 0;
                for (int k = -raio; k <= raio; ++k)
                    borrada +=
                        g[std::size_t(k + raio)] * linhas[(std::size_t(std::clamp(y + k, 0, h - 1)) * w + x) * 3 + c];
                const double v = ((1 + quantidade) * l[x * 4 + c] - quantidade * borrada) / 255.0;
                l[x * 4 + c] = static_cast<uchar>(255 * std::clamp(v, 0.0, 1.0));
            }
            l[x * 4 + 3] = 255;
        }
    }
}

}  // namespace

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
    nitidezSeparavel(imagem, quantidade, sigma, raioNitidezTela(sigma));
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels + std::size_t(y) * w * 4, imagem.constScanLine(y), std::size_t(w) * 4);
    janela->SetRGBACharPixelData(0, 0, w - 1, h - 1, pixels, 0, 0);
    delete[] pixels;
    if (apresentar) janela->Frame();
}
