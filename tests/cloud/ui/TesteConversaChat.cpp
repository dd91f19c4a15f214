// The appointment's conversation in the cloud window against the test
// cloud over TLS: reading, merging and paging its messages, the unread count
// and watermarks, keeping conversations while the user moves between
// appointments, the chat socket (presence, change notices, hostile frames),
// the five-second poll (scaled down here), and a message posted by another
// user raising the Chat tab's badge.
#include "app/CConfiguracaoGlobal.h"
#include "app/CLoginNuvem.h"
#include "cloud/ConversaChat.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "platform/JsonExterno.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"
#include "web/RequisicaoHttp.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include "ChatPacienteTeste.h"

using namespace ozra::teste;
using namespace chatpaciente;

namespace {

TEST(ConversaChatDados, AFileMessagesAttachmentsDatesAndHostileNumbers) {
    const QByteArray corpo = R"([
        {"idMsg": 3, "owner": true, "name": "Ana", "msg": "legenda", "date": "2024-03-05T14:07:00", "type": "file",
         "anexos": [{"idAnexo": 9, "nomeArquivo": "a.png", "extensao": "png", "tamanho": 1200, "link": "https://x/a"},
                    {"idAnexo": 1e300, "nomeArquivo": "b.pdf", "tamanho": -5}]},
        {"idMsg": 2, "msg": "texto", "date": "ontem", "type": "text", "anexos": [{"idAnexo": 1}]},
        {"idMsg": 1e40, "type": "file", "msg": "<b>sem anexos</b>"}
    ])";
    const QList<SMensagemChat> ms = lerMensagensChatPaciente(lerPaginaChat(corpo));
    ASSERT_EQ(ms.size(), 3);
    EXPECT_EQ(ms[0].idMsg, 0) << "out of range reads as 0";
    EXPECT_TRUE(ms[0].anexos.isEmpty()) << "a file message without attachments";
    EXPECT_EQ(ms[0].texto, "<b>sem anexos</b>") << "kept as data";
    EXPECT_EQ(ms[1].hora, "") << "not ISO 8601";
    EXPECT_TRUE(ms[1].anexos.isEmpty()) << "a text message ignores attachments";
    EXPECT_EQ(ms[2].hora, "05/03 14:07");
    EXPECT_TRUE(ms[2].minha);
    ASSERT_EQ(ms[2].anexos.size(), 2);
    EXPECT_EQ(ms[2].anexos[0].nomeArquivo, "a.png");
    EXPECT_EQ(ms[2].anexos[0].tamanho, 1200);
    EXPECT_EQ(ms[2].anexos[1].idAnexo, 0);
    EXPECT_EQ(ms[2].anexos[1].tamanho, -5);

    bool cortada = false;
    {
        AvisoEsperado aviso(QStringLiteral("cortada em 100"));
        EXPECT_EQ(lerPaginaChat(pagina(1, 150), &cortada).size(), kMaximoMensagensPagina);
    }
    EXPECT_TRUE(cortada);
    EXPECT_EQ(lerPaginaChat(pagina(1, 100), &cortada).size(), 100);
    EXPECT_FALSE(cortada);
    for (const char* lixo : {"", "{\"a\":1}", "[1,", "<html>"}) EXPECT_TRUE(lerPaginaChat(lixo).isEmpty()) << lixo;

    struct Caso {
        const char* corpo;
        qint32 id;
    } acessos[] = {{R"({"Id": 17, "Nome": "Ana"})", 17},
                   {R"({"Id": "17"})", 0},
                   {R"({"Id": 1e12})", 0},
                   {R"({"Nome": "x"})", 0},
                   {"[17]", 0},
                   {"garbage", 0}};
    for (const Caso& c : acessos) EXPECT_EQ(lerAcessoLogadoChat(c.corpo), c.id) << c.corpo;
}

TEST(ConversaChatDados, TheSocketAddressAndWhereItMayGo) {
    EXPECT_EQ(enderecoSocketChat("https://nuvem.example:8443/base", "ab-1", 41),
              "wss://nuvem.example:8443/base/ws/chat?uid=ab-1&id=41");
    EXPECT_EQ(enderecoSocketChat("http://127.0.0.1:5000", "ab-1", 7), "ws://127.0.0.1:5000/ws/chat?uid=ab-1&id=7");
    EXPECT_EQ(enderecoSocketChat("https://h", "a&id=1", 7), "wss://h/ws/chat?uid=a%26id%3D1&id=7")
        << "the uid cannot change the query";
    EXPECT_TRUE(enderecoSocketChatPermitido(QUrl("wss://nuvem.example/ws/chat")));
    EXPECT_TRUE(enderecoSocketChatPermitido(QUrl("ws://127.0.0.1:5000/ws/chat")));
    EXPECT_TRUE(enderecoSocketChatPermitido(QUrl("ws://localhost/ws/chat")));
    EXPECT_FALSE(enderecoSocketChatPermitido(QUrl("ws://nuvem.example/ws/chat")));
    EXPECT_FALSE(enderecoSocketChatPermitido(QUrl("ftp://127.0.0.1/")));
}

// Page order, merges and the unread count, each page answered by the test
// cloud and fetched by the window.
TEST_F(ConversaChat, PagesMergesAndTheUnreadCount) {
    abrirLogado();
    abrirLinha(1);
    const QString uid = uidLinha(1);
    ASSERT_TRUE(conversa().carregada);
    EXPECT_EQ(janela->idAcessoLogado(), kId);
    EXPECT_EQ(janela->findChild<QStackedWidget*>("abasPaciente")->currentIndex(), 0) << "on the DICOM tab";

    struct Caso {
        const char* nome;
        QByteArray antes;  ///< page 0 applied first (empty: none)
        QByteArray depois;
        QList<qint64> esperado;
    } casos[] = {
        {"30, 29, 28 held ascending", {}, pagina(28, 30), {28, 29, 30}},
        {"41..60 into 1..60", pagina(1, 60), pagina(41, 60, {}, "novo"), faixa(1, 60)},
        {"41..60 into 45..70", pagina(45, 70), pagina(41, 60), faixa(41, 60)},
        {"an empty page 0", pagina(1, 10), "[]", {}},
        {"not an array", pagina(1, 10), "{\"x\":1}", {}},
    };
    for (const Caso& c : casos) {
        pagina0(uid, "[]");
        ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
        if (!c.antes.isEmpty()) {
            pagina0(uid, c.antes);
            ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente()) << c.nome;
        }
        pagina0(uid, c.depois);
        ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente()) << c.nome;
        EXPECT_EQ(ids(conversa().mensagens), c.esperado) << c.nome;
    }
    // 1..40 kept from before, 41..60 taken from the new page.
    pagina0(uid, "[]");
    janela->carregarUltimaPaginaChatPaciente();
    pagina0(uid, pagina(1, 60));
    janela->carregarUltimaPaginaChatPaciente();
    pagina0(uid, pagina(41, 60, {}, "novo"));
    janela->carregarUltimaPaginaChatPaciente();
    EXPECT_EQ(conversa().mensagens[39].texto, "m40");
    EXPECT_EQ(conversa().mensagens[40].texto, "novo41");

    // The Chat tab hidden and 50 read: others' 51 and 52 and an own 53, on
    // an appointment of its own.
    voltar();
    abrirLinha(2);
    const QString uid2 = uidLinha(2);
    pagina0(uid2, pagina(1, 50));
    janela->carregarUltimaPaginaChatPaciente();
    EXPECT_EQ(conversa().naoLidas, 50);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    EXPECT_EQ(conversa().naoLidas, 0);
    EXPECT_EQ(conversa().maiorIdLido, 50);
    EXPECT_EQ(conversa().maiorIdVisto, 50);
    EXPECT_TRUE(badge()->isHidden());
    QTest::mouseClick(filho<QPushButton>("btnAbaDicom"), Qt::LeftButton);
    pagina0(uid2, pagina(34, 53, {53}));
    janela->carregarUltimaPaginaChatPaciente();
    EXPECT_EQ(conversa().naoLidas, 2);
    EXPECT_EQ(conversa().maiorIdLido, 53);
    EXPECT_EQ(conversa().maiorIdVisto, 50) << "not seen while the tab is hidden";
    EXPECT_TRUE(badge()->isVisible());
    EXPECT_EQ(badge()->text(), "2");
    // The same page again adds nothing.
    janela->carregarUltimaPaginaChatPaciente();
    EXPECT_EQ(conversa().naoLidas, 2);
}

TEST_F(ConversaChat, ANestedFetchIsCollapsedAndAFailedOneIsFollowedByExactlyOneMore) {
    abrirLogado();
    abrirLinha(1);
    const QByteArray caminho = caminhoPagina(uidLinha(1), 0);
    RespostaRoteiro lenta = RespostaRoteiro::json(500, "{\"Message\":\"Falhou.\"}");
    lenta.atrasoInicioMs = 400;
    nuvem->http().roteiro(caminho, lenta);
    const int antes = pedidos(caminho);
    bool aninhada = true;
    QTimer::singleShot(100, janela, [&] {
        aninhada = janela->carregarUltimaPaginaChatPaciente();
        EXPECT_TRUE(janela->recargaPendente());
    });
    EXPECT_FALSE(janela->carregarUltimaPaginaChatPaciente());
    EXPECT_FALSE(aninhada) << "the nested request sent nothing";
    EXPECT_EQ(pedidos(caminho), antes + 1);
    EXPECT_EQ(filho<QLabel>("lblStatusChatPaciente")->text(), "Falhou.");
    esperarAte([&] { return pedidos(caminho) == antes + 2 && !janela->carregandoUltimaPagina(); }, 3000);
    rodarPor(600);
    EXPECT_EQ(pedidos(caminho), antes + 2) << "exactly one more after the failure";
    EXPECT_FALSE(janela->recargaPendente());
}

