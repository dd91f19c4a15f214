#pragma once
// Filling the description search window's table from the findings
// catalogue.
//
// The table gets three columns ("Nome"/"Name", "Abreviado"/"Abbreviated",
// "ferramenta"/"tool"); its first row is always the pseudo-entry "Nenhum"
// (none), followed by the entries that hold every search term (termosPesquisa
// and contemTodosTermos: the name folded, the key as given). The cells of the
// first two columns carry the entry's key (reference or abbreviation) as
// their status tip, by which the window picks the chosen entry. Cell (0, 0)
// is made current. Texts are shown as plain text.

#include "stores/CDescricao.h"
#include "stores/CRegiao.h"

#include <QList>
#include <QString>

class QTableWidget;

/// Rows: name, reference and default tool of each matching description.
void preencherTabelaDescricoes(const QList<CDescricao>& lista, QTableWidget* tabela, const QString& pesquisa,
                               bool inteiro);

/// Rows: name and abbreviation of each matching region (third column
/// empty). Used by the search window when no description matched.
void preencherTabelaRegioes(const QList<CRegiao>& lista, QTableWidget* tabela, const QString& pesquisa, bool inteiro);
