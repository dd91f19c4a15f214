// Tried as a new user would, through the main window: "Novo Fator" from the
// records menu, a factor saved with two normal ranges entered in the normal
// values editor it opens, the ranges exported for the AI, and then
// "Selecionar Fatores" from the View menu picking the factor into the
// study's current evaluation, which is drawn in the 3D pane.
#include "ApoioPaineis.h"
#include "CliqueMenu.h"
#include "JanelaRelatorios.h"
#include "analysis/ApoioEditores.h"

#include "analysis/CfrmFatores.h"
#include "analysis/CfrmFatoresNormalidade.h"
#include "app/CamposFixos.h"
#include "app/ListasPontos.h"
#include "app/RegistroPonto.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatorios.h"
#include "stores/ListaRegistros.h"
#include "stores/RelatorioDetalhe.h"
#include "support/estudo/RegistrosAnalise.h"
#include "ui_QUZ3dView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <memory>

using namespace ozra::teste;

namespace {

/// The records menu, opened with its password (Alt+F8).
void abrirCadastros(JanelaRelatorios& t) {
    configuracaoGlobal()->gravarValor(QStringLiteral("SenhaCadastros"), QStringLiteral("segredo"), false);
    t.r.roteiro.responderTexto(true, QStringLiteral("segredo"));
    QTest::keyClick(&t.j, Qt::Key_F8, Qt::AltModifier);
    ASSERT_TRUE(t.j.ui->menuCadastros->isEnabled());
}

/// The landmark `id` of the catalogue, on disk and in the window's store,
/// and marked in the study at (x, y, z).
void marco(JanelaRelatorios& t, int id, const char* nome, double x, double y, double z) {
    Ponto* p = novoMarco(id, QString::fromLatin1(nome));
    ozra::binario::definirCampo(p->nome, QString::fromLatin1(nome), ozra::binario::Codificacao::Utf8);
    ASSERT_TRUE(CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(id), *p, true));
    CPontosPST* pontos = t.j.dados()->pontos();
    if (buscarPorIdLista(pontos->lista, id))
        delete p;  // read from the folder with the table
    else
        pontos->lista << p;
    auto* r = new RegistroPonto();
    r->id = id;
    r->x = x;
    r->y = y;
    r->z = z;
    t.estudo().pontos->lista1 << r;
}

template <class Janela>
Janela* unica(QWidget& pai, const QList<Janela*>& antes = {}) {
    for (Janela* j : pai.findChildren<Janela*>())
        if (!antes.contains(j)) return j;
    return nullptr;
}

}  // namespace

