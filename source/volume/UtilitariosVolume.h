#pragma once
// Volume utilities of the study: flipping an image along one or two axes,
// the reduced copy of a volume by a compression level, and the preview
// picture of a 3D filter on the open study.

#include <QImage>
#include <QSize>

class CVolumeCTR;
class Filtro;
class vtkDataObject;
class vtkImageData;
class vtkRenderer;
class vtkVolumeProperty;

/// Flips `imagem` along axis `eixo1` (0 x, 1 y, 2 z) and then, when `eixo2`
/// is not 0, the result along `eixo2` (so a second flip along x cannot be
/// asked for); `imagem` then holds the result (a buffer of its own). Each
/// flip mirrors the voxels about the centre of the extent; origin and
/// spacing stay. An axis outside 0 to 2 flips nothing. `controlador` (may be
/// null) is the study the image belongs to: its patient's frame turns over
/// with the voxels (EixosPaciente::espelhar), so each voxel keeps its place
/// in the patient.
void espelharImagem(CVolumeCTR* controlador, int eixo1, int eixo2, vtkImageData* imagem);

/// The reduced copy of `imagem` at compression level `nivel`: resampled by
/// (8 - nivel) x 10 % on each axis into `saida` (which may be `imagem`
/// itself). Levels outside 1 to 7 change nothing: level 8 would ask for a
/// size of nothing, which the volume files refuse too.
void reduzirVolume(vtkImageData* imagem, vtkDataObject* saida, int nivel);

/// Fills `propriedade` (component 0) and `renderer`'s background from the
/// filter record: colour and scalar-opacity nodes shifted by the 3D view's
/// threshold shift and extra offset (the scanner's shift is not added),
/// gradient nodes as they stand, the lighting, interpolation and switches,
/// and the background (0-255 in the record). False unless all are given
/// and the study has its 3D view.
bool aplicarFiltroPropriedade(CVolumeCTR* controlador, const Filtro* filtro, vtkVolumeProperty* propriedade,
                              vtkRenderer* renderer);

/// The preview picture of `filtro` on the image the study's 3D view shows,
/// rendered off screen at `tamanho` (at least 1 x 1) with the 3D view's
/// camera; null when the study, its 3D view, its volume image or the filter
/// is missing. The 3D view's own window is not touched.
QImage gerarMiniaturaFiltro(CVolumeCTR* controlador, const Filtro* filtro, QSize tamanho);
