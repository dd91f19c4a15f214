// The AI correction of dictated phrases against the HTTP test server on
// 127.0.0.1 playing the chat-completions service: the request as sent, each
// kind of answer (good, unchanged, refused, empty, failing, malformed, cut,
// too slow) streamed in pieces, the strictly serial queue, and the corrector
// deleted while it waits.
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/DitadoEditorTeste.h"
#include "support/ServidorHttpTeste.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/VoiceTranscriptCorrector.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

using namespace ozra::teste;

namespace {

const char kChaveApp[] = "5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d";
// This key reaches the corrector only through the cloud server's answer. The tests expect it in
// the Authorization header and search the error texts and the log for it.
const char kChaveIA[] = "sk-teste-correcao-7e3a1f";
// Serves both as the path the server is scripted for and as the exact request target expected, so
// a query string added to it would fail the check.
const char kCaminho[] = "/v1/chat/completions";
// The instructions as the service must receive them, written out here on
// purpose: the request is checked byte for byte against this text.
const char kInstrucoes[] =
    "Voce revisa transcricoes automaticas de ditado por voz em portugues do Brasil de laudos radiologicos "
    "odontologicos. O texto a seguir foi transcrito por um motor de reconhecimento de voz e pode conter termos "
    "tecnicos do dominio odontologico/radiologico/medico reconhecidos foneticamente errados (ex.: \"ostiolise\" em "
    "vez de \"osteolise\", ou outras palavras parecidas foneticamente com o termo tecnico correto). Corrija SOMENTE "
    "esse tipo de erro, quando tiver certeza razoavel pelo contexto da frase; nunca altere o sentido da frase, nunca "
    "acrescente ou remova informacao, nunca reescreva trechos que ja estao corretos, e nunca mude a pontuacao exceto "
    "quando for parte inseparavel da propria correcao do termo. Se a frase ja estiver correta ou voce nao tiver "
    "certeza razoavel de nenhum erro, devolva o texto EXATAMENTE como recebido, sem nenhuma alteracao. Responda "
    "APENAS com o texto final (corrigido ou identico ao original) - sem aspas, sem explicacao, sem comentario "
    "adicional.";

/// A chat-completions answer whose message holds `conteudo`.
QByteArray escolha(const QJsonValue& conteudo, const QJsonValue& recusa = QJsonValue::Null) {
    // `conteudo` is a QJsonValue so that a refusal can send a null content. The refusal member is
    // present in every answer, null when nothing was refused, so its mere presence must not be
    // read as a refusal.
    QJsonObject m{{QStringLiteral("role"), QStringLiteral("assistant")}, {QStringLiteral("content"), conteudo}};
    m.insert(QStringLiteral("refusal"), recusa);
    return QJsonDocument(
               QJsonObject{{QStringLiteral("choices"),
                            QJsonArray{QJsonObject{{QStringLiteral("index"), 0}, {QStringLiteral("message"), m}}}}})
        .toJson(QJsonDocument::Compact);
}

/// `corpo` with `status` in three pieces 40 ms apart, as a server streams it.
RespostaRoteiro emPedacos(int status, const QByteArray& corpo) {
    RespostaRoteiro r = RespostaRoteiro::gotejar(corpo, 3, 40);
    r.status = status;
    // The HTML row is declared as JSON too, so the body and not the header is what makes that
    // answer invalid.
    r.com("Content-Type", "application/json");
    return r;
}

// One record serves both signals. The error signal carries no phrase, so `original` stays empty
// when `ok` is false.
struct Resultado {
    qulonglong id = 0;
    bool ok = false;
    QString original, texto;  ///< texto: the corrected text or the error
};

// Members are built in the order they are declared and destroyed in reverse. `comAplicacao` exists
// only to run aplicacao() before the servers and the configuration below are constructed, so it
// has to stay first.
struct Correcao : ::testing::Test {
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    // The cloud gives the key and the other server plays the correction service. Being separate,
    // the key lookup never shows up in the request and connection counts taken from `ia`.
    ServidorHttpTeste nuvem{ServidorHttpTeste::Protocolo::Https};
    ServidorHttpTeste ia;
    CConfiguracaoGlobal* c = configuracaoNova();
    // The limit is shared by the whole process. It is read here, before a test body can shorten or
    // lengthen it, and TearDown puts it back so that no test leaves its own limit to the next.
    const int tempoAnterior = temposCorrecaoTranscricao().respostaMs.load();
    // Filled in the order of emission by the lambdas of ligar, so its order is also what the queue
    // tests check.
    QList<Resultado> resultados;

