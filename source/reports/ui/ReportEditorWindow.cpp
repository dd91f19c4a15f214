/*
 * Builds the report editor's window, connects its parts and opens it for a requested action. The
 * ribbon, menus and side panels act on the canvas, which holds the selection, the pages and the
 * undo history; edits then reach markDirty, which sets the modified flag and the title. Page
 * operations also renew the page counters and thumbnails. A stack shows the editing page, the
 * template gallery or, where it exists, the findings view. The newest window is remembered as the
 * current editor, and executarPedido normally closes that one before it opens another.
 */
#include "reports/ui/ReportEditorWindow.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"
#include "reports/AcoesRelatorio.h"
#include "reports/FontesRelatorio.h"
#include "reports/ui/ReportAssetsPanel.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportFindingsPage.h"
#include "reports/ui/ReportObjectPropertiesPanel.h"
#include "reports/ui/ReportPagePanel.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "reports/ui/ReportToolButton.h"
#include "stores/CPaginaImpressao.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window made last, shared by the static methods. A QPointer becomes null by itself when the
// window is deleted, so currentEditor does not hand out a pointer to a freed window.
QPointer<ReportEditorWindow>& janelaAtual() {
    static QPointer<ReportEditorWindow> janela;
    return janela;
}

// Selectors with # match object names given in code, such as "verticalToolButton" in
// criarBotaoFerramenta. Renaming one side alone drops the style without any error. The text is
// read as Latin-1, so plain ASCII is what keeps it intact.
const char* const kEstilo =
    "QMainWindow, QWidget { background: #2d2d2d; color: #eeeeee; font-family: 'Microsoft Sans Serif'; font-size: 11px; "
    "}"
    "QMenuBar { background: #202020; color: #eeeeee; border-bottom: 1px solid #151515; }"
    "QMenuBar::item { padding: 3px 8px; }"
    "QMenuBar::item:selected { background: #383838; }"
    "QMenu { background: #2a2a2a; color: #eeeeee; border: 1px solid #555; }"
    "QMenu::item { padding: 4px 24px 4px 18px; }"
    "QMenu::item:selected { background: #00a8b8; color: #ffffff; }"
    "#reportRibbon { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #434343, stop:1 #333333); "
    "border-bottom: 1px solid #191919; }"
    "#ribbonGroup { border-right: 1px solid #242424; border-left: 1px solid #4a4a4a; }"
    "#ribbonCaption { color: #dedede; font-size: 10px; padding-top: 1px; }"
    "#ribbonLabel { color: #f0f0f0; }"
    "#ribbonLargeButton { background: transparent; border: 1px solid transparent; color: #f2f2f2; padding: 2px; "
    "text-align: center; }"
    "#ribbonLargeButton:hover { background: #4b4b4b; border: 1px solid #5d5d5d; }"
    "#ribbonLargeButton:pressed { background: #00a8b8; }"
    "#reportBody { background: #252525; }"
    "#canvasScrollArea { background: #232323; }"
    "#verticalTools { background: #343434; border-left: 1px solid #1d1d1d; border-right: 1px solid #1d1d1d; }"
    "#verticalToolButton { background: transparent; border: 1px solid transparent; border-radius: 2px; padding: 2px; }"
    "#verticalToolButton:hover { background: #464646; border-color: #606060; }"
    "#verticalToolButton:checked { background: #10c5d2; border-color: #61eef7; }"
    "QGroupBox { border: 0; margin-top: 8px; font-weight: bold; }"
    "QGroupBox::title { subcontrol-origin: margin; left: 0px; color: #ffffff; }"
    "QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox { background: #252525; color: #eeeeee; border: 1px solid #505050; "
    "border-radius: 3px; min-height: 20px; padding: 1px 4px; selection-background-color: #00a8b8; }"
    "QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { background: #1f1f1f; "
    "color: #7b7b7b; border: 1px solid #353535; selection-background-color: #404040; }"
    "QComboBox::drop-down { border-left: 1px solid #444; width: 18px; }"
    "QComboBox:disabled::drop-down { border-left: 1px solid #2e2e2e; }"
    "QAbstractItemView { background: #262626; color: #eeeeee; border: 1px solid #555; "
    "selection-background-color: #00a8b8; }"
    "QPushButton, QToolButton { background: #3d3d3d; color: #eeeeee; border: 1px solid #565656; border-radius: 3px; "
    "padding: 3px; }"
    "QPushButton:hover, QToolButton:hover { background: #505050; }"
    "QPushButton:pressed, QToolButton:checked { background: #00a8b8; border-color: #69edf5; }"
    "QPushButton:disabled, QToolButton:disabled { background: #2a2a2a; color: #7b7b7b; border: 1px solid #404040; }"
    "QCheckBox { spacing: 5px; }"
    "QCheckBox::indicator { width: 13px; height: 13px; background: #292929; border: 1px solid #555; "
    "border-radius: 2px; }"
    "QCheckBox::indicator:checked { background: #00a8b8; border-color: #6ef0f7; }"
    "QCheckBox::indicator:disabled { background: #222; border-color: #3a3a3a; }"
    "QCheckBox:disabled { color: #7b7b7b; }"
    "QListWidget { background: #202020; border: 1px solid #3f3f3f; outline: 0; }"
    "QListWidget::item { background: #111; border: 1px solid #333; margin: 3px; padding: 3px; color: #e8e8e8; }"
    "QListWidget::item:selected { border: 2px solid #00c8d7; background: #151515; color: #ffffff; }"
    "QScrollBar:vertical { background: #262626; width: 10px; margin: 0; }"
    "QScrollBar::handle:vertical { background: #5c5c5c; border-radius: 4px; min-height: 20px; }"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
    "QLabel#panelTitle { background: #202020; border-bottom: 1px solid #111; padding: 3px 5px; font-weight: bold; }"
    "#rightTabs::pane { border: 1px solid #3f3f3f; top: -1px; }"
    "#rightTabs QTabBar::tab { background: #343434; color: #dcdcdc; border: 1px solid #2a2a2a; padding: 5px 14px; }"
    "#rightTabs QTabBar::tab:selected { background: #00a8b8; color: #ffffff; }"
    "#rightTabs QTabBar::tab:hover:!selected { background: #464646; }"
    "#reportPagePanel { background: #252525; border-right: 1px solid #1d1d1d; }"
    "#pagePanelCaption { color: #dedede; font-weight: bold; padding: 2px 2px 4px 2px; }"
    "#pageAddBtn, #pageRemoveBtn { min-width: 24px; font-weight: bold; font-size: 14px; }";

