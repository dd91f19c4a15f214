// What the 3D pane renders: its own copy of the study's current image,
// reduced and smoothed for speed when the user asks for it; and the pane
// looking at the volume as a slice view does.

#include "views/volume3d/CVolume3d.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "stores/CAtor.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/ComprimentoCaminho.h"
#include "views/slices/LeitorStl.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/AberturaDicom.h"
#include "volume/ArquivosVolume.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"
#include "volume/vtkReamostragemDireta.h"

#include <vtkCamera.h>
#include <vtkExtractVOI.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkImageGaussianSmooth.h>
#include <vtkImageMedian3D.h>
#include <vtkImageProperty.h>
#include <vtkImageResample.h>
#include <vtkImageResliceMapper.h>
#include <vtkImageStencil.h>
#include <vtkImageThreshold.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataToImageStencil.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The copy has its own buffer, so edits made to it do not reach the source.
vtkSmartPointer<vtkImageData> copiaProfunda(vtkImageData* imagem) {
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(imagem);
    return copia;
}

}  // namespace

// Makes `imagem` the volume being edited, through a private copy. With `alimentar` false the
// images change but the mapper keeps its old input. A null image changes nothing.
void CVolume3d::definirEntrada3d(vtkImageData* imagem, bool alimentar) {
    if (!imagem) return;
    imagemEditada = copiaProfunda(imagem);
    imagemEditada->Modified();
    // Nothing reads the copy: it shares the edited image's buffer.
    copiaEditada = vtkSmartPointer<vtkImageData>::New();
    copiaEditada->ShallowCopy(imagemEditada);
    // The uncut input itself: undo may restore single runs from it.
    if (imagem == imagemOriginal.Get()) marcarEdicao();
    if (!alimentar || !volumeCTR || !volumeCTR->mapperVolume) return;
    volumeCTR->mapperVolume->SetInputData(imagemEditada);
    if (volumeCTR->volume) volumeCTR->volume->SetMapper(volumeCTR->mapperVolume);
}

// Copies, so later changes to the caller's image do not alter the uncut input. A null keeps the
// one already stored.
void CVolume3d::guardarImagemOriginal(vtkImageData* imagem) {
    if (imagem) imagemOriginal = copiaProfunda(imagem);
}

bool CVolume3d::reconstruir(int nivel, bool nitidez, double raio, double quantidade, double limiar, bool limitar) {
    vtkImageData* imagem = volumeCTR ? volumeCTR->imagemNivel(nivel) : nullptr;
    if (!imagem || imagem->GetNumberOfPoints() == 0) return false;
    vtkNew<vtkImageData> nitida;
    // Sharpening counts only if it was asked for, the radius is positive and the filter succeeds;
    // otherwise the plain image is used. Radius 1 and amount 150 reach the filter as 2 and 1.5.
    const bool afiada =
        nitidez && raio > 0 &&
        ozra::volume::aplicarMascaraNitidezItk(imagem, nitida, 2 * raio, quantidade / 100, limiar, limitar);
    // The original is stored first and then passed on itself, because definirEntrada3d recognises
    // the uncut input by that very pointer and marks the edit.
    guardarImagemOriginal(afiada ? nitida.Get() : imagem);
    definirEntrada3d(imagemOriginal, true);
    // Without sharpening the slice views go back to the study's images. With it, they are given
    // the sharpened original, so both show what the 3D pane renders.
    if (!afiada) return entradaCortes(volumeCTR, nivel);
    if (CCortesMPR* cortes = volumeCTR->cortes)
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v && v->mapper) v->setImagemMapper(imagemOriginal);
    return true;
}

// Points the three slice views at the given level. False means the level has no image; a study
// without slice views still returns true, as there is nothing to feed.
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
        // Level 0 connects the mapper to the stage, so later updates of that stage reach the
        // views. Other levels hand over a fixed image.
        if (estagio)
            v->mapper->SetInputConnection(estagio->GetOutputPort());
        else
            v->setImagemMapper(imagem);
    }
    return true;
}

// Picks the image the 3D copy is made from: the current one when the study is angled, else the
// selected slot if it is filled, else the raw image. Slot 0 stands for the raw image. It can
// return null.
vtkImageData* CVolume3d::imagemFonte3d() {
    if (!volumeCTR) return nullptr;
    if (volumeCTR->angulado) return volumeCTR->imagemAtual();
    // The index is read once, so the range test and the lookup use the same value even if it
    // changes meanwhile.
    const int slot = volumeCTR->indiceImagem.load();
    if (slot > 0 && slot < CVolumeCTR::kSlotsImagem && volumeCTR->imagens[slot]) return volumeCTR->imagens[slot];
    return volumeCTR->imagemCrua();
}

