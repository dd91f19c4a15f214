// The spoken-report session: merging the live partial and the final
// phrases into one text, the spoken commands and the term correction, the
// text loaded from and saved into a temporary study folder (never an empty
// text over the case's, never the dictation of a case lost on a study
// change), and live runs against the scripted realtime server with the
// audio pushed through the capture seam.
#include "app/CConfiguracaoGlobal.h"
#include "platform/CapturaAudio.h"
#include "platform/EntradaAudio.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "support/PastaSomenteLeitura.h"
#include "support/RoteiroInstalado.h"
#include "support/ServidorHttpTeste.h"
#include "support/ServidorRealtimeTeste.h"
#include "voice/ArquivosLaudoFalado.h"
#include "voice/CLaudoPorVozLog.h"
#include "voice/CLaudoPorVozSession.h"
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
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <functional>
#include <memory>

using namespace ozra::teste;
using ozra::plataforma::CapturaAudio;

namespace {

/// Everything the session said, in order.
struct Escuta {
    // textos collects both text signals in arrival order, while inicios grows only with the
    // partial one, so the two lists do not line up index by index. The lambdas hold this, so the
    // object must stay where it was built and not be copied or moved.
    QStringList textos, status;
    QList<bool> capturas, audio;
    QList<int> inicios;
    explicit Escuta(CLaudoPorVozSession* s) {
        QObject::connect(s, &CLaudoPorVozSession::textoMudou, [this](const QString& t) { textos << t; });
        QObject::connect(s, &CLaudoPorVozSession::textoParcialMudou, [this](const QString& t, int i, const QString&) {
            textos << t;
            inicios << i;
        });
        QObject::connect(s, &CLaudoPorVozSession::capturaAlternada, [this](bool a) { capturas << a; });
        QObject::connect(s, &CLaudoPorVozSession::statusMudou, [this](const QString& m) { status << m; });
        QObject::connect(s, &CLaudoPorVozSession::audioDisponibilidadeMudou, [this](bool e) { audio << e; });
    }
};

// The log is one shared instance, so a test notes its size first and reads only what came after.
// With n = 3 and five entries, the stages of entries 3 and 4 come back.
QStringList etapasDesde(int n) {
    QStringList r;
    const auto e = CLaudoPorVozLog::instancia()->entradas();
    for (int i = n; i < e.size(); ++i) r << e.at(i).etapa;
    return r;
}

/// A session over a study folder the test can change, and a catalogue.
struct Caso {
    // Members are destroyed in reverse order, so the session goes first, while pasta and the
    // temporary folder still exist. Its destructor may save the text into that folder, so raiz
    // must stay declared above s.
    QTemporaryDir raiz;
    QString pasta;
    QStringList termos{QStringLiteral("lesão periapical"), QStringLiteral("reabsorção radicular")};
    std::unique_ptr<CLaudoPorVozSession> s;
    Caso() {
        pasta = raiz.filePath(QStringLiteral("estudoA"));
        QDir().mkpath(pasta);
        s = std::make_unique<CLaudoPorVozSession>();
        FonteEstudoLaudoFalado f;
        // The folder is read on each call and not fixed at construction, so assigning pasta is how
        // a test changes study or, by clearing it, leaves none open. The captured this also means
        // a Caso cannot be moved.
        f.pasta = [this] { return pasta; };
        f.termos = [this] { return termos; };
        f.referencias = [] { return QMap<QString, QString>(); };
        s->definirFonteEstudo(std::move(f));
    }
    QString json() const { return caminhoSessaoVoz(pasta); }
};

}  // namespace

