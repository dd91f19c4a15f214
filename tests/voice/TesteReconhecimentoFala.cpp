// One spoken phrase recognised through a WorkerThread: the audio seam fed
// by a WAV that espeak-ng speaks and sox turns into 16 kHz mono, the HTTPS
// test server on 127.0.0.1 playing both the cloud's remote settings and the
// speech service, each of its answers mapped to the text, the notice flag
// and the trace; the keys and the addresses of the voice services.
#include "app/CConfiguracaoGlobal.h"
#include "app/Traducao.h"
#include "platform/EntradaAudio.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/ServidorHttpTeste.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/GravacaoChaveServico.h"
#include "voice/ReconhecimentoFala.h"
#include "voice/RodarProcesso.h"
#include "voice/WorkerThread.h"
#include "web/AcessoNuvem.h"
#include "web/ConfiguracaoRemota.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

using namespace ozra::teste;
using ozra::plataforma::AudioPcm;
using ozra::plataforma::FonteAudioWav;

namespace {

const char kChaveApp[] = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
// The speech key travels in two directions in these tests: the server hands it out in the settings
// list, and the recogniser must send it back in a request header. The same text is then searched
// for in request targets, the trace and the log, where it must not appear.
const char kChaveFala[] = "az-segredo-fala-7f3a91";
// Both paths are served by one server at one base address, so the path alone tells a settings
// request from a speech request.
const QByteArray kLista = "/api/v1/ChaveIntegracao/Lista";
const QByteArray kCaminhoFala = "/speech/recognition/conversation/cognitiveservices/v1";

/// The phrase the tests dictate, 16 kHz mono 16-bit (made once per test
/// process), and the silence of the no-match case.
struct Audios {
    // The folder lives as long as the object and is deleted with it. Tests also write their own
    // derived files here, under names that must not clash with the three made below.
    QTemporaryDir pasta;
    QString fala16, silencio;
    Audios() {
        const QString fala = pasta.filePath(QStringLiteral("fala.wav"));
        fala16 = pasta.filePath(QStringLiteral("fala16.wav"));
        silencio = pasta.filePath(QStringLiteral("sil.wav"));
        rodar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"), fala,
                                            QStringLiteral("lesão periapical no dente trinta e seis")});
        // The phrase is converted in a second step because the tests need a fixed format: 16000
        // samples a second, one channel, 16 bits, whatever rate the synthesiser wrote.
        rodar(QStringLiteral("sox"), {fala, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
                                      QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), fala16});
        // With -n sox has no input file, and trim 0 6 cuts its endless silence to six seconds,
        // which is 16000 * 6 = 96000 samples.
        rodar(QStringLiteral("sox"),
              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
               QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), silencio, QStringLiteral("trim"),
               QStringLiteral("0"), QStringLiteral("6")});
    }
};

Audios& audios() {
    // A function-local static is built on the first call and kept until the process exits, so the
    // external programs run once however many tests ask for the files.
    static Audios a;
    return a;
}

