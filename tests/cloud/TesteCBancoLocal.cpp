// The local caches of a cloud account: its folder and marker, the volume
// register and the conversation files, read back also with Debian's sqlite3
// so the stored layout is checked apart from the code that wrote it.
#include "cloud/CBancoLocal.h"
#include "support/AmbienteTeste.h"
#include "support/SemPluginsQt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {
/// Writes "volumes.dat" of `pasta` with the given rows (uid, pasta, caminho).
void gravarRegistro(const QString& pasta, const QList<QStringList>& linhas) {
    // SQLite makes a missing file but not a missing folder, so the folder comes first.
    QDir().mkpath(pasta);
    {
        // The connection and the query live in this inner block so that both are gone before
        // removeDatabase() below; Qt warns and leaves queries unusable if the connection is still
        // in use at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "teste_registro");
        db.setDatabaseName(pasta + "/volumes.dat");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The key is the pair (uid, pasta): a case may have many folders, but each folder has one
        // local path.
        ASSERT_TRUE(
            q.exec("CREATE TABLE volumes_locais (uid TEXT NOT NULL, pasta TEXT NOT NULL, caminho_local TEXT "
                   "NOT NULL, atualizado_em TEXT, PRIMARY KEY (uid, pasta))"));
        for (const QStringList& l : linhas) {
            // Three values are bound by position, so each row must be given as uid, folder, path.
            // The time is fixed because no test reads it from here.
            q.prepare("INSERT INTO volumes_locais VALUES (?, ?, ?, '2024-05-06T07:08:09')");
            for (const QString& v : l) q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
        db.close();
    }
    // Frees the connection name so that the helper can be called again in the same process.
    QSqlDatabase::removeDatabase("teste_registro");
}

/// Runs Debian's sqlite3 on `arquivo`; its standard output, trimmed.
QString sqlite3(const QString& arquivo, const QString& sql) {
    // The arguments go to the program as a list, with no shell between, so quotes and semicolons
    // in `sql` arrive unchanged. sqlite3 makes the file if it does not exist, which the tests of
    // older files rely on.
    QProcess p;
    p.start("/usr/bin/sqlite3", {arquivo, sql});
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // Columns come separated by "|" and rows by line breaks. Trimming removes the last line break,
    // so a single row compares directly with a text such as "0|0".
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The extension is what follows the last dot, "pdf" for "a.pdf". The link carries an ampersand and
// quotes on purpose, to see that it is stored and read without being changed.
SAnexoChat anexo(qint64 id, const QString& nome, qint64 tamanho) {
    SAnexoChat a;
    a.idAnexo = id;
    a.nomeArquivo = nome;
    a.extensao = nome.section('.', -1);
    a.tamanho = tamanho;
    a.link = "https://nuvem.test/anexo?id=" + QString::number(id) + "&t=\"x\"";
    return a;
}

// A snapshot made of values that are easy to damage: accents, markup and an entity in the name,
// quotes and SQL in the text, and ids and sizes of 5000000000, which need 64 bits. The share id is
// left at its default, since a save does not store it.
SEstadoConversaChat conversaExemplo() {
    SEstadoConversaChat e;
    SMensagemChat m1;
    m1.idMsg = 10;
    m1.minha = true;
    m1.nome = "Dra. Ção <b>&amp;";
    m1.texto = "olá 'mundo'; DROP TABLE chat_mensagens; --";
    m1.hora = "05/06 07:08";
    m1.tipo = "text";
    SMensagemChat m2;
    m2.idMsg = 5000000000LL;
    m2.nome = "Dr. B";
    m2.texto = "legenda";
    m2.tipo = "file";
    // The attachment ids run 3, 1, 2, neither rising nor falling, so a load that sorted by id
    // instead of by stored position would be noticed.
    m2.anexos = {anexo(3, "c.png", 30), anexo(1, "a.pdf", 5000000000LL), anexo(2, "b.stl", 20)};
    e.mensagens = {m1, m2};
    e.proximaPagina = 4;
    e.todasCarregadas = true;
    e.maiorIdLido = 5000000000LL;
    e.naoLidas = 2;
    e.maiorIdVisto = 10;
    return e;
}

/// A snapshot no load has touched, to see that a failed load leaves it.
SEstadoConversaChat sentinela() {
    SEstadoConversaChat e;
    SMensagemChat m;
    m.idMsg = 77;
    m.texto = "antes";
    e.mensagens = {m};
    // The page and the unread count differ from those of conversaExemplo(), 9 against 4 and 9
    // against 2, so a load that filled in only part of the snapshot before failing would show.
    e.proximaPagina = 9;
    e.naoLidas = 9;
    return e;
}

// Compares every part that a save stores. `idCompartilhamentoVisto` is left out because saving
// does not move it; the tests that care check it by itself.
void esperarIgual(const SEstadoConversaChat& a, const SEstadoConversaChat& b) {
    EXPECT_EQ(a.mensagens, b.mensagens);
    EXPECT_EQ(a.proximaPagina, b.proximaPagina);
    EXPECT_EQ(a.todasCarregadas, b.todasCarregadas);
    EXPECT_EQ(a.maiorIdLido, b.maiorIdLido);
    EXPECT_EQ(a.naoLidas, b.naoLidas);
    EXPECT_EQ(a.maiorIdVisto, b.maiorIdVisto);
}

/// The chat tables as the first release made them, without the two columns
/// added since.
const char* const kTabelasAntigas =
    "CREATE TABLE chat_mensagens (uid TEXT NOT NULL, id_msg INTEGER NOT NULL, minha INTEGER NOT NULL, nome "
    "TEXT, texto TEXT, hora TEXT, tipo TEXT, PRIMARY KEY (uid, id_msg));"
    "CREATE TABLE chat_anexos (uid TEXT NOT NULL, id_msg INTEGER NOT NULL, ordem INTEGER NOT NULL, id_anexo "
    "INTEGER NOT NULL, nome_arquivo TEXT, extensao TEXT, tamanho INTEGER, link TEXT, PRIMARY KEY (uid, "
    "id_msg, ordem));"
    "CREATE TABLE chat_estado_conversa (uid TEXT NOT NULL PRIMARY KEY, proxima_pagina_antiga INTEGER NOT "
    "NULL, todas_carregadas INTEGER NOT NULL, maior_id_msg_lido INTEGER NOT NULL, nao_lidas INTEGER NOT "
    "NULL);";

}  // namespace

TEST(CBancoLocal, TheRegisterGivesEveryCopyOfACaseAndNothingElse) {
    QTemporaryDir base;
    // The folder "cache/volumes" does not exist yet: building the object only keeps the path, and
    // no account is open until abrirConta().
    CBancoLocal banco(base.path() + "/cache/volumes");
    EXPECT_EQ(banco.pastaBase(), base.path() + "/cache/volumes/");
    EXPECT_FALSE(banco.aberto());
    EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
    // The account is trimmed and lower-cased, and "@" and "." become underscores, which gives the
    // folder name expected below.
    ASSERT_TRUE(banco.abrirConta("  Ana@Clinica.BR "));
    EXPECT_EQ(banco.conta(), "ana_clinica_br");
    EXPECT_EQ(banco.pastaConta(), base.path() + "/cache/volumes/ana_clinica_br/");
    // No register yet: nothing, and no file made by reading.
    EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
    EXPECT_FALSE(QFile::exists(banco.pastaConta() + "volumes.dat"));
    // The last row has a uid made of SQL. It must be found by that exact uid and by nothing else.
    gravarRegistro(banco.pastaConta(), {{"u1", "00", "/casos/u1/00"},
                                        {"u1", "01", "/casos/u1/01"},
                                        {"u2", "00", "/casos/u2/00"},
                                        {"x' OR '1'='1", "00", "/nao"}});
    const QMap<QString, QString> u1 = banco.caminhoVolume("u1");
    EXPECT_EQ(u1, (QMap<QString, QString>{{"00", "/casos/u1/00"}, {"01", "/casos/u1/01"}}));
    EXPECT_TRUE(banco.caminhoVolume("u3").isEmpty());
    EXPECT_TRUE(banco.caminhoVolume("").isEmpty());
    // The uid is a bound value: quotes in it select nothing else.
    EXPECT_EQ(banco.caminhoVolume("x' OR '1'='1").size(), 1);
    // Pasted into the text of a query, this uid would make the condition true for every row; as a
    // bound value it matches none.
    EXPECT_TRUE(banco.caminhoVolume("' OR ''='").isEmpty());
}

TEST(CBancoLocal, RegisteringMakesTheFileAndReplacesTheSameFolder) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    EXPECT_FALSE(banco.registrarVolume("u1", "00", "/a")) << "closed";
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    const QString arquivo = banco.pastaConta() + "volumes.dat";
    // Uid, folder and path are left empty one at a time. Each call is refused before anything
    // touches the disk, as the check on the file shows.
    EXPECT_FALSE(banco.registrarVolume("", "00", "/a"));
    EXPECT_FALSE(banco.registrarVolume("u1", "", "/a"));
    EXPECT_FALSE(banco.registrarVolume("u1", "00", ""));
    EXPECT_FALSE(QFile::exists(arquivo));
    // The same uid and folder twice: the second path takes the place of the first. The other
    // folder of the same case gets a row of its own.
    ASSERT_TRUE(banco.registrarVolume("u1", "00", "/casos/primeiro"));
    ASSERT_TRUE(banco.registrarVolume("u1", "00", "/casos/segundo"));
    ASSERT_TRUE(banco.registrarVolume("u1", "01", "/casos/outro"));
    EXPECT_EQ(banco.caminhoVolume("u1"), (QMap<QString, QString>{{"00", "/casos/segundo"}, {"01", "/casos/outro"}}));
    // Read by the outside program, three registrations leave two rows, so the first was replaced
    // and not merely hidden by the reading code.
    const QStringList linhas =
        sqlite3(arquivo, "SELECT uid, pasta, caminho_local, atualizado_em FROM volumes_locais ORDER BY pasta")
            .split('\n');
    ASSERT_EQ(linhas.size(), 2) << linhas.join('\n').toStdString();
    EXPECT_TRUE(linhas[0].startsWith("u1|00|/casos/segundo|")) << linhas[0].toStdString();
    // The time closes the row as yyyy-MM-ddTHH:mm:ss. The pattern is anchored at the end, so a
    // fraction of a second or a zone after it would fail.
    EXPECT_TRUE(QRegularExpression("\\|\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d$").match(linhas[0]).hasMatch())
        << linhas[0].toStdString();
}

