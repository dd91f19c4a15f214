// The AI chat panel in the generated-document window: the window opened with
// a factory that builds the panel, the chat-completions service played by the
// HTTP test server on 127.0.0.1 (the key from the test cloud), the real
// controls found by object name, the section read back as plain text, the
// rules files remembered in a temporary window-geometry file, and a
// screenshot with bubbles in each language.
#include "ApoioEditor.h"
#include "EditorSimples.h"
#include "app/CConfiguracaoGlobal.h"
#include "htmleditor/AssistenteEdicaoIA.h"
#include "htmleditor/ui/GeneratedDocumentWindow.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "htmleditor/ui/ReportAIChatPanel.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/Espera.h"
#include "support/PacotesTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "voice/ReconhecimentoFala.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

using namespace htmleditor;
using namespace ozra::teste;

namespace {

// SetUp pastes this value straight into the JSON text that `nuvem` returns, so it has to stay free
// of quotes and backslashes.
const char kChaveIA[] = "sk-teste-painel-3a9d";
// Used both to script `ia` and to filter its recorded requests in pedidos(), so the count and the
// scripted route always mean the same path.
const char kCaminho[] = "/v1/chat/completions";

// One server-sent event: a `data:` line closed by a blank line. The compact form matters because
// indented JSON would spread over several lines, and the lines after the first would lack the
// `data:` prefix.
QByteArray evento(const QJsonObject& o) {
    return "data: " + QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n\n";
}
// An empty `conteudo` gives an empty delta object instead of an empty string, which is how the
// closing event carries a finish reason without any text. The reason stays JSON null for the
// events before it.
QByteArray delta(const QString& conteudo, const QJsonValue& motivo = QJsonValue::Null) {
    QJsonObject d;
    if (!conteudo.isEmpty()) d.insert(QStringLiteral("content"), conteudo);
    return evento(QJsonObject{
        {QStringLiteral("choices"),
         QJsonArray{QJsonObject{
             {QStringLiteral("index"), 0}, {QStringLiteral("delta"), d}, {QStringLiteral("finish_reason"), motivo}}}}});
}
// Gives the answer as JSON text, not as an object, because delta() puts it as a string inside
// another JSON document. A quote in `html` is therefore escaped twice on the wire.
QString resposta(bool alterou, const QString& html, const QString& comentario) {
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("alterouDocumento"), alterou},
                                                       {QStringLiteral("htmlEditado"), html},
                                                       {QStringLiteral("comentario"), comentario}})
                                 .toJson(QJsonDocument::Compact));
}
/// The structured answer in two content deltas, the first after `atrasoMs`
/// and holding `primeiro` characters, the second `pausaMs` later.
RespostaRoteiro streamDe(const QString& conteudo, int atrasoMs = 0, int primeiro = -1, int pausaMs = 20,
                         const QString& motivo = QStringLiteral("stop")) {
    // A negative `primeiro` halves the text: 31 characters are cut into 15 and 16. The cut usually
    // falls inside the JSON, so the first piece cannot be parsed alone and the panel has to join
    // both before reading them.
    const int corte = primeiro < 0 ? static_cast<int>(conteudo.size()) / 2 : primeiro;
    // The stream opens with a comment line, which a reader of server-sent events must skip, and
    // ends with an empty delta holding `motivo`, followed by the [DONE] mark. Passing another
    // `motivo`, such as "length", changes how the same text has to be judged.
    return RespostaRoteiro::eventos({{atrasoMs, ": keep-alive\n\n" + delta(conteudo.left(corte))},
                                     {pausaMs, delta(conteudo.mid(corte))},
                                     {10, delta(QString(), motivo) + "data: [DONE]\n\n"}});
}
// The usual successful edit: `corpo` becomes one paragraph, so a test can compare the section's
// plain text with `corpo` itself. `corpo` goes in as HTML and is not escaped.
RespostaRoteiro edicao(const QString& corpo, const QString& comentario, int atrasoMs = 0) {
    return streamDe(resposta(true, QStringLiteral("<p>") + corpo + QStringLiteral("</p>"), comentario), atrasoMs);
}

/// The window's base folder, the AI service and the key, the scripted user.
struct PainelIA : ::testing::Test {
    // Fixes English for the labels and status texts that the tests compare word for word.
    // BubblesInEachLanguage puts its own Idioma over this one for each round.
    Idioma idioma{"en-US"};
    RoteiroInstalado r;
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste nuvem{ServidorHttpTeste::Protocolo::Https};
    ServidorHttpTeste ia;
    // Has to be declared before `baseAntes` and `dadosAntes`, whose initialisers read through it;
    // members are initialised in the order of declaration.
    CConfiguracaoGlobal* c = configuracaoNova();
    QTemporaryDir pasta;
    // The folders and the two time limits are saved while the fixture is being built, before SetUp
    // changes them, so TearDown can put the earlier values back even when SetUp stops at an
    // ASSERT.
    QString baseAntes = c->pastaBase;
    QString dadosAntes = c->pastaDados;
    const int ociosoAnterior = temposEdicaoIA().ociosoMs.load();
    const int totalAnterior = temposEdicaoIA().totalMs.load();
    // What the next abrir() hands to the panel. A test that needs a transcription, template rules
    // or another context has to set them here before it opens the window.
    DadosPainelIA dados;