TEST(CaminhadaFatores, ANewUserAddsAFactorWithTwoRangesExportsItAndPicksItIntoTheEvaluation) {
    JanelaRelatorios t;
    abrirCadastros(t);
    QDir(caminhoDados(QStringLiteral("Fatores"))).removeRecursively();
    QDir(caminhoDados(QStringLiteral("FatoresNormalidade"))).removeRecursively();
    marco(t, 1, "Sela", 10, 10, 30);
    marco(t, 2, "Nasio", 40, 50, 34);

    // "Novo Fator": the editor over the window, on an empty table.
    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuCadastros"), QStringLiteral("actionNovo_Fator")));
    CfrmFatores* ed = unica<CfrmFatores>(t.j);
    ASSERT_TRUE(ed);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_FALSE(ed->emModoSelecao());
    EXPECT_TRUE(QFileInfo(caminhoDados(QStringLiteral("Fatores"))).isDir());
    EXPECT_EQ(ed->txtId->text(), QStringLiteral("1"));

    // A 3D line from Sela to Nasio.
    ed->txtNome->setText(QStringLiteral("Linha S-N"));
    ed->cmbTipo->setCurrentIndex(2);
    ed->cmbTipoCalculo->setCurrentIndex(37);
    EXPECT_FALSE(ed->cmbPonto[1]->isHidden());
    escolherDado(ed->cmbPonto[0], 1);
    escolherDado(ed->cmbPonto[1], 2);
    pressionar(ed->btnSalvar);
    ASSERT_TRUE(QFileInfo::exists(caminhoDados(QStringLiteral("Fatores/1.ftr"))));
    EXPECT_EQ(t.j.statusBar()->currentMessage(), QStringLiteral("Fatores: Registro salvo com sucesso!"));
    ASSERT_TRUE(buscarPorIdLista(t.j.dados()->fatores()->lista, 1)) << "the study's factor table has it";

    // "Normalidades": the normal values of this factor, two ranges.
    pressionar(ed->btnNormalidade);
    CfrmFatoresNormalidade* n = unica<CfrmFatoresNormalidade>(*ed);
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->cmbFatores->currentText(), QStringLiteral("Linha S-N"));
    const struct {
        const char* descricao;
        const char* de;
        const char* ate;
    } faixas[] = {{"Curta", "60", "70,5"}, {"Longa", "70,5", "90"}};
    for (const auto& f : faixas) {
        pressionar(n->btnNovo);
        n->txtDescricao->setPlainText(QLatin1String(f.descricao));
        n->txtIdadeIni->setText(QStringLiteral("6"));
        n->txtIdadeFim->setText(QStringLiteral("18"));
        n->txtValorIni->setText(QLatin1String(f.de));
        n->txtValorFim->setText(QLatin1String(f.ate));
        pressionar(n->btnSalvar);
        EXPECT_EQ(t.r.roteiro.mostradas.last().texto, QStringLiteral("Registro salvo com sucesso!"));
        EXPECT_EQ(t.r.roteiro.mostradas.last().titulo, QStringLiteral("Protocolo VOK"));
    }
    ASSERT_EQ(n->tableView->model()->rowCount(), 2);
    salvarTela(n, QStringLiteral("caminhada-normalidades.png"));
    pressionar(n->btnCancelar);
    EXPECT_FALSE(n->isVisible());

    // "Exportar AI": the factor with both ranges, for the AI.
    pressionar(ed->btnExportar);
    const QJsonDocument doc = QJsonDocument::fromJson(lerBytes(caminhoDados(QStringLiteral("normalidades.json"))));
    ASSERT_EQ(doc.array().size(), 1);
    const QJsonObject bloco = doc.array().at(0).toObject();
    EXPECT_EQ(bloco.value(QStringLiteral("nome")).toString(), QStringLiteral("Linha S-N"));
    const QJsonArray normais = bloco.value(QStringLiteral("normalidade")).toArray();
    ASSERT_EQ(normais.size(), 2);
    EXPECT_EQ(normais.at(0).toObject().value(QStringLiteral("valorFim")).toString(), QStringLiteral("70.5"));
    EXPECT_EQ(normais.at(1).toObject().value(QStringLiteral("descricao")).toString(), QStringLiteral("Longa"));
    salvarTela(ed, QStringLiteral("caminhada-fator.png"));
    pressionar(ed->btnCancelar);

    // The study's current evaluation, without rows yet.
    auto* avaliacao = new CRelatorios();
    avaliacao->id = 5;
    avaliacao->tipo = 1;
    ozra::binario::definirCampo(avaliacao->nome, QStringLiteral("Linhas"), ozra::binario::Codificacao::Utf8);
    t.estudo().adotarRelatorio(avaliacao);
    ASSERT_EQ(t.estudo().relatorioAtual, avaliacao);
    ASSERT_TRUE(t.estudo().desenhosAnalise3d.isEmpty());

    // "Selecionar Fatores": a new editor with the list only; a double-click
    // adds the factor to the evaluation and draws it; the window stays.
    const QList<CfrmFatores*> antes = t.j.findChildren<CfrmFatores*>();
    const int mensagens = t.r.roteiro.mostradas.size();
    ASSERT_TRUE(clicarMenu(t.j, QStringLiteral("menuExibir"), QStringLiteral("actionSelecionar_Fatores")));
    CfrmFatores* sel = unica<CfrmFatores>(t.j, antes);
    ASSERT_TRUE(sel);
    EXPECT_EQ(t.r.roteiro.mostradas.size(), mensagens) << "no 'not available' message";
    EXPECT_TRUE(sel->isVisible());
    EXPECT_TRUE(sel->emModoSelecao());
    ASSERT_EQ(sel->tabWidget->count(), 1);
    EXPECT_EQ(sel->tabWidget->widget(0), sel->tab_2);
    ASSERT_EQ(sel->tableView->model()->rowCount(), 1);
    duploCliqueLinha(sel->tableView, 0);
    ASSERT_EQ(avaliacao->detalhes.size(), 1);
    EXPECT_EQ(avaliacao->detalhes[0]->fator, 1);
    EXPECT_EQ(avaliacao->detalhes[0]->tipo, 0);
    EXPECT_EQ(t.estudo().relatorioAtual, avaliacao);
    ASSERT_EQ(t.estudo().desenhosAnalise3d.size(), 1) << "the line S-N is drawn";
    EXPECT_TRUE(sel->isVisible()) << "the window stays open";
    // A second pick: another row, drawn again from scratch.
    duploCliqueLinha(sel->tableView, 0);
    EXPECT_EQ(avaliacao->detalhes.size(), 2);
    EXPECT_EQ(t.estudo().desenhosAnalise3d.size(), 2) << "the old drawings were removed first";
    EXPECT_FALSE(QFileInfo::exists(caminhoDados(QStringLiteral("Relatorios/5.rel")))) << "nothing written";
    salvarTela(sel, QStringLiteral("caminhada-selecao.png"));

    // Without a current evaluation a double-click adds nothing.
    t.estudo().relatorioAtual = nullptr;
    duploCliqueLinha(sel->tableView, 0);
    EXPECT_EQ(avaliacao->detalhes.size(), 2);
    t.estudo().limparDesenhosAnalise();
}
