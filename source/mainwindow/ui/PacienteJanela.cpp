#include "mainwindow/ui/PacienteJanela.h"

#include "app/ui/AbridoresJanelas.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CBuildPST.h"
#include "volume/CVolumeCTR.h"
#include "workstation/ui/CfrmPaciente.h"

#include <QPointer>

void instalarCadastroPaciente() {
    abridoresJanelas().cadastroPaciente = [](QWidget* pai, bool preencherDoDicom) -> QWidget* {
        QPointer<QUZ3dView> janela(qobject_cast<QUZ3dView*>(pai));
        LigacoesPaciente l;
        // Each hook asks the window again: the study may change or close
        // while the form is open.
        l.caso = [janela]() -> RegistroCaso* {
            CVolumeCTR* e = janela ? janela->estudo() : nullptr;
            return e ? e->caso : nullptr;
        };
        l.pastaEstudo = [janela] {
            CVolumeCTR* e = janela ? janela->estudo() : nullptr;
            return e ? e->pastaEstudo : QString();
        };
        l.resumoDicom = [janela] {
            const ResumoDicom* r = janela && janela->estudo() ? janela->dados()->resumoDicom() : nullptr;
            return r ? *r : ResumoDicom();
        };
        // The project save tells the user itself which files it could not
        // write.
        l.salvarProjeto = [janela] {
            CVolumeCTR* e = janela ? janela->estudo() : nullptr;
            return e && e->salvarProjeto();
        };
        l.atualizarLegenda = [janela] {
            if (janela) janela->setDadosPacTB();
        };
        l.abrirAparelho = [] { abrirFrmAparelho(); };
        auto* form = new CfrmPaciente(pai, std::move(l));
        if (preencherDoDicom) form->preencherDoDicom();
        return form;
    };
}
