#include "voice/CPivexPesquisaVozController.h"

#include "app/Traducao.h"
#include "stores/CCatalogoRegioes.h"
#include "stores/embeddings/CCacheEmbeddings.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "voice/VoiceFindingsAssistant.h"

#include <QPointer>

namespace {

QString textoSemEstudo() {
    return textoIdioma(QStringLiteral("Abra um exame antes de pesquisar achados por voz."),
                       QStringLiteral("Open an exam before searching findings by voice."));
}

}  // namespace

CPivexPesquisaVozController::CPivexPesquisaVozController(QObject* parent, FonteCatalogoPesquisaVoz catalogo)
    : QObject(parent), m_fonte(std::move(catalogo)) {}

CPivexPesquisaVozController::~CPivexPesquisaVozController() {
    if (m_assistente) disconnect(m_assistente, nullptr, this, nullptr);
    if (m_reconhecedor) {
        ContinuousSpeechRecognizer* r = m_reconhecedor;
        m_reconhecedor = nullptr;
        disconnect(r, nullptr, this, nullptr);
        r->stop();
        emit escutaAlterada(false);
    }
    m_filaFrases.clear();
    // The assistant (a child) goes after this body; it no longer reaches
    // the cache, which goes with the members.
    delete m_assistente;
    m_assistente = nullptr;
}

VoiceFindingsAssistant* CPivexPesquisaVozController::assistente() {
    if (m_assistente) return m_assistente;
    const CatalogoPesquisaVoz catalogo = m_fonte ? m_fonte() : CatalogoPesquisaVoz{};
    if (!catalogo.descricoes) return nullptr;
    if (!m_cache) m_cache = std::make_unique<CCacheEmbeddings>(catalogo.caminhoDescricoes);
    // Without the vectors the lexical selection serves: the error is not
    // the clinician's concern here.
    QString erroSincronia;
    const QPointer<CPivexPesquisaVozController> eu(this);
    m_cache->sincronizar(*catalogo.descricoes, erroSincronia);
    if (!eu) return nullptr;  // its wait let the owner go
    if (m_assistente) return m_assistente;
    m_regioes = catalogo.regioes;
    m_assistente = new VoiceFindingsAssistant(catalogo.descricoes, catalogo.regioes, m_cache.get(), this);
    connect(m_assistente, &VoiceFindingsAssistant::achadoIdentificado, this,
            &CPivexPesquisaVozController::onAchadoIdentificado, Qt::DirectConnection);
    connect(m_assistente, &VoiceFindingsAssistant::erro, this, &CPivexPesquisaVozController::onErroInterpretacao,
            Qt::DirectConnection);
    // A phrase without findings gives nothing beyond its announcement.
    return m_assistente;
}

void CPivexPesquisaVozController::iniciar() {
    if (m_reconhecedor || m_iniciando) return;
    const CatalogoPesquisaVoz catalogo = m_fonte ? m_fonte() : CatalogoPesquisaVoz{};
    if (!catalogo.descricoes) {
        emit erro(textoSemEstudo());
        return;
    }
    auto* r = new ContinuousSpeechRecognizer(this);
    // The reason of a failed start, passed on before the general message.
    QString motivo;
    const QMetaObject::Connection inicio =
        connect(r, &ContinuousSpeechRecognizer::recognitionError, this, [&motivo](const QString& m) { motivo = m; });
    m_iniciando = true;
    m_pararAoIniciar = false;
    const bool iniciado =
        r->start(listarTermosDescricoes(*catalogo.descricoes), mapearReferenciasDescricoes(*catalogo.descricoes));
    m_iniciando = false;
    disconnect(inicio);
    if (!iniciado) {
        delete r;
        const QPointer<CPivexPesquisaVozController> eu(this);
        if (!motivo.isEmpty()) emit erro(motivo);
        if (eu) emit escutaAlterada(false);
        if (eu)
            emit erro(textoIdioma(QStringLiteral("Não foi possível iniciar o reconhecimento de voz."),
                                  QStringLiteral("Could not start voice recognition.")));
        return;
    }
    m_reconhecedor = r;
    // Queued: the slots run from this object's events, never inside the
    // recogniser's own handlers (a phrase waits for the assistant there).
    connect(r, &ContinuousSpeechRecognizer::phraseRecognized, this, &CPivexPesquisaVozController::onFraseReconhecida,
            Qt::QueuedConnection);
    connect(r, &ContinuousSpeechRecognizer::partialResultChanged, this, &CPivexPesquisaVozController::onParcialAlterado,
            Qt::QueuedConnection);
    connect(r, &ContinuousSpeechRecognizer::recognitionError, this, &CPivexPesquisaVozController::onErroReconhecimento,
            Qt::QueuedConnection);
    connect(r, &ContinuousSpeechRecognizer::listeningStopped, this, &CPivexPesquisaVozController::onEscutaParou,
            Qt::QueuedConnection);
    const QPointer<CPivexPesquisaVozController> eu(this);
    emit escutaAlterada(true);
    if (eu && m_pararAoIniciar) {
        pararReconhecedor();
        return;
    }
    if (eu) assistente();
}