// The session's slots are called directly here, without starting a capture, so each row tests only
// how typed text, partials and final phrases are joined.
TEST(SessaoLaudoFalado, PartialsAndFinalPhrasesMergeIntoOneText) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    struct Passo {
        char tipo;  ///< 'd' typed text, 'p' partial, 'f' final phrase
        const char* texto;
        const char* esperado;
        int inicio;  ///< inicioParcial afterwards
    };
    // The start index counts from the beginning of the whole text, and -1 means no partial is
    // pending. "Laudo" has 5 characters and the joining space takes index 5, so the partial starts
    // at 6. Typing "Novo " in front adds 5 characters and moves it to 11.
    const struct {
        const char* nome;
        std::vector<Passo> passos;
    } casos[] = {
        {"the example",
         {{'d', "Laudo", "Laudo", -1},
          {'p', "dente", "Laudo dente", 6},
          {'p', "dente on", "Laudo dente on", 6},
          {'f', "dente onze", "Laudo dente onze", -1}}},
        {"a partial on an empty text starts at 0 without a space", {{'p', "dente", "dente", 0}}},
        {"after a line feed no space", {{'d', "Laudo\n", "Laudo\n", -1}, {'p', "dente", "Laudo\ndente", 6}}},
        {"after a space no space", {{'d', "Laudo ", "Laudo ", -1}, {'p', "dente", "Laudo dente", 6}}},
        {"typing before an untouched partial keeps it the partial",
         {{'d', "Laudo", "Laudo", -1},
          {'p', "dente", "Laudo dente", 6},
          {'d', "Novo Laudo dente", "Novo Laudo dente", 11},
          {'p', "dente on", "Novo Laudo dente on", 11},
          {'f', "dente onze", "Novo Laudo dente onze", -1}}},
        {"editing the partial itself makes it ordinary text",
         {{'d', "Laudo", "Laudo", -1},
          {'p', "dente", "Laudo dente", 6},
          {'d', "Laudo dento", "Laudo dento", -1},
          {'f', "dente onze", "Laudo dento dente onze", -1}}},
        {"the paragraph command gives one empty line",
         {{'d', "Laudo", "Laudo", -1}, {'f', "dente onze parágrafo", "Laudo dente onze\n\n", -1}}},
        {"the pause command that leaves nothing removes the partial",
         {{'d', "Laudo", "Laudo", -1}, {'p', "paus", "Laudo paus", 6}, {'f', "pausar", "Laudo ", -1}}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each row gets a new session, so neither text nor a pending partial leaks from one row
        // into the next.
        CLaudoPorVozSession s;
        Escuta e(&s);
        for (const Passo& p : k.passos) {
            const QString t = QString::fromUtf8(p.texto);
            if (p.tipo == 'd')
                s.sincronizarTextoDigitado(t);
            else if (p.tipo == 'p')
                s.onResultadoParcial(t);
            else
                s.onFraseReconhecida(t);
            // Text and index are checked after every step, because a wrong intermediate state
            // could be hidden by a final phrase that replaces the partial.
            EXPECT_EQ(s.texto(), QString::fromUtf8(p.esperado)) << p.texto;
            EXPECT_EQ(s.inicioParcialAtual(), p.inicio) << p.texto;
        }
        // Stopped all along: a pause command that arrives late says nothing.
        EXPECT_TRUE(e.capturas.isEmpty());
        EXPECT_FALSE(e.status.contains(QStringLiteral("Pausado.")));
    }
}

TEST(SessaoLaudoFalado, ResetWhileStoppedRunsTheWholePauseAndSetCaptureWithoutChangeDoesNothing) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    Caso c;
    Escuta e(c.s.get());
    const int n = CLaudoPorVozLog::instancia()->entradas().size();
    // The session is already stopped, so asking for the same state must emit no signal and log
    // nothing. The reset below differs: it goes through the pause announcements even though
    // nothing was being captured.
    c.s->definirCaptura(false);
    EXPECT_TRUE(e.capturas.isEmpty());
    EXPECT_TRUE(e.status.isEmpty());
    EXPECT_TRUE(etapasDesde(n).isEmpty());
    c.s->resetar();
    EXPECT_EQ(e.capturas, QList<bool>{false});
    EXPECT_EQ(e.status, QStringList{QStringLiteral("Pausado.")});
    EXPECT_EQ(etapasDesde(n), QStringList{QStringLiteral("Captura pausada.")});
    // The reset announces the emptied text exactly once, so a listener showing the old case's
    // words is told to drop them.
    EXPECT_EQ(e.textos, QStringList{QString()});
    EXPECT_FALSE(QFileInfo::exists(c.s->caminhoAudio())) << "no recording was finished";
}

// The destructor may save only once the case's text has been loaded. Here carregarTextoSalvo is
// never called, so the empty text in memory says nothing about the case and must not replace its
// file.
TEST(SessaoLaudoFalado, ASilentSaveNeverWritesAnUnloadedTextOverTheCase) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    Caso c;
    ASSERT_TRUE(salvarTextoSessaoVoz(c.json(), QStringLiteral("Laudo de ontem.")));
    // Opened, never shown, quit: the case's text stays.
    c.s.reset();
    EXPECT_EQ(carregarTextoSessaoVoz(c.json()), QStringLiteral("Laudo de ontem."));
}

