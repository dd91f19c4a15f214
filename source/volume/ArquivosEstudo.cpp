// The study's volume exports and the multi-volume slot loader.

#include "volume/CVolumeCTR.h"

#include "app/Log.h"
#include "app/PostagemInterface.h"
#include "platform/BuscaSemCaixa.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/ArquivosVolume.h"
#include "volume/ConstrutorNiveis.h"
#include "volume/IProgressoEstudo.h"
#include "volume/MedianaNivel.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkExtractVOI.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkRenderer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>

#include <algorithm>
#include <cmath>

namespace {

// Exports the study's volumes to files and keeps the image slots 5, 6 and 7 of `imagens` filled,
// from their files or by a median computed in memory. The loader thread never touches `imagens`:
// it appends to `m_carregados` under `m_mutexCarregados`, and `instalarVolumesMulti` moves the
// results over on the caller's thread. The level getters run that step first and wait for the
// loader when the slot they need is still being read.
vtkImageData* entradaMapper(vtkSmartVolumeMapper* m) {
    return m ? vtkImageData::SafeDownCast(m->GetInput()) : nullptr;
}

}  // namespace

bool CVolumeCTR::exportarVolume(const QString& caminho, int nivel, bool original, bool recortar, int tipo) {
    if (tipo == 2) {
        vtkImageData* segundo = entradaMapper(mapperVolume2);
        if (!segundo) return ultimoErro = QStringLiteral("the study has no second volume"), false;
        return ozra::volume::salvarVolumeArquivo(caminho, segundo, nivel, &ultimoErro, callbackProgresso);
    }
    vtkImageData* fonte = original ? imagem2.Get() : imagemAtual();
    if (!fonte || fonte->GetNumberOfPoints() == 0) return ultimoErro = QStringLiteral("the study has no volume"), false;
    auto copia = vtkSmartPointer<vtkImageData>::New();
    copia->DeepCopy(fonte);
    if (recortar && cortes) {
        // `SetVOI` takes min and max axis by axis, hence the index order 0, 2, 1, 3, 4, 5 below.
        const double* c = cortes->caixaRecorte;  // xmin, ymin, xmax, ymax, zmin, zmax
        const double* s = imagemAtual() ? imagemAtual()->GetSpacing() : copia->GetSpacing();
        // Bounds to voxel indexes, truncated towards zero.
        const int voi[6] = {int(std::trunc(c[0] / s[0])), int(std::trunc(c[2] / s[0])), int(std::trunc(c[1] / s[1])),
                            int(std::trunc(c[3] / s[1])), int(std::trunc(c[4] / s[2])), int(std::trunc(c[5] / s[2]))};
        vtkNew<vtkExtractVOI> extrair;
        extrair->SetInputData(copia);
        // The extracted image keeps these indexes as its extent, so its first voxel sits at index
        // times spacing from the origin. With spacing 0.2 and xmin 10.1 the index is 50, and the
        // origin -10.1 set below puts that voxel at -0.1, within one voxel of zero.
        extrair->SetVOI(voi[0], voi[1], voi[2], voi[3], voi[4], voi[5]);
        extrair->Update();
        auto recortada = vtkSmartPointer<vtkImageData>::New();
        recortada->DeepCopy(extrair->GetOutput());
        if (recortada->GetNumberOfPoints() == 0)
            return ultimoErro = QStringLiteral("the crop box holds no voxel"), false;
        // The first extracted voxel at the world origin.
        recortada->SetOrigin(-c[0], -c[1], -c[4]);
        copia = recortada;
    }
    // `nivel` shrinks the image while saving: 3 gives the factor (8 - 3) * 10 / 100 = 0.5 on each
    // axis, and 8 is refused.
    return ozra::volume::salvarVolumeArquivo(caminho, copia, nivel, &ultimoErro, callbackProgresso);
}

bool CVolumeCTR::salvarVolumeStitch(int tipo) {
    if (tipo != 2) return false;
    if (!fixarVolume2(2)) return false;
    // Fetched only after `fixarVolume2` has succeeded, so the mapper's input at that point is what
    // gets saved.
    vtkImageData* segundo = entradaMapper(mapperVolume2);
    if (!segundo) return ultimoErro = QStringLiteral("the study has no second volume"), false;
    // The safe save replaces an older "VolumeStitch.dquz" only once the new
    // one is complete.
    const QString alvo =
        ozra::plataforma::caminhoExistenteOu(QDir(pastaCaso).filePath(QStringLiteral("VolumeStitch.dquz")));
    return ozra::volume::salvarVolumeArquivo(alvo, segundo, 0, &ultimoErro, callbackProgresso);
}

// --- multi-volume slots ------------------------------------------------------

namespace {
// Each number is at once an index into `imagens`, a file name suffix and a median level;
// `salvarVolume` repeats the list as a literal, so change both together.
constexpr int kSlotsMulti[] = {5, 6, 7};
}

// Case number 42 and slot 5 give "42-mquz5.dquz"; without a case the number is 0.
QString CVolumeCTR::caminhoVolumeMulti(int slot) const {
    const QString pasta = pastaVolumesMulti.isEmpty() ? pastaCaso : pastaVolumesMulti;
    const int numero = caso ? caso->seqAtend : 0;
    return ozra::plataforma::caminhoExistenteOu(
        QDir(pasta).filePath(QStringLiteral("%1-mquz%2.dquz").arg(numero).arg(slot)));
}

