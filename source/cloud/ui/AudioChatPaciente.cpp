// The chat's voice messages as the thread draws them: a bubble with a
// play/pause button, a seek slider and the time, bound to one media player
// per message that lives as long as the patient screen shows the same
// appointment, so that playback survives redraws of the thread.
//
// A voice message's text is its file's address, and it is message text:
// only an http(s) address on the cloud's or the storage's own host is ever
// fetched; anything else stays at "0:00". The file is fetched on the first
// play, so that drawing a thread of voice messages downloads none of them,
// and by the program's own network layer (web/: its address rules, its
// certificate checks, its time-outs, no redirect followed), into a file of
// this user's private temporary folder that goes with the player; the
// player only ever opens that local file, never the address itself.
#include "cloud/ui/AudioChatPaciente.h"

#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ui/TemaWorkstation.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/CapturaAudio.h"
#include "voice/LaudoFaladoAudioRecorder.h"
#include "web/AcessoNuvem.h"
#include "web/DownloadArquivo.h"

#include <cmath>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

namespace {

/// `texto` as an address a player may open: http or https, on the cloud's
/// or the storage's own base; an empty address otherwise.
QUrl enderecoAudioPermitido(const QString& texto) {
    const QString t = texto.trimmed();
    const QUrl u(t, QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != QLatin1String("https") && u.scheme() != QLatin1String("http"))) return QUrl();
    for (const QString& base : {urlArmazenamentoNuvem(), urlBaseNuvem()})
        if (!base.isEmpty() && t.startsWith(base + QLatin1Char('/'))) return u;
    return QUrl();
}

/// A voice message's file is at most this large.
constexpr qint64 kLimiteAudioChat = qint64(64) << 20;

/// The player's file fetched by the network layer into a private temporary
/// file owned by the player (removed with it), and given to the player.
/// False, after telling the user, when it could not be fetched; also while
/// a fetch of it is under way (a second click waits for the first).
bool baixarAudioChat(QMediaPlayer* player) {
    if (player->property("baixandoAudioChat").toBool()) return false;
    const QUrl endereco = player->property("enderecoAudioChat").toUrl();
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
    auto* arquivo = new QTemporaryFile(
        QDir(pasta).filePath(QStringLiteral("vozChatXXXXXX.") + (QFileInfo(endereco.path()).suffix().isEmpty()
                                                                     ? QStringLiteral("audio")
                                                                     : QFileInfo(endereco.path()).suffix())),
        player);
    QPointer<QMediaPlayer> vivo(player);
    bool baixado = !pasta.isEmpty() && arquivo->open();
    if (baixado) {
        arquivo->close();
        player->setProperty("baixandoAudioChat", true);
        // The wait runs the event loop: the player may go meanwhile.
        baixado = requisicaoWeb(endereco.toString(), arquivo->fileName(), 0, nullptr, kLimiteAudioChat) == 0;
        if (!vivo) return false;
        player->setProperty("baixandoAudioChat", false);
    }
    if (!baixado || QFileInfo(arquivo->fileName()).size() == 0) {
        delete arquivo;
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Não foi possível baixar a mensagem de voz."),
                                 QStringLiteral("The voice message could not be downloaded.")));
        return false;
    }
    player->setMedia(QUrl::fromLocalFile(arquivo->fileName()));
    return true;
}

}  // namespace

