#pragma once
// Crop helpers shared by the study's crop (RecorteVolume.cpp) and the slice
// views' clipping: the six planes of an axis-aligned box, a mapper clipped
// to a box, a view clipped by a plane list, and the crop box's centre and
// sizes from its bounds.

#include <vtkSmartPointer.h>

#include <QList>

class CCorte2d;
class vtkAbstractMapper;
class vtkPlane;

/// The planes bounding the box, in this order: (0, 0, 1) through the
/// minimum corner, (0, 0, -1) through the maximum one, then the y pair and
/// the x pair likewise; the pair along axis `semEixo` (0 x, 1 y, 2 z) is
/// left out, none for another value.
QList<vtkSmartPointer<vtkPlane>> planosCaixaAlinhada(double xmin, double xmax, double ymin, double ymax, double zmin,
                                                     double zmax, int semEixo = -1);
/// The mapper's clipping planes become the box's six planes; it is marked
/// modified. Nothing for null.
void recortarMapperPorCaixa(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax,
                            vtkAbstractMapper* mapper);
/// The view's mappers get `planos` less the pair across its own slice
/// (sagittal the X pair, coronal the Y pair, axial the Z pair).
void recortarCortePorPlanos(CCorte2d* vista, const QList<vtkSmartPointer<vtkPlane>>& planos);
/// Crop box (12 doubles): centre = the bounds' midpoints, sizes = their
/// extents.
void atualizarCentroTamanho(double* caixa);
