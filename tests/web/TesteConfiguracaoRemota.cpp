// The remote settings against the HTTPS test server on 127.0.0.1 (its
// certificate trusted for the test): one request with the application key
// and nothing else, the string members kept, failed replies that leave the
// table empty for the run, one request for two threads, a look-up from
// inside the load, the bases that may receive the key, and a log without it.
#include "ApoioRede.h"
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/ServidorHttpTeste.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using namespace ozra::teste;

namespace {

const char kChave[] = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const QByteArray kCaminho = "/api/v1/ChaveIntegracao/Lista";
const QByteArray kLista =
    R"({"OpenAIApiKey":"sk-teste-123","AzureSpeechKey":"az-chave","AzureSpeechRegion":"brazilsouth",)"
    R"("Numero":5,"Logico":true,"Nulo":null,"Lista":["x"],"Objeto":{"a":"b"}})";

/// The time-out of the load, shortened for one test.
struct TempoConfiguracaoCurto {
    int anterior;
    explicit TempoConfiguracaoCurto(int ms) : anterior(temposRede().configuracaoRemotaMs.exchange(ms)) {}
    ~TempoConfiguracaoCurto() { temposRede().configuracaoRemotaMs = anterior; }
};

struct ConfiguracaoRemota : ::testing::Test {
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    std::unique_ptr<ServidorHttpTeste> servidor;
    CConfiguracaoGlobal* c = nullptr;

    void SetUp() override {
        c = configuracaoNova();
        servidor = std::make_unique<ServidorHttpTeste>(ServidorHttpTeste::Protocolo::Https);
        servidor->roteiro(kCaminho, RespostaRoteiro::json(200, kLista));
        // The installer's key, in the INI; no keyring here, so it serves
        // this run from memory.
        c->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChave), true);
        apontar(servidor->base());
    }
    void TearDown() override { ozra::web::esquecerConfiguracaoRemota(); }

    void apontar(const QString& base) {
        c->gravarValor(QStringLiteral("EnderecoNuvem"), base, false);
        prepararAcessoNuvem();
        ozra::web::esquecerConfiguracaoRemota();
    }
    static QString log() { return textoLog(); }
};

}  // namespace

