/*
 * Carries captured audio to a realtime transcription socket and turns the replies into signals. A
 * chunk goes from onAudioReadyRead to tratarPedaco, which sends it, or buffers it until the
 * service confirms the session, and then feeds the local detector, whose end of speech becomes a
 * commit. Replies pass through processarEvento, where counts of commits and completed events tell
 * stop how many phrases are still owed. Errors meet in finalizarComErro, which reports once and
 * lets the event loop run stop. At stop the socket is either handed to a SpeechDrainCloser or
 * aborted a turn later, because stop may be running inside one of the socket's own signals.
 */
#include "voice/ContinuousSpeechRecognizer.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/JsonExterno.h"
#include "voice/AvisosVoz.h"
#include "voice/ReconhecimentoFala.h"

#include <QAudioInput>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QSet>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

using ozra::plataforma::CapturaAudio;

namespace {

// In bytes. At 24000 Hz mono 16-bit, one second is 48000 bytes, so this holds 8 s, as long as the
// default connection limit of 8000 ms; at 48000 Hz it holds only 4 s.
constexpr int kLimiteBufferPreConfiguracao = 384000;
constexpr int kMaxPalavrasChave = 1500;

// Kept to plain ASCII because onSocketConnected reads it with fromLatin1: an accented letter
// stored as two UTF-8 bytes would reach the service as two wrong characters.
const char kPrompt[] =
    "Transcricao de ditado por voz em portugues do Brasil de laudos radiologicos odontologicos. O texto contem "
    "termos tecnicos de odontologia, endodontia e radiologia, nomenclatura de dentes e regioes anatomicas, e siglas "
    "curtas de descricoes padronizadas de um catalogo clinico.";

// Guards g_fabrica, which is read and replaced through the free functions below. Hold it only to
// copy, test or assign, never while the maker runs.
std::mutex g_mutexFabrica;
FabricaCapturaAudio g_fabrica;

QString ptr(const void* p) {
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(p), 16);
}
QString flag(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
// Puts quotes around a value for the log only; quotes inside the value are not escaped, so the
// result is not meant to be parsed.
QString aspas(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}
qint64 agoraMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

/// The microphone through Qt Multimedia, in pull mode.
class CapturaMicrofone : public CapturaAudio {
public:
    explicit CapturaMicrofone(const QAudioDeviceInfo& d) : m_dispositivoPedido(d) {}
    ~CapturaMicrofone() override { parar(); }

    Inicio iniciar() override {
        // A null request is resolved here and not in the constructor, so the default input is the
        // one in force when capture starts.
        const QAudioDeviceInfo d =
            m_dispositivoPedido.isNull() ? QAudioDeviceInfo::defaultInputDevice() : m_dispositivoPedido;
        if (d.isNull()) return Inicio::SemDispositivo;
        QAudioFormat f;
        f.setSampleRate(24000);
        f.setChannelCount(1);
        f.setSampleSize(16);
        f.setCodec(QStringLiteral("audio/pcm"));
        f.setByteOrder(QAudioFormat::LittleEndian);
        f.setSampleType(QAudioFormat::SignedInt);
        if (!d.isFormatSupported(f)) {
            // Any rate will do; the detector and the service are told it.
            f = d.nearestFormat(f);
            // Only the rate may differ from the request, because the rate is the one property
            // passed on to the detector and the session. A nearest format of 44100 Hz mono 16-bit
            // is accepted; 24000 Hz stereo is refused, since its interleaved samples would be read
            // as mono.
            if (f.channelCount() != 1 || f.sampleSize() != 16 || f.sampleType() != QAudioFormat::SignedInt ||
                f.byteOrder() != QAudioFormat::LittleEndian)
                return Inicio::FormatoRecusado;
        }
        m_entrada = std::make_unique<QAudioInput>(d, f);
        // In pull mode QAudioInput creates and owns the returned device, so this pointer is valid
        // only as long as m_entrada lives.
        m_dispositivo = m_entrada->start();
        // A failure to open the input gives the same answer as an unsuitable format. The input is
        // destroyed first, so a failed start leaves no half-open capture behind.
        if (!m_dispositivo || m_entrada->error() != QAudio::NoError) {
            m_entrada.reset();
            m_dispositivo = nullptr;
            return Inicio::FormatoRecusado;
        }
        // Read back from the opened input, so that the rate reported is the one in use, not the
        // one asked for.
        m_taxa = m_entrada->format().sampleRate();
        return Inicio::Iniciada;
    }
    QIODevice* dispositivo() const override { return m_dispositivo; }
    int taxaAmostragem() const override { return m_taxa; }
    // May be called repeatedly, and the destructor relies on that. The device pointer is cleared
    // along with the input that owned it.
    void parar() override {
        if (m_entrada) m_entrada->stop();
        m_entrada.reset();
        m_dispositivo = nullptr;
    }

private:
    QAudioDeviceInfo m_dispositivoPedido;
    std::unique_ptr<QAudioInput> m_entrada;
    // Borrowed from m_entrada; null whenever no capture is running.
    QIODevice* m_dispositivo = nullptr;
    // In Hz; stays 0 until iniciar has succeeded once, and keeps its last value after parar.
    int m_taxa = 0;
};

}  // namespace

