#pragma once
// Routines: small task panels described by JSON files of the data folder
// ("<data>/rotinas/<name>.rot"), each a list of steps shown as the rows of a
// grid window (CGUIGrid). Buttons and sliders carry an action name as their
// object name; pressing or releasing them sends it to the grid's action
// dispatcher (AcoesRotina.h).
//
// Routine files are outside input. A file that is not a JSON object, holds
// steps that are not objects, names an action that is no command of the
// program, is too large or is no regular file, gives a clear message and no panel; a routine
// name that is not one plain file name (separators, "..") is refused the
// same way. An action names a command, never a program or a shell line.
// A routine with neither file nor built-in definition opens an empty panel
// with only its Close button.

#include <QJsonDocument>
#include <QString>
#include <QStringList>

class CGUIGrid;

/// "<data folder>/rotinas".
QString pastaRotinas();
/// The file of the named routine: "<data folder>/rotinas/<nome>.rot".
QString caminhoRotina(const QString& nome);

/// The routine's document: `nomeOuCaminho` is the file path when it
/// contains ".rot", else a routine name. A missing, unreadable or malformed
/// file gives an empty document.
QJsonDocument lerRotina(const QString& nomeOuCaminho);

/// Checks a routine document: empty when it can be shown, else the reason.
QString validarRotina(const QJsonDocument& documento);
/// True when `nome` is a command a routine button or slider may name.
bool acaoRotinaConhecida(const QString& nome);

/// Refreshes the built-in file, reads the routine and builds and shows its
/// panel (modally when a step asks for it; the call then returns when the
/// panel is closed). Returns the panel, or null when the routine was
/// refused (the user was told why).
CGUIGrid* carregarRotina(const QString& nome);

/// The routines of the routines menu, in menu order.
QStringList nomesRotinas();
/// A choice of the routines menu: "Registro" runs the main window's
/// "btnRegistro"; every other name opens its routine.
void selecionaRotina(const QString& nome);