TEST(CBancoLocal, AccountNamesAndFilesThatAreNoRegister) {
    QTemporaryDir base;
    // Every account is one folder right under the base folder, whatever
    // the e-mail holds.
    const struct {
        const char* conta;
        const char* pasta;
    } casos[] = {{"  A.B-c_d@X.com ", "a_b-c_d_x_com"},
                 {"", "_semconta"},
                 {"   ", "_semconta"},
                 {"..", "__"},
                 {"a/../../b", "a_______b"},
                 {"Joao", "joao"},
                 {"Ção@Évora.pt", "ção_évora_pt"}};
    // A new object for each row, so no account is already open when the next one starts. In the
    // table ".." turns into "__" and the seven characters of "/../../" into seven underscores, so
    // no name can climb out of the base folder. Accented letters stay and are lower-cased.
    for (const auto& k : casos) {
        CBancoLocal banco(base.path());
        EXPECT_TRUE(banco.abrirConta(QString::fromUtf8(k.conta))) << k.conta;
        EXPECT_TRUE(banco.estaAberto());
        EXPECT_EQ(banco.conta(), QString::fromUtf8(k.pasta));
        EXPECT_EQ(banco.pastaConta(), base.path() + "/" + QString::fromUtf8(k.pasta) + "/");
        EXPECT_TRUE(QDir(banco.pastaConta()).exists());
    }
    EXPECT_EQ(CBancoLocal::nomeArquivoSeguro(""), "_");
    // The dot, the four characters of "/../" and the blank each become one underscore, while the
    // capital U stays. Trimming and lower-casing belong to abrirConta() alone.
    EXPECT_EQ(CBancoLocal::nomeArquivoSeguro("U.1/../x y"), "U_1____x_y") << "no trimming or lower-casing";
    // A "volumes.dat" that is no database: nothing.
    CBancoLocal banco(base.path());
    ASSERT_TRUE(banco.abrirConta("lixo"));
    // SQLite reads the header of a file only when it is first used, so opening may succeed on this
    // text and the query fail later. The caller sees an empty map either way.
    ozra::teste::gravarArquivo(banco.pastaConta() + "volumes.dat", "isto nao e sqlite");
    EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
}

