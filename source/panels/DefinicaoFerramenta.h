#pragma once
// One tool of the tools panel (FerramentasWidget): its id (the button is
// "btnFerramenta_" + id; the saved order and selection name it), its two
// labels, its icon resource and what a click runs (empty: nothing).

#include <QString>

#include <functional>

struct DefinicaoFerramenta {
    QString id;
    QString textoPt;
    QString textoEn;
    QString icone;
    std::function<void()> acao;
};
