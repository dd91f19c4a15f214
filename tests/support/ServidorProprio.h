#pragma once
// A test that moves the X server's one pointer (a drag by xdotool) runs
// again in this test program on an X server of its own: the tests running
// beside it show their windows on the shared server, where one may lie
// under the pointer. So does a test whose application must keep the
// server's activation through a step that lets the server's events in (a
// key held through a network exchange): on the shared server the tests
// beside it take the activation at any moment. The test asks whether it is
// the run inside (the environment variable `marca` set) and otherwise calls
// rodarEmServidorProprio with its full name.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <functional>

namespace ozra::teste {

/// Runs `--gtest_filter=teste` of this program under xvfb-run on a screen of
/// `tela` ("1024x768x24") with `marca` set, and fails unless it passed. A
/// start that lost its display number to another xvfb-run is tried again,
/// three times at most.
inline void rodarEmServidorProprio(const char* marca, const QString& teste, const QString& tela) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfb.isEmpty());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QLatin1String(marca), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QByteArray saida;
    int codigo = -1;
    for (int tentativa = 0; tentativa < 3 && codigo != 0; ++tentativa) {
        QProcess filho;
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(xvfb,
                    {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 %1 -noreset").arg(tela),
                     QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + teste});
        ASSERT_TRUE(filho.waitForFinished(90000));
        saida = filho.readAll();
        codigo = filho.exitCode();
        // Another xvfb-run may have taken the same display number first.
        if (!saida.contains("[ RUN")) continue;
        break;
    }
    EXPECT_EQ(codigo, 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[       OK ] %1").arg(teste).toUtf8())) << saida.toStdString();
}

/// Runs `corpo` when this is the run inside (`marca` set), else the test
/// `teste` of this program on a server of its own (rodarEmServidorProprio).
inline void noServidorProprio(const char* marca, const QString& teste, const QString& tela,
                              const std::function<void()>& corpo) {
    if (qEnvironmentVariableIsSet(marca)) {
        corpo();
        return;
    }
    rodarEmServidorProprio(marca, teste, tela);
}

}  // namespace ozra::teste