QString AudioChatPaciente::formatarDuracao(qint64 milissegundos) {
    const qint64 s = qMax<qint64>(0, milissegundos) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void AudioChatPaciente::pararPlayers() {
    for (QMediaPlayer* p : qAsConst(m_players)) {
        if (!p) continue;
        p->stop();
        p->deleteLater();
    }
    m_players.clear();
}

QWidget* AudioChatPaciente::criarBolha(const SMensagemChat& m, QWidget* coluna) {
    QFrame* bolha = criarBolhaChat(QStringLiteral("bolhaAudioChatPaciente"), m.minha, coluna);
    auto* l = new QHBoxLayout(bolha);
    l->setContentsMargins(10, 8, 14, 8);
    l->setSpacing(10);
    QPushButton* botao = criarBotao(QString::fromUtf8("▶"), bolha, false);
    botao->setObjectName(QStringLiteral("btnTocarAudioChat"));
    botao->setFixedWidth(36);
    l->addWidget(botao);
    auto* barra = new QSlider(Qt::Horizontal, bolha);
    barra->setObjectName(QStringLiteral("barraAudioChat"));
    barra->setRange(0, 0);
    const QString cor = m.minha ? QStringLiteral("#06212E") : QStringLiteral("#1FB5E5");
    barra->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 4px; background: rgba(255,255,255,60); "
                                        "border-radius: 2px; }QSlider::sub-page:horizontal { height: 4px; background: "
                                        "%0; border-radius: 2px; }QSlider::handle:horizontal { width: 12px; margin: "
                                        "-5px 0; background: %0; border-radius: 6px; }")
                             .replace(QLatin1String("%0"), cor));
    l->addWidget(barra, 1);
    auto* tempo = new QLabel(QStringLiteral("0:00"), bolha);
    tempo->setObjectName(QStringLiteral("tempoAudioChat"));
    tempo->setTextFormat(Qt::PlainText);
    tempo->setStyleSheet(
        QStringLiteral("QLabel { color: %0; font: 8pt \"Segoe UI\"; background: transparent; }")
            .replace(QLatin1String("%0"), m.minha ? QStringLiteral("#06212E") : QStringLiteral("#E6E6E6")));
    l->addWidget(tempo);
    conectarPlayer(m, barra, tempo, botao);
    return bolha;
}

void AudioChatPaciente::conectarPlayer(const SMensagemChat& m, QSlider* barra, QLabel* tempo, QPushButton* botao) {
    const QUrl endereco = enderecoAudioPermitido(m.texto);
    // Another address stays at "0:00": no player, no request.
    if (endereco.isEmpty()) return;
    QMediaPlayer* player = m_players.value(m.idMsg);
    const auto textoTempo = [](qint64 posicao, qint64 duracao) {
        return duracao >= 1 ? formatarDuracao(posicao) + QStringLiteral(" / ") + formatarDuracao(duracao)
                            : formatarDuracao(posicao);
    };
    if (player) {
        barra->setRange(0, int(qMin<qint64>(player->duration(), INT_MAX)));
        barra->setValue(int(qMin<qint64>(player->position(), INT_MAX)));
        tempo->setText(textoTempo(player->position(), player->duration()));
        botao->setText(player->state() == QMediaPlayer::PlayingState ? QString::fromUtf8("⏸")
                                                                     : QString::fromUtf8("▶"));
    } else {
        player = new QMediaPlayer(this);
        player->setObjectName(QStringLiteral("playerAudioChat"));
        player->setProperty("enderecoAudioChat", endereco);
        m_players.insert(m.idMsg, player);
    }
    // Each connection ends with the widget it updates.
    connect(player, &QMediaPlayer::durationChanged, barra,
            [barra](qint64 d) { barra->setRange(0, int(qBound<qint64>(0, d, INT_MAX))); });
    // The duration is the slider's range, which the duration signal sets.
    connect(player, &QMediaPlayer::positionChanged, tempo, [barra, tempo, textoTempo](qint64 p) {
        if (!barra->isSliderDown()) barra->setValue(int(qBound<qint64>(0, p, INT_MAX)));
        tempo->setText(textoTempo(p, barra->maximum()));
    });
    connect(barra, &QSlider::sliderMoved, player, [player](int v) { player->setPosition(v); });
    connect(botao, &QPushButton::clicked, player, [player] {
        if (player->state() == QMediaPlayer::PlayingState) {
            player->pause();
            return;
        }
        if (player->media().isNull() && !baixarAudioChat(player)) return;
        player->play();
    });
    connect(player, &QMediaPlayer::stateChanged, botao, [botao](QMediaPlayer::State s) {
        botao->setText(s == QMediaPlayer::PlayingState ? QString::fromUtf8("⏸") : QString::fromUtf8("▶"));
    });
}

AudioChatPaciente::AudioChatPaciente(QObject* pai) : QObject(pai) {}

AudioChatPaciente::~AudioChatPaciente() {
    cancelarGravacao();
}

// ---- Recording ---------------------------------------------------------------

