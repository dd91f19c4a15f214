/*
 * Drives a list of patients and their processes on the cloud or on an older clinic server, chosen
 * by the app name in the form. A profile fills the sign-in fields, which load the clinics and
 * processes; those selections form the filter that listar sends, and preencherGrid turns the
 * answer into rows whose cells carry ids beside their text. State changes, sync, import and case
 * opening read those ids back from the selection. Filtering by volume state is done here, over
 * cached server pages. ultimoErro holds the reason when a cloud list or state change fails.
 */
#include "workstation/ui/CFrmProcessos.h"
#include "workstation/ui/CFrmProcessosImagens.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/CofreSenhas.h"
#include "app/GerenciadorArquivos.h"
#include "app/Log.h"
#include "app/PastaInicialAbrir.h"
#include "app/Traducao.h"
#include "app/ui/AbridoresJanelas.h"
#include "app/ui/Dialogos.h"
#include "app/ui/Janelas.h"
#include "cloud/CBancoLocal.h"
#include "cloud/PastasNuvem.h"
#include "platform/JsonExterno.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/CBuildPST.h"
#include "stores/ItemProcesso.h"
#include "stores/ListaRecentes.h"
#include "stores/RegistroCaso.h"
#include "web/AcessoNuvem.h"
#include "web/CaminhosServidorClinica.h"
#include "web/DownloadArquivo.h"
#include "web/LimitesRede.h"
#include "web/RequisicaoHttp.h"
#include "web/ServidorImagens.h"
#include "workstation/AberturaCaso.h"
#include "workstation/FerramentaSync.h"
#include "workstation/ProtocoloProcessos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cstring>
#include <optional>

namespace {

// Cells keep their raw value, such as an id or a uid, under this role beside the text shown.
// criarItem and listarGridDetalhes write it, getDataGrid and grdDetalhesCellClicked read it, so
// all four must agree on the role.
constexpr int kPapelDado = Qt::StatusTipRole;
// Must stay in lower case, because appNuvem lowers the typed name before comparing: "OzraCloud" in
// the field still selects the cloud.
const char kAppNuvem[] = "ozracloud";

// Asks textoIdioma to choose between two marker texts, so this answer follows the same language
// choice as the texts of the form.
bool portugues() {
    return textoIdioma(QStringLiteral("pt"), QStringLiteral("en")) == QLatin1String("pt");
}

/// A tool tip that Qt shows as the text it is, whatever markup it holds:
/// Qt takes a tool tip that looks like HTML for HTML.
QString dicaTexto(const QString& texto) {
    return texto.isEmpty() ? QString() : Qt::convertFromPlainText(texto, Qt::WhiteSpaceNormal);
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The object name is part of the behaviour: the constructor looks buttons up by it, and abrirFSync
// tells sending from receiving by the name of its sender. Renaming a button means changing those
// places too.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

void configurarGrade(QTableWidget* g) {
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows are selected because the actions work through selectedRows(), which lists a row
    // when all its cells are selected. Several rows may be selected at once: realizarProcesso
    // handles them all, the import only the first one listed.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setShowGrid(false);
}

/// The special app name of the older server that lists by access hash
/// (a setting; none when empty).
QString appHashConfigurado() {
    // Lowered here because appHash compares it with the lowered name from the form. An empty
    // setting switches that back end off.
    return configuracaoGlobal()->valor(QStringLiteral("AppHash")).trimmed().toLower();
}

/// The credential-storage entry of the access hash.
QString chaveHashAcesso() {
    return cofre::chaveCofre(configuracaoGlobal()->caminhoIni, QStringLiteral("Config"), QStringLiteral("hash"));
}

}  // namespace

// The order matters: montarFormulario creates the widgets that the translation, the findChild
// lookups and resizeEvent rely on, and the selectors are filled before their signals are
// connected. No profile is loaded and nothing is listed here; that starts with modoEnviar,
// selecionarClinica or a choice by the user.
CFrmProcessos::CFrmProcessos(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmProcessos"));
    montarFormulario();
    configuracaoGlobal()->traduzirTela(this);
    setWindowTitle(textoIdioma(QStringLiteral("OzraCloud - Pacientes"), QStringLiteral("OzraCloud - Patients")));
    resize(966, 768);

    m_nomePac->installEventFilter(this);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, &CFrmProcessos::contextMenuProcessos);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &CFrmProcessos::selecionaWeb);
    connect(m_detalhes, &QTableWidget::cellClicked, this, &CFrmProcessos::grdDetalhesCellClicked);
    // The action buttons are wired to pressed, not clicked. eventFilter and importarDICOM emit
    // pressed themselves to start the same action, so a change to clicked here would silence them.
    connect(m_login, &QPushButton::pressed, this, &CFrmProcessos::btnLoginClick);
    connect(m_pageUp, &QPushButton::pressed, this, &CFrmProcessos::mudaPagina);
    connect(m_pageDown, &QPushButton::pressed, this, &CFrmProcessos::mudaPagina);
    connect(findChild<QPushButton*>(QStringLiteral("btnOpcoes")), &QPushButton::pressed, this, &CFrmProcessos::opcoes);
    connect(findChild<QPushButton*>(QStringLiteral("btnSalvarUser")), &QPushButton::pressed, this,
            &CFrmProcessos::btnSalvarUserClick);
    connect(m_baixarProcesso, &QPushButton::pressed, this, &CFrmProcessos::btnBaixaProcessoClick);
    connect(findChild<QPushButton*>(QStringLiteral("btnEnviar")), &QPushButton::pressed, this,
            &CFrmProcessos::abrirFSync);
    connect(findChild<QPushButton*>(QStringLiteral("btnReceber")), &QPushButton::pressed, this,
            &CFrmProcessos::abrirFSync);
    connect(findChild<QPushButton*>(QStringLiteral("btnImportarDicom")), &QPushButton::pressed, this,
            &CFrmProcessos::importarDICOM);
    connect(findChild<QPushButton*>(QStringLiteral("btnExplorar")), &QPushButton::pressed, this,
            &CFrmProcessos::explorar);
    connect(findChild<QPushButton*>(QStringLiteral("btnFechar")), &QPushButton::clicked, this, &QWidget::close);

    // Read before any process list is loaded, because carregarProcessos uses it to select the
    // process chosen last time.
    ultimoProcesso = configuracaoGlobal()->valor(QStringLiteral("ultimoProcesso")).toInt();

    m_acessos->clear();
    m_acessos->addItem(QStringLiteral("-"));
    m_acessos->addItems(gruposLoginNuvem());
    // "Config" is the profile that salvarUsuario writes on each save, so it is the one offered
    // first; without it the selector stays on "-".
    const int config = m_acessos->findText(QStringLiteral("Config"));
    if (config >= 0) m_acessos->setCurrentIndex(config);

    m_serie->clear();
    // The text is for the user, the data is the series folder: entry 3 shows "Serie 03" and
    // carries "03", which becomes the last part of the local case path.
    for (int i = 0; i < 10; ++i)
        m_serie->addItem(textoIdioma(QStringLiteral("Serie 0%1"), QStringLiteral("Series 0%1")).arg(i),
                         QStringLiteral("0%1").arg(i));

    // Only now: the selections above load nothing.
    connect(m_processos, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbProcessos_changed);
    connect(m_situacao, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbSituacao_changed);
    connect(m_acessos, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbAcessos_changed);
    connect(m_clinica, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFrmProcessos::cmbClinica_changed);
}

CFrmProcessos::~CFrmProcessos() = default;

