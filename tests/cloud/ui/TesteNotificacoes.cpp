// The notifications of the cloud window against the test cloud over TLS:
// the unread query with the cache's watermarks, its time-out and stale
// answers, the bell's badge and menu (clicked as the user does), a row's
// click, Clear, the push socket with its reconnects, and the log. Then the
// sharing dialog reached from a list row's context menu.
#include "ChatPacienteTeste.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuarioRoteiro.h"
#include "app/CLoginNuvem.h"
#include "cloud/CBancoLocal.h"
#include "cloud/NotificacoesNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "support/AmbienteTeste.h"
#include "support/RoteiroInstalado.h"
#include "support/nuvem/RetaguardaFalsa.h"
#include "support/nuvem/ServidorNuvemTeste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <QWidgetAction>

#include <functional>

using namespace ozra::teste;
using namespace chatpaciente;

namespace {

// This one path scripts the answer, counts the requests and finds the recorded bodies, so all
// three must use the same constant for the waits on pedidos() to end.
const QByteArray kRotaNaoLidas = "/api/v1/Chat/ListaNaoLidas";

// A record of unread messages, whose menu title is the patient's name. MaiorIdMsg is 90 here;
// tests that look at the seen marks overwrite it with insert() before sending the record.
QJsonObject mensagem(const QString& uid, int naoLidas, const QString& paciente = QStringLiteral("Carla")) {
    return QJsonObject{{"Uid", uid},
                       {"IdClinica", 7},
                       {"SeqAtend", 3},
                       {"Paciente", paciente},
                       {"NomeClinica", "Sorriso"},
                       {"NaoLidas", naoLidas},
                       {"Compartilhamento", false},
                       {"MaiorIdMsg", 90}};
}

// A share record, whose menu title is the sharer. NaoLidas is 12 although a share adds 1 to the
// total, so a badge that summed the raw counts would stand out: with a message record of 2 unread
// it must read 3, not 14.
QJsonObject compartilhamento(const QString& uid, const QString& por, int id) {
    return QJsonObject{{"Uid", uid},
                       {"IdClinica", 7},
                       {"SeqAtend", 4},
                       {"Paciente", "Diego"},
                       {"NomeClinica", "Sorriso"},
                       {"NaoLidas", 12},
                       {"Compartilhamento", true},
                       {"CompartilhadoPor", por},
                       {"IdCompartilhamento", id}};
}

QByteArray corpo(const QJsonArray& a) {
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

/// What an open menu showed, read while it runs (it is modal).
struct MenuVisto {
    // Stays false when no menu ran or when the one that popped up has another object name, so the
    // tests assert it before reading the rest.
    bool aberto = false;
    bool vazio = false;
    bool limpar = false;
    QString pillCabecalho;
    QStringList titulos;
    QStringList subtitulos;
    // Holds entries for message rows only. With a share in the list it is shorter than titulos,
    // and the indexes of the two lists do not match.
    QStringList pills;
    QStringList avatares;
    // The value of each avatar's "corAvatar" property rather than a pixel read from the screen.
    QStringList cores;
    QString maisTexto;
    bool submenu = false;
    QStringList titulosSubmenu;
    QStringList coresSubmenu;
};

// Reads the rows of one menu level. Only direct children are searched, because the submenu is
// itself a descendant of the menu: with seven records a full search would give seven titles where
// the menu's own level holds five.
void lerLinhas(QWidget* menu, QStringList* titulos, QStringList* cores) {
    for (QWidget* l : menu->findChildren<QWidget*>(QStringLiteral("linhaNotificacao"), Qt::FindDirectChildrenOnly)) {
        // The row that leads to the submenu carries the same object name as the notification rows;
        // this property tells it apart, since it stands for no single record.
        if (l->property("linhaMaisNotificacoes").toBool()) continue;
        if (auto* t = l->findChild<QLabel*>(QStringLiteral("tituloNotificacao"))) *titulos << t->text();
        if (auto* a = l->findChild<QLabel*>(QStringLiteral("avatarNotificacao")))
            *cores << a->property("corAvatar").toString();
    }
}

}  // namespace

// The plain functions behind the notifications, called without a window or a server.
TEST(NotificacoesDados, RecordsTotalsAddressesFramesAndLogText) {
    // The second object has a wrong type or an impossible number in each of its fields. It is
    // still expected in the list, with defaults, so one bad field costs neither its record nor the
    // records after it.
    const QList<SNotificacaoAtendimento> l = lerNotificacoesNaoLidas(R"([
        {"Uid": "a", "IdClinica": 7, "Id": 3, "SeqAtend": 9, "Paciente": "P", "NomeClinica": "C", "NaoLidas": 4,
         "Compartilhamento": false, "MaiorIdMsg": 1234567890123.9, "DataEvento": "2026-12-28T10:00:00",
         "IdCompartilhamento": 0},
        {"Uid": 5, "NaoLidas": "7", "MaiorIdMsg": 1e300, "IdClinica": 1e12, "Compartilhamento": "sim"},
        3,
        {"Uid": "b", "Compartilhamento": true, "NaoLidas": 50, "IdCompartilhamento": 8}
    ])");
    // Four elements go in and the bare 3 drops out, which makes l[2] the record with uid "b".
    ASSERT_EQ(l.size(), 3) << "a non-object element is skipped";
    EXPECT_EQ(l[0].maiorIdMsg, 1234567890123) << "truncated";
    EXPECT_EQ(l[0].seqAtend, 9);
    EXPECT_TRUE(l[0].dataEvento.isValid());
    EXPECT_EQ(l[1].uid, "") << "a mistyped key reads as empty";
    EXPECT_EQ(l[1].naoLidas, 0);
    // 1e300 does not fit in 64 bits, and the 1e12 of IdClinica does not fit in a 32-bit int. Both
    // must read as 0 instead of a wrapped or clamped number that would look like a real id.
    EXPECT_EQ(l[1].maiorIdMsg, 0) << "out of range";
    EXPECT_EQ(l[1].idClinica, 0);
    EXPECT_FALSE(l[1].compartilhamento);
    EXPECT_TRUE(l[2].compartilhamento);
    // Record by record: 4 unread messages, 0 from the mistyped count, and 1 for the share, whose
    // own 50 is left out.
    EXPECT_EQ(totalNotificacoes(l), 4 + 0 + 1) << "a share counts 1 whatever its count";
    // An empty body, an object, a cut array, markup and null all give an empty list, so the list
    // alone does not tell a broken answer from one without records.
    for (const char* lixo : {"", "{}", "[1,", "<html>", "null"}) EXPECT_TRUE(lerNotificacoesNaoLidas(lixo).isEmpty());

