#pragma once
// The scripted user installed as the question seam while it lives.

#include "app/CInteracaoUsuario.h"
#include "app/CInteracaoUsuarioRoteiro.h"

namespace ozra::teste {

struct RoteiroInstalado {
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior;
    RoteiroInstalado() : anterior(CInteracaoUsuario::instalar(&roteiro)) {}
    ~RoteiroInstalado() { CInteracaoUsuario::instalar(anterior); }
};

}  // namespace ozra::teste