// Builds the whole form in code: sign-in group, filters, list, details and button bar. The group
// and the details start hidden; opcoes shows the former, listar the latter. Members are kept for
// widgets used often, and the others are found again by object name.
void CFrmProcessos::montarFormulario() {
    m_central = new QWidget(this);
    m_central->setObjectName(QStringLiteral("centralwidget"));
    setCentralWidget(m_central);
    auto* coluna = new QVBoxLayout(m_central);

    auto* topo = new QHBoxLayout;
    // The bundle has no logo picture: the label keeps its place, empty.
    m_logo = rotulo(m_central, "label_2", QString());
    topo->addWidget(m_logo);
    auto* opcoes = botao(m_central, "btnOpcoes", QStringLiteral("Opções||Options"));
    topo->addStretch();
    topo->addWidget(opcoes);
    coluna->addLayout(topo);

    m_grupo = new QGroupBox(QStringLiteral("Acesso"), m_central);
    m_grupo->setObjectName(QStringLiteral("groupBox"));
    auto* acesso = new QHBoxLayout(m_grupo);
    m_acessos = new QComboBox(m_grupo);
    m_acessos->setObjectName(QStringLiteral("cmbAcessos"));
    m_app = new QLineEdit(m_grupo);
    m_app->setObjectName(QStringLiteral("txtApp"));
    m_usuario = new QLineEdit(m_grupo);
    m_usuario->setObjectName(QStringLiteral("txtUsuario"));
    m_senha = new QLineEdit(m_grupo);
    m_senha->setObjectName(QStringLiteral("txtSenha"));
    m_senha->setEchoMode(QLineEdit::Password);
    acesso->addWidget(m_acessos);
    acesso->addWidget(rotulo(m_grupo, "lblApp", QStringLiteral("Nome App:")));
    acesso->addWidget(m_app);
    acesso->addWidget(rotulo(m_grupo, "lblUsuario", QStringLiteral("Usuário :||User:")));
    acesso->addWidget(m_usuario);
    acesso->addWidget(rotulo(m_grupo, "lblSenha", QStringLiteral("Senha :||Password:")));
    acesso->addWidget(m_senha);
    acesso->addWidget(botao(m_grupo, "btnSalvarUser", QStringLiteral("Salvar")));
    coluna->addWidget(m_grupo);
    m_grupo->hide();

    auto* filtros = new QHBoxLayout;
    m_clinica = new QComboBox(m_central);
    m_clinica->setObjectName(QStringLiteral("cmbClinica"));
    m_processos = new QComboBox(m_central);
    m_processos->setObjectName(QStringLiteral("cmbProcessos"));
    m_situacao = new QComboBox(m_central);
    m_situacao->setObjectName(QStringLiteral("cmbSituacao"));
    m_nomePac = new QLineEdit(m_central);
    m_nomePac->setObjectName(QStringLiteral("txtNomePac"));
    m_login = botao(m_central, "btnLogin", QStringLiteral("Pesquisar||Search"));
    filtros->addWidget(rotulo(m_central, "lblClinica", QStringLiteral("Clinica : ||Clinic :")));
    filtros->addWidget(m_clinica, 1);
    filtros->addWidget(rotulo(m_central, "lblPesquisa_3", QStringLiteral("Processo : ||Process : ")));
    filtros->addWidget(m_processos, 1);
    filtros->addWidget(rotulo(m_central, "lblPesquisa_4", QStringLiteral("Situação : ||Status: ")));
    filtros->addWidget(m_situacao, 1);
    filtros->addWidget(rotulo(m_central, "lblPesquisa", QStringLiteral("Paciente:||Patient:")));
    filtros->addWidget(m_nomePac, 2);
    filtros->addWidget(m_login);
    coluna->addLayout(filtros);

    m_grid = new QTableWidget(m_central);
    m_grid->setObjectName(QStringLiteral("grdProcessos"));
    configurarGrade(m_grid);
    coluna->addWidget(m_grid, 1);
    m_detalhes = new QTableWidget(m_central);
    m_detalhes->setObjectName(QStringLiteral("grdDetalhes"));
    configurarGrade(m_detalhes);
    m_detalhes->hide();
    coluna->addWidget(m_detalhes);

    m_barra = new QWidget(m_central);
    m_barra->setObjectName(QStringLiteral("widget_2"));
    auto* barra = new QHBoxLayout(m_barra);
    m_pageUp = botao(m_barra, "btnPageUp", QStringLiteral("Anterior||Previous"));
    m_pageUp->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    // The form starts on page 0, which has no page before it; atualizarBotoesPagina takes over
    // with the first list.
    m_pageUp->setEnabled(false);
    m_pageDown = botao(m_barra, "btnPageDown", QStringLiteral("Próximo||Next"));
    m_pageDown->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    m_serie = new QComboBox(m_barra);
    m_serie->setObjectName(QStringLiteral("cmbSerieDicom"));
    m_baixarProcesso = botao(m_barra, "btnBaixarProcesso", QStringLiteral("Baixar Processo||Mark as done!"));
    m_atualizacaoAutomatica = new QCheckBox(
        textoIdioma(QStringLiteral("Baixar processo ao enviar"), QStringLiteral("Download the process when sending")),
        m_barra);
    m_atualizacaoAutomatica->setObjectName(QStringLiteral("chkAtualizacaoProcessoAutomatica"));
    // On by default, so handing an open process to the cloud sync tool also changes its state; see
    // abrirFSync.
    m_atualizacaoAutomatica->setChecked(true);
    barra->addWidget(m_pageUp);
    barra->addWidget(m_pageDown);
    barra->addWidget(m_serie);
    barra->addWidget(m_baixarProcesso);
    barra->addWidget(m_atualizacaoAutomatica);
    barra->addStretch();
    barra->addWidget(botao(m_barra, "btnEnviar", QStringLiteral("Enviar||Send")));
    barra->addWidget(botao(m_barra, "btnReceber", QStringLiteral("Receber||Receive")));
    barra->addWidget(botao(m_barra, "btnImportarDicom", QStringLiteral("Importar||Import")));
    barra->addWidget(botao(m_barra, "btnExplorar", QStringLiteral("?")));
    barra->addWidget(botao(m_barra, "btnFechar", QStringLiteral("Fechar||Close")));
    coluna->addWidget(m_barra);
}

// --- back ends ---------------------------------------------------------------

bool CFrmProcessos::appNuvem() const {
    // Decides between the back ends throughout the class. The field is read on each call, so
    // editing the app name changes the server that the next action talks to.
    return m_app->text().toLower() == QLatin1String(kAppNuvem);
}

// The second of three cases: the cloud, the hash server named by the setting, and otherwise the
// login server. The emptiness test keeps an empty app field from matching an empty setting.
bool CFrmProcessos::appHash() const {
    const QString especial = appHashConfigurado();
    return !especial.isEmpty() && m_app->text().toLower() == especial;
}

namespace {
/// One cloud request with the work orders' time-out: a GET without a body,
/// a POST of JSON with one. Nothing is sent while no cloud is configured.
bool pedidoNuvem(const QString& url, const std::optional<QByteArray>& corpo, QString* resposta, QString* erro) {
    if (url.isEmpty()) {
        if (erro) *erro = textoNuvemNaoConfigurada();
        return false;
    }
    // The presence of corpo picks the content type: std::nullopt sends none, while an empty
    // QByteArray still counts as a JSON body. resposta may be null, as baixarProcessoCloud passes
    // it.
    return requisicaoSincrona(url, corpo ? QStringLiteral("application/json") : QString(), corpo, resposta, erro,
                              temposRede().processosNuvemMs.load());
}

/// One request of the older server (requisicaoGet's time-out): the answer,
/// or an empty text on failure.
QString pedidoServidorClinica(const PedidoServidorClinica& p) {
    // Errors are not handed on from here, so an older server's failure looks to the caller like an
    // empty text, which preencherGrid then judges.
    return executarRequisicao(p.url, p.corpo ? QStringLiteral("application/json") : QString(), p.corpo, true);
}
}  // namespace

// Collects the filter from the form as it stands. An empty selector has to give -1, the id of
// "all": its currentData() is invalid and toInt() would make it 0, which as a status means open
// and would hide the other processes.
QJsonObject CFrmProcessos::montarFiltroLista(int p) const {
    FiltroListaProcessos f;
    f.email = m_usuario->text();
    f.senha = m_senha->text();
    f.pagina = p;
    f.clinica = m_clinica->currentIndex() >= 0 ? m_clinica->currentData().toInt() : -1;
    f.processo = m_processos->currentIndex() >= 0 ? m_processos->currentData().toInt() : -1;
    f.tipo = m_situacao->currentIndex() >= 0 ? m_situacao->currentData().toInt() : -1;
    f.nomePaciente = m_nomePac->text();
    return objetoFiltroLista(f);
}

namespace {
// Reads back the object montarFiltroLista made, so its keys must match those of objetoFiltroLista.
// A missing number becomes 0 here, not -1, and would narrow the filter instead of opening it.
FiltroListaProcessos filtroDe(const QJsonObject& o) {
    FiltroListaProcessos f;
    f.email = o.value(QStringLiteral("email")).toString();
    f.senha = o.value(QStringLiteral("senha")).toString();
    f.pagina = o.value(QStringLiteral("pagina")).toInt();
    f.clinica = o.value(QStringLiteral("clinica")).toInt();
    f.processo = o.value(QStringLiteral("processo")).toInt();
    f.tipo = o.value(QStringLiteral("tipo")).toInt();
    f.nomePaciente = o.value(QStringLiteral("nomePaciente")).toString();
    return f;
}
}  // namespace

// Fetches page p, counted from 0, with the current filter. On failure it returns false, puts the
// reason in ultimoErro and leaves texto untouched; on success texto holds the raw answer, which is
// known to be a list.
bool CFrmProcessos::buscarPaginaServidor(int p, QString* texto) {
    QString resposta, erro;
    if (!pedidoNuvem(urlListaProcessosNuvem(), corpoFiltroLista(filtroDe(montarFiltroLista(p))), &resposta, &erro)) {
        ultimoErro = erro;
        return false;
    }
    // A page that is no list (a cut or foreign answer, a redirect's empty
    // body) is an error for the caller, not an empty page.
    bool lista = false;
    lerLinhasProcessos(resposta, &lista);
    if (!lista) {
        ultimoErro = textoRespostaIlegivel();
        return false;
    }
    if (texto) *texto = resposta;
    return true;
}

// Sends the same filter as the list, so the total belongs to the selections now in the form; the
// page in it is fixed at 0. False can also mean an answer without a readable total, and ultimoErro
// is then empty.
bool CFrmProcessos::consultarTotalProcessos(int* total) {
    ultimoErro.clear();
    QString resposta, erro;
    if (!pedidoNuvem(urlTotalProcessosNuvem(), corpoFiltroLista(filtroDe(montarFiltroLista(0))), &resposta, &erro)) {
        ultimoErro = erro;
        return false;
    }
    return lerTotalProcessos(resposta, total);
}

// Tells failure from emptiness: -1 when the page could not be built, 0 when it has no rows or lies
// past the last one. The count is of rows after the volume filter, not of rows the server sent.
int CFrmProcessos::contarItensPagina(int p) {
    QJsonArray linhas;
    if (!obterPagina(p, &linhas)) return -1;
    return linhas.size();
}

// --- volume state and the volume-filtered pages --------------------------------

namespace {

// Bounds the search for matching rows: a rare volume state could otherwise walk through the whole
// list of the server. Pages 0 to 49 are read and the data is taken to end there.
constexpr int kMaxPaginasServidor = 50;

/// The local volumes cache of the account `conta` (none when blank).
bool abrirCacheVolumes(CBancoLocal& cache, const QString& conta) {
    // The cache belongs to one account, so without a user name it stays closed. Callers pass the
    // result on to estadoVolume, which then skips the recorded copies.
    return !conta.trimmed().isEmpty() && cache.abrirConta(conta);
}

QString pastaCacheVolumes() {
    return caminhoDados(QStringLiteral("cache/volumes/"));
}

/// The storage check of each case uid (lower case), for the whole process:
/// a case uploaded after its first check keeps its first answer.
QMap<QString, bool>& cacheStorage() {
    static QMap<QString, bool> cache;
    return cache;
}

}  // namespace

