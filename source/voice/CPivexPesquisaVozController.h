#pragma once
// The findings voice search of the report editor's findings view: while the
// findings push-to-talk key is held (or after `alternar`), one realtime
// transcription run listens; every recognised phrase is numbered, announced
// at once and handed, one at a time, to the findings assistant, whose
// findings come back with the number of their phrase, the region reference
// and the region's display name.
//
// The report editor asks the main window for one (a host hook); the window
// keeps a guarded pointer to the last one, so that changing the findings
// push-to-talk key can stop a search that is listening.
//
// The catalogue is the open study's, read through the source the window
// hands: with no study open, `iniciar` says so and does not listen. The
// assistant and its embeddings cache are made from the catalogue of the
// study open at the first phrase and kept; the source's lists must outlive
// the controller (the window's data store does).
//
// Beyond the plain start and stop:
// - the last phrases of a stopped run (the recogniser delivers them after
//   `parar`) are numbered and interpreted like any other;
// - phrases recognised while one is interpreted (the assistant waits in a
//   local event loop) are numbered and announced at once and interpreted
//   afterwards, in order;
// - deleting the controller while a phrase is interpreted ends that wait
//   quietly: nothing is emitted afterwards.

#include "stores/CDescricao.h"
#include "stores/CRegiao.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class CCacheEmbeddings;
class ContinuousSpeechRecognizer;
class VoiceFindingsAssistant;
struct VoiceFindingCandidate;

/// The open study's findings catalogue as the voice search needs it.
struct CatalogoPesquisaVoz {
    QList<CDescricao>* descricoes = nullptr;  ///< null: no study is open
    QList<CRegiao>* regioes = nullptr;
    QString caminhoDescricoes;  ///< the descriptions file, beside which the embeddings are kept
};
using FonteCatalogoPesquisaVoz = std::function<CatalogoPesquisaVoz()>;

class CPivexPesquisaVozController : public QObject {
    Q_OBJECT
public:
    explicit CPivexPesquisaVozController(QObject* parent = nullptr, FonteCatalogoPesquisaVoz catalogo = {});
    ~CPivexPesquisaVozController() override;

    bool escutando() const { return m_reconhecedor != nullptr; }
    /// The assistant, made on first use from the open study's catalogue;
    /// null when no study is open.
    VoiceFindingsAssistant* assistente();

signals:
    void escutaAlterada(bool ouvindo);
    void parcialAlterado(QString texto);
    void fraseReconhecida(QString texto, qulonglong sequencia);
    void achadoIdentificado(QString descricaoRef, QString regiaoRef, QString regiaoLabel, qulonglong sequencia);
    void erro(QString mensagem);

public slots:
    void alternar();
    void parar();
    /// Starts listening (the findings push-to-talk key went down). Virtual
    /// only so that the window's key handling can be tested alone.
    virtual void iniciar();
    /// Stops listening, as `parar` (the key came up).
    virtual void onEscutaParou();

private slots:
    void onFraseReconhecida(const QString& texto);
    void onParcialAlterado(const QString& texto);
    void onErroReconhecimento(const QString& mensagem);
    void onAchadoIdentificado(const VoiceFindingCandidate& achado);
    void onErroInterpretacao(const QString& mensagem);

private:
    void pararReconhecedor();

    FonteCatalogoPesquisaVoz m_fonte;
    ContinuousSpeechRecognizer* m_reconhecedor = nullptr;
    // A stop asked for while the recogniser starts (the start may run the
    // event loop: the window losing the focus lets go of the held key then)
    // is carried out once the start is done, never lost.
    bool m_iniciando = false;
    bool m_pararAoIniciar = false;
    VoiceFindingsAssistant* m_assistente = nullptr;
    std::unique_ptr<CCacheEmbeddings> m_cache;
    /// The regions the assistant was made with, for the labels.
    const QList<CRegiao>* m_regioes = nullptr;
    quint64 m_sequencia = 0;
    quint64 m_sequenciaAtual = 0;
    QList<QPair<quint64, QString>> m_filaFrases;
    bool m_ocupado = false;
};
