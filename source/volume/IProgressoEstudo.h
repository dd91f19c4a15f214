#pragma once
// The open-progress dialog of the main window as the study sees it: a value
// from 0 to 100 and a request to show the dialog; and the place where the
// open's long work runs. The window wraps its progress dialog and its open
// in one; tests hand in a recorder. Calls come from the UI thread only.

#include <QString>

#include <atomic>
#include <functional>

class IProgressoEstudo {
public:
    /// Work of the open that touches nothing of the window or the study's
    /// views (a read, a flip, a count over the voxels): it reads its inputs
    /// and writes its own results, and stops early, giving up its result,
    /// when `cancelado` becomes true.
    using Trabalho = std::function<void(const std::atomic<bool>& cancelado)>;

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

    /// Runs `trabalho` and returns when it has ended; false when the open
    /// was cancelled meanwhile (its result is then to be dropped). The
    /// window runs it off the UI thread and keeps answering meanwhile; this
    /// default runs it here.
    virtual bool foraDaInterface(const Trabalho& trabalho) {
        const std::atomic<bool> nunca{false};
        trabalho(nunca);
        return true;
    }
};
