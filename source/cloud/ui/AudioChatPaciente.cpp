// The chat's voice messages as the thread draws them: a bubble with a
// play/pause button, a seek slider and the time, bound to one media player
// per message that lives as long as the patient screen shows the same
// appointment, so that playback survives redraws of the thread.
//
// A voice message's text is its file's address, and it is message text:
// only an http(s) address on the cloud's or the storage's own host is ever
// handed to a player; anything else stays at "0:00". The player is given
// its address on the first play, so that drawing a thread of voice
// messages downloads none of them.
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "web/AcessoNuvem.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QSlider>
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

}  // namespace

QString CfrmProcessosWorkstation::formatarDuracaoAudio(qint64 milissegundos) {
    const qint64 s = qMax<qint64>(0, milissegundos) / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

void CfrmProcessosWorkstation::pararPlayersAudio() {
    for (QMediaPlayer* p : qAsConst(m_playersAudioChat)) {
        if (!p) continue;
        p->stop();
        p->deleteLater();
    }
    m_playersAudioChat.clear();
}

QWidget* CfrmProcessosWorkstation::criarBolhaAudioChatPaciente(const SMensagemChat& m, QWidget* coluna) {
    auto* bolha = new QFrame(coluna);
    bolha->setObjectName(QStringLiteral("bolhaAudioChatPaciente"));
    bolha->setStyleSheet(
        m.minha ? QStringLiteral("QFrame#bolhaAudioChatPaciente { background: #1188AD; border-radius: 14px; }")
                : QStringLiteral("QFrame#bolhaAudioChatPaciente { background: #2e2e2e; border-radius: 14px; }"));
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
    conectarPlayerAudioChatPaciente(m, barra, tempo, botao);
    return bolha;
}

void CfrmProcessosWorkstation::conectarPlayerAudioChatPaciente(const SMensagemChat& m, QSlider* barra, QLabel* tempo,
                                                               QPushButton* botao) {
    const QUrl endereco = enderecoAudioPermitido(m.texto);
    // Another address stays at "0:00": no player, no request.
    if (endereco.isEmpty()) return;
    QMediaPlayer* player = m_playersAudioChat.value(m.idMsg);
    const auto textoTempo = [](qint64 posicao, qint64 duracao) {
        return duracao >= 1 ? formatarDuracaoAudio(posicao) + QStringLiteral(" / ") + formatarDuracaoAudio(duracao)
                            : formatarDuracaoAudio(posicao);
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
        m_playersAudioChat.insert(m.idMsg, player);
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
        if (player->media().isNull()) player->setMedia(player->property("enderecoAudioChat").toUrl());
        player->play();
    });
    connect(player, &QMediaPlayer::stateChanged, botao, [botao](QMediaPlayer::State s) {
        botao->setText(s == QMediaPlayer::PlayingState ? QString::fromUtf8("⏸") : QString::fromUtf8("▶"));
    });
}
