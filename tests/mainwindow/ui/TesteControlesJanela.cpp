// The control-state restore: the toolbar schema over the window's buttons
// and the panes' tools, the tool buttons that follow the study, the rules
// for meshes and pictures opened alone, and the shared button functions.
#include "ApoioPaineis.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/Lados.h"
#include "app/ui/FuncoesBotoes.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CElementosWidget.h"
#include "panels/CFiltros3dWidget.h"
#include "support/AmbienteTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCortesMPR.h"
#include "views/volume3d/CVolume3d.h"
#include "volume/CVolumeCTR.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>
#include <QTransform>

#include <memory>

namespace {

// Most of the tests drive a real QUZ3dView: they write configuration or study state, call
// atualizarControles, then read back which widgets are hidden or checked. esquema stores the
// schema list in the global configuration, so it must run before the restore it is meant to
// affect, and the list stays in force until the next call. Estudo supplies the study that some
// codes need and takes it away again at the end of its scope. The FuncoesBotoes tests at the end
// call the shared button helpers directly on plain widgets, with no QUZ3dView.
void esquema(CConfiguracaoGlobal* c, const QString& lista) {
    c->gravarValor("Schema", "Clinico", false);
    c->gravarValor("VWClinico", lista, false);
}

/// A study with a slice-view set (and a 3D view when asked), current while
/// it lives; the panes are attached to it.
struct Estudo {
    // Held by reference and used again in the destructor, so the window must be declared before
    // the Estudo and outlive it.
    QUZ3dView& janela;
    CVolumeCTR estudo;
    // Built from the address of estudo, so it has to be declared after it. Members die in reverse
    // order: the 3D view and the slice set go first, the study last.
    CCortesMPR cortes{&estudo};
    std::unique_ptr<CVolume3d> vista;
    Estudo(QUZ3dView& j, int tipo, bool com3d = true) : janela(j) {
        configuracaoGlobal()->volumeAtual = &estudo;
        entregarEstudoJanela(j, &estudo);
        estudo.setListener(&j);
        estudo.tipoEstudo = tipo;
        estudo.cortes = &cortes;
        if (com3d) {
            vista = std::make_unique<CVolume3d>(&estudo);
            estudo.volume3d = vista.get();
        }
        // Attached last, when the study already has its type, its slice set and its 3D view.
        j.ligarPaineis();
    }
    ~Estudo() {
        // The reverse of the constructor: panes are detached while the study is still whole, then
        // the pointers are cleared. This body runs before the members are destroyed, so neither
        // the configuration nor the window is left pointing at a dead study, and the study holds
        // no pointer to views that die before it.
        janela.desligarPaineis();
        estudo.cortes = nullptr;
        estudo.volume3d = nullptr;
        configuracaoGlobal()->volumeAtual = nullptr;
        entregarEstudoJanela(janela, nullptr);
    }
};

QList<CFormBuilder*> principais(QUZ3dView& j) {
    return {j.builderDoLado(kLado3d), j.builderDoLado(kLadoAxial), j.builderDoLado(kLadoSagital),
            j.builderDoLado(kLadoCoronal)};
}

}  // namespace

