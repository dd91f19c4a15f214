// What the study hands over to the window about all its views at once: the
// interaction mode of the 3D and slice views, the volume mappers' render
// mode, the pending description context and the look-ups of the drawings
// that carry a finding.
#include "volume/CVolumeCTR.h"

#include "app/CInteracaoUsuario.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "drawings/CEditorDesenhos.h"
#include "stores/CDesenho.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "views/volume3d/quzVideo.h"
#include "volume/SegmentacaoDentesEstudo.h"

#include <QFile>

#include <vtkInteractorStyleMultiTouchCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSmartPointer.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkVolume.h>
#include <vtkVolumeProperty.h>

namespace {

// Being local, the static is built on first use, so installation works even from another file's
// static initialiser.
SegmentacaoDentesEstudo& segmentacaoInstalada() {
    static SegmentacaoDentesEstudo s;
    return s;
}

}  // namespace

// Replaces both callbacks as a set; references obtained earlier from segmentacaoDentesEstudo see
// the new ones.
void instalarSegmentacaoDentesEstudo(SegmentacaoDentesEstudo s) {
    segmentacaoInstalada() = std::move(s);
}

const SegmentacaoDentesEstudo& segmentacaoDentesEstudo() {
    return segmentacaoInstalada();
}

// Both callbacks must be installed before disponivel is asked, and executar runs only if it
// agrees. Otherwise the user gets a notice and the result is false.
bool CVolumeCTR::segmentarDentes() {
    const SegmentacaoDentesEstudo& s = segmentacaoDentesEstudo();
    if (s.disponivel && s.executar && s.disponivel()) return s.executar(*this);
    avisoTraduzido(textoIdioma(QStringLiteral("Segmentacao dental nao esta disponivel nesta compilacao."),
                               QStringLiteral("Dental segmentation is not available in this build.")),
                   QString(), QString());
    return false;
}

// Mode 0 puts the 3D and slice views in their actor styles, -1 gives the slices a camera style and
// leaves the 3D view alone, and any other value restores the normal interaction of both.
void CVolumeCTR::setModoInteracao(int modo) {
    const QList<CCorte2d*> vistas = cortes ? cortes->cortesLista : QList<CCorte2d*>();
    if (modo == 0) {
        if (volume3d) volume3d->ativarModoAtores();
        for (CCorte2d* v : vistas)
            if (v) v->usarEstiloAtores();
        return;
    }
    if (modo == -1) {
        for (CCorte2d* v : vistas) {
            vtkRenderWindowInteractor* i = v && v->janela ? v->janela->GetInteractor() : nullptr;
            // Each view gets its own style object, since a VTK style serves one interactor at a
            // time. The interactor holds a reference, so the temporary pointer may go.
            if (i) i->SetInteractorStyle(vtkSmartPointer<vtkInteractorStyleMultiTouchCamera>::New());
        }
        return;
    }
    if (volume3d) volume3d->criarInteracao();
    for (CCorte2d* v : vistas)
        if (v) v->restaurarEstilo();
}

namespace {

/// The study volume's own property, or null without a volume.
vtkVolumeProperty* propriedadeVolume(vtkVolume* volume) {
    return volume ? volume->GetProperty() : nullptr;
}

}  // namespace

// Like the four setters after it, this changes component 0 of the property, does nothing without a
// volume and requests no render; the caller has to draw the view.
void CVolumeCTR::setAmbiente(double valor) {
    if (vtkVolumeProperty* p = propriedadeVolume(volume)) p->SetAmbient(0, valor);
}

void CVolumeCTR::setDifuso(double valor) {
    if (vtkVolumeProperty* p = propriedadeVolume(volume)) p->SetDiffuse(0, valor);
}

void CVolumeCTR::setEspecular(double valor) {
    if (vtkVolumeProperty* p = propriedadeVolume(volume)) p->SetSpecular(0, valor);
}

void CVolumeCTR::setPotenciaEspecular(double valor) {
    if (vtkVolumeProperty* p = propriedadeVolume(volume)) p->SetSpecularPower(0, valor);
}

// Opacity is accumulated per this length, so it must be positive; zero or less is ignored and the
// previous distance stays.
void CVolumeCTR::setDistanciaEscalar(double valor) {
    if (valor <= 0) return;
    if (vtkVolumeProperty* p = propriedadeVolume(volume)) p->SetScalarOpacityUnitDistance(0, valor);
}

