#pragma once
// The progress dialog of a segmentation run (the canal generation and the
// AI dental segmentation), as a small interface: the program shows a
// QProgressDialog (criarProgressoCanalJanela); tests put in a fake that
// reports a cancel at a chosen step. The worker reaches it only through
// encaminharProgresso on receptor(), so receptor() must be a QObject with
// the slots setValue(int) and setLabelText(QString). UI thread.
//
// Also the runs' other seam, the worker start, and the wait of the UI
// thread for its worker, which both runs share.

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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

/// Starts a run's worker (default: a std::thread; it may throw
/// std::system_error).
using InicioTrabalhadorCanal = std::function<std::thread(std::function<void()>)>;

/// Sees each step the worker reports, on the worker's thread, after it was
/// forwarded to the dialog, with the run's cancel flag (default: none).
using ObservadorProgressoCanal = std::function<void(int percentual, const std::atomic<bool>& cancelar)>;

/// The seams of the runs, for tests: the progress dialog (default: the
/// QProgressDialog form), the worker start and the observer of the worker's
/// steps (a test holds the worker there until the UI thread has acted on a
/// step). Empty functions restore the defaults. Any thread.
void definirFabricaProgressoCanal(FabricaProgressoCanal fabrica);
void definirInicioTrabalhadorCanal(InicioTrabalhadorCanal inicio);
void definirObservadorProgressoCanal(ObservadorProgressoCanal observador);
/// The seams in force.
FabricaProgressoCanal fabricaProgressoCanal();
InicioTrabalhadorCanal inicioTrabalhadorCanal();

/// The progress callback of a run's engine: each step goes to `receptor`
/// by encaminharProgresso (queued), then to the observer seam. Worker thread.
std::function<void(int, std::string)> progressoDoTrabalhador(QObject* receptor, const std::atomic<bool>& cancelar);

/// The UI thread's wait for a run's worker: until `concluido` is set, every
/// 20 ms, a cancel of the dialog is forwarded to `cancelar` (when given) by
/// an atomic exchange and pending events are processed (the queued
/// progress, the Cancel button, a second start, which the run's own flag
/// refuses). Once the worker is done, events are processed and the dialog
/// consulted once more.
void esperarTrabalhador(const IProgressoCanal& progresso, const std::atomic<bool>& concluido,
                        std::atomic<bool>* cancelar);

/// The end of a run on every way out: joins the worker when it runs, then
/// closes the dialog when it was made, in this order (the worker's queued
/// calls target the dialog).
struct EncerramentoExecucao {
    std::thread& trabalhador;
    std::unique_ptr<IProgressoCanal>& progresso;
    ~EncerramentoExecucao();
};
