/*
 * Keeps a list of favourite filter names in a JSON file and shows it as a thumbnail grid inside
 * the tree given as parent. Adding or removing a name reads the file, changes the list in memory,
 * writes it back and rebuilds the grid only after the write succeeded. Each rebuild ends in a
 * height adjustment that fixes the list and its tree to the rows the current width needs, and an
 * event filter repeats that when the width changes. A double click leaves as a signal, while the
 * context menu leads back to the removal.
 */
#include "panels/CFiltrosFavoritosWidget.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "platform/BuscaSemCaixa.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace {

constexpr int kPapelNome = Qt::StatusTipRole;  // role 4
const char* const kImagemPadrao = ":/img/img/Sim.png";

bool contemSemCaixa(const QStringList& lista, const QString& nome) {
    return lista.contains(nome, Qt::CaseInsensitive);
}

}  // namespace

// When the parent is null or not a QTreeWidget the cast gives null and no list is built. The file
// operations still work then, because exibirFavoritos returns early on the null pointers.
CFiltrosFavoritosWidget::CFiltrosFavoritosWidget(QWidget* parent)
    : QWidget(parent), m_arquivo(caminhoDados(QStringLiteral("favorites.json"))) {
    arvoreFavoritos = qobject_cast<QTreeWidget*>(parent);
    hide();
    if (!arvoreFavoritos) return;
    montarArvore();
    exibirFavoritos(lerFavoritos());
}

void CFiltrosFavoritosWidget::montarArvore() {
    QTreeWidget* t = arvoreFavoritos;
    t->setRootIsDecorated(false);
    t->setIndentation(0);
    t->setHeaderHidden(false);
    t->setUniformRowHeights(false);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setExpandsOnDoubleClick(false);
    t->header()->setHighlightSections(false);
    t->header()->setSectionsClickable(false);
    t->header()->setStretchLastSection(true);
    t->setStyleSheet(
        QStringLiteral("QTreeWidget::branch {    border-image: none;    image: none;}QTreeWidget::branch:hover {    "
                       "border-image: none;    image: none;}"));
    // Clearing comes before the row is made: it deletes the tree's items, and itemFavoritos would
    // be left dangling.
    t->clear();
    lstFavoritos = new QListWidget(t);
    lstFavoritos->setObjectName(QStringLiteral("lstFavoritos"));
    lstFavoritos->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    t->setHeaderLabel(textoIdioma(QStringLiteral("Favoritos"), QStringLiteral("Favorites")));
    itemFavoritos = new QTreeWidgetItem(t);
    itemFavoritos->setText(0, QString());
    itemFavoritos->setFirstColumnSpanned(true);
    itemFavoritos->setExpanded(true);
    // The row must already belong to the tree here. The tree takes ownership of the list widget.
    t->setItemWidget(itemFavoritos, 0, lstFavoritos);
    // The row starts without height; ajustarAltura sets the real hint once count and width are
    // known.
    itemFavoritos->setSizeHint(0, QSize(0, 0));

    lstFavoritos->setViewMode(QListView::IconMode);
    lstFavoritos->setMovement(QListView::Static);
    lstFavoritos->setResizeMode(QListView::Adjust);
    lstFavoritos->setWrapping(true);
    lstFavoritos->setWordWrap(true);
    lstFavoritos->setSpacing(6);
    lstFavoritos->setIconSize(QSize(48, 48));
    // ajustarAltura reads the cell size and the spacing back from the list, so a change here also
    // reaches the height calculation.
    lstFavoritos->setGridSize(QSize(88, 96));
    lstFavoritos->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFavoritos->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sits on the viewport, not on the list, since the viewport's width decides how
    // many columns fit.
    lstFavoritos->viewport()->installEventFilter(this);
    connect(lstFavoritos, &QListWidget::itemDoubleClicked, this, &CFiltrosFavoritosWidget::onFavoritoDoubleClicked);
    connect(lstFavoritos, &QListWidget::customContextMenuRequested, this,
            &CFiltrosFavoritosWidget::onFavoritosContextMenu);
}

// --- the file -------------------------------------------------------------------