TEST(ControlesJanela, SchemaExampleHidesExportShowsObliquesAndHidesTheMainPanesSaveButtons) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    QUZ3dView j;
    j.ui->cmbObliquos->hide();
    esquema(c, "24,1");
    j.atualizarControles();
    // isHidden reads the widget's own hidden flag, not whether it is on screen. That is why these
    // checks work although the window is never shown; isVisible would be false for all of them.
    for (CFormBuilder* b : principais(j)) EXPECT_FALSE(b->btnSalvar->isHidden()) << b->lado();
    EXPECT_TRUE(j.builderDoLado(kLadoCortes)->btnSalvar->isVisibleTo(j.builderDoLado(kLadoCortes)->wgToolBar));

    // Entries are separated by semicolons, each a code and 0 to hide or 1 to show. Here 1,0 hides
    // export, 9,1 shows the oblique combo hidden at the start, the empty entry between the two
    // semicolons is skipped, and 24,0 hides the save button of the four main panes.
    esquema(c, "1,0;9,1;;24,0");
    j.atualizarControles();
    EXPECT_TRUE(j.ui->btnExportar->isHidden());
    EXPECT_FALSE(j.ui->cmbObliquos->isHidden());
    for (CFormBuilder* b : principais(j)) EXPECT_TRUE(b->btnSalvar->isHidden()) << b->lado();
    // Panes outside the four main ones keep their save button.
    for (int lado : {8, 101, 103, 203}) EXPECT_FALSE(j.builderDoLado(lado)->btnSalvar->isHidden()) << lado;
}

TEST(ControlesJanela, EachSchemaCodeReachesItsControls) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    QUZ3dView j;
    // The study is needed by codes 33 to 36, and its 3D view by the pan pane's pin under code 32.
    Estudo e(j, 0);
    CFormBuilder* tres = j.builderDoLado(kLado3d);
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    CFormBuilder* pan = j.builderDoLado(kLadoPan);
    // Each row pairs a code with controls it must reach, often a sample of panes rather than every
    // one. Code 24 has its own test above and code 23 is checked after the loop. A new schema code
    // needs a row here.
    const struct {
        int codigo;
        QList<QWidget*> controles;
    } casos[] = {
        {1, {j.ui->btnExportar}},
        {2, {j.ui->btnImprimir}},
        {3, {j.ui->btnPadrao}},
        {4, {j.ui->btnAddCorte}},
        {5, {j.ui->btnAddPosicao}},
        {6, {j.ui->btnCapturar}},
        {7, {j.ui->btnCapturarTodas}},
        {8, {j.ui->btnScreenRecord}},
        {9, {j.ui->cmbObliquos}},
        {10, {j.ui->btnPainelDireito}},
        {11, {j.ui->btnPontos}},
        {12, {j.ui->btnTexto}},
        {13, {j.ui->btnMedida}},
        {14, {j.ui->btnSeta}},
        {15, {j.ui->btnLinha}},
        {16, {j.ui->btnDesenhar}},
        {17, {j.ui->btnArrastar}},
        {18, {j.ui->btnBrilhoContraste}},
        {19, {j.ui->btnMpr}},
        {20, {j.ui->btnAngular}},
        {21, {j.ui->btnFiltros, axial->btnContexto, j.builderDoLado(kLadoCoronal)->btnContexto}},
        {22, {j.ui->btnSolumbra}},
        {25, {tres->btnSalvarHD, axial->btnSalvarHD}},
        {26, {tres->btnPrintScreen, j.builderDoLado(kLadoSagital)->btnPrintScreen}},
        {27, {tres->btnExpandir, j.builderDoLado(kLadoCoronal)->btnExpandir}},
        {28,
         {tres->btn3dFrente, tres->btn3dAbaixo, tres->btn3dCima, tres->btn3dDireita, tres->btn3dEsquerda,
          tres->btn3dAtras}},
        {29, {tres->btn3dDireita45, tres->btn3dEsquerda45}},
        {30, {tres->btnRecorte3d, tres->btnRecortePolyData}},
        {31, {tres->btnPan3d}},
        {32, {tres->btnPin, axial->btnPin, pan->btnPin, j.builderDoLado(kLadoCortes)->btnPin}},
        {33,
         {tres->spnThickness, tres->chkThicknessTodos, tres->lblEspessura, axial->spnThickness, pan->spnThickness,
          pan->chkThicknessTodos}},
        {34, {tres->cmbTamanhos, tres->lblProporcao, axial->cmbTamanhos}},
        {35, {axial->cmbPan, axial->lblTipo, j.builderDoLado(kLadoCoronal)->cmbPan}},
        {36, {axial->cmbMapCor, j.builderDoLado(kLadoSagital)->cmbMapCor}},
        {37, {axial->btnEspelhar, j.builderDoLado(kLadoSagital)->btnEspelhar}},
        {38, {axial->btnFatiar3d, j.builderDoLado(kLadoCoronal)->btnFatiar3d}},
    };
    for (const auto& caso : casos) {
        // A null tool ends the test with the code in the message instead of crashing on isHidden
        // below.
        for (QWidget* w : caso.controles) ASSERT_TRUE(w) << caso.codigo;
        // Hiding comes first, so the later show has to change something: for code 5, "5,0" must
        // hide btnAddPosicao and "5,1" must bring it back.
        for (bool visivel : {false, true}) {
            esquema(c, QString("%1,%2").arg(caso.codigo).arg(visivel ? 1 : 0));
            j.atualizarControles();
            for (QWidget* w : caso.controles)
                EXPECT_EQ(!w->isHidden(), visivel) << caso.codigo << " " << w->objectName().toStdString();
        }
    }
    // Code 23 and unknown codes change nothing; the pan pane's pin stays
    // out of code 32 without a 3D view.
    j.ui->btnExportar->show();
    // Every entry asks to hide, and the export button was shown just before, so a bad code
    // mistaken for code 1 would be caught.
    esquema(c, "23,0;0,0;x,0;99,0");
    j.atualizarControles();
    EXPECT_FALSE(j.ui->btnExportar->isHidden());
    // Only the study's pointer is cleared; the view itself still lives in the fixture. The axial
    // pin, hidden by the same schema, proves that code 32 was applied and only the pan pane was
    // left out.
    e.estudo.volume3d = nullptr;
    pan->btnPin->show();
    esquema(c, "32,0");
    j.atualizarControles();
    EXPECT_FALSE(pan->btnPin->isHidden());
    EXPECT_TRUE(axial->btnPin->isHidden());
}

