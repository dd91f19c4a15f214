#pragma once
// One-shot speech recognition and the keys and addresses of the voice
// services.
//
// Keys: the remote settings come first ("OpenAIApiKey", "AzureSpeechKey");
// else the key this installation keeps in the desktop keyring under the same
// name, read once on the UI thread by `prepararServicosFala` so that a worker
// never waits on the keyring. The speech region is the remote
// "AzureSpeechRegion", else the INI "AzureSpeechRegion", else "brazilsouth".
// Addresses are the INI settings "EnderecoServicoFala" (default
// "https://%1.stt.speech.microsoft.com", %1 the region) and
// "EnderecoServicoIA" (default "https://api.openai.com"); an address that is
// not https/wss, or http/ws to a loopback host, is refused before anything
// is sent. A key never goes into a URL, the log, the trace or an error text.
//
// `reconhecerFalaUmaVez` records one utterance from the system's default
// sound input, through the live dictation's capture layer (mono 16-bit at
// the rate the device gives, ending at the end of speech or at 15 s; 5 s of
// initial silence is a no-match), and posts it as one 16 kHz WAV to the
// speech service. It blocks its calling
// thread for the whole recognition, so it runs on a WorkerThread, never on
// the UI thread. The lines it writes to standard output are a developer
// trace, not the log.

#include "platform/EntradaAudio.h"

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

/// What a speech recognition is configured with.
struct ConfiguracaoFala {
    QString chave;   ///< a secret
    QString regiao;  ///< never empty
    QString idioma = QStringLiteral("pt-BR");
    QString base;  ///< the service's base, no trailing "/"
};

/// Reads, on the UI thread, what the workers may not read themselves: the
/// INI settings of the voice services and the keyring's keys (once, or
/// again with `relerCofre`, after the user typed a key; a second call
/// otherwise reads the settings again but not the keyring). Any other
/// thread: nothing happens.
void prepararServicosFala(bool relerCofre = false);

/// Wakes Qt's sound system on the UI thread (once), so that a worker that
/// opens the microphone finds it there rather than making it its own. A
/// recognition that is about to open the microphone asks for it itself.
void prepararEntradaFala();

/// The bearer key of the AI provider: the remote "OpenAIApiKey", else the
/// keyring's. True when it is not empty.
bool obterChaveOpenAI(QString& chave);

/// The speech configuration, or null when no speech key is known.
std::shared_ptr<ConfiguracaoFala> criarConfiguracaoFala();

/// The AI provider's base ("EnderecoServicoIA", no trailing "/"); empty
/// when the setting names an address that may not receive the key.
QString enderecoServicoIA();
/// The realtime transcription address on the provider's host (wss, or ws
/// for a loopback http base); empty when the base is refused.
QString enderecoRealtimeIA();
/// The chat-completions address on the provider's host; empty when refused.
QString enderecoChatIA();

/// Whether `endereco` may receive a key: https or wss with a host, or http
/// or ws to a loopback host.
bool enderecoServicoPermitido(const QUrl& endereco);

/// The limits of one recognition; tests shorten them.
struct TemposFala {
    std::atomic<int> respostaMs{10000};        ///< the service's answer, from the send
    std::atomic<int> gravacaoMs{15000};        ///< the longest utterance
    std::atomic<int> silencioInicialMs{5000};  ///< silence before a no-match
};
TemposFala& temposFala();

/// Where the audio comes from: by default the system's default microphone
/// through the live dictation's capture layer (`novaCapturaAudioContinua`,
/// so a capture a test installed there is used too). A test installs a
/// maker of its own (a WAV file); an empty function puts the microphone
/// back.
using FabricaFonteAudio = std::function<std::unique_ptr<ozra::plataforma::FonteAudio>()>;
void definirFonteAudioFala(FabricaFonteAudio fabrica);

/// How one recognition ended.
struct ResultadoFala {
    enum class Motivo { Reconhecido, SemCorrespondencia, Cancelado, SemChave };
    Motivo motivo = Motivo::Cancelado;
    QString texto;  ///< the recognised text (Reconhecido)
    /// Cancelado: 1 auth, 2 bad request, 3 throttled, 4 other, 5 no
    /// connection, 6 time-out, 7 service, 8 no audio input device, 9 the
    /// audio input failed, 10 the connection was lost, 11 the address refused.
    int codigoErro = 0;
    QString detalhes;  ///< Cancelado: the HTTP status and the service's message; never the key
};

/// Posts one WAV of 16 kHz mono speech to the service of `c` and reads its
/// answer. Blocks the calling thread (its own event loop and manager).
ResultadoFala enviarFalaServico(const ConfiguracaoFala& c, const QByteArray& wav);

/// The whole recognition with its trace lines written to standard output.
ResultadoFala reconhecerFala();

/// The text `resultReady` carries for `r`: the recognised text, the empty
/// text without a key, else the bilingual notice.
QString textoResultadoFala(const ResultadoFala& r);
/// What the window tells the user when `r` brought no speech: the notice
/// ("Não entendi =(", or "Cancelado!" followed by why: a refused key, no
/// microphone, a lost connection...) or, without a key, which setting to
/// fill (app/ChavesServicos.h); empty for recognised speech.
QString avisoResultadoFala(const ResultadoFala& r);

/// 16-bit mono PCM at `de` Hz resampled to `para` Hz (linear); as it came
/// when the rates agree.
QByteArray reamostrarPcm16(const QByteArray& pcm, int de, int para);

/// The recognised text; empty, at once, when no speech key is configured
/// (with the trace "AzureSpeechKey nao configurada - reconhecimento de voz
/// desabilitado."); "Não entendi =(" / "I did not understand =(" when
/// nothing was understood; "Cancelado!" / "Canceled!" when the recognition
/// could not run.
QString reconhecerFalaUmaVez();
