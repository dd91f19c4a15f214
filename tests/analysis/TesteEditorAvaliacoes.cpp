// The evaluation editor and its detail panel, driven through their buttons,
// lists and the list's menu as a user does: each record file is compared
// byte for byte with an image the test lays out from the offsets of the
// evaluation file ("Relatorios/<id>.rel": the 600-byte record, an int32 row
// count, the 752-byte rows), with hostile texts; writes made to fail leave
// the old file, the open study's table and the form as they were.
#include "ApoioEditores.h"

#include "analysis/CfrmRelatorios.h"
#include "analysis/CfrmRelatoriosDetalhe.h"
#include "analysis/FormularioTabela.h"
#include "app/CamposFixos.h"
#include "app/ui/EscolhaCor.h"
#include "stores/CBuildPST.h"
#include "stores/CFatoresPST.h"
#include "stores/CPontosPST.h"
#include "stores/CRelatoriosDetalhePST.h"
#include "stores/CRelatoriosPST.h"
#include "stores/RelatorioDetalhe.h"
#include "support/LimiteGravacao.h"
#include "support/estudo/EstudoFalso.h"
#include "support/estudo/RegistrosAnalise.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <memory>

using namespace ozra::teste;
using ozra::binario::Codificacao;

namespace {

constexpr int kRegistro = 600;
constexpr int kLinha = 752;

QString arquivoRel(int id) {
    return caminhoDados(QStringLiteral("Relatorios/%1.rel").arg(id));
}

/// A name of exactly 60 UTF-8 bytes with quotes, "<", "&" and accents,
/// whose 51st and 52nd bytes are one character: cut to the 52-byte field it
/// keeps 50 bytes.
QString nomeHostil() {
    QString n = QString::fromUtf8("\"Análise\" <Ricketts> & 'Steiner' ");
    while (n.toUtf8().size() < 50) n += QLatin1Char('x');
    n += QString::fromUtf8("ã") + QStringLiteral("-fim1234");
    return n;
}

/// The factor definitions and landmarks the lists offer.
void definirCatalogo(CBuildPST& dados) {
    const struct {
        int id, tipoCalculo, tipo;
        const char* nome;
    } fatores[] = {
        {21, 19, 0, "Plano Frankfurt"}, {22, 41, 0, "Plano V"},  {23, 5, 0, "Distância A-B"},
        {24, 0, 1, "Linha gráfico"},    {25, 37, 2, "Linha 3d"}, {26, 29, 0, "Ângulo SNA"},
    };
    for (const auto& f : fatores) {
        CPontoCalculado* d = novoFator(f.id, f.tipoCalculo, {5, 6, 0});
        d->tipo = f.tipo;
        ozra::binario::definirCampo(d->nome, QString::fromUtf8(f.nome), Codificacao::Utf8);
        // On disk too: the rows' table reads a factor from its file when no
        // study is open.
        ASSERT_TRUE(dados.fatores()->salvar(QStringLiteral("%1.ftr").arg(f.id), *d, true));
        dados.fatores()->lista << d;
    }
    Ponto* a = novoMarco(5, QStringLiteral("A"));
    ozra::binario::definirCampo(a->nome, QString::fromUtf8("Ápice & <A>"), Codificacao::Utf8);
    dados.pontos()->lista << a << novoMarco(6, QStringLiteral("B"));
}

/// The evaluation editor over a data store of its own, shown.
struct Editor : AmbienteEditores {
    CBuildPST dados;
    std::unique_ptr<CfrmRelatorios> j;