// One button of the vertical tool strip. The code serves three times: as the button's id in the
// group, as its "tool" property and as the value handed to the canvas.
struct Ferramenta {
    int codigo;
    const char* pt;
    const char* en;
    const char* icone;
};

// The order here is the order on the strip, from top to bottom. Code 0 must stay, because
// construirCentro checks that button without testing for null. An entry with no icon file is drawn
// by reportToolIcon, which knows it by name, so a renamed tool needs the same change there.
const Ferramenta kFerramentas[] = {
    {0, "Selecionar", "Select", ":/img/img/cursor.png"},
    {1, "Texto", "Text", ""},
    {2, "Linha", "Line", ""},
    {3, "Quadro", "Rectangle", ""},
    {4, "Circulo", "Circle", ""},
    {5, "Imagem", "Image", ""},
    {6, "SubRel", "Subreport", ""},
};

QString tr2(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// Tool names arrive already translated, so each comparison has to accept both languages.
bool nomeE(const QString& nome, const char* a, const char* b) {
    return nome == QLatin1String(a) || nome == QLatin1String(b);
}

}  // namespace

// The menus can be built before the canvas they act on, since their slots use it only when
// triggered. ligarSinais must come after construirCentro, because it connects widgets that are
// created there.
ReportEditorWindow::ReportEditorWindow(QWidget* parent) : QMainWindow(parent) {
    construirMenus();
    construirCentro();
    m_status = new QLabel(tr2("Pronto", "Ready"), this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    statusBar()->addWidget(m_status, 1);
    ligarSinais();
    // These work while the menu bar is hidden (the gallery hides it, and a
    // host may too): they belong to the window itself.
    addActions({m_acaoNovo, m_acaoAbrir, m_acaoSalvar, m_acaoDesfazer, m_acaoCopiar, m_acaoColar, m_acaoExcluir,
                m_acaoSelecionarTodos, m_acaoLimpar});
    setMinimumSize(1020, 620);
    resize(1180, 720);
    setStyleSheet(QString::fromLatin1(kEstilo));
    // close() also deletes the window, a little later from the event loop. Code that keeps a
    // pointer across a close needs a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The new window takes the place of an older one that may still be open, as happens when a
    // request asks to keep the other editors.
    janelaAtual() = this;
    updateWindowTitle();
}

// The canvas is a child widget, destroyed only in QWidget's destructor, after this window's own
// members. It therefore has to let go of the document here, while both still exist.
ReportEditorWindow::~ReportEditorWindow() {
    // The canvas must not paint a document that is gone.
    if (m_canvas) m_canvas->setReport(nullptr, QString());
}

ReportEditorWindow* ReportEditorWindow::currentEditor() {
    return janelaAtual().data();
}

void ReportEditorWindow::construirMenus() {
    m_menuArquivo = menuBar()->addMenu(tr2("Arquivo", "File"));
    m_menuArquivo->setObjectName(QStringLiteral("menuArquivo"));
    // An action made with a menu belongs to that menu; without one it belongs to the window. It is
    // returned so that the caller can add a shortcut or keep it in a member.
    auto acao = [this](QMenu* menu, const QString& texto, const char* nome, auto slot) {
        QAction* a = menu ? menu->addAction(texto) : new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_acaoNovo = acao(m_menuArquivo, tr2("Novo", "New"), "actionNovo", [this] { newReport(); });
    m_acaoNovo->setShortcut(QKeySequence::New);
    m_acaoAbrir = acao(m_menuArquivo, tr2("Abrir", "Open"), "actionAbrir", [this] { openReport(); });
    m_acaoAbrir->setShortcut(QKeySequence::Open);
    m_acaoSalvar = acao(m_menuArquivo, tr2("Salvar", "Save"), "actionSalvar", [this] { saveReport(); });
    m_acaoSalvar->setShortcut(QKeySequence::Save);
    acao(m_menuArquivo, tr2("Salvar Como...", "Save As..."), "actionSalvarComo", [this] { saveReportAs(); });
    m_menuArquivo->addSeparator();
    acao(m_menuArquivo, tr2("Imprimir", "Print"), "actionImprimir", [this] {
        printReport();
    })->setShortcut(QKeySequence::Print);
    m_menuArquivo->addSeparator();
    acao(m_menuArquivo, tr2("Exportar para JPG", "Export to JPG"), "actionExportarJpg", [this] { exportJpg(); });
    acao(m_menuArquivo, tr2("Exportar para PDF", "Export to PDF"), "actionExportarPdf", [this] { exportPdf(); });
    acao(m_menuArquivo, tr2("Abrir (.rtm)", "Open (.rtm)"), "actionAbrirRtm", [] {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     tr2("Abertura de arquivos .rtm ainda depende do backend legado.",
                         "Opening .rtm files still depends on the legacy backend."),
                     tr2("Abrir (.rtm)", "Open (.rtm)"));
    });
    acao(m_menuArquivo, tr2("Converter rtms", "Convert rtms"), "actionConverterRtms", [] {
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     tr2("Conversao de rtms ainda depende do backend legado.",
                         "Converting rtms still depends on the legacy backend."),
                     tr2("Converter rtms", "Convert rtms"));
    });
    m_menuArquivo->addSeparator();
    acao(m_menuArquivo, tr2("Fechar", "Close"), "actionFechar", [this] { close(); });

    // The kept editing actions: the window owns them, so their keys work
    // whatever menu shows them.
    m_acaoDesfazer = acao(nullptr, tr2("Desfazer", "Undo"), "actionDesfazer", [this] {
        // With nothing to undo, the document is not marked as modified. Undoing back to the saved
        // state still counts as a change, since markDirty only ever sets the flag.
        if (m_canvas->undo()) markDirty();
    });
    m_acaoDesfazer->setShortcut(QKeySequence::Undo);
    m_acaoRefazer = acao(nullptr, tr2("Refazer", "Redo"), "actionRefazer", [this] {
        if (m_canvas->redo()) markDirty();
    });
    m_acaoRefazer->setShortcut(QKeySequence::Redo);
    m_acaoCopiar = acao(nullptr, tr2("Copiar", "Copy"), "actionCopiar", [this] { copiar(); });
    m_acaoCopiar->setShortcut(QKeySequence::Copy);
    m_acaoColar = acao(nullptr, tr2("Colar", "Paste"), "actionColar", [this] { colar(); });
    m_acaoColar->setShortcut(QKeySequence::Paste);
    m_acaoExcluir = acao(nullptr, tr2("Excluir", "Delete"), "actionExcluir", [this] { excluir(); });
    m_acaoExcluir->setShortcut(QKeySequence::Delete);
    m_acaoSelecionarTodos = acao(nullptr, tr2("Selecionar Todos", "Select All"), "actionSelecionarTodos",
                                 [this] { m_canvas->selectAll(); });
    m_acaoSelecionarTodos->setShortcut(QKeySequence::SelectAll);
    m_acaoLimpar = acao(nullptr, tr2("Limpar", "Clear"), "actionLimpar", [this] { limpar(); });
    m_acaoLimpar->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_L));
    // The keys work whichever panel of the window has the focus. That is why copiar, colar and
    // excluir ask first whether the page list has it.
    for (QAction* a :
         {m_acaoDesfazer, m_acaoRefazer, m_acaoCopiar, m_acaoColar, m_acaoExcluir, m_acaoSelecionarTodos, m_acaoLimpar})
        a->setShortcutContext(Qt::WindowShortcut);
    construirMenusEdicao();
}

