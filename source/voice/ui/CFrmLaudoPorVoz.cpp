/*
 * Puts a dictation session on screen: its text in an editor, its recording in a small player, and
 * buttons that save the text or ask for a document or report. Text flows both ways, since session
 * signals rewrite the editor and the user's edits go back to the session; the handlers that write
 * the editor block its signals so that this does not become a loop. Playback and capture share one
 * audio file, so the player lets go of it whenever capture toggles or the file is to be deleted.
 * Documents, reports and a changed shortcut leave the window as signals for others to act on.
 */
#include "voice/ui/CFrmLaudoPorVoz.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "voice/CLaudoPorVozLog.h"
#include "voice/CLaudoPorVozSession.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The QPointer turns null by itself when the window is destroyed, so a window that deletes itself
// on close leaves no dangling pointer here.
QPointer<CFrmLaudoPorVoz>& instancia() {
    static QPointer<CFrmLaudoPorVoz> janela;
    return janela;
}

/// A button with its "pt||en" caption and tooltip, translated with the window.
QPushButton* botao(QWidget* pai, const char* nome, const char* texto, const char* dica) {
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(QString::fromUtf8(dica));
    return b;
}

}  // namespace

// Builds the widgets, then connects them, and only then fills them from the session. With a null
// session the window still opens, but the capture button is connected to nothing and the handlers
// that need a session return early or report that no exam is open.
CFrmLaudoPorVoz::CFrmLaudoPorVoz(QWidget* parent, CLaudoPorVozSession* sessao)
    : QMainWindow(parent, Qt::Window), m_sessao(sessao) {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("CFrmLaudoPorVoz"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayoutLaudoPorVoz"));
    layout->setSpacing(4);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* captura = new QHBoxLayout;
    captura->setObjectName(QStringLiteral("layoutCapturaLaudoFalado"));
    btnCaptura = botao(central, "btnCapturaLaudoFalado", "Iniciar captura||Start capture",
                       "Inicia ou pausa a transcrição por voz||Starts or pauses voice transcription");
    btnMicrofone = botao(central, "btnMicrofoneLaudoFalado", "Microfone...||Microphone...",
                         "Seleciona o microfone usado na captura||Selects the microphone used for capture");
    btnAtalho = botao(central, "btnAtalhoLaudoFalado", "Atalho...||Shortcut...",
                      "Configura a tecla que ativa a captura enquanto ficar pressionada (segure para falar)||Configure "
                      "the key that keeps capture active while held down (push to talk)");
    captura->addWidget(btnCaptura);
    captura->addWidget(btnMicrofone);
    captura->addWidget(btnAtalho);
    layout->addLayout(captura);

    auto* audio = new QHBoxLayout;
    audio->setObjectName(QStringLiteral("layoutAudioLaudoFalado"));
    btnPlay = botao(central, "btnPlayAudioLaudoFalado", "Ouvir gravação||Play recording",
                    "Reproduz o áudio gravado durante o ditado||Plays the audio recorded during dictation");
    slider = new QSlider(Qt::Horizontal, central);
    slider->setObjectName(QStringLiteral("sliderPosicaoAudioLaudoFalado"));
    lblDuracao = new QLabel(QStringLiteral("0:00||0:00"), central);
    lblDuracao->setObjectName(QStringLiteral("lblDuracaoAudioLaudoFalado"));
    btnLimpar = botao(central, "btnLimparAudioLaudoFalado", "Limpar áudio||Clear audio",
                      "Apaga o áudio gravado desta sessão||Deletes the audio recorded for this session");
    audio->addWidget(btnPlay);
    audio->addWidget(slider);
    audio->addWidget(lblDuracao);
    audio->addWidget(btnLimpar);
    layout->addLayout(audio);

    txt = new QTextEdit(central);
    txt->setObjectName(QStringLiteral("txtLaudoFalado"));
    // Pasted text loses its formatting, in keeping with a session that exchanges plain strings
    // only.
    txt->setAcceptRichText(false);
    txt->setMinimumHeight(120);
    layout->addWidget(txt);

    auto* gerar = new QHBoxLayout;
    gerar->setObjectName(QStringLiteral("layoutGerarLaudoFalado"));
    btnGerarDocumento =
        botao(central, "btnGerarDocumentoLaudoFalado", "Gerar documento||Generate document",
              "Abre a geração de documento do Pivex integrado usando o laudo falado||Opens the integrated Pivex "
              "document generation using the spoken report");
    btnGerarRelatorio = botao(central, "btnGerarRelatorioLaudoFalado", "Gerar relatório||Generate report",
                              "Abre o editor de relatórios na galeria de templates||Opens the report editor on the "
                              "template gallery");
    gerar->addWidget(btnGerarDocumento);
    gerar->addWidget(btnGerarRelatorio);
    layout->addLayout(gerar);
    btnFinalizar = botao(central, "btnFinalizarAchadosLaudoFalado", "Salvar transcrição||Save transcription",
                         "Salva a transcrição ditada/digitada, usada na geração dos modelos de documento||Saves the "
                         "dictated/typed transcription used when generating the document templates");
    layout->addWidget(btnFinalizar);
    lblStatus = new QLabel(central);
    lblStatus->setObjectName(QStringLiteral("lblStatusLaudoFalado"));
    lblStatus->setWordWrap(true);
    // Server and recognizer texts reach it: never read as markup.
    lblStatus->setTextFormat(Qt::PlainText);
    layout->addWidget(lblStatus);
    btnPlay->setEnabled(false);
    slider->setEnabled(false);
    btnLimpar->setEnabled(false);

    setCentralWidget(central);
    resize(720, 600);
    // Runs once the widgets exist, because their captions and tooltips still hold both languages
    // at this point. Texts set later go through textoIdioma, which picks one language itself.
    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(textoIdioma(QStringLiteral("Laudo por voz"), QStringLiteral("Spoken report")));
    setAttribute(Qt::WA_DeleteOnClose);
    // The most recently built window becomes the one that laudoPorVozAtual returns.
    instancia() = this;

    if (sessao) connect(btnCaptura, &QPushButton::pressed, sessao, &CLaudoPorVozSession::alternarCaptura);
    connect(btnMicrofone, &QPushButton::pressed, this, &CFrmLaudoPorVoz::selecionarMicrofone);
    connect(btnAtalho, &QPushButton::pressed, this, &CFrmLaudoPorVoz::configurarAtalhoCaptura);
    connect(btnPlay, &QPushButton::pressed, this, &CFrmLaudoPorVoz::alternarReproducaoAudio);
    connect(slider, &QSlider::sliderMoved, this, &CFrmLaudoPorVoz::onSliderPosicaoAudioMovido);
    connect(btnLimpar, &QPushButton::pressed, this, &CFrmLaudoPorVoz::limparAudio);
    connect(btnGerarDocumento, &QPushButton::pressed, this, &CFrmLaudoPorVoz::gerarDocumento);
    connect(btnGerarRelatorio, &QPushButton::pressed, this, &CFrmLaudoPorVoz::gerarRelatorio);
    connect(btnFinalizar, &QPushButton::pressed, this, &CFrmLaudoPorVoz::salvarTranscricao);
    if (sessao) {
        connect(sessao, &CLaudoPorVozSession::textoMudou, this, &CFrmLaudoPorVoz::onSessaoTextoMudou);
        connect(sessao, &CLaudoPorVozSession::textoParcialMudou, this, &CFrmLaudoPorVoz::onSessaoTextoParcialMudou);
        connect(sessao, &CLaudoPorVozSession::capturaAlternada, this, &CFrmLaudoPorVoz::onSessaoCapturaAlternada);
        connect(sessao, &CLaudoPorVozSession::statusMudou, this, &CFrmLaudoPorVoz::onSessaoStatusMudou);
        connect(sessao, &CLaudoPorVozSession::audioDisponibilidadeMudou, this,
                &CFrmLaudoPorVoz::onSessaoAudioDisponibilidadeMudou);
    }
    connect(txt, &QTextEdit::textChanged, this, &CFrmLaudoPorVoz::onTextoEditadoManualmente);

    if (sessao) {
        // Signals tell only of later changes, so the state the session already has is copied by
        // hand: text, capture state and whether a recording exists.
        onSessaoTextoMudou(sessao->texto());
        onSessaoCapturaAlternada(sessao->estaCapturando());
        const QString a = sessao->caminhoAudio();
        const bool existe = !a.isEmpty() && QFileInfo::exists(a);
        btnPlay->setEnabled(existe);
        btnLimpar->setEnabled(existe);
        // Comes after the connections and the first fill, so that signals the session emits while
        // loading reach this window.
        sessao->carregarTextoSalvo();
    }
}

CFrmLaudoPorVoz::~CFrmLaudoPorVoz() = default;

CLaudoPorVozSession* CFrmLaudoPorVoz::sessao() const {
    return m_sessao;
}

QString CFrmLaudoPorVoz::formatarTempo(qint64 ms) {
    // Whole seconds, rounded down, with no hour field: 125999 ms gives 125 s and "2:05", and
    // 3600000 ms gives "60:00".
    const qint64 segundos = ms / 1000;
    return QStringLiteral("%1:%2").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

// Replaces the whole text and moves the cursor to the end. An equal text is not set again, since
// setPlainText would also discard the undo history.
void CFrmLaudoPorVoz::onSessaoTextoMudou(const QString& textoCompleto) {
    // Blocked so that textChanged does not send the session's own text back to it as a manual
    // edit. The former state is restored below, not simply set to false, so a caller that had
    // already blocked the signals keeps them blocked.
    const bool bloqueado = txt->blockSignals(true);
    if (txt->toPlainText() != textoCompleto) txt->setPlainText(textoCompleto);
    txt->moveCursor(QTextCursor::End);
    txt->blockSignals(bloqueado);
}

// Rewrites only the tail that is still being recognised, leaving the text before inicioParcial
// alone. With "Rins nor" in the editor, inicioParcial 5 and textoParcial "normais", the first five
// characters match, "nor" is selected and replaced, and the editor holds "Rins normais".
void CFrmLaudoPorVoz::onSessaoTextoParcialMudou(const QString& textoCompleto, int inicioParcial,
                                                const QString& textoParcial) {
    const QString atual = txt->toPlainText();
    // Read before the edit, because replacing the tail can itself move the user's cursor.
    const bool cursorNaParcial = txt->textCursor().position() >= inicioParcial;
    // The tail may be replaced only if the editor reaches the start position and agrees with the
    // session on everything before it. A negative start, a shorter editor text or a differing
    // prefix falls through to the full rewrite at the end.
    if (inicioParcial >= 0 && atual.size() >= inicioParcial &&
        atual.leftRef(inicioParcial) == textoCompleto.leftRef(inicioParcial)) {
        const bool bloqueado = txt->blockSignals(true);
        // The user's own cursor stays where it is unless it follows the text.
        QTextCursor c(txt->document());
        c.setPosition(inicioParcial);
        // Selects everything up to the end of the document, so a shorter partial text leaves
        // nothing of the longer one before it.
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.insertText(textoParcial);
        if (cursorNaParcial) txt->moveCursor(QTextCursor::End);
        txt->blockSignals(bloqueado);
        // The log gets the number of characters, not the dictated words.
        CLaudoPorVozLog::instancia()->registrar(
            textoIdioma(QStringLiteral("Delta parcial renderizado (%1 caractere(s))."),
                        QStringLiteral("Partial delta rendered (%1 character(s))."))
                .arg(textoParcial.size()));
        return;
    }
    onSessaoTextoMudou(textoCompleto);
}

// Reached by edits in the editor, not by the two session handlers, which write with signals
// blocked.
void CFrmLaudoPorVoz::onTextoEditadoManualmente() {
    if (m_sessao) m_sessao->sincronizarTextoDigitado(txt->toPlainText());
}

void CFrmLaudoPorVoz::onSessaoCapturaAlternada(bool ativa) {
    btnCaptura->setText(ativa ? textoIdioma(QStringLiteral("Pausar"), QStringLiteral("Pause"))
                              : textoIdioma(QStringLiteral("Iniciar captura"), QStringLiteral("Start capture")));
    // The recording file is free while capture writes it.
    descarregarPlayer();
}

void CFrmLaudoPorVoz::onSessaoStatusMudou(const QString& mensagem) {
    lblStatus->setText(mensagem);
}

void CFrmLaudoPorVoz::onSessaoAudioDisponibilidadeMudou(bool existeAudio) {
    // The slider is left out here: onDuracaoAudioMudou enables it once the player knows a duration
    // above zero.
    btnPlay->setEnabled(existeAudio);
    btnLimpar->setEnabled(existeAudio);
}

// Stops playback and drops the media so that the player no longer holds the file. Does nothing
// before the first playback, when there is no player yet.
void CFrmLaudoPorVoz::descarregarPlayer() {
    if (!player) return;
    player->stop();
    player->setMedia(QMediaContent());
    // No file has size -1, so the next playback is sure to load the recording again.
    tamanhoMidiaCarregada = -1;
}

void CFrmLaudoPorVoz::definirControlesReproducao(bool ativos) {
    btnPlay->setEnabled(ativos);
    btnLimpar->setEnabled(ativos);
    slider->setEnabled(ativos);
}

// Serves as both play and pause. The file is checked on each press because it may have gone since
// the buttons were enabled; in that case they are disabled and nothing plays.
void CFrmLaudoPorVoz::alternarReproducaoAudio() {
    const QString caminho = m_sessao ? m_sessao->caminhoAudio() : QString();
    if (caminho.isEmpty() || !QFileInfo::exists(caminho)) {
        btnPlay->setEnabled(false);
        btnLimpar->setEnabled(false);
        return;
    }
    if (!player) {
        // Created on the first playback and then reused, so its signals are connected just once.
        player = new QMediaPlayer(this);
        connect(player, &QMediaPlayer::stateChanged, this, &CFrmLaudoPorVoz::onEstadoReproducaoAudioMudou);
        connect(player, &QMediaPlayer::durationChanged, this, &CFrmLaudoPorVoz::onDuracaoAudioMudou);
        connect(player, &QMediaPlayer::positionChanged, this, &CFrmLaudoPorVoz::onPosicaoAudioMudou);
    }
    if (player->state() == QMediaPlayer::PlayingState) {
        player->pause();
        return;
    }
    // A recording that grew since it was loaded is loaded again.
    const qint64 tamanho = QFileInfo(caminho).size();
    // An unchanged size keeps the loaded media, so a paused recording resumes where it stopped. If
    // it was loaded at 40000 bytes and now has 90000, it is loaded anew and plays from the start.
    if (player->media().isNull() || tamanho != tamanhoMidiaCarregada) {
        player->setMedia(QUrl::fromLocalFile(caminho));
        tamanhoMidiaCarregada = tamanho;
    }
    player->play();
}

void CFrmLaudoPorVoz::onEstadoReproducaoAudioMudou(QMediaPlayer::State estado) {
    btnPlay->setText(estado == QMediaPlayer::PlayingState
                         ? textoIdioma(QStringLiteral("Pausar reprodução"), QStringLiteral("Pause playback"))
                         : textoIdioma(QStringLiteral("Ouvir gravação"), QStringLiteral("Play recording")));
}

void CFrmLaudoPorVoz::onDuracaoAudioMudou(qint64 duracao) {
    slider->setEnabled(duracao > 0);
    // The slider counts in milliseconds, so its value and the player's position convert one to
    // one.
    slider->setRange(0, int(duracao));
    lblDuracao->setText(formatarTempo(player ? player->position() : 0) + QStringLiteral(" / ") +
                        formatarTempo(duracao));
}

void CFrmLaudoPorVoz::onPosicaoAudioMudou(qint64 posicao) {
    // While the user drags the handle, playback must not pull it back; the time label goes on
    // following the player.
    if (!slider->isSliderDown()) slider->setValue(int(posicao));
    lblDuracao->setText(formatarTempo(posicao) + QStringLiteral(" / ") +
                        formatarTempo(player ? player->duration() : 0));
}

void CFrmLaudoPorVoz::onSliderPosicaoAudioMovido(int valor) {
    // sliderMoved comes from the user's drag and not from the setValue of onPosicaoAudioMudou, so
    // normal playback does not seek to its own position.
    if (player) player->setPosition(valor);
}

void CFrmLaudoPorVoz::limparAudio() {
    const QString caminho = m_sessao ? m_sessao->caminhoAudio() : QString();
    if (caminho.isEmpty()) return;
    // The player must release the file before the removal, as Windows refuses to delete a file
    // that is held open.
    descarregarPlayer();
    // On failure the buttons stay as they were, so the user can try again.
    if (!QFile::remove(caminho)) {
        lblStatus->setText(textoIdioma(QStringLiteral("Não foi possível apagar o áudio gravado."),
                                       QStringLiteral("Could not delete the recorded audio.")));
        return;
    }
    definirControlesReproducao(false);
    slider->setValue(0);
    lblDuracao->setText(QStringLiteral("0:00 / 0:00"));
    lblStatus->setText(textoIdioma(QStringLiteral("Áudio apagado."), QStringLiteral("Audio cleared.")));
}

// Resets the player and its controls as limparAudio does, but leaves the recording on disk. The
// buttons come back when the session next reports available audio.
void CFrmLaudoPorVoz::pararReproducao() {
    descarregarPlayer();
    definirControlesReproducao(false);
    slider->setValue(0);
    lblDuracao->setText(QStringLiteral("0:00 / 0:00"));
}

void CFrmLaudoPorVoz::salvarTranscricao() {
    if (m_sessao) m_sessao->salvarTexto();
}

void CFrmLaudoPorVoz::gerarDocumento() {
    // An empty exam folder means that no exam is open, and so the request stops here with a
    // message in the status label.
    if (!m_sessao || m_sessao->pastaExameAtual().isEmpty()) {
        lblStatus->setText(textoIdioma(QStringLiteral("Abra um exame antes de gerar o documento."),
                                       QStringLiteral("Open an exam before generating the document.")));
        return;
    }
    // The text is written before the signal goes out, so whoever generates the document finds the
    // current transcription; if writing fails, no signal is sent.
    if (!m_sessao->salvarEmArquivo()) {
        lblStatus->setText(
            textoIdioma(QStringLiteral("Nao foi possivel salvar a transcricao antes de gerar o documento."),
                        QStringLiteral("Could not save the transcription before generating the document.")));
        return;
    }
    emit gerarDocumentoRequested();
}

void CFrmLaudoPorVoz::gerarRelatorio() {
    emit gerarRelatorioRequested();
}

void CFrmLaudoPorVoz::closeEvent(QCloseEvent* evento) {
    // Saves while the editor and session are still in place; once the close is accepted, the
    // window is deleted because of WA_DeleteOnClose.
    if (m_sessao) m_sessao->salvarEmArquivo();
    QMainWindow::closeEvent(evento);
}

void CFrmLaudoPorVoz::selecionarMicrofone() {
    if (!m_sessao) return;
    const DispositivosEntradaAudio dispositivos = dispositivosEntradaAudio();
    if (dispositivos.nomes.isEmpty()) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Aviso;
        m.titulo = textoIdioma(QStringLiteral("Microfone"), QStringLiteral("Microphone"));
        m.texto = textoIdioma(QStringLiteral("Nenhum microfone foi encontrado neste computador."),
                              QStringLiteral("No microphone was found on this computer."));
        mostrarMensagem(m);
        return;
    }
    const QString padrao = textoIdioma(QStringLiteral("Padrão do sistema"), QStringLiteral("System default"));
    CInteracaoUsuario::PedidoItem pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Selecionar microfone"), QStringLiteral("Select microphone"));
    pedido.rotulo = textoIdioma(QStringLiteral("Microfone ativo:"), QStringLiteral("Active microphone:"));
    pedido.itens = QStringList{padrao} + dispositivos.nomes;
    // The system default sits at index 0, ahead of the devices. With devices A and B and B saved,
    // the index is 2; a saved microphone that is no longer plugged in gives -1, which qMax turns
    // into the default.
    pedido.atual = qMax(0, pedido.itens.indexOf(m_sessao->microfoneSalvo()));
    QString escolhido;
    // The session is tested again because it may have gone away while the user was choosing.
    if (!escolherItemUsuario(pedido, escolhido) || !m_sessao) return;
    // The default is stored as an empty name, not as its caption, which changes with the language.
    m_sessao->definirMicrofone(escolhido == padrao ? QString() : escolhido);
}

void CFrmLaudoPorVoz::configurarAtalhoCaptura() {
    const QKeySequence inicial(configuracaoGlobal()->valor(QStringLiteral("AtalhoCapturaLaudoFalado")),
                               QKeySequence::NativeText);
    CDlgCapturarAtalho dialogo(inicial, this);
    // Cancelling leaves the setting untouched and emits nothing.
    if (executarDialogo(&dialogo) != QDialog::Accepted) return;
    const QKeySequence novo = dialogo.atalho();
    configuracaoGlobal()->gravarValor(QStringLiteral("AtalhoCapturaLaudoFalado"),
                                      novo.toString(QKeySequence::PortableText), true);
    // Emitted after the setting is written, so a listener that reads the configuration already
    // finds the new key.
    emit atalhoCapturaAlterado(novo);
}

// Null when no window has been opened yet or the last one has been destroyed, so callers must
// check it.
CFrmLaudoPorVoz* laudoPorVozAtual() {
    return instancia();
}

bool trazerLaudoPorVozParaFrente() {
    return trazerParaFrente(instancia());
}
