/*
 * Edits the factors of the analysis: a form for one record, a searchable and sortable list, and a
 * mode in which the list only hands out a chosen id. m_registro is the record on show and m_modelo
 * the list behind the table; the record may belong to m_novo, when new, or outlive the model it
 * came from. mostrarRegistro copies the record into the form and salvar copies it back, so the two
 * must cover the same fields. Saving and deleting change the file and then call
 * CarregarPontosFatores, which rebuilds the model and the combos, after which the form has to be
 * filled again.
 */
#include "analysis/CfrmFatores.h"

#include "analysis/CfrmFatoresNormalidade.h"
#include "analysis/FormularioTabela.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CamposFixos.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "stores/ArenaRegistros.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/ListaRegistros.h"
#include "stores/TiposCalculoFator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

using namespace ozra::analise;
using ozra::fatores::Entrada;

namespace {

QCheckBox* novaMarca(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QLatin1String(nome));
    return c;
}

/// The item of a combo at a stored position; none for a value outside it.
void selecionarPosicao(QComboBox* combo, int valor) {
    // With 3 items, 2 selects the last one, while 3 and -1 leave the combo with no selection.
    combo->setCurrentIndex(valor >= 0 && valor < combo->count() ? valor : -1);
}

}  // namespace

CfrmFatores::CfrmFatores(QWidget* pai)
    : CJanelaTabela(pai, QStringLiteral("frmFatores"), QStringLiteral("Fatores"), Lista::ComBusca) {
    QWidget* aba = tabCadastro;
    btnBusca->setDefault(true);
    // This form's search label is "label_6": "label_7" is its English name's.
    label_7->setObjectName(QStringLiteral("label_6"));

    auto* campos = new QFormLayout();
    cmbTipo = novaLista(aba, "cmbTipo");
    // The record stores the position in this combo, not the text, so reordering the texts would
    // change the meaning of records already saved. The same holds for the calculation types and
    // the line styles.
    cmbTipo->addItems(ozra::fatores::textosTiposFator());
    cmbTipoCalculo = novaLista(aba, "cmbTipoCalculo");
    cmbTipoCalculo->addItems(ozra::fatores::textosTiposCalculo());
    btnCor = new QPushButton(aba);
    btnCor->setObjectName(QStringLiteral("btnCor"));
    txtSequencia = novaCaixa(aba, "txtSequencia");
    txtNomeEng = novaCaixa(aba, "txtNomeEng");
    txtNomeEspa = novaCaixa(aba, "txtNomeEspa");
    campos->addRow(novoRotulo(aba, "label_3", QStringLiteral("Tipo :")), cmbTipo);
    campos->addRow(novoRotulo(aba, "label_4", QStringLiteral("Calculo :")), cmbTipoCalculo);
    campos->addRow(novoRotulo(aba, "label_13", QStringLiteral("Cor :")), btnCor);
    campos->addRow(novoRotulo(aba, "label_22", QStringLiteral("Sequencia :")), txtSequencia);
    campos->addRow(novoRotulo(aba, "label_7", textoIdioma(QString::fromUtf8("Inglês :"), QStringLiteral("English :"))),
                   txtNomeEng);
    campos->addRow(novoRotulo(aba, "label_8", QStringLiteral("Espanhol :")), txtNomeEspa);
    areaCadastro()->addLayout(campos);

    auto* grupos = new QHBoxLayout();
    groupPontos = new QGroupBox(aba);
    groupPontos->setObjectName(QStringLiteral("groupPontos"));
    // The calculation type places its inputs at fixed pixel positions.
    groupPontos->setMinimumSize(290, 132);
    // These sixteen widgets go into no layout: tipoCalculoAlteraIndex places and shows the ones a
    // calculation type needs. The object names count from 1 and the arrays from 0, so cmbPonto[0]
    // is "cmbPonto1".
    for (int i = 0; i < 4; ++i) {
        lblPonto[i] = novoRotulo(groupPontos, QStringLiteral("lblPonto%1").arg(i + 1).toLatin1().constData(),
                                 QStringLiteral("Ponto %1 : ").arg(i + 1));
        cmbPonto[i] = novaLista(groupPontos, QStringLiteral("cmbPonto%1").arg(i + 1).toLatin1().constData());
        lblFator[i] = novoRotulo(groupPontos, QStringLiteral("lblFator%1").arg(i + 1).toLatin1().constData(),
                                 QStringLiteral("Fator %1 : ").arg(i + 1));
        cmbFator[i] = novaLista(groupPontos, QStringLiteral("cmbFator%1").arg(i + 1).toLatin1().constData());
    }
    grupos->addWidget(groupPontos);

    groupFator2 = new QGroupBox(aba);
    groupFator2->setObjectName(QStringLiteral("groupFator2"));
    auto* medida = new QFormLayout(groupFator2);
    // Left empty here; CarregarPontosFatores fills it with the points, as it does the four
    // line-end combos of the drawing group.
    cmbPosicaoImp = novaLista(groupFator2, "cmbPosicaoImp");
    ckbInverteSinal = novaMarca(groupFator2, "ckbInverteSinal", QStringLiteral("Inverter Sinal"));
    ckbConsideraDE =
        novaMarca(groupFator2, "ckbConsideraDE",
                  textoIdioma(QString::fromUtf8("Considera Direção X"), QStringLiteral("Consider X Direction")));
    ckbConsideraAcAb =
        novaMarca(groupFator2, "ckbConsideraAcAb",
                  textoIdioma(QString::fromUtf8("Considera Direção Y"), QStringLiteral("Consider Y Direction")));
    ckbConsideraZ =
        novaMarca(groupFator2, "ckbConsideraZ",
                  textoIdioma(QString::fromUtf8("Considera Direção Z"), QStringLiteral("Consider Z Direction")));
    txtDesvioX = novaCaixa(groupFator2, "txtDesvioX");
    txtDesvioY = novaCaixa(groupFator2, "txtDesvioY");
    txtDesvioZ = novaCaixa(groupFator2, "txtDesvioZ");
    txtTexto = novaCaixa(groupFator2, "txtTexto");
    medida->addRow(
        novoRotulo(groupFator2, "lblPonto4_3",
                   textoIdioma(QString::fromUtf8("Posição Impressão :"), QStringLiteral("Print Position :"))),
        cmbPosicaoImp);
    medida->addRow(ckbInverteSinal);
    medida->addRow(ckbConsideraDE);
    medida->addRow(ckbConsideraAcAb);
    medida->addRow(ckbConsideraZ);
    medida->addRow(novoRotulo(groupFator2, "label_5", QStringLiteral("Desvio X :")), txtDesvioX);
    medida->addRow(novoRotulo(groupFator2, "label_10", QStringLiteral("Y :")), txtDesvioY);
    medida->addRow(novoRotulo(groupFator2, "label_11", QStringLiteral("Z :")), txtDesvioZ);
    medida->addRow(novoRotulo(groupFator2, "label_12", QStringLiteral("Texto :")), txtTexto);
    grupos->addWidget(groupFator2, 1);

    groupGrafico = new QGroupBox(aba);
    groupGrafico->setObjectName(QStringLiteral("groupGrafico"));
    auto* desenho = new QFormLayout(groupGrafico);
    cmbP1R1 = novaLista(groupGrafico, "cmbP1R1");
    cmbP2R1 = novaLista(groupGrafico, "cmbP2R1");
    cmbP1R2 = novaLista(groupGrafico, "cmbP1R2");
    cmbP2R2 = novaLista(groupGrafico, "cmbP2R2");
    txtParametro1 = novaCaixa(groupGrafico, "txtParametro1");
    txtParametro2 = novaCaixa(groupGrafico, "txtParametro2");
    txtEspessura = novaCaixa(groupGrafico, "txtEspessura");
    cmbEstilo = novaLista(groupGrafico, "cmbEstilo");
    cmbEstilo->addItems(ozra::fatores::textosEstilosLinha());
    ckbVertical = novaMarca(groupGrafico, "ckbVertical", QStringLiteral("Vertical"));
    desenho->addRow(novoRotulo(groupGrafico, "label_14", QStringLiteral("Ponto 1 Reta 1 : ")), cmbP1R1);
    desenho->addRow(novoRotulo(groupGrafico, "label_15", QStringLiteral("Ponto 2 Reta 1 : ")), cmbP2R1);
    desenho->addRow(novoRotulo(groupGrafico, "label_20", QStringLiteral("Ponto 1 Reta 2 : ")), cmbP1R2);
    desenho->addRow(novoRotulo(groupGrafico, "label_17", QStringLiteral("Ponto 2 Reta 2 : ")), cmbP2R2);
    desenho->addRow(novoRotulo(groupGrafico, "label_18", QStringLiteral("Parametro 1 :")), txtParametro1);
    desenho->addRow(novoRotulo(groupGrafico, "label_19", QStringLiteral("Parametro 2 :")), txtParametro2);
    desenho->addRow(novoRotulo(groupGrafico, "label_21", QStringLiteral("Espessura :")), txtEspessura);
    desenho->addRow(novoRotulo(groupGrafico, "label_16", QStringLiteral("Estilo :")), cmbEstilo);
    desenho->addRow(ckbVertical);
    grupos->addWidget(groupGrafico, 1);
    areaCadastro()->addLayout(grupos);

    auto* acoes = new QHBoxLayout();
    btnNormalidade = new QPushButton(QStringLiteral("Normalidades"), aba);
    btnNormalidade->setObjectName(QStringLiteral("btnNormalidade"));
    btnExportar = new QPushButton(textoIdioma(QStringLiteral("Exportar AI"), QStringLiteral("Export AI")), aba);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    acoes->addWidget(btnNormalidade);
    acoes->addWidget(btnExportar);
    acoes->addStretch(1);
    areaCadastro()->addLayout(acoes);
    areaCadastro()->addStretch(1);
    resize(648, 473);

    // The base routes Novo, Salvar, Fechar, the search, the double-click and
    // the menu; these are the editor's own.
    connect(tableView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { clickHeader(c); });
    connect(btnCor, &QPushButton::pressed, this, [this] { AlteraCor(); });
    connect(btnNormalidade, &QPushButton::pressed, this, [this] { normalidades(); });
    connect(btnExportar, &QPushButton::pressed, this, [this] { exportarAI(); });
    // Picks the text overload of the signal. The slots ignore the text and read the combo's
    // current index instead.
    const auto mudou = QOverload<const QString&>::of(&QComboBox::currentIndexChanged);
    connect(cmbTipo, mudou, this, [this](const QString& t) { tipoAlteraIndex(t); });
    connect(cmbTipoCalculo, mudou, this, [this](const QString& t) { tipoCalculoAlteraIndex(t); });

    // This first model serves to choose the starting record. CarregarPontosFatores below replaces
    // it, and m_registro stays valid because records outlive their model.
    m_modelo = new CFatoresPST(this);
    if (m_modelo->lista.isEmpty()) {
        m_novo = std::make_unique<CPontoCalculado>();
        m_registro = m_novo.get();
    } else {
        m_registro = m_modelo->lista.first();
    }
    tableView->setModel(m_modelo);
    // Must come before mostrarRegistro: the point and factor combos are selected by stored id, and
    // there is nothing to select until they are filled.
    CarregarPontosFatores();
    tableView->setModel(m_modelo);
    mostrarRegistro(*m_registro);
    // Called directly because the signal fires only on a change. The combo already stands at
    // position 0 after addItems, so a record with calculation type 0 emits nothing and the inputs
    // would stay unplaced.
    tipoCalculoAlteraIndex(cmbTipoCalculo->currentText());
    tableView->resizeColumnsToContents();
    m_selecao = false;
}

