// The special-geometry dialog's form, built in code.
#include "app/Traducao.h"
#include "panels/CfrmGeometriaEspecial.h"

#include "panels/FormularioPaineis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using ozra::paineis::nomeado;
using ozra::paineis::rotulo;

// Makes a layout with no parent, which therefore belongs to nobody at first. setupUi hands over
// each layout made this way with addLayout, and the receiving layout then owns it; one that is
// never added would leak and show nothing.
template <class L>
L* layout(const char* nome) {
    auto* l = new L();
    l->setObjectName(QLatin1String(nome));
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = nomeado<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

/// One row of the slider grid: its label, a horizontal slider over
/// [minimo, maximo] at `valor`, and its right-aligned value label.
void linhaSlider(QWidget* pai, QGridLayout* grade, int linha, const char* nome, const QString& texto, int minimo,
                 int maximo, int valor, QLabel*& rotuloLinha, QSlider*& slider, QLabel*& valorLinha) {
    // One base name gives the row its three object names: "Compactar" becomes lblCompactar,
    // sldCompactar and lblCompactarValor. The joined byte arrays are temporaries that live until
    // the end of their statement, so the pointers from constData are good for the call and no
    // longer.
    const QByteArray base(nome);
    rotuloLinha = rotulo(pai, ("lbl" + base).constData(), texto);
    slider = nomeado<QSlider>(pai, ("sld" + base).constData(), Qt::Horizontal);
    // The range has to come before the value. A new QSlider spans 0 to 99 and setValue clamps to
    // the current range, so setting 400 first would leave the threshold rows at 99.
    slider->setRange(minimo, maximo);
    slider->setValue(valor);
    // The text is written once, from the starting value. No signal is connected here, so code that
    // moves the slider has to refresh this label as well.
    valorLinha = rotulo(pai, ("lbl" + base + "Valor").constData(), QString::number(valor));
    valorLinha->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valorLinha->setMinimumWidth(36);
    grade->addWidget(rotuloLinha, linha, 0);
    grade->addWidget(slider, linha, 1);
    grade->addWidget(valorLinha, linha, 2);
}

}  // namespace