QString caminhoDiagnosticoVoz() {
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
    return pasta.isEmpty() ? QString() : pasta + QStringLiteral("/vozlog_diagnostico.txt");
}

void registrarDiagnosticoVoz(const QString& mensagem) {
    const QString caminho = caminhoDiagnosticoVoz();
    if (caminho.isEmpty()) return;
    // The line is built whole, newline included, before the file is opened, so that it normally
    // goes out in a single appending write.
    const QByteArray linha =
        (QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral(" [VOZ] ") + mensagem)
            .toUtf8() +
        '\n';
    // Never through a link put in its place: the folder is private, but the
    // file must not become a way to write elsewhere.
    const int fd =
        ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Logging must not disturb dictation, so a file that cannot be opened costs just this line.
    if (fd < 0) return;
    const char* p = linha.constData();
    qint64 falta = linha.size();
    // write may take fewer bytes than asked: if 60 of 100 go out, the next turn starts at byte 60
    // with 40 left. An error, or a result of zero, gives up on the rest of the line and does not
    // retry.
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        if (n <= 0) break;
        p += n;
        falta -= n;
    }
    ::close(fd);
}

TemposReconhecimentoContinuo& temposReconhecimentoContinuo() {
    // One shared instance for the process, made on first use. The limits are read when they are
    // applied: conexaoMs in start, drenoMs in stop. A change therefore does not move a timer that
    // is already running.
    static TemposReconhecimentoContinuo t;
    return t;
}

std::unique_ptr<CapturaAudio> novaCapturaAudioContinua(const QAudioDeviceInfo& dispositivo) {
    // The maker is copied under the lock and called outside it. A maker that itself called
    // definirCapturaAudioContinua would otherwise block on the mutex its own thread holds.
    FabricaCapturaAudio fabrica;
    {
        std::lock_guard<std::mutex> l(g_mutexFabrica);
        fabrica = g_fabrica;
    }
    return fabrica ? fabrica(dispositivo) : novaCapturaMicrofone(dispositivo);
}

bool capturaAudioContinuaInstalada() {
    std::lock_guard<std::mutex> l(g_mutexFabrica);
    return bool(g_fabrica);
}

void definirCapturaAudioContinua(FabricaCapturaAudio fabrica) {
    std::lock_guard<std::mutex> l(g_mutexFabrica);
    g_fabrica = std::move(fabrica);
}

std::unique_ptr<CapturaAudio> novaCapturaMicrofone(const QAudioDeviceInfo& dispositivo) {
    return std::make_unique<CapturaMicrofone>(dispositivo);
}

ContinuousSpeechRecognizer::ContinuousSpeechRecognizer(QObject* parent) : QObject(parent) {}

// Calling stop here covers a run that is still active. If that starts a drain, the drain outlives
// this object but its connections to it end, so late phrases would no longer be delivered; this is
// why owners use excluirAposDreno.
ContinuousSpeechRecognizer::~ContinuousSpeechRecognizer() {
    registrarDiagnosticoVoz(QStringLiteral("~ContinuousSpeechRecognizer ENTRA this=") + id() +
                            QStringLiteral(" m_socket=") + ptr(m_socket));
    stop();
    registrarDiagnosticoVoz(QStringLiteral("~ContinuousSpeechRecognizer SAI this=") + id());
}

QString ContinuousSpeechRecognizer::id() const {
    return ptr(this);
}

bool ContinuousSpeechRecognizer::socketConectado() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

QStringList ContinuousSpeechRecognizer::palavrasChave(const QStringList& termos,
                                                      const QMap<QString, QString>& referencias) {
    // The order matters because of the cap: terms come first, and reference values follow in key
    // order, so a list that is too long loses reference values first.
    QStringList todas = termos;
    for (auto it = referencias.constBegin(); it != referencias.constEnd(); ++it) todas << it.value();
    QSet<QString> vistas;
    QStringList r;
    for (const QString& t : todas) {
        // Equality is tested on the raw text, before trimming, and rejected entries are remembered
        // too, so a repeat of one is skipped without being checked again.
        if (vistas.contains(t)) continue;
        vistas.insert(t);
        const QString limpa = t.trimmed();
        if (limpa.isEmpty() || limpa.contains(QLatin1Char('\n')) || limpa.contains(QLatin1Char('\r')) ||
            limpa.contains(QLatin1Char('<')) || limpa.contains(QLatin1Char('>')))
            continue;
        r << limpa;
        // The cap counts accepted entries, not examined ones: blank or rejected texts use up no
        // room.
        if (r.size() >= kMaxPalavrasChave) break;
    }
    return r;
}

bool ContinuousSpeechRecognizer::falharInicio(const QString& motivo) {
    emit recognitionError(motivo);
    return false;
}

bool ContinuousSpeechRecognizer::start(const QStringList& termos, const QMap<QString, QString>& referencias) {
    return start(termos, referencias, QAudioDeviceInfo());
}

