// The editor's dictation controller with the AI provider played on
// 127.0.0.1 (realtime transcription and chat completions, tests/support)
// and a stand-in editor that records the signals in order: the start, the
// spoken commands, the corrections, the late phrases of a stopped run, the
// recogniser's failures, and the editor closed while a correction waits.
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/DitadoEditorTeste.h"
#include "voice/CEditorDictationController.h"
#include "voice/CorretorDitado.h"
#include "voice/VoiceTranscriptCorrector.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTimer>

using namespace ozra::teste;

namespace {

const char kChat[] = "/v1/chat/completions";

QByteArray escolha(const QString& conteudo) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("choices"),
                            QJsonArray{QJsonObject{{QStringLiteral("message"),
                                                    QJsonObject{{QStringLiteral("role"), QStringLiteral("assistant")},
                                                                {QStringLiteral("content"), conteudo}}}}}}})
        .toJson(QJsonDocument::Compact);
}

/// The service's correction: "ostiolise" becomes "osteolise", the rest as
/// it came, streamed in three pieces.
RespostaRoteiro corrigirOsteolise(const PedidoHttp& p) {
    QString frase = ProvedorIATeste::fraseDoPedido(p);
    frase.replace(QStringLiteral("ostiolise"), QStringLiteral("osteolise"));
    return RespostaRoteiro::gotejar(escolha(frase), 3, 20).com("Content-Type", "application/json");
}

struct DitadoEditor : ::testing::Test {
    const bool comAplicacao = (aplicacao(), true);
    CConfiguracaoGlobal* c = configuracaoNova();
    ProvedorIATeste provedor;
    // The real limits: under shortened ones a loaded machine could give up on
    // a confirmation or a correction that was coming. The one test of a late
    // answer shortens its own.
    const int tempoConexao = temposReconhecimentoContinuo().conexaoMs.load();
    const int tempoCorrecao = temposCorrecaoTranscricao().respostaMs.load();
    EditorDitadoTeste* editor = new EditorDitadoTeste;
    QPointer<CEditorDictationController> d;
    QStringList erros;

    void SetUp() override {
        c->idioma = "pt-BR";
        ASSERT_TRUE(provedor.ia.ouvindo());
        provedor.ia.roteiroDinamico(kChat, corrigirOsteolise);
        criar({});
    }
    void TearDown() override {
        delete editor;
        editor = nullptr;
        temposReconhecimentoContinuo().conexaoMs = tempoConexao;
        temposCorrecaoTranscricao().respostaMs = tempoCorrecao;
    }
    void criar(FonteCatalogoDitado catalogo) {
        delete d.data();
        d = new CEditorDictationController(editor, std::move(catalogo));
        editor->ligar(d.data());
        QObject::connect(d.data(), &CEditorDictationController::dictationError,
                         [this](const QString& m) { erros << m; });
    }
    /// Toggles on and confirms the session.
    void ligarDitado(int corrida = 1) {
        d->toggle();
        ASSERT_TRUE(d->ouvindo());
        ASSERT_TRUE(provedor.confirmar(corrida));
    }
    /// Dictates one phrase and waits until the editor recorded `eventos` more.
    bool ditar(const QString& frase, int eventos) {
        const int alvo = editor->eventos.size() + eventos;
        provedor.completo(QStringLiteral("item"), frase);
        return esperarDitado([&] { return editor->eventos.size() >= alvo; });
    }
};

}  // namespace

TEST_F(DitadoEditor, StartingBreaksTheParagraphThenListensWithOnlyTheCommandsAsHintsWithoutAStudy) {
    ligarDitado();
    EXPECT_EQ(editor->eventos, (QStringList{QStringLiteral("paragrafo"), QStringLiteral("ouvindo")}));
    const QJsonArray dicas = provedor.dicas();
    EXPECT_EQ(dicas, QJsonArray::fromStringList(termosComandoDitado()));
    // No reference or term replacement without a catalogue.
    ASSERT_TRUE(ditar(QStringLiteral("lesao periapical em d36"), 1));
    EXPECT_EQ(editor->eventos.last(), QStringLiteral("texto:lesao periapical em d36"));
}

