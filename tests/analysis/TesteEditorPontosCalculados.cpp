// The calculated point editor, driven through its buttons, lists and the
// list's menu as a user does: each point file ("Pontos/<id>.pto", the
// 928-byte point record of kind 1) is compared byte for byte with an image
// the test lays out from the record's offsets, with hostile texts; what a
// type enables follows its position in both interface languages; a write
// made to fail leaves the old file, the open study's table and the form as
// they were.
#include "ApoioEditores.h"

#include "analysis/CfrmPontosCalculados.h"
#include "app/CamposFixos.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "support/estudo/EstudoFalso.h"
#include "support/estudo/RegistrosAnalise.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <memory>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

constexpr int kTamanho = 928;

QString arquivoPto(int id) {
    return caminhoDados(QStringLiteral("Pontos/%1.pto").arg(id));
}

/// A point file written by the test: kind, group and sequence as given.
void gravarPonto(int id, const QString& nome, int tipo, int grupo = 0, int sequencia = 0, int tipoCalculo = 0) {
    Ponto p;
    p.id = id;
    ozra::binario::definirCampo(p.nome, nome, Codificacao::Utf8);
    p.tipo = tipo;
    p.grupo = grupo;
    p.sequencia = sequencia;
    p.tipoCalculo = tipoCalculo;
    ASSERT_TRUE(CPontosPST::salvarPonto(QStringLiteral("%1.pto").arg(id), p, true));
}

/// The landmarks and factors the lists offer: landmarks 5 and 6, factors 21
/// and 22.
void gravarCatalogo() {
    gravarPonto(5, QString::fromUtf8("Ápice & <A>"), 0);
    gravarPonto(6, QStringLiteral("Básio"), 0, 2);  // a "cef" landmark
    CFatoresPST fatores;
    for (const auto& [id, nome] : {std::pair<int, const char*>{21, "Plano Frankfurt"}, {22, "Plano \"V\" & <h>"}}) {
        std::unique_ptr<CPontoCalculado> f(novoFator(id, 19, {5, 6, 0}));
        ozra::binario::definirCampo(f->nome, QString::fromUtf8(nome), Codificacao::Utf8);
        ASSERT_TRUE(fatores.salvar(QStringLiteral("%1.ftr").arg(id), *f, true));
    }
}

/// The calculated point editor, shown.
struct Editor : AmbienteEditores {
    std::unique_ptr<CfrmPontosCalculados> j;

    explicit Editor(bool catalogo = true, const char* idioma = "pt-BR") {
        c->idioma = QLatin1String(idioma);
        if (catalogo) gravarCatalogo();
    }
    void abrir() {
        j = std::make_unique<CfrmPontosCalculados>();
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    int sucessos() const {
        int n = 0;
        for (const auto& b : ouvinte.baloes) n += b.mensagem == QLatin1String("Registro salvo com sucesso!");
        return n;
    }
};

/// A text of `bytes` UTF-8 bytes with quotes, "<", "&" and accents whose
/// last character before the field's end is two bytes wide, so a cut to
/// the field must step back over it.
QString textoHostil(const char* inicio, int campo, int bytes) {
    QString t = QString::fromUtf8(inicio);
    while (t.toUtf8().size() < campo - 2) t += QLatin1Char('x');
    t += QString::fromUtf8("ç");
    while (t.toUtf8().size() < bytes) t += QLatin1Char('y');
    return t;
}

QList<int> idsLista(const QAbstractItemModel* m) {
    QList<int> ids;
    for (int i = 0; m && i < m->rowCount(); ++i) ids << m->data(m->index(i, 0)).toInt();
    return ids;
}

std::int32_t i32Em(const QByteArray& b, int deslocamento) {
    return ozra::binario::lerI32(b.constData(), deslocamento);
}

}  // namespace

