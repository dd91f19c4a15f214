/*
 * Assembles the findings screen from a top strip with menus, an inner main window with the
 * document canvas in the centre and docks around it, and a status strip. A new attendance arrives
 * in two steps: setAttendanceContext replaces the context, and reloadFromContext then refills the
 * widgets from it. Dock arrangements are stored by odontogram type, and the default one is built
 * first so that a saved one can replace it. An event filter on the whole application handles the
 * keys and must therefore work out whether an event belongs to this view.
 */
#include "findings/ui/ReportPivexView.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/RecusaImagem.h"
#include "app/Traducao.h"
#include "reports/ui/ReportCanvas.h"
#include "reports/ui/ReportPivexCatalogDialogs.h"
#include "stores/CDesenho.h"
#include "stores/CPaginaImpressao.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString t(const char* pt, const char* en) {
    return textoIdioma(QString::fromUtf8(pt), QString::fromUtf8(en));
}

// The selectors with # match the object names set while the widgets are built, so renaming an
// object silently loses its style. Plain type selectors such as QPushButton reach the docks'
// contents too. The 38 px of the annotation tool buttons repeats the fixed size buildToolButton
// gives them; change both together.
const char* const kEstilo = R"(
#reportPivexView { background: #1f1f1f; color: #f2f2f2; font-family: 'Microsoft Sans Serif', 'Segoe UI'; font-size: 10px; }
#pivexTopStrip { background: #242424; border-bottom: 1px solid #3a3a3a; min-height: 24px; }
#pivexTopStrip QLabel { color: #f2f2f2; background: transparent; }
#pivexTopStrip QMenuBar { background: transparent; border: none; }
#pivexTopStrip QMenuBar::item { background: transparent; padding: 4px 8px; }
#pivexTopStrip QMenuBar::item:selected, #pivexTopStrip QMenuBar::item:pressed { background: #3a3a3a; }
#pivexTopStrip QComboBox, #pivexTopStrip QLineEdit { background: #2a2a2a; color: #f2f2f2; border: 1px solid #555; padding: 2px 4px; }
#pivexTopStrip QPushButton { background: #2a2a2a; color: #f2f2f2; border: 1px solid #555; padding: 4px 8px; }
#pivexTopStrip QPushButton:hover { background: #3a3a3a; }
#pivexInfoBody { background: #2b2b2b; color: #f2f2f2; }
#pivexInfoBody QLabel { color: #f2f2f2; }
#pivexPreview { background: #222; }
QMainWindow::separator { background: #333; width: 4px; height: 4px; }
QDockWidget { color: #e8e8e8; titlebar-close-icon: none; titlebar-normal-icon: none; }
QDockWidget::title { background: #2a2a2a; border-bottom: 1px dotted #5a5a5a; padding: 4px 6px; text-align: left; }
QDockWidget::close-button, QDockWidget::float-button { background: transparent; border: none; padding: 1px; icon-size: 12px; }
QDockWidget::close-button:hover, QDockWidget::float-button:hover { background: #3a3a3a; border-radius: 3px; }
QTabWidget::pane { border: 1px solid #555; background: #2a2a2a; }
QTabBar::tab { background: #2b2b2b; color: #ddd; border: 1px solid #555; padding: 4px 10px; }
QTabBar::tab:selected { background: #393939; color: #fff; }
QLineEdit, QComboBox, QTextEdit, QAbstractSpinBox { background: #2a2a2a; color: #f5f5f5; border: 1px solid #5b5b5b; selection-background-color: #0084a8; selection-color: white; }
QLineEdit:disabled, QComboBox:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled { color: #9c9c9c; background: #2f2f2f; }
QTableWidget { background: #232323; alternate-background-color: #2c2c2c; gridline-color: #555; color: #f0f0f0; selection-background-color: #0084a8; selection-color: #fff; }
QTableWidget::item { padding: 2px; }
QTreeWidget { background: #232323; color: #f0f0f0; border: 1px solid #555; selection-background-color: #0084a8; selection-color: #fff; }
QTreeWidget::item { padding: 2px; }
QTreeWidget::branch { background: #232323; }
QHeaderView::section { background: #3b3b3b; color: #f0f0f0; border: 1px solid #5a5a5a; padding: 3px; }
QToolButton { background: #2b2b2b; color: #f0f0f0; border: 1px solid #555; min-width: 24px; min-height: 22px; padding: 2px; }
QToolButton:checked { background: #0084a8; border: 1px solid #35b3d6; color: white; }
QToolButton#pivexAnnotationToolButton { background: transparent; border: none; padding: 0px; min-width: 38px; max-width: 38px; min-height: 38px; max-height: 38px; }
QToolButton#pivexAnnotationToolButton:hover { background: #3a3a3a; border-radius: 4px; }
QToolButton#pivexAnnotationToolButton:checked { background: #0084a8; border-radius: 4px; }
QPushButton { background: #2b2b2b; color: #f0f0f0; border: 1px solid #555; padding: 4px 8px; }
QPushButton:disabled { color: #888; background: #2a2a2a; }
QPushButton#pivexPosicaoCameraButton { background: #3a3a3a; color: #ffffff; border: 1px solid #6a6a6a; border-radius: 3px; padding: 0px; }
QPushButton#pivexPosicaoCameraButton:hover { background: #454545; border-color: #8a8a8a; }
#pivexStatusStrip { background: #202020; border-top: 1px solid #151515; }
#pivexStatusLabel { color: #f0f0f0; padding-left: 2px; }
)";

/// A widget that takes typed keys itself: the view's keys stay out of it.
bool recebeTexto(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

// The order of the build steps matters: the top strip creates the view menu that buildDocks
// extends with the dock entries, and both use the layout installed before them. The connect steps
// come last, when the strip and the docks exist.
ReportPivexView::ReportPivexView(QWidget* parent) : ReportFindingsPage(parent) {
    setObjectName(QStringLiteral("reportPivexView"));
    // A plain QWidget subclass paints a background from a style sheet only with this attribute
    // set.
    setAttribute(Qt::WA_StyledBackground, true);
    // The view's keys reach it from its floating docks too, which are
    // windows of their own: the filter sits on the application. It is not
    // put on the print list as well, where it would see each event twice.
    qApp->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopStrip();
    buildDocks();
    // Widgets stand from top to bottom in the order they are added: buildTopStrip has already
    // added the strip, then come the inner window, which takes the spare height, and the status
    // strip.
    layout->addWidget(m_interna, 1);

    auto* faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pivexStatusStrip"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(10, 2, 10, 4);
    h->setSpacing(6);
    auto* estado = new QLabel(t("Pronto", "Ready"), faixa);
    estado->setObjectName(QStringLiteral("pivexStatusLabel"));
    h->addWidget(estado, 1, Qt::AlignLeft);
    layout->addWidget(faixa, 0);
    buildFindingsOfCase();
    connectToolChoices();
    connectFindingsText();
    setStyleSheet(QLatin1String(kEstilo));
}

// The canvas is a child widget and is destroyed only after this body, so it must let go of the
// report before the working copy is freed. Otherwise it would hold a dangling pointer while the
// base class takes the children down.
ReportPivexView::~ReportPivexView() {
    if (m_canvas) m_canvas->setReport(nullptr, QString());
    m_copia.reset();
    if (m_ganchoFechar) m_ganchoFechar();
    // The application object may already be gone when the view is destroyed at shutdown, and qApp
    // is null then.
    if (QCoreApplication::instance()) qApp->removeEventFilter(this);
}

void ReportPivexView::buildTopStrip() {
    auto* faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pivexTopStrip"));
    auto* h = new QHBoxLayout(faixa);
    h->setContentsMargins(10, 3, 10, 3);
    h->setSpacing(8);
    auto* menus = new QMenuBar(faixa);
    // Keeps the menu bar inside the strip on platforms that would otherwise move it to the
    // system's own bar.
    menus->setNativeMenuBar(false);
    menus->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    buildMenus(menus);
    h->addWidget(menus);
    h->addSpacing(10);
    h->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(t("Odontograma:", "Odontogram:")), faixa));
    h->addWidget(buildOdontogramTypeBox(faixa));
    h->addSpacing(14);
    h->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(t("Clinica:", "Clinic:")), faixa));
    // This text stands only until reloadFromContext puts in the clinic name of the context.
    m_rotuloClinica = new QLabel(QStringLiteral("QUZ Software"), faixa);
    m_rotuloClinica->setObjectName(QStringLiteral("pivexClinicLabel"));
    h->addWidget(m_rotuloClinica);
    h->addStretch(1);
    h->addSpacing(10);
    auto* salvarAnotacoes = new QPushButton(t("Salvar anotacoes", "Save annotations"), faixa);
    salvarAnotacoes->setObjectName(QStringLiteral("pivexSaveAnnotationsButton"));
    connect(salvarAnotacoes, &QPushButton::clicked, this, [this] { saveCurrentState(); });
    h->addWidget(salvarAnotacoes);
    h->addSpacing(6);
    m_voltar = new QPushButton(t("Voltar ao relatorio", "Back to report"), faixa);
    m_voltar->setObjectName(QStringLiteral("pivexBackButton"));
    // The button only passes the request on as a signal, as the "Fechar" menu entry does. The view
    // does not close or hide itself; its host decides.
    connect(m_voltar, &QPushButton::clicked, this, &ReportPivexView::returnRequested);
    h->addWidget(m_voltar);
    // Works only because the constructor has already installed a QVBoxLayout on the view. Before
    // that, layout() would be null.
    static_cast<QVBoxLayout*>(layout())->addWidget(faixa, 0);
}

namespace {

/// A command of the older product that this screen does not offer: it says
/// so in the window's status line.
struct EntradaIndisponivel {
    const char* pt;
    const char* en;
    // Null means that the entry has no shortcut.
    const char* atalho;
    const char* statusPt;
    const char* statusEn;
};

}  // namespace

// Fills the five menus with three local helpers: one for entries that only report a status text,
// one for ordinary actions, and one for the document command that appears in two menus. The dock
// entries of the view menu are missing here because the docks do not exist yet; buildDocks adds
// them.
void ReportPivexView::buildMenus(QMenuBar* menus) {
    QMenu* arquivo = menus->addMenu(t("Arquivo", "File"));
    QMenu* editar = menus->addMenu(t("Editar", "Edit"));
    m_menuExibir = menus->addMenu(t("Exibir", "View"));
    QMenu* cadastro = menus->addMenu(t("Cadastro", "Registration"));
    QMenu* laudo = menus->addMenu(t("Laudo", "Report"));
    arquivo->setObjectName(QStringLiteral("pivexFileMenu"));
    editar->setObjectName(QStringLiteral("pivexEditMenu"));
    m_menuExibir->setObjectName(QStringLiteral("pivexViewMenu"));
    cadastro->setObjectName(QStringLiteral("pivexRegistrationMenu"));
    laudo->setObjectName(QStringLiteral("pivexReportMenu"));
    auto indisponiveis = [this](QMenu* m, std::initializer_list<EntradaIndisponivel> entradas) {
        for (const EntradaIndisponivel& e : entradas) {
            QAction* a = m->addAction(t(e.pt, e.en));
            if (e.atalho) a->setShortcut(QKeySequence(QLatin1String(e.atalho)));
            // The text is resolved into a string that the lambda copies. The entry itself belongs
            // to the initializer list, which is gone by the time the user triggers the action.
            const QString texto = t(e.statusPt, e.statusEn);
            connect(a, &QAction::triggered, this, [this, texto] { emit statusMessageRequested(texto); });
        }
    };
    auto acao = [](QMenu* m, const char* pt, const char* en, const QKeySequence& atalho = QKeySequence()) {
        QAction* a = m->addAction(t(pt, en));
        a->setShortcut(atalho);
        return a;
    };
    // Makes a separate action for each menu with its own shortcut, F5 in the file menu and
    // Ctrl+Shift+D in the report menu. The same shortcut on both would be ambiguous to Qt, and
    // neither action would be triggered by it.
    auto gerar = [this, &acao](QMenu* m, const QKeySequence& atalho) {
        connect(acao(m, "Gerar Documento", "Generate Document", atalho), &QAction::triggered, this,
                &ReportPivexView::gerarDocumentoRequested);
    };

    indisponiveis(
        arquivo, {{"Abrir", "Open", nullptr, "Abrir no Pivex nao esta disponivel nesta tela.",
                   "Open in Pivex is not available on this screen."},
                  {"Abrir da Central de Diagnóstico", "Open from Diagnostic Center", nullptr,
                   "Abrir da Central de Diagnóstico nao esta disponivel nesta tela.",
                   "Open from Diagnostic Center is not available on this screen."},
                  {"Abrir Odontograma", "Open Odontogram", nullptr, "Abrir Odontograma nao esta disponivel nesta tela.",
                   "Open Odontogram is not available on this screen."}});
    arquivo->addSeparator();
    QAction* salvar = acao(arquivo, "Salvar", "Save", QKeySequence::Save);
    salvar->setObjectName(QStringLiteral("pivexSaveAction"));
    connect(salvar, &QAction::triggered, this, [this] { saveCurrentState(); });
    // The type selector is created after the menus, so it must be read when the action runs and
    // not captured while the menu is built.
    connect(acao(arquivo, "Salvar Tabs", "Save Tabs"), &QAction::triggered, this, [this] {
        saveDockLayout();
        // The odontogram type's name as the type selector shows it.
        emit statusMessageRequested(QStringLiteral("Posição das janelas salva para o odontograma \"%1\".")
                                        .arg(m_tipoOdontograma->currentText()));
    });
    connect(acao(arquivo, "Restaurar Tabs", "Restore Tabs"), &QAction::triggered, this, &ReportPivexView::restoreTabs);
    arquivo->addSeparator();
    gerar(arquivo, QKeySequence(Qt::Key_F5));
    connect(acao(arquivo, "Restaurar Posição das Janelas", "Restore Window Positions"), &QAction::triggered, this,
            &ReportPivexView::restoreWindowPositions);
    arquivo->addSeparator();
    indisponiveis(arquivo, {{"Enviar para Central de Diagnóstico", "Send to Diagnostic Center", nullptr,
                             "Enviar para Central de Diagnóstico depende do backend legado.",
                             "Sending to Diagnostic Center depends on the legacy backend."},
                            {"Consulta", "Consultation", nullptr, "Consulta nao esta disponivel nesta tela.",
                             "Consultation is not available on this screen."}});
    arquivo->addSeparator();
    connect(acao(arquivo, "Fechar", "Close"), &QAction::triggered, this, &ReportPivexView::returnRequested);

    QAction* desfazer = acao(editar, "Desfazer", "Undo", QKeySequence::Undo);
    desfazer->setObjectName(QStringLiteral("pivexUndoAction"));
    // Undo from the menu acts on the document canvas, not on the odontogram.
    connect(desfazer, &QAction::triggered, this, [this] {
        if (m_canvas) m_canvas->undo();
    });
    connect(acao(editar, "Limpar", "Clear", QKeySequence(QStringLiteral("Ctrl+L"))), &QAction::triggered, this,
            &ReportPivexView::clearAllAnnotations);
    indisponiveis(
        editar,
        {{"Doc do Paciente", "Patient Document", "Ctrl+W", "Doc do Paciente nao esta disponivel nesta tela.",
          "Patient Document is not available on this screen."},
         {"Template", "Template", nullptr, "Template nao esta disponivel nesta tela.",
          "Template is not available on this screen."},
         {"Propriedades do desenho", "Drawing Properties", "F4", "Propriedades do desenho permanecerao no fluxo atual.",
          "Drawing properties will remain in the current workflow."},
         {"Importar desenhos do ozra", "Import drawings from Ozra", nullptr,
          "Importar desenhos do ozra nao esta disponivel nesta tela.",
          "Importing drawings from Ozra is not available on this screen."}});

    // Both act on the odontogram's canvas (and the line on the gallery's
    // cross) and keep their state in the window-geometry file.
    m_acaoDesenhos = acao(m_menuExibir, "Desenhos", "Drawings", QKeySequence(QStringLiteral("Ctrl+D")));
    m_acaoDesenhos->setObjectName(QStringLiteral("pivexDrawingsAction"));
    m_acaoDesenhos->setCheckable(true);
    m_acaoDesenhos->setChecked(true);
    // triggered, unlike toggled, is not sent when code calls setChecked. The check mark can
    // therefore be set to a stored state without running the slot as if the user had clicked.
    connect(m_acaoDesenhos, &QAction::triggered, this, &ReportPivexView::onDrawingsActionTriggered);
    // This entry and the next share showImagePanel and differ in the title and the second
    // argument.
    connect(acao(m_menuExibir, "Painel de Imagens", "Image Panel", QKeySequence(QStringLiteral("Ctrl+I"))),
            &QAction::triggered, this, [this] { showImagePanel(t("Painel de Imagens", "Image Panel"), QString()); });
    connect(acao(m_menuExibir, "Painel de Tomo", "Tomography Panel", QKeySequence(QStringLiteral("Ctrl+T"))),
            &QAction::triggered, this,
            [this] { showImagePanel(t("Painel de Tomo", "Tomography Panel"), QStringLiteral("trab")); });
    m_acaoRetaHV = acao(m_menuExibir, "Reta Horizontal/Vertical", "Horizontal/Vertical Line",
                        QKeySequence(QStringLiteral("Ctrl+G")));
    m_acaoRetaHV->setObjectName(QStringLiteral("pivexCenterLinesAction"));
    m_acaoRetaHV->setCheckable(true);
    connect(m_acaoRetaHV, &QAction::triggered, this, &ReportPivexView::onCenterLinesActionTriggered);
    m_menuExibir->addSeparator();
    connect(acao(m_menuExibir, "Configurações", "Settings"), &QAction::triggered, this,
            &ReportPivexView::openSettingsDialog);

    connect(acao(cadastro, "Descrições", "Descriptions"), &QAction::triggered, this,
            &ReportPivexView::openDescriptionsList);
    connect(acao(cadastro, "Regiões", "Regions"), &QAction::triggered, this, &ReportPivexView::openRegionsEditor);

    gerar(laudo, QKeySequence(QStringLiteral("Ctrl+Shift+D")));
    connect(acao(laudo, "Gerar JPG", "Generate JPG", QKeySequence(QStringLiteral("Ctrl+Shift+J"))), &QAction::triggered,
            this, &ReportPivexView::gerarJpg);
    indisponiveis(laudo, {{"Gerar Todos", "Generate All", "Ctrl+Shift+T", "Gerar Todos segue o fluxo do relatorio.",
                           "Generate All follows the report workflow."}});
    connect(acao(laudo, "Gerar PDF", "Generate PDF", QKeySequence(QStringLiteral("Ctrl+Shift+P"))), &QAction::triggered,
            this, &ReportPivexView::gerarPdf);
    indisponiveis(laudo,
                  {{"Enviar Ozra Cloud", "Send to Ozra Cloud", nullptr, "Enviar Ozra Cloud depende do backend legado.",
                    "Sending to Ozra Cloud depends on the legacy backend."},
                   {"Impressão", "Print", nullptr, "Impressao segue o fluxo atual do relatorio.",
                    "Printing follows the current report workflow."},
                   {"Enviar para IA", "Send to AI", "Ctrl+Shift+I", "Enviar para IA depende do backend legado.",
                    "Sending to AI depends on the legacy backend."}});
}

// Creates the inner window, the document canvas and all docks, then arranges them. The contents
// are built in an order that later steps rely on, and the default arrangement needs every dock it
// names to exist already.
void ReportPivexView::buildDocks() {
    m_interna = new QMainWindow(this);
    // A QMainWindow is a window of its own by default. This flag makes it an ordinary child that
    // fits into the view's layout.
    m_interna->setWindowFlags(Qt::Widget);
    m_interna->setObjectName(QStringLiteral("pivexInnerWindow"));
    m_interna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_interna->setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                              QMainWindow::AllowTabbedDocks);
    m_interna->setDockNestingEnabled(true);
    // Gives both right corners to the right area, so the tools column keeps the full height even
    // with docks at the top or bottom.
    m_interna->setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    m_interna->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    m_interna->setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    // The document: the editor's report as a working copy, in findings
    // mode (new drawings are the findings' own, marked "auto").
    m_canvas = new ReportCanvas(m_interna);
    m_canvas->setObjectName(QStringLiteral("pivexPreview"));
    m_canvas->setPivexMode(true);
    connect(m_canvas, &ReportCanvas::reportChanged, this, &ReportPivexView::markOverlayDirty);
    m_interna->setCentralWidget(buildDocumentPage());

    const auto esquerda = Qt::LeftDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea;
    const auto soltas =
        QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
    // Makes a dock and enters it in m_docks, through which dock(), isWithinView and the view menu
    // find it. The object name must be unique and stable, because Qt identifies docks by it in a
    // saved state. A null content gets an empty widget as a placeholder.
    auto criar = [&](const char* nome, const QString& titulo, QWidget* conteudo,
                     QDockWidget::DockWidgetFeatures recursos, Qt::DockWidgetAreas areas) {
        auto* d = new QDockWidget(titulo, m_interna);
        d->setObjectName(QLatin1String(nome));
        if (!conteudo) conteudo = new QWidget(d);
        d->setWidget(conteudo);
        d->setFeatures(recursos);
        d->setAllowedAreas(areas);
        m_docks.append(d);
        return d;
    };
    // The odontogram: the case's picture, its annotations and its regions.
    criar("pivexDockOdontograma", t("Odontograma", "Odontogram"), buildOdontogramPage(), soltas, esquerda);
    // Comes after buildOdontogramPage, which has just created the canvas and the five camera
    // slots. Called earlier, it would find neither.
    loadViewFlagsAndCameraPositions();
    criar("pivexDockInfo", t("Informações", "Information"), nullptr, soltas, esquerda);
    criar("pivexDockFindings", t("Achados do Dente", "Tooth Findings"), nullptr, soltas, esquerda);
    auto* previa = new QTextEdit();
    previa->setObjectName(QStringLiteral("pivexWordPreview"));
    previa->setReadOnly(true);
    previa->setLineWrapMode(QTextEdit::WidgetWidth);
    criar("pivexDockWordPreview", t("Prévia do Word", "Word Preview"), previa, soltas, esquerda);
    // Tools, generate, observations and print can be closed but not moved or floated, and they are
    // allowed only in the right area. The docks on the left have all three freedoms.
    criar("pivexDockTools", t("Ferramentas", "Tools"), buildDescriptionsPanel(), QDockWidget::DockWidgetClosable,
          Qt::RightDockWidgetArea);
    criar("pivexDockGenerate", t("Gerar", "Generate"), buildGeneratePanel(), QDockWidget::DockWidgetClosable,
          Qt::RightDockWidgetArea);
    criar("pivexDockObservations", QStringLiteral("OBS"), nullptr, QDockWidget::DockWidgetClosable,
          Qt::RightDockWidgetArea);
    QDockWidget* impressao = criar("pivexDockPrint", t("Impressão", "Print"), buildPrintDock(),
                                   QDockWidget::DockWidgetClosable, Qt::RightDockWidgetArea);
    QDockWidget* galeria =
        criar("pivexDockGaleriaOzra", QStringLiteral("Galeria Ozra"), buildGalleryDock(), soltas, esquerda);
    connect(impressao, &QDockWidget::visibilityChanged, this, &ReportPivexView::onPrintDockVisibilityChanged);
    if (m_menuExibir) {
        m_menuExibir->addSeparator();
        for (QDockWidget* d : m_docks) m_menuExibir->addAction(d->toggleViewAction());
    }
    // The default comes first so that the docks have a defined place when no state is saved or Qt
    // refuses the saved one.
    applyDefaultDockLayout();
    // A saved arrangement of the odontogram type replaces the default, and
    // then its sizes stand as saved.
    m_arranjoRestaurado = restoreDockLayout();
    watchDockMoves();
    // Without a saved arrangement, the default sizes are applied again in the first showEvent,
    // because the window has no final size yet. With a saved one both flags stay false, and its
    // sizes are not overwritten.
    m_tamanhosNaPrimeiraExibicao = !m_arranjoRestaurado;
    m_galeriaNaPrimeiraExibicao = m_tamanhosNaPrimeiraExibicao;
    // Connected last, so that nothing done to the gallery while the docks were being arranged
    // reaches the slot.
    connect(galeria, &QDockWidget::visibilityChanged, this, &ReportPivexView::onGaleriaOzraDockVisibilityChanged);
}

namespace {

/// The odontogram type in the layout's group name: "tom" when unset.
QString tipoOdontograma(const ReportAttendanceContext& contexto) {
    const QString tipo = contexto.odontogramType.trimmed();
    return tipo.isEmpty() ? QStringLiteral("tom") : tipo;
}

}  // namespace

// Returns false when nothing is stored for the type or Qt rejects the state, so the caller knows
// that the arrangement on screen still stands. With the type unset the key read is
// "PivexDockLayout_tom/state".
bool ReportPivexView::restoreDockLayout() {
    if (!m_interna) return false;
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    const QByteArray estado =
        janelas.value(QStringLiteral("PivexDockLayout_%1/state").arg(tipoOdontograma(m_contexto))).toByteArray();
    if (estado.isEmpty()) return false;
    // The flag marks dock changes made by code and not by the user. It must be cleared on the way
    // out, whether the restoring worked or not.
    m_arranjando = true;
    // The 5 is the version of the arrangement and must equal the one given to saveState. Raising
    // it in both places makes Qt refuse the arrangements saved before.
    const bool restaurado = m_interna->restoreState(estado, 5);
    m_arranjando = false;
    return restaurado;
}

void ReportPivexView::saveDockLayout() {
    if (!m_interna) return;
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    janelas.setValue(QStringLiteral("PivexDockLayout_%1/state").arg(tipoOdontograma(m_contexto)),
                     m_interna->saveState(5));
    // What is shown is the type's own arrangement now: another type without
    // one gets the default again.
    m_arranjoRestaurado = true;
}

// Goes back to the default after a question and deletes the state stored for the current type, so
// the next restoreDockLayout for it finds nothing. A "no" changes nothing.
void ReportPivexView::restoreTabs() {
    if (!perguntarSimNao(t("Deseja restaurar as janelas?", "Restore the windows?"), false, QStringLiteral("Pivex")))
        return;
    applyDefaultDockLayout();
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    janelas.remove(QStringLiteral("PivexDockLayout_%1/state").arg(tipoOdontograma(m_contexto)));
    emit statusMessageRequested(QStringLiteral("Janelas restauradas ao padrão."));
}

// Applies the default at once, without the question that restoreTabs asks, and removes the key
// that carries no type. An arrangement saved under a type's own key stays in the file.
void ReportPivexView::restoreWindowPositions() {
    applyDefaultDockLayout();
    QSettings janelas(configuracaoGlobal()->caminhoJanelas(), QSettings::IniFormat);
    janelas.remove(QStringLiteral("PivexDockLayout/state"));
    emit statusMessageRequested(QStringLiteral("Posição dos painéis restaurada ao padrão."));
}

// The panel is built without a parent and belongs to the dock once setWidget takes it. The list
// starts empty; refreshPrintImageList fills it when the dock becomes visible.
QWidget* ReportPivexView::buildPrintDock() {
    auto* painel = new QWidget();
    auto* v = new QVBoxLayout(painel);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    m_filtroImpressao = new QLineEdit(painel);
    m_filtroImpressao->setObjectName(QStringLiteral("pivexPrintFilter"));
    m_filtroImpressao->setPlaceholderText(t("Filtrar imagens...", "Filter images..."));
    v->addWidget(m_filtroImpressao);
    printImageList = new QListWidget(painel);
    printImageList->setObjectName(QStringLiteral("pivexPrintImageList"));
    // The icons flow from left to right and wrap. The width of the cells is not set here but in
    // eventFilter, from the width of the list at each resize.
    printImageList->setViewMode(QListView::IconMode);
    printImageList->setIconSize(QSize(90, 90));
    printImageList->setFlow(QListView::LeftToRight);
    printImageList->setWrapping(true);
    printImageList->setResizeMode(QListView::Adjust);
    printImageList->setSpacing(2);
    printImageList->setUniformItemSizes(true);
    v->addWidget(printImageList, 1);
    auto* linha = new QHBoxLayout();
    auto* impressoras = new QPushButton(t("Impressoras", "Printers"), painel);
    impressoras->setObjectName(QStringLiteral("pivexPrintersButton"));
    connect(impressoras, &QPushButton::clicked, this, &ReportPivexView::imprimir);
    linha->addWidget(impressoras);
    v->addLayout(linha);
    return painel;
}

// Gives null for an unknown name. The arranging methods use the results without a test, so a name
// changed in buildDocks must be changed there too.
QDockWidget* ReportPivexView::dock(const char* nome) const {
    for (QDockWidget* d : m_docks)
        if (d->objectName() == QLatin1String(nome)) return d;
    return nullptr;
}

// Needs the inner window and all the docks. On return nothing is floating, the gallery is hidden,
// the tools tab is in front, and m_arranjoRestaurado is false because the screen no longer shows a
// saved arrangement.
void ReportPivexView::applyDefaultDockLayout() {
    QDockWidget* galeria = dock("pivexDockGaleriaOzra");
    QDockWidget* odonto = dock("pivexDockOdontograma");
    QDockWidget* info = dock("pivexDockInfo");
    QDockWidget* previa = dock("pivexDockWordPreview");
    QDockWidget* achados = dock("pivexDockFindings");
    QDockWidget* ferramentas = dock("pivexDockTools");
    m_arranjando = true;
    // The default docks every dock again, floated or closed ones too: a
    // floating dock added to an area would stay floating.
    for (QDockWidget* d : m_docks) {
        d->setFloating(false);
        d->show();
    }
    // Builds the left column from the top: gallery, odontogram, information, preview. The findings
    // are split off beside the information last, so the preview runs under both. With that split
    // made first, the preview would end up under the information alone.
    m_interna->addDockWidget(Qt::LeftDockWidgetArea, galeria);
    m_interna->splitDockWidget(galeria, odonto, Qt::Vertical);
    m_interna->splitDockWidget(odonto, info, Qt::Vertical);
    m_interna->splitDockWidget(info, previa, Qt::Vertical);
    m_interna->splitDockWidget(info, achados, Qt::Horizontal);
    m_interna->addDockWidget(Qt::RightDockWidgetArea, ferramentas);
    // The tabs follow the tools in this order. Tabbing can leave another tab in front, hence the
    // raise() afterwards.
    for (const char* nome : {"pivexDockGenerate", "pivexDockObservations", "pivexDockPrint"})
        m_interna->tabifyDockWidget(ferramentas, dock(nome));
    ferramentas->raise();
    // The gallery is hidden only after it has been placed, so it opens at the top of the left
    // column when the user shows it.
    galeria->hide();
    applyDefaultDockSizes();
    m_arranjando = false;
    m_arranjoRestaurado = false;
}

void ReportPivexView::applyDefaultDockSizes() {
    if (!m_interna) return;
    m_interna->resizeDocks({dock("pivexDockOdontograma"), dock("pivexDockTools")}, {390, 360}, Qt::Horizontal);
    applyLeftColumnHeights();
}

// Shares out the height of the left column. The findings dock is not listed because it stands in
// the same row as the information and takes its height. With the gallery the heights asked for add
// up to 300 + 260 + 220 + 220 = 1000, without it to 700; Qt adjusts them to the room there is.
void ReportPivexView::applyLeftColumnHeights() {
    if (!m_interna) return;
    QList<QDockWidget*> docks;
    QList<int> alturas;
    QDockWidget* galeria = dock("pivexDockGaleriaOzra");
    // A floating gallery takes no height from the column. isVisible() is also false while the view
    // itself is not shown, so the gallery does not count in the call made during construction.
    if (galeria->isVisible() && !galeria->isFloating()) {
        docks << galeria;
        alturas << 300;
    }
    docks << dock("pivexDockOdontograma") << dock("pivexDockInfo") << dock("pivexDockWordPreview");
    alturas << 260 << 220 << 220;
    m_interna->resizeDocks(docks, alturas, Qt::Vertical);
}

void ReportPivexView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Happens once, on the first showing, when the window has a real size to divide. Repeating it
    // on later showings would undo the sizes the user has set since.
    if (m_tamanhosNaPrimeiraExibicao && m_interna) {
        applyDefaultDockSizes();
        m_tamanhosNaPrimeiraExibicao = false;
    }
}

// Puts off decoding the pictures until the dock is really seen. The flag keeps a later showing
// from doing the work again for the same context.
void ReportPivexView::onPrintDockVisibilityChanged(bool visivel) {
    if (visivel && printImagesPending) refreshPrintImageList();
}

// Rebuilds the list from the images of the context and clears the pending flag at the end. Images
// without a path get no entry.
void ReportPivexView::refreshPrintImageList() {
    if (!printImageList) return;
    printImageList->clear();
    for (const ReportAttendanceImage& img : m_contexto.images) {
        if (img.path.isEmpty()) continue;
        // Giving the list as parent adds the item at once. A picture that is refused or cannot be
        // read therefore still appears, with its label (or its kind) but without an icon.
        auto* item = new QListWidgetItem(img.label.isEmpty() ? img.kind : img.label, printImageList);
        // A picture is decoded only after its header passed, and only at
        // the icon's size: a patient folder holds full-size radiographs.
        if (!motivoRecusa(img.path).isEmpty()) continue;
        QImageReader leitor(img.path);
        const QSize tamanho = leitor.size();
        // Fits the picture into 64 x 64 and keeps its proportions: 3000 x 2000 is read at 64 x 42.
        // The size has to be set before read().
        if (tamanho.isValid()) leitor.setScaledSize(tamanho.scaled(64, 64, Qt::KeepAspectRatio));
        const QImage imagem = leitor.read();
        if (!imagem.isNull()) item->setIcon(QIcon(QPixmap::fromImage(imagem)));
    }
    printImagesPending = false;
}

// leaveAttendance must run while m_contexto still describes the attendance being left. The context
// is then assigned in place, so the pointer the descriptions panel holds to it stays valid. The
// widgets are refilled by reloadFromContext, not here.
void ReportPivexView::setAttendanceContext(const ReportAttendanceContext& contexto) {
    leaveAttendance();
    m_contexto = contexto;
}

void ReportPivexView::reloadFromContext() {
    // The steps whose widgets are not built yet do nothing.
    if (m_rotuloClinica) m_rotuloClinica->setText(m_contexto.clinicName);
    // Runs before loadOdontogram below, which is given the text of the type selector. In the
    // reverse order the picture of the previous type could be loaded.
    showContextOdontogramType();
    if (m_descricoes) {
        reloadDescriptionGroups();
        selectDefaultDescription();
    }
    loadOdontogram(m_tipoOdontograma ? m_tipoOdontograma->currentText() : m_contexto.odontogramType);
    reloadFindingsOfCase();
    applyZoomSettings();
    loadChecklist();
    updateFindingsReport();
    reloadGalleryFromContext();
    // The tool options of the panel reach both canvases of the new context.
    syncToolOptions();
    // The print list is only marked as out of date. Its pictures are decoded the next time the
    // print dock becomes visible.
    printImagesPending = true;
}

// Fills the list anew and then looks through the rows of that fill. Case and outer spaces do not
// count, so "t0-a" matches, but "T01" does not, because only a space or a hyphen may follow "T0".
// The first match wins.
void ReportPivexView::selectDefaultDescription() {
    if (!m_descricoes) return;
    fillDescriptionList(QString());
    // The default description is the first "T0" reference ("T0", "T0 ...",
    // "T0-..."); without one the fill's choice stands.
    QTableWidget* tabela = m_descricoes->descriptionsTable();
    for (int r = 0; r < tabela->rowCount(); ++r) {
        const QTableWidgetItem* item = tabela->item(r, 1);
        const QString ref = item ? item->data(Qt::UserRole + 1).toString().trimmed().toUpper() : QString();
        if (ref == QLatin1String("T0") || ref.startsWith(QLatin1String("T0 ")) ||
            ref.startsWith(QLatin1String("T0-"))) {
            tabela->setCurrentCell(r, 1);
            tabela->scrollToItem(tabela->item(r, 1));
            return;
        }
    }
}

// Tells whether an object is the view, a widget inside it or part of one of its docks. The docks
// are tested one by one because isAncestorOf is false across windows, and a floating dock is a
// window of its own.
bool ReportPivexView::isWithinView(QObject* objeto) const {
    if (objeto == this) return true;
    auto* w = qobject_cast<QWidget*>(objeto);
    // The application filter also sees objects that are not widgets, such as the native window a
    // key reaches first. They are answered with false, so the key goes on to its widget and is
    // handled there.
    if (!w) return false;
    if (isAncestorOf(w)) return true;
    for (QDockWidget* d : m_docks)
        if (d == w || d->isAncestorOf(w)) return true;
    return false;
}

// Sees the events of the whole application, so each branch must first establish that the event
// concerns this view. Returning true swallows the key; anything not handled is passed on. The
// filter is installed before the canvases are built, hence the tests of their pointers.
bool ReportPivexView::eventFilter(QObject* observado, QEvent* evento) {
    if (observado == printImageList && evento->type() == QEvent::Resize) {
        // Keeps two columns in the print list: a width of 300 gives cells of (300 - 20) / 2 = 140
        // by 120. When the list is about 20 pixels wide or less the result is not positive, and
        // the old grid stays.
        const int metade = (static_cast<QResizeEvent*>(evento)->size().width() - 20) / 2;
        if (metade > 0) printImageList->setGridSize(QSize(metade, 120));
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(observado, evento);
    auto* tecla = static_cast<QKeyEvent*>(evento);
    // The region keys step the odontogram's selection from tooth to tooth,
    // wherever the focus is in the view's window or its floating docks,
    // but never while a text field takes the key.
    const int k = tecla->key();
    // Equal and underscore stand in for plus and minus, which on many keyboards share a key with
    // them. Shift is therefore allowed below, while Ctrl and Alt leave the key to shortcuts.
    const bool proxima = k == Qt::Key_Plus || k == Qt::Key_Equal;
    const bool anterior = k == Qt::Key_Minus || k == Qt::Key_Underscore;
    if (m_odontograma && (proxima || anterior) && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        !recebeTexto(QApplication::focusWidget())) {
        auto* w = qobject_cast<QWidget*>(observado);
        // Any widget in the same window counts here, even one outside the view, as long as the
        // view is visible. When navigateRegion reports no step, the key is not swallowed and goes
        // on through the tests below.
        const bool naJanela = isVisible() && w && w->window() == window();
        if ((naJanela || isWithinView(observado)) && m_odontograma->navigateRegion(proxima ? 1 : -1)) {
            tecla->accept();
            return true;
        }
    }
    const bool apagar = tecla->key() == Qt::Key_Delete;
    const bool desfazer = tecla->matches(QKeySequence::Undo);
    const bool refazer = tecla->matches(QKeySequence::Redo);
    // Delete with the focus in the odontogram takes its selected drawing,
    // not the document's.
    QWidget* foco = QApplication::focusWidget();
    // Must come before the document branch below, which would take the same Delete and apply it to
    // the document's selection.
    if (m_odontograma && apagar && foco && (foco == m_odontograma || m_odontograma->isAncestorOf(foco)) &&
        isWithinView(observado)) {
        m_odontograma->deleteSelectedDrawing();
        tecla->accept();
        return true;
    }
    // Stricter than the region keys: the event must belong to the view or its docks, so Delete or
    // Undo elsewhere in the host's window is left alone.
    if (m_canvas && (apagar || desfazer || refazer) && isWithinView(observado)) {
        // Delete typed in the search or filter field is the field's: taken
        // here it would delete the selected findings drawing, and with it a
        // finding. The same holds for Undo and Redo in a text field.
        if (recebeTexto(QApplication::focusWidget())) return QWidget::eventFilter(observado, evento);
        if (apagar)
            m_canvas->deleteSelection();
        else if (desfazer)
            m_canvas->undo();
        else
            m_canvas->redo();
        tecla->accept();
        return true;
    }
    return QWidget::eventFilter(observado, evento);
}

void ReportPivexView::showPendingFeature() {
    mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                 t("Recurso externo do Pivex legado ainda nao esta disponivel na tela nativa.",
                   "External legacy Pivex feature is not yet available in the native screen."),
                 t("Pivex integrado", "Integrated Pivex"));
}

// Nothing is reloaded unless the dialog reports a change. The groups are read anew first, and the
// list is then filled with the text still in the search field, so the user's filter survives the
// editing.
void ReportPivexView::openDescriptionsList() {
    ReportPivexDescricoesListDialog dialogo(this);
    executarDialogo(&dialogo);
    if (!dialogo.alterado() || !m_descricoes) return;
    reloadDescriptionGroups();
    fillDescriptionList(m_descricoes->searchField()->text());
}

// Builds the page without a parent, for the dock to take over, and sets m_odontograma. It must run
// only once, since it appends to the camera lists.
QWidget* ReportPivexView::buildOdontogramPage() {
    auto* pagina = new QWidget();
    pagina->setObjectName(QStringLiteral("pivexOdontogramPage"));
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    auto* linha = new QHBoxLayout();
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(3);
    linha->addStretch(1);
    for (int n = 1; n <= 5; ++n) {
        auto* b = new QPushButton(QStringLiteral("P%1").arg(n), pagina);
        b->setObjectName(QStringLiteral("pivexPosicaoCameraButton"));
        b->setToolTip(t("Posicao de camera %1 (clique para gravar/restaurar, botao direito para opcoes)",
                        "Camera position %1 (click to record/restore, right-click for options)")
                          .arg(n));
        b->setFixedSize(38, 26);
        QFont fonte = b->font();
        fonte.setPixelSize(13);
        fonte.setBold(true);
        b->setFont(fonte);
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QPushButton::clicked, this, &ReportPivexView::onOdontoPosicaoCameraClicked);
        connect(b, &QWidget::customContextMenuRequested, this, &ReportPivexView::onOdontoPosicaoCameraContextMenu);
        linha->addWidget(b);
        // The two lists grow together, so a button's index is also that of its position: P1 is 0
        // and P5 is 4. All five buttons share one object name and the same slots, so keep the
        // lists in step.
        m_botoesCamera.append(b);
        m_posicoesCamera.append(OdontoCameraPosition());
    }
    v->addLayout(linha);
    // The odontogram: the case's picture, its annotations and its regions.
    m_odontograma = new ReportPivexAnnotationCanvas(pagina);
    m_odontograma->setMinimumSize(300, 245);
    connect(m_odontograma, &ReportPivexAnnotationCanvas::statusMessage, this, &ReportPivexView::statusMessageRequested);
    v->addWidget(m_odontograma, 1);
    return pagina;
}

// Creates the panel and connects its controls to the view. The panel receives the address of
// m_contexto, so it reads the view's own context and must not outlive the view.
QWidget* ReportPivexView::buildDescriptionsPanel() {
    m_descricoes = new ReportPivexDescriptionsPanel(&m_contexto, this);
    connect(m_descricoes, &ReportPivexDescriptionsPanel::statusMessageRequested, this,
            &ReportPivexView::statusMessageRequested);
    connect(m_descricoes->voiceSearchButton(), &QToolButton::clicked, this, &ReportPivexView::ditarPesquisa);
    // A stamp folder already in the context is kept there, but the odontogram always gets the
    // reported one. The canvas is tested because the signal may arrive when there is none.
    connect(m_descricoes, &ReportPivexDescriptionsPanel::stampFolderReported, this, [this](const QString& pasta) {
        if (!m_odontograma) return;
        if (m_contexto.stampFolder.isEmpty()) m_contexto.stampFolder = pasta;
        m_odontograma->setStampFolder(pasta);
        m_odontograma->update();
    });
    ReportPivexToolsPanel* f = m_descricoes->toolsPanel();
    // clicked is sent for the user's clicks and not when code checks a button, so a tool button
    // checked by the program does not run setToolFromButton.
    for (QAbstractButton* b : f->toolGroup()->buttons())
        connect(b, &QAbstractButton::clicked, this, &ReportPivexView::setToolFromButton);
    // These three spin boxes, the zoom and the automatic bold all lead to the same slot, which
    // reads the panel as a whole. valueChanged is also sent when code sets a new value, so such
    // changes reach the slot too.
    for (QSpinBox* s : {f->thicknessSpin(), f->barSpin(), f->fontSizeSpin()})
        connect(s, QOverload<int>::of(&QSpinBox::valueChanged), this, &ReportPivexView::syncToolOptions);
    connect(f->zoomCombo(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReportPivexView::syncToolOptions);
    connect(f->colorButton(), &QPushButton::clicked, this, &ReportPivexView::chooseColor);
    connect(f->autoBoldCheck(), &QCheckBox::toggled, this, &ReportPivexView::syncToolOptions);
    connect(f->abbrevCheck(), &QCheckBox::toggled, this, &ReportPivexView::onAbbrevCheckToggled);
    connect(f->nameCheck(), &QCheckBox::toggled, this, &ReportPivexView::onNameCheckToggled);
    return m_descricoes;
}

// Null until buildDescriptionsPanel has run, because the tools live inside the descriptions panel.
// Callers must test for it.
ReportPivexToolsPanel* ReportPivexView::toolsPanel() const {
    return m_descricoes ? m_descricoes->toolsPanel() : nullptr;
}

// Unlike its neighbours this has no null test, since it must return a reference. Call it only when
// the descriptions panel exists; processTypedEntry may, as it has already found the panel's input
// field.
const QList<CDescricao>& ReportPivexView::descriptionCatalogue() {
    return m_descricoes->descriptionCatalogue();
}

// Does nothing before the panel is built. It leaves the description list alone, so callers follow
// it with fillDescriptionList or selectDefaultDescription.
void ReportPivexView::reloadDescriptionGroups() {
    if (m_descricoes) m_descricoes->reloadDescriptionGroups();
}

void ReportPivexView::fillDescriptionList(const QString& texto) {
    if (m_descricoes) m_descricoes->fillDescriptionList(texto);
}
