/*
 * Shows the JPG and PDF files of a patient's folders as a searchable, sortable list of thumbnails
 * that can be dragged out. Setting the patient folder rebuilds the list of watched folders. A
 * change in one of them, a resize or a show starts a short timer that ends in a reload, while a
 * new search text, sort order or folder reloads directly. A reload does nothing while the panel is
 * hidden; otherwise it empties the list and decodes the thumbnails again. Items carry their
 * absolute path as data, which selection, activation, hover preview and dragging read back.
 */
#include "reports/ui/ReportAssetsPanel.h"

#include "app/RecusaImagem.h"
#include "app/Traducao.h"
#include "stores/PastaCaso.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Role under which an item keeps its file's absolute path; its visible text is only the file name,
// which files in two folders may share.
constexpr int kPapelCaminho = Qt::UserRole;
const char* const kPdf = ":/img/img/pdf.png";

bool ehPdf(const QString& caminho) {
    return QFileInfo(caminho).suffix().toLower() == QLatin1String("pdf");
}

/// The picture decoded to fit `lado` × `lado`, or a null one when its
/// header is refused or it does not decode.
QImage decodificarAjustada(const QString& caminho, int lado) {
    // A leading colon marks a Qt resource built into the program, so only paths outside the
    // resources go through the refusal check, and they do so before being decoded here.
    if (!caminho.startsWith(QLatin1Char(':')) && !motivoRecusa(caminho).isEmpty()) return QImage();
    QImageReader leitor(caminho);
    const QSize s = leitor.size();
    // Asking for the smaller size before reading spares JPEG files a full-size decode. With a side
    // of 74, 4000 × 3000 becomes 74 × 55. A 4000 × 20 strip would come out with height 0, which
    // expandedTo raises to 1.
    if (s.isValid() && (s.width() > lado || s.height() > lado))
        leitor.setScaledSize(s.scaled(lado, lado, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage img = leitor.read();
    // Covers a reader that could not tell the size before decoding.
    if (!img.isNull() && (img.width() > lado || img.height() > lado))
        img = img.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return img;
}

// Centres the picture on a dark square so that thumbnails line up whatever their proportions: with
// a side of 74, a 74 × 55 picture is drawn from y 9. A null picture leaves the square plain, so a
// refused or broken file still gets an entry in the list.
QPixmap miniatura(const QImage& fonte, int lado) {
    QPixmap quadro(lado, lado);
    quadro.fill(QColor(8, 8, 8));
    if (!fonte.isNull()) {
        QPainter p(&quadro);
        p.drawImage((lado - fonte.width()) / 2, (lado - fonte.height()) / 2, fonte);
    }
    return quadro;
}

}  // namespace

// Adds the files' URLs to the list's own drag data, so a drop target can learn which file is
// dragged. Items without a path add none.
QMimeData* ReportAssetListWidget::mimeData(const QList<QListWidgetItem*> items) const {
    QMimeData* dados = QListWidget::mimeData(items);
    QList<QUrl> urls;
    for (const QListWidgetItem* i : items) {
        const QString c = i ? i->data(kPapelCaminho).toString() : QString();
        if (!c.isEmpty()) urls << QUrl::fromLocalFile(c);
    }
    if (dados && !urls.isEmpty()) dados->setUrls(urls);
    return dados;
}

ReportAssetsPanel::ReportAssetsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("assetsPanel"));
    setMinimumWidth(180);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    m_titulo = new QLabel(textoIdioma(QStringLiteral("Painel de Imagens"), QStringLiteral("Image Panel")), this);
    m_titulo->setObjectName(QStringLiteral("panelTitle"));
    coluna->addWidget(m_titulo);

    auto* linha = new QWidget(this);
    linha->setObjectName(QStringLiteral("assetsSearchBox"));
    auto* busca = new QHBoxLayout(linha);
    busca->setContentsMargins(6, 5, 6, 4);
    busca->setSpacing(4);
    auto* lupa = new QLabel(linha);
    lupa->setPixmap(
        QPixmap(QStringLiteral(":/img/img/lupa.png")).scaled(14, 14, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    busca->addWidget(lupa);
    busca->addWidget(new QLabel(textoIdioma(QStringLiteral("Pesq:"), QStringLiteral("Search:")), linha));
    m_pesquisa = new QLineEdit(linha);
    m_pesquisa->setMinimumWidth(42);
    busca->addWidget(m_pesquisa, 1);
    m_ordem = new QComboBox(linha);
    m_ordem->setMinimumWidth(96);
    m_ordem->addItem(textoIdioma(QStringLiteral("Mais novos primeiro"), QStringLiteral("Newest first")),
                     QStringLiteral("new"));
    m_ordem->addItem(textoIdioma(QStringLiteral("Mais antigos primeiro"), QStringLiteral("Oldest first")),
                     QStringLiteral("old"));
    m_ordem->addItem(textoIdioma(QStringLiteral("Nome"), QStringLiteral("Name")), QStringLiteral("name"));
    // Name order is chosen before the signals are connected, so it triggers no reload.
    m_ordem->setCurrentIndex(2);
    busca->addWidget(m_ordem);
    coluna->addWidget(linha);

    m_lista = new ReportAssetListWidget(this);
    m_lista->setObjectName(QStringLiteral("assetsList"));
    m_lista->setViewMode(QListView::IconMode);
    m_lista->setFlow(QListView::LeftToRight);
    m_lista->setWrapping(true);
    m_lista->setIconSize(QSize(74, 74));
    m_lista->setGridSize(QSize(86, 106));
    m_lista->setSpacing(0);
    m_lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_lista->setResizeMode(QListView::Adjust);
    m_lista->setMovement(QListView::Static);
    m_lista->setDragEnabled(true);
    m_lista->setDragDropMode(QAbstractItemView::DragOnly);
    m_lista->setDefaultDropAction(Qt::CopyAction);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setTextElideMode(Qt::ElideMiddle);
    m_lista->setWordWrap(false);
    // Without tracking, itemEntered and the mouse moves the event filter looks for would come only
    // while a button is held.
    m_lista->setMouseTracking(true);
    coluna->addWidget(m_lista, 1);

    // A child of the viewport outside any layout, so esticarAviso has to size it by hand.
    m_aviso = new QLabel(textoIdioma(QStringLiteral("Carregando imagens..."), QStringLiteral("Loading images...")),
                         m_lista->viewport());
    m_aviso->setObjectName(QStringLiteral("assetsEmptyStateLabel"));
    m_aviso->setAlignment(Qt::AlignCenter);
    m_aviso->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_aviso->setStyleSheet(QStringLiteral("background: transparent; border: none; color: #999;"));
    m_aviso->hide();

    // The tool tip flag makes this a window of its own, which may extend beyond the panel, while
    // the panel still owns it.
    m_popup = new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_popup->setObjectName(QStringLiteral("hoverPreviewPopup"));
    m_popup->setStyleSheet(QStringLiteral(
        "#hoverPreviewPopup { background:#1f1f1f; border:1px solid #3b3b3b; }#hoverPreviewImage { background:#0f0f0f; "
        "border:0; }#hoverPreviewPath { color:#d0d0d0; font-size:10px; padding:2px 4px 3px 4px; }"));
    auto* pc = new QVBoxLayout(m_popup);
    pc->setContentsMargins(0, 0, 0, 0);
    pc->setSpacing(0);
    m_popupImagem = new QLabel(m_popup);
    m_popupImagem->setObjectName(QStringLiteral("hoverPreviewImage"));
    m_popupImagem->setAlignment(Qt::AlignCenter);
    m_popupCaminho = new QLabel(m_popup);
    m_popupCaminho->setObjectName(QStringLiteral("hoverPreviewPath"));
    m_popupCaminho->setWordWrap(true);
    pc->addWidget(m_popupImagem);
    pc->addWidget(m_popupCaminho);
    m_popup->hide();

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(80);
    m_vigia = new QFileSystemWatcher(this);

    connect(m_pesquisa, &QLineEdit::textChanged, this, &ReportAssetsPanel::reload);
    connect(m_ordem, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ReportAssetsPanel::reload);
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &ReportAssetsPanel::emitActivated);
    connect(m_lista, &QListWidget::itemSelectionChanged, this, &ReportAssetsPanel::emitSelected);
    connect(m_lista, &QListWidget::itemEntered, this, &ReportAssetsPanel::showHoverPreview);
    connect(m_lista, &QListWidget::viewportEntered, this, &ReportAssetsPanel::hideHoverPreview);
    // Ten captures written at once notify ten times: the timer merges them.
    connect(m_vigia, &QFileSystemWatcher::directoryChanged, this, &ReportAssetsPanel::scheduleReload);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &ReportAssetsPanel::onApplicationStateChanged);
    // Mouse and resize events of a scrolling list's content go to its viewport, so the filter sits
    // there and not on the list.
    m_lista->viewport()->installEventFilter(this);
    connect(m_timer, &QTimer::timeout, this, &ReportAssetsPanel::reload);
}

