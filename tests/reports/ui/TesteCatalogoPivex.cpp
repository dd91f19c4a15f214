// The findings catalogue's dialogs: the findings view's settings (what each
// stored value shows and what OK writes, the key through its capture
// dialog), one description (its fields, flags, colours, groups, tool rows
// and stamp picture, with the stamp's copy that never loses the old one
// and never leaves the stamp folder) and the descriptions list (browsing by
// group and text, new, edit and delete against "descricoes.json", a failed
// save told).
#include "app/CConfiguracaoGlobal.h"
#include "reports/ui/ReportPivexDescricoesListDialog.h"
#include "reports/ui/ReportPivexDescriptionDialog.h"
#include "reports/ui/ReportPivexSettingsDialog.h"
#include "stores/CCatalogoDescricoes.h"
#include "support/AmbienteTeste.h"
#include "support/LimiteGravacao.h"
#include "support/PreparoPaineis.h"
#include "support/RoteiroInstalado.h"
#include "voice/ui/CDlgCapturarAtalho.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using namespace ozra::teste;

namespace {

// Finds a descendant of `d` by both its type and its object name. A missing widget is reported
// with its name but does not stop the test: the caller gets a null pointer, so a renamed widget in
// a dialog has to be renamed here too.
template <class W>
W* filho(QWidget* d, const char* nome) {
    auto* w = d->findChild<W*>(QLatin1String(nome));
    EXPECT_TRUE(w) << nome;
    return w;
}

// Goes through QAbstractButton, so a push button or any other button type can be named.
// ASSERT_TRUE leaves only this function when the button is missing, and the calling test goes on
// with its next line.
void clicar(QWidget* d, const char* nome) {
    auto* b = filho<QAbstractButton>(d, nome);
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

/// The settings of a fresh start, with nothing of the findings view stored
/// in the main INI file.
CConfiguracaoGlobal* configuracaoLimpa() {
    CConfiguracaoGlobal* c = prepararPaineis();
    // Each key is dropped from both places where a value can live, the in-memory cache and the INI
    // file; clearing only one would let a value from an earlier test come back. The QSettings
    // object ends with each pass, and its destructor writes the removal to disk.
    for (const char* k : {"DescricaoDupla", "Negrito", "ZoomOdonto", "ZoomGaleria", "ZoomDocumento",
                          "PrefixoPadraoPesquisaOzra", "AtalhoMicrofonePivex", "CaminhoCarimbo"}) {
        c->cacheValores.remove(QLatin1String(k));
        QSettings s(c->caminhoIni, QSettings::IniFormat);
        s.remove(c->grupo + QLatin1Char('/') + QLatin1String(k));
    }
    return c;
}

// Reads the file directly and not through the settings object, so a test sees what was really
// written. The "<absent>" default keeps a key that was never written apart from one stored as an
// empty text, a difference that the Cancel and Clear checks depend on.
QString noIni(CConfiguracaoGlobal* c, const char* chave) {
    QSettings s(c->caminhoIni, QSettings::IniFormat);
    return s.value(c->grupo + QLatin1Char('/') + QLatin1String(chave), QStringLiteral("<absent>")).toString();
}

}  // namespace

// ---------------------------------------------------------------- settings

TEST(ConfiguracoesPivex, EachStoredValueShowsAndOkWritesEverySetting) {
    // One row of the table: what is stored beforehand, what the widgets must show, and what the
    // file must hold after OK. The order of `escritos` has to match that of `chaves` further down,
    // because the two are compared by index.
    struct Caso {
        const char* nome;
        QList<QPair<const char*, const char*>> guardado;
        bool dupla, negrito;
        const char *zoomOdonto, *zoomGaleria, *zoomDocumento, *prefixo, *atalho;
        // Written by OK: DescricaoDupla, Negrito, the three zooms, prefix, key.
        const char* escritos[7];
    };
    // The second row shows the fallback: 0, 110 and "abc" are no entries of the zoom list, so all
    // three boxes show 100% and OK replaces the stored values with 100. The third row shows that a
    // lower-case "s" counts as yes and is rewritten as "S", while "SIM" counts as no and becomes
    // "N".
    const Caso casos[] = {
        {"nothing stored", {}, false, false, "100%", "100%", "100%", "", "", {"N", "N", "100", "100", "100", "", ""}},
        {"zooms outside the list or not numbers",
         {{"ZoomOdonto", "0"}, {"ZoomGaleria", "110"}, {"ZoomDocumento", "abc"}},
         false,
         false,
         "100%",
         "100%",
         "100%",
         "",
         "",
         {"N", "N", "100", "100", "100", "", ""}},
        {"\"s\" ticks, \"SIM\" does not",
         {{"DescricaoDupla", "s"}, {"Negrito", "SIM"}},
         true,
         false,
         "100%",
         "100%",
         "100%",
         "",
         "",
         {"S", "N", "100", "100", "100", "", ""}},
        {"values of the list, an untrimmed prefix and a key",
         {{"ZoomOdonto", "250"},
          {"ZoomGaleria", "10"},
          {"ZoomDocumento", "400"},
          {"PrefixoPadraoPesquisaOzra", " pan "},
          {"AtalhoMicrofonePivex", "Ctrl+J"}},
         false,
         false,
         "250%",
         "10%",
         "400%",
         " pan ",
         "Ctrl+J",
         {"N", "N", "250", "10", "400", " pan ", "Ctrl+J"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        CConfiguracaoGlobal* c = configuracaoLimpa();
        c->idioma = QStringLiteral("en-US");
        // The values have to be stored before the dialog is constructed, since the widgets are
        // checked right after construction with no further loading step.
        for (const auto& [chave, valor] : k.guardado) c->gravarValor(QLatin1String(chave), QLatin1String(valor), true);
        RoteiroInstalado r;
        ReportPivexSettingsDialog d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Settings"));
        EXPECT_EQ(filho<QCheckBox>(&d, "chkDescricaoDupla")->isChecked(), k.dupla);
        EXPECT_EQ(filho<QCheckBox>(&d, "chkNegrito")->isChecked(), k.negrito);
        EXPECT_EQ(filho<QComboBox>(&d, "cmbZoomOdonto")->currentText(), QLatin1String(k.zoomOdonto));
        EXPECT_EQ(filho<QComboBox>(&d, "cmbZoomGaleria")->currentText(), QLatin1String(k.zoomGaleria));
        EXPECT_EQ(filho<QComboBox>(&d, "cmbZoomDocumento")->currentText(), QLatin1String(k.zoomDocumento));
        EXPECT_EQ(filho<QComboBox>(&d, "cmbZoomOdonto")->count(), 18);
        EXPECT_EQ(filho<QLineEdit>(&d, "txtPrefixoPesquisa")->text(), QLatin1String(k.prefixo));
        const QKeySequence tecla(QLatin1String(k.atalho));
        // An empty key sequence shows a sentence in place of a key. Any other key is compared in
        // its native text, because the same sequence is spelled differently from one platform to
        // another.
        EXPECT_EQ(filho<QLineEdit>(&d, "txtAtalhoMicrofone")->text(), tecla.isEmpty()
                                                                          ? QStringLiteral("No shortcut configured")
                                                                          : tecla.toString(QKeySequence::NativeText));
        clicar(&d, "btnOkConfiguracoes");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const char* chaves[] = {"DescricaoDupla",      "Negrito",       "ZoomOdonto",
                                "ZoomGaleria",         "ZoomDocumento", "PrefixoPadraoPesquisaOzra",
                                "AtalhoMicrofonePivex"};
        // All seven keys are checked, also those that were never stored: OK writes the shown
        // defaults, so after the first case the file holds "N", "100" and empty texts, not
        // "<absent>".
        for (int i = 0; i < 7; ++i) EXPECT_EQ(noIni(c, chaves[i]), QLatin1String(k.escritos[i])) << chaves[i];
    }
    // The findings program's own file is only ever read.
    EXPECT_FALSE(QFileInfo::exists(configuracaoGlobal()->caminhoLocal(QStringLiteral("C:/quz/Pivex.ini"))));
}

TEST(ConfiguracoesPivex, TheKeyChangesThroughItsCaptureDialogOrIsClearedAndCancelWritesNothing) {
    CConfiguracaoGlobal* c = configuracaoLimpa();
    c->idioma = QStringLiteral("en-US");
    c->gravarValor(QStringLiteral("AtalhoMicrofonePivex"), QStringLiteral("F8"), true);
    // Shared by both blocks below, as is the stored F8: the first block ends with Cancel, so the
    // second one still starts from F8.
    RoteiroInstalado r;
    {
        ReportPivexSettingsDialog d;
        auto* campo = filho<QLineEdit>(&d, "txtAtalhoMicrofone");
        EXPECT_TRUE(campo->isReadOnly());
        EXPECT_EQ(campo->text(), QStringLiteral("F8"));
        // Cancelled capture: the key stays.
        r.roteiro.responderDialogo([](QDialog* dlg) {
            // Ctrl+J is pressed before the dialog is rejected, so the check after the click proves
            // that a key already captured is thrown away, not merely that nothing was typed.
            EXPECT_TRUE(qobject_cast<CDlgCapturarAtalho*>(dlg));
            QTest::keyPress(dlg, Qt::Key_J, Qt::ControlModifier);
            return int(QDialog::Rejected);
        });
        // The answer is registered before this click because the capture dialog opens and is
        // answered during it.
        clicar(&d, "btnConfigurarAtalho");
        EXPECT_EQ(d.atalho(), QKeySequence(Qt::Key_F8));
        // Accepted capture: the new key shows, and nothing is written yet.
        r.roteiro.responderDialogo([](QDialog* dlg) {
            QTest::keyPress(dlg, Qt::Key_J, Qt::ControlModifier);
            return int(QDialog::Accepted);
        });
        clicar(&d, "btnConfigurarAtalho");
        EXPECT_EQ(campo->text(), QKeySequence(QStringLiteral("Ctrl+J")).toString(QKeySequence::NativeText));
        // The field already shows the new key while the file still holds F8: a captured key lives
        // only in the dialog until OK.
        EXPECT_EQ(noIni(c, "AtalhoMicrofonePivex"), QStringLiteral("F8"));
        // Clear, then Cancel: the stored key stays.
        clicar(&d, "btnLimparAtalho");
        EXPECT_EQ(campo->text(), QStringLiteral("No shortcut configured"));
        clicar(&d, "btnCancelarConfiguracoes");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(noIni(c, "AtalhoMicrofonePivex"), QStringLiteral("F8"));
        // OK would have written 100 here even with the zoom untouched, so the absent key shows
        // that Cancel skips the writing of every setting, not just of the shortcut.
        EXPECT_EQ(noIni(c, "ZoomOdonto"), QStringLiteral("<absent>"));
    }
    {
        // Clear, then OK: an empty key is stored.
        ReportPivexSettingsDialog d;
        clicar(&d, "btnLimparAtalho");
        clicar(&d, "btnOkConfiguracoes");
        // An empty string, not "<absent>": clearing stores the key with an empty value and does
        // not remove it from the file.
        EXPECT_EQ(noIni(c, "AtalhoMicrofonePivex"), QString());
    }
}

// ------------------------------------------------------------- description

namespace {

/// A description dialog's test set-up: fresh settings, a stamp folder of
/// its own, the scripted user.
struct Descricao : ::testing::Test {
    // GoogleTest builds a new fixture for each test, and members are initialised in the order they
    // are declared, so the settings are reset before the script is installed and before the stamp
    // path is built.
    CConfiguracaoGlobal* c = configuracaoLimpa();
    RoteiroInstalado r;
    QString carimbos = pastaPessoal() + QStringLiteral("/carimbos");
    void SetUp() override {
        // The folder is removed and not recreated, so a test can tell from its mere existence
        // whether a stamp was written. The groups file goes too, because its presence changes
        // which group rows the dialog shows.
        QDir(carimbos).removeRecursively();
        QFile::remove(caminhoDados(QStringLiteral("/grupos.json")));
        c->gravarValor(QStringLiteral("CaminhoCarimbo"), carimbos, false);
    }
    /// A PNG of `cor` written by the test.
    QString png(const QString& nome, QColor cor) {
        // The whole picture has one colour, so reading the single pixel (0, 0) of a stored stamp
        // is enough to tell which source it came from.
        QImage img(20, 10, QImage::Format_ARGB32);
        img.fill(cor);
        const QString caminho = pastaPessoal() + QLatin1Char('/') + nome;
        EXPECT_TRUE(img.save(caminho));
        return caminho;
    }
};

}  // namespace

TEST_F(Descricao, ANewOneOpensEmptyWithThirteenToolRowsAndNeedsItsReference) {
    c->idioma = QStringLiteral("en-US");
    // The braces matter: with round brackets this line would declare a function and not create a
    // dialog.
    ReportPivexDescriptionDialog d{CDescricao()};
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Report Descriptions"));
    EXPECT_EQ(filho<QComboBox>(&d, "cmbFerramentaPadrao")->currentText(), QStringLiteral("nenhum"));
    // The stamp group depends on the default tool: it is disabled for "nenhum" and enabled for
    // "referencia", as the stamp tests below rely on.
    EXPECT_FALSE(filho<QWidget>(&d, "grpCarimbo")->isEnabled());
    EXPECT_EQ(filho<QSlider>(&d, "sldTransparencia")->value(), 0);
    EXPECT_EQ(filho<QLabel>(&d, "lblTransparencia")->text(), QStringLiteral("Transparency: 0%"));
    auto* ferramentas = filho<QTableWidget>(&d, "tblFerramentasDescricao");
    // An assertion and not an expectation, because the loop dereferences the items of 13 rows.
    ASSERT_EQ(ferramentas->rowCount(), 13);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(ferramentas->item(i, 0)->text(), ReportPivexDescriptionDialog::chavesFerramentas()[i]);
        EXPECT_EQ(ferramentas->item(i, 2)->text(), QStringLiteral("3"));
    }
    EXPECT_EQ(ferramentas->currentRow(), 0);
    clicar(&d, "btnSalvarDescricao");
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].texto, QStringLiteral("The Reference is required."));
    EXPECT_EQ(r.roteiro.mostradas[0].titulo, QStringLiteral("Pivex"));
    EXPECT_NE(d.result(), QDialog::Accepted) << "the dialog stays open";
    // Named and saved: every field of the copy, black with alpha 0, the
    // 13 rows stored.
    QTest::keyClicks(filho<QLineEdit>(&d, "txtNomeDescricao"), "  Carie  ");
    // Both texts are typed with blanks around them and come back as "Carie" and "R1", so trimming
    // happens on saving.
    QTest::keyClicks(filho<QLineEdit>(&d, "txtReferenciaDescricao"), " R1 ");
    clicar(&d, "btnSalvarDescricao");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const CDescricao& s = d.descricao();
    EXPECT_EQ(s.nome, QStringLiteral("Carie"));
    EXPECT_EQ(s.referencia, QStringLiteral("R1"));
    EXPECT_EQ(s.ferramentaPadrao, QStringLiteral("nenhum"));
    EXPECT_EQ(s.cor, 0);
    EXPECT_EQ(s.ferramentas.size(), 13);
    EXPECT_EQ(s.tipoTexto, 0);
    // This stays empty although "R1" was just saved: it tells the reference the dialog was opened
    // with, not the one typed, so a new description can be told from an edited one.
    EXPECT_TRUE(d.referenciaInicial().isEmpty());
}

