#pragma once
// An open of a study in progress in the main window, from its first step to
// its last: where its long work runs, where the window answers the user
// between its steps, and how it is cancelled.
//
// The open's steps that touch widgets, VTK views or the study run on the UI
// thread in the open's order, each short; between them ceder() lets the
// event loop run what is pending. The work that touches none of that (the
// DICOM guard's read, the flips, the counts over the voxels) runs on a
// worker thread through foraDaInterface(), while the UI thread runs a local
// event loop. So a key or a wheel event waits for one step at most, never
// for the whole open.
//
// What the user may do meanwhile. Until the open ends, an application-wide
// filter lets through:
//   - input to modal dialogs (the open's own questions, the file chooser of
//     another open);
//   - input to the panes given by permitirEntrada (their VTK widgets and
//     scroll bars), once the new study is in them: the user scrolls and
//     turns the slices as soon as they show;
//   - the open commands (the open button, the open and recent-case menu
//     entries) and the exit commands, and the menus that lead to them;
//   - the progress dialog.
// Every other click, key, shortcut or drop is swallowed: a command run on a
// study half filled (a save before its plan is loaded) could write that
// half over the case.
//
// Cancelling. cancelar() (another open asked for, the main window closed or
// hidden for good, the program quitting) makes the wait in progress return
// at once: the worker is told through its flag (the guard stops its
// children) and joined, and every later foraDaInterface or ceder answers
// false, so the open unwinds at its next step. The open asked for meanwhile
// (adiar) runs once this one has gone: nested opens never run inside one
// another.
//
// Threads: every method on the UI thread. The work handed to foraDaInterface
// runs on a thread of its own; an exception it throws comes back as thrown
// from foraDaInterface (unless the open was cancelled meanwhile).

#include "volume/IProgressoEstudo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CVolumeCTR;
class QWidget;

class AberturaEmCurso : public QObject {
public:
    /// The open of `janela` begins: the input filter is installed.
    explicit AberturaEmCurso(QWidget* janela);
    /// The filter goes.
    ~AberturaEmCurso() override;
    AberturaEmCurso(const AberturaEmCurso&) = delete;
    AberturaEmCurso& operator=(const AberturaEmCurso&) = delete;

    /// Runs `trabalho` on a worker thread and the event loop meanwhile;
    /// true once it ended, false when the open was cancelled (the work was
    /// told, and has ended).
    bool foraDaInterface(const IProgressoEstudo::Trabalho& trabalho);
    /// Lets the event loop run what is pending (the renders the study holds
    /// are made for what the user does meanwhile); false once cancelled.
    bool ceder();
    /// Runs the event loop until `pronto` answers true (looked at every few
    /// milliseconds); false when cancelled first.
    bool aguardar(const std::function<bool()>& pronto);
    /// Starts `trabalho` on a thread of its own and returns at once: work
    /// whose end the next steps do not need (freeing what the study before
    /// left). Cancels change nothing of it.
    void emSegundoPlano(std::function<void()> trabalho);
    /// Runs the event loop until the work started by emSegundoPlano ended;
    /// the destructor waits for it too.
    void aguardarSegundoPlano();

    void cancelar();
    bool cancelada() const { return m_cancelada; }

    /// The study whose held renders ceder lets through.
    void definirEstudo(CVolumeCTR* estudo) { m_estudo = estudo; }
    /// Input to `w` and the widgets it holds is let through from now on.
    void permitirEntrada(QWidget* w);

    /// Another open (the file and its type code) to run once this one has
    /// gone; a later one replaces it.
    void adiar(const QString& arquivo, int tipo);
    bool temAdiada() const { return m_adiada; }
    QString arquivoAdiado() const { return m_arquivoAdiado; }
    int tipoAdiado() const { return m_tipoAdiado; }

    /// The commands (object names of actions and buttons) the filter lets
    /// through during an open.
    static bool comandoPermitido(const QString& nome);

    /// Called on the worker thread before every work of an open, with that
    /// work's cancel flag: tests hold the work there (the open then runs as
    /// on a slow disk) and let it go. An empty function removes it.
    static void definirGancho(IProgressoEstudo::Trabalho gancho);

protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

private:
    bool permitida(QObject* alvo, QEvent* e) const;
    bool dentroDePermitido(const QWidget* w) const;

    QPointer<QWidget> m_janela;
    QList<QPointer<QWidget>> m_permitidos;
    CVolumeCTR* m_estudo = nullptr;
    std::vector<std::thread> m_segundoPlano;
    std::shared_ptr<std::atomic<int>> m_emSegundoPlano = std::make_shared<std::atomic<int>>(0);
    /// The cancel flag of the work running now.
    std::atomic<bool>* m_sinalTrabalho = nullptr;
    bool m_cancelada = false;
    bool m_adiada = false;
    QString m_arquivoAdiado;
    int m_tipoAdiado = 0;
};
