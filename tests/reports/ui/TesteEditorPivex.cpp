// The report editor's way into the findings view and back, as a user takes
// it: the ribbon's "Open in Pivex" clicked, the attendance's clinic shown,
// the window's keys resting while the view is up, "Voltar ao relatorio".

#include "JanelaEditor.h"
#include "app/CConfiguracaoGlobal.h"
#include "findings/ui/ReportPivexView.h"
#include "reports/ui/ReportRibbonWidget.h"
#include "support/JanelaAtiva.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>

using namespace ozra::teste;

namespace {

QAbstractButton* botaoPivex(ReportEditorWindow& w) {
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>(QStringLiteral("ribbonLargeButton")))
        if (b->property("ribbonCommand").toString() == QLatin1String("pivex")) return b;
    return nullptr;
}

QHash<QString, QList<QKeySequence>> atalhos(ReportEditorWindow& w) {
    QHash<QString, QList<QKeySequence>> r;
    for (QAction* a : w.findChildren<QAction*>())
        if (!a->objectName().isEmpty() || !a->text().isEmpty()) r.insert(a->objectName() + a->text(), a->shortcuts());
    return r;
}

}  // namespace

TEST(EditorVistaAchados, OpenInPivexShowsTheAttendanceAndBackRestoresTheKeys) {
    EditorTeste e;
    configuracaoGlobal()->gravarValor(QStringLiteral("NomeClinica"), QStringLiteral(" Clinica Sorriso "), false);
    tocar(e.paciente + QStringLiteral("/paci.xml"), "<r><Nome>Ana Lima</Nome></r>");
    const QString arquivo = e.paciente + QStringLiteral("/laudo.rel.xml");
    ASSERT_TRUE(e.abrirGravado(arquivo));
    ReportEditorWindow& w = *e.janela;
    int navegar = 0;
    ReportEditorRequest pedido = w.currentRequest();
    pedido.returnToNavigate = [&navegar] { ++navegar; };
    ASSERT_TRUE(w.openReportFile(pedido, false));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto antes = atalhos(w);
    ASSERT_FALSE(antes.isEmpty());

    auto* vista = w.findChild<ReportPivexView*>(QStringLiteral("reportPivexView"));
    ASSERT_TRUE(vista);
    auto* pilha = qobject_cast<QStackedWidget*>(vista->parentWidget());
    ASSERT_TRUE(pilha);
    QAbstractButton* abrir = botaoPivex(w);
    ASSERT_TRUE(abrir);
    QTest::mouseClick(abrir, Qt::LeftButton);

    EXPECT_EQ(pilha->currentWidget(), vista);
    EXPECT_FALSE(w.menuBar()->isVisible());
    auto* clinica = vista->findChild<QLabel*>(QStringLiteral("pivexClinicLabel"));
    ASSERT_TRUE(clinica);
    EXPECT_EQ(clinica->text(), QStringLiteral("Clinica Sorriso"));
    EXPECT_EQ(vista->attendanceContext().patientName, QStringLiteral("Ana Lima"));
    EXPECT_EQ(vista->attendanceContext().reportFile, QFileInfo(arquivo).absoluteFilePath());

    // While the view is up, Ctrl+S is not the report's Save.
    w.markDirty();
    ASSERT_TRUE(w.isModified());
    for (QAction* a : w.findChildren<QAction*>()) EXPECT_TRUE(a->shortcuts().isEmpty()) << a->text().toStdString();
    ASSERT_TRUE(pressionarAtivo(&w, Qt::Key_S, Qt::ControlModifier, 200));
    EXPECT_TRUE(w.isModified());

    auto* voltar = vista->findChild<QPushButton*>(QStringLiteral("pivexBackButton"));
    ASSERT_TRUE(voltar);
    EXPECT_EQ(voltar->text(), QStringLiteral("Back to report"));
    QTest::mouseClick(voltar, Qt::LeftButton);
    EXPECT_NE(pilha->currentWidget(), vista);
    EXPECT_TRUE(w.menuBar()->isVisible());
    EXPECT_EQ(navegar, 1);
    EXPECT_EQ(atalhos(w), antes);
    ASSERT_TRUE(pressionarAtivo(&w, Qt::Key_S, Qt::ControlModifier, 200, [&] { return !w.isModified(); }));
    EXPECT_FALSE(w.isModified());
}