// Works at two levels of strictness. Normally it is enough that the path exists; with
// exigirVolumeProcessado it must be a folder whose .dquz and .dfx files, hidden ones included,
// satisfy contemVolumeProcessado.
bool CFrmProcessos::temVolume(const QString& caminho) const {
    const QFileInfo info(caminho);
    if (!exigirVolumeProcessado) return info.exists();
    if (!info.isDir()) return false;
    return contemVolumeProcessado(
        QDir(caminho).entryList({QStringLiteral("*.dquz"), QStringLiteral("*.dfx")}, QDir::Files | QDir::Hidden));
}

bool CFrmProcessos::volumeNoStorage(const QString& uid) {
    // The lowered uid is the key only; the request carries the uid as given. Two spellings of one
    // uid therefore share an answer and cost one request.
    const QString chave = uid.toLower();
    auto& cache = cacheStorage();
    const auto achado = cache.constFind(chave);
    if (achado != cache.constEnd()) return achado.value();
    QString resposta, erro;
    // A failed check is no answer: the next call asks again.
    if (!pedidoNuvem(urlStorageNuvem(uid), std::nullopt, &resposta, &erro)) return false;
    const bool tem = storageTemArquivos(resposta);
    // Both answers are stored, so a case found without files is not asked about again while the
    // program runs.
    cache.insert(chave, tem);
    return tem;
}

// Returns where the volume of a row is: 0 nowhere, 1 only on this computer, 2 only on the server,
// 3 in both places. The local search comes first, and the storage is asked only when its answer
// can change the result. cache may be null or closed; the recorded copies are then left out.
int CFrmProcessos::estadoVolume(const QJsonObject& linha, const CBancoLocal* cache, bool cacheAberto) {
    const int seq = linha.value(QStringLiteral("SeqAtend")).toInt();
    const int clinica = linha.value(QStringLiteral("IdClinica")).toInt();
    const QString uid = linha.value(QStringLiteral("Uid")).toString();
    // Only an explicit null says nothing was uploaded.
    const bool semUpload = linha.value(QStringLiteral("DataUpload")).isNull();
    // Clinic 7, attendance 123 and series "00" give "7/000123/00". The layout must match
    // pastaCasoLocal, or cases imported by this form would not be found again.
    const QString relativo = QStringLiteral("%1/%2/%3")
                                 .arg(clinica)
                                 .arg(seq, 6, 10, QLatin1Char('0'))
                                 .arg(m_serie->currentData().toString());
    bool local = temVolume(configuracaoGlobal()->caminhoDicom + QLatin1Char('/') + relativo);
    // The configured DICOM folder is tried first and the default one second, so cases stored under
    // the default are still found after the setting changes.
    if (!local) local = temVolume(QDir::cleanPath(pastaDicomPadrao()) + QLatin1Char('/') + relativo);
    if (!local && cacheAberto && cache && !uid.isEmpty()) {
        const QMap<QString, QString> copias = cache->caminhoVolume(uid);
        for (const QString& c : copias) {
            if (c.isEmpty()) continue;
            if (temVolume(c)) {
                local = true;
                break;
            }
        }
    }
    // Without a local copy the upload date alone decides, and no request is made for the row.
    if (!local) return semUpload ? 0 : 2;
    bool servidorTem = !semUpload;
    // A row may lack an upload date although its files are in the storage. The strict mode asks
    // the storage, for local volumes only: a null date, a local volume and files in the storage
    // give 3 instead of 1.
    if (!servidorTem && exigirVolumeProcessado && !uid.isEmpty()) servidorTem = volumeNoStorage(uid);
    return servidorTem ? 3 : 1;
}

// For a single row: opens the account's cache for this one call. Loops over rows open it once and
// use the other overload.
int CFrmProcessos::estadoVolume(const QJsonObject& linha) {
    CBancoLocal cache(pastaCacheVolumes());
    const bool aberto = abrirCacheVolumes(cache, m_usuario->text());
    return estadoVolume(linha, &cache, aberto);
}

// Returns filtered page p, which does not line up with a server page because rows of other states
// are dropped. inicioPaginas[k] holds the server page and row where filtered page k starts, so a
// page can be built once the pages before it have been. A page past the end, or a negative one,
// gives an empty list and true; false means a request failed.
bool CFrmProcessos::obterPagina(int p, QJsonArray* linhas) {
    // Holds each selection the cached rows or their states depend on. The series belongs in it
    // because estadoVolume looks in the folder of the chosen series.
    const QString chave = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                              .arg(m_usuario->text())
                              .arg(m_clinica->currentData().toInt())
                              .arg(m_processos->currentData().toInt())
                              .arg(m_situacao->currentData().toInt())
                              .arg(m_nomePac->text())
                              .arg(filtroVolume)
                              .arg(m_serie->currentData().toString());
    if (chave != chaveFiltro) {
        // limparCachePaginas clears chaveFiltro as well, so the new key has to be stored after it.
        limparCachePaginas();
        chaveFiltro = chave;
    }
    if (inicioPaginas.isEmpty()) inicioPaginas.append({0, 0});
    if (linhas) *linhas = QJsonArray();
    if (p < 0) return true;
    for (;;) {
        if (ultimaPagina >= 0 && p > ultimaPagina) return true;
        if (p < inicioPaginas.size()) return montarPaginaFiltrada(p, linhas);
        // Builds the last page whose start is known, just to learn where the next one starts.
        // Asking for page 2 with only page 0 known builds 0, then 1, and then returns 2. Each
        // round adds a start, sets ultimaPagina or fails, so the loop ends.
        if (!montarPaginaFiltrada(inicioPaginas.size() - 1, nullptr)) return false;
    }
}

// Writes the rows back as JSON text, so that listar can give preencherGrid a filtered page in the
// same form as a server answer.
bool CFrmProcessos::obterPagina(int p, QString* texto) {
    QJsonArray linhas;
    if (!obterPagina(p, &linhas)) return false;
    if (texto) *texto = QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact));
    return true;
}

// Fills one filtered page from its recorded start, fetching server pages as it needs them. The
// start must be known already, otherwise it returns false. If a request fails nothing is recorded
// for this page, but the server pages fetched so far stay cached and a second try goes on from
// them.
bool CFrmProcessos::montarPaginaFiltrada(int p, QJsonArray* linhas) {
    if (p < 0 || p >= inicioPaginas.size()) return false;
    CBancoLocal cache(pastaCacheVolumes());
    const bool cacheAberto = abrirCacheVolumes(cache, m_usuario->text());
    QJsonArray resultado;
    int i = inicioPaginas[p].first;
    int j = inicioPaginas[p].second;
    bool fim = false;
    while (resultado.size() < kLinhasPorPaginaProcessos) {
        if (i >= kMaxPaginasServidor) {
            fim = true;
            break;
        }
        auto pagina = paginasServidor.constFind(i);
        if (pagina == paginasServidor.constEnd()) {
            QString texto;
            if (!buscarPaginaServidor(i, &texto)) return false;
            // An unparsable page counts as empty, which also ends the data.
            const QJsonDocument doc = ozra::plataforma::lerJson(texto.toUtf8());
            pagina = paginasServidor.insert(i, doc.isArray() ? doc.array() : QJsonArray());
        }
        const QJsonArray& dados = pagina.value();
        while (j < dados.size() && resultado.size() < kLinhasPorPaginaProcessos) {
            int s = estadoVolume(dados.at(j).toObject(), &cache, cacheAberto);
            // A volume only on this computer counts as 0, so filter value 0 finds the rows without
            // a server copy whether or not a local one exists.
            if (s == 1) s = 0;
            if (s == filtroVolume) resultado.append(dados.at(j));
            ++j;
        }
        // This test comes before the one for the end of the data. If the page fills up exactly
        // with the last row, its successor is still recorded, and that one turns out empty and
        // becomes the last page.
        if (resultado.size() >= kLinhasPorPaginaProcessos) break;
        // A server page shorter than the page size is the last one, so no request is spent on the
        // next.
        if (dados.size() < kLinhasPorPaginaProcessos) {
            fim = true;
            break;
        }
        ++i;
        j = 0;
    }
    if (fim)
        ultimaPagina = p;
    else if (inicioPaginas.size() == p + 1)
        inicioPaginas.append({i, j});
    if (linhas) *linhas = resultado;
    return true;
}

// Forgets the pages, their starts, the known end and the key together, since they describe one
// filter. The next obterPagina begins again at server page 0.
void CFrmProcessos::limparCachePaginas() {
    inicioPaginas.clear();
    paginasServidor.clear();
    ultimaPagina = -1;
    chaveFiltro.clear();
}

// --- access profiles and filters --------------------------------------------

void CFrmProcessos::cmbAcessos_changed(int) {
    // The cloud workstation's hidden back end: its sign-in fields hold the
    // account the workstation signed in, which the stored profile must not
    // replace (a sign-in not remembered left no password there, and every
    // later request would go without one).
    const bool contaDaWorkstation = modoOculto && !m_usuario->text().isEmpty() && !m_senha->text().isEmpty();
    if (!contaDaWorkstation) {
        CLoginNuvem perfil(m_acessos->currentText());
        m_app->setText(perfil.app);
        m_usuario->setText(perfil.usuario);
        m_senha->setText(perfil.senha);
    }
    // A cloud profile without a user name falls back to the profile "Ozra Cloud", which may in
    // turn change the app name; that is why appNuvem is asked again below.
    if (m_usuario->text().isEmpty() && appNuvem()) {
        CLoginNuvem perfil(QStringLiteral("Ozra Cloud"));
        m_app->setText(perfil.app);
        m_usuario->setText(perfil.usuario);
        m_senha->setText(perfil.senha);
    }
    if (appNuvem()) {
        // The clinics are loaded once per account. emailClinicas is set only after a readable
        // list, so a first load that failed is tried again here.
        if (emailClinicas.isEmpty() || emailClinicas != m_usuario->text() || senhaClinicas != m_senha->text())
            carregarClinicasNuvem();
        carregarProcessos();
    } else {
        parseServidorSO();
    }
}

