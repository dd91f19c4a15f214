#pragma once
// The list of page thumbnails inside the report editor's page panel
// (ReportPagePanel). A thumbnail dragged inside the list moves its page; while
// the drag is over the list a line in RGB 80, 160, 255 shows where the page
// would land: above the item the pointer is over, or below it when the
// pointer is in its lower half, or below the last item when the pointer is
// past every item. Leaving the list or dropping removes the line.
//
// Coordinates are the viewport's pixels. UI thread only.

#include <QListWidget>

class PageListWidget : public QListWidget {
    Q_OBJECT

public:
    explicit PageListWidget(QWidget* parent = nullptr);

    /// The row before which a dragged page would be inserted; -1 while no
    /// drag is over the list.
    int dropIndicatorRow() const { return m_linhaSoltura; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    int m_linhaSoltura = -1;
};
