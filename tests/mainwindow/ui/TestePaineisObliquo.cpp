// The oblique protocol panel, the element rows and commands, and the
// panoramic and report templates panel, in the window over a phantom study.
// Frames of the panels go to the build folder's screenshots/paineis/.

#include "ApoioPaineis.h"
#include "FantasmaJanela.h"
#include "PercursoGuia.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CPosicao.h"
#include "app/Geometria.h"
#include "app/Lados.h"
#include "app/ListasPontos.h"
#include "app/PerfilDisplay.h"
#include "app/RegistroPonto.h"
#include "app/ui/EscolhaCor.h"
#include "app/ui/IConversaoDicom.h"
#include "drawings/CEditorDesenhos.h"
#include "drawings/CQUZDesenhos.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "panels/CAtorRotacaoWidget.h"
#include "panels/CElementosWidget.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"
#include "panels/CVectorWidget.h"
#include "panels/CfrmOclusograma.h"
#include "panels/frmAngulacao.h"
#include "planning/CDlgImportaImplante.h"
#include "planning/GuideCropWidget.h"
#include "portas/CodigosEvento.h"
#include "stores/CAtor.h"
#include "stores/CBuildPST.h"
#include "stores/CDesenho.h"
#include "stores/CFases.h"
#include "stores/CPlanoTratamento.h"
#include "stores/CRelatorios.h"
#include "stores/CRelatoriosPST.h"
#include "stores/CVetor.h"
#include "stores/Reposicao.h"
#include "stores/Template.h"
#include "stores/TiposAtor.h"
#include "support/MalhasTeste.h"
#include "ui_QUZ3dView.h"
#include "views/slices/CCorte2d.h"
#include "views/slices/CCortesMPR.h"
#include "views/slices/PanControle.h"
#include "views/slices/vtkPath2.h"
#include "views/volume3d/CListaElementos.h"
#include "volume/CVolumeCTR.h"
#include "volume/CurvaObq.h"
#include "volume/frmConverterLote.h"
#include "volume/vtkReamostragemDireta.h"

#include <gtest/gtest.h>

#include <vtkCommand.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkTransform.h>
#include <vtkTubeFilter.h>

#include <cstring>
#include <functional>

#include <QVTKOpenGLNativeWidget.h>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <vtkImageResliceMapper.h>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <vtkActor.h>
#include <vtkActorCollection.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>
#include <vtkVolume.h>
#include <cstring>
#include <memory>

using namespace ozra::teste;

Q_DECLARE_METATYPE(QTreeWidgetItem*)

namespace {

/// How many connections reach a signal of `objeto`.
struct Receptores : QObject {
    using QObject::receivers;
};
int receptores(const QObject* objeto, const char* sinal) {
    int (QObject::*contar)(const char*) const = &Receptores::receivers;
    return (objeto->*contar)(sinal);
}

QString pastaCapturas() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/paineis";
    QDir().mkpath(p);
    return p;
}

/// The window over the phantom, its panes built, the study on the window's
/// plan and the oblique panel filled with the default protocols.
struct Idioma {
    explicit Idioma(const char* idioma) { configuracaoGlobal()->idioma = idioma; }
};

struct JanelaObliquo {
    Idioma idioma;  // before the window: its texts follow the language
    QUZ3dView j;
    std::unique_ptr<Fantasma> f;
    CObliquoWidget* o = nullptr;
    explicit JanelaObliquo(const char* lingua = "pt-BR") : idioma(lingua) {
        j.resize(1400, 900);
        j.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&j));
        f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
        f->estudo->dados = j.dados();
        // The phantom's list was made before the study was current.
        f->estudo->elementos->volume = f->estudo.get();
        f->ligarMontado(j);
        j.carregarFases();
        j.ui->widPanWidget->setupTabela(f->estudo.get(), {});
        o = j.ui->widPanWidget->obliquo();
    }
    ~JanelaObliquo() {
        j.desligarPaineis();
        if (f->cortes) f->cortes->editorDesenhos = nullptr;
        configuracaoGlobal()->idioma = "pt-BR";
    }
    QTreeWidgetItem* entrada(int tipo) const {
        QTreeWidget* tv = o->ui->grdObliquo;
        for (QTreeWidgetItem* it = tv->topLevelItem(0); it; it = tv->itemBelow(it))
            if (it->data(0, Qt::StatusTipRole).toInt() == tipo) return it;
        return nullptr;
    }
    /// A click on the protocol entry of `tipo`.
    void clicar(int tipo) {
        QTreeWidgetItem* it = entrada(tipo);
        ASSERT_TRUE(it) << tipo;
        o->ui->grdObliquo->setCurrentItem(it);
        emit o->ui->grdObliquo->itemClicked(it, 0);
    }
    /// An arch curve (or canal) drawn on the phantom from the pending
    /// element, along x at y 40 through the axial plane z 16.
    CAtor* desenhar() {
        return f->estudo->concluirCurvaPendente({Ponto3d{10, 40, 16}, Ponto3d{30, 44, 16}, Ponto3d{54, 40, 16}});
    }
};

/// Pixels of `img` strong in one channel (0 red, 1 green) and weak in the others.
int puros(const QImage& img, int canal) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
            bool puro = c[canal] > 150;
            for (int k = 0; k < 3; ++k)
                if (k != canal && c[k] >= 90) puro = false;
            if (puro) ++n;
        }
    return n;
}
int vermelhos(const QImage& img) {
    return puros(img, 0);
}
int verdes(const QImage& img) {
    return puros(img, 1);
}

QImage quadro(QUZ3dView& j, int lado) {
    CFormBuilder* b = j.builderDoLado(lado);
    // The first grab after a scene change may still hold the frame before it.
    b->renderJan();
    b->janelaVTK()->grabFramebuffer();
    b->renderJan();
    return b->janelaVTK()->grabFramebuffer();
}

}  // namespace

// --- the oblique panel ---------------------------------------------------------------------

TEST(PainelObliquo, ListsTheMprEntryAndTheDefaultProtocolsOnThePlan) {
    prepararPaineis();
    JanelaObliquo t;
    QTreeWidget* tv = t.o->ui->grdObliquo;
    ASSERT_GE(tv->topLevelItemCount(), 2);
    EXPECT_EQ(tv->topLevelItem(0)->text(0), "MPR - Multiplanar");
    EXPECT_EQ(tv->topLevelItem(0)->data(0, Qt::StatusTipRole).toInt(), -1);
    // The four protocols follow, each at the top level (their group is
    // not in the list); the plan names them with their accents.
    ASSERT_EQ(tv->topLevelItemCount(), 5);
    const struct {
        int tipo;
        const char* texto;
        const char* chave;
    } esperados[] = {{0, "Posição Natural", "Posição Natural"},
                     {1, "Maxila", "Maxila"},
                     {2, "Mandíbula", "Mandíbula"},
                     {7, "ATM", "ATM"}};
    for (int k = 0; k < 4; ++k) {
        QTreeWidgetItem* it = tv->topLevelItem(k + 1);
        EXPECT_EQ(it->data(0, Qt::StatusTipRole).toInt(), esperados[k].tipo);
        EXPECT_EQ(it->text(0), QString::fromUtf8(esperados[k].texto));
        EXPECT_EQ(CObliquoWidget::chaveItem(it), QString::fromUtf8(esperados[k].chave));
    }
    // The phases are the plan's, and the window's phase tree lists them.
    int obliquas = 0;
    for (CFases* f : t.j.dados()->fases()->fases)
        if (f->tipoElemento == 6) ++obliquas;
    EXPECT_EQ(obliquas, 4);
    EXPECT_FALSE(t.j.ui->widPlanejamento->arvoreFases()->findItems("Maxila", Qt::MatchRecursive).isEmpty());
    // A second hand-over keeps the tree as it is.
    QTreeWidgetItem* primeira = tv->topLevelItem(1);
    t.j.ui->widPanWidget->setupTabela(t.f->estudo.get(), {});
    EXPECT_EQ(primeira, tv->topLevelItem(1));
}

TEST(PainelObliquo, TheProtocolListIsFilledWhenTheStudysPhasesAreLoaded) {
    // The window's own road: the study's phases loaded, and nothing else,
    // fill the oblique panel's list.
    prepararPaineis();
    configuracaoGlobal()->idioma = "pt-BR";
    QUZ3dView j;
    j.resize(1400, 900);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    auto f = std::make_unique<Fantasma>(&j, 0, 1.0, 64);
    f->estudo->dados = j.dados();
    f->estudo->elementos->volume = f->estudo.get();
    f->ligarMontado(j);
    j.carregarFases();
    QTreeWidget* tv = j.ui->widPanWidget->obliquo()->ui->grdObliquo;
    ASSERT_EQ(tv->topLevelItemCount(), 5);
    EXPECT_EQ(tv->topLevelItem(0)->data(0, Qt::StatusTipRole).toInt(), -1);
    EXPECT_EQ(tv->topLevelItem(4)->data(0, Qt::StatusTipRole).toInt(), 7);
    EXPECT_TRUE(j.ui->widPanWidget->grab().save(pastaCapturas() + "/obliquo-lista-ao-abrir.png"));
    j.desligarPaineis();
    if (f->cortes) f->cortes->editorDesenhos = nullptr;
}

TEST(PainelObliquo, EachEntryOfTheObliqueComboDoesWhatItsProtocolSays) {
    prepararPaineis();
    QComboBox* combo = nullptr;
    const auto escolher = [&combo](int dado) {
        // As a user does: the list opens, the keyboard moves to the entry
        // (the entries passed on the way are only highlighted) and Return
        // picks it.
        const int alvo = combo->findData(dado);
        ASSERT_GE(alvo, 0) << dado;
        combo->showPopup();
        QAbstractItemView* lista = combo->view();
        ASSERT_TRUE(lista && lista->isVisible());
        while (lista->currentIndex().row() != alvo)
            QTest::keyClick(lista, lista->currentIndex().row() < alvo ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(combo->currentIndex(), alvo);
    };
    const struct {
        int dado;
        int direcao;  // the cross-section pane's display type, -1 untouched
    } casos[] = {{1, -1}, {2, -1}, {7, 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dado);
        JanelaObliquo t;
        combo = t.j.ui->cmbObliquos;
        combo->setFocus();
        CFormBuilder* cortes = t.j.builderDoLado(8);
        ASSERT_TRUE(cortes && cortes->cmbDirecao);
        const int direcaoAntes = cortes->cmbDirecao->currentIndex();
        escolher(c.dado);
        QTreeWidgetItem* atual = t.o->ui->grdObliquo->currentItem();
        ASSERT_TRUE(atual);
        EXPECT_EQ(atual->data(0, Qt::StatusTipRole).toInt(), c.dado);
        // The jaw and joint protocols start with positioning the head.
        EXPECT_TRUE(t.o->posicionando);
        EXPECT_TRUE(t.f->estudo->angulacaoMPR);
        EXPECT_EQ(cortes->cmbDirecao->currentIndex(), c.direcao < 0 ? direcaoAntes : c.direcao);
        // "More..." leaves everything as it was; the MPR entry goes back to
        // the MPR layout.
        escolher(-2);
        EXPECT_EQ(t.o->ui->grdObliquo->currentItem(), atual);
        escolher(-1);
        EXPECT_FALSE(t.j.isPanVisible());
        for (QWidget* w : {t.j.ui->widCoro, t.j.ui->widSagi, t.j.ui->widAxi, t.j.ui->wid3d})
            EXPECT_TRUE(w->isVisibleTo(&t.j)) << w->objectName().toStdString();
    }
}

TEST(PainelObliquo, MprEntryReturnsToTheMprLayoutAndChangesNoProtocol) {
    prepararPaineis();
    JanelaObliquo t;
    // The maxilla's arch: the panoramic layout opens on the position's curve.
    auto* arco = new CAtor();
    arco->nome = QStringLiteral("Maxila");
    arco->tipo = 11;
    arco->ator = vtkActor::New();
    t.f->estudo->elementos->elementos << arco;
    t.clicar(1);  // the maxilla, with the panoramic layout
    EXPECT_TRUE(t.j.isPanVisible());
    EXPECT_EQ(t.f->cortes->indicePosicao, 1);
    CFases* fase = t.f->estudo->faseAtual;
    ASSERT_TRUE(fase);
    EXPECT_EQ(fase->elemento, 1);
    t.o->ui->btnVoltarMPR->setEnabled(true);
    t.clicar(-1);
    EXPECT_FALSE(t.j.isPanVisible());
    for (QWidget* w : {t.j.ui->widCoro, t.j.ui->widSagi, t.j.ui->widAxi, t.j.ui->wid3d})
        EXPECT_TRUE(w->isVisibleTo(&t.j)) << w->objectName().toStdString();
    EXPECT_EQ(t.f->estudo->faseAtual, fase);
    EXPECT_EQ(t.f->cortes->indicePosicao, 1);
    t.f->estudo->elementos->elementos.removeOne(arco);
    arco->ator->Delete();
    delete arco;
}

TEST(PainelObliquo, JointProtocolWithoutArchStartsThePositioningAtOnce) {
    prepararPaineis();
    JanelaObliquo t;
    t.clicar(7);
    EXPECT_TRUE(t.o->posicionando);
    EXPECT_FALSE(t.o->angulacaoPendente);
    EXPECT_TRUE(t.o->ui->fmePan->isVisibleTo(t.o));
    EXPECT_FALSE(t.o->ui->fmePan_2->isVisibleTo(t.o));
    // The window entered the MPR angulation for the head positioning.
    EXPECT_TRUE(t.f->estudo->angulacaoMPR);
    EXPECT_EQ(t.f->estudo->modoAngulacao, 0);
    EXPECT_TRUE(t.j.ui->actionAngulo_MPR->isChecked());
    EXPECT_TRUE(t.f->estudo->perfilDisplay->guias);
    // The saved state is the position's.
    EXPECT_TRUE(t.o->estadoSalvo);
    EXPECT_EQ(t.o->posicaoSalva, 7);
    QWidget* painel = t.j.ui->widPanWidget;
    EXPECT_TRUE(painel->grab().save(pastaCapturas() + "/obliquo-passos-pt.png"));
}

TEST(PainelObliquo, DrawAndFinishWaitWhileAnAngulationIsPending) {
    prepararPaineis();
    JanelaObliquo t;
    FormObliquo* ui = t.o->ui;
    // Before any positioning a turn of the slice views marks nothing.
    t.j.notificarMouseMoveAngulacaoMPR();
    EXPECT_FALSE(t.o->angulacaoPendente);
    t.clicar(7);
    ASSERT_TRUE(t.o->posicionando);
    t.j.notificarMouseMoveAngulacaoMPR();
    EXPECT_TRUE(t.o->angulacaoPendente);
    EXPECT_FALSE(ui->btnPanDesenhaObliquo->isEnabled());
    EXPECT_FALSE(ui->btnPanGerar->isEnabled());
    // Finishing and drawing are ignored: the composing steps stay.
    t.o->menuControllerPan(QStringLiteral("btnPanGerar"));
    t.o->menuControllerPan(QStringLiteral("btnPanDesenhaObliquo"));
    EXPECT_TRUE(ui->fmePan->isVisibleTo(t.o));
    EXPECT_NE(t.f->cortes->ferramentaAtual(), 4);
    EXPECT_TRUE(t.o->angulacaoPendente);
    EXPECT_TRUE(ui->grdObliquo->isEnabled());
    EXPECT_TRUE(ui->btnPanAplicarAngulacao->isEnabled());
    EXPECT_TRUE(ui->btnPanVoltar->isEnabled());
    EXPECT_TRUE(t.j.ui->widPanWidget->grab().save(pastaCapturas() + "/obliquo-angulacao-pendente.png"));

    emit ui->btnPanAplicarAngulacao->pressed();
    EXPECT_FALSE(t.o->angulacaoPendente);
    EXPECT_FALSE(t.o->posicionando);
    EXPECT_FALSE(t.o->estadoSalvo);
    EXPECT_FALSE(t.f->estudo->angulacaoMPR);
    EXPECT_TRUE(ui->btnPanDesenhaObliquo->isEnabled());
    EXPECT_TRUE(ui->btnPanGerar->isEnabled());
    // Drawing the arch now takes the panoramic work layout and the curve tool.
    emit ui->btnPanDesenhaObliquo->pressed();
    EXPECT_TRUE(t.j.isPanVisible());
    EXPECT_TRUE(t.j.isCortesVisible());
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4);
    EXPECT_EQ(t.f->estudo->atorPendente->tipo, 11);
    emit ui->btnPanGerar->pressed();
    EXPECT_FALSE(ui->fmePan->isVisibleTo(t.o));
    EXPECT_TRUE(ui->fmePan_2->isVisibleTo(t.o));
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 2);
}

