// Live dictation against the scripted realtime server on 127.0.0.1: the
// session configuration, the audio as it arrives (a phrase spoken by
// espeak-ng, resampled by sox, fed through the capture seam), the local
// phrase ends, the service's events and failures, and the drain that keeps
// the last words of a stop.
#include "app/CConfiguracaoGlobal.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/CapturaAudio.h"
#include "platform/EntradaAudio.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/PulseAudioPrivado.h"
#include "support/ServidorHttpTeste.h"
#include "support/ServidorRealtimeTeste.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/EntradaEmpurrada.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/RodarProcesso.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <QtEndian>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace ozra::teste;
using ozra::plataforma::CapturaAudio;

namespace {

// Pushes PCM into g_dispositivo, the device of the capture opened last, and follows the result in
// the frames the scripted server received, the signals gathered in Sinais and the lines of the
// diagnostics file. The Ditado fixture sets up the chain in order: the key served by a local
// cloud, the service address of the current server, the capture factory, then the recognizer. A
// test that expects audio to go out as it is pushed must wait for conectadoEConfirmado first,
// since earlier audio is buffered. Capture factory, time limits and remote configuration are
// shared by the process, so each test puts them back.
const char kChaveApp[] = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const char kChaveIA[] = "sk-teste-realtime-5c1d9e";
// Compared whole with the session's prompt, so the recognizer's text and this one have to change
// together.
const char kPrompt[] =
    "Transcricao de ditado por voz em portugues do Brasil de laudos radiologicos odontologicos. O texto contem "
    "termos tecnicos de odontologia, endodontia e radiologia, nomenclatura de dentes e regioes anatomicas, e siglas "
    "curtas de descricoes padronizadas de um catalogo clinico.";

QByteArray pcmDe(const QString& wav) {
    ozra::plataforma::AudioPcm a;
    QString erro;
    // An ASSERT cannot be used in a function that returns a value; SetUp stops the test if the
    // speech turns out empty.
    EXPECT_TRUE(ozra::plataforma::lerWav(lerArquivo(wav), &a, &erro)) << erro.toStdString();
    return a.pcm;
}

/// The phrase at 24 and 16 kHz, a second of silence and of a low noise floor.
struct Audios {
    // Made once for the program's tests: not under the first one's HOME.
    QTemporaryDir pasta{ozra::teste::pastaTemporariaDoProcesso() + QStringLiteral("/ozra-teste-audios-XXXXXX")};
    QByteArray fala24, fala16, silencio24, ruido24;
    Audios() {
        const QString f = pasta.filePath(QStringLiteral("f.wav"));
        const QString f24 = pasta.filePath(QStringLiteral("f24.wav")), f16 = pasta.filePath(QStringLiteral("f16.wav"));
        const QString sil = pasta.filePath(QStringLiteral("sil.wav")), ruido = pasta.filePath(QStringLiteral("r.wav"));
        rodar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"), f,
                                            QStringLiteral("cárie oclusal no dente trinta e seis")});
        // sox applies these options to the file name that follows them, so the list has to stand
        // between the input and the output.
        const auto formato = [](const QString& taxa) {
            return QStringList{QStringLiteral("-r"), taxa,
                               QStringLiteral("-c"), QStringLiteral("1"),
                               QStringLiteral("-b"), QStringLiteral("16")};
        };
        rodar(QStringLiteral("sox"), QStringList{f} + formato(QStringLiteral("24000")) + QStringList{f24});
        rodar(QStringLiteral("sox"), QStringList{f} + formato(QStringLiteral("16000")) + QStringList{f16});
        // No input and a trim to one second: at 24 kHz and two bytes a sample that is 48000 bytes.
        rodar(QStringLiteral("sox"),
              QStringList{QStringLiteral("-n")} + formato(QStringLiteral("24000")) +
                  QStringList{sil, QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("1")});
        // Three seconds, or 150 chunks of 20 ms, at a hundredth of full volume.
        rodar(QStringLiteral("sox"),
              QStringList{QStringLiteral("-n")} + formato(QStringLiteral("24000")) +
                  QStringList{ruido, QStringLiteral("synth"), QStringLiteral("3"), QStringLiteral("whitenoise"),
                              QStringLiteral("vol"), QStringLiteral("0.01")});
        fala24 = pcmDe(f24);
        fala16 = pcmDe(f16);
        silencio24 = pcmDe(sil);
        ruido24 = pcmDe(ruido);
    }
};

Audios& audios() {
    // Built on the first call and kept until the program ends, so the speech is synthesised once
    // for all tests that run in the process.
    static Audios a;
    return a;
}

// Turns null when the capture is stopped and its device deleted, so a push after the end of a run
// fails an assertion and touches no freed memory.
QPointer<DispositivoEmpurrado> g_dispositivo;
// Counts only captures that did start; tests read it to tell whether the microphone was opened at
// all.
int g_capturasAbertas = 0;

// Plays the microphone: it either refuses with the given result or opens a device into which the
// test pushes its samples.
class CapturaTeste : public CapturaAudio {
public:
    CapturaTeste(int taxa, Inicio resultado) : m_taxa(taxa), m_resultado(resultado) {}
    Inicio iniciar() override {
        // A refusal returns before a device exists or the count goes up, so a failed start leaves
        // g_capturasAbertas alone.
        if (m_resultado != Inicio::Iniciada) return m_resultado;
        m_dispositivo = std::make_unique<DispositivoEmpurrado>();
        g_dispositivo = m_dispositivo.get();
        ++g_capturasAbertas;
        return m_resultado;
    }
    QIODevice* dispositivo() const override { return m_dispositivo.get(); }
    int taxaAmostragem() const override { return m_taxa; }
    void parar() override { m_dispositivo.reset(); }

private:
    int m_taxa;
    Inicio m_resultado;
    std::unique_ptr<DispositivoEmpurrado> m_dispositivo;
};

