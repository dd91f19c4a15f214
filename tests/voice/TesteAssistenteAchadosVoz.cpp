// The dictated-findings assistant against the chat-completions service
// played on 127.0.0.1 (tests/support/AchadosVozTeste.h checks every
// request's schema, header and user content): the batches and their one
// time-out, the catalogue values offered, the answers mapped back to the
// catalogue (tooth, region, prefix expansion), every bad answer, and the
// assistant deleted while a batch waits.
#include "stores/embeddings/CCacheEmbeddings.h"
#include "support/AchadosVozTeste.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/Espera.h"
#include "voice/VoiceFindingsAssistant.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace ozra::teste;

namespace {

// Flattens a finding into one comparable string; an empty field leaves two bars side by side, so a
// finding with only a reference reads "achado:LP|||". The four values go into a single arg() call,
// which fills the places in one pass, so a "%2" inside a value would not be replaced in turn.
QString texto(const VoiceFindingCandidate& c) {
    return QStringLiteral("achado:%1|%2|%3|%4")
        .arg(c.referenciaDescricao, c.referenciaDente, c.regiaoDetectada, c.trechoOriginal);
}

// The fixture records the three signals of the assistant as strings in one list, so a test
// compares kind, content and order together. Members are initialised in the order of declaration,
// and that order matters: the application comes first, and servico is built from provedor.ia, so
// it has to follow provedor.
struct AssistenteAchados : ::testing::Test {
    // The comma expression calls aplicacao() for its effect and stores true; being the first
    // member, it runs before the configuration and the servers are built.
    const bool comAplicacao = (aplicacao(), true);
    CConfiguracaoGlobal* c = configuracaoNova();
    ProvedorIATeste provedor;
    ServicoAchadosTeste servico{provedor.ia};
    // The names are picked for the mapping tests. "Carie", "Carie oclusal" and "Caries" share a
    // prefix, but only the second continues it with a new word. "Reabsorcao ossea generalizada" is
    // the entry that drops the tooth, and "Tratamento endodontico" has no reference, so it is
    // reported by its name.
    QList<CDescricao> descricoes{
        descricaoAchado(QStringLiteral("Carie"), QStringLiteral("CAR")),
        descricaoAchado(QStringLiteral("Carie oclusal"), QStringLiteral("CAROC")),
        descricaoAchado(QStringLiteral("Caries"), QStringLiteral("CARS")),
        descricaoAchado(QStringLiteral("Lesao periapical"), QStringLiteral("LP")),
        descricaoAchado(QStringLiteral("Reabsorcao ossea generalizada"), QStringLiteral("ROG"), true),
        descricaoAchado(QStringLiteral("Tratamento endodontico"), QString())};
    // One region for each way of naming it: by abbreviation ("ME"), by a tooth number in brackets
    // that matches the tooth of a finding (34 gives "D34"), and by the plain name when there is no
    // abbreviation.
    QList<CRegiao> regioes{regiaoAchado(QStringLiteral("Mandibula esquerda"), QStringLiteral("ME")),
                           regiaoAchado(QStringLiteral("Dente (34)"), QStringLiteral("D34")),
                           regiaoAchado(QStringLiteral("Maxila direita"), QString())};
    // The batch limit is shared by the whole process, so its value is kept here before a test
    // changes it and put back in TearDown; the first batch test asserts the usual 20000.
    const int tempoLote = temposAchadosVoz().loteMs.load();
    // A QPointer turns null when the assistant is destroyed, even from inside a test, so the
    // delete in TearDown or criar then acts on null and does nothing.
    QPointer<VoiceFindingsAssistant> a;
    QStringList eventos;