TEST(PainelObliquo, ApplyingTurnsTheStudyByResliceAndTheSliceViewsShowIt) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    CCortesMPR& c = *t.f->cortes;
    ASSERT_TRUE(e.volume3d);
    t.clicar(7);
    // The axial guide turned as a drag of its handle leaves it: the
    // reference point swung about the crossing.
    const double* o = c.axial->desenhos->pontoCruzamento;
    double* h = c.axial->desenhos->pontoHorizontal;
    const double r = std::hypot(h[0] - o[0], h[1] - o[1]) > 1 ? std::hypot(h[0] - o[0], h[1] - o[1]) : 20;
    h[0] = o[0] + r * std::cos(12 * M_PI / 180);
    h[1] = o[1] + r * std::sin(12 * M_PI / 180);
    const double angulo = c.axial->anguloRotacao();
    ASSERT_GT(std::fabs(angulo), 1);
    ASSERT_LT(std::fabs(angulo), 359);
    QPushButton* aplicar = t.o->ui->btnPanAplicarAngulacao;
    ASSERT_TRUE(aplicar->isVisibleTo(t.o));
    ASSERT_TRUE(aplicar->isEnabled());
    QTest::mouseClick(aplicar, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The study is resliced by the turn, about z by minus the axial angle.
    EXPECT_TRUE(e.angulado);
    EXPECT_NEAR(e.caso->angz, -angulo, 1e-9);
    ASSERT_NE(e.volume3d->transformacaoAngulacaoAtual, nullptr);
    EXPECT_NE(e.imagemAtual(), e.imagemCrua());
    for (CCorte2d* v : {c.axial, c.sagital, c.coronal})
        EXPECT_EQ(v->mapper->GetInputAlgorithm(), static_cast<vtkAlgorithm*>(e.reamostragem.Get()));
    EXPECT_TRUE(t.j.grab().save(pastaCapturas() + "/obliquo-angulado.png"));
    // Undoing the angulation from the window gives the raw image back.
    t.j.desfazerAngulacaoGUI();
    EXPECT_FALSE(e.angulado);
    EXPECT_DOUBLE_EQ(e.caso->angz, 0);
}

TEST(PainelObliquo, CancelAfterApplyingKeepsTheAppliedAngulation) {
    prepararPaineis();
    JanelaObliquo t;
    t.f->estudo->caso->angx = 4;
    t.clicar(7);
    ASSERT_TRUE(t.o->estadoSalvo);
    EXPECT_DOUBLE_EQ(t.o->angulacaoSalva[0], 4);
    emit t.o->ui->btnPanAplicarAngulacao->pressed();
    const double aplicada = t.f->estudo->caso->angx;
    emit t.o->ui->btnPanVoltar->pressed();
    EXPECT_DOUBLE_EQ(t.f->estudo->caso->angx, aplicada);
    EXPECT_TRUE(t.o->ui->btnVoltarMPR->isVisibleTo(t.o));
    EXPECT_FALSE(t.j.isPanVisible());
    // Without applying, cancelling restores the saved angulation.
    t.clicar(7);
    t.f->estudo->caso->angx = 9;
    emit t.o->ui->btnPanVoltar->pressed();
    EXPECT_DOUBLE_EQ(t.f->estudo->caso->angx, aplicada);
}

TEST(PainelObliquo, EnglishLegendsAndLettersFollowTheLanguage) {
    prepararPaineis();
    JanelaObliquo t("en-US");
    FormObliquo* ui = t.o->ui;
    EXPECT_EQ(ui->label->text(), "To the left of the midline");
    EXPECT_EQ(ui->label_2->text(), "To the right of the midline");
    EXPECT_EQ(ui->btnPanAplicarAngulacao->text(), "Apply");
    EXPECT_EQ(ui->btnPanGerar->text(), "Finish");
    const QStringList ingles{"Right",  "Left",     "Superior", "Inferior", " - Blank", "Buccal", "Mesial", "Distal",
                             "Labial", "Palatino", "A",        "B",        "C",        "F",      "G",      "H"};
    for (QComboBox* c : {ui->cmbLegenda1, ui->cmbLegenda2, ui->cmbLegenda3, ui->cmbLegenda4}) {
        QStringList itens;
        for (int k = 0; k < c->count(); ++k) itens << c->itemText(k);
        EXPECT_EQ(itens, ingles) << c->objectName().toStdString();
    }
    EXPECT_EQ(t.entrada(2)->text(0), "Mandible");
    // The phase says "Direito" and "Esquerdo": the legends read Right and Left.
    CFases* atm = nullptr;
    for (CFases* f : t.j.dados()->fases()->fases)
        if (f->tipoElemento == 6 && f->elemento == 7) atm = f;
    ASSERT_TRUE(atm);
    qstrncpy(atm->anotacao, "Legenda2=Direito\nLegenda4=Esquerdo\nLegenda1=Mesial", sizeof atm->anotacao);
    t.clicar(7);
    EXPECT_EQ(ui->cmbLegenda2->currentText(), "Right");
    EXPECT_EQ(ui->cmbLegenda3->currentText(), "Left");
    EXPECT_EQ(ui->cmbLegenda1->currentText(), "Mesial");
    CListaCortes* p = t.f->cortes->posicaoAngulacaoAtual();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->idobq, 7);
    EXPECT_STREQ(p->legenda2, "R");
    EXPECT_STREQ(p->legenda3, "L");
    EXPECT_STREQ(p->legenda1, "M");
    // A legend chosen by the user writes its first letter.
    ui->cmbLegenda4->setCurrentText("Distal");
    EXPECT_STREQ(p->legenda4, "D");
    EXPECT_TRUE(t.j.ui->widPanWidget->grab().save(pastaCapturas() + "/obliquo-passos-en.png"));
}

TEST(PainelObliquo, ProtocolWithItsArchShowsAStarInBlueAndNoSteps) {
    prepararPaineis();
    JanelaObliquo t;
    t.f->estudo->atorPendente->nome = "Maxila";
    ASSERT_TRUE(t.desenhar());
    t.o->atualizarEstadoObliquos();
    QTreeWidgetItem* maxila = t.entrada(1);
    EXPECT_EQ(maxila->text(1), "*");
    EXPECT_EQ(maxila->foreground(0).color(), QColor(0, 0, 255));
    EXPECT_EQ(t.entrada(2)->text(1), "");
    EXPECT_EQ(t.entrada(2)->foreground(0).color(), QColor(255, 255, 255));
    // Choosing it shows the legends, not the composing steps, and no
    // positioning starts.
    t.clicar(1);
    EXPECT_TRUE(t.o->ui->fmePan_2->isVisibleTo(t.o));
    EXPECT_FALSE(t.o->ui->fmePan->isVisibleTo(t.o));
    EXPECT_FALSE(t.o->posicionando);
    // The maxilla mirrors before the cut, and the box says so.
    EXPECT_TRUE(t.f->cortes->posicaoAngulacaoAtual()->espelharAntes);
    EXPECT_TRUE(t.o->ui->chkEspelharAntes->isChecked());
    t.o->ui->chkEspelharDepois->setChecked(true);
    EXPECT_TRUE(t.f->cortes->posicaoAngulacaoAtual()->espelharDepois);
    EXPECT_TRUE(t.j.ui->widPanWidget->grab().save(pastaCapturas() + "/obliquo-com-arco.png"));
}

TEST(PainelObliquo, SelectingByTypeMakesTheChildEntryCurrent) {
    prepararPaineis();
    JanelaObliquo t;
    // A plan's list with a group: the phases under it become its children.
    CFases grupo, maxila, mandibula;
    grupo.numero = 500;
    grupo.elemento = 40;
    grupo.setDescricao("Pesquisa 1");
    maxila.numero = 501;
    maxila.elemento = 1;
    maxila.pai = &grupo;
    maxila.setDescricao("Maxila");
    mandibula.numero = 502;
    mandibula.elemento = 2;
    mandibula.pai = &grupo;
    mandibula.setDescricao("Mandibula");
    QTreeWidget* tv = t.o->ui->grdObliquo;
    t.o->setupTabela(tv, {&grupo, &maxila, &mandibula});
    ASSERT_EQ(tv->topLevelItemCount(), 2);
    EXPECT_EQ(tv->topLevelItem(1)->text(0), "Pesquisa 1");
    ASSERT_EQ(tv->topLevelItem(1)->childCount(), 2);
    t.j.ui->widPanWidget->trocaObliquo(2);
    QTreeWidgetItem* atual = tv->currentItem();
    ASSERT_TRUE(atual);
    EXPECT_EQ(atual->parent(), tv->topLevelItem(1));
    EXPECT_EQ(CObliquoWidget::chaveItem(atual), "Mandibula");
    EXPECT_EQ(t.f->cortes->indicePosicao, 2);
    EXPECT_EQ(t.f->estudo->faseAtual->elemento, 2);
}

TEST(PainelObliquo, EditingAndDeletingTheArchOfAProtocol) {
    prepararPaineis();
    JanelaObliquo t;
    t.f->estudo->atorPendente->nome = "Maxila";
    CAtor* arco = t.desenhar();
    ASSERT_TRUE(arco);
    QTreeWidget* tv = t.o->ui->grdObliquo;
    // Without an arch the entry edits nothing.
    tv->setCurrentItem(t.entrada(2));
    t.o->editarCurva();
    EXPECT_NE(t.f->cortes->ferramentaAtual(), 4);
    tv->setCurrentItem(t.entrada(1));
    t.o->editarCurva();
    const int i = t.f->estudo->elementos->elementos.indexOf(arco);
    EXPECT_EQ(t.f->estudo->elementos->selecao, QList<int>{i});
    EXPECT_EQ(t.j.ui->widElementos->linhaAtual(), i);
    EXPECT_EQ(t.j.ui->widElementos->linhasSelecionadas(), QList<int>{i});
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4);
    // Deleting takes the arch out of the study and the star off the entry.
    t.o->excluirObliquo();
    EXPECT_FALSE(t.f->estudo->elementos->elementos.contains(arco));
    EXPECT_EQ(t.entrada(1)->text(1), "");
    EXPECT_FALSE(t.j.isPanVisible());
}

TEST(PainelObliquo, PhaseWithAStoredObliqueSelectsItsProtocol) {
    prepararPaineis();
    JanelaObliquo t;
    CPosicao estado;
    qstrncpy(estado.obliquo, "Maxila", sizeof estado.obliquo);
    estado.corteAxial = 21.5;
    CFases fase;
    fase.posicao = &estado;
    t.j.ui->tabWidget->setCurrentIndex(0);
    t.j.ui->widPanWidget->ativarPosicaoObliquo(&fase);
    EXPECT_DOUBLE_EQ(t.f->estudo->posicoes.at(1)->alturaCorte, 21.5);
    EXPECT_EQ(t.o->ui->grdObliquo->currentItem(), t.entrada(1));
    EXPECT_EQ(t.f->cortes->indicePosicao, 1);
    EXPECT_EQ(t.j.ui->tabWidget->currentWidget(), t.j.ui->tabPan);
    // A state naming no protocol changes nothing.
    qstrncpy(estado.obliquo, "", sizeof estado.obliquo);
    t.j.ui->tabWidget->setCurrentIndex(0);
    t.j.ui->widPanWidget->ativarPosicaoObliquo(&fase);
    EXPECT_NE(t.j.ui->tabWidget->currentWidget(), t.j.ui->tabPan);
    EXPECT_EQ(t.f->cortes->indicePosicao, 1);
}

// --- element rows and commands -------------------------------------------------------------

TEST(ElementosJanela, RowTextsAndToolTipsFollowTheElement) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    CFases* fase = new CFases();
    fase->numero = 4321;
    fase->setDescricao("Cirurgia");
    adicionarFasePlano(j.dados()->fases(), fase);
    auto pontos = std::make_shared<Template>();
    const struct {
        const char* nome;
        int tipo;
        bool curva;
        int fase;
        int lado;
        const char* texto;
        const char* dica;
    } casos[] = {
        {"C:\\casos\\modelo.stl", 10, true, 0, 1, "modelo.stl - Implante (Sem fase)", "Fase : <br>Local : Coronal"},
        {"/dados/caso/arco.stl", 0, true, 4321, 7, "arco.stl - Curva (Cirurgia)", "Fase : Cirurgia<br>Local : -"},
        {"guia", 0, false, 999, 203, "guia -  (Sem fase)", "Fase : <br>Local : Oclusao"},
    };
    std::vector<std::unique_ptr<CAtor>> atores;
    for (const auto& c : casos) {
        atores.push_back(std::make_unique<CAtor>());
        CAtor* a = atores.back().get();
        a->nome = c.nome;
        a->tipo = c.tipo;
        a->curva = c.curva ? pontos : nullptr;
        a->fase = c.fase;
        a->lado = c.lado;
        f.estudo->elementos->elementos << a;
        j.atorAdicionado(a);
        QListWidgetItem* linha = j.ui->widElementos->itemAtor(f.estudo->elementos->elementos.indexOf(a));
        ASSERT_TRUE(linha) << c.nome;
        EXPECT_EQ(linha->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(linha->toolTip(), QStringLiteral("<p style='white-space:pre'>%1</p>").arg(QString::fromUtf8(c.dica)));
        EXPECT_EQ(j.ui->widElementos->listaAtores()->currentItem(), linha);
        a->curva = nullptr;
    }
    // The tree's four groups hold the rows.
    ASSERT_TRUE(j.ui->widElementos->arvore);
    EXPECT_EQ(j.ui->widElementos->arvore->topLevelItemCount(), 4);
    EXPECT_EQ(j.ui->widElementos->listaCanais()->count(), 0);
    // A phase name that looks like markup shows as typed in the tool tip.
    fase->setDescricao("<b>Cirurgia</b>");
    QListWidgetItem* arco = j.ui->widElementos->itemAtor(f.estudo->elementos->elementos.indexOf(atores[1].get()));
    j.atualizaToolTip(arco, atores[1].get());
    QTextDocument doc;
    doc.setHtml(arco->toolTip());
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Fase : <b>Cirurgia</b>\nLocal : -"));
    for (const auto& a : atores) f.estudo->elementos->elementos.removeAll(a.get());
}

