#pragma once
// The narrow column beside the document page: one thumbnail card per body
// page (1-based numbers), "+" and "-" below, a context menu (copy, paste,
// duplicate, add, remove) and reordering by dragging a card. It holds no
// document: the editor fills it (setPages) and carries out what it asks.
//
// Captions follow the interface's language. "-" and "Remover pagina" do nothing while a
// single page is left. A right click acts on the card under the mouse (the
// current page on empty space) and never changes the current card; the
// menu pops up through the question seam. After a drag the cards keep
// their numbers until the next setPages.
//
// Object names: the panel "htmlEditorPagePanel", the list
// "htmlEditorPageList", the buttons "htmlEditorAddPage" and
// "htmlEditorRemovePage".

#include <QList>
#include <QPixmap>
#include <QWidget>

class QListWidget;
class QModelIndex;
class QToolButton;

namespace htmleditor {

class HtmlEditorPagePanel : public QWidget {
    Q_OBJECT
public:
    explicit HtmlEditorPagePanel(QWidget* parent = nullptr);
    ~HtmlEditorPagePanel() override;

    /// One card per page (at least one); `currentPage` is clamped into the
    /// pages and made current without pageSelected. A page without a
    /// thumbnail shows "Pagina <n>".
    void setPages(int pageCount, int currentPage, const QList<QPixmap>& thumbnails);
    /// Whether "Colar pagina" is offered.
    void setPasteEnabled(bool enabled) { m_pasteEnabled = enabled; }
    /// The current card's page; 1 when there is none.
    int currentPage() const;

    /// The 116 x 164 card of page `page`: a white page with a shadow, the
    /// thumbnail fitted into it and centred, or the placeholder text.
    static QPixmap thumbnailCard(int page, const QPixmap& thumbnail);

signals:
    void pageSelected(int page);
    void addPageRequested();
    void removePageRequested(int page);
    void copyPageRequested(int page);
    void pastePageRequested();
    void duplicatePageRequested(int page);
    void pagesReordered(QList<int> newOrder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onItemSelectionChanged();
    void onAddClicked();
    void onRemoveClicked();
    void onRowsMoved(const QModelIndex& parent, int start, int end, const QModelIndex& destination, int row);

private:
    void showContextMenu(const QPoint& position);

    QListWidget* m_list;
    QToolButton* m_addButton;
    QToolButton* m_removeButton;
    bool m_rebuilding = false;
    bool m_pasteEnabled = false;
};

}  // namespace htmleditor
