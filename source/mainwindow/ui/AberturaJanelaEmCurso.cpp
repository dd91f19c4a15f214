#include "mainwindow/ui/AberturaJanelaEmCurso.h"

#include "volume/CVolumeCTR.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

/// The events a person makes; the others (paints, timers, the window
/// system's own) always pass.
bool entradaDoUsuario(QEvent::Type tipo) {
    switch (tipo) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Gesture: return true;
        default: return false;
    }
}

std::mutex& mutexGancho() {
    static std::mutex m;
    return m;
}
IProgressoEstudo::Trabalho& gancho() {
    static IProgressoEstudo::Trabalho g;
    return g;
}

/// The entry of a menu a click or a key would run.
QAction* acaoDoMenu(QMenu* menu, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonPress)
        return menu->actionAt(static_cast<QMouseEvent*>(e)->pos());
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) return menu->activeAction();
    }
    return nullptr;
}

/// Runs the event loop until `fim` answers true (looked at after every
/// batch of events). Not a QEventLoop of its own: once the program was told
/// to quit outside any loop (QCoreApplication::exit from File > Exit with
/// no loop running), every later QEventLoop::exec returns at once, and an
/// open in a window made again in the same process would end each wait at
/// its start. The open learns of an exit from its window's close instead.
void rodarAte(const std::function<bool()>& fim) {
    while (!fim()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

AberturaEmCurso::AberturaEmCurso(QWidget* janela) : m_janela(janela) {
    qApp->installEventFilter(this);
}

AberturaEmCurso::~AberturaEmCurso() {
    qApp->removeEventFilter(this);
    for (std::thread& t : m_segundoPlano) t.join();
}

void AberturaEmCurso::emSegundoPlano(std::function<void()> trabalho) {
    ++*m_emSegundoPlano;
    m_segundoPlano.emplace_back([trabalho = std::move(trabalho), contagem = m_emSegundoPlano] {
        try {
            trabalho();
        } catch (...) {
            // Freeing memory throws nothing worth more than going on.
        }
        --*contagem;
    });
}

void AberturaEmCurso::aguardarSegundoPlano() {
    if (*m_emSegundoPlano > 0) {
        // Not a step of the open: it waits also when the open was cancelled.
        // The timer wakes the loop to look.
        QTimer relogio;
        relogio.setInterval(2);
        relogio.start();
        const std::shared_ptr<std::atomic<int>> contagem = m_emSegundoPlano;
        rodarAte([contagem] { return *contagem == 0; });
    }
    for (std::thread& t : m_segundoPlano) t.join();
    m_segundoPlano.clear();
}

bool AberturaEmCurso::foraDaInterface(const IProgressoEstudo::Trabalho& trabalho) {
    if (m_cancelada) return false;
    struct Estado {
        std::atomic<bool> cancelado{false};
        std::atomic<bool> terminado{false};
        std::exception_ptr erro;
    };
    auto estado = std::make_shared<Estado>();
    IProgressoEstudo::Trabalho antes;
    {
        std::lock_guard<std::mutex> trava(mutexGancho());
        antes = gancho();
    }
    std::thread trabalhador([estado, &trabalho, antes] {
        try {
            if (antes) antes(estado->cancelado);
            if (!estado->cancelado) trabalho(estado->cancelado);
        } catch (...) {
            estado->erro = std::current_exception();
        }
        estado->terminado = true;
        // Wakes the UI thread's wait to look.
        QMetaObject::invokeMethod(
            qApp, [] {}, Qt::QueuedConnection);
    });
    m_sinalTrabalho = &estado->cancelado;
    // Returns when the work ended or when the open is cancelled.
    rodarAte([&] { return estado->terminado || m_cancelada; });
    m_sinalTrabalho = nullptr;
    if (m_cancelada) estado->cancelado = true;
    trabalhador.join();
    if (m_cancelada) return false;
    if (estado->erro) std::rethrow_exception(estado->erro);
    return true;
}

bool AberturaEmCurso::ceder() {
    if (m_cancelada) return false;
    if (m_estudo) m_estudo->suspenderRenders(true);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (m_estudo) m_estudo->suspenderRenders(false);
    return !m_cancelada;
}

bool AberturaEmCurso::aguardar(const std::function<bool()>& pronto) {
    if (m_cancelada) return false;
    if (pronto()) return true;
    // The timer wakes the loop to look.
    QTimer relogio;
    relogio.setInterval(2);
    relogio.start();
    if (m_estudo) m_estudo->suspenderRenders(true);
    rodarAte([&] { return m_cancelada || pronto(); });
    if (m_estudo) m_estudo->suspenderRenders(false);
    return !m_cancelada;
}

void AberturaEmCurso::cancelar() {
    m_cancelada = true;
    // The worker stops now, also when this is called deeper in the stack
    // than the wait (from a dialog the user answers meanwhile): what it
    // holds (the DICOM guard) is free for what the caller does next.
    if (m_sinalTrabalho) *m_sinalTrabalho = true;
}

void AberturaEmCurso::permitirEntrada(QWidget* w) {
    if (w) m_permitidos.append(w);
}

void AberturaEmCurso::adiar(const QString& arquivo, int tipo) {
    m_adiada = true;
    m_arquivoAdiado = arquivo;
    m_tipoAdiado = tipo;
}

void AberturaEmCurso::definirGancho(IProgressoEstudo::Trabalho g) {
    std::lock_guard<std::mutex> trava(mutexGancho());
    gancho() = std::move(g);
}

bool AberturaEmCurso::comandoPermitido(const QString& nome) {
    static const QStringList comandos = {QStringLiteral("btnAbrir"),
                                         QStringLiteral("actionAbrir_DICOM"),
                                         QStringLiteral("actionAbrir_DICOM_single_file"),
                                         QStringLiteral("actionSair"),
                                         QStringLiteral("actionExit"),
                                         QStringLiteral("actionSair_sem_salvar")};
    return comandos.contains(nome);
}

bool AberturaEmCurso::dentroDePermitido(const QWidget* w) const {
    for (const QPointer<QWidget>& p : m_permitidos)
        if (p && (p == w || p->isAncestorOf(w))) return true;
    return false;
}

bool AberturaEmCurso::permitida(QObject* alvo, QEvent* e) const {
    // The window system's window first gets what its widgets then get.
    if (qobject_cast<QWindow*>(alvo)) return true;
    // A shortcut reaches its action (or shortcut object).
    if (e->type() == QEvent::Shortcut) {
        auto* acao = qobject_cast<QAction*>(alvo);
        return acao && comandoPermitido(acao->objectName());
    }
    auto* w = qobject_cast<QWidget*>(alvo);
    if (!w) return false;
    // Drops would add files to the study being filled.
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop) return false;
    // A question of the open, or the file chooser of another open.
    if (QWidget* modal = QApplication::activeModalWidget())
        if (modal == w || modal->isAncestorOf(w)) return true;
    if (qobject_cast<QProgressDialog*>(w->window())) return true;
    if (dentroDePermitido(w)) return true;
    if (auto* botao = qobject_cast<QAbstractButton*>(w)) return comandoPermitido(botao->objectName());
    // The menus open freely; of their entries only the open, recent-case
    // and exit ones run.
    if (qobject_cast<QMenuBar*>(w)) return true;
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        QAction* acao = acaoDoMenu(menu, e);
        if (!acao) return e->type() != QEvent::MouseButtonRelease;
        if (acao->menu() || acao->isSeparator()) return true;
        return comandoPermitido(acao->objectName()) || menu->objectName() == QLatin1String("menuRecentes");
    }
    return false;
}

bool AberturaEmCurso::eventFilter(QObject* alvo, QEvent* e) {
    // The main window closed (hidden and not shown again) or the program
    // quits: the open stops.
    if (e->type() == QEvent::Hide && alvo == m_janela && m_janela && !m_janela->isVisible()) cancelar();
    if (e->type() == QEvent::Quit) cancelar();
    // (A key's shortcut override passes: the shortcut itself is looked at
    // when it reaches its action.)
    if (!entradaDoUsuario(e->type()) || permitida(alvo, e)) return QObject::eventFilter(alvo, e);
    return true;
}
