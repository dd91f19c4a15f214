#pragma once
// The page on which a new report starts: the print-layout templates
// ("*.rel") of one folder tree as picture cards in collapsible sections
// (the ten most recently changed, the folder's own templates after a blank
// document, one section per sub-folder), filtered by a search field. A
// section's pictures are read only when it is first opened, so a keystroke
// lists the tree again but reads no picture.

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidgetItem;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class GalleryGridList;

class ReportTemplateGalleryWidget : public QWidget {
    Q_OBJECT

public:
    explicit ReportTemplateGalleryWidget(QWidget* parent = nullptr);

    /// Makes `folder` the current folder unless it is empty, then rebuilds.
    void loadFolder(const QString& folder);
    QString folder() const { return m_pasta; }
    /// Shows or hides the back button ("templateGalleryBackBtn").
    void setBackButtonVisible(bool visible);
    /// The template paths of the "Templates" and group sections, in
    /// display order ("Recentes" and the blank card excluded).
    QStringList templates() const;

    /// The picture of a ".rel" card: "<name>.jpg" beside it, else the
    /// built-in picture, fitted on a dark w x h picture.
    static QPixmap templateThumbnail(const QString& relPath, int w = 280, int h = 380);

public slots:
    void reloadCurrentFolder();
    void emitChoiceFromItem(QListWidgetItem* item);
    void onSectionToggled(bool expanded);

signals:
    void templateChosen(QString relPath);
    void blankDocumentChosen();
    void backRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addSection(const QString& title, const QStringList& files, bool includeBlankCard, bool opened);
    void populateSection(GalleryGridList* list);

    QToolButton* m_voltar = nullptr;
    QLineEdit* m_busca = nullptr;
    QScrollArea* m_rolagem = nullptr;
    QWidget* m_conteudo = nullptr;
    QVBoxLayout* m_layoutConteudo = nullptr;
    QString m_pasta;
};
