#pragma once
// A helper program of the voice tests (espeak-ng, sox, soxi) run to its
// end: false, with a test failure naming it, when it did not succeed; and
// a spoken phrase made with them.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

/// espeak-ng's Portuguese `frase` as a capture gives it: 16-bit mono PCM at
/// 24 kHz without a header; empty, with a test failure, when a program
/// failed.
inline QByteArray falaPcm24(const QString& frase) {
    QTemporaryDir pasta;
    const QString wav = pasta.filePath(QStringLiteral("fala.wav"));
    const QString pcm = pasta.filePath(QStringLiteral("fala.raw"));
    if (!rodar(QStringLiteral("espeak-ng"),
               {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"), wav, frase}) ||
        !rodar(QStringLiteral("sox"), {wav, QStringLiteral("-r"), QStringLiteral("24000"), QStringLiteral("-c"),
                                       QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"),
                                       QStringLiteral("-e"), QStringLiteral("signed-integer"), pcm}))
        return {};
    QFile f(pcm);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace ozra::teste
