// The cloud workstation window against the test cloud over TLS: the
// sign-in table with every bad answer, the forced password change, the
// take-over by a later window, the registration and the deferred close, the
// back end kept hidden, the list's column set-up, the move/resize pause, the
// account dialogs and the phone mask; the account caches; the appointment
// list's paging, filter, actions cells, previous/next hold and look-up by
// uid; the patient screen, and the open study's appointment over the
// provisional screen; the click on a folder card, its download, cancel and opening; an
// end-to-end run; the cards' thumbnails and menu; screenshots in pt and en.
#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "cloud/PastasNuvem.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/CBuildPST.h"
#include "stores/ListaRecentes.h"
#include "stores/RegistroCaso.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/RoteiroInstalado.h"
#include "support/SemPluginsQt.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include <QBuffer>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWindow>

using namespace ozra::teste;

namespace {

// The account most tests sign in with. carregarExemplo supplies it, and
// PagingWithAFilterAndShortLists registers it by hand on a cloud without the example, so both
// constants must stay equal to the example's data. The password is also searched for as bytes in
// request lines, headers and cache files, so it has to be a text that would not turn up there for
// another reason.
const QString kEmail = QStringLiteral("dentista@clinica.test");
const QString kSenha = QStringLiteral("senha-dentista");

// One test cloud, one fake back end and usually one window per test. Much of the sign-in state is
// process-wide (nuvemLogada(), sessaoNuvem(), temposNuvem(), configuracaoGlobal()), so SetUp puts
// it back to a known start before each test. The storage address is not among the values reset
// here, which is why the tests that set it empty it again at their end.
class Workstation : public ::testing::Test {
protected:
    void SetUp() override {
        aplicacao();
        configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
        // The stored sign-in outlives a window and a test. Left behind, it would upset the checks
        // that no file exists after a refused sign-in.
        QFile::remove(caminhoLoginNuvem());
        nuvem = std::make_unique<ServidorNuvemTeste>();
        nuvem->carregarExemplo();
        apontar(nuvem->base());
        contagem = std::make_shared<ContagemRetaguarda>();
        // The factory has to be in place before a window is built, as the window takes its back
        // end from it. The test keeps its own reference to contagem, so the counts stay readable
        // after a window is gone and run on over several windows of one test.
        instalarRetaguardaNuvem(fabricaRetaguardaFalsa(contagem));
        nuvemLogada() = false;
        loginAutomaticoNuvemPendente() = false;
        sessaoNuvem() = {};
        // Starts from the defaults and then shortens the waits a user would sit through: 3 s for a
        // request, 20 ms between the retries of a deferred close, 40 ms of quiet before a move
        // counts as ended. Tests that need other times set them after this point.
        temposNuvem() = TemposNuvem{};
        temposNuvem().requisicaoMs = 3000;
        temposNuvem().tentativaFechamentoMs = 20;
        temposNuvem().fimMovimentoMs = 40;
    }
    // janela is a QPointer, so when the window has already closed and deleted itself this deletes
    // a null pointer, which does nothing. The window goes first, while its server and its back
    // end's factory are still there.
    void TearDown() override {
        delete janela.data();
        instalarRetaguardaNuvem({});
        temposNuvem() = TemposNuvem{};
    }
    // A new ServidorNuvemTeste has its own base address, so a test that makes one calls this again
    // before it opens the next window.
    static void apontar(const QString& base) {
        configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoNuvem"), base, false);
    }
    // Only the pointer is replaced: a window opened earlier stays alive, which the take-over test
    // relies on, and a test that wants a single window deletes the old one first. The window has
    // no parent, so the test owns it until it closes itself. Processing events once lets work that
    // the constructor posted run before the caller looks.
    CfrmProcessosWorkstation* abrir(int modo = 0) {
        janela = new CfrmProcessosWorkstation(nullptr, modo, false);
        QCoreApplication::processEvents();
        return janela;
    }
    template <class T>
    T* filho(const char* nome) const {
        // A missing child is reported with its object name, yet the null is still returned:
        // GoogleTest's ASSERT macros work only in functions returning void. Callers for which null
        // is a possible answer use findChild directly.
        T* w = janela->findChild<T*>(QLatin1String(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }
    // Returns only when the sign-in has run to its end: the key press starts it and its requests
    // wait in a nested event loop. That is why callers check the outcome on the next line, and why
    // timers started before this call fire in the middle of the sign-in.
    void entrar(const QString& email, const QString& senha, bool lembrar = false) {
        filho<QLineEdit>("txtUsuario")->setText(email);
        filho<QLineEdit>("txtSenha")->setText(senha);
        filho<QCheckBox>("chkLembrar")->setChecked(lembrar);
        // Return in the password field, as the button is disabled while a
        // field is blank.
        QTest::keyClick(filho<QLineEdit>("txtSenha"), Qt::Key_Return);
    }
    /// A shown window signed in with the example account.
    void abrirLogado() {
        // The window is shown because the clicks on cell positions and the isVisible checks need
        // it. Nothing is asserted about the sign-in here, so callers check nuvemLogada()
        // themselves before they go on.
        abrir();
        janela->resize(1600, 940);
        janela->show();
        entrar(kEmail, kSenha);
    }
    // Uses isHidden, not isVisible, as many tests never show the window: in an unshown window
    // isVisible is false for every child, while isHidden still tells whether the label itself was
    // hidden. An empty result means that no error is on the card.
    QString erroLogin() const {
        QLabel* l = janela->findChild<QLabel*>(QStringLiteral("lblErroLogin"));
        return l && !l->isHidden() ? l->text() : QString();
    }
    /// No request line, address or header carries the password.
    void semSenhaNaLinha(const QString& senha) const {
        // Looks at the request target and the header values only. The body is left out on purpose,
        // since the password legitimately travels there, as in the password change request.
        for (const PedidoHttp& p : nuvem->pedidos()) {
            EXPECT_FALSE(p.alvo.contains(senha.toUtf8())) << p.alvo.constData();
            for (const QByteArray& v : p.cabecalhos) EXPECT_FALSE(v.contains(senha.toUtf8()));
        }
    }

    // Members are destroyed in reverse order, so the server goes before the script of answers and
    // the certificate set-up that were there before it. Keep these two ahead of nuvem.
    ConfiancaCertificadoTeste confianca;
    RoteiroInstalado roteiro;
    std::unique_ptr<ServidorNuvemTeste> nuvem;
    std::shared_ptr<ContagemRetaguarda> contagem;
    // Becomes null by itself when the window deletes itself after a close. The tests of deferred
    // closing wait for exactly that.
    QPointer<CfrmProcessosWorkstation> janela;
};

// Runs each answer against a new server and a new window, so that neither a request count nor an
// error text can come from the case before. A refused sign-in must leave the card usable, the
// title and menu as before and no stored sign-in.
TEST_F(Workstation, SignInAgainstTheTestCloudAndEveryBadAnswer) {
    struct Caso {
        const char* nome;
        QString email, senha;
        FalhaNuvem falha;
        QString textoFalha;
        bool logado;
        QString erro;  ///< the card's text, or its beginning
        // The clinic list requests expected. It is 1 even for failures, which shows that a bad
        // answer is not retried, and 0 for the blank e-mail, which the card refuses without asking
        // the cloud.
        int pedidosClinicas;
    };
    // The clinic list is the request made to fail because it decides the sign-in. A failing status
    // request does not, as AFailedStatusRequestStillSignsInAndALaterWindowTakesOver shows.
    const QByteArray clinicas = "/api/v1/Clinica/PostListaAcesso";
    // An erro of "*" asks only for some text, where the wording is not fixed. The other texts are
    // compared as beginnings, since the card may add details after them.
    const QList<Caso> casos = {
        {"good account", kEmail, kSenha, FalhaNuvem::Nenhuma, {}, true, {}, 1},
        {"wrong password",
         kEmail,
         "errada",
         FalhaNuvem::Nenhuma,
         {},
         false,
         QString::fromUtf8("E-mail ou senha incorretos."),
         1},
        {"blank e-mail", "  ", kSenha, FalhaNuvem::Nenhuma, {}, false, "Informe e-mail e senha.", 0},
        {"500 Message, shown literally", kEmail, kSenha, FalhaNuvem::Erro500Message, "<b>x</b>", false, "<b>x</b>", 1},
        {"500 ExceptionMessage", kEmail, kSenha, FalhaNuvem::Erro500ExceptionMessage, "Falha interna", false,
         "Falha interna", 1},
        {"HTML page", kEmail, kSenha, FalhaNuvem::Html, {}, false, "lista de clinicas invalida", 1},
        {"malformed JSON", kEmail, kSenha, FalhaNuvem::JsonMalformado, {}, false, "lista de clinicas invalida", 1},
        {"truncated body", kEmail, kSenha, FalhaNuvem::Truncado, {}, false, "*", 1},
        {"no answer", kEmail, kSenha, FalhaNuvem::Mudo, {}, false, QString::fromUtf8("Tempo de conexão esgotado."), 1},
        {"redirect",
         kEmail,
         kSenha,
         FalhaNuvem::Redirecionar,
         {},
         false,
         "O servidor de nuvem respondeu com um redirecionamento",
         1},
        {"oversize body", kEmail, kSenha, FalhaNuvem::Gigante, {}, false, "A resposta do servidor passa de 64 MiB", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A short limit only where the limit is what the case shows: the
        // oversize body's 64 MiB take longer than that to cross a loaded
        // machine, and its own error, not the limit's, is the one to see.
        temposNuvem().requisicaoMs = c.falha == FalhaNuvem::Mudo ? 1500 : 30000;
        // A fresh server starts with an empty request list, so the counts below are those of this
        // case alone. Its address is new as well, hence the call to apontar before the window is
        // opened.
        nuvem = std::make_unique<ServidorNuvemTeste>();
        nuvem->carregarExemplo();
        apontar(nuvem->base());
        nuvem->falhar(clinicas, c.falha, c.textoFalha);
        nuvemLogada() = false;
        QFile::remove(caminhoLoginNuvem());
        delete janela.data();
        abrir();
        entrar(c.email, c.senha);
        if (c.falha == FalhaNuvem::Truncado)
            EXPECT_TRUE(pedidosDeEnviosCortados(nuvem->pedidos(clinicas).size(), c.pedidosClinicas));
        else
            EXPECT_EQ(nuvem->pedidos(clinicas).size(), c.pedidosClinicas);
        EXPECT_EQ(nuvemLogada(), c.logado);
        if (c.logado) {
            EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
            EXPECT_EQ(janela->windowTitle(), QString::fromUtf8("Ozra Cloud — ") + kEmail);
            EXPECT_FALSE(janela->menuBar()->isHidden());
            // entradas holds the page numbers of the list's entries. The default of -1 tells "no
            // entry at all" apart from page 0. contagem is shared by all the cases, but the good
            // account comes first, so value(0) is its own entry.
            EXPECT_EQ(contagem->entradas.value(0, -1), 0) << "the list reloads on the first entry";
            EXPECT_EQ(erroLogin(), QString());
        } else {
            EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Login);
            EXPECT_EQ(janela->windowTitle(), QStringLiteral("Ozra Cloud"));
            EXPECT_TRUE(janela->menuBar()->isHidden());
            EXPECT_FALSE(erroLogin().isEmpty());
            if (c.erro != QLatin1String("*")) {
                EXPECT_TRUE(erroLogin().startsWith(c.erro)) << erroLogin().toStdString();
            }
            // Plain text is what makes the server's "<b>x</b>" appear letter by letter. A QLabel
            // left to detect the format would take it as markup and show a bold x, and a server
            // message could then style the card.
            EXPECT_EQ(filho<QLabel>("lblErroLogin")->textFormat(), Qt::PlainText);
            EXPECT_TRUE(filho<QLineEdit>("txtUsuario")->isEnabled()) << "the card is enabled again";
            EXPECT_FALSE(QFile::exists(caminhoLoginNuvem())) << "nothing stored";
        }
        // Checked after every case, though only the redirect case gives the client a target to
        // follow: for that one, 0 shows that the client stopped at the redirect and did not carry
        // the credentials on.
        EXPECT_EQ(nuvem->conexoesDesvio(), 0) << "the redirect's target gets no connection";
        semSenhaNaLinha(c.senha);
    }
}

// Two ways of having no usable cloud: a server whose certificate is not accepted, and an empty
// address. The first half talks to its own server, so the fixture's server must end with no
// request at all.
TEST_F(Workstation, AnUntrustedCertificateOrNoAddressSignsNobodyIn) {
    {
        ServidorNuvemTeste outra;  // the same certificate, but trust withdrawn
        outra.carregarExemplo();
        apontar(outra.base());
        QSslConfiguration semConfianca = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the list, so only the system's authorities remain and the
        // test certificate is no longer accepted. The change is made before the window opens, so
        // that its connections are set up under it.
        semConfianca.setCaCertificates(QSslConfiguration::systemCaCertificates());
        QSslConfiguration::setDefaultConfiguration(semConfianca);
        abrir();
        entrar(kEmail, kSenha);
        EXPECT_TRUE(erroLogin().startsWith(QStringLiteral("Erro: Arquivo SSL nao encontrado!")))
            << erroLogin().toStdString();
        EXPECT_FALSE(nuvemLogada());
        // The default configuration belongs to the whole process, so the test certificate is added
        // back by hand before the block ends.
        QSslConfiguration confiavel = semConfianca;
        confiavel.addCaCertificate(ServidorHttpTeste::certificado());
        QSslConfiguration::setDefaultConfiguration(confiavel);
    }
    delete janela.data();
    apontar(QString());
    abrir();
    entrar(kEmail, kSenha);
    EXPECT_EQ(erroLogin(), QString::fromUtf8("O serviço de nuvem não está configurado."));
    EXPECT_TRUE(nuvem->pedidos().isEmpty());
}

// The account's provisional password is correct, yet it leads to the password screen and not to
// the list. Until the new password is accepted the user does not count as signed in and nothing is
// written to disk.
TEST_F(Workstation, FirstAccessForcesAPasswordChangeThatIsThenWhatSignsIn) {
    abrir();
    entrar(QStringLiteral("primeiro@clinica.test"), QStringLiteral("senha-provisoria"));
    ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Senha);
    EXPECT_FALSE(nuvemLogada());
    EXPECT_FALSE(QFile::exists(caminhoLoginNuvem())) << "nothing stored at the password screen";
    auto* nova = filho<QLineEdit>("txtNovaSenha");
    auto* confirma = filho<QLineEdit>("txtConfirmarSenha");
    auto* botao = filho<QPushButton>("btnConfirmarSenha");
    auto* msg = filho<QLabel>("lblMensagemSenha");
    // These refusals are decided in the window: both fields are needed and they must be equal. The
    // check after the loop that no PostTrocarSenha was received shows that none of the three
    // reached the cloud.
    const struct {
        QString nova, confirma, mensagem;
    } recusas[] = {{"", "", "Informe e confirme a nova senha."},
                   {"nova-1", "", "Informe e confirme a nova senha."},
                   {"nova-1", "nova-2", QString::fromUtf8("As senhas informadas não coincidem.")}};
    for (const auto& r : recusas) {
        nova->setText(r.nova);
        confirma->setText(r.confirma);
        botao->click();
        EXPECT_EQ(msg->text(), r.mensagem);
        EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Senha);
    }
    EXPECT_TRUE(nuvem->pedidos("/api/v1/Acesso/PostTrocarSenha").isEmpty());
    nova->setText(QStringLiteral("nova-senha-1"));
    confirma->setText(QStringLiteral("nova-senha-1"));
    // Return in the second field does the same as the button. The answer has been handled when the
    // key press returns, so the next line can already expect the list.
    QTest::keyClick(confirma, Qt::Key_Return);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    EXPECT_TRUE(nuvemLogada());
    EXPECT_TRUE(msg->isHidden());
    EXPECT_EQ(nuvem->conta(QStringLiteral("primeiro@clinica.test")).senha, QStringLiteral("nova-senha-1"));
    const QList<PedidoHttp> troca = nuvem->pedidos("/api/v1/Acesso/PostTrocarSenha");
    ASSERT_EQ(troca.size(), 1);
    // The request has to carry both passwords, the provisional one as "senha" and the chosen one
    // as "novaSenha". Swapping them would still be well-formed JSON, so the fields are checked one
    // by one.
    const QJsonObject corpo = QJsonDocument::fromJson(troca[0].corpo).object();
    EXPECT_EQ(corpo.value("senha").toString(), QStringLiteral("senha-provisoria"));
    EXPECT_EQ(corpo.value("novaSenha").toString(), QStringLiteral("nova-senha-1"));
    // The cloud now holds nova-senha-1 for this account. A session that kept senha-provisoria
    // would no longer match it on its next request.
    EXPECT_EQ(sessaoNuvem().senha, QStringLiteral("nova-senha-1")) << "the new password is the one kept";
    EXPECT_EQ(CLoginNuvem(QStringLiteral("Config")).usuario, QStringLiteral("primeiro@clinica.test"));
    semSenhaNaLinha(QStringLiteral("nova-senha-1"));
}

TEST_F(Workstation, AFailedStatusRequestStillSignsInAndALaterWindowTakesOver) {
    // Only the status request fails here. The clinic list still answers, and that is enough to
    // sign in.
    nuvem->falhar("/api/v1/Acesso/PostStatusAcesso", FalhaNuvem::Erro500Message, QStringLiteral("fora do ar"));
    abrir();
    entrar(QStringLiteral("  ") + kEmail + QStringLiteral(" "), kSenha);
    EXPECT_TRUE(nuvemLogada());
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    // The requests carry the text as typed; what is stored is trimmed.
    const QJsonObject corpo =
        QJsonDocument::fromJson(nuvem->pedidos("/api/v1/Acesso/PostStatusAcesso").value(0).corpo).object();
    EXPECT_EQ(corpo.value("email").toString(), QStringLiteral("  ") + kEmail + QStringLiteral(" "));
    EXPECT_EQ(CLoginNuvem(QStringLiteral("Config")).usuario, kEmail);
    EXPECT_EQ(historicoEmailsNuvem(QStringLiteral("Config")).value(0), kEmail);
    EXPECT_EQ(contagem->salvos, 1);

    // Not remembered, so nothing of the password was stored; a second
    // window takes over with this run's credentials, sending no sign-in.
    // The list's own page and count requests are no sign-in, nor are the
    // notifications the new window starts.
    const int antes = nuvem->pedidosForaDaLista();
    // abrir() overwrites janela, so the older window is remembered here. It is needed for the
    // check that it stays open, and to delete it at the end of the test.
    QPointer<CfrmProcessosWorkstation> primeira = janela;
    abrir();
    EXPECT_EQ(workstationAtual(), janela.data()) << "the newer window takes the registration";
    EXPECT_FALSE(primeira.isNull()) << "the older one stays open on its own";
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    EXPECT_EQ(filho<QLineEdit>("txtSenha")->text(), kSenha);
    EXPECT_EQ(nuvem->pedidosForaDaLista(), antes);
    EXPECT_TRUE(workstationForaDaLista());

    // Logging out keeps the e-mail for the next sign-in but clears the password in both places
    // where it was held, the field and the session, and turns the stored "remember" choice off.
    janela->deslogar();
    EXPECT_FALSE(nuvemLogada());
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Login);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Ozra Cloud"));
    EXPECT_EQ(filho<QLineEdit>("txtUsuario")->text(), kEmail);
    EXPECT_TRUE(filho<QLineEdit>("txtSenha")->text().isEmpty());
    EXPECT_TRUE(sessaoNuvem().senha.isEmpty());
    EXPECT_FALSE(CLoginNuvem(QStringLiteral("Config")).lembrar);
    EXPECT_FALSE(workstationForaDaLista());
    // TearDown deletes only the window that janela points to, the newer one, so the older one has
    // to be deleted here.
    delete primeira.data();
}