TEST(ElementosJanela, CanalListedFromCodeTakesTheRegionOfTheVectorsPanel) {
    prepararPaineis();
    QUZ3dView j;
    Fantasma f(&j);
    j.ui->widVector->ui->cmbRegiao->setCurrentText("36");
    CAtor canal;
    canal.nome = "Canal";
    canal.tipo = 13;
    f.estudo->elementos->elementos << &canal;
    j.adicionaListaAtores(&canal);
    EXPECT_EQ(canal.rotuloCanal, "36 ");
    for (QListWidget* lista : {j.ui->widElementos->listaCanais(), j.ui->widVector->ui->lstCanal}) {
        ASSERT_EQ(lista->count(), 1);
        EXPECT_EQ(lista->item(0)->text(), "36  Canal - (36 )");
        EXPECT_EQ(lista->item(0)->data(4).toInt(), 0);
        EXPECT_FALSE(lista->item(0)->isSelected());
    }
    // A label already given is kept.
    CAtor outro;
    outro.nome = "Canal 2";
    outro.tipo = 4;
    outro.rotuloCanal = "46 ";
    f.estudo->elementos->elementos << &outro;
    j.adicionaListaAtores(&outro);
    EXPECT_EQ(outro.rotuloCanal, "46 ");
    EXPECT_EQ(j.ui->widElementos->listaCanais()->item(1)->data(4).toInt(), 1);
    f.estudo->elementos->elementos.clear();
}

TEST(ElementosJanela, CanalStartedByNameIsDrawnListedSelectedHiddenRecolouredAndDeleted) {
    prepararPaineis();
    JanelaObliquo t;
    QUZ3dView& j = t.j;
    CVolumeCTR& e = *t.f->estudo;
    j.ui->widVector->ui->spbCanalEsp->setValue(2.5);
    t.f->vista->posicionarCamera('S', false);
    const int vermelhosAntes = vermelhos(quadro(j, 0));

    // Invoked by name, as the oblique panel and the pane buttons do.
    e.atorPendente->nome = "Canal direito";
    ASSERT_TRUE(QMetaObject::invokeMethod(&j, "adicionarCurva", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("btnCanal"))));
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4);
    EXPECT_EQ(e.atorPendente->tipo, 4);
    EXPECT_DOUBLE_EQ(e.atorPendente->espessura, 2.5);
    EXPECT_FALSE(e.perfilDisplay->guias);
    EXPECT_TRUE(e.perfilDisplay->canalMandibular);
    e.atorPendente->cor = 0xff0000;

    // The drawing ends: the element joins the study's list and the panel.
    CAtor* canal = t.desenhar();
    ASSERT_TRUE(canal);
    const int i = e.elementos->elementos.indexOf(canal);
    ASSERT_GE(i, 0);
    EXPECT_EQ(canal->tipo, 4);
    EXPECT_TRUE(canal->tubo);
    CElementosWidget* painel = j.ui->widElementos;
    QListWidgetItem* linha = painel->itemAtor(i);
    ASSERT_TRUE(linha);
    EXPECT_EQ(linha->text(), "Canal direito - Vetor (Sem fase)");
    EXPECT_EQ(painel->listaCanais()->count(), 1);
    const int row = i;
    // It is in the 3D view (a red tube) and in the three main slice views.
    const int comCanal = vermelhos(quadro(j, 0));
    EXPECT_GT(comCanal, vermelhosAntes + 500);
    for (CCorte2d* v : {t.f->cortes->coronal, t.f->cortes->sagital, t.f->cortes->axial})
        EXPECT_TRUE(v->renderer->GetActors()->IsItemPresent(canal->ator));
    EXPECT_TRUE(quadro(j, 0).save(pastaCapturas() + "/elemento-canal-3d.png"));

    // Selected from its row: the study's list selects it.
    painel->listaAtores()->clearSelection();
    painel->setLinhaAtual(row);
    linha->setSelected(true);
    emit painel->listaAtores()->itemClicked(linha);
    EXPECT_EQ(e.elementos->selecao, QList<int>{i});
    EXPECT_EQ(painel->linhaAtual(), i);
    j.objetoSelecionado(kSelecaoElemento, kSelecaoNenhumElemento);
    EXPECT_TRUE(e.elementos->selecao.isEmpty());
    EXPECT_FALSE(linha->isSelected());
    // Selected from the study (the window's call-back).
    j.objetoSelecionado(kSelecaoElemento, i);
    EXPECT_EQ(painel->linhaAtual(), i);
    EXPECT_TRUE(linha->isSelected());
    EXPECT_EQ(painel->listaAtores()->currentItem(), linha);

    // Hidden and shown again from its row.
    painel->alternarVisibilidadeSelecionados(&e);
    EXPECT_FALSE(e.elementos->visivel(i));
    EXPECT_LT(vermelhos(quadro(j, 0)), vermelhosAntes + 10);
    painel->alternarVisibilidadeSelecionados(&e);
    EXPECT_TRUE(e.elementos->visivel(i));

    // Recoloured green.
    e.setCorElemento(row, QColor(0, 255, 0));
    EXPECT_GT(verdes(quadro(j, 0)), 50);
    EXPECT_LT(vermelhos(quadro(j, 0)), vermelhosAntes + 10);

    // Deleted: out of the list, the panel and the views.
    const int antes = e.elementos->elementos.size();
    const int linhas = painel->listaAtores()->count();
    painel->excluirElementosSelecionados();
    EXPECT_EQ(e.elementos->elementos.size(), antes - 1);
    EXPECT_FALSE(e.elementos->elementos.contains(canal));
    EXPECT_EQ(painel->listaAtores()->count(), linhas - 1);
    EXPECT_EQ(painel->listaCanais()->count(), 0) << "the canal list rebuilt without it";
    EXPECT_FALSE(t.f->cortes->axial->renderer->GetActors()->IsItemPresent(canal->ator));
    EXPECT_LT(verdes(quadro(j, 0)), 10);
    EXPECT_TRUE(painel->linhasSelecionadas().isEmpty());
    // Nothing selected: nothing more goes.
    painel->excluirElementosSelecionados();
    EXPECT_EQ(e.elementos->elementos.size(), antes - 1);
    // Letting the study go forgets its rows and the oblique panel's study.
    j.desligarPaineis();
    EXPECT_EQ(painel->listaAtores()->count(), 0);
    EXPECT_FALSE(t.o->volume);
}

TEST(ElementosJanela, CurveCommandsFromTheirButtonsPrepareThePendingElement) {
    prepararPaineis();
    JanelaObliquo t;
    CAtor* p = t.f->estudo->atorPendente;
    configuracaoGlobal()->corCurva = QColor(0, 200, 255);
    p->tipo = 13;
    p->medida = true;
    t.j.ui->btnDesenhar->click();
    EXPECT_EQ(p->nome, "Curva");
    EXPECT_EQ(p->tipo, 0);
    EXPECT_FALSE(p->medida);
    EXPECT_EQ(p->cor, 0x00c8ff);
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4);
    // A canal button's press: red, the elements panel's thickness.
    t.j.ui->widElementos->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"))->setValue(1.7);
    t.j.ui->widVector->ui->spbCanalEsp->setValue(0.3);
    const struct {
        const char* botao;
        int tipo;
    } casos[] = {{"btnCanal", 4}, {"btnCanalEndo", 13}};
    for (const auto& c : casos) {
        QPushButton botao;
        botao.setObjectName(c.botao);
        QObject::connect(&botao, SIGNAL(clicked()), &t.j, SLOT(adicionarCurva()));
        t.f->cortes->setFerramenta(2);
        p->cor = 0x123456;
        botao.click();
        EXPECT_EQ(p->tipo, c.tipo) << c.botao;
        EXPECT_EQ(p->cor, 0xff0000) << c.botao;
        EXPECT_DOUBLE_EQ(p->espessura, 1.7) << c.botao;
        EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4) << c.botao;
    }
    // Called from code the colour stays and the vectors panel's thickness counts.
    p->cor = 0x123456;
    t.j.adicionarCurva(QStringLiteral("btnCanalEndo"));
    EXPECT_EQ(p->cor, 0x123456);
    EXPECT_DOUBLE_EQ(p->espessura, 0.3);
}

TEST(ElementosJanela, MprAngulationEntersLeavesAndSearchesByCommand) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    const struct {
        const char* comando;
        bool ativa;
        int modo;
    } passos[] = {
        {"actionAngulo_MPR", true, 0},  {"actionAngulo_MPR", false, 0},      {"actionAngular_Plano", true, 1},
        {"btnAngular", false, 1},       {"btnAngular_Canal", true, 2},       {"btnMpr", true, 2},
        {"btnAngular_Canal", false, 2}, {"actionModo_de_Pesquisa", true, 2}, {"btnFinalizarCanal", false, 2},
    };
    for (const auto& p : passos) {
        t.f->cortes->setFerramenta(4);
        ASSERT_TRUE(QMetaObject::invokeMethod(&t.j, "angularPelaMPR", Qt::DirectConnection,
                                              Q_ARG(QString, QString::fromLatin1(p.comando))));
        EXPECT_EQ(e.angulacaoMPR, p.ativa) << p.comando;
        EXPECT_EQ(e.modoAngulacao, p.modo) << p.comando;
        EXPECT_EQ(t.f->cortes->ferramentaAtual(), 2) << p.comando;
        EXPECT_TRUE(e.perfilDisplay->grades) << p.comando;
    }
    EXPECT_TRUE(t.j.ui->actionAngular_Plano->isChecked());
    EXPECT_FALSE(t.j.ui->actionAngulo_MPR->isChecked());
}

// Angling the planes from the menu shows the angulation window; a turn of
// the axial guide's handle, dragged with the mouse, ends by showing the
// views' angles in it; "Definir como posição natural" with coronal 15 turns
// the volume by -15 (the volume's first angle: the coronal view's own
// turn), stores -15 in the first position, puts the rolls back, returns to
// layout 0, ends the angling and hides the window.
TEST(ElementosJanela, AnglingThePlanesShowsTheAngulationWindowAndItsNaturalPositionTurnsTheVolume) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    auto* w = t.j.findChild<frmAngulacao*>(QStringLiteral("frmAngulacao"));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isVisible()) << "hidden until the planes are angled";
    t.j.ui->actionAngular_Plano->trigger();
    ASSERT_TRUE(e.angulacaoMPR);
    EXPECT_TRUE(w->isVisible());
    auto caixa = [w](const char* nome) { return w->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    EXPECT_DOUBLE_EQ(caixa("txtAxial")->value(), 0);

    // The axial guide's handle, dragged 25 pixels through the view's
    // interactor as the user's mouse: the window waits for the release.
    CCorte2d* axial = t.f->cortes->axial;
    ASSERT_TRUE(axial && axial->desenhos);
    vtkRenderWindowInteractor* i = axial->renderer->GetRenderWindow()->GetInteractor();
    ASSERT_TRUE(i);
    // The handle farther from the other guide: a handle near it moves the
    // line instead, wherever the crossing lies in the pane.
    const double* al = axial->desenhos->alcas;
    const double* eb = axial->desenhos->extremosLinhaB;
    const auto longe = [eb](const double* h) {
        return distanciaPontoSegmento2d(eb[0], eb[1], eb[2], eb[3], h[0], h[1]);
    };
    const double* alca = std::fabs(longe(al)) > std::fabs(longe(al + 2)) ? al : al + 2;
    const int x = static_cast<int>(std::lround(alca[0]));
    const int y = static_cast<int>(std::lround(alca[1]));
    i->SetEventInformation(x, y);
    i->InvokeEvent(vtkCommand::LeftButtonPressEvent);
    for (int k = 1; k <= 5; ++k) {
        i->SetEventInformation(x, y + 5 * k);
        i->InvokeEvent(vtkCommand::MouseMoveEvent);
    }
    const double giro = axial->anguloRotacao();
    ASSERT_GT(std::fabs(giro), 1) << "the handle turned the axial view";
    EXPECT_DOUBLE_EQ(caixa("txtAxial")->value(), 0);
    i->InvokeEvent(vtkCommand::LeftButtonReleaseEvent);
    EXPECT_NEAR(caixa("txtAxial")->value(), std::round(giro * 100) / 100, 0.006);

    // The natural position from the boxes as the user sets them.
    ASSERT_GE(e.posicoes.size(), 2);
    t.f->cortes->indicePosicao = 1;  // another position is current
    e.disposicao = 3;
    caixa("txtCoronal")->setValue(15);
    caixa("txtSagital")->setValue(0);
    caixa("txtAxial")->setValue(0);
    QTest::mousePress(w->findChild<QPushButton*>(QStringLiteral("btnFinalizar")), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_DOUBLE_EQ(t.f->vista->angulacao()[0], -15);
    EXPECT_DOUBLE_EQ(t.f->vista->angulacao()[1], 0);
    EXPECT_DOUBLE_EQ(t.f->vista->angulacao()[2], 0);
    EXPECT_DOUBLE_EQ(e.caso->angx, -15);
    ASSERT_NE(t.f->vista->transformacaoAngulacaoAtual.Get(), nullptr);
    EXPECT_TRUE(e.angulado);
    ASSERT_TRUE(e.posicoes[0]);
    EXPECT_DOUBLE_EQ(e.posicoes[0]->angx, -15);
    EXPECT_DOUBLE_EQ(e.posicoes[0]->angy, 0);
    EXPECT_DOUBLE_EQ(e.posicoes[0]->angz, 0);
    EXPECT_EQ(e.disposicao, 0);
    EXPECT_FALSE(e.angulacaoMPR);
    EXPECT_NEAR(axial->anguloRotacao(), 0, 1e-9) << "the rolls are back to their defaults";
    // The slice views read the turned volume.
    EXPECT_EQ(axial->mapper->GetInputAlgorithm(), e.reamostragem.Get());
    QTest::mouseRelease(w->findChild<QPushButton*>(QStringLiteral("btnFinalizar")), Qt::LeftButton);
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/planning");
    QDir().mkpath(pasta);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    w->grab().save(pasta + QStringLiteral("/angulacao.png"));
    w->hide();
}

TEST(ElementosJanela, OrientationToolsUndoingTheAngulationAndClearingThePoints) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    t.j.angularElemento();
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 10);
    t.j.calibrarElemento();
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 9);
    t.f->vista->setAngulacao(3, -2, 5, false, false);
    ASSERT_DOUBLE_EQ(e.caso->angz, 5);
    t.j.desfazerAngulacaoGUI();
    EXPECT_DOUBLE_EQ(e.caso->angx, 0);
    EXPECT_DOUBLE_EQ(e.caso->angz, 0);
    // The volume is no longer resliced: the raw image is rendered again.
    EXPECT_FALSE(e.angulado);
    EXPECT_EQ(t.f->vista->transformacaoAngulacaoAtual, nullptr);

    ASSERT_TRUE(e.pontos);
    e.pontos->lista1 << new RegistroPonto() << new RegistroPonto();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    roteiro.responder(CInteracaoUsuario::Nao);
    t.j.limparPontos();
    EXPECT_EQ(e.pontos->lista1.size(), 2);
    roteiro.responder(CInteracaoUsuario::Sim);
    t.j.limparPontos();
    EXPECT_TRUE(e.pontos->lista1.isEmpty());
    ASSERT_EQ(roteiro.mostradas.size(), 2);
    EXPECT_EQ(roteiro.mostradas.at(0).texto, "Limpar todos os pontos?\n");
    EXPECT_EQ(roteiro.mostradas.at(0).padrao, CInteracaoUsuario::Sim);
    CInteracaoUsuario::instalar(anterior);
}