/// `n` chunks of 20 ms at 24 kHz whose RMS is `rms` (a square wave).
QByteArray quadrada(double rms, int pedacos = 1) {
    // A chunk is 480 samples of 2 bytes, 960 bytes.
    QByteArray b(480 * 2 * pedacos, '\0');
    // Samples alternate between -a and a, so the mean square is a² and the RMS is exactly a:
    // quadrada(740) gives -740, 740, -740 and so on. A fractional rms is rounded first.
    const qint16 a = qint16(std::lround(rms));
    for (int i = 0; i < 480 * pedacos; ++i)
        qToLittleEndian<qint16>((i % 2) ? a : qint16(-a), reinterpret_cast<uchar*>(b.data() + 2 * i));
    return b;
}

void empurrarEmPedacos(const QByteArray& pcm, int bytesPedaco = 960) {
    // Each slice is pushed on its own, as a microphone would deliver it; the last one may be
    // shorter.
    for (int i = 0; i < pcm.size(); i += bytesPedaco) {
        // Checked before every push, because a push may lead to the end of the run and so of the
        // device.
        ASSERT_TRUE(g_dispositivo);
        g_dispositivo->empurrar(pcm.mid(i, bytesPedaco));
    }
}

struct Sinais {
    QStringList frases, parciais, erros;
    int paradas = 0;
    // The lambdas hold this object's address and the connections last as long as the recognizer,
    // so the object must outlive it or be disconnected first.
    void ligar(ContinuousSpeechRecognizer* r) {
        QObject::connect(r, &ContinuousSpeechRecognizer::phraseRecognized, [this](const QString& t) { frases << t; });
        QObject::connect(r, &ContinuousSpeechRecognizer::partialResultChanged,
                         [this](const QString& t) { parciais << t; });
        QObject::connect(r, &ContinuousSpeechRecognizer::recognitionError, [this](const QString& t) { erros << t; });
        QObject::connect(r, &ContinuousSpeechRecognizer::listeningStopped, [this] { ++paradas; });
    }
};

// Replaces both limits for one scope; the destructor restores them even when an ASSERT leaves the
// test early.
struct TemposCurtos {
    int conexao, dreno;
    TemposCurtos(int conexaoMs, int drenoMs)
        : conexao(temposReconhecimentoContinuo().conexaoMs.exchange(conexaoMs)),
          dreno(temposReconhecimentoContinuo().drenoMs.exchange(drenoMs)) {}
    ~TemposCurtos() {
        temposReconhecimentoContinuo().conexaoMs = conexao;
        temposReconhecimentoContinuo().drenoMs = dreno;
    }
};

QString diagnostico() {
    // Read anew at each call, so a wait on its text sees lines written in the meantime.
    return QString::fromUtf8(lerArquivo(caminhoDiagnosticoVoz()));
}

struct Ditado : ::testing::Test {
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste nuvem{ServidorHttpTeste::Protocolo::Https};
    CConfiguracaoGlobal* c = configuracaoNova();
    // Held by pointer so that a test can swap in a fresh server, whose frame counts start at zero.
    std::unique_ptr<ServidorRealtimeTeste> servidor;
    // This and inicio are read by the capture factory at each start, so a test can change them
    // between two runs of the same recognizer.
    int taxa = 24000;
    CapturaAudio::Inicio inicio = CapturaAudio::Inicio::Iniciada;
    Sinais s;
    QPointer<ContinuousSpeechRecognizer> r;

    void SetUp() override {
        // The diagnostics file lives in the user's private temporary folder,
        // which tests running side by side would share: each test gets a
        // temporary folder of its own (the test main restores TMPDIR after).
        const QString t = QDir::homePath() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(t) && qputenv("TMPDIR", QFile::encodeName(t)));
        ASSERT_TRUE(nuvem.ouvindo());
        // The first use also synthesises the audio; without a phrase to feed, the test ends here.
        ASSERT_FALSE(audios().fala24.isEmpty());
        c->idioma = "pt-BR";
        c->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChaveApp), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        // The service key comes from this cloud reply and not from a setting; the test of a
        // missing key replaces the route.
        nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                      RespostaRoteiro::json(200, QByteArray(R"({"OpenAIApiKey":")") + kChaveIA + R"("})"));
        // Drops what an earlier test fetched, so that the key is asked for again from this test's
        // cloud.
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
        usarServidor(false);
        // Tests search and count lines in this file, so it must start without any.
        QFile::remove(caminhoDiagnosticoVoz());
        // The factory captures the fixture, so TearDown has to take it out before the fixture
        // goes.
        definirCapturaAudioContinua([this](const QAudioDeviceInfo&) -> std::unique_ptr<CapturaAudio> {
            return std::make_unique<CapturaTeste>(taxa, inicio);
        });
        g_capturasAbertas = 0;
        r = new ContinuousSpeechRecognizer;
        s.ligar(r);
    }
    void TearDown() override {
        // Already null if the recognizer deleted itself after a drain; deleting null does nothing.
        delete r.data();
        // Drains still waiting end with the test.
        esperarAte([] { return QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty(); }, 5000);
        // Null brings the real microphone back, which the pull-mode test also relies on.
        definirCapturaAudioContinua(nullptr);
        servidor.reset();
        ozra::web::esquecerConfiguracaoRemota();
    }
    void usarServidor(bool tls) {
        // The old server is closed before the new one opens. The recognizer stays as it is and
        // meets the new address at its next start, once prepararServicosFala has taken up the
        // setting.
        servidor.reset();
        servidor = std::make_unique<ServidorRealtimeTeste>(tls);
        ASSERT_TRUE(servidor->ouvindo());
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), servidor->base(), false);
        prepararServicosFala();
    }
    bool iniciar() { return r->start({QStringLiteral("dente")}, {}); }
    /// A new count of the signals, for the next run of the same object.
    void religar() {
        // The old lambdas point at this same `s`, which is assigned in place; left connected, they
        // would record every signal of the next run twice.
        QObject::disconnect(r.data(), nullptr, nullptr, nullptr);
        s = Sinais();
        s.ligar(r);
    }
    // Counts commits on the current server alone; usarServidor starts the count over.
    int commits() const { return servidor->quadrosDoTipo(QStringLiteral("input_audio_buffer.commit")).size(); }
    int appends() const { return servidor->quadrosDoTipo(QStringLiteral("input_audio_buffer.append")).size(); }
    bool conectadoEConfirmado() {
        // Two stages: the server has received the configuration, then the recognizer has processed
        // the reply, which shows only in its diagnostics line.
        return esperarAte([this] { return servidor->quadrosDoTipo(QStringLiteral("session.update")).size() == 1; }) &&
               esperarAte([this] { return diagnostico().contains(QLatin1String("tipo=\"session.updated\"")); });
    }
    void enviarEvento(const QString& tipo, const QString& item, const QString& campo, const QString& texto) {
        // The text goes into the JSON unescaped, so callers must pass it without quotes or
        // backslashes.
        servidor->enviar(QStringLiteral(R"({"type":"%1","item_id":"%2","%3":"%4"})").arg(tipo, item, campo, texto));
    }
    void delta(const QString& item, const QString& d) {
        enviarEvento(QStringLiteral("conversation.item.input_audio_transcription.delta"), item, QStringLiteral("delta"),
                     d);
    }
    void completo(const QString& item, const QString& t) {
        enviarEvento(QStringLiteral("conversation.item.input_audio_transcription.completed"), item,
                     QStringLiteral("transcript"), t);
    }
    /// No socket of the run is left, in the recognizer or in a drain.
    bool nadaAberto() {
        return esperarAte([this] {
            // A live socket is a child of the recognizer, while a draining one belongs to a closer
            // under the application; both places must be empty, and after the recognizer's
            // deletion only the second is left to look at.
            return (r.isNull() || r->findChildren<QWebSocket*>().isEmpty()) &&
                   QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty();
        });
    }
};

}  // namespace