AudioChatPaciente::Inicio AudioChatPaciente::iniciarGravacao(std::unique_ptr<ozra::plataforma::CapturaAudio> captura,
                                                             const QString& pasta) {
    if (m_arquivoGravacao) return Inicio::SemArquivo;
    if (!captura || captura->iniciar() != ozra::plataforma::CapturaAudio::Inicio::Iniciada || !captura->dispositivo() ||
        captura->taxaAmostragem() <= 0) {
        if (captura) captura->parar();
        return Inicio::SemCaptura;
    }
    auto arquivo = std::make_unique<QFile>();
    if (!pasta.isEmpty()) {
        // A name made new: a file already there is never opened nor deleted.
        const QString base = QStringLiteral("audioChat%1")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz")));
        for (int i = 0; i < 100; ++i) {
            arquivo->setFileName(pasta + QLatin1Char('/') + base + (i ? QStringLiteral("_%1").arg(i) : QString()) +
                                 QStringLiteral(".wav"));
            if (arquivo->open(QIODevice::WriteOnly | QIODevice::NewOnly)) break;
        }
    }
    if (!arquivo->isOpen() || arquivo->write(LaudoFaladoAudioRecorder::cabecalhoWav(kTaxa, 0)) != 44) {
        captura->parar();
        if (arquivo->isOpen()) {
            arquivo->close();
            arquivo->remove();
        }
        return Inicio::SemArquivo;
    }
    m_arquivo = arquivo->fileName();
    m_arquivoGravacao = arquivo.release();
    m_captura = std::move(captura);
    m_taxaCaptura = m_captura->taxaAmostragem();
    m_bytes = 0;
    m_fase = 0;
    m_ultimaAmostra = 0;
    m_restoPcm.clear();
    m_falha = false;
    m_segundos = 0;
    connect(m_captura->dispositivo(), &QIODevice::readyRead, this, [this] {
        if (m_captura && m_captura->dispositivo()) gravarPcm(m_captura->dispositivo()->readAll());
    });
    return Inicio::Iniciada;
}

void AudioChatPaciente::gravarPcm(const QByteArray& bloco) {
    if (!m_arquivoGravacao) return;
    QByteArray dados = m_restoPcm + bloco;
    const int n = dados.size() / 2;
    m_restoPcm = dados.mid(n * 2);
    if (n == 0) return;
    const auto amostra = [&](int i) { return qint16(quint8(dados[2 * i]) | (quint8(dados[2 * i + 1]) << 8)); };
    QByteArray saida;
    if (m_taxaCaptura == kTaxa) {
        saida = dados.left(n * 2);
    } else {
        const double passo = double(m_taxaCaptura) / kTaxa;
        saida.reserve(int(n / passo) * 2 + 4);
        while (m_fase <= n - 1) {
            const int i0 = int(std::floor(m_fase));
            const double frac = m_fase - i0;
            const double a = i0 < 0 ? m_ultimaAmostra : amostra(i0);
            const double b = frac > 0 ? amostra(i0 + 1) : a;
            const qint16 v = qint16(qBound(-32768.0, std::round(a + (b - a) * frac), 32767.0));
            saida.append(char(v & 0xff));
            saida.append(char((v >> 8) & 0xff));
            m_fase += passo;
        }
        m_fase -= n;
        m_ultimaAmostra = amostra(n - 1);
    }
    if (m_arquivoGravacao->write(saida) != saida.size()) m_falha = true;
    m_bytes += saida.size();
}

bool AudioChatPaciente::encerrarCaptura() {
    if (m_captura) {
        if (QIODevice* d = m_captura->dispositivo()) gravarPcm(d->readAll());
        m_captura->parar();
        m_captura.reset();
    }
    if (!m_arquivoGravacao) return false;
    bool ok = !m_falha && m_bytes > 0 && m_bytes <= 0xffffffffLL - 36;
    if (ok) {
        const QByteArray cabecalho = LaudoFaladoAudioRecorder::cabecalhoWav(kTaxa, quint32(m_bytes));
        ok = m_arquivoGravacao->seek(0) && m_arquivoGravacao->write(cabecalho) == cabecalho.size() &&
             m_arquivoGravacao->flush();
    }
    m_arquivoGravacao->close();
    delete m_arquivoGravacao;
    m_arquivoGravacao = nullptr;
    return ok;
}

void AudioChatPaciente::cancelarGravacao() {
    encerrarCaptura();
    if (!m_arquivo.isEmpty()) QFile::remove(m_arquivo);
    m_arquivo.clear();
}

QString AudioChatPaciente::tomarArquivo() {
    QString caminho = m_arquivo;
    m_arquivo.clear();
    return caminho;
}
