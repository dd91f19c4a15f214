// The panoramic in the window: the panoramic command over the arch phantom
// with an arch curve drawn, the scanner preset it finds, the two displays,
// the magnifier's placement, the occlusion layout and the elements panel's
// mark-without-adjusting box.
#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "JanelaArco.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/Lados.h"
#include "app/PerfilDisplay.h"
#include "app/ResumoSenha.h"
#include "app/TiposEstudo.h"
#include "filters/CfrmFiltro2d.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/Despachante.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "mainwindow/ui/segmentacao/ControladorCanalMandibular.h"
#include "mainwindow/ui/segmentacao/MandibularCanalWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmOclusograma.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CFases.h"
#include "stores/CFiltroPreset.h"
#include "stores/CListaCortes.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CVetor.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/Reposicao.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "support/AmbienteTeste.h"
#include "support/EsperaNiveis.h"
#include "support/FantasmaArco.h"
#include "support/QuadroJanela.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CAmostradorSuperficie.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/CImagemInteractorStyle.h"
#include "views/slices/PanControle.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/FiltrosImagem.h"
#include "volume/LinhaCentralCanal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkPNGWriter.h>
#include <vtkPoints.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

using namespace ozra::teste;

namespace {

TEST(JanelasPan, ThePresetLookUpTakesTheScannerFileThenItsDefaultAndNeverLeavesTheFolder) {
    JanelaArco t("Mandibula", false);
    // A reference to the study's own summary, not a copy: changing an entry further down changes
    // the file names that the next look-up builds.
    ResumoDicom& resumo = *t.j.dados()->resumoDicom();
    EXPECT_TRUE(t.j.arquivoPresetPan().isEmpty()) << "no file: no preset";
    const QString proprio = nomePresetAparelho(resumo);
    ASSERT_TRUE(proprio.startsWith("ortho/")) << proprio.toStdString();
    // The general file is written first and has to be found while the scanner's own file is
    // absent. Once both exist, the scanner's own file wins, which proves the order of the two
    // look-ups.
    t.gravarPreset("ortho/Padrao_1.f2d", 900, 300, 6);
    EXPECT_EQ(t.j.arquivoPresetPan(), t.filtros() + "ortho/Padrao_1.f2d");
    t.gravarPreset(proprio, 800, 200, 4);
    EXPECT_EQ(t.j.arquivoPresetPan(), t.filtros() + proprio) << "the scanner's own file comes first";

    // A pixel spacing that climbs out of the scanner folder finds nothing,
    // though the file it names exists.
    QFile::remove(t.filtros() + proprio);
    // The folder must exist for the climbing path to resolve: from ortho/Padrao_ the first ".."
    // leads to ortho and the second to the filter folder, where the file written next lies.
    // Without it the path might name nothing, and the empty result would prove nothing about the
    // look-up.
    QDir().mkpath(t.filtros() + "ortho/Padrao_");
    t.gravarPreset("segredo.f2d", 1, 1, 1);
    // The entry becomes part of the preset's file name, so the general name turns from
    // ortho/Padrao_1.f2d into a path that leaves ortho. Padrao_1.f2d is still on disk, but it no
    // longer matches the study.
    resumo[3].valor = QStringLiteral("/../../segredo");
    EXPECT_TRUE(QFileInfo::exists(t.filtros() + "ortho/Padrao_/../../segredo.f2d"));
    EXPECT_TRUE(t.j.arquivoPresetPan().isEmpty());
}

// A scanner preset cut short (the panoramic's blocks not whole) changes
// nothing of the panoramic: its zeros would blank it.
TEST(JanelasPan, ACutPanoramicPresetLeavesThePanoramicAsItIs) {
    JanelaArco t("Mandibula", true);
    t.gravarPreset("ortho/Padrao_1.f2d", 900, 300, 6);
    const QString arquivo = t.filtros() + "ortho/Padrao_1.f2d";
    // Keeps the first 100 bytes of a valid preset. The file is still there under the right name,
    // so the look-up succeeds and it is the reading that has to notice the early end.
    ozra::teste::gravarArquivo(arquivo, ozra::teste::lerArquivo(arquivo).left(100));
    // Values that differ both from the preset's 900 and 300 and from zero, so a preset applied in
    // full and one applied as zeros would each show up in the checks below.
    t.pan.setJanelaNivelPan(1234, 567);
    t.pan.setJanelaNivelCortes(1234, 567);
    t.j.novoExibirPan(2);
    // Runs several rounds of the event loop, because handling one event can post another, as
    // layout and paint requests do. The tests below that show the panoramic repeat this step
    // before they look at the window.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(t.j.isPanVisible());
    EXPECT_EQ(t.pan.getJanelaPan(), 1234);
    EXPECT_EQ(t.pan.getNivelPan(), 567);
    EXPECT_EQ(t.pan.getJanelaCortes(), 1234);
}

// Follows one panoramic command from start to end: the panes shown and hidden, the coronal and
// sagittal panes moved into the panoramic's panel, the curve and preset handed to the panoramic,
// and the return to the four panes, which undoes the move.
TEST(JanelasPan, ThePanoramicCommandShowsTheArchWithItsPresetInThePanoramicDisplay) {
    JanelaArco t("Mandibula", true);
    t.gravarPreset("ortho/Padrao_1.f2d", 900, 300, 6);
    CFormBuilder* cortes = t.j.builderDoLado(kLadoCortes);
    t.arco.status = 1;  // hidden, as the occlusion layout leaves it
    t.j.novoExibirPan(2);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(t.arco.status, 0) << "the position's curve (\"Caminho \" and its name) is shown again";
    // The panoramic display.
    EXPECT_TRUE(t.j.isPanVisible());
    EXPECT_TRUE(t.j.isCortesVisible());
    EXPECT_TRUE(t.j.ui->widAxi->isVisibleTo(&t.j));
    // isVisibleTo() tells whether a widget would show once the window itself is shown, taking its
    // hidden parents into account, so the check does not depend on the window being on screen.
    for (QWidget* w : {t.j.ui->widAxi2, t.j.ui->widCoro2, t.j.ui->widOutras, t.j.ui->widAtm})
        EXPECT_FALSE(w->isVisibleTo(&t.j)) << w->objectName().toStdString();
    // indexOf() gives -1 for a widget that is not in the layout, so a result of zero or more means
    // the pane has been moved into the panoramic's panel.
    EXPECT_GE(t.j.ui->verticalLayoutPanMPR->indexOf(t.j.ui->widCoro), 0);
    EXPECT_GE(t.j.ui->verticalLayoutPanMPR->indexOf(t.j.ui->widSagi), 0);
    // isHidden() looks at the widget's own flag alone. isVisibleTo() would also count the panel
    // around it, which can be out of sight behind another tab although the pane itself is set to
    // show.
    EXPECT_FALSE(t.j.ui->widCoro->isHidden()) << "shown in the panel (the panel itself is the tab's)";
    EXPECT_FALSE(t.j.ui->widSagi->isHidden());
    const CVectorWidgetUi* vetor = t.j.ui->widVector->ui;
    for (QPushButton* b :
         {vetor->btnPlanoAxial, vetor->btnPlanoSagital, vetor->btnPlanoCoronal, vetor->btnPlanoDesligar})
        EXPECT_FALSE(b->isHidden()) << "the vector panel's plane buttons: " << b->objectName().toStdString();
    // The curve, the preset and the single series of a jaw.
    EXPECT_EQ(t.pan.pontos->GetNumberOfPoints(), t.pontos->itens.size());
    EXPECT_GT(t.pan.comprimentoPan, 100);
    EXPECT_EQ(t.pan.getJanelaPan(), 900);
    EXPECT_EQ(t.pan.getNivelPan(), 300);
    EXPECT_EQ(t.pan.getJanelaCortes(), 900);
    EXPECT_EQ(t.pan.getNumeroSeries(), 1);
    EXPECT_EQ(cortes->cmbDirecao->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(cortes->cmbCortesEspessura->value(), 3);
    // The cuts are scrolled along the curve, so the bar's range is the curve's length with its
    // fraction cut off: a length of 143.8 gives a maximum of 143.
    EXPECT_EQ(cortes->barraRolagem()->maximum(), static_cast<int>(t.pan.comprimentoCurva()));
    EXPECT_NEAR(t.pan.alturaTrabalho, kZArco, 1e-6) << "the curve at the axial slice";

    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/panoramica";
    QDir().mkpath(pasta);
    // The panes and the panoramic are rendered before the grab, so that the picture holds the
    // current state of the OpenGL views and not an earlier frame.
    for (CFormBuilder* b : t.j.formBuilders()) b->renderJan();
    renderizarPan(&t.pan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.j.grab().save(pasta + "/janela-panoramica.png"));

    // Back to the four panes: the coronal and sagittal leave the panel.
    t.j.exibirCoronal();
    EXPECT_FALSE(t.j.isPanVisible());
    EXPECT_FALSE(t.j.isCortesVisible());
    // A result of -1 means that the coronal pane has left the panoramic's layout. If it stayed
    // there, it would be missing from the four panes checked at the end.
    EXPECT_LT(t.j.ui->verticalLayoutPanMPR->indexOf(t.j.ui->widCoro), 0);
    for (QPushButton* b :
         {vetor->btnPlanoAxial, vetor->btnPlanoSagital, vetor->btnPlanoCoronal, vetor->btnPlanoDesligar})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    for (QWidget* w : {t.j.ui->wid3d, t.j.ui->widCoro, t.j.ui->widSagi, t.j.ui->widAxi})
        EXPECT_TRUE(w->isVisibleTo(&t.j)) << w->objectName().toStdString();
}

// The panoramic command samples the 2D filter panel's multi-scale level;
// without the panel, the study's own image.
TEST(JanelasPan, ThePanoramicCommandSamplesTheFilterPanelsMultiScaleLevel) {
    JanelaArco t("Mandibula", true);
    CVolumeCTR& e = *t.f->estudo;
    CfrmFiltro2d painel;
    // The study keeps a plain pointer to the filter panel, and the panel here is a local object
    // destroyed before the window. The earlier pointer is kept so that it can be put back, and
    // none is left pointing at the destroyed panel.
    CfrmFiltro2d* antes = e.filtro2d;
    {
        // Moves the slider without its valueChanged signal, so that the panel's own handlers do
        // not run. The level must be picked up by the panoramic command, which reads the slider
        // itself.
        const QSignalBlocker b(painel.ui->sldMultiQUZ);
        painel.ui->sldMultiQUZ->setValue(2);
    }
    e.filtro2d = &painel;
    t.j.novoExibirPan(2);
    // The image of level 2 is not taken to be ready when the command returns. The test waits for
    // the levels before it compares pointers, and stops here if they do not arrive.
    ASSERT_TRUE(ozra::teste::esperarNiveis(e));
    EXPECT_EQ(t.pan.volumeMulti, 2);
    ASSERT_TRUE(e.imagens[2]);
    ASSERT_TRUE(t.pan.mapeadorPan);
    // Compares addresses and not contents: the mapper has to sample the level's image itself. A
    // copy with the same voxels would fail.
    EXPECT_EQ(t.pan.mapeadorPan->getFonte(), e.imagens[2].Get());
    // With no panel the same command must go back to level 0 and to the study's current image, so
    // the level chosen by the call before does not stick.
    e.filtro2d = nullptr;
    t.j.novoExibirPan(2);
    EXPECT_EQ(t.pan.volumeMulti, 0);
    EXPECT_EQ(t.pan.mapeadorPan->getFonte(), e.imagemAtual());
    e.filtro2d = antes;
}

TEST(JanelasPan, TheJointPositionTakesTwoSeriesAndTheThinSlabAndNoPresetKeepsTheSpinBoxes) {
    {
        // The inner block destroys the window of the joint position before the jaw's is built, so
        // neither the series and thickness set here nor the preset file can be mistaken for the
        // second case's result.
        JanelaArco t("ATM", true);
        t.gravarPreset("ortho/Padrao_1.f2d", 900, 300, 6);
        t.j.novoExibirPan(2);
        CFormBuilder* cortes = t.j.builderDoLado(kLadoCortes);
        // One position name decides all of these together: two series, layout 2, direction entry
        // 2, relation entry 7 and a slab thickness of 3. The jaw test above has one series and
        // direction entry 0 for the same command and preset.
        EXPECT_EQ(t.pan.getNumeroSeries(), 2);
        EXPECT_EQ(t.pan.layout, 2);
        EXPECT_EQ(cortes->cmbDirecao->currentIndex(), 2);
        EXPECT_EQ(cortes->cmbCortesRelacao->currentIndex(), 7);
        EXPECT_EQ(t.pan.espessuraPan, 3);
    }
    JanelaArco t("Mandibula", true);
    CFormBuilder* cortes = t.j.builderDoLado(kLadoCortes);
    // A value that differs from the 3 seen after a preset has been applied. It must survive the
    // command, because with no preset file there is nothing to replace it with.
    cortes->cmbCortesEspessura->setValue(1.25);
    const double janela = t.pan.getJanelaPan();
    t.j.novoExibirPan(2);
    EXPECT_EQ(t.pan.getJanelaPan(), janela) << "no preset: no window/level";
    EXPECT_DOUBLE_EQ(cortes->cmbCortesEspessura->value(), 1.25);
    EXPECT_TRUE(t.j.isPanVisible()) << "the curve exists: the panoramic display shows";
}

TEST(JanelasPan, WithoutTheCurveTheControllerStartsANewOneAndThePanesStay) {
    {
        // A jaw is a head position: the panel positions the head first and
        // the four panes stay.
        JanelaArco t("Mandibula", false);
        CObliquoWidget* obliquo = t.j.ui->widPanWidget->obliquo();
        obliquo->volume = t.f->estudo.get();
        // A leftover point from an earlier curve. The command has to clear it, or the new arch
        // would start with a point that the user did not mark; the count of 0 below checks this.
        t.pan.adicionarPonto(10, 10, 10, false);
        // Starts from the four panes, so that the later check on the panoramic's visibility shows
        // what the command did and not what was on screen before.
        t.j.exibirCoronal();
        t.j.novoExibirPan(2);
        EXPECT_EQ(t.pan.pontos->GetNumberOfPoints(), 0);
        EXPECT_FALSE(t.j.isPanVisible());
        // The pending element describes the arch before it is drawn. It already has its name here,
        // although the head is still being positioned and no point exists.
        EXPECT_EQ(t.f->estudo->atorPendente->nome, "Mandibula") << "the arch to draw takes the position's name";
        EXPECT_TRUE(obliquo->posicionando);
    }
    // Any other position has the arch drawn at once, in the panoramic display.
    JanelaArco t("Obliquo", false);
    CObliquoWidget* obliquo = t.j.ui->widPanWidget->obliquo();
    obliquo->volume = t.f->estudo.get();
    t.j.exibirCoronal();
    t.j.novoExibirPan(2);
    EXPECT_FALSE(obliquo->posicionando);
    EXPECT_TRUE(t.j.isPanVisible());
    // Type 11 is also the type with which the occlusion layout test below adds the arch curve to
    // the element list.
    EXPECT_EQ(t.f->estudo->atorPendente->tipo, 11);
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4) << "drawing the arch";
    t.j.exibirCoronal();
}

// Each action is checked from a state in which its effect can be seen: a pane is hidden before the
// action that has to show it is triggered.
TEST(JanelasPan, PanesLayoutsAndCameraPresetsFollowTheSendersName) {
    JanelaArco t("Mandibula", false);
    QUZ3dView& j = t.j;
    j.ui->wid3d->hide();
    j.ui->action3d->trigger();
    EXPECT_FALSE(j.ui->wid3d->isHidden());
    // "Todas" only for a volume study.
    j.ui->widAxi2->hide();
    // The study type is changed in place to a mesh and back. The same action must leave the pane
    // hidden the first time and show it the second, so the type alone accounts for the difference.
    t.f->estudo->tipoEstudo = kEstudoMalha;
    j.ui->actionTodas->trigger();
    EXPECT_TRUE(j.ui->widAxi2->isHidden());
    t.f->estudo->tipoEstudo = kEstudoVolume;
    j.ui->actionTodas->trigger();
    EXPECT_FALSE(j.ui->widAxi2->isHidden());
    j.ui->actionAlternativo_1->trigger();
    ASSERT_GE(j.linhaSuperior()->count(), 2);
    // The places in the upper row tell the layouts apart: the alternative one puts the panoramic
    // first and the axial pane second, and the default one brings the 3D pane back to second
    // place.
    EXPECT_EQ(j.linhaSuperior()->widget(0), j.ui->widPan);
    EXPECT_EQ(j.linhaSuperior()->widget(1), j.ui->widAxi);
    j.ui->actionDisposicaoPadrao->trigger();
    EXPECT_EQ(j.linhaSuperior()->widget(1), j.ui->wid3d);

    vtkCamera* camera = t.f->vista->renderizador->GetActiveCamera();
    double antes[3], depois[3];
    camera->GetPosition(antes);
    QAction outra(QStringLiteral("Outra"), &j);
    outra.setObjectName(QStringLiteral("actionOutra"));
    // The slot is reached through a connected action and not called directly, because sender()
    // gives an object only while a signal is being delivered. The object name set above matches no
    // camera preset.
    QObject::connect(&outra, &QAction::triggered, &j, &QUZ3dView::posicionar);
    outra.trigger();
    camera->GetPosition(depois);
    // An exact comparison with no tolerance: the camera must not be touched at all, and even
    // setting it to nearly the same place would be a change.
    EXPECT_TRUE(std::equal(antes, antes + 3, depois)) << "an unknown sender does not move the camera";
    j.ui->actionAtras->trigger();
    camera->GetPosition(depois);
    EXPECT_FALSE(std::equal(antes, antes + 3, depois)) << "from the front to the back";
}

TEST(JanelasPan, TheObliqueComboTheGuideLinesAndTheThicknessBoxes) {
    JanelaArco t("Mandibula", true);
    QUZ3dView& j = t.j;
    configuracaoGlobal()->gravarValor(QStringLiteral("Dicas"), QStringLiteral("N"), false);
    {
        // Adding the first item to an empty combo makes it the current one and emits
        // currentIndexChanged. The blocker keeps this from switching the panes while the list is
        // being built.
        const QSignalBlocker b(j.ui->cmbObliquos);
        j.ui->cmbObliquos->clear();
        j.ui->cmbObliquos->addItem(QStringLiteral("MPR"), -1);
        j.ui->cmbObliquos->addItem(QStringLiteral("-"), -2);
        j.ui->cmbObliquos->addItem(QStringLiteral("ATM"), 7);
        j.ui->cmbObliquos->addItem(QStringLiteral("Obliquo"), 3);
    }
    // The panoramic is on screen before the combo is used, so that the entry with data -2 has
    // something to leave alone and the entry with data -1 has something to take away.
    j.novoExibirPan(2);
    ASSERT_TRUE(j.isPanVisible());
    CFormBuilder* cortes = j.builderDoLado(kLadoCortes);
    // The number stored with an entry decides, not its place in the list: entry 1 holds -2 and is
    // a separator, entry 3 holds 3, entry 2 holds 7 for the joint, and entry 0 holds -1 for the
    // return to the four panes.
    j.ui->cmbObliquos->setCurrentIndex(1);
    EXPECT_TRUE(j.isPanVisible()) << "-2 changes nothing";
    j.ui->cmbObliquos->setCurrentIndex(3);
    EXPECT_EQ(cortes->cmbDirecao->currentIndex(), 0) << "only the joint entry sets the joint display";
    j.ui->cmbObliquos->setCurrentIndex(2);
    EXPECT_EQ(cortes->cmbDirecao->currentIndex(), 2);
    j.ui->cmbObliquos->setCurrentIndex(0);
    EXPECT_FALSE(j.isPanVisible()) << "-1: the four panes";
    EXPECT_FALSE(j.isCortesVisible());

    ASSERT_TRUE(t.f->estudo->perfilDisplay);
    // The first call must change the flag and the second must restore it, whatever it was at the
    // start. The test therefore does not depend on the profile's default.
    const bool guias = t.f->estudo->perfilDisplay->guias;
    j.exibirGuiasMPR();
    EXPECT_NE(t.f->estudo->perfilDisplay->guias, guias);
    j.exibirGuiasMPR();
    EXPECT_EQ(t.f->estudo->perfilDisplay->guias, guias);

    // A QSignalSpy is a QObject and cannot be copied, so the vector holds pointers. Two spies for
    // each of three panes make six, and they are in place before the boxes are changed.
    std::vector<std::unique_ptr<QSignalSpy>> espias;
    for (int lado : {1, 2, 3}) {
        CFormBuilder* b = j.builderDoLado(lado);
        ASSERT_TRUE(b->spnThickness && b->chkThicknessTodos) << lado;
        espias.push_back(
            std::make_unique<QSignalSpy>(b->spnThickness, qOverload<double>(&QDoubleSpinBox::valueChanged)));
        espias.push_back(std::make_unique<QSignalSpy>(b->chkThicknessTodos, &QCheckBox::toggled));
    }
    // The boxes have to take the new values without emitting their signals. Otherwise each change
    // would run its pane's handler, as if the user had typed the number there.
    j.atualizaChkThickness(true, 2.5);
    for (int lado : {1, 2, 3}) {
        EXPECT_TRUE(j.builderDoLado(lado)->chkThicknessTodos->isChecked());
        EXPECT_DOUBLE_EQ(j.builderDoLado(lado)->spnThickness->value(), 2.5);
    }
    for (const auto& e : espias) EXPECT_EQ(e->count(), 0) << "no pane reacts";
}

TEST(JanelasPan, TheMagnifierCropsAroundTheMouseAndStaysOnTheScreen) {
    const QSize lupa(220, 220);
    // 220 / 2.5 / 2 = 44: an 88-pixel square, moved inside the grab.
    EXPECT_EQ(QUZ3dView::origemLupa(QSize(400, 300), QPoint(200, 150), lupa, 2.5), QRect(156, 106, 88, 88));
    // Near the left and lower edges the centred square would start at 5 - 44 = -39 and 295 - 44 =
    // 251. It is moved to 0 and to 300 - 88 = 212 and keeps its full size, so the magnification
    // does not change at the edges.
    EXPECT_EQ(QUZ3dView::origemLupa(QSize(400, 300), QPoint(5, 295), lupa, 2.5), QRect(0, 212, 88, 88));
    // A grab smaller than 88 pixels in both directions cannot hold the square, so the whole grab
    // is taken.
    EXPECT_EQ(QUZ3dView::origemLupa(QSize(50, 40), QPoint(25, 20), lupa, 2.5), QRect(0, 0, 50, 40));
    const QRect tela(0, 0, 1280, 1024);
    // The magnifier normally sits 24 pixels right of and below the mouse, so that it does not
    // cover the point it enlarges.
    EXPECT_EQ(QUZ3dView::posicaoLupa(QPoint(100, 100), lupa, tela), QPoint(124, 124));
    // At the bottom-right corner: above and to the left, fully inside.
    const QPoint canto = QUZ3dView::posicaoLupa(QPoint(1279, 1023), lupa, tela);
    EXPECT_EQ(canto, QPoint(1279 - 220 - 24, 1023 - 220 - 24));
    EXPECT_TRUE(tela.contains(QRect(canto, lupa)));
    // A screen narrower than twice the magnifier still holds it.
    const QRect estreita(0, 0, 300, 300);
    // Neither side has room here: 150 + 24 + 220 = 394 runs past 300, and 150 - 24 - 220 = -94
    // lies before 0. The position then has to be limited to the screen, even if the magnifier
    // covers the mouse.
    EXPECT_TRUE(estreita.contains(QRect(QUZ3dView::posicaoLupa(QPoint(150, 150), lupa, estreita), lupa)));
}

TEST(JanelasPan, TheMagnifierFollowsTheSlicePaneAndHidesWhenTheMouseLeaves) {
    JanelaArco t("Mandibula", false);
    t.j.ui->btnLupa->setChecked(true);
    ASSERT_TRUE(t.j.lupaLigada());
    QWidget* axial = t.j.builderDoLado(kLadoAxial)->janelaVTK();
    // The event carries the same point in the widget's and in the screen's coordinates, as a real
    // mouse move would. The crop is taken from the pane, but the popup is placed on the screen.
    QMouseEvent mover(QEvent::MouseMove, QPointF(40, 40), axial->mapToGlobal(QPoint(40, 40)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    // sendEvent() delivers the event before it returns, so the popup can be checked at once
    // without running the event loop.
    QCoreApplication::sendEvent(axial, &mover);
    ASSERT_TRUE(t.j.popupLupa());
    EXPECT_TRUE(t.j.popupLupa()->isVisible());
    QEvent sair(QEvent::Leave);
    QCoreApplication::sendEvent(axial, &sair);
    EXPECT_FALSE(t.j.popupLupa()->isVisible());
    t.j.ui->btnLupa->setChecked(false);
}

}  // namespace

TEST(JanelasPan, TheMarkWithoutAdjustingBoxOfTheElementsPanelSetsTheSliceViewsSwitch) {
    JanelaArco t("Mandibula", true);
    // Both canal panels have a box of that name: the elements panel's.
    auto* caixa = t.j.ui->widElementos->findChild<QCheckBox*>(QStringLiteral("chkMarcarSemAjustar"));
    ASSERT_TRUE(caixa);
    EXPECT_FALSE(caixa->isChecked());
    EXPECT_FALSE(t.f->cortes->marcarSemAjustar);
    // The first click has to set the switch and the second has to clear it. Both start off, as
    // checked above, so a box wired the wrong way round would fail here.
    caixa->click();
    EXPECT_TRUE(t.f->cortes->marcarSemAjustar);
    caixa->click();
    EXPECT_FALSE(t.f->cortes->marcarSemAjustar);
}

TEST(JanelasPan, TheOcclusionLayoutShowsBothAxialPanesAndTakesTheJawElementsToTheirHeight) {
    JanelaArco t("Mandibula", false);
    QUZ3dView& j = t.j;
    CListaElementos& l = *t.f->estudo->elementos;
    // The element of the angulation position (its name starts with the position's).
    auto curva = vtkSmartPointer<vtkActor>::New();
    // The layout finds the curve to hide by its name, which has to begin with the position's name.
    // The window was opened for the same "Mandibula".
    CAtor* arco = l.adicionarAtor(curva, QStringLiteral("Mandibula"), 3, 0, 11, true);
    auto plano = vtkSmartPointer<vtkActor>::New();
    CAtor* oclusal = l.adicionarAtor(plano, QStringLiteral("Axial 3 oclusal"), 3, 0, 0, true);
    auto guia = vtkSmartPointer<vtkActor>::New();
    // The guide's height is set on its actor, and prop below links the element to that actor. The
    // axial view is expected to go to 29, which is 1 below this height.
    guia->SetPosition(0, 0, 30);
    CAtor* superior = l.adicionarAtor(guia, QStringLiteral("Guia Superior"), 3, 0, 0, true);
    superior->prop = guia;
    j.adicionaListaAtores(oclusal);
    // The study's elements are listed as they are made (the views' images
    // among them): the first row named "Axial 3" is the one switched.
    QListWidget* linhas = j.ui->widElementos->listaAtores();
    CAtor* alvo = nullptr;
    int primeira = linhas->count();
    // Goes through the elements but compares the rows of the list widget, since the two orders can
    // differ. The element kept is the one whose row comes first among those that begin with "Axial
    // 3", so it need not be the element added above.
    for (CAtor* a : l.elementos)
        if (QListWidgetItem* linha = j.ui->widElementos->itemAtor(l.elementos.indexOf(a)))
            if (linha->text().startsWith(QStringLiteral("Axial 3")) && linhas->row(linha) < primeira) {
                primeira = linhas->row(linha);
                alvo = a;
            }
    ASSERT_TRUE(alvo);
    // The element must be shown before the layout runs. Otherwise the status of 1 expected below
    // could have been there from the start.
    ASSERT_EQ(alvo->status, 0);
    j.ui->actionAxial_e_Oclusao->trigger();
    for (QWidget* w : {j.ui->widAxi, j.ui->widAxi2, j.ui->widOclusao})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    for (QWidget* w : {j.ui->wid3d, j.ui->widSagi, j.ui->widCoro, j.ui->widCoro2, j.ui->widPan, j.ui->widCortes,
                       j.ui->widAtm, j.ui->widOutras})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(arco->status, 1) << "the position's curve is hidden";
    EXPECT_EQ(alvo->status, 1) << "the occlusal row switched its element";
    EXPECT_NEAR(t.f->cortes->axial->posicaoCorte(), 29, 1e-6) << "the axial view at the upper guide";
    // The element list belongs to the window's study and outlives the local actor, so the link is
    // cleared while the actor still exists.
    superior->prop = nullptr;
    j.exibirCoronal();
}

TEST(JanelasPan, StartingACanalMakesTheCutsMarkANewElement) {
    JanelaArco t("Mandibula", true);
    t.j.novoExibirPan(2);
    ASSERT_TRUE(t.pan.estiloPan && t.pan.estiloCortes);
    // Gives both mouse styles a selected element, as after work on an earlier one. Starting a
    // canal must reset the index to -1 in both; if one kept 0, its next mark would go to that
    // element and not to a new canal.
    for (CImagemInteractorStyle* e : {t.pan.estiloPan.Get(), t.pan.estiloCortes.Get()}) e->setIndiceImplante(0);
    t.j.adicionarCurva(QStringLiteral("btnCanal"));
    EXPECT_EQ(t.pan.estiloPan->getIndiceImplante(), -1);
    EXPECT_EQ(t.pan.estiloCortes->getIndiceImplante(), -1);
}

// The canal look the window picks (preset colour, panel thickness) is the
// look of the canal the cuts' marks make.
TEST(JanelasPan, TheCanalColourAndThicknessTheWindowPicksReachTheMarkedCanal) {
    JanelaArco t("Mandibula", true);
    // The open road publishes the study before its list is made.
    t.f->estudo->elementos->volume = t.f->estudo.get();
    t.j.novoExibirPan(2);
    ASSERT_TRUE(t.pan.estiloCortes);
    std::vector<CVetor>* biblioteca = t.j.dados()->vetores();
    ASSERT_TRUE(biblioteca);
    CVetor verde;
    verde.nome = QStringLiteral("Verde");
    verde.cor = 0x00ff80;
    // Placed at the front before the combo is filled, so that library entry 0 and combo entry 0
    // are the same preset. An insertion after the filling would shift the library against the
    // list.
    biblioteca->insert(biblioteca->begin(), verde);
    // The presets as the panel lists them: entry k is the library's k-th.
    t.j.ui->widElementos->preencherComboCanais(t.j.dados(), 0);
    auto* presets = t.j.ui->widElementos->findChild<QComboBox*>(QStringLiteral("cmbCanais"));
    ASSERT_TRUE(presets);
    presets->setCurrentIndex(0);
    t.j.ui->widElementos->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"))->setValue(1.7);
    // The slot without arguments learns what to start from the sender's object name, so a button
    // with the right name is enough. The text form of connect() names the exact signature, because
    // adicionarCurva also has a version that takes a string.
    QPushButton botao;
    botao.setObjectName(QStringLiteral("btnCanal"));
    QObject::connect(&botao, SIGNAL(clicked()), &t.j, SLOT(adicionarCurva()));
    botao.click();
    CListaElementos& l = *t.f->estudo->elementos;
    const int antes = l.elementos.size();
    // The canal does not exist until a point is marked: the click above only prepares its look.
    // The first mark must add exactly one element to the list, and that element is a curve with a
    // single point.
    t.pan.estiloCortes->marcarPontoCurva(40, 30, kZArco);
    ASSERT_EQ(l.elementos.size(), antes + 1);
    const CAtor* canal = l.elementos.last();
    ASSERT_TRUE(canal && canal->curva);
    // The mask keeps the lower 24 bits, the red, green and blue parts, so whatever the element
    // stores above them does not matter.
    EXPECT_EQ(canal->cor & 0xFFFFFF, 0x00ff80);
    EXPECT_DOUBLE_EQ(canal->espessura, 1.7);
    EXPECT_EQ(canal->curva->itens.size(), 1);
}

// The intraoral gallery: the first command shows "file" in the gallery pane
// and places the two others beside it; a later one hides those and places
// all three again.
TEST(JanelasPan, TheIntraoralGalleryShowsTheStudysThreePictures) {
    JanelaArco t("Mandibula", false);
    CVolumeCTR& e = *t.f->estudo;
    e.arquivoUnico = false;
    // The study is placed inside the test's temporary folder before the picture folder is worked
    // out, since that path is derived from these two fields.
    e.pastaEstudo = t.pasta.path() + QStringLiteral("/estudo");
    const QString pasta = pastaImagensEstudo(e);
    ASSERT_TRUE(QDir().mkpath(pasta));
    const struct {
        const char* nome;
        QColor cor;
    } fotos[] = {{"file", Qt::red}, {"fild", Qt::green}, {"fifr", Qt::blue}};
    for (const auto& f : fotos) {
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(f.cor);
        ASSERT_TRUE(img.save(QStringLiteral("%1/%2.jpg").arg(pasta, QLatin1String(f.nome)), "JPG"));
    }
    CListaElementos& l = *e.elementos;
    // Counts the gallery's elements in the list, either all of them or just the visible ones. The
    // second command makes the two counts differ, because earlier pictures are hidden and stay in
    // the list.
    const auto daGaleria = [&l](bool soVisiveis) {
        int n = 0;
        for (int i = 0; i < l.elementos.size(); ++i)
            if (l.elementos.at(i) && l.elementos.at(i)->lado == kLadoGaleria && (!soVisiveis || l.visivel(i))) ++n;
        return n;
    };
    // The gallery frames the pictures shown: the camera looks at the middle
    // one of the three (fild) and the parallel scale takes in all three.
    const auto enquadraVisiveis = [&]() {
        // Side 500 is the gallery pane, as lado() confirms below. Before the first command there
        // is no such view, and the check then gives false instead of reading a null pointer.
        CCorte2d* v = e.cortes->buscarCorte(500);
        if (!v || !v->renderer) return false;
        // The middle picture's range starts as 0 to 0. If fild is not among the visible elements,
        // no focal point can lie strictly between the two, so the check fails by itself.
        double minX = 1e30, maxX = -1e30, meio[2] = {0, 0};
        for (int i = 0; i < l.elementos.size(); ++i) {
            const CAtor* a = l.elementos.at(i);
            // An element can hold its picture either as prop or as volume; prop is preferred and
            // volume is used when it is null. An element with neither is skipped on the next line.
            vtkProp* p = a && a->prop ? static_cast<vtkProp*>(a->prop) : a ? a->volume : nullptr;
            if (!a || a->lado != kLadoGaleria || !l.visivel(i) || !p) continue;
            const double* b = p->GetBounds();
            minX = std::min(minX, b[0]);
            maxX = std::max(maxX, b[1]);
            if (a->nome.endsWith(QLatin1String("fild.jpg"))) meio[0] = b[0], meio[1] = b[1];
        }
        const double* foco = v->renderer->GetActiveCamera()->GetFocalPoint();
        return foco[0] > meio[0] && foco[0] < meio[1] && foco[0] > minX && foco[0] < maxX;
    };
    // The gallery window's own pixels: each picture shown in its colour at
    // its middle, side by side, and black above them.
    const auto fotosNaJanela = [&](CFormBuilder* b) {
        b->renderJan();
        QCoreApplication::processEvents();
        const QImage tela = b->janelaGaleria()->grab().toImage();
        CCorte2d* v = e.cortes->buscarCorte(500);
        const auto pixel = [&](double x, double y) {
            // Takes a scene point to a pixel of the grabbed image. VTK counts display rows from
            // the bottom and Qt from the top, so the row is turned round: in a view 400 pixels
            // high, VTK's row 0 becomes Qt's row 399. mapTo() then adds the view's offset within
            // the gallery window.
            v->renderer->SetWorldPoint(x, y, 0, 1);
            v->renderer->WorldToDisplay();
            const double* d = v->renderer->GetDisplayPoint();
            const int altura = b->renderWindow()->GetSize()[1];
            const QPoint p = b->janelaVTK()->mapTo(
                b->janelaGaleria(),
                QPoint(static_cast<int>(std::lround(d[0])), altura - 1 - static_cast<int>(std::lround(d[1]))));
            // A point outside the grab gives an invalid colour, which the caller tells from black
            // with isValid().
            return tela.rect().contains(p) ? tela.pixelColor(p) : QColor();
        };
        int achadas = 0;
        double xAnterior = -1e30;
        for (int i = 0; i < l.elementos.size(); ++i) {
            const CAtor* a = l.elementos.at(i);
            vtkProp* p = a && a->prop ? static_cast<vtkProp*>(a->prop) : a ? a->volume : nullptr;
            if (!a || a->lado != kLadoGaleria || !l.visivel(i) || !p) continue;
            const double* c = p->GetBounds();
            const QString nome = QFileInfo(a->nome).baseName();
            const auto f =
                std::find_if(std::begin(fotos), std::end(fotos), [&](const auto& f) { return nome == f.nome; });
            if (f == std::end(fotos)) continue;
            // The elements are visited in list order, so the left edge has to grow from each
            // picture to the next. Pictures placed on top of each other would fail here, even if
            // their colours were right.
            EXPECT_GT(c[0], xAnterior) << "each picture right of the one before";
            xAnterior = c[0];
            const QColor meio = pixel((c[0] + c[1]) / 2, (c[2] + c[3]) / 2);
            EXPECT_TRUE(meio.isValid()) << nome.toStdString() << " outside the window";
            const int canais[3] = {meio.red(), meio.green(), meio.blue()};
            const int alvo[3] = {f->cor.red(), f->cor.green(), f->cor.blue()};
            // The pictures are stored as JPEG, which does not keep pure colours exactly, and they
            // are scaled on screen as well. A tolerance of 40 allows for this and still keeps red,
            // green and blue well apart.
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(canais[k], alvo[k], 40) << nome.toStdString() << " channel " << k;
            // Half a picture's height above its top edge. The three channels together must stay
            // under 30 of 765, so nearly black passes and a picture drawn too high does not.
            const QColor acima = pixel((c[0] + c[1]) / 2, c[3] + (c[3] - c[2]) / 2);
            EXPECT_LT(acima.red() + acima.green() + acima.blue(), 30) << "the background above " << nome.toStdString();
            ++achadas;
        }
        EXPECT_EQ(achadas, 3);
        return tela;
    };
    // The gallery's builder does not exist until the first command makes it. The second command
    // further down has to reuse that object, which the comparison with b checks.
    ASSERT_EQ(t.j.builderOutras(), nullptr);
    t.j.ui->actionIntraorais->trigger();
    CFormBuilder* b = t.j.builderOutras();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->lado(), 500);
    EXPECT_EQ(b->nome(), pasta + "/file.jpg") << "the first picture is the pane's own";
    ASSERT_TRUE(e.cortes->buscarCorte(500));
    EXPECT_EQ(daGaleria(false), 3) << "the pane's own picture, fild and fifr placed beside it";
    EXPECT_GE(l.buscarPorPrefixo(pasta + "/fifr.jpg"), 0);
    EXPECT_TRUE(t.j.ui->widOutras->isVisible());
    ASSERT_TRUE(b->janelaGaleria());
    EXPECT_EQ(b->janelaGaleria()->objectName(), "widOutras");
    const int* tamanho = b->renderWindow()->GetSize();
    EXPECT_GT(tamanho[0], 0);
    EXPECT_GT(tamanho[1], 0);
    EXPECT_TRUE(enquadraVisiveis()) << "file, fild and fifr framed side by side";
    fotosNaJanela(b);

    t.j.ui->actionIntraorais->trigger();
    EXPECT_EQ(t.j.builderOutras(), b) << "kept for the window's life";
    // Three pictures from the first command, now hidden, and three new ones make six in the list.
    // The visible count must stay at three, or old and new pictures would be drawn together.
    EXPECT_EQ(daGaleria(false), 6);
    EXPECT_EQ(daGaleria(true), 3) << "the earlier pictures hidden, the three shown";
    for (int i = 0; i < l.elementos.size(); ++i) {
        if (l.elementos.at(i) && l.elementos.at(i)->lado == kLadoGaleria && l.visivel(i)) {
            EXPECT_TRUE(l.elementos.at(i)->nome.startsWith(pasta)) << l.elementos.at(i)->nome.toStdString();
        }
    }
    EXPECT_TRUE(b->janelaGaleria()->isVisible());
    EXPECT_TRUE(enquadraVisiveis()) << "the three shown again framed, not the hidden ones";
    const QString capturas = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/panoramica";
    QDir().mkpath(capturas);
    EXPECT_TRUE(fotosNaJanela(b).save(capturas + "/galeria-intraorais.png"));
}

// The occlusion layout loads the occlusogram's boxes with the offsets of
// its choice; loading them stores nothing, and "Ambos" takes no input.
TEST(JanelasPan, TheOcclusionLayoutLoadsTheOcclusogramsBoxesFromTheChosenOffsets) {
    JanelaArco t("Mandibula", false);
    QUZ3dView& j = t.j;
    auto* oclusograma = j.findChild<CfrmOclusograma*>(QStringLiteral("frmOclusograma"));
    ASSERT_TRUE(oclusograma);
    auto caixa = [&](const char* nome) { return oclusograma->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    auto* escolha = oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"));
    Reposicao& r = t.f->estudo->elementos->reposicao;
    r.cirurgicoSupX = 2;
    r.cirurgicoInfY = -1.5;
    r.giroCirurgicoInf = 4;
    r.terapeuticoSupX = 1.25;
    {
        // Chooses the entry without letting the panel react, so the values checked below have to
        // be loaded by the layout action and not by the combo's change.
        const QSignalBlocker b(escolha);
        escolha->setCurrentIndex(0);
    }
    j.ui->actionAxial_e_Oclusao->trigger();
    EXPECT_DOUBLE_EQ(caixa("dsbSupX")->value(), 2);
    EXPECT_DOUBLE_EQ(caixa("dsbInfY")->value(), -1.5);
    EXPECT_DOUBLE_EQ(caixa("dsbGiroInf")->value(), 4);
    // An offset that was not set above shows as 0, so the box cannot still hold some other value.
    EXPECT_DOUBLE_EQ(caixa("dsbSupY")->value(), 0);
    // The therapeutic choice reloads them; the surgical offsets stay.
    escolha->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(caixa("dsbSupX")->value(), 1.25);
    // The surgical value -1.5 must not stay in the box: the therapeutic offset for it was not set,
    // so it shows 0.
    EXPECT_DOUBLE_EQ(caixa("dsbInfY")->value(), 0);
    // Setting a box from code emits valueChanged just as typing does. If loading were taken for
    // input, the therapeutic 1.25 would end up in the surgical offset, and these two checks would
    // find it.
    EXPECT_DOUBLE_EQ(r.cirurgicoSupX, 2);
    EXPECT_DOUBLE_EQ(r.cirurgicoInfY, -1.5);
    EXPECT_TRUE(caixa("dsbGiroSup")->isEnabled());
    escolha->setCurrentIndex(2);
    for (const char* nome : {"dsbSupX", "dsbSupY", "dsbInfX", "dsbInfY", "dsbGiroSup", "dsbGiroInf"})
        EXPECT_FALSE(caixa(nome)->isEnabled()) << nome;
    // Leaving the combined entry has to enable the boxes again and load the surgical values, which
    // proves that they went through both other choices unchanged.
    escolha->setCurrentIndex(0);
    EXPECT_TRUE(caixa("dsbSupX")->isEnabled());
    EXPECT_DOUBLE_EQ(caixa("dsbSupX")->value(), 2);
    j.exibirCoronal();
}

// The window's own keys: only Alt alone acts. Alt+F8 asks for the records
// password (hidden as typed) and unlocks the records menu only with the
// setting's password; Alt+F10 starts and then stops the screen recording.
TEST(JanelasPan, AltF8UnlocksTheRecordsWithTheSettingsPasswordAndAltF10TogglesTheRecording) {
    JanelaArco t("Mandibula", false);
    CInteracaoUsuarioRoteiro& r = t.r.roteiro;
    auto& ui = *t.j.ui;
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // The configuration is shared by the whole test program, so the earlier value is kept and put
    // back after the cases.
    const QString antes = c->valor(QStringLiteral("SenhaCadastros"));
    // Puts the three items back to their locked state before each case. Otherwise a case that
    // unlocks would make the next one look unlocked too.
    const auto bloquear = [&ui] {
        ui.menuCadastros->setEnabled(false);
        ui.actionAddVolume->setEnabled(false);
        ui.actionSalvar_como_STL->setVisible(false);
    };
    // All three items must be open. A partly unlocked window therefore counts as locked, and a
    // case that expects an unlock would fail on it.
    const auto desbloqueado = [&ui] {
        return ui.menuCadastros->isEnabled() && ui.actionAddVolume->isEnabled() &&
               ui.actionSalvar_como_STL->isVisible();
    };
    struct Caso {
        const char* senhaConfigurada;
        bool aceito;
        const char* digitada;
        Qt::KeyboardModifiers teclas;
        int pedidos;
        bool abre;
    };
    // The setting keeps the password's digest; "plain" stands for an older
    // setting that holds the password itself.
    const QString resumo = resumoSenha(QStringLiteral("segredo"), 1000);
    const Caso casos[] = {
        {"", true, "", Qt::AltModifier, 1, false},                                     // no password set: never
        {"digest", true, "errada", Qt::AltModifier, 1, false},                         // wrong password
        {"digest", false, "segredo", Qt::AltModifier, 1, false},                       // cancelled
        {"digest", true, "segredo", Qt::AltModifier | Qt::ControlModifier, 0, false},  // not Alt alone
        {"digest", true, "segredo", Qt::AltModifier, 1, true},
        {"plain", true, "errada", Qt::AltModifier, 1, false},
        {"plain", true, "segredo", Qt::AltModifier, 1, true},
    };
    for (const Caso& k : casos) {
        bloquear();
        const QString configurada = QString::fromLatin1(k.senhaConfigurada);
        const QString valor = configurada == "digest" ? resumo : configurada == "plain" ? "segredo" : configurada;
        c->gravarValor(QStringLiteral("SenhaCadastros"), valor, false);
        // The script's lists grow over all cases, so each case compares with the sizes taken just
        // before its key press.
        const int pedidos = r.textosPedidos.size(), mensagens = r.mostradas.size();
        // An answer is prepared only where a question is expected, so that the Alt+Ctrl case
        // leaves none behind for the case after it.
        if (k.pedidos) r.responderTexto(k.aceito, QString::fromLatin1(k.digitada));
        QTest::keyClick(&t.j, Qt::Key_F8, k.teclas);
        // Stops the test on a mismatch, since the next block reads the last question and would
        // otherwise look at one from another case, or at an empty list.
        ASSERT_EQ(r.textosPedidos.size(), pedidos + k.pedidos) << k.digitada;
        if (k.pedidos) {
            EXPECT_TRUE(r.textosPedidos.last().senha) << "the password is not shown";
        }
        EXPECT_EQ(desbloqueado(), k.abre) << k.senhaConfigurada << " / " << k.digitada;
        // Exactly one message is shown on success. A wrong password, a missing setting and a
        // cancelled question add none.
        EXPECT_EQ(r.mostradas.size(), mensagens + (k.abre ? 1 : 0));
        // A plain setting gives way to a digest of the same password once
        // it has unlocked; a digest stays as it was.
        const QString depois = c->valor(QStringLiteral("SenhaCadastros"));
        if (configurada == "plain" && k.abre) {
            EXPECT_TRUE(ehResumoSenha(depois)) << depois.toStdString();
            // The stored text has changed, so it is checked by use: the new digest has to accept
            // the password that the plain setting held.
            EXPECT_TRUE(senhaConfere(QStringLiteral("segredo"), depois));
        } else {
            EXPECT_EQ(depois, valor);
        }
    }
    EXPECT_EQ(r.mostradas.last().titulo, QCoreApplication::applicationName());
    c->gravarValor(QStringLiteral("SenhaCadastros"), antes, false);

    QSignalSpy inicio(ui.actionIniciar, &QAction::triggered), parada(ui.actionPararTela, &QAction::triggered);
    // Which of the two actions Alt+F10 triggers depends on the one that is enabled. The starting
    // state is set by hand, and each press is then expected to swap the two.
    ui.actionIniciar->setEnabled(true);
    ui.actionPararTela->setEnabled(false);
    QTest::keyClick(&t.j, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(inicio.count(), 1);
    EXPECT_FALSE(ui.actionIniciar->isEnabled());
    EXPECT_TRUE(ui.actionPararTela->isEnabled());
    QTest::keyClick(&t.j, Qt::Key_F10, Qt::AltModifier);
    EXPECT_EQ(parada.count(), 1);
    EXPECT_TRUE(ui.actionIniciar->isEnabled());
    EXPECT_FALSE(ui.actionPararTela->isEnabled());
    // The start action is enabled again at this point, so a key accepted without Alt would raise
    // the count to 2.
    QTest::keyClick(&t.j, Qt::Key_F10);
    EXPECT_EQ(inicio.count(), 1) << "F10 without Alt does nothing";
}

// The small hand-outs of the window: the 3D filters panel, the gallery
// viewer's extra-window host, a widget joining the second axial pane and
// the coronal colour map set without announcing it.
TEST(JanelasPan, TheWindowHandsOutItsPanelsAndSetsTheCoronalColourMapQuietly) {
    JanelaArco t("Mandibula", false);
    auto& ui = *t.j.ui;
    EXPECT_EQ(t.j.filtros3dWidget(), ui.widFiltros3d);
    EXPECT_EQ(t.j.containerOutrasWidget(), ui.widCoro2);
    ui.widCoro2->hide();
    t.j.exibirContainerOutras();
    EXPECT_FALSE(ui.widCoro2->isHidden());
    ui.widAxi2->hide();
    // Created without a parent. Adding a widget to a layout makes the layout's widget its parent,
    // so the pane deletes it and the test does not.
    auto* extra = new QWidget;
    t.j.addWidget3d2d(7, extra);
    EXPECT_FALSE(ui.widAxi2->isHidden());
    ASSERT_TRUE(ui.widAxi2->layout());
    EXPECT_GE(ui.widAxi2->layout()->indexOf(extra), 0);
    QComboBox* mapa = t.j.builderDoLado(kLadoCoronal)->cmbMapCor;
    ASSERT_TRUE(mapa);
    ASSERT_GT(mapa->count(), 1);
    // Set before the spy is made, so this change is not counted. Starting from entry 0 also makes
    // the later move to entry 1 a real change, for which the combo would normally emit its signal.
    mapa->setCurrentIndex(0);
    QSignalSpy mudou(mapa, qOverload<int>(&QComboBox::currentIndexChanged));
    t.j.prepararAplicacaoFiltroMpr();
    EXPECT_EQ(mapa->currentIndex(), 1);
    EXPECT_EQ(mudou.count(), 0);
}

// Follows the saved pictures from the window's commands to the disk and the gallery: first four
// panes through one action, then the panoramic of the joint layout and its page of cuts.
TEST(JanelasPan, EveryPaneIsSavedAndTheJointLayoutsPanoramicAsItsLeftAndRightBlocks) {
    // The offscreen platform's note on the question box the save asks.
    ozra::teste::AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    JanelaArco t("ATM", true);
    t.j.novoExibirPan(2);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    CInteracaoUsuarioRoteiro& roteiro = t.r.roteiro;
    CVolumeCTR& e = *t.f->estudo;
    e.pastaEstudo = t.pasta.path() + QStringLiteral("/caso");
    e.arquivoUnico = false;
    const QString imagens = pastaImagensEstudo(e);
    QDir().mkpath(imagens);
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/capturas");
    QDir().mkpath(telas);

    for (CFormBuilder* b : t.j.formBuilders()) b->renderJan();
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.j.grab().save(telas + QStringLiteral("/janela-atm.png")));

    // Each slice pane and the 3D pane through the window's "save as
    // picture" action.
    QAction* salvarComo = t.j.findChild<QAction*>(QStringLiteral("actionSalvar_como_imagem"));
    ASSERT_TRUE(salvarComo);
    for (const char* pane : {"3d", "Coronal", "Sagital", "Axial"}) {
        SCOPED_TRACE(pane);
        const QString destino = imagens + QStringLiteral("/pane-%1.jpg").arg(QLatin1String(pane));
        // Both answers are prepared before the action is triggered, because its dialogs run inside
        // trigger() and the test gets control back only after they have closed.
        roteiro.responderArquivo(destino);
        roteiro.responderDialogo([pane](QDialog* d) {
            for (QAbstractButton* b : static_cast<QMessageBox*>(d)->buttons())
                if (b->text() == QLatin1String(pane)) b->click();
            return 0;
        });
        salvarComo->trigger();
        QCoreApplication::processEvents();
        // Read back from disk, so a file that is missing or not a valid picture fails here and not
        // just in the gallery's list.
        const QImage q(destino);
        ASSERT_FALSE(q.isNull());
        EXPECT_TRUE(t.j.ui->widGaleria->imagens().contains(destino));
        q.save(telas + QStringLiteral("/pane-%1.png").arg(QLatin1String(pane)));
        if (QLatin1String(pane) != QLatin1String("3d")) {
            // Printed at magnification 2: 192 dots per inch.
            EXPECT_EQ(q.dotsPerMeterX(), 7559);
        }
        if (QLatin1String(pane) == QLatin1String("Axial")) {
            // The volume without crop: its x and y at 96 dpi, times 2.
            const double* esp = e.imagemAtual()->GetSpacing();
            const int* d = e.imagemAtual()->GetDimensions();
            // Voxels times spacing gives millimetres, doubled for the magnification. An axis of
            // 100 voxels at 1 mm prints 200 mm wide, which is about 756 pixels at 96 dots per
            // inch.
            EXPECT_EQ(q.width(), pixelsA96Dpi(d[0] * esp[0] * 2));
            EXPECT_EQ(q.height(), pixelsA96Dpi(d[1] * esp[1] * 2));
        }
    }

    // The joint-layout panoramic: the left and right blocks, and the page of
    // cuts, through the window's pane commands.
    CFases fase;
    std::strcpy(fase.descricao, "ATM");
    // The study keeps a pointer to this local phase, so it is set back to null at the end of the
    // test, before the phase is destroyed.
    e.faseAtual = &fase;
    e.recorteLigado = true;
    ASSERT_TRUE(t.pan.modoAtm());
    t.j.menuController(QStringLiteral("btnPanSalvar"), QString());
    t.j.menuController(QStringLiteral("btnCortesSalvar"), QString());
    QCoreApplication::processEvents();
    const QStringList lados = QDir(imagens).entryList({QStringLiteral("*_Pan_L.jpg"), QStringLiteral("*_Pan_R.jpg")});
    ASSERT_EQ(lados.size(), 2);
    // The pattern needs "_Pan" directly before ".jpg", so the _L and _R files do not match it.
    // Nothing may match: the joint layout saves two blocks in place of one undivided picture.
    EXPECT_TRUE(QDir(imagens).entryList({QStringLiteral("*_Pan.jpg")}).isEmpty());
    for (const QString& n : lados) {
        const QImage q(imagens + QLatin1Char('/') + n);
        // A block is 42 mm wide, and the same magnification of 2 makes it 84 mm, about 317 pixels
        // at 96 dots per inch.
        EXPECT_EQ(q.width(), pixelsA96Dpi(42 * 2)) << n.toStdString();
        EXPECT_TRUE(t.j.ui->widGaleria->imagens().contains(imagens + QLatin1Char('/') + n));
        // The last nine characters of a name are "Pan_L.jpg" or "Pan_R.jpg". Dropping what comes
        // before them gives the copies the same names on every run.
        q.save(telas + QLatin1Char('/') + n.right(9).replace(QLatin1String(".jpg"), QLatin1String(".png")));
    }
    const QStringList cortes = QDir(imagens).entryList({QStringLiteral("*_Cortes.jpg")});
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_FALSE(QImage(imagens + QLatin1Char('/') + cortes.first()).isNull());
    for (const QString& g : t.j.ui->widGaleria->imagens()) EXPECT_TRUE(QFileInfo::exists(g)) << g.toStdString();
    e.faseAtual = nullptr;
    e.recorteLigado = false;
}

namespace {

/// Two canals below the arch of the phantom, along its legs (x 17..19 and
/// 77..79, y 12..38, z 9..11, label 5): each sweeps y, 27 slices.
vtkSmartPointer<vtkImageData> mascaraDoisCanais() {
    auto m = vtkSmartPointer<vtkImageData>::New();
    m->SetDimensions(kNx, kNy, kNz);
    m->SetSpacing(1, 1, 1);
    m->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    auto* p = static_cast<unsigned char*>(m->GetScalarPointer());
    // AllocateScalars() does not clear the memory, so the background has to be written before the
    // canals. Otherwise chance values could carry the label.
    std::fill(p, p + m->GetNumberOfPoints(), 0);
    // Each canal is 3 voxels wide, 3 high and 27 long, 243 voxels in all. An odd width puts its
    // centre exactly on a voxel: x 18 or 78, and z 10.
    for (int x0 : {17, 77})
        for (int z = 9; z <= 11; ++z)
            for (int y = 12; y <= 38; ++y)
                for (int x = x0; x < x0 + 3; ++x) *static_cast<unsigned char*>(m->GetScalarPointer(x, y, z)) = 5;
    return m;
}

// Gives the first entry marked as the mandibular canal, or null when there is none. The result
// points into the panoramic's own list, so it has to be fetched again after the panoramic command
// or limpar() has rebuilt the entries.
const CanalPan* canalMandibular(const PanControle& pan) {
    for (const CanalPan& c : pan.canais)
        if (c.canalMandibular) return &c;
    return nullptr;
}

/// A frame for review under the build folder's screenshots/panoramica/.
void salvarQuadro(vtkImageData* q, const QString& nome) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/panoramica";
    QDir().mkpath(pasta);
    vtkNew<vtkPNGWriter> w;
    w->SetInputData(q);
    w->SetFileName(QDir(pasta).filePath(nome).toUtf8().constData());
    w->Write();
}

/// A canal element of the segmentation kind in the window's list while it
/// lives; the canal panel's mask goes with it.
struct CanalSegmentado {
    CAtor canal;
    CListaElementos& lista;
    MandibularCanalWidget* painel;
    // The list is kept as a reference and the panel as a pointer, since the panel is searched for
    // by name and may not be found. The tests check it before they use it.
    explicit CanalSegmentado(JanelaArco& t)
        : lista(*t.f->estudo->elementos),
          painel(t.j.findChild<MandibularCanalWidget*>(QStringLiteral("MandibularCanalWidget"))) {
        canal.tipo = kTipoAtorSegmentacao;
        canal.nome = QStringLiteral("Canal Mandibular (IA)");
        lista.elementos << &canal;
    }
    ~CanalSegmentado() {
        lista.elementos.removeAll(&canal);
        if (painel) painel->controlador().setMascaraCanal(nullptr);
    }
};

}  // namespace

// The canal mask of the canal panel is drawn as its centre lines, in red,
// at its place on the panoramic the panoramic command shows; a hidden
// canal element or no mask draws nothing.
TEST(JanelasPan, TheCanalMaskShowsRedAtItsPlaceOnThePanoramic) {
    JanelaArco t("Mandibula", true);
    CanalSegmentado segmentado(t);
    MandibularCanalWidget* painel = segmentado.painel;
    CAtor& canal = segmentado.canal;
    ASSERT_TRUE(painel);
    auto* panoramica = t.j.findChild<QAction*>(QStringLiteral("actionPanoramica"));
    ASSERT_TRUE(panoramica);

    // No mask yet: no canal entry.
    panoramica->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(t.j.isPanVisible());
    EXPECT_EQ(canalMandibular(t.pan), nullptr);

    auto mascara = mascaraDoisCanais();
    painel->controlador().setMascaraCanal(mascara);
    // The panoramic takes up the mask when its command runs, so the command is triggered again
    // after the mask has been set.
    panoramica->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    const CanalPan* c = canalMandibular(t.pan);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cor, 0xff0000);
    EXPECT_DOUBLE_EQ(c->diametro, 2.5);
    ASSERT_TRUE(c->linhaCentral);
    EXPECT_EQ(c->linhaCentral->GetNumberOfLines(), 2) << "both canals in one entry";
    // One centre point for each of the 27 y slices of a canal, 54 for the two.
    EXPECT_EQ(c->linhaCentral->GetNumberOfPoints(), 2 * 27);
    double p[3];
    // Point 13 of the first canal belongs to slice 12 + 13 = 25. The centre of x 17 to 19 is 18
    // and that of z 9 to 11 is 10, which gives (18, 25, 10).
    c->linhaCentral->GetPoint(13, p);
    EXPECT_NEAR(p[0], 18, 1e-9);
    EXPECT_NEAR(p[1], 25, 1e-9);
    EXPECT_NEAR(p[2], 10, 1e-9);
    ASSERT_TRUE(c->projecao);
    // The projection has as many points as the centre line, so the same index can be used to find
    // a canal point's place on the sheet.
    ASSERT_EQ(c->projecao->GetNumberOfPoints(), 2 * 27);

