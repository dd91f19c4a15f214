/*
 * Turns one spoken utterance into text through an HTTP speech service, and settles which keys and
 * addresses the voice services use. The UI thread gathers keyring keys and local settings into one
 * snapshot guarded by a mutex, and other threads work on copies of it, so prepararServicosFala has
 * to run before those values can be found. A recognition builds its configuration, opens an audio
 * source, records until the detector reports the end of speech, converts the samples to 16 kHz and
 * posts them as a WAV. Failures come back as a ResultadoFala with a numeric code, which the text
 * functions near the end turn into messages for the user.
 */
#include "voice/ReconhecimentoFala.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CofreSenhas.h"
#include "app/PostagemInterface.h"
#include "app/Traducao.h"
#include "platform/CapturaAudio.h"
#include "platform/JsonExterno.h"
#include "voice/AvisosVoz.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"
#include "web/RequisicaoHttp.h"

#include <QAudioDeviceInfo>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

using ozra::plataforma::CapturaAudio;
using ozra::plataforma::DetectorFimFala;
using ozra::plataforma::FonteAudio;

namespace {

// The Content-Type built in enviarFalaServico spells this rate out as text, so the two must change
// together.
constexpr int kTaxaFala = 16000;
/// A service answer is a few hundred bytes; anything far beyond is not one.
constexpr qint64 kLimiteRespostaFala = qint64(1) << 20;

// Copied and replaced as a whole under g_mutex, so a reader never combines an old key with a new
// address.
struct ServicosFala {
    // Stays true even when the keyring held no key, so an absent key is not looked up again until
    // a caller asks for a new read.
    bool cofreLido = false;
    QString chaveOpenAICofre;
    QString chaveFalaCofre;
    // Used only when the remote settings name no region.
    QString regiaoIni;
    // Empty means the default host built from the region. Trailing slashes are already gone, since
    // request paths that begin with "/" are appended to it.
    QString enderecoFala;
    QString enderecoIA;
};

// Guards g_servicos and g_fabrica. g_entradaAcordada is atomic and is read without it.
std::mutex g_mutex;
ServicosFala g_servicos;
// When set, it supplies the audio source in place of the live capture.
FabricaFonteAudio g_fabrica;
/// Qt's sound system was made on the UI thread.
std::atomic<bool> g_entradaAcordada{false};

// Returns a copy, so the lock is held only while copying and never during a request or a
// recording.
ServicosFala servicos() {
    std::lock_guard<std::mutex> l(g_mutex);
    return g_servicos;
}

// Also false when no application object exists, in which case the preparation functions do
// nothing.
bool naThreadDaAplicacao() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Flushed at each line, so a program reading the output through a pipe gets the line at once.
void rastro(const QString& linha) {
    std::fputs(linha.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString semBarraFinal(QString s) {
    s = s.trimmed();
    while (s.endsWith(QLatin1Char('/'))) s.chop(1);
    return s;
}

/// `texto` with every occurrence of the secret `chave` blotted out: a
/// service may echo what it was sent in its error message.
QString semChave(QString texto, const QString& chave) {
    // A very short key would blot out ordinary pieces of the message, and an empty one would match
    // at every position.
    if (chave.size() >= 4) texto.replace(chave, QStringLiteral("***"));
    return texto;
}

// avisoResultadoFala chooses its text by this code: 1 key refused, 5 no connection, 6 no answer in
// time, 8 no microphone, 9 microphone failed, 10 connection dropped, 11 address refused. Other
// codes share the general service error.
ResultadoFala cancelado(int codigo, const QString& detalhes) {
    ResultadoFala r;
    r.motivo = ResultadoFala::Motivo::Cancelado;
    r.codigoErro = codigo;
    r.detalhes = detalhes;
    return r;
}

// Called for statuses of 400 and above: 403 gives 1, 429 gives 3, 503 gives 7, and 404 falls
// through to 2.
int codigoDoStatus(int status) {
    if (status == 401 || status == 403) return 1;
    if (status == 429) return 3;
    if (status >= 500) return 7;
    return 2;
}

/// The service's own message in an error body (JSON "error.message",
/// "Message", or the plain text), cut to one short line.
QString mensagemServico(const QByteArray& corpo) {
    QString m;
    const QJsonDocument d = ozra::plataforma::lerJson(corpo);
    if (d.isObject()) {
        const QJsonObject o = d.object();
        // A missing or differently typed "error" converts to an empty object and then to an empty
        // string, so no separate checks are needed before trying the next name.
        m = o.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
        if (m.isEmpty()) m = o.value(QStringLiteral("Message")).toString();
        if (m.isEmpty()) m = o.value(QStringLiteral("message")).toString();
    }
    // The raw body is used only when it is not JSON. A JSON answer without a known message field
    // yields an empty string.
    if (m.isEmpty() && !d.isObject() && !d.isArray()) m = QString::fromUtf8(corpo.left(200));
    // Line breaks inside the message become single blanks, so it takes one line in the trace.
    m = m.simplified();
    return m.left(200);
}

/// How long an open input may send nothing before it counts as failed.
constexpr int kSemSomMs = 3000;
/// The chunk a read waits for.
constexpr int kPedacoMs = 20;

/// The live dictation's capture (the default sound input, or what a test
/// installed in that layer) as the one-shot recognition's source. The
/// capture delivers in pull mode, driven by the event loop of the thread
/// that opened it: each read runs a short local loop of the recognition's
/// own thread until a chunk is there.
class FonteAudioCaptura : public FonteAudio {
public:
    explicit FonteAudioCaptura(std::unique_ptr<CapturaAudio> captura) : m_captura(std::move(captura)) {}
    // Stops the capture whichever way the recognition ended, including after an abrir that failed.
    ~FonteAudioCaptura() override {
        if (m_captura) m_captura->parar();
    }
    // Tells two failures apart: no device at all sets semDispositivo, while an input that is there
    // but does not start, or gives no device to read, leaves it false.
    bool abrir(QString* erro) override {
        const CapturaAudio::Inicio inicio = m_captura ? m_captura->iniciar() : CapturaAudio::Inicio::SemDispositivo;
        if (inicio == CapturaAudio::Inicio::SemDispositivo) {
            semDispositivo = true;
            if (erro) *erro = QStringLiteral("no audio input device");
            return false;
        }
        m_dispositivo = inicio == CapturaAudio::Inicio::Iniciada ? m_captura->dispositivo() : nullptr;
        if (!m_dispositivo) {
            if (erro) *erro = QStringLiteral("the audio input refused 16-bit mono PCM");
            return false;
        }
        return true;
    }
    int taxaAmostragem() const override { return m_captura ? m_captura->taxaAmostragem() : 0; }
    // False with a text in `erro` is a failure. False without one reads as the end of the input,
    // and gravarEReconhecer relies on that difference.
    bool lerPedaco(QByteArray* pedaco, QString* erro) override {
        if (!m_dispositivo) return false;
        // Two bytes per sample: at 16000 Hz, 20 ms are 16000 * 2 * 20 / 1000 = 640 bytes.
        const qint64 minimo = qint64(taxaAmostragem()) * 2 * kPedacoMs / 1000;
        QElapsedTimer desde;
        desde.start();
        QByteArray b = m_dispositivo->readAll();
        while (b.size() < minimo) {
            // Measured from the start of this read and not restarted by arriving data, so an input
            // that trickles in less than one chunk within the limit fails as well.
            if (desde.elapsed() >= kSemSomMs) {
                if (erro) *erro = QStringLiteral("the audio input sent nothing for %1 s").arg(kSemSomMs / 1000);
                return false;
            }
            // The loop ends at new data or after 20 ms, whichever comes first. Without the timer a
            // silent device would never let the elapsed time be checked again.
            QEventLoop laco;
            QObject::connect(m_dispositivo, &QIODevice::readyRead, &laco, &QEventLoop::quit);
            QTimer::singleShot(kPedacoMs, &laco, &QEventLoop::quit);
            laco.exec();
            b += m_dispositivo->readAll();
        }
        *pedaco = b;
        return true;
    }

    // Read by gravarEReconhecer after a failed abrir, to choose code 8 over code 9.
    bool semDispositivo = false;

private:
    std::unique_ptr<CapturaAudio> m_captura;
    QIODevice* m_dispositivo = nullptr;
};

/// Qt's sound system made on the UI thread before a worker opens the
/// microphone: made first on a worker's thread, its objects would belong
/// to a thread that ends with the recognition. The UI thread is free while
/// a recognition runs, so it answers at once.
void acordarEntradaNaInterface() {
    if (g_entradaAcordada) return;
    if (naThreadDaAplicacao()) {
        prepararEntradaFala();
        return;
    }
    // Shared with the posted function: if the wait below gives up first, the late release still
    // finds a live semaphore.
    auto pronto = std::make_shared<QSemaphore>(0);
    ozra::volume::postarNaInterface([pronto] {
        prepararEntradaFala();
        pronto->release();
    });
    // The outcome is not examined: after 5 s without an answer the recognition goes on to open the
    // input anyway.
    pronto->tryAcquire(1, 5000);
}

std::unique_ptr<FonteAudio> fonteAudio() {
    FabricaFonteAudio f;
    {
        // The factory is copied under the lock and called outside it, so a factory that itself
        // calls definirFonteAudioFala does not block on a mutex its thread already holds.
        std::lock_guard<std::mutex> l(g_mutex);
        f = g_fabrica;
    }
    if (f) return f();
    // An installed capture replaces Qt's sound input, so there is nothing to wake for it.
    if (!capturaAudioContinuaInstalada()) acordarEntradaNaInterface();
    return std::make_unique<FonteAudioCaptura>(novaCapturaAudioContinua(QAudioDeviceInfo()));
}

}  // namespace

// One set of limits for the whole process. They are loaded at each use, so a changed recording
// limit applies even to a recognition already under way.
TemposFala& temposFala() {
    static TemposFala t;
    return t;
}

// An empty function brings the live capture back. A source already handed out is not affected.
void definirFonteAudioFala(FabricaFonteAudio fabrica) {
    std::lock_guard<std::mutex> l(g_mutex);
    g_fabrica = std::move(fabrica);
}

void prepararEntradaFala() {
    if (!naThreadDaAplicacao() || g_entradaAcordada) return;
    (void)QAudioDeviceInfo::defaultInputDevice();
    // Set after the query, so a worker that sees true finds the sound system already made.
    g_entradaAcordada = true;
}

void prepararServicosFala(bool relerCofre) {
    if (!naThreadDaAplicacao()) return;
    // Works on a copy without holding the lock: while the keyring is being read, other threads
    // still get the previous snapshot. Only the UI thread writes it back, so no other update is
    // lost in between.
    ServicosFala s = servicos();
    if (relerCofre) s.cofreLido = false;
    CConfiguracaoGlobal* c = configuracaoGlobal();
    s.regiaoIni = c->valor(QStringLiteral("AzureSpeechRegion")).trimmed();
    s.enderecoFala = semBarraFinal(c->valor(QStringLiteral("EnderecoServicoFala")));
    s.enderecoIA = semBarraFinal(c->valor(QStringLiteral("EnderecoServicoIA")));
    if (!s.cofreLido) {
        // An absent entry becomes an empty key, which the readers treat as no key.
        s.chaveOpenAICofre = cofre::ler(QStringLiteral("OpenAIApiKey")).value_or(QString()).trimmed();
        s.chaveFalaCofre = cofre::ler(QStringLiteral("AzureSpeechKey")).value_or(QString()).trimmed();
        s.cofreLido = true;
    }
    std::lock_guard<std::mutex> l(g_mutex);
    g_servicos = s;
}

bool enderecoServicoPermitido(const QUrl& endereco) {
    QUrl u = endereco;
    const QString esquema = u.scheme().toLower();
    if (esquema == QLatin1String("wss"))
        u.setScheme(QStringLiteral("https"));
    else if (esquema == QLatin1String("ws"))
        u.setScheme(QStringLiteral("http"));
    return enderecoNuvemPermitido(u);
}

// The remote settings win over the keyring. `chave` is overwritten in either case and is left
// empty when the result is false.
bool obterChaveOpenAI(QString& chave) {
    chave = configuracaoRemota(QStringLiteral("OpenAIApiKey"));
    if (chave.isEmpty()) chave = servicos().chaveOpenAICofre;
    return !chave.isEmpty();
}

// Null means there is no key. A refused address still gives an object, with an empty base, which
// enviarFalaServico reports as code 11.
std::shared_ptr<ConfiguracaoFala> criarConfiguracaoFala() {
    const ServicosFala s = servicos();
    QString chave = configuracaoRemota(QStringLiteral("AzureSpeechKey"));
    if (chave.isEmpty()) chave = s.chaveFalaCofre;
    if (chave.isEmpty()) return nullptr;
    auto c = std::make_shared<ConfiguracaoFala>();
    c->chave = chave;
    c->regiao = configuracaoRemota(QStringLiteral("AzureSpeechRegion")).trimmed();
    if (c->regiao.isEmpty()) c->regiao = s.regiaoIni;
    // Reached when neither the remote settings nor the local ones name a region.
    if (c->regiao.isEmpty()) c->regiao = QStringLiteral("brazilsouth");
    QString base = s.enderecoFala;
    // The region goes into the default host only: it comes from outside and
    // must not reshape the address.
    if (base.isEmpty()) {
        // Keeps ASCII letters and digits in lower case: "Brazil South" becomes "brazilsouth", and
        // dots or slashes drop out.
        QString regiao;
        for (QChar ch : c->regiao)
            if (ch.isLetterOrNumber() && ch.unicode() < 128) regiao += ch.toLower();
        base = QStringLiteral("https://%1.stt.speech.microsoft.com").arg(regiao);
    }
    c->base = enderecoServicoPermitido(QUrl(base, QUrl::StrictMode)) ? base : QString();
    return c;
}

QString enderecoServicoIA() {
    QString base = servicos().enderecoIA;
    if (base.isEmpty()) base = QStringLiteral("https://api.openai.com");
    const QUrl u(base, QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    // enderecoServicoPermitido also takes ws and wss, but this base serves plain HTTP requests, so
    // those schemes are turned away here first.
    if (esquema != QLatin1String("https") && esquema != QLatin1String("http")) return QString();
    return enderecoServicoPermitido(u) ? base : QString();
}

QString enderecoRealtimeIA() {
    const QString base = enderecoServicoIA();
    if (base.isEmpty()) return QString();
    QUrl u(base);
    u.setScheme(u.scheme().toLower() == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
    return u.toString() + QStringLiteral("/v1/realtime?intent=transcription");
}

QString enderecoChatIA() {
    const QString base = enderecoServicoIA();
    return base.isEmpty() ? QString() : base + QStringLiteral("/v1/chat/completions");
}

// Blocks the calling thread in a local event loop until the answer, a network error or the time
// limit.
ResultadoFala enviarFalaServico(const ConfiguracaoFala& c, const QByteArray& wav) {
    if (c.base.isEmpty())
        return cancelado(11, QStringLiteral("the speech service address is refused: it must be https, or http to a "
                                            "loopback host (EnderecoServicoFala)"));
    QUrl url(c.base + QStringLiteral("/speech/recognition/conversation/cognitiveservices/v1"));
    url.setQuery(QStringLiteral("language=%1&format=simple").arg(c.idioma));
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::ContentTypeHeader,
                     QByteArrayLiteral("audio/wav; codecs=audio/pcm; samplerate=16000"));
    pedido.setRawHeader("Accept", "application/json");
    pedido.setRawHeader("Ocp-Apim-Subscription-Key", c.chave.toUtf8());
    // The request carries the key in a header, so a redirect is not followed to another address. A
    // 3xx status ends as an unexpected answer, code 7.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Made for this call because a manager must be used on the thread it belongs to, and a
    // recognition may run on a worker.
    std::unique_ptr<QNetworkAccessManager> rede(novoGerenciadorRede(nullptr));
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    // A coarse timer may fire 5 % early: the wait is the service's due.
    limite.setTimerType(Qt::PreciseTimer);
    bool esgotado = false;
    QNetworkReply* resposta = rede->post(pedido, wav);
    QByteArray corpo;
    bool grande = false;
    // The body is gathered as it arrives, so the size limit takes effect during the download and
    // not after it.
    QObject::connect(resposta, &QNetworkReply::readyRead, &laco, [&] {
        corpo += resposta->readAll();
        if (corpo.size() > kLimiteRespostaFala) {
            grande = true;
            resposta->abort();
        }
    });
    QObject::connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // abort also finishes the reply, which ends the loop. The flag is what later tells this case
    // from a connection error.
    QObject::connect(&limite, &QTimer::timeout, &laco, [&] {
        esgotado = true;
        resposta->abort();
    });
    // Covers the whole exchange, upload included; arriving data does not extend it.
    limite.start(temposFala().respostaMs.load());
    // A reply that has already finished would not signal again, and the loop would then wait for
    // nothing.
    if (!resposta->isFinished()) laco.exec();
    limite.stop();
    // An aborted reply is closed and can no longer be read.
    if (resposta->isOpen()) corpo += resposta->readAll();
    // Zero when no HTTP answer arrived at all.
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError erro = resposta->error();
    const QString textoErro = semChave(resposta->errorString(), c.chave);
    resposta->deleteLater();
    // The reply belongs to its manager and goes with it here, so the status, error and text had to
    // be copied out beforehand.
    rede.reset();

    if (esgotado)
        return cancelado(
            6, QStringLiteral("no answer from the speech service within %1 ms").arg(temposFala().respostaMs.load()));
    if (grande) return cancelado(7, QStringLiteral("%1 answer too large").arg(status));
    // Checked before the network error, because Qt reports HTTP failures as errors too: a 401 must
    // give code 1, not 5.
    if (status >= 400)
        return cancelado(codigoDoStatus(status),
                         semChave(QStringLiteral("%1 %2").arg(status).arg(mensagemServico(corpo)), c.chave).trimmed());
    // A 200 whose transfer broke off midway lands here as well, so a partial body is never parsed.
    if (status == 0 || erro != QNetworkReply::NoError) {
        // Closed under the request: the connection was there and went.
        const int codigo = erro == QNetworkReply::RemoteHostClosedError ? 10 : 5;
        return cancelado(codigo, status ? QStringLiteral("%1 %2").arg(status).arg(textoErro) : textoErro);
    }
    if (status != 200) return cancelado(7, QStringLiteral("%1 unexpected answer").arg(status));

    QJsonParseError falha{};
    const QJsonDocument d = ozra::plataforma::lerJson(corpo, &falha);
    if (!d.isObject()) return cancelado(7, QStringLiteral("200 the answer is not a JSON object"));
    const QJsonObject o = d.object();
    const QString estado = o.value(QStringLiteral("RecognitionStatus")).toString();
    ResultadoFala r;
    if (estado == QLatin1String("Success")) {
        r.motivo = ResultadoFala::Motivo::Reconhecido;
        r.texto = o.value(QStringLiteral("DisplayText")).toString();
        return r;
    }
    // The service worked but heard nothing it could use, so this is a no-match and not an error.
    if (estado == QLatin1String("NoMatch") || estado == QLatin1String("InitialSilenceTimeout") ||
        estado == QLatin1String("BabbleTimeout")) {
        r.motivo = ResultadoFala::Motivo::SemCorrespondencia;
        return r;
    }
    return cancelado(
        7,
        QStringLiteral("200 RecognitionStatus %1").arg(estado.isEmpty() ? QStringLiteral("missing") : estado.left(60)));
}

namespace {

/// One utterance from `fonte`, from the start of speech to its end (or to
/// the longest utterance), sent to the service. No speech before the initial
/// silence ran out, or before the input ended, is a no-match and sends
/// nothing.
ResultadoFala gravarEReconhecer(const ConfiguracaoFala& c, FonteAudio& fonte) {
    QString erro;
    if (!fonte.abrir(&erro)) {
        // Only the live capture tells a missing device from a refusing one. A source from a
        // factory that fails to open gets code 9.
        const auto* captura = dynamic_cast<const FonteAudioCaptura*>(&fonte);
        return cancelado(captura && captura->semDispositivo ? 8 : 9, QStringLiteral("no audio input: ") + erro);
    }
    const int taxa = fonte.taxaAmostragem();
    // Also keeps bytesPorMs, a divisor below, from being zero: 8000 Hz gives 16.
    if (taxa < 8000 || taxa > 192000)
        return cancelado(9, QStringLiteral("the audio input's rate is unusable (%1 Hz)").arg(taxa));
    DetectorFimFala detector;
    QByteArray tudo;
    // Byte offset in `tudo` where speech begins, or -1 until the detector confirms any.
    int inicio = -1;
    bool fim = false;
    QByteArray pedaco;
    // 16000 Hz gives 32 bytes per ms. The division drops fractions: 44100 Hz gives 88, not 88.2.
    const qint64 bytesPorMs = qint64(taxa) * 2 / 1000;
    while (!fim && fonte.lerPedaco(&pedaco, &erro)) {
        tudo += pedaco;
        const DetectorFimFala::Evento e = detector.alimentar(pedaco, taxa);
        // With 9600 bytes held at 32 bytes per ms and 200 ms of speech, the start is 9600 - 6400 =
        // 3200. The floor of 0 covers a run counted longer than what is held.
        if (e == DetectorFimFala::Evento::InicioFala) {
            // The utterance began with the loud run that confirmed it.
            inicio = std::max(0, int(tudo.size() - detector.msFala() * bytesPorMs));
        } else if (e == DetectorFimFala::Evento::FimFala) {
            fim = true;
        }
        const qint64 gravadoMs = tudo.size() / bytesPorMs;
        // Checked after the detector has seen the chunk, so speech confirmed by the last chunk
        // before the limit still counts.
        if (inicio < 0 && gravadoMs >= temposFala().silencioInicialMs.load()) break;
        // Counted from the start of speech, so the silence before it does not shorten the
        // utterance. What was recorded up to the limit is still sent.
        if (inicio >= 0 && (tudo.size() - inicio) / bytesPorMs >= temposFala().gravacaoMs.load()) fim = true;
    }
    // A failing input discards even speech already recorded, whereas one that merely ended lets it
    // through to the service.
    if (!erro.isEmpty()) return cancelado(9, QStringLiteral("the audio input failed: ") + erro);
    if (inicio < 0) {
        ResultadoFala r;
        r.motivo = ResultadoFala::Motivo::SemCorrespondencia;
        return r;
    }
    // The service takes 16 kHz; the device may give another rate.
    return enviarFalaServico(
        c, ozra::plataforma::escreverWav(reamostrarPcm16(tudo.mid(inicio), taxa, kTaxaFala), kTaxaFala));
}

}  // namespace

// Blocks until the result is known, and writes the outcome to standard output as well as returning
// it.
ResultadoFala reconhecerFala() {
    const std::shared_ptr<ConfiguracaoFala> c = criarConfiguracaoFala();
    if (!c) {
        rastro(QStringLiteral("AzureSpeechKey nao configurada - reconhecimento de voz desabilitado."));
        ResultadoFala r;
        r.motivo = ResultadoFala::Motivo::SemChave;
        return r;
    }
    ResultadoFala r;
    if (c->base.isEmpty()) {
        // Refused before the microphone opens: nothing would be sent.
        r = enviarFalaServico(*c, QByteArray());
    } else if (std::unique_ptr<FonteAudio> fonte = fonteAudio()) {
        // The source lives until the end of this if statement, so the live capture stays open
        // while the service answers and is stopped before the outcome is traced.
        r = gravarEReconhecer(*c, *fonte);
    } else {
        r = cancelado(8, QStringLiteral("no audio input device"));
    }
    // Covers the details of all the branches above, before they reach the trace or the caller.
    r.detalhes = semChave(r.detalhes, c->chave);
    switch (r.motivo) {
        case ResultadoFala::Motivo::Reconhecido: rastro(r.texto); break;
        case ResultadoFala::Motivo::SemCorrespondencia:
            rastro(QStringLiteral("NOMATCH: Speech could not be recognized."));
            break;
        case ResultadoFala::Motivo::Cancelado:
            rastro(QStringLiteral("CANCELED: Reason=1"));
            rastro(QStringLiteral("CANCELED: ErrorCode= %1").arg(r.codigoErro));
            rastro(QStringLiteral("CANCELED: ErrorDetails=") + r.detalhes);
            rastro(QStringLiteral("CANCELED: Did you update the subscription info?"));
            break;
        case ResultadoFala::Motivo::SemChave: break;
    }
    return r;
}

// Gives the short text alone. A missing key yields an empty string, and its explanation comes from
// avisoResultadoFala.
QString textoResultadoFala(const ResultadoFala& r) {
    switch (r.motivo) {
        case ResultadoFala::Motivo::Reconhecido: return r.texto;
        case ResultadoFala::Motivo::SemCorrespondencia:
            return textoIdioma(QStringLiteral("Não entendi =("), QStringLiteral("I did not understand =("));
        case ResultadoFala::Motivo::Cancelado:
            return textoIdioma(QStringLiteral("Cancelado!"), QStringLiteral("Canceled!"));
        case ResultadoFala::Motivo::SemChave: break;
    }
    return QString();
}

QString avisoResultadoFala(const ResultadoFala& r) {
    using avisos_voz::Servico;
    switch (r.motivo) {
        case ResultadoFala::Motivo::Reconhecido: return QString();
        case ResultadoFala::Motivo::SemCorrespondencia: return textoResultadoFala(r);
        case ResultadoFala::Motivo::SemChave: return avisos_voz::semChave(Servico::Fala);
        case ResultadoFala::Motivo::Cancelado: break;
    }
    // The service's words without the leading status, which the texts name.
    QString porque;
    // Codes 2, 3 and 7 take the default text, which carries the service's own details.
    switch (r.codigoErro) {
        case 1: porque = avisos_voz::chaveRecusada(Servico::Fala, r.detalhes); break;
        case 5: porque = avisos_voz::semConexao(Servico::Fala, r.detalhes); break;
        case 6: porque = avisos_voz::semResposta(Servico::Fala); break;
        case 8: porque = avisos_voz::semMicrofone(); break;
        case 9: porque = avisos_voz::microfoneFalhou(r.detalhes); break;
        case 10: porque = avisos_voz::conexaoCaiu(Servico::Fala); break;
        case 11: porque = avisos_voz::enderecoRecusado(Servico::Fala, QStringLiteral("EnderecoServicoFala")); break;
        default: porque = avisos_voz::erroServico(Servico::Fala, r.detalhes); break;
    }
    return textoResultadoFala(r) + QLatin1Char(' ') + porque;
}

// Linear interpolation over 16-bit mono samples. Equal rates, or a rate of 0 or less, return the
// input unchanged.
QByteArray reamostrarPcm16(const QByteArray& pcm, int de, int para) {
    if (de == para || de <= 0 || para <= 0) return pcm;
    // An odd last byte is half a sample and is left out.
    const qint64 n = pcm.size() / 2;
    if (n == 0) return QByteArray();
    // Rounds down: 100 samples from 44100 to 16000 Hz give 36.
    const qint64 m = n * para / de;
    QByteArray saida(int(m * 2), Qt::Uninitialized);
    const auto amostra = [&pcm](qint64 i) {
        return qFromLittleEndian<qint16>(reinterpret_cast<const uchar*>(pcm.constData() + i * 2));
    };
    for (qint64 i = 0; i < m; ++i) {
        // From 44100 to 16000 Hz, output 1 lies at 2.756: sample 2 plus about 0.756 of the step to
        // sample 3.
        const double pos = double(i) * de / para;
        const qint64 k = qint64(pos);
        const double f = pos - double(k);
        // Past the end the last sample is repeated. Doubling 2 samples makes output 3 lie at 1.5,
        // whose right neighbour would be the absent sample 2.
        const double a = amostra(std::min(k, n - 1)), b = amostra(std::min(k + 1, n - 1));
        const auto v = static_cast<qint16>(std::lround(std::clamp(a + (b - a) * f, -32768.0, 32767.0)));
        qToLittleEndian<qint16>(v, reinterpret_cast<uchar*>(saida.data() + i * 2));
    }
    return saida;
}

// The caller gets only the text, so a missing key and a recognition with empty text look the same.
QString reconhecerFalaUmaVez() {
    return textoResultadoFala(reconhecerFala());
}
