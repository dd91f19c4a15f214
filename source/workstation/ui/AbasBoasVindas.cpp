// The welcome page's five built tabs: patients, examples, courses, the
// cloud sign-in and the PACS query, with the two hidden back ends whose
// controls the patients and PACS tabs borrow.
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/FilhosNovos.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "portas/IJanelaInicio.h"
#include "workstation/ui/CfrmInicio.h"
#include "workstation/ui/CfrmWorkstationBase.h"
#include "workstation/ui/DownloadsInicio.h"
#include "workstation/ui/PesquisaPacientes.h"
#include "workstation/ui/Ui_frmWelcomeWorkstation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A sheet without a selector covers the widget and also what lies inside it. A child that has to
// look different needs a sheet of its own, as the cards and lists below have.
const char* const kTransparente = "background: transparent;";
const char* const kListaCartoes =
    "QListWidget { background: transparent; border: none; outline: 0; color: white; }QListWidget::item { "
    "background: transparent; border: none; }";
const char* const kBotaoPadrao =
    "QPushButton { text-align: left; color: white; padding: 9px 14px 9px 14px; border: 1px solid #1d3f56; "
    "border-radius: 10px; background: #1b222b; background-color: #1b222b; background-image: none; font: 700 10pt "
    "\"Segoe UI\";}QPushButton:hover, QPushButton:pressed, QPushButton:checked { background: #232b35; "
    "background-color: #232b35; background-image: none;}";
const char* const kBotaoPesquisa =
    "QPushButton { text-align: left; color: white; padding: 9px 14px 9px 14px; border: 1px solid #1d3f56; "
    "border-radius: 10px; background: #1b222b; background-color: #1b222b; font: 700 10pt \"Segoe "
    "UI\";}QPushButton:hover, QPushButton:pressed { background: #232b35; background-color: #232b35;}";
// QLabel derives from QFrame, so a "QFrame" rule set on a card also reaches the labels in it. That
// is why the label sheets below state their own background and border; without "border: none" a
// text in the card would get the card's outline.
const char* const kCartao =
    "QFrame { background-color: rgba(255,255,255,10); border: 1px solid #1d3f56; border-radius: 12px; }";
const char* const kBarra = "QFrame { background-color: #2d2927; border: 1px solid #1d3f56; border-radius: 12px; }";
const char* const kRotuloCaixa =
    "QLabel { color: white; padding: 9px 14px 9px 14px; border: 1px solid #1d3f56; border-radius: 10px; "
    "background: #1b222b; background-color: #1b222b; font: 700 10pt \"Segoe UI\";}";
const char* const kComboPasta =
    "QComboBox { color: #d8e8f6; background: #2d2927; border: 1px solid #1d3f56; border-radius: 6px; padding: 4px "
    "8px; min-height: 26px; font: 10pt \"Segoe UI\";}QComboBox::drop-down { subcontrol-origin: padding; "
    "subcontrol-position: top right; width: 22px; border: none;}QComboBox::down-arrow { image: none; width: 0px; "
    "height: 0px;}QComboBox QAbstractItemView { color: #d8e8f6; background: #1b222b; border: 1px solid #1d3f56; "
    "selection-background-color: #12384b; selection-color: white;}";
// The four pixels of right padding keep a label apart from the field that follows it in a row.
// kRotuloSimples is the same look without them, for a label that stands on a line alone.
const char* const kRotulo =
    "QLabel { color: #c4d6e6; background: transparent; border: none; padding: 0px 4px 0px 0px; font: 10pt \"Segoe "
    "UI\";}";
const char* const kRotuloSimples =
    "QLabel { color: #c4d6e6; background: transparent; border: none; padding: 0px; font: 10pt \"Segoe UI\"; }";
const char* const kCampo =
    "QComboBox, QLineEdit { color: #d8e8f6; background: #2d2927; border: 1px solid #1d3f56; border-radius: 6px; "
    "padding: 4px 8px; min-height: 26px; font: 10pt \"Segoe UI\";}QComboBox::drop-down { border: none; width: "
    "18px;}QComboBox::down-arrow { width: 8px; height: 8px;}";
// The inner frame sits inside this one with a margin, so its corner radius is one pixel smaller
// (15 against 16) to follow the outer curve.
const char* const kMolduraExterna =
    "QFrame { background: rgba(255,255,255,10); border: 1px solid #1d3f56; border-radius: 16px; }";
const char* const kMolduraInterna = "QFrame { background: rgba(9,16,24,205); border: none; border-radius: 15px; }";
const char* const kFundoCabecalho =
    "QWidget { background: #1b222b; border: none; border-top-left-radius: 12px; border-top-right-radius: 12px;}";
const char* const kGrade =
    "QTableWidget { background: transparent; alternate-background-color: rgba(17,27,38,210); color: #eef7ff; "
    "border: none; border-radius: 0px; padding: 0px; gridline-color: transparent; outline: 0; "
    "selection-background-color: rgba(31,181,229,55); selection-color: white;}QHeaderView { background: "
    "transparent; border: none;}QTableCornerButton::section { background: transparent; border: none; "
    "border-bottom: 1px solid #153249;}QHeaderView::section { background: transparent; color: #8fdcff; border: "
    "none; border-bottom: 1px solid #153249; padding: 10px 12px; font: 700 10pt \"Segoe UI\";}QTableWidget::item { "
    "background: transparent; border: none; border-bottom: 1px solid rgba(29,63,86,110); padding: 8px "
    "12px;}QTableWidget::item:selected { background: rgba(31,181,229,55); color: white;}";
const char* const kFigura =
    "QLabel { background: rgba(6, 14, 22, 150); border: 1px solid #153249; border-radius: 10px; }";
const char* const kNome =
    "QLabel { color: white; font: 700 11pt \"Segoe UI\"; background: transparent; border: none; }";
const char* const kData = "QLabel { color: #28bae6; font: 10pt \"Consolas\"; background: transparent; border: none; }";
const char* const kDoutor = "QLabel { color: #b9c9d8; font: 9pt \"Segoe UI\"; background: transparent; border: none; }";
const char* const kPasta = "QLabel { color: #7e96aa; font: 8pt \"Consolas\"; background: transparent; border: none; }";
const char* const kPainelLateral = "QFrame { border-left: 1px solid #153249; background: transparent; }";
const char* const kCartaoLogin =
    "QFrame { background: rgba(255,255,255,10); border: 1px solid #1d3f56; border-radius: 12px; }";
const char* const kTitulo =
    "QLabel { color: white; font: 700 13pt \"Segoe UI\"; background: transparent; border: none; }";
const char* const kErro = "QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; background: transparent; border: none; }";
const char* const kLink =
    "QPushButton { background: transparent; border: none; color: #7FD4EE; font: 8pt \"Segoe UI\"; padding: 0; "
    "outline: none; }QPushButton:hover { color: #B7E9F7; text-decoration: underline; }";
const char* const kCaixaMarcar =
    "QCheckBox { color: #c4d6e6; font: 8pt \"Segoe UI\"; background: transparent; outline: none; }";
const char* const kListaPacs =
    "QListWidget { background: rgba(5,14,22,115); color: white; border: 1px solid #1d3f56; border-radius: 0px; }";

// The two ends of the hover effect: fully transparent at rest, translucent blue under the pointer.
const QColor kSemBrilho(0, 0, 0, 0);
const QColor kBrilho(31, 181, 229, 95);

/// The folder roles of a patients grid row (column 0's item).
constexpr int kPapelPasta = Qt::UserRole;
// The roles run on from Qt::UserRole without gaps. pesquisarPacientes writes them and
// atualizarPreviewPaciente reads them back, so a new value needs the next free offset and a line
// in both.
constexpr int kPapelNome = Qt::UserRole + 1;
constexpr int kPapelData = Qt::UserRole + 2;
constexpr int kPapelDoutor = Qt::UserRole + 3;
constexpr int kPapelFigura = Qt::UserRole + 4;

