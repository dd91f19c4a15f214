/*
 * Builds the calculated point form, moves Ponto records between it and their files, and keeps the
 * table, the working list and the open study's point table in step. CarregarPontos fills the
 * choice lists and must run first, since the other methods use the m_modelo it creates;
 * ListaPontos then narrows that working list to kind 1 and shows a record through mostrarRegistro.
 * From there salvar writes the form into m_ponto, the record last shown. The table may go on
 * showing a list that m_modelo has already left, so a replaced list is freed only when neither of
 * the two holds it.
 */
#include "analysis/CfrmPontosCalculados.h"

#include "analysis/FormularioTabela.h"
#include "app/Traducao.h"
#include "stores/ArquivosRegistro.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/ListaRegistros.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextEdit>

using namespace ozra::analise;

namespace {

/// Kind 1: a point worked out from others.
constexpr int kCalculado = 1;
/// The two types whose third input is a factor, not a point.
constexpr int kLinhaAoPlano = 12;
constexpr int kPerpendicularPlano1Pt = 13;
/// The store's column of the abbreviation, which this list does not show.
constexpr int kColunaSigla = 2;

// Both captions are UTF-8 bytes and are decoded with fromUtf8 when the list is filled. Rows may be
// reworded, but moving or inserting one would change the meaning of the types already stored in
// records.
struct TipoCalculo {
    const char* portugues;
    const char* ingles;
};

/// The calculation types by position; the stored `tipoCalculo` is the
/// position.
const TipoCalculo kTipos[] = {
    {"X(P1)", "X(P1)"},
    {"Ponto Médio", "Midpoint"},
    {"Intersecção de 2 linhas", "Intersection of 2 lines"},
    {"Ponto Paralelo a uma linha", "Point Parallel to a line"},
    {"Ponto Perpendicular a uma linha", "Point Perpendicular to a line"},
    {"Ponto a Linha", "Point to Line"},
    {"Centro do Circulo", "Circle Center"},
    {"Angulo + x Graus", "Angle + x Degrees"},
    {"Ponto 1/3 - 3/4 - %", "Ponto 1/3 - 3/4 - %"},
    {"Reta tamanho definido", "Line with defined length"},
    {"Transferencia de Medida", "Measurement Transfer"},
    {"Ponto Perpendicular Plano 3pts", "Point Perpendicular Plane 3pts"},
    {"Linha ao plano", "Line to plane"},
    {"Ponto Perpendicular Plano 1 pt 1 plano", "Point Perpendicular Plane 1 pt 1 plane"},
};

// Decides what `pontoF3` means, a factor id for types 12 and 13 and a point id otherwise.
// mostrarRegistro and salvar both ask it, so a record is read back by the same rule it was written
// with.
bool usaFator(int tipoCalculo) {
    return tipoCalculo == kLinhaAoPlano || tipoCalculo == kPerpendicularPlano1Pt;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}

}  // namespace

