// Whole-document edits the report editor window runs on the canvas (Clear,
// removing a curve's points) and the undo group of multi-page flows.

#include "reports/ui/ReportCanvas.h"
#include "stores/CPaginaImpressao.h"

void ReportCanvas::beginUndoGroup() {
    if (m_grupoDesfazer++ == 0) m_grupoEmpurrado = false;
}

void ReportCanvas::endUndoGroup() {
    if (m_grupoDesfazer > 0 && --m_grupoDesfazer == 0) m_grupoEmpurrado = false;
}

bool ReportCanvas::removeAllObjects() {
    if (m_somenteLeitura || !m_documento || m_documento->desenhos.isEmpty()) return false;
    pushUndo();
    m_modo = Ocioso;
    m_ativo = -1;
    m_alca = -1;
    m_pontoAgarrado = -1;
    m_curvaEmAndamento = false;
    m_indiceCurva = -1;
    m_desfazerPendente.reset();
    limparSelecao();
    while (!m_documento->desenhos.isEmpty()) removerObjeto(m_documento->desenhos.size() - 1);
    // Objects freed above may have left their addresses in the lock sets.
    m_travadas.clear();
    m_destravadas.clear();
    emit selectionChanged(nullptr);
    emit reportChanged();
    emit editFinished();
    update();
    return true;
}

bool ReportCanvas::removeAuxiliaryPoints() {
    CDesenho* d = selectedObject();
    if (m_somenteLeitura || !d || d->filhos.empty()) return false;
    const int indice = m_selecionado;
    pushUndo();
    d->filhos.clear();
    m_pontoAgarrado = -1;
    m_modo = Ocioso;
    if (m_curvaEmAndamento && m_indiceCurva == indice) {
        m_curvaEmAndamento = false;
        m_indiceCurva = -1;
    }
    limparSelecao();
    emit selectionChanged(nullptr);
    emit reportChanged();
    emit editFinished();
    update();
    return true;
}
