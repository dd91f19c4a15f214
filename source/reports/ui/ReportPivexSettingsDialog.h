#pragma once
// "Configurações" of the findings view: the dual description and automatic
// bold of the findings text, the default zooms of the odontogram, the
// gallery and the document, the gallery's search prefix and the key held to
// talk into the findings microphone. Every value is a free-form setting of
// the main settings file, written only when the dialog is accepted; the
// findings program's own "Pivex.ini" is never written.

#include <QDialog>
#include <QKeySequence>

class QCheckBox;
class QComboBox;
class QLineEdit;

class ReportPivexSettingsDialog : public QDialog {
    Q_OBJECT

public:
    explicit ReportPivexSettingsDialog(QWidget* parent = nullptr);

    /// The push-to-talk key being edited.
    QKeySequence atalho() const { return m_atalho; }

public slots:
    /// Writes every setting (persisted at once) and closes with Accepted.
    void accept() override;

private:
    void montarInterface();
    void carregarValores();
    void mostrarAtalho();
    void configurarAtalho();
    void limparAtalho();

    QCheckBox* m_descricaoDupla = nullptr;
    QCheckBox* m_negrito = nullptr;
    QComboBox* m_zoomOdonto = nullptr;
    QComboBox* m_zoomGaleria = nullptr;
    QComboBox* m_zoomDocumento = nullptr;
    QLineEdit* m_prefixo = nullptr;
    QLineEdit* m_campoAtalho = nullptr;
    QKeySequence m_atalho;
};