TEST(EditorPontosCalculados, NewThenSaveWritesTheRecordFileByteForByte) {
    Editor e;
    EstudoFalso estudo;  // a study is open while saving: its table gets the point
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    e.abrir();
    CfrmPontosCalculados& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmPontosCalculados"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Pontos Calculados"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_EQ(j.tabWidget->tabText(0), QStringLiteral("Cadastro"));
    EXPECT_EQ(j.tabWidget->tabText(1), QStringLiteral("Lista"));
    EXPECT_FALSE(j.isModal());
    EXPECT_FALSE(j.txtId->isEnabled());
    // No calculated point yet: a fresh record with the id after the landmarks.
    EXPECT_EQ(j.txtId->text(), QStringLiteral("7"));
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_EQ(j.tableView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_TRUE(j.tableView->isColumnHidden(2)) << "the list shows the id and the name";
    // The form's own captions, every input enabled.
    EXPECT_EQ(j.lblAux1->text(), QStringLiteral("mm  x :"));
    EXPECT_EQ(j.lblAux2->text(), QStringLiteral("mm y:"));
    EXPECT_EQ(j.lblAux3->text(), QStringLiteral("mm z:"));
    for (QWidget* w : std::initializer_list<QWidget*>{j.cmbPonto1, j.cmbPonto2, j.cmbPonto3, j.cmbPonto4, j.cmbFator1,
                                                      j.txtAux1, j.txtAux2, j.txtAux3, j.txtSx, j.txtSy, j.txtSz})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The lists: every point of either kind, every factor, each after an
    // empty entry and sorted by text.
    EXPECT_EQ(textosCombo(j.cmbPonto1), QStringList({"", QStringLiteral("Básio"), QString::fromUtf8("Ápice & <A>")}));
    EXPECT_EQ(j.cmbPonto1->itemData(0).toInt(), 0);
    EXPECT_EQ(textosCombo(j.cmbFator1), QStringList({"", "Plano \"V\" & <h>", "Plano Frankfurt"}));
    EXPECT_EQ(j.cmbTipo->count(), 14);
    EXPECT_EQ(j.cmbTipo->itemText(1), QString::fromUtf8("Ponto Médio"));

    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("7"));
    const QString nome = textoHostil("\"Ponto\" <calc> & 'médio' ", 50, 60);
    const QString sigla = QString::fromUtf8("S\"<&>ãbcdefg");
    QString descricao = QString::fromUtf8("Descrição <b>\"x\"</b> & ");
    while (descricao.toUtf8().size() < 520) descricao += QString::fromUtf8("é");
    const QString sx = QString::fromUtf8("x<&\"é12345");  // 11 bytes: cut to 9
    j.txtNome->setText(nome);
    j.txtSigla->setText(sigla);
    j.txtDescricao->setPlainText(descricao);
    escolherTexto(j.cmbTipo, QStringLiteral("Ponto Perpendicular a uma linha"));
    escolherDado(j.cmbPonto1, 5);
    escolherDado(j.cmbPonto2, 6);
    escolherDado(j.cmbPonto3, 6);
    escolherDado(j.cmbPonto4, 5);
    escolherDado(j.cmbFator1, 21);  // not a factor type: not stored
    j.txtAux1->setText(QStringLiteral("1,5"));
    j.txtAux2->setText(QStringLiteral("-2.25"));
    j.txtAux3->setText(QStringLiteral("dez"));
    j.txtSx->setText(sx);
    j.txtSy->setText(QStringLiteral("1,5"));
    j.txtSz->setText(QStringLiteral(""));
    pressionar(j.btnSalvar);

    Imagem esperada(kTamanho);
    esperada.i32(0, 7)
        .bytes(4, cabeNoCampo(nome, 50))
        .bytes(54, cabeNoCampo(sigla, 10))
        .bytes(64, cabeNoCampo(descricao, 500))
        .i32(652, 1)  // tipo: calculated
        .i32(676, 5)
        .i32(680, 6)
        .i32(684, 6)
        .i32(688, 5)
        .i32(848, 0)  // the colour untouched: the invalid colour, model 0, alpha 65535
        .bytes(852, QByteArray("\xff\xff", 2))
        .f64(864, 1.5)
        .f64(872, -2.25)
        .i32(880, 4)  // tipoCalculo: the position
        .f64(888, 0)  // "dez" is no number
        .bytes(896, cabeNoCampo(sx, 10))
        .bytes(906, "1,5");  // the S texts are kept as typed
    const QByteArray gravado = lerBytes(arquivoPto(7));
    ASSERT_EQ(gravado.size(), kTamanho);
    EXPECT_EQ(gravado, esperada.b);
    EXPECT_EQ(cabeNoCampo(nome, 50).size(), 48) << "the cut stepped back over the two-byte character";
    EXPECT_FALSE(QFileInfo::exists(caminhoDados(QStringLiteral("Pontos/7.xml")))) << "no XML copy";

    // The list holds it and the form shows the first calculated point: it.
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({7}));
    EXPECT_EQ(j.txtId->text(), QStringLiteral("7"));
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8(cabeNoCampo(nome, 50)));
    EXPECT_EQ(j.txtAux1->text(), QStringLiteral("1.5"));
    EXPECT_EQ(j.cmbPonto3->currentData().toInt(), 6);
    // The point lists now offer it too.
    EXPECT_TRUE(textosCombo(j.cmbPonto1).contains(j.txtNome->text()));
    ASSERT_EQ(e.ouvinte.baloes.size(), 1);
    EXPECT_EQ(e.ouvinte.baloes[0].titulo, QStringLiteral("Ponto Calculado"));
    EXPECT_EQ(e.ouvinte.baloes[0].mensagem, QStringLiteral("Registro salvo com sucesso!"));
    EXPECT_EQ(e.ouvinte.baloes[0].chave, QStringLiteral("ltr.registroSalvo"));
    EXPECT_TRUE(e.caixas().isEmpty());
    // The open study's table holds the saved point.
    CPontosPST* tabela = estudo.dados->pontos();
    Ponto* noEstudo = buscarPorIdLista(tabela->lista, 7);
    ASSERT_TRUE(noEstudo);
    EXPECT_EQ(noEstudo->paraBytes(), esperada.b);
    salvarTela(&j, QStringLiteral("pontos-calculados-editor.png"));

    // Saved again from the list's own record: the study's entry is replaced,
    // not doubled.
    j.txtSigla->setText(QStringLiteral("S2"));
    pressionar(j.btnSalvar);
    int comId7 = 0;
    for (const Ponto* p : tabela->lista) comId7 += p->id == 7;
    EXPECT_EQ(comId7, 1);
    EXPECT_EQ(ozra::binario::textoCampo(buscarPorIdLista(tabela->lista, 7)->sigla, Codificacao::Utf8),
              QStringLiteral("S2"));
}

