// The normal values editor, driven through its buttons, filter lists, rows
// and menu as a user does: each range file ("FatoresNormalidade/<id>.ftn",
// 1120 bytes) is compared byte for byte with an image laid out from the
// record's offsets, with hostile texts; the copies to the other sex and
// races, deleting the listed ranges, cloning a factor's ranges with the
// factor chosen through the question seam, and runs of copies that stop at
// the first write that fails.
#include "ApoioEditores.h"

#include "analysis/CfrmFatores.h"
#include "analysis/CfrmFatoresNormalidade.h"
#include "app/CamposFixos.h"
#include "app/ui/EscolhaCor.h"
#include "stores/CFatoresNormalidadePST.h"
#include "stores/CPontoCalculado.h"
#include "stores/FatorNormalidade.h"
#include "stores/ListagemPastas.h"
#include "stores/Raca.h"
#include "support/LimiteGravacao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <memory>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

constexpr int kNormalidade = 1120;

QString arquivoFtn(int id) {
    return caminhoDados(QStringLiteral("FatoresNormalidade/%1.ftn").arg(id));
}

void gravarFator(int id, const QString& nome) {
    CPontoCalculado f;
    f.id = id;
    ozra::binario::definirCampo(f.nome, nome, Codificacao::Utf8);
    gravarBytes(caminhoDados(QStringLiteral("Fatores/%1.ftr").arg(id)), f.paraBytes());
}

void gravarRaca(int id, const QString& nome) {
    Raca r;
    r.id = id;
    r.definirNome(nome);
    gravarBytes(caminhoDados(QStringLiteral("Raca/%1.rca").arg(id)), r.paraBytes());
}

/// A stored range of `fator` for (race, sex, table).
void gravarFaixa(int id, int fator, int raca, const char* sexo, int tabela, double de = 0, double ate = 0) {
    FatorNormalidade n;
    n.id = id;
    n.fator = fator;
    n.raca = raca;
    n.tabela = tabela;
    ozra::binario::definirCampo(n.sexo, QLatin1String(sexo), Codificacao::Utf8);
    n.valorInicio = de;
    n.valorFim = ate;
    gravarBytes(arquivoFtn(id), n.paraBytes());
}

/// What a range file holds: (factor, race, sex, table) and its id.
struct Chave {
    int id, fator, raca;
    QString sexo;
    int tabela;
    bool operator==(const Chave& o) const {
        return id == o.id && fator == o.fator && raca == o.raca && sexo == o.sexo && tabela == o.tabela;
    }
};

std::ostream& operator<<(std::ostream& s, const Chave& c) {
    return s << "{" << c.id << " f" << c.fator << " r" << c.raca << " " << c.sexo.toStdString() << " t" << c.tabela
             << "}";
}

/// Every range file of the folder, by id.
std::vector<Chave> chaves() {
    std::vector<Chave> r;
    CFatoresNormalidadePST m;
    for (const FatorNormalidade* n : m.lista)
        r.push_back({n->id, n->fator, n->raca, ozra::binario::textoCampo(n->sexo, Codificacao::Utf8), n->tabela});
    std::sort(r.begin(), r.end(), [](const Chave& a, const Chave& b) { return a.id < b.id; });
    return r;
}

int arquivos() {
    return listarArquivos(caminhoDados(QStringLiteral("FatoresNormalidade")), QStringLiteral("*")).size();
}

/// The editor over a catalogue: factors 1 "Alfa", 2 "Beta", 3 "Gama";
/// races 1 "Branca", 2 "Negra", 3 "Índia" (listed in that order).
struct Editor : AmbienteEditores {
    std::unique_ptr<CfrmFatoresNormalidade> j;
    EscolhaCor corAntes;
    explicit Editor(bool abrir = true) {
        corAntes = definirEscolhaCor([](const QColor&, QWidget*) { return QColor(200, 100, 50); });
        gravarFator(1, QStringLiteral("Alfa"));
        gravarFator(2, QStringLiteral("Beta"));
        gravarFator(3, QStringLiteral("Gama"));
        gravarRaca(1, QStringLiteral("Branca"));
        gravarRaca(2, QStringLiteral("Negra"));
        gravarRaca(3, QString::fromUtf8("Índia"));
        QDir().mkpath(caminhoDados(QStringLiteral("FatoresNormalidade")));
        if (abrir) abrirEditor();
    }
    ~Editor() { definirEscolhaCor(corAntes); }
    void abrirEditor() {
        j = std::make_unique<CfrmFatoresNormalidade>();
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    /// The box messages titled "Protocolo VOK".
    QStringList avisos() const {
        QStringList t;
        for (const auto& m : r.roteiro.mostradas)
            if (m.titulo == QLatin1String("Protocolo VOK")) t << m.texto;
        return t;
    }
};

QString descricaoHostil() {
    QString d = QString::fromUtf8("Classe \"I\" <b>&amp;</b> é\nsegunda linha ");
    while (d.toUtf8().size() < 520) d += QString::fromUtf8("ç");
    return d;
}

}  // namespace

