/*
 * Turns dictation into one running text. Each capture run gets its own recogniser and number; its
 * queued signals come back to the session, where partials overwrite the tail of the text and final
 * phrases replace that tail after command parsing and term correction. The text, the start offset
 * of the live partial (-1 when there is none) and the recogniser pointer (non-null means
 * capturing) are the state nearly every method shares. The study folder is asked for afresh at
 * each use, so a reset has to run while the source still names the case being closed.
 */
#include "voice/CLaudoPorVozSession.h"

#include "app/ArquivoDanificado.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "voice/ArquivosLaudoFalado.h"
#include "voice/CLaudoPorVozLog.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/CorretorDitado.h"
#include "voice/LaudoFaladoAudioRecorder.h"

#include <QAudioDeviceInfo>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace {

void registrarEtapa(const QString& pt, const QString& en) {
    CLaudoPorVozLog::instancia()->registrar(textoIdioma(pt, en));
}

// An empty text answers false, so the first phrase gets no leading space: "" and "ab " take the
// next words as they are, while "ab" needs a space first. A tab is not counted as a separator.
bool terminaSemSeparador(const QString& t) {
    return !t.isEmpty() && !t.endsWith(QLatin1Char('\n')) && !t.endsWith(QLatin1Char(' '));
}

// A function-local static is built on first use, so a source can be installed at any moment of the
// program's start. It is returned by reference because the setter assigns through it.
std::function<DispositivosEntradaAudio()>& fonteDispositivos() {
    static std::function<DispositivosEntradaAudio()> f;
    return f;
}

}  // namespace

DispositivosEntradaAudio dispositivosEntradaSistema() {
    DispositivosEntradaAudio d;
    for (const QAudioDeviceInfo& i : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) d.nomes << i.deviceName();
    d.padrao = QAudioDeviceInfo::defaultInputDevice().deviceName();
    return d;
}

void definirDispositivosEntradaAudio(std::function<DispositivosEntradaAudio()> fonte) {
    fonteDispositivos() = std::move(fonte);
}

// Nothing is cached: each call asks the source again, so a microphone plugged in between two runs
// is seen at the next start.
DispositivosEntradaAudio dispositivosEntradaAudio() {
    return fonteDispositivos() ? fonteDispositivos()() : dispositivosEntradaSistema();
}

CLaudoPorVozSession::CLaudoPorVozSession(QObject* parent) : QObject(parent) {
    gravador = new LaudoFaladoAudioRecorder(this);
    // Read from the configuration only here; afterwards definirMicrofone keeps this copy and the
    // stored value in step.
    m_microfoneSalvo = configuracaoGlobal()->valor(QStringLiteral("MicrofoneLaudoPorVoz"));
}

// Does not go through pausarCaptura, so none of its signals are emitted while the object is going
// away. The functions in m_fonte are still called from here, for the audio path and the save, so
// whatever they capture must outlive the session.
CLaudoPorVozSession::~CLaudoPorVozSession() {
    if (reconhecedor) {
        reconhecedor->stop();
        // No phrase of this run can reach a session that is going.
        disconnect(reconhecedor, nullptr, this, nullptr);
    }
    if (gravador->estaGravando()) gravador->finalizar(caminhoAudio());
    salvarEmArquivo();
}

QString CLaudoPorVozSession::pastaExameAtual() const {
    return m_fonte.pasta ? m_fonte.pasta() : QString();
}

QString CLaudoPorVozSession::caminhoAudio() const {
    const QString pasta = pastaExameAtual();
    // Without the empty check, QDir would resolve the name against the process's working
    // directory.
    return pasta.isEmpty() ? QString() : QDir(pasta).filePath(QStringLiteral("laudo_falado.wav"));
}

void CLaudoPorVozSession::alternarCaptura() {
    // The recogniser pointer is set before its start returns, so a toggle during a slow start
    // counts as a pause, not as a second start.
    if (estaCapturando())
        pausarCaptura();
    else
        iniciarCaptura();
}

void CLaudoPorVozSession::definirCaptura(bool ativa) {
    if (ativa == estaCapturando()) return;
    if (ativa)
        iniciarCaptura();
    else
        pausarCaptura();
}

