/*
 * Shows one sheet of a paged HTML document at a time and keeps the pages as a list of HTML
 * strings. The body editor holds the page on show, so moving between pages first writes it back to
 * the list, and a change in its text leads to a deferred pass that moves overflowing paragraphs on
 * to the next page. The sheet, with its header, body and footer editors, lives in a graphics scene
 * and is scaled there after one layout routine has set its measures. Toolbar, word count and
 * outgoing selection reports follow the active editor. A loading flag marks fills made by code,
 * which must not be stored or repaginated as if typed.
 */
#include "htmleditor/ui/HtmlEditorWidget.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "htmleditor/EditorDocument.h"
#include "htmleditor/ICommandActionHandler.h"
#include "htmleditor/IContextProvider.h"
#include "htmleditor/IEditorHost.h"
#include "htmleditor/IResourcePicker.h"
#include "htmleditor/JsonCommandRepository.h"
#include "htmleditor/TextCommandEngine.h"
#include "htmleditor/ui/AutoTextImportFlow.h"
#include "htmleditor/ui/HtmlEditorController.h"
#include "htmleditor/ui/HtmlEditorPagePanel.h"
#include "htmleditor/ui/HtmlEditorToolBar.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/TextCommandAdapter.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/GravacaoSegura.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace htmleditor {

