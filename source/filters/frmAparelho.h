#pragma once
// The scanner setting window ("Configuração do aparelho"): the user finds
// the open study's scanner threshold shift by eye, the 3D view following the
// slider live through the 3D filters panel's shift (setShiftFiltro), and
// stores it for the scanner (Ok, then Yes): key "shift" of group "Config"
// in the per-scanner INI (ozra::aparelho::arquivoIniAparelho). No and
// Cancel store nothing; the live preview stays either way. Without a main
// window or 3D filters panel the slider only updates its label. The flip
// and thickness boxes are shown, not read.

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class CFiltros3dWidget;

class frmAparelho : public QMainWindow {
    Q_OBJECT
public:
    explicit frmAparelho(QWidget* parent = nullptr);

    /// The generated form's controls.
    struct Formulario {
        QLabel* lblInformacao = nullptr;
        QLabel* lblMsgShift = nullptr;
        QLabel* lblDensidade = nullptr;
        QSlider* sldShift = nullptr;
        QCheckBox* chkAjusteFino = nullptr;
        QLabel* label = nullptr;
        QLabel* label_2 = nullptr;
        QLabel* lblImg1 = nullptr;
        QLabel* lblImg2 = nullptr;
        QCheckBox* chkFlipH = nullptr;
        QCheckBox* chkFlipV = nullptr;
        QCheckBox* chkComEspessura = nullptr;
        QPushButton* btnOk = nullptr;
        QPushButton* btnCancelar = nullptr;
    } ui;

    /// The scanner name of the open study (empty without one).
    static QString aparelhoAtual();

public slots:
    /// Asks, and on Yes stores the slider's value; the window closes.
    void Salvar();
    void setShiftFiltroAp(int valor);
    void ajusteFino();

private:
    static CFiltros3dWidget* painelFiltros();
};