/// The saved folder entry of the patients tab.
const char* const kChavePastaPacientes = "welcomePacientesPastaAtual";
/// The folder combo's entry that opens the folder chooser.
const char* const kEntradaProcurar = "__browse__";
/// The e-mail field's example address, a setting of its own.
const char* const kChaveEmailExemplo = "Inicio/EmailExemplo";

/// Takes `w` out of whatever layout of its parent holds it, at any depth,
/// so that the back end's layout no longer places it.
bool tirarDe(QLayout* l, QWidget* w) {
    // A null layout ends the recursion: an item that holds a widget or a spacer has no layout, and
    // the nested call below returns false for it.
    if (!l) return false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* item = l->itemAt(i);
        if (item->widget() == w) {
            // takeAt hands over the layout item, which must be deleted here; the widget it pointed
            // to is left alive. The loop has to stop at once, since the indexes after i have
            // shifted.
            delete l->takeAt(i);
            return true;
        }
        if (tirarDe(item->layout(), w)) return true;
    }
    return false;
}

// Finds a control of a back end by type and object name, at any depth, and frees it from its
// layout. The widget is moved, not copied, so the signals connected to it stay connected. It keeps
// its old parent until the caller adds it to a layout or calls setParent. A missing control gives
// null, which the callers test.
template <class T>
T* tomar(QWidget* dono, const char* nome) {
    T* w = dono ? dono->findChild<T*>(QLatin1String(nome)) : nullptr;
    if (w && w->parentWidget()) tirarDe(w->parentWidget()->layout(), w);
    return w;
}

// The object name is more than a label: findChild looks controls up by it, as montarAba does for
// the footer, so a renamed control must be renamed at its lookups too.
template <class T>
T* criarNomeado(QWidget* pai, const char* nome, const char* estilo = nullptr) {
    auto* w = new T(pai);
    w->setObjectName(QLatin1String(nome));
    if (estilo) w->setStyleSheet(QLatin1String(estilo));
    return w;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, const char* estilo) {
    auto* l = criarNomeado<QLabel>(pai, nome, estilo);
    // Plain text is set before the content. A label otherwise guesses the format, and a patient's
    // name or folder holding something like markup would be drawn as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setText(texto);
    return l;
}

QFrame* quadroTransparente(QWidget* pai, const char* nome) {
    auto* f = criarNomeado<QFrame>(pai, nome, kTransparente);
    f->setFrameShape(QFrame::NoFrame);
    f->setAttribute(Qt::WA_StyledBackground, true);
    return f;
}

/// The owner of a cloud workstation window opened from the page.
QWidget* donoWorkstation(QWidget* pagina) {
    // The owner is the window around the page's parent, not the page itself. A page without a
    // parent gives null, and the workstation window then has no owner.
    return pagina && pagina->parentWidget() ? pagina->parentWidget()->window() : nullptr;
}

/// A cloud workstation window in `modo`, shown unless it closed itself
/// while being built.
CfrmProcessosWorkstation* abrirWorkstation(QWidget* pagina, int modo) {
    // The modes used below are 0 for the sign-in, 1 from the forgotten-password link and 2 from
    // the sign-up button. A null result means that there is no window to work with, so callers
    // must test it before use.
    QPointer<CfrmProcessosWorkstation> w = new CfrmProcessosWorkstation(donoWorkstation(pagina), modo, false);
    if (!w || w->fechamentoPendente()) return nullptr;
    w->show();
    return w;
}

/// The patients, cloud and PACS tabs' body: one transparent frame `nome`
/// filling it, whose vertical layout (spacing `espaco`) is returned.
QVBoxLayout* quadroDoCorpo(QFrame* corpo, const char* nome, int espaco) {
    // The cast is unchecked: the tab's body must already have a horizontal layout. montarAbas
    // empties that layout but leaves it in place, and this function fills it again.
    auto* h = static_cast<QHBoxLayout*>(corpo->layout());
    h->setContentsMargins(12, 10, 12, 10);
    h->setSpacing(0);
    // The returned layout belongs to this frame, so callers reach the frame through parentWidget()
    // of the layout.
    QFrame* quadro = quadroTransparente(corpo, nome);
    auto* v = new QVBoxLayout(quadro);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(espaco);
    h->addWidget(quadro, 1);
    return v;
}

/// The examples or courses tab's body: the card list `lista` in a frame of
/// its own, then the side panel `painel`, whose layout is returned.
QVBoxLayout* montarCorpoCartoes(QFrame* corpo, const char* quadroNome, QListWidget** lista, const char* listaNome,
                                const char* painelNome) {
    // As in quadroDoCorpo, the body must come with an empty horizontal layout. The list pointer is
    // written through `lista` before returning, so the caller can connect its signals straight
    // away, and the side panel is parentWidget() of the returned layout.
    auto* h = static_cast<QHBoxLayout*>(corpo->layout());
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    auto* quadro = criarNomeado<QFrame>(corpo, quadroNome);
    auto* vl = new QVBoxLayout(quadro);
    vl->setContentsMargins(24, 24, 24, 24);
    vl->setSpacing(14);
    *lista = criarNomeado<QListWidget>(quadro, listaNome);
    configurarListaCartoes(*lista);
    vl->addWidget(*lista, 1);
    h->addWidget(quadro, 1);
    auto* painel = criarNomeado<QFrame>(corpo, painelNome, kPainelLateral);
    // The list takes the spare width (stretch 1) while the panel, with stretch 0, stays between
    // 300 and 344 pixels.
    painel->setMinimumWidth(300);
    painel->setMaximumWidth(344);
    auto* vc = new QVBoxLayout(painel);
    vc->setContentsMargins(24, 24, 24, 24);
    h->addWidget(painel, 0);
    return vc;
}

}  // namespace

// --- factories ---------------------------------------------------------------------------

void configurarListaCartoes(QListWidget* l) {
    if (!l) return;
    l->setViewMode(QListView::IconMode);
    l->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; static movement keeps the cards in the
    // grid.
    l->setMovement(QListView::Static);
    l->setWrapping(true);
    l->setFlow(QListView::LeftToRight);
    l->setIconSize(QSize(236, 184));
    // A cell is larger than its 236 by 184 picture by 20 pixels across and 96 down, which leaves
    // room under the picture. A change to one size needs a look at the other.
    l->setGridSize(QSize(256, 280));
    l->setSpacing(8);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Scrolling by item would jump a whole row of 280-pixel cells at a time.
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->verticalScrollBar()->setSingleStep(24);
    l->verticalScrollBar()->setPageStep(120);
    l->setStyleSheet(QLatin1String(kListaCartoes));
}

QPixmap gerarPreviewCartao(const QString& caminho) {
    return CfrmWelcomeWorkstation::montarPreview(caminho);
}

// Places the coloured strip behind the grid's header. The strip is in no layout, so nothing else
// sizes it, and this must run again whenever the header or the frame changes. With the header
// fixed at 40 pixels the strip is 41 high, one more to reach under the header's bottom line.
void posicionarFundoCabecalho(QTableWidget* grid, QFrame* interno, QWidget* fundo) {
    if (!grid || !interno || !fundo || !grid->horizontalHeader()) return;
    fundo->setGeometry(0, 0, interno->width(), grid->horizontalHeader()->height() + 1);
    // Both are children of the same frame, so the stacking order decides what is seen: the strip
    // goes to the bottom and the grid to the top, otherwise the strip would cover the column
    // titles.
    fundo->lower();
    grid->raise();
}

