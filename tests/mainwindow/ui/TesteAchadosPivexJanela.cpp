// The findings of the case between the main window and the findings view,
// on the phantom study: a finding marked in the planning tree's report
// root appears in the view's "Marcadas" list once the report editor is
// opened from the templates tree and the view from its ribbon; a finding
// drawn on the odontogram becomes a finding phase of the case, and
// deleting it in the view takes that phase away again.
#include "VistaPivexJanela.h"

#include "app/ui/CDicaFerramentaCursor.h"
#include "app/ui/EscolhaCor.h"
#include "drawings/CEditorDesenhos.h"
#include "findings/ui/ReportPivexDescriptionsPanel.h"
#include "findings/ui/ReportPivexToolsPanel.h"
#include "views/slices/CCortesMPR.h"

#include "findings/ui/ReportPivexAnnotationCanvas.h"
#include "findings/ui/ReportPivexView.h"
#include "panels/CPlanejamentoWidget.h"
#include "reports/ui/ReportEditorWindow.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "stores/CPlanoTratamento.h"
#include "support/JanelaAtiva.h"
#include "voice/ui/CfrmPesquisaDescricao.h"

#include "findings/ui/RegioesTeste.h"

#include <QDialog>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

void catalogos(JanelaRelatorios& t) {
    catalogosPivex(t, {{"CARIE", "Carie"}, {"FR", "Fratura de Raiz"}});
}

/// The phantom case with the catalogue on both sides and the patient's
/// report template, the editor opened through the real request.
struct CasoComCatalogo {
    AvisoEsperado aviso{QStringLiteral("propagateSizeHints")};
    JanelaRelatorios t{QStringLiteral("Paciente 1"), "en-US"};
    CasoComCatalogo() {
        instalarEditorRelatorio(&ReportEditorWindow::executarPedido);
        catalogos(t);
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
    Canvas* odonto = vista->odontogramCanvas();
    odonto->setRegions(arvoreTeste());
    ASSERT_TRUE(odonto->loadImage(gravarFigura(t.pastaCaso), vista->attendanceContext().odontogramAnnotationsFile));
    odonto->setZoom(100);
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
    ASSERT_TRUE(ativarJanela(w));
    odonto->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(odonto, Qt::Key_Delete);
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
    Canvas* odonto = vista->odontogramCanvas();
    odonto->setRegions(arvoreTeste());
    ASSERT_TRUE(odonto->loadImage(gravarFigura(t.pastaCaso), vista->attendanceContext().odontogramAnnotationsFile));
    odonto->setZoom(100);
    vista->findChild<QDockWidget*>(QStringLiteral("pivexDockTools"))->raise();
    QTest::qWait(20);

    // Tooth 21 with the selection tool, Fratura de Raiz clicked in the
    // descriptions, then the arrow button.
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
