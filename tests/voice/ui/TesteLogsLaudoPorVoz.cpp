// The step log window alone: built from the steps kept so far, following
// new ones through a queued connection, emptied by its button while the
// kept steps stay, and in the user's language.
#include "app/CConfiguracaoGlobal.h"
#include "support/AmbienteTeste.h"
#include "voice/CLaudoPorVozLog.h"
#include "voice/ui/CFrmLogsLaudoPorVoz.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace ozra::teste;

namespace {

/// The process's log with at least `n` steps, the last one named.
void registrarEtapas(int n, const QString& prefixo) {
    // Steps are numbered from 1, so n = 600 with prefix "seiscentas" ends with "seiscentas 600".
    // The log is one instance for the whole process, so steps of earlier tests may stand before
    // these.
    for (int i = 1; i <= n; ++i) CLaudoPorVozLog::instancia()->registrar(QStringLiteral("%1 %2").arg(prefixo).arg(i));
}

// Finds the list by its object name, so renaming that widget breaks the tests. A window without
// the list gives an empty result, just like an emptied list.
QStringList linhas(CFrmLogsLaudoPorVoz* j) {
    QStringList l;
    auto* lista = j->findChild<QListWidget*>(QStringLiteral("lstLogLaudoPorVoz"));
    for (int i = 0; lista && i < lista->count(); ++i) l << lista->item(i)->text();
    return l;
}

QString etapaAtual(CFrmLogsLaudoPorVoz* j) {
    auto* l = j->findChild<QLabel*>(QStringLiteral("lblEtapaAtualLog"));
    return l ? l->text() : QStringLiteral("<none>");
}

// Sets the language for one scope. The member initialiser saves the old value before the
// constructor body overwrites it, and the destructor puts it back even when an ASSERT leaves the
// test early.
struct Idioma {
    QString antes = configuracaoGlobal()->idioma;
    explicit Idioma(const QString& i) { configuracaoGlobal()->idioma = i; }
    ~Idioma() { configuracaoGlobal()->idioma = antes; }
};

}  // namespace

