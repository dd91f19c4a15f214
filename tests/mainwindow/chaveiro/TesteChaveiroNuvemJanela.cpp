// The cloud sign-in with the back end the window installs (the work-order
// list, driven hidden), against a real keyring and the test cloud, each
// case from a home with no sign-in file and no entry of the program in the
// keyring. With "remember" off, once the sign-in is over nothing of the
// password stays on disk: no entry of the program in the keyring holds it
// (under any profile, looked up by every attribute the program's entries
// carry), and no file of the home folder or of the private temporary folder
// holds it, its old scrambled form, its Base64 or a digest of it; from the
// cloud window and from the welcome page alike. With it on, the one entry
// of the "Config" profile holds it, and the sign-out or a later sign-in with
// it off takes it away.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/Workstation.h"
#include "mainwindow/ui/NuvemJanela.h"
#include "platform/CaminhosPlataforma.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/RoteiroInstalado.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "workstation/ui/CfrmWelcomeWorkstation.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using namespace ozra::teste;

namespace {

const QString kEmail = QStringLiteral("dentista@clinica.test");
const QString kSenha = QStringLiteral("senha-dentista");

/// One item of the keyring as secret-tool lists it.
struct Entrada {
    QMap<QString, QString> atributos;
    QString segredo;
};

/// Every item secret-tool finds for `atributo` = `valor`, with its secret.
QList<Entrada> procurar(const QString& atributo, const QString& valor) {
    QProcess p;
    p.start(QStringLiteral("secret-tool"),
            {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--unlock"), atributo, valor});
    EXPECT_TRUE(p.waitForFinished(15000));
    QList<Entrada> r;
    const QString saida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    for (const QString& linha : saida.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1Char('['))) {
            r << Entrada();
            continue;
        }
        const int igual = linha.indexOf(QStringLiteral(" = "));
        if (igual < 0 || r.isEmpty()) continue;
        const QString nome = linha.left(igual).trimmed(), valorLido = linha.mid(igual + 3);
        if (nome == QLatin1String("secret"))
            r.last().segredo = valorLido;
        else if (nome.startsWith(QLatin1String("attribute.")))
            r.last().atributos.insert(nome.mid(10), valorLido);
    }
    return r;
}

/// The program's items: by its service name, then by each other attribute
/// those items carry, so that an item of the program under another service
/// or key is found too.
QList<Entrada> entradasDoPrograma() {
    QList<Entrada> todas = procurar(QStringLiteral("server"), cofre::servico());
    QSet<QString> vistos;
    for (const Entrada& e : todas) vistos.insert(e.atributos.value(QStringLiteral("user")));
    for (const Entrada& e : QList<Entrada>(todas))
        for (auto it = e.atributos.cbegin(); it != e.atributos.cend(); ++it) {
            if (it.key() == QLatin1String("server") || it.key() == QLatin1String("user")) continue;
            for (const Entrada& outra : procurar(it.key(), it.value()))
                if (!vistos.contains(outra.atributos.value(QStringLiteral("user")))) {
                    vistos.insert(outra.atributos.value(QStringLiteral("user")));
                    todas << outra;
                }
        }
    return todas;
}

/// The forms of the password that must be in no file.
QList<QByteArray> formasDaSenha() {
    const QByteArray s = kSenha.toUtf8();
    QList<QByteArray> r{s, embaralharTexto(kSenha).toLatin1(), s.toBase64(),
                        QByteArray(reinterpret_cast<const char*>(kSenha.utf16()), kSenha.size() * 2)};
    for (auto a : {QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha256}) {
        r << QCryptographicHash::hash(s, a).toHex() << QCryptographicHash::hash(s, a).toHex().toUpper()
          << QCryptographicHash::hash(s, a).toBase64();
    }
    return r;
}

/// Files of the home folder (the keyring's own, which stores encrypted, left
/// out) and of the private temporary folder that hold a form of the password.
QStringList arquivosComASenha() {
    QStringList achados;
    const QString chaveiros = QDir::home().filePath(QStringLiteral(".local/share/keyrings"));
    for (const QString& raiz : {QDir::homePath(), ozra::plataforma::pastaTemporariaPrivada()}) {
        QDirIterator it(raiz, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.startsWith(chaveiros)) continue;
            const QByteArray c = lerArquivo(f);
            for (const QByteArray& forma : formasDaSenha())
                if (c.contains(forma)) {
                    achados << f;
                    break;
                }
        }
    }
    return achados;
}