    // Without a listening server the other steps would mean little, so the ASSERT stops the test
    // here. The default assistant has both lists and no embeddings cache.
    void SetUp() override {
        ASSERT_TRUE(provedor.ia.ouvindo());
        criar(&descricoes, &regioes, nullptr);
    }
    // The assistant goes first, while the lists and servers it was given are still alive. The
    // problems the service noted during the test are checked last, so a malformed request fails
    // the test that sent it even if its events were right.
    void TearDown() override {
        delete a.data();
        temposAchadosVoz().loteMs = tempoLote;
        EXPECT_EQ(servico.problemas(), QStringList());
    }
    // Replaces the assistant and connects the recorder again, since the old connections end with
    // the old object. Events and requests recorded so far are kept, which is why later checks in a
    // test count on from earlier ones.
    void criar(const QList<CDescricao>* d, const QList<CRegiao>* r, CCacheEmbeddings* cache) {
        delete a.data();
        a = new VoiceFindingsAssistant(d, r, cache);
        // The recorder is connected before anything a test adds, and Qt calls slots in the order
        // of connection, so an event is already in the list when a test's own slot runs.
        QObject::connect(a.data(), &VoiceFindingsAssistant::achadoIdentificado,
                         [this](const VoiceFindingCandidate& c) { eventos << texto(c); });
        QObject::connect(a.data(), &VoiceFindingsAssistant::nenhumAchadoIdentificado,
                         [this](const QString& f) { eventos << QStringLiteral("nenhum:") + f; });
        QObject::connect(a.data(), &VoiceFindingsAssistant::erro,
                         [this](const QString& m) { eventos << QStringLiteral("erro:") + m; });
    }
    // Requests accumulate over the whole test and cover the chat route alone; embedding calls go
    // to provedor.nuvem and are counted there.
    QList<PedidoHttp> pedidos() const { return provedor.ia.pedidos(kChatAchados); }
};

}  // namespace

TEST_F(AssistenteAchados, WhiteSpaceSendsNothingAndEmitsNothing) {
    // Covers both a text of blanks and a null one; neither may leave the assistant busy.
    a->interpretarTexto(QStringLiteral("  \n\t  "));
    a->interpretarTexto(QString());
    EXPECT_FALSE(a->estaProcessando());
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_TRUE(pedidos().isEmpty());
}

