#include "volume/UtilitariosVolume.h"

#include "volume/CVolumeCTR.h"

#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageFlip.h>
#include <vtkImageResample.h>
#include <vtkNew.h>
#include <vtkPointData.h>

void espelharImagem(CVolumeCTR* controlador, int eixo1, int eixo2, vtkImageData* imagem) {
    if (!imagem || !imagem->GetPointData()->GetScalars()) return;
    if (eixo1 < 0 || eixo1 > 2 || eixo2 < 0 || eixo2 > 2) return;
    // Each voxel keeps its place in the patient: the study's frame turns
    // over about the same planes (VTK's flip mirrors about the extent's
    // centre, which the bounds keep).
    if (controlador) {
        double b[6];
        imagem->GetBounds(b);
        controlador->eixosPaciente.espelhar(eixo1, (b[2 * eixo1] + b[2 * eixo1 + 1]) / 2);
        if (eixo2 != 0) controlador->eixosPaciente.espelhar(eixo2, (b[2 * eixo2] + b[2 * eixo2 + 1]) / 2);
    }
    vtkNew<vtkImageFlip> primeiro;
    primeiro->SetInputData(imagem);
    primeiro->SetFilteredAxis(eixo1);
    vtkNew<vtkImageFlip> segundo;
    vtkImageFlip* ultimo = primeiro;
    if (eixo2 != 0) {
        segundo->SetInputConnection(primeiro->GetOutputPort());
        segundo->SetFilteredAxis(eixo2);
        ultimo = segundo;
    }
    ultimo->Update();
    // The flip's output is a buffer of its own that nothing else keeps once
    // the filters go: the image takes it over instead of copying it again.
    imagem->ShallowCopy(ultimo->GetOutput());
}

void reduzirVolume(vtkImageData* imagem, vtkDataObject* saida, int nivel) {
    if (!imagem || !saida || nivel < 1 || nivel > 7 || !imagem->GetPointData()->GetScalars()) return;
    vtkNew<vtkImageResample> r;
    r->SetInputData(imagem);
    const double f = (8 - nivel) * 10 / 100.0;
    for (int i = 0; i < 3; ++i) r->SetAxisMagnificationFactor(i, f);
    r->Update();
    saida->DeepCopy(r->GetOutput());
}

void CVolumeCTR::espelharVolume(int eixo1, int eixo2) {
    if (!imagemBruta) return;
    espelharImagem(this, eixo1, eixo2, imagemBruta);
    // The second handle of the raw voxels shares the flipped buffer: a copy
    // of the whole volume would only double the memory.
    if (imagem2 && imagem2 != imagemBruta) imagem2->ShallowCopy(imagemBruta);
    imagemBruta->Modified();
    if (estagioImagem) estagioImagem->Update();
}
