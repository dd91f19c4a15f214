/*
 * Builds the panel's controls and edits the rows of one evaluation directly in that evaluation's
 * own list, with no working copy in between. `prepararDetalhes` supplies the stores the lists are
 * filled from; `setaRelatorio` then changes the evaluation, and both lead to
 * `ListaRelatorioDetalhe`, which rebuilds the table model and shows the first row. `m_linha` is
 * the row the form belongs to, either one in the list or a new one that joins it on saving. Saving
 * and deleting change the list in memory first, then call `salvaArquivo`, and take the change back
 * if the write fails. After a successful write the rows are listed again and the evaluation editor
 * is refreshed, so the current row can change during a save.
 */
#include "analysis/CfrmRelatoriosDetalhe.h"

#include "analysis/CfrmRelatorios.h"
#include "analysis/FormularioTabela.h"
#include "app/CamposFixos.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/ListaRegistros.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

using namespace ozra::analise;
using ozra::binario::Codificacao;

namespace {

QString textoPonto(const Ponto& p) {
    return ozra::binario::textoCampo(p.nome, Codificacao::Utf8);
}

/// Whether a factor of kind `tipoFator` belongs in an evaluation of kind
/// `tipoRelatorio`: plain factors in a factor table, charts and 3D charts
/// in a chart.
bool fatorDaAvaliacao(int tipoRelatorio, int tipoFator) {
    // Kind 0 pairs only with kind 0; any other evaluation kind counts as a chart. So (0, 0), (1,
    // 1) and (1, 2) fit, while (0, 2), (1, 0) and (1, 3) do not.
    return tipoRelatorio == 0 ? tipoFator == 0 : (tipoFator == 1 || tipoFator == 2);
}

}  // namespace

CfrmRelatoriosDetalhe::CfrmRelatoriosDetalhe(QWidget* pai) : QWidget(pai) {
    setObjectName(QStringLiteral("frmRelatoriosDetalhe"));
    setWindowTitle(textoIdioma(QString::fromUtf8("Detalhes da avaliação"), QStringLiteral("Evaluation details")));
    auto* raiz = new QVBoxLayout(this);

    frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* botoes = new QHBoxLayout(frame);
    btnNovo = new QPushButton(QStringLiteral("Novo"), frame);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnCancelar = new QPushButton(QStringLiteral("Fechar"), frame);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), frame);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    for (QPushButton* b : {btnNovo, btnCancelar, btnSalvar}) botoes->addWidget(b);
    raiz->addWidget(frame);

    auto* escolha = new QHBoxLayout();
    label_22 = new QLabel(textoIdioma(QString::fromUtf8("Avaliação:"), QStringLiteral("Evaluation:")), this);
    label_22->setObjectName(QStringLiteral("label_22"));
    cmbRelatorios = new QComboBox(this);
    cmbRelatorios->setObjectName(QStringLiteral("cmbRelatorios"));
    escolha->addWidget(label_22);
    escolha->addWidget(cmbRelatorios, 1);
    raiz->addLayout(escolha);

    tableView = new QTableView(this);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    // This policy makes the view emit `customContextMenuRequested`, which the connection below
    // needs to open the delete menu.
    tableView->setContextMenuPolicy(Qt::CustomContextMenu);
    raiz->addWidget(tableView, 1);

    groupBox = new QGroupBox(QStringLiteral(" Detalhes "), this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* campos = new QFormLayout(groupBox);
    cmbFatores = novaLista(groupBox, "cmbFatores");
    cmbTipo = novaLista(groupBox, "cmbTipo");
    // The position in this list is the number stored in the row's `tipo`, from 0 for "Nenhum" to 4
    // for "Imagem/stl". Reordering the entries or inserting one in the middle would change the
    // meaning of rows already saved.
    cmbTipo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Fator"), QStringLiteral("Ponto"),
                       QStringLiteral("Texto"), QStringLiteral("Imagem/stl")});
    txtTexto = new QTextEdit(groupBox);
    txtTexto->setObjectName(QStringLiteral("txtTexto"));
    // Only plain text is read back on saving, so pasted formatting is not accepted here.
    txtTexto->setAcceptRichText(false);
    txtTexto->setMaximumHeight(60);
    cmbFonte = novaLista(groupBox, "cmbFonte");
    cmbFonte->addItem(QStringLiteral("Arial"));
    txtTamanho = novaCaixa(groupBox, "txtTamanho");
    cmbPontos = novaLista(groupBox, "cmbPontos");
    ckbExibePonto = new QCheckBox(groupBox);
    ckbExibePonto->setObjectName(QStringLiteral("ckbExibePonto"));
    ckbExibePonto->setToolTip(QStringLiteral("Mostrar nome do ponto"));
    auto* linhaPonto = new QHBoxLayout();
    linhaPonto->addWidget(cmbPontos, 1);
    linhaPonto->addWidget(ckbExibePonto);
    campos->addRow(QStringLiteral("Fator :"), cmbFatores);
    campos->addRow(QStringLiteral("Tipo :"), cmbTipo);
    campos->addRow(QStringLiteral("Texto :"), txtTexto);
    campos->addRow(QStringLiteral("Fonte :"), cmbFonte);
    campos->addRow(QStringLiteral("Tamanho :"), txtTamanho);
    campos->addRow(QStringLiteral("Ponto :"), linhaPonto);
    raiz->addWidget(groupBox);
    resize(359, 473);

    connect(tableView, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) { contextMenuEvent(p); });
    connect(btnSalvar, &QPushButton::pressed, this, [this] { salvar(); });
    connect(btnCancelar, &QPushButton::pressed, this, [this] { cancelar(); });
    connect(btnNovo, &QPushButton::pressed, this, [this] { novo(); });
    // Emitted for changes made by code as well as by the user, which is why `setaRelatorio` blocks
    // the combo's signals.
    connect(cmbRelatorios, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            [this](const QString& t) { relatorioAlteraIndex(t); });
    connect(tableView, &QTableView::clicked, this, [this](const QModelIndex& i) { seleciona(i); });
}

