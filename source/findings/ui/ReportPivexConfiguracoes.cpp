// The findings view's settings: what the view reads again when the
// settings dialog was accepted (the dialog writes the main settings
// itself; a rejected one changes nothing), the three zooms, and whether the
// document holds images unlocked for findings.
#include "findings/ui/ReportPivexView.h"

#include "findings/PivexCatalogo.h"
#include "findings/ui/GaleriaOzraViewer.h"
#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexToolsPanel.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportPivexSettingsDialog.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QCheckBox>
#include <QSignalBlocker>

namespace {

/// A zoom setting as a base-10 integer; 0 (applied as 100) when it is no
/// number.
std::int32_t zoomDaConfiguracao(const char* chave) {
    bool ok = false;
    const int v = configuracaoGlobal()->valor(QLatin1String(chave)).trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

int zoomAplicado(std::int32_t valor) {
    return valor > 0 ? valor : 100;
}

}  // namespace

void ReportPivexView::openSettingsDialog() {
    ReportPivexSettingsDialog dialogo(this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    showStoredFindingsOrder();
    if (ReportPivexToolsPanel* f = toolsPanel()) {
        {
            const QSignalBlocker bloqueio(f->autoBoldCheck());
            f->autoBoldCheck()->setChecked(readPivexIniFlag(QStringLiteral("Negrito")));
        }
        syncToolOptions();
    }
    m_contexto.zoomOdonto = zoomDaConfiguracao("ZoomOdonto");
    m_contexto.zoomGallery = zoomDaConfiguracao("ZoomGaleria");
    m_contexto.zoomDocument = zoomDaConfiguracao("ZoomDocumento");
    applyZoomSettings();
    updateFindingsReport();
    emit atalhoMicrofoneAlteradoRequested();
    emit statusMessageRequested(QStringLiteral("Configurações salvas."));
}

void ReportPivexView::applyZoomSettings() {
    if (m_odontograma) m_odontograma->setZoom(zoomAplicado(m_contexto.zoomOdonto));
    if (m_visorGaleria) m_visorGaleria->setZoomPercent(zoomAplicado(m_contexto.zoomGallery));
    if (m_canvas) m_canvas->setZoom(zoomAplicado(m_contexto.zoomDocument));
}
