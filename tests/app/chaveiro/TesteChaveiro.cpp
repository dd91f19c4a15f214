// The sign-in settings, the Settings window and the application key
// against a real Secret Service: the cases run inside com_chaveiro.sh, which gives each one a
// D-Bus session with an unlocked gnome-keyring of its own.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CLoginNuvem.h"
#include "app/ChaveAplicativo.h"
#include "app/CofreSenhas.h"
#include "app/ui/CfrmConfig.h"
#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>

namespace {
using ozra::teste::lerArquivo;

const QString kServicoSegredos = QStringLiteral("org.freedesktop.secrets");
// The lock cases pass this same path to dbus-send, so locking, checking and unlocking all act on
// one collection.
const QString kColecao = QStringLiteral("/org/freedesktop/secrets/collection/login");

/// Whether the session's login collection is locked.
bool colecaoTrancada() {
    // Properties.Get takes the interface and the property name as its two arguments and answers
    // with a D-Bus variant. The value is therefore unwrapped twice below: the argument to a
    // QDBusVariant, then the QVariant inside it to a bool.
    QDBusMessage m = QDBusMessage::createMethodCall(
        kServicoSegredos, kColecao, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    m << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage r = QDBusConnection::sessionBus().call(m);
    // An error reply, or one without arguments, counts as not locked, so TearDown tries no
    // unlocking on it.
    return r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(r.arguments().first()).variant().toBool();
}

/// Unlocks the login collection with the password com_chaveiro.sh gave it,
/// without a prompt: gnome-keyring takes it as a secret of a plain session
/// on its own interface, as the log-in's unlock does. Empty when it did.
QString destrancarColecao() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage abrir =
        QDBusMessage::createMethodCall(kServicoSegredos, QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"));
    // The second argument of OpenSession has the D-Bus type variant. The QDBusVariant wrapper
    // makes Qt send it as one; a bare QString would go out as a plain string and not match the
    // method's signature.
    abrir << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage sessao = bus.call(abrir);
    // The reply carries an output value first and the session's object path second, hence the size
    // check before at(1) is read.
    if (sessao.type() != QDBusMessage::ReplyMessage || sessao.arguments().size() < 2) return sessao.errorMessage();
    const QDBusObjectPath caminho = qvariant_cast<QDBusObjectPath>(sessao.arguments().at(1));
    // A Secret Service secret is one structure with a fixed field order: session path, algorithm
    // parameters, value, content type. beginStructure and endStructure keep the four together as a
    // single argument, and the QByteArray fields travel as byte arrays where a QString would
    // travel as a string. A plain session has no parameters, so that field has no bytes.
    QDBusArgument segredo;
    segredo.beginStructure();
    segredo << caminho << QByteArray() << QByteArray("ozra-teste") << QStringLiteral("text/plain");
    segredo.endStructure();
    QDBusMessage m =
        QDBusMessage::createMethodCall(kServicoSegredos, QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
                                       QStringLiteral("UnlockWithMasterPassword"));
    m << QVariant::fromValue(QDBusObjectPath(kColecao)) << QVariant::fromValue(segredo);
    const QDBusMessage r = bus.call(m);
    // The session is closed whether or not the unlock worked. The reply of Close is dropped, so
    // the result below still speaks of the unlock held in r.
    bus.call(QDBusMessage::createMethodCall(kServicoSegredos, caminho.path(),
                                            QStringLiteral("org.freedesktop.Secret.Session"), QStringLiteral("Close")));
    return r.type() == QDBusMessage::ReplyMessage ? QString() : r.errorMessage();
}

// Puts a scripted user interaction in place for each case and loads the settings anew. Messages
// meant for the user end up in roteiro.mostradas, where a case can count them and read their text,
// and nobody has to close a window.
struct Chaveiro : ::testing::Test {
    CInteracaoUsuarioRoteiro roteiro;
    // The interaction that was installed before this case, given back by TearDown.
    CInteracaoUsuario* anterior = nullptr;

    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the body of the case, so no case stores
        // its entries in a keyring that the script did not prepare.
        ASSERT_EQ(qgetenv("OZRA_TESTE_CHAVEIRO"), "1") << "run through com_chaveiro.sh";
        ozra::teste::aplicacao();
        anterior = CInteracaoUsuario::instalar(&roteiro);
        configuracaoGlobal()->carregarIni();
        // Set after the INI is loaded. Two cases look for the English words "was not stored" in
        // the message, so the language cannot be left to the settings.
        configuracaoGlobal()->idioma = QStringLiteral("en-US");
    }
    void TearDown() override {
        // roteiro is a member of the fixture and dies with it; left installed, its address would
        // dangle for the next user of the interaction.
        CInteracaoUsuario::instalar(anterior);
        // A case that locked the collection unlocks it: the keyring is the
        // process's, and the next case of a program run whole stores in it.
        if (colecaoTrancada()) {
            // The state is read again after the unlock: a reply without an error only says that
            // the call was accepted, not that the collection is open.
            const QString erro = destrancarColecao();
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
            EXPECT_FALSE(colecaoTrancada());
        }
    }

    // What secret-tool finds for an entry of the program; empty when none.
    static QString procurar(const QString& chave) {
        // The lookup goes through a separate program, so it shows what the keyring really holds
        // and not what the program's own vault code believes it stored. The attributes server and
        // user select the entry, and the output is compared as it comes, without trimming.
        QProcess p;
        p.start(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"), cofre::servico(), QStringLiteral("user"), chave});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The file holds the password neither in clear nor scrambled.
    static void semSenha(const QString& arquivo, const QString& senha) {
        const QByteArray conteudo = lerArquivo(arquivo);
        EXPECT_FALSE(conteudo.contains(senha.toUtf8())) << conteudo.toStdString();
        // The scrambled form is searched as Latin-1, the encoding in which the legacy case below
        // writes it to the file.
        EXPECT_FALSE(conteudo.contains(embaralharTexto(senha).toLatin1())) << conteudo.toStdString();
    }

    // Writes INI text by hand at the path CLoginNuvem loads from, so a case can start from a file
    // that no salvar() produced.
    static void gravarLogin(const QByteArray& grupo) { ozra::teste::gravarArquivo(caminhoLoginNuvem(), grupo); }
};
}  // namespace

TEST_F(Chaveiro, RememberedPasswordLivesInTheKeyringAndNotInTheFile) {
    // A letter outside ASCII, a quote and two markup characters: an encoding or escaping slip on
    // the way to the keyring and back would change the text and fail the comparisons.
    const QString senha = QStringLiteral("s3gr3d0-Ç\"<&");
    {
        // The scope ends this object before outra is built, so the values checked at the end come
        // from what salvar() left behind and not from this instance.
        CLoginNuvem login;
        login.usuario = QStringLiteral("ana@clinica.example");
        login.senha = senha;
        login.lembrar = true;
        EXPECT_TRUE(login.salvar());
        EXPECT_EQ(procurar(login.chaveSenha()), senha);
    }
    semSenha(caminhoLoginNuvem(), senha);
    // The log is searched too, since a password written there would be as exposed as one in the
    // settings file.
    semSenha(configuracaoGlobal()->caminhoLog(), senha);
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
    CLoginNuvem outra;
    EXPECT_EQ(outra.usuario, "ana@clinica.example");
    EXPECT_EQ(outra.senha, senha);
    EXPECT_TRUE(outra.lembrar);
}

TEST_F(Chaveiro, WithoutRememberNothingIsKeptAndAnEarlierEntryGoes) {
    // Kept outside the scope because the entry is looked up again after the login object is gone.
    QString chave;
    {
        CLoginNuvem login;
        login.usuario = QStringLiteral("bia@clinica.example");
        login.senha = QStringLiteral("antiga");
        ASSERT_TRUE(login.salvar());
        chave = login.chaveSenha();
        // Proves that an entry existed. Without this, the empty lookup after the second save would
        // pass even if salvar() removed nothing.
        ASSERT_EQ(procurar(chave), "antiga");
        // The password changes in the same save that turns lembrar off, so the case covers both
        // the old entry, which must go, and the new text, which must not be written anywhere.
        login.senha = QStringLiteral("nova");
        login.lembrar = false;
        EXPECT_TRUE(login.salvar());
    }
    EXPECT_EQ(procurar(chave), QString());
    semSenha(caminhoLoginNuvem(), QStringLiteral("antiga"));
    semSenha(caminhoLoginNuvem(), QStringLiteral("nova"));
    // The choice itself is persisted while the password is not: a fresh object comes up with
    // lembrar false and no password.
    CLoginNuvem outra;
    EXPECT_FALSE(outra.lembrar);
    EXPECT_EQ(outra.senha, QString());
}

TEST_F(Chaveiro, LegacyKeysAreReadThenEmptiedAndMovedToTheKeyring) {
    // senhac holds the scrambled form and senha the clear one. In the first row senhac has no
    // value, so "texto-claro" is taken from senha; in the second both are filled and senhac wins,
    // which is why "ignorada" must not come back.
    const struct {
        const char* nome;
        QByteArray senhac, senha;
        QString esperada;
    } casos[] = {
        {"clear", "", "texto-claro", QStringLiteral("texto-claro")},
        {"scrambled", embaralharTexto(QStringLiteral("embaralhada-é")).toLatin1(), "ignorada",
         QStringLiteral("embaralhada-é")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        gravarLogin("[Config]\nusuario=carla@clinica.example\nsenhac=" + c.senhac + "\nsenha=" + c.senha + "\n");
        QString chave;
        {
            CLoginNuvem login;
            // Building the object is enough to read the old keys; the emptied file and the keyring
            // entry are checked only after salvar().
            EXPECT_EQ(login.senha, c.esperada);
            ASSERT_TRUE(login.salvar());
            chave = login.chaveSenha();
        }
        // Reads the raw keys past CLoginNuvem. A key that is missing and one without a value both
        // give an empty string here, so either passes.
        QSettings s(caminhoLoginNuvem(), QSettings::IniFormat);
        EXPECT_EQ(s.value("Config/senha").toString(), QString());
        EXPECT_EQ(s.value("Config/senhac").toString(), QString());
        EXPECT_EQ(procurar(chave), c.esperada);
        // With both file keys emptied, a new object still has to come up with the password.
        EXPECT_EQ(CLoginNuvem().senha, c.esperada);
        // Both rows use the same user, so the first row's entry is removed before the second row
        // starts; otherwise it could answer in place of the second file.
        cofre::apagar(chave);
    }
}

TEST_F(Chaveiro, EmptyGroupGivesNoPasswordAndRemember) {
    // Only the user is present, so the three checks below read what CLoginNuvem falls back to when
    // the other keys are missing.
    gravarLogin("[Config]\nusuario=davi@clinica.example\n");
    CLoginNuvem login;
    EXPECT_EQ(login.senha, QString());
    EXPECT_TRUE(login.lembrar);
    EXPECT_EQ(login.app, "ozracloud");
}

TEST_F(Chaveiro, AdminPasswordSavedInTheSettingsWindowLeavesNoTraceInTheIni) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    // An earlier version left the password scrambled in the INI file.
    const QString antiga = QStringLiteral("admin-velha");
    c->adminPass = embaralharTexto(antiga);
    c->salvar();
    // Confirms the starting point: the scrambled value is still understood before the window
    // replaces it.
    EXPECT_EQ(senhaAdministrador(), antiga);
    {
        // The window is never shown; filling the field and calling salvar() is the whole of the
        // interaction, and the scope destroys it before the files are read.
        CfrmConfig janela;
        janela.formulario().txtPass->setText(QStringLiteral("admin-nova-Ω"));
        janela.salvar();
    }
    semSenha(c->caminhoIni, QStringLiteral("admin-nova-Ω"));
    semSenha(c->caminhoIni, antiga);
    EXPECT_EQ(QSettings(c->caminhoIni, QSettings::IniFormat).value(c->grupo + "/adminPass").toString(), QString());
    EXPECT_EQ(procurar(chaveSenhaAdmin()), QStringLiteral("admin-nova-Ω"));
    EXPECT_TRUE(roteiro.mostradas.isEmpty());

    // Saving again with the field left empty keeps the stored password.
    {
        CfrmConfig janela;
        // The stored password is not put back into the field. That is why salvar() has to take an
        // empty field as "unchanged" and not as an order to erase.
        EXPECT_EQ(janela.formulario().txtPass->text(), QString());
        janela.salvar();
    }
    EXPECT_EQ(senhaAdministrador(), QStringLiteral("admin-nova-Ω"));
    semSenha(c->caminhoIni, QStringLiteral("admin-nova-Ω"));
}

// The voice and AI services' keys typed into the settings' "Integration"
// tab go to the keyring under the names the services read, never to the
// INI file, and are never shown again; an empty field keeps what is stored.
TEST_F(Chaveiro, ServiceKeysTypedInTheSettingsGoToTheKeyringUnderTheServicesNames) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString fala = QStringLiteral("az-fala-7Q2"), ia = QStringLiteral("sk-ia-9W4");
    {
        CfrmConfig janela;
        EXPECT_EQ(janela.formulario().txtChaveFala->echoMode(), QLineEdit::Password);
        // Blanks around a pasted key are dropped: two spaces before "az-fala-7Q2" and one after it
        // are typed, and the lookup expects the bare key.
        janela.formulario().txtChaveFala->setText(QStringLiteral("  ") + fala + QStringLiteral(" "));
        janela.formulario().txtChaveIA->setText(ia);
        janela.salvar();
    }
    // The names are written out here instead of being built by a helper, so renaming an entry
    // shows up as a failure.
    EXPECT_EQ(procurar(QStringLiteral("AzureSpeechKey")), fala);
    EXPECT_EQ(procurar(QStringLiteral("OpenAIApiKey")), ia);
    semSenha(c->caminhoIni, fala);
    semSenha(c->caminhoIni, ia);
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
    {
        CfrmConfig janela;
        EXPECT_TRUE(janela.formulario().txtChaveFala->text().isEmpty());
        EXPECT_TRUE(janela.formulario().txtChaveIA->text().isEmpty());
        // Only one of the two fields is filled: the AI key changes from "sk-ia-9W4" to "sk-nova",
        // while the speech key must still be the one saved by the first window.
        janela.formulario().txtChaveIA->setText(QStringLiteral("sk-nova"));
        janela.salvar();
    }
    EXPECT_EQ(procurar(QStringLiteral("AzureSpeechKey")), fala);
    EXPECT_EQ(procurar(QStringLiteral("OpenAIApiKey")), QStringLiteral("sk-nova"));
}

TEST_F(Chaveiro, LockedCollectionTellsTheUserAndStoresNothing) {
    QProcess bloqueio;
    // With --print-reply dbus-send waits for the answer, so the collection has been asked to lock
    // and has replied by the time the process ends. A bare send could return before the lock took
    // effect and let salvar() store the password.
    bloqueio.start(
        QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.secrets"),
         QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service.Lock"),
         QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
    ASSERT_TRUE(bloqueio.waitForFinished(10000));
    ASSERT_EQ(bloqueio.exitCode(), 0) << bloqueio.readAllStandardError().toStdString();
    const QString senha = QStringLiteral("trancada-77");
    QString chave;
    {
        CLoginNuvem login;
        login.usuario = QStringLiteral("iris@clinica.example");
        login.senha = senha;
        EXPECT_FALSE(login.salvar());
        chave = login.chaveSenha();
    }
    // A fatal check, because first() below needs a list with something in it. The count also shows
    // that one failed save gives one message, not several.
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas.first().texto.contains("was not stored"));
    EXPECT_EQ(procurar(chave), QString());
    semSenha(caminhoLoginNuvem(), senha);
    semSenha(configuracaoGlobal()->caminhoLog(), senha);
    // This is a new object, and neither the file nor the keyring has the password, so it has to
    // outlive the instance that set it.
    EXPECT_EQ(CLoginNuvem().senha, senha) << "kept in memory for this run";
}

// The installer's application key moves from the INI into the keyring, and
// the INI keeps it no more; a locked collection keeps it in the INI, serves
// it this run and tells the user it was not stored.
TEST_F(Chaveiro, TheApplicationKeyMovesFromTheIniToTheKeyring) {
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString chave = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // Written in upper case while the checks expect lower case, so the key must also be normalised
    // on the way: "0F1E..." in the INI is served and stored as "0f1e...".
    c->gravarValor(QStringLiteral("chaveAplicativo"), chave.toUpper(), true);
    // This call performs the move, so it has to come before the checks of the keyring and the INI.
    EXPECT_EQ(chaveAplicativo(), chave);
    // The entry's name is made from the INI path, the group and the key name, the same three parts
    // the program uses to find it.
    EXPECT_EQ(procurar(cofre::chaveCofre(c->caminhoIni, c->grupo, QStringLiteral("chaveAplicativo"))), chave);
    EXPECT_EQ(QSettings(c->caminhoIni, QSettings::IniFormat).value(c->grupo + "/chaveAplicativo").toString(),
              QString());
    EXPECT_FALSE(lerArquivo(c->caminhoIni).contains(chave.toUtf8()));
    EXPECT_FALSE(lerArquivo(c->caminhoLog()).contains(chave.toUtf8()));
    EXPECT_TRUE(roteiro.mostradas.isEmpty());
}

TEST_F(Chaveiro, ALockedKeyringLeavesTheApplicationKeyInTheIniAndSaysSo) {
    QProcess bloqueio;
    // Locked before chaveAplicativo() is called, so its attempt to move the key meets the closed
    // collection. TearDown opens it again.
    bloqueio.start(
        QStringLiteral("dbus-send"),
        {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.freedesktop.secrets"),
         QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service.Lock"),
         QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
    ASSERT_TRUE(bloqueio.waitForFinished(10000));
    ASSERT_EQ(bloqueio.exitCode(), 0) << bloqueio.readAllStandardError().toStdString();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString chave = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    c->gravarValor(QStringLiteral("chaveAplicativo"), chave, true);
    EXPECT_EQ(chaveAplicativo(), chave) << "served this run";
    ASSERT_EQ(roteiro.mostradas.size(), 1);
    EXPECT_TRUE(roteiro.mostradas.first().texto.contains("was not stored"));
    // The INI holds the only lasting copy while the keyring refuses it; emptying it here would
    // lose the key when the program ends.
    EXPECT_EQ(QSettings(c->caminhoIni, QSettings::IniFormat).value(c->grupo + "/chaveAplicativo").toString(), chave);
    EXPECT_FALSE(lerArquivo(c->caminhoLog()).contains(chave.toUtf8()));
}
