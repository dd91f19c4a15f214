#pragma once
// The median of a multi-scale level: each voxel becomes the median of the
// n x n x n block around it (n/2 voxels before it on each axis, n - n/2 - 1
// after, the block clipped to the image). Where the block is clipped or n is
// even the count N may be even; the voxel then takes the value of rank
// (N - 1) / 2 (0 the smallest) of the values in the block.
//
// 8- and 16-bit single-component images take a sliding-window histogram
// over the calling machine's cores less one; any other type is handed to
// vtkImageMedian3D, whose value is the same wherever the whole odd block
// lies inside the image.

#include <atomic>

class vtkImageData;

namespace ozra::volume {

struct ControleMediana {
    /// Set from any thread to stop the work; the result is then not valid.
    const std::atomic<bool>* cancelar = nullptr;
    /// Raised by the work from 0 to 1 as it goes (any thread may read it).
    std::atomic<double>* andamento = nullptr;
    /// Worker threads; 0 takes the cores this process may run on less one
    /// (at least one).
    int threads = 0;
};

/// True when the sliding histogram handles `imagem` (8- or 16-bit integers,
/// one component).
bool medianaPorHistograma(vtkImageData* imagem);

/// Fills `saida` with the level-`nivel` median of `entrada` (same extent,
/// spacing, origin and type). Level 1 or less copies the voxels. False when
/// cancelled (`saida` then holds no valid level) or without voxels.
bool calcularMedianaNivel(vtkImageData* entrada, int nivel, vtkImageData* saida, const ControleMediana& controle = {});

/// The cores this process may run on (its CPU affinity), at least one.
int nucleosDisponiveis();

}  // namespace ozra::volume