    explicit Editor(bool abrir = true) {
        const QString filtros = caminhoDados(QStringLiteral("Filtros/"));
        for (const char* f : {"Osso.flt", "pele.f3d", "A123456789012345678.flt", "B1234567890123456789.flt"})
            gravarBytes(filtros + QLatin1String(f), "filtro");
        definirCatalogo(dados);
        if (abrir) abrirEditor();
    }
    void abrirEditor() {
        j = std::make_unique<CfrmRelatorios>();
        j->prepararEdicao(&dados);
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    CfrmRelatoriosDetalhe* painel() const { return j->detalhes(); }
    int sucessos() const {
        int n = 0;
        for (const auto& b : ouvinte.baloes) n += b.mensagem == QLatin1String("Registro salvo com sucesso!");
        return n;
    }
};

/// The file image of an evaluation as the editor must write it for the
/// form the first test fills in, with no rows.
QByteArray imagemEsperada(int id, const QString& nome) {
    Imagem r(kRegistro);
    r.i32(0, id)
        .bytes(4, cabeNoCampo(nome, 52))
        .i32(56, 1)     // tipo: chart
        .byte(60, 'L')  // lado
        .i32(64, 21)    // plano
        .bytes(68, "Osso")
        .bytes(96, "reservado")
        .i32(112, 22)   // planoV
        .i32(116, 103)  // tipoImagem: lower axial
        .i32(120, 5)
        .i32(124, 6)
        .i32(128, 6)
        .i32(132, 5)
        .i32(136, 2)     // quadrosAntes
        .i32(140, 3)     // quadrosDepois
        .byte(144, 'S')  // espelhar, then a zero byte
        .i32(148, 7)     // ordem
        .byte(152, 'S')  // traduzir
        .bytes(153, cabeNoCampo(QString::fromUtf8("Eng \"<&>\" é"), 50))
        .bytes(203, cabeNoCampo(QString::fromUtf8("Señor & <b>"), 50))
        .byte(253, '1')  // versao
        .i32(256, 10)
        .i32(260, -20)
        .i32(264, 30)
        .i32(268, 6)   // pontoEsquerdo
        .i32(272, 5);  // pontoDireito; 276 stays 0
    Imagem contagem(4);
    return r.b + contagem.i32(0, 0).b;
}

void preencherFormulario(CfrmRelatorios& j, const QString& nome) {
    j.txtNome->setText(nome);
    j.txtNomeEng->setText(QString::fromUtf8("Eng \"<&>\" é"));
    j.txtNomeEspa->setText(QString::fromUtf8("Señor & <b>"));
    j.cmbTipo->setCurrentIndex(1);
    escolherDado(j.cmbLado, int('L'));
    escolherDado(j.cmbPlano, 21);
    escolherDado(j.cmbPlanoV, 22);
    escolherTexto(j.cmbFiltro, QStringLiteral("Osso"));
    escolherDado(j.cmbTipoImg, 103);
    escolherDado(j.cmbImgSE, 5);
    escolherDado(j.cmbImgID, 6);
    escolherDado(j.cmbImgPI, 6);
    escolherDado(j.cmbImgPF, 5);
    escolherDado(j.cmbPontoEsq, 6);
    escolherDado(j.cmbPontoDir, 5);
    j.txtCortesAntes->setText(QStringLiteral("2"));
    j.txtCortesDepois->setText(QStringLiteral("3"));
    j.chkEspelhado->setChecked(true);
    j.txtOrdem->setText(QStringLiteral("7"));
    j.txtAngH->setText(QStringLiteral("10"));
    j.txtAngV->setText(QStringLiteral("-20"));
    j.txtAngE->setText(QStringLiteral("30"));
}

QList<int> idsLista(const QAbstractItemModel* m) {
    QList<int> ids;
    for (int i = 0; m && i < m->rowCount(); ++i) ids << m->data(m->index(i, 0)).toInt();
    return ids;
}

}  // namespace

// --- the evaluation editor -------------------------------------------------------------------

TEST(EditorAvaliacoes, NewThenSaveWritesTheRecordFileByteForByte) {
    Editor e;
    EstudoFalso estudo;  // a study is open while saving: its table gets the record
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmRelatorios& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmRelatorios"));
    EXPECT_EQ(j.windowTitle(), QString::fromUtf8("Avaliações"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_FALSE(j.isModal());

    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1")) << "nothing stored yet";
    EXPECT_TRUE(j.txtId->isEnabled());
    const QString nome = nomeHostil();
    ASSERT_EQ(nome.toUtf8().size(), 60);
    preencherFormulario(j, nome);
    pressionar(j.btnSalvar);

    EXPECT_EQ(lerBytes(arquivoRel(1)), imagemEsperada(1, nome));
    // The form shows what was stored: the name cut on a character boundary.
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8(cabeNoCampo(nome, 52)));
    EXPECT_EQ(j.txtNome->text().toUtf8().size(), 50);
    EXPECT_FALSE(j.txtId->isEnabled());
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    ASSERT_EQ(e.ouvinte.baloes.size(), 1);
    EXPECT_EQ(e.ouvinte.baloes[0].titulo, QString::fromUtf8("Avaliações"));
    EXPECT_EQ(e.ouvinte.baloes[0].mensagem, QStringLiteral("Registro salvo com sucesso!"));
    EXPECT_EQ(e.ouvinte.baloes[0].chave, QStringLiteral("ltr.registroSalvo"));
    EXPECT_TRUE(e.caixas().isEmpty());
    // The editor's table lists it; the open study's table holds it.
    EXPECT_TRUE(idsLista(j.tableView->model()).contains(1));
    EXPECT_TRUE(estudo.dados->relatorios()->lista.contains(j.relatorio()));
    // Read back by the store, the record shows the same.
    std::unique_ptr<CRelatorios> lido(CRelatoriosPST::lerRelatorio(QStringLiteral("1.rel"), true));
    EXPECT_EQ(lido->textoNome(), j.txtNome->text());
    EXPECT_EQ(lido->lado[0], 'L');
    // A second save of the same record puts it into the study's table once.
    pressionar(j.btnSalvar);
    EXPECT_EQ(estudo.dados->relatorios()->lista.count(j.relatorio()), 1);
    EXPECT_EQ(lerBytes(arquivoRel(1)), imagemEsperada(1, nome));
    salvarTela(&j, QStringLiteral("avaliacao-editor.png"));
}

TEST(EditorAvaliacoes, ATypedIdWritesThatFileAndReplacesTheRecordThatHadIt) {
    Editor e;
    CfrmRelatorios& j = *e.j;
    pressionar(j.btnNovo);
    j.txtNome->setText(QStringLiteral("Primeira"));
    pressionar(j.btnSalvar);
    ASSERT_TRUE(QFileInfo::exists(arquivoRel(1)));

    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("2"));
    j.txtId->setText(QStringLiteral("40"));
    j.txtNome->setText(QStringLiteral("Quarenta"));
    pressionar(j.btnSalvar);
    EXPECT_TRUE(QFileInfo::exists(arquivoRel(40)));
    EXPECT_FALSE(QFileInfo::exists(arquivoRel(2)));
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("41"));

