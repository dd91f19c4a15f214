#pragma once
// The single main window of the program.
//
// Construction (without showing) runs in a fixed order: it registers itself
// as the program's main window, stores "RecursosNovos" = "S" and
// "SharpenAntigo" = "N", blocks user input while the splash screen (the
// top-level widget named "splash") is visible, builds its form
// (Ui_QUZ3dView, from QUZ3dView.ui), creates the tool widgets (measurement
// legend, 2D filter host, chat, spoken-report session with its push-to-talk
// filter, mandibular-canal and guide panels, occlusogram and angulation
// windows), starts the 100 ms timer that takes the brush segmentation's
// finished mesh, applies the application style sheet, runs the data check
// once per installation ("tryDownload"), lays out the splitters of the
// nine view panes (their CFormBuilders come when a pane is first needed,
// the first study's open at the latest), fills the recent, 2D-filter and
// routine menus, restores the geometry of window "principal" and hands
// itself to the settings object as its IEventListener. Progress goes to the
// splash as "Loading %0%..." and to the log with the step's text.
// podeExecutar ends start-up.
//
// Controls are found by object name: the form record's members are named
// like the objects, and the translation table keys this window's rows by
// the bare object name ("actionSair", "TTbtnHome").

#include "app/EstiloSeta.h"
#include "app/RegistroPonto.h"
#include "portas/IEventListener.h"
#include "portas/IJanelaPrincipal.h"
#include "reports/PivexToolState.h"
#include "stores/CBuildPST.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QVector>

#include <vtkWeakPointer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPaginaImpressao;
class CPivexPesquisaVozController;
struct CRelatorios;
class CVolumeCTR;
class CfrmLaudoDinamico;
class QAbstractButton;
struct CDesenho;
struct CFases;
struct ReportEditorRequest;
class PanControle;
class ProgressoAbertura;
class AberturaEmCurso;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;
class CChatWidget;
class CFormBuilder;
class QVTKOpenGLNativeWidget;

/// One signal connection of the window's table: the sender's object name,
/// the signal and the window's slot, by signature.
struct LigacaoJanela {
    QString emissor;
    QString sinal;
    QString slot;
};
class CLaudoPorVozSession;
class CPivexPesquisaVozController;
class QThread;
class CLegendaMedidaWidget;
class CfrmOclusograma;
class Cwid2dFilter;
class CVerificacaoDadosFundo;
class GuideCropWidget;
class MandibularCanalWidget;
class CCacheLinhaCanal;
class QSoundEffect;
class QAction;
class vtkProp3D;
class QFrame;
class QImage;
class QSplashScreen;
class QSplitter;
class QTextEdit;
class QSystemTrayIcon;
class QTimer;
class CGravaVideo;
class vtkRenderWindow;
namespace ozra::video {
class CSessaoGravacao;
}
class QListWidgetItem;
class QTreeWidgetItem;
class Ui_QUZ3dView;
class frmAngulacao;

class ServicosEstudoJanela;
class QUZ3dView : public QMainWindow, public IEventListener, public IJanelaPrincipal {
    Q_OBJECT
public:
    explicit QUZ3dView(QWidget* parent = nullptr);
    ~QUZ3dView() override;

    /// Last start-up step: the window is shown maximised, the data check
    /// starts on a thread of its own (its outcome reaches the settings by a
    /// queued call), and `arquivo`, when given, is opened (a ".cef", ".plan"
    /// or ".dcm" file by its folder, a case archive once unpacked, anything
    /// else as it is). Returns 0; -1 when the user closed the window while
    /// the file opened (the entry ends the program with exit code 0 on
    /// anything but 0).
    virtual int podeExecutar(QString arquivo);
    /// True while the start-up data check runs or its outcome waits in the
    /// window's event queue.
    bool verificacaoDadosPendente() const { return m_verificacaoDadosPendente; }

    /// How podeExecutar treats a file, by its extension (case-insensitive).
    enum class TipoAbertura { Nenhum, PastaDoArquivo, Arquivo, Pacote };
    static TipoAbertura tipoAbertura(const QString& arquivo);

    /// "Loading <percentual>%..." on the splash screen (nothing without one);
    /// the step text goes to the log only.
    void mostraLoading(int percentual, const QString& etapa);

    /// Every event of the application passes here first (the push-to-talk
    /// filter); true when it was consumed. Only key and activation events
    /// are looked at. While the spoken-report key ("AtalhoCapturaLaudoFalado",
    /// or the one the spoken-report window sets) is held, the session
    /// captures speech: a matching press starts the capture when
    /// capturaVozPermitida holds, the release of that key (whatever
    /// modifiers are held then) or the application going inactive pauses
    /// it. The findings-search key ("AtalhoMicrofonePivex") starts and stops
    /// the findings voice search the same way, when no text-entry control
    /// has the focus; it is looked at first. Only the first key of a
    /// sequence counts; modifier keys alone never match; while either key
    /// holds, auto-repeated key events are consumed.
    bool tratarEventoPushToTalk(QEvent* e);

    /// The application style sheet from the resource's text: read as
    /// Latin-1 up to its first NUL, with the tree-branch override appended
    /// unless the text already carries its marker.
    static QString folhaDeEstilo(const QByteArray& recurso);
    static const char* const kMarcaArvore;

    /// The eleven routine names, in menu order, and a routine's name in the
    /// interface language (other names unchanged).
    static QStringList nomesRotinas();
    static QString nomeRotinaTraduzido(const QString& nome);

    /// The pane builders in creation order (lado 0, 1, 2, 3, 4, 8, 103, 203, 101),
    /// made by the first call that needs a pane (a study's open, a pane's
    /// command): the window shows empty pane areas until then.
    const QVector<CFormBuilder*>& formBuilders() const;
    /// Whether the pane builders have been made.
    bool paineisMontados() const { return !m_builders.isEmpty(); }
    /// The picture gallery's pane builder in "widOutras" (null before the
    /// first "actionIntraorais").
    CFormBuilder* builderOutras() const { return m_builderOutras.get(); }
    /// The gallery viewer's pane (null before the first picture).
    CFormBuilder* builderGaleria() const { return m_builderGaleria.get(); }
    /// The picture at `caminho` when the path holds `quid`, else an empty
    /// picture; carregarImagemPagina takes the page file of `pagina`
    /// (CFormBuilder::nomePagina) when it exists.
    static QImage carregarImagemCaptura(const QString& caminho, const QString& quid);
    static QImage carregarImagemPagina(const QString& caminho, const QString& quid, int pagina);
    /// The window's signal connections by signature, one entry per sender.
    static QList<LigacaoJanela> tabelaLigacoes();
    /// The entries of the table not connected (the sender or its signal is
    /// missing); empty in a sound window.
    const QList<LigacaoJanela>& ligacoesPendentes() const { return m_ligacoesPendentes; }
    /// Why the rows of `slot` reach a slot that only reports its command
    /// not available yet (the part of the program it waits for); empty for
    /// a slot that does its work.
    static QString motivoLigacaoMinima(const QString& slot);
    /// The slots of the table that only report their command not available
    /// yet, with the reason of each.
    static QList<QPair<QString, QString>> slotsMinimos();
    CFormBuilder* builderDoLado(int lado) const;
    /// The builder of pane 0, 1, 2, 3, 4 or 8; null for any other number.
    CFormBuilder* formBuilderForLado(int lado) const;
    /// The container of a pane by its number (null for an unknown one).
    QWidget* containerDoLado(int lado) const;
    /// Attaches every main pane to the window's study (estudo()), in the
    /// opening order 0, 1, 101, 2, 3, 4, 8, 103, 203.
    void ligarPaineis();
    /// Lets every pane forget its study, before the study is freed.
    void desligarPaineis();
    /// The window's data store (its plan is the one the phases tree shows).
    CBuildPST* dados() const override { return m_dados.get(); }
    /// The commands on the study that wait for a part of the program not
    /// built yet, each with what it waits for; they tell the user so.
    static QList<QPair<QString, QString>> comandosEstudoIndisponiveis();
    /// Logs and tells the user, in the window, that `ch` is not available.
    void avisarIndisponivel(const QString& ch);
    /// What the video dialog handed over last: the file, the filters, and
    /// rate, quality, axis and frame count as the recorder takes them.
    struct PedidoVideo {
        QString arquivo;
        QStringList filtros;
        int taxa = 0, qualidade = 0, eixo = 0, quadros = 0;
    };
    const PedidoVideo& ultimoPedidoVideo() const { return m_ultimoPedidoVideo; }
    /// The anonymous mode ("mnuModoAnonimo" switches it).
    bool isModoAnonimoAtivo() const { return m_modoAnonimo; }
    /// The layout splitters, by their role (tests and the pane builders).
    QSplitter* splitterVistas() const { return m_splitterVertical; }
    QSplitter* linhaSuperior() const { return m_splitterSuperior; }
    QSplitter* linhaInferior() const { return m_splitterInferior; }
    QSplitter* grupoA() const { return m_splitterExtra1; }
    QSplitter* grupoB() const { return m_splitterExtra2; }
    QFrame* moldura() const { return m_frameVertical; }
    /// The options of the text tool, kept for the window's lifetime.
    struct OpcoesTexto {
        int tamanhoFonte = 11;
        bool negrito = false;
        bool italico = false;
        bool sombra = false;
        int cor = 0xFFFFFF;  ///< 0xRRGGBB
        QString fonte = QStringLiteral("Arial");
    };
    const OpcoesTexto& opcoesTexto() const { return m_opcoesTexto; }
    /// The arrow tool's options (read from the settings on first use).
    const EstiloSeta& opcoesSeta() const { return m_opcoesSeta; }
    /// The lower-case extensions the open command hands over as one file
    /// rather than as a DICOM folder, in their order.
    static QStringList extensoesAbertura();
    /// The study the window shows: the one it opened, else one handed to it
    /// (entregarEstudoJanela); null when there is none. Every part of the
    /// window asks this, never the settings' published study.
    CVolumeCTR* estudo() const;

