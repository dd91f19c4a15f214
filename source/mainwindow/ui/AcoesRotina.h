#pragma once
// The action dispatcher of the grid windows: every button press and slider
// release of a routine panel or a shell grid window reaches
// processarAcaoRotina with the control's object name (compared exactly,
// first match wins). The study's work goes to IEstudoRotinas, the main
// window's to IJanelaRotinas; a name handled here by none of the actions is
// forwarded to the main window's command dispatcher, so a routine button can
// run any main-window command by naming it.
//
// Inputs are read from the grid by cell (sliders at column 1, check and
// choice boxes at column 2) or by name; a cell or name without a control of
// the expected kind counts as missing and its action does nothing, except
// the STL group, which warns that the routine file is of an older layout.

#include <QString>
#include <QStringList>

class CGUIGrid;

/// Runs the action `nome` of the grid window `grade`; a name none of the
/// actions here handles goes to despacharAcaoRotina with no parameters.
void processarAcaoRotina(CGUIGrid* grade, const QString& nome);
/// The names handled here (not forwarded as they stand).
QStringList acoesDespachadas();
/// The routine panels' action hand-over: "btnGerarPLY" and "btnGerarOBJ"
/// write the skull surface ("Cranio.ply", "Cranio.obj" in the study's
/// folder); every action but "btnGerarOBJ" then goes with its parameters to
/// the main window's command dispatcher (IJanelaRotinas).
void despacharAcaoRotina(const QString& acao, const QString& parametros);

/// Start-up: registers carregarRotina as the shell's routine opener and
/// processarAcaoRotina as the grid windows' dispatcher.
void registrarRotinas();
