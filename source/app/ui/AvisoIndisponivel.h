#pragma once
// The body of a window whose work is not part of this version yet: one
// centred, wrapped, plain-text label saying so ("lblIndisponivel").

#include <QString>

class QLabel;
class QMainWindow;

/// Puts the label with `texto` as `janela`'s central widget and returns it.
QLabel* instalarAvisoIndisponivel(QMainWindow* janela, const QString& texto);
