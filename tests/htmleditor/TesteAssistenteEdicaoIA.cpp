// The AI report-edit request against the HTTP test server on 127.0.0.1
// playing the chat-completions service with streamed (chunked
// text/event-stream) answers: the request as sent, the stream reader, one
// table of the service's answers with their log lines, the key and the base
// address, and the log's silence about secrets and the document.
#include "app/CConfiguracaoGlobal.h"
#include "htmleditor/AssistenteEdicaoIA.h"
#include "htmleditor/EdicaoIA.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/ServidorHttpTeste.h"
#include "voice/ReconhecimentoFala.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>

using namespace ozra::teste;

namespace {

const char kChaveApp[] = "7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f";
// Distinctive enough to search for: the tests look for this exact text in the request body and in
// the log, where it must not appear.
const char kChaveIA[] = "sk-teste-edicao-9f2b7c";
const char kCaminho[] = "/v1/chat/completions";
const QString kSq = QString(QChar(0x25A0));
// A red square in a span of its own. The request counts it as one marker, and the model gets and
// returns a QUZ_KEEP_VISUAL comment in its place.
const QString kMarcador = QStringLiteral("<span style=\" color:#ff0000;\">") + kSq + QStringLiteral("</span>");
// Its length is checked in the ctx= field of the log line, while its text must never show up
// there.
const QString kContexto = QStringLiteral("Paciente: Ana Teste; CONTEXTO-PRIVADO-4471");

// A paragraph in the editor's full default style. On the way to the service that style is
// shortened to "-qt-p;" and on the way back it is expanded again, so expected documents are built
// with this function and expected requests with the short form.
QString p(const QString& conteudo) {
    return QStringLiteral("<p style=\"") + estiloParagrafoPadrao + QStringLiteral("\">") + conteudo +
           QStringLiteral("</p>");
}
QString documento(const QString& corpo) {
    return QStringLiteral("<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body>") + corpo +
           QStringLiteral("</body></html>");
}

/// One server-sent event of `o`.
QByteArray evento(const QJsonObject& o) {
    // The blank line ends the event. Compact JSON keeps each event on a single data line, and
    // QJsonObject writes its keys in alphabetical order, which the check on the end of the raw
    // text relies on.
    return "data: " + QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n\n";
}
/// A chunk of the answer: the first choice's delta.
QByteArray delta(const QJsonObject& d, const QJsonValue& motivo = QJsonValue::Null) {
    return evento(QJsonObject{
        {QStringLiteral("choices"),
         QJsonArray{QJsonObject{
             {QStringLiteral("index"), 0}, {QStringLiteral("delta"), d}, {QStringLiteral("finish_reason"), motivo}}}}});
}
// The usage comes in an event whose choices array is empty, so the reader must not expect a first
// choice in every event. The four numbers return in the log line as tk_entrada=1200,
// tk_cache=1024, tk_saida=340 and tk_raciocinio=64.
QByteArray usoFinal() {
    return evento(QJsonObject{
        {QStringLiteral("choices"), QJsonArray{}},
        {QStringLiteral("usage"),
         QJsonObject{
             {QStringLiteral("prompt_tokens"), 1200},
             {QStringLiteral("completion_tokens"), 340},
             {QStringLiteral("prompt_tokens_details"), QJsonObject{{QStringLiteral("cached_tokens"), 1024}}},
             {QStringLiteral("completion_tokens_details"), QJsonObject{{QStringLiteral("reasoning_tokens"), 64}}}}}});
}

/// `conteudo` streamed in three content deltas 30 ms apart, then the finish
/// reason, the usage-only event and "[DONE]".
RespostaRoteiro streamDe(const QString& conteudo, const QString& motivo = QStringLiteral("stop")) {
    QList<PedacoResposta> pedacos;
    // Division rounded up: 10 characters give steps of 4 and pieces of 4, 4 and 2. Very short
    // contents can take fewer than three pieces, and empty content sends no delta at all.
    const int passo = qMax(1, (static_cast<int>(conteudo.size()) + 2) / 3);
    // A comment and an event name come first, so every streamed answer also checks that the reader
    // skips lines without data.
    pedacos << PedacoResposta{0, ": keep-alive\n\nevent: message\n"};
    for (int i = 0; i < conteudo.size(); i += passo)
        pedacos << PedacoResposta{30, delta(QJsonObject{{QStringLiteral("content"), conteudo.mid(i, passo)}})};
    pedacos << PedacoResposta{10, delta(QJsonObject{}, motivo)};
    pedacos << PedacoResposta{10, usoFinal() + "data: [DONE]\n\n"};
    return RespostaRoteiro::eventos(pedacos);
}

// An Undefined value leaves its field out, whereas Null would be written as null. This is how a
// case can send an answer that breaks the schema.
QString resposta(const QJsonValue& alterou, const QJsonValue& html, const QJsonValue& comentario) {
    QJsonObject o;
    if (!alterou.isUndefined()) o.insert(QStringLiteral("alterouDocumento"), alterou);
    if (!html.isUndefined()) o.insert(QStringLiteral("htmlEditado"), html);
    if (!comentario.isUndefined()) o.insert(QStringLiteral("comentario"), comentario);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// What one request gave back: the return value, the three output texts and the lengths reported as
// progress.
struct Resultado {
    bool ok = false;
    QString editado, comentario, erro;
    QList<int> progresso;
};

/// The "[AssistenteIA]" lines of a log text.
QStringList linhasAssistente(const QString& log) {
    // Log lines end in CR LF; splitting at that pair leaves no CR at the end, which the endsWith
    // checks need.
    QStringList r;
    for (const QString& l : log.split(QStringLiteral("\r\n")))
        if (l.contains(QLatin1String("[AssistenteIA]"))) r << l;
    return r;
}

struct EdicaoAssistida : ::testing::Test {
    // Members are built in the order declared, so this one, through the comma expression, makes
    // sure the application object exists before the servers and the settings that follow.
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    // Two servers with separate roles: this one, over HTTPS, hands out the remote settings with
    // the key, while ia, over plain HTTP on the loopback address, answers the edit requests.
    ServidorHttpTeste nuvem{ServidorHttpTeste::Protocolo::Https};
    ServidorHttpTeste ia;
    CConfiguracaoGlobal* c = configuracaoNova();
    // The time limits are shared by the whole process. They are saved here and put back in
    // TearDown, so the short values do not reach other tests.
    const int ociosoAnterior = temposEdicaoIA().ociosoMs.load();
    const int totalAnterior = temposEdicaoIA().totalMs.load();

    void SetUp() override {
        ASSERT_TRUE(nuvem.ouvindo());
        ASSERT_TRUE(ia.ouvindo());
        c->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChaveApp), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        base(ia.base());
        c->gravarValor(QStringLiteral("ModeloEdicaoIA"), QString(), false);
        chave(kChaveIA);
        // Short enough for the timeout cases to finish quickly: one second without data and three
        // seconds in all. The error texts in the table quote these as 1s and 3s, so the numbers
        // must change together.
        temposEdicaoIA().ociosoMs = 1000;
        temposEdicaoIA().totalMs = 3000;
    }
    void TearDown() override {
        temposEdicaoIA().ociosoMs = ociosoAnterior;
        temposEdicaoIA().totalMs = totalAnterior;
        // Drops the settings fetched from this fixture's server, which is about to go away, so
        // that a later test does not go on with its key.
        ozra::web::esquecerConfiguracaoRemota();
    }
    void base(const QString& b) {
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), b, false);
        // Run again after each change of the address, so that the new value is in place before the
        // next request.
        prepararServicosFala();
    }
    /// The key the remote settings give (empty: none).
    void chave(const char* k) {
        // The order matters: the new answer is put in place, the remembered settings are dropped,
        // and only then is access prepared again. With the old settings still remembered, the
        // previous key could stay in use.
        nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                      RespostaRoteiro::json(200, QByteArray(R"({"OpenAIApiKey":")") + k + R"("})"));
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
        prepararServicosFala();
    }
    Resultado pedir(const QString& html, bool mesclar = false, const QString& regras = QString(),
                    const QList<QPair<QString, QString>>& historico = {},
                    const QString& instrucao = QStringLiteral("Corrija o texto.")) {
        Resultado r;
        // The outputs start with leftover text. An expectation that one of them is empty therefore
        // proves that the call cleared it, not merely that it left it alone.
        r.editado = r.comentario = r.erro = QStringLiteral("lixo anterior");
        r.ok = solicitarEdicaoIA(html, kContexto, regras, historico, instrucao, mesclar, r.editado, r.comentario,
                                 r.erro, [&r](int n) { r.progresso << n; });
        return r;
    }
    QJsonObject corpoPedido(int i = 0) const {
        const QList<PedidoHttp> ps = ia.pedidos(kCaminho);
        // A request that never arrived gives an empty object, so the test fails on its
        // expectations instead of reading past the end of the list.
        return i < ps.size() ? QJsonDocument::fromJson(ps[i].corpo).object() : QJsonObject();
    }
};

}  // namespace

