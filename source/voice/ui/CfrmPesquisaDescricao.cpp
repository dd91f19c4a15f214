/*
 * Builds the search panel of the report dialog and turns a clicked catalogue row, a typed text or
 * dictated words into the current description, region and phase text. The manual page filters the
 * open study's descriptions, then its regions; a click fills the bound text field and emits
 * ferramentaEscolhida. The AI page runs one of two continuous recognizers, whose phrases go to an
 * assistant directly or gather in a text box until analysed. Findings and free text are kept per
 * process, not per form, so a later dialog shows them again. The catalogues are fetched from the
 * open study at each use.
 */
#include "voice/ui/CfrmPesquisaDescricao.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "stores/CBuildPST.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/IConsultaEstudo.h"
#include "stores/embeddings/CCacheEmbeddings.h"
#include "stores/ui/TabelasCatalogo.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/WorkerThread.h"
#include "web/ConfiguracaoRemota.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both cells of a row carry the catalogue key under this role, so a click can look the entry up
// whatever text the cell shows.
constexpr int kPapelReferencia = Qt::StatusTipRole;

/// The catalogues of the open study's data store (none without a study).
CBuildPST* dadosAbertos() {
    // Asked anew at each call, so the form keeps no pointer to a store that may close; callers
    // must handle null.
    IConsultaEstudo* estudo = estudoConsultado();
    return estudo ? estudo->dadosConsulta() : nullptr;
}

// One list for the whole process, which outlives each form. Row n of the findings grid stands for
// entry n here, so whoever adds or removes must do both in the same order.
QList<VoiceFindingCandidate>& achadosProcesso() {
    static QList<VoiceFindingCandidate> achados;
    return achados;
}

// The free-text box writes here at each change and reads it back when the next form is built, so
// closing the dialog does not lose a transcription.
QString& textoLivreProcesso() {
    static QString texto;
    return texto;
}

QString textoIniciar() {
    return textoIdioma(QStringLiteral("Iniciar"), QStringLiteral("Start"));
}

QString textoIniciarGravacao() {
    return textoIdioma(QString::fromUtf8("Iniciar Grava\xc3\xa7\xc3\xa3o"), QStringLiteral("Start Recording"));
}

// Returned by reference to a static object because novoAssistente hands its address to the
// assistant, which needs a list that outlives the call even without a study.
const QList<CDescricao>& semDescricoes() {
    static const QList<CDescricao> vazia;
    return vazia;
}

const QList<CRegiao>& semRegioes() {
    static const QList<CRegiao> vazia;
    return vazia;
}

QTableWidgetItem* celula(const QString& texto, const QString& referencia) {
    auto* i = new QTableWidgetItem(texto);
    i->setData(kPapelReferencia, referencia);
    return i;
}

}  // namespace

