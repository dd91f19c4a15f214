// What the 3D pane renders: its own copy of the study's current image,
// reduced and smoothed for speed when the user asks for it; and the pane
// looking at the volume as a slice view does.

#include "views/volume3d/CVolume3d.h"

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/LeitorStl.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/AberturaDicom.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkCamera.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageProperty.h>
#include <vtkImageResample.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageStencil.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <cmath>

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
    // Level 0 gives the views back the study's own image stage: the
    // resample stage once fed, else the raw stage.
    vtkAlgorithm* estagio = nullptr;
    if (nivel <= 0)
        estagio = estudo->reamostragem && estudo->reamostragem->GetNumberOfInputConnections(0) > 0
                      ? static_cast<vtkAlgorithm*>(estudo->reamostragem)
                      : estudo->estagioImagem.Get();
    for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal}) {
        if (!v || !v->mapper) continue;
        if (estagio)
            v->mapper->SetInputConnection(estagio->GetOutputPort());
        else
            v->setImagemMapper(imagem);
    }
    return true;
}

vtkImageData* CVolume3d::imagemFonte3d() {
    if (!volumeCTR) return nullptr;
    if (volumeCTR->angulado) return volumeCTR->imagemAtual();
    const int slot = volumeCTR->indiceImagem.load();
    if (slot > 0 && slot < CVolumeCTR::kSlotsImagem && volumeCTR->imagens[slot]) return volumeCTR->imagens[slot];
    return volumeCTR->imagemCrua();
}

void CVolume3d::setResolucao3d(int percentual, double sigma) {
    vtkImageData* fonte = imagemFonte3d();
    if (!fonte || fonte->GetNumberOfPoints() == 0) return;
    vtkImageChangeInformation* estagio = volumeCTR->estagioInformacao;
    estagio->SetInputData(fonte);
    estagio->Update();

    vtkSmartPointer<vtkImageData> resultado = estagio->GetOutput();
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
    guardarImagemOriginal(resultado);
    // A new input is cut again by the crops made on the previous one.
    if (recortesVolume.empty())
        definirEntrada3d(imagemOriginal, true);
    else
        reaplicarRecortesVolume(true, false);
}

// --- the second volume ---------------------------------------------------------------------

namespace {

/// The largest mesh volume made: 2^30 voxels (2 GB of int16).
constexpr double kVoxelsMaximosMalha = 1073741824.0;

bool terminaEm(const QString& caminho, const char* extensao) {
    return caminho.endsWith(QLatin1String(extensao), Qt::CaseInsensitive);
}

}  // namespace

bool CVolume3d::volumeDeMalha(const QString& caminho, int tipoEscalar, vtkImageData* saida, QString* erro) {
    vtkNew<vtkPolyData> malha;
    if (!lerStl(caminho, malha, erro)) return false;
    double l[6];
    malha->GetBounds(l);
    int dim[3];
    double total = 1;
    for (int i = 0; i < 3; ++i) {
        const double n = std::ceil((l[2 * i + 1] - l[2 * i]) / 0.1);
        if (!std::isfinite(n) || n < 1) {
            if (erro) *erro = QStringLiteral("the mesh %1 has no extent").arg(caminho);
            return false;
        }
        total *= n;
        if (total > kVoxelsMaximosMalha) break;
        dim[i] = static_cast<int>(n);
    }
    // Refused before anything is allocated: a mesh of kilometres would ask
    // for terabytes.
    if (total > kVoxelsMaximosMalha) {
        if (erro)
            *erro = QStringLiteral("the mesh %1 is too large to become a volume at 0.1 mm (more than 2^30 voxels)")
                        .arg(caminho);
        return false;
    }
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    imagem->SetSpacing(0.1, 0.1, 0.1);
    imagem->SetExtent(0, dim[0] - 1, 0, dim[1] - 1, 0, dim[2] - 1);
    imagem->SetOrigin(l[0] + 0.05, l[2] + 0.05, l[4] + 0.05);
    imagem->AllocateScalars(tipoEscalar, 1);
    vtkDataArray* escalares = imagem->GetPointData()->GetScalars();
    for (int c = 0; c < escalares->GetNumberOfComponents(); ++c) escalares->FillComponent(c, 2555);
    vtkNew<vtkPolyDataToImageStencil> estencil;
    estencil->SetInputData(malha);
    estencil->SetOutputOrigin(imagem->GetOrigin());
    estencil->SetOutputSpacing(imagem->GetSpacing());
    estencil->SetOutputWholeExtent(imagem->GetExtent());
    estencil->Update();
    vtkNew<vtkImageStencil> recorte;
    recorte->SetInputData(imagem);
    recorte->SetStencilConnection(estencil->GetOutputPort());
    recorte->ReverseStencilOff();
    recorte->SetBackgroundValue(-1024);
    recorte->Update();
    saida->DeepCopy(recorte->GetOutput());
    return true;
}