TEST_F(Workstation, WithoutAKeyringARememberedPasswordIsReportedNotStored) {
    // With this variable set a key store could be available and the password could be stored after
    // all, so the test would say nothing. It stops here in that case.
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("OZRA_TESTE_CHAVEIRO"));
    abrir();
    entrar(kEmail, kSenha, true);
    EXPECT_TRUE(nuvemLogada());
    ASSERT_FALSE(roteiro.roteiro.mostradas.isEmpty());
    EXPECT_TRUE(roteiro.roteiro.mostradas.last().texto.startsWith(QString::fromUtf8("A senha não foi armazenada")));
    // The file may exist, as the e-mail is kept. What must not be in it is the password.
    EXPECT_FALSE(lerArquivo(caminhoLoginNuvem()).contains(kSenha.toUtf8()));
}

// Both halves ask for the close while entrar() is still waiting for the clinic list, which works
// because the single-shot timers fire inside its nested event loop. Deleting the window there
// would pull it from under the running sign-in, so the close hides it at once and destroys it
// later.
TEST_F(Workstation, ACloseDuringASlowSignInIsDeferredAndAGivenUpCloseStopsSending) {
    // A slow but good clinic list.
    RespostaRoteiro lenta = RespostaRoteiro::json(200, "[{\"Id\": 7, \"Nome\": \"Sorriso\"}]");
    // Half a second of delay puts the close request, made after 100 ms, well inside the wait for
    // the answer.
    lenta.atrasoInicioMs = 500;
    nuvem->http().roteiro("/api/v1/Clinica/PostListaAcesso", lenta);
    abrir()->show();
    // resultado starts as true and oculta as false, the opposite of what is expected, so a timer
    // that did not fire makes the test fail.
    bool resultado = true, oculta = false;
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(100, &vida, [&] {
        resultado = fecharWorkstation();
        oculta = janela && !janela->isVisible();
    });
    entrar(kEmail, kSenha);
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(oculta);
    // The registration is given up with the request to close, not when the window is finally
    // destroyed, so the rest of the program no longer finds a window that is on its way out.
    EXPECT_EQ(workstationAtual(), nullptr);
    EXPECT_TRUE(nuvemLogada()) << "the sign-in ran to its end";
    esperarAte([&] { return janela.isNull(); }, 2000);
    EXPECT_TRUE(janela.isNull()) << "closed at the first retry after the answer";

    // Given up after two retries: every timer stops at once, the sign-in
    // sends nothing after it, and the window goes once it has returned.
    nuvemLogada() = false;
    // Two retries 20 ms apart after a close asked for at 50 ms: the window gives up at about 90
    // ms. The snapshot at 400 ms is therefore taken after giving up and well before the clinic
    // list answers at 800 ms.
    temposNuvem().maximoTentativasFechamento = 2;
    // A notification timer left running would fire many times within the test at this period, so a
    // stray request would show up in the counts.
    temposNuvem().notificacoesMs = 30;
    lenta.atrasoInicioMs = 800;
    nuvem->http().roteiro("/api/v1/Clinica/PostListaAcesso", lenta);
    abrir()->show();
    int pedidosAoDesistir = -1;
    bool timersParados = false;
    QTimer::singleShot(50, &vida, [&] { fecharWorkstation(); });
    // Counts the requests while the sign-in is still waiting. Whatever the sign-in sent after its
    // answer would make the final count larger than this one.
    QTimer::singleShot(400, &vida, [&] {
        pedidosAoDesistir = nuvem->pedidos().size();
        timersParados = janela && !janela->timerNotificacoes()->isActive() && !janela->fechamentoPendente();
    });
    entrar(kEmail, kSenha);
    EXPECT_TRUE(timersParados);
    EXPECT_EQ(workstationAtual(), nullptr);
    EXPECT_FALSE(nuvemLogada()) << "the given-up sign-in stopped after its wait";
    esperarAte([&] { return janela.isNull(); }, 2000);
    EXPECT_TRUE(janela.isNull());
    // More than three notification periods of 30 ms, so a timer still alive would have had its
    // chance to send something.
    QTest::qWait(100);
    EXPECT_EQ(nuvem->pedidos().size(), pedidosAoDesistir);
    // Two sign-ins ran and both asked for the clinic list, but the status request comes after it.
    // The single one received shows that the second sign-in stopped as soon as its wait was over.
    EXPECT_TRUE(nuvem->pedidos("/api/v1/Acesso/PostStatusAcesso").size() == 1) << "only the first sign-in's";
}

TEST_F(Workstation, TheBackEndStaysHiddenItsCloseClosesAndTheGridGetsItsActionsColumnOnce) {
    abrir();
    // The window embeds the back end's own form, named frmProcessosFalso by the fake. The user
    // must not see it, even when the back end calls show() on itself as it does here.
    QWidget* fundo = janela->findChild<QWidget*>(QStringLiteral("frmProcessosFalso"));
    ASSERT_NE(fundo, nullptr);
    fundo->show();
    EXPECT_FALSE(fundo->isVisible());
    EXPECT_EQ(fundo->geometry(), QRect(-20000, -20000, 1, 1));
    auto* grade = filho<QTableWidget>("grdProcessos");
    // Column 11 is the one added, as the last index of 12. atualizarBotoesToolbar can run many
    // times, so the call below checks that it does not add the column again.
    ASSERT_EQ(grade->columnCount(), 12) << "built with 11 columns, one added";
    EXPECT_EQ(grade->horizontalHeaderItem(11)->text(), QString::fromUtf8("Ações"));
    janela->atualizarBotoesToolbar();
    EXPECT_EQ(grade->columnCount(), 12);
    for (int c : {4, 7, 9, 10}) EXPECT_TRUE(grade->isColumnHidden(c)) << c;
    EXPECT_EQ(grade->columnWidth(11), 70);
    // The back end may decide to close its own form. As that form is hidden, the visible window
    // has to go with it; it does so a little later, hence the wait.
    fundo->close();
    esperarAte([&] { return janela.isNull(); }, 2000);
    EXPECT_TRUE(janela.isNull());
}

