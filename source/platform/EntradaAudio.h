#pragma once
// Where one utterance's audio comes from, and where it ends.
//
// A `FonteAudio` hands out 16-bit signed little-endian mono PCM in chunks:
// the microphone for the user, a WAV file's samples for the tests (at real
// speed or as fast as they are read). `DetectorFimFala` is the voice
// activity detector every voice client uses: an adaptive noise floor,
// 120 ms above the start threshold confirms speech, 400 ms at or below the
// end threshold ends it. `lerWav`/`escreverWav` read and write the
// canonical PCM WAV the speech service takes; `lerWav` reads bytes from
// outside and refuses anything it cannot vouch for.

#include <QByteArray>
#include <QString>

#include <memory>

namespace ozra::plataforma {

/// The PCM of a WAV file.
struct AudioPcm {
    int taxaAmostragem = 0;
    int canais = 0;
    int bitsPorAmostra = 0;
    QByteArray pcm;  ///< the samples as stored, little-endian
};

/// The PCM of a RIFF/WAVE body: format 1 (PCM), 8 or 16 bits, 1 or 2
/// channels, 8000 to 192000 Hz. False, with the reason in `erro`, for any
/// other body (truncated, another format, a chunk that overruns the file).
bool lerWav(const QByteArray& bytes, AudioPcm* saida, QString* erro);

/// A canonical 44-byte-header WAV of 16-bit mono `pcm` at `taxa` Hz.
QByteArray escreverWav(const QByteArray& pcm, int taxa);

class FonteAudio {
public:
    virtual ~FonteAudio();
    /// Starts delivering; false, with the reason, when there is no input.
    virtual bool abrir(QString* erro) = 0;
    /// The sample rate of every chunk (mono, 16-bit).
    virtual int taxaAmostragem() const = 0;
    /// The next chunk, blocking until it is there; false at the end of the
    /// input or on a failure (`erro` then says which).
    virtual bool lerPedaco(QByteArray* pedaco, QString* erro) = 0;
};

/// A WAV file's PCM, 16-bit mono, in chunks of `pedacoMs` milliseconds;
/// with `tempoReal` each chunk comes when it would from a microphone.
class FonteAudioWav : public FonteAudio {
public:
    explicit FonteAudioWav(QString caminho, bool tempoReal = false, int pedacoMs = 20);
    bool abrir(QString* erro) override;
    int taxaAmostragem() const override;
    bool lerPedaco(QByteArray* pedaco, QString* erro) override;

private:
    QString m_caminho;
    bool m_tempoReal;
    int m_pedacoMs;
    AudioPcm m_audio;
    int m_posicao = 0;
    qint64 m_inicioMs = -1;
    qint64 m_entregueMs = 0;
};

class DetectorFimFala {
public:
    enum class Evento { Nada, InicioFala, FimFala };
    /// One chunk of 16-bit mono PCM at `taxa` Hz.
    Evento alimentar(const QByteArray& pedaco, int taxa);
    bool falando() const { return m_falando; }
    double nivelRuido() const { return m_nivelRuido; }
    /// The loud run so far (at InicioFala: the speech already heard).
    int msFala() const { return m_msFala; }

private:
    double m_nivelRuido = 0;
    bool m_falando = false;
    int m_msFala = 0;
    int m_msSilencio = 0;
};

}  // namespace ozra::plataforma
