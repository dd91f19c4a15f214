/*
 * Starts the settings object against ini files in the test's home folder and compares three
 * things: its fields, its cached values and what ends up stored in the file. The usual path is to
 * write an ini text, construct AplicacaoCore with the command-line arguments, call carregarIni and
 * then look at the results. The ini must be in place before carregarIni, because its contents
 * decide whether defaults are written. The language cases differ: they run a disabled test in a
 * process of its own and read the language from its output.
 */
#include "AplicacaoCore.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "support/AmbienteTeste.h"
#include "support/CasoProcessoProprio.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <thread>

using ozra::teste::gravarArquivo;
using ozra::teste::lerArquivo;
using ozra::teste::pastaPessoal;

namespace {
// Built at each call from the home folder in force at that moment, so no path is fixed when the
// program loads.
QString base() {
    return pastaPessoal() + "/quz";
}
QString ini() {
    return base() + "/OzraDxViewer.ini";
}

// Reads through a QSettings of its own and not through the settings object, so a test sees what
// was stored even where the object's cache holds something else.
QVariant lerIni(const QString& chave, const QString& grupo = "Config") {
    QSettings s(ini(), QSettings::IniFormat);
    return s.value(grupo + "/" + chave);
}

// The write list, in order, with the defaults of a first start.
const QStringList kChavesGravadas = {"dados",
                                     "ep",
                                     "transpPlano",
                                     "espLinha",
                                     "espCursor3d",
                                     "espCaptura",
                                     "hole",
                                     "lang2",
                                     "FormatoData",
                                     "caminhoImagens",
                                     "caminhoDicom",
                                     "adminUser",
                                     "adminPass",
                                     "filmePadrao",
                                     "pastaDicom",
                                     "caminhoExecutavel",
                                     "corCoronal2",
                                     "corSagital2",
                                     "corAxial2",
                                     "corRegua",
                                     "corNumeroRegua",
                                     "corCurva",
                                     "addLarguraSalvar",
                                     "addAlturaSalvar",
                                     "obliquoNoArquivo",
                                     "casasMedida",
                                     "frameVideo",
                                     "salvarSR_DV",
                                     "Avancado",
                                     "giroVolume",
                                     "modoAnonimo",
                                     "fontMedida"};
}  // namespace

// With no ini file present, carregarIni creates one holding the whole write list. The values are
// compared as text because that is how an ini file keeps them: this also fixes the written form,
// such as "0.0015" for a real and "true" for a flag.
TEST(Configuracao, FirstStartWritesEveryKeyWithItsDefault) {
    AplicacaoCore app({});
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // Constructing the application must not create the file by itself, and a leftover one would
    // make this a later start, where missing keys are not filled in.
    ASSERT_FALSE(QFileInfo::exists(ini()));
    c->carregarIni();
    ASSERT_TRUE(QFileInfo::exists(ini()));
    QSettings s(ini(), QSettings::IniFormat);
    s.beginGroup("Config");
    for (const QString& k : kChavesGravadas) EXPECT_TRUE(s.contains(k)) << k.toStdString();
    const struct {
        const char* chave;
        QString esperado;
    } padroes[] = {
        {"dados", base() + "/3d/"},
        {"ep", "3"},
        {"transpPlano", "0.0015"},
        {"espLinha", "1"},
        {"espCursor3d", "1"},
        {"espCaptura", "2"},
        {"hole", "64"},
        {"FormatoData", "dd/MM/yyyy"},
        {"caminhoImagens", base() + "/imagens"},
        {"caminhoDicom", base() + "/DICOM"},
        {"adminUser", ""},
        {"pastaDicom", base() + "/dicom"},
        {"caminhoExecutavel", QCoreApplication::applicationFilePath()},
        {"corCoronal2", "#ffaa00"},
        {"corSagital2", "#55ffff"},
        {"corAxial2", "#ffaaff"},
        {"corRegua", "#ffffff"},
        {"corNumeroRegua", "#ffffff"},
        {"corCurva", "#55ffff"},
        {"addLarguraSalvar", "16"},
        {"addAlturaSalvar", "39"},
        {"obliquoNoArquivo", "0"},
        {"casasMedida", "1"},
        {"frameVideo", "30"},
        {"salvarSR_DV", "true"},
        {"Avancado", "false"},
        {"giroVolume", "false"},
        {"modoAnonimo", "false"},
        {"fontMedida", "8"},
        {"hash", "---"},
    };
    for (const auto& p : padroes) EXPECT_EQ(s.value(p.chave).toString(), p.esperado) << p.chave;
    // caminhoDicom2..4 are read but never written.
    EXPECT_FALSE(s.contains("caminhoDicom2"));
    // Loading also creates the data folder, not just the key that names it.
    EXPECT_TRUE(QFileInfo(c->pastaDados).isDir());
    EXPECT_EQ(c->formatoDataHora, "dd/MM/yyyy HH:mm:ss");
    // The file itself holds the section header and plain key=value lines.
    const QByteArray texto = lerArquivo(ini());
    EXPECT_TRUE(texto.startsWith("[Config]")) << texto.constData();
    EXPECT_FALSE(texto.contains('\\'));
}