TEST_F(Ditado, TheConfigurationIsTheServicesObjectAndTheWholeSpeechArrivesWithWhatCameBeforeTheConnection) {
    const struct {
        int taxa;
        const char* modelo;  ///< the setting; empty: the default
        const char* esperado;
    } casos[] = {{24000, "", "gpt-live-transcribe"}, {16000, "modelo-da-clinica", "modelo-da-clinica"}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.taxa);
        usarServidor(false);
        // Holds the confirmation back long enough for the whole speech to be pushed into the
        // buffer first.
        servidor->atrasoConfirmacaoMs = 300;
        c->gravarValor(QStringLiteral("ModeloTranscricaoIA"), QString::fromLatin1(k.modelo), false);
        taxa = k.taxa;
        const QByteArray fala = k.taxa == 24000 ? audios().fala24 : audios().fala16;
        // One second at either rate: 48000 bytes at 24 kHz, 32000 at 16 kHz.
        const QByteArray silencio = audios().silencio24.left(k.taxa * 2);
        // Only "periapical" should survive: trimmed and kept once, while the terms with an angle
        // bracket or a line break and the empty one are dropped. The map adds its value, "d36".
        QStringList termos{QStringLiteral("  periapical "), QStringLiteral("a<b"), QStringLiteral("linha\nquebrada"),
                           QStringLiteral("  periapical "), QStringLiteral("x>y"), QString()};
        ASSERT_TRUE(r->start(termos, {{QStringLiteral("D36"), QStringLiteral("d36")}}));
        // Spoken at once: the socket is still opening.
        const int bytesPedaco = k.taxa / 50 * 2;
        empurrarEmPedacos(fala + silencio, bytesPedaco);
        // The phrase ends locally while the session is still unconfirmed; its commit has to be
        // remembered and sent exactly once.
        ASSERT_TRUE(esperarAte([this] { return commits() == 1; }));
        r->stop();

        const QList<QJsonObject> q = servidor->quadros();
        ASSERT_GE(q.size(), 3);
        const QJsonObject sessao = q[0].value(QStringLiteral("session")).toObject();
        EXPECT_EQ(q[0].value(QStringLiteral("type")).toString(), QStringLiteral("session.update"));
        EXPECT_EQ(q[0].size(), 2);
        EXPECT_EQ(sessao.value(QStringLiteral("type")).toString(), QStringLiteral("transcription"));
        const QJsonObject entrada =
            sessao.value(QStringLiteral("audio")).toObject().value(QStringLiteral("input")).toObject();
        EXPECT_EQ(
            entrada.value(QStringLiteral("format")).toObject(),
            (QJsonObject{{QStringLiteral("type"), QStringLiteral("audio/pcm")}, {QStringLiteral("rate"), k.taxa}}));
        // The key must be present with an explicit null, which leaves the phrase ends to the
        // recognizer's own commits.
        EXPECT_TRUE(entrada.contains(QStringLiteral("turn_detection")));
        EXPECT_TRUE(entrada.value(QStringLiteral("turn_detection")).isNull());
        const QJsonObject t = entrada.value(QStringLiteral("transcription")).toObject();
        EXPECT_EQ(t.value(QStringLiteral("model")).toString(), QString::fromLatin1(k.esperado));
        // Only the language part of "pt-BR" is sent.
        EXPECT_EQ(t.value(QStringLiteral("languages")).toArray(), QJsonArray{QStringLiteral("pt")});
        EXPECT_EQ(t.value(QStringLiteral("delay")).toString(), QStringLiteral("minimal"));
        EXPECT_EQ(t.value(QStringLiteral("keywords")).toArray(),
                  (QJsonArray{QStringLiteral("periapical"), QStringLiteral("d36")}));
        EXPECT_EQ(t.value(QStringLiteral("prompt")).toString(), QString::fromLatin1(kPrompt));

        // What was said before the confirmation goes out as one append,
        // then the commit the early end of speech asked for.
        EXPECT_EQ(q[1].value(QStringLiteral("type")).toString(), QStringLiteral("input_audio_buffer.append"));
        EXPECT_EQ(q[2].value(QStringLiteral("type")).toString(), QStringLiteral("input_audio_buffer.commit"));
        EXPECT_EQ(q[2].size(), 1);
        EXPECT_TRUE(diagnostico().contains(QStringLiteral("motivo=\"silencio detectado antes da configuracao\"")));

        const QString bruto = audios().pasta.filePath(QStringLiteral("recebido.raw"));
        gravarArquivo(bruto, servidor->audioRecebido());
        // The appended audio as sox reads raw PCM of the session's format.
        const QString wav = audios().pasta.filePath(QStringLiteral("recebido.wav"));
        ASSERT_TRUE(rodar(QStringLiteral("sox"),
                          {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"), QString::number(k.taxa),
                           QStringLiteral("-e"), QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"),
                           QStringLiteral("-c"), QStringLiteral("1"), bruto, wav}));
        QByteArray duracao;
        ASSERT_TRUE(rodar(QStringLiteral("soxi"), {QStringLiteral("-D"), wav}, &duracao));
        // Bytes over two per sample and the rate give seconds: the silence alone is 48000 / (2 ×
        // 24000) = 1 s.
        const double alimentado = double(fala.size() + silencio.size()) / (2.0 * k.taxa);
        EXPECT_NEAR(duracao.trimmed().toDouble(), alimentado, 0.02) << "within one chunk";
        // The received audio may be a little short at the end, but must match from the first byte
        // on, with no gap and no change of order.
        EXPECT_EQ(servidor->audioRecebido(), (fala + silencio).left(servidor->audioRecebido().size()));

        const QNetworkRequest p = servidor->pedido();
        EXPECT_EQ(p.url().path(), QStringLiteral("/v1/realtime"));
        EXPECT_EQ(p.url().query(), QStringLiteral("intent=transcription"));
        EXPECT_EQ(p.rawHeader("Authorization"), QByteArray("Bearer ") + kChaveIA);
        // The key travels in the header and must not show up in the address.
        EXPECT_FALSE(p.url().toString().contains(QLatin1String(kChaveIA)));
        delete r.data();
        r = new ContinuousSpeechRecognizer;
        s.ligar(r);
    }
}