void CLaudoPorVozSession::carregarTextoSalvo() {
    const QString pasta = pastaExameAtual();
    // Returning with no folder leaves textoCarregado false, so a later call tries again once a
    // study is open.
    if (textoCarregado || pasta.isEmpty()) return;
    QString dano;
    const QString salvo = carregarTextoSessaoVoz(caminhoSessaoVoz(pasta), &dano);
    // The path is kept rather than a flag, so the block on saving applies to this case's file
    // alone and lapses when another folder is open.
    m_arquivoDanificado = dano.isEmpty() ? QString() : caminhoSessaoVoz(pasta);
    if (!dano.isEmpty()) {
        const QString aviso =
            textoArquivoDanificado(m_arquivoDanificado, dano,
                                   textoIdioma(QStringLiteral("O que for ditado agora não será gravado nele."),
                                               QStringLiteral("What is dictated now will not be written to it.")));
        mostrarAviso(CInteracaoUsuario::Icone::Aviso, aviso);
        emit statusMudou(aviso);
    }
    // An empty result leaves the text in memory alone: words typed before the load survive, and
    // since m_textoSalvo becomes "" below they count as unsaved.
    if (!salvo.isEmpty()) {
        textoCompleto = salvo;
        // The old offset pointed into the text just replaced.
        inicioParcial = -1;
        emit textoMudou(textoCompleto);
    }
    m_textoSalvo = salvo;
    emit audioDisponibilidadeMudou(QFileInfo::exists(caminhoAudio()));
    textoCarregado = true;
}

bool CLaudoPorVozSession::salvarEmArquivo() {
    const QString pasta = pastaExameAtual();
    if (pasta.isEmpty()) return false;
    // The text in memory was never the case's: the file keeps the case's.
    if (!textoCarregado) return true;
    // Refuses before the write, so the damaged file keeps whatever it still holds.
    if (m_arquivoDanificado == caminhoSessaoVoz(pasta)) return false;
    if (!salvarTextoSessaoVoz(caminhoSessaoVoz(pasta), textoCompleto)) return false;
    // Moved only after a successful write; after a failure the text still differs from
    // m_textoSalvo and resetar tries once more.
    m_textoSalvo = textoCompleto;
    textoCarregado = true;
    return true;
}

void CLaudoPorVozSession::salvarTexto() {
    if (pastaExameAtual().isEmpty()) {
        emit statusMudou(textoIdioma(QStringLiteral("Abra um exame antes de salvar o laudo falado."),
                                     QStringLiteral("Open an exam before saving the spoken report.")));
        return;
    }
    // The folder was checked above, so a false here means a damaged file or a failed write;
    // m_arquivoDanificado tells which message applies.
    if (salvarEmArquivo())
        emit statusMudou(textoIdioma(QStringLiteral("Laudo falado salvo."), QStringLiteral("Spoken report saved.")));
    else if (!m_arquivoDanificado.isEmpty())
        emit statusMudou(textoArquivoDanificado(
            m_arquivoDanificado, textoIdioma(QStringLiteral("não lido inteiro"), QStringLiteral("not read whole")),
            textoIdioma(QStringLiteral("O laudo falado não foi salvo."),
                        QStringLiteral("The spoken report was not saved."))));
    else
        emit statusMudou(textoIdioma(QStringLiteral("Não foi possível salvar o laudo falado."),
                                     QStringLiteral("Could not save the spoken report.")));
}

// Emits no textoMudou, so the editor that sent the text does not get it set back while the user
// types.
void CLaudoPorVozSession::sincronizarTextoDigitado(const QString& texto) {
    // The words of the live partial the user did not touch stay the partial,
    // so the final phrase replaces them instead of following them.
    if (inicioParcial >= 0 && inicioParcial <= textoCompleto.size()) {
        // With "A. abc" and a partial starting at 3, the partial is "abc". If the user makes it "X
        // A. abc", the text still ends with it and the start moves to 8 - 3 = 5. If the tail
        // itself was edited, the offset is dropped below and those words become ordinary text.
        const QString parcial = textoCompleto.mid(inicioParcial);
        if (texto.endsWith(parcial)) {
            textoCompleto = texto;
            inicioParcial = texto.size() - parcial.size();
            return;
        }
    }
    textoCompleto = texto;
    inicioParcial = -1;
}

