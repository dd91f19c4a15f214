// The variable editor, driven through its buttons, its list and the list's
// menu as a user does: each variable file ("Variavel/<name>.var", 312
// bytes) is compared byte for byte with an image the test lays out from
// the record's offsets, with hostile names; a name never reaches a path
// outside "Variavel/"; a write made to fail leaves the old file as it was.
#include "ApoioEditores.h"

#include "analysis/CfrmVariavel.h"
#include "stores/CVariavelPST.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace ozra::teste;

namespace {

constexpr int kTamanho = 312;

QString arquivoVar(const QString& nomeArquivo) {
    return caminhoDados(QStringLiteral("Variavel/") + nomeArquivo);
}

/// The file image of a variable: the name cut to its 100-byte field, the
/// type, then `resto` (the 208 bytes the editor does not touch).
QByteArray imagemVariavel(const QString& nome, int tipo, const QByteArray& resto = QByteArray()) {
    Imagem v(kTamanho);
    v.bytes(0, cabeNoCampo(nome, 100)).i32(100, tipo);
    if (!resto.isEmpty()) v.bytes(104, resto);
    return v.b;
}

/// The editor, shown.
struct Editor : AmbienteEditores {
    std::unique_ptr<CfrmVariavel> j;
    void abrir() {
        j = std::make_unique<CfrmVariavel>();
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    QStringList nomes() const {
        QStringList n;
        const QAbstractItemModel* m = j->tableView->model();
        for (int i = 0; i < m->rowCount(); ++i) n << m->data(m->index(i, 0)).toString();
        return n;
    }
    void salvarComo(const QString& nome, const QString& tipo) {
        pressionar(j->btnNovo);
        j->txtNome->setText(nome);
        j->txtTipo->setText(tipo);
        pressionar(j->btnSalvar);
    }
};

/// The names of the files of "Variavel/".
QStringList arquivos() {
    return QDir(caminhoDados(QStringLiteral("Variavel"))).entryList(QDir::Files, QDir::Name);
}

}  // namespace

TEST(EditorVariavel, NewThenSaveWritesThe312ByteFileUnderTheNamesSafeFile) {
    Editor e;
    e.abrir();
    CfrmVariavel& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmVariavel"));
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Form"));
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_FALSE(j.isModal());
    EXPECT_FALSE(j.txtId->isVisible()) << "a variable has no id";
    EXPECT_FALSE(j.txtBusca) << "no search";
    EXPECT_EQ(j.label_3->text(), QStringLiteral("Tipo :"));
    EXPECT_EQ(j.txtTipo->text(), QStringLiteral("0")) << "the fresh record's type";
    EXPECT_TRUE(j.txtNome->text().isEmpty());
    EXPECT_EQ(j.tableView->model()->columnCount(), 1);
    EXPECT_EQ(j.tableView->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));

    // 120 bytes of quotes, "<", "&" and accents; the 99th and 100th bytes
    // are one character, so the stored name keeps 98.
    QString nome = QString::fromUtf8("\"Idade\" <óssea> & 'média' ");
    while (nome.toUtf8().size() < 98) nome += QLatin1Char('x');
    nome += QString::fromUtf8("ç");
    while (nome.toUtf8().size() < 120) nome += QLatin1Char('y');
    ASSERT_EQ(cabeNoCampo(nome, 100).size(), 98);
    e.salvarComo(nome, QStringLiteral("42"));

    Variavel gravada;
    gravada.definirNome(nome);
    const QString arquivo = CVariavelPST::nomeArquivo(gravada);
    EXPECT_FALSE(arquivo.contains(QLatin1Char('"')) || arquivo.contains(QLatin1Char('<')));
    EXPECT_EQ(arquivos(), QStringList({arquivo}));
    EXPECT_EQ(lerBytes(arquivoVar(arquivo)), imagemVariavel(nome, 42)) << "the name itself is stored, as typed";
    EXPECT_EQ(e.nomes(), QStringList({QString::fromUtf8(cabeNoCampo(nome, 100))}));
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8(cabeNoCampo(nome, 100)));
    EXPECT_EQ(j.txtTipo->text(), QStringLiteral("42"));
    // Told in a box titled with the application's name, not in the tray.
    ASSERT_EQ(e.caixas(), QStringList({"Registro salvo com sucesso!"}));
    EXPECT_EQ(e.r.roteiro.mostradas[0].titulo, QCoreApplication::applicationName());
    EXPECT_TRUE(e.ouvinte.baloes.isEmpty());
    salvarTela(&j, QStringLiteral("variavel-editor.png"));
}

