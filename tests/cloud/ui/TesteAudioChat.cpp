// The chat's voice messages in the thread of the cloud window, against the
// test cloud over TLS: the time labels, one player per message kept across
// redraws and let go when another appointment opens, and an address that
// is not the cloud's never reaching a player.
#include "ChatPacienteTeste.h"

#include "app/Traducao.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/EntradaAudio.h"
#include "support/PulseAudioPrivado.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/LaudoFaladoAudioRecorder.h"

#include <QMediaContent>
#include <QMediaPlayer>
#include <QProcess>
#include <QRegularExpression>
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
        rodarPor(50);
        janela->grab().save(pastaTelas + QStringLiteral("/chat-audio-bubbles-%1.png")
                                             .arg(QLatin1String(idioma) == QLatin1String("pt-BR") ? "pt" : "en"));

        // The local file: its button plays nothing.
        QFrame* local = bolhaDe(1);
        ASSERT_NE(local, nullptr);
        QTest::mouseClick(local->findChild<QPushButton*>("btnTocarAudioChat"), Qt::LeftButton);
        rodarPor(50);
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

// A voice message the storage serves plays for real, through this
// process's own PulseAudio: "⏸" while it plays, also after the row is
// drawn again, the slider and the time follow the position, and the end
// brings "▶" back. (The storage speaks
// plain HTTP on the loopback here: the player's own HTTP client does not
// trust the test cloud's certificate.)
TEST_F(AudioChat, AVoiceMessageFromTheStoragePlaysToItsEnd) {
    ServidorNuvemTeste armazenamento(ServidorHttpTeste::Protocolo::Http);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), armazenamento.baseArmazenamento(),
                                      false);
    const QString uid = uidLinha(1);
    // Three seconds of a tone, 16 kHz mono, as a voice message is sent.
    QByteArray pcm(16000 * 6, '\0');
    for (int i = 0; i < pcm.size() / 2; ++i) {
        const qint16 v = qint16((i / 20) % 2 ? 4000 : -4000);
        pcm[2 * i] = char(v & 0xff);
        pcm[2 * i + 1] = char((v >> 8) & 0xff);
    }
    armazenamento.adicionarArquivo(uid, "audio", "voz.wav", ozra::plataforma::escreverWav(pcm, 16000));
    const QString link = armazenamento.baseArmazenamento() + "/arquivos/" + uid + "/audio/voz.wav";
    abrirLogado();
    abrirLinha(1, false);
    pagina0(uid, QJsonDocument(QJsonArray{mensagemAudio(2, true, link, "2026-12-28T10:00:00")}).toJson());
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return bolhas().size() == 1; }, 5000));
    QFrame* bolha = bolhaDe(2);
    ASSERT_NE(bolha, nullptr);
    auto* tocar = bolha->findChild<QPushButton*>("btnTocarAudioChat");
    auto* barra = bolha->findChild<QSlider*>("barraAudioChat");
    auto* tempo = bolha->findChild<QLabel*>("tempoAudioChat");
    ASSERT_TRUE(tocar && barra && tempo);
    // Started now: a sound server without clients goes after a while.
    ASSERT_TRUE(pulseAudioPrivado());
    QTest::mouseClick(tocar, Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return tocar->text() == QString::fromUtf8("⏸"); }, 10000))
        << tempo->text().toStdString();
    ASSERT_TRUE(esperarAte([&] { return barra->maximum() > 0; }, 10000));
    EXPECT_NEAR(barra->maximum(), 3000, 100);
    // Drawn again while it plays (its time changed): the new bubble shows
    // the same playing player.
    pagina0(uid, QJsonDocument(QJsonArray{mensagemAudio(2, true, link, "2026-12-28T10:05:00")}).toJson());
    janela->carregarUltimaPaginaChatPaciente();
    ASSERT_TRUE(esperarAte([&] { return bolhaDe(2) && bolhaDe(2) != bolha; }, 5000));
    bolha = bolhaDe(2);
    tocar = bolha->findChild<QPushButton*>("btnTocarAudioChat");
    barra = bolha->findChild<QSlider*>("barraAudioChat");
    tempo = bolha->findChild<QLabel*>("tempoAudioChat");
    EXPECT_EQ(tocar->text(), QString::fromUtf8("⏸"));
    EXPECT_NEAR(barra->maximum(), 3000, 100);
    int visto = 0;
    ASSERT_TRUE(esperarAte(
        [&] {
            visto = qMax(visto, barra->value());
            return tocar->text() == QString::fromUtf8("▶");
        },
        20000));
    EXPECT_GT(visto, 1500) << "the slider followed the position";
    EXPECT_TRUE(tempo->text().endsWith(QStringLiteral("0:03"))) << tempo->text().toStdString();
    EXPECT_GE(armazenamento.pedidos(("/arquivos/" + uid + "/audio/voz.wav").toUtf8()).size(), 1);
    configuracaoGlobal()->gravarValor(QStringLiteral("EnderecoArmazenamentoNuvem"), nuvem->baseArmazenamento(), false);
    delete janela.data();
}