// The window prepares its two account caches under the data folder; an
// account's caches, written after a real sign-in, hold no byte of the
// password in either encoding the program uses.
TEST_F(Workstation, TheAccountCachesArePreparedAndHoldNoPassword) {
    abrir();
    EXPECT_TRUE(janela->bancoChat().estaAberto());
    EXPECT_TRUE(janela->bancoVolumes().estaAberto());
    EXPECT_EQ(janela->bancoChat().pastaBase(), caminhoDados("cache/chat/"));
    EXPECT_EQ(janela->bancoVolumes().pastaBase(), caminhoDados("cache/volumes/"));
    EXPECT_TRUE(QDir(caminhoDados("cache/chat/")).exists());
    // Signs in with "remember" ticked, the choice under which the password has the best chance of
    // being written somewhere.
    entrar(kEmail, kSenha, true);
    ASSERT_TRUE(nuvemLogada());
    ASSERT_TRUE(janela->bancoChat().abrirConta(kEmail));
    ASSERT_TRUE(janela->bancoVolumes().abrirConta(kEmail));
    SEstadoConversaChat e;
    SMensagemChat m;
    m.idMsg = 1;
    m.nome = kEmail;
    m.texto = "oi";
    e.mensagens = {m};
    // Each of the three writes goes to a different place, so the walk below sees real content: a
    // conversation, a sharing mark and an entry of the volume register.
    ASSERT_TRUE(janela->bancoChat().salvarConversa("u1", e));
    ASSERT_TRUE(janela->bancoChat().marcarCompartilhamentoVisto("u1", 3));
    ASSERT_TRUE(janela->bancoVolumes().registrarVolume("u1", "00", pastaPessoal() + "/casos/u1"));
    int arquivos = 0;
    // Hidden files are included, as a walk without that flag would pass over them and the password
    // could sit there unseen.
    QDirIterator it(caminhoDados("cache"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QByteArray dados = lerArquivo(caminho);
        ++arquivos;
        EXPECT_FALSE(dados.contains(kSenha.toUtf8())) << caminho.toStdString();
        // QString keeps two bytes per code unit, so the byte length is twice size(). This is the
        // text as it lies in memory, the form it would have if a string were written out raw.
        const QByteArray utf16(reinterpret_cast<const char*>(kSenha.utf16()), kSenha.size() * 2);
        EXPECT_FALSE(dados.contains(utf16)) << caminho.toStdString();
    }
    // Guards the loop above: with no file found it would check nothing and still pass.
    EXPECT_GE(arquivos, 4) << "two markers, a conversation and the register";
}

// Without Qt's SQLite driver the window still opens and says so once. The
// driver list is read once per process, so a child copy of this program
// runs the check with no plugin folder left after the platform's.
TEST(WorkstationSemSqlite, WarnsOnceAndKeepsWorking) {
    // True only in the child copy of the program, which runs the checks and returns. In the parent
    // it is false, and the test goes straight to starting that child.
    if (processoSemPlugins()) {
        // This is a plain TEST without the fixture, so no fake back end is set up and the factory
        // is emptied explicitly.
        instalarRetaguardaNuvem({});
        AvisoEsperado aviso("Chat paciente: falha ao abrir cache local SQLite");
        QPointer<CfrmProcessosWorkstation> j = new CfrmProcessosWorkstation(nullptr, 0, true);
        EXPECT_EQ(aviso.vezes(), 1);
        EXPECT_FALSE(j->bancoChat().estaAberto());
        EXPECT_FALSE(j->bancoVolumes().estaAberto());
        // Opening an account in a cache that is not open just answers false. It must not repeat
        // the warning, which the count below checks.
        EXPECT_FALSE(j->bancoChat().abrirConta(kEmail));
        EXPECT_EQ(aviso.vezes(), 1) << "once, at construction";
        delete j.data();
        return;
    }
    // The text is the filter by which the child finds this same test, so it has to follow when the
    // suite or the test is renamed.
    rodarSemPlugins("WorkstationSemSqlite.WarnsOnceAndKeepsWorking");
}

TEST(JanelaPaginasNuvem, TheFootersPageNumbersAndEllipses) {
    const struct {
        // Pages count from 1 here, while paginaAtual() counts from 0. maior is the highest page
        // seen so far, total is -1 while unknown, and cheia says that the current page came back
        // full. Up to five numbers are shown, with the current page in the middle where there is
        // room: 7 of 12 gives 5 to 9, and 12 of 12 slides back to 8 to 12.
        int atual, maior, total;
        bool cheia;
        int primeira, ultima;
        bool antes, depois;
    } casos[] = {
        {1, 1, 5, true, 1, 5, false, false},      // page 1 of 5
        {7, 7, 12, true, 5, 9, true, true},       // 7 of 12: both ellipses
        {12, 12, 12, false, 8, 12, true, false},  // the last page
        {1, 1, -1, true, 1, 5, false, true},      // total unknown, a full first page
        {1, 1, -1, false, 1, 1, false, false},    // one short page
        {3, 3, -1, true, 1, 5, false, true},      // unknown: four past the current page
        {9, 9, -1, true, 7, 11, true, true},      // unknown, far on
        {4, 6, -1, false, 2, 6, false, false},    // unknown: as far as seen
        {5, 2, 3, false, 1, 3, false, false},     // a stale page past the total
        {3, 3, 1, false, 1, 1, false, false},     // a total of one
        {INT_MAX, INT_MAX, -1, true, INT_MAX - 4, INT_MAX, true, true},
        {INT_MAX, 1, INT_MAX, false, INT_MAX - 4, INT_MAX, true, false},
        {-7, -7, 0, false, 1, 1, false, false},
    };
    // The last rows are the extremes. With INT_MAX as the page, adding to it in int arithmetic
    // would overflow, and a page of -7 with a total of 0 must still come out as the single page 1.
    for (const auto& k : casos) {
        SCOPED_TRACE(testing::Message() << k.atual << " of " << k.total);
        const auto j = CfrmProcessosWorkstation::calcularJanelaPaginas(k.atual, k.maior, k.total, k.cheia);
        QList<int> esperadas;
        // The counter is wider than int because ultima can be INT_MAX: an int would overflow on
        // the last step, and the loop's condition could not become false.
        for (qint64 p = k.primeira; p <= k.ultima; ++p) esperadas << int(p);
        EXPECT_EQ(j.paginas, esperadas);
        EXPECT_EQ(j.reticenciasAntes, k.antes);
        EXPECT_EQ(j.reticenciasDepois, k.depois);
    }
}

// The look-up of one appointment by uid: its search terms, its cache per
// account until log-out, a server that repeats itself, the page bound and a
// malformed answer; every request counted by the test cloud.
TEST_F(Workstation, LookingUpAnAppointmentByUid) {
    const QByteArray lista = "/api/v1/Atendimento/PostListaProcesso";
    // The cloud answers 20 rows a page, so the 45 matches for "Zeca" take three pages: 0 to 19, 20
    // to 39 and 40 to 44. That puts zz-44 on the third page, three requests away.
    for (int i = 0; i < 45; ++i)
        nuvem->adicionarAtendimento({{"Uid", QStringLiteral("zz-%1").arg(i)},
                                     {"IdClinica", 7},
                                     {"SeqAtend", 100 + i},
                                     {"Paciente", QStringLiteral("Zeca Prado %1").arg(i)}});
    abrir();
    // No sign-in takes place: the fields are filled and the look-up is called directly, as it
    // takes the account's credentials from the window. The cache is static and outlives windows,
    // so answers from an earlier test have to be cleared first.
    filho<QLineEdit>("txtUsuario")->setText(kEmail);
    filho<QLineEdit>("txtSenha")->setText(kSenha);
    CfrmProcessosWorkstation::cacheAtendimentoPorUid().clear();
    const QString uid5 = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000004");
    const struct {
        const char* nome;
        QString uid;
        int seq;
        QString paciente;
        FalhaNuvem falha;
        int paginas;
        bool achou;
        // The code goes in the same request field as the name, padded to two digits: 5 is sent as
        // "05", 101 as "101". When the code finds nothing the name is tried next, and each further
        // page repeats its term. An empty list means no request, either because the cache answered
        // or because neither code nor name could be used.
        QStringList termos;  ///< the nomePaciente of each request, in order
    } casos[] = {
        {"code only: the name starts with a digit", uid5, 5, "1Carla", FalhaNuvem::Nenhuma, 10, true, {"05"}},
        {"the same uid again, in capitals", uid5.toUpper(), 5, "1Carla", FalhaNuvem::Nenhuma, 10, true, {}},
        {"code then name", "nao-existe", 5, "Carla", FalhaNuvem::Nenhuma, 10, false, {"05", "Carla"}},
        {"a one-letter name and no code", "nao-existe", 0, "C", FalhaNuvem::Nenhuma, 10, false, {}},
        {"found on the third page by name",
         "zz-44",
         0,
         "Zeca",
         FalhaNuvem::Nenhuma,
         10,
         true,
         {"Zeca", "Zeca", "Zeca"}},
        {"a server repeating its first page",
         "zz-77",
         0,
         "Zeca",
         FalhaNuvem::RepetirPrimeiraPagina,
         10,
         false,
         {"Zeca", "Zeca"}},
        {"the page bound", "zz-77", 0, "Zeca", FalhaNuvem::Nenhuma, 2, false, {"Zeca", "Zeca"}},
        {"a malformed answer ends each term",
         "zz-1",
         101,
         "Zeca",
         FalhaNuvem::JsonMalformado,
         10,
         false,
         {"101", "Zeca"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Set for every case, Nenhuma included, as a failure stays in force on the server until it
        // is replaced.
        nuvem->falhar(lista, c.falha);
        // The bound on the pages read per term. With 2, the search for zz-77 stops after two
        // requests although a third page exists.
        temposNuvem().paginasBuscaUid = c.paginas;
        const int antes = nuvem->pedidos(lista).size();
        QJsonObject achado;
        EXPECT_EQ(janela->buscarAtendimentoPorUid(c.uid, c.seq, c.paciente, &achado), c.achou);
        // The server's list keeps growing, so only the requests made since antes belong to this
        // case.
        const QList<PedidoHttp> pedidos = nuvem->pedidos(lista).mid(antes);
        QStringList termos;
        for (int i = 0; i < pedidos.size(); ++i) {
            const QJsonObject corpo = QJsonDocument::fromJson(pedidos[i].corpo).object();
            termos << corpo.value("nomePaciente").toString();
            // toInt(0) gives 0 for a missing field, so -1 proves that the field was really sent.
            EXPECT_EQ(corpo.value("clinica").toInt(0), -1);
            EXPECT_EQ(corpo.value("email").toString(), kEmail);
        }
        EXPECT_EQ(termos, c.termos);
        if (c.achou) {
            // Compared without regard to case, as the second case asks in capitals for a uid the
            // cloud writes in small letters.
            EXPECT_EQ(achado.value("Uid").toString().compare(c.uid, Qt::CaseInsensitive), 0);
            EXPECT_FALSE(achado.value("Paciente").toString().isEmpty());
        }
    }
    nuvem->falhar(lista, FalhaNuvem::Nenhuma);
    temposNuvem().paginasBuscaUid = 10;
    // Another account does not get this account's answer.
    filho<QLineEdit>("txtUsuario")->setText("primeiro@clinica.test");
    // The password field still holds the first account's password, so the cloud refuses the second
    // account. The one extra request is what matters: had the cache ignored the account, the
    // look-up would have succeeded without asking. As the name is empty, the code is the only term
    // and there is just one request.
    const int antes = nuvem->pedidos(lista).size();
    EXPECT_FALSE(janela->buscarAtendimentoPorUid(uid5, 5, "", nullptr)) << "its password is another";
    EXPECT_EQ(nuvem->pedidos(lista).size(), antes + 1);
    // Logging out empties the cache.
    filho<QLineEdit>("txtUsuario")->setText(kEmail);
    janela->deslogar();
    // Logging out emptied the password field, so it is filled again. The count then goes up by one
    // more, which shows that the answer came from the cloud and not from a cache that survived the
    // log-out.
    filho<QLineEdit>("txtSenha")->setText(kSenha);
    EXPECT_TRUE(janela->buscarAtendimentoPorUid(uid5, 5, "", nullptr));
    EXPECT_EQ(nuvem->pedidos(lista).size(), antes + 2);
}

namespace {
/// The page buttons of the list's footer, by their labels.
QStringList botoesPaginas(QWidget* janela) {
    // Disabled buttons come out in brackets, and the current page's number is one of them, so
    // {"1", "[2]", "3"} reads as page 2 of 3. Layout items that are not buttons are skipped. A
    // missing layout gives a readable entry, so that the comparison fails with its reason.
    QStringList r;
    const auto layout = janela->findChild<QHBoxLayout*>(QStringLiteral("layoutPaginasWorkstation"));
    if (!layout) return {"no layout"};
    for (int i = 0; i < layout->count(); ++i)
        if (auto* b = qobject_cast<QPushButton*>(layout->itemAt(i)->widget()))
            r << (b->isEnabled() ? b->text() : "[" + b->text() + "]");
    return r;
}

// Adds n appointments numbered from primeiro, of clinic 7, with sequences starting at 200 so that
// they differ from the hand-written ones in the other tests. The number appears in the uid and in
// the patient's name, which lets a test tell which row it sees.
void adicionarAtendimentos(ServidorNuvemTeste& nuvem, int n, int primeiro = 0) {
    for (int i = primeiro; i < primeiro + n; ++i)
        nuvem.adicionarAtendimento({{"Uid", QStringLiteral("pg-%1").arg(i)},
                                    {"IdClinica", 7},
                                    {"SeqAtend", 200 + i},
                                    {"Paciente", QStringLiteral("Paciente %1").arg(i)}});
}
}  // namespace

// Paging against the test cloud: the count request, the page buttons
// clicked by object name, probing under a volume-state filter and the
// counts that are no count.
TEST_F(Workstation, PagingTheListCountsProbesAndClicksItsPageButtons) {
    const QByteArray lista = "/api/v1/Atendimento/PostListaProcesso";
    const QByteArray qtde = "/api/v1/Atendimento/PostQtdeListaProcesso";
    // 45 rows at 20 a page need three pages: 20, 20 and 5. Most totals in this test come back to
    // this sum.
    adicionarAtendimentos(*nuvem, 20);  // 45 with the example's 25
    abrir();
    entrar(kEmail, kSenha);
    ASSERT_TRUE(nuvemLogada());
    auto* grade = filho<QTableWidget>("grdProcessos");
    EXPECT_EQ(grade->rowCount(), 20);
    EXPECT_EQ(nuvem->pedidos(qtde).size(), 1);
    EXPECT_EQ(janela->totalPaginas(), 3);
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"[1]", "2", "3"}));

    const int antes = nuvem->pedidos(lista).size();
    QTest::mouseClick(filho<QPushButton>("btnPagina2"), Qt::LeftButton);
    // The button's name and label count from 1, paginaAtual() and paginasCarregadas from 0:
    // btnPagina2 leads to page 1.
    EXPECT_EQ(janela->paginaAtual(), 1);
    EXPECT_EQ(contagem->paginasCarregadas.last(), 1);
    EXPECT_EQ(nuvem->pedidos(lista).size(), antes + 1);
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"1", "[2]", "3"}));
    // The current page's number, clicked or asked for, costs nothing.
    QTest::mouseClick(filho<QPushButton>("btnPagina2"), Qt::LeftButton);
    // Takes the number as the user sees it, counting from 1, so 2 is the page already on screen.
    janela->irParaPaginaNumerica(2);
    EXPECT_EQ(nuvem->pedidos(lista).size(), antes + 1);
    QTest::mouseClick(filho<QPushButton>("btnPagina3"), Qt::LeftButton);
    EXPECT_EQ(grade->rowCount(), 5);
    EXPECT_EQ(janela->totalPaginas(), 3);
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"1", "2", "[3]"}));

    // Counts that are no count fall back to probing: pages 1 (20 rows) and
    // 2 (5 rows) make 3 again. A valid 0 still gives one page.
    const struct {
        const char* total;
        int paginas;
        // The list requests made just to find the end. A usable count needs none. Without one, the
        // two pages after the first are fetched until one comes back short.
        int sondas;
    } totais[] = {{"\"x\"", 3, 2}, {"-1", 3, 2}, {"1000000000000", 3, 2}, {"0", 1, 0}, {"45", 3, 0}};
    for (const auto& k : totais) {
        SCOPED_TRACE(k.total);
        nuvem->falhar(qtde, FalhaNuvem::ValorTotal, k.total);
        // Starts every case from the first page, before the requests are counted, so that the
        // reload of the page does not mix with the probes.
        janela->irParaPaginaNumerica(1);
        const int antesLista = nuvem->pedidos(lista).size();
        const int antesQtde = nuvem->pedidos(qtde).size();
        // The count is asked for once in all the cases, the bad ones too: probing is what follows
        // an unusable answer and does not replace the question.
        janela->resetarPaginaUI(false, true);
        EXPECT_EQ(nuvem->pedidos(qtde).size(), antesQtde + 1);
        EXPECT_EQ(nuvem->pedidos(lista).size(), antesLista + k.sondas);
        EXPECT_EQ(janela->totalPaginas(), k.paginas);
    }
    nuvem->falhar(qtde, FalhaNuvem::Nenhuma);

    // With a volume-state filter the total comes from probing alone.
    contagem->filtroVolume = 2;
    janela->resetarPaginaUI(false, true);
    EXPECT_EQ(janela->totalPaginas(), 3) << "20, 20, 5";
    nuvem->falhar(qtde, FalhaNuvem::Nenhuma);
}

TEST_F(Workstation, PagingWithAFilterAndShortLists) {
    const QByteArray lista = "/api/v1/Atendimento/PostListaProcesso";
    const QByteArray qtde = "/api/v1/Atendimento/PostQtdeListaProcesso";
    const struct {
        const char* nome;
        int linhas;
        int filtro;
        int paginas;
        // The count requests expected. Seven rows do not fill the first page, so the total is
        // already known and nothing is asked. Under a filter the count is not asked either, and
        // the pages are probed.
        int contagens;
        QStringList botoes;
    } casos[] = {
        {"seven rows: one page, no count", 7, -1, 1, 0, {"[1]"}},
        {"filtered 20/20/0", 40, 2, 2, 0, {"[1]", "2"}},
        {"filtered 20/20/5", 45, 2, 3, 0, {"[1]", "2", "3"}},
        {"unfiltered 45", 45, -1, 3, 1, {"[1]", "2", "3"}},
        {"160 rows: a window of five and an ellipsis", 160, -1, 8, 1, {"[1]", "2", "3", "4", "5", "..."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        delete janela.data();
        nuvem = std::make_unique<ServidorNuvemTeste>();
        // The example is not loaded, so linhas is the exact number of appointments the account
        // sees.
        nuvem->adicionarConta({kEmail, kSenha, "A", "Dra. Ana", "(11) 91234-5678"});
        nuvem->adicionarClinica(7, "Sorriso");
        adicionarAtendimentos(*nuvem, c.linhas);
        apontar(nuvem->base());
        nuvemLogada() = false;
        // Set before the window opens, because signing in already loads the list and works out the
        // pages.
        contagem->filtroVolume = c.filtro;
        abrir();
        entrar(kEmail, kSenha);
        ASSERT_TRUE(nuvemLogada());
        EXPECT_EQ(janela->totalPaginas(), c.paginas);
        EXPECT_EQ(nuvem->pedidos(qtde).size(), c.contagens);
        EXPECT_EQ(botoesPaginas(janela), c.botoes);
        // The first page, then one probe per further page up to the short
        // or empty one.
        const int esperadas = c.filtro >= 0 ? 1 + (c.linhas / 20) : 1;
        EXPECT_EQ(nuvem->pedidos(lista).size(), esperadas);
    }
    // Page 7 of 8: the ellipsis before the numbers leads to page 1.
    QTest::mouseClick(filho<QPushButton>("btnPaginasDepois"), Qt::LeftButton);
    // Goes on in the window of the last case, the 160 rows, so that case has to stay last. The
    // ellipsis after 1 to 5 leads to page 6, which is index 5.
    EXPECT_EQ(janela->paginaAtual(), 5);
    QTest::mouseClick(filho<QPushButton>("btnPagina7"), Qt::LeftButton);
    // Page 7 of 8 would be the middle of 5 to 9, but there is no page 9, so the window of five
    // slides back to 4 to 8.
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"...", "4", "5", "6", "[7]", "8"}));
    QTest::mouseClick(filho<QPushButton>("btnPaginasAntes"), Qt::LeftButton);
    EXPECT_EQ(janela->paginaAtual(), 0);
}

