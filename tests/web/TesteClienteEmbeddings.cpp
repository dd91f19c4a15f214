// The embedding client against the HTTPS test server playing the endpoint
// with vectors computed from each text: batches of 200, what a request
// carries, a failed later batch, the error texts of bad answers, components
// that are not finite, the configured model, and a call from another thread.
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/EmbeddingsFalso.h"
#include "web/AcessoNuvem.h"
#include "web/ClienteEmbeddings.h"
#include "web/LimitesRede.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <thread>

using namespace ozra::teste;

namespace {

const char kChave[] = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";

struct ClienteEmbeddings : ::testing::Test {
    // The application first: the test server and its sockets need it.
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    EmbeddingsFalso endpoint;
    CConfiguracaoGlobal* c = nullptr;

    void SetUp() override {
        c = configuracaoNova();
        endpoint.apontar(c, QString::fromLatin1(kChave));
    }

    static QStringList textos(int n) {
        QStringList r;
        for (int i = 0; i < n; ++i) r << QStringLiteral("achado %1 é").arg(i);
        return r;
    }
};

/// The time-out of a batch, shortened for one test.
struct TempoEmbeddingCurto {
    int anterior;
    explicit TempoEmbeddingCurto(int ms) : anterior(temposRede().embeddingMs.exchange(ms)) {}
    ~TempoEmbeddingCurto() { temposRede().embeddingMs = anterior; }
};

}  // namespace

TEST_F(ClienteEmbeddings, FourHundredFiftyTextsGoAsThreeBatchesAndComeBackInOrder) {
    const QStringList entrada = textos(450);
    QList<VetorEmbedding> vetores;
    QString erro = QStringLiteral("intocado");
    ASSERT_TRUE(gerarEmbeddings(entrada, vetores, erro));
    EXPECT_EQ(erro, "intocado");
    const QList<QStringList> lotes = endpoint.lotes();
    ASSERT_EQ(lotes.size(), 3);
    EXPECT_EQ(lotes[0], entrada.mid(0, 200));
    EXPECT_EQ(lotes[1], entrada.mid(200, 200));
    EXPECT_EQ(lotes[2], entrada.mid(400));
    ASSERT_EQ(vetores.size(), 450);
    for (int i = 0; i < 450; ++i) EXPECT_EQ(vetores[i], vetorTeste(entrada[i])) << i;
    EXPECT_EQ(endpoint.modelos(),
              QStringList({"text-embedding-3-small", "text-embedding-3-small", "text-embedding-3-small"}));

    const PedidoHttp p = endpoint.servidor.pedidos(EmbeddingsFalso::kCaminho).first();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.cabecalhos.value("content-type"), "application/json");
    EXPECT_EQ(p.cabecalhos.value("x-app-key"), QByteArray(kChave));
    EXPECT_FALSE(p.corpo.contains('\n')) << "compact JSON";

    // An empty input asks nothing.
    EXPECT_TRUE(gerarEmbeddings({}, vetores, erro));
    EXPECT_TRUE(vetores.isEmpty());
    EXPECT_EQ(endpoint.lotes().size(), 3);
}

TEST_F(ClienteEmbeddings, AFailedLaterBatchGivesNothingOfTheEarlierOnes) {
    endpoint.falharLote(2);
    QList<VetorEmbedding> vetores{{1.0f}};
    QString erro;
    EXPECT_FALSE(gerarEmbeddings(textos(450), vetores, erro));
    EXPECT_TRUE(vetores.isEmpty());
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(endpoint.lotes().size(), 3);
}

