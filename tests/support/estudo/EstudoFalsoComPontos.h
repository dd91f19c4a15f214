#pragma once
// The test study with points over the stores' own fake of the open study.

#include "support/estudo/EstudoComPontos.h"
#include "support/estudo/EstudoFalso.h"

namespace ozra::teste {
using EstudoComPontos = EstudoComPontosDe<EstudoFalso>;
}