    // Over the id of the first record: its file now holds the new one.
    j.txtId->setText(QStringLiteral("1"));
    j.txtNome->setText(QStringLiteral("Substituta"));
    pressionar(j.btnSalvar);
    std::unique_ptr<CRelatorios> lido(CRelatoriosPST::lerRelatorio(QStringLiteral("1.rel"), true));
    EXPECT_EQ(lido->textoNome(), QStringLiteral("Substituta"));
    EXPECT_EQ(idsLista(j.tableView->model()).count(1), 1) << "the model lists the id once";
}

TEST(EditorAvaliacoes, TheFilterListAndTheLongestFilterName) {
    Editor e;
    CfrmRelatorios& j = *e.j;
    // "Sem Filtro", the empty entry, then the files ignoring case, ".flt"
    // dropped and ".f3d" kept.
    EXPECT_EQ(textosCombo(j.cmbFiltro),
              QStringList({"Sem Filtro", "", "A123456789012345678", "B1234567890123456789", "Osso", "pele.f3d"}));
    const struct {
        const char* entrada;
        bool gravado;
        const char* armazenado;
    } casos[] = {
        {"A123456789012345678", true, "A123456789012345678"},  // 19 characters
        {"B1234567890123456789", false, ""},                   // 20: refused
        {"Sem Filtro", true, ""},
        {"", true, ""},
        {"pele.f3d", true, "pele.f3d"},
    };
    int id = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        pressionar(j.btnNovo);
        j.txtId->setText(QString::number(id));
        j.txtNome->setText(QStringLiteral("Filtro"));
        escolherTexto(j.cmbFiltro, QLatin1String(c.entrada));
        const int caixas = e.caixas().size();
        const int sucessos = e.sucessos();
        pressionar(j.btnSalvar);
        EXPECT_EQ(QFileInfo::exists(arquivoRel(id)), c.gravado);
        if (!c.gravado) {
            ASSERT_EQ(e.caixas().size(), caixas + 1);
            EXPECT_EQ(e.caixas().last(), QStringLiteral("Nome do filtro muito extenso"));
            EXPECT_EQ(e.r.roteiro.mostradas.last().titulo, QStringLiteral("Salvar"));
            EXPECT_EQ(e.sucessos(), sucessos);
            EXPECT_EQ(j.cmbFiltro->currentText(), QLatin1String(c.entrada)) << "the form keeps the choice";
            continue;
        }
        const QByteArray b = lerBytes(arquivoRel(id));
        ASSERT_EQ(b.size(), kRegistro + 4);
        EXPECT_EQ(b.mid(68, 20), cabeNoCampo(QLatin1String(c.armazenado), 20).leftJustified(20, '\0'));
        ++id;
    }
    // A stored empty filter shows the empty entry.
    j.editarRelatorio(3);
    EXPECT_EQ(j.cmbFiltro->currentIndex(), 1);
}