TEST(ElementosJanela, StackingTwoModelsCentresThemAndPutsOneOnTheOther) {
    prepararPaineis();
    QUZ3dView j;
    vtkNew<vtkCubeSource> cuboA, cuboB;
    cuboA->SetBounds(10, 20, 0, 4, 2, 8);    // 6 high
    cuboB->SetBounds(-6, 2, 30, 40, -1, 3);  // its bottom at z -1
    vtkNew<vtkPolyDataMapper> ma, mb;
    ma->SetInputConnection(cuboA->GetOutputPort());
    mb->SetInputConnection(cuboB->GetOutputPort());
    vtkNew<vtkActor> a, b;
    a->SetMapper(ma);
    b->SetMapper(mb);
    j.empilharModelos(a, b);
    double pa[3], pb[3];
    a->GetPosition(pa);
    b->GetPosition(pb);
    EXPECT_DOUBLE_EQ(pb[0], 2);
    EXPECT_DOUBLE_EQ(pb[1], -35 + 15);
    EXPECT_DOUBLE_EQ(pb[2], 0);
    EXPECT_DOUBLE_EQ(pa[0], -15);
    EXPECT_DOUBLE_EQ(pa[1], -2);
    EXPECT_DOUBLE_EQ(pa[2], -1 - 8);
    j.empilharModelos(nullptr, b);
    b->GetPosition(pb);
    EXPECT_DOUBLE_EQ(pb[1], -20);
}

TEST(ElementosJanela, FilterCommandsLoadOrAddTheChosenFileAndACancelChangesNothing) {
    prepararPaineis();
    JanelaObliquo t;
    CVolume3d& v = *t.f->vista;
    const QString osso = configuracaoGlobal()->pastaDados + "osso.flt";
    const QStringList antes = v.arquivosFiltro;
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    roteiro.responderArquivo(QString());
    t.j.carregarFiltro();
    EXPECT_EQ(v.arquivosFiltro, antes);
    roteiro.responderArquivo(osso);
    t.j.adicionarFiltro();
    EXPECT_EQ(v.arquivosFiltro.size(), antes.size() + 1);
    EXPECT_EQ(v.arquivosFiltro.last(), osso);
    roteiro.responderArquivo(osso);
    t.j.carregarFiltro();
    EXPECT_EQ(v.arquivosFiltro, QStringList{osso});
    CInteracaoUsuario::instalar(anterior);
}

TEST(ElementosJanela, CurveCommandWithoutAStudyDoesNothing) {
    prepararPaineis();
    QUZ3dView j;
    configuracaoGlobal()->volumeAtual = nullptr;
    EXPECT_TRUE(QMetaObject::invokeMethod(&j, "adicionarCurva", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("btnCanal"))));
    EXPECT_TRUE(QMetaObject::invokeMethod(&j, "angularPelaMPR", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("actionAngulo_MPR"))));
    EXPECT_FALSE(j.ui->actionAngulo_MPR->isChecked());
}

TEST(ElementosJanela, ObliquePathIsNamedAfterTheCurrentPosition) {
    prepararPaineis();
    JanelaObliquo t;
    t.clicar(0);
    emit t.o->ui->btnPanAplicarAngulacao->pressed();
    emit t.o->ui->btnPanDesenhaObliquo->pressed();
    EXPECT_EQ(t.f->estudo->atorPendente->tipo, 11);
    EXPECT_EQ(QString::fromLatin1(t.f->estudo->posicoes.at(t.f->cortes->indicePosicao)->nome),
              t.f->estudo->atorPendente->nome);
}

// --- the panoramic and report templates panel ---------------------------------------------

TEST(PainelPan, ShowsTheTreeTheWindowFillsAndAddsNothingItself) {
    prepararPaineis();
    {
        CPanWidget sozinho;
        EXPECT_EQ(sozinho.arvoreTemplates()->topLevelItemCount(), 0);
        EXPECT_EQ(sozinho.arvoreTemplates()->headerItem()->text(0), "Template");
        EXPECT_EQ(sozinho.arvoreTemplates()->headerItem()->text(1), "X");
        EXPECT_FALSE(sozinho.ui->btnCriarTemplate->isHidden());
        EXPECT_EQ(sozinho.ui->lblSelecioneTemplate->text(), "Selecione um template da lista abaixo");
        EXPECT_EQ(sozinho.ui->swFerramentasFases->currentWidget(), sozinho.ui->page_3);
    }
    QUZ3dView j;
    CPlanoTratamento* plano = j.dados()->fases();
    const auto fase = [plano](std::int32_t numero, int tipo, const char* nome, CFases* pai) {
        auto* f = new CFases();
        f->numero = numero;
        f->tipoElemento = tipo;
        f->setDescricao(nome);
        f->pai = pai;
        adicionarFasePlano(plano, f);
        return f;
    };
    CFases* raiz = fase(plano->idFaseRaiz, 0, "Plano", nullptr);
    CFases* modelo = fase(9100, 7, "Laudo de implante", raiz);
    CFases* grupo = fase(9200, 7, "Grupo ATM", raiz);
    j.carregarFases();
    QTreeWidget* tv = j.ui->widPanWidget->arvoreTemplates();
    QStringList textos;
    for (int k = 0; k < tv->topLevelItemCount(); ++k) textos << tv->topLevelItem(k)->text(0);
    // The plan's templates, then the window's three report groups.
    const QStringList grupos{"Relatorio Template", "Relatorio Paciente", "Imagens Capturadas"};
    EXPECT_EQ(textos, QStringList({"Laudo de implante", "Grupo ATM"}) + grupos);
    EXPECT_EQ(tv->columnWidth(0), 600);
    // Emptied by the window when it reloads; the panel does not refill it.
    plano->fases.removeAll(modelo);
    plano->fases.removeAll(grupo);
    j.carregarFases();
    textos.clear();
    for (int k = 0; k < tv->topLevelItemCount(); ++k) textos << tv->topLevelItem(k)->text(0);
    EXPECT_EQ(textos, grupos);
    delete modelo;
    delete grupo;
}

TEST(PainelPan, TreeSignalsAndTheWindowsPhaseSelection) {
    prepararPaineis();
    qRegisterMetaType<QTreeWidgetItem*>("QTreeWidgetItem*");
    CPanWidget p;
    QSignalSpy clique(&p, &CPanWidget::signalTemplateClicked);
    QSignalSpy duplo(&p, &CPanWidget::signalTemplateDoubleClicked);
    QSignalSpy menu(&p, &CPanWidget::signalTemplateContextMenu);
    auto* item = new QTreeWidgetItem(p.arvoreTemplates(), {"Laudo"});
    // No receiver: the click only reaches the panel's own signal.
    p.conectarSelecaoFase(nullptr);
    emit p.arvoreTemplates()->itemClicked(item, 0);
    emit p.arvoreTemplates()->itemDoubleClicked(item, 1);
    emit p.arvoreTemplates()->customContextMenuRequested(QPoint(3, 4));
    ASSERT_EQ(clique.count(), 1);
    EXPECT_EQ(clique.at(0).at(0).value<QTreeWidgetItem*>(), item);
    ASSERT_EQ(duplo.count(), 1);
    EXPECT_EQ(duplo.at(0).at(1).toInt(), 1);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(3, 4));
    EXPECT_EQ(receptores(p.arvoreTemplates(), SIGNAL(itemClicked(QTreeWidgetItem*, int))), 1);
    // The window's form connects its phase selection.
    QUZ3dView j;
    EXPECT_EQ(receptores(j.ui->widPanWidget->arvoreTemplates(), SIGNAL(itemClicked(QTreeWidgetItem*, int))), 2);
    EXPECT_TRUE(QObject::disconnect(j.ui->widPanWidget->arvoreTemplates(), SIGNAL(itemClicked(QTreeWidgetItem*, int)),
                                    &j, SLOT(selecionaFase(QTreeWidgetItem*, int))));
}

// --- the implant popup, canal presets, clearing, positioning, conversion, occlusogram ------

namespace {

/// The scripted user, installed while alive.
struct Roteiro {
    CInteracaoUsuarioRoteiro r;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&r);
    ~Roteiro() { CInteracaoUsuario::instalar(anterior); }
};

/// Counts the conversions the conversion window runs.
struct ConversaoContada : IConversaoDicom {
    void separarSeries(const QString&) override {}
    ResultadoConversaoDicom salvarVolumeInterno(const QString& origem, const QString&, int, int, bool,
                                                QProgressDialog*) override {
        convertidas << origem;
        return {true, 3, 0};
    }
    QStringList convertidas;
};

}  // namespace

TEST(ElementosJanela, TheImplantButtonPopsItsOneEntryUpBelowItselfAndTheChoiceRunsTheGuidedFlow) {
    prepararPaineis();
    JanelaObliquo t;
    Roteiro roteiro;
    QToolButton* botao = t.j.ui->widElementos->botaoAdicionarImplante();
    ASSERT_TRUE(botao);
    auto* guia = t.j.findChild<GuideCropWidget*>(QStringLiteral("GuideCropWidget"));
    ASSERT_TRUE(guia);
    // Nothing chosen: the button gives up its state and no flow starts.
    botao->setChecked(true);
    QStringList entradas;
    roteiro.r.responderMenu([&](QMenu* m) {
        for (QAction* a : m->actions()) entradas << a->text();
        return nullptr;
    });
    t.j.adicionarCurva(QStringLiteral("btnAddImplante"));
    EXPECT_FALSE(botao->isChecked());
    EXPECT_EQ(entradas, QStringList{QStringLiteral("Implante")});
    ASSERT_EQ(roteiro.r.menusPedidos.size(), 1);
    EXPECT_EQ(roteiro.r.menusPedidos.first(), botao->mapToGlobal(QPoint(0, botao->height())));
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
    EXPECT_TRUE(guia->isHidden());
    // The entry chosen: the flow runs in the guide panel.
    roteiro.r.responderMenu([](QMenu* m) { return m->actions().value(0); });
    t.j.adicionarCurva(QStringLiteral("btnAddImplante"));
    EXPECT_TRUE(t.j.fluxoGuia().ativo);
    EXPECT_FALSE(guia->isHidden());
    EXPECT_TRUE(botao->isChecked());
    EXPECT_FALSE(guia->botaoAvancar()->isEnabled());
    // The panel's signals reach the flow through the window's connections.
    EXPECT_EQ(t.j.fluxoGuia().etapa, 1);
    emit guia->signalArcadaSelecionada(2);
    EXPECT_EQ(t.j.fluxoGuia().arcada, 2);
    EXPECT_TRUE(guia->botaoAvancar()->isEnabled());
    emit guia->signalDenteSelecionado(36);
    EXPECT_EQ(t.j.fluxoGuia().dente, 36);
    EXPECT_TRUE(guia->botaoAvancar()->isEnabled()) << "a tooth is not the arch step's choice";
    guia->botaoAvancar()->click();
    EXPECT_EQ(t.j.fluxoGuia().etapa, 2);
    EXPECT_FALSE(guia->botaoAvancar()->isEnabled());
    emit guia->signalModoSelecaoAlterado(2);
    EXPECT_EQ(t.j.fluxoGuia().modo, 2);
    EXPECT_TRUE(guia->botaoAvancar()->isEnabled());
    emit guia->signalCancelar();
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
    EXPECT_TRUE(guia->isHidden());
    EXPECT_FALSE(botao->isChecked());
    // Choices after the end change nothing.
    emit guia->signalArcadaSelecionada(1);
    EXPECT_EQ(t.j.fluxoGuia().arcada, 0);
}

// The guided flow started from the implant button and taken through its
// steps by its panel ends in the implant library, opened on the study's
// image folder: the implant used there is copied into the study and placed
// as its selected implant.
TEST(ElementosJanela, TheGuidedFlowsLastStepImportsTheImplantChosenInTheLibrary) {
    prepararPaineis();
    JanelaObliquo t;
    Roteiro roteiro;
    CVolumeCTR& e = *t.f->estudo;
    QTemporaryDir pasta;
    e.pastaEstudo = pasta.filePath(QStringLiteral("estudo"));
    const QString stl = e.pastaEstudo + QStringLiteral("_imagens/Implante 4.1 (curto).stl");
    gravarArquivo(stl, stlBinario());
    auto* guia = t.j.findChild<GuideCropWidget*>(QStringLiteral("GuideCropWidget"));
    ASSERT_TRUE(guia);
    const QString arquivoGuia = pasta.filePath(QStringLiteral("guia.stl"));
    gravarArquivo(arquivoGuia, stlBinario());
    PercursoGuia percurso(t.j, roteiro.r);
    percurso.ateImplante(arquivoGuia);
    ASSERT_TRUE(t.j.fluxoGuia().ativo);
    QString pastaDialogo;
    roteiro.r.responderDialogo([&](QDialog* d) {
        auto* biblioteca = qobject_cast<CDlgImportaImplante*>(d);
        EXPECT_TRUE(biblioteca);
        if (!biblioteca) return 0;
        pastaDialogo = biblioteca->pastaBiblioteca();
        EXPECT_EQ(biblioteca->arquivoSelecionado(), stl) << "its one implant chosen and previewed";
        QPushButton* usar = biblioteca->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        usar->click();
        return biblioteca->result();
    });
    const int antes = e.elementos->elementos.size();
    EXPECT_EQ(roteiro.r.dialogosExecutados, 0) << "the library opens only at the last step";
    ASSERT_TRUE(guia->botaoAvancar()->isEnabled());
    percurso.proximo();
    EXPECT_EQ(roteiro.r.dialogosExecutados, 1);
    EXPECT_EQ(pastaDialogo, e.pastaEstudo + QStringLiteral("_imagens"));
    ASSERT_EQ(roteiro.r.arquivosPedidos.size(), 1) << "only the guide's file was asked";
    EXPECT_EQ(roteiro.r.arquivosPedidos.first().titulo, "Selecionar guia");
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
    EXPECT_TRUE(guia->isHidden());
    ASSERT_EQ(e.elementos->elementos.size(), antes + 1);
    const CAtor* a = e.elementos->elementos.last();
    EXPECT_EQ(a->tipo, 10);
    EXPECT_EQ(a->nome, QStringLiteral("Implante 4.1 (curto)"));
    EXPECT_TRUE(a->arquivoModelo.endsWith(QStringLiteral("_Implante_4.1_curto.stl"))) << a->arquivoModelo.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(e.pastaEstudo).filePath(a->arquivoModelo)));
    EXPECT_EQ(e.elementoSelecionado, antes);
    EXPECT_TRUE(roteiro.r.mostradas.isEmpty());

    // Cancelled in the library: no implant is added and the flow ends all the same.
    percurso.ateImplante(arquivoGuia);
    const int comGuia = e.elementos->elementos.size();
    roteiro.r.responderDialogo([](QDialog* d) {
        d->reject();
        return d->result();
    });
    percurso.proximo();
    EXPECT_EQ(roteiro.r.dialogosExecutados, 2);
    EXPECT_EQ(e.elementos->elementos.size(), comGuia);
    EXPECT_FALSE(t.j.fluxoGuia().ativo);
}

