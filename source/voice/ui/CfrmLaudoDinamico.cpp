/*
 * Edits and delivers the report of the open study, a tree of phases kept in one flat list: the
 * children of the root phase are the items, and their children the details. A grid row stores only
 * a phase number, and the handlers look the phase up again in the study, so a deleted phase or a
 * closed study gives null and not a stale pointer. A handler typically changes the plan, refills
 * the affected grid and then informs the viewer through m_vistas, which may be unset. Buttons,
 * menu entries and both grids share slots that tell items from details by the sender. The same
 * tree, walked depth first, becomes the HTML written to the study folder and posted to the
 * findings service.
 */
#include "voice/ui/CfrmLaudoDinamico.h"

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CPosicao.h"
#include "app/EstiloSeta.h"
#include "app/Traducao.h"
#include "app/ui/Dialogos.h"
#include "platform/GravacaoSegura.h"
#include "stores/CBuildPST.h"
#include "stores/CCatalogoDescricoes.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/CDescricao.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRegiao.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/IConsultaEstudo.h"
#include "stores/ListaRegistros.h"
#include "stores/RegistroCaso.h"
#include "voice/WorkerThread.h"
#include "web/LimitesRede.h"
#include "web/RequisicaoHttp.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

VistasLaudo::~VistasLaudo() = default;

