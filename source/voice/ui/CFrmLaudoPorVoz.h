#pragma once
// The spoken-report window: at most one exists (laudoPorVozAtual). It views
// the spoken-report session of the main window, which lives on when the
// window closes: the editor follows the session's text live (the partial
// words at its end are replaced as recognition proceeds), typing goes back
// to the session, the case recording plays with a position slider or is
// deleted, and the text is saved with the case or handed to the report
// tools. Closing saves silently.

#include "voice/ui/CDlgCapturarAtalho.h"

#include <QDialog>
#include <QKeySequence>
#include <QMainWindow>
#include <QMediaPlayer>
#include <QPointer>

class CLaudoPorVozSession;
class QLabel;
class QPushButton;
class QSlider;
class QTextEdit;

class CFrmLaudoPorVoz : public QMainWindow {
    Q_OBJECT
public:
    /// A window of its own (Qt::Window) over `parent`, deleted when closed.
    CFrmLaudoPorVoz(QWidget* parent, CLaudoPorVozSession* sessao);
    ~CFrmLaudoPorVoz() override;

    /// The session shown (null once it is gone).
    CLaudoPorVozSession* sessao() const;
    /// Stops and unloads the player, disables the playback controls and
    /// resets the time label (another study is opening).
    void pararReproducao();
    /// "m:ss" of milliseconds, the minutes not limited to 59.
    static QString formatarTempo(qint64 ms);

signals:
    void gerarDocumentoRequested();
    void gerarRelatorioRequested();
    void atalhoCapturaAlterado(QKeySequence novoAtalho);

public slots:
    void gerarDocumento();
    void gerarRelatorio();
    void configurarAtalhoCaptura();
    void selecionarMicrofone();
    void alternarReproducaoAudio();
    void onEstadoReproducaoAudioMudou(QMediaPlayer::State estado);
    void onDuracaoAudioMudou(qint64 duracao);
    void onPosicaoAudioMudou(qint64 posicao);
    void onSliderPosicaoAudioMovido(int valor);
    void limparAudio();
    void salvarTranscricao();
    void onSessaoTextoMudou(const QString& textoCompleto);
    void onSessaoTextoParcialMudou(const QString& textoCompleto, int inicioParcial, const QString& textoParcial);
    void onSessaoCapturaAlternada(bool ativa);
    void onSessaoStatusMudou(const QString& mensagem);
    void onSessaoAudioDisponibilidadeMudou(bool existeAudio);
    void onTextoEditadoManualmente();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void descarregarPlayer();
    void definirControlesReproducao(bool ativos);

    QPointer<CLaudoPorVozSession> m_sessao;
    QMediaPlayer* player = nullptr;
    qint64 tamanhoMidiaCarregada = -1;

    QPushButton* btnCaptura;
    QPushButton* btnMicrofone;
    QPushButton* btnAtalho;
    QPushButton* btnPlay;
    QSlider* slider;
    QLabel* lblDuracao;
    QPushButton* btnLimpar;
    QTextEdit* txt;
    QPushButton* btnGerarDocumento;
    QPushButton* btnGerarRelatorio;
    QPushButton* btnFinalizar;
    QLabel* lblStatus;
};

/// The single spoken-report window, or null.
CFrmLaudoPorVoz* laudoPorVozAtual();
/// When the window exists: shown normal, raised and activated; true. False
/// when there is none.
bool trazerLaudoPorVozParaFrente();