CfrmFatores::~CfrmFatores() = default;

// The combos that list points. The print position is among them, since the record stores it as a
// point id. A new point combo must be added here to be filled.
QList<QComboBox*> CfrmFatores::listasPontos() const {
    return {cmbPonto[0], cmbPonto[1], cmbPonto[2], cmbPonto[3], cmbP1R1, cmbP2R1, cmbP1R2, cmbP2R2, cmbPosicaoImp};
}

QList<QComboBox*> CfrmFatores::listasFatores() const {
    return {cmbFator[0], cmbFator[1], cmbFator[2], cmbFator[3]};
}

// Makes `modelo` current and disposes of the previous model. The view is moved to the new model
// first, and the deletion waits for the event loop. Passing the model already in use disposes of
// nothing.
void CfrmFatores::trocarModelo(CFatoresPST* modelo) {
    // The record objects outlive their model (see CArmazemFixo): the current
    // record and the open study's list may hold them.
    if (m_modelo && m_modelo != modelo) {
        if (tableView->model() == m_modelo) tableView->setModel(modelo);
        // When the list is sorted, the view holds m_ordenado rather than m_modelo. That layer
        // reads from the model about to go, so it is dropped with it, and the list returns to the
        // new model's own order.
        if (m_ordenado && m_ordenado->sourceModel() == m_modelo) {
            tableView->setModel(modelo);
            m_ordenado->deleteLater();
            m_ordenado = nullptr;
        }
        m_modelo->deleteLater();
    }
    m_modelo = modelo;
}

