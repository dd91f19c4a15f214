#pragma once
// The cloud workstation: one dark top-level window that signs in to the
// cloud back end through a hidden work-order form (RetaguardaNuvem.h) whose
// controls it borrows by object name, and shows four screens (login, the
// appointment list, the forced password change, the patient screen).
//
// Kinds of instance: the foreground one (registered in Workstation.h, at
// most one at a time), and hidden background ones that are never registered
// nor shown (the chat panel's, the start-up sign-in's).
//
// Re-entry: every request waits in a local event loop, so input, timers and
// queued calls run inside it. `GuardaOcupado` raises `ocupado` for each
// operation; a close arriving meanwhile hides the window, drops the
// registration and is retried until `ocupado` is back at 0. After every wait
// the borrowed controls are looked up again through their guarded pointers.
//
// Secrets: the password lives only in the back end's hidden field, in
// memory (Workstation.h's session) and in the keyring (CLoginNuvem); never
// in a settings file, a log line, an address or a message.

#include <QAbstractSocket>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QNetworkReply>
#include <QPair>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "cloud/ArquivosNuvem.h"
#include "cloud/CBancoLocal.h"
#include "cloud/ControleNotificacoes.h"
#include "cloud/ConversaPaciente.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/EnvioArquivosNuvem.h"
#include "cloud/MensagemChat.h"
#include "cloud/NotificacoesNuvem.h"
#include "cloud/PaginacaoAtendimentos.h"
#include "cloud/ui/AnexosChatPaciente.h"
#include "cloud/ui/MiniaturasNuvem.h"
#include "cloud/ui/RetaguardaNuvem.h"

#include <memory>

class QCheckBox;
class QFile;
class QMenu;
class QWidgetAction;
class QColor;
class QIcon;
class QComboBox;
class QDate;
class QFrame;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimer;
class QVBoxLayout;
struct CPosicao;

class CfrmProcessosWorkstation : public QMainWindow {
    Q_OBJECT
public:
    /// `dono`: the main window (or a chat panel, see definirJanelaPrincipal);
    /// `modo`: 0 plain, 1 opens the forgotten-password dialog, 2 the sign-up
    /// dialog, 0 ms after construction (any other value is 0); `fundo`: a
    /// background instance.
    CfrmProcessosWorkstation(QWidget* dono, int modo = 0, bool fundo = false);
    ~CfrmProcessosWorkstation() override;

    /// Opens the open exam's appointment once the clinics are loaded; before
    /// that it is kept pending for the end of the sign-in.
    void abrirOzraCloud();
    /// Sends the open case; before sign-in it is kept pending.
    void enviarParaCloud();
    void definirJanelaPrincipal(QWidget* dono);
    QWidget* janelaPrincipal() const { return m_dono; }

    /// The busy depth: operations of this window waiting on a request.
    int ocupado() const { return m_ocupado; }
    bool fechamentoPendente() const { return m_fechamentoPendente; }

    /// Raises `ocupado` for its lifetime (every way out of an operation).
    class GuardaOcupado {
    public:
        explicit GuardaOcupado(CfrmProcessosWorkstation* j);
        ~GuardaOcupado();
        GuardaOcupado(const GuardaOcupado&) = delete;
        GuardaOcupado& operator=(const GuardaOcupado&) = delete;

    private:
        QPointer<CfrmProcessosWorkstation> m_janela;
    };

    /// The start action of a foreground window, 0 ms after construction.
    void iniciarTelaWorkstation();
    /// A window opened while the process is signed in takes that state over
    /// without a request of its own.
    void assumirSessaoNuvem();
    void definirEstadoEntrando(bool entrando);
    bool consultarStatusAcesso(QString* status, QString* erro);
    void mostrarErroLogin(const QString& texto);
    void confirmarTrocaSenha();
    bool trocarSenhaNuvem(const QString& novaSenha, QString* erro);

    /// The account dialogs, modal on this window.
    void mostrarDialogoCadastro();
    void mostrarDialogoEsqueciSenha();
    bool cadastrarUsuarioNuvem(const QString& nome, const QString& telefone, const QString& email, QString* erro);
    bool solicitarRedefinicaoSenha(const QString& email, QString* erro);

    /// The start and end of a move or resize by the user (the system's own
    /// enter/exit of a move loop; X11 has none, see the event handlers).
    /// Public as the seam the tests drive.
    void inicioMovimentoJanela();
    void fimMovimentoJanela();
    bool movimentoSuspenso() const { return m_suspenso; }

    /// The screens, for the tests and the other areas.
    enum class Tela { Login, Lista, Senha, Paciente };
    Tela telaAtual() const;
    void mostrarTela(Tela t);

    /// The account caches, prepared at construction: the conversations
    /// under the data folder's "cache/chat/", the volume register under
    /// "cache/volumes/".
    CBancoLocal& bancoChat() { return m_bancoChat; }
    CBancoLocal& bancoVolumes() { return m_bancoVolumes; }

    /// The page numbers the list's footer shows, and its two ellipses.
    using JanelaPaginas = PaginacaoAtendimentos::JanelaPaginas;
    /// At most five pages around `paginaAtual` (1-based) within the known
    /// `totalPaginas` (above 0), or, with the total unknown (0 or less),
    /// within the highest page seen, four further when the current page is
    /// full. Never overflows, whatever the numbers.
    static JanelaPaginas calcularJanelaPaginas(int paginaAtual, int maiorPaginaVista, int totalPaginas,
                                               bool paginaCheia);

    /// Finds appointment `uid` (compared without regard to case) in the
    /// cloud's list by its code (`seqAtend` written "05", when above 0) and
    /// then by the patient's name (two characters or more, not starting with
    /// a digit), at most `paginasBuscaUid` pages per term, stopping where the
    /// server repeats a page. A found appointment is kept per account and
    /// uid until log-out and answered again without a request.
    bool buscarAtendimentoPorUid(const QString& uid, int seqAtend, const QString& paciente, QJsonObject* atendimento);
    /// The process-wide cache of those look-ups: "e-mail|uid", lower case.
    static QHash<QString, QJsonObject>& cacheAtendimentoPorUid();