TEST(EditorNormalidades, NewThenSaveWritesTheRangeFileByteForByte) {
    Editor e;
    CfrmFatoresNormalidade& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmFatoresNormalidade"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Normalidade"));
    // Every factor and race by name, no empty entry, the first chosen.
    EXPECT_EQ(textosCombo(j.cmbFatores), QStringList({"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(textosCombo(j.cmbRaca), QStringList({"Branca", "Negra", QString::fromUtf8("Índia")}));
    EXPECT_EQ(textosCombo(j.cmbSexo), QStringList({"Masculino", "Feminino"}));
    EXPECT_EQ(textosCombo(j.cmbTabela), QStringList({QString::fromUtf8("Padrão"), "Michigan"}));
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_FALSE(j.groupBox->isEnabled()) << "details disabled until a row or Novo";
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    EXPECT_EQ(j.tableView->columnWidth(1), 280);

    pressionar(j.btnNovo);
    EXPECT_TRUE(j.groupBox->isEnabled());
    escolherDado(j.cmbFatores, 2);
    escolherDado(j.cmbRaca, 3);
    j.cmbTabela->setCurrentIndex(1);
    const QString descricao = descricaoHostil();
    j.txtDescricao->setPlainText(descricao);
    j.txtIdadeIni->setText(QStringLiteral("7,5"));
    j.txtIdadeFim->setText(QStringLiteral("12"));
    j.txtValorIni->setText(QStringLiteral("-1,25"));
    j.txtValorFim->setText(QStringLiteral("nada"));
    const QString variacao = QString::fromUtf8("+-2 \"graus\" <é> extra longa");
    const QString normal = QString::fromUtf8("Normal & <ok> ééééé");
    j.txtVariacao->setText(variacao);
    j.txtNormal->setText(normal);
    j.txtCodigo->setText(QStringLiteral("42"));
    pressionar(j.btnCor);
    pressionar(j.btnSalvar);

    Imagem r(kNormalidade);
    r.i32(0, 1)
        .i32(4, 2)
        .bytes(8, "Masculino")
        .i32(20, 1)
        .i32(24, 3)
        .i32(28, 1)
        .bytes(32, QByteArray("\xff\xff", 2) + QByteArray(1, char(200)) + QByteArray(1, char(200)) +
                       QByteArray(1, char(100)) + QByteArray(1, char(100)) + QByteArray(1, char(50)) +
                       QByteArray(1, char(50)))
        .bytes(44, cabeNoCampo(descricao, 500))
        .f64(544, 7.5)
        .f64(552, 12)
        .f64(560, -1.25)
        .f64(568, 0)
        .bytes(576, cabeNoCampo(variacao, 20))
        .bytes(596, cabeNoCampo(normal, 20))
        .i32(616, 42);
    const QByteArray gravado = lerBytes(arquivoFtn(1));
    ASSERT_EQ(gravado.size(), kNormalidade);
    EXPECT_EQ(gravado, r.b);
    EXPECT_EQ(gravado.mid(620), QByteArray(500, '\0'));
    ASSERT_EQ(e.avisos(), QStringList({"Registro salvo com sucesso!"}));
    EXPECT_TRUE(e.ouvinte.baloes.isEmpty()) << "a message box, not the tray";
    // Listed under its filters and shown again, as stored.
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1}));
    EXPECT_EQ(j.txtDescricao->toPlainText().toUtf8(), cabeNoCampo(descricao, 500));
    EXPECT_EQ(j.txtValorFim->text(), QStringLiteral("0"));
    EXPECT_EQ(j.txtIdadeIni->text(), QStringLiteral("7.5"));
    EXPECT_EQ(j.tableView->model()->data(j.tableView->model()->index(0, 3)).toString(),
              QString::fromUtf8(cabeNoCampo(variacao, 20)));
    salvarTela(&j, QStringLiteral("normalidade-editor.png"));
    // Another sex lists nothing, and a new record is shown.
    j.cmbSexo->setCurrentIndex(1);
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("2"));
}