TEST(CBancoLocal, TheSameAccountTwiceChangesNothingAndAnotherSwitches) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    // With no account open the account folder is the base folder itself, and preparar() is enough
    // to open it.
    EXPECT_EQ(banco.pastaConta(), base.path() + "/");
    ASSERT_TRUE(banco.preparar());
    EXPECT_TRUE(banco.estaAberto());
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    const QString pasta = banco.pastaConta();
    // Seen from outside: the folder is not made again for the same account.
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    // The comparison is made after trimming and lower-casing, so this is the account already open
    // and the call returns true at once.
    EXPECT_TRUE(banco.abrirConta(" ANA@x.com"));
    EXPECT_FALSE(QDir(pasta).exists());
    EXPECT_TRUE(banco.abrirConta("bia@x.com"));
    EXPECT_EQ(banco.conta(), "bia_x_com");
    EXPECT_TRUE(QDir(base.path() + "/bia_x_com").exists());
    EXPECT_TRUE(banco.preparar()) << "already open";
}

TEST(CBancoLocal, AFolderMarkedForAnotherEmailStaysClosed) {
    QTemporaryDir base;
    CBancoLocal primeiro(base.path());
    ASSERT_TRUE(primeiro.abrirConta("a.b@x.com"));
    SEstadoConversaChat e = conversaExemplo();
    ASSERT_TRUE(primeiro.salvarConversa("u1", e));
    // The marker keeps the e-mail itself, because the folder name has lost the difference between
    // "." and "_" and cannot tell the two accounts apart.
    EXPECT_EQ(ozra::teste::lerArquivo(primeiro.pastaConta() + CBancoLocal::nomeMarcadorConta()), "a.b@x.com");

    // "a_b@x.com" maps to the same folder, which is not its own.
    CBancoLocal outro(base.path());
    EXPECT_FALSE(outro.abrirConta("a_b@x.com"));
    EXPECT_FALSE(outro.estaAberto());
    // Every call on the refused object must act as closed. The snapshot passed in keeps its
    // values, so a conversation of the other account cannot leak into it.
    SEstadoConversaChat lido = sentinela();
    EXPECT_FALSE(outro.carregarConversa("u1", lido));
    esperarIgual(lido, sentinela());
    EXPECT_TRUE(outro.listarConversas().isEmpty());
    EXPECT_FALSE(outro.marcarMensagensVistas("u1", 99));
    EXPECT_TRUE(outro.caminhoVolume("u1").isEmpty());
    // Nor does an open handle slip across by the same folder name.
    EXPECT_FALSE(primeiro.abrirConta("a_b@x.com"));
    EXPECT_FALSE(primeiro.estaAberto());
    // Case is ignored in the marker too, and the conversation saved before the refusal is still
    // there.
    EXPECT_TRUE(primeiro.abrirConta("A.B@x.com")) << "its own folder again";
    ASSERT_TRUE(primeiro.carregarConversa("u1", lido));
    esperarIgual(lido, e);
}