TEST(EditorAvaliacoes, ListsStandForPlanesAndPointsAndUnknownIdsShowNoEntry) {
    Editor e(false);
    auto* r = new CRelatorios();
    r->id = 9;
    r->plano = 23;             // a factor that is no plane
    r->superiorEsquerdo = 77;  // no such point
    e.dados.relatorios()->lista.prepend(r);
    e.abrirEditor();
    CfrmRelatorios& j = *e.j;
    EXPECT_EQ(j.txtId->text(), QStringLiteral("9"));
    // Only plane factors, sorted by name, no empty entry.
    EXPECT_EQ(textosCombo(j.cmbPlano), QStringList({"Plano Frankfurt", "Plano V"}));
    EXPECT_EQ(textosCombo(j.cmbPlanoV), textosCombo(j.cmbPlano));
    EXPECT_EQ(j.cmbPlano->currentIndex(), -1);
    EXPECT_EQ(j.cmbImgSE->currentIndex(), -1);
    EXPECT_EQ(j.cmbImgSE->itemText(0), QStringLiteral(" -- Nenhum -- "));
    EXPECT_EQ(j.cmbImgSE->itemData(0).toInt(), 0);
    EXPECT_TRUE(textosCombo(j.cmbImgSE).contains(QString::fromUtf8("Ápice & <A>")));
    EXPECT_EQ(j.cmbLado->currentIndex(), -1) << "a record without side selects no side";
    EXPECT_EQ(textosCombo(j.cmbLado).value(0), QStringLiteral("Sem Lado"));
    EXPECT_EQ(
        textosCombo(j.cmbTipoImg),
        QStringList({"3D", "Coronal", "Sagital", "Axial", QString::fromUtf8("Panorâmica RX"),
                     QString::fromUtf8("Panorâmica MIP"), "ATM Direita", "ATM Esquerda", "Obliquo", "Axial Inferior"}));
    pressionar(j.btnSalvar);
    const QByteArray b = lerBytes(arquivoRel(9));
    ASSERT_EQ(b.size(), kRegistro + 4);
    EXPECT_EQ(ozra::binario::lerI32(b.constData(), 64), 0) << "no plane chosen: 0";
    EXPECT_EQ(ozra::binario::lerI32(b.constData(), 120), 0) << "an unknown point: 0";
    EXPECT_EQ(b[60], '\0') << "still without side";
    // "Sem Lado" chosen stores no side either.
    escolherTexto(j.cmbLado, QStringLiteral("Sem Lado"));
    pressionar(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivoRel(9))[60], '\0');
}

TEST(EditorAvaliacoes, WithNothingStoredTheEditorOpensOnNenhum) {
    Editor e;
    CfrmRelatorios& j = *e.j;
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Nenhum"));
    EXPECT_EQ(j.txtId->text(), QStringLiteral("-1"));
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({-1}));
    EXPECT_EQ(j.tableView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
}

