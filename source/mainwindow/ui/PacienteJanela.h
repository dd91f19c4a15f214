#pragma once
// The patient record form's road from the main window: the window registers
// it (abridoresJanelas().cadastroPaciente), and the form works on the study
// of the window it was opened over.

/// Registers the patient form's opener.
void instalarCadastroPaciente();
