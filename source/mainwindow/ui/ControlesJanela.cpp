// The main window brings its tool buttons, its panels and the tools of its
// view panes in line with the open study and the user's toolbar schema.

#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/TiposEstudo.h"
#include "app/ui/FuncoesBotoes.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CVectorWidget.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CodigosFerramenta.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QToolButton>

namespace {
void mostrar(QWidget* w, bool visivel) {
    if (w) w->setVisible(visivel);
}
}  // namespace

void QUZ3dView::atualizarControles() {
    CVolumeCTR* estudo = this->estudo();
    if (estudo) {
        marcarBotaoExclusivoSemSinal(ui->btnCortar, estudo->recorteLigado && !estudo->recorteAngulado);
        marcarBotaoExclusivoSemSinal(ui->btnCortarAngulado, estudo->recorteAngulado);
        if (CCortesMPR* cortes = estudo->cortes) {
            const int f = cortes->ferramentaAtual();
            if (isPanVisible() && estudo->panControle) estudo->panControle->setFerramenta(f);
            marcarBotaoExclusivoSemSinal(
                ui->btnNavegar, f == kFerramentaNavegar && !estudo->recorteLigado && !ui->btnArrastar->isChecked());
            const struct {
                QToolButton* botao;
                int codigo;
            } ferramentas[] = {{ui->btnPontos, 6}, {ui->btnTexto, 15},   {ui->btnMedida, 1},         {ui->btnSeta, 5},
                               {ui->btnLinha, 8},  {ui->btnDesenhar, 4}, {ui->btnBrilhoContraste, 0}};
            for (const auto& t : ferramentas) marcarBotaoExclusivoSemSinal(t.botao, f == t.codigo);
        }
        marcarBotaoExclusivoSemSinal(ui->btnMpr, false);
        const bool angular = estudo->angulacaoMPR && estudo->modoAngulacao == 1;
        marcarBotaoExclusivoSemSinal(ui->btnAngular, angular);
        ui->widElementos->setAngularCanalMarcado(angular);
        ui->widVector->atualizarBotoesCanal();
        if (estudo->volume3d) ui->widFiltros3d->setShiftPaciente(estudo->volume3d->faixaPaciente);
        // The panoramic panel shows its oblique view only beside the
        // panoramic pane.
        ui->widPanWidget->mostrarObliquo(isPanVisible());
    }

    aplicarEsquema(false);

    // Meshes and pictures opened alone have no volume tools, whatever the
    // schema says.
    if (estudo && estudo->tipoEstudo != kEstudoVolume) {
        ui->btnSolumbra->hide();
        ui->widFiltros3d->mostrarFerramentaSolumbra(false);
        ui->widFiltros3d->mostrarSecoesSolumbra(false);
        for (QWidget* w : {ui->btnExportar, ui->btnImprimir, ui->btnPontos, ui->btnTexto, ui->btnMedida, ui->btnSeta,
                           ui->btnLinha, ui->btnDesenhar, ui->btnAddCorte, ui->btnAddPosicao, ui->btnBrilhoContraste,
                           ui->btnMpr, ui->btnAngular, ui->btnFiltros})
            w->hide();
        if (CFormBuilder* b = formBuilderForLado(kLado3d)) {
            for (QWidget* w : {static_cast<QWidget*>(b->btnPin), static_cast<QWidget*>(b->cmbPrefixo),
                               static_cast<QWidget*>(b->lblProporcao), static_cast<QWidget*>(b->cmbTamanhos),
                               static_cast<QWidget*>(b->btnRecorte3d), static_cast<QWidget*>(b->btnRecortePolyData),
                               static_cast<QWidget*>(b->btnPan3d), static_cast<QWidget*>(b->lblEspessura),
                               static_cast<QWidget*>(b->spnThickness), static_cast<QWidget*>(b->chkThicknessTodos)})
                mostrar(w, false);
            for (const char* nome : {"btnFiltroPrev", "btnFiltroNext", "btnFiltroGaleria", "btnCursor3d"})
                mostrarFilhosPorNome(b->wgBarraTopo, QString::fromLatin1(nome), false);
        }
    }
}

void QUZ3dView::aplicarEsquema(bool soPaineis) {
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    CVolumeCTR* estudo = this->estudo();
    const QString esquema = cfg->valor(QStringLiteral("Schema"));
    const QString lista = cfg->valor(QStringLiteral("VW") + esquema);
    const bool com3d = estudo && estudo->volume3d;
    for (const QString& item : lista.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList partes = item.split(QLatin1Char(','));
        if (partes.size() < 2 || partes.at(0).trimmed().isEmpty()) continue;
        // A code that is not a number counts as 0, which no control has.
        const int codigo = partes.at(0).trimmed().toInt();
        aplicarCodigoEsquema(codigo, partes.at(1).trimmed() == QLatin1String("1"), estudo != nullptr, com3d, soPaineis);
    }
}