TEST_F(EdicaoAssistida, RequestCarriesTheKeyTheBodyAndTheSchema) {
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("Ok."))));
    const QString secao = documento(p(QStringLiteral("Dente 11: cárie, 50% & <nada>")));
    // The %1 in the instruction, like the bare percent and ampersand in the section, must reach
    // the service unchanged, so these texts may not pass through a template that fills
    // placeholders.
    const Resultado r = pedir(secao, false, QString(), {}, QStringLiteral("Resuma %1 o laudo."));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();

    const QList<PedidoHttp> ps = ia.pedidos();
    ASSERT_EQ(ps.size(), 1);
    const PedidoHttp& pedido = ps[0];
    EXPECT_EQ(pedido.metodo, QByteArray("POST"));
    EXPECT_EQ(pedido.alvo, QByteArray(kCaminho)) << "nothing in the query, the key least of all";
    EXPECT_EQ(pedido.cabecalhos.value("authorization"), QByteArray("Bearer ") + kChaveIA);
    EXPECT_EQ(pedido.cabecalhos.value("accept"), QByteArray("text/event-stream"));
    EXPECT_EQ(pedido.cabecalhos.value("content-type"), QByteArray("application/json"));
    EXPECT_FALSE(pedido.corpo.contains(kChaveIA));
    EXPECT_FALSE(pedido.corpo.contains("\n  ")) << "compact JSON";

    const QJsonObject corpo = corpoPedido();
    EXPECT_EQ(corpo.value("model").toString(), QStringLiteral("gpt-5.4-mini"));
    // Checked apart from the value: the field has to be a JSON number, not a string of digits.
    EXPECT_TRUE(corpo.value("max_completion_tokens").isDouble());
    EXPECT_EQ(corpo.value("max_completion_tokens").toInt(), 32768);
    EXPECT_EQ(corpo.value("reasoning_effort").toString(), QStringLiteral("low"));
    EXPECT_EQ(corpo.value("stream"), QJsonValue(true));
    EXPECT_EQ(corpo.value("stream_options").toObject(), (QJsonObject{{"include_usage", true}}));
    // The six fields around this check and messages make seven, so any further field added to the
    // request fails here, with the whole body printed.
    EXPECT_EQ(corpo.keys().size(), 7) << QJsonDocument(corpo).toJson().toStdString();

    // The schema written out here on purpose: it is checked as a whole.
    const auto campo = [](const char* tipo, const char* descricao) {
        return QJsonObject{{"type", tipo}, {"description", descricao}};
    };
    // Compared as objects, so the order of keys does not matter but every description does. With
    // strict set, the service wants each property listed as required and no additional ones
    // allowed, so a new field has to be entered in both places.
    const QJsonObject esperado{
        {"type", "json_schema"},
        {"json_schema",
         QJsonObject{
             {"name", "report_edit"},
             {"strict", true},
             {"schema",
              QJsonObject{
                  {"type", "object"},
                  {"properties",
                   QJsonObject{
                       {"alterouDocumento",
                        campo("boolean",
                              "true somente quando o conteudo visivel do documento precisa mudar; false "
                              "quando a mensagem do usuario pedia apenas uma resposta no chat (pergunta, "
                              "resumo, explicacao, analise, cumprimento)")},
                       {"htmlEditado", campo("string",
                                             "Quando alterouDocumento for true, o HTML completo da secao apos a edicao "
                                             "pedida; quando for false, string vazia - nao reemita o documento para "
                                             "dizer que nada mudou")},
                       {"comentario",
                        campo("string",
                              "Resposta ao usuario no chat: se a intencao dele era mudar o documento, uma "
                              "frase curta confirmando o que foi alterado; se a intencao era so uma "
                              "resposta (pergunta, resumo, explicacao, analise), a resposta completa a "
                              "essa pergunta, sem inserir esse conteudo no documento")}}},
                  {"required", QJsonArray{"alterouDocumento", "htmlEditado", "comentario"}},
                  {"additionalProperties", false}}}}}};
    EXPECT_EQ(corpo.value("response_format").toObject(), esperado);

    const QJsonArray mensagens = corpo.value("messages").toArray();
    ASSERT_EQ(mensagens.size(), 2);
    EXPECT_EQ(mensagens[0].toObject().value("role").toString(), QStringLiteral("system"));
    EXPECT_EQ(mensagens[0].toObject().value("content").toString(), promptSistemaEdicaoIA())
        << "no block without an element, a merge or rules";
    // The user message in its fixed order: context, section, instruction. Only the paragraph
    // remains of the section: the html, head and body around it are gone and its style is down to
    // the short form.
    EXPECT_EQ(mensagens[1].toObject(),
              (QJsonObject{{"role", "user"},
                           {"content", QStringLiteral("Dados do atendimento e contexto:\n") + kContexto +
                                           QStringLiteral("\n\nHTML atual da secao do documento (edite a partir "
                                                          "deste estado):\n") +
                                           QStringLiteral("<p style=\"-qt-p;\">Dente 11: cárie, 50% & <nada></p>") +
                                           QStringLiteral("\n\nInstrucao do usuario: Resuma %1 o laudo.")}}));
}