TEST(ElementosJanela, ACanalPresetOfThePolylineLibraryGivesTheNewCanalItsColour) {
    prepararPaineis();
    JanelaObliquo t;
    std::vector<CVetor>* biblioteca = t.j.dados()->vetores();
    ASSERT_FALSE(biblioteca->empty());
    biblioteca->front().cor = 0x00ff80;
    biblioteca->front().espessura = 4;
    // Entry k of the panel's combo is the library's k-th; no entry: red.
    t.j.ui->widElementos->preencherComboCanais(t.j.dados(), 0);
    auto* presets = t.j.ui->widElementos->findChild<QComboBox*>(QStringLiteral("cmbCanais"));
    ASSERT_TRUE(presets);
    auto* espessura = t.j.ui->widElementos->findChild<QDoubleSpinBox*>(QStringLiteral("spbCanalEsp"));
    ASSERT_TRUE(espessura);
    CAtor* p = t.f->estudo->atorPendente;
    QPushButton botao;
    botao.setObjectName(QStringLiteral("btnCanal"));
    QObject::connect(&botao, SIGNAL(clicked()), &t.j, SLOT(adicionarCurva()));
    const struct {
        int indice;
        int cor;
        double espessura;
    } casos[] = {{0, 0x00ff80, 4}, {-1, 0xff0000, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.indice);
        presets->setCurrentIndex(c.indice);
        // The preset's thickness shows in the panel; the user then sets another.
        EXPECT_DOUBLE_EQ(espessura->value(), c.espessura);
        espessura->setValue(1.2);
        p->cor = 0x123456;
        botao.click();
        EXPECT_EQ(p->cor, c.cor);
        // The panel's thickness has the last word on the radius.
        EXPECT_DOUBLE_EQ(p->espessura, 1.2);
    }
}

TEST(ElementosJanela, ClearingMeasurementsRemovesOnlyTheCurrentPhasesMeasurementsAndLines) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    CEditorDesenhos* editor = t.f->cortes->editorDesenhos;
    ASSERT_TRUE(editor);
    CFases fase;
    fase.numero = 12;
    e.faseAtual = &fase;
    const struct {
        int tipo, id;
        bool removido;
    } registros[] = {{1, 12, true}, {5, 12, true}, {8, 12, true}, {1, 13, false}, {6, 12, false}, {14, 12, false}};
    for (const auto& r : registros) {
        auto* p = new RegistroPonto();
        p->tipo = r.tipo;
        p->id = r.id;
        p->lado = 3;
        e.pontos->lista1 << p;
    }
    const struct {
        int tipo, fase;
        bool fica;
    } desenhos[] = {{3, 12, false}, {2, 12, false}, {3, 13, true}, {7, 12, true}, {4, 12, true}};
    for (const auto& d : desenhos) {
        auto* n = new CDesenho();
        n->tipo = d.tipo;
        n->Fase = d.fase;
        editor->desenhos << n;
    }
    QList<CDesenho*> ficam;
    for (int i = 0; i < editor->desenhos.size(); ++i)
        if (desenhos[i].fica) ficam << editor->desenhos.at(i);
    editor->desenhoAtual = editor->desenhos.first();
    Roteiro roteiro;
    roteiro.r.responder(CInteracaoUsuario::Nao);
    t.j.limparMedidas();
    EXPECT_EQ(editor->desenhos.size(), 5);
    for (const RegistroPonto* p : e.pontos->lista1) EXPECT_EQ(p->lado, 3);
    roteiro.r.responder(CInteracaoUsuario::Sim);
    t.j.limparMedidas();
    ASSERT_EQ(roteiro.r.mostradas.size(), 2);
    EXPECT_EQ(roteiro.r.mostradas.at(1).texto, "Limpar todas as medidas e linhas desta fase?\n");
    EXPECT_EQ(editor->desenhos, ficam);
    EXPECT_EQ(editor->desenhoAtual, nullptr);
    for (int i = 0; i < e.pontos->lista1.size(); ++i)
        EXPECT_EQ(e.pontos->lista1.at(i)->lado, registros[i].removido ? 9 : 3) << i;
    qDeleteAll(e.pontos->lista1);
    e.pontos->lista1.clear();
    qDeleteAll(editor->desenhos);
    editor->desenhos.clear();
    e.faseAtual = nullptr;
}

TEST(ElementosJanela, PositioningByTheReportAsksByItsNameAndOnYesResetsTheAngulationAndAppliesTheReport) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    CRelatorios relatorio;
    relatorio.id = 77;
    std::strcpy(relatorio.nome, "Ricketts");
    relatorio.tipoImagem = 1;
    relatorio.tipo = 1;
    QList<CRelatorios*>& catalogo = t.j.dados()->relatorios()->lista;
    catalogo << &relatorio;
    CRelatorios outro = relatorio;
    outro.id = 5;
    e.relatorioAtual = &outro;
    Roteiro roteiro;
    for (bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        t.f->vista->setAngulacao(4, 0, 7, false, false);
        outro.id = 77;
        e.relatorioAtual = &outro;
        roteiro.r.responder(sim ? CInteracaoUsuario::Sim : CInteracaoUsuario::Nao);
        t.j.angularPeloPSM();
        EXPECT_EQ(roteiro.r.mostradas.last().texto, "Posicionar por : Ricketts ?\n");
        EXPECT_DOUBLE_EQ(e.caso->angz, sim ? 0 : 7);
        // The catalogue's record of that id is applied (the study's own
        // copy of it).
        ASSERT_TRUE(e.relatorioAtual);
        if (sim) {
            EXPECT_NE(e.relatorioAtual, &relatorio);
            EXPECT_EQ(e.relatorioAtual->id, 77);
            EXPECT_STREQ(e.relatorioAtual->nome, "Ricketts");
        } else {
            EXPECT_EQ(e.relatorioAtual, &outro);
        }
    }
    catalogo.removeAll(&relatorio);
    e.relatorioAtual = nullptr;
}

TEST(ElementosJanela, DicomOptionsRunWithTheExportSelectorAtZeroAndAFolderIsConvertedOnlyFromReadableDicom) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    Roteiro roteiro;
    e.seletorExportacao = 2;
    int seletorDurante = -1;
    QString nomeDialogo;
    // The folder first, then the export options; closed, they export nothing.
    QTemporaryDir saida;
    roteiro.r.responderPasta(saida.path());
    roteiro.r.responderDialogo([&](QDialog* d) {
        seletorDurante = e.seletorExportacao;
        nomeDialogo = d->objectName();
        return 0;
    });
    t.j.converterAtor_MF();
    EXPECT_EQ(roteiro.r.pastasPedidas.size(), 1);
    EXPECT_EQ(seletorDurante, 0);
    EXPECT_EQ(nomeDialogo, "frmExportarDicom");
    EXPECT_EQ(e.seletorExportacao, 2);
    EXPECT_TRUE(QDir(saida.path()).isEmpty());

    ConversaoContada conversao;
    IConversaoDicom* anterior = definirConversaoDicom(&conversao);
    QTemporaryDir pasta;
    const QString naoDicom = pasta.filePath(QStringLiteral("leia.dcm"));
    {
        QFile f(naoDicom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a DICOM file");
    }
    roteiro.r.responderArquivo(QString());
    roteiro.r.responderArquivo(naoDicom);
    roteiro.r.responder(CInteracaoUsuario::Sim);
    roteiro.r.mostradas.clear();
    t.j.converter_Separar();
    t.j.converter_Separar();
    ASSERT_EQ(roteiro.r.arquivosPedidos.size(), 2);
    EXPECT_EQ(roteiro.r.arquivosPedidos.first().titulo, "Abrir arquivo Dicom...");
    EXPECT_EQ(roteiro.r.arquivosPedidos.first().filtros,
              (QStringList{QStringLiteral("All files (*)"), QStringLiteral("DICOM (*.dcm *.dcm)")}));
    // A file the guard cannot read as DICOM starts no conversion, and the
    // user is told so after agreeing to it.
    EXPECT_TRUE(conversao.convertidas.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(naoDicom));
    ASSERT_EQ(roteiro.r.mostradas.size(), 2);
    EXPECT_TRUE(roteiro.r.mostradas.at(0).texto.contains(pasta.path() + QStringLiteral("/backup")));
    EXPECT_TRUE(roteiro.r.mostradas.at(1).texto.startsWith(QString::fromUtf8("Nada foi convertido")))
        << roteiro.r.mostradas.at(1).texto.toStdString();
    definirConversaoDicom(anterior);
}

TEST(ElementosJanela, OcclusogramButtonsCopyTheVisibilityButtonsOrStoreTheJawsSpinBoxes) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    auto* oclusograma = t.j.findChild<CfrmOclusograma*>(QStringLiteral("frmOclusograma"));
    ASSERT_TRUE(oclusograma);
    // The study keeps the four visibility buttons as they stand after the
    // click (the clicked one toggled: 4QJX lower off).
    const int fases[4] = {92, 110, 128, 129};
    const bool marcas[4] = {true, false, true, false};
    for (int i = 0; i < 3; ++i) oclusograma->botaoFase(fases[i])->setChecked(marcas[i]);
    oclusograma->findChild<QToolButton*>(QStringLiteral("btn4qjxInf"))->click();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(e.chavesOclusograma[i], marcas[i]) << i;

    auto spin = [&](const char* nome) { return oclusograma->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    auto* escolha = oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"));
    escolha->setCurrentIndex(1);  // therapeutic
    spin("dsbSupX")->setValue(1.5);
    spin("dsbSupY")->setValue(-2);
    spin("dsbGiroSup")->setValue(3);
    spin("dsbInfX")->setValue(9);
    // A spin box's change stores the mode's six values, whichever jaw moves.
    const Reposicao& r = e.elementos->reposicao;
    EXPECT_DOUBLE_EQ(r.terapeuticoSupX, 1.5);
    EXPECT_DOUBLE_EQ(r.terapeuticoInfX, 9);
    EXPECT_DOUBLE_EQ(e.movimentosOclusao[0], 0) << "no jaw applied yet";
    oclusograma->findChild<QToolButton*>(QStringLiteral("btnReplicaSup"))->click();
    EXPECT_DOUBLE_EQ(r.terapeuticoSupX, 1.5);
    EXPECT_DOUBLE_EQ(r.terapeuticoSupY, -2);
    EXPECT_DOUBLE_EQ(r.giroTerapeuticoSup, 3);
    EXPECT_DOUBLE_EQ(r.cirurgicoSupX, 0);
    // The upper jaw's movements reach the calculation; the lower's wait.
    EXPECT_DOUBLE_EQ(e.movimentosOclusao[0], 1.5);
    EXPECT_DOUBLE_EQ(e.movimentosOclusao[1], -2);
    EXPECT_DOUBLE_EQ(e.movimentosOclusao[2], 0);
    // The sum of both is not an input.
    escolha->setCurrentIndex(2);
    spin("dsbInfX")->setValue(4);
    oclusograma->findChild<QToolButton*>(QStringLiteral("btnReplicaInf"))->click();
    EXPECT_DOUBLE_EQ(r.terapeuticoInfX, 9);
    EXPECT_DOUBLE_EQ(r.cirurgicoInfX, 0);
    EXPECT_DOUBLE_EQ(e.movimentosOclusao[2], 9) << "the sum of both plans' lower X";
}

