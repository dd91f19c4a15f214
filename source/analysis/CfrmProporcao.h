#pragma once
// The proportion window: a form for proportion presets (a proportion, the
// window it applies to: all, 3D or MPR, and a list of presets) that stores
// nothing. Opened by the main window's `cadastroProp` (menu action
// `actionCadastro_Prop`): a new window per request, with the main window as
// parent, shown without modality; "Fechar" closes it, which hides it.
//
// Only `cancelar` acts. "Novo", "Salvar" and a change of `cmbLista` (which
// nothing fills) leave the form and the disk as they are; they are slots so
// that a preset store can grow behind them.
//
// Form "frmProporcao": `txtProp` ("Proporção:" / "Proportion:"), `cmbJanela`
// ("Janela:": "Todas" / "All", "3D", "MPR"), `cmbLista` ("Lista:"), the
// buttons `btnNovo`, `btnSalvar`, `btnCancelar` in the interface language;
// "Janela:" and "Lista:" stay Portuguese. UI thread only.

#include <QMainWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CfrmProporcao : public QMainWindow {
    Q_OBJECT
public:
    explicit CfrmProporcao(QWidget* pai = nullptr);

    QLineEdit* txtProp = nullptr;
    QComboBox* cmbJanela = nullptr;
    QComboBox* cmbLista = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* label_4 = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnSalvar = nullptr;
    QPushButton* btnCancelar = nullptr;

public slots:
    virtual void salvar() {}
    virtual void cancelar();
    virtual void novo() {}
    virtual void excluirRegistro() {}
    virtual void seleciona(const QString& /*texto*/) {}
};