TEST_F(EdicaoAssistida, SystemPromptKeepsItsSentencesAndAddsOnlyTheBlocksDue) {
    const QString prompt = promptSistemaEdicaoIA();
    for (const char* frase :
         {"Você é um assistente que ajuda um profissional a escrever e editar laudos odontológicos/radiológicos em "
          "português, dentro do editor de documentos do Ozra.",
          "Na dúvida entre as duas, prefira não alterar o documento e responder no chat, deixando claro que pode "
          "editar se for isso que o usuário quis dizer.",
          "\"vou ditar agora\"", "PROTOCOLO DE ELABORAÇÃO DO LAUDO", "'ANATOMIA E VARIAÇÕES DE NORMALIDADE'",
          "'ALTERAÇÕES E OUTROS ACHADOS'", "'IMPRESSÕES DIAGNÓSTICAS'", "style=\"-qt-p;\"", "'alterouDocumento'",
          "'htmlEditado'", "'comentario'"})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(frase))) << frase;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("Você é")));
    // indexOf gives -1 for a missing text, which would count as coming first. The loop above has
    // already shown that these three are present, so the comparisons really test their order.
    EXPECT_LT(prompt.indexOf(QStringLiteral("Na dúvida")), prompt.indexOf(QStringLiteral("vou ditar agora")));
    EXPECT_LT(prompt.indexOf(QStringLiteral("vou ditar agora")), prompt.indexOf(QStringLiteral("PROTOCOLO")));

    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("Ok."))));
    const QList<QPair<QString, QString>> historico{{"user", "primeira pergunta"},
                                                   {"assistant", "primeira resposta"},
                                                   {"user", "segunda"},
                                                   {"assistant", "segunda resposta %1"}};
    // One marker in the first paragraph and one image in the second: two protected elements, and
    // in merge mode two blocks of findings. The log line must give the same counts.
    const QString secao =
        documento(p(QStringLiteral("11 ") + kMarcador) + p(QStringLiteral("<img src=\"a.png\" /> 12")));
    ASSERT_TRUE(pedir(secao, true, QStringLiteral("  Use sempre CAIXA ALTA. %1  "), historico).ok);
    const QJsonArray ms = corpoPedido().value("messages").toArray();
    // The system message comes first and the new instruction last, with the history between them
    // in its own order; hence the two extra messages and the offset of one in the loop.
    ASSERT_EQ(ms.size(), historico.size() + 2);
    for (int i = 0; i < historico.size(); ++i)
        EXPECT_EQ(ms[i + 1].toObject(), (QJsonObject{{"role", historico[i].first}, {"content", historico[i].second}}));
    EXPECT_EQ(ms.last().toObject().value("role").toString(), QStringLiteral("user"));
    const QString sistema = ms[0].toObject().value("content").toString();
    ASSERT_TRUE(sistema.startsWith(prompt + QStringLiteral("\n\nELEMENTOS VISUAIS PROTEGIDOS: o HTML atual contém 2 "
                                                           "imagem(ns) ou marcador(es)")));
    EXPECT_TRUE(sistema.contains(QStringLiteral("\n\nMESCLAGEM DO PIVEX COM O LAUDO POR VOZ: esta é a chamada")));
    EXPECT_TRUE(sistema.contains(QStringLiteral("Há 2 bloco(s) de achados-base ancorado(s)")));
    // The rules go in without the blanks around them and with their %1 intact. What remains is 25
    // characters long, the number the log line gives as regras_modelo.
    EXPECT_TRUE(sistema.endsWith(
        QStringLiteral("\n\nREGRAS ESPECIFICAS DO MODELO DE DOCUMENTO (instrucoes de alta prioridade):\nAs regras "
                       "abaixo foram configuradas pelo autor deste modelo. Siga-as sempre que nao entrarem em "
                       "conflito com as regras gerais de seguranca e veracidade clinica.\n--- INICIO DAS REGRAS DO "
                       "MODELO ---\nUse sempre CAIXA ALTA. %1\n--- FIM DAS REGRAS DO MODELO ---")));
    EXPECT_LT(sistema.indexOf(QStringLiteral("ELEMENTOS VISUAIS")), sistema.indexOf(QStringLiteral("MESCLAGEM")));

    // Merge mode without findings still says how many (none); no visual block.
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("Ok."))));
    // A paragraph holding only a non-breaking space is no finding, so the merge block is added
    // with a count of 0.
    ASSERT_TRUE(pedir(documento(QStringLiteral("<p>&nbsp;</p>")), true).ok);
    const QString segundo = corpoPedido(1).value("messages").toArray()[0].toObject().value("content").toString();
    EXPECT_FALSE(segundo.contains(QStringLiteral("ELEMENTOS VISUAIS")));
    EXPECT_TRUE(segundo.contains(QStringLiteral("Há 0 bloco(s)")));
    EXPECT_FALSE(segundo.contains(QStringLiteral("REGRAS ESPECIFICAS")));

    // The log may also hold lines of earlier tests, so the two requests made here are found by
    // counting from the end. html_orig is the length of the section as passed in, before its style
    // is shortened.
    const QStringList linhas = linhasAssistente(textoLog());
    ASSERT_GE(linhas.size(), 2);
    EXPECT_TRUE(linhas[linhas.size() - 2].contains(QStringLiteral(" system=%1 ").arg(sistema.size())));
    EXPECT_TRUE(linhas[linhas.size() - 2].contains(
        QStringLiteral(" regras_modelo=25 imagens=1 marcadores=1 achados_base=2 mescla=sim html_orig=%1 ")
            .arg(secao.size())));
    EXPECT_TRUE(linhas.last().contains(QStringLiteral(" system=%1 ").arg(segundo.size())));
}