    // The servers have to be listening before their base addresses are written to the settings. If
    // an ASSERT here fails, googletest skips the test body but still runs TearDown, so the
    // clean-up must cope with a window that was not opened.
    void SetUp() override {
        ASSERT_TRUE(nuvem.ouvindo());
        ASSERT_TRUE(ia.ouvindo());
        c->pastaBase = pasta.path();
        c->pastaDados = pasta.path() + QStringLiteral("/dados/");
        QDir().mkpath(c->pastaDados);
        c->gravarValor(QStringLiteral("chaveAplicativo"), QStringLiteral("7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f"), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), ia.base(), false);
        nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                      RespostaRoteiro::json(200, QByteArray(R"({"OpenAIApiKey":")") + kChaveIA + R"("})"));
        // Run here and again in TearDown, so that the remote settings read by one test do not
        // carry over to the next, whose `nuvem` is a different server.
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
        prepararServicosFala();
        // The idle limit is below the total one, so a server that falls silent at once hits the
        // idle limit first, and the expected message says "3s". Scripted pauses have to stay well
        // under 3000 ms; the longest one here is 1400.
        temposEdicaoIA().ociosoMs = 3000;
        temposEdicaoIA().totalMs = 6000;
        dados.contexto = QStringLiteral("Paciente: Ana Teste");
    }
    void TearDown() override {
        fechar();
        temposEdicaoIA().ociosoMs = ociosoAnterior;
        temposEdicaoIA().totalMs = totalAnterior;
        ozra::web::esquecerConfiguracaoRemota();
        c->pastaBase = baseAntes;
        c->pastaDados = dadosAntes;
    }
    // Does nothing when no window is open, so TearDown can call it after tests that closed the
    // window themselves or did not open one. The "no" is queued before close() because the
    // question about unsaved text would come up inside that call. The short wait then runs the
    // event loop so the closing can finish.
    void fechar() {
        if (QWidget* w = currentGeneratedDocumentWindow()) {
            r.roteiro.responder(CInteracaoUsuario::Nao);
            w->close();
            QTest::qWait(30);
        }
    }
    /// Opens the window with the panel factory and waits for the dock.
    void abrir(const QString& caminho = QString()) {
        // The path is overwritten on each call, so abrir() without an argument opens with no
        // document even after an earlier call gave one. The other fields of `dados` carry over to
        // the next opening.
        dados.documento = caminho;
        // The factory keeps its own copy, so it does not depend on the fixture's `dados` at the
        // moment it is called.
        const DadosPainelIA d = dados;
        const PanelFactory fabrica = [d](QWidget* pai, QObject* editor) -> QWidget* {
            return montarPainelIA(pai, editor, d);
        };
        ASSERT_EQ(openGeneratedDocumentEditor(nullptr, QString(), {}, {}, true, {}, fabrica, pasta.path(), {}, caminho),
                  0);
        // The dock is not taken for granted when the open call returns, so the panel is polled
        // for. painel() gives null until then, which is why it tests for the window and the others
        // below do not.
        ASSERT_TRUE(esperarAte([] { return painel() != nullptr; })) << "the panel's dock never came";
        // Makes the body the active section, the one whose text goes out with an instruction and
        // receives the edit.
        corpo()->setFocus();
        QTest::qWait(10);
    }
    // This and the finders below are static so that lambdas without a capture can call them, as
    // the wait in abrir() and the table of interruptions further down do. Apart from painel(),
    // those that look inside the window need it open.
    static QMainWindow* janela() { return qobject_cast<QMainWindow*>(currentGeneratedDocumentWindow()); }
    static HtmlEditorWidget* editor() { return janela()->findChild<HtmlEditorWidget*>(); }
    static ReportAIChatPanel* painel() {
        return janela() ? janela()->findChild<ReportAIChatPanel*>(QStringLiteral("reportAIChatPanel")) : nullptr;
    }
    // Searched again on each call instead of being kept, so the result follows the card that
    // cartaoNoPalco() gives at that moment. A pointer held across a change of page could belong to
    // another card.
    static HtmlTextEdit* secao(const char* nome) {
        return cartaoNoPalco(*editor())->findChild<HtmlTextEdit*>(QLatin1String(nome));
    }
    static HtmlTextEdit* corpo() { return secao("bodyEdit"); }
    // Finds a control of the panel by object name and type; a wrong name or type gives null. The
    // object names are therefore part of what the tests rely on, and renaming one in the panel
    // breaks them.
    template <class T>
    static T* controle(const char* nome) {
        return painel()->findChild<T*>(QLatin1String(nome));
    }
    static QPlainTextEdit* entrada() { return controle<QPlainTextEdit>("aiChatInput"); }
    static QPushButton* enviar() { return controle<QPushButton>("aiChatSendButton"); }
    static QLabel* status() { return controle<QLabel>("aiChatStatus"); }
    /// The transcript's text, a line per label or text line, without the
    /// blank lines and spacer cells of the bubble tables.
    static QString conversa() {
        QStringList linhas;
        for (const QString& l : controle<QTextEdit>("aiChatTranscript")->toPlainText().split(QLatin1Char('\n'))) {
            // No-break spaces become plain ones so that expected strings can be written with
            // ordinary spaces. For example, the lines "You", a lone no-break space and " put the
            // findings " come out as "You\nput the findings".
            const QString t = QString(l).replace(QChar(0x00A0), QLatin1Char(' ')).trimmed();
            if (!t.isEmpty()) linhas << t;
        }
        return linhas.join(QLatin1Char('\n'));
    }

    /// Types `texto` into the chat and clicks the real send button; returns
    /// once the request is over.
    static void digitarEEnviar(const QString& texto) {
        // The text is added to whatever the input already holds. Because the click comes back
        // after the answer, the server's script and any timer meant to act during the request have
        // to be set up before this call.
        QTest::keyClicks(entrada(), texto);
        QTest::mouseClick(enviar(), Qt::LeftButton);
    }
    // Counts since the test began, across closed and reopened windows, so a second opening in the
    // same test continues the numbering.
    QList<PedidoHttp> pedidos() const { return ia.pedidos(kCaminho); }
    // An index past the last request gives an empty array, so a missing request shows up as a
    // failed comparison and not as a read beyond the list.
    QJsonArray mensagens(int i) const {
        const QList<PedidoHttp> ps = pedidos();
        return i < ps.size() ? QJsonDocument::fromJson(ps[i].corpo).object().value("messages").toArray() : QJsonArray();
    }
    /// The last message of request `i`: the context, the section and the instruction.
    QString pedidoDoUsuario(int i) const {
        const QJsonArray m = mensagens(i);
        return m.isEmpty() ? QString() : m.last().toObject().value("content").toString();
    }
    QString janelas() const { return c->caminhoJanelas(); }
    // Looks up the entry by the same key the panel uses. A missing entry and an empty one both
    // come back as an empty string; where the difference matters, the test asks
    // QSettings::contains instead.
    QString lembrado(const QString& documento) const {
        QSettings s(janelas(), QSettings::IniFormat);
        return s.value(QStringLiteral("AIChatRegras/") + ReportAIChatPanel::chaveDocumento(documento)).toString();
    }
    QString arquivo(const QString& nome, const QByteArray& conteudo) const {
        const QString caminho = pasta.filePath(nome);
        gravarArquivo(caminho, conteudo);
        return caminho;
    }
};

}  // namespace