// The evaluations are loaded before the rows because, with no current evaluation yet,
// `ListaRelatorioDetalhe` takes the one selected in the combo. A null `dados` leaves the three
// stores null, and the loaders then produce empty lists.
void CfrmRelatoriosDetalhe::prepararDetalhes(CBuildPST* dados) {
    m_dados = dados;
    m_fatores = dados ? dados->fatores() : nullptr;
    m_relatorios = dados ? dados->relatorios() : nullptr;
    m_pontos = dados ? dados->pontos() : nullptr;
    CarregarRelatorios();
    ListaRelatorioDetalhe();
    CarregarPontos();
    tableView->resizeColumnsToContents();
}

// A null evaluation is ignored and the current one stays.
void CfrmRelatoriosDetalhe::setaRelatorio(CRelatorios* relatorio) {
    if (!relatorio) return;
    {
        // `m_relatorio` still holds the previous evaluation inside this block. Unblocked, a change
        // in the combo would reach `relatorioAlteraIndex` and list the rows of that old
        // evaluation. The block ends before the new one is set and listed explicitly.
        const QSignalBlocker bloqueio(cmbRelatorios);
        // An evaluation saved since the list was filled is listed too, so
        // the combo names the evaluation the rows belong to.
        if (cmbRelatorios->findData(relatorio->id) < 0 && relatorio->id != 0) CarregarRelatorios();
        selecionarPorDado(cmbRelatorios, relatorio->id);
    }
    m_relatorio = relatorio;
    ListaRelatorioDetalhe();
}

void CfrmRelatoriosDetalhe::ListaRelatorioDetalhe() {
    // Only a panel without a current evaluation consults the combo; once one is set, it stays
    // until `setaRelatorio` replaces it.
    if (!m_relatorio && m_relatorios) m_relatorio = m_relatorios->buscarPorId(dadoInteiro(cmbRelatorios));
    if (!m_relatorio) return;
    auto* modelo = new CRelatoriosDetalhePST(2, 0, this);
    // The model receives the address of the evaluation's list, not a copy. The evaluation must
    // therefore outlive the model, and code that alters the list without building a new model has
    // to emit `layoutChanged`.
    modelo->detalhes = &m_relatorio->detalhes;
    if (m_fatores) modelo->fatores = m_fatores;
    // The factor list depends on the evaluation's kind, so it is refilled before `mostrarLinha`
    // looks up the row's factor in it.
    CarregarFatores();
    tableView->setModel(modelo);
    // The view already uses the new model at this point. Deletion waits for the event loop, so a
    // call still running from the old model's signals does not lose it.
    if (m_modelo) m_modelo->deleteLater();
    m_modelo = modelo;
    tableView->resizeColumnsToContents();
    // For an evaluation with no rows, the form gets a blank row that is not in the list; `salvar`
    // adds it.
    m_linha = m_relatorio->detalhes.isEmpty() ? CRelatoriosPST::guardarLinha(new RelatorioDetalhe())
                                              : m_relatorio->detalhes.first();
    mostrarLinha(m_linha);
}

