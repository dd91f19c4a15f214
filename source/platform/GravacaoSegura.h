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

/// Copies the file `origem` to `destino` through a temporary file in the
/// target's folder and a rename, so a copy cut short leaves no half file
/// (and, with `sobrescrever`, the old one whole). Without `sobrescrever` an
/// existing `destino` is left unchanged and the copy fails. False, with the
/// reason in `erro` when given, when nothing was copied.
bool copiarArquivoSeguro(const QString& origem, const QString& destino, bool sobrescrever, QString* erro = nullptr);

/// The last write of this thread through the two functions above that
/// failed: the file it was for and the system's reason. Callers far above
/// the writer (a pane capture, a case save) use it to tell the user why
/// a file is missing; a later success leaves it as it is, so a caller
/// checks `caminho` against the file it asked for.
struct FalhaGravacao {
    QString caminho;
    QString motivo;
};
FalhaGravacao ultimaFalhaGravacao();
/// Records, as the writers above do, that `caminho` was not written and
/// why: for a writer of its own (a video encoder) whose callers ask
/// ultimaFalhaGravacao.
void registrarFalhaGravacao(const QString& caminho, const QString& motivo);

}  // namespace ozra::plataforma