TEST(EditorVariavel, TheBytesAfterTheTypeAreKeptAsRead) {
    Editor e;
    const QByteArray resto = QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8) + QByteArray(200, '\x5a');
    gravarBytes(arquivoVar(QStringLiteral("IMC.var")), imagemVariavel(QStringLiteral("IMC"), 2, resto));
    e.abrir();
    CfrmVariavel& j = *e.j;
    ASSERT_EQ(j.txtNome->text(), QStringLiteral("IMC"));
    EXPECT_EQ(j.txtTipo->text(), QStringLiteral("2"));
    j.txtTipo->setText(QStringLiteral("5"));
    pressionar(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivoVar(QStringLiteral("IMC.var"))), imagemVariavel(QStringLiteral("IMC"), 5, resto));
}

TEST(EditorVariavel, ARenameWritesASecondFileAndTheListIsInByteOrder) {
    Editor e;
    e.abrir();
    for (const char* n : {"beta", "Zeta", "alfa", "\xc3\x89poca", "Alfa"}) e.salvarComo(QString::fromUtf8(n), "1");
    CfrmVariavel& j = *e.j;
    // Byte by byte: upper case first, accented letters after every ASCII one.
    EXPECT_EQ(e.nomes(), QStringList({"Alfa", "Zeta", "alfa", "beta", QString::fromUtf8("Época")}));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Alfa")) << "after a save, the first of the list";

    j.tabWidget->setCurrentWidget(j.tab_2);
    duploCliqueLinha(j.tableView, 3);
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    ASSERT_EQ(j.txtNome->text(), QStringLiteral("beta"));
    j.txtNome->setText(QStringLiteral("gama"));
    pressionar(j.btnSalvar);
    EXPECT_TRUE(QFileInfo::exists(arquivoVar(QStringLiteral("beta.var")))) << "the old name stays";
    EXPECT_EQ(lerBytes(arquivoVar(QStringLiteral("gama.var"))), imagemVariavel(QStringLiteral("gama"), 1));
    EXPECT_EQ(e.nomes(), QStringList({"Alfa", "Zeta", "alfa", "beta", "gama", QString::fromUtf8("Época")}));
}

TEST(EditorVariavel, TypesThatAreNoNumberAreStoredAsZero) {
    Editor e;
    e.abrir();
    const struct {
        const char* texto;
        int tipo;
    } casos[] = {{"12", 12}, {"-3", -3}, {" 7 ", 7}, {"abc", 0}, {"1,5", 0}, {"", 0}, {"99999999999", 0}};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString nome = QStringLiteral("v%1").arg(n++);
        e.salvarComo(nome, QLatin1String(c.texto));
        EXPECT_EQ(lerBytes(arquivoVar(nome + QStringLiteral(".var"))), imagemVariavel(nome, c.tipo));
    }
}