    // The pixels: red where the middle of each canal projects, not 6 mm
    // across the sheet from it (the canal lies 10 mm below the arch).
    vtkRenderWindow* janela = t.j.builderDoLado(kLadoPan)->renderWindow();
    renderizarPan(&t.pan);
    janela->Render();
    auto q = quadro(janela);
    int ext[6];
    q->GetExtent(ext);
    auto pixel = [&](double h, double s) {
        t.pan.rendererPan->SetWorldPoint(h, s, 0, 1);
        t.pan.rendererPan->WorldToDisplay();
        const double* d = t.pan.rendererPan->GetDisplayPoint();
        const int px = static_cast<int>(std::lround(d[0])), py = static_cast<int>(std::lround(d[1]));
        // Reports a point outside the frame as a failure. The clamp below then keeps the read
        // inside the image, so a wrong projection fails the test instead of reading foreign
        // memory.
        EXPECT_TRUE(px >= ext[0] && px <= ext[1] && py >= ext[2] && py <= ext[3]) << px << "," << py;
        return static_cast<const unsigned char*>(
            q->GetScalarPointer(std::clamp(px, ext[0], ext[1]), std::clamp(py, ext[2], ext[3]), 0));
    };
    // The second canal's points follow the 27 of the first, so 13 and 40 are the middle points of
    // the two.
    for (vtkIdType i : {13, 27 + 13}) {
        double m[3];
        c->projecao->GetPoint(i, m);
        const unsigned char* dentro = pixel(m[0], m[1]);
        EXPECT_GE(dentro[0], 200) << i;
        EXPECT_LE(dentro[1], 80) << i;
        EXPECT_LE(dentro[2], 80) << i;
        // The first scene coordinate is the height, so this point lies 6 mm across the sheet from
        // the line, well beyond a canal drawn 2.5 mm thick.
        const unsigned char* acima = pixel(m[0] - 6, m[1]);
        EXPECT_FALSE(acima[0] >= 200 && acima[1] <= 80) << "red 6 mm off the canal at " << i;
    }
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/panoramica";
    QDir().mkpath(pasta);
    EXPECT_TRUE(t.j.grab().save(pasta + "/janela-canal-panoramica.png"));