// Rebuilds the 3D input from the study's image, not from the previous result, so reductions do not
// add up. A zero skips its step: (0, 0), as pan3d uses, brings back the full image.
void CVolume3d::setResolucao3d(int percentual, double sigma) {
    vtkImageData* fonte = imagemFonte3d();
    // A missing study also ends here, since imagemFonte3d returns null for it; the lines below
    // rely on that.
    if (!fonte || fonte->GetNumberOfPoints() == 0) return;
    vtkImageChangeInformation* estagio = volumeCTR->estagioInformacao;
    estagio->SetInputData(fonte);
    estagio->Update();

    vtkSmartPointer<vtkImageData> resultado = estagio->GetOutput();
    vtkNew<vtkImageResample> reduzir;
    if (percentual != 0) {
        reduzir->SetInputData(resultado);
        // At 50 percent each axis keeps half its samples, so about an eighth of the voxels remain.
        for (int eixo = 0; eixo < 3; ++eixo) reduzir->SetAxisMagnificationFactor(eixo, percentual / 100.0);
        reduzir->Update();
        resultado = reduzir->GetOutput();
    }
    vtkNew<vtkImageGaussianSmooth> suavizar;
    if (sigma != 0) {
        suavizar->SetInputData(resultado);
        suavizar->SetRadiusFactors(3, 3, 3);
        // The deviation is in voxels, not mm, and applies after the reduction: at 50 percent the
        // same sigma smooths over twice the distance. The kernel reaches three deviations, so
        // sigma 1 spans 3 voxels each way.
        suavizar->SetStandardDeviations(sigma, sigma, sigma);
        suavizar->Update();
        resultado = suavizar->GetOutput();
    }
    // Stored as a copy, because `resultado` is a filter's output and the information stage may be
    // updated again later.
    guardarImagemOriginal(resultado);
    // A new input is cut again by the crops made on the previous one.
    if (recortesVolume.empty())
        definirEntrada3d(imagemOriginal, true);
    else
        reaplicarRecortesVolume(true, false);
}

// Makes the oblique crop the new uncut input for the 3D pane and the slice views. An empty crop
// leaves everything as it was.
void CVolume3d::usarRecorteObliquo() {
    if (!volumeCTR) return;
    auto recorte = vtkSmartPointer<vtkImageData>::New();
    volumeCTR->extrairRecorteObliquo(0, recorte);
    if (recorte->GetNumberOfPoints() == 0) return;
    imagemOriginal = recorte;
    definirEntrada3d(imagemOriginal, true);
    if (CCortesMPR* cortes = volumeCTR->cortes)
        for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
            if (v) v->setImagemMapper(imagemOriginal);
}

