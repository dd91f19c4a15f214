#pragma once
// The test studies with the real study controller, for the tests of the
// study's library.

#include "app/CConfiguracaoGlobal.h"
#include "support/estudo/EstudoComPontos.h"
#include "volume/CVolumeCTR.h"

inline void publicarEstudoTeste(CVolumeCTR* estudo) {
    configuracaoGlobal()->volumeAtual = estudo;
}

namespace ozra::teste {
using EstudoComPontos = EstudoComPontosDe<CVolumeCTR>;
}
