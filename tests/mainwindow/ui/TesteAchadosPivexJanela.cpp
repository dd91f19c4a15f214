// The findings of the case between the main window and the findings view,
// on the phantom study: a finding marked in the planning tree's report
// root appears in the view's "Marcadas" list once the report editor is
// opened from the templates tree and the view from its ribbon; a finding
// drawn on the odontogram becomes a finding phase of the case, and
// deleting it in the view takes that phase away again. The templates
// panel's Pivex button opens the report straight in the view; findings
// drawn with the viewer's findings tool on the axial pane, removed there or
// from the dynamic report, reach the open view, and without an editor
// nothing follows.
#include "JanelaRelatorios.h"
#include "LaudoPlanejamento.h"
#include "VistaPivexJanela.h"

#include "app/Lados.h"
#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/EscolhaCor.h"
#include "drawings/CEditorDesenhos.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "views/slices/CCortesMPR.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "mainwindow/ui/CFormBuilder.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CPlanoTratamento.h"
#include "support/JanelaAtiva.h"
#include "voice/ui/CfrmPesquisaDescricao.h"

#include "findings/ui/RegioesTeste.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace ozra::teste;

namespace {

using Canvas = ReportPivexAnnotationCanvas;

/// The phantom case with the catalogue on both sides and the patient's
/// report template, the editor opened through the real request.
struct CasoComCatalogo {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    JanelaRelatorios t{QStringLiteral("Paciente 1"), "en-US"};
    CasoComCatalogo() {
        instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
        catalogosPivex(t, {{"CARIE", "Carie"}, {"FR", "Fratura de Raiz"}});
        gravarLayout(t.pastaCaso + QStringLiteral("/Laudo do paciente.rel"), {QStringLiteral("titulo")});
        t.j.carregarFases();
    }
};

/// The phases of the case that record `achado`.
int fasesDoAchado(JanelaRelatorios& t, const char* achado) {
    int n = 0;
    for (const CFases* f : t.j.dados()->fases()->fases)
        n += f && f->achado.compare(QLatin1String(achado), Qt::CaseInsensitive) == 0;
    return n;
}

/// Tooth 21 chosen on the view's odontogram, Fratura de Raiz in its
/// descriptions and then its arrow: the main window's findings tool armed
/// by the view.
void armarFraturaNoDente21(ReportPivexView* vista, const QString& pastaCaso) {
    ASSERT_TRUE(odontogramaDeTeste(vista, pastaCaso));
    Canvas* odonto = vista->odontogramCanvas();
    vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    QTest::qWait(20);
    QTest::mouseClick(ferramentaPivex(vista, 0), Qt::LeftButton);
    clicarOdontograma(odonto, {220, 100});
    ASSERT_EQ(vista->activeRegionRef(), QStringLiteral("D21"));
    QTableWidget* tabela = vista->descriptionsPanel()->descriptionsTable();
    int linha = -1;
    for (int r = 0; r < tabela->rowCount(); ++r)
        if (tabela->item(r, 2)->text() == QLatin1String("FR")) linha = r;
    ASSERT_GE(linha, 0);
    QTest::mouseClick(tabela->viewport(), Qt::LeftButton, {}, tabela->visualItemRect(tabela->item(linha, 1)).center());
    ASSERT_EQ(tabela->currentRow(), linha);
    QTest::mouseClick(ferramentaPivex(vista, 4), Qt::LeftButton);
}

}  // namespace