    // A hidden canal element draws nothing.
    canal.status = 1;
    panoramica->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(canalMandibular(t.pan), nullptr);
}

// On an angulated study the panoramic samples the turned volume, while the
// canal mask keeps the unturned volume's millimetres: its centre lines reach
// the panoramic through the inverse of the angulation, because the reslice
// shows at p what the raw image has at M(p). The pixels decide it: the
// canal's voxels are bright in the volume too, and the red lines lie on
// their image in the panoramic; the angulation taken as it stands puts them
// off it.
TEST(JanelasPan, OnAnAngulatedStudyTheCanalsRedLinesLieOnTheCanalsImage) {
    JanelaArco t("Mandibula", true);
    CanalSegmentado segmentado(t);
    MandibularCanalWidget* painel = segmentado.painel;
    CAtor& canal = segmentado.canal;
    auto* panoramica = t.j.findChild<QAction*>(QStringLiteral("actionPanoramica"));
    ASSERT_TRUE(painel && panoramica && t.f->vista);
    auto mascara = mascaraDoisCanais();
    const auto* m = static_cast<const unsigned char*>(mascara->GetScalarPointer());
    // The canals are written into the volume through the same running index as the mask, which
    // works because both have the same dimensions. The voxels are read as short, so the phantom's
    // scalar type has to stay the same.
    auto* v = static_cast<short*>(t.f->imagem->GetScalarPointer());
    for (vtkIdType i = 0; i < mascara->GetNumberOfPoints(); ++i)
        if (m[i] == 5) v[i] = 2000;
    // Values written through a raw pointer do not change the image's modification time. Without
    // this call VTK filters that have already run could go on showing the volume without canals.
    t.f->imagem->Modified();
    painel->controlador().setMascaraCanal(mascara);
    // Tilted 8 degrees about x: along the legs the canal climbs or sinks by
    // up to 5 mm, the other way round in the wrong direction.
    t.f->vista->setAngulacao(0, 8, 0, true, false);
    ASSERT_TRUE(t.f->vista->transformacaoAngulacaoAtual);

    vtkRenderWindow* janela = t.j.builderDoLado(kLadoPan)->renderWindow();
    // Renders one frame with the canal element shown (0) or hidden (1). The panoramic command runs
    // again each time, because it rebuilds the canal entries from the element's status.
    const auto mostrar = [&](int status) {
        canal.status = status;
        panoramica->trigger();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        renderizarPan(&t.pan);
        janela->Render();
        auto q = vtkSmartPointer<vtkImageData>::New();
        // A deep copy, since two frames are compared later and the first must not change when the
        // window is rendered again.
        q->DeepCopy(quadro(janela));
        return q;
    };
    const auto pixel = [&](vtkImageData* q, double h, double s) {
        t.pan.rendererPan->SetWorldPoint(h, s, 0, 1);
        t.pan.rendererPan->WorldToDisplay();
        const double* d = t.pan.rendererPan->GetDisplayPoint();
        int ext[6];
        q->GetExtent(ext);
        const int px = std::clamp(static_cast<int>(std::lround(d[0])), ext[0], ext[1]);
        const int py = std::clamp(static_cast<int>(std::lround(d[1])), ext[2], ext[3]);
        return static_cast<const unsigned char*>(q->GetScalarPointer(px, py, 0));
    };
    // Points of a projection on the canal's image in a frame without the
    // red: brighter than the empty sheet (3 mm below its top edge, halfway
    // to the middle; the slab averages the 3 mm canal to some 25 grey levels
    // above it). Scene points are (height, position along the arch).
    const auto sobreCanal = [&](vtkImageData* semLinhas, vtkPolyData* projecao, int& total) {
        // The grey of the empty sheet is measured in the frame itself, so the comparison does not
        // depend on the window and level in use.
        const int vazio = pixel(semLinhas, kAlturaPan - 3, 50)[0];
        int n = 0;
        total = 0;
        for (vtkIdType i = 0; i < projecao->GetNumberOfPoints(); ++i) {
            double p[3];
            projecao->GetPoint(i, p);
            const int c = pixel(semLinhas, p[0], p[1])[0];
            ++total;
            // The comparison counts as 0 or 1. A margin of 12 is about half of the canal's 25 grey
            // levels, enough to tell it from the empty sheet without asking for its full
            // brightness.
            n += c >= vazio + 12;
        }
        return n;
    };
    // The frame without lines comes first and the one with lines second. The panoramic is then
    // left with the canal's entry, which the next lines need for its projection.
    const auto semLinhas = mostrar(1);
    ASSERT_TRUE(t.j.isPanVisible());
    const auto comLinhas = mostrar(0);
    salvarQuadro(semLinhas, QStringLiteral("panoramica-angulada-sem-canal.png"));
    salvarQuadro(comLinhas, QStringLiteral("panoramica-angulada-com-canal.png"));
    const CanalPan* c = canalMandibular(t.pan);
    ASSERT_TRUE(c && c->projecao);
    int total = 0;
    const int sobre = sobreCanal(semLinhas, c->projecao, total);
    ASSERT_GT(total, 40);
    // Whole-number arithmetic rounds the limit down: for 54 points, 54 * 9 / 10 is 48. A few
    // points may miss, for instance where a canal ends.
    EXPECT_GE(sobre, total * 9 / 10) << "the red lines lie on the canal's image";
    int vermelhos = 0;
    for (vtkIdType i = 0; i < c->projecao->GetNumberOfPoints(); ++i) {
        double p[3];
        c->projecao->GetPoint(i, p);
        const unsigned char* q = pixel(comLinhas, p[0], p[1]);
        vermelhos += q[0] >= 200 && q[1] <= 80 && q[2] <= 80;
    }
    EXPECT_GE(vermelhos, total * 9 / 10) << "and they are drawn red";
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/panoramica";
    QDir().mkpath(pasta);
    EXPECT_TRUE(t.j.grab().save(pasta + "/janela-canal-angulado.png"));

    // The angulation as it stands, not inverted: off the canal.
    vtkNew<vtkTransform> direta;
    direta->DeepCopy(t.f->vista->transformacaoAngulacaoAtual);
    // The entry made by the command is removed first, so that the search below finds the one added
    // here with the uninverted transform.
    t.pan.limpar();
    t.pan.adicionarCanal(linhaCanalParaPan(mascara), 2.5, 0xff0000, true, nullptr, direta);
    const CanalPan* errado = canalMandibular(t.pan);
    ASSERT_TRUE(errado && errado->projecao);
    // Uses the same frame without lines as before. Only the projected points differ, so the lower
    // count comes from the direction of the transform. For 54 points the limit is 32, well apart
    // from the 48 asked for above.
    const int sobreErrado = sobreCanal(semLinhas, errado->projecao, total);
    EXPECT_LT(sobreErrado, total * 6 / 10) << "the other direction misses the canal";
    t.f->vista->setAngulacao(0, 0, 0, true, false);
}