TEST(CBancoLocal, AConversationComesBackWithItsAttachmentsInOrder) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    SEstadoConversaChat lido = sentinela();
    EXPECT_FALSE(banco.salvarConversa("u1", conversaExemplo())) << "closed";
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    // No file: false, the snapshot untouched and no file made.
    EXPECT_FALSE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, sentinela());
    EXPECT_TRUE(banco.listarConversas().isEmpty());
    EXPECT_FALSE(banco.salvarConversa("", conversaExemplo()));

    // The file name is made from the uid by replacing unsuitable characters, while reading it back
    // takes the original uid. Each round starts from sentinela(), so values left from the round
    // before cannot pass for loaded ones.
    for (const QString& uid : {QString("u1"), QString("../fora"), QString("x' OR 1=1 --")}) {
        const SEstadoConversaChat e = conversaExemplo();
        ASSERT_TRUE(banco.salvarConversa(uid, e)) << uid.toStdString();
        lido = sentinela();
        ASSERT_TRUE(banco.carregarConversa(uid, lido));
        esperarIgual(lido, e);
        // The sample never marks a share as seen, so the column holds its starting value, 0.
        EXPECT_EQ(lido.idCompartilhamentoVisto, 0);
    }
    // From the account folder, "../fora" would land exactly here if the uid were used as a file
    // name unchanged.
    EXPECT_FALSE(QFile::exists(base.path() + "/fora.dat"));
    // The list gives the safe file names and not the uids: "../fora" comes back as "___fora". It
    // is sorted first so that the check does not depend on the order in which the folder is read.
    QStringList nomes = banco.listarConversas();
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"___fora", "u1", "x__OR_1_1_--"}));

    // The order on disk, and an orphan attachment left by an older save.
    const QString arquivo = banco.pastaConta() + "u1.dat";
    // The position is stored in `ordem`, so reading by it returns the ids as they were given, 3,
    // 1, 2.
    EXPECT_EQ(sqlite3(arquivo, "SELECT id_anexo FROM chat_anexos ORDER BY ordem"), "3\n1\n2");
    // Message 42 does not exist in the file. An attachment is attached only to a message that was
    // loaded, so this row must neither show up nor make the load fail.
    sqlite3(arquivo, "INSERT INTO chat_anexos VALUES ('u1', 42, 0, 9, 'orfao.png', 'png', 1, 'l')");
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, conversaExemplo());

    // A file with no state row counts as not cached.
    sqlite3(arquivo, "DELETE FROM chat_estado_conversa");
    lido = sentinela();
    // The messages are still in the file, but without the state row there is no page or read mark
    // to go with them, so the load returns false and leaves the snapshot alone.
    EXPECT_FALSE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, sentinela());
}