TEST(EditorPontosCalculados, TheFactorTypesStoreTheFactorInTheThirdPoint) {
    Editor e;
    e.abrir();
    CfrmPontosCalculados& j = *e.j;
    const struct {
        int tipo;
        const char* texto;
    } tipos[] = {{12, "Linha ao plano"}, {13, "Ponto Perpendicular Plano 1 pt 1 plano"}};
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.tipo);
        pressionar(j.btnNovo);
        const int id = j.txtId->text().toInt();
        j.txtNome->setText(QStringLiteral("Tipo %1").arg(t.tipo));
        escolherTexto(j.cmbTipo, QString::fromUtf8(t.texto));
        escolherDado(j.cmbPonto3, 5);
        escolherDado(j.cmbFator1, 22);
        pressionar(j.btnSalvar);
        const QByteArray b = lerBytes(arquivoPto(id));
        ASSERT_EQ(b.size(), kTamanho);
        EXPECT_EQ(i32Em(b, 880), t.tipo);
        EXPECT_EQ(i32Em(b, 684), 22) << "the factor's id, whatever cmbPonto3 shows";

        // Shown again from the list: the factor is selected, the third point
        // is on its empty entry.
        j.tabWidget->setCurrentWidget(j.tab_2);
        const int linha = idsLista(j.tableView->model()).indexOf(id);
        ASSERT_GE(linha, 0);
        duploCliqueLinha(j.tableView, linha);
        EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
        EXPECT_EQ(j.txtId->text().toInt(), id);
        EXPECT_EQ(j.cmbFator1->currentData().toInt(), 22);
        EXPECT_EQ(j.cmbPonto3->currentIndex(), 0);

        // Another type stores the third point's entry (the empty one): 0.
        escolherTexto(j.cmbTipo, QString::fromUtf8("Ponto Médio"));
        pressionar(j.btnSalvar);
        const QByteArray depois = lerBytes(arquivoPto(id));
        EXPECT_EQ(i32Em(depois, 880), 1);
        EXPECT_EQ(i32Em(depois, 684), 0);
    }
    // A point of another type shows the factor list on its empty entry.
    j.tabWidget->setCurrentWidget(j.tab_2);
    duploCliqueLinha(j.tableView, 0);
    EXPECT_EQ(j.cmbFator1->currentIndex(), 0);
}

