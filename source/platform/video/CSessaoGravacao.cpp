/*
 * Drives a recorder from a picture source on the UI thread. Pictures come in through
 * capturarQuadro, called by the source's own notice or by m_relogio, while m_vigia checks the
 * source and the stop marker. Two ways lead out: parar finishes the file, terminar discards it;
 * both stop the timers, let the source go and emit encerrada. The recorder's gravando is the
 * session's running flag, so the handlers test it first and late ticks do nothing.
 */
#include "platform/video/CSessaoGravacao.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ozra::video {

CSessaoGravacao::CSessaoGravacao(QObject* pai) : QObject(pai) {
    m_relogio.setTimerType(Qt::PreciseTimer);
    connect(&m_relogio, &QTimer::timeout, this, &CSessaoGravacao::capturarQuadro);
    m_vigia.setInterval(100);
    connect(&m_vigia, &QTimer::timeout, this, &CSessaoGravacao::vigiar);
}

// Cancels the recorder directly rather than through terminar, so encerrada is not emitted during
// destruction.
CSessaoGravacao::~CSessaoGravacao() {
    m_relogio.stop();
    m_vigia.stop();
    m_gravador.cancelar();
    // The source may hold an observer that calls back into this session.
    m_fonte.reset();
}

bool CSessaoGravacao::iniciar(std::unique_ptr<IFonteQuadros> fonte, const QString& arquivo, int taxa, int qualidade,
                              const QString& marcadorParada, QString* erro) {
    if (gravando()) {
        if (erro) *erro = QStringLiteral("a recording is already running");
        return false;
    }
    if (!fonte) {
        if (erro) *erro = QStringLiteral("no picture source");
        return false;
    }
    m_ultimoErro.clear();
    m_tempoTotalNs = m_tempoMaiorNs = 0;
    m_tomados = 0;
    m_taxa = std::max(1, taxa);
    m_marcador = marcadorParada;
    if (!m_marcador.isEmpty() && QFileInfo::exists(m_marcador)) QFile::remove(m_marcador);
    CGravadorVideo::Opcoes o;
    o.arquivo = arquivo;
    o.taxa = m_taxa;
    o.qualidade = qualidade;
    if (!m_gravador.iniciar(o, erro)) return false;
    // Recorder and source are both in place before the notice is registered, as capturarQuadro
    // ignores a call that finds either missing.
    m_fonte = std::move(fonte);
    const bool anuncia = m_fonte->avisarQuadros([this] { capturarQuadro(); });
    if (anuncia) {
        // Its first frame is its next picture (a render); a source that is
        // already gone never starts.
        QString motivo;
        if (!m_fonte->disponivel(motivo)) {
            terminar(false, motivo);
            if (erro) *erro = m_ultimoErro;
            return false;
        }
    } else {
        // The first picture now: a source that cannot give one never starts.
        capturarQuadro();
        // capturarQuadro returns nothing: a failure shows as gravando gone false, with encerrada
        // already emitted and the reason in m_ultimoErro.
        if (!gravando()) {
            if (erro) *erro = m_ultimoErro;
            return false;
        }
        // The interval is in whole milliseconds: 25 frames per second give 40, while a rate of
        // 2000 would give 0 and is raised to 1.
        m_relogio.start(std::max(1, 1000 / m_taxa));
    }
    m_vigia.start();
    return true;
}

void CSessaoGravacao::vigiar() {
    if (!gravando() || !m_fonte) return;
    QString motivo;
    if (!m_fonte->disponivel(motivo)) {
        terminar(false, motivo.isEmpty() ? QStringLiteral("the picture source is gone") : motivo);
        return;
    }
    verificarMarcador();
}

void CSessaoGravacao::capturarQuadro() {
    // A grab may run the event loop (a screen grab does): a tick met then
    // is not taken twice.
    if (!gravando() || !m_fonte || m_capturando) return;
    QElapsedTimer relogio;
    relogio.start();
    m_capturando = true;
    QuadroVideo q;
    QString motivo;
    const bool ok = m_fonte->capturar(q, motivo);
    m_capturando = false;
    // The recording may have ended while the grab ran the event loop; the picture then belongs to
    // no run and is dropped.
    if (!gravando()) return;
    if (!ok) {
        terminar(false, motivo.isEmpty() ? QStringLiteral("the picture source gave no picture") : motivo);
        return;
    }
    if (!m_gravador.adicionar(std::move(q))) {
        const QString e = m_gravador.erro();
        terminar(false, e.isEmpty() ? QStringLiteral("the recorder stopped") : e);
        return;
    }
    const qint64 ns = relogio.nsecsElapsed();
    m_tempoTotalNs += ns;
    m_tempoMaiorNs = std::max(m_tempoMaiorNs, ns);
    ++m_tomados;
}

bool CSessaoGravacao::verificarMarcador() {
    if (!gravando() || m_marcador.isEmpty() || !QFileInfo::exists(m_marcador)) return false;
    // Removed before parar, so the marker is already gone when the slots of encerrada run.
    QFile::remove(m_marcador);
    parar();
    return true;
}

bool CSessaoGravacao::parar() {
    if (!gravando()) return false;
    m_relogio.stop();
    m_vigia.stop();
    QString motivo;
    // Blocks the UI thread until the worker has written what is still queued.
    const bool ok = m_gravador.concluir(&motivo);
    const QString arquivo = m_gravador.arquivo();
    m_fonte.reset();
    m_ultimoErro = ok ? QString() : motivo;
    emit encerrada(ok, arquivo, motivo);
    return ok;
}

void CSessaoGravacao::cancelar() {
    if (!gravando()) return;
    terminar(false, QStringLiteral("the recording was cancelled"));
}

void CSessaoGravacao::terminar(bool ok, const QString& motivo) {
    m_relogio.stop();
    m_vigia.stop();
    m_gravador.cancelar();
    m_ultimoErro = motivo;
    const QString arquivo = m_gravador.arquivo();
    // The source goes once this call has returned: it may run inside the
    // source's own callback (a render's end).
    if (m_fonte) {
        // m_fonte is null from here on, so no handler can reach the source, though the object
        // lives until the event loop runs again.
        IFonteQuadros* solta = m_fonte.release();
        QTimer::singleShot(0, [solta] { delete solta; });
    }
    emit encerrada(ok, arquivo, motivo);
}

}  // namespace ozra::video