    // The cap lies between 99 and 100: 99 is still written out, and from 100 on the text stays
    // "99+".
    struct Contagem {
        int n;
        const char* texto;
    } contagens[] = {{0, "0"}, {99, "99"}, {100, "99+"}, {5000, "99+"}};
    for (const Contagem& c : contagens) EXPECT_EQ(textoContagemNotificacoes(c.n), c.texto) << c.n;

    // https becomes wss and http becomes ws. Host, port and any base path are kept, and the
    // socket's path goes after the base path.
    EXPECT_EQ(enderecoSocketNotificacoes("https://nuvem.example:8443/base", 41),
              "wss://nuvem.example:8443/base/ws/notificacoes?id=41");
    EXPECT_EQ(enderecoSocketNotificacoes("http://127.0.0.1:5000", 7), "ws://127.0.0.1:5000/ws/notificacoes?id=7");

    struct Quadro {
        const char* texto;
        bool pede;
    } quadros[] = {{R"({"type":"notificacao"})", true},    {R"({"type":"presence"})", false},
                   {R"({"type":["notificacao"]})", false}, {"notificacao", false},
                   {R"(["notificacao"])", false},          {"", false}};
    // Only a JSON object whose "type" is exactly that string asks for a query. The word inside an
    // array, as a bare text or as an array value of "type" does not count.
    for (const Quadro& q : quadros) EXPECT_EQ(quadroPedeNotificacoes(QString::fromUtf8(q.texto)), q.pede) << q.texto;

    // The backslash is doubled as well. Otherwise a text that really contains a backslash and an
    // "n" would look the same in the log as an escaped line break.
    EXPECT_EQ(escaparTextoLog(QStringLiteral("a\r\nb\tc\\d")), QStringLiteral("a\\r\\nb\\tc\\\\d"));
    // Control characters become two hex digits, so a terminal showing the log does not act on the
    // sequence. U+2028, a line separator outside ASCII, gets the four-digit form below.
    EXPECT_EQ(escaparTextoLog(QString(QChar(0x1b)) + QStringLiteral("[2J")), QStringLiteral("\\x1b[2J"));
    EXPECT_EQ(escaparTextoLog(QString(QChar(0x2028))), QStringLiteral("\\u2028"));
    EXPECT_FALSE(escaparTextoLog(QStringLiteral("x\ny\rz")).contains(QLatin1Char('\n')));
}

// The chat fixture's cloud with a second account, and its notification
// timers left to the tests.
class Notificacoes : public chatpaciente::ConversaChat {
protected:
    void SetUp() override {
        // The base goes first because the next statement already uses the cloud it set up.
        ConversaChat::SetUp();
        nuvem->adicionarConta({QStringLiteral("segundo@clinica.test"), QStringLiteral("senha-segundo"),
                               QStringLiteral("A"), QStringLiteral("Dr. Segundo"), QString()});
        // Ten minutes is longer than the waits in these tests, so neither timer ticks by itself
        // and the request counts reflect what the test started. A test that needs ticks shortens
        // the time itself.
        temposNuvem().notificacoesMs = 600000;
        temposNuvem().reconexaoMs = 600000;
    }
    /// Signed in, its first unread query answered.
    void abrirLogado(const QString& email = kEmail, const QString& senha = kSenha) {
        // A fatal failure in the base's sign-in returns from this helper only; the calling test
        // goes on to its next statement.
        ASSERT_NO_FATAL_FAILURE(ConversaChat::abrirLogado(email, senha));
        // Signing in starts a query of its own. Waiting for its end keeps that request out of the
        // counts taken afterwards and keeps it from blocking the test's first query.
        esperarAte([&] { return !janela->buscandoNotificacoes(); }, 5000);
    }
    /// The answer the unread query gets from now on, then a query.
    void responder(const QJsonArray& a) {
        // The scripted answer also serves the query that a click on the bell sends, so opening the
        // menu after this call does not change the list under test.
        nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, corpo(a)));
        consultar();
    }
    // Starts one query and returns once the window has dealt with its answer. It first waits until
    // the window is idle, because a call made while a query is in flight is refused and would send
    // nothing.
    void consultar() {
        const int antes = pedidos();
        esperarAte([&] { return !janela->buscandoNotificacoes(); }, 5000);
        janela->buscarNotificacoesNaoLidas();
        // Both halves are needed: the server counts the request before the window has handled the
        // answer, so a higher count alone would let the test read the old list.
        esperarAte([&] { return pedidos() > antes && !janela->buscandoNotificacoes(); }, 5000);
    }
    // Counts what reached the server, so a call that the window refused does not show up here.
    int pedidos() const { return nuvem->pedidos(kRotaNaoLidas).size(); }
    // Looked up on each call, since the screenshot test deletes its window and opens another one.
    QLabel* badge() const { return janela->findChild<QLabel*>(QStringLiteral("badgeNotificacoes")); }
    /// Clicks the bell and reads the menu it pops up; `agir` then acts on
    /// it as the user would (a row's click, Clear).
    MenuVisto abrirMenu(const std::function<void(QMenu*)>& agir = {}) {
        // Filled by reference from inside the handler. The click below returns only after the menu
        // has closed, so the copy returned at the end is complete.
        MenuVisto v;
        // The handler must be in place before the click, because the menu runs modally inside it
        // and the test gets no turn while it is open.
        roteiro.roteiro.responderMenu([&](QMenu* menu) -> QAction* {
            v.aberto = menu->objectName() == QLatin1String("menuNotificacoes");
            v.vazio = menu->findChild<QWidget*>(QStringLiteral("vazioNotificacoes")) != nullptr;
            v.limpar = menu->findChild<QPushButton*>(QStringLiteral("btnLimparNotificacoes")) != nullptr;
            if (auto* p = menu->findChild<QLabel*>(QStringLiteral("pillCabecalhoNotificacoes")))
                v.pillCabecalho = p->text();
            lerLinhas(menu, &v.titulos, &v.cores);
            for (QWidget* l :
                 menu->findChildren<QWidget*>(QStringLiteral("linhaNotificacao"), Qt::FindDirectChildrenOnly)) {
                if (auto* s = l->findChild<QLabel*>(QStringLiteral("subtituloNotificacao"))) v.subtitulos << s->text();
                if (auto* p = l->findChild<QLabel*>(QStringLiteral("pillNotificacao"))) v.pills << p->text();
                if (auto* a = l->findChild<QLabel*>(QStringLiteral("avatarNotificacao"))) v.avatares << a->text();
            }
            if (auto* m = menu->findChild<QLabel*>(QStringLiteral("textoMaisNotificacoes"))) v.maisTexto = m->text();
            if (auto* s = menu->findChild<QMenu*>(QStringLiteral("submenuNotificacoes"))) {
                v.submenu = true;
                lerLinhas(s, &v.titulosSubmenu, &v.coresSubmenu);
            }
            // Runs last, after everything has been read: a triggered row or Clear changes the very
            // list that the menu shows.
            if (agir) agir(menu);
            // No action is reported as chosen; whatever should happen was already triggered by
            // `agir`.
            return nullptr;
        });
        QTest::mouseClick(filho<QPushButton>("btnNotificacoes"), Qt::LeftButton);
        // Objects handed to deleteLater are normally destroyed by the event loop, which the test
        // body does not return to here. Sending those events now keeps leftovers of a closed menu
        // from being found in later searches.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return v;
    }
};

