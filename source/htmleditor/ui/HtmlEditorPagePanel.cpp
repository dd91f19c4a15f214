/*
 * Draws the page thumbnails as a draggable list and turns clicks, drags and menu choices into
 * signals carrying page numbers. setPages is the way in: it numbers the rows, stores each page
 * number in the item's user data and paints the cards. The handlers read that stored number back,
 * so it still names the right page after a drag has changed the row. While setPages works,
 * m_rebuilding mutes the selection and move handlers, so a refresh is not reported as a user's
 * action. The panel changes no page itself; the receiver of a signal is expected to answer with a
 * new setPages.
 */
#include "htmleditor/ui/HtmlEditorPagePanel.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace htmleditor {

HtmlEditorPagePanel::HtmlEditorPagePanel(QWidget* parent) : QWidget(parent) {
    // Registered under the name used in pagesReordered, so that a queued connection can carry the
    // list.
    qRegisterMetaType<QList<int>>("QList<int>");
    setObjectName(QStringLiteral("htmlEditorPagePanel"));
    setFixedWidth(192);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("htmlEditorPageList"));
    m_list->setViewMode(QListView::ListMode);
    m_list->setMovement(QListView::Static);
    m_list->setResizeMode(QListView::Fixed);
    m_list->setIconSize(QSize(116, 164));
    m_list->setSpacing(4);
    // Holds because setPages gives every item the same size hint; with differing hints the list
    // would lay the rows out wrongly.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->verticalScrollBar()->setSingleStep(16);
    // A drop moves the row inside the list's own model, which is what makes rowsMoved fire.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    layout->addWidget(m_list, 1);

    auto* linha = new QWidget(this);
    auto* botoes = new QHBoxLayout(linha);
    botoes->setContentsMargins(0, 0, 0, 0);
    botoes->setSpacing(4);
    m_addButton = new QToolButton(linha);
    m_addButton->setObjectName(QStringLiteral("htmlEditorAddPage"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setToolTip(textoIdioma(QStringLiteral("Adicionar pagina"), QStringLiteral("Add page")));
    m_removeButton = new QToolButton(linha);
    m_removeButton->setObjectName(QStringLiteral("htmlEditorRemovePage"));
    m_removeButton->setText(QStringLiteral("-"));
    m_removeButton->setToolTip(
        textoIdioma(QStringLiteral("Remover pagina atual"), QStringLiteral("Remove the current page")));
    botoes->addWidget(m_addButton);
    botoes->addWidget(m_removeButton);
    botoes->addStretch();
    layout->addWidget(linha, 0);

    connect(m_list, &QListWidget::itemSelectionChanged, this, &HtmlEditorPagePanel::onItemSelectionChanged);
    connect(m_addButton, &QToolButton::clicked, this, &HtmlEditorPagePanel::onAddClicked);
    connect(m_removeButton, &QToolButton::clicked, this, &HtmlEditorPagePanel::onRemoveClicked);
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, &HtmlEditorPagePanel::onRowsMoved);
    // Mouse presses arrive at the viewport, not at the list, so the filter has to sit there.
    m_list->viewport()->installEventFilter(this);
}

HtmlEditorPagePanel::~HtmlEditorPagePanel() = default;

