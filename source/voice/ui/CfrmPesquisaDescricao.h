#pragma once
// The description search form of the phase dialog: the user picks the
// finding kind (a description of the findings catalogue) and the region of
// the phase being edited. It is not a window of its own: the main window's
// phase dialog puts it into its splitter, lends it its text panel and, when
// the dialog is accepted, reads the chosen description and region back.
//
// The manual page: a typed search over the open study's description
// catalogue, refilled on every key release (when no description matches,
// the regions matching the text are listed instead), the region combo
// ("<Selecione>" first, then every region, its abbreviation as data), the
// frame that hosts the dialog's text panel, and one-shot voice ("btnMic")
// into whichever of the search box, the combo and the phase text last had
// the focus. A notice of the recognition ("Não entendi =(", "Cancelado!")
// is never written into a field: it becomes the microphone's tool tip.
//
// The "Inteligente" page (a detail under another finding): live AI
// dictation, each sentence interpreted by the findings assistant into rows
// (region, description, spoken excerpt) of which one click carries a
// finding into the phase, and a free-text mode whose editable transcript
// goes to the assistant as one text. The rows and the free text are held
// for the whole process, so that a phase dialog opened later shows them
// again, until another study is opened (`limparAchadosSessao`,
// `limparTextoLivre`). The page is shown only with an AI key.
//
// The form knows no study: the catalogues come through IConsultaEstudo and
// a clicked search result is announced by `ferramentaEscolhida`, which the
// window turns into the drawing tool of the slice views.
//
// Texts of the catalogue are shown as plain text.

#include "stores/CDescricao.h"
#include "stores/CRegiao.h"
#include "voice/VoiceFindingsAssistant.h"

#include <QMainWindow>
#include <QPointer>
#include <QThread>

#include <memory>

class CCacheEmbeddings;
class ContinuousSpeechRecognizer;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableWidget;
class QTextEdit;

class QToolButton;

class CfrmPesquisaDescricao : public QMainWindow {
    Q_OBJECT
public:
    /// `mostrarInteligente` false removes the "Inteligente" page (a finding
    /// item of the dynamic report is edited without it, its details with it).
    CfrmPesquisaDescricao(QWidget* parent, bool mostrarInteligente);
    ~CfrmPesquisaDescricao() override;

    /// The findings of the AI dictation and the free-text analysis, in
    /// order of arrival, for every form of the process.
    static const QList<VoiceFindingCandidate>& achadosSessaoIA();
    /// The free-text box's content, for every form of the process.
    static const QString& textoLivreSessao();
    /// Forget the findings rows / the free text (another study was opened).
    static void limparAchadosSessao();
    static void limparTextoLivre();

    bool sessaoIAAtiva() const { return !m_reconhecedorSessao.isNull(); }
    bool gravandoTextoLivre() const { return !m_reconhecedorTextoLivre.isNull(); }

    bool mostrarInteligente() const { return m_inteligente; }
    /// The chosen description (name and reference empty until one is chosen).
    const CDescricao& descricaoSelecionada() const { return m_descricao; }
    /// The chosen region (abbreviation empty until one is chosen).
    const CRegiao& regiaoSelecionada() const { return m_regiao; }

    /// Adds `painel` to the text host frame; nothing for null.
    void hospedarPainelTexto(QWidget* painel);
    /// Lends the host's phase text box; the form watches its events.
    void vincularTextoFase(QTextEdit* texto);
    QTextEdit* textoFase() const { return m_textoFase; }