TEST_F(EdicaoAssistida, ModelNameIsASetting) {
    // A model name with %2 in it checks that the log line is not filled in by successive
    // replacements, which would put another value inside the name. The empty setting written by
    // SetUp gives the default model instead.
    c->gravarValor(QStringLiteral("ModeloEdicaoIA"), QStringLiteral("modelo-%2-teste"), false);
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("Ok."))));
    ASSERT_TRUE(pedir(documento(p(QStringLiteral("x")))).ok);
    EXPECT_EQ(corpoPedido().value("model").toString(), QStringLiteral("modelo-%2-teste"));
    EXPECT_TRUE(linhasAssistente(textoLog())
                    .last()
                    .contains(QStringLiteral("  [AssistenteIA] modelo=modelo-%2-teste system=")));
}

TEST(LeitorStreamChat, ReadsOnlyCompleteDataLines) {
    QList<int> progresso;
    LeitorStreamChat l([&progresso](int n) { progresso << n; });
    const QByteArray a = delta(QJsonObject{{"content", QStringLiteral("olá ")}});
    // A line split across two chunks, CR LF line ends, comments, event
    // names, blank lines and "[DONE]".
    l.processarBloco(": comentario\r\nevent: message\r\n\r\n" + a.left(11));
    // The first 11 bytes end in the middle of a key, after data: {"cho, so nothing can be read
    // yet. The reader must hold on to them until the rest of the line comes with the next block.
    EXPECT_TRUE(l.conteudo.isEmpty());
    l.processarBloco(a.mid(11).replace("\n", "\r\n"));
    EXPECT_EQ(l.conteudo, QStringLiteral("olá "));
    // None of these lines may change anything: the end mark with extra blanks, data with nothing
    // after it, text that is not JSON, and JSON that is an array instead of an object.
    l.processarBloco("data:   [DONE]  \n\ndata:\ndata: nao e json\ndata: [1,2]\n");
    // A refusal comes with a null content, which must add nothing to the text gathered so far.
    l.processarBloco(delta(QJsonObject{{"refusal", "nao posso"}, {"content", QJsonValue::Null}}));
    l.processarBloco(delta(QJsonObject{}, "stop"));
    l.processarBloco(delta(QJsonObject{}, ""));
    EXPECT_EQ(l.recusa, QStringLiteral("nao posso"));
    EXPECT_EQ(l.motivoFim, QStringLiteral("stop")) << "an empty finish reason keeps the last one";
    l.processarBloco(usoFinal());
    EXPECT_EQ(l.uso.value("prompt_tokens").toInt(), 1200);
    EXPECT_EQ(l.conteudo, QStringLiteral("olá "));
    // The last line without its line feed is never read.
    l.processarBloco(delta(QJsonObject{{"content", "fim"}}).trimmed());
    EXPECT_EQ(l.conteudo, QStringLiteral("olá "));
    EXPECT_TRUE(l.bruto.endsWith("\"fim\"},\"finish_reason\":null,\"index\":0}]}"));
    EXPECT_TRUE(progresso.isEmpty());

    // Progress at most once per 200 characters, with the length reached.
    const QString cem(100, QLatin1Char('x'));
    // The line feed in front completes the pending event, adding "fim" to "olá " for 7 characters.
    // The five deltas then reach 107, 207, 307, 407 and 507. Reports come at 207, the first length
    // 200 past the start, and at 407, 200 further on; 507 is only 100 past the last report.
    for (int i = 0; i < 5; ++i) l.processarBloco("\n" + delta(QJsonObject{{"content", cem}}));
    EXPECT_EQ(l.conteudo.size(), 4 + 3 + 500);
    EXPECT_EQ(progresso, (QList<int>{207, 407}));
}