// The state filter and the refresh as the user reaches them, and the
// re-entry guards under slow answers from the test cloud.
TEST_F(Workstation, TheStateFilterRefreshAndSlowAnswers) {
    const QByteArray lista = "/api/v1/Atendimento/PostListaProcesso";
    const QByteArray qtde = "/api/v1/Atendimento/PostQtdeListaProcesso";
    adicionarAtendimentos(*nuvem, 20);
    abrir();
    entrar(kEmail, kSenha);
    ASSERT_TRUE(nuvemLogada());
    auto* estado = filho<QComboBox>("cmbEstadoVolume");
    ASSERT_EQ(estado->count(), 4);
    EXPECT_EQ(estado->itemText(2), "Volume no servidor");
    const int contagens = nuvem->pedidos(qtde).size();
    // The index is not always the filter's value: index 2 sets 2 and index 3 sets 3, but index 0,
    // the choice without a filter, sets -1.
    estado->setCurrentIndex(2);
    EXPECT_EQ(contagem->filtroVolume, 2);
    EXPECT_EQ(janela->paginaAtual(), 0);
    // Probing waits for a zero-delay timer, the count is not asked.
    esperarAte([&] { return janela->totalPaginas() == 3; }, 5000);
    EXPECT_EQ(janela->totalPaginas(), 3);
    EXPECT_EQ(nuvem->pedidos(qtde).size(), contagens);

    // Refresh keeps the known total while it reloads page 0.
    estado->setCurrentIndex(0);
    // Waits for the new count before going on, so that it cannot arrive in the middle of the page
    // changes below.
    esperarAte([&] { return nuvem->pedidos(qtde).size() == contagens + 1; }, 5000);
    QTest::mouseClick(filho<QPushButton>("btnPagina2"), Qt::LeftButton);
    ASSERT_EQ(janela->paginaAtual(), 1);
    const int carregadas = contagem->paginasCarregadas.size();
    QTest::mouseClick(filho<QPushButton>("btnAtualizarLista"), Qt::LeftButton);
    // The whole list is compared, so it also shows that the refresh loads the page once and not
    // twice.
    EXPECT_EQ(contagem->paginasCarregadas.mid(carregadas), QList<int>{0});
    EXPECT_EQ(janela->paginaAtual(), 0);
    EXPECT_EQ(janela->totalPaginas(), 3);

    // A click while a slow page change waits does nothing.
    nuvem->falhar(lista, FalhaNuvem::Lento, "400");
    // The page change blocks in mouseClick while its answer is slow, so the second click has to
    // come from inside its event loop. quandoValer runs the second function once the first one
    // holds; vigia keeps that watch alive until the end of the test.
    const auto vigia = quandoValer([&] { return janela->trocandoPagina(); },
                                   [&] {
                                       EXPECT_TRUE(janela->trocandoPagina());
                                       QTest::mouseClick(filho<QPushButton>("btnPagina3"), Qt::LeftButton);
                                   });
    QTest::mouseClick(filho<QPushButton>("btnPagina2"), Qt::LeftButton);
    EXPECT_EQ(janela->paginaAtual(), 1);
    EXPECT_EQ(contagem->paginasCarregadas.last(), 1);
    // Button 3 would have loaded page index 2. That page is not loaded anywhere earlier in this
    // test, so looking through the whole list is enough.
    EXPECT_FALSE(contagem->paginasCarregadas.contains(2));
    EXPECT_FALSE(janela->trocandoPagina());

    // A filter change while a slow probe waits: the newer run's count (100
    // appointments, 5 pages) stands; the old probe's 3 pages are dropped.
    contagem->filtroVolume = 2;
    nuvem->falhar(qtde, FalhaNuvem::ValorTotal, "100");
    // Fires while the probe waits for its 400 ms answer. It makes the list quick again and changes
    // the filter twice, ending on "no filter", where the total comes from the count set above: 100
    // rows at 20 a page are 5 pages.
    QTimer::singleShot(100, janela, [&] {
        nuvem->falhar(lista, FalhaNuvem::Nenhuma);
        estado->setCurrentIndex(3);
        estado->setCurrentIndex(0);
    });
    // Each run of the paging takes a new generation number, and a run that finds a newer one drops
    // its result. More than one step up shows that the runs from the filter changes started while
    // the call below was still waiting.
    const int geracao = janela->geracaoPaginacao();
    janela->resetarPaginaUI(false, true);
    EXPECT_GT(janela->geracaoPaginacao(), geracao + 1);
    // The condition is never met, so this only processes events for 300 ms. A late result of the
    // old probe would land in that time and overwrite the total.
    esperarAte([] { return false; }, 300);
    EXPECT_EQ(contagem->filtroVolume, -1);
    EXPECT_EQ(janela->totalPaginas(), 5);
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"[1]", "2", "3", "4", "5"}));
}

namespace {
// Clicks the middle of a cell. A cell with an item is taken where it is, so its row must already
// be in view; one without an item is found through the model and scrolled to first. The rectangles
// are in the viewport's coordinates and the viewport receives the mouse events of an item view, so
// the click goes there and not to the table.
void clicarCelula(QTableWidget* grade, int linha, int coluna) {
    QTableWidgetItem* item = grade->item(linha, coluna);
    QRect r = item ? grade->visualItemRect(item) : QRect();
    if (!item) {
        grade->scrollTo(grade->model()->index(linha, coluna));
        r = grade->visualRect(grade->model()->index(linha, coluna));
    }
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, r.center());
}
}  // namespace

// The patient screen from the list: only the name column opens it, its
// title and subtitle from the row's cells, the storage list asked for,
// a second opening ignored while the first one's slow load waits, and the
// way back.
TEST_F(Workstation, ThePatientScreenOpensFromTheNameColumnAndComesBack) {
    const QByteArray lista = "/api/v1/Atendimento/PostListaProcesso";
    const QByteArray armazenamento = "/api/v1/Storage/Lista/";
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    auto* grade = filho<QTableWidget>("grdProcessos");
    ASSERT_EQ(grade->rowCount(), 20);
    // The appointment's uid ends the path of a storage list request, so requests are counted by
    // the part before it.
    const auto pedidosArmazenamento = [&] {
        int n = 0;
        for (const PedidoHttp& p : nuvem->pedidos())
            if (p.alvo.startsWith(armazenamento)) ++n;
        return n;
    };
    // Columns 4, 7, 9 and 10 are hidden and cannot be clicked. The name is column 1.
    for (int coluna : {0, 2, 3, 5, 6}) {
        clicarCelula(grade, 1, coluna);
        EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista) << coluna;
    }
    EXPECT_EQ(pedidosArmazenamento(), 0);
    clicarCelula(grade, 1, 1);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    // In the example's list, row r holds the uid ending in r and the sequence r + 1: row 1 is uid
    // ...0001 with sequence 2, row 4 is uid ...0004 with sequence 5.
    const QString uid1 = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid1);
    EXPECT_EQ(janela->seqAtendAtual(), 2);
    EXPECT_EQ(janela->idClinicaAtual(), 7);
    EXPECT_EQ(filho<QLabel>("lblTituloPaciente")->text(), "Diego Alves 2");
    EXPECT_EQ(filho<QLabel>("lblSubtituloPaciente")->text(),
              QString::fromUtf8("Clínica Sorriso · Tomografia - Ana   #") + uid1);
    EXPECT_EQ(pedidosArmazenamento(), 1);
    EXPECT_TRUE(filho<QLabel>("lblStatusArquivosPaciente")->isVisible());
    EXPECT_EQ(filho<QLabel>("lblStatusArquivosPaciente")->text(),
              QString::fromUtf8("Nenhum arquivo disponível para este atendimento."))
        << "this appointment stores no files";
    EXPECT_TRUE(janela->bancoChat().estaAberto());
    // The cache names an account by its e-mail with "@" and "." turned into "_", which also shows
    // that opening the patient opened this account's cache.
    EXPECT_EQ(janela->bancoChat().conta(), "dentista_clinica_test");

    // Back without a state filter: the list is not reloaded.
    const int carregadas = contagem->paginasCarregadas.size();
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    // A reload could be started with a delay, so the event loop runs for a moment before the
    // number of loads is compared.
    esperarAte([] { return false; }, 100);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    EXPECT_EQ(contagem->paginasCarregadas.size(), carregadas);
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid1) << "kept on the way back";

    // A row without its process cell: the middle part is empty.
    delete grade->takeItem(0, 8);
    clicarCelula(grade, 0, 1);
    EXPECT_EQ(filho<QLabel>("lblSubtituloPaciente")->text(),
              QString::fromUtf8("Clínica Sorriso ·    #6f1c2b3a-0000-4000-8000-000000000000"));
    // A row without its uid cell opens nothing.
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    // Column 3 carries the uid, without which there is no appointment to open. takeItem hands the
    // item over to the caller, so it is deleted here.
    delete grade->takeItem(3, 3);
    clicarCelula(grade, 3, 1);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);

    // A second opening while the first one's storage list is slow.
    nuvem->falhar(QByteArray("/api/v1/Storage/Lista/6f1c2b3a-0000-4000-8000-000000000004"), FalhaNuvem::Lento, "400");
    bool segunda = false;
    // Fires while the first opening waits for its 400 ms storage list. segunda proves that the
    // click was made in that wait; without it, an opening that had finished early would let the
    // test pass for the wrong reason.
    QTimer::singleShot(100, janela, [&] {
        clicarCelula(grade, 5, 1);
        segunda = true;
    });
    clicarCelula(grade, 4, 1);
    EXPECT_TRUE(segunda) << "the second click came while the first opening waited";
    EXPECT_EQ(janela->uidAtendimentoAtual(), "6f1c2b3a-0000-4000-8000-000000000004");
    EXPECT_EQ(filho<QLabel>("lblTituloPaciente")->text(), "Gabriela Dias 5") << "the second opening was ignored";

    // Back with a state filter reloads the list.
    contagem->filtroVolume = 2;
    const int antes = contagem->paginasCarregadas.size();
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    esperarAte([&] { return contagem->paginasCarregadas.size() > antes; }, 3000);
    EXPECT_EQ(contagem->paginasCarregadas.mid(antes).value(0, -1), 0);
    EXPECT_GE(nuvem->pedidos(lista).size(), 1);
}

// The back end's previous and next buttons (kept hidden in the footer) step
// the page number and hold every page button for the scaled hold: a
// numbered page clicked meanwhile is refused, and the release enables
// previous above page 0 and next after a full page.
TEST_F(Workstation, ThePreviousAndNextStepsHoldThePageButtons) {
    adicionarAtendimentos(*nuvem, 20);
    // Long enough for the checks made during the hold, short enough to wait out several times.
    temposNuvem().esperaTrocaPaginaMs = 150;
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    esperarAte([&] { return janela->totalPaginas() == 3; }, 3000);
    auto* anterior = filho<QPushButton>("btnPageUp");
    auto* proxima = filho<QPushButton>("btnPageDown");
    ASSERT_TRUE(anterior && proxima);
    EXPECT_TRUE(proxima->isHidden()) << "the numbered buttons are the paging users see";
    // The button is hidden, so click() is used: a mouse event needs a visible target.
    proxima->click();
    EXPECT_EQ(janela->paginaAtual(), 1);
    EXPECT_TRUE(janela->trocandoPagina());
    EXPECT_FALSE(anterior->isEnabled());
    EXPECT_FALSE(proxima->isEnabled());
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"1", "[2]", "3"}));
    const int carregadas = contagem->paginasCarregadas.size();
    // The numbered button looks enabled during the hold, as the line above shows, so the refusal
    // comes from the window's own guard and not from a disabled button.
    QTest::mouseClick(filho<QPushButton>("btnPagina3"), Qt::LeftButton);
    EXPECT_EQ(janela->paginaAtual(), 1) << "refused during the hold";
    EXPECT_EQ(contagem->paginasCarregadas.size(), carregadas);
    esperarAte([&] { return !janela->trocandoPagina(); }, 3000);
    EXPECT_TRUE(anterior->isEnabled());
    EXPECT_TRUE(proxima->isEnabled()) << "the table holds a full page";
    anterior->click();
    EXPECT_EQ(janela->paginaAtual(), 0);
    esperarAte([&] { return !janela->trocandoPagina(); }, 3000);
    EXPECT_FALSE(anterior->isEnabled()) << "nothing before page 1";
    // Past a known total the total is learnt again.
    for (int i = 0; i < 3; ++i) {
        proxima->click();
        esperarAte([&] { return !janela->trocandoPagina(); }, 3000);
    }
    // Pages count from 0, so three steps from page 0 end at index 3, one past the last page of a
    // total of 3. That contradicts the known total, which goes back to -1, "unknown".
    EXPECT_EQ(janela->paginaAtual(), 3);
    EXPECT_EQ(janela->totalPaginas(), -1);
}

namespace {
/// The viewer's open study as the cloud window reaches it: a case record
/// linked to appointment `uid`, owned by `dono`.
struct CasoAbertoNaJanela {
    // Serves only as the key: the hook gives the record to whoever asks with this widget and null
    // for another. Tests pass its address to definirJanelaPrincipal.
    QWidget dono;
    RegistroCaso registro{};
    CasoAbertoNaJanela(const QString& uid, int seqAtend, const QString& paciente) {
        // Copies at most one character less than the field holds. The record starts zeroed, so the
        // last byte stays 0 and the text is terminated even when it had to be cut.
        std::strncpy(registro.uuid, uid.toLatin1().constData(), sizeof registro.uuid - 1);
        std::strncpy(registro.paciente, paciente.toLatin1().constData(), sizeof registro.paciente - 1);
        registro.seqAtend = seqAtend;
        // The hook is process-wide and keeps a pointer to this object, so the object must stay at
        // its address and only one may be alive at a time.
        casoAbertoNuvem().registro = [this](QWidget* d) { return d == &dono ? &registro : nullptr; };
    }
    // Empties the hook whoever set it. A new case must therefore be built after the old one is
    // destroyed, or this would remove the new one's hook.
    ~CasoAbertoNaJanela() { casoAbertoNuvem() = {}; }
};

/// The look-ups by code `codigo` the cloud received.
int buscasPorCodigo(ServidorNuvemTeste& nuvem, const QString& codigo) {
    // A look-up sends its code in the nomePaciente field, so the body tells it apart from the
    // plain page loads that go to the same address.
    int n = 0;
    for (const PedidoHttp& p : nuvem.pedidos("/api/v1/Atendimento/PostListaProcesso"))
        n += QJsonDocument::fromJson(p.corpo).object().value("nomePaciente").toString() == codigo;
    return n;
}
}  // namespace

