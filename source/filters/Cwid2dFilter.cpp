/*
 * Makes the 2D filter panel on demand and keeps it in step with the open study. Each show event
 * runs abaMostrada, which resets on a changed study, creates the panel if it can, then reloads its
 * controls and window.
 */
#include "filters/Cwid2dFilter.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/TiposEstudo.h"
#include "filters/CfrmFiltro2d.h"
#include "volume/CVolumeCTR.h"

#include <QVBoxLayout>

Cwid2dFilter::Cwid2dFilter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("wid2dFilter"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void Cwid2dFilter::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    abaMostrada();
}

void Cwid2dFilter::resetar(CVolumeCTR* estudo) {
    m_estudo = estudo;
    if (m_painel) m_painel->resetarParaNovoPaciente();
}

void Cwid2dFilter::abaMostrada() {
    CConfiguracaoGlobal* config = configuracaoGlobal();
    // A study opened since the last showing resets the panel, so that the
    // tab never shows the settings of the study before.
    CVolumeCTR* atual = config->volumeAtual;
    // With no study open, `atual` is null and the remembered study and panel stay as they are.
    if (atual && atual != m_estudo.get()) resetar(atual);
    if (!m_painel) {
        if (!m_estudo || atual != m_estudo.get() || m_estudo->tipoEstudo != kEstudoVolume) return;
        m_painel = new CfrmFiltro2d(this);
        // The layout takes the widget from getJanelaProp, so the panel's own window stays hidden.
        m_painel->hide();
        if (atual) atual->filtro2d = m_painel;
        if (!m_estudo->filtro2d) m_estudo->filtro2d = m_painel;
        m_layout->addWidget(m_painel->getJanelaProp());
    }
    m_painel->carregaProps();
    m_painel->atualizarWL(false);
}