    /// Opens list row `linha` from its cells (uid, clinic, name, process);
    /// a row without its uid, clinic or name cell opens nothing.
    void abrirTelaPacientePorLinha(int linha, bool abrirChat);
    /// Opens one appointment on the patient screen; ignored while another
    /// opening waits on its requests.
    void abrirTelaPaciente(const QString& uid, int idClinica, int seqAtend, const QString& paciente,
                           const QString& subtitulo, bool abrirChat);
    /// The appointment on the patient screen; empty before the first one.
    QString uidAtendimentoAtual() const { return m_uidAtendimentoAtual; }
    int idClinicaAtual() const { return m_idClinicaAtual; }
    int seqAtendAtual() const { return m_seqAtendAtual; }
    /// The storage list of the appointment on screen, as parsed.
    const QVector<SArquivoNuvem>& arquivosPaciente() const { return m_arquivosPaciente; }
    /// Large cards (3 a row) or small ones (4 a row); small at construction.
    bool cardsGrandes() const { return m_cardsGrandes; }
    /// Rebuilds the folder cards from `arquivosPaciente`.
    void renderizarCardsArquivosPaciente();
    /// Whether the folder's case is on this computer: every image of "img",
    /// else some processed volume (".dfx", ".dquz").
    bool pastaDisponivelLocal(const QVector<SArquivoNuvem>& arquivos, const QString& pasta) const;
    /// Cloud folder → local folder of the appointment on screen, from the
    /// volume register.
    const QHash<QString, QString>& pastaLocalArquivos() const { return m_pastaLocalArquivos; }
    void carregarVolumesLocais(const QString& uid);
    /// Records `pastaLocal` as cloud folder `pasta`'s copy of appointment
    /// `uid` in the volume register (and for the appointment on screen).
    void registrarVolumeLocal(const QString& uid, const QString& pasta, const QString& pastaLocal);
    /// Recognises the appointment's case among the recent cases by the uid
    /// in its case file, when the register knows no folder for it.
    void procurarCasoNosRecentes(const QString& uid);

    /// Rebuilds every row's actions cell (column 11): the chat button and
    /// the unread badge of the row's uid.
    void montarCelulasAcoes();
    /// Unread messages per appointment uid, kept by the notifications; the
    /// actions cells read it.
    QHash<QString, int>& naoLidasPorUid() { return m_notificacoes.naoLidasPorUid(); }
    const QList<int>& largurasColunas() const { return m_largurasColunas; }

    /// The list's paging state, 0-based page and -1 for a total not known.
    int paginaAtual() const { return m_paginacao.paginaAtual(); }
    int totalPaginas() const { return m_paginacao.totalPaginas(); }
    bool trocandoPagina() const { return m_paginacao.trocandoPagina(); }
    int geracaoPaginacao() const { return m_paginacao.geracao(); }

    QTimer* timerPollChat() const { return m_timerPollChat; }
    QTimer* timerNotificacoes() const { return m_timerNotificacoes; }
    QTimer* timerReconexao() const { return m_timerReconexao; }

    /// The request's error text, or the server's: a JSON object's
    /// "Message", else the reply trimmed.
    static QString mensagemErroResposta(const QByteArray& resposta);

    // ---- The appointment's conversation, its socket and its poll ----

    /// The conversation of the appointment on the patient screen.
    using ConversaChatPaciente = ConversaPaciente::Estado;
    const ConversaChatPaciente& conversaChatPaciente() const { return m_conversa.estado(); }
    bool carregandoUltimaPagina() const { return m_carregandoUltimaPagina; }
    bool recargaPendente() const { return m_recargaPendente; }
    int geracaoConversa() const { return m_geracaoConversa; }
    /// The signed-in user's access id (SessaoWorkstation.h); -1 until asked.
    qint32 idAcessoLogado() const;
    class QWebSocket* socketChatPaciente() const {
        return m_socketChatPaciente;
    }
    class QWebSocket* socketNotificacoes() const {
        return m_socketNotificacoes;
    }
    QTimer* timerGravacaoChat() const { return m_timerGravacao; }
    const QList<QPair<qint32, QString>>& usuariosOnlineChat() const { return m_usuariosOnlineChat; }
    bool pollPendente() const { return m_pollPendente; }
    bool pollEmAndamento() const { return m_respostaPollChat != nullptr; }

    void salvarConversaAtendimentoAnterior();
    void restaurarHistoricoChatPacienteNovoAtendimento();
    void marcarConversaChatPacienteComoVista();
    void prefetchConversaChatPaciente();
    bool carregarUltimaPaginaChatPaciente();
    void aplicarUltimaPaginaChatPaciente(const QByteArray& corpo, const QString& uid, qint32 idAcesso,
                                         const QString& email);
    void carregarPaginaAntigaChatPaciente();
    void garantirConversaChatPacienteCarregada(bool mostrarOverlay);
    void registrarVistoChatPaciente(qint64 idMsg);
    void salvarCacheConversaChatPaciente();
    void abrirTelaPacienteNoChat(const QString& uid, int idClinica, int seqAtend, const QString& paciente,
                                 const QString& subtitulo);
    void sairConversaChatPaciente();
    void atualizarBadgeChat();