/// Standard output, caught in a file while alive (the trace lines).
class SaidaCapturada {
public:
    // Redirects descriptor 1 rather than a C++ stream, so text written through stdio or straight
    // to the descriptor is caught alike. The flush comes first, otherwise text still buffered from
    // before the capture would land in the file. A duplicate of the old descriptor is kept so that
    // it can be put back.
    SaidaCapturada() {
        std::fflush(stdout);
        m_anterior = ::dup(1);
        m_arquivo = m_pasta.filePath(QStringLiteral("saida.txt"));
        const int fd = ::open(QFile::encodeName(m_arquivo).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::close(fd);
    }
    // Covers a test that leaves early through an ASSERT before calling texto(). The body runs
    // before the members are destroyed, so descriptor 1 is back in place when the folder is
    // removed.
    ~SaidaCapturada() { parar(); }
    // Reading ends the capture: whatever is printed afterwards goes to the real output. A second
    // call finds the capture already ended and reads the same file again, so a test may use it in
    // a check and again in that check's failure message.
    QString texto() {
        parar();
        return QString::fromUtf8(lerArquivo(m_arquivo));
    }

private:
    // Puts the old output back once. The flush has to come before dup2, while descriptor 1 still
    // points to the file, or the last buffered trace lines would go to the terminal and be missing
    // from the text. Setting m_anterior to -1 turns later calls into no-ops.
    void parar() {
        if (m_anterior < 0) return;
        std::fflush(stdout);
        ::dup2(m_anterior, 1);
        ::close(m_anterior);
        m_anterior = -1;
    }
    QTemporaryDir m_pasta;
    QString m_arquivo;
    // Duplicate of the original standard output; -1 means there is nothing to restore.
    int m_anterior = -1;
};

// What one run emitted. The two signals are kept apart because their texts can differ: without a
// speech key resultReady carries an empty string while resultadoClassificado carries a full
// notice. avisos and mostrados are filled by the same slot, so equal indexes belong to the same
// signal.
struct Resultado {
    QStringList textos;     ///< every resultReady
    QList<bool> avisos;     ///< every resultadoClassificado's flag
    QStringList mostrados;  ///< every resultadoClassificado's text
    // From just before the thread starts until the wait for it returns, so it covers recording as
    // well as the service's answer.
    qint64 ms = 0;
};

/// One WorkerThread run to its end, its signals received on this thread.
Resultado rodarTrabalho() {
    Resultado r;
    auto* w = new WorkerThread;
    // Belongs to the calling thread, which makes signals emitted from the worker's thread queue up
    // for it. The slots then run here, inside processEvents, and can write to r without a lock.
    QObject receptor;
    QObject::connect(w, &WorkerThread::resultReady, &receptor, [&](const QString& s) { r.textos << s; });
    QObject::connect(w, &WorkerThread::resultadoClassificado, &receptor, [&](const QString& s, bool aviso) {
        r.avisos << aviso;
        r.mostrados << s;
    });
    QElapsedTimer relogio;
    relogio.start();
    w->start();
    // The thread's own end, not a spy on `finished`: a run that ends before
    // a spy's wait begins would leave that wait to its limit.
    EXPECT_TRUE(w->wait(60000));
    r.ms = relogio.elapsed();
    // wait() blocks without running an event loop, so signals queued by the worker are delivered
    // only now. Without this call the lists would stay empty, and it must come before the delete.
    QCoreApplication::processEvents();
    delete w;
    return r;
}

// Replaces the two global time limits for the length of a scope. exchange stores the new value and
// returns the old one in a single step, and the destructor writes the old ones back, also when an
// ASSERT leaves the test early. Without that, a shortened limit would carry over into later tests
// of the process.
struct TemposFalaCurtos {
    // The limits in force before this object, not the ones it sets.
    int resposta, gravacao;
    TemposFalaCurtos(int respostaMs, int gravacaoMs)
        : resposta(temposFala().respostaMs.exchange(respostaMs)),
          gravacao(temposFala().gravacaoMs.exchange(gravacaoMs)) {}
    ~TemposFalaCurtos() {
        temposFala().respostaMs = resposta;
        temposFala().gravacaoMs = gravacao;
    }
};

// Common ground of the server tests: a fresh fixture for each one, with cloud and speech service
// on the same local server, a usable key, an empty region and the dictated phrase as audio source.
// Tests change one of these and keep the rest.
struct FalaServidor : ::testing::Test {
    // The comma expression calls aplicacao() for its effect and yields true. Members are
    // initialised in declaration order, so standing first makes the application exist before the
    // server and the settings are created.
    const bool comAplicacao = (aplicacao(), true);
    // Declared ahead of the server, so it is set up before the server starts and outlives it on
    // the way down.
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste servidor{ServidorHttpTeste::Protocolo::Https};
    CConfiguracaoGlobal* c = configuracaoNova();

    // The order matters: the key, the addresses and the scripted list are in place before the two
    // prepare calls. A test that changes an address or region setting later has to call
    // prepararServicosFala() again.
    void SetUp() override {
        // An earlier test of this process may have loaded the remote table
        // from another server, or from none: each case loads it from its own.
        ozra::web::esquecerConfiguracaoRemota();
        ASSERT_TRUE(servidor.ouvindo());
        c->idioma = "pt-BR";
        c->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChaveApp), true);
        c->gravarValor(QStringLiteral("EnderecoNuvem"), servidor.base(), false);
        c->gravarValor(QStringLiteral("EnderecoServicoFala"), servidor.base(), false);
        listaRemota(QByteArray(R"({"AzureSpeechKey":")") + kChaveFala + R"(","AzureSpeechRegion":""})");
        prepararAcessoNuvem();  // as the program's start-up does
        prepararServicosFala();
        ASSERT_FALSE(audios().fala16.isEmpty());
        definirFonte(audios().fala16);
    }
    // The audio source and the remote table are global to the process. Dropping both keeps the
    // next test from reading this one's file or using a key loaded from a server that is gone. It
    // also releases source lambdas that refer to a test's local variables.
    void TearDown() override {
        definirFonteAudioFala(nullptr);
        ozra::web::esquecerConfiguracaoRemota();
    }
    // Sets what the server will answer, and does not itself discard a table that was already
    // loaded; esquecerConfiguracaoRemota() does that.
    void listaRemota(const QByteArray& json) { servidor.roteiro(kLista, RespostaRoteiro::json(200, json)); }
    // Installs a factory, not a source: each call of it opens a new reader at the start of the
    // file, so a test can run several recognitions in a row. The path is captured by value because
    // the factory is called after this function has returned.
    static void definirFonte(const QString& wav) {
        definirFonteAudioFala([wav] { return std::make_unique<FonteAudioWav>(wav); });
    }
};

