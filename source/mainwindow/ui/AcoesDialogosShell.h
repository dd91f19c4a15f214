#pragma once
// Opens the shell's dialogs from the main window's actions: "Configurações"
// (the Settings window, a new one on every call), the display button (the
// Display window, one per window and only while a study is open) and "GPU
// Test" (the GPU report).

#include <QString>
#include <QStringList>

class QUZ3dView;
class CVolumeCTR;
class IExibicaoEstudo;

/// Connects the window's actions to the dialogs. Called once, at the end of
/// the window's construction.
void ligarDialogosShell(QUZ3dView* janela);

/// What the Display window asks of the open study through `janela`, owned
/// by the window.
IExibicaoEstudo* exibicaoDaJanela(QUZ3dView* janela);
/// The Settings window over `janela`, shown; its saved settings reach
/// configuracaoSalvaNaJanela.
void abrirConfig(QUZ3dView* janela);
/// After the user saved the settings: the voice services read their keys
/// again, and with a volume study open the 3D cursor goes to where the
/// slices cross and the 3D view renders.
void configuracaoSalvaNaJanela(QUZ3dView* janela);
/// The restart the Settings window offers for a new language: the window
/// closes as at any exit (a changed study is offered for saving, and the
/// user may stay), then the program is started again with its arguments
/// (high-DPI switch, settings group or advanced mode; no file to open, no
/// splash after the high-DPI switch) and this one ends. False when the window stayed open or the new
/// program could not be started (the user is told to reopen it).
bool reiniciarPrograma(QUZ3dView* janela);
/// The arguments of the restarted program, from this one's.
QStringList argumentosReinicio(const QStringList& argumentos);
/// The volume-rendering mode `estudo`'s 3D view last used, for the GPU
/// report ("nenhum estudo aberto" for none).
QString modoVolumeDoEstudo(const CVolumeCTR* estudo);
/// The Display window over `janela` for the open study; nothing without one.
void abrirDisplay(QUZ3dView* janela);