// A loading step entered while another one waits below it on the stack
// returns at once (waiting for it could only run out the wait); a switch of
// appointment meanwhile leaves the new one to its own load.
TEST_F(ConversaChat, ANestedLoadingStepReturnsAtOnceAndASwitchLoadsTheNewOne) {
    abrirLogado();
    for (int linha : {1, 2}) {
        RespostaRoteiro lenta = RespostaRoteiro::json(200, pagina(1, linha * 3));
        lenta.atrasoInicioMs = 400;
        nuvem->http().roteiro(caminhoPagina(uidLinha(linha), 0), lenta);
    }
    abrirLinha(1, false);
    bool clicado = false;
    bool outraAindaCarregando = false;
    QTimer::singleShot(150, janela, [&] {
        QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        clicado = true;
        outraAindaCarregando = conversa().carregando;
    });
    ASSERT_TRUE(esperarAte([&] { return conversa().carregada; }, 5000));
    EXPECT_TRUE(clicado);
    EXPECT_TRUE(outraAindaCarregando) << "the nested step returned while the one below it still waited";
    EXPECT_EQ(ids(conversa().mensagens), faixa(1, 3));

    // Away to appointment 2 while appointment 1's load waits.
    voltar();
    conversasChatPorAtendimento().clear();
    abrirLinha(1, false);
    QTimer::singleShot(150, janela, [&] {
        janela->abrirTelaPacienteNoChat(uidLinha(2), 7, 3, QStringLiteral("Elisa Rocha 3"), QString());
    });
    esperarAte([&] { return janela->uidAtendimentoAtual() == uidLinha(2) && conversa().carregada; }, 5000);
    EXPECT_EQ(janela->uidAtendimentoAtual(), uidLinha(2));
    EXPECT_TRUE(conversa().carregada);
    EXPECT_EQ(ids(conversa().mensagens), faixa(1, 6)) << "appointment 2's own page";
}

TEST_F(ConversaChat, OlderPagesOfTwentySevenAndNone) {
    abrirLogado();
    abrirLinha(1);
    const QString uid = uidLinha(1);
    pagina0(uid, pagina(101, 120));
    janela->carregarUltimaPaginaChatPaciente();
    nuvem->http().roteiro(caminhoPagina(uid, 1), RespostaRoteiro::json(200, pagina(81, 100)));
    nuvem->http().roteiro(caminhoPagina(uid, 2), RespostaRoteiro::json(200, pagina(74, 80)));
    janela->carregarPaginaAntigaChatPaciente();
    EXPECT_EQ(conversa().proximaPagina, 2);
    EXPECT_FALSE(conversa().todasCarregadas);
    EXPECT_EQ(ids(conversa().mensagens), faixa(81, 120));
    EXPECT_EQ(janela->findChildren<QWidget*>(QStringLiteral("linhaMensagemChatPaciente")).size(), 40)
        << "the older page drawn above the newest";
    janela->carregarPaginaAntigaChatPaciente();
    EXPECT_EQ(conversa().proximaPagina, 3);
    EXPECT_TRUE(conversa().todasCarregadas);
    EXPECT_EQ(ids(conversa().mensagens), faixa(74, 120));
    const int pedidosAntes = pedidos(caminhoPagina(uid, 3));
    janela->carregarPaginaAntigaChatPaciente();
    EXPECT_EQ(pedidos(caminhoPagina(uid, 3)), pedidosAntes) << "complete: nothing asked";

    voltar();
    abrirLinha(2);
    nuvem->http().roteiro(caminhoPagina(uidLinha(2), 1), RespostaRoteiro::json(200, "[]"));
    janela->carregarPaginaAntigaChatPaciente();
    EXPECT_TRUE(conversa().todasCarregadas);
    EXPECT_EQ(conversa().proximaPagina, 1) << "an empty page does not advance";
    EXPECT_FALSE(conversa().carregandoAntigas);
}

// 40 held, away and back: 15 held, page 0 fetched again; from the process's
// map and, in a new process (the map empty), from the account's cache.
TEST_F(ConversaChat, ComingBackHoldsTheFifteenNewestAndFetchesPageZeroAgain) {
    abrirLogado();
    abrirLinha(1);
    const QString uid = uidLinha(1);
    pagina0(uid, pagina(1, 40));
    janela->carregarUltimaPaginaChatPaciente();
    nuvem->http().roteiro(caminhoPagina(uid, 1), RespostaRoteiro::json(200, pagina(0, 0)));
    ASSERT_EQ(conversa().mensagens.size(), 40);
    SEstadoConversaChat cache;
    ASSERT_TRUE(janela->bancoChat().carregarConversa(uid, cache));
    EXPECT_EQ(ids(cache.mensagens), faixa(26, 40)) << "the cache keeps only the 15 newest";
    EXPECT_EQ(cache.proximaPagina, 1);
    for (const char* origem : {"map", "cache"}) {
        voltar();
        abrirLinha(2);
        voltar();
        if (QLatin1String(origem) == QLatin1String("cache")) {
            conversasChatPorAtendimento().clear();
            conversasChatAparadas().clear();
        } else {
            ASSERT_TRUE(conversasChatPorAtendimento().contains(uid));
            EXPECT_EQ(conversasChatPorAtendimento().value(uid).mensagens.size(), 15) << "the map keeps 15 too";
        }
        const int antes = pedidos(caminhoPagina(uid, 0));
        abrirLinha(1, false);
        EXPECT_EQ(ids(conversa().mensagens), faixa(26, 40)) << origem;
        EXPECT_EQ(conversa().proximaPagina, 1) << origem;
        EXPECT_FALSE(conversa().todasCarregadas) << origem;
        EXPECT_FALSE(conversa().carregada) << origem;
        EXPECT_TRUE(esperarAte([&] { return conversa().carregada; }, 5000)) << origem;
        EXPECT_EQ(pedidos(caminhoPagina(uid, 0)), antes + 1) << origem;
        EXPECT_EQ(conversa().mensagens.size(), 40) << origem;
    }
    // A conversation of 15 or fewer comes back from the map as it was,
    // without a fetch.
    pagina0(uid, pagina(1, 10));
    janela->carregarUltimaPaginaChatPaciente();
    voltar();
    abrirLinha(2);
    voltar();
    const int antes = pedidos(caminhoPagina(uid, 0));
    abrirLinha(1, false);
    EXPECT_TRUE(conversa().carregada);
    rodarPor(200);
    EXPECT_EQ(pedidos(caminhoPagina(uid, 0)), antes);
}

TEST_F(ConversaChat, SignOutEmptiesTheMapAndSeenTouchesOnlyCountedNotifications) {
    abrirLogado();
    abrirLinha(1);
    const QString uid = uidLinha(1);
    pagina0(uid, pagina(1, 5));
    janela->carregarUltimaPaginaChatPaciente();
    voltar();
    abrirLinha(2);
    ASSERT_TRUE(conversasChatPorAtendimento().contains(uid));
    // Seen: an appointment without an entry, or with 0, leaves the map as
    // it is; with a count it is removed.
    janela->naoLidasPorUid() = {{uidLinha(5), 3}};
    janela->marcarConversaChatPacienteComoVista();
    EXPECT_EQ(janela->naoLidasPorUid(), (QHash<QString, int>{{uidLinha(5), 3}}));
    janela->naoLidasPorUid().insert(uidLinha(2), 0);
    janela->registrarVistoChatPaciente(99);
    EXPECT_EQ(janela->naoLidasPorUid().value(uidLinha(2), -1), 0);
    janela->naoLidasPorUid().insert(uidLinha(2), 4);
    janela->registrarVistoChatPaciente(100);
    EXPECT_FALSE(janela->naoLidasPorUid().contains(uidLinha(2)));
    EXPECT_TRUE(janela->naoLidasPorUid().contains(uidLinha(5)));
    EXPECT_EQ(conversa().maiorIdVisto, 100);

    const int geracao = janela->geracaoConversa();
    janela->deslogar();
    EXPECT_TRUE(conversasChatPorAtendimento().isEmpty());
    EXPECT_EQ(janela->idAcessoLogado(), -1);
    EXPECT_GT(janela->geracaoConversa(), geracao);
    EXPECT_EQ(conversa().maiorIdVisto, 0);
    EXPECT_FALSE(conversa().carregada);
}

TEST_F(ConversaChat, AGarbageAccessIdLeavesZeroSendsNothingAndIsAskedAgain) {
    const QByteArray acesso = "/api/v1/Chat/PostAcessoLogado";
    nuvem->falhar(acesso, FalhaNuvem::Html);
    abrirLogado();
    abrirLinha(1, false);
    esperarAte([&] { return pedidos(acesso) >= 1 && !conversa().carregando; }, 5000);
    EXPECT_EQ(janela->idAcessoLogado(), 0);
    EXPECT_FALSE(conversa().carregada);
    janela->pollChatPaciente();
    janela->carregarPaginaAntigaChatPaciente();
    EXPECT_FALSE(janela->carregarUltimaPaginaChatPaciente());
    EXPECT_FALSE(janela->pollEmAndamento());
    for (const PedidoHttp& p : nuvem->pedidos())
        EXPECT_FALSE(p.alvo.startsWith("/api/v1/Chat/ListGroupMessage")) << p.alvo.constData();
    nuvem->falhar(acesso, FalhaNuvem::Nenhuma);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    EXPECT_EQ(pedidos(acesso), 2) << "the next loading step asked again";
    EXPECT_EQ(janela->idAcessoLogado(), kId);
    EXPECT_TRUE(conversa().carregada);
}

