// The page thumbnails column: the list rebuilt from the window's count, the
// requests its buttons, menu and drag emit.
#include "reports/ui/ReportPagePanel.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "reports/ui/PageListWidget.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidgetItem>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// setPageCount also asks for this size when it reads the pictures back from the old items, so a
// kept thumbnail has the size at which the list draws it.
const QSize kTamanhoMiniatura(150, 200);
// The 150 x 200 icon leaves 8 pixels in width and 24 in height, which is room for the "Pg n" text.
const QSize kTamanhoItem(158, 224);
// Role under which an item carries its page number, counted from 1. A drag moves the number along
// with the item, so until setPageCount numbers the rows again it can differ from the row's
// position.
constexpr int kPapelPagina = Qt::UserRole;

// Takes the English text first and hands the pair on with Portuguese first, as textoIdioma is
// called here. Swapping the arguments at a call would show the wrong language without any error.
QString t(const char* ingles, const char* portugues) {
    return textoIdioma(QString::fromUtf8(portugues), QString::fromUtf8(ingles));
}

// The button has no parent yet; adding it to a layout installed on the panel gives it one, and
// with it an owner.
QToolButton* botao(const char* nome, const char* texto, const QString& dica) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(nome));
    b->setText(QString::fromUtf8(texto));
    b->setToolTip(dica);
    return b;
}

// The menu owns the action. The object name identifies it whatever the language of its text.
QAction* entrada(QMenu& menu, const char* nome, const QString& texto) {
    QAction* a = menu.addAction(texto);
    a->setObjectName(QLatin1String(nome));
    return a;
}

}  // namespace

ReportPagePanel::ReportPagePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("reportPagePanel"));
    setFixedWidth(228);

    auto* leiaute = new QVBoxLayout(this);
    leiaute->setContentsMargins(4, 4, 4, 4);
    leiaute->setSpacing(4);

    auto* legenda = new QLabel(t("Pages", "Paginas"));
    legenda->setObjectName(QStringLiteral("pagePanelCaption"));
    leiaute->addWidget(legenda);

    m_lista = new PageListWidget;
    m_lista->setObjectName(QStringLiteral("pageList"));
    m_lista->setViewMode(QListView::ListMode);
    m_lista->setMovement(QListView::Static);
    m_lista->setResizeMode(QListView::Fixed);
    m_lista->setIconSize(kTamanhoMiniatura);
    m_lista->setSpacing(4);
    m_lista->setUniformItemSizes(true);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_lista->verticalScrollBar()->setSingleStep(16);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setDragDropMode(QAbstractItemView::InternalMove);
    m_lista->setDefaultDropAction(Qt::MoveAction);
    // Mouse presses in an item view arrive at its viewport, so a filter on the list itself would
    // miss them.
    m_lista->viewport()->installEventFilter(this);
    leiaute->addWidget(m_lista, 1);

    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(4);
    m_adicionar = botao("pageAddBtn", "+", t("Add page", "Adicionar pagina"));
    m_remover = botao("pageRemoveBtn", "-", t("Remove current page", "Remover pagina atual"));
    // No page has been announced yet; setPageCount enables the button once there are two or more.
    m_remover->setEnabled(false);
    linha->addWidget(m_adicionar);
    linha->addWidget(m_remover);
    linha->addStretch();
    leiaute->addLayout(linha);

    connect(m_lista, &QListWidget::itemSelectionChanged, this, &ReportPagePanel::onItemSelectionChanged);
    connect(m_adicionar, &QToolButton::clicked, this, &ReportPagePanel::onAddClicked);
    connect(m_remover, &QToolButton::clicked, this, &ReportPagePanel::onRemoveClicked);
    // rowsMoved comes after the model has changed, so onRowsMoved reads the new order.
    connect(m_lista->model(), &QAbstractItemModel::rowsMoved, this, &ReportPagePanel::onRowsMoved);
}

void ReportPagePanel::setPageCount(int quantidade, int atual) {
    if (!m_lista) return;
    const int n = std::max(1, quantidade);
    // std::clamp needs a lower bound that is not above the upper one, which the minimum of 1 for n
    // ensures. A count of 0 with current page 5 gives n = 1 and c = 1.
    const int c = std::clamp(atual, 1, n);
    // Clearing the list and setting the current row fire itemSelectionChanged. While the flag is
    // up the handlers drop those signals, which would otherwise reach the window as if the user
    // had picked a page.
    m_reconstruindo = true;
    if (m_lista->count() == n) {
        // The same rows, numbered again in place. The window rebuilds the
        // list while the press that selected a thumbnail is still being
        // handled, and inside the drop that moved one: new items would take
        // the pressed item away, and with it the drag it starts. Each row
        // keeps its picture, as a rebuild would leave it.
        for (int i = 0; i < n; ++i) {
            QListWidgetItem* item = m_lista->item(i);
            item->setText(QStringLiteral("Pg %1").arg(i + 1));
            item->setData(kPapelPagina, i + 1);
        }
    } else {
        // Pictures are copied out before clear() destroys the items that hold them. They go back
        // by position: growing from 3 rows to 4 keeps three pictures and leaves the fourth row
        // without one.
        QList<QPixmap> guardadas;
        for (int i = 0; i < m_lista->count(); ++i) guardadas << m_lista->item(i)->icon().pixmap(kTamanhoMiniatura);
        m_lista->clear();
        for (int pagina = 1; pagina <= n; ++pagina) {
            auto* item = new QListWidgetItem(QStringLiteral("Pg %1").arg(pagina));
            item->setData(kPapelPagina, pagina);
            item->setSizeHint(kTamanhoItem);
            if (pagina - 1 < guardadas.size() && !guardadas.at(pagina - 1).isNull())
                item->setIcon(QIcon(guardadas.at(pagina - 1)));
            m_lista->addItem(item);
        }
    }
    m_lista->setCurrentRow(c - 1);
    m_reconstruindo = false;
    m_remover->setEnabled(quantidade > 1);
}

