// The notifications' state on its own: which answers of the unread query
// replace the records (an error, another account or something seen since
// keep the previous ones), the one query in flight, and what reading a
// conversation, opening a share, Clear and sign-out leave.
#include "cloud/ControleNotificacoes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Conversations are written first and shares after them, so the tests know the order of the
// records. A zero count is written like the others: resposta({{"b1", 3}, {"b2", 0}}, {"b3"}) gives
// three objects, b1, b2 and b3, of which b3 has no NaoLidas. With both lists empty the body is an
// empty array.
QByteArray resposta(const QList<QPair<QString, int>>& conversas, const QStringList& compartilhamentos = {}) {
    QJsonArray a;
    for (const auto& c : conversas) a.append(QJsonObject{{"Uid", c.first}, {"NaoLidas", c.second}, {"MaiorIdMsg", 40}});
    for (const QString& uid : compartilhamentos)
        a.append(QJsonObject{{"Uid", uid}, {"Compartilhamento", true}, {"IdCompartilhamento", 9}});
    return QJsonDocument(a).toJson();
}

// Keeps the order of the records, so a comparison also fails when the right records come in the
// wrong order.
QStringList uids(const QList<SNotificacaoAtendimento>& l) {
    QStringList r;
    for (const auto& n : l) r << n.uid;
    return r;
}