TEST(AchadosPivexJanela, AFindingOfThePlanShowsInTheViewAndOneDrawnThereIsAPhaseOfTheCaseUntilDeleted) {
    CasoComCatalogo caso;
    JanelaRelatorios& t = caso.t;

    // 1. A finding marked in the main window: the planning tree's "+" on
    // the report root, the first description chosen in the phase dialog.
    QToolButton* mais = t.botaoNovoAchado();
    ASSERT_TRUE(mais);
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        auto* pesquisa = d->findChild<CfrmPesquisaDescricao*>();
        if (!pesquisa) return int(QDialog::Rejected);
        QTableWidget* g = pesquisa->gradeDescricoes();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 0)).center());
        QCoreApplication::processEvents();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(mais, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(fasesDoAchado(t, "CARIE"), 1);

    // 2. The report editor from the templates tree, the findings view from
    // its ribbon: the plan's finding is marked there.
    QPointer<ReportEditorWindow> w;
    ReportPivexView* vista = abrirVistaDoModelo(t, w);
    ASSERT_TRUE(vista);
    QTableWidget* marcadas = vista->markedTable();
    ASSERT_TRUE(marcadas);
    ASSERT_EQ(marcadas->rowCount(), 1);
    EXPECT_EQ(marcadas->item(0, 2)->text(), QStringLiteral("CARIE"));
    EXPECT_EQ(marcadas->item(0, 1)->text(), QStringLiteral("Carie"));

    // 3. The odontogram as its loading shows it, an arrow of FR clicked on
    // tooth 21: a finding phase of the case, under the report root.
    ASSERT_TRUE(odontogramaDeTeste(vista, t.pastaCaso));
    Canvas* odonto = vista->odontogramCanvas();
    vista->reloadFromContext();
    ASSERT_EQ(marcadas->rowCount(), 1);
    vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    ASSERT_TRUE(ferramentaPivex(vista, 4));
    ferramentaPivex(vista, 4)->click();
    odonto->setDescription(QStringLiteral("FR"), QStringLiteral("Fratura de Raiz"), QColor(255, 0, 0));
    clicarOdontograma(odonto, {220, 80});
    ASSERT_EQ(marcadas->rowCount(), 2);
    QCoreApplication::processEvents();
    ASSERT_EQ(fasesDoAchado(t, "FR"), 1);
    const CFases* desenhada = nullptr;
    for (const CFases* f : t.j.dados()->fases()->fases)
        if (f && f->achado == QLatin1String("FR")) desenhada = f;
    ASSERT_TRUE(desenhada && desenhada->pai);
    EXPECT_TRUE(desenhada->pai->numero == 8999 || (desenhada->pai->pai && desenhada->pai->pai->numero == 8999))
        << "an item of the report root or its detail";
    const QString telas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/findings");
    ASSERT_TRUE(QDir().mkpath(telas));
    ASSERT_TRUE(w->grab().toImage().save(telas + QStringLiteral("/main-window-finding-drawn.png")));

    // 4. The arrow deleted in the view: the phase goes, the plan's other
    // finding stays.
    ferramentaPivex(vista, 0)->click();
    clicarOdontograma(odonto, {220, 95});
    ASSERT_EQ(odonto->selectedIndex(), 0);
    ASSERT_TRUE(pressionarNoFoco(odonto, Qt::Key_Delete));
    QCoreApplication::processEvents();
    EXPECT_EQ(marcadas->rowCount(), 1);
    EXPECT_EQ(fasesDoAchado(t, "FR"), 0);
    EXPECT_EQ(fasesDoAchado(t, "CARIE"), 1);
    w->close();
}