TEST_F(PainelIA, AnInstructionEditsTheBodyAndShowsBothBubbles) {
    abrir();
    QTest::keyClicks(corpo(), QStringLiteral("dente 11 com carie"));
    // Taken just before sending, to prove later that the HTML itself was replaced.
    const QString enviado = corpo()->toHtml();

    // The script comes before the Enter key, since the whole request runs inside that key click.
    ia.roteiro(kCaminho, edicao(QStringLiteral("1. Dente 11: carie."), QStringLiteral("Listei os achados.")));
    QTest::keyClicks(entrada(), QStringLiteral("put the findings"));
    QTest::keyClick(entrada(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(entrada()->toPlainText(), QStringLiteral("put the findings\n")) << "Shift+Enter breaks the line";
    EXPECT_TRUE(pedidos().isEmpty());
    QTest::keyClicks(entrada(), QStringLiteral("in numbered lists"));
    QTest::keyClick(entrada(), Qt::Key_Return);

    // ASSERT and not EXPECT, because the lines below read request 0; the same goes for the
    // bubbles, which are indexed after their count is checked.
    ASSERT_EQ(pedidos().size(), 1);
    const QString pedido = pedidoDoUsuario(0);
    EXPECT_TRUE(pedido.contains(QStringLiteral("Paciente: Ana Teste")));
    EXPECT_TRUE(pedido.contains(QStringLiteral("dente 11 com carie")));
    // The instruction closes the message, after the context and the section, and keeps the line
    // break typed with Shift+Enter.
    EXPECT_TRUE(pedido.endsWith(QStringLiteral("Instrucao do usuario: put the findings\nin numbered lists")));
    EXPECT_NE(enviado, corpo()->toHtml());
    EXPECT_EQ(corpo()->toPlainText(), QStringLiteral("1. Dente 11: carie."));
    EXPECT_TRUE(entrada()->toPlainText().isEmpty());
    EXPECT_TRUE(status()->text().isEmpty());
    EXPECT_TRUE(enviar()->isEnabled());
    EXPECT_TRUE(entrada()->isEnabled());
    ASSERT_EQ(painel()->bolhas().size(), 2);
    EXPECT_EQ(conversa(), QStringLiteral("You\nput the findings\nin numbered lists\nAI\nListei os achados."));
    EXPECT_TRUE(painel()->bolhas()[0].indexOf(QStringLiteral("#0d7c8a")) > painel()->bolhas()[0].indexOf("18%"))
        << "the user's bubble right of its spacer";

    // Enter on blanks sends nothing and keeps the blanks.
    QTest::keyClicks(entrada(), QStringLiteral("   "));
    // Both ways of sending are tried on the blanks, by key and by button. Neither may add a
    // request or a bubble to those of the first exchange.
    QTest::keyClick(entrada(), Qt::Key_Return);
    QTest::mouseClick(enviar(), Qt::LeftButton);
    EXPECT_EQ(pedidos().size(), 1);
    EXPECT_EQ(painel()->bolhas().size(), 2);
}

TEST_F(PainelIA, HistoryHoldsOnlyTheExchangesThatSucceeded) {
    abrir();
    // Three exchanges that succeed, each leaving an instruction and a reply in the history and
    // replacing the body's text.
    for (int i = 0; i < 3; ++i) {
        ia.roteiro(kCaminho, edicao(QStringLiteral("versao %1").arg(i), QStringLiteral("feito %1").arg(i)));
        digitarEEnviar(QStringLiteral("passo %1").arg(i));
    }
    ia.roteiro(kCaminho, RespostaRoteiro::json(500, R"({"error":{"message":"Servico fora do ar."}})"));
    digitarEEnviar(QStringLiteral("instrucao que falha"));
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("ok"))));
    digitarEEnviar(QStringLiteral("depois da falha"));

    ASSERT_EQ(pedidos().size(), 5);
    // The request that fails still carries the three earlier pairs; what must not happen is that
    // its own instruction stays for the next one.
    EXPECT_EQ(mensagens(3).size(), 1 + 6 + 1) << "system, three pairs, the new instruction";
    const QJsonArray depois = mensagens(4);
    ASSERT_EQ(depois.size(), 1 + 6 + 1);
    // Message 0 is the system's, so pair i sits at 1 + 2i and 2 + 2i: for i = 2 that is 5 and 6,
    // and the new instruction is at 7. The exact comparison also shows that the history keeps the
    // bare instruction, without the context and section that went with it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(depois[1 + 2 * i].toObject().value("role").toString(), QStringLiteral("user"));
        EXPECT_EQ(depois[1 + 2 * i].toObject().value("content").toString(), QStringLiteral("passo %1").arg(i));
        EXPECT_EQ(depois[2 + 2 * i].toObject().value("content").toString(), QStringLiteral("feito %1").arg(i));
    }
    EXPECT_FALSE(QJsonDocument(depois).toJson().contains("instrucao que falha"));
    // Four successful exchanges of two entries each: the three edits and the chat-only reply after
    // the failure.
    EXPECT_EQ(painel()->historico().size(), 8);
    // Three pairs of bubbles, the failed instruction's user bubble, the last pair.
    EXPECT_EQ(painel()->bolhas().size(), 3 * 2 + 1 + 2);
    // Neither the failure nor the chat-only reply touched the body, so the last edit, number 2, is
    // still there.
    EXPECT_EQ(corpo()->toPlainText(), QStringLiteral("versao 2"));
}

TEST_F(PainelIA, AChatOnlyReplyAndAnEmptyReply) {
    abrir();
    QTest::keyClicks(corpo(), QStringLiteral("laudo original"));
    // Taken from the whole document and not from the body alone, so a change in any section would
    // show.
    const QString antes = editor()->documentHtml();
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("O laudo tem <b>1</b> achado."))));
    digitarEEnviar(QStringLiteral("quantos achados?"));
    EXPECT_EQ(editor()->documentHtml(), antes);
    EXPECT_TRUE(conversa().endsWith(QStringLiteral("AI\nO laudo tem <b>1</b> achado.")))
        << "server text shown as text: " << conversa().toStdString();
    ASSERT_EQ(painel()->historico().size(), 2);

    // An edit with an empty comment is still a valid answer: the HTML lands, and the history takes
    // an empty assistant entry so that instructions and replies stay paired.
    ia.roteiro(kCaminho, edicao(QStringLiteral("novo"), QString()));
    digitarEEnviar(QStringLiteral("reescreva"));
    EXPECT_EQ(corpo()->toPlainText(), QStringLiteral("novo"));
    ASSERT_EQ(painel()->historico().size(), 4);
    EXPECT_EQ(painel()->historico()[3], qMakePair(QStringLiteral("assistant"), QString()));
    // The reply's bubble has its label and no text, and conversa() drops blank lines, so the
    // transcript ends at "AI".
    EXPECT_TRUE(conversa().endsWith(QStringLiteral("You\nreescreva\nAI"))) << conversa().toStdString();
}