struct CasoResposta {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* nome;
    // A function, so the answer is built when the test runs and not during static initialisation.
    std::function<RespostaRoteiro()> resposta;
    const char* esperado;  ///< the Portuguese text
    bool aviso;
    // Also steers the test: 0 demands a trace without any CANCELED line, and 6 marks the silent
    // service, the case that gets a shortened limit.
    int codigo;           ///< the CANCELED error code; 0 none
    // Compared as the text directly after "ErrorDetails=", with nothing said about what follows
    // it. An empty string therefore checks just that the line is there.
    const char* detalhe;  ///< in the ErrorDetails line
};

// Three groups of answers: recognised text, which is no notice; the statuses that mean nothing was
// understood, which give a notice but no error; and everything else, which cancels. Status 200 is
// not enough for success: an unlisted RecognitionStatus or a body that is not JSON gives code 7,
// the same as a 500.
const CasoResposta kCasos[] = {
    {"Success",
     [] {
         return RespostaRoteiro::json(
             200,
             R"({"RecognitionStatus":"Success","DisplayText":"Lesão periapical no dente 36.","Offset":100,"Duration":200})");
     },
     "Lesão periapical no dente 36.", false, 0, ""},
    {"NoMatch", [] { return RespostaRoteiro::json(200, R"({"RecognitionStatus":"NoMatch"})"); }, "Não entendi =(", true,
     0, ""},
    {"InitialSilenceTimeout",
     [] { return RespostaRoteiro::json(200, R"({"RecognitionStatus":"InitialSilenceTimeout"})"); }, "Não entendi =(",
     true, 0, ""},
    {"BabbleTimeout", [] { return RespostaRoteiro::json(200, R"({"RecognitionStatus":"BabbleTimeout"})"); },
     "Não entendi =(", true, 0, ""},
    {"OtherStatus", [] { return RespostaRoteiro::json(200, R"({"RecognitionStatus":"Error"})"); }, "Cancelado!", true,
     7, "200 RecognitionStatus Error"},
    {"Unauthorised",
     [] {
         // The service's message repeats the key on purpose. The expected detail stops just before
         // it, and the test then requires that the key is absent from the whole trace.
         return RespostaRoteiro::json(
             401, QByteArray(R"({"error":{"code":"401","message":"Access denied due to invalid subscription key )") +
                      kChaveFala + R"("}})");
     },
     "Cancelado!", true, 1, "401 Access denied due to invalid subscription key"},
    {"BadRequest", [] { return RespostaRoteiro::texto(400, "bad audio"); }, "Cancelado!", true, 2, "400 bad audio"},
    {"Throttled", [] { return RespostaRoteiro::texto(429, "slow down"); }, "Cancelado!", true, 3, "429 slow down"},
    {"ServerError", [] { return RespostaRoteiro::texto(500, "boom"); }, "Cancelado!", true, 7, "500 boom"},
    {"CutBody", [] { return RespostaRoteiro::cortar(R"({"RecognitionStatus":"Succ)", 200); }, "Cancelado!", true, 10,
     ""},
    {"NotJson", [] { return RespostaRoteiro::texto(200, "<html>proxy</html>", "text/html"); }, "Cancelado!", true, 7,
     "200 the answer is not a JSON object"},
    {"Silent", [] { return RespostaRoteiro::mudo(); }, "Cancelado!", true, 6,
     "no answer from the speech service within 1500 ms"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's own namespace.
// Failures then print the case name where they would otherwise dump the object's bytes.
void PrintTo(const CasoResposta& c, std::ostream* os) {
    *os << c.nome;
}

// FalaServidor already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class RespostasServico : public FalaServidor, public ::testing::WithParamInterface<CasoResposta> {};

}  // namespace

// Runs one table row from scripted answer to final signals, then checks the request behind it. In
// the Throttled row, a 429 with "slow down" must give one "Cancelado!" flagged as a notice, with
// ErrorCode 3 and the detail "429 slow down" in the trace.
TEST_P(RespostasServico, EachAnswerGivesOneResultItsNoticeFlagAndTraceAndNoKeyOutside) {
    const CasoResposta& caso = GetParam();
    servidor.roteiro(kCaminhoFala, caso.resposta());
    // Only the silent service has its limit shortened: under it a loaded
    // machine could give up on an answer that was coming.
    TemposFalaCurtos curtos(caso.codigo == 6 ? 1500 : temposFala().respostaMs.load(), 15000);
    SaidaCapturada saida;
    const Resultado r = rodarTrabalho();
    // Read before the checks, so that their failure messages reach the real output and not the
    // capture file.
    const QString trace = saida.texto();

    ASSERT_EQ(r.textos.size(), 1) << "exactly one resultReady";
    ASSERT_EQ(r.avisos.size(), 1);
    EXPECT_EQ(r.textos[0], QString::fromUtf8(caso.esperado));
    EXPECT_EQ(r.avisos[0], caso.aviso);
    // How the run ended is in its trace: only the silent service's names
    // the answer's limit, so no other run waited for it.
    if (caso.codigo) {
        EXPECT_TRUE(trace.contains(QStringLiteral("CANCELED: Reason=1\n"))) << trace.toStdString();
        // The line break is part of the match: without it, an expected code 1 would also be found
        // in 10 or 11.
        EXPECT_TRUE(trace.contains(QStringLiteral("CANCELED: ErrorCode= %1\n").arg(caso.codigo)))
            << trace.toStdString();
        EXPECT_TRUE(trace.contains(QStringLiteral("CANCELED: ErrorDetails=") + QString::fromUtf8(caso.detalhe)))
            << trace.toStdString();
    } else {
        EXPECT_FALSE(trace.contains(QStringLiteral("CANCELED"))) << trace.toStdString();
    }

    // Covers every request the server received, the settings ones included. The key's place is the
    // header checked at the end, not the address, which proxies and servers tend to log.
    for (const PedidoHttp& q : servidor.pedidos()) EXPECT_FALSE(q.alvo.contains(kChaveFala)) << q.alvo.constData();
    EXPECT_FALSE(trace.contains(QLatin1String(kChaveFala))) << trace.toStdString();
    EXPECT_FALSE(textoLog().contains(QLatin1String(kChaveFala)));
    const QList<PedidoHttp> pedidos = servidor.pedidos(kCaminhoFala);
    // The silent service's 1.5 s may end the wait before a loaded machine
    // has the request whole at the server; the ten-second test counts it.
    if (caso.codigo == 6 && pedidos.isEmpty()) return;
    // A connection cut in the middle of an answer may lead to the request being sent again, so
    // this row leaves the count to a helper while the others demand exactly one.
    if (std::string(caso.nome) == "CutBody")
        ASSERT_TRUE(pedidosDeEnviosCortados(pedidos.size(), 1));
    else
        ASSERT_EQ(pedidos.size(), 1);
    const PedidoHttp& p = pedidos[0];
    EXPECT_EQ(p.metodo, "POST");
    // The target is a path with its query, which QUrl accepts as a relative address, so the
    // parameters can be read without adding a host.
    const QUrlQuery consulta(QUrl(QString::fromLatin1(p.alvo)));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("language")), QStringLiteral("pt-BR"));
    EXPECT_EQ(consulta.queryItemValue(QStringLiteral("format")), QStringLiteral("simple"));
    // The header names are looked up in lower case, the form in which the test server's map is
    // queried here.
    EXPECT_EQ(p.cabecalhos.value("ocp-apim-subscription-key"), kChaveFala);
    EXPECT_EQ(p.cabecalhos.value("content-type"), "audio/wav; codecs=audio/pcm; samplerate=16000");
}