void CfrmRelatoriosDetalhe::CarregarFatores() {
    QList<ItemRegistro> itens;
    const int tipo = m_relatorio ? m_relatorio->tipo : 0;
    if (m_fatores)
        for (const CPontoCalculado* f : m_fatores->lista)
            if (f && fatorDaAvaliacao(tipo, f->tipo)) itens << ItemRegistro(f->textoNome(), f->id);
    preencherListaRegistros(cmbFatores, itens);
}

void CfrmRelatoriosDetalhe::CarregarRelatorios() {
    QList<ItemRegistro> itens;
    if (m_relatorios)
        for (const CRelatorios* r : m_relatorios->lista)
            if (r) itens << ItemRegistro(r->textoNome(), r->id);
    preencherListaRegistros(cmbRelatorios, itens);
    cmbTipo->setCurrentIndex(0);
    cmbFonte->setCurrentIndex(0);
}

void CfrmRelatoriosDetalhe::CarregarPontos() {
    QList<ItemRegistro> itens;
    if (m_pontos)
        for (const Ponto* p : m_pontos->lista)
            if (p) itens << ItemRegistro(textoPonto(*p), p->id);
    preencherListaRegistros(cmbPontos, itens);
}

// The text is not used. Listing again also makes the first row current and refills the form from
// it.
void CfrmRelatoriosDetalhe::relatorioAlteraIndex(const QString&) {
    // Reloads the rows of the evaluation already current: the panel follows
    // the evaluation its editor shows, not the combo.
    ListaRelatorioDetalhe();
}

void CfrmRelatoriosDetalhe::mostrarLinha(const RelatorioDetalhe* linha) {
    if (!linha) return;
    selecionarPorDado(cmbFatores, linha->fator);
    selecionarPorDado(cmbPontos, linha->ponto);
    // A kind outside the list shows no entry: with five entries, 4 selects the last and 5 gives
    // -1. `salvar` turns -1 into 0.
    cmbTipo->setCurrentIndex(linha->tipo >= 0 && linha->tipo < cmbTipo->count() ? linha->tipo : -1);
    cmbFonte->setCurrentIndex(cmbFonte->findText(linha->formatacao.textoFonte()));
    txtTexto->setPlainText(ozra::binario::textoCampo(linha->texto, Codificacao::Utf8));
    txtTamanho->setText(textoNumero(linha->formatacao.tamanho));
    ckbExibePonto->setChecked(linha->mostraNomePonto);
}

void CfrmRelatoriosDetalhe::salvar() {
    if (!m_relatorio || !m_linha) return;
    // Kept in a local because `salvaArquivo` lists the rows again and moves `m_linha` to the first
    // one; the undo must still reach the row that was edited.
    RelatorioDetalhe* linha = m_linha;
    // Taken before any field is overwritten, so that `desfazer` can restore the whole row from it.
    const QByteArray antes = linha->paraBytes();
    // The list holds pointers, so this asks whether this very row is in it; a new row with the
    // same contents as a listed one still counts as new.
    const bool nova = !m_relatorio->detalhes.contains(linha);
    // A save that fails takes the row back as it was, so the evaluation in
    // memory (shared with the open study) matches the file left on disk.
    const auto desfazer = [&] {
        linha->deBytes(antes.constData());
        if (nova) m_relatorio->detalhes.removeOne(linha);
        if (m_modelo) m_modelo->layoutChanged();
    };
    try {
        ozra::binario::definirCampo(linha->texto, txtTexto->toPlainText(), Codificacao::Utf8);
        linha->fator = dadoInteiro(cmbFatores);
        linha->ponto = dadoInteiro(cmbPontos);
        linha->tipo = cmbTipo->currentIndex() < 0 ? 0 : cmbTipo->currentIndex();
        linha->formatacao.setFonte(cmbFonte->currentText());
        linha->formatacao.tamanho = lerNumero(txtTamanho->text());
        linha->mostraNomePonto = ckbExibePonto->isChecked();
        // The file is written from the evaluation's list, so a new row has to join it before the
        // write. With three rows it becomes index 3, and a failed write brings the list back to
        // three.
        if (nova) m_relatorio->detalhes << CRelatoriosPST::guardarLinha(linha);
        // `salvaArquivo` has already told the user about a failed write, so this path only undoes.
        // The exception path below gives its own message.
        if (!salvaArquivo()) {
            desfazer();
            return;
        }
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Erro ao salvar: \n") + QString::fromLocal8Bit(e.what());
        desfazer();
        informarFalhaGravacao(CRelatoriosPST::caminhoArquivo(m_relatorio->id));
        return;
    }
    informarSalvo(QStringLiteral("Detalhes"), AvisoSalvo::Bandeja);
}