// Turns the window into a picker: from now on seleciona passes the id to `acrescentar` and loads
// nothing into the form.
void CfrmFatores::modoSelecao(AcrescentarFator acrescentar) {
    m_selecao = true;
    m_acrescentar = std::move(acrescentar);
    const int cadastro = tabWidget->indexOf(tabCadastro);
    // removeTab takes the page out of the tabs without deleting it, so code that writes to the
    // form's controls still works. On a second call indexOf gives -1 and this is skipped.
    if (cadastro >= 0) tabWidget->removeTab(cadastro);
}

// Reads factors and points again and refills the combos that list them. Refilling disturbs what
// was selected, so callers show the current record again afterwards. salvar must read the form
// before calling this.
void CfrmFatores::CarregarPontosFatores() {
    trocarModelo(new CFatoresPST(this));
    auto* pontos = new CPontosPST(this);
    pontos->carregar();
    // The old point list can go at once, because the combos take their text and ids from the item
    // lists built below from the new one.
    if (m_pontos) m_pontos->deleteLater();
    m_pontos = pontos;

    QList<ItemRegistro> itensPontos, itensFatores;
    for (const Ponto* p : m_pontos->lista)
        if (p) itensPontos << ItemRegistro(textoCampoUtf8(p->nome), p->id);
    for (const CPontoCalculado* f : m_modelo->lista)
        if (f) itensFatores << ItemRegistro(f->textoNome(), f->id);
    for (QComboBox* c : listasPontos()) preencherListaRegistros(c, itensPontos, QStringLiteral(""));
    for (QComboBox* c : listasFatores()) preencherListaRegistros(c, itensFatores, QStringLiteral(""));
}