// Acquires things in the order key, address, capture, and touches the members only once all three
// are good, so a refused start leaves the object stopped. The refusal is emitted before this
// returns, so recognitionError must be connected beforehand. True means that capture runs and the
// socket is opening; the service may still refuse later through recognitionError.
bool ContinuousSpeechRecognizer::start(const QStringList& termos, const QMap<QString, QString>& referencias,
                                       const QAudioDeviceInfo& dispositivo) {
    // A call during a run succeeds without effect: its terms and device are ignored.
    if (m_listening) return true;
    QString chave;
    if (!obterChaveOpenAI(chave)) return falharInicio(avisos_voz::semChave(avisos_voz::Servico::IA));
    const QString endereco = enderecoRealtimeIA();
    if (endereco.isEmpty())
        // The key would go to an address that may not receive it.
        return falharInicio(avisos_voz::enderecoRecusado(avisos_voz::Servico::IA, QStringLiteral("EnderecoServicoIA")));

    std::unique_ptr<CapturaAudio> captura = novaCapturaAudioContinua(dispositivo);
    // A maker that returns null is treated as having no device, which also protects the
    // dereference two lines further down.
    const CapturaAudio::Inicio inicio = captura ? captura->iniciar() : CapturaAudio::Inicio::SemDispositivo;
    if (inicio == CapturaAudio::Inicio::SemDispositivo) return falharInicio(avisos_voz::semMicrofone());
    if (inicio != CapturaAudio::Inicio::Iniciada || !captura->dispositivo())
        return falharInicio(
            avisos_voz::microfoneFalhou(textoIdioma(QStringLiteral("ele não aceita áudio PCM mono de 16 bits"),
                                                    QStringLiteral("it does not take 16-bit mono PCM audio"))));
    // This object now owns the capture, and m_dispositivoAudio merely points into it.
    // pararCapturaAudio has to clear both together.
    m_audioInput = std::move(captura);
    m_dispositivoAudio = m_audioInput->dispositivo();
    m_taxaAmostragem = m_audioInput->taxaAmostragem();
    connect(m_dispositivoAudio, &QIODevice::readyRead, this, &ContinuousSpeechRecognizer::onAudioReadyRead);

    // Computed now but sent only in onSocketConnected, as part of the session settings.
    m_palavrasChave = palavrasChave(termos, referencias);
    m_sessaoConfigurada = false;
    m_itemAtual.clear();
    m_parcialAtual.clear();
    m_parciaisPorItem.clear();
    m_audioDesdeUltimoCommit = false;
    m_audioPendenteDesdeUltimoCompleted = false;
    m_detector = ozra::plataforma::DetectorFimFala();
    m_falaDesdeUltimoCommit = false;
    m_commitPendente = false;
    m_ultimaTelemetriaCaptura = 0;
    m_ultimaTelemetriaEnvio = 0;
    m_commitsEnviados = 0;
    m_completedRecebidos = 0;
    // A second run must not send what the first one kept.
    m_bufferPreConfiguracao.clear();
    // Set before the socket opens, because finalizarComErro and processarEvento ignore whatever
    // arrives while this is false; an early connection error would otherwise be lost.
    m_listening = true;

    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    registrarDiagnosticoVoz(QStringLiteral("start: socket criado this=") + id() + QStringLiteral(" m_socket=") +
                            ptr(m_socket));
    connect(m_socket, &QWebSocket::connected, this, &ContinuousSpeechRecognizer::onSocketConnected);
    connect(m_socket, &QWebSocket::disconnected, this, &ContinuousSpeechRecognizer::onSocketDisconnected);
    // QWebSocket has both a getter and a signal called error, so the overload has to be chosen
    // explicitly.
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &ContinuousSpeechRecognizer::onSocketError);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &ContinuousSpeechRecognizer::onSocketTextMessageReceived);
    QNetworkRequest pedido{QUrl(endereco)};
    pedido.setRawHeader("Authorization", "Bearer " + chave.toUtf8());
    m_socket->open(pedido);

    // One timer covers both stages, connecting and waiting for the session confirmation. A socket
    // that connects at 7 s leaves the service 1 s to confirm under the default limit; only
    // sessaoConfirmada or stop halts it.
    m_timerConexao = new QTimer(this);
    m_timerConexao->setSingleShot(true);
    // A coarse timer may fire 5 % early: the limit is the service's due.
    m_timerConexao->setTimerType(Qt::PreciseTimer);
    connect(m_timerConexao, &QTimer::timeout, this, &ContinuousSpeechRecognizer::onTimeoutConexao);
    m_timerConexao->start(temposReconhecimentoContinuo().conexaoMs.load());
    return true;
}

void ContinuousSpeechRecognizer::onAudioReadyRead() {
    if (m_dispositivoAudio) tratarPedaco(m_dispositivoAudio->readAll());
}

