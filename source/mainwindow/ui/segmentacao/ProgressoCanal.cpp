/*
 * Runs the UI thread's side of a worker run: a dialog shows progress while the worker computes.
 * Progress goes from the worker to the dialog through encaminharProgresso, and a cancel comes back
 * through an atomic flag that the wait loop sets. Three replaceable functions share one mutex and
 * are copied out under it, so they run without the lock held.
 */
#include "mainwindow/ui/segmentacao/ProgressoCanal.h"

#include "segmentation/inferencia/ProgressoInferencia.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>

#include <chrono>
#include <mutex>

IProgressoCanal::~IProgressoCanal() = default;

namespace {

std::mutex g_seamsMutex;
FabricaProgressoCanal g_fabrica;
InicioTrabalhadorCanal g_inicio;
ObservadorProgressoCanal g_observador;

class ProgressoCanalJanela : public IProgressoCanal {
public:
    ProgressoCanalJanela(const QString& rotulo, const QString& botaoCancelar)
        : m_dialogo(new QProgressDialog(rotulo, botaoCancelar, 0, 100)) {
        m_dialogo->setObjectName(QStringLiteral("dlgProgressoCanal"));
        m_dialogo->setWindowModality(Qt::WindowModal);
        // Changing the flags of a visible widget hides it, so this comes before show().
        m_dialogo->setWindowFlags(m_dialogo->windowFlags() | Qt::WindowStaysOnTopHint);
        m_dialogo->show();
        m_dialogo->raise();
        m_dialogo->activateWindow();
        QCoreApplication::processEvents();
    }
    ~ProgressoCanalJanela() override { delete m_dialogo.data(); }
    QObject* receptor() override { return m_dialogo.data(); }
    bool cancelado() const override { return m_dialogo && m_dialogo->wasCanceled(); }
    void fechar() override {
        if (m_dialogo) m_dialogo->close();
    }

private:
    // Turns null if the dialog is destroyed elsewhere; cancelado() then answers false and fechar()
    // does nothing.
    QPointer<QProgressDialog> m_dialogo;
};

}  // namespace

std::unique_ptr<IProgressoCanal> criarProgressoCanalJanela(const QString& rotulo, const QString& botaoCancelar) {
    return std::make_unique<ProgressoCanalJanela>(rotulo, botaoCancelar);
}

void definirFabricaProgressoCanal(FabricaProgressoCanal fabrica) {
    std::lock_guard<std::mutex> l(g_seamsMutex);
    g_fabrica = std::move(fabrica);
}

void definirInicioTrabalhadorCanal(InicioTrabalhadorCanal inicio) {
    std::lock_guard<std::mutex> l(g_seamsMutex);
    g_inicio = std::move(inicio);
}

void definirObservadorProgressoCanal(ObservadorProgressoCanal observador) {
    std::lock_guard<std::mutex> l(g_seamsMutex);
    g_observador = std::move(observador);
}

std::function<void(int, std::string)> progressoDoTrabalhador(QObject* receptor, const std::atomic<bool>& cancelar) {
    // Holds a bare pointer and a reference, so the receiver and the flag must outlive the worker's
    // last step.
    return [receptor, &cancelar](int p, std::string texto) {
        encaminharProgresso(receptor, p, texto);
        ObservadorProgressoCanal observador;
        {
            std::lock_guard<std::mutex> l(g_seamsMutex);
            // The observer may block the worker for long; calling a copy outside the lock keeps
            // the setters and getters usable meanwhile.
            observador = g_observador;
        }
        if (observador) observador(p, cancelar);
    };
}

FabricaProgressoCanal fabricaProgressoCanal() {
    std::lock_guard<std::mutex> l(g_seamsMutex);
    return g_fabrica ? g_fabrica : FabricaProgressoCanal(&criarProgressoCanalJanela);
}

InicioTrabalhadorCanal inicioTrabalhadorCanal() {
    std::lock_guard<std::mutex> l(g_seamsMutex);
    if (g_inicio) return g_inicio;
    return [](std::function<void()> f) { return std::thread(std::move(f)); };
}

void esperarTrabalhador(const IProgressoCanal& progresso, const std::atomic<bool>& concluido,
                        std::atomic<bool>* cancelar) {
    // The worker must set `concluido` on failure too, or this loop never ends.
    while (!concluido.load()) {
        // The flag is only ever raised here, never cleared. A click handled by processEvents in
        // one turn is forwarded at the start of the next, about 20 ms later.
        if (progresso.cancelado() && cancelar) cancelar->exchange(true);
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The worker may finish between two turns, with its last progress still
    // queued and a Cancel clicked during that turn. Both are taken in once
    // more, so the caller, which checks the flag after the join, drops the
    // result the user cancelled instead of delivering it.
    QCoreApplication::processEvents();
    if (progresso.cancelado() && cancelar) cancelar->exchange(true);
}

// Declare this object after the thread and the dialog pointer it refers to, so it is destroyed
// first: destroying a joinable std::thread terminates the program. If the worker never started,
// only the dialog is closed.
EncerramentoExecucao::~EncerramentoExecucao() {
    if (trabalhador.joinable()) trabalhador.join();
    if (progresso) progresso->fechar();
}
