// Tried as a new user would, through the main window: "Novo Ponto" from the
// records menu, two landmark points saved, their sequences renumbered from
// the "Ferramentas" tab, the calculated points opened from their button,
// and the editor opened again from the menu to find both points.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CfrmPontos.h"
#include "analysis/CfrmPontosCalculados.h"
#include "app/ui/AbridoresJanelas.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "stores/CPontosPST.h"
#include "ui_QUZ3dView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

using namespace ozra::teste;

namespace {

/// A click on the tab that holds `pagina`.
void clicarAba(QTabWidget* abas, QWidget* pagina) {
    QTabBar* barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(abas->indexOf(pagina)).center());
    ASSERT_EQ(abas->currentWidget(), pagina);
}

CfrmPontos* abrirPeloMenu(QUZ3dView& j, const QList<CfrmPontos*>& abertos) {
    if (!clicarMenu(j, QStringLiteral("menuCadastros"), QStringLiteral("actionNovo_Ponto"))) return nullptr;
    for (CfrmPontos* e : j.findChildren<CfrmPontos*>())
        if (!abertos.contains(e)) return e;
    return nullptr;
}

std::int32_t sequenciaNoArquivo(int id) {
    return ozra::binario::lerI32(lerBytes(caminhoDados(QStringLiteral("Pontos/%1.pto").arg(id))).constData(), 564);
}

}  // namespace

TEST(CaminhadaPontos, ANewUserAddsTwoLandmarksRenumbersThemAndFindsThemAgain) {
    AmbienteEditores a;
    QUZ3dView j;
    const AbridoresJanelas registrados = abridoresJanelas();
    ASSERT_TRUE(mostrarJanela(j));
    // The calculated point editor as registered here: it records that it ran.
    QList<QPointer<QWidget>> calculados;
    abridoresJanelas().editorPontosCalculados = [&](QWidget* pai) -> QWidget* {
        auto* w = new QWidget(pai, Qt::Window);
        calculados << w;
        return w;
    };
    // The records menu opens with its password (Alt+F8).
    a.c->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
    a.r.roteiro.responderTexto(true, QStringLiteral("segredo"));
    QTest::keyClick(&j, Qt::Key_F8, Qt::AltModifier);
    ASSERT_TRUE(j.ui->menuCadastros->isEnabled());
    const int caixas = a.caixas().size();  // the unlock's own message
    QDir(caminhoDados(QStringLiteral("Pontos"))).removeRecursively();

    CfrmPontos* ed = abrirPeloMenu(j, {});
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->parentWidget(), &j);
    EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Pontos"))).isDir());
    EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Filtros"))).isDir());

    const QStringList nomes = {QStringLiteral("Porio"), QStringLiteral("Sela")};
    for (const QString& nome : nomes) {
        pressionar(ed->btnNovo);
        QTest::keyClicks(ed->txtNome, nome);
        QTest::keyClicks(ed->txtSigla, nome.left(1));
        pressionar(ed->btnSalvar);
        EXPECT_EQ(ed->lblMsg->text(), QStringLiteral("Registro salvo com sucesso!"));
    }
    ASSERT_EQ(ed->tableView->model()->rowCount(), 2);
    EXPECT_EQ(a.caixas().size(), caixas) << a.caixas().join(QStringLiteral(" | ")).toStdString();
    // Sequences as proposed: 1 and 2.
    EXPECT_EQ(sequenciaNoArquivo(1), 1);
    EXPECT_EQ(sequenciaNoArquivo(2), 2);

    clicarAba(ed->tabWidget, ed->tab_3);
    pressionar(ed->btnCorrigirSeq);
    EXPECT_EQ(sequenciaNoArquivo(1), 1);
    EXPECT_EQ(sequenciaNoArquivo(2), 11);
    salvarTela(ed, QStringLiteral("pontos-caminhada-ferramentas.png"));

    clicarAba(ed->tabWidget, ed->tabCadastro);
    pressionar(ed->btnCalculado);
    ASSERT_EQ(calculados.size(), 1);
    ASSERT_TRUE(calculados[0]);
    EXPECT_EQ(calculados[0]->parentWidget(), ed);
    EXPECT_TRUE(calculados[0]->isVisible());
    calculados[0]->close();

    pressionar(ed->btnCancelar);
    EXPECT_FALSE(ed->isVisible()) << "closing hides it";

    // Opened again: a new window lists both, the renumbered sequence shown.
    CfrmPontos* outro = abrirPeloMenu(j, {ed});
    ASSERT_TRUE(outro);
    clicarAba(outro->tabWidget, outro->tab_2);
    const QAbstractItemModel* m = outro->tableView->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), nomes[0]);
    EXPECT_EQ(m->data(m->index(1, 1)).toString(), nomes[1]);
    salvarTela(outro, QStringLiteral("pontos-caminhada-lista.png"));
    duploCliqueLinha(outro->tableView, 1);
    EXPECT_EQ(outro->txtNome->text(), nomes[1]);
    EXPECT_EQ(outro->txtSequencia->text(), QStringLiteral("11"));
    EXPECT_EQ(outro->txtSigla->text(), QStringLiteral("S"));
    // Both are offered as reference points of a drawing tool.
    EXPECT_EQ(textosCombo(outro->cmbPonto[0]), QStringList({"", nomes[0], nomes[1]}));
    salvarTela(outro, QStringLiteral("pontos-caminhada-reaberto.png"));
    abridoresJanelas() = registrados;
}