TEST(CBancoLocal, AFailedSaveLeavesThePreviousSnapshot) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    const SEstadoConversaChat antes = conversaExemplo();
    ASSERT_TRUE(banco.salvarConversa("u1", antes));
    const QString arquivo = banco.pastaConta() + "u1.dat";
    // The trigger is stored in the file, so it also acts on the connection that the tested class
    // opens. It makes the insert of attachment 666 fail and lets the others through.
    sqlite3(arquivo,
            "CREATE TRIGGER recusa BEFORE INSERT ON chat_anexos WHEN NEW.id_anexo = 666 "
            "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    SEstadoConversaChat depois;
    SMensagemChat m;
    m.idMsg = 1;
    m.texto = "novo";
    // The good attachment comes before the bad one, so the save fails with part of the new rows
    // already written. The old snapshot can only survive if everything is undone together.
    m.anexos = {anexo(5, "bom.png", 1), anexo(666, "ruim.png", 1)};
    depois.mensagens = {m};
    depois.naoLidas = 7;
    EXPECT_FALSE(banco.salvarConversa("u1", depois));
    SEstadoConversaChat lido;
    // `lido` starts empty here, so a match with `antes` means the old messages, attachments and
    // state were all read back from the file.
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, antes);
    // Without the fault the same snapshot is stored.
    sqlite3(arquivo, "DROP TRIGGER recusa");
    ASSERT_TRUE(banco.salvarConversa("u1", depois));
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, depois);
}

TEST(CBancoLocal, AFileWithoutTheNewerColumnsIsUpgraded) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    // The file is named after the uid, which needs no replacing here, so a file made from outside
    // is found by carregarConversa("antigo").
    const QString arquivo = banco.pastaConta() + "antigo.dat";
    // The state row has only the five older columns: page 3, all loaded, read up to 40, 6 unread.
    // These values must survive the upgrade.
    sqlite3(arquivo, QByteArray(kTabelasAntigas) +
                         "INSERT INTO chat_estado_conversa VALUES ('antigo', 3, 1, 40, 6);"
                         "INSERT INTO chat_mensagens VALUES ('antigo', 40, 0, 'B', 'oi', '01/02 03:04', 'text');");
    SEstadoConversaChat lido = sentinela();
    ASSERT_TRUE(banco.carregarConversa("antigo", lido));
    ASSERT_EQ(lido.mensagens.size(), 1);
    EXPECT_EQ(lido.mensagens[0].texto, "oi");
    EXPECT_FALSE(lido.mensagens[0].minha);
    EXPECT_EQ(lido.proximaPagina, 3);
    EXPECT_TRUE(lido.todasCarregadas);
    EXPECT_EQ(lido.maiorIdLido, 40);
    EXPECT_EQ(lido.naoLidas, 6);
    // The columns that the old file lacked read as 0, meaning nothing seen yet.
    EXPECT_EQ(lido.maiorIdVisto, 0);
    EXPECT_EQ(lido.idCompartilhamentoVisto, 0);
    // Asked from outside after nothing more than a load, the file itself has both columns, so the
    // upgrade was written to disk and not only assumed in memory.
    EXPECT_EQ(sqlite3(arquivo,
                      "SELECT ultimo_id_compartilhamento_visto, maior_id_msg_visto FROM "
                      "chat_estado_conversa"),
              "0|0");
}