TEST(SessaoLaudoFalado, TheCaseTextIsLoadedOnceAndSavedWithTheStatusTold) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    Caso c;
    ASSERT_TRUE(salvarTextoSessaoVoz(c.json(), QStringLiteral("Laudo de ontem.")));
    Escuta e(c.s.get());
    c.s->carregarTextoSalvo();
    EXPECT_EQ(c.s->texto(), QStringLiteral("Laudo de ontem."));
    EXPECT_EQ(e.textos, QStringList{QStringLiteral("Laudo de ontem.")});
    // The load also reports whether the case has a recording. This folder has none, so the one
    // answer is false.
    EXPECT_EQ(e.audio, QList<bool>{false});
    c.s->sincronizarTextoDigitado(QStringLiteral("Outro texto"));
    // The file still holds yesterday's text at this point. A second load that read it again would
    // throw away what was typed since.
    c.s->carregarTextoSalvo();
    EXPECT_EQ(c.s->texto(), QStringLiteral("Outro texto")) << "loaded once only";
    c.s->salvarTexto();
    EXPECT_EQ(e.status.last(), QStringLiteral("Laudo falado salvo."));
    EXPECT_EQ(carregarTextoSessaoVoz(c.json()), QStringLiteral("Outro texto"));
    // The destructor saves what is in memory once the text was loaded.
    c.s->sincronizarTextoDigitado(QStringLiteral("Texto final"));
    c.s.reset();
    EXPECT_EQ(carregarTextoSessaoVoz(c.json()), QStringLiteral("Texto final"));
}

// The case's text file cut short or with garbage in its middle: the user
// is told which file is damaged, the session starts from no text, and
// neither the Save nor the save on closing writes over the file.
TEST(SessaoLaudoFalado, ADamagedTextFileIsToldAndNeverSavedOver) {
    aplicacao();
    configuracaoGlobal()->idioma = "en-US";
    const QByteArray inteiro =
        R"({"texto": "Lesão no 46.\nSem outras alterações.", "timestamp": "2025-01-14T09:30:12"})";
    const struct {
        const char* nome;
        QByteArray conteudo;
    } casos[] = {
        {"cut short", inteiro.left(30)},
        {"garbage in the middle", inteiro.left(12) + QByteArray("\x00\xff\"}lixo", 8) + inteiro.mid(12)},
    };
    for (const auto& d : casos) {
        SCOPED_TRACE(d.nome);
        // The script has to be in place before the load, since it records the message the session
        // shows about the damaged file.
        RoteiroInstalado r;
        auto c = std::make_unique<Caso>();
        gravarArquivo(c->json(), d.conteudo);
        Escuta e(c->s.get());
        c->s->carregarTextoSalvo();
        ASSERT_EQ(r.roteiro.mostradas.size(), 1);
        EXPECT_TRUE(r.roteiro.mostradas[0].texto.contains(QDir::toNativeSeparators(c->json())));
        EXPECT_TRUE(r.roteiro.mostradas[0].texto.contains(QStringLiteral("is damaged")));
        EXPECT_EQ(e.status.value(0), r.roteiro.mostradas[0].texto);
        c->s->sincronizarTextoDigitado(QStringLiteral("Ditado novo"));
        // The typed text differs from the file, so there is something to save, and the refusal
        // comes from the damage seen at load. The direct save, the user's save and the destructor
        // are each tried against the same bytes.
        EXPECT_FALSE(c->s->salvarEmArquivo());
        c->s->salvarTexto();
        EXPECT_TRUE(e.status.last().contains(QStringLiteral("was not saved"))) << e.status.last().toStdString();
        EXPECT_EQ(lerArquivo(c->json()), d.conteudo);
        c->s.reset();
        EXPECT_EQ(lerArquivo(c->json()), d.conteudo) << "byte for byte after closing";
    }
}

TEST(SessaoLaudoFalado, WithoutAStudyNothingIsWrittenAndTheUserIsTold) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    Caso c;
    c.pasta.clear();
    Escuta e(c.s.get());
    c.s->carregarTextoSalvo();
    EXPECT_FALSE(c.s->textoFoiCarregado());
    c.s->sincronizarTextoDigitado(QStringLiteral("Texto"));
    EXPECT_FALSE(c.s->salvarEmArquivo());
    c.s->salvarTexto();
    // Two saves were tried but only one message is expected: salvarEmArquivo just returns false,
    // and salvarTexto is the one that tells the user.
    EXPECT_EQ(e.status, QStringList{QStringLiteral("Abra um exame antes de salvar o laudo falado.")});
    EXPECT_TRUE(c.s->caminhoAudio().isEmpty());
    // This looks at files directly under the temporary root, where a path built from an empty
    // folder name might wrongly land. It does not look inside estudoA.
    EXPECT_TRUE(QDir(c.raiz.path()).entryList(QDir::Files).isEmpty());
}

