// The synchronous requests against the HTTP(S) test server: what is sent,
// which answers succeed, the error texts, the time-outs at their real
// values, TLS, the shared manager and the bearer step.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/Espera.h"
#include "support/ServidorHttpTeste.h"
#include "web/RequisicaoHttp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkConfigurationManager>
#include <QThread>

#include <functional>
#include <optional>
#include <thread>

using namespace ozra::teste;

namespace {

const char kSsl[] = "Erro: Arquivo SSL nao encontrado!";
const char kTempoPt[] = "Tempo de conexão esgotado. Verifique sua internet e tente novamente.";
const char kTempoEn[] = "Connection timed out. Check your internet connection and try again.";

CConfiguracaoGlobal* preparar(const char* idioma = "pt-br") {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->idioma = QString::fromLatin1(idioma);
    return c;
}

/// The outcome of one call of either form.
struct Resultado {
    bool ok = false;
    QString resposta;
    QString erro;
};

enum class Forma { Sincrona, Executar };

Resultado chamar(Forma forma, const QString& url, const QString& tipo, const std::optional<QByteArray>& corpo) {
    Resultado r;
    if (forma == Forma::Sincrona) {
        r.ok = requisicaoSincrona(url, tipo, corpo, &r.resposta, &r.erro, 20000);
    } else {
        r.resposta = executarRequisicao(url, tipo, corpo, true);
        r.ok = !r.resposta.isEmpty();
    }
    return r;
}

}  // namespace