TEST(AchadosPivexJanela, ADescriptionAndTheArrowChosenInTheViewArmTheMainWindowsFindingsTool) {
    CasoComCatalogo caso;
    JanelaRelatorios& t = caso.t;
    CVolumeCTR* estudo = t.j.estudo();
    ASSERT_TRUE(estudo && estudo->cortes && estudo->cortes->editorDesenhos);
    CEditorDesenhos& editor = *estudo->cortes->editorDesenhos;

    QPointer<ReportEditorWindow> w;
    ReportPivexView* vista = abrirVistaDoModelo(t, w);
    ASSERT_TRUE(vista);
    // Tooth 21 with the selection tool, Fratura de Raiz clicked in the
    // descriptions, then the arrow button.
    armarFraturaNoDente21(vista, t.pastaCaso);
    ASSERT_FALSE(HasFailure());

    // The study's findings tool is armed with the view's state.
    EXPECT_EQ(estudo->descricaoChave, QStringLiteral("FR"));
    EXPECT_EQ(estudo->descricaoGrupo, QStringLiteral("D21"));
    EXPECT_EQ(estudo->descricaoNome, QStringLiteral("Dente 21"));
    EXPECT_EQ(editor.tagPendente, QStringLiteral("FR"));
    EXPECT_EQ(static_cast<std::uint32_t>(editor.cor), static_cast<std::uint32_t>(vista->toolColor().rgba()));
    EXPECT_EQ(editor.espessuraTexto, vista->toolsPanel()->thicknessSpin()->value());
    ASSERT_TRUE(CDicaFerramentaCursor::instancia());
    EXPECT_EQ(CDicaFerramentaCursor::instancia()->texto(), QStringLiteral("FR 21"));

    // A colour chosen in the view arms the study's tool in that colour.
    const QColor escolhida(30, 90, 240);
    const EscolhaCor anterior = definirEscolhaCor([&](const QColor&, QWidget*) { return escolhida; });
    QTest::mouseClick(vista->toolsPanel()->colorButton(), Qt::LeftButton);
    definirEscolhaCor(anterior);
    EXPECT_EQ(static_cast<std::uint32_t>(editor.cor), static_cast<std::uint32_t>(escolhida.rgba()));
    EXPECT_EQ(estudo->descricaoChave, QStringLiteral("FR"));

    // The selection tool hides the tip and arms nothing new.
    estudo->descricaoChave = QStringLiteral("marca");
    QTest::mouseClick(ferramentaPivex(vista, 0), Qt::LeftButton);
    EXPECT_TRUE(CDicaFerramentaCursor::instancia()->texto().isEmpty());
    EXPECT_EQ(estudo->descricaoChave, QStringLiteral("marca"));
    w->close();
}

namespace {

/// The report editor opened from the templates tree's "Laudo do paciente"
/// with the panel's Pivex button; the window, or null.
ReportEditorWindow* abrirPeloPivex(JanelaRelatorios& t) {
    t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabPan);
    for (int k = 0; k < t.templates()->topLevelItemCount(); ++k) t.templates()->topLevelItem(k)->setExpanded(true);
    t.clicar(itemTexto(t.templates(), QStringLiteral("Laudo do paciente")));
    auto* pivex = t.j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnPivex"));
    if (!pivex || !pivex->isVisible()) return nullptr;
    QTest::mouseClick(pivex, Qt::LeftButton);
    ReportEditorWindow* w = ReportEditorWindow::currentEditor();
    if (w) QTest::qWait(100);
    return w;
}