// The common path for live chunks and for the last read in stop. The chunk is sent or buffered
// before the detector sees it, so a commit triggered by this chunk also covers its audio.
void ContinuousSpeechRecognizer::tratarPedaco(const QByteArray& pcm) {
    if (pcm.isEmpty()) return;
    const qint64 agora = agoraMs();
    // Logs at most one line per 250 ms, however small the chunks are; zero means nothing has been
    // logged in this run yet.
    if (m_ultimaTelemetriaCaptura == 0 || agora - m_ultimaTelemetriaCaptura >= 250) {
        m_ultimaTelemetriaCaptura = agora;
        registrarDiagnosticoVoz(QStringLiteral("telemetria audio_capturado_ms=") + QString::number(agora) +
                                QStringLiteral(" bytes=") + QString::number(pcm.size()));
    }
    emit audioCaptured(pcm);
    // Tested after the signal because a receiver may call stop from inside it; this chunk must
    // then go no further.
    if (!m_listening) return;
    // A chunk is sent once the session is confirmed and buffered before that. With a confirmed
    // session but a lost connection it is neither, and only the detector still gets it. A full
    // buffer keeps the earliest audio and drops what follows; since the size is tested before
    // appending, it may pass the limit by up to one chunk.
    if (m_sessaoConfigurada && socketConectado()) {
        enviarAudio(pcm);
    } else if (!m_sessaoConfigurada && m_bufferPreConfiguracao.size() < kLimiteBufferPreConfiguracao) {
        // Kept from the start of capture, not only from the connection: the
        // user sees "listening" at once and starts speaking.
        m_bufferPreConfiguracao += pcm;
    }
    detectarVoz(pcm);
}