// Addresses the row at pagina - 1, not the stored number. The two agree after setPageCount, so
// thumbnails belong after that call.
void ReportPagePanel::setPageThumbnail(int pagina, const QPixmap& miniatura) {
    if (!m_lista || pagina < 1 || pagina > m_lista->count()) return;
    m_lista->item(pagina - 1)->setIcon(QIcon(miniatura));
}

// Reads the number stored on the item; after a drag this is still the page's number from before
// the move.
int ReportPagePanel::currentPage() const {
    if (!m_lista || !m_lista->currentItem()) return 1;
    return m_lista->currentItem()->data(kPapelPagina).toInt();
}

// Only stored; mostrarMenu reads it each time the menu opens.
void ReportPagePanel::setCanPaste(bool podeColar) {
    m_podeColar = podeColar;
}

bool ReportPagePanel::hasListFocus() const {
    return m_lista && m_lista->hasFocus();
}

bool ReportPagePanel::eventFilter(QObject* objeto, QEvent* evento) {
    if (m_lista && objeto == m_lista->viewport() && evento->type() == QEvent::MouseButtonPress) {
        auto* clique = static_cast<QMouseEvent*>(evento);
        if (clique->button() == Qt::RightButton) {
            mostrarMenu(clique->pos());
            // The press ends here, so a right click neither changes the selection nor starts a
            // drag.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Emits at most one request. The page number is taken before the menu opens, so no list item is
// needed once the answer is in.
void ReportPagePanel::mostrarMenu(const QPoint& pontoViewport) {
    const QListWidgetItem* sob = m_lista->itemAt(pontoViewport);
    // A click on empty space acts on the current page.
    const int alvo = sob ? sob->data(kPapelPagina).toInt() : currentPage();
    const bool variasPaginas = m_lista->count() > 1;

    QMenu menu(this);
    QAction* copiar = entrada(menu, "pageCopyAction", t("Copy page", "Copiar pagina"));
    QAction* colar = entrada(menu, "pagePasteAction", t("Paste page", "Colar pagina"));
    colar->setEnabled(m_podeColar);
    QAction* duplicar = entrada(menu, "pageDuplicateAction", t("Duplicate page", "Duplicar pagina"));
    menu.addSeparator();
    QAction* adicionar = entrada(menu, "pageAddAction", t("Add page", "Adicionar pagina"));
    QAction* remover = entrada(menu, "pageRemoveAction", t("Remove page", "Remover pagina"));
    remover->setEnabled(variasPaginas);

    // A scripted answer may name a disabled entry; a user cannot choose one.
    QAction* escolhida = escolherMenuUsuario(&menu, m_lista->viewport()->mapToGlobal(pontoViewport));
    if (!escolhida || !escolhida->isEnabled()) return;
    if (escolhida == copiar)
        emit copyPageRequested(alvo);
    else if (escolhida == colar)
        emit pastePageRequested();
    else if (escolhida == duplicar)
        emit duplicatePageRequested(alvo);
    else if (escolhida == adicionar)
        emit addPageRequested();
    else if (escolhida == remover && variasPaginas)
        emit removePageRequested(alvo);
}

void ReportPagePanel::onItemSelectionChanged() {
    if (m_reconstruindo || !m_lista->currentItem()) return;
    emit pageSelected(m_lista->currentItem()->data(kPapelPagina).toInt());
}

void ReportPagePanel::onAddClicked() {
    emit addPageRequested();
}

void ReportPagePanel::onRemoveClicked() {
    // The last page stays, as in the menu.
    if (m_lista->count() > 1) emit removePageRequested(currentPage());
}

// Reports the old page numbers in their new order. Dragging page 3 of 3 to the top gives 3, 1, 2,
// and the items keep those numbers until setPageCount renumbers them.
void ReportPagePanel::onRowsMoved() {
    if (m_reconstruindo) return;
    QList<int> ordem;
    for (int i = 0; i < m_lista->count(); ++i) ordem << m_lista->item(i)->data(kPapelPagina).toInt();
    emit pagesReordered(ordem);
}