// The value 0 in caminhoExecutavel asks for the full write list again. Stored values win over
// defaults (ep stays 7, not 3), missing keys get their default (casasMedida becomes 1), keys
// outside the list survive, and the 0 itself gives way to the real path, so the next start is an
// ordinary one.
TEST(Configuracao, ExecutablePathZeroRewritesEveryKeyKeepingStoredValues) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=0\nep=7\ncorRegua=#123456\nextra=fica\n");
    AplicacaoCore app({});
    configuracaoGlobal()->carregarIni();
    EXPECT_EQ(configuracaoGlobal()->ep, 7);
    EXPECT_EQ(lerIni("ep").toString(), "7");
    EXPECT_EQ(lerIni("corRegua").toString(), "#123456");
    EXPECT_EQ(lerIni("casasMedida").toString(), "1");
    EXPECT_EQ(lerIni("extra").toString(), "fica");
    EXPECT_EQ(lerIni("caminhoExecutavel").toString(), QCoreApplication::applicationFilePath());
}

// A path other than 0 stops the rewrite even though /opt/x is not the running program. The hash
// key is the exception: it gets its "---" when absent, while HandOverFileWinsOverTheCommandLine
// shows a stored hash being kept.
TEST(Configuracao, LaterStartsDoNotRewriteTheFile) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/opt/x\nep=7\n");
    AplicacaoCore app({});
    configuracaoGlobal()->carregarIni();
    EXPECT_FALSE(QSettings(ini(), QSettings::IniFormat).contains("Config/casasMedida"));
    EXPECT_EQ(lerIni("hash").toString(), "---");
}

// Both values have a fraction, so reading either one as an integer would fail here.
TEST(Configuracao, LineAndCaptureThicknessesAreReals) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/opt/x\nespLinha=1.5\nespCaptura=2.5\n");
    AplicacaoCore app({});
    configuracaoGlobal()->carregarIni();
    EXPECT_DOUBLE_EQ(configuracaoGlobal()->espLinha, 1.5);
    EXPECT_DOUBLE_EQ(configuracaoGlobal()->espCaptura, 2.5);
}

