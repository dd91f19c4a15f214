#pragma once
// The program's settings as a new start of the program reads them, and its
// log, for the tests of the libraries below the window.

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QString>

namespace ozra::teste {

/// The settings object made again in place as a new start of the program
/// makes it (nothing read yet, the base folder under the current HOME); the
/// test main does so for each test's own HOME.
void configuracaoComoNoInicio();

/// The settings read again from the INI, no value cached, once the
/// application is made.
inline CConfiguracaoGlobal* configuracaoNova() {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->cacheValores.clear();
    c->carregarIni();
    return c;
}

/// The program log's text so far.
inline QString textoLog() {
    return QString::fromUtf8(lerArquivo(configuracaoGlobal()->caminhoLog()));
}

}  // namespace ozra::teste
