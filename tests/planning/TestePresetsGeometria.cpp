// The special-geometry presets in "Ozra.dat": made, seeded and upgraded on
// opening, saved, replaced only when the user agrees, deleted (the seeds
// come back), hostile names round-tripped through bound values, and a
// damaged file reported without a byte of it or of its other tables lost.
// The file is looked at through a connection of the test's own.
#include "ApoioGeometria.h"

#include "panels/BancoPresetsGeometria.h"
#include "panels/CfrmGeometriaEspecial.h"
#include "reports/ui/ReportColorPaletteWidget.h"
#include "views/volume3d/CVolume3d.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace ozra::teste;

namespace {

// Qt keeps connections by name, so a name of its own keeps the test's connection apart from the
// one the presets code uses on the same file.
const QString kLeitura = QStringLiteral("teste-leitura");

/// The test's own connection to the data folder's "Ozra.dat". The data
/// folder is under each test's own HOME: a connection a test before this
/// one left open reads that test's file, so it follows the path.
QSqlDatabase arquivo() {
    // The false argument fetches the registered connection without opening it, so its path can be
    // compared first. Asking whether it exists matters because adding a name twice replaces the
    // earlier connection.
    QSqlDatabase db = QSqlDatabase::contains(kLeitura) ? QSqlDatabase::database(kLeitura, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kLeitura);
    const QString caminho = BancoPresetsGeometria::caminhoBanco();
    // A new database name takes effect only when a connection is opened, so one still open on
    // another path has to be closed first.
    if (db.isOpen() && db.databaseName() != caminho) db.close();
    if (!db.isOpen()) {
        // SQLite creates a missing file, which lets a test build its own tables before any dialog
        // has opened the database.
        db.setDatabaseName(caminho);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    return db;
}

// Runs one statement on the test's connection. A failure is recorded with the statement and
// SQLite's reason, but the test goes on.
void executar(const QString& sql) {
    QSqlQuery q(arquivo());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

/// The first column of the first row of `sql` (null when none).
QVariant valor(const QString& sql) {
    // A statement that fails gives the same null as one without rows, and a null converts to 0 or
    // to an empty text in the callers.
    QSqlQuery q(arquivo());
    if (!q.exec(sql) || !q.next()) return QVariant();
    return q.value(0);
}

// Lists the entries in the order shown, so comparing with a list checks the order and the absence
// of extra entries as well as the names.
QStringList itens(const QComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

/// The dialog shown, as a user sees it.
struct Dialogo {
    CfrmGeometriaEspecial d;
    // The wait matters because isVisible() is true only once the widget and its parents are shown,
    // and several tests rely on it. A fatal assertion cannot be used in a constructor, since it
    // returns from the function, so this check is a non-fatal one.
    Dialogo() {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    CfrmGeometriaEspecialUi* ui() { return d.ui; }
    // Selects by name as a change of the combo box index. Choosing the entry that is already
    // current changes nothing and so loads nothing, which is why tests go through another entry
    // before loading a preset again. The assertion leaves only this method; the calling test
    // continues.
    void escolher(const QString& nome) {
        const int k = ui()->cmbPresets->findText(nome);
        ASSERT_GE(k, 0) << nome.toStdString();
        ui()->cmbPresets->setCurrentIndex(k);
    }
    void clicar(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
};

}  // namespace

TEST(PresetsGeometria, ANewFileGetsTheTableAndTheThreeBuiltInPresets) {
    prepararGeometria("pt-BR");
    // The scripted user is in place before the dialog is built, because opening the presets can
    // already raise a message and the list of shown messages would miss it.
    UsuarioRoteiro u;
    {
        CfrmGeometriaEspecial d;
        EXPECT_EQ(itens(d.ui->cmbPresets), (QStringList{QStringLiteral("<Nenhum>"), QStringLiteral("Lesao 2"),
                                                        QStringLiteral("Lesao 3"), QStringLiteral("Poupa")}));
    }
    // The second dialog opens the file the first one seeded, in another language. The none entry
    // is translated while the preset names stay as stored, and the row count below shows that the
    // seeds were not added twice.
    configuracaoGlobal()->idioma = QStringLiteral("en-US");
    Dialogo t;
    EXPECT_EQ(itens(t.ui()->cmbPresets), (QStringList{QStringLiteral("<None>"), QStringLiteral("Lesao 2"),
                                                      QStringLiteral("Lesao 3"), QStringLiteral("Poupa")}));
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 3) << "seeded once";

    // The rows as the table holds them; texture paths in this platform's
    // texture folder.
    const QString texturas = configuracaoGlobal()->pastaBase + QStringLiteral("/3d/texturas/");
    // Only what differs between the seeds is listed here. The values they share, such as the final
    // threshold of 3000 and the transparency of 100, are written directly in the loop.
    const struct {
        const char* nome;
        int ini, suave, angulo, tipo;
        QString filtro, textura;
    } semente[] = {
        {"Lesao 2", 2044, 9, 50, 0, BancoPresetsGeometria::filtroOssoFino(), texturas + "textura_lesao.png"},
        {"Lesao 3", 880, 9, 60, 0, QStringLiteral("Canal Transparente4.f3d"), texturas + "gengiva2.jpg"},
        {"Poupa", 1995, 7, 90, 1, QStringLiteral("Polpa.f3d"), texturas + "gengiva2.jpg"},
    };
    for (const auto& s : semente) {
        QSqlQuery q(arquivo());
        // The order of the columns in this statement fixes the indices 0 to 13 read below, so a
        // column added in the middle shifts every check after it.
        q.prepare(QStringLiteral(
            "SELECT threshold_initial, threshold_final, compact, smooth, feature_angle, invert_x, invert_y, invert_z, "
            "color_rgba, transparency, filter_name, texture_path, close_holes, type FROM geometry WHERE name = ?"));
        q.addBindValue(QString::fromLatin1(s.nome));
        ASSERT_TRUE(q.exec() && q.next()) << s.nome;
        EXPECT_EQ(q.value(0).toInt(), s.ini) << s.nome;
        EXPECT_EQ(q.value(1).toInt(), 3000) << s.nome;
        EXPECT_EQ(q.value(2).toInt(), 0) << s.nome;
        EXPECT_EQ(q.value(3).toInt(), s.suave) << s.nome;
        EXPECT_EQ(q.value(4).toInt(), s.angulo) << s.nome;
        EXPECT_EQ(q.value(5).toInt() + q.value(6).toInt() + q.value(7).toInt(), 0) << s.nome;
        // 4294967295 is 0xFFFFFFFF, with alpha, red, green and blue all at 255. It does not fit in
        // a signed 32-bit integer, so the column is read as a 64-bit one.
        EXPECT_EQ(q.value(8).toLongLong(), 4294967295LL) << "opaque white, " << s.nome;
        EXPECT_EQ(q.value(9).toInt(), 100) << s.nome;
        EXPECT_EQ(q.value(10).toString(), s.filtro) << s.nome;
        EXPECT_EQ(q.value(11).toString(), s.textura) << s.nome;
        EXPECT_EQ(q.value(12).toInt(), 1) << s.nome;
        EXPECT_EQ(q.value(13).toInt(), s.tipo) << s.nome;
    }
    EXPECT_TRUE(BancoPresetsGeometria::filtroOssoFino().endsWith(QLatin1String(".flt")));

    // No preset selected: Save off, Delete on (there are presets), the
    // filter and texture areas hidden; a named one shows them.
    EXPECT_FALSE(t.ui()->btnSalvar->isEnabled());
    EXPECT_TRUE(t.d.botaoExcluirPreset()->isEnabled());
    EXPECT_FALSE(t.ui()->textureContainer->isVisible());
    EXPECT_FALSE(t.ui()->lblFiltroIcon->isVisible());
    t.escolher(QStringLiteral("Lesao 3"));
    EXPECT_TRUE(t.ui()->btnSalvar->isEnabled());
    EXPECT_TRUE(t.ui()->textureContainer->isVisible());
    EXPECT_TRUE(t.ui()->lblFiltroSelecionado->isVisible());
}

TEST(PresetsGeometria, ATableWithoutTheLastFourColumnsIsUpgradedAndItsRowsLoadAsLesionFilled) {
    prepararGeometria();
    // The table of an earlier version, made through the same driver.
    executar(QStringLiteral(
        "CREATE TABLE geometry (name TEXT PRIMARY KEY, threshold_initial INTEGER NOT NULL, threshold_final INTEGER "
        "NOT NULL, compact INTEGER NOT NULL, smooth INTEGER NOT NULL, feature_angle INTEGER NOT NULL, invert_x "
        "INTEGER NOT NULL, invert_y INTEGER NOT NULL, invert_z INTEGER NOT NULL, color_rgba INTEGER NOT NULL, "
        "transparency INTEGER NOT NULL)"));
    // The colour 4278255360 is 0xFF00FF00: alpha 255, red 0, green 255, blue 0. Only y is
    // inverted, so a mix-up of the three axis columns would show in the checks below.
    executar(QStringLiteral("INSERT INTO geometry VALUES ('Antigo', 500, 900, 2, 3, 70, 0, 1, 0, 4278255360, 80)"));
    // Closing ends the test's hold on the file before the dialog opens it to alter the table; the
    // next call of arquivo() opens it again.
    arquivo().close();

    UsuarioRoteiro u;
    Dialogo t;
    EXPECT_EQ(itens(t.ui()->cmbPresets), (QStringList{QStringLiteral("<None>"), QStringLiteral("Antigo")}))
        << "a table with rows is not seeded";
    QStringList colunas;
    QSqlQuery q(arquivo());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA table_info(geometry)")));
    while (q.next()) colunas << q.value(1).toString();
    // The old table has eleven columns, so what starts at index 11 is what the upgrade appended.
    // The order counts too, because the new columns follow one another in it.
    EXPECT_EQ(colunas.mid(11), (QStringList{QStringLiteral("filter_name"), QStringLiteral("texture_path"),
                                            QStringLiteral("close_holes"), QStringLiteral("type")}));

    // The controls hold something else first, so the load is seen.
    t.ui()->cmbTipos->setCurrentIndex(1);
    t.ui()->chkFecharBuracos->setChecked(false);
    t.escolher(QStringLiteral("Antigo"));
    // The old row had no type and no hole setting, so the values seen here come from what the
    // upgrade gave the new columns, not from the controls, which were set to the opposite just
    // before.
    EXPECT_EQ(t.ui()->cmbTipos->currentIndex(), 0) << "Lesion";
    EXPECT_TRUE(t.ui()->chkFecharBuracos->isChecked()) << "filled";
    EXPECT_EQ(t.ui()->sldThresholdInicial->value(), 500);
    EXPECT_EQ(t.ui()->sldThresholdFinal->value(), 900);
    EXPECT_EQ(t.ui()->sldCompactar->value(), 2);
    EXPECT_EQ(t.ui()->sldSuavizar->value(), 3);
    EXPECT_EQ(t.ui()->sldFeatAngle->value(), 70);
    EXPECT_TRUE(t.ui()->chkInverterY->isChecked());
    EXPECT_FALSE(t.ui()->chkInverterX->isChecked());
    EXPECT_EQ(t.ui()->sldTransparencia->value(), 80);
    EXPECT_EQ(t.ui()->lblTransparenciaValor->text(), QStringLiteral("80"));
    EXPECT_EQ(t.d.corAtual(), QColor(0, 255, 0)) << "opaque green";
    EXPECT_TRUE(t.d.texturaAtual().isEmpty());
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty()) << "no filter, no texture: nothing to warn of";
}

TEST(PresetsGeometria, SaveAsOverAnExistingNameAsksAndNoStoresNothing) {
    prepararGeometria();
    UsuarioRoteiro u;
    Dialogo t;
    // A threshold unlike the seed's 880 makes it visible in the table whether the row was
    // replaced.
    t.ui()->sldThresholdInicial->setValue(1234);
    // Both answers are queued before the click, since the click runs the name prompt and the
    // question to their end before it returns. The spaces around the name are trimmed before the
    // lookup: the padded text still meets the existing "Lesao 3" and raises the question.
    u.roteiro.responderTexto(true, QStringLiteral("  Lesao 3  "));
    u.roteiro.responder(CInteracaoUsuario::Nao);
    t.clicar(t.ui()->btnSalvarComo);
    ASSERT_EQ(u.roteiro.mostradas.size(), 1);
    EXPECT_EQ(u.roteiro.mostradas[0].titulo, QStringLiteral("Replace preset"));
    EXPECT_EQ(u.roteiro.mostradas[0].texto, QStringLiteral("A preset with this name already exists. Replace it?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT threshold_initial FROM geometry WHERE name = 'Lesao 3'")).toInt(), 880);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 3);
    EXPECT_EQ(u.roteiro.textosPedidos.at(0).titulo, QStringLiteral("Save as..."));
    EXPECT_EQ(u.roteiro.textosPedidos.at(0).rotulo, QStringLiteral("Preset name:"));

    // Yes replaces it, and the saved preset becomes the selection.
    u.roteiro.responderTexto(true, QStringLiteral("Lesao 3"));
    u.roteiro.responder(CInteracaoUsuario::Sim);
    t.clicar(t.ui()->btnSalvarComo);
    EXPECT_EQ(valor(QStringLiteral("SELECT threshold_initial FROM geometry WHERE name = 'Lesao 3'")).toInt(), 1234);
    EXPECT_EQ(t.ui()->cmbPresets->currentText(), QStringLiteral("Lesao 3"));

    // A new name is stored without a question; a cancelled or blank one
    // does nothing.
    const int perguntas = static_cast<int>(u.roteiro.mostradas.size());
    u.roteiro.responderTexto(true, QStringLiteral("Novo"));
    t.clicar(t.ui()->btnSalvarComo);
    u.roteiro.responderTexto(true, QStringLiteral("   "));
    t.clicar(t.ui()->btnSalvarComo);
    u.roteiro.responderTexto(false, QStringLiteral("Cancelado"));
    t.clicar(t.ui()->btnSalvarComo);
    EXPECT_EQ(u.roteiro.mostradas.size(), perguntas);
    // Three seeds plus "Novo". The blank and the cancelled names stored no row, and the selection
    // below is still the preset saved before them.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 4);
    EXPECT_EQ(t.ui()->cmbPresets->currentText(), QStringLiteral("Novo"));
    EXPECT_TRUE(t.ui()->btnSalvar->isEnabled());

    // Save overwrites the selected preset without asking.
    t.ui()->sldSuavizar->setValue(33);
    // Save takes the name from the selection, so there is no prompt to answer and only the changed
    // slider value has to reach the row.
    t.clicar(t.ui()->btnSalvar);
    EXPECT_EQ(valor(QStringLiteral("SELECT smooth FROM geometry WHERE name = 'Novo'")).toInt(), 33);
    EXPECT_EQ(u.roteiro.mostradas.size(), perguntas);
}

TEST(PresetsGeometria, DeletingAsksAndDeletingTheLastPresetBringsTheSeedsBack) {
    prepararGeometria();
    UsuarioRoteiro u;
    Dialogo t;
    // With the none entry: the information, nothing deleted.
    t.clicar(t.d.botaoExcluirPreset());
    ASSERT_EQ(u.roteiro.mostradas.size(), 1);
    EXPECT_EQ(u.roteiro.mostradas[0].texto, QStringLiteral("Select a named preset before deleting it."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 3);
    // No keeps it.
    t.escolher(QStringLiteral("Lesao 2"));
    u.roteiro.responder(CInteracaoUsuario::Nao);
    t.clicar(t.d.botaoExcluirPreset());
    EXPECT_EQ(u.roteiro.mostradas.last().texto, QStringLiteral("Do you want to delete preset 'Lesao 2'?"));
    // The default answer is No, so confirming the question without reading it keeps the preset.
    EXPECT_EQ(u.roteiro.mostradas.last().padrao, CInteracaoUsuario::Nao);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 3);
    // Yes deletes it and selects none.
    u.roteiro.responder(CInteracaoUsuario::Sim);
    // The answer given just before is used up by this click; each deletion in this test needs its
    // own queued Yes or No.
    t.clicar(t.d.botaoExcluirPreset());
    EXPECT_EQ(itens(t.ui()->cmbPresets),
              (QStringList{QStringLiteral("<None>"), QStringLiteral("Lesao 3"), QStringLiteral("Poupa")}));
    EXPECT_EQ(t.ui()->cmbPresets->currentIndex(), 0);

    // Down to one preset of the user's own, then that one too.
    u.roteiro.responderTexto(true, QStringLiteral("Meu"));
    t.clicar(t.ui()->btnSalvarComo);
    // "Lesao 2" is already gone, so these three are all the rows left. Removing "Meu" empties the
    // table, and an empty table is seeded again at once, in the dialog that is still open. The
    // user's own preset does not return with the seeds.
    for (const char* nome : {"Lesao 3", "Poupa", "Meu"}) {
        t.escolher(QString::fromLatin1(nome));
        u.roteiro.responder(CInteracaoUsuario::Sim);
        t.clicar(t.d.botaoExcluirPreset());
    }
    EXPECT_EQ(itens(t.ui()->cmbPresets), (QStringList{QStringLiteral("<None>"), QStringLiteral("Lesao 2"),
                                                      QStringLiteral("Lesao 3"), QStringLiteral("Poupa")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry WHERE name = 'Meu'")).toInt(), 0);
}

TEST(PresetsGeometria, OpaqueRedIsStoredAs4294901760AndReadBackAsOpaqueRed) {
    prepararGeometria();
    UsuarioRoteiro u;
    Dialogo t;
    // The starting colour of a new dialog is opaque red, so saving without touching the palette
    // stores it.
    ASSERT_EQ(t.d.corAtual(), QColor(255, 0, 0));
    u.roteiro.responderTexto(true, QStringLiteral("Vermelho"));
    t.clicar(t.ui()->btnSalvarComo);
    // Opaque red is 0xFFFF0000, which is 4294901760. Read as a signed 32-bit number it would turn
    // negative, so both the stored value and the comparison are 64-bit.
    EXPECT_EQ(valor(QStringLiteral("SELECT color_rgba FROM geometry WHERE name = 'Vermelho'")).toLongLong(),
              4294901760LL);
    // Another colour from the palette, then the preset back.
    t.escolher(QStringLiteral("<None>"));
    ReportColorPaletteWidget* p = t.d.paletaCores();
    // The click goes to the centre of the sample at index 5, whose colour is 72, 162, 225. In
    // hexadecimal that is 48, a2, e1, the text the button's style must then contain.
    QTest::mouseClick(p, Qt::LeftButton, Qt::NoModifier, p->retanguloAmostra(5).center());
    ASSERT_EQ(t.d.corAtual(), QColor(72, 162, 225));
    EXPECT_TRUE(t.ui()->btnCorFrente->styleSheet().contains(QLatin1String("#48a2e1")));
    t.escolher(QStringLiteral("Vermelho"));
    EXPECT_EQ(t.d.corAtual(), QColor(255, 0, 0));
    EXPECT_EQ(t.d.corAtual().alpha(), 255);
    EXPECT_EQ(t.ui()->btnCorFrente->styleSheet(),
              QStringLiteral("background-color: #ff0000; border: 1px solid #ffffff;"));
}

TEST(PresetsGeometria, NamesWithQuotesAnglesAccentsAndSqlRoundTrip) {
    prepararGeometria();
    UsuarioRoteiro u;
    Dialogo t;
    // Between them the names hold both kinds of quote, letters beyond ASCII, a statement that
    // would drop the table if it were pasted into the SQL, the wildcards of LIKE, and markup. Each
    // must be stored and listed as plain text.
    const QStringList nomes = {QStringLiteral("O'Brien \"dente\""), QStringLiteral("Lesão çéü 漢字"),
                               QStringLiteral("x'); DROP TABLE geometry; --"), QStringLiteral("a&b;c%_"),
                               QStringLiteral("<b>negrito</b>")};
    // Each name gets a threshold of its own, 101 to 105, so a row loaded under the wrong name
    // shows up as a wrong number.
    int limiar = 100;
    for (const QString& n : nomes) {
        t.ui()->sldThresholdInicial->setValue(++limiar);
        u.roteiro.responderTexto(true, n);
        t.clicar(t.ui()->btnSalvarComo);
    }
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty());
    // Three seeds and five names make eight. The query also shows that the table still exists
    // after the name holding a DROP statement was saved.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 3 + nomes.size());
    const QStringList lista = itens(t.ui()->cmbPresets);
    limiar = 100;
    for (const QString& n : nomes) {
        ++limiar;
        EXPECT_TRUE(lista.contains(n)) << n.toStdString();
        t.escolher(QStringLiteral("<None>"));
        // The slider is set to 0 between the two selections, so the value found afterwards can
        // only come from loading the row. For the third name that is 103.
        t.ui()->sldThresholdInicial->setValue(0);
        t.escolher(n);
        if (n.startsWith(QLatin1Char('<'))) {
            // Listed, but a name beginning with "<" counts as no preset.
            EXPECT_EQ(t.ui()->sldThresholdInicial->value(), 0) << n.toStdString();
            EXPECT_FALSE(t.ui()->btnSalvar->isEnabled());
            EXPECT_FALSE(t.ui()->textureContainer->isVisible());
        } else {
            EXPECT_EQ(t.ui()->sldThresholdInicial->value(), limiar) << n.toStdString();
            EXPECT_TRUE(t.ui()->btnSalvar->isEnabled());
        }
    }
    EXPECT_TRUE(u.roteiro.mostradas.isEmpty());
}

TEST(PresetsGeometria, ADamagedFileShowsTheMessageAndKeepsItsBytes) {
    prepararGeometria();
    const QString caminho = BancoPresetsGeometria::caminhoBanco();
    QByteArray lixo;
    // The text is about 10 KB and does not start with the signature of an SQLite file, so SQLite
    // opens the path but rejects the content at the first access.
    for (int i = 0; i < 300; ++i) lixo += "This is a report, not a database. ";
    gravarArquivo(caminho, lixo);
    UsuarioRoteiro u;
    Dialogo t;
    ASSERT_EQ(u.roteiro.mostradas.size(), 1);
    const auto& m = u.roteiro.mostradas[0];
    EXPECT_EQ(m.titulo, QStringLiteral("Spatial Geometry"));
    EXPECT_TRUE(m.texto.startsWith(QLatin1String("Could not access presets in Ozra.dat. "))) << m.texto.toStdString();
    EXPECT_TRUE(m.texto.contains(QLatin1String("not a database"))) << "SQLite's reason: " << m.texto.toStdString();
    // Not even the none entry is listed after a failed opening, which sets this state apart from a
    // readable file without a selected preset.
    EXPECT_EQ(t.ui()->cmbPresets->count(), 0);
    EXPECT_FALSE(t.ui()->btnSalvar->isEnabled());
    EXPECT_FALSE(t.d.botaoExcluirPreset()->isEnabled());
    EXPECT_FALSE(t.ui()->textureContainer->isVisible());
    // Save As reports its own operation; the file is never rewritten.
    u.roteiro.responderTexto(true, QStringLiteral("Qualquer"));
    // Save As still works as a button here and asks for the name, so the failure comes from the
    // storing itself and adds a second message with its own opening words.
    t.clicar(t.ui()->btnSalvarComo);
    ASSERT_EQ(u.roteiro.mostradas.size(), 2);
    EXPECT_TRUE(u.roteiro.mostradas[1].texto.startsWith(QLatin1String("Could not save preset in Ozra.dat. ")));
    // Opening again after the two failures is a further chance to touch the file; the comparison
    // below covers all three attempts.
    t.d.abrir();
    EXPECT_EQ(lerArquivo(caminho), lixo);
    // The pattern also matches names that continue after "Ozra.dat", such as a journal or a
    // renamed copy, so the single entry shows that neither was left behind.
    EXPECT_EQ(QDir(configuracaoGlobal()->pastaDados).entryList(QStringList{QStringLiteral("Ozra.dat*")}, QDir::Files),
              QStringList{QStringLiteral("Ozra.dat")});
}

TEST(PresetsGeometria, AGeometryTheUpgradeCannotRepairIsReportedAndOtherTablesAreLeftAlone) {
    prepararGeometria();
    // The document editor's table, and a view named like the presets'.
    executar(QStringLiteral("CREATE TABLE commands (name TEXT PRIMARY KEY, body TEXT)"));
    executar(QStringLiteral("INSERT INTO commands VALUES ('saudacao', 'Bom dia, %paciente%')"));
    // SQLite lets tables and views share one set of names, so no table called geometry can be
    // created beside this view, and columns cannot be added to a view. The upgrade has no way to
    // succeed and must report it.
    executar(QStringLiteral("CREATE VIEW geometry AS SELECT name FROM commands"));
    arquivo().close();
    // The bytes are taken after the test's connection is closed, so they are the finished file as
    // the dialog will find it.
    const QByteArray antes = lerArquivo(BancoPresetsGeometria::caminhoBanco());
    {
        UsuarioRoteiro u;
        Dialogo t;
        ASSERT_EQ(u.roteiro.mostradas.size(), 1);
        const QString texto = u.roteiro.mostradas[0].texto;
        EXPECT_TRUE(texto.startsWith(QLatin1String("Could not access presets in Ozra.dat. "))) << texto.toStdString();
        // The text is longer than its fixed opening, which shows that a reason follows without
        // tying the test to SQLite's wording.
        EXPECT_GT(texto.size(), QStringLiteral("Could not access presets in Ozra.dat. ").size()) << "with the reason";
    }
    // The dialog has been destroyed at the end of the block above, so the comparison also covers
    // anything written while it was closing.
    EXPECT_EQ(lerArquivo(BancoPresetsGeometria::caminhoBanco()), antes);
    EXPECT_EQ(valor(QStringLiteral("SELECT body FROM commands WHERE name = 'saudacao'")).toString(),
              QStringLiteral("Bom dia, %paciente%"));
}

TEST(PresetsGeometria, SavingAndDeletingPresetsLeavesTheOtherTablesOfTheFileAsTheyWere) {
    prepararGeometria();
    // The file exists before the dialog opens but has no geometry table, so that table has to be
    // made and seeded beside this one.
    executar(QStringLiteral("CREATE TABLE commands (name TEXT PRIMARY KEY, body TEXT)"));
    executar(QStringLiteral("INSERT INTO commands VALUES ('saudacao', 'Bom dia')"));
    arquivo().close();
    UsuarioRoteiro u;
    Dialogo t;
    u.roteiro.responderTexto(true, QStringLiteral("Meu"));
    t.clicar(t.ui()->btnSalvarComo);
    t.escolher(QStringLiteral("Poupa"));
    u.roteiro.responder(CInteracaoUsuario::Sim);
    t.clicar(t.d.botaoExcluirPreset());
    // Three seeds plus "Meu" less "Poupa" gives three again, so the presets did change while the
    // other table kept its row.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM geometry")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM commands")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT body FROM commands")).toString(), QStringLiteral("Bom dia"));
}

TEST(PresetsGeometria, PickingPoupaSetsPulpRebuildsLaterAndNamesAMissingFilterAndTexture) {
    prepararGeometria();
    UsuarioRoteiro u;
    EstudoEsfera s;
    Dialogo t;
    // Compact differs from the preset's 0, so the load is seen. Moving the slider also starts the
    // delayed rebuild, and the wait of 300 ms outlasts its 200 ms, so that rebuild is over before
    // the count is taken.
    t.ui()->sldCompactar->setValue(5);
    esperarMs(300);
    const int antes = t.d.reconstrucoes();
    t.escolher(QStringLiteral("Poupa"));
    EXPECT_EQ(t.ui()->cmbTipos->currentIndex(), 1);
    EXPECT_EQ(t.ui()->sldThresholdInicial->value(), 1995);
    EXPECT_EQ(t.ui()->sldThresholdFinal->value(), 3000);
    EXPECT_EQ(t.ui()->sldCompactar->value(), 0);
    EXPECT_EQ(t.ui()->sldSuavizar->value(), 7);
    EXPECT_EQ(t.ui()->sldFeatAngle->value(), 90);
    EXPECT_EQ(t.d.corAtual(), QColor(255, 255, 255));
    EXPECT_TRUE(t.d.timer()->isActive()) << "the rebuild waits 200 ms";
    // Loading the preset has changed several controls, yet no rebuild has run: the changes only
    // start the timer. A later check expects the count to rise by exactly one, so they are
    // gathered into a single rebuild.
    EXPECT_EQ(t.d.reconstrucoes(), antes);
    const QStringList textos = u.textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("The filter saved in the preset was not found: Polpa.f3d")))
        << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("The texture saved in the preset was not found: ") +
                                configuracaoGlobal()->pastaBase + QStringLiteral("/3d/texturas/gengiva2.jpg")));
    // A texture that cannot be found is left empty instead of keeping the missing path as the
    // current one.
    EXPECT_TRUE(t.d.texturaAtual().isEmpty());
    ASSERT_TRUE(esperarAte([&] { return t.d.reconstrucoes() == antes + 1; }));
    // The element in use is the last in the study's list, so its index is one less than the number
    // of elements.
    EXPECT_EQ(t.d.elementoAtual(), s.elementos() - 1);

    // With the filter in the library it is loaded into the 3D view (no
    // window: the study loads it), and a preset saved then names it.
    filtroOsso().gravar(configuracaoGlobal()->pastaDados + QStringLiteral("Filtros/polpa.flt"));
    const int mensagens = static_cast<int>(u.roteiro.mostradas.size());
    // "Poupa" is still the current entry, so the none entry comes first to make the second
    // selection a real change that looks for the filter again.
    t.escolher(QStringLiteral("<None>"));
    t.escolher(QStringLiteral("Poupa"));
    EXPECT_TRUE(s.e->vista->caminhoFiltro.endsWith(QLatin1String("/polpa.flt")))
        << "its base name with \".flt\", whatever the case: " << s.e->vista->caminhoFiltro.toStdString();
    EXPECT_EQ(u.roteiro.mostradas.size(), mensagens + 1) << "only the texture is missing now";
    u.roteiro.responderTexto(true, QStringLiteral("Com filtro"));
    t.clicar(t.ui()->btnSalvarComo);
    // The saved name is that of the filter file in use, "polpa.flt", and not the "Polpa.f3d" that
    // the preset it started from holds.
    EXPECT_EQ(valor(QStringLiteral("SELECT filter_name FROM geometry WHERE name = 'Com filtro'")).toString(),
              QStringLiteral("polpa.flt"));
    EXPECT_EQ(valor(QStringLiteral("SELECT type FROM geometry WHERE name = 'Com filtro'")).toInt(), 1);
}
