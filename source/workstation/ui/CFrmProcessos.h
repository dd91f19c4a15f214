#pragma once
// The work-order list window (object name "frmProcessos"): a clinic's
// appointments, one row each, with the patient, indication, dates, clinic,
// exams and the current and previous process, filtered by access profile,
// clinic, process type, state and patient name, twenty a page, from the
// cloud back end (app name "ozracloud" in any case) or from an older clinic
// server (any other app name, resolved by urlServidorImagens).
//
// It is opened by the main window's work-order button (then switched to
// send mode, `modoEnviar`), and driven hidden by the cloud workstation,
// which sets `modoOculto` and `exigirVolumeProcessado`, writes the filter
// fields it finds by object name and calls the slots and operations below.
// The object names of the controls, the grid's cells (text, and the data
// value under the status-tip role, 4), the public members and the order and
// signatures of the slots are therefore a contract: add, never rename.
//
// Controls by object name: txtApp, txtUsuario, txtSenha, cmbAcessos,
// btnSalvarUser, groupBox (hidden at first), btnOpcoes, cmbClinica,
// cmbProcessos, cmbSituacao, txtNomePac, btnLogin, btnPageUp (disabled at
// first), btnPageDown, grdProcessos (11 columns), grdDetalhes (5 columns,
// hidden at first), cmbSerieDicom, btnBaixarProcesso,
// chkAtualizacaoProcessoAutomatica, btnEnviar, btnReceber,
// btnImportarDicom, btnExplorar, btnFechar, widget_2, label_2, and the
// labels lblApp, lblUsuario, lblSenha, lblClinica, lblPesquisa_3,
// lblPesquisa_4, lblPesquisa. Buttons act on pressed, btnFechar on clicked.
//
// Requests: synchronous (web/RequisicaoHttp.h), waiting in a local event
// loop on the user-interface thread. A failed cloud request leaves the grid
// as it was and its text in `ultimoErro`, which this window does not show.
// While the cloud is not configured (urlBaseNuvem empty) nothing is sent
// and `ultimoErro` says so. No credential travels in an address (the older
// server's requests that carry one are POSTs with it in the body,
// web/CaminhosServidorClinica.h), and none reaches the log. The access hash
// lives in the credential storage, never in the settings file. Text from a
// server is shown as plain text.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <optional>

class CBancoLocal;
class IJanelaPrincipal;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QWidget;

class CFrmProcessos : public QMainWindow {
    Q_OBJECT
public:
    explicit CFrmProcessos(QWidget* parent = nullptr);
    ~CFrmProcessos() override;
    /// The form's sign-in saved into the profile chosen (never into "-",
    /// which chooses none) and into "Config". With `lembrar` (the cloud
    /// workstation's remember box, for the sign-in it drives hidden) the
    /// password is kept or removed as it says; else as each profile says.
    void salvarUsuario(std::optional<bool> lembrar);

    // --- members (a contract with the cloud workstation) ---------------------
    /// The main window the list works for; set by the creator right after
    /// construction (may stay null: no data store, no open case).
    IJanelaPrincipal* janelaPrincipal = nullptr;
    /// The error text of the last failed cloud request; emptied when a
    /// request series starts.
    QString ultimoErro;
    /// Volume-state filter of the cloud list: -1 all, 0 no volume, 2 on the
    /// server, 3 downloaded.
    int filtroVolume = -1;
    /// Set by the cloud workstation: refilled process and state filters go
    /// to "All".
    bool modoOculto = false;
    /// Set by the cloud workstation: strict volume check and its tool tips.
    bool exigirVolumeProcessado = false;
    /// Page cache of the volume-filtered list: where each list page starts
    /// (server page, row), the server pages fetched for the filter, the
    /// last list page once the data's end is known (else -1), and the
    /// filter key the cache belongs to.
    QList<QPair<int, int>> inicioPaginas;
    QMap<int, QJsonArray> paginasServidor;
    int ultimaPagina = -1;
    QString chaveFiltro;
    /// The older clinic server's base address ("erro" when unresolved).
    QString servidor;
    /// The current list page, from 0.
    int pagina = 0;
    /// The setting "ultimoProcesso" read at construction.
    int ultimoProcesso = 0;
    /// The access hash of the special app name (from the credential storage).
    QString hashAcesso;
    /// The credentials of the last successful clinic load.
    QString emailClinicas;
    QString senhaClinicas;