// Looks up the address of the clinic server from the app name before the processes are loaded,
// because their request is built on servidor.
void CFrmProcessos::parseServidorSO() {
    servidor = urlServidorImagens(m_app->text());
    // An unknown app name comes back as the text "erro", so a test for an empty address would miss
    // it.
    if (servidor == QLatin1String("erro"))
        avisoTraduzido(
            textoIdioma(QStringLiteral("O nome do app não foi localizado!"), QStringLiteral("App name not found!")),
            QStringLiteral("ltr.appnotfound"), QString());
    carregarProcessos();
}

void CFrmProcessos::carregarClinicasNuvem() {
    ultimoErro.clear();
    // Filling the selector would otherwise fire cmbClinica_changed, which loads the processes and
    // lists while the selector is half filled.
    const QSignalBlocker bloqueio(m_clinica);
    m_clinica->clear();
    QString resposta, erro;
    if (!pedidoNuvem(urlClinicasNuvem(), corpoCredenciaisNuvem(m_usuario->text(), m_senha->text()), &resposta, &erro)) {
        ultimoErro = erro;
        return;
    }
    // The clinic list is the cloud workstation's credential test: an answer
    // that is no list (an HTML page, a cut body, a redirect's empty body)
    // must not pass for a sign-in.
    bool lista = false;
    lerLinhasProcessos(resposta, &lista);
    if (!lista) {
        ultimoErro = textoRespostaIlegivel();
        return;
    }
    // Remembered only once the answer has proved to be a list, which makes the pair a mark of
    // credentials the server accepted.
    emailClinicas = m_usuario->text();
    senhaClinicas = m_senha->text();
    for (const EntradaIdNome& c : lerListaIdNome(resposta)) m_clinica->addItem(c.nome, c.id);
    // The entry for all clinics is put in front after the real ones and carries -1, the value that
    // montarFiltroLista also sends for an empty selector.
    m_clinica->insertItem(0, QStringLiteral("Todos"), -1);
    m_clinica->setCurrentIndex(0);
}

// Refills the status and process selectors. Both are blocked meanwhile, so nothing is listed from
// here: the caller sets the page and calls listar itself. Earlier selections are lost, which is
// why callers that want a certain status set it afterwards.
void CFrmProcessos::carregarProcessos() {
    const QSignalBlocker b1(m_situacao);
    const QSignalBlocker b2(m_processos);
    m_situacao->clear();
    m_processos->clear();
    // The order is fixed. The data is the state the server knows (0 open, 1 completed, 2 in
    // progress), the index is one higher, and listar, contextMenuProcessos and
    // btnBaixaProcessoClick compare indexes. "In progress", for example, is index 3 with data 2.
    m_situacao->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    m_situacao->addItem(textoIdioma(QStringLiteral("Em Aberto"), QStringLiteral("Open")), 0);
    m_situacao->addItem(textoIdioma(QString::fromUtf8("Concluídos"), QStringLiteral("Completed")), 1);
    m_situacao->addItem(textoIdioma(QStringLiteral("Em Andamento"), QStringLiteral("In Progress")), 2);
    m_situacao->setCurrentIndex(1);

    const int clinica = m_clinica->currentIndex() >= 0 ? m_clinica->currentData().toInt() : 0;
    CBuildPST* dados = janelaPrincipal ? janelaPrincipal->dados() : nullptr;
    QList<ItemProcesso> local;
    // The list belongs to the main window's data and outlives this call. Without a main window a
    // local, empty list takes its place and is fetched each time.
    QList<ItemProcesso>* lista = dados ? dados->listaProcessos() : &local;
    // The clinic stored in the first entry says which clinic the list was loaded for. An empty
    // list matches none, so a clinic without processes is asked about on each call.
    if (lista->isEmpty() || lista->first().codigo != clinica) {
        QString resposta;
        if (appNuvem()) {
            QString erro;
            if (!pedidoNuvem(urlTiposProcessoNuvem(clinica), std::nullopt, &resposta, &erro)) {
                ultimoErro = erro;
                resposta.clear();
            }
        } else {
            resposta = requisicaoGet(caminhoListaProcessosServidorClinica(servidor));
        }
        lista->clear();
        for (const EntradaIdNome& e : lerListaIdNome(resposta))
            CBuildPST::adicionarProcesso(lista, e.id, e.nome, clinica);
    }
    m_processos->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    for (const ItemProcesso& p : *lista) m_processos->addItem(p.nome, p.id);
    // The saved process is searched by id, as its position differs between clinics. A saved -1
    // ("all"), or a process this clinic does not have, ends at entry 0.
    const int escolhido = ultimoProcesso > 0 ? m_processos->findData(ultimoProcesso) : -1;
    m_processos->setCurrentIndex(escolhido > 0 ? escolhido : 0);
    // A hidden window has no selectors a user could see, so it starts with no narrowing by process
    // or status.
    if (modoOculto) {
        m_processos->setCurrentIndex(0);
        m_situacao->setCurrentIndex(0);
    }
}

// The processes depend on the clinic and are loaded first. Their selectors are blocked while they
// fill, so the change leads to a single listing.
void CFrmProcessos::cmbClinica_changed(int) {
    carregarProcessos();
    pagina = 0;
    listar();
}

// Saves the choice before listing. The id is stored rather than the index, with "-1" for all
// processes; the status is stored as an index, which is what modoEnviar reads back.
void CFrmProcessos::cmbProcessos_changed(int idx) {
    configuracaoGlobal()->gravarValor(QStringLiteral("ultimoProcesso"), m_processos->itemData(idx).toString(), true);
    configuracaoGlobal()->gravarValor(QStringLiteral("ultimaSituacao"), QString::number(m_situacao->currentIndex()),
                                      true);
    pagina = 0;
    listar();
}

void CFrmProcessos::cmbSituacao_changed(int) {
    configuracaoGlobal()->gravarValor(QStringLiteral("ultimaSituacao"), QString::number(m_situacao->currentIndex()),
                                      true);
    // A page number means something under one filter only: page 4 of all patients may lie past the
    // end of the open ones.
    pagina = 0;
    listar();
}

void CFrmProcessos::btnLoginClick() {
    pagina = 0;
    listar();
}

// Tells the two buttons apart by sender(), so a direct call from code just lists the same page
// again. There is no lower limit here; the button for the previous page is disabled on page 0.
void CFrmProcessos::mudaPagina() {
    if (sender() == m_pageUp) --pagina;
    if (sender() == m_pageDown) ++pagina;
    listar();
}

// Loads the profile, then selects status index n, not a clinic. The order is needed because
// loading the profile ends in carregarProcessos, which resets the status. An n out of range keeps
// the status set there.
void CFrmProcessos::selecionarClinica(int n) {
    cmbAcessos_changed(m_acessos->currentIndex());
    if (n >= 0 && n < m_situacao->count()) {
        const QSignalBlocker b(m_situacao);
        m_situacao->setCurrentIndex(n);
    }
    pagina = 0;
    listar();
}

// Takes n as it comes, counted from 0 and not checked against a last page.
void CFrmProcessos::irParaPagina(int n) {
    pagina = n;
    listar();
}

// --- the list ------------------------------------------------------------------

void CFrmProcessos::listar() {
    // An index, not the state: 1 is open, 2 completed, 3 in progress. The button offers to take
    // the completion back for completed processes and to complete the others; on "all" its text
    // stays as it was.
    const int situacao = m_situacao->currentIndex();
    if (situacao == 2) {
        m_baixarProcesso->setText(textoIdioma(QStringLiteral("Reverter baixa"), QStringLiteral("Undo download")));
    } else if (situacao == 1 || situacao == 3) {
        m_baixarProcesso->setText(textoIdioma(QStringLiteral("Baixar Processo"), QStringLiteral("Download Process")));
    }
    if (situacao >= 1)
        m_atualizacaoAutomatica->setText(
            textoIdioma(QStringLiteral("Baixar processo ao enviar"), QStringLiteral("Download process on upload")));
    // A state change from the bar needs one process and one status selected, since under "all" the
    // rows may be in different states and one button cannot serve them.
    const bool escolhidos = m_processos->currentIndex() > 0 && situacao > 0;
    m_baixarProcesso->setEnabled(escolhidos);
    m_atualizacaoAutomatica->setEnabled(escolhidos);

    if (appNuvem()) {
        ultimoErro.clear();
        QString texto;
        // A filter of 0 or more goes through the pages built here; a negative one shows the
        // server's own pages. Either way a failure returns with the old list still shown and the
        // reason in ultimoErro.
        if (filtroVolume >= 0) {
            // Listing the first page is the refresh: it drops the cache and asks the server anew,
            // while paging onward reuses what was fetched.
            if (pagina == 0) limparCachePaginas();
            if (!obterPagina(pagina, &texto)) return;
        } else if (!buscarPaginaServidor(pagina, &texto)) {
            return;
        }
        preencherGrid(texto);
        // A search by name that hits exactly one patient also shows that patient's processes,
        // taken from the same answer without another request.
        if (m_grid->rowCount() == 1 && !m_nomePac->text().isEmpty()) {
            listarGridDetalhes(texto);
            m_detalhes->show();
        } else {
            m_detalhes->hide();
        }
        return;
    }

    const int processo = m_processos->currentData().toInt();
    const int estado = m_situacao->currentData().toInt();
    if (appHash()) {
        // Read from the credential storage at each listing, so a hash saved in the meantime takes
        // effect at once. The text "---" counts as no hash.
        const std::optional<QString> hash = cofre::ler(chaveHashAcesso());
        hashAcesso = hash.value_or(QString());
        if (hashAcesso.isEmpty() || hashAcesso == QLatin1String("---")) {
            // Nothing is asked without a hash: the server would list nothing.
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("O hash de acesso deste servidor não está configurado."),
                                     QStringLiteral("The access hash of this server is not configured.")));
            atualizarBotoesPagina();
            return;
        }
        // This request carries no page number, unlike the login one below.
        preencherGrid(pedidoServidorClinica(
            pedidoListaProcessoPorHash(servidor, hashAcesso, processo, estado, m_nomePac->text())));
        return;
    }
    preencherGrid(pedidoServidorClinica(pedidoListaProcessosAtendimento(servidor, m_usuario->text(), m_senha->text(),
                                                                        pagina, processo, estado, m_nomePac->text())));
}

