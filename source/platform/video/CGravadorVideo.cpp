/*
 * Feeds pictures from the caller's thread to an encoder on a worker thread through a bounded
 * queue. A joinable worker marks a run, so concluir or cancelar must join it before iniciar can
 * succeed again. m_trava guards the queue, the end flags and the error text. The encoder needs no
 * lock: the worker alone uses it during a run, the caller only before the start and after the
 * join.
 */
#include "platform/video/CGravadorVideo.h"

#include <algorithm>

namespace ozra::video {

CGravadorVideo::~CGravadorVideo() {
    cancelar();
}

bool CGravadorVideo::iniciar(const Opcoes& opcoes, QString* erro) {
    if (gravando()) {
        if (erro) *erro = QStringLiteral("a recording is already running");
        return false;
    }
    m_opcoes = opcoes;
    m_opcoes.capacidadeFila = std::max(1, opcoes.capacidadeFila);
    if (!m_codificador.abrir(opcoes.arquivo, opcoes.taxa, opcoes.qualidade, erro)) return false;
    m_opcoes.arquivo = m_codificador.arquivo();
    m_parcial = m_codificador.arquivoParcial();
    {
        std::lock_guard<std::mutex> t(m_trava);
        m_fila.clear();
        m_fim = m_cancelado = m_falhou = false;
        m_erro.clear();
    }
    m_recebidos = 0;
    m_esperas = 0;
    m_escritos = 0;
    // Started last: the worker relies on the open encoder and the reset flags, and gravando turns
    // true only here.
    m_worker = std::thread([this] { trabalhar(); });
    return true;
}

bool CGravadorVideo::adicionar(QuadroVideo quadro) {
    if (!gravando()) return false;
    std::unique_lock<std::mutex> t(m_trava);
    if (m_falhou || m_fim) return false;
    if (static_cast<int>(m_fila.size()) >= m_opcoes.capacidadeFila) {
        ++m_esperas;
        // A failed worker clears the queue, so this wait can end with room but nobody left to
        // empty it; hence the second look at m_falhou before queuing.
        m_temEspaco.wait(t, [this] { return m_falhou || static_cast<int>(m_fila.size()) < m_opcoes.capacidadeFila; });
        if (m_falhou) return false;
    }
    m_fila.push_back(std::move(quadro));
    ++m_recebidos;
    m_temQuadro.notify_one();
    return true;
}

void CGravadorVideo::trabalhar() {
    for (;;) {
        QuadroVideo q;
        {
            std::unique_lock<std::mutex> t(m_trava);
            m_temQuadro.wait(t, [this] { return m_cancelado || m_fim || !m_fila.empty(); });
            // After m_fim the worker goes on until the queue is empty: with 3 pictures left it
            // writes 3, then returns. m_cancelado ends it without that.
            if (m_cancelado || (m_fila.empty() && m_fim)) return;
            q = std::move(m_fila.front());
            m_fila.pop_front();
        }
        // Room is announced before the slow write, so with a capacity of 8 the caller can queue 8
        // pictures while a ninth is encoded.
        m_temEspaco.notify_one();
        QString motivo;
        if (!m_codificador.escrever(q, &motivo)) {
            std::lock_guard<std::mutex> t(m_trava);
            // The thread ends here but stays joinable, so gravando remains true until concluir or
            // cancelar joins it.
            m_falhou = true;
            m_erro = motivo;
            m_fila.clear();
            m_temEspaco.notify_all();
            return;
        }
        ++m_escritos;
    }
}

void CGravadorVideo::encerrarWorker() {
    if (m_worker.joinable()) m_worker.join();
}

bool CGravadorVideo::concluir(QString* erro) {
    if (!gravando()) {
        if (erro) *erro = QStringLiteral("no recording is running");
        return false;
    }
    {
        std::lock_guard<std::mutex> t(m_trava);
        m_fim = true;
    }
    m_temQuadro.notify_all();
    encerrarWorker();
    bool falhou = false;
    QString motivo;
    {
        std::lock_guard<std::mutex> t(m_trava);
        falhou = m_falhou;
        motivo = m_erro;
    }
    if (falhou) {
        m_codificador.descartar();
        if (erro) *erro = motivo;
        return false;
    }
    if (!m_codificador.concluir(&motivo)) {
        std::lock_guard<std::mutex> t(m_trava);
        m_falhou = true;
        m_erro = motivo;
        if (erro) *erro = motivo;
        return false;
    }
    return true;
}

void CGravadorVideo::cancelar() {
    if (!gravando()) return;
    {
        std::lock_guard<std::mutex> t(m_trava);
        m_cancelado = true;
        m_fila.clear();
    }
    m_temQuadro.notify_all();
    m_temEspaco.notify_all();
    encerrarWorker();
    m_codificador.descartar();
}

QString CGravadorVideo::erro() const {
    std::lock_guard<std::mutex> t(m_trava);
    return m_erro;
}

}  // namespace ozra::video