class ChaveiroNuvemJanela : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qgetenv("OZRA_TESTE_CHAVEIRO"), "1") << "run through com_chaveiro.sh";
        aplicacao();
        configuracaoGlobal()->carregarIni();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        nuvem = std::make_unique<ServidorNuvemTeste>();
        nuvem->carregarExemplo();
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem->base(), false);
        instalarNuvemJanela();
        // A fresh start: no sign-in file, no entry of the program.
        QFile::remove(caminhoLoginNuvem());
        for (const Entrada& e : entradasDoPrograma()) cofre::apagar(e.atributos.value(QStringLiteral("user")));
        ASSERT_TRUE(entradasDoPrograma().isEmpty());
        reiniciar();
    }
    void TearDown() override {
        if (CfrmProcessosWorkstation* w = workstationAtual()) delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        instalarRetaguardaNuvem({});
        reiniciar();
    }
    static void reiniciar() {
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
    }
    /// The cloud window's own card, with its remember box.
    CfrmProcessosWorkstation* entrarPelaNuvem(bool lembrar) {
        auto* w = new CfrmProcessosWorkstation(nullptr);
        QCoreApplication::processEvents();
        w->findChild<QLineEdit*>(QStringLiteral("txtUsuario"))->setText(kEmail);
        w->findChild<QLineEdit*>(QStringLiteral("txtSenha"))->setText(kSenha);
        w->findChild<QCheckBox*>(QStringLiteral("chkLembrar"))->setChecked(lembrar);
        w->findChild<QPushButton*>(QStringLiteral("btnEntrar"))->click();
        EXPECT_TRUE(esperarAte([] { return nuvemLogada(); }, 15000));
        return w;
    }
    /// The welcome page's cloud tab, with its remember box.
    void entrarPelaPaginaInicial(bool lembrar) {
        CfrmWelcomeWorkstation pagina;
        pagina.findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(4);
        pagina.findChild<QLineEdit*>(QStringLiteral("txtEmailNuvem"))->setText(kEmail);
        pagina.findChild<QLineEdit*>(QStringLiteral("txtSenhaNuvem"))->setText(kSenha);
        pagina.findChild<QCheckBox*>(QStringLiteral("chkLembrarNuvem"))->setChecked(lembrar);
        pagina.findChild<QPushButton*>(QStringLiteral("btnEntrarNuvem"))->click();
        EXPECT_TRUE(esperarAte([] { return nuvemLogada(); }, 15000));
        if (CfrmProcessosWorkstation* w = workstationAtual()) delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    /// Nothing of the password in the keyring or in a file.
    void semSenhaNoDisco() {
        for (const Entrada& e : entradasDoPrograma())
            ADD_FAILURE() << "keyring entry left: " << e.atributos.value(QStringLiteral("user")).toStdString()
                          << (e.segredo == kSenha ? " (the password)" : "");
        EXPECT_EQ(arquivosComASenha(), QStringList());
    }

    RoteiroInstalado roteiro;
    ConfiancaCertificadoTeste confianca;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
};

// The first sign-in of a fresh home, from the cloud window (no profile
// saved yet: the list's selector stands on "-") and from the welcome page.
TEST_F(ChaveiroNuvemJanela, NotRememberedNothingOfThePasswordStays) {
    for (const bool daPaginaInicial : {false, true}) {
        SCOPED_TRACE(daPaginaInicial ? "from the welcome page" : "from the cloud window");
        QFile::remove(caminhoLoginNuvem());
        for (const Entrada& e : entradasDoPrograma()) cofre::apagar(e.atributos.value(QStringLiteral("user")));
        reiniciar();
        if (daPaginaInicial) {
            entrarPelaPaginaInicial(false);
        } else {
            QPointer<CfrmProcessosWorkstation> w = entrarPelaNuvem(false);
            ASSERT_TRUE(nuvemLogada());
            semSenhaNoDisco();
            delete w.data();
        }
        semSenhaNoDisco();
        EXPECT_EQ(CLoginNuvem(QStringLiteral("Config")).usuario, kEmail) << "the e-mail is kept";
    }
}

TEST_F(ChaveiroNuvemJanela, RememberedTheOneEntryHoldsItAndTheSignOutTakesItAway) {
    for (const bool daPaginaInicial : {false, true}) {
        SCOPED_TRACE(daPaginaInicial ? "from the welcome page" : "from the cloud window");
        QPointer<CfrmProcessosWorkstation> w;
        if (daPaginaInicial)
            entrarPelaPaginaInicial(true);
        else
            w = entrarPelaNuvem(true);
        const QList<Entrada> entradas = entradasDoPrograma();
        ASSERT_EQ(entradas.size(), 1);
        EXPECT_EQ(entradas[0].atributos.value(QStringLiteral("user")),
                  CLoginNuvem(QStringLiteral("Config")).chaveSenha());
        EXPECT_EQ(entradas[0].segredo, kSenha);
        EXPECT_EQ(arquivosComASenha(), QStringList());
        if (!w) {
            reiniciar();
            w = entrarPelaNuvem(true);
        }
        w->findChild<QPushButton*>(QStringLiteral("btnSairLista"))->click();
        EXPECT_FALSE(nuvemLogada());
        semSenhaNoDisco();
        delete w.data();
        reiniciar();
    }
}

// A password remembered once, then a sign-in with the box cleared: the
// entry kept before goes, whichever start the second sign-in takes.
TEST_F(ChaveiroNuvemJanela, ASignInNotRememberedTakesAwayTheOneRememberedBefore) {
    for (const bool daPaginaInicial : {false, true}) {
        SCOPED_TRACE(daPaginaInicial ? "from the welcome page" : "from the cloud window");
        delete entrarPelaNuvem(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(entradasDoPrograma().size(), 1);
        reiniciar();
        if (daPaginaInicial) {
            entrarPelaPaginaInicial(false);
        } else {
            delete entrarPelaNuvem(false);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        semSenhaNoDisco();
        reiniciar();
    }
}

}  // namespace