TEST_F(Descricao, StoredValuesComeBackAsTheirRulesSay) {
    CDescricao o;
    o.referencia = QStringLiteral("LP");
    o.nome = QStringLiteral("Lesão periapical");
    // Alpha 100 falls between two slider positions. It is shown as position 10, and position 10 is
    // saved as alpha 102, so saving without touching the slider can still shift the stored alpha a
    // little.
    o.cor = static_cast<qint32>(qRgba(200, 10, 10, 100));
    o.naoVinculaDente = true;
    // Deliberately at odds with the line above: a description that links no tooth cannot ask for
    // region detail, so the dialog has to show this flag as ticked and save it as true.
    o.naoDetalhaRegiao = false;
    // A text type beyond the list ticks no entry and raises no error.
    o.tipoTexto = 7;
    o.grupo = {2, 7};
    // Colours are kept as signed 32-bit numbers, so an ARGB value with its top bit set, such as
    // 0xff00ff00, needs the cast and is stored as a negative number.
    o.listaCores = {static_cast<qint32>(0xff00ff00u), static_cast<qint32>(0x80112233u)};
    o.id = 41;
    o.sinonimos = QStringList{QStringLiteral("lesao")};
    CFerramentaDescricao linha, seta, texto;
    linha.ferramenta = QStringLiteral("linha");
    seta.ferramenta = QStringLiteral("seta");
    seta.tamanhoFonte = 0;
    texto.ferramenta = QStringLiteral("texto");
    o.ferramentas = {linha, seta, texto};
    o.ferramentaPadrao = QStringLiteral("seta");
    ReportPivexDescriptionDialog d{o};
    EXPECT_TRUE(filho<QCheckBox>(&d, "chkNaoVinculaDente")->isChecked());
    EXPECT_TRUE(filho<QCheckBox>(&d, "chkNaoDetalhaRegiao")->isChecked()) << "not linking a tooth details no region";
    // Unticking the detail while the tooth is unlinked ticks it again.
    filho<QCheckBox>(&d, "chkNaoDetalhaRegiao")->setChecked(false);
    EXPECT_TRUE(filho<QCheckBox>(&d, "chkNaoDetalhaRegiao")->isChecked());
    EXPECT_EQ(filho<QSlider>(&d, "sldTransparencia")->value(), 10);
    auto* lista = filho<QListWidget>(&d, "lstTipoTexto");
    for (int i = 0; i < lista->count(); ++i) EXPECT_EQ(lista->item(i)->checkState(), Qt::Unchecked);
    // Without "grupos.json" the description's own groups, ticked.
    auto* grupos = filho<QTableWidget>(&d, "tblGruposDescricao");
    ASSERT_EQ(grupos->rowCount(), 2);
    EXPECT_EQ(grupos->item(0, 0)->text(), QStringLiteral("Grupo 2"));
    EXPECT_EQ(grupos->item(1, 1)->checkState(), Qt::Checked);
    // Unticking the second row takes group 7 out, which is why only group 2 is left in the saved
    // list.
    grupos->item(1, 1)->setCheckState(Qt::Unchecked);
    // The default tool's row is shown; its font size 0 shows 8; only arrow
    // rows have a style.
    auto* ferramentas = filho<QTableWidget>(&d, "tblFerramentasDescricao");
    EXPECT_EQ(ferramentas->currentRow(), 1);
    // The stored size of row 1 is still 0 here. Because this row is also the one shown when the
    // description is saved, the 8 from the spin box ends up in the saved data.
    EXPECT_EQ(filho<QSpinBox>(&d, "spnTamanhoFonteFerramenta")->value(), 8);
    EXPECT_TRUE(filho<QComboBox>(&d, "cmbEstiloFerramenta")->isEnabled());
    ferramentas->selectRow(0);
    EXPECT_FALSE(filho<QComboBox>(&d, "cmbEstiloFerramenta")->isEnabled());
    // Texts typed in one row are lost by moving to another; "Save Tool"
    // keeps them.
    QTest::keyClicks(filho<QLineEdit>(&d, "txtSiglasFerramenta"), "perdido");
    ferramentas->selectRow(2);
    EXPECT_FALSE(filho<QComboBox>(&d, "cmbEstiloFerramenta")->isEnabled());
    QTest::keyClicks(filho<QLineEdit>(&d, "txtSiglasFerramenta"), "TX");
    clicar(&d, "btnSalvarFerramenta");
    EXPECT_EQ(ferramentas->item(2, 1)->text(), QStringLiteral("TX"));
    // Moving away from row 2 before the final save matters: the row on show is stored by that save
    // anyway, so only from another row does the kept "TX" prove what the Save Tool button did.
    ferramentas->selectRow(1);
    // One text type at most.
    lista->setCurrentRow(1);
    lista->item(1)->setCheckState(Qt::Checked);
    // Changing the check state from code does not emit itemClicked, so the signal is sent by hand
    // to stand for the user's click; the earlier tick is taken away in response to it.
    emit lista->itemClicked(lista->item(1));
    lista->setCurrentRow(3);
    lista->item(3)->setCheckState(Qt::Checked);
    emit lista->itemClicked(lista->item(3));
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);
    clicar(&d, "btnSalvarDescricao");
    ASSERT_EQ(d.result(), QDialog::Accepted);
    const CDescricao& s = d.descricao();
    EXPECT_EQ(qAlpha(static_cast<QRgb>(s.cor)), 102) << "alpha 100 snaps to the slider's step";
    EXPECT_EQ(qRed(static_cast<QRgb>(s.cor)), 200);
    EXPECT_TRUE(s.naoVinculaDente);
    EXPECT_TRUE(s.naoDetalhaRegiao);
    // Row 3 of the list is stored as 4, so the stored number is the row plus one, and 0 is what a
    // description with nothing ticked gets.
    EXPECT_EQ(s.tipoTexto, 4);
    EXPECT_EQ(s.grupo, (QList<qint32>{2}));
    EXPECT_EQ(s.listaCores, o.listaCores);
    EXPECT_EQ(s.ferramentas[0].texto, QString()) << "the row left without Save Tool";
    EXPECT_EQ(s.ferramentas[2].texto, QStringLiteral("TX"));
    EXPECT_EQ(s.ferramentas[1].tamanhoFonte, 8) << "the row shown while saving";
    // The id and the synonyms are touched by no step of this test, yet they have to survive the
    // round trip; a dialog that built a fresh description from its widgets alone would lose them.
    EXPECT_EQ(s.id, 41);
    EXPECT_EQ(s.sinonimos, o.sinonimos);
    // Alpha 0 and 255 come back unchanged.
    for (int alfa : {0, 255}) {
        CDescricao a;
        a.referencia = QStringLiteral("A");
        a.cor = static_cast<qint32>(qRgba(1, 2, 3, alfa));
        ReportPivexDescriptionDialog da{a};
        clicar(&da, "btnSalvarDescricao");
        EXPECT_EQ(qAlpha(static_cast<QRgb>(da.descricao().cor)), alfa);
    }
}

