#pragma once
// The Settings window: the user-facing part of the settings object on five
// tabs ("Geral", "Opções", "Integração", "Exibição", "Cor"). Values reach the
// settings object only in salvar, which first checks them: a folder that
// does not exist (when it was changed here) or a number out of range is
// refused with a message and nothing is stored. The administrator password
// is never shown; a typed one goes to the credential storage
// (gravarSenhaAdministrador), never to the INI file.
//
// The two Windows actions take this platform's form: "Associar" writes the
// desktop entry, MIME package and mimeapps.list of this user (app/
// AssociacaoArquivos.h) and says what it wrote; "DPI 4K" says that Linux has
// no such setting and changes nothing.
//
// Each call of the main window makes a new instance (deleted when closed);
// several may be open.

#include <QMainWindow>

#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

class CfrmConfig : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmConfig(QWidget* parent = nullptr);
    ~CfrmConfig() override;

    /// The controls, by the names the window gives them.
    struct Formulario;
    Formulario& formulario() { return *m_form; }

public slots:
    virtual void salvar();
    virtual void btnDPI4K_Click();
    virtual void associarExtensoesWindows();
    virtual void cancelar();
    virtual void popular();
    virtual void dados_click();
    virtual void img_click();
    virtual void selecionaCor();

signals:
    void configuracaoSalva();
    /// The user chose to restart now for the new language.
    void reinicioPedido();

private:
    /// The first refusal of the values typed, or empty when all are valid.
    QString validar() const;
    /// The typed service keys into the keyring (an empty field changes nothing).
    void gravarChavesServicos();
    /// Says the new language is the next start's and asks to restart now.
    void oferecerReinicio();

    std::unique_ptr<Formulario> m_form;
};

struct CfrmConfig::Formulario {
    QTabWidget* tabWidget = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // Geral
    QLineEdit* txtFonte = nullptr;
    QSpinBox* spEsp = nullptr;
    QComboBox* cmbIdioma = nullptr;
    QLineEdit* txtDados = nullptr;
    QToolButton* btnDados = nullptr;
    QDoubleSpinBox* spEspCursor = nullptr;
    QComboBox* cmbIdioma_2 = nullptr;
    QPushButton* btnDPI4k = nullptr;
    QPushButton* btnAssociarExtensoes = nullptr;
    // Opções
    QCheckBox *chkAnonimo = nullptr, *chkRecolherPainelDireito = nullptr, *chkNaoFechar = nullptr, *chkDicas = nullptr,
              *chkObliquoNoArquivo = nullptr, *chkSalvarSR_D = nullptr, *chkMostraGiroVolume = nullptr,
              *chkAngulaAoVivo = nullptr, *chkOpcaoCompactar = nullptr, *chkAutoSave = nullptr,
              *chkUsarEditorRelatorioNovo = nullptr;
    // Integração
    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPass = nullptr;
    QComboBox* cmbFilme = nullptr;
    QLineEdit* txtCaminhoImagens = nullptr;
    QToolButton* btnCamImg = nullptr;
    QLineEdit* txtCaminhoDICOM = nullptr;
    QLineEdit* txtFrame = nullptr;
    QLineEdit* txtCaminhoDICOM2 = nullptr;
    QLineEdit* txtChaveFala = nullptr;
    QLineEdit* txtChaveIA = nullptr;
    // Exibição
    QCheckBox *chkInicioRecentes = nullptr, *chkInicioExemplos = nullptr, *chkInicioCursos = nullptr,
              *chkInicioOzraCloud = nullptr, *chkInicioPacs = nullptr, *chkInicioAbrirPastaDicom = nullptr;
    // Cor
    QPushButton *pbCoronal = nullptr, *pbSagital = nullptr, *pbAxial = nullptr, *pbCorRegua = nullptr,
                *pbCorNumeros = nullptr, *pbCorCurva = nullptr;
    /// The folders as popular showed them (only changed ones are checked).
    QString dadosMostrado, imagensMostrado, dicomMostrado, dicom2Mostrado;
};
