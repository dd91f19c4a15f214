#pragma once
// The recording of what the clinician says while dictating the spoken
// report. During a capture the PCM blocks of the realtime transcription
// (ContinuousSpeechRecognizer::audioCaptured: 16-bit signed mono,
// little-endian) are streamed into a temporary WAV in this user's private
// temporary folder, "laudoFalado<yyyyMMddHHmmsszzz>.wav"; when the capture
// ends, that file becomes the case recording ("laudo_falado.wav" in the study
// folder) or is appended to the one already there, which therefore grows
// with every capture of the case.
//
// A failed or interrupted append never destroys the case recording: the
// grown file is built as a temporary file in the study folder, streamed
// block by block (memory does not grow with the recording), and renamed over
// the old one only when it is whole. Samples at another rate than the
// recording's are resampled (linear interpolation) before they are appended,
// so the durations add up; a recording of another channel count, sample
// size or coding takes nothing, nor does one whose RIFF length is not its
// file's (cut short, or bytes put into it). Whenever nothing was appended the capture
// stays in the private temporary folder (capturaMantida) and the case
// recording keeps its bytes.
//
// All calls run on the user-interface thread. The recorder shows no
// messages.

#include <QByteArray>
#include <QObject>
#include <QString>

class QFile;
class QIODevice;

/// Where the samples of a RIFF/WAVE file are, and the format it declares.
struct BlocoDadosWav {
    qint64 offset = -1;       ///< byte offset of the first sample
    qint64 tamanho = 0;       ///< sample bytes the "data" chunk declares
    bool temFormato = false;  ///< a "fmt " chunk of at least 16 bytes came before "data"
    int codificacao = 0;      ///< format tag (1 = integer PCM)
    int canais = 0;
    qint64 taxaAmostragem = 0;
    int bitsPorAmostra = 0;
};

class LaudoFaladoAudioRecorder : public QObject {
    Q_OBJECT
public:
    explicit LaudoFaladoAudioRecorder(QObject* parent = nullptr);
    /// Discards an unfinished recording: it leaves no temporary file.
    ~LaudoFaladoAudioRecorder() override;

    /// Starts a new recording at `taxaAmostragem` Hz (any open one is
    /// discarded first). False, recording nothing, for a rate of 0 or less or
    /// when the temporary file cannot be made.
    bool iniciar(int taxaAmostragem);
    /// Ends the recording and stores it at `destino`: renamed there when
    /// there is no file yet, appended to the recording there otherwise.
    /// Without samples or without a destination the capture is deleted.
    /// True when the samples are in `destino`; false when nothing was
    /// recording, nothing was captured, or they could not be stored (then
    /// `destino` is as it was and capturaMantida names the kept capture).
    bool finalizar(const QString& destino);
    /// Closes and deletes the temporary file of the open recording.
    void descartar();
    bool estaGravando() const { return arquivoTemporario != nullptr; }

    /// The rate of the open recording, in Hz.
    int taxa() const { return taxaAmostragem; }
    /// The temporary WAV of the open recording ("" when none).
    QString caminhoCaptura() const { return caminhoTemporario; }
    /// The capture the last finalizar could not store and left in the
    /// private temporary folder ("" when the last one was stored or dropped).
    QString capturaMantida() const { return m_capturaMantida; }

    /// The samples of a whole WAV file's bytes. False when the bytes are not
    /// RIFF/WAVE, hold no "data" chunk, or its declared size runs past the
    /// end. Chunks before "data" are walked past with their pad byte.
    static bool localizarBlocoDados(const QByteArray& wav, BlocoDadosWav* bloco);
    /// The same over a random-access device (read from its start), so a long
    /// recording is never read whole.
    static bool localizarBlocoDados(QIODevice& wav, BlocoDadosWav* bloco);
    /// The 44-byte header of a 16-bit mono PCM WAV at `taxa` Hz holding
    /// `tamanhoDados` sample bytes.
    static QByteArray cabecalhoWav(int taxa, quint32 tamanhoDados);

public slots:
    /// Appends `pcm` to the open recording; ignored when none is open or
    /// the block is empty.
    void receberAudio(const QByteArray& pcm);

private:
    /// The capture at `capturado` appended to the recording at `destino`
    /// through a temporary file beside it; false, with both files as they
    /// were, when it cannot be.
    bool acrescentar(const QString& capturado, const QString& destino);

    QFile* arquivoTemporario = nullptr;
    QString caminhoTemporario;
    qint64 bytesDados = 0;
    int taxaAmostragem = 0;
    QString m_capturaMantida;
};
