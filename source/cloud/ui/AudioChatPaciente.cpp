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
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ui/CfrmProcessosWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "platform/CaminhosPlataforma.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/LaudoFaladoAudioRecorder.h"
#include "web/AcessoNuvem.h"
#include "web/DownloadArquivo.h"

#include <cmath>

#include <QAudioDeviceInfo>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryFile>
#include <QTimer>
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
        if (player->media().isNull() && !baixarAudioChat(player)) return;
        player->play();
    });
    connect(player, &QMediaPlayer::stateChanged, botao, [botao](QMediaPlayer::State s) {
        botao->setText(s == QMediaPlayer::PlayingState ? QString::fromUtf8("⏸") : QString::fromUtf8("▶"));
    });
}

// ---- Recording and sending -------------------------------------------------
//
// The capture comes through the live-audio seam of the voice library (the
// microphone, or a test's source) as 16-bit mono PCM at its own rate; it is
// resampled to 16 kHz (linear interpolation) and streamed into a WAV in this
// user's private temporary folder under a name made new, whose header gets
// its sizes when the recording ends. Only that file is ever deleted.

void CfrmProcessosWorkstation::gravarPcmAudioChat(const QByteArray& bloco) {
    if (!m_arquivoGravacaoChat) return;
    QByteArray dados = m_restoPcmAudioChat + bloco;
    const int n = dados.size() / 2;
    m_restoPcmAudioChat = dados.mid(n * 2);
    if (n == 0) return;
    const auto amostra = [&](int i) { return qint16(quint8(dados[2 * i]) | (quint8(dados[2 * i + 1]) << 8)); };
    QByteArray saida;
    if (m_taxaCapturaAudioChat == kTaxaAudioChat) {
        saida = dados.left(n * 2);
    } else {
        const double passo = double(m_taxaCapturaAudioChat) / kTaxaAudioChat;
        saida.reserve(int(n / passo) * 2 + 4);
        while (m_faseAudioChat <= n - 1) {
            const int i0 = int(std::floor(m_faseAudioChat));
            const double frac = m_faseAudioChat - i0;
            const double a = i0 < 0 ? m_ultimaAmostraAudioChat : amostra(i0);
            const double b = frac > 0 ? amostra(i0 + 1) : a;
            const qint16 v = qint16(qBound(-32768.0, std::round(a + (b - a) * frac), 32767.0));
            saida.append(char(v & 0xff));
            saida.append(char((v >> 8) & 0xff));
            m_faseAudioChat += passo;
        }
        m_faseAudioChat -= n;
        m_ultimaAmostraAudioChat = amostra(n - 1);
    }
    if (m_arquivoGravacaoChat->write(saida) != saida.size()) m_falhaGravacaoChat = true;
    m_bytesGravacaoChat += saida.size();
}

bool CfrmProcessosWorkstation::encerrarCapturaAudioChat() {
    if (m_capturaAudioChat) {
        if (QIODevice* d = m_capturaAudioChat->dispositivo()) gravarPcmAudioChat(d->readAll());
        m_capturaAudioChat->parar();
        m_capturaAudioChat.reset();
    }
    if (!m_arquivoGravacaoChat) return false;
    bool ok = !m_falhaGravacaoChat && m_bytesGravacaoChat > 0 && m_bytesGravacaoChat <= 0xffffffffLL - 36;
    if (ok) {
        const QByteArray cabecalho =
            LaudoFaladoAudioRecorder::cabecalhoWav(kTaxaAudioChat, quint32(m_bytesGravacaoChat));
        ok = m_arquivoGravacaoChat->seek(0) && m_arquivoGravacaoChat->write(cabecalho) == cabecalho.size() &&
             m_arquivoGravacaoChat->flush();
    }
    m_arquivoGravacaoChat->close();
    delete m_arquivoGravacaoChat;
    m_arquivoGravacaoChat = nullptr;
    return ok;
}

void CfrmProcessosWorkstation::definirModoGravacaoChatPaciente(bool gravando) {
    for (QWidget* w : {static_cast<QWidget*>(m_btnAnexarChat), static_cast<QWidget*>(m_editMensagemChat),
                       static_cast<QWidget*>(m_btnMicrofoneChat), static_cast<QWidget*>(m_btnEnviarChat)})
        if (w) w->setVisible(!gravando);
    if (m_barraGravacaoChat) m_barraGravacaoChat->setVisible(gravando);
}

