/*
 * Shows the rows of one evaluation in a table, chosen in a combo filled from the open study. A
 * choice goes through relatorioAlteraIndex, which finds the evaluation by its position and passes
 * it to mostrarAvaliacao, which builds a new table model for it. Nothing is shown until the combo
 * changes or mostrarAvaliacao is called from outside.
 */
#include "analysis/CFrmRelatorioFatores.h"

#include "analysis/FormularioTabela.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

CFrmRelatorioFatores::CFrmRelatorioFatores(QWidget* pai) : QMainWindow(pai) {
    setObjectName(QStringLiteral("frmRelatorioFatores"));
    setWindowTitle(QStringLiteral("Form"));
    auto* central = new QWidget(this);
    auto* raiz = new QVBoxLayout(central);
    auto* topo = new QHBoxLayout();
    label = new QLabel(textoIdioma(QString::fromUtf8("Relatório :"), QStringLiteral("Report:")), central);
    label->setObjectName(QStringLiteral("label"));
    cmbRelatorios = new QComboBox(central);
    cmbRelatorios->setObjectName(QStringLiteral("cmbRelatorios"));
    topo->addWidget(label);
    topo->addWidget(cmbRelatorios, 1);
    raiz->addLayout(topo);
    grdLista = new QTableView(central);
    grdLista->setObjectName(QStringLiteral("grdLista"));
    raiz->addWidget(grdLista, 1);
    setCentralWidget(central);
    resize(774, 535);

    CBuildPST* dados = ozra::analise::dadosDoEstudoAberto();
    // With no study open this stays null: the combo is left empty and relatorioAlteraIndex returns
    // at once.
    m_relatorios = dados ? dados->relatorios() : nullptr;
    if (m_relatorios)
        for (const CRelatorios* r : m_relatorios->lista)
            if (r) cmbRelatorios->addItem(r->textoNome(), r->id);
    // Connected after the filling, so the filling shows nothing.
    connect(cmbRelatorios, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            [this](const QString& t) { relatorioAlteraIndex(t); });
}

void CFrmRelatorioFatores::mostrarAvaliacao(CRelatorios* relatorio) {
    if (!relatorio) return;
    // m_modo is read here, so ativarModoDetalhe affects models built after it, not the one already
    // shown. The model is given the address of the evaluation's rows, so the evaluation must
    // outlive it.
    auto* modelo = new CRelatoriosDetalhePST(4, m_modo, this);
    modelo->detalhes = &relatorio->detalhes;
    if (CBuildPST* dados = ozra::analise::dadosDoEstudoAberto()) {
        modelo->normalidades = dados->fatoresNormalidade();
        modelo->fatores = dados->fatores();
    }
    grdLista->setModel(modelo);
    if (m_modelo) m_modelo->deleteLater();
    m_modelo = modelo;
    grdLista->resizeColumnsToContents();
}

void CFrmRelatorioFatores::relatorioAlteraIndex(const QString&) {
    const int i = cmbRelatorios->currentIndex();
    // The combo position doubles as the list position. With 4 entries, 0 to 2 are shown, while 3
    // (the last) and -1 leave the table and title alone.
    if (!m_relatorios || i < 0 || i >= cmbRelatorios->count() - 1 || i >= m_relatorios->lista.size()) return;
    CRelatorios* r = m_relatorios->lista.at(i);
    mostrarAvaliacao(r);
    setWindowTitle(r->textoNome());
}