    // --- operations of the cloud workstation --------------------------------
    /// Re-applies the current access profile; 0 <= n < state entries selects
    /// state entry n (signals blocked; -1 keeps it); page 0; lists.
    void selecionarClinica(int n);
    /// `pagina` = n, then lists.
    void irParaPagina(int n);
    /// Loads the clinic filter from the cloud; success: `ultimoErro` empty.
    void carregarClinicasNuvem();
    /// The body of the cloud list requests for page `pagina`.
    QJsonObject montarFiltroLista(int pagina) const;
    /// The rows of page `pagina` of the list as the filters stand (-1 on
    /// failure).
    int contarItensPagina(int pagina);
    /// The work-order count of the filters; false on failure.
    bool consultarTotalProcessos(int* total);
    /// The volume state of a cloud row: bit 1 on the server, bit 0 local
    /// (0 none, 1 local only, 2 server only, 3 both). The local places are
    /// "<caminhoDicom>/<clinic>/<six-digit attendance>/<series>", the same
    /// under the cloud workstation's default DICOM folder, and the copies
    /// the account's local volumes cache records for the row's uid (when
    /// `cacheAberto`).
    int estadoVolume(const QJsonObject& linha, const CBancoLocal* cache, bool cacheAberto);
    /// The same with the local volumes cache of the account in txtUsuario.
    int estadoVolume(const QJsonObject& linha);
    /// Whether a local place holds a volume: it exists; with
    /// `exigirVolumeProcessado`, it is a folder holding a ".dquz" or ".dfx".
    bool temVolume(const QString& caminho) const;
    /// Whether the cloud's storage list of case `uid` names a file; asked
    /// once per uid and process after a success (a failure is not kept).
    bool volumeNoStorage(const QString& uid);
    /// One page of the plain server list (its answer text); false on failure
    /// with `ultimoErro`.
    bool buscarPaginaServidor(int pagina, QString* texto);
    /// List page `pagina` (twenty rows) of the rows whose volume state
    /// matches `filtroVolume`, walking at most 50 server pages; a page past
    /// the end is empty. False when a server page could not be fetched.
    bool obterPagina(int pagina, QJsonArray* linhas);
    /// The same as a JSON array text.
    bool obterPagina(int pagina, QString* texto);
    /// Builds list page `pagina`, whose start must be known, recording the
    /// next page's start or the end of the data.
    bool montarPaginaFiltrada(int pagina, QJsonArray* linhas);
    /// Forgets the page cache of the volume-filtered list.
    void limparCachePaginas();
    /// Asks whether to move the selected processes to state `situacao`
    /// (0 open, 1 completed, 2 in progress); true on Yes.
    bool confirmarSituacao(int situacao);
    /// The local case folder of a cloud row: "<caminhoDicom>/<clinic>/
    /// <six-digit attendance>/<series of cmbSerieDicom>".
    QString pastaCasoLocal(int clinica, int seqAtend) const;
    /// Fills the open case's record from the first selected row
    /// (attendance `n`, patient, indication, dates, sex, clinic, uid).
    void preencherRegistroCaso(int n);

public slots:
    void parseServidorSO();
    void btnLoginClick();
    void selecionaWeb(QModelIndex idx);
    void contextMenuProcessos(QPoint pt);
    void baixarProcesso();
    void desfazerBaixa();
    void iniciarProcesso();
    void realizarProcesso(int situacao, bool semPerguntar);
    void realizarProcesso(int situacao);
    void importarDICOM();
    void abrirImagensPaciente();
    void opcoes();
    void explorar();
    void btnBaixaProcessoClick();
    void abrirFSync();
    void fazDownload(int seqAtend, QString uid);
    void fazUpload(int seqAtend, QString uid);
    void sendfile(QString uid, QString numDicom, QString pasta, QList<QString*> arqs);
    void enviarVolume();
    void modoEnviar();
    virtual void mudaPagina();
    virtual void btnSalvarUserClick();
    void cmbProcessos_changed(int idx);
    void cmbSituacao_changed(int idx);
    void cmbAcessos_changed(int idx);
    void cmbClinica_changed(int idx);
    QTableWidgetItem* getColunaGrid(int c);
    QVariant getDataGrid(int r, int c);
    void criarItem(QString texto, QVariant dados, int r, int c);
    void listarGridDetalhes(QString data);
    void grdDetalhesCellClicked(int r, int c);
    void baixarProcessoSO(int idAtd, int processo, int situacao);
    bool baixarProcessoCloud(QString uid, int processo, int situacao);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void montarFormulario();
    void listar();
    void preencherGrid(const QString& texto);
    void carregarProcessos();
    void atualizarBotoesPagina();
    bool appNuvem() const;
    bool appHash() const;

    QWidget* m_central = nullptr;
    QGroupBox* m_grupo = nullptr;
    QLineEdit* m_app = nullptr;
    QLineEdit* m_usuario = nullptr;
    QLineEdit* m_senha = nullptr;
    QComboBox* m_acessos = nullptr;
    QComboBox* m_clinica = nullptr;
    QComboBox* m_processos = nullptr;
    QComboBox* m_situacao = nullptr;
    QComboBox* m_serie = nullptr;
    QLineEdit* m_nomePac = nullptr;
    QPushButton* m_login = nullptr;
    QPushButton* m_pageUp = nullptr;
    QPushButton* m_pageDown = nullptr;
    QPushButton* m_baixarProcesso = nullptr;
    QCheckBox* m_atualizacaoAutomatica = nullptr;
    QTableWidget* m_grid = nullptr;
    QTableWidget* m_detalhes = nullptr;
    QWidget* m_barra = nullptr;
    QLabel* m_logo = nullptr;
};