TEST(ControlesJanela, StudyCodesChangeNothingWithoutAStudy) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    QUZ3dView j;
    {
        // The inner scope hides the tools with a study present and then removes it. The later
        // request to show them has no study, so they must stay as they were left.
        Estudo e(j, 0);
        esquema(c, "33,0;34,0;35,0;36,0");
        j.atualizarControles();
    }
    CFormBuilder* axial = j.builderDoLado(kLadoAxial);
    ASSERT_TRUE(axial->spnThickness && axial->cmbTamanhos && axial->cmbPan && axial->cmbMapCor);
    esquema(c, "33,1;34,1;35,1;36,1");
    j.atualizarControles();
    // The casts give the braced list a single element type, which the range-for needs to deduce
    // it.
    for (QWidget* w : {static_cast<QWidget*>(axial->spnThickness), static_cast<QWidget*>(axial->cmbTamanhos),
                       static_cast<QWidget*>(axial->cmbPan), static_cast<QWidget*>(axial->cmbMapCor)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
}

TEST(ControlesJanela, MeshesAndPicturesOpenedAloneHideTheVolumeToolsWhateverTheSchema) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    for (int tipo : {1, 2}) {
        QUZ3dView j;
        Estudo e(j, tipo);
        // The schema asks to show points, Solumbra, pins and 3D crop, yet they end up hidden, so
        // the study type outranks it. Export, MPR and filters are not in the list at all: the type
        // rule hides them by itself.
        esquema(c, "11,1;22,1;32,1;30,1");
        j.atualizarControles();
        for (QWidget* w : {j.ui->btnPontos, j.ui->btnSolumbra, j.ui->btnExportar, j.ui->btnMpr, j.ui->btnFiltros})
            EXPECT_TRUE(w->isHidden()) << tipo << " " << w->objectName().toStdString();
        CFormBuilder* tres = j.builderDoLado(kLado3d);
        for (QWidget* w : {static_cast<QWidget*>(tres->btnPin), static_cast<QWidget*>(tres->btnRecorte3d),
                           static_cast<QWidget*>(tres->spnThickness), static_cast<QWidget*>(tres->cmbPrefixo)})
            EXPECT_TRUE(w->isHidden()) << tipo << " " << w->objectName().toStdString();
        for (const char* nome : {"btnFiltroPrev", "btnFiltroNext", "btnFiltroGaleria", "btnCursor3d"})
            EXPECT_TRUE(tres->wgBarraTopo->findChild<QWidget*>(nome)->isHidden()) << nome;
        // The volume switch stays: only the four named children go.
        EXPECT_FALSE(tres->wgBarraTopo->findChild<QWidget*>("btnAlternaVol")->isHidden());
        EXPECT_FALSE(j.ui->widFiltros3d->ferramentaSolumbraVisivel());
        // The axial pane's pin follows the schema.
        EXPECT_FALSE(j.builderDoLado(kLadoAxial)->btnPin->isHidden());
    }
    // A volume keeps them.
    QUZ3dView j;
    Estudo e(j, 0);
    esquema(c, "11,1");
    j.atualizarControles();
    EXPECT_FALSE(j.ui->btnPontos->isHidden());
}

