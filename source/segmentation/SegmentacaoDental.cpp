#include "segmentation/SegmentacaoDental.h"

#include "app/Traducao.h"

#include <stdexcept>

void lancarModeloIndisponivel() {
    throw std::runtime_error(textoIdioma(QStringLiteral("Modelo de segmentacao indisponivel."),
                                         QStringLiteral("Segmentation model is unavailable."))
                                 .toStdString());
}

void gerarSegmentacaoDental(vtkImageData*, CVolumeCTR*) {
    // The model is loaded first; without one nothing else is done.
    lancarModeloIndisponivel();
}