QPushButton* CfrmWelcomeWorkstation::criarBotaoLateral(const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setMinimumHeight(38);
    b->setIcon(QIcon());
    b->setIconSize(QSize(0, 0));
    b->setLayoutDirection(Qt::LeftToRight);
    b->setAttribute(Qt::WA_StyledBackground, true);
    b->setStyleSheet(QLatin1String(kBotaoPadrao));
    aplicarEfeitoHover(b, 0, 20, kSemBrilho, kBrilho);
    return b;
}

QFrame* CfrmWelcomeWorkstation::criarCartao(QWidget* pai) {
    auto* c = new QFrame(pai);
    c->setAttribute(Qt::WA_StyledBackground, true);
    c->setStyleSheet(QLatin1String(kCartao));
    return c;
}

// Builds a footer like the page's generated one, taking its height and the close button's size and
// style from there, so that the tabs look alike. Without the generated button a size of 102 by 36
// is used. The stretch comes first and pushes the button to the right.
QFrame* CfrmWelcomeWorkstation::criarRodape(QWidget* aba) {
    auto* rodape = new QFrame(aba);
    rodape->setObjectName(QStringLiteral("footerFrame"));
    rodape->setFrameShape(QFrame::NoFrame);
    rodape->setAttribute(Qt::WA_StyledBackground, true);
    if (ui && ui->footerFrame) rodape->setFixedHeight(ui->footerFrame->sizeHint().height());
    auto* h = new QHBoxLayout(rodape);
    h->setContentsMargins(22, 12, 22, 12);
    h->setSpacing(8);
    h->addStretch(1);
    auto* fechar = new QPushButton(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), rodape);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    fechar->setAttribute(Qt::WA_StyledBackground, true);
    if (ui && ui->btnFechar) {
        fechar->setFixedSize(ui->btnFechar->size());
        fechar->setStyleSheet(ui->btnFechar->styleSheet());
    } else {
        fechar->setFixedSize(102, 36);
    }
    h->addWidget(fechar);
    connect(fechar, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::fechar);
    aplicarEfeitoHover(fechar, 0, 18, kSemBrilho, QColor(31, 181, 229, 90));
    return rodape;
}

// Creates a start page that lends its controls and its query logic to a tab. The welcome page is
// its parent and so deletes it. `janela` is copied as it is at this moment and may still be unset,
// which sincronizarRetaguardas makes good later.
CfrmInicio* CfrmWelcomeWorkstation::criarRetaguarda() {
    auto* r = new CfrmInicio(this);
    r->janela = janela;
    // A child of the page, never a window, never on the screen.
    r->setWindowFlags(Qt::FramelessWindowHint);
    // These attributes hold even if something calls show() on the back end: it gets no place on
    // the screen and does not take the focus. The one-pixel geometry far outside is a second
    // guard.
    r->setAttribute(Qt::WA_DontShowOnScreen, true);
    r->setAttribute(Qt::WA_ShowWithoutActivating, true);
    r->setProperty("hiddenWelcomeBackend", true);
    r->setGeometry(-20000, -20000, 1, 1);
    r->hide();
    r->installEventFilter(this);
    return r;
}

// Call this before a back end does work that may open something. The two pointers are null until
// their tabs are built, so tabs not yet visited are passed over.
void CfrmWelcomeWorkstation::sincronizarRetaguardas() {
    // The creator sets `janela` after construction; the back ends open
    // through the same window.
    for (CfrmInicio* r : {m_retaguardaPacientes, m_retaguardaPacs})
        if (r) r->janela = janela;
}

// --- the tabs ----------------------------------------------------------------------------

void CfrmWelcomeWorkstation::montarAbas() {
    // The generated placeholders of tabs 1 to 5 go now; the examples and
    // courses tabs (lists filled on their first visit) are built with the
    // page, the patients, cloud and PACS tabs (the first and the last with
    // a hidden back end each) on their first visit, or when asked for.
    for (int i = 1; i <= 5; ++i) limparLayout(ui->corpo(i)->layout());
    for (int i : {2, 3}) montarAba(i);
}

// The entry point for a tab built on demand. It can be called on each visit, because an index
// outside 1 to 5 or a tab already built returns at once. Tab 0 is not built here.
void CfrmWelcomeWorkstation::garantirAba(int indice) {
    if (indice < 1 || indice > 5 || m_abasMontadas.contains(indice)) return;
    montarAba(indice);
    // What a layout of a shown tab takes shows at the next turn of the
    // event loop: shown now, so the tab is whole when its visit returns.
    mostrarFilhosNovos(ui->tabWidget->widget(indice));
    mostrarFilhosNovos(ui->corpo(indice));
    // Its texts in the user's language, as the page's others.
    aplicarIdioma();
}

bool CfrmWelcomeWorkstation::abaMontada(int indice) const {
    return m_abasMontadas.contains(indice);
}

void CfrmWelcomeWorkstation::montarAba(int indice) {
    using Montar = void (CfrmWelcomeWorkstation::*)(QFrame*);
    // One row per tab: its index, the method that fills its body and, for the tabs with a window
    // of their own, the name and slot of the extra button. A null name means no such button, and
    // the slot is then not read.
    const struct {
        int aba;
        Montar montar;
        const char* janela;  ///< the tab's "Open in window" button, if it has one
        void (CfrmWelcomeWorkstation::*abrirJanela)();
    } abas[] = {{1, &CfrmWelcomeWorkstation::montarAbaPacientes, "btnJanelaPacientes",
                 &CfrmWelcomeWorkstation::abrirAbaPacientes},
                {2, &CfrmWelcomeWorkstation::montarAbaExemplos, nullptr, nullptr},
                {3, &CfrmWelcomeWorkstation::montarAbaCursos, nullptr, nullptr},
                {4, &CfrmWelcomeWorkstation::montarAbaCloud, "btnJanelaCloud", &CfrmWelcomeWorkstation::abrirAbaCloud},
                {5, &CfrmWelcomeWorkstation::montarAbaPacs, "btnJanelaPacs", &CfrmWelcomeWorkstation::abrirAbaPacs}};
    for (const auto& a : abas) {
        if (a.aba != indice) continue;
        // Marked before the body is built, so that a call to garantirAba for the same tab made
        // during the building returns instead of building it twice.
        m_abasMontadas.insert(indice);
        QFrame* corpo = ui->corpo(indice);
        (this->*a.montar)(corpo);
        QWidget* aba = ui->tabWidget->widget(indice);
        auto* v = aba ? qobject_cast<QVBoxLayout*>(aba->layout()) : nullptr;
        // A count of one means that the tab holds just its body. A tab that already has a second
        // item keeps it and gets no further footer.
        if (v && v->count() == 1) v->addWidget(criarRodape(aba));
        if (!a.janela) continue;
        // The patients, cloud and PACS tabs each open their workstation
        // page, the same work in a window of its own over the viewer.
        auto* rodape = aba ? aba->findChild<QFrame*>(QStringLiteral("footerFrame")) : nullptr;
        auto* h = rodape ? qobject_cast<QHBoxLayout*>(rodape->layout()) : nullptr;
        if (!h) continue;
        auto* b =
            new QPushButton(textoIdioma(QStringLiteral("Abrir em janela"), QStringLiteral("Open in window")), rodape);
        b->setObjectName(QLatin1String(a.janela));
        b->setAttribute(Qt::WA_StyledBackground, true);
        b->setMinimumHeight(36);
        if (ui->btnFechar) b->setStyleSheet(ui->btnFechar->styleSheet());
        // Position 0 is before the footer's stretch, so this button stands at the left and the
        // close button stays at the right.
        h->insertWidget(0, b);
        connect(b, &QPushButton::clicked, this, a.abrirJanela);
        aplicarEfeitoHover(b, 0, 18, kSemBrilho, QColor(31, 181, 229, 90));
    }
}