    void SetUp() override {
        ASSERT_TRUE(nuvem.ouvindo());
        ASSERT_TRUE(ia.ouvindo());
        c->idioma = "pt-BR";
        c->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChaveApp), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), ia.base(), false);
        // An empty model makes the corrector use its default, the gpt-4o-mini that corpoEsperado
        // assumes when no model is given.
        c->gravarValor(QStringLiteral("ModeloCorrecaoIA"), QString(), false);
        // Comes last because it prepares the cloud access and the speech services, which need the
        // addresses written above.
        chave(kChaveIA);
    }
    void TearDown() override {
        temposCorrecaoTranscricao().respostaMs = tempoAnterior;
        ozra::web::esquecerConfiguracaoRemota();
    }
    /// The key the remote settings give (empty: none).
    void chave(const char* k) {
        // The JSON is joined by hand, so a key with a quote or a backslash would break it. An
        // empty `k` gives {"OpenAIApiKey":""}, a valid answer without a key.
        nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                      RespostaRoteiro::json(200, QByteArray(R"({"OpenAIApiKey":")") + k + R"("})"));
        // Must come after the new script and before the preparation. Settings still remembered
        // from an earlier call, such as the one in SetUp, would otherwise hide the key just
        // scripted.
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
        prepararServicosFala();
    }
    // The lambdas capture the fixture and have no context object, so the connections last as long
    // as the corrector. It must not outlive the test.
    void ligar(VoiceTranscriptCorrector& v) {
        QObject::connect(&v, &VoiceTranscriptCorrector::correcaoConcluida,
                         [this](qulonglong id, const QString& o, const QString& t) {
                             resultados << Resultado{id, true, o, t};
                         });
        QObject::connect(&v, &VoiceTranscriptCorrector::erro, [this](qulonglong id, const QString& m) {
            resultados << Resultado{id, false, QString(), m};
        });
    }
    QJsonObject corpoEsperado(const QString& frase, const QString& modelo = QStringLiteral("gpt-4o-mini")) const {
        return QJsonObject{{QStringLiteral("model"), modelo},
                           {QStringLiteral("max_completion_tokens"), 512},
                           {QStringLiteral("messages"),
                            QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("system")},
                                                   {QStringLiteral("content"), QString::fromLatin1(kInstrucoes)}},
                                       QJsonObject{{QStringLiteral("role"), QStringLiteral("user")},
                                                   {QStringLiteral("content"), frase}}}}};
    }
    // An ASSERT here leaves only this function and not the test that called it, and it needs the
    // void return type.
    void conferirPedido(const PedidoHttp& p, const QString& frase,
                        const QString& modelo = QStringLiteral("gpt-4o-mini")) const {
        EXPECT_EQ(p.metodo, QByteArray("POST"));
        EXPECT_EQ(p.alvo, QByteArray(kCaminho)) << "nothing in the query, the key least of all";
        EXPECT_EQ(p.cabecalhos.value("authorization"), QByteArray("Bearer ") + kChaveIA);
        EXPECT_TRUE(p.cabecalhos.value("content-type").startsWith("application/json"));
        const QJsonDocument d = QJsonDocument::fromJson(p.corpo);
        ASSERT_TRUE(d.isObject()) << p.corpo.constData();
        // Compares the parsed objects, for which the order of members and the spacing don't
        // matter. The next check covers the bytes: the body must equal its own compact rewriting.
        EXPECT_EQ(d.object(), corpoEsperado(frase, modelo));
        EXPECT_EQ(p.corpo, d.toJson(QJsonDocument::Compact)) << "compact JSON";
        EXPECT_EQ(d.object()
                      .value(QStringLiteral("messages"))
                      .toArray()
                      .at(0)
                      .toObject()
                      .value(QStringLiteral("content"))
                      .toString()
                      .toUtf8(),
                  QByteArray(kInstrucoes));
    }
};

}  // namespace

