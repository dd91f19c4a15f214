// The cloud entry points of the main window: the cloud workstation (brought
// to the front, or made), sending the open case to it, the work-order list,
// the port the work-order windows reach the main window by, and the hidden
// back end the workstation drives (a work-order list made for it).

#include "mainwindow/ui/NuvemJanela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/Log.h"
#include "app/PerfilDisplay.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "cloud/ui/CChatWidget.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/RetaguardaNuvem.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CFases.h"
#include "stores/Filtro.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QJsonObject>
#include <QToolButton>
#include "workstation/ui/CFrmProcessos.h"

// Hands over the maker of the hidden work-order list, then fills the hooks through which the cloud
// code reaches the open case. Each case hook receives a widget and casts it to the main window; a
// null or other widget is answered like a window with no study.
void instalarNuvemJanela() {
    instalarRetaguardaNuvem([](QWidget* pai, QWidget* dono) {
        auto* lista = new CFrmProcessos(pai);
        lista->janelaPrincipal = qobject_cast<QUZ3dView*>(dono);
        lista->modoOculto = true;
        lista->exigirVolumeProcessado = true;
        // The hooks capture this guarded pointer by value. Once the list is deleted it turns null,
        // and each hook then does nothing or returns a neutral value instead of touching a dead
        // object.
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
        r.salvarUsuario = [p](bool lembrar) {
            if (p) p->salvarUsuario(lembrar);
        };
        r.irParaPagina = [p](int n) {
            if (p) p->irParaPagina(n);
        };
        // The list counts into an int while the caller holds a qint64, so a local stands between
        // them. On failure the caller's total is left as it was.
        r.consultarTotalProcessos = [p](qint64* total) {
            int t = -1;
            if (!p || !p->consultarTotalProcessos(&t)) return false;
            *total = t;
            return true;
        };
        // Here and in filtroVolume, -1 is the answer when the list is gone.
        r.contarItensPagina = [p](int n) { return p ? p->contarItensPagina(n) : -1; };
        r.filtroVolume = [p] { return p ? p->filtroVolume : -1; };
        r.definirFiltroVolume = [p](int f) {
            if (p) p->filtroVolume = f;
        };
        // Reloading goes through the list's own login click handler.
        r.recarregarLista = [p] {
            if (p) p->btnLoginClick();
        };
        r.montarFiltroLista = [p](int n) { return p ? p->montarFiltroLista(n) : QJsonObject(); };
        return r;
    });  // The open case as the cloud window links it to an appointment.
    // A reference to the shared hook object, so the assignments below reach every later reader of
    // it.
    CasoAbertoNuvem& caso = casoAbertoNuvem();
    caso.pastaEstudo = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        return v ? v->pastaEstudoAberto() : QString();
    };
    caso.registro = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        return v ? v->casoAbertoEditavel() : nullptr;
    };
    // False covers no window, no study and a failed save alike.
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
    // The flag is written on every call, so the caller can tell a missing study from a capture
    // that returned an empty string. It must not be null.
    caso.capturarJanelas = [](QWidget* dono, bool* semEstudo) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        *semEstudo = !v || !v->estudo();
        return *semEstudo ? QString() : v->capturarJanelasEJuntar();
    };
    // The viewing position the chat shares and applies.
    const auto estudoDe = [](QWidget* dono) -> CVolumeCTR* {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        return v ? v->estudo() : nullptr;
    };
    caso.temEstudo = [estudoDe](QWidget* dono) { return estudoDe(dono) != nullptr; };
    // Both outputs are optional. The filter is written only when the 3D volume has filter layers
    // and merging them gives a result; otherwise it stays untouched and the call still returns
    // true. False means only that there is no study.
    caso.capturarPosicao = [estudoDe](QWidget* dono, QJsonObject* posicao, QJsonObject* filtro3d) {
        CVolumeCTR* e = estudoDe(dono);
        if (!e) return false;
        CPosicao estado;
        e->capturarEstado(&estado);
        if (posicao) *posicao = estado.paraJson();
        if (filtro3d && e->volume3d && !e->volume3d->camadasFiltro.empty())
            if (const std::unique_ptr<Filtro> junto = e->volume3d->fundirCamadas()) *filtro3d = junto->paraJson();
        return true;
    };
    // Null entries are skipped, so positions here need not match those in filtros3d: for A, null,
    // B the names are A, B, and B sits at 1 instead of 2.
    caso.nomesFiltros3d = [estudoDe](QWidget* dono) {
        QStringList nomes;
        if (CVolumeCTR* e = estudoDe(dono))
            for (const auto& f : e->filtros3d)
                if (f) nomes << f->nome;
        return nomes;
    };
    // Takes ownership: a stored filter belongs to the study, a refused one is destroyed with the
    // parameter. It is only appended here, not applied.
    caso.adicionarFiltro3d = [estudoDe](QWidget* dono, std::unique_ptr<Filtro> filtro) {
        CVolumeCTR* e = estudoDe(dono);
        if (!e || !filtro) return false;
        e->filtros3d.push_back(std::move(filtro));
        return true;
    };
    caso.aplicarPosicao = [](QWidget* dono, const CPosicao& posicao) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        CVolumeCTR* e = v ? v->estudo() : nullptr;
        if (!e) return false;
        v->show();
        v->raise();
        v->activateWindow();
        // A received position never changes the local display profile.
        const std::unique_ptr<PerfilDisplay> perfil =
            e->perfilDisplay ? std::make_unique<PerfilDisplay>(*e->perfilDisplay) : nullptr;
        // The window applies a phase, not a bare position, so a temporary phase is wrapped around
        // a copy and the caller's position is left alone.
        CPosicao estado = posicao;
        CFases fase;
        fase.posicao = &estado;
        static_cast<IEventListener*>(v)->ativaPosicaoGUI(&fase);
        // Activating the position may have changed the study, so it is asked for again. If none is
        // left there is nothing to restore or draw.
        e = v->estudo();
        if (!e) return true;
        // Restored before the two renders below, so that they draw with the local profile.
        if (perfil && e->perfilDisplay) *e->perfilDisplay = *perfil;
        e->renderizar3d();
        if (e->cortes) e->cortes->renderizarCortes();
        return true;
    };
    caso.solumbraAberto = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        return v && v->solumbraEstaAberto();
    };
    // isHidden is true only for a button hidden itself; one inside a window that is not on screen
    // still counts as visible here.
    caso.botaoSolumbraVisivel = [](QWidget* dono) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        auto* botao = v ? v->findChild<QToolButton*>(QStringLiteral("btnSolumbra")) : nullptr;
        return botao && !botao->isHidden();
    };
    caso.garantirSolumbraAberto = [](QWidget* dono) {
        if (auto* v = qobject_cast<QUZ3dView*>(dono)) v->garantirSolumbraAberto();
    };
    caso.aguardarSolumbraPronto = [](QWidget* dono, std::function<void()> pronto) {
        if (auto* v = qobject_cast<QUZ3dView*>(dono)) v->aguardarSolumbraProntoEAplicar(std::move(pronto));
    };
    caso.atualizarSolumbra = [](QWidget* dono, const QString& filtro) {
        auto* v = qobject_cast<QUZ3dView*>(dono);
        if (!v) return;
        static_cast<IEventListener*>(v)->atualizaCameraSolumbra();
        v->sincronizaFiltro3dSolumbra(filtro, 0, 1.0, 0);
    };
}