INSTANTIATE_TEST_SUITE_P(Fala, RespostasServico, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoResposta>& i) { return std::string(i.param.nome); });

// Compares the length of what was uploaded with the length of the speech itself, measured
// separately with sox, so the check holds whatever duration the synthesiser gives the phrase.
TEST_F(FalaServidor, TheBodySentIsTheUtteranceAsA16kHzWavEndingSoonAfterTheSpeech) {
    servidor.roteiro(kCaminhoFala, RespostaRoteiro::json(200, R"({"RecognitionStatus":"Success","DisplayText":"ok"})"));
    // Two seconds of silence after the phrase: the recording must stop at
    // the end of speech, not at the end of the input.
    const QString longo = audios().pasta.filePath(QStringLiteral("longo.wav"));
    // pad adds half a second before the phrase and two seconds after it.
    ASSERT_TRUE(rodar(QStringLiteral("sox"),
                      {audios().fala16, longo, QStringLiteral("pad"), QStringLiteral("0.5"), QStringLiteral("2")}));
    definirFonte(longo);
    const Resultado r = rodarTrabalho();
    ASSERT_EQ(r.textos, QStringList{QStringLiteral("ok")});
    const QList<PedidoHttp> pedidos = servidor.pedidos(kCaminhoFala);
    ASSERT_EQ(pedidos.size(), 1);
    const QString enviado = audios().pasta.filePath(QStringLiteral("enviado.wav"));
    gravarArquivo(enviado, pedidos[0].corpo);
    QByteArray taxa, duracao, falada;
    ASSERT_TRUE(rodar(QStringLiteral("soxi"), {QStringLiteral("-r"), enviado}, &taxa));
    ASSERT_TRUE(rodar(QStringLiteral("soxi"), {QStringLiteral("-D"), enviado}, &duracao));
    EXPECT_EQ(taxa.trimmed(), "16000");
    // The spoken length: espeak-ng's file without its own leading and
    // trailing silence.
    const QString aparado = audios().pasta.filePath(QStringLiteral("aparado.wav"));
    // The silence effect trims only the front, up to the first 0.01 s louder than 1%. Reversing,
    // trimming again and reversing back removes the tail as well.
    ASSERT_TRUE(rodar(QStringLiteral("sox"),
                      {audios().fala16, aparado, QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"),
                       QStringLiteral("1%"), QStringLiteral("reverse"), QStringLiteral("silence"), QStringLiteral("1"),
                       QStringLiteral("0.01"), QStringLiteral("1%"), QStringLiteral("reverse")}));
    ASSERT_TRUE(rodar(QStringLiteral("soxi"), {QStringLiteral("-D"), aparado}, &falada));
    const double d = duracao.trimmed().toDouble(), f = falada.trimmed().toDouble();
    // Guards the two bounds below: if the trimming had removed nearly everything, they would say
    // nothing about the phrase.
    ASSERT_GT(f, 1.0);
    // With 2.0 s of speech the upload must last between 1.8 and 2.45 s. Sending the whole padded
    // input would take at least 4.5 s and fail the upper bound.
    EXPECT_GE(d, f - 0.2) << "the phrase is whole";
    EXPECT_LE(d, f + 0.45) << "stops at the end of speech";
}