TEST(EditorAvaliacoes, AfterASearchDoubleClickAndDeleteActOnTheRowSeen) {
    Editor e;
    CfrmRelatorios& j = *e.j;
    for (const auto& [id, nome] : {std::pair<int, const char*>{1, "Ricketts"},
                                   {2, "Análise Steiner"},
                                   {3, "McNamara"},
                                   {4, "ANÁLISE Jarabak"}}) {
        pressionar(j.btnNovo);
        j.txtId->setText(QString::number(id));
        j.txtNome->setText(QString::fromUtf8(nome));
        pressionar(j.btnSalvar);
    }
    j.tabWidget->setCurrentWidget(j.tab_2);
    // Accented names are found, whatever the case of their letters.
    j.txtBusca->setText(QString::fromUtf8("análise"));
    pressionar(j.btnBusca);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({2, 4}));
    // Return in the search box searches too.
    j.txtBusca->setText(QStringLiteral("3"));
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({3}));
    j.txtBusca->setText(QStringLiteral("Jarabak"));
    QTest::keyClick(j.txtBusca, Qt::Key_Return);
    ASSERT_EQ(idsLista(j.tableView->model()), QList<int>({4}));

    duploCliqueLinha(j.tableView, 0);
    EXPECT_EQ(j.relatorioEditado(), 4);
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8("ANÁLISE Jarabak"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);

    // Deleting the row seen removes record 4, the last on disk: the fresh
    // record then proposes 4, counted from the files left.
    j.tabWidget->setCurrentWidget(j.tab_2);
    j.txtBusca->setText(QStringLiteral("Jarabak"));
    pressionar(j.btnBusca);
    const QStringList oferecidas = excluirPeloMenu(e.r, j.tableView, 0);
    EXPECT_EQ(oferecidas, QStringList({"Excluir"}));
    EXPECT_FALSE(QFileInfo::exists(arquivoRel(4)));
    for (int id : {1, 2, 3}) EXPECT_TRUE(QFileInfo::exists(arquivoRel(id))) << id;
    EXPECT_FALSE(idsLista(j.tableView->model()).contains(4));
    EXPECT_EQ(idsLista(j.tableView->model()).size(), 4) << "the whole list again, Nenhum included";
    EXPECT_EQ(j.txtId->text(), QStringLiteral("4"));
    EXPECT_TRUE(j.txtNome->text().isEmpty());
    EXPECT_TRUE(e.caixas().isEmpty()) << "no confirmation, no message";

    // The menu without choosing "Excluir", and without a current row, does nothing.
    excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("nada"));
    for (int id : {1, 2, 3}) EXPECT_TRUE(QFileInfo::exists(arquivoRel(id))) << id;
}

TEST(EditorAvaliacoes, AFailedWriteIsToldAndChangesNothing) {
    Editor e;
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmRelatorios& j = *e.j;
    pressionar(j.btnNovo);
    j.txtNome->setText(QStringLiteral("Original"));
    pressionar(j.btnSalvar);
    const QByteArray antes = lerBytes(arquivoRel(1));
    ASSERT_EQ(antes.size(), kRegistro + 4);
    const QList<CRelatorios*> tabelaEstudo = estudo.dados->relatorios()->lista;
    const int sucessos = e.sucessos();

    j.txtNome->setText(QStringLiteral("Alterada"));
    j.txtOrdem->setText(QStringLiteral("99"));
    {
        LimiteGravacao limite(64);
        pressionar(j.btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivoRel(1)), antes) << "the old file stays byte-identical";
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("não foi gravado"))) << e.caixas()[0].toStdString();
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("1.rel")));
    EXPECT_EQ(e.sucessos(), sucessos) << "no success text";
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Alterada")) << "the form keeps what was typed";
    EXPECT_EQ(j.txtOrdem->text(), QStringLiteral("99"));
    EXPECT_EQ(estudo.dados->relatorios()->lista, tabelaEstudo);
    EXPECT_EQ(j.relatorio()->textoNome(), QStringLiteral("Original")) << "the shared record is taken back";

    // In English the message says it in English.
    e.c->idioma = QStringLiteral("en-US");
    {
        LimiteGravacao limite(64);
        pressionar(j.btnSalvar);
    }
    e.c->idioma = QStringLiteral("pt-BR");
    ASSERT_EQ(e.caixas().size(), 2);
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("was not written"))) << e.caixas()[1].toStdString();

    // A record file that cannot be removed (a folder stands at its path):
    // told, and the record stays listed.
    auto* r = new CRelatorios();
    r->id = 9;
    j.modelo()->lista.prepend(r);
    j.modelo()->anunciarReinicio();
    ASSERT_TRUE(QDir().mkpath(arquivoRel(9)));
    excluirPeloMenu(e.r, j.tableView, 0);
    ASSERT_EQ(e.caixas().size(), 3);
    EXPECT_TRUE(e.caixas()[2].contains(QString::fromUtf8("não foi excluído"))) << e.caixas()[2].toStdString();
    EXPECT_TRUE(j.modelo()->lista.contains(r));
}

