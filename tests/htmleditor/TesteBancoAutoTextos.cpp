// The auto-text store in a real data file, read back with the sqlite3 tool:
// the table, the seeds, the column forms, a connection per store, and a
// damaged file left exactly as it was.
#include "htmleditor/AutoTextImport.h"
#include "htmleditor/SqliteCommandRepository.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace htmleditor;

namespace {

/// What the sqlite3 tool prints for `sql` on the file.
QString sqlite(const QString& arquivo, const QString& sql) {
    // Runs the tool as a separate process, so the tests see what the file holds and not what a
    // repository remembers. Only standard output comes back, trimmed of its last newline; an SQL
    // error goes to standard error and shows here as missing text.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {arquivo, sql});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Leaves the type and the tags at the defaults of TextCommand, which the tests below read back as
// text_expansion and no tags. The output text is the same for every command made here, so rows
// differ by id, shortcut and enabled.
TextCommand comando(const char* id, const char* atalho, bool ativo = true) {
    TextCommand c;
    c.id = id;
    c.shortcut = atalho;
    c.outputText = "texto";
    c.enabled = ativo;
    return c;
}

const std::vector<TextCommand> kSementes = {comando("1", "atm"), comando("2", "frat"), comando("3", "odo")};

QByteArray sha256(const QString& arquivo) {
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

TEST(BancoAutoTextos, AFreshFileGetsTheTableAndTheSeedsOnceBesideTheGeometryRows) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
    // The geometry table exists before the store first opens the file, so open() has to add its
    // own table to a database already in use.
    sqlite(arquivo, QStringLiteral("CREATE TABLE geometry (nome TEXT); INSERT INTO geometry VALUES ('Lesao 2');"));
    {
        // The inner block destroys the store before the tool looks at the file.
        SqliteCommandRepository r(arquivo);
        ASSERT_TRUE(r.open());
        EXPECT_TRUE(r.seedIfEmpty(kSementes));
    }
    EXPECT_TRUE(sqlite(arquivo, QStringLiteral(".schema commands"))
                    .contains(QLatin1String("CREATE TABLE commands (id TEXT PRIMARY KEY, name TEXT, shortcut TEXT, "
                                            "type TEXT, outputText TEXT, action TEXT, tags TEXT, enabled INTEGER)")));
    // The tool prints one row a line with a bar between columns, so the first seed reads as id 1,
    // shortcut atm, its type, and 1 for enabled.
    EXPECT_EQ(sqlite(arquivo, QStringLiteral("select id,shortcut,type,enabled from commands")),
              QStringLiteral("1|atm|text_expansion|1\n2|frat|text_expansion|1\n3|odo|text_expansion|1"));
    {
        SqliteCommandRepository r(arquivo);
        ASSERT_TRUE(r.open());
        // The offered command differs from the stored ones in id and shortcut. The count still
        // stays 3, so what stops a seed is that the table has rows, not that it holds the same
        // ones.
        EXPECT_TRUE(r.seedIfEmpty({comando("9", "novo")}));
        EXPECT_EQ(r.loadAll().size(), 3u) << "a second start inserts none";
    }
    EXPECT_EQ(sqlite(arquivo, QStringLiteral("select nome from geometry")), QStringLiteral("Lesao 2"));
}

TEST(BancoAutoTextos, AStoreHoldingOnlyADisabledCommandGetsNoSeed) {
    QTemporaryDir pasta;
    SqliteCommandRepository r(pasta.filePath(QStringLiteral("Ozra.dat")));
    ASSERT_TRUE(r.open());
    ASSERT_TRUE(r.upsert(comando("x", "desligado", false)));
    // True means that nothing failed, not that rows were written. The disabled row counts as
    // content, so a store whose commands are all switched off does not get the seeds back.
    EXPECT_TRUE(r.seedIfEmpty(kSementes));
    // An ASSERT, because front() on an empty result would be undefined.
    ASSERT_EQ(r.loadAll().size(), 1u);
    EXPECT_FALSE(r.loadAll().front().enabled);
}

TEST(BancoAutoTextos, ColumnsReadBackInTheirStoredForms) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
    SqliteCommandRepository r(arquivo);
    ASSERT_TRUE(r.open());
    // Inserted by the tool while the store is open, to bring in values the store has to tolerate
    // on reading: an empty piece among the tags, an unknown type and an enabled value other than 0
    // or 1.
    sqlite(arquivo, QStringLiteral("INSERT INTO commands VALUES ('a', 'n', 'pé', 'desconhecido', 'saida', '', "
                                   "'a;;b', 2); INSERT INTO commands VALUES ('m', '', 'mac', 'macro', 'x', 'acao', "
                                   "'', 0);"));
    const auto c = r.findByShortcut("pé");
    ASSERT_TRUE(c.has_value());
    // The text 'a;;b' splits at the semicolons into a, an empty piece and b; the empty piece is
    // dropped.
    EXPECT_EQ(c->tags, (std::vector<std::string>{"a", "b"}));
    // A type name the store does not know reads as a text expansion and does not make the row
    // fail.
    EXPECT_EQ(c->type, TextCommandType::TextExpansion);
    EXPECT_TRUE(c->enabled) << "any non-zero is enabled";
    const auto m = r.findByShortcut("mac");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->type, TextCommandType::Macro);
    EXPECT_TRUE(m->tags.empty());
    EXPECT_FALSE(r.findByShortcut("pe").has_value()) << "accents count";

