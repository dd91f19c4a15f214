#include "servicos/AnonimizacaoDicom.h"

#include "platform/CGuardaDicom.h"

bool anonimizarDicom(const QString& origem, const QString& destino) {
    // The guard logs the reason of a failure; the caller only needs whether
    // the copy exists.
    return ozra::plataforma::CGuardaDicom::compartilhada().anonimizar(origem, destino,
                                                                      QString::fromLatin1(kNomePacienteAnonimo));
}
