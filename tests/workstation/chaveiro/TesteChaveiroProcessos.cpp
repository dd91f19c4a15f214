// The work-order list against a real Secret Service: a profile saved from
// the window keeps its password in the keyring, the access hash of the
// special app name is read from there and sent in a request's body, and
// neither reaches an INI file or the log; the welcome page's cloud sign-in
// keeps the password in the keyring with "remember" ticked and nowhere without.
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "support/AmbienteTeste.h"
#include "support/ServidorHttpTeste.h"
#include "workstation/ui/CFrmProcessos.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>

using namespace ozra::teste;

namespace {
// Asks the secret-tool program instead of the application's own keyring code, so a fault there
// cannot hide itself. A key with no entry prints nothing and gives an empty string.
QString procurar(const QString& chave) {
    QProcess p;
    p.start(QStringLiteral("secret-tool"),
            {QStringLiteral("lookup"), QStringLiteral("server"), cofre::servico(), QStringLiteral("user"), chave});
    EXPECT_TRUE(p.waitForFinished(10000));
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

TEST(ChaveiroProcessos, TheProfilePasswordAndTheAccessHashLiveInTheKeyringOnly) {
    // Stops the test before it writes to any keyring unless the script has set the variable.
    ASSERT_EQ(qgetenv("OZRA_TESTE_CHAVEIRO"), "1") << "run through com_chaveiro.sh";
    aplicacao();
    CInteracaoUsuarioRoteiro roteiro;
    // The handler in use before is kept and put back at the end, because roteiro is a local object
    // and must not stay installed after the test.
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = QStringLiteral("pt-BR");
    ServidorHttpTeste servidor;
    QString base = servidor.base();
    base.chop(1);
    c->gravarValor("ServidorImagens", base, false);
    c->gravarValor("AppHash", "clinicahash", true);
    const QString chaveHash = cofre::chaveCofre(c->caminhoIni, "Config", "hash");
    ASSERT_TRUE(cofre::gravar(chaveHash, "Hash-Secreto-913"));
    // Both answers are set up before the window exists, since pressing the login button sends the
    // requests.
    servidor.roteiro("/api/mobile/Processos/listaprocessos/0", RespostaRoteiro::json(200, "[]"));
    servidor.roteiro("/api/mobile/AgendamentoAtendimento/ListaProcessoPorHash/0/-1/0/",
                     RespostaRoteiro::json(200, R"([{"SeqAtend": 1, "Paciente": "Ana"}])"));
    {
        CFrmProcessos janela;
        // Typed in another case than the configured "clinicahash", so the special name has to
        // match regardless of case.
        janela.findChild<QLineEdit*>("txtApp")->setText("ClinicaHash");
        janela.findChild<QLineEdit*>("txtUsuario")->setText("joao");
        janela.findChild<QLineEdit*>("txtSenha")->setText("Senha-Perfil-77");
        janela.parseServidorSO();
        // The signal is emitted directly because the window is never shown. The profile is saved
        // first and the login follows.
        emit janela.findChild<QPushButton*>("btnSalvarUser")->pressed();
        emit janela.findChild<QPushButton*>("btnLogin")->pressed();
        EXPECT_EQ(janela.hashAcesso, "Hash-Secreto-913");
    }
    const QList<PedidoHttp> lista = servidor.pedidos("/api/mobile/AgendamentoAtendimento/ListaProcessoPorHash/0/-1/0/");
    // Stops here if there is not exactly one request, because first() on an empty list is not
    // allowed.
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(lista.first().corpo).object().value("hash").toString(), "Hash-Secreto-913");
    EXPECT_EQ(procurar(CLoginNuvem("Config").chaveSenha()), "Senha-Perfil-77");
    EXPECT_EQ(CLoginNuvem("Config").senha, "Senha-Perfil-77");
    EXPECT_TRUE(roteiro.mostradas.isEmpty());  // stored, so nobody is told otherwise
    // Writes the settings held in memory to disk before the search, so that a password or hash
    // left among them would be found.
    c->salvar();
    // Counts the files read, because a search that found none would otherwise pass without having
    // checked anything.
    int arquivos = 0;
    for (QDirIterator it(c->pastaBase, {"*.ini", "*.log", "*.txt"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString f = it.next();
        ++arquivos;
        const QByteArray dados = lerArquivo(f);
        EXPECT_FALSE(dados.contains("Senha-Perfil-77")) << f.toStdString();
        EXPECT_FALSE(dados.contains("Hash-Secreto-913")) << f.toStdString();
    }
    EXPECT_GE(arquivos, 2);  // the settings and the sign-in file at least
    cofre::apagar(chaveHash);
    CInteracaoUsuario::instalar(anterior);
}

TEST(ChaveiroProcessos, TheWelcomeSignInKeepsThePasswordInTheKeyringOnlyWhenRemembered) {
    ASSERT_EQ(qgetenv("OZRA_TESTE_CHAVEIRO"), "1") << "run through com_chaveiro.sh";
    aplicacao();
    CInteracaoUsuarioRoteiro roteiro;
    CInteracaoUsuario* anterior = CInteracaoUsuario::instalar(&roteiro);
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    c->idioma = QStringLiteral("pt-BR");
    QFile::remove(caminhoLoginNuvem());
    // The order matters: the second pass finds the password stored by the first, so the empty
    // lookup shows that signing in without "remember" removes an old entry and does not merely
    // skip saving.
    for (const bool lembrar : {true, false}) {
        SCOPED_TRACE(lembrar ? "remembered" : "not remembered");
        CfrmWelcomeWorkstation pagina;
        pagina.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(4);
        pagina.findChild<QLineEdit*>("txtEmailNuvem")->setText("ana@exemplo.com");
        pagina.findChild<QLineEdit*>("txtSenhaNuvem")->setText("Senha-Nuvem-55");
        pagina.findChild<QCheckBox*>("chkLembrarNuvem")->setChecked(lembrar);
        pagina.findChild<QPushButton*>("btnEntrarNuvem")->click();
        // The page is never shown, so isVisible() would be false in any case. isVisibleTo() tells
        // whether the label would appear if the page were shown.
        EXPECT_FALSE(pagina.findChild<QLabel*>("lblErroNuvem")->isVisibleTo(&pagina));
        const CLoginNuvem salvo("Config");
        EXPECT_EQ(salvo.usuario, "ana@exemplo.com");
        EXPECT_EQ(salvo.lembrar, lembrar);
        EXPECT_EQ(procurar(salvo.chaveSenha()), lembrar ? QStringLiteral("Senha-Nuvem-55") : QString());
        // The typed password stays in the field only when it is to be remembered. Otherwise the
        // field is emptied after the sign-in.
        EXPECT_EQ(pagina.findChild<QLineEdit*>("txtSenhaNuvem")->text().isEmpty(), !lembrar);
        EXPECT_FALSE(lerArquivo(caminhoLoginNuvem()).contains("Senha-Nuvem-55"));
        // Signing in can open the workstation window, which outlives the page. It is deleted here
        // so that the next pass starts without one.
        if (CfrmProcessosWorkstation* w = workstationAtual()) delete w;
    }
    CInteracaoUsuario::instalar(anterior);
}