    // --- the work orders' port (NuvemJanela.cpp) ---------------------------
    QWidget* widgetJanelaPrincipal() override { return this; }
    bool temEstudoAberto() const override;
    const RegistroCaso* casoAberto() const override;
    QString pastaEstudoAberto() const override;
    void definirPastaEstudoAberto(const QString& pasta) override;
    void marcarEstudoAlterado() override;
    RegistroCaso* casoAbertoEditavel() override;
    int seqAtendAtual() const override { return m_seqAtendAtual; }
    /// The attendance set here belongs to the next study the window opens
    /// (a work order's); any other open forgets it.
    void setSeqAtendAtual(int seqAtend) override {
        m_seqAtendAtual = seqAtend;
        m_atendimentoDaAbertura = true;
    }
    QString pacienteAtual() const override { return m_pacienteAtual; }
    void setPacienteAtual(const QString& paciente) override { m_pacienteAtual = paciente; }
    QString indicacaoAtual() const override { return m_indicacaoAtual; }
    void setIndicacaoAtual(const QString& indicacao) override { m_indicacaoAtual = indicacao; }
    /// The open's progress dialog (null before the first open).
    QProgressDialog* dialogoProgresso() const { return m_progresso; }
    /// What replaces the window by a new process of the program ("NaoFechar"
    /// = "F"): by default the program's own executable is started detached
    /// and this process ends; tests put a recorder in its place.
    using Reinicio = std::function<void()>;
    static void definirReinicio(Reinicio r);
    /// Where the clinic logo is asked for: the setting "EnderecoServicoDados"
    /// (empty: no request). The last request made, for the tests.
    QString ultimoPedidoLogo() const { return m_ultimoPedidoLogo; }
    // --- support requests and the update check (Suporte.cpp) -----------------
    /// The support service's base address: the setting
    /// "EnderecoServicoDados" (the service the clinic logo comes from too);
    /// only an http(s) address counts as configured.
    static QString baseServicoSuporte();
    /// The folder of the screen pictures: the base folder's "suporte".
    static QString pastaSuporte();
    /// The `tipo` of a support request and of a problem report.
    static constexpr int kTipoSuporteSolicitacao = 2;
    static constexpr int kTipoSuporteProblema = 3;
    /// Uploads a file to the support service and returns its answer: to
    /// `url` when given, else to the service's upload page for this
    /// installation; the file `arq` when given, else "tela1.jpg" of the
    /// support folder (enviarArquivoFormulario: two form parts, 30 s at
    /// most). With `abrir` the request page opens on the desktop with the
    /// installation's identifier, the product code, `tipo` and the answer,
    /// also when the upload failed (empty answer). A service that is not
    /// configured (or a `url` that is not http(s)) is told to the user and
    /// nothing is sent or opened.
    QString sendfile(int tipo, QString* url, QString* arq, bool abrir);
    QString sendfile(int tipo, QString* url, QString* arq) { return sendfile(tipo, url, arq, false); }
    QString sendfile(int tipo, QString* url) { return sendfile(tipo, url, nullptr, false); }
    QString sendfile(int tipo) { return sendfile(tipo, nullptr, nullptr, false); }
    /// Photographs every screen, left to right, as "tela<n>.jpg" (n from 1)
    /// of the support folder and sends the first with the request page
    /// opened; `tipo` only travels to that page. Without a configured
    /// service the user is told so and no screen is grabbed.
    void solicitarSuporte(int tipo);

    // --- voice entry points (VozJanela.cpp) ------------------------------------
    /// True when a study with a study folder is open and either no
    /// text-entry control has the keyboard focus or the focus lies in the
    /// spoken-report window.
    bool capturaVozPermitida() const;
    /// Whether the application's focus widget is a line edit, text edit,
    /// plain text edit, spin box or editable combo box.
    static bool focoEmCampoTexto();
    /// The text edit, line edit or combo box that last took the focus among
    /// the widgets the window watches (null before any, or once it is gone).
    QWidget* ultimoCampoTexto() const { return m_ultimoCampoTexto; }
    /// The one-shot recognition started last while it runs (null before
    /// the first, and once it finished and deleted itself).
    QThread* reconhecimentoEmCurso() const;
    /// The findings voice-search controller the window holds (guarded; the
    /// last one the report editor's findings view asked for).
    CPivexPesquisaVozController* pesquisaVoz() const;
    void definirPesquisaVoz(CPivexPesquisaVozController* controlador);
    /// The spoken-report push-to-talk key and the findings-search key.
    QKeySequence atalhoCapturaVoz() const { return m_atalhoCapturaVoz; }
    QKeySequence atalhoPesquisaVoz() const { return m_atalhoPesquisaVoz; }

    /// The magnifier's switch and popup (null before its first use).
    bool lupaLigada() const { return m_lupaLigada; }
    QWidget* popupLupa() const { return m_popupLupa; }
    /// The system-log switch of operation 3 (menu "actionLog_do_sistema").
    bool logSistemaLigado() const { return m_logSistema; }

    /// The form: one pointer per action, widget, layout and menu it made.
    /// It owns nothing (the widgets belong to the window) and lives as long
    /// as the window.
    std::unique_ptr<Ui_QUZ3dView> ui;

    // --- the panoramic display and the magnifier (JanelasPan.cpp) ------------
    /// The preset file of the open study's scanner for the panoramic: the
    /// data folder's "filtros/" + the per-scanner preset name, else
    /// "filtros/<scanner>/Padrao_<pixel spacing>.f2d" (each of the two
    /// names one safe path component); empty when neither file exists.
    QString arquivoPresetPan() const;
    /// The source rectangle of the magnifier inside a grab of `tamanho`,
    /// centred on `local`, and the magnifier's top-left for the global
    /// mouse position `global` on a screen of available geometry `tela`.
    static QRect origemLupa(const QSize& tamanho, const QPoint& local, const QSize& lupa, double zoom);
    static QPoint posicaoLupa(const QPoint& global, const QSize& lupa, const QRect& tela);
    /// Hides the magnifier and forgets the view it followed.
    void ocultarLupa();
    /// After a pane shows again: the widget's render window is detached and
    /// attached again, rendered, and the widget updated; nothing for a
    /// missing or hidden widget or one without a render window.
    void reanexarJanelaRender(QVTKOpenGLNativeWidget* widget);
    /// The phase dialog (run through the question seam, "dlgFase"): the
    /// description search form (with its "Inteligente" page for a detail
    /// under another finding, i.e. a parent other than 8999) over the
    /// window's phase text box "txtDialogoFase", then Ok and Cancel. Ok:
    /// the phase's annotation becomes the text (its first 499 characters
    /// when it has 500 or more), the chosen description its name and finding
    /// reference, the chosen region its region (each only when chosen), and
    /// the study is marked changed; true. False for a null phase or Cancel,
    /// which changes nothing.
    bool getGUI(CFases* fase);
    /// The finding references the window handed on as deleted (the report
    /// editor's findings view, when one is open, is told each), in order.
    const QStringList& achadosRemovidosEncaminhados() const { return m_achadosRemovidos; }
    /// True from the first scheduling of the findings' save until it runs.
    bool persistenciaAchadosPendente = false;
    /// How many coalesced findings' saves wrote the case files.
    int gravacoesAchados() const { return m_gravacoesAchados; }

