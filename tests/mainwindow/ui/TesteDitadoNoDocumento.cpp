// The document editor with the real dictation controller made over it, as
// the report editor's dictation factory makes it, connected by signal and
// slot names as the document window connects it, against the realtime
// transcription and the transcript corrector played on 127.0.0.1: the words
// being spoken show in the body, the phrase lands once, and the corrected
// form replaces it in place.
#include "app/CConfiguracaoGlobal.h"
#include "htmleditor/ui/HtmlEditorWidget.h"
#include "htmleditor/ui/HtmlTextEdit.h"
#include "support/AmbienteTeste.h"
#include "support/DitadoEditorTeste.h"
#include "support/ValorTemporario.h"
#include "voice/CEditorDictationController.h"
#include "voice/VoiceTranscriptCorrector.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>

using namespace ozra::teste;

namespace {

// The stage shows its widgets through graphics proxies, and a proxied widget is not a QObject
// child of the editor, so a plain `findChild` from the editor would not reach the body. The
// scene's items are searched instead. The first proxy found settles the answer, and a scene
// without one gives nullptr.
htmleditor::HtmlTextEdit* corpoDe(htmleditor::HtmlEditorWidget& editor) {
    auto* palco = editor.findChild<QGraphicsView*>(QStringLiteral("editorStage"));
    for (auto* item : palco->scene()->items())
        if (auto* p = dynamic_cast<QGraphicsProxyWidget*>(item))
            return p->widget()->findChild<htmleditor::HtmlTextEdit*>(QStringLiteral("bodyEdit"));
    return nullptr;
}

// Sends one transcription delta for the phrase `item`. Pieces under the same id build up one
// phrase, so a test sends only the new words each time, with their spacing.
void parcial(ProvedorIATeste& provedor, const QString& item, const QString& trecho) {
    provedor.ia.enviarWebSocket(
        "/v1/realtime", QJsonDocument(QJsonObject{{QStringLiteral("type"),
                                                   QStringLiteral("conversation.item.input_audio_transcription.delta")},
                                                  {QStringLiteral("item_id"), item},
                                                  {QStringLiteral("delta"), trecho}})
                            .toJson(QJsonDocument::Compact));
}

}  // namespace

TEST(DitadoNoDocumento, ASpokenPhraseShowsAsItIsHeardLandsOnceInTheBodyAndIsCorrectedInPlace) {
    aplicacao();
    CConfiguracaoGlobal* c = configuracaoGlobal();
    const QString idiomaAntes = c->idioma;
    c->idioma = QStringLiteral("pt-BR");
    ProvedorIATeste provedor;
    ASSERT_TRUE(provedor.ia.ouvindo());
    // Scripted before dictation starts, so the correction request that follows the finished phrase
    // already has its answer.
    provedor.ia.roteiroDinamico("/v1/chat/completions", [](const PedidoHttp& p) {
        return ProvedorIATeste::correcaoTrocando(p, QStringLiteral("ostiolise"), QStringLiteral("osteolise"));
    });
    const ozra::teste::ValorTemporario<int> tempoCorrecao(temposCorrecaoTranscricao().respostaMs, 3000);
    {
        // The inner block destroys the editor, and the controller with it, while the provider and
        // the changed settings are still in place.
        htmleditor::HtmlEditorWidget editor;
        editor.resize(1200, 900);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        htmleditor::HtmlTextEdit* corpo = corpoDe(editor);
        ASSERT_NE(corpo, nullptr);
        // Made over the editor, deleted with it.
        auto* ditado = new CEditorDictationController(&editor);
        // Connections by name are matched at run time: a renamed or retyped signal or slot still
        // compiles and only makes `connect` return false, so each one is asserted.
        ASSERT_TRUE(QObject::connect(ditado, SIGNAL(phraseRecognized(QString)), &editor, SLOT(insertText(QString))));
        ASSERT_TRUE(
            QObject::connect(ditado, SIGNAL(partialResultChanged(QString)), &editor, SLOT(updatePartialText(QString))));
        ASSERT_TRUE(QObject::connect(ditado, SIGNAL(paragraphBreakRequested()), &editor, SLOT(insertParagraphBreak())));
        ASSERT_TRUE(
            QObject::connect(ditado, SIGNAL(listeningChanged(bool)), &editor, SLOT(setVoiceDictationListening(bool))));
        // Both arguments are strings, the text as written and then its corrected form, so the
        // connection would not notice them swapped; only the final body text would.
        ASSERT_TRUE(QObject::connect(ditado, SIGNAL(correctionReady(QString, QString)), &editor,
                                     SLOT(applyDictationCorrection(QString, QString))));
        QAction* mic = editor.findChild<QAction*>(QStringLiteral("action_mic"));
        ASSERT_NE(mic, nullptr);

        ASSERT_TRUE(QMetaObject::invokeMethod(ditado, "toggle"));
        ASSERT_TRUE(provedor.confirmar());
        EXPECT_TRUE(mic->isChecked()) << "the mic shows the listening";
        EXPECT_TRUE(corpo->toPlainText().isEmpty()) << "the start's paragraph break on an empty body does nothing";

        // The trailing space matters: "lesao " and "com ostiolise" join as they come into "lesao
        // com ostiolise".
        parcial(provedor, QStringLiteral("a"), QStringLiteral("lesao "));
        ASSERT_TRUE(esperarDitado([&] { return corpo->toPlainText() == QStringLiteral("lesao "); }));
        parcial(provedor, QStringLiteral("a"), QStringLiteral("com ostiolise"));
        // Exact equality shows the partial text being replaced, since appending each update would
        // leave "lesao lesao com ostiolise".
        ASSERT_TRUE(esperarDitado([&] { return corpo->toPlainText() == QStringLiteral("lesao com ostiolise"); }));
        // Same id as the deltas, so this closes that phrase. Its text equals the last partial,
        // which is why the wait is for the corrected word. A phrase landing twice would never
        // match.
        provedor.completo(QStringLiteral("a"), QStringLiteral("lesao com ostiolise"));
        ASSERT_TRUE(esperarDitado([&] { return corpo->toPlainText() == QStringLiteral("lesao com osteolise"); }))
            << corpo->toPlainText().toStdString();

        ASSERT_TRUE(QMetaObject::invokeMethod(ditado, "toggle"));
        // Checked without waiting, as `invokeMethod` calls directly within one thread.
        EXPECT_FALSE(mic->isChecked());
    }
    c->idioma = idiomaAntes;
}