// The occlusogram's offsets move the arch curves: phase 128 (upper) with a
// phase below it, and phase 129 (lower), each checked by its curves'
// offsets and turns.
TEST(ElementosJanela, TheOcclusogramMovesTheArchesByTheModesValues) {
    prepararPaineis();
    JanelaObliquo t;
    CVolumeCTR& e = *t.f->estudo;
    QUZ3dView& j = t.j;
    auto* oclusograma = j.findChild<CfrmOclusograma*>(QStringLiteral("frmOclusograma"));
    ASSERT_TRUE(oclusograma);
    auto spin = [&](const char* nome) { return oclusograma->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    auto botao = [&](const char* nome) { return oclusograma->findChild<QToolButton*>(QString::fromLatin1(nome)); };
    auto* escolha = oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"));
    // The toggles as the window is made: arches shown, nothing applied.
    for (const char* n : {"btnAtualSup", "btn4qjxSup", "btnAtualInf", "btn4qjxInf", "btnReplicaSup", "btnReplicaInf"}) {
        ASSERT_TRUE(botao(n)) << n;
        EXPECT_TRUE(botao(n)->isCheckable()) << n;
        EXPECT_EQ(botao(n)->isChecked(), std::strncmp(n, "btnReplica", 10) != 0) << n;
    }
    QList<CFases*>& fases = j.dados()->fases()->fases;
    auto novaFase = [&](int numero, CFases* pai) {
        fases.append(new CFases());
        fases.last()->numero = numero;
        fases.last()->pai = pai;
        return fases.last();
    };
    CFases* faseSup = novaFase(128, nullptr);
    novaFase(129, nullptr);
    novaFase(4300, faseSup);
    CListaElementos* lista = e.elementos;
    auto curva = [&](const char* nome, int fase) {
        CAtor* a = lista->adicionarCurva(QString::fromLatin1(nome));
        a->adicionarPonto(0, 10, 20, 30);
        a->adicionarPonto(0, 40, 20, 30);
        a->fase = fase;
        return a;
    };
    CAtor* superior = curva("arco superior", 128);
    CAtor* abaixo = curva("sob o superior", 4300);
    CAtor* inferior = curva("arco inferior", 129);
    struct Movimento {
        double x, y, giro;
    };
    auto movimento = [](const CAtor* a) {
        return Movimento{a->curva->deslocamentoX, a->curva->deslocamentoY, a->curva->giro};
    };
    struct Caso {
        const char* nome;
        std::function<void(Reposicao&)> preparar;
        std::function<void()> agir;
        Movimento sup, inf;
        std::function<void(const Reposicao&)> conferir;
    };
    const Caso casos[] = {
        {"Ambos sums both plans and stores nothing",
         [&](Reposicao& r) {
             r.cirurgicoSupX = 2.0, r.terapeuticoSupX = 1.5, r.giroCirurgicoSup = 1, r.giroTerapeuticoSup = 2;
             escolha->setCurrentIndex(2);
         },
         [&] {
             botao("btnReplicaSup")->click();
             spin("dsbSupX")->setValue(9);
         },
         {3.5, 0, 3},
         {0, 0, 0},
         [&](const Reposicao& r) {
             EXPECT_DOUBLE_EQ(r.cirurgicoSupX, 2.0);
             EXPECT_DOUBLE_EQ(r.terapeuticoSupX, 1.5);
             EXPECT_DOUBLE_EQ(e.movimentosOclusao[0], 3.5);
         }},
        {"with the toggle off dsbSupX moves nothing",
         [&](Reposicao&) { escolha->setCurrentIndex(0); },
         [&] { spin("dsbSupX")->setValue(5); },
         {0, 0, 0},
         {0, 0, 0},
         [&](const Reposicao& r) {
             EXPECT_DOUBLE_EQ(r.cirurgicoSupX, 5) << "stored all the same";
             EXPECT_DOUBLE_EQ(e.movimentosOclusao[0], 0);
         }},
        {"a request naming Superior takes the released arch back to 0",
         [&](Reposicao&) {
             escolha->setCurrentIndex(0);
             botao("btnReplicaSup")->click();
             spin("dsbSupX")->setValue(5);
             EXPECT_DOUBLE_EQ(superior->curva->deslocamentoX, 5);
             botao("btnReplicaSup")->setChecked(false);
             spin("dsbSupX")->setValue(6);
             EXPECT_DOUBLE_EQ(superior->curva->deslocamentoX, 5) << "released: the box moves nothing";
         },
         [&] { j.spinBoxOclusograma(QStringLiteral("Superior")); },
         {0, 0, 0},
         {0, 0, 0},
         [&](const Reposicao& r) { EXPECT_DOUBLE_EQ(r.cirurgicoSupX, 6); }},
        {"a mode switch moves both arches once, after the reload",
         [&](Reposicao& r) {
             r.terapeuticoSupX = 1.25, r.terapeuticoSupY = -2, r.giroTerapeuticoSup = 4, r.terapeuticoInfX = 8;
             escolha->setCurrentIndex(0);
             botao("btnReplicaSup")->setChecked(true);
             inferior->curva->deslocamentoX = 7;
         },
         [&] {
             // While the boxes reload, nothing moves.
             QList<double> duranteCarga;
             QList<QMetaObject::Connection> ligacoes;
             for (const char* n : {"dsbSupX", "dsbSupY", "dsbInfX", "dsbGiroSup"})
                 ligacoes << QObject::connect(spin(n), QOverload<double>::of(&QDoubleSpinBox::valueChanged),
                                              [&] { duranteCarga << superior->curva->deslocamentoX; });
             escolha->setCurrentIndex(1);
             for (const auto& l : ligacoes) QObject::disconnect(l);
             ASSERT_FALSE(duranteCarga.isEmpty());
             for (double x : duranteCarga) EXPECT_DOUBLE_EQ(x, 0) << "moved during the reload";
         },
         {1.25, -2, 4},
         {0, 0, 0},
         [&](const Reposicao& r) {
             EXPECT_DOUBLE_EQ(r.terapeuticoInfX, 8);
             EXPECT_DOUBLE_EQ(e.movimentosOclusao[2], 0) << "the lower toggle is off";
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts from nothing moved, both toggles off, no plan.
        {
            const QSignalBlocker b(escolha);
            escolha->setCurrentIndex(0);
        }
        for (const char* n : {"btnReplicaSup", "btnReplicaInf"}) botao(n)->setChecked(false);
        for (const char* n : {"dsbSupX", "dsbSupY", "dsbInfX", "dsbInfY", "dsbGiroSup", "dsbGiroInf"}) {
            const QSignalBlocker b(spin(n));
            spin(n)->setValue(0);
        }
        for (CAtor* a : {superior, abaixo, inferior})
            a->curva->deslocamentoX = a->curva->deslocamentoY = a->curva->giro = 0;
        e.elementos->reposicao = Reposicao{};
        c.preparar(e.elementos->reposicao);
        c.agir();
        for (const CAtor* a : {superior, abaixo}) {
            SCOPED_TRACE(a->nome.toStdString());
            EXPECT_DOUBLE_EQ(movimento(a).x, c.sup.x);
            EXPECT_DOUBLE_EQ(movimento(a).y, c.sup.y);
            EXPECT_DOUBLE_EQ(movimento(a).giro, c.sup.giro);
        }
        EXPECT_DOUBLE_EQ(movimento(inferior).x, c.inf.x);
        EXPECT_DOUBLE_EQ(movimento(inferior).y, c.inf.y);
        EXPECT_DOUBLE_EQ(movimento(inferior).giro, c.inf.giro);
        c.conferir(e.elementos->reposicao);
    }
}

// The replicate button pressed moves the upper arch curves (phase 128 and
// the phases below it) by the upper spin boxes; released, back to none.
TEST(ElementosJanela, TheReplicateButtonMovesTheUpperArchCurvesByTheSpinBoxes) {
    prepararPaineis();
    JanelaObliquo t;
    auto* oclusograma = t.j.findChild<CfrmOclusograma*>(QStringLiteral("frmOclusograma"));
    ASSERT_TRUE(oclusograma);
    CListaElementos* lista = t.f->estudo->elementos;
    CAtor* superior = lista->adicionarCurva(QStringLiteral("arco superior"));
    CAtor* inferior = lista->adicionarCurva(QStringLiteral("arco inferior"));
    ASSERT_TRUE(superior && inferior);
    for (CAtor* a : {superior, inferior}) {
        a->adicionarPonto(0, 10, 20, 30);
        a->adicionarPonto(0, 40, 20, 30);
    }
    superior->fase = 128;
    inferior->fase = 129;
    auto spin = [&](const char* nome) { return oclusograma->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"))->setCurrentIndex(1);
    spin("dsbSupX")->setValue(1.5);
    spin("dsbSupY")->setValue(-2);
    spin("dsbGiroSup")->setValue(3);
    spin("dsbInfX")->setValue(9);
    auto* replica = oclusograma->findChild<QToolButton*>(QStringLiteral("btnReplicaSup"));
    EXPECT_DOUBLE_EQ(superior->curva->deslocamentoX, 0) << "a spin box alone moves nothing";
    replica->click();
    ASSERT_TRUE(replica->isChecked());
    EXPECT_DOUBLE_EQ(superior->curva->deslocamentoX, 1.5);
    EXPECT_DOUBLE_EQ(superior->curva->deslocamentoY, -2);
    EXPECT_DOUBLE_EQ(superior->curva->giro, 3);
    EXPECT_DOUBLE_EQ(inferior->curva->deslocamentoX, 0) << "the lower arch waits for its own button";
    // While pressed, the upper arch follows its spin boxes; the lower ones
    // do not move it.
    spin("dsbSupX")->setValue(4);
    EXPECT_DOUBLE_EQ(superior->curva->deslocamentoX, 4);
    EXPECT_DOUBLE_EQ(t.f->estudo->elementos->reposicao.terapeuticoSupX, 4);
    spin("dsbInfY")->setValue(7);
    EXPECT_DOUBLE_EQ(inferior->curva->deslocamentoY, 0);
    EXPECT_DOUBLE_EQ(superior->curva->deslocamentoY, -2);
    replica->click();
    EXPECT_FALSE(replica->isChecked());
    EXPECT_DOUBLE_EQ(superior->curva->deslocamentoX, 0);
    EXPECT_DOUBLE_EQ(superior->curva->giro, 0);
}

// The repositioning choice shows the chosen offsets in the spin boxes
// without storing them back or moving anything; the sum of both is not an
// input, so its boxes are disabled until another choice.
TEST(ElementosJanela, TheRepositioningChoiceLoadsItsOffsetsIntoTheSpinBoxes) {
    prepararPaineis();
    JanelaObliquo t;
    const auto* oclusograma = t.j.findChild<const CfrmOclusograma*>();
    ASSERT_TRUE(oclusograma);
    Reposicao& r = t.f->estudo->elementos->reposicao;
    bool& alterado = t.f->estudo->alterado;
    r = Reposicao{};
    r.cirurgicoSupX = 2, r.cirurgicoSupY = -1, r.cirurgicoInfX = 0.5, r.cirurgicoInfY = 4;
    r.giroCirurgicoSup = 7, r.giroCirurgicoInf = -3;
    r.terapeuticoSupX = 1.5, r.terapeuticoInfY = -6, r.giroTerapeuticoInf = 9;
    const Reposicao antes = r;
    alterado = false;
    auto spin = [&](const char* nome) { return oclusograma->findChild<QDoubleSpinBox*>(QString::fromLatin1(nome)); };
    auto* escolha = oclusograma->findChild<QComboBox*>(QStringLiteral("cmbReposicao"));
    struct Caso {
        int indice;
        double valores[6];  // SupX, SupY, InfX, InfY, GiroSup, GiroInf
    };
    const char* const nomes[6] = {"dsbSupX", "dsbSupY", "dsbInfX", "dsbInfY", "dsbGiroSup", "dsbGiroInf"};
    for (const Caso& c : {Caso{1, {1.5, 0, 0, -6, 0, 9}}, Caso{0, {2, -1, 0.5, 4, 7, -3}}}) {
        escolha->setCurrentIndex(c.indice);
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(spin(nomes[i])->value(), c.valores[i]) << c.indice << " " << nomes[i];
            EXPECT_TRUE(spin(nomes[i])->isEnabled()) << nomes[i];
        }
    }
    // Loading stored nothing back and moved nothing.
    EXPECT_EQ(std::memcmp(&r, &antes, sizeof r), 0);
    EXPECT_FALSE(alterado);
    EXPECT_DOUBLE_EQ(t.f->estudo->movimentosOclusao[0], 0);
    escolha->setCurrentIndex(2);  // both
    for (const char* nome : nomes) EXPECT_FALSE(spin(nome)->isEnabled()) << nome;
    escolha->setCurrentIndex(1);
    for (const char* nome : nomes) EXPECT_TRUE(spin(nome)->isEnabled()) << nome;
    // After the load the boxes are inputs again: the replicate button
    // stores the therapeutic upper values shown.
    spin("dsbSupX")->setValue(2.5);
    oclusograma->findChild<QToolButton*>(QStringLiteral("btnReplicaSup"))->click();
    EXPECT_DOUBLE_EQ(r.terapeuticoSupX, 2.5);
    EXPECT_DOUBLE_EQ(r.cirurgicoSupX, 2);
}

// --- the elements panel in the window ---------------------------------------------------------

namespace {

/// Two models imported into the phantom (the upper one red, the lower one
/// green, clear of the bright block) and an arch curve drawn on the axial
/// view; the elements tab shown.
struct ModelosNaJanela {
    JanelaObliquo& t;
    QTemporaryDir pasta;
    CAtor* superior = nullptr;
    CAtor* inferior = nullptr;
    CAtor* arco = nullptr;

    explicit ModelosNaJanela(JanelaObliquo& janela) : t(janela) {
        CVolumeCTR& e = *t.f->estudo;
        const struct {
            const char* nome;
            double z;
            QColor cor;
        } modelos[] = {{"Maxila.stl", 46, QColor(255, 0, 0)}, {"Mandibula.STL", 20, QColor(0, 255, 0)}};
        for (const auto& m : modelos) {
            vtkNew<vtkSphereSource> esfera;
            esfera->SetCenter(16, 32, m.z);
            esfera->SetRadius(7);
            vtkNew<vtkTriangleFilter> triangulos;
            triangulos->SetInputConnection(esfera->GetOutputPort());
            const QString arquivo = pasta.filePath(QString::fromLatin1(m.nome));
            vtkNew<vtkSTLWriter> w;
            w->SetInputConnection(triangulos->GetOutputPort());
            w->SetFileName(QFile::encodeName(arquivo).constData());
            EXPECT_TRUE(w->Write());
            e.importarMalha(arquivo);
            CAtor* a = e.elementos->elementos.last();
            e.setCorElemento(e.elementos->elementos.indexOf(a), m.cor);
            (superior ? inferior : superior) = a;
        }
        t.j.ui->btnDesenhar->click();
        arco = t.desenhar();
        t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabAtores);
        t.f->vista->posicionarCamera('A', false);
        for (int k = 0; k < 3; ++k) QCoreApplication::processEvents();
    }
    CElementosWidget* painel() { return t.j.ui->widElementos; }
    QTreeWidget* arvore() { return t.j.findChild<QTreeWidget*>(QStringLiteral("tvwElemAtores")); }
    int linha(const CAtor* a) { return t.f->estudo->elementos->elementos.indexOf(const_cast<CAtor*>(a)); }
    QTreeWidgetItem* item(const CAtor* a) { return painel()->itemArvoreDaLinha(linha(a)); }
    QPoint ponto(const CAtor* a, int coluna) {
        QTreeWidgetItem* it = item(a);
        it->parent()->setExpanded(true);
        arvore()->scrollToItem(it);
        return QPoint(arvore()->columnViewportPosition(coluna) + (coluna == 0 ? 10 : 30),
                      arvore()->visualItemRect(it).center().y());
    }
    void clicar(const CAtor* a, int coluna) {
        QTest::mouseClick(arvore()->viewport(), Qt::LeftButton, Qt::NoModifier, ponto(a, coluna));
    }
    void direito(const CAtor* a) {
        const QPoint p = ponto(a, 1);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, p, arvore()->viewport()->mapToGlobal(p));
        QApplication::sendEvent(arvore()->viewport(), &ev);
    }
};

/// Chooses the entry `texto` of the next menu, recording its entries.
void escolherNoMenu(CInteracaoUsuarioRoteiro& r, const QString& texto, QStringList* entradas = nullptr) {
    r.responderMenu([texto, entradas](QMenu* m) -> QAction* {
        QAction* escolhida = nullptr;
        for (QAction* a : m->actions()) {
            if (entradas && !a->isSeparator()) *entradas << a->text();
            if (a->text() == texto) escolhida = a;
        }
        return escolhida;
    });
}

}  // namespace

// Tried as a new user would on the phantom: the elements panel's rotation
// slider dragged with the mouse turns the upper model; the arch's menu
// duplicates it through the dialog and the window's "Salvar como template"
// walks the wizard and writes the file; the occlusion layout shows the
// occlusogram and another layout hides it.
TEST(ElementosJanela, ANewUserNudgesDuplicatesAndTemplatesElementsAndOpensTheOcclusogram) {
    prepararPaineis();
    configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("S"), false);
    RoteiroInstalado r;
    JanelaObliquo t;
    ModelosNaJanela m(t);
    ASSERT_TRUE(m.superior && m.arco);
    CVolumeCTR& e = *t.f->estudo;

    // The rotation slider, in the models' section, dragged by the mouse.
    m.clicar(m.superior, 1);
    ASSERT_EQ(m.painel()->linhaAtual(), m.linha(m.superior));
    QTest::mouseClick(t.j.findChild<QPushButton*>(QStringLiteral("btnACCSTL")), Qt::LeftButton);
    auto* coronal = m.painel()->rotacaoWidget->findChild<QSlider*>(QStringLiteral("sldCoronal"));
    ASSERT_TRUE(coronal);
    ASSERT_TRUE(coronal->isVisible());
    QSignalSpy valores(coronal, &QSlider::valueChanged);
    const QPoint meio = coronal->rect().center();
    QTest::mousePress(coronal, Qt::LeftButton, Qt::NoModifier, meio);
    for (int k = 1; k <= 4; ++k) {
        // A move with the button held (QTest's own move carries no button).
        const QPoint p = meio + QPoint(8 * k, 0);
        QMouseEvent mover(QEvent::MouseMove, p, coronal->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(coronal, &mover);
    }
    const double arrastado = coronal->value() / 10.0;
    QTest::mouseRelease(coronal, Qt::LeftButton, Qt::NoModifier, meio + QPoint(32, 0));
    ASSERT_GT(valores.count(), 0) << "the drag moved the slider";
    ASSERT_GT(arrastado, 0.5);
    EXPECT_EQ(coronal->value(), 0) << "it springs back";
    EXPECT_NEAR(m.superior->ator->GetOrientation()[0], arrastado, 1e-6) << "the model keeps the turn";

    // "Duplicar..." from the arch's menu: "Arco Superior" and a double-click
    // on the phase.
    const int antes = e.elementos->elementos.size();
    int fase = -1;
    r.roteiro.responderDialogo([&fase](QDialog* d) {
        d->show();
        d->findChild<QComboBox*>(QStringLiteral("cmbNome"))->setCurrentIndex(1);
        auto* fases = d->findChild<QTreeWidget*>(QStringLiteral("tvwFases"));
        if (!fases) return 0;
        // The first phase with an id (id 0 would read as cancelled).
        QTreeWidgetItem* item = nullptr;
        for (QTreeWidgetItemIterator it(fases); *it && !item; ++it)
            if ((*it)->data(0, Qt::StatusTipRole).toInt() != 0) item = *it;
        if (!item) return 0;
        fase = item->data(0, Qt::StatusTipRole).toInt();
        const QPoint onde = fases->visualItemRect(item).center();
        QTest::mouseClick(fases->viewport(), Qt::LeftButton, Qt::NoModifier, onde);
        QTest::mouseDClick(fases->viewport(), Qt::LeftButton, Qt::NoModifier, onde);
        return 1;
    });
    m.clicar(m.arco, 1);
    escolherNoMenu(r.roteiro, QStringLiteral("Duplicar..."));
    const int dialogos = r.roteiro.dialogosExecutados;
    m.direito(m.arco);
    EXPECT_EQ(r.roteiro.dialogosExecutados, dialogos + 1) << (e.faseAtual ? "with" : "without") << " a current phase";
    ASSERT_EQ(e.elementos->elementos.size(), antes + 1) << "phase " << fase;
    const CAtor* copia = e.elementos->elementos.last();
    EXPECT_EQ(copia->nome, QStringLiteral("Arco Superior"));
    EXPECT_EQ(copia->fase, fase);
    ASSERT_EQ(copia->curva->itens.size(), m.arco->curva->itens.size());
    EXPECT_DOUBLE_EQ(copia->curva->itens.first().x, m.arco->curva->itens.first().x - 2.5) << "widened by 2.5";

    // "Salvar como template" from the window's menu for the arch: Next
    // through its legs, then "Fechar e Salvar" into the templates folder.
    const QString arquivo = QDir(caminhoDados(QStringLiteral("templates"))).filePath(QStringLiteral("arco walk.tpt"));
    QFile::remove(arquivo);
    m.clicar(m.arco, 1);
    int pernas = 0;
    r.roteiro.responderDialogo([&r, &pernas, arquivo](QDialog* d) {
        d->show();
        auto* avancar = d->findChild<QPushButton*>(QStringLiteral("btnAvancar"));
        auto* legenda = d->findChild<QLabel*>(QStringLiteral("lblPerna"));
        if (!avancar || !legenda) return 0;
        do {
            QTest::mouseClick(avancar, Qt::LeftButton);
            ++pernas;
        } while (legenda->text() != QStringLiteral("# Perna: 1") && pernas < 10);
        r.roteiro.responderArquivo(arquivo.chopped(4));
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSalvar")), Qt::LeftButton);
        return 1;
    });
    t.j.ui->actionSalvar_como_template->trigger();
    EXPECT_EQ(pernas, m.arco->curva->itens.size()) << "Next came round to leg 1";
    ASSERT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(QFileInfo(arquivo).size(), 5 + 232 + 4 + 240 * m.arco->curva->itens.size());
    QFile::remove(arquivo);

    // The occlusion layout from the menu shows the occlusogram; the
    // standard layout's button hides it.
    auto* oclusograma = t.j.findChild<CfrmOclusograma*>(QStringLiteral("frmOclusograma"));
    ASSERT_TRUE(oclusograma);
    EXPECT_FALSE(oclusograma->isVisible());
    t.j.ui->actionAxial_e_Oclusao->trigger();
    EXPECT_TRUE(oclusograma->isVisible());
    EXPECT_EQ(oclusograma->height(), 300);
    auto* padrao = t.j.findChild<QAbstractButton*>(QStringLiteral("btnPadrao"));
    ASSERT_TRUE(padrao);
    QTest::mouseClick(padrao, Qt::LeftButton);
    EXPECT_FALSE(oclusograma->isVisible());
    // The layout button shows it again.
    QTest::mouseClick(t.j.findChild<QAbstractButton*>(QStringLiteral("btnOclusao")), Qt::LeftButton);
    EXPECT_TRUE(oclusograma->isVisible());
    configuracaoGlobal()->gravarValor(QStringLiteral("RecursosNovos"), QStringLiteral("N"), false);
}

TEST(ElementosJanela, ModelsAndACurveShowInTheirGroupsAndTheEyeSliderAndMenuActOnTheViews) {
    prepararPaineis();
    RoteiroInstalado r;
    JanelaObliquo t;
    const int vermelhosSem = vermelhos(quadro(t.j, 0));
    ModelosNaJanela m(t);
    ASSERT_TRUE(m.superior && m.inferior && m.arco);
    QTreeWidget* arvore = m.arvore();
    ASSERT_TRUE(arvore);
    ASSERT_TRUE(arvore->isVisible());
    // Both models are 3D files, the curve a curve.
    EXPECT_EQ(m.item(m.superior)->parent(), arvore->topLevelItem(3));
    EXPECT_EQ(m.item(m.inferior)->parent(), arvore->topLevelItem(3));
    EXPECT_EQ(m.item(m.arco)->parent(), arvore->topLevelItem(1));
    EXPECT_EQ(m.painel()->quantidadeAtores(), t.f->estudo->elementos->elementos.size());

    // The eye of the red model: it leaves the 3D pane, then comes back.
    const int comVermelho = vermelhos(quadro(t.j, 0));
    ASSERT_GT(comVermelho, vermelhosSem + 300);
    m.clicar(m.superior, 0);
    EXPECT_LT(vermelhos(quadro(t.j, 0)), vermelhosSem + 20) << "hidden";
    m.clicar(m.superior, 0);
    EXPECT_GT(vermelhos(quadro(t.j, 0)), comVermelho - 50) << "shown again";

    // The lower model picked by its name; the zoom slider halves it in the
    // pane, the transparency slider sets its opacity.
    const int comVerde = verdes(quadro(t.j, 0));
    ASSERT_GT(comVerde, 300);
    m.clicar(m.inferior, 1);
    EXPECT_EQ(m.painel()->linhaAtual(), m.linha(m.inferior));
    auto* ampliacao = t.j.findChild<QSlider*>(QStringLiteral("sldAmpliacao"));
    auto* transparencia = t.j.findChild<QSlider*>(QStringLiteral("sldTransparencia"));
    ASSERT_TRUE(ampliacao && transparencia);
    ampliacao->setValue(50);
    EXPECT_LT(verdes(quadro(t.j, 0)), comVerde / 2) << "scale 0.5";
    ampliacao->setValue(100);
    EXPECT_GT(verdes(quadro(t.j, 0)), comVerde - 50);
    transparencia->setValue(35);
    EXPECT_NEAR(m.inferior->ator->GetProperty()->GetOpacity(), 0.35, 1e-9);
    transparencia->setValue(100);

    // The window's pane menu -2 opens the same element menu: hiding from it.
    QStringList entradas;
    escolherNoMenu(r.roteiro, QStringLiteral("Ocultar / Mostrar"), &entradas);
    IEventListener* o = &t.j;
    o->contextMenuVTK(-2);
    EXPECT_EQ(entradas.value(0), QStringLiteral("Ocultar / Mostrar"));
    EXPECT_TRUE(entradas.contains(QStringLiteral("Excluir")));
    EXPECT_LT(verdes(quadro(t.j, 0)), 20) << "the current model hidden from the menu";

    // A right click on the red model and "Excluir": it leaves the study and the pane.
    const int linhas = m.painel()->quantidadeAtores();
    escolherNoMenu(r.roteiro, QStringLiteral("Excluir"));
    m.direito(m.superior);
    EXPECT_FALSE(t.f->estudo->elementos->elementos.contains(m.superior));
    EXPECT_EQ(m.painel()->quantidadeAtores(), linhas - 1);
    EXPECT_LT(vermelhos(quadro(t.j, 0)), vermelhosSem + 20);
    for (int i = 0; i < m.painel()->quantidadeAtores(); ++i)
        EXPECT_TRUE(m.painel()->itemAtor(i)->text().startsWith(
            QFileInfo(t.f->estudo->elementos->elementos.at(i)->nome).fileName().section('.', 0, 0)))
            << i << " row i is element i";

    // The slice views' delete command names the curve's row: the same delete.
    o->menuController(QStringLiteral("excluirElemento"), QString::number(m.linha(m.arco)));
    EXPECT_FALSE(t.f->estudo->elementos->elementos.contains(m.arco));
    EXPECT_EQ(m.painel()->quantidadeAtores(), linhas - 2);
    EXPECT_EQ(arvore->topLevelItem(1)->child(0)->data(0, Qt::UserRole).toInt(), -1) << "Curves is empty";

    // A second volume's element: its DICOM export reaches the window's converter dialog.
    auto volume2 = vtkSmartPointer<vtkVolume>::New();
    t.f->estudo->elementos->adicionarVolume(volume2, QStringLiteral("Segundo volume"));
    const int v = t.f->estudo->elementos->elementos.size() - 1;
    ASSERT_TRUE(m.painel()->itemAtor(v)) << "listed as it was added";
    m.painel()->setLinhaAtual(v);
    // The folder is asked first, then the options window.
    QTemporaryDir saida;
    r.roteiro.responderPasta(saida.path());
    const int dialogos = r.roteiro.dialogosExecutados;
    entradas.clear();
    escolherNoMenu(r.roteiro, QStringLiteral("Exportar Dicom Multi Files"), &entradas);
    o->contextMenuVTK(-2);
    EXPECT_FALSE(entradas.contains(QStringLiteral("Excluir")));
    EXPECT_EQ(r.roteiro.dialogosExecutados, dialogos + 1);
}

TEST(ElementosJanela, TheElementsPanelInBothLanguagesForReview) {
    prepararPaineis();
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/elementos";
    QDir().mkpath(pasta);
    const struct {
        const char* idioma;
        const char* arquivo;
        const char* grupo;
    } casos[] = {{"pt-BR", "painel-elementos-pt.png", "Arquivos 3D"}, {"en-US", "painel-elementos-en.png", "3D Files"}};
    for (const auto& c : casos) {
        JanelaObliquo t(c.idioma);
        ModelosNaJanela m(t);
        QTreeWidget* arvore = m.arvore();
        ASSERT_TRUE(arvore);
        for (int g = 0; g < 4; ++g) arvore->topLevelItem(g)->setExpanded(true);
        m.painel()->atualizarArvoreElementos();
        EXPECT_EQ(arvore->topLevelItem(3)->text(1), QString::fromLatin1(c.grupo)) << c.idioma;
        EXPECT_TRUE(m.painel()->grab().save(pasta + "/" + c.arquivo)) << c.arquivo;
        EXPECT_TRUE(t.j.grab().save(pasta + "/janela-" + c.arquivo)) << c.arquivo;
    }
}

// --- the vectors panel in the window --------------------------------------------------------

TEST(PainelVetoresJanela, ACanalTracedStepByStepIsListedDrawnRestyledFollowedByThePlanesAndSavedAsAPreset) {
    prepararPaineis();
    ozra::teste::RoteiroInstalado r;
    JanelaObliquo t;
    QUZ3dView& j = t.j;
    CVolumeCTR& e = *t.f->estudo;
    PanControle pan(&e);
    if (!e.panControle) e.panControle = &pan;
    CVectorWidget* vetor = j.ui->widVector;
    CVectorWidgetUi* v = vetor->ui;
    j.ui->tabWidget->setCurrentWidget(j.ui->tabEndo);
    vetor->carregarPresetsVetores(&e);  // as the open road does
    ASSERT_GT(v->cmbCanais->count(), 0);
    t.f->vista->posicionarCamera('S', false);
    const int vermelhosAntes = vermelhos(quadro(j, 0));

    // 1. region 36; 2. a preset the list does not hold: red, thickness 1.
    v->cmbRegiao->setCurrentText(QStringLiteral("36"));
    v->cmbCanais->addItem(QStringLiteral("Canal sem preset"));
    v->cmbCanais->setCurrentIndex(v->cmbCanais->count() - 1);
    EXPECT_EQ(e.atorPendente->cor, 0xff0000);
    EXPECT_DOUBLE_EQ(v->spbCanalEsp->value(), 1.0);
    // 6. mark (the preset gives the look again): the window's canal tool on the cuts.
    v->spbCanalEsp->setValue(2.0);
    QTest::mouseClick(v->btnCanalEndo, Qt::LeftButton);
    EXPECT_EQ(t.f->cortes->ferramentaAtual(), 4);
    EXPECT_EQ(e.atorPendente->tipo, 13);
    EXPECT_DOUBLE_EQ(e.atorPendente->espessura, 1.0);
    EXPECT_DOUBLE_EQ(v->spbCanalEsp->value(), 1.0);
    EXPECT_FALSE(v->cmbCanais->isEnabled());
    // Four points marked on the cuts end the curve.
    CAtor* canal =
        e.concluirCurvaPendente({Ponto3d{10, 40, 16}, Ponto3d{22, 43, 16}, Ponto3d{38, 43, 16}, Ponto3d{54, 40, 16}});
    ASSERT_TRUE(canal);
    // 7. finish: the combo back, the slice views navigate again.
    QTest::mouseClick(v->btnFinalizarCanal, Qt::LeftButton);
    EXPECT_TRUE(v->cmbCanais->isEnabled());
    EXPECT_NE(t.f->cortes->ferramentaAtual(), 4);

    // Both canal lists hold it, the vectors panel's under its region.
    const int i = e.elementos->elementos.indexOf(canal);
    ASSERT_GE(i, 0);
    ASSERT_EQ(v->lstCanal->count(), 1);
    ASSERT_EQ(j.ui->widElementos->listaCanais()->count(), 1);
    EXPECT_EQ(v->lstCanal->item(0)->data(Qt::StatusTipRole).toInt(), i);
    EXPECT_TRUE(v->lstCanal->item(0)->text().contains(QStringLiteral("36 ")));
    // Drawn red in the 3D view and present in the slice views.
    EXPECT_GT(vermelhos(quadro(j, 0)), vermelhosAntes + 300);
    for (CCorte2d* c : {t.f->cortes->coronal, t.f->cortes->sagital, t.f->cortes->axial})
        EXPECT_TRUE(c->renderer->GetActors()->IsItemPresent(canal->ator));

    // Its row clicked: colour and thickness follow the panel.
    const QRect linha = v->lstCanal->visualItemRect(v->lstCanal->item(0));
    QTest::mouseClick(v->lstCanal->viewport(), Qt::LeftButton, Qt::NoModifier, linha.center());
    ASSERT_EQ(v->lstCanal->currentRow(), 0);
    const EscolhaCor antes = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(0, 255, 0); });
    QTest::mouseClick(v->btnCanalCor, Qt::LeftButton);
    definirEscolhaCor(antes);
    EXPECT_GT(verdes(quadro(j, 0)), 50);
    EXPECT_LT(vermelhos(quadro(j, 0)), vermelhosAntes + 30);
    v->spbCanalEsp->setValue(3.0);
    ASSERT_TRUE(canal->tubo);
    EXPECT_DOUBLE_EQ(canal->tubo->GetRadius(), 3.0);

    // The plane buttons move the panoramic cuts along it.
    vetor->mostrarBotoesPlanos(true);
    QTest::mouseClick(v->btnPlanoCoronal, Qt::LeftButton);
    EXPECT_EQ(e.panControle->tipoSecao, 2);
    ASSERT_TRUE(e.panControle->caminhoSecundario);
    EXPECT_NEAR(e.panControle->caminhoSecundario->getComprimento(), CVectorWidget::comprimentoSpline(canal), 1.0);
    QTest::mouseClick(v->btnPlanoDesligar, Qt::LeftButton);
    EXPECT_EQ(e.panControle->tipoSecao, 0);

    // Saved as a preset: listed again after the next open.
    r.roteiro.responderTexto(true, QStringLiteral("Canal verde"));
    e.atorPendente->cor = 0x00ff00;
    QTest::mouseClick(v->btnSalvarCanalComo, Qt::LeftButton);
    vetor->carregarPresetsVetores(&e);
    const int salvo = v->cmbCanais->findText(QStringLiteral("Canal verde"));
    ASSERT_GE(salvo, 0);
    v->cmbCanais->setCurrentIndex(salvo);
    EXPECT_EQ(e.atorPendente->cor, 0x00ff00);

    EXPECT_TRUE(vetor->grab().save(pastaCapturas() + "/vetores-canal-pt.png"));
    EXPECT_TRUE(quadro(j, 0).save(pastaCapturas() + "/vetores-canal-3d.png"));
    if (e.panControle == &pan) e.panControle = nullptr;
}