// Works in a fixed order: widgets, type list, signal connection, then the data. ListaPontos comes
// last of the loads because showing its first record selects entries in lists that CarregarPontos
// has to have filled.
CfrmPontosCalculados::CfrmPontosCalculados(QWidget* pai)
    : CJanelaTabela(pai, QStringLiteral("frmPontosCalculados"), QStringLiteral("Pontos Calculados"), Lista::ComBusca) {
    QWidget* aba = tabCadastro;
    // The base creates these two captions, and the lookup may find none, hence the null checks
    // before they are named.
    label = rotuloDoCampo(txtId);
    label_2 = rotuloDoCampo(txtNome);
    if (label) label->setObjectName(QStringLiteral("label"));
    if (label_2) label_2->setObjectName(QStringLiteral("label_2"));
    label_7->setObjectName(QStringLiteral("label_8"));

    txtSigla = novaCaixa(aba, "txtSigla");
    txtDescricao = new QTextEdit(aba);
    txtDescricao->setObjectName(QStringLiteral("txtDescricao"));
    // Pasted text loses its formatting on entry, so what the user sees is what toPlainText gives
    // salvar.
    txtDescricao->setAcceptRichText(false);
    cmbTipo = novaLista(aba, "cmbTipo");
    // Entries are added in table order without data of their own, so the position is the only link
    // to the type. Sorting this list would store wrong types.
    for (const TipoCalculo& t : kTipos)
        cmbTipo->addItem(textoIdioma(QString::fromUtf8(t.portugues), QString::fromUtf8(t.ingles)));
    cmbPonto1 = novaLista(aba, "cmbPonto1");
    cmbPonto2 = novaLista(aba, "cmbPonto2");
    cmbPonto3 = novaLista(aba, "cmbPonto3");
    cmbPonto4 = novaLista(aba, "cmbPonto4");
    cmbFator1 = novaLista(aba, "cmbFator1");
    txtAux1 = novaCaixa(aba, "txtAux1");
    txtAux2 = novaCaixa(aba, "txtAux2");
    txtAux3 = novaCaixa(aba, "txtAux3");
    txtSx = novaCaixa(aba, "txtSx");
    txtSy = novaCaixa(aba, "txtSy");
    txtSz = novaCaixa(aba, "txtSz");

    label_4 = rotulo(aba, "label_4", QStringLiteral("Sigla :"));
    label_3 = rotulo(aba, "label_3", textoIdioma(QString::fromUtf8("Descrição :"), QStringLiteral("Description:")));
    label_5 = rotulo(aba, "label_5", QStringLiteral("Tipo :"));
    label_6 = rotulo(aba, "label_6", QStringLiteral("Ponto 1 : "));
    lblPonto2 = rotulo(aba, "label_7", QStringLiteral("Ponto 2 : "));
    lblPonto3 = rotulo(aba, "lblPonto3", QStringLiteral("Ponto 3 : "));
    lblPonto4 = rotulo(aba, "lblPonto4", QStringLiteral("Ponto 4 : "));
    lblPonto4_2 = rotulo(aba, "lblPonto4_2", QStringLiteral("Fator 1:"));
    lblAux1 = rotulo(aba, "lblAux1", QStringLiteral("mm  x :"));
    lblAux2 = rotulo(aba, "lblAux2", QStringLiteral("mm y:"));
    lblAux3 = rotulo(aba, "lblAux3", QStringLiteral("mm z:"));
    lblAux1_2 = rotulo(aba, "lblAux1_2", QStringLiteral("S x:"));
    lblAux1_3 = rotulo(aba, "lblAux1_3", QStringLiteral("S y:"));
    lblAux1_4 = rotulo(aba, "lblAux1_4", QStringLiteral("S z:"));

    auto* campos = new QFormLayout();
    campos->addRow(label_4, txtSigla);
    campos->addRow(label_3, txtDescricao);
    campos->addRow(label_5, cmbTipo);
    campos->addRow(label_6, cmbPonto1);
    campos->addRow(lblPonto2, cmbPonto2);
    campos->addRow(lblPonto3, cmbPonto3);
    campos->addRow(lblPonto4, cmbPonto4);
    campos->addRow(lblPonto4_2, cmbFator1);
    areaCadastro()->addLayout(campos);
    auto* auxiliares = new QGridLayout();
    const struct {
        QLabel* rotuloAux;
        QLineEdit* aux;
        QLabel* rotuloS;
        QLineEdit* s;
    } linhas[] = {
        {lblAux1, txtAux1, lblAux1_2, txtSx},
        {lblAux2, txtAux2, lblAux1_3, txtSy},
        {lblAux3, txtAux3, lblAux1_4, txtSz},
    };
    // Row n pairs the n-th auxiliary value with the n-th S text, so x, y and z stand below each
    // other.
    int linha = 0;
    for (const auto& l : linhas) {
        auxiliares->addWidget(l.rotuloAux, linha, 0);
        auxiliares->addWidget(l.aux, linha, 1);
        auxiliares->addWidget(l.rotuloS, linha, 2);
        auxiliares->addWidget(l.s, linha, 3);
        ++linha;
    }
    areaCadastro()->addLayout(auxiliares);
    resize(371, 528);

    // Connected once the type list is filled: the form's own captions stay
    // until the user (or a shown record) changes the position.
    connect(cmbTipo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int) { tipoAlteraIndex(cmbTipo->currentText()); });

    CarregarPontos();
    ListaPontos();
    tableView->resizeColumnsToContents();
}