    void obterAcessoLogadoChatPaciente();
    void conectarSocketChatPaciente();
    void fecharSocketChatPaciente();
    void pollChatPaciente();
    void chatPacienteMensagemRecebida(const QString& mensagem);
    void chatPacienteSocketConectado();
    void chatPacienteSocketDesconectado();
    void chatPacienteSocketErro(QAbstractSocket::SocketError erro);
    // --- Uploads: the one-upload guard, the engine's calls and the Upload
    // DICOM dialog of the DICOM tab.
    /// The engine and its state (`envioEmAndamento`,
    /// `cancelamentoEnvioSolicitado`, `respostasEnvioEmAndamento`).
    CEnvioArquivosNuvem& envioArquivos();
    /// True, after the "already in progress" warning, while an upload runs.
    bool envioDicomEmAndamento();
    /// The engine's upload with `ocupado` raised and `barra` (may be null)
    /// following the progress.
    bool enviarArquivosDicom(const QString& uid, const QStringList& caminhos, QProgressBar* barra, QString* erro,
                             QStringList* recusados);
    bool enviarLotesArquivos(const QString& url, const QStringList& caminhos, QProgressBar* barra, QString* erro);
    /// The toolbar's and the dialog's Cancel: aborts the running upload.
    void cancelarEnviosEmAndamento();
    /// The DICOM tab's "Upload DICOM..." button; nothing without an
    /// appointment on screen.
    void abrirDialogoEnviarDicom();
    /// Links an uploaded folder to the appointment on screen: the volume
    /// register, then the open case (when it is that folder) or the
    /// folder's case file. False with the reason when the stamp failed.
    bool vincularPastaEnviada(const QString& pasta, QString* erro = nullptr);

    // --- New appointments.
    /// The list toolbar's "New appointment": the clinic list, then the
    /// dialog; a success links the open case and reloads the list.
    void abrirDialogoNovoAtendimento();
    /// The user's clinics ({"Id", "Nome"} objects), posted with the sign-in
    /// e-mail and password in the body; false with the error text.
    bool listarClinicasAcesso(class QJsonArray* clinicas, QString* erro);
    /// Creates the appointment in clinic `idClinica` (below 1: the list's
    /// clinic filter); its uid and sequence number on success.
    bool criarAtendimentoNuvem(const QString& nome, const QString& sexo, const QDate& nascimento, const QDate& data,
                               QString* uid, int* seqAtend, QString* erro, int idClinica);

    // --- Send to cloud.
    /// The viewer's send of its open case: into its linked appointment, the
    /// one on screen once the user confirms it, or a new one in a clinic
    /// the user picks; progress and Cancel on the list's toolbar.
    void executarEnvioParaCloud();
    /// The clinic choice of a send; false when cancelled or impossible.
    bool selecionarClinicaEnvio(int* idClinica);
    /// Whether the open study's folder holds "/<clinic>/<sequence in six
    /// digits>/" of the appointment on screen.
    bool pastaCasoCorrespondeAtendimento() const;
    /// The appointment whose case was last opened in the viewer from this
    /// window.
    void definirUidUltimoCasoAberto(const QString& uid) { m_uidUltimoCasoAberto = uid; }

    // --- Following the case open in the viewer.
    /// Opens the patient screen of the appointment whose uid the open
    /// study's case record carries, looked up by its code and then by the
    /// patient's name; nothing when it is not found, when it is on screen
    /// already, or while a download, an upload or a close is under way.
    /// A second call while the look-up waits is refused.
    void abrirAtendimentoDoCasoAberto();
    /// Whether that look-up is waiting on the cloud.
    bool buscandoAtendimentoDoCaso() const { return m_buscandoAtendimentoDoCaso; }

    // --- Notifications: the unread query, the bell and its menu, the push
    // socket.
    /// The records of the last accepted answer, in answer order.
    const QList<SNotificacaoAtendimento>& notificacoes() const { return m_notificacoes.lista(); }
    bool buscandoNotificacoes() const { return m_notificacoes.buscando(); }
    /// The push socket is open.
    bool notificacoesConectadas() const;
    /// The query: the cache's watermarks posted with the sign-in fields; at
    /// most one in flight, aborted after `requisicaoMs`.
    void buscarNotificacoesNaoLidas();
    void conectarSocketNotificacoes();
    void atualizarBadgeNotificacoes();
    /// A row's click: a share is marked seen and its appointment's records
    /// go; the appointment opens on its Chat tab.
    void abrirNotificacao(const SNotificacaoAtendimento& n);
    static QIcon iconeBalaoChat(const QColor& cor);

public slots:
    void abrirMenuNotificacoes();
    QWidgetAction* criarAcaoLinhaNotificacao(QMenu* menuPai, const SNotificacaoAtendimento& n, int indiceCor);
    QMenu* criarSubmenuTodasNotificacoes(QWidget* parent, int indiceInicial);
    void limparTodasNotificacoes();
    void notificacoesMensagemRecebida(const QString& mensagem);
    void notificacoesSocketDesconectado();
    void notificacoesSocketConectado();
    void notificacoesSocketErro(QAbstractSocket::SocketError erro);

    // --- Access sharing.
public:
    /// The row's context menu at `pt` (table viewport coordinates): its one
    /// entry opens the sharing dialog of the row's appointment.
    void mostrarMenuContextoAtendimento(const QPoint& pt);
    /// The modal sharing dialog of appointment `uid`.
    void abrirDialogoCompartilhamento(const QString& uid, const QString& paciente);
    bool buscarUsuariosNuvem(const QString& termo, QJsonArray* usuarios, QString* erro);
    bool compartilharAcessoNuvem(const QString& uid, qint64 idUsuario, QString* erro);
    bool convidarPorEmailNuvem(const QString& uid, const QString& nome, const QString& email, QString* erro);
    bool listarCompartilhamentosNuvem(const QString& uid, QJsonArray* acessos, QString* erro);
    bool revogarAcessoNuvem(const QString& uid, qint64 idAcesso, QString* erro);
    /// One granted access as the dialog's list shows it (two lines).
    static QString textoAcessoConcedido(const QJsonObject& acesso);

