#pragma once
// What the tests that open studies through the window share.

#include "mainwindow/ui/ApoioPaineis.h"
#include "platform/CGuardaDicom.h"
#include "support/dicom/FabricaDicom.h"

namespace ozra::teste {

/// The settings fresh as for a first open from the window: the panes'
/// start, the real DICOM guard's child, and none of the values an earlier
/// open or test leaves behind (last study, DICOM folder, restart and
/// autosave switches, data service, display profile, advanced open, flip).
inline CConfiguracaoGlobal* prepararAbertura() {
    CConfiguracaoGlobal* c = prepararPaineis();
    ozra::plataforma::CGuardaDicom::definirCaminhoSonda(caminhoSondaDicom());
    for (const char* chave : {"Teste", "UltimoAberto", "pastaDicom", "NaoFechar", "AutoSave", "EnderecoServicoDados",
                              "DisplayPerfilAtual", "abrirAvancado", "FlipZ"})
        c->gravarValor(QString::fromLatin1(chave), QString(), false);
    return c;
}

}  // namespace ozra::teste