// The cd.ini beside the program is empty, so its presence alone has to select the portable layout.
// The ini, data, log and hand-over paths then all lie in that folder, and the stored dados path is
// overruled by its 3d subfolder.
TEST(Configuracao, PortableInstallationLivesInTheExecutableFolder) {
    QTemporaryDir exe;
    gravarArquivo(exe.filePath("cd.ini"), "");
    gravarArquivo(exe.filePath("OzraDxViewer.ini"), "[Config]\ndados=/outro/lugar/\ncaminhoExecutavel=/x\n");
    AplicacaoCore app({});
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // Must come before carregarIni, which works out the base folder and the ini path from it.
    c->definirPastaExecutavel(exe.path());
    c->carregarIni();
    EXPECT_EQ(c->pastaBase, QDir::cleanPath(exe.path()));
    EXPECT_EQ(c->caminhoIni, QDir::cleanPath(exe.path()) + "/OzraDxViewer.ini");
    EXPECT_EQ(c->pastaDados, QDir::cleanPath(exe.path()) + "/3d/");
    EXPECT_EQ(c->caminhoLog(), QDir::cleanPath(exe.path()) + "/OzraDxViewer.log");
    EXPECT_EQ(c->caminhoArquivoAbrir(), QDir::cleanPath(exe.path()) + "/OzraDxViewer_Abrir.txt");
    // A portable start leaves nothing behind in the user's home folder.
    EXPECT_FALSE(QFileInfo::exists(base()));
}

TEST(Configuracao, CommandLineArguments) {
    // Each row runs in this process one after another on its own settings
    // object state: only the command-line step is looked at.
    const struct {
        QStringList args;
        const char* grupo;
        const char* arquivo;
        int avisos;
    } casos[] = {
        {{"/cfg", "Clinica", "/x/paciente.cef"}, "Clinica", "/x/paciente.cef", 0},
        {{"/cfg", "Clinica"}, "Clinica", "", 0},
        {{"/cfg"}, "Config", "", 0},
        {{"SUPER"}, "Config", "", 0},
        {{"1"}, "Config", "", 0},
        {{"2"}, "Config", "", 0},
        {{"/x/estudo.dcm"}, "Config", "/x/estudo.dcm", 0},
        {{"OZRADXS:abrir?id=3"}, "Config", "", 1},
    };
    for (const auto& c : casos) {
        AplicacaoCore app(c.args);
        // Installed before carregarIni so that a message shown while loading is recorded in
        // mostradas and can be counted.
        CInteracaoUsuarioRoteiro roteiro;
        CInteracaoUsuario::instalar(&roteiro);
        CConfiguracaoGlobal* cfg = configuracaoGlobal();
        // The settings object outlives each row. Without this reset the "Clinica" of the first
        // rows would still be the group in the row with a lone "/cfg", which expects "Config", and
        // the first row's file would show up in the second.
        cfg->grupo = "Config";
        cfg->arquivoAbrir.clear();
        cfg->carregarIni();
        // Uninstalled before roteiro goes out of scope at the end of the row, so no pointer to a
        // destroyed object stays installed.
        CInteracaoUsuario::instalar(nullptr);
        EXPECT_EQ(cfg->grupo, QString(c.grupo)) << c.args.join(' ').toStdString();
        EXPECT_EQ(cfg->arquivoAbrir, QString(c.arquivo)) << c.args.join(' ').toStdString();
        // An ASSERT and not an EXPECT, because the next step indexes mostradas[0], which must
        // exist.
        ASSERT_EQ(roteiro.mostradas.size(), c.avisos) << c.args.join(' ').toStdString();
        if (c.avisos) {
            // The argument follows the prefix with no space: "URL commandOZRADXS:abrir?id=3".
            EXPECT_EQ(roteiro.mostradas[0].texto, "URL command" + c.args[0]);
        }
    }
}

// The file is applied after the command line, so a stored Avancado=false stands whatever the
// argument asked for. The argument is also not taken for a file to open, here in mixed case where
// the table above has it in capitals.
TEST(Configuracao, SuperIsOverriddenByTheFilesAdvancedKey) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/x\nAvancado=false\n");
    AplicacaoCore app({"Super"});
    configuracaoGlobal()->carregarIni();
    EXPECT_FALSE(configuracaoGlobal()->Avancado);
    EXPECT_TRUE(configuracaoGlobal()->arquivoAbrir.isEmpty());
}