// --- the detail rows -------------------------------------------------------------------------

namespace {

/// The row image the panel must write for (factor, kind, text, size, point,
/// show-name).
QByteArray imagemLinha(int fator, int tipo, const QString& texto, double tamanho, int ponto, bool mostra) {
    Imagem l(kLinha);
    l.i32(0, fator).i32(4, tipo).bytes(8, cabeNoCampo(texto, 200)).bytes(208, "Arial").f64(232, tamanho);
    l.i32(240, ponto).byte(244, mostra ? 1 : 0);
    return l.b;
}

/// The rows part of an evaluation file: the count, then the rows.
QByteArray linhasDoArquivo(const QString& caminho) {
    return lerBytes(caminho).mid(kRegistro);
}

QByteArray contagem(int n) {
    return Imagem(4).i32(0, n).b;
}

}  // namespace

TEST(EditorAvaliacoes, DetailRowsAreWrittenAfterTheRecord) {
    Editor e;
    CfrmRelatorios& j = *e.j;
    pressionar(j.btnNovo);
    j.txtNome->setText(QStringLiteral("Com linhas"));
    pressionar(j.btnSalvar);  // a factor table, id 1, no rows
    CfrmRelatoriosDetalhe* p = e.painel();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->parentWidget(), j.widDetalhesHolder);
    EXPECT_EQ(p->relatorio(), j.relatorio());
    EXPECT_EQ(p->cmbRelatorios->currentText(), QStringLiteral("Com linhas")) << "a record saved since is listed";
    EXPECT_EQ(p->tableView->model()->rowCount(), 0);
    EXPECT_EQ(p->tableView->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Texto"));
    EXPECT_EQ(p->tableView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Fator"));
    // A factor table offers the plain factors only.
    EXPECT_EQ(textosCombo(p->cmbFatores), QStringList({"Distância A-B", "Plano Frankfurt", "Plano V", "Ângulo SNA"}));
    EXPECT_EQ(textosCombo(p->cmbTipo), QStringList({"Nenhum", "Fator", "Ponto", "Texto", "Imagem/stl"}));
    EXPECT_EQ(p->txtTamanho->text(), QStringLiteral("8.25"));

    // The first row: a text longer than its 200 bytes, a size with a comma.
    QString texto = QString::fromUtf8("Linha \"1\" <b> & ç ");
    while (texto.toUtf8().size() < 230) texto += QString::fromUtf8("é");
    p->txtTexto->setPlainText(texto);
    escolherDado(p->cmbFatores, 23);
    p->cmbTipo->setCurrentIndex(1);
    escolherDado(p->cmbPontos, 6);
    p->txtTamanho->setText(QStringLiteral("10,5"));
    p->ckbExibePonto->setChecked(true);
    const int sucessos = e.sucessos();
    pressionar(p->btnSalvar);
    const QByteArray primeira = imagemLinha(23, 1, texto, 10.5, 6, true);
    EXPECT_EQ(linhasDoArquivo(arquivoRel(1)), contagem(1) + primeira);
    EXPECT_EQ(e.sucessos(), sucessos + 1);
    EXPECT_EQ(e.ouvinte.baloes.last().titulo, QStringLiteral("Detalhes"));
    EXPECT_EQ(p->tableView->model()->rowCount(), 1);
    EXPECT_EQ(p->tableView->model()->data(p->tableView->model()->index(0, 1)).toString(),
              QString::fromUtf8("Distância A-B"));
    EXPECT_EQ(p->txtTamanho->text(), QStringLiteral("10.5"));
    EXPECT_EQ(p->txtTexto->toPlainText().toUtf8(), cabeNoCampo(texto, 200)) << "the form shows what was stored";

    // Saving the same row again does not append it again.
    pressionar(p->btnSalvar);
    EXPECT_EQ(linhasDoArquivo(arquivoRel(1)), contagem(1) + primeira);

    // A second row, whose size is no number, and whose factor list shows no
    // entry (a new row has factor 0): both stored as 0.
    pressionar(p->btnNovo);
    p->txtTexto->setPlainText(QStringLiteral("Segunda"));
    p->cmbTipo->setCurrentIndex(3);
    p->txtTamanho->setText(QStringLiteral("dez"));
    escolherDado(p->cmbPontos, 5);
    p->ckbExibePonto->setChecked(false);
    EXPECT_EQ(p->cmbFatores->currentIndex(), -1);
    pressionar(p->btnSalvar);
    const QByteArray segunda = imagemLinha(0, 3, QStringLiteral("Segunda"), 0, 5, false);
    EXPECT_EQ(linhasDoArquivo(arquivoRel(1)), contagem(2) + primeira + segunda);
    EXPECT_EQ(lerBytes(arquivoRel(1)).size(), kRegistro + 4 + 2 * kLinha);

    // A single click chooses a row; the menu's "Excluir" removes the
    // selected one and writes at once.
    clicarLinha(p->tableView, 1);
    EXPECT_EQ(p->txtTexto->toPlainText(), QStringLiteral("Segunda"));
    excluirPeloMenu(e.r, p->tableView, 0);
    EXPECT_EQ(linhasDoArquivo(arquivoRel(1)), contagem(1) + segunda);
    excluirPeloMenu(e.r, p->tableView, 0);
    EXPECT_EQ(linhasDoArquivo(arquivoRel(1)), contagem(0)) << "deleting the only row writes 0";
    EXPECT_EQ(p->tableView->model()->rowCount(), 0);
    EXPECT_TRUE(p->txtTexto->toPlainText().isEmpty()) << "a new row is shown";
}

TEST(EditorAvaliacoes, AChartListsOnlyChartFactors) {
    Editor e;
    CfrmRelatorios& j = *e.j;
    pressionar(j.btnNovo);
    j.txtNome->setText(QStringLiteral("Grafico"));
    j.cmbTipo->setCurrentIndex(1);
    pressionar(j.btnSalvar);
    EXPECT_EQ(textosCombo(e.painel()->cmbFatores), QStringList({"Linha 3d", QString::fromUtf8("Linha gráfico")}));
}

TEST(EditorAvaliacoes, AFailedRowWriteTakesTheRowBack) {
    Editor e;
    EstudoFalso estudo;
    configuracaoGlobal()->volumeAtual.publicarConsulta(&estudo);
    CfrmRelatorios& j = *e.j;
    pressionar(j.btnNovo);
    j.txtNome->setText(QStringLiteral("Linhas"));
    pressionar(j.btnSalvar);
    CfrmRelatoriosDetalhe* p = e.painel();
    p->txtTexto->setPlainText(QStringLiteral("Primeira"));
    pressionar(p->btnSalvar);
    const QByteArray antes = lerBytes(arquivoRel(1));
    ASSERT_EQ(antes.size(), kRegistro + 4 + kLinha);
    const int sucessos = e.sucessos();
    const int linhasEstudo = estudo.dados->relatorios()->lista.size();

    // A new row that cannot be written.
    pressionar(p->btnNovo);
    p->txtTexto->setPlainText(QStringLiteral("Perdida?"));
    {
        LimiteGravacao limite(64);
        pressionar(p->btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivoRel(1)), antes);
    EXPECT_EQ(e.sucessos(), sucessos);
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("1.rel")));
    EXPECT_EQ(p->txtTexto->toPlainText(), QStringLiteral("Perdida?")) << "the form keeps what was typed";
    EXPECT_EQ(j.relatorio()->detalhes.size(), 1) << "the row did not join the evaluation";
    EXPECT_EQ(estudo.dados->relatorios()->lista.size(), linhasEstudo);

    // An edit of the stored row that cannot be written leaves it as stored.
    clicarLinha(p->tableView, 0);
    p->txtTexto->setPlainText(QStringLiteral("Alterada"));
    {
        LimiteGravacao limite(64);
        pressionar(p->btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivoRel(1)), antes);
    EXPECT_EQ(ozra::binario::textoCampo(j.relatorio()->detalhes[0]->texto, Codificacao::Utf8),
              QStringLiteral("Primeira"));
    // A delete that cannot be written keeps the row.
    {
        LimiteGravacao limite(64);
        excluirPeloMenu(e.r, p->tableView, 0);
    }
    EXPECT_EQ(lerBytes(arquivoRel(1)), antes);
    EXPECT_EQ(j.relatorio()->detalhes.size(), 1);
    EXPECT_EQ(e.caixas().size(), 3);
}

