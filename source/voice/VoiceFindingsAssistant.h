#pragma once
// Dictated Portuguese text turned into findings of the case's findings
// catalogue: each sentence goes to the AI provider's chat completions
// ("EnderecoServicoIA" + "/v1/chat/completions") with a strict JSON schema
// whose description and region values are the catalogue's own (so the
// service can name nothing outside it), and every answered finding comes
// back as a `VoiceFindingCandidate` mapped to catalogue records.
//
// Sentences are sent three at a time, in parallel, under one time-out for
// the batch (20 s; tests shorten it); the batch is awaited in a local event
// loop, so the window keeps painting and further text only joins the queue,
// which is drained batch by batch in arrival order. An error of one
// sentence stops neither the other sentences nor the queue.
//
// Deleting the assistant during a wait (its dialog or view closed) ends the
// wait: the replies are aborted, the queue is dropped, and nothing more is
// emitted. A receiver may delete it from any of its signals, too.
//
// The key (`obterChaveOpenAI`) goes only into the "Authorization" header,
// never into the address, the log or an error text; each failure writes one
// log line with its reason, never the sentence. The model is the setting
// "ModeloAchadosIA", by default "gpt-4o-mini". An answer above 1 MiB is cut
// off and read as an invalid answer.
//
// The catalogue lists and the embeddings cache are not owned: their owner
// keeps them alive as long as the assistant.

#include "stores/CDescricao.h"
#include "stores/CRegiao.h"
#include "web/ClienteEmbeddings.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CCacheEmbeddings;
class QEventLoop;
class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;

/// One recognised finding.
struct VoiceFindingCandidate {
    /// The description's `referencia`, its `nome` when the reference is empty.
    QString referenciaDescricao;
    /// The tooth as FDI digits; empty when none was named or the description
    /// is not tied to a tooth.
    QString referenciaDente;
    /// The region's `abreviado`, its `nome` when that is empty; empty when no
    /// region was recognised.
    QString regiaoDetectada;
    /// The excerpt of the dictated text naming this finding.
    QString trechoOriginal;
};
Q_DECLARE_METATYPE(VoiceFindingCandidate)

namespace ozra::achadosVoz {
/// The key by which the findings recognition names a region: its `nome`
/// when not empty, else its `abreviado`.
QString chaveRegiao(const CRegiao& regiao);
}  // namespace ozra::achadosVoz

/// The limits of one batch; tests shorten them.
struct TemposAchadosVoz {
    std::atomic<int> loteMs{20000};  ///< the whole batch, from the posts to the last answer
};
TemposAchadosVoz& temposAchadosVoz();

class VoiceFindingsAssistant : public QObject {
    Q_OBJECT
public:
    /// At most this many sentences are sent at once.
    static constexpr int kTamanhoLote = 3;

    VoiceFindingsAssistant(const QList<CDescricao>* descricoes, const QList<CRegiao>* regioes, CCacheEmbeddings* cache,
                           QObject* parent = nullptr);
    ~VoiceFindingsAssistant() override;

    /// Queues the sentences of `texto` and works the queue off. Returns when
    /// the queue is empty, or at once when a run already in progress (this
    /// call came from its wait) will take the new sentences.
    void interpretarTexto(const QString& texto);
    /// True while a batch is in progress or sentences are queued.
    bool estaProcessando() const;

    /// The sentences of a dictated text (cut after ". ! ?" and line feeds).
    static QStringList dividirFrases(const QString& texto);
    /// The fixed instructions sent as the system message.
    static const QString& instrucoes();
    /// The schema of the structured answer: the descriptions offered `d`
    /// and the region values `r` (an "anyOf" only when there are regions).
    static QJsonObject montarSchemaAchados(const QStringList& d, const QStringList& r);

    /// The description keys offered for `frase` (the enum), given the
    /// catalogue's keys and the sentence's meaning vector (or none).
    QStringList descricoesOferecidas(const QStringList& chaves, const QString& frase,
                                     const VetorEmbedding* vetor) const;
    /// The request body of one sentence (compact JSON).
    QByteArray montarRequisicao(const QStringList& chaves, const QString& frase, const VetorEmbedding* vetor) const;
    /// The description found and every longer one of the catalogue that
    /// begins with its key and a blank ("Carie" -> "Carie", "Carie oclusal").
    QList<const CDescricao*> expandirDescricao(const CDescricao& encontrada) const;
    /// The first region whose trimmed name ends in "(<dente>)"; null when
    /// none or the tooth is empty.
    const CRegiao* regiaoPorDente(const QString& dente) const;
    /// Reads the service's answer to `frase` (the body, also of a failed
    /// reply, and the network layer's error text) and emits what it says:
    /// one `erro`, one `nenhumAchadoIdentificado`, or the findings. False
    /// when a receiver deleted the assistant.
    bool tratarResposta(const QString& frase, bool sucesso, const QByteArray& corpo, const QString& erroTexto);

signals:
    void achadoIdentificado(VoiceFindingCandidate achado);
    void nenhumAchadoIdentificado(QString textoTranscrito);
    void erro(QString mensagem);

private:
    void processarFila();
    /// False when the assistant was deleted meanwhile (nothing of it may be
    /// touched then).
    bool processarLote(const QStringList& lote);
    /// Emits `erro` and logs the reason (never the sentence or the key);
    /// false when a receiver deleted the assistant.
    bool falhar(const QString& mensagem, const QString& frase);
    QString chaveLog(QString texto) const;

    const QList<CDescricao>* m_descricoes = nullptr;
    const QList<CRegiao>* m_regioes = nullptr;
    CCacheEmbeddings* m_cache = nullptr;
    QStringList m_fila;
    bool m_processando = false;
    QNetworkAccessManager* m_rede = nullptr;
    /// The wait and the replies in flight, ended by the destructor.
    QEventLoop* m_laco = nullptr;
    QList<QNetworkReply*> m_respostas;
    QString m_chave;
    std::shared_ptr<bool> m_vivo = std::make_shared<bool>(true);
};
