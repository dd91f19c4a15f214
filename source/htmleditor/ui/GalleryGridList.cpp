/*
 * Supplies the building blocks of a card gallery: a list tall enough to show all its rows, card
 * pictures, the outer layout, and the collecting, sorting and filtering of files. The list derives
 * its height from its width and asks for a new layout on each resize, leaving the scrolling to the
 * area around it. montarColunaGaleria makes the column that montarBuscaERolagem can then extend.
 * listarArquivosGaleria yields paths that the sort and filter functions compare by base name.
 */
#include "htmleditor/ui/GalleryGridList.h"

#include "app/Traducao.h"
#include "stores/ListagemPastas.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

GalleryGridList::GalleryGridList(QWidget* parent) : QListWidget(parent) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSpacing(0);
    setIconSize(QSize(280, 380));
    // The cell is 52 wider and 92 taller than the 280 x 380 icon, which leaves room for the
    // wrapped caption. heightForWidth counts in these same cells, so both must use the same
    // constants.
    setGridSize(QSize(kLarguraGrade, kAlturaGrade));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrap(true);
    // Fixed makes the computed height binding: with both scroll bars off, a squeezed list would
    // hide its last rows.
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

int GalleryGridList::heightForWidth(int w) const {
    if (count() == 0) return 0;
    // At width 1000 there are 1000 / 332 = 3 columns; 7 cards then need (7 + 2) / 3 = 3 rows, so
    // 1416 pixels. A width under 332 would give 0 columns, hence the floor of 1, which also
    // prevents a division by zero.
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
    // A new width can change the column count, so the layout must ask for the height again.
    updateGeometry();
}

void esvaziarLayoutGaleria(QLayout* layout) {
    // takeAt hands the item over to this loop, which must delete it. A nested layout is its own
    // item, so it is emptied before the delete below; a spacer matches neither branch and is just
    // deleted.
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
    // A one-pixel outline covers one pixel more than the given size, so 279 x 379 ends exactly on
    // the picture's last column and row.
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
    // Half the leftover goes on each side: a 1000 x 1000 figure in 280 x 380 becomes 280 x 280,
    // drawn at (0, 50).
    p.drawImage((w - escalada.width()) / 2, (h - escalada.height()) / 2, escalada);
    return quadro;
}

PartesGaleria montarBuscaERolagem(QWidget* dono, QVBoxLayout* coluna, const QString& prefixo, const QString& dica,
                                  int espacamento) {
    PartesGaleria r;
    auto* linhaBusca = new QHBoxLayout();
    linhaBusca->setContentsMargins(0, 0, 0, 0);
    linhaBusca->setSpacing(6);
    linhaBusca->addWidget(new QLabel(textoIdioma(QStringLiteral("Pesquisar:"), QStringLiteral("Search:")), dono));
    r.busca = new QLineEdit(dono);
    r.busca->setObjectName(prefixo + QStringLiteral("Search"));
    r.busca->setPlaceholderText(dica);
    linhaBusca->addWidget(r.busca, 1);
    coluna->addLayout(linhaBusca);

    r.rolagem = new QScrollArea(dono);
    r.rolagem->setObjectName(prefixo + QStringLiteral("Scroll"));
    // The content follows the viewport's width, and that width decides how many columns the grids
    // get.
    r.rolagem->setWidgetResizable(true);
    r.rolagem->setFrameShape(QFrame::NoFrame);
    r.rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that came and went would change the viewport's width, and with it the columns and the
    // very height that decides whether the bar is needed.
    r.rolagem->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    r.conteudo = new QWidget(r.rolagem);
    r.conteudo->setObjectName(prefixo + QStringLiteral("Content"));
    r.layoutConteudo = new QVBoxLayout(r.conteudo);
    r.layoutConteudo->setContentsMargins(0, 0, 4, 0);
    r.layoutConteudo->setSpacing(espacamento);
    // The content's layout has to exist before setWidget, as Qt requires for the content to be
    // shown properly.
    r.rolagem->setWidget(r.conteudo);
    coluna->addWidget(r.rolagem, 1);
    return r;
}

void listarArquivosGaleria(const QString& pasta, const QString& filtros, QStringList& raiz,
                           QMap<QString, QStringList>& grupos) {
    // An empty path needs its own test, since QDir takes it as the current directory, which
    // exists. The lists are appended to and never cleared here.
    if (pasta.isEmpty() || !QDir(pasta).exists()) return;
    const QDir dir(pasta);
    for (const QString& relativo : listarArquivosFiltro(pasta, filtros, true)) {
        const QStringList partes = relativo.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (partes.isEmpty()) continue;
        const QString arquivo = QFileInfo(dir.filePath(relativo)).absoluteFilePath();
        // "laudo.docx" goes to `raiz`; "Torax/TC/laudo.docx" goes under the key "Torax / TC". The
        // map keeps its groups in key order.
        if (partes.size() == 1)
            raiz << arquivo;
        else
            grupos[partes.mid(0, partes.size() - 1).join(QStringLiteral(" / "))] << arquivo;
    }
}

void ordenarPorNomeGaleria(QStringList& arquivos) {
    std::stable_sort(arquivos.begin(), arquivos.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).completeBaseName().compare(QFileInfo(b).completeBaseName(), Qt::CaseInsensitive) < 0;
    });
}

QStringList filtrarPorNomeGaleria(const QStringList& arquivos, const QString& filtro) {
    if (filtro.isEmpty()) return arquivos;
    QStringList r;
    // Only the last suffix is dropped and folders are not searched: "laudo.v2.docx" matches "v2"
    // but not "docx".
    for (const QString& a : arquivos)
        if (QFileInfo(a).completeBaseName().toLower().contains(filtro)) r << a;
    return r;
}

QVBoxLayout* montarColunaGaleria(QWidget* dono, const QString& nome, const char* estilo, QHBoxLayout*& topo) {
    dono->setObjectName(nome);
    dono->setStyleSheet(QString::fromLatin1(estilo));
    auto* coluna = new QVBoxLayout(dono);
    coluna->setContentsMargins(16, 16, 16, 16);
    coluna->setSpacing(10);
    // This row is handed back without being added to the column; the caller must place it, before
    // the search row if it is to stand above it.
    topo = new QHBoxLayout();
    topo->setContentsMargins(0, 0, 0, 0);
    topo->setSpacing(8);
    return coluna;
}

// The card belongs to no list yet; the caller must add it to one, which then owns it.
QListWidgetItem* novoCartaoEmBranco() {
    auto* branco = new QListWidgetItem(QIcon(figuraCartaoEmBranco()), textoIdioma(QStringLiteral("Documento em branco"),
                                                                                  QStringLiteral("Blank document")));
    branco->setData(Qt::UserRole, QString());
    branco->setSizeHint(kTamanhoCartaoGaleria);
    return branco;
}
