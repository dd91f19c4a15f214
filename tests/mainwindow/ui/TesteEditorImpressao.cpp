// The print preview editor opened on a layout of the study.
#include "JanelaRelatorios.h"

#include "captures/CfrmEditor.h"
#include "volume/EditorImpressao.h"

#include <QLabel>

#include <memory>

using namespace ozra::teste;

TEST(PedidoRelatorio, ThePrintEditorIsShownTitledAndLoadedWithTheCaseFolder) {
    JanelaRelatorios t;
    gravarLayout(t.impressao("Ortho/Laudo.rel"), {"[avulsas]/12.jpg"});
    gravarArquivo(t.pastaCaso + "/12.jpg", "jpg");
    gravarArquivo(t.pastaCaso + "/nada.jpg", "jpg");
    gravarArquivo(t.pastaCaso + "/notas.txt", "txt");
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
    // The page itself, not a notice that the editor is missing.
    EXPECT_FALSE(e->findChild<QLabel*>(QStringLiteral("lblIndisponivel")));
    // Every opening makes a new window; a name that is no layout opens none.
    EXPECT_TRUE(abrirEditorImpressao(&t.estudo(), t.impressao("Ortho/Laudo.rel")));
    EXPECT_EQ(t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor")).size(), 2);
    EXPECT_FALSE(abrirEditorImpressao(&t.estudo(), QStringLiteral("nao/existe.rel")));
    EXPECT_FALSE(abrirEditorImpressao(&t.estudo(), QString()));
    EXPECT_EQ(t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor")).size(), 2);
    // Closing one destroys it.
    e->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(t.j.findChildren<CfrmEditor*>(QStringLiteral("frmEditor")).size(), 1);
}