TEST_F(DitadoEditor, TheStudysCatalogueGivesTheHintsReferencesAndTermsAndIsReadAtEveryStart) {
    int leituras = 0;
    criar([&] {
        ++leituras;
        return CatalogoDitado{{QStringLiteral("Lesão Periapical")}, {{QStringLiteral("D36"), QStringLiteral("D36")}}};
    });
    ligarDitado();
    const QJsonArray dicas = provedor.dicas();
    EXPECT_EQ(dicas, QJsonArray::fromStringList(termosComandoDitado() + QStringList{QStringLiteral("Lesão Periapical"),
                                                                                    QStringLiteral("D36")}));
    ASSERT_TRUE(ditar(QStringLiteral("lesao periapical em d36"), 1));
    EXPECT_EQ(editor->eventos.last(), QStringLiteral("texto:Lesão Periapical em D36"));
    d->toggle();
    d->toggle();
    EXPECT_EQ(leituras, 2);
}

TEST_F(DitadoEditor, SpokenCommandsAreObeyedAndCorrectionsReplaceOnlyWhatChanged) {
    ligarDitado();
    editor->eventos.clear();
    // "Parágrafo" alone: an empty insertion, no correction, one break.
    ASSERT_TRUE(ditar(QStringLiteral("Parágrafo"), 2));
    EXPECT_EQ(editor->eventos, (QStringList{QStringLiteral("texto:"), QStringLiteral("paragrafo")}));
    // An unchanged correction gives nothing; a different one both texts.
    ASSERT_TRUE(ditar(QStringLiteral("sem alteracoes"), 1));
    ASSERT_TRUE(ditar(QStringLiteral("area de ostiolise."), 2));
    EXPECT_EQ(editor->eventos.mid(2),
              (QStringList{QStringLiteral("texto:sem alteracoes"), QStringLiteral("texto:area de ostiolise."),
                           QStringLiteral("correcao:area de ostiolise.=>area de osteolise.")}));
    EXPECT_EQ(provedor.frasesEnviadas(),
              (QStringList{QStringLiteral("sem alteracoes"), QStringLiteral("area de ostiolise.")}));
    // "... Pausar": inserted without the word, corrected, then switched off.
    ASSERT_TRUE(ditar(QStringLiteral("rarefacao ostiolise Pausar"), 3));
    EXPECT_EQ(editor->eventos.mid(5), (QStringList{QStringLiteral("texto:rarefacao ostiolise"),
                                                   QStringLiteral("correcao:rarefacao ostiolise=>rarefacao osteolise"),
                                                   QStringLiteral("parado")}));
    EXPECT_FALSE(d->ouvindo());
    EXPECT_EQ(editor->texto, QStringLiteral("\n\nsem alteracoesarea de osteolise.rarefacao osteolise"));
    EXPECT_TRUE(erros.isEmpty());
}

TEST_F(DitadoEditor, ALatePauseAfterToggleOffIsInsertedAndCorrectedButSwitchesNothingOn) {
    ligarDitado();
    // Audio since the last commit: the stop asks for its phrase and waits.
    ASSERT_TRUE(esperarDitado([] { return !CapturaEmpurrada::atual().isNull(); }));
    CapturaEmpurrada::atual()->empurrar(QByteArray(9600, '\0'));
    ASSERT_TRUE(esperarDitado([this] { return provedor.quadros("input_audio_buffer.append") == 1; }));
    d->toggle();
    EXPECT_FALSE(d->ouvindo());
    ASSERT_TRUE(esperarDitado([this] { return provedor.quadros("input_audio_buffer.commit") == 1; }));
    editor->eventos.clear();
    provedor.completo(QStringLiteral("tarde"), QStringLiteral("nodulo com ostiolise pausar"));
    ASSERT_TRUE(esperarDitado([this] { return editor->eventos.size() >= 2; }));
    esperarDitado([] { return false; }, 300);
    EXPECT_EQ(editor->eventos, (QStringList{QStringLiteral("texto:nodulo com ostiolise"),
                                            QStringLiteral("correcao:nodulo com ostiolise=>nodulo com osteolise")}));
    EXPECT_FALSE(d->ouvindo()) << "the pause command never switches the microphone back on";
    EXPECT_EQ(provedor.configuracoes().size(), 1) << "no second run was started";
}

