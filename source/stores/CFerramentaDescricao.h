#pragma once
// One drawing tool offered for a description (finding kind): the tool's
// name, its three texts, line thickness, display switches, style name and
// font size. A plain value held in CDescricao::ferramentas.

#include <QString>

struct CFerramentaDescricao {
    QString ferramenta;  ///< tool name (JSON "ferramenta"; older files "nome")
    QString texto;
    QString texto2;
    QString texto3;
    qint32 espessura = 1;
    bool mostrarDente = false;
    bool mostrarGeral = false;
    QString estilo;
    qint32 tamanhoFonte = 8;
};
