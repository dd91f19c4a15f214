#pragma once
// The settings' test mode ("Teste" is "S"): the open lays three auxiliary
// slice windows over the slice panes and leaves out the 3D background and
// the slice-view set. Production code asks modoTeste(), never the setting;
// a test switches the mode through definirModoTeste rather than through the
// user's settings.

#include <optional>

/// Whether the test mode is on: the forced value when there is one, else
/// the setting.
bool modoTeste();
/// Forces the mode (a test's seam); nothing: the setting decides again.
void definirModoTeste(std::optional<bool> modo);
