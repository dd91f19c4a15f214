/*
 * Edits one record at a time through m_variavel, which mostrarRegistro sets and salvar writes
 * through. The table and the form share the record objects: seleciona hands a list entry to the
 * form, and salvar changes that same entry in place before writing its file. A record made by novo
 * enters the list only once it is saved and the list is read again. A save or delete that succeeds
 * ends in recarregar, which swaps in a new CVariavelPST, so rows taken before it may no longer
 * match the list.
 */
#include "analysis/CfrmVariavel.h"

#include "analysis/FormularioTabela.h"
#include "stores/ArenaRegistros.h"
#include "stores/CVariavelPST.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

using namespace ozra::analise;

CfrmVariavel::CfrmVariavel(QWidget* pai)
    : CJanelaTabela(pai, QStringLiteral("frmVariavel"), QStringLiteral("Form"), Lista::SemBusca) {
    // A variable has no id: the base's id row is not shown.
    txtId->hide();
    // The caption is a separate widget, so hiding only the box would leave it on the form.
    if (QLabel* l = rotuloDoCampo(txtId)) l->hide();
    label_2 = rotuloDoCampo(txtNome);
    if (label_2) label_2->setObjectName(QStringLiteral("label_2"));
    // Portuguese in both interface languages.
    btnNovo->setText(QStringLiteral("Novo"));
    btnSalvar->setText(QStringLiteral("Salvar"));
    btnCancelar->setText(QStringLiteral("Fechar"));

    QWidget* aba = tabCadastro;
    txtTipo = novaCaixa(aba, "txtTipo");
    txtTipo->setText(QStringLiteral("1"));
    label_3 = new QLabel(QStringLiteral("Tipo :"), aba);
    label_3->setObjectName(QStringLiteral("label_3"));
    auto* campos = new QFormLayout();
    // This addRow overload takes a ready label and sets no buddy, so rotuloDoCampo would not find
    // it; label_3 keeps the pointer instead.
    campos->addRow(label_3, txtTipo);
    areaCadastro()->addLayout(campos);
    areaCadastro()->addStretch(1);
    resize(351, 199);

    // Needs txtTipo to exist already, because recarregar fills the form through mostrarRegistro.
    recarregar();
    tableView->resizeColumnsToContents();
}

void CfrmVariavel::recarregar() {
    CVariavelPST* antigo = m_modelo;
    m_modelo = new CVariavelPST(this);
    tableView->setModel(m_modelo);
    // The records stay: the current record may be one of them.
    if (antigo) antigo->deleteLater();
    mostrarRegistro(m_modelo->lista.isEmpty() ? ArenaRegistros<Variavel>::adotar(new Variavel())
                                              : m_modelo->lista.first());
}

void CfrmVariavel::mostrarRegistro(Variavel* registro) {
    if (!registro) return;
    m_variavel = registro;
    txtNome->setText(registro->textoNome());
    txtTipo->setText(QString::number(registro->tipo));
}

void CfrmVariavel::novo() {
    mostrarRegistro(ArenaRegistros<Variavel>::adotar(new Variavel()));
}

void CfrmVariavel::salvar() {
    if (!m_variavel) return;
    Variavel& v = *m_variavel;
    // What the record held, for a write that fails.
    const QByteArray antes = v.paraBytes();
    // The fields are set before the write because the file name is built from the record's name.
    v.definirNome(txtNome->text());
    v.tipo = lerInteiro(txtTipo->text());
    if (!CVariavelPST::salvarVariavel(CVariavelPST::nomeArquivo(v), v, true)) {
        // Taken before lerBytes brings the old name back, so the message names the file that
        // failed.
        const QString caminho = CVariavelPST::caminhoArquivo(v);
        v.lerBytes(antes.constData(), Variavel::TAMANHO);
        informarFalhaGravacao(caminho);
        return;
    }
    recarregar();
    tableView->resizeColumnsToContents();
    // Titled with the application's display name.
    informarSalvo(QString(), AvisoSalvo::Caixa);
}

void CfrmVariavel::cancelar() {
    CJanelaTabela::cancelar();
}

void CfrmVariavel::seleciona(const QModelIndex& indice) {
    if (!indice.isValid() || indice.row() >= m_modelo->lista.size()) return;
    mostrarRegistro(m_modelo->lista.at(indice.row()));
    selecionarCadastro();
}

void CfrmVariavel::contextMenuEvent(const QPoint& ponto) {
    CJanelaTabela::contextMenuEvent(ponto);
}

void CfrmVariavel::excluirRegistro() {
    const QModelIndex atual = tableView->currentIndex();
    if (!atual.isValid() || atual.row() >= m_modelo->lista.size()) return;
    // The file the listed name makes, inside "Variavel/" whatever the name.
    const QString caminho = CVariavelPST::caminhoArquivo(*m_modelo->lista.at(atual.row()));
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        return;
    }
    recarregar();
}
