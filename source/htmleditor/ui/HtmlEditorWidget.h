#pragma once
// The paged document editor as one widget: the toolbar, the page panel, a
// dark stage with one white A4 card holding the header, body and footer of
// the shown page, the HTML source view and the bottom bar (source toggle,
// page navigation, zoom, word count). It talks to its surroundings through
// its signals and slots, the host interfaces and the auto-text engine it is
// given; the window that embeds it installs those.
//
// A document is one text: the header, each body page and the footer framed
// by comment markers (documentHtml / parseDocument). A damaged frame is never
// partly trusted: the whole text then becomes one body page.

#include "htmleditor/EditorDocument.h"
#include "htmleditor/SelectionState.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextCursor>
#include <QWidget>

#include <memory>

class QFrame;
class QGraphicsProxyWidget;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QKeyEvent;
class QLabel;
class QPainter;
class QPlainTextEdit;
class QStackedWidget;
class QTextDocumentFragment;
class QTimer;
class QToolButton;

namespace htmleditor {

class HtmlEditorController;
class HtmlEditorPagePanel;
class HtmlEditorToolBar;
class HtmlTextEdit;
class ICommandActionHandler;
class ICommandRepository;
class IContextProvider;
class IEditorHost;
class TextCommandAdapter;
class TextCommandEngine;

class HtmlEditorWidget : public QWidget {
    Q_OBJECT
public:
    using ParsedDocument = htmleditor::ParsedDocument;

    explicit HtmlEditorWidget(QWidget* parent = nullptr);
    ~HtmlEditorWidget() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void setEditorHost(IEditorHost* host);
    void setContextProvider(std::shared_ptr<IContextProvider> provider);
    void setActionHandler(std::shared_ptr<ICommandActionHandler> handler);
    void setCommandEngine(std::shared_ptr<TextCommandEngine> engine);
    TextCommandAdapter* activeCommandAdapter() const;
    void setDocumentHtml(const QString& html);
    void setZoom(double factor);
    /// Writes the document as A4 pages to `path`, laid out at 96 dpi
    /// whatever the screen, through a temporary file and a rename; true when
    /// the file exists and is not empty afterwards.
    bool exportPdf(const QString& path);

    QString documentHtml() const;
    static ParsedDocument parseDocument(const QString& text);
    void loadDocument(const QString& text);

    /// The path the document was loaded from or last saved to.
    QString documentPath() const { return m_documentPath; }
    void setDocumentPath(const QString& path) { m_documentPath = path; }

    static QString sectionStyleSheet(const QString& textColor);
    static void renderSectionHtml(QPainter* painter, const QString& html, const QFont& font, const QString& textColor,
                                  const QRectF& rect);
    static bool sectionHasContent(HtmlEditorController* controller);

    /// Off, text overflowing the last page flows on one page per pass, as
    /// it does into pages that already exist; on (the default), the pages
    /// it fills are found in one pass. The two give the same pages: tests
    /// and the benchmark compare them.
    void setOnePassPagination(bool on) { m_onePassPagination = on; }
    /// The page panel's picture of page `page` (1-based) as last drawn; a
    /// page whose text, header and footer did not change keeps its picture.
    QPixmap pageThumbnail(int page) const {
        return page >= 1 && page <= m_thumbnails.size() ? m_thumbnails[page - 1] : QPixmap();
    }

signals:
    void htmlChanged(QString html);
    void selectionChanged(htmleditor::SelectionState state);
    void formatStateChanged(htmleditor::SelectionState state);
    void resourceRequested(QString resourceType);
    void imagePanelRequested();
    void voiceDictationRequested();
    void aiChatPanelRequested();
    void newDocumentRequested();
    void documentSaved(QString path);

public slots:
    QString activeSectionHtml();
    void setActiveSectionHtml(const QString& html);
    void insertImageFromPath(const QString& path);
    void insertText(const QString& text);
    void updatePartialText(const QString& text);
    void insertParagraphBreak();
    void setVoiceDictationListening(bool listening);
    void applyDictationCorrection(const QString& textoOriginal, const QString& textoCorrigido);
    void toggleSourceMode(bool enabled);
    void focusHeaderSection();
    void saveDocument();
    void savePdf();
    /// Merges an auto-text file into the engine's store (runAutoTextImport).
    void importCommands();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildStage();
    void buildBottomBar();
    void applyStyleSheets();
    void connectSignals();
    void connectController(HtmlEditorController* controller);
    QString overflowIconPath(const QString& name) const;

