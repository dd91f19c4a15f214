#pragma once
// Scripted answers for the dialog tests: a CInteracaoUsuarioRoteiro
// installed for the lifetime of the object, and the settings prepared for
// one interface language with the built-in translation table.

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "support/AmbienteTeste.h"

/// The offscreen platform says so, each time a window is raised or sized.
struct AvisosOffscreen {
    ozra::teste::AvisoEsperado semSuporte{QStringLiteral("This plugin does not support")};
};

struct RoteiroDialogos {
    AvisosOffscreen avisos;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior;

    explicit RoteiroDialogos(const char* idioma = "pt-BR") : anterior(CInteracaoUsuario::instalar(&roteiro)) {
        ozra::teste::aplicacao();
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->carregarIni();
        usarIdioma(idioma);
    }
    ~RoteiroDialogos() { CInteracaoUsuario::instalar(anterior); }

    /// Switches the language and reloads the translation table for it.
    static void usarIdioma(const char* idioma) {
        CConfiguracaoGlobal* c = configuracaoGlobal();
        c->idioma = QString::fromLatin1(idioma);
        c->tabelaTraducao = nullptr;
    }
};
