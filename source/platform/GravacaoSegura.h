#pragma once
// Saving a file so that a failed or interrupted save never destroys the file
// it replaces: the data go to a temporary file in the same folder, which is
// renamed over the target only when everything was written.

#include <QByteArray>
#include <QString>

namespace ozra::plataforma {

/// Writes `dados` to `caminho` through a temporary file and a rename.
/// Returns false, with the reason in `erro` when given, when anything fails;
/// the old file is then left as it was.
bool gravarArquivoSeguro(const QString& caminho, const QByteArray& dados, QString* erro = nullptr);

/// Copies the file `origem` over `destino` the same way: a copy cut short
/// (a read error, a full disk) leaves `destino` as it was. False, with the
/// reason in `erro` when given, when anything fails.
bool copiarArquivoSeguro(const QString& origem, const QString& destino, QString* erro = nullptr);

}  // namespace ozra::plataforma