TEST_F(Notificacoes, TheMenuAndTheBadgeForZeroFiveSixAndSevenRecords) {
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    abrirLogado();
    // A lower bound, because what matters is that signing in asks without waiting for the
    // ten-minute timer.
    EXPECT_GE(pedidos(), 1) << "the sign-in queries at once";
    EXPECT_FALSE(badge()->isVisible());
    MenuVisto v = abrirMenu();
    ASSERT_TRUE(v.aberto);
    EXPECT_TRUE(v.vazio);
    EXPECT_FALSE(v.limpar);

    // The menu holds five rows and the submenu the rest: 5 gives 5 + 0, 6 gives 5 + 1 with the
    // singular text, 7 gives 5 + 2 with the plural.
    struct Caso {
        int n;
        const char* mais;
    } casos[] = {{5, ""}, {6, "+1 notificação nova"}, {7, "+2 notificações novas"}};
    for (const Caso& c : casos) {
        QJsonArray a;
        // Different uids with one unread message each make the badge's total equal to the number
        // of records.
        for (int i = 0; i < c.n; ++i) a.append(mensagem(uidLinha(i), 1, QStringLiteral("Paciente %1").arg(i)));
        responder(a);
        EXPECT_EQ(badge()->text(), QString::number(c.n)) << c.n;
        EXPECT_TRUE(badge()->isVisible());
        v = abrirMenu();
        ASSERT_TRUE(v.aberto) << c.n;
        EXPECT_FALSE(v.vazio);
        EXPECT_TRUE(v.limpar);
        EXPECT_EQ(v.titulos.size(), 5) << c.n;
        // With five records there is no such label, so maisTexto keeps its default, which compares
        // equal to the empty text.
        EXPECT_EQ(v.maisTexto, QString::fromUtf8(c.mais)) << c.n;
        EXPECT_EQ(v.submenu, c.n > 5);
        if (c.n > 5) {
            EXPECT_EQ(v.titulosSubmenu.size(), c.n - 5);
            EXPECT_EQ(v.titulosSubmenu.first(), "Paciente 5");
            // Colours start again after five rows, so record 5, counted from 0, has the colour of
            // record 0.
            EXPECT_EQ(v.coresSubmenu.first(), v.cores.first()) << "the sixth avatar takes the first colour";
            // Without this check the comparison above would also pass if all avatars had one
            // colour.
            EXPECT_NE(v.cores[1], v.cores[0]);
        }
    }
}

TEST_F(Notificacoes, CountsSharesBlankSharersDuplicatesAndPlainText) {
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    abrirLogado();
    // With a single record the badge, the row's pill and the header's pill all show the same
    // number, which checks the cap in three places: 99 here, 100 next.
    responder({mensagem(uidLinha(0), 99)});
    EXPECT_EQ(badge()->text(), "99");
    MenuVisto v = abrirMenu();
    EXPECT_EQ(v.pills, QStringList{"99"});
    EXPECT_EQ(v.pillCabecalho, "99");

    responder({mensagem(uidLinha(0), 100)});
    EXPECT_EQ(badge()->text(), "99+");
    v = abrirMenu();
    EXPECT_EQ(v.pills, QStringList{"99+"});
    EXPECT_EQ(v.pillCabecalho, "99+");

    // A share counts 1; a message record with 0 unread adds nothing but
    // shows the singular text and a pill of 0; a blank sharer is "Alguém";
    // a lower-case title gets its upper-case initial; names stay plain text.
    responder({compartilhamento(uidLinha(1), QStringLiteral("   "), 4), mensagem(uidLinha(2), 0, "<b>zé</b>")});
    // The share adds 1 and the message record 0; the share's own count of 12 does not appear.
    EXPECT_EQ(badge()->text(), "1");
    v = abrirMenu();
    ASSERT_EQ(v.titulos.size(), 2);
    EXPECT_EQ(v.titulos[0], QString::fromUtf8("Alguém"));
    EXPECT_EQ(v.avatares[0], "A");
    EXPECT_EQ(v.subtitulos[0], "Compartilhamento de atendimento");
    EXPECT_EQ(v.titulos[1], "<b>zé</b>");
    // The avatar takes the first character of the name as sent, so a name that begins with markup
    // gives "<".
    EXPECT_EQ(v.avatares[1], "<");
    EXPECT_EQ(v.subtitulos[1], "0 mensagem nova");
    // Two rows but one pill, and it belongs to the second row.
    EXPECT_EQ(v.pills, QStringList{"0"}) << "a share has no pill";
    for (QLabel* l : janela->findChildren<QLabel*>()) EXPECT_NE(l->textFormat(), Qt::RichText);

    // Two records with one uid: the map keeps the second's count; a click on
    // the share row removes both and opens the appointment on its Chat tab.
    const QString uid = uidLinha(3);
    responder({mensagem(uid, 5), compartilhamento(uid, QStringLiteral("Dra. Ana"), 9), mensagem(uidLinha(4), 2)});
    // The map has one entry per uid, and the share, being later in the answer, overwrites the 5
    // with its 12.
    EXPECT_EQ(janela->naoLidasPorUid().value(uid), 12);
    // The badge is summed over the records and not over the map: 5 + 1 + 2 = 8, while the map
    // holds 12 and 2.
    EXPECT_EQ(badge()->text(), "8");
    v = abrirMenu([](QMenu* menu) {
        // Rows are widget actions, so the title is searched in the action's widget and the action
        // is triggered in place of a mouse click. The share is found by its sharer's name, as the
        // message record with the same uid has the patient's name for a title.
        for (QAction* a : menu->actions())
            if (auto* w = qobject_cast<QWidgetAction*>(a))
                if (auto* t = w->defaultWidget()->findChild<QLabel*>(QStringLiteral("tituloNotificacao")))
                    if (t->text() == QLatin1String("Dra. Ana")) a->trigger();
    });
    // Lets work queued by the click run before the window's state is read.
    QCoreApplication::processEvents();
    // Three records less the two that share the uid leaves the message with 2 unread, which is
    // also what the badge shows below.
    EXPECT_EQ(janela->notificacoes().size(), 1);
    EXPECT_FALSE(janela->naoLidasPorUid().contains(uid));
    EXPECT_EQ(badge()->text(), "2");
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid);
    EXPECT_EQ(janela->telaAtual(), CfrmProcessosWorkstation::Tela::Paciente);
    SEstadoConversaChat e;
    ASSERT_TRUE(janela->bancoChat().carregarConversa(uid, e));
    // Read back from the cache and not from the window's list: the cache's marks are what later
    // queries send as watermarks.
    EXPECT_EQ(e.idCompartilhamentoVisto, 9) << "the share is recorded as seen";
}

