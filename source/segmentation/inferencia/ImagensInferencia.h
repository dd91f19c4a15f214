#pragma once
// The images the segmentation models are fed from and write into, and what
// the inference code shares about them.
//
// Images are ITK images in world millimetres: origin and spacing as the
// study's, direction as given (the study's volumes have the identity). A
// voxel (x, y, z) lies at index x + sx (y + sy z) of the buffer, x varying
// fastest, with (sx, sy, sz) the image's size.

#include <itkImage.h>

#include <cstddef>
#include <functional>

using ImagemItkFloat = itk::Image<float, 3>;
using ImagemItkRotulos = itk::Image<unsigned char, 3>;

/// An image's buffered size as ints (the buffers are indexed with them).
struct TamanhoVolume {
    int x = 0, y = 0, z = 0;
    size_t voxels() const { return size_t(x) * size_t(y) * size_t(z); }
};

/// The size of `imagem`; throws std::runtime_error when an axis holds more
/// than 2^31 - 1 voxels.
TamanhoVolume tamanhoVolume(const ImagemItkFloat* imagem);

/// A new, allocated image of `TImagem` with `modelo`'s buffered region,
/// spacing, origin and direction.
template <typename TImagem>
typename TImagem::Pointer novaImagemNaGrade(const ImagemItkFloat* modelo) {
    auto r = TImagem::New();
    r->SetRegions(modelo->GetBufferedRegion());
    r->SetSpacing(modelo->GetSpacing());
    r->SetOrigin(modelo->GetOrigin());
    r->SetDirection(modelo->GetDirection());
    r->Allocate();
    return r;
}

/// Threads of the model's run (the session's intra-operation threads) and
/// of the work between the runs (filling a patch, blending its output,
/// setting up the scores, labelling), which never runs beside a run.
constexpr int kThreadsInferencia = 4;

/// Runs `faixa(inicio, fim)` on up to kThreadsInferencia contiguous parts
/// of [0, n), one of them on the calling thread, and returns when all are
/// done; `trabalhoPorItem` (voxels per item) keeps small jobs on one
/// thread, where starting threads would cost more than the job. Parts never
/// overlap, so writes to disjoint ranges need no lock. `faixa` must not
/// throw. When no thread can be started, the parts run on the caller.
void paraCadaFaixa(int n, size_t trabalhoPorItem, const std::function<void(int inicio, int fim)>& faixa);

/// Fills `patch` (d x h x w floats, position (i, j, k) at k + w (j + h i))
/// with the voxels (x0 + k, y0 + j, z0 + i) of `volume` (sx x sy x sz,
/// voxel index x + sx (y + sy z)); positions outside the volume get -1.
/// Rows inside are copied whole.
void preencherPatch(const float* volume, int sx, int sy, int sz, int x0, int y0, int z0, int d, int h, int w,
                    float* patch);

/// Throws std::runtime_error naming `oque` when `voxels` x `bytesPorVoxel`
/// overflows or exceeds this machine's physical memory: a buffer of that
/// size would fail or be killed half-way, long after the run began.
void verificarMemoriaVolume(double voxels, double bytesPorVoxel, const char* oque);

/// `imagem` resampled to the isotropic `espacamento` with `tamanho` voxels
/// per axis: origin and direction kept, identity transform, trilinear
/// interpolation, 0 where a voxel maps outside the input (ITK's rule:
/// outside the half voxel around the first and last voxels).
ImagemItkFloat::Pointer reamostrarTrilinear(const ImagemItkFloat* imagem, double espacamento,
                                            const ImagemItkFloat::SizeType& tamanho);
