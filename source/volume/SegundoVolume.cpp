// The study's second volume: adding it, baking its placement, reslicing a
// volume through a transform and welding both volumes into one.

#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/FusaoVolume.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkAbstractTransform.h>
#include <vtkImageData.h>
#include <vtkImageReslice.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageSlice.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <cmath>

namespace {

vtkImageData* entradaMapper(vtkSmartVolumeMapper* m) {
    return m ? vtkImageData::SafeDownCast(m->GetInput()) : nullptr;
}

/// A placement that moves something (the identity does not).
bool movimenta(vtkMatrix4x4* m) {
    return m && !m->IsIdentity();
}

/// A linear reslice as the second volume and the transform stage use it:
/// linear, "no data" outside, the grid grown to hold the whole result. The
/// result is detached from the reslice, so it keeps its voxels when the
/// input goes.
vtkSmartPointer<vtkImageData> reamostrarLinear(vtkImageData* entrada, vtkAbstractTransform* t) {
    vtkNew<vtkImageReslice> corte;
    corte->SetInputData(entrada);
    corte->SetResliceTransform(t);
    corte->SetInterpolationModeToLinear();
    corte->SetBackgroundLevel(ozra::volume::kSemDado);
    corte->AutoCropOutputOn();
    corte->Update();
    auto r = vtkSmartPointer<vtkImageData>::New();
    r->ShallowCopy(corte->GetOutput());
    return r;
}

}  // namespace

void CVolumeCTR::adotarSegundaImagem(vtkImageData* imagem) {
    if (!imagem) return;
    if (volume3d) {
        volume3d->ajustarEscalaImagem(imagem);
        return;
    }
    if (!mapperVolume2) mapperVolume2 = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    mapperVolume2->SetInputData(imagem);
    if (cortes)
        for (CCorte2d* v : {cortes->coronal, cortes->sagital, cortes->axial}) {
            if (!v) continue;
            v->setImagem(imagem);
            v->setPosicaoCorte(v->posicaoCorte());
        }
}

void CVolumeCTR::adicionarVolume2(vtkImageData* imagem) {
    if (!imagem) return;
    const bool novo = !mapperVolume2;
    if (novo) mapperVolume2 = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    adotarSegundaImagem(imagem);
    if (novo) {
        volume2 = vtkSmartPointer<vtkVolume>::New();
        volume2->SetMapper(mapperVolume2);
        if (volume) volume2->SetProperty(volume->GetProperty());
        if (volume3d && volume3d->renderizador) volume3d->renderizador->AddVolume(volume2);
    }
    // The current filter again on every volume, so the second one shows
    // with it (and with the airway ramp when there is one).
    if (volume3d) volume3d->aplicarCamadas(false, true, true, false);
    if (novo && elementos) elementos->adicionarVolume(volume2, QStringLiteral("Volume2"));
}

namespace {

/// Clears the placement of the second volume and of the slice views'
/// second-image slices.
void limparPosicionamento(vtkVolume* volume2, CCortesMPR* cortes) {
    if (volume2) {
        volume2->SetUserTransform(nullptr);
        volume2->SetUserMatrix(nullptr);
    }
    if (cortes)
        for (CCorte2d* v : {cortes->axial, cortes->coronal, cortes->sagital})
            if (v && v->imagem2) {
                v->imagem2->SetUserTransform(nullptr);
                v->imagem2->SetUserMatrix(nullptr);
            }
}

}  // namespace

bool CVolumeCTR::fixarVolume2(int tipo) {
    if (tipo != 2 || !volume2) return true;
    vtkImageData* segunda = entradaMapper(mapperVolume2);
    vtkMatrix4x4* m = volume2->GetUserMatrix();
    if (segunda && movimenta(m)) {
        auto fixada = vtkSmartPointer<vtkImageData>::New();
        if (!ozra::volume::reamostrarPosicionamento(segunda, m, fixada))
            return ultimoErro = QStringLiteral("the second volume has no voxels to bake"), false;
        adotarSegundaImagem(fixada);
    }
    limparPosicionamento(volume2, cortes);
    return true;
}

bool CVolumeCTR::aplicarTransformacao(vtkAbstractTransform* t, int tipo) {
    if (!t || (tipo != 1 && tipo != 2)) return false;
    vtkImageData* entrada = entradaMapper(tipo == 1 ? mapperVolume.Get() : mapperVolume2.Get());
    if (tipo == 1 && !entrada) entrada = imagemAtual();
    if (!entrada || entrada->GetNumberOfPoints() == 0) return false;
    vtkSmartPointer<vtkImageData> resultado = reamostrarLinear(entrada, t);
    if (tipo == 2) {
        adotarSegundaImagem(resultado);
        return true;
    }
    // The stage it replaces lets its voxels go only now: the reslice read
    // them.
    liberarReamostragem();
    reamostragem = vtkSmartPointer<vtkReamostragemDireta>::New();
    reamostragem->SetInputData(resultado);
    reamostragem->Update();
    if (mapperVolume) mapperVolume->SetInputConnection(reamostragem->GetOutputPort());
    if (cortes)
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v && v->mapper) v->mapper->SetInputConnection(reamostragem->GetOutputPort());
    return true;
}

