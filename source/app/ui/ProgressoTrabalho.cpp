/*
 * Runs a work in the background behind a cancellable dialog. The dialog is built lazily by montar,
 * shown by a timer or by mostrar, and deleted when executar ends or the object goes. The cancel
 * flag is shared by the dialog, the work and posted text changes, and nothing here clears it, so
 * an object once cancelled stays cancelled.
 */
#include "app/ui/ProgressoTrabalho.h"

#include "app/PostagemInterface.h"
#include "app/TrabalhoEmFundo.h"
#include "app/Traducao.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <limits>

CProgressoTrabalho::CProgressoTrabalho(QWidget* pai, const QString& texto, const QString& nomeObjeto)
    : m_pai(pai ? pai->window() : nullptr),
      m_texto(texto),
      m_nome(nomeObjeto),
      m_cancelar(std::make_shared<std::atomic<bool>>(false)) {}

CProgressoTrabalho::~CProgressoTrabalho() {
    delete m_dialogo.data();
}

void CProgressoTrabalho::montar() {
    if (m_dialogo) return;
    auto* d =
        new QProgressDialog(m_texto, textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), 0, 0, m_pai);
    d->setObjectName(m_nome);
    d->setWindowTitle(QCoreApplication::applicationName());
    // Shown by this object, never by the dialog's own timer, and kept up
    // after Cancel until the work has stopped.
    d->setMinimumDuration(std::numeric_limits<int>::max());
    d->setAutoClose(false);
    d->setAutoReset(false);
    d->setWindowModality(Qt::ApplicationModal);
    // By default canceled also calls cancel(), which resets and hides the dialog; it has to stay
    // up while the work winds down.
    QObject::disconnect(d, &QProgressDialog::canceled, d, &QProgressDialog::cancel);
    const std::shared_ptr<std::atomic<bool>> cancelar = m_cancelar;
    QObject::connect(d, &QProgressDialog::canceled, d, [d, cancelar] {
        // Only the first cancel changes the text and disables the button; later ones find the flag
        // already true.
        if (cancelar->exchange(true)) return;
        d->setLabelText(textoIdioma(QStringLiteral("Cancelando..."), QStringLiteral("Cancelling...")));
        if (auto* b = d->findChild<QPushButton*>()) b->setEnabled(false);
    });
    d->hide();
    m_dialogo = d;
    auto* depois = new QTimer(d);
    depois->setObjectName(QStringLiteral("mostrarDepois"));
    depois->setSingleShot(true);
    // The timer and the connection's context belong to the dialog, which the destructor deletes,
    // so the captured this cannot outlive the object.
    QObject::connect(depois, &QTimer::timeout, d, [this] { mostrar(); });
}

void CProgressoTrabalho::iniciar() {
    montar();
    if (m_iniciado || !m_dialogo) return;
    // Keeps a repeated call from restarting the delay.
    m_iniciado = true;
    if (auto* depois = m_dialogo->findChild<QTimer*>(QStringLiteral("mostrarDepois"))) depois->start(kAtrasoMostrarMs);
}

void CProgressoTrabalho::mostrar() {
    montar();
    // Over a window the user sees; a hidden window's work shows nothing.
    if (m_dialogo && (!m_pai || m_pai->isVisible())) m_dialogo->show();
}

void CProgressoTrabalho::definirTexto(const QString& texto) {
    m_texto = texto;
    // The new text is remembered, but does not replace the cancelling message.
    if (m_dialogo && !cancelado()) m_dialogo->setLabelText(texto);
}

std::function<void(const QString&)> CProgressoTrabalho::textoDeFundo() {
    montar();
    // The returned function holds its own copies of the pointer and the flag, so it may outlive
    // this object; with the dialog gone it changes nothing. The pointer is tested inside the
    // posted call, not on the work's thread.
    QPointer<QProgressDialog> d = m_dialogo;
    const std::shared_ptr<std::atomic<bool>> cancelar = m_cancelar;
    return [d, cancelar](const QString& texto) {
        ozra::volume::postarNaInterface([d, cancelar, texto] {
            if (d && !cancelar->load()) d->setLabelText(texto);
        });
    };
}

bool CProgressoTrabalho::executar(const std::function<void(const std::atomic<bool>& cancelar)>& trabalho) {
    iniciar();
    const std::shared_ptr<std::atomic<bool>> cancelar = m_cancelar;
    ozra::trabalho::executarEmFundo([&trabalho, cancelar] { trabalho(*cancelar); }, cancelar.get());
    delete m_dialogo.data();
    // Together with the deleted dialog, this lets a later executar build a new one with its own
    // delay.
    m_iniciado = false;
    return !cancelado();
}