// The voice message's file is fetched by the program's network layer: over
// the test cloud's TLS storage, whose certificate only the program's own
// trust knows (a player's own HTTP client refuses it), into a file of the
// private temporary folder that the player then plays to its end; the
// request is the network layer's, not the player's. A file the storage
// does not have is told, and nothing plays; the downloaded file goes when
// another appointment lets the players go.
TEST_F(AudioChat, AVoiceMessageIsFetchedByTheProgramsNetworkLayerAndPlaysFromAPrivateFile) {
    const QString uid = uidLinha(1);
    QByteArray pcm(16000 * 4, '\0');
    for (int i = 0; i < pcm.size() / 2; ++i) {
        const qint16 v = qint16((i / 16) % 2 ? 3000 : -3000);
        pcm[2 * i] = char(v & 0xff);
        pcm[2 * i + 1] = char((v >> 8) & 0xff);
    }
    nuvem->adicionarArquivo(uid, "audio", "voz.wav", ozra::plataforma::escreverWav(pcm, 16000));
    const QString base = nuvem->baseArmazenamento() + "/arquivos/" + uid + "/audio/";
    ASSERT_TRUE(base.startsWith(QLatin1String("https://")));
    abrirLogado();
    abrirLinha(1, false);
    pagina0(uid, QJsonDocument(QJsonArray{mensagemAudio(2, true, base + "voz.wav", "2026-12-28T10:00:00"),
                                          mensagemAudio(3, false, base + "sumida.wav", "2026-12-28T10:01:00")})
                     .toJson());
    QTest::mouseClick(filho<QPushButton>("btnAbaChat"), Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return bolhas().size() == 2; }, 5000));
    ASSERT_TRUE(pulseAudioPrivado());
    QPushButton* tocar = bolhaDe(2)->findChild<QPushButton*>("btnTocarAudioChat");
    QTest::mouseClick(tocar, Qt::LeftButton);
    ASSERT_TRUE(esperarAte([&] { return tocar->text() == QString::fromUtf8("⏸"); }, 10000));
    QPointer<QMediaPlayer> player = janela->playersAudioChat().value(2);
    ASSERT_TRUE(player);
    const QUrl tocado = player->media().request().url();
    ASSERT_TRUE(tocado.isLocalFile()) << tocado.toString().toStdString();
    const QString arquivo = tocado.toLocalFile();
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(),
              QFileInfo(ozra::plataforma::pastaTemporariaPrivada()).absoluteFilePath());
    EXPECT_EQ(lerArquivo(arquivo), ozra::plataforma::escreverWav(pcm, 16000));
    const QList<PedidoHttp> pedidosVoz = nuvem->pedidos(("/arquivos/" + uid + "/audio/voz.wav").toUtf8());
    ASSERT_EQ(pedidosVoz.size(), 1);
    EXPECT_FALSE(pedidosVoz[0].cabecalhos.value("user-agent").contains("GStreamer"));
    ASSERT_TRUE(esperarAte([&] { return tocar->text() == QString::fromUtf8("▶"); }, 20000)) << "played to its end";
    EXPECT_TRUE(roteiro.roteiro.mostradas.isEmpty());

    // Not on the storage: told, nothing plays.
    QPushButton* outro = bolhaDe(3)->findChild<QPushButton*>("btnTocarAudioChat");
    QTest::mouseClick(outro, Qt::LeftButton);
    ASSERT_EQ(roteiro.roteiro.mostradas.size(), 1);
    EXPECT_EQ(roteiro.roteiro.mostradas[0].texto,
              textoIdioma(QStringLiteral("Não foi possível baixar a mensagem de voz."),
                          QStringLiteral("The voice message could not be downloaded.")));
    EXPECT_TRUE(janela->playersAudioChat().value(3)->media().isNull());
    EXPECT_EQ(outro->text(), QString::fromUtf8("▶"));

    // Another appointment: the players go, and the file with them.
    voltar();
    abrirLinha(2, false);
    ASSERT_TRUE(esperarAte([&] { return player.isNull(); }, 2000));
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    delete janela.data();
}

