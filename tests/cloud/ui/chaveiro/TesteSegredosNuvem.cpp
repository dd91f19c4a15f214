// Where the cloud password lives after a sign-in, against a real keyring:
// with "remember" in the keyring only (not in "3duser.ini", the data
// folder's cache, the log or any address the cloud saw); without it
// nowhere; logout clears "lembrar"; a restart signs in by itself only after
// a remembered sign-in.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>

using namespace ozra::teste;

namespace {

const QString kEmail = QStringLiteral("dentista@clinica.test");
const QString kSenha = QStringLiteral("senha-dentista");

class SegredosNuvem : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("OZRA_TESTE_CHAVEIRO"), "1") << "run through com_chaveiro.sh";
        aplicacao();
        configuracaoGlobal()->carregarIni();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        nuvem = std::make_unique<ServidorNuvemTeste>();
        nuvem->carregarExemplo();
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
        instalarRetaguardaNuvem(fabricaRetaguardaFalsa(std::make_shared<ContagemRetaguarda>()));
        reiniciar();
    }
    void TearDown() override { instalarRetaguardaNuvem({}); }
    /// What a new run of the program starts from.
    static void reiniciar() {
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
    }
    void entrar(bool lembrar) {
        QPointer<CfrmProcessosWorkstation> j = new CfrmProcessosWorkstation(nullptr);
        QCoreApplication::processEvents();
        j->findChild<QLineEdit*>("txtUsuario")->setText(kEmail);
        j->findChild<QLineEdit*>("txtSenha")->setText(kSenha);
        j->findChild<QCheckBox*>("chkLembrar")->setChecked(lembrar);
        j->findChild<QPushButton*>("btnEntrar")->click();
        ASSERT_TRUE(nuvemLogada());
        janela = j;
    }
    /// A restart: the start-up sign-in, waited for.
    bool entrouSozinho() {
        reiniciar();
        const int antes = nuvem->pedidos("/api/v1/Clinica/PostListaAcesso").size();
        iniciarLoginAutomaticoNuvem(nullptr);
        QElapsedTimer t;
        t.start();
        while (loginAutomaticoNuvemPendente() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return nuvemLogada() && nuvem->pedidos("/api/v1/Clinica/PostListaAcesso").size() == antes + 1;
    }
    static QString noCofre() {
        QProcess p;
        p.start(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"), cofre::servico(), QStringLiteral("user"),
                 CLoginNuvem(QStringLiteral("Config")).chaveSenha()});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    /// The password is in no file of the base folder's sign-in file, the
    /// data folder's cache, the log, nor in any address or header the cloud
    /// saw.
    void emLugarNenhum() {
        QStringList arquivos{caminhoLoginNuvem(), configuracaoGlobal()->caminhoLog()};
        QDirIterator it(caminhoDados(QStringLiteral("cache")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) arquivos << it.next();
        for (const QString& a : arquivos) {
            const QByteArray c = lerArquivo(a);
            EXPECT_FALSE(c.contains(kSenha.toUtf8())) << a.toStdString();
            EXPECT_FALSE(c.contains(embaralharTexto(kSenha).toLatin1())) << a.toStdString();
        }
        for (const PedidoHttp& p : nuvem->pedidos()) {
            EXPECT_FALSE(p.alvo.contains(kSenha.toUtf8()));
            for (const QByteArray& v : p.cabecalhos) EXPECT_FALSE(v.contains(kSenha.toUtf8()));
        }
    }

    ConfiancaCertificadoTeste confianca;
    RoteiroInstalado roteiro;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    QPointer<CfrmProcessosWorkstation> janela;
};

TEST_F(SegredosNuvem, RememberedTheKeyringHoldsItAndARestartSignsInUntilTheLogout) {
    entrar(true);
    EXPECT_EQ(noCofre(), kSenha);
    EXPECT_TRUE(roteiro.roteiro.mostradas.isEmpty()) << "stored: nobody is told otherwise";
    emLugarNenhum();
    delete janela.data();
    EXPECT_TRUE(entrouSozinho());
    // The window opened after it takes over without a sign-in request of
    // its own (the list loads its page).
    const int antes = nuvem->pedidosForaDaLista();
    janela = new CfrmProcessosWorkstation(nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    EXPECT_EQ(nuvem->pedidosForaDaLista(), antes);
    janela->deslogar();
    EXPECT_FALSE(CLoginNuvem(QStringLiteral("Config")).lembrar);
    EXPECT_TRUE(noCofre().isEmpty()) << "without remember nothing of the password is kept";
    delete janela.data();
    EXPECT_FALSE(entrouSozinho()) << "not after a logout";
    emLugarNenhum();
}

TEST_F(SegredosNuvem, UnrememberedNothingIsKeptAndNoRestartSignsIn) {
    entrar(false);
    EXPECT_TRUE(noCofre().isEmpty());
    EXPECT_EQ(CLoginNuvem(QStringLiteral("Config")).usuario, kEmail);
    emLugarNenhum();
    delete janela.data();
    EXPECT_FALSE(entrouSozinho());
}

}  // namespace
