#pragma once
// The external sync tool, which moves case folders between this computer
// and the server: an executable in "Sync" of the program folder, whose file
// name is the setting "ferramentaSync" (one plain file name; anything with a
// separator or "..", or empty, is no tool). It is started through the
// process seam (app/ProcessoExterno.h) with an argument list, never through
// a shell, so no case field can change what runs.

#include <QString>
#include <QStringList>

class QObject;

/// The tool's full path, or an empty text when the name is not one safe
/// file name or no such file exists.
QString caminhoFerramentaSync();

/// Starts the tool with `argumentos`, attached to `dono` (ended with it at
/// the latest). With `aguardar`, waits for its end up to 1,800,000 ms in a
/// local event loop, so the window keeps painting. False when there is no
/// tool or it did not start (the log says why).
bool iniciarFerramentaSync(const QStringList& argumentos, QObject* dono, bool aguardar);

/// The start page's form: [lista] and, when `modo` is not empty, `modo`.
/// False, with nothing started, when there is no tool.
bool executarFerramentaSync(const QString& lista, const QString& modo, QObject* dono, bool aguardar);

/// The longest wait for the tool (a test shortens it; 0 restores it).
void definirLimiteFerramentaSync(int ms);