// Builds both pages, fills the grid and the combo from the open study, and only then connects the
// signals, so the filling itself triggers no handler. hospedarPainelTexto and vincularTextoFase
// complete the form afterwards; until a text field is bound, clicks in the grids do nothing.
CfrmPesquisaDescricao::CfrmPesquisaDescricao(QWidget* parent, bool mostrarInteligente)
    : QMainWindow(parent), m_inteligente(mostrarInteligente) {
    setObjectName(QStringLiteral("frmPesquisaDescricao"));
    setWindowTitle(textoIdioma(QStringLiteral("Laudo"), QStringLiteral("Report")));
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
    montarInteligente(inteligente);
    if (!m_inteligente) {
        // removeTab only detaches the page, so it is deleted by hand. Its widgets and their
        // connections go with it: in this mode, code outside the AI handlers must not touch the
        // members that montarInteligente filled.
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
    // The indexes follow the addWidget order: 0 is the grid, 1 the region block. With factors 3
    // and 0 the extra height goes to the grid and the region block keeps its size.
    listas->setStretchFactor(0, 3);
    listas->setStretchFactor(1, 0);
    listas->setSizes({400, 60});
    colunaManual->addWidget(listas);
    m_hospedeiro = new QFrame(manual);
    m_hospedeiro->setObjectName(QStringLiteral("fmeTextoHost"));
    // hospedarPainelTexto puts the text panel into this layout and gives up when the frame has
    // none.
    auto* host = new QVBoxLayout(m_hospedeiro);
    host->setContentsMargins(0, 0, 0, 0);
    colunaManual->addWidget(m_hospedeiro);
    coluna->addWidget(m_abas);
    m_avisoVoz = new QLabel(centro);
    m_avisoVoz->setObjectName(QStringLiteral("lblAvisoVoz"));
    m_avisoVoz->setWordWrap(true);
    // The services' words come from outside.
    m_avisoVoz->setTextFormat(Qt::PlainText);
    m_avisoVoz->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; }"));
    m_avisoVoz->hide();
    coluna->addWidget(m_avisoVoz);
    setCentralWidget(centro);

    // The catalogues, read as the open study's store holds them.
    m_regioes->addItem(textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")), QStringLiteral("0"));
    // The placeholder stays at index 0 with the data "0", which grdDescricaoClique reads as no
    // region chosen. The regions follow from index 1 with their abreviado as data, the value that
    // findData looks for later.
    if (CBuildPST* dados = dadosAbertos()) {
        const QList<CDescricao>& descricoes = *dados->descricoes();
        // The row count comes first, since setItem has no effect on a row that does not exist yet.
        m_grade->setRowCount(descricoes.size());
        for (int i = 0; i < descricoes.size(); ++i) {
            m_grade->setItem(i, 0, celula(descricoes[i].nome, descricoes[i].referencia));
            m_grade->setItem(i, 1, celula(descricoes[i].referencia, descricoes[i].referencia));
        }
        for (const CRegiao& r : *dados->regioes()) m_regioes->addItem(r.nome, r.abreviado);
    }
    // The filter marks these fields as possible targets of dictation when they get the focus; for
    // the search box it also starts the search on key release.
    m_pesquisa->installEventFilter(this);
    m_regioes->installEventFilter(this);
    connect(m_fraseExata, &QCheckBox::toggled, this, &CfrmPesquisaDescricao::aplicarFiltro);
    connect(m_mic, &QToolButton::pressed, this, &CfrmPesquisaDescricao::executeWork);
    connect(m_grade, &QTableWidget::cellClicked, this, &CfrmPesquisaDescricao::grdDescricaoClique);
    // Connected after the fill: the first entry added to an empty combo becomes current, and that
    // would set m_regiao before the user chose anything.
    connect(m_regioes, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &CfrmPesquisaDescricao::cmbRegiaoChange);
}

// Adding the panel to the layout makes the host frame its parent, so the frame deletes it from
// then on.
void CfrmPesquisaDescricao::hospedarPainelTexto(QWidget* painel) {
    if (!painel || !m_hospedeiro->layout()) return;
    m_hospedeiro->layout()->addWidget(painel);
}

// Clicks write into this field from now on, and the event filter lets it become the dictation
// target. recognizeAsync finds it by its object name, so it receives speech only when it is called
// txtDialogoFase. Null unbinds it, after which grid clicks are ignored.
void CfrmPesquisaDescricao::vincularTextoFase(QTextEdit* texto) {
    m_textoFase = texto;
    if (texto) texto->installEventFilter(this);
}

// Refills the grid from the search text. It runs on key release, when the exact-phrase box changes
// and after dictation into the search box. Only the name of m_descricao is replaced at the end;
// the reference and default text of an earlier click remain.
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

// Takes the key from column 0 whichever column was clicked, looks it up and makes the result the
// current description. The phase text is replaced, not extended, so words typed there before the
// click are lost.
void CfrmPesquisaDescricao::grdDescricaoClique(int linha, int) {
    if (!m_textoFase) return;
    const QTableWidgetItem* nome = m_grade->item(linha, 0);
    if (!nome) return;
    // The status tip is the key of every fill, the form's own and the
    // search's.
    const QString chave = nome->data(kPapelReferencia).toString();
    CBuildPST* dados = dadosAbertos();
    // The row does not tell which catalogue filled it, so the same key is tried in both; when a
    // description is found it decides the text, otherwise the region does.
    const CDescricao descricao = dados ? buscarDescricaoPorNome(*dados->descricoes(), chave) : CDescricao();
    const CRegiao regiao = dados ? buscarRegiao(*dados->regioes(), chave) : CRegiao();
    if (!descricao.nome.isEmpty()) {
        m_descricao = descricao;
        // A description without default text writes its own name into the phase field.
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
    // The looked-up description is sent, not m_descricao, so listeners get an empty one for a
    // region row even though m_descricao keeps its old reference. The combo's region goes along
    // only when the row gave none and the combo is off the placeholder: with abreviado "0" the
    // empty region is sent.
    emit ferramentaEscolhida(descricao, regiaoCombo ? m_regiao : regiao);
}

// The text argument is not enough, because the code is needed too, so both are read from the
// current index. On the placeholder m_regiao gets the code "0"; with no current entry it is left
// empty.
void CfrmPesquisaDescricao::cmbRegiaoChange(QString) {
    const int i = m_regioes->currentIndex();
    m_regiao = CRegiao();
    if (i < 0) return;
    m_regiao.nome = m_regioes->itemText(i);
    m_regiao.abreviado = m_regioes->itemData(i).toString();
}

// Remembers the last text field, line edit or combo that got the focus as the dictation target.
// Losing the focus does not clear it, so the target survives the move to the microphone button.
// The event is only observed and goes on to the base class.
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

// Starts a single one-shot recognition and returns at once; the result comes through resultadoVoz.
// It does nothing before a field has had the focus or while a run is pending. No line here resets
// m_trabalho, so the next press depends on the pointer emptying itself when the finished thread is
// deleted.
void CfrmPesquisaDescricao::executeWork() {
    if (!m_campoVoz || m_trabalho) return;
    auto* trabalho = new WorkerThread();
    m_trabalho = trabalho;
    // The worker is no child: it may outlive the form, whose slot it then
    // no longer reaches.
    connect(trabalho, &WorkerThread::resultadoClassificado, this, &CfrmPesquisaDescricao::resultadoVoz);
    connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
    m_mic->setToolTip(QString());
    mostrarAvisoVoz(QString());
    trabalho->start(QThread::InheritPriority);
}

// An empty text both clears the label and hides it, which is how each new run removes the previous
// notice.
void CfrmPesquisaDescricao::mostrarAvisoVoz(const QString& texto) {
    m_avisoVoz->setText(texto);
    m_avisoVoz->setVisible(!texto.isEmpty());
}

void CfrmPesquisaDescricao::resultadoVoz(const QString& texto, bool aviso) {
    // A notice is for the user, not words for a field.
    if (aviso) {
        m_mic->setToolTip(texto);
        mostrarAvisoVoz(texto);
        return;
    }
    recognizeAsync(texto);
}

// Writes dictated words into the remembered field, choosing the way by its object name: append for
// the phase text, search for the search box, select for the region combo. Fields with other names
// are left alone, so renaming one of these three silently ends its dictation.
void CfrmPesquisaDescricao::recognizeAsync(QString s) {
    s.remove(QLatin1Char('.'));
    // Nothing understood (or no speech key) writes nothing.
    if (s.trimmed().isEmpty() || !m_campoVoz) return;
    const QString nome = m_campoVoz->objectName();
    if (nome == QLatin1String("txtDialogoFase")) {
        auto* caixa = qobject_cast<QTextEdit*>(m_campoVoz);
        if (!caixa) return;
        const QString antes = caixa->toPlainText();
        // The first words keep their capitals and later ones are joined in lower case: "Fratura"
        // followed by "No dente." becomes "Fratura no dente".
        caixa->setPlainText(antes.isEmpty() ? s : antes + QLatin1Char(' ') + s.toLower());
    } else if (nome == QLatin1String("txtPesquisa")) {
        m_pesquisa->setText(s);
        // Setting the text from code produces no key release, so the search has to be started
        // here.
        aplicarFiltro();
    } else if (nome == QLatin1String("cmbRegiao")) {
        const QString falado = s.toLower();
        if (CBuildPST* dados = dadosAbertos()) {
            for (const CRegiao& r : *dados->regioes()) {
                const QString regiao = r.nome.toLower();
                // The first region in catalogue order whose name contains the spoken words is
                // taken, ignoring case: "molar" would select "Primeiro molar". Selecting it fires
                // cmbRegiaoChange, which updates m_regiao.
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

CfrmPesquisaDescricao::~CfrmPesquisaDescricao() {
    // Late signals of a run still draining must not reach a dead form.
    for (ContinuousSpeechRecognizer* r : {m_reconhecedorSessao.data(), m_reconhecedorTextoLivre.data()}) {
        if (!r) continue;
        // The order matters: signals are cut before stop, which may still emit, and the parent is
        // removed so that the form's destruction does not delete a recognizer that is still
        // draining. From then on it deletes itself through excluirAposDreno.
        disconnect(r, nullptr, this, nullptr);
        r->stop();
        r->setParent(nullptr);
        r->excluirAposDreno();
    }
}

const QList<VoiceFindingCandidate>& CfrmPesquisaDescricao::achadosSessaoIA() {
    return achadosProcesso();
}
const QString& CfrmPesquisaDescricao::textoLivreSessao() {
    return textoLivreProcesso();
}
// Empties only the shared list, not the grid of a form that is open. Since grid rows are indexes
// into this list, call it while no form shows them.
void CfrmPesquisaDescricao::limparAchadosSessao() {
    achadosProcesso().clear();
}
void CfrmPesquisaDescricao::limparTextoLivre() {
    textoLivreProcesso().clear();
}

// Builds the AI page: two capture tabs above the findings grid, with the remove and finish buttons
// below. It also brings back the findings and free text of an earlier form, so the widgets must
// exist before that step.
void CfrmPesquisaDescricao::montarInteligente(QWidget* pagina) {
    auto* coluna = new QVBoxLayout(pagina);
    m_grupoIA = new QGroupBox(textoIdioma(QStringLiteral("Ditado por IA"), QStringLiteral("AI Dictation")), pagina);
    m_grupoIA->setObjectName(QStringLiteral("grpDitadoIA"));
    coluna->addWidget(m_grupoIA);
    auto* grupo = new QVBoxLayout(m_grupoIA);
    auto* divisor = new QSplitter(Qt::Vertical, m_grupoIA);
    divisor->setObjectName(QStringLiteral("splitterDitadoIA"));
    divisor->setChildrenCollapsible(false);
    grupo->addWidget(divisor);

    m_abasIA = new QTabWidget(divisor);
    m_abasIA->setObjectName(QStringLiteral("tabDitadoIA"));
    auto* automatico = new QWidget();
    automatico->setObjectName(QStringLiteral("pagAutomatico"));
    auto* livre = new QWidget();
    livre->setObjectName(QStringLiteral("pagTextoLivre"));
    m_abasIA->addTab(automatico, textoIdioma(QString::fromUtf8("Autom\xc3\xa1tico"), QStringLiteral("Automatic")));
    m_abasIA->addTab(livre, textoIdioma(QStringLiteral("Texto Livre"), QStringLiteral("Free Text")));
    m_iniciarIA = new QPushButton(textoIniciar(), automatico);
    m_iniciarIA->setObjectName(QStringLiteral("btnIniciarSessaoIA"));
    auto* linhaAuto = new QVBoxLayout(automatico);
    linhaAuto->addWidget(m_iniciarIA);
    linhaAuto->addStretch(1);

    auto* colunaLivre = new QVBoxLayout(livre);
    auto* botoesLivre = new QHBoxLayout();
    m_gravarLivre = new QPushButton(QString::fromUtf8("Iniciar Grava\xc3\xa7\xc3\xa3o"), livre);
    m_gravarLivre->setObjectName(QStringLiteral("btnToggleCapturaTextoLivre"));
    m_analisarLivre = new QPushButton(QStringLiteral("Analisar com IA"), livre);
    m_analisarLivre->setObjectName(QStringLiteral("btnAnalisarTextoLivreIA"));
    botoesLivre->addWidget(m_gravarLivre);
    botoesLivre->addWidget(m_analisarLivre);
    colunaLivre->addLayout(botoesLivre);
    m_textoLivre = new QTextEdit(livre);
    m_textoLivre->setObjectName(QStringLiteral("txtTranscricaoLivre"));
    m_textoLivre->setAcceptRichText(false);
    m_textoLivre->setPlaceholderText(textoIdioma(
        QString::fromUtf8("O texto reconhecido pela captura de voz aparecer\xc3\xa1 aqui. Voc\xc3\xaa pode "
                          "edit\xc3\xa1-lo livremente antes de clicar em \"Analisar com IA\"."),
        QStringLiteral("The text recognized by voice capture will appear here. You can freely edit it before "
                       "clicking \"Analyze with AI\".")));
    colunaLivre->addWidget(m_textoLivre);

    m_achados = new QTableWidget(divisor);
    m_achados->setObjectName(QStringLiteral("tblAchadosIA"));
    m_achados->setColumnCount(3);
    m_achados->setHorizontalHeaderLabels(
        {QStringLiteral("Regiao"), QStringLiteral("Descricao"), QStringLiteral("Trecho falado")});
    m_achados->verticalHeader()->hide();
    m_achados->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_achados->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_achados->setSelectionMode(QAbstractItemView::SingleSelection);
    m_achados->horizontalHeader()->setStretchLastSection(true);
    divisor->addWidget(m_abasIA);
    divisor->addWidget(m_achados);
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({150, 150});

    auto* botoes = new QHBoxLayout();
    m_removerAchado = new QPushButton(
        textoIdioma(QStringLiteral("Remover selecionado"), QStringLiteral("Remove selected")), m_grupoIA);
    m_removerAchado->setObjectName(QStringLiteral("btnRemoverAchadoIA"));
    m_finalizar = new QPushButton(textoIdioma(QStringLiteral("Finalizar e Salvar"), QStringLiteral("Finish and Save")),
                                  m_grupoIA);
    m_finalizar->setObjectName(QStringLiteral("btnFinalizarSessaoIA"));
    m_finalizar->setEnabled(false);
    botoes->addWidget(m_removerAchado);
    botoes->addWidget(m_finalizar);
    grupo->addLayout(botoes);

    // What an earlier dialog of this study left.
    for (const VoiceFindingCandidate& a : achadosProcesso()) adicionarLinhaAchado(a);
    // The rows above were added straight to the grid, because onAchadoIdentificado would drop each
    // one as already known. The text is set before textChanged is connected, so restoring it does
    // not write it back.
    m_finalizar->setEnabled(!achadosProcesso().isEmpty());
    m_textoLivre->setPlainText(textoLivreProcesso());
    m_textoLivre->moveCursor(QTextCursor::End);
    connect(m_textoLivre, &QTextEdit::textChanged, this,
            [this] { textoLivreProcesso() = m_textoLivre->toPlainText(); });
    // Without a configured key for the AI service the whole group stays hidden, though its widgets
    // are built and may be used by the code.
    m_grupoIA->setVisible(!configuracaoRemota(QStringLiteral("OpenAIApiKey")).isEmpty());

    connect(m_iniciarIA, &QPushButton::pressed, this, &CfrmPesquisaDescricao::alternarCapturaIA);
    connect(m_gravarLivre, &QPushButton::pressed, this, &CfrmPesquisaDescricao::alternarCapturaTextoLivre);
    connect(m_analisarLivre, &QPushButton::pressed, this, &CfrmPesquisaDescricao::analisarTextoLivreComIA);
    connect(m_removerAchado, &QPushButton::pressed, this, &CfrmPesquisaDescricao::removerAchadoIASelecionado);
    connect(m_finalizar, &QPushButton::pressed, this, &CfrmPesquisaDescricao::finalizarSessaoIA);
    connect(m_achados, &QTableWidget::cellClicked, this, &CfrmPesquisaDescricao::tblAchadosIAClique);
}

// Creates the vector cache on first use and brings it up to date with the descriptions each time
// an assistant is made. Without a study m_cache can stay null. A failure is dropped on purpose, as
// the assistant works without vectors.
void CfrmPesquisaDescricao::garantirCacheEmbeddings() {
    CBuildPST* dados = dadosAbertos();
    if (!dados) return;
    if (!m_cache) m_cache = std::make_unique<CCacheEmbeddings>(dados->caminhoDescricoes());
    // Without vectors the assistant offers the whole catalogue.
    QString erro;
    m_cache->sincronizar(*dados->descricoes(), erro);
}

// The assistant gets addresses of the catalogue lists, not copies made here, and has the form as
// parent. Both the session and the free-text assistant report to the same slots, so their findings
// end in the same grid.
VoiceFindingsAssistant* CfrmPesquisaDescricao::novoAssistente() {
    garantirCacheEmbeddings();
    CBuildPST* dados = dadosAbertos();
    auto* a = new VoiceFindingsAssistant(dados ? dados->descricoes() : &semDescricoes(),
                                         dados ? dados->regioes() : &semRegioes(), m_cache.get(), this);
    connect(a, &VoiceFindingsAssistant::achadoIdentificado, this, &CfrmPesquisaDescricao::onAchadoIdentificado);
    connect(a, &VoiceFindingsAssistant::nenhumAchadoIdentificado, this,
            &CfrmPesquisaDescricao::onNenhumAchadoIdentificado);
    connect(a, &VoiceFindingsAssistant::erro, this, &CfrmPesquisaDescricao::onErroInterpretacao);
    return a;
}

// The two captures differ only in their handlers, passed as member pointers. Queued delivery runs
// the handlers from the form's event loop, never inside the recognizer's own call, so a phrase can
// still arrive after the capture was stopped.
ContinuousSpeechRecognizer* CfrmPesquisaDescricao::novoReconhecedor(void (CfrmPesquisaDescricao::*frase)(QString),
                                                                    void (CfrmPesquisaDescricao::*erro)(QString)) {
    auto* r = new ContinuousSpeechRecognizer(this);
    connect(r, &ContinuousSpeechRecognizer::phraseRecognized, this, frase, Qt::QueuedConnection);
    connect(r, &ContinuousSpeechRecognizer::recognitionError, this, erro, Qt::QueuedConnection);
    return r;
}

// m_reconhecedorSessao is the state itself: set while a session listens, null when idle.
void CfrmPesquisaDescricao::alternarCapturaIA() {
    if (!m_reconhecedorSessao) {
        iniciarSessaoIA();
        return;
    }
    pararSessaoIA();
}

void CfrmPesquisaDescricao::iniciarSessaoIA() {
    if (m_reconhecedorSessao) return;
    // The recognizer stays in a local variable until start succeeds, so a failed start leaves the
    // form idle with its buttons unchanged.
    ContinuousSpeechRecognizer* r =
        novoReconhecedor(&CfrmPesquisaDescricao::onFraseReconhecida, &CfrmPesquisaDescricao::onErroReconhecimento);
    // A run that ends by itself (an error, the connection lost) leaves the
    // session idle, its error kept in the table's tool tip.
    connect(
        r, &ContinuousSpeechRecognizer::listeningStopped, this,
        [this, r] {
            // The comparison keeps a late stop of an earlier run from ending a newer session. The
            // pointer is only compared, never followed.
            if (m_reconhecedorSessao == r) pararSessaoIA();
        },
        Qt::QueuedConnection);
    m_assistenteSessao = novoAssistente();
    CBuildPST* dados = dadosAbertos();
    const QList<CDescricao>& descricoes = dados ? *dados->descricoes() : semDescricoes();
    m_achados->setToolTip(QString());
    mostrarAvisoVoz(QString());
    // Starts with the terms and references of the whole description list. On failure nothing has
    // begun to listen yet, so both new objects can be deleted at once.
    if (!r->start(listarTermosDescricoes(descricoes), mapearReferenciasDescricoes(descricoes))) {
        delete r;
        delete m_assistenteSessao.data();
        return;
    }
    m_reconhecedorSessao = r;
    m_iniciarIA->setText(textoIdioma(QStringLiteral("Ouvindo..."), QStringLiteral("Listening...")));
    // Enabled even with no finding yet, because finishing is also a way to end the session. The
    // free-text tab is locked so that the two captures do not run together.
    m_finalizar->setEnabled(true);
    m_abasIA->setTabEnabled(1, false);
}

// May be called when idle, as finalizarSessaoIA does; then it only resets the button and the tab.
void CfrmPesquisaDescricao::pararSessaoIA() {
    if (ContinuousSpeechRecognizer* r = m_reconhecedorSessao.data()) {
        // Cleared before stop, so a listeningStopped caused by it no longer matches and does not
        // come back here.
        m_reconhecedorSessao.clear();
        r->stop();
        // Phrases still on their way are interpreted as they arrive.
        r->excluirAposDreno();
    }
    if (VoiceFindingsAssistant* a = m_assistenteSessao.data()) {
        m_assistenteSessao.clear();
        // Busy: it finishes its wait as a child of the form and is deleted
        // with it; its findings still join the rows.
        if (!a->estaProcessando()) a->deleteLater();
    }
    m_iniciarIA->setText(textoIniciar());
    m_abasIA->setTabEnabled(1, true);
}

// Ends both captures, then empties the shared list and the grid together so that their indexes
// still agree. The free text is kept. A finding that arrives afterwards starts a new list and
// enables the button again.
void CfrmPesquisaDescricao::finalizarSessaoIA() {
    pararSessaoIA();
    pararCapturaTextoLivre();
    achadosProcesso().clear();
    m_achados->setRowCount(0);
    m_iniciarIA->setEnabled(true);
    m_finalizar->setEnabled(false);
}

void CfrmPesquisaDescricao::onFraseReconhecida(QString texto) {
    // A late phrase of a stopped run: the free-text assistant takes it.
    VoiceFindingsAssistant* a = m_assistenteSessao.data();
    if (!a) {
        // Created on first need and kept, so late phrases and analisarTextoLivreComIA share one
        // assistant.
        if (!m_assistenteTextoLivre) m_assistenteTextoLivre = novoAssistente();
        a = m_assistenteTextoLivre.data();
    }
    a->interpretarTexto(texto);
}

void CfrmPesquisaDescricao::onErroReconhecimento(QString mensagem) {
    m_achados->setToolTip(mensagem);
    mostrarAvisoVoz(mensagem);
}

// Adds a finding unless the same description is already there for the same referenciaDente. Case
// is ignored, as are spaces around the latter: "A1" with "16" equals "a1" with " 16 ", while "A1"
// with "17" is new. The region and the spoken passage do not count, so the first passage is the
// one kept.
void CfrmPesquisaDescricao::onAchadoIdentificado(VoiceFindingCandidate achado) {
    for (const VoiceFindingCandidate& a : achadosProcesso())
        if (a.referenciaDescricao.compare(achado.referenciaDescricao, Qt::CaseInsensitive) == 0 &&
            a.referenciaDente.trimmed().compare(achado.referenciaDente.trimmed(), Qt::CaseInsensitive) == 0)
            return;
    achadosProcesso() << achado;
    m_finalizar->setEnabled(true);
    adicionarLinhaAchado(achado);
}

// A phrase without a finding changes nothing on screen.
void CfrmPesquisaDescricao::onNenhumAchadoIdentificado(QString) {}

void CfrmPesquisaDescricao::onErroInterpretacao(QString mensagem) {
    m_achados->setToolTip(mensagem);
    mostrarAvisoVoz(mensagem);
}

// Only shows the finding; the caller looks after the shared list. Catalogue names replace the
// codes where the lookup succeeds, otherwise the raw code is shown, as happens without a study.
// The row goes at the end to match the position in the list.
void CfrmPesquisaDescricao::adicionarLinhaAchado(const VoiceFindingCandidate& achado) {
    CBuildPST* dados = dadosAbertos();
    const QString regiao = dados ? buscarRegiao(*dados->regioes(), achado.regiaoDetectada).nome : QString();
    const QString descricao =
        dados ? buscarDescricaoPorNome(*dados->descricoes(), achado.referenciaDescricao).nome : QString();
    const int linha = m_achados->rowCount();
    m_achados->insertRow(linha);
    m_achados->setItem(linha, 0, new QTableWidgetItem(regiao.isEmpty() ? achado.regiaoDetectada : regiao));
    m_achados->setItem(linha, 1, new QTableWidgetItem(descricao.isEmpty() ? achado.referenciaDescricao : descricao));
    m_achados->setItem(linha, 2, new QTableWidgetItem(achado.trechoOriginal));
}

void CfrmPesquisaDescricao::removerAchadoIASelecionado() {
    const int linha = m_achados->currentRow();
    // currentRow is -1 without a selection. The upper check covers a list that was emptied while
    // the grid still had rows.
    if (linha < 0 || linha >= achadosProcesso().size()) return;
    achadosProcesso().removeAt(linha);
    m_achados->removeRow(linha);
}

// Takes the finding over into the form as if chosen by hand, but without emitting
// ferramentaEscolhida. A description missing from the catalogue leaves the phase text alone, and
// the region is still tried.
void CfrmPesquisaDescricao::tblAchadosIAClique(int linha, int) {
    if (!m_textoFase || linha < 0 || linha >= achadosProcesso().size()) return;
    const VoiceFindingCandidate achado = achadosProcesso().at(linha);
    CBuildPST* dados = dadosAbertos();
    const CDescricao d =
        dados ? buscarDescricaoPorNome(*dados->descricoes(), achado.referenciaDescricao) : CDescricao();
    if (!d.nome.isEmpty()) {
        m_descricao = d;
        if (m_descricao.textoPadrao.isEmpty()) m_descricao.textoPadrao = d.nome;
        m_textoFase->setPlainText(m_descricao.textoPadrao);
    }
    if (!achado.regiaoDetectada.isEmpty()) {
        // Matches the detected region with the combo by code, not by name. A change of index runs
        // cmbRegiaoChange, so m_regiao follows; an unknown code leaves the earlier choice.
        const int i = m_regioes->findData(achado.regiaoDetectada, Qt::UserRole, Qt::MatchExactly);
        if (i >= 0) m_regioes->setCurrentIndex(i);
    }
}

void CfrmPesquisaDescricao::alternarCapturaTextoLivre() {
    if (m_reconhecedorTextoLivre)
        pararCapturaTextoLivre();
    else
        iniciarCapturaTextoLivre();
}

// Works like iniciarSessaoIA but creates no assistant: phrases are only gathered in the text box,
// and interpretation waits for the analyse button, which is disabled during the recording.
void CfrmPesquisaDescricao::iniciarCapturaTextoLivre() {
    if (m_reconhecedorTextoLivre) return;
    ContinuousSpeechRecognizer* r = novoReconhecedor(&CfrmPesquisaDescricao::onFraseReconhecidaTextoLivre,
                                                     &CfrmPesquisaDescricao::onErroReconhecimentoTextoLivre);
    connect(
        r, &ContinuousSpeechRecognizer::listeningStopped, this,
        [this, r] {
            if (m_reconhecedorTextoLivre == r) pararCapturaTextoLivre();
        },
        Qt::QueuedConnection);
    CBuildPST* dados = dadosAbertos();
    const QList<CDescricao>& descricoes = dados ? *dados->descricoes() : semDescricoes();
    m_textoLivre->setToolTip(QString());
    mostrarAvisoVoz(QString());
    if (!r->start(listarTermosDescricoes(descricoes), mapearReferenciasDescricoes(descricoes))) {
        delete r;
        return;
    }
    m_reconhecedorTextoLivre = r;
    m_gravarLivre->setText(textoIdioma(QStringLiteral("Gravando..."), QStringLiteral("Recording...")));
    m_analisarLivre->setEnabled(false);
    m_abasIA->setTabEnabled(0, false);
}

// Like pararSessaoIA it can be called when idle, and it clears the pointer before stop so that the
// queued stop notice finds nothing to do. Phrases still on their way are added to the text box.
void CfrmPesquisaDescricao::pararCapturaTextoLivre() {
    if (ContinuousSpeechRecognizer* r = m_reconhecedorTextoLivre.data()) {
        m_reconhecedorTextoLivre.clear();
        r->stop();
        r->excluirAposDreno();
    }
    m_gravarLivre->setText(textoIniciarGravacao());
    m_analisarLivre->setEnabled(true);
    m_abasIA->setTabEnabled(0, true);
}

// Joins the phrase with one space, unless the box is empty or already ends with one: "Dente 16"
// and "com fratura" give "Dente 16 com fratura". setPlainText puts the cursor back at the start,
// hence the move to the end. The change also updates the text kept for the process.
void CfrmPesquisaDescricao::onFraseReconhecidaTextoLivre(QString texto) {
    QString atual = m_textoLivre->toPlainText();
    if (!atual.isEmpty() && !atual.endsWith(QLatin1Char(' '))) atual += QLatin1Char(' ');
    m_textoLivre->setPlainText(atual + texto);
    m_textoLivre->moveCursor(QTextCursor::End);
}

void CfrmPesquisaDescricao::onErroReconhecimentoTextoLivre(QString mensagem) {
    m_textoLivre->setToolTip(mensagem);
    mostrarAvisoVoz(mensagem);
}

void CfrmPesquisaDescricao::analisarTextoLivreComIA() {
    // Must come before the button is disabled below, because stopping the capture enables it
    // again. Phrases that arrive after this point are not part of the analysis.
    if (m_reconhecedorTextoLivre) pararCapturaTextoLivre();
    const QString texto = m_textoLivre->toPlainText().trimmed();
    if (texto.isEmpty()) return;
    // Blocks a second analysis while interpretarTexto waits. The findings themselves arrive
    // through onAchadoIdentificado.
    m_analisarLivre->setEnabled(false);
    m_achados->setToolTip(QString());
    if (!m_assistenteTextoLivre) m_assistenteTextoLivre = novoAssistente();
    // Taken before the call, because the form can be destroyed during it; after the call no member
    // may be used unless this pointer is still set.
    QPointer<CfrmPesquisaDescricao> vivo(this);
    m_assistenteTextoLivre->interpretarTexto(texto);
    // The dialog may have gone during the wait.
    if (vivo) m_analisarLivre->setEnabled(true);
}