TEST(SessaoLaudoFalado, AFailedSaveIsToldAndKeepsTheOldFile) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    Caso c;
    ASSERT_TRUE(salvarTextoSessaoVoz(c.json(), QStringLiteral("Laudo de ontem.")));
    const QByteArray antes = lerArquivo(c.json());
    Escuta e(c.s.get());
    c.s->carregarTextoSalvo();
    c.s->sincronizarTextoDigitado(QStringLiteral("Ditado novo"));
    {
        // The guard has a block of its own, so it is gone before Caso removes the temporary
        // folder. Where the folder cannot be closed the save would succeed, so the test is skipped
        // before trying it.
        PastaSomenteLeitura fechada(c.pasta);
        if (!fechada.ativa()) GTEST_SKIP() << "this file system cannot close a folder to root";
        c.s->salvarTexto();
        EXPECT_EQ(e.status.last(), QStringLiteral("Não foi possível salvar o laudo falado."));
        EXPECT_EQ(lerArquivo(c.json()), antes);
        // A study change that cannot save the previous case says so too.
        e.status.clear();
        const int n = CLaudoPorVozLog::instancia()->entradas().size();
        c.s->resetar();
        // The order matters: the reset pauses first and saves afterwards, so the failed save is
        // the last thing the user reads.
        EXPECT_EQ(e.status,
                  (QStringList{QStringLiteral("Pausado."), QStringLiteral("Não foi possível salvar o laudo falado.")}));
        EXPECT_TRUE(
            etapasDesde(n).contains(QStringLiteral("Não foi possível salvar o laudo falado do exame anterior.")));
        EXPECT_EQ(lerArquivo(c.json()), antes);
    }
    // The reset empties the text even though the save failed, so the old case's words are not
    // carried into the next one.
    EXPECT_EQ(c.s->texto(), QString());
}

TEST(SessaoLaudoFalado, AStudyChangeSavesThePreviousCaseAndTheNextCaseTextIsItsOwn) {
    aplicacao();
    configuracaoGlobal()->idioma = "pt-BR";
    Caso c;
    const QString a = c.pasta, b = c.raiz.filePath(QStringLiteral("estudoB"));
    ASSERT_TRUE(salvarTextoSessaoVoz(caminhoSessaoVoz(b), QStringLiteral("Laudo do caso B.")));
    c.s->carregarTextoSalvo();
    c.s->sincronizarTextoDigitado(QStringLiteral("Ditado do caso A"));
    // The window resets before the new study becomes current.
    c.s->resetar();
    // The folder changes only after the reset, because the reset saves into whatever folder is
    // current. In the other order the dictation of case A would be written over the text of case
    // B.
    c.pasta = b;
    EXPECT_EQ(carregarTextoSessaoVoz(caminhoSessaoVoz(a)), QStringLiteral("Ditado do caso A"));
    EXPECT_TRUE(c.s->texto().isEmpty());
    c.s->carregarTextoSalvo();
    EXPECT_EQ(c.s->texto(), QStringLiteral("Laudo do caso B."));
    // An unchanged text is not written again on the next change.
    const QDateTime quando = QFileInfo(caminhoSessaoVoz(b)).lastModified();
    // The session now holds B's loaded and unedited text. With A's file removed and A made
    // current, a needless save during the reset would create that file again, so its absence shows
    // that nothing was written.
    QFile::remove(caminhoSessaoVoz(a));
    c.pasta = a;
    c.s->resetar();
    EXPECT_FALSE(QFileInfo::exists(caminhoSessaoVoz(a)));
    EXPECT_EQ(QFileInfo(caminhoSessaoVoz(b)).lastModified(), quando);
}

