#pragma once
// The names a shared library exports, as `nm -D --defined-only -C` lists
// them, each cut before its parameter list; the version nodes of a version
// script are left out.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ozra::teste {

inline QSet<QString> nomesExportados(const QString& biblioteca) {
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral("-C"), biblioteca});
    EXPECT_TRUE(nm.waitForFinished(30000));
    EXPECT_EQ(nm.exitCode(), 0);
    QSet<QString> nomes;
    for (const QByteArray& linha : nm.readAllStandardOutput().split('\n')) {
        const QString l = QString::fromUtf8(linha).trimmed();
        if (l.isEmpty()) continue;
        // "<address> <kind> <name>"; the version node of the script is no name.
        if (l.section(QLatin1Char(' '), 1, 1) == QLatin1String("A")) continue;
        nomes << l.section(QLatin1Char(' '), 2).section(QLatin1Char('('), 0, 0);
    }
    return nomes;
}

}  // namespace ozra::teste