    // --- reports: what the report commands share (EntregaRelatorio.cpp,
    // RelatoriosJanela.cpp, AvaliacoesJanela.cpp, AchadosJanela.cpp) ---------
    /// A report path without its report ending: trimmed; a trailing
    /// ".rel.xml", else ".rel", else ".xml" removed (any case); a picture
    /// (".jpg", ".bmp", ".jpeg", any case) becomes its absolute folder, "/"
    /// and its name up to the last dot; anything else, and an empty path, as
    /// it is.
    static QString caminhoBaseRelatorio(const QString& caminho);
    /// The templates tree's current item and its descendants leave the
    /// tree, then every ancestor left without children; the next sibling
    /// (else the previous one) becomes current when it is still there.
    void removerItemRelatorioAtual();
    /// The command file "ozrareport.json" for the external program's
    /// argument list: {"acao":..,"pasta":..,"relatorio":..} for the first
    /// three arguments present, JSON-escaped, no line breaks.
    static QByteArray arquivoComandoRelatorio(const QStringList& argumentos);
    /// The external report program: "OzraReport" beside the executable.
    static QString caminhoOzraReport();
    /// The key that tells one armed findings tool from another: the
    /// lower-cased tool name, the description reference, the label text,
    /// the colour, line width and font size, the flag (0 or 1), the region
    /// reference and the region label, joined by "|".
    static QString chaveFerramentaPivex(const PivexToolState& estado);
    /// An assessment image: "<pasta>/<id><suffix>[uhd].jpg", the suffix
    /// "an<deslocamento + antes>" before, none at 0, "dp<deslocamento>" after.
    static QString arquivoImagemAvaliacao(const QString& pasta, int id, int deslocamento, int antes, bool uhd);
    /// The folder of a report template group ("Impressao/<grupo>" of the
    /// data folder, found without regard to case); empty when the name is
    /// not one safe path component.
    static QString pastaGrupoRelatorio(const QString& grupo);
    /// The "*.rel.xml" layouts of a group folder, as paths.
    static QStringList layoutsGrupo(const QString& pasta);
    /// The current templates item's text without "Grupo: ".
    QString grupoRelatorioAtual() const;
    /// How long a waited run of the report program may take (30 s); tests
    /// shorten it.
    void definirLimiteProgramaRelatorio(int ms) { m_limiteProgramaRelatorioMs = ms; }
    /// The dynamic report form (null before garantirLaudoDinamicoPlanejamento).
    CfrmLaudoDinamico* laudoDinamico() const;
    /// Sets a check button's state with its signals blocked.
    static void marcarSemSinais(QAbstractButton* botao, bool marcado);

public slots:
    /// The four-pane MPR display.
    void exibirCoronal();
    /// The panoramic display: panoramic, cross-sections and axial, with the
    /// coronal and sagittal in the panoramic panel.
    void exibeJanelasPanCortes();
    void exibirPanMIP() { novoExibirPan(1); }
    void exibirPanRx() { novoExibirPan(2); }
    /// Shows panes or sets a layout pattern by the sender's object name.
    void mostrarJanela();
    /// Turns the 3D camera to the preset of the sender's object name.
    void posicionar();
    /// A choice in "cmbObliquos": -1 the four panes, -2 nothing, else the
    /// oblique entry of that type.
    void cmbObliquoClick(QString texto);
    /// Toggles the MPR guide lines of the display profile.
    void exibirGuiasMPR();
    /// The thickness-for-all box and the thickness of the three slice panes,
    /// set without their signals.
    void atualizaChkThickness(bool estado, double valor);
    /// The 3D filters panel ("widFiltros3d").
    QWidget* filtros3dWidget() const;
    /// "widCoro2", the host of the gallery viewer's extra windows, and
    /// showing it.
    QWidget* containerOutrasWidget() const;
    void exibirContainerOutras();
    /// Shows "widAxi2" with `wid` appended to its layout (`lado` unused).
    void addWidget3d2d(int lado, QWidget* wid);
    /// The coronal pane's colour map at index 1, without the change being
    /// announced.
    void prepararAplicacaoFiltroMpr();

public slots:
    // The call-back interface, in its order (also slots, so that signals
    // can reach them).
    void atorAdicionado(CAtor* ator) override;
    void PontoSelecionado(int idPonto, int seq) override;
    void objetoSelecionado(int tipo, int id) override;
    void empilhaLog(QString* msg) override;
    void addLog(QString msg, int tipo) override;
    void solicitaCalibragem(double valor) override;
    void showMessage(QString msg, QString controle, QString parametro1) override;
    void mensagemTrayIcon(QString titulo, QString mensagem, QString controle) override;
    void setVisualizacao(int tipo) override;
    void ativaPosicaoGUI(CFases* fase) override;
    void objetoAdicionado(int tipo, int id) override;
    void contextMenuVTK(int lado) override;
    /// The MPR panes' (0 to 3) context menu, run at the cursor.
    void menuVistaCorte(int lado);
    /// The cross-section pane's context menu, run at the cursor.
    void menuVistaCortes();
    void addGaleria(QString nomeArq) override;
    void salvarImagemAtual(int tipo) override;
    bool isPanVisible() override;
    bool is3dVisible() override;
    bool isCortesVisible() override;
    void setCursorCorte(int tipo, vtkRenderWindow* janelaCorte) override;
    void setCursorCorte(int tipo) override;
    /// The kind of the last setCursorCorte call (-1 none yet).
    int ultimoCursorCorte() const { return m_ultimoCursorCorte; }
    /// The 3D filters panel's mandibular-canal tool: warns without a study
    /// with image data or without the canal panel, else opens the canal tab
    /// and closes the elements panel's canal section.
    void abrirFerramentaCanal();
    /// Hands the 3D filters panel and the canal panel their callback records
    /// and makes the functor connections of the planning, panoramic and
    /// canal panels.
    void ligarFerramentasCanal();
    /// The lifelike-render synchronisation: the lifelike render is not
    /// built, so it does nothing.
    void sincronizarRealista() {}
    /// The 3D filters panel's filter changed: the lifelike render first, then
    /// a queued preview refresh of the special-geometry form when it exists.
    void filtroAlterado(const QString& filtro, int shift, double transparencia, int faixa);
    void trocaCorHistograma() override;
    void disparaAcao(int acao) override;
    void novoExibirPan(int tipo) override;
    void atualizarCanaisFastPan() override;
    void duploClick(int janela) override;
    void atualizaSBR() override;
    void alternaTipoFiltro(int tipo) override;
    void atualizaWL() override;
    void notificarMouseMoveAngulacaoMPR() override;
    void setContainer(int lado) override;
    void reabrir(const char* arq) override;
    void fechaProgresso() override;
    bool getOption(int opt) override;
    void ligarRastreamento() override;
    void atualizarControles() override;
    void setDisposicao(int padraoJanela) override;
    void setFerramentaDescricao(CDescricao* desc, CRegiao* reg) override;
    void atualizaCameraSolumbra() override;
    void atualizaDatasetSolumbra() override;
    void atualizaCropSolumbra(CCrop* crop) override;
    bool isMprAngleOnReleaseEnabled() override;
    void menuController(QString ch, QString parametros) override;
    void teclaVTK(int tecla, int tipo) override;
    void syncMandibularCanalDisplayFromActor(int actorIndex) override;
    /// With a study open, the angulation window takes the three main slice
    /// views' angles (frmAngulacao::atualizar).
    void atualizaFrmAngulacao() override;
    bool isJanelaVisivel(vtkRenderWindow* janela) override;

    // --- opening a study (AberturaJanela.cpp) -----------------------------
    /// The open command: asks for a file (from `pastaInicialAbrir`) and
    /// hands it to abrirG; true when a study was opened by it.
    bool abrirPastaBln(QString ch, QWidget* oquefechar) override;
    void abrirPasta(QString ch) override;
    /// The sender's object name selects how abrirPasta asks.
    void abrirArquivo();
    /// A folder or a case file (".cef", ".plan") through its volume file.
    void abrirG(QString arq) override;
    /// The open itself, with the type code the study reads by.
    void abrirG(QString arq, int tpExtensao) override;
    /// The progress dialog and its observer for the study about to be read.
    void PreparaAmbiente();
    void aplicarEstiloTextoDesenhos();
    void aplicarEstiloSetaDesenhos();
    /// Unpacks a case archive beside itself; the path to open next (empty
    /// when the archive was refused or nothing was chosen).
    QString descompactaEzip(QString arquivo);
    void criaMenuRecentes();
    void slot_netwManagerFinished(QNetworkReply* resposta);
    /// The open study's patient banner in "lblClinica": clinic, then name
    /// and age; without a clinic, name and age, then the referral.
    void setDadosPacTB();
    /// False when the case lacks its patient name or attendance date (the
    /// patient form is then opened, with the DICOM name when known).
    bool verificarDadosPaciente();
    /// The patient form over the window, filled from the DICOM files of a
    /// volume study.
    void atualizarDadosPaci();
    /// Shows the lifelike-render button and the 3D filter panel's tool.
    void LigarSolumbra();
    /// The 2D filter tab's content: the host makes its panel on first use
    /// and refreshes it and its window/level.
    void tabFiltroMudou(int aba);

    void ativarLog_do_sistema();
    void voltarParaNavegar();