TEST(EditorPontosCalculados, WhatATypeEnablesFollowsItsPositionInBothLanguages) {
    for (const char* idioma : {"pt-BR", "en-US"}) {
        SCOPED_TRACE(idioma);
        Editor e(true, idioma);
        e.abrir();
        CfrmPontosCalculados& j = *e.j;
        const bool ingles = QLatin1String(idioma) == QLatin1String("en-US");
        EXPECT_EQ(j.btnNovo->text(), ingles ? QStringLiteral("New") : QStringLiteral("Novo"));
        EXPECT_EQ(j.btnSalvar->text(), ingles ? QStringLiteral("Save") : QStringLiteral("Salvar"));
        EXPECT_EQ(j.btnCancelar->text(), ingles ? QStringLiteral("Close") : QStringLiteral("Fechar"));
        EXPECT_EQ(j.btnBusca->text(), ingles ? QStringLiteral("Search") : QStringLiteral("Buscar"));
        EXPECT_EQ(j.label_3->text(), ingles ? QStringLiteral("Description:") : QString::fromUtf8("Descrição :"));
        EXPECT_EQ(j.label_5->text(), QStringLiteral("Tipo :")) << "a caption without an English text";
        EXPECT_EQ(j.tableView->model()->headerData(1, Qt::Horizontal).toString(),
                  ingles ? QStringLiteral("Name") : QStringLiteral("Nome"));

        // The user goes through the types in this order; each row is what
        // the form shows after choosing it (by its text in the language).
        const struct {
            const char* portugues;
            const char* ingles;
            bool ponto3, ponto4;
            const char *aux1, *aux2, *aux3;
        } passos[] = {
            {"Angulo + x Graus", "Angle + x Degrees", false, false, "", "mm", "mm z:"},
            {"Linha ao plano", "Line to plane", true, false, "", "mm", "mm z:"},  // cmbPonto4 stays
            {"X(P1)", "X(P1)", true, false, "mm x", "mm y", "mm z"},
            {"Angulo + x Graus", "Angle + x Degrees", false, false, "", "mm", "mm z"},
            {"Ponto Médio", "Midpoint", true, true, "", "mm", "mm z"},  // the captions stay
            {"Linha ao plano", "Line to plane", true, true, "", "mm", "mm z"},
            {"Ponto 1/3 - 3/4 - %", "Ponto 1/3 - 3/4 - %", false, false, "%", "mm", "mm z"},
            {"Transferencia de Medida", "Measurement Transfer", true, true, "%", "mm", "mm z"},
            {"Reta tamanho definido", "Line with defined length", false, false, "%", "mm", "mm z"},
            {"Ponto Perpendicular Plano 1 pt 1 plano", "Point Perpendicular Plane 1 pt 1 plane", true, true, "%", "mm",
             "mm z"},
        };
        for (const auto& p : passos) {
            SCOPED_TRACE(p.portugues);
            escolherTexto(j.cmbTipo, QString::fromUtf8(ingles ? p.ingles : p.portugues));
            EXPECT_EQ(j.cmbPonto3->isEnabled(), p.ponto3);
            EXPECT_EQ(j.cmbPonto4->isEnabled(), p.ponto4);
            EXPECT_EQ(j.lblAux1->text(), QString::fromUtf8(p.aux1));
            EXPECT_EQ(j.lblAux2->text(), QString::fromUtf8(p.aux2));
            EXPECT_EQ(j.lblAux3->text(), QString::fromUtf8(p.aux3));
            for (QWidget* w : std::initializer_list<QWidget*>{j.txtAux1, j.txtAux2, j.txtAux3, j.cmbPonto1, j.cmbPonto2,
                                                              j.cmbFator1})
                EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        }
        // Saved under either language, the type is the position.
        pressionar(j.btnNovo);
        const int id = j.txtId->text().toInt();
        escolherTexto(j.cmbTipo, ingles ? QStringLiteral("Line to plane") : QStringLiteral("Linha ao plano"));
        pressionar(j.btnSalvar);
        EXPECT_EQ(i32Em(lerBytes(arquivoPto(id)), 880), 12);
        if (ingles) {
            escolherTexto(j.cmbTipo, QStringLiteral("Line to plane"));
            salvarTela(&j, QStringLiteral("pontos-calculados-ingles.png"));
        }
    }
}

