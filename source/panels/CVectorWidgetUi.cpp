/*
 * Builds the widget tree of the canal panel in one setupUi call and keeps the widgets needed later
 * in members. Small helpers create each widget through ozra::paineis::nomeado with a parent and an
 * object name, then set its caption or icon. The layouts nest: the root holds one frame, whose
 * column stacks the numbered steps, the canal list, the plane buttons and the measurement
 * controls. No signal is connected here; the code only creates, arranges and gives starting
 * values.
 */
#include "app/Traducao.h"
#include "panels/CVectorWidget.h"

#include "panels/FormularioPaineis.h"
#include "panels/OpcoesCanal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using ozra::paineis::rotulo;

// T appears only in the return type, so it cannot be deduced: each call has to name the widget
// class, as in criar<QFrame>(...).
template <typename T>
T* criar(QWidget* pai, const char* nome) {
    return ozra::paineis::nomeado<T>(pai, nome);
}

// The text reaches the button exactly as given, so a caller that wants a single language runs it
// through textoIdioma first, as btnFinalizarCanal does.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, bool marcavel = false) {
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    b->setCheckable(marcavel);
    return b;
}

// A checkable step button. Under the default icon-only style the "..." stays hidden behind the
// icon, so a step that should show words must also change the button style, as btnCanalEndo does.
QToolButton* botaoPasso(QWidget* pai, const char* nome, const char* icone, const QString& dica) {
    auto* b = criar<QToolButton>(pai, nome);
    b->setCheckable(true);
    b->setText(QStringLiteral("..."));
    b->setIcon(QIcon(QString::fromLatin1(icone)));
    b->setToolTip(dica);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

// Meant to run once per widget: Qt refuses a second layout on a widget that already has one.
// Parents are created before their children, since each helper takes the parent pointer at once.
void CVectorWidgetUi::setupUi(QWidget* painel) {
    // A name the caller has already given is kept, so lookups and style sheets that use it go on
    // working.
    if (painel->objectName().isEmpty()) painel->setObjectName(QStringLiteral("CVectorWidget"));
    painel->resize(569, 788);
    painel->setWindowTitle(QStringLiteral("Obliquo"));
    auto* horizontalLayout = new QHBoxLayout(painel);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    fmeCanalMand = criar<QFrame>(painel, "fmeCanalMand");
    horizontalLayout->addWidget(fmeCanalMand);
    auto* verticalLayout_19 = new QVBoxLayout(fmeCanalMand);
    verticalLayout_19->setObjectName(QStringLiteral("verticalLayout_19"));
    verticalLayout_19->setContentsMargins(2, 2, 2, 2);

    widSubCanal = criar<QWidget>(fmeCanalMand, "widSubCanal");
    auto* sub = new QVBoxLayout(widSubCanal);
    sub->setContentsMargins(0, 0, 0, 0);

    // 1. region, 2. preset
    auto* linhaRegiao = new QHBoxLayout();
    label_30 = rotulo(widSubCanal, "label_30", QStringLiteral("1."));
    cmbRegiao = criar<QComboBox>(widSubCanal, "cmbRegiao");
    cmbRegiao->addItem(QStringLiteral("Todas"));
    // Builds the two-digit FDI tooth numbers 11 to 18, 21 to 28, 31 to 38 and 41 to 48 in rows 1
    // to 32, between "Todas" at row 0 and "Mandibula" at row 33. Quadrant 3, tooth 6 gives "36" at
    // row 22. Code that maps a row to a region depends on this order.
    for (int quadrante = 1; quadrante <= 4; ++quadrante)
        for (int dente = 1; dente <= 8; ++dente) cmbRegiao->addItem(QString::number(quadrante * 10 + dente));
    cmbRegiao->addItem(QStringLiteral("Mandibula"));
    linhaRegiao->addWidget(label_30);
    linhaRegiao->addWidget(cmbRegiao, 1);
    sub->addLayout(linhaRegiao);
    auto* linhaPreset = new QHBoxLayout();
    label_29 = rotulo(widSubCanal, "label_29", QStringLiteral("2."));
    cmbCanais = criar<QComboBox>(widSubCanal, "cmbCanais");
    btnRemoverPresetCanal = botao(widSubCanal, "btnRemoverPresetCanal", QStringLiteral("-"));
    linhaPreset->addWidget(label_29);
    linhaPreset->addWidget(cmbCanais, 1);
    linhaPreset->addWidget(btnRemoverPresetCanal);
    sub->addLayout(linhaPreset);

    // the look of the canal
    const OpcoesCanal opcoesCanal =
        criarOpcoesCanal(widSubCanal, "label_9d", QString::fromUtf8("Diâmetro:||Diameter:"));
    // The struct is a local, so its pointers are copied into the members before it goes out of
    // scope.
    widget = opcoesCanal.widget;
    label_9d = opcoesCanal.rotuloEspessura;
    spbCanalEsp = opcoesCanal.espessura;
    // Two decimals with a step of 0.1: an arrow click goes from 2.00 to 2.10, while 2.15 can still
    // be typed.
    spbCanalEsp->setDecimals(2);
    spbCanalEsp->setSingleStep(0.1);
    label_13 = opcoesCanal.rotuloCor;
    btnCanalCor = opcoesCanal.cor;
    btnCanalCor->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0)"));
    ckbContorno = opcoesCanal.contorno;
    label_10 = opcoesCanal.rotuloTransparencia;
    sldCanalTrans = opcoesCanal.transparencia;
    btnSalvarCanalComo = opcoesCanal.salvarComo;
    chkMarcarSemAjustar = opcoesCanal.marcarSemAjustar;
    chkCanalMPR = opcoesCanal.mostrarNaMpr;
    chkOcultarMedidasCurva = criar<QCheckBox>(widget, "chkOcultarMedidasCurva");
    chkOcultarMedidasCurva->setText(QStringLiteral("Ocultar Medidas||Hide Measures"));
    // Shares the options' own grid. Row 6, across all four columns, has to stay free there,
    // because a grid layout draws two widgets of one cell over each other.
    opcoesCanal.grade->addWidget(chkOcultarMedidasCurva, 6, 0, 1, 4);
    sub->addWidget(widget);

    // steps 3 to 7
    frame = criar<QFrame>(widSubCanal, "frame");
    auto* passos = new QGridLayout(frame);
    passos->setContentsMargins(0, 0, 0, 0);
    lblt3 = rotulo(frame, "lblt3", QStringLiteral("3."));
    lblPosLabel = rotulo(frame, "lblPosLabel", QStringLiteral("Posicionar||Position"));
    lblt3_2 = rotulo(frame, "lblt3_2", QStringLiteral("4."));
    btnAngular_Canal = botaoPasso(frame, "btnAngular_Canal", ":/img/img/Angular.png", QStringLiteral("MPR"));
    lblt3_3 = rotulo(frame, "lblt3_3", QStringLiteral("5."));
    btnEspelharCanal = botaoPasso(frame, "btnEspelharCanal", ":/img/img/espelhar.png",
                                  textoIdioma(QStringLiteral("Espelhar"), QStringLiteral("Mirror")));
    lblt3_4 = rotulo(frame, "lblt3_4", QStringLiteral("6."));
    btnCanalEndo = botaoPasso(frame, "btnCanalEndo", ":/img/img/Nao.png", QStringLiteral("Canal"));
    // This step shows a word beside its icon, so the placeholder is replaced as well as the style
    // changed; with the style alone the user would read "...".
    btnCanalEndo->setText(textoIdioma(QStringLiteral("Marcar"), QStringLiteral("Mark")));
    btnCanalEndo->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lblt3_5 = rotulo(frame, "lblt3_5", QStringLiteral("7."));
    btnFinalizarCanal =
        botao(frame, "btnFinalizarCanal", textoIdioma(QStringLiteral("Finalizar"), QStringLiteral("Finish")));
    // Column 0 holds the step number and column 1 its control; the row is the step minus 3, so
    // step 6 sits in row 3.
    passos->addWidget(lblt3, 0, 0);
    passos->addWidget(lblPosLabel, 0, 1);
    passos->addWidget(lblt3_2, 1, 0);
    passos->addWidget(btnAngular_Canal, 1, 1);
    passos->addWidget(lblt3_3, 2, 0);
    passos->addWidget(btnEspelharCanal, 2, 1);
    passos->addWidget(lblt3_4, 3, 0);
    passos->addWidget(btnCanalEndo, 3, 1);
    passos->addWidget(lblt3_5, 4, 0);
    passos->addWidget(btnFinalizarCanal, 4, 1);
    sub->addWidget(frame);
    verticalLayout_19->addWidget(widSubCanal);

    lstCanal = criar<QListWidget>(fmeCanalMand, "lstCanal");
    // Several canals can be selected at once, so code acting on this list cannot assume a single
    // row.
    lstCanal->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstCanal->setIconSize(QSize(50, 50));
    // The one stretched entry of the column: extra panel height goes to the canal list.
    verticalLayout_19->addWidget(lstCanal, 1);
    btnMostrarTodos = botao(fmeCanalMand, "btnMostrarTodos", QStringLiteral("Mostrar Todos||Show all"));
    verticalLayout_19->addWidget(btnMostrarTodos);

    auto* planos = new QHBoxLayout();
    btnPlanoAxial = botao(fmeCanalMand, "btnPlanoAxial", QStringLiteral("Axial"), true);
    btnPlanoSagital = botao(fmeCanalMand, "btnPlanoSagital", QStringLiteral("Sagital"), true);
    btnPlanoCoronal = botao(fmeCanalMand, "btnPlanoCoronal", QStringLiteral("Coronal"), true);
    btnPlanoDesligar = botao(fmeCanalMand, "btnPlanoDesligar", QStringLiteral("Desligar||Off"), true);
    // No button group or auto-exclusive flag is set here, so checking one of the four does not by
    // itself uncheck the others. Only "Desligar" starts checked.
    btnPlanoDesligar->setChecked(true);
    for (QPushButton* b : {btnPlanoAxial, btnPlanoSagital, btnPlanoCoronal, btnPlanoDesligar}) planos->addWidget(b);
    verticalLayout_19->addLayout(planos);

    // measures along the selected canal
    lblMedsCanal = rotulo(fmeCanalMand, "lblMedsCanal", QStringLiteral("Medidas do Canal||Canal measurements"));
    verticalLayout_19->addWidget(lblMedsCanal);
    auto* medidas = new QHBoxLayout();
    sldMedida = criar<QSlider>(fmeCanalMand, "sldMedida");
    sldMedida->setOrientation(Qt::Horizontal);
    // The maximum comes before the value because a slider clamps to its current range, 0 to 99 by
    // default. The start of 10 fits either way, but one above 99 would be cut if the lines were
    // swapped.
    sldMedida->setMaximum(1000);
    sldMedida->setValue(10);
    btnAddMedida = botao(fmeCanalMand, "btnAddMedida", QStringLiteral("Add"));
    btnCleanMedida = botao(fmeCanalMand, "btnCleanMedida", QStringLiteral("Limpar||Clear"));
    txtMedida = criar<QLineEdit>(fmeCanalMand, "txtMedida");
    medidas->addWidget(sldMedida, 1);
    medidas->addWidget(txtMedida);
    medidas->addWidget(btnAddMedida);
    medidas->addWidget(btnCleanMedida);
    verticalLayout_19->addLayout(medidas);
    lstMedidas = criar<QListWidget>(fmeCanalMand, "lstMedidas");
    lstMedidas->setMaximumHeight(120);
    verticalLayout_19->addWidget(lstMedidas);
    btnGeometriaEspecial =
        botao(fmeCanalMand, "btnGeometriaEspecial", QStringLiteral("Geometria Espacial||Spatial Geometry"));
    verticalLayout_19->addWidget(btnGeometriaEspecial);
}
