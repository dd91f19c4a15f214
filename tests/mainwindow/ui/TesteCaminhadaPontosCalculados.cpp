// Tried as a new user would, through the main window: the records menu
// unlocked, "Pontos Calculados" clicked, a calculated point added, the
// editor closed and opened again to find it; then "Variaveis" clicked, a
// variable added, and found again in a new editor.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CfrmPontosCalculados.h"
#include "analysis/CfrmVariavel.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "ui_QUZ3dView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>

using namespace ozra::teste;

namespace {

QString celula(const QAbstractItemModel* m, int linha, int coluna) {
    // A row or column outside the model gives an invalid index, which reads back as an empty
    // string, so callers assert the row count before reading a cell.
    return m->data(m->index(linha, coluna)).toString();
}

/// The editor of that class the last menu click opened over the window.
template <class Editor>
Editor* novoEditor(QWidget& janela, QList<Editor*>& vistos) {
    Editor* novo = nullptr;
    // Cancelling an editor only hides it, so earlier ones are still found among the window's
    // children and `vistos` has to rule them out. With several unseen editors, the last one found
    // wins. It is then remembered, so the next call skips it; when none is new, the result is null
    // and `vistos` stays as it was.
    for (Editor* e : janela.findChildren<Editor*>())
        if (!vistos.contains(e)) novo = e;
    if (novo) vistos << novo;
    return novo;
}

}  // namespace

TEST(CaminhadaPontosCalculados, ANewUserAddsACalculatedPointAndAVariableAndFindsThemAgain) {
    CConfiguracaoGlobal* c = prepararPaineis();
    RoteiroInstalado r;
    // Declared after the script, so the window is destroyed first, while the script is still
    // installed.
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    // The records menu opens with its password (Alt+F8).
    c->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
    // Queued before the key press, because the password is asked for and checked while the key is
    // handled.
    r.roteiro.responderTexto(true, QStringLiteral("segredo"));
    QTest::keyClick(&j, Qt::Key_F8, Qt::AltModifier);
    ASSERT_TRUE(j.ui->menuCadastros->isEnabled());

    // --- a calculated point
    QList<CfrmPontosCalculados*> calculados;
    // Counted after the unlock, so messages from unlocking are left out. The variable half
    // measures against this same count.
    const int mensagens = r.roteiro.mostradas.size();
    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuCadastros"), QStringLiteral("actionPontos_Calculados")));
    CfrmPontosCalculados* ed = novoEditor(j, calculados);
    ASSERT_TRUE(ed) << "the menu opens the editor, not the 'not available' message";
    EXPECT_EQ(r.roteiro.mostradas.size(), mensagens);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->parentWidget(), &j);
    EXPECT_EQ(ed->txtId->text(), QStringLiteral("1"));
    pressionar(ed->btnNovo);
    ed->txtNome->setText(QString::fromUtf8("Ponto médio A-B"));
    ed->txtSigla->setText(QStringLiteral("MAB"));
    escolherTexto(ed->cmbTipo, QString::fromUtf8("Ponto Médio"));
    pressionar(ed->btnSalvar);
    // The window's balloon: this server has no tray, so the status bar.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    // This save reports in the status bar and adds no message to the script, which the count after
    // the variable's save relies on.
    EXPECT_EQ(j.statusBar()->currentMessage(), QStringLiteral("Ponto Calculado: Registro salvo com sucesso!"));
    salvarTela(ed, QStringLiteral("caminhada-ponto-calculado.png"));
    pressionar(ed->btnCancelar);
    EXPECT_FALSE(ed->isVisible()) << "closing hides it";

    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuCadastros"), QStringLiteral("actionPontos_Calculados")));
    // `calculados` already holds the hidden first editor, so a menu click that merely showed it
    // again would give null here.
    CfrmPontosCalculados* outro = novoEditor(j, calculados);
    ASSERT_TRUE(outro) << "a new window each time";
    outro->tabWidget->setCurrentWidget(outro->tab_2);
    ASSERT_EQ(outro->tableView->model()->rowCount(), 1);
    EXPECT_EQ(celula(outro->tableView->model(), 0, 1), QString::fromUtf8("Ponto médio A-B"));
    // The list is checked by name only; the double-click loads the row into the fields, where the
    // abbreviation and the type can be compared. Index 1 is the place of "Ponto Médio" in the type
    // list.
    duploCliqueLinha(outro->tableView, 0);
    EXPECT_EQ(outro->txtSigla->text(), QStringLiteral("MAB"));
    EXPECT_EQ(outro->cmbTipo->currentIndex(), 1);
    salvarTela(outro, QStringLiteral("caminhada-ponto-calculado-reaberto.png"));
    pressionar(outro->btnCancelar);

    // --- a variable
    QList<CfrmVariavel*> variaveis;
    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuCadastros"), QStringLiteral("actionNova_Variavel")));
    CfrmVariavel* var = novoEditor(j, variaveis);
    ASSERT_TRUE(var);
    EXPECT_TRUE(var->isVisible());
    EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Variavel"))).isDir());
    pressionar(var->btnNovo);
    var->txtNome->setText(QStringLiteral("Idade"));
    var->txtTipo->setText(QStringLiteral("2"));
    pressionar(var->btnSalvar);
    // One more than before the first editor was opened: the variable's save shows a box, while
    // opening the editors and saving the point showed none.
    ASSERT_EQ(r.roteiro.mostradas.size(), mensagens + 1) << "the save's box, no 'not available' message";
    EXPECT_EQ(r.roteiro.mostradas.last().texto, QStringLiteral("Registro salvo com sucesso!"));
    salvarTela(var, QStringLiteral("caminhada-variavel.png"));
    pressionar(var->btnCancelar);

    ASSERT_TRUE(clicarMenu(j, QStringLiteral("menuCadastros"), QStringLiteral("actionNova_Variavel")));
    CfrmVariavel* outra = novoEditor(j, variaveis);
    ASSERT_TRUE(outra);
    // No double-click is needed here: a new variable editor opens with the saved record already in
    // its fields.
    EXPECT_EQ(outra->txtNome->text(), QStringLiteral("Idade"));
    EXPECT_EQ(outra->txtTipo->text(), QStringLiteral("2"));
    outra->tabWidget->setCurrentWidget(outra->tab_2);
    ASSERT_EQ(outra->tableView->model()->rowCount(), 1);
    EXPECT_EQ(celula(outra->tableView->model(), 0, 0), QStringLiteral("Idade"));
    salvarTela(outra, QStringLiteral("caminhada-variavel-reaberta.png"));
    // The list's type is spelled out because the pointers are of two different classes. Closing
    // the editors already hidden changes nothing; `outra` is the one still open.
    for (QWidget* w : std::initializer_list<QWidget*>{ed, outro, var, outra}) w->close();
}
