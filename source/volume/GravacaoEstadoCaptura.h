#pragma once
// Writing the capture state file of a picture a pane has just saved: the
// study's present view state, without cameras or zooms, tagged with the
// captured pane and, for the cross-section pane, its series settings.

#include <QString>

class CVolumeCTR;
struct ConfigCortesCaptura;

/// Writes `imagem` + ".ozpos" (see app/EstadoCaptura.h) for the picture
/// just captured from pane `lado` (0 3D, 1 coronal, 2 sagittal, 3 axial,
/// 4 panoramic, 8 cross-sections, ...). `cortes` carries the cross-section
/// pane's six settings and is recorded as CCFG only when `lado` is 8. Writes
/// nothing, and returns false, without a study, when the picture does not
/// exist or is not a ".jpg" (any case), or when the file cannot be written;
/// the capture itself stands either way.
bool gravarEstadoCaptura(CVolumeCTR* estudo, const QString& imagem, int lado,
                         const ConfigCortesCaptura* cortes = nullptr);
