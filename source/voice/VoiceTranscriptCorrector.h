#pragma once
// The AI correction of dictated phrases: each phrase, already inserted into
// the document, goes to the AI provider's chat completions
// ("EnderecoServicoIA" + "/v1/chat/completions") with instructions to fix
// only technical terms the recogniser misheard, and the corrected text comes
// back so that the caller can replace the phrase in place.
//
// Strictly one request at a time, in the order the phrases were handed in:
// each is awaited in a local event loop (the window keeps painting, further
// phrases are queued meanwhile) to its answer, its error or the time-out
// (after which the reply is aborted), so every identifier is reported once
// and in queue order. Deleting the corrector during a wait ends the wait,
// aborts the reply and drops the queue; nothing more is emitted.
//
// The key (`obterChaveOpenAI`) goes only into the "Authorization" header,
// never into the address, the log or an error text. Each failure writes one
// log line with its reason, never the phrase. The model is the setting
// "ModeloCorrecaoIA", by default "gpt-4o-mini". An answer above 1 MiB is
// cut off and read as an invalid answer.

#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

/// The limits of one correction; tests shorten them.
struct TemposCorrecaoTranscricao {
    std::atomic<int> respostaMs{8000};  ///< from the post to the end of the answer
};
TemposCorrecaoTranscricao& temposCorrecaoTranscricao();

/// One queued phrase.
struct PedidoCorrecao {
    quint64 idCorrecao = 0;
    QString texto;  ///< the phrase as inserted
};

class VoiceTranscriptCorrector : public QObject {
    Q_OBJECT
public:
    explicit VoiceTranscriptCorrector(QObject* parent = nullptr);
    ~VoiceTranscriptCorrector() override;

    /// Queues the phrase and works the queue off; a phrase blank after
    /// trimming is ignored (no request, no signal).
    void corrigir(quint64 idCorrecao, const QString& texto);

    /// The fixed instructions sent as the system message.
    static const QString& instrucoes();

signals:
    void correcaoConcluida(qulonglong idCorrecao, const QString& textoOriginal, const QString& textoCorrigido);
    void erro(qulonglong idCorrecao, const QString& mensagem);

private:
    void processarFila();
    /// False when the corrector was deleted during the request.
    bool processarPedido(const PedidoCorrecao& pedido);
    /// False when the corrector was deleted during the wait (`vivo` is then
    /// false and nothing of this object may be touched).
    bool postarJsonSincrono(const QString& endereco, const QByteArray& corpo, const QString& chave,
                            QByteArray* resposta, QString* erroTexto, bool* ok);
    void falhar(quint64 id, const QString& mensagem, const QString& motivoLog);

    QList<PedidoCorrecao> m_fila;
    bool m_processando = false;
    QNetworkAccessManager* m_rede = nullptr;
    /// The wait and the reply in flight, ended by the destructor.
    QEventLoop* m_laco = nullptr;
    QNetworkReply* m_resposta = nullptr;
    std::shared_ptr<bool> m_vivo = std::make_shared<bool>(true);
};
