#pragma once
// The report editor windows open in the program: each registers itself when
// it opens, and the main window asks them all to close before it closes.

#include <QWidget>

/// `editor` joins the open report editors (it leaves by itself when it is
/// destroyed).
void registrarEditorRelatorio(QWidget* editor);
/// Asks every open report editor window to close (each may ask its own
/// question); false when one refused, which then stays open.
bool fecharEditoresRelatorio();
