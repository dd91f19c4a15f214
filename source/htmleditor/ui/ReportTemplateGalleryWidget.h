#pragma once
// The report template gallery: the print-layout templates ("*.rel") of one
// folder as a grid of their preview pictures, an entry for a blank
// document, and a back button the host shows only when there is a document
// to go back to. Choosing is a double click (or Enter) on an entry.

#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;

class ReportTemplateGalleryWidget : public QWidget {
    Q_OBJECT

public:
    explicit ReportTemplateGalleryWidget(QWidget* parent = nullptr);

    /// Lists the folder's "*.rel" templates (any letter case), in name
    /// order, after the blank-document entry; a missing folder lists none.
    void setFolder(const QString& folder);
    QString folder() const { return m_pasta; }
    /// Shows or hides the back button ("templateGalleryBackBtn").
    void setBackVisible(bool visivel);
    /// The template paths listed, in order (the blank entry excluded).
    QStringList templates() const;

signals:
    void templateChosen(QString relPath);
    void blankDocumentChosen();
    void backRequested();

private:
    void escolher(QListWidgetItem* item);

    QString m_pasta;
    QListWidget* m_lista = nullptr;
    QPushButton* m_voltar = nullptr;
};