namespace {

const char kChaveApp[] = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const char kChaveIA[] = "sk-teste-sessao-7a2b";

/// "laudo dente onze" spoken by espeak-ng at 24 kHz mono 16-bit.
const QByteArray& falaDitada() {
    // The speech is synthesised once and shared by the tests. SetUp asserts that it is not empty,
    // so a machine without the synthesiser fails there and not in the later length checks.
    static const QByteArray pcm = falaPcm24(QStringLiteral("laudo dente onze"));
    return pcm;
}

// Returns the length in seconds, or -1 for a file that cannot be read, and then taxa is left as it
// was. The division by 2 assumes 16-bit mono: 48000 bytes at 24000 Hz give 1.0 s.
double segundosWav(const QString& caminho, int* taxa) {
    ozra::plataforma::AudioPcm a;
    QString erro;
    if (!ozra::plataforma::lerWav(lerArquivo(caminho), &a, &erro) || a.taxaAmostragem <= 0) return -1;
    *taxa = a.taxaAmostragem;
    return double(a.pcm.size()) / 2.0 / a.taxaAmostragem;
}

struct SessaoAoVivo : ::testing::Test {
    // Initialised through the comma operator so that the application exists before the members
    // below, the HTTPS server among them, are built. SetUp would be too late for that, so this
    // must stay the first member.
    const bool comAplicacao = (aplicacao(), true);
    ConfiancaCertificadoTeste confianca;
    ServidorHttpTeste nuvem{ServidorHttpTeste::Protocolo::Https};
    CConfiguracaoGlobal* cfg = configuracaoNova();
    std::unique_ptr<ServidorRealtimeTeste> servidor;
    std::unique_ptr<Caso> caso;

    void SetUp() override {
        // QTemporaryDir takes its base folder from TMPDIR on Unix, so the variable has to be set
        // before Caso is created at the end of SetUp.
        const QString t = QDir::homePath() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(t) && qputenv("TMPDIR", QFile::encodeName(t)));
        ASSERT_TRUE(nuvem.ouvindo());
        ASSERT_FALSE(falaDitada().isEmpty());
        cfg->idioma = "pt-BR";
        cfg->gravarValor(QStringLiteral("chaveAplicativo"), QString::fromLatin1(kChaveApp), true);
        cfg->gravarValor(QStringLiteral("EnderecoNuvem"), nuvem.base(), false);
        chaveNaNuvem(true);
        servidor = std::make_unique<ServidorRealtimeTeste>(false);
        ASSERT_TRUE(servidor->ouvindo());
        cfg->gravarValor(QStringLiteral("EnderecoServicoIA"), servidor->base(), false);
        prepararServicosFala();
        // Replaces the real microphone with an object the test feeds by hand. Without it a capture
        // would depend on the machine's audio hardware, and falar would have nothing to push into.
        definirCapturaAudioContinua([](const QAudioDeviceInfo&) -> std::unique_ptr<CapturaAudio> {
            return std::make_unique<CapturaEmpurrada>();
        });
        // The only input listed is also the default one. The tests rely on this name in the status
        // line and in the fallback from a saved microphone that is absent.
        definirDispositivosEntradaAudio([] {
            return DispositivosEntradaAudio{{QStringLiteral("Entrada de teste")}, QStringLiteral("Entrada de teste")};
        });
        caso = std::make_unique<Caso>();
    }
    void TearDown() override {
        // Destroying the session may leave drain objects under the application that are still
        // finishing a run. They are waited for before the audio seams are restored and the server
        // is stopped.
        caso.reset();
        esperarAte([] { return QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty(); }, 5000);
        definirCapturaAudioContinua(nullptr);
        definirDispositivosEntradaAudio(nullptr);
        servidor.reset();
        ozra::web::esquecerConfiguracaoRemota();
    }
    // The reply is changed first, then the remembered configuration is dropped and the access
    // prepared again, so that a test can withdraw the key after SetUp has already supplied one.
    void chaveNaNuvem(bool com) {
        nuvem.roteiro("/api/v1/ChaveIntegracao/Lista",
                      RespostaRoteiro::json(
                          200, com ? QByteArray(R"({"OpenAIApiKey":")") + kChaveIA + R"("})" : QByteArray("{}")));
        ozra::web::esquecerConfiguracaoRemota();
        prepararAcessoNuvem();
    }
    CLaudoPorVozSession& s() { return *caso->s; }
    /// Starts a capture and waits for the service to confirm the session.
    bool iniciar() {
        // The server keeps the frames of earlier captures, so a second start in the same test must
        // see the count grow. Merely finding a session.update would succeed at once on the old
        // frame.
        const int antes = servidor->quadrosDoTipo(QStringLiteral("session.update")).size();
        s().alternarCaptura();
        return s().estaCapturando() &&
               esperarAte([&] { return servidor->quadrosDoTipo(QStringLiteral("session.update")).size() > antes; }) &&
               esperarAte([] { return !CapturaEmpurrada::atual().isNull(); });
    }
    // The text is placed in the JSON unescaped, so callers must not pass quotes, backslashes or
    // line breaks.
    void evento(const QString& tipo, const QString& campo, const QString& texto) {
        servidor->enviar(QStringLiteral(R"({"type":"%1","item_id":"item_9","%2":"%3"})").arg(tipo, campo, texto));
    }
    void delta(const QString& d) {
        evento(QStringLiteral("conversation.item.input_audio_transcription.delta"), QStringLiteral("delta"), d);
    }
    void completo(const QString& t) {
        evento(QStringLiteral("conversation.item.input_audio_transcription.completed"), QStringLiteral("transcript"),
               t);
    }
    // Each push carries 960 bytes, which is 480 samples or 20 ms at 24 kHz, and the last may be
    // shorter. The capture is checked before every push because it can vanish if the session
    // stops. A failed ASSERT leaves only this helper, not the calling test.
    void falar() {
        const QByteArray& pcm = falaDitada();
        for (int i = 0; i < pcm.size(); i += 960) {
            ASSERT_TRUE(CapturaEmpurrada::atual());
            CapturaEmpurrada::atual()->empurrar(pcm.mid(i, 960));
        }
        rodarPor(50);
    }
};

}  // namespace

