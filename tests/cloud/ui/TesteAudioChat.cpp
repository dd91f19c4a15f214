// The chat's voice messages in the thread of the cloud window, against the
// test cloud over TLS: the time labels, one player per message kept across
// redraws and let go when another appointment opens, and an address that
// is not the cloud's never reaching a player.
#include "ChatPacienteTeste.h"

#include <QMediaPlayer>
#include <QSlider>

using namespace ozra::teste;
using namespace chatpaciente;

namespace {

TEST(AudioChatDuracao, MinutesAndTwoDigitSeconds) {
    struct Caso {
        qint64 ms;
        const char* texto;
    };
    for (const Caso& c : {Caso{59000, "0:59"}, Caso{60000, "1:00"}, Caso{600000, "10:00"}, Caso{3600000, "60:00"},
                          Caso{65000, "1:05"}, Caso{999, "0:00"}, Caso{-5000, "0:00"}, Caso{0, "0:00"}}) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(CfrmProcessosWorkstation::formatarDuracaoAudio(c.ms), QLatin1String(c.texto));
    }
}

class AudioChat : public AnexosChat {
protected:
    QJsonObject mensagemAudio(int id, bool minha, const QString& texto, const QString& data) {
        return QJsonObject{{"idMsg", id},  {"owner", minha}, {"name", "Dr. Outro"},
                           {"msg", texto}, {"date", data},   {"type", "audio"}};
    }
    QList<QFrame*> bolhas() const { return janela->findChildren<QFrame*>(QStringLiteral("bolhaAudioChatPaciente")); }
    QFrame* bolhaDe(qint64 id) const {
        for (QWidget* l : linhasThread(janela))
            if (l->property("idMsgChatPaciente").toLongLong() == id)
                return l->findChild<QFrame*>(QStringLiteral("bolhaAudioChatPaciente"));
        return nullptr;
    }
};

// Two voice messages, one on the storage and one whose text is a local
// file: both bubbles show "▶" and "0:00"; only the storage's gets a player,
// whose address is given on the first play (drawing fetches nothing); the
// local file's play button plays nothing. A redraw of the row keeps its
// player and binds the new widgets to it; opening another appointment lets
// every player go. Screenshots in both languages.
TEST_F(AudioChat, PlayersFollowTheMessageAndOnlyTheCloudsAddressesPlay) {
    const QString pastaTelas = QStringLiteral(OZRA_BINARY_DIR "/screenshots/cloud");
    QDir().mkpath(pastaTelas);
    const QString uid = uidLinha(1);
    nuvem->adicionarArquivo(uid, "audio", "voz.wav", QByteArray("RIFF") + QByteArray(40, '\0'));
    const QString link = nuvem->baseArmazenamento() + "/arquivos/" + uid + "/audio/voz.wav";
    for (const char* idioma : {"pt-BR", "en"}) {
        SCOPED_TRACE(idioma);
        configuracaoGlobal()->idioma = QLatin1String(idioma);
        conversasChatPorAtendimento().clear();
        conversasChatAparadas().clear();
        QDir(caminhoDados(QStringLiteral("cache/chat/"))).removeRecursively();
        abrirLogado();
        abrirLinha(1, false);
        pagina0(uid, QJsonDocument(QJsonArray{mensagemAudio(2, true, link, "2026-12-28T10:00:00"),
                                              mensagemAudio(1, false, "file:///etc/passwd", "2026-12-28T09:00:00")})
                         .toJson());
        QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
        ASSERT_TRUE(esperarAte([&] { return bolhas().size() == 2; }, 5000));
        for (QFrame* b : bolhas()) {
            EXPECT_EQ(b->findChild<QPushButton*>("btnTocarAudioChat")->text(), QString::fromUtf8("▶"));
            EXPECT_EQ(b->findChild<QLabel*>("tempoAudioChat")->text(), "0:00");
            EXPECT_EQ(b->findChild<QSlider*>("barraAudioChat")->maximum(), 0);
        }
        ASSERT_EQ(janela->playersAudioChat().size(), 1);
        QPointer<QMediaPlayer> player = janela->playersAudioChat().value(2);
        ASSERT_TRUE(player);
        EXPECT_TRUE(player->media().isNull()) << "nothing fetched for drawing";
        EXPECT_EQ(pedidos(("/arquivos/" + uid + "/audio/voz.wav").toUtf8()), 0);
        esperar(50);
        janela->grab().save(pastaTelas + QStringLiteral("/chat-audio-bubbles-%1.png")
                                             .arg(QLatin1String(idioma) == QLatin1String("pt-BR") ? "pt" : "en"));

        // The local file: its button plays nothing.
        QFrame* local = bolhaDe(1);
        ASSERT_NE(local, nullptr);
        QTest::mouseClick(local->findChild<QPushButton*>("btnTocarAudioChat"), Qt::LeftButton);
        esperar(50);
        EXPECT_EQ(local->findChild<QLabel*>("tempoAudioChat")->text(), "0:00");
        EXPECT_EQ(local->findChild<QPushButton*>("btnTocarAudioChat")->text(), QString::fromUtf8("▶"));
        EXPECT_EQ(janela->playersAudioChat().size(), 1);
        EXPECT_FALSE(janela->playersAudioChat().contains(1));

        // The row of message 2 drawn again (its time changed): the same
        // player, bound to the new widgets.
        QFrame* antes = bolhaDe(2);
        pagina0(uid, QJsonDocument(
                         QJsonArray{mensagemAudio(2, true, link,
                                                  QStringLiteral("2026-12-28T10:%1:00").arg(idioma[0] == 'p' ? 5 : 7)),
                                    mensagemAudio(1, false, "file:///etc/passwd", "2026-12-28T09:00:00")})
                         .toJson());
        janela->carregarUltimaPaginaChatPaciente();
        ASSERT_TRUE(esperarAte([&] { return bolhaDe(2) && bolhaDe(2) != antes; }, 5000));
        EXPECT_EQ(janela->playersAudioChat().value(2), player.data());
        emit player->durationChanged(125000);
        emit player->positionChanged(65000);
        QFrame* nova = bolhaDe(2);
        EXPECT_EQ(nova->findChild<QSlider*>("barraAudioChat")->maximum(), 125000);
        EXPECT_EQ(nova->findChild<QSlider*>("barraAudioChat")->value(), 65000);
        EXPECT_EQ(nova->findChild<QLabel*>("tempoAudioChat")->text(), "1:05 / 2:05");

        // Another appointment: every player is let go.
        voltar();
        abrirLinha(2, false);
        EXPECT_TRUE(janela->playersAudioChat().isEmpty());
        ASSERT_TRUE(esperarAte([&] { return player.isNull(); }, 2000));
        delete janela.data();
    }
}

}  // namespace
