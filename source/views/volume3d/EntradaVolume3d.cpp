// What the 3D pane renders: its own copy of the study's current image,
// reduced and smoothed for speed when the user asks for it; and the pane
// looking at the volume as a slice view does.

#include "views/volume3d/CVolume3d.h"

#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "volume/CVolumeCTR.h"

#include <vtkCamera.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageResample.h>
#include <vtkImageResliceMapper.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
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

bool CVolume3d::reconstruir(int nivel) {
    vtkImageData* imagem = volumeCTR ? volumeCTR->imagemNivel(nivel) : nullptr;
    if (!imagem || imagem->GetNumberOfPoints() == 0) return false;
    guardarImagemOriginal(imagem);
    definirEntrada3d(imagemOriginal, true);
    return entradaCortes(volumeCTR, nivel);
}

bool CVolume3d::entradaCortes(CVolumeCTR* estudo, int nivel) {
    vtkImageData* imagem = estudo ? estudo->imagemNivel(nivel) : nullptr;
    if (!imagem || imagem->GetNumberOfPoints() == 0) return false;
    CCortesMPR* cortes = estudo->cortes;
    if (!cortes) return true;
    // Level 0 gives the views back the study's own image stage.
    const bool doEstagio = nivel <= 0 && !estudo->imagemReamostrada && estudo->estagioImagem;
    for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal}) {
        if (!v || !v->mapper) continue;
        if (doEstagio)
            v->mapper->SetInputConnection(estudo->estagioImagem->GetOutputPort());
        else
            v->setImagemMapper(imagem);
    }
    return true;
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

void CVolume3d::copiarCameraCorte(CCorte2d* corte) {
    if (!corte || !corte->renderer || !renderizador) return;
    vtkCamera* origem = corte->renderer->GetActiveCamera();
    vtkCamera* destino = renderizador->GetActiveCamera();
    if (!origem || !destino) return;
    destino->SetPosition(origem->GetPosition());
    destino->SetFocalPoint(origem->GetFocalPoint());
    destino->SetViewUp(origem->GetViewUp());
    destino->SetRoll(origem->GetRoll());
    renderizador->ResetCameraClippingRange();
}