TEST(EditorVariavel, NamesStayInsideTheFolderAndMayShareAFile) {
    Editor e;
    // Files a path outside "Variavel/" would reach.
    gravarBytes(caminhoDados(QStringLiteral("x.var")), "fora");
    e.abrir();
    CfrmVariavel& j = *e.j;
    e.salvarComo(QStringLiteral("../x"), QStringLiteral("3"));
    EXPECT_EQ(arquivos(), QStringList({"_x.var"}));
    EXPECT_EQ(lerBytes(arquivoVar(QStringLiteral("_x.var"))), imagemVariavel(QStringLiteral("../x"), 3));
    EXPECT_EQ(lerBytes(caminhoDados(QStringLiteral("x.var"))), QByteArray("fora"));
    EXPECT_EQ(e.nomes(), QStringList({"../x"})) << "listed by its own name";

    // An empty name is "_.var", listed with an empty name.
    e.salvarComo(QString(), QStringLiteral("4"));
    EXPECT_EQ(lerBytes(arquivoVar(QStringLiteral("_.var"))), imagemVariavel(QString(), 4));
    EXPECT_EQ(e.nomes(), QStringList({"", "../x"}));

    // "a/b" and "a_b" make one file name: the second overwrites the first.
    e.salvarComo(QStringLiteral("a/b"), QStringLiteral("5"));
    e.salvarComo(QStringLiteral("a_b"), QStringLiteral("6"));
    EXPECT_EQ(lerBytes(arquivoVar(QStringLiteral("a_b.var"))), imagemVariavel(QStringLiteral("a_b"), 6));
    EXPECT_EQ(e.nomes(), QStringList({"", "../x", "a_b"}));

    // Deleting "../x" removes its own file, whatever the typed text says.
    j.txtNome->setText(QStringLiteral("../../x"));
    j.tabWidget->setCurrentWidget(j.tab_2);
    const QStringList oferecidas = excluirPeloMenu(e.r, j.tableView, 1);
    EXPECT_EQ(oferecidas, QStringList({"Excluir"}));
    EXPECT_EQ(arquivos(), QStringList({"_.var", "a_b.var"}));
    EXPECT_EQ(lerBytes(caminhoDados(QStringLiteral("x.var"))), QByteArray("fora"));
    EXPECT_EQ(e.nomes(), QStringList({"", "a_b"}));
    EXPECT_EQ(j.txtNome->text(), QString()) << "the first of the list is shown";
    EXPECT_EQ(e.caixas().size(), 4) << "no message for the delete";

    // The menu without choosing "Excluir" does nothing.
    excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("nada"));
    EXPECT_EQ(arquivos(), QStringList({"_.var", "a_b.var"}));
}

TEST(EditorVariavel, AFailedWriteIsToldAndLeavesTheOldFile) {
    Editor e;
    e.abrir();
    CfrmVariavel& j = *e.j;
    e.salvarComo(QStringLiteral("Idade"), QStringLiteral("1"));
    const QByteArray antes = lerBytes(arquivoVar(QStringLiteral("Idade.var")));
    ASSERT_EQ(antes.size(), kTamanho);
    ASSERT_EQ(e.caixas().size(), 1);

    j.txtTipo->setText(QStringLiteral("9"));
    pressionarSemEspaco(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivoVar(QStringLiteral("Idade.var"))), antes) << "the old file stays byte-identical";
    ASSERT_EQ(e.caixas().size(), 2);
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("não foi gravado"))) << e.caixas()[1].toStdString();
    EXPECT_TRUE(e.caixas()[1].contains(QStringLiteral("Idade.var")));
    EXPECT_EQ(j.txtTipo->text(), QStringLiteral("9")) << "the form keeps what was typed";
    EXPECT_EQ(j.variavel()->tipo, 1) << "the record is taken back";
    EXPECT_EQ(arquivos(), QStringList({"Idade.var"})) << "no temporary file is left";

    // A variable whose file cannot be removed (a folder stands at its path):
    // told, and it stays listed.
    auto* presa = new Variavel();
    presa->definirNome(QStringLiteral("Presa"));
    j.modelo()->lista.prepend(presa);
    j.modelo()->anunciarReinicio();
    ASSERT_TRUE(QDir().mkpath(arquivoVar(QStringLiteral("Presa.var/dentro"))));
    excluirPeloMenu(e.r, j.tableView, 0);
    ASSERT_EQ(e.caixas().size(), 3);
    EXPECT_TRUE(e.caixas()[2].contains(QString::fromUtf8("não foi excluído"))) << e.caixas()[2].toStdString();
    EXPECT_TRUE(e.nomes().contains(QStringLiteral("Presa")));
}

TEST(EditorVariavel, TheCaptionsArePortugueseInEnglishToo) {
    Editor e;
    e.c->idioma = QStringLiteral("en-US");
    e.abrir();
    CfrmVariavel& j = *e.j;
    EXPECT_EQ(j.btnNovo->text(), QStringLiteral("Novo"));
    EXPECT_EQ(j.btnSalvar->text(), QStringLiteral("Salvar"));
    EXPECT_EQ(j.btnCancelar->text(), QStringLiteral("Fechar"));
    EXPECT_EQ(j.label_2->text(), QStringLiteral("Nome :"));
    e.salvarComo(QStringLiteral("Peso"), QStringLiteral("2"));
    EXPECT_EQ(e.caixas(), QStringList({"Registro salvo com sucesso!"})) << "in both languages";
    pressionar(j.btnCancelar);
    EXPECT_FALSE(j.isVisible()) << "closing hides it";
}