TEST_F(AssistenteAchados, TwoSentencesGoInOneBatchUnderTheRealTimeOutWithTheirMarksAndNumbersAsDigits) {
    ASSERT_EQ(temposAchadosVoz().loteMs.load(), 20000);
    // The answer is registered under the sentence as it is sent, with "16" in digits, although the
    // dictated text says "dezesseis". If the conversion did not happen, the scripted finding would
    // not be found.
    servico.responderAchados(QStringLiteral("Carie no dente 16."),
                             {achadoServico(QStringLiteral("Carie oclusal"), QStringLiteral("16"))});
    // interpretarTexto returns after the batch has been answered, running events meanwhile, so the
    // tests can check the recorded events on the very next line.
    a->interpretarTexto(QStringLiteral("Carie no dente dezesseis. Lesao no trinta e cinco!"));
    EXPECT_FALSE(a->estaProcessando());
    // The "nenhum" event carries the sentence as dictated, "trinta e cinco", while the request
    // checked below carried "35". Events follow the order of the sentences, not that of the
    // answers.
    EXPECT_EQ(eventos,
              (QStringList{QStringLiteral("achado:CAROC|16||"), QStringLiteral("nenhum:Lesao no trinta e cinco!")}));
    const QList<PedidoHttp> p = pedidos();
    ASSERT_EQ(p.size(), 2);
    // The two requests are in flight together and may reach the server in either order, so the
    // sentences are compared as a set.
    QSet<QString> frases;
    for (const PedidoHttp& x : p) frases << ProvedorIATeste::fraseDoPedido(x);
    EXPECT_EQ(frases, (QSet<QString>{QStringLiteral("Carie no dente 16."), QStringLiteral("Lesao no 35!")}));
    EXPECT_EQ(provedor.ia.maximoSimultaneos(), 2) << "both at once";
    const QJsonObject corpo = QJsonDocument::fromJson(p[0].corpo).object();
    EXPECT_EQ(corpo.value(QStringLiteral("model")).toString(), QStringLiteral("gpt-4o-mini"));
    // The first message of the conversation has to be the fixed instructions, whichever of the two
    // requests arrived first.
    EXPECT_EQ(corpo.value(QStringLiteral("messages")).toArray().at(0).toObject().value(QStringLiteral("content")),
              VoiceFindingsAssistant::instrucoes());
    // Six keys offered in catalogue order; the regions by name, else abbreviation.
    EXPECT_EQ(descricoesOferecidasNoPedido(p[0]),
              (QStringList{QStringLiteral("Carie"), QStringLiteral("Carie oclusal"), QStringLiteral("Caries"),
                           QStringLiteral("Lesao periapical"), QStringLiteral("Reabsorcao ossea generalizada"),
                           QStringLiteral("Tratamento endodontico")}));
    EXPECT_EQ(regioesOferecidasNoPedido(p[0]),
              (QStringList{QStringLiteral("Mandibula esquerda"), QStringLiteral("Dente (34)"),
                           QStringLiteral("Maxila direita")}));
    // Looks at every request on the server, not just the chat ones: the key must not appear in a
    // request's target.
    for (const PedidoHttp& x : provedor.ia.pedidos()) EXPECT_FALSE(x.alvo.contains(ProvedorIATeste::chave()));

    // The model is a setting.
    c->gravarValor(QStringLiteral("ModeloAchadosIA"), QStringLiteral("gpt-teste"), false);
    // The same assistant is used again after the setting changed, so this shows that the model is
    // read for a request and not kept from construction.
    a->interpretarTexto(QStringLiteral("outra"));
    ASSERT_EQ(pedidos().size(), 3);
    EXPECT_EQ(QJsonDocument::fromJson(pedidos().last().corpo).object().value(QStringLiteral("model")).toString(),
              QStringLiteral("gpt-teste"));
    // Writes the setting back to empty so that the changed model does not stay behind.
    c->gravarValor(QStringLiteral("ModeloAchadosIA"), QString(), false);
}

TEST_F(AssistenteAchados, SevenSentencesGoAsThreeThreeAndOneInOrderThreeInFlightAtOnce) {
    QStringList frases;
    for (int i = 1; i <= 7; ++i) {
        // The full stop matters: the sentences are joined by blanks below, and the stops are what
        // lets the assistant split them again.
        frases << QStringLiteral("frase %1.").arg(i);
        RespostaRoteiro r = emPedacosAchados(corpoAchados({}));
        // The first batch is answered only once all three are at the
        // service: three in flight whatever the load, unless the assistant
        // sent them one after another.
        if (i <= 3) r.iniciarQuando = [this] { return pedidos().size() >= 3; };
        servico.responder(frases.last(), r);
    }
    // One call covers all three batches; it returns once the seventh sentence has been answered.
    a->interpretarTexto(frases.join(QLatin1Char(' ')));
    QStringList esperado;
    for (const QString& f : frases) esperado << QStringLiteral("nenhum:") + f;
    EXPECT_EQ(eventos, esperado);
    EXPECT_EQ(provedor.ia.maximoSimultaneos(), 3);
    const QList<PedidoHttp> p = pedidos();
    ASSERT_EQ(p.size(), 7);
    // Integer division sorts arrivals into batches: requests 0 to 2 go to set 0, 3 to 5 to set 1
    // and 6 to set 2. Inside a batch the order is free, but a sentence sent before the previous
    // batch was complete could land in the wrong set.
    QList<QSet<QString>> lotes{{}, {}, {}};
    for (int i = 0; i < 7; ++i) lotes[i / 3] << ProvedorIATeste::fraseDoPedido(p[i]);
    EXPECT_EQ(lotes[0], (QSet<QString>{frases[0], frases[1], frases[2]}));
    EXPECT_EQ(lotes[1], (QSet<QString>{frases[3], frases[4], frases[5]}));
    EXPECT_EQ(lotes[2], QSet<QString>{frases[6]});
}