    QTabWidget* abas() const { return m_abas; }
    QTableWidget* gradeDescricoes() const { return m_grade; }
    QComboBox* comboRegiao() const { return m_regioes; }
    QLineEdit* textoPesquisa() const { return m_pesquisa; }
    /// The input that last had the keyboard focus (voice target); null at
    /// first.
    QWidget* campoVoz() const { return m_campoVoz; }
    /// The one-shot recognition running now; null when none runs.
    QThread* reconhecimentoEmCurso() const { return m_trabalho; }

signals:
    /// A search result was clicked: the drawing tool of `descricao` is to be
    /// armed, its drawings captioned with `regiao` (either may be empty).
    void ferramentaEscolhida(const CDescricao& descricao, const CRegiao& regiao);

public slots:
    /// Refills the grid with "Nenhum" and the descriptions holding every
    /// term of the search text (the regions when none does); the typed text
    /// becomes the chosen description's name.
    void aplicarFiltro();
    /// The description (or region) of the row clicked becomes the chosen
    /// one and its text the phase text; nothing before the phase text is
    /// lent.
    void grdDescricaoClique(int linha, int coluna);
    /// The region of the combo's current entry becomes the chosen one; the
    /// first entry ("<Selecione>") gives the abbreviation "0".
    virtual void cmbRegiaoChange(QString texto);
    /// One recognition into the voice target; nothing without one.
    void executeWork();
    /// Writes recognised speech into the voice target.
    void recognizeAsync(QString s);

    /// Starts the AI dictation, or stops the running one.
    void alternarCapturaIA();
    void iniciarSessaoIA();
    /// Stops the session and the free-text recording and forgets the rows.
    void finalizarSessaoIA();
    void onFraseReconhecida(QString texto);
    void onErroReconhecimento(QString mensagem);
    /// A new finding (not the same description for the same tooth as a row
    /// already has) becomes a row.
    void onAchadoIdentificado(VoiceFindingCandidate achado);
    void onNenhumAchadoIdentificado(QString textoTranscrito);
    void onErroInterpretacao(QString mensagem);
    void removerAchadoIASelecionado();
    /// Carries the row's finding into the phase text, the chosen
    /// description and the region combo (the drawing tool stays).
    void tblAchadosIAClique(int linha, int coluna);
    void alternarCapturaTextoLivre();
    void iniciarCapturaTextoLivre();
    void onFraseReconhecidaTextoLivre(QString texto);
    void onErroReconhecimentoTextoLivre(QString mensagem);
    /// Sends the whole free text to the assistant; its findings join the
    /// rows.
    void analisarTextoLivreComIA();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void resultadoVoz(const QString& texto, bool aviso);
    void montarInteligente(QWidget* pagina);
    void pararSessaoIA();
    void pararCapturaTextoLivre();
    void adicionarLinhaAchado(const VoiceFindingCandidate& achado);
    void garantirCacheEmbeddings();
    VoiceFindingsAssistant* novoAssistente();
    ContinuousSpeechRecognizer* novoReconhecedor(void (CfrmPesquisaDescricao::*frase)(QString),
                                                 void (CfrmPesquisaDescricao::*erro)(QString));
    /// Why the last dictation or AI call stopped, on the window's notice
    /// line (hidden while empty): a tool tip alone is no message.
    void mostrarAvisoVoz(const QString& texto);

    bool m_inteligente;
    CDescricao m_descricao;
    CRegiao m_regiao;
    QTextEdit* m_textoFase = nullptr;
    QTabWidget* m_abas = nullptr;
    QTableWidget* m_grade = nullptr;
    QComboBox* m_regioes = nullptr;
    QFrame* m_hospedeiro = nullptr;
    QLineEdit* m_pesquisa = nullptr;
    QCheckBox* m_fraseExata = nullptr;
    QToolButton* m_mic = nullptr;
    QLabel* m_avisoVoz = nullptr;
    QPointer<QWidget> m_campoVoz;
    QPointer<QThread> m_trabalho;

    QGroupBox* m_grupoIA = nullptr;
    QTabWidget* m_abasIA = nullptr;
    QPushButton* m_iniciarIA = nullptr;
    QPushButton* m_gravarLivre = nullptr;
    QPushButton* m_analisarLivre = nullptr;
    QTextEdit* m_textoLivre = nullptr;
    QTableWidget* m_achados = nullptr;
    QPushButton* m_removerAchado = nullptr;
    QPushButton* m_finalizar = nullptr;
    QPointer<ContinuousSpeechRecognizer> m_reconhecedorSessao;
    QPointer<VoiceFindingsAssistant> m_assistenteSessao;
    QPointer<ContinuousSpeechRecognizer> m_reconhecedorTextoLivre;
    QPointer<VoiceFindingsAssistant> m_assistenteTextoLivre;
    std::unique_ptr<CCacheEmbeddings> m_cache;
};
