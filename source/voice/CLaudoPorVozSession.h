#pragma once
// The spoken report of the open case while the clinician dictates: one per
// main window, it lives as long as the window; the spoken-report window only
// shows it. It runs the live transcription client, merges the live partial
// and the final phrases into one text, obeys the spoken commands, corrects
// near-miss catalogue terms, records the dictation ("laudo_falado.wav") and
// loads and saves the text ("laudo_falado.json") in the study folder.
//
// This layer knows no study: the main window tells it where the open study's
// folder is and what its findings catalogue holds (definirFonteEstudo).
//
// The text on disk is the case's: a silent save (the window's close, a study
// change, the destructor) writes nothing until the case text has been
// loaded since the last reset, so a text that was never the case's does not
// replace it. A study change saves the dictation of the previous case first.
//
// Everything runs on the user-interface thread.

#include "voice/CorrecaoTermosAproximados.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class ContinuousSpeechRecognizer;
class LaudoFaladoAudioRecorder;

/// What the session needs of the open study.
struct FonteEstudoLaudoFalado {
    /// The open study's folder; "" when none is open.
    std::function<QString()> pasta;
    /// The findings catalogue's terms and its reference map (upper-cased
    /// trimmed reference -> trimmed reference); empty without a catalogue.
    std::function<QStringList()> termos;
    std::function<QMap<QString, QString>()> referencias;
};

/// The audio input devices by name, in the order listed, and the default
/// one's name.
struct DispositivosEntradaAudio {
    QStringList nomes;
    QString padrao;
};
/// The input devices as Qt Multimedia lists them.
DispositivosEntradaAudio dispositivosEntradaSistema();
/// Where the session and the microphone choice learn the devices: by
/// default the system's; a test installs its own list (an empty function
/// puts the system back).
void definirDispositivosEntradaAudio(std::function<DispositivosEntradaAudio()> fonte);
DispositivosEntradaAudio dispositivosEntradaAudio();

class CLaudoPorVozSession : public QObject {
    Q_OBJECT
public:
    explicit CLaudoPorVozSession(QObject* parent = nullptr);
    /// Stops the client, finishes the recording and saves silently.
    ~CLaudoPorVozSession() override;

    void definirFonteEstudo(FonteEstudoLaudoFalado fonte) { m_fonte = std::move(fonte); }

    QString texto() const { return textoCompleto; }
    bool estaCapturando() const { return reconhecedor != nullptr; }
    bool capturando() const { return estaCapturando(); }
    int inicioParcialAtual() const { return inicioParcial; }
    bool textoFoiCarregado() const { return textoCarregado; }
    QString microfoneSalvo() const { return m_microfoneSalvo; }
    QString microfoneAtual() const { return m_microfoneAtual; }
    /// Records the user's device choice ("" = the system default); pauses.
    void definirMicrofone(const QString& nome);
    /// "<study folder>/laudo_falado.wav"; "" with no study open.
    QString caminhoAudio() const;
    QString pastaExameAtual() const;
    /// Loads the case text once after each reset (nothing with no study).
    void carregarTextoSalvo();
    /// Writes the text silently. False with no study open or when the write
    /// failed. While the case text has not been loaded since the last reset
    /// it writes nothing and answers true: the file already holds the case.
    bool salvarEmArquivo();

public slots:
    void alternarCaptura();
    void definirCaptura(bool ativa);
    void salvarTexto();
    void sincronizarTextoDigitado(const QString& texto);
    void resetar();
    void onFraseReconhecida(const QString& texto);
    void onResultadoParcial(const QString& texto);
    void onErroReconhecimento(const QString& mensagem);

signals:
    void textoMudou(const QString& textoCompleto);
    void textoParcialMudou(const QString& textoCompleto, int inicioParcial, const QString& textoParcial);
    void capturaAlternada(bool ativa);
    void statusMudou(const QString& mensagem);
    void audioDisponibilidadeMudou(bool existeAudio);

private:
    void iniciarCaptura();
    void pausarCaptura();
    void anexarFrase(const QString& frase);
    void inserirQuebraParagrafo();
    void montarTermos(QStringList* palavras);

    ContinuousSpeechRecognizer* reconhecedor = nullptr;
    bool textoCarregado = false;
    QString textoCompleto;
    int inicioParcial = -1;
    QMap<QString, QString> referenciasDescricoes;
    QMap<QString, QString> dicionarioDitado;
    QVector<EntradaTermo> indiceTermos;
    LaudoFaladoAudioRecorder* gravador = nullptr;
    QString m_microfoneSalvo;
    QString m_microfoneAtual;

    FonteEstudoLaudoFalado m_fonte;
    /// The text as last loaded or saved: a study change saves only a change.
    QString m_textoSalvo;
    /// The case's text file did not read whole: it is never saved over.
    QString m_arquivoDanificado;
    /// Numbers the runs; phrases still arriving from a run that ended with
    /// a reset belong to the previous case and are dropped.
    int m_corrida = 0;
    QSet<int> m_corridasDescartadas;
    /// The recogniser's start may wait in an event loop (the speech key
    /// fetched from the cloud), where a pause can be asked (the application
    /// losing the activation while the key is held): it is carried out once
    /// the start is done, never under the start's feet.
    bool m_iniciando = false;
    bool m_pausarAoIniciar = false;
};