// Fills the form from `r` without changing the record. The combos must already hold their items,
// or the stored ids find no match.
void CfrmFatores::mostrarRegistro(const CPontoCalculado& r) {
    // A record not saved yet has id 0 and gets the next free id as its sequence too: if that id is
    // 12, both boxes show 12. The record keeps its 0 until salvar.
    if (r.id != 0) {
        txtId->setText(QString::number(r.id));
        txtSequencia->setText(QString::number(r.sequencia));
    } else {
        const QString proximo = QString::number(CFatoresPST::proximoIdEmDisco());
        txtId->setText(proximo);
        txtSequencia->setText(proximo);
    }
    txtNome->setText(r.textoNome());
    selecionarPosicao(cmbTipo, r.tipo);
    // A change of position runs tipoCalculoAlteraIndex through its signal. If the position stays
    // the same there is no signal, and the inputs are already laid out for that type.
    selecionarPosicao(cmbTipoCalculo, r.tipoCalculo);
    definirCorBotao(btnCor, r.cor.paraQColor());
    ckbConsideraDE->setChecked(r.consideraDirecaoX);
    ckbConsideraAcAb->setChecked(r.consideraDirecaoY);
    ckbConsideraZ->setChecked(r.consideraDirecaoZ);
    ckbInverteSinal->setChecked(r.inverterSinal);
    txtDesvioX->setText(textoNumero(r.desvio.x));
    txtDesvioY->setText(textoNumero(r.desvio.y));
    txtDesvioZ->setText(textoNumero(r.desvio.z));
    selecionarPorDado(cmbPosicaoImp, r.posicaoImpressao);
    const std::int32_t pontos[] = {r.ponto1, r.ponto2, r.ponto3, r.ponto4};
    const std::int32_t fatores[] = {r.fator1, r.fator2, r.fator3, r.fator4};
    for (int i = 0; i < 4; ++i) {
        selecionarPorDado(cmbPonto[i], pontos[i]);
        selecionarPorDado(cmbFator[i], fatores[i]);
    }
    selecionarPorDado(cmbP1R1, r.ponto1reta1);
    selecionarPorDado(cmbP1R2, r.ponto1reta2);
    selecionarPorDado(cmbP2R1, r.ponto2reta1);
    selecionarPorDado(cmbP2R2, r.ponto2reta2);
    txtParametro1->setText(textoNumero(r.parametro1));
    txtParametro2->setText(textoNumero(r.parametro2));
    txtEspessura->setText(QString::number(r.espessura));
    selecionarPosicao(cmbEstilo, r.estilo);
    ckbVertical->setChecked(r.vertical);
    txtTexto->setText(textoCampoUtf8(r.texto));
    txtNomeEng->setText(textoCampoUtf8(r.nomeeng));
    txtNomeEspa->setText(textoCampoUtf8(r.nomeesp));
    // Called directly because showing a record of the same type as the last one emits no signal,
    // and the group boxes must match the type in either case.
    tipoAlteraIndex(cmbTipo->currentText());
}