// Cuts the volume to the box drawn in the slice views, without resampling. The cut replaces the
// uncut input, so a second crop narrows the first. False means nothing was changed.
bool CVolume3d::aplicarRecorteVolume() {
    CCortesMPR* cortes = volumeCTR ? volumeCTR->cortes : nullptr;
    // The uncut input comes first, then the edited image, then the study's own; an image without
    // points is passed over.
    vtkImageData* fonte = imagemOriginal && imagemOriginal->GetNumberOfPoints() > 0 ? imagemOriginal.Get()
                          : imagemEditada && imagemEditada->GetNumberOfPoints() > 0 ? imagemEditada.Get()
                                                                                    : imagemFonte3d();
    if (!cortes || !fonte || fonte->GetNumberOfPoints() == 0) return false;
    // The box is xmin, ymin, xmax, ymax, zmin, zmax in world mm; the voxel
    // range inside it, clamped to the image's extent.
    const double* caixa = cortes->caixaRecorte;
    // The box may be drawn from any corner, so each pair is sorted before use.
    const double minimo[3] = {std::min(caixa[0], caixa[2]), std::min(caixa[1], caixa[3]), std::min(caixa[4], caixa[5])};
    const double maximo[3] = {std::max(caixa[0], caixa[2]), std::max(caixa[1], caixa[3]), std::max(caixa[4], caixa[5])};
    // A box that was never drawn (no extent on an axis) crops nothing.
    for (int i = 0; i < 3; ++i)
        if (!(maximo[i] > minimo[i])) return false;
    double origem[3], espaco[3];
    int extensao[6], voi[6];
    fonte->GetOrigin(origem);
    fonte->GetSpacing(espaco);
    fonte->GetExtent(extensao);
    for (int i = 0; i < 3; ++i) {
        if (!(espaco[i] > 0)) return false;
        // Rounds inwards, so the voxels kept have their centres in the box: origin 0, spacing 0.5
        // and a box from 1.2 to 3.1 give indices 3 to 6. The 1e-6 absorbs rounding: 0.3 / 0.1 is
        // just under 3, and a bare floor would lose that voxel.
        const double a = std::ceil((minimo[i] - origem[i]) / espaco[i] - 1e-6);
        const double b = std::floor((maximo[i] - origem[i]) / espaco[i] + 1e-6);
        voi[2 * i] = static_cast<int>(std::max<double>(a, extensao[2 * i]));
        voi[2 * i + 1] = static_cast<int>(std::min<double>(b, extensao[2 * i + 1]));
        // A box that lies outside the image, or between two voxel centres, leaves an empty range.
        if (voi[2 * i] > voi[2 * i + 1]) return false;
    }
    vtkNew<vtkExtractVOI> extrair;
    extrair->SetInputData(fonte);
    extrair->SetVOI(voi);
    extrair->Update();
    auto recorte = vtkSmartPointer<vtkImageData>::New();
    recorte->DeepCopy(extrair->GetOutput());
    if (recorte->GetNumberOfPoints() == 0) return false;
    // Assigned before the call below, so definirEntrada3d sees the uncut input and marks the edit.
    imagemOriginal = recorte;
    definirEntrada3d(imagemOriginal, true);
    for (CCorte2d* v : {cortes->axial, cortes->sagital, cortes->coronal})
        if (v) v->setImagemMapper(imagemOriginal);
    criarInteracao();
    return true;
}

// --- the second volume ---------------------------------------------------------------------

namespace {

/// The largest mesh volume made: 2^30 voxels (2 GB of int16).
constexpr double kVoxelsMaximosMalha = 1073741824.0;

// Ignores case, so "SCAN.STL" counts as ".stl".
bool terminaEm(const QString& caminho, const char* extensao) {
    return caminho.endsWith(QLatin1String(extensao), Qt::CaseInsensitive);
}

}  // namespace

