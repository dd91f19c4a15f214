#pragma once
// The print preview editor: one print layout page of the open study with a
// strip of the study folder's pictures beside it.
//
// So far the window is a stand-in: it opens titled with the layout's name
// and loaded with the study folder (the pictures of its strip listed), and
// says that the page editor is not available yet. Painting the page,
// placing pictures by drag and drop, zoom, export and print come with the
// editor itself. Every opening makes a new window over the main window;
// closing it destroys it.

#include <QMainWindow>
#include <QStringList>

#include <memory>

class CPaginaImpressao;
class QLabel;

class CfrmEditor : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmEditor(QWidget* pai = nullptr);

    /// Takes the layout (shared with the study that opened it) and sets
    /// the window title to its name; without a layout the title stays.
    void setRelatorio(std::shared_ptr<CPaginaImpressao> relatorio);
    std::shared_ptr<CPaginaImpressao> relatorio() const { return m_relatorio; }
    /// Refills the strip with the folder's "*.jpg" pictures ("<pasta>/<file>").
    void carregarPasta(const QString& pasta);
    /// Adds one strip entry; a path containing "nada.jpg" is skipped.
    void adicionarArquivo(const QString& caminho);
    QString pasta() const { return m_pasta; }
    const QStringList& arquivos() const { return m_arquivos; }
    QLabel* aviso() const { return m_aviso; }

private:
    std::shared_ptr<CPaginaImpressao> m_relatorio;
    QString m_pasta;
    QStringList m_arquivos;
    QLabel* m_aviso = nullptr;
};
