#pragma once
// The cloud workstation's installation in the window: the hidden back end it
// drives is a work-order list (workstation/ui), which lives above the
// workstation's own layer, so the window hands over how to make one.

/// Installs the back end maker of every cloud workstation window; the main
/// window's constructor calls it.
void instalarNuvemJanela();