    // --- The viewer's chat panel's background window.
    /// Fills the sign-in fields from this run's session, else from the
    /// stored record; true when both were filled.
    bool carregarCredenciaisSalvas();
    /// Refills the fields when they differ from this run's credentials,
    /// leaving the conversation, chat and notification state first; true
    /// when they changed.
    bool sincronizarCredenciaisSalvas();
    /// 1 access, 0 none, below 0 no answer.
    int temAcessoAtendimento(const QString& uid);
    /// The background window's e-mail field, trimmed and lower case.
    QString emailLogado() const;
    /// The chat tab's page (the thread, the composer), for the panel to
    /// embed; null when the window has none.
    QWidget* paginaChatPaciente() const;

    // --- Whether the open case is the appointment on screen's.
    /// By the case record's uid, else by the Study Instance UID of the open
    /// folder against the cloud's, else by the last case opened from here
    /// or the folder path.
    bool casoAbertoPertenceAoAtendimento();
    /// The Study Instance UID of appointment `uid`'s first stored DICOM file
    /// (in a numbered folder), downloaded under the default DICOM folder and
    /// read by the DICOM guard; kept per uid for the window's life.
    bool obterStudyInstanceUidNuvem(const QString& uid, QString* studyUid);

private:
    /// The reply of the query sent for `email`.
    void concluirBuscaNotificacoes(QNetworkReply* r, const QString& email, quint64 marcas);
    /// Logout's part: timers, socket, list and map.
    void reiniciarNotificacoesNoLogout();
    /// The badge's centre on the bell's top-right corner.
    void posicionarBadgeNotificacoes();
    /// The menu header ("Notificações" with Clear and the pill, or "Mais
    /// notificações").
    QWidget* criarCabecalhoNotificacoes(QWidget* pai, const QString& titulo, bool comLimpar, QMenu* menu);
    /// The records, the unread counts and the query's state
    /// (ControleNotificacoes.h).
    ControleNotificacoes m_notificacoes;
    QPointer<QNetworkReply> m_respostaNotificacoes;
    QPushButton* m_btnNotificacoes = nullptr;
    QLabel* m_badgeNotificacoes = nullptr;
    bool m_cursorMaoNotificacao = false;
    QHash<QString, QString> m_studyUidNuvem;

signals:
    void signalListaConversasAtualizada();

public slots:
    void btnEntrarClick();
    void persistirCredenciaisLoginBemSucedido();
    void finalizarTelaAposLoginBemSucedido();
    void atualizarBotoesToolbar();
    void atualizarBarraStatus();
    void mostrarSobre();
    void deslogar();
    void atualizarBotaoEntrar();

    /// Back to page 0 and learn the number of pages again (unless
    /// `manterTotalConhecido`): the count request without a volume-state
    /// filter, else probing, at once for three pages with
    /// `descobrirTotalAgora`.
    void resetarPaginaUI(bool manterTotalConhecido = false, bool descobrirTotalAgora = false);
    /// Shows page `pagina1based`; ignored during a page change, for the page
    /// shown or without a back end.
    void irParaPaginaNumerica(int pagina1based);
    /// Follow the back end's previous and next buttons (whose own handler
    /// loads the page): the page number steps by one and the page buttons
    /// are held for `esperaTrocaPaginaMs`.
    void irPaginaAnterior();
    void irProximaPagina();
    /// The end of that hold: page changes are taken again, previous enabled
    /// above page 0 and next after a full page.
    void liberarTrocaPaginaAtendimentos();
    /// Probes the pages for the total, up to the 50-page bound.
    void descobrirTotalPaginas();
    /// Reloads page 0 with the filters, keeping a known total.
    void btnAtualizarClick();

    /// A click in the list: only the patient-name column (1) opens the row.
    void abrirTelaPacientePorClique(int linha, int coluna);
    /// Back to the list; it reloads only under a volume-state filter.
    void voltarDaTelaPaciente();
    void mostrarAbaPacienteDicom();
    void mostrarAbaPacienteChat();
    void mostrarCardsArquivosPacienteGrandes();
    void mostrarCardsArquivosPacientePequenos();
    /// Remembers a column width the user dragged (left button held) for the
    /// window's life; widths set by the program are not remembered.
    void colunaRedimensionadaPeloUsuario(int indice, int larguraAntiga, int larguraNova);

    // --- Downloading an appointment's files and opening its case ----------
public:
    /// Downloads what of `arquivos` is not here yet, six at a time, with the
    /// DICOM tab's progress bar and cancel button; refused while one runs.
    /// A cancel deletes the files this run finished; a success records each
    /// cloud folder's local folder in the volume register.
    void baixarArquivosPaciente(const QVector<SArquivoNuvem>& arquivos);
    /// Downloads `arquivo` and its companions unless all are here; whether
    /// `arquivo` is here afterwards.
    bool garantirArquivosLocais(const SArquivoNuvem& arquivo, const QVector<SArquivoNuvem>& companheiros);
    /// Asks whether to cancel the running download and cancels it on Yes;
    /// false without asking when none runs.
    bool confirmarCancelamentoDownload();
    bool downloadEmAndamento() const { return m_downloadRodando; }
    /// A left-button release on a folder card: the folder's case, downloaded
    /// when missing, opens in the main window ("img" in the file browser).
    void abrirPastaArquivos(const QString& pasta);
    void abrirConjuntoArquivos(const QVector<SArquivoNuvem>& arquivos);
    void abrirArquivosNoVisualizador(const QVector<SArquivoNuvem>& arquivos);
    void abrirArquivoOuBaixar(const SArquivoNuvem& arquivo, const QVector<SArquivoNuvem>& companheiros);
    void abrirArquivoNoVisualizador(const SArquivoNuvem& arquivo);
    void abrirPastaImagensLocal(const QString& pasta, const QVector<SArquivoNuvem>& arquivos);
    /// After `aberto` (a folder or a volume file) was handed to the main
    /// window: when the study it now shows is that one, its case record gets
    /// the appointment's sequence, clinic id and uid and is saved (a failed
    /// save is told), and its folder is recorded as cloud folder "00". An
    /// opening that was given up stamps nothing.
    void concluirAberturaCaso(const QString& aberto);
    /// The appointment whose case was last opened in the viewer.
    QString uidUltimoCasoAberto() const { return m_uidUltimoCasoAberto; }