// The live bubble's states in the order they were drawn, sampled far more
// often than they change, so a slow machine shifts them but never reorders
// or skips them.
TEST_F(PainelIA, TheLiveBubbleThinksThenCountsTheCharactersWritten) {
    abrir();
    const QString longo = resposta(false, QString(), QString(300, QLatin1Char('x')));
    // The first 200 characters come after 1400 ms, which leaves room for ticks at about 400, 800
    // and 1200 ms: "Thinking" with no dot, then one, two and three, then "Writing", hence at least
    // five states. The rest follows 700 ms later, so the count of 200 stays up long enough to be
    // sampled.
    ia.roteiro(kCaminho, streamDe(longo, 1400, 200, 700));
    QStringList estados;
    bool semprebloqueado = true;
    QTimer amostra;
    amostra.setInterval(25);
    // Keeps the last line of the transcript when it differs from the one before, so repeated
    // samples of one state fold into a single entry. It runs in the event loop that turns while
    // the request is waiting.
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        const QString ultima = conversa().section(QLatin1Char('\n'), -1);
        if (estados.isEmpty() || estados.last() != ultima) estados << ultima;
        semprebloqueado = semprebloqueado && !enviar()->isEnabled() && !entrada()->isEnabled();
    });
    // Started from a zero timer so that sampling begins once the event loop turns during the
    // request. A sample taken before sending would see the controls enabled and spoil
    // `semprebloqueado`.
    QTimer::singleShot(0, &amostra, qOverload<>(&QTimer::start));
    digitarEEnviar(QStringLiteral("pergunta"));
    amostra.stop();
    // No dot at first, then the dots run 1, 2, 3, 1, ... while the answer
    // has not begun: on a loaded machine the first characters can come after
    // a whole round, and the round goes on from one dot, never from none.
    ASSERT_GE(estados.size(), 5) << estados.join(" | ").toStdString();
    // The last state is left out because it is the "Writing" one. The formula gives 0, 1, 2, 3
    // dots for i = 0 to 3, and for i = 4 it is 3 % 3 + 1 = 1, the start of the next round.
    for (int i = 0; i + 1 < estados.size(); ++i) {
        const int pontos = i == 0 ? 0 : (i - 1) % 3 + 1;
        EXPECT_EQ(estados[i], QStringLiteral("Thinking") + QString(pontos, QLatin1Char('.')))
            << i << ": " << estados.join(" | ").toStdString();
    }
    // The count is of the raw JSON characters received so far, wrapper included, and not of the
    // comment's own letters.
    EXPECT_EQ(estados.last(), QStringLiteral("Writing... (200 characters)"));
    EXPECT_TRUE(semprebloqueado) << "input and send button disabled while the request runs";
    // The timer has no object name, so it is found as a direct child of the panel; timers inside
    // the child controls are left out by the flag. A second timer placed directly in the panel
    // would make this search ambiguous.
    auto* relogio = painel()->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(relogio, nullptr);
    EXPECT_EQ(relogio->interval(), 400);
    EXPECT_FALSE(relogio->isActive());
    EXPECT_TRUE(enviar()->isEnabled());
    EXPECT_TRUE(entrada()->isEnabled());
    EXPECT_FALSE(conversa().contains(QStringLiteral("Writing"))) << "the live bubble is gone";
    EXPECT_TRUE(conversa().endsWith(QStringLiteral("AI\n") + QString(300, QLatin1Char('x'))));
}

TEST_F(PainelIA, EveryBadAnswerLeavesTheDocumentByteIdentical) {
    abrir();
    QTest::keyClicks(corpo(), QStringLiteral("texto do laudo"));
    // A complete, valid edit. The "length" case below sends it whole, so the finish reason alone
    // is what has to stop it from being applied.
    const QString editado = resposta(true, QStringLiteral("<p>nao deveria</p>"), QStringLiteral("ok"));
    RespostaRoteiro cortado = RespostaRoteiro::eventos(
        {{0, delta(QStringLiteral("{\"alterouDocumento\":true,"))}, {20, "data: {\"choices\":[{\"del"}});
    // The second piece stops in the middle of an event and the body is left without its final
    // block, so the client sees a broken connection and not a normal end.
    cortado.semBlocoFinal = true;
    RespostaRoteiro mudo = RespostaRoteiro::eventos({{0, ": ok\n\n"}});
    // The response begins with a comment line and then neither goes on nor ends. This case lasts
    // until the idle limit of 3000 ms set in SetUp.
    mudo.calarNoFim = true;
    // Each row pairs a server script with the exact status text. Blank strings count as missing:
    // an edit whose HTML is " " has no HTML, and a comment of " \n " is no reply. Error objects
    // show their own message, whether they come with a 401 or with a 200.
    const struct {
        const char* nome;
        RespostaRoteiro servico;
        QString erro;
    } casos[] = {
        {"a refusal",
         RespostaRoteiro::eventos(
             {{0, evento(QJsonObject{
                      {"choices", QJsonArray{QJsonObject{{"index", 0}, {"delta", QJsonObject{{"refusal", "no"}}}}}}})},
              {10, delta(QString(), QStringLiteral("stop"))}}),
         QStringLiteral("A IA recusou processar esta instrucao.")},
        {"truncated by the token limit", streamDe(editado, 0, -1, 20, QStringLiteral("length")),
         QStringLiteral("A resposta da IA foi truncada por limite de tokens.")},
        {"content that is not JSON", streamDe(QStringLiteral("Claro! <b>Aqui</b>")),
         QStringLiteral("Nao foi possivel interpretar a resposta estruturada da IA.")},
        {"an edit without HTML", streamDe(resposta(true, QStringLiteral(" "), QStringLiteral("Feito."))),
         QStringLiteral("A IA indicou uma edicao no documento mas nao devolveu o HTML.")},
        {"a 401", RespostaRoteiro::json(401, R"({"error":{"message":"Incorrect API key provided."}})"),
         QStringLiteral("Incorrect API key provided.")},
        {"the stream cut", cortado, QStringLiteral("Connection closed")},
        {"a schema mismatch",
         streamDe(QString::fromUtf8(QJsonDocument(QJsonObject{{"alterouDocumento", "yes"}, {"htmlEditado", 5}})
                                        .toJson(QJsonDocument::Compact))),
         QStringLiteral("Nao foi possivel interpretar a resposta estruturada da IA.")},
        {"neither an edit nor a reply", streamDe(resposta(false, QString(), QStringLiteral(" \n "))),
         QStringLiteral("Nao foi possivel interpretar a resposta estruturada da IA.")},
        {"a 200 whose body is an error object",
         RespostaRoteiro::json(200, R"({"error":{"message":"Modelo <i>indisponivel</i>."}})"),
         QStringLiteral("Modelo <i>indisponivel</i>.")},
        {"headers then silence", mudo, QStringLiteral("Tempo limite excedido: a IA ficou 3s sem responder.")},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Taken anew for each case, so a failure is blamed on the case that caused it and not on
        // those after it.
        const QString antes = editor()->documentHtml();
        const int historico = static_cast<int>(painel()->historico().size());
        ia.roteiro(kCaminho, caso.servico);
        digitarEEnviar(QStringLiteral("edite"));
        EXPECT_EQ(editor()->documentHtml(), antes);
        EXPECT_EQ(status()->text(), caso.erro);
        // One of the messages holds <i> tags; with plain text format the label shows them as
        // characters and does not render them.
        EXPECT_EQ(status()->textFormat(), Qt::PlainText);
        EXPECT_TRUE(enviar()->isEnabled());
        EXPECT_TRUE(entrada()->isEnabled());
        EXPECT_EQ(painel()->historico().size(), historico);
    }
    // One request per case: a bad answer is not asked for again.
    EXPECT_EQ(pedidos().size(), static_cast<int>(std::size(casos)));
}

