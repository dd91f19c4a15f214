#pragma once
// The dictation of the report editor's document editor: the report editor
// asks the main window for one (a host hook), gives it the editor widget as
// parent and invokes `toggle` by name on every dictation command. The
// controller knows nothing of the document; it only emits signals, which the
// editor connects to its insertion, partial text, paragraph break,
// listening indicator and correction slots.
//
// Each recognised phrase is cleaned (`processarFrase`: the spoken commands,
// the catalogue's references and terms), emitted for insertion, and then
// sent to the AI correction, whose different text comes back as
// `correctionReady`. A failed correction leaves the phrase as inserted.
//
// Three things this controller guarantees beyond the plain toggle:
// - the spoken pause command only ever switches dictation off: a phrase
//   ending in it that arrives after a toggle-off (the recogniser delivers
//   the last phrases of a stopped run) is inserted and corrected but never
//   switches the microphone back on;
// - when the recogniser ends its run by itself (after an error), the
//   controller goes Off and emits `listeningChanged`(false), after the
//   relayed `dictationError`;
// - deleting the controller while a correction is awaited ends that wait
//   quietly; nothing is emitted afterwards.
//
// The catalogue is the open study's: the window hands a source of it; none
// (or an empty one) gives only the command words as recognition hints.

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ContinuousSpeechRecognizer;
class VoiceTranscriptCorrector;

/// The open study's findings catalogue as dictation needs it.
struct CatalogoDitado {
    QStringList termos;                  ///< listarTermosDescricoes
    QMap<QString, QString> referencias;  ///< mapearReferenciasDescricoes
};
/// Read at every start, so that catalogue changes reach the next dictation.
using FonteCatalogoDitado = std::function<CatalogoDitado()>;

class CEditorDictationController : public QObject {
    Q_OBJECT
public:
    explicit CEditorDictationController(QObject* parent = nullptr, FonteCatalogoDitado catalogo = {});
    ~CEditorDictationController() override;

    /// Whether dictation is on.
    bool ouvindo() const { return m_reconhecedor != nullptr; }

signals:
    void phraseRecognized(const QString& text);
    void partialResultChanged(const QString& text);
    void paragraphBreakRequested();
    void listeningChanged(bool listening);
    void dictationError(const QString& message);
    void correctionReady(const QString& textoOriginal, const QString& textoCorrigido);

public slots:
    void toggle();
    void onFraseReconhecida(const QString& texto);
    void onCorrecaoConcluida(qulonglong idCorrecao, const QString& textoOriginal, const QString& textoCorrigido);

private:
    void desligar();
    void reconhecedorParou(quint64 corrida);

    ContinuousSpeechRecognizer* m_reconhecedor = nullptr;
    VoiceTranscriptCorrector* m_corretor = nullptr;
    quint64 m_contadorCorrecoes = 0;
    QMap<QString, QString> m_referencias;
    QMap<QString, QString> m_dicionarioTermos;
    FonteCatalogoDitado m_catalogo;
    /// The number of the current run: a stop reported by an earlier run's
    /// recogniser changes nothing.
    quint64 m_corrida = 0;
};