TEST_F(Correcao, EachKindOfAnswerGivesTheTrimmedTextOrItsErrorAndLosesNothing) {
    // The outer blanks are deliberate. They tell the original, which must come back with them,
    // from the corrected text, which must come back without them even when the service echoes the
    // phrase unchanged.
    const QString frase = QStringLiteral("  ostiolise periapical no dente 36 ");
    // Two rows succeed and twelve fail. The endless body must end in the invalid-answer error and
    // not in the timeout, so the corrector has to stop reading on its own before the limit.
    const struct {
        const char* caso;
        RespostaRoteiro resposta;
        bool ok;
        QString esperado;  ///< the text, or the error; empty: the network layer's own text
    } casos[] = {
        {"blanks and line breaks around the text",
         emPedacos(200, escolha(QStringLiteral(" \n  osteolise periapical no dente 36\r\n\t"))), true,
         QStringLiteral("osteolise periapical no dente 36")},
        {"the phrase unchanged", emPedacos(200, escolha(frase)), true,
         QStringLiteral("ostiolise periapical no dente 36")},
        {"a refusal", emPedacos(200, escolha(QJsonValue::Null, QStringLiteral("I can't help with that."))), false,
         QStringLiteral("A IA recusou processar este trecho.")},
        {"no choices", emPedacos(200, R"({"id":"x","choices":[]})"), false,
         QStringLiteral("Resposta da OpenAI sem nenhuma choice.")},
        {"no choices member", emPedacos(200, R"({"id":"x"})"), false,
         QStringLiteral("Resposta da OpenAI sem nenhuma choice.")},
        {"an empty content", emPedacos(200, escolha(QStringLiteral(" \n "))), false,
         QStringLiteral("Resposta vazia da IA.")},
        {"an error member without a message", emPedacos(200, R"({"error":{"code":"x"}})"), false,
         QStringLiteral("Erro desconhecido da API da OpenAI.")},
        {"401 with its message",
         emPedacos(401, R"({"error":{"message":"Incorrect API key provided.","type":"invalid_request_error"}})"), false,
         QStringLiteral("Incorrect API key provided.")},
        {"500 with an empty body", emPedacos(500, QByteArray()), false, QString()},
        {"not JSON", emPedacos(200, "<html><body>Bad gateway</body></html>"), false,
         QStringLiteral("Resposta invalida da API da OpenAI.")},
        {"a JSON array", emPedacos(200, "[1,2]"), false, QStringLiteral("Resposta invalida da API da OpenAI.")},
        {"a body without end", RespostaRoteiro::semFim(QByteArray(4096, 'x')), false,
         QStringLiteral("Resposta invalida da API da OpenAI.")},
        {"a body cut short", RespostaRoteiro::cortar(escolha(QStringLiteral("osteolise")).left(20), 400), false,
         QString()},
        {"an answer later than the limit",
         [] {
             RespostaRoteiro r = emPedacos(200, escolha(QStringLiteral("tarde demais")));
             r.atrasoInicioMs = 2500;
             return r;
         }(),
         false, QStringLiteral("Tempo limite excedido ao chamar a API da OpenAI.")},
    };
    const QString tarde = QStringLiteral("Tempo limite excedido ao chamar a API da OpenAI.");
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // Only the late answer meets a shortened limit: under it a loaded
        // machine could give up on an answer that was coming.
        const bool atrasada = k.esperado == tarde;
        // The late answer starts after 2500 ms, a full second beyond its 1500 ms limit. The limit
        // is set again in each row, so the shortened one can't leak into a row added after it.
        temposCorrecaoTranscricao().respostaMs = atrasada ? 1500 : tempoAnterior;
        // Each row has a corrector of its own; the one before it is gone,
        // and the server must have seen its connection close, so that two
        // rows are never counted as two connections at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ia.conexoesAbertas() == 0; }, 5000));
        resultados.clear();
        // The server keeps the requests of the earlier rows, so a row is judged by the difference
        // and not by the total.
        const int antes = ia.pedidos(kCaminho).size();
        ia.roteiro(kCaminho, k.resposta);
        VoiceTranscriptCorrector v;
        ligar(v);
        // corrigir returns only once the wait is over, so the result can be read on the next line
        // without running an event loop here.
        v.corrigir(7, frase);
        ASSERT_EQ(resultados.size(), 1) << "one signal per phrase, when corrigir returns";
        const Resultado& r = resultados[0];
        EXPECT_EQ(r.id, 7u);
        EXPECT_EQ(r.ok, k.ok) << r.texto.toStdString();
        if (k.ok) {
            EXPECT_EQ(r.original, frase) << "the phrase as queued, untrimmed";
        }
        // An empty `esperado` stands for a text that comes from the network layer and isn't pinned
        // down here. It only has to exist and not be the timeout message, which would mean that
        // the failure had gone unnoticed until the limit.
        if (k.esperado.isEmpty()) {
            EXPECT_FALSE(r.texto.isEmpty());
            EXPECT_NE(r.texto, QStringLiteral("Tempo limite excedido ao chamar a API da OpenAI."));
        } else {
            EXPECT_EQ(r.texto, k.esperado);
        }
        EXPECT_FALSE(r.texto.contains(QLatin1String(kChaveIA)));
        // 1.5 s may end the wait before the request is whole at the server.
        if (atrasada && ia.pedidos(kCaminho).size() == antes) continue;
        // The count for a broken connection is left to a helper, while the other rows demand
        // exactly one request.
        if (std::string(k.caso) == "a body cut short")
            ASSERT_TRUE(pedidosDeEnviosCortados(ia.pedidos(kCaminho).size() - antes, 1));
        else
            ASSERT_EQ(ia.pedidos(kCaminho).size(), antes + 1);
        // The counts above ensure that the last request belongs to this row and not to an earlier
        // one.
        conferirPedido(ia.pedidos(kCaminho).last(), frase);
    }
    EXPECT_EQ(ia.maximoConexoes(), 1);
    const QString log = textoLog();
    EXPECT_FALSE(log.contains(QLatin1String(kChaveIA)));
    EXPECT_FALSE(log.contains(QStringLiteral("ostiolise periapical"))) << "the phrase is never logged";
    // One line for each of the twelve failing rows, all with id 7. Another failing row should
    // raise this number, or a failure that isn't logged could pass.
    EXPECT_GE(log.count(QStringLiteral("[Voz] correcao do ditado 7 falhou")), 12);
}

