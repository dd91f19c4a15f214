#pragma once
// What the program wrote for other programs, read back as they read it:
// tests/support/leitura_paciente.py run with Debian's Python (pydicom,
// nibabel, numpy). One command and its arguments in, its JSON answer out.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace ozra::teste {

inline QJsonObject leituraPaciente(const QStringList& argumentos) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(OZRA_SOURCE_DIR "/tests/support/leitura_paciente.py")} + argumentos);
    EXPECT_TRUE(p.waitForFinished(180000)) << argumentos.join(' ').toStdString();
    const QByteArray saida = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(saida).object();
}

}  // namespace ozra::teste