TEST(ControlesJanela, ToolButtonsFollowTheStudysToolCropAndAngulation) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    // An empty schema leaves the study's state as the only thing driving the buttons.
    esquema(c, "");
    QUZ3dView j;
    Estudo e(j, 0);
    e.estudo.recorteLigado = true;
    e.estudo.recorteAngulado = false;
    // Checked beforehand so that the restore has to clear it; otherwise the navigate check below
    // could pass without any work done.
    marcarBotaoExclusivoSemSinal(j.ui->btnNavegar, true);
    e.cortes.setFerramenta(2);
    j.atualizarControles();
    EXPECT_TRUE(j.ui->btnCortar->isChecked());
    EXPECT_FALSE(j.ui->btnCortarAngulado->isChecked());
    // Navigating with crop on: the navigate button is not checked.
    EXPECT_FALSE(j.ui->btnNavegar->isChecked());
    e.estudo.recorteAngulado = true;
    j.atualizarControles();
    EXPECT_FALSE(j.ui->btnCortar->isChecked());
    EXPECT_TRUE(j.ui->btnCortarAngulado->isChecked());

    // Crop off: navigating checks the navigate button, unless the drag
    // button is checked.
    e.estudo.recorteLigado = false;
    e.estudo.recorteAngulado = false;
    j.atualizarControles();
    EXPECT_TRUE(j.ui->btnNavegar->isChecked());
    // Qt ignores setChecked on a button that is not checkable, so this keeps the test independent
    // of the form's settings.
    j.ui->btnArrastar->setCheckable(true);
    marcarBotaoExclusivoSemSinal(j.ui->btnArrastar, true);
    j.atualizarControles();
    EXPECT_FALSE(j.ui->btnNavegar->isChecked());
    // Released again, because a checked drag button would keep navigate unchecked in the loop
    // below whatever the tool.
    marcarBotaoExclusivoSemSinal(j.ui->btnArrastar, false);

    // Each tool code checks its button.
    const struct {
        int codigo;
        QToolButton* botao;
    } ferramentas[] = {{6, j.ui->btnPontos}, {15, j.ui->btnTexto},   {1, j.ui->btnMedida},         {5, j.ui->btnSeta},
                       {8, j.ui->btnLinha},  {4, j.ui->btnDesenhar}, {0, j.ui->btnBrilhoContraste}};
    for (const auto& f : ferramentas) {
        f.botao->setCheckable(true);
        e.cortes.setFerramenta(f.codigo);
        j.atualizarControles();
        EXPECT_EQ(e.cortes.ferramentaAtual(), f.codigo);
        // Compares all seven buttons on every pass, so the previous tool must also be released:
        // going from code 6 to 15 turns btnPontos off and btnTexto on.
        for (const auto& g : ferramentas) EXPECT_EQ(g.botao->isChecked(), g.codigo == f.codigo) << f.codigo;
        EXPECT_FALSE(j.ui->btnNavegar->isChecked());
    }
    e.cortes.setFerramenta(2);

    e.estudo.angulacaoMPR = true;
    e.estudo.modoAngulacao = 1;
    e.vista->faixaPaciente = 7;
    QSignalSpy angular(j.ui->btnAngular, &QToolButton::toggled);
    j.atualizarControles();
    EXPECT_TRUE(j.ui->btnAngular->isChecked());
    EXPECT_TRUE(j.ui->widElementos->findChild<QToolButton*>(QStringLiteral("btnAngular_Canal"))->isChecked());
    EXPECT_DOUBLE_EQ(j.ui->widFiltros3d->shiftPaciente(), 7);
    EXPECT_EQ(angular.count(), 0);  // restored without signals
    // The angulation flag stays on; only the mode changes. Mode 1 checked the angular button,
    // while mode 2 leaves both it and the MPR button unchecked.
    e.estudo.modoAngulacao = 2;
    j.atualizarControles();
    EXPECT_FALSE(j.ui->btnAngular->isChecked());
    EXPECT_FALSE(j.ui->btnMpr->isChecked());
}