TEST(LogsLaudoPorVoz, AWindowOpenedAfterSixHundredStepsListsTheLatestFiveHundred) {
    aplicacao();
    Idioma pt(QStringLiteral("pt-BR"));
    registrarEtapas(600, QStringLiteral("seiscentas"));
    QPointer<CFrmLogsLaudoPorVoz> j = new CFrmLogsLaudoPorVoz();
    EXPECT_EQ(logsLaudoPorVozAtual(), j.data());
    const QStringList l = linhas(j);
    // Fatal on purpose: the loop below indexes l up to 499.
    ASSERT_EQ(l.size(), 500);
    const QList<EntradaLogLaudoPorVoz> kept = CLaudoPorVozLog::instancia()->entradas();
    for (int i = 0; i < 500; ++i) ASSERT_EQ(l[i], CLaudoPorVozLog::formatarLinha(kept[i]));
    // Of 600 steps the latest 500 remain, so the first line is step 600 - 500 + 1 = 101. Only the
    // end of the line is compared, because formatarLinha puts other text before the step.
    EXPECT_TRUE(l.first().endsWith(QStringLiteral("  seiscentas 101")));
    EXPECT_TRUE(l.last().endsWith(QStringLiteral("  seiscentas 600")));
    EXPECT_EQ(etapaAtual(j), QStringLiteral("seiscentas 600"));

    // Its build as its table says.
    EXPECT_TRUE(j->isWindow());
    EXPECT_EQ(j->parentWidget(), nullptr);
    EXPECT_EQ(j->windowType(), Qt::Tool);
    EXPECT_TRUE(j->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(j->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(j->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(j->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(j->objectName(), QStringLiteral("CFrmLogsLaudoPorVoz"));
    EXPECT_EQ(j->size(), QSize(560, 420));
    auto* layout = qobject_cast<QVBoxLayout*>(j->layout());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->objectName(), QStringLiteral("verticalLayoutLogsLaudoPorVoz"));
    EXPECT_EQ(layout->spacing(), 6);
    EXPECT_EQ(layout->contentsMargins(), QMargins(8, 8, 8, 8));
    ASSERT_TRUE(j->findChild<QLabel*>(QStringLiteral("lblTituloEtapaAtualLog")));
    EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("lblTituloEtapaAtualLog"))->text(), QStringLiteral("Etapa atual"));
    auto* atual = j->findChild<QLabel*>(QStringLiteral("lblEtapaAtualLog"));
    EXPECT_TRUE(atual->wordWrap());
    EXPECT_EQ(atual->styleSheet(), QStringLiteral("font-weight: bold; padding: 4px;"));
    EXPECT_TRUE(j->findChild<QHBoxLayout*>(QStringLiteral("layoutBotoesLogLaudoPorVoz")));
    EXPECT_EQ(j->findChild<QPushButton*>(QStringLiteral("btnLimparLogLaudoPorVoz"))->text(), QStringLiteral("Limpar"));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Logs do sistema - Laudo por voz"));
    // Deleted directly, without a close, and the pointer to the current window must still fall
    // back to null.
    delete j;
    EXPECT_EQ(logsLaudoPorVozAtual(), nullptr);
}

TEST(LogsLaudoPorVoz, NewStepsArriveAfterTheWritersHandlerAndClearingKeepsTheKeptSteps) {
    aplicacao();
    // The offscreen platform cannot hint sizes or raise a window.
    AvisoEsperado dicas("propagateSizeHints"), frente("raise()");
    Idioma pt(QStringLiteral("pt-BR"));
    registrarEtapas(3, QStringLiteral("antes"));
    QPointer<CFrmLogsLaudoPorVoz> j = new CFrmLogsLaudoPorVoz();
    // Counted rather than taken as 3, because the log may already hold steps of earlier tests;
    // later checks are relative to this number.
    const int inicio = linhas(j).size();
    ASSERT_GE(inicio, 3);
    j->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(j.data()));

    // The tags are there to prove that a step is shown literally: a label that guessed the format
    // would render them as bold text.
    CLaudoPorVozLog::instancia()->registrar(QStringLiteral("Texto parcial exibido: <b>cárie</b>"));
    // Queued: nothing yet while the writer's handler runs.
    EXPECT_EQ(linhas(j).size(), inicio);
    // Runs the queued call that carries the step to the window; until then the list must not
    // change.
    QCoreApplication::processEvents();
    ASSERT_EQ(linhas(j).size(), inicio + 1);
    EXPECT_TRUE(linhas(j).last().endsWith(QStringLiteral("  Texto parcial exibido: <b>cárie</b>")));
    EXPECT_EQ(etapaAtual(j), QStringLiteral("Texto parcial exibido: <b>cárie</b>"));
    EXPECT_EQ(j->findChild<QLabel*>(QStringLiteral("lblEtapaAtualLog"))->textFormat(), Qt::PlainText);
    auto* lista = j->findChild<QListWidget*>(QStringLiteral("lstLogLaudoPorVoz"));
    // The list has scrolled to its end, so the newest step is in view.
    EXPECT_EQ(lista->verticalScrollBar()->value(), lista->verticalScrollBar()->maximum());

    // The button empties the list, not the log.
    const int guardadas = CLaudoPorVozLog::instancia()->entradas().size();
    auto* limpar = j->findChild<QPushButton*>(QStringLiteral("btnLimparLogLaudoPorVoz"));
    ASSERT_TRUE(limpar);
    QTest::mouseClick(limpar, Qt::LeftButton);
    EXPECT_TRUE(linhas(j).isEmpty());
    EXPECT_EQ(CLaudoPorVozLog::instancia()->entradas().size(), guardadas);
    CLaudoPorVozLog::instancia()->registrar(QStringLiteral("Pausa"));
    QCoreApplication::processEvents();
    // Exactly one line: the new step lands in the emptied list, and the kept steps do not come
    // back with it.
    EXPECT_EQ(linhas(j).size(), 1);

    // Closed, it goes; a new one lists the kept steps again.
    j->close();
    // WA_DeleteOnClose only schedules the deletion. Sending the deferred delete events here
    // destroys the window at once, so that the QPointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(j.isNull());
    // With no window open there is nothing to bring forward, and the call says so with false.
    EXPECT_FALSE(trazerLogsLaudoPorVozParaFrente());
    auto* nova = new CFrmLogsLaudoPorVoz();
    EXPECT_EQ(linhas(nova).size(), CLaudoPorVozLog::instancia()->entradas().size());
    EXPECT_TRUE(linhas(nova).last().endsWith(QStringLiteral("  Pausa")));
    // The new window was never shown, so bringing it to the front has to show it as well.
    EXPECT_TRUE(trazerLogsLaudoPorVozParaFrente());
    EXPECT_TRUE(nova->isVisible());
    delete nova;
}

TEST(LogsLaudoPorVoz, InEnglishItsCaptionsAreTheEnglishSide) {
    aplicacao();
    // Set before the window is built, since the captions are checked right after construction.
    // Being declared first, it is also restored last, once the window is gone.
    Idioma en(QStringLiteral("en-US"));
    CFrmLogsLaudoPorVoz j;
    EXPECT_EQ(j.windowTitle(), QStringLiteral("System logs - Spoken report"));
    EXPECT_EQ(j.findChild<QLabel*>(QStringLiteral("lblTituloEtapaAtualLog"))->text(), QStringLiteral("Current step"));
    EXPECT_EQ(j.findChild<QPushButton*>(QStringLiteral("btnLimparLogLaudoPorVoz"))->text(), QStringLiteral("Clear"));
}

TEST(LogsLaudoPorVoz, WithNoStepKeptTheLabelWaits) {
    // The first test of a fresh process: the log is still empty.
    aplicacao();
    // Kept steps last as long as the process, so the empty state can be checked only when no
    // earlier test has registered one; otherwise the test is skipped, not failed.
    if (!CLaudoPorVozLog::instancia()->entradas().isEmpty()) GTEST_SKIP() << "steps kept by an earlier test";
    Idioma pt(QStringLiteral("pt-BR"));
    CFrmLogsLaudoPorVoz j;
    EXPECT_TRUE(linhas(&j).isEmpty());
    EXPECT_EQ(etapaAtual(&j), QStringLiteral("Aguardando atividade..."));
}
