#pragma once
// The process-wide state of the cloud workstation: the one registered
// foreground window, the signed-in and automatic-sign-in flags, this run's
// credentials, and the close on the main window's way out. UI thread only.

#include <QPointer>
#include <QString>

class CfrmProcessosWorkstation;
class QWidget;

/// The registration: the foreground window, null when none exists or it was
/// deleted. The newest foreground window replaces an earlier one.
QPointer<CfrmProcessosWorkstation>& registroWorkstation();
CfrmProcessosWorkstation* workstationAtual();

/// False without a registered window; else shows it in normal state,
/// raises and activates it.
bool trazerWorkstationParaFrente();

/// True without a registered window. Otherwise asks it to close: false when
/// it defers the close (an operation is running; it has hidden itself,
/// dropped the registration and closes once the operation ends); true once
/// it closed.
bool fecharWorkstation();
void fecharWorkstationSemRetorno();

/// Whether a cloud sign-in is available: a registered window off its login
/// screen, else the process-wide signed-in flag.
bool workstationForaDaLista();

/// The process-wide flags: set by every successful sign-in, cleared by every
/// logout; up while the start-up window signs in.
bool& nuvemLogada();
bool& loginAutomaticoNuvemPendente();

/// This run's accepted e-mail and password, from a sign-in to the logout, so
/// that a window opened later takes over the signed-in state even when
/// nothing was remembered. Memory only.
struct SessaoNuvem {
    QString email;
    QString senha;
};
SessaoNuvem& sessaoNuvem();

/// At the end of start-up: with a remembered sign-in ("lembrar", a
/// non-blank e-mail and a stored password), a hidden window signs in once
/// and is deleted. Nothing when signed in already or while one is pending.
void iniciarLoginAutomaticoNuvem(QWidget* dono);