/// A drag across the axial pane as the windowing system gives it: a press,
/// moves with the button held, a release; then the events that follow.
void arrastarNoAxial(QUZ3dView& j, double de, double ate) {
    QWidget* pane = j.builderDoLado(kLadoAxial)->janelaVTK();
    ASSERT_TRUE(pane && pane->isVisible());
    const QPointF a(pane->width() * de, pane->height() * de), b(pane->width() * ate, pane->height() * ate);
    const auto enviar = [pane](QEvent::Type tipo, const QPointF& q, Qt::MouseButton botao, Qt::MouseButtons botoes) {
        QMouseEvent ev(tipo, q, QPointF(pane->mapToGlobal(q.toPoint())), botao, botoes, Qt::NoModifier);
        QApplication::sendEvent(pane, &ev);
    };
    enviar(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    for (int k = 1; k <= 5; ++k) enviar(QEvent::MouseMove, a + (b - a) * k / 5, Qt::NoButton, Qt::LeftButton);
    enviar(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
}

/// The Delete key in the axial pane, which removes its selected drawing.
void apagarNoAxial(QUZ3dView& j) {
    QWidget* pane = j.builderDoLado(kLadoAxial)->janelaVTK();
    QTest::keyClick(pane, Qt::Key_Delete);
    QCoreApplication::processEvents();
}

/// The viewer's drawings that carry the finding reference.
int desenhosDoAchado(JanelaRelatorios& t, const char* achado) {
    int n = 0;
    for (const CDesenho* d : t.estudo().cortes->editorDesenhos->desenhos)
        n += d && d->tag.trimmed().compare(QLatin1String(achado), Qt::CaseInsensitive) == 0;
    return n;
}

bool marcada(ReportPivexView* vista, const char* achado) {
    QTableWidget* marcadas = vista->markedTable();
    for (int r = 0; marcadas && r < marcadas->rowCount(); ++r)
        if (marcadas->item(r, 2) && marcadas->item(r, 2)->text() == QLatin1String(achado)) return true;
    return false;
}

/// The dynamic report's items row of the phase `id` deleted from its
/// context menu, answered through the scripted seam.
void excluirItemDoLaudo(JanelaRelatorios& t, std::int32_t id) {
    CfrmLaudoDinamico* form = abrirFormularioLaudo(t.j);
    ASSERT_TRUE(form);
    QTableWidget* itens = form->gradeItens();
    int linha = -1;
    for (int r = 0; r < itens->rowCount(); ++r)
        if (itens->item(r, 0) && itens->item(r, 0)->data(Qt::StatusTipRole).toString().toInt() == id) linha = r;
    ASSERT_GE(linha, 0) << "no row of phase " << id;
    t.r.roteiro.responderMenu([](QMenu* m) { return m->findChild<QAction*>(QStringLiteral("pExcluirItem")); });
    const QPoint p = itens->visualItemRect(itens->item(linha, 0)).center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, p, itens->viewport()->mapToGlobal(p));
    QCoreApplication::sendEvent(itens->viewport(), &e);
    QCoreApplication::processEvents();
}

/// The region phase the finding `achado` was filed under, or null.
const CFases* regiaoDoAchado(JanelaRelatorios& t, const char* achado) {
    for (const CFases* f : t.j.dados()->fases()->fases)
        if (f && f->achado == QLatin1String(achado)) return f->pai;
    return nullptr;
}

}  // namespace

TEST(AchadosPivexJanela, ThePivexButtonOfTheTemplatesPanelOpensTheReportStraightInTheFindingsView) {
    CasoComCatalogo caso;
    QPointer<ReportEditorWindow> w = abrirPeloPivex(caso.t);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->report()) << "the panel's report is open";
    EXPECT_TRUE(w->reportReference().contains(QStringLiteral("Laudo do paciente")))
        << w->reportReference().toStdString();
    EXPECT_TRUE(w->isVisible());
    auto* vista = qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget());
    ASSERT_TRUE(vista) << "the findings view, not the report page";
    EXPECT_TRUE(vista->isVisible());
    EXPECT_TRUE(w->ribbon()->isHidden());
    EXPECT_TRUE(w->menuBar()->isHidden());
    // The view is on the case's attendance and the case's report.
    EXPECT_EQ(QDir(vista->attendanceContext().patientFolder).canonicalPath(), QDir(caso.t.pastaCaso).canonicalPath());
    ASSERT_TRUE(vista->workingReport());
    // Its way back leads to the report page.
    emit vista->returnRequested();
    EXPECT_NE(w->pageStack()->currentWidget(), vista);
    EXPECT_FALSE(w->ribbon()->isHidden());
    w->close();
}

