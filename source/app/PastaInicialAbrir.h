#pragma once
// The folder the main window's open dialog starts in: the in-memory
// "pastaDicom" setting, which the open records after each study it opens
// and which the work orders and the start page set before they start the
// DICOM opening, so that both open where they prepared the series.

#include <QString>

/// The open dialog's start folder (the setting "pastaDicom").
QString pastaInicialAbrir();
/// Sets it for this run (written to the settings file with the next save).
void definirPastaInicialAbrir(const QString& pasta);
