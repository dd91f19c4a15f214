#include "volume/UtilitariosVolume.h"

#include <vtkImageData.h>
#include <vtkImageFlip.h>
#include <vtkNew.h>
#include <vtkPointData.h>

void espelharImagem(CVolumeCTR*, int eixo1, int eixo2, vtkImageData* imagem) {
    if (!imagem || !imagem->GetPointData()->GetScalars()) return;
    if (eixo1 < 0 || eixo1 > 2 || eixo2 < 0 || eixo2 > 2) return;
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