// Runs the callback at once, before returning. An empty function is skipped, since calling one
// would throw.
void QUZ3dView::aguardarSolumbraProntoEAplicar(std::function<void()> aplicar) {
    if (aplicar) aplicar();
}

void QUZ3dView::garantirSolumbraAberto() {}

void QUZ3dView::sincronizaFiltro3dSolumbra(QString, int, double, int) {}

bool QUZ3dView::solumbraEstaAberto() {
    return false;
}

// Reuses the open workstation or makes a new one. The appointment is opened only when asked for
// and the study's case has a non-blank uuid; a uuid of spaces trims to empty and just opens the
// workstation. qstrnlen stops at the field's size, as the text may fill it without a terminator.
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
    // The constructor may already have left the window waiting to close; it must then be neither
    // used nor shown.
    if (w->fechamentoPendente()) return;
    if (querAtendimento) w->abrirOzraCloud();
    w->show();
}

void QUZ3dView::prepararChatVisualizador() {
    if (m_chat) m_chat->atualizarEstado();
}

// Opens the work-order list in send mode. A study with unsaved changes is refused with a warning;
// having no study does not stop it.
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
    // Set before the list is shown and switched to send mode, so it can already reach the main
    // window in both steps.
    lista->janelaPrincipal = this;
    lista->show();
    lista->modoEnviar();
}

bool QUZ3dView::temEstudoAberto() const {
    return estudo() != nullptr;
}

// Null means either no study or a study without a case.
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

// While this flag is set, abreProcessos refuses to send the study.
void QUZ3dView::marcarEstudoAlterado() {
    if (CVolumeCTR* e = estudo()) e->alterado = true;
}

// Gives the study's own case, not a copy, so edits reach the open study. Ask again rather than
// keep the pointer, as the study may change or close.
RegistroCaso* QUZ3dView::casoAbertoEditavel() {
    CVolumeCTR* e = estudo();
    return e ? e->caso : nullptr;
}

// Does nothing without a study that has a case. A new workstation is shown before the send starts;
// an open one is brought to the front first.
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
