// The least of the guided implant-guide flow: its start from the implant
// popup, its choices, its steps and its end.

#include "mainwindow/ui/QUZ3dView.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "panels/CElementosWidget.h"
#include "planning/CDlgImportaImplante.h"
#include "planning/GuideCropWidget.h"
#include "ui_QUZ3dView.h"
#include "views/volume3d/CAtor.h"
#include "views/volume3d/CListaElementos.h"
#include "views/volume3d/TiposAtor.h"
#include "volume/CVolumeCTR.h"

#include <QDialog>
#include <QToolButton>

namespace {
/// The step of the flow that places the implant; reaching it ends the flow.
constexpr int kEtapaImplanteGuia = 6;
}  // namespace

void QUZ3dView::iniciarFluxoImplanteGuiado() {
    m_fluxoGuia = FluxoGuia{};
    m_fluxoGuia.ativo = true;
    if (QToolButton* b = ui->widElementos->botaoAdicionarImplante()) b->setChecked(true);
    if (!m_guia) return;
    m_guia->setEnabled(true);
    m_guia->setAvancarHabilitado(false);
    m_guia->show();
}

void QUZ3dView::avancarFluxoGuia() {
    if (!m_fluxoGuia.ativo) return;
    ++m_fluxoGuia.etapa;
    // Each step asks its own choice before the next.
    if (m_guia) m_guia->setAvancarHabilitado(false);
    if (m_fluxoGuia.etapa < kEtapaImplanteGuia) return;
    // The last step: the implant library, opened on its last folder or on
    // the study's image folder; the chosen implant goes into the study,
    // and then the flow ends, accepted or not.
    CVolumeCTR* estudo = configuracaoGlobal()->volumeAtual;
    CDlgImportaImplante dialogo(this);
    dialogo.carregarPastaInicial(
        estudo && !estudo->pastaEstudo.isEmpty() ? estudo->pastaEstudo + QStringLiteral("_imagens") : QString());
    if (executarDialogo(&dialogo) == QDialog::Accepted && estudo && !dialogo.arquivoSelecionado().isEmpty()) {
        const QString arquivo = dialogo.arquivoSelecionado();
        const int selecionado = estudo->elementoSelecionado;
        const CAtor* atual = estudo->elementos ? estudo->elementos->elemento(selecionado) : nullptr;
        if (dialogo.modoSubstituir() && atual && atual->tipo == kTipoAtorCaixa)
            estudo->substituirImplante(selecionado, arquivo);
        else
            estudo->importarImplante(arquivo);
    }
    cancelarRecorteGuia();
}

void QUZ3dView::cancelarRecorteGuia() {
    m_fluxoGuia = FluxoGuia{};
    if (QToolButton* b = ui->widElementos->botaoAdicionarImplante()) b->setChecked(false);
    if (m_guia) m_guia->hide();
}

void QUZ3dView::escolhaFluxoGuia(int& campo, int valor) {
    if (!m_fluxoGuia.ativo) return;
    campo = valor;
    if (m_guia) m_guia->setAvancarHabilitado(valor > 0);
}

void QUZ3dView::selecionarArcadaGuia(int arcada) {
    escolhaFluxoGuia(m_fluxoGuia.arcada, arcada);
}

void QUZ3dView::selecionarModoSelecaoGuia(int modo) {
    escolhaFluxoGuia(m_fluxoGuia.modo, modo);
}

void QUZ3dView::selecionarDenteGuia(int fdiLabel) {
    escolhaFluxoGuia(m_fluxoGuia.dente, fdiLabel);
}

void QUZ3dView::selecionarEtapaChecklistGuia(int etapa) {
    escolhaFluxoGuia(m_fluxoGuia.checklist, etapa);
}