// The socket opens with the Chat tab; presence fills the online list; every
// other frame is one page-0 fetch.
TEST_F(ConversaChat, PresenceAndChangeNoticesOnTheSocket) {
    abrirLogado();
    abrirLinha(1);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return socketConectado(); }, 5000));
    ASSERT_EQ(nuvem->pedidos("/ws/chat").size(), 1);
    EXPECT_EQ(nuvem->pedidos("/ws/chat")[0].alvo, "/ws/chat?uid=" + uidLinha(1).toUtf8() + "&id=41");
    nuvem->http().enviarWebSocket("/ws/chat",
                                  R"({"type":"presence","users":[{"id":41,"nome":"Ana"},{"id":42,"nome":"Bruno"}]})");
    ASSERT_TRUE(esperarAte([&] { return janela->usuariosOnlineChat().size() == 2; }, 3000));
    EXPECT_EQ(janela->usuariosOnlineChat()[1], qMakePair(qint32(42), QStringLiteral("Bruno")));
    QWidget* painel = filho<QWidget>("painelPresencaChatPaciente");
    EXPECT_TRUE(painel->isVisibleTo(janela));
    EXPECT_EQ(painel->findChildren<QWidget*>("chipPresencaChatPaciente").size(), 2);
    EXPECT_EQ(painel->findChild<QLabel*>("rotuloPresencaChatPaciente")->text(), QStringLiteral("● 2 online"));
    nuvem->http().enviarWebSocket("/ws/chat", R"({"type":"presence","users":[]})");
    ASSERT_TRUE(esperarAte([&] { return janela->usuariosOnlineChat().isEmpty(); }, 3000));
    EXPECT_FALSE(painel->isVisibleTo(janela));
    EXPECT_TRUE(painel->findChildren<QWidget*>("chipPresencaChatPaciente").isEmpty());

    const QByteArray caminho = caminhoPagina(uidLinha(1), 0);
    for (const QByteArray& quadro :
         {QByteArray(R"({"type":"message"})"), QByteArray(R"({"uid":"x"})"), QByteArray("not json at all")}) {
        const int antes = pedidos(caminho);
        nuvem->http().enviarWebSocket("/ws/chat", quadro);
        EXPECT_TRUE(esperarAte([&] { return pedidos(caminho) == antes + 1; }, 3000)) << quadro.constData();
        rodarPor(150);
        EXPECT_EQ(pedidos(caminho), antes + 1) << quadro.constData();
    }
    // Back closes the socket.
    voltar();
    EXPECT_TRUE(esperarAte([&] { return !socketConectado(); }, 3000));
}

TEST_F(ConversaChat, HostileFramesAreRefusedOrCollapsed) {
    abrirLogado();
    abrirLinha(1);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return socketConectado(); }, 5000));
    const QByteArray caminho = caminhoPagina(uidLinha(1), 0);
    RespostaRoteiro lenta = RespostaRoteiro::json(200, pagina(1, 3));
    lenta.atrasoInicioMs = 20;
    nuvem->http().roteiro(caminho, lenta);
    const int antes = pedidos(caminho);
    for (int i = 0; i < 1000; ++i) nuvem->http().enviarWebSocket("/ws/chat", R"({"type":"message"})");
    esperarAte([&] { return !janela->carregandoUltimaPagina() && pedidos(caminho) > antes; }, 5000);
    rodarPor(500);
    esperarAte([&] { return !janela->carregandoUltimaPagina(); }, 5000);
    const int enviados = pedidos(caminho) - antes;
    std::printf("[ burst ] 1000 frames gave %d page-0 requests\n", enviados);
    EXPECT_GE(enviados, 1);
    EXPECT_LT(enviados, 100) << "far fewer requests than frames";
    EXPECT_EQ(nuvem->http().maximoSimultaneos(), 1) << "one fetch at a time";
    EXPECT_EQ(ids(conversa().mensagens), (QList<qint64>{1, 2, 3}));

    // A 2 MiB frame is refused and the socket closed, nothing fetched.
    const int antesGrande = pedidos(caminho);
    nuvem->http().enviarWebSocket("/ws/chat", QByteArray(2 * 1024 * 1024, 'x'));
    EXPECT_TRUE(esperarAte([&] { return !socketConectado(); }, 5000));
    rodarPor(200);
    EXPECT_EQ(pedidos(caminho), antesGrande);
    EXPECT_TRUE(janela->usuariosOnlineChat().isEmpty());
}

TEST_F(ConversaChat, ThePollsCollapseDropsAndAbort) {
    abrirLogado();
    abrirLinha(1);
    const QString uid = uidLinha(1);
    const QByteArray caminho = caminhoPagina(uid, 0);
    RespostaRoteiro lenta = RespostaRoteiro::json(200, pagina(1, 2));
    lenta.atrasoInicioMs = 300;
    nuvem->http().roteiro(caminho, lenta);

    // A tick during a page-0 fetch: one poll right after it.
    int antes = pedidos(caminho);
    QTimer::singleShot(100, janela, [&] { janela->pollChatPaciente(); });
    ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
    EXPECT_TRUE(esperarAte([&] { return pedidos(caminho) == antes + 2; }, 3000));
    esperarAte([&] { return !janela->pollEmAndamento(); }, 3000);
    rodarPor(400);
    EXPECT_EQ(pedidos(caminho), antes + 2);

    // A tick during a poll: one poll right after it.
    antes = pedidos(caminho);
    janela->pollChatPaciente();
    ASSERT_TRUE(janela->pollEmAndamento());
    janela->pollChatPaciente();
    janela->pollChatPaciente();
    EXPECT_TRUE(janela->pollPendente());
    EXPECT_TRUE(esperarAte([&] { return pedidos(caminho) == antes + 2; }, 3000));
    esperarAte([&] { return !janela->pollEmAndamento(); }, 3000);
    rodarPor(400);
    EXPECT_EQ(pedidos(caminho), antes + 2);

    // Back aborts an outstanding poll; off the patient screen none starts.
    nuvem->http().roteiro(caminho, [&] {
        RespostaRoteiro r = RespostaRoteiro::json(200, pagina(1, 9));
        r.atrasoInicioMs = 500;
        return r;
    }());
    janela->pollChatPaciente();
    ASSERT_TRUE(janela->pollEmAndamento());
    voltar();
    EXPECT_FALSE(janela->pollEmAndamento()) << "Back aborted it";
    janela->pollChatPaciente();
    EXPECT_FALSE(janela->pollEmAndamento()) << "not on the patient screen";

    // A poll answer that comes after a switch of appointment is dropped,
    // even when the user came back to the same appointment meanwhile.
    abrirLinha(1);
    ASSERT_EQ(ids(conversa().mensagens), (QList<qint64>{1, 2}));
    janela->pollChatPaciente();
    ASSERT_TRUE(janela->pollEmAndamento());
    janela->abrirTelaPacienteNoChat(uidLinha(2), 7, 3, QStringLiteral("Outro"), QString());
    janela->abrirTelaPacienteNoChat(uid, 7, 2, QStringLiteral("Diego Alves 2"), QString());
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid);
    ASSERT_TRUE(esperarAte([&] { return !janela->pollEmAndamento(); }, 3000));
    rodarPor(100);
    EXPECT_EQ(ids(conversa().mensagens), (QList<qint64>{1, 2})) << "the late answer was dropped";
}

// The construction step makes every timer and socket and starts none; the
// poll's failures and its pause while the window moves.
TEST_F(ConversaChat, TheConstructionStepAndThePollsFailuresAndPause) {
    temposNuvem().abortoPollChatMs = 300;
    // A background window: made, never shown nor signed in.
    {
        CfrmProcessosWorkstation fundo(nullptr, 0, true);
        struct Temporizador {
            const char* nome;
            int ms;
            bool unico;
        } temporizadores[] = {{"timerPollChat", 600000, false},
                              {"timerNotificacoes", 60000, false},
                              {"timerGravacaoChat", 1000, false},
                              {"timerReconexaoNotificacoes", 10000, true}};
        for (const Temporizador& t : temporizadores) {
            auto* q = fundo.findChild<QTimer*>(QLatin1String(t.nome));
            ASSERT_NE(q, nullptr) << t.nome;
            EXPECT_EQ(q->interval(), t.ms) << t.nome;
            EXPECT_EQ(q->isSingleShot(), t.unico) << t.nome;
        }
        EXPECT_FALSE(fundo.timerPollChat()->isActive());
        EXPECT_FALSE(fundo.timerNotificacoes()->isActive()) << "nothing started";
        for (QWebSocket* s : {fundo.socketChatPaciente(), fundo.socketNotificacoes()}) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->state(), QAbstractSocket::UnconnectedState);
            EXPECT_EQ(s->version(), QWebSocketProtocol::Version13);
            EXPECT_TRUE(s->origin().isEmpty());
            EXPECT_EQ(s->maxAllowedIncomingMessageSize(), quint64(kMaximoQuadroSocketChat));
        }
    }
    EXPECT_TRUE(nuvem->pedidos("/ws/chat").isEmpty());
    abrirLogado();

    abrirLinha(1);
    EXPECT_TRUE(janela->timerPollChat()->isActive()) << "the patient screen starts the poll";
    const QString uid = uidLinha(1);
    pagina0(uid, pagina(1, 4));
    janela->carregarUltimaPaginaChatPaciente();
    // A poll that never answers is aborted after the (scaled) 20 s.
    nuvem->http().roteiro(caminhoPagina(uid, 0), RespostaRoteiro::mudo());
    janela->pollChatPaciente();
    ASSERT_TRUE(janela->pollEmAndamento());
    EXPECT_TRUE(esperarAte([&] { return !janela->pollEmAndamento(); }, 3000));
    EXPECT_EQ(filho<QLabel>("lblStatusChatPaciente")->text(), "Falha ao atualizar a conversa.");
    EXPECT_EQ(ids(conversa().mensagens), faixa(1, 4)) << "held messages unchanged";
    // A 500 likewise.
    nuvem->http().roteiro(caminhoPagina(uid, 0), RespostaRoteiro::json(500, "{\"Message\":\"x\"}"));
    filho<QLabel>("lblStatusChatPaciente")->clear();
    janela->pollChatPaciente();
    EXPECT_TRUE(esperarAte([&] { return !janela->pollEmAndamento(); }, 3000));
    EXPECT_EQ(filho<QLabel>("lblStatusChatPaciente")->text(), "Falha ao atualizar a conversa.");

    // During a move the poll waits and runs when the move ends.
    pagina0(uid, pagina(1, 6));
    const int antes = pedidos(caminhoPagina(uid, 0));
    janela->inicioMovimentoJanela();
    janela->pollChatPaciente();
    EXPECT_TRUE(janela->pollPendente());
    EXPECT_FALSE(janela->carregarUltimaPaginaChatPaciente()) << "no fetch while moving";
    rodarPor(100);
    EXPECT_EQ(pedidos(caminhoPagina(uid, 0)), antes);
    janela->fimMovimentoJanela();
    EXPECT_TRUE(esperarAte([&] { return conversa().mensagens.size() == 6; }, 3000));
    EXPECT_EQ(pedidos(caminhoPagina(uid, 0)), antes + 1);

    // A failed access id request shows the server's text; the chat stays
    // silent on the network.
    janela->deslogar();
    nuvem->falhar("/api/v1/Chat/PostAcessoLogado", FalhaNuvem::Erro500Message, QStringLiteral("Chat fora do ar."));
    filho<QLineEdit>("txtUsuario")->setText(kEmail);
    filho<QLineEdit>("txtSenha")->setText(kSenha);
    QTest::keyClick(filho<QLineEdit>("txtSenha"), Qt::Key_Return);
    ASSERT_TRUE(nuvemLogada());
    abrirLinha(2, false);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    EXPECT_EQ(filho<QLabel>("lblStatusChatPaciente")->text(), "Chat fora do ar.");
    EXPECT_EQ(janela->idAcessoLogado(), -1);
}