    // The other direction: the store writes and the tool reads. Two tags are joined with one
    // semicolon, and the enabled flag becomes 1.
    TextCommand t = comando("t", "ferr");
    t.type = TextCommandType::ToolAction;
    t.tags = {"x", "y"};
    ASSERT_TRUE(r.upsert(t));
    EXPECT_EQ(sqlite(arquivo, QStringLiteral("select type, tags, enabled from commands where id = 't'")),
              QStringLiteral("tool_action|x;y|1"));
}

TEST(BancoAutoTextos, ClosingOneStoreLeavesAnotherStoresConnectionWorking) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
    // Held by pointer so that reset() can destroy it while the second store on the same file is
    // still alive.
    auto primeiro = std::make_unique<SqliteCommandRepository>(arquivo);
    ASSERT_TRUE(primeiro->open());
    ASSERT_TRUE(primeiro->seedIfEmpty(kSementes));
    SqliteCommandRepository segundo(arquivo);
    ASSERT_TRUE(segundo.open());
    // The names must differ: under one shared name, closing the first store would take the
    // connection away from the second.
    EXPECT_NE(segundo.connectionName(), primeiro->connectionName());
    primeiro.reset();
    EXPECT_TRUE(segundo.findByShortcut("atm").has_value()) << "the newer store still reads";
}

TEST(BancoAutoTextos, ADamagedFileIsNeverWrittenAndAnswersNothing) {
    struct Caso {
        const char* nome;
        bool comoBanco;  ///< made by sqlite3 (else raw bytes)
        const char* conteudo;
    };
    // The first content is no database at all; the second is a valid one in which the name
    // commands belongs to a view. The space after the last hex escape ends it, or the digits
    // behind it would be read as part of the escape.
    const Caso casos[] = {
        {"random bytes", false, "\x13\x37 isto nao e um banco de dados \x01\x02\x03 0123456789abcdef"},
        {"a view named commands", true, "CREATE TABLE t (a TEXT); CREATE VIEW commands AS SELECT a FROM t;"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
        if (c.comoBanco) {
            sqlite(arquivo, QString::fromLatin1(c.conteudo));
        } else {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(c.conteudo).repeated(200));
        }
        const QByteArray antes = sha256(arquivo);
        {
            // Every call after the failed open() must still return a plain refusal or an empty
            // answer. The block ends before the second hash, so a write made while the store
            // closes would be caught too.
            SqliteCommandRepository r(arquivo);
            EXPECT_FALSE(r.open());
            EXPECT_FALSE(r.errorText().isEmpty());
            EXPECT_FALSE(r.seedIfEmpty(kSementes));
            EXPECT_FALSE(r.upsert(comando("1", "atm")));
            EXPECT_TRUE(r.loadAll().empty());
            EXPECT_FALSE(r.findByShortcut("atm").has_value());
        }
        EXPECT_EQ(sha256(arquivo), antes) << "the file is unchanged";
    }
}