TEST_F(Ditado, TheDiagnosticsFileIsPrivateHoldsTheRunsLinesAndNeverTheKey) {
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    r->stop();
    const QString caminho = caminhoDiagnosticoVoz();
    EXPECT_TRUE(caminho.startsWith(ozra::plataforma::pastaTemporariaPrivada()));
    struct stat st {};
    // lstat looks at the entry itself, so a link in the file's place would not pass on its
    // target's permissions.
    ASSERT_EQ(::lstat(QFile::encodeName(caminho).constData(), &st), 0);
    // The mask keeps the permission bits: read and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QString texto = diagnostico();
    // The texts stop at "0x" because the address after it differs from run to run. They are looked
    // for one by one, without a check of their order.
    for (const char* linha : {"[VOZ] start: socket criado this=0x", "[VOZ] onSocketConnected this=0x",
                              "[VOZ] processarEvento tipo=\"session.updated\" this=0x", "[VOZ] stop ENTRA this=0x",
                              "[VOZ] stop: ramo SEM dreno (fechamento direto adiado) this=0x",
                              "[VOZ] stop: ANTES de emit listeningStopped() this=0x"})
        EXPECT_TRUE(texto.contains(QLatin1String(linha))) << linha;
    EXPECT_FALSE(texto.contains(QLatin1String(kChaveIA)));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d \\[VOZ\\] "))
                    .match(texto.section(QLatin1Char('\n'), 0, 0))
                    .hasMatch());

    // A link put in the file's place is not followed.
    const QString alvo = audios().pasta.filePath(QStringLiteral("alvo.txt"));
    gravarArquivo(alvo, "intacto");
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::link(alvo, caminho));
    registrarDiagnosticoVoz(QStringLiteral("linha"));
    EXPECT_EQ(lerArquivo(alvo), QByteArray("intacto"));
    QFile::remove(caminho);
}

TEST_F(Ditado, ASecondStartDuringARunChangesNothingAndANewRunSendsNothingOfTheLast) {
    servidor->atrasoConfirmacaoMs = -1;
    ASSERT_TRUE(iniciar());
    // A start during a run reports success but opens neither a second capture nor a second
    // connection.
    EXPECT_TRUE(iniciar());
    EXPECT_EQ(g_capturasAbertas, 1);
    g_dispositivo->empurrar(quadrada(50, 10));  // buffered, never confirmed
    ASSERT_TRUE(esperarAte([this] { return servidor->conexoes() == 1; }));
    rodarPor(100);
    EXPECT_EQ(servidor->conexoes(), 1);
    r->stop();
    // The next run on the same object starts with an empty buffer.
    servidor->atrasoConfirmacaoMs = 0;
    // This run is confirmed, so anything left of the ten chunks buffered before would go out now
    // as an append.
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(esperarAte([this] { return servidor->conexoes() == 2; }));
    // The first run was never confirmed, so the single line belongs to this one.
    ASSERT_TRUE(esperarAte([this] { return diagnostico().count(QLatin1String("tipo=\"session.updated\"")) == 1; }));
    rodarPor(50);
    EXPECT_EQ(appends(), 0);
}

TEST_F(Ditado, ThePreConfigurationBufferTakesAWholeChunkBelowTheCapAndNoneAfter) {
    servidor->atrasoConfirmacaoMs = -1;
    ASSERT_TRUE(iniciar());
    const QByteArray pedaco(100000, '\0');
    // The buffer's size is checked before a chunk is added: after three chunks (300000 bytes) the
    // fourth still fits, after four (400000) the fifth does not. The cap therefore lies above
    // 300000 and at or below 400000.
    for (int i = 0; i < 5; ++i) g_dispositivo->empurrar(pedaco);
    ASSERT_TRUE(esperarAte([this] { return servidor->conexoes() == 1; }));
    rodarPor(50);
    EXPECT_EQ(appends(), 0);
    // This event name confirms the session as well as "session.updated" does.
    servidor->enviar(QStringLiteral(R"({"type":"transcription_session.updated"})"));
    ASSERT_TRUE(esperarAte([this] { return appends() == 1; }));
    EXPECT_EQ(servidor->audioRecebido().size(), 400000)
        << "the fourth chunk crossed the cap whole; the fifth was dropped";
    g_dispositivo->empurrar(pedaco.left(960));
    ASSERT_TRUE(esperarAte([this] { return appends() == 2; })) << "after the confirmation each chunk goes out";
}

