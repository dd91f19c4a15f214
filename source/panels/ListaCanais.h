#pragma once
// The canal lists of the side panels (the elements panel's and the vectors
// panel's): one row per canal element of the study (kinds 4, 13 and 14), in
// element order.

struct CAtor;
class PanControle;
struct Template;
class CVolumeCTR;
class QListWidget;

/// Clears `lista` and appends a row per canal element: text "%0 - (%1)"
/// with the element's name and its phase number, the element's index under
/// item data role 4 (Qt::StatusTipRole), the icon of its visibility; each
/// row is made current and then deselected. Nothing without a study, its
/// element list or the list.
void preencherListaCanaisEstudo(QListWidget* lista, CVolumeCTR* estudo);

/// Whether the panels show `a` as visible: its status is 0, overridden by its
/// 3D actor's visibility and then by its volume prop's.
bool elementoVisivelPainel(const CAtor* a);

/// The panoramic controller's curve becomes `curva`'s points, in cut
/// display mode `modo` (1 axial, 2 coronal, 3 sagittal), and its geometry is
/// rebuilt. Nothing without the controller.
void seguirCurvaNaPan(PanControle* pan, const Template& curva, int modo);