TEST_F(AssistenteAchados, TheCatalogueOfferedIsCutOnlyAboveAHundredKeysOrWithEmbeddings) {
    // 150 names none of whose terms the sentence has: the first 100.
    QList<CDescricao> grande;
    QStringList chaves;
    for (int i = 0; i < 150; ++i) {
        // The number is padded to three digits, giving "Alteracao 000" to "Alteracao 149", so the
        // expected cut ends at "Alteracao 099".
        grande << descricaoAchado(QStringLiteral("Alteracao %1").arg(i, 3, 10, QLatin1Char('0')), QString());
        chaves << grande.last().nome;
    }
    criar(&grande, nullptr, nullptr);
    a->interpretarTexto(QStringLiteral("zzzz qqqq"));
    ASSERT_EQ(pedidos().size(), 1);
    EXPECT_EQ(descricoesOferecidasNoPedido(pedidos()[0]), chaves.mid(0, 100));
    // No regions: a plain string-or-null type, no anyOf (the server checks the node).
    EXPECT_EQ(regioesOferecidasNoPedido(pedidos()[0]), QStringList());
    EXPECT_FALSE(propriedadesAchado(pedidos()[0])
                     .value(QStringLiteral("regiaoDetectada"))
                     .toObject()
                     .contains(QStringLiteral("anyOf")));

    // Above 100 a sentence that names some gets the lexical ranking.
    grande << descricaoAchado(QStringLiteral("Fenestracao"), QStringLiteral("FEN"));
    // The assistant still holds the pointer to the list, which now has 151 entries, so the added
    // name must be seen without building a new assistant. Just one key shares a term with the
    // sentence, and the ranking offers that key alone instead of filling up to 100.
    a->interpretarTexto(QStringLiteral("fenestracao vestibular"));
    ASSERT_EQ(pedidos().size(), 2);
    EXPECT_EQ(descricoesOferecidasNoPedido(pedidos()[1]), QStringList{QStringLiteral("Fenestracao")});

    // 80 keys: all of them, whatever the sentence.
    QList<CDescricao> medio = grande.mid(0, 79);
    // 79 names plus this one make 80. The sentence is the one that cut the longer list to a single
    // key, so the different result comes from the size of the catalogue.
    medio << descricaoAchado(QStringLiteral("Fenestracao"), QStringLiteral("FEN"));
    QStringList todas;
    for (const CDescricao& d : medio) todas << d.nome;
    criar(&medio, nullptr, nullptr);
    a->interpretarTexto(QStringLiteral("fenestracao vestibular"));
    ASSERT_EQ(pedidos().size(), 3);
    EXPECT_EQ(descricoesOferecidasNoPedido(pedidos()[2]), todas);
}