// The main window asks for the open study's appointment before sign-in: the
// sign-in shows the provisional screen from the case record while the slow
// look-up runs, then the appointment the cloud found; a second request
// while one waits is refused, a later one is answered from the cache, a
// uid the cloud does not know falls back to the list, and a case without a
// uid shows no provisional screen.
TEST_F(Workstation, TheOpenStudysAppointmentOpensOverAProvisionalScreen) {
    // The example's third appointment: clinic 9, sequence 3.
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000002");
    CfrmProcessosWorkstation::cacheAtendimentoPorUid().clear();
    // The spaces around uid and name are deliberate: the record's texts are fixed fields that may
    // be padded, and the look-up and the provisional title must both use them trimmed.
    auto caso = std::make_unique<CasoAbertoNaJanela>("  " + uid + " ", 3, QStringLiteral(" ELISA (CASO) "));
    abrir();
    janela->definirJanelaPrincipal(&caso->dono);
    janela->resize(1600, 940);
    janela->show();
    // Nobody is signed in yet, so the request cannot be served now. It is remembered and carried
    // out by the sign-in below.
    janela->abrirOzraCloud();
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Login) << "not signed in, nothing pending yet";

    nuvem->falhar("/api/v1/Atendimento/PostListaProcesso", FalhaNuvem::Lento, "250");
    bool provisoria = false;
    QTimer amostra;
    // The provisional screen exists only while entrar() is blocked on the 250 ms answer, so it
    // cannot be checked afterwards. The timer looks every 10 ms from inside that wait and notes
    // whether screen, status line, title and empty subtitle were once all right at the same
    // moment.
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        auto* status = janela->findChild<QLabel*>(QStringLiteral("lblStatusArquivosPaciente"));
        if (janela->telaAtual() == CfrmProcessosWorkstation::Tela::Paciente && janela->buscandoAtendimentoDoCaso() &&
            status->isVisible() && status->text() == "Carregando atendimento..." &&
            janela->findChild<QLabel*>(QStringLiteral("lblTituloPaciente"))->text() == "ELISA (CASO)" &&
            janela->findChild<QLabel*>(QStringLiteral("lblSubtituloPaciente"))->text().isEmpty())
            provisoria = true;
    });
    amostra.start(10);
    entrar(kEmail, kSenha);
    amostra.stop();
    ASSERT_TRUE(nuvemLogada());
    EXPECT_TRUE(provisoria) << "the provisional screen showed while the look-up waited";
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid);
    EXPECT_EQ(janela->idClinicaAtual(), 9);
    EXPECT_EQ(janela->seqAtendAtual(), 3);
    // The title now comes from the cloud's appointment. It differs from the record's "ELISA
    // (CASO)", so a provisional title left standing would be noticed.
    EXPECT_EQ(filho<QLabel>("lblTituloPaciente")->text(), "Elisa Rocha 3");
    EXPECT_EQ(filho<QLabel>("lblSubtituloPaciente")->text(), "Radiologia Centro   #" + uid);
    EXPECT_EQ(filho<QLabel>("lblStatusArquivosPaciente")->text(),
              QString::fromUtf8("Nenhum arquivo disponível para este atendimento."));
    EXPECT_EQ(buscasPorCodigo(*nuvem, "03"), 1);

    // Asked again while that appointment is on screen: nothing is looked up.
    janela->abrirOzraCloud();
    esperarAte([] { return false; }, 100);
    EXPECT_EQ(buscasPorCodigo(*nuvem, "03"), 1);

    // From the list, a second request while the slow look-up waits is
    // refused; the first one opens the appointment.
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    // Without this the first request would be answered from the cache at once, and there would be
    // no wait for the second one to fall into.
    CfrmProcessosWorkstation::cacheAtendimentoPorUid().clear();
    bool segunda = false;
    QTimer::singleShot(100, janela, [&] {
        segunda = janela->buscandoAtendimentoDoCaso();
        janela->abrirAtendimentoDoCasoAberto();
    });
    janela->abrirAtendimentoDoCasoAberto();
    EXPECT_TRUE(segunda) << "the second request came while the first one waited";
    EXPECT_FALSE(janela->buscandoAtendimentoDoCaso());
    // One look-up from the sign-in and one from the first request here. A third would mean that
    // the refused request had gone out as well.
    EXPECT_EQ(buscasPorCodigo(*nuvem, "03"), 2);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);

    // Back again: the main window's request is answered from the cache.
    nuvem->falhar("/api/v1/Atendimento/PostListaProcesso", FalhaNuvem::Nenhuma);
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    janela->abrirOzraCloud();
    esperarAte([&] { return janela->telaAtual() == CfrmProcessosWorkstation::Tela::Paciente; }, 3000);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    EXPECT_EQ(buscasPorCodigo(*nuvem, "03"), 2);
    delete janela.data();

    // A later window of this signed-in process with a case whose uid the
    // cloud does not know: the provisional screen at once, then the list.
    caso.reset();  // its destructor empties the hook
    // The old case is destroyed before this one is built. Assigning straight over it would build
    // the new one first and then run the old one's destructor, which empties the hook just set.
    caso = std::make_unique<CasoAbertoNaJanela>(QStringLiteral("nao-existe"), 0, QStringLiteral("Ninguem"));
    // Built without abrir(), whose processing of events could run the new window's posted work
    // before the main window makes its request.
    janela = new CfrmProcessosWorkstation(nullptr, 0, false);
    janela->definirJanelaPrincipal(&caso->dono);
    janela->abrirOzraCloud();
    // The process is already signed in, so the provisional screen is up when the call returns and
    // the look-up has yet to run. The title comes from the case record.
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    EXPECT_EQ(filho<QLabel>("lblTituloPaciente")->text(), "Ninguem");
    EXPECT_EQ(filho<QLabel>("lblStatusArquivosPaciente")->text(), "Carregando atendimento...");
    janela->resize(1200, 700);
    QDir().mkpath(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud"));
    EXPECT_TRUE(janela->grab().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/paciente-provisorio-pt.png")));
    esperarAte([&] { return janela->telaAtual() == CfrmProcessosWorkstation::Tela::Lista; }, 3000);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    // The provisional uid must not stay behind: the window would otherwise hold an appointment the
    // cloud does not know.
    EXPECT_TRUE(janela->uidAtendimentoAtual().isEmpty());
    EXPECT_TRUE(filho<QLabel>("lblStatusArquivosPaciente")->isHidden());
    delete janela.data();

    // A case without a uid: no provisional screen, and no look-up.
    caso.reset();
    caso = std::make_unique<CasoAbertoNaJanela>(QStringLiteral("   "), 3, QStringLiteral("Sem Uid"));
    // Taken before the window is built, so that all its list requests fall after this mark.
    const int pedidos = nuvem->pedidos("/api/v1/Atendimento/PostListaProcesso").size();
    janela = new CfrmProcessosWorkstation(nullptr, 0, false);
    janela->definirJanelaPrincipal(&caso->dono);
    janela->abrirOzraCloud();
    EXPECT_NE(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    esperarAte([&] { return janela->telaAtual() == CfrmProcessosWorkstation::Tela::Lista; }, 3000);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    EXPECT_TRUE(janela->uidAtendimentoAtual().isEmpty());
    // The take-over loads the first page; no look-up by a code or a name.
    for (const PedidoHttp& p : nuvem->pedidos("/api/v1/Atendimento/PostListaProcesso").mid(pedidos))
        EXPECT_TRUE(QJsonDocument::fromJson(p.corpo).object().value("nomePaciente").toString().isEmpty());
}

// As a user does it, on the test cloud over TLS with 45 appointments: page
// through, filter by state, open a patient, come back.
TEST_F(Workstation, EndToEndPageFilterOpenAPatientAndComeBack) {
    adicionarAtendimentos(*nuvem, 20);
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    auto* grade = filho<QTableWidget>("grdProcessos");
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"[1]", "2", "3"}));
    QTest::mouseClick(filho<QPushButton>("btnPagina3"), Qt::LeftButton);
    EXPECT_EQ(grade->rowCount(), 5);
    // The added rows come after the example's 25. Page 3 starts at row 40, so its first row is the
    // added one numbered 40 - 25 = 15.
    EXPECT_EQ(grade->item(0, 1)->text(), "Paciente 15");
    QTest::mouseClick(filho<QPushButton>("btnPagina2"), Qt::LeftButton);
    EXPECT_EQ(grade->rowCount(), 20);
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"1", "[2]", "3"}));

    filho<QComboBox>("cmbEstadoVolume")->setCurrentIndex(3);
    EXPECT_EQ(contagem->filtroVolume, 3);
    EXPECT_EQ(janela->paginaAtual(), 0);
    esperarAte([&] { return janela->totalPaginas() == 3; }, 5000);
    EXPECT_EQ(botoesPaginas(janela), (QStringList{"[1]", "2", "3"}));

    clicarCelula(grade, 0, 1);
    ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    EXPECT_EQ(filho<QLabel>("lblTituloPaciente")->text(), grade->item(0, 1)->text());
    // The active tab is marked by its colour alone, so the style sheet is what the test can look
    // at. The appointment opens on the DICOM tab when reached by its name.
    EXPECT_TRUE(filho<QPushButton>("btnAbaDicom")->styleSheet().contains("#1FB5E5"));
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    EXPECT_EQ(filho<QStackedWidget>("abasPaciente")->currentIndex(), 1);
    QTest::mouseClick(filho<QPushButton>("btnAbaDicom"), Qt::LeftButton);
    EXPECT_EQ(filho<QStackedWidget>("abasPaciente")->currentIndex(), 0);

    const int antes = contagem->paginasCarregadas.size();
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
    // The list screen is back at once and the reload follows later, so the test waits for it
    // before it looks at the page loaded.
    esperarAte([&] { return contagem->paginasCarregadas.size() > antes; }, 3000);
    EXPECT_EQ(contagem->paginasCarregadas.mid(antes).value(0, -1), 0) << "reloaded under the filter";
    EXPECT_EQ(janela->paginaAtual(), 0);
    QTest::mouseClick(filho<QPushButton>("btnPagina2"), Qt::LeftButton);
    EXPECT_EQ(janela->paginaAtual(), 1);
}

// The actions cells: the unread badges from the seeded map, the chat
// button opening its row's appointment on the Chat tab; and a column width
// dragged by the user survives a refresh while one set by the program is
// not remembered.
TEST_F(Workstation, ActionsCellsBadgesAndDraggedColumnWidths) {
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    auto* grade = filho<QTableWidget>("grdProcessos");
    // The uid is read from the item's status tip data, not from its text, which may be shown in
    // another form.
    const auto uid = [&](int r) { return grade->item(r, 3)->data(Qt::StatusTipRole).toString(); };
    // Covers the edges of the badge: 99 is the last number shown in full, 100 becomes "99+", 0
    // hides the badge, and row 4 is not in the map at all, which counts as 0.
    janela->naoLidasPorUid() = {{uid(0), 7}, {uid(1), 100}, {uid(2), 0}, {uid(3), 99}};
    janela->montarCelulasAcoes();
    const QStringList esperados = {"7", "99+", "", "99", ""};
    for (int r = 0; r < esperados.size(); ++r) {
        QWidget* celula = grade->cellWidget(r, 11);
        ASSERT_NE(celula, nullptr) << r;
        EXPECT_EQ(celula->objectName(), "celulaAcoesGrid");
        auto* badge = celula->findChild<QLabel*>("badgeNaoLidasAtendimento");
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->isHidden(), esperados[r].isEmpty()) << r;
        if (!esperados[r].isEmpty()) {
            EXPECT_EQ(badge->text(), esperados[r]) << r;
        }
    }
    // One set of cells, whatever the rebuilds.
    janela->montarCelulasAcoes();
    // The old cells are removed with a deferred delete, so until these events are sent they would
    // still be children of the viewport and be counted along with the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(grade->viewport()->findChildren<QWidget*>("celulaAcoesGrid", Qt::FindDirectChildrenOnly).size(),
              grade->rowCount());

    // Widths: one set by the program is not kept, one dragged is.
    grade->setColumnWidth(2, 333);
    // A width is remembered only when the user drags it. If the program's own changes were
    // recorded too, each automatic layout would replace the user's choice.
    EXPECT_TRUE(janela->largurasColunas().value(2, 0) == 0);
    QHeaderView* cabecalho = grade->horizontalHeader();
    // The last pixel of the section is inside the grip the header uses for resizing. The position
    // is then mapped to the window, as the events below are sent there.
    const int borda = cabecalho->sectionViewportPosition(2) + cabecalho->sectionSize(2) - 1;
    const QPoint inicio = cabecalho->viewport()->mapTo(janela, QPoint(borda, cabecalho->height() / 2));
    QWindow* w = janela->windowHandle();
    ASSERT_NE(w, nullptr);
    // The drag is sent to the native window and not to the header, so that Qt delivers it like a
    // user's: the press makes the header hold the mouse and the moves arrive with the button down.
    QTest::mousePress(w, Qt::LeftButton, {}, inicio);
    QTest::mouseMove(w, inicio + QPoint(30, 0));
    QTest::mouseMove(w, inicio + QPoint(60, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, inicio + QPoint(60, 0));
    const int arrastada = grade->columnWidth(2);
    // The drag covers 60 pixels from 333, so about 393 is expected. The bound of 363 leaves room
    // for the distance lost before the header takes up the drag.
    EXPECT_GT(arrastada, 333 + 30);
    EXPECT_EQ(janela->largurasColunas().value(2, 0), arrastada);
    // Changed by the program, so not remembered. The refresh then has to bring the dragged width
    // back over it.
    grade->setColumnWidth(2, 120);
    QTest::mouseClick(filho<QPushButton>("btnAtualizarLista"), Qt::LeftButton);
    EXPECT_EQ(grade->columnWidth(2), arrastada) << "the dragged width survives the refresh";

    // The chat button of row 3 opens it on the Chat tab.
    QPushButton* chat = grade->cellWidget(3, 11)->findChild<QPushButton*>("btnChatAtendimento");
    ASSERT_NE(chat, nullptr);
    QTest::mouseClick(chat, Qt::LeftButton);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid(3));
    EXPECT_EQ(filho<QStackedWidget>("abasPaciente")->currentIndex(), 1);
    // Opening the chat makes its messages seen, so the 99 unread ones of row 3 no longer show on
    // the tab's badge.
    EXPECT_TRUE(filho<QLabel>("badgeChatPaciente")->isHidden());
}

TEST_F(Workstation, AMoveOrResizePausesThePeriodicWorkAndResumesItPerScreen) {
    abrir()->show();
    const struct {
        CfrmProcessosWorkstation::Tela tela;
        bool poll, notificacoes;
    } casos[] = {{CfrmProcessosWorkstation::Tela::Lista, false, true},
                 {CfrmProcessosWorkstation::Tela::Paciente, true, false}};
    // Both timers are started by hand whatever the screen, so the pause must stop both. The end of
    // the move then restarts only the one the screen needs: notifications on the list, chat
    // polling on the patient screen.
    for (const auto& c : casos) {
        janela->mostrarTela(c.tela);
        janela->timerPollChat()->start();
        janela->timerNotificacoes()->start();
        janela->inicioMovimentoJanela();
        EXPECT_FALSE(janela->timerPollChat()->isActive());
        EXPECT_FALSE(janela->timerNotificacoes()->isActive());
        janela->fimMovimentoJanela();
        EXPECT_EQ(janela->timerPollChat()->isActive(), c.poll);
        EXPECT_EQ(janela->timerNotificacoes()->isActive(), c.notificacoes);
        janela->timerPollChat()->stop();
        janela->timerNotificacoes()->stop();
    }
    // A move the program did not cause starts the pause; quiet ends it.
    janela->mostrarTela(CfrmProcessosWorkstation::Tela::Lista);
    janela->timerNotificacoes()->start();
    // A real move event this time, not a direct call. The pause ends by itself after the 40 ms of
    // quiet set in SetUp.
    janela->move(janela->pos() + QPoint(15, 10));
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->movimentoSuspenso());
    EXPECT_FALSE(janela->timerNotificacoes()->isActive());
    esperarAte([&] { return !janela->movimentoSuspenso(); }, 1000);
    EXPECT_FALSE(janela->movimentoSuspenso());
    EXPECT_TRUE(janela->timerNotificacoes()->isActive());
}