// With the socket refused the poll carries the conversation: a message
// posted on the server appears within one (scaled) poll period.
TEST_F(ConversaChat, WithTheSocketRefusedAMessageArrivesWithinOnePoll) {
    temposNuvem().pollChatMs = 400;
    nuvem->http().recusarWebSocket("/ws/chat");
    abrirLogado();
    abrirLinha(1);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    EXPECT_TRUE(esperarAte([&] { return filho<QLabel>("lblStatusChatPaciente")->isVisible(); }, 5000));
    EXPECT_TRUE(
        filho<QLabel>("lblStatusChatPaciente")->text().startsWith(QString::fromUtf8("Tempo real indisponível (")))
        << filho<QLabel>("lblStatusChatPaciente")->text().toStdString();
    EXPECT_FALSE(socketConectado());
    EXPECT_EQ(janela->timerPollChat()->interval(), 400);
    const int antes = pedidos(caminhoPagina(uidLinha(1), 0));
    nuvem->publicarMensagemChat(uidLinha(1), QStringLiteral("primeiro@clinica.test"), QStringLiteral("olá"));
    ASSERT_TRUE(esperarAte([&] { return conversa().mensagens.size() == 1; }, 10000));
    // Counted in polls, not in time: the poll in flight at the post may
    // have read the conversation just before it, and the next one brings it.
    EXPECT_LE(pedidos(caminhoPagina(uidLinha(1), 0)), antes + 2) << "within one poll";
    EXPECT_EQ(conversa().mensagens[0].texto, QString::fromUtf8("olá"));
    EXPECT_FALSE(conversa().mensagens[0].minha);
}

// As a user: an appointment opened from the list on its DICOM tab; another
// user posts through the test cloud over TLS; the Chat tab's badge rises at
// once with the socket up, and within one scaled poll with it down.
TEST_F(ConversaChat, EndToEndAPostedMessageRaisesTheChatBadge) {
    temposNuvem().pollChatMs = 500;
    abrirLogado();
    abrirLinha(3);
    ASSERT_EQ(janela->findChild<QStackedWidget*>("abasPaciente")->currentIndex(), 0);
    // The prefetch loaded page 0 and opened the socket.
    ASSERT_TRUE(esperarAte([&] { return socketConectado(); }, 5000));
    EXPECT_TRUE(badge()->isHidden());

    QNetworkAccessManager* rede = novoGerenciadorRede(janela);
    const auto postar = [&](const QString& texto) {
        QNetworkRequest pedido(QUrl(nuvem->base() + QStringLiteral("/api/v1/Chat/PostEnviaMensagemGrupo")));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QNetworkReply* r = rede->post(pedido, QJsonDocument(QJsonObject{{"email", "primeiro@clinica.test"},
                                                                        {"senha", "senha-provisoria"},
                                                                        {"uid", uidLinha(3)},
                                                                        {"mensagem", texto}})
                                                  .toJson());
        esperarAte([&] { return r->isFinished(); }, 5000);
        EXPECT_EQ(r->error(), QNetworkReply::NoError);
        r->deleteLater();
    };
    // Without a poll tick only the socket can bring it.
    janela->timerPollChat()->stop();
    postar(QStringLiteral("Pode olhar o canal?"));
    ASSERT_TRUE(esperarAte([&] { return badge()->isVisible(); }, 3000));
    EXPECT_EQ(badge()->text(), "1");
    janela->timerPollChat()->start();
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pasta);
    EXPECT_TRUE(janela->grab().toImage().save(pasta + QStringLiteral("/chat-badge-socket.png")));
    const QImage img = badge()->grab().toImage();
    EXPECT_EQ(QColor(img.pixel(img.width() / 2, 2)).red() > 180, true) << "the badge is red";

    // The socket down (refused from now on): the poll brings the next one.
    nuvem->http().recusarWebSocket("/ws/chat");
    janela->socketChatPaciente()->abort();
    ASSERT_TRUE(esperarAte([&] { return !socketConectado(); }, 3000));
    EXPECT_EQ(janela->timerPollChat()->interval(), 500);
    const int antes = pedidos(caminhoPagina(uidLinha(3), 0));
    postar(QStringLiteral("Segunda mensagem"));
    ASSERT_TRUE(esperarAte([&] { return badge()->text() == "2"; }, 10000));
    // As above, in polls: the one in flight at the post, then the next.
    EXPECT_LE(pedidos(caminhoPagina(uidLinha(3), 0)), antes + 2) << "within one poll period and its request";
    EXPECT_TRUE(badge()->isVisible());
    EXPECT_TRUE(janela->grab().toImage().save(pasta + QStringLiteral("/chat-badge-poll.png")));

    // The Chat tab clears it.
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    EXPECT_TRUE(badge()->isHidden());
    EXPECT_EQ(conversa().naoLidas, 0);
    EXPECT_EQ(conversa().maiorIdVisto, conversa().mensagens.last().idMsg);
}

// ---- The chat page: the drawn thread, the composer, scrolling back ----

// Bubbles on their sides with their widths and colours, hostile text drawn
// literally, and the empty thread; in both languages.
TEST_F(ConversaChat, TheDrawnThreadSidesWidthsAndPlainText) {
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt-BR", "en"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        abrirLogado();
        abrirLinha(1, false);
        pagina0(uidLinha(1), "[]");
        QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return conversa().carregada; }, 5000));
        auto* vazio = janela->findChild<QLabel*>("rotuloVazioChatPaciente");
        ASSERT_NE(vazio, nullptr);
        EXPECT_EQ(vazio->text(), pt ? "Nenhuma mensagem ainda neste grupo." : "No messages in this group yet.");
        EXPECT_TRUE(linhasThread(janela).isEmpty());

        const QString hostil = QStringLiteral("<b>x</b><img src=\"file:///etc/passwd\"><a href=\"http://h\">l</a>");
        const QString longo = QStringLiteral(
            "Paciente com reabsorção radicular no 46, avaliar o canal mesial na reconstrução oblíqua antes do plano.");
        const QJsonArray a{
            QJsonObject{{"idMsg", 3}, {"owner", true}, {"name", "Eu"}, {"msg", "ok"}, {"date", "2026-12-28T10:02:00"}},
            QJsonObject{{"idMsg", 2}, {"owner", false}, {"name", hostil}, {"msg", hostil}, {"date", "x"}},
            QJsonObject{{"idMsg", 1},
                        {"owner", false},
                        {"name", "Dr. Outro"},
                        {"msg", longo},
                        {"date", "2026-12-28T10:00:00"}}};
        pagina0(uidLinha(1), QJsonDocument(a).toJson());
        ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
        rodarPor(50);
        EXPECT_EQ(janela->findChild<QLabel*>("rotuloVazioChatPaciente"), nullptr);
        const QList<QWidget*> ls = linhasEmOrdem(janela);
        ASSERT_EQ(ls.size(), 3);
        EXPECT_EQ(textoLinha(ls[0]), longo);
        EXPECT_EQ(textoLinha(ls[2]), "ok");

        auto* area = filho<QScrollArea>("scrollThreadChatPaciente");
        const int meio = area->viewport()->width() / 2;
        auto* minha = ls[2]->findChild<QLabel*>("bolhaTextoChatPaciente");
        EXPECT_GE(minha->width(), 56);
        EXPECT_LT(minha->width(), 100) << "just wide enough for one word";
        EXPECT_TRUE(minha->alignment() & Qt::AlignHCenter);
        EXPECT_GT(minha->mapTo(area->viewport(), QPoint(0, 0)).x(), meio) << "own messages on the right";
        EXPECT_EQ(ls[2]->findChild<QLabel*>("nomeMensagemChatPaciente"), nullptr);
        auto* outra = ls[0]->findChild<QLabel*>("bolhaTextoChatPaciente");
        EXPECT_GE(outra->width(), 200);
        EXPECT_LE(outra->width(), 420);
        EXPECT_GT(outra->height(), minha->height()) << "wrapped";
        EXPECT_LT(outra->mapTo(area->viewport(), QPoint(0, 0)).x(), meio) << "others' on the left";
        auto* nome = ls[0]->findChild<QLabel*>("nomeMensagemChatPaciente");
        ASSERT_NE(nome, nullptr);
        EXPECT_EQ(nome->text(), "Dr. Outro");
        EXPECT_LT(nome->mapTo(ls[0], QPoint(0, 0)).y(), outra->mapTo(ls[0], QPoint(0, 0)).y()) << "name above";

        // Markup stays text: the label shows the characters, not a bold x.
        auto* h = ls[1]->findChild<QLabel*>("bolhaTextoChatPaciente");
        EXPECT_EQ(h->text(), hostil);
        EXPECT_EQ(h->textFormat(), Qt::PlainText);
        EXPECT_EQ(ls[1]->findChild<QLabel*>("nomeMensagemChatPaciente")->textFormat(), Qt::PlainText);
        EXPECT_GT(h->width(), 200) << "all of the markup's characters are drawn";

        EXPECT_TRUE(perto(corNoCentro(minha), QColor(0x11, 0x88, 0xAD))) << corNoCentro(minha).name().toStdString();
        // The centre of a wrapped bubble may fall on a glyph: sample its
        // padding instead.
        const QImage io = outra->grab().toImage();
        EXPECT_TRUE(perto(QColor(io.pixel(io.width() / 2, 4)), QColor(0x2e, 0x2e, 0x2e)));
        EXPECT_TRUE(janela->grab().toImage().save(pasta + QStringLiteral("/chat-thread-%1.png").arg(pt ? "pt" : "en")));
        delete janela.data();
    }
}

