#pragma once
// The open-progress dialog of the main window as the study sees it: a value
// from 0 to 100 and a request to show the dialog. The window wraps its
// modal progress dialog in one; tests hand in a recorder. Calls come from
// the UI thread only.

#include <QString>

class IProgressoEstudo {
public:
    virtual ~IProgressoEstudo() = default;
    virtual void definirValor(double valor) = 0;
    /// Shows the dialog and lets pending events run, so that it paints.
    virtual void mostrar() = 0;

    // A build beside the work (a multi-scale level): the dialog shows
    // without blocking the window, with Cancel, until terminarConstrucao.
    // The value still comes through definirValor.
    virtual void iniciarConstrucao(const QString& texto) { (void)texto; }
    virtual void terminarConstrucao() {}
    /// True once the user cancelled the build shown.
    virtual bool construcaoCancelada() { return false; }
};