// Answers that are valid JSON but whose restored section the editor would
// parse into less text (the marker's token left without its end, an open
// comment, style or title): the body keeps its visible text, its HTML and
// its undo steps, the chat says the answer was not applied, and the history
// does not take it. A sound edit afterwards still lands.
TEST_F(PainelIA, AnAnswerThatWouldHideTextIsNotApplied) {
    abrir();
    QTest::keyClicks(corpo(), QStringLiteral("Dente 11 com lesao "));
    QTextCursor c = corpo()->textCursor();
    // The coloured square is what travels as the marker QUZ_KEEP_VISUAL_0. The sound edit at the
    // end of the test shows the way back, where the marker in the answer becomes the square again.
    c.insertHtml(QStringLiteral("<span style=\"color:#ff0000;\">\u25A0</span>"));
    corpo()->setTextCursor(c);
    QTest::keyClick(corpo(), Qt::Key_Return);
    QTest::keyClicks(corpo(), QStringLiteral("Dente 12 sem alteracoes"));
    // A closing paragraph placed after each unclosed construct, so there is visible text for the
    // parser to swallow.
    const QString fim = QStringLiteral("<p>Conclusao revisada</p>");
    const struct {
        const char* nome;
        QString html;
    } casos[] = {
        {"the dangling token", QStringLiteral("<p>Dente 11 revisado <!--QUZ_KEEP_VISUAL_0</p>") + fim},
        {"a bare comment opening", QStringLiteral("<p>Dente 11 <!--QUZ_KEEP_VISUAL_0--> <!--</p>") + fim},
        {"an open style", QStringLiteral("<p><!--QUZ_KEEP_VISUAL_0--><style>p { color: red; }</p>") + fim},
        {"an open title", QStringLiteral("<p><title>Laudo<!--QUZ_KEEP_VISUAL_0--></p>") + fim},
    };
    const QString texto = corpo()->toPlainText();
    // Makes sure the text the answers could hide is there; without it the comparisons below would
    // prove little.
    ASSERT_TRUE(texto.contains(QStringLiteral("Dente 12")));
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString antes = editor()->documentHtml();
        // The undo count tells a refused answer from one that was applied and then taken back:
        // both could leave the same text, but the second could leave extra steps.
        const int passos = corpo()->document()->availableUndoSteps();
        const int historico = static_cast<int>(painel()->historico().size());
        ia.roteiro(kCaminho, streamDe(resposta(true, caso.html, QStringLiteral("Revisei o laudo."))));
        digitarEEnviar(QStringLiteral("revise"));
        EXPECT_EQ(corpo()->toPlainText(), texto);
        EXPECT_EQ(editor()->documentHtml(), antes);
        EXPECT_EQ(corpo()->document()->availableUndoSteps(), passos);
        EXPECT_EQ(
            status()->text(),
            QStringLiteral("A resposta da IA nao pode ser aplicada: ela esconderia parte do texto do documento."));
        // Here the AI's comment is withheld too, because it would claim a revision that did not
        // happen. When the section merely changed during the wait, the comment is shown.
        EXPECT_FALSE(conversa().endsWith(QStringLiteral("Revisei o laudo."))) << conversa().toStdString();
        EXPECT_EQ(painel()->historico().size(), historico);
        EXPECT_TRUE(enviar()->isEnabled());
    }
    // Much like the first case, but with the marker closed by its `-->`; that is enough for the
    // edit to be accepted.
    ia.roteiro(kCaminho, streamDe(resposta(true, QStringLiteral("<p>Dente 11 <!--QUZ_KEEP_VISUAL_0--></p>") + fim,
                                           QStringLiteral("Revisei."))));
    digitarEEnviar(QStringLiteral("revise"));
    EXPECT_EQ(corpo()->toPlainText(), QStringLiteral("Dente 11 \u25A0\nConclusao revisada"));
    EXPECT_TRUE(status()->text().isEmpty());
}