TEST_F(Descricao, TheGroupsFileNamesTheGroupsAndAllIsStoredEvenUnticked) {
    gravarArquivo(caminhoDados(QStringLiteral("/grupos.json")),
                  R"([{"id":1,"nome":"Geral"},{"id":9,"nome":"- Todas"},{"id":3,"nome":"Tomografia"}])");
    CDescricao o;
    // A reference is enough to save; the name may stay empty.
    o.referencia = QStringLiteral("G");
    o.grupo = {3};
    ReportPivexDescriptionDialog d{o};
    auto* grupos = filho<QTableWidget>(&d, "tblGruposDescricao");
    ASSERT_EQ(grupos->rowCount(), 3);
    EXPECT_EQ(grupos->item(0, 1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(grupos->item(2, 1)->checkState(), Qt::Checked);
    clicar(&d, "btnSalvarDescricao");
    // The rows follow the file: 1, 9, 3. Group 1 is unticked and left out, 9 is added because it
    // is the "all" entry, and 3 was ticked, which gives 9 before 3.
    EXPECT_EQ(d.descricao().grupo, (QList<qint32>{9, 3}));
}

TEST_F(Descricao, TheStampIsCopiedUnderTheTrimmedReferenceAndAFailedCopyKeepsTheOldOne) {
    c->idioma = QStringLiteral("en-US");
    CDescricao o;
    // The blanks are there to show up in the file name if they were not trimmed: the stamp must be
    // "CX.png", not " CX .png".
    o.referencia = QStringLiteral(" CX ");
    o.ferramentaPadrao = QStringLiteral("referencia");
    const QString vermelho = png(QStringLiteral("vermelho.png"), Qt::red);
    const QString azul = png(QStringLiteral("azul.png"), Qt::blue);
    const QString carimbo = carimbos + QStringLiteral("/CX.png");
    {
        // Chosen, then "Back": the folder is not touched.
        ReportPivexDescriptionDialog d{o};
        EXPECT_TRUE(filho<QWidget>(&d, "grpCarimbo")->isEnabled());
        r.roteiro.responderArquivo(vermelho);
        clicar(&d, "btnImagemCarimbo");
        EXPECT_EQ(r.roteiro.arquivosPedidos.last().filtros, QStringList{QStringLiteral("Image (*.png)")});
        EXPECT_FALSE(filho<QPushButton>(&d, "btnImagemCarimbo")->icon().isNull()) << "the chosen picture shows";
        clicar(&d, "btnVoltarDescricao");
        // Choosing a picture only remembers and previews it; the copy is made on saving. This also
        // means that the save in the next block has to create the folder itself.
        EXPECT_FALSE(QDir(carimbos).exists());
    }
    {
        ReportPivexDescriptionDialog d{o};
        r.roteiro.responderArquivo(vermelho);
        clicar(&d, "btnImagemCarimbo");
        clicar(&d, "btnSalvarDescricao");
        ASSERT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(QImage(carimbo).pixelColor(0, 0), QColor(Qt::red));
    }
    {
        // Replacing asks first; a copy cut short leaves the old stamp whole,
        // is told, and the description is still accepted.
        ReportPivexDescriptionDialog d{o};
        EXPECT_FALSE(filho<QPushButton>(&d, "btnImagemCarimbo")->icon().isNull()) << "the present stamp shows";
        // This answers the replacement question, which comes up only because the previous block
        // left a stamp in place. The first choice of a picture needed no such answer.
        r.roteiro.responder(CInteracaoUsuario::Sim);
        r.roteiro.responderArquivo(azul);
        clicar(&d, "btnImagemCarimbo");
        EXPECT_EQ(r.roteiro.mostradas.last().texto, QStringLiteral("Do you want to replace the image?"));
        const QByteArray antes = lerArquivo(carimbo);
        {
            // The write limit lives in its own block, so it covers the save and has ended before
            // the checks that follow.
            LimiteGravacao limite(16);
            clicar(&d, "btnSalvarDescricao");
        }
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_TRUE(r.roteiro.mostradas.last().texto.startsWith(QStringLiteral("The stamp was not saved: ")))
            << r.roteiro.mostradas.last().texto.toStdString();
        // The old stamp is compared byte for byte: a copy written straight over it would have left
        // a truncated file here.
        EXPECT_EQ(lerArquivo(carimbo), antes);
        EXPECT_EQ(QDir(carimbos).entryList(QDir::Files), QStringList{QStringLiteral("CX.png")}) << "no temporary left";
    }
    {
        // The present stamp chosen as the new one stays in place.
        ReportPivexDescriptionDialog d{o};
        r.roteiro.responder(CInteracaoUsuario::Sim);
        // Source and target are the same file. Removing or emptying the target before reading the
        // source would destroy the only copy.
        r.roteiro.responderArquivo(carimbo);
        clicar(&d, "btnImagemCarimbo");
        clicar(&d, "btnSalvarDescricao");
        EXPECT_EQ(QImage(carimbo).pixelColor(0, 0), QColor(Qt::red));
    }
}

TEST_F(Descricao, AReferenceThatIsNoFileNameGetsNoStampButTheDescriptionIsKept) {
    c->idioma = QStringLiteral("en-US");
    const QString vermelho = png(QStringLiteral("vermelho.png"), Qt::red);
    // This is where "../fora" would land: the stamp folder sits directly below the personal
    // folder, so one step up plus ".png" gives this path. Any leftover is deleted first so that
    // its absence can be checked afterwards.
    const QString fora = pastaPessoal() + QStringLiteral("/fora.png");
    QFile::remove(fora);
    for (const char* referencia : {"../fora", "a/b", "a\\b"}) {
        SCOPED_TRACE(referencia);
        CDescricao o;
        o.referencia = QLatin1String(referencia);
        o.ferramentaPadrao = QStringLiteral("referencia");
        ReportPivexDescriptionDialog d{o};
        r.roteiro.responderArquivo(vermelho);
        clicar(&d, "btnImagemCarimbo");
        clicar(&d, "btnSalvarDescricao");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        // Only the stamp is refused. The reference is kept exactly as given, separators included,
        // and not cleaned into a usable file name.
        EXPECT_EQ(d.descricao().referencia, QLatin1String(referencia));
        EXPECT_TRUE(r.roteiro.mostradas.last().texto.startsWith(QStringLiteral("The stamp was not saved: ")));
        EXPECT_FALSE(QFileInfo::exists(fora));
        EXPECT_TRUE(QDir(carimbos).entryList(QDir::Files).isEmpty());
    }
    // Without a reference no picture is asked for.
    CDescricao semReferencia;
    semReferencia.ferramentaPadrao = QStringLiteral("referencia");
    ReportPivexDescriptionDialog d{semReferencia};
    // Earlier passes of the loop have already asked for files, so the check compares the count
    // before and after the click, not with zero.
    const int pedidos = r.roteiro.arquivosPedidos.size();
    clicar(&d, "btnImagemCarimbo");
    EXPECT_EQ(r.roteiro.arquivosPedidos.size(), pedidos);
    EXPECT_EQ(r.roteiro.mostradas.last().texto,
              QStringLiteral("Enter the Reference before selecting the stamp image."));
}

// -------------------------------------------------------------------- list

namespace {

struct ListaDescricoes : ::testing::Test {
    CConfiguracaoGlobal* c = configuracaoLimpa();
    RoteiroInstalado r;
    QString arquivo = caminhoDados(QStringLiteral("/descricoes.json"));
    void SetUp() override {
        c->idioma = QStringLiteral("en-US");
        QFile::remove(caminhoDados(QStringLiteral("/grupos.json")));
        // Each entry has a part in the tests: "Xabcx" matches "abc" by its name, "ABC1" and "abc1"
        // differ only in case, and "Outra" has no groups at all. Groups 5 and 1 are listed in
        // descending order and 5 occurs twice, so sorting and duplicates show.
        gravarArquivo(arquivo, R"([
            {"id":1,"nome":"Xabcx","referencia":"X1","ordem":3,"grupo":[2,5]},
            {"id":2,"nome":"Fratura","referencia":"ABC1","ordem":1,"grupo":[5,1]},
            {"id":3,"nome":"Outra","referencia":"O","ordem":2},
            {"id":4,"nome":"Zeta","referencia":"abc1","ordem":4}])");
    }
    /// A user's double-click on row `linha`.
    static void duploClique(QTableWidget* t, int linha) {
        // The position is taken in viewport coordinates, and the events go to the viewport because
        // that is the widget on which an item view receives the mouse.
        const QPoint p = t->visualItemRect(t->item(linha, 0)).center();
        // An item view reports a double-click only on the item that the preceding press hit, so a
        // plain press and release have to come first.
        QTest::mousePress(t->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, p);
    }
    static QStringList nomes(QTableWidget* t) {
        QStringList l;
        for (int i = 0; i < t->rowCount(); ++i) l << t->item(i, 0)->text();
        return l;
    }
};

}  // namespace

TEST_F(ListaDescricoes, TheTableFollowsTheTextAndTheGroupAndTheGroupsComeFromTheDescriptions) {
    ReportPivexDescricoesListDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Report Descriptions"));
    auto* t = filho<QTableWidget>(&d, "tblDescricoes");
    auto* grupos = filho<QComboBox>(&d, "cmbGrupoDescricoes");
    // The file starts with Xabcx, so the table does not simply follow it. Sorting by name and
    // sorting by "ordem" (1, 2, 3, 4) both give this sequence.
    EXPECT_EQ(nomes(t), (QStringList{"Fratura", "Outra", "Xabcx", "Zeta"}));
    EXPECT_EQ(t->item(0, 1)->text(), QStringLiteral("ABC1"));
    EXPECT_EQ(t->item(0, 2)->text(), QStringLiteral("1"));
    QStringList itens;
    for (int i = 0; i < grupos->count(); ++i) itens << grupos->itemText(i);
    EXPECT_EQ(itens, (QStringList{"All", "Group 1", "Group 2", "Group 5"}));
    QTest::keyClicks(filho<QLineEdit>(&d, "txtPesquisaDescricoes"), "abc");
    // "abc" is found in the name of Xabcx and, whatever the case, in the references ABC1 and abc1;
    // Outra with reference O drops out.
    EXPECT_EQ(nomes(t), (QStringList{"Fratura", "Xabcx", "Zeta"}));
    // Index 2 is "Group 2", since "All" takes index 0. The text filter stays active and both
    // conditions must hold, so only Xabcx remains.
    grupos->setCurrentIndex(2);
    EXPECT_EQ(nomes(t), (QStringList{"Xabcx"}));
    filho<QLineEdit>(&d, "txtPesquisaDescricoes")->setText(QStringLiteral(" abc"));
    grupos->setCurrentIndex(0);
    EXPECT_TRUE(nomes(t).isEmpty()) << "a leading blank is part of the text";
}

TEST_F(ListaDescricoes, TheGroupsFileGivesTheGroupsWithTomographyLast) {
    gravarArquivo(caminhoDados(QStringLiteral("/grupos.json")),
                  R"([{"id":3,"nome":"Tomografia"},{"id":1,"nome":"Geral"}])");
    ReportPivexDescricoesListDialog d;
    auto* grupos = filho<QComboBox>(&d, "cmbGrupoDescricoes");
    ASSERT_EQ(grupos->count(), 3);
    EXPECT_EQ(grupos->itemText(1), QStringLiteral("Geral"));
    // Tomografia comes first in the file but last in the box. Its id travels along as item data,
    // so the chosen group has to be read from there and not from the index.
    EXPECT_EQ(grupos->itemText(2), QStringLiteral("Tomografia"));
    EXPECT_EQ(grupos->itemData(2).toInt(), 3);
    EXPECT_EQ(grupos->currentIndex(), 0);
}

TEST_F(ListaDescricoes, EditDeleteAndAFailedSaveAreToldAndOnlyWrittenChangesCount) {
    // Declared before the window is shown, because Qt's offscreen platform prints a message with
    // this word when that happens.
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    ReportPivexDescricoesListDialog d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    auto* t = filho<QTableWidget>(&d, "tblDescricoes");
    // A double-click opens the first of two references equal but for case.
    QString aberta;
    r.roteiro.responderDialogo([&](QDialog* dlg) {
        aberta = static_cast<ReportPivexDescriptionDialog*>(dlg)->descricao().nome;
        return int(QDialog::Rejected);
    });
    // Row 3 is Zeta with reference "abc1", yet Fratura with "ABC1" opens: the row is resolved
    // through its reference without regard to case, and the first match wins.
    duploClique(t, 3);
    EXPECT_EQ(aberta, QStringLiteral("Fratura"));
    EXPECT_FALSE(d.alterado());

    // An edit the file refuses: told with the reason, nothing changed.
    const QByteArray antes = lerArquivo(arquivo);
    r.roteiro.responderDialogo([](QDialog* dlg) {
        QTest::keyClicks(dlg->findChild<QLineEdit*>(QStringLiteral("txtNomeDescricao")), " nova");
        QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("btnSalvarDescricao")), Qt::LeftButton);
        // Hands back the result that the Save button produced, so the list sees an acceptance only
        // if the description dialog really accepted the edit.
        return dlg->result();
    });
    {
        LimiteGravacao limite(64);
        duploClique(t, 1);
    }
    ASSERT_FALSE(r.roteiro.mostradas.isEmpty());
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.startsWith(QStringLiteral("Failed to save the description: ")))
        << r.roteiro.mostradas.last().texto.toStdString();
    // The message must be longer than its fixed beginning, which proves that a reason follows
    // without tying the test to the wording of a system error.
    EXPECT_GT(r.roteiro.mostradas.last().texto.size(), QStringLiteral("Failed to save the description: ").size());
    EXPECT_EQ(lerArquivo(arquivo), antes);
    EXPECT_FALSE(d.alterado());

    // Delete: asked, then gone from the file and the table.
    r.roteiro.responder(CInteracaoUsuario::Sim);
    // After sorting, row 1 is Outra. The question below names it by its reference, "O", not by its
    // name.
    t->setCurrentCell(1, 0);
    clicar(&d, "btnExcluirDescricao");
    EXPECT_EQ(r.roteiro.mostradas.last().texto, QStringLiteral("Delete description 'O'?"));
    // The same flag stayed false after the cancelled edit and after the refused save; it turns
    // true only once a change has reached the file.
    EXPECT_TRUE(d.alterado());
    EXPECT_EQ(nomes(t), (QStringList{"Fratura", "Xabcx", "Zeta"}));
    EXPECT_FALSE(lerArquivo(arquivo).contains("\"Outra\""));
}