// Each bad answer with the text the user is given.
TEST_F(ClienteEmbeddings, BadAnswersGiveTheirErrorTexts) {
    RespostaRoteiro tarde = RespostaRoteiro::json(200, "{\"vetores\":[[1]]}");
    tarde.atrasoInicioMs = 3000;
    const struct {
        const char* caso;
        bool roteirizada;  ///< false: the computed answer
        RespostaRoteiro resposta;
        int curto;         ///< the batch answered one short
        const char* erro;  ///< empty: the network layer's text
    } casos[] = {
        {"199 vectors for 200", false, RespostaRoteiro(), 0, kErroRespostaEmbedding},
        {"not JSON", true, RespostaRoteiro::json(200, "vetores: nenhum"), -1, kErroRespostaEmbedding},
        {"no vetores", true, RespostaRoteiro::json(200, "{\"vectors\":[]}"), -1, kErroRespostaEmbedding},
        {"HTTP error", true, RespostaRoteiro::json(500, "{\"Message\":\"x\"}"), -1, ""},
        {"late", true, tarde, -1, kErroTempoEmbedding},
        {"never ends", true, RespostaRoteiro::semFim(QByteArray(1 << 16, ' ')), -1, kErroGrandeEmbedding},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Only the late answer meets a shortened time-out; 64 MiB of an
        // endless answer may take longer on a loaded machine.
        const TempoEmbeddingCurto tempo(k.erro == kErroTempoEmbedding ? 700 : 20000);
        EmbeddingsFalso proprio;
        if (k.roteirizada) proprio.servidor.roteiro(EmbeddingsFalso::kCaminho, k.resposta);
        proprio.encurtarLote(k.curto);
        proprio.apontar(c, QString::fromLatin1(kChave));
        QList<VetorEmbedding> vetores;
        QString erro;
        EXPECT_FALSE(gerarEmbeddings(textos(200), vetores, erro));
        EXPECT_TRUE(vetores.isEmpty());
        if (*k.erro) {
            EXPECT_EQ(erro, QLatin1String(k.erro));
        } else {
            EXPECT_TRUE(erro.contains("Internal Server Error")) << erro.toStdString();
        }
    }
}

// A component that is not finite as a float (a server can send 1e300) or
// not a number counts as 0; the reply's other numbers are kept as floats.
TEST_F(ClienteEmbeddings, ComponentsThatAreNotFiniteFloatsCountAsZero) {
    endpoint.servidor.roteiro(EmbeddingsFalso::kCaminho,
                              RespostaRoteiro::json(200, R"({"vetores":[[1.5,1e300,-1e300,"x",null,true,-2.25]]})"));
    QList<VetorEmbedding> vetores;
    QString erro;
    ASSERT_TRUE(gerarEmbeddings({QStringLiteral("um")}, vetores, erro)) << erro.toStdString();
    ASSERT_EQ(vetores.size(), 1);
    EXPECT_EQ(vetores[0], VetorEmbedding({1.5f, 0, 0, 0, 0, 0, -2.25f}));
    EXPECT_TRUE(vetorDeJson(QJsonValue(3)).isEmpty());
}

TEST_F(ClienteEmbeddings, AConfiguredModelReplacesTheDefault) {
    c->gravarValor(QStringLiteral("ModeloEmbedding"), QStringLiteral("modelo-da-clinica"), false);
    prepararAcessoNuvem();
    QList<VetorEmbedding> vetores;
    QString erro;
    ASSERT_TRUE(gerarEmbeddings({QStringLiteral("a")}, vetores, erro));
    EXPECT_EQ(endpoint.modelos(), QStringList({"modelo-da-clinica"}));
}

// A caller on another thread gets a manager of its own and the same answers.
TEST_F(ClienteEmbeddings, ACallFromAnotherThreadWorks) {
    QList<VetorEmbedding> aqui, la;
    QString erroAqui, erroLa;
    ASSERT_TRUE(gerarEmbeddings({QStringLiteral("primeiro")}, aqui, erroAqui));
    bool ok = false;
    std::thread([&] { ok = gerarEmbeddings({QStringLiteral("segundo")}, la, erroLa); }).join();
    EXPECT_TRUE(ok) << erroLa.toStdString();
    ASSERT_EQ(la.size(), 1);
    EXPECT_EQ(la[0], vetorTeste(QStringLiteral("segundo")));
    EXPECT_EQ(endpoint.lotes().size(), 2);
}

// Without a base that may receive the key nothing is sent.
TEST_F(ClienteEmbeddings, WithoutAnAllowedBaseNothingIsSent) {
    c->gravarValor(QStringLiteral("EnderecoNuvem"), QStringLiteral("http://example.com"), false);
    prepararAcessoNuvem();
    QByteArray resposta;
    QString erro;
    EXPECT_FALSE(enviarLoteEmbedding("{\"textos\":[\"a\"]}", resposta, erro));
    EXPECT_EQ(erro, kErroNaoConfiguradoEmbedding);
    EXPECT_TRUE(endpoint.servidor.pedidos().isEmpty());
}