// The member changes before the old list is tested, because descartarSeSolto spares whatever
// m_modelo points to. In the other order the old list would count as in use and stay until the
// window goes.
void CfrmPontosCalculados::trocarModelo(CPontosPST* novo) {
    CPontosPST* antigo = m_modelo;
    m_modelo = novo;
    descartarSeSolto(antigo);
}

// The new model is set before the old one is tested, since descartarSeSolto also spares the model
// the table shows. The abbreviation column is hidden after each setModel so that it holds for the
// model just set. Showing the same model again frees nothing.
void CfrmPontosCalculados::mostrarNaTabela(QAbstractItemModel* modelo) {
    QAbstractItemModel* antigo = tableView->model();
    tableView->setModel(modelo);
    tableView->setColumnHidden(kColunaSigla, true);
    if (antigo != modelo) descartarSeSolto(antigo);
}

// Null is accepted, which covers the first call, when there is no earlier model. deleteLater waits
// for the event loop, so code still running on the old list or its indexes can finish.
void CfrmPontosCalculados::descartarSeSolto(QAbstractItemModel* modelo) {
    // The records stay: the current record, the study's table and the lists
    // may hold them (see CArmazemFixo).
    if (modelo && modelo != m_modelo && modelo != tableView->model()) modelo->deleteLater();
}

// Leaves m_modelo holding points of both kinds, because a calculated point may take either as
// input. Callers that need the calculated points alone run ListaPontos afterwards, as the
// constructor, salvar and excluirRegistro do.
void CfrmPontosCalculados::CarregarPontos() {
    trocarModelo(new CPontosPST(this));
    QList<ItemRegistro> pontos;
    for (const Ponto* p : m_modelo->lista)
        if (p) pontos << ItemRegistro(textoCampoUtf8(p->nome), p->id);
    for (QComboBox* c : {cmbPonto1, cmbPonto2, cmbPonto3, cmbPonto4}) preencherListaRegistros(c, pontos, QString(""));

    // The factor store is replaced on each call, so a pointer got from fatores() should not be
    // kept across a reload.
    CFatoresPST* antigos = m_fatores;
    m_fatores = new CFatoresPST(this);
    if (antigos) antigos->deleteLater();
    QList<ItemRegistro> fatores;
    for (const CPontoCalculado* f : m_fatores->lista)
        if (f) fatores << ItemRegistro(f->textoNome(), f->id);
    preencherListaRegistros(cmbFator1, fatores, QString(""));
}

void CfrmPontosCalculados::tipoAlteraIndex(const QString&) {
    // By position, so an English interface enables what a Portuguese one does.
    const int posicao = cmbTipo->currentIndex();
    // Shared by positions 0, 7, 8 and 9: the fourth point is switched off, the three auxiliary
    // boxes are switched on, and the first two get their units. For position 8 these read "%" and
    // "mm"; position 0 alone keeps the third point and also captions the third box.
    const auto auxiliares = [this](bool ponto3, const QString& aux1, const QString& aux2) {
        cmbPonto3->setEnabled(ponto3);
        cmbPonto4->setEnabled(false);
        for (QLineEdit* e : {txtAux1, txtAux2, txtAux3}) e->setEnabled(true);
        lblAux1->setText(aux1);
        lblAux2->setText(aux2);
    };
    switch (posicao) {
        case 0:
            auxiliares(true, QStringLiteral("mm x"), QStringLiteral("mm y"));
            lblAux3->setText(QStringLiteral("mm z"));
            break;
        case 7: auxiliares(false, QString(), QStringLiteral("mm")); break;
        case 8:
        case 9: auxiliares(false, QStringLiteral("%"), QStringLiteral("mm")); break;
        case kLinhaAoPlano: cmbPonto3->setEnabled(true); break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 10:
        case 11:
        case kPerpendicularPlano1Pt:
            cmbPonto3->setEnabled(true);
            cmbPonto4->setEnabled(true);
            break;
        default: break;  // no type chosen
    }
}

