#pragma once
// The canal's look options, built once for the two canal sections (the
// elements panel's and the vectors panel's): a widget named "widget" with a
// grid of thickness and colour (row 0), outline (row 1), transparency
// (row 2), save as (row 3), mark without adjusting (row 4) and show in MPR
// (row 5). Row 6 is the section's own; each section sets what differs
// (the thickness's step, the colour's first look, the outline's direction).

#include <QString>

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSlider;
class QWidget;

struct OpcoesCanal {
    QWidget* widget = nullptr;
    QGridLayout* grade = nullptr;
    QLabel* rotuloEspessura = nullptr;
    QDoubleSpinBox* espessura = nullptr;  ///< "spbCanalEsp", 1.0
    QLabel* rotuloCor = nullptr;          ///< "label_13"
    QPushButton* cor = nullptr;           ///< "btnCanalCor"
    QCheckBox* contorno = nullptr;        ///< "ckbContorno"
    QLabel* rotuloTransparencia = nullptr;
    QSlider* transparencia = nullptr;   ///< "sldCanalTrans", 0 to 100, at 100
    QPushButton* salvarComo = nullptr;  ///< "btnSalvarCanalComo"
    QCheckBox* marcarSemAjustar = nullptr;
    QCheckBox* mostrarNaMpr = nullptr;  ///< "chkCanalMPR"
};

/// The options in `pai`; the thickness's label is named `nomeRotuloEspessura`
/// and shows `textoEspessura`.
OpcoesCanal criarOpcoesCanal(QWidget* pai, const char* nomeRotuloEspessura, const QString& textoEspessura);
