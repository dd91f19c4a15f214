/*
 * Runs the settings window against an INI file that each test writes for itself. carregar() stores
 * the text and reloads the shared configuration object; a CfrmConfig built after that is edited
 * through its form and stored with salvar(). Results are read back from the file and from the
 * shared object, which outlives each test, so the load has to come before the window is
 * constructed. Messages and folder requests go to the script object in the fixture, which answers
 * and records them instead of waiting for a person.
 */
#include "RoteiroDialogos.h"
#include "app/CLoginNuvem.h"
#include "app/ui/CfrmConfig.h"
#include "app/ui/EscolhaCor.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

namespace {
struct Config : ::testing::Test {
    RoteiroDialogos r{"en-US"};
    // Shared with the whole process and not owned here. Values set by one test are still there in
    // the next, which is why each test begins with carregar().
    CConfiguracaoGlobal* cfg = configuracaoGlobal();

    // Points the session bus at a socket that does not exist, so nothing a test triggers can reach
    // the desktop of whoever runs it.
    void SetUp() override { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ozra-sem-barramento"); }

    // The text is appended below the [Config] header, so it must be complete "key=value" lines,
    // each ended by a newline.
    void carregar(const QByteArray& ini) {
        ozra::teste::gravarArquivo(ozra::teste::pastaPessoal() + "/quz/OzraDxViewer.ini",
                                   "[Config]\ncaminhoExecutavel=/x\n" + ini);
        cfg->carregarIni();
        // Values remembered from an earlier INI would otherwise answer for keys the new one lacks.
        cfg->cacheValores.clear();
        // Comes last so that the interface is in English whatever the reload left behind.
        RoteiroDialogos::usarIdioma("en-US");
    }
    // Looks the key up with QSettings instead of the configuration's fields, so it shows what was
    // really stored. A missing key gives an empty string, and a key such as "Inicio/Recentes" is a
    // subgroup below the main group.
    QString valorIni(const QString& chave) const {
        return QSettings(cfg->caminhoIni, QSettings::IniFormat).value(cfg->grupo + "/" + chave).toString();
    }
};
}  // namespace

// Codes match whatever their case, and a code without an entry falls back to en-us. The fallback
// is also what gets saved: a stored "de" shows en-us, and salvar() replaces it with en-us.
TEST_F(Config, LanguageComboFollowsTheStoredCode) {
    const struct {
        const char* lang2;
        const char* mostrado;
        const char* salvo;
    } casos[] = {{"EN-GB", "en-us", "en-us"}, {"pt-BR", "pt-br", "pt-br"}, {"de", "en-us", "en-us"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lang2);
        carregar(QByteArray("lang2=") + c.lang2 + "\n");
        // carregar() has just forced en-US, so the code under test is put back before the window
        // reads it.
        cfg->idioma = QString::fromLatin1(c.lang2);
        CfrmConfig janela;
        EXPECT_EQ(janela.formulario().cmbIdioma->currentText(), c.mostrado);
        janela.salvar();
        EXPECT_EQ(valorIni("lang2"), c.salvo);
    }
}

TEST_F(Config, UntouchedSaveRewritesTheValorKeysAndKeepsTheAdminPassword) {
    // The INI holds the scrambled form of the password. An untouched save must write that same
    // text back, although the form shows an empty field.
    const QString legado = embaralharTexto(QStringLiteral("antiga"));
    carregar("adminPass=" + legado.toLatin1() + "\nRecursos novos=X\nPosReal=2\n");
    CfrmConfig janela;
    auto& f = janela.formulario();
    EXPECT_TRUE(f.chkNaoFechar->isChecked()) << "missing NaoFechar shows checked";
    EXPECT_TRUE(f.chkUsarEditorRelatorioNovo->isChecked());
    EXPECT_TRUE(f.chkAngulaAoVivo->isChecked());
    EXPECT_FALSE(f.chkAngulaAoVivo->isEnabled());
    EXPECT_EQ(f.txtPass->text(), QString()) << "a secret is never shown";
    EXPECT_EQ(f.txtPass->echoMode(), QLineEdit::Password);
    int salva = 0;
    QObject::connect(&janela, &CfrmConfig::configuracaoSalva, [&salva] { ++salva; });
    janela.salvar();
    EXPECT_EQ(salva, 1);
    // PosReal and "Recursos novos" come from the INI above and must survive; the other keys were
    // absent and are written with their defaults. The spelling of a boolean differs by key: N or S
    // for most, T or F for NaoFechar.
    const struct {
        const char* chave;
        const char* valor;
    } esperados[] = {{"Dicas", "N"},
                     {"RecolherPainel", "N"},
                     {"NaoFechar", "T"},
                     {"PosReal", "2"},
                     {"MostraCompactar", "N"},
                     {"AutoSave", "N"},
                     {"Recursos novos", "X"},
                     {"Inicio/Recentes", "S"},
                     {"Inicio/Exemplos", "S"},
                     {"Inicio/Cursos", "S"},
                     {"Inicio/OzraCloud", "S"},
                     {"Inicio/Pacs", "S"},
                     {"Inicio/AbrirPastaDicom", "S"}};
    for (const auto& e : esperados) EXPECT_EQ(valorIni(QLatin1String(e.chave)), e.valor) << e.chave;
    EXPECT_EQ(valorIni("adminPass"), legado);
    EXPECT_EQ(senhaAdministrador(), "antiga");
    // A save that succeeds shows no message.
    EXPECT_TRUE(r.roteiro.mostradas.isEmpty());

    // A new window starts from what the first save stored. Unchecking must write "F" here, not the
    // "N" used by keys such as Dicas.
    CfrmConfig outra;
    outra.formulario().chkNaoFechar->setChecked(false);
    outra.salvar();
    EXPECT_EQ(valorIni("NaoFechar"), "F");
}

TEST_F(Config, ValuesThatCannotBeValidatedAreRefusedAndNothingIsStored) {
    const QString existente = ozra::teste::pastaPessoal() + "/existe";
    QDir().mkpath(existente);
    const struct {
        const char* nome;
        // A pointer to a member of the form lets the table name a field before any window exists;
        // it is applied to each new window below.
        QLineEdit* CfrmConfig::Formulario::*campo;
        QString texto;
        const char* trecho;
    } casos[] = {
        {"missing data folder", &CfrmConfig::Formulario::txtDados, existente + "/nao-ha/", "does not exist"},
        {"missing images folder", &CfrmConfig::Formulario::txtCaminhoImagens, existente + "/nao-ha", "does not exist"},
        {"font not a number", &CfrmConfig::Formulario::txtFonte, "abc", "font size"},
        {"font zero", &CfrmConfig::Formulario::txtFonte, "0", "font size"},
        {"font too large", &CfrmConfig::Formulario::txtFonte, "500", "font size"},
        {"frame not a number", &CfrmConfig::Formulario::txtFrame, "x", "video frame"},
        {"frame zero", &CfrmConfig::Formulario::txtFrame, "0", "video frame"},
        {"frame too large", &CfrmConfig::Formulario::txtFrame, "100000", "video frame"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Reloading in each pass puts ep back to 4 and drops whatever the previous case left in
        // the shared object.
        carregar("ep=4\n");
        // The script object lives through all the cases, so its list is emptied for the count of
        // one message to belong to this case.
        r.roteiro.mostradas.clear();
        CfrmConfig janela;
        janela.show();
        // A valid change made beside the invalid one. The save is all or nothing: the form holds
        // 9, the save is refused, and both the file and the configuration still say 4.
        janela.formulario().spEsp->setValue(9);
        (janela.formulario().*c.campo)->setText(c.texto);
        int salva = 0;
        QObject::connect(&janela, &CfrmConfig::configuracaoSalva, [&salva] { ++salva; });
        janela.salvar();
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_TRUE(r.roteiro.mostradas.first().texto.contains(QLatin1String(c.trecho)))
            << r.roteiro.mostradas.first().texto.toStdString();
        EXPECT_EQ(salva, 0);
        // The window stays open for the user to correct the value. It was shown explicitly above,
        // since a hidden window would fail this check in any case.
        EXPECT_TRUE(janela.isVisible());
        EXPECT_EQ(valorIni("ep"), "4");
        EXPECT_EQ(cfg->ep, 4);
    }
    // An existing folder, and a stale default nobody touched, pass.
    carregar("caminhoImagens=" + (existente + "/nao-ha").toUtf8() + "\n");
    CfrmConfig janela;
    janela.formulario().txtDados->setText(existente + "/");
    janela.salvar();
    EXPECT_EQ(valorIni("dados"), existente + "/");
}

TEST_F(Config, PickersAndPlatformActions) {
    carregar("");
    CfrmConfig janela;
    auto& f = janela.formulario();
    const QString escolhida = ozra::teste::pastaPessoal() + "/escolhida";
    QDir().mkpath(escolhida);
    // Each click below uses up one scripted answer; the empty string queued later plays a
    // cancelled folder dialog.
    r.roteiro.responderPasta(escolhida);
    janela.dados_click();
    // The picker adds the trailing slash that the scripted answer lacks.
    EXPECT_EQ(f.txtDados->text(), escolhida + "/");
    r.roteiro.responderPasta(QString());
    janela.img_click();
    EXPECT_EQ(f.txtCaminhoImagens->text(), cfg->caminhoImagens) << "cancel changes nothing";
    ASSERT_EQ(r.roteiro.pastasPedidas.size(), 2);
    // The folder requests speak the English window's language.
    EXPECT_EQ(r.roteiro.pastasPedidas[0].titulo, "Select data folder...");
    EXPECT_EQ(r.roteiro.pastasPedidas[1].titulo, "Select images folder...");

    // The colour chooser is a replaceable function. Setting one returns the previous one, which is
    // put back once both buttons have been pressed.
    const EscolhaCor anterior = definirEscolhaCor([](const QColor& inicial, QWidget*) {
        EXPECT_EQ(inicial, QColor(255, 255, 255));
        return QColor(10, 20, 30);
    });
    QMetaObject::invokeMethod(f.pbCorRegua, "pressed");
    // An invalid QColor is how a cancelled chooser answers, so the curve colour must keep its
    // default of 85, 255, 255.
    definirEscolhaCor([](const QColor&, QWidget*) { return QColor(); });
    QMetaObject::invokeMethod(f.pbCorCurva, "pressed");  // cancelled
    definirEscolhaCor(anterior);

    janela.btnDPI4K_Click();
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains("nothing was changed"));
    janela.associarExtensoesWindows();
    ASSERT_EQ(r.roteiro.mostradas.size(), 2);
    EXPECT_TRUE(r.roteiro.mostradas.last().texto.contains("mimeapps.list"))
        << r.roteiro.mostradas.last().texto.toStdString();
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_DATA_HOME") + "/applications/mimeapps.list"));

    f.txtFonte->setText("12.5");
    janela.salvar();
    EXPECT_EQ(cfg->corRegua, QColor(10, 20, 30));
    EXPECT_EQ(cfg->corCurva, QColor(85, 255, 255));
    EXPECT_EQ(cfg->pastaDados, escolhida + "/");
    EXPECT_DOUBLE_EQ(cfg->fontMedida, 12.5);
    // The colour is stored as #rrggbb in hexadecimal: 10, 20, 30 become 0a, 14, 1e.
    EXPECT_EQ(valorIni("corRegua"), "#0a141e");
}