// Needs a working list, since the folder and file pattern for the next free id come from m_modelo.
// The form is filled from the record without changing it. Selecting a type runs tipoAlteraIndex
// through the signal, but only when the position really changes.
void CfrmPontosCalculados::mostrarRegistro(Ponto* registro) {
    if (!registro) return;
    m_ponto = registro;
    const Ponto& p = *registro;
    // Replacing the list does not invalidate `registro`, because records outlive the lists that
    // hold them. The table keeps its own model, so after this the table and m_modelo may differ.
    if (p.id == 0) trocarModelo(new CPontosPST(this));
    mostrarId(p.id, ozra::registros::proximoIdEmDisco(m_modelo->caminhoPasta(), m_modelo->padrao()));
    txtNome->setText(textoCampoUtf8(p.nome));
    txtDescricao->setPlainText(textoCampoUtf8(p.descricao));
    txtSigla->setText(textoCampoUtf8(p.sigla));
    // With 14 entries, 13 selects the last one, while 14 or a negative type selects none.
    // setCurrentIndex(-1) then makes salvar leave the stored type alone.
    cmbTipo->setCurrentIndex(p.tipoCalculo >= 0 && p.tipoCalculo < cmbTipo->count() ? p.tipoCalculo : -1);
    selecionarPorDado(cmbPonto1, p.pontoF1);
    selecionarPorDado(cmbPonto2, p.pontoF2);
    selecionarPorDado(cmbPonto3, p.pontoF3);
    selecionarPorDado(cmbPonto4, p.pontoF4);
    // For a factor type the selection above has treated a factor id as a point id. With type 12
    // and `pontoF3` 7 it may have picked point 7, so factor 7 is selected here and the third point
    // goes back to its first entry.
    if (usaFator(p.tipoCalculo)) {
        selecionarPorDado(cmbFator1, p.pontoF3);
        cmbPonto3->setCurrentIndex(0);
    } else {
        // Without this the factor of the record shown before would stay selected beside a type
        // that takes none.
        cmbFator1->setCurrentIndex(0);
    }
    txtAux1->setText(textoNumero(p.aux1));
    txtAux2->setText(textoNumero(p.aux2));
    txtAux3->setText(textoNumero(p.aux3));
    txtSx->setText(textoCampoUtf8(p.sx));
    txtSy->setText(textoCampoUtf8(p.sy));
    txtSz->setText(textoCampoUtf8(p.sz));
}

// While the table still shows the old working list, trocarModelo leaves it alone and
// mostrarNaTabela frees it once the new one is in place. An empty list leads to a fresh record,
// for which mostrarRegistro swaps m_modelo again while the table keeps the empty list.
void CfrmPontosCalculados::ListaPontos() {
    trocarModelo(new CPontosPST(this));
    m_modelo->carregarTipo(kCalculado);
    mostrarNaTabela(m_modelo);
    mostrarRegistro(m_modelo->lista.isEmpty() ? CPontosPST::novoPonto() : m_modelo->lista.first());
}

// Changes the table and the working list only. The form and m_ponto stay, so a save after a search
// still writes the record shown in the form.
void CfrmPontosCalculados::Buscar() {
    trocarModelo(new CPontosPST(this));
    m_modelo->pesquisar(txtBusca->text(), kCalculado);
    mostrarNaTabela(m_modelo);
}

// The row may belong to a search result, so only its id is taken and the record is looked up in a
// newly loaded list of kind 1. If it is no longer there, the form and the current tab stay as they
// are.
void CfrmPontosCalculados::seleciona(const QModelIndex& indice) {
    if (!indice.isValid()) return;
    const int id = idDaLinha(indice);
    trocarModelo(new CPontosPST(this));
    m_modelo->carregarTipo(kCalculado);
    Ponto* registro = buscarPorIdLista(m_modelo->lista, id);
    if (!registro) return;
    mostrarRegistro(registro);
    selecionarCadastro();
}

