#pragma once
// The recorder behind every video of the program (the camera videos of the
// 3D view, the screen recording, the cut series): the caller hands it
// pictures on its own thread (the UI thread) and one worker thread encodes
// them, in order, with CCodificadorVideo.
//
// Between the two lies a queue of at most `capacidadeFila` pictures. When
// it is full, adicionar waits until the worker has taken one: no picture is
// ever dropped, so a video holds exactly the pictures it was handed, at the
// rate it was given (N pictures last N / taxa seconds). The waits are
// counted (esperasFilaCheia) so a benchmark can see them.
//
// A failure of the worker (the encoder, the disk) ends the run: adicionar
// returns false from then on, concluir returns false with the reason, and
// nothing is left on the disk (see CCodificadorVideo).

#include "platform/video/CCodificadorVideo.h"
#include "platform/video/QuadroVideo.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace ozra::video {

class CGravadorVideo {
public:
    struct Opcoes {
        QString arquivo;     ///< ".mp4", ".avi" or ".png" (see CCodificadorVideo)
        int taxa = 25;       ///< frames per second
        int qualidade = 80;  ///< 0..100
        int capacidadeFila = 8;
    };

    CGravadorVideo() = default;
    ~CGravadorVideo();  ///< cancels a run still going
    CGravadorVideo(const CGravadorVideo&) = delete;
    CGravadorVideo& operator=(const CGravadorVideo&) = delete;

    /// Starts a run and its worker. False with the reason (an unknown
    /// extension, a rate below 1, a missing folder) or while a run goes on.
    bool iniciar(const Opcoes& opcoes, QString* erro = nullptr);
    /// Queues a copy of the picture's pixels (moved in), waiting while the
    /// queue is full. False when no run goes on or the worker has failed.
    bool adicionar(QuadroVideo quadro);
    /// Waits until every queued picture is written, then finishes the file.
    /// False with the reason when anything failed or no picture came; the
    /// file is then not left behind.
    bool concluir(QString* erro = nullptr);
    /// Stops at once: queued pictures are dropped and the file removed.
    void cancelar();

    bool gravando() const { return m_worker.joinable(); }
    /// The file being written until concluir (the target for PNG frames).
    QString arquivoParcial() const { return m_parcial; }
    QString arquivo() const { return m_opcoes.arquivo; }
    int quadrosRecebidos() const { return m_recebidos; }
    int quadrosEscritos() const { return m_escritos.load(); }
    /// How many times adicionar found the queue full and waited.
    int esperasFilaCheia() const { return m_esperas; }
    /// The first failure of the run (empty while all went well).
    QString erro() const;

private:
    void trabalhar();
    void encerrarWorker();

    Opcoes m_opcoes;
    QString m_parcial;
    CCodificadorVideo m_codificador;
    std::thread m_worker;
    mutable std::mutex m_trava;
    std::condition_variable m_temQuadro;
    std::condition_variable m_temEspaco;
    std::deque<QuadroVideo> m_fila;
    bool m_fim = false;  ///< no more pictures will come
    bool m_cancelado = false;
    bool m_falhou = false;
    QString m_erro;
    int m_recebidos = 0;
    int m_esperas = 0;
    std::atomic<int> m_escritos{0};
};

}  // namespace ozra::video
