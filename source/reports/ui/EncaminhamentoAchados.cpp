// Findings drawn or removed in the main window's views reach the findings
// view of the current report editor window. The window may have none (an
// installation without the findings view), and there may be no window at
// all: then the notice is dropped, since the view reads the case's findings
// again when it is next entered.
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportFindingsPage.h"

namespace {

ReportFindingsPage* paginaAchadosAtual() {
    ReportEditorWindow* janela = ReportEditorWindow::currentEditor();
    return janela ? janela->findChild<ReportFindingsPage*>() : nullptr;
}

}  // namespace

void ReportEditorWindow::forwardFindingMarked(const QString& descricaoRef, const QString& regiaoRef,
                                              const QString& regiaoLabel) {
    if (ReportFindingsPage* pagina = paginaAchadosAtual())
        pagina->markFindingFromHost(descricaoRef, regiaoRef, regiaoLabel);
}

void ReportEditorWindow::forwardFindingRemoved(const QString& descricaoRef) {
    if (ReportFindingsPage* pagina = paginaAchadosAtual()) pagina->removeFindingFromHost(descricaoRef);
}