void CfrmPontosCalculados::novo() {
    mostrarRegistro(CPontosPST::novoPonto());
}

// Writes into the shared record first and to disk second, so a failed write has to be undone in
// memory. The reloads, the study update and the notice follow only after the file is written.
void CfrmPontosCalculados::salvar() {
    if (!m_ponto) return;
    Ponto& p = *m_ponto;
    // What the record held, for a write that fails: the record may be
    // shared with the open study's table.
    const QByteArray antes = p.paraBytes();
    // A fresh record gets its id here, from the box mostrarRegistro filled. The file name below is
    // built from this value.
    p.id = lerInteiro(txtId->text());
    definirCampoUtf8(p.nome, txtNome->text());
    definirCampoUtf8(p.sigla, txtSigla->text());
    definirCampoUtf8(p.descricao, txtDescricao->toPlainText());
    // A stored type this list does not know shows no entry and is kept.
    if (cmbTipo->currentIndex() >= 0) p.tipoCalculo = cmbTipo->currentIndex();
    p.pontoF1 = dadoInteiro(cmbPonto1);
    p.pontoF2 = dadoInteiro(cmbPonto2);
    // Must follow the assignment of `tipoCalculo`, as the type being saved decides which list is
    // read. For a kept unknown type this is the third point.
    p.pontoF3 = usaFator(p.tipoCalculo) ? dadoInteiro(cmbFator1) : dadoInteiro(cmbPonto3);
    p.pontoF4 = dadoInteiro(cmbPonto4);
    p.aux1 = lerNumero(txtAux1->text());
    p.aux2 = lerNumero(txtAux2->text());
    p.aux3 = lerNumero(txtAux3->text());
    definirCampoUtf8(p.sx, txtSx->text());
    definirCampoUtf8(p.sy, txtSy->text());
    definirCampoUtf8(p.sz, txtSz->text());
    p.tipo = kCalculado;

    const QString nome = QStringLiteral("%1.pto").arg(p.id);
    if (!CPontosPST::salvarPonto(nome, p, true)) {
        // Brings back the id too, so a fresh record does not keep one that has no file. `nome` was
        // built before this and still names the file that failed.
        p.lerBytes(antes.constData(), Ponto::TAMANHO);
        informarFalhaGravacao(ozra::registros::caminhoRegistro(m_modelo->pasta(), nome, true));
        return;
    }
    // ListaPontos makes another record current, so the saved one is remembered here for the
    // study's table.
    Ponto* salvo = m_ponto;
    CarregarPontos();
    ListaPontos();
    // Skipped when no study is open. The table receives the record itself, so later edits here
    // reach the study as well, and the reset tells its views to read the list again.
    if (CBuildPST* estudo = dadosDoEstudoAberto()) {
        CPontosPST* tabela = estudo->pontos();
        substituirOuAcrescentar(tabela->lista, salvo);
        tabela->anunciarReinicio();
    }
    informarSalvo(QStringLiteral("Ponto Calculado"), AvisoSalvo::Bandeja);
}

void CfrmPontosCalculados::cancelar() {
    CJanelaTabela::cancelar();
}

void CfrmPontosCalculados::contextMenuEvent(const QPoint& ponto) {
    CJanelaTabela::contextMenuEvent(ponto);
}

// Works on the table's current row, not on the record in the form, and does nothing without a row.
// The file goes first; the lists are reloaded only when that succeeded, and the table then shows
// all calculated points even if a search was on.
void CfrmPontosCalculados::excluirRegistro() {
    int id = 0;
    if (!idLinhaAtual(&id)) return;
    const auto* mostrado = qobject_cast<const CPontosPST*>(tableView->model());
    if (mostrado) {
        if (Ponto* registro = buscarPorIdLista(mostrado->lista, id)) m_ponto = registro;
    }
    const QString caminho = ozra::registros::caminhoRegistro(m_modelo->pasta(), QStringLiteral("%1.pto").arg(id), true);
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        return;
    }
    CarregarPontos();
    ListaPontos();
}