/// A capture that hands over the samples of a WAV file (16-bit mono PCM at
/// the file's rate), all of them by the time it is stopped.
class CapturaDeArquivo : public ozra::plataforma::CapturaAudio {
public:
    CapturaDeArquivo(QByteArray pcm, int taxa) : m_pcm(std::move(pcm)), m_taxa(taxa) {}
    Inicio iniciar() override {
        m_dispositivo = std::make_unique<QBuffer>();
        m_dispositivo->setData(m_pcm);
        m_dispositivo->open(QIODevice::ReadOnly);
        return Inicio::Iniciada;
    }
    QIODevice* dispositivo() const override { return m_dispositivo.get(); }
    int taxaAmostragem() const override { return m_taxa; }
    void parar() override { m_dispositivo.reset(); }

private:
    QByteArray m_pcm;
    int m_taxa;
    std::unique_ptr<QBuffer> m_dispositivo;
};

QStringList gravacoesTemporarias() {
    return QDir(ozra::plataforma::pastaTemporariaPrivada()).entryList({QStringLiteral("audioChat*")}, QDir::Files);
}

class GravacaoAudioChat : public AudioChat {
protected:
    void SetUp() override {
        // The private temporary folder is one per user, so tests running
        // side by side would see each other's recordings: each test gets a
        // temporary folder of its own (the test main restores TMPDIR after).
        const QString t = QDir::homePath() + QStringLiteral("/tmp");
        ASSERT_TRUE(QDir().mkpath(t) && qputenv("TMPDIR", QFile::encodeName(t)));
        AudioChat::SetUp();
        temposNuvem().relogioGravacaoMs = 40;
        rotaAudio = "/api/v1/Chat/PostEnviaAudioGrupo/" + uidLinha(1).toLatin1();
        // A phrase spoken by espeak-ng: 16-bit mono PCM at 22050 Hz.
        const QString wav = QDir(pasta.path()).filePath("frase.wav");
        QProcess p;
        p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("pt-br"), QStringLiteral("-w"), wav,
                                              QStringLiteral("Mensagem de voz do atendimento")});
        ASSERT_TRUE(p.waitForFinished(30000));
        QFile f(wav);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        BlocoDadosWav bloco;
        ASSERT_TRUE(LaudoFaladoAudioRecorder::localizarBlocoDados(bytes, &bloco));
        ASSERT_EQ(bloco.canais, 1);
        ASSERT_EQ(bloco.bitsPorAmostra, 16);
        taxaFrase = int(bloco.taxaAmostragem);
        pcm = bytes.mid(int(bloco.offset), int(bloco.tamanho));
        ASSERT_GT(pcm.size(), taxaFrase);  // more than half a second
        definirCapturaAudioContinua([this](const QAudioDeviceInfo&) -> std::unique_ptr<ozra::plataforma::CapturaAudio> {
            return std::make_unique<CapturaDeArquivo>(pcm, taxaFrase);
        });
        definirDispositivosEntradaAudio([] {
            return DispositivosEntradaAudio{{QStringLiteral("Entrada de teste")}, QStringLiteral("Entrada de teste")};
        });
        for (const QString& n : gravacoesTemporarias())
            QFile::remove(ozra::plataforma::pastaTemporariaPrivada() + "/" + n);
    }
    void TearDown() override {
        definirCapturaAudioContinua(nullptr);
        definirDispositivosEntradaAudio(nullptr);
        AudioChat::TearDown();
    }
    void gravar() {
        QTest::mouseClick(filho<QPushButton>("btnMicrofoneChat"), Qt::LeftButton);
        ASSERT_TRUE(filho<QWidget>("barraGravacaoChat")->isVisibleTo(janela));
    }
    QByteArray rotaAudio;
    QByteArray pcm;
    int taxaFrase = 0;
};

