#include "volume/CVolumeCTR.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/Log.h"
#include "drawings/CEditorDesenhos.h"
#include "mainwindow/IEventListener.h"
#include "stores/CBuildPST.h"
#include "stores/EstudoAbertoDicom.h"
#include "stores/RegistroCaso.h"
#include "views/slices/CCortesMPR.h"

namespace {
// The DICOM summary learns about the open study (the one the settings
// object publishes) through this answer; installed once, by the first
// controller.
void ligarResumoDicom() {
    static const bool ligado = [] {
        definirFonteEstudoAbertoDicom([]() -> std::optional<EstudoAbertoDicom> {
            const CVolumeCTR* v = configuracaoGlobal()->volumeAtual;
            if (!v) return std::nullopt;
            EstudoAbertoDicom e;
            e.pastaOrigem = v->pastaEstudo;
            e.pastaEstudo = v->pastaCaso;
            if (v->caso) e.aparelho = ozra::binario::textoCampo(v->caso->aparelho, ozra::binario::Codificacao::Latin1);
            // No volume is loaded by the controller yet: temVolume stays false.
            return e;
        });
        return true;
    }();
    (void)ligado;
}
}  // namespace

CVolumeCTR::CVolumeCTR(CBuildPST* dadosEstudo) : dados(dadosEstudo) {
    ligarResumoDicom();
    if (!dados) {
        m_dadosProprios = std::make_unique<CBuildPST>();
        dados = m_dadosProprios.get();
    }
}

CVolumeCTR::~CVolumeCTR() {
    // A closed study is never left published as the open one.
    if (configuracaoGlobal()->volumeAtual == this) configuracaoGlobal()->volumeAtual = nullptr;
}

void CVolumeCTR::registrar(const QString& mensagem) const {
    if (listener)
        listener->addLog(mensagem, 0);
    else
        gravarLog(mensagem);
}

const QList<CDesenho*>* CVolumeCTR::desenhosConsulta() const {
    return cortes && cortes->editorDesenhos ? &cortes->editorDesenhos->desenhos : nullptr;
}