// --- the pieces every editor shares -----------------------------------------------------------

TEST(FormularioTabela, ListsNumbersAndTheColourButton) {
    AmbienteEditores a;
    QComboBox combo;
    ozra::analise::preencherListaRegistros(
        &combo, {{QStringLiteral("Zeta"), 3}, {QStringLiteral("Alfa"), 9}, {QStringLiteral("Beta"), 1}}, QString(""));
    EXPECT_EQ(textosCombo(&combo), QStringList({"", "Alfa", "Beta", "Zeta"}));
    EXPECT_EQ(ozra::analise::dadoInteiro(&combo), 0) << "the empty item is first and current";
    ozra::analise::selecionarPorDado(&combo, 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Zeta"));
    EXPECT_EQ(ozra::analise::dadoInteiro(&combo), 3);
    ozra::analise::selecionarPorDado(&combo, 42);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(ozra::analise::dadoInteiro(&combo), 0);

    const struct {
        const char* texto;
        double valor;
    } numeros[] = {{"10,5", 10.5}, {"10.5", 10.5}, {" -3,25 ", -3.25}, {"dez", 0}, {"", 0}};
    for (const auto& n : numeros)
        EXPECT_DOUBLE_EQ(ozra::analise::lerNumero(QLatin1String(n.texto)), n.valor) << n.texto;
    EXPECT_EQ(ozra::analise::textoNumero(8.25), QStringLiteral("8.25"));
    EXPECT_EQ(ozra::analise::textoNumero(1234567.0), QStringLiteral("1.23457e+06"));
    EXPECT_EQ(ozra::analise::lerInteiro(QStringLiteral("12a")), 0);

    // The colour dialog is the seam's: white first; a cancel keeps the colour.
    QPushButton botao;
    QList<QColor> iniciais;
    QColor resposta(10, 20, 30);
    const EscolhaCor antes = definirEscolhaCor([&](const QColor& inicial, QWidget*) {
        iniciais << inicial;
        return resposta;
    });
    EXPECT_TRUE(ozra::analise::escolherCorBotao(&botao, nullptr));
    EXPECT_EQ(ozra::analise::corBotao(&botao), QColor(10, 20, 30));
    EXPECT_EQ(botao.styleSheet(), QStringLiteral("background-color: rgb(10, 20, 30)"));
    resposta = QColor();  // cancelled
    EXPECT_FALSE(ozra::analise::escolherCorBotao(&botao, nullptr));
    EXPECT_EQ(ozra::analise::corBotao(&botao), QColor(10, 20, 30)) << "a cancel does not turn it black";
    EXPECT_EQ(iniciais, QList<QColor>({QColor(Qt::white), QColor(Qt::white)}));
    definirEscolhaCor(antes);

    // Without a main window listening, the success shows in a box.
    a.c->definirOuvinte(nullptr);
    ozra::analise::informarSalvo(QStringLiteral("Fatores"), ozra::analise::AvisoSalvo::Bandeja);
    ASSERT_EQ(a.caixas(), QStringList({"Registro salvo com sucesso!"}));
    EXPECT_EQ(a.r.roteiro.mostradas[0].titulo, QStringLiteral("Fatores"));
    EXPECT_TRUE(a.ouvinte.baloes.isEmpty());
}
