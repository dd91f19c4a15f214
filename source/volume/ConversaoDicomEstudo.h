#pragma once
// What the shell's conversion window runs (app/ui/IConversaoDicom.h): the
// series split of the record stores and the DICOM import of the study
// (ImportacaoDicom.h). The program installs one at start.

#include "app/ui/IConversaoDicom.h"

class ConversaoDicomEstudo : public IConversaoDicom {
public:
    void separarSeries(const QString& pasta) override;
    /// `arquivos` not 0 asks for the volume files; a failure is logged.
    ResultadoConversaoDicom salvarVolumeInterno(const QString& origem, const QString& destino, int nivel, int arquivos,
                                                bool completo, QProgressDialog* progresso) override;
};
