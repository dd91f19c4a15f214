#include "voice/CEditorDictationController.h"

#include "app/Traducao.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/CorretorDitado.h"
#include "voice/VoiceTranscriptCorrector.h"

#include <QPointer>

CEditorDictationController::CEditorDictationController(QObject* parent, FonteCatalogoDitado catalogo)
    : QObject(parent), m_corretor(new VoiceTranscriptCorrector(this)), m_catalogo(std::move(catalogo)) {
    connect(m_corretor, &VoiceTranscriptCorrector::correcaoConcluida, this,
            &CEditorDictationController::onCorrecaoConcluida, Qt::DirectConnection);
    // The corrector's `erro` stays unconnected: a failed correction leaves
    // the phrase as inserted (the corrector logs the reason).
}

CEditorDictationController::~CEditorDictationController() {
    if (m_reconhecedor) {
        disconnect(m_reconhecedor, nullptr, this, nullptr);
        m_reconhecedor->stop();
    }
}

void CEditorDictationController::desligar() {
    ContinuousSpeechRecognizer* r = m_reconhecedor;
    m_reconhecedor = nullptr;
    ++m_corrida;
    r->stop();
    // Kept until its last phrases are in: they still reach onFraseReconhecida.
    r->excluirAposDreno();
}

void CEditorDictationController::toggle() {
    if (m_reconhecedor) {
        desligar();
        emit listeningChanged(false);
        return;
    }
    auto* r = new ContinuousSpeechRecognizer(this);
    m_reconhecedor = r;
    const quint64 corrida = ++m_corrida;
    connect(r, &ContinuousSpeechRecognizer::phraseRecognized, this, &CEditorDictationController::onFraseReconhecida,
            Qt::QueuedConnection);
    connect(r, &ContinuousSpeechRecognizer::partialResultChanged, this,
            &CEditorDictationController::partialResultChanged, Qt::QueuedConnection);
    connect(r, &ContinuousSpeechRecognizer::recognitionError, this, &CEditorDictationController::dictationError,
            Qt::QueuedConnection);
    // Queued like the error relay, so the error is emitted first.
    connect(
        r, &ContinuousSpeechRecognizer::listeningStopped, this, [this, corrida] { reconhecedorParou(corrida); },
        Qt::QueuedConnection);

    CatalogoDitado catalogo;
    if (m_catalogo) catalogo = m_catalogo();
    m_referencias = catalogo.referencias;
    m_dicionarioTermos = montarDicionarioTermos(catalogo.termos);
    const QStringList dicas = termosComandoDitado() + catalogo.termos;

    if (r->start(dicas, m_referencias)) {
        // Every dictation starts on a new paragraph.
        emit paragraphBreakRequested();
        emit listeningChanged(true);
        return;
    }
    m_reconhecedor = nullptr;
    ++m_corrida;
    delete r;
    // The recogniser's own, more specific message follows through the relay.
    emit dictationError(textoIdioma(QStringLiteral("Reconhecimento de voz indisponível (verifique a conexão)."),
                                    QStringLiteral("Speech recognition unavailable (check your connection).")));
}

void CEditorDictationController::reconhecedorParou(quint64 corrida) {
    // A toggle-off or a newer run already took this one's place.
    if (corrida != m_corrida || !m_reconhecedor) return;
    desligar();
    emit listeningChanged(false);
}

void CEditorDictationController::onFraseReconhecida(const QString& texto) {
    const ResultadoFrase r = processarFrase(texto, m_referencias, m_dicionarioTermos);
    emit phraseRecognized(r.texto);
    if (!r.texto.trimmed().isEmpty()) {
        const QPointer<CEditorDictationController> eu(this);
        ++m_contadorCorrecoes;
        // Waits for the answer in a local event loop: the editor (and this
        // controller with it) may be closed meanwhile.
        m_corretor->corrigir(m_contadorCorrecoes, r.texto);
        if (!eu) return;
    }
    if (r.comando == 1) {
        // Pausing only ever switches off: a late phrase after a toggle-off
        // must not switch the microphone back on.
        if (m_reconhecedor) toggle();
    } else if (r.comando == 2) {
        emit paragraphBreakRequested();
    }
}

void CEditorDictationController::onCorrecaoConcluida(qulonglong, const QString& textoOriginal,
                                                     const QString& textoCorrigido) {
    if (textoCorrigido != textoOriginal) emit correctionReady(textoOriginal, textoCorrigido);
}