namespace {

// Used wherever a page or section would otherwise be blank, so the editors and the page list get a
// complete empty section rather than an empty string.
const QString kEmptyPage = emptySectionHtml();

// The tag search answers first, without parsing the HTML. Otherwise the text alone decides: markup
// that holds just spaces or empty paragraphs trims to nothing and counts as no content.
bool holdsContent(const QString& html) {
    if (html.contains(QLatin1String("<img"), Qt::CaseInsensitive)) return true;
    QTextDocument d;
    d.setHtml(html);
    return !d.toPlainText().trimmed().isEmpty();
}

// Both arguments are read as UTF-8, and textoIdioma picks one of them when the call is made, so a
// text set once on a control keeps the language of that moment.
QString language(const char* portuguese, const char* english) {
    return textoIdioma(QString::fromUtf8(portuguese), QString::fromUtf8(english));
}

/// Three white dots on a transparent 28 x 16 picture, the toolbar's
/// overflow button.
QByteArray overflowIconPng() {
    // The dots span x 6 to 22 and y 6 to 10, which leaves 6 px free on each of the four sides of
    // the 28 x 16 picture.
    QImage image(28, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int x : {6, 12, 18}) p.drawEllipse(QRectF(x, 6, 4, 4));
    // Painting must be finished before the image is encoded below.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The two PNG_PATH words are placeholders that applyStyleSheets fills in. When a picture is
// missing it removes the whole image declaration by exact text match, so the spacing and quotes of
// those declarations must stay as applyStyleSheets builds them. The sheet is read as Latin-1, so
// keep it to plain ASCII.
const char* const kStyleSheet = R"(
HtmlEditorWidget, QWidget#editorWorkspace, QGraphicsView#editorStage, QWidget#editorStageViewport { background: #323232; }
QGraphicsView#editorStage, QWidget#editorStageViewport { border: none; }
QWidget#paperCard { background: #FFFFFF; border: 1px solid #D8D2C8; border-radius: 2px; }
QStackedWidget#editorStack, QWidget#editorPage, QWidget#headerContainer, QWidget#bodyContainer, QWidget#footerContainer { background: #FFFFFF; }
QFrame#headerSeparator, QFrame#footerSeparator { background: #CFC7BA; border: none; min-height: 1px; max-height: 1px; }
QTextEdit#headerEdit, QTextEdit#footerEdit { border: none; color: #5F5A52; }
QTextEdit::viewport, QPlainTextEdit::viewport { background: #FFFFFF; }
QWidget#htmlEditorPagePanel { background: #262626; border-right: 1px solid #1E1E1E; }
QListWidget#htmlEditorPageList { background: #262626; border: none; }
QListWidget#htmlEditorPageList::item { color: #D0D0D0; padding: 4px; margin: 2px; border: 1px solid transparent; }
QListWidget#htmlEditorPageList::item:selected { background: #333333; border: 1px solid #6699FF; }
QToolBar { background: #2B2B2B; border-bottom: 1px solid #1E1E1E; padding: 4px 8px; spacing: 2px; }
QLabel#toolbarSectionLabel { color: #D0D0D0; font-family: 'Segoe UI', 'Inter', 'IBM Plex Sans'; font-size: 11px; font-weight: 700; text-transform: uppercase; }
QToolBar::extension { background: #3A3A3A; border: 1px solid #505050; border-radius: 5px; width: 28px; image: url("MORE_PNG_PATH"); }
QToolBar::extension:hover { background: #6699FF; border-color: #A86912; image: url("MORE_HOVER_PNG_PATH"); }
QToolBar::separator { width: 1px; height: 20px; background: #4A4A4A; margin: 0 6px; }
QToolButton { background: transparent; border: 1px solid transparent; border-radius: 5px; padding: 3px 5px; color: white; font-size: 12px; font-weight: 500; }
QToolBar QToolButton:hover { background: #3366FF; border-color: #6699FF; }
QToolBar QToolButton:pressed { background: #6699FF; border-color: #3366FF; }
QToolBar QToolButton:checked { background: #3366FF; border-color: #6699FF; font-weight: bold; }
QToolBar QToolButton:checked:hover { background: #6699FF; }
QToolButton::menu-button { border: none; border-left: 1px solid #5A5A5A; width: 12px; }
QComboBox, QDoubleSpinBox, QFontComboBox { background: #242424; border: 1px solid #4A4A4A; border-radius: 5px; color: #ECE8DE; font-size: 12px; }
QFontComboBox { min-width: 180px; }
QComboBox:hover, QComboBox:focus, QDoubleSpinBox:hover, QDoubleSpinBox:focus, QFontComboBox:hover, QFontComboBox:focus { border-color: #6699FF; }
QComboBox::drop-down, QFontComboBox::drop-down { width: 18px; border: none; }
QMenu { background: #2B2B2B; border: 1px solid #4A4A4A; border-radius: 6px; }
QMenu::item { background: #f3f2ef; padding: 6px 20px; color: #323232; }
QMenu::item:selected { background: #6699FF; }
QAbstractItemView { background: #242424; color: white; selection-background-color: #6699FF; selection-color: #101010; }
QTextEdit { background: transparent; color: #1B1915; border: none; font-family: 'IBM Plex Sans', 'Inter', sans-serif; font-size: 14px; line-height: 1.6; selection-background-color: #0770e7; selection-color: #1B1915; }
QPlainTextEdit { background: transparent; color: #1B1915; border: none; font-family: 'IBM Plex Mono', 'Courier New', monospace; font-size: 13px; line-height: 1.5; selection-background-color: #0770e7; selection-color: #1B1915; }
QWidget { background: #323232; }
QLabel { color: #D0D0D0; font-size: 12px; }
QScrollBar:vertical { border: none; background: #F7F6F2; width: 8px; }
QScrollBar::handle:vertical { background: #5A5A5A; min-height: 20px; border-radius: 4px; }
QScrollBar::handle:vertical:hover { background: #7A7A7A; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }
)";

// Sets both roles because plain widgets fill with Window while text views fill with Base. The
// palette is copied, changed and set again, so the widget's other colours stay.
void whiteBackground(QWidget* w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    w->setPalette(p);
}

}  // namespace

// The order matters. The widgets come first because the build steps only arrange them; the bottom
// bar is added to the layout that buildStage creates; and the first layoutPage, reached through
// setHeaderFooterVisible, needs the scene items and the zoom controls of both.
HtmlEditorWidget::HtmlEditorWidget(QWidget* parent) : QWidget(parent) {
    m_toolbar = new HtmlEditorToolBar(this);
    m_workspace = new QWidget(this);
    m_workspace->setObjectName(QStringLiteral("editorWorkspace"));
    m_pagePanel = new HtmlEditorPagePanel(m_workspace);
    m_stage = new QGraphicsView(m_workspace);
    m_stage->setObjectName(QStringLiteral("editorStage"));
    m_scene = new QGraphicsScene(this);
    m_stage->setScene(m_scene);
    // Created without a parent because a scene accepts only a top-level widget; the proxy made in
    // buildStage then owns it. The page widget and the source view get their parent from the
    // stack.
    m_paperCard = new QWidget;
    m_paperCard->setObjectName(QStringLiteral("paperCard"));
    m_pageWidget = new QWidget;
    m_pageWidget->setObjectName(QStringLiteral("editorPage"));
    m_headerContainer = new QWidget(m_pageWidget);
    m_headerContainer->setObjectName(QStringLiteral("headerContainer"));
    m_headerEdit = new HtmlTextEdit(m_headerContainer);
    m_headerEdit->setObjectName(QStringLiteral("headerEdit"));
    m_headerSeparator = new QFrame(m_pageWidget);
    m_headerSeparator->setObjectName(QStringLiteral("headerSeparator"));
    m_bodyContainer = new QWidget(m_pageWidget);
    m_bodyContainer->setObjectName(QStringLiteral("bodyContainer"));
    m_bodyEdit = new HtmlTextEdit(m_bodyContainer);
    m_bodyEdit->setObjectName(QStringLiteral("bodyEdit"));
    m_footerSeparator = new QFrame(m_pageWidget);
    m_footerSeparator->setObjectName(QStringLiteral("footerSeparator"));
    m_footerContainer = new QWidget(m_pageWidget);
    m_footerContainer->setObjectName(QStringLiteral("footerContainer"));
    m_footerEdit = new HtmlTextEdit(m_footerContainer);
    m_footerEdit->setObjectName(QStringLiteral("footerEdit"));
    m_headerController = new HtmlEditorController(m_headerEdit, this);
    m_bodyController = new HtmlEditorController(m_bodyEdit, this);
    m_footerController = new HtmlEditorController(m_footerEdit, this);
    m_editorStack = new QStackedWidget(m_paperCard);
    m_editorStack->setObjectName(QStringLiteral("editorStack"));
    m_sourceView = new QPlainTextEdit;
    // Set before anything asks for the active section. Since the body is already active,
    // setActiveSection would return at once for it, which is why the toolbar is bound to the
    // body's controller directly further down.
    m_activeEditor = m_bodyEdit;

    buildStage();
    buildBottomBar();
    applyStyleSheets();

    m_toolbar->setController(m_bodyController);
    connectSignals();

    // The repository outlives each engine: setting a context provider or an action handler builds
    // a new engine over this same repository. Until then the engine works with neither.
    m_repository = std::make_shared<JsonCommandRepository>();
    setCommandEngine(std::make_shared<TextCommandEngine>(m_repository, nullptr, nullptr));

    m_pages = QStringList{kEmptyPage};
    m_currentPage = 1;
    // Hides the two bands and runs the first layoutPage, which also queues a first repagination
    // for when the event loop runs.
    setHeaderFooterVisible(false);
    refreshPageControls();
    updateZoomControls();
}

HtmlEditorWidget::~HtmlEditorWidget() {
    // The children go after this body, the toolbar first: nothing of the
    // sections (a focus moving, a document changing) may reach the widget
    // then.
    m_stage->viewport()->removeEventFilter(this);
    // The document is a sender of its own, so its connections are cut separately from the
    // editor's. Naming this object as receiver also cuts the lambda connections, since they were
    // made with it as their context.
    for (HtmlTextEdit* e : {m_headerEdit, m_bodyEdit, m_footerEdit}) {
        e->removeEventFilter(this);
        disconnect(e, nullptr, this, nullptr);
        disconnect(e->document(), nullptr, this, nullptr);
    }
    // The scroll bars report to pinBodyScroll, which would touch the body editor while the
    // children are being destroyed.
    for (QScrollBar* s : {m_bodyEdit->verticalScrollBar(), m_bodyEdit->horizontalScrollBar()})
        disconnect(s, nullptr, this, nullptr);
    for (HtmlEditorController* c : {m_headerController, m_bodyController, m_footerController})
        disconnect(c, nullptr, this, nullptr);
    // The adapters hold the engine; they go before the shares are dropped.
    delete m_headerAdapter;
    delete m_bodyAdapter;
    delete m_footerAdapter;
}

// Nests the parts from outside in: toolbar and workspace, then page panel and stage, then the card
// with its stack, then the page with its three sections. Sizes are left open here; layoutPage sets
// them.
void HtmlEditorWidget::buildStage() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_workspace, 1);

    auto* workspaceLayout = new QHBoxLayout(m_workspace);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    workspaceLayout->setSpacing(0);
    workspaceLayout->addWidget(m_pagePanel);
    workspaceLayout->addWidget(m_stage, 1);

    auto* cardLayout = new QVBoxLayout(m_paperCard);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(m_editorStack);

    auto* pageLayout = new QVBoxLayout(m_pageWidget);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(m_headerContainer);
    pageLayout->addWidget(m_headerSeparator, 0, Qt::AlignHCenter);
    pageLayout->addWidget(m_bodyContainer, 1);
    pageLayout->addWidget(m_footerSeparator, 0, Qt::AlignHCenter);
    pageLayout->addWidget(m_footerContainer);
    // Every item has a fixed height: what the hidden bands leave free goes
    // below the footer, so the body starts at the top margin rather than
    // centred on the sheet.
    pageLayout->addStretch();

    // Each editor fills a container of its own. The page margins are set on the container's
    // layout, so layoutPage can change them without touching the editor.
    const std::pair<QWidget*, HtmlTextEdit*> sections[] = {
        {m_headerContainer, m_headerEdit}, {m_bodyContainer, m_bodyEdit}, {m_footerContainer, m_footerEdit}};
    for (const auto& [container, editor] : sections) {
        auto* l = new QVBoxLayout(container);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        l->addWidget(editor);
    }
    // The first widget added to a stack is the one shown, so the editor starts on the page and not
    // on the source.
    m_editorStack->addWidget(m_pageWidget);
    m_editorStack->addWidget(m_sourceView);

    // Lets these widgets paint the background their style sheet rules give them.
    for (QWidget* w : {m_workspace, static_cast<QWidget*>(m_stage), m_stage->viewport(), m_paperCard, m_pageWidget,
                       m_headerContainer, m_bodyContainer, m_footerContainer, static_cast<QWidget*>(m_editorStack)})
        w->setAttribute(Qt::WA_StyledBackground);
    m_stage->viewport()->setObjectName(QStringLiteral("editorStageViewport"));
    // Delivers the viewport's resizes to eventFilter, which fits the page again from them.
    m_stage->viewport()->installEventFilter(this);
    m_stage->setFrameShape(QFrame::NoFrame);
    m_stage->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_stage->setRenderHint(QPainter::Antialiasing);
    m_stage->setRenderHint(QPainter::SmoothPixmapTransform);
    m_stage->setBackgroundBrush(QColor(50, 50, 50));
    m_scene->setBackgroundBrush(QColor(50, 50, 50));

    whiteBackground(m_paperCard);
    m_paperCard->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The sheet's white and its shadow lie on an item of their own under
    // the card: drawn scaled, the card leaves hairline gaps where an area
    // ends between two pixels, and over a shadow of the card itself those
    // gaps showed as grey lines across the page.
    m_paperBacking = m_scene->addRect(QRectF(), Qt::NoPen, Qt::white);
    // The same offset as the card's proxy below. The 24 and 18 px return in layoutPage, as 48 and
    // 36 px taken off the viewport when fitting and as the border added right of and below the
    // sheet, so change them together.
    m_paperBacking->setPos(24, 18);
    m_paperBacking->setZValue(0);
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(42);
    shadow->setOffset(0, 10);
    shadow->setColor(QColor(0, 0, 0, 150));
    m_paperBacking->setGraphicsEffect(shadow);
    // The scene takes the card through this proxy, and scaling the proxy is what zooms the page;
    // the widgets inside keep their unscaled sizes.
    m_paperProxy = m_scene->addWidget(m_paperCard);
    m_paperProxy->setPos(24, 18);
    m_paperProxy->setZValue(1);
    m_paperProxy->show();
    m_editorStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pageWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    for (QFrame* f : {m_headerSeparator, m_footerSeparator}) {
        f->setFrameShape(QFrame::HLine);
        f->setFixedHeight(1);
    }
    // A page does not scroll: text that does not fit moves to the next page, and pinBodyScroll
    // holds the hidden body scroll bars at their start. The filter reports focus, which decides
    // the active section.
    for (HtmlTextEdit* e : {m_headerEdit, m_bodyEdit, m_footerEdit}) {
        e->setFrameShape(QFrame::NoFrame);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        e->installEventFilter(this);
    }
    m_sourceView->setFrameShape(QFrame::NoFrame);
    m_bodyEdit->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    m_sourceView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

// Must run after buildStage, because it appends the bar to the vertical layout created there.
void HtmlEditorWidget::buildBottomBar() {
    m_bottomBar = new QWidget(this);
    m_sourceToggle = new QToolButton(m_bottomBar);
    m_previousPage = new QToolButton(m_bottomBar);
    m_nextPage = new QToolButton(m_bottomBar);
    m_pageLabel = new QLabel(m_bottomBar);
    m_zoomOut = new QToolButton(m_bottomBar);
    m_zoomIn = new QToolButton(m_bottomBar);
    m_zoom100 = new QToolButton(m_bottomBar);
    m_fullPage = new QToolButton(m_bottomBar);
    m_zoomLabel = new QLabel(m_bottomBar);
    m_wordCountLabel = new QLabel(m_bottomBar);
    // The cast relies on buildStage having installed a QVBoxLayout as this widget's layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_bottomBar);

    auto* l = new QHBoxLayout(m_bottomBar);
    l->setContentsMargins(12, 6, 12, 6);
    l->setSpacing(8);
    l->addWidget(m_sourceToggle, 0, Qt::AlignLeft);
    l->addStretch();
    for (QWidget* w :
         {static_cast<QWidget*>(m_previousPage), static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_nextPage),
          static_cast<QWidget*>(m_zoomOut), static_cast<QWidget*>(m_zoomLabel), static_cast<QWidget*>(m_zoomIn),
          static_cast<QWidget*>(m_zoom100), static_cast<QWidget*>(m_fullPage), static_cast<QWidget*>(m_wordCountLabel)})
        l->addWidget(w, 0, Qt::AlignRight);

    m_sourceToggle->setText(QStringLiteral("< > Source HTML"));
    m_sourceToggle->setCheckable(true);
    m_previousPage->setText(QStringLiteral("<-"));
    m_previousPage->setToolTip(language("Pagina anterior", "Previous page"));
    m_nextPage->setText(QStringLiteral("->"));
    m_nextPage->setToolTip(language("Proxima pagina", "Next page"));
    m_zoomOut->setText(QStringLiteral("-"));
    m_zoomOut->setToolTip(language("Reduzir zoom", "Zoom out"));
    m_zoomIn->setText(QStringLiteral("+"));
    m_zoomIn->setToolTip(QStringLiteral("Aumentar zoom"));
    m_zoom100->setText(QStringLiteral("100%"));
    m_zoom100->setToolTip(QStringLiteral("Zoom 100%"));
    m_fullPage->setText(language("Pagina inteira", "Full page"));
    m_fullPage->setToolTip(language("Ajustar pagina inteira", "Fit full page"));
    m_fullPage->setCheckable(true);
    // Nothing is laid out here: the signals are not connected yet, and the button is later wired
    // to clicked, which setChecked does not emit.
    m_fullPage->setChecked(true);
    m_wordCountLabel->setText(language("0 palavras | 0 caracteres", "0 words | 0 characters"));
    // The minimum widths keep the neighbouring buttons in place while short texts such as "1 de 9"
    // or "71%" change.
    m_pageLabel->setMinimumWidth(56);
    m_zoomLabel->setMinimumWidth(48);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
}

// Returns the path of the stored picture, or an empty string when there is no private folder or
// the write failed. Both names used by applyStyleSheets get the same picture.
QString HtmlEditorWidget::overflowIconPath(const QString& name) const {
    // A private folder of this user: a shared temporary folder would let
    // another user plant a link under the fixed name.
    const QString folder = ozra::plataforma::pastaTemporariaPrivada();
    if (folder.isEmpty()) return QString();
    // The path ends up with forward slashes, since a backslash inside a quoted url() of a style
    // sheet would start an escape.
    const QString path = QDir::toNativeSeparators(folder + QLatin1Char('/') + name).replace(QLatin1Char('\\'), '/');
    // Written once: a file that already holds the picture is kept; anything
    // else under the name (an older picture, a half-written file, a folder)
    // is replaced through the safe save, and a failed write leaves the
    // rule without its picture.
    const QByteArray png = overflowIconPng();
    QFile current(path);
    // The size is compared first, so a file of another length is not read at all. A folder under
    // this name fails to open and falls through to the save.
    if (current.open(QIODevice::ReadOnly) && current.size() == png.size() && current.readAll() == png) return path;
    // The handle is released before the save, as an open file can block its replacement on
    // Windows.
    current.close();
    return ozra::plataforma::gravarArquivoSeguro(path, png) ? path : QString();
}

// Builds the widget's sheet with the overflow pictures filled in, then gives the page's own
// widgets a white that the dark general rules would otherwise cover.
void HtmlEditorWidget::applyStyleSheets() {
    QString sheet = QString::fromLatin1(kStyleSheet);
    const QString more = overflowIconPath(QStringLiteral("htmleditor_more.png"));
    const QString hover = overflowIconPath(QStringLiteral("htmleditor_more_hover.png"));
    // Without its picture the rule keeps its colours.
    const auto image = [](const QString& path, const QString& placeholder) {
        // Yields the declaration to cut when the picture is missing, and an empty string when it
        // is there; removing an empty string changes nothing.
        return path.isEmpty() ? QStringLiteral(" image: url(\"%1\");").arg(placeholder) : QString();
    };
    sheet.remove(image(more, QStringLiteral("MORE_PNG_PATH")));
    sheet.remove(image(hover, QStringLiteral("MORE_HOVER_PNG_PATH")));
    // Follows the removals, which match the placeholder words. Neither placeholder contains the
    // other, so the order of the two replacements does not matter.
    sheet.replace(QLatin1String("MORE_PNG_PATH"), more).replace(QLatin1String("MORE_HOVER_PNG_PATH"), hover);
    setStyleSheet(sheet);

    // A widget's own sheet wins over one inherited from its parents. Without these, the general
    // QWidget rule near the end of the main sheet would turn the page dark grey.
    const QString white = QStringLiteral("background-color: #FFFFFF;");
    for (QWidget* w : {m_paperCard, m_pageWidget, m_headerContainer, m_bodyContainer, m_footerContainer,
                       static_cast<QWidget*>(m_editorStack)})
        w->setStyleSheet(white);
    m_headerEdit->setStyleSheet(QStringLiteral("background-color: #FFFFFF; color: #5F5A52; border: none;"));
    m_footerEdit->setStyleSheet(QStringLiteral("background-color: #FFFFFF; color: #5F5A52; border: none;"));
    m_bodyEdit->setStyleSheet(QStringLiteral("background-color: #FFFFFF; color: #1B1915;"));
    m_sourceView->setStyleSheet(QStringLiteral("background-color: #FFFFFF; color: #1B1915;"));
    m_headerSeparator->setStyleSheet(QStringLiteral("background-color: #CFC7BA; border: none;"));
    m_footerSeparator->setStyleSheet(QStringLiteral("background-color: #CFC7BA; border: none;"));
    // The palette is set as well, viewports included, so that areas filled from the palette rather
    // than from a sheet are white too.
    for (QWidget* w :
         {m_paperCard, m_pageWidget, m_headerContainer, m_bodyContainer, m_footerContainer,
          static_cast<QWidget*>(m_editorStack), static_cast<QWidget*>(m_headerEdit), static_cast<QWidget*>(m_bodyEdit),
          static_cast<QWidget*>(m_footerEdit), static_cast<QWidget*>(m_sourceView), m_headerEdit->viewport(),
          m_bodyEdit->viewport(), m_footerEdit->viewport(), m_sourceView->viewport()})
        whiteBackground(w);
}

// Runs once, from the constructor. Requests the widget cannot meet by itself are passed on signal
// to signal; the others end in its own methods.
void HtmlEditorWidget::connectSignals() {
    connect(m_sourceToggle, &QToolButton::toggled, this, &HtmlEditorWidget::toggleSourceMode);
    connect(m_toolbar, &HtmlEditorToolBar::newDocumentRequested, this, &HtmlEditorWidget::newDocumentRequested);
    connect(m_toolbar, &HtmlEditorToolBar::saveRequested, this, &HtmlEditorWidget::saveDocument);
    connect(m_toolbar, &HtmlEditorToolBar::savePdfRequested, this, &HtmlEditorWidget::savePdf);
    connect(m_toolbar, &HtmlEditorToolBar::importCommandsRequested, this, &HtmlEditorWidget::importCommands);
    connect(m_toolbar, &HtmlEditorToolBar::headerRequested, this, &HtmlEditorWidget::focusHeaderSection);
    connect(m_toolbar, &HtmlEditorToolBar::imagePanelRequested, this, &HtmlEditorWidget::imagePanelRequested);
    connect(m_toolbar, &HtmlEditorToolBar::voiceDictationRequested, this, &HtmlEditorWidget::voiceDictationRequested);
    connect(m_toolbar, &HtmlEditorToolBar::aiChatPanelRequested, this, &HtmlEditorWidget::aiChatPanelRequested);
    // Steps of ten percentage points; setZoom keeps the result within 25% and 200%.
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { setZoom(m_zoom - 0.1); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { setZoom(m_zoom + 0.1); });
    connect(m_zoom100, &QToolButton::clicked, this, [this] { setZoom(1.0); });
    connect(m_fullPage, &QToolButton::clicked, this, [this] { fitFullPage(); });
    // The height of these two bands follows their text, so each change lays the page out again.
    // The body needs no such connection: its size is fixed, and its changes lead to repagination
    // through connectController.
    connect(m_headerEdit->document(), &QTextDocument::contentsChanged, this, [this] { layoutPage(); });
    connect(m_footerEdit->document(), &QTextDocument::contentsChanged, this, [this] { layoutPage(); });
    connect(m_previousPage, &QToolButton::clicked, this, [this] { goToPage(m_currentPage - 1); });
    connect(m_nextPage, &QToolButton::clicked, this, [this] { goToPage(m_currentPage + 1); });
    // The handler gets the event itself and accepts it when it has dealt with the key.
    connect(m_bodyEdit, &HtmlTextEdit::keyPressed, this, [this](QKeyEvent* e) { pageBackOnBackspace(e); });
    // The editor that took the drop becomes active before the image goes in, so the toolbar and
    // the word count belong to that section.
    for (HtmlTextEdit* e : {m_headerEdit, m_bodyEdit, m_footerEdit})
        connect(e, &HtmlTextEdit::imageDropped, this, [this, e](const QString& path) {
            setActiveSection(e);
            insertImageFromPath(path);
        });
    // The panel counts pages from 1, as m_currentPage does. A number out of range is clamped by
    // the receiving method, and a bad order is refused by reorderPages.
    connect(m_pagePanel, &HtmlEditorPagePanel::pageSelected, this, [this](int page) { goToPage(page); });
    connect(m_pagePanel, &HtmlEditorPagePanel::addPageRequested, this, [this] { addPage(); });
    connect(m_pagePanel, &HtmlEditorPagePanel::removePageRequested, this, [this](int page) { removePage(page); });
    connect(m_pagePanel, &HtmlEditorPagePanel::copyPageRequested, this, [this](int page) { copyPage(page); });
    connect(m_pagePanel, &HtmlEditorPagePanel::pastePageRequested, this, [this] { pastePage(); });
    connect(m_pagePanel, &HtmlEditorPagePanel::duplicatePageRequested, this, [this](int page) { duplicatePage(page); });
    connect(m_pagePanel, &HtmlEditorPagePanel::pagesReordered, this,
            [this](const QList<int>& order) { reorderPages(order); });
    // Both signals are needed: the range grows when text overflows, and the value moves when the
    // editor follows its caret.
    for (QScrollBar* s : {m_bodyEdit->verticalScrollBar(), m_bodyEdit->horizontalScrollBar()}) {
        connect(s, &QScrollBar::rangeChanged, this, [this] { pinBodyScroll(); });
        connect(s, &QScrollBar::valueChanged, this, [this] { pinBodyScroll(); });
    }
    for (HtmlEditorController* c : {m_headerController, m_bodyController, m_footerController}) connectController(c);
}

// Wires one section's controller. The three share these lambdas, so each one compares its own
// controller with the body's or the active one to decide whether the report matters.
void HtmlEditorWidget::connectController(HtmlEditorController* c) {
    connect(c, &HtmlEditorController::htmlChanged, this, [this, c] {
        // While loading, the body may hold a page other than the one m_currentPage names, and
        // storing it would overwrite the wrong entry. The list is updated before the controls,
        // because thumbnails are drawn from the list.
        if (c == m_bodyController && !m_loading) {
            storeCurrentPage();
            refreshPageControls();
            scheduleRepaginate();
        }
        // Sits outside the condition, so changes in header and footer are announced too, with the
        // whole document as the text.
        emit htmlChanged(documentHtml());
    });
    // Reports of a section that is not active are dropped; setActiveSection sends that section's
    // state once it becomes active.
    connect(c, &HtmlEditorController::selectionChanged, this, [this, c](const SelectionState& s) {
        if (c == controllerOf(m_activeEditor)) emit selectionChanged(s);
    });
    // The word count follows the active section alone, so it shows the header's figures while the
    // header is being edited.
    connect(c, &HtmlEditorController::formatStateChanged, this, [this, c](const SelectionState& s) {
        if (c != controllerOf(m_activeEditor)) return;
        showWordCount(s);
        emit formatStateChanged(s);
    });
    connect(c, &HtmlEditorController::resourceRequested, this, &HtmlEditorWidget::resourceRequested);
}

bool HtmlEditorWidget::eventFilter(QObject* watched, QEvent* event) {
    // The stage gets its size after the widget's own resize when the widget
    // is first shown; a fitted page measured then would stay at the
    // smallest zoom.
    if (watched == m_stage->viewport() && event->type() == QEvent::Resize && m_fitFullPage) layoutPage();
    // The comparisons guarantee the type, which is what the cast relies on. The event is passed on
    // afterwards, so the editor still receives its focus.
    if (event->type() == QEvent::FocusIn &&
        (watched == m_headerEdit || watched == m_bodyEdit || watched == m_footerEdit))
        setActiveSection(static_cast<HtmlTextEdit*>(watched));
    return QWidget::eventFilter(watched, event);
}

// Outside fit mode the zoom stays as it is; layoutPage recomputes it from the stage size only
// while the page is fitted.
void HtmlEditorWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

// The host is kept as a plain pointer and handed to the three controllers, so it must stay alive
// while the widget uses it. With null, saveDocument returns without doing anything.
void HtmlEditorWidget::setEditorHost(IEditorHost* host) {
    m_host = host;
    for (HtmlEditorController* c : {m_headerController, m_bodyController, m_footerController}) c->setEditorHost(host);
}

// Builds a fresh engine from the kept repository and handler, so provider and handler can be set
// in either order. An engine given earlier to setCommandEngine is replaced.
void HtmlEditorWidget::setContextProvider(std::shared_ptr<IContextProvider> provider) {
    m_contextProvider = std::move(provider);
    setCommandEngine(std::make_shared<TextCommandEngine>(m_repository, m_actionHandler, m_contextProvider));
}

// The counterpart of setContextProvider: the provider set so far is carried into the new engine,
// and an engine set by hand is replaced here as well.
void HtmlEditorWidget::setActionHandler(std::shared_ptr<ICommandActionHandler> handler) {
    m_actionHandler = std::move(handler);
    setCommandEngine(std::make_shared<TextCommandEngine>(m_repository, m_actionHandler, m_contextProvider));
}

// The old adapters are deleted before new ones are made, so no editor has two at once. A null
// engine leaves the three sections without adapters, and activeCommandAdapter then returns null.
void HtmlEditorWidget::setCommandEngine(std::shared_ptr<TextCommandEngine> engine) {
    m_engine = std::move(engine);
    delete m_headerAdapter;
    delete m_bodyAdapter;
    delete m_footerAdapter;
    m_headerAdapter = m_bodyAdapter = m_footerAdapter = nullptr;
    if (!m_engine) return;
    m_headerAdapter = new TextCommandAdapter(m_headerEdit, m_engine, this);
    m_bodyAdapter = new TextCommandAdapter(m_bodyEdit, m_engine, this);
    m_footerAdapter = new TextCommandAdapter(m_footerEdit, m_engine, this);
}

// Anything but header or footer counts as the body. The result is null while no engine is set.
TextCommandAdapter* HtmlEditorWidget::activeCommandAdapter() const {
    if (m_activeEditor == m_headerEdit) return m_headerAdapter;
    if (m_activeEditor == m_footerEdit) return m_footerAdapter;
    return m_bodyAdapter;
}

// The body's controller is the answer for any other pointer, null included, so callers get a
// controller without checking.
HtmlEditorController* HtmlEditorWidget::controllerOf(HtmlTextEdit* editor) const {
    if (editor == m_headerEdit) return m_headerController;
    if (editor == m_footerEdit) return m_footerController;
    return m_bodyController;
}

HtmlTextEdit* HtmlEditorWidget::activeEditor() const {
    return m_activeEditor ? m_activeEditor : m_bodyEdit;
}

// ---- The document form ----

QString HtmlEditorWidget::documentHtml() const {
    // The shown page as its editor holds it now, typing not yet stored
    // included; the page list itself stays as it is.
    QStringList pages = m_pages.isEmpty() ? QStringList{kEmptyPage} : m_pages;
    // This method is const and cannot store the page, so it changes a copy of the list. The page
    // number is turned into an index and clamped: page 3 of 3 replaces entry 2.
    pages[std::clamp(m_currentPage - 1, 0, int(pages.size()) - 1)] = m_bodyController->html();
    return frameDocument(m_headerController->html(), pages, m_footerController->html());
}

HtmlEditorWidget::ParsedDocument HtmlEditorWidget::parseDocument(const QString& text) {
    return parseDocumentText(text);
}

// Replaces the whole content. Structured text fills header, pages and footer; any other text
// becomes the single body page, and header and footer are emptied so nothing of the former
// document stays.
void HtmlEditorWidget::loadDocument(const QString& text) {
    const ParsedDocument d = parseDocument(text);
    // Drops a running flow, whose remembered page and caret belong to the old text.
    m_cascading = false;
    // Held until the footer is loaded, so that the body's change reports neither store pages nor
    // queue passes while the list and the editor disagree.
    m_loading = true;
    m_headerController->setHtml(d.structured ? d.header : kEmptyPage);
    m_pages = d.pages;
    // With no page list in the text, the body part becomes page 1. The loop after it replaces
    // blank entries, so the list has at least one page and none of them blank.
    if (m_pages.isEmpty()) m_pages << (d.body.trimmed().isEmpty() ? kEmptyPage : d.body);
    for (QString& p : m_pages)
        if (p.trimmed().isEmpty()) p = kEmptyPage;
    m_currentPage = 1;
    // Every page passes once through the body editor, so that each is kept
    // as the editor exports it whether or not it is shown before the next
    // save: a document saved, reopened and saved again then gives the same
    // bytes. The editor's notices of these passing loads are held back;
    // page 1 is loaded last, as it is shown.
    {
        const QSignalBlocker quiet(m_bodyEdit);
        // Runs from the last page down to the second. With three pages, entries 2 and 1 pass
        // through the editor here and entry 0 is loaded below, after the blocker has gone.
        for (int i = int(m_pages.size()) - 1; i >= 1; --i) {
            m_bodyController->setHtml(m_pages[i]);
            m_pages[i] = m_bodyController->html();
        }
    }
    m_bodyController->setHtml(m_pages.first());
    m_footerController->setHtml(d.structured ? d.footer : kEmptyPage);
    // Must come before setHeaderFooterVisible: its layoutPage queues a repagination, and that
    // request would be ignored while loading.
    m_loading = false;
    // Needs both sections loaded, as it reads their content. A structured document whose header
    // and footer are both empty shows neither band.
    setHeaderFooterVisible(d.structured &&
                           (sectionHasContent(m_headerController) || sectionHasContent(m_footerController)));
    refreshPageControls();
}

// In source mode the text goes into the source view as it is and is parsed when that view is left;
// the page list keeps the former document until then.
void HtmlEditorWidget::setDocumentHtml(const QString& html) {
    if (m_sourceMode)
        m_sourceView->setPlainText(html);
    else
        loadDocument(html);
}

void HtmlEditorWidget::importCommands() {
    runAutoTextImport(this, m_engine.get());
}

// Writes to the known path, or asks for one on the first save. Without a host or its resource
// picker nothing happens, even when the path is already known.
void HtmlEditorWidget::saveDocument() {
    if (!m_host || !m_host->resourcePicker()) return;
    // Worked on as a copy. The member changes after a successful write, so a first save that fails
    // asks for the path again next time.
    QString path = m_documentPath;
    if (path.isEmpty()) {
        path = m_host->resourcePicker()->chooseDocumentSavePath();
        // A blank path means no file was chosen, and the save ends without a message.
        if (path.trimmed().isEmpty()) return;
    }
    // In source mode the text is saved exactly as typed there, without being parsed or normalised
    // first.
    const QString text = m_sourceMode ? m_sourceView->toPlainText() : documentHtml();
    if (m_host->writeTextFile(path, text)) {
        m_documentPath = path;
        emit documentSaved(path);
        return;
    }
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Aviso;
    m.titulo = language("Salvar Documento", "Save Document");
    m.texto = language("Nao foi possivel salvar o documento.", "Could not save the document.");
    m.botoes = CInteracaoUsuario::Ok;
    m.padrao = CInteracaoUsuario::Ok;
    mostrarMensagem(m);
}

// ---- Drawing helpers ----

QString HtmlEditorWidget::sectionStyleSheet(const QString& textColor) {
    // Gives 11 pt text, 115% line height and 10 pt below each paragraph; just the colour differs
    // between the sections that renderSectionHtml draws.
    return QStringLiteral(
               "body { color: %1; background-color: #FFFFFF; font-size: %2pt; } body, p { line-height: %3%; } p { "
               "margin-top: 0; margin-bottom: %4pt; }")
        .arg(textColor, QString::number(11), QString::number(115), QString::number(10));
}

void HtmlEditorWidget::renderSectionHtml(QPainter* painter, const QString& html, const QFont& font,
                                         const QString& textColor, const QRectF& rect) {
    // An area without width or height draws nothing, and neither does a null painter.
    if (!painter || rect.height() <= 0 || rect.width() <= 0) return;
    QTextDocument d;
    d.setDefaultFont(font);
    // Has to precede setHtml, since the default sheet is applied while the HTML is parsed and does
    // not change text already loaded.
    d.setDefaultStyleSheet(sectionStyleSheet(textColor));
    // Replaces Qt's default margin of 4, so the text starts exactly at the rectangle's corner.
    d.setDocumentMargin(0);
    d.setHtml(html.trimmed().isEmpty() ? kEmptyPage : html);
    // The width wraps the lines. Text beyond the height falls on a further page of this document
    // and is left out by the clip rectangle given to drawContents.
    d.setPageSize(rect.size());
    // The translation is undone at the end, so the caller can draw the next section in the same
    // sheet coordinates.
    painter->save();
    painter->translate(rect.topLeft());
    d.drawContents(painter, QRectF(0, 0, rect.width(), rect.height()));
    painter->restore();
}

bool HtmlEditorWidget::sectionHasContent(HtmlEditorController* controller) {
    return controller && holdsContent(controller->html());
}

// ---- Pages, zoom, the active section and the source view ----

void HtmlEditorWidget::layoutPage() {
    // Computes every measure of the sheet and the zoom from the screen, the band contents and the
    // viewport. It is called for resizes, zooming, band changes and footer activity, and ends by
    // queuing a repagination because the body's height may differ.
    if (!m_paperCard || !m_stage || !m_paperProxy) return;
    QScreen* screen = window()->windowHandle() ? window()->windowHandle()->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The screen's logical resolution sets how many pixels a millimetre takes; without any screen
    // it counts as 96 dpi.
    const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
    const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
    // An A4 sheet, 210 x 297 mm. At 96 dpi it is 793.7 x 1122.5 px, rounded to 794 x 1123 for the
    // card; the margin m is one inch, 96 px, and the smallest band b is 20 mm, 76 px.
    const double sheetW = dpiX * 210 / 25.4;
    const double sheetH = dpiY * 297 / 25.4;
    const int m = std::max(1, int(std::lround(dpiX)));
    const int b = std::max(1, int(std::lround(dpiX * 20 / 25.4)));

    // Takes the smaller of the two ratios so the whole sheet fits. A viewport of 1048 x 836 leaves
    // 1000 x 800; the ratios are 1.26 and 0.71, so the zoom becomes 0.71. A very small stage stops
    // at 0.25 and a very large one at 2.
    if (m_fitFullPage) {
        const QSize viewport = m_stage->viewport() ? m_stage->viewport()->size() : size();
        const double w = std::max(1, viewport.width() - 48);
        const double h = std::max(1, viewport.height() - 36);
        m_zoom = std::clamp(std::min(w / sheetW, h / sheetH), 0.25, 2.0);
    }
    const int cardW = std::max(1, int(std::lround(sheetW)));
    const int cardH = std::max(1, int(std::lround(sheetH)));
    m_paperCard->setFixedSize(cardW, cardH);
    const int hf = m_headerFooterShown ? m : 0;
    m_headerContainer->layout()->setContentsMargins(hf, 0, hf, 0);
    m_footerContainer->layout()->setContentsMargins(hf, 0, hf, 0);
    m_bodyContainer->layout()->setContentsMargins(m, m_headerFooterShown ? 0 : m, m, m);

    // An empty footer takes no height unless the caret is in it, and the body gets the space.
    // setActiveSection therefore calls this method when the footer becomes active or stops being
    // so.
    const bool footerInUse =
        m_headerFooterShown && (sectionHasContent(m_footerController) || m_activeEditor == m_footerEdit);
    // A band grows with its text but does not fall below b. At 96 dpi a text height of 40 gives
    // 76, and one of 120.3 gives 121 + 2 = 123.
    const auto band = [b](HtmlTextEdit* e) {
        return std::max(b, int(std::ceil(e->document()->documentLayout()->documentSize().height())) + 2);
    };
    const int t = m_headerFooterShown ? band(m_headerEdit) : 0;
    const int u = footerInUse ? band(m_footerEdit) : 0;
    // The text width between the side margins, 794 - 192 = 602 px at 96 dpi. Separators, text
    // wrapping and the repagination use this same value.
    const int c = std::max(1, cardW - 2 * m);
    m_headerContainer->setFixedHeight(t);
    m_headerSeparator->setFixedWidth(c);
    m_footerSeparator->setFixedWidth(c);
    m_footerContainer->setFixedHeight(u);
    // What the bands leave of the sheet. At 96 dpi, with a 76 px header and no footer, this is
    // 1123 - 76 = 1047, and less the bottom margin of 96 the body editor gets 951 px.
    const int a = std::max(1, cardH - (footerInUse ? u : 0) - (m_headerFooterShown ? t : m));
    m_bodyContainer->setFixedHeight(a);
    const QMargins bm = m_bodyContainer->layout()->contentsMargins();
    const int bodyH = std::max(1, a - bm.top() - bm.bottom());
    m_bodyEdit->setFixedHeight(bodyH);
    // The wrap width is set on the document itself, so repaginate can recognise this layout as
    // usable when its width equals m_bodyWidth.
    m_bodyEdit->document()->setTextWidth(c);
    // Height and width are kept for repaginate, which decides from them where a page is full.
    m_bodyHeight = bodyH;
    m_bodyWidth = c;
    m_headerEdit->document()->setDocumentMargin(4);
    m_bodyEdit->document()->setDocumentMargin(0);
    m_footerEdit->document()->setDocumentMargin(4);
    m_sourceView->document()->setDocumentMargin(m);

    // The view stays unscaled, and the zoom is put on the two scene items instead.
    m_stage->resetTransform();
    m_paperProxy->resize(m_paperCard->size());
    m_paperProxy->setScale(m_zoom);
    // The backing has the card's unscaled size and the same scale and position, so it lies exactly
    // behind the card at every zoom.
    m_paperBacking->setRect(QRectF(QPointF(0, 0), QSizeF(m_paperCard->size())));
    m_paperBacking->setScale(m_zoom);
    const QRectF bounds = m_paperProxy->sceneBoundingRect();
    // Adds the same border right of and below the sheet as the offset puts left of and above it.
    // At zoom 0.5 the 794 px card ends at 24 + 397 = 421, and the scene is 445 wide.
    m_scene->setSceneRect(0, 0, bounds.right() + 24, bounds.bottom() + 18);
    pinBodyScroll();
    scheduleRepaginate();
    updateZoomControls();
}

// Fit mode must end before layoutPage runs, or the zoom set here would be computed anew from the
// viewport. Values are held between 0.25 and 2: zooming out from 0.3 asks for 0.2 and gets 0.25.
void HtmlEditorWidget::setZoom(double factor) {
    m_fitFullPage = false;
    m_zoom = factor > 2.0 ? 2.0 : (factor <= 0.25 ? 0.25 : factor);
    const QSignalBlocker block(m_fullPage);
    m_fullPage->setChecked(false);
    layoutPage();
}

// A click on the button while it is checked unchecks it before this runs, so the check is restored
// here: it shows that fit mode is on.
void HtmlEditorWidget::fitFullPage() {
    m_fitFullPage = true;
    if (!m_fullPage->isChecked()) {
        const QSignalBlocker block(m_fullPage);
        m_fullPage->setChecked(true);
    }
    layoutPage();
}

// The label rounds, so a fitted zoom of 0.713 shows as 71%. The buttons are off at the limits that
// setZoom and layoutPage enforce.
void HtmlEditorWidget::updateZoomControls() {
    m_zoomLabel->setText(QStringLiteral("%1%").arg(std::lround(m_zoom * 100)));
    m_zoomOut->setEnabled(m_zoom > 0.25);
    m_zoomIn->setEnabled(m_zoom < 2.0);
}

// Copies the body editor's text into the entry m_currentPage names, so call it before changing
// that number. It does nothing while loading, when the editor may hold another page.
void HtmlEditorWidget::storeCurrentPage() {
    if (m_loading || !m_bodyController) return;
    if (m_pages.isEmpty()) m_pages << kEmptyPage;
    m_pages[std::clamp(m_currentPage - 1, 0, int(m_pages.size()) - 1)] = m_bodyController->html();
}

// Loads the page m_currentPage names into the body. It does not save what the editor held, so
// callers store first and then set the number.
void HtmlEditorWidget::showCurrentPage() {
    if (m_pages.isEmpty()) m_pages << kEmptyPage;
    m_currentPage = std::clamp(m_currentPage, 1, int(m_pages.size()));
    m_loading = true;
    const QString page = m_pages[m_currentPage - 1];
    m_bodyController->setHtml(page.trimmed().isEmpty() ? kEmptyPage : page);
    // Cleared before the repagination is queued, since scheduleRepaginate ignores requests made
    // while loading.
    m_loading = false;
    pinBodyScroll();
    refreshPageControls();
    scheduleRepaginate();
}

// Accepts any number and clamps it, so "previous" on page 1 stays on page 1.
void HtmlEditorWidget::goToPage(int page) {
    // A page the clinician goes to is where the next passes start from.
    m_cascading = false;
    if (m_pages.isEmpty()) m_pages << kEmptyPage;
    const int target = std::clamp(page, 1, int(m_pages.size()));
    // Staying on the same page does not reload it, which leaves the caret and the undo history of
    // the editor alone.
    if (target == m_currentPage) {
        refreshPageControls();
        return;
    }
    // Has to come before the number changes; afterwards the old page's text would be written over
    // the target's.
    storeCurrentPage();
    m_currentPage = target;
    showCurrentPage();
    setActiveSection(m_bodyEdit);
}

// Makes Backspace at the very start of a page step back to the end of the previous one. No text is
// deleted and the pages are not joined. With a selection, a modifier, on page 1 or elsewhere in
// the text, the key is left to the editor.
void HtmlEditorWidget::pageBackOnBackspace(QKeyEvent* event) {
    const QTextCursor c = m_bodyEdit->textCursor();
    if (event->key() != Qt::Key_Backspace || event->modifiers() != Qt::NoModifier || m_currentPage <= 1 ||
        c.hasSelection() || c.position() != 0)
        return;
    goToPage(m_currentPage - 1);
    m_bodyEdit->moveCursor(QTextCursor::End);
    m_bodyEdit->setFocus();
    // Marks the key as handled, so it does not go on to delete text at the new caret position.
    event->accept();
}

// Queues one pass for when control returns to the event loop, so a burst of changes leads to a
// single pass. Requests made while loading, during a pass or in source mode are dropped.
void HtmlEditorWidget::scheduleRepaginate() {
    if (m_repaginationPending || m_loading || m_repaginating || m_sourceMode) return;
    m_repaginationPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so that the pass itself can queue the next one.
        m_repaginationPending = false;
        // The state is checked again because a load or a switch to source mode may have come
        // between the request and this call.
        if (m_loading || m_repaginating || m_sourceMode || m_bodyHeight <= 0) {
            m_cascading = false;
            return;
        }
        // True from the first pass of a chain to its last. The page and caret are noted once, as
        // later passes have already moved on to other pages.
        if (!m_cascading) {
            // Where the clinician is typing when the text starts to flow.
            m_cascading = true;
            m_homePage = m_currentPage;
            m_homeCaret = m_bodyEdit->textCursor().position();
        }
        // The pass edits the body, and those edits report changes that ask for another pass; this
        // flag turns such requests away.
        m_repaginating = true;
        const bool moved = repaginate();
        m_repaginating = false;
        // One pass empties the overflow of one page into the next, which may overflow in turn.
        // Another pass is queued until one moves nothing, and the event loop runs in between.
        if (moved) {
            emit htmlChanged(documentHtml());
            scheduleRepaginate();
            return;
        }
        m_cascading = false;
        // The passes show the page the text went to; a clinician typing
        // above the overflow point goes back to the same place, since
        // nothing before that point moved.
        if (m_homePage != m_currentPage && m_homePage >= 1 && m_homePage <= m_pages.size()) {
            // Stores the page the flow ended on and loads the one left behind. This queues one
            // more pass, which starts a new chain from the home page.
            goToPage(m_homePage);
            QTextCursor c = m_bodyEdit->textCursor();
            // characterCount includes the closing paragraph mark, so the last valid caret position
            // is one less; an empty document counts 1 and gives 0.
            c.setPosition(std::min(m_homeCaret, m_bodyEdit->document()->characterCount() - 1));
            m_bodyEdit->setTextCursor(c);
            m_bodyEdit->setFocus();
        }
    });
}

// Moves the paragraphs that overflow the current page to the next one and shows that page. Returns
// true when text moved and false when the page fits or cannot be broken; scheduleRepaginate
// repeats it on that answer.
bool HtmlEditorWidget::repaginate() {
    if (m_pages.isEmpty() || m_bodyWidth <= 0) return false;
    QTextDocument* real = m_bodyEdit->document();
    // The body's own layout, when it is at the body's width, is the copy's:
    // laying out a long paste a second time is most of a pass's work.
    const bool ownLayout =
        m_onePassPagination && real->textWidth() == m_bodyWidth && real->defaultFont() == m_bodyEdit->font();
    QTextDocument scratch;
    QTextDocument& copy = ownLayout ? *real : scratch;
    // Otherwise the page is laid out in a separate document read from the exported HTML, with
    // font, style sheet and margin set before the text so that it breaks as the body does.
    if (!ownLayout) {
        copy.setDefaultFont(m_bodyEdit->font());
        copy.setDefaultStyleSheet(real->defaultStyleSheet());
        copy.setDocumentMargin(real->documentMargin());
        copy.setHtml(m_bodyController->html());
        copy.setTextWidth(m_bodyWidth);
    }
    // Three pixels of tolerance: with a body height of 951, a paragraph ending at 953 stays and
    // one ending at 955 moves. Paragraphs are moved whole, not split between pages.
    const double limit = m_bodyHeight + 3;
    QTextBlock overflow;
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next())
        if (copy.documentLayout()->blockBoundingRect(b).bottom() > limit) {
            overflow = b;
            break;
        }
    // A paragraph taller than a page cannot move: it stays where it is.
    if (!overflow.isValid() || copy.documentLayout()->blockBoundingRect(overflow).top() <= 3) {
        // The page is stored even when nothing moves, so the list matches the editor at the end of
        // a chain.
        storeCurrentPage();
        return false;
    }
    // Block numbers are the link between the two documents: the break is found in the measured one
    // and the text is cut from the real one.
    const QTextBlock start = real->findBlockByNumber(overflow.blockNumber());
    if (!start.isValid()) return false;
    QTextCursor moving(real);
    moving.setPosition(start.position());
    moving.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // The fragment is a copy, so it survives both the removal below and the loading of the next
    // page into this same document.
    const QTextDocumentFragment fragment = moving.selection();
    if (fragment.isEmpty()) return false;
    // A caret inside the moved text goes with it.
    const int caret = m_bodyEdit->textCursor().position();
    // The caret as an offset into the moved text, or -1 when it stays behind. With the moved text
    // starting at 500, a caret at 512 gives 12.
    const int followed = caret >= start.position() ? caret - start.position() : -1;
    // The paragraph break before the moved text goes too: an empty last
    // paragraph left behind would itself overflow with nothing to move and
    // stop the text above it from flowing on.
    moving.setPosition(start.position() - 1);
    moving.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    moving.beginEditBlock();
    moving.removeSelectedText();
    moving.endEditBlock();
    // Saves the shortened page before the body is reused for the next one.
    storeCurrentPage();

    // The 1-based number of this page is also the 0-based index of the next: from page 2 of 3 this
    // is entry 2, the third page.
    const int next = m_currentPage;
    // When no page follows, the whole remainder is split into new pages in one go. Where pages do
    // follow, the text has to join what they hold, one pass at a time.
    if (next >= m_pages.size() && m_onePassPagination) {
        flowIntoNewPages(fragment, followed);
        return true;
    }
    if (next >= m_pages.size()) m_pages << kEmptyPage;
    // Stays set past the end of this block; showMovedText clears it once the list, the page number
    // and the caret agree again.
    m_loading = true;
    const QString page = m_pages[next];
    m_bodyController->setHtml(page.trimmed().isEmpty() ? kEmptyPage : page);
    QTextCursor c(real);
    // Into a page that holds text the moved paragraphs go as paragraphs of
    // their own: inserted at its start, the last of them would run into
    // the page's first one.
    if (!real->toPlainText().isEmpty() || real->toHtml().contains(QLatin1String("<img"), Qt::CaseInsensitive)) {
        // Puts an empty paragraph in front of the page's text and steps back into it, so the last
        // moved paragraph ends there.
        c.insertBlock();
        c.movePosition(QTextCursor::Start);
    }
    c.insertFragment(fragment);
    // The fragment begins at position 0 of the new page, so the offset noted before the cut is the
    // caret's position here.
    if (followed >= 0) c.setPosition(std::min(followed, real->characterCount() - 1));
    // Written directly, because storeCurrentPage does nothing while loading.
    m_pages[next] = m_bodyController->html();
    m_currentPage = next + 1;
    showMovedText(c, followed >= 0);
    return true;
}

// Closes a move: the body, the list and m_currentPage must already agree, as loading ends here.
// When the caret went along, the new place becomes the home of the chain, so the last pass does
// not bring the writer back to the old page.
void HtmlEditorWidget::showMovedText(const QTextCursor& caret, bool followed) {
    m_bodyEdit->setTextCursor(caret);
    m_loading = false;
    if (followed) {
        m_homePage = m_currentPage;
        m_homeCaret = caret.position();
    }
    pinBodyScroll();
    refreshPageControls();
    setActiveSection(m_bodyEdit);
    m_bodyEdit->setFocus();
}

namespace {

/// The first paragraph of `d` whose bottom passes `limit`, invalid when
/// everything fits.
QTextBlock overflowBlock(const QTextDocument& d, double limit) {
    // The same test as in repaginate. Both must agree, or new pages would break at other places
    // than passes would break them.
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        if (d.documentLayout()->blockBoundingRect(b).bottom() > limit) return b;
    return QTextBlock();
}

}  // namespace

// Called by repaginate once the current page is cut and stored and no page follows it. The
// fragment is the whole moved text, and followed is the caret's offset in it, or -1. It ends with
// one of the new pages on show.
void HtmlEditorWidget::flowIntoNewPages(const QTextDocumentFragment& fragment, int followed) {
    // The moved text goes onto new pages at the end. Pass by pass, each new
    // page would take the whole remainder and move on what overflows it:
    // n pages laid out n times each. Here each page alone is laid out once,
    // from its first paragraph to a little past where the last page broke,
    // and breaks exactly where a pass would break it, so the pages come out
    // the same.
    QTextDocument* real = m_bodyEdit->document();
    // Gives a document the body's font, style sheet, margin and width, so it measures like the
    // body.
    const auto scratch = [&](QTextDocument& d) {
        d.setDefaultFont(m_bodyEdit->font());
        d.setDefaultStyleSheet(real->defaultStyleSheet());
        d.setDocumentMargin(real->documentMargin());
        d.setTextWidth(m_bodyWidth);
    };
    // A new page is the body's empty page with the moved text put into it;
    // its first paragraph keeps that page's default format.
    m_loading = true;
    m_bodyController->setHtml(kEmptyPage);
    m_loading = false;
    // Each trial starts from a fresh copy of this document, so no text of an earlier trial is left
    // in it.
    const std::unique_ptr<QTextDocument> emptyPage(real->clone());
    QTextDocument rest;  // holds the moved text; never laid out
    QTextCursor(&rest).insertFragment(fragment);
    const double limit = m_bodyHeight + 3;
    // Has one entry more than the page list: a page's end is known when the next start is found,
    // and the last page is built after the loop.
    std::vector<int> starts{0};  // the first block number of every page
    QStringList pages;           // the HTML of every page but the last
    int take = 16;               // blocks tried for a page: the last page's count and a few more
    // One turn per page. The inner loop lays out the next few paragraphs and takes more until
    // something overflows or the text ends.
    while (true) {
        const QTextBlock first = rest.findBlockByNumber(starts.back());
        int found = -1;
        QTextDocument page;
        while (true) {
            // Stops at the last paragraph there is. Starting at 40 with 16 to try and 50 in all,
            // the trial runs from 40 to 49.
            QTextBlock last = rest.findBlockByNumber(std::min(first.blockNumber() + take, rest.blockCount()) - 1);
            QTextCursor c(&rest);
            c.setPosition(first.position());
            // A block's length counts its closing mark; leaving that out keeps an empty extra
            // paragraph from being selected.
            c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            // A pass measures the page as its HTML reads back, not as the
            // fragment went in (an empty or list paragraph differs).
            const std::unique_ptr<QTextDocument> in(emptyPage->clone());
            scratch(*in);
            QTextCursor(in.get()).insertFragment(c.selection());
            page.clear();
            scratch(page);
            page.setHtml(in->toHtml());
            // Text that cannot join the empty page's paragraph (a list) goes
            // after it: the page then has paragraphs before the moved ones.
            const int before = in->blockCount() - (last.blockNumber() - first.blockNumber() + 1);
            // Measured on the document read back from HTML, not on the one the fragment went into.
            const QTextBlock o = overflowBlock(page, limit);
            if (o.isValid()) {
                // A first paragraph taller than a page stops the flow.
                if (page.documentLayout()->blockBoundingRect(o).top() > 3 && o.blockNumber() > before) {
                    // Turns a paragraph number of the trial page into one of the whole text. If
                    // the page starts at 40 and has one paragraph of its own in front, an overflow
                    // at 4 gives 40 + 4 - 1 = 43.
                    found = first.blockNumber() + o.blockNumber() - before;
                    // Cuts the trial page from the mark before the overflowing paragraph to its
                    // end, as repaginate cuts the real one. What is left is the finished page.
                    QTextCursor cut(&page);
                    cut.setPosition(o.position() - 1);
                    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
                    cut.removeSelectedText();
                }
                break;
            }
            // The text ended without overflowing, so this is the last page, and found stays -1.
            if (!last.next().isValid()) break;
            // Too few paragraphs to fill the page: the trial is repeated with twice as many, 16,
            // then 32, then 64.
            take *= 2;
        }
        // Ends the split when there is no further break. A break before or at the page's own start
        // would never advance, so going on only past it is what makes the loop finish.
        if (found <= starts.back()) break;
        // Pages of one text tend to hold similar numbers of paragraphs. After a page that took 13,
        // the next trial starts with 16 and often fits the first time.
        take = found - starts.back() + 3;
        starts.push_back(found);
        pages << page.toHtml();
    }

    // The caret inside the moved text goes to the page it lands on.
    int caretPage = int(starts.size()) - 1;
    int caretOffset = -1;
    if (followed >= 0) {
        // Looks from the last page back for the first one starting at or before the caret. With
        // pages starting at 0, 900 and 1800, an offset of 1000 lands on the second, 100 characters
        // in.
        for (int i = int(starts.size()) - 1; i >= 0; --i)
            if (rest.findBlockByNumber(starts[i]).position() <= followed) {
                caretPage = i;
                caretOffset = followed - rest.findBlockByNumber(starts[i]).position();
                break;
            }
    }
    // Set while the list grows and the body is refilled; showMovedText clears it.
    m_loading = true;
    // The page count before the new ones are added, used below to number them.
    const int firstNew = m_pages.size();
    m_pages << pages;
    {
        QTextCursor c(&rest);
        c.setPosition(rest.findBlockByNumber(starts.back()).position());
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        // The last page is built in the body itself and exported by the controller; the finished
        // ones come straight from the trial documents.
        m_bodyController->setHtml(kEmptyPage);
        QTextCursor(real).insertFragment(c.selection());
        m_pages << m_bodyController->html();
    }
    // With 2 pages before and the caret on the second new one, this gives 2 + 1 + 1 = 4.
    m_currentPage = firstNew + caretPage + 1;
    // The body already holds the last page, so a load is needed just when the caret is on an
    // earlier one.
    if (m_currentPage != m_pages.size()) m_bodyController->setHtml(m_pages[m_currentPage - 1]);
    QTextCursor c(real);
    c.setPosition(caretOffset >= 0 ? std::min(caretOffset, real->characterCount() - 1) : real->characterCount() - 1);
    showMovedText(c, caretOffset >= 0);
}

// Called after layouts and page loads and whenever a body scroll bar moves. The signals are
// blocked because changing the value would otherwise call this method again.
void HtmlEditorWidget::pinBodyScroll() {
    for (QScrollBar* s : {m_bodyEdit->verticalScrollBar(), m_bodyEdit->horizontalScrollBar()}) {
        const QSignalBlocker block(s);
        s->setValue(s->minimum());
    }
}

void HtmlEditorWidget::showWordCount(const SelectionState& s) {
    m_wordCountLabel->setText(
        language("%1 palavras | %2 caracteres", "%1 words | %2 characters").arg(s.wordCount).arg(s.characterCount));
}

// Switches what the toolbar commands and the status texts refer to. Null and the section already
// active are ignored, so repeated focus events cost nothing.
void HtmlEditorWidget::setActiveSection(HtmlTextEdit* editor) {
    if (!editor || editor == m_activeEditor) return;
    HtmlTextEdit* previous = m_activeEditor;
    // Changed before the signals go out, so that listeners asking for the active editor get the
    // new one.
    m_activeEditor = editor;
    m_toolbar->setController(controllerOf(editor));
    // Sent right away: the new section may not report anything until its text or selection
    // changes, and the old section's figures would stay until then.
    const SelectionState s = editor->selectionState();
    showWordCount(s);
    emit selectionChanged(s);
    emit formatStateChanged(s);
    // An empty footer has height only while active, so gaining or losing it changes the page's
    // measures.
    if (previous == m_footerEdit || editor == m_footerEdit) layoutPage();
}

// Shows or hides both bands together. The flag is set before layoutPage, which reads it to divide
// the sheet.
void HtmlEditorWidget::setHeaderFooterVisible(bool shown) {
    const bool wasShown = m_headerFooterShown;
    m_headerFooterShown = shown;
    for (QWidget* w :
         {m_headerContainer, static_cast<QWidget*>(m_headerEdit), static_cast<QWidget*>(m_headerSeparator),
          static_cast<QWidget*>(m_footerSeparator), m_footerContainer, static_cast<QWidget*>(m_footerEdit)})
        w->setVisible(shown);
    // A hidden section must not stay active, or toolbar commands would change text nobody can see.
    if (wasShown && !shown && (m_activeEditor == m_headerEdit || m_activeEditor == m_footerEdit)) {
        setActiveSection(m_bodyEdit);
        m_bodyEdit->setFocus();
    }
    layoutPage();
}

void HtmlEditorWidget::focusHeaderSection() {
    // Comes first, because leaving source mode reloads the document and hides an empty header
    // again; the bands are shown after that.
    if (m_sourceMode) toggleSourceMode(false);
    setHeaderFooterVisible(true);
    layoutPage();
    setActiveSection(m_headerEdit);
    m_headerEdit->moveCursor(QTextCursor::End);
    // The scrolling waits for the event loop, so that the pending layout of the newly shown bands
    // has been done and the header's position is final.
    QTimer::singleShot(0, this, [this] {
        if (!m_stage || !m_paperProxy || !m_paperCard || !m_headerContainer) return;
        // Goes from the header's place on the card to scene coordinates; the proxy's mapping takes
        // the zoom into account.
        const QRectF r = m_paperProxy->mapRectToScene(
            QRectF(m_headerContainer->mapTo(m_paperCard, QPoint(0, 0)), m_headerContainer->size()));
        m_stage->ensureVisible(r.adjusted(0, -24, 0, 24), 40, 40);
        m_headerEdit->setFocus();
    });
}

// Also called directly, not just by the button, so the button is set here with its signal blocked
// to avoid a second run.
void HtmlEditorWidget::toggleSourceMode(bool enabled) {
    m_sourceMode = enabled;
    {
        const QSignalBlocker block(m_sourceToggle);
        m_sourceToggle->setChecked(enabled);
    }
    m_toolbar->setFormattingEnabled(!enabled);
    if (enabled) {
        // Takes the page on show from its editor, so typing not yet stored appears in the source
        // as well.
        m_sourceView->setPlainText(documentHtml());
        m_editorStack->setCurrentWidget(m_sourceView);
        return;
    }
    // The text is parsed anew even when it was not edited, so the document reopens on page 1. The
    // mode flag is already off here, which lets the repagination be queued.
    loadDocument(m_sourceView->toPlainText());
    m_editorStack->setCurrentWidget(m_pageWidget);
    setActiveSection(m_bodyEdit);
}

// Also restores the basic rule that there is at least one page and that the current number lies
// within the list. The panel gets the thumbnails at hand now and newer ones once the timer has
// fired.
void HtmlEditorWidget::refreshPageControls() {
    if (m_pages.isEmpty()) m_pages << kEmptyPage;
    m_currentPage = std::clamp(m_currentPage, 1, int(m_pages.size()));
    m_pageLabel->setText(language("%1 de %2", "%1 of %2").arg(m_currentPage).arg(m_pages.size()));
    m_previousPage->setEnabled(m_currentPage > 1);
    m_nextPage->setEnabled(m_currentPage < m_pages.size());
    m_pagePanel->setPages(m_pages.size(), m_currentPage, m_thumbnails);
    m_pagePanel->setPasteEnabled(!m_copiedPage.isEmpty());
    if (!m_thumbnailTimer) {
        m_thumbnailTimer = new QTimer(this);
        m_thumbnailTimer->setSingleShot(true);
        m_thumbnailTimer->setInterval(300);
        connect(m_thumbnailTimer, &QTimer::timeout, this, [this] { refreshThumbnails(); });
    }
    // Starting a running timer begins its 300 ms again, so steady typing draws no thumbnails until
    // it pauses.
    m_thumbnailTimer->start();
}

// Draws again just the pages whose look may have changed. The key joins the band visibility,
// header, footer and page HTML, so an edit in the header renews each thumbnail and an edit in one
// page renews that one.
void HtmlEditorWidget::refreshThumbnails() {
    if (!m_pagePanel) return;
    // One substitution, so a "%" inside the HTML stays as it is.
    const QString prefix = QStringLiteral("%1|%2|%3|")
                               .arg(m_headerFooterShown ? QStringLiteral("1") : QStringLiteral("0"),
                                    m_headerController->html(), m_footerController->html());
    // A changed page count must reach the panel even if no picture has to be drawn. Both lists are
    // then brought to the length of the page list.
    bool changed = m_thumbnails.size() != m_pages.size();
    while (m_thumbnails.size() > m_pages.size()) m_thumbnails.removeLast();
    while (m_thumbnailKeys.size() > m_pages.size()) m_thumbnailKeys.removeLast();
    while (m_thumbnails.size() < m_pages.size()) m_thumbnails << QPixmap();
    while (m_thumbnailKeys.size() < m_pages.size()) m_thumbnailKeys << QString();
    for (int i = 0; i < m_pages.size(); ++i) {
        const QString key = prefix + m_pages[i];
        // Keys belong to positions, not to pages: after a page is inserted, the ones behind it no
        // longer match and are drawn again unless their content is the same.
        if (key == m_thumbnailKeys[i] && !m_thumbnails[i].isNull()) continue;
        m_thumbnails[i] = renderPageThumbnail(i, QSize(232, 328));
        m_thumbnailKeys[i] = key;
        changed = true;
    }
    if (changed) m_pagePanel->setPages(m_pages.size(), m_currentPage, m_thumbnails);
}

QPixmap HtmlEditorWidget::renderPageThumbnail(int index, const QSize& size) const {
    // An index outside the list or an empty size gives a null picture, which refreshThumbnails
    // treats as not yet drawn.
    if (index < 0 || index >= m_pages.size() || size.isEmpty()) return QPixmap();
    // A sheet at 96 dpi whatever the screen, so thumbnails look alike.
    const double sheetW = 793.70;
    const double sheetH = 1122.52;
    // The text width between two margins of 96, that is 793.70 - 192 = 601.70.
    const double w = std::max(1.0, sheetW - 192);
    // 20 mm at 96 dpi. The bands have this fixed height here, whereas layoutPage lets them grow
    // with their text.
    const double band = 75.59;
    const double hb = m_headerFooterShown ? band : 0;
    const double fb = m_headerFooterShown && sectionHasContent(m_footerController) ? band : 0;
    // Drawn straight at the thumbnail's size: a whole sheet drawn and then
    // scaled down costs as much again for every page.
    const QSize target = QSize(794, 1123).scaled(size, Qt::KeepAspectRatio);
    QPixmap sheet(target);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on drawing uses sheet pixels, and the painter shrinks them to the thumbnail.
    p.scale(target.width() / 794.0, target.height() / 1123.0);
    const QString margin = QStringLiteral("#5F5A52");
    if (m_headerFooterShown)
        renderSectionHtml(&p, m_headerController->html(), m_headerEdit->font(), margin,
                          QRectF(96, 0, w, std::max(1.0, hb)));
    const double top = m_headerFooterShown ? hb : 96;
    // The body lies between the top margin or header and the bottom margin, above a footer in use.
    // Without bands it is 1122.52 - 96 - 96 = 930.52 high, and with both 1122.52 - 75.59 - 75.59 -
    // 96 = 875.34.
    renderSectionHtml(&p, m_pages[index], m_bodyEdit->font(), QStringLiteral("#1B1915"),
                      QRectF(96, top, w, std::max(1.0, (fb > 0 ? sheetH - fb : sheetH) - top - 96)));
    if (fb > 0)
        renderSectionHtml(&p, m_footerController->html(), m_footerEdit->font(), margin,
                          QRectF(96, sheetH - fb, w, std::max(1.0, fb)));
    // The painter has to let go of the picture before it is returned.
    p.end();
    return sheet;
}

// ---- Page operations of the page panel ----

void HtmlEditorWidget::addPage() {
    storeCurrentPage();
    if (m_pages.isEmpty()) m_pages << kEmptyPage;
    // The current page's number is the index just behind it: on page 2 of 4 the empty page goes in
    // at entry 2 and becomes page 3.
    m_pages.insert(m_currentPage, kEmptyPage);
    ++m_currentPage;
    showCurrentPage();
    emit htmlChanged(documentHtml());
}

// The last remaining page cannot be removed. Afterwards the page that moved into the gap is shown,
// or the new last one: removing page 4 of 4 shows page 3.
void HtmlEditorWidget::removePage(int page) {
    storeCurrentPage();
    if (m_pages.size() < 2) return;
    const int index = std::clamp(page - 1, 0, int(m_pages.size()) - 1);
    m_pages.removeAt(index);
    m_currentPage = std::max(1, std::min(index + 1, int(m_pages.size())));
    showCurrentPage();
    emit htmlChanged(documentHtml());
}

// Stores first, so that copying the page on show includes its latest text. The refresh then turns
// pasting on in the panel.
void HtmlEditorWidget::copyPage(int page) {
    storeCurrentPage();
    if (m_pages.isEmpty()) return;
    m_copiedPage = m_pages[std::clamp(page - 1, 0, int(m_pages.size()) - 1)];
    refreshPageControls();
}

// Inserts behind the current page and shows the copy. The copied page is kept, so it can be pasted
// again.
void HtmlEditorWidget::pastePage() {
    if (m_copiedPage.isEmpty()) return;
    storeCurrentPage();
    m_pages.insert(std::min(m_currentPage, int(m_pages.size())), m_copiedPage);
    ++m_currentPage;
    showCurrentPage();
    emit htmlChanged(documentHtml());
}

// Puts the copy right behind its original and shows it: duplicating page 2, entry 1, inserts at
// entry 2 and goes to page 3.
void HtmlEditorWidget::duplicatePage(int page) {
    storeCurrentPage();
    if (m_pages.isEmpty()) return;
    const int index = std::clamp(page - 1, 0, int(m_pages.size()) - 1);
    m_pages.insert(index + 1, m_pages[index]);
    m_currentPage = index + 2;
    showCurrentPage();
    emit htmlChanged(documentHtml());
}

// The list names the old page numbers in their new order, so {3, 1, 2} puts the third page first.
// It must name each page exactly once.
void HtmlEditorWidget::reorderPages(const QList<int>& newOrder) {
    storeCurrentPage();
    // A list of the wrong length changes nothing; the refresh hands the panel the pages again.
    if (newOrder.size() != m_pages.size()) {
        refreshPageControls();
        return;
    }
    QStringList reordered;
    // One element more than there are pages, so the 1-based numbers can be used as indexes.
    QVector<bool> used(m_pages.size() + 1, false);
    for (int n : newOrder) {
        // A number out of range or named twice also stops the change. The pages are gathered in a
        // separate list, so the document is still untouched at this point.
        if (n < 1 || n > m_pages.size() || used[n]) {
            refreshPageControls();
            return;
        }
        used[n] = true;
        reordered << m_pages[n - 1];
    }
    m_pages = reordered;
    // Follows the page on show to its new place: with {3, 1, 2} and page 1 current, it is found at
    // index 1 and becomes page 2.
    m_currentPage = std::max(1, int(newOrder.indexOf(m_currentPage)) + 1);
    showCurrentPage();
    emit htmlChanged(documentHtml());
}

}  // namespace htmleditor
