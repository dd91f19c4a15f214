/*
 * Hands each call to both image windows, the panoramic first; an overlay image given here appears
 * only at the windows' next render.
 */
#include "views/slices/CFatiaCTR.h"

#include "segmentation/nucleo/MedidorPerf.h"

void CFatiaCTR::setInputData2(vtkImageData* imagem) {
    panoramica.setInputData2(imagem);
    cortes.setInputData2(imagem);
}

void CFatiaCTR::setPropriedadeImagem(vtkImageProperty* p) {
    panoramica.setSecondaryProperty(p);
    cortes.setSecondaryProperty(p);
}

void CFatiaCTR::Render() {
    MedidorPerf medidor("CFatiaCTR::Render");
    panoramica.renderizar();
    cortes.renderizar();
}