QStringList ReportAssetsPanel::watchedFolders() const {
    return m_vigia->directories();
}

void ReportAssetsPanel::scheduleReload() {
    // Starting a running timer restarts it: requests at 0, 50 and 100 ms give one reload at about
    // 180 ms.
    m_timer->start();
}

void ReportAssetsPanel::setPatientFolder(const QString& folder) {
    const QStringList vigiadas = m_vigia->directories();
    // Qt prints a warning when given an empty list, hence this test and the one before addPaths.
    if (!vigiadas.isEmpty()) m_vigia->removePaths(vigiadas);
    m_pastaPaciente = folder;
    m_pastas.clear();
    if (!folder.isEmpty()) {
        const QDir base(folder);
        // Folders are tested once per call; reload works from the list built here.
        for (const QString& sub : {QStringLiteral("rep"), QStringLiteral("Imagens"), QStringLiteral("Documentos")}) {
            const QString c = base.filePath(sub);
            if (QFileInfo(c).isDir()) m_pastas << QDir::cleanPath(c);
        }
        if (QFileInfo(folder).isDir()) m_pastas << QDir::cleanPath(folder);
        // A case that earlier versions split in two keeps its captures in
        // the second folder: they are the patient's too.
        const QString dividida = ozra::caso::pastaCasoDividida(folder);
        if (!dividida.isEmpty()) m_pastas << QDir::cleanPath(dividida);
    }
    // The paths were cleaned, so the same folder written in two ways compares equal and is listed
    // and watched once.
    m_pastas.removeDuplicates();
    if (!m_pastas.isEmpty()) m_vigia->addPaths(m_pastas);
    reload();
}