TEST(PainelVetoresJanela, BothCanalPanelsInEachLanguage) {
    const struct {
        const char* idioma;
        const char* marcar;
        const char* primeiraRegiao;
        const char* sufixo;
    } casos[] = {{"pt-BR", "Marcar", "Todas", "pt"}, {"en-US", "Mark", "All", "en"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        prepararPaineis();
        JanelaObliquo t(c.idioma);
        CVectorWidget* vetor = t.j.ui->widVector;
        EXPECT_EQ(vetor->ui->btnCanalEndo->text(), QString::fromLatin1(c.marcar));
        EXPECT_EQ(vetor->ui->cmbRegiao->itemText(0), QString::fromLatin1(c.primeiraRegiao));
        EXPECT_EQ(vetor->ui->cmbRegiao->count(), 34);
        t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabEndo);
        vetor->carregarPresetsVetores(t.f->estudo.get());
        QCoreApplication::processEvents();
        EXPECT_TRUE(vetor->grab().save(pastaCapturas() + "/vetores-" + c.sufixo + ".png"));
        CElementosWidget* elementos = t.j.ui->widElementos;
        t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabAtores);
        elementos->abrirSecaoCanal(true);
        elementos->abrirSecaoPinos(true);
        QCoreApplication::processEvents();
        EXPECT_TRUE(elementos->grab().save(pastaCapturas() + "/elementos-canal-" + c.sufixo + ".png"));
    }
}