void ContinuousSpeechRecognizer::enviarObjeto(const QJsonObject& o) {
    if (m_socket) m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

// Sends raw PCM as base64 inside a JSON text message. For example, 100 ms at 24000 Hz is 4800
// bytes and becomes 6400 characters. Callers make sure that the session is confirmed.
void ContinuousSpeechRecognizer::enviarAudio(const QByteArray& pcm) {
    const qint64 agora = agoraMs();
    if (m_ultimaTelemetriaEnvio == 0 || agora - m_ultimaTelemetriaEnvio > 249) {
        m_ultimaTelemetriaEnvio = agora;
        registrarDiagnosticoVoz(QStringLiteral("telemetria audio_enviado_ms=") + QString::number(agora) +
                                QStringLiteral(" bytes=") + QString::number(pcm.size()));
    }
    enviarObjeto({{QStringLiteral("type"), QStringLiteral("input_audio_buffer.append")},
                  {QStringLiteral("audio"), QString::fromLatin1(pcm.toBase64())}});
    m_audioPendenteDesdeUltimoCompleted = true;
    // Lets the next commit through; commit clears it again.
    m_audioDesdeUltimoCommit = true;
}

// Asks the service to transcribe what was appended since the last commit. It does nothing when no
// audio was appended, so two ends in a row cannot request an empty phrase or raise the number of
// answers that stop waits for.
void ContinuousSpeechRecognizer::commit(const QString& motivo) {
    if (!m_audioDesdeUltimoCommit || !socketConectado()) return;
    enviarObjeto({{QStringLiteral("type"), QStringLiteral("input_audio_buffer.commit")}});
    m_audioDesdeUltimoCommit = false;
    m_falaDesdeUltimoCommit = false;
    ++m_commitsEnviados;
    registrarDiagnosticoVoz(QStringLiteral("telemetria commit_local_ms=") + QString::number(agoraMs()) +
                            QStringLiteral(" motivo=") + aspas(motivo));
}

// Turns detector events into commits. An end counts only if a start was seen since the last
// commit, so silence alone commits nothing.
void ContinuousSpeechRecognizer::detectarVoz(const QByteArray& pcm) {
    const auto evento = m_detector.alimentar(pcm, m_taxaAmostragem);
    if (evento == ozra::plataforma::DetectorFimFala::Evento::InicioFala) {
        m_falaDesdeUltimoCommit = true;
        return;
    }
    if (evento != ozra::plataforma::DetectorFimFala::Evento::FimFala || !m_falaDesdeUltimoCommit) return;
    // Before the session is confirmed there is nothing to commit on the service's side, so the end
    // is only remembered. It is a flag, not a count: two phrases spoken while connecting are sent
    // as one buffer and share one commit.
    if (m_sessaoConfigurada && socketConectado())
        commit(QStringLiteral("silencio local"));
    else
        m_commitPendente = true;
}

// Sends the session settings as the first message. Audio is still held back after this, until
// processarEvento sees the confirmation.
void ContinuousSpeechRecognizer::onSocketConnected() {
    registrarDiagnosticoVoz(QStringLiteral("onSocketConnected this=") + id() + QStringLiteral(" m_socket=") +
                            ptr(m_socket));
    if (!m_socket) return;
    const QJsonArray palavras = QJsonArray::fromStringList(m_palavrasChave);
    // A setting that is missing or only blanks falls back to the built-in model name.
    QString modelo = configuracaoGlobal()->valor(QStringLiteral("ModeloTranscricaoIA")).trimmed();
    if (modelo.isEmpty()) modelo = QStringLiteral("gpt-live-transcribe");
    const QJsonObject transcricao{{QStringLiteral("model"), modelo},
                                  {QStringLiteral("languages"), QJsonArray{QStringLiteral("pt")}},
                                  {QStringLiteral("delay"), QStringLiteral("minimal")},
                                  {QStringLiteral("keywords"), palavras},
                                  {QStringLiteral("prompt"), QString::fromLatin1(kPrompt)}};
    // The rate is that of the opened capture, so a microphone running at 44100 Hz is declared as
    // such and not resampled. A null turn_detection turns off the service's own phrase splitting;
    // phrases then end only through the commits sent from here.
    const QJsonObject entrada{
        {QStringLiteral("format"), QJsonObject{{QStringLiteral("type"), QStringLiteral("audio/pcm")},
                                               {QStringLiteral("rate"), m_taxaAmostragem}}},
        {QStringLiteral("transcription"), transcricao},
        {QStringLiteral("turn_detection"), QJsonValue::Null}};
    enviarObjeto({{QStringLiteral("type"), QStringLiteral("session.update")},
                  {QStringLiteral("session"),
                   QJsonObject{{QStringLiteral("type"), QStringLiteral("transcription")},
                               {QStringLiteral("audio"), QJsonObject{{QStringLiteral("input"), entrada}}}}}});
}

void ContinuousSpeechRecognizer::onSocketDisconnected() {
    registrarDiagnosticoVoz(QStringLiteral("onSocketDisconnected this=") + id() + QStringLiteral(" m_listening=") +
                            flag(m_listening) + QStringLiteral(" m_socket=") + ptr(m_socket));
    // Reached only when the connection drops by itself: stop detaches these slots before it closes
    // the socket or hands it over.
    if (m_listening) finalizarComErro(avisos_voz::conexaoCaiu(avisos_voz::Servico::IA));
}

void ContinuousSpeechRecognizer::onSocketError() {
    registrarDiagnosticoVoz(QStringLiteral("onSocketError this=") + id() + QStringLiteral(" m_socket=") +
                            ptr(m_socket));
    // The handshake status is available only inside the error text, so it is extracted from there.
    // The order of the tests decides the message: a refused key first, then a connection lost
    // after confirmation, and otherwise a connection that was never established.
    const QString texto = m_socket ? m_socket->errorString() : QString();
    // The opening request refused for its key (the handshake's 401 or 403)
    // is the user's key, not the network.
    const int status = avisos_voz::statusHttpDoErro(texto);
    if (status == 401 || status == 403)
        finalizarComErro(avisos_voz::chaveRecusada(avisos_voz::Servico::IA, QString::number(status)));
    else if (m_sessaoConfigurada)
        finalizarComErro(avisos_voz::conexaoCaiu(avisos_voz::Servico::IA));
    else
        finalizarComErro(avisos_voz::semConexao(avisos_voz::Servico::IA, texto));
}

void ContinuousSpeechRecognizer::onTimeoutConexao() {
    if (!m_sessaoConfigurada) finalizarComErro(avisos_voz::semResposta(avisos_voz::Servico::IA));
}

void ContinuousSpeechRecognizer::onSocketTextMessageReceived(const QString& message) {
    registrarDiagnosticoVoz(QStringLiteral("onSocketTextMessageReceived ENTRA this=") + id() +
                            QStringLiteral(" m_socket=") + ptr(m_socket));
    processarEvento(ozra::plataforma::lerJson(message.toUtf8()).object());
    registrarDiagnosticoVoz(QStringLiteral("onSocketTextMessageReceived SAI this=") + id());
}

// The order is essential: the flag first, then the buffered audio, then the remembered commit. A
// commit before the audio would be ignored, as nothing would have been appended yet. With 3 s of
// speech buffered at 24000 Hz, 144000 bytes go out in one append, ahead of later live chunks. A
// repeated confirmation finds the buffer empty and sends nothing more.
void ContinuousSpeechRecognizer::sessaoConfirmada() {
    m_sessaoConfigurada = true;
    m_audioPendenteDesdeUltimoCompleted = false;
    if (m_timerConexao) m_timerConexao->stop();
    if (!m_bufferPreConfiguracao.isEmpty()) {
        const QByteArray b = m_bufferPreConfiguracao;
        m_bufferPreConfiguracao.clear();
        enviarAudio(b);
    }
    if (m_commitPendente) {
        m_commitPendente = false;
        commit(QStringLiteral("silencio detectado antes da configuracao"));
    }
}

// Dispatches on the event's type; a type not listed here, or none, is logged and otherwise
// ignored.
void ContinuousSpeechRecognizer::processarEvento(const QJsonObject& evento) {
    const QString tipo = evento.value(QStringLiteral("type")).toString();
    registrarDiagnosticoVoz(QStringLiteral("processarEvento tipo=") + aspas(tipo) + QStringLiteral(" this=") + id());
    if (!m_listening) return;
    if (tipo == QLatin1String("session.updated") || tipo == QLatin1String("transcription_session.updated")) {
        sessaoConfirmada();
    } else if (tipo == QLatin1String("conversation.item.input_audio_transcription.delta")) {
        // Deltas are pieces, added up per item so that events of two phrases may alternate without
        // mixing. For one item, "mo" followed by "lar" emits "mo" and then "molar": receivers get
        // the whole text so far and replace what they show.
        m_itemAtual = evento.value(QStringLiteral("item_id")).toString();
        m_parcialAtual = m_parciaisPorItem.value(m_itemAtual) + evento.value(QStringLiteral("delta")).toString();
        m_parciaisPorItem.insert(m_itemAtual, m_parcialAtual);
        registrarDiagnosticoVoz(QStringLiteral("telemetria transcription_delta_ms=") + QString::number(agoraMs()) +
                                QStringLiteral(" chars=") + QString::number(m_parcialAtual.size()));
        emit partialResultChanged(m_parcialAtual);
    } else if (tipo == QLatin1String("conversation.item.input_audio_transcription.completed")) {
        m_parciaisPorItem.remove(evento.value(QStringLiteral("item_id")).toString());
        m_itemAtual.clear();
        m_parcialAtual.clear();
        m_audioPendenteDesdeUltimoCompleted = false;
        // Counted before the test for empty text, because an empty transcript still answers a
        // commit. If it were skipped, stop would wait for a phrase that never comes.
        ++m_completedRecebidos;
        const QString texto = evento.value(QStringLiteral("transcript")).toString();
        if (texto.isEmpty()) return;
        registrarDiagnosticoVoz(QStringLiteral("telemetria transcription_completed_ms=") + QString::number(agoraMs()) +
                                QStringLiteral(" chars=") + QString::number(texto.size()));
        registrarDiagnosticoVoz(QStringLiteral("processarEvento: ANTES de emit phraseRecognized this=") + id() +
                                QStringLiteral(" texto=") + aspas(texto));
        // A receiver may call stop here, but must not delete this object directly, since the next
        // line still uses it.
        emit phraseRecognized(texto);
        registrarDiagnosticoVoz(QStringLiteral("processarEvento: DEPOIS de emit phraseRecognized this=") + id());
    } else if (tipo == QLatin1String("error")) {
        const QJsonObject e = evento.value(QStringLiteral("error")).toObject();
        // The service's text goes into a message for the user, so its length is limited to 300
        // characters.
        const QString m = e.value(QStringLiteral("message")).toString().left(300);
        const QString codigo = e.value(QStringLiteral("code")).toString();
        // The service names a refused key by its code.
        if (codigo == QLatin1String("invalid_api_key") || codigo == QLatin1String("insufficient_quota"))
            finalizarComErro(avisos_voz::chaveRecusada(avisos_voz::Servico::IA, m));
        else
            finalizarComErro(avisos_voz::erroServico(avisos_voz::Servico::IA, m));
    }
}

// Reports the first error of a run and ends the run. Stopping is deferred to the event loop
// because callers are often inside a signal of the socket that stop is about to give up.
void ContinuousSpeechRecognizer::finalizarComErro(const QString& mensagem) {
    registrarDiagnosticoVoz(QStringLiteral("finalizarComErro ENTRA this=") + id() + QStringLiteral(" m_listening=") +
                            flag(m_listening) + QStringLiteral(" m_finalizandoComErro=") + flag(m_finalizandoComErro) +
                            QStringLiteral(" mensagem=") + aspas(mensagem));
    if (!m_listening || m_finalizandoComErro) return;
    // Set before the signal, so that a second error, such as the disconnection that follows a
    // socket error, is not reported as well. It also makes stop skip the drain.
    m_finalizandoComErro = true;
    emit recognitionError(mensagem);
    registrarDiagnosticoVoz(QStringLiteral("finalizarComErro: agendando stop() this=") + id());
    QTimer::singleShot(0, this, &ContinuousSpeechRecognizer::stop);
}

void ContinuousSpeechRecognizer::pararCapturaAudio() {
    registrarDiagnosticoVoz(QStringLiteral("pararCapturaAudio ENTRA this=") + id() + QStringLiteral(" m_audioInput=") +
                            ptr(m_audioInput.get()));
    if (m_audioInput) {
        // Detached before stopping, so that a late readyRead cannot come back into this object
        // while the capture is being taken down.
        if (m_dispositivoAudio) disconnect(m_dispositivoAudio, nullptr, this, nullptr);
        m_audioInput->parar();
        m_audioInput.reset();
    }
    // The device belonged to the capture just destroyed; onAudioReadyRead and stop test this
    // pointer for null.
    m_dispositivoAudio = nullptr;
    registrarDiagnosticoVoz(QStringLiteral("pararCapturaAudio SAI this=") + id());
}

// Ends the run in a fixed order: last audio, capture, final commit, socket, state, signal. A
// second call returns at once, which the destructor and the deferred call from finalizarComErro
// depend on.
void ContinuousSpeechRecognizer::stop() {
    registrarDiagnosticoVoz(QStringLiteral("stop ENTRA this=") + id() + QStringLiteral(" m_listening=") +
                            flag(m_listening) + QStringLiteral(" m_socket=") + ptr(m_socket) +
                            QStringLiteral(" m_audioPendenteDesdeUltimoCompleted=") +
                            flag(m_audioPendenteDesdeUltimoCompleted));
    if (!m_listening) {
        registrarDiagnosticoVoz(QStringLiteral("stop SAI (ja parado) this=") + id());
        return;
    }
    if (m_timerConexao) {
        m_timerConexao->stop();
        m_timerConexao->deleteLater();
        m_timerConexao = nullptr;
    }
    if (m_dispositivoAudio) {
        registrarDiagnosticoVoz(QStringLiteral("stop: flush final do audio pendente this=") + id());
        // Fetches audio the device holds but has not announced yet. It has to happen while
        // m_listening is still true, since tratarPedaco would otherwise not send it and the end of
        // the last word would be missing.
        tratarPedaco(m_dispositivoAudio->readAll());
    }
    // From here on nothing captured is sent.
    m_listening = false;
    pararCapturaAudio();

    // Phrases still owed: commits not yet answered, and the audio appended
    // since the last commit (which the commit below asks for).
    const bool conectado = socketConectado() && m_sessaoConfigurada && !m_finalizandoComErro;
    // Speech cut off by stop has had no closing silence, so the detector did not commit it; it is
    // asked for here.
    if (conectado && m_audioDesdeUltimoCommit) commit(QStringLiteral("stop"));
    // Counted after the final commit. With two commits sent, one answered and audio left over, the
    // commit above makes three, so two phrases are owed.
    const int devidos = m_commitsEnviados - m_completedRecebidos;
    if (conectado && devidos > 0) {
        registrarDiagnosticoVoz(QStringLiteral("stop: ramo COM dreno (SpeechDrainCloser) this=") + id() +
                                QStringLiteral(" m_socket=") + ptr(m_socket));
        // Detached before the handover, so that from now on replies and the closing of the socket
        // reach only the drain.
        disconnect(m_socket, nullptr, this, nullptr);
        // Parented to the application and not to this object, so the drain is not destroyed along
        // with its recognizer. Its constructor takes over the socket as well.
        auto* dreno = new SpeechDrainCloser(m_socket, temposReconhecimentoContinuo().drenoMs.load(), devidos,
                                            QCoreApplication::instance());
        registrarDiagnosticoVoz(QStringLiteral("stop: SpeechDrainCloser criado closer=") + ptr(dreno) +
                                QStringLiteral(" this=") + id());
        connect(dreno, &SpeechDrainCloser::transcricaoTardia, this, &ContinuousSpeechRecognizer::phraseRecognized);
        // The drain deletes itself when done, and its destruction is the sign that it has ended.
        // QPointers are cleared before destroyed is emitted, so drenando() already answers false
        // to receivers of drenoEncerrado.
        connect(dreno, &QObject::destroyed, this, [this] {
            emit drenoEncerrado();
            if (m_excluirAposDreno) deleteLater();
        });
        m_dreno = dreno;
        // The drain owns the socket now; a pointer kept here would soon dangle.
        m_socket = nullptr;
    } else if (m_socket) {
        registrarDiagnosticoVoz(QStringLiteral("stop: ramo SEM dreno (fechamento direto adiado) this=") + id() +
                                QStringLiteral(" m_socket=") + ptr(m_socket));
        disconnect(m_socket, nullptr, this, nullptr);
        QWebSocket* socketParaFechar = m_socket;
        m_socket = nullptr;
        registrarDiagnosticoVoz(QStringLiteral("stop: agendando fechamento adiado socketParaFechar=") +
                                ptr(socketParaFechar));
        // Deferred because stop may be running inside a signal of this very socket. With the
        // socket as context, the call is dropped if the socket is destroyed first, for example
        // together with this object as its parent.
        QTimer::singleShot(0, socketParaFechar, [socketParaFechar] {
            registrarDiagnosticoVoz(QStringLiteral("stop/lambda ANTES de abort() socketParaFechar=") +
                                    ptr(socketParaFechar));
            socketParaFechar->abort();
            registrarDiagnosticoVoz(QStringLiteral("stop/lambda DEPOIS de abort(), ANTES de deleteLater() "
                                                   "socketParaFechar=") +
                                    ptr(socketParaFechar));
            socketParaFechar->deleteLater();
            registrarDiagnosticoVoz(QStringLiteral("stop/lambda DEPOIS de deleteLater() socketParaFechar=") +
                                    ptr(socketParaFechar));
        });
        // Queued so that drenoEncerrado comes after listeningStopped, the same order as when there
        // is a drain.
        QTimer::singleShot(0, this, &ContinuousSpeechRecognizer::drenoEncerrado);
    } else {
        registrarDiagnosticoVoz(QStringLiteral("stop: nenhum socket ativo (m_socket=0 ja) this=") + id());
        QTimer::singleShot(0, this, &ContinuousSpeechRecognizer::drenoEncerrado);
    }

    // Run state is cleared in every branch, after the decisions above that read it. The two phrase
    // counters are left alone here and set to zero by start.
    m_sessaoConfigurada = false;
    m_itemAtual.clear();
    m_parcialAtual.clear();
    m_parciaisPorItem.clear();
    m_finalizandoComErro = false;
    m_audioPendenteDesdeUltimoCompleted = false;
    m_audioDesdeUltimoCommit = false;
    m_commitPendente = false;
    m_falaDesdeUltimoCommit = false;
    // The next run starts the detector afresh.
    m_detector = ozra::plataforma::DetectorFimFala();
    registrarDiagnosticoVoz(QStringLiteral("stop: ANTES de emit listeningStopped() this=") + id());
    // Emitted last, so that a receiver finds the object fully stopped.
    emit listeningStopped();
    registrarDiagnosticoVoz(QStringLiteral("stop SAI this=") + id());
}

void ContinuousSpeechRecognizer::excluirAposDreno() {
    // While a drain is waiting, only the wish is noted, and the handler for the drain's
    // destruction carries it out. Without one, deletion still waits for the event loop, so this
    // may be called from a slot of this object.
    if (m_dreno) {
        m_excluirAposDreno = true;
        return;
    }
    deleteLater();
}

// Waits for at least one answer, even when given zero or less. It ends by itself, so the caller
// needs no pointer to it.
SpeechDrainCloser::SpeechDrainCloser(QWebSocket* socket, int timeoutMs, int esperados, QObject* parent)
    : QObject(parent), m_socket(socket), m_esperados(std::max(1, esperados)) {
    registrarDiagnosticoVoz(QStringLiteral("SpeechDrainCloser::ctor this=") + ptr(this) + QStringLiteral(" m_socket=") +
                            ptr(m_socket) + QStringLiteral(" timeoutMs=") + QString::number(timeoutMs) +
                            QStringLiteral(" parent=") + ptr(parent));
    // Moves the socket away from the recognizer, whose destruction would otherwise delete it in
    // the middle of the drain.
    m_socket->setParent(this);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &SpeechDrainCloser::onTextMessageReceived);
    connect(m_socket, &QWebSocket::disconnected, this, &SpeechDrainCloser::onEncerrarPorTimeoutOuDesconexao);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &SpeechDrainCloser::onEncerrarPorTimeoutOuDesconexao);
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, &SpeechDrainCloser::onEncerrarPorTimeoutOuDesconexao);
    // One limit for the whole drain, not restarted by each phrase: with 2000 ms, two owed phrases
    // must both arrive within those 2 s.
    t->start(timeoutMs);
}