TEST_F(SessaoAoVivo, ADictationShowsItsPartialsThenThePhraseAndEachPauseAddsToTheRecording) {
    Escuta e(&s());
    const int n = CLaudoPorVozLog::instancia()->entradas().size();
    s().sincronizarTextoDigitado(QString());
    ASSERT_TRUE(iniciar());
    EXPECT_EQ(e.capturas, QList<bool>{true});
    EXPECT_EQ(e.status.last(), QStringLiteral("Ouvindo... Microfone: Entrada de teste"));
    falar();
    // The deltas are pieces and not whole partials: "Laudo" followed by " dente" must show as
    // "Laudo dente", with the second piece bringing its own space.
    delta(QStringLiteral("Laudo"));
    ASSERT_TRUE(esperarAte([&] { return s().texto() == QStringLiteral("Laudo"); }));
    delta(QStringLiteral(" dente"));
    ASSERT_TRUE(esperarAte([&] { return s().texto() == QStringLiteral("Laudo dente"); }));
    EXPECT_EQ(s().inicioParcialAtual(), 0);
    completo(QStringLiteral("Laudo dente onze"));
    ASSERT_TRUE(esperarAte([&] { return s().texto() == QStringLiteral("Laudo dente onze"); }));
    EXPECT_EQ(s().inicioParcialAtual(), -1);
    EXPECT_TRUE(e.textos.contains(QStringLiteral("Laudo")));
    // "pausar" pauses: the recording is the case's.
    completo(QStringLiteral("pausar"));
    ASSERT_TRUE(esperarAte([&] { return !s().estaCapturando(); }));
    EXPECT_EQ(e.capturas, (QList<bool>{true, false}));
    EXPECT_EQ(e.status.last(), QStringLiteral("Pausado."));
    EXPECT_EQ(e.audio.last(), true);
    int taxa = 0;
    const double fala = double(falaDitada().size()) / 2.0 / 24000.0;
    const double primeira = segundosWav(s().caminhoAudio(), &taxa);
    EXPECT_EQ(taxa, 24000);
    EXPECT_NEAR(primeira, fala, 0.1);
    const QStringList etapas = etapasDesde(n);
    EXPECT_TRUE(etapas.contains(QStringLiteral("Iniciando captura de voz...")));
    // The log gives the length of the phrase: 5 + 1 + 5 + 1 + 4 = 16 for "Laudo dente onze".
    EXPECT_TRUE(etapas.contains(QStringLiteral("Frase transcrita recebida (16 caractere(s)).")));
    EXPECT_TRUE(etapas.contains(QStringLiteral("Captura pausada.")));
    // A second capture starts a new paragraph and adds its length.
    ASSERT_TRUE(iniciar());
    EXPECT_EQ(s().texto(), QStringLiteral("Laudo dente onze\n\n"));
    falar();
    s().alternarCaptura();
    // The file is read straight after the stop, without waiting, so the recording has to be
    // complete when alternarCaptura returns. Twice the length shows that the second take was added
    // and did not replace the first.
    EXPECT_NEAR(segundosWav(s().caminhoAudio(), &taxa), 2 * fala, 0.1);
    // Phrases and pauses do not write the text; the user's save does.
    EXPECT_FALSE(QFileInfo::exists(caso->json()));
}

