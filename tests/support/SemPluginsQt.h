#pragma once
// A test that needs a process without Qt's plugin folders (a missing SQL
// driver): Qt reads a plugin list once per process, so the test runs again
// in a child copy of its program. The same test body takes both roles:
//
//     if (ozra::teste::processoSemPlugins()) { ...checks...; return; }
//     ozra::teste::rodarSemPlugins("Grupo.Teste");

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace ozra::teste {

/// True in the child: the application is made first (it keeps its platform
/// plugin), then every plugin folder is replaced by an empty one.
inline bool processoSemPlugins() {
    aplicacao();
    if (!qEnvironmentVariableIsSet("OZRA_TESTE_SEM_PLUGINS")) return false;
    QCoreApplication::setLibraryPaths({qEnvironmentVariable("OZRA_TESTE_SEM_PLUGINS")});
    return true;
}

/// Runs test `filtro` of this program in a child without plugins; fails
/// unless exactly that one test ran and passed there.
inline void rodarSemPlugins(const QString& filtro) {
    QTemporaryDir vazia;
    QProcess filho;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("OZRA_TESTE_SEM_PLUGINS"), vazia.path());
    amb.insert(QStringLiteral("QT_PLUGIN_PATH"), vazia.path());
    filho.setProcessEnvironment(amb);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromUtf8(filho.readAll());
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test."))) << saida.toStdString();
}

}  // namespace ozra::teste