// The order matters: the pause closes the recording into the old case's folder, the save compares
// and writes the old text, and only then is memory cleared.
void CLaudoPorVozSession::resetar() {
    pausarCaptura();
    // Phrases of the run just ended belong to the case that is closing.
    if (m_corrida > 0) m_corridasDescartadas.insert(m_corrida);
    // Writes only a text that was loaded and has changed since. The clearing below happens even
    // when the save fails, so that one case's words do not show up in the next.
    if (textoCarregado && textoCompleto != m_textoSalvo && !salvarEmArquivo()) {
        registrarEtapa(QStringLiteral("Não foi possível salvar o laudo falado do exame anterior."),
                       QStringLiteral("Could not save the spoken report of the previous exam."));
        emit statusMudou(textoIdioma(QStringLiteral("Não foi possível salvar o laudo falado."),
                                     QStringLiteral("Could not save the spoken report.")));
    }
    textoCompleto.clear();
    m_textoSalvo.clear();
    emit textoMudou(textoCompleto);
    // From here until the next load, salvarEmArquivo leaves the file untouched.
    textoCarregado = false;
    emit audioDisponibilidadeMudou(QFileInfo::exists(caminhoAudio()));
}

void CLaudoPorVozSession::definirMicrofone(const QString& nome) {
    // The device is chosen only when a run starts, so the current run ends here and the new choice
    // takes effect at the next start; capture is not resumed.
    if (estaCapturando()) pausarCaptura();
    m_microfoneSalvo = nome;
    configuracaoGlobal()->gravarValor(QStringLiteral("MicrofoneLaudoPorVoz"), nome, true);
    // Empty until the next start settles which device is really in use.
    m_microfoneAtual.clear();
    if (nome.isEmpty())
        emit statusMudou(textoIdioma(QStringLiteral("Microfone padrão do sistema selecionado."),
                                     QStringLiteral("System default microphone selected.")));
    else
        emit statusMudou(
            textoIdioma(QStringLiteral("Microfone selecionado: %1"), QStringLiteral("Selected microphone: %1"))
                .arg(nome));
}

// Runs at every start, so catalogue changes reach the next run. With no study open the lists end
// up empty, but the spoken command words are still handed to the recogniser.
void CLaudoPorVozSession::montarTermos(QStringList* palavras) {
    // Cleared first so that the previous study's references do not linger when none is open.
    referenciasDescricoes.clear();
    QStringList termos;
    if (!pastaExameAtual().isEmpty()) {
        if (m_fonte.termos) termos = m_fonte.termos();
        if (m_fonte.referencias) referenciasDescricoes = m_fonte.referencias();
    }
    dicionarioDitado = montarDicionarioTermos(termos);
    montarIndiceTermos(indiceTermos, termos, referenciasDescricoes);
    *palavras = termosComandoDitado() + termos;
}

