#pragma once
// Progress of a segmentation run, from its worker thread to the progress
// dialog on the UI thread.
//
// The engines' progress callbacks run on the worker; the dialog may only be
// touched on its own thread, so the callbacks forward here and nothing is
// called directly. Any QObject with the slots setValue(int) and
// setLabelText(QString) (a QProgressDialog) can receive it.

#include <string>

class QObject;

/// Queues, on `dialogo`'s thread, setValue(`percentual`) and then
/// setLabelText(`texto`, UTF-8), in this order. Returns at once; nothing
/// for a null dialog. Safe from any thread while the dialog lives (the run
/// joins its worker before the dialog goes).
void encaminharProgresso(QObject* dialogo, int percentual, const std::string& texto);