// Judges by the rows shown: 20 or more enable the next page, 19 or fewer disable it. An empty page
// past the end thus offers only the way back.
void CFrmProcessos::atualizarBotoesPagina() {
    m_pageUp->setEnabled(pagina > 0);
    m_pageDown->setEnabled(m_grid->rowCount() > 19);
}

// Shows a list answer as rows. An answer that is no list leaves the rows as they are and refreshes
// the page buttons only, so a failed request does not empty the form.
void CFrmProcessos::preencherGrid(const QString& texto) {
    bool lista = false;
    const QList<QJsonObject> linhas = lerLinhasProcessos(texto, &lista);
    if (lista) {
        const bool pt = portugues();
        m_grid->clear();
        m_grid->setRowCount(linhas.size());
        m_grid->setColumnCount(11);
        m_grid->setHorizontalHeaderLabels(
            {textoIdioma(QString::fromUtf8("Código"), QStringLiteral("Code")),
             configuracaoGlobal()->traduzir(QStringLiteral("Paciente"), QStringLiteral("ltrNome"), QString()),
             textoIdioma(QString::fromUtf8("Indicação"), QStringLiteral("Indication")),
             textoIdioma(QStringLiteral("Data Atend."), QStringLiteral("Visit Date")),
             textoIdioma(QStringLiteral("Data Nasc"), QStringLiteral("Birth Date")),
             textoIdioma(QStringLiteral("Sexo"), QStringLiteral("Sex")),
             textoIdioma(QString::fromUtf8("Clínica"), QStringLiteral("Clinic")),
             textoIdioma(QStringLiteral("Exames"), QStringLiteral("Exams")),
             textoIdioma(QStringLiteral("Atual"), QStringLiteral("Current")),
             textoIdioma(QStringLiteral("Anterior"), QStringLiteral("Previous")), QStringLiteral("---")});
        const int larguras[] = {80, 320, 340, 180, 180, 100, 240, 240, 240, 240, 100};
        for (int c = 0; c < 11; ++c) m_grid->setColumnWidth(c, larguras[c]);
        OpcoesLinhaProcesso op;
        op.formatoDataHora = configuracaoGlobal()->formatoDataHora;
        op.portugues = pt;
        op.processoFiltro = m_processos->currentData().toInt();
        // Opened once for all rows; the one-argument estadoVolume would open the cache again for
        // each.
        CBancoLocal cache(pastaCacheVolumes());
        const bool cacheAberto = abrirCacheVolumes(cache, m_usuario->text());
        for (int i = 0; i < linhas.size(); ++i) {
            const auto celulas = celulasLinhaProcesso(linhas[i], op);
            // The hidden data drives the actions: column 0 holds the attendance number, 1 the id
            // used for a state change by login, 3 the uid, 6 the clinic and 8 the process. Moving
            // a column means changing the getDataGrid calls as well. Column 10 gets no item.
            for (int c = 0; c < 10; ++c) criarItem(celulas[c].texto, celulas[c].dado, i, c);
            m_grid->item(i, 8)->setToolTip(dicaTexto(celulas[8].dica));
            QTableWidgetItem* nome = m_grid->item(i, 1);
            const int s = estadoVolume(linhas[i], &cache, cacheAberto);
            QString dica;
            QColor cor;
            // The same states read differently in the two modes. In the strict one a volume that
            // is only local falls in with "no volume", as in the filter of montarPaginaFiltrada,
            // and yellow means downloaded; otherwise yellow marks an import still to be sent.
            if (exigirVolumeProcessado) {
                if (s == 3) {
                    cor = QColor(QStringLiteral("yellow"));
                    dica = textoIdioma(QStringLiteral("Volume baixado"), QStringLiteral("Volume downloaded"));
                } else if (s == 2) {
                    cor = QColor(QStringLiteral("orange"));
                    dica = textoIdioma(QStringLiteral("Volume no servidor"), QStringLiteral("Volume on the server"));
                } else {
                    dica = textoIdioma(QStringLiteral("Sem volume"), QStringLiteral("No volume"));
                }
            } else if (s == 1) {
                cor = QColor(QStringLiteral("yellow"));
                dica = textoIdioma(QStringLiteral("Volume importado - Pendente de envio!"),
                                   QStringLiteral("Volume imported - Pending upload!"));
            } else if (s == 2) {
                cor = QColor(QStringLiteral("orange"));
                dica = textoIdioma(QStringLiteral("Disponivel no servidor, baixe o paciente"),
                                   QStringLiteral("Available on the server, download the patient"));
            } else if (s == 3) {
                cor = QColor(QStringLiteral("white"));
                dica = textoIdioma(QStringLiteral("Paciente local e no servidor"),
                                   QStringLiteral("Patient local and on the server"));
            } else {
                dica = textoIdioma(QStringLiteral("Somente cadastrado!"), QStringLiteral("Registered only!"));
            }
            // Without a volume no colour is set, and the name keeps the one of the style.
            if (cor.isValid()) nome->setForeground(cor);
            nome->setToolTip(dicaTexto(dica));
        }
    }
    atualizarBotoesPagina();
}

void CFrmProcessos::listarGridDetalhes(QString data) {
    bool lista = false;
    lerLinhasProcessos(data, &lista);
    // Leaves the earlier details untouched when the text is no list.
    if (!lista) return;
    const QList<DetalheProcesso> detalhes = lerDetalhesProcessos(data, portugues());
    m_detalhes->clear();
    m_detalhes->setColumnCount(5);
    m_detalhes->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("Processo"),
                                           QStringLiteral("Funcionario"), QStringLiteral("Situacao"),
                                           QStringLiteral("---")});
    const int larguras[] = {60, 250, 122, 122, 122};
    for (int c = 0; c < 5; ++c) m_detalhes->setColumnWidth(c, larguras[c]);
    m_detalhes->setRowCount(detalhes.size());
    for (int r = 0; r < detalhes.size(); ++r) {
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(detalhes[r].celulas[c].texto);
            // Column 1 carries the process id and column 4 the uid, which grdDetalhesCellClicked
            // sends to the cloud.
            item->setData(kPapelDado, detalhes[r].celulas[c].dado);
            m_detalhes->setItem(r, c, item);
        }
    }
}

// c counts through the selected items, not through the columns of one row: with two rows selected
// the list holds the items of both. Returns null outside that list, also when nothing is selected.
QTableWidgetItem* CFrmProcessos::getColunaGrid(int c) {
    const QList<QTableWidgetItem*> itens = m_grid->selectedItems();
    return c >= 0 && c < itens.size() ? itens.at(c) : nullptr;
}

// A cell without an item gives an invalid QVariant, which callers turn into 0 or an empty text
// without a check of their own.
QVariant CFrmProcessos::getDataGrid(int r, int c) {
    const QTableWidgetItem* item = m_grid->item(r, c);
    return item ? item->data(kPapelDado) : QVariant();
}

void CFrmProcessos::criarItem(QString texto, QVariant dados, int r, int c) {
    auto* item = new QTableWidgetItem(texto);
    item->setData(kPapelDado, dados);
    // The table takes ownership of the item and deletes the one it replaces.
    m_grid->setItem(r, c, item);
}

// --- send mode, menu, options ---------------------------------------------------

void CFrmProcessos::modoEnviar() {
    // Without an open study there is nothing to search for, so the form lists the first page with
    // its default filter.
    const bool aberto = janelaPrincipal && janelaPrincipal->temEstudoAberto();
    if (!aberto) {
        cmbAcessos_changed(m_acessos->currentIndex());
        pagina = 0;
        listar();
        return;
    }
    const RegistroCaso* caso = janelaPrincipal->casoAberto();
    const int seq = janelaPrincipal->seqAtendAtual();
    // Attendance 0 is none: searching for the patient "0" would list nothing.
    if (seq != 0)
        m_nomePac->setText(QString::number(seq));
    else if (caso && caso->seqAtend != 0)
        m_nomePac->setText(QString::number(caso->seqAtend));
    // Comes before the clinic and status are chosen, because loading the profile refills those
    // selectors and would undo the choice.
    cmbAcessos_changed(m_acessos->currentIndex());
    if (caso) {
        const QSignalBlocker b(m_clinica);
        // idclinica is a fixed-size array that may be filled to its end without a terminator, so
        // the length is bounded by the array.
        const QString id = QString::fromLatin1(caso->idclinica, int(qstrnlen(caso->idclinica, sizeof caso->idclinica)));
        for (int i = 0; i < m_clinica->count(); ++i) {
            if (m_clinica->itemData(i).toString() == id) {
                m_clinica->setCurrentIndex(i);
                break;
            }
        }
    }
    {
        const QSignalBlocker b(m_situacao);
        // Saved as an index by the selector handlers. A setting never written reads as 0, the
        // entry for all.
        const int s = configuracaoGlobal()->valor(QStringLiteral("ultimaSituacao")).toInt();
        if (s >= 0 && s < m_situacao->count()) m_situacao->setCurrentIndex(s);
    }
    pagina = 0;
    listar();
    // Selects the first match, so that sending can start at once: the sync works on the selected
    // row.
    if (m_grid->rowCount() > 0) m_grid->setCurrentCell(0, 0);
}