TEST(EditorNormalidades, BothBoxesAndThreeRacesWriteSixFilesInOneSave) {
    Editor e;
    CfrmFatoresNormalidade& j = *e.j;
    escolherDado(j.cmbFatores, 1);
    escolherDado(j.cmbRaca, 2);
    pressionar(j.btnNovo);
    j.txtDescricao->setPlainText(QStringLiteral("Faixa"));
    j.ckbSexoOposto->setChecked(true);
    j.ckbTodasRacas->setChecked(true);
    pressionar(j.btnSalvar);
    // The record, its opposite-sex copy, then each other race in the race
    // list's order (by id) with a same-sex and an opposite-sex copy, under
    // consecutive ids.
    const std::vector<Chave> esperado = {
        {1, 1, 2, "Masculino", 0}, {2, 1, 2, "Feminino", 0},  {3, 1, 1, "Masculino", 0},
        {4, 1, 1, "Feminino", 0},  {5, 1, 3, "Masculino", 0}, {6, 1, 3, "Feminino", 0},
    };
    EXPECT_EQ(chaves(), esperado);
    EXPECT_EQ(e.avisos(), QStringList({"Registro salvo com sucesso!"}));
    EXPECT_TRUE(j.ckbSexoOposto->isChecked()) << "the boxes stay as they are";

    // Saving the listed record again with only the opposite sex checked
    // rewrites it and adds one more copy.
    j.ckbTodasRacas->setChecked(false);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({1}));
    clicarLinha(j.tableView, 0);
    pressionar(j.btnSalvar);
    EXPECT_EQ(arquivos(), 7);
    EXPECT_EQ(chaves().back(), (Chave{7, 1, 2, "Feminino", 0}));
}

TEST(EditorNormalidades, ASexNotBeginningWithMCopiesAsMasculino) {
    Editor e(false);
    gravarFaixa(1, 1, 1, "Feminino", 0, 1, 2);
    gravarFaixa(2, 1, 1, "Feminino", 0, 3, 4);
    gravarFaixa(3, 1, 1, "Masculino", 0);
    e.abrirEditor();
    CfrmFatoresNormalidade& j = *e.j;
    j.cmbSexo->setCurrentIndex(1);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 2}));
    const QStringList oferecidas = excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("Copiar para sexo oposto"));
    EXPECT_EQ(oferecidas, QStringList({"Excluir", "Excluir todas", "Copiar para sexo oposto"}));
    const std::vector<Chave> todos = chaves();
    ASSERT_EQ(todos.size(), 5u);
    EXPECT_EQ(todos[3], (Chave{4, 1, 1, "Masculino", 0}));
    EXPECT_EQ(todos[4], (Chave{5, 1, 1, "Masculino", 0}));
    // Every field but the sex and the id is the source's.
    const QByteArray fonte = lerBytes(arquivoFtn(2)), copia = lerBytes(arquivoFtn(5));
    EXPECT_EQ(copia.mid(20), fonte.mid(20));
    EXPECT_EQ(copia.mid(4, 4), fonte.mid(4, 4));
    EXPECT_TRUE(e.avisos().isEmpty()) << "no message";
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 2})) << "listed again: the copies are another sex";
}

TEST(EditorNormalidades, ExcluirTodasRemovesExactlyTheListedRanges) {
    Editor e(false);
    gravarFaixa(1, 1, 1, "Masculino", 0);
    gravarFaixa(2, 1, 1, "Masculino", 0);
    gravarFaixa(3, 1, 1, "Feminino", 0);   // other sex
    gravarFaixa(4, 1, 2, "Masculino", 0);  // other race
    gravarFaixa(5, 1, 1, "Masculino", 1);  // other table
    gravarFaixa(6, 2, 1, "Masculino", 0);  // other factor
    gravarFaixa(7, 1, 1, "Masculino", 0);
    e.abrirEditor();
    CfrmFatoresNormalidade& j = *e.j;
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 2, 7}));
    excluirPeloMenu(e.r, j.tableView, 1, QStringLiteral("Excluir todas"));
    for (int id : {1, 2, 7}) EXPECT_FALSE(QFileInfo::exists(arquivoFtn(id))) << id;
    for (int id : {3, 4, 5, 6}) EXPECT_TRUE(QFileInfo::exists(arquivoFtn(id))) << id;
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_TRUE(e.caixas().isEmpty()) << "no confirmation";

    // "Excluir" removes the row clicked, and nothing without a current row.
    j.cmbTabela->setCurrentIndex(1);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({5}));
    ASSERT_FALSE(j.tableView->currentIndex().isValid());
    e.r.roteiro.responderMenu([](QMenu* menu) { return menu->actions().value(0); });
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(j.tableView->viewport(), &evento);
    EXPECT_TRUE(QFileInfo::exists(arquivoFtn(5))) << "\"Excluir\" without a current row";
    excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("Excluir"));
    EXPECT_FALSE(QFileInfo::exists(arquivoFtn(5)));
    EXPECT_EQ(arquivos(), 3);
}