TEST_F(Workstation, TheTestCloudsSocketsSpeakWebSocketOverTlsOnTheSameBase) {
    QWebSocket socket;
    // The sockets are served on the same host and port as the requests, so changing the scheme of
    // the base address is all that is needed.
    QUrl url(nuvem->base().replace(QStringLiteral("https://"), QStringLiteral("wss://")) +
             QStringLiteral("/ws/notificacoes?id=5"));
    socket.open(url);
    esperarAte([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    ASSERT_EQ(socket.state(), QAbstractSocket::ConnectedState);
    // The server files a request under its path without the query, while alvo keeps the whole
    // target, so the id can still be checked.
    ASSERT_EQ(nuvem->pedidos("/ws/notificacoes").size(), 1);
    EXPECT_EQ(nuvem->pedidos("/ws/notificacoes")[0].alvo, QByteArray("/ws/notificacoes?id=5"));
    QStringList recebidas;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& t) { recebidas << t; });
    // More than 65535 bytes, from where a WebSocket frame needs the 64-bit form of its length. The
    // short message before it uses the 7-bit form.
    const QByteArray longa = QByteArray(70000, 'x');
    // The result is the number of sockets the message went to: 1 here, and 0 for the chat path,
    // where nobody is connected.
    EXPECT_EQ(nuvem->http().enviarWebSocket("/ws/notificacoes", R"({"type":"notificacao"})"), 1);
    EXPECT_EQ(nuvem->http().enviarWebSocket("/ws/notificacoes", longa), 1);
    EXPECT_EQ(nuvem->http().enviarWebSocket("/ws/chat", "{}"), 0) << "nobody on the chat";
    esperarAte([&] { return recebidas.size() == 2; }, 5000);
    EXPECT_EQ(recebidas, (QStringList{R"({"type":"notificacao"})", QString::fromLatin1(longa)}));
    socket.sendTextMessage(QStringLiteral("{\"type\":\"presence\"}"));
    esperarAte([&] { return !nuvem->http().mensagensWebSocket().isEmpty(); }, 5000);
    ASSERT_EQ(nuvem->http().mensagensWebSocket().size(), 1);
    EXPECT_EQ(nuvem->http().mensagensWebSocket()[0].second, QByteArray(R"({"type":"presence"})"));
    socket.close();
    esperarAte([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    EXPECT_EQ(socket.state(), QAbstractSocket::UnconnectedState);
}

// The mask keeps the digits, drops everything else and anything past the eleventh digit. Eleven
// digits are split 5-4 after the area code and ten are split 4-4, so the dash moves as the last
// digit is typed. A text already masked comes out unchanged, which lets the field apply the mask
// to its own content.
TEST(TelefoneNuvem, ThePhoneMask) {
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {{"11912345678", "(11) 91234-5678"},
                 {"1191234567", "(11) 9123-4567"},
                 {"119", "(11) 9"},
                 {"1", "(1"},
                 {"", ""},
                 {"ab1c1d9", "(11) 9"},
                 {"119123456789999", "(11) 91234-5678"},
                 {"(11) 9123-456", "(11) 9123-456"},
                 {"abc", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(formatarTelefone(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
    EXPECT_EQ(formatarTelefone(QStringLiteral("11912345678")).size(), 15) << "the field's maximum";
}

TEST_F(Workstation, SignUpAndForgottenPasswordSendTrimmedTextsAndNoPassword) {
    abrir();
    filho<QLineEdit>("txtUsuario")->setText(QStringLiteral("  antigo@clinica.test "));
    struct Tentativa {
        QString nome, telefone, email, mensagem;
    };
    // The first two are refused by the dialog itself: a blank name, and nine digits where a number
    // with area code needs at least ten. The third is complete and is refused by the cloud, as the
    // account exists. The last one succeeds, and its texts carry spaces that must be trimmed.
    const QList<Tentativa> tentativas = {
        {"", "11912345678", "a@b.test", "Preencha nome, telefone e e-mail."},
        {"Ana", "119123456", "a@b.test", "Informe um telefone completo com DDD - ex.: (11) 91234-5678."},
        {"Ana", "11912345678", kEmail, QString::fromUtf8("E-mail já cadastrado.")},
        {"  Ana Lima ", "11912345678", "  nova@clinica.test  ", ""},
    };
    QStringList mensagens;
    int resultado = -1;
    // The answer is prepared before the button is clicked, because the dialog is modal and the
    // click returns only after it has closed. All four tries are made in the same open dialog,
    // which shows that a refusal leaves it usable.
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("dlgCadastroNuvem"));
        for (const Tentativa& t : tentativas) {
            d->findChild<QLineEdit*>("txtNomeCadastro")->setText(t.nome);
            auto* tel = d->findChild<QLineEdit*>("txtTelefoneCadastro");
            tel->clear();
            // Typed key by key, so that the mask works as for a user. The extra "x" must leave no
            // trace in the field.
            QTest::keyClicks(tel, t.telefone + QStringLiteral("x"));
            d->findChild<QLineEdit*>("txtEmailCadastro")->setText(t.email);
            d->findChild<QPushButton*>("btnAcaoDialogo")->click();
            mensagens << d->findChild<QLabel*>("lblMensagemDialogo")->text();
        }
        resultado = d->result();
        return d->result();
    });
    filho<QPushButton>("btnCadastrar")->click();
    ASSERT_EQ(mensagens.size(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(mensagens[i], tentativas[i].mensagem) << i;
    EXPECT_EQ(resultado, QDialog::Accepted);
    const QList<PedidoHttp> cadastros = nuvem->pedidos("/api/v1/Acesso/PostCadastrarUsuario");
    ASSERT_EQ(cadastros.size(), 2) << "only the complete forms were sent";
    // The second request is the fourth try. The comparison is of the whole object, so an
    // additional field, a password for instance, would make it fail.
    const QJsonObject corpo = QJsonDocument::fromJson(cadastros[1].corpo).object();
    EXPECT_EQ(corpo, (QJsonObject{{"nome", "Ana Lima"},
                                  {"telefone", "(11) 91234-5678"},
                                  {"email", "nova@clinica.test"},
                                  {"clinica", -1},
                                  {"sistema", -1}}));
    EXPECT_EQ(nuvem->conta(QStringLiteral("nova@clinica.test")).status, QStringLiteral("P"));
    // The new address is put into the sign-in card, trimmed. The forgotten-password dialog below
    // takes it over from there.
    EXPECT_EQ(filho<QLineEdit>("txtUsuario")->text(), QStringLiteral("nova@clinica.test"));
    ASSERT_FALSE(roteiro.roteiro.mostradas.isEmpty());
    EXPECT_TRUE(roteiro.roteiro.mostradas.last().texto.startsWith(QStringLiteral("Cadastro realizado com sucesso!")));

    QString prefixado;
    roteiro.roteiro.responderDialogo([&](QDialog* d) {
        auto* e = d->findChild<QLineEdit*>("txtEmailEsqueci");
        prefixado = e->text();
        e->setText(QStringLiteral("   "));
        // The blank address is refused in the dialog, which stays open, so the same dialog can
        // then send the good one. That is why only one request is expected.
        QTest::keyClick(e, Qt::Key_Return);
        mensagens << d->findChild<QLabel*>("lblMensagemDialogo")->text();
        e->setText(QStringLiteral(" ") + kEmail + QStringLiteral("  "));
        QTest::keyClick(e, Qt::Key_Return);
        return d->result();
    });
    filho<QPushButton>("btnEsqueciSenha")->click();
    EXPECT_EQ(prefixado, QStringLiteral("nova@clinica.test"));
    EXPECT_EQ(mensagens.last(), QStringLiteral("Informe o e-mail."));
    const QList<PedidoHttp> esqueci = nuvem->pedidos("/api/v1/Acesso/PostEsqueciSenha");
    ASSERT_EQ(esqueci.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(esqueci[0].corpo).object(), (QJsonObject{{"email", kEmail}}));
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto,
              QString::fromUtf8("Um e-mail foi enviado para a redefinição da senha."));
    EXPECT_EQ(nuvem->conta(kEmail).status, QStringLiteral("P"));
    semSenhaNaLinha(kSenha);
    for (const PedidoHttp& p : cadastros + esqueci)
        EXPECT_FALSE(QJsonDocument::fromJson(p.corpo).object().contains("senha"));
}

TEST_F(Workstation, ModesOneAndTwoOpenTheirDialogAtOnce) {
    QStringList abertos;
    // Two answers are queued, one each for modes 1 and 2. Mode 7 must open no dialog, and the
    // final comparison, with exactly two names, also fixes which mode opens which.
    for (int i = 0; i < 2; ++i)
        roteiro.roteiro.responderDialogo([&](QDialog* d) {
            abertos << d->objectName();
            return 0;
        });
    abrir(1);
    delete janela.data();
    abrir(2);
    delete janela.data();
    abrir(7);
    EXPECT_EQ(abertos, (QStringList{"dlgEsqueciSenhaNuvem", "dlgCadastroNuvem"}));
}

TEST_F(Workstation, Screenshots) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt-BR", "en"}) {
        // Set before each window is built, as a window takes its texts when it is created.
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        const QString sufixo = QLatin1String(idioma).left(2);
        delete janela.data();
        abrir()->resize(1100, 700);
        janela->show();
        QCoreApplication::processEvents();
        const auto gravar = [&](QWidget* w, const QString& nome) {
            const QImage img = w->grab().toImage();
            EXPECT_FALSE(img.isNull());
            EXPECT_TRUE(img.save(pasta + QLatin1Char('/') + nome + QLatin1Char('-') + sufixo + QStringLiteral(".png")));
        };
        gravar(janela, QStringLiteral("login"));
        entrar(kEmail, QStringLiteral("errada"));
        EXPECT_FALSE(erroLogin().isEmpty());
        gravar(janela, QStringLiteral("login-erro"));
        delete janela.data();
        abrir()->resize(1100, 700);
        janela->show();
        entrar(QStringLiteral("primeiro@clinica.test"), QStringLiteral("senha-provisoria"));
        ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Senha);
        gravar(janela, QStringLiteral("troca-senha"));
        for (const char* botao : {"btnCadastrar", "btnEsqueciSenha"}) {
            // The handler saves the picture while the dialog is open and then dismisses it. It
            // must be queued before the click that opens the dialog.
            roteiro.roteiro.responderDialogo([&, botao](QDialog* d) {
                gravar(d, QLatin1String(botao) == QLatin1String("btnCadastrar") ? QStringLiteral("cadastro")
                                                                                : QStringLiteral("esqueci-senha"));
                return 0;
            });
            delete janela.data();
            abrir()->resize(1100, 700);
            filho<QPushButton>(botao)->click();
        }
        // The list with its alternating rows and paging bar, then a patient.
        delete janela.data();
        abrir()->resize(1400, 900);
        janela->show();
        entrar(kEmail, kSenha);
        ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Lista);
        QCoreApplication::processEvents();
        auto* grade = filho<QTableWidget>("grdProcessos");
        const QImage linhas = grade->viewport()->grab().toImage();
        int par = 0, impar = 0;
        // Every row of pixels but only each seventh column, which is enough to find large areas of
        // colour. The mask removes the alpha byte, so only red, green and blue are compared. The
        // 1000 hits asked for rule out a few stray pixels of the same colour.
        for (int y = 0; y < linhas.height(); ++y)
            for (int x = 0; x < linhas.width(); x += 7) {
                const QRgb c = linhas.pixel(x, y) & 0xFFFFFF;
                par += c == 0x1b2830;
                impar += c == 0x212f3a;
            }
        EXPECT_GT(par, 1000) << "the even rows' colour";
        EXPECT_GT(impar, 1000) << "the odd rows' colour";
        EXPECT_EQ(botoesPaginas(janela), (QStringList{"[1]", "2"}));
        gravar(janela, QStringLiteral("lista"));
        clicarCelula(grade, 2, 1);
        ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
        QCoreApplication::processEvents();
        gravar(janela, QStringLiteral("paciente"));
    }
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}

}  // namespace

namespace {
/// The folder of the card at row `r`, column `c` of the DICOM tab's grid;
/// empty where there is none.
QString pastaDoCard(CfrmProcessosWorkstation* j, int r, int c) {
    // The folder name is kept as a property on the card. Wherever a step is missing, no grid, no
    // item or no widget, the result is an empty text, so tests can also ask about places where no
    // card should be.
    auto* grade = qobject_cast<QGridLayout*>(j->findChild<QWidget*>("containerCardsArquivos")->layout());
    QLayoutItem* item = grade ? grade->itemAtPosition(r, c) : nullptr;
    return item && item->widget() ? item->widget()->property("pastaArquivoPaciente").toString() : QString();
}
QFrame* cardDaPasta(CfrmProcessosWorkstation* j, const QString& pasta) {
    for (QFrame* f : j->findChildren<QFrame*>("cardArquivoPaciente"))
        if (f->property("pastaArquivoPaciente").toString() == pasta) return f;
    return nullptr;
}
}  // namespace

// The appointment's folders as cards from the storage list: sorted, the
// badge, count and size of each, the mark of a case already on this
// computer (and none for a link of another host), four small cards a row,
// three large ones, and a size switch to the size shown rebuilding nothing.
TEST_F(Workstation, TheStorageListBecomesFolderCardsWithTheLocalMark) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    // Sizes and names are chosen for the cards below: 3 + 1021 bytes make exactly 1024, shown as
    // 1.0 KB, and 5 + 1 make 6 B. LEIAME has no extension, so its badge is made from the first
    // four letters of the name, "LEIA".
    nuvem->adicionarArquivo(uid, "01", "LEIAME", "abc");
    nuvem->adicionarArquivo(uid, "01", "IM1.dcm", QByteArray(1021, 'x'));
    nuvem->adicionarArquivo(uid, "00", "caso.dquz", "12345");
    nuvem->adicionarArquivo(uid, "00", "IM1.dcm", "x");
    nuvem->adicionarArquivo(uid, "img", "foto.png", "png");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    // Series 00's volume is already here; the image folder's picture too,
    // but under another host's name it would not count.
    const QString raiz = pastaDicomPadrao();
    // The local file has the same name and the same five bytes as the one in the storage, so that
    // it is recognised as that folder's volume.
    ASSERT_TRUE(QDir().mkpath(raiz + "/arquivos/00"));
    QFile volume(raiz + "/arquivos/00/caso.dquz");
    ASSERT_TRUE(volume.open(QIODevice::WriteOnly));
    volume.write("12345");
    volume.close();

    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    ASSERT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    ASSERT_EQ(janela->uidAtendimentoAtual(), uid);
    // Five files in three folders: the cards are per folder, the list is per file.
    EXPECT_EQ(janela->arquivosPaciente().size(), 5);
    EXPECT_FALSE(filho<QLabel>("lblStatusArquivosPaciente")->isVisible());
    EXPECT_EQ(pastaDoCard(janela, 0, 0), "00");
    EXPECT_EQ(pastaDoCard(janela, 0, 1), "01");
    EXPECT_EQ(pastaDoCard(janela, 0, 2), "img");
    EXPECT_EQ(pastaDoCard(janela, 0, 3), "");

    const struct {
        const char* pasta;
        const char* titulo;
        const char* contagem;
        const char* badge;
        bool marca;
    } casos[] = {
        {"00", "Série 00", "2 arquivo(s) · 6 B", "DQUZ", true},
        {"01", "Série 01", "2 arquivo(s) · 1.0 KB", "LEIA", false},
        {"img", "Imagens", "1 arquivo(s) · 3 B", "PNG", false},
    };
    for (const auto& c : casos) {
        QFrame* card = cardDaPasta(janela, c.pasta);
        ASSERT_NE(card, nullptr) << c.pasta;
        EXPECT_EQ(card->width(), 200) << c.pasta;
        EXPECT_EQ(card->findChild<QLabel*>("tituloCardArquivo")->text(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(card->findChild<QLabel*>("contagemCardArquivo")->text(), QString::fromUtf8(c.contagem));
        EXPECT_EQ(card->findChild<QLabel*>("badgeCardArquivo")->text(), QLatin1String(c.badge));
        EXPECT_EQ(card->findChild<QLabel*>("marcaDisponivelCard") != nullptr, c.marca) << c.pasta;
    }

    // Large: three a row; Large again rebuilds nothing; back to small.
    QTest::mouseClick(filho<QPushButton>("btnCardsGrandes"), Qt::LeftButton);
    EXPECT_TRUE(janela->cardsGrandes());
    // The pointer turns null when the card is destroyed, which tells a rebuild from a mere change
    // in the card.
    QPointer<QFrame> grande = cardDaPasta(janela, "00");
    ASSERT_TRUE(grande);
    EXPECT_EQ(grande->width(), 300);
    QTest::mouseClick(filho<QPushButton>("btnCardsGrandes"), Qt::LeftButton);
    EXPECT_TRUE(grande) << "the same size again: no rebuild";
    QTest::mouseClick(filho<QPushButton>("btnCardsPequenos"), Qt::LeftButton);
    EXPECT_FALSE(janela->cardsGrandes());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The replaced cards wait for a deferred delete, so the pointer would still be set without
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grande) << "another size rebuilds the cards";
    EXPECT_EQ(cardDaPasta(janela, "00")->width(), 200);

    // Four folders fill one small row, a fifth starts another; large cards
    // take three a row.
    nuvem->adicionarArquivo(uid, "02", "IM1.dcm", "x");
    nuvem->adicionarArquivo(uid, "03", "IM1.dcm", "x");
    // The storage list is read when an appointment is opened, so the new folders appear only after
    // going back and opening it again.
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    EXPECT_EQ(pastaDoCard(janela, 0, 3), "03");
    EXPECT_EQ(pastaDoCard(janela, 1, 0), "img");
    QTest::mouseClick(filho<QPushButton>("btnCardsGrandes"), Qt::LeftButton);
    EXPECT_EQ(pastaDoCard(janela, 0, 2), "02");
    EXPECT_EQ(pastaDoCard(janela, 1, 0), "03");
    // Sorted by name the folders are 00, 01, 02, 03 and img. Three a row puts 03 and img on the
    // second row, where four a row had left only img there.
    EXPECT_EQ(pastaDoCard(janela, 1, 1), "img");

    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pasta);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(pasta + "/cards-grandes-pt.png"));
    QTest::mouseClick(filho<QPushButton>("btnCardsPequenos"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(pasta + "/cards-pequenos-pt.png"));

    // The list fails: the error in the status line, no cards.
    nuvem->falhar(QByteArray("/api/v1/Storage/Lista/") + uid.toLatin1(), FalhaNuvem::Erro500Message,
                  "Armazenamento fora");
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    // The files of the opening before must not stay on screen as if they belonged to this one, so
    // a failed list empties both the list and the grid.
    EXPECT_TRUE(janela->arquivosPaciente().isEmpty());
    EXPECT_EQ(pastaDoCard(janela, 0, 0), "");
    EXPECT_TRUE(filho<QLabel>("lblStatusArquivosPaciente")->isVisible());
    EXPECT_FALSE(filho<QLabel>("lblStatusArquivosPaciente")->text().isEmpty());

    // The same cards in English.
    nuvem->falhar(QByteArray("/api/v1/Storage/Lista/") + uid.toLatin1(), FalhaNuvem::Nenhuma);
    delete janela.data();
    configuracaoGlobal()->idioma = QStringLiteral("en");
    abrirLogado();
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    ASSERT_NE(cardDaPasta(janela, "img"), nullptr);
    EXPECT_EQ(cardDaPasta(janela, "img")->findChild<QLabel*>("tituloCardArquivo")->text(), "Images");
    EXPECT_EQ(cardDaPasta(janela, "00")->findChild<QLabel*>("contagemCardArquivo")->text(),
              QString::fromUtf8("2 file(s) · 6 B"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(pasta + "/cards-pequenos-en.png"));
    QTest::mouseClick(filho<QPushButton>("btnCardsGrandes"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(pasta + "/cards-grandes-en.png"));
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    // The local folder and the setting are shared with the other tests, where a leftover volume
    // would mark a card as present.
    QFile::remove(raiz + "/arquivos/00/caso.dquz");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// A case opened before from the recent cases, whose case file carries the
// appointment's uid, is recognised: recorded as the appointment's folder
// "00" in the volume register, and its card marked, with no download.
TEST_F(Workstation, ARecentCaseCarryingTheUidIsRecognisedAndMarked) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000002");
    nuvem->adicionarArquivo(uid, "00", "caso.dquz", "12345");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString caso = dir.path() + "/caso";
    ASSERT_TRUE(QDir().mkpath(caso));
    // The smallest case file that will do: zeros, the version marker at offset 4 and the uid at 56
    // + 381. These offsets must follow the case file's layout. The zeros after each text end it,
    // and the uid is written in capitals to show that case does not matter.
    QByteArray cef(640, '\0');
    std::memcpy(cef.data() + 4, "versao5", 7);
    const QByteArray u = uid.toUpper().toLatin1();
    std::memcpy(cef.data() + 56 + 381, u.constData(), u.size());
    QFile f(caso + "/paciente.cef");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cef);
    f.close();
    QFile v(caso + "/caso.dquz");
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("12345");
    v.close();
    QStringList recentes = listaRecentes();
    // The recent cases are a stored list shared by the whole program, so the earlier one is kept
    // and written back at the end.
    const QStringList antes = recentes;
    ASSERT_TRUE(adicionarRecente(recentes, caso + "/paciente.cef"));

    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    clicarCelula(filho<QTableWidget>("grdProcessos"), 2, 1);
    ASSERT_EQ(janela->uidAtendimentoAtual(), uid);
    // The folder was found through the recent cases, not under the download folder, so the path
    // recorded is the case's own.
    EXPECT_EQ(janela->pastaLocalArquivos().value("00"), caso);
    EXPECT_EQ(janela->bancoVolumes().caminhoVolume(uid).value("00"), caso) << "kept in the register";
    QFrame* card = cardDaPasta(janela, "00");
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->findChild<QLabel*>("marcaDisponivelCard"), nullptr);
    // Another appointment does not take that case.
    QTest::mouseClick(filho<QPushButton>("btnVoltarPaciente"), Qt::LeftButton);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 3, 1);
    EXPECT_TRUE(janela->pastaLocalArquivos().isEmpty());
    salvarRecentes(antes);
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// --- the click on a folder card: download, cancel and opening ------------