// Asking for the back end builds its tab when needed, so callers outside the tab need not wait for
// a first visit.
CfrmInicio* CfrmWelcomeWorkstation::retaguardaPacientes() {
    garantirAba(1);
    return m_retaguardaPacientes;
}

CfrmInicio* CfrmWelcomeWorkstation::retaguardaPacs() {
    garantirAba(5);
    return m_retaguardaPacs;
}

// Builds the search bar, the grid and the preview panel. The folder combo, the name label, the
// name field and the grid are taken from a hidden back end, while the rest is new. Each borrowed
// control may be missing, in which case its part is left out and the tab still stands. The signals
// are connected last, when the preview labels they write to exist.
void CfrmWelcomeWorkstation::montarAbaPacientes(QFrame* corpo) {
    QVBoxLayout* vp = quadroDoCorpo(corpo, "framePacientes", 10);
    QWidget* p = vp->parentWidget();
    m_retaguardaPacientes = criarRetaguarda();
    CfrmInicio* r = m_retaguardaPacientes;

    QFrame* barra = criarCartao(p);
    barra->setObjectName(QStringLiteral("barraPacientes"));
    barra->setStyleSheet(QLatin1String(kBarra));
    auto* hb = new QHBoxLayout(barra);
    hb->setContentsMargins(16, 12, 16, 12);
    hb->setSpacing(10);
    // This label is looked up without being taken: it stays in the back end, hidden, and a boxed
    // label of the page's own is shown in its place.
    auto* lblPasta = r->findChild<QLabel*>(QStringLiteral("lblPasta"));
    m_cmbPasta = tomar<QComboBox>(r, "cmbPasta");
    auto* lblCodigoNome = tomar<QLabel>(r, "lblCodigoNome");
    m_txtNome = tomar<QLineEdit>(r, "txtNome");
    QLabel* pasta = rotulo(barra, "lblPastaPacientes", textoIdioma(QStringLiteral("Pasta"), QStringLiteral("Folder")),
                           kRotuloCaixa);
    pasta->setMinimumHeight(34);
    pasta->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* pesquisar = new QPushButton(textoIdioma(QStringLiteral("Pesquisar"), QStringLiteral("Search")), barra);
    pesquisar->setObjectName(QStringLiteral("btnPesquisarPacientes"));
    pesquisar->setStyleSheet(QLatin1String(kBotaoPesquisa));
    pesquisar->setMinimumHeight(34);
    aplicarEfeitoHover(pesquisar, 0, 20, kSemBrilho, kBrilho);
    if (lblPasta) lblPasta->hide();
    hb->addWidget(pasta, 0);
    if (m_cmbPasta) {
        m_cmbPasta->setStyleSheet(QLatin1String(kComboPasta));
        m_cmbPasta->setEditable(false);
        m_cmbPasta->setCursor(Qt::ArrowCursor);
        hb->addWidget(m_cmbPasta, 1);
    }
    if (lblCodigoNome) {
        lblCodigoNome->setStyleSheet(QLatin1String(kRotulo));
        hb->addWidget(lblCodigoNome, 0);
    }
    if (m_txtNome) {
        m_txtNome->setStyleSheet(QLatin1String(kCampo));
        hb->addWidget(m_txtNome, 2);
    }
    hb->addWidget(pesquisar, 0);
    vp->addWidget(barra);

    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(12);
    m_grdPacientes = tomar<QTableWidget>(r, "grdPacientes");
    if (QTableWidget* g = m_grdPacientes) {
        auto* externo = criarNomeado<QFrame>(p, "molduraGradePacientes", kMolduraExterna);
        externo->setAttribute(Qt::WA_StyledBackground, true);
        auto* vo = new QVBoxLayout(externo);
        vo->setContentsMargins(3, 3, 3, 3);
        vo->setSpacing(0);
        auto* interno = criarNomeado<QFrame>(externo, "molduraInternaPacientes", kMolduraInterna);
        interno->setAttribute(Qt::WA_StyledBackground, true);
        auto* vi = new QVBoxLayout(interno);
        vi->setContentsMargins(2, 2, 3, 2);
        vi->setSpacing(0);
        auto* fundo = criarNomeado<QWidget>(interno, "fundoCabecalhoPacientes", kFundoCabecalho);
        fundo->setAttribute(Qt::WA_StyledBackground, true);
        fundo->lower();
        // The grid leaves the back end here and from now on belongs to the inner frame, which the
        // strip behind its header shares as a parent.
        g->setParent(interno);
        g->setAttribute(Qt::WA_StyledBackground, true);
        g->setFrameShape(QFrame::NoFrame);
        g->setShowGrid(false);
        g->setAlternatingRowColors(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setFocusPolicy(Qt::NoFocus);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(38);
        g->horizontalHeader()->setFixedHeight(40);
        g->horizontalHeader()->setHighlightSections(false);
        g->horizontalHeader()->setStretchLastSection(true);
        g->viewport()->setAutoFillBackground(false);
        g->setStyleSheet(QLatin1String(kGrade));
        vi->addWidget(g, 1);
        // The strip follows the header through these four signals, since a scroll bar that comes
        // or goes also changes the space. `fundo` is the context object, so the connections end
        // with the strip and the lambda cannot run on it after its deletion.
        const auto posicionar = [g, interno, fundo] { posicionarFundoCabecalho(g, interno, fundo); };
        posicionar();
        connect(g->horizontalHeader(), &QHeaderView::geometriesChanged, fundo, posicionar);
        connect(g->horizontalHeader(), &QHeaderView::sectionResized, fundo, posicionar);
        connect(g->horizontalScrollBar(), &QScrollBar::rangeChanged, fundo, posicionar);
        connect(g->verticalScrollBar(), &QScrollBar::rangeChanged, fundo, posicionar);
        vo->addWidget(interno, 1);
        linha->addWidget(externo, 7);
    }

    QFrame* painel = criarCartao(p);
    painel->setObjectName(QStringLiteral("painelPreviewPaciente"));
    painel->setMinimumWidth(280);
    painel->setMaximumWidth(420);
    auto* vs = new QVBoxLayout(painel);
    vs->setContentsMargins(18, 18, 18, 18);
    vs->setSpacing(12);
    m_previewImagem = rotulo(painel, "previewImagem", QString(), kFigura);
    // The same size as the cards' icons, because both show the picture that gerarPreviewCartao
    // makes.
    m_previewImagem->setFixedSize(236, 184);
    m_previewImagem->setAlignment(Qt::AlignCenter);
    m_previewImagem->setFrameShape(QFrame::NoFrame);
    vs->addWidget(m_previewImagem, 0, Qt::AlignHCenter);
    m_previewNome = rotulo(painel, "previewNome", QString(), kNome);
    m_previewNome->setWordWrap(true);
    m_previewNome->setAlignment(Qt::AlignCenter);
    m_previewData = rotulo(painel, "previewData", QString(), kData);
    m_previewData->setAlignment(Qt::AlignCenter);
    m_previewIndicacao = rotulo(painel, "previewIndicacao", QString(), kDoutor);
    m_previewIndicacao->setWordWrap(true);
    m_previewIndicacao->setAlignment(Qt::AlignCenter);
    m_previewPasta = rotulo(painel, "previewPasta", QString(), kPasta);
    m_previewPasta->setWordWrap(true);
    m_previewPasta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : {m_previewNome, m_previewData, m_previewIndicacao, m_previewPasta}) vs->addWidget(l);
    vs->addStretch(1);
    // Puts the "no patient" texts in place. It has to come after the labels are created, as it
    // writes to them.
    limparPreview();
    linha->addWidget(painel, 3);
    vp->addLayout(linha, 1);

    connect(pesquisar, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::pesquisarPacientes);
    if (m_cmbPasta) {
        // One folder change, one search: the back end's own reaction to its
        // combo (the legacy page's reading of the entries) stays out.
        disconnect(m_cmbPasta, QOverload<int>::of(&QComboBox::currentIndexChanged), r, &CfrmInicio::pastaClick);
        // This signal also fires when code changes the index, not just the user. Code that refills
        // the combo must block its signals, as carregarPastasPacientes does, or searches would run
        // in the middle of the filling.
        connect(m_cmbPasta, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &CfrmWelcomeWorkstation::pesquisarPacientes);
    }
    if (m_grdPacientes) {
        connect(m_grdPacientes, &QAbstractItemView::clicked, this, &CfrmWelcomeWorkstation::abrirPacienteTabela);
        // Covers changes of the current row that come from code as well as from the mouse. Moving
        // between columns of one row does not fire it.
        connect(m_grdPacientes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { atualizarPreviewPaciente(); });
    }
}