// Recorded from the capture seam, sent from the recording bar: a 16 kHz,
// one-channel PCM WAV (its header read back by Python's wave module) with
// the parts "email", "senha" and "arquivo"; the recording file is gone
// afterwards; the reload draws the voice message.
TEST_F(GravacaoAudioChat, ARecordingGoesAsA16kHzMonoWavAndLeavesNoFile) {
    abrirChat();
    auto* rotulo = filho<QLabel>("rotuloGravacaoChat");
    gravar();
    EXPECT_FALSE(filho<QPushButton>("btnMicrofoneChat")->isVisibleTo(janela));
    EXPECT_FALSE(filho<QLineEdit>("editMensagemChat")->isVisibleTo(janela));
    EXPECT_EQ(gravacoesTemporarias().size(), 1);
    // The clock ticks every 40 ms here, one second of the label a tick, and
    // a wait of the window's own may run many ticks before this check looks
    // again (one such turn ran for 3 s on a loaded machine, and the label
    // read "1:15" when it was first seen): the label is read as the time it
    // shows, which must have left 0:00.
    static const QRegularExpression tempo(QStringLiteral("^Gravando\\.\\.\\. (\\d+):([0-5]\\d)$"));
    const auto segundosMostrados = [&] {
        const QRegularExpressionMatch m = tempo.match(rotulo->text());
        return m.hasMatch() ? m.captured(1).toInt() * 60 + m.captured(2).toInt() : -1;
    };
    ASSERT_TRUE(esperarAte([&] { return segundosMostrados() >= 1; })) << rotulo->text().toStdString();
    QTest::mouseClick(filho<QPushButton>("btnEnviarGravacaoChat"), Qt::LeftButton);
    ASSERT_EQ(pedidos(rotaAudio), 1);
    const PedidoHttp p = nuvem->pedidos(rotaAudio)[0];
    EXPECT_EQ(nomesPartes(p), QStringList({"email", "senha", "arquivo"}));
    EXPECT_FALSE(QString::fromUtf8(p.alvo).contains(kSenha)) << "the password is never in the address";
    const QList<ParteFormulario> partes = ServidorHttpTeste::partes(p);
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(partes[1].corpo, kSenha.toUtf8());
    const QString recebido = QDir(pasta.path()).filePath("recebido.wav");
    {
        QFile f(recebido);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(partes[2].corpo);
    }
    QProcess py;
    py.start(QStringLiteral("python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, wave\nw = wave.open(sys.argv[1])\nprint(w.getframerate(), w.getnchannels(), "
                             "w.getsampwidth(), w.getcomptype(), w.getnframes())"),
              recebido});
    ASSERT_TRUE(py.waitForFinished(30000));
    const QStringList campos = QString::fromUtf8(py.readAllStandardOutput()).trimmed().split(' ');
    ASSERT_EQ(campos.size(), 5) << py.readAllStandardError().toStdString();
    EXPECT_EQ(campos[0], "16000");
    EXPECT_EQ(campos[1], "1");
    EXPECT_EQ(campos[2], "2");
    EXPECT_EQ(campos[3], "NONE");
    const double segundos = campos[4].toDouble() / 16000.0;
    EXPECT_NEAR(segundos, double(pcm.size() / 2) / taxaFrase, 0.01) << "the whole phrase, resampled";
    EXPECT_TRUE(gravacoesTemporarias().isEmpty()) << "the recording's file went";
    EXPECT_TRUE(filho<QPushButton>("btnMicrofoneChat")->isVisibleTo(janela));
    EXPECT_FALSE(filho<QWidget>("barraGravacaoChat")->isVisibleTo(janela));
    ASSERT_TRUE(esperarAte([&] { return bolhas().size() == 1; }, 5000)) << "the reload draws the voice message";
    EXPECT_EQ(janela->playersAudioChat().size(), 1);
}