TEST_F(AssistenteAchados, EmbeddingsCutEvenASmallCatalogueAndAFailedCallFallsBackToAllKeys) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    CCacheEmbeddings cache(pasta.filePath(QStringLiteral("descricoes.json")));
    // Two of the six names have a vector. Against the sentence's vector (1, 0), served below,
    // "Carie" gives a dot product of 1 and "Tratamento endodontico" gives 0.6; both have length 1,
    // as 0.36 + 0.64 = 1. That fixes their order in the expected list.
    cache.itens[QStringLiteral("Carie")][QStringLiteral("Carie")] = VetorEmbedding{1.f, 0.f};
    cache.itens[QStringLiteral("Tratamento endodontico")][QStringLiteral("Tratamento endodontico")] =
        VetorEmbedding{0.6f, 0.8f};
    // Answers with as many vectors as texts were asked for, so the reply fits the request whatever
    // the size of the lot.
    provedor.nuvem.roteiroDinamico("/api/v1/Embedding/Lote", [](const PedidoHttp& p) {
        QJsonArray vetores;
        for (int i = 0; i < QJsonDocument::fromJson(p.corpo).object().value(QStringLiteral("textos")).toArray().size();
             ++i)
            vetores << QJsonArray{1.0, 0.0};
        return RespostaRoteiro::json(
            200, QJsonDocument(QJsonObject{{QStringLiteral("vetores"), vetores}}).toJson(QJsonDocument::Compact));
    });
    criar(&descricoes, &regioes, &cache);
    a->interpretarTexto(QStringLiteral("lesao no dente"));
    ASSERT_EQ(pedidos().size(), 1);
    // The similar names, then the lexical ranking's keys not among them.
    EXPECT_EQ(descricoesOferecidasNoPedido(pedidos()[0]),
              (QStringList{QStringLiteral("Carie"), QStringLiteral("Tratamento endodontico"),
                           QStringLiteral("Lesao periapical")}));
    // One embedding call serves the sentence.
    EXPECT_EQ(provedor.nuvem.pedidos("/api/v1/Embedding/Lote").size(), 1);

    // From here the embedding route fails. The chat request must still go out, now with all six
    // names, because a catalogue this small is not cut without embeddings.
    provedor.nuvem.roteiro("/api/v1/Embedding/Lote", RespostaRoteiro::json(500, QByteArray()));
    a->interpretarTexto(QStringLiteral("lesao no dente"));
    ASSERT_EQ(pedidos().size(), 2);
    EXPECT_EQ(descricoesOferecidasNoPedido(pedidos()[1]).size(), descricoes.size());
    // Both calls are in the list, as it is not cleared between them: one "nenhum" each and no
    // "erro" for the failed embedding.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("nenhum:lesao no dente"), QStringLiteral("nenhum:lesao no dente")}))
        << "a failed embedding call says nothing";
}