namespace {

/// The main window as the cloud window sees it through its port: what it
/// was asked to open, its open study's folder and case record, its saves.
/// With `desistir` an opening is given up: the study shown stays.
struct JanelaPrincipalNuvemFalsa : QWidget, IJanelaPrincipal {
    CBuildPST dados_;
    RegistroCaso caso{};
    QStringList aberturas;
    // Starts as another patient's folder. The cloud window compares this folder with what it asked
    // to open, to know whether the study on screen is the one it wanted.
    QString pastaEstudo = QStringLiteral("/outro/paciente");
    bool desistir = false;
    int salvos = 0;
    // The offscreen platform cannot raise a window: the window's own test
    // sees it come to the front.
    QWidget* widgetJanelaPrincipal() override { return nullptr; }
    // The request is recorded even when it is then given up. On success the study's folder becomes
    // the path itself for a folder, or the folder holding it for a file: opening .../04/vol-4.dfx
    // gives .../04.
    void abrirG(QString arq) override {
        aberturas << arq;
        if (!desistir) pastaEstudo = QFileInfo(arq).isDir() ? arq : QFileInfo(arq).path();
    }
    void abrirG(QString arq, int) override { abrirG(arq); }
    void adicionarModeloArquivo(const QString&, int, const QString&) override {}
    CBuildPST* dados() const override { return const_cast<CBuildPST*>(&dados_); }
    bool temEstudoAberto() const override { return true; }
    const RegistroCaso* casoAberto() const override { return &caso; }
    RegistroCaso* casoAbertoEditavel() override { return &caso; }
    QString pastaEstudoAberto() const override { return pastaEstudo; }
    // Counts the call and reports success, as the incremented count is above zero.
    bool salvar() override { return ++salvos > 0; }
    int seqAtendAtual() const override { return 0; }
    void setSeqAtendAtual(int) override {}
    QString pacienteAtual() const override { return {}; }
    void setPacienteAtual(const QString&) override {}
    QString indicacaoAtual() const override { return {}; }
    void setIndicacaoAtual(const QString&) override {}
};

// Counts every request that came in through the storage's port, whatever its path, so a file
// download is counted too.
int pedidosArmazenamento(ServidorNuvemTeste& nuvem) {
    int n = 0;
    for (const PedidoHttp& p : nuvem.pedidos()) n += p.porta == 1;
    return n;
}

}  // namespace

TEST_F(Workstation, AClickOnAFolderCardDownloadsItsFilesThenOpensThemInTheMainWindow) {
    // Row 1 of the example: clinic 7, sequence 2.
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    const QString raiz = pastaDicomPadrao();
    QDir(raiz + "/arquivos").removeRecursively();
    for (int i = 0; i < 8; ++i) {
        const QString nome = QStringLiteral("IM%1.dcm").arg(i);
        const QByteArray dados(5000 + i, char('a' + i));
        // Sizes and contents differ from file to file, so files mixed up on the way would be
        // noticed by their length. The answers come in pieces with pauses, which gives the
        // progress bar values between 0 and 100.
        nuvem->adicionarArquivo(uid, "02", nome, dados);
        nuvem->http().roteiro("/arquivos/" + uid.toUtf8() + "/02/" + nome.toUtf8(),
                              RespostaRoteiro::gotejar(dados, 4, 20));
    }
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    JanelaPrincipalNuvemFalsa principal;
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    janela->definirJanelaPrincipal(&principal);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    ASSERT_EQ(janela->uidAtendimentoAtual(), uid);
    QList<int> valores;
    bool barraVista = false;
    // Visibility is sampled while the values change, because the bar is hidden again when the
    // download ends. The values are kept in order so that the check below can show that the bar
    // does not run backwards.
    QObject::connect(filho<QProgressBar>("barraDownloadArquivos"), &QProgressBar::valueChanged, [&](int v) {
        valores << v;
        barraVista = barraVista || filho<QProgressBar>("barraDownloadArquivos")->isVisible();
    });

    ASSERT_NE(cardDaPasta(janela, "02"), nullptr);
    QTest::mouseClick(cardDaPasta(janela, "02"), Qt::LeftButton);
    esperarAte([&] { return !principal.aberturas.isEmpty(); }, 20000);
    const QString pasta = raiz + "/arquivos/02";
    ASSERT_EQ(principal.aberturas, QStringList{pasta});
    for (int i = 0; i < 8; ++i) EXPECT_EQ(QFileInfo(pasta + QStringLiteral("/IM%1.dcm").arg(i)).size(), 5000 + i);
    EXPECT_TRUE(barraVista);
    EXPECT_TRUE(std::is_sorted(valores.begin(), valores.end()));
    EXPECT_EQ(valores.last(), 100);
    EXPECT_FALSE(filho<QProgressBar>("barraDownloadArquivos")->isVisible());
    EXPECT_FALSE(filho<QLabel>("lblStatusArquivosPaciente")->isVisible());
    // The case record carries the appointment, and was saved.
    EXPECT_EQ(principal.caso.seqAtend, 2);
    EXPECT_STREQ(principal.caso.idclinica, "7");
    EXPECT_EQ(QString::fromLatin1(principal.caso.uuid), uid);
    EXPECT_EQ(principal.salvos, 1);
    EXPECT_EQ(janela->uidUltimoCasoAberto(), uid);
    EXPECT_EQ(janela->bancoVolumes().caminhoVolume(uid).value("02"), pasta);
    // The folder is registered under its own name and also as "00", so a look-up by either name
    // leads to it.
    EXPECT_EQ(janela->bancoVolumes().caminhoVolume(uid).value("00"), pasta);

    // Again: everything is here, nothing is asked of the storage.
    const int antes = pedidosArmazenamento(*nuvem);
    QTest::mouseClick(cardDaPasta(janela, "02"), Qt::LeftButton);
    esperarAte([&] { return principal.aberturas.size() == 2; }, 5000);
    EXPECT_EQ(principal.aberturas.size(), 2);
    // All files are found complete on disk, so the click goes straight to the opening. Even the
    // storage's request count stays the same.
    EXPECT_EQ(pedidosArmazenamento(*nuvem), antes);

    // An opening that was given up leaves another study on screen: it is
    // not stamped, nor saved.
    principal.desistir = true;
    // Puts the main window back on another patient with an empty record. Since desistir leaves
    // that folder in place, a stamp would put this appointment's data on the wrong patient's case.
    principal.pastaEstudo = QStringLiteral("/outro/paciente");
    principal.caso = RegistroCaso{};
    QTest::mouseClick(cardDaPasta(janela, "02"), Qt::LeftButton);
    esperarAte([&] { return principal.aberturas.size() == 3; }, 5000);
    EXPECT_EQ(principal.aberturas.size(), 3);
    EXPECT_EQ(principal.caso.seqAtend, 0);
    EXPECT_STREQ(principal.caso.uuid, "");
    // Still the saves of the first two openings, 1 + 1, and none for the third.
    EXPECT_EQ(principal.salvos, 2);
    QDir(raiz + "/arquivos").removeRecursively();
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

TEST_F(Workstation, TheCancelButtonStopsADownloadAndDeletesOnlyThisRunsFiles) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    const QString raiz = pastaDicomPadrao();
    QDir(raiz + "/arquivos").removeRecursively();
    for (int i = 0; i < 10; ++i) {
        const QString nome = QStringLiteral("IM%1.dcm").arg(i);
        const QByteArray dados(4000, char('a' + i));
        nuvem->adicionarArquivo(uid, "03", nome, dados);
        // Two quick files, the others drip for seconds.
        nuvem->http().roteiro("/arquivos/" + uid.toUtf8() + "/03/" + nome.toUtf8(),
                              i < 2 ? RespostaRoteiro::texto(200, dados) : RespostaRoteiro::gotejar(dados, 40, 100));
    }
    // Here before the run: it stays.
    const QString pasta = raiz + "/arquivos/03";
    ASSERT_TRUE(QDir().mkpath(pasta));
    QFile antigo(pasta + "/IM9.dcm");
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    // The same content the server has for IM9: 'a' + 9 is 'j', 4000 times. So the file counts as
    // already here, is not downloaded, and must survive the cancel.
    antigo.write(QByteArray(4000, 'j'));
    antigo.close();
    nuvem->adicionarArquivo(uid, "img", "foto.png", "png");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    JanelaPrincipalNuvemFalsa principal;
    QList<QUrl> abertas;
    // Replaces the call that hands a folder to the desktop, so that no file browser opens. The one
    // installed before is returned and put back at the end.
    const AbridorDesktop anterior = instalarAbridorDesktop([&](const QUrl& u) {
        abertas << u;
        return true;
    });
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    janela->definirJanelaPrincipal(&principal);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    EXPECT_FALSE(janela->confirmarCancelamentoDownload()) << "nothing runs: nothing to ask";

    // The answer to the question that the cancel button asks. It is queued here because the
    // question comes up inside the click.
    roteiro.roteiro.responder(CInteracaoUsuario::Sim);
    QTimer espera;
    // Waits until both quick files are on disk, then cancels. The timer is stopped before anything
    // else, since the question and the grab may process events and would let it fire again.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        if (!QFileInfo::exists(pasta + "/IM1.dcm") || !QFileInfo::exists(pasta + "/IM0.dcm")) return;
        espera.stop();
        EXPECT_TRUE(filho<QProgressBar>("barraDownloadArquivos")->isVisible());
        EXPECT_TRUE(filho<QPushButton>("btnCancelarDownloadArquivos")->isVisible());
        const QString pastaFotos = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
        QDir().mkpath(pastaFotos);
        EXPECT_TRUE(janela->grab().save(pastaFotos + "/download-barra-pt.png"));
        QTest::mouseClick(filho<QPushButton>("btnCancelarDownloadArquivos"), Qt::LeftButton);
    });
    espera.start(20);
    QTest::mouseClick(cardDaPasta(janela, "03"), Qt::LeftButton);
    // Two conditions: the cancel was really pressed, and the download has ended.
    // downloadEmAndamento alone could be false without the cancel having been tried.
    esperarAte([&] { return !espera.isActive() && !janela->downloadEmAndamento(); }, 20000);
    EXPECT_FALSE(espera.isActive());
    EXPECT_TRUE(principal.aberturas.isEmpty()) << "nothing opens";
    EXPECT_EQ(filho<QLabel>("lblStatusArquivosPaciente")->text(), "Download cancelado.");
    EXPECT_FALSE(filho<QPushButton>("btnCancelarDownloadArquivos")->isVisible());
    // The quick files belonged to this run and are gone, as are any partial ones: hidden files are
    // listed as well. What was there before the run stays.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden), QStringList{"IM9.dcm"});
    EXPECT_TRUE(janela->bancoVolumes().caminhoVolume(uid).isEmpty()) << "no folder recorded";

    // The images' folder opens in the file browser once downloaded.
    QTest::mouseClick(cardDaPasta(janela, "img"), Qt::LeftButton);
    esperarAte([&] { return !abertas.isEmpty(); }, 10000);
    // A folder of pictures is not a study, so it goes to the desktop and not to the main window.
    EXPECT_EQ(abertas, QList<QUrl>{QUrl::fromLocalFile(raiz + "/arquivos/img")});
    EXPECT_TRUE(principal.aberturas.isEmpty());
    instalarAbridorDesktop(anterior);
    QDir(raiz + "/arquivos").removeRecursively();
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// --- the folder cards' thumbnails ------------------------------------------

