#include "htmleditor/ui/GalleryGridList.h"

#include <QLayout>
#include <QPainter>

#include <algorithm>

GalleryGridList::GalleryGridList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSpacing(0);
    setIconSize(QSize(280, 380));
    setGridSize(QSize(kLarguraGrade, kAlturaGrade));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

int GalleryGridList::heightForWidth(int w) const {
    if (count() == 0) return 0;
    const int colunas = std::max(1, std::max(w, 1) / kLarguraGrade);
    const int linhas = (count() + colunas - 1) / colunas;
    return linhas * kAlturaGrade;
}

QSize GalleryGridList::sizeHint() const {
    return QSize(-1, std::max(1, heightForWidth(width())));
}

QSize GalleryGridList::minimumSizeHint() const {
    return QSize(kLarguraGrade, heightForWidth(kLarguraGrade));
}

void GalleryGridList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    updateGeometry();
}

void esvaziarLayoutGaleria(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        } else if (QLayout* filho = item->layout()) {
            esvaziarLayoutGaleria(filho);
        }
        delete item;
    }
}

QPixmap figuraCartaoEmBranco() {
    QPixmap figura(280, 380);
    figura.fill(Qt::white);
    QPainter p(&figura);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.drawRect(0, 0, 279, 379);
    return figura;
}

QPixmap figuraCentradaEscura(const QImage& figura, int w, int h) {
    QPixmap quadro(w, h);
    quadro.fill(QColor(8, 8, 8));
    if (figura.isNull()) return quadro;
    QPainter p(&quadro);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage escalada = figura.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    p.drawImage((w - escalada.width()) / 2, (h - escalada.height()) / 2, escalada);
    return quadro;
}
