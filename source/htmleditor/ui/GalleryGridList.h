#pragma once
// The card grid both template galleries use: an icon grid whose height
// follows its width, so it never scrolls itself and the gallery's scroll
// area scrolls all sections together.

#include <QListWidget>
#include <QPixmap>

class QLayout;

class GalleryGridList : public QListWidget {
    Q_OBJECT

public:
    static constexpr int kLarguraGrade = 332;
    static constexpr int kAlturaGrade = 472;

    explicit GalleryGridList(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// Rows of whole grid cells at `w` (at least one column); 0 when empty.
    int heightForWidth(int w) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
};

/// Takes every item out of `layout`. Its widgets are hidden, taken out of
/// their parent and deleted later, never at once: a rebuild may run inside
/// a handler of one of the lists it removes (a card's menu), which must
/// stay valid until that handler has returned.
void esvaziarLayoutGaleria(QLayout* layout);

/// The blank-document card's picture: a white 280 x 380 page with a grey
/// outline.
QPixmap figuraCartaoEmBranco();

/// `figura` scaled to fit w x h (aspect kept, smooth) and centred on a
/// w x h picture of the colour (8, 8, 8); the dark picture alone when
/// `figura` is null.
QPixmap figuraCentradaEscura(const QImage& figura, int w, int h);
