// The race editor driven through its buttons, its list and the list's menu
// as a user does: each record file ("Raca/<id>.rca") is compared byte for
// byte with an image the test lays out from the record's offsets (0 id
// int32, 4 name of 52 bytes, 56 bytes in all), with hostile names; a write
// made to fail and a file that cannot be removed leave the old file and tell
// the user.
#include "ApoioEditores.h"

#include "analysis/CFrmRaca.h"
#include "stores/CRacaPST.h"
#include "stores/Raca.h"
#include "support/LimiteGravacao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace ozra::teste;

namespace {

constexpr int kRegistro = 56;

QString arquivoRca(int id) {
    return caminhoDados(QStringLiteral("Raca/%1.rca").arg(id));
}

/// The record file of a race as the editor must write it.
QByteArray imagemRaca(int id, const QString& nome) {
    return Imagem(kRegistro).i32(0, id).bytes(4, cabeNoCampo(nome, 52)).b;
}

/// A name of 60 UTF-8 bytes with quotes, "<", "&", a path and accents,
/// whose 51st and 52nd bytes are one character: the 52-byte field keeps 50.
QString nomeHostil() {
    QString n = QString::fromUtf8("\"Raça\" <b>&amp; '../x' ");
    while (n.toUtf8().size() < 50) n += QLatin1Char('y');
    n += QString::fromUtf8("é") + QStringLiteral("-fim1234");
    return n;
}

/// The files of the race folder, by name.
QStringList arquivosRaca() {
    return QDir(caminhoDados(QStringLiteral("Raca"))).entryList(QDir::Files, QDir::Name);
}

QList<int> idsLista(const QAbstractItemModel* m) {
    QList<int> ids;
    for (int i = 0; m && i < m->rowCount(); ++i) ids << m->data(m->index(i, 0)).toInt();
    return ids;
}

/// The race editor over the data folder as it is, shown.
struct Editor : AmbienteEditores {
    std::unique_ptr<CFrmRaca> j;

    void abrir() {
        j = std::make_unique<CFrmRaca>();
        j->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(j.get()));
    }
    int sucessos() const {
        int n = 0;
        for (const auto& m : r.roteiro.mostradas)
            n += m.texto == QLatin1String("Registro salvo com sucesso!") &&
                 m.titulo == QLatin1String("Protocolo VOK") && m.icone == CInteracaoUsuario::Icone::Informacao;
        return n;
    }
};

}  // namespace

TEST(EditorRaca, WithNoFileItOpensOnId1AndTwoSavesWriteOneFileByteForByte) {
    Editor e;
    e.abrir();
    CFrmRaca& j = *e.j;
    EXPECT_EQ(j.objectName(), QStringLiteral("frmRaca"));
    EXPECT_EQ(j.windowTitle(), QString::fromUtf8("Raça"));
    EXPECT_FALSE(j.isModal());
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_EQ(j.tableView->model(), j.modelo());
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_EQ(j.txtBusca, nullptr) << "the race list has no search";
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    EXPECT_FALSE(j.txtId->isEnabled());
    EXPECT_TRUE(j.txtNome->text().isEmpty());
    EXPECT_TRUE(arquivosRaca().isEmpty()) << "nothing is written before saving";

    const QString nome = nomeHostil();
    ASSERT_EQ(nome.toUtf8().size(), 60);
    j.txtNome->setText(nome);
    pressionar(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivoRca(1)), imagemRaca(1, nome));
    EXPECT_EQ(e.sucessos(), 1);
    // The first race of the list, read back: the name cut on a character.
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    EXPECT_EQ(j.txtNome->text(), QString::fromUtf8(cabeNoCampo(nome, 52)));
    EXPECT_EQ(j.txtNome->text().toUtf8().size(), 50);
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({1}));
    EXPECT_FALSE(j.txtId->isEnabled()) << "disabled for good";

    // Saved again without "Novo": the same file, nothing else.
    j.txtNome->setText(QStringLiteral("Leucoderma"));
    pressionar(j.btnSalvar);
    EXPECT_EQ(arquivosRaca(), QStringList({"1.rca"}));
    EXPECT_EQ(lerBytes(arquivoRca(1)), imagemRaca(1, QStringLiteral("Leucoderma")));
    EXPECT_EQ(e.sucessos(), 2);
    EXPECT_EQ(j.modelo()->lista.size(), 1);
    salvarTela(&j, QStringLiteral("raca-salva.png"));
}

