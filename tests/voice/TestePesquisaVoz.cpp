// The findings voice search with the AI provider played on 127.0.0.1: the
// realtime transcription as a scripted WebSocket, the chat completions as
// the findings service of tests/support/AchadosVozTeste.h. Phrase numbers
// while an interpretation waits, region labels, restarts, late phrases of a
// stopped run, no study, failed starts and answers, and the view closed
// while a phrase is interpreted.
#include "support/AchadosVozTeste.h"
#include "support/AmbienteTeste.h"
#include "support/ConfiguracaoTeste.h"
#include "voice/CPivexPesquisaVozController.h"
#include "voice/VoiceFindingsAssistant.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

using namespace ozra::teste;

namespace {

// Sends phrases over a scripted socket into CPivexPesquisaVozController, lets the findings service
// answer them, and writes what the controller signals into one list of strings, so a comparison
// covers content and order together. The fixture hands the controller its catalogue through a
// callback and keeps it under the owner object dono. A run must be started and its session
// confirmed, as ouvir does, before a phrase is played. Most phrases go through the provider's
// completo; this helper builds the same kind of event by hand for phrases pushed from inside the
// service's own callback.
QByteArray transcricao(const QString& item, const QString& texto) {
    return QJsonDocument(QJsonObject{{QStringLiteral("type"),
                                      QStringLiteral("conversation.item.input_audio_transcription.completed")},
                                     {QStringLiteral("item_id"), item},
                                     {QStringLiteral("transcript"), texto}})
        .toJson(QJsonDocument::Compact);
}

struct PesquisaVoz : ::testing::Test {
    // Members are built in the order they are declared, so this comma expression has the
    // application running before the ones below are made.
    const bool comAplicacao = (aplicacao(), true);
    CConfiguracaoGlobal* c = configuracaoNova();
    ProvedorIATeste provedor;
    // Built from provedor.ia, so it has to stay declared after provedor.
    ServicoAchadosTeste servico{provedor.ia};
    QTemporaryDir pasta;
    // "Carie" is also the start of "Carie oclusal", so one answer can match two entries; the last
    // entry has no abbreviation and is announced by its name.
    QList<CDescricao> descricoes{descricaoAchado(QStringLiteral("Carie"), QStringLiteral("CAR")),
                                 descricaoAchado(QStringLiteral("Carie oclusal"), QStringLiteral("CAROC")),
                                 descricaoAchado(QStringLiteral("Lesao periapical"), QStringLiteral("LP")),
                                 descricaoAchado(QStringLiteral("Tratamento endodontico"), QString())};
    // The last region has an abbreviation but no name, which is the case where a finding carries
    // an empty label.
    QList<CRegiao> regioes{regiaoAchado(QStringLiteral("Mandibula esquerda"), QStringLiteral("ME")),
                           regiaoAchado(QStringLiteral("Dente (34)"), QStringLiteral("D34")),
                           regiaoAchado(QString(), QStringLiteral("PAL"))};
    bool estudoAberto = true;
    // exchange puts in the 3000 ms limit and gives back the old one in a single step; the limit is
    // shared by the process, so TearDown restores it.
    const int tempoConexao = temposReconhecimentoContinuo().conexaoMs.exchange(3000);
    // Only read here; a test that shortens this limit relies on TearDown to put it back.
    const int tempoLote = temposAchadosVoz().loteMs.load();
    // A plain pointer, because one test deletes the owner halfway and sets this to null.
    QObject* dono = new QObject;
    // Turns null by itself when dono takes the controller down with it.
    QPointer<CPivexPesquisaVozController> p;
    QStringList eventos;