TEST(LeitorStreamChat, StopsKeepingBeyondItsLimit) {
    LeitorStreamChat l;
    const QByteArray grande(static_cast<int>(LeitorStreamChat::kLimiteBrutoStream / 2), ' ');
    l.processarBloco(grande);
    EXPECT_FALSE(l.excedeu);
    // Two halves and one byte more pass the limit. The block that would do so is refused as a
    // whole, not kept up to the limit, so the raw text stays at the size of the first half. The
    // blanks contain no line feed, so the pending line has to be bounded as well.
    l.processarBloco(grande + "x");
    EXPECT_TRUE(l.excedeu);
    EXPECT_EQ(l.bruto.size(), grande.size());
    EXPECT_LE(l.linha.size(), grande.size());
}

// Every kind of answer: what comes back, and the one log line it writes.
TEST_F(EdicaoAssistida, OneTableOfTheServicesAnswers) {
    const QString secao = documento(p(QStringLiteral("antigo ") + kMarcador));
    const QString ilegivel = QStringLiteral("Nao foi possivel interpretar a resposta estruturada da IA.");
    // What the model should return: the short style and a comment holding the marker's place. The
    // caller must get the full style, the document wrapper and the marker itself.
    const QString editado = QStringLiteral("<p style=\"-qt-p;\">novo texto <!--QUZ_KEEP_VISUAL_0--></p>");
    // servico is a function so that each answer is built when its case runs. sufixo is the end of
    // the log line, the part that differs with the outcome.
    struct Caso {
        const char* nome;
        std::function<RespostaRoteiro()> servico;
        bool ok;
        QString htmlEditado, comentario, erro, sufixo;
    };
    // The stream stops halfway through an event and without the last block of the chunked body, so
    // the network layer sees an unfinished transfer rather than a normal end.
    const auto cortado = [] {
        RespostaRoteiro r = RespostaRoteiro::eventos(
            {{0, delta(QJsonObject{{"content", "{\"alterouDocumento\":true,"}})}, {20, "data: {\"choices\":[{\"del"}});
        r.semBlocoFinal = true;
        return r;
    };
    const auto mudo = [] {
        RespostaRoteiro r = RespostaRoteiro::eventos({{0, ": ok\n\n"}});
        r.calarNoFim = true;
        return r;
    };
    // Data every 250 ms keeps the one-second idle limit from being reached, so only the limit on
    // the whole answer can end this request.
    const auto tagarela = [] {
        RespostaRoteiro r = RespostaRoteiro::eventos({{0, ": ping\n\n"}, {250, ": ping\n\n"}});
        r.repetirUltimo = true;
        return r;
    };
    // A marker the model lost is put back at the start of the paragraph and counted as restored.
    // The length finish reason rejects an answer even when its JSON is complete. An edit with
    // blank HTML fails but still hands over the comment.
    const Caso casos[] = {
        {"a good edit", [&] { return streamDe(resposta(true, editado, QStringLiteral("Texto alterado."))); }, true,
         documento(p(QStringLiteral("novo texto ") + kMarcador)), QStringLiteral("Texto alterado."), QString(),
         QStringLiteral(" alterou=sim restaurados_visuais=0 restaurados_blocos=0")},
        {"an edit that lost its marker", [&] { return streamDe(resposta(true, "<p>sem marca</p>", "Ok.")); }, true,
         documento(p(kMarcador + QStringLiteral("sem marca"))), QStringLiteral("Ok."), QString(),
         QStringLiteral(" alterou=sim restaurados_visuais=1 restaurados_blocos=0")},
        {"a chat-only reply", [&] { return streamDe(resposta(false, "", "O laudo cita o dente 11.")); }, true,
         QString(), QStringLiteral("O laudo cita o dente 11."), QString(),
         QStringLiteral(" alterou=nao restaurados_visuais=0 restaurados_blocos=0")},
        {"a refusal",
         [] {
             return RespostaRoteiro::eventos(
                 {{0, delta(QJsonObject{{"refusal", "I can't help with that."}})}, {10, delta(QJsonObject{}, "stop")}});
         },
         false, QString(), QString(), QStringLiteral("A IA recusou processar esta instrucao."),
         QStringLiteral(" erro=recusa")},
        {"finish reason length with complete JSON",
         [&] { return streamDe(resposta(true, editado, "Ok."), QStringLiteral("length")); }, false, QString(),
         QString(), QStringLiteral("A resposta da IA foi truncada por limite de tokens."),
         QStringLiteral(" erro=truncada")},
        {"content that is not JSON", [] { return streamDe(QStringLiteral("Claro! Aqui está o laudo.")); }, false,
         QString(), QString(), ilegivel, QStringLiteral(" erro=") + ilegivel},
        {"a schema mismatch", [] { return streamDe(resposta(QStringLiteral("yes"), 5, QJsonValue::Undefined)); }, false,
         QString(), QString(), ilegivel, QStringLiteral(" erro=") + ilegivel},
        {"an edit with empty HTML", [] { return streamDe(resposta(true, "  ", "Feito.")); }, false, QString(),
         QStringLiteral("Feito."), QStringLiteral("A IA indicou uma edicao no documento mas nao devolveu o HTML."),
         QStringLiteral(" erro=html vazio")},
        {"neither an edit nor a reply", [] { return streamDe(resposta(false, "", " \n ")); }, false, QString(),
         QStringLiteral(" \n "), ilegivel, QStringLiteral(" erro=resposta vazia")},
        {"a 401 with the service's message",
         [] {
             // The service's message repeats the key; both the error given to the caller and the
             // log line must carry *** in its place.
             return RespostaRoteiro::json(401, QByteArray(R"({"error":{"message":"Incorrect API key provided: )") +
                                                   kChaveIA + R"(.","type":"invalid_request_error"}})");
         },
         false, QString(), QString(), QStringLiteral("Incorrect API key provided: ***."),
         QStringLiteral(" erro=Incorrect API key provided: ***.")},
        {"a 200 whose body is an error object",
         [] { return RespostaRoteiro::json(200, R"({"error":{"message":"Modelo indisponivel."}})"); }, false, QString(),
         QString(), QStringLiteral("Modelo indisponivel."), QStringLiteral(" erro=Modelo indisponivel.")},
        // The network layer's own text for a chunked body that stops short.
        {"the stream cut mid-event", cortado, false, QString(), QString(), QStringLiteral("Connection closed"),
         QStringLiteral(" erro=Connection closed")},
        {"headers then silence", mudo, false, QString(), QString(),
         QStringLiteral("Tempo limite excedido: a IA ficou 1s sem responder."),
         QStringLiteral(" erro=Tempo limite excedido: a IA ficou 1s sem responder.")},
        {"a comment every quarter second past the total", tagarela, false, QString(), QString(),
         QStringLiteral("Tempo limite excedido: a resposta da IA passou de 3s."),
         QStringLiteral(" erro=Tempo limite excedido: a resposta da IA passou de 3s.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ia.roteiro(kCaminho, caso.servico());
        // The server's request list and the log grow from case to case, so each case is measured
        // against the counts taken just before it.
        const int pedidosAntes = static_cast<int>(ia.pedidos(kCaminho).size());
        const int linhasAntes = static_cast<int>(linhasAssistente(textoLog()).size());
        const Resultado r = pedir(secao);
        EXPECT_EQ(ia.pedidos(kCaminho).size(), pedidosAntes + 1) << "no retries";
        EXPECT_EQ(r.ok, caso.ok);
        EXPECT_EQ(r.editado, caso.htmlEditado);
        EXPECT_EQ(r.comentario, caso.comentario);
        const QStringList linhas = linhasAssistente(textoLog());
        ASSERT_EQ(linhas.size(), linhasAntes + 1);
        const QString linha = linhas.last();
        EXPECT_EQ(r.erro, caso.erro);
        EXPECT_TRUE(linha.endsWith(caso.sufixo)) << linha.toStdString();
        // The fixed part of the line must be there for failures too. Token counts may be any
        // number, since an answer that broke off never delivered its usage; the lengths of the
        // section and the context are known and are matched exactly.
        EXPECT_TRUE(QRegularExpression(
                        QStringLiteral("\\[AssistenteIA\\] modelo=gpt-5\\.4-mini system=\\d+ regras_modelo=0 imagens=0 "
                                       "marcadores=1 achados_base=0 mescla=nao html_orig=%1 html_env=\\d+ base64=nao "
                                       "ctx=%2 ms=\\d+ tk_entrada=\\d+ tk_cache=\\d+ tk_saida=\\d+ tk_raciocinio=\\d+ "
                                       "resp=\\d+ ")
                            .arg(secao.size())
                            .arg(kContexto.size()))
                        .match(linha)
                        .hasMatch())
            << linha.toStdString();
        if (caso.ok) {
            EXPECT_TRUE(linha.contains(QStringLiteral(" tk_entrada=1200 tk_cache=1024 tk_saida=340 tk_raciocinio=64 ")))
                << "the usage-only last event";
        }
    }
    // Read after the whole table, so the outcomes above are all covered: neither the section's
    // words, nor the context, nor the text the model wrote may be in the log, which records only
    // lengths and counts.
    const QString log = textoLog();
    EXPECT_FALSE(log.contains(QLatin1String(kChaveIA)));
    EXPECT_FALSE(log.contains(QStringLiteral("antigo")));
    EXPECT_FALSE(log.contains(QStringLiteral("CONTEXTO-PRIVADO")));
    EXPECT_FALSE(log.contains(QStringLiteral("novo texto")));
}