void ReportAssetsPanel::setSearchText(const QString& text) {
    m_pesquisa->setText(text);
}

void ReportAssetsPanel::setTitle(const QString& text) {
    if (m_titulo) m_titulo->setText(text);
}

void ReportAssetsPanel::setTitleVisible(bool visible) {
    if (m_titulo) m_titulo->setVisible(visible);
}

void ReportAssetsPanel::setHoverPreviewEnabled(bool enabled) {
    m_previaFlutuante = enabled;
    // Items get their tool tip when they are built, with the path only while the preview is off,
    // so the switch needs a reload to keep the two from showing together.
    hideHoverPreview();
    reload();
}

void ReportAssetsPanel::setHideReportFolder(bool hide) {
    if (m_ocultarRep == hide) return;
    m_ocultarRep = hide;
    reload();
}

QString ReportAssetsPanel::currentFileName() const {
    const QListWidgetItem* i = m_lista->currentItem();
    return i ? i->data(kPapelCaminho).toString() : QString();
}

void ReportAssetsPanel::ajustarGrade() {
    const int largura = m_lista->viewport()->width();
    if (largura <= 0) return;
    // A viewport 270 wide gives 3 columns, cells 89 wide, icons of 79 and a grid of 89 × 105.
    // Taking one pixel off first keeps a row's cells together narrower than the viewport. Icons do
    // not go below 40.
    const int colunas = std::max(1, largura / 88);
    const int celula = (largura - 1) / colunas;
    const int icone = std::max(40, celula - 10);
    const QSize grade(celula, icone + 26);
    // Unchanged sizes are left alone, which spares the list a new layout.
    if (m_lista->gridSize() != grade || m_lista->iconSize() != QSize(icone, icone)) {
        m_lista->setGridSize(grade);
        m_lista->setIconSize(QSize(icone, icone));
    }
}

