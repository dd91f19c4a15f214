/*
 * Builds a scrollable column of collapsible sections, each a checkable header button followed by a
 * card list that starts hidden. Every listing goes through loadFolder, whether it comes from a new
 * folder, a keystroke in the search field or the page being shown. The widget keeps no model of
 * its own: titles, file lists and fill state are stored as dynamic properties on the headers and
 * lists, and the toggle handler and templates() read them back. Opening a header fills its list
 * once, and activating a card ends in one of the two choice signals.
 */
#include "htmleditor/ui/ReportTemplateGalleryWidget.h"

#include "htmleditor/ui/GalleryGridList.h"

#include "app/Traducao.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item role under which a card keeps its template's absolute path; emitChoiceFromItem reads the
// same role to tell templates from the blank document.
constexpr int kPapelCaminho = Qt::UserRole;

// The # selectors match object names, so a name changed in a setObjectName call must change here
// too or the widget silently loses its style.
const char* const kEstilo =
    "#templateGalleryTitle { font-size:16px; font-weight:bold; color:#f0f0f0; }"
    "#templateGalleryBackBtn { background:#3d3d3d; color:#eeeeee; border:1px solid #565656; border-radius:3px; "
    "padding:4px 8px; }"
    "#templateGalleryBackBtn:hover { background:#505050; }"
    "#templateGalleryScroll, #templateGalleryContent { background:#232323; }"
    "#templateGallerySectionHeader { color:#f5f5f5; font-size:15px; font-weight:bold; padding:7px 0 7px 12px; "
    "margin-top:6px; border-left:4px solid #00a8b8; background:#2a2a2a; border-radius:2px; text-align:left; }"
    "#templateGallerySectionHeader:hover { background:#333333; }"
    "#templateGallerySectionHeader:checked { border-left:4px solid #00d8ec; }"
    "#templateGalleryEmptyState { background:transparent; border:none; color:#999; font-size:13px; }"
    "QListWidget { background:#232323; border:0; outline:0; font-size:13px; }"
    "QListWidget::item { color:#e8e8e8; border:1px solid transparent; padding:6px; }"
    "QListWidget::item:selected { border:2px solid #00a8b8; background:#2a2a2a; }";

}  // namespace

ReportTemplateGalleryWidget::ReportTemplateGalleryWidget(QWidget* parent) : QWidget(parent) {
    QHBoxLayout* topo = nullptr;
    // The call also sets topo, the title row that the code below fills and then adds to the
    // column.
    QVBoxLayout* coluna = montarColunaGaleria(this, QStringLiteral("templateGallery"), kEstilo, topo);
    m_voltar = new QToolButton(this);
    m_voltar->setObjectName(QStringLiteral("templateGalleryBackBtn"));
    m_voltar->setText(textoIdioma(QStringLiteral("< Voltar"), QStringLiteral("< Back")));
    m_voltar->setCursor(Qt::PointingHandCursor);
    m_voltar->setVisible(false);
    auto* titulo = new QLabel(textoIdioma(QStringLiteral("Novo Relatorio"), QStringLiteral("New Report")), this);
    titulo->setObjectName(QStringLiteral("templateGalleryTitle"));
    topo->addWidget(m_voltar);
    topo->addWidget(titulo);
    topo->addStretch();
    coluna->addLayout(topo);

    const PartesGaleria partes =
        montarBuscaERolagem(this, coluna, QStringLiteral("templateGallery"),
                            textoIdioma(QStringLiteral("Nome do template"), QStringLiteral("Template name")), 6);
    m_busca = partes.busca;
    m_rolagem = partes.rolagem;
    m_conteudo = partes.conteudo;
    m_layoutConteudo = partes.layoutConteudo;

    connect(m_voltar, &QToolButton::clicked, this, &ReportTemplateGalleryWidget::backRequested);
    connect(m_busca, &QLineEdit::textChanged, this, &ReportTemplateGalleryWidget::reloadCurrentFolder);
}

