// The main window's voice hooks: the push-to-talk keys of the spoken report
// and of the findings voice search, one-shot dictation into the phase text
// and the description combo, and the spoken-report windows.

#include "app/CConfiguracaoGlobal.h"
#include "app/Log.h"
#include "mainwindow/ui/QUZ3dView.h"
#include "ui_QUZ3dView.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/CPivexPesquisaVozController.h"
#include "voice/WorkerThread.h"
#include "voice/ui/CFrmLaudoPorVoz.h"
#include "voice/ui/CFrmLogsLaudoPorVoz.h"
#include "volume/CVolumeCTR.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Only these modifiers count in a comparison. Others that Qt reports, such as the keypad flag, are
// masked out, so a digit on the keypad matches the same digit of the shortcut.
constexpr Qt::KeyboardModifiers kModificadores =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// A modifier pressed alone, or a key Qt cannot name, must not count as a shortcut; it would
// otherwise be compared as if it were a full key.
bool ehTeclaModificadora(int tecla) {
    switch (tecla) {
        case 0:
        case Qt::Key_unknown:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr: return true;
        default: return false;
    }
}

/// A press matches when its key with its modifiers is the first key of the
/// sequence; a release when its key is that key without modifiers (the
/// modifiers may be let go first).
bool teclaConfere(const QKeyEvent* k, const QKeySequence& atalho) {
    // The empty test has to come first, because the next line reads the sequence's first entry.
    if (atalho.isEmpty() || ehTeclaModificadora(k->key())) return false;
    const int primeira = atalho[0];
    if (k->type() == QEvent::KeyPress)
        return (k->key() | static_cast<int>(k->modifiers() & kModificadores)) == primeira;
    // For Ctrl+M the press needs M with Ctrl held, but the release matches M alone. Letting go of
    // Ctrl first therefore still ends the capture.
    return k->key() == (primeira & ~static_cast<int>(Qt::KeyboardModifierMask));
}

/// The application's state after an activation event: false once it is
/// no longer the active application.
bool aplicacaoAtiva(const QEvent* e) {
    if (e->type() == QEvent::ApplicationDeactivate) return false;
    if (e->type() == QEvent::ApplicationStateChange)
        return static_cast<const QApplicationStateChangeEvent*>(e)->applicationState() == Qt::ApplicationActive;
    return true;
}

bool dentroDe(const QWidget* w, const QWidget* janela) {
    return w && janela && (w == janela || janela->isAncestorOf(w));
}

}  // namespace

// Spin boxes and editable combos take the focus on behalf of the line edit inside them, so they
// are tested by their own types. A combo that only offers a list does not count as a text field.
bool QUZ3dView::focoEmCampoTexto() {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) return false;
    if (qobject_cast<QLineEdit*>(foco) || qobject_cast<QTextEdit*>(foco) || qobject_cast<QPlainTextEdit*>(foco) ||
        qobject_cast<QAbstractSpinBox*>(foco))
        return true;
    const auto* combo = qobject_cast<QComboBox*>(foco);
    return combo && combo->isEditable();
}

// Needs an open study with a folder. Typing in a text field blocks the key, except inside the
// spoken-report window, whose fields are where the dictated text belongs.
bool QUZ3dView::capturaVozPermitida() const {
    const CVolumeCTR* estudo = this->estudo();
    if (!estudo || estudo->pastaEstudo.isEmpty()) return false;
    return !focoEmCampoTexto() || dentroDe(QApplication::focusWidget(), laudoPorVozAtual());
}

QThread* QUZ3dView::reconhecimentoEmCurso() const {
    return m_reconhecimento;
}

CPivexPesquisaVozController* QUZ3dView::pesquisaVoz() const {
    return m_pesquisaVoz;
}

void QUZ3dView::definirPesquisaVoz(CPivexPesquisaVozController* controlador) {
    m_pesquisaVoz = controlador;
}