void CfrmWelcomeWorkstation::montarAbaExemplos(QFrame* corpo) {
    QVBoxLayout* vc =
        montarCorpoCartoes(corpo, "frameListaExemplos", &m_listaExemplos, "listaExemplos", "painelExemplos");
    QWidget* painel = vc->parentWidget();
    const struct {
        const char* nome;
        QString texto;
        void (CfrmWelcomeWorkstation::*slot)();
    } botoes[] = {
        {"btnExemplos", textoIdioma(QStringLiteral("Exemplos"), QStringLiteral("Examples")),
         &CfrmWelcomeWorkstation::carregarExemplos},
        {"btnExemplosDicom", textoIdioma(QStringLiteral("Padrao"), QStringLiteral("Default")),
         &CfrmWelcomeWorkstation::carregarExemplosDicom},
        {"btnProcurarExemplos", textoIdioma(QStringLiteral("Procurar..."), QStringLiteral("Browse...")),
         &CfrmWelcomeWorkstation::procurarExemplos},
        {"btnBaixarExemplos", QStringLiteral("Download"), &CfrmWelcomeWorkstation::baixarExemplos},
    };
    // The buttons appear in the order of the table, so a new action needs a row there and nothing
    // here.
    for (const auto& b : botoes) {
        QPushButton* botao = criarBotaoLateral(b.texto, painel);
        botao->setObjectName(QLatin1String(b.nome));
        vc->addWidget(botao);
        connect(botao, &QPushButton::clicked, this, b.slot);
    }
    vc->addStretch(1);

    connect(m_listaExemplos, &QListWidget::itemDoubleClicked, this, &CfrmWelcomeWorkstation::abrirItemLista);
    connect(m_listaExemplos, &QListWidget::itemClicked, this, &CfrmWelcomeWorkstation::selecionarCartaoExemplo);
    // Without this policy the list does not emit customContextMenuRequested and the menu would not
    // open.
    m_listaExemplos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listaExemplos, &QWidget::customContextMenuRequested, this, &CfrmWelcomeWorkstation::contextMenuRecentes);
}

// Marks the clicked card and unmarks the others by walking the whole list, so there is no earlier
// selection to remember. A null item unmarks them all.
void CfrmWelcomeWorkstation::selecionarCartaoExemplo(QListWidgetItem* item) {
    for (int i = 0; i < m_listaExemplos->count(); ++i) {
        QListWidgetItem* it = m_listaExemplos->item(i);
        QWidget* cartao = m_listaExemplos->itemWidget(it);
        // Items that carry no card widget are passed over.
        if (!cartao) continue;
        cartao->setProperty("selectedCard", it == item);
        // A style sheet rule that depends on a property is not evaluated again when the property
        // changes. Unpolishing and polishing forces that, and without it the highlight would stay
        // on the old card.
        cartao->style()->unpolish(cartao);
        cartao->style()->polish(cartao);
        cartao->update();
    }
}

// This tab needs no back end. The folder combo starts empty, and popularComboCursos fills it and
// then loads the list.
void CfrmWelcomeWorkstation::montarAbaCursos(QFrame* corpo) {
    QVBoxLayout* vc = montarCorpoCartoes(corpo, "frameListaCursos", &m_listaCursos, "listaCursos", "painelCursos");
    QWidget* painel = vc->parentWidget();
    vc->addWidget(
        rotulo(painel, "lblPastaCurso", textoIdioma(QStringLiteral("Pasta:"), QStringLiteral("Folder:")), kRotulo));
    m_cmbPastaCurso = criarNomeado<QComboBox>(painel, "cmbPastaCurso", kCampo);
    vc->addWidget(m_cmbPastaCurso);
    vc->addWidget(rotulo(painel, "lblNomeCurso",
                         textoIdioma(QStringLiteral("Nome do Curso:"), QStringLiteral("Course Name:")), kRotulo));
    m_txtCurso = criarNomeado<QLineEdit>(painel, "txtCurso", kCampo);
    // The last course asked for, as the legacy page offers it.
    m_txtCurso->setText(configuracaoGlobal()->valor(QStringLiteral("nomeCurso")));
    vc->addWidget(m_txtCurso);
    QPushButton* baixar = criarBotaoLateral(QStringLiteral("Download"), painel);
    baixar->setObjectName(QStringLiteral("btnBaixarCurso"));
    vc->addWidget(baixar);
    vc->addStretch(1);

    // A change of folder lists its courses at once, so there is no search button.
    // popularComboCursos blocks this signal while it fills the combo.
    connect(m_cmbPastaCurso, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CfrmWelcomeWorkstation::carregarCursos);
    connect(baixar, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::baixarCurso);
    connect(m_listaCursos, &QListWidget::itemDoubleClicked, this, &CfrmWelcomeWorkstation::abrirItemLista);
    m_listaCursos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_listaCursos, &QWidget::customContextMenuRequested, this, &CfrmWelcomeWorkstation::contextMenuRecentes);
}