    /// The thumbnail of the remote picture at `link`, `lado` pixels square
    /// with rounded corners: from memory, else from the disk cache
    /// ("cache/thumbnails/<SHA-1 of "link@lado">.png"), else downloaded (at
    /// most 8 MiB, from the storage service only), judged by its header
    /// (PNG, JPEG or BMP, at most 64 megapixels) and decoded at that size.
    /// Null when it cannot be had; a failure is remembered for the window's
    /// life and not asked again.
    QPixmap miniaturaRemota(const QString& link, int lado) { return m_miniaturas.miniatura(link, lado); }
    /// Whether the thumbnail is in memory or on disk already.
    bool miniaturaEmCache(const QString& link, int lado) const { return m_miniaturas.emCache(link, lado); }
    /// `origem` scaled to cover `lado` x `lado`, centred and cut to a
    /// rounded square of corner radius `raio`; null for a null source.
    static QPixmap arredondarMiniatura(const QPixmap& origem, int lado, int raio) {
        return MiniaturasNuvem::arredondar(origem, lado, raio);
    }

    /// The folder menu at the cursor: open or download the folder's case,
    /// by resolution where the folder has several, and run the choice.
    void mostrarMenuPastaArquivos(const QString& pasta);

public slots:
    void cancelarDownloadArquivosPaciente();

private:
    /// The progress bar and cancel button row of the DICOM tab.
    void montarBarraDownload(QWidget* pai, QVBoxLayout* layout);
    /// The entries of a folder other than "img": the open ones and the
    /// download ones bound to a file, the plain download entry (null when
    /// the folder has resolutions) and the companions of a bound file.
    struct EntradasMenuPasta {
        QHash<QAction*, SArquivoNuvem> abrir;
        QHash<QAction*, SArquivoNuvem> baixar;
        QAction* baixarTudo = nullptr;
        QVector<SArquivoNuvem> companheiros;
    };
    EntradasMenuPasta montarMenuResolucoes(class QMenu* menu, const QVector<SArquivoNuvem>& arquivos) const;
    /// The small dotted button at a card's top right that opens its menu.
    void adicionarBotaoMenuCard(QFrame* card, const QString& pasta, int larguraCard, bool grande);
    /// The local copies of every file, or an empty list when one is missing.
    QStringList copiasLocais(const QVector<SArquivoNuvem>& arquivos) const;

    ControleDownloadNuvem m_controleDownload;
    bool m_downloadRodando = false;
    QString m_uidUltimoCasoAberto;
    QProgressBar* m_barraDownload = nullptr;
    QPushButton* m_btnCancelarDownload = nullptr;
    // ---------------------------------------------------------------------

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    /// Starts `t` unless the window was given up.
    void iniciarTimer(QTimer* t);
    void criarRetaguarda();
    void montarTelaLogin();
    void montarTelaLista();
    void montarTelaSenha();
    void montarTelaPaciente();
    void montarMenu();
    void criarTimersESocketsWorkstation();
    void configurarColunasLista();
    /// Corrects the total from the page on screen (a short page is the
    /// last), then rebuilds the page buttons.
    void atualizarTotalPelaPaginaAtual();
    /// Probes from `proximaPaginaSondar` with at most `orcamento` pages;
    /// true when the budget ran out while more pages may follow.
    bool sondarPaginas(int geracao, int orcamento);
    void descobrirTotalPaginasAgora();
    /// The common end of a previous/next step and the start of the hold.
    void segurarTrocaPagina();
    void montarBarraPaginas();
    /// The list's toolbar (title, refresh, log out) and its filter bar
    /// (clinic, volume state, patient name), above the table.
    void montarBarraFerramentasLista(QWidget* tela, QVBoxLayout* layout);
    void montarBarraFiltros(QWidget* tela, QVBoxLayout* layout);
    /// The volume-state filter chose entry `indice`.
    void filtroEstadoVolumeMudou(int indice);
    /// The back end reloads page 0; then the paging starts again.
    void recarregarPaginaZero(bool manterTotalConhecido);
    void montarBarraTelaPaciente(QVBoxLayout* layout);
    void montarAbasTelaPaciente(QVBoxLayout* layout);
    /// The DICOM tab: the card-size buttons, the status line and the
    /// scrolled grid of folder cards.
    QWidget* montarAbaDicom(QWidget* pai);
    void aplicarEstiloBotoesTamanhoCards();
    /// `linkImagem`: the folder's first picture, shown as its thumbnail
    /// (the badge when empty or when no thumbnail can be had).
    QFrame* criarCardArquivoPaciente(const QString& pasta, int quantidade, qint64 total, const QString& dataTexto,
                                     const QString& badge, bool disponivel, const QString& linkImagem);
    /// The storage list of the appointment on screen (a GET without
    /// credentials); a failure shows in the files tab's status label.
    void carregarArquivosPaciente();
    /// The table holds a full page.
    bool paginaCheia() const;
    /// Discovery may run now (else it is put off to the end of a move).
    bool descobertaPermitida();
    /// A full page with the sign-in fields and filters still there.
    bool listaSondavel() const;
    void tentarFechamento();
    /// A close that gave up: nothing of this window may go on sending the
    /// credentials.
    void pararTrabalhoPeriodico();
    void registrarMovimento();
    bool mostrarTelaPacienteDoExameAberto();
    void concluirAberturaPendente();
    void enviarPendente();
    /// The one POST of this window's account requests.
    bool postarNuvem(const QString& caminho, const class QJsonObject& corpo, QString* resposta, QString* erro);