// The canal marked as a user marks it: the vectors panel's mark button, a
// press at each point on the axial pane, a double click at the last one.
TEST(PainelVetoresJanela, ACanalMarkedWithTheMouseOnTheAxialPaneIsInBothCanalLists) {
    prepararPaineis();
    ozra::teste::RoteiroInstalado r;
    JanelaObliquo t;
    QUZ3dView& j = t.j;
    CVolumeCTR& e = *t.f->estudo;
    CVectorWidget* vetor = j.ui->widVector;
    CVectorWidgetUi* v = vetor->ui;
    j.ui->tabWidget->setCurrentWidget(j.ui->tabEndo);
    vetor->carregarPresetsVetores(&e);
    v->cmbRegiao->setCurrentText(QStringLiteral("36"));
    QTest::mouseClick(v->btnCanalEndo, Qt::LeftButton);
    ASSERT_EQ(t.f->cortes->ferramentaAtual(), 4);

    CCorte2d* axial = t.f->cortes->axial;
    QVTKOpenGLNativeWidget* pane = j.builderDoLado(kLadoAxial)->janelaVTK();
    const auto naTela = [axial, pane](double x, double y) {
        vtkRenderer* ren = axial->renderer;
        ren->SetWorldPoint(x, y, axial->posicaoCorte(), 1);
        ren->WorldToDisplay();
        double d[3];
        ren->GetDisplayPoint(d);
        const double k = pane->devicePixelRatioF();
        const int altura = ren->GetRenderWindow()->GetSize()[1];
        return QPoint(static_cast<int>(std::lround(d[0] / k)), static_cast<int>(std::lround((altura - 1 - d[1]) / k)));
    };
    const auto marcar = [&](const std::vector<std::pair<double, double>>& pontos) {
        QPoint ultimo;
        for (const auto& [x, y] : pontos) {
            ultimo = naTela(x, y);
            QTest::mouseMove(pane, ultimo);
            QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, ultimo);
            QTest::qWait(QApplication::doubleClickInterval() + 50);
        }
        // The double click as the windowing system gives it: a click, then
        // the double-click press and its release.
        QTest::mouseClick(pane, Qt::LeftButton, Qt::NoModifier, ultimo);
        QMouseEvent duplo(QEvent::MouseButtonDblClick, ultimo, pane->mapToGlobal(ultimo), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pane, &duplo);
        QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, ultimo);
        QCoreApplication::processEvents();
    };
    const auto n = e.elementos->elementos.size();
    marcar({{10, 40}, {22, 43}, {38, 43}, {54, 40}});

    ASSERT_EQ(e.elementos->elementos.size(), n + 1) << "the marks make one canal";
    CAtor* canal = e.elementos->elementos.last();
    ASSERT_TRUE(canal && canal->curva);
    EXPECT_EQ(canal->curva->itens.size(), 4);
    // A root canal of the vectors panel, in its look.
    EXPECT_EQ(canal->tipo, kTipoAtorTubo);
    QTest::mouseClick(v->btnFinalizarCanal, Qt::LeftButton);
    const int i = static_cast<int>(n);
    ASSERT_EQ(v->lstCanal->count(), 1);
    EXPECT_EQ(v->lstCanal->item(0)->data(Qt::StatusTipRole).toInt(), i);
    ASSERT_EQ(j.ui->widElementos->listaCanais()->count(), 1);

    // A curve drawn after it is a plain curve again, in neither canal list.
    auto* desenhar = j.findChild<QAbstractButton*>(QStringLiteral("btnDesenhar"));
    ASSERT_TRUE(desenhar);
    QTest::mouseClick(desenhar, Qt::LeftButton);
    ASSERT_EQ(t.f->cortes->ferramentaAtual(), 4);
    marcar({{12, 20}, {50, 20}});
    ASSERT_EQ(e.elementos->elementos.size(), n + 2);
    EXPECT_NE(e.elementos->elementos.last()->tipo, kTipoAtorTubo);
    EXPECT_EQ(v->lstCanal->count(), 1);
    EXPECT_EQ(j.ui->widElementos->listaCanais()->count(), 1);
}

// The menu's batch converter opens a window of its own, not modal, each
// time; its Cancel closes it.
TEST(ElementosJanela, TheBatchConverterCommandOpensItsWindowEachTime) {
    prepararPaineis();
    JanelaObliquo t;
    const auto abertas = [&t] { return t.j.findChildren<frmConverterLote*>(); };
    ASSERT_TRUE(abertas().isEmpty());
    t.j.ui->actionConverter_Lote->trigger();
    t.j.ui->actionConverter_Lote->trigger();
    QCoreApplication::processEvents();
    const QList<frmConverterLote*> janelas = abertas();
    ASSERT_EQ(janelas.size(), 2);
    for (frmConverterLote* l : janelas) {
        EXPECT_TRUE(l->isVisible());
        EXPECT_TRUE(l->isWindow());
        EXPECT_FALSE(l->isModal());
        EXPECT_EQ(l->windowTitle(), QStringLiteral("Converter Lote"));
    }
    QPointer<frmConverterLote> primeira = janelas.first();
    QTest::mouseClick(primeira->btnCancelar, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(primeira.isNull()) << "Cancel closes the window and frees it";
    EXPECT_EQ(abertas().size(), 1);
}

namespace {

/// The entries of a menu and of its submenus, each as "name[*]" (its object
/// name, or its text when it has none; "*" when checked, "-" when
/// disabled), submenus as "Text{...}".
QStringList entradasMenu(QMenu* m) {
    QStringList r;
    for (QAction* a : m->actions()) {
        if (a->menu()) {
            r << a->text() + QLatin1Char('{') + entradasMenu(a->menu()).join(QLatin1Char(',')) + QLatin1Char('}');
            continue;
        }
        QString e = a->objectName().isEmpty() ? a->text() : a->objectName();
        if (a->isChecked()) e += QLatin1Char('*');
        if (!a->isEnabled()) e += QLatin1Char('-');
        r << e;
    }
    return r;
}

/// The action named `nome` in `m` or its submenus.
QAction* acaoMenu(QMenu* m, const QString& nome) {
    for (QAction* a : m->actions()) {
        if (a->objectName() == nome) return a;
        if (a->menu())
            if (QAction* d = acaoMenu(a->menu(), nome)) return d;
    }
    return nullptr;
}

}  // namespace

// The options button of a slice pane, or a right click in the 3D and the
// cross-section panes, opens the pane's menu: the MPR entries for
// the slice and 3D panes (the crop entries only in the oblique layout, the
// slicing entry named by the pane), the cross-section entries for the
// cross-sections, nothing for the panoramic. A chosen entry runs its
// command.
TEST(MenuPaineis, TheOptionsButtonOfAPaneOffersItsMenuAndTheChosenEntryRunsItsCommand) {
    prepararPaineis();
    JanelaObliquo t("en-US");
    Roteiro roteiro;
    CVolumeCTR& e = *t.f->estudo;
    ASSERT_TRUE(e.perfilDisplay);
    const auto abrir = [&](int lado, const QString& escolha) {
        QStringList vistas;
        roteiro.r.responderMenu([&](QMenu* m) -> QAction* {
            vistas = entradasMenu(m);
            return escolha.isEmpty() ? nullptr : acaoMenu(m, escolha);
        });
        CFormBuilder* b = t.j.builderDoLado(lado);
        EXPECT_TRUE(b) << lado;
        if (!b) return vistas;
        if (b->btnContexto) {
            // The slice panes' options button.
            QTest::mouseClick(b->btnContexto, Qt::LeftButton);
        } else {
            // A right click without a drag in the pane, away from any element.
            vtkRenderWindowInteractor* i = b->janelaVTK()->interactor();
            i->SetEventInformation(6, 6);
            i->InvokeEvent(vtkCommand::RightButtonPressEvent);
            i->InvokeEvent(vtkCommand::RightButtonReleaseEvent);
        }
        return vistas;
    };

    e.perfilDisplay->guias = true;
    e.perfilDisplay->pontinho = false;
    e.perfilDisplay->regua = true;
    e.vistaAtual = 0;
    const QString exibir = QStringLiteral("Show{mnuExibirGuias*,mnuExibirPontoCentral,mnuExibirRegua*,");
    const QString resto = QStringLiteral(
        "mnuOcultarFotos,mnuOcultaCanal},Zoom{mnuZoomTodos},Cursor{mnuCursor20,mnuCursor40,mnuCursor90},btnDisplay");
    const QString fim =
        exibir + QStringLiteral("mnuExibirMostrarMedidaCurva-,") + resto;  // no curve selected: disabled
    EXPECT_EQ(abrir(kLadoAxial, QString()).join(QLatin1Char(',')),
              QStringLiteral("mnuFiltros2d,mnuFonteLegendaMedida-,actionFatiarAxial,") + fim);
    EXPECT_EQ(abrir(kLadoCoronal, QString()).join(QLatin1Char(',')),
              QStringLiteral("mnuFiltros2d,mnuFonteLegendaMedida-,actionFatiarCoronal,") + fim);
    // The 3D pane: the slicing entry has no name and stays checked; no
    // "Show Measurements".
    EXPECT_EQ(abrir(kLado3d, QString()).join(QLatin1Char(',')),
              QStringLiteral("mnuFiltros2d,mnuFonteLegendaMedida-,View Slice in 3d*,") + exibir + resto);
    // The pane already sliced offers to switch slicing off.
    e.vistaAtual = kLadoSagital;
    EXPECT_TRUE(abrir(kLadoSagital, QString()).contains(QStringLiteral("actionFatiarDesligar*")));
    e.vistaAtual = 0;
    // In the oblique layout the reset and crop entries come first.
    e.angulacaoMPR = true;
    e.modoAngulacao = 2;
    const QStringList obliquo = abrir(kLadoAxial, QString());
    e.angulacaoMPR = false;
    e.modoAngulacao = 0;
    ASSERT_GE(obliquo.size(), 3);
    EXPECT_EQ(obliquo.mid(0, 3),
              (QStringList{"mnuReset", "mnuResetPlano",
                           "Crop{mnuRecorteAA,mnuRecorteBB,mnuRecorteCC,mnuRecorteDD,mnuRecorteEE,mnuRecorteFF,"
                           "mnuRecorteGG}"}));

    // A choice runs its command once: the guides switch off.
    abrir(kLadoAxial, QStringLiteral("mnuExibirGuias"));
    EXPECT_FALSE(e.perfilDisplay->guias);
    abrir(kLadoCoronal, QStringLiteral("mnuExibirGuias"));
    EXPECT_TRUE(e.perfilDisplay->guias);

    // The cross-sections' menu.
    EXPECT_EQ(abrir(kLadoCortes, QString()),
              (QStringList{"mnuSelecionarTodos", "mnuDesselecionarTodos", "mnuLimparSelecao", "mnuToggleQualidade",
                           "mnuFiltros2d", "mnuMostrarCanal"}));
    // The panoramic has none.
    const int pedidos = roteiro.r.menusPedidos.size();
    t.j.contextMenuVTK(kLadoPan);
    EXPECT_EQ(roteiro.r.menusPedidos.size(), pedidos);
}