    // --- saving (SalvarJanela.cpp) ------------------------------------------
    /// Saves the open study's project. A study read straight from DICOM
    /// first gets its case folder and case volume ("<folder>_imagens/
    /// Volume.dquz", the DICOM folder untouched), so that it opens again
    /// with what was saved. True when the project was written whole; a case
    /// volume that could not be written is told to the user and nothing
    /// else is written.
    bool salvar() override;
    /// A named JPG of pane `q` in the study's images folder
    /// ("<time>_<nomeImg>.jpg"); the gallery shows it.
    void salvarImg(QString nomeImg, int q);
    /// The current polyline's style saved as a named vector of the vector
    /// library (the name is asked; cancel saves nothing).
    void salvarVetorComo();
    /// The save-as-template wizard for the element of the elements panel's
    /// current row (a valid element with an actor).
    void salvarComoTemplate();
    /// Plays "camera.wav" of the program's folder; false, in silence, when
    /// the file or a sound output is missing.
    bool tocarSomCamera();

    // --- camera videos and help videos (VideosJanela.cpp) -------------------
    /// Starts a run of the video scripts (CGravaVideo) of the data store:
    /// with `gravar` the store's scripts are reloaded first and each script
    /// is recorded as "<image folder>/<assessment><name>.mp4". A run still
    /// going is stopped and its timer discarded. The player's timer is a
    /// precise timer of the window, first fired at once.
    void gerarVideos(bool gravar);
    void gerarVideos() { gerarVideos(false); }
    /// One tick of the player: turns the 3D camera by the script's step and
    /// renders, for the script's tempo × frameVideo ticks (the timer paces
    /// them at the frame interval); then ends the script (stopping its
    /// recording and waiting, at most 10 s, for its file), and prepares and
    /// starts the next (its pane, name and assessment, its recording, the
    /// turn to its start angle). A wait that times out tells the user and
    /// ends the run.
    void timerGeraVideo();
    /// Stops the screen recording: "actionIniciar" enabled, "actionPararTela"
    /// disabled, the empty stop marker "video.quz" created in the user's
    /// private temporary folder, where the recorder finds it and finishes
    /// its file.
    void pararGravacao();
    /// Plays one script on the 3D view at once, rendering each frame at the
    /// frame interval of "frameVideo" (n = tempo × frameVideo frames, n + 1
    /// renders); with `num` not 0 it first waits, at most 10 s, for the
    /// previous recording's file. False when there was no study with a 3D
    /// view, no script, or the wait timed out (the user is told).
    bool aplicaVideo(CGravaVideo* video, int num = 0);
    /// The help-video menu "menuVideos" rebuilt from the help-video list
    /// (at most 20 entries, each an action with the title as text and the
    /// link as data).
    void criaMenuVideos();
    /// The sending help-video action's link opened with the desktop (only
    /// an http or https address; an action without text does nothing).
    void abreLinkVideo();

    // --- the screen recording of the report launcher (GravacaoTela.cpp) -----
    /// Starts the screen recording: the recording actions and button
    /// switched, the question "Gravar Tela toda?" / "Record entire screen?";
    /// Yes records the whole screen, No the camera video's render window
    /// when one is set, else this window, at "frameVideo" frames per second,
    /// into the study's image folder as "<video name>.mp4" (the name of
    /// the camera video whose run is under way, else
    /// "tela_<yyyyMMdd-HHmmss>"). Without a study, or when
    /// the recording cannot start, the user is told and the controls go
    /// back.
    void iniciarGravacaoTelaRelatorio(const QString& acao);
    /// Stops it: the button unchecked, pararGravacao, and the image
    /// folder's last "*.mp4" shown with the desktop's file manager.
    void pararGravacaoTelaRelatorio();
    /// A drop from the gallery panel on pane `lado`: from "lstGaleria" the
    /// first selected picture, from "lstCarimbos" the selected stamp, joins
    /// the study in that pane. False (nothing done) for another source.
    bool soltarDaGaleria(const QString& origem, int lado);

public:
    /// The answer to the gallery's last upload (empty when it failed).
    QString ultimaRespostaEnvio() const { return m_ultimaRespostaEnvio; }
    /// The camera-video player's state, for the tests and the report
    /// launcher.
    struct EstadoVideos {
        int indice = -1;       ///< the running script (-1 before the first)
        int tick = 0;          ///< ticks of the running script
        qint64 duracaoMs = 0;  ///< its duration
        double passo = 0;      ///< degrees per tick
        int quadros = 0;       ///< ticks of the whole script (tempo × frameVideo)
        bool gravar = false;   ///< the run records its scripts
        bool rodando = false;  ///< a run is under way (its name names its recordings)
        QString nome;          ///< the current video's name (the last one once the run is over)
    };
    const EstadoVideos& estadoVideos() const { return m_videos; }
    /// The render window the camera video records (null when none).
    vtkRenderWindow* janelaGravacaoVideo() const;
    /// The player's timer (null before the first run).
    QTimer* timerVideos() const;
    /// The screen recording (null before the first).
    ozra::video::CSessaoGravacao* sessaoGravacaoTela() const { return m_sessaoTela; }
    /// The actions of the help-video menu, in order.
    const QVector<QAction*>& acoesVideosAjuda() const { return m_acoesVideos; }
    /// How long the player waits for the recorder's file, milliseconds.
    static constexpr int kEsperaGravadorMs = 10000;

public slots:
    // The action dispatcher (Despachante.cpp): the no-argument forms take
    // the object name of the control that fired.
    void menuController();
    void menuFatiar3d();
    void menuFatiar3d(int lado);
    // Tools and pane layout (Ferramentas.cpp).
    virtual void setFerramenta(QString ch);
    void setFerramenta();
    void setPino();
    void toggleLupa(bool enabled);
    void updateCmbTamanho(int lado);
    void atualizarIconeCapturaVoz(bool ligada);
    void importarPontosJson();
    void selecionarAnalisesPontos();
    /// A stamp of the gallery double-clicked: with an open, converted study
    /// whose panoramic pane is shown, the picture its tool tip names (only
    /// a file of the data folder's "Carimbos/") becomes an element of the
    /// panoramic view, listed in the current orientation entry too.
    void selecionaCarimbosDuploClique(QListWidgetItem* item);
    void abreRecentes();
    void carregaFiltro2d();
    void abreRotina();

    // --- choosing and removing phases, findings kept in step (FasesJanela.cpp)
    /// A phase or report item chosen in the planning tree or the templates
    /// tree (the sender "tvwTemplates"): the help and comment boxes show the
    /// phase, the study takes it as current and returns its views to its
    /// saved state (not for the templates tree, where a stored position is
    /// only a report item), the report's page appears in the templates
    /// panel's preview and its loose pictures become the item's children
    /// (once). The column is ignored.
    void selecionaFase(QTreeWidgetItem* item, int coluna);
    /// The planning tree's current item and its subtree leave the tree and
    /// the plan (their view states leave the saved list).
    void removerNode();
    /// Every descendant of the item (or of the planning tree's current
    /// item) that names a phase leaves the tree and the plan; an item of id
    /// 0 keeps its children, and children naming no phase stay.
    void removerTodosSubs(QTreeWidgetItem* selecionado);
    void removerTodosSubs();
    /// The comments box's text into the current phase.
    void salvaComentario();
    /// The installation's reference phases merged into the plan, the trees
    /// reloaded.
    void sincronizarFasesGUI();
    void onFasesLaudoExcluidas(QList<int> idsExcluidos);
    void onFaseLaudoRemovidaPorHistorico(int numeroFase);
    /// Findings deleted in the dynamic report that no drawing still carries
    /// are handed on as removed.
    void onAchadosLaudoExcluidos(QStringList achados);
    /// A finding drawn in the report's findings view: its phase found or
    /// made under 8999, the study marked changed, one save scheduled.
    void registrarAchadoDesenhadoNoPivex(QString descricaoRef, QString regiaoRef, QString regiaoLabel);
    /// A finding removed in the findings view: its drawings leave the slice
    /// views, the study is marked changed, one save scheduled.
    void removerAchadoPivexNoOzra(QString descricaoRef);
    /// Schedules one write of the case files after the current event; more
    /// calls before it runs add nothing.
    void persistirEdicaoAchadosPivex();

    // --- findings and the findings tools (AchadosJanela.cpp) ----------------
    /// Creates, once, the dynamic report form in the planning panel's report
    /// section ("fmeHoldLaudo"), its requests going to chamaOzraReport
    /// ("abrirmodelosdocumento", "criar") and its deletions to
    /// onFasesLaudoExcluidas / onAchadosLaudoExcluidos. Nothing without the
    /// form record, the panel or a layout in the section.
    void garantirLaudoDinamicoPlanejamento();
    /// Arms the study's drawing tool for the findings view's state: a tool
    /// name (trimmed, any case) empty, "nenhum" or "selecionar" hides the
    /// cursor tip and arms nothing; the same state as the last one armed
    /// (chaveFerramentaPivex) arms nothing again. Nothing without a study.
    void armarFerramentaPivex(PivexToolState estado);
    /// Every finding phase (child of 8999) and its sub-phases leave the plan
    /// through the dynamic report form, every drawing of the slice views
    /// that carries a finding reference goes, the study is marked changed
    /// and one save is scheduled. Nothing without a study.
    void limparAchadosPivexNoOzra();

