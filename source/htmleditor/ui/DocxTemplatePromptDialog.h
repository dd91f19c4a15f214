#pragma once
// The AI rules of one document model, typed or loaded from a .txt, .json or
// .docx file (htmleditor/ModelosDocumento.h reads it). The dialog neither
// reads nor writes the model's rules file: the caller stores the accepted
// text. Its file question goes through the user-interaction seam.

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;

namespace htmleditor {

/// Asks for a rules file (.txt, .json, .docx) through the question seam and
/// reads it (readRulesFileText). False when the question was cancelled;
/// otherwise `caminho` holds the file and `texto` its text, or, when the
/// text is blank, `erro` the reason to show.
bool escolherArquivoDeRegras(QWidget* pai, QString& caminho, QString& texto, QString& erro);

class DocxTemplatePromptDialog : public QDialog {
    Q_OBJECT
public:
    DocxTemplatePromptDialog(const QString& nomeModelo, const QString& regras, QWidget* parent = nullptr);

    /// The box's text, trimmed.
    QString textoRegras() const;
    /// The last file loaded into the box; empty when none was.
    QString arquivoCarregado() const { return m_arquivo; }

public slots:
    void anexarArquivoDeRegras();

private:
    QPlainTextEdit* m_texto = nullptr;
    QLabel* m_status = nullptr;
    QString m_arquivo;
};

}  // namespace htmleditor