vtkImageData* CVolumeCTR::fundirVolume(vtkImageData* primeira) {
    using namespace ozra::volume;
    vtkImageData* segunda = entradaMapper(mapperVolume2);
    if (!volume2 || !segunda || segunda->GetNumberOfPoints() == 0)
        return ultimoErro = QStringLiteral("the study has no second volume"), nullptr;
    if (!primeira || primeira->GetNumberOfPoints() == 0)
        return ultimoErro = QStringLiteral("the study has no volume"), nullptr;

    // The placement is baked while the workers read the second image: the
    // voxels are those of the baked image, and no baked copy is held.
    FonteFusao fonteS;
    fonteS.imagem = segunda;
    vtkNew<vtkMatrix4x4> indiceS;
    double limitesS[6], espacamentoS[3];
    if (vtkMatrix4x4* m = volume2->GetUserMatrix(); movimenta(m)) {
        double origem[3];
        if (!gradeReamostragem(segunda, m, origem, espacamentoS, fonteS.dimensoes, indiceS))
            return ultimoErro = QStringLiteral("the second volume has no voxels to bake"), nullptr;
        fonteS.indiceParaFonte = indiceS;
        for (int a = 0; a < 3; ++a) {
            limitesS[2 * a] = origem[a];
            limitesS[2 * a + 1] = origem[a] + (fonteS.dimensoes[a] - 1) * espacamentoS[a];
        }
    } else {
        volume2->GetBounds(limitesS);
        segunda->GetSpacing(espacamentoS);
    }
    double limitesF[6];
    if (volume && volume->GetMapper())
        volume->GetBounds(limitesF);
    else
        primeira->GetBounds(limitesF);

    // Union box, merged sizes with F's spacing, offsets of each image in its
    // own spacing (truncated towards zero).
    const double* espacamentoF = primeira->GetSpacing();
    int tamanhos[3], offF[3], offS[3];
    for (int a = 0; a < 3; ++a) {
        const double inferior = std::min(limitesF[2 * a], limitesS[2 * a]);
        const double superior = std::max(limitesF[2 * a + 1], limitesS[2 * a + 1]);
        tamanhos[a] = int(std::trunc(superior / espacamentoF[a])) - int(std::trunc(inferior / espacamentoF[a])) + 1;
        offF[a] = int(std::trunc((limitesF[2 * a] - inferior) / espacamentoF[a]));
        offS[a] = int(std::trunc((limitesS[2 * a] - inferior) / espacamentoS[a]));
    }

    auto saida = vtkSmartPointer<vtkImageData>::New();
    saida->SetExtent(0, tamanhos[0] - 1, 0, tamanhos[1] - 1, 0, tamanhos[2] - 1);
    saida->SetSpacing(espacamentoF[0], espacamentoF[1], espacamentoF[2]);
    saida->SetOrigin(0, 0, 0);
    saida->AllocateScalars(VTK_SHORT, 1);

    FonteFusao fonteF;
    fonteF.imagem = primeira;
    const bool prioridadeF = offS[2] < offF[2];
    const FonteFusao& p = prioridadeF ? fonteF : fonteS;
    const FonteFusao& o = prioridadeF ? fonteS : fonteF;
    const int* offP = prioridadeF ? offF : offS;
    const int* offO = prioridadeF ? offS : offF;
    // Throws when the back end cannot run the slabs: nothing has been
    // changed yet, and the output goes with this frame.
    executarTarefas(8, [&](int k) {
        int x0, x1;
        fatiaTarefa(tamanhos[0], k, x0, x1);
        if (x0 <= x1) fundirFatias(p, o, saida, tamanhos, offP, offO, x0, x1);
    });
    saida->Modified();

    // The unit stage shares the output's voxels: exports and imagemAtual
    // see the merged volume without a copy.
    reamostragem = vtkSmartPointer<vtkReamostragemDireta>::New();
    reamostragem->SetInputData(saida);
    reamostragem->Update();
    limparPosicionamento(volume2, cortes);
    mapperVolume2->SetInputConnection(reamostragem->GetOutputPort());
    if (cortes) adotarSegundaImagem(reamostragem->GetOutput());
    return reamostragem->GetOutput();
}