TEST_F(ConfiguracaoRemota, OneRequestWithOnlyTheKeyAndStringMembersKept) {
    // The headers Qt sends on its own, for a bare GET to the same server.
    QStringList deQt;
    {
        QNetworkAccessManager rede;
        std::unique_ptr<QNetworkReply> r(rede.get(QNetworkRequest(QUrl(servidor->base() + "nada"))));
        QEventLoop laco;
        QObject::connect(r.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
        if (!r->isFinished()) laco.exec();
        ASSERT_EQ(servidor->pedidos("/nada").size(), 1);
        for (const QByteArray& k : servidor->pedidos("/nada").first().cabecalhos.keys()) deQt << QString::fromLatin1(k);
    }
    const struct {
        const char* nome;
        const char* valor;
    } casos[] = {
        {"OpenAIApiKey", "sk-teste-123"},
        {"AzureSpeechKey", "az-chave"},
        {"AzureSpeechRegion", "brazilsouth"},
        {"openaiapikey", ""},
        {"OpenAIApiKey ", ""},
        {"Numero", ""},
        {"Logico", ""},
        {"Nulo", ""},
        {"Lista", ""},
        {"Objeto", ""},
        {"Ausente", ""},
    };
    for (const auto& k : casos) EXPECT_EQ(configuracaoRemota(QLatin1String(k.nome)), k.valor) << k.nome;
    const QList<PedidoHttp> pedidos = servidor->pedidos(kCaminho);
    ASSERT_EQ(pedidos.size(), 1) << "one load for every look-up";
    EXPECT_EQ(pedidos[0].metodo, "GET");
    EXPECT_EQ(pedidos[0].alvo, kCaminho);
    EXPECT_TRUE(pedidos[0].corpo.isEmpty());
    EXPECT_EQ(pedidos[0].cabecalhos.value("x-app-key"), QByteArray(kChave));
    EXPECT_EQ(pedidos[0].cabecalhos.value("x-app-key").size(), 36);
    QStringList nossos;
    for (const QByteArray& k : pedidos[0].cabecalhos.keys()) nossos << QString::fromLatin1(k);
    QStringList esperados = deQt;
    esperados << QStringLiteral("x-app-key");
    esperados.sort();
    nossos.sort();
    EXPECT_EQ(nossos, esperados);
    // Secrets never reach the log.
    for (const char* segredo : {kChave, "sk-teste-123", "az-chave"})
        EXPECT_FALSE(log().contains(QLatin1String(segredo))) << segredo;
}

// Whatever the first load met, the table stays empty for the run and is
// never asked for again.
TEST_F(ConfiguracaoRemota, AFailedLoadLeavesTheTableEmptyForTheWholeRun) {
    RespostaRoteiro tarde = RespostaRoteiro::json(200, kLista);
    tarde.atrasoInicioMs = 2500;
    RespostaRoteiro grande = RespostaRoteiro::json(200, "{\"OpenAIApiKey\":\"" + QByteArray(1 << 20, 'k') + "\"}");
    const struct {
        const char* caso;
        RespostaRoteiro resposta;
    } casos[] = {
        {"empty object", RespostaRoteiro::json(200, "{}")},
        {"not JSON", RespostaRoteiro::texto(200, "OpenAIApiKey=sk")},
        {"an array", RespostaRoteiro::json(200, "[{\"OpenAIApiKey\":\"sk\"}]")},
        {"server error", RespostaRoteiro::json(500, kLista)},
        {"redirect", RespostaRoteiro::redirecionar(302, servidor->base().toUtf8() + "outra")},
        {"past the time-out", tarde},
        {"above 1 MiB", grande},
        {"cut short", RespostaRoteiro::cortar("{\"OpenAIApiKey\":\"sk\"", 200)},
    };
    servidor->roteiro("/outra", RespostaRoteiro::json(200, kLista));
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        ozra::web::esquecerConfiguracaoRemota();
        servidor->roteiro(kCaminho, k.resposta);
        // Only the late answer meets a shortened limit; under it a loaded
        // machine may give up before the request is whole at the server.
        const bool tardia = std::string(k.caso) == "past the time-out";
        std::optional<TempoConfiguracaoCurto> tempo;
        if (tardia) tempo.emplace(600);
        const int antes = servidor->pedidos(kCaminho).size();
        EXPECT_EQ(configuracaoRemota(QStringLiteral("OpenAIApiKey")), QString());
        EXPECT_EQ(configuracaoRemota(QStringLiteral("AzureSpeechKey")), QString());
        if (tardia)
            EXPECT_LE(servidor->pedidos(kCaminho).size(), antes + 1);
        else if (std::string(k.caso) == "cut short")
            EXPECT_TRUE(pedidosDeEnviosCortados(servidor->pedidos(kCaminho).size() - antes, 1));
        else
            EXPECT_EQ(servidor->pedidos(kCaminho).size(), antes + 1);
        EXPECT_TRUE(servidor->pedidos("/outra").isEmpty()) << "a redirect is not followed";
    }
}

TEST_F(ConfiguracaoRemota, TwoThreadsAskingBeforeTheLoadShareOneRequest) {
    RespostaRoteiro lenta = RespostaRoteiro::json(200, kLista);
    lenta.atrasoInicioMs = 400;
    servidor->roteiro(kCaminho, lenta);
    std::atomic<int> prontos{0};
    QString a, b;
    const auto perguntar = [&prontos](QString* saida, const char* nome) {
        ++prontos;
        while (prontos.load() < 2) std::this_thread::yield();
        *saida = configuracaoRemota(QLatin1String(nome));
    };
    std::thread t1(perguntar, &a, "AzureSpeechKey");
    std::thread t2(perguntar, &b, "OpenAIApiKey");
    t1.join();
    t2.join();
    EXPECT_EQ(a, "az-chave");
    EXPECT_EQ(b, "sk-teste-123");
    EXPECT_EQ(servidor->pedidos(kCaminho).size(), 1);
    EXPECT_EQ(configuracaoRemota(QStringLiteral("AzureSpeechRegion")), "brazilsouth");
    EXPECT_EQ(servidor->pedidos(kCaminho).size(), 1);
}