TEST(EditorPontosCalculados, ASaveShowsTheFirstPointOfTheListOfCalculatedPointsOnly) {
    Editor e;
    gravarPonto(8, QStringLiteral("Primeiro"), 1, 0, 1);
    gravarPonto(9, QStringLiteral("Segundo"), 1, 0, 2);
    gravarPonto(10, QStringLiteral("Cef calculado"), 1, 2, 3);    // group 2: listed too
    gravarPonto(11, QStringLiteral("Tipo futuro"), 1, 0, 4, 20);  // a type the list does not know
    e.abrir();
    CfrmPontosCalculados& j = *e.j;
    // Only calculated points, by sequence; the form shows the first.
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({8, 9, 10, 11}));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Primeiro"));
    // Every point of either kind is offered as an input, itself included.
    EXPECT_EQ(j.cmbPonto1->count(), 1 + 6);
    for (const char* n : {"Primeiro", "Segundo", "Cef calculado", "Tipo futuro"})
        EXPECT_GE(j.cmbPonto2->findText(QLatin1String(n)), 0) << n;

    j.tabWidget->setCurrentWidget(j.tab_2);
    duploCliqueLinha(j.tableView, 1);
    ASSERT_EQ(j.txtNome->text(), QStringLiteral("Segundo"));
    j.txtNome->setText(QStringLiteral("Segundo editado"));
    pressionar(j.btnSalvar);
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Primeiro")) << "after a save, the first of the list";
    EXPECT_EQ(j.txtId->text(), QStringLiteral("8"));
    EXPECT_GE(j.cmbPonto1->findText(QStringLiteral("Segundo editado")), 0) << "the lists are refilled";

    // A type the list does not know shows no entry and is kept.
    j.tabWidget->setCurrentWidget(j.tab_2);
    duploCliqueLinha(j.tableView, 3);
    ASSERT_EQ(j.txtId->text(), QStringLiteral("11"));
    EXPECT_EQ(j.cmbTipo->currentIndex(), -1);
    pressionar(j.btnSalvar);
    EXPECT_EQ(i32Em(lerBytes(arquivoPto(11)), 880), 20);
}

TEST(EditorPontosCalculados, TheNextIdCountsEveryPointFile) {
    Editor e(false);
    e.abrir();
    CfrmPontosCalculados& j = *e.j;
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1")) << "an empty catalogue";
    EXPECT_EQ(j.cmbPonto1->count(), 1);
    EXPECT_EQ(j.cmbFator1->count(), 1);
    pressionar(j.btnSalvar);
    const QByteArray b = lerBytes(arquivoPto(1));
    ASSERT_EQ(b.size(), kTamanho);
    EXPECT_EQ(i32Em(b, 652), 1);
    // Landmarks up to 40 (not listed here) make the next id 41.
    gravarPonto(40, QStringLiteral("Marco 40"), 0);
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("41"));
}