// Accepts 0, 1, 3 and 4. The first two are swapped against VTK's own numbering: 0 asks for the ray
// cast and 1 for the mapper's default, while 3 and 4 are passed on unchanged.
void CVolumeCTR::setModoRenderizacao(int modo) {
    if (modo == 2 || modo < 0 || modo > 4) return;
    const bool cpu = volume3d && volume3d->rayCastCpu;
    // Both mappers get the same mode, and either may be absent.
    for (vtkSmartVolumeMapper* m : {mapperVolume.Get(), mapperVolume2.Get()}) {
        if (!m) continue;
        if (modo == 1 && cpu)
            // The mapper's own default on a software renderer is its GPU
            // ray caster: the CPU ray cast the 3D view chose stays.
            m->SetRequestedRenderModeToRayCast();
        else if (modo == 1)
            m->SetRequestedRenderModeToDefault();
        else if (modo == 0)
            m->SetRequestedRenderModeToRayCast();
        else
            m->SetRequestedRenderMode(modo);
    }
    renderizar3d();
}

// Leaves the pending flag set, so the context can be read repeatedly. The outputs stay untouched
// when nothing is pending.
bool CVolumeCTR::lerContextoDescricao(QString& chave, QString& grupo, QString& nome) const {
    if (!descricaoPendente) return false;
    chave = descricaoChave;
    grupo = descricaoGrupo;
    nome = descricaoNome;
    return true;
}

// Only the searched tag is trimmed, so " C12 " finds a drawing tagged "c12" but not one whose own
// tag has spaces around it.
bool CVolumeCTR::existeDesenhoComTag(const QString& tag) const {
    const QString t = tag.trimmed();
    const QList<CDesenho*>* desenhos = desenhosConsulta();
    // An empty tag is refused because it would match any drawing without a tag.
    if (t.isEmpty() || !desenhos) return false;
    for (const CDesenho* d : *desenhos)
        if (d && d->tag.compare(t, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool CVolumeCTR::temDesenhoComAchado(const QString& achado) const {
    // The finding reference is what a drawing's tag holds; the panoramic
    // keeps no drawing list of its own in this system, so the slice views'
    // drawings are all there is to look at.
    return existeDesenhoComTag(achado);
}

// Hands the spoken finding over once: the flag is cleared here, so a second call returns false and
// leaves the outputs alone until another finding is set pending.
bool CVolumeCTR::tomarAchadoFaladoPendente(QString& descricao, QString& regiao, QString& dente, QString& trecho,
                                           int& fase) {
    if (!achadoFaladoPendente) return false;
    achadoFaladoPendente = false;
    descricao = achadoFaladoDescricao;
    regiao = achadoFaladoRegiao;
    dente = achadoFaladoDente;
    trecho = achadoFaladoTrecho;
    fase = achadoFaladoFase;
    return true;
}

// Unlike tomarAchadoFaladoPendente, this only looks: the flag stays set and later calls return the
// same finding.
bool CVolumeCTR::achadoDesenhadoPendente(QString& descricao, QString& regiao, QString& rotulo) const {
    if (!achadoDesenhadoFlag) return false;
    descricao = achadoDesenhadoDescricao;
    regiao = achadoDesenhadoRegiao;
    rotulo = achadoDesenhadoRotulo;
    return true;
}

// All settings reach the recorder before gravar starts. The window is looked up on each call, and
// is null without a 3D view. A null file name becomes an empty QString; others are decoded from
// the system's file name encoding.
bool CVolumeCTR::gravarVideo(const char* arquivo, int taxa, int qualidade, int eixoVertical, int quadros) {
    if (!video) return false;
    video->setArquivo(arquivo ? QFile::decodeName(arquivo) : QString());
    video->setRenderWindow(volume3d ? volume3d->janela.Get() : nullptr);
    video->setTaxa(taxa);
    video->setQualidade(qualidade);
    video->setEixoVertical(eixoVertical);
    video->setQuadros(quadros);
    return video->gravar();
}

// Ignored without a recorder or with a null name.
void CVolumeCTR::adicionarFiltroVideo(const char* arquivoFiltro) {
    if (video && arquivoFiltro) video->adicionarFiltro(QFile::decodeName(arquivoFiltro));
}

void CVolumeCTR::adicionarRelatorioVideo(CRelatorios* relatorio) {
    if (video && relatorio) video->adicionarRelatorio(relatorio);
}

void CVolumeCTR::limparFiltrosVideo() {
    if (video) video->limparFiltros();
}

void CVolumeCTR::limparRelatoriosVideo() {
    if (video) video->limparRelatorios();
}

// Returns early when the setting already has this value, which spares a redraw of the views.
void CVolumeCTR::setMostrarTodosPontos(bool mostrar) {
    if (!perfilDisplay || perfilDisplay->mostrarTodosPontos == mostrar) return;
    perfilDisplay->mostrarTodosPontos = mostrar;
    renderizarVistas();
}
