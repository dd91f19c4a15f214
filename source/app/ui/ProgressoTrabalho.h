#pragma once
// A wait the user sees and may end: a work run on a thread of its own
// (app/TrabalhoEmFundo.h) behind a modal progress dialog with Cancel. The
// windows keep repainting and answering; the dialog keeps the user from
// starting another command meanwhile.
//
// The dialog shows only once the work has lasted `kAtrasoMostrarMs` (a
// quick answer shows nothing), and only over a visible window (a hidden
// window's work, as the start-up sign-in's, shows none). Cancel sets the
// flag the work watches; the dialog then says it is cancelling until the
// work has stopped (the network waits and the PACS client look at the flag
// every few tens of milliseconds).

#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

class CProgressoTrabalho {
public:
    static constexpr int kAtrasoMostrarMs = 250;

    /// `pai` (may be null) is the window the dialog stands over; the dialog
    /// takes `nomeObjeto` and shows `texto`.
    CProgressoTrabalho(QWidget* pai, const QString& texto, const QString& nomeObjeto);
    ~CProgressoTrabalho();
    CProgressoTrabalho(const CProgressoTrabalho&) = delete;
    CProgressoTrabalho& operator=(const CProgressoTrabalho&) = delete;

    /// Runs `trabalho` on a thread of its own with the cancel flag and
    /// returns once it has returned: true when it ran to its end, false
    /// when the user cancelled it. The dialog goes when it returns.
    bool executar(const std::function<void(const std::atomic<bool>& cancelar)>& trabalho);
    /// For a sequence of waits of its own (the requests under an
    /// EscopoRedeEmFundo with `cancelamento()`): the dialog shows after the
    /// delay and stays until this object goes.
    void iniciar();
    /// The flag Cancel sets (for waits that look at it themselves).
    std::atomic<bool>& cancelamento() { return *m_cancelar; }
    bool cancelado() const { return m_cancelar->load(); }
    /// The dialog's text; on the UI thread. From a work, post it
    /// (textoDeFundo).
    void definirTexto(const QString& texto);
    /// A function a work may call from its thread to change the text.
    std::function<void(const QString&)> textoDeFundo();

    /// Shows the dialog now instead of after the delay (a long wait that
    /// starts with the user's own command).
    void mostrar();

private:
    void montar();

    QPointer<QWidget> m_pai;
    QString m_texto;
    QString m_nome;
    std::shared_ptr<std::atomic<bool>> m_cancelar;
    QPointer<QProgressDialog> m_dialogo;
    bool m_iniciado = false;
};