void SpeechDrainCloser::onTextMessageReceived(const QString& message) {
    registrarDiagnosticoVoz(QStringLiteral("onTextMessageReceived ENTRA this=") + ptr(this) +
                            QStringLiteral(" m_encerrado=") + flag(m_encerrado));
    if (m_encerrado) {
        registrarDiagnosticoVoz(QStringLiteral("onTextMessageReceived SAI (ja encerrado) this=") + ptr(this));
        return;
    }
    const QJsonObject o = ozra::plataforma::lerJson(message.toUtf8()).object();
    const QString tipo = o.value(QStringLiteral("type")).toString();
    registrarDiagnosticoVoz(QStringLiteral("onTextMessageReceived tipo=") + aspas(tipo) + QStringLiteral(" this=") +
                            ptr(this));
    if (tipo == QLatin1String("conversation.item.input_audio_transcription.completed")) {
        const QString texto = o.value(QStringLiteral("transcript")).toString();
        // Every phrase that was owed at stop comes through, not only the first.
        if (--m_esperados <= 0) encerrar();
        // The last answer has already called encerrar by now, but that only schedules the end, so
        // its text can still be delivered. Empty transcripts reduce the number awaited without
        // being passed on.
        if (!texto.isEmpty()) {
            registrarDiagnosticoVoz(QStringLiteral("onTextMessageReceived: ANTES de emit transcricaoTardia this=") +
                                    ptr(this));
            emit transcricaoTardia(texto);
            registrarDiagnosticoVoz(QStringLiteral("onTextMessageReceived: DEPOIS de emit transcricaoTardia this=") +
                                    ptr(this));
        }
    } else if (tipo == QLatin1String("error")) {
        // An error gives up on the phrases still owed, rather than waiting for the time-out.
        encerrar();
    }
}