TEST_F(EdicaoAssistida, ServerErrorWithoutJsonGivesTheNetworkLayersText) {
    // An HTML error page holds no message to extract, so the caller gets the network layer's text
    // with the status reason, and the page's own words stay out.
    ia.roteiro(kCaminho, RespostaRoteiro::texto(500, "<html><body><h1>Erro interno</h1></body></html>", "text/html"));
    const Resultado r = pedir(documento(p(QStringLiteral("x"))));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.editado.isEmpty());
    EXPECT_TRUE(r.erro.contains(QStringLiteral("Internal Server Error"))) << r.erro.toStdString();
    EXPECT_FALSE(r.erro.contains(QStringLiteral("Erro interno")));
    EXPECT_TRUE(linhasAssistente(textoLog()).last().endsWith(QStringLiteral(" erro=") + r.erro));
}

TEST_F(EdicaoAssistida, RedirectIsNotFollowed) {
    // A 307 asks for the same method and body to be sent again, so following it would pass the
    // document on to another address. The second script would answer with a good edit, so a
    // followed redirect would show up as success.
    ia.roteiro(kCaminho, RespostaRoteiro::redirecionar(307, ia.base().toUtf8() + "outro"));
    ia.roteiro("/outro", streamDe(resposta(true, "<p>desviado</p>", "Ok.")));
    const Resultado r = pedir(documento(p(QStringLiteral("x"))));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.editado.isEmpty());
    EXPECT_TRUE(ia.pedidos("/outro").isEmpty());
}