TEST(ControlesJanela, ObliqueComboStillSignalsAfterARestoreBesideThePanoramic) {
    ozra::teste::prepararPaineis();
    QUZ3dView j;
    j.show();
    j.ui->widPan->show();
    CVolumeCTR estudo;
    configuracaoGlobal()->volumeAtual = &estudo;
    entregarEstudoJanela(j, &estudo);
    j.atualizarControles();
    // The local study is destroyed before the window, so both pointers to it are dropped first.
    configuracaoGlobal()->volumeAtual = nullptr;
    entregarEstudoJanela(j, nullptr);
    // The spy starts after the restore and so counts only the change below. Signals left blocked
    // by the restore would give 0 instead of 1.
    QSignalSpy mudou(j.ui->cmbObliquos, qOverload<int>(&QComboBox::currentIndexChanged));
    j.ui->cmbObliquos->setCurrentIndex(2);
    EXPECT_EQ(mudou.count(), 1);
}

TEST(FuncoesBotoes, UncheckingACheckedAutoExclusiveButtonKeepsItExclusiveAndSilent) {
    ozra::teste::aplicacao();
    QWidget pai;
    QToolButton a(&pai), b(&pai);
    for (QToolButton* t : {&a, &b}) {
        t->setCheckable(true);
        t->setAutoExclusive(true);
    }
    a.setChecked(true);
    QSignalSpy sinal(&a, &QToolButton::toggled);
    // Qt refuses setChecked(false) on the checked button of an auto-exclusive group, so the helper
    // has to get round that and still leave the exclusivity set, as the next checks require.
    marcarBotaoExclusivoSemSinal(&a, false);
    EXPECT_FALSE(a.isChecked());
    EXPECT_TRUE(a.autoExclusive());
    // Checking b and then a shows that the group still works: a's check must release b. The spy on
    // a stays at zero through both of its changes.
    marcarBotaoExclusivoSemSinal(&b, true);
    marcarBotaoExclusivoSemSinal(&a, true);
    EXPECT_TRUE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(sinal.count(), 0);
    marcarBotaoExclusivoSemSinal(nullptr, true);
}

TEST(FuncoesBotoes, ChildrenByExactNameOnly) {
    ozra::teste::aplicacao();
    QWidget pai;
    // neto is a grandchild with the matching name, so the search must stop at direct children;
    // btnx differs only in case and must not match either.
    QWidget a(&pai), b(&pai), neto(&a);
    a.setObjectName("btnX");
    b.setObjectName("btnx");
    neto.setObjectName("btnX");
    mostrarFilhosPorNome(&pai, "btnX", false);
    EXPECT_TRUE(a.isHidden());
    EXPECT_FALSE(b.isHidden());
    EXPECT_FALSE(neto.isHidden());
}