void ReportTemplateGalleryWidget::loadFolder(const QString& folder) {
    // An empty argument keeps the current folder, which is how reloadCurrentFolder lists the same
    // place again.
    if (!folder.isEmpty()) m_pasta = folder;
    esvaziarLayoutGaleria(m_layoutConteudo);
    const QString filtro = m_busca->text().trimmed().toLower();

    QStringList raiz;
    QMap<QString, QStringList> grupos;
    listarArquivosGaleria(m_pasta, QStringLiteral("*.rel"), raiz, grupos);
    ordenarPorNomeGaleria(raiz);

    // The recent section is shown only without a filter, so a search does not list the same file
    // twice.
    if (filtro.isEmpty()) {
        QStringList recentes = raiz;
        for (const QStringList& g : grupos) recentes += g;
        QList<QPair<QDateTime, QString>> datados;
        // The dates are read once before sorting, so the comparator neither touches the disk nor
        // sees a date change halfway through.
        for (const QString& a : recentes) datados.append({QFileInfo(a).lastModified(), a});
        // Newest first; files with equal dates keep their order, the folder's own templates before
        // those of the groups.
        std::stable_sort(datados.begin(), datados.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        recentes.clear();
        for (int i = 0; i < datados.size() && i < 10; ++i) recentes << datados[i].second;
        if (!recentes.isEmpty()) addSection(QStringLiteral("Recentes"), recentes, false, false);
    }

    const QStringList modelos = filtrarPorNomeGaleria(raiz, filtro);
    // This section is added even when nothing matches, because it carries the blank card. It opens
    // by itself only when a filter is set and has matches here.
    addSection(QStringLiteral("Templates"), modelos, true, !filtro.isEmpty() && !modelos.isEmpty());
    // Counts matching files and not the blank card, so a search without hits reaches the message
    // below although "Templates (1)" is still listed.
    int encontrados = modelos.size();
    // QMap iterates in key order, so the group sections come out sorted by key.
    for (auto g = grupos.cbegin(); g != grupos.cend(); ++g) {
        QStringList arquivos = g.value();
        ordenarPorNomeGaleria(arquivos);
        arquivos = filtrarPorNomeGaleria(arquivos, filtro);
        if (arquivos.isEmpty()) continue;
        addSection(QStringLiteral("Grupo: %1").arg(g.key()), arquivos, false, !filtro.isEmpty());
        encontrados += arquivos.size();
    }

    if (encontrados == 0 && !filtro.isEmpty()) {
        auto* vazio =
            new QLabel(textoIdioma(QStringLiteral("Nenhum template encontrado."), QStringLiteral("No template found.")),
                       m_conteudo);
        vazio->setObjectName(QStringLiteral("templateGalleryEmptyState"));
        vazio->setAlignment(Qt::AlignCenter);
        // Index 0 puts the message above the Templates section that was already added.
        m_layoutConteudo->insertWidget(0, vazio, 0, Qt::AlignCenter);
    }
    m_layoutConteudo->addStretch();
}

void ReportTemplateGalleryWidget::reloadCurrentFolder() {
    loadFolder(QString());
}

void ReportTemplateGalleryWidget::setBackButtonVisible(bool visible) {
    m_voltar->setVisible(visible);
}

// Listing again on each show picks up files added or removed while the page was hidden. The
// sections are rebuilt, so those opened by hand come back closed.
void ReportTemplateGalleryWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reloadCurrentFolder();
}

// Reads the file lists stored on the sections, so unopened sections count too, while files hidden
// by the current filter are absent.
QStringList ReportTemplateGalleryWidget::templates() const {
    QStringList r;
    for (int i = 0; i < m_layoutConteudo->count(); ++i) {
        auto* cabecalho = qobject_cast<QToolButton*>(m_layoutConteudo->itemAt(i)->widget());
        // The stored title includes the count, as in "Recentes (10)", hence the trailing space in
        // the prefix. The layout's stretch has no widget, so the cast gives null and it is skipped
        // as well.
        if (!cabecalho || cabecalho->property("sectionTitle").toString().startsWith(QLatin1String("Recentes ")))
            continue;
        auto* lista = cabecalho->property("sectionList").value<QObject*>();
        if (lista) r += lista->property("pendingFiles").toStringList();
    }
    return r;
}