// The bell's own query is still in flight when the user clears the list or
// opens a share: its answer was asked with the old watermarks, and would
// bring back what the user just dismissed.
TEST_F(Notificacoes, AnAnswerAskedBeforeAClearOrAnOpenedShareDoesNotBringThemBack) {
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    abrirLogado();
    // Only replaces the scripted answer and starts no query; the click on the bell does that. The
    // 200 ms delay keeps the query in flight while the handler inside the menu dismisses the
    // records.
    const auto tarde = [&](const QJsonArray& a) {
        RespostaRoteiro r = RespostaRoteiro::json(200, corpo(a));
        r.atrasoInicioMs = 200;
        nuvem->http().roteiro(kRotaNaoLidas, r);
    };
    // `antes` has to be read before the bell is clicked. Taken afterwards it could already include
    // the bell's request, and the wait would run out.
    const auto esperarResposta = [&](int antes) {
        return esperarAte([&] { return pedidos() > antes && !janela->buscandoNotificacoes(); }, 10000);
    };

    // Three unread messages plus 1 for the share give the 4 expected on the badge.
    const QJsonArray antigas{mensagem(uidLinha(0), 3), compartilhamento(uidLinha(1), QStringLiteral("Ana"), 7)};
    responder(antigas);
    ASSERT_EQ(badge()->text(), "4");
    tarde(antigas);
    int antes = pedidos();
    abrirMenu([](QMenu* menu) { menu->findChild<QPushButton*>(QStringLiteral("btnLimparNotificacoes"))->click(); });
    // Clear empties the list at once, without waiting for the server. The same check is repeated
    // once the late answer is in, and that second one shows that the answer was not applied.
    EXPECT_TRUE(janela->notificacoes().isEmpty());
    ASSERT_TRUE(esperarResposta(antes)) << "the bell's query was answered";
    EXPECT_TRUE(janela->notificacoes().isEmpty()) << "Clear holds";
    EXPECT_FALSE(badge()->isVisible());
    // The next query is taken as it comes.
    responder({mensagem(uidLinha(2), 1)});
    // Only the answer already in flight was affected. A query sent after Clear carries the new
    // marks and fills the list again.
    EXPECT_EQ(badge()->text(), "1");

    const QString uid = uidLinha(3);
    const QJsonArray comShare{compartilhamento(uid, QStringLiteral("Dra. Ana"), 9), mensagem(uidLinha(4), 2)};
    responder(comShare);
    ASSERT_EQ(badge()->text(), "3");
    tarde(comShare);
    antes = pedidos();
    abrirMenu([](QMenu* menu) {
        for (QAction* a : menu->actions())
            if (auto* w = qobject_cast<QWidgetAction*>(a))
                if (auto* t = w->defaultWidget()->findChild<QLabel*>(QStringLiteral("tituloNotificacao")))
                    if (t->text() == QLatin1String("Dra. Ana")) a->trigger();
    });
    ASSERT_TRUE(esperarResposta(antes));
    EXPECT_EQ(janela->uidAtendimentoAtual(), uid);
    // Opening a share dismisses its own record only. The other message must survive both the click
    // and the late answer, which brings the badge from 3 down to 2.
    ASSERT_EQ(janela->notificacoes().size(), 1) << "the opened share stays gone";
    EXPECT_EQ(janela->notificacoes().first().uid, uidLinha(4));
    EXPECT_FALSE(janela->naoLidasPorUid().contains(uid));
    EXPECT_EQ(badge()->text(), "2");
}

