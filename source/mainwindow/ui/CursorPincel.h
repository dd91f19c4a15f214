#pragma once
// The slice panes' cursors of the canal brush (cursor code 92, tool 17) and
// eraser (code 93, tool 18): a ring as wide as the brush's footprint on the
// pane, light blue for the brush, dashed red for the eraser, with its hot
// spot in the middle, where the dab lands.

#include <QCursor>

class CCorte2d;

/// The cursor codes of IEventListener::setCursorCorte for the two rings.
inline constexpr int kCursorPincel = 92;
inline constexpr int kCursorBorracha = 93;
class QWidget;

/// The ring for a radius of `raioPixels` logical pixels (clamped to 4..64).
QCursor cursorPincelCanal(bool borracha, int raioPixels);

/// `raioMm` (world millimetres) in logical pixels of `painel`, the pane
/// that shows `vista` with its parallel camera; 8 when either is missing.
int raioPincelNaTela(const CCorte2d* vista, const QWidget* painel, double raioMm);