void CLaudoPorVozSession::iniciarCaptura() {
    if (estaCapturando()) return;
    CLaudoPorVozLog::instancia()->reiniciarCronometro();
    registrarEtapa(QStringLiteral("Iniciando captura de voz..."), QStringLiteral("Starting voice capture..."));
    // Loaded before the first phrase can arrive, so dictation continues the saved text and later
    // saves are allowed to write.
    if (!textoCarregado) carregarTextoSalvo();
    inicioParcial = -1;

    // The lambdas below hold this number by value, which lets them tell their own run from a newer
    // one.
    const int corrida = ++m_corrida;
    // From this line estaCapturando() is true although nothing is heard yet; calls made while
    // start waits rely on that. The connections precede start so that an error raised during it is
    // queued too.
    reconhecedor = new ContinuousSpeechRecognizer(this);
    // Each run's phrases go through a check of the run they came from, so
    // a late phrase of a run ended by a reset is dropped.
    connect(
        reconhecedor, &ContinuousSpeechRecognizer::phraseRecognized, this,
        [this, corrida](const QString& t) {
            if (!m_corridasDescartadas.contains(corrida)) onFraseReconhecida(t);
        },
        Qt::QueuedConnection);
    connect(
        reconhecedor, &ContinuousSpeechRecognizer::partialResultChanged, this,
        [this, corrida](const QString& t) {
            // Stricter than for final phrases: a partial delivered after the pause would open a
            // provisional tail again in a text whose run is over.
            if (corrida == m_corrida && estaCapturando()) onResultadoParcial(t);
        },
        Qt::QueuedConnection);
    connect(
        reconhecedor, &ContinuousSpeechRecognizer::recognitionError, this,
        [this, corrida](const QString& m) {
            // Does not test estaCapturando(): the reason of a failed start arrives when the
            // pointer is already null.
            if (corrida == m_corrida && !m_corridasDescartadas.contains(corrida)) onErroReconhecimento(m);
        },
        Qt::QueuedConnection);
    connect(reconhecedor, &ContinuousSpeechRecognizer::audioCaptured, gravador,
            &LaudoFaladoAudioRecorder::receberAudio);

    QStringList palavras;
    montarTermos(&palavras);

    // The saved device by its exact name, else the default one.
    const DispositivosEntradaAudio dispositivos = dispositivosEntradaAudio();
    // With "USB" saved and only "Interno" listed, salvoAusente is true, usarSalvo false, and the
    // run uses the default. The saved name is kept, so "USB" is used again at a start where it is
    // listed.
    const bool salvoAusente = !m_microfoneSalvo.isEmpty() && !dispositivos.nomes.contains(m_microfoneSalvo);
    const bool usarSalvo = !m_microfoneSalvo.isEmpty() && !salvoAusente;
    m_microfoneAtual = usarSalvo ? m_microfoneSalvo : dispositivos.padrao;
    QAudioDeviceInfo dispositivo;  // null: the default input
    if (usarSalvo) {
        // The names may come from an installed source, while the device object has to come from
        // Qt. A name Qt does not list leaves the object null, which means the default input.
        for (const QAudioDeviceInfo& d : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
            if (d.deviceName() == m_microfoneSalvo) {
                dispositivo = d;
                break;
            }
        }
    }

    m_iniciando = true;
    m_pausarAoIniciar = false;
    const bool iniciado = reconhecedor->start(palavras, referenciasDescricoes, dispositivo);
    // Lowered before the pause at the end of this method; otherwise pausarCaptura would merely
    // note the request again.
    m_iniciando = false;
    const bool pausar = std::exchange(m_pausarAoIniciar, false);
    if (!iniciado) {
        // Its reason is already queued for onErroReconhecimento; the
        // connections stay until then.
        ContinuousSpeechRecognizer* falho = reconhecedor;
        // Cleared before the queued error arrives, so onErroReconhecimento takes its not-capturing
        // branch. That branch emits capturaAlternada(false), which is why it is not emitted here.
        reconhecedor = nullptr;
        falho->excluirAposDreno();
        emit statusMudou(textoIdioma(QStringLiteral("Reconhecimento de voz indisponível (verifique a conexão)."),
                                     QStringLiteral("Speech recognition unavailable (check your connection).")));
        registrarEtapa(
            QStringLiteral("Falha ao iniciar o reconhecimento de voz (sem conexão ou serviço indisponível)."),
            QStringLiteral("Failed to start speech recognition (no connection or service unavailable)."));
        return;
    }
    // Done only after a successful start, so a failed one leaves the text as it was.
    inserirQuebraParagrafo();
    gravador->iniciar(reconhecedor->taxaAmostragem());
    CLaudoPorVozLog::instancia()->registrar(textoIdioma(QStringLiteral("Captura iniciada (microfone: %1)."),
                                                        QStringLiteral("Capture started (microphone: %1)."))
                                                .arg(m_microfoneAtual));
    emit capturaAlternada(true);
    if (salvoAusente)
        emit statusMudou(textoIdioma(QStringLiteral("Ouvindo com o microfone padrão (%1); o dispositivo salvo não está "
                                                    "disponível."),
                                     QStringLiteral("Listening with the default microphone (%1); the saved device is "
                                                    "unavailable."))
                             .arg(m_microfoneAtual));
    else
        emit statusMudou(
            textoIdioma(QStringLiteral("Ouvindo... Microfone: %1"), QStringLiteral("Listening... Microphone: %1"))
                .arg(m_microfoneAtual));
    // Asked while the start waited: the run ends as a press let go at once.
    if (pausar) pausarCaptura();
}

// Also works with no recogniser, as resetar calls it unconditionally: the signals go out and the
// recorder is finalised all the same.
void CLaudoPorVozSession::pausarCaptura() {
    if (m_iniciando) {
        m_pausarAoIniciar = true;
        return;
    }
    if (reconhecedor) {
        ContinuousSpeechRecognizer* r = reconhecedor;
        // Cleared before stop(), so anything that runs during the stop already sees the session as
        // not capturing.
        reconhecedor = nullptr;
        r->stop();
        // It stays until its last phrases arrive (they are appended).
        r->excluirAposDreno();
    }
    inicioParcial = -1;
    registrarEtapa(QStringLiteral("Captura pausada."), QStringLiteral("Capture paused."));
    emit capturaAlternada(false);
    emit statusMudou(textoIdioma(QStringLiteral("Pausado."), QStringLiteral("Paused.")));
    // Comes after capturaAlternada(false), so a listener that needs the audio file should wait for
    // audioDisponibilidadeMudou, emitted once the recording is finalised.
    gravador->finalizar(caminhoAudio());
    emit audioDisponibilidadeMudou(QFileInfo::exists(caminhoAudio()));
}