TEST_F(Notificacoes, WatermarksAreTheCachesClearMarksThemAndAStaleAnswerIsDropped) {
    // Seeded cache files: their state rows are what the query sends.
    CBancoLocal banco(caminhoDados(QStringLiteral("cache/chat/")));
    // A separate cache object writes to the window's cache folder before the window exists. The
    // account opened here must be the one that signs in later, or the query would find no marks to
    // send.
    ASSERT_TRUE(banco.preparar());
    ASSERT_TRUE(banco.abrirConta(kEmail));
    // Each conversation gets its own numbers, so a mark sent under the wrong uid is noticed: ids 1
    // to 15 seen up to 10, 101 to 115 seen up to 110, 201 to 215 seen up to 210, with shares 1, 2
    // and 3 seen.
    for (int i = 0; i < 3; ++i) {
        SEstadoConversaChat e;
        for (int m = 1; m <= 15; ++m) {
            SMensagemChat msg;
            msg.idMsg = 100 * i + m;
            msg.texto = QStringLiteral("m");
            e.mensagens << msg;
        }
        ASSERT_TRUE(banco.salvarConversa(uidLinha(i), e));
        ASSERT_TRUE(banco.marcarMensagensVistas(uidLinha(i), 100 * i + 10));
        ASSERT_TRUE(banco.marcarCompartilhamentoVisto(uidLinha(i), i + 1));
    }
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    abrirLogado();
    const QJsonObject enviado = QJsonDocument::fromJson(nuvem->pedidos(kRotaNaoLidas).last().corpo).object();
    EXPECT_EQ(enviado.value("email").toString(), kEmail);
    // Keyed by uid, so the test does not depend on the order in which the window lists its
    // watermarks.
    QMap<QString, QPair<qint64, int>> marcas;
    for (const QJsonValue& v : enviado.value("watermarks").toArray())
        marcas.insert(v["uid"].toString(),
                      {qint64(v["ultimoIdLido"].toDouble()), v["idCompartilhamentoVisto"].toInt()});
    ASSERT_EQ(marcas.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(marcas.value(uidLinha(i)), qMakePair(qint64(100 * i + 10), i + 1)) << i;
    for (const PedidoHttp& p : nuvem->pedidos(kRotaNaoLidas)) EXPECT_FALSE(p.alvo.contains("senha")) << "body only";

    // Clear: the cache is marked seen up to each record's highest id.
    QJsonObject share = compartilhamento(uidLinha(1), QStringLiteral("Ana"), 7);
    // 140 is above the 115 that is the highest id in the seeded conversation, which makes the two
    // possible sources of the mark differ.
    share.insert("MaiorIdMsg", 140);
    QJsonObject m0 = mensagem(uidLinha(0), 3);
    m0.insert("MaiorIdMsg", 15);
    responder({m0, share});
    abrirMenu([](QMenu* menu) { menu->findChild<QPushButton*>(QStringLiteral("btnLimparNotificacoes"))->click(); });
    EXPECT_TRUE(janela->notificacoes().isEmpty());
    EXPECT_FALSE(badge()->isVisible());
    SEstadoConversaChat e;
    ASSERT_TRUE(janela->bancoChat().carregarConversa(uidLinha(0), e));
    // The mark moves from the seeded 10 to the record's 15.
    EXPECT_EQ(e.maiorIdVisto, 15);
    ASSERT_TRUE(janela->bancoChat().carregarConversa(uidLinha(1), e));
    // From 110 to 140: the mark follows the record's MaiorIdMsg and does not stop at the last
    // message held in the cache.
    EXPECT_EQ(e.maiorIdVisto, 140);
    EXPECT_EQ(e.idCompartilhamentoVisto, 7);

    // An answer for an e-mail that changed meanwhile is dropped.
    responder({mensagem(uidLinha(6), 1)});
    // The starting point for the stale answer: one record, whose uid differs from that of the
    // delayed answer, so the check at the end can tell which list is shown.
    ASSERT_EQ(janela->notificacoes().size(), 1);
    RespostaRoteiro lenta = RespostaRoteiro::json(200, corpo({mensagem(uidLinha(5), 4)}));
    // Long enough for the e-mail field to change while the answer is still on its way.
    lenta.atrasoInicioMs = 600;
    nuvem->http().roteiro(kRotaNaoLidas, lenta);
    janela->buscarNotificacoesNaoLidas();
    ASSERT_TRUE(janela->buscandoNotificacoes());
    // Changing the field is enough to make the answer stale; no new sign-in is needed.
    filho<QLineEdit>("txtUsuario")->setText(QStringLiteral("outro@clinica.test"));
    // The flag must fall for a dropped answer too. If it stayed set, the guard would refuse all
    // later queries.
    esperarAte([&] { return !janela->buscandoNotificacoes(); }, 5000);
    ASSERT_EQ(janela->notificacoes().size(), 1);
    EXPECT_EQ(janela->notificacoes().first().uid, uidLinha(6)) << "the list is untouched";
}

TEST_F(Notificacoes, AQueryThatNeverAnswersTimesOutAndTheNextTickAsksAgain) {
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    abrirLogado();
    // The guard, under the usual limit, so that the first query reaches the
    // server however loaded the machine: its answer is held a second.
    RespostaRoteiro lenta = RespostaRoteiro::json(200, "[]");
    lenta.atrasoInicioMs = 1000;
    nuvem->http().roteiro(kRotaNaoLidas, lenta);
    const int antes = pedidos();
    janela->buscarNotificacoesNaoLidas();
    EXPECT_TRUE(janela->buscandoNotificacoes());
    // Sent while the first answer is still held back, so this call must return without a request.
    janela->buscarNotificacoesNaoLidas();
    EXPECT_TRUE(esperarAte([&] { return !janela->buscandoNotificacoes(); }, 15000));
    EXPECT_EQ(pedidos(), antes + 1) << "the guard refuses a second query while one is in flight";
    // A silent cloud under a short limit: the query is given up.
    temposNuvem().requisicaoMs = 400;
    // From here on the server takes the request and gives no answer, so only the client's own
    // limit can end the query.
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::mudo());
    janela->buscarNotificacoesNaoLidas();
    EXPECT_TRUE(janela->buscandoNotificacoes());
    EXPECT_TRUE(esperarAte([&] { return !janela->buscandoNotificacoes(); }, 10000)) << "timed out";
    EXPECT_TRUE(janela->notificacoes().isEmpty());
    // Taken before the timer starts, so the comparison at the end counts only what the ticks sent.
    const int depois = pedidos();
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, corpo({mensagem(uidLinha(0), 3)})));
    // Set on the timer itself, as the fixture's ten minutes would outlast the wait. Ticks that
    // fall into a running query are turned away by the guard.
    janela->timerNotificacoes()->setInterval(50);
    janela->timerNotificacoes()->start();
    EXPECT_TRUE(esperarAte([&] { return janela->notificacoes().size() == 1; }, 10000));
    // A lower bound, because at 50 ms more than one tick may have asked before the wait ended.
    EXPECT_GE(pedidos(), depois + 1) << "the next tick asked again";
}