void CFrmProcessos::contextMenuProcessos(QPoint pt) {
    const QModelIndex celula = m_grid->indexAt(pt);
    // A right click on a row outside the selection moves the selection there. On a row already
    // selected it keeps the whole selection, so the menu can act on several rows.
    if (celula.isValid() && !m_grid->selectionModel()->isRowSelected(celula.row(), QModelIndex())) {
        m_grid->clearSelection();
        m_grid->setCurrentCell(celula.row(), 0);
        m_grid->selectRow(celula.row());
    }
    // The selection is settled before this return, so a right click selects the row even where no
    // menu follows.
    if (m_app->text() == QLatin1String(kAppNuvem)) return;

    CConfiguracaoGlobal* g = configuracaoGlobal();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuProcessos"));
    // Actions are children of the menu and go with it when the method ends; one that is created
    // but not added never shows. A name is given where abrirFSync needs it to recognise its
    // sender, and the plain sync entry has none, which makes it neither a download nor an upload.
    const auto entrada = [&](const QString& texto, const char* nome, void (CFrmProcessos::*acao)()) {
        auto* a = new QAction(texto, &menu);
        if (nome) a->setObjectName(QLatin1String(nome));
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    QAction* concluir =
        entrada(g->traduzir(QStringLiteral("Concluir Processo"), QStringLiteral("ltr.baixar"), QString()), nullptr,
                &CFrmProcessos::baixarProcesso);
    QAction* desfazer = entrada(g->traduzir(QStringLiteral("Desfazer - Deixar Processo em aberto"),
                                            QStringLiteral("ltr.desfazerBaixa"), QString()),
                                nullptr, &CFrmProcessos::desfazerBaixa);
    QAction* iniciar =
        entrada(QStringLiteral("Iniciar - Marcar como em andamento"), nullptr, &CFrmProcessos::iniciarProcesso);
    QAction* sincronizar =
        entrada(g->traduzir(QStringLiteral("Sincronizar com servidor"), QStringLiteral("ltr.sincronizar"), QString()),
                nullptr, &CFrmProcessos::abrirFSync);
    QAction* receber = entrada(g->traduzir(QStringLiteral("Receber arquivos e marcar como em andamento (Download)"),
                                           QStringLiteral("ltr.receberMarcar"), QString()),
                               "pDownloadFsyncAction", &CFrmProcessos::abrirFSync);
    QAction* enviar = entrada(g->traduzir(QStringLiteral("Enviar arquivos e marcar como Concluido (Up Load)"),
                                          QStringLiteral("ltr.enviarConcluir"), QString()),
                              "pUploadFsyncAction", &CFrmProcessos::abrirFSync);
    QAction* importar = entrada(textoIdioma(QStringLiteral("Importar DICOM"), QStringLiteral("Import DICOM")),
                                "pImportarDicom", &CFrmProcessos::importarDICOM);
    QAction* imagens = entrada(textoIdioma(QStringLiteral("Imagens do paciente"), QStringLiteral("Patient images")),
                               nullptr, &CFrmProcessos::abrirImagensPaciente);

    // An entry added again moves to its later place.
    const auto por = [&](QAction* a) {
        menu.removeAction(a);
        menu.addAction(a);
    };
    if (appNuvem()) {
        por(receber);
        por(enviar);
        por(importar);
    }
    const bool processo = m_processos->currentIndex() > 0;
    if (processo) {
        // Offers the changes that make sense from the selected status. Completed processes can
        // only be reopened, open ones completed or started, and "all" gets the three changes
        // because its rows may be in any state.
        switch (m_situacao->currentIndex()) {
            case 0:
                por(concluir);
                por(desfazer);
                por(iniciar);
                break;
            case 1:
                por(concluir);
                por(iniciar);
                break;
            case 2: por(desfazer); break;
            case 3:
                por(concluir);
                por(desfazer);
                break;
            default: break;
        }
    }
    por(sincronizar);
    if (processo) {
        por(receber);
        por(enviar);
    }
    por(imagens);
    acionarMenuUsuario(&menu, m_grid->viewport()->mapToGlobal(pt));
}

void CFrmProcessos::opcoes() {
    // isHidden() asks about the group itself. isVisible() would also be false while the window is
    // not shown, and the switch could then go the wrong way. The group and the list take turns in
    // the same space.
    const bool mostrar = m_grupo->isHidden();
    m_grupo->setVisible(mostrar);
    m_grid->setVisible(!mostrar);
}

void CFrmProcessos::btnSalvarUserClick() {
    salvarUsuario(std::nullopt);
}

// Writes the form's sign-in data to the selected profile and to "Config". lembrar has three cases:
// true or false sets the flag, while std::nullopt keeps the one the profile already has.
void CFrmProcessos::salvarUsuario(std::optional<bool> lembrar) {
    QStringList grupos;
    // "-" is the selector's "no profile": a group of that name would keep a
    // password no profile shows, and nothing would ever remove it.
    const QString escolhido = m_acessos->currentText();
    if (!escolhido.isEmpty() && escolhido != QLatin1String("-")) grupos << escolhido;
    // "Config" is what the constructor preselects, so the data saved last comes up at the next
    // start. It is added once, also when it is itself the selected profile.
    if (!grupos.contains(QStringLiteral("Config"))) grupos << QStringLiteral("Config");
    for (const QString& grupo : grupos) {
        CLoginNuvem perfil(grupo);
        perfil.app = m_app->text();
        perfil.usuario = m_usuario->text();
        perfil.senha = m_senha->text();
        perfil.host = servidor;
        if (lembrar) perfil.lembrar = *lembrar;
        perfil.salvar();
    }
    m_grupo->hide();
    m_grid->show();
}

// --- state changes, sync tool and case opening ----------------------------------

namespace {
/// Closes the start page when it is open.
void fecharInicio() {
    if (QWidget* inicio = encontrarJanelaPorNome(QStringLiteral("frmInicio"))) inicio->close();
}

// Pads to six digits and cuts longer numbers from the left: 123 gives "000123", 1234567 gives
// "234567". The case path of pastaCasoLocal pads as well but does not cut.
QString seisDigitos(qint64 n) {
    return (QStringLiteral("000000") + QString::number(n)).right(6);
}

/// Latin-1 `texto` into `campo` of `largura` characters, zero-terminated.
template <std::size_t N>
void copiarCampo(char (&campo)[N], const QString& texto, int largura) {
    // Cuts to the smaller of largura and N - 1, so the last byte stays zero: in a field of 20, a
    // text of 30 characters keeps 19. Clearing the whole field first removes what a longer earlier
    // value left behind.
    const QByteArray b = texto.toLatin1().left(qMin(largura, int(N) - 1));
    std::memset(campo, 0, N);
    std::memcpy(campo, b.constData(), std::size_t(b.size()));
}
}  // namespace

// Runs on a double click: makes the row the current patient and opens its images. In the cloud
// that is the import path. On an older server it tries, in this order, a processed volume, several
// series folders, a single series with downloads, and at last an empty folder for the user to
// fill.
void CFrmProcessos::selecionaWeb(QModelIndex idx) {
    if (!idx.isValid()) return;
    const int r = idx.row();
    // Taken out of the grid now, because a "yes" to the question below refills the list and the
    // row may then belong to another patient.
    const int n = getDataGrid(r, 0).toInt();
    if (janelaPrincipal) {
        janelaPrincipal->setSeqAtendAtual(n);
        janelaPrincipal->setPacienteAtual(m_grid->item(r, 1) ? m_grid->item(r, 1)->text() : QString());
        janelaPrincipal->setIndicacaoAtual(m_grid->item(r, 2) ? m_grid->item(r, 2)->text() : QString());
    }
    if (appNuvem()) {
        importarDICOM();
        return;
    }
    // Asked only for a selected process in status open. "No" goes on without changing the state,
    // "cancel" opens nothing.
    if (m_processos->currentIndex() > 0 && m_situacao->currentIndex() == 1) {
        CInteracaoUsuario::Mensagem m;
        m.icone = CInteracaoUsuario::Icone::Pergunta;
        m.texto = textoIdioma(QString::fromUtf8("Este paciente está em aberto!\nDeseja marca-lo como em andamento?\n"
                                                "Assim outras pessoas saberao que está sendo feito!"),
                              QStringLiteral("This patient is marked as open!\nWould you like to mark it as in "
                                             "process?\nSo, other people will know someone is working on it!"));
        m.botoes = CInteracaoUsuario::Sim | CInteracaoUsuario::Nao | CInteracaoUsuario::Cancelar;
        m.padrao = CInteracaoUsuario::Sim;
        const int resposta = mostrarMensagem(m);
        if (resposta == CInteracaoUsuario::Cancelar) return;
        if (resposta == CInteracaoUsuario::Sim) realizarProcesso(2, false);
    }
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    const QString d = cfg->pastaDicomCodigo(n);
    // Folders are grouped by the first three of six digits: attendance 123 belongs under "000",
    // 123456 under "123".
    QDir().mkpath(cfg->caminhoDicom + QLatin1Char('/') + seisDigitos(n).left(3));
    // A processed volume anywhere below the attendance's folder opens as it is.
    QDirIterator volumes(d, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (volumes.hasNext()) {
        const QString sub = volumes.next();
        if (QFileInfo(sub + QStringLiteral("/volume.dquz")).isFile()) {
            fecharInicio();
            close();
            if (janelaPrincipal) janelaPrincipal->abrirG(sub + QStringLiteral("/volume.dquz"));
            return;
        }
    }
    QStringList series = QDir(d).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    if (series.size() >= 2) {
        close();
        // The folder is set before abrirPasta so that the choice starts at the first series by
        // name.
        definirPastaInicialAbrir(d + QLatin1Char('/') + series.first());
        if (janelaPrincipal) janelaPrincipal->abrirPasta(QStringLiteral("actionAbrir_DICOM"));
        return;
    }
    if (series.size() == 1) {
        close();
        definirPastaInicialAbrir(d + QLatin1Char('/') + series.first());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Fetches the zip without a series and those of "01" and "02" before opening. The wait
        // cursor stays for all downloads and is restored below, so a return added in between would
        // leave it on.
        for (const QString& serie : {QString(), QStringLiteral("01"), QStringLiteral("02")})
            baixarSerieZip(QString::number(n), servidor, serie);
        const QString imagens = cfg->pastaImagensCodigo(n);
        // The file name is appended straight to imagens, which serves as a prefix, so the folder
        // to create is the one that path lies in.
        QDir().mkpath(QFileInfo(imagens).absolutePath());
        const QString foto = caminhoArquivoServidorClinica(servidor, n, QStringLiteral("ffr_.jpg"));
        if (!foto.isEmpty()) baixarArquivo(foto.toLatin1(), (imagens + QStringLiteral("ffr_.jpg")).toLocal8Bit(), 0);
        QApplication::restoreOverrideCursor();
        fecharInicio();
        if (janelaPrincipal) janelaPrincipal->abrirPasta(QStringLiteral("actionAbrir_DICOM"));
        return;
    }
    // No series folder yet (a missing folder, or one left empty): the user
    // puts the DICOM files into "00", shown in the file manager.
    const QString pasta00 = d + QStringLiteral("/00");
    QDir().mkpath(pasta00);
    mostrarNoGerenciadorArquivos(QDir::toNativeSeparators(pasta00));
}

// Copies the first selected row into the open case, with n as its attendance number. Does nothing
// without an editable case or a selection. The texts come from the cells as shown and are cut to
// the fixed fields of the record; clinic and uid come from the hidden data.
void CFrmProcessos::preencherRegistroCaso(int n) {
    RegistroCaso* caso = janelaPrincipal ? janelaPrincipal->casoAbertoEditavel() : nullptr;
    const QList<QModelIndex> selecao = m_grid->selectionModel()->selectedRows(0);
    if (!caso || selecao.isEmpty()) return;
    const int r = selecao.first().row();
    const auto texto = [&](int c) { return m_grid->item(r, c) ? m_grid->item(r, c)->text() : QString(); };
    caso->seqAtend = n;
    caso->setNome(texto(1));
    copiarCampo(caso->indicacao, texto(2), 49);
    const QString sexo = texto(5);
    // One character is kept, and an empty cell gives a zero byte, since at(0) on an empty text is
    // out of range.
    caso->sexo = sexo.isEmpty() ? '\0' : sexo.at(0).toLatin1();
    copiarCampo(caso->dataNasc, texto(4), 19);
    copiarCampo(caso->dataAtend, texto(3), 19);
    copiarCampo(caso->idclinica, getDataGrid(r, 6).toString(), 8);
    copiarCampo(caso->uuid, getDataGrid(r, 3).toString(), 39);
    caso->idRaca = 1;
}

// The three slots without arguments exist for the menu, whose entries take a member function of
// that form. They pass the server's states: 1 completed, 0 open, 2 in progress.
void CFrmProcessos::baixarProcesso() {
    realizarProcesso(1);
}

void CFrmProcessos::desfazerBaixa() {
    realizarProcesso(0);
}

void CFrmProcessos::iniciarProcesso() {
    realizarProcesso(2);
}

// Words the question for the state about to be set; any value other than 0 and 1 gets the question
// for starting.
bool CFrmProcessos::confirmarSituacao(int situacao) {
    QString texto;
    if (situacao == 0)
        texto = textoIdioma(QStringLiteral("Desfazer Baixar?"), QStringLiteral("Undo download?"));
    else if (situacao == 1)
        texto = textoIdioma(QString::fromUtf8("Marcar como concluído?"), QStringLiteral("Mark as completed?"));
    else
        texto = textoIdioma(
            QStringLiteral("Deseja iniciar o processo para este paciente (se for somente consultar nao)?"),
            QStringLiteral("Do you want to start the process for this patient (if it's only for viewing, no)?"));
    return perguntarSimNao(texto, true);
}

// Sets the state of all selected rows and lists again. With semPerguntar it asks nothing and shows
// no notice, not even for an empty selection, because the sync calls it in passing.
void CFrmProcessos::realizarProcesso(int situacao, bool semPerguntar) {
    ultimoErro.clear();
    QList<int> linhas;
    // Row numbers are collected first. They stay valid through the loop because the grid is
    // refilled only after it.
    for (const QModelIndex& i : m_grid->selectionModel()->selectedRows(2)) linhas << i.row();
    if (linhas.isEmpty()) {
        if (!semPerguntar)
            avisoTraduzido(
                textoIdioma(QStringLiteral("Nenhum paciente selecionado!"), QStringLiteral("Patient not selected!")),
                QString(), QString());
        return;
    }
    if (!semPerguntar) {
        // The message belongs to the asking path; the silent one relies on the process stored in
        // each row.
        if (appNuvem() && m_processos->currentIndex() < 1) {
            avisoTraduzido(
                textoIdioma(QStringLiteral("Nenhum processo selecionado!"), QStringLiteral("Process not selected!")),
                QString(), QString());
            return;
        }
        if (!confirmarSituacao(situacao)) return;
    }
    QString erro;
    for (const int r : linhas) {
        const int processo = getDataGrid(r, 8).toInt();
        if (appNuvem()) {
            // A failed row does not stop the others. With several failures the last reason is
            // kept.
            if (!baixarProcessoCloud(getDataGrid(r, 3).toString(), processo, situacao)) erro = ultimoErro;
        } else {
            baixarProcessoSO(getDataGrid(r, 1).toInt(), processo, situacao);
        }
    }
    listar();
    // In the cloud, listar clears ultimoErro, so the reason is held aside and put back once the
    // list is fresh.
    if (!erro.isEmpty()) ultimoErro = erro;
}

void CFrmProcessos::realizarProcesso(int situacao) {
    realizarProcesso(situacao, false);
}

// Opens the selected case from its local folder if a volume is there, and otherwise asks whether
// to import DICOM files or to download the case. Only the first row of a selection is used.
void CFrmProcessos::importarDICOM() {
    const QList<QModelIndex> selecao = m_grid->selectionModel()->selectedRows(0);
    if (selecao.isEmpty()) return;
    const int r = selecao.first().row();
    const int n = getDataGrid(r, 0).toInt();
    const QString c = pastaCasoLocal(getDataGrid(r, 6).toString().toInt(), n);
    const QStringList volumes = QDir(c).entryList({QStringLiteral("volume*.dfx")}, QDir::Files);
    if (!volumes.isEmpty()) {
        fecharInicio();
        hide();
        if (!janelaPrincipal) return;
        janelaPrincipal->abrirG(QFileInfo(QDir(c), volumes.first()).absoluteFilePath());
        const RegistroCaso* caso = janelaPrincipal->casoAberto();
        // A volume without an attendance number takes its patient data from the row and is marked
        // as changed, so the data can be saved. A volume that has a number keeps its own record.
        if (caso && caso->seqAtend == 0) {
            preencherRegistroCaso(n);
            janelaPrincipal->marcarEstudoAlterado();
        }
        return;
    }
    QMessageBox caixa(QMessageBox::Question, QGuiApplication::applicationDisplayName(),
                      textoIdioma(QString::fromUtf8("DICOM não encontrado!"), QStringLiteral("DICOM not found!")),
                      QMessageBox::NoButton, this);
    caixa.setObjectName(QStringLiteral("msgDicomNaoEncontrado"));
    QPushButton* importar = caixa.addButton(
        textoIdioma(QStringLiteral("Importar DICOM"), QStringLiteral("Import DICOM")), QMessageBox::AcceptRole);
    importar->setObjectName(QStringLiteral("btnImportarDicomCaso"));
    QPushButton* baixar = caixa.addButton(
        textoIdioma(QStringLiteral("Baixar do servidor OzraCloud"), QStringLiteral("Download from ozraCloud server")),
        QMessageBox::ActionRole);
    baixar->setObjectName(QStringLiteral("btnBaixarCaso"));
    QPushButton* cancelar =
        caixa.addButton(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), QMessageBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelarCaso"));
    caixa.setDefaultButton(importar);
    executarDialogo(&caixa);
    if (caixa.clickedButton() == baixar) {
        // Emitting the button's signal makes it the sender(), which is how abrirFSync knows to
        // receive. A direct call would leave the direction open.
        if (auto* receber = findChild<QPushButton*>(QStringLiteral("btnReceber"))) emit receber->pressed();
        return;
    }
    if (caixa.clickedButton() != importar || !janelaPrincipal) return;
    // False means that no study was opened, and nothing has been changed up to here.
    if (!janelaPrincipal->abrirPastaBln(QStringLiteral("actionAbrir_DICOM"), this)) return;
    fecharInicio();
    if (QWidget* paciente = encontrarJanelaPorNome(QStringLiteral("frmPaciente"))) paciente->close();
    // The source folder has to be read before the next line replaces it; copiarArquivosCaso needs
    // both.
    const QString antiga = janelaPrincipal->pastaEstudoAberto();
    janelaPrincipal->definirPastaEstudoAberto(c);
    QDir().mkpath(c);
    if (CBuildPST* dados = janelaPrincipal->dados()) {
        if (QStringList* recentes = dados->recentes()) {
            // The first entry gives way to the case folder, so the import leaves one entry in the
            // list and not two.
            if (!recentes->isEmpty()) recentes->removeFirst();
            adicionarRecente(*recentes, c);
        }
    }
    abrirRotina(QStringLiteral("Importa Dicom"));
    copiarArquivosCaso(antiga, c);
    CConfiguracaoGlobal* cfg = configuracaoGlobal();
    // Either of the two switches keeps the case path, which contains the attendance number, out of
    // the window title.
    if (cfg->valor(QStringLiteral("modoAnonimo")) != QLatin1String("S") && !cfg->modoAnonimo) {
        if (QWidget* w = janelaPrincipal->widgetJanelaPrincipal())
            w->setWindowTitle(QStringLiteral("%1 - %2").arg(QGuiApplication::applicationDisplayName(), c));
    }
    janelaPrincipal->marcarEstudoAlterado();
    // Filled before salvar, so the saved case already carries the patient. It reads the grid
    // again, hence the selection must not change during the import.
    preencherRegistroCaso(n);
    janelaPrincipal->salvar();
}

void CFrmProcessos::abrirImagensPaciente() {
    const QList<QModelIndex> selecao = m_grid->selectionModel()->selectedRows(0);
    if (selecao.isEmpty()) return;
    const int n = getDataGrid(selecao.first().row(), 0).toInt();
    // A cell without data reads as 0, which is no attendance.
    if (n <= 0) {
        avisoTraduzido(
            textoIdioma(QStringLiteral("Paciente nao selecionado!"), QStringLiteral("Patient not selected!")),
            QString(), QString());
        return;
    }
    CFrmProcessosImagens dialogo(this);
    dialogo.carregarImagens(n);
    executarDialogo(&dialogo);
}

// Shows the first image file of the patient in the file manager. For attendance 123 it looks for
// "000123*.*" in the folder "000" below the image folder, and without a match it does nothing.
void CFrmProcessos::explorar() {
    const QList<QModelIndex> selecao = m_grid->selectionModel()->selectedRows(0);
    if (selecao.isEmpty()) return;
    const QString codigo = seisDigitos(getDataGrid(selecao.first().row(), 0).toInt());
    const QString pasta = configuracaoGlobal()->caminhoImagens + QLatin1Char('/') + codigo.left(3);
    const QStringList arquivos = QDir(pasta).entryList({codigo + QStringLiteral("*.*")}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty()) return;
    mostrarNoGerenciadorArquivos(QDir::toNativeSeparators(pasta + QLatin1Char('/') + arquivos.first()));
}

// The counterpart of the button text set in listar: it completes from open and in progress, and
// reopens from completed. Under "all" it does nothing.
void CFrmProcessos::btnBaixaProcessoClick() {
    const int indice = m_situacao->currentIndex();
    if (indice == 1 || indice == 3)
        realizarProcesso(1, false);
    else if (indice == 2)
        realizarProcesso(0, false);
}

// Clinic 7, attendance 123 and series "00" give 7/000123/00 below the DICOM folder. The import,
// the sync and estadoVolume all depend on this layout.
QString CFrmProcessos::pastaCasoLocal(int clinica, int seqAtend) const {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(configuracaoGlobal()->caminhoDicom)
        .arg(clinica)
        .arg(seqAtend, 6, 10, QLatin1Char('0'))
        .arg(m_serie->currentData().toString());
}

// Hands one case to the sync tool and moves its process along. The direction comes from the name
// of the sender: receive, send, or neither for the plain sync entry. All row data is read at the
// start because realizarProcesso refills the grid.
void CFrmProcessos::abrirFSync() {
    const QList<QModelIndex> selecao = m_grid->selectionModel()->selectedRows(0);
    if (selecao.isEmpty()) return;
    int r = selecao.first().row();
    // The selection model does not promise the order of the screen, so the topmost row is searched
    // for.
    for (const QModelIndex& i : selecao) r = qMin(r, i.row());
    const int seq = getDataGrid(r, 0).toInt();
    const QString uid = getDataGrid(r, 3).toString();
    const QString clinica = getDataGrid(r, 6).toString();
    const QString lista = QString::number(seq);
    const QString origem = sender() ? sender()->objectName() : QString();
    const bool receber = origem == QLatin1String("pDownloadFsyncAction") || origem == QLatin1String("btnReceber");
    const bool enviar = origem == QLatin1String("pUploadFsyncAction") || origem == QLatin1String("btnEnviar");

    if (appNuvem()) {
        QString modo, pasta;
        // Without a direction, mode and folder go to the tool empty.
        if (receber || enviar) {
            modo = receber ? QStringLiteral("receber") : QStringLiteral("enviar");
            pasta = pastaCasoLocal(clinica.toInt(), seq);
        }
        iniciarFerramentaSync(
            {pasta, modo, clinica, lista, uid, m_serie->currentData().toString(), QStringLiteral("dfx")}, this, false);
        // The state follows the hand-over at once, not the tool's end.
        if (m_atualizacaoAutomatica->isChecked() && m_situacao->currentIndex() == 1) {
            if (modo == QLatin1String("enviar"))
                realizarProcesso(1, true);
            else if (modo == QLatin1String("receber"))
                realizarProcesso(2, true);
        }
        return;
    }
    if (appHash()) {
        sincronizarImagensAgendamento(configuracaoGlobal()->valor(QStringLiteral("CodigoClienteHash")).toUInt(),
                                      unsigned(qMax(seq, 0)));
        avisoTraduzido(QStringLiteral("Baixado!"), QString(), QString());
        return;
    }
    // The older server's tool gets its own mode words and the attendance number alone. "so" stands
    // when no direction was chosen.
    QString modo = QStringLiteral("so");
    if (enviar) {
        modo = QStringLiteral("upload");
        realizarProcesso(1, false);
    } else if (receber) {
        modo = QStringLiteral("download");
        realizarProcesso(2, false);
    }
    if (!caminhoFerramentaSync().isEmpty()) iniciarFerramentaSync({lista, modo}, this, false);
}

// Kept for the slots' order: the sync tool does this work.
void CFrmProcessos::fazDownload(int, QString) {}

void CFrmProcessos::fazUpload(int, QString) {}

namespace {
/// The largest file the storage upload sends (it reads it whole).
constexpr qint64 kMaxArquivoUpload = qint64(256) * 1024 * 1024;
constexpr int kLimiteUploadMs = 30000;
}  // namespace

void CFrmProcessos::sendfile(QString uid, QString numDicom, QString pasta, QList<QString*> arqs) {
    // No part of the program calls this upload; it is kept reachable, with
    // a time limit and a bound on what it reads.
    if (arqs.isEmpty() || !arqs.first()) return;
    // The three parts go into the path of the address, so each is passed through segmentoCaminho,
    // and one that comes back empty ends the upload before a request is made.
    const QString s1 = segmentoCaminho(uid), s2 = segmentoCaminho(numDicom), s3 = segmentoCaminho(pasta);
    if (s1.isEmpty() || s2.isEmpty() || s3.isEmpty()) return;
    const QString url = enderecoApiNuvem(QStringLiteral("api/v1/Storage/Upload/%1/%2/%3").arg(s1, s2, s3));
    if (url.isEmpty()) return;
    auto* arquivo = new QFile(*arqs.first());
    if (arquivo->size() > kMaxArquivoUpload || !arquivo->open(QIODevice::ReadOnly)) {
        gravarLog(QStringLiteral("[OzraDxViewer] Envio ao storage: arquivo ausente ou grande demais"));
        delete arquivo;
        return;
    }
    auto* partes = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // Ownership forms a chain: the file belongs to the multi-part, which further down is given to
    // the reply. The file has to stay open while the body is sent, and deleting the reply frees
    // all three.
    arquivo->setParent(partes);
    QHttpPart dados;
    dados.setHeader(QNetworkRequest::ContentDispositionHeader,
                    QStringLiteral("form-data; name=\"metadados\"; uid=\"6f1c2a3e-0b4d-4c5e-8f70-9a1b2c3d4e5f\"; "
                                   "numDicom=\"00\"; pasta=\"dfw\""));
    dados.setBody("arqs");
    partes->append(dados);
    QHttpPart parteArquivo;
    parteArquivo.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"file\"; filename=\"version.txt\""));
    parteArquivo.setBodyDevice(arquivo);
    partes->append(parteArquivo);
    QNetworkAccessManager* rede = novoGerenciadorRede(nullptr);
    QNetworkRequest pedido{QUrl(url)};
    pedido.setTransferTimeout(kLimiteUploadMs);
    QNetworkReply* resposta = rede->post(pedido, partes);
    partes->setParent(resposta);
    QEventLoop laco;
    connect(resposta, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    // The transfer time-out counts time without progress, whereas this timer limits the whole
    // wait, so a slow but steady upload also ends after 30 seconds.
    QTimer::singleShot(kLimiteUploadMs, &laco, &QEventLoop::quit);
    // A reply that has already finished will not emit the signal again, so the loop would then run
    // until the timer.
    if (!resposta->isFinished()) laco.exec();
    // Ends a request still running after the time limit; the reply goes before the manager that
    // made it.
    resposta->abort();
    delete resposta;
    delete rede;
}

void CFrmProcessos::enviarVolume() {}

// Completes a process from the details: only the last column reacts, and only while the status
// cell reads open or in progress. After a success the cell reads "ok", so a further click does
// nothing.
void CFrmProcessos::grdDetalhesCellClicked(int r, int c) {
    if (c != 4) return;
    QTableWidgetItem* estado = m_detalhes->item(r, 3);
    const QTableWidgetItem* baixar = m_detalhes->item(r, 4);
    const QTableWidgetItem* processo = m_detalhes->item(r, 1);
    if (!estado || !baixar || !processo) return;
    const QString texto = estado->text().toLower();
    if (texto != QLatin1String("aberto") && texto != QLatin1String("em andamento")) return;
    if (!confirmarSituacao(1)) return;
    // "ok" only for a change the server took; else the cell keeps its
    // text and ultimoErro says why.
    if (baixarProcessoCloud(baixar->data(kPapelDado).toString(), processo->data(kPapelDado).toInt(), 1))
        estado->setText(QStringLiteral("ok"));
}

void CFrmProcessos::baixarProcessoSO(int idAtd, int processo, int situacao) {
    // The answer is not read: a refused change shows as an unchanged list.
    pedidoServidorClinica(
        pedidoBaixaPorLogin(servidor, m_usuario->text(), m_senha->text(), idAtd, processo, situacao, hojeProcessos()));
}

// Sends one state change to the cloud with the form's credentials. The answer's text is not asked
// for, so true means that the request itself succeeded; on false ultimoErro has the reason.
bool CFrmProcessos::baixarProcessoCloud(QString uid, int processo, int situacao) {
    ultimoErro.clear();
    QString erro;
    if (!pedidoNuvem(urlSituacaoProcessoNuvem(),
                     corpoSituacaoNuvem(m_usuario->text(), m_senha->text(), uid, processo, situacao), nullptr, &erro)) {
        ultimoErro = erro;
        return false;
    }
    return true;
}

// --- events ----------------------------------------------------------------------

bool CFrmProcessos::eventFilter(QObject* objeto, QEvent* evento) {
    // Return and the keypad's Enter in the name field start the search like the button does.
    // Returning true keeps the key from the field itself.
    if (objeto == m_nomePac && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            emit m_login->pressed();
            return true;
        }
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void CFrmProcessos::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    // Fits the columns to their texts after each resize, while preencherGrid sets fixed widths:
    // the next list brings those back until the window is resized again. m_grid must exist before
    // the first resize event.
    m_grid->resizeColumnsToContents();
}

void CFrmProcessos::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
}