    // --- the report list of the templates tree (RelatoriosJanela.cpp) ------
    /// One group of the templates tree: the group item "nomeGrupo" (kind 7,
    /// the report counter's id, under the plan's root) and, below it, one
    /// item per layout (kind 7, its file as column-1 data), under
    /// "Grupo: <folder>" items for the first and second sub-folder of the
    /// layout's name; a layout's drawings whose text holds "[avulsas]" (any
    /// case) add sub-items. A layout goes under the group items of its own
    /// name's folders whatever order the list has.
    void carregarRelatoriosQUZ(const QList<CPaginaImpressao*>& lista, const QString& nomeGrupo);
    /// Asks for a new report file name (save dialog in "Impressao"), copies
    /// the current item's "<stem>.rel" and "<stem>.rel.xml" to it and to it
    /// + ".xml" (never over an existing file), then reloads the trees;
    /// without a current item nothing is copied or reloaded.
    void duplicaRelatorio();
    /// Copies every child's report file of the current templates item, and
    /// its ".rel" companion, into the case folder (found without regard to
    /// case; never over an existing file), then reloads the trees. Nothing
    /// without a current item or without an open study.
    void grupoRelPaciente();

    // --- report hand-off (EntregaRelatorio.cpp) ------------------------------
    /// The report command `acao` (empty: the sender's object name): writes
    /// the hand-off files and hands the command to the report editor, or,
    /// with "Recursos novos" = "N", to the external report program; also
    /// deletes reports ("excluir"), shows the patient's pictures
    /// ("explorer") and starts and stops the screen recording. Without a
    /// study the current templates item's layout opens in the print editor.
    void chamaOzraReport(QString acao = QString());

    // --- assessments and group exports (AvaliacoesJanela.cpp) ---------------
    /// The slice images of every assessment the current group's layouts
    /// reference (once each), the group's table file, then one crop run of
    /// `exePath` per image.
    void gerarImagensAvaliacao(QString exePath);
    /// One page run of `exePath` per layout of the current group.
    void gerarPdfGrupo(QString exePath);
    /// A phase for the current group and one per assessment its layouts
    /// reference, under 8999, with the assessment's 3D filter; "Gerado!".
    void gerarViewerAvaliacao();
    /// The presentation editor, with a study and complete patient data.
    void gerarSlides();
    /// The assessment editor on the assessment selected in the assessments panel.
    void editaRelatorio();

    // --- the phases tree and the templates tree (ArvoreFases.cpp) ---------
    /// Rebuilds both trees from the plan of the window's data store, adding
    /// the plan's fixed phases (0 when empty, 8999, 8998) when missing.
    void carregarFases();
    /// One tree item for the phase (icon "lista.ico").
    QTreeWidgetItem* addItemFase(CFases* nova);
    /// One tree item for the phase, with its show check box and its add
    /// button; null when its parent has no item (the phase is not listed).
    QTreeWidgetItem* addItemFase(CFases* nova, const QString& icone);
    /// A new position under the sender's row ("btnAddPos"), else under 8999.
    void addPosicaoGUI();
    /// The sender check box's phase is shown or hidden with its elements.
    void marcarFase();
    /// Every show check box, and the needed points, follow the plan.
    void atualizarFases();
    /// The curve elements stored in the phases rebuilt in the views (the
    /// panoramic ones queued for the panoramic); returns 0.
    int carregarTemplatesFases();
    /// Template files the user picks, each added as a curve of the current
    /// slice view.
    void inserirTemplate();
    /// The current view state stored into the current position phase (kind
    /// 6), whose state joins the store's saved states; a position drawn by a
    /// curve takes the curve's mean height as its axial slice.
    void atualizarPosicaoPersistidaFaseAtualObliquo();

    // --- the element list and the element commands (ElementosJanela.cpp) ---
    /// The element's row in the elements panel (and, for a canal, in the
    /// canal lists), with the icon "ligado.png" or ":/img/img/<imagem>".
    void adicionaListaAtores(CAtor* ator);
    void adicionaListaAtores(CAtor* ator, char* imagem);
    void atualizaToolTip(QListWidgetItem* vv, CAtor* ator);
    /// Starts a curve, a canal ("btnCanal", "btnCanalEndo") or an oblique
    /// path ("btnPanDesenhaObliquo"); invoked by name by the oblique panel.
    void adicionarCurva();
    void adicionarCurva(QString objName);
    /// Switches the MPR angulation mode by the command's name.
    void angularPelaMPR();
    void angularPelaMPR(QString objName);
    /// A routine double-clicked in the elements panel's grid (its name under
    /// the item's status-tip role), or chosen by name: the routine runs.
    void selecionaRotina(QListWidgetItem* item);
    void selecionaRotina(QString nome);
    bool isCentralizarPontoAtualMarcado();
    /// The MPR set's tool becomes 10 (angulate) or 9 (calibrate) for the
    /// selected element.
    void angularElemento();
    void calibrarElemento();
    /// With a study open: the volume angulation cleared and the three main
    /// views reset.
    void desfazerAngulacaoGUI();
    /// Asks, then empties the study's marked points.
    void limparPontos();
    /// A 3D filter file chosen by the user is added to (adicionarFiltro) or
    /// loaded as (carregarFiltro) the 3D view's transfer function.
    void adicionarFiltro();
    void carregarFiltro();
    /// Two models stacked on the z axis: both centred on it, b 15 mm further
    /// along y, a's top on b's bottom (from the bounds both have now).
    void empilharModelos(vtkProp3D* a, vtkProp3D* b);
    /// Shows a page of the right panel (33: the oblique page).
    void selecionaAba(int aba);
    /// Asks, then marks the current phase's classic measurements, arrows and
    /// lines removed and clears the drawing editor's measurements of it.
    void limparMedidas();
    /// Asks, then positions the volume by the current analysis report.
    void angularPeloPSM();
    /// The DICOM multi-file options, run with the study's export selector at 0.
    void converterAtor_MF();
    /// A DICOM folder chosen by one of its files: its series split into
    /// folders, then converted unless compressed.
    void converter_Separar();
    /// The occlusogram window's buttons (the sender names the command).
    void botoesOclusograma();
    /// The least of the assessment choice: the study applies the analysis
    /// of that id with render; -1 clears the current analysis.
    void selecionaAvaliacao(int id);
    /// The assessments panel's remove: no assessment selected.
    void removerAvaliacao();
    /// The least of the occlusogram's input: the jaw's spin boxes stored into
    /// the repositioning offset the window's choice names (surgical or
    /// therapeutic; the sum of "Ambos" is not an input) and into the study's
    /// occlusion movements; nothing while the input switch is off. Moving
    /// the jaw models and the phase's curves is not here.
    void spinBoxOclusograma(QString send);
    /// The occlusogram's repositioning choice ("cmbReposicao", whatever
    /// `send` says): the six spin boxes loaded, input switch off, from the
    /// surgical or therapeutic offsets; disabled for "Ambos". The occlusion
    /// layout calls it with an empty text when it shows the occlusogram.
    void selecionaReposicao(QString send);

