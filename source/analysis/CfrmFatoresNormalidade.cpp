/*
 * Edits the normal ranges of a factor: the lists for factor, race, sex and table act as one
 * filter, the table shows the ranges that match, and the form edits one of them. A change to the
 * filter ends in ListaParametros, which builds a fresh model, points m_registro at its first range
 * or at a blank one, and fills the form. Writing goes the other way: salvar moves the form and the
 * filter lists into the record, writes its file, then writes the requested copies through
 * gravarCopias. Records on show belong to the current model, while a new one belongs to m_novo, so
 * m_registro never owns what it points at. Saving, deleting and copying to the other sex finish by
 * calling ListaParametros again, because the table is not updated in place.
 */
#include "analysis/CfrmFatoresNormalidade.h"

#include "analysis/FormularioTabela.h"
#include "app/CInteracaoUsuario.h"
#include "app/CamposFixos.h"
#include "app/Traducao.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CRacaPST.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

using namespace ozra::analise;

namespace {

const char* const kTitulo = "Protocolo VOK";

QString titulo() {
    return QString::fromLatin1(kTitulo);
}

/// The range with the other sex: "Feminino" for a sex beginning with "M",
/// "Masculino" for any other.
FatorNormalidade comSexoOposto(FatorNormalidade n) {
    // The parameter is a copy, so the caller's range keeps its sex. "Masculino" becomes
    // "Feminino"; "Feminino" and an empty field both become "Masculino". The id is carried over
    // unchanged, and gravarCopias replaces it before writing.
    definirCampoUtf8(n.sexo, n.sexo[0] == 'M' ? QStringLiteral("Feminino") : QStringLiteral("Masculino"));
    return n;
}

}  // namespace