    QPointer<QWidget> m_dono;
    RetaguardaNuvem m_retaguarda;
    bool m_fundo = false;
    CBancoLocal m_bancoChat;
    CBancoLocal m_bancoVolumes;
    /// The thumbnails (MiniaturasNuvem.h).
    MiniaturasNuvem m_miniaturas;
    QStackedWidget* m_telas = nullptr;
    QWidget* m_telaLogin = nullptr;
    QWidget* m_telaLista = nullptr;
    QWidget* m_telaSenha = nullptr;
    QWidget* m_telaPaciente = nullptr;
    QLabel* m_fundoLogin = nullptr;
    QLabel* m_fundoLista = nullptr;
    QLabel* m_fundoPaciente = nullptr;
    QMenuBar* m_menu = nullptr;

    QPointer<QLineEdit> m_txtUsuario;
    QPointer<QLineEdit> m_txtSenha;
    QPointer<QComboBox> m_cmbClinica;
    QPointer<QComboBox> m_cmbProcessos;
    QPointer<QComboBox> m_cmbSituacao;
    QPointer<QLineEdit> m_txtNomePac;
    QPointer<QTableWidget> m_grdProcessos;
    QLineEdit* m_txtApp = nullptr;
    QPushButton* m_btnPageUp = nullptr;
    QPushButton* m_btnPageDown = nullptr;

    QLabel* m_erroLogin = nullptr;
    QPushButton* m_btnEntrar = nullptr;
    QCheckBox* m_lembrar = nullptr;
    QLineEdit* m_novaSenha = nullptr;
    QLineEdit* m_confirmaSenha = nullptr;
    QLabel* m_mensagemSenha = nullptr;
    QPushButton* m_btnConfirmar = nullptr;

    /// The account requests, the access id and what waits for a sign-in
    /// (SessaoWorkstation.h).
    class SessaoWorkstation* m_sessao = nullptr;
    bool m_paginacaoSuspensa = false;
    int m_ocupado = 0;
    bool m_fechamentoPendente = false;
    int m_tentativasFechamento = 0;
    /// A deferred close gave up: the window sends nothing more and closes
    /// once its last operation ends.
    bool m_abandonada = false;

    bool m_suspenso = false;
    bool m_pollEstavaAtivo = false;
    bool m_notificacoesEstavamAtivas = false;
    bool m_reconexaoEstavaAtiva = false;
    bool m_movendoPeloPrograma = false;
    QTimer* m_fimMovimento = nullptr;

    QTimer* m_timerPollChat = nullptr;
    QTimer* m_timerNotificacoes = nullptr;
    QTimer* m_timerReconexao = nullptr;
    QTimer* m_timerGravacao = nullptr;
    QList<int> m_largurasColunas;

    /// The list's paging (PaginacaoAtendimentos.h).
    PaginacaoAtendimentos m_paginacao;
    bool m_descobertaAdiada = false;
    QPointer<class QHBoxLayout> m_layoutPaginas;
    QComboBox* m_cmbEstadoVolume = nullptr;

    QString m_uidAtendimentoAtual;
    int m_idClinicaAtual = 0;
    int m_seqAtendAtual = -1;
    bool m_abrindoPaciente = false;
    bool m_buscandoAtendimentoDoCaso = false;
    QLabel* m_lblTituloPaciente = nullptr;
    QLabel* m_lblSubtituloPaciente = nullptr;
    QPushButton* m_btnAbaDicom = nullptr;
    QPushButton* m_btnAbaChat = nullptr;
    QLabel* m_badgeChat = nullptr;
    QStackedWidget* m_abasPaciente = nullptr;
    QLabel* m_lblStatusArquivos = nullptr;
    QVector<SArquivoNuvem> m_arquivosPaciente;
    QHash<QString, QString> m_pastaLocalArquivos;
    bool m_cardsGrandes = false;
    QPushButton* m_btnCardsPequenos = nullptr;
    QPushButton* m_btnCardsGrandes = nullptr;
    class QGridLayout* m_gradeCards = nullptr;

    // ---- The appointment's conversation, its socket and its poll ----
    /// The chat tab's least widgets (the chat page completes them).
    void montarAbaChatPaciente(QWidget* aba);
    /// Steps 3 to 8 of showing the Chat tab, after the tab switch.
    void concluirMostrarAbaChat();
    /// The chat's part of opening an appointment, before and after its uid
    /// is set.
    void sairDoAtendimentoChat();
    void entrarNoAtendimentoChat();
    /// Back to the list: the poll stops and its request is aborted.
    void pararChatNaVolta();
    /// Drops the poll in flight without a trace.
    void abortarPollChat();
    /// Sign-out's reset of the conversation and the access id.
    void reiniciarChatNoLogout();
    void concluirPollChatPaciente(const QString& uid, const QString& email, qint32 idAcesso, int geracao);
    void mostrarStatusChat(const QString& texto);
    void esconderStatusChat();
    void renderizarThreadChatPaciente();
    void renderizarThreadChatPacienteAdiado();
    void renderizarPainelPresencaChat();
    void rolarThreadChatPacienteParaFinal();
    qint64 maiorIdHeldChat() const;
    void criarSocketsChatENotificacoes();