QStringList CFiltrosFavoritosWidget::lerFavoritos() const {
    // A file that cannot be opened or parsed reads as an empty list, so callers need no error
    // path.
    QFile f(m_arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QJsonParseError erro{};
    const QJsonDocument doc = ozra::plataforma::lerJson(f.readAll(), &erro);
    if (erro.error != QJsonParseError::NoError) return {};
    QJsonArray itens;
    if (doc.isArray())
        itens = doc.array();
    else if (doc.isObject())
        itens = doc.object().value(QStringLiteral("favorites")).toArray();
    QStringList r;
    for (const QJsonValue& v : itens) {
        // Going through QVariant turns a number into text (12 becomes "12"), while null or a
        // nested object becomes empty and is dropped below.
        const QString nome = v.toVariant().toString().trimmed();
        // The first spelling wins: "A.f3d" followed by " a.F3D " leaves only "A.f3d".
        if (!nome.isEmpty() && !contemSemCaixa(r, nome)) r << nome;
    }
    return r;
}

bool CFiltrosFavoritosWidget::gravarFavoritos(const QStringList& lista) const {
    const QFileInfo info(m_arquivo);
    if (!QDir().mkpath(info.absolutePath())) return false;
    // Through a temporary file and a rename, the write checked before the
    // rename: a full disk leaves the old list.
    return ozra::plataforma::gravarArquivoSeguro(
        m_arquivo, QJsonDocument(QJsonArray::fromStringList(lista)).toJson(QJsonDocument::Indented));
}

bool CFiltrosFavoritosWidget::adicionarFavorito(QString nome) {
    nome = nome.trimmed();
    if (nome.isEmpty()) return false;
    QStringList lista = lerFavoritos();
    if (contemSemCaixa(lista, nome)) {
        // No write is needed, but the grid is rebuilt because the file may have changed since it
        // was last shown.
        exibirFavoritos(lista);
        return true;
    }
    lista << nome;
    if (!gravarFavoritos(lista)) return false;
    exibirFavoritos(lista);
    return true;
}

bool CFiltrosFavoritosWidget::removerFavorito(QString nome) {
    nome = nome.trimmed();
    if (nome.isEmpty()) return false;
    QStringList lista = lerFavoritos();
    const int antes = lista.size();
    lista.erase(std::remove_if(lista.begin(), lista.end(),
                               [&nome](const QString& s) { return s.compare(nome, Qt::CaseInsensitive) == 0; }),
                lista.end());
    // An unchanged size means nothing matched, and the short circuit then leaves the file
    // unwritten.
    if (lista.size() == antes || !gravarFavoritos(lista)) return false;
    exibirFavoritos(lista);
    return true;
}

void CFiltrosFavoritosWidget::recarregarFavoritos() {
    exibirFavoritos(lerFavoritos());
}

// --- the display ----------------------------------------------------------------

bool CFiltrosFavoritosWidget::nomeSeguro(const QString& nome) {
    // A leading colon is refused because Qt would read the name as a built-in resource path.
    if (nome.isEmpty() || nome.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(nome) ||
        nome.startsWith(QLatin1Char('/')) || nome.startsWith(QLatin1Char(':')))
        return false;
    // The name is checked segment by segment: "x/../b.flt" is refused, while "a..b.flt" passes
    // since its dots are only part of a name. Control characters below 0x20 are refused too.
    const QStringList partes = nome.split(QLatin1Char('/'));
    return std::none_of(partes.begin(), partes.end(), [](const QString& p) {
        return p == QLatin1String("..") || std::any_of(p.begin(), p.end(), [](QChar c) { return c.unicode() < 0x20; });
    });
}

QString CFiltrosFavoritosWidget::caminhoMiniatura(const QString& nome) {
    const QString padrao = QString::fromLatin1(kImagemPadrao);
    if (!nomeSeguro(nome)) return padrao;
    const QString pasta = ozra::plataforma::caminhoExistenteOu(caminhoDados(QStringLiteral("filtros")));
    const QFileInfo filtro(QDir(pasta).filePath(nome));
    // Only the last suffix is dropped, so "Grupo/B.v2.flt" looks for "Grupo/B.v2.bmp" in the same
    // folder.
    const QString miniatura = QStringLiteral("%1/%2.bmp").arg(filtro.absolutePath(), filtro.completeBaseName());
    const QString achado = ozra::plataforma::encontrarSemCaixa(miniatura);
    return !achado.isEmpty() && QFileInfo(achado).isFile() ? achado : padrao;
}

void CFiltrosFavoritosWidget::exibirFavoritos(const QStringList& lista) {
    if (!lstFavoritos || !arvoreFavoritos) return;
    // This deletes the items, so a caller must copy what it needs from an item before it triggers
    // a rebuild.
    lstFavoritos->clear();
    for (const QString& s : lista) {
        const QString nome = s.trimmed();
        if (nome.isEmpty()) continue;
        auto* item = new QListWidgetItem(QIcon(caminhoMiniatura(nome)), nome, lstFavoritos);
        item->setToolTip(nome);
        item->setData(kPapelNome, nome);
    }
    const bool vazio = lstFavoritos->count() == 0;
    // An empty list hides the whole tree, header included; the first name added shows it again.
    arvoreFavoritos->setVisible(!vazio);
    if (vazio) {
        arvoreFavoritos->setMinimumHeight(0);
        arvoreFavoritos->setMaximumHeight(0);
    }
    ajustarAltura();
}

bool CFiltrosFavoritosWidget::eventFilter(QObject* objeto, QEvent* evento) {
    // The type first: while the list is being destroyed its viewport still
    // gets events, and the list must not be asked for anything then.
    if (evento->type() == QEvent::Resize && lstFavoritos && objeto == lstFavoritos->viewport() &&
        lstFavoritos->viewport()->width() != m_larguraAjustada)
        ajustarAltura();
    return QWidget::eventFilter(objeto, evento);
}

void CFiltrosFavoritosWidget::ajustarAltura() {
    // Setting the heights can resize the viewport and come back here through eventFilter; the flag
    // stops that recursion.
    if (!lstFavoritos || !arvoreFavoritos || m_ajustando) return;
    m_ajustando = true;
    m_larguraAjustada = lstFavoritos->viewport()->width();
    QTreeWidget* t = arvoreFavoritos;
    const int n = lstFavoritos->count();
    if (n == 0) {
        t->setMinimumHeight(0);
        t->setMaximumHeight(0);
    } else {
        const int w = std::max(1, lstFavoritos->gridSize().width());
        const int hCelula = std::max(1, lstFavoritos->gridSize().height());
        int disponivel = lstFavoritos->viewport()->width();
        // Before the first layout the widths may still be zero, so wider containers are tried and
        // finally three columns are assumed.
        if (disponivel <= 0) disponivel = t->viewport()->width();
        if (disponivel <= 0) disponivel = t->width();
        if (disponivel <= 0) disponivel = 3 * w;
        const int espaco = std::max(0, lstFavoritos->spacing());
        // One spacing is added because the last column needs no gap after it. With 400 px, cells
        // of 88 and spacing 6, 406 / 94 gives 4 columns; 9 names then need (9 + 3) / 4 = 3 rows,
        // and the list is 3 * 96 + 4 = 292 px high plus its frame.
        const int colunas = std::max(1, (disponivel + espaco) / (w + espaco));
        const int linhas = std::max(1, (n + colunas - 1) / colunas);
        const int alturaLista = hCelula * linhas + 2 * lstFavoritos->frameWidth() + 4;
        lstFavoritos->setMinimumHeight(alturaLista);
        lstFavoritos->setMaximumHeight(alturaLista);
        itemFavoritos->setSizeHint(0, QSize(0, alturaLista));
        // The tree has to hold its header, the list's row and its own frame, otherwise it would
        // scroll around the list.
        const int cabecalho = std::max(20, t->fontMetrics().height() + 8);
        const int alturaArvore = alturaLista + cabecalho + 2 * t->frameWidth();
        t->setMinimumHeight(alturaArvore);
        t->setMaximumHeight(alturaArvore);
    }
    t->updateGeometry();
    if (QWidget* pai = t->parentWidget())
        if (QLayout* l = pai->layout()) {
            // The parent layout caches size hints, so it is invalidated and run at once to move
            // the neighbouring widgets.
            l->invalidate();
            l->activate();
        }
    m_ajustando = false;
}

// --- the user -------------------------------------------------------------------

void CFiltrosFavoritosWidget::onFavoritoDoubleClicked(QListWidgetItem* item) {
    if (!item) return;
    const QString nome = item->data(kPapelNome).toString().trimmed();
    if (!nome.isEmpty()) emit signalFavoritoDoubleClicked(nome);
}

void CFiltrosFavoritosWidget::onFavoritosContextMenu(QPoint pt) {
    if (!lstFavoritos) return;
    QListWidgetItem* item = lstFavoritos->itemAt(pt);
    if (!item) return;
    lstFavoritos->setCurrentItem(item);
    const QString nome = item->data(kPapelNome).toString().trimmed();
    if (nome.isEmpty()) return;
    QMenu menu(lstFavoritos);
    QAction* remover =
        menu.addAction(textoIdioma(QStringLiteral("Remover dos Favoritos"), QStringLiteral("Remove from Favorites")));
    // The name was copied before this point because the removal rebuilds the list and deletes the
    // item. Any result other than this action changes nothing.
    if (escolherMenuUsuario(&menu, lstFavoritos->viewport()->mapToGlobal(pt)) == remover) removerFavorito(nome);
}
