#pragma once
// The density histogram the 3D transfer-function editor draws under its
// chart: 512 bins over the study image's scalar range.
//
// A signed 16-bit image (every study read by the program) is counted where
// it lies, without a copy; any other scalar type is first cast to 16-bit
// signed integers, clamped. Every voxel counts, those of value 0 too: on a
// CBCT the air and the field of view's outside show as a tall bar at their
// value, which the chart's log scale keeps in proportion.
//
// Bins: `binSpacing` is the range / 512 truncated to an integer, at least
// 1. A range of 512 HU or more is cut into 512 bins of exactly range / 512
// (`largura`), so that bar i stands over the densities it counts; a
// narrower range gets bins of width 1 from the minimum, the ones past the
// maximum staying empty.

#include <array>

class vtkImageData;

constexpr int kBinsHistograma3d = 512;

struct HistogramaVolume3d {
    std::array<float, kBinsHistograma3d> bins{};
    float maximo = 0;         ///< the largest count
    double densidadeMin = 0;  ///< the image's scalar range
    double densidadeMax = 0;
    int binSpacing = 1;
    double largura = 1;   ///< the width of a bin in HU
    bool valido = false;  ///< false: no image (every count 0)
};

/// The histogram of the first component of `imagem`; a null image gives
/// an invalid, empty one.
HistogramaVolume3d calcularHistogramaVolume3d(vtkImageData* imagem);