TEST_F(Correcao, AConfiguredModelIsTheOneTheServiceSees) {
    // Replaces the empty model from SetUp before the corrector is created, and conferirPedido then
    // expects this name in place of the default.
    c->gravarValor(QStringLiteral("ModeloCorrecaoIA"), QStringLiteral("modelo-da-clinica"), false);
    ia.roteiro(kCaminho, emPedacos(200, escolha(QStringLiteral("osteolise"))));
    VoiceTranscriptCorrector v;
    ligar(v);
    v.corrigir(1, QStringLiteral("ostiolise"));
    ASSERT_EQ(ia.pedidos(kCaminho).size(), 1);
    conferirPedido(ia.pedidos(kCaminho)[0], QStringLiteral("ostiolise"), QStringLiteral("modelo-da-clinica"));
    ASSERT_EQ(resultados.size(), 1);
    EXPECT_TRUE(resultados[0].ok);
}

TEST_F(Correcao, WithoutAKeyNothingIsSentAndTheKeysAbsenceIsReported) {
    // SetUp has already handed out a real key, so this also checks that the earlier one is
    // forgotten and not used again.
    chave("");
    VoiceTranscriptCorrector v;
    ligar(v);
    v.corrigir(3, QStringLiteral("ostiolise"));
    ASSERT_EQ(resultados.size(), 1);
    EXPECT_FALSE(resultados[0].ok);
    EXPECT_EQ(resultados[0].texto, QStringLiteral("Nenhuma chave do serviço de IA está configurada. Informe-a em "
                                                  "Configurações > Integração > \"Chave do serviço de IA\"."));
    EXPECT_TRUE(ia.pedidos(kCaminho).isEmpty());
}