void CfrmRelatoriosDetalhe::cancelar() {
    close();
}

// The new row stays outside the evaluation until `salvar`; selecting another row before that
// leaves the list unchanged.
void CfrmRelatoriosDetalhe::novo() {
    m_linha = CRelatoriosPST::guardarLinha(new RelatorioDetalhe());
    mostrarLinha(m_linha);
}

void CfrmRelatoriosDetalhe::seleciona(const QModelIndex& indice) {
    // The row number is checked against the list itself because it is used directly as an index
    // into it.
    if (!m_relatorio || !indice.isValid() || indice.row() >= m_relatorio->detalhes.size()) return;
    m_linha = m_relatorio->detalhes.at(indice.row());
    mostrarLinha(m_linha);
}

void CfrmRelatoriosDetalhe::contextMenuEvent(const QPoint& ponto) {
    if (ozra::analise::escolherExcluir(this, tableView, ponto)) excluirRegistro();
}

void CfrmRelatoriosDetalhe::excluirRegistro() {
    if (!m_relatorio) return;
    const QModelIndexList selecao =
        tableView->selectionModel() ? tableView->selectionModel()->selectedRows() : QModelIndexList();
    const int linha = selecao.isEmpty() ? -1 : selecao.first().row();
    RelatorioDetalhe* removida = nullptr;
    // `takeAt` removes the pointer without deleting the row, so it can go back. Deleting index 1
    // of A, B, C writes A, C; if that fails, B returns to index 1 and the order is as before.
    if (linha >= 0 && linha < m_relatorio->detalhes.size()) removida = m_relatorio->detalhes.takeAt(linha);
    if (!salvaArquivo() && removida) {
        // The file keeps the row: so does the evaluation.
        m_relatorio->detalhes.insert(linha, removida);
        if (m_modelo) m_modelo->layoutChanged();
    }
}

// The open study's table is touched only after the file is written, so a failure returns with
// nothing to undo there. Callers remain responsible for undoing their own change to the
// evaluation.
bool CfrmRelatoriosDetalhe::salvaArquivo() {
    if (!m_relatorio) return false;
    if (!CRelatoriosPST::salvarRelatorio(CRelatoriosPST::nomeArquivo(m_relatorio->id), *m_relatorio, true)) {
        informarFalhaGravacao(CRelatoriosPST::caminhoArquivo(m_relatorio->id));
        return false;
    }
    if (CBuildPST* estudo = dadosDoEstudoAberto()) {
        CRelatoriosPST* tabela = estudo->relatorios();
        substituirOuAcrescentar(tabela->lista, m_relatorio);
        // Announced after the list has changed, so that whoever reacts reads the new contents.
        tabela->anunciarReinicio();
    }
    ListaRelatorioDetalhe();
    atualizaRelatorios();
    return true;
}

// At most one editor is refreshed: the nearest one among the parents, otherwise the first match
// among the application's widgets. With neither, nothing happens.
void CfrmRelatoriosDetalhe::atualizaRelatorios() {
    // The editor that holds this panel first: refreshing another evaluation
    // window would leave this one showing the old record.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* editor = qobject_cast<CfrmRelatorios*>(w)) {
            editor->atualizarLista();
            return;
        }
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmRelatorios"))
            if (auto* editor = qobject_cast<CfrmRelatorios*>(w)) {
                editor->atualizarLista();
                return;
            }
}
