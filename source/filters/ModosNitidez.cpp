// The sharpen modes of the 2D filter panel: "Na fatia" (each slice view
// sharpens its own image data, at a multi-scale level 0 to 10) and "Na tela"
// (the rendered picture is sharpened afterwards), the multi-scale level and
// the screen sharpen of one view.

#include "filters/CfrmFiltro2d.h"

#include "app/CConfiguracaoGlobal.h"
#include "portas/IEventListener.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/NitidezTela.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"
#include "volume/ConstrutorNiveis.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <memory>

#include <vtkImageData.h>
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
    if (!modoTela()) {
        if (e->cortes)
            for (CCorte2d* v : {e->cortes->axial, e->cortes->sagital, e->cortes->coronal})
                if (v) v->setNivelNitidez(nivel);
        if (e->volume3d) {
            // The 3D view takes the level only when asked to; its build runs
            // beside the work and the view follows when it is there.
            const int nivel3d = ui->chkMultiQUZ3D->isChecked() ? nivel : 0;
            e->pedirNivel(nivel3d, e->volume3d, [e, nivel3d](bool pronto, vtkImageData*) {
                if (!pronto || !e->volume3d) return;
                e->volume3d->reconstruir(nivel3d);
                e->renderizar3d();
            });
        }
        nivelNaPanoramica(nivel);
        if (e->cortes) e->cortes->renderizarCortes();
        return;
    }
    // Screen mode: the 3D view and the slice inputs take the level once the
    // study has it. Until then the wait cursor shows and everything keeps
    // the level in use; a cancelled build puts the slider back on it. A newer
    // release replaces this request.
    const int pedido = ++m_pedidoNivel;
    const bool agora = e->pedirNivel(nivel, this, [this, e, nivel, pedido](bool pronto, vtkImageData*) {
        if (pedido != m_pedidoNivel) return;  // a newer release took over
        esperarNivel(nullptr);
        if (!pronto) {
            if (ui->sldMultiQUZ->value() == nivel) {
                const QSignalBlocker bs(ui->sldMultiQUZ);
                const QSignalBlocker bt(ui->txtMultiQUZ);
                ui->sldMultiQUZ->setValue(m_nivelEmUso);
                ui->txtMultiQUZ->setText(QString::number(m_nivelEmUso));
            }
            return;
        }
        m_nivelEmUso = nivel;
        if (e->volume3d)
            e->volume3d->reconstruir(nivel);
        else
            CVolume3d::entradaCortes(e, nivel);
        e->renderizar3d();
        // Levels 5, 6 and 7 are made ahead, once, when the user allows it.
        if (nivel != 0 && configuracaoGlobal()->valor(QStringLiteral("segundoPlano")) == QLatin1String("S") &&
            !e->imagens[5] && !e->niveis()->pendente(5))
            e->salvarVolume(2, true);
        nivelNaPanoramica(nivel);
        if (e->cortes) e->cortes->renderizarCortes();
    });
    if (pedido == m_pedidoNivel) esperarNivel(agora ? nullptr : e);
}

void CfrmFiltro2d::esperarNivel(CVolumeCTR* estudo) {
    if (estudo && !m_estudoNivel) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!estudo && m_estudoNivel) QApplication::restoreOverrideCursor();
    m_estudoNivel = estudo;
}

void CfrmFiltro2d::soltarPedidoNivel() {
    ++m_pedidoNivel;
    if (m_estudoNivel) m_estudoNivel->niveis()->esquecer(this);
    esperarNivel(nullptr);
}

void CfrmFiltro2d::nivelNaPanoramica(int nivel) {
    CVolumeCTR* e = estudo();
    // The panoramic takes the level as the source of its image.
    if (e && panVisivel() && e->panControle) {
        e->panControle->setNivelMultiEscala(nivel);
        e->panControle->montarCortes(false);
    }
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
