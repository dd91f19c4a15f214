#pragma once
// The print layouts on offer: the templates of the data folder's
// "Impressao/" (sub-folders included, except those whose name begins with
// ".") and the layouts of the open case's folder.
//
// Template pages are named by their path under "Impressao/" ("a.rel",
// "sub/b.rel") and point to the file there; case pages are named and point
// by the case folder, "/", and the name. The pages carry only `Nome` and
// `caminho`: a caller reads a layout with carregarLayoutImpressao.

#include <QList>
#include <QString>

class CPaginaImpressao;

class ListaImpressao {
public:
    QList<CPaginaImpressao*> modelos;  ///< owned
    QList<CPaginaImpressao*> doCaso;   ///< owned; empty while no study is open

    /// Lists both folders.
    ListaImpressao();
    ~ListaImpressao();
    ListaImpressao(const ListaImpressao&) = delete;
    ListaImpressao& operator=(const ListaImpressao&) = delete;
};
