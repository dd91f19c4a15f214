#pragma once
// What the pane and call-back tests share: a fresh start of the settings in
// Portuguese, with the base and data folders under the test's home.

#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"

#include <QDir>

namespace ozra::teste {

inline CConfiguracaoGlobal* prepararPaineis() {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->cacheValores.clear();  // as at a new start of the program
    c->carregarIni();
    c->idioma = "pt-BR";
    c->pastaBase = pastaPessoal() + QStringLiteral("/base");
    c->pastaDados = pastaPessoal() + QStringLiteral("/dados/");
    QDir().mkpath(c->pastaBase);
    QDir().mkpath(c->pastaDados + QStringLiteral("Filtros"));
    return c;
}

}  // namespace ozra::teste