TEST_F(Ditado, TheDetectorsThresholdsFollowTheNoiseFloorAndQuietAudioNeverCommits) {
    // rms of the floor, then just below and above each threshold.
    const struct {
        // With a floor of 300 speech starts between 740 and 760, in line with 2.5 × 300 = 750.
        // With a floor of 100 that product would be 250, yet the start lies between 440 and 460,
        // so a minimum takes over. Speech ends between 470 and 490 in the first case, between 285
        // and 300 in the second.
        double piso, abaixoInicio, acimaInicio, acimaFim, abaixoFim;
    } casos[] = {{300, 740, 760, 490, 470}, {100, 440, 460, 300, 285}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.piso);
        usarServidor(false);
        ASSERT_TRUE(iniciar());
        ASSERT_TRUE(conectadoEConfirmado());
        // The first chunk sets the starting floor, so it is kept at 200 at most; the next 300
        // chunks then bring the floor to the wanted value.
        g_dispositivo->empurrar(quadrada(std::min(k.piso, 200.0)));
        empurrarEmPedacos(quadrada(k.piso, 300));  // the floor settles
        // As many chunks as the speech probe below, so that only the level can make the
        // difference.
        empurrarEmPedacos(quadrada(k.abaixoInicio, 6));
        // A quiet chunk raises the floor: it settles again before the next probe.
        empurrarEmPedacos(quadrada(k.piso, 300));
        // 1 + 300 + 6 + 300 = 607 chunks have been pushed, so more than 600 appends means the
        // probe has been heard before the commits are counted.
        ASSERT_TRUE(esperarAte([this] { return appends() > 600; }));
        rodarPor(50);
        EXPECT_EQ(commits(), 0) << "never above the start threshold";
        empurrarEmPedacos(quadrada(k.acimaInicio, 6));  // 120 ms: speech
        // Below the start threshold but above the end one: speech that has begun goes on, and
        // these 600 ms must not count as quiet.
        empurrarEmPedacos(quadrada(k.acimaFim, 30));    // above the end threshold: still speech
        empurrarEmPedacos(quadrada(k.abaixoFim, 19));   // 380 ms quiet
        rodarPor(50);
        EXPECT_EQ(commits(), 0);
        // The twentieth quiet chunk, 20 × 20 ms. The chunks are pushed without pauses, so the
        // detector measures audio and not the clock.
        g_dispositivo->empurrar(quadrada(k.abaixoFim));  // 400 ms: the phrase ends
        ASSERT_TRUE(esperarAte([this] { return commits() == 1; }));
        EXPECT_TRUE(diagnostico().contains(QStringLiteral("motivo=\"silencio local\"")));
        // Another 800 ms of quiet, twice what ends a phrase, must bring no second commit.
        empurrarEmPedacos(quadrada(0, 40));
        rodarPor(50);
        EXPECT_EQ(commits(), 1) << "no commit without new speech";
        delete r.data();
        r = new ContinuousSpeechRecognizer;
        s.ligar(r);
    }
    // A low noise floor for three seconds is no speech.
    usarServidor(false);
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    empurrarEmPedacos(audios().ruido24);
    rodarPor(100);
    EXPECT_EQ(commits(), 0);
    // The noise was sent on, so the missing commit is the detector's decision and not a lack of
    // audio.
    EXPECT_GT(appends(), 100);
}

TEST_F(Ditado, TheFirstChunksFloorIsCappedAt200) {
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    // Loud from the first chunk: with the floor at 1000 the start threshold
    // would be 2500 and this would never be speech.
    empurrarEmPedacos(quadrada(1000, 7));
    // 21 quiet chunks are 420 ms, just over the 400 ms that end a phrase. With the floor capped at
    // 200 the start threshold is near 2.5 × 200 = 500, which the level of 1000 clears.
    empurrarEmPedacos(quadrada(0, 21));
    ASSERT_TRUE(esperarAte([this] { return commits() == 1; }));
}

TEST_F(Ditado, DeltasGrowEachItemsTextAndCompletedEventsGiveThePhrases) {
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    // Deltas of two items are interleaved; text is kept per item, and each signal carries all of
    // that item's text so far.
    delta(QStringLiteral("A"), QStringLiteral("cárie "));
    delta(QStringLiteral("A"), QStringLiteral("oclusal"));
    delta(QStringLiteral("B"), QStringLiteral("dente"));
    delta(QStringLiteral("A"), QStringLiteral(" no 36"));
    ASSERT_TRUE(esperarAte([this] { return s.parciais.size() == 4; }));
    EXPECT_EQ(s.parciais, (QStringList{QStringLiteral("cárie "), QStringLiteral("cárie oclusal"),
                                       QStringLiteral("dente"), QStringLiteral("cárie oclusal no 36")}));
    // An empty completed event says nothing and forgets the item's text.
    completo(QStringLiteral("A"), QString());
    // Coming back as "novo" alone shows that the earlier text of A is gone; otherwise it would be
    // glued to the end of it.
    delta(QStringLiteral("A"), QStringLiteral("novo"));
    completo(QStringLiteral("B"), QStringLiteral(" Dente 36. "));
    // Text that is not JSON, an event of unknown type and JSON that is not an object.
    servidor->enviar(QStringLiteral("isto não é JSON"));
    servidor->enviar(QStringLiteral(R"({"type":"tipo.desconhecido"})"));
    servidor->enviar(QStringLiteral("[1,2]"));
    ASSERT_TRUE(esperarAte([this] { return s.frases.size() == 1; }));
    EXPECT_EQ(s.parciais.last(), QStringLiteral("novo"));
    EXPECT_EQ(s.frases, QStringList{QStringLiteral(" Dente 36. ")}) << "passed on as received";
    // The phrase awaited above was sent before the odd frames, so this gives an error caused by
    // them time to appear.
    rodarPor(50);
    EXPECT_TRUE(s.erros.isEmpty()) << "frames that are not events are ignored";
    EXPECT_EQ(s.paradas, 0);
}