void QUZ3dView::aplicarCodigoEsquema(int codigo, bool v, bool estudo, bool com3d, bool soPaineis) {
    // The four main panes (3D, axial, sagittal, coronal) and the three
    // slice panes.
    // Panes not made yet take the schema when they are (montarPaineis).
    const auto painel = [this](int lado) { return paineisMontados() ? formBuilderForLado(lado) : nullptr; };
    // A control of the window itself; left as it stands when only the
    // panes take the schema.
    const auto controle = [v, soPaineis](QWidget* w) {
        if (!soPaineis) mostrar(w, v);
    };
    QList<CFormBuilder*> principais, fatias;
    for (int lado : {kLado3d, kLadoAxial, kLadoSagital, kLadoCoronal})
        if (CFormBuilder* b = painel(lado)) principais << b;
    for (int lado : {kLadoAxial, kLadoSagital, kLadoCoronal})
        if (CFormBuilder* b = painel(lado)) fatias << b;
    CFormBuilder* tres = painel(kLado3d);
    CFormBuilder* pan = painel(kLadoPan);
    CFormBuilder* cortes = painel(kLadoCortes);
    const auto emTodos = [v](const QList<CFormBuilder*>& lista, auto membro) {
        for (CFormBuilder* b : lista) mostrar(b->*membro, v);
    };

    switch (codigo) {
        case 1: controle(ui->btnExportar); break;
        case 2: controle(ui->btnImprimir); break;
        case 3: controle(ui->btnPadrao); break;
        case 4: controle(ui->btnAddCorte); break;
        case 5: controle(ui->btnAddPosicao); break;
        case 6: controle(ui->btnCapturar); break;
        case 7: controle(ui->btnCapturarTodas); break;
        case 8: controle(ui->btnScreenRecord); break;
        case 9: controle(ui->cmbObliquos); break;
        case 10: controle(ui->btnPainelDireito); break;
        case 11: controle(ui->btnPontos); break;
        case 12: controle(ui->btnTexto); break;
        case 13: controle(ui->btnMedida); break;
        case 14: controle(ui->btnSeta); break;
        case 15: controle(ui->btnLinha); break;
        case 16: controle(ui->btnDesenhar); break;
        case 17: controle(ui->btnArrastar); break;
        case 18: controle(ui->btnBrilhoContraste); break;
        case 19: controle(ui->btnMpr); break;
        case 20: controle(ui->btnAngular); break;
        case 21:
            controle(ui->btnFiltros);
            emTodos(fatias, &CFormBuilder::btnContexto);
            break;
        case 22: controle(ui->btnSolumbra); break;
        case 24: emTodos(principais, &CFormBuilder::btnSalvar); break;
        case 25: emTodos(principais, &CFormBuilder::btnSalvarHD); break;
        case 26: emTodos(principais, &CFormBuilder::btnPrintScreen); break;
        case 27: emTodos(principais, &CFormBuilder::btnExpandir); break;
        case 28:
            if (tres)
                for (QToolButton* b : {tres->btn3dFrente, tres->btn3dAbaixo, tres->btn3dCima, tres->btn3dDireita,
                                       tres->btn3dEsquerda, tres->btn3dAtras})
                    mostrar(b, v);
            break;
        case 29:
            if (tres)
                for (QToolButton* b : {tres->btn3dDireita45, tres->btn3dEsquerda45}) mostrar(b, v);
            break;
        case 30:
            if (tres)
                for (QToolButton* b : {tres->btnRecorte3d, tres->btnRecortePolyData}) mostrar(b, v);
            break;
        case 31:
            if (tres) mostrar(tres->btnPan3d, v);
            break;
        case 32:
            emTodos(principais, &CFormBuilder::btnPin);
            if (com3d) {
                if (pan) mostrar(pan->btnPin, v);
                if (cortes) mostrar(cortes->btnPin, v);
            }
            break;
        case 33:
            if (!estudo) break;
            emTodos(principais, &CFormBuilder::lblEspessura);
            emTodos(principais, &CFormBuilder::spnThickness);
            emTodos(principais, &CFormBuilder::chkThicknessTodos);
            if (com3d) {
                if (pan) {
                    mostrar(pan->lblEspessura, v);
                    mostrar(pan->spnThickness, v);
                    mostrar(pan->chkThicknessTodos, v);
                }
                if (cortes) {
                    mostrar(cortes->lblEspessuraCortes, v);
                    mostrar(cortes->cmbCortesEspessura, v);
                }
            }
            break;
        case 34:
            if (!estudo) break;
            emTodos(principais, &CFormBuilder::lblProporcao);
            emTodos(principais, &CFormBuilder::cmbTamanhos);
            break;
        case 35:
            if (!estudo) break;
            emTodos(fatias, &CFormBuilder::cmbPan);
            emTodos(fatias, &CFormBuilder::lblTipo);
            break;
        case 36:
            if (estudo) emTodos(fatias, &CFormBuilder::cmbMapCor);
            break;
        case 37: emTodos(fatias, &CFormBuilder::btnEspelhar); break;
        case 38: emTodos(fatias, &CFormBuilder::btnFatiar3d); break;
        default: break;
    }
}