TEST_F(EdicaoAssistida, ProgressIsReportedWhileTheAnswerStreams) {
    // With 450 letters the JSON answer is 509 characters long, sent as 170, 170 and 169. The
    // lengths reached are 170, 340 and 509, and 340 is the first at or past the 200 needed for a
    // report.
    const QString longo = QString(450, QLatin1Char('a'));
    ia.roteiro(kCaminho, streamDe(resposta(false, "", longo)));
    const Resultado r = pedir(documento(p(QStringLiteral("x"))));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    ASSERT_FALSE(r.progresso.isEmpty());
    for (int i = 1; i < r.progresso.size(); ++i) EXPECT_GE(r.progresso[i] - r.progresso[i - 1], 200);
    EXPECT_GE(r.progresso.first(), 200);
}

TEST_F(EdicaoAssistida, WithoutAKeyNothingIsSentNorLogged) {
    chave("");
    // A good answer is ready, so if the request were sent despite the missing key, the call would
    // succeed and the test would notice.
    ia.roteiro(kCaminho, streamDe(resposta(false, "", "Ok.")));
    const int linhasAntes = static_cast<int>(linhasAssistente(textoLog()).size());
    const Resultado r = pedir(documento(p(QStringLiteral("x"))));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erro, QStringLiteral(
                          "No AI service key is configured. Enter it in Settings > Integration > \"AI service key\"."));
    EXPECT_TRUE(r.editado.isEmpty());
    EXPECT_TRUE(r.comentario.isEmpty());
    EXPECT_TRUE(ia.pedidos().isEmpty());
    EXPECT_EQ(linhasAssistente(textoLog()).size(), linhasAntes);
}