    void SetUp() override {
        c->idioma = "pt-BR";
        ASSERT_TRUE(provedor.ia.ouvindo());
        ASSERT_TRUE(pasta.isValid());
        // The catalogue points into the fixture's own lists, so they must outlive the controller.
        // estudoAberto is read at each call, which lets a test close the study after the
        // controller was made.
        p = new CPivexPesquisaVozController(dono, [this] {
            CatalogoPesquisaVoz catalogo;
            if (!estudoAberto) return catalogo;
            catalogo.descricoes = &descricoes;
            catalogo.regioes = &regioes;
            catalogo.caminhoDescricoes = pasta.filePath(QStringLiteral("descricoes.json"));
            return catalogo;
        });
        QObject::connect(p.data(), &CPivexPesquisaVozController::escutaAlterada,
                         [this](bool o) { eventos << (o ? QStringLiteral("ouvindo") : QStringLiteral("parado")); });
        QObject::connect(p.data(), &CPivexPesquisaVozController::parcialAlterado,
                         [this](const QString& t) { eventos << QStringLiteral("parcial:") + t; });
        QObject::connect(
            p.data(), &CPivexPesquisaVozController::fraseReconhecida,
            [this](const QString& t, qulonglong n) { eventos << QStringLiteral("frase:%1:%2").arg(n).arg(t); });
        QObject::connect(p.data(), &CPivexPesquisaVozController::achadoIdentificado,
                         [this](const QString& d, const QString& r, const QString& rotulo, qulonglong n) {
                             // The three-string arg fills %1 to %3 in one pass and leaves %4 for
                             // the phrase number; an empty label shows as two bars side by side.
                             eventos << QStringLiteral("achado:%1|%2|%3|%4").arg(d, r, rotulo).arg(n);
                         });
        QObject::connect(p.data(), &CPivexPesquisaVozController::erro,
                         [this](const QString& m) { eventos << QStringLiteral("erro:") + m; });
    }
    void TearDown() override {
        // The controller goes first, while the test's limits and the scripted provider are still
        // in place; the service's list of problems is read last.
        delete dono;
        temposReconhecimentoContinuo().conexaoMs = tempoConexao;
        temposAchadosVoz().loteMs = tempoLote;
        EXPECT_EQ(servico.problemas(), QStringList());
    }
    /// Starts listening and confirms the `n`-th run's session.
    void ouvir(int n = 1) {
        // `n` counts connections over the whole test, so a second run needs ouvir(2) or
        // confirmar(2). A failed ASSERT here leaves only this helper, not the calling test.
        p->iniciar();
        ASSERT_TRUE(p->escutando());
        ASSERT_TRUE(provedor.confirmar(n));
    }
    // Waits for at least `n` events; one too many is caught by the comparison of the whole list
    // that follows.
    bool esperarEventos(int n, int limiteMs = 10000) {
        return esperarDitado([&] { return eventos.size() >= n; }, limiteMs);
    }
};

}  // namespace

TEST_F(PesquisaVoz, PhrasesRecognisedWhileOneIsInterpretedAreAnnouncedAtOnceAndFindingsCarryTheirOwnNumber) {
    // The first phrase's answer waits; meanwhile three more phrases and a
    // blank one arrive from the recogniser.
    ServidorHttpTeste& ia = provedor.ia;
    servico.aoReceber([&ia](const QString& frase) {
        // Without this return, each later phrase reaching the service would push the same four
        // again.
        if (frase != QLatin1String("carie no 16 na mandibula")) return;
        ia.anunciarWebSocket("/v1/realtime", transcricao(QStringLiteral("b"), QStringLiteral("lesao no 34")));
        ia.anunciarWebSocket("/v1/realtime", transcricao(QStringLiteral("c"), QStringLiteral("   ")));
        ia.anunciarWebSocket("/v1/realtime", transcricao(QStringLiteral("d"), QStringLiteral("endodontia no palato")));
        ia.anunciarWebSocket("/v1/realtime", transcricao(QStringLiteral("e"), QStringLiteral("nada aqui")));
    });
    RespostaRoteiro lenta = emPedacosAchados(corpoAchados(
        {achadoServico(QStringLiteral("Carie"), QStringLiteral("16"), QStringLiteral("Mandibula esquerda"))}));
    // The delay keeps the first answer back until the other phrases are in; an answer given at
    // once could put finding 1 ahead of phrase 2.
    lenta.atrasoInicioMs = 700;
    servico.responder(QStringLiteral("carie no 16 na mandibula"), lenta);
    servico.responderAchados(QStringLiteral("lesao no 34"),
                             {achadoServico(QStringLiteral("Lesao periapical"), QStringLiteral("34"))});
    servico.responderAchados(
        QStringLiteral("endodontia no palato"),
        {achadoServico(QStringLiteral("Tratamento endodontico"), QJsonValue::Null, QStringLiteral("PAL"))});
    ouvir();
    // Sent with a space on each side, yet announced without them.
    provedor.completo(QStringLiteral("a"), QStringLiteral(" carie no 16 na mandibula "));
    // Nine events: one start, four phrases and four findings.
    ASSERT_TRUE(esperarEventos(9));
    // The condition never holds, so this waits out its 200 ms and gives a tenth event time to show
    // up before the comparison.
    esperarDitado([] { return false; }, 200);
    // The blank phrase takes no number, so the one after it is 3. The single finding "Carie" gives
    // both CAR and CAROC, tooth 34 leads to the region "Dente (34)", and phrase 4 has no finding
    // and adds nothing more.
    EXPECT_EQ(eventos, (QStringList{
                           QStringLiteral("ouvindo"),
                           QStringLiteral("frase:1:carie no 16 na mandibula"),
                           QStringLiteral("frase:2:lesao no 34"),
                           QStringLiteral("frase:3:endodontia no palato"),
                           QStringLiteral("frase:4:nada aqui"),
                           // The region by abbreviation gets its name as label.
                           QStringLiteral("achado:CAR|ME|Mandibula esquerda|1"),
                           QStringLiteral("achado:CAROC|ME|Mandibula esquerda|1"),
                           QStringLiteral("achado:LP|D34|Dente (34)|2"),
                           // A region without a name: no label, the value kept.
                           QStringLiteral("achado:Tratamento endodontico|PAL||3"),
                       }));
    EXPECT_EQ(provedor.frasesEnviadas().size(), 4) << "one phrase at a time, the blank one never";
    EXPECT_EQ(provedor.ia.maximoSimultaneos(), 1);
    EXPECT_TRUE(p->escutando());
}