void CVolume3d::abrirSegundoVolume(const QString& caminho) {
    if (!volumeCTR) return;
    volumeCTR->mapperVolume2 = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    bool lido = false;
    // Files from outside pass our checked readers; DICOM goes through the guard.
    if (terminaEm(caminho, ".dquz")) {
        lido = ozra::volume::lerMetaImage(caminho, imagem, &erro);
    } else if (terminaEm(caminho, ".dfx")) {
        lido = ozra::volume::lerImagemXml(caminho, imagem, &erro);
    } else if (terminaEm(caminho, ".stl")) {
        vtkImageData* atual = volumeCTR->imagemAtual();
        lido = volumeDeMalha(caminho, atual ? atual->GetScalarType() : VTK_SHORT, imagem, &erro);
    } else {
        lido = abrirDicom(volumeCTR, caminho, false, imagem);
        if (!lido) erro = volumeCTR->ultimoErro;
    }
    if (!lido) {
        // The second volume is still made, empty; the user learns which file failed.
        imagem = vtkSmartPointer<vtkImageData>::New();
        const QString texto = textoIdioma(QStringLiteral("Não foi possível ler o segundo volume:\n"),
                                          QStringLiteral("The second volume could not be read:\n")) +
                              caminho + (erro.isEmpty() ? QString() : QStringLiteral("\n") + erro);
        gravarLog(texto);
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Aviso;
        m.titulo = QStringLiteral("QUZ Software");
        m.texto = texto;
        if (CInteracaoUsuario* i = CInteracaoUsuario::atual()) i->mostrar(m);
    }
    ajustarEscalaImagem(imagem);
    volumeCTR->volume2 = vtkSmartPointer<vtkVolume>::New();
    volumeCTR->volume2->SetMapper(volumeCTR->mapperVolume2);
    if (renderizador) renderizador->AddVolume(volumeCTR->volume2);
    aplicarCamadas(false, true, true, false);
    if (volumeCTR->elementos) volumeCTR->elementos->adicionarVolume(volumeCTR->volume2, QStringLiteral("Volume2"));
}

void CVolume3d::ajustarEscalaImagem(vtkImageData* imagem) {
    if (!imagem || !volumeCTR) return;
    vtkImageData* atual = volumeCTR->imagemAtual();
    const double r = atual && atual->GetSpacing()[0] != 0 ? imagem->GetSpacing()[0] / atual->GetSpacing()[0] : 0;
    if (r != 0 && r != 1 && imagem->GetNumberOfPoints() > 0) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.titulo = QStringLiteral("QUZ Software");
        m.texto = textoIdioma(QStringLiteral("Converter a imagem para mesma escala da primeira?\n"),
                              QStringLiteral("Convert image to match first image scale?\n")) +
                  QStringLiteral("Pct ") + QString::number(r, 'g', 6);
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao;
        m.padrao = CInteracaoUsuario::Sim;
        CInteracaoUsuario* i = CInteracaoUsuario::atual();
        if (i && i->mostrar(m) == CInteracaoUsuario::Sim) {
            volumeCTR->setProgresso(88);
            vtkNew<vtkImageResample> escala;
            escala->SetInputData(imagem);
            for (int eixo = 0; eixo < 3; ++eixo) escala->SetAxisMagnificationFactor(eixo, r);
            escala->Update();
            auto copia = vtkSmartPointer<vtkImageData>::New();
            copia->DeepCopy(escala->GetOutput());
            imagem->DeepCopy(copia);
            volumeCTR->setProgresso(99);
        }
    }
    if (!volumeCTR->mapperVolume2) volumeCTR->mapperVolume2 = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    volumeCTR->mapperVolume2->SetInputData(imagem);
    if (CCortesMPR* cortes = volumeCTR->cortes)
        for (CCorte2d* v : {cortes->coronal, cortes->sagital, cortes->axial}) {
            if (!v) continue;
            v->setImagem(imagem);
            v->setPosicaoCorte(v->posicaoCorte());
        }
}

void CVolume3d::alternarVolumes(int modo) {
    if (!volumeCTR) return;
    CCortesMPR* cortes = volumeCTR->cortes;
    vtkImageProperty* p1 = cortes ? cortes->propriedade.Get() : nullptr;
    vtkImageProperty* p2 = cortes ? cortes->propriedade2.Get() : nullptr;
    vtkVolume* primeiro = volumeCTR->volume;
    vtkVolume* segundo = volumeCTR->volume2;
    if (segundo) {
        const double opacidade = p1 ? p1->GetOpacity() : (primeiro && primeiro->GetVisibility() ? 1 : 0);
        const bool mistura = primeiro && primeiro->GetVisibility() && segundo->GetVisibility();
        // Without slice properties the volumes' visibility tells the state.
        const bool soPrimeiro = p1 ? opacidade >= 0.99 : (primeiro && primeiro->GetVisibility() && !mistura);
        const bool soSegundo = p1 ? opacidade == 0 : (!primeiro || !primeiro->GetVisibility());
        double o1 = 1, o2 = 0;
        bool v1 = true, v2 = false;
        if (soPrimeiro) {
            o1 = 0, o2 = 1, v1 = false, v2 = true;
        } else if (soSegundo && modo == 1) {
            o1 = o2 = 0.5, v1 = v2 = true;
        }
        if (p1) p1->SetOpacity(o1);
        if (p2) p2->SetOpacity(o2);
        if (primeiro) primeiro->SetVisibility(v1);
        segundo->SetVisibility(v2);
    } else if (CListaElementos* elementos = volumeCTR->elementos) {
        const int i = volumeCTR->elementoSelecionado;
        if (CAtor* a = elementos->elemento(i); a && a->ator) elementos->setVisibilidade(a, !elementos->visivel(i));
    }
    if (cortes) cortes->renderizarCortes();
    volumeCTR->renderizar3d();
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
