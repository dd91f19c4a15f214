/*
 * Lists the catalogue's descriptions in a table, narrowed by group and text, and opens, creates or
 * deletes one at a time. The table is only a view: filtrar rebuilds it from the dialog's catalogue
 * copy, and rows lead back to their entry through the reference stored on the name cell. After a
 * save attempt or a successful deletion filtrar runs again, and m_alterado records that something
 * was written. The constructor must build the widgets and create the catalogue before it fills the
 * groups and the table.
 */
#include "reports/ui/ReportPivexDescricoesListDialog.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "reports/ui/GruposDescricoes.h"
#include "reports/ui/ReportPivexDescriptionDialog.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Portuguese comes first here, in the same order as textoIdioma takes it.
QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

/// The row's reference, kept on its name cell.
constexpr int kPapelReferencia = Qt::UserRole + 1;

}  // namespace

ReportPivexDescricoesListDialog::ReportPivexDescricoesListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("pivexDescricoesListDialog"));
    setModal(true);
    setStyleSheet(estiloCatalogoPivex());
    setWindowTitle(t("Descricoes de Laudo", "Report Descriptions"));
    resize(620, 560);
    // The order matters: carregarGrupos needs both the combo box and the catalogue, and filtrar
    // needs the groups too, since it reads the selected one.
    montarInterface();
    m_catalogo = std::make_unique<CCatalogoDescricoes>();
    carregarGrupos();
    filtrar();
}

ReportPivexDescricoesListDialog::~ReportPivexDescricoesListDialog() = default;

void ReportPivexDescricoesListDialog::montarInterface() {
    auto* v = new QVBoxLayout(this);
    auto* linhaGrupo = new QHBoxLayout;
    linhaGrupo->addWidget(new QLabel(t("Grupo:", "Group:"), this));
    m_grupos = new QComboBox(this);
    m_grupos->setObjectName(QStringLiteral("cmbGrupoDescricoes"));
    m_grupos->setMinimumWidth(220);
    linhaGrupo->addWidget(m_grupos);
    linhaGrupo->addStretch();
    v->addLayout(linhaGrupo);

    auto* linhaNome = new QHBoxLayout;
    linhaNome->addWidget(new QLabel(t("Nome:", "Name:"), this));
    m_pesquisa = new QLineEdit(this);
    m_pesquisa->setObjectName(QStringLiteral("txtPesquisaDescricoes"));
    linhaNome->addWidget(m_pesquisa, 1);
    auto* buscar = new QPushButton(t("Buscar", "Search"), this);
    buscar->setObjectName(QStringLiteral("btnBuscarDescricoes"));
    linhaNome->addWidget(buscar);
    v->addLayout(linhaNome);

    m_tabela = new QTableWidget(0, 3, this);
    m_tabela->setObjectName(QStringLiteral("tblDescricoes"));
    m_tabela->setHorizontalHeaderLabels({t("Nome", "Name"), QStringLiteral("Ref"), t("Ordem", "Order")});
    m_tabela->verticalHeader()->hide();
    m_tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One whole row at a time, so currentRow is enough to tell which description to edit or
    // delete.
    m_tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabela->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(m_tabela, 1);

    auto* linhaBotoes = new QHBoxLayout;
    auto* novo = new QPushButton(t("Novo", "New"), this);
    novo->setObjectName(QStringLiteral("btnNovaDescricao"));
    auto* excluir = new QPushButton(t("Excluir", "Delete"), this);
    excluir->setObjectName(QStringLiteral("btnExcluirDescricao"));
    auto* fechar = new QPushButton(t("Fechar", "Close"), this);
    fechar->setObjectName(QStringLiteral("btnFecharDescricoes"));
    linhaBotoes->addWidget(novo);
    linhaBotoes->addWidget(excluir);
    linhaBotoes->addStretch();
    linhaBotoes->addWidget(fechar);
    v->addLayout(linhaBotoes);

    connect(m_grupos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexDescricoesListDialog::onTipoChanged);
    // The table follows each keystroke; the Search button runs the same filter again.
    connect(m_pesquisa, &QLineEdit::textChanged, this, &ReportPivexDescricoesListDialog::filtrar);
    connect(buscar, &QPushButton::clicked, this, &ReportPivexDescricoesListDialog::filtrar);
    connect(novo, &QPushButton::clicked, this, &ReportPivexDescricoesListDialog::novaDescricao);
    connect(excluir, &QPushButton::clicked, this, &ReportPivexDescricoesListDialog::excluirSelecionada);
    // Close ends as Accepted even when nothing changed, so the result code says nothing about
    // changes; `alterado` does.
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_tabela, &QTableWidget::cellDoubleClicked, this, &ReportPivexDescricoesListDialog::editarSelecionada);
}