    // --- the guided implant-guide flow (FluxoGuiaJanela.cpp) -----------------
    // Six steps in the guide panel (GuideCropWidget, which numbers them 0 to
    // 5): 1 arch, 2 selection mode, 3 teeth, 4 import guide, 5 crop, 6 implant.
    // Arch 1 upper, 2 lower, 3 both; mode 1 automatic, 2 manual; the tooth
    // an FDI number. Every slot does nothing without the guide panel.
    /// With an open study: the flow runs from step 1 with its choices
    /// cleared, the elements panel's sections hidden.
    void iniciarFluxoImplanteGuiado();
    /// Step n: the default layout, the panel's page and choice, the primary
    /// button, the checklist marked (passed steps done, later ones locked)
    /// and the panel shown; step 5 switches the study's crop on.
    void configurarEtapaArcadaGuia();
    void configurarEtapaModoSelecaoGuia();
    void configurarEtapaDentesGuia();
    void configurarEtapaImportacaoGuia();
    void configurarEtapaRecorteGuia();
    void configurarEtapaImplanteGuia();
    /// The primary button: the next step when this one's choice is made;
    /// step 2 automatic asks the dental segmentation (which refuses here);
    /// step 4 adds the guide to the study in the phase "Guia" as a guide
    /// mesh; step 5 keeps the cropped volume; step 6 runs the implant
    /// library (CDlgImportaImplante, through the question seam) and ends.
    void avancarFluxoGuia();
    /// The same as avancarFluxoGuia (the crop step's "Recortar").
    void confirmarRecorteGuia();
    /// Ends the flow: crop off and placed objects removed, panel hidden,
    /// the elements panel's sections shown again.
    void concluirFluxoGuia();
    /// The same as concluirFluxoGuia (the panel's cancel button).
    void cancelarRecorteGuia();
    /// The choices, stored and shown by the panel.
    void selecionarArcadaGuia(int arcada);
    void selecionarModoSelecaoGuia(int modo);
    void selecionarDenteGuia(int fdiLabel);
    /// The panel's file chooser; at step 4 the primary button follows.
    void selecionarArquivoGuia();
    /// The checklist: `etapa` 0..5 goes back to step etapa + 1 (or stays);
    /// a later step or another value does nothing.
    void selecionarEtapaChecklistGuia(int etapa);

public:
    /// The guided flow's state: running, step (0 idle, 1..6), arch,
    /// selection mode, tooth (FDI).
    struct FluxoGuia {
        bool ativo = false;
        int etapa = 0, arcada = 0, modo = 0, dente = 0;
    };
    const FluxoGuia& fluxoGuia() const { return m_fluxoGuia; }

public slots:
    // --- small slots of the connection table (ComandosMenu.cpp) -------------
    /// Ends the event loop with exit code 0; "actionSair_sem_salvar" first
    /// clears the study's changed mark.
    void slotExit();
    /// The planning panel's confirm button: no effect.
    void confirmarFase();
    /// The GPU report, the Settings window, the Display window.
    void gpuTeste();
    void abrirConfig();
    void abrirDisplay();
    /// "actionTodos_os_Pontos" shows every marked point, "actionPonto_Atual"
    /// only the current one.
    void mostrarPontos();
    /// The 3D filter back to the built-in one without the watermark.
    void removeMarcaDagua();
    /// The "Gerar STL" routine panel, the study folder made first.
    void exportaSLT();
    /// The study's start thumbnail "inicio.png" in its case folder, shown by the
    /// start pages: the 3D, axial, sagittal and coronal panes captured into
    /// a 2 x 2 mosaic (montarMosaicoInicio). Written once: nothing when the
    /// file exists or the study holds no volume.
    void gerarImagemInicio();
    /// A model file (".stl", ".ply", ".obj", ".wrl") as a scene element of
    /// the open study in a new phase named `fase` ("Arquivos" when empty)
    /// under the current one, which names the file (kind 5, element 1), so
    /// the model comes back when the case opens again; `supinf` 1 the upper
    /// model, 2 the lower one, 0 neither. With no study the file opens as
    /// the study; a study without slice views shows it on its panoramic.
    void adicionarModeloArquivo(const QString& arquivo, int supinf, const QString& fase) override;
    /// The phase just made for something that was then refused, out of the
    /// plan and the planning tree.
    void removerFaseCriada(CFases* fase);

    // --- slots of the connection table whose work belongs to a part of the
    // program not built yet: each logs that its command is not available
    // and changes nothing (LigacoesJanela.cpp) ------------------------------
    void reiniciarPanClick();
    void exportaMHD();
    void cadastroProp();  ///< opens a new proportion window (CfrmProporcao)
    void slotGerarCanalMandibular();
    void slotGerarSegmentacaoDental();
    void tabPrincipalMudou(int indice);

    // --- the records menu (NovosRegistros.cpp): each opens a new editor,
    // the main window its parent, and then makes the editor's folder under
    // the data folder; an editor not registered (AbridoresJanelas) is told
    // to the user as not available, and the folder is still made ---------
    void novaRaca();          ///< "Raca"
    void novaVariavel();      ///< "Variavel"
    void novoFator();         ///< "Fatores"
    void fatorNormalidade();  ///< "FatoresNormalidade"
    void novoPonto();         ///< "Pontos", then "Filtros"
    void pontosCalculados();  ///< no folder
    void novoSlide();         ///< "Slide"
    /// The analyses editor prepared on the window's data store; "Relatorios".
    void novoRelatorio();
    /// An empty patient form (nothing of the open study), "Paciente".
    void novoPaciente();

    // --- support, tray and the update check (Suporte.cpp) -------------------
    /// The translation table loaded (when not yet) and the data folder's
    /// translation file replaced by the built-in copy; then the user is
    /// told the update check is not available in this version.
    void verificarAtualizacao_UI();
    /// A click on a tray balloon: the service's message page
    /// ("cli/p/CentralMsg.aspx") on the desktop.
    void messageClicked();
    /// The tray icon activated: the window comes back to the front.
    void iconActivated(int motivo);

    // --- voice entry points (VozJanela.cpp) ------------------------------------
    /// A one-shot dictation's text (queued from its worker): every "." is
    /// removed; into "txtDialogoFase", when it took the focus last, after
    /// its text, a space and the text in lower case (the text as it came
    /// into an empty box); into "cmbDescricao" as its edit text. An empty
    /// result changes nothing.
    void recognizeAsync(QString s);
    /// One one-shot recognition on a WorkerThread of its own, only once a
    /// text field has had the focus.
    void executeWork();
    /// The single spoken-report window brought to the front, or made over
    /// the window with the session and shown.
    void abrirLaudoPorVoz();
    /// The single step-log window brought to the front, or made and shown.
    void abrirLogsLaudoPorVoz();
    /// Toggles the session's capture when capturaVozPermitida holds.
    void alternarCapturaLaudoPorVozGlobal();
    /// A new spoken-report key; a capture the old key holds stops first.
    void atualizarAtalhoGlobalLaudoPorVoz(QKeySequence novoAtalho);
    /// A listening findings search stops; the findings-search key is read
    /// again from "AtalhoMicrofonePivex".
    void atualizarAtalhoMicrofonePivex();

    // --- cloud and work orders (NuvemJanela.cpp) -------------------------------
    /// The cloud workstation: brought to the front when registered, else
    /// made and shown; with the flag and a linked exam, at its appointment.
    void abrirOzraCloud(bool abrirAtendimentoDoExame = false);
    /// The chat panel evaluates the case now open (a send just linked it);
    /// nothing without the panel.
    void prepararChatVisualizador();
    /// A study with unsaved changes is to be saved first (the user is
    /// warned, nothing opens); else the work-order list, which this version
    /// does not have (the user is told).
    void abreProcessos();
    /// Only with a study that has a case record: the open case to the cloud
    /// workstation (brought to the front, or made and shown).
    void enviarParaCloud();
    // --- capturing every pane at once (CapturaJanelas.cpp) ---------------------
    /// The capture-all button and action: "btnCapturarTodas" runs the
    /// joined capture, any other sender has each visible pane (3D, coronal,
    /// sagittal, axial, panoramic, cross-sections) save its picture; then
    /// the shutter. The sender is disabled meanwhile; the current phase is
    /// kept. Nothing without a study.
    void capturarJanelas();
    /// Every visible pane's window capture stamped with the time ("HHmmss"),
    /// joined into one picture (gerarImagemJunta); the joined picture's
    /// path, empty without a study, when nothing was written, or when the
    /// panoramic layout wrote several pages. The line thickness is the
    /// capture thickness meanwhile ("espLinha" comes back exactly) and
    /// "JanelaTodas" is "S" while it runs.
    QString capturarJanelasEJuntar();
    /// The extra picture of the lifelike render for the joined image: the
    /// lifelike render is not built, so always empty.
    QString capturarSolumbraParaJunta(const QString& prefixo);
    /// The joined picture of the panes' last window captures whose path
    /// holds `quid`, in the study's picture folder as "capW_<n>.jpg" (the
    /// first n whose name and first page name are free), the pane captures
    /// removed: with the 3D pane shown, the 3D capture and the three slice
    /// captures placed by the layout pattern; else with the panoramic shown,
    /// the panoramic, axial and cross-section captures over the sagittal and
    /// coronal ones, one joined page per panoramic page. The joined path
    /// (added to the gallery); empty when nothing was written or several
    /// pages were (each page then added to the gallery).
    QString gerarImagemJunta(const QString& quid, const QString& solumbraPath = QString());

    // --- the gallery's viewer and reopening a capture (VisualizadorImagem.cpp)
    /// Shows the picture (or volume) file `path` in the gallery viewer, a
    /// pane in gallery mode made on first use in "widOutrasGaleria" and kept;
    /// the pictures shown before are hidden. Every step is logged with
    /// "[GALERIA-DBG] ".
    void abrirImageViewer(QString path);
    /// Puts the open study's views back as the capture `imagePath` recorded
    /// them (its state file, see app/EstadoCaptura.h): crop, 3D filter,
    /// display switches, slice size, cross-section and panoramic settings;
    /// the cameras and the rest stay. A missing or unreadable state file is
    /// told to the user; a state file from elsewhere is read whole only as a
    /// regular file, and a field that does not hold (not finite, out of its
    /// control's range, a filter outside the study and the filter library)
    /// is skipped.
    void abrirImagemNoOzraDx(QString imagePath);

