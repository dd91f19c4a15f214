// Tried as a new user would, through the main window: "Novo Relatorio" from
// the records menu, an evaluation and two detail rows saved, the editor
// closed and opened again, and the evaluation chosen with a study open
// opening the factors window.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "JanelaRelatorios.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CFrmRelatorioFatores.h"
#include "analysis/CfrmRelatorios.h"
#include "analysis/CfrmRelatoriosDetalhe.h"
#include "panels/CAvaliacaoWidget.h"
#include "stores/CBuildPST.h"
#include "ui_QUZ3dView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

using namespace ozra::teste;

namespace {

QString celula(const QAbstractItemModel* m, int linha, int coluna) {
    return m->data(m->index(linha, coluna)).toString();
}

}  // namespace

TEST(CaminhadaAvaliacoes, ANewUserDefinesAnEvaluationWithTwoRowsAndOpensItOnTheStudy) {
    JanelaRelatorios t;
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // The records menu opens with its password (Alt+F8).
    c->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
    t.r.roteiro.responderTexto(true, QStringLiteral("segredo"));
    QTest::keyClick(&t.j, Qt::Key_F8, Qt::AltModifier);
    ASSERT_TRUE(t.j.ui->menuCadastros->isEnabled());
    QDir(caminhoDados(QStringLiteral("Relatorios"))).removeRecursively();

    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuCadastros"), QStringLiteral("actionNovo_Relatorio")));
    QList<CfrmRelatorios*> editores = t.j.findChildren<CfrmRelatorios*>();
    ASSERT_EQ(editores.size(), 1);
    CfrmRelatorios* ed = editores[0];
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->dados(), t.j.dados());
    EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Relatorios"))).isDir());

    pressionar(ed->btnNovo);
    const QString id = ed->txtId->text();
    ed->txtNome->setText(QString::fromUtf8("Análise do paciente"));
    pressionar(ed->btnSalvar);
    // The window's balloon: this server has no tray, so the status bar.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    EXPECT_EQ(t.j.statusBar()->currentMessage(), QString::fromUtf8("Avaliações: Registro salvo com sucesso!"));
    CfrmRelatoriosDetalhe* p = ed->detalhes();
    ASSERT_TRUE(p);
    for (const char* texto : {"Primeira linha", "Segunda linha"}) {
        pressionar(p->btnNovo);
        p->txtTexto->setPlainText(QLatin1String(texto));
        p->cmbTipo->setCurrentIndex(3);
        pressionar(p->btnSalvar);
    }
    EXPECT_EQ(p->tableView->model()->rowCount(), 2);
    salvarTela(ed, QStringLiteral("avaliacao-duas-linhas.png"));
    pressionar(ed->btnCancelar);
    EXPECT_FALSE(ed->isVisible()) << "closing hides it";

    // Reopened: a new window; the evaluation is found in its list.
    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuCadastros"), QStringLiteral("actionNovo_Relatorio")));
    editores = t.j.findChildren<CfrmRelatorios*>();
    ASSERT_EQ(editores.size(), 2);
    CfrmRelatorios* outra = editores[0] == ed ? editores[1] : editores[0];
    outra->tabWidget->setCurrentWidget(outra->tab_2);
    outra->txtBusca->setText(id);
    pressionar(outra->btnBusca);
    ASSERT_EQ(outra->tableView->model()->rowCount(), 1);
    duploCliqueLinha(outra->tableView, 0);
    EXPECT_EQ(outra->txtNome->text(), QString::fromUtf8("Análise do paciente"));
    ASSERT_TRUE(outra->detalhes());
    EXPECT_EQ(outra->detalhes()->tableView->model()->rowCount(), 2);
    EXPECT_EQ(celula(outra->detalhes()->tableView->model(), 1, 0), QStringLiteral("Segunda linha"));
    salvarTela(outra, QStringLiteral("avaliacao-reaberta.png"));

    // With the study open, choosing it in the evaluations panel opens the
    // factors window on its rows.
    const int mensagens = t.r.roteiro.mostradas.size();
    emit t.j.ui->widAvaliacao->signalSelecionaAvaliacaoId(id.toInt());
    QCoreApplication::processEvents();
    const QList<CFrmRelatorioFatores*> janelas = t.j.findChildren<CFrmRelatorioFatores*>();
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_TRUE(janelas[0]->isVisible());
    EXPECT_EQ(janelas[0]->modo(), 1);
    ASSERT_TRUE(janelas[0]->grdLista->model());
    EXPECT_EQ(janelas[0]->grdLista->model()->rowCount(), 2);
    EXPECT_EQ(t.r.roteiro.mostradas.size(), mensagens) << "no 'not available' message";
    salvarTela(janelas[0], QStringLiteral("avaliacao-no-estudo.png"));
}
