#pragma once
// The rules every window and control of the program follows, each kept in
// one place and applied by the application as windows and controls are
// shown (instalarRegrasInterface), so that a window made anywhere in the
// program, now or later, follows them without a line of its own:
// - size: a window, its frame included, is never larger than the available
//   area of its screen and lies inside it (a laptop's 1366 x 768 among
//   them); a window not placed by its code is centred on the window it
//   belongs to;
// - Esc: a dialog or tool window closes with Esc, when no control inside it
//   used the key (a canvas that cancels a curve with Esc keeps it);
// - names: a control without visible text (an icon button, a "..." button,
//   a field, a box, a list) takes its tool tip, else its label's text, as
//   its accessible name, in the interface's language, for a screen reader
//   and for a test that looks for it;
// - wheel: spin boxes, sliders and combo boxes inside a scrolling panel take
//   the wheel only when they have the focus; otherwise the panel scrolls, so
//   that scrolling a panel never changes a value under the pointer.

#include <QMargins>
#include <QRect>
#include <QString>

class QObject;
class QWidget;

/// The frame the window system draws around `janela`: the real one once the
/// window is decorated, else what a title bar and borders take.
QMargins molduraJanela(const QWidget* janela);
/// The available area (the screen less the panels) of the screen that holds
/// the window, or of the primary screen.
QRect areaDisponivelJanela(const QWidget* janela);
/// The size rule: shrinks the window to its screen's available area, frame
/// included, and moves it inside; a window never placed by its code is first
/// centred on its parent window. Maximised and full-screen windows, popups,
/// tool tips and splash screens are left alone.
void ajustarJanelaNaTela(QWidget* janela);

/// Whether `w` is a control the user reaches and that needs a name: a
/// button, a box, a field, a slider, a list (not a scroll bar, nor the parts
/// of another control such as a spin box's field).
bool precisaNome(const QWidget* w);
/// Whether the text names something: two letters or digits at least (not
/// "...", "+" or an arrow).
bool textoNomeia(const QString& texto);
/// The name the naming rule gives `controle`: its visible text when it has
/// one, else its tool tip, else its label's text (a form's label of the
/// field, the label before it in its row or just above it, or a label whose
/// buddy it is), else a field's placeholder, else the text of the list row
/// it sits in, else the title of what holds it (its group box, its tab, its
/// window); plain text on one line.
QString nomeAcessivelRegra(const QWidget* controle);
/// Applies the naming rule to `controle` (not to a name its code set) and,
/// with nomearControles, to every control under `raiz`.
void nomearControle(QWidget* controle);
void nomearControles(QWidget* raiz);

/// Whether a wheel over `controle` would change a value it does not have
/// the focus for inside a scrolling panel (the wheel rule).
bool rodaVaiAoPainel(const QWidget* controle);

/// Installs the rules on the application (once) for as long as `dono`
/// lives: the application itself when none is given, for the program's
/// whole run. A window that installs them for what it opens takes them off
/// with it, unless the application or another live owner keeps them.
void instalarRegrasInterface(QObject* dono = nullptr);