TEST(BancoAutoTextos, AnImportMergesByShortcutAndKeepsTheRowsId) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
    SqliteCommandRepository r(arquivo);
    ASSERT_TRUE(r.open());
    // Shares its shortcut with an import entry but has another id and type, so the import has to
    // match by shortcut and update this row. The row 'fora' is in no entry and must not be
    // touched.
    TextCommand macro = comando("2", "atm");
    macro.type = TextCommandType::Macro;
    macro.outputText = "Antigo {x}";
    ASSERT_TRUE(r.upsert(macro));
    ASSERT_TRUE(r.upsert(comando("7", "fora")));

    const std::vector<TextCommand> arquivoImportado = {
        commandFromImportEntry(QStringLiteral("atm"), QStringLiteral("Novo texto.")),
        commandFromImportEntry(QStringLiteral("odo"), QStringLiteral("Dente.")),
    };
    // The list holds only unique entries; the 3 read and the 1 duplicate are counts handed in by
    // the caller. They agree with the list: 3 less 1 is 2 unique shortcuts, one updated and one
    // inserted.
    const CommandImportSummary s = r.importEntries(arquivoImportado, 3, 1);
    EXPECT_TRUE(s.errorMessage.isEmpty()) << s.errorMessage.toStdString();
    EXPECT_EQ(s.entriesRead, 3);
    EXPECT_EQ(s.uniqueShortcuts, 2);
    EXPECT_EQ(s.duplicatesInFile, 1);
    EXPECT_EQ(s.inserted, 1);
    EXPECT_EQ(s.updated, 1);
    EXPECT_EQ(s.unchanged, 0);
    // Sorted by shortcut: atm, fora, odo. The new row's id is rebuilt from its prefix 'atext:' and
    // the rest after those 6 characters, which also proves that the id starts with that prefix.
    EXPECT_EQ(sqlite(arquivo, QStringLiteral("select id, type, outputText, tags from commands order by shortcut")),
              QStringLiteral("2|text_expansion|Novo texto.|atext\n7|text_expansion|texto|\n"
                             "atext:") +
                  QString::fromStdString(arquivoImportado[1].id.substr(6)) +
                  QStringLiteral("|text_expansion|Dente.|atext"))
        << "the macro became a text expansion under its old id; the row outside the file stays";

    // The same list again finds both rows equal to their entries, so neither is counted as
    // updated.
    const CommandImportSummary outra = r.importEntries(arquivoImportado, 2, 0);
    EXPECT_TRUE(outra.errorMessage.isEmpty());
    EXPECT_EQ(outra.unchanged, 2);
    EXPECT_EQ(outra.inserted + outra.updated, 0);
}

TEST(BancoAutoTextos, AnImportThatFailsPartWayAppliesNothing) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
    SqliteCommandRepository r(arquivo);
    ASSERT_TRUE(r.open());
    const TextCommand odo = commandFromImportEntry(QStringLiteral("odo"), QStringLiteral("Dente."));
    TextCommand intruso = comando("", "outro");
    intruso.id = odo.id;  // the id the import of 'odo' will want, under another shortcut
    // No row has the shortcut 'odo', so its entry is to be inserted, but the primary key it brings
    // is already taken by this row. The failure therefore comes second, after 'atm' and before
    // 'zz'.
    ASSERT_TRUE(r.upsert(intruso));
    const QString antes = sqlite(arquivo, QStringLiteral("select * from commands order by id"));

    const std::vector<TextCommand> entradas = {
        commandFromImportEntry(QStringLiteral("atm"), QStringLiteral("Novo.")),
        odo,
        commandFromImportEntry(QStringLiteral("zz"), QStringLiteral("Depois.")),
    };
    const CommandImportSummary s = r.importEntries(entradas, 3, 0);
    EXPECT_FALSE(s.errorMessage.isEmpty());
    EXPECT_EQ(sqlite(arquivo, QStringLiteral("select * from commands order by id")), antes)
        << "not even the 'atm' inserted before the failure";
    EXPECT_EQ(sqlite(arquivo, QStringLiteral("select count(*) from commands")), QStringLiteral("1"));
    // A transaction left open by the failed import would get in the way of this one. It repeats
    // the entry that was rolled back, which now goes in.
    EXPECT_TRUE(r.importEntries({entradas[0]}, 1, 0).errorMessage.isEmpty()) << "the store goes on working";
}

TEST(BancoAutoTextos, AnImportIntoADamagedFileIsRefusedAndWritesNothing) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Ozra.dat"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("nao e banco ").repeated(300));
    }
    const QByteArray antes = sha256(arquivo);
    SqliteCommandRepository r(arquivo);
    // The test never calls open(): importEntries has to find out by itself that the file cannot be
    // used, and report it in the summary.
    const CommandImportSummary s =
        r.importEntries({commandFromImportEntry(QStringLiteral("atm"), QStringLiteral("x"))}, 1, 0);
    EXPECT_EQ(s.errorMessage, QStringLiteral("Nao foi possivel abrir o banco de auto-textos."));
    EXPECT_EQ(s.inserted, 0);
    EXPECT_EQ(sha256(arquivo), antes);
}