TEST(EditorRaca, AfterSavingANewRaceTheFormShowsTheFirstRaceAndASecondSaveRewritesThat) {
    Editor e;
    gravarBytes(arquivoRca(5), imagemRaca(5, QStringLiteral("Branca")));
    e.abrir();
    CFrmRaca& j = *e.j;
    EXPECT_EQ(j.txtId->text(), QStringLiteral("5"));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Branca"));

    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("6")) << "1 plus the largest id on disk";
    EXPECT_TRUE(j.txtNome->text().isEmpty());
    EXPECT_EQ(arquivosRaca(), QStringList({"5.rca"})) << "\"Novo\" writes nothing";
    // "Novo" again proposes the same id: nothing was stored in between.
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("6"));
    j.txtNome->setText(QString::fromUtf8("Melanoderma & <Ásia>"));
    pressionar(j.btnSalvar);
    EXPECT_EQ(lerBytes(arquivoRca(6)), imagemRaca(6, QString::fromUtf8("Melanoderma & <Ásia>")));
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({5, 6}));
    EXPECT_EQ(j.tableView->model()->data(j.tableView->model()->index(1, 1)).toString(),
              QString::fromUtf8("Melanoderma & <Ásia>"));
    // Not the race just saved: the first of the list.
    EXPECT_EQ(j.txtId->text(), QStringLiteral("5"));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Branca"));

    const QByteArray antes = lerBytes(arquivoRca(5));
    pressionar(j.btnSalvar);
    EXPECT_EQ(arquivosRaca(), QStringList({"5.rca", "6.rca"}));
    EXPECT_EQ(lerBytes(arquivoRca(5)), antes);
    EXPECT_EQ(e.sucessos(), 2);
}

TEST(EditorRaca, DoubleClickShowsTheRowsRaceAndTheMenuDeletesIt) {
    Editor e;
    gravarBytes(arquivoRca(9), imagemRaca(9, QStringLiteral("Xantoderma")));
    gravarBytes(arquivoRca(2), imagemRaca(2, QStringLiteral("Branca")));
    gravarBytes(arquivoRca(4), imagemRaca(4, QStringLiteral("Parda")));
    e.abrir();
    CFrmRaca& j = *e.j;
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({2, 4, 9})) << "sorted by id";
    EXPECT_EQ(j.txtId->text(), QStringLiteral("2"));

    j.tabWidget->setCurrentWidget(j.tab_2);
    duploCliqueLinha(j.tableView, 1);
    EXPECT_EQ(j.tabWidget->currentWidget(), j.tabCadastro);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("4"));
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Parda"));
    EXPECT_EQ(j.raca()->id, 4);

    // The menu's one entry removes the clicked row's file at once.
    j.tabWidget->setCurrentWidget(j.tab_2);
    const int caixas = e.r.roteiro.mostradas.size();
    EXPECT_EQ(excluirPeloMenu(e.r, j.tableView, 2), QStringList({"Excluir"}));
    EXPECT_EQ(arquivosRaca(), QStringList({"2.rca", "4.rca"}));
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({2, 4}));
    EXPECT_EQ(j.txtId->text(), QStringLiteral("2")) << "the first race left";
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Branca"));
    EXPECT_EQ(e.r.roteiro.mostradas.size(), caixas) << "no confirmation, no message";
    // The next free id counts the files left.
    pressionar(j.btnNovo);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("5"));

    // The menu offered but declined, then no current row: nothing is removed.
    excluirPeloMenu(e.r, j.tableView, 0, QStringLiteral("nenhuma"));
    EXPECT_EQ(arquivosRaca(), QStringList({"2.rca", "4.rca"}));
    j.tableView->setCurrentIndex(QModelIndex());
    const int menus = e.r.roteiro.menusPedidos.size();
    QContextMenuEvent semLinha(QContextMenuEvent::Mouse, QPoint(5, j.tableView->viewport()->height() - 5));
    QApplication::sendEvent(j.tableView->viewport(), &semLinha);
    j.excluirRegistro();
    EXPECT_EQ(e.r.roteiro.menusPedidos.size(), menus) << "no menu without a current row";
    EXPECT_EQ(arquivosRaca(), QStringList({"2.rca", "4.rca"}));

    // The last races removed: a new race, id 1.
    excluirPeloMenu(e.r, j.tableView, 0);
    excluirPeloMenu(e.r, j.tableView, 0);
    EXPECT_TRUE(arquivosRaca().isEmpty());
    EXPECT_EQ(j.tableView->model()->rowCount(), 0);
    EXPECT_EQ(j.txtId->text(), QStringLiteral("1"));
    EXPECT_TRUE(j.txtNome->text().isEmpty());
}