// Turns a closed surface into voxels of 0.1 mm: 2555 inside, -1024 outside. `saida` is written
// only at the end, so a failure leaves it alone and `erro` carries the reason.
bool CVolume3d::volumeDeMalha(const QString& caminho, int tipoEscalar, vtkImageData* saida, QString* erro) {
    vtkNew<vtkPolyData> malha;
    if (!lerStl(caminho, malha, erro)) return false;
    double l[6];
    malha->GetBounds(l);
    int dim[3];
    double total = 1;
    for (int i = 0; i < 3; ++i) {
        // Rounded up so the grid covers the whole mesh: 12.34 mm gives 124 voxels.
        const double n = std::ceil((l[2 * i + 1] - l[2 * i]) / 0.1);
        // A flat mesh gives 0 here and an empty one, whose bounds are inverted, a negative count.
        // Bounds that are not finite are caught too.
        if (!std::isfinite(n) || n < 1) {
            if (erro) *erro = QStringLiteral("the mesh %1 has no extent").arg(caminho);
            return false;
        }
        total *= n;
        // Leaves before the cast, so a count too large for int is not converted. The sizes left
        // unset are not used, because the test below returns.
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
    // The origin is the centre of the first voxel, hence half a voxel in: that voxel then spans
    // the mesh's lower bound to 0.1 mm beyond it.
    imagem->SetOrigin(l[0] + 0.05, l[2] + 0.05, l[4] + 0.05);
    imagem->AllocateScalars(tipoEscalar, 1);
    vtkDataArray* escalares = imagem->GetPointData()->GetScalars();
    // The whole grid starts with the inside value; the stencil then overwrites what lies outside
    // the mesh.
    for (int c = 0; c < escalares->GetNumberOfComponents(); ++c) escalares->FillComponent(c, 2555);
    vtkNew<vtkPolyDataToImageStencil> estencil;
    estencil->SetInputData(malha);
    // The stencil has to share the image's origin, spacing and extent, or the mesh would be cut
    // out at a shifted place.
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

// Reads a second image, by file extension with DICOM as the fallback, and shows it beside the
// first in the 3D pane and slice views. The study's members for the second volume are set only
// after the read succeeds.
bool CVolume3d::abrirSegundoVolume(const QString& caminho, const QString& escolhido) {
    if (!volumeCTR) return false;
    auto imagem = vtkSmartPointer<vtkImageData>::New();
    QString erro;
    bool lido = false;
    // Files from outside pass our checked readers; DICOM goes through the guard.
    if (terminaEm(caminho, ".dquz")) {
        lido = ozra::volume::lerMetaImage(caminho, imagem, &erro);
    } else if (terminaEm(caminho, ".dfx")) {
        lido = ozra::volume::lerImagemXml(caminho, imagem, &erro);
    } else if (terminaEm(caminho, ".stl")) {
        // The mesh takes the scalar type of the open image, or short when there is none.
        vtkImageData* atual = volumeCTR->imagemAtual();
        lido = volumeDeMalha(caminho, atual ? atual->GetScalarType() : VTK_SHORT, imagem, &erro);
    } else {
        lido = abrirDicom(volumeCTR, caminho, false, imagem);
        if (!lido) erro = volumeCTR->ultimoErro;
    }
    // A reader that reports success but delivers no points is treated as a failure too.
    if (!lido || imagem->GetNumberOfPoints() == 0) {
        // The study stays as it was (an empty second volume would replace
        // the one open and blank the slice views' second image); the user
        // learns which file failed.
        const bool outro = !escolhido.isEmpty() && escolhido != caminho;
        const QString texto = textoIdioma(QStringLiteral("Não foi possível ler o segundo volume:\n"),
                                          QStringLiteral("The second volume could not be read:\n")) +
                              (outro ? escolhido + QStringLiteral("\n") : QString()) + caminho +
                              (erro.isEmpty() ? QString() : QStringLiteral("\n") + erro);
        gravarLog(texto);
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Aviso;
        m.titulo = QStringLiteral("QUZ Software");
        m.texto = texto;
        if (CInteracaoUsuario* i = CInteracaoUsuario::atual()) i->mostrar(m);
        return false;
    }
    // The mapper must exist before the volume is tied to it; ajustarEscalaImagem then gives it the
    // image, possibly resampled.
    volumeCTR->mapperVolume2 = vtkSmartPointer<vtkSmartVolumeMapper>::New();
    ajustarEscalaImagem(imagem);
    volumeCTR->volume2 = vtkSmartPointer<vtkVolume>::New();
    volumeCTR->volume2->SetMapper(volumeCTR->mapperVolume2);
    if (renderizador) renderizador->AddVolume(volumeCTR->volume2);
    aplicarCamadas(false, true, true, false);
    if (volumeCTR->elementos) volumeCTR->elementos->adicionarVolume(volumeCTR->volume2, QStringLiteral("Volume2"));
    return true;
}

// Offers to resample the second image to the first one's voxel size, then feeds it to the second
// mapper and the slice views whatever the answer. The resampling changes the caller's image in
// place.
void CVolume3d::ajustarEscalaImagem(vtkImageData* imagem) {
    if (!imagem || !volumeCTR) return;
    vtkImageData* atual = volumeCTR->imagemAtual();
    // Ratio of the x spacings, new to current, also used as the magnification on all three axes. A
    // new image at 0.4 against 0.2 gives 2: twice the samples, so its spacing becomes 0.2. A ratio
    // of 0 means there is nothing to compare with, and no question is asked.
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
        // Without an interaction object nobody can be asked, and the image keeps its own scale.
        if (i && i->mostrar(m) == CInteracaoUsuario::Sim) {
            volumeCTR->setProgresso(88);
            vtkNew<vtkImageResample> escala;
            escala->SetInputData(imagem);
            for (int eixo = 0; eixo < 3; ++eixo) escala->SetAxisMagnificationFactor(eixo, r);
            escala->Update();
            // `imagem` is also the filter's input, so the result is copied out before it is
            // written back. The caller's pointer stays the same object.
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
            // The slice position is applied again so that it takes effect on the new image.
            v->setPosicaoCorte(v->posicaoCorte());
        }
}

// Steps between the two volumes. The state is the first image's opacity: with `modo` 1 it goes
// from first to second to an even blend and back, otherwise between first and second. Without a
// second volume it toggles the selected element's visibility instead.
void CVolume3d::alternarVolumes(int modo) {
    if (!volumeCTR) return;
    CCortesMPR* cortes = volumeCTR->cortes;
    vtkImageProperty* p1 = cortes ? cortes->propriedade.Get() : nullptr;
    vtkImageProperty* p2 = cortes ? cortes->propriedade2.Get() : nullptr;
    vtkVolume* primeiro = volumeCTR->volume;
    vtkVolume* segundo = volumeCTR->volume2;
    if (segundo) {
        // Without slice views the first image's opacity is kept here.
        const double opacidade = p1 ? p1->GetOpacity() : m_opacidadePrimeiro;
        // Start of the default step: a blend, or opacity 0 in another mode, returns to the first
        // image alone. From 1 the pair becomes 0 and 1, then 0.5 and 0.5 with `modo` 1, then 1 and
        // 0 again.
        double o1 = 1, o2 = 0;
        if (opacidade >= 0.99) {
            o1 = 0, o2 = 1;
        } else if (opacidade == 0 && modo == 1) {
            o1 = o2 = 0.5;
        }
        if (p1) p1->SetOpacity(o1);
        if (p2) p2->SetOpacity(o2);
        m_opacidadePrimeiro = o1;
        // The 3D volumes are switched on or off, not faded: in the blend both are fully shown.
        if (primeiro) primeiro->SetVisibility(o1 > 0);
        segundo->SetVisibility(o2 > 0);
    } else if (CListaElementos* elementos = volumeCTR->elementos) {
        const int i = volumeCTR->elementoSelecionado;
        if (CAtor* a = elementos->elemento(i); a && a->ator) elementos->setVisibilidade(a, !elementos->visivel(i));
    }
    if (cortes) cortes->renderizarCortes();
    volumeCTR->renderizar3d();
}

// Makes the 3D pane look from where the slice view looks. The parallel scale is not copied.
// Nothing is rendered here, so the caller has to do it.
void CVolume3d::copiarCameraCorte(CCorte2d* corte) {
    if (!corte || !corte->renderer || !renderizador) return;
    vtkCamera* origem = corte->renderer->GetActiveCamera();
    vtkCamera* destino = renderizador->GetActiveCamera();
    if (!origem || !destino) return;
    destino->SetPosition(origem->GetPosition());
    destino->SetFocalPoint(origem->GetFocalPoint());
    destino->SetViewUp(origem->GetViewUp());
    destino->SetRoll(origem->GetRoll());
    // The clipping planes still fit the old position and could cut the volume away, so they are
    // recomputed.
    renderizador->ResetCameraClippingRange();
}

// --- multi volumes, threshold band, 3D panoramic --------------------------------------------

void CVolume3d::obterVolumeMulti(int slot, bool aplicar) {
    if (!volumeCTR || slot < 1 || slot >= CVolumeCTR::kSlotsImagem) return;
    // A reference into the study's slots: assigning to it below fills the slot, and later calls
    // find it there.
    vtkSmartPointer<vtkImageData>& imagem = volumeCTR->imagens[slot];
    if (!imagem) {
        vtkImageData* fonte = volumeCTR->angulado ? volumeCTR->imagemAtual() : volumeCTR->imagemCrua();
        if (!fonte) return;
        volumeCTR->indiceImagem = slot;
        auto nova = vtkSmartPointer<vtkImageData>::New();
        // The slot's file spares the median; it is read by our checked reader.
        const QString arquivo = volumeCTR->caminhoVolumeMulti(slot);
        QString erro;
        // A missing file leaves `erro` empty and goes quietly to the median. A file that exists
        // but cannot be read is logged first, then replaced the same way.
        if (!QFileInfo::exists(arquivo) || !ozra::volume::lerMetaImage(arquivo, nova, &erro)) {
            if (!erro.isEmpty()) gravarLog(QStringLiteral("multi volume %1: %2").arg(arquivo, erro));
            vtkNew<vtkImageMedian3D> mediana;
            mediana->SetInputData(fonte);
            // The slot number is the kernel size: slot 3 gives a 3 x 3 x 3 median, so higher slots
            // smooth more and take longer.
            mediana->SetKernelSize(slot, slot, slot);
            mediana->Update();
            nova->DeepCopy(mediana->GetOutput());
        }
        imagem = nova;
    }
    // With `aplicar` false the slot is only prepared; with true its image also becomes the
    // information stage's input.
    if (aplicar) {
        volumeCTR->estagioInformacao->SetInputData(imagem);
        volumeCTR->estagioInformacao->Update();
    }
}

// Shows only the voxels in a value range, in the 3D pane and the slice views. The result goes to
// the resample stage and not to the stage read here, so a new band starts from the unbanded image
// instead of cutting the last result. Types other than 2, 5 and 6 do nothing.
void CVolume3d::aplicarFaixaLimiar(int tipo, double minimo, double maximo, bool usarImagemOriginal) {
    if (!volumeCTR || (tipo != 2 && tipo != 5 && tipo != 6)) return;
    // The image before any band: the band replaces the resample stage's
    // input, so the image it had is kept for the next band.
    if (!m_fonteLimiar) m_fonteLimiar = imagemFonte3d();
    vtkImageData* fonte = m_fonteLimiar;
    // When the caller does not ask for the original, the information stage's output is used,
    // provided that stage has been given an input.
    if (!usarImagemOriginal && volumeCTR->estagioInformacao->GetNumberOfInputConnections(0) > 0) {
        volumeCTR->estagioInformacao->Update();
        fonte = volumeCTR->estagioInformacao->GetOutput();
    }
    if (!fonte || fonte->GetNumberOfPoints() == 0) return;
    // Voxels outside the kept range become 0: 2 the range, 5 from the lower
    // value up ("Acima"), 6 up to the upper value ("Abaixo").
    vtkNew<vtkImageThreshold> limiar;
    limiar->SetInputData(fonte);
    if (tipo == 2)
        limiar->ThresholdBetween(minimo, maximo);
    else if (tipo == 5)
        limiar->ThresholdByUpper(minimo);
    else
        limiar->ThresholdByLower(maximo);
    // Kept voxels retain their value and the limits themselves are included. For type 2 from 300
    // to 1200, 300 stays 300, while 299, 1500 and -500 become 0.
    limiar->ReplaceInOff();
    limiar->ReplaceOutOn();
    limiar->SetOutValue(0);
    limiar->Update();
    auto resultado = vtkSmartPointer<vtkImageData>::New();
    resultado->DeepCopy(limiar->GetOutput());
    if (!volumeCTR->reamostragem) volumeCTR->reamostragem = vtkSmartPointer<vtkReamostragemDireta>::New();
    // Once this stage has an input, entradaCortes prefers it for level 0, so the slice views get
    // the banded image there too.
    volumeCTR->reamostragem->SetInputData(resultado);
    volumeCTR->reamostragem->Update();
    if (volumeCTR->mapperVolume) {
        volumeCTR->mapperVolume->SetInputConnection(volumeCTR->reamostragem->GetOutputPort());
        if (volumeCTR->volume) volumeCTR->volume->SetMapper(volumeCTR->mapperVolume);
    }
    if (CCortesMPR* cortes = volumeCTR->cortes) {
        for (CCorte2d* v : {cortes->axial, cortes->coronal, cortes->sagital})
            if (v && v->mapper) v->mapper->SetInputConnection(volumeCTR->reamostragem->GetOutputPort());
        volumeCTR->renderizar3d();
        cortes->renderizarCortes();
    } else {
        volumeCTR->renderizar3d();
    }
}

// Type 1 unrolls the volume along a curve into a flat image: columns follow the curve, rows go
// across it, and z stays the height. Type 0 restores the normal 3D input, and other values do
// nothing.
void CVolume3d::pan3d(int tipo) {
    if (tipo == 0) {
        setResolucao3d(0, 0);
        return;
    }
    if (tipo != 1 || !volumeCTR) return;
    CListaElementos* elementos = volumeCTR->elementos;
    vtkImageData* atual = volumeCTR->imagemAtual();
    int indice = elementos ? elementos->buscarPorPrefixo(QStringLiteral("Maxila")) : -1;
    // Without a matching name, the last element that has a curve is taken. Index 0 is not accepted
    // in either search.
    if (indice < 1 && elementos) {
        indice = -1;
        for (int i = elementos->elementos.size() - 1; i >= 1; --i)
            if (CAtor* a = elementos->elementos.at(i); a && a->curva) {
                indice = i;
                break;
            }
    }
    CAtor* curva = indice >= 1 && elementos ? elementos->elemento(indice) : nullptr;
    // Without a usable curve or image no panoramic is built, but the filter at the end is still
    // loaded and the window rendered.
    if (curva && curva->curva && atual && atual->GetNumberOfPoints() > 0) {
        const double* e = atual->GetSpacing();
        const double* o = atual->GetOrigin();
        const int* ext = atual->GetExtent();
        const double s = e[0], sy = e[1];
        vtkNew<vtkPolyData> linha;
        elementos->gerarCurva(curva, linha, 217);
        const double comprimento = comprimentoCaminho(linha);
        if (linha->GetNumberOfPoints() > 1 && comprimento > 0 && s > 0 && sy > 0) {
            vtkNew<vtkPath2> caminho;
            caminho->setEntrada(linha);
            caminho->atualizar(false);
            caminho->ajustarNormal();
            // The height of the band: the curve's middle.
            double j0[3];
            caminho->pontoNoParametro(0.5 * comprimento, j0);
            const double zc = j0[2];
            // One column per voxel width along the curve: 120 mm at a spacing of 0.25 gives 480.
            const int colunas = static_cast<int>(comprimento / s);
            auto pan = vtkSmartPointer<vtkImageData>::New();
            pan->SetSpacing(e[0], e[1], e[2]);
            pan->SetOrigin(o);
            // The height band runs 20 mm below and above the curve's middle. With the middle at 30
            // and spacing 0.25, k goes from 40 to 200.
            pan->SetExtent(0, colunas + 1, 0, 121, static_cast<int>((zc - 20) / s), static_cast<int>((zc + 20) / s));
            pan->AllocateScalars(atual->GetScalarType(), 1);
            // Voxels that get no sample are 0.
            pan->GetPointData()->GetScalars()->Fill(0);
            const int* pe = pan->GetExtent();
            for (int j = 0; j < colunas; ++j) {
                double p[3];
                // Columns advance by distance along the curve, not by curve sample, so they are
                // evenly spaced however the nodes lie.
                caminho->pontoNoParametro(j * s, p);
                const double* u = caminho->vetorDirecao(4);
                const double uvx = u[0], uvy = u[1], uvz = u[2];
                const int x = static_cast<int>((p[0] - o[0]) / s), w = static_cast<int>((p[1] - o[1]) / sy);
                for (int k = pe[4]; k < pe[5]; ++k)
                    for (int t = -60; t < 60; ++t) {
                        const int fx = static_cast<int>(x + t * uvx), fy = static_cast<int>(w + t * uvy),
                                  fz = static_cast<int>(k + t * uvz);
                        // Only inside the image: a curve near the edge reads nothing outside it.
                        if (fx <= 0 || fy <= 0 || fz <= 0 || fx > ext[1] || fy > ext[3] || fz > ext[5]) continue;
                        // Row 60 holds the samples on the curve itself (t = 0); t = -60 goes to
                        // row 120 and t = 59 to row 1.
                        pan->SetScalarComponentFromDouble(j, 60 - t, k, 0,
                                                          atual->GetScalarComponentAsDouble(fx, fy, fz, 0));
                    }
            }
            pan->Modified();
            copiaEditada = copiaProfunda(pan);
            // Only the edited image is replaced. imagemOriginal stays, so a later crop still
            // starts from the uncut volume and not from the panoramic.
            imagemEditada = pan;
            if (volumeCTR->mapperVolume) volumeCTR->mapperVolume->SetInputData(pan);
            if (CCortesMPR* cortes = volumeCTR->cortes) {
                if (CCorte2d* v = cortes->coronal) {
                    // The coronal view alone receives the panoramic, set to the row on the curve.
                    // The other two keep their image and move to the curve's middle point.
                    v->setImagemMapper(pan);
                    v->setPosicaoCorte(60 * s);
                    v->renderizar();
                }
                if (CCorte2d* v = cortes->sagital) {
                    v->setPosicaoCorte(j0[0]);
                    v->renderizar();
                }
                if (CCorte2d* v = cortes->axial) {
                    v->setPosicaoCorte(j0[2]);
                    v->renderizar();
                }
                cortes->resetarCameras();
                cortes->renderizarCortes();
            }
        }
    }
    carregarFiltroEm(caminhoDados(QStringLiteral("filtros/flt020.flt")), volumePrincipal());
    if (janela) janela->Render();
}
