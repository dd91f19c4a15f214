#pragma once
// A helper program of the voice tests (espeak-ng, sox, soxi) run to its
// end: false, with a test failure naming it, when it did not succeed.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ozra::teste {

inline bool rodar(const QString& programa, const QStringList& args, QByteArray* saida = nullptr) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    if (saida) *saida = p.readAllStandardOutput();
    return true;
}

}  // namespace ozra::teste