// True means the load ran or was started, not that a slot was filled: unreadable files are only
// logged.
bool CVolumeCTR::carregarVolumesMulti(int tipo, bool segundoPlano) {
    if (tipo != 2) return false;
    if (m_carregando) {
        if (segundoPlano) return false;  // one load at a time
        aguardarVolumesMulti();
    }
    // A thread that has finished stays joinable, and assigning a new one over it would terminate
    // the program.
    if (m_carregador.joinable()) m_carregador.join();
    QList<QPair<int, QString>> arquivos;
    // The paths are worked out here and copied into the lambda, so the thread does not read the
    // case or folder members.
    for (int s : kSlotsMulti) arquivos.append({s, caminhoVolumeMulti(s)});

    // Reads into images of its own: nothing the views use is touched here.
    auto ler = [this, arquivos] {
        for (const auto& a : arquivos) {
            // Checked only between files, so a stop still waits for the read in progress.
            if (m_pararCarregador) break;
            auto img = vtkSmartPointer<vtkImageData>::New();
            QString erro;
            if (!ozra::volume::lerMetaImage(a.second, img, &erro)) {
                gravarLog(QStringLiteral("Multi-volume slot %1 not loaded: %2").arg(a.first).arg(erro));
                continue;
            }
            std::lock_guard<std::mutex> trava(m_mutexCarregados);
            m_carregados.append({a.first, img});
        }
    };
    // `pararCarregador` leaves this flag set; without the reset the next load would end before its
    // first file.
    m_pararCarregador = false;
    if (!segundoPlano) {
        ler();
        instalarVolumesMulti();
        indiceImagem = 0;
        return true;
    }
    // Set before the thread starts, or the thread's own reset to false could be overwritten.
    m_carregando = true;
    // Guards only the posted call. The thread uses `this` unchecked, so it must be joined before
    // the object goes away.
    std::weak_ptr<int> vivo = m_vivo;
    m_carregador = std::thread([this, ler, vivo] {
        ler();
        m_carregando = false;
        // The images are put in place on the UI thread, if the study still
        // exists when the call runs there.
        ozra::volume::postarNaInterface([this, vivo] {
            if (vivo.lock()) instalarVolumesMulti();
        });
    });
    return true;
}

bool CVolumeCTR::instalarVolumesMulti() {
    QList<QPair<int, vtkSmartPointer<vtkImageData>>> prontos;
    {
        std::lock_guard<std::mutex> trava(m_mutexCarregados);
        prontos.swap(m_carregados);
    }
    // Replaces whatever the slot held and drops its reference, so raw pointers obtained earlier
    // may dangle. No lock covers `imagens`.
    for (const auto& p : prontos) imagens[p.first] = p.second;
    if (!prontos.isEmpty() || !m_carregando) indiceImagem = 0;
    return !prontos.isEmpty();
}

bool CVolumeCTR::carregandoVolumesMulti() const {
    return m_carregando;
}

void CVolumeCTR::aguardarVolumesMulti() {
    // Joining first ensures that everything the thread appended is installed.
    if (m_carregador.joinable()) m_carregador.join();
    instalarVolumesMulti();
}

vtkImageData* CVolumeCTR::imagemNivel(int nivel) {
    nivel = std::clamp(nivel, 0, kSlotsImagem - 1);
    vtkImageData* atual = imagemAtual();
    if (nivel == 0 || !atual || atual->GetNumberOfPoints() == 0) return atual;
    instalarVolumesMulti();
    const bool doCarregador = std::find(std::begin(kSlotsMulti), std::end(kSlotsMulti), nivel) != std::end(kSlotsMulti);
    // Waits for the whole load, not just this slot's file; the result is still null if that file
    // could not be read.
    if (!imagens[nivel] && doCarregador && carregandoVolumesMulti()) aguardarVolumesMulti();
    return imagens[nivel];
}

// `continuar` runs before this returns when the level is ready or is 0; level 0 without an image
// reports false and null, yet the return value is true.
bool CVolumeCTR::pedirNivel(int nivel, const void* dono, std::function<void(bool, vtkImageData*)> continuar) {
    nivel = std::clamp(nivel, 0, kSlotsImagem - 1);
    // A slot the loader reads from its file is not made a second time.
    if (vtkImageData* pronto = imagemNivel(nivel); pronto || nivel == 0) {
        m_niveis->esquecer(dono);
        continuar(pronto != nullptr, pronto);
        return true;
    }
    return m_niveis->pedir(nivel, dono, [continuar](ConstrutorNiveis::Resultado r, vtkImageData* imagem) {
        continuar(r == ConstrutorNiveis::Resultado::Pronto, imagem);
    });
}

int CVolumeCTR::nivelEmConstrucao() const {
    return m_niveis ? m_niveis->emConstrucao() : 0;
}

void CVolumeCTR::salvarVolume(int modo, bool segundoPlano) {
    if (modo != 2) return;
    if (segundoPlano) {
        m_niveis->enfileirar({5, 6, 7});
        return;
    }
    for (int n : kSlotsMulti) {
        vtkImageData* atual = imagemAtual();
        // `imagemNivel` waits for a running load, so a slot read from its file is not computed
        // again.
        if (!atual || imagemNivel(n) || m_niveis->pendente(n)) continue;
        auto feito = vtkSmartPointer<vtkImageData>::New();
        if (ozra::volume::calcularMedianaNivel(atual, n, feito)) imagens[n] = feito;
    }
}

void CVolumeCTR::pararCarregador() {
    // The order matters: clearing before the join would let the thread append images afterwards.
    // Images read but not yet installed are dropped.
    m_pararCarregador = true;
    if (m_carregador.joinable()) m_carregador.join();
    std::lock_guard<std::mutex> trava(m_mutexCarregados);
    m_carregados.clear();
}