// No answer is scripted for the speech path: the no-match has to be decided from the recording
// alone, before any request.
TEST_F(FalaServidor, SixSecondsOfSilenceIsANoMatchAndSendsNothing) {
    definirFonte(audios().silencio);
    SaidaCapturada saida;
    const Resultado r = rodarTrabalho();
    ASSERT_EQ(r.textos.size(), 1);
    EXPECT_EQ(r.textos[0], QStringLiteral("Não entendi =("));
    EXPECT_EQ(r.avisos, QList<bool>{true});
    EXPECT_TRUE(saida.texto().contains(QStringLiteral("NOMATCH: Speech could not be recognized.")));
    EXPECT_TRUE(servidor.pedidos(kCaminhoFala).isEmpty());
}

TEST_F(FalaServidor, TheNoticesFollowTheInterfaceLanguage) {
    servidor.roteiro(kCaminhoFala, RespostaRoteiro::json(200, R"({"RecognitionStatus":"NoMatch"})"));
    // The language is changed between runs with no new prepare call, so each run must pick it up
    // by itself. The last two runs get the same 500 answer, which leaves the language as the sole
    // cause of the different text.
    c->idioma = "en-US";
    EXPECT_EQ(rodarTrabalho().textos, QStringList{QStringLiteral("I did not understand =(")});
    servidor.roteiro(kCaminhoFala, RespostaRoteiro::texto(500, "boom"));
    EXPECT_EQ(rodarTrabalho().textos, QStringList{QStringLiteral("Canceled!")});
    c->idioma = "pt-BR";
    EXPECT_EQ(rodarTrabalho().textos, QStringList{QStringLiteral("Cancelado!")});
}

// No TemposFalaCurtos here: the limit under test is the default one. The elapsed time gives only a
// lower bound, since it includes the recording; the trace line shows which limit ended the run.
TEST_F(FalaServidor, ASilentServiceIsCancelledAtTheRealTenSeconds) {
    servidor.roteiro(kCaminhoFala, RespostaRoteiro::mudo());
    SaidaCapturada saida;
    const Resultado r = rodarTrabalho();
    EXPECT_EQ(r.textos, QStringList{QStringLiteral("Cancelado!")});
    EXPECT_GE(r.ms, 10000);
    EXPECT_EQ(servidor.pedidos(kCaminhoFala).size(), 1) << "sent once, never answered";
    // Ended by the answer's own ten-second limit, not by a later one.
    EXPECT_TRUE(saida.texto().contains(
        QStringLiteral("CANCELED: ErrorDetails=no answer from the speech service within 10000 ms\n")))
        << saida.texto().toStdString();
}