void CPivexPesquisaVozController::pararReconhecedor() {
    if (!m_reconhecedor) {
        if (m_iniciando) m_pararAoIniciar = true;
        return;
    }
    ContinuousSpeechRecognizer* r = m_reconhecedor;
    m_reconhecedor = nullptr;
    // Only the phrases stay connected: the last ones of this run, delivered
    // after the stop, are numbered and interpreted like any other.
    disconnect(r, &ContinuousSpeechRecognizer::partialResultChanged, this, nullptr);
    disconnect(r, &ContinuousSpeechRecognizer::recognitionError, this, nullptr);
    disconnect(r, &ContinuousSpeechRecognizer::listeningStopped, this, nullptr);
    r->stop();
    r->excluirAposDreno();
    emit escutaAlterada(false);
}

void CPivexPesquisaVozController::parar() {
    pararReconhecedor();
}

void CPivexPesquisaVozController::onEscutaParou() {
    pararReconhecedor();
}

void CPivexPesquisaVozController::alternar() {
    if (m_reconhecedor)
        pararReconhecedor();
    else
        iniciar();
}

void CPivexPesquisaVozController::onFraseReconhecida(const QString& texto) {
    const QString frase = texto.trimmed();
    if (frase.isEmpty()) return;
    const QPointer<CPivexPesquisaVozController> eu(this);
    ++m_sequencia;
    emit fraseReconhecida(frase, m_sequencia);
    if (!eu) return;
    m_filaFrases.append({m_sequencia, frase});
    if (m_ocupado) return;  // the running drain below takes it
    m_ocupado = true;
    while (!m_filaFrases.isEmpty()) {
        const QPair<quint64, QString> proxima = m_filaFrases.takeFirst();
        m_sequenciaAtual = proxima.first;
        VoiceFindingsAssistant* a = assistente();
        if (!eu) return;
        if (!a) {
            // The study was closed before the first phrase.
            m_filaFrases.clear();
            emit erro(textoSemEstudo());
            if (!eu) return;
            break;
        }
        // Waits for the service in a local event loop: phrases recognised
        // meanwhile come back into this slot and only join the queue, and
        // the view (and this controller with it) may be closed.
        a->interpretarTexto(proxima.second);
        if (!eu) return;
    }
    m_ocupado = false;
}

void CPivexPesquisaVozController::onParcialAlterado(const QString& texto) {
    emit parcialAlterado(texto);
}

void CPivexPesquisaVozController::onErroReconhecimento(const QString& mensagem) {
    const QPointer<CPivexPesquisaVozController> eu(this);
    emit erro(mensagem);
    if (eu) pararReconhecedor();
}

void CPivexPesquisaVozController::onAchadoIdentificado(const VoiceFindingCandidate& achado) {
    QString rotulo;
    if (!achado.regiaoDetectada.isEmpty() && m_regioes) {
        const CRegiao r = buscarRegiao(*m_regioes, achado.regiaoDetectada);
        rotulo = r.nome;
    }
    emit achadoIdentificado(achado.referenciaDescricao, achado.regiaoDetectada, rotulo, m_sequenciaAtual);
}

void CPivexPesquisaVozController::onErroInterpretacao(const QString& mensagem) {
    emit erro(mensagem);
}