TEST_F(AssistenteAchados, EveryAnswerMapsBackToTheCatalogueOrReportsItsOwnError) {
    // One scripted reply and the events it must cause, in order. "%1" in an expected text is
    // replaced by the sentence of the case, which is known only inside the loop.
    struct Caso {
        const char* nome;
        RespostaRoteiro resposta;
        QStringList esperado;  ///< a "*" stands for any text
    };
    const auto achados = [](const QJsonArray& l) { return emPedacosAchados(corpoAchados(l)); };
    // The first eight cases cover the mapping to the catalogue, the next two an answer without a
    // usable finding, and the rest errors. In the last case 1100000 blanks exceed the 1048576
    // bytes of 1 MiB; blanks before JSON are legal, so size alone makes that answer invalid.
    const Caso casos[] = {
        {"the tooth in words gives its digits and the region by tooth",
         achados({achadoServico(QStringLiteral("lesao periapical"), QStringLiteral("trinta e quatro"), QJsonValue::Null,
                                QStringLiteral("lesao no trinta e quatro"))}),
         {QStringLiteral("achado:LP|34|D34|lesao no trinta e quatro")}},
        {"a null tooth is empty; the region by its name gives its abbreviation",
         achados({achadoServico(QStringLiteral("Lesao periapical"), QJsonValue::Null,
                                QStringLiteral("mandibula ESQUERDA"))}),
         {QStringLiteral("achado:LP||ME|")}},
        {"the (34) region wins over the answered one",
         achados({achadoServico(QStringLiteral("Lesao periapical"), QStringLiteral(" 34 "),
                                QStringLiteral("Maxila direita"))}),
         {QStringLiteral("achado:LP|34|D34|")}},
        {"a region without abbreviation is named",
         achados({achadoServico(QStringLiteral("Lesao periapical"), QStringLiteral("16"),
                                QStringLiteral("Maxila direita"))}),
         {QStringLiteral("achado:LP|16|Maxila direita|")}},
        {"an unknown region is empty",
         achados({achadoServico(QStringLiteral("Lesao periapical"), QJsonValue::Null, QStringLiteral("Palato"))}),
         {QStringLiteral("achado:LP|||")}},
        {"a description not tied to a tooth empties it and keeps its region",
         achados({achadoServico(QStringLiteral("Reabsorcao ossea generalizada"), QStringLiteral("34"))}),
         {QStringLiteral("achado:ROG||D34|")}},
        {"Carie expands to Carie oclusal, never to Caries",
         achados({achadoServico(QStringLiteral("carie"), QStringLiteral("16"), QJsonValue::Null,
                                QStringLiteral("carie no 16"))}),
         {QStringLiteral("achado:CAR|16||carie no 16"), QStringLiteral("achado:CAROC|16||carie no 16")}},
        {"an empty reference gives the name; teeth go one by one",
         achados({achadoServico(QStringLiteral("Tratamento endodontico"), QStringLiteral("11")),
                  achadoServico(QStringLiteral("Tratamento endodontico"), QStringLiteral("12"))}),
         {QStringLiteral("achado:Tratamento endodontico|11||"), QStringLiteral("achado:Tratamento endodontico|12||")}},
        {"no finding", achados({}), {QStringLiteral("nenhum:%1")}},
        {"a description outside the catalogue",
         achados({achadoServico(QStringLiteral("Fratura radicular"), QStringLiteral("11"))}),
         {QStringLiteral("nenhum:%1")}},
        {"a refusal is only an error",
         emPedacosAchados(R"({"choices":[{"message":{"content":null,"refusal":"nao posso"}}]})"),
         {QStringLiteral("erro:A IA recusou processar esta frase.")}},
        {"401 with its message",
         emPedacosAchados(R"({"error":{"message":"Incorrect API key provided."}})", 401),
         {QStringLiteral("erro:The AI service refused the key (401 Incorrect API key provided.). Check \"AI service "
                         "key\" in Settings > Integration.")}},
        {"an empty 500 gives the network text",
         emPedacosAchados(QByteArray(), 500),
         {QStringLiteral("erro:*server replied*")}},
        {"a cut body", RespostaRoteiro::cortar(R"({"choices":[{"mess)", 400), {QStringLiteral("erro:*")}},
        {"not JSON", emPedacosAchados("nao e json"), {QStringLiteral("erro:Resposta invalida da API da OpenAI.")}},
        {"an error member without message",
         emPedacosAchados(R"({"error":{"code":1}})"),
         {QStringLiteral("erro:Erro desconhecido da API da OpenAI.")}},
        {"no choice",
         emPedacosAchados(R"({"choices":[]})"),
         {QStringLiteral("erro:Resposta da OpenAI sem nenhuma choice.")}},
        {"content not an object",
         emPedacosAchados(corpoEscolha(QStringLiteral("[1,2]"))),
         {QStringLiteral("erro:Nao foi possivel interpretar a resposta estruturada da IA.")}},
        {"an answer above 1 MiB",
         emPedacosAchados(QByteArray(1100000, ' ') + corpoAchados({})),
         {QStringLiteral("erro:Resposta invalida da API da OpenAI.")}},
    };
    int i = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case gets a sentence of its own, so a reply registered for an earlier case cannot
        // answer a later one. The common words "frase numero" are also what the log is searched
        // for at the end.
        const QString frase = QStringLiteral("frase numero %1.").arg(++i);
        servico.responder(frase, caso.resposta);
        eventos.clear();
        a->interpretarTexto(frase);
        // Stops on a different count, because the loop below reads both lists with the same index;
        // the events are printed to show what came instead.
        ASSERT_EQ(eventos.size(), caso.esperado.size()) << eventos.join(QLatin1Char('\n')).toStdString();
        for (int k = 0; k < eventos.size(); ++k) {
            // For the ninth case "nenhum:%1" becomes "nenhum:frase numero 9.".
            const QString e =
                caso.esperado[k].contains(QLatin1String("%1")) ? caso.esperado[k].arg(frase) : caso.esperado[k];
            if (e.contains(QLatin1Char('*'))) {
                // Each "*" stands for at least one character.
                QStringList partes = e.split(QLatin1Char('*'));
                // The fixed parts are escaped so that dots and brackets in a message match
                // themselves.
                for (QString& x : partes) x = QRegularExpression::escape(x);
                // "erro:*server replied*" is matched like ^erro:.+server replied.+$, and "erro:*"
                // like ^erro:.+$, so an error with an empty message would fail.
                const QRegularExpression padrao(QLatin1Char('^') + partes.join(QStringLiteral(".+")) +
                                                QLatin1Char('$'));
                EXPECT_TRUE(padrao.match(eventos[k]).hasMatch()) << eventos[k].toStdString();
            } else {
                EXPECT_EQ(eventos[k], e);
            }
            // Error texts may quote the server's reply, so each event is checked for the key as
            // well.
            EXPECT_FALSE(eventos[k].contains(QLatin1String(ProvedorIATeste::chave())));
        }
    }
    EXPECT_FALSE(textoLog().contains(QStringLiteral("frase numero"))) << "the log never holds the sentence";
    EXPECT_FALSE(textoLog().contains(QLatin1String(ProvedorIATeste::chave())));
}

