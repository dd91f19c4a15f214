// The cloud entry points of the main window: the cloud workstation, sending
// the open case to it, the work-order list and the port the work-order
// windows reach the main window by. The workstation is not in this version:
// its entries say so at once, after the warnings the clinician would get
// anyway, and wait for nothing.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CFrmProcessos.h"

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
    // A new window each time, owned by the main window; closing only hides it.
    auto* lista = new CFrmProcessos(this);
    lista->janelaPrincipal = this;
    lista->show();
    lista->modoEnviar();
}

bool QUZ3dView::temEstudoAberto() const {
    return estudo() != nullptr;
}

const RegistroCaso* QUZ3dView::casoAberto() const {
    const CVolumeCTR* e = estudo();
    return e ? e->caso : nullptr;
}

void QUZ3dView::enviarParaCloud() {
    const CVolumeCTR* estudo = this->estudo();
    if (!estudo || !estudo->caso) return;
    if (!trazerWorkstation()) avisarNuvemIndisponivel();
}