TEST_F(PesquisaVoz, ARestartKeepsCountingAndStoppingTwiceOrToggleBehaveAsSaid) {
    p->parar();
    EXPECT_TRUE(eventos.isEmpty()) << "nothing to stop";
    ouvir();
    provedor.completo(QStringLiteral("a"), QStringLiteral("primeira"));
    ASSERT_TRUE(esperarEventos(2));
    p->alternar();
    EXPECT_FALSE(p->escutando());
    p->alternar();
    ASSERT_TRUE(p->escutando());
    // The restart opens a new connection, hence session 2, while the phrase count goes on from 1.
    ASSERT_TRUE(provedor.confirmar(2));
    provedor.completo(QStringLiteral("b"), QStringLiteral("segunda"));
    ASSERT_TRUE(esperarEventos(5));
    // Called directly in place of parar, it must add exactly one more "parado" to the five events
    // so far.
    p->onEscutaParou();
    EXPECT_EQ(eventos,
              (QStringList{QStringLiteral("ouvindo"), QStringLiteral("frase:1:primeira"), QStringLiteral("parado"),
                           QStringLiteral("ouvindo"), QStringLiteral("frase:2:segunda"), QStringLiteral("parado")}));
}

TEST_F(PesquisaVoz, WithoutAStudyItSaysSoAndDoesNotListen) {
    estudoAberto = false;
    // iniciar and alternar both take the path that starts listening, so the same message comes
    // twice.
    p->iniciar();
    p->alternar();
    EXPECT_FALSE(p->escutando());
    EXPECT_EQ(p->assistente(), nullptr) << "the assistant is made only with a study";
    const QString m = QStringLiteral("erro:Abra um exame antes de pesquisar achados por voz.");
    EXPECT_EQ(eventos, (QStringList{m, m}));
    esperarDitado([] { return false; }, 200);
    EXPECT_TRUE(provedor.configuracoes().isEmpty());
    EXPECT_TRUE(provedor.ia.pedidos().isEmpty()) << "no connection was opened";
    // The language is looked up when the message is made: the same controller now answers in
    // English.
    c->idioma = "en-US";
    p->iniciar();
    EXPECT_EQ(eventos.last(), QStringLiteral("erro:Open an exam before searching findings by voice."));
}

TEST_F(PesquisaVoz, AFailedStartGivesTheReasonThenStoppedThenTheGeneralMessage) {
    provedor.darChave(QString());
    p->iniciar();
    EXPECT_FALSE(p->escutando());
    esperarDitado([] { return false; }, 200);
    // "parado" comes although "ouvindo" never did, and the specific reason is told before the
    // general message.
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("erro:Nenhuma chave do serviço de IA está configurada. Informe-a em "
                                                   "Configurações > Integração > \"Chave do serviço de IA\"."),
                                    QStringLiteral("parado"),
                                    QStringLiteral("erro:Não foi possível iniciar o reconhecimento de voz.")}));
}

TEST_F(PesquisaVoz, ARecognitionErrorStopsListening) {
    ouvir();
    provedor.ia.enviarWebSocket("/v1/realtime", R"({"type":"error","error":{"message":"Sessao encerrada."}})");
    ASSERT_TRUE(esperarEventos(3));
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("ouvindo"),
                                    QStringLiteral("erro:O serviço de IA respondeu com um erro (Sessao encerrada.)."),
                                    QStringLiteral("parado")}));
    EXPECT_FALSE(p->escutando());
}