TEST_F(SessaoAoVivo, AStartOnATextWithThreeLineFeedsLeavesTwo) {
    const struct {
        const char* antes;
        const char* depois;
    } casos[] = {{"Laudo\n\n\n", "Laudo\n\n"}, {"Laudo ", "Laudo \n\n"}, {"", ""}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.antes);
        s().sincronizarTextoDigitado(QString::fromUtf8(k.antes));
        ASSERT_TRUE(iniciar());
        // A start makes sure that existing text ends in two line feeds: extra ones are cut,
        // missing ones are added after whatever stands there, even a space. An empty text stays
        // empty, so a report never opens with blank lines.
        EXPECT_EQ(s().texto(), QString::fromUtf8(k.depois));
        s().alternarCaptura();
    }
}

TEST_F(SessaoAoVivo, APauseKeepsThePartialAndALatePhraseIsAppendedWithoutASecondPause) {
    Escuta e(&s());
    s().sincronizarTextoDigitado(QStringLiteral("Laudo"));
    ASSERT_TRUE(iniciar());
    falar();
    // The phrase of the audio sent so far is owed at the pause.
    servidor->respostas = {{QStringLiteral("item_1"), {}, QStringLiteral("dente onze pausar"), 300}};
    delta(QStringLiteral("dente"));
    ASSERT_TRUE(esperarAte([&] { return s().texto() == QStringLiteral("Laudo\n\ndente"); }));
    s().alternarCaptura();
    EXPECT_EQ(s().texto(), QStringLiteral("Laudo\n\ndente")) << "the partial words stay";
    EXPECT_EQ(s().inicioParcialAtual(), -1);
    // The pause has already turned the partial into ordinary text, so the late phrase is appended
    // and does not replace it, which is why "dente" appears twice. The trailing "pausar" is still
    // removed as a command.
    ASSERT_TRUE(esperarAte([&] { return s().texto() == QStringLiteral("Laudo\n\ndente dente onze"); }));
    // Gives a wrong second pause time to show up before the signals are counted.
    rodarPor(100);
    EXPECT_EQ(e.capturas, (QList<bool>{true, false}));
    EXPECT_EQ(e.status.count(QStringLiteral("Pausado.")), 1);
}

TEST_F(SessaoAoVivo, ALatePhraseOfARunEndedByAResetNeverReachesTheNextCase) {
    s().carregarTextoSalvo();
    ASSERT_TRUE(iniciar());
    falar();
    servidor->respostas = {{QStringLiteral("item_1"), {}, QStringLiteral("dente do caso anterior"), 300}};
    // The reset comes while the phrase for the audio already sent is still owed, so the answer
    // arrives when another case is current.
    s().resetar();
    caso->pasta = caso->raiz.filePath(QStringLiteral("estudoB"));
    // The drain hands the late phrase on, and it is dropped.
    ASSERT_TRUE(
        esperarAte([] { return QCoreApplication::instance()->findChildren<SpeechDrainCloser*>().isEmpty(); }, 5000));
    rodarPor(100);
    // Shows that the sent audio really was committed, so an answer was due. Without this check the
    // empty text could simply mean that no phrase ever came.
    EXPECT_EQ(servidor->quadrosDoTipo(QStringLiteral("input_audio_buffer.commit")).size(), 1);
    EXPECT_TRUE(s().texto().isEmpty());
}

TEST_F(SessaoAoVivo, TheServerClosingMidDictationTellsWhyPausesAndKeepsTheText) {
    Escuta e(&s());
    s().sincronizarTextoDigitado(QStringLiteral("Laudo"));
    ASSERT_TRUE(iniciar());
    falar();
    completo(QStringLiteral("dente onze"));
    ASSERT_TRUE(esperarAte([&] { return s().texto() == QStringLiteral("Laudo\n\ndente onze"); }));
    e.status.clear();
    servidor->fechar();
    ASSERT_TRUE(esperarAte([&] { return !s().estaCapturando(); }));
    rodarPor(50);
    // An ASSERT and not an EXPECT, because the next check indexes two places from the end and
    // would run out of range on a shorter list.
    ASSERT_GE(e.status.size(), 2);
    // Paused, and why: the reason is the line's last word.
    EXPECT_EQ(e.status.at(e.status.size() - 2), QStringLiteral("Pausado."));
    EXPECT_EQ(e.status.last(),
              QStringLiteral("A conexão com o serviço de IA caiu. Verifique a conexão com a internet e "
                             "tente de novo."));
    EXPECT_EQ(s().texto(), QStringLiteral("Laudo\n\ndente onze"));
    int taxa = 0;
    EXPECT_GT(segundosWav(s().caminhoAudio(), &taxa), 0.5) << "the recording was finished";
}

