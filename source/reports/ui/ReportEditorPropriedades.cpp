// The report editor window's properties dialog and "Preparar no OzraDx".

#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportPropertiesDialog.h"

#include <QMetaObject>
#include <QWidget>

namespace {

void informar(const QString& pt, const QString& en) {
    mostrarAviso(CInteracaoUsuario::Icone::Informacao, textoIdioma(pt, en),
                 textoIdioma(QStringLiteral("Editor de Relatorios"), QStringLiteral("Report Editor")));
}

}  // namespace

// Values are applied only after the dialog is accepted; a cancel leaves before the document is
// marked as modified. The selection is read again at the end so that the panel and the ribbon show
// the new values.
void ReportEditorWindow::openPropertiesDialog() {
    CDesenho* objeto = m_canvas->selectedObject();
    if (!objeto) return;
    ReportPropertiesDialog dialogo(objeto, m_pedido.patientPath, this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    dialogo.aplicar();
    m_canvas->update();
    markDirty();
    updateSelection(m_canvas->selectedObject());
}

// The steps run from the cheapest refusal to the real work: a path, a host window, the picture's
// state written to disk, and only then the call. The state must be written before the call,
// because the viewer opens the picture with it.
void ReportEditorWindow::openImageInOzra(QString imagePath) {
    if (imagePath.isEmpty()) {
        informar(QStringLiteral("A imagem selecionada nao possui caminho valido para abrir no OzraDx."),
                 QStringLiteral("The selected image does not have a valid path to open in OzraDx."));
        return;
    }
    QWidget* host = m_pedido.parentWidget;
    if (!host) {
        informar(QStringLiteral("Este editor nao esta conectado a uma instancia do OzraDx."),
                 QStringLiteral("This editor is not connected to an instance of OzraDx."));
        return;
    }
    QString erro;
    if (!prepararEstadoNoOzra(m_canvas->selectedObject(), imagePath, m_pedido.patientPath, &erro)) {
        // The viewer would reopen the picture in a state the user did not
        // choose: tell and stop, the old state file kept.
        gravarLog(QStringLiteral("[ReportEditor] Estado da captura nao gravado para %1: %2").arg(imagePath, erro));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nao foi possivel gravar o estado da imagem para o OzraDx: %1"),
                                 QStringLiteral("Could not write the picture's state for OzraDx: %1"))
                         .arg(erro),
                     textoIdioma(QStringLiteral("Editor de Relatorios"), QStringLiteral("Report Editor")));
        return;
    }
    // Asked first, so a host without the slot is told, not a warning logged.
    const bool oferece = host->metaObject()->indexOfSlot("abrirImagemNoOzraDx(QString)") >= 0;
    // The call is queued: the host runs its slot later from the event loop, with its own copy of
    // the path. Success here therefore means that the call was posted, not that the picture was
    // opened. When the slot is missing, invokeMethod is not tried.
    if (!oferece ||
        !QMetaObject::invokeMethod(host, "abrirImagemNoOzraDx", Qt::QueuedConnection, Q_ARG(QString, imagePath)))
        informar(QStringLiteral("A instancia atual do OzraDx nao oferece a acao 'Preparar no OzraDx'."),
                 QStringLiteral("The current OzraDx instance does not offer the 'Prepare in OzraDx' action."));
}
