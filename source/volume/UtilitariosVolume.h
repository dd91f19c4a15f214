#pragma once
// Volume utilities of the study: flipping an image along one or two axes.

class CVolumeCTR;
class vtkImageData;

/// Flips `imagem` along axis `eixo1` (0 x, 1 y, 2 z) and then, when `eixo2`
/// is not 0, the result along `eixo2` (so a second flip along x cannot be
/// asked for); `imagem` then holds the result (a buffer of its own). Each
/// flip mirrors the voxels about the centre of the extent; origin and
/// spacing stay. An axis outside 0 to 2 flips nothing. `controlador` (may be null)
/// is the study the image belongs to.
void espelharImagem(CVolumeCTR* controlador, int eixo1, int eixo2, vtkImageData* imagem);