// The page is 100 x 146 at (8, 6), and the shadow, shifted by (2, 3), still ends inside the card.
// A 210 x 297 thumbnail is limited by its width: it becomes 100 x 141 and is drawn at y = 6 + (146
// - 141) / 2 = 8.
QPixmap HtmlEditorPagePanel::thumbnailCard(int page, const QPixmap& thumbnail) {
    QPixmap cartao(116, 164);
    cartao.fill(Qt::transparent);
    QPainter p(&cartao);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect pagina(8, 6, 100, 146);
    p.fillRect(pagina.translated(2, 3), QColor(0, 0, 0, 55));
    p.fillRect(pagina, Qt::white);
    p.setPen(QPen(QColor(0xD8, 0xD2, 0xC8), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen paints one pixel beyond the rectangle's width and height, hence the smaller
    // rectangle.
    p.drawRect(pagina.adjusted(0, 0, -1, -1));
    if (thumbnail.isNull()) {
        p.setPen(QColor(0x1B, 0x19, 0x15));
        QFont f = p.font();
        f.setPointSize(8);
        p.setFont(f);
        p.drawText(pagina, Qt::AlignCenter, QStringLiteral("Pagina %1").arg(page));
    } else {
        const QPixmap ajustada = thumbnail.scaled(pagina.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap(pagina.x() + (pagina.width() - ajustada.width()) / 2,
                     pagina.y() + (pagina.height() - ajustada.height()) / 2, ajustada);
    }
    // Painting must be over before the card is copied out; a pixmap should not be copied with a
    // painter still open on it.
    p.end();
    return cartao;
}

// Out of range input is clamped first: 3 pages with current page 7 select page 3, and 0 pages give
// one card with page 1 current.
void HtmlEditorPagePanel::setPages(int pageCount, int currentPage, const QList<QPixmap>& thumbnails) {
    const int n = std::max(pageCount, 1);
    const int atual = std::max(1, std::min(n, currentPage));
    m_rebuilding = true;
    // With the same count the rows are numbered and drawn again in place.
    // The editor calls this while the press that selected a card is still
    // being handled (showing that page refreshes the panel), and from inside
    // the drop that moved one: new items would take the pressed item away,
    // and with it the drag it starts, or the moved rows from under the drop.
    if (m_list->count() != n) {
        m_list->clear();
        for (int i = 1; i <= n; ++i) m_list->addItem(new QListWidgetItem);
    }
    for (int i = 1; i <= n; ++i) {
        QListWidgetItem* item = m_list->item(i - 1);
        item->setText(QStringLiteral("Pg %1").arg(i));
        // The number travels with the item in a drag; onRowsMoved relies on finding the old number
        // here.
        item->setData(Qt::UserRole, i);
        item->setSizeHint(QSize(124, 188));
        // The current card shows its page as painted: the list would tint
        // a selected icon with the highlight colour, washing the page blue.
        const QPixmap cartao = thumbnailCard(i, i <= thumbnails.size() ? thumbnails[i - 1] : QPixmap());
        QIcon icone(cartao);
        icone.addPixmap(cartao, QIcon::Selected);
        item->setIcon(icone);
    }
    // Selecting the row fires itemSelectionChanged at once, so this must come before m_rebuilding
    // is cleared, or a refresh would emit pageSelected.
    m_list->setCurrentRow(atual - 1);
    m_rebuilding = false;
    m_removeButton->setEnabled(pageCount > 1);
}

int HtmlEditorPagePanel::currentPage() const {
    const QListWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : 1;
}

// A change that leaves no current item, such as an emptied list, is not reported.
void HtmlEditorPagePanel::onItemSelectionChanged() {
    if (m_rebuilding || !m_list->currentItem()) return;
    emit pageSelected(currentPage());
}

void HtmlEditorPagePanel::onAddClicked() {
    emit addPageRequested();
}

void HtmlEditorPagePanel::onRemoveClicked() {
    if (m_list->count() > 1) emit removePageRequested(currentPage());
}

// Emits the old page numbers in their new order. With three pages, dragging the last card to the
// top emits 3, 1, 2: the position is the new place, the value the page that goes there.
void HtmlEditorPagePanel::onRowsMoved(const QModelIndex&, int, int, const QModelIndex&, int) {
    if (m_rebuilding) return;
    QList<int> ordem;
    for (int i = 0; i < m_list->count(); ++i) ordem << m_list->item(i)->data(Qt::UserRole).toInt();
    emit pagesReordered(ordem);
}

bool HtmlEditorPagePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        showContextMenu(static_cast<QMouseEvent*>(event)->pos());
        // Consuming the press keeps the list from seeing it, so the right click does not move the
        // selection.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// `position` is in viewport coordinates, as itemAt and the mapping to the screen both expect. Page
// and row count are taken as plain numbers before the menu opens, so the item pointer is not used
// once the menu has run.
void HtmlEditorPagePanel::showContextMenu(const QPoint& position) {
    const QListWidgetItem* item = m_list->itemAt(position);
    const int pagina = item ? item->data(Qt::UserRole).toInt() : currentPage();
    const int linhas = m_list->count();
    QMenu menu(this);
    QAction* copiar = menu.addAction(textoIdioma(QStringLiteral("Copiar pagina"), QStringLiteral("Copy page")));
    QAction* colar = menu.addAction(textoIdioma(QStringLiteral("Colar pagina"), QStringLiteral("Paste page")));
    colar->setEnabled(m_pasteEnabled);
    QAction* duplicar = menu.addAction(QStringLiteral("Duplicar pagina"));
    menu.addSeparator();
    QAction* adicionar = menu.addAction(textoIdioma(QStringLiteral("Adicionar pagina"), QStringLiteral("Add page")));
    QAction* remover = menu.addAction(textoIdioma(QStringLiteral("Remover pagina"), QStringLiteral("Remove page")));
    remover->setEnabled(linhas > 1);
    QAction* escolhida = escolherMenuUsuario(&menu, m_list->viewport()->mapToGlobal(position));
    // Null means the menu was dismissed. The enabled test also refuses a disabled entry handed
    // back by the menu call.
    if (!escolhida || !escolhida->isEnabled()) return;
    if (escolhida == copiar)
        emit copyPageRequested(pagina);
    else if (escolhida == colar)
        emit pastePageRequested();
    else if (escolhida == duplicar)
        emit duplicatePageRequested(pagina);
    else if (escolhida == adicionar)
        emit addPageRequested();
    else if (escolhida == remover && linhas > 1)
        emit removePageRequested(pagina);
}

}  // namespace htmleditor
