#pragma once
// The older installation's fixtures (tests/support/legado, written by the
// real .NET binary formatter) copied into a legacy folder tree.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace ozra::teste {

/// Empties `destino` ("C:/quz/Pivex" mapped) and copies the fixture tree
/// into it; false when a file could not be copied.
inline bool copiarLegado(const QString& destino) {
    QDir(destino).removeRecursively();
    const QString origem = QStringLiteral(OZRA_SOURCE_DIR "/tests/support/legado/quz/Pivex");
    QDirIterator it(origem, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        const QString alvo = destino + arquivo.mid(origem.size());
        QDir().mkpath(QFileInfo(alvo).absolutePath());
        if (!QFile::copy(arquivo, alvo)) return false;
    }
    return true;
}

}  // namespace ozra::teste
