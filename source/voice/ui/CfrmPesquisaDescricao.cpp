#include "voice/ui/CfrmPesquisaDescricao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/IConsultaEstudo.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kPapelReferencia = Qt::StatusTipRole;

/// The catalogues of the open study's data store (none without a study).
CBuildPST* dadosAbertos() {
    IConsultaEstudo* estudo = estudoConsultado();
    return estudo ? estudo->dadosConsulta() : nullptr;
}

QTableWidgetItem* celula(const QString& texto, const QString& referencia) {
    auto* i = new QTableWidgetItem(texto);
    i->setData(kPapelReferencia, referencia);
    return i;
}

}  // namespace

CfrmPesquisaDescricao::CfrmPesquisaDescricao(QWidget* parent, bool mostrarInteligente)
    : QMainWindow(parent), m_inteligente(mostrarInteligente) {
    setObjectName(QStringLiteral("frmPesquisaDescricao"));
    setWindowTitle(QStringLiteral("Laudo"));
    // Embedded in the host's dialog, not a window of its own.
    setWindowFlags(Qt::Widget);
    resize(650, 950);
    auto* centro = new QFrame(this);
    centro->setObjectName(QStringLiteral("fmeLaudo"));
    auto* coluna = new QVBoxLayout(centro);
    m_abas = new QTabWidget(centro);
    m_abas->setObjectName(QStringLiteral("tabModoPesquisa"));
    auto* manual = new QWidget();
    manual->setObjectName(QStringLiteral("pagManual"));
    auto* inteligente = new QWidget();
    inteligente->setObjectName(QStringLiteral("pagInteligente"));
    m_abas->addTab(manual, QStringLiteral("Manual"));
    m_abas->addTab(inteligente, QStringLiteral("Inteligente"));
    auto* avisoIA = new QLabel(textoIdioma(QStringLiteral("O ditado por IA ainda não está disponível."),
                                           QStringLiteral("AI dictation is not available yet.")),
                               inteligente);
    avisoIA->setTextFormat(Qt::PlainText);
    (new QVBoxLayout(inteligente))->addWidget(avisoIA);
    if (!m_inteligente) {
        m_abas->removeTab(m_abas->indexOf(inteligente));
        delete inteligente;
    }

    auto* colunaManual = new QVBoxLayout(manual);
    auto* listas = new QSplitter(Qt::Vertical, manual);
    listas->setObjectName(QStringLiteral("splitterListas"));
    listas->setChildrenCollapsible(false);
    m_grade = new QTableWidget(listas);
    m_grade->setObjectName(QStringLiteral("grdDescricao"));
    m_grade->setMinimumHeight(80);
    m_grade->setColumnCount(2);
    m_grade->setHorizontalHeaderLabels({textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")),
                                        textoIdioma(QStringLiteral("Abreviado"), QStringLiteral("Abbreviated"))});
    m_grade->verticalHeader()->hide();
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setShowGrid(false);
    m_grade->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 10px }"));
    m_grade->setColumnWidth(0, 480);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    auto* regiao = new QWidget(listas);
    regiao->setObjectName(QStringLiteral("wgtRegiao"));
    auto* linhaRegiao = new QVBoxLayout(regiao);
    auto* rotulo = new QLabel(textoIdioma(QString::fromUtf8("Regi\xc3\xa3o:"), QStringLiteral("Region:")), regiao);
    rotulo->setObjectName(QStringLiteral("lblRegiao"));
    m_regioes = new QComboBox(regiao);
    m_regioes->setObjectName(QStringLiteral("cmbRegiao"));
    linhaRegiao->addWidget(rotulo);
    linhaRegiao->addWidget(m_regioes);
    listas->addWidget(m_grade);
    listas->addWidget(regiao);
    listas->setStretchFactor(0, 3);
    listas->setStretchFactor(1, 0);
    listas->setSizes({400, 60});
    colunaManual->addWidget(listas);
    m_hospedeiro = new QFrame(manual);
    m_hospedeiro->setObjectName(QStringLiteral("fmeTextoHost"));
    auto* host = new QVBoxLayout(m_hospedeiro);
    host->setContentsMargins(0, 0, 0, 0);
    colunaManual->addWidget(m_hospedeiro);
    coluna->addWidget(m_abas);
    setCentralWidget(centro);

    // The catalogues, read as the open study's store holds them.
    m_regioes->addItem(textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")), QStringLiteral("0"));
    if (CBuildPST* dados = dadosAbertos()) {
        const QList<CDescricao>& descricoes = *dados->descricoes();
        m_grade->setRowCount(descricoes.size());
        for (int i = 0; i < descricoes.size(); ++i) {
            m_grade->setItem(i, 0, celula(descricoes[i].nome, descricoes[i].referencia));
            m_grade->setItem(i, 1, celula(descricoes[i].referencia, descricoes[i].referencia));
        }
        for (const CRegiao& r : *dados->regioes()) m_regioes->addItem(r.nome, r.abreviado);
    }
    connect(m_grade, &QTableWidget::cellClicked, this, &CfrmPesquisaDescricao::grdDescricaoClique);
    connect(m_regioes, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &CfrmPesquisaDescricao::cmbRegiaoChange);
}

void CfrmPesquisaDescricao::hospedarPainelTexto(QWidget* painel) {
    if (!painel || !m_hospedeiro->layout()) return;
    m_hospedeiro->layout()->addWidget(painel);
}

void CfrmPesquisaDescricao::vincularTextoFase(QTextEdit* texto) {
    m_textoFase = texto;
    if (texto) texto->installEventFilter(this);
}

void CfrmPesquisaDescricao::grdDescricaoClique(int linha, int) {
    const QTableWidgetItem* nome = m_grade->item(linha, 0);
    if (!nome) return;
    const QString referencia = nome->data(kPapelReferencia).toString();
    CBuildPST* dados = dadosAbertos();
    m_descricao = dados ? buscarDescricaoPorNome(*dados->descricoes(), referencia) : CDescricao();
    // The row's own texts, should the catalogue have changed meanwhile.
    m_descricao.nome = nome->text();
    m_descricao.referencia = referencia;
}

void CfrmPesquisaDescricao::cmbRegiaoChange(QString) {
    const int i = m_regioes->currentIndex();
    m_regiao = CRegiao();
    if (i <= 0) return;
    m_regiao.nome = m_regioes->itemText(i);
    m_regiao.abreviado = m_regioes->itemData(i).toString();
}