// The group has to be chosen before the file is read: ep comes out as 9 from [Clinica], not 1 from
// [Config]. The 0 in that section triggers the rewrite there, and [Config] does not receive the
// missing defaults.
TEST(Configuracao, SettingsGroupFromTheCommandLineIsReadAndWritten) {
    gravarArquivo(ini(), "[Config]\nep=1\n[Clinica]\nep=9\ncaminhoExecutavel=0\n");
    AplicacaoCore app({"/cfg", "Clinica"});
    configuracaoGlobal()->carregarIni();
    EXPECT_EQ(configuracaoGlobal()->ep, 9);
    EXPECT_EQ(lerIni("casasMedida", "Clinica").toString(), "1");
    EXPECT_FALSE(QSettings(ini(), QSettings::IniFormat).contains("Config/casasMedida"));
}

// The path comes from the first line of the hand-over file: its second line is ignored, and so is
// the path given as an argument.
TEST(Configuracao, HandOverFileWinsOverTheCommandLine) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/x\nhash=abc\n");
    gravarArquivo(base() + "/OzraDxViewer_Abrir.txt", "/casos/joao/paciente.cef\n/outra/linha\n");
    AplicacaoCore app({"/linha/de/comando.dcm"});
    configuracaoGlobal()->carregarIni();
    EXPECT_EQ(configuracaoGlobal()->arquivoAbrir, "/casos/joao/paciente.cef");
    EXPECT_EQ(lerIni("hash").toString(), "abc");
}

// Each write replaces the whole file, and the exact comparison shows that no line end is added. An
// empty path removes the file, after which reading gives an empty text.
TEST(Configuracao, HandOverFileHoldsOnlyTheLastPath) {
    AplicacaoCore app({});
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->gravarArquivoAbrir("/a/primeiro.cef");
    c->gravarArquivoAbrir("/b/segundo.cef");
    EXPECT_EQ(lerArquivo(c->caminhoArquivoAbrir()), QByteArray("/b/segundo.cef"));
    EXPECT_EQ(c->lerArquivoAbrir(), "/b/segundo.cef");
    c->gravarArquivoAbrir(QString());
    EXPECT_FALSE(QFileInfo::exists(c->caminhoArquivoAbrir()));
    EXPECT_TRUE(c->lerArquivoAbrir().isEmpty());
}

// The last argument of gravarValor decides how far a value goes: false changes what valor returns
// in this run, true stores it in the ini as well. A key found in neither place reads as empty.
TEST(Configuracao, FreeFormValuesLiveInTheCacheUnlessPersisted) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/x\nAutoSave=N\n");
    AplicacaoCore app({});
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    EXPECT_EQ(c->valor("AutoSave"), "N");
    c->gravarValor("AutoSave", "S", false);
    EXPECT_EQ(c->valor("AutoSave"), "S");
    EXPECT_EQ(lerIni("AutoSave").toString(), "N");  // what the next start sees
    c->gravarValor("NaoFechar", "T", true);
    EXPECT_EQ(lerIni("NaoFechar").toString(), "T");
    EXPECT_TRUE(c->valor("Ausente").isEmpty());
}

TEST(Configuracao, DeferredWriteShowsTheValueAtOnceAndWritesTheFileWhereItRuns) {
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/x\nUltimoAberto=/antes\n");
    AplicacaoCore app({});
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    // The call updates the cache at once and returns the file write as a function, which the
    // caller may run later and elsewhere.
    const std::function<void()> gravar = c->gravacaoValor("UltimoAberto", "/serie nova");
    // This run sees it before the file does.
    EXPECT_EQ(c->valor("UltimoAberto"), "/serie nova");
    EXPECT_EQ(lerIni("UltimoAberto").toString(), "/antes");
    // The write runs on a thread of its own, with the object changed meanwhile:
    // it writes what was asked when it was made, in the run's section.
    c->gravarValor("UltimoAberto", "/depois", false);
    // Joined before the file is read, so the checks below cannot run ahead of the write. The file
    // then holds "/serie nova" while the cache keeps the later "/depois": the deferred write does
    // not touch the cache.
    std::thread t(gravar);
    t.join();
    EXPECT_EQ(lerIni("UltimoAberto").toString(), "/serie nova");
    EXPECT_EQ(lerIni("caminhoExecutavel").toString(), "/x");
    EXPECT_EQ(c->valor("UltimoAberto"), "/depois");
}

