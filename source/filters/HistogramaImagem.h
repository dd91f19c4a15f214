#pragma once
// The histogram the 2D filter dialog hands to its histogram panel: 512 bins
// over the image's scalar range less the 0.01 % tails on either side.

#include <vector>

class vtkImageData;

constexpr int kBinsHistograma2d = 512;

struct HistogramaImagem {
    std::vector<float> bins;  ///< empty when the image has no range
    double minimo = 0;
    double maximo = 0;
    double largura = 0;  ///< bin width
};

/// Counts of the first scalar component of `imagem` in `n` bins of width
/// (hi - lo) / n from `lo`; values outside [lo, hi] are not counted, `hi`
/// itself falls in the last bin. Integer images of at most 16 bits are read
/// once into a table of values, from which any binning follows exactly.
std::vector<double> contarBins(vtkImageData* imagem, double lo, double hi, int n);

/// The two-pass histogram: a first pass over [min, max] finds the bins where
/// the running count reaches 0.01 % and 99.99 % of the voxels; the second
/// pass counts 512 bins over that trimmed range. Empty for a null image or a
/// range with max <= min. One read of the voxels for integer images of at
/// most 16 bits. The last histogram made is kept (by the voxels' array and
/// the later of its and the image's modification times): a second call on
/// the same voxels returns it without reading them. Any thread; the voxels
/// must not change meanwhile.
HistogramaImagem calcularHistogramaImagem(vtkImageData* imagem);
