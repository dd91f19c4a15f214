#pragma once
// One description of the findings catalogue, on a working copy: name,
// reference, default tool, order, colour and transparency, flags, stamp
// picture with its size, colour list, groups, text type and the texts and
// styles of each tool row. "Salvar" copies a newly chosen stamp into the
// stamp folder, writes the controls into the copy and accepts; the caller
// stores the copy. The dialog never writes the catalogue.
//
// A stamp is the PNG named after the trimmed reference in the stamp folder.
// It is copied through a temporary file and a rename, so a failed copy
// keeps the old stamp; a reference that is not a safe file name gets no
// stamp at all (it would name a file outside the folder).

#include "stores/CDescricao.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;

/// The dark style sheet of the findings catalogue's dialogs.
QString estiloCatalogoPivex();

class ReportPivexDescriptionDialog : public QDialog {
    Q_OBJECT

public:
    ReportPivexDescriptionDialog(const CDescricao& descricao, QWidget* parent = nullptr);

    /// The 13 tool keys, in the order of the default-tool list.
    static const QStringList& chavesFerramentas();

    /// The working copy (the edited description after Accepted).
    const CDescricao& descricao() const { return m_descricao; }
    /// The reference the description had when the dialog opened.
    QString referenciaInicial() const { return m_referenciaInicial; }
    /// The stamp folder: the setting "CaminhoCarimbo", else that key of
    /// the findings program's "Pivex.ini"; empty when neither has one.
    QString caminhoCarimbo() const { return m_caminhoCarimbo; }
    /// The stamp image chosen in this dialog and not yet copied.
    QString imagemCarimboPendente() const { return m_imagemCarimboPendente; }

public slots:
    void chooseColor();
    void addColorToList();
    void removeSelectedColorFromList();
    void editColorInList(QListWidgetItem* item);
    void chooseStampImage();
    void onTransparencyChanged(int valor);
    void onNaoVinculaToggled(bool marcado);
    void onNaoDetalhaToggled(bool marcado);
    void onTipoTextoChecked();
    void onToolSelectionChanged();
    void onFerramentaChanged(int indice);
    void saveToolRow();
    void accept() override;

private:
    void buildUi();
    void loadFields();
    void storeFields();
    void updateStampPreview();
    void pintarBotaoCor();
    /// The stamp file of the reference typed; empty without a stamp folder
    /// or with a reference that is not a safe file name.
    QString arquivoCarimbo() const;
    /// Copies the pending stamp into the stamp folder; false, with the
    /// reason, when it could not.
    bool copiarCarimbo(QString& erro) const;

    CDescricao m_descricao;
    QString m_referenciaInicial;
    int m_linhaFerramentaAtual = -1;
    QString m_imagemCarimboPendente;
    QString m_caminhoCarimbo;
    QColor m_corAtual;

    QLineEdit* m_nome = nullptr;
    QLineEdit* m_referencia = nullptr;
    QComboBox* m_ferramentaPadrao = nullptr;
    QSpinBox* m_ordem = nullptr;
    QPushButton* m_botaoCor = nullptr;
    QCheckBox* m_autoInverter = nullptr;
    QCheckBox* m_naoVincula = nullptr;
    QCheckBox* m_naoDetalha = nullptr;
    QCheckBox* m_sombra = nullptr;
    QCheckBox* m_inicioSeta = nullptr;
    QCheckBox* m_addNumeroDente = nullptr;
    QGroupBox* m_grupoCarimbo = nullptr;
    QPushButton* m_botaoImagem = nullptr;
    QSpinBox* m_altura = nullptr;
    QSpinBox* m_largura = nullptr;
    QLabel* m_rotuloTransparencia = nullptr;
    QSlider* m_transparencia = nullptr;
    QListWidget* m_listaCores = nullptr;
    QTableWidget* m_tabelaGrupos = nullptr;
    QListWidget* m_tipoTexto = nullptr;
    QTableWidget* m_tabelaFerramentas = nullptr;
    QLineEdit* m_siglas = nullptr;
    QCheckBox* m_mostrarDente = nullptr;
    QPlainTextEdit* m_texto2 = nullptr;
    QCheckBox* m_mostrarGeral = nullptr;
    QPlainTextEdit* m_texto3 = nullptr;
    QComboBox* m_espessura = nullptr;
    QSpinBox* m_tamanhoFonte = nullptr;
    QComboBox* m_estilo = nullptr;
};
