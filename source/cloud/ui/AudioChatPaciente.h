#pragma once
// The voice messages of the appointment's chat: the players of the drawn
// voice bubbles (one per message, kept across redraws of the thread) and
// the recording of a new message into a 16 kHz mono WAV.
//
// The recording takes 16-bit mono PCM at the capture's own rate, resamples
// it to 16 kHz (linear interpolation) and streams it into a file made new in
// the given folder, whose header gets its sizes when the recording ends.
// Only that file is ever deleted.

#include "cloud/MensagemChat.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QFile;
class QLabel;
class QMediaPlayer;
class QPushButton;
class QSlider;
class QWidget;

namespace ozra::plataforma {
class CapturaAudio;
}

class AudioChatPaciente : public QObject {
    Q_OBJECT
public:
    /// Voice messages are recorded at this rate, mono, 16-bit PCM.
    static constexpr int kTaxa = 16000;

    explicit AudioChatPaciente(QObject* pai = nullptr);
    /// A recording left running leaves no file behind.
    ~AudioChatPaciente() override;

    /// "%1:%2": whole minutes, then seconds of two digits; below 0 is 0.
    static QString formatarDuracao(qint64 milissegundos);

    // ---- Players ----
    /// The players by message id (only messages whose address may be played).
    const QHash<qint64, QMediaPlayer*>& players() const { return m_players; }
    /// Stops every player and lets it go.
    void pararPlayers();
    /// The bubble of voice message `m`: play/pause, seek slider and time,
    /// bound to the message's player (made on the first drawing).
    QWidget* criarBolha(const SMensagemChat& m, QWidget* coluna);

    // ---- Recording ----
    enum class Inicio { Iniciada, SemCaptura, SemArquivo };
    /// Starts `captura` and streams it into a new WAV in `pasta`. On any
    /// failure nothing stays open and no file is left.
    Inicio iniciarGravacao(std::unique_ptr<ozra::plataforma::CapturaAudio> captura, const QString& pasta);
    /// Appends PCM at the capture's rate (an odd byte waits for the next block).
    void gravarPcm(const QByteArray& bloco);
    /// Stops the capture and finishes the file's header; true when the file
    /// holds a whole recording. The file stays (see arquivo()).
    bool encerrarCaptura();
    /// Ends the recording and deletes its file.
    void cancelarGravacao();
    /// A file is being written.
    bool gravando() const { return m_arquivoGravacao != nullptr; }
    /// The recording's file from its start until it is taken or cancelled.
    const QString& arquivo() const { return m_arquivo; }
    /// The file's path, left to the caller (it is no longer this recorder's).
    QString tomarArquivo();
    int segundos() const { return m_segundos; }
    /// One more second on the recording's clock; the new count.
    int contarSegundo() { return ++m_segundos; }

private:
    void conectarPlayer(const SMensagemChat& m, QSlider* barra, QLabel* tempo, QPushButton* botao);

    QHash<qint64, QMediaPlayer*> m_players;
    std::unique_ptr<ozra::plataforma::CapturaAudio> m_captura;
    QFile* m_arquivoGravacao = nullptr;
    QString m_arquivo;
    int m_segundos = 0;
    qint64 m_bytes = 0;
    int m_taxaCaptura = 0;
    double m_fase = 0;
    double m_ultimaAmostra = 0;
    QByteArray m_restoPcm;
    bool m_falha = false;
};
