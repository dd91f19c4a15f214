/*
 * Builds the two-tab window that the table editors share and connects its controls to virtual
 * slots. The constructor creates the widgets first and makes the connections last; user actions
 * then reach the derived editor through those slots. The protected helpers fill the id box, bring
 * the form forward and read ids from the list as it is displayed. An editor must give tableView a
 * model before ids can be read from it.
 */
#include "analysis/CJanelaTabela.h"

#include "analysis/FormularioTabela.h"

#include "app/Traducao.h"

#include <QAbstractItemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

CJanelaTabela::CJanelaTabela(QWidget* pai, const QString& nomeObjeto, const QString& titulo, Lista lista)
    : QMainWindow(pai) {
    setObjectName(nomeObjeto);
    setWindowTitle(titulo);
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* raiz = new QVBoxLayout(central);
    tabWidget = new QTabWidget(central);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    raiz->addWidget(tabWidget);

    // The two pages are made without a parent; addTab hands them to the tab widget, which then
    // owns them.
    tabCadastro = new QWidget();
    tabCadastro->setObjectName(QStringLiteral("tabCadastro"));
    auto* cadastro = new QVBoxLayout(tabCadastro);
    auto* topo = new QFormLayout();
    txtId = new QLineEdit(tabCadastro);
    txtId->setObjectName(QStringLiteral("txtId"));
    // The user cannot type an id: the box changes only from code, and editors read it back when
    // they save.
    txtId->setEnabled(false);
    txtNome = new QLineEdit(tabCadastro);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    topo->addRow(QStringLiteral("ID :"), txtId);
    topo->addRow(QStringLiteral("Nome :"), txtNome);
    cadastro->addLayout(topo);
    // Left empty here and given the stretch, so the rows an editor adds land between the name and
    // the buttons.
    m_area = new QVBoxLayout();
    cadastro->addLayout(m_area, 1);
    auto* botoes = new QHBoxLayout();
    btnNovo = new QPushButton(textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")), tabCadastro);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnSalvar = new QPushButton(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), tabCadastro);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar = new QPushButton(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), tabCadastro);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addStretch(1);
    for (QPushButton* b : {btnNovo, btnSalvar, btnCancelar}) botoes->addWidget(b);
    cadastro->addLayout(botoes);
    tabWidget->addTab(tabCadastro, QStringLiteral("Cadastro"));

    tab_2 = new QWidget();
    tab_2->setObjectName(QStringLiteral("tab_2"));
    auto* listaLayout = new QVBoxLayout(tab_2);
    // Without a search these three pointers stay null, so an editor built with SemBusca must not
    // touch them.
    if (lista == Lista::ComBusca) {
        auto* busca = new QHBoxLayout();
        label_7 = new QLabel(QStringLiteral("Nome :"), tab_2);
        label_7->setObjectName(QStringLiteral("label_7"));
        txtBusca = new QLineEdit(tab_2);
        txtBusca->setObjectName(QStringLiteral("txtBusca"));
        btnBusca = new QPushButton(textoIdioma(QStringLiteral("Buscar"), QStringLiteral("Search")), tab_2);
        btnBusca->setObjectName(QStringLiteral("btnBusca"));
        busca->addWidget(label_7);
        busca->addWidget(txtBusca, 1);
        busca->addWidget(btnBusca);
        listaLayout->addLayout(busca);
    }
    tableView = new QTableView(tab_2);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setAlternatingRowColors(true);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // With this policy the table emits customContextMenuRequested, which the connection below
    // depends on.
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    listaLayout->addWidget(tableView);
    tabWidget->addTab(tab_2, QStringLiteral("Lista"));
    tabWidget->setCurrentWidget(tabCadastro);
    setCentralWidget(central);

    // The slots are looked up at each call, so an editor's overrides act.
    connect(btnSalvar, &QPushButton::pressed, this, [this] { salvar(); });
    connect(btnCancelar, &QPushButton::pressed, this, [this] { cancelar(); });
    connect(btnNovo, &QPushButton::pressed, this, [this] { novo(); });
    // One test covers txtBusca too, as both are created in the same branch.
    if (btnBusca) {
        connect(btnBusca, &QPushButton::pressed, this, [this] { Buscar(); });
        connect(txtBusca, &QLineEdit::returnPressed, this, [this] { Buscar(); });
    }
    connect(tableView, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) { contextMenuEvent(p); });
    connect(tableView, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { seleciona(i); });
}

void CJanelaTabela::cancelar() {
    close();
}

void CJanelaTabela::contextMenuEvent(const QPoint& ponto) {
    // The call is virtual, so the editor's own deletion runs, and only after the menu entry was
    // chosen.
    if (ozra::analise::escolherExcluir(this, tableView, ponto)) excluirRegistro();
}

// Id 0 marks a record not saved yet: mostrarId(0, 8) shows 8, while mostrarId(5, 8) shows 5.
void CJanelaTabela::mostrarId(int id, int proximoLivre) {
    txtId->setText(QString::number(id == 0 ? proximoLivre : id));
}

void CJanelaTabela::selecionarCadastro() {
    tabWidget->setCurrentWidget(tabCadastro);
}

// Asks the model the view holds now, which may be a sorted layer over the editor's store, so the
// id matches the row on screen. Column 0 must hold the id; text that is not a number gives 0.
int CJanelaTabela::idDaLinha(const QModelIndex& indice) const {
    const QAbstractItemModel* m = tableView->model();
    if (!m || !indice.isValid()) return 0;
    return m->data(m->index(indice.row(), 0)).toInt();
}

// On false `*id` is left untouched, so the caller must test the result before using it.
bool CJanelaTabela::idLinhaAtual(int* id) const {
    const QModelIndex i = tableView->currentIndex();
    if (!i.isValid()) return false;
    *id = idDaLinha(i);
    return true;
}