void CfrmFatores::AlteraCor() {
    escolherCorBotao(btnCor, this);
}

// Type 0 shows the measurement group, types 1 and 2 the drawing group, and no selection (-1) hides
// both. Hiding keeps the values in the controls, and salvar writes them whatever the type.
void CfrmFatores::tipoAlteraIndex(const QString&) {
    const int tipo = cmbTipo->currentIndex();
    groupFator2->setVisible(tipo == 0);
    groupGrafico->setVisible(tipo == 1 || tipo == 2);
}

// Hides the label and combo of all four points and all four factors, so that
// tipoCalculoAlteraIndex starts from an empty group.
void CfrmFatores::escondePontosFatores() {
    for (int i = 0; i < 4; ++i)
        for (QWidget* w : {static_cast<QWidget*>(lblPonto[i]), static_cast<QWidget*>(cmbPonto[i]),
                           static_cast<QWidget*>(lblFator[i]), static_cast<QWidget*>(cmbFator[i])})
            w->hide();
}

// Hides the inputs of the previous type, then shows those of the current one from the top down.
// Hidden combos keep their selection and are still saved.
void CfrmFatores::tipoCalculoAlteraIndex(const QString&) {
    escondePontosFatores();
    const QList<Entrada> entradas = ozra::fatores::entradasTipoCalculo(cmbTipoCalculo->currentIndex());
    for (int linha = 0; linha < entradas.size(); ++linha) {
        const int e = static_cast<int>(entradas[linha]);
        // The enum value serves as an array index, so the four points must come first, counted
        // from 0, followed by the factors in order. For Fator2, e minus Fator1 is 1, which picks
        // lblFator[1] and cmbFator[1].
        const bool ponto = e <= static_cast<int>(Entrada::Ponto4);
        const int k = ponto ? e : e - static_cast<int>(Entrada::Fator1);
        QLabel* rotulo = ponto ? lblPonto[k] : lblFator[k];
        QComboBox* lista = ponto ? cmbPonto[k] : cmbFator[k];
        // The place depends on `linha`, the order in the type's list, not on k: a type that starts
        // with Ponto3 shows that point in the first place.
        rotulo->setGeometry(ozra::fatores::posicaoRotulo(linha));
        lista->setGeometry(ozra::fatores::posicaoLista(linha));
        rotulo->show();
        lista->show();
    }
}