TEST_F(AssistenteAchados, ASentenceQueuedDuringABatchIsSentAfterIt) {
    // The first batch's answer waits until the second sentence is queued.
    auto enfileirada = std::make_shared<std::atomic<bool>>(false);
    RespostaRoteiro lenta = emPedacosAchados(corpoAchados({}));
    // The lambda holds its own share of the flag, so the flag lives as long as the scripted reply
    // does. It is atomic so that the server may read it while the timer sets it.
    lenta.iniciarQuando = [enfileirada] { return enfileirada->load(); };
    servico.responder(QStringLiteral("Primeira."), lenta);
    bool ocupado = false;
    // The timer fires inside the interpretarTexto call below, which runs events while it waits.
    // The assistant is the timer's context, so the callback would be dropped if it were deleted
    // first.
    QTimer::singleShot(100, a.data(), [&] {
        // Kept in a local because the busy state exists only during the call; after it returns the
        // assistant is idle again.
        ocupado = a->estaProcessando();
        a->interpretarTexto(QStringLiteral("Segunda."));  // only queued: returns at once
        eventos << QStringLiteral("enfileirada");
        *enfileirada = true;
    });
    // This outer call also works through the sentence queued meanwhile, so both answers are
    // recorded before it returns.
    a->interpretarTexto(QStringLiteral("Primeira."));
    EXPECT_TRUE(ocupado);
    // "enfileirada" comes first because the nested call returned without waiting and the reply to
    // "Primeira." was held until the flag was set.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("enfileirada"), QStringLiteral("nenhum:Primeira."),
                                    QStringLiteral("nenhum:Segunda.")}));
    EXPECT_EQ(provedor.ia.maximoSimultaneos(), 1) << "never with the batch in flight";
    EXPECT_EQ(provedor.frasesEnviadas(), (QStringList{QStringLiteral("Primeira."), QStringLiteral("Segunda.")}));
}

TEST_F(AssistenteAchados, OneRequestHeldPastTheBatchLimitIsTheOnlyOneThatTimesOut) {
    // A batch limit the answered two meet on a loaded machine too; the held
    // one is never answered.
    temposAchadosVoz().loteMs = 5000;
    // The middle sentence is the silent one, so the test also shows that the answers on either
    // side of it are not lost when the limit is reached.
    servico.responder(QStringLiteral("segunda."), RespostaRoteiro::mudo());
    servico.responderAchados(QStringLiteral("terceira."), {achadoServico(QStringLiteral("Carie"))});
    a->interpretarTexto(QStringLiteral("primeira. segunda. terceira."));
    // The error takes the place of the second sentence, between the events of the first and the
    // third. The single "Carie" answered for the third expands to CAR and CAROC, both with an
    // empty tooth and region.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("nenhum:primeira."),
                                    QStringLiteral("erro:The AI service did not answer in time. Check the internet "
                                                   "connection and try again."),
                                    QStringLiteral("achado:CAR|||"), QStringLiteral("achado:CAROC|||")}));
    EXPECT_TRUE(esperarDitado([this] { return provedor.ia.conexoesAbertas() == 0; })) << "the held one was aborted";
}