void ReportTemplateGalleryWidget::addSection(const QString& title, const QStringList& files, bool includeBlankCard,
                                             bool opened) {
    // The blank card is counted: three files with it give "Templates (4)".
    const QString texto = QStringLiteral("%1 (%2)").arg(title).arg(files.size() + (includeBlankCard ? 1 : 0));
    auto* cabecalho = new QToolButton(m_conteudo);
    cabecalho->setObjectName(QStringLiteral("templateGallerySectionHeader"));
    cabecalho->setCheckable(true);
    cabecalho->setChecked(false);
    cabecalho->setCursor(Qt::PointingHandCursor);
    cabecalho->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Kept without the arrow so that onSectionToggled can put either arrow in front of it.
    cabecalho->setProperty("sectionTitle", texto);
    cabecalho->setText(QStringLiteral("\u25B8 ") + texto);
    m_layoutConteudo->addWidget(cabecalho);

    auto* lista = new GalleryGridList(m_conteudo);
    lista->hide();
    // A double click also activates the item: listening to both signals
    // would report one choice twice (and open the template twice).
    connect(lista, &QListWidget::itemActivated, this, &ReportTemplateGalleryWidget::emitChoiceFromItem);
    // Only the paths are stored here; populateSection turns them into cards when the section is
    // first opened.
    lista->setProperty("pendingFiles", files);
    lista->setProperty("incluiCardEmBranco", includeBlankCard);
    lista->setProperty("populated", false);
    m_layoutConteudo->addWidget(lista);
    cabecalho->setProperty("sectionList", QVariant::fromValue<QObject*>(lista));

    connect(cabecalho, &QToolButton::toggled, this, &ReportTemplateGalleryWidget::onSectionToggled);
    // Must stay last: setChecked emits toggled at once, and the slot needs the connection, the
    // sectionList link and the list's properties in place to show and fill the section.
    if (opened) cabecalho->setChecked(true);
}

void ReportTemplateGalleryWidget::onSectionToggled(bool expanded) {
    // The header is found through sender(), so a direct call outside a signal does nothing.
    auto* cabecalho = qobject_cast<QToolButton*>(sender());
    if (!cabecalho) return;
    auto* lista = qobject_cast<GalleryGridList*>(cabecalho->property("sectionList").value<QObject*>());
    if (!lista) return;
    cabecalho->setText((expanded ? QStringLiteral("\u25BE ") : QStringLiteral("\u25B8 ")) +
                       cabecalho->property("sectionTitle").toString());
    lista->setVisible(expanded);
    if (expanded) populateSection(lista);
}

void ReportTemplateGalleryWidget::populateSection(GalleryGridList* list) {
    // Closing and reopening a section keeps its cards; pictures are read again only after a
    // rebuild creates a new list.
    if (list->property("populated").toBool()) return;
    list->setProperty("populated", true);
    if (list->property("incluiCardEmBranco").toBool()) list->addItem(novoCartaoEmBranco());
    for (const QString& caminho : list->property("pendingFiles").toStringList()) {
        const QFileInfo info(caminho);
        // A file deleted between the listing and the opening gets no card.
        if (!info.exists()) continue;
        auto* item = new QListWidgetItem(QIcon(templateThumbnail(caminho)), info.completeBaseName());
        item->setData(kPapelCaminho, info.absoluteFilePath());
        item->setToolTip(info.absoluteFilePath());
        item->setSizeHint(kTamanhoCartaoGaleria);
        list->addItem(item);
    }
    list->updateGeometry();
}

QPixmap ReportTemplateGalleryWidget::templateThumbnail(const QString& relPath, int w, int h) {
    const QFileInfo info(relPath);
    // Only the last suffix is dropped: "a.b.rel" looks for "a.b.jpg" in the same folder.
    QImage figura(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".jpg"));
    // The image is also null when the file exists but cannot be decoded, so a damaged picture gets
    // the built-in one too.
    if (figura.isNull()) figura.load(QStringLiteral(":/img/img/gerarImagens.png"));
    return figuraCentradaEscura(figura, w, h);
}

void ReportTemplateGalleryWidget::emitChoiceFromItem(QListWidgetItem* item) {
    if (!item) return;
    const QString caminho = item->data(kPapelCaminho).toString();
    // An item with no path under the role yields an empty string, which stands for the blank
    // document.
    if (caminho.isEmpty())
        emit blankDocumentChosen();
    else
        emit templateChosen(caminho);
}