TEST_F(FalaServidor, WithoutASpeechKeyNothingIsRecordedOrSentAndTheTraceSaysWhy) {
    listaRemota(R"({"OpenAIApiKey":""})");
    // Makes the next read ask the server again, so the list without a speech key is the one that
    // counts.
    ozra::web::esquecerConfiguracaoRemota();
    bool aberta = false;
    // The factory records that it was called. The flag is read after the run has ended, and
    // TearDown drops the lambda, which holds a reference to this local variable.
    definirFonteAudioFala([&aberta] {
        aberta = true;
        return std::make_unique<FonteAudioWav>(audios().fala16);
    });
    SaidaCapturada saida;
    const Resultado r = rodarTrabalho();
    // One result that is empty, not an absent result: whoever listens to resultReady still learns
    // that the run ended.
    EXPECT_EQ(r.textos, QStringList{QString()});
    // For the window: a notice naming the field that takes the key.
    EXPECT_EQ(r.avisos, QList<bool>{true});
    EXPECT_EQ(r.mostrados, QStringList{QStringLiteral("Nenhuma chave do serviço de fala está configurada. Informe-a em "
                                                      "Configurações > Integração > \"Chave do serviço de fala\".")});
    EXPECT_TRUE(
        saida.texto().contains(QStringLiteral("AzureSpeechKey nao configurada - reconhecimento de voz desabilitado.")));
    // At once: with no source opened and nothing sent, neither the
    // recording's limit nor the answer's had anything to wait for.
    EXPECT_FALSE(aberta);
    EXPECT_TRUE(servidor.pedidos(kCaminhoFala).isEmpty());
}

TEST_F(FalaServidor, ARefusedServiceAddressCancelsBeforeAnythingIsSent) {
    // Plain http to a host that is not the local machine is what gets refused; the fixture's own
    // address is https. The new value takes effect through the prepare call that follows.
    c->gravarValor(QStringLiteral("EnderecoServicoFala"), QStringLiteral("http://fala.example.com"), false);
    prepararServicosFala();
    SaidaCapturada saida;
    const Resultado r = rodarTrabalho();
    EXPECT_EQ(r.textos, QStringList{QStringLiteral("Cancelado!")});
    const QString trace = saida.texto();
    EXPECT_TRUE(trace.contains(QStringLiteral("CANCELED: ErrorCode= 11"))) << trace.toStdString();
    EXPECT_TRUE(trace.contains(QStringLiteral("EnderecoServicoFala"))) << trace.toStdString();
    ASSERT_EQ(r.mostrados.size(), 1);
    // The notice on screen has to name the setting to correct, not just the trace.
    EXPECT_TRUE(r.mostrados[0].contains(QStringLiteral("\"EnderecoServicoFala\""))) << r.mostrados[0].toStdString();
    EXPECT_TRUE(servidor.pedidos(kCaminhoFala).isEmpty());
}

TEST_F(FalaServidor, WithoutAMicrophoneTheRecognitionIsCancelledWithOneResult) {
    // The default source is the live dictation's capture, here with no device.
    definirFonteAudioFala(nullptr);
    // A capture factory that returns null stands for a machine without an input device. It is
    // global too and TearDown does not touch it, so it is put back right after the run.
    definirCapturaAudioContinua([](const QAudioDeviceInfo&) { return nullptr; });
    SaidaCapturada saida;
    const Resultado r = rodarTrabalho();
    definirCapturaAudioContinua(nullptr);
    EXPECT_EQ(r.textos, QStringList{QStringLiteral("Cancelado!")});
    EXPECT_EQ(r.mostrados, QStringList{QStringLiteral("Cancelado! Nenhum microfone disponível. Conecte um microfone e "
                                                      "escolha-o como entrada de som do sistema.")});
    EXPECT_TRUE(saida.texto().contains(QStringLiteral("CANCELED: ErrorDetails=no audio input")));
    EXPECT_TRUE(servidor.pedidos(kCaminhoFala).isEmpty());
}

TEST_F(FalaServidor, TheSpeechConfigurationTakesTheRemoteKeyAndADefaultBaseNamingItsRegion) {
    // An empty address makes the base be derived from the region. The region is looked for in the
    // remote list, then in the local setting, and falls back to brazilsouth; this test walks
    // through the last two steps.
    c->gravarValor(QStringLiteral("EnderecoServicoFala"), QString(), false);
    prepararServicosFala();
    std::shared_ptr<ConfiguracaoFala> f = criarConfiguracaoFala();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->chave, QLatin1String(kChaveFala));
    EXPECT_EQ(f->regiao, QStringLiteral("brazilsouth")) << "an empty remote region";
    EXPECT_EQ(f->idioma, QStringLiteral("pt-BR"));
    EXPECT_EQ(f->base, QStringLiteral("https://brazilsouth.stt.speech.microsoft.com"));

    c->gravarValor(QStringLiteral("AzureSpeechRegion"), QStringLiteral("eastus"), false);
    prepararServicosFala();
    EXPECT_EQ(criarConfiguracaoFala()->base, QStringLiteral("https://eastus.stt.speech.microsoft.com"))
        << "the INI region when the remote one is empty";
}

