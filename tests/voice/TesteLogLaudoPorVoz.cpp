// The spoken report's step log: the time between steps, the restart of its
// stopwatch, the line format and the bound of 500 kept steps.
#include "voice/CLaudoPorVozLog.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

// Drives CLaudoPorVozLog through registrar and checks that the entry kept in entradas and the text
// carried by entradaRegistrada describe the same step. formatarLinha ties the two together,
// because the emitted line must equal the formatter's result for the stored entry. The timing and
// bound tests build a log of their own; the last test uses the shared one from instancia and so
// reckons with steps already in it. Elapsed times are checked as lower bounds where a sleep lies
// between steps, since a sleep may run long.
TEST(LogLaudoPorVoz, TheFirstStepAndTheFirstAfterARestartShowZeroAndTheNextTheTimeBetween) {
    CLaudoPorVozLog log;
    QSignalSpy registradas(&log, &CLaudoPorVozLog::entradaRegistrada);
    QThread::msleep(30);  // time before the first step does not count
    log.registrar(QStringLiteral("Captura iniciada"));
    QThread::msleep(40);
    log.registrar(QStringLiteral("Texto parcial recebido"));
    // Only the stopwatch starts again: the two steps already logged stay, which is why four
    // entries are expected below.
    log.reiniciarCronometro();
    QThread::msleep(30);
    log.registrar(QStringLiteral("Captura iniciada"));
    QThread::msleep(25);
    log.registrar(QStringLiteral("Frase recebida"));

    const QList<EntradaLogLaudoPorVoz> e = log.entradas();
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].decorridoMs, 0);
    EXPECT_GE(e[1].decorridoMs, 40);
    EXPECT_EQ(e[2].decorridoMs, 0);
    EXPECT_GE(e[3].decorridoMs, 25);
    EXPECT_EQ(e[3].etapa, QStringLiteral("Frase recebida"));
    EXPECT_LE(e[0].momento, e[1].momento);

    ASSERT_EQ(registradas.size(), 4);
    // The two spaces on either side of the elapsed field belong to the format; captures 1 to 3 are
    // the time, the milliseconds and the step.
    const QRegularExpression forma(QStringLiteral("^(\\d\\d:\\d\\d:\\d\\d\\.\\d{3})  \\+(\\d+)ms  (.*)$"));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString linha = registradas[i][0].toString();
        const QRegularExpressionMatch m = forma.match(linha);
        ASSERT_TRUE(m.hasMatch()) << linha.toStdString();
        EXPECT_EQ(m.captured(1), e[i].momento.toString(QStringLiteral("HH:mm:ss.zzz")));
        EXPECT_EQ(m.captured(2).toLongLong(), e[i].decorridoMs);
        EXPECT_EQ(m.captured(3), e[i].etapa);
        EXPECT_EQ(registradas[i][1].toString(), e[i].etapa);
        EXPECT_EQ(linha, CLaudoPorVozLog::formatarLinha(e[i]));
    }
}

TEST(LogLaudoPorVoz, TheLineIsTheTimeTheElapsedMillisecondsAndTheStepAsTheyStand) {
    EntradaLogLaudoPorVoz e;
    e.momento = QDateTime(QDate(2025, 1, 14), QTime(9, 30, 12, 345));
    e.decorridoMs = 250;
    // Placeholders and markup in a step are text.
    e.etapa = QStringLiteral("Termo corrigido: %1 <b>dente</b>");
    EXPECT_EQ(CLaudoPorVozLog::formatarLinha(e),
              QStringLiteral("09:30:12.345  +250ms  Termo corrigido: %1 <b>dente</b>"));
    // With an empty step the line still ends in its two separating spaces.
    e.decorridoMs = 0;
    e.etapa.clear();
    EXPECT_EQ(CLaudoPorVozLog::formatarLinha(e), QStringLiteral("09:30:12.345  +0ms  "));
}

TEST(LogLaudoPorVoz, ItKeepsTheLatestFiveHundredSteps) {
    CLaudoPorVozLog log;
    // One step more than the bound, so only "etapa 1" is pushed out and index i then holds "etapa
    // i+2".
    for (int i = 1; i <= 501; ++i) log.registrar(QStringLiteral("etapa %1").arg(i));
    const QList<EntradaLogLaudoPorVoz> e = log.entradas();
    ASSERT_EQ(e.size(), CLaudoPorVozLog::kMaximoEntradas);
    ASSERT_EQ(e.size(), 500);
    EXPECT_EQ(e.first().etapa, QStringLiteral("etapa 2"));
    EXPECT_EQ(e.last().etapa, QStringLiteral("etapa 501"));
    for (int i = 0; i < e.size(); ++i) ASSERT_EQ(e[i].etapa, QStringLiteral("etapa %1").arg(i + 2));
}

TEST(LogLaudoPorVoz, TheProcessHasOneLog) {
    CLaudoPorVozLog* log = CLaudoPorVozLog::instancia();
    ASSERT_TRUE(log);
    EXPECT_EQ(CLaudoPorVozLog::instancia(), log);
    // Other code in the process may have logged already, even up to the bound, where one more step
    // leaves the count at 500.
    const int antes = log->entradas().size();
    log->registrar(QStringLiteral("Pausa"));
    EXPECT_EQ(CLaudoPorVozLog::instancia()->entradas().size(), std::min(antes + 1, 500));
    EXPECT_EQ(CLaudoPorVozLog::instancia()->entradas().last().etapa, QStringLiteral("Pausa"));
}
