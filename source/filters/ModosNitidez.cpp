// The sharpen modes of the 2D filter panel: "Na fatia" (each slice view
// sharpens its own image data, at a multi-scale level 0 to 10) and "Na tela"
// (the rendered picture is sharpened afterwards), the multi-scale level and
// the screen sharpen of one view.

#include "filters/CfrmFiltro2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "filters/NitidezTela.h"
#include "mainwindow/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "volume/CVolumeCTR.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>

namespace {
bool configuradoTela() {
    return configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")) == QLatin1String("S");
}
CVolumeCTR* estudoAberto() {
    return configuracaoGlobal()->volumeAtual;
}
}  // namespace

bool CfrmFiltro2d::modoTela() {
    CVolumeCTR* e = estudoAberto();
    return configuradoTela() || (e && e->modoAngulacao == 0);
}

void CfrmFiltro2d::marcarNitidez(bool tela, bool forcado) {
    const QSignalBlocker a(ui->chkSharpenNovo);
    const QSignalBlocker b(ui->chkSharpenAntigo);
    const QSignalBlocker c(ui->chkMultiQUZ3D);
    ui->chkSharpenNovo->setChecked(forcado && !tela);
    ui->chkSharpenAntigo->setChecked(forcado && tela);
    ui->chkMultiQUZ3D->setEnabled(!tela);
    if (tela || !forcado) ui->chkMultiQUZ3D->setChecked(false);
}

void CfrmFiltro2d::setSharpenAntigo(bool checked) {
    CVolumeCTR* e = estudo();
    if (checked) {
        configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("S"), true);
        marcarNitidez(true, true);
        if (e) {
            aplicar();
            setMultiQUZ();
        }
        return;
    }
    marcarNitidez(configuradoTela() || (e && e->modoAngulacao == 0), true);
}

void CfrmFiltro2d::setSharpenNovo(bool checked) {
    CVolumeCTR* e = estudo();
    if (checked) {
        configuracaoGlobal()->gravarValor(QStringLiteral("SharpenAntigo"), QStringLiteral("N"), true);
        marcarNitidez(e && e->modoAngulacao == 0, true);
        if (e) setMultiQUZ();
        return;
    }
    const bool novo = configuracaoGlobal()->valor(QStringLiteral("SharpenAntigo")) == QLatin1String("N");
    marcarNitidez(novo && (!e || e->modoAngulacao != 0), true);
}

void CfrmFiltro2d::setMultiQUZ() {
    const int nivel = ui->sldMultiQUZ->value();
    {
        const QSignalBlocker b(ui->txtMultiQUZ);
        ui->txtMultiQUZ->setText(QString::number(nivel));
    }
    CVolumeCTR* e = estudo();
    if (!e) return;
    if (!modoTela() && e->cortes) {
        for (CCorte2d* v : {e->cortes->axial, e->cortes->sagital, e->cortes->coronal})
            if (v) v->setNivelNitidez(nivel);
    }
    // The panoramic takes the level as the source of its image.
    if (panVisivel() && e->panControle) {
        e->panControle->setNivelMultiEscala(nivel);
        e->panControle->montarCortes(false);
    }
    if (e->cortes) e->cortes->renderizarCortes();
}

namespace {
void nitidezTelaRetida(vtkRenderWindow* rw, double quantidade, double sigma) {
    if (!rw) return;
    aplicarNitidez(rw, quantidade, sigma);
    // The sharpened picture stays until the program itself renders again.
    if (vtkRenderWindowInteractor* i = rw->GetInteractor()) i->EnableRenderOff();
}
}  // namespace

void CfrmFiltro2d::aplicaUnsharp(vtkRenderWindow* rw, int v1, double v2) {
    nitidezTelaRetida(rw, v1, v2);
}

void CfrmFiltro2d::atualizaJanela(vtkRenderWindow* rw) {
    nitidezTelaRetida(rw, ui->sldAmount->value() / 10.0, ui->sldRadius->value() / 100.0);
}

void CfrmFiltro2d::atualizaAxi() {
    CVolumeCTR* e = estudo();
    if (e && e->cortes && e->cortes->axial) atualizaJanela(e->cortes->axial->janela);
}

void CfrmFiltro2d::atualizaSagi() {
    CVolumeCTR* e = estudo();
    if (e && e->cortes && e->cortes->sagital) atualizaJanela(e->cortes->sagital->janela);
}

void CfrmFiltro2d::atualizaCoro() {
    CVolumeCTR* e = estudo();
    if (e && e->cortes && e->cortes->coronal) atualizaJanela(e->cortes->coronal->janela);
}