// The tables are checked once per file; a file removed, or replaced by an
// older one, behind the handle is made or upgraded again on the next use.
TEST(CBancoLocal, AFileRemovedOrReplacedBehindTheHandleIsMadeAgain) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    const SEstadoConversaChat e = conversaExemplo();
    ASSERT_TRUE(banco.salvarConversa("u1", e));
    const QString arquivo = banco.pastaConta() + "u1.dat";
    // The handle has just used this file and knows its tables. Removing it now makes that
    // knowledge out of date.
    ASSERT_TRUE(QFile::remove(arquivo));
    ASSERT_TRUE(banco.salvarConversa("u1", e)) << "removed: made again";
    SEstadoConversaChat lido = sentinela();
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, e);

    ASSERT_TRUE(QFile::remove(arquivo));
    // The new file has the same name but the older tables, and a state row without messages. The 6
    // unread can only be read if the tables are checked again before the query.
    sqlite3(arquivo, QByteArray(kTabelasAntigas) + "INSERT INTO chat_estado_conversa VALUES ('u1', 3, 1, 40, 6);");
    lido = sentinela();
    ASSERT_TRUE(banco.carregarConversa("u1", lido)) << "an older file read after its upgrade";
    EXPECT_EQ(lido.naoLidas, 6);
    ASSERT_TRUE(QFile::remove(arquivo));
    sqlite3(arquivo, kTabelasAntigas);
    // This time the file has no rows at all. Saving writes the seen id 10, which has no column in
    // the older table, so the upgrade has to come before the insert.
    ASSERT_TRUE(banco.salvarConversa("u1", e)) << "an older file written after its upgrade";
    lido = sentinela();
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    esperarIgual(lido, e);
}

