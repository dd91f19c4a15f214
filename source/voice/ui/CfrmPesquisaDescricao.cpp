#include "voice/ui/CfrmPesquisaDescricao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/IConsultaEstudo.h"
#include "stores/ui/TabelasCatalogo.h"
#include "voice/WorkerThread.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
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
    auto* linhaPesquisa = new QHBoxLayout();
    m_pesquisa = new QLineEdit(manual);
    m_pesquisa->setObjectName(QStringLiteral("txtPesquisa"));
    m_pesquisa->setMinimumHeight(32);
    m_fraseExata = new QCheckBox(textoIdioma(QStringLiteral("Frase exata"), QStringLiteral("Exact phrase")), manual);
    m_fraseExata->setObjectName(QStringLiteral("chkFraseExata"));
    m_fraseExata->setToolTip(
        textoIdioma(QStringLiteral("Pesquisa o texto exatamente como digitado, sem separar em palavras"),
                    QStringLiteral("Search the text exactly as typed, without splitting into words")));
    m_mic = new QToolButton(manual);
    m_mic->setObjectName(QStringLiteral("btnMic"));
    m_mic->setIcon(QIcon(QStringLiteral(":/img/img/mic.png")));
    m_mic->setMinimumHeight(32);
    linhaPesquisa->addWidget(m_pesquisa, 1);
    linhaPesquisa->addWidget(m_fraseExata);
    linhaPesquisa->addWidget(m_mic);
    colunaManual->addLayout(linhaPesquisa);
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
    m_pesquisa->installEventFilter(this);
    m_regioes->installEventFilter(this);
    connect(m_fraseExata, &QCheckBox::toggled, this, &CfrmPesquisaDescricao::aplicarFiltro);
    connect(m_mic, &QToolButton::pressed, this, &CfrmPesquisaDescricao::executeWork);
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

void CfrmPesquisaDescricao::aplicarFiltro() {
    const QString texto = m_pesquisa->text();
    const bool exata = m_fraseExata->isChecked();
    CBuildPST* dados = dadosAbertos();
    const QList<CDescricao> semDescricoes;
    const QList<CRegiao> semRegioes;
    preencherTabelaDescricoes(dados ? *dados->descricoes() : semDescricoes, m_grade, texto, exata);
    // Only the "Nenhum" row: the text may name a region instead.
    if (m_grade->rowCount() == 1) preencherTabelaRegioes(dados ? *dados->regioes() : semRegioes, m_grade, texto, exata);
    // A phase saved without a click carries the typed text.
    m_descricao.nome = texto;
}

void CfrmPesquisaDescricao::grdDescricaoClique(int linha, int) {
    if (!m_textoFase) return;
    const QTableWidgetItem* nome = m_grade->item(linha, 0);
    if (!nome) return;
    // The status tip is the key of every fill, the form's own and the
    // search's.
    const QString chave = nome->data(kPapelReferencia).toString();
    CBuildPST* dados = dadosAbertos();
    const CDescricao descricao = dados ? buscarDescricaoPorNome(*dados->descricoes(), chave) : CDescricao();
    const CRegiao regiao = dados ? buscarRegiao(*dados->regioes(), chave) : CRegiao();
    if (!descricao.nome.isEmpty()) {
        const QString referencia = m_descricao.referencia;
        m_descricao = descricao;
        if (m_descricao.referencia.isEmpty()) m_descricao.referencia = referencia;
        if (m_descricao.textoPadrao.isEmpty()) m_descricao.textoPadrao = descricao.nome;
    } else {
        // A region row (or "Nenhum"): the reference chosen earlier stays.
        m_descricao.nome = regiao.abreviado;
        m_descricao.textoPadrao = regiao.nome;
    }
    m_textoFase->setPlainText(m_descricao.textoPadrao);
    // A description row names no region: the drawings then carry the one
    // chosen in the combo, if any.
    const bool regiaoCombo =
        regiao.abreviado.isEmpty() && !m_regiao.abreviado.isEmpty() && m_regiao.abreviado != QLatin1String("0");
    emit ferramentaEscolhida(descricao, regiaoCombo ? m_regiao : regiao);
}

void CfrmPesquisaDescricao::cmbRegiaoChange(QString) {
    const int i = m_regioes->currentIndex();
    m_regiao = CRegiao();
    if (i < 0) return;
    m_regiao.nome = m_regioes->itemText(i);
    m_regiao.abreviado = m_regioes->itemData(i).toString();
}

bool CfrmPesquisaDescricao::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn &&
        (qobject_cast<QTextEdit*>(objeto) || qobject_cast<QLineEdit*>(objeto) || qobject_cast<QComboBox*>(objeto)))
        m_campoVoz = static_cast<QWidget*>(objeto);
    else if (evento->type() == QEvent::KeyRelease && objeto == m_pesquisa)
        aplicarFiltro();
    return QMainWindow::eventFilter(objeto, evento);
}

void CfrmPesquisaDescricao::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    // The rows follow the new width of their texts; the frame keeps no
    // minimum, so the dialog can shrink again.
    m_grade->resizeRowsToContents();
}

void CfrmPesquisaDescricao::executeWork() {
    if (!m_campoVoz || m_trabalho) return;
    auto* trabalho = new WorkerThread();
    m_trabalho = trabalho;
    // The worker is no child: it may outlive the form, whose slot it then
    // no longer reaches.
    connect(trabalho, &WorkerThread::resultadoClassificado, this, &CfrmPesquisaDescricao::resultadoVoz);
    connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
    m_mic->setToolTip(QString());
    trabalho->start(QThread::InheritPriority);
}

void CfrmPesquisaDescricao::resultadoVoz(const QString& texto, bool aviso) {
    // A notice is for the user, not words for a field.
    if (aviso) {
        m_mic->setToolTip(texto);
        return;
    }
    recognizeAsync(texto);
}

void CfrmPesquisaDescricao::recognizeAsync(QString s) {
    s.remove(QLatin1Char('.'));
    // Nothing understood (or no speech key) writes nothing.
    if (s.trimmed().isEmpty() || !m_campoVoz) return;
    const QString nome = m_campoVoz->objectName();
    if (nome == QLatin1String("txtDialogoFase")) {
        auto* caixa = qobject_cast<QTextEdit*>(m_campoVoz);
        if (!caixa) return;
        const QString antes = caixa->toPlainText();
        caixa->setPlainText(antes.isEmpty() ? s : antes + QLatin1Char(' ') + s.toLower());
    } else if (nome == QLatin1String("txtPesquisa")) {
        m_pesquisa->setText(s);
        aplicarFiltro();
    } else if (nome == QLatin1String("cmbRegiao")) {
        const QString falado = s.toLower();
        if (CBuildPST* dados = dadosAbertos()) {
            for (const CRegiao& r : *dados->regioes()) {
                const QString regiao = r.nome.toLower();
                if (regiao == falado || regiao.contains(falado)) {
                    const int i = m_regioes->findData(r.abreviado, Qt::UserRole, Qt::MatchExactly);
                    if (i >= 0) m_regioes->setCurrentIndex(i);
                    break;
                }
            }
        }
        m_regioes->setItemText(0, textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")));
        m_regioes->hidePopup();
    }
}