// Returns true when the event has been used up and must go no further. Two flags remember which
// key started a capture or a search, so a release only stops what its own press began.
bool QUZ3dView::tratarEventoPushToTalk(QEvent* e) {
    if (!e || !m_sessaoVoz) return false;
    const QEvent::Type tipo = e->type();
    if (tipo == QEvent::ApplicationDeactivate || tipo == QEvent::ApplicationStateChange) {
        if (!aplicacaoAtiva(e)) {
            // Once the application is inactive the key's release goes elsewhere, so a running
            // capture or search is ended here; without this it would stay on. The event itself is
            // passed on.
            if (m_capturaPorTecla) {
                m_capturaPorTecla = false;
                m_sessaoVoz->definirCaptura(false);
            }
            if (m_pesquisaPorTecla) {
                m_pesquisaPorTecla = false;
                if (m_pesquisaVoz) m_pesquisaVoz->onEscutaParou();
            }
        }
        return false;
    }
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease) return false;
    const auto* k = static_cast<const QKeyEvent*>(e);
    // A held key repeats both presses and releases. While a capture or search runs the repeats are
    // swallowed, so they neither stop it nor type characters.
    if (k->isAutoRepeat()) return m_capturaPorTecla || m_pesquisaPorTecla;

    // The findings-search key first.
    if (tipo == QEvent::KeyRelease) {
        // The release looks at the flag and not at the focus, so the search also stops when the
        // focus has moved into a text field since the press.
        if (m_pesquisaPorTecla && teclaConfere(k, m_atalhoPesquisaVoz)) {
            m_pesquisaPorTecla = false;
            if (m_pesquisaVoz) m_pesquisaVoz->onEscutaParou();
            return true;
        }
    } else if (m_pesquisaVoz && teclaConfere(k, m_atalhoPesquisaVoz)) {
        if (m_pesquisaPorTecla) return true;
        // With the focus in a text field the search does not start, and the press goes on to be
        // tested against the capture shortcut.
        if (!focoEmCampoTexto()) {
            m_pesquisaPorTecla = true;
            m_pesquisaVoz->iniciar();
            return true;
        }
    }

    if (!teclaConfere(k, m_atalhoCapturaVoz)) return false;
    if (tipo == QEvent::KeyPress) {
        if (m_capturaPorTecla) return true;
        // A refused press returns false, so the key still reaches the field that has the focus.
        if (!capturaVozPermitida()) return false;
        m_capturaPorTecla = true;
        m_sessaoVoz->definirCaptura(true);
        return true;
    }
    // A release whose press was not taken here is left to the rest of the window.
    if (!m_capturaPorTecla) return false;
    m_capturaPorTecla = false;
    m_sessaoVoz->definirCaptura(false);
    return true;
}

void QUZ3dView::atualizarIconeCapturaVoz(bool ligada) {
    // The state is stored before the button is looked up, so it is right even when there is no
    // button to show it.
    m_capturaVozLigada = ligada;
    QToolButton* botao = ui ? ui->btnLaudoPorVoz : nullptr;
    if (!botao) return;
    botao->setStyleSheet(ligada ? QStringLiteral("QToolButton { background-color: #c0392b; border-radius: 4px; }")
                                : QString());
    botao->setToolTip(ligada ? textoIdioma(QStringLiteral("Laudo por voz - ouvindo..."),
                                           QStringLiteral("Spoken report - listening..."))
                             : textoIdioma(QStringLiteral("Laudo por voz"), QStringLiteral("Spoken report")));
}

void QUZ3dView::alternarCapturaLaudoPorVozGlobal() {
    if (m_sessaoVoz && capturaVozPermitida()) m_sessaoVoz->alternarCaptura();
}