// Needs m_ferramentas to exist already. The button starts without a parent; construirCentro gives
// it to the tool strip. The tip also serves as the name by which the icon is drawn when there is
// no icon file.
QToolButton* ReportEditorWindow::criarBotaoFerramenta(int codigo, const QString& dica, const QString& icone) {
    auto* b = new ReportToolButton(QString(), reportToolIcon(dica, icone));
    b->setObjectName(QStringLiteral("verticalToolButton"));
    b->setToolTip(dica);
    b->setCheckable(true);
    // setToolFromAction reads the code back from this property, while selecionarFerramenta finds
    // the button by its id in the group. Both must hold the same code.
    b->setProperty("tool", codigo);
    b->setMinimumSize(34, 32);
    b->setMaximumSize(38, 34);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setIconSize(QSize(21, 21));
    m_ferramentas->addButton(b, codigo);
    connect(b, &QToolButton::clicked, this, &ReportEditorWindow::setToolFromAction);
    return b;
}

// Lays out the ribbon above a stack of views. The editing page holds, from left to right, the page
// panel, the canvas with its tool strip, and the tabs. The members created here are used without
// null tests by the rest of the class, except for the findings view.
void ReportEditorWindow::construirCentro() {
    auto* centro = new QWidget(this);
    auto* coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    m_ribbon = new ReportRibbonWidget(centro);
    m_pilha = new QStackedWidget(centro);
    coluna->addWidget(m_ribbon, 0);
    coluna->addWidget(m_pilha, 1);
    setCentralWidget(centro);

    m_paginaEdicao = new QWidget(m_pilha);
    m_paginaEdicao->setObjectName(QStringLiteral("reportBody"));
    m_painelPropriedades = new ReportObjectPropertiesPanel(m_paginaEdicao);
    m_canvas = new ReportCanvas(m_paginaEdicao);
    m_painelImagens = new ReportAssetsPanel(m_paginaEdicao);
    m_painelImagens->setTitle(tr2("Painel de Imagens", "Image Panel"));
    m_painelPaginas = new ReportPagePanel(m_paginaEdicao);
    m_abas = new QTabWidget(m_paginaEdicao);
    m_abas->setObjectName(QStringLiteral("rightTabs"));

    auto* linha = new QHBoxLayout(m_paginaEdicao);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(0);
    m_divisor = new QSplitter(Qt::Horizontal, m_paginaEdicao);
    // Keeps a panel from being dragged down to nothing, where the user could hardly find it again.
    m_divisor->setChildrenCollapsible(false);
    linha->addWidget(m_divisor, 1);

    auto* areaCanvas = new QWidget(m_divisor);
    auto* linhaCanvas = new QHBoxLayout(areaCanvas);
    linhaCanvas->setContentsMargins(0, 0, 0, 0);
    linhaCanvas->setSpacing(0);
    auto* rolagem = new QScrollArea(areaCanvas);
    rolagem->setObjectName(QStringLiteral("canvasScrollArea"));
    rolagem->setWidget(m_canvas);
    // The canvas is stretched to the size of the visible area, so the scroll area has nothing of
    // its own to scroll.
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    // The canvas zooms and scrolls itself.
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    linhaCanvas->addWidget(rolagem, 1);

    auto* faixa = new QWidget(areaCanvas);
    faixa->setObjectName(QStringLiteral("verticalTools"));
    faixa->setFixedWidth(38);
    auto* colunaFaixa = new QVBoxLayout(faixa);
    colunaFaixa->setContentsMargins(3, 5, 3, 5);
    colunaFaixa->setSpacing(4);
    m_ferramentas = new QButtonGroup(this);
    m_ferramentas->setExclusive(true);
    for (const Ferramenta& f : kFerramentas) {
        QToolButton* b = criarBotaoFerramenta(f.codigo, tr2(f.pt, f.en), QString::fromLatin1(f.icone));
        b->setParent(faixa);
        colunaFaixa->addWidget(b);
    }
    colunaFaixa->addStretch();
    // Checking a button by code does not emit clicked, so the canvas is not told here; it stays on
    // the tool it starts with.
    m_ferramentas->button(0)->setChecked(true);
    linhaCanvas->addWidget(faixa, 0);

    m_abas->addTab(m_painelPropriedades, tr2("Propriedades", "Properties"));
    m_abas->addTab(m_painelImagens, tr2("Imagens", "Images"));
    m_abas->setCurrentIndex(0);

    m_divisor->addWidget(m_painelPaginas);
    m_divisor->addWidget(areaCanvas);
    m_divisor->addWidget(m_abas);
    // Only the middle part, with the canvas, grows with the window; the side panels keep their
    // width.
    m_divisor->setStretchFactor(0, 0);
    m_divisor->setStretchFactor(1, 1);
    m_divisor->setStretchFactor(2, 0);
    // The sizes add up to 1194, more than the window's starting width of 1180. The splitter uses
    // them as proportions and fits them to the room it has.
    m_divisor->setSizes({228, 700, 266});

    m_galeria = new ReportTemplateGalleryWidget(m_pilha);
    // May be null, when there is no findings view. The view is then left out of the stack, and
    // each use of m_pivex has to test it first.
    m_pivex = criarPaginaAchados(m_pilha);
    m_pilha->addWidget(m_paginaEdicao);
    m_pilha->addWidget(m_galeria);
    if (m_pivex) m_pilha->addWidget(m_pivex);
    m_pilha->setCurrentWidget(m_paginaEdicao);
}