// Each partial replaces the previous one instead of extending it. With "Laudo." and "den", a space
// is added, the start becomes 7 and the text "Laudo. den"; a following "dente" cuts back to 7 and
// gives "Laudo. dente".
void CLaudoPorVozSession::onResultadoParcial(const QString& texto) {
    QString trabalho = textoCompleto;
    if (inicioParcial < 0) {
        if (terminaSemSeparador(trabalho)) trabalho += QLatin1Char(' ');
        inicioParcial = trabalho.size();
    } else {
        trabalho.truncate(inicioParcial);
    }
    textoCompleto = trabalho + texto;
    CLaudoPorVozLog::instancia()->registrar(textoIdioma(QStringLiteral("Delta parcial recebido (%1 caractere(s))."),
                                                        QStringLiteral("Partial delta received (%1 character(s))."))
                                                .arg(texto.size()));
    emit textoParcialMudou(textoCompleto, inicioParcial, texto);
}

void CLaudoPorVozSession::onFraseReconhecida(const QString& texto) {
    CLaudoPorVozLog::instancia()->registrar(
        textoIdioma(QStringLiteral("Frase transcrita recebida (%1 caractere(s))."),
                    QStringLiteral("Transcribed phrase received (%1 character(s))."))
            .arg(texto.size()));
    // Command 1 pauses and command 2 breaks the paragraph; both are obeyed after the phrase's own
    // words are appended, so those words stay ahead of the break.
    const ResultadoFrase r = processarFrase(texto, referenciasDescricoes, dicionarioDitado);
    const QString corrigido = corrigirTermosAproximados(indiceTermos, r.texto);
    anexarFrase(corrigido);
    // Compared with the processed phrase, not the raw one, so only the approximate term matching
    // is reported as a correction.
    if (corrigido != r.texto) {
        CLaudoPorVozLog::instancia()->registrar(textoIdioma(QStringLiteral("Termo odontológico corrigido: %1 -> %2"),
                                                            QStringLiteral("Dental term corrected: %1 -> %2"))
                                                    .arg(r.texto, corrigido));
        emit statusMudou(
            textoIdioma(QStringLiteral("Termo odontológico corrigido."), QStringLiteral("Dental term corrected.")));
    }
    // A late phrase's pause arrives after the run already paused.
    if (r.comando == 1 && estaCapturando())
        pausarCaptura();
    else if (r.comando == 2)
        inserirQuebraParagrafo();
}

// Over "Laudo. dente" with the partial at 7, the phrase "Dente 11." first cuts the text to "Laudo.
// " and then gives "Laudo. Dente 11.", with no second space.
void CLaudoPorVozSession::anexarFrase(const QString& frase) {
    if (inicioParcial >= 0) {
        textoCompleto.truncate(inicioParcial);
        // For a phrase left empty, such as a bare command, this is the only signal that the
        // partial words are gone.
        emit textoMudou(textoCompleto);
        inicioParcial = -1;
    }
    if (!frase.isEmpty()) {
        if (terminaSemSeparador(textoCompleto)) textoCompleto += QLatin1Char(' ');
        textoCompleto += frase;
        emit textoMudou(textoCompleto);
    }
}

// Stripping the trailing line breaks first makes repeated calls harmless: "A", "A\n" and "A\n\n"
// all end as "A\n\n". An empty text stays empty, so a report does not open with blank lines.
void CLaudoPorVozSession::inserirQuebraParagrafo() {
    if (textoCompleto.isEmpty()) return;
    while (textoCompleto.endsWith(QLatin1Char('\n'))) textoCompleto.chop(1);
    textoCompleto += QStringLiteral("\n\n");
    emit textoMudou(textoCompleto);
}

void CLaudoPorVozSession::onErroReconhecimento(const QString& mensagem) {
    CLaudoPorVozLog::instancia()->registrar(
        textoIdioma(QStringLiteral("Erro no reconhecimento de voz: %1"), QStringLiteral("Speech recognition error: %1"))
            .arg(mensagem));
    // A run that fails to start never captured; one that stops on the error
    // is paused first. Either way the reason is the last word on screen,
    // not "Pausado.".
    if (estaCapturando())
        pausarCaptura();
    else
        emit capturaAlternada(false);
    emit statusMudou(mensagem);
}