// What goes out: the method, the Content-Type only when named, the body as
// given; and which answers count as success, with their bodies.
TEST(RequisicaoHttp, RequestsSendWhatTheCallerGaveAndRedirectsAreAnswers) {
    preparar();
    ServidorHttpTeste servidor;
    ServidorHttpTeste outro;  // where a redirect points: never asked
    servidor.roteiro("/movido", RespostaRoteiro::texto(302, "moved here").com("Location", outro.base().toUtf8()));
    servidor.roteiro("/vazio", RespostaRoteiro::texto(200, ""));
    const QJsonDocument doc(QJsonObject{{"email", "a@b"}, {"senha", "s3nh@ \"x\""}});
    const struct {
        const char* nome;
        Forma forma;
        const char* caminho;
        QString tipo;
        std::optional<QByteArray> corpo;
        const char* metodo;
        const char* tipoEnviado;  ///< null: no Content-Type header
        bool ok;
        const char* resposta;
    } casos[] = {
        {"get", Forma::Sincrona, "a?x=1", QString(), std::nullopt, "GET", nullptr, true, "ok"},
        {"empty body posts", Forma::Sincrona, "b", QString(), QByteArray(), "POST", nullptr, true, "ok"},
        {"body without type", Forma::Sincrona, "c", QString(), QByteArray("k=v"), "POST", nullptr, true, "ok"},
        {"named type", Forma::Sincrona, "d", "text/xml", QByteArray("<a/>"), "POST", "text/xml", true, "ok"},
        {"redirect is an answer", Forma::Sincrona, "movido", QString(), std::nullopt, "GET", nullptr, true,
         "moved here"},
        {"empty answer", Forma::Sincrona, "vazio", QString(), std::nullopt, "GET", nullptr, true, ""},
        {"core get", Forma::Executar, "e", QString(), std::nullopt, "GET", nullptr, true, "ok"},
        {"core empty post", Forma::Executar, "f", QString(), QByteArray(), "POST", nullptr, true, "ok"},
        {"core redirect", Forma::Executar, "movido", QString(), std::nullopt, "GET", nullptr, true, "moved here"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        const int antes = servidor.pedidos().size();
        const Resultado r = chamar(k.forma, servidor.base() + k.caminho, k.tipo, k.corpo);
        EXPECT_EQ(r.ok, k.ok);
        EXPECT_EQ(r.resposta, QString::fromUtf8(k.resposta));
        EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
        ASSERT_EQ(servidor.pedidos().size(), antes + 1);
        const PedidoHttp p = servidor.pedidos().last();
        EXPECT_EQ(p.metodo, k.metodo);
        EXPECT_EQ(p.alvo, "/" + QByteArray(k.caminho));
        EXPECT_EQ(p.cabecalhos.contains("content-type"), k.tipoEnviado != nullptr);
        if (k.tipoEnviado) {
            EXPECT_EQ(p.cabecalhos.value("content-type"), k.tipoEnviado);
        }
        EXPECT_EQ(p.corpo, k.corpo.value_or(QByteArray()));
        if (k.corpo) {
            EXPECT_EQ(p.cabecalhos.value("content-length"), QByteArray::number(k.corpo->size()));
        }
        EXPECT_FALSE(p.cabecalhos.contains("authorization"));
    }
    EXPECT_TRUE(outro.pedidos().isEmpty());

    // The JSON forms: exactly "application/json", the indented text.
    QString resposta;
    EXPECT_TRUE(postJson(servidor.base() + "json", doc, &resposta, nullptr, 20000));
    EXPECT_EQ(resposta, "ok");
    EXPECT_EQ(postJsonCloud(servidor.base() + "nuvem", doc), "ok");
    for (const PedidoHttp& p : {servidor.pedidos("/json").value(0), servidor.pedidos("/nuvem").value(0)}) {
        EXPECT_EQ(p.metodo, "POST");
        EXPECT_EQ(p.cabecalhos.value("content-type"), "application/json");
        EXPECT_EQ(p.corpo, doc.toJson(QJsonDocument::Indented));
    }
    // The out-parameters are optional.
    EXPECT_TRUE(requisicaoSincrona(servidor.base(), QString(), std::nullopt, nullptr, nullptr, 20000));
    EXPECT_EQ(requisicaoGet(servidor.base() + "g"), "ok");
}

// Failed answers and the texts they give: the server's own message where
// it sent one, else the network layer's text; the SSL rule; addresses that
// are not http(s) send nothing.
TEST(RequisicaoHttp, FailuresGiveTheServersMessageOrTheNetworkText) {
    CConfiguracaoGlobal* c = preparar();
    ServidorHttpTeste servidor;
    const struct {
        const char* caminho;
        RespostaRoteiro resposta;
        const char* erro;  ///< null: the network layer's text (it names the status)
    } casos[] = {
        {"/m", RespostaRoteiro::json(500, R"({"Message":"Clinic not found","ExceptionMessage":"x"})"),
         "Clinic not found"},
        {"/e", RespostaRoteiro::json(400, R"({"ExceptionMessage":"Bad filter"})"), "Bad filter"},
        {"/nulo", RespostaRoteiro::json(500, R"({"Message":null})"), nullptr},
        {"/numero", RespostaRoteiro::json(500, R"({"Message":3,"ExceptionMessage":"y"})"), nullptr},
        {"/outro", RespostaRoteiro::json(500, "  {\"Erro\": 1}\n"), "{\"Erro\": 1}"},
        {"/citado", RespostaRoteiro::json(403, "\"Access denied\""), "Access denied"},
        {"/branco", RespostaRoteiro::texto(500, " \r\n\t "), nullptr},
        {"/vazio", RespostaRoteiro::texto(503, ""), nullptr},
        {"/quebrado", RespostaRoteiro::json(500, "{\"Message\": \"half"), "{\"Message\": \"half"},
        {"/html", RespostaRoteiro::texto(404, "<h1>Not here</h1>", "text/html"), "<h1>Not here</h1>"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caminho);
        servidor.roteiro(k.caminho, k.resposta);
        QString resposta = "before", erro;
        EXPECT_FALSE(
            requisicaoSincrona(servidor.base() + (k.caminho + 1), QString(), std::nullopt, &resposta, &erro, 20000));
        EXPECT_EQ(resposta, "before");
        if (k.erro) {
            EXPECT_EQ(erro, QString::fromUtf8(k.erro));
        } else {
            EXPECT_TRUE(erro.contains(servidor.base() + (k.caminho + 1))) << erro.toStdString();
            EXPECT_FALSE(erro.startsWith(kSsl));
        }
        // The core request says only that it failed.
        EXPECT_EQ(executarRequisicao(servidor.base() + (k.caminho + 1), QString(), std::nullopt, true), QString());
    }

    // The network layer names the address in its text: a path holding
    // "ssl" in any case gets the SSL text for an ordinary 404.
    servidor.roteiro("/sSl/x", RespostaRoteiro::texto(404, "no"));
    QString erro;
    EXPECT_FALSE(requisicaoSincrona(servidor.base() + "sSl/x", QString(), std::nullopt, nullptr, &erro, 20000));
    EXPECT_TRUE(erro.startsWith(QString::fromLatin1(kSsl) + "Error transferring")) << erro.toStdString();
    const QString nucleo = executarRequisicao(servidor.base() + "sSl/x", QString(), std::nullopt, false);
    EXPECT_TRUE(nucleo.startsWith(kSsl)) << nucleo.toStdString();

    // A refused connection: the network layer's text.
    ServidorHttpTeste* fechado = new ServidorHttpTeste;
    const QString morto = fechado->base();
    delete fechado;
    EXPECT_FALSE(requisicaoSincrona(morto, QString(), std::nullopt, nullptr, &erro, 20000));
    EXPECT_TRUE(erro.contains("refused", Qt::CaseInsensitive)) << erro.toStdString();

    // Only http and https: the network layer would read these from disk.
    const QString arquivo = pastaPessoal() + "/segredo.txt";
    gravarArquivo(arquivo, "private bytes");
    const int antes = servidor.pedidos().size();
    for (const QString& url : {QUrl::fromLocalFile(arquivo).toString(), QStringLiteral("qrc:/lang/lang/en-us.xml"),
                               QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("127.0.0.1"), QString()}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(executarRequisicao(url, QString(), std::nullopt, true), QString());
        EXPECT_EQ(requisicaoGet(url), QString());
        QString r, e;
        EXPECT_FALSE(requisicaoSincrona(url, QString(), QByteArray("x"), &r, &e, 20000));
        EXPECT_TRUE(r.isEmpty());
        EXPECT_EQ(e, "Endereço recusado: só endereços http e https são usados.");
    }
    c->idioma = "en-us";
    EXPECT_FALSE(postJson("file:///etc/hostname", QJsonDocument(QJsonObject()), nullptr, &erro, 20000));
    EXPECT_EQ(erro, "Address refused: only http and https addresses are used.");
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

TEST(RequisicaoHttp, ServerMessagesAreReadFromEveryFormOfBody) {
    const struct {
        QByteArray corpo;
        const char* texto;
    } casos[] = {
        {"", ""},
        {" \n\t", ""},
        {R"({"Message":"m","ExceptionMessage":"e"})", "m"},
        {R"({"ExceptionMessage":"e"})", "e"},
        {R"({"Message":null,"ExceptionMessage":"e"})", ""},
        {R"({"Message":""})", ""},
        {R"({"Message":{"a":1}})", ""},
        {R"({"message":"lower case is another member"})", R"({"message":"lower case is another member"})"},
        {"  {\"a\": [1, 2]}  ", "{\"a\": [1, 2]}"},
        {"\"quoted\"", "quoted"},
        {"\"", "\""},
        {"\"\"", ""},
        {"[\"an array\"]", "[\"an array\"]"},
        {"plain text ", "plain text"},
        {"{broken", "{broken"},
        {"\xc3\xa7\xc3\xa3o", "ção"},
    };
    for (const auto& k : casos) EXPECT_EQ(lerErroNuvem(k.corpo), QString::fromUtf8(k.texto)) << k.corpo.toStdString();
}

// The answer above 64 MiB is cut off: announced, or only counted.
TEST(RequisicaoHttp, AnAnswerAboveTheMemoryBoundFails) {
    preparar("en-us");
    ServidorHttpTeste servidor;
    const QByteArray grande(int(kLimiteCorpoMemoria) + 1, 'x');
    servidor.roteiro("/anunciado", RespostaRoteiro::texto(200, grande));
    RespostaRoteiro semTamanho = RespostaRoteiro::texto(200, grande);
    semTamanho.tamanhoAnunciado = -2;
    servidor.roteiro("/contado", semTamanho);
    servidor.roteiro("/limite", RespostaRoteiro::texto(200, QByteArray(int(kLimiteCorpoMemoria), 'y')));
    for (const char* caminho : {"anunciado", "contado"}) {
        SCOPED_TRACE(caminho);
        QString resposta, erro;
        EXPECT_FALSE(requisicaoSincrona(servidor.base() + caminho, QString(), std::nullopt, &resposta, &erro, 20000));
        EXPECT_TRUE(resposta.isEmpty());
        EXPECT_EQ(erro, "The server's answer is larger than 64 MiB and was cut off.");
        EXPECT_EQ(executarRequisicao(servidor.base() + caminho, QString(), std::nullopt, true), QString());
    }
    QString resposta;
    EXPECT_TRUE(requisicaoSincrona(servidor.base() + "limite", QString(), std::nullopt, &resposta, nullptr, 20000));
    EXPECT_EQ(resposta.size(), kLimiteCorpoMemoria);
}

// The time-out of the request with its own limit counts from the send: a
// server that keeps sending past it does not prolong it. The real 20,000 ms
// of every caller, in Portuguese; the English text at a short limit.
TEST(RequisicaoHttp, TheTimeOutCountsFromTheSendWhileDataStillTrickles) {
    CConfiguracaoGlobal* c = preparar();
    ServidorHttpTeste servidor;
    // 25 s of data, a piece every 500 ms.
    servidor.roteiro("/lento", RespostaRoteiro::gotejar(QByteArray(50, 'd'), 50, 500));
    QElapsedTimer relogio;
    relogio.start();
    QString resposta, erro;
    EXPECT_FALSE(requisicaoSincrona(servidor.base() + "lento", QString(), std::nullopt, &resposta, &erro, 20000));
    EXPECT_GE(relogio.elapsed(), 20000);
    EXPECT_EQ(erro, QString::fromUtf8(kTempoPt));
    EXPECT_TRUE(resposta.isEmpty());

    c->idioma = "en-us";
    servidor.roteiro("/lento2", RespostaRoteiro::gotejar(QByteArray(20, 'd'), 20, 200));
    EXPECT_FALSE(postJson(servidor.base() + "lento2", QJsonDocument(QJsonObject{{"a", 1}}), &resposta, &erro, 1000));
    EXPECT_EQ(erro, QString::fromUtf8(kTempoEn));
    // The same answer within the limit is whole.
    EXPECT_TRUE(requisicaoSincrona(servidor.base() + "lento2", QString(), std::nullopt, &resposta, &erro, 20000));
    EXPECT_EQ(resposta, QString(20, 'd'));
}

// requisicaoGet gives up at its real 30,000 ms; meanwhile the core request
// without its flag, on a worker thread, waits for an answer that takes
// longer and gets it.
TEST(RequisicaoHttp, TheGetGivesUpAtItsLimitWhileTheUnlimitedRequestKeepsWaiting) {
    preparar();
    ServidorHttpTeste servidor;
    servidor.roteiro("/mudo", RespostaRoteiro::mudo());
    RespostaRoteiro tardia = RespostaRoteiro::texto(200, "late but whole");
    tardia.atrasoInicioMs = 34000;
    servidor.roteiro("/tardia", tardia);
    // One request on this thread first: Qt registers its network session's
    // pointer type on first use without a lock, and two threads doing so at
    // once make it warn that the type is already registered.
    ASSERT_EQ(requisicaoGet(servidor.base() + "ok"), "ok");
    QString semLimite;
    std::thread fio(
        [&] { semLimite = executarRequisicao(servidor.base() + "tardia", QString(), std::nullopt, false); });
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(requisicaoGet(servidor.base() + "mudo"), QString());
    const qint64 esperou = relogio.elapsed();
    fio.join();
    EXPECT_GE(esperou, 30000);
    EXPECT_EQ(semLimite, "late but whole");
    // The GET ended before the late answer came.
    EXPECT_LT(esperou, relogio.elapsed());
}

// Certificates are verified: an untrusted one gives the SSL text, the same
// server trusted answers.
TEST(RequisicaoHttp, AnUntrustedCertificateGivesTheSslTextAndATrustedOneAnswers) {
    preparar();
    ServidorHttpTeste seguro(ServidorHttpTeste::Protocolo::Https);
    seguro.responderPadrao(RespostaRoteiro::texto(200, "secure"));
    QString resposta, erro;
    EXPECT_FALSE(requisicaoSincrona(seguro.base() + "x", QString(), std::nullopt, &resposta, &erro, 20000));
    EXPECT_TRUE(erro.startsWith(kSsl)) << erro.toStdString();
    EXPECT_GT(erro.size(), int(sizeof kSsl));
    const QString nucleo = requisicaoGet(seguro.base() + "x");
    EXPECT_TRUE(nucleo.startsWith(kSsl)) << nucleo.toStdString();
    EXPECT_TRUE(seguro.pedidos().isEmpty());
    {
        ConfiancaCertificadoTeste confianca;
        gerenciadorRede()->clearConnectionCache();
        EXPECT_TRUE(requisicaoSincrona(seguro.base() + "y", QString(), std::nullopt, &resposta, &erro, 20000))
            << erro.toStdString();
        EXPECT_EQ(resposta, "secure");
        EXPECT_EQ(postJsonCloud(seguro.base() + "z", QJsonDocument(QJsonObject{{"k", "v"}})), "secure");
    }
    ASSERT_EQ(seguro.pedidos().size(), 2);
    EXPECT_EQ(seguro.pedidos()[1].cabecalhos.value("content-type"), "application/json");
}

// One manager on the application's thread, a child of the application,
// usable again after the platform marked it offline; another on each other
// thread.
TEST(RequisicaoHttp, TheSharedManagerBelongsToItsThread) {
    preparar();
    QCoreApplication* app = QCoreApplication::instance();
    QNetworkAccessManager* g = gerenciadorRede();
    EXPECT_EQ(g, gerenciadorRede());
    EXPECT_EQ(g->parent(), app);
    EXPECT_EQ(g->thread(), app->thread());
    EXPECT_EQ(g->redirectPolicy(), QNetworkRequest::ManualRedirectPolicy);
    g->setNetworkAccessible(QNetworkAccessManager::NotAccessible);
    // The next call marks it usable again. What networkAccessible() answers
    // also folds in Qt's own guess whether the machine is online, made on its
    // own thread, which in some processes stays "offline" for good: the flag
    // is read back only while Qt holds the machine online, and a request to the
    // local server must be answered either way.
    QNetworkAccessManager* deNovo = gerenciadorRede();
    if (QNetworkConfigurationManager().isOnline()) {
        EXPECT_EQ(deNovo->networkAccessible(), QNetworkAccessManager::Accessible);
    }
    ServidorHttpTeste servidor;
    servidor.roteiro("/de-novo", RespostaRoteiro::texto(200, "again"));
    EXPECT_EQ(requisicaoGet(servidor.base() + "de-novo"), "again");
    QNetworkAccessManager* doFio = nullptr;
    QNetworkAccessManager* doFioDeNovo = nullptr;
    QThread* threadDoFio = nullptr;
    QThread* threadDoGerenciador = nullptr;
    std::thread fio([&] {
        doFio = gerenciadorRede();
        doFioDeNovo = gerenciadorRede();
        threadDoFio = QThread::currentThread();
        threadDoGerenciador = doFio->thread();
    });
    fio.join();
    EXPECT_NE(doFio, g);
    EXPECT_EQ(doFio, doFioDeNovo);
    EXPECT_EQ(threadDoGerenciador, threadDoFio);
}

// The bearer step renames exactly the four names, replacing what lay under
// the new name, and leaves every other file; a folder without "bearer" is
// left as it is.
TEST(RequisicaoHttp, TheBearerStepRenamesOnlyItsFourNames) {
    const QString pasta = pastaPessoal() + "/programa";
    const QString bearer = pasta + "/bearer/";
    const QStringList quatro{"qgenericbearer.dll", "qgenericbearerd.dll", "qnativewifibearer.dll",
                             "qnativewifibearerd.dll"};
    for (const QString& n : quatro) gravarArquivo(bearer + n, n.toUtf8());
    gravarArquivo(bearer + "qgenericbearer.dll.disabled", "an older copy");
    for (const char* outro : {"libqgenericbearer.so", "qnmbearer.dll", "QGENERICBEARER.DLL"})
        gravarArquivo(bearer + outro, "kept");
    gravarArquivo(pasta + "/qgenericbearer.dll", "beside the program: kept");
    desativarPluginsBearer(pasta + "/OzraDxViewer");
    for (const QString& n : quatro) {
        EXPECT_FALSE(QFile::exists(bearer + n)) << n.toStdString();
        EXPECT_EQ(lerArquivo(bearer + n + ".disabled"), n.toUtf8()) << n.toStdString();
    }
    for (const char* outro : {"libqgenericbearer.so", "qnmbearer.dll", "QGENERICBEARER.DLL"})
        EXPECT_EQ(lerArquivo(bearer + outro), "kept") << outro;
    EXPECT_EQ(lerArquivo(pasta + "/qgenericbearer.dll"), "beside the program: kept");
    EXPECT_EQ(QDir(bearer).entryList(QDir::Files).size(), 7);

    // Run again: nothing left to rename, nothing lost.
    desativarPluginsBearer(pasta + "/OzraDxViewer");
    EXPECT_EQ(QDir(bearer).entryList(QDir::Files).size(), 7);
    // No "bearer" folder, no folder at all: nothing happens.
    const QString semBearer = pastaPessoal() + "/outro";
    QDir().mkpath(semBearer);
    desativarPluginsBearer(semBearer + "/OzraDxViewer");
    EXPECT_TRUE(QDir(semBearer).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    desativarPluginsBearer("OzraDxViewer");
    desativarPluginsBearer(QString());
    // The start-up step also keeps Qt's generic bearer out.
    qunsetenv("QT_EXCLUDE_GENERIC_BEARER");
    prepararRedeInicio();
    EXPECT_EQ(qgetenv("QT_EXCLUDE_GENERIC_BEARER"), "1");
}