TEST(EditorNormalidades, CloningCopiesEveryRangeOfTheFactorOntoTheChosenOne) {
    Editor e(false);
    gravarFaixa(1, 1, 1, "Masculino", 0, 80, 84);
    gravarFaixa(2, 1, 2, "Feminino", 1, 70, 75);  // another race, sex and table
    gravarFaixa(3, 2, 1, "Masculino", 0);         // another factor
    e.abrirEditor();
    CfrmFatoresNormalidade& j = *e.j;

    // An empty list: told, nothing written, nothing asked.
    escolherDado(j.cmbFatores, 3);
    pressionar(j.btnClone);
    EXPECT_EQ(e.avisos(), QStringList({"Este fator nao possui normalidades!"}));
    EXPECT_TRUE(e.r.roteiro.itensPedidos.isEmpty());
    EXPECT_EQ(arquivos(), 3);

    // Cancelled: nothing.
    escolherDado(j.cmbFatores, 1);
    e.r.roteiro.responderItem(false, QString());
    pressionar(j.btnClone);
    ASSERT_EQ(e.r.roteiro.itensPedidos.size(), 1);
    const auto& pedido = e.r.roteiro.itensPedidos[0];
    EXPECT_EQ(pedido.titulo, QStringLiteral("Selecione o fator"));
    EXPECT_EQ(pedido.rotulo, QStringLiteral("Fator: "));
    EXPECT_EQ(pedido.itens, QStringList({"Alfa", "Beta", "Gama"}));
    EXPECT_EQ(pedido.atual, 1) << "the second name preselected";
    EXPECT_FALSE(pedido.editavel);
    EXPECT_EQ(pedido.pai, &j);
    EXPECT_EQ(arquivos(), 3);

    // Onto "Gama": both ranges of Alfa, of every race, sex and table.
    e.r.roteiro.responderItem(true, QStringLiteral("Gama"));
    pressionar(j.btnClone);
    std::vector<Chave> todos = chaves();
    ASSERT_EQ(todos.size(), 5u);
    EXPECT_EQ(todos[3], (Chave{4, 3, 1, "Masculino", 0}));
    EXPECT_EQ(todos[4], (Chave{5, 3, 2, "Feminino", 1}));
    EXPECT_EQ(lerBytes(arquivoFtn(5)).mid(8), lerBytes(arquivoFtn(2)).mid(8)) << "every other field equal";
    EXPECT_EQ(e.avisos().last(), QStringLiteral("Fator clonado com sucesso!"));
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1})) << "the list is not filtered again";

    // Onto the same factor: its ranges duplicated under new ids.
    e.r.roteiro.responderItem(true, QStringLiteral("Alfa"));
    pressionar(j.btnClone);
    todos = chaves();
    ASSERT_EQ(todos.size(), 7u);
    EXPECT_EQ(todos[5], (Chave{6, 1, 1, "Masculino", 0}));
    EXPECT_EQ(todos[6], (Chave{7, 1, 2, "Feminino", 1}));
}

