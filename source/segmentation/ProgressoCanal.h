#pragma once
// The progress dialog of a canal generation, as a small interface: the
// program shows a QProgressDialog (criarProgressoCanalJanela); tests put in a
// fake that reports a cancel at a chosen step. The worker reaches it only
// through encaminharProgresso on receptor(), so receptor() must be a QObject
// with the slots setValue(int) and setLabelText(QString). UI thread.

#include <QString>

#include <functional>
#include <memory>

class QObject;

class IProgressoCanal {
public:
    virtual ~IProgressoCanal();
    /// What the worker's queued setValue/setLabelText calls go to.
    virtual QObject* receptor() = 0;
    /// Whether the user asked to cancel (read every 20 ms by the wait loop).
    virtual bool cancelado() const = 0;
    /// Closes the dialog (on every way out of a run).
    virtual void fechar() = 0;
};

/// Makes the dialog of a run with its label and cancel-button texts; shown
/// at once.
using FabricaProgressoCanal =
    std::function<std::unique_ptr<IProgressoCanal>(const QString& rotulo, const QString& botaoCancelar)>;

/// The program's form: a window-modal QProgressDialog without parent, range
/// 0 to 100, on top, shown, raised and activated.
std::unique_ptr<IProgressoCanal> criarProgressoCanalJanela(const QString& rotulo, const QString& botaoCancelar);