// The composer, as the user uses it: type, press the real Send button; a
// blank line sends nothing; a failed send keeps the text.
TEST_F(ConversaChat, TypingAndSendingAMessageFromTheComposer) {
    const QString uid = uidLinha(1);
    nuvem->publicarMensagemChat(uid, QStringLiteral("primeiro@clinica.test"), QStringLiteral("Bom dia"),
                                QStringLiteral("2026-12-28T09:00:00"), false);
    abrirLogado();
    abrirLinha(1);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == 1; }, 5000));
    auto* linha = filho<QLineEdit>("editMensagemChat");
    auto* enviar = filho<QPushButton>("btnEnviarChat");
    const QByteArray rota = "/api/v1/Chat/PostEnviaMensagemGrupo";

    linha->setFocus();
    QTest::keyClicks(linha, QStringLiteral("   "));
    QTest::mouseClick(enviar, Qt::LeftButton);
    EXPECT_EQ(pedidos(rota), 0) << "blanks send nothing";
    EXPECT_EQ(linha->text(), "   ");

    linha->clear();
    QTest::keyClicks(linha, QStringLiteral("  Vou revisar o canal <b>hoje</b> "));
    QTest::mouseClick(enviar, Qt::LeftButton);
    ASSERT_EQ(pedidos(rota), 1);
    const QJsonObject corpo = ozra::plataforma::lerJson(nuvem->pedidos(rota)[0].corpo).object();
    EXPECT_EQ(corpo.value("mensagem").toString(), "Vou revisar o canal <b>hoje</b>");
    EXPECT_EQ(corpo.value("uid").toString(), uid);
    EXPECT_EQ(corpo.value("email").toString(), kEmail);
    EXPECT_EQ(nuvem->mensagensChat(uid), 2);
    EXPECT_TRUE(linha->text().isEmpty());
    EXPECT_TRUE(enviar->isEnabled());
    EXPECT_EQ(enviar->text(), "Enviar");
    ASSERT_TRUE(esperarAte(
        [&] { return textoLinha(linhasEmOrdem(janela).last()) == "Vou revisar o canal <b>hoje</b>"; }, 3000));
    const QList<QWidget*> ls = linhasEmOrdem(janela);
    ASSERT_EQ(ls.size(), 2);
    EXPECT_EQ(textoLinha(ls[1]), "Vou revisar o canal <b>hoje</b>");
    EXPECT_EQ(ls[1]->findChild<QLabel*>("nomeMensagemChatPaciente"), nullptr) << "own message";

    // Failing: the status label says why; the text and the composer stay.
    nuvem->falhar(rota, FalhaNuvem::Erro500Message, QStringLiteral("Grupo encerrado."));
    QTest::keyClicks(linha, QStringLiteral("segunda"));
    QTest::keyClick(linha, Qt::Key_Return);
    EXPECT_EQ(pedidos(rota), 2);
    EXPECT_EQ(linha->text(), "segunda");
    EXPECT_TRUE(linha->isEnabled());
    EXPECT_TRUE(enviar->isEnabled());
    auto* status = filho<QLabel>("lblStatusChatPaciente");
    EXPECT_TRUE(status->isVisibleTo(janela));
    EXPECT_EQ(status->text(), "Grupo encerrado.");
    EXPECT_EQ(nuvem->mensagensChat(uid), 2);
    EXPECT_TRUE(janela->grab().toImage().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-composer.png")));

    // While a send waits the composer is locked and says so; a silent
    // cloud ends in the time-out, the text kept.
    nuvem->falhar(rota, FalhaNuvem::Mudo);
    temposNuvem().envioChatMs = 400;
    bool travado = false;
    QString textoBotao;
    QTimer::singleShot(150, janela, [&] {
        travado = !linha->isEnabled() && !enviar->isEnabled();
        textoBotao = enviar->text();
        janela->grab().toImage().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-sending.png"));
    });
    QTest::mouseClick(enviar, Qt::LeftButton);
    EXPECT_TRUE(travado);
    EXPECT_EQ(textoBotao, "Enviando...");
    EXPECT_TRUE(enviar->isEnabled());
    EXPECT_EQ(enviar->text(), "Enviar");
    EXPECT_EQ(linha->text(), "segunda");
    EXPECT_FALSE(status->text().isEmpty());
    EXPECT_NE(status->text(), "Grupo encerrado.");
    nuvem->falhar(rota, FalhaNuvem::Nenhuma);
}

// A long conversation: scrolling to the top draws held rows first, then
// asks for older pages, the top message kept in place; never more than the
// bound of rows; back to the end draws the newest again; a poll with
// nothing new touches no row.
}  // namespace

void chatpaciente::ConversaChat::percorrerConversaLonga(int total) {
    const QString uid = uidLinha(1);
    // A step up draws 50 held rows, or asks for an older page, which may
    // take several steps to come.
    const int maxPassos = std::max(200, total / 10);
    for (int i = 1; i <= total; ++i)
        nuvem->publicarMensagemChat(uid, QStringLiteral("primeiro@clinica.test"), QStringLiteral("n%1").arg(i),
                                    QStringLiteral("2026-12-28T09:00:00"), false);
    abrirLogado();
    abrirLinha(1);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == 20; }, 5000));
    auto* area = filho<QScrollArea>("scrollThreadChatPaciente");
    QScrollBar* barra = area->verticalScrollBar();
    ASSERT_TRUE(esperarAte([&] { return barra->value() == barra->maximum() && barra->maximum() > 40; }, 3000))
        << "opened at the end";
    const QByteArray antiga = caminhoPagina(uid, 1);

    // A poll with nothing new: the same row widgets.
    const QList<QWidget*> antes = linhasThread(janela);
    ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
    rodarPor(20);
    EXPECT_EQ(linhasThread(janela), antes);

    int maiorContagem = 0;
    int passos = 0;
    while (textoLinha(linhasEmOrdem(janela).first()) != "n1" && passos++ < maxPassos) {
        // Dragged to the top: the first drawn row is there, and stays where
        // it is on screen while rows are drawn in above it.
        QPointer<QWidget> topo = linhasEmOrdem(janela).first();
        const QString textoTopo = textoLinha(topo);
        const int yNaTela = topo->y();
        barra->setValue(0);
        rodarPor(20);
        maiorContagem = qMax(maiorContagem, linhasThread(janela).size());
        ASSERT_LE(linhasThread(janela).size(), CfrmProcessosWorkstation::kLinhasDesenhadasChat);
        ASSERT_FALSE(topo.isNull()) << "the top row is kept while drawing above";
        EXPECT_EQ(textoLinha(topo), textoTopo);
        EXPECT_NEAR(topo->y() - barra->value(), yNaTela, 1) << "step " << passos;
    }
    EXPECT_EQ(textoLinha(linhasEmOrdem(janela).first()), "n1");
    EXPECT_EQ(maiorContagem, CfrmProcessosWorkstation::kLinhasDesenhadasChat);
    EXPECT_EQ(conversa().mensagens.size(), total) << "every page held";
    // A last page that was full says nothing of what lies before it: one
    // more step at the top asks, and the empty answer ends the paging.
    barra->setValue(0);
    EXPECT_TRUE(esperarAte([&] { return conversa().todasCarregadas; }, 5000));
    EXPECT_EQ(conversa().mensagens.size(), total);
    const int pedidosAntigas = pedidos(antiga);
    EXPECT_EQ(pedidosAntigas, 1);

    // Back down: the dropped rows are drawn again, up to the newest.
    passos = 0;
    while (textoLinha(linhasEmOrdem(janela).last()) != QStringLiteral("n%1").arg(total) && passos++ < maxPassos) {
        barra->setValue(barra->maximum());
        rodarPor(20);
        ASSERT_LE(linhasThread(janela).size(), CfrmProcessosWorkstation::kLinhasDesenhadasChat);
    }
    EXPECT_EQ(textoLinha(linhasEmOrdem(janela).last()), QStringLiteral("n%1").arg(total));
    EXPECT_EQ(pedidos(antiga), pedidosAntigas) << "held rows come back without a request";

    // Following the end again: a new message is drawn and followed.
    barra->setValue(barra->maximum());
    rodarPor(20);
    nuvem->publicarMensagemChat(uid, QStringLiteral("primeiro@clinica.test"), QStringLiteral("nova"),
                                QStringLiteral("2026-12-28T11:00:00"), false);
    ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
    ASSERT_TRUE(esperarAte([&] { return textoLinha(linhasEmOrdem(janela).last()) == "nova"; }, 3000));
    EXPECT_TRUE(esperarAte([&] { return barra->value() == barra->maximum(); }, 2000));
    EXPECT_LE(linhasThread(janela).size(), CfrmProcessosWorkstation::kLinhasDesenhadasChat);
}

