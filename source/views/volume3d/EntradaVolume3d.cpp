// What the 3D pane renders: its own copy of the study's current image,
// reduced and smoothed for speed when the user asks for it.

#include "views/volume3d/CVolume3d.h"

#include "volume/CVolumeCTR.h"

#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageResample.h>
#include <vtkNew.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

namespace {

vtkSmartPointer<vtkImageData> copiaProfunda(vtkImageData* imagem) {
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(imagem);
    return copia;
}

}  // namespace

void CVolume3d::definirEntrada3d(vtkImageData* imagem, bool alimentar) {
    if (!imagem) return;
    imagemEditada = copiaProfunda(imagem);
    imagemEditada->Modified();
    copiaEditada = copiaProfunda(imagemEditada);
    if (!alimentar || !volumeCTR || !volumeCTR->mapperVolume) return;
    volumeCTR->mapperVolume->SetInputData(imagemEditada);
    if (volumeCTR->volume) volumeCTR->volume->SetMapper(volumeCTR->mapperVolume);
}

void CVolume3d::guardarImagemOriginal(vtkImageData* imagem) {
    if (imagem) imagemOriginal = copiaProfunda(imagem);
}

void CVolume3d::setResolucao3d(int percentual, double sigma) {
    vtkImageData* fonte = volumeCTR ? volumeCTR->imagemAtual() : nullptr;
    if (!fonte || fonte->GetNumberOfPoints() == 0) return;

    vtkSmartPointer<vtkImageData> resultado = fonte;
    vtkNew<vtkImageResample> reduzir;
    if (percentual != 0) {
        reduzir->SetInputData(resultado);
        for (int eixo = 0; eixo < 3; ++eixo) reduzir->SetAxisMagnificationFactor(eixo, percentual / 100.0);
        reduzir->Update();
        resultado = reduzir->GetOutput();
    }
    vtkNew<vtkImageGaussianSmooth> suavizar;
    if (sigma != 0) {
        suavizar->SetInputData(resultado);
        suavizar->SetRadiusFactors(3, 3, 3);
        suavizar->SetStandardDeviations(sigma, sigma, sigma);
        suavizar->Update();
        resultado = suavizar->GetOutput();
    }
    // No contour crops to replay: this pane keeps none.
    guardarImagemOriginal(resultado);
    definirEntrada3d(imagemOriginal, true);
}