// A canal curve whose first point was just marked on the cross-sections is
// one point among the panoramic's entries, in its colour (the cross-sections
// show it; the sheet draws lines only).
TEST(JanelasPan, AOnePointCanalCurveIsAOnePointEntryOfThePanoramic) {
    JanelaArco t("Mandibula", true);
    // The list must know its study before a canal can be marked, as in the marked canal test
    // above.
    t.f->estudo->elementos->volume = t.f->estudo.get();
    t.j.findChild<QAction*>(QStringLiteral("actionPanoramica"))->trigger();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(t.pan.estiloCortes);
    QPushButton botao;
    botao.setObjectName(QStringLiteral("btnCanal"));
    QObject::connect(&botao, SIGNAL(clicked()), &t.j, SLOT(adicionarCurva()));
    botao.click();
    t.pan.estiloCortes->marcarPontoCurva(40, 30, kZArco);
    const CAtor* curva = t.f->estudo->elementos->elementos.last();
    ASSERT_TRUE(curva && curva->curva && curva->tubo);
    ASSERT_EQ(curva->curva->itens.size(), 1);
    int umPonto = 0;
    for (const CanalPan& c : t.pan.canais) {
        // Passes over entries made from the mask, entries without a centre line and lines of more
        // than one point. What is left can only be a curve that has just been begun.
        if (c.canalMandibular || !c.linhaCentral || c.linhaCentral->GetNumberOfPoints() != 1) continue;
        ++umPonto;
        EXPECT_EQ(c.cor, curva->cor);
        double p[3];
        c.linhaCentral->GetPoint(0, p);
        EXPECT_NEAR(p[0], 40, 1e-9);
        EXPECT_NEAR(p[1], 30, 1e-9);
        EXPECT_NEAR(p[2], kZArco, 1e-9);
    }
    // Exactly one: none would mean that the first mark is dropped until a second one makes a line,
    // and two that the curve was entered twice.
    EXPECT_EQ(umPonto, 1);
}