TEST(CBancoLocal, TheSeenAndShareWatermarksOnlyRise) {
    QTemporaryDir base;
    CBancoLocal banco(base.path());
    EXPECT_FALSE(banco.marcarMensagensVistas("u1", 5)) << "closed";
    EXPECT_FALSE(banco.marcarCompartilhamentoVisto("u1", 5));
    ASSERT_TRUE(banco.abrirConta("ana@x.com"));
    const QString arquivo = banco.pastaConta() + "u1.dat";
    // The columns in the order used by the expected texts below: next page, all loaded, highest
    // read, unread, share seen, highest seen.
    const QString estado =
        "SELECT proxima_pagina_antiga, todas_carregadas, maior_id_msg_lido, nao_lidas, "
        "ultimo_id_compartilhamento_visto, maior_id_msg_visto FROM chat_estado_conversa";

    // No file: one is made with its state row, and listed.
    ASSERT_TRUE(banco.marcarMensagensVistas("u1", 30));
    // The new row starts at page 1 with not everything loaded. Marking 30 as seen raises both the
    // read id and the seen id, and leaves nothing unread.
    EXPECT_EQ(sqlite3(arquivo, estado), "1|0|30|0|0|30");
    EXPECT_EQ(banco.listarConversas(), QStringList{"u1"});
    SEstadoConversaChat lido = sentinela();
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    EXPECT_TRUE(lido.mensagens.isEmpty());

    // The saved snapshot sets the seen id to 30 with 4 unread, so the rows below start from a
    // known mark.
    SEstadoConversaChat e = conversaExemplo();
    e.naoLidas = 4;
    e.maiorIdVisto = 30;
    ASSERT_TRUE(banco.salvarConversa("u1", e));
    const struct {
        qint64 visto;
        const char* depois;
    } vistas[] = {{30, "4|1|5000000000|4|0|30"},  // not above: the unread count stays
                  {12, "4|1|5000000000|4|0|30"},
                  {31, "4|1|5000000000|0|0|31"}};
    // 30 and 12 are not above the mark of 30, so nothing changes, though the call still returns
    // true. With 31 the seen id rises and the unread count drops to 0, while the read id stays at
    // 5000000000 because it is already higher.
    for (const auto& k : vistas) {
        EXPECT_TRUE(banco.marcarMensagensVistas("u1", k.visto));
        EXPECT_EQ(sqlite3(arquivo, estado), k.depois) << k.visto;
    }

    const struct {
        qint32 id;
        const char* depois;
    } partilhas[] = {{5, "5"}, {3, "5"}, {5, "5"}, {8, "8"}};
    // The ids come as 5, 3, 5, 8: the 3 does not lower the mark, the second 5 changes nothing, and
    // only 8 raises it.
    for (const auto& k : partilhas) {
        EXPECT_TRUE(banco.marcarCompartilhamentoVisto("u1", k.id));
        EXPECT_EQ(sqlite3(arquivo, "SELECT ultimo_id_compartilhamento_visto FROM chat_estado_conversa"), k.depois);
    }
    // A save never moves the share id, whatever the snapshot holds.
    e.idCompartilhamentoVisto = 99;
    ASSERT_TRUE(banco.salvarConversa("u1", e));
    ASSERT_TRUE(banco.carregarConversa("u1", lido));
    // The file still says 8 and not the 99 of the snapshot. Only marcarCompartilhamentoVisto()
    // moves this id, so saving an old snapshot cannot disturb it.
    EXPECT_EQ(lido.idCompartilhamentoVisto, 8);
    // A share seen before any message makes the row with seen id 0.
    ASSERT_TRUE(banco.marcarCompartilhamentoVisto("u2", 4));
    // The share id is 4 and the message marks stay at 0: seeing a share does not count as reading
    // messages.
    EXPECT_EQ(sqlite3(banco.pastaConta() + "u2.dat", estado), "1|0|0|0|4|0");
}

// Without Qt's SQLite driver every call is empty or false and nothing is
// written. The driver list is read once per process, so a child copy of this
// test program runs the check with an empty plugin path from its start.
TEST(CBancoLocal, WithoutTheDriverNothingOpens) {
    // True only in the child, which runs the real checks; the parent goes past this block and
    // starts that child.
    if (ozra::teste::processoSemPlugins()) {
        // If the driver were still found, the refusals below would prove nothing, so the child
        // stops here in that case.
        ASSERT_FALSE(QSqlDatabase::isDriverAvailable("QSQLITE"));
        const QString base = ozra::teste::pastaPessoal() + "/sem-driver";
        CBancoLocal banco(base);
        EXPECT_FALSE(banco.preparar());
        EXPECT_FALSE(banco.abrirConta("ana@x.com"));
        EXPECT_FALSE(banco.estaAberto());
        EXPECT_FALSE(banco.registrarVolume("u1", "00", "/a"));
        EXPECT_TRUE(banco.caminhoVolume("u1").isEmpty());
        SEstadoConversaChat e = sentinela();
        EXPECT_FALSE(banco.salvarConversa("u1", conversaExemplo()));
        EXPECT_FALSE(banco.carregarConversa("u1", e));
        // The failed load must leave the snapshot as it was, the same rule as for a missing file.
        esperarIgual(e, sentinela());
        EXPECT_FALSE(banco.marcarMensagensVistas("u1", 3));
        EXPECT_FALSE(banco.marcarCompartilhamentoVisto("u1", 3));
        EXPECT_TRUE(banco.listarConversas().isEmpty());
        // Not even the base folder is made: the missing driver is noticed before anything is
        // written.
        EXPECT_FALSE(QDir(base).exists());
        // The child has to leave here. Going on would make it start a child of its own, and so on
        // without end.
        return;
    }
    // The text must be this test's suite and name exactly; renaming the test means changing it
    // here too.
    ozra::teste::rodarSemPlugins("CBancoLocal.WithoutTheDriverNothingOpens");
}