TEST_F(Correcao, PhrasesHandedInQuicklyGoOneAtATimeInOrderAndABlankOneSendsNothing) {
    // Each answer echoes the phrase in upper case, streamed slowly; the
    // first waits until the others are handed in, so they always are while
    // it is awaited.
    auto entregues = std::make_shared<std::atomic<bool>>(false);
    // The handler belongs to a server of the fixture, which outlives the locals of this body. It
    // therefore holds its own share of the flag, and the flag is atomic so that it may be read
    // from whichever thread the handler runs on.
    ia.roteiroDinamico(kCaminho, [entregues](const PedidoHttp& p) {
        const QString frase = ProvedorIATeste::fraseDoPedido(p);
        RespostaRoteiro r = emPedacos(200, escolha(frase.toUpper()));
        if (frase == QStringLiteral("primeira")) r.iniciarQuando = [entregues] { return entregues->load(); };
        return r;
    });
    VoiceTranscriptCorrector v;
    ligar(v);
    // Armed before the first corrigir because that call blocks: the timer fires inside its wait,
    // which is how the other phrases come to be queued behind it.
    QTimer::singleShot(10, &v, [&] {
        v.corrigir(2, QStringLiteral("segunda"));
        // The blank phrase sits between two real ones to show that it neither stalls the queue nor
        // adds a result. Its id 99 must not appear in the list below.
        v.corrigir(99, QStringLiteral("  \n "));
        v.corrigir(3, QStringLiteral("terceira"));
        *entregues = true;
    });
    v.corrigir(1, QStringLiteral("primeira"));
    ASSERT_TRUE(esperarAte([this] { return resultados.size() == 3; }, 15000));
    QStringList vistos;
    // Joining id and text, as in "2:SEGUNDA", lets one comparison check the order and that each
    // answer went to its own phrase.
    for (const Resultado& r : resultados) vistos << QString::number(r.id) + QLatin1Char(':') + r.texto;
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("1:PRIMEIRA"), QStringLiteral("2:SEGUNDA"), QStringLiteral("3:TERCEIRA")}));
    const QList<PedidoHttp> pedidos = ia.pedidos(kCaminho);
    ASSERT_EQ(pedidos.size(), 3) << "the blank phrase sent nothing";
    EXPECT_EQ(ia.maximoConexoes(), 1) << "never two connections at once";
    EXPECT_EQ(ia.maximoSimultaneos(), 1);
    // A blank phrase alone: no request, no signal.
    resultados.clear();
    v.corrigir(4, QStringLiteral("\t "));
    // Gives a signal or request that was merely queued the chance to appear before its absence is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(resultados.isEmpty());
    EXPECT_EQ(ia.pedidos(kCaminho).size(), 3);
}

