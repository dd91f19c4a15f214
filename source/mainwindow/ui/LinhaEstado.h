#pragma once
// The main window's status line: where a save or a capture wrote, so that
// a command that leaves no window of its own still tells the user its
// result.

#include <QString>

class QWidget;

/// How long a result stays on the status line, in milliseconds.
constexpr int kDuracaoLinhaEstadoMs = 15000;

/// Shows `texto` on the status line of the main window that holds
/// `janela` (the window itself, or a widget inside it); nothing when it is
/// in no main window.
void mostrarNaLinhaEstado(QWidget* janela, const QString& texto);
