// The request to the report editor (a value record with nine hooks) and
// what runs it; and the print preview editor's stand-in opened on a layout
// of the study.
#include "JanelaRelatorios.h"

#include "captures/CfrmEditor.h"
#include "volume/EditorImpressao.h"

#include <QLabel>

#include <memory>

using namespace ozra::teste;

// A hook left unset tests false, so code that runs a request can tell an absent hook from a set
// one before calling it. The count starts at 1, the one field here whose default is neither empty
// nor false.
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
    // The hooks hold this list through a shared pointer taken by value, so it lives as long as any
    // copy of them and both copies write into the same log.
    auto chamadas = std::make_shared<QStringList>();
    // On the heap so that `reset()` below can destroy the original before its copies are used.
    auto original = std::make_unique<ReportEditorRequest>();
    original->action = QStringLiteral("editar");
    original->reportPath = QStringLiteral("/r/Laudo.rel");
    original->patientPath = QStringLiteral("/c");
    original->groupAction = true;
    original->count = 3;
    original->hostFlag = true;
    original->removeFinding = [chamadas](const QString& r) { *chamadas << QStringLiteral("remove ") + r; };
    original->hasFindingDrawing = [chamadas](const QString& r) { return r == QLatin1String("X"); };
    // The three arguments are joined in the order received, so "D|11|Dente" in the log also proves
    // that a copied hook passes them on in order.
    original->registerDrawnFinding = [chamadas](const QString& d, const QString& r, const QString& l) {
        *chamadas << QStringList{d, r, l}.join('|');
    };
    // Copy construction and copy assignment are separate operations, so each gets its own object.
    ReportEditorRequest copia(*original);
    ReportEditorRequest atribuida;
    atribuida = *original;
    original.reset();
    for (const ReportEditorRequest* p : {&copia, &atribuida}) {
        EXPECT_EQ(p->action, QStringLiteral("editar"));
        EXPECT_EQ(p->reportPath, QStringLiteral("/r/Laudo.rel"));
        EXPECT_EQ(p->patientPath, QStringLiteral("/c"));
        EXPECT_TRUE(p->groupAction && p->hostFlag);
        EXPECT_EQ(p->count, 3);
        // Stops the test here if a hook was lost, since calling an empty std::function throws.
        ASSERT_TRUE(p->removeFinding && p->hasFindingDrawing && p->registerDrawnFinding);
        EXPECT_FALSE(p->clearFindings);
        p->removeFinding(QStringLiteral("CARIE"));
        EXPECT_TRUE(p->hasFindingDrawing(QStringLiteral("X")));
        p->registerDrawnFinding(QStringLiteral("D"), QStringLiteral("11"), QStringLiteral("Dente"));
    }
    // Two entries from each of the two passes: `hasFindingDrawing` answers without logging, so 2 x
    // 2 = 4.
    EXPECT_EQ(*chamadas, (QStringList{"remove CARIE", "D|11|Dente", "remove CARIE", "D|11|Dente"}));
}

TEST(PedidoRelatorio, WithoutAnEditorTheUserIsToldItIsNotAvailable) {
    aplicacao();
    prepararPaineis();
    RoteiroInstalado r;
    ReportEditorRequest p;
    p.action = QStringLiteral("criar");
    EXPECT_FALSE(p.execute());
    // Has to stop on failure, as the next line reads entry 0.
    ASSERT_EQ(r.roteiro.mostradas.size(), 1);
    EXPECT_EQ(r.roteiro.mostradas[0].texto, QStringLiteral("O editor de relatórios não está disponível nesta versão."));
    EXPECT_TRUE(
        lerArquivo(configuracaoGlobal()->caminhoLog()).contains("editor de relatorios nao disponivel: acao 'criar'"));
    // With one installed, it takes the request whole.
    QList<ReportEditorRequest> recebidos;
    // The lambda's return value becomes the result of `execute()`: true here, against false above
    // with nothing installed.
    instalarEditorRelatorio([&](const ReportEditorRequest& q) {
        recebidos << q;
        return true;
    });
    EXPECT_TRUE(p.execute());
    // The lambda refers to `recebidos` on this stack frame, so it is taken out again before the
    // test ends.
    EXPECT_TRUE(instalarEditorRelatorio({}));
    ASSERT_EQ(recebidos.size(), 1);
    EXPECT_EQ(recebidos[0].action, QStringLiteral("criar"));
    // Still the one message of the first call: the request that found an editor told the user
    // nothing.
    EXPECT_EQ(r.roteiro.mostradas.size(), 1);
}

TEST(PedidoRelatorio, ThePrintEditorStandInIsShownTitledAndLoadedWithTheCaseFolder) {
    JanelaRelatorios t;
    gravarLayout(t.impressao("Ortho/Laudo.rel"), {"[avulsas]/12.jpg"});
    gravarArquivo(t.pastaCaso + "/12.jpg", "jpg");
    // This picture and the text file beside it are decoys that `arquivos()` has to leave out.
    gravarArquivo(t.pastaCaso + "/nada.jpg", "jpg");
    gravarArquivo(t.pastaCaso + "/notas.txt", "txt");
    // The layout file was written after the window was built, so the list is read again before the
    // layout is looked up by name.
    t.j.dados()->recarregarLayoutsImpressao();
    // By its listed name, in any case.
    const std::shared_ptr<CPaginaImpressao> layout =
        abrirEditorImpressao(&t.estudo(), QStringLiteral("ortho/laudo.REL"));
    ASSERT_TRUE(layout);
    EXPECT_EQ(t.estudo().layoutRelatorioAtual, layout);
    EXPECT_EQ(layout->pastaAvulsas, t.pastaCaso);
    EXPECT_EQ(layout->desenhos.size(), 1);
    const QList<CfrmEditor*> editores = t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor"));
    ASSERT_EQ(editores.size(), 1);
    CfrmEditor* e = editores[0];
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->windowTitle(), layout->Nome);
    EXPECT_EQ(e->relatorio(), layout);
    EXPECT_EQ(e->pasta(), t.pastaCaso);
    EXPECT_EQ(e->arquivos(), QStringList{t.pastaCaso + "/12.jpg"});
    EXPECT_FALSE(e->aviso()->text().isEmpty());
    // Every opening makes a new window; a name that is no layout opens none.
    EXPECT_TRUE(abrirEditorImpressao(&t.estudo(), t.impressao("Ortho/Laudo.rel")));
    // This time the layout was given by the path of its file, not by its listed name; both ways
    // open a window.
    EXPECT_EQ(t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor")).size(), 2);
    EXPECT_FALSE(abrirEditorImpressao(&t.estudo(), QStringLiteral("nao/existe.rel")));
    EXPECT_FALSE(abrirEditorImpressao(&t.estudo(), QString()));
    EXPECT_EQ(t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor")).size(), 2);
    // Closing one destroys it.
    e->close();
    // An object given to deleteLater() is destroyed when its DeferredDelete event is delivered,
    // which processEvents() does not ensure at this loop level. After this line `e` must not be
    // used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor")).size(), 1);
}
