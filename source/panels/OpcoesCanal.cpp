/*
 * Builds the block of canal look options and returns pointers to its widgets, so that a section
 * can set values, connect signals and add its own row to the grid. Signals are not connected here.
 */
#include "panels/OpcoesCanal.h"

#include "app/Traducao.h"
#include "panels/FormularioPaineis.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

using ozra::paineis::nomeado;
using ozra::paineis::rotulo;

// The returned struct owns nothing: the widgets are children of `widget`, which belongs to `pai`,
// and they are deleted with it. The pointers must not be used after that.
OpcoesCanal criarOpcoesCanal(QWidget* pai, const char* nomeRotuloEspessura, const QString& textoEspessura) {
    OpcoesCanal o;
    o.widget = nomeado<QWidget>(pai, "widget");
    o.grade = new QGridLayout(o.widget);
    o.grade->setContentsMargins(0, 0, 0, 0);
    o.rotuloEspessura = rotulo(o.widget, nomeRotuloEspessura, textoEspessura);
    o.espessura = nomeado<QDoubleSpinBox>(o.widget, "spbCanalEsp");
    o.espessura->setValue(1.0);
    o.rotuloCor = rotulo(o.widget, "label_13", textoIdioma(QStringLiteral("Cor :"), QStringLiteral("Colour :")));
    o.cor = nomeado<QPushButton>(o.widget, "btnCanalCor");
    o.cor->setAutoFillBackground(true);
    o.contorno = nomeado<QCheckBox>(o.widget, "ckbContorno");
    o.contorno->setText(textoIdioma(QStringLiteral("Contorno:"), QStringLiteral("Outline:")));
    o.rotuloTransparencia = rotulo(o.widget, "label_10",
                                   textoIdioma(QString::fromUtf8("Transparência :"), QStringLiteral("Transparency :")));
    o.transparencia = nomeado<QSlider>(o.widget, "sldCanalTrans");
    o.transparencia->setOrientation(Qt::Horizontal);
    // The range comes before the value: a new QSlider ends at 99, so setting 100 first would leave
    // it at 99.
    o.transparencia->setRange(0, 100);
    o.transparencia->setValue(100);
    o.salvarComo = nomeado<QPushButton>(o.widget, "btnSalvarCanalComo");
    o.salvarComo->setText(QStringLiteral("Salvar Como...||Save as..."));
    o.marcarSemAjustar = nomeado<QCheckBox>(o.widget, "chkMarcarSemAjustar");
    o.marcarSemAjustar->setText(QStringLiteral("Marcar sem ajustar||Mark without adjusting"));
    o.mostrarNaMpr = nomeado<QCheckBox>(o.widget, "chkCanalMPR");
    o.mostrarNaMpr->setText(QStringLiteral("Mostrar na MPR||Show in MPR"));
    // The grid has four columns. Thickness and colour fill them as two label and control pairs,
    // the outline box spans the first two, the transparency slider spans columns 1 to 3 beside its
    // label, and the last three rows take the full width.
    o.grade->addWidget(o.rotuloEspessura, 0, 0);
    o.grade->addWidget(o.espessura, 0, 1);
    o.grade->addWidget(o.rotuloCor, 0, 2);
    o.grade->addWidget(o.cor, 0, 3);
    o.grade->addWidget(o.contorno, 1, 0, 1, 2);
    o.grade->addWidget(o.rotuloTransparencia, 2, 0);
    o.grade->addWidget(o.transparencia, 2, 1, 1, 3);
    o.grade->addWidget(o.salvarComo, 3, 0, 1, 4);
    o.grade->addWidget(o.marcarSemAjustar, 4, 0, 1, 4);
    o.grade->addWidget(o.mostrarNaMpr, 5, 0, 1, 4);
    return o;
}