void ReportPivexDescricoesListDialog::carregarGrupos() {
    // Adding the first entry to an empty combo box changes its index and would run filtrar in the
    // middle of the filling. The constructor filters once afterwards instead.
    const QSignalBlocker bloqueio(m_grupos);
    m_grupos->clear();
    // The value -1 stands for no group filter, as filtrar compares only values from 0 up.
    m_grupos->addItem(t("Todos", "All"), -1);
    acrescentarGruposDescricoes(m_grupos, caminhoDados(QStringLiteral("/grupos.json")), m_catalogo->lista);
    m_grupos->setCurrentIndex(0);
}

void ReportPivexDescricoesListDialog::onTipoChanged(int) {
    filtrar();
}

// Keeps a description when the text occurs in its name or its reference, ignoring case, and the
// chosen group is among its groups. An empty text or "All" switches that half of the test off.
void ReportPivexDescricoesListDialog::filtrar() {
    const QString texto = m_pesquisa->text();
    const int grupo = m_grupos->currentData().toInt();
    // Dropping the rows deletes their items and the selection with them, so no item pointer may be
    // kept across this call.
    m_tabela->setRowCount(0);
    for (const CDescricao& d : m_catalogo->lista) {
        if (!texto.isEmpty() && !d.nome.contains(texto, Qt::CaseInsensitive) &&
            !d.referencia.contains(texto, Qt::CaseInsensitive))
            continue;
        if (grupo >= 0 && !d.grupo.contains(grupo)) continue;
        const int r = m_tabela->rowCount();
        m_tabela->insertRow(r);
        auto* nome = new QTableWidgetItem(d.nome);
        // The edit and delete slots read the reference from here and not from the visible text.
        nome->setData(kPapelReferencia, d.referencia);
        m_tabela->setItem(r, 0, nome);
        m_tabela->setItem(r, 1, new QTableWidgetItem(d.referencia));
        m_tabela->setItem(r, 2, new QTableWidgetItem(QString::number(d.ordem)));
    }
}

void ReportPivexDescricoesListDialog::novaDescricao() {
    abrirDescricao(QString(), true);
}

void ReportPivexDescricoesListDialog::editarSelecionada() {
    const int r = m_tabela->currentRow();
    // With no current row there is nothing to open, and the slot ends quietly.
    QTableWidgetItem* item = r >= 0 ? m_tabela->item(r, 0) : nullptr;
    if (!item) return;
    abrirDescricao(item->data(kPapelReferencia).toString(), false);
}

// Runs the editor on a copy, so cancelling it leaves the catalogue as it was. A new description
// starts from a default-constructed entry and ignores `referencia`.
void ReportPivexDescricoesListDialog::abrirDescricao(const QString& referencia, bool nova) {
    const CDescricao d = nova ? CDescricao() : buscarDescricaoPorNome(m_catalogo->lista, referencia);
    ReportPivexDescriptionDialog dialogo(d, this);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    // The save gets the reference from when the editor opened beside the edited description,
    // because the user may have changed that field.
    QString erro;
    // A save that did not reach the file is told, and the caller is not
    // asked to reload a catalogue that did not change.
    if (!salvarDescricaoCatalogo(*m_catalogo, dialogo.descricao(), dialogo.referenciaInicial(), &erro)) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     t("Falha ao gravar a descricao: %1", "Failed to save the description: %1").arg(erro),
                     t("Descricoes", "Descriptions"));
    } else {
        m_alterado = true;
    }
    // Runs after a failed save too, so the table always shows what the catalogue copy holds now.
    filtrar();
}

void ReportPivexDescricoesListDialog::excluirSelecionada() {
    const int r = m_tabela->currentRow();
    QTableWidgetItem* item = r >= 0 ? m_tabela->item(r, 0) : nullptr;
    if (!item || !m_catalogo) return;
    // Copied out of the item, which filtrar will delete further down.
    const QString referencia = item->data(kPapelReferencia).toString();
    // A row without a reference gives the deletion no key to work with.
    if (referencia.isEmpty()) return;
    if (!perguntarSimNao(t("Excluir a descricao '%1'?", "Delete description '%1'?").arg(referencia), false,
                         t("Descricoes", "Descriptions")))
        return;
    // On failure the table and m_alterado stay untouched, so the caller is not told of a change.
    if (!excluirDescricaoCatalogo(*m_catalogo, referencia)) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     t("Falha ao remover a descricao.", "Failed to remove the description."),
                     t("Descricoes", "Descriptions"));
        return;
    }
    m_alterado = true;
    filtrar();
}
