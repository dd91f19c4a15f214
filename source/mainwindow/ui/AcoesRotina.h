#pragma once
// The action dispatcher of the grid windows: every button press and slider
// release of a routine panel or a shell grid window reaches
// despacharAcaoRotina with the control's object name (compared exactly,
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

/// Runs the action `nome` of the grid window `grade`.
void despacharAcaoRotina(CGUIGrid* grade, const QString& nome);
/// The names handled here (not forwarded as they stand).
QStringList acoesDespachadas();
/// Forwards a command to the main window (IJanelaRotinas), first writing
/// the skull surface for "btnGerarPLY" and "btnGerarOBJ".
void encaminharAcao(const QString& acao, const QString& parametros);

/// Start-up: registers carregarRotina as the shell's routine opener and
/// despacharAcaoRotina as the grid windows' dispatcher.
void registrarRotinas();
