#pragma once
// Welding two volumes into one signed 16-bit image, and the linear reslice
// of a placed volume that the weld and the bake of a placement share.
//
// Coordinates: the merge works in voxel indexes. The output's index (x, y,
// z) reads the priority image at (x, y, z) minus its offsets and the other
// image at (x, y, z) minus its offsets; an index outside an image's extent
// has no voxel there. Offsets and sizes are computed by the study from
// world millimetres (CVolumeCTR::fundirVolume).
//
// Threads: the output columns are cut into eight x slabs of nx / 8 + 1
// columns; the slabs run as eight tasks on VTK's SMP back end (one after
// another with one thread). Each task reads both inputs and writes only its
// own columns; they share nothing else and take no locks.
//
// Input types: int16 images are read in place; any other scalar type is
// converted while read, by a plain conversion to int16 (no clamping), so no
// converted copy is ever made.

#include <functional>

class vtkImageData;
class vtkMatrix4x4;

namespace ozra::volume {

/// The level of a voxel that lies outside every image.
constexpr short kSemDado = -1500;

/// One input of the merge: an image read as it is, or an image seen
/// through a placement (the voxels a linear reslice would bake, computed
/// while read).
struct FonteFusao {
    vtkImageData* imagem = nullptr;
    /// Null: `imagem` is read as it is. Otherwise the grid the baked image
    /// would have (its extent from 0, `dimensoes`) and the matrix that takes
    /// a baked index (i, j, k, 1) to a continuous index of `imagem`.
    const vtkMatrix4x4* indiceParaFonte = nullptr;
    int dimensoes[3] = {0, 0, 0};
};

/// The grid of a linear reslice of `imagem` through `placement`'s inverse
/// (auto-crop: the grid holds the whole placed image; the input's spacing):
/// its origin, spacing and dimensions, and the matrix from a grid index to a
/// continuous input index. False for an image without voxels.
bool gradeReamostragem(vtkImageData* imagem, vtkMatrix4x4* placement, double origem[3], double espacamento[3],
                       int dimensoes[3], vtkMatrix4x4* indiceParaFonte);

/// Bakes `placement` into a new image (same scalar type as `imagem`) on the
/// grid of gradeReamostragem: linear interpolation, kSemDado outside the
/// input (a point within half a voxel of the input's edge takes the edge
/// voxel). Runs as eight tasks like the merge. False for an image without
/// voxels.
bool reamostrarPosicionamento(vtkImageData* imagem, vtkMatrix4x4* placement, vtkImageData* saida);

/// The merge worker: output columns x from `xInicio` to `xFim` (both
/// included), every y and z of `tamanhos`. The priority voxel p wins when it
/// exists and is at least -1000 or when the other voxel q does not exist; q
/// wins when p is below -1000 or missing; kSemDado where neither exists.
/// `saida` is int16 with the extent 0..tamanhos-1.
void fundirFatias(const FonteFusao& prioridade, const FonteFusao& outra, vtkImageData* saida, const int tamanhos[3],
                  const int offsetPrioridade[3], const int offsetOutra[3], int xInicio, int xFim);
/// The same for two images read as they are.
void fundirFatias(vtkImageData* prioridade, vtkImageData* outra, vtkImageData* saida, const int tamanhos[3],
                  const int offsetPrioridade[3], const int offsetOutra[3], int xInicio, int xFim);

/// The slab of task k (0 to 7) over `nx` columns: first and last column;
/// empty (primeira > ultima) when the task gets nothing.
void fatiaTarefa(int nx, int k, int& primeira, int& ultima);

/// Runs `tarefa(k)` for k = 0 .. n-1 and returns when all have run. The
/// default hands them to VTK's SMP back end as n tasks. A runner that cannot
/// run them throws; the merge then reports std::system_error
/// (resource_unavailable_try_again).
using ExecutorTarefas = std::function<void(int n, const std::function<void(int)>& tarefa)>;
/// Replaces the runner (an empty function restores the default); returns the
/// one it replaces. Set it before any merge starts.
ExecutorTarefas definirExecutorTarefas(ExecutorTarefas executor);
/// Runs the tasks through the current runner; any failure of the runner
/// becomes std::system_error (resource_unavailable_try_again).
void executarTarefas(int n, const std::function<void(int)>& tarefa);

}  // namespace ozra::volume
