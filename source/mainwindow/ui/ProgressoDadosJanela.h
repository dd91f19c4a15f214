#pragma once
// The window's form of the data downloads' progress dialog (the seam of
// web/ProgressoDados.h): a QProgressDialog "dlgProgressoDados" without a
// cancel button, shown at once, modal to its window (to the application
// without one), closed when its value reaches the maximum.

#include "web/ProgressoDados.h"

/// The form `instalarProgressoDados` takes.
std::unique_ptr<IProgressoDados> criarProgressoDadosJanela(const QString& rotulo, int maximo, QObject* pai);
