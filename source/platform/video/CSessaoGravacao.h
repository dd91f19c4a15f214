#pragma once
// One screen recording: pictures from a source (IFonteQuadros) into a
// video file through CGravadorVideo, until it is told to stop.
//
// A source that announces its pictures (a render window after each render)
// gives one frame per announcement, the first at its first announcement;
// any other source is grabbed at once and then by a precise timer at the
// recording's rate. Either way every picture taken is written (the
// recorder never drops one).
//
// Stopping keeps the old program's protocol: the window creates the empty
// stop marker (a file in the user's private temporary folder); the session
// looks for it every 100 ms, and at once through verificarMarcador, then
// finishes its file, removes the marker and says `encerrada`. A stale
// marker is removed when a recording starts. parar finishes at once.
//
// A source that fails (its window gone, the screen not grabbed: also asked
// every 100 ms, IFonteQuadros::disponivel) or a recorder that fails ends the
// recording: the partial file is removed and `encerrada` carries false and
// the reason. UI thread only.

#include "platform/video/CGravadorVideo.h"
#include "platform/video/IFonteQuadros.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace ozra::video {

class CSessaoGravacao : public QObject {
    Q_OBJECT
public:
    explicit CSessaoGravacao(QObject* pai = nullptr);
    ~CSessaoGravacao() override;  ///< a recording still going is cancelled

    /// Starts recording `fonte` to `arquivo` at `taxa` frames per second;
    /// `marcadorParada` is the stop marker's path. A grabbed source's first
    /// picture is taken at once. False with the reason when the recorder
    /// cannot start or the source gives nothing (nothing is then left on
    /// the disk).
    bool iniciar(std::unique_ptr<IFonteQuadros> fonte, const QString& arquivo, int taxa, int qualidade,
                 const QString& marcadorParada, QString* erro = nullptr);
    /// When the stop marker exists: removes it and finishes (see parar).
    /// True when it stopped the recording.
    bool verificarMarcador();
    /// Finishes the file now. True when the video is whole in `arquivo()`.
    bool parar();
    /// Drops the recording and its file.
    void cancelar();
    /// Takes one picture from the source now (the timer's tick, a render's
    /// end). A failure ends the recording.
    void capturarQuadro();

    bool gravando() const { return m_gravador.gravando(); }
    QString arquivo() const { return m_gravador.arquivo(); }
    /// Where the video is written until it is finished.
    QString arquivoParcial() const { return m_gravador.arquivoParcial(); }
    const CGravadorVideo& gravador() const { return m_gravador; }
    int taxa() const { return m_taxa; }
    /// The reason the last recording failed (empty when it went well).
    QString ultimoErro() const { return m_ultimoErro; }
    /// The UI thread's time per picture taken in this recording (the
    /// source's read-back and the hand-off to the recorder, a wait for room
    /// in the queue included), in nanoseconds: the sum and the largest.
    qint64 tempoCapturaTotalNs() const { return m_tempoTotalNs; }
    qint64 tempoCapturaMaiorNs() const { return m_tempoMaiorNs; }
    int quadrosTomados() const { return m_tomados; }

signals:
    /// The recording ended: `ok` with the finished file, else the reason.
    void encerrada(bool ok, QString arquivo, QString motivo);

private:
    void terminar(bool ok, const QString& motivo);

    CGravadorVideo m_gravador;
    std::unique_ptr<IFonteQuadros> m_fonte;
    QTimer m_relogio;  ///< grabs a source that does not announce its pictures
    QTimer m_vigia;    ///< asks the source and looks for the stop marker
    void vigiar();
    QString m_marcador;
    QString m_ultimoErro;
    int m_taxa = 25;
    bool m_capturando = false;
    qint64 m_tempoTotalNs = 0, m_tempoMaiorNs = 0;
    int m_tomados = 0;
};

}  // namespace ozra::video