TEST_F(EdicaoAssistida, OnlyHttpsOrLoopbackBasesReceiveTheKey) {
    // Scripted once for all bases below: a request that slipped through would get a good answer
    // and be counted.
    ia.roteiro(kCaminho, streamDe(resposta(false, "", "Ok.")));
    // 0.0.0.0 reaches this machine's servers on Linux, so a request that
    // went out would arrive here.
    for (const QString& b : {QStringLiteral("http://0.0.0.0:%1").arg(ia.porta()),
                             QStringLiteral("http://exemplo.invalid:%1").arg(ia.porta()),
                             QStringLiteral("ftp://127.0.0.1:%1").arg(ia.porta())}) {
        SCOPED_TRACE(b.toStdString());
        base(b);
        const Resultado r = pedir(documento(p(QStringLiteral("x"))));
        EXPECT_FALSE(r.ok);
        // A refused address gives the same message as a missing one. Unlike a missing key, it does
        // write a log line.
        EXPECT_EQ(r.erro, QStringLiteral("Endereco do servico de IA nao configurado (EnderecoServicoIA)."));
        EXPECT_TRUE(linhasAssistente(textoLog()).last().endsWith(QStringLiteral(" erro=") + r.erro));
    }
    // Counted before the accepted base is tried, so this zero covers all three refused ones. The
    // request after it shows that the same key and script do work once the address is a loopback
    // one, so it was the address that stopped the others.
    EXPECT_TRUE(ia.pedidos().isEmpty());
    base(ia.base());
    EXPECT_TRUE(pedir(documento(p(QStringLiteral("x")))).ok);
    EXPECT_EQ(ia.pedidos().size(), 1);
}