TEST_F(Ditado, EachFailureOfARunIsReportedOnceThenTheRunStopsAndNothingStaysOpen) {
    // Besides shortening the limits, curtos.conexao keeps the earlier connection limit, which the
    // loop puts back for the cases that do get confirmed.
    TemposCurtos curtos(600, 300);
    const struct {
        const char* nome;
        std::function<void(Ditado&)> provocar;
        const char* pt;
        const char* en;
    } casos[] = {
        {"error without a message", [](Ditado& d) { d.servidor->enviarErro(QString()); },
         "O serviço de IA respondeu com um erro.", "The AI service answered with an error."},
        {"error with a message", [](Ditado& d) { d.servidor->enviarErro(QStringLiteral("Invalid audio")); },
         "O serviço de IA respondeu com um erro (Invalid audio).",
         "The AI service answered with an error (Invalid audio)."},
        {"a refused key",
         [](Ditado& d) {
             // The two raw strings join into one JSON object; its code selects the refused-key
             // text, where the plain errors above give the general one.
             d.servidor->enviar(QStringLiteral(R"({"type":"error","error":{"code":"invalid_api_key",)"
                                               R"("message":"Incorrect API key provided"}})"));
         },
         "O serviço de IA recusou a chave (Incorrect API key provided). Confira \"Chave do serviço de IA\" em "
         "Configurações > Integração.",
         "The AI service refused the key (Incorrect API key provided). Check \"AI service key\" in Settings > "
         "Integration."},
        {"closed mid-run", [](Ditado& d) { d.servidor->fechar(); },
         "A conexão com o serviço de IA caiu. Verifique a conexão com a internet e tente de novo.",
         "The connection to the AI service was lost. Check the internet connection and try again."},
        {"no confirmation", [](Ditado& d) { d.servidor->atrasoConfirmacaoMs = -1; },
         "O serviço de IA não respondeu a tempo. Verifique a conexão com a internet e tente de novo.",
         "The AI service did not answer in time. Check the internet connection and try again."},
    };
    for (const char* idioma : {"pt-BR", "en-US"}) {
        for (const auto& k : casos) {
            SCOPED_TRACE(std::string(k.nome) + " " + idioma);
            c->idioma = idioma;
            usarServidor(false);
            const bool semConfirmacao = std::string(k.nome) == "no confirmation";
            // Only the unconfirmed run waits out the shortened limit: under it
            // a loaded machine could miss a confirmation that was coming.
            temposReconhecimentoContinuo().conexaoMs = semConfirmacao ? 600 : curtos.conexao;
            // The server must be told to stay silent before the start, since its reply follows the
            // connection; the other failures need a confirmed run to strike.
            if (semConfirmacao) k.provocar(*this);
            religar();
            ASSERT_TRUE(iniciar());
            if (!semConfirmacao) {
                ASSERT_TRUE(conectadoEConfirmado());
                k.provocar(*this);
            }
            ASSERT_TRUE(esperarAte([this] { return s.paradas == 1; }));
            // Time for a second error or stop to arrive, such as the one from the socket closing
            // after the error.
            rodarPor(50);
            EXPECT_EQ(s.erros, QStringList{QString::fromUtf8(std::string(idioma) == "pt-BR" ? k.pt : k.en)});
            EXPECT_EQ(s.paradas, 1);
            EXPECT_TRUE(nadaAberto());
        }
    }
}

TEST_F(Ditado, ARefusedConnectionIsOneErrorAndARefusedAddressSendsNothing) {
    quint16 porta = 0;
    {
        // Opened only to learn a port; once the block ends nothing listens there, so the
        // connection is refused.
        ServidorRealtimeTeste fechado;
        porta = QUrl(fechado.base()).port();
    }
    c->gravarValor(QStringLiteral("EnderecoServicoIA"), QStringLiteral("http://127.0.0.1:%1").arg(porta), false);
    prepararServicosFala();
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(esperarAte([this] { return s.paradas == 1; }));
    rodarPor(100);
    EXPECT_EQ(s.erros.size(), 1) << "the disconnection after the socket error is not a second report";
    EXPECT_TRUE(nadaAberto());

    religar();
    // Plain http is accepted for the loopback address above but not for another host, so start
    // fails before it opens anything.
    c->gravarValor(QStringLiteral("EnderecoServicoIA"), QStringLiteral("http://ia.example.com"), false);
    prepararServicosFala();
    EXPECT_FALSE(iniciar());
    EXPECT_EQ(s.erros.size(), 1);
    // The one capture is that of the first run.
    EXPECT_EQ(g_capturasAbertas, 1) << "the microphone was not opened";
    EXPECT_TRUE(r->findChildren<QWebSocket*>().isEmpty());
}

TEST_F(Ditado, StartFailuresAreToldBeforeStartReturnsAndLeaveNothingOpen) {
    // The factory reads this at the next start, so the same recognizer meets a different failure
    // each time.
    inicio = CapturaAudio::Inicio::SemDispositivo;
    EXPECT_FALSE(iniciar());
    inicio = CapturaAudio::Inicio::FormatoRecusado;
    EXPECT_FALSE(iniciar());
    nuvem.roteiro("/api/v1/ChaveIntegracao/Lista", RespostaRoteiro::json(200, R"({"OpenAIApiKey":""})"));
    // Without this the key fetched earlier could still be in use and the start would not meet the
    // empty one.
    ozra::web::esquecerConfiguracaoRemota();
    EXPECT_FALSE(iniciar());
    EXPECT_EQ(s.erros,
              (QStringList{QStringLiteral("Nenhum microfone disponível. Conecte um microfone e escolha-o como entrada "
                                          "de som do sistema."),
                           QStringLiteral("O microfone não pôde ser usado (ele não aceita áudio PCM mono de 16 bits). "
                                          "Confira se está conectado e escolhido como entrada de som do sistema."),
                           QStringLiteral("Nenhuma chave do serviço de IA está configurada. Informe-a em "
                                          "Configurações > Integração > \"Chave do serviço de IA\".")}));
    // The failed starts ended before a connection to the service was made.
    EXPECT_EQ(servidor->conexoes(), 0);
    // Stop on an idle recognizer only writes its lines.
    r->stop();
    EXPECT_EQ(s.paradas, 0);
    EXPECT_TRUE(diagnostico().contains(QStringLiteral("stop SAI (ja parado)")));
}