TEST_F(FalaServidor, TheRemoteRegionComesBeforeTheIniOne) {
    // Both sources now hold a region, and they differ, so the resulting base shows which one was
    // used.
    listaRemota(QByteArray(R"({"AzureSpeechKey":")") + kChaveFala + R"(","AzureSpeechRegion":"westeurope"})");
    c->gravarValor(QStringLiteral("AzureSpeechRegion"), QStringLiteral("eastus"), false);
    c->gravarValor(QStringLiteral("EnderecoServicoFala"), QString(), false);
    prepararServicosFala();
    std::shared_ptr<ConfiguracaoFala> f = criarConfiguracaoFala();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->regiao, QStringLiteral("westeurope"));
    EXPECT_EQ(f->base, QStringLiteral("https://westeurope.stt.speech.microsoft.com"));
}

TEST_F(FalaServidor, TheOpenAIKeyIsFalseAndEmptyWhenNoSourceHoldsOne) {
    // Starts with a value so that the check proves the failed call clears the argument and does
    // not merely leave it alone.
    QString chave = QStringLiteral("antes");
    EXPECT_FALSE(obterChaveOpenAI(chave));
    EXPECT_TRUE(chave.isEmpty());
}

TEST_F(FalaServidor, TheOpenAIKeyComesFromTheRemoteSettings) {
    listaRemota(R"({"OpenAIApiKey":"sk-remota"})");
    QString chave;
    EXPECT_TRUE(obterChaveOpenAI(chave));
    EXPECT_EQ(chave, QStringLiteral("sk-remota"));
}

// Needs no server, as it checks only how addresses are built. The base loses its trailing slash,
// and the realtime address swaps the scheme: http becomes ws and https becomes wss. Unencrypted
// schemes are accepted for the local machine alone, and a refused value gives empty addresses, not
// the default provider.
TEST(EnderecosServicoIA, TheProviderAddressIsASettingWithTheLoopbackRule) {
    CConfiguracaoGlobal* c = configuracaoNova();
    prepararServicosFala();
    EXPECT_EQ(enderecoServicoIA(), QStringLiteral("https://api.openai.com"));
    EXPECT_EQ(enderecoChatIA(), QStringLiteral("https://api.openai.com/v1/chat/completions"));
    EXPECT_EQ(enderecoRealtimeIA(), QStringLiteral("wss://api.openai.com/v1/realtime?intent=transcription"));

    const struct {
        const char* valor;
        const char* base;
        const char* realtime;
    } casos[] = {
        {"http://127.0.0.1:8123/", "http://127.0.0.1:8123", "ws://127.0.0.1:8123/v1/realtime?intent=transcription"},
        {"https://ia.example.com", "https://ia.example.com", "wss://ia.example.com/v1/realtime?intent=transcription"},
        {"http://ia.example.com", "", ""},
        {"ftp://127.0.0.1", "", ""},
        {"nao e endereco", "", ""},
    };
    for (const auto& k : casos) {
        c->gravarValor(QStringLiteral("EnderecoServicoIA"), QString::fromLatin1(k.valor), false);
        // The setting is read at this point, so each row needs its own call; without it the
        // addresses of the previous row would still be in force.
        prepararServicosFala();
        EXPECT_EQ(enderecoServicoIA(), QString::fromLatin1(k.base)) << k.valor;
        EXPECT_EQ(enderecoRealtimeIA(), QString::fromLatin1(k.realtime)) << k.valor;
    }
    EXPECT_TRUE(enderecoServicoPermitido(QUrl(QStringLiteral("wss://x.example.com"))));
    EXPECT_TRUE(enderecoServicoPermitido(QUrl(QStringLiteral("ws://localhost:9"))));
    EXPECT_FALSE(enderecoServicoPermitido(QUrl(QStringLiteral("ws://x.example.com"))));
}

