// The cloud entry points of the main window: the cloud workstation (brought
// to the front, or made), sending the open case to it, the work-order list,
// the port the work-order windows reach the main window by, and the hidden
// back end the workstation drives (a work-order list made for it).

#include "mainwindow/ui/NuvemJanela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "cloud/ui/CChatWidget.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/RetaguardaNuvem.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/RegistroCaso.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CFrmProcessos.h"

void instalarNuvemJanela() {
    instalarRetaguardaNuvem([](QWidget* pai, QWidget* dono) {
        auto* lista = new CFrmProcessos(pai);
        lista->janelaPrincipal = qobject_cast<QUZ3dView*>(dono);
        lista->modoOculto = true;
        lista->exigirVolumeProcessado = true;
        QPointer<CFrmProcessos> p(lista);
        RetaguardaNuvem r;
        r.formulario = lista;
        r.carregarClinicasNuvem = [p] {
            if (p) p->carregarClinicasNuvem();
        };
        r.ultimoErro = [p] { return p ? p->ultimoErro : QString(); };
        r.selecionarClinica = [p](int n) {
            if (p) p->selecionarClinica(n);
        };
        r.salvarUsuario = [p] {
            if (p) p->btnSalvarUserClick();
        };
        r.irParaPagina = [p](int n) {
            if (p) p->irParaPagina(n);
        };
        r.consultarTotalProcessos = [p](qint64* total) {
            int t = -1;
            if (!p || !p->consultarTotalProcessos(&t)) return false;
            *total = t;
            return true;
        };
        r.contarItensPagina = [p](int n) { return p ? p->contarItensPagina(n) : -1; };
        r.filtroVolume = [p] { return p ? p->filtroVolume : -1; };
        r.definirFiltroVolume = [p](int f) {
            if (p) p->filtroVolume = f;
        };
        r.recarregarLista = [p] {
            if (p) p->btnLoginClick();
        };
        r.montarFiltroLista = [p](int n) { return p ? p->montarFiltroLista(n) : QJsonObject(); };
        return r;
    });  // The open case as the cloud window links it to an appointment.
    CasoAbertoNuvem& caso = casoAbertoNuvem();
    caso.pastaEstudo = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        return v ? v->pastaEstudoAberto() : QString();
    };
    caso.registro = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        return v ? v->casoAbertoEditavel() : nullptr;
    };
    caso.salvarProjeto = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        CVolumeCTR* e = v ? v->estudo() : nullptr;
        return e && e->salvarProjeto();
    };
    caso.prepararChat = [](QWidget* dono) {
        if (auto* v = qobject_cast<QUZ3dView*>(dono)) v->prepararChatVisualizador();
    };
    caso.horaEstudo = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        const CVolumeCTR* e = v ? v->estudo() : nullptr;
        return e ? e->horaEstudo : QString();
    };
    caso.capturarJanelas = [](QWidget* dono, bool* semEstudo) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        *semEstudo = !v || !v->estudo();
        return *semEstudo ? QString() : v->capturarJanelasEJuntar();
    };
}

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

void QUZ3dView::prepararChatVisualizador() {
    if (m_chat) m_chat->atualizarEstado();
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

QString QUZ3dView::pastaEstudoAberto() const {
    const CVolumeCTR* e = estudo();
    return e ? e->pastaEstudo : QString();
}

void QUZ3dView::definirPastaEstudoAberto(const QString& pasta) {
    // The case files follow the study into its new folder: a save would
    // otherwise write them beside the folder the study was read from, and
    // the work order's case folder would stay empty.
    if (CVolumeCTR* e = estudo()) e->pastaEstudo = e->pastaCaso = pasta;
}

void QUZ3dView::marcarEstudoAlterado() {
    if (CVolumeCTR* e = estudo()) e->alterado = true;
}

RegistroCaso* QUZ3dView::casoAbertoEditavel() {
    CVolumeCTR* e = estudo();
    return e ? e->caso : nullptr;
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