// Selection and change signals leave the canvas and reach the panels; requests from the panels,
// the ribbon and the gallery come back to this window's methods. It runs once, from the
// constructor: a second run would connect everything twice, and each page command would act twice.
void ReportEditorWindow::ligarSinais() {
    connect(m_canvas, &ReportCanvas::selectionChanged, this, &ReportEditorWindow::updateSelection);
    connect(m_canvas, &ReportCanvas::reportChanged, this, &ReportEditorWindow::markDirty);
    // The properties panel shows a copy of the object's values: refresh it
    // after every change the canvas makes (a move, a typed letter).
    connect(m_canvas, &ReportCanvas::reportChanged, this,
            [this] { m_painelPropriedades->setDrawing(m_canvas->selectedObject()); });
    // The thumbnail waits for the end of an edit. Tied to reportChanged, it would draw the whole
    // page again for each typed letter.
    connect(m_canvas, &ReportCanvas::editFinished, this, &ReportEditorWindow::refreshActiveThumbnail);
    connect(m_canvas, &ReportCanvas::selectToolRequested, this, [this] { selecionarFerramenta(0); });
    connect(m_canvas, &ReportCanvas::propertiesRequested, this, &ReportEditorWindow::openPropertiesDialog);
    connect(m_canvas, &ReportCanvas::openInOzraRequested, this, &ReportEditorWindow::openImageInOzra);
    connect(m_painelPropriedades, &ReportObjectPropertiesPanel::objectChanged, this,
            &ReportEditorWindow::syncFromPropertyPanel);
    // The colour chosen last is the one the next objects are drawn in.
    connect(m_painelPropriedades, &ReportObjectPropertiesPanel::lineColorChosen, m_canvas,
            &ReportCanvas::setNewObjectColor);
    connect(m_ribbon, &ReportRibbonWidget::objectChanged, this, &ReportEditorWindow::syncFromRibbon);
    connect(m_painelImagens, &ReportAssetsPanel::assetActivated, this, &ReportEditorWindow::insertAsset);
    connect(m_painelPaginas, &ReportPagePanel::pageSelected, this, &ReportEditorWindow::changePage);
    connect(m_painelPaginas, &ReportPagePanel::addPageRequested, this, &ReportEditorWindow::addPage);
    connect(m_painelPaginas, &ReportPagePanel::removePageRequested, this, &ReportEditorWindow::removePage);
    connect(m_painelPaginas, &ReportPagePanel::copyPageRequested, this, &ReportEditorWindow::copyPage);
    connect(m_painelPaginas, &ReportPagePanel::pastePageRequested, this, &ReportEditorWindow::pastePage);
    connect(m_painelPaginas, &ReportPagePanel::duplicatePageRequested, this, &ReportEditorWindow::duplicatePage);
    // The document is put in the new order before the thumbnails are drawn, because the page
    // numbers now stand for other pages. A read-only window ignores the request.
    connect(m_painelPaginas, &ReportPagePanel::pagesReordered, this, [this](const QList<int>& ordem) {
        if (m_somenteLeitura) return;
        m_canvas->reorderPages(ordem);
        markDirty();
        refreshThumbnails();
    });
    connect(m_galeria, &ReportTemplateGalleryWidget::templateChosen, this,
            &ReportEditorWindow::onGalleryTemplateChosen);
    connect(m_galeria, &ReportTemplateGalleryWidget::blankDocumentChosen, this,
            &ReportEditorWindow::onGalleryBlankDocumentChosen);
    connect(m_galeria, &ReportTemplateGalleryWidget::backRequested, this, &ReportEditorWindow::onGalleryBackRequested);
    connect(m_ribbon, &ReportRibbonWidget::pivexRequested, this, &ReportEditorWindow::openPivex);
    if (m_pivex) {
        connect(m_pivex, &ReportFindingsPage::returnRequested, this, &ReportEditorWindow::returnFromPivex);
        connect(m_pivex, &ReportFindingsPage::gerarDocumentoRequested, this,
                &ReportEditorWindow::onGerarDocumentoRequested);
        connect(m_pivex, &ReportFindingsPage::statusMessageRequested, this, &ReportEditorWindow::showStatusMessage);
        // The request is read when the signal arrives, not when it is connected, so a report
        // opened later brings its own hook. A host may leave the hook empty.
        connect(m_pivex, &ReportFindingsPage::atalhoMicrofoneAlteradoRequested, this, [this] {
            if (m_pedido.updateMicrophoneShortcut) m_pedido.updateMicrophoneShortcut();
        });
        // The view goes with QWidget's destructor, after this window's
        // members: its close hook holds its own copy of the request's hook.
        m_pivex->setCloseHook(m_pedido.updateMicrophoneShortcut);
    }
    connect(m_ribbon, &ReportRibbonWidget::newRequested, this, &ReportEditorWindow::newReport);
    connect(m_ribbon, &ReportRibbonWidget::openRequested, this, &ReportEditorWindow::openReport);
    connect(m_ribbon, &ReportRibbonWidget::saveRequested, this, &ReportEditorWindow::saveReport);
    connect(m_ribbon, &ReportRibbonWidget::savePatientRequested, this, &ReportEditorWindow::saveReportToPatient);
    connect(m_ribbon, &ReportRibbonWidget::saveJpgRequested, this, &ReportEditorWindow::exportJpg);
    connect(m_ribbon, &ReportRibbonWidget::pageChanged, this, &ReportEditorWindow::changePage);
    connect(m_ribbon, &ReportRibbonWidget::patientChanged, this, &ReportEditorWindow::changePatientReport);
}

