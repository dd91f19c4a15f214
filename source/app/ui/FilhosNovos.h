#pragma once
// A part built into a window that is already shown: Qt shows what a layout
// of a shown widget takes only at the next turn of the event loop.

class QWidget;

/// Shows now the children of the shown widget `pai` that a layout took
/// since it was shown, those hidden on purpose left hidden, so that the
/// part is whole (and a render window of it can draw) when the call that
/// built it returns. Nothing for a hidden or null `pai`.
void mostrarFilhosNovos(QWidget* pai);