TEST_F(Notificacoes, PushFramesTheReconnectTimerAndTheLog) {
    // Replaces the fixture's ten minutes before the window signs in and connects.
    temposNuvem().reconexaoMs = 150;
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    const QString log =
        configuracaoGlobal()->pastaBase + QLatin1Char('/') + configuracaoGlobal()->nomeProduto + QStringLiteral(".log");
    // Lines left by an earlier run could otherwise satisfy the checks at the end, or fail them.
    QFile::remove(log);
    abrirLogado();
    // The same socket object is used again for each reconnect, so this pointer stays good through
    // the close and the retries below.
    QWebSocket* s = janela->socketNotificacoes();
    ASSERT_TRUE(esperarAte([&] { return s->state() == QAbstractSocket::ConnectedState; }, 5000));
    EXPECT_TRUE(s->requestUrl().toString().startsWith(QStringLiteral("wss://")));
    // The id in the address is the one the test server gave this account, not the e-mail.
    EXPECT_TRUE(
        s->requestUrl().toString().endsWith(QStringLiteral("/ws/notificacoes?id=%1").arg(nuvem->idAcessoChat(kEmail))));
    EXPECT_FALSE(janela->timerReconexao()->isActive());

    struct Quadro {
        const char* texto;
        bool consulta;
    } quadros[] = {{R"({"type":"presence"})", false}, {"isto nao e json", false}, {R"({"type":"notificacao"})", true}};
    for (const Quadro& q : quadros) {
        const int antes = pedidos();
        nuvem->http().enviarWebSocket("/ws/notificacoes", q.texto);
        if (q.consulta) {
            EXPECT_TRUE(esperarAte([&] { return pedidos() > antes; }, 3000)) << q.texto;
        } else {
            // That nothing happens cannot be polled for, so the test lets a fixed time pass and
            // compares the counts; a frame that does ask is waited for instead.
            rodarPor(300);
            EXPECT_EQ(pedidos(), antes) << q.texto;
        }
        // The query has to end before the next frame is sent, since a frame that asks during a
        // running query would send no request.
        esperarAte([&] { return !janela->buscandoNotificacoes(); }, 3000);
    }
    // A frame cannot write lines of its own into the log.
    nuvem->http().enviarWebSocket("/ws/notificacoes", "{\"x\":1}\r\n00.00.0000 00:00:00  forjada");
    // Gives the frame time to arrive and be logged; the log file is read only at the end.
    rodarPor(300);

    // Refused: one attempt every period, until the server accepts again.
    nuvem->http().recusarWebSocket("/ws/notificacoes");
    // Closed after the server was told to refuse. The other way round, the first retry could
    // succeed and there would be no series of attempts to count.
    s->close();
    // 700 ms holds four whole periods of 150 ms; asking for three attempts leaves room for a slow
    // machine.
    rodarPor(700);
    const int tentativas = nuvem->pedidos("/ws/notificacoes").size();
    EXPECT_GE(tentativas, 3) << "retried while refused";
    nuvem->http().aceitarWebSocket("/ws/notificacoes");
    ASSERT_TRUE(esperarAte([&] { return s->state() == QAbstractSocket::ConnectedState; }, 3000));
    // Two more periods, in which a timer that was still running would have shown itself.
    rodarPor(300);
    EXPECT_FALSE(janela->timerReconexao()->isActive()) << "a connection stops the retries";

    // Logout: no reconnect, no query.
    QTest::mouseClick(filho<QPushButton>("btnSairLista"), Qt::LeftButton);
    const int depois = nuvem->pedidos("/ws/notificacoes").size();
    const int consultas = pedidos();
    // Four reconnect periods after the logout: a socket that treated its closing as a lost
    // connection would have tried again by now.
    rodarPor(600);
    EXPECT_EQ(nuvem->pedidos("/ws/notificacoes").size(), depois);
    EXPECT_EQ(pedidos(), consultas);
    EXPECT_FALSE(janela->timerReconexao()->isActive());
    EXPECT_FALSE(janela->timerNotificacoes()->isActive());
    EXPECT_TRUE(janela->notificacoes().isEmpty());

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << log.toStdString();
    const QByteArray texto = f.readAll();
    // The line states only whether the two fields are filled in, not what they contain.
    EXPECT_TRUE(texto.contains("[NOTIF-DBG] buscarNotificacoesNaoLidas() chamada - txtUsuario=ok txtSenha=ok"));
    EXPECT_TRUE(texto.contains("[NOTIF-DBG] requisicao POST ListaNaoLidas disparada (email=dentista@clinica.test)"));
    EXPECT_TRUE(texto.contains("[NOTIF-DBG] socketNotificacoes CONECTADO com sucesso"));
    EXPECT_FALSE(texto.contains(kSenha.toUtf8())) << "no password in the log";
    // The line break sent in the frame is written as the four characters \r\n, so the whole frame
    // stays on one line.
    EXPECT_TRUE(texto.contains("{\"x\":1}\\r\\n00.00.0000 00:00:00  forjada"));
    // Looks for the frame's false date at the start of a line, where it would pass for an entry of
    // the log.
    for (const QByteArray& linha : texto.split('\n')) EXPECT_FALSE(linha.startsWith("00.00.0000")) << "a forged line";
}

namespace {

/// Runs `agir` on the sharing dialog when it runs, then closes it with its
/// "Fechar" button.
void noDialogo(CInteracaoUsuarioRoteiro& r, const std::function<void(QDialog*)>& agir, bool* visto) {
    // `agir` and the pointer are captured by value because this function returns before the dialog
    // runs. The bool behind `visto` must live until then.
    r.responderDialogo([agir, visto](QDialog* d) {
        // Another dialog is answered with 0, the value of a rejected one, and `visto` stays false,
        // so the caller's check fails.
        if (d->objectName() != QLatin1String("dlgCompartilhamento")) return 0;
        *visto = true;
        // Child widgets report isVisible() as false while their window is hidden, so the checks on
        // the message label need the dialog shown.
        d->show();
        agir(d);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnFecharCompartilhamento")), Qt::LeftButton);
        // The result is the one that the close button set, as if the user had ended the dialog.
        return d->result();
    });
}

}  // namespace