TEST(EditorPontosCalculados, SearchDoubleClickAndDeleteActOnTheRowSeen) {
    Editor e;
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    gravarPonto(8, QString::fromUtf8("Ponto Ômega"), 1, 0, 1);
    gravarPonto(9, QStringLiteral("Gnatio calc"), 1, 0, 2);
    gravarPonto(12, QStringLiteral("OMEGA dois"), 1, 0, 3);
    e.abrir();
    CfrmPontosCalculados& j = *e.j;
    pressionar(j.btnSalvar);  // point 8 saved: it is in the study's table now
    ASSERT_TRUE(buscarPorIdLista(estudo.dados->pontos()->lista, 8));
    j.tabWidget->setCurrentWidget(j.tab_2);
    j.txtBusca->setText(QStringLiteral("omega"));
    pressionar(j.btnBusca);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({12})) << "ASCII letters ignore case";
    j.txtBusca->setText(QStringLiteral("9"));
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({9}));
    j.txtBusca->setText(QStringLiteral("5"));  // a landmark's id: not a calculated point
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>());
    j.txtBusca->setText(QString::fromUtf8("Ômega"));
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    ASSERT_EQ(idsLista(j.tableView->model()), QList<int>({8}));
    duploCliqueLinha(j.tableView, 0);
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8("Ponto Ômega"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);

    // Deleting the row seen: its file only; the list comes back whole.
    j.tabWidget->setCurrentWidget(j.tab_2);
    const QStringList oferecidas = excluirPeloMenu(e.r, j.tableView, 0);
    EXPECT_EQ(oferecidas, QStringList({"Excluir"}));
    EXPECT_FALSE(QFileInfo::exists(arquivoPto(8)));
    for (int id : {5, 6, 9, 12}) EXPECT_TRUE(QFileInfo::exists(arquivoPto(id))) << id;
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({9, 12}));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Gnatio calc"));
    EXPECT_EQ(j.cmbPonto1->findText(QString::fromUtf8("Ponto Ômega")), -1) << "the lists are refilled";
    EXPECT_TRUE(e.caixas().isEmpty()) << "no confirmation, no message";
    EXPECT_TRUE(buscarPorIdLista(estudo.dados->pontos()->lista, 8)) << "the study keeps the point";

    // The menu without choosing "Excluir" does nothing.
    excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("nada"));
    EXPECT_TRUE(QFileInfo::exists(arquivoPto(9)));
}

TEST(EditorPontosCalculados, AFailedWriteIsToldAndChangesNothing) {
    Editor e;
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    e.abrir();
    CfrmPontosCalculados& j = *e.j;
    j.txtNome->setText(QStringLiteral("Original"));
    escolherTexto(j.cmbTipo, QString::fromUtf8("Ponto Médio"));
    pressionar(j.btnSalvar);
    const QByteArray antes = lerBytes(arquivoPto(7));
    ASSERT_EQ(antes.size(), kTamanho);
    const QList<Ponto*> tabelaEstudo = estudo.dados->pontos()->lista;
    const int sucessos = e.sucessos();
    Ponto* registro = j.ponto();

    j.txtNome->setText(QStringLiteral("Alterado"));
    j.txtAux1->setText(QStringLiteral("99"));
    pressionarSemEspaco(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivoPto(7)), antes) << "the old file stays byte-identical";
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("não foi gravado"))) << e.caixas()[0].toStdString();
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("7.pto")));
    EXPECT_EQ(e.sucessos(), sucessos) << "no success text";
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Alterado")) << "the form keeps what was typed";
    EXPECT_EQ(j.txtAux1->text(), QStringLiteral("99"));
    EXPECT_EQ(j.ponto(), registro);
    EXPECT_EQ(registro->paraBytes(), antes) << "the record shared with the study is taken back";
    EXPECT_EQ(estudo.dados->pontos()->lista, tabelaEstudo);

    // In English the message says it in English.
    e.c->idioma = QStringLiteral("en-US");
    pressionarSemEspaco(j.btnSalvar);
    e.c->idioma = QStringLiteral("pt-BR");
    ASSERT_EQ(e.caixas().size(), 2);
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("was not written"))) << e.caixas()[1].toStdString();

    // A point file that cannot be removed (a folder stands at its path): told,
    // and the point stays listed.
    gravarPonto(30, QStringLiteral("Preso"), 1, 0, -1);
    j.tabWidget->setCurrentWidget(j.tab_2);
    pressionar(j.btnBusca);  // every calculated point, in file-name order
    ASSERT_EQ(idsLista(j.tableView->model()), QList<int>({30, 7}));
    ASSERT_TRUE(QFile::remove(arquivoPto(30)));
    ASSERT_TRUE(QDir().mkpath(arquivoPto(30) + QStringLiteral("/dentro")));
    excluirPeloMenu(e.r, j.tableView, 0);
    ASSERT_EQ(e.caixas().size(), 3);
    EXPECT_TRUE(e.caixas()[2].contains(QString::fromUtf8("não foi excluído"))) << e.caixas()[2].toStdString();
    EXPECT_TRUE(idsLista(j.tableView->model()).contains(30));
}
