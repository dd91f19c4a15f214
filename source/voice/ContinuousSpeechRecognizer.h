#pragma once
// Live dictation: microphone audio streamed over a WebSocket to the
// realtime transcription service, phrase ends decided here by listening for
// silence, the growing text of a phrase and each finished phrase back as
// signals.
//
// One object serves one listening run. The owner creates it (parented to
// itself), calls `start`, later `stop`, and then `excluirAposDreno` instead
// of deleting it: when phrases are still on their way at `stop`, the socket
// goes to a `SpeechDrainCloser` and this object stays until the drain ends,
// so that the last phrases still reach `phraseRecognized`.
//
// Everything runs on the UI thread. The key (`obterChaveOpenAI`) goes only
// into the opening request's "Authorization" header, never into the
// address or the diagnostics file; the address is `enderecoRealtimeIA`
// (wss, or ws to a loopback host), and TLS is always verified.

#include "platform/CapturaAudio.h"
#include "platform/EntradaAudio.h"

#include <QAudioDeviceInfo>
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;
class QWebSocket;
class SpeechDrainCloser;

/// Appends one line ("hh:mm:ss.zzz [VOZ] <mensagem>") to
/// "vozlog_diagnostico.txt" in this user's private temporary folder. The
/// file is made with mode 0600 and a link in its place is never followed;
/// a line that cannot be written is dropped.
void registrarDiagnosticoVoz(const QString& mensagem);
/// The diagnostics file's path; empty when the private folder is unsafe.
QString caminhoDiagnosticoVoz();

/// The limits of one run; tests shorten them.
struct TemposReconhecimentoContinuo {
    std::atomic<int> conexaoMs{8000};  ///< connect and session confirmation
    std::atomic<int> drenoMs{2000};    ///< waiting for the last phrases after `stop`
};
TemposReconhecimentoContinuo& temposReconhecimentoContinuo();

/// Where live audio comes from: by default the microphone (`dispositivo`,
/// or the default input when null). A test installs its own maker; an empty
/// function puts the microphone back.
using FabricaCapturaAudio =
    std::function<std::unique_ptr<ozra::plataforma::CapturaAudio>(const QAudioDeviceInfo& dispositivo)>;
void definirCapturaAudioContinua(FabricaCapturaAudio fabrica);
/// A live capture from the installed maker, else from the microphone.
std::unique_ptr<ozra::plataforma::CapturaAudio> novaCapturaAudioContinua(const QAudioDeviceInfo& dispositivo);
/// Whether a maker is installed (no microphone is then opened).
bool capturaAudioContinuaInstalada();

/// The microphone in pull mode: 24000 Hz mono 16-bit signed little-endian,
/// or the device's nearest format when that is still mono 16-bit signed
/// little-endian at another rate.
std::unique_ptr<ozra::plataforma::CapturaAudio> novaCapturaMicrofone(const QAudioDeviceInfo& dispositivo);

class ContinuousSpeechRecognizer : public QObject {
    Q_OBJECT
public:
    explicit ContinuousSpeechRecognizer(QObject* parent = nullptr);
    ~ContinuousSpeechRecognizer() override;

    bool start(const QStringList& termos, const QMap<QString, QString>& referencias,
               const QAudioDeviceInfo& dispositivo);
    bool start(const QStringList& termos, const QMap<QString, QString>& referencias);
    void stop();
    /// Deletes this object once no drain of its run is waiting (at once
    /// when none is). Owners call it after `stop` instead of `delete`.
    void excluirAposDreno();
    /// Whether a drain of this object's last run is still waiting.
    bool drenando() const { return !m_dreno.isNull(); }
    /// The capture's sample rate of the running (or last) run, in Hz.
    int taxaAmostragem() const { return m_taxaAmostragem; }

    /// The recognition hints `start` sends: `termos`, then the values of
    /// `referencias`, without exact repeats, trimmed, without entries that
    /// are empty or hold "<", ">" or a line break, at most 1500.
    static QStringList palavrasChave(const QStringList& termos, const QMap<QString, QString>& referencias);

signals:
    void audioCaptured(const QByteArray& pcm);
    void phraseRecognized(const QString& text);
    void partialResultChanged(const QString& text);
    void recognitionError(const QString& message);
    void listeningStopped();
    /// The drain of the last run ended (or `stop` needed none).
    void drenoEncerrado();

private slots:
    void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError();
    void onSocketTextMessageReceived(const QString& message);
    void onAudioReadyRead();
    void onTimeoutConexao();

private:
    /// Emits `motivo` (avisos_voz, for the window) and answers false.
    bool falharInicio(const QString& motivo);
    void tratarPedaco(const QByteArray& pcm);
    void enviarAudio(const QByteArray& pcm);
    void enviarObjeto(const class QJsonObject& o);
    void commit(const QString& motivo);
    void detectarVoz(const QByteArray& pcm);
    void sessaoConfirmada();
    void processarEvento(const class QJsonObject& evento);
    void finalizarComErro(const QString& mensagem);
    void pararCapturaAudio();
    bool socketConectado() const;
    QString id() const;

    QWebSocket* m_socket = nullptr;
    std::unique_ptr<ozra::plataforma::CapturaAudio> m_audioInput;
    QIODevice* m_dispositivoAudio = nullptr;
    QTimer* m_timerConexao = nullptr;
    int m_taxaAmostragem = 24000;
    bool m_listening = false;
    bool m_sessaoConfigurada = false;
    bool m_finalizandoComErro = false;
    bool m_audioPendenteDesdeUltimoCompleted = false;
    bool m_audioDesdeUltimoCommit = false;
    /// The voice-activity detector every voice client shares: adaptive
    /// noise floor, 120 ms loud starts speech, 400 ms quiet ends it.
    ozra::plataforma::DetectorFimFala m_detector;
    bool m_falaDesdeUltimoCommit = false;
    bool m_commitPendente = false;
    QByteArray m_bufferPreConfiguracao;
    QStringList m_palavrasChave;
    QString m_itemAtual;
    QString m_parcialAtual;
    QMap<QString, QString> m_parciaisPorItem;
    qint64 m_ultimaTelemetriaCaptura = 0;
    qint64 m_ultimaTelemetriaEnvio = 0;
    /// Commits sent and completed events received in this run: a completed
    /// event may answer an earlier commit, so a flag cannot tell whether the
    /// last phrase is still on its way.
    int m_commitsEnviados = 0;
    int m_completedRecebidos = 0;
    QPointer<SpeechDrainCloser> m_dreno;
    bool m_excluirAposDreno = false;
};

/// Holds the socket of a stopped run while its last phrases come back:
/// passes on up to `esperados` non-empty completed transcripts through
/// `transcricaoTardia`, then closes the socket and deletes itself; also at
/// the time-out, an "error" event, a socket error or a disconnection.
class SpeechDrainCloser : public QObject {
    Q_OBJECT
public:
    SpeechDrainCloser(QWebSocket* socket, int timeoutMs, int esperados, QObject* parent);
    void encerrar();

signals:
    void transcricaoTardia(const QString& texto);

public slots:
    void onTextMessageReceived(const QString& message);
    void onEncerrarPorTimeoutOuDesconexao();
    void finalizarAgendado();

private:
    QWebSocket* m_socket;
    bool m_encerrado = false;
    int m_esperados;
};
