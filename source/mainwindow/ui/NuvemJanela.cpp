// The cloud entry points of the main window: the cloud workstation (brought
// to the front, or made), sending the open case to it, and the work-order
// list, which is not in this version and says so.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/RegistroCaso.h"
#include "volume/CVolumeCTR.h"

void QUZ3dView::abrirOzraCloud(bool abrirAtendimentoDoExame) {
    const CVolumeCTR* estudo = this->estudo();
    const bool querAtendimento =
        abrirAtendimentoDoExame && estudo && estudo->caso &&
        !QString::fromLatin1(estudo->caso->uuid, qstrnlen(estudo->caso->uuid, sizeof estudo->caso->uuid))
             .trimmed()
             .isEmpty();
    if (CfrmProcessosWorkstation* w = workstationAtual()) {
        gravarLog(QStringLiteral("[OzraDxViewer] OzraCloud: estacao de trabalho trazida para a frente"));
        trazerWorkstationParaFrente();
        if (querAtendimento) w->abrirOzraCloud();
        return;
    }
    gravarLog(QStringLiteral("[OzraDxViewer] OzraCloud: estacao de trabalho aberta"));
    auto* w = new CfrmProcessosWorkstation(this, 0, false);
    if (w->fechamentoPendente()) return;
    if (querAtendimento) w->abrirOzraCloud();
    w->show();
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
    CfrmProcessosWorkstation* w = workstationAtual();
    if (w) {
        trazerWorkstationParaFrente();
    } else {
        w = new CfrmProcessosWorkstation(this, 0, false);
        w->show();
    }
    w->enviarParaCloud();
}