// Tries the icon file first. If there is none, or it gives no picture, a 24 by 24 icon is drawn
// according to the name in either language. A name with no drawing shows its first letter:
// "Select" without its file becomes "S". An empty name gives a transparent icon.
QIcon ReportEditorWindow::reportToolIcon(const QString& nome, const QString& arquivo) {
    if (!arquivo.isEmpty()) {
        const QPixmap p = QIcon(arquivo).pixmap(22, 22);
        if (!p.isNull()) return QIcon(p);
    }
    QPixmap pix(24, 24);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QPen caneta(QColor(220, 220, 220, 255), 2);
    p.setPen(caneta);
    p.setBrush(Qt::NoBrush);
    if (nomeE(nome, "Linha", "Line")) {
        p.drawLine(6, 18, 18, 6);
        p.drawLine(16, 5, 20, 9);
    } else if (nomeE(nome, "Texto", "Text")) {
        // The painter keeps its own copy of the pen, so the thinner width takes effect only
        // through the setPen that follows.
        caneta.setWidthF(1.6);
        p.setPen(caneta);
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(false);
        p.setFont(f);
        p.drawText(QRect(3, 3, 18, 14), Qt::AlignCenter, QStringLiteral("A"));
        p.drawLine(5, 18, 19, 18);
    } else if (nomeE(nome, "Quadro", "Rectangle")) {
        p.drawRect(5, 5, 14, 14);
    } else if (nomeE(nome, "Circulo", "Circle")) {
        p.drawEllipse(QRect(5, 5, 14, 14));
    } else if (nomeE(nome, "Seta", "Arrow")) {
        p.drawLine(5, 18, 19, 5);
        p.drawLine(19, 5, 16, 13);
        p.drawLine(19, 5, 11, 8);
    } else if (nomeE(nome, "SubRel", "Subreport")) {
        p.drawRoundedRect(QRectF(5, 4, 10, 12), 1, 1);
        p.drawRoundedRect(QRectF(9, 8, 10, 12), 1, 1);
    } else if (nomeE(nome, "Imagem", "Image")) {
        p.drawRect(4, 5, 16, 13);
        p.drawPolyline(QPolygon({QPoint(5, 16), QPoint(11, 11), QPoint(15, 14)}));
        p.drawEllipse(QPointF(16, 8), 1.2, 1.2);
    } else if (!nome.isEmpty()) {
        p.drawText(pix.rect(), Qt::AlignCenter, nome.left(1));
    }
    // The painter must let go of the pixmap before the icon is made from it.
    p.end();
    return QIcon(pix);
}

