/*
 * Turns catalogue entries into rows of three strings and writes them to a table. Both public
 * functions split the search text once, start with the "Nenhum" row, append the matches in
 * catalogue order and pass the rows to preencher, which needs no knowledge of the entry's type.
 */
#include "stores/ui/TabelasCatalogo.h"

#include "app/PesquisaTexto.h"
#include "app/Traducao.h"

#include <QTableWidget>
#include <QTableWidgetItem>

namespace {

// One table row, in column order; chave also becomes the status tip.
struct Linha {
    QString nome;
    QString chave;
    QString ferramenta;
};

void preencher(QTableWidget* tabela, const QList<Linha>& linhas) {
    // clear drops the header labels along with the cells, so they are set again on each filling.
    tabela->clear();
    tabela->setColumnCount(3);
    tabela->setHorizontalHeaderLabels({textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
                                       textoIdioma(QStringLiteral("Abreviado"), QStringLiteral("Abbreviated")),
                                       textoIdioma(QStringLiteral("ferramenta"), QStringLiteral("tool"))});
    tabela->setRowCount(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const Linha& l = linhas.at(i);
        auto* nome = new QTableWidgetItem(l.nome);
        nome->setStatusTip(l.chave);
        auto* chave = new QTableWidgetItem(l.chave);
        chave->setStatusTip(l.chave);
        // The table takes ownership of the items.
        tabela->setItem(i, 0, nome);
        tabela->setItem(i, 1, chave);
        tabela->setItem(i, 2, new QTableWidgetItem(l.ferramenta));
    }
    // This cell exists even when nothing matched, because both callers put "Nenhum" first.
    tabela->setCurrentCell(0, 0);
}

}  // namespace

void preencherTabelaDescricoes(const QList<CDescricao>& lista, QTableWidget* tabela, const QString& pesquisa,
                               bool inteiro) {
    if (!tabela) return;
    const QStringList termos = termosPesquisa(pesquisa, inteiro);
    QList<Linha> linhas{{QStringLiteral("Nenhum"), QString(), QStringLiteral("none")}};
    for (const CDescricao& d : lista) {
        if (contemTodosTermos(termos, d.nome, d.referencia)) linhas.append({d.nome, d.referencia, d.ferramentaPadrao});
    }
    preencher(tabela, linhas);
}

void preencherTabelaRegioes(const QList<CRegiao>& lista, QTableWidget* tabela, const QString& pesquisa, bool inteiro) {
    if (!tabela) return;
    const QStringList termos = termosPesquisa(pesquisa, inteiro);
    QList<Linha> linhas{{QStringLiteral("Nenhum"), QString(), QString()}};
    for (const CRegiao& r : lista) {
        if (contemTodosTermos(termos, r.nome, r.abreviado)) linhas.append({r.nome, r.abreviado, QString()});
    }
    preencher(tabela, linhas);
}