TEST(EditorRaca, AFailedWriteOrDeleteIsToldAndTheOldFileStays) {
    Editor e;
    gravarBytes(arquivoRca(3), imagemRaca(3, QStringLiteral("Original")));
    e.abrir();
    CFrmRaca& j = *e.j;
    const QByteArray antes = lerBytes(arquivoRca(3));
    j.txtNome->setText(QStringLiteral("Alterada"));
    {
        LimiteGravacao limite(16);
        pressionar(j.btnSalvar);
    }
    EXPECT_EQ(lerBytes(arquivoRca(3)), antes);
    EXPECT_EQ(arquivosRaca(), QStringList({"3.rca"})) << "no temporary file left";
    EXPECT_EQ(e.sucessos(), 0) << "a failed write is not reported as saved";
    ASSERT_EQ(e.caixas().size(), 1);
    EXPECT_TRUE(e.caixas()[0].contains(QString::fromUtf8("não foi gravado"))) << e.caixas()[0].toStdString();
    EXPECT_TRUE(e.caixas()[0].contains(QStringLiteral("3.rca"))) << e.caixas()[0].toStdString();
    EXPECT_EQ(j.txtNome->text(), QStringLiteral("Alterada")) << "the form keeps what was typed";
    EXPECT_EQ(j.modelo()->lista.first()->textoNome(), QStringLiteral("Original"));

    // A record file that cannot be removed (a folder stands at its path):
    // told, and the race stays listed.
    gravarBytes(caminhoDados(QStringLiteral("Raca/x.rca")), imagemRaca(8, QStringLiteral("Presa")));
    ASSERT_TRUE(QDir().mkpath(arquivoRca(8) + QStringLiteral("/dentro")));
    pressionar(j.btnNovo);
    j.txtNome->setText(QStringLiteral("Recarregar"));
    pressionar(j.btnSalvar);  // the list is read again: it now holds x.rca's race 8
    ASSERT_EQ(idsLista(j.tableView->model()), QList<int>({3, 8, 9}));
    excluirPeloMenu(e.r, j.tableView, 1);
    ASSERT_EQ(e.caixas().size(), 3);
    EXPECT_TRUE(e.caixas()[2].contains(QString::fromUtf8("não foi excluído"))) << e.caixas()[2].toStdString();
    EXPECT_EQ(idsLista(j.tableView->model()), QList<int>({3, 8, 9}));
    EXPECT_TRUE(QFileInfo::exists(caminhoDados(QStringLiteral("Raca/x.rca"))));
}

TEST(EditorRaca, OnlyTheTitleFollowsTheLanguageAndFecharHidesTheWindow) {
    const struct {
        const char* idioma;
        const char* titulo;
    } casos[] = {{"pt-BR", "Raça"}, {"en-US", "Race"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        Editor e;
        e.c->idioma = QLatin1String(c.idioma);
        e.abrir();
        CFrmRaca& j = *e.j;
        EXPECT_EQ(j.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(j.btnNovo->text(), QStringLiteral("Novo"));
        EXPECT_EQ(j.btnSalvar->text(), QStringLiteral("Salvar"));
        EXPECT_EQ(j.btnCancelar->text(), QStringLiteral("Fechar"));
        EXPECT_EQ(j.tabWidget->tabText(0), QStringLiteral("Cadastro"));
        EXPECT_EQ(j.tabWidget->tabText(1), QStringLiteral("Lista"));
        pressionar(j.btnCancelar);
        EXPECT_FALSE(j.isVisible());
        EXPECT_TRUE(arquivosRaca().isEmpty());
    }
}
