#include "htmleditor/ui/ReportTemplateGalleryWidget.h"

#include "app/Traducao.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPapelCaminho = Qt::UserRole;
constexpr int kLadoIcone = 150;

/// The template's preview: "<name>.jpg" beside "<name>.rel" (or the
/// content file's "<name>.rel.jpg"), decoded at icon size; a white page
/// when there is none.
QIcon previa(const QString& rel) {
    QPixmap quadro(kLadoIcone, kLadoIcone);
    quadro.fill(QColor(32, 32, 32));
    QPainter p(&quadro);
    const QString base = rel.left(rel.size() - 4);
    for (const QString& c : {base + QStringLiteral(".jpg"), rel + QStringLiteral(".jpg")}) {
        QImageReader leitor(c);
        if (!leitor.canRead()) continue;
        QSize s = leitor.size();
        if (s.isValid()) leitor.setScaledSize(s.scaled(kLadoIcone - 8, kLadoIcone - 8, Qt::KeepAspectRatio));
        const QImage img = leitor.read();
        if (img.isNull()) continue;
        p.drawImage((kLadoIcone - img.width()) / 2, (kLadoIcone - img.height()) / 2, img);
        return QIcon(quadro);
    }
    const QRect folha((kLadoIcone - 100) / 2, 6, 100, kLadoIcone - 12);
    p.fillRect(folha, Qt::white);
    return QIcon(quadro);
}

}  // namespace

ReportTemplateGalleryWidget::ReportTemplateGalleryWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("templateGallery"));
    auto* coluna = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout();
    m_voltar = new QPushButton(textoIdioma(QStringLiteral("< Voltar"), QStringLiteral("< Back")), this);
    m_voltar->setObjectName(QStringLiteral("templateGalleryBackBtn"));
    m_voltar->setVisible(false);
    auto* titulo = new QLabel(textoIdioma(QStringLiteral("Novo relatorio"), QStringLiteral("New report")), this);
    titulo->setObjectName(QStringLiteral("templateGalleryTitle"));
    topo->addWidget(m_voltar);
    topo->addWidget(titulo, 1);
    coluna->addLayout(topo);
    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("templateGalleryList"));
    m_lista->setViewMode(QListView::IconMode);
    m_lista->setIconSize(QSize(kLadoIcone, kLadoIcone));
    m_lista->setGridSize(QSize(kLadoIcone + 30, kLadoIcone + 40));
    m_lista->setResizeMode(QListView::Adjust);
    m_lista->setMovement(QListView::Static);
    m_lista->setWordWrap(true);
    coluna->addWidget(m_lista, 1);
    connect(m_voltar, &QPushButton::clicked, this, &ReportTemplateGalleryWidget::backRequested);
    connect(m_lista, &QListWidget::itemActivated, this, &ReportTemplateGalleryWidget::escolher);
    setFolder(QString());
}

void ReportTemplateGalleryWidget::setFolder(const QString& folder) {
    m_pasta = folder;
    m_lista->clear();
    auto* branco = new QListWidgetItem(
        previa(QString()), textoIdioma(QStringLiteral("Documento em branco"), QStringLiteral("Blank document")));
    m_lista->addItem(branco);
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    const QFileInfoList todos = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : todos) {
        if (!f.fileName().endsWith(QLatin1String(".rel"), Qt::CaseInsensitive)) continue;
        auto* item = new QListWidgetItem(previa(f.absoluteFilePath()), f.completeBaseName());
        item->setData(kPapelCaminho, f.absoluteFilePath());
        item->setToolTip(f.absoluteFilePath());
        m_lista->addItem(item);
    }
}

void ReportTemplateGalleryWidget::setBackVisible(bool visivel) {
    m_voltar->setVisible(visivel);
}

QStringList ReportTemplateGalleryWidget::templates() const {
    QStringList r;
    for (int i = 1; i < m_lista->count(); ++i) r << m_lista->item(i)->data(kPapelCaminho).toString();
    return r;
}

void ReportTemplateGalleryWidget::escolher(QListWidgetItem* item) {
    if (!item) return;
    const QString caminho = item->data(kPapelCaminho).toString();
    if (caminho.isEmpty())
        emit blankDocumentChosen();
    else
        emit templateChosen(caminho);
}