void SpeechDrainCloser::onEncerrarPorTimeoutOuDesconexao() {
    registrarDiagnosticoVoz(QStringLiteral("onEncerrarPorTimeoutOuDesconexao this=") + ptr(this) +
                            QStringLiteral(" sender=") + ptr(sender()));
    encerrar();
}

// May be reached from several events in a row; the first one wins. The socket is detached so that
// abort cannot call back into this object.
void SpeechDrainCloser::encerrar() {
    registrarDiagnosticoVoz(QStringLiteral("encerrar ENTRA this=") + ptr(this) + QStringLiteral(" m_encerrado=") +
                            flag(m_encerrado) + QStringLiteral(" m_socket=") + ptr(m_socket));
    if (m_encerrado) return;
    m_encerrado = true;
    if (m_socket) disconnect(m_socket, nullptr, this, nullptr);
    registrarDiagnosticoVoz(QStringLiteral("encerrar: agendando finalizarAgendado this=") + ptr(this));
    // Usually called from inside a socket signal, so the abort and the deletion wait for the next
    // turn of the event loop.
    QTimer::singleShot(0, this, &SpeechDrainCloser::finalizarAgendado);
}

void SpeechDrainCloser::finalizarAgendado() {
    registrarDiagnosticoVoz(QStringLiteral("finalizarAgendado ENTRA this=") + ptr(this) + QStringLiteral(" m_socket=") +
                            ptr(m_socket));
    if (m_socket) {
        registrarDiagnosticoVoz(QStringLiteral("finalizarAgendado: ANTES de abort() this=") + ptr(this) +
                                QStringLiteral(" m_socket=") + ptr(m_socket));
        // abort drops the connection at once, where close would begin a closing handshake and wait
        // for the other side.
        m_socket->abort();
        registrarDiagnosticoVoz(QStringLiteral("finalizarAgendado: DEPOIS de abort() this=") + ptr(this));
    }
    registrarDiagnosticoVoz(QStringLiteral("finalizarAgendado: ANTES de deleteLater() this=") + ptr(this));
    // Deletes the socket too, as a child, and emits the destroyed signal on which the recognizer
    // relies to announce the end of the drain.
    deleteLater();
    registrarDiagnosticoVoz(QStringLiteral("finalizarAgendado SAI this=") + ptr(this));
}
