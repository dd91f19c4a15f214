/*
 * Keeps the workstation's process-wide state in function-local statics, each created on first use
 * and handed out by reference, so callers read and change the same object. The window is held by a
 * QPointer, which turns null when it is deleted; the window functions all start from that
 * registration.
 */
#include "cloud/ui/Workstation.h"

#include "app/ui/Janelas.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/RetaguardaNuvem.h"
#include "cloud/ui/TemposNuvem.h"

QPointer<CfrmProcessosWorkstation>& registroWorkstation() {
    static QPointer<CfrmProcessosWorkstation> janela;
    return janela;
}

CfrmProcessosWorkstation* workstationAtual() {
    return registroWorkstation().data();
}

bool trazerWorkstationParaFrente() {
    return trazerParaFrente(workstationAtual());
}

bool fecharWorkstation() {
    QPointer<CfrmProcessosWorkstation> janela = registroWorkstation();
    if (!janela) return true;
    // A deferred close hides the window and drops the registration; a
    // closed one is deleted later, and the registration is cleared now.
    if (!janela->close()) return false;
    // Closing may have changed the registration, so it is cleared only if it still names this
    // window.
    if (registroWorkstation() == janela) registroWorkstation().clear();
    return true;
}

void fecharWorkstationSemRetorno() {
    fecharWorkstation();
}

bool workstationForaDaLista() {
    // An existing window decides by its current screen; the signed-in flag counts only without
    // one.
    CfrmProcessosWorkstation* j = workstationAtual();
    if (j) return j->telaAtual() != CfrmProcessosWorkstation::Tela::Login;
    return nuvemLogada();
}

bool& nuvemLogada() {
    static bool logada = false;
    return logada;
}

bool& loginAutomaticoNuvemPendente() {
    static bool pendente = false;
    return pendente;
}

SessaoNuvem& sessaoNuvem() {
    static SessaoNuvem s;
    return s;
}

TemposNuvem& temposNuvem() {
    static TemposNuvem t;
    return t;
}

namespace {
FabricaRetaguardaNuvem& fabrica() {
    static FabricaRetaguardaNuvem f;
    return f;
}
}  // namespace

void instalarRetaguardaNuvem(FabricaRetaguardaNuvem f) {
    fabrica() = std::move(f);
}

const FabricaRetaguardaNuvem& fabricaRetaguardaNuvem() {
    return fabrica();
}
