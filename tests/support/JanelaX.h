#pragma once
// Another process's windows on the X server the tests run on: found by
// their title with xdotool, closed as a window manager closes them.

#include <QString>
#include <QStringList>

namespace ozra::teste {

/// The visible windows whose title holds `trecho` (their X ids).
QStringList janelasX(const QString& trecho);
/// The title of the window `janela`.
QString tituloX(const QString& janela);
/// Sends WM_DELETE_WINDOW to `janela`, as a window manager's close box
/// does; false when the display cannot be reached.
bool fecharJanelaX(const QString& janela);

}  // namespace ozra::teste