void QUZ3dView::atualizarAtalhoGlobalLaudoPorVoz(QKeySequence novoAtalho) {
    // A capture held by the old key is ended before the shortcut changes: its release would no
    // longer match, and the capture would stay on.
    if (m_capturaPorTecla && m_sessaoVoz) {
        m_capturaPorTecla = false;
        m_sessaoVoz->definirCaptura(false);
    }
    m_atalhoCapturaVoz = novoAtalho;
}

void QUZ3dView::atualizarAtalhoMicrofonePivex() {
    // The running search is stopped first for the same reason as above; only then is the new
    // shortcut read from the configuration.
    if (m_pesquisaPorTecla) {
        m_pesquisaPorTecla = false;
        if (m_pesquisaVoz) m_pesquisaVoz->onEscutaParou();
    }
    m_atalhoPesquisaVoz = QKeySequence(configuracaoGlobal()->valor(QStringLiteral("AtalhoMicrofonePivex")));
}

void QUZ3dView::abrirLaudoPorVoz() {
    // A window that is already open is brought to the front, so there is no second one with its
    // own connections.
    if (trazerLaudoPorVozParaFrente()) return;
    auto* janela = new CFrmLaudoPorVoz(window(), m_sessaoVoz);
    connect(janela, &CFrmLaudoPorVoz::gerarDocumentoRequested, this,
            [this] { chamaOzraReport(QStringLiteral("gerardocumento")); });
    connect(janela, &CFrmLaudoPorVoz::gerarRelatorioRequested, this,
            [this] { chamaOzraReport(QStringLiteral("criar")); });
    connect(janela, &CFrmLaudoPorVoz::atalhoCapturaAlterado, this, &QUZ3dView::atualizarAtalhoGlobalLaudoPorVoz);
    janela->show();
}

void QUZ3dView::abrirLogsLaudoPorVoz() {
    if (trazerLogsLaudoPorVozParaFrente()) return;
    // A window of its own, beside the main window rather than owned by it.
    (new CFrmLogsLaudoPorVoz())->show();
}

void QUZ3dView::executeWork() {
    if (!m_ultimoCampoTexto) return;
    // The signals are connected before the thread starts, so no result can be missed.
    auto* trabalho = new WorkerThread();
    // A notice ("Não entendi =(", "Cancelado!") is not speech: it goes to
    // the status bar and the field keeps the clinician's text.
    connect(trabalho, &WorkerThread::resultadoClassificado, this, [this](const QString& s, bool aviso) {
        if (aviso)
            statusBar()->showMessage(s, 10000);
        else
            recognizeAsync(s);
    });
    // The thread object has no parent and deletes itself once it has finished.
    connect(trabalho, &QThread::finished, trabalho, &QObject::deleteLater);
    m_reconhecimento = trabalho;
    trabalho->start(QThread::InheritPriority);
}

void QUZ3dView::recognizeAsync(QString s) {
    // Full stops are removed before the blank test, so a result made only of them is dropped too.
    s.remove(QLatin1Char('.'));
    // Nothing understood (no speech service, or silence): the field stays
    // as it is, without a stray blank.
    if (s.trimmed().isEmpty()) return;
    // The field is read when the result arrives, not when listening began, so the text goes to the
    // field last used by then.
    QWidget* alvo = m_ultimoCampoTexto;
    if (!alvo) return;
    if (alvo->objectName() == QLatin1String("txtDialogoFase")) {
        if (auto* caixa = qobject_cast<QTextEdit*>(alvo)) {
            const QString atual = caixa->toPlainText();
            // Later dictation is added in lower case after one blank: "Lesao" followed by "No
            // dente" gives "Lesao no dente". The first text keeps its case.
            caixa->setPlainText(atual.isEmpty() ? s : atual + QLatin1Char(' ') + s.toLower());
        }
    } else if (alvo->objectName() == QLatin1String("cmbDescricao")) {
        // Unlike the phase text, the description is replaced by the new speech, not extended.
        if (auto* combo = qobject_cast<QComboBox*>(alvo)) combo->setEditText(s);
    }
}