    /// A picture chosen by the user: with no study it opens as the study;
    /// with one it joins the first slice view's pane, and the sender's
    /// photo set of the case ("actionInserir_Fotos_do_Modelo",
    /// "actionInserir_Fotos_An_Facial") is loaded from the study folder.
    void AbrirImagem();

protected:
    void closeEvent(QCloseEvent* e) override;
    /// Alt+F8 unlocks the records menu with the password of the setting
    /// "SenhaCadastros", Alt+F9 passes F9 to the views, Alt+F10 starts or
    /// stops the screen recording; no key reaches the base window.
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    /// The occlusion layout of "actionAxial_e_Oclusao" / "btnOclusao": the
    /// two axial panes and the occlusion views, the occlusogram dialog.
    void exibirOclusao(CVolumeCTR* estudo);
    /// The intraoral picture gallery of "actionIntraorais" in "widOutras".
    void exibirIntraorais(CVolumeCTR* estudo);
    void montarInterface();
    void criarFerramentas();
    void aplicarFolhaDeEstilo();
    /// Starts the data check of the start-up (once per window).
    void verificarDados();
    /// Copies the program's shipped data into the data folder (files that
    /// are missing there, and newer versions of files the user never
    /// changed), and points the implant library at the shipped one when no
    /// folder is stored; logs what it did.
    void instalarDadosDoPrograma();
    void ajustarMenusEBotoes();
    void criarPaineis();
    /// Makes the nine pane builders in their order, with their partners and
    /// the occlusogram in its pane; once.
    void montarPaineis();
    /// Builds the panes once `pagina` (the start page) has painted.
    void montarPaineisAposPintura(QWidget* pagina);
    /// The user's toolbar schema applied to the window's controls and its
    /// panes' (`soPaineis`: to the panes' only, the window's left as they
    /// stand), as the study open now wants them.
    void aplicarEsquema(bool soPaineis);
    /// One item of the toolbar schema: the controls of `codigo` shown or
    /// hidden (`estudo`: a study is open; `com3d`: it has a 3D view;
    /// `soPaineis`: the panes' controls only).
    void aplicarCodigoEsquema(int codigo, bool visivel, bool estudo, bool com3d, bool soPaineis);
    void criarMenus();
    void criarRotinas();
    void restaurarGeometria();
    void tratarMalhaPendente();
    void logRecebido(const char* slot);

    std::unique_ptr<CBuildPST> m_dados;
    /// The appointment the work-order list last opened (IJanelaPrincipal).
    int m_seqAtendAtual = 0;
    /// Whether the attendance was set for the open to come (see setSeqAtendAtual).
    bool m_atendimentoDaAbertura = false;
    QString m_pacienteAtual;
    QString m_indicacaoAtual;
    /// The open study as the shell's tool windows see it (installed for the
    /// window's life).
    std::unique_ptr<ServicosEstudoJanela> m_servicosEstudo;
    QPointer<QSplashScreen> m_splash;
    /// The quality switch of the last cross-section menu (replaced by each).
    QPointer<QAction> m_acaoQualidade;
    CLegendaMedidaWidget* m_legenda = nullptr;
    Cwid2dFilter* m_filtro2d = nullptr;
    std::unique_ptr<CVerificacaoDadosFundo> m_verificacaoDados;
    bool m_verificacaoDadosPendente = false;
    CChatWidget* m_chat = nullptr;
    CLaudoPorVozSession* m_sessaoVoz = nullptr;
    /// The spoken-report push-to-talk key and the findings-search key
    /// (empty: off), and whether each holds its capture now.
    QKeySequence m_atalhoCapturaVoz;
    QKeySequence m_atalhoPesquisaVoz;
    bool m_capturaPorTecla = false;
    bool m_pesquisaPorTecla = false;
    QPointer<CPivexPesquisaVozController> m_pesquisaVoz;
    /// Expires when this window's destructor begins. The hooks handed to a
    /// report editor check it: an editor can outlive this class's part (one
    /// this window parents goes in QWidget's destructor, after it, and a
    /// QPointer to the window is cleared later still), and its teardown
    /// still calls them.
    std::shared_ptr<QUZ3dView*> m_vidaParaEditores = std::make_shared<QUZ3dView*>(this);
    /// estudo() while this window's destructor has not begun, null after:
    /// the hook its panes' builders ask while no study is attached to them
    /// (they are its children and go after its destructor).
    std::function<CVolumeCTR*()> estudoEnquantoViva() const;
    /// The dictation target, kept by the event filter's focus watch.
    QPointer<QWidget> m_ultimoCampoTexto;
    QPointer<QThread> m_reconhecimento;
    /// Guarded: a canal panel destroyed elsewhere leaves no dangling pointer.
    QPointer<MandibularCanalWidget> m_canal;
    /// The canal mask's panoramic centre line, swept again only when the
    /// mask changes (curve edits refresh the panoramic often).
    std::unique_ptr<CCacheLinhaCanal> m_linhaCanal;
    int m_ultimoCursorCorte = -1;
    /// The slice panes that show the canal brush's ring (cursors 92 and 93).
    QList<QPointer<QWidget>> m_panesPincel;
    QSoundEffect* m_somCamera = nullptr;
    // The camera-video player and the screen recording.
    EstadoVideos m_videos;
    std::unique_ptr<QElapsedTimer> m_relogioVideo;
    QPointer<QTimer> m_timerVideo;
    vtkWeakPointer<vtkRenderWindow> m_janelaGravacao;
    ozra::video::CSessaoGravacao* m_sessaoTela = nullptr;
    QVector<QAction*> m_acoesVideos;
    QString m_ultimaRespostaEnvio;
    /// Waits, events processed, until `pronto` or kEsperaGravadorMs pass;
    /// on time-out tells the user `oQue` did not come and returns false.
    bool esperarGravador(const std::function<bool()>& pronto, const QString& oQue);
    /// Ends the player's run: the timer stopped, no script running.
    void encerrarVideos();
    /// Hands the assessments and gallery panels the window's services and
    /// keeps the recording button's check mark on the recording's state.
    void ligarVideosEGaleria();
    /// The 3D camera turned by `graus` about the script's axis; with
    /// `ortogonalizar` the view-up is made orthogonal after an elevation.
    void girarCameraVideo(const CGravaVideo& video, double graus, bool ortogonalizar);
    GuideCropWidget* m_guia = nullptr;
    CfrmOclusograma* m_oclusograma = nullptr;
    std::unique_ptr<CFormBuilder> m_builderOutras;  ///< made by the first "actionIntraorais"
    /// The gallery viewer and its host "widOutrasGaleria" (abrirImageViewer).
    std::unique_ptr<CFormBuilder> m_builderGaleria;
    QPointer<QWidget> m_hostGaleria;
    frmAngulacao* m_angulacao = nullptr;
    QTimer* m_timerMalha = nullptr;
    QVector<CFormBuilder*> m_builders;
    bool m_montandoPaineis = false;
    QList<LigacaoJanela> m_ligacoesPendentes;
    QSplitter* m_splitterPrincipal = nullptr;
    QSplitter* m_splitterVertical = nullptr;
    QSplitter* m_splitterSuperior = nullptr;
    QSplitter* m_splitterInferior = nullptr;
    QSplitter* m_splitterExtra1 = nullptr;
    QSplitter* m_splitterExtra2 = nullptr;
    QFrame* m_frameVertical = nullptr;
    QVector<QAction*> m_acoesRecentes;
    std::unique_ptr<QTextEdit> m_textoFase;
    QWidget* m_botaoRealista = nullptr;
    bool m_logSistema = false;
    QSystemTrayIcon* m_tray = nullptr;
    bool m_entradaOclusograma = true;
    bool m_capturaVozLigada = false;
    bool m_modoAnonimo = false;
    OpcoesTexto m_opcoesTexto;
    EstiloSeta m_opcoesSeta;
    bool m_opcoesSetaLidas = false;
    /// The text and arrow tools' dialog; false when it was cancelled.
    bool ferramentaTexto(bool seta);
    /// The magnifier's steps of the event filter (the event always goes on).
    void filtrarLupa(QObject* objeto, QEvent* evento);
    void atualizarLupa(QWidget* vista, const QPoint& local, const QPoint& global);
    /// The panoramic curve handed to the controller (it keeps the list).
    std::vector<std::unique_ptr<RegistroPonto>> m_registrosPan;
    QList<RegistroPonto*> m_pontosPan;
    bool m_lupaLigada = false;
    QWidget* m_vistaLupa = nullptr;
    QWidget* m_popupLupa = nullptr;
    class QLabel* m_labelLupa = nullptr;
    double m_zoomLupa = 2.5;
    std::unique_ptr<class JanelaRotinasDespachante> m_janelaRotinas;

