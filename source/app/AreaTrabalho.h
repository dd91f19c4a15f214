#pragma once
// The one seam through which the program hands a file, a folder or an
// address to the desktop (the file manager, the browser). The program
// opens it with QDesktopServices; a test installs a recorder, so nothing is
// opened on the machine running the tests.

#include <QUrl>

#include <functional>

using AbridorDesktop = std::function<bool(const QUrl&)>;
/// Installs `abridor` (an empty one restores QDesktopServices) and returns
/// the one it replaces (empty when it was the default).
AbridorDesktop instalarAbridorDesktop(AbridorDesktop abridor);
/// Hands `url` to the desktop; false when it was refused or not opened.
bool abrirUrlDesktop(const QUrl& url);