TEST_F(Ditado, AStopRightAfterSpeechStillDeliversEveryOwedPhraseAfterStop) {
    // The drain gets 3000 ms, well over the 700 ms that the slower answer below takes.
    TemposCurtos curtos(8000, 3000);
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    // The first phrase's answer is slow; the second is spoken and stopped
    // on before its end of speech: its commit goes out at stop.
    servidor->respostas = {{QStringLiteral("i1"), {QStringLiteral("cárie")}, QStringLiteral("Cárie oclusal."), 400},
                           {QStringLiteral("i2"), {}, QStringLiteral("Dente 36."), 700}};
    empurrarEmPedacos(quadrada(3000, 10));
    // 25 quiet chunks make 500 ms, enough to end the first phrase and send its commit.
    empurrarEmPedacos(quadrada(0, 25));
    ASSERT_TRUE(esperarAte([this] { return commits() == 1; }));
    // 200 ms of speech with no quiet after it: no local phrase end comes, so the stop has to send
    // the commit.
    empurrarEmPedacos(quadrada(3000, 10));
    r->stop();
    // The stop is signalled within stop itself, while phrases are still to come; a listener has to
    // accept phrases after it.
    EXPECT_EQ(s.paradas, 1);
    ASSERT_TRUE(esperarAte([this] { return commits() == 2; }));
    EXPECT_TRUE(diagnostico().contains(QStringLiteral("motivo=\"stop\"")));
    EXPECT_TRUE(r->drenando());
    ContinuousSpeechRecognizer* antigo = r;
    // The recognizer stays alive to deliver the owed phrases and deletes itself when the drain
    // ends, which the QPointer shows by turning null.
    r->excluirAposDreno();
    ASSERT_TRUE(esperarAte([&] { return s.frases.size() == 2; }));
    EXPECT_EQ(s.frases, (QStringList{QStringLiteral("Cárie oclusal."), QStringLiteral("Dente 36.")}));
    ASSERT_TRUE(esperarAte([this] { return r.isNull(); })) << "deleted once the drain ended";
    (void)antigo;
    EXPECT_TRUE(nadaAberto());
}

TEST_F(Ditado, WithEveryPhraseAnsweredStopClosesAtOnceWithoutADrain) {
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    servidor->respostas = {{QStringLiteral("i1"), {}, QStringLiteral("Cárie."), 0}};
    empurrarEmPedacos(quadrada(3000, 10));
    empurrarEmPedacos(quadrada(0, 20));  // the commit comes with the last chunk
    ASSERT_TRUE(esperarAte([this] { return s.frases.size() == 1; }));
    r->stop();
    // The one commit has its answer and no speech followed it, so there is nothing to wait for.
    EXPECT_FALSE(r->drenando());
    EXPECT_EQ(commits(), 1);
    EXPECT_TRUE(nadaAberto());
    EXPECT_TRUE(diagnostico().contains(QStringLiteral("stop: ramo SEM dreno")));
}

TEST_F(Ditado, AnUnansweredDrainEndsAtTheRealTwoSecondsAndTheConnectionAtTheRealEight) {
    // The limits are left at their real values here, which makes this test take some ten seconds.
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    empurrarEmPedacos(quadrada(3000, 10));
    QElapsedTimer t;
    t.start();
    // Speech without a phrase end is still owed and no answer is scripted, so only the time limit
    // can end the drain.
    r->stop();
    ASSERT_TRUE(r->drenando());
    ASSERT_TRUE(esperarAte([this] { return !r->drenando(); }, 6000));
    // The lower bounds leave 100 ms of slack, since a timer may fire slightly early.
    EXPECT_GE(t.elapsed(), 1900);
    EXPECT_TRUE(s.frases.isEmpty());
    EXPECT_TRUE(nadaAberto());

    usarServidor(false);
    // The server never confirms, so the start succeeds and the connection limit is what reports
    // the error.
    servidor->atrasoConfirmacaoMs = -1;
    t.restart();
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(esperarAte([this] { return !s.erros.isEmpty(); }, 15000));
    EXPECT_GE(t.elapsed(), 7900);
    EXPECT_EQ(s.erros.last(),
              QStringLiteral("O serviço de IA não respondeu a tempo. Verifique a conexão com a internet "
                             "e tente de novo."));
}

TEST_F(Ditado, OverTlsTheTestAuthorityIsTrustedAndTheSpeechArrives) {
    usarServidor(true);
    ASSERT_TRUE(servidor->base().startsWith(QLatin1String("https://")));
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    empurrarEmPedacos(audios().fala24.left(48000));
    // Exactly the second of audio that was pushed: 50 chunks of 960 bytes, sent on as they came.
    ASSERT_TRUE(esperarAte([this] { return servidor->audioRecebido().size() == 48000; }));
    EXPECT_EQ(servidor->pedido().rawHeader("Authorization"), QByteArray("Bearer ") + kChaveIA);
}