// Feeds 20 ms chunks, so the limits become counts: the sixth loud chunk makes 120 ms and starts
// speech, the twentieth quiet one in a row makes 400 ms and ends it.
TEST(DetectorFimFalaTeste, LoudFor120msStartsSpeechAnd400msQuietEndsIt) {
    ozra::plataforma::DetectorFimFala d;
    auto pedaco = [](qint16 amplitude) {
        QByteArray b(320 * 2, '\0');  // 20 ms at 16 kHz
        for (int i = 0; i < 320; ++i) {
            // Alternating signs give a square wave whose level equals the amplitude, with an
            // average of zero, so the chunk has no constant offset.
            const qint16 s = (i % 2) ? amplitude : qint16(-amplitude);
            qToLittleEndian<qint16>(s, reinterpret_cast<uchar*>(b.data() + 2 * i));
        }
        return b;
    };
    using E = ozra::plataforma::DetectorFimFala::Evento;
    // 200 ms of quiet before any speech must not report an end.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(d.alimentar(pedaco(50), 16000), E::Nada);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(d.alimentar(pedaco(4000), 16000), E::Nada) << "100 ms is not yet speech";
    EXPECT_EQ(d.alimentar(pedaco(4000), 16000), E::InicioFala);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(d.alimentar(pedaco(50), 16000), E::Nada) << "380 ms quiet";
    // After 19 quiet chunks, one loud chunk resets the count. If it did not, the first quiet chunk
    // of the next loop would already be the twentieth and end the speech too early.
    EXPECT_EQ(d.alimentar(pedaco(4000), 16000), E::Nada) << "a loud chunk starts the quiet count again";
    for (int i = 0; i < 19; ++i) EXPECT_EQ(d.alimentar(pedaco(50), 16000), E::Nada);
    EXPECT_EQ(d.alimentar(pedaco(50), 16000), E::FimFala);
    EXPECT_FALSE(d.falando());
}

TEST(LeituraWav, ItsOwnWavReadsBackAndBrokenBodiesAreRefused) {
    QByteArray pcm;
    // Each sample is two bytes, low byte first, so this makes the values 0 to 99 in 200 bytes.
    for (int i = 0; i < 100; ++i) pcm.append(char(i)).append(char(0));
    const QByteArray w = ozra::plataforma::escreverWav(pcm, 16000);
    AudioPcm a;
    QString erro;
    ASSERT_TRUE(ozra::plataforma::lerWav(w, &a, &erro)) << erro.toStdString();
    EXPECT_EQ(a.taxaAmostragem, 16000);
    EXPECT_EQ(a.canais, 1);
    EXPECT_EQ(a.bitsPorAmostra, 16);
    EXPECT_EQ(a.pcm, pcm);

    QByteArray semFormato = w;
    // Offset 12 is the identifier of the first chunk after the 12-byte RIFF header. Renaming it
    // leaves a file with samples but no format description.
    semFormato.replace(12, 4, "junk");
    QByteArray float32 = w;
    // Offset 20 holds the format tag, where 1 is PCM and 3 is floating point, a kind the reader
    // must refuse.
    float32[20] = 3;
    QByteArray fmtEnorme = w;
    // Offset 16 holds the format chunk's size. The largest signed 32-bit value reaches far beyond
    // the body, and adding an offset to it in 32-bit signed arithmetic would overflow.
    qToLittleEndian<quint32>(0x7fffffff, reinterpret_cast<uchar*>(fmtEnorme.data() + 16));
    // The other bodies are an empty one, one a byte short of the RIFF header, one with the wrong
    // form type and one that ends inside the format chunk. The explicit length 12 is needed
    // because the literal contains zero bytes.
    for (const QByteArray& ruim :
         {QByteArray(), w.left(11), QByteArray("RIFF\0\0\0\0WAVX", 12), semFormato, float32, fmtEnorme, w.left(30)}) {
        EXPECT_FALSE(ozra::plataforma::lerWav(ruim, &a, &erro)) << ruim.toHex().left(40).constData();
        EXPECT_FALSE(erro.isEmpty());
    }
    // A data chunk cut short keeps the whole samples that are there.
    ASSERT_TRUE(ozra::plataforma::lerWav(w.left(44 + 51), &a, &erro));
    EXPECT_EQ(a.pcm.size(), 50);
}

// Temporary files stand in for standard input and output, so the command can be driven without a
// terminal. The key is given as a line, the return value 1 reports failure, and the message must
// not repeat the key.
TEST(GravacaoChave, WithoutAKeyringTheCommandSaysNotStored) {
    aplicacao();
    std::FILE* entrada = std::tmpfile();
    std::FILE* saida = std::tmpfile();
    ASSERT_TRUE(entrada && saida);
    std::fputs("az-sem-chaveiro\n", entrada);
    // A stream that switches from writing to reading has to be repositioned in between, and the
    // reader must start at the first byte. The same applies to the output file below.
    std::rewind(entrada);
    EXPECT_EQ(gravarChaveServico(QStringLiteral("AzureSpeechKey"), entrada, saida), 1);
    std::rewind(saida);
    char linha[512] = {};
    ASSERT_TRUE(std::fgets(linha, sizeof linha, saida));
    // rfind with position 0 can match only at the start, so this asks for a line that begins with
    // these words.
    EXPECT_EQ(std::string(linha).rfind("not stored", 0), 0u) << linha;
    EXPECT_EQ(std::string(linha).find("az-sem-chaveiro"), std::string::npos);
    std::fclose(entrada);
    std::fclose(saida);
}