// The way for code to choose a tool, as when the canvas asks to go back to selecting. A click on
// the strip goes through setToolFromAction instead.
void ReportEditorWindow::selecionarFerramenta(int codigo) {
    m_canvas->setTool(codigo);
    // In the exclusive group this also releases the button checked before. It does not emit
    // clicked, so setToolFromAction is not entered from here. A code without a button still
    // reaches the canvas.
    if (QAbstractButton* b = m_ferramentas->button(codigo)) b->setChecked(true);
}

// Works only as a slot: sender() tells which button was clicked. Called directly, it finds no
// sender and does nothing.
void ReportEditorWindow::setToolFromAction() {
    auto* b = qobject_cast<QAbstractButton*>(sender());
    if (!b) return;
    b->setChecked(true);
    m_canvas->setTool(b->property("tool").toInt());
}

// One key, two meanings: with the focus in the page list it copies the current page, otherwise the
// selected objects. The panel must be told that a page can now be pasted. Copying changes nothing
// in the document, so read-only is not tested here.
void ReportEditorWindow::copiar() {
    if (m_painelPaginas->hasListFocus()) {
        m_canvas->copyPage(m_canvas->currentPage());
        m_painelPaginas->setCanPaste(m_canvas->hasCopiedPage());
        return;
    }
    m_canvas->copySelection();
}