TEST_F(PesquisaVoz, WithEveryBadAnswerThePhraseStaysAnnouncedAndListeningGoesOn) {
    // Shorter than the 2000 ms the last answer below waits, so that case runs into the limit.
    temposAchadosVoz().loteMs = 800;
    const RespostaRoteiro ruins[] = {
        emPedacosAchados(QByteArray(), 500),
        emPedacosAchados(R"({"error":{"message":"Incorrect API key provided."}})", 401),
        emPedacosAchados("nao e json"),
        emPedacosAchados(R"({"choices":[]})"),
        emPedacosAchados(R"({"choices":[{"message":{"content":null,"refusal":"nao"}}]})"),
        RespostaRoteiro::cortar(R"({"choices":[{"mess)", 300),
        [] {
            RespostaRoteiro r = emPedacosAchados(corpoAchados({}));
            r.atrasoInicioMs = 2000;
            return r;
        }(),
    };
    ouvir();
    int n = 0;
    // The phrase numbers follow the loop, since no failure restarts the count: answer 1 belongs to
    // "frase:1", answer 7 to "frase:7".
    for (const RespostaRoteiro& r : ruins) {
        SCOPED_TRACE(n);
        const QString frase = QStringLiteral("frase ruim %1").arg(++n);
        servico.responder(frase, r);
        // Emptied for each round, so that positions 0 and 1 are this phrase and its error.
        eventos.clear();
        provedor.completo(QStringLiteral("i%1").arg(n), frase);
        ASSERT_TRUE(esperarEventos(2));
        EXPECT_EQ(eventos.at(0), QStringLiteral("frase:%1:%2").arg(n).arg(frase));
        EXPECT_TRUE(eventos.at(1).startsWith(QLatin1String("erro:"))) << eventos.at(1).toStdString();
        // "erro:" alone has 5 characters, so the message behind it needs at least two.
        EXPECT_GT(eventos.at(1).size(), 6);
        EXPECT_TRUE(p->escutando());
    }
    // The last case is the slow answer, and its text shows that the limit ended the wait.
    EXPECT_EQ(eventos.last(), QStringLiteral("erro:O serviço de IA não respondeu a tempo. Verifique a conexão com a "
                                             "internet e tente de novo."));
}

TEST_F(PesquisaVoz, ALatePhraseAfterTheStopIsNumberedAndInterpreted) {
    // The script is keyed by digits while the phrase is spoken in words: it is announced as
    // spoken, but reaches the service as "lesao no 34".
    servico.responderAchados(QStringLiteral("lesao no 34"),
                             {achadoServico(QStringLiteral("Lesao periapical"), QStringLiteral("34"))});
    ouvir();
    // Audio since the last commit: the stop asks for its phrase and waits.
    ASSERT_TRUE(esperarDitado([] { return !CapturaEmpurrada::atual().isNull(); }));
    CapturaEmpurrada::atual()->empurrar(QByteArray(9600, '\0'));
    // The stop only has a phrase to ask for once this audio has gone out, so the append is awaited
    // first.
    ASSERT_TRUE(esperarDitado([this] { return provedor.quadros("input_audio_buffer.append") == 1; }));
    p->parar();
    // Listening counts as over at once, even though a phrase is still owed.
    EXPECT_FALSE(p->escutando());
    ASSERT_TRUE(esperarDitado([this] { return provedor.quadros("input_audio_buffer.commit") == 1; }));
    provedor.completo(QStringLiteral("tarde"), QStringLiteral("lesao no trinta e quatro"));
    ASSERT_TRUE(esperarEventos(4));
    EXPECT_EQ(eventos, (QStringList{QStringLiteral("ouvindo"), QStringLiteral("parado"),
                                    QStringLiteral("frase:1:lesao no trinta e quatro"),
                                    QStringLiteral("achado:LP|D34|Dente (34)|1")}));
    EXPECT_FALSE(p->escutando()) << "a late phrase starts nothing";
}

TEST_F(PesquisaVoz, TheViewClosedWhileAPhraseIsInterpretedEndsTheWaitQuietly) {
    // With the reply left hanging, only the deletion below can end the wait.
    servico.responder(QStringLiteral("aguardada"), RespostaRoteiro::mudo());
    ouvir();
    QObject vida;  // the timer goes with the test, however the test ends
    QTimer::singleShot(400, &vida, [this] {
        delete dono;
        // Keeps TearDown from deleting the owner a second time.
        dono = nullptr;
    });
    provedor.completo(QStringLiteral("a"), QStringLiteral("aguardada"));
    ASSERT_TRUE(esperarDitado([this] { return p.isNull(); }));
    EXPECT_EQ(eventos,
              (QStringList{QStringLiteral("ouvindo"), QStringLiteral("frase:1:aguardada"), QStringLiteral("parado")}))
        << "only the destructor's stop";
    // Played after the controller is gone: it must neither raise an event nor reach the findings
    // service.
    provedor.completo(QStringLiteral("b"), QStringLiteral("depois"));
    esperarDitado([] { return false; }, 300);
    EXPECT_EQ(eventos.size(), 3);
    EXPECT_EQ(provedor.frasesEnviadas(), QStringList{QStringLiteral("aguardada")});
    EXPECT_TRUE(esperarDitado([this] { return provedor.ia.conexoesAbertas() == 0; }))
        << "the awaited reply and the socket were closed";
}