TEST_F(SessaoAoVivo, WithoutAKeyTheReasonIsTheStatusLinesLastWord) {
    chaveNaNuvem(false);
    Escuta e(&s());
    s().sincronizarTextoDigitado(QStringLiteral("Laudo"));
    s().alternarCaptura();
    EXPECT_FALSE(s().estaCapturando());
    rodarPor(100);
    EXPECT_EQ(e.status, (QStringList{QStringLiteral("Reconhecimento de voz indisponível (verifique a conexão)."),
                                     QStringLiteral("Nenhuma chave do serviço de IA está configurada. Informe-a em "
                                                    "Configurações > Integração > \"Chave do serviço de IA\".")}));
    // The capture never began, yet false is still announced, so a control already switched on by
    // the user learns that it must go back.
    EXPECT_EQ(e.capturas, QList<bool>{false});
    EXPECT_EQ(s().texto(), QStringLiteral("Laudo"));
}

TEST_F(SessaoAoVivo, ASavedMicrophoneThatIsNotHereFallsBackToTheDefaultAndChoosingOnePauses) {
    Escuta e(&s());
    s().definirMicrofone(QStringLiteral("Microfone (Realtek High Definition Audio)"));
    EXPECT_EQ(cfg->valor(QStringLiteral("MicrofoneLaudoPorVoz")),
              QStringLiteral("Microfone (Realtek High Definition Audio)"));
    EXPECT_EQ(e.status.last(), QStringLiteral("Microfone selecionado: Microfone (Realtek High Definition Audio)"));
    ASSERT_TRUE(iniciar());
    EXPECT_EQ(
        e.status.last(),
        QStringLiteral("Ouvindo com o microfone padrão (Entrada de teste); o dispositivo salvo não está disponível."));
    // The microphone in use and the saved setting are kept apart: the session reports the default
    // input it really opened, while the configuration keeps the user's choice for when that device
    // returns.
    EXPECT_EQ(s().microfoneAtual(), QStringLiteral("Entrada de teste"));
    EXPECT_EQ(cfg->valor(QStringLiteral("MicrofoneLaudoPorVoz")),
              QStringLiteral("Microfone (Realtek High Definition Audio)"))
        << "the setting keeps the saved name";
    // An empty name selects the system default. Choosing a microphone during a capture pauses it,
    // so the user has to start again with the new one.
    s().definirMicrofone(QString());
    EXPECT_FALSE(s().estaCapturando());
    EXPECT_EQ(e.status.last(), QStringLiteral("Microfone padrão do sistema selecionado."));
    EXPECT_EQ(e.capturas, (QList<bool>{true, false}));
}

TEST_F(SessaoAoVivo, ANearMissCatalogueTermComesBackInTheCatalogueSpellingAndIsTold) {
    Escuta e(&s());
    ASSERT_TRUE(iniciar());
    // The catalogue's terms go to the service as recognition hints.
    const QString sessao =
        QString::fromUtf8(QJsonDocument(servidor->quadrosDoTipo(QStringLiteral("session.update")).last()).toJson());
    EXPECT_TRUE(sessao.contains(QStringLiteral("lesão periapical")));
    const int n = CLaudoPorVozLog::instancia()->entradas().size();
    e.status.clear();
    completo(QStringLiteral("lesao periapicau no dente onze"));
    ASSERT_TRUE(esperarAte([&] { return !s().texto().isEmpty(); }));
    // The recognised words lack the tilde and end in "u" where the catalogue has "l", close enough
    // to be replaced by its term. The rest of the phrase matches no term and passes unchanged.
    EXPECT_EQ(s().texto(), QStringLiteral("lesão periapical no dente onze"));
    EXPECT_EQ(e.status, QStringList{QStringLiteral("Termo odontológico corrigido.")});
    EXPECT_TRUE(etapasDesde(n).contains(QStringLiteral(
        "Termo odontológico corrigido: lesao periapicau no dente onze -> lesão periapical no dente onze")));
}