namespace {

// Number of the root phase: its children fill the item grid, and btnNovoAchadoClick makes it
// current before an item is added.
constexpr std::int32_t kRaiz = 8999;
// Role under which column 0 of a row holds the phase number as decimal text, written by
// preencherGrade and read back by idDaLinha.
constexpr int kPapelId = Qt::StatusTipRole;

// Gives the data only when a study is consulted and its plan exists, so callers use dados->fases()
// without testing it. The study is asked anew at each call; a result must not be kept across a
// change of study.
CBuildPST* dadosAbertos() {
    IConsultaEstudo* estudo = estudoConsultado();
    CBuildPST* dados = estudo ? estudo->dadosConsulta() : nullptr;
    return dados && dados->fases() ? dados : nullptr;
}

// The address of the plan's own list, not of a copy: what is changed through it is changed in the
// study.
QList<CFases*>* fasesAbertas() {
    CBuildPST* dados = dadosAbertos();
    return dados ? &dados->fases()->fases : nullptr;
}

// Zero and negative ids give null without a search, so the -1 that idDaLinha returns for a grid
// with no current row can be passed straight in.
CFases* faseId(std::int32_t id) {
    QList<CFases*>* fases = fasesAbertas();
    return fases && id > 0 ? buscarPorIdLista(*fases, id) : nullptr;
}

/// The children of `pai` by `Ordem`; equal orders keep the plan's order.
QList<CFases*> filhosOrdenados(std::int32_t pai) {
    QList<CFases*> r;
    // Null entries and phases without a parent are passed over; with no open plan the result stays
    // empty.
    if (QList<CFases*>* fases = fasesAbertas())
        for (CFases* f : *fases)
            if (f && f->pai && f->pai->numero == pai) r << f;
    std::stable_sort(r.begin(), r.end(), [](const CFases* a, const CFases* b) { return a->ordem < b->ordem; });
    return r;
}

/// The name as the grids show it: its bytes as UTF-8 when that reads to
/// another length than Latin-1 (a name some other tool stored as UTF-8).
QString nomeExibido(const CFases& f) {
    // qstrnlen stops at the field's size, so a name that fills the field without a zero byte is
    // not read past its end.
    const QByteArray bytes(f.descricao, static_cast<int>(qstrnlen(f.descricao, sizeof f.descricao)));
    const QString utf8 = QString::fromUtf8(bytes);
    const QString latin = QString::fromLatin1(bytes);
    // The bytes C3 A7 are one character in UTF-8 but two in Latin-1, so the UTF-8 reading wins. A
    // lone Latin-1 byte E7 becomes one replacement character; the lengths then agree and the
    // Latin-1 reading is kept. Plain ASCII is the same either way.
    return utf8.size() != latin.size() ? utf8 : latin;
}

/// The text as the annotation field holds it: fewer than 500 characters,
/// and then cut on a character boundary to the 499 bytes of UTF-8 it keeps
/// before its zero byte.
QString textoCabeNoCampo(QString texto) {
    // Cutting by characters first keeps the loop short, since each of its turns encodes the whole
    // text again. Example: 499 times "ç" is 998 bytes, and the loop drops one character at a time
    // until 249 remain, which is 498 bytes.
    if (texto.size() >= 500) texto.truncate(499);
    while (texto.toUtf8().size() > 499) {
        texto.chop(1);
        // Chopping the low half of a surrogate pair would leave the high half last, so that half
        // goes as well.
        if (!texto.isEmpty() && texto.at(texto.size() - 1).isHighSurrogate()) texto.chop(1);
    }
    return texto;
}

// Set-up common to both grids. Single selection of whole rows matters, because the handlers act on
// currentRow() alone. The custom context menu policy is what makes a grid emit
// customContextMenuRequested, to which the constructor connects.
void configurarGrade(QTableWidget* g, const QString& primeira) {
    g->setColumnCount(3);
    g->setHorizontalHeaderLabels(
        {primeira, textoIdioma(QStringLiteral("Regiao"), QStringLiteral("Region")), QStringLiteral("Abrev.")});
    g->setColumnWidth(0, 220);
    g->setColumnWidth(1, 60);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setVisible(true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setShowGrid(false);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The object name decides what the button does later: moveUp and moveDown read it from sender(),
// so "btnUpDet" acts on the details and "btnUp" on the items.
QPushButton* botaoSeta(const QString& icone, const char* nome, QWidget* pai, bool sobe) {
    auto* b = new QPushButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(QIcon(icone));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(sobe ? QStringLiteral("Mover para cima||Move up") : QStringLiteral("Mover para baixo||Move down"));
    return b;
}

/// "dd/MM/yyyy" as "yyyy-MM-dd"; empty when it is no such date.
QString dataIso(const QString& texto) {
    // A real calendar day is required: "05/03/2024" gives "2024-03-05", while "31/02/2024" gives
    // an empty string. Callers use the empty result as their validity test.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

/// The base address of a service setting, ending in "/"; empty when it is
/// not an http(s) address with a host.
QString baseServico(const QString& chave) {
    QString base = configuracaoGlobal()->valor(chave).trimmed();
    const QUrl url(base);
    // An address typed without its scheme, as host and path only, parses as a bare path with no
    // host and is refused. The slash added below lets callers append a relative path directly.
    if (base.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base;
}

}  // namespace

// Builds the item grid above the detail grid, each with its own row of buttons. Object names are
// part of the logic here: slots compare names such as grdLaudo and btnUpDet, so renaming a widget
// changes which grid it acts on.
CfrmLaudoDinamico::CfrmLaudoDinamico(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmLaudoDinamico"));
    setWindowTitle(textoIdioma(QStringLiteral("Laudo"), QStringLiteral("Report")));
    resize(400, 630);
    m_frame = new QWidget(this);
    m_frame->setObjectName(QStringLiteral("fmeLaudo"));
    auto* coluna = new QVBoxLayout(m_frame);

    auto* linhaItens = new QHBoxLayout();
    auto* novo = new QPushButton(QStringLiteral("Novo Item||New Item"), m_frame);
    novo->setObjectName(QStringLiteral("btnNovoAchado"));
    novo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+I")));
    auto* sobe = botaoSeta(QStringLiteral(":/img/img/setasobe.png"), "btnUp", m_frame, true);
    auto* desce = botaoSeta(QStringLiteral(":/img/img/setadesce.png"), "btnDown", m_frame, false);
    m_animacao = new QCheckBox(QString::fromUtf8("Anima\xc3\xa7\xc3\xa3o||Animation"), m_frame);
    m_animacao->setObjectName(QStringLiteral("chkAnimacao"));
    m_animacao->setChecked(false);
    linhaItens->addWidget(novo);
    linhaItens->addWidget(sobe);
    linhaItens->addWidget(desce);
    linhaItens->addWidget(m_animacao);
    linhaItens->addStretch();
    coluna->addLayout(linhaItens);

    m_grade = new QTableWidget(m_frame);
    m_grade->setObjectName(QStringLiteral("grdLaudo"));
    configurarGrade(m_grade, QStringLiteral("Item"));
    m_grade->setStyleSheet(QStringLiteral("QTableWidget::item { padding: 10px }"));
    coluna->addWidget(m_grade, 1);

    auto* linhaDetalhes = new QHBoxLayout();
    auto* novoDetalhe = new QPushButton(QStringLiteral("Novo Detalhe||New Detail"), m_frame);
    novoDetalhe->setObjectName(QStringLiteral("btnNovoDetalhe"));
    novoDetalhe->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+N")));
    auto* sobeDet = botaoSeta(QStringLiteral(":/img/img/setasobe.png"), "btnUpDet", m_frame, true);
    auto* desceDet = botaoSeta(QStringLiteral(":/img/img/setadesce.png"), "btnDownDet", m_frame, false);
    m_separar = new QCheckBox(QStringLiteral("Somente deste grupo||This group items only"), m_frame);
    m_separar->setObjectName(QStringLiteral("chkSepararPorFase"));
    m_separar->setChecked(true);
    linhaDetalhes->addWidget(novoDetalhe);
    linhaDetalhes->addWidget(sobeDet);
    linhaDetalhes->addWidget(desceDet);
    linhaDetalhes->addWidget(m_separar);
    linhaDetalhes->addStretch();
    coluna->addLayout(linhaDetalhes);

    m_detalhes = new QTableWidget(m_frame);
    m_detalhes->setObjectName(QStringLiteral("detalhes"));
    configurarGrade(m_detalhes, textoIdioma(QStringLiteral("Detalhe"), QStringLiteral("Detail")));
    m_detalhes->setStyleSheet(QStringLiteral("QTableView {selection-background-color: red;}"));
    m_detalhes->setMaximumHeight(300);
    coluna->addWidget(m_detalhes, 1);

    m_modelos = new QPushButton(QStringLiteral("Modelos de documento||Document models"), m_frame);
    m_modelos->setObjectName(QStringLiteral("btnUpload"));
    m_editor = new QPushButton(QString::fromUtf8("Editor de relat\xc3\xb3rio||Report editor"), m_frame);
    m_editor->setObjectName(QStringLiteral("btnUpload_2"));
    coluna->addWidget(m_modelos);
    coluna->addWidget(m_editor);
    setCentralWidget(m_frame);

    connect(novo, &QPushButton::released, this, &CfrmLaudoDinamico::btnNovoAchadoClick);
    connect(sobe, &QPushButton::released, this, &CfrmLaudoDinamico::moveUp);
    connect(desce, &QPushButton::released, this, &CfrmLaudoDinamico::moveDown);
    // clicked comes from user action and not from setChecked, so code that sets the box does not
    // write the setting.
    connect(m_animacao, &QCheckBox::clicked, this, &CfrmLaudoDinamico::chkAnimacao_Click);
    connect(m_grade, &QTableWidget::cellClicked, this, &CfrmLaudoDinamico::grdLaudoClique);
    connect(m_grade, &QWidget::customContextMenuRequested, this, &CfrmLaudoDinamico::contextMenuDetalhes);
    connect(novoDetalhe, &QPushButton::pressed, this, &CfrmLaudoDinamico::btnNovoDetalheClick);
    connect(m_separar, &QCheckBox::clicked, this, &CfrmLaudoDinamico::chkSepararPorFase_Click);
    connect(sobeDet, &QPushButton::released, this, &CfrmLaudoDinamico::moveUp);
    connect(desceDet, &QPushButton::released, this, &CfrmLaudoDinamico::moveDown);
    connect(m_detalhes, &QTableWidget::cellClicked, this, &CfrmLaudoDinamico::grdLaudoClique);
    connect(m_detalhes, &QWidget::customContextMenuRequested, this, &CfrmLaudoDinamico::contextMenuDetalhes);
    connect(m_modelos, &QPushButton::released, this, &CfrmLaudoDinamico::abrirModelosDocumentoClick);
    connect(m_editor, &QPushButton::released, this, &CfrmLaudoDinamico::abrirEditorRelatoriosClick);
    // Both grids must exist by now, because preencherGrade resizes the rows of both whichever one
    // it fills. The views are still unset, so no row follows a current phase yet, and without an
    // open study the grid stays empty until recarregarAchados is called.
    preencherGrade(m_grade, kRaiz);
    configuracaoGlobal()->traduzirTela(this);
}

CfrmLaudoDinamico::~CfrmLaudoDinamico() = default;

// Takes ownership and destroys the former views object. While it is null, the handlers that depend
// on the viewer return early or leave those steps out.
void CfrmLaudoDinamico::definirVistas(std::unique_ptr<VistasLaudo> vistas) {
    m_vistas = std::move(vistas);
}

// --- grids ------------------------------------------------------------------

void CfrmLaudoDinamico::preencherGrade(QTableWidget* grade, int pai) {
    // Without an open study the old rows stay in place. They do no harm to the handlers, since
    // faseId then gives null for their numbers.
    if (!dadosAbertos()) return;
    const QList<CFases*> lista = filhosOrdenados(pai);
    CFases* atual = m_vistas ? m_vistas->faseAtual() : nullptr;
    // Without the current phase among the rows, the row of the phase that
    // was current in the grid stays current.
    const int antes = idDaLinha(grade, grade->currentRow());
    // Keeps the item and current-cell signals of the refill from reaching listeners; the block
    // ends with the method.
    const QSignalBlocker bloqueio(grade);
    grade->clearContents();
    grade->setRowCount(lista.size());
    int linhaAtual = -1;
    for (int k = 0; k < lista.size(); ++k) {
        const CFases* f = lista.at(k);
        // The name is the first line of the cell and the annotation follows it, so
        // selecionarItemPorTexto, which searches the cell's text, finds words of either.
        auto* c0 = new QTableWidgetItem(nomeExibido(*f) + QLatin1Char('\n') + f->textoAnotacao());
        c0->setData(kPapelId, QString::number(f->numero));
        grade->setItem(k, 0, c0);
        grade->setItem(k, 1, new QTableWidgetItem(f->regiao));
        grade->setItem(k, 2, new QTableWidgetItem(f->achado));
        if (f == atual) linhaAtual = k;
    }
    // The phase is searched by its number, not by its old row: an item moved from row 2 to row 1
    // is found at row 1, so the arrow button can be pressed again for the same item.
    if (linhaAtual < 0)
        for (int k = 0; k < lista.size(); ++k)
            if (lista.at(k)->numero == antes) linhaAtual = k;
    // With no match the current cell is cleared, so readers of currentRow() get -1 and not a row
    // that now shows another phase.
    if (linhaAtual >= 0)
        grade->setCurrentCell(linhaAtual, 0);
    else
        grade->setCurrentCell(-1, -1);
    m_grade->resizeRowsToContents();
    m_detalhes->resizeRowsToContents();
}

void CfrmLaudoDinamico::preencherDetalhesDoItemAtual() {
    const int id = idDaLinha(m_grade, m_grade->currentRow());
    // With no current item there is no parent to list, so the former item's rows have to be
    // removed here or they would remain on show.
    if (id < 1) {
        const QSignalBlocker bloqueio(m_detalhes);
        m_detalhes->clearContents();
        m_detalhes->setRowCount(0);
        return;
    }
    preencherGrade(m_detalhes, id);
}

// The items come first, because the details listed are those of the row that is current after the
// refill. With comDetalhes false the detail grid keeps its contents.
void CfrmLaudoDinamico::recarregarAchados(bool comDetalhes) {
    preencherGrade(m_grade, kRaiz);
    if (comDetalhes) preencherDetalhesDoItemAtual();
}

// Gives -1 for a null grid, a row outside it, a missing cell or a text that is no number. faseId
// and the handlers take a result below 1 as no phase.
int CfrmLaudoDinamico::idDaLinha(QTableWidget* grade, int linha) const {
    if (!grade || linha < 0 || linha >= grade->rowCount() || !grade->item(linha, 0)) return -1;
    bool ok = false;
    const int id = grade->item(linha, 0)->data(kPapelId).toString().toInt(&ok);
    return ok ? id : -1;
}

int CfrmLaudoDinamico::getNumFase() {
    const int id = idDaLinha(m_grade, m_grade->currentRow());
    return id < 1 ? -1 : id;
}

// The position in the plan's flat list, which differs from the grid row: a row counts only the
// children of one parent, in their display order. mover needs the list position to reach the two
// phases it swaps.
int CfrmLaudoDinamico::getIndex(int id) {
    QList<CFases*>* fases = fasesAbertas();
    if (!fases) return -1;
    for (int k = 0; k < fases->size(); ++k)
        if (fases->at(k) && fases->at(k)->numero == id) return k;
    return -1;
}

// Works only in a slot that a signal has started. On a direct call sender() is null and so is the
// result, as it is for a sender with neither name; callers then do nothing.
QTableWidget* CfrmLaudoDinamico::gradePorRemetente(const char* nomeItens, const char* nomeDetalhes) const {
    const QObject* s = sender();
    if (!s) return nullptr;
    if (s->objectName() == QLatin1String(nomeItens)) return m_grade;
    if (s->objectName() == QLatin1String(nomeDetalhes)) return m_detalhes;
    return nullptr;
}

// Serves both grids. The clicked phase becomes current and its position is activated before the
// drawing calls, so the views are drawn for the new phase. A click on an item also lists its
// details, while a click on a detail normally ends in the early return and leaves the tool as it
// is.
void CfrmLaudoDinamico::grdLaudoClique(int row, int) {
    QObject* s = sender();
    // Kept for usarAtualContexto, which falls back on it when it runs without a sender. Any sender
    // other than the item grid counts as the details.
    gradeAtiva = s && s->objectName() == QLatin1String("grdLaudo") ? 1 : 2;
    QTableWidget* grade = gradeAtiva == 1 ? m_grade : m_detalhes;
    CFases* fase = faseId(idDaLinha(grade, row));
    if (!fase) return;
    if (m_vistas) {
        m_vistas->definirFaseAtual(fase);
        m_vistas->ativarPosicao(fase);
        m_vistas->renderizarCortes();
        m_vistas->renderizar3d();
    }
    if (gradeAtiva == 2) {
        if (CFases* d = faseId(idDaLinha(m_detalhes, m_detalhes->currentRow()))) {
            if (m_vistas) m_vistas->definirFaseAtual(d);
            return;
        }
    } else {
        preencherGrade(m_detalhes, fase->numero);
    }
    // The null list says that nothing was deleted. The call then only resets the tool and the
    // patient text, and only when the detail grid has no current phase.
    ajustarFerramentaAposRemocao(nullptr, false);
}

void CfrmLaudoDinamico::selecionarItemPorTexto(const QString& texto) {
    // The search starts at the current row, that row included, and runs to the end without
    // wrapping: with row 3 current, a match in row 1 is not reached. Selecting the cell here emits
    // no cellClicked, so the detail grid and the views do not follow.
    const int inicio = m_grade->currentRow();
    if (inicio < 0) return;
    for (int k = inicio; k < m_grade->rowCount(); ++k) {
        const QTableWidgetItem* c = m_grade->item(k, 0);
        if (c && c->text().contains(texto, Qt::CaseInsensitive)) {
            m_grade->setCurrentCell(k, 0);
            return;
        }
    }
}

// --- new items and details --------------------------------------------------

void CfrmLaudoDinamico::aplicarEspessuraSeta() {
    int espessura = configuracaoGlobal()->lerEstiloSeta().espessura;
    // A stored width of zero or less gives no usable arrow, so 5 takes its place.
    if (espessura < 1) espessura = 5;
    if (m_vistas) m_vistas->aplicarEspessuraSeta(espessura);
}

// Makes the root current before asking the views for a phase, so that the new one can become an
// item and not a child of whatever was selected. The views do the creating; this method looks at
// faseAtual() afterwards to learn the result.
void CfrmLaudoDinamico::btnNovoAchadoClick() {
    CFases* raiz = faseId(kRaiz);
    if (!raiz || !m_vistas) return;
    m_vistas->definirFaseAtual(raiz);
    m_vistas->adicionarFaseNome(QStringLiteral("Item"));
    aplicarEspessuraSeta();
    CFases* atual = m_vistas->faseAtual();
    // Only a direct child of the root with a blank annotation gets the "-"; text that is already
    // there is kept.
    if (atual && atual->pai && atual->pai->numero == kRaiz && atual->textoAnotacao().trimmed().isEmpty()) {
        textoParaStd(atual, QStringLiteral("-"));
        recarregarAchados(true);
    }
}

// The item is made the current row and the current phase before adicionarNovaFase runs. The refill
// uses the number read at the start, because the views may have made the new phase current in the
// meantime. False means that no detail was added.
bool CfrmLaudoDinamico::adicionarDetalheNaLinha(int linha) {
    if (!dadosAbertos() || !m_vistas || linha < 0 || linha >= m_grade->rowCount()) return false;
    const int id = idDaLinha(m_grade, linha);
    if (id < 1) return false;
    m_grade->setCurrentCell(linha, 0);
    CFases* item = faseId(id);
    if (!item) return false;
    m_vistas->definirFaseAtual(item);
    m_vistas->adicionarNovaFase();
    aplicarEspessuraSeta();
    preencherGrade(m_detalhes, id);
    return true;
}

bool CfrmLaudoDinamico::adicionarDetalheItemSelecionado() {
    return adicionarDetalheNaLinha(m_grade->currentRow());
}

void CfrmLaudoDinamico::btnNovoDetalheClick() {
    // Refusal covers a grid without a current row, a closed study and unset views alike; the user
    // gets the same notice for each.
    if (adicionarDetalheNaLinha(m_grade->currentRow())) {
        if (m_vistas) m_vistas->renderizarCortes();
        return;
    }
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 textoIdioma(QStringLiteral("Selecione ou crie um item antes de adicionar um detalhe."),
                             QStringLiteral("Select or create an item before adding a detail.")),
                 textoIdioma(QStringLiteral("Atencao"), QStringLiteral("Attention")));
}

// The button's path without its notice: contextMenuDetalhes has just made the clicked item row
// current, so there is a row to add to.
void CfrmLaudoDinamico::novoDetalheContexto() {
    adicionarDetalheNaLinha(m_grade->currentRow());
    if (m_vistas) m_vistas->renderizarCortes();
}

// --- edit -------------------------------------------------------------------

void CfrmLaudoDinamico::editarItem() {
    QTableWidget* grade = gradePorRemetente("pEditarItem", "pEditarDetalhe");
    if (!grade) return;
    CFases* fase = faseId(idDaLinha(grade, grade->currentRow()));
    if (!fase) return;
    editarFaseDialogo(fase);
    // The refill runs after Cancel too. Details are listed by parent, so that branch starts from
    // the current item and not from the edited phase.
    if (grade == m_grade)
        preencherGrade(m_grade, kRaiz);
    else
        preencherDetalhesDoItemAtual();
}

// Until Ok only the widgets change, so Cancel leaves the phase untouched and marks nothing as
// altered. The fields' object names are needed elsewhere: eventFilter looks for txtDialogoFase,
// and recognizeAsync chooses by name how to insert dictated text.
bool CfrmLaudoDinamico::editarFaseDialogo(CFases* fase) {
    CBuildPST* dados = dadosAbertos();
    if (!fase || !dados) return false;
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgEditarFaseLaudo"));
    dialogo.setMinimumWidth(500);
    auto* coluna = new QVBoxLayout(&dialogo);
    coluna->addWidget(new QLabel(textoIdioma(QStringLiteral("Nome:"), QStringLiteral("Name:")), &dialogo));
    auto* linhaNome = new QHBoxLayout();
    auto* nome = new QLineEdit(fase->textoDescricao(), &dialogo);
    nome->setObjectName(QStringLiteral("txtNome"));
    auto* mic = new QPushButton(&dialogo);
    mic->setObjectName(QStringLiteral("btnMicrofone"));
    mic->setIcon(QIcon(QStringLiteral(":img/img/mic.png")));
    linhaNome->addWidget(nome);
    linhaNome->addWidget(mic);
    coluna->addLayout(linhaNome);
    coluna->addWidget(new QLabel(textoIdioma(QStringLiteral("Texto:"), QStringLiteral("Text")), &dialogo));
    auto* texto = new QTextEdit(&dialogo);
    texto->setObjectName(QStringLiteral("txtDialogoFase"));
    // The annotation is kept as plain text, so formatting is already dropped when something is
    // pasted.
    texto->setAcceptRichText(false);
    texto->setPlainText(fase->textoAnotacao());
    coluna->addWidget(texto);
    auto* regiao = new QComboBox(&dialogo);
    regiao->setObjectName(QStringLiteral("cmbRegiao"));
    // Row 0 means no choice. The other rows carry the region's abbreviation as data, which is the
    // form the phase stores.
    regiao->addItem(textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")), QStringLiteral("0"));
    for (const CRegiao& r : *dados->regioes()) regiao->addItem(r.nome, r.abreviado);
    const int atual = regiao->findData(fase->regiao, Qt::UserRole, Qt::MatchExactly);
    // findData gives -1 for an abbreviation that is not in the catalogue, and row 0 is shown then.
    regiao->setCurrentIndex(atual > 0 ? atual : 0);
    coluna->addWidget(regiao);
    auto* botoes = new QDialogButtonBox(&dialogo);
    QPushButton* ok = botoes->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    botoes->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    connect(mic, &QPushButton::pressed, this, &CfrmLaudoDinamico::executeWork);
    coluna->addWidget(botoes);
    // The filter notes in campoVoz which of these fields last received the focus. The microphone
    // button is not among them, so pressing it leaves the dictation target as it was.
    for (QWidget* w : {static_cast<QWidget*>(nome), static_cast<QWidget*>(texto), static_cast<QWidget*>(regiao)})
        w->installEventFilter(this);

    const bool aceito = executarDialogo(&dialogo) == QDialog::Accepted;
    if (!aceito) return false;
    textoParaStd(fase, textoCabeNoCampo(texto->toPlainText()));
    // The field is Latin-1 of a fixed width: setDescricao cuts the name at a
    // character boundary to what it holds.
    fase->setDescricao(nome->text());
    // Row 0 leaves the stored region alone, so an abbreviation the catalogue does not know
    // survives an edit of the name or text.
    if (regiao->currentIndex() > 0) fase->regiao = regiao->currentData().toString();
    if (m_vistas) m_vistas->marcarAlterado();
    return true;
}

// --- delete -----------------------------------------------------------------

QList<std::int32_t> CfrmLaudoDinamico::idsComDescendentes(std::int32_t id) const {
    // A parent always precedes its children in the result. With details 11 and 12 under item 10,
    // and 13 under 11, item 10 gives 10, 11, 13, 12 when the plan lists them by number. An unknown
    // id gives an empty list, which removerFases answers with false.
    QList<std::int32_t> ids;
    QList<CFases*>* fases = fasesAbertas();
    if (!fases || !buscarPorIdLista(*fases, id)) return ids;
    std::function<void(std::int32_t)> visitar = [&](std::int32_t n) {
        // A number already collected is not visited again, so a loop among parents in the data
        // ends here and does not recurse for ever.
        if (ids.contains(n)) return;
        ids << n;
        for (const CFases* f : *fases)
            if (f && f->pai && f->pai->numero == n) visitar(f->numero);
    };
    visitar(id);
    return ids;
}

// Has to be called before removerFases, since it finds each phase by number and a removed one is
// no longer found. Blank texts are left out and repeats are dropped regardless of case: "C1" and
// "c1" give one entry, in the first spelling.
QStringList CfrmLaudoDinamico::achadosDasFases(const QList<std::int32_t>& ids) const {
    QStringList r;
    for (std::int32_t id : ids) {
        const CFases* f = faseId(id);
        const QString a = f ? f->achado.trimmed() : QString();
        if (!a.isEmpty() && !r.contains(a, Qt::CaseInsensitive)) r << a;
    }
    return r;
}

// Detaches the phases from the study without deleting the objects: each leaves both lists of the
// plan, and its position leaves the study's list. The m_fasesRemovidas callback, when set, then
// receives the detached pointers. The order is drawings, current phase, lists, callback and change
// mark.
bool CfrmLaudoDinamico::removerFases(const QList<std::int32_t>& ids) {
    CBuildPST* dados = dadosAbertos();
    if (ids.isEmpty() || !dados) return false;
    // Done while the ids still lead to phases in the plan; after the loop below they no longer
    // would.
    if (m_vistas) m_vistas->removerDesenhosEPontos(ids);
    CPlanoTratamento* plano = dados->fases();
    CFases* atual = m_vistas ? m_vistas->faseAtual() : nullptr;
    QList<CFases*> removidas;
    // The ids come with parents first, so walking backwards removes a child before its parent.
    for (int k = ids.size() - 1; k >= 0; --k) {
        CFases* f = buscarPorIdLista(plano->fases, ids.at(k));
        if (!f) continue;
        // The views let go of the phase before it leaves the plan; otherwise faseAtual() would go
        // on returning a phase the study no longer has.
        if (f == atual && m_vistas) m_vistas->definirFaseAtual(nullptr);
        plano->fases.removeAll(f);
        plano->fasesArquivo.removeAll(f);
        if (f->posicao && dados->posicoes()) dados->posicoes()->removeAll(f->posicao);
        removidas << f;
    }
    // When no id matched a phase, neither the callback nor the change mark runs, and false tells
    // the caller that the plan is unchanged.
    if (removidas.isEmpty()) return false;
    if (m_fasesRemovidas) m_fasesRemovidas(removidas);
    if (m_vistas) m_vistas->marcarAlterado();
    return true;
}

// Brings the viewer back to a state that fits the plan. A current phase that was deleted or is not
// in the plan is dropped; then the patient text is emptied and tool 2 set, unless a detail is
// still selected. detalheExcluido forces that reset even when the refilled grid has a current
// detail. `ids` may be null when nothing was deleted.
void CfrmLaudoDinamico::ajustarFerramentaAposRemocao(const QList<std::int32_t>* ids, bool detalheExcluido) {
    if (!dadosAbertos() || !m_vistas) return;
    CFases* atual = m_vistas->faseAtual();
    if (atual && ((ids && ids->contains(atual->numero)) || !fasesAbertas()->contains(atual)))
        m_vistas->definirFaseAtual(nullptr);
    if (!detalheExcluido && faseId(idDaLinha(m_detalhes, m_detalhes->currentRow()))) return;
    m_vistas->setTextoPaciente(QString());
    m_vistas->setFerramenta(2);
}

void CfrmLaudoDinamico::excluirItem() {
    QTableWidget* grade = gradePorRemetente("pExcluirItem", "pExcluirDetalhe");
    if (!grade || !dadosAbertos()) return;
    const bool detalhe = grade == m_detalhes;
    // The selection, the descendants and their texts are all read before the removal, because
    // neither the grids nor the plan can give them afterwards.
    const int item = idDaLinha(m_grade, m_grade->currentRow());
    const int id = idDaLinha(grade, grade->currentRow());
    if (id < 1) return;
    const QList<std::int32_t> ids = idsComDescendentes(id);
    const int detalheAtual = idDaLinha(m_detalhes, m_detalhes->currentRow());
    // Deleting an item takes its details along, so a selected detail among the descendants counts
    // as deleted too.
    const bool detalheExcluido = detalhe || ids.contains(detalheAtual);
    const QStringList achados = achadosDasFases(ids);
    const bool removeu = removerFases(ids);
    if (detalhe) {
        // The parent item survives the deletion of a detail, so its remaining details are listed
        // by the number read above.
        if (faseId(item))
            preencherGrade(m_detalhes, item);
        else
            preencherDetalhesDoItemAtual();
    } else {
        recarregarAchados(true);
    }
    ajustarFerramentaAposRemocao(&ids, detalheExcluido);
    // Grids and tool have been brought in line even if nothing was removed; the redraw and the
    // signals follow a real removal only.
    if (!removeu) return;
    if (m_vistas) {
        m_vistas->renderizarCortes();
        m_vistas->renderizar3d();
    }
    // Emitted last, when the plan, the grids and the views are already without the phases, so a
    // receiver that reads them sees the new state.
    if (!ids.isEmpty()) emit signalFasesLaudoExcluidas(ids);
    if (!achados.isEmpty()) emit signalAchadosLaudoExcluidos(achados);
}

// Removal by number, without a sender or a selected row. It follows the steps of excluirItem but
// emits neither deletion signal, so a caller that also listens to those signals is not called
// back. False means that the plan is unchanged.
bool CfrmLaudoDinamico::removerAchado(int id) {
    if (id < 1 || !dadosAbertos()) return false;
    const QList<std::int32_t> ids = idsComDescendentes(id);
    if (!removerFases(ids)) return false;
    recarregarAchados(true);
    ajustarFerramentaAposRemocao(&ids, true);
    if (m_vistas) {
        m_vistas->renderizarCortes();
        m_vistas->renderizar3d();
    }
    return true;
}

// --- move -------------------------------------------------------------------

void CfrmLaudoDinamico::moveUp() {
    // The slot gives the direction and the sender's name the grid, so a button and a menu entry
    // can share it. Without a sender the item grid is moved.
    const QString n = sender() ? sender()->objectName() : QString();
    const bool det = n == QLatin1String("pMoveUpDet") || n == QLatin1String("pMoveDownDet") ||
                     n == QLatin1String("btnUpDet") || n == QLatin1String("btnDownDet");
    mover(det ? 2 : 1, -1);
}

void CfrmLaudoDinamico::moveDown() {
    const QString n = sender() ? sender()->objectName() : QString();
    const bool det = n == QLatin1String("pMoveUpDet") || n == QLatin1String("pMoveDownDet") ||
                     n == QLatin1String("btnUpDet") || n == QLatin1String("btnDownDet");
    mover(det ? 2 : 1, 1);
}

// Gives the rows consecutive orders in display order, starting from the smallest among them: 4, 4,
// 7 becomes 4, 5, 6. A grid lists the children of one parent, so phases elsewhere in the tree keep
// their orders.
void CfrmLaudoDinamico::renumerarOrdens(QTableWidget* grade) {
    QList<CFases*> linhas;
    int menor = 0;
    for (int k = 0; k < grade->rowCount(); ++k)
        if (CFases* f = faseId(idDaLinha(grade, k))) {
            if (linhas.isEmpty() || f->ordem < menor) menor = f->ordem;
            linhas << f;
        }
    for (int k = 0; k < linhas.size(); ++k) linhas.at(k)->ordem = menor + k;
}

// Moves a row by swapping the order values of two neighbours; the plan's list itself is not
// rearranged. With orders 3 and 8 in rows 0 and 1, moving row 1 up swaps the two values, and the
// refill sorts the phases the other way round. At the first or last row, or with no current row,
// nothing happens.
void CfrmLaudoDinamico::mover(int tipo, int direcao) {
    if (!dadosAbertos() || (direcao != -1 && direcao != 1)) return;
    QTableWidget* grade = tipo == 2 ? m_detalhes : m_grade;
    const int linha = grade->currentRow();
    const int vizinha = linha + direcao;
    if (linha < 0 || vizinha < 0 || vizinha >= grade->rowCount()) return;
    const int id = idDaLinha(grade, linha);
    const int idVizinha = idDaLinha(grade, vizinha);
    if (id < 1 || idVizinha < 1) return;
    const int a = getIndex(id);
    const int b = getIndex(idVizinha);
    if (a < 0 || b < 0) return;
    QList<CFases*>& fases = *fasesAbertas();
    // Swapping two equal orders would change nothing: the rows first get
    // consecutive orders in the order they are shown.
    if (fases.at(a)->ordem == fases.at(b)->ordem) renumerarOrdens(grade);
    // Example for equal orders: 2, 2, 2 with row 1 moving down is first renumbered to 2, 3, 4, and
    // the swap then gives 2, 4, 3.
    std::swap(fases[a]->ordem, fases[b]->ordem);
    if (tipo == 2)
        preencherDetalhesDoItemAtual();
    else
        preencherGrade(m_grade, kRaiz);
    if (m_vistas) m_vistas->marcarAlterado();
}

// --- view state, filter and tools -------------------------------------------

void CfrmLaudoDinamico::TrocarFiltroItem() {
    QTableWidget* grade = gradePorRemetente("pTrocarItem", "pTrocarDetalhe");
    if (!grade || !m_vistas) return;
    CFases* fase = faseId(idDaLinha(grade, grade->currentRow()));
    const QString filtro = m_vistas->filtro3dAtual();
    // A phase without a position has nowhere to keep the filter, and an empty name would erase the
    // stored one, so both cases leave the phase as it is.
    if (!fase || !fase->posicao || filtro.isEmpty()) return;
    const QByteArray nome = filtro.toLatin1();
    // The field has a fixed size. Zeroing it whole and copying at most one byte less than it holds
    // keeps the name ended by a zero byte; a longer name is cut.
    std::memset(fase->posicao->filtro3d, 0, sizeof fase->posicao->filtro3d);
    std::memcpy(fase->posicao->filtro3d, nome.constData(),
                std::min<std::size_t>(static_cast<std::size_t>(nome.size()), sizeof fase->posicao->filtro3d - 1));
    if (grade == m_grade)
        preencherGrade(m_grade, kRaiz);
    else
        preencherDetalhesDoItemAtual();
    m_vistas->marcarAlterado();
}

void CfrmLaudoDinamico::usarAtualContexto() {
    QTableWidget* grade = nullptr;
    // Called from code and not from the menu, there is no sender, and the grid last clicked is
    // used. If gradeAtiva is neither 1 nor 2, nothing is captured.
    if (!sender())
        grade = gradeAtiva == 1 ? m_grade : gradeAtiva == 2 ? m_detalhes : nullptr;
    else
        grade = gradePorRemetente("pUsarAtualAction", "pUsarAtualActionDetalhe");
    if (!grade || !m_vistas) return;
    CFases* fase = faseId(idDaLinha(grade, grade->currentRow()));
    if (!fase || !fase->posicao) return;
    // capturarEstado gets the phase's own position object, so the present view state goes into the
    // study and the change has to be marked.
    m_vistas->capturarEstado(fase->posicao);
    m_vistas->marcarAlterado();
}

void CfrmLaudoDinamico::selFerramenta() {
    const QString n = sender() ? sender()->objectName() : QString();
    if (n != QLatin1String("pSetaAction") && n != QLatin1String("pCarimboAction")) return;
    // Both grids' menus use the same two entry names, so the sender cannot tell which grid is
    // meant. A selected detail therefore comes first and the selected item second.
    const int idDetalhe = idDaLinha(m_detalhes, m_detalhes->currentRow());
    const int id = idDetalhe > 0 ? idDetalhe : idDaLinha(m_grade, m_grade->currentRow());
    CFases* fase = faseId(id);
    if (!fase || !m_vistas) return;
    m_vistas->setFerramenta(n == QLatin1String("pSetaAction") ? 5 : 15);
    // An empty text leaves the patient text as it is, while the tool is set in either case.
    if (!fase->achado.isEmpty()) m_vistas->setTextoPaciente(fase->achado);
}

void CfrmLaudoDinamico::chkSepararPorFase_Click() {
    if (!m_vistas) return;
    // The mode is set before the two drawing calls so that both already apply it.
    m_vistas->separarPorFase(m_separar->isChecked());
    m_vistas->renderizar3d();
    m_vistas->renderizarCortes();
}

void CfrmLaudoDinamico::chkAnimacao_Click() {
    configuracaoGlobal()->gravarValor(QStringLiteral("Animacao"),
                                      m_animacao->isChecked() ? QStringLiteral("S") : QStringLiteral("N"), false);
}

// --- context menu -----------------------------------------------------------

void CfrmLaudoDinamico::contextMenuDetalhes(const QPoint& ponto) {
    // The grid is the sender itself here, not a name to compare; a call from anything but a table
    // does nothing.
    auto* grade = qobject_cast<QTableWidget*>(sender());
    if (!dadosAbertos() || !grade) return;
    const int linha = grade->rowAt(ponto.y());
    if (linha < 0) return;
    const bool det = grade == m_detalhes;
    if (det && idDaLinha(grade, linha) < 1) return;
    // The menu's slots act on currentRow(), so the row under the pointer is made current first;
    // otherwise an entry could act on another row. No cellClicked is emitted, so the current phase
    // of the views does not change.
    grade->setCurrentCell(linha, 0);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QMenu menu(this);
    // The object name given to the action is what later leads the slot to its grid: the action is
    // the sender when triggered, and "pExcluirItem" makes excluirItem work on the items,
    // "pExcluirDetalhe" on the details. A new entry needs names that its slot compares.
    const auto entrada = [&](QMenu* m, const char* chave, const char* pt, const char* en, const char* nomeItem,
                             const char* nomeDet, void (CfrmLaudoDinamico::*slot)()) {
        QAction* a = m->addAction(
            cfg->traduzir(textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en)), QLatin1String(chave), QString()));
        a->setObjectName(QLatin1String(det ? nomeDet : nomeItem));
        connect(a, &QAction::triggered, this, slot);
    };
    entrada(&menu, "ltr.excluir", "Excluir", "Delete", "pExcluirItem", "pExcluirDetalhe",
            &CfrmLaudoDinamico::excluirItem);
    entrada(&menu, "ltr.editar", "Editar", "Edit", "pEditarItem", "pEditarDetalhe", &CfrmLaudoDinamico::editarItem);
    entrada(&menu, "ltr.TrocarFiltroar", "Trocar Filtro 3d", "Change 3d Filter", "pTrocarItem", "pTrocarDetalhe",
            &CfrmLaudoDinamico::TrocarFiltroItem);
    entrada(&menu, "ltr.UsarConfAtuais", "Usar conf. atuais", "Use current configs", "pUsarAtualAction",
            "pUsarAtualActionDetalhe", &CfrmLaudoDinamico::usarAtualContexto);
    entrada(&menu, "ltr.moverAcima", "Mover para cima", "Move up", "pMoveUp", "pMoveUpDet", &CfrmLaudoDinamico::moveUp);
    entrada(&menu, "ltr.moverAbaixo", "Mover para baixo", "Move down", "pMoveDown", "pMoveDownDet",
            &CfrmLaudoDinamico::moveDown);
    // Details are added to items, so the entry is offered in the item grid only, and both of its
    // names are the same.
    if (!det)
        entrada(&menu, "ltr.AddDetalhe", "Add Detalhe", "Add detail", "pNovoDetalhe", "pNovoDetalhe",
                &CfrmLaudoDinamico::novoDetalheContexto);
    QMenu* ferramenta = menu.addMenu(textoIdioma(QStringLiteral("Ferramenta"), QStringLiteral("Tool")));
    entrada(ferramenta, "ltr.seta", "Seta", "Arrow", "pSetaAction", "pSetaAction", &CfrmLaudoDinamico::selFerramenta);
    entrada(ferramenta, "ltr.carimbo", "Carimbo", "Label", "pCarimboAction", "pCarimboAction",
            &CfrmLaudoDinamico::selFerramenta);
    // For a scroll area the requested point is in viewport coordinates, as rowAt needs above, so
    // the viewport does the mapping to the screen.
    acionarMenuUsuario(&menu, grade->viewport()->mapToGlobal(ponto));
}

// --- text completion and dictation ------------------------------------------

bool CfrmLaudoDinamico::eventFilter(QObject* objeto, QEvent* evento) {
    // The filter only watches the edit dialog's fields: each event still goes on to the base
    // class. The field noted here is where executeWork and recognizeAsync later put the dictated
    // text, even after the focus has moved to the microphone button.
    if (evento->type() == QEvent::FocusIn &&
        (qobject_cast<QTextEdit*>(objeto) || qobject_cast<QLineEdit*>(objeto) || qobject_cast<QComboBox*>(objeto)))
        campoVoz = static_cast<QWidget*>(objeto);
    // F3 in the annotation replaces the word left of the cursor with the standard text filed under
    // it or, failing that, with the name of the matching region.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F3 &&
        objeto->objectName() == QLatin1String("txtDialogoFase")) {
        auto* caixa = qobject_cast<QTextEdit*>(objeto);
        CBuildPST* dados = dadosAbertos();
        if (caixa && dados) {
            const QString todo = caixa->toPlainText();
            const int fim = caixa->textCursor().position();
            int inicio = fim;
            // Walks back to a space, full stop, comma or character code up to 20, which takes in
            // tab and line feed. In "lesão. sup" with the cursor at the end, fim is 10 and inicio
            // stops at 7, so the word is "sup".
            while (inicio > 0) {
                const QChar c = todo.at(inicio - 1);
                if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') || c.unicode() <= 20) break;
                --inicio;
            }
            const QString palavra = todo.mid(inicio, fim - inicio);
            QString resultado = buscarDescricaoPorNome(*dados->descricoes(), palavra).textoPadrao;
            // A standard text of one character or none counts as missing, and the word is then
            // looked up among the regions.
            if (resultado.size() <= 1) resultado = buscarRegiao(*dados->regioes(), palavra).nome;
            // An unknown word, or a cursor right after a separator, leaves the text unchanged.
            if (!resultado.isEmpty() && !palavra.isEmpty()) {
                QTextCursor cursor = caixa->textCursor();
                // Selecting from inicio to fim makes insertText replace the word instead of adding
                // to it; text after the cursor is kept.
                cursor.setPosition(inicio);
                cursor.setPosition(fim, QTextCursor::KeepAnchor);
                cursor.insertText(resultado);
                caixa->setTextCursor(cursor);
            }
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void CfrmLaudoDinamico::executeWork() {
    // Dictation needs a target, so no thread is started before one of the dialog's fields has had
    // the focus.
    if (!campoVoz) return;
    auto* trabalho = new WorkerThread();
    // The automatic connection runs the slot in this window's thread even if the worker emits from
    // its own, so the slot may change widgets.
    connect(trabalho, &WorkerThread::resultadoClassificado, this, &CfrmLaudoDinamico::ditadoClassificado);
    // No pointer to the thread is kept, so it has to release itself once it has finished.
    connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
    trabalho->start(QThread::InheritPriority);
}

void CfrmLaudoDinamico::ditadoClassificado(const QString& s, bool aviso) {
    // A notice ("Não entendi =(", "Cancelado!") is no speech: the fields
    // keep what the clinician typed, and it shows as the status text and as
    // the field's tool tip.
    if (aviso) {
        statusBar()->showMessage(s, 10000);
        if (campoVoz) campoVoz->setToolTip(s);
        return;
    }
    recognizeAsync(s);
}

void CfrmLaudoDinamico::recognizeAsync(QString s) {
    // Every full stop is taken out, also those inside the text, so a result made only of full
    // stops counts as nothing understood.
    s.remove(QLatin1Char('.'));
    // Nothing understood (no speech key): the field stays as it is.
    if (s.trimmed().isEmpty()) return;
    QWidget* alvo = campoVoz;
    if (!alvo) return;
    // The object name, and not the type alone, selects the treatment: the annotation is extended,
    // the name replaced and the region searched for.
    const QString nome = alvo->objectName();
    if (nome == QLatin1String("txtDialogoFase")) {
        if (auto* caixa = qobject_cast<QTextEdit*>(alvo)) {
            const QString atual = caixa->toPlainText();
            // "Imagem" followed by the dictated "Nova" becomes "Imagem nova"; an empty box takes
            // the text in the case it was recognised in.
            caixa->setPlainText(atual.isEmpty() ? s : atual + QLatin1Char(' ') + s.toLower());
        }
    } else if (nome == QLatin1String("txtNome")) {
        if (auto* linha = qobject_cast<QLineEdit*>(alvo)) linha->setText(s);
    } else if (nome == QLatin1String("cmbRegiao")) {
        auto* combo = qobject_cast<QComboBox*>(alvo);
        CBuildPST* dados = dadosAbertos();
        if (!combo || !dados) return;
        const QString procurado = s.toLower();
        // The first region in catalogue order whose name equals or contains the dictated words is
        // taken, regardless of case: "maxila" finds "Maxila direita". Without a match the choice
        // stays as it was.
        for (const CRegiao& r : *dados->regioes()) {
            const QString n = r.nome.toLower();
            if (n == procurado || n.contains(procurado)) {
                const int k = combo->findData(r.abreviado, Qt::UserRole, Qt::MatchExactly);
                if (k >= 0) combo->setCurrentIndex(k);
                break;
            }
        }
        combo->setItemText(0, textoIdioma(QStringLiteral("<Selecione>"), QStringLiteral("<Select>")));
        combo->hidePopup();
    }
}

void CfrmLaudoDinamico::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (m_frame) m_frame->setMinimumSize(0, 0);
    // A resize stretches the last column and can wrap the text differently, so the row heights are
    // measured again.
    m_grade->resizeRowsToContents();
    m_detalhes->resizeRowsToContents();
    m_detalhes->setMinimumHeight(200);
}

// This slot and the next only announce the request; whoever is connected to the signals opens the
// window.
void CfrmLaudoDinamico::abrirModelosDocumentoClick() {
    emit abrirModelosDocumentoRequested();
}

void CfrmLaudoDinamico::abrirEditorRelatoriosClick() {
    emit abrirEditorRelatoriosRequested();
}

// --- descriptive text and upload --------------------------------------------

QString CfrmLaudoDinamico::textoHtml(const QString& texto) {
    QString r = texto;
    // The ampersand has to go first: replaced later, it would also change the ampersands that the
    // other two replacements bring in.
    r.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    r.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    r.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return r;
}

// Appends to *saida one paragraph for each child of `pai`, in the order the grids show, and calls
// itself for that child's own children. The frame around the paragraphs is left to the caller, so
// the saved document and the upload can share this text.
void CfrmLaudoDinamico::gerarDescritivo(int pai, QString* saida) {
    CBuildPST* dados = dadosAbertos();
    if (!saida || !dados) return;
    const QString fimLinha = QStringLiteral("\r\n");
    for (const CFases* f : filhosOrdenados(pai)) {
        // A phase stores only the region's abbreviation; the catalogue supplies the full name that
        // is printed.
        const CRegiao regiao = buscarRegiao(*dados->regioes(), f->regiao);
        *saida += QStringLiteral("<p>") + fimLinha;
        *saida += textoHtml(f->textoDescricao()) + QStringLiteral("<br>") + fimLinha;
        *saida += textoHtml(f->textoAnotacao()) + QStringLiteral(" - ") +
                  textoHtml(f->regiao.isEmpty() ? QString() : regiao.nome) + QStringLiteral("<br>") + fimLinha;
        // Runs before the paragraph is closed, so the details' text lies between the item's own
        // lines and its closing tag.
        gerarDescritivo(f->numero, saida);
        *saida += QStringLiteral("</p>") + fimLinha;
    }
}

bool CfrmLaudoDinamico::escreverArquivo(const QString& nome, const QString& texto, QString* erro) {
    IConsultaEstudo* estudo = estudoConsultado();
    const QString pasta = estudo ? estudo->pastaEstudoConsulta() : QString();
    const QString caminho = QDir(pasta).filePath(nome);
    QString motivo;
    // Without a study folder no write is attempted, and the message then carries no reason. A
    // failed write adds the one reported by gravarArquivoSeguro. `erro` may be null when the
    // caller needs only the result.
    if (pasta.isEmpty() ||
        !ozra::plataforma::gravarArquivoSeguro(caminho, (texto + QLatin1Char('\n')).toUtf8(), &motivo)) {
        if (erro)
            *erro = textoIdioma(QStringLiteral("Não foi possível gravar \"%1\": %2"),
                                QStringLiteral("Could not write \"%1\": %2"))
                        .arg(caminho, motivo);
        return false;
    }
    return true;
}

void CfrmLaudoDinamico::avisar(const QString& texto) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto,
                 textoIdioma(QStringLiteral("Laudo"), QStringLiteral("Report")));
}

// Writes Laudo.doc into the study folder. Its content is HTML despite the name: a head table with
// an image and the clinic's name, then the phases from the root down. Only a failed write is
// reported to the user.
void CfrmLaudoDinamico::gerarDescritivo() {
    if (!dadosAbertos()) return;
    const QString dados = baseServico(QStringLiteral("EnderecoServicoDados"));
    QString doc = QStringLiteral("<html><body>\r\n");
    doc += QStringLiteral("<table width='600px'><tr><td colspan='2' rowspan='2'><img src='") +
           textoHtml(dados + QStringLiteral("cli/p/getImagem.aspx?cmp=3889")) +
           QStringLiteral(
               "' width='30px'/></td><td align='center'>LAUDO RADIOGRAFICO</td></tr><tr><td "
               "align='center'>") +
           textoHtml(configuracaoGlobal()->valor(QStringLiteral("NomeClinica"))) + QStringLiteral("</td></tr></table>");
    gerarDescritivo(kRaiz, &doc);
    doc += QStringLiteral("</body></html>\r\n");
    QString erro;
    if (!escreverArquivo(QStringLiteral("Laudo.doc"), doc, &erro)) avisar(erro);
}

// Writes the report to descritivo.html and then posts it and the case's record to the findings
// service. The address, the record and both dates are checked before the first request, so a
// missing one means that nothing is sent; the local file has been written by then and stays.
void CfrmLaudoDinamico::btnUploadClick() {
    IConsultaEstudo* estudo = estudoConsultado();
    if (!dadosAbertos() || !estudo) return;
    // Only a sender named btnUpload has the page opened at the end; any other trigger just sends.
    const bool abrirPagina = sender() && sender()->objectName() == QLatin1String("btnUpload");
    QString doc = QStringLiteral("<html><body>\r\n");
    gerarDescritivo(kRaiz, &doc);
    doc += QStringLiteral("</body></html>\r\n");
    QString erro;
    if (!escreverArquivo(QStringLiteral("descritivo.html"), doc, &erro)) {
        avisar(erro);
        return;
    }
    const QString base = baseServico(QStringLiteral("EnderecoServicoAchadosIA"));
    if (base.isEmpty()) {
        avisar(textoIdioma(
            QStringLiteral("O endereço do serviço de achados (EnderecoServicoAchadosIA) não está configurado; nada "
                           "foi enviado."),
            QStringLiteral("The findings service address (EnderecoServicoAchadosIA) is not configured; nothing was "
                           "sent.")));
        return;
    }
    const RegistroCaso* caso = estudo->casoConsulta();
    if (!caso) {
        avisar(textoIdioma(QStringLiteral("O caso não tem ficha de atendimento; nada foi enviado."),
                           QStringLiteral("The case has no attendance record; nothing was sent.")));
        return;
    }
    const QString nascimento = RegistroCaso::texto(caso->dataNasc);
    const QString atendimento = RegistroCaso::texto(caso->dataAtend);
    // The test is the same conversion that fills the request below, so neither date can be empty
    // there. The field's name goes into the message to show which of the two has to be corrected.
    for (const auto& [texto, nomeData] : {std::pair<QString, QString>{nascimento, QStringLiteral("DataNasc")},
                                          std::pair<QString, QString>{atendimento, QStringLiteral("DataAtend")}})
        if (dataIso(texto).isEmpty()) {
            avisar(textoIdioma(QStringLiteral("A data \"%1\" (%2) do caso não está no formato dd/MM/aaaa; nada foi "
                                              "enviado."),
                               QStringLiteral("The case's date \"%1\" (%2) is not in the form dd/MM/yyyy; nothing was "
                                              "sent."))
                       .arg(texto, nomeData));
            return;
        }
    const int cliente = configuracaoGlobal()->valor(QStringLiteral("IdCliente")).trimmed().toInt();
    QJsonObject arquivo;
    arquivo.insert(QStringLiteral("App"), QStringLiteral("3da"));
    arquivo.insert(QStringLiteral("Complemento"), QStringLiteral("LDDN.txt"));
    arquivo.insert(QStringLiteral("Id"), 0);
    arquivo.insert(QStringLiteral("IdCliente"), cliente);
    arquivo.insert(QStringLiteral("SeqAtend"), caso->seqAtend);
    // The same HTML as in descritivo.html, without the line feed that escreverArquivo adds at the
    // end.
    arquivo.insert(QStringLiteral("Texto"), doc);
    QJsonObject atend;
    atend.insert(QStringLiteral("CodIndicacao"), 0);
    // The record holds a day only, so a fixed time completes the timestamp: "05/03/2024" is sent
    // as "2024-03-05T09:49:09".
    atend.insert(QStringLiteral("DataAtend"), dataIso(atendimento) + QStringLiteral("T09:49:09"));
    atend.insert(QStringLiteral("DataNasc"), dataIso(nascimento));
    atend.insert(QStringLiteral("Id"), 0);
    atend.insert(QStringLiteral("IdPaciente"), 1);
    atend.insert(QStringLiteral("Idade"), QString::number(calcularIdade(atendimento, nascimento)));
    atend.insert(QStringLiteral("Indicacao"), RegistroCaso::texto(caso->indicacao));
    atend.insert(QStringLiteral("Paciente"), RegistroCaso::texto(caso->paciente));
    atend.insert(QStringLiteral("Regs"), 1);
    atend.insert(QStringLiteral("SeqAtend"), caso->seqAtend);
    atend.insert(QStringLiteral("Sexo"), caso->sexo == 'M' ? QStringLiteral("Masculino") : QStringLiteral("Feminino"));
    atend.insert(QStringLiteral("Status"), QStringLiteral("Atendido"));

    // Read once, so both requests run under the same limit.
    const int limite = temposRede().requisicaoMs.load();
    const struct {
        QString url;
        QJsonObject corpo;
        QString nome;
    } pedidos[] = {
        {base + QStringLiteral("api/mobile/GeneralAI/PostFile/"), arquivo, QStringLiteral("PostFile")},
        {base + QStringLiteral("api/mobile/GeneralAI/SalvaAtendimento/") + QString::number(cliente), atend,
         QStringLiteral("SalvaAtendimento")},
    };
    // The requests go out in this order and a failure ends the method: the record is sent only
    // after the file has been posted, and the page opens only after both. If the second one fails,
    // the first has already gone out.
    for (const auto& p : pedidos) {
        QString resposta, falha;
        if (!postJson(p.url, QJsonDocument(p.corpo), &resposta, &falha, limite)) {
            avisar(textoIdioma(QStringLiteral("O envio \"%1\" ao serviço de achados falhou: %2"),
                               QStringLiteral("Sending \"%1\" to the findings service failed: %2"))
                       .arg(p.nome, falha));
            return;
        }
    }
    if (abrirPagina) abrirUrlDesktop(QUrl(base + QStringLiteral("app/mirelo/%1/%2").arg(cliente).arg(caso->seqAtend)));
}
