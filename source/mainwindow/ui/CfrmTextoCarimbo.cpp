// The text and arrow tool options dialog.

#include "mainwindow/ui/CfrmTextoCarimbo.h"

#include "app/Traducao.h"
#include "app/ui/EscolhaCor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Creates a child of the dialog under its object name. Being a direct child matters:
// configurarModo() looks for those to show them again.
template <class W>
W* criar(QWidget* pai, const char* nome) {
    auto* w = new W(pai);
    w->setObjectName(QLatin1String(nome));
    return w;
}

}  // namespace

// The order is part of the contract with setFonte(), which uses fixed positions: 0 is Arial and
// the fallback, 1 is Times New Roman, 2 is Courier New. Add new fonts after these.
QStringList CfrmTextoCarimbo::fontes() {
    return {QStringLiteral("Arial"),        QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
            QStringLiteral("Verdana"),      QStringLiteral("Tahoma"),          QStringLiteral("Georgia"),
            QStringLiteral("Trebuchet MS"), QStringLiteral("Calibri"),         QStringLiteral("Cambria"),
            QStringLiteral("Garamond")};
}

// Creates the widgets without positions, sets their fixed texts and starts in text mode;
// configurarModo() supplies the places, the window size and the labels that depend on the mode.
CfrmTextoCarimbo::CfrmTextoCarimbo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTextoCarimbo"));
    setModal(true);
    lblTexto = criar<QLabel>(this, "lblTexto");
    txtTexto = criar<QLineEdit>(this, "txtTexto");
    lblTamanho = criar<QLabel>(this, "lblTamanho");
    spnTamanhoFonte = criar<QSpinBox>(this, "spnTamanhoFonte");
    // The range comes before the value, because a spin box clamps its value to the range in force.
    spnTamanhoFonte->setRange(6, 72);
    spnTamanhoFonte->setValue(11);
    lblEspessuraSeta = criar<QLabel>(this, "lblEspessuraSeta");
    spnEspessuraSeta = criar<QSpinBox>(this, "spnEspessuraSeta");
    spnEspessuraSeta->setRange(1, 30);
    spnEspessuraSeta->setValue(5);
    chkSombra = criar<QCheckBox>(this, "chkSombra");
    chkNegrito = criar<QCheckBox>(this, "chkNegrito");
    chkItalico = criar<QCheckBox>(this, "chkItalico");
    lblFonte = criar<QLabel>(this, "lblFonte");
    cmbFonte = criar<QComboBox>(this, "cmbFonte");
    cmbFonte->addItems(fontes());
    lblCor = criar<QLabel>(this, "lblCor");
    btnCor = criar<QPushButton>(this, "btnCor");
    btnOk = criar<QPushButton>(this, "btnOk");
    btnCancelar = criar<QPushButton>(this, "btnCancelar");

    setWindowTitle(textoIdioma(QStringLiteral("Ferramenta de texto"), QStringLiteral("Text Tool")));
    lblTamanho->setText(textoIdioma(QStringLiteral("Tamanho da fonte:"), QStringLiteral("Font size:")));
    lblEspessuraSeta->setText(textoIdioma(QStringLiteral("Espessura:"), QStringLiteral("Thickness:")));
    lblFonte->setText(textoIdioma(QStringLiteral("Tipo de fonte:"), QStringLiteral("Font type:")));
    chkNegrito->setText(textoIdioma(QStringLiteral("Negrito"), QStringLiteral("Bold")));
    chkItalico->setText(textoIdioma(QStringLiteral("Itálico"), QStringLiteral("Italic")));
    chkSombra->setText(textoIdioma(QStringLiteral("Sombra"), QStringLiteral("Shadow")));
    btnOk->setText(QStringLiteral("OK"));
    btnCancelar->setText(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")));
    connect(btnCor, &QPushButton::pressed, this, &CfrmTextoCarimbo::escolherCor);
    connect(btnOk, &QPushButton::pressed, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::pressed, this, &QDialog::reject);
    // Paints the button with the initial colour, since setCor() has not run yet.
    atualizarBotaoCor();
    configurarModo(false);
}