// Cancel leaves no file; a recording whose file went meanwhile says so and
// sends nothing; a failing upload tells the server's "Message", or the
// plain text when its body is empty, and still leaves no file; without a
// microphone the warning, and nothing changes.
TEST_F(GravacaoAudioChat, CancelMissingFileFailuresAndNoMicrophone) {
    abrirChat();
    auto* status = filho<QLabel>("lblStatusChatPaciente");
    gravar();
    QTest::mouseClick(filho<QPushButton>("btnCancelarGravacaoChat"), Qt::LeftButton);
    EXPECT_TRUE(gravacoesTemporarias().isEmpty());
    EXPECT_TRUE(janela->arquivoAudioChat().isEmpty());
    EXPECT_TRUE(filho<QPushButton>("btnMicrofoneChat")->isVisibleTo(janela));

    gravar();
    ASSERT_TRUE(QFile::remove(janela->arquivoAudioChat()));
    QTest::mouseClick(filho<QPushButton>("btnEnviarGravacaoChat"), Qt::LeftButton);
    EXPECT_EQ(pedidos(rotaAudio), 0);
    EXPECT_TRUE(status->isVisibleTo(janela));
    EXPECT_EQ(status->text(), QString::fromUtf8("Não foi possível gravar o áudio."));

    nuvem->falhar(rotaAudio, FalhaNuvem::Erro500Message, QStringLiteral("Cota de áudio excedida."));
    gravar();
    QTest::mouseClick(filho<QPushButton>("btnEnviarGravacaoChat"), Qt::LeftButton);
    EXPECT_EQ(pedidos(rotaAudio), 1);
    EXPECT_EQ(status->text(), QString::fromUtf8("Cota de áudio excedida."));
    EXPECT_TRUE(gravacoesTemporarias().isEmpty()) << "not kept for a second try";
    nuvem->falhar(rotaAudio, FalhaNuvem::Nenhuma);
    nuvem->http().roteiro(rotaAudio, RespostaRoteiro::json(500, QByteArray()));
    gravar();
    QTest::mouseClick(filho<QPushButton>("btnEnviarGravacaoChat"), Qt::LeftButton);
    EXPECT_EQ(pedidos(rotaAudio), 2);
    EXPECT_EQ(status->text(), QString::fromUtf8("Falha ao enviar o áudio."));
    EXPECT_TRUE(gravacoesTemporarias().isEmpty());

    definirDispositivosEntradaAudio([] { return DispositivosEntradaAudio{}; });
    const int avisos = roteiro.roteiro.mostradas.size();
    QTest::mouseClick(filho<QPushButton>("btnMicrofoneChat"), Qt::LeftButton);
    ASSERT_EQ(roteiro.roteiro.mostradas.size(), avisos + 1);
    EXPECT_EQ(roteiro.roteiro.mostradas.last().titulo, "Aviso");
    EXPECT_EQ(roteiro.roteiro.mostradas.last().texto, "Nenhum microfone foi encontrado neste computador.");
    EXPECT_FALSE(filho<QWidget>("barraGravacaoChat")->isVisibleTo(janela));
    EXPECT_TRUE(gravacoesTemporarias().isEmpty());
}

}  // namespace
