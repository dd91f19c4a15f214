#pragma once
// The column on the left of the report editor that shows every page of the
// open document as a thumbnail (PageListWidget, "pageList"). It holds no
// document: a click on a thumbnail, the "+" ("pageAddBtn") and "-"
// ("pageRemoveBtn") buttons, the right-click menu and a drag that reorders
// the thumbnails only emit requests; the window carries them out on the
// canvas and then calls setPageCount and setPageThumbnail again.
//
// Pages count from 1. A count below 1 shows one page; a current page out of
// range is limited to the list. Thumbnails stay with their rows (not with
// their pages) until the window hands new ones. Rebuilding the list emits
// nothing.
//
// The right-click menu goes through escolherMenuUsuario
// (app/CInteracaoUsuario.h), so a test answers it. UI thread only.

#include <QList>
#include <QWidget>

class PageListWidget;
class QPixmap;
class QToolButton;

class ReportPagePanel : public QWidget {
    Q_OBJECT

public:
    explicit ReportPagePanel(QWidget* parent = nullptr);

    /// Rebuilds the list with `quantidade` pages (at least 1) and makes
    /// `atual` (limited to the list) current; emits nothing.
    void setPageCount(int quantidade, int atual);
    /// The icon of page `pagina`'s item; ignored for a page outside the list.
    void setPageThumbnail(int pagina, const QPixmap& miniatura);
    /// The page of the current item; 1 when there is none.
    int currentPage() const;
    /// Whether a copied page waits to be pasted ("Paste page" enabled).
    void setCanPaste(bool podeColar);
    bool canPaste() const { return m_podeColar; }
    /// True while the list has the keyboard focus: the window's Copy, Paste
    /// and Delete then act on pages.
    bool hasListFocus() const;

    PageListWidget* pageList() const { return m_lista; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;

signals:
    void pageSelected(int pagina);
    void addPageRequested();
    void removePageRequested(int pagina);
    void copyPageRequested(int pagina);
    void pastePageRequested();
    void duplicatePageRequested(int pagina);
    /// The page numbers of all items from top to bottom after a drag.
    void pagesReordered(const QList<int>& ordem);

private slots:
    void onItemSelectionChanged();
    void onAddClicked();
    void onRemoveClicked();
    void onRowsMoved();

private:
    void mostrarMenu(const QPoint& pontoViewport);

    PageListWidget* m_lista = nullptr;
    QToolButton* m_adicionar = nullptr;
    QToolButton* m_remover = nullptr;
    bool m_reconstruindo = false;
    bool m_podeColar = false;
};