// Writes the form into the current record itself rather than into a copy, so whoever shares the
// object sees the new values at once. The old bytes are therefore taken before the first
// assignment.
void CfrmFatores::salvar() {
    if (!m_registro) return;
    CPontoCalculado& r = *m_registro;
    // What the record held, for a write that fails: the record may be the
    // open study's.
    const QByteArray antes = r.paraBytes();
    // The box is disabled, so this is the id mostrarRegistro put there: the record's own, or the
    // free id found when the form was filled.
    r.id = lerInteiro(txtId->text());
    r.sequencia = lerInteiro(txtSequencia->text());
    definirCampoUtf8(r.nome, txtNome->text());
    definirCampoUtf8(r.nomeeng, txtNomeEng->text());
    definirCampoUtf8(r.nomeesp, txtNomeEspa->text());
    // A combo with no selection gives -1, which is stored as position 0. The calculation type and
    // the line style are treated the same way.
    r.tipo = std::max(cmbTipo->currentIndex(), 0);
    r.tipoCalculo = std::max(cmbTipoCalculo->currentIndex(), 0);
    r.cor = CorBinaria::deQColor(corBotao(btnCor));
    r.consideraDirecaoX = ckbConsideraDE->isChecked();
    r.consideraDirecaoY = ckbConsideraAcAb->isChecked();
    r.consideraDirecaoZ = ckbConsideraZ->isChecked();
    r.inverterSinal = ckbInverteSinal->isChecked();
    r.desvio.x = lerNumero(txtDesvioX->text());
    r.desvio.y = lerNumero(txtDesvioY->text());
    r.desvio.z = lerNumero(txtDesvioZ->text());
    r.posicaoImpressao = dadoInteiro(cmbPosicaoImp);
    r.ponto1 = dadoInteiro(cmbPonto[0]);
    r.ponto2 = dadoInteiro(cmbPonto[1]);
    r.ponto3 = dadoInteiro(cmbPonto[2]);
    r.ponto4 = dadoInteiro(cmbPonto[3]);
    r.fator1 = dadoInteiro(cmbFator[0]);
    r.fator2 = dadoInteiro(cmbFator[1]);
    r.fator3 = dadoInteiro(cmbFator[2]);
    r.fator4 = dadoInteiro(cmbFator[3]);
    r.ponto1reta1 = dadoInteiro(cmbP1R1);
    r.ponto1reta2 = dadoInteiro(cmbP1R2);
    r.ponto2reta1 = dadoInteiro(cmbP2R1);
    r.ponto2reta2 = dadoInteiro(cmbP2R2);
    r.parametro1 = lerNumero(txtParametro1->text());
    r.parametro2 = lerNumero(txtParametro2->text());
    r.espessura = lerInteiro(txtEspessura->text());
    r.estilo = std::max(cmbEstilo->currentIndex(), 0);
    r.vertical = ckbVertical->isChecked();
    definirCampoUtf8(r.texto, txtTexto->text());
    // Set on each save, whatever the record held before.
    r.traduzir = 'S';

    if (!m_modelo->salvar(CFatoresPST::nomeArquivo(r.id), r, true)) {
        // Puts the whole record back from the snapshot, while the form keeps what was typed.
        r.lerBytes(antes.constData(), CPontoCalculado::TAMANHO);
        informarFalhaGravacao(CFatoresPST::caminhoArquivo(r.id));
        return;
    }
    // A new factor, once saved, may go to the open study's table: the
    // factors' arena frees it with the last factor store.
    if (m_registro == m_novo.get()) ArenaRegistros<CPontoCalculado>::adotar(m_novo.release());
    // `r` stays usable across this reload, because the record belongs to the arena or an earlier
    // store and not to the model being replaced. Releasing m_novo also left it null, so saving the
    // same factor again does not hand it over twice.
    CarregarPontosFatores();
    // The reload brought back the full list. If there is search text, the search is run again so
    // that the list still matches the box.
    if (txtBusca->text().isEmpty())
        tableView->setModel(m_modelo);
    else
        Buscar();
    mostrarRegistro(r);
    // The study's table is given the pointer itself and not a copy, which is why m_novo had to
    // give up ownership above.
    if (CBuildPST* estudo = dadosDoEstudoAberto()) entregarNaTabela(estudo->fatores(), m_registro);
    informarSalvo(QStringLiteral("Fatores"), AvisoSalvo::Bandeja);
}