    /// The conversation on screen (ConversaPaciente.h).
    ConversaPaciente m_conversa;
    bool m_carregandoUltimaPagina = false;
    bool m_recargaPendente = false;
    int m_geracaoConversa = 0;
    QList<QPair<qint32, QString>> m_usuariosOnlineChat;
    class QWebSocket* m_socketChatPaciente = nullptr;
    class QWebSocket* m_socketNotificacoes = nullptr;
    QPointer<QNetworkReply> m_respostaPollChat;
    bool m_pollPendente = false;
    QLabel* m_lblStatusChat = nullptr;
    QWidget* m_overlayChat = nullptr;
    QWidget* m_painelPresencaChat = nullptr;
    class QScrollArea* m_scrollThreadChat = nullptr;
    QPointer<QVBoxLayout> m_layoutThreadChat;
    // --- The chat page: the drawn thread, the composer, the presence panel.
public:
    /// At most this many message rows exist in the thread at any time; the
    /// held messages stay whole and scrolling draws the others in.
    static constexpr int kLinhasDesenhadasChat = 300;
    /// Rows drawn in at a time when the user scrolls near an edge.
    static constexpr int kLinhasPorPassoChat = 50;
    /// Width of a text bubble: its one-line width when it fits in `maximo`,
    /// else the widest wrapped line plus the padding; never below `minimo`.
    static int larguraBolhaChatPaciente(QLabel* rotulo, int maximo, int minimo, bool* cabeEmUmaLinha);
    void enviarMensagemChatPaciente();
    bool enviarTextoSimplesChatPaciente(const QString& texto, QString* erro);
    void definirEnviandoChatPaciente(bool enviando);
    void scrollThreadChatPacienteRangeAlterado(int minimo, int maximo);
    void scrollThreadChatPacienteValorAlterado(int valor);
    /// The user's 20 by 20 round avatar: from memory, the disk cache or the
    /// cloud (once per run; a failure is remembered as an empty image).
    QImage avatarChatPaciente(qint32 idUsuario);
    void carregarAvataresPendentesChatPaciente();

    // --- Attachments of the chat: the pending files and their uploads
    // (AnexosChatPaciente.h); the Attach menu and the chips are the window's.
    /// Files chosen in the dialog above this many bytes are refused.
    static constexpr qint64 kMaximoAnexoChat = AnexosChatPaciente::kMaximo;
    /// The files waiting to be sent, in the order they were added (the same
    /// file may be there twice).
    const QStringList& anexosPendentesChat() const;
    void mostrarMenuAnexarChatPaciente();
    void anexarArquivoChatPaciente();
    void anexarJanelasChatPaciente();
    void renderizarAnexosPendentesChatPaciente();
    bool enviarAnexosPendentesComoMensagemChatPaciente(const QString& texto, QString* erro);
    /// Posts `caminhos` streamed from disk as one multipart message, with
    /// `legenda` as its caption part when not empty. A file that does not
    /// open is left out (named in `naoAbertos`), the others keep their list
    /// positions in their part names. The time-out bounds the time without
    /// upload progress, not the whole upload; `barra` never moves back.
    bool enviarMultipartChatPaciente(const QString& endereco, const QStringList& caminhos, const QString& email,
                                     const QString& senha, const QString& legenda, QProgressBar* barra,
                                     QJsonObject* resposta, QString* erro, QStringList* naoAbertos = nullptr);
    static bool ehArquivoImagem(const QString& nome);

    // --- Pictures and files of the chat.
    /// A mouse release on a folder card (left button only), an attachment
    /// card, a position picture or a pending chip's remove badge: its action,
    /// queued; true when the object is one of those.
    bool tratarCliqueMidia(QObject* o, QEvent* e);
    /// The largest picture the viewer fetches.
    static constexpr qint64 kMaximoImagemChat = qint64(64) << 20;
    /// Appointment `uid`'s media folder, with its trailing "/": the download
    /// root, the uid made one safe name, "chat_midia".
    static QString pastaMidiaChat(const QString& uid);
    /// Whether the desktop would run the file rather than open it, judged by
    /// name and content: an execute bit, ELF programs and libraries, "#!"
    /// scripts, launchers, AppImages, Windows programs, Java archives.
    static bool ehArquivoExecutavel(const QString& caminho);
    /// The size a picture is shown at: its own, or scaled down to fit 85 %
    /// of the available area, keeping its aspect ratio.
    static QSize tamanhoVisualizadorImagem(const QSize& imagem, const QSize& disponivel);
    /// A picture opens in the viewer; another file opens from the media
    /// folder, downloaded there on its first click.
    void abrirAnexoChatPaciente(qint64 id);
    void baixarAnexoChatPaciente(const SAnexoChat& a, const QString& caminho);
    void visualizarImagemChatPaciente(const SAnexoChat& a);
    void montarVisualizadorImagemChat(class QDialog* d, const SAnexoChat& a, const QByteArray& bytes,
                                      const QPixmap& imagem);
    /// Saves the bytes as fetched where the user chooses.
    void salvarImagemChatComo(class QDialog* d, const SAnexoChat& a, const QByteArray& bytes);

    // --- The shared viewing position.
    /// True when a position may be sent: an appointment open, a study open
    /// in the viewer (else the warning), and, when the study seems to be
    /// another appointment's, the user said Yes.
    bool verificarVolumeParaPosicao();
    /// The attach menu's "Position": captures, uploads the picture and posts.
    void enviarPosicaoChatPaciente();
    /// The payload: `posicao`, `filtro3d` with filters, `solumbraAberto`
    /// with a main window, `imagemUrl` when the picture went up.
    QJsonObject montarPosicaoChatPaciente();
    bool enviarImagemPosicaoChat(const QString& endereco, const QString& caminho, const QString& email,
                                 const QString& senha, QString* link, QString* erro);
    /// The bubble's Apply: the received state in the receiver's open study.
    void aplicarPosicaoChatPaciente(const QString& texto);
    /// Saves the payload's filter into the study folder under the state's
    /// filter name and adds it to the study; false, writing nothing, for a
    /// name that is not one safe ".f3d"/".flt" name, a name the study has in
    /// any letter case, or point lists beyond the bound.
    bool instalarFiltroPosicaoChat(const QJsonObject& carga, const CPosicao& posicao);