// The same walk's second half with the window's own registrations: the
// landmark editor's button opens the calculated point editor over it, where
// the midpoint of the two landmarks is added; the button opened again lists
// it, and the landmark list stays the two landmarks.
TEST(CaminhadaPontos, TheButtonOpensTheCalculatedPointsWhereAMidpointOfTheTwoLandmarksIsAdded) {
    AmbienteEditores a;
    QUZ3dView j;
    ASSERT_TRUE(mostrarJanela(j));
    a.c->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
    a.r.roteiro.responderTexto(true, QStringLiteral("segredo"));
    QTest::keyClick(&j, Qt::Key_F8, Qt::AltModifier);
    ASSERT_TRUE(j.ui->menuCadastros->isEnabled());
    QDir(caminhoDados(QStringLiteral("Pontos"))).removeRecursively();

    CfrmPontos* ed = abrirPeloMenu(j, {});
    ASSERT_TRUE(ed);
    const QStringList nomes = {QStringLiteral("Porio"), QStringLiteral("Sela")};
    for (const QString& nome : nomes) {
        pressionar(ed->btnNovo);
        QTest::keyClicks(ed->txtNome, nome);
        pressionar(ed->btnSalvar);
    }

    const auto abrirCalculados = [&](const QList<CfrmPontosCalculados*>& abertos) -> CfrmPontosCalculados* {
        clicarAba(ed->tabWidget, ed->tabCadastro);
        pressionar(ed->btnCalculado);
        for (CfrmPontosCalculados* c : ed->findChildren<CfrmPontosCalculados*>())
            if (!abertos.contains(c)) return c;
        return nullptr;
    };
    CfrmPontosCalculados* calc = abrirCalculados({});
    ASSERT_TRUE(calc) << "the button opens the calculated point editor, not the 'not available' message";
    EXPECT_EQ(calc->parentWidget(), ed);
    EXPECT_TRUE(calc->isVisible());
    EXPECT_EQ(calc->txtId->text(), QStringLiteral("3")) << "after the landmarks 1 and 2";
    pressionar(calc->btnNovo);
    QTest::keyClicks(calc->txtNome, QStringLiteral("Medio Porio-Sela"));
    escolherTexto(calc->cmbTipo, QString::fromUtf8("Ponto Médio"));
    escolherTexto(calc->cmbPonto1, nomes[0]);
    escolherTexto(calc->cmbPonto2, nomes[1]);
    pressionar(calc->btnSalvar);
    ASSERT_TRUE(QFileInfo::exists(caminhoDados(QStringLiteral("Pontos/3.pto"))));
    pressionar(calc->btnCancelar);

    CfrmPontosCalculados* outro = abrirCalculados({calc});
    ASSERT_TRUE(outro) << "a new window each time";
    outro->tabWidget->setCurrentWidget(outro->tab_2);
    const QAbstractItemModel* m = outro->tableView->model();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->data(m->index(0, 1)).toString(), QStringLiteral("Medio Porio-Sela"));
    duploCliqueLinha(outro->tableView, 0);
    EXPECT_EQ(outro->cmbPonto1->currentText(), nomes[0]);
    EXPECT_EQ(outro->cmbPonto2->currentText(), nomes[1]);
    salvarTela(outro, QStringLiteral("pontos-caminhada-calculado.png"));
    pressionar(outro->btnCancelar);

    // The landmark list holds the landmarks only.
    clicarAba(ed->tabWidget, ed->tab_2);
    EXPECT_EQ(ed->tableView->model()->rowCount(), 2);
}