// Creates the widgets, stores them in the members and stacks the rows in the order in which they
// are added to verticalLayout. It is meant to run once per dialog: the QVBoxLayout built on the
// dialog installs itself as its layout, and Qt refuses a second one.
void CfrmGeometriaEspecialUi::setupUi(QDialog* dialogo) {
    // A name set by the caller beforehand is kept, so lookups and style rules that use it go on
    // working.
    if (dialogo->objectName().isEmpty()) dialogo->setObjectName(QStringLiteral("CfrmGeometriaEspecial"));
    dialogo->resize(632, 404);
    // The limit equals the height set by resize, so the dialog can be widened but not made taller.
    dialogo->setMaximumHeight(404);
    dialogo->setWindowTitle(QStringLiteral("Geometria Espacial"));
    verticalLayout = new QVBoxLayout(dialogo);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    presetLayout = layout<QHBoxLayout>("presetLayout");
    presetLayout->setContentsMargins(0, 0, 9, 0);
    lblPreset = rotulo(dialogo, "lblPreset", QStringLiteral("Preset:"));
    cmbPresets = nomeado<QComboBox>(dialogo, "cmbPresets");
    // The width is fixed because no item is added here: the combo is still empty when setupUi
    // returns, and its natural width would change with its contents.
    cmbPresets->setFixedWidth(125);
    lblTipos = rotulo(dialogo, "lblTipos", QStringLiteral("Tipos:"));
    cmbTipos = nomeado<QComboBox>(dialogo, "cmbTipos");
    // The text of this item follows the interface language, so the index is the steady way to tell
    // the two entries apart: 0 is this one, 1 is Polpa.
    cmbTipos->addItem(textoIdioma(QString::fromUtf8("Lesão"), QStringLiteral("Lesion")));
    cmbTipos->addItem(QStringLiteral("Polpa"));
    cmbTipos->setFixedWidth(100);
    btnSalvar = botao(dialogo, "btnSalvar", QStringLiteral("Salvar"));
    btnSalvar->setFixedWidth(90);
    btnSalvar->setEnabled(false);
    btnSalvarComo = botao(dialogo, "btnSalvarComo", QStringLiteral("Salvar Como..."));
    btnSalvarComo->setFixedWidth(130);
    // The element type is spelled out because labels, combos and buttons have different pointer
    // types, from which a bare braced list could not deduce one. The check boxes further down
    // share a type and need no such help.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblPreset, cmbPresets, lblTipos, cmbTipos, btnSalvar, btnSalvarComo})
        presetLayout->addWidget(w);
    presetLayout->addStretch();
    verticalLayout->addLayout(presetLayout);

    widget = nomeado<QWidget>(dialogo, "widget");
    widget->setMaximumHeight(170);
    formLayout = new QGridLayout(widget);
    formLayout->setObjectName(QStringLiteral("formLayout"));
    formLayout->setContentsMargins(0, 0, 0, 0);
    // linhaSlider takes the last three arguments as references to pointers and fills the members
    // through them. Both threshold rows have the same range and start at 400, so the two values
    // coincide until one of them is changed.
    linhaSlider(widget, formLayout, 0, "ThresholdInicial", QStringLiteral("Threshold Ini."), -1000, 3000, 400,
                lblThresholdInicial, sldThresholdInicial, lblThresholdInicialValor);
    linhaSlider(widget, formLayout, 1, "ThresholdFinal", QStringLiteral("Threshold Final"), -1000, 3000, 400,
                lblThresholdFinal, sldThresholdFinal, lblThresholdFinalValor);
    linhaSlider(widget, formLayout, 2, "Compactar", QStringLiteral("Compactar"), 0, 6, 4, lblCompactar, sldCompactar,
                lblCompactarValor);
    linhaSlider(widget, formLayout, 3, "Suavizar", QStringLiteral("Suavizar"), 0, 40, 0, lblSuavizar, sldSuavizar,
                lblSuavizarValor);
    linhaSlider(widget, formLayout, 4, "FeatAngle", QStringLiteral("Ângulo de feição"), 0, 180, 60, lblFeatAngle,
                sldFeatAngle, lblFeatAngleValor);
    linhaSlider(widget, formLayout, 5, "Transparencia", QStringLiteral("Transparência"), 0, 100, 100, lblTransparencia,
                sldTransparencia, lblTransparenciaValor);
    verticalLayout->addWidget(widget);

    checksLayout = layout<QHBoxLayout>("checksLayout");
    chkInverterX = nomeado<QCheckBox>(dialogo, "chkInverterX", QStringLiteral("Inverter X"));
    chkInverterY = nomeado<QCheckBox>(dialogo, "chkInverterY", QStringLiteral("Inverter Y"));
    chkInverterZ = nomeado<QCheckBox>(dialogo, "chkInverterZ", QStringLiteral("Inverter Z"));
    chkFecharBuracos = nomeado<QCheckBox>(dialogo, "chkFecharBuracos", QStringLiteral("Preenchido"));
    chkFecharBuracos->setChecked(true);
    for (QCheckBox* c : {chkInverterX, chkInverterY, chkInverterZ, chkFecharBuracos}) checksLayout->addWidget(c);
    checksLayout->addStretch();
    verticalLayout->addLayout(checksLayout);

    fmePaleta = ozra::paineis::moldura(dialogo, "fmePaleta");
    fmePaleta->setMaximumHeight(100);
    paletaLayout = new QHBoxLayout(fmePaleta);
    paletaLayout->setObjectName(QStringLiteral("paletaLayout"));
    paletaLayout->setSpacing(6);
    paletaLayout->setContentsMargins(8, 4, 4, 4);
    lblFiltroSelecionado = rotulo(fmePaleta, "lblFiltroSelecionado", QStringLiteral("Filtro selecionado"));
    lblFiltroIcon = nomeado<QLabel>(fmePaleta, "lblFiltroIcon");
    lblFiltroIcon->setFixedSize(96, 58);
    lblFiltroIcon->setAlignment(Qt::AlignCenter);

    textureContainer = nomeado<QWidget>(fmePaleta, "textureContainer");
    // The strip of textures gets what the remove button leaves: with 52 pixels for the button and
    // 2 of spacing, that is 136 pixels at the minimum width and 166 at the maximum.
    textureContainer->setMinimumWidth(190);
    textureContainer->setMaximumWidth(220);
    textureContainerLayout = new QVBoxLayout(textureContainer);
    textureContainerLayout->setObjectName(QStringLiteral("textureContainerLayout"));
    textureContainerLayout->setSpacing(2);
    textureContainerLayout->setContentsMargins(0, 0, 0, 0);
    lblTexturas = rotulo(textureContainer, "lblTexturas", QStringLiteral("Texturas"));
    lblTexturas->setAlignment(Qt::AlignCenter);
    textureContainerLayout->addWidget(lblTexturas);
    textureRow = nomeado<QWidget>(textureContainer, "textureRow");
    textureRowLayout = new QHBoxLayout(textureRow);
    textureRowLayout->setObjectName(QStringLiteral("textureRowLayout"));
    textureRowLayout->setSpacing(2);
    textureRowLayout->setContentsMargins(0, 0, 0, 0);
    textureScroll = nomeado<QScrollArea>(textureRow, "textureScroll");
    // The host inside is 54 pixels high, which leaves 20 for the horizontal scroll bar. The
    // vertical bar is switched off, so taller contents would be cut.
    textureScroll->setFixedHeight(74);
    textureScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    textureScroll->setFrameShape(QFrame::NoFrame);
    textureScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textureScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The host keeps the size it is given instead of being stretched to the viewport. It starts
    // 100 pixels wide, and has to be widened when its contents outgrow that for the scroll bar to
    // reach them.
    textureScroll->setWidgetResizable(false);
    textureHost = new QWidget();
    textureHost->setObjectName(QStringLiteral("textureHost"));
    textureHost->setGeometry(0, 0, 100, 54);
    textureHost->setMinimumHeight(54);
    textureLayout = new QHBoxLayout(textureHost);
    textureLayout->setObjectName(QStringLiteral("textureLayout"));
    textureLayout->setSpacing(4);
    textureLayout->setContentsMargins(0, 0, 0, 0);
    // The scroll area takes ownership of the host here. The host's layout is installed beforehand,
    // as QScrollArea expects; widgets laid out by a layout added afterwards may not be shown.
    textureScroll->setWidget(textureHost);
    textureRowLayout->addWidget(textureScroll);
    btnRemoverTextura = nomeado<QToolButton>(textureRow, "btnRemoverTextura");
    btnRemoverTextura->setFixedSize(52, 54);
    btnRemoverTextura->setIconSize(QSize(48, 48));
    btnRemoverTextura->setAutoRaise(true);
    btnRemoverTextura->setToolTip(textoIdioma(QStringLiteral("Remover textura"), QStringLiteral("Remove texture")));
    btnRemoverTextura->setEnabled(false);
    textureRowLayout->addWidget(btnRemoverTextura);
    textureContainerLayout->addWidget(textureRow);

    lblCor = rotulo(fmePaleta, "lblCor", QStringLiteral("Cor"));
    btnCorFrente = nomeado<QPushButton>(fmePaleta, "btnCorFrente");
    btnCorFrente->setFixedSize(90, 10);
    paletteHost = nomeado<QWidget>(fmePaleta, "paletteHost");
    paletteHost->setFixedSize(90, 58);
    // This column is kept in a local, not in a member, and can later be found by its object name.
    // Its contents need 10 + 2 + 58 = 70 pixels, which with the 8 of vertical margin fits the
    // frame's limit of 100.
    auto* colunaCor = layout<QVBoxLayout>("corLayout");
    colunaCor->setSpacing(2);
    colunaCor->addWidget(btnCorFrente);
    colunaCor->addWidget(paletteHost);
    for (QWidget* w : std::initializer_list<QWidget*>{lblFiltroSelecionado, lblFiltroIcon, textureContainer})
        paletaLayout->addWidget(w);
    // The stretch takes the spare width, keeping filter and textures at the left and the colour
    // controls at the right.
    paletaLayout->addStretch();
    paletaLayout->addWidget(lblCor);
    paletaLayout->addLayout(colunaCor);
    verticalLayout->addWidget(fmePaleta);

    acoesLayout = layout<QHBoxLayout>("acoesLayout");
    btnFiltro3d = botao(dialogo, "btnFiltro3d", QStringLiteral("Selecionar Filtro 3D"));
    btnRecortar = botao(dialogo, "btnRecortar", QStringLiteral("Recortar"));
    // Being checkable, the button stays down after a click, so its checked state can be read as a
    // mode that is on or off.
    btnRecortar->setCheckable(true);
    acoesLayout->addWidget(btnFiltro3d);
    acoesLayout->addWidget(btnRecortar);
    verticalLayout->addLayout(acoesLayout);

    gerarLayout = layout<QHBoxLayout>("gerarLayout");
    btnGerar = botao(dialogo, "btnGerar", QStringLiteral("Gerar Geometria"));
    gerarLayout->addWidget(btnGerar);
    verticalLayout->addLayout(gerarLayout);
}