    // --- Voice messages (the players and the recording: AudioChatPaciente.h).
    /// "%1:%2": whole minutes, then seconds of two digits; below 0 is 0.
    static QString formatarDuracaoAudio(qint64 milissegundos);
    /// The players of the voice messages drawn for the appointment on
    /// screen, by message id (only messages whose address may be played).
    const QHash<qint64, class QMediaPlayer*>& playersAudioChat() const;
    /// Stops every player and lets it go: opening an appointment.
    void pararPlayersAudio();
    /// The composer's microphone: records until Cancel or Send.
    void iniciarGravacaoAudioChatPaciente();
    void atualizarTempoGravacaoChatPaciente();
    void cancelarGravacaoChatPaciente();
    /// Ends the recording and uploads it; its file goes whatever the result.
    void enviarAudioChatPaciente();
    void definirModoGravacaoChatPaciente(bool gravando);
    /// The recording's file while one runs; empty otherwise.
    QString arquivoAudioChat() const;

private:
    /// The players and the recording (AudioChatPaciente.h).
    class AudioChatPaciente* m_audio = nullptr;
    QWidget* m_barraGravacaoChat = nullptr;
    QLabel* m_rotuloGravacaoChat = nullptr;
    class QDialog* criarDialogoProgressoChat(const QString& titulo, const QString& texto);
    QWidget* criarBolhaPosicaoChatPaciente(const SMensagemChat& m, QWidget* coluna);
    void adicionarImagemPosicaoChatPaciente(const SMensagemChat& m, QFrame* bolha, QVBoxLayout* l);
    void concluirPosicaoSolumbra(QWidget* dono, class QDialog* dialogo, const QString& filtro, bool pollParado);
    /// A local file to the desktop, or, for one it would run, its folder.
    void abrirArquivoLocalChat(const QString& caminho);
    QFrame* criarChipAnexoPendenteChatPaciente(const QString& caminho, int indice);
    QWidget* criarBolhaAnexoChatPaciente(const SMensagemChat& m, QWidget* coluna);
    QFrame* criarCardAnexoChatPaciente(const SAnexoChat& a, QWidget* pai, int largura);
    int larguraCardAnexoChatPaciente();
    void carregarMiniaturasPendentesChatPaciente();
    /// The pending files and what their last send left out.
    AnexosChatPaciente* m_anexos = nullptr;
    QWidget* m_barraAnexosPendentesChat = nullptr;
    QProgressBar* m_progressoEnvioChat = nullptr;
    QPushButton* m_btnAnexarChat = nullptr;
    QPushButton* m_btnMicrofoneChat = nullptr;
    int m_larguraCardAnexoChat = -1;
    struct MiniaturaPendenteChat {
        QPointer<QLabel> rotulo;
        QString link;
        int lado = 0;
    };
    QList<MiniaturaPendenteChat> m_miniaturasPendentesChat;

private:
    /// The composer at the foot of the chat page, added to `l`.
    void montarComposerChatPaciente(QWidget* aba, QVBoxLayout* l);
    /// Another conversation: its rows are drawn from its newest message.
    void reiniciarDesenhoChatPaciente();
    QWidget* criarLinhaMensagemChatPaciente(const SMensagemChat& m, QWidget* pai);
    QWidget* criarChipPresencaChatPaciente(const QPair<qint32, QString>& usuario, QWidget* pai);
    /// One drawn row and the message it shows, to leave unchanged rows be.
    struct LinhaDesenhadaChat {
        SMensagemChat mensagem;
        QPointer<QWidget> widget;
    };
    QList<LinhaDesenhadaChat> m_linhasDesenhadasChat;
    /// The drawn range of held messages, by id (ids order the conversation);
    /// 0 until the first render.
    qint64 m_idInicioDesenhoChat = 0;
    qint64 m_idFimDesenhoChat = 0;
    /// The range reaches the newest held message.
    bool m_desenhoAteFinalChat = true;
    /// The next render draws this many more rows above / below.
    int m_estenderAcimaChat = 0;
    int m_estenderAbaixoChat = 0;
    /// The row kept in place across a render that changed the rows above it.
    QPointer<QWidget> m_ancoraChat;
    int m_deslocamentoAncoraChat = 0;
    int m_renderizandoThreadChat = 0;
    QLabel* m_rotuloVazioChat = nullptr;
    QHash<qint32, QImage> m_cacheAvataresChat;
    QList<QPair<QPointer<QLabel>, qint32>> m_filaAvataresChat;
    QLineEdit* m_editMensagemChat = nullptr;
    QPushButton* m_btnEnviarChat = nullptr;
    // --- Uploads.
    /// The DICOM tab's "Upload DICOM..." button, made by montarAbaDicom.
    QPushButton* criarBotaoEnviarDicom(QWidget* pai);
    CEnvioArquivosNuvem* m_envio = nullptr;
    // --- New appointments.
    QPushButton* criarBotaoNovoAtendimento(QWidget* pai);
    /// The signed-in user's access id, fetched once per window; 0 when the
    /// cloud does not say.
    int acessoLogadoAtendimento(QString* erro);
    QPushButton* m_btnNovoAtendimento = nullptr;

    // --- Send to cloud.
    /// The toolbar's transfer label, bar and Cancel, hidden until a send.
    void montarTransferenciaToolbar(QWidget* barra, class QHBoxLayout* layout);
    void mostrarEnviandoParaCloud();
    void restaurarToolbarEnvio();
    QLabel* m_lblTransferencia = nullptr;
    QProgressBar* m_barraTransferencia = nullptr;
    QPushButton* m_btnCancelarTransferencia = nullptr;
};

/// The phone mask of the sign-up form: "(11) 91234-5678" for eleven digits,
/// "(11) 9123-4567" for ten, partial input as far as it goes; non-digits
/// dropped, digits past the eleventh cut.
QString formatarTelefone(const QString& texto);