TEST(AchadosPivexJanela, AFindingDrawnOnTheAxialPaneReachesTheOpenViewAndRemovingItThereOrInTheReportTakesItOut) {
    CasoComCatalogo caso;
    JanelaRelatorios& t = caso.t;
    QPointer<ReportEditorWindow> w = abrirPeloPivex(t);
    ASSERT_TRUE(w);
    auto* vista = qobject_cast<ReportPivexView*>(w->pageStack()->currentWidget());
    ASSERT_TRUE(vista);
    armarFraturaNoDente21(vista, t.pastaCaso);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(t.estudo().descricaoChave, QStringLiteral("FR"));
    ASSERT_FALSE(marcada(vista, "FR"));

    // 1. An arrow dragged on the main window's axial pane: a drawing of the
    // finding there, and the view marks it on tooth 21.
    arrastarNoAxial(t.j, 0.4, 0.55);
    ASSERT_EQ(desenhosDoAchado(t, "FR"), 1);
    EXPECT_TRUE(marcada(vista, "FR"));
    EXPECT_TRUE(vista->regionFindings(QStringLiteral("D21")).contains(QStringLiteral("FR")));
    EXPECT_TRUE(vista->findingsHtml().contains(QStringLiteral("Fratura de Raiz")))
        << vista->findingsHtml().toStdString();
    EXPECT_EQ(fasesDoAchado(t, "FR"), 1) << "one finding phase, not one per notice";

    // 2. Deleted in the pane: the view drops it.
    apagarNoAxial(t.j);
    ASSERT_EQ(desenhosDoAchado(t, "FR"), 0);
    EXPECT_FALSE(marcada(vista, "FR"));
    EXPECT_TRUE(vista->regionFindings(QStringLiteral("D21")).isEmpty());
    EXPECT_EQ(t.j.achadosRemovidosEncaminhados(), QStringList{QStringLiteral("FR")});

    // 3. The removal left the views on the navigation tool: the view's
    // selection tool and its arrow again arm them, the finding is drawn
    // again, then its item is deleted in the dynamic report: its drawing
    // goes with the phase, and the view drops the finding.
    EXPECT_EQ(t.estudo().cortes->ferramentaAtual(), 2);
    QTest::mouseClick(ferramentaPivex(vista, 0), Qt::LeftButton);
    QTest::mouseClick(ferramentaPivex(vista, 4), Qt::LeftButton);
    ASSERT_EQ(t.estudo().cortes->ferramentaAtual(), 5) << "the arrow armed again";
    arrastarNoAxial(t.j, 0.3, 0.45);
    ASSERT_EQ(desenhosDoAchado(t, "FR"), 1);
    ASSERT_TRUE(marcada(vista, "FR"));
    const CFases* regiao = regiaoDoAchado(t, "FR");
    ASSERT_TRUE(regiao);
    excluirItemDoLaudo(t, regiao->numero);
    EXPECT_EQ(fasesDoAchado(t, "FR"), 0);
    EXPECT_EQ(desenhosDoAchado(t, "FR"), 0);
    EXPECT_FALSE(marcada(vista, "FR"));
    EXPECT_EQ(t.j.achadosRemovidosEncaminhados().count(QStringLiteral("FR")), 2);
    w->close();
}

TEST(AchadosPivexJanela, WithoutAReportEditorAFindingDrawnAndRemovedInThePaneTellsNobodyAndNothingFails) {
    CasoComCatalogo caso;
    JanelaRelatorios& t = caso.t;
    ASSERT_EQ(ReportEditorWindow::currentEditor(), nullptr);
    // The findings tool as the view's hook arms it.
    PivexToolState estado;
    estado.toolName = QStringLiteral("seta");
    estado.descriptionReference = QStringLiteral("FR");
    estado.regionReference = QStringLiteral("D21");
    estado.regionName = QStringLiteral("Dente 21");
    t.j.armarFerramentaPivex(estado);
    arrastarNoAxial(t.j, 0.4, 0.55);
    ASSERT_EQ(desenhosDoAchado(t, "FR"), 1);
    EXPECT_EQ(fasesDoAchado(t, "FR"), 1) << "the study keeps its finding phase";
    apagarNoAxial(t.j);
    EXPECT_EQ(desenhosDoAchado(t, "FR"), 0);
    arrastarNoAxial(t.j, 0.3, 0.45);
    const CFases* regiao = regiaoDoAchado(t, "FR");
    ASSERT_TRUE(regiao);
    excluirItemDoLaudo(t, regiao->numero);
    EXPECT_EQ(desenhosDoAchado(t, "FR"), 0);
    // Handed on to nobody: no window was made and no message shown.
    EXPECT_EQ(t.j.achadosRemovidosEncaminhados().count(QStringLiteral("FR")), 2);
    EXPECT_EQ(ReportEditorWindow::currentEditor(), nullptr);
    EXPECT_TRUE(t.r.roteiro.mostradas.isEmpty());
}