    void layoutPage();
    void fitFullPage();
    void updateZoomControls();
    void goToPage(int page);
    void showCurrentPage();
    void storeCurrentPage();
    void pinBodyScroll();
    void scheduleRepaginate();
    bool repaginate();
    void flowIntoNewPages(const QTextDocumentFragment& fragment, int followed);
    void showMovedText(const QTextCursor& caret, bool followed);
    void pageBackOnBackspace(QKeyEvent* event);
    void setActiveSection(HtmlTextEdit* editor);
    void setHeaderFooterVisible(bool shown);
    void refreshPageControls();
    void refreshThumbnails();
    QPixmap renderPageThumbnail(int index, const QSize& size) const;
    void addPage();
    void removePage(int page);
    void copyPage(int page);
    void pastePage();
    void duplicatePage(int page);
    void reorderPages(const QList<int>& newOrder);
    void showWordCount(const SelectionState& state);
    HtmlEditorController* controllerOf(HtmlTextEdit* editor) const;
    HtmlTextEdit* activeEditor() const;
    bool partialTextShownIn(HtmlTextEdit* editor) const;
    void forgetPartialText();

    HtmlEditorToolBar* m_toolbar;
    QWidget* m_workspace;
    HtmlEditorPagePanel* m_pagePanel;
    QGraphicsView* m_stage;
    QGraphicsScene* m_scene;
    QGraphicsProxyWidget* m_paperProxy = nullptr;
    QGraphicsRectItem* m_paperBacking = nullptr;
    QWidget* m_paperCard;
    QWidget* m_pageWidget;
    QWidget* m_headerContainer;
    HtmlTextEdit* m_headerEdit;
    QFrame* m_headerSeparator;
    QWidget* m_bodyContainer;
    HtmlTextEdit* m_bodyEdit;
    QFrame* m_footerSeparator;
    QWidget* m_footerContainer;
    HtmlTextEdit* m_footerEdit;
    HtmlEditorController* m_headerController;
    HtmlEditorController* m_bodyController;
    HtmlEditorController* m_footerController;
    QStackedWidget* m_editorStack;
    QPlainTextEdit* m_sourceView;
    QWidget* m_bottomBar;
    QToolButton* m_sourceToggle;
    QToolButton* m_previousPage;
    QToolButton* m_nextPage;
    QLabel* m_pageLabel;
    QToolButton* m_zoomOut;
    QToolButton* m_zoomIn;
    QToolButton* m_zoom100;
    QToolButton* m_fullPage;
    QLabel* m_zoomLabel;
    QLabel* m_wordCountLabel;
    bool m_sourceMode = false;
    double m_zoom = 1.0;
    bool m_fitFullPage = true;
    bool m_headerFooterShown = false;
    bool m_loading = false;
    bool m_repaginating = false;
    bool m_repaginationPending = false;
    // Where the clinician was when the passes began; the passes in a row
    // that follow one change are one cascade.
    bool m_cascading = false;
    bool m_onePassPagination = true;
    int m_homePage = 1;
    int m_homeCaret = 0;
    double m_bodyHeight = 0;
    double m_bodyWidth = 0;
    int m_currentPage = 1;
    QStringList m_pages;
    QList<QPixmap> m_thumbnails;
    QStringList m_thumbnailKeys;
    QTimer* m_thumbnailTimer = nullptr;
    QString m_copiedPage;
    HtmlTextEdit* m_activeEditor;
    IEditorHost* m_host = nullptr;
    QString m_documentPath;
    std::shared_ptr<TextCommandEngine> m_engine;
    std::shared_ptr<ICommandRepository> m_repository;
    std::shared_ptr<ICommandActionHandler> m_actionHandler;
    std::shared_ptr<IContextProvider> m_contextProvider;
    TextCommandAdapter* m_headerAdapter = nullptr;
    TextCommandAdapter* m_bodyAdapter = nullptr;
    TextCommandAdapter* m_footerAdapter = nullptr;

    // Dictation: the hypothesis shown now spans the two cursors in the
    // partial editor (the end one stays put when text is typed right after
    // it, so that text is never taken for the hypothesis); each inserted
    // phrase keeps a cursor over its range, which follows later edits.
    struct DictationSegment {
        QTextCursor range;
        QString text;
    };
    QTextCursor m_partialStart;
    QTextCursor m_partialEnd;
    QString m_partialText;
    HtmlTextEdit* m_partialEditor = nullptr;
    QList<DictationSegment> m_dictationSegments;
};

}  // namespace htmleditor