TEST_F(Notificacoes, TheRowsContextMenuOpensTheSharingDialogThatSearchesAddsInvitesListsAndRemoves) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, "[]"));
    abrirLogado();
    auto* grade = filho<QTableWidget>("grdProcessos");
    // Row 2 is where the context menu opens, and uidLinha(2) is the appointment expected in the
    // title and in the requests.
    ASSERT_TRUE(grade && grade->item(2, 1));
    const QString uid = uidLinha(2);
    const QString segundo = QStringLiteral("segundo@clinica.test");
    // Taken from the server, to be compared at the end with the id that the dialog sent.
    const int idSegundo = nuvem->idAcessoChat(segundo);
    bool visto = false;
    noDialogo(
        roteiro.roteiro,
        [&](QDialog* d) {
            auto* msg = d->findChild<QLabel*>(QStringLiteral("mensagemCompartilhamento"));
            auto* busca = d->findChild<QLineEdit*>(QStringLiteral("txtBuscaUsuario"));
            auto* resultados = d->findChild<QListWidget*>(QStringLiteral("listaUsuariosEncontrados"));
            auto* adicionar = d->findChild<QPushButton*>(QStringLiteral("btnAdicionarAcesso"));
            auto* concedidos = d->findChild<QListWidget*>(QStringLiteral("listaAcessosConcedidos"));
            EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("tituloCompartilhamento"))->text().endsWith("#" + uid));
            EXPECT_EQ(concedidos->count(), 0);
            // One character: the message and no request.
            const int buscas = nuvem->pedidos("/api/v1/Compartilhamento/BuscarUsuario").size();
            busca->setText(QStringLiteral("s"));
            QTest::keyClick(busca, Qt::Key_Return);
            EXPECT_TRUE(msg->isVisible());
            EXPECT_EQ(msg->text(), "Digite pelo menos 2 caracteres para buscar.");
            // The short text is stopped in the dialog, before a request is made.
            EXPECT_EQ(nuvem->pedidos("/api/v1/Compartilhamento/BuscarUsuario").size(), buscas);
            // A search, a selection, "Add".
            busca->setText(QStringLiteral("segundo"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnBuscarUsuario")), Qt::LeftButton);
            // The list is read without a wait, because the click returns with the answer already
            // shown. A failed ASSERT leaves only this lambda; noDialogo still closes the dialog.
            ASSERT_EQ(resultados->count(), 1);
            EXPECT_EQ(resultados->item(0)->text(), "Dr. Segundo (segundo@clinica.test)");
            EXPECT_FALSE(adicionar->isEnabled());
            // List items are not widgets, so the click goes to the viewport at the centre of the
            // item's rectangle.
            QTest::mouseClick(resultados->viewport(), Qt::LeftButton, {},
                              resultados->visualItemRect(resultados->item(0)).center());
            EXPECT_TRUE(adicionar->isEnabled());
            QTest::mouseClick(adicionar, Qt::LeftButton);
            // Adding clears the results, the search text and the button's enabled state, so the
            // same user is not added again by a second click.
            EXPECT_EQ(resultados->count(), 0);
            EXPECT_TRUE(busca->text().isEmpty());
            EXPECT_FALSE(adicionar->isEnabled());
            ASSERT_EQ(concedidos->count(), 1);
            EXPECT_TRUE(
                concedidos->item(0)->text().startsWith("Dr. Segundo (segundo@clinica.test)\nCompartilhado por"));
            // Invitations: refused without "@" or with a blank name.
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnAbaConvidar")), Qt::LeftButton);
            auto* nome = d->findChild<QLineEdit*>(QStringLiteral("txtNomeConvidado"));
            auto* email = d->findChild<QLineEdit*>(QStringLiteral("txtEmailConvidado"));
            const int convites = nuvem->pedidos("/api/v1/Compartilhamento/PostConvidar").size();
            // Each pair breaks one rule and keeps the other: a good name with an address lacking
            // "@", then a good address with a name made only of spaces.
            for (const auto& [n, e] : QList<QPair<QString, QString>>{{"Bia", "semarroba"}, {"   ", "b@x.test"}}) {
                nome->setText(n);
                email->setText(e);
                QTest::keyClick(email, Qt::Key_Return);
                EXPECT_EQ(msg->text(), QString::fromUtf8("Informe o nome e um e-mail válido do convidado."));
            }
            EXPECT_EQ(nuvem->pedidos("/api/v1/Compartilhamento/PostConvidar").size(), convites);
            nome->setText(QStringLiteral("Bia"));
            email->setText(QStringLiteral("bia@x.test"));
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnEnviarConvite")), Qt::LeftButton);
            EXPECT_EQ(msg->text(), "Convite enviado com sucesso.");
            EXPECT_TRUE(nome->text().isEmpty());
            ASSERT_EQ(concedidos->count(), 2);
            // The invitation comes after the share and is marked as pending, since the guest has
            // not signed in yet.
            EXPECT_TRUE(concedidos->item(1)->text().endsWith(QString::fromUtf8("pendente (ainda não acessou)")));
            // Remove: at once, no question.
            const int perguntas = roteiro.roteiro.mostradas.size();
            // Selects the first entry, the share with the second account; the invitation in the
            // next row must remain.
            QTest::mouseClick(concedidos->viewport(), Qt::LeftButton, {},
                              concedidos->visualItemRect(concedidos->item(0)).center());
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnRemoverAcesso")), Qt::LeftButton);
            EXPECT_EQ(concedidos->count(), 1);
            // No further message box was shown, which means that the removal asked for no
            // confirmation.
            EXPECT_EQ(roteiro.roteiro.mostradas.size(), perguntas);
        },
        &visto);
    // The entry is found by its object name, so its translated text does not matter. If it is
    // absent nothing is chosen, the dialog does not run and `visto` stays false.
    roteiro.roteiro.responderMenu([](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->objectName() == QLatin1String("actionCompartilharAcesso")) return a;
        return nullptr;
    });
    const QPoint pt = grade->visualItemRect(grade->item(2, 1)).center();
    // The event takes the position twice: in the viewport's own coordinates, which visualItemRect
    // also uses, and on the screen.
    QContextMenuEvent clique(QContextMenuEvent::Mouse, pt, grade->viewport()->mapToGlobal(pt));
    // sendEvent returns only after the menu and the dialog have run, so `visto` can be checked on
    // the next line without a wait.
    QApplication::sendEvent(grade->viewport(), &clique);
    EXPECT_TRUE(visto) << "the context menu's entry opened the dialog";

    // The server recorded the chosen user's id; every credential in bodies.
    const QList<PedidoHttp> partilhas = nuvem->pedidos("/api/v1/Compartilhamento/PostCompartilhar");
    // Exactly one, although the dialog also sent an invitation: that goes to a route of its own.
    ASSERT_EQ(partilhas.size(), 1);
    const QJsonObject c = QJsonDocument::fromJson(partilhas.first().corpo).object();
    EXPECT_EQ(c.value("idAcessoDestino").toInt(), idSegundo);
    EXPECT_EQ(c.value("uid").toString(), uid);
    EXPECT_EQ(c.value("senha").toString(), kSenha);
    // Goes through all recorded requests and keeps those of the sharing routes, so searching,
    // listing, inviting and removing are covered along with the share itself.
    for (const PedidoHttp& p : nuvem->pedidos())
        if (p.alvo.startsWith("/api/v1/Compartilhamento/")) {
            EXPECT_FALSE(p.alvo.contains("senha")) << p.alvo.constData();
        }
    EXPECT_EQ(nuvem->compartilhamentos(uid), 1) << "one share removed, the invitation kept";
}

