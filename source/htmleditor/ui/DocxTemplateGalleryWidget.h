#pragma once
// The models from which a clinical document is generated (DOCX, HTML and
// ".docy" files of a library folder and its sub-folders) and the documents
// already written for the patient, as picture cards filtered by a search
// field. A card shows the picture lying beside its file, else the file's
// first page rendered, else its extension. Models are created (with an
// optional AI prompt kept beside them), deleted and given a new prompt
// from the card's menu; every box goes through the user-interaction seam.
//
// A rendered page is kept for the program's run, keyed by the file's
// absolute path, size and modification time: the rebuild a keystroke makes
// converts nothing again, and a changed model is rendered anew.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class GalleryGridList;

class DocxTemplateGalleryWidget : public QWidget {
    Q_OBJECT

public:
    explicit DocxTemplateGalleryWidget(QWidget* parent = nullptr);

    /// The cleaned path becomes the folder, created with its parents.
    void setLibraryFolder(const QString& path);
    void setDocumentsFolder(const QString& path);
    QString libraryFolder() const { return m_biblioteca; }
    QString documentsFolder() const { return m_documentos; }

    /// A card's picture: "<name>.jpg" or "<name>.png" beside the file,
    /// else the rendered first page on a white page, else the extension.
    static QPixmap documentThumbnail(const QString& file, int w = 280, int h = 380);
    /// The file's first A4 page at 96 dpi fitted to width x height; null
    /// when its conversion gives no HTML. Kept for the run (see above).
    static QImage renderDocumentPreview(const QString& file, int width, int height);
    /// How many conversions renderDocumentPreview has run in this program.
    static int previewConversionCount();

public slots:
    void reloadCurrentFolder();
    void adicionarModelo();
    void deleteTemplate();
    void emitChoice(QListWidgetItem* item);
    void updateDeleteButton();
    void mostrarMenuDoCard(const QPoint& posicao);

signals:
    void templateChosen(QString path);
    void documentChosen(QString path);
    void blankDocumentChosen();
    void modeloCriado(QString path, QString prompt, QString arquivoDeRegras);

private:
    GalleryGridList* createGridList();
    QLabel* addLabel(const QString& text, const char* objectName);
    QListWidgetItem* addCard(GalleryGridList* list, const QString& file, bool document);
    QListWidgetItem* selectedTemplateItem() const;
    void confirmDeleteTemplate(QListWidgetItem* item);
    void editTemplatePrompt(QListWidgetItem* item);

    QPushButton* m_adicionar = nullptr;
    QPushButton* m_excluir = nullptr;
    QLineEdit* m_busca = nullptr;
    QScrollArea* m_rolagem = nullptr;
    QWidget* m_conteudo = nullptr;
    QVBoxLayout* m_layoutConteudo = nullptr;
    QString m_biblioteca;
    QString m_documentos;
};
