/*
 * Finds the open study by querying the published volume for this interface.
 */
#include "stores/IConsultaEstudo.h"

#include "app/CConfiguracaoGlobal.h"

IConsultaEstudo::~IConsultaEstudo() = default;

IConsultaEstudo* estudoConsultado() {
    return configuracaoGlobal()->volumeAtual.consulta<IConsultaEstudo>();
}
