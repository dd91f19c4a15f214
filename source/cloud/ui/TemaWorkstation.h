#pragma once
// The dark theme of the cloud workstation: its style sheets and the button
// and captioned-field makers that every screen and dialog shares.

#include <QString>

class QBoxLayout;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tema_nuvem {

extern const char* const kEstiloRotulo;
extern const char* const kEstiloEntradaLogin;
extern const char* const kEstiloEntradaDialogo;
extern const char* const kEstiloErroLogin;
extern const char* const kEstiloBotaoPrimario;
extern const char* const kEstiloBotaoSecundario;
extern const char* const kEstiloLink;
/// The dark menu of the notifications and of a row's context menu.
extern const char* const kEstiloMenuEscuro;

}  // namespace tema_nuvem

/// A push button of minimum height 28 with the arrow cursor, in the primary
/// (accent gradient) or the secondary (grey) style.
QPushButton* criarBotao(const QString& texto, QWidget* pai, bool primario);
/// A vertical layout (margins 0, spacing 3): the caption in upper case in
/// the caption style and, when given, the field moved into `pai` with the
/// login input style (replacing its own) and a minimum width of 150.
QVBoxLayout* criarCampoRotulado(const QString& rotulo, QWidget* campo, QWidget* pai);
/// The picture behind a screen: transparent to the mouse, scaled to fill,
/// below the screen's other children (the window keeps it covering).
QLabel* criarFundoTela(QWidget* tela);
/// A chat message's bubble: a frame of that object name with round corners,
/// in the accent colour for the user's own messages and dark grey for the
/// other side's. Every kind of message (audio, position, attachments) wears
/// the same one.
QFrame* criarBolhaChat(const QString& nome, bool minha, QWidget* coluna);
