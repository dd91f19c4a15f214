#pragma once
// A case of this test program run in a process of its own, for what a
// process does once, at its start (Qt reads the system's language once; the
// allocator's heaps are chosen before the first thread): the tests of a
// program run whole share one process, and the earlier ones did it already.
// The case is named DISABLED_, so that ctest and a whole run leave it out.

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace ozra::teste {

/// Runs the case `caso` ("Suite.DISABLED_Name") of this program in a new
/// process, with `ambiente` added to its environment, and returns what it
/// wrote on its standard output; the running test fails when the case did
/// not run and pass.
inline QString casoNumProcessoProprio(const QString& caso, const QMap<QString, QString>& ambiente = {}) {
    aplicacao();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = ambiente.cbegin(); it != ambiente.cend(); ++it) env.insert(it.key(), it.value());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + caso});
    EXPECT_TRUE(p.waitForFinished(120000)) << caso.toStdString();
    const QString saida = QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << saida.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_TRUE(saida.contains(QLatin1String("[  PASSED  ] 1 test."))) << saida.toStdString();
    return saida;
}

}  // namespace ozra::teste