TEST(PalavrasChaveDitado, TrimmedUniqueSafeAndCutAt1500) {
    QStringList termos;
    // 1600 different terms, each with spaces around it. The cut at 1500 drops termo1500 to
    // termo1599 and also the map's "x", because the terms come before the map.
    for (int i = 0; i < 1600; ++i) termos << QStringLiteral(" termo%1 ").arg(i);
    const QStringList r =
        ContinuousSpeechRecognizer::palavrasChave(termos, {{QStringLiteral("A"), QStringLiteral("x")}});
    ASSERT_EQ(r.size(), 1500);
    EXPECT_EQ(r.first(), QStringLiteral("termo0"));
    EXPECT_EQ(r.last(), QStringLiteral("termo1499"));
    // "a" is kept once, "<b>" and the term with a carriage return are dropped, and the blank one
    // trims to nothing. From the map only the values count: "d36" is added and "a" is already
    // there.
    EXPECT_EQ(ContinuousSpeechRecognizer::palavrasChave(
                  {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("<b>"), QStringLiteral("c\rd"),
                   QStringLiteral(" ")},
                  {{QStringLiteral("D36"), QStringLiteral("d36")}, {QStringLiteral("A0"), QStringLiteral("a")}}),
              (QStringList{QStringLiteral("a"), QStringLiteral("d36")}));
}

TEST_F(Ditado, ACompletedEventForAnEarlierPhraseDoesNotDropTheWordsSpokenAfterIt) {
    TemposCurtos curtos(8000, 3000);
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    // The first answer comes back at once, the second after 300 ms, so the second is still owed
    // when the stop is called.
    servidor->respostas = {{QStringLiteral("i1"), {}, QStringLiteral("Cárie oclusal."), 0},
                           {QStringLiteral("i2"), {}, QStringLiteral("Dente 36."), 300}};
    empurrarEmPedacos(quadrada(3000, 10));
    empurrarEmPedacos(quadrada(0, 20));
    ASSERT_TRUE(esperarAte([this] { return commits() == 1; }));
    // The next words go out before the first phrase's answer comes back.
    empurrarEmPedacos(quadrada(3000, 10));
    // The first phrase's completed event arrives while newer speech has been sent but not
    // committed. If that event cleared the note of uncommitted speech, the stop below would close
    // at once and lose "Dente 36.".
    ASSERT_TRUE(esperarAte([this] { return s.frases.size() == 1; }));
    r->stop();
    ASSERT_TRUE(esperarAte([this] { return commits() == 2; }));
    r->excluirAposDreno();
    ASSERT_TRUE(esperarAte([this] { return s.frases.size() == 2; }));
    EXPECT_EQ(s.frases.last(), QStringLiteral("Dente 36."));
    EXPECT_TRUE(esperarAte([this] { return r.isNull(); }));
}

TEST_F(Ditado, ARecognizerDeletedAtOnceAfterStopHearsNothingMoreAndItsDrainStillCloses) {
    TemposCurtos curtos(8000, 3000);
    ASSERT_TRUE(iniciar());
    ASSERT_TRUE(conectadoEConfirmado());
    servidor->respostas = {{QStringLiteral("i1"), {}, QStringLiteral("Cárie."), 200}};
    empurrarEmPedacos(quadrada(3000, 10));
    r->stop();
    // The closer made by stop hangs on the application, so it outlives the recognizer and finishes
    // the drain without it.
    delete r.data();
    ASSERT_TRUE(esperarAte([] { return QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty(); }));
    // The answer still comes to the socket, but the signals went with the recognizer.
    EXPECT_TRUE(s.frases.isEmpty());
    // The commit requested by stop still reached the service.
    EXPECT_EQ(commits(), 1);
}

TEST_F(Ditado, ThroughTheRealMicrophoneInPullModeThePlayedPhraseReachesTheService) {
    ASSERT_TRUE(pulseAudioPrivado());
    // Removes the fixture's capture, so the recognizer opens the system's microphone.
    definirCapturaAudioContinua(nullptr);
    ASSERT_TRUE(iniciar()) << s.erros.join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(conectadoEConfirmado());
    const QString wav = audios().pasta.filePath(QStringLiteral("tocar.wav"));
    // The second of silence added at the end is longer than the 400 ms of quiet that end a phrase.
    ASSERT_TRUE(rodar(QStringLiteral("sox"), {audios().pasta.filePath(QStringLiteral("f24.wav")), wav,
                                              QStringLiteral("pad"), QStringLiteral("0.3"), QStringLiteral("1")}));
    QProcess tocar;
    tocar.start(QStringLiteral("paplay"), {QStringLiteral("-d"), QStringLiteral("nulo"), wav});
    // Events keep running during the wait, so the audio is read and sent while the phrase plays;
    // blocking on the process would hold that up.
    ASSERT_TRUE(esperarAte([&] { return tocar.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(tocar.exitCode(), 0) << tocar.readAllStandardError().toStdString();
    ASSERT_TRUE(esperarAte([this] { return commits() >= 1; }, 5000)) << "the phrase's end was heard";
    r->stop();
    // value(0) gives an empty object if no frame arrived, so the rate check fails and nothing is
    // read past the end.
    const QJsonObject formato = servidor->quadros()
                                    .value(0)
                                    .value(QStringLiteral("session"))
                                    .toObject()
                                    .value(QStringLiteral("audio"))
                                    .toObject()
                                    .value(QStringLiteral("input"))
                                    .toObject()
                                    .value(QStringLiteral("format"))
                                    .toObject();
    EXPECT_EQ(formato.value(QStringLiteral("rate")).toInt(), 24000);
    // The speech itself arrived: at least its spoken length, and loud.
    const QByteArray recebido = servidor->audioRecebido();
    // Playing and recording do not return the same bytes, so the length is only required to reach
    // 80 percent of the phrase.
    EXPECT_GE(recebido.size(), audios().fala24.size() * 8 / 10);
    qint64 pico = 0;
    // Reads two bytes per sample and leaves out an odd last byte. The absolute value is taken as
    // int, so -32768 gives 32768 without overflow.
    for (int i = 0; i + 1 < recebido.size(); i += 2)
        pico = std::max<qint64>(
            pico, std::abs(qFromLittleEndian<qint16>(reinterpret_cast<const uchar*>(recebido.constData() + i))));
    // Silence or a faint noise floor would also pass the length check; the peak shows that the
    // speech itself came through.
    EXPECT_GT(pico, 3000);
}