void ReportAssetsPanel::esticarAviso() {
    m_aviso->setGeometry(m_lista->viewport()->rect());
}

void ReportAssetsPanel::reload() {
    // A hidden panel decodes nothing; showEvent schedules a reload, so changes made meanwhile
    // appear then.
    if (!isVisible()) return;
    ++m_recargas;
    m_aviso->hide();
    ajustarGrade();
    // This deletes the items, so no item pointer may be kept across a reload.
    m_lista->clear();
    if (m_pastas.isEmpty()) return;

    QFileInfoList arquivos;
    for (const QString& pasta : m_pastas) {
        const QDir d(pasta);
        // The folder is skipped here but stays in m_pastas and stays watched, so showing it again
        // takes only a reload.
        if (m_ocultarRep && d.dirName().compare(QLatin1String("rep"), Qt::CaseInsensitive) == 0) continue;
        if (!d.exists()) continue;
        // QDir ignores case in these patterns by default, so "A.JPG" is listed too, while "a.jpeg"
        // is not.
        arquivos += d.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    const QString ordem = m_ordem->currentData().toString();
    if (ordem == QLatin1String("name")) {
        std::sort(arquivos.begin(), arquivos.end(), [](const QFileInfo& a, const QFileInfo& b) {
            return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
        });
    } else if (ordem == QLatin1String("old")) {
        std::sort(arquivos.begin(), arquivos.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    } else {
        // Newest first also serves any sort key other than the two tested above.
        std::sort(arquivos.begin(), arquivos.end(),
                  [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() > b.lastModified(); });
    }
    const QString filtro = m_pesquisa->text().trimmed().toLower();
    int lado = m_lista->iconSize().width();
    if (lado < 1) lado = 74;
    const QSize grade = m_lista->gridSize();
    // Two pixels less than the grid each way: 89 × 105 gives 87 × 103.
    const QSize celula = grade.isValid() ? grade - QSize(2, 2) : QSize(84, 104);
    QPixmap pdf;
    QSet<QString> vistos;
    for (const QFileInfo& f : arquivos) {
        if (!filtro.isEmpty() && !f.fileName().toLower().contains(filtro)) continue;
        // The canonical path identifies a file reached through two folders or a link, so it is
        // listed once, at its first place in the sort order. It is empty for a file that vanished
        // after the listing, and the absolute path then stands in.
        QString canonico = f.canonicalFilePath();
        if (canonico.isEmpty()) canonico = f.absoluteFilePath();
        if (vistos.contains(canonico)) continue;
        vistos.insert(canonico);
        QPixmap icone;
        if (ehPdf(f.fileName())) {
            // Decoded at the first PDF and shared by the others of this reload; it is not kept
            // longer because its size follows the icon size.
            if (pdf.isNull()) pdf = miniatura(decodificarAjustada(QString::fromLatin1(kPdf), lado), lado);
            icone = pdf;
        } else {
            icone = miniatura(decodificarAjustada(f.absoluteFilePath(), lado), lado);
        }
        auto* item = new QListWidgetItem(QIcon(icone), f.fileName());
        item->setData(kPapelCaminho, f.absoluteFilePath());
        item->setToolTip(m_previaFlutuante ? QString() : f.absoluteFilePath());
        item->setSizeHint(celula);
        m_lista->addItem(item);
    }
}

void ReportAssetsPanel::emitActivated() {
    const QString c = currentFileName();
    if (!c.isEmpty()) emit assetActivated(c);
}

void ReportAssetsPanel::emitSelected() {
    const QListWidgetItem* i = m_lista->currentItem();
    // An item can stay current after it is deselected, so the selection decides. Listeners get an
    // empty string when nothing is selected.
    const bool selecionado = i && i->isSelected();
    emit assetSelected(selecionado ? currentFileName() : QString());
}

void ReportAssetsPanel::showHoverPreview(QListWidgetItem* item) {
    if (!m_previaFlutuante || !item) return;
    const QString caminho = item->data(kPapelCaminho).toString();
    if (caminho.isEmpty()) return;
    // A PDF shows its icon, not its first page. A picture that cannot be decoded leaves the popup
    // as it was.
    const QImage img = decodificarAjustada(ehPdf(caminho) ? QString::fromLatin1(kPdf) : caminho, 320);
    if (img.isNull()) return;
    m_popupImagem->setPixmap(QPixmap::fromImage(img));
    m_popupImagem->setFixedSize(img.size());
    m_popupCaminho->setText(caminho);
    m_popup->adjustSize();
    const QPoint cursor = QCursor::pos();
    // Places the popup to the lower left of the cursor: at (500, 300), a popup 320 wide goes to
    // (164, 310).
    QPoint pos(cursor.x() - 16 - m_popup->width(), cursor.y() + 10);
    if (const QScreen* tela = QGuiApplication::screenAt(cursor)) {
        const QRect area = tela->availableGeometry();
        pos.setX(std::max(pos.x(), area.left()));
        // QRect's bottom is the last row inside, hence the + 1: in an area from 0 to 1039, a popup
        // 360 high moves up to y 680 at most. The top limit comes last, so a popup taller than the
        // screen keeps its upper edge visible.
        if (pos.y() + m_popup->height() > area.bottom() + 1) pos.setY(area.bottom() + 1 - m_popup->height());
        pos.setY(std::max(pos.y(), area.top()));
    }
    m_popup->move(pos);
    m_popup->show();
    m_popup->raise();
}

void ReportAssetsPanel::hideHoverPreview() {
    m_popup->hide();
}

void ReportAssetsPanel::onApplicationStateChanged(Qt::ApplicationState state) {
    // The popup is a separate window and could otherwise stay up after the user switches to
    // another program.
    if (state != Qt::ApplicationActive) hideHoverPreview();
}

void ReportAssetsPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ajustarGrade();
    // The list is filled only when the timer fires, so the notice covers the wait; reload hides it
    // whether or not it finds files.
    if (m_lista->count() == 0) {
        esticarAviso();
        m_aviso->show();
        m_aviso->raise();
    }
    scheduleReload();
}

void ReportAssetsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grid follows the new width at once; the delayed reload then decodes the thumbnails at
    // the new icon size.
    ajustarGrade();
    scheduleReload();
}

bool ReportAssetsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_lista->viewport()) {
        if (event->type() == QEvent::Resize) {
            ajustarGrade();
            scheduleReload();
            esticarAviso();
        } else if (m_previaFlutuante && event->type() == QEvent::Leave) {
            hideHoverPreview();
        } else if (m_previaFlutuante && event->type() == QEvent::MouseMove) {
            const auto* m = static_cast<QMouseEvent*>(event);
            // Closes the preview over the empty space between or after items, where the pointer is
            // still inside the viewport and no Leave event comes.
            if (!m_lista->itemAt(m->pos())) hideHoverPreview();
        }
    }
    // The event is only observed here, so the list still handles it.
    return QWidget::eventFilter(watched, event);
}