// The wait lasts while the editor stays usable: an answer lands only in the
// very section that was sent, as it was sent.
TEST_F(PainelIA, AnAnswerNeverOverwritesASectionThatChangedMeanwhile) {
    abrir();
    QTest::keyClicks(corpo(), QStringLiteral("corpo original"));
    // Each action runs while the server holds the answer, and each breaks a different condition:
    // which section is active, what the section contains, and which page is on show.
    const struct {
        const char* nome;
        std::function<void()> mexer;
    } casos[] = {
        {"a click into the header",
         [] {
             // The offscreen window is never the active one: the focus the
             // click gives is delivered by hand.
             QTest::mouseClick(secao("headerEdit")->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
             QFocusEvent entrada(QEvent::FocusIn, Qt::MouseFocusReason);
             QApplication::sendEvent(secao("headerEdit"), &entrada);
         }},
        {"typing in the body", [] { QTest::keyClicks(corpo(), QStringLiteral(" mais")); }},
        {"going to page 2",
         [] { QTest::mouseClick(editor()->findChild<QWidget*>(QStringLiteral("htmlEditorAddPage")), Qt::LeftButton); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The first case leaves the header active, so the body is made the active section again
        // before each round, with the event delivered by hand as in the click.
        QFocusEvent voltar(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(corpo(), &voltar);
        QTest::qWait(10);
        const QString cabecalho = secao("headerEdit")->toPlainText();
        const QString textoCorpo = corpo()->toPlainText();
        const int historico = static_cast<int>(painel()->historico().size());
        ia.roteiro(kCaminho, edicao(QStringLiteral("RESPOSTA DA IA"), QStringLiteral("Editei."), 600));
        // The order within one round is: the interruption at 200 ms, the snapshot of the body at
        // 400 ms and the answer at 600 ms. The snapshot thus holds the change but nothing from the
        // AI.
        QTimer::singleShot(200, corpo(), caso.mexer);
        // Called on the spot. The inner timer writes to the local `t` by reference, which works
        // because digitarEEnviar() does not return before the answer, well after the 400 ms.
        const QString depoisDeMexer = [&] {
            QString t;
            QTimer::singleShot(400, corpo(), [&t] { t = corpo()->toPlainText(); });
            digitarEEnviar(QStringLiteral("reescreva"));
            return t;
        }();
        EXPECT_EQ(status()->text(),
                  QStringLiteral("The section changed while the AI was answering; the edit was not applied."));
        EXPECT_TRUE(conversa().endsWith(QStringLiteral("AI\nEditei."))) << "the reply still shows";
        // The exchange is kept out of the history although its reply is shown, since the edit it
        // speaks of did not reach the document.
        EXPECT_EQ(painel()->historico().size(), historico);
        EXPECT_EQ(secao("headerEdit")->toPlainText(), cabecalho);
        // Compared with the snapshot and not with `textoCorpo`, because typing and changing the
        // page make the body on show differ from the one that was sent.
        EXPECT_EQ(corpo()->toPlainText(), depoisDeMexer);
        EXPECT_FALSE(editor()->documentHtml().contains(QStringLiteral("RESPOSTA DA IA")));
        // The click into the header leaves the body alone, so in this case it must also match the
        // text from before the request.
        if (QByteArray(caso.nome) == "a click into the header") {
            EXPECT_EQ(corpo()->toPlainText(), textoCorpo);
        }
    }
}

TEST_F(PainelIA, ClosingTheWindowDuringARequestDropsTheLateAnswer) {
    const QByteArray noDisco = QByteArrayLiteral("<p>laudo salvo no disco</p>");
    const QString caminho = arquivo(QStringLiteral("laudo.docy"), noDisco);
    abrir(caminho);
    QTest::keyClicks(corpo(), QStringLiteral("texto"));
    r.roteiro.responder(CInteracaoUsuario::Nao);  // the window asks to save the typed text: no
    ia.roteiro(kCaminho, edicao(QStringLiteral("tarde demais"), QStringLiteral("Editei."), 700));
    // Guarded pointers, since both objects are expected to die inside the key press below; they
    // turn null by themselves when that happens.
    QPointer<QWidget> w = janela();
    QPointer<ReportAIChatPanel> p = painel();
    // The window closes at 200 ms, 500 ms before the server answers, so the request is still open
    // when its panel goes away.
    QTimer::singleShot(200, w.data(), [w] { w->close(); });
    QTest::keyClicks(entrada(), QStringLiteral("reescreva"));
    QTest::keyPress(entrada(), Qt::Key_Return);  // no release: the input may be gone by then
    EXPECT_TRUE(esperarAte([&] { return w.isNull() && p.isNull(); })) << "the window or its panel outlived the close";
    EXPECT_EQ(currentGeneratedDocumentWindow(), nullptr);
    EXPECT_EQ(pedidos().size(), 1);
    QTest::qWait(700);  // past the server's answer
    // The save question was answered "no" and the late edit has nowhere to land, so the file has
    // to hold exactly the bytes written at the start.
    EXPECT_EQ(bytesDoArquivo(caminho), noDisco);
}

TEST_F(PainelIA, RulesFilesAreAttachedAndRememberedPerDocument) {
    const QString laudo = arquivo(QStringLiteral("Laudos/Laudo.docy"), QByteArrayLiteral("<p>x</p>"));
    const QString txt = arquivo(QStringLiteral("regras.txt"), QByteArrayLiteral("Use listas numeradas."));
    const QString json = arquivo(QStringLiteral("regras.json"), QByteArrayLiteral("{\"regra\": \"Sem abreviar\"}"));
    const QString docx = pasta.filePath(QStringLiteral("regras.docx"));
    // A minimal Word package: the content types, the root relationship that points at
    // word/document.xml, and that part with a single paragraph. The reader has to follow the
    // package to reach the rule's text.
    ASSERT_TRUE(gravarPacote(
        docx, FormatoPacote::Zip,
        {{"[Content_Types].xml",
          R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
         {"_rels/.rels",
          R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>)"},
         {"word/document.xml",
          R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body><w:p><w:r><w:t>Regra do docx: citar o dente.</w:t></w:r></w:p></w:body></w:document>)"}}));
    const QString key = ReportAIChatPanel::chaveDocumento(laudo);
    // canonicalFilePath() gives an empty string for a file that does not exist, so the report is
    // written to disk before its key is worked out. Lower-casing makes paths that differ only in
    // case share one entry.
    const QString normalizado = QDir::cleanPath(QFileInfo(laudo).canonicalFilePath()).toLower();
    EXPECT_EQ(
        key, QStringLiteral("documento_") +
                 QString::fromLatin1(QCryptographicHash::hash(normalizado.toUtf8(), QCryptographicHash::Sha1).toHex()));
    EXPECT_EQ(ReportAIChatPanel::chaveDocumento(QStringLiteral("  ")), QString());

    abrir(laudo);
    EXPECT_FALSE(controle<QPushButton>("aiChatRemoveButton")->isEnabled());
    const struct {
        QString caminho, trecho;
    } arquivos[] = {{txt, QStringLiteral("Use listas numeradas.")},
                    {json, QStringLiteral("Sem abreviar")},
                    {docx, QStringLiteral("Regra do docx: citar o dente.")}};
    // Each file replaces the one before, so the label, the remembered path and the text in the
    // newest request all have to move on to the current file.
    for (const auto& a : arquivos) {
        SCOPED_TRACE(a.caminho.toStdString());
        r.roteiro.responderArquivo(a.caminho);
        QTest::mouseClick(controle<QPushButton>("aiChatAttachButton"), Qt::LeftButton);
        EXPECT_EQ(controle<QLabel>("aiChatRulesLabel")->text(), QFileInfo(a.caminho).fileName());
        EXPECT_TRUE(controle<QPushButton>("aiChatRemoveButton")->isEnabled());
        EXPECT_EQ(lembrado(laudo), a.caminho);
        ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("ok"))));
        digitarEEnviar(QStringLiteral("siga as regras"));
        // The newest request sits at index size - 1: for the second file two have been sent, so
        // request 1 is read.
        EXPECT_TRUE(pedidoDoUsuario(static_cast<int>(pedidos().size()) - 1).contains(a.trecho));
    }
    ASSERT_FALSE(r.roteiro.arquivosPedidos.isEmpty());
    EXPECT_EQ(r.roteiro.arquivosPedidos.last().titulo, QStringLiteral("Attach rules file"));
    EXPECT_EQ(r.roteiro.arquivosPedidos.last().filtros,
              QStringList{QStringLiteral("Text documents (*.txt *.json *.docx)")});

    // An unreadable file shows the reader's text and keeps the earlier one.
    r.roteiro.responderArquivo(pasta.filePath(QStringLiteral("nao-existe.txt")));
    QTest::mouseClick(controle<QPushButton>("aiChatAttachButton"), Qt::LeftButton);
    EXPECT_FALSE(status()->text().isEmpty());
    EXPECT_EQ(controle<QLabel>("aiChatRulesLabel")->text(), QStringLiteral("regras.docx"));
    EXPECT_EQ(lembrado(laudo), docx);

    // Reopened: the document's file comes back by itself.
    fechar();
    abrir(laudo);
    EXPECT_EQ(painel()->arquivoDeRegras(), docx);
    EXPECT_EQ(controle<QLabel>("aiChatRulesLabel")->text(), QStringLiteral("regras.docx"));

    // A save under another name moves the entry.
    const QString outro = pasta.filePath(QStringLiteral("Laudos/Outro.docy"));
    // With the path emptied, the save asks for a file name, and the scripted answer supplies
    // `outro`. The panel then has to carry its entry over from the old key to the new one.
    editor()->setDocumentPath(QString());
    r.roteiro.responderArquivo(outro);
    QMetaObject::invokeMethod(editor(), "saveDocument");
    ASSERT_TRUE(QFile::exists(outro));
    EXPECT_EQ(lembrado(outro), docx);
    EXPECT_EQ(lembrado(laudo), QString());

    // "Remove" forgets it.
    QTest::mouseClick(controle<QPushButton>("aiChatRemoveButton"), Qt::LeftButton);
    EXPECT_EQ(lembrado(outro), QString());
    EXPECT_EQ(controle<QLabel>("aiChatRulesLabel")->text(), QStringLiteral("No rules file attached"));
    EXPECT_FALSE(controle<QPushButton>("aiChatRemoveButton")->isEnabled());

    // A remembered file deleted since: the entry goes silently at the next open.
    r.roteiro.responderArquivo(txt);
    QTest::mouseClick(controle<QPushButton>("aiChatAttachButton"), Qt::LeftButton);
    EXPECT_EQ(lembrado(outro), txt);
    fechar();
    ASSERT_TRUE(QFile::remove(txt));
    abrir(outro);
    EXPECT_EQ(painel()->arquivoDeRegras(), QString());
    EXPECT_TRUE(status()->text().isEmpty());
    // Asks for the key itself, because lembrado() would give an empty string for an entry that was
    // blanked and not removed.
    QSettings s(janelas(), QSettings::IniFormat);
    EXPECT_FALSE(s.contains(QStringLiteral("AIChatRegras/") + ReportAIChatPanel::chaveDocumento(outro)));
}

TEST_F(PainelIA, RulesEqualToTheTemplatesAreNotRepeatedInTheContext) {
    // The spaces and the line end around the text are deliberate: the file has to count as equal
    // to the template's rules although the bytes differ.
    const QString regras = arquivo(QStringLiteral("regras.txt"), QByteArrayLiteral("  Escreva em listas.\n"));
    dados.regrasModelo = QStringLiteral("Escreva em listas.");
    dados.arquivoRegras = regras;
    abrir();
    EXPECT_TRUE(controle<QLabel>("aiChatModelRulesLabel")->isVisible());
    EXPECT_EQ(controle<QLabel>("aiChatModelRulesLabel")->toolTip(), dados.regrasModelo);
    EXPECT_EQ(painel()->arquivoDeRegras(), regras);
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("ok"))));
    digitarEEnviar(QStringLiteral("pergunta"));
    ASSERT_EQ(pedidos().size(), 1);
    EXPECT_FALSE(pedidoDoUsuario(0).contains(QStringLiteral("Regras definidas pelo usuario")));
    EXPECT_TRUE(mensagens(0)[0].toObject().value("content").toString().contains(dados.regrasModelo))
        << "the template's rules go once, in the system message";

    fechar();
    // The same path now holds other rules, and the reopened panel reads them anew. They differ
    // from the template's, so this time they go into the user's message under their own heading.
    gravarArquivo(regras, QByteArrayLiteral("Outra regra."));
    abrir();
    ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("ok"))));
    digitarEEnviar(QStringLiteral("pergunta"));
    ASSERT_EQ(pedidos().size(), 2);
    EXPECT_TRUE(pedidoDoUsuario(1).contains(QStringLiteral(
        "\n\nRegras definidas pelo usuario para este laudo (siga estas regras ao editar, sempre que forem "
        "aplicaveis):\nOutra regra.")));
}