TEST(FuncoesBotoes, AccordionHeaderStyleOnlyWithTheNewFeatures) {
    CConfiguracaoGlobal* c = ozra::teste::prepararPaineis();
    QPushButton b;
    c->gravarValor("RecursosNovos", "N", false);
    aplicarEstiloAcordeao(&b, true);
    // isValid tells a property that was never set from one set to false: with the feature off, the
    // button is left untouched.
    EXPECT_FALSE(b.property("accordionHeader").isValid());
    EXPECT_TRUE(b.styleSheet().isEmpty());
    c->gravarValor("RecursosNovos", "S", false);
    for (bool aberto : {true, false}) {
        aplicarEstiloAcordeao(&b, aberto);
        EXPECT_TRUE(b.property("accordionHeader").toBool());
        EXPECT_EQ(b.property("accordionOpen").toBool(), aberto);
        EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(b.iconSize(), QSize(12, 12));
        EXPECT_FALSE(b.icon().isNull());
        EXPECT_TRUE(b.styleSheet().contains("border-left: 3px solid #3f8fca"));
    }
    aplicarEstiloAcordeao(nullptr, true);
}

TEST(FuncoesBotoes, OpenArrowIsThePlayArrowTurnedDown) {
    ozra::teste::aplicacao();
    QPushButton b;
    const QIcon play = b.style()->standardIcon(QStyle::SP_MediaPlay);
    const QIcon aberto = iconeSetaAcordeaoAberto(b.style());
    QTransform giro;
    // The play arrow points right; in Qt's y-down coordinates a positive 90 degree turn is
    // clockwise, so it ends up pointing down.
    giro.rotate(90);
    const QImage esperado = play.pixmap(QSize(24, 24)).transformed(giro, Qt::SmoothTransformation).toImage();
    const QImage obtido = aberto.pixmap(QSize(24, 24)).toImage();
    ASSERT_EQ(obtido.size(), esperado.size());
    // Both images are brought to one pixel format, so that the comparison is about pixels and not
    // about storage.
    EXPECT_EQ(obtido.convertToFormat(QImage::Format_ARGB32), esperado.convertToFormat(QImage::Format_ARGB32));
    EXPECT_TRUE(iconeSetaAcordeaoAberto(nullptr).isNull());
}

TEST(FuncoesBotoes, CloudIconsAreTheGreyCloudWithOrWithoutTheBlueArrow) {
    ozra::teste::aplicacao();
    const QImage nuvem = criarIconeNuvem().pixmap(24, 24).toImage();
    const QImage enviar = criarIconeEnviarNuvem().pixmap(24, 24).toImage();
    ASSERT_EQ(nuvem.size(), QSize(24, 24));
    ASSERT_EQ(enviar.size(), QSize(24, 24));
    EXPECT_EQ(qAlpha(nuvem.pixel(0, 0)), 0);
    EXPECT_EQ(nuvem.pixelColor(12, 18), QColor(0x5a, 0x5a, 0x5a));
    EXPECT_EQ(nuvem.pixelColor(12, 8), QColor(0x5a, 0x5a, 0x5a));
    // The same pixel is grey in the plain cloud, so the blue here can only be the arrow. Pixel (4,
    // 18) shows that the cloud around it keeps its grey.
    EXPECT_EQ(enviar.pixelColor(12, 8), QColor(0x1F, 0xB5, 0xE5));
    EXPECT_EQ(enviar.pixelColor(12, 14), QColor(0x1F, 0xB5, 0xE5));
    EXPECT_EQ(enviar.pixelColor(4, 18), QColor(0x5a, 0x5a, 0x5a));
}