// The load waits in an event loop of its thread: a timer that asks during
// it gets the empty text at once, and the load still ends with the values.
TEST_F(ConfiguracaoRemota, ALookUpFromInsideTheLoadReturnsEmptyAndDoesNotHang) {
    // The answer waits for the nested look-up, which so always falls inside
    // the load, however late a loaded machine runs the timer.
    auto chamado = std::make_shared<std::atomic<bool>>(false);
    RespostaRoteiro lenta = RespostaRoteiro::json(200, kLista);
    lenta.iniciarQuando = [chamado] { return chamado->load(); };
    servidor->roteiro(kCaminho, lenta);
    QString aninhado = QStringLiteral("<nada>");
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(50, &vida, [&] {
        aninhado = configuracaoRemota(QStringLiteral("OpenAIApiKey"));
        *chamado = true;
    });
    EXPECT_EQ(configuracaoRemota(QStringLiteral("OpenAIApiKey")), "sk-teste-123");
    EXPECT_TRUE(chamado->load());
    EXPECT_EQ(aninhado, QString());
    EXPECT_EQ(servidor->pedidos(kCaminho).size(), 1);
}

// Only https, or http to a loopback host, may receive the key; any other
// base, or no key, sends nothing and reads every key as absent.
TEST_F(ConfiguracaoRemota, OnlyAnHttpsOrLoopbackBaseReceivesTheKey) {
    ServidorHttpTeste claro;
    claro.roteiro(kCaminho, RespostaRoteiro::json(200, kLista));
    const QString local = claro.base();
    const struct {
        QString base;
        bool permitida;
    } casos[] = {
        {servidor->base(), true},
        {local, true},
        {QString(local).replace("127.0.0.1", "localhost"), true},
        {QStringLiteral("http://example.com"), false},
        {QStringLiteral("http://10.1.2.3:80/"), false},
        {QStringLiteral("ftp://127.0.0.1/"), false},
        {QStringLiteral("file:///etc"), false},
        {QStringLiteral("https://"), false},
        {QString(), false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.base.toStdString());
        apontar(k.base);
        QString esperada = k.base.trimmed();
        while (esperada.endsWith('/')) esperada.chop(1);
        EXPECT_EQ(urlBaseNuvem(), k.permitida ? esperada : QString());
        EXPECT_EQ(acessoNuvem().base, urlBaseNuvem());
    }
    // http to this machine's own loopback address: sent, and answered.
    apontar(local);
    EXPECT_EQ(configuracaoRemota(QStringLiteral("AzureSpeechKey")), "az-chave");
    EXPECT_EQ(claro.pedidos(kCaminho).size(), 1);
    // Refused bases and a missing key: nothing reaches either server.
    const int https = servidor->pedidos().size();
    for (const QString& base : {QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("http://example.com")}) {
        apontar(base);
        EXPECT_EQ(configuracaoRemota(QStringLiteral("AzureSpeechKey")), QString());
    }
    EXPECT_EQ(claro.pedidos().size(), 1);
    EXPECT_EQ(servidor->pedidos().size(), https);
}

// An installation without an application key asks nothing.
TEST(ConfiguracaoRemotaSemChave, WithoutAnApplicationKeyNothingIsSent) {
    aplicacao();  // before the server
    ConfiancaCertificadoTeste confianca;
    CConfiguracaoGlobal* c = configuracaoGlobal();
    c->carregarIni();
    ServidorHttpTeste servidor(ServidorHttpTeste::Protocolo::Https);
    servidor.roteiro(kCaminho, RespostaRoteiro::json(200, kLista));
    c->gravarValor(QStringLiteral("EnderecoNuvem"), servidor.base(), false);
    prepararAcessoNuvem();
    EXPECT_FALSE(acessoNuvem().base.isEmpty());
    EXPECT_TRUE(acessoNuvem().chave.isEmpty());
    EXPECT_EQ(configuracaoRemota(QStringLiteral("AzureSpeechKey")), QString());
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}