TEST(EditorNormalidades, ARunOfCopiesStopsAtTheFirstFailedWriteNamingTheFilesWritten) {
    Editor e;
    CfrmFatoresNormalidade& j = *e.j;
    escolherDado(j.cmbRaca, 1);
    pressionar(j.btnNovo);
    j.ckbSexoOposto->setChecked(true);
    j.ckbTodasRacas->setChecked(true);
    // The third file of the run cannot be written: a folder stands there.
    ASSERT_TRUE(QDir().mkpath(arquivoFtn(3)));
    pressionar(j.btnSalvar);
    EXPECT_TRUE(QFileInfo(arquivoFtn(1)).isFile());
    EXPECT_TRUE(QFileInfo(arquivoFtn(2)).isFile());
    EXPECT_EQ(arquivos(), 2) << "the run stopped: no copy after the failed one";
    const QStringList avisos = e.caixas();
    ASSERT_EQ(avisos.size(), 1) << "no success message";
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("3.ftn"))) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("1.ftn"))) << avisos[0].toStdString();
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("2.ftn"))) << avisos[0].toStdString();
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1})) << "listed again";

    // The same through the menu's copy and the clone.
    QDir(arquivoFtn(3)).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(arquivoFtn(4)));
    gravarFaixa(3, 1, 1, "Masculino", 0);
    j.cmbSexo->setCurrentIndex(1);
    j.cmbSexo->setCurrentIndex(0);
    ASSERT_EQ(idsDaLista(j.tableView->model()), QList<int>({1, 3}));
    excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("Copiar para sexo oposto"));
    ASSERT_EQ(e.caixas().size(), 2);
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("4.ftn")));
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("nenhum"))) << e.caixas()[1].toStdString();
    EXPECT_EQ(arquivos(), 3);
    e.r.roteiro.responderItem(true, QStringLiteral("Beta"));
    pressionar(j.btnClone);
    ASSERT_EQ(e.caixas().size(), 3);
    EXPECT_FALSE(e.caixas()[2].contains(QStringLiteral("clonado")));
    EXPECT_EQ(arquivos(), 3);

    // The range itself not written: told, the old file stays, no copy.
    QDir(arquivoFtn(4)).removeRecursively();
    clicarLinha(j.tableView, 0);
    const QByteArray antes = lerBytes(arquivoFtn(1));
    j.txtDescricao->setPlainText(QStringLiteral("alterada"));
    {
        LimiteGravacao limite(64);
        pressionar(j.btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivoFtn(1)), antes);
    EXPECT_EQ(arquivos(), 3);
    ASSERT_EQ(e.caixas().size(), 4);
    EXPECT_TRUE(e.caixas()[3].contains(QStringLiteral("1.ftn")));
    EXPECT_EQ(j.txtDescricao->toPlainText(), QStringLiteral("alterada")) << "the form keeps what was typed";
    EXPECT_TRUE(ozra::binario::textoCampo(j.registro()->descricao, Codificacao::Utf8).isEmpty())
        << "the record is taken back";
}

TEST(EditorNormalidades, OpenedForAnUnsavedFactorSelectsNothingAndASearchRefillsTheFactors) {
    Editor e(false);
    gravarFaixa(1, 1, 1, "Masculino", 0);
    e.abrirEditor();
    CfrmFatoresNormalidade& j = *e.j;
    j.setaFator(0);
    EXPECT_EQ(j.cmbFatores->currentIndex(), -1);
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    j.setaFator(1);
    EXPECT_EQ(j.cmbFatores->currentText(), QStringLiteral("Alfa"));
    EXPECT_EQ(idsDaLista(j.tableView->model()), QList<int>({1}));

    j.txtBusca->setText(QStringLiteral("et"));
    pressionar(j.btnBusca);
    EXPECT_EQ(textosCombo(j.cmbFatores), QStringList({"Beta"}));
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    j.txtBusca->setText(QStringLiteral("nenhum"));
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    EXPECT_EQ(j.cmbFatores->count(), 0);
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);

    // From the factor editor: its "Normalidades" opens one on its factor.
    CfrmFatores fatores;
    fatores.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fatores));
    ASSERT_EQ(fatores.registro()->id, 1);
    pressionar(fatores.btnNormalidade);
    const QList<CfrmFatoresNormalidade*> abertas = fatores.findChildren<CfrmFatoresNormalidade*>();
    ASSERT_EQ(abertas.size(), 1);
    EXPECT_TRUE(abertas[0]->isVisible());
    EXPECT_EQ(abertas[0]->cmbFatores->currentText(), QStringLiteral("Alfa"));
    EXPECT_EQ(idsDaLista(abertas[0]->tableView->model()), QList<int>({1}));
    // For a new, unsaved factor: none selected.
    pressionar(fatores.btnNovo);
    pressionar(fatores.btnNormalidade);
    const QList<CfrmFatoresNormalidade*> outras = fatores.findChildren<CfrmFatoresNormalidade*>();
    ASSERT_EQ(outras.size(), 2);
    CfrmFatoresNormalidade* nova = outras[0] == abertas[0] ? outras[1] : outras[0];
    EXPECT_EQ(nova->cmbFatores->currentIndex(), -1);
    EXPECT_EQ(nova->tableView->model()->rowCount(), 0);
}