    /// The 3D pane's crop commands: entering the crop and its two undos.
    bool comandoRecorte3d(CVolumeCTR* estudo, const QString& ch);
    /// Runs the commands that need no open study; true when `ch` was one.
    bool comandoSemEstudo(const QString& ch);
    /// Runs the commands on the open study; true when `ch` was one.
    bool comandoEstudo(CVolumeCTR* estudo, const QString& ch, const QString& parametros);
    // Parts of the study commands (ComandosEstudo.cpp).
    void alternarRecorte(CVolumeCTR* estudo, const QString& ch);
    void dialogoVideo(CVolumeCTR* estudo, const QString& ch);
    void medidasCurvas(CVolumeCTR* estudo);
    /// The curves whose measurement display the menus switch: the selected
    /// rows of the elements panel (up to the element list's size) that are
    /// curves, not a canal, and not hidden.
    QList<CAtor*> curvasMedidaSelecionadas(CVolumeCTR* estudo);
    bool moverAtorPainel(CVolumeCTR* estudo, const QString& ch);
    void exportarElementoAtual(CVolumeCTR* estudo);
    void empilharElementoAtual(CVolumeCTR* estudo);
    /// "pSoldarVolume": welds the image the 3D view shows with the second
    /// volume, hides the study volume and renders twice; a merge that
    /// cannot run is logged and shown, and nothing changes.
    void soldarVolume(CVolumeCTR* estudo);
    /// The element of the elements panel's current row (-1 none).
    int elementoDaLinhaAtual() const;
    /// Every row's on/off icon from its element, and the vectors panel.
    void atualizarIconesElementos();
    /// The answers to the scene's notices (JanelaOuvinte.cpp).
    void faseAdicionada(CVolumeCTR* estudo, int id);
    void selecionarElementoNotificado(CVolumeCTR* estudo, int id);
    void maximizarPainel(int lado);

public:
    /// "actionSalvar_filtro_2d_como" with the file chosen: the axial view's
    /// 2D filter as a text file (with the cross-section window's property
    /// when the views show the panoramic's kind 4). False when nothing was
    /// written (no study or views, kind 4 without a cross-section renderer,
    /// or the file could not be written).
    bool salvarFiltro2dComo(const QString& arquivo);

private:
    /// The study's image folder packed as its case archive; the user is told
    /// the result once the archive is written (or why it was not).
    void salvarComoEzip(const CVolumeCTR& estudo);
    void perguntarFlip();
    void ligarDespachante();
    /// Makes the connections of tabelaLigacoes (once each).
    void ligarSinais();
    bool ligarPorAssinatura(QObject* emissor, const QString& sinal, const QString& slot);
    void desligarDespachante();
    void baixarDados(bool encerrarAoConcluir);

    // The open road's parts (AberturaJanela.cpp).
    /// The window back to the previous study (if any) after a read that
    /// failed; the study that did not open is destroyed.
    void desfazerAbertura(const QString& titulo, const QString& motivo, const CBuildPST::EstadoEstudo& estadoAnterior);
    /// A cancelled open goes: nothing of its study is left, and the study
    /// before it comes back, with what the store held for it
    /// (`estadoAnterior`), when it is still there (as after a failed read,
    /// without a message). When it had already been closed, the window holds
    /// no study and the store forgets it (abrirG then brings the start page
    /// over the window, never empty panes).
    void abandonarAbertura(const QString& titulo, const CBuildPST::EstadoEstudo& estadoAnterior);
    /// What the window itself keeps for the study it shows goes back to
    /// nothing, before the next study opens or when none is left: the patient
    /// banner, the attendance the open was not asked for, the panoramic's
    /// registration points, the guided flow and its guide file, the canal's
    /// line cache, a camera video under way, the assessments' log and the
    /// findings forwarded to the report.
    void esquecerEstudoJanela();
    /// Opens running in a chain (an open another replaced, then that one),
    /// and whether one of them told the user why its read failed.
    int m_aberturasEmCadeia = 0;
    bool m_falhaAberturaDita = false;
    /// The open itself, in the steps its runner (AberturaJanelaEmCurso.h)
    /// lets the window answer between.
    void abrirEmEtapas(const QString& arq, int tpExtensao, AberturaEmCurso& abertura);
    /// The open running now (it lives on its abrirG's stack), or null.
    AberturaEmCurso* m_abertura = nullptr;
    /// Opens that read their study to the end, for abrirPastaBln's answer.
    int m_aberturasConcluidas = 0;
    /// Lets go of the study the window showed before the one that just
    /// opened: nothing of the window reaches it any more, and the caller
    /// destroys it (null when there is none).
    std::unique_ptr<CVolumeCTR> soltarEstudoAnterior();
    void aplicarPadrao2d(CVolumeCTR* estudo);
    void aplicarPerfilDisplay(CVolumeCTR* estudo);
    void abrirModelosFases(CVolumeCTR* estudo);
    void aplicarFiltro3dPadrao(CVolumeCTR* estudo);
    void pedirLogoClinica(CVolumeCTR* estudo);
    void controlesDoEstudo(CVolumeCTR* estudo, bool carregado);
    /// The open study: the window is its only owner.
    std::unique_ptr<CVolumeCTR> m_estudo;
    /// A study handed to the window that it shows without owning it, while
    /// it has none of its own.
    CVolumeCTR* m_estudoEntregue = nullptr;
    friend void entregarEstudoJanela(QUZ3dView& janela, CVolumeCTR* estudo);
    /// The cloud's hooks reach the Solumbra slots below (NuvemJanela.cpp).
    friend void instalarNuvemJanela();

private slots:
    // The Solumbra view, as the other parts of the window reach it (the 3D
    // filters panel calls sincronizaFiltro3dSolumbra by name). This version
    // has no Solumbra view: it is never open, opening it does nothing and a
    // step waiting for it runs at once.
    void aguardarSolumbraProntoEAplicar(std::function<void()> aplicar);
    void garantirSolumbraAberto();
    void sincronizaFiltro3dSolumbra(QString filtro, int deslocamento, double transparencia, int faixa);
    bool solumbraEstaAberto();

private:
    /// The study open before, only while a new one reads: it comes back
    /// when the read fails and is destroyed when it succeeds.
    std::unique_ptr<CVolumeCTR> m_estudoAnterior;
    QProgressDialog* m_progresso = nullptr;
    std::unique_ptr<ProgressoAbertura> m_progressoEstudo;
    QNetworkAccessManager* m_rede = nullptr;
    QString m_ultimoPedidoLogo;
    FluxoGuia m_fluxoGuia;
    QStringList m_achadosRemovidos;
    int m_gravacoesAchados = 0;
    QPointer<CfrmLaudoDinamico> m_laudoDinamico;
    /// The last findings tool armed (chaveFerramentaPivex).
    QString m_chaveFerramentaPivex;
    /// The report items of the templates tree (phase records outside the
    /// plan), kept until the trees are rebuilt; the next group item's id.
    std::vector<std::unique_ptr<CFases>> m_itensRelatorio;
    std::int32_t m_contadorRelatorios = 9000;
    /// The user was told that the report program is missing.
    bool m_avisoOzraReport = false;
    int m_limiteProgramaRelatorioMs = 30000;
    CFases* novoItemRelatorio(std::int32_t id, int tipo, const QString& descricao, CFases* pai, const QString& arquivo,
                              const QString& icone);
    /// Runs the report program with `argumentos` (waited up to the limit
    /// with `esperar`); a program that does not start is logged and told
    /// once. False when it did not start. Not waited for and with
    /// `aoTerminar`, it runs attached to the window, which is told how it
    /// ended (see PedidoProcesso::aoTerminar).
    bool executarProgramaRelatorio(const QString& programa, const QStringList& argumentos, bool esperar,
                                   std::function<void(int codigoSaida, const QString& erroPadrao)> aoTerminar = {});
    /// "paci.xml" (anonymous with `anonimo`) and, when missing, "dicom.xml"
    /// into the case folder.
    void gravarArquivosEntrega(CVolumeCTR* estudo, bool anonimo);
    /// A report editor request of the window, with its nine hooks.
    ReportEditorRequest pedidoEditorRelatorio(const QString& acao, const QString& relatorio, bool grupo, int copias);
    /// Asks, then removes the current templates item's report files and item.
    void excluirRelatorioAtual();
    /// The case's pictures in the file manager (the first one selected), or
    /// "msg.no-file".
    void mostrarImagensPaciente(const CVolumeCTR& estudo);
    /// One assessment's image series; the pictures written, in order.
    QStringList serieAvaliacao(CVolumeCTR* estudo, CRelatorios* avaliacao);
    void aplicarFiltroAvaliacao(CVolumeCTR* estudo, const QString& filtro, bool substituir);
    void progressoRelatorio(const QString& texto, double valor);
    /// The slice views' drawings for which `remover` holds leave their list
    /// (a selected one is unselected first) and are freed (FasesJanela.cpp).
    void removerDesenhosAchado(CVolumeCTR& estudo, const std::function<bool(const CDesenho&)>& remover);
    PedidoVideo m_ultimoPedidoVideo;
    /// Step n of the guided flow prepared in the panel (see the slots).
    void configurarEtapaGuia(int etapa);
};

/// Hands `janela` a study it shows but does not own (null: none), as a test
/// hands its phantom study; the caller keeps it alive until it hands null or
/// another. A study the window opened itself comes first.
void entregarEstudoJanela(QUZ3dView& janela, CVolumeCTR* estudo);