TEST_F(DitadoEditor, AServerErrorMidDictationIsReportedAndThenTheEditorStopsShowingListening) {
    ligarDitado();
    editor->eventos.clear();
    provedor.ia.enviarWebSocket("/v1/realtime", R"({"type":"error","error":{"message":"Sessao encerrada."}})");
    ASSERT_TRUE(esperarDitado([this] { return !editor->eventos.isEmpty(); }));
    EXPECT_EQ(erros, QStringList{QStringLiteral("O serviço de IA respondeu com um erro (Sessao encerrada.).")});
    EXPECT_EQ(editor->eventos, QStringList{QStringLiteral("parado")});
    EXPECT_FALSE(d->ouvindo());
    // The next toggle starts a new run.
    ligarDitado(2);
    EXPECT_EQ(editor->eventos.mid(1), (QStringList{QStringLiteral("paragrafo"), QStringLiteral("ouvindo")}));
}

TEST_F(DitadoEditor, AStartThatFailsReportsTheGeneralThenTheRecognisersMessageAndNeverListens) {
    provedor.darChave(QString());
    d->toggle();
    EXPECT_FALSE(d->ouvindo());
    ASSERT_TRUE(esperarDitado([this] { return erros.size() == 2; }));
    EXPECT_EQ(erros, (QStringList{QStringLiteral("Reconhecimento de voz indisponível (verifique a conexão)."),
                                  QStringLiteral("Nenhuma chave do serviço de IA está configurada. Informe-a em "
                                                 "Configurações > Integração > \"Chave do serviço de IA\".")}));
    EXPECT_TRUE(editor->eventos.isEmpty());
}

TEST_F(DitadoEditor, ForEveryBadAnswerThePhraseStaysExactlyAsInserted) {
    temposCorrecaoTranscricao().respostaMs = 1500;  // the last answer's 2.5 s is past it
    const RespostaRoteiro ruins[] = {
        RespostaRoteiro::json(500, QByteArray()),
        RespostaRoteiro::json(401, R"({"error":{"message":"Incorrect API key provided."}})"),
        RespostaRoteiro::json(200, "nao e json"),
        RespostaRoteiro::json(200, R"({"choices":[]})"),
        RespostaRoteiro::json(200, R"({"choices":[{"message":{"content":null,"refusal":"nao"}}]})"),
        RespostaRoteiro::cortar("{\"choices\":[{\"mess", 300),
        [] {
            RespostaRoteiro r = RespostaRoteiro::json(200, escolha(QStringLiteral("outra coisa")));
            r.atrasoInicioMs = 2500;
            return r;
        }(),
    };
    ligarDitado();
    QString esperado = QStringLiteral("\n");
    int i = 0;
    for (const RespostaRoteiro& r : ruins) {
        SCOPED_TRACE(i);
        provedor.ia.roteiro(kChat, r);
        const QString frase = QStringLiteral("ostiolise numero %1").arg(++i);
        ASSERT_TRUE(ditar(frase, 1));
        ASSERT_EQ(editor->eventos.last(), QStringLiteral("texto:") + frase);
        // The correction is awaited before the next phrase is dictated.
        ASSERT_TRUE(esperarDitado([&] { return provedor.frasesEnviadas().size() == i; }));
        esperado += frase;
        esperarDitado([] { return false; }, r.atrasoInicioMs ? 1700 : 150);
        EXPECT_EQ(editor->texto, esperado);
    }
    EXPECT_EQ(editor->eventos.filter(QStringLiteral("correcao:")), QStringList());
    EXPECT_TRUE(erros.isEmpty()) << "a failed correction is not shown";
}

TEST_F(DitadoEditor, TheEditorClosedWhileACorrectionWaitsEndsTheWaitQuietly) {
    provedor.ia.roteiro(kChat, RespostaRoteiro::mudo());
    ligarDitado();
    QPointer<EditorDitadoTeste> guarda = editor;
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(300, &vida, [&] {
        delete editor;
        editor = nullptr;
    });
    provedor.completo(QStringLiteral("item"), QStringLiteral("ostiolise aguardada"));
    ASSERT_TRUE(esperarDitado([&] { return guarda.isNull(); }));
    EXPECT_TRUE(d.isNull()) << "the controller went with its editor";
    // A further phrase for the dead run reaches nobody.
    provedor.completo(QStringLiteral("item2"), QStringLiteral("depois"));
    esperarDitado([] { return false; }, 300);
    EXPECT_EQ(provedor.frasesEnviadas(), QStringList{QStringLiteral("ostiolise aguardada")});
    EXPECT_TRUE(esperarDitado([this] { return provedor.ia.conexoesAbertas() == 0; }))
        << "the awaited reply and the socket were closed";
}
