#pragma once
// The AI dental segmentation's entry. The segmentation models are not part
// of the program yet, so a run ends at the model load with the
// unavailable-model error; the caller shows it and the scene is unchanged.

class CVolumeCTR;
class vtkImageData;

/// Labels `volume` of the study `controlador` with the dental model and adds
/// one mesh element per label. Throws the unavailable-model error before
/// anything is changed while no model is available.
void gerarSegmentacaoDental(vtkImageData* volume, CVolumeCTR* controlador);
