#include "segmentation/SegmentacaoDental.h"

#include "segmentation/inferencia/PacoteModelos.h"

void gerarSegmentacaoDental(vtkImageData*, CVolumeCTR*) {
    // The model is loaded first; without one nothing else is done.
    lancarModeloIndisponivel();
}