// Builds the widgets, connects them, and only then loads the lists and the first listing. The
// handlers read the lists, the table and the form, so these must exist before a signal can arrive.
CfrmFatoresNormalidade::CfrmFatoresNormalidade(QWidget* pai) : QMainWindow(pai) {
    // While this is false ListaParametros returns at once, so list signals raised during setup
    // cannot start a listing from half-filled filters.
    m_pronto = false;
    setObjectName(QStringLiteral("frmFatoresNormalidade"));
    setWindowTitle(QStringLiteral("Normalidade"));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* raiz = new QVBoxLayout(central);
    tabWidget = new QTabWidget(central);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    raiz->addWidget(tabWidget);
    tabCadastro = new QWidget();
    tabCadastro->setObjectName(QStringLiteral("tabCadastro"));
    tabWidget->addTab(tabCadastro, QStringLiteral("Cadastro"));
    QWidget* aba = tabCadastro;
    auto* corpo = new QVBoxLayout(aba);

    auto* botoes = new QHBoxLayout();
    btnNovo = new QPushButton(textoIdioma(QStringLiteral("Novo"), QStringLiteral("New")), aba);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnSalvar = new QPushButton(textoIdioma(QStringLiteral("Salvar"), QStringLiteral("Save")), aba);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnCancelar = new QPushButton(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), aba);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton* b : {btnNovo, btnSalvar, btnCancelar}) botoes->addWidget(b);
    botoes->addStretch(1);
    corpo->addLayout(botoes);

    auto* colunas = new QHBoxLayout();
    auto* esquerda = new QVBoxLayout();
    auto* linhaFator = new QHBoxLayout();
    label_22 = novoRotulo(aba, "label_22", QStringLiteral("Fator : "));
    cmbFatores = novaLista(aba, "cmbFatores");
    linhaFator->addWidget(label_22);
    linhaFator->addWidget(cmbFatores, 1);
    esquerda->addLayout(linhaFator);
    auto* linhaBusca = new QHBoxLayout();
    label_6 = novoRotulo(aba, "label_6", QStringLiteral("Nome :"));
    txtBusca = novaCaixa(aba, "txtBusca");
    btnBusca = new QPushButton(textoIdioma(QStringLiteral("Pesquisar Fator"), QStringLiteral("Search Factor")), aba);
    btnBusca->setObjectName(QStringLiteral("btnBusca"));
    btnBusca->setDefault(true);
    linhaBusca->addWidget(label_6);
    linhaBusca->addWidget(txtBusca, 1);
    linhaBusca->addWidget(btnBusca);
    esquerda->addLayout(linhaBusca);
    tableView = new QTableView(aba);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    esquerda->addWidget(tableView, 1);
    label_3 = novoRotulo(aba, "label_3",
                         textoIdioma(QString::fromUtf8("* Nao esqueça de alterar em todos os sexos e raças"),
                                     QStringLiteral("* Do not forget to change it for all sexes and races")));
    esquerda->addWidget(label_3);
    colunas->addLayout(esquerda, 3);

    line = new QFrame(aba);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    colunas->addWidget(line);

    auto* direita = new QVBoxLayout();
    groupBox = new QGroupBox(QStringLiteral(" Detalhes "), aba);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* detalhes = new QFormLayout(groupBox);
    txtId = novaCaixa(groupBox, "txtId");
    // The id is not for typing: mostrarRegistro fills the box and salvar reads it back, which
    // decides the file that gets written.
    txtId->setEnabled(false);
    txtCodigo = novaCaixa(groupBox, "txtCodigo");
    txtDescricao = new QTextEdit(groupBox);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    txtDescricao->setAcceptRichText(false);
    txtIdadeIni = novaCaixa(groupBox, "txtIdadeIni");
    txtIdadeFim = novaCaixa(groupBox, "txtIdadeFim");
    txtValorIni = novaCaixa(groupBox, "txtValorIni");
    txtValorFim = novaCaixa(groupBox, "txtValorFim");
    txtVariacao = novaCaixa(groupBox, "txtVariacao");
    txtNormal = novaCaixa(groupBox, "txtNormal");
    btnCor = new QPushButton(groupBox);
    btnCor->setObjectName(QStringLiteral("btnCor"));
    detalhes->addRow(novoRotulo(groupBox, "label", QStringLiteral("ID :")), txtId);
    detalhes->addRow(novoRotulo(groupBox, "label_31", QStringLiteral("Codigo :")), txtCodigo);
    detalhes->addRow(
        novoRotulo(groupBox, "label_2", textoIdioma(QString::fromUtf8("Descrição :"), QStringLiteral("Description:"))),
        txtDescricao);
    detalhes->addRow(novoRotulo(groupBox, "label_26", QStringLiteral("Idade Inicial :")), txtIdadeIni);
    detalhes->addRow(novoRotulo(groupBox, "label_25", QStringLiteral("Idade Final :")), txtIdadeFim);
    detalhes->addRow(novoRotulo(groupBox, "label_29", QStringLiteral("Valor Inicial :")), txtValorIni);
    detalhes->addRow(novoRotulo(groupBox, "label_30", QStringLiteral("Valor Final :")), txtValorFim);
    detalhes->addRow(
        novoRotulo(groupBox, "label_27", textoIdioma(QString::fromUtf8("Variação :"), QStringLiteral("Variation:"))),
        txtVariacao);
    detalhes->addRow(novoRotulo(groupBox, "label_28", QStringLiteral("Normal :")), txtNormal);
    detalhes->addRow(novoRotulo(groupBox, "label_13", QStringLiteral("Cor :")), btnCor);
    // The details stay locked until a row is clicked or a new range is started; seleciona and novo
    // unlock them. ListaParametros leaves the lock as it finds it.
    groupBox->setEnabled(false);
    direita->addWidget(groupBox);

    groupBox_2 = new QGroupBox(QStringLiteral("Filtros"), aba);
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* filtros = new QFormLayout(groupBox_2);
    cmbRaca = novaLista(groupBox_2, "cmbRaca");
    cmbSexo = novaLista(groupBox_2, "cmbSexo");
    // The chosen text itself is stored in the record and passed to the filter, and comSexoOposto
    // tests its first letter. These entries are therefore not translated, unlike the captions, and
    // renaming one would change what is stored.
    cmbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
    cmbTabela = novaLista(groupBox_2, "cmbTabela");
    // The position is what gets stored in the record's tabela, 0 for the first entry and 1 for
    // "Michigan", so the order of the entries must not change. The caption can be translated
    // freely.
    cmbTabela->addItems(
        {textoIdioma(QString::fromUtf8("Padrão"), QStringLiteral("Default")), QStringLiteral("Michigan")});
    ckbSexoOposto = new QCheckBox(
        textoIdioma(QStringLiteral("Salvar para o sexo oposto"), QStringLiteral("Save for the opposite sex")),
        groupBox_2);
    ckbSexoOposto->setObjectName(QStringLiteral("ckbSexoOposto"));
    ckbTodasRacas = new QCheckBox(
        textoIdioma(QString::fromUtf8("Salvar para todas as Raças"), QStringLiteral("Save for all Races")), groupBox_2);
    ckbTodasRacas->setObjectName(QStringLiteral("ckbTodasRacas"));
    btnClone = new QPushButton(QStringLiteral("Clonar"), groupBox_2);
    btnClone->setObjectName(QStringLiteral("btnClone"));
    btnClone->setDefault(true);
    filtros->addRow(
        novoRotulo(groupBox_2, "label_24", textoIdioma(QString::fromUtf8("Raça :"), QStringLiteral("Race:"))), cmbRaca);
    filtros->addRow(novoRotulo(groupBox_2, "label_23", QStringLiteral("Sexo :")), cmbSexo);
    filtros->addRow(novoRotulo(groupBox_2, "lblPonto3_3", QStringLiteral("Tabela :")), cmbTabela);
    filtros->addRow(ckbSexoOposto);
    filtros->addRow(ckbTodasRacas);
    filtros->addRow(btnClone);
    direita->addWidget(groupBox_2);
    direita->addStretch(1);
    colunas->addLayout(direita, 2);
    corpo->addLayout(colunas, 1);
    setCentralWidget(central);
    resize(1000, 689);

    // The slots are looked up at each call, so an override acts.
    connect(btnSalvar, &QPushButton::pressed, this, [this] { salvar(); });
    connect(btnCancelar, &QPushButton::pressed, this, [this] { cancelar(); });
    connect(btnNovo, &QPushButton::pressed, this, [this] { novo(); });
    connect(btnCor, &QPushButton::pressed, this, [this] { AlteraCor(); });
    connect(btnBusca, &QPushButton::pressed, this, [this] { Buscar(); });
    connect(btnClone, &QPushButton::pressed, this, [this] { clonarFator(); });
    connect(txtBusca, &QLineEdit::returnPressed, this, [this] { Buscar(); });
    // currentIndexChanged is overloaded, and this picks the variant that carries the text. The
    // handlers ignore that text and read the lists again.
    const auto mudou = QOverload<const QString&>::of(&QComboBox::currentIndexChanged);
    connect(cmbFatores, mudou, this, [this](const QString& t) { fatorAlteraIndex(t); });
    connect(cmbRaca, mudou, this, [this](const QString& t) { racaAlteraIndex(t); });
    connect(cmbSexo, mudou, this, [this](const QString& t) { sexoAlteraIndex(t); });
    connect(cmbTabela, mudou, this, [this](const QString& t) { tabelaAlteraIndex(t); });
    // For a table view the point arrives in viewport coordinates, which is why contextMenuEvent
    // maps it through the viewport and not through the view.
    connect(tableView, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) { contextMenuEvent(p); });
    connect(tableView, &QTableView::clicked, this, [this](const QModelIndex& i) { seleciona(i); });

    // The order matters: the listing filters by the current entries of the lists, so those must be
    // loaded first. The column widths come last, since they need a model, and the fixed width of
    // column 1 has to follow the fit to contents or it would be overwritten.
    CarregarFatoresRaca();
    ListaParametros();
    tableView->resizeColumnsToContents();
    tableView->setColumnWidth(1, 280);
}