// A page is pasted through pastePage, not directly on the canvas, for its read-only test, its
// modified mark and its refresh of counters and thumbnails.
void ReportEditorWindow::colar() {
    if (m_painelPaginas->hasListFocus()) {
        pastePage();
        return;
    }
    m_canvas->paste();
}

// With the focus in the page list, the Delete key removes the whole current page, not the selected
// objects.
void ReportEditorWindow::excluir() {
    if (m_painelPaginas->hasListFocus()) {
        removePage(m_canvas->currentPage());
        return;
    }
    m_canvas->deleteSelection();
}

// Removes the objects of the document. If the canvas reports that it removed nothing, the document
// is not marked as modified.
void ReportEditorWindow::limpar() {
    if (m_canvas->isReadOnly() || !m_documento) return;
    // Through the canvas: one undo step, and no selection or lock left
    // naming a freed object.
    if (!m_canvas->removeAllObjects()) return;
    // The properties panel and the ribbon were last given a pointer to an object that may now be
    // freed; both must drop it before anything reads it again.
    updateSelection(nullptr);
    m_canvas->update();
    markDirty();
    refreshThumbnails();
}

// Serves both the ribbon and the page panel, so both are brought to the same page afterwards. A
// number outside 1 to the page count is ignored. Moving between pages is no edit: nothing is
// marked as modified.
void ReportEditorWindow::changePage(int page) {
    if (page < 1 || page > m_canvas->pageCount()) return;
    m_canvas->setCurrentPage(page);
    atualizarPaginas();
}

void ReportEditorWindow::addPage() {
    if (m_somenteLeitura || !m_documento) return;
    m_canvas->addPage();
    markDirty();
    atualizarPaginas();
    refreshThumbnails();
}

// The canvas may refuse to remove a page. Nothing has changed then, so the document is not marked
// and nothing is drawn again.
void ReportEditorWindow::removePage(int page) {
    if (m_somenteLeitura || !m_documento) return;
    if (!m_canvas->removePage(page)) return;
    markDirty();
    atualizarPaginas();
    refreshThumbnails();
}

// Allowed in a read-only window too, since only pastePage changes the document.
void ReportEditorWindow::copyPage(int page) {
    m_canvas->copyPage(page);
    m_painelPaginas->setCanPaste(m_canvas->hasCopiedPage());
}

// Without a copied page it returns early, so an empty paste does not mark the document as
// modified.
void ReportEditorWindow::pastePage() {
    if (m_somenteLeitura || !m_documento || !m_canvas->hasCopiedPage()) return;
    m_canvas->pastePage();
    markDirty();
    atualizarPaginas();
    refreshThumbnails();
}

// Made of a copy and a paste, so it goes through the same copied page as the Copy command and gets
// its modified mark and refresh from pastePage.
void ReportEditorWindow::duplicatePage(int page) {
    if (m_somenteLeitura || !m_documento) return;
    m_canvas->copyPage(page);
    m_painelPaginas->setCanPaste(m_canvas->hasCopiedPage());
    pastePage();
}

// Brings the ribbon and the page panel to the canvas's count and current page. It draws no
// thumbnails: enough after moving to another page, while adding, removing or pasting one needs
// refreshThumbnails as well.
void ReportEditorWindow::atualizarPaginas() {
    m_ribbon->setPageCount(m_canvas->pageCount(), m_canvas->currentPage());
    m_painelPaginas->setPageCount(m_canvas->pageCount(), m_canvas->currentPage());
}

// The common end of edits. In a read-only window it does nothing, so slots connected to change
// signals need no test of their own and the modified flag is not set from here.
void ReportEditorWindow::markDirty() {
    if (m_somenteLeitura) return;
    m_modificado = true;
    m_canvas->update();
    updateWindowTitle();
    if (m_pivex) m_pivex->clearPreviewFlag();
}

// The properties panel has already written the value into the object. Only the ribbon is given the
// object again here, to show the same value; syncFromRibbon does the reverse.
void ReportEditorWindow::syncFromPropertyPanel() {
    m_ribbon->setDrawing(m_canvas->selectedObject());
    m_canvas->update();
    markDirty();
}

void ReportEditorWindow::syncFromRibbon() {
    m_painelPropriedades->setDrawing(m_canvas->selectedObject());
    m_canvas->update();
    markDirty();
}

// Null stands for no selection and is passed on as it is. The panel and the ribbon keep working on
// the object they are given, so this must be called with null before or as soon as that object
// goes away.
void ReportEditorWindow::updateSelection(CDesenho* des) {
    m_painelPropriedades->setDrawing(des);
    m_ribbon->setDrawing(des);
    m_ribbon->setPageCount(m_canvas->pageCount(), m_canvas->currentPage());
}

