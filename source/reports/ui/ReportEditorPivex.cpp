// The report editor's way into the findings view of the attendance and back.
#include "app/Traducao.h"
#include "findings/ReportAttendanceContext.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportFindingsPage.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CPaginaImpressao.h"

#include <QAction>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

/// The view's own actions keep their keys while the window's rest.
bool dentroDaVista(const QObject* o, const QObject* vista) {
    for (; o; o = o->parent())
        if (o == vista) return true;
    return false;
}

}  // namespace

QString ReportEditorWindow::arquivoAchados() const {
    // A document without a file (New, the blank page) has no findings of
    // its own to carry anywhere.
    if (!m_documento || m_documento->caminho.isEmpty()) return QString();
    if (!m_copiaPaciente.isEmpty() && relatorioCompartilhado()) return reportAnnotationsFileFor(m_copiaPaciente);
    return patientAnnotationsFileFor(resolveReportFile(reportReference()), m_pedido.patientPath);
}

ReportAttendanceContext ReportEditorWindow::contextoAtendimento() const {
    ReportAttendanceContext contexto = ReportAttendanceContext::load(m_pedido, reportReference());
    // Once the patient has a copy of the shared report, what is drawn on
    // it is kept beside that copy.
    if (contexto.reportIsShared && !m_copiaPaciente.isEmpty())
        contexto.reportAnnotationsFile = reportAnnotationsFileFor(m_copiaPaciente);
    return contexto;
}

void ReportEditorWindow::openPivex() {
    if (!m_pivex) {
        showStatusMessage(textoIdioma(QStringLiteral("A visão de achados não está disponível nesta versão."),
                                      QStringLiteral("The findings view is not available in this version.")));
        return;
    }
    if (m_pilha->currentWidget() == m_pivex) return;
    m_pivex->setAttendanceContext(contextoAtendimento());
    // Read-only reaches the view with the report: it then never writes it.
    m_pivex->setReport(report(), m_canvas->baseFolder(), relatorioIntocavel());
    m_pivex->reloadFromContext();
    // Set after the reload: the findings the reload announces are the
    // host's already.
    m_pivex->setFindingRemovedHook(m_pedido.removeFinding);
    m_pivex->attachVoiceSearch(m_pedido.createVoiceSearchController);
    m_pivex->setFindingsClearedHook(m_pedido.clearFindings);
    m_pivex->setReferenceKnownHook(m_pedido.hasFindingDrawing);
    m_pivex->setDrawnFindingHook(m_pedido.registerDrawnFinding);
    m_pivex->setToolArmHook(m_pedido.armFindingTool);
    // The view has its own Save, Undo and Delete: the window's would act on
    // the hidden report page, and a key would act twice.
    setShortcutsSuspended(true);
    m_ribbon->hide();
    menuBar()->hide();
    m_pilha->setCurrentWidget(m_pivex);
    m_pivex->setFocus(Qt::OtherFocusReason);
}

void ReportEditorWindow::returnFromPivex() {
    if (!m_pivex || m_pilha->currentWidget() != m_pivex) return;
    const bool imagensDestravadas = m_pivex->hasUnlockedDocumentImages();
    const bool salvo = m_pivex->saveCurrentState();
    setShortcutsSuspended(false);
    mostrarEdicao();
    if (imagensDestravadas && !m_somenteLeitura && relatorioCompartilhado()) {
        // A shared report is not written by the view: the images it moved
        // become changes of the window's document, saved with the patient.
        if (std::unique_ptr<CPaginaImpressao> movido = m_pivex->reportWithUnlockedImages()) {
            const QString copia = m_copiaPaciente;
            setReport(movido.release(), m_pedido);
            m_copiaPaciente = copia;
            m_modificado = true;
            updateWindowTitle();
        }
    } else if (imagensDestravadas && salvo && !m_somenteLeitura) {
        // The view wrote the images it moved into the report file: the
        // window shows that file. Not after a failed save, which would drop
        // the window's own unsaved changes for the old file.
        ReportEditorRequest pedido = m_pedido;
        pedido.reportPath = reportReference();
        openReportFile(pedido, false);
    }
    // No part of the view hands the host its navigation back; the window
    // does it on the way out.
    if (m_pedido.returnToNavigate) m_pedido.returnToNavigate();
}

void ReportEditorWindow::setShortcutsSuspended(bool suspensos) {
    if (suspensos) {
        if (!m_atalhosSuspensos.isEmpty()) return;
        for (QAction* a : findChildren<QAction*>()) {
            if (a->shortcuts().isEmpty() || dentroDaVista(a, m_pivex)) continue;
            m_atalhosSuspensos.insert(a, a->shortcuts());
            a->setShortcuts(QList<QKeySequence>());
        }
        return;
    }
    for (auto it = m_atalhosSuspensos.constBegin(); it != m_atalhosSuspensos.constEnd(); ++it)
        it.key()->setShortcuts(it.value());
    m_atalhosSuspensos.clear();
}