TEST_F(Correcao, AtTheRealLimitASlowAnswerTimesOutAfterEightSecondsAndTheNextPhraseGoesRightAfter) {
    temposCorrecaoTranscricao().respostaMs = tempoAnterior;
    // Pins the default limit itself. If it is changed, this check and the elapsed time at the end
    // must change with it.
    ASSERT_EQ(tempoAnterior, 8000);
    // The slow phrase is never answered: a second phrase that waited for
    // the first's answer would wait for ever, whatever the machine's load.
    ia.roteiroDinamico(kCaminho, [](const PedidoHttp& p) {
        // The whole body is searched, instructions included. They don't contain "lenta"; if they
        // did, the second phrase would go unanswered as well.
        if (p.corpo.contains("lenta")) return RespostaRoteiro::mudo();
        return emPedacos(200, escolha(QStringLiteral("corrigida")));
    });
    VoiceTranscriptCorrector v;
    ligar(v);
    QElapsedTimer t;
    QTimer::singleShot(10, &v, [&] { v.corrigir(2, QStringLiteral("rapida")); });
    // Started before the blocking call so that the whole wait is measured. Only a lower bound is
    // checked at the end, as a loaded machine can make the wait longer but not shorter.
    t.start();
    v.corrigir(1, QStringLiteral("lenta"));
    ASSERT_TRUE(esperarAte([this] { return resultados.size() == 2; }, 15000));
    ASSERT_EQ(resultados.size(), 2);
    EXPECT_EQ(resultados[0].id, 1u);
    EXPECT_FALSE(resultados[0].ok);
    EXPECT_EQ(resultados[0].texto, QStringLiteral("Tempo limite excedido ao chamar a API da OpenAI."));
    EXPECT_EQ(resultados[1].id, 2u);
    EXPECT_TRUE(resultados[1].ok);
    EXPECT_EQ(resultados[1].texto, QStringLiteral("corrigida"));
    EXPECT_GE(t.elapsed(), 8000) << "the first phrase had its eight seconds";
}

TEST_F(Correcao, DeletedWhileItWaitsTheWaitEndsTheQueueIsDroppedAndNothingIsEmitted) {
    // A limit far beyond the deletion: a wait that the deletion did not end
    // would last a minute, which no load makes of a 200 ms timer.
    temposCorrecaoTranscricao().respostaMs = 60000;
    ia.roteiro(kCaminho, RespostaRoteiro::mudo());
    // Allocated on the heap because it is deleted while one of its own methods is still running.
    // The QPointer turns null at that moment, which is how the test sees the deletion after the
    // call returns.
    QPointer<VoiceTranscriptCorrector> v = new VoiceTranscriptCorrector;
    ligar(*v);
    QObject vida;  // the timer goes with the test, however the test ends
    // At 20 ms this phrase joins the queue behind the one being awaited, well before the deletion
    // at 200 ms, so there is something to drop.
    QTimer::singleShot(20, &vida, [&] { v->corrigir(2, QStringLiteral("na fila")); });
    // Runs inside the wait of the corrigir call below. When that wait ends the object is gone, so
    // corrigir must return without touching its members, going on to the queue or emitting.
    QTimer::singleShot(200, &vida, [&] { delete v.data(); });
    QElapsedTimer t;
    t.start();
    v->corrigir(1, QStringLiteral("aguardada"));
    EXPECT_TRUE(v.isNull());
    // Half the 60 s limit: a wait that ignored the deletion would overshoot it by far, while a
    // slow machine still has plenty of room.
    EXPECT_LT(t.elapsed(), 30000) << "the wait ended with the deletion, not at the limit";
    // Several turns of the event loop, so that a late signal or a request for the queued phrase
    // would show up before the checks that follow.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(resultados.isEmpty());
    EXPECT_EQ(ia.pedidos(kCaminho).size(), 1) << "the queued phrase was dropped";
    EXPECT_TRUE(esperarAte([this] { return ia.conexoesAbertas() == 0; }, 15000)) << "the reply was aborted";
}