void CfrmWelcomeWorkstation::montarAbaCloud(QFrame* corpo) {
    // A spacing of -1 leaves the value to the widget style instead of fixing it.
    QVBoxLayout* vh = quadroDoCorpo(corpo, "frameCloud", -1);
    QWidget* quadro = vh->parentWidget();
    vh->addStretch(1);
    auto* cartao = criarNomeado<QFrame>(quadro, "cartaoLoginNuvem", kCartaoLogin);
    cartao->setFixedWidth(320);
    cartao->setAttribute(Qt::WA_StyledBackground, true);
    auto* vj = new QVBoxLayout(cartao);
    vj->setContentsMargins(22, 20, 22, 20);
    vj->setSpacing(8);
    QLabel* titulo =
        rotulo(cartao, "lblTituloNuvem",
               textoIdioma(QStringLiteral("Entrar no Ozra Cloud"), QStringLiteral("Sign in to Ozra Cloud")), kTitulo);
    titulo->setAlignment(Qt::AlignCenter);
    vj->addWidget(titulo);
    vj->addSpacing(8);
    QLabel* erro = rotulo(cartao, "lblErroNuvem", QString(), kErro);
    erro->setWordWrap(true);
    erro->hide();
    vj->addWidget(erro);
    // One read of the saved sign-in fills the fields below. It uses the same "Config" name that
    // entrarNuvem saves under, and the two must stay equal for a remembered sign-in to be found.
    const CLoginNuvem login(QStringLiteral("Config"));
    vj->addWidget(rotulo(cartao, "lblEmailNuvem", QStringLiteral("E-mail"), kRotulo));
    auto* email = criarNomeado<QLineEdit>(cartao, "txtEmailNuvem", kCampo);
    const QString exemplo = configuracaoGlobal()->valor(QLatin1String(kChaveEmailExemplo));
    email->setPlaceholderText(exemplo.isEmpty() ? exemploEmailClinica() : exemplo);
    // The e-mail is offered again even when the user chose not to be remembered; the password
    // further down needs the remember flag as well.
    if (!login.usuario.trimmed().isEmpty()) email->setText(login.usuario);
    vj->addWidget(email);
    vj->addWidget(
        rotulo(cartao, "lblSenhaNuvem", textoIdioma(QStringLiteral("Senha"), QStringLiteral("Password")), kRotulo));
    auto* senha = criarNomeado<QLineEdit>(cartao, "txtSenhaNuvem", kCampo);
    senha->setEchoMode(QLineEdit::Password);
    if (login.lembrar && !login.senha.isEmpty()) senha->setText(login.senha);
    vj->addWidget(senha);
    auto* linhaEsqueci = new QHBoxLayout;
    linhaEsqueci->setContentsMargins(0, 0, 0, 0);
    linhaEsqueci->addStretch(1);
    auto* esqueci = criarNomeado<QPushButton>(cartao, "btnEsqueciSenhaNuvem", kLink);
    esqueci->setText(textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")));
    esqueci->setFlat(true);
    esqueci->setCursor(Qt::PointingHandCursor);
    linhaEsqueci->addWidget(esqueci);
    vj->addLayout(linhaEsqueci);
    auto* lembrar = criarNomeado<QCheckBox>(cartao, "chkLembrarNuvem", kCaixaMarcar);
    lembrar->setText(textoIdioma(QStringLiteral("Lembrar credenciais neste computador"),
                                 QStringLiteral("Remember credentials on this computer")));
    lembrar->setChecked(login.lembrar);
    vj->addWidget(lembrar);
    vj->addSpacing(4);
    QPushButton* entrar = criarBotaoLateral(textoIdioma(QStringLiteral("Entrar"), QStringLiteral("Sign in")), cartao);
    entrar->setObjectName(QStringLiteral("btnEntrarNuvem"));
    vj->addWidget(entrar);
    vj->addSpacing(6);
    QPushButton* cadastro =
        criarBotaoLateral(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")), cartao);
    cadastro->setObjectName(QStringLiteral("btnCadastroNuvem"));
    vj->addWidget(cadastro);
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    linha->addWidget(cartao);
    linha->addStretch(1);
    vh->addLayout(linha);
    vh->addStretch(1);

    // The button and the Enter key in either field run the same attempt. The checks are in
    // entrarNuvem, so none of the three paths can skip them.
    const auto tentar = [this, email, senha, erro, lembrar] { entrarNuvem(this, email, senha, erro, lembrar); };
    connect(entrar, &QPushButton::clicked, this, tentar);
    connect(email, &QLineEdit::returnPressed, this, tentar);
    connect(senha, &QLineEdit::returnPressed, this, tentar);
    connect(esqueci, &QPushButton::clicked, this, [this] { abrirWorkstation(this, 1); });
    connect(cadastro, &QPushButton::clicked, this, [this] { abrirWorkstation(this, 2); });
}

// Lays out the query form around controls borrowed from a second hidden back end, separate from
// the one of the patients tab. The labels, fields and lists are the back end's own objects, so a
// query that it runs reads and fills what the user sees here. The two buttons are new and call
// into the back end.
void CfrmWelcomeWorkstation::montarAbaPacs(QFrame* corpo) {
    QVBoxLayout* vq = quadroDoCorpo(corpo, "framePacs", 6);
    QWidget* q = vq->parentWidget();
    m_retaguardaPacs = criarRetaguarda();
    CfrmInicio* r = m_retaguardaPacs;
    // The position in this table decides the place on the screen: pairs 0 and 1 go into the first
    // row before the Ok button, pairs 2 to 6 into the second. Reordering it moves the fields.
    const char* const pares[][2] = {{"lblApp_2", "txtPACSID"},       {"lblPesquisa_2", "txtNomePacPacs"},
                                    {"lblApp_4", "txtServidorPacs"}, {"lblApp_5", "txtPortaPacs"},
                                    {"lblApp_6", "txtAETitle"},      {"lblApp_8", "txtCallAPP"},
                                    {"lblApp_7", "txtPortaSCP"}};
    QLabel* rotulos[7];
    QLineEdit* campos[7];
    // Every slot of both arrays is assigned here, with null for a control that was not found, so
    // the layout code below can test them.
    for (int i = 0; i < 7; ++i) {
        rotulos[i] = tomar<QLabel>(r, pares[i][0]);
        campos[i] = tomar<QLineEdit>(r, pares[i][1]);
        if (rotulos[i]) {
            rotulos[i]->setStyleSheet(QLatin1String(kRotulo));
            rotulos[i]->setParent(q);
        }
        if (campos[i]) {
            campos[i]->setStyleSheet(QLatin1String(kCampo));
            campos[i]->setParent(q);
        }
    }
    auto* ok = criarNomeado<QPushButton>(q, "btnConsultarPacs", kBotaoPadrao);
    ok->setText(QStringLiteral("Ok"));
    ok->setMinimumSize(74, 26);
    ok->setMaximumWidth(74);
    aplicarEfeitoHover(ok, 0, 20, kSemBrilho, kBrilho);
    const auto novaLinha = [] {
        auto* l = new QHBoxLayout;
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(6);
        return l;
    };
    // Adds whichever of the two exists, so a missing label does not cost its field its place.
    const auto par = [](QHBoxLayout* l, QLabel* a, QLineEdit* b) {
        if (a) l->addWidget(a);
        if (b) l->addWidget(b);
    };
    QHBoxLayout* primeira = novaLinha();
    par(primeira, rotulos[0], campos[0]);
    primeira->addSpacing(10);
    par(primeira, rotulos[1], campos[1]);
    primeira->addSpacing(8);
    primeira->addWidget(ok);
    primeira->addStretch(1);
    QHBoxLayout* segunda = novaLinha();
    // The gap is added before each pair except the first, so the row does not start indented.
    for (int i = 2; i < 7; ++i) {
        if (i > 2) segunda->addSpacing(10);
        par(segunda, rotulos[i], campos[i]);
    }
    segunda->addStretch(1);
    vq->addLayout(primeira);
    vq->addLayout(segunda);
    auto* pacientes = tomar<QListWidget>(r, "lvwPacientesPacs");
    auto* estudo = tomar<QLabel>(r, "lblApp_3");
    auto* estudos = tomar<QListWidget>(r, "lvwStudies");
    if (pacientes) {
        pacientes->setParent(q);
        pacientes->setStyleSheet(QLatin1String(kListaPacs));
        // Both lists get stretch 1 and share the free height equally. If one is missing, the other
        // takes it all.
        vq->addWidget(pacientes, 1);
    }
    if (estudo) {
        estudo->setParent(q);
        estudo->setStyleSheet(QLatin1String(kRotuloSimples));
        vq->addWidget(estudo, 0);
    }
    if (estudos) {
        estudos->setParent(q);
        estudos->setStyleSheet(QLatin1String(kListaPacs));
        vq->addWidget(estudos, 1);
    }
    auto* ultima = new QHBoxLayout;
    ultima->setContentsMargins(0, 4, 0, 0);
    auto* baixar = criarNomeado<QPushButton>(q, "btnBaixarPacsBoasVindas", kBotaoPadrao);
    baixar->setText(textoIdioma(QStringLiteral("Baixar"), QStringLiteral("Download")));
    baixar->setMinimumHeight(30);
    aplicarEfeitoHover(baixar, 0, 20, kSemBrilho, kBrilho);
    ultima->addWidget(baixar);
    ultima->addStretch(1);
    vq->addLayout(ultima);

    // The main window may have been set after the back end was made, so it is passed on first. The
    // pointer needs no test here, since this button exists only in a tab whose back end was
    // created just before it.
    connect(ok, &QPushButton::clicked, this, [this] {
        sincronizarRetaguardas();
        m_retaguardaPacs->btnQuery_Click();
    });
    // The legacy button's slot does nothing; this one retrieves.
    connect(baixar, &QPushButton::clicked, this, &CfrmWelcomeWorkstation::baixarPacs);
}

// --- patients ---------------------------------------------------------------------------

void CfrmWelcomeWorkstation::limparPreview() {
    // The image label stands for the whole panel: the labels are created together in
    // montarAbaPacientes, so when it exists the others do too. Before the tab is built this does
    // nothing.
    if (!m_previewImagem) return;
    m_previewImagem->clear();
    m_previewNome->setText(
        textoIdioma(QStringLiteral("Nenhum paciente selecionado"), QStringLiteral("No patient selected")));
    m_previewData->clear();
    m_previewIndicacao->setText(
        textoIdioma(QStringLiteral("Selecione um item da lista para ver o preview e os dados do paciente."),
                    QStringLiteral("Select an item in the list to preview patient data.")));
    m_previewPasta->clear();
}

// Shows the current row in the side panel. The values come from the roles on the item of column 0,
// not from the cells' texts, so the order of the visible columns can change without touching this.
void CfrmWelcomeWorkstation::atualizarPreviewPaciente() {
    QTableWidget* g = m_grdPacientes;
    // An empty grid has current row -1, and a prepared row may hold no item yet. Both end as null
    // and clear the panel.
    QTableWidgetItem* item = g && g->currentRow() >= 0 ? g->item(g->currentRow(), 0) : nullptr;
    if (!item || !m_previewImagem) {
        limparPreview();
        return;
    }
    // The picture is made here, for the one row shown, while the search stored just its path. A
    // long list therefore costs no image loading.
    m_previewImagem->setPixmap(gerarPreviewCartao(item->data(kPapelFigura).toString()));
    m_previewNome->setText(item->data(kPapelNome).toString());
    m_previewData->setText(item->data(kPapelData).toString());
    const QString doutor = item->data(kPapelDoutor).toString();
    m_previewIndicacao->setText(doutor.isEmpty() ? QStringLiteral("-") : doutor);
    m_previewPasta->setText(item->data(kPapelPasta).toString());
}

// A click selects the row and shows its preview; this method does not itself open the case.
void CfrmWelcomeWorkstation::abrirPacienteTabela(QModelIndex indice) {
    if (m_grdPacientes && indice.isValid()) {
        m_grdPacientes->selectRow(indice.row());
        m_grdPacientes->setCurrentCell(indice.row(), 0);
    }
    // When the clicked row is already the current one, setCurrentCell emits no row change, so the
    // panel is refreshed explicitly.
    atualizarPreviewPaciente();
}

// Refills the folder combo, restores the saved choice and runs one search. The counter goes up
// before the test, so calls made while the tab is not built are counted too.
void CfrmWelcomeWorkstation::carregarPastasPacientes() {
    ++carregamentosPastasPacientes;
    if (!m_cmbPasta) return;
    {
        // Clearing, adding and selecting would each start a search through currentIndexChanged.
        // The blocker ends with this block, and the single search after it runs with the final
        // entry.
        const QSignalBlocker bloqueio(m_cmbPasta);
        m_cmbPasta->clear();
        m_cmbPasta->addItem(textoIdioma(QStringLiteral("Procurar..."), QStringLiteral("Browse...")),
                            QString::fromLatin1(kEntradaProcurar));
        QStringList pastas = QDir(configuracaoGlobal()->caminhoDicom)
                                 .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                            QDir::Name | QDir::IgnoreCase);
        // Each insert shifts the ones before it, so the order differs from the order of the lines:
        // "/", "d:/dicom/", "Ozra Cloud", "c:/dicom/", then the subfolders. With the browse entry
        // at 0 these stand at 1 to 4, and the subfolders from 5 on.
        pastas.insert(0, QStringLiteral("/"));
        pastas.insert(1, QStringLiteral("c:/dicom/"));
        pastas.insert(1, QStringLiteral("d:/dicom/"));
        pastas.insert(2, QStringLiteral("Ozra Cloud"));
        for (const QString& p : qAsConst(pastas)) m_cmbPasta->addItem(p, p);
        const QString salva = configuracaoGlobal()
                                  ->valor(QLatin1String(kChavePastaPacientes))
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                  .trimmed();
        // The comparison is exact, so a saved "c:/dicom" does not match the fixed "c:/dicom/". It
        // then counts as a folder of its own and is inserted at position 1, right after the browse
        // entry.
        int atual = m_cmbPasta->findText(salva, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (atual < 0 && !salva.isEmpty()) {
            m_cmbPasta->insertItem(1, salva, salva);
            atual = 1;
        }
        // With nothing saved, the start is index 2, which is "d:/dicom/" in the list built above.
        // Index 0 would not do as a default, because the search that follows would open the folder
        // chooser.
        m_cmbPasta->setCurrentIndex(atual >= 0 ? atual : 2);
    }
    pesquisarPacientes();
}

// Runs the patient search for the combo's entry. Two entries are not folders and are handled
// first: the cloud entry moves to the cloud tab, and the browse entry asks for a folder. For the
// others it lists the cases under the resolved folder, fills the grid and selects the first row.
// Without the borrowed controls only the counter changes.
void CfrmWelcomeWorkstation::pesquisarPacientes() {
    ++pesquisasPacientes;
    if (!m_cmbPasta || !m_txtNome || !m_grdPacientes) return;
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    QTableWidget* g = m_grdPacientes;
    const QString entrada = m_cmbPasta->currentText().trimmed();
    if (entrada.isEmpty()) {
        limparPreview();
        return;
    }
    if (entrada == QLatin1String("Ozra Cloud")) {
        // The cloud's patients are the cloud tab's: no folder to list.
        CfrmInicio::prepararGradePacientes(g, 0);
        limparPreview();
        // The return comes before the entry is saved, so the next start does not open on the cloud
        // entry and jump away from the patients tab.
        ui->tabWidget->setCurrentIndex(4);
        return;
    }
    // The entry is recognised by its data and not by its text, which changes with the language.
    if (m_cmbPasta->currentData().toString() == QLatin1String(kEntradaProcurar)) {
        const QString inicio = cfg->pastaDicom.isEmpty() ? cfg->caminhoDicom : cfg->pastaDicom;
        QString escolhida = escolherPastaUsuario(this, QStringLiteral("Open Directory"), inicio);
        if (escolhida.isEmpty()) {
            // On cancel the combo must leave the browse entry, or choosing it again would be no
            // change and would not open the chooser. The signals are blocked so that this step
            // starts no search.
            const QSignalBlocker bloqueio(m_cmbPasta);
            m_cmbPasta->setCurrentIndex(m_cmbPasta->count() > 2 ? 2 : 0);
            return;
        }
        escolhida.replace(QLatin1Char('\\'), QLatin1Char('/'));
        cfg->pastaDicom = escolhida;
        cfg->gravarValor(QLatin1String(kChavePastaPacientes), escolhida, false);
        // The chosen folder is saved first, because the reload reads it back, adds it to the combo
        // if needed and selects it. The reload ends in a new call of this method, now with a real
        // folder, so the work here stops.
        carregarPastasPacientes();
        return;
    }
    const QString raiz = raizPesquisaPacientes(entrada);
    // What is saved is the entry as the combo shows it, not the folder it resolves to, so
    // carregarPastasPacientes can find it again by its text. It is saved even if the folder turns
    // out to be missing.
    cfg->gravarValor(QLatin1String(kChavePastaPacientes), entrada, false);
    // A folder that is not there, such as an unplugged drive, empties the grid so that no rows of
    // the previous folder remain.
    if (!QFileInfo(raiz).isDir()) {
        g->clearContents();
        g->setRowCount(0);
        limparPreview();
        return;
    }
    const QVector<LinhaPacientePesquisa> linhas = pesquisarCasosPacientes(raiz, m_txtNome->text());
    CfrmInicio::prepararGradePacientes(g, linhas.size());
    // Widths for columns 0 to 4. The sixth column has none, since the last section stretches over
    // what is left.
    const int larguras[] = {70, 230, 210, 120, 220};
    for (int i = 0; i < 5; ++i) g->setColumnWidth(i, larguras[i]);
    g->horizontalHeader()->setStretchLastSection(true);
    for (int linha = 0; linha < linhas.size(); ++linha) {
        const LinhaPacientePesquisa& l = linhas.at(linha);
        // A case without a valid date shows an empty cell and not a made-up date.
        const QString data = l.data.isValid() ? l.data.toString(cfg->formatoData) : QString();
        const QString valores[] = {l.codigo, l.nome, l.indicacao, data, l.pasta, QString()};
        for (int c = 0; c < 6; ++c) {
            auto* item = new QTableWidgetItem(valores[c]);
            if (c == 0 || c == 3) item->setTextAlignment(Qt::AlignCenter);
            g->setItem(linha, c, item);
        }
        // The first column's item carries the whole record of the row. The grid is read through it
        // later, so it must exist and be filled before the row is made current below.
        QTableWidgetItem* item = g->item(linha, 0);
        item->setStatusTip(l.pasta);
        item->setData(kPapelPasta, l.pasta);
        item->setData(kPapelNome, l.nome);
        item->setData(kPapelData, data);
        item->setData(kPapelDoutor, l.indicacao);
        item->setData(kPapelFigura, caminhoPreview(QString(), l.pasta));
    }
    if (linhas.isEmpty()) {
        limparPreview();
        return;
    }
    g->selectRow(0);
    g->setCurrentCell(0, 0);
    // Selecting row 0 when it is already current emits no signal, and the panel would go on
    // showing the previous search's patient.
    atualizarPreviewPaciente();
}

// --- examples and courses ---------------------------------------------------------------------

void CfrmWelcomeWorkstation::procurarExemplos() {
    // The chosen folder is listed but not saved, unlike in the patients tab, so the next chooser
    // starts from the same place as before.
    const QString pasta =
        escolherPastaUsuario(this, QStringLiteral("Open Directory"), configuracaoGlobal()->pastaDicom);
    if (!pasta.isEmpty()) popularListaCasos(pasta, m_listaExemplos);
}

void CfrmWelcomeWorkstation::carregarExemplos() {
    popularListaCasos(caminhoDados(QStringLiteral("exemplos")), m_listaExemplos);
}

void CfrmWelcomeWorkstation::atualizarExemplosListados() {
    // Before the first visit there is no list to refresh; that visit fills it.
    if (exemplosVisitado) carregarExemplos();
}

void CfrmWelcomeWorkstation::carregarExemplosDicom() {
    popularListaCasos(configuracaoGlobal()->caminhoDicom, m_listaExemplos);
}

void CfrmWelcomeWorkstation::carregarCursos() {
    QString pasta = caminhoDados(QStringLiteral("cursos"));
    // Index 0 is "All" and -1 is an empty combo, and both list the courses folder itself. A higher
    // index lists the subfolder of that name.
    if (m_cmbPastaCurso && m_cmbPastaCurso->currentIndex() > 0)
        pasta = QDir(pasta).filePath(QDir::cleanPath(m_cmbPastaCurso->currentText()));
    popularListaCasos(pasta, m_listaCursos);
}

void CfrmWelcomeWorkstation::popularComboCursos() {
    if (!m_cmbPastaCurso) return;
    {
        // Adding items to an empty combo selects the first one and would load the list. With the
        // signals blocked it is loaded once, after the combo is complete.
        const QSignalBlocker bloqueio(m_cmbPastaCurso);
        m_cmbPastaCurso->clear();
        QStringList itens = QDir(caminhoDados(QStringLiteral("cursos")))
                                .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                           QDir::Name | QDir::IgnoreCase);
        itens.insert(0, textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")));
        m_cmbPastaCurso->addItems(itens);
    }
    carregarCursos();
}

void CfrmWelcomeWorkstation::baixarExemplos() {
    const ResultadoDownloadInicio r = baixarPacoteExemplos();
    // The list is refreshed whatever the result, and before the message, so the user sees the new
    // state behind it.
    carregarExemplos();
    avisarDownloadInicio(r);
}

void CfrmWelcomeWorkstation::baixarCurso() {
    if (!m_txtCurso || m_txtCurso->text().isEmpty()) return;
    const QString curso = m_txtCurso->text();
    // The name is saved before the download starts, so it is offered again even when the download
    // fails.
    configuracaoGlobal()->gravarValor(QStringLiteral("nomeCurso"), curso, true);
    const ResultadoDownloadInicio r = baixarPacoteCurso(curso, this);
    // The refill goes back to "All", so a course just downloaded is visible whichever folder was
    // chosen before.
    popularComboCursos();
    avisarDownloadInicio(r);
}

// --- PACS ------------------------------------------------------------------------------------

void CfrmWelcomeWorkstation::baixarPacs() {
    // Without its tab there is no back end and no selection to retrieve.
    if (!m_retaguardaPacs) return;
    sincronizarRetaguardas();
    baixarSelecionadoPacs(m_retaguardaPacs, this);
}

// --- cloud sign-in -----------------------------------------------------------------------------

void entrarNuvem(CfrmWelcomeWorkstation* pagina, QLineEdit* email, QLineEdit* senha, QLabel* erro, QCheckBox* lembrar) {
    // The page and the two fields are required; the error label and the check box may be null,
    // which means no message shown and nothing remembered.
    if (!pagina || !email || !senha) return;
    // One workstation window at a time: an open one comes to the front, and what was typed is
    // neither checked nor saved.
    if (workstationAtual()) {
        trazerWorkstationParaFrente();
        return;
    }
    // Blanks around the e-mail are dropped, while the password is taken exactly as typed, since a
    // blank can be part of it.
    const QString usuario = email->text().trimmed();
    const QString segredo = senha->text();
    if (usuario.isEmpty() || segredo.isEmpty()) {
        if (erro) {
            erro->setText(
                textoIdioma(QStringLiteral("Informe e-mail e senha."), QStringLiteral("Enter e-mail and password.")));
            erro->show();
        }
        return;
    }
    if (erro) erro->hide();
    const bool lembrarSenha = lembrar && lembrar->isChecked();
    {
        // The sign-in is saved before the window is created, so that the window can find it while
        // it is being built.
        CLoginNuvem login(QStringLiteral("Config"));
        login.usuario = usuario;
        login.senha = segredo;
        login.lembrar = lembrarSenha;
        login.salvar();
    }
    // `segredo` still holds the password for the hand-over below, so the field on the page can be
    // emptied now.
    if (!lembrarSenha) senha->clear();
    CfrmProcessosWorkstation* w = abrirWorkstation(pagina, 0);
    // With a remembered password the window has the saved sign-in to work from, so the hand-over
    // below is skipped.
    if (!w || lembrarSenha) return;
    // Nothing of the password was kept: the window of this run gets it in
    // memory, in its own field, and signs in with it as a remembered
    // sign-in would.
    if (auto* campo = w->findChild<QLineEdit*>(QStringLiteral("txtSenha"))) {
        campo->setText(segredo);
        QPointer<CfrmProcessosWorkstation> guarda(w);
        // The click waits for the next turn of the event loop, when the window's construction and
        // showing are over. With `w` as the context the timer is dropped if the window is
        // destroyed first, and the test inside covers a window that is already closing.
        QTimer::singleShot(0, w, [guarda] {
            if (guarda && !guarda->fechamentoPendente()) guarda->btnEntrarClick();
        });
    }
}
