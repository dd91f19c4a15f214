// The older clinic server's paths and bodies, the ordered JSON bodies and
// the cloud's endpoint join: no credential in an address, every parameter
// one segment, the server's own placeholders in their places.
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "web/AcessoNuvem.h"
#include "web/CaminhosServidorClinica.h"
#include "web/JsonOrdenado.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
const QString kBase = QStringLiteral("http://srv:8089");
const QString kAg = kBase + QStringLiteral("/api/mobile/AgendamentoAtendimento/");
}  // namespace

TEST(CaminhosServidorClinica, EveryCredentialGoesInThePostBodyAndEveryParameterIsOneSegment) {
    const QDate d(2024, 12, 31);
    const struct {
        const char* nome;
        PedidoServidorClinica pedido;
        QString url;
        const char* campo;  ///< the credential member of the body
        QString valor;
    } casos[] = {
        {"lista", pedidoListaProcessosAtendimento(kBase, "ana", "s3/nh?a", 2, 7, 0, "Jo/ão #1"),
         kAg + "ListaProcessosAtendimento/2/7/0/Jo%2F%C3%A3o%20%231", "senha", "s3/nh?a"},
        {"hash, empty name", pedidoListaProcessoPorHash(kBase, "h#1", 5, 0, ""), kAg + "ListaProcessoPorHash/0/5/0/",
         "hash", "h#1"},
        {"start page by hash", pedidoListaInicioPorHash(kBase, "h", "abc"), kAg + "ListaProcessoPorHash/0/-1/-1/abc",
         "hash", "h"},
        {"by login", pedidoListaPorLoginIndicacao(kBase, "ana", "pw", "x"), kAg + "ListaPorLoginIndicacao2/0/x",
         "usuario", "ana"},
        {"by process", pedidoListaPorLoginProcesso(kBase, "ana", "pw", 3, 1, "abc"),
         kAg + "ListaPorLoginProcesso/0/3/1/1901-01-01abc", "senha", "pw"},
        {"state change", pedidoBaixaPorLogin(kBase, "ana", "pw", 42, 3, 1, d), kAg + "BaixaPorLogin/42/3/1/12-31-2024",
         "usuario", "ana"},
        {"file listing", pedidoListaArquivosServidorClinica(kBase, 12, "abc", "123456789"),
         kBase + "/api/mobile/imagens/12", "senha", "123456789"},
        {"a name with dots", pedidoListaProcessosAtendimento(kBase, "u", "p", 0, -1, -1, "a..b"),
         kAg + "ListaProcessosAtendimento/0/-1/-1/a..b", "usuario", "u"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(k.pedido.url.toStdString(), k.url.toStdString());
        ASSERT_TRUE(k.pedido.corpo.has_value());
        const QJsonObject corpo = QJsonDocument::fromJson(*k.pedido.corpo).object();
        EXPECT_EQ(corpo.value(QLatin1String(k.campo)).toString(), k.valor);
        // Neither the user, the password nor the hash is in the address.
        const QString alvo = QUrl(k.pedido.url).path(QUrl::FullyDecoded);
        for (const QString& segredo : corpo.keys())
            EXPECT_FALSE(alvo.contains("/" + corpo.value(segredo).toString() + "/")) << segredo.toStdString();
        // QUrl keeps the encoded segment as it is: the path has as many
        // segments as the template.
        EXPECT_EQ(QUrl(k.pedido.url).toString(QUrl::FullyEncoded).toStdString(), k.pedido.url.toStdString());
    }
    EXPECT_TRUE(pedidoListaProcessoPorHash(kBase, "h", 5, 0, "").url.endsWith("/5/0/"));
    // A name of dots alone would climb (QUrl decodes "%2E"): nothing is asked.
    for (const char* pontos : {".", ".."}) {
        EXPECT_TRUE(pedidoListaProcessosAtendimento(kBase, "u", "p", 0, -1, -1, pontos).url.isEmpty());
        EXPECT_TRUE(caminhoListaPorNomeServidorClinica(kBase, pontos).isEmpty());
    }
    EXPECT_EQ(segmentoCaminho("..."), QString());
}

TEST(CaminhosServidorClinica, StateDatesAreMonthDayYearWithoutLeadingZeros) {
    const struct {
        QDate data;
        const char* texto;
    } casos[] = {{QDate(2024, 12, 31), "12-31-2024"}, {QDate(2025, 2, 1), "2-1-2025"}, {QDate(2024, 3, 7), "3-7-2024"}};
    for (const auto& k : casos) EXPECT_EQ(dataBaixaServidorClinica(k.data), QLatin1String(k.texto));
}

TEST(CaminhosServidorClinica, GetPathsAndTheSeriesArchive) {
    EXPECT_EQ(caminhoListaProcessosServidorClinica(kBase), kBase + "/api/mobile/Processos/listaprocessos/0");
    EXPECT_EQ(caminhoListaPorNomeServidorClinica(kBase, "a b/c"), kAg + "ListaPorNome/0/a%20b%2Fc");
    EXPECT_EQ(caminhoSerieZipServidorClinica(kBase, 42, "01"), kBase + "/p/getfile.aspx?err=S&atd=42&cmp=dcm01.zip");
    EXPECT_EQ(caminhoSerieZipServidorClinica(kBase, 42, ""), kBase + "/p/getfile.aspx?err=S&atd=42&cmp=dcm.zip");
}

TEST(JsonOrdenado, KeepsTheCallersOrderAndEscapesLikeQt) {
    const QByteArray corpo = jsonOrdenado({{"z", 1}, {"a", QStringLiteral("\"<&>\\\n")}, {"m", QJsonValue()}});
    EXPECT_LT(corpo.indexOf("\"z\""), corpo.indexOf("\"a\""));
    EXPECT_LT(corpo.indexOf("\"a\""), corpo.indexOf("\"m\""));
    QJsonParseError erro;
    const QJsonObject o = QJsonDocument::fromJson(corpo, &erro).object();
    ASSERT_EQ(erro.error, QJsonParseError::NoError) << corpo.constData();
    EXPECT_EQ(o.value("a").toString(), QStringLiteral("\"<&>\\\n"));
    EXPECT_EQ(o.value("z").toInt(), 1);
    EXPECT_TRUE(o.value("m").isNull());
    EXPECT_TRUE(QJsonDocument::fromJson(jsonOrdenado({})).isObject());
}

TEST(AcessoNuvem, EndpointsJoinWithOneSlashAndStayEmptyWhileNotConfigured) {
    ozra::teste::aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const struct {
        const char* base;
        const char* caminho;
        const char* esperado;
    } casos[] = {
        {"", "api/v1/x", ""},
        {"http://example.com", "api/v1/x", ""},  // http to another host: not allowed
        {"https://nuvem.exemplo/", "api/v1/x", "https://nuvem.exemplo/api/v1/x"},
        {"https://nuvem.exemplo//", "/api/v1/x", "https://nuvem.exemplo/api/v1/x"},
        {"http://127.0.0.1:8080", "api/v1/x", "http://127.0.0.1:8080/api/v1/x"},
    };
    for (const auto& k : casos) {
        c->gravarValor("EnderecoNuvem", QString::fromLatin1(k.base), false);
        EXPECT_EQ(enderecoApiNuvem(QLatin1String(k.caminho)), QLatin1String(k.esperado)) << k.base;
    }
    c->gravarValor("EnderecoNuvem", QString(), false);
}