void CfrmFatores::cancelar() {
    CJanelaTabela::cancelar();
}

// Replacing m_novo destroys a new factor that was never saved. One that was saved has already left
// m_novo and is not affected.
void CfrmFatores::novo() {
    m_novo = std::make_unique<CPontoCalculado>();
    m_registro = m_novo.get();
    mostrarRegistro(*m_registro);
}

// The new model is filled before it replaces the old one, so the view never shows it half ready.
// Any sorting by column is lost, while the form and m_registro stay as they are.
void CfrmFatores::Buscar() {
    auto* busca = new CFatoresPST(this);
    busca->pesquisar(txtBusca->text());
    trocarModelo(busca);
    tableView->setModel(m_modelo);
}

// Opens a new window on each press. It receives the id from the record, not from the box, so a
// factor not saved yet passes 0 even though the form shows its next free id.
void CfrmFatores::normalidades() {
    auto* janela = new CfrmFatoresNormalidade(this);
    janela->show();
    janela->setaFator(m_registro ? m_registro->id : 0);
}

void CfrmFatores::exportarAI() {
    CBuildPST* dados = dadosDoEstudoAberto();
    // Owns the normal ranges built here when no study supplies them. It is declared outside the
    // `if` so that `normais` stays valid until the export is done.
    std::unique_ptr<CFatoresNormalidadePST> daPasta;
    CFatoresNormalidadePST* normais = dados ? dados->fatoresNormalidade() : nullptr;
    if (!normais) {
        daPasta = std::make_unique<CFatoresNormalidadePST>();
        normais = daPasta.get();
    }
    if (!exportarNormalidadesIA(*m_modelo, *normais))
        informarFalhaGravacao(caminhoDados(QStringLiteral("normalidades.json")));
}

// Acts on the double-clicked row. As a picker it passes the id on and stays open; otherwise it
// loads the record and brings the form forward.
void CfrmFatores::seleciona(const QModelIndex& indice) {
    if (!indice.isValid()) return;
    const int id = idDaLinha(indice);
    if (m_selecao) {
        if (m_acrescentar) m_acrescentar(id);
        return;
    }
    // Looked up by id and not by row, because a sorted list orders its rows differently from
    // m_modelo: row 0 on screen may be position 5 in the store.
    CPontoCalculado* r = buscarPorIdLista(m_modelo->lista, id);
    if (!r) return;
    m_registro = r;
    mostrarRegistro(*m_registro);
    selecionarCadastro();
}

void CfrmFatores::contextMenuEvent(const QPoint& ponto) {
    CJanelaTabela::contextMenuEvent(ponto);
}

// Sorts the list by the clicked column, in ascending order on each click, through a layer that
// leaves the order of m_modelo alone. The layer is kept in m_ordenado so that trocarModelo can
// find and drop it.
void CfrmFatores::clickHeader(int coluna) {
    auto* ordenado = new QSortFilterProxyModel(this);
    ordenado->setSourceModel(m_modelo);
    ordenado->sort(coluna, Qt::AscendingOrder);
    tableView->setModel(ordenado);
    // The previous layer is released only after the view has moved to the new one.
    if (m_ordenado) m_ordenado->deleteLater();
    m_ordenado = ordenado;
}

void CfrmFatores::excluirRegistro() {
    int id = 0;
    // The id is read from the row as displayed, so the right factor is deleted in a sorted list
    // too.
    if (!idLinhaAtual(&id)) return;
    const QString caminho = CFatoresPST::caminhoArquivo(id);
    if (!removerArquivoRegistro(caminho)) {
        informarFalhaExclusao(caminho);
        // Returns before the reload, so after a failed removal the list and the form are
        // unchanged.
        return;
    }
    CarregarPontosFatores();
    tableView->setModel(m_modelo);
    // The deleted factor stays in the form (saving it again writes it back);
    // the refilled lists show its choices again.
    if (m_registro) mostrarRegistro(*m_registro);
}