// The conversion changes the object's own field as well as the stored value, so both agree after
// salvar. pastaDicom is left as typed in both places.
TEST(Configuracao, SavingTurnsBackslashesIntoSlashesExceptInTheDicomFolder) {
    AplicacaoCore app({});
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->caminhoImagens = "d:\\imagens\\pacientes";
    c->pastaDicom = "d:\\dicom";
    c->salvar();
    EXPECT_EQ(c->caminhoImagens, "d:/imagens/pacientes");
    EXPECT_EQ(lerIni("caminhoImagens").toString(), "d:/imagens/pacientes");
    EXPECT_EQ(c->pastaDicom, "d:\\dicom");
    EXPECT_EQ(lerIni("pastaDicom").toString(), "d:\\dicom");
}

TEST(Configuracao, BackslashInTheFileIsLogged) {
    // Two levels of escaping apply: the four backslashes here are two in the file, which QSettings
    // reads back as the single one in c:\img.
    gravarArquivo(ini(), "[Config]\ncaminhoExecutavel=/x\ncaminhoImagens=c:\\\\img\n");
    AplicacaoCore app({});
    configuracaoGlobal()->carregarIni();
    EXPECT_TRUE(lerArquivo(configuracaoGlobal()->caminhoLog())
                    .contains("Ini file with backslash is not permited!\nUse / instead!"));
}

// Run only by the tests below, in a program of its own: Qt reads the
// system's language once per process, so a start with another language in
// the environment is a new process. Prints the interface language it gives.
TEST(Configuracao, DISABLED_PrintsTheLanguageOfAStart) {
    // There is no carregarIni here: the language is already set once the application has been
    // constructed.
    AplicacaoCore app({});
    std::printf("idioma=%s\n", qPrintable(configuracaoGlobal()->idioma));
}

namespace {
/// The interface language of a start of the program whose environment names
/// `local` as the system's language.
QString idiomaDeUmInicio(const QString& local) {
    // LC_ALL outranks LANG and the other locale variables, so the result does not depend on the
    // environment the tests were started from.
    const QString saida =
        ozra::teste::casoNumProcessoProprio(QStringLiteral("Configuracao.DISABLED_PrintsTheLanguageOfAStart"),
                                            {{QStringLiteral("LC_ALL"), local}, {QStringLiteral("LANG"), local}});
    // The child's output also carries the test framework's own lines. The multiline option lets ^
    // and $ match at each line, so the idioma line is found among them.
    static const QRegularExpression linha(QStringLiteral("^idioma=(.*)$"), QRegularExpression::MultilineOption);
    // With no such line, captured(1) is empty, so a child that failed to run makes the comparison
    // fail and cannot pass unnoticed.
    return linha.match(saida).captured(1);
}
}  // namespace

// The system names the locale with an underscore and an encoding (pt_BR.UTF-8), while the program
// uses the hyphenated form.
TEST(Configuracao, PortugueseSystemLocaleGivesPtBr) {
    EXPECT_EQ(idiomaDeUmInicio(QStringLiteral("pt_BR.UTF-8")), "pt-BR");
}

// German stands for a language other than Portuguese: the result is English, not the system's own
// language.
TEST(Configuracao, OtherSystemLocaleGivesEnUs) {
    EXPECT_EQ(idiomaDeUmInicio(QStringLiteral("de_DE.UTF-8")), "en-US");
}