namespace {

QByteArray png(int largura, int altura) {
    QImage img(largura, altura, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return b;
}

/// A PNG whose header states `lado` x `lado` pixels (its IHDR rewritten with
/// a right CRC), the pixel data of a tiny one after it.
QByteArray pngDeclarando(quint32 lado) {
    // Width and height are 4-byte numbers at offsets 16 and 20 of a PNG, after the 8-byte
    // signature and the length and type of the first chunk. They are written with the high byte
    // first: 30000 becomes 00 00 75 30.
    QByteArray b = png(4, 4);
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = char((lado >> (24 - 8 * i)) & 0xff);
        b[20 + i] = char((lado >> (24 - 8 * i)) & 0xff);
    }
    // The CRC-32 that PNG uses, bit by bit, over the chunk's type and data, bytes 12 to 28. The
    // last factor is all ones when the low bit is set and zero otherwise. Without a matching CRC
    // the picture would be refused as damaged, and the test would say nothing about its size.
    quint32 crc = 0xffffffffu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(b[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    // Stored right after the 13 data bytes of the header, at offset 29, again with the high byte
    // first.
    for (int i = 0; i < 4; ++i) b[29 + i] = char((crc >> (24 - 8 * i)) & 0xff);
    return b;
}

int pedidosDe(ServidorNuvemTeste& nuvem, const QString& uid, const char* serie, const char* nome) {
    return nuvem.http().pedidos("/arquivos/" + uid.toUtf8() + "/" + serie + "/" + nome).size();
}

bool temMiniatura(QFrame* card) {
    // The same label shows either the badge's text or the picture, so a thumbnail means a pixmap
    // that is not null and an empty text. A null card counts as having none.
    QLabel* l = card ? card->findChild<QLabel*>("badgeCardArquivo") : nullptr;
    return l && l->pixmap() && !l->pixmap()->isNull() && l->text().isEmpty();
}

}  // namespace

TEST_F(Workstation, FolderCardsShowThumbnailsCachedInMemoryAndOnDiskAndRefuseAHugePicture) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000003");
    // Three folders for three outcomes: a picture that works, one that claims 30000 x 30000
    // pixels, and one whose download fails with a 500. The last two must keep their text badge.
    nuvem->adicionarArquivo(uid, "img", "foto.png", png(40, 30));
    nuvem->adicionarArquivo(uid, "01", "enorme.png", pngDeclarando(30000));
    nuvem->adicionarArquivo(uid, "02", "quebrada.png", png(40, 30));
    nuvem->http().roteiro("/arquivos/" + uid.toUtf8() + "/02/quebrada.png", RespostaRoteiro::texto(500, "erro"));
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    // The picture is on this computer too: its card gets the mark over the
    // thumbnail.
    const QString raiz = pastaDicomPadrao();
    ASSERT_TRUE(QDir().mkpath(raiz + "/arquivos/img"));
    QFile local(raiz + "/arquivos/img/foto.png");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write(png(40, 30));
    local.close();
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    clicarCelula(filho<QTableWidget>("grdProcessos"), 3, 1);
    ASSERT_EQ(janela->uidAtendimentoAtual(), uid);
    EXPECT_TRUE(temMiniatura(cardDaPasta(janela, "img")));
    const QPixmap* p = cardDaPasta(janela, "img")->findChild<QLabel*>("badgeCardArquivo")->pixmap();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), QSize(68, 68));
    // The corners are cut, the middle is the picture.
    EXPECT_EQ(qAlpha(p->toImage().pixel(0, 0)), 0);
    EXPECT_EQ(QColor(p->toImage().pixel(34, 34)), QColor(200, 40, 40));
    for (const char* pasta : {"01", "02"}) {
        SCOPED_TRACE(pasta);
        EXPECT_FALSE(temMiniatura(cardDaPasta(janela, pasta)));
        EXPECT_EQ(cardDaPasta(janela, pasta)->findChild<QLabel*>("badgeCardArquivo")->text(), "PNG");
    }
    EXPECT_EQ(pedidosDe(*nuvem, uid, "img", "foto.png"), 1);
    EXPECT_EQ(pedidosDe(*nuvem, uid, "02", "quebrada.png"), 1);

    // Large cards have thumbnails of their own size; back to small, nothing
    // is asked again, the failed one neither.
    QTest::mouseClick(filho<QPushButton>("btnCardsGrandes"), Qt::LeftButton);
    EXPECT_TRUE(temMiniatura(cardDaPasta(janela, "img")));
    EXPECT_EQ(cardDaPasta(janela, "img")->findChild<QLabel*>("badgeCardArquivo")->pixmap()->size(), QSize(110, 110));
    // The first request was for the small size, 68 pixels; the large one, 110, is fetched anew.
    // Each size is cached by itself.
    EXPECT_EQ(pedidosDe(*nuvem, uid, "img", "foto.png"), 2);
    QTest::mouseClick(filho<QPushButton>("btnCardsPequenos"), Qt::LeftButton);
    EXPECT_TRUE(temMiniatura(cardDaPasta(janela, "img")));
    EXPECT_EQ(pedidosDe(*nuvem, uid, "img", "foto.png"), 2);
    EXPECT_EQ(pedidosDe(*nuvem, uid, "02", "quebrada.png"), 2) << "once per size, then remembered";

    const QString fotos = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(fotos);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(fotos + "/miniaturas-pequenos-pt.png"));
    QTest::mouseClick(filho<QPushButton>("btnCardsGrandes"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(fotos + "/miniaturas-grandes-pt.png"));
    QTest::mouseClick(filho<QPushButton>("btnCardsPequenos"), Qt::LeftButton);

    // A restart: from the disk cache, named by the key's SHA-1.
    const QString link = nuvem->baseArmazenamento() + "/arquivos/" + uid + "/img/foto.png";
    // The key is the link followed by "@" and the size, here "@68", and the file is named by its
    // SHA-1 in hexadecimal. A change to the key would leave the files already on users' disks
    // unused.
    const QString arquivo = caminhoDados("cache/thumbnails/") +
                            QCryptographicHash::hash((link + "@68").toUtf8(), QCryptographicHash::Sha1).toHex() +
                            ".png";
    EXPECT_TRUE(QFileInfo(arquivo).isFile());
    // Deleting the window drops what it held in memory, so what the next one finds without asking
    // the cloud has come from the disk.
    delete janela.data();
    configuracaoGlobal()->idioma = QStringLiteral("en");
    abrirLogado();
    EXPECT_TRUE(janela->miniaturaEmCache(link, 68));
    EXPECT_FALSE(janela->miniaturaEmCache(nuvem->baseArmazenamento() + "/arquivos/" + uid + "/02/quebrada.png", 68))
        << "a failure is not kept on disk";
    clicarCelula(filho<QTableWidget>("grdProcessos"), 3, 1);
    EXPECT_TRUE(temMiniatura(cardDaPasta(janela, "img")));
    // Still the two requests from before the restart, one for each size.
    EXPECT_EQ(pedidosDe(*nuvem, uid, "img", "foto.png"), 2);
    EXPECT_NE(cardDaPasta(janela, "img")->findChild<QLabel*>("marcaDisponivelCard"), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(janela->grab().save(fotos + "/miniaturas-pequenos-en.png"));
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    QFile::remove(raiz + "/arquivos/img/foto.png");
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// --- the folder cards' menu ---------------------------------------------------

namespace {

/// A menu as text: "entry", "(entry)" when disabled, "entry>{...}" for a
/// submenu.
QString descreverMenu(QMenu* menu) {
    QStringList r;
    // Submenus are described by the same function, so the result nests as the menu does, as in
    // "Abrir|Baixar>{Baixa Resolução (7 B)}". The order of the entries is part of what is
    // compared.
    for (QAction* a : menu->actions()) {
        if (a->menu())
            r << a->text() + ">{" + descreverMenu(a->menu()) + "}";
        else
            r << (a->isEnabled() ? a->text() : "(" + a->text() + ")");
    }
    return r.join('|');
}

/// The entry reached by the texts in `caminho`, through submenus.
QAction* entradaMenu(QMenu* menu, const QStringList& caminho) {
    for (QAction* a : menu->actions()) {
        // Compares beginnings, because an entry's text goes on with its size and perhaps its
        // state, as in "Baixa Resolução (6 B) - disponível". The first match wins, so the text
        // given must be long enough to be unambiguous at its level.
        if (!a->text().startsWith(caminho.first())) continue;
        if (caminho.size() == 1) return a;
        return a->menu() ? entradaMenu(a->menu(), caminho.mid(1)) : nullptr;
    }
    return nullptr;
}

}  // namespace

TEST_F(Workstation, TheFolderMenuOffersEachResolutionToOpenOrDownload) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000005");
    // The sizes tell the volumes apart in the menu: "Máxima" with 10 B is vol-0 and "Baixa" with 6
    // B is vol-4, while vol-1 with 11 B is not offered. Folder 05 has only the low one, and 06 has
    // no volume at all.
    nuvem->adicionarArquivo(uid, "04", "vol-0.dfx", QByteArray(10, 'a'));
    nuvem->adicionarArquivo(uid, "04", "vol-1.dfx", QByteArray(11, 'b'));
    nuvem->adicionarArquivo(uid, "04", "vol-4.dfx", QByteArray(6, 'c'));
    nuvem->adicionarArquivo(uid, "04", "IM1.dcm", QByteArray(3, 'd'));
    nuvem->adicionarArquivo(uid, "05", "so-4.dfx", QByteArray(7, 'e'));
    nuvem->adicionarArquivo(uid, "06", "IM1.dcm", QByteArray(2, 'f'));
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    const QString raiz = pastaDicomPadrao();
    QDir(raiz + "/arquivos").removeRecursively();
    JanelaPrincipalNuvemFalsa principal;
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    janela->definirJanelaPrincipal(&principal);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 5, 1);
    ASSERT_EQ(janela->uidAtendimentoAtual(), uid);

    // Pops the menu of `pasta` from its card's button; what it showed, and
    // the entry of `escolha` chosen (none when empty).
    const auto menuDe = [&](const char* pasta, const QStringList& escolha) {
        QString visto;
        // The answer is queued before the click, as the menu runs inside it. Returning null is
        // what dismissing the menu gives.
        roteiro.roteiro.responderMenu([&](QMenu* m) -> QAction* {
            visto = descreverMenu(m);
            return escolha.isEmpty() ? nullptr : entradaMenu(m, escolha);
        });
        QFrame* card = cardDaPasta(janela, pasta);
        EXPECT_NE(card, nullptr) << pasta;
        if (card) QTest::mouseClick(card->findChild<QPushButton*>("btnMenuCardArquivo"), Qt::LeftButton);
        // A chosen download or opening has finished by the time this returns, which is why the
        // callers look at the disk and at the openings on their next line.
        QCoreApplication::processEvents();
        return visto;
    };
    EXPECT_EQ(menuDe("06", {}), "(Abrir)|Baixar") << "no volume here: nothing to open";
    EXPECT_EQ(menuDe("05", {}), QString::fromUtf8("Abrir|Baixar>{Baixa Resolução (7 B)}"));
    EXPECT_EQ(menuDe("04", {}), QString::fromUtf8("Abrir>{Máxima Resolução (10 B)|Baixa Resolução (6 B)}|"
                                                  "Baixar>{Máxima Resolução (10 B)|Baixa Resolução (6 B)}"));
    EXPECT_TRUE(principal.aberturas.isEmpty()) << "a menu dismissed does nothing";

    // Downloading the low resolution brings it and its companion, not the
    // other volumes.
    menuDe("04", {"Baixar", QString::fromUtf8("Baixa")});
    const QString pasta = raiz + "/arquivos/04";
    // The sizes identify the files: 6 bytes are vol-4.dfx and 3 are IM1.dcm, the companion that
    // comes with whichever volume is chosen.
    EXPECT_EQ(QFileInfo(pasta + "/vol-4.dfx").size(), 6);
    EXPECT_EQ(QFileInfo(pasta + "/IM1.dcm").size(), 3);
    EXPECT_FALSE(QFileInfo::exists(pasta + "/vol-0.dfx"));
    EXPECT_FALSE(QFileInfo::exists(pasta + "/vol-1.dfx"));
    EXPECT_TRUE(principal.aberturas.isEmpty()) << "a download opens nothing";
    EXPECT_NE(cardDaPasta(janela, "04")->findChild<QLabel*>("marcaDisponivelCard"), nullptr);

    // Now it shows as here, and opening it asks for nothing more.
    const int antes = nuvem->pedidos().size();
    EXPECT_EQ(menuDe("04", {"Abrir", QString::fromUtf8("Baixa")}),
              QString::fromUtf8("Abrir>{Máxima Resolução (10 B)|Baixa Resolução (6 B) - disponível}|"
                                "Baixar>{Máxima Resolução (10 B)|Baixa Resolução (6 B)}"));
    // With a resolution chosen the volume's file is opened, not the folder, so that the main
    // window does not pick another volume itself.
    EXPECT_EQ(principal.aberturas, QStringList{pasta + "/vol-4.dfx"});
    EXPECT_EQ(nuvem->pedidos().size(), antes);
    // The plain download of a folder without resolutions.
    menuDe("06", {"Baixar"});
    EXPECT_EQ(QFileInfo(raiz + "/arquivos/06/IM1.dcm").size(), 2);
    QDir(raiz + "/arquivos").removeRecursively();
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// Closing the window while a case download runs: the download is given up
// without a question, its files go, nothing opens, and the window closes
// once the download has ended.
TEST_F(Workstation, ClosingTheWindowDuringADownloadGivesItUpWithoutAskingThenCloses) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000001");
    const QString raiz = pastaDicomPadrao();
    QDir(raiz + "/arquivos").removeRecursively();
    for (int i = 0; i < 8; ++i) {
        const QString nome = QStringLiteral("IM%1.dcm").arg(i);
        const QByteArray dados(4000, char('a' + i));
        nuvem->adicionarArquivo(uid, "03", nome, dados);
        // One quick file, so there is something to remove, and seven slow ones that keep the
        // download going while the window is closed.
        nuvem->http().roteiro("/arquivos/" + uid.toUtf8() + "/03/" + nome.toUtf8(),
                              i < 1 ? RespostaRoteiro::texto(200, dados) : RespostaRoteiro::gotejar(dados, 40, 100));
    }
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", nuvem->baseArmazenamento(), false);
    JanelaPrincipalNuvemFalsa principal;
    abrirLogado();
    ASSERT_TRUE(nuvemLogada());
    janela->definirJanelaPrincipal(&principal);
    clicarCelula(filho<QTableWidget>("grdProcessos"), 1, 1);
    // The script counts every message shown. No answer is queued for a question here, and an
    // unchanged count at the end shows that none came up.
    const int perguntas = roteiro.roteiro.mostradas.size();
    const QString pasta = raiz + "/arquivos/03";
    bool fechouNaHora = true;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        // The window may be gone when the timer fires, so the pointer is checked first. The file
        // on disk shows that the download has really started.
        if (!janela || !QFileInfo::exists(pasta + "/IM0.dcm")) return;
        espera.stop();
        // close() answers false: deleting the window now would take it away from under its own
        // download. It closes by itself once the download has stopped.
        fechouNaHora = janela->close();
    });
    espera.start(20);
    QTest::mouseClick(cardDaPasta(janela, "03"), Qt::LeftButton);
    esperarAte([&] { return !janela; }, 20000);
    EXPECT_FALSE(fechouNaHora) << "the close waits for the download";
    EXPECT_FALSE(janela) << "closed (and deleted) once the download ended";
    EXPECT_EQ(roteiro.roteiro.mostradas.size(), perguntas) << "nothing asked";
    EXPECT_TRUE(principal.aberturas.isEmpty());
    EXPECT_TRUE(QDir(pasta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    QDir(raiz + "/arquivos").removeRecursively();
    configuracaoGlobal()->gravarValor("EnderecoArmazenamentoNuvem", QString(), false);
}

// A look-up of the open study's appointment that ends while the user writes
// in the chat composer of another appointment leaves that screen alone.
TEST_F(Workstation, TheOpenStudysLookUpStopsWhileTheUserWritesInTheChatComposer) {
    const QString uid = QStringLiteral("6f1c2b3a-0000-4000-8000-000000000002");
    CfrmProcessosWorkstation::cacheAtendimentoPorUid().clear();
    auto caso = std::make_unique<CasoAbertoNaJanela>(uid, 3, QStringLiteral("ELISA"));
    abrir();
    janela->definirJanelaPrincipal(&caso->dono);
    entrar(kEmail, kSenha);
    ASSERT_TRUE(nuvemLogada());
    auto* grade = filho<QTableWidget>("grdProcessos");
    ASSERT_TRUE(grade->item(0, 1));
    // This window was signed in without being shown, so the row is clicked by its item's
    // rectangle. Row 0 is another appointment than the case's, which the check below makes sure
    // of.
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, grade->visualItemRect(grade->item(0, 1)).center());
    const QString naTela = janela->uidAtendimentoAtual();
    ASSERT_NE(naTela, uid);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    QTest::keyClicks(filho<QLineEdit>("editMensagemChat"), QStringLiteral("Boa tarde"));
    // Returns after the look-up has finished, so the screen can be compared at once. The answer is
    // found and cached but not shown: switching the appointment now would throw away the typed
    // message, or let it go to another patient's chat.
    janela->abrirAtendimentoDoCasoAberto();
    EXPECT_EQ(buscasPorCodigo(*nuvem, "03"), 1) << "looked up";
    EXPECT_EQ(janela->uidAtendimentoAtual(), naTela) << "the screen being written on stays";
    EXPECT_EQ(filho<QLineEdit>("editMensagemChat")->text(), "Boa tarde");
    // With the composer empty the same look-up (from the cache) opens it.
    filho<QLineEdit>("editMensagemChat")->clear();
    // The count of look-ups stays at 1, which shows that the answer set aside before was kept in
    // the cache and is used now.
    janela->abrirAtendimentoDoCasoAberto();
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid);
    EXPECT_EQ(buscasPorCodigo(*nuvem, "03"), 1);
}