TEST_F(PainelIA, ASpokenReportFillsTheDocumentOnceTheWindowShows) {
    dados.contexto = QStringLiteral("Transcricao: dente 36 com lesao periapical");
    dados.transcricao = QStringLiteral("dente 36 com lesao periapical");
    // Scripted before the window opens, because the panel sends this request by itself, without
    // any typing or click.
    ia.roteiro(kCaminho, edicao(QStringLiteral("Dente 36: lesao periapical."), QStringLiteral("Preenchido.")));
    abrir();
    // The fill is done when its answer is in the body; a second fill would
    // be asked for at once, so a moment more shows there is none.
    ASSERT_TRUE(esperarAte([&] { return corpo()->toPlainText() == QStringLiteral("Dente 36: lesao periapical."); }))
        << corpo()->toPlainText().toStdString();
    rodarPor(200);
    ASSERT_EQ(pedidos().size(), 1) << "exactly one fill";
    EXPECT_TRUE(mensagens(0)[0].toObject().value("content").toString().contains(
        QStringLiteral("MESCLAGEM DO PIVEX COM O LAUDO POR VOZ")));
    // The message carries the full instruction to fill the document, while the user's bubble shows
    // a short notice in its place.
    EXPECT_TRUE(pedidoDoUsuario(0).contains(QStringLiteral("Instrucao do usuario: Preencha este documento")));
    EXPECT_TRUE(conversa().startsWith(QStringLiteral("You\nFilling the model with the Voice Report transcription...")))
        << conversa().toStdString();
    EXPECT_EQ(corpo()->toPlainText(), QStringLiteral("Dente 36: lesao periapical."));

    fechar();
    // Nothing is scripted for this opening, since a transcription of blanks must not send a
    // request.
    dados.transcricao = QStringLiteral("   ");
    abrir();
    QTest::qWait(200);
    EXPECT_EQ(pedidos().size(), 1) << "a blank transcription fills nothing";
}