TEST(NotificacoesDados, TheGrantedAccessTextKeepsServerTextAsItIs) {
    aplicacao();
    // The expected texts are Portuguese, and the language is a global setting that an earlier test
    // may have changed.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
    struct Caso {
        const char* json;
        const char* texto;
    } casos[] = {
        {R"({"Nome": "Ana %1", "Email": "a@x", "NomeConcedeu": "Bruno %2", "DataCriacao": "2026-12-01T08:00:00",
             "DataValidade": "2027-01-31T00:00:00", "Pendente": true})",
         "Ana %1 (a@x)\nCompartilhado por Bruno %2 · 01/12/2026 · válido até 31/01/2027 · pendente (ainda não "
         "acessou)"},
        {R"({"Nome": "Caio", "Email": "c@x", "NomeConcedeu": "Ana", "DataCriacao": "ontem", "DataValidade": null})",
         "Caio (c@x)\nCompartilhado por Ana · ontem"},
        {R"({"Nome": "Dora", "Email": "d@x", "NomeConcedeu": "Ana", "DataCriacao": "2026-12-01T08:00:00",
             "DataValidade": "sem data"})",
         "Dora (d@x)\nCompartilhado por Ana · 01/12/2026"},
    };
    // "%1" and "%2" in the names must survive, although filling in placeholders one after another
    // would replace them. A creation date that does not parse appears as sent ("ontem"), while a
    // validity that is null or does not parse is left out with its separator.
    for (const Caso& c : casos)
        EXPECT_EQ(CfrmProcessosWorkstation::textoAcessoConcedido(QJsonDocument::fromJson(c.json).object()),
                  QString::fromUtf8(c.texto))
            << c.json;
}

// The bell with its badge, the menu with its submenu and the sharing dialog,
// in both languages, under the build folder's screenshots/cloud.
TEST_F(Notificacoes, Screenshots) {
    AvisoEsperado aviso(QStringLiteral("propagateSizeHints"));
    const QString pasta = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud/");
    QDir().mkpath(pasta);
    for (const char* idioma : {"pt", "en"}) {
        configuracaoGlobal()->idioma =
            idioma == QLatin1String("pt") ? QStringLiteral("pt-BR") : QStringLiteral("en-US");
        const QString sufixo = QLatin1String(idioma) + QStringLiteral(".png");
        QJsonArray a;
        // Six message records and one share are more than the menu's five rows, so the submenu
        // drawn below exists. The badge shows 3 + 4 + 5 + 6 + 7 + 8 + 1 = 34.
        for (int i = 0; i < 6; ++i) a.append(mensagem(uidLinha(i), i + 3, QStringLiteral("Paciente %1").arg(i + 1)));
        a.append(compartilhamento(uidLinha(7), QStringLiteral("Dra. Ana Souza"), 3));
        nuvem->http().roteiro(kRotaNaoLidas, RespostaRoteiro::json(200, corpo(a)));
        // The window is built after the language is set, so that its texts come out in that
        // language.
        abrirLogado();
        esperarAte([&] { return badge()->isVisible(); }, 3000);
        ASSERT_TRUE(badge()->isVisible());
        QWidget* barra = janela->findChild<QWidget*>(QStringLiteral("barraFerramentasLista"));
        ASSERT_TRUE(barra);
        EXPECT_TRUE(barra->grab().save(pasta + QStringLiteral("notificacoes-sino-") + sufixo));
        bool menuGravado = false;
        abrirMenu([&](QMenu* menu) {
            // Drawn without being popped up (offscreen has no popups).
            QMenu* sub = menu->findChild<QMenu*>(QStringLiteral("submenuNotificacoes"));
            for (QMenu* m : {menu, sub}) {
                // The style has to be applied before sizeHint() is asked, or the size would be
                // worked out without its fonts and margins.
                m->ensurePolished();
                m->resize(m->sizeHint());
            }
            // Both menus side by side with a gap of 4 pixels, as tall as the taller one; the fill
            // shows in the gap and below the shorter menu.
            QImage tela(menu->width() + sub->width() + 4, qMax(menu->height(), sub->height()), QImage::Format_ARGB32);
            tela.fill(QColor(QStringLiteral("#101010")));
            QPainter p(&tela);
            p.drawPixmap(0, 0, menu->grab());
            p.drawPixmap(menu->width() + 4, 0, sub->grab());
            // Painting ends before the image's pixels are read and the file is written.
            p.end();
            // The bell's menu holds rows drawn on its dark background.
            EXPECT_EQ(tela.pixelColor(menu->width() / 2, menu->height() - 4).lightness() < 80, true);
            // Kept in a variable outside the handler, so that a menu that did not run fails the
            // check after it.
            menuGravado = tela.save(pasta + QStringLiteral("notificacoes-menu-") + sufixo);
        });
        EXPECT_TRUE(menuGravado);
        bool dialogo = false;
        roteiro.roteiro.responderMenu([](QMenu* menu) -> QAction* {
            return menu->findChild<QAction*>(QStringLiteral("actionCompartilharAcesso"));
        });
        noDialogo(
            roteiro.roteiro,
            [&](QDialog* d) {
                // Lets pending layout and paint events run, so the picture shows the finished
                // dialog.
                QCoreApplication::processEvents();
                EXPECT_TRUE(d->grab().save(pasta + QStringLiteral("compartilhamento-") + sufixo));
            },
            &dialogo);
        // Called directly with the centre of the first row, in the viewport's coordinates. The
        // path from a real context menu event is covered by the sharing dialog's own test.
        janela->mostrarMenuContextoAtendimento(filho<QTableWidget>("grdProcessos")
                                                   ->visualItemRect(filho<QTableWidget>("grdProcessos")->item(0, 1))
                                                   .center());
        EXPECT_TRUE(dialogo);
        // Ends the round: with the window gone and the global login and session cleared, the next
        // language signs in from the start with a new window.
        delete janela.data();
        nuvemLogada() = false;
        sessaoNuvem() = {};
    }
    // The language is global, so it is put back for the tests that run afterwards.
    configuracaoGlobal()->idioma = QStringLiteral("pt-BR");
}
