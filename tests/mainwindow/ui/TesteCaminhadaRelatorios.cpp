// The reports tried as a new user would, in Portuguese and in English: the
// templates panel shows the three report groups, a report's button says
// that the report editor is not available, and a new finding made with the
// planning tree's "+" opens the phase dialog. The panel and the dialog are
// saved under the build folder's screenshots/relatorios/.
#include "JanelaRelatorios.h"

#include "panels/CPlanejamentoWidget.h"
#include "voice/ui/CfrmPesquisaDescricao.h"

#include <QDialog>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace ozra::teste;

namespace {

QString pastaCapturas() {
    const QString p = QStringLiteral(OZRA_BINARY_DIR "/screenshots/relatorios");
    QDir().mkpath(p);
    return p;
}

void caminhar(const char* idioma, const QStringList& grupos, const QString& indisponivel) {
    JanelaRelatorios t(QStringLiteral("Paciente 1"), idioma);
    const QString sufixo = QString::fromLatin1(idioma).left(2);
    // The report editor of this version: none.
    instalarEditorRelatorio({});
    CDescricao carie;
    carie.nome = QStringLiteral("Cárie");
    carie.referencia = QStringLiteral("CARIE");
    *t.j.dados()->descricoes() = {carie};
    gravarLayout(t.impressao("Ortho/Laudo.rel"), {"titulo"});
    gravarLayout(t.impressao("Ortho/Panoramica.rel"), {"[avulsas]/12.jpg"});
    gravarLayout(t.pastaCaso + "/Laudo do paciente.rel");
    t.j.carregarFases();

    // The templates panel: the three groups.
    t.j.ui->tabWidget->setCurrentWidget(t.j.ui->tabPan);
    EXPECT_EQ(topo(t.templates()), grupos);
    for (int k = 0; k < t.templates()->topLevelItemCount(); ++k) t.templates()->topLevelItem(k)->setExpanded(true);
    t.clicar(itemTexto(t.templates(), "Laudo"));
    QCoreApplication::processEvents();
    auto* editar = t.j.ui->widPanWidget->findChild<QToolButton*>(QStringLiteral("btnEditar"));
    ASSERT_TRUE(editar && editar->isVisible());
    EXPECT_TRUE(t.j.ui->widPanWidget->grab().save(pastaCapturas() + "/arvore-" + sufixo + ".png"));
    QTest::mouseClick(editar, Qt::LeftButton);
    ASSERT_EQ(t.r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(t.r.roteiro.mostradas[0].texto, indisponivel);

    // A new finding under the dynamic report: its row's "+" in the planning
    // tree, then the phase dialog.
    QToolButton* mais = t.botaoNovoAchado();
    ASSERT_TRUE(mais);
    bool visto = false;
    t.r.roteiro.responderDialogo([&](QDialog* d) {
        visto = true;
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        auto* pesquisa = d->findChild<CfrmPesquisaDescricao*>();
        EXPECT_TRUE(pesquisa);
        if (!pesquisa) return int(QDialog::Rejected);
        QTableWidget* g = pesquisa->gradeDescricoes();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 0)).center());
        d->findChild<QTextEdit*>(QStringLiteral("txtDialogoFase"))->setPlainText(QStringLiteral("Face oclusal"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(pastaCapturas() + "/dialogo-fase-" + sufixo + ".png"));
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(mais, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(visto);
    // The finding joined the plan under 8999, named by its description.
    CFases* nova = t.estudo().faseAtual;
    ASSERT_TRUE(nova && nova->pai);
    EXPECT_EQ(nova->pai->numero, 8999);
    EXPECT_EQ(nova->achado, QStringLiteral("CARIE"));
    EXPECT_EQ(nova->textoAnotacao(), QStringLiteral("Face oclusal"));
}

}  // namespace

TEST(CaminhadaRelatorios, EmPortugues) {
    caminhar("pt-BR", {"Relatorio Template", "Relatorio Paciente", "Imagens Capturadas"},
             QStringLiteral("O editor de relatórios não está disponível nesta versão."));
}

TEST(CaminhadaRelatorios, InEnglish) {
    caminhar("en-US", {"Report Templates", "Patient Reports", "Captured Images"},
             QStringLiteral("The report editor is not available in this version."));
}