TEST_F(AssistenteAchados, NoKeyOrNoNamedDescriptionIsOneErrorPerBatch) {
    // Two sentences but one event expected: a missing key concerns the whole batch and is not
    // reported for each sentence.
    provedor.darChave(QString());
    a->interpretarTexto(QStringLiteral("uma. duas."));
    EXPECT_EQ(eventos, QStringList{QStringLiteral("erro:No AI service key is configured. Enter it in Settings > "
                                                  "Integration > \"AI service key\".")});
    provedor.darChave(QString::fromLatin1(ProvedorIATeste::chave()));
    eventos.clear();
    // The list is not empty; its one entry has neither name nor reference, which leaves no key to
    // offer.
    QList<CDescricao> vazias{descricaoAchado(QString(), QString())};
    criar(&vazias, &regioes, nullptr);
    a->interpretarTexto(QStringLiteral("uma. duas."));
    EXPECT_EQ(eventos, QStringList{QStringLiteral("erro:Catalogo de descricoes vazio - nada para reconhecer.")});
    // No catalogue at all: nothing is ever interpreted.
    eventos.clear();
    // A null list, unlike a list without names, gives no error event at all.
    criar(nullptr, &regioes, nullptr);
    a->interpretarTexto(QStringLiteral("uma."));
    EXPECT_TRUE(eventos.isEmpty());
    // Requests are counted from the start of the test, so this covers all three situations: none
    // of them reached the service.
    EXPECT_TRUE(pedidos().isEmpty());
}

TEST_F(AssistenteAchados, DeletedWhileABatchWaitsItAbortsTheRepliesDropsTheQueueAndSaysNothing) {
    // The first sentence is never answered, which keeps the batch open. Results are reported in
    // the order of the sentences, so even quick answers to "outra." and "mais." must not have been
    // emitted when the assistant is deleted.
    servico.responder(QStringLiteral("espera."), RespostaRoteiro::mudo());
    // Deleted once the first batch of three is at the service, however long
    // a loaded machine takes to send it; the fourth sentence still waits.
    const auto apagar = quandoValer([this] { return pedidos().size() == 3; }, [this] { delete a.data(); });
    // The assistant is destroyed while this call is still on the stack, and the call must return
    // normally. Afterwards the test touches the QPointer alone, not the object.
    a->interpretarTexto(QStringLiteral("espera. outra. mais. e a quarta."));
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(eventos.isEmpty());
    EXPECT_EQ(pedidos().size(), 3) << "the queued fourth was dropped";
    EXPECT_TRUE(esperarDitado([this] { return provedor.ia.conexoesAbertas() == 0; }));

    // A receiver that deletes it on the first finding gets no second one.
    criar(&descricoes, &regioes, nullptr);
    // "Carie" would give two findings, CAR and then CAROC, so there is a second one to suppress
    // after the deletion.
    servico.responderAchados(QStringLiteral("carie."), {achadoServico(QStringLiteral("Carie"))});
    // Connected after the recorder of criar, so CAR is written down before this slot destroys the
    // sender.
    QObject::connect(a.data(), &VoiceFindingsAssistant::achadoIdentificado, [this] { delete a.data(); });
    a->interpretarTexto(QStringLiteral("carie. outra."));
    EXPECT_TRUE(a.isNull());
    // Neither CAROC nor the "nenhum" of "outra." may follow once the assistant is gone.
    EXPECT_EQ(eventos, QStringList{QStringLiteral("achado:CAR|||")});
}