CfrmFatoresNormalidade::~CfrmFatoresNormalidade() = default;

// Gives the filtered ranges in table order, or an empty list before the first model is set. The
// pointers belong to the model, so they must not be kept past the next ListaParametros.
QList<FatorNormalidade*> CfrmFatoresNormalidade::listados() const {
    return m_normalidades ? m_normalidades->listaFiltrada : QList<FatorNormalidade*>();
}

// Takes over a model created with this window as its parent. The view is moved to the new model
// before the old one is released, and deleteLater puts off the destruction until control is back
// in the event loop, so records of the old model can still be read in the call that replaced it.
// The new model starts without a current row.
void CfrmFatoresNormalidade::trocarModelo(CFatoresNormalidadePST* modelo) {
    tableView->setModel(modelo);
    if (m_normalidades) m_normalidades->deleteLater();
    m_normalidades = modelo;
}

// Reloads factors and races and puts the four filters back on their first entry. It does not
// refresh the table, so a caller has to run ListaParametros afterwards, as the constructor does.
void CfrmFatoresNormalidade::CarregarFatoresRaca() {
    m_pronto = false;
    auto* fatores = new CFatoresPST(this);
    auto* racas = new CRacaPST(this);
    if (m_fatores) m_fatores->deleteLater();
    if (m_racas) m_racas->deleteLater();
    m_fatores = fatores;
    m_racas = racas;
    QList<ItemRegistro> itensFatores, itensRacas;
    for (const CPontoCalculado* f : m_fatores->lista) itensFatores << ItemRegistro(f->textoNome(), f->id);
    for (const Raca* r : m_racas->lista) itensRacas << ItemRegistro(r->textoNome(), r->id);
    preencherListaRegistros(cmbFatores, itensFatores);
    preencherListaRegistros(cmbRaca, itensRacas);
    for (QComboBox* c : {cmbRaca, cmbTabela, cmbFatores, cmbSexo}) {
        // Blocks the signal of each list while it is reset, so four resets do not cause four
        // listings. An empty list gets index -1, meaning no entry.
        const QSignalBlocker bloqueio(c);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    m_pronto = true;
}

// The single place where the filters become a listing. A new model is built on each call, and
// unsaved edits in the form are replaced by the record chosen here.
void CfrmFatoresNormalidade::ListaParametros() {
    if (!m_pronto) return;
    auto* modelo = new CFatoresNormalidadePST(this);
    // A table list without a current entry gives -1, which is raised to 0, the first table; salvar
    // applies the same rule when it stores the value.
    modelo->filtrar(dadoInteiro(cmbFatores), dadoInteiro(cmbRaca), cmbSexo->currentText(),
                    std::max(cmbTabela->currentIndex(), 0));
    trocarModelo(modelo);
    if (!modelo->listaFiltrada.isEmpty()) {
        m_registro = modelo->listaFiltrada.first();
    } else {
        // With no match the form still needs a record to work on. The blank one has no id yet, and
        // saving it creates the first range for the chosen filters.
        m_novo = std::make_unique<FatorNormalidade>();
        m_registro = m_novo.get();
    }
    mostrarRegistro(m_registro);
}

// Shows only the fields of the details group. Factor, race, sex and table are not set from the
// record; salvar takes them from the filter lists. A null record leaves the form as it was.
void CfrmFatoresNormalidade::mostrarRegistro(const FatorNormalidade* registro) {
    if (!registro) return;
    const FatorNormalidade& r = *registro;
    // An id of 0 marks a record not saved yet, and the box then shows the next free id counted
    // from the files. The record itself keeps 0 until salvar reads the box.
    txtId->setText(QString::number(r.id == 0 ? CFatoresNormalidadePST::proximoIdEmDisco() : r.id));
    txtDescricao->setPlainText(textoCampoUtf8(r.descricao));
    txtIdadeIni->setText(textoNumero(r.idadeInicio));
    txtIdadeFim->setText(textoNumero(r.idadeFim));
    txtValorIni->setText(textoNumero(r.valorInicio));
    txtValorFim->setText(textoNumero(r.valorFim));
    txtVariacao->setText(textoCampoUtf8(r.variacao));
    txtNormal->setText(textoCampoUtf8(r.normal));
    txtCodigo->setText(QString::number(r.codigo));
    definirCorBotao(btnCor, r.cor.paraQColor());
}

void CfrmFatoresNormalidade::AlteraCor() {
    escolherCorBotao(btnCor, this);
}

void CfrmFatoresNormalidade::fatorAlteraIndex(const QString&) {
    ListaParametros();
}

void CfrmFatoresNormalidade::racaAlteraIndex(const QString&) {
    ListaParametros();
}

void CfrmFatoresNormalidade::sexoAlteraIndex(const QString&) {
    ListaParametros();
}

void CfrmFatoresNormalidade::tabelaAlteraIndex(const QString&) {
    ListaParametros();
}

// Writes the copies in order under new ids and stops at the first failure. Files already written
// stay, and their paths in gravados let the message name them. In salvar that list starts with the
// main record, so if the second copy fails it holds two paths. A non-empty copias requires
// m_normalidades to be set; callers meet this because their copies come from a listing or, in
// salvar, follow a check.
bool CfrmFatoresNormalidade::gravarCopias(const QList<FatorNormalidade>& copias, QStringList& gravados) {
    for (FatorNormalidade c : copias) {
        // Counted from the files after the one before was written, so the
        // copies of one run take consecutive ids.
        c.id = CFatoresNormalidadePST::proximoIdEmDisco();
        const QString caminho = CFatoresNormalidadePST::caminhoArquivo(c.id);
        if (!m_normalidades->salvar(CFatoresNormalidadePST::nomeArquivo(c.id), c, true)) {
            informarFalhaCopia(caminho, gravados);
            return false;
        }
        gravados << caminho;
    }
    return true;
}

// Writes the record on the form, then the copies asked for by the two check boxes. The main record
// is written first and stays written even if a copy fails; success is reported only when
// everything was written.
void CfrmFatoresNormalidade::salvar() {
    if (!m_registro || !m_normalidades) return;
    FatorNormalidade& r = *m_registro;
    // What the record held, for a write that fails: a listed record is
    // the model's.
    const QByteArray antes = r.paraBytes();
    // A listed record gets its own id back from the box and so keeps its file, while a new one
    // takes the free id shown there.
    r.id = lerInteiro(txtId->text());
    definirCampoUtf8(r.descricao, txtDescricao->toPlainText());
    definirCampoUtf8(r.variacao, txtVariacao->text());
    definirCampoUtf8(r.normal, txtNormal->text());
    r.fator = dadoInteiro(cmbFatores);
    r.raca = dadoInteiro(cmbRaca);
    definirCampoUtf8(r.sexo, cmbSexo->currentText());
    r.tabela = std::max(cmbTabela->currentIndex(), 0);
    r.idadeInicio = lerNumero(txtIdadeIni->text());
    r.idadeFim = lerNumero(txtIdadeFim->text());
    r.valorInicio = lerNumero(txtValorIni->text());
    r.valorFim = lerNumero(txtValorFim->text());
    r.codigo = lerInteiro(txtCodigo->text());
    r.cor = CorBinaria::deQColor(corBotao(btnCor));

    const QString caminho = CFatoresNormalidadePST::caminhoArquivo(r.id);
    if (!m_normalidades->salvar(CFatoresNormalidadePST::nomeArquivo(r.id), r, true)) {
        // The fields were changed in place, so without this the table would go on showing values
        // that never reached the disk. Returning here also keeps the text typed in the form, since
        // no listing is made.
        r.lerBytes(antes.constData(), FatorNormalidade::TAMANHO);
        informarFalhaGravacao(caminho);
        return;
    }
    // The copies are new records every time: an existing range of the other
    // sex or race is never looked up.
    const bool oposto = ckbSexoOposto->isChecked();
    QList<FatorNormalidade> copias;
    // Copies are held by value, so they do not depend on r. With three races and both boxes ticked
    // there is one copy for the other sex, then two for each of the two remaining races: five
    // copies, six files with the record itself.
    if (oposto) copias << comSexoOposto(r);
    if (ckbTodasRacas->isChecked())
        for (const Raca* raca : m_racas->lista) {
            // The record's own race was already written above, and its other-sex copy was added
            // before the loop.
            if (raca->id == r.raca) continue;
            FatorNormalidade c = r;
            c.raca = raca->id;
            copias << c;
            if (oposto) copias << comSexoOposto(c);
        }
    QStringList gravados{caminho};
    const bool copiado = gravarCopias(copias, gravados);
    // Runs after the copies because it replaces the model that writes them and may own r; r must
    // not be used below this point. It runs after a failed copy too, so the table shows what was
    // written.
    ListaParametros();
    if (copiado) informarSalvo(titulo(), AvisoSalvo::Caixa);
}

void CfrmFatoresNormalidade::cancelar() {
    close();
}

// Narrows the factor list to the search result and lists the ranges of the entry that is then
// current. The race, sex and table filters stay as chosen.
void CfrmFatoresNormalidade::Buscar() {
    auto* fatores = new CFatoresPST(this);
    fatores->pesquisar(txtBusca->text());
    if (m_fatores) m_fatores->deleteLater();
    m_fatores = fatores;
    QList<ItemRegistro> itens;
    for (const CPontoCalculado* f : m_fatores->lista) itens << ItemRegistro(f->textoNome(), f->id);
    preencherListaRegistros(cmbFatores, itens);
    ListaParametros();
}

// Starts a blank range under the current filters. Nothing is written until salvar, and a change of
// filter before that drops it from the form.
void CfrmFatoresNormalidade::novo() {
    groupBox->setEnabled(true);
    m_novo = std::make_unique<FatorNormalidade>();
    m_registro = m_novo.get();
    mostrarRegistro(m_registro);
}

void CfrmFatoresNormalidade::setaFator(int fator) {
    {
        // With the signal blocked, the listing is made once by the explicit call below, and it is
        // made even when the factor was already the current entry and no signal would have come.
        const QSignalBlocker bloqueio(cmbFatores);
        selecionarPorDado(cmbFatores, fator);
    }
    ListaParametros();
}

void CfrmFatoresNormalidade::seleciona(const QModelIndex& indice) {
    const QList<FatorNormalidade*> lista = listados();
    // The view shows the model directly, with no sorting layer between, so a row number is also
    // the position in the filtered list. A sorting proxy would break this here and in
    // excluirRegistro.
    if (!indice.isValid() || indice.row() >= lista.size()) return;
    groupBox->setEnabled(true);
    m_registro = lista.at(indice.row());
    mostrarRegistro(m_registro);
}

void CfrmFatoresNormalidade::contextMenuEvent(const QPoint& ponto) {
    QMenu menu(this);
    QAction* excluir = menu.addAction(QStringLiteral("Excluir"));
    QAction* todas = menu.addAction(QStringLiteral("Excluir todas"));
    QAction* copiar = menu.addAction(QStringLiteral("Copiar para sexo oposto"));
    QAction* escolhida = escolherMenuUsuario(&menu, tableView->viewport()->mapToGlobal(ponto));
    if (escolhida == excluir)
        excluirRegistro();
    else if (escolhida == todas)
        excluirTodas();
    else if (escolhida == copiar)
        copiarParaSexoOposto();
}

// Acts on the table's current row, not on the record in the form. A listing starts without a
// current row, so nothing is removed until one is chosen.
void CfrmFatoresNormalidade::excluirRegistro() {
    const QModelIndex atual = tableView->currentIndex();
    const QList<FatorNormalidade*> lista = listados();
    if (!atual.isValid() || atual.row() >= lista.size()) return;
    const QString caminho = CFatoresNormalidadePST::caminhoArquivo(lista.at(atual.row())->id);
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        return;
    }
    ListaParametros();
}

