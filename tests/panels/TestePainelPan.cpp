// The panoramic and report templates panel and its oblique panel, alone:
// what they show, forward and keep without a window around them.

#include "app/CConfiguracaoGlobal.h"
#include "mainwindow/ui/ApoioPaineis.h"
#include "panels/CObliquoWidget.h"
#include "panels/CPanWidget.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <initializer_list>

using ozra::teste::prepararPaineis;

namespace {

// Creates the folder on each call, parents included. mkpath also succeeds when the folder is
// already there, so callers can append a file name straight away.
QString pastaCapturas() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR) + "/screenshots/paineis";
    QDir().mkpath(p);
    return p;
}

}  // namespace

// Toggles the box both ways, because setChecked signals a change just when the state differs: the
// second call proves "N" is written and not merely the initial value. No study is given to the
// panel, so the commands that follow must return with its state untouched.
TEST(PainelObliquo, UseVolumeCentreIsKeptForThisRun) {
    prepararPaineis();
    CObliquoWidget o;
    o.ui->chkUsarCentro->setChecked(true);
    EXPECT_EQ(configuracaoGlobal()->valor("angularNoCentro"), "S");
    o.ui->chkUsarCentro->setChecked(false);
    EXPECT_EQ(configuracaoGlobal()->valor("angularNoCentro"), "N");
    // Without a study the commands change nothing.
    o.menuControllerPan(QStringLiteral("btnPanPosicaoCabeca"));
    EXPECT_FALSE(o.estadoSalvo);
    EXPECT_FALSE(o.posicionando);
    // Shown explicitly so that a wrong hide by btnPanGerar would be noticed. The test reads
    // isHidden, since isVisible stays false while the parent panel itself is not shown.
    o.ui->fmePan->show();
    o.menuControllerPan(QStringLiteral("btnPanGerar"));
    EXPECT_FALSE(o.ui->fmePan->isHidden());
    o.selecionarPorTipo(7);
    EXPECT_FALSE(o.posicionando);
}

TEST(PainelPan, ToolbarVisibilityFollowsTheSelection) {
    prepararPaineis();
    CPanWidget p;
    p.resize(569, 788);
    p.show();
    // isVisible is true just for widgets whose ancestors are shown too, so each visibility check
    // below depends on the panel being on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    FormPan* u = p.ui;
    const QList<QToolButton*> grupo{u->btnGerar, u->btnGerarPasso};
    const QList<QToolButton*> relatorio{u->btnEditar, u->btnRelImprimir, u->btnVisualizar,
                                        u->btnJPG,    u->btnBMP,         u->btnPDF};
    for (QToolButton* b : grupo + relatorio + QList<QToolButton*>{u->btnPivex}) EXPECT_TRUE(b->isVisible());
    // The pivex flag counts only together with relatorio: the first row passes {false, false,
    // true} and the button must still be hidden, while {true, true, false} hides it with the other
    // report buttons present.
    const struct {
        bool grupo, relatorio, pivex;
    } casos[] = {
        {false, false, true}, {true, false, true}, {false, true, true}, {true, true, false}, {true, true, true}};
    for (const auto& c : casos) {
        p.configurarFerramentasFase(c.grupo, c.relatorio, c.pivex);
        for (QToolButton* b : grupo) EXPECT_EQ(b->isVisible(), c.grupo) << b->objectName().toStdString();
        for (QToolButton* b : relatorio) EXPECT_EQ(b->isVisible(), c.relatorio) << b->objectName().toStdString();
        EXPECT_EQ(u->btnPivex->isVisible(), c.relatorio && c.pivex);
        EXPECT_EQ(u->lblSelecioneTemplate->isVisible(), !c.grupo && !c.relatorio);
        EXPECT_TRUE(u->btnCriarTemplate->isVisible()) << "the \"+\" stands whatever is selected";
        if (!c.grupo && !c.relatorio) {
            EXPECT_TRUE(p.grab().save(pastaCapturas() + "/pan-fase-simples.png"));
        }
    }
    // The last row turned everything on, so this capture has the full toolbar. Reordering the rows
    // would change the picture.
    EXPECT_TRUE(p.grab().save(pastaCapturas() + "/pan-relatorio.png"));
}

TEST(PainelPan, ToolbarForwardsItsCommandsAsReportActions) {
    prepararPaineis();
    CPanWidget p;
    QSignalSpy ferramenta(&p, &CPanWidget::signalToolbarAction);
    QSignalSpy relatorio(&p, &CPanWidget::signalReportAction);
    // A null acao marks a button that is announced as a toolbar action but must not become a
    // report action, as btnGerar and btnGerarPasso do.
    const struct {
        QToolButton* botao;
        const char* acao;
    } casos[] = {{p.ui->btnPivex, "pivex"},
                 {p.ui->btnGerar, nullptr},
                 {p.ui->btnGerarPasso, nullptr},
                 {p.ui->btnEditar, "editar"},
                 {p.ui->btnRelImprimir, "imprimir"},
                 {p.ui->btnVisualizar, "visualizar"},
                 {p.ui->btnJPG, "jpg"},
                 {p.ui->btnBMP, "bmp"},
                 {p.ui->btnPDF, "pdf"},
                 {p.ui->btnCriarTemplate, "criar"}};
    for (const auto& c : casos) {
        ferramenta.clear();
        relatorio.clear();
        c.botao->click();
        // Fatal, because the next line reads the first recorded signal. The spies are emptied
        // before each click, so that entry belongs to this button.
        ASSERT_EQ(ferramenta.count(), 1) << c.botao->objectName().toStdString();
        EXPECT_EQ(ferramenta.at(0).at(0).toString(), c.botao->objectName());
        EXPECT_EQ(relatorio.count(), c.acao ? 1 : 0) << c.botao->objectName().toStdString();
        if (c.acao) {
            EXPECT_EQ(relatorio.at(0).at(0).toString(), c.acao);
        }
        EXPECT_FALSE(c.botao->isDown());
    }
}

// The outer panel's calls are observed through the pressed signal of the oblique panel's own
// buttons, so each call must reach its button once and leave the other alone.
TEST(PainelPan, GeneratePressesTheObliqueFinishAndBackToMprIsItsOwnSwitch) {
    prepararPaineis();
    CPanWidget p;
    CObliquoWidget* o = p.obliquo();
    QSignalSpy gerar(o->ui->btnPanGerar, &QPushButton::pressed);
    QSignalSpy desenhar(o->ui->btnPanDesenhaObliquo, &QPushButton::pressed);
    p.gerarPanoramica();
    EXPECT_EQ(gerar.count(), 1);
    EXPECT_EQ(desenhar.count(), 0);
    p.desenharObliquo();
    EXPECT_EQ(desenhar.count(), 1);
    p.mostrarVoltarMPR(true);
    EXPECT_FALSE(o->ui->btnVoltarMPR->isHidden());
    p.setVoltarMPRHabilitado(false);
    EXPECT_FALSE(o->ui->btnVoltarMPR->isEnabled());
    // Disabling the way back to MPR must stay local to that button; these three neighbours would
    // reveal a call that disabled the whole oblique panel.
    for (QWidget* w : std::initializer_list<QWidget*>{o->ui->grdObliquo, o->ui->btnPanGerar, o->ui->cmbLegenda1})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    p.setVoltarMPRHabilitado(true);
    EXPECT_TRUE(o->ui->btnVoltarMPR->isEnabled());
    p.mostrarVoltarMPR(false);
    EXPECT_TRUE(o->ui->btnVoltarMPR->isHidden());
}
