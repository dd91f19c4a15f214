// The cloud entry points of the main window: the cloud workstation, sending
// the open case to it and the work-order list. Neither window is in this
// version: each entry says so at once, after the warnings the clinician
// would get anyway, and waits for nothing.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "volume/CVolumeCTR.h"

namespace {

/// Brings the cloud workstation to the front; false when none is open.
bool trazerWorkstation() {
    return trazerParaFrente(workstationNuvem());
}

void avisarNuvemIndisponivel() {
    gravarLog(QStringLiteral("[OzraDxViewer] OzraCloud: estacao de trabalho indisponivel nesta versao"));
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("A estação de trabalho OzraCloud não está disponível nesta versão."),
                             QStringLiteral("The OzraCloud workstation is not available in this version.")),
                 QStringLiteral("OzraCloud"));
}

}  // namespace

void QUZ3dView::abrirOzraCloud(bool) {
    // The exam's appointment is the workstation's to open, once there is one.
    if (!trazerWorkstation()) avisarNuvemIndisponivel();
}

void QUZ3dView::abreProcessos() {
    const CVolumeCTR* estudo = this->estudo();
    if (estudo && estudo->alterado) {
        avisoTraduzido(textoIdioma(QStringLiteral("Salve antes de enviar para o OzraCloud server!"),
                                   QStringLiteral("Saving necessary before sending to cloud!")),
                       QString(), QString());
        return;
    }
    gravarLog(QStringLiteral("[OzraDxViewer] Lista de ordens de servico indisponivel nesta versao"));
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("A lista de ordens de serviço não está disponível nesta versão."),
                             QStringLiteral("The work-order list is not available in this version.")));
}

void QUZ3dView::enviarParaCloud() {
    const CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->caso) return;
    if (!trazerWorkstation()) avisarNuvemIndisponivel();
}
