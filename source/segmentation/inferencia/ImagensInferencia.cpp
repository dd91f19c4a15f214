/*
 * Supplies the steps around a model's run: measuring a volume, checking that a buffer can fit in
 * memory, resampling to the model's spacing and copying windows into a patch. Work on voxels is
 * split by paraCadaFaixa into contiguous parts over a few short-lived threads, joined before it
 * returns, so the references its callers capture stay valid. preencherPatch uses it with one item
 * per depth slice.
 */
#include "segmentation/inferencia/ImagensInferencia.h"

#include <itkIdentityTransform.h>
#include <itkLinearInterpolateImageFunction.h>
#include <itkResampleImageFilter.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

TamanhoVolume tamanhoVolume(const ImagemItkFloat* imagem) {
    const auto t = imagem->GetBufferedRegion().GetSize();
    for (unsigned a = 0; a < 3; ++a)
        if (t[a] > static_cast<itk::SizeValueType>(INT_MAX))
            throw std::runtime_error("the volume has more than 2^31 - 1 voxels along an axis");
    return {static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2])};
}

void paraCadaFaixa(int n, size_t trabalhoPorItem, const std::function<void(int, int)>& faixa) {
    if (n <= 0) return;
    // About a quarter of a million voxels per thread at least.
    const double porParte = std::min(double(kThreadsInferencia), double(n) * double(trabalhoPorItem) / double(1 << 18));
    const int partes = std::max(1, std::min(n, static_cast<int>(porParte)));
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(partes - 1));
    int p = 1;
    try {
        // Each part ends where the next begins, whatever the remainder: 10 items in 4 parts give
        // [0, 2), [2, 5), [5, 7) and [7, 10).
        for (; p < partes; ++p)
            threads.emplace_back([&faixa, n, partes, p] { faixa(n * p / partes, n * (p + 1) / partes); });
    } catch (const std::system_error&) {
        // No thread to be had: the parts not started run here.
    }
    // `p` is still the part whose thread failed to start, so exactly the parts from there on run
    // here; after a full start this loop does nothing.
    for (int q = p; q < partes; ++q) faixa(n * q / partes, n * (q + 1) / partes);
    faixa(0, n / partes);
    for (std::thread& t : threads) t.join();
}

void preencherPatch(const float* volume, int sx, int sy, int sz, int x0, int y0, int z0, int d, int h, int w,
                    float* patch) {
    // Columns of a row that lie inside the volume: with sx = 100, x0 = 40 and w = 112 it is 60,
    // and columns 60 to 111 are padded. A window starting at or beyond sx gives 0.
    const int ex = std::max(0, std::min(w, sx - x0));
    const size_t linha = static_cast<size_t>(w);
    paraCadaFaixa(d, linha * static_cast<size_t>(h), [&](int i0, int i1) {
        for (int i = i0; i < i1; ++i) {
            const int z = z0 + i;
            for (int j = 0; j < h; ++j) {
                float* destino = patch + linha * (static_cast<size_t>(j) + static_cast<size_t>(h) * i);
                const int y = y0 + j;
                // Only the far sides are tested, so x0, y0 and z0 must not be negative.
                if (z >= sz || y >= sy || ex == 0) {
                    std::fill(destino, destino + w, -1.0f);
                    continue;
                }
                const float* origem =
                    volume + (static_cast<size_t>(x0) +
                              static_cast<size_t>(sx) * (static_cast<size_t>(y) + static_cast<size_t>(sy) * z));
                std::memcpy(destino, origem, sizeof(float) * static_cast<size_t>(ex));
                std::fill(destino + ex, destino + w, -1.0f);
            }
        }
    });
}

void verificarMemoriaVolume(double voxels, double bytesPorVoxel, const char* oque) {
    const double bytes = voxels * bytesPorVoxel;
    const long paginas = ::sysconf(_SC_PHYS_PAGES);
    const long pagina = ::sysconf(_SC_PAGESIZE);
    // Zero means the system did not report its memory; then only the overflow tests apply.
    const double memoria = paginas > 0 && pagina > 0 ? double(paginas) * double(pagina) : 0.0;
    if (!std::isfinite(bytes) || bytes > double(SIZE_MAX) || (memoria > 0 && bytes > memoria))
        throw std::runtime_error(std::string(oque) + " would need " + std::to_string(bytes / 1048576.0) +
                                 " MB, more than this machine's memory");
}

ImagemItkFloat::Pointer reamostrarTrilinear(const ImagemItkFloat* imagem, double espacamento,
                                            const ImagemItkFloat::SizeType& tamanho) {
    using Filtro = itk::ResampleImageFilter<ImagemItkFloat, ImagemItkFloat>;
    auto filtro = Filtro::New();
    filtro->SetInput(imagem);
    filtro->SetTransform(itk::IdentityTransform<double, 3>::New());
    filtro->SetInterpolator(itk::LinearInterpolateImageFunction<ImagemItkFloat, double>::New());
    filtro->SetOutputSpacing(espacamento);
    filtro->SetOutputOrigin(imagem->GetOrigin());
    filtro->SetOutputDirection(imagem->GetDirection());
    filtro->SetSize(tamanho);
    filtro->SetDefaultPixelValue(0);
    filtro->Update();
    ImagemItkFloat::Pointer r = filtro->GetOutput();
    // Detaches the image from the filter, which ends with this function, so that later updates of
    // the image do not reach back to it.
    r->DisconnectPipeline();
    return r;
}