TEST(ControleNotificacoes, OnlyAFreshAnswerForTheSameAccountReplacesTheRecords) {
    using F = ControleNotificacoes::Fim;
    const QString email = QStringLiteral("ana@exemplo.com");
    const QString outro = QStringLiteral("bia@exemplo.com");
    struct Caso {
        const char* nome;
        bool erroRede;
        int status;
        // A pointer, so that null can stand for having no e-mail at all; it points at the strings
        // declared above, which have to outlive the table.
        const QString* atual;
        bool marcasMudam;  ///< something was seen while the query waited
        F fim;
    };
    const Caso casos[] = {
        {"accepted", false, 200, &email, false, F::Aceita},
        {"a 204 is an answer too", false, 204, &email, false, F::Aceita},
        {"network error", true, 200, &email, false, F::ErroRede},
        {"server error", false, 500, &email, false, F::ErroHttp},
        {"a redirect is no list", false, 302, &email, false, F::ErroHttp},
        {"no status", false, 0, &email, false, F::ErroHttp},
        {"another account signed in", false, 200, &outro, false, F::EmailDefasado},
        {"the e-mail field is gone", false, 200, nullptr, false, F::EmailDefasado},
        {"seen here meanwhile", false, 200, &email, true, F::MarcasDefasadas},
    };
    // The two answers share no uid, so the list afterwards tells which of them is held: a1 alone,
    // or b1, b2 and b3.
    const QByteArray anterior = resposta({{"a1", 2}});
    const QByteArray nova = resposta({{"b1", 3}, {"b2", 0}}, {"b3"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ControleNotificacoes n;
        quint64 v = 0;
        ASSERT_TRUE(n.iniciarBusca(&v));
        // A first accepted answer puts a1 in place. Without it a refused answer that wrongly
        // emptied the list would look the same as one that left it alone.
        ASSERT_EQ(n.concluirBusca(false, 200, email, &email, v, anterior), F::Aceita);
        ASSERT_TRUE(n.iniciarBusca(&v));
        EXPECT_TRUE(n.buscando());
        // The refused call gets a variable of its own, because v still has to go back with the
        // answer of the query that is running.
        quint64 outra = 0;
        EXPECT_FALSE(n.iniciarBusca(&outra)) << "one query at a time";
        // Comes after v was handed out and before the answer, so a 200 for the right account is
        // still refused as out of date.
        if (c.marcasMudam) n.marcasMudaram();
        EXPECT_EQ(n.concluirBusca(c.erroRede, c.status, email, c.atual, v, nova), c.fim);
        EXPECT_FALSE(n.buscando()) << "every end lets the next query go";
        // The expectation goes through the same parser as the answer, so this test shows which
        // body was kept and not how a body is read.
        const QByteArray esperado = c.fim == F::Aceita ? nova : anterior;
        EXPECT_EQ(uids(n.lista()), uids(lerNotificacoesNaoLidas(esperado)));
        EXPECT_EQ(n.total(), totalNotificacoes(lerNotificacoesNaoLidas(esperado)));
        // The map has an entry for each record, also for those with nothing unread: after the
        // accepted answer b2 is there with 0.
        QHash<QString, int> mapa;
        for (const auto& r : lerNotificacoesNaoLidas(esperado)) mapa.insert(r.uid, r.naoLidas);
        EXPECT_EQ(n.naoLidasPorUid(), mapa);
    }
}

// What each way of seeing does to the records, the unread counts and a
// query asked before it.
TEST(ControleNotificacoes, ReadingOpeningClearingAndSigningOut) {
    enum class Acao { LerComNaoLidas, LerSemNaoLidas, LerDesconhecida, AbrirCompartilhamento, Limpar, Sair };
    struct Caso {
        const char* nome;
        Acao acao;
        QString uid;
        QStringList ficam;
        // Follows from whether the action changed anything: reading b2 or zz changes nothing, so
        // the answer on its way may still replace the records.
        bool respostaPendenteVale;  ///< the answer of a query asked before still counts
    };
    const Caso casos[] = {
        {"a conversation with unread messages read", Acao::LerComNaoLidas, "b1", {"b2", "b3"}, false},
        {"a conversation without unread messages", Acao::LerSemNaoLidas, "b2", {"b1", "b2", "b3"}, true},
        {"a conversation the answer did not name", Acao::LerDesconhecida, "zz", {"b1", "b2", "b3"}, true},
        {"a share opened", Acao::AbrirCompartilhamento, "b3", {"b1", "b2"}, false},
        {"Clear", Acao::Limpar, "", {}, false},
        {"sign-out", Acao::Sair, "", {}, false},
    };
    const QString email = QStringLiteral("ana@exemplo.com");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ControleNotificacoes n;
        quint64 v = 0;
        ASSERT_TRUE(n.iniciarBusca(&v));
        ASSERT_EQ(n.concluirBusca(false, 200, email, &email, v, resposta({{"b1", 3}, {"b2", 0}}, {"b3"})),
                  ControleNotificacoes::Fim::Aceita);
        // This second query stays open while the action runs, and its v dates from before the
        // action.
        ASSERT_TRUE(n.iniciarBusca(&v));
        switch (c.acao) {
            case Acao::LerComNaoLidas: EXPECT_TRUE(n.conversaVista(c.uid)); break;
            case Acao::LerSemNaoLidas:
            // False means that nothing was marked as seen. For b2 the record exists with a zero
            // count and stays; for zz there is no record.
            case Acao::LerDesconhecida: EXPECT_FALSE(n.conversaVista(c.uid)); break;
            case Acao::AbrirCompartilhamento: n.compartilhamentoVisto(c.uid); break;
            case Acao::Limpar: n.limpar(); break;
            case Acao::Sair:
                // Signing out also ends the query in flight, which is why this case leaves the
                // loop before an answer is delivered.
                n.reiniciar();
                EXPECT_FALSE(n.buscando());
                break;
        }
        EXPECT_EQ(uids(n.lista()), c.ficam);
        // Holds for b1 and b3 only: Clear and sign-out name no uid, b2 keeps its record, and zz is
        // checked through the size below.
        if (!c.uid.isEmpty() && !c.ficam.contains(c.uid)) {
            EXPECT_FALSE(n.naoLidasPorUid().contains(c.uid));
        }
        EXPECT_EQ(n.naoLidasPorUid().size(), c.ficam.size());
        if (c.acao == Acao::Sair) continue;
        // The late answer names b1 again with 5 unread. Were it accepted after b1 was read, the
        // conversation would come back as unread.
        const auto fim = n.concluirBusca(false, 200, email, &email, v, resposta({{"b1", 5}}));
        EXPECT_EQ(fim == ControleNotificacoes::Fim::Aceita, c.respostaPendenteVale);
    }
}

}  // namespace
