#pragma once
// One text area of a document page (header, body or footer): rich text in
// the document font ("Calibri" when the font database lists that exact
// family, else "Arial") at 11 pt with a 115 % line height and 10 below each
// paragraph.
//
// - htmlChanged comes 300 ms after the last change of a burst, with the
//   HTML of that moment; setHtml emits it at once instead.
// - keyPressed is a synchronous hook: a receiver connected directly sees
//   the key first and claims it by accepting the event.
// - An image is selected by a click (the dashed outline and four 8 x 8
//   handles) and resized by dragging a handle, keeping its ratio, between
//   16 x 16 and the text width (or its own width when it was wider).
// - Image files dropped on the area are announced by imageDropped; the area
//   itself inserts nothing. Tab and Backtab indent list paragraphs, and
//   Ctrl+Shift+V pastes the clipboard's text without its format.
// - A read-only area refuses resizes, drops and those keys; a click still
//   selects an image.
//
// Coordinates of mouse events, image rectangles and handles are viewport
// pixels; image positions are document positions.

#include "htmleditor/IDocumentAdapter.h"
#include "htmleditor/ISelectionProvider.h"
#include "htmleditor/SelectionState.h"

#include <QRect>
#include <QSizeF>
#include <QTextEdit>
#include <QTimer>

class QMimeData;
class QTextImageFormat;

namespace htmleditor {

class HtmlTextEdit : public QTextEdit, public IDocumentAdapter, public ISelectionProvider {
    Q_OBJECT
public:
    /// The user-defined paragraph property holding a heading's level (1 or 2).
    static constexpr int HeadingLevelProperty = 0x100001;

    explicit HtmlTextEdit(QWidget* parent = nullptr);

    QString toHtml() const override;
    /// Loads the HTML (a blank text without an image gets the default
    /// paragraph format), then emits selectionStateChanged and htmlChanged
    /// at once; the debounced notice of the load is dropped.
    void setHtml(const QString& html) override;
    void setReadOnly(bool readOnly) override;
    bool isReadOnly() const override;
    SelectionState selectionState() const override;

    /// The viewport width less twice the document margin, at least 16: the
    /// widest an inserted or resized image becomes.
    double availableImageWidth() const;
    static QString defaultFontFamily();
    /// The default font; with `withParagraph`, also the caret paragraph's
    /// 115 % line height and bottom margin 10.
    void applyDefaultFormat(bool withParagraph);

    /// Whether the character at `position` is an image; its format in `format`.
    bool imageAt(int position, QTextImageFormat* format = nullptr) const;
    /// The size an image is shown at: its own width and height, else the
    /// picture's natural size, else 64 x 64.
    QSizeF imageDisplaySize(const QTextImageFormat& format) const;
    /// The image's rectangle on the viewport; invalid when no image is there.
    QRect imageRect(int position) const;
    /// The handle under `point`: 1 top-left, 2 top-right, 3 bottom-left,
    /// 4 bottom-right, 0 none (or no image selected).
    int handleAt(const QPoint& point) const;
    void clearImageSelection();
    /// The first readable local image file among the dragged URLs; empty when none.
    static QString imagePathFromMime(const QMimeData* mime);

    /// The document position of the selected image; -1 when none.
    int selectedImage() const { return m_selectedImage; }

signals:
    void selectionStateChanged(htmleditor::SelectionState state);
    void htmlChanged(QString html);
    void keyPressed(QKeyEvent* event);
    void imageDropped(QString path);

public slots:
    void emitSelectionState();
    void emitHtmlChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void updateHandleCursor(const QPoint& point);
    /// The four handle squares of `rect`, in handle order.
    static QRect handleRect(const QRect& rect, int handle);
    void resizeSelectedImage(const QPoint& point);
    void acceptImageDrag(QDragMoveEvent* event);

    QTimer m_changeTimer;
    int m_selectedImage = -1;
    bool m_resizing = false;
    int m_activeHandle = 0;
    int m_pressX = 0;
    int m_pressY = 0;
    QSizeF m_startSize;
    double m_aspectRatio = 1.0;
};

}  // namespace htmleditor