void CfrmFatoresNormalidade::excluirTodas() {
    // Only the ranges that pass the current filters are removed. The first file that cannot be
    // removed ends the loop, and the new listing shows what remains. The listing waits until after
    // the loop because it replaces the model that owns these records.
    for (const FatorNormalidade* n : listados()) {
        const QString caminho = CFatoresNormalidadePST::caminhoArquivo(n->id);
        if (!removerArquivoRegistro(caminho)) {
            informarFalhaExclusao(caminho);
            break;
        }
    }
    ListaParametros();
}

// Copies the whole filtered listing, not just the row under the menu. The sex filter is left
// alone, so the copies appear once the other sex is chosen.
void CfrmFatoresNormalidade::copiarParaSexoOposto() {
    QList<FatorNormalidade> copias;
    for (const FatorNormalidade* n : listados()) copias << comSexoOposto(*n);
    QStringList gravados;
    gravarCopias(copias, gravados);
    ListaParametros();
}

// Copies the ranges of the listed factor to another one picked by name. The current filters only
// supply the source factor; the ranges themselves come from a separate, wider selection.
void CfrmFatoresNormalidade::clonarFator() {
    const QList<FatorNormalidade*> lista = listados();
    if (lista.isEmpty()) {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao, QStringLiteral("Este fator nao possui normalidades!"),
                     titulo());
        return;
    }
    // A fresh model offers the full set of factors, since m_fatores may have been narrowed by
    // Buscar. The factor list in the window is not refilled.
    auto* fatores = new CFatoresPST(this);
    if (m_fatores) m_fatores->deleteLater();
    m_fatores = fatores;
    QStringList nomes;
    for (const CPontoCalculado* f : m_fatores->lista) nomes << f->textoNome();
    std::sort(nomes.begin(), nomes.end());
    CInteracaoUsuario::PedidoItem pedido;
    pedido.pai = this;
    pedido.titulo = QStringLiteral("Selecione o fator");
    pedido.rotulo = QStringLiteral("Fator: ");
    pedido.itens = nomes;
    pedido.atual = 1;
    pedido.editavel = false;
    QString escolhido;
    if (!escolherItemUsuario(pedido, escolhido)) return;
    CPontoCalculado* destino = m_fatores->buscarPorNome(escolhido);
    // Membership in the model's list tells who owns the result: a listed factor belongs to
    // m_fatores and must not be deleted here.
    if (!m_fatores->lista.contains(destino)) {
        // No factor of that name (a new record the caller owns): nothing to
        // clone onto.
        delete destino;
        return;
    }

    // Every range of the factor, of every race, sex and table.
    CFatoresNormalidadePST todas;
    todas.selecionarFator(lista.first()->fator);
    QList<FatorNormalidade> copias;
    for (const FatorNormalidade* n : todas.listaFiltrada) {
        // Race, sex, table and values are kept; only the factor changes here, and gravarCopias
        // assigns the id. The copy is by value because the source records go away with the local
        // model.
        FatorNormalidade c = *n;
        c.fator = destino->id;
        copias << c;
    }
    QStringList gravados;
    if (gravarCopias(copias, gravados))
        mostrarAviso(CInteracaoUsuario::Icone::Informacao, QStringLiteral("Fator clonado com sucesso!"), titulo());
}