TEST_F(PainelIA, CtrlWheelOverTheTranscriptScrollsAndDoesNotZoom) {
    abrir();
    // Twelve exchanges with replies of three lines, enough to make the transcript taller than its
    // view.
    for (int i = 0; i < 12; ++i) {
        ia.roteiro(kCaminho, streamDe(resposta(false, QString(), QStringLiteral("resposta %1\nlinha\nlinha").arg(i))));
        digitarEEnviar(QStringLiteral("pergunta %1").arg(i));
    }
    auto* t = controle<QTextEdit>("aiChatTranscript");
    QScrollBar* barra = t->verticalScrollBar();
    // The wheel step below is 60, so a range above 100 ensures that the expected position is not
    // cut off at the top.
    ASSERT_GT(barra->maximum(), 100);
    EXPECT_EQ(barra->value(), barra->maximum()) << "scrolled to the newest bubble";
    const qreal tamanho = t->document()->defaultFont().pointSizeF();
    const QPoint centro = t->viewport()->rect().center();
    // One wheel notch, an angle delta of 120, with Ctrl held: the gesture QTextEdit would
    // otherwise take as zoom.
    QWheelEvent roda(centro, t->viewport()->mapToGlobal(centro), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    const int antes = barra->value();
    QApplication::sendEvent(t->viewport(), &roda);
    // Away from the newest bubble by 4 * 15 = 60: from a maximum of 500, for example, the bar goes
    // to 440.
    EXPECT_EQ(barra->value(), antes - 4 * 15);
    EXPECT_EQ(t->document()->defaultFont().pointSizeF(), tamanho);
    EXPECT_EQ(t->font().pointSizeF(), painel()->font().pointSizeF());
}

TEST_F(PainelIA, BubblesInEachLanguage) {
    AvisoEsperado aviso("propagateSizeHints");
    for (const char* codigo : {"pt-BR", "en-US"}) {
        // Set before abrir() so the panel is built with the texts of this language, and kept until
        // fechar() at the end of the round.
        Idioma lingua(codigo);
        abrir();
        const bool pt = QByteArray(codigo) == "pt-BR";
        EXPECT_EQ(enviar()->text(), pt ? QStringLiteral("Enviar") : QStringLiteral("Send"));
        ia.roteiro(kCaminho,
                   edicao(pt ? QStringLiteral("Dente 11: hígido.") : QStringLiteral("Tooth 11: sound."),
                          pt ? QStringLiteral("Pronto, <b>editei</b>.") : QStringLiteral("Done, <b>edited</b>.")));
        digitarEEnviar(pt ? QStringLiteral("descreva o dente 11") : QStringLiteral("describe tooth 11"));
        EXPECT_TRUE(conversa().startsWith(pt ? QStringLiteral("Você\n") : QStringLiteral("You\n")));
        EXPECT_TRUE(conversa().contains(pt ? QStringLiteral("\nIA\n") : QStringLiteral("\nAI\n")));
        QWidget* dock = janela()->findChild<QDockWidget*>(QStringLiteral("generatedDocumentAiDock"));
        ASSERT_NE(dock, nullptr);
        QTest::qWait(50);
        const QImage img = dock->grab().toImage();
        // The user's bubble colour is on screen.
        int teal = 0;
        // Reads every second pixel in both directions, about a quarter of the image, and counts
        // exact matches of the bubble's colour. More than 50 hits therefore stand for an area of
        // some 200 pixels, which a stray blended pixel cannot reach.
        for (int y = 0; y < img.height(); y += 2)
            for (int x = 0; x < img.width(); x += 2)
                if (img.pixelColor(x, y) == QColor(0x0d, 0x7c, 0x8a)) ++teal;
        EXPECT_GT(teal, 50);
        EXPECT_TRUE(img.save(pastaScreenshots() + QStringLiteral("/painel-ia-%1.png").arg(QLatin1String(codigo))));
        fechar();
    }
}

// Any object offering the two slots serves as the editor; one without them
// is reported, and one that goes away during the request is left alone.
TEST_F(PainelIA, AnyObjectWithTheTwoSlotsIsAnEditor) {
    // Declared before the panel that points to it, so the panel is destroyed first. No window is
    // opened in this test; the panels stand alone.
    EditorSimples simples;
    ReportAIChatPanel painelSimples(&simples);
    painelSimples.definirContexto(QStringLiteral("contexto simples"));
    painelSimples.show();
    auto* entradaSimples = painelSimples.findChild<QPlainTextEdit*>(QStringLiteral("aiChatInput"));
    auto* statusSimples = painelSimples.findChild<QLabel*>(QStringLiteral("aiChatStatus"));
    ia.roteiro(kCaminho, edicao(QStringLiteral("editada"), QStringLiteral("ok")));
    QTest::keyClicks(entradaSimples, QStringLiteral("edite"));
    QTest::keyClick(entradaSimples, Qt::Key_Return);
    ASSERT_EQ(pedidos().size(), 1);
    EXPECT_TRUE(pedidoDoUsuario(0).contains(QStringLiteral("secao simples")));
    // One write, so the edit reaches the editor's slot once and through nothing but the two slots.
    ASSERT_EQ(simples.gravados.size(), 1);
    EXPECT_TRUE(simples.gravados[0].contains(QStringLiteral("editada")));
    EXPECT_TRUE(statusSimples->text().isEmpty());

    SemSecao sem;
    ReportAIChatPanel painelSem(&sem);
    auto* entradaSem = painelSem.findChild<QPlainTextEdit*>(QStringLiteral("aiChatInput"));
    QTest::keyClicks(entradaSem, QStringLiteral("edite"));
    QTest::keyClick(entradaSem, Qt::Key_Return);
    // The missing slot is noticed before anything is sent, so the controls come back at once and
    // the request count stays at 1.
    EXPECT_EQ(painelSem.findChild<QLabel*>(QStringLiteral("aiChatStatus"))->text(),
              QStringLiteral("Could not read the editor's active section."));
    EXPECT_TRUE(entradaSem->isEnabled());
    EXPECT_EQ(pedidos().size(), 1) << "nothing sent without the section";

    // The editor destroyed while the server holds the answer.
    auto* efemero = new EditorSimples;
    QPointer<EditorSimples> vivo(efemero);
    ReportAIChatPanel painelEfemero(efemero);
    auto* entradaEfemera = painelEfemero.findChild<QPlainTextEdit*>(QStringLiteral("aiChatInput"));
    ia.roteiro(kCaminho, edicao(QStringLiteral("tarde"), QStringLiteral("ok"), 500));
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(150, &vida, [efemero] { delete efemero; });
    QTest::keyClicks(entradaEfemera, QStringLiteral("edite"));
    QTest::keyClick(entradaEfemera, Qt::Key_Return);
    EXPECT_TRUE(vivo.isNull());
    EXPECT_EQ(pedidos().size(), 2);
    // The answer arrived with no editor to take it, so the exchange does not count as a success;
    // the input is still released.
    EXPECT_TRUE(painelEfemero.historico().isEmpty());
    EXPECT_TRUE(entradaEfemera->isEnabled());
    // With the editor gone the typed text stays and nothing is sent.
    QTest::keyClicks(entradaEfemera, QStringLiteral("de novo"));
    QTest::keyClick(entradaEfemera, Qt::Key_Return);
    EXPECT_EQ(entradaEfemera->toPlainText(), QStringLiteral("de novo"));
    EXPECT_EQ(pedidos().size(), 2);
}

// A panel moved to another document drops the rules file it had without
// forgetting what the first document remembers.
TEST_F(PainelIA, AnotherDocumentDropsTheAttachedRulesButKeepsTheEntry) {
    const QString regras = arquivo(QStringLiteral("r.txt"), QByteArrayLiteral("Regra A."));
    const QString a = arquivo(QStringLiteral("A.docy"), QByteArrayLiteral("<p>a</p>"));
    // The file is not created, and the path holds both a ".." step and capitals. The panel is
    // expected to clean and lower-case it, so "sub/../B.DOCY" ends as "b.docy" in the temporary
    // folder.
    const QString b = pasta.filePath(QStringLiteral("sub/../B.DOCY"));
    EditorSimples simples;
    ReportAIChatPanel p(&simples);
    p.definirDocumento(a);
    // Loading the file also stores the entry for the current document, so definirDocumento() has
    // to come first.
    p.carregarArquivoDeRegras(regras);
    EXPECT_EQ(lembrado(a), regras);
    p.definirDocumento(b);
    EXPECT_EQ(p.documento(), QDir::cleanPath(pasta.path() + QStringLiteral("/B.DOCY")).toLower());
    EXPECT_EQ(p.arquivoDeRegras(), QString());
    EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("aiChatRulesLabel"))->text(),
              QStringLiteral("No rules file attached"));
    EXPECT_EQ(lembrado(a), regras);
    EXPECT_EQ(lembrado(b), QString());
    p.definirDocumento(a);
    EXPECT_EQ(p.arquivoDeRegras(), regras) << "restored from the entry";
    // A blank path is no document: nothing stored for it.
    ReportAIChatPanel novo(&simples);
    novo.carregarArquivoDeRegras(regras);
    EXPECT_EQ(novo.arquivoDeRegras(), regras);
    QSettings s(janelas(), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("AIChatRegras"));
    // The one key belongs to document `a`. Neither the move to `b` nor the panel without a
    // document has added another.
    EXPECT_EQ(s.childKeys().size(), 1);
}