void CfrmProcessosWorkstation::iniciarGravacaoAudioChatPaciente() {
    if (m_uidAtendimentoAtual.isEmpty() || !m_txtUsuario || !m_txtSenha || m_arquivoGravacaoChat) return;
    const auto semMicrofone = [] {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nenhum microfone foi encontrado neste computador."),
                                 QStringLiteral("No microphone was found on this computer.")),
                     textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")));
    };
    if (dispositivosEntradaAudio().nomes.isEmpty()) {
        semMicrofone();
        return;
    }
    std::unique_ptr<ozra::plataforma::CapturaAudio> captura = novaCapturaAudioContinua(QAudioDeviceInfo());
    if (!captura || captura->iniciar() != ozra::plataforma::CapturaAudio::Inicio::Iniciada || !captura->dispositivo() ||
        captura->taxaAmostragem() <= 0) {
        if (captura) captura->parar();
        semMicrofone();
        return;
    }
    const QString pasta = ozra::plataforma::pastaTemporariaPrivada();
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
    if (!arquivo->isOpen() || arquivo->write(LaudoFaladoAudioRecorder::cabecalhoWav(kTaxaAudioChat, 0)) != 44) {
        captura->parar();
        if (arquivo->isOpen()) {
            arquivo->close();
            arquivo->remove();
        }
        mostrarStatusChat(textoIdioma(QString::fromUtf8("Não foi possível gravar o áudio."),
                                      QStringLiteral("Could not record the audio.")));
        return;
    }
    m_arquivoAudioChat = arquivo->fileName();
    m_arquivoGravacaoChat = arquivo.release();
    m_capturaAudioChat = std::move(captura);
    m_taxaCapturaAudioChat = m_capturaAudioChat->taxaAmostragem();
    m_bytesGravacaoChat = 0;
    m_faseAudioChat = 0;
    m_ultimaAmostraAudioChat = 0;
    m_restoPcmAudioChat.clear();
    m_falhaGravacaoChat = false;
    connect(m_capturaAudioChat->dispositivo(), &QIODevice::readyRead, this, [this] {
        if (m_capturaAudioChat && m_capturaAudioChat->dispositivo())
            gravarPcmAudioChat(m_capturaAudioChat->dispositivo()->readAll());
    });
    m_segundosGravacaoChat = 0;
    if (m_rotuloGravacaoChat)
        m_rotuloGravacaoChat->setText(
            textoIdioma(QStringLiteral("Gravando... 0:00"), QStringLiteral("Recording... 0:00")));
    iniciarTimer(m_timerGravacao);
    definirModoGravacaoChatPaciente(true);
}

void CfrmProcessosWorkstation::atualizarTempoGravacaoChatPaciente() {
    ++m_segundosGravacaoChat;
    if (m_rotuloGravacaoChat)
        m_rotuloGravacaoChat->setText(
            textoIdioma(QStringLiteral("Gravando... %0"), QStringLiteral("Recording... %0"))
                .replace(QLatin1String("%0"), formatarDuracaoAudio(qint64(m_segundosGravacaoChat) * 1000)));
}

void CfrmProcessosWorkstation::cancelarGravacaoChatPaciente() {
    encerrarCapturaAudioChat();
    if (m_timerGravacao) m_timerGravacao->stop();
    if (!m_arquivoAudioChat.isEmpty()) QFile::remove(m_arquivoAudioChat);
    m_arquivoAudioChat.clear();
    definirModoGravacaoChatPaciente(false);
}

void CfrmProcessosWorkstation::enviarAudioChatPaciente() {
    if (!m_arquivoGravacaoChat && m_arquivoAudioChat.isEmpty()) return;
    if (m_timerGravacao) m_timerGravacao->stop();
    definirModoGravacaoChatPaciente(false);
    const bool completo = encerrarCapturaAudioChat();
    const QString caminho = m_arquivoAudioChat;
    m_arquivoAudioChat.clear();
    const QFileInfo fi(caminho);
    if (caminho.isEmpty() || !fi.isFile() || fi.size() <= 44 || !completo) {
        // An unfinished file is not sent, and goes.
        if (!caminho.isEmpty() && completo == false) QFile::remove(caminho);
        mostrarStatusChat(textoIdioma(QString::fromUtf8("Não foi possível gravar o áudio."),
                                      QStringLiteral("Could not record the audio.")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    definirEnviandoChatPaciente(true);
    if (!eu) return;
    esconderStatusChat();
    bool ok = false;
    QString erro;
    {
        GuardaOcupado guarda(this);
        obterAcessoLogadoChatPaciente();
        if (!eu) return;
        const QString base = urlBaseNuvem();
        if (!base.isEmpty() && m_txtUsuario && m_txtSenha)
            ok = enviarArquivoUnicoChat(base + QStringLiteral("/api/v1/Chat/PostEnviaAudioGrupo/") +
                                            QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual)),
                                        caminho, m_txtUsuario->text(), m_txtSenha->text(),
                                        textoIdioma(QString::fromUtf8("Não foi possível abrir o áudio gravado."),
                                                    QStringLiteral("Could not open the recorded audio.")),
                                        nullptr, &erro);
        // Not kept for a second try.
        QFile::remove(caminho);
        if (!eu) return;
        definirEnviandoChatPaciente(false);
        if (!eu) return;
        if (ok)
            carregarUltimaPaginaChatPaciente();
        else
            mostrarStatusChat(!erro.isEmpty() ? erro
                                              : textoIdioma(QString::fromUtf8("Falha ao enviar o áudio."),
                                                            QStringLiteral("Failed to send the audio.")));
    }
}