// Switches the same widgets between the text tool (false) and the arrow tool (true). It can be
// called repeatedly: visibility, places and size are set anew each time, while typed text and
// chosen options stay.
void CfrmTextoCarimbo::configurarModo(bool seta) {
    // Shows everything first, so the two arrow widgets must be hidden after this loop. Only direct
    // children are touched; the inner parts of the spin boxes and the combo box manage their own
    // visibility.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->setVisible(true);
        w->setEnabled(true);
    }
    lblEspessuraSeta->setVisible(seta);
    spnEspessuraSeta->setVisible(seta);
    lblTexto->setText(seta ? textoIdioma(QStringLiteral("Texto (opcional):"), QStringLiteral("Optional text:"))
                           : textoIdioma(QStringLiteral("Texto:"), QStringLiteral("Text:")));
    lblCor->setText(seta ? textoIdioma(QStringLiteral("Cor:"), QStringLiteral("Color:"))
                         : textoIdioma(QStringLiteral("Cor da fonte:"), QStringLiteral("Font color:")));
    // One row per widget with its place in text mode, then in arrow mode. A widget added to the
    // dialog needs a row here, or it stays at its default place.
    const struct {
        QWidget* w;
        QRect texto, seta;
    } lugares[] = {
        {lblTexto, {14, 15, 71, 16}, {14, 14, 130, 16}},
        {txtTexto, {14, 34, 332, 24}, {14, 33, 332, 24}},
        {lblTamanho, {14, 70, 111, 16}, {122, 66, 111, 16}},
        {spnTamanhoFonte, {14, 89, 82, 24}, {122, 85, 82, 24}},
        {lblEspessuraSeta, {14, 66, 111, 16}, {14, 66, 111, 16}},
        {spnEspessuraSeta, {14, 85, 82, 24}, {14, 85, 82, 24}},
        {chkSombra, {120, 91, 70, 20}, {14, 118, 70, 20}},
        {chkNegrito, {195, 91, 75, 20}, {90, 118, 75, 20}},
        {chkItalico, {275, 91, 70, 20}, {170, 118, 70, 20}},
        {lblFonte, {14, 124, 111, 16}, {14, 146, 111, 16}},
        {cmbFonte, {14, 143, 170, 24}, {14, 165, 170, 24}},
        {lblCor, {14, 170, 111, 16}, {14, 193, 111, 16}},
        {btnCor, {14, 189, 120, 24}, {14, 212, 120, 24}},
        {btnOk, {190, 220, 75, 24}, {190, 245, 75, 24}},
        {btnCancelar, {272, 220, 75, 24}, {272, 245, 75, 24}},
    };
    for (const auto& l : lugares) l.w->setGeometry(seta ? l.seta : l.texto);
    // The arrow layout is taller because the thickness field takes the font size's place and the
    // options move down a row: the OK button ends at 245 + 24 = 269 of 280, against 220 + 24 = 244
    // of 256 for text.
    setFixedSize(360, seta ? 280 : 256);
    spnTamanhoFonte->setRange(6, 72);
    if (seta) {
        spnEspessuraSeta->setRange(1, 30);
        if (spnEspessuraSeta->value() < 1) spnEspessuraSeta->setValue(1);
        if (spnTamanhoFonte->value() < 6) spnTamanhoFonte->setValue(11);
    }
}

// Returned as typed, without trimming, and possibly empty.
QString CfrmTextoCarimbo::texto() const {
    return txtTexto->text();
}
void CfrmTextoCarimbo::setTexto(const QString& t) {
    txtTexto->setText(t);
}
int CfrmTextoCarimbo::tamanhoFonte() const {
    return spnTamanhoFonte->value();
}
// The spin box clamps to its range of 6 to 72: 80 becomes 72 and 0 becomes 6.
void CfrmTextoCarimbo::setTamanhoFonte(int v) {
    spnTamanhoFonte->setValue(v);
}
int CfrmTextoCarimbo::espessuraSeta() const {
    return spnEspessuraSeta->value();
}
// Clamped in the same way to 1 to 30, so 0 becomes 1. The value is kept in text mode, where the
// field is hidden.
void CfrmTextoCarimbo::setEspessuraSeta(int v) {
    spnEspessuraSeta->setValue(v);
}
bool CfrmTextoCarimbo::negrito() const {
    return chkNegrito->isChecked();
}
void CfrmTextoCarimbo::setNegrito(bool v) {
    chkNegrito->setChecked(v);
}
bool CfrmTextoCarimbo::italico() const {
    return chkItalico->isChecked();
}
void CfrmTextoCarimbo::setItalico(bool v) {
    chkItalico->setChecked(v);
}
bool CfrmTextoCarimbo::sombra() const {
    return chkSombra->isChecked();
}
void CfrmTextoCarimbo::setSombra(bool v) {
    chkSombra->setChecked(v);
}
QString CfrmTextoCarimbo::fonte() const {
    return cmbFonte->currentText();
}

// Picks a list entry for a font name, ignoring case and outer spaces. Any name containing "times"
// or "courier" maps to that family, so "Times" finds Times New Roman; other names must match an
// entry in full. An unknown or empty name selects Arial, so fonte() then returns "Arial" and not
// the name given.
void CfrmTextoCarimbo::setFonte(const QString& nome) {
    const QString n = nome.trimmed().toLower();
    int indice = 0;
    if (n.contains(QLatin1String("times"))) {
        indice = 1;
    } else if (n.contains(QLatin1String("courier"))) {
        indice = 2;
    } else {
        for (int i = 0; i < cmbFonte->count(); ++i)
            if (cmbFonte->itemText(i).trimmed().toLower() == n) {
                indice = i;
                break;
            }
    }
    cmbFonte->setCurrentIndex(indice);
}

// Keeps the button in step with m_cor; changing the field directly would leave the old colour on
// display.
void CfrmTextoCarimbo::setCor(const QColor& c) {
    m_cor = c;
    atualizarBotaoCor();
}

void CfrmTextoCarimbo::escolherCor() {
    const QColor c = escolherCorUsuario(m_cor, this);
    // An invalid colour leaves the current one in place.
    if (c.isValid()) setCor(c);
}

void CfrmTextoCarimbo::atualizarBotaoCor() {
    // name() gives "#rrggbb" without alpha, a form style sheets accept. For 255, 128, 0 the
    // background is "#ff8000" and the button reads "#FF8000".
    btnCor->setStyleSheet(QStringLiteral("background-color: %1;").arg(m_cor.name()));
    btnCor->setText(m_cor.name().toUpper());
}
