// The request to the report editor (a value record with nine hooks) and
// what runs it, without a window or a study.
#include "app/CConfiguracaoGlobal.h"
#include "reports/ReportEditorRequest.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using namespace ozra::teste;

// Checks ReportEditorRequest as a plain value and the way execute() hands it on. The defaults come
// first, then copies whose hooks are called after the original is gone, and last execute() without
// and with an installed editor. The installed editor is shared by the process, so the test that
// sets one also takes it away.
TEST(PedidoRelatorio, ANewRequestIsEmptyWithCountOne) {
    const ReportEditorRequest p;
    EXPECT_TRUE(p.action.isEmpty() && p.reportPath.isEmpty() && p.patientPath.isEmpty());
    EXPECT_FALSE(p.dataStore || p.volume || p.parentWidget);
    EXPECT_FALSE(p.groupAction || p.hostFlag || p.keepOtherEditors);
    EXPECT_EQ(p.count, 1);
    EXPECT_FALSE(p.createDictationController || p.armFindingTool || p.removeFinding || p.clearFindings ||
                 p.hasFindingDrawing || p.registerDrawnFinding || p.createVoiceSearchController ||
                 p.updateMicrophoneShortcut || p.returnToNavigate);
}

TEST(PedidoRelatorio, ACopyOutlivesTheRequestItWasCopiedFrom) {
    // The hooks hold this list by shared pointer, so it stays alive in the copies however the
    // original ends.
    auto chamadas = std::make_shared<QStringList>();
    auto original = std::make_unique<ReportEditorRequest>();
    original->action = QStringLiteral("editar");
    original->reportPath = QStringLiteral("/r/Laudo.rel");
    original->patientPath = QStringLiteral("/c");
    original->groupAction = true;
    original->count = 3;
    original->hostFlag = true;
    original->removeFinding = [chamadas](const QString& r) { *chamadas << QStringLiteral("remove ") + r; };
    original->hasFindingDrawing = [chamadas](const QString& r) { return r == QLatin1String("X"); };
    original->registerDrawnFinding = [chamadas](const QString& d, const QString& r, const QString& l) {
        *chamadas << QStringList{d, r, l}.join('|');
    };
    // Copy construction and assignment are tried separately, since a hook could be lost in one and
    // kept in the other.
    ReportEditorRequest copia(*original);
    ReportEditorRequest atribuida;
    atribuida = *original;
    // Destroyed before any hook is called, so a copy that merely pointed back to it could not
    // pass.
    original.reset();
    for (const ReportEditorRequest* p : {&copia, &atribuida}) {
        EXPECT_EQ(p->action, QStringLiteral("editar"));
        EXPECT_EQ(p->reportPath, QStringLiteral("/r/Laudo.rel"));
        EXPECT_EQ(p->patientPath, QStringLiteral("/c"));
        EXPECT_TRUE(p->groupAction && p->hostFlag);
        EXPECT_EQ(p->count, 3);
        ASSERT_TRUE(p->removeFinding && p->hasFindingDrawing && p->registerDrawnFinding);
        EXPECT_FALSE(p->clearFindings);
        p->removeFinding(QStringLiteral("CARIE"));
        EXPECT_TRUE(p->hasFindingDrawing(QStringLiteral("X")));
        p->registerDrawnFinding(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("Dente"));
    }
    // Each copy adds two entries, in the order of the calls; hasFindingDrawing answers without
    // adding one.
    EXPECT_EQ(*chamadas, (QStringList{"remove CARIE", "D|11|Dente", "remove CARIE", "D|11|Dente"}));
}

TEST(PedidoRelatorio, WithoutAnEditorTheUserIsToldItIsNotAvailable) {
    aplicacao();
    configuracaoGlobal()->carregarIni();
    // Set after the settings are loaded, so that a language coming from them cannot replace it.
    configuracaoGlobal()->idioma = "pt-BR";
    // Must exist before execute(): it records the message that would otherwise need a user to
    // answer.
    RoteiroInstalado r;
    ReportEditorRequest p;
    p.action = QStringLiteral("criar");
    EXPECT_FALSE(p.execute());
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].texto, QStringLiteral("O editor de relatórios não está disponível nesta versão."));
    // The log line is looked for without accents, unlike the text shown to the user.
    EXPECT_TRUE(
        lerArquivo(configuracaoGlobal()->caminhoLog()).contains("editor de relatorios nao disponivel: acao 'criar'"));
    // With one installed, it takes the request whole.
    QList<ReportEditorRequest> recebidos;
    instalarEditorRelatorio([&](const ReportEditorRequest& q) {
        recebidos << q;
        return true;
    });
    EXPECT_TRUE(p.execute());
    // An empty function removes the editor. Its lambda refers to the local list, so it must not
    // stay installed after this test.
    EXPECT_TRUE(instalarEditorRelatorio({}));
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0].action, QStringLiteral("criar"));
    // Still the one message from the first call: an editor that takes the request leaves nothing
    // to tell the user.
    EXPECT_EQ(r.roteiro.mostradas.size(), 1);
}
