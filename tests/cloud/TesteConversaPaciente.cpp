// The conversation on the patient screen on its own: how the newest page
// moves the read watermark and the unread count, and how a conversation is
// kept and taken back (the process-wide map, the account's cache, a trim)
// and forgotten at sign-out.
#include "cloud/ConversaPaciente.h"

#include "cloud/CBancoLocal.h"

#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

namespace {

// The tests depend on the id and the side; the name and text only make the message complete.
SMensagemChat msg(qint64 id, bool minha) {
    SMensagemChat m;
    m.idMsg = id;
    m.minha = minha;
    m.nome = minha ? QStringLiteral("Eu") : QStringLiteral("Dr. Outro");
    m.texto = QStringLiteral("mensagem %1").arg(id);
    return m;
}

// Both ends are included, so serie(8, 12) gives five messages, and an end below the start gives
// none.
QList<SMensagemChat> serie(qint64 primeiro, qint64 ultimo, bool minha = false) {
    QList<SMensagemChat> l;
    for (qint64 i = primeiro; i <= ultimo; ++i) l << msg(i, minha);
    return l;
}

TEST(ConversaPaciente, TheNewestPageMovesTheWatermarkAndTheUnreadCount) {
    struct Caso {
        const char* nome;
        QList<SMensagemChat> guardadas;
        QList<SMensagemChat> pagina;
        // The read watermark and the unread count before the page; the fields ending in Depois are
        // what they have to be after it.
        qint64 lido;
        qint32 naoLidas;
        bool vista;
        bool moveu;
        qint64 lidoDepois;
        qint32 naoLidasDepois;
        int quantas;
    };
    // In the third case the watermark is 2 and the page holds 2 to 5, so 3, 4 and 5 are added to
    // the 4 unread, giving 7, and message 2 is not held twice. In the saturating case three more
    // on INT_MAX - 1 stop at INT_MAX instead of overflowing.
    const Caso casos[] = {
        {"the other side's two new messages",
         {},
         {msg(1, false), msg(2, true), msg(3, false)},
         0,
         0,
         false,
         true,
         3,
         2,
         3},
        {"the same page on the Chat tab", {}, {msg(1, false), msg(2, true), msg(3, false)}, 0, 4, true, true, 3, 0, 3},
        {"only what is above the watermark counts", serie(1, 2), serie(2, 5), 2, 4, false, true, 5, 7, 5},
        {"my own messages are never unread", serie(1, 2), serie(3, 6, true), 2, 1, false, true, 6, 1, 6},
        {"nothing new", serie(1, 5), serie(4, 5), 5, 3, false, false, 5, 3, 5},
        {"the count saturates", {}, serie(1, 3), 0, INT_MAX - 1, false, true, 3, INT_MAX, 3},
        {"an empty page empties the conversation", serie(1, 5), {}, 5, 2, false, false, 5, 2, 0},
        {"the older held messages stay before the page", serie(1, 10), serie(8, 12), 10, 0, false, true, 12, 2, 12},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ConversaPaciente p;
        p.estado().mensagens = c.guardadas;
        p.estado().maiorIdLido = c.lido;
        p.estado().naoLidas = c.naoLidas;
        // The result tells whether the watermark moved, not whether messages changed: the empty
        // page removes five messages and still returns false.
        EXPECT_EQ(p.aplicarUltimaPagina(c.pagina, c.vista), c.moveu);
        EXPECT_EQ(p.estado().maiorIdLido, c.lidoDepois);
        EXPECT_EQ(p.estado().naoLidas, c.naoLidasDepois);
        ASSERT_EQ(p.estado().mensagens.size(), c.quantas);
        // Strictly rising ids prove the order and also that the overlap of page and held messages
        // left no duplicate.
        for (int i = 1; i < p.estado().mensagens.size(); ++i)
            EXPECT_LT(p.estado().mensagens[i - 1].idMsg, p.estado().mensagens[i].idMsg);
        // Taken from the held messages and not from the watermark: after the empty page it is 0
        // while maiorIdLido is still 5.
        EXPECT_EQ(p.maiorIdHeld(), p.estado().mensagens.isEmpty() ? 0 : p.estado().mensagens.last().idMsg);
    }
}

// Keeping and taking back: from the map whole (loaded), from the map after a
// trim or from the account's cache (held, to be fetched again), nothing for
// a conversation that was never loaded; the scroll state always starts at
// the newest message. Sign-out forgets the map.
TEST(ConversaPaciente, AConversationIsKeptAndTakenBack) {
    // Declared before the caches, so the folder is removed only after they are destroyed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CBancoLocal cache(dir.path() + "/chat/");
    ASSERT_TRUE(cache.preparar());
    ASSERT_TRUE(cache.abrirConta(QStringLiteral("ana@exemplo.com")));
    // Ids from 40 and page 3 occur in no other case, so a result with them can only have come from
    // this cache.
    SEstadoConversaChat noDisco;
    noDisco.mensagens = serie(40, 44);
    noDisco.maiorIdLido = 44;
    noDisco.naoLidas = 2;
    noDisco.proximaPagina = 3;
    ASSERT_TRUE(cache.salvarConversa(QStringLiteral("disco"), noDisco));
    // Neither prepared nor opened for an account, so the cases that use it can get their messages
    // from the map alone.
    CBancoLocal fechado(dir.path() + "/fechado/");

    struct Caso {
        const char* nome;
        QString uid;
        int mensagens;  ///< held when it was kept (0: nothing kept)
        bool carregada;
        CBancoLocal* banco;
        int restauradas;
        bool carregadaDepois;
        qint64 primeiroId;
        qint32 proximaPagina;
    };
    // The long conversation keeps its newest messages: of 1 to 30 the last fifteen are 16 to 30,
    // hence 30 - 15 + 1. That 15 is written out and has to follow kMensagensGuardadas. A trimmed
    // conversation also loses its loaded mark and goes back to page 1, while the short one keeps
    // page 4.
    const Caso casos[] = {
        {"a short loaded conversation", "curta", 6, true, &fechado, 6, true, 1, 4},
        {"a long one comes back trimmed", "longa", 30, true, &fechado, kMensagensGuardadas, false, 30 - 15 + 1, 1},
        {"one never loaded is not kept", "nunca", 6, false, &fechado, 0, false, 0, 1},
        {"from the account's cache", "disco", 0, false, &cache, 5, false, 40, 3},
        {"from nowhere", "nada", 0, false, &cache, 0, false, 0, 1},
    };
    // Both maps belong to the process, so entries left by an earlier test would otherwise be taken
    // back here.
    conversasChatPorAtendimento().clear();
    conversasChatAparadas().clear();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.mensagens > 0) {
            ConversaPaciente antes;
            antes.estado().mensagens = serie(1, c.mensagens);
            antes.estado().carregada = c.carregada;
            antes.estado().proximaPagina = 4;
            antes.estado().maiorIdLido = c.mensagens;
            antes.guardarNoMapa(c.uid);
        }
        ConversaPaciente depois;
        // The object starts with another conversation's messages and scroll state, so restaurar
        // has to replace them even when it finds nothing: "nada" must end up empty and not with
        // 900 to 905.
        depois.estado().mensagens = serie(900, 905);
        depois.estado().seguirFinal = false;
        depois.estado().posicaoRolagem = 120;
        depois.estado().carregandoAntigas = true;
        depois.restaurar(c.uid, *c.banco);
        const auto& e = depois.estado();
        ASSERT_EQ(e.mensagens.size(), c.restauradas);
        EXPECT_EQ(e.carregada, c.carregadaDepois);
        // Taking the first element of an empty list is not allowed, so the cases that restore
        // nothing skip this check.
        if (c.restauradas > 0) {
            EXPECT_EQ(e.mensagens.first().idMsg, c.primeiroId);
        }
        EXPECT_EQ(e.proximaPagina, c.proximaPagina);
        EXPECT_TRUE(e.seguirFinal);
        EXPECT_EQ(e.posicaoRolagem, 0);
        EXPECT_FALSE(e.carregandoAntigas);
    }
    // Makes sure there is something to forget; on an empty map the checks after reiniciar would
    // prove nothing.
    ASSERT_FALSE(conversasChatPorAtendimento().isEmpty());
    ConversaPaciente p;
    p.estado().carregada = p.estado().todasCarregadas = true;
    p.estado().naoLidas = 3;
    p.estado().maiorIdLido = p.estado().maiorIdVisto = 9;
    p.estado().proximaPagina = 5;
    // Called on an object that kept nothing itself, which shows that the shared maps are emptied
    // and not just its own state.
    p.reiniciar();
    EXPECT_TRUE(conversasChatPorAtendimento().isEmpty());
    EXPECT_TRUE(conversasChatAparadas().isEmpty());
    EXPECT_FALSE(p.estado().carregada || p.estado().todasCarregadas);
    EXPECT_EQ(p.estado().naoLidas, 0);
    EXPECT_EQ(p.estado().maiorIdLido + p.estado().maiorIdVisto, 0);
    EXPECT_EQ(p.estado().proximaPagina, 1);
    // "curta" was in the map before, and the closed cache cannot supply it, so an empty result can
    // only mean that the map entry is gone.
    p.restaurar(QStringLiteral("curta"), fechado);
    EXPECT_TRUE(p.estado().mensagens.isEmpty()) << "the map was forgotten";
}

}  // namespace