// Unlike the page methods, this does not mark the document itself: changes to objects reach
// markDirty through the canvas's reportChanged signal.
void ReportEditorWindow::insertAsset(QString fileName) {
    if (m_somenteLeitura || !m_documento) return;
    m_canvas->insertImage(fileName);
}

void ReportEditorWindow::keyPressEvent(QKeyEvent* event) {
    QMainWindow::keyPressEvent(event);
}

QString ReportEditorWindow::statusText() const {
    return m_status->text();
}

void ReportEditorWindow::showStatusMessage(QString text) {
    m_status->setText(text);
    // The timer is bound to this window, so it is dropped if the window is deleted within the four
    // seconds.
    QTimer::singleShot(4000, this, &ReportEditorWindow::mostrarPronto);
}

void ReportEditorWindow::mostrarPronto() {
    m_status->setText(tr2("Pronto", "Ready"));
}

QStringList ReportEditorWindow::preferredFontFamilies() {
    return reportPreferredFontFamilies();
}

// True means that no current editor stands in the way, also when there was none. False means that
// the window refused to close, and the caller must then leave it alone.
bool ReportEditorWindow::closeCurrentEditor() {
    ReportEditorWindow* w = janelaAtual().data();
    if (!w) return true;
    if (!w->close()) return false;
    // The closed window is deleted only later, from the event loop, so the QPointer would still
    // name it for a moment. Clearing it by hand keeps currentEditor from returning a window on its
    // way out.
    janelaAtual() = nullptr;
    return true;
}

// Stops at the first window that refuses to close; those closed before it stay closed, and the
// current editor is then not cleared.
bool ReportEditorWindow::closeAllEditors() {
    // The windows are gathered before any is closed, because closing changes the application's
    // list. Guarded pointers are needed, as one window may be deleted while another is closing.
    QList<QPointer<ReportEditorWindow>> janelas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* e = qobject_cast<ReportEditorWindow*>(w)) janelas << e;
    for (const QPointer<ReportEditorWindow>& e : janelas)
        if (e && !e->close()) return false;
    janelaAtual() = nullptr;
    return true;
}

// The action's letter case does not matter. False means that the user kept the open editor or that
// the report could not be opened; actions without a branch here return what executarAcaoRelatorio
// answers.
bool ReportEditorWindow::executarPedido(const ReportEditorRequest& pedido) {
    const QString a = pedido.action.toLower();
    auto mostrar = [](ReportEditorWindow* w) {
        w->showMaximized();
        w->raise();
        w->activateWindow();
    };
    if (a == QLatin1String("criar")) {
        if (!closeCurrentEditor()) return false;
        auto* w = new ReportEditorWindow();
        // The gallery is put in place before the window is shown, so the empty editing page does
        // not appear first.
        w->showTemplateGallery(pedido);
        mostrar(w);
        return true;
    }
    if (a == QLatin1String("editar") || a == QLatin1String("visualizar") || a == QLatin1String("pivex")) {
        // A request that keeps the other editors skips the closing, but its new window still
        // becomes the current editor through the constructor.
        if (!pedido.keepOtherEditors && !closeCurrentEditor()) return false;
        auto* w = new ReportEditorWindow();
        // The second argument is false only for "editar"; "visualizar" and "pivex" open the report
        // for viewing. The file is read before the window is shown, so a report that fails to open
        // never flashes an empty editor.
        if (!w->openReportFile(pedido, a != QLatin1String("editar"))) {
            // This window was never shown or closed, so the delete-on-close attribute would not
            // free it. Deleting it also turns the current-editor pointer to null.
            delete w;
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         tr2("Nao foi possivel abrir o template selecionado.", "Could not open the selected template."),
                         tr2("Editor de Relatorios", "Report Editor"));
            return false;
        }
        mostrar(w);
        // The templates panel's Pivex: the report opened as for viewing (its
        // pages are not edited from there), then straight into its findings
        // view.
        if (a == QLatin1String("pivex")) w->openPivex();
        return true;
    }
    if (a == QLatin1String("gerardocumento") || a == QLatin1String("abrirmodelosdocumento")) {
        // A window that is never shown carries the attendance to the models
        // dialog; the document opens in its own window. It becomes the
        // current editor, so the one open before is closed first (it may ask
        // to save), or findings forwarded from the viewer would go to the
        // hidden window while the shown one stayed behind.
        if (!closeCurrentEditor()) return false;
        auto* w = new ReportEditorWindow();
        // The second argument is true for "gerardocumento" and false for "abrirmodelosdocumento".
        // The request counts as done whatever comes of it, since no result is looked at.
        w->gerarDocumentoEmBranco(pedido, a == QLatin1String("gerardocumento"));
        return true;
    }
    // The remaining actions are passed on whole, without a window made here and without closing
    // the current editor first.
    return executarAcaoRelatorio(pedido);
}
