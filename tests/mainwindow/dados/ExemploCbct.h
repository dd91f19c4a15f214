#pragma once
// The example study made the way the setup makes it (scripts/exemplo-cbct),
// at a coarser voxel to keep the tests short.

#include "support/AmbienteTeste.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace ozra::teste {

/// Writes the example series into `pasta` (by default the test's
/// "exemplos/FantasmaCBCT") and gives its folder; fails the test when the
/// generator fails.
inline QString gerarExemploCbct(const char* voxel, const QString& pasta = QString()) {
    const QString exemplo = pasta.isEmpty() ? pastaPessoal() + QStringLiteral("/exemplos/FantasmaCBCT") : pasta;
    QProcess gerador;
    gerador.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(OZRA_SOURCE_DIR "/scripts/exemplo-cbct"), exemplo,
                                                       QStringLiteral("--voxel"), QLatin1String(voxel)});
    EXPECT_TRUE(gerador.waitForFinished(180000));
    EXPECT_EQ(gerador.exitCode(), 0) << gerador.readAllStandardError().toStdString();
    return exemplo;
}

}  // namespace ozra::teste