namespace {

TEST_F(ConversaChat, ScrollingBackThroughALongConversationKeepsRowsBounded) {
    percorrerConversaLonga(450);
}

// Ten thousand held messages, as the chat benchmark holds them.
TEST_F(ConversaChat, TenThousandMessagesScrolledToTheFirstAndBackKeepRowsBounded) {
    percorrerConversaLonga(10000);
}

// Presence with avatars: one cached on disk shows at once, one comes from
// the cloud and is kept on disk, a failed one stays blank and is not asked
// for again; names are text.
TEST_F(ConversaChat, PresenceChipsAndTheirAvatars) {
    const QString pasta = caminhoDados(QStringLiteral("cache/avatares/"));
    QDir(pasta).removeRecursively();
    QDir().mkpath(pasta);
    QImage verde(32, 32, QImage::Format_RGB32);
    verde.fill(QColor(0, 200, 0));
    ASSERT_TRUE(verde.save(pasta + QStringLiteral("41.png")));
    QImage vermelho(40, 30, QImage::Format_RGB32);
    vermelho.fill(QColor(220, 0, 0));
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        vermelho.save(&b, "PNG");
    }
    nuvem->http().roteiroDinamico("/p/getFile.aspx", [png](const PedidoHttp& p) {
        return p.alvo.endsWith("user=42") ? RespostaRoteiro::texto(200, png, "image/png")
                                          : RespostaRoteiro::texto(404, "nada");
    });
    abrirLogado();
    abrirLinha(1);
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return socketConectado(); }, 5000));
    const QByteArray quadro =
        R"({"type":"presence","users":[{"id":41,"nome":"Ana"},{"id":42,"nome":"Bruno"},{"id":43,"nome":"<i>Caio</i>"}]})";
    nuvem->http().enviarWebSocket("/ws/chat", quadro);
    ASSERT_TRUE(esperarAte([&] { return janela->usuariosOnlineChat().size() == 3; }, 3000));
    QWidget* painel = filho<QWidget>("painelPresencaChatPaciente");
    EXPECT_EQ(painel->findChild<QLabel*>("rotuloPresencaChatPaciente")->text(), QStringLiteral("● 3 online"));
    QList<QWidget*> chips = painel->findChildren<QWidget*>("chipPresencaChatPaciente");
    ASSERT_EQ(chips.size(), 3);
    std::sort(chips.begin(), chips.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    const auto avatar = [&](int i) { return chips[i]->findChild<QLabel*>("avatarChatPaciente"); };
    ASSERT_TRUE(avatar(0)->pixmap() && !avatar(0)->pixmap()->isNull()) << "from the disk cache, at once";
    EXPECT_EQ(avatar(0)->pixmap()->toImage().pixelColor(10, 10), QColor(0, 200, 0));
    EXPECT_EQ(avatar(0)->pixmap()->toImage().pixelColor(0, 0).alpha(), 0) << "round as well";
    ASSERT_TRUE(esperarAte([&] { return avatar(1)->pixmap() && !avatar(1)->pixmap()->isNull(); }, 3000));
    const QImage a1 = avatar(1)->pixmap()->toImage();
    EXPECT_EQ(a1.size(), QSize(20, 20));
    EXPECT_EQ(a1.pixelColor(10, 10), QColor(220, 0, 0));
    EXPECT_EQ(a1.pixelColor(0, 0).alpha(), 0) << "round";
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("42.png")).isFile()) << "kept on disk";
    EXPECT_TRUE(!avatar(2)->pixmap() || avatar(2)->pixmap()->isNull());
    EXPECT_FALSE(QFileInfo(pasta + QStringLiteral("43.png")).exists());
    auto* nome = chips[2]->findChildren<QLabel*>().last();
    EXPECT_EQ(nome->text(), "<i>Caio</i>");
    EXPECT_EQ(nome->textFormat(), Qt::PlainText);
    EXPECT_TRUE(janela->grab().toImage().save(QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-presence.png")));

    const auto pedidosAvatar = [&](const char* fim) {
        int n = 0;
        for (const PedidoHttp& p : nuvem->pedidos("/p/getFile.aspx")) n += p.alvo.endsWith(fim);
        return n;
    };
    EXPECT_EQ(pedidosAvatar("user=43"), 1);
    EXPECT_EQ(pedidosAvatar("user=41"), 0);
    nuvem->http().enviarWebSocket("/ws/chat", quadro.left(quadro.size() - 2) + R"(,{"id":44,"nome":"D"}]})");
    ASSERT_TRUE(esperarAte([&] { return janela->usuariosOnlineChat().size() == 4; }, 3000));
    esperarAte([&] { return pedidosAvatar("user=44") == 1; }, 3000);
    rodarPor(50);
    EXPECT_EQ(pedidosAvatar("user=43"), 1) << "a failed avatar is not asked for again";
    EXPECT_EQ(pedidosAvatar("user=42"), 1) << "held in memory";
    QDir(pasta).removeRecursively();
}

/// Page 0 holding messages 1..`ate`: every third the reader's own, every
/// fourth long enough to wrap, a few with a sender's name that differs.
QByteArray paginaVariada(int ate) {
    QJsonArray a;
    for (int i = ate; i >= 1; --i) {
        const QString texto = i % 4 == 0 ? QStringLiteral(
                                               "Mensagem %1: avaliar a reabsorção radicular no 46 e o canal mesial na "
                                               "reconstrução oblíqua antes de fechar o plano do implante.")
                                               .arg(i)
                                         : QStringLiteral("m%1").arg(i);
        a.append(QJsonObject{{"idMsg", i},
                             {"owner", i % 3 == 0},
                             {"name", i % 5 == 0 ? "Dra. Ana Paula" : "Dr. Outro"},
                             {"msg", texto},
                             {"date", QStringLiteral("2026-12-28T10:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                             {"type", "text"}});
    }
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

/// What the user sees of the drawn thread: each row's place and each of its
/// labels' place, text and visibility, top first, and the thread's pixels.
struct ThreadVista {
    QStringList linhas;
    QImage imagem;
};

ThreadVista vistaDaThread(QWidget* janela) {
    ThreadVista v;
    for (QWidget* linha : linhasEmOrdem(janela)) {
        QString d = QStringLiteral("row %1,%2 %3x%4 %5")
                        .arg(linha->x())
                        .arg(linha->y())
                        .arg(linha->width())
                        .arg(linha->height())
                        .arg(linha->isVisible() ? "shown" : "hidden");
        for (QLabel* r : linha->findChildren<QLabel*>()) {
            const QRect g(r->mapTo(linha, QPoint(0, 0)), r->size());
            d += QStringLiteral(" | %1 %2,%3 %4x%5 %6 '%7'")
                     .arg(r->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(r->isVisible() ? "shown" : "hidden")
                     .arg(r->text());
        }
        v.linhas << d;
    }
    v.imagem = janela->findChild<QScrollArea*>(QStringLiteral("scrollThreadChatPaciente"))->grab().toImage();
    return v;
}

// The same 60 messages drawn three ways look the same, row by row and
// pixel by pixel: all drawn at once on the open Chat tab, drawn while the
// tab was hidden and shown by opening it, and drawn one at a time as each
// new message arrives (the path that shows one row, not a batch).
TEST_F(ConversaChat, AThreadDrawnAtOnceLooksAsOneDrawnRowByRow) {
    const QString uid = uidLinha(1);
    const int total = 60;
    QList<ThreadVista> vistas;
    for (const char* modo : {"at once", "while hidden", "row by row"}) {
        SCOPED_TRACE(modo);
        const QLatin1String m(modo);
        conversasChatPorAtendimento().clear();
        QDir(caminhoDados(QStringLiteral("cache/chat/"))).removeRecursively();
        abrirLogado();
        if (m == QLatin1String("while hidden")) {
            pagina0(uid, paginaVariada(total));
            abrirLinha(1);
            ASSERT_EQ(conversa().mensagens.size(), total);
            QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        } else {
            pagina0(uid, "[]");
            abrirLinha(1);
            QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
            ASSERT_TRUE(esperarAte([&] { return conversa().carregada; }, 5000));
            for (int ate = m == QLatin1String("at once") ? total : 1; ate <= total; ++ate) {
                pagina0(uid, paginaVariada(ate));
                ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
                QCoreApplication::processEvents();
            }
        }
        ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == total; }, 5000));
        QScrollBar* barra = filho<QScrollArea>("scrollThreadChatPaciente")->verticalScrollBar();
        ASSERT_TRUE(esperarAte([&] { return barra->maximum() > 0 && barra->value() == barra->maximum(); }, 3000))
            << "at the end";
        rodarPor(30);
        vistas << vistaDaThread(janela);
        EXPECT_TRUE(vistas.last().imagem.save(
            QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/chat-thread-%1.png").arg(QString(m).replace(' ', '-'))));
        delete janela.data();
    }
    ASSERT_EQ(vistas.size(), 3);
    ASSERT_EQ(vistas[0].linhas.size(), total);
    for (const QString& d : vistas[0].linhas) EXPECT_FALSE(d.contains(QLatin1String("hidden"))) << d.toStdString();
    for (int v = 1; v < vistas.size(); ++v) {
        ASSERT_EQ(vistas[v].linhas.size(), total);
        for (int i = 0; i < total; ++i)
            EXPECT_EQ(vistas[v].linhas[i], vistas[0].linhas[i]) << "view " << v << ", row " << i;
        EXPECT_EQ(vistas[v].imagem, vistas[0].imagem) << "view " << v;
    }
}

// A reader within 4 px of the end follows a new message; one further up
// keeps the place.
TEST_F(ConversaChat, ANewMessageIsFollowedOnlyFromTheEnd) {
    abrirLogado();
    abrirLinha(1, false);
    const QString uid = uidLinha(1);
    pagina0(uid, pagina(1, 40));
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == 40; }, 5000));
    QScrollBar* barra = filho<QScrollArea>("scrollThreadChatPaciente")->verticalScrollBar();
    ASSERT_TRUE(esperarAte([&] { return barra->maximum() > 200 && barra->value() == barra->maximum(); }, 3000));

    barra->setValue(barra->maximum() - 2);
    int maximoAntes = barra->maximum();
    pagina0(uid, pagina(1, 41));
    ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
    ASSERT_TRUE(esperarAte([&] { return barra->maximum() > maximoAntes; }, 3000));
    rodarPor(20);
    EXPECT_EQ(barra->value(), barra->maximum()) << "2 px above the end: follows";

    barra->setValue(barra->maximum() - 100);
    const int lugar = barra->value();
    maximoAntes = barra->maximum();
    pagina0(uid, pagina(1, 42));
    ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
    ASSERT_TRUE(esperarAte([&] { return barra->maximum() > maximoAntes; }, 3000));
    rodarPor(20);
    EXPECT_EQ(barra->value(), lugar) << "100 px above the end: stays";
    EXPECT_EQ(linhasThread(janela).size(), 42);
}

// ---- Attachments: the Attach menu, the pending chips, the multipart send ----

// The send table: blanks alone send nothing; blanks with two files send no
// caption; a file gone from disk is left out, the others keep their part
// names, and the user is told which; the same file chosen twice goes twice;
// the 20 MB bound is inclusive and the refused file is named; the remove
// badge takes a chip away.
TEST_F(AnexosChat, ThePendingFilesGoAsOneMultipartMessage) {
    abrirChat();
    auto* linha = filho<QLineEdit>("editMensagemChat");
    auto* barra = filho<QWidget>("barraAnexosPendentesChat");
    auto* status = filho<QLabel>("lblStatusChatPaciente");
    const QByteArray pdf = "%PDF-1.4\n1 0 obj << >> endobj\ntrailer << >>\n%%EOF\n";
    const QString a = criarArquivo(pasta, "laudo.pdf", 0, pdf);
    const QString b = criarArquivo(pasta, "foto.png", 0, pngDe(QColor(0, 180, 0)));
    EXPECT_FALSE(barra->isVisibleTo(janela));

    QTest::keyClicks(linha, QStringLiteral("   "));
    enviar();
    EXPECT_EQ(pedidos(rota), 0) << "blanks without a file send nothing";
    EXPECT_EQ(pedidos("/api/v1/Chat/PostEnviaMensagemGrupo"), 0);

    anexar("acaoAnexarArquivoChat", {a, b});
    ASSERT_EQ(janela->anexosPendentesChat(), QStringList({a, b}));
    ASSERT_EQ(chips().size(), 2);
    EXPECT_TRUE(barra->isVisibleTo(janela));
    ASSERT_EQ(roteiro.roteiro.arquivosPedidos.size(), 1);
    EXPECT_EQ(roteiro.roteiro.arquivosPedidos[0].titulo, "Anexar arquivo(s)");
    EXPECT_TRUE(roteiro.roteiro.arquivosPedidos[0].filtros.value(0).startsWith("Imagens e documentos (*.jpg"));
    enviar();
    ASSERT_EQ(pedidos(rota), 1);
    const PedidoHttp p0 = nuvem->pedidos(rota)[0];
    EXPECT_EQ(nomesPartes(p0), QStringList({"email", "senha", "arquivo0", "arquivo1"})) << "no caption part";
    EXPECT_EQ(nomesPartes(p0, true), QStringList({"laudo.pdf", "foto.png"}));
    const QList<ParteFormulario> partes0 = ServidorHttpTeste::partes(p0);
    EXPECT_EQ(partes0.value(0).corpo, kEmail.toUtf8());
    EXPECT_EQ(partes0.value(2).corpo, pdf) << "the file's bytes as they are on disk";
    EXPECT_TRUE(janela->anexosPendentesChat().isEmpty());
    EXPECT_FALSE(barra->isVisibleTo(janela));
    EXPECT_TRUE(linha->text().isEmpty());
    EXPECT_EQ(nuvem->arquivos(uidLinha(1), "chat"), QStringList({"laudo.pdf", "foto.png"}));
    ASSERT_TRUE(esperarAte(
        [&] { return janela->findChildren<QFrame*>(QStringLiteral("bolhaAnexoChatPaciente")).size() == 1; }, 3000))
        << "the reload draws the file message";

    // a, b and c pending, b gone from disk before the send.
    const QString c = criarArquivo(pasta, "c.txt", 0, "ccc");
    const QString gone = criarArquivo(pasta, "sumiu.txt", 0, "bbb");
    anexar("acaoAnexarArquivoChat", {a, gone, c});
    ASSERT_EQ(chips().size(), 3);
    ASSERT_TRUE(QFile::remove(gone));
    QTest::keyClicks(linha, QStringLiteral("tres"));
    enviar();
    ASSERT_EQ(pedidos(rota), 2);
    EXPECT_EQ(nomesPartes(nuvem->pedidos(rota)[1]), QStringList({"email", "senha", "legenda", "arquivo0", "arquivo2"}));
    EXPECT_TRUE(janela->anexosPendentesChat().isEmpty()) << "the send succeeded";
    EXPECT_TRUE(status->isVisibleTo(janela)) << "the file left out is told";
    EXPECT_TRUE(status->text().contains("sumiu.txt")) << status->text().toStdString();

    // The same file chosen in two dialogs goes twice.
    anexar("acaoAnexarArquivoChat", {c});
    anexar("acaoAnexarArquivoChat", {c});
    EXPECT_EQ(janela->anexosPendentesChat(), QStringList({c, c}));
    enviar();
    ASSERT_EQ(pedidos(rota), 3);
    EXPECT_EQ(nomesPartes(nuvem->pedidos(rota)[2]), QStringList({"email", "senha", "arquivo0", "arquivo1"}));
    EXPECT_EQ(nomesPartes(nuvem->pedidos(rota)[2], true), QStringList({"c.txt", "c.txt"}));

    // The bound: 20,971,520 bytes go in, one more is refused and named.
    const QString exato = criarArquivo(pasta, "exato.pdf", CfrmProcessosWorkstation::kMaximoAnexoChat);
    const QString grande = criarArquivo(pasta, "grande.pdf", CfrmProcessosWorkstation::kMaximoAnexoChat + 1);
    const int avisos = roteiro.roteiro.mostradas.size();
    anexar("acaoAnexarArquivoChat", {exato, grande});
    EXPECT_EQ(janela->anexosPendentesChat(), QStringList({exato}));
    ASSERT_EQ(roteiro.roteiro.mostradas.size(), avisos + 1);
    EXPECT_EQ(roteiro.roteiro.mostradas.last().titulo, "Arquivo muito grande");
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto,
              QString::fromUtf8("Não anexado(s) por exceder 20 MB: grande.pdf"));

    // The remove badge, clicked as the user does.
    anexar("acaoAnexarArquivoChat", {a});
    ASSERT_EQ(chips().size(), 2);
    QList<QFrame*> cs = chips();
    std::sort(cs.begin(), cs.end(), [](QFrame* x, QFrame* y) { return x->x() < y->x(); });
    auto* remover = cs[0]->findChild<QLabel*>("removerAnexoPendenteChat");
    ASSERT_NE(remover, nullptr);
    EXPECT_EQ(remover->toolTip(), "Remover");
    QTest::mouseClick(remover, Qt::LeftButton, {}, QPoint(9, 9));
    ASSERT_TRUE(esperarAte([&] { return janela->anexosPendentesChat() == QStringList({a}); }, 2000));
    EXPECT_EQ(chips().size(), 1);
    // A release on the chip outside its badge removes nothing.
    QTest::mouseClick(chips()[0], Qt::LeftButton, {}, QPoint(10, 40));
    rodarPor(30);
    EXPECT_EQ(janela->anexosPendentesChat(), QStringList({a}));
}

// A failed send keeps the text and the chips; a stalled upload ends in the
// time-out; a slow one that keeps moving runs well past it, and its bar
// never moves back.
TEST_F(AnexosChat, FailuresStallsAndASlowUploadThatKeepsMoving) {
    abrirChat();
    auto* linha = filho<QLineEdit>("editMensagemChat");
    auto* status = filho<QLabel>("lblStatusChatPaciente");
    auto* btnEnviar = filho<QPushButton>("btnEnviarChat");
    auto* btnAnexar = filho<QPushButton>("btnAnexarChat");
    const QString a = criarArquivo(pasta, "a.txt", 0, "aaaa");

    nuvem->falhar(rota, FalhaNuvem::Erro500Message, QString::fromUtf8("Sem espaço no grupo."));
    anexar("acaoAnexarArquivoChat", {a});
    QTest::keyClicks(linha, QStringLiteral("veja"));
    enviar();
    EXPECT_EQ(pedidos(rota), 1);
    EXPECT_EQ(status->text(), QString::fromUtf8("Sem espaço no grupo."));
    EXPECT_EQ(linha->text(), "veja");
    EXPECT_EQ(janela->anexosPendentesChat(), QStringList({a}));
    EXPECT_EQ(chips().size(), 1);
    EXPECT_TRUE(btnEnviar->isEnabled() && btnAnexar->isEnabled() && linha->isEnabled());
    EXPECT_FALSE(filho<QProgressBar>("progressoEnvioChat")->isVisibleTo(janela));

    // Stalled: the cloud takes the body and never answers.
    temposNuvem().envioAnexoChatMs = 400;
    nuvem->falhar(rota, FalhaNuvem::Mudo);
    bool travado = false;
    QTimer::singleShot(150, janela, [&] {
        travado = !btnAnexar->isEnabled() && btnEnviar->text() == "Enviando..." &&
                  filho<QProgressBar>("progressoEnvioChat")->isVisibleTo(janela);
    });
    QElapsedTimer relogio;
    relogio.start();
    enviar();
    EXPECT_TRUE(travado) << "locked while sending, the bar shown";
    EXPECT_GE(relogio.elapsed(), 390);
    EXPECT_EQ(status->text(), QString::fromUtf8("Tempo de conexão esgotado."));
    EXPECT_EQ(janela->anexosPendentesChat(), QStringList({a}));
    EXPECT_EQ(linha->text(), "veja");
    nuvem->falhar(rota, FalhaNuvem::Nenhuma);

    // Slow but moving: the first 14 MiB of the 20 MiB are read 48 KiB every
    // 20 ms, longer than twice the time-out without progress. The last
    // 6 MiB come at full speed: the sender's kernel holds up to 4 MiB it
    // has counted as sent, and the wait for them and for the answer shows
    // no progress.
    temposNuvem().envioAnexoChatMs = 2500;
    const QString grande = criarArquivo(pasta, "grande.pdf", CfrmProcessosWorkstation::kMaximoAnexoChat);
    anexar("acaoAnexarArquivoChat", {grande});
    auto* progresso = filho<QProgressBar>("progressoEnvioChat");
    QList<int> vistos;
    QList<qint64> quando;
    QObject::connect(progresso, &QProgressBar::valueChanged, janela, [&](int v) {
        vistos << v;
        quando << relogio.elapsed();
    });
    nuvem->http().lerDevagar(48 * 1024, 20, 14 * 1024 * 1024);
    relogio.restart();
    enviar();
    const qint64 levou = relogio.elapsed();
    nuvem->http().lerDevagar(0, 0);
    qint64 maiorPausa = quando.value(0);
    for (int i = 1; i < quando.size(); ++i) maiorPausa = qMax(maiorPausa, quando[i] - quando[i - 1]);
    EXPECT_TRUE(janela->anexosPendentesChat().isEmpty())
        << status->text().toStdString() << " after " << levou << " ms, the last step at "
        << quando.value(quando.size() - 1) << " ms, the longest pause " << maiorPausa << " ms";
    EXPECT_GT(levou, 2 * temposNuvem().envioAnexoChatMs) << "ran past the time-out";
    const QStringList enviados = nuvem->arquivos(uidLinha(1), "chat");
    ASSERT_FALSE(enviados.isEmpty());
    EXPECT_EQ(enviados.last(), "grande.pdf");
    ASSERT_GE(vistos.size(), 3);
    for (int i = 1; i < vistos.size(); ++i) EXPECT_GT(vistos[i], vistos[i - 1]) << "never moves back, step " << i;
}

// The "Windows" entry: without the viewer, without a study, with a capture
// that came back empty, and with one that was written (which the 20 MB
// bound does not concern).
TEST_F(AnexosChat, TheWindowsEntryAddsTheJoinedCaptureOrSaysWhy) {
    CasoAbertoNuvem& aberto = casoAbertoNuvem();
    const CasoAbertoNuvem antes = aberto;
    abrirChat();
    const int avisos = roteiro.roteiro.mostradas.size();
    anexar("acaoAnexarJanelasChat");
    ASSERT_EQ(roteiro.roteiro.mostradas.size(), avisos + 1);
    EXPECT_EQ(roteiro.roteiro.mostradas.last().titulo, QString::fromUtf8("Não disponível"));

    QWidget visualizador;
    janela->definirJanelaPrincipal(&visualizador);
    QString captura;
    bool semEstudo = true;
    aberto.capturarJanelas = [&](QWidget* dono, bool* sem) {
        EXPECT_EQ(dono, &visualizador);
        *sem = semEstudo;
        return captura;
    };
    anexar("acaoAnexarJanelasChat");
    EXPECT_EQ(roteiro.roteiro.mostradas.last().titulo, "Nenhuma janela aberta");
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto,
              "Abra um volume/projeto no visualizador antes de anexar as janelas.");
    semEstudo = false;
    captura = QDir(pasta.path()).filePath("capW_1.jpg");  // never written
    anexar("acaoAnexarJanelasChat");
    EXPECT_EQ(roteiro.roteiro.mostradas.last().titulo, QString::fromUtf8("Captura não realizada"));
    EXPECT_TRUE(janela->anexosPendentesChat().isEmpty());
    captura = criarArquivo(pasta, "capW_2.jpg", CfrmProcessosWorkstation::kMaximoAnexoChat + 10);
    const int mostradas = roteiro.roteiro.mostradas.size();
    anexar("acaoAnexarJanelasChat");
    EXPECT_EQ(roteiro.roteiro.mostradas.size(), mostradas);
    EXPECT_EQ(janela->anexosPendentesChat(), QStringList({captura}));
    EXPECT_EQ(chips().size(), 1);
    janela->definirJanelaPrincipal(nullptr);
    aberto = antes;
}

// File bubbles: a picture's card gets its thumbnail from the storage (its
// extension in capitals still a picture), a PDF and a webp get the badge,
// the name and the size; names are text; the cards keep their width after
// a resize. Pending chips and the sending state as well; both languages.
TEST_F(AnexosChat, FileBubblesWithImageAndDocumentCards) {
    const QString pastaTelas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pastaTelas);
    const QString uid = uidLinha(1);
    nuvem->adicionarArquivo(uid, "chat", "FOTO.JPG", pngDe(QColor(200, 40, 40), 300, 200));
    const QString link = nuvem->baseArmazenamento() + "/arquivos/" + uid + "/chat/FOTO.JPG";
    const auto mensagemArquivos = [&](int id, bool minha) {
        return QJsonObject{
            {"idMsg", id},
            {"owner", minha},
            {"name", "Dr. Outro"},
            {"msg", "Segue o exame <b>e</b> o laudo"},
            {"date", "2026-12-28T10:00:00"},
            {"type", "file"},
            {"anexos", QJsonArray{QJsonObject{{"idAnexo", id * 10 + 1},
                                              {"nomeArquivo", "FOTO.JPG"},
                                              {"extensao", "JPG"},
                                              {"tamanho", 1536},
                                              {"link", link}},
                                  QJsonObject{{"idAnexo", id * 10 + 2},
                                              {"nomeArquivo", "<i>laudo</i>.pdf"},
                                              {"extensao", "pdf"},
                                              {"tamanho", 1572864},
                                              {"link", nuvem->baseArmazenamento() + "/arquivos/x/chat/laudo.pdf"}},
                                  QJsonObject{{"idAnexo", id * 10 + 3},
                                              {"nomeArquivo", "quadro.webp"},
                                              {"extensao", "webp"},
                                              {"tamanho", 1023},
                                              {"link", nuvem->baseArmazenamento() + "/arquivos/x/chat/quadro.webp"}}}}};
    };
    for (const char* idioma : {"pt-BR", "en"}) {
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        const bool pt = QLatin1String(idioma) == QLatin1String("pt-BR");
        QDir(caminhoDados(QStringLiteral("cache/thumbnails/"))).removeRecursively();
        abrirLogado();
        abrirLinha(1, false);
        pagina0(uid, QJsonDocument(QJsonArray{mensagemArquivos(1, false)}).toJson());
        QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == 1; }, 5000));
        QList<QFrame*> cards = janela->findChildren<QFrame*>(QStringLiteral("cardAnexoChatPaciente"));
        ASSERT_EQ(cards.size(), 3);
        std::sort(cards.begin(), cards.end(), [](QFrame* x, QFrame* y) { return x->y() < y->y(); });
        auto* miniatura = cards[0]->findChild<QLabel*>("miniaturaAnexoChatPaciente");
        ASSERT_NE(miniatura, nullptr) << "JPG in capitals is a picture";
        ASSERT_TRUE(esperarAte([&] { return miniatura->pixmap() && !miniatura->pixmap()->isNull(); }, 3000));
        const QImage m = miniatura->pixmap()->toImage();
        EXPECT_TRUE(perto(m.pixelColor(m.width() / 2, m.height() / 2), QColor(200, 40, 40)));
        EXPECT_EQ(cards[1]->findChild<QLabel*>("seloAnexoChatPaciente")->text(), "PDF");
        EXPECT_EQ(cards[1]->findChild<QLabel*>("nomeAnexoChatPaciente")->text(), "<i>laudo</i>.pdf");
        EXPECT_EQ(cards[1]->findChild<QLabel*>("nomeAnexoChatPaciente")->textFormat(), Qt::PlainText);
        EXPECT_EQ(cards[1]->findChild<QLabel*>("tamanhoAnexoChatPaciente")->text(), "1.5 MB");
        EXPECT_EQ(cards[2]->findChild<QLabel*>("miniaturaAnexoChatPaciente"), nullptr) << "webp is no picture";
        EXPECT_EQ(cards[2]->findChild<QLabel*>("seloAnexoChatPaciente")->text(), "WEBP");
        EXPECT_EQ(cards[2]->findChild<QLabel*>("tamanhoAnexoChatPaciente")->text(), "1023 B");
        auto* legenda = janela->findChild<QLabel*>("legendaAnexoChatPaciente");
        ASSERT_NE(legenda, nullptr);
        EXPECT_EQ(legenda->text(), "Segue o exame <b>e</b> o laudo");
        EXPECT_EQ(legenda->textFormat(), Qt::PlainText);
        const int largura = cards[1]->width();
        EXPECT_GE(largura, 200);
        EXPECT_LE(largura, 320);
        EXPECT_TRUE(janela->grab().toImage().save(pastaTelas +
                                                  QStringLiteral("/chat-file-bubble-%1.png").arg(pt ? "pt" : "en")));

        // A resize, then a new message: its cards keep the first width.
        janela->resize(900, 700);
        rodarPor(20);
        ASSERT_TRUE(esperarAte([&] { return !janela->movimentoSuspenso(); }, 2000)) << "the resize has ended";
        pagina0(uid, QJsonDocument(QJsonArray{mensagemArquivos(2, true), mensagemArquivos(1, false)}).toJson());
        ASSERT_TRUE(janela->carregarUltimaPaginaChatPaciente());
        ASSERT_TRUE(esperarAte([&] { return linhasThread(janela).size() == 2; }, 3000));
        for (QFrame* card : janela->findChildren<QFrame*>(QStringLiteral("cardAnexoChatPaciente")))
            if (!card->findChild<QLabel*>("miniaturaAnexoChatPaciente")) {
                EXPECT_EQ(card->width(), largura);
            }
        janela->resize(1600, 940);
        rodarPor(20);
        ASSERT_TRUE(esperarAte([&] { return !janela->movimentoSuspenso(); }, 2000));

        // Pending chips: a picture shows itself, a document its badge.
        const QString foto = criarArquivo(pasta, "foto.png", 0, pngDe(QColor(0, 120, 220)));
        const QString doc = criarArquivo(pasta, "relatorio.docx", 0, "doc");
        anexar("acaoAnexarArquivoChat", {foto, doc});
        QList<QFrame*> cs = chips();
        ASSERT_EQ(cs.size(), 2);
        std::sort(cs.begin(), cs.end(), [](QFrame* x, QFrame* y) { return x->x() < y->x(); });
        auto* c0 = cs[0]->findChild<QLabel*>("conteudoChipAnexoChat");
        ASSERT_TRUE(c0->pixmap() && !c0->pixmap()->isNull());
        EXPECT_TRUE(perto(c0->pixmap()->toImage().pixelColor(28, 28), QColor(0, 120, 220)));
        EXPECT_EQ(cs[1]->findChild<QLabel*>("conteudoChipAnexoChat")->text(), "DOCX");
        rodarPor(20);
        EXPECT_TRUE(janela->grab().toImage().save(pastaTelas +
                                                  QStringLiteral("/chat-pending-chips-%1.png").arg(pt ? "pt" : "en")));

        // The sending state, caught while the cloud keeps silent.
        temposNuvem().envioAnexoChatMs = 500;
        nuvem->falhar(rota, FalhaNuvem::Mudo);
        QString textoBotao;
        QTimer::singleShot(200, janela, [&] {
            textoBotao = filho<QPushButton>("btnEnviarChat")->text();
            janela->grab().toImage().save(pastaTelas +
                                          QStringLiteral("/chat-sending-attachments-%1.png").arg(pt ? "pt" : "en"));
        });
        enviar();
        EXPECT_EQ(textoBotao, pt ? "Enviando..." : "Sending...");
        EXPECT_EQ(chips().size(), 2) << "kept after the time-out";
        nuvem->falhar(rota, FalhaNuvem::Nenhuma);
        temposNuvem().envioAnexoChatMs = 30000;
        delete janela.data();
    }
}

}  // namespace
