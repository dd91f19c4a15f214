// The window as a whole: construction, the hidden back end and its borrowed
// controls, the screens, the event filter, the deferred close and the
// pause of the periodic work while the user moves or resizes the window;
// then, each under its own comment, the window's part of every role: the
// form, the wiring and the methods that forward to the controllers
// (AnexosChatPaciente, AudioChatPaciente, MiniaturasNuvem, SessaoWorkstation
// here; ControleNotificacoes, ConversaPaciente, PaginacaoAtendimentos and the
// models in cloud/).
#include "cloud/ui/CfrmProcessosWorkstation.h"

#include "app/AreaTrabalho.h"
#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/CLoginNuvem.h"
#include "app/CPosicao.h"
#include "app/GerenciadorArquivos.h"
#include "app/Log.h"
#include "app/Traducao.h"
#include "app/ui/Janelas.h"
#include "app/ui/ProgressoTrabalho.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/ConversaChat.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/PaginacaoAtendimentos.h"
#include "cloud/PastasNuvem.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/AnexosChatPaciente.h"
#include "cloud/ui/AudioChatPaciente.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/DialogosEnvio.h"
#include "cloud/ui/PosicaoChat.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "platform/CaminhosPlataforma.h"
#include "platform/GravacaoSegura.h"
#include "platform/JsonExterno.h"
#include "platform/NomesSeguros.h"
#include "portas/IJanelaPrincipal.h"
#include "stores/ConsultaResumoDicom.h"
#include "stores/Filtro.h"
#include "stores/ListaRecentes.h"
#include "stores/RegistroCaso.h"
#include "stores/ResumoDicom.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "web/AcessoNuvem.h"
#include "web/RequisicaoHttp.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QAudioDeviceInfo>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QCursor>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QString>
#include <QStringListModel>
#include <QStyle>
#include <QTableWidget>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebSocket>
#include <QWidgetAction>

CfrmProcessosWorkstation::GuardaOcupado::GuardaOcupado(CfrmProcessosWorkstation* j) : m_janela(j) {
    if (j) ++j->m_ocupado;
}

CfrmProcessosWorkstation::GuardaOcupado::~GuardaOcupado() {
    // The window outlives every operation (its close waits for them), but a
    // guard held across a wait asks again rather than trusting that.
    if (!m_janela) return;
    if (--m_janela->m_ocupado <= 0 && m_janela->m_abandonada) QTimer::singleShot(0, m_janela.data(), &QWidget::close);
}

CfrmProcessosWorkstation::CfrmProcessosWorkstation(QWidget* dono, int modo, bool fundo)
    : QMainWindow(nullptr),
      m_fundo(fundo),
      m_bancoChat(caminhoDados(QStringLiteral("cache/chat/"))),
      m_bancoVolumes(caminhoDados(QStringLiteral("cache/volumes/"))),
      m_miniaturas(caminhoDados(QStringLiteral("cache/thumbnails/")),
                   [this](const QString& link, int limiteMs, qint64 maximo) {
                       GuardaOcupado ocupado(this);
                       return baixarBytes(link, limiteMs, maximo);
                   }) {
    QDir().mkpath(caminhoDados(QStringLiteral("cache/thumbnails/")));
    QDir().mkpath(caminhoDados(QStringLiteral("cache/avatares/")));
    // Both caches are optional: without them the window works from the
    // network alone, so a missing driver is only worth one line in the log.
    m_bancoVolumes.preparar();
    if (!m_bancoChat.preparar())
        qWarning(
            "Chat paciente: falha ao abrir cache local SQLite (%s) - driver QSQLITE ausente ou pasta sem "
            "permissao de escrita? A Conversa segue funcionando normalmente, so sem cache local (sempre "
            "buscando da rede).",
            qPrintable(m_bancoChat.pastaBase()));
    setObjectName(QStringLiteral("frmProcessosWorkstation"));
    m_audio = new AudioChatPaciente(this);
    m_anexos = new AnexosChatPaciente(this);
    m_sessao = new SessaoWorkstation([this] { return std::make_shared<GuardaOcupado>(this); },
                                     [this] { return m_abandonada; }, this);
    setAttribute(Qt::WA_DeleteOnClose);
    m_dono = dono && dono->inherits("QUZ3dView") ? dono : nullptr;
    if (!fundo) registroWorkstation() = this;
    setWindowTitle(QStringLiteral("Ozra Cloud"));
    setMinimumSize(1024, 620);
    m_movendoPeloPrograma = true;
    resize(1600, 940);

    criarRetaguarda();

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralCloud"));
    central->setStyleSheet(QStringLiteral("QWidget#centralCloud { background: #1c1c1c; }"));
    auto* lc = new QHBoxLayout(central);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(0);
    m_telas = new QStackedWidget(central);
    m_telas->setObjectName(QStringLiteral("telasWorkstation"));
    lc->addWidget(m_telas, 1);
    setCentralWidget(central);
    montarTelaLogin();
    montarTelaLista();
    montarTelaSenha();
    montarTelaPaciente();
    mostrarTela(Tela::Login);
    criarTimersESocketsWorkstation();

    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
    m_movendoPeloPrograma = false;

    if (!fundo) {
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::iniciarTelaWorkstation);
        if (m_retaguarda.formulario && (nuvemLogada() || loginAutomaticoNuvemPendente())) mostrarTela(Tela::Lista);
    }
    if (modo == 1) QTimer::singleShot(0, this, &CfrmProcessosWorkstation::mostrarDialogoEsqueciSenha);
    if (modo == 2) QTimer::singleShot(0, this, &CfrmProcessosWorkstation::mostrarDialogoCadastro);
}

CfrmProcessosWorkstation::~CfrmProcessosWorkstation() {
    // The sockets still emit (disconnected, state changes) while the base
    // class deletes its children, when this part of the window is gone; the
    // poll's reply lives on the shared manager. All leave first.
    // The grid's header does the same when the grid goes (its columns'
    // geometry is updated on the way out).
    for (QObject* o : {static_cast<QObject*>(m_socketChatPaciente), static_cast<QObject*>(m_socketNotificacoes)})
        if (o) disconnect(o, nullptr, this, nullptr);
    if (m_grdProcessos) {
        disconnect(m_grdProcessos->horizontalHeader(), nullptr, this, nullptr);
        disconnect(m_grdProcessos, nullptr, this, nullptr);
    }
    abortarPollChat();
    // A recording left running leaves no file behind.
    if (m_audio->gravando() || !m_audio->arquivo().isEmpty()) cancelarGravacaoChatPaciente();
    delete m_socketChatPaciente;
    delete m_socketNotificacoes;
}

void CfrmProcessosWorkstation::criarRetaguarda() {
    const FabricaRetaguardaNuvem& fabrica = fabricaRetaguardaNuvem();
    if (!fabrica) return;
    m_retaguarda = fabrica(this, m_dono);
    QWidget* f = m_retaguarda.formulario;
    if (!f) return;
    f->setParent(this, Qt::FramelessWindowHint);
    f->setAttribute(Qt::WA_DontShowOnScreen);
    f->setAttribute(Qt::WA_ShowWithoutActivating);
    f->setProperty("hiddenCloudBackend", true);
    f->setGeometry(-20000, -20000, 1, 1);
    f->hide();
    f->installEventFilter(this);
    m_txtApp = f->findChild<QLineEdit*>(QStringLiteral("txtApp"));
    m_txtUsuario = f->findChild<QLineEdit*>(QStringLiteral("txtUsuario"));
    m_txtSenha = f->findChild<QLineEdit*>(QStringLiteral("txtSenha"));
    m_cmbClinica = f->findChild<QComboBox*>(QStringLiteral("cmbClinica"));
    m_cmbProcessos = f->findChild<QComboBox*>(QStringLiteral("cmbProcessos"));
    m_cmbSituacao = f->findChild<QComboBox*>(QStringLiteral("cmbSituacao"));
    m_txtNomePac = f->findChild<QLineEdit*>(QStringLiteral("txtNomePac"));
    m_grdProcessos = f->findChild<QTableWidget*>(QStringLiteral("grdProcessos"));
    m_btnPageUp = f->findChild<QPushButton*>(QStringLiteral("btnPageUp"));
    m_btnPageDown = f->findChild<QPushButton*>(QStringLiteral("btnPageDown"));
    if (m_txtApp) {
        m_txtApp->setText(QStringLiteral("ozracloud"));
        m_txtApp->setEnabled(false);
    }
    // The workstation opens an appointment on a click of its own; the back
    // end's double-click action would open the form's own flow.
    if (m_grdProcessos) disconnect(m_grdProcessos, SIGNAL(doubleClicked(QModelIndex)), f, nullptr);
}

void CfrmProcessosWorkstation::montarTelaLista() {
    m_telaLista = new QWidget(m_telas);
    m_telaLista->setObjectName(QStringLiteral("telaListaWorkstation"));
    m_fundoLista = criarFundoTela(m_telaLista);
    m_telaLista->installEventFilter(this);
    auto* l = new QVBoxLayout(m_telaLista);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    montarMenu();
    montarBarraFerramentasLista(m_telaLista, l);
    montarBarraFiltros(m_telaLista, l);
    if (m_grdProcessos) {
        m_grdProcessos->setParent(m_telaLista);
        m_grdProcessos->setAlternatingRowColors(true);
        m_grdProcessos->setStyleSheet(
            QStringLiteral("QTableWidget { background: #1b2830; alternate-background-color: #212f3a; color: #E6E6E6; "
                           "gridline-color: #2a3a46; "
                           "font: 9pt \"Segoe UI\"; }QHeaderView::section { background: #1b2830; color: #8B95A0; "
                           "border: none; padding: 4px; }"));
        l->addWidget(m_grdProcessos, 1);
        connect(m_grdProcessos, &QTableWidget::cellClicked, this,
                &CfrmProcessosWorkstation::abrirTelaPacientePorClique);
        connect(m_grdProcessos->horizontalHeader(), &QHeaderView::sectionResized, this,
                &CfrmProcessosWorkstation::colunaRedimensionadaPeloUsuario);
        m_grdProcessos->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grdProcessos, &QWidget::customContextMenuRequested, this,
                &CfrmProcessosWorkstation::mostrarMenuContextoAtendimento);
    } else {
        l->addStretch(1);
    }
    auto* rodape = new QFrame(m_telaLista);
    rodape->setObjectName(QStringLiteral("rodapeListaWorkstation"));
    rodape->setFixedHeight(36);
    rodape->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rodape->setStyleSheet(QStringLiteral("QFrame { background: rgba(20, 30, 38, 190); border: none; }"));
    auto* lr = new QHBoxLayout(rodape);
    lr->setContentsMargins(12, 0, 12, 0);
    auto* aviso = new QLabel(QStringLiteral("Ozra Cloud"), rodape);
    aviso->setStyleSheet(QStringLiteral("QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; background: transparent; }"));
    lr->addWidget(aviso);
    lr->addStretch(1);
    for (QPushButton* b : {m_btnPageUp, m_btnPageDown}) {
        if (!b) continue;
        b->setParent(rodape);
        b->hide();
        b->installEventFilter(this);
    }
    // Connected after the back end's own handler, which loads the page.
    if (m_btnPageUp) connect(m_btnPageUp, &QPushButton::clicked, this, &CfrmProcessosWorkstation::irPaginaAnterior);
    if (m_btnPageDown) connect(m_btnPageDown, &QPushButton::clicked, this, &CfrmProcessosWorkstation::irProximaPagina);
    auto* paginas = new QHBoxLayout;
    paginas->setObjectName(QStringLiteral("layoutPaginasWorkstation"));
    m_layoutPaginas = paginas;
    paginas->setContentsMargins(0, 0, 0, 0);
    paginas->setSpacing(4);
    lr->addLayout(paginas);
    lr->addStretch(1);
    lr->addSpacing(aviso->sizeHint().width());
    l->addWidget(rodape);
    m_telas->addWidget(m_telaLista);
    configurarColunasLista();
    configurarColunasLista();
}

void CfrmProcessosWorkstation::montarMenu() {
    m_menu = menuBar();
    m_menu->setStyleSheet(QStringLiteral(
        "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(45, 65, 80, 235), stop:1 "
        "rgba(25, 40, 50, 235)); border-bottom: 1px solid rgba(255, 255, 255, 30); }"
        "QMenuBar::item { background: transparent; color: white; padding: 4px 10px; }"
        "QMenuBar::item:selected { background: rgba(31, 181, 229, 60); }"
        "QMenu { background: #232323; color: #E6E6E6; }"
        "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1FB5E5, stop:1 #1188AD); "
        "color: #04121e; }QMenu::separator { background: #1E1E1E; height: 1px; margin: 4px 0; }"));
    QMenu* arquivo = m_menu->addMenu(textoIdioma(QStringLiteral("Arquivo"), QStringLiteral("File")));
    QAction* atualizar = arquivo->addAction(textoIdioma(QStringLiteral("Atualizar"), QStringLiteral("Refresh")));
    atualizar->setObjectName(QStringLiteral("actionAtualizarWorkstation"));
    // The list's refresh is the appointment list's own; until it is built,
    // the entry reloads the first page through the back end.
    connect(atualizar, &QAction::triggered, this, [this] {
        GuardaOcupado guarda(this);
        if (m_retaguarda.selecionarClinica) m_retaguarda.selecionarClinica(0);
    });
    arquivo->addSeparator();
    QAction* fechar = arquivo->addAction(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")));
    fechar->setObjectName(QStringLiteral("actionFecharWorkstation"));
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    QMenu* ajuda = m_menu->addMenu(textoIdioma(QStringLiteral("Ajuda"), QStringLiteral("Help")));
    QAction* sobre = ajuda->addAction(textoIdioma(QStringLiteral("Sobre"), QStringLiteral("About")));
    sobre->setObjectName(QStringLiteral("actionSobreWorkstation"));
    connect(sobre, &QAction::triggered, this, &CfrmProcessosWorkstation::mostrarSobre);
    m_menu->hide();
}

void CfrmProcessosWorkstation::criarTimersESocketsWorkstation() {
    // The chat and notification areas connect these; nothing starts here.
    const TemposNuvem& t = temposNuvem();
    m_timerPollChat = new QTimer(this);
    m_timerPollChat->setObjectName(QStringLiteral("timerPollChat"));
    m_timerPollChat->setInterval(t.pollChatMs);
    m_timerNotificacoes = new QTimer(this);
    m_timerNotificacoes->setObjectName(QStringLiteral("timerNotificacoes"));
    m_timerNotificacoes->setInterval(t.notificacoesMs);
    m_timerReconexao = new QTimer(this);
    m_timerReconexao->setObjectName(QStringLiteral("timerReconexaoNotificacoes"));
    m_timerReconexao->setSingleShot(true);
    m_timerReconexao->setInterval(t.reconexaoMs);
    m_timerGravacao = new QTimer(this);
    m_timerGravacao->setObjectName(QStringLiteral("timerGravacaoChat"));
    m_timerGravacao->setInterval(t.relogioGravacaoMs);
    connect(m_timerGravacao, &QTimer::timeout, this, &CfrmProcessosWorkstation::atualizarTempoGravacaoChatPaciente);
    m_fimMovimento = new QTimer(this);
    m_fimMovimento->setSingleShot(true);
    connect(m_fimMovimento, &QTimer::timeout, this, &CfrmProcessosWorkstation::fimMovimentoJanela);
    criarSocketsChatENotificacoes();
    connect(m_timerNotificacoes, &QTimer::timeout, this, &CfrmProcessosWorkstation::buscarNotificacoesNaoLidas);
    connect(m_timerReconexao, &QTimer::timeout, this, &CfrmProcessosWorkstation::conectarSocketNotificacoes);
    connect(m_socketNotificacoes, &QWebSocket::textMessageReceived, this,
            &CfrmProcessosWorkstation::notificacoesMensagemRecebida);
    connect(m_socketNotificacoes, &QWebSocket::disconnected, this,
            &CfrmProcessosWorkstation::notificacoesSocketDesconectado);
    connect(m_socketNotificacoes, &QWebSocket::connected, this, &CfrmProcessosWorkstation::notificacoesSocketConectado);
    connect(m_socketNotificacoes, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &CfrmProcessosWorkstation::notificacoesSocketErro);
}

CfrmProcessosWorkstation::Tela CfrmProcessosWorkstation::telaAtual() const {
    QWidget* w = m_telas ? m_telas->currentWidget() : nullptr;
    // A window still being built shows no screen yet, and its screens are
    // not made: that is no list (the keyring's answer to the sign-in
    // screen's read waits in an event loop, where others look at it).
    if (!w) return Tela::Login;
    if (w == m_telaLista) return Tela::Lista;
    if (w == m_telaSenha) return Tela::Senha;
    if (w == m_telaPaciente) return Tela::Paciente;
    return Tela::Login;
}

void CfrmProcessosWorkstation::mostrarTela(Tela t) {
    QWidget* w = t == Tela::Lista      ? m_telaLista
                 : t == Tela::Senha    ? m_telaSenha
                 : t == Tela::Paciente ? m_telaPaciente
                                       : m_telaLogin;
    if (!m_telas || !w) return;
    m_telas->setCurrentWidget(w);
    if (m_menu) m_menu->setVisible(t == Tela::Lista || t == Tela::Paciente);
}

void CfrmProcessosWorkstation::definirJanelaPrincipal(QWidget* dono) {
    m_dono = dono;
}

void CfrmProcessosWorkstation::abrirOzraCloud() {
    if (m_cmbClinica && m_cmbClinica->count() > 0) {
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::abrirAtendimentoDoCasoAberto);
        return;
    }
    m_sessao->pedirAbertura();
    if (nuvemLogada() || loginAutomaticoNuvemPendente()) mostrarTelaPacienteDoExameAberto();
}

void CfrmProcessosWorkstation::enviarParaCloud() {
    if (m_cmbClinica && m_cmbClinica->count() > 0) {
        enviarPendente();
        return;
    }
    m_sessao->pedirEnvio();
}

void CfrmProcessosWorkstation::enviarPendente() {
    m_sessao->tomarEnvio();
    executarEnvioParaCloud();
}

void CfrmProcessosWorkstation::atualizarBotoesToolbar() {
    configurarColunasLista();
}

void CfrmProcessosWorkstation::atualizarBarraStatus() {
    configurarColunasLista();
}

void CfrmProcessosWorkstation::configurarColunasLista() {
    QTableWidget* g = m_grdProcessos;
    if (!g) return;
    for (int c : {4, 7, 9, 10})
        if (c < g->columnCount()) g->setColumnHidden(c, true);
    if (g->columnCount() > 8) g->horizontalHeader()->setSectionResizeMode(8, QHeaderView::Stretch);
    if (g->columnCount() == 11) {
        g->setColumnCount(12);
        g->setHorizontalHeaderItem(
            11, new QTableWidgetItem(textoIdioma(QStringLiteral("Ações"), QStringLiteral("Actions"))));
    }
    if (g->columnCount() > 11) {
        g->setColumnWidth(11, 70);
        g->horizontalHeader()->setSectionResizeMode(11, QHeaderView::Fixed);
    }
    montarCelulasAcoes();
    for (int i = 0; i < m_largurasColunas.size() && i < g->columnCount(); ++i)
        if (m_largurasColunas[i] > 0) g->setColumnWidth(i, m_largurasColunas[i]);
}

void CfrmProcessosWorkstation::mostrarSobre() {
    CInteracaoUsuario::Mensagem m;
    m.titulo = QApplication::applicationName();
    m.texto =
        QStringLiteral("%1\r\nVers.: %2").arg(QApplication::applicationName(), QApplication::applicationVersion());
    mostrarMensagem(m);
}

QString CfrmProcessosWorkstation::mensagemErroResposta(const QByteArray& resposta) {
    return mensagemErroRespostaNuvem(resposta);
}

bool CfrmProcessosWorkstation::eventFilter(QObject* o, QEvent* e) {
    if (o == m_txtUsuario && e->type() == QEvent::MouseButtonPress && m_txtUsuario->completer() &&
        !m_txtUsuario->hasFocus()) {
        m_txtUsuario->completer()->complete();
    }
    if (o->objectName() == QLatin1String("linhaNotificacao")) {
        // A notification row shows the pointing hand while under the pointer.
        if (e->type() == QEvent::Enter && !m_cursorMaoNotificacao) {
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
            m_cursorMaoNotificacao = true;
        } else if (e->type() == QEvent::Leave && m_cursorMaoNotificacao) {
            QApplication::restoreOverrideCursor();
            m_cursorMaoNotificacao = false;
        }
    }
    if (o == m_btnNotificacoes && e->type() == QEvent::Resize) posicionarBadgeNotificacoes();
    if (e->type() == QEvent::Resize) {
        if (o == m_telaLogin && m_fundoLogin) m_fundoLogin->setGeometry(m_telaLogin->rect());
        if (o == m_telaLista && m_fundoLista) m_fundoLista->setGeometry(m_telaLista->rect());
        if (o == m_telaPaciente && m_fundoPaciente) m_fundoPaciente->setGeometry(m_telaPaciente->rect());
    }
    if (tratarCliqueMidia(o, e)) return true;
    if (o->property("hiddenCloudBackend").toBool()) {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            w->setGeometry(-20000, -20000, 1, 1);
            w->hide();
            return true;
        }
        if (e->type() == QEvent::Close) QTimer::singleShot(0, this, &QWidget::close);
    }
    return QMainWindow::eventFilter(o, e);
}

void CfrmProcessosWorkstation::closeEvent(QCloseEvent* e) {
    if (m_ocupado <= 0) {
        m_fechamentoPendente = false;
        e->accept();
        return;
    }
    // A running case download is given up without asking; the close
    // completes once it has ended.
    m_controleDownload.cancelar();
    hide();
    if (registroWorkstation() == this) registroWorkstation().clear();
    if (!m_fechamentoPendente) {
        m_fechamentoPendente = true;
        m_tentativasFechamento = 0;
        QTimer::singleShot(temposNuvem().tentativaFechamentoMs, this, &CfrmProcessosWorkstation::tentarFechamento);
    }
    e->ignore();
}

void CfrmProcessosWorkstation::tentarFechamento() {
    if (!m_fechamentoPendente) return;
    if (m_ocupado <= 0) {
        m_fechamentoPendente = false;
        close();
        return;
    }
    if (++m_tentativasFechamento <= temposNuvem().maximoTentativasFechamento) {
        QTimer::singleShot(temposNuvem().tentativaFechamentoMs, this, &CfrmProcessosWorkstation::tentarFechamento);
        return;
    }
    m_fechamentoPendente = false;
    pararTrabalhoPeriodico();
}

void CfrmProcessosWorkstation::iniciarTimer(QTimer* t) {
    if (t && !m_abandonada) t->start();
}

void CfrmProcessosWorkstation::pararTrabalhoPeriodico() {
    // Left hidden for good, the window would go on polling with the
    // credentials in its fields: every timer stops, nothing restarts it, the
    // running operation sends nothing more, and the window closes once it
    // has returned.
    m_abandonada = true;
    for (QTimer* t : {m_timerPollChat, m_timerNotificacoes, m_timerReconexao, m_timerGravacao, m_fimMovimento})
        if (t) t->stop();
    m_suspenso = false;
    m_pollEstavaAtivo = m_notificacoesEstavamAtivas = m_reconexaoEstavaAtiva = false;
    if (registroWorkstation() == this) registroWorkstation().clear();
}

void CfrmProcessosWorkstation::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    registrarMovimento();
}

void CfrmProcessosWorkstation::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    registrarMovimento();
}

void CfrmProcessosWorkstation::registrarMovimento() {
    // X11 tells no start or end of the user's drag: the first move or
    // resize the program did not cause starts it, and a quiet spell ends it.
    if (m_movendoPeloPrograma || !isVisible() || !m_fimMovimento) return;
    if (!m_suspenso) inicioMovimentoJanela();
    m_fimMovimento->start(temposNuvem().fimMovimentoMs);
}

void CfrmProcessosWorkstation::inicioMovimentoJanela() {
    if (m_suspenso) return;
    m_suspenso = true;
    m_pollEstavaAtivo = m_timerPollChat && m_timerPollChat->isActive();
    m_notificacoesEstavamAtivas = m_timerNotificacoes && m_timerNotificacoes->isActive();
    m_reconexaoEstavaAtiva = m_timerReconexao && m_timerReconexao->isActive();
    if (m_pollEstavaAtivo) m_timerPollChat->stop();
    if (m_notificacoesEstavamAtivas) m_timerNotificacoes->stop();
    if (m_reconexaoEstavaAtiva) m_timerReconexao->stop();
}

void CfrmProcessosWorkstation::fimMovimentoJanela() {
    if (!m_suspenso) return;
    m_suspenso = false;
    if (m_fimMovimento) m_fimMovimento->stop();
    if (m_pollEstavaAtivo && telaAtual() == Tela::Paciente) iniciarTimer(m_timerPollChat);
    if (m_notificacoesEstavamAtivas && telaAtual() == Tela::Lista) iniciarTimer(m_timerNotificacoes);
    if (m_reconexaoEstavaAtiva &&
        !(m_socketNotificacoes && m_socketNotificacoes->state() == QAbstractSocket::ConnectedState))
        iniciarTimer(m_timerReconexao);
    m_pollEstavaAtivo = m_notificacoesEstavamAtivas = m_reconexaoEstavaAtiva = false;
    // A poll asked for during the move runs now.
    if (m_pollPendente) {
        m_pollPendente = false;
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::pollChatPaciente);
    }
    if (m_descobertaAdiada) {
        m_descobertaAdiada = false;
        descobrirTotalPaginas();
    }
}

// ---- Voice messages: the composer's recording mode and the upload ----------

QString CfrmProcessosWorkstation::formatarDuracaoAudio(qint64 milissegundos) {
    return AudioChatPaciente::formatarDuracao(milissegundos);
}

const QHash<qint64, QMediaPlayer*>& CfrmProcessosWorkstation::playersAudioChat() const {
    return m_audio->players();
}

void CfrmProcessosWorkstation::pararPlayersAudio() {
    m_audio->pararPlayers();
}

QString CfrmProcessosWorkstation::arquivoAudioChat() const {
    return m_audio->arquivo();
}

void CfrmProcessosWorkstation::definirModoGravacaoChatPaciente(bool gravando) {
    for (QWidget* w : {static_cast<QWidget*>(m_btnAnexarChat), static_cast<QWidget*>(m_editMensagemChat),
                       static_cast<QWidget*>(m_btnMicrofoneChat), static_cast<QWidget*>(m_btnEnviarChat)})
        if (w) w->setVisible(!gravando);
    if (m_barraGravacaoChat) m_barraGravacaoChat->setVisible(gravando);
}

void CfrmProcessosWorkstation::iniciarGravacaoAudioChatPaciente() {
    if (m_uidAtendimentoAtual.isEmpty() || !m_txtUsuario || !m_txtSenha || m_audio->gravando()) return;
    const AudioChatPaciente::Inicio inicio =
        dispositivosEntradaAudio().nomes.isEmpty()
            ? AudioChatPaciente::Inicio::SemCaptura
            : m_audio->iniciarGravacao(novaCapturaAudioContinua(QAudioDeviceInfo()),
                                       ozra::plataforma::pastaTemporariaPrivada());
    if (inicio == AudioChatPaciente::Inicio::SemCaptura) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QStringLiteral("Nenhum microfone foi encontrado neste computador."),
                                 QStringLiteral("No microphone was found on this computer.")),
                     textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")));
        return;
    }
    if (inicio == AudioChatPaciente::Inicio::SemArquivo) {
        mostrarStatusChat(textoIdioma(QString::fromUtf8("Não foi possível gravar o áudio."),
                                      QStringLiteral("Could not record the audio.")));
        return;
    }
    if (m_rotuloGravacaoChat)
        m_rotuloGravacaoChat->setText(
            textoIdioma(QStringLiteral("Gravando... 0:00"), QStringLiteral("Recording... 0:00")));
    iniciarTimer(m_timerGravacao);
    definirModoGravacaoChatPaciente(true);
}

void CfrmProcessosWorkstation::atualizarTempoGravacaoChatPaciente() {
    const int segundos = m_audio->contarSegundo();
    if (m_rotuloGravacaoChat)
        m_rotuloGravacaoChat->setText(textoIdioma(QStringLiteral("Gravando... %0"), QStringLiteral("Recording... %0"))
                                          .replace(QLatin1String("%0"), formatarDuracaoAudio(qint64(segundos) * 1000)));
}

void CfrmProcessosWorkstation::cancelarGravacaoChatPaciente() {
    m_audio->cancelarGravacao();
    if (m_timerGravacao) m_timerGravacao->stop();
    definirModoGravacaoChatPaciente(false);
}

void CfrmProcessosWorkstation::enviarAudioChatPaciente() {
    if (!m_audio->gravando() && m_audio->arquivo().isEmpty()) return;
    if (m_timerGravacao) m_timerGravacao->stop();
    definirModoGravacaoChatPaciente(false);
    const bool completo = m_audio->encerrarCaptura();
    const QString caminho = m_audio->tomarArquivo();
    const QFileInfo fi(caminho);
    if (caminho.isEmpty() || !fi.isFile() || fi.size() <= 44 || !completo) {
        // An unfinished file is not sent, and goes.
        if (!caminho.isEmpty() && completo == false) QFile::remove(caminho);
        mostrarStatusChat(textoIdioma(QString::fromUtf8("Não foi possível gravar o áudio."),
                                      QStringLiteral("Could not record the audio.")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    definirEnviandoChatPaciente(true);
    if (!eu) return;
    esconderStatusChat();
    bool ok = false;
    QString erro;
    {
        GuardaOcupado guarda(this);
        obterAcessoLogadoChatPaciente();
        if (!eu) return;
        const QString base = urlBaseNuvem();
        if (!base.isEmpty() && m_txtUsuario && m_txtSenha)
            ok = AnexosChatPaciente::enviarArquivoUnico(
                base + QStringLiteral("/api/v1/Chat/PostEnviaAudioGrupo/") +
                    QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual)),
                caminho, m_txtUsuario->text(), m_txtSenha->text(),
                textoIdioma(QString::fromUtf8("Não foi possível abrir o áudio gravado."),
                            QStringLiteral("Could not open the recorded audio.")),
                nullptr, &erro);
        // Not kept for a second try.
        QFile::remove(caminho);
        if (!eu) return;
        definirEnviandoChatPaciente(false);
        if (!eu) return;
        if (ok)
            carregarUltimaPaginaChatPaciente();
        else
            mostrarStatusChat(!erro.isEmpty() ? erro
                                              : textoIdioma(QString::fromUtf8("Falha ao enviar o áudio."),
                                                            QStringLiteral("Failed to send the audio.")));
    }
}

// ---- Attachments: the Attach menu and the pending chips; the files and
// their uploads are the controller's (AnexosChatPaciente.h).

namespace {

const char* const kEstiloMenuAnexar =
    "QMenu { background: #232323; border: 1px solid #1E1E1E; color: #E6E6E6; font: 9pt \"Segoe UI\"; padding: 4px; }"
    "QMenu::item { padding: 6px 24px 6px 12px; border-radius: 3px; }"
    "QMenu::item:selected { background: #1FB5E5; color: #06212E; }";

void avisar(const QString& titulo, const QString& texto) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto, titulo);
}

}  // namespace

qint32 CfrmProcessosWorkstation::idAcessoLogado() const {
    return m_sessao->idAcesso();
}

const QStringList& CfrmProcessosWorkstation::anexosPendentesChat() const {
    return m_anexos->pendentes();
}

bool CfrmProcessosWorkstation::ehArquivoImagem(const QString& nome) {
    return ::ehArquivoImagem(nome);
}

void CfrmProcessosWorkstation::mostrarMenuAnexarChatPaciente() {
    if (!m_btnAnexarChat) return;
    QMenu menu(this);
    menu.setStyleSheet(QLatin1String(kEstiloMenuAnexar));
    QAction* arquivo = menu.addAction(textoIdioma(QStringLiteral("Arquivo"), QStringLiteral("File")));
    arquivo->setObjectName(QStringLiteral("acaoAnexarArquivoChat"));
    QAction* posicao = menu.addAction(textoIdioma(QString::fromUtf8("Posição"), QStringLiteral("Position")));
    posicao->setObjectName(QStringLiteral("acaoAnexarPosicaoChat"));
    QAction* janelas = menu.addAction(textoIdioma(QStringLiteral("Janelas"), QStringLiteral("Windows")));
    janelas->setObjectName(QStringLiteral("acaoAnexarJanelasChat"));
    const QPoint canto = m_btnAnexarChat->mapToGlobal(QPoint(0, 0));
    QPointer<CfrmProcessosWorkstation> eu(this);
    QAction* escolhida = escolherMenuUsuario(&menu, canto - QPoint(0, menu.sizeHint().height()));
    if (!eu) return;
    if (escolhida == arquivo)
        anexarArquivoChatPaciente();
    else if (escolhida == janelas)
        anexarJanelasChatPaciente();
    else if (escolhida == posicao)
        enviarPosicaoChatPaciente();
}

void CfrmProcessosWorkstation::anexarArquivoChatPaciente() {
    if (m_uidAtendimentoAtual.isEmpty()) return;
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = this;
    pedido.titulo = textoIdioma(QStringLiteral("Anexar arquivo(s)"), QStringLiteral("Attach file(s)"));
    pedido.filtros << textoIdioma(QStringLiteral("Imagens e documentos"), QStringLiteral("Images and documents")) +
                          QStringLiteral(
                              " (*.jpg *.jpeg *.png *.gif *.bmp *.tif *.tiff *.webp *.heic *.pdf *.doc "
                              "*.docx *.xls *.xlsx *.ppt *.pptx *.txt *.csv *.rtf *.zip)");
    QPointer<CfrmProcessosWorkstation> eu(this);
    const QStringList escolhidos = escolherArquivosUsuario(pedido);
    if (!eu || escolhidos.isEmpty()) return;
    const QStringList recusados = m_anexos->adicionarEscolhidos(escolhidos);
    if (!recusados.isEmpty()) {
        avisar(textoIdioma(QStringLiteral("Arquivo muito grande"), QStringLiteral("File too large")),
               textoIdioma(QString::fromUtf8("Não anexado(s) por exceder 20 MB: %0"),
                           QStringLiteral("Not attached for exceeding 20 MB: %0"))
                   .replace(QLatin1String("%0"), recusados.join(QStringLiteral(", "))));
        if (!eu) return;
    }
    renderizarAnexosPendentesChatPaciente();
}

void CfrmProcessosWorkstation::anexarJanelasChatPaciente() {
    if (m_uidAtendimentoAtual.isEmpty()) return;
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.capturarJanelas) {
        avisar(textoIdioma(QString::fromUtf8("Não disponível"), QStringLiteral("Not available")),
               textoIdioma(QString::fromUtf8("Não foi possível acessar as janelas do visualizador."),
                           QStringLiteral("Could not access the viewer windows.")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    bool semEstudo = false;
    const QString captura = aberto.capturarJanelas(dono, &semEstudo);
    if (!eu) return;
    if (semEstudo) {
        avisar(textoIdioma(QStringLiteral("Nenhuma janela aberta"), QStringLiteral("No window open")),
               textoIdioma(QStringLiteral("Abra um volume/projeto no visualizador antes de anexar as janelas."),
                           QStringLiteral("Open a volume/project in the viewer before attaching the windows.")));
        return;
    }
    // With a study open the capture may still be empty (nothing written,
    // or a layout whose joined image comes in several pages): telling the
    // user to open a volume would be wrong then.
    if (captura.isEmpty() || !QFileInfo(captura).isFile()) {
        avisar(textoIdioma(QString::fromUtf8("Captura não realizada"), QStringLiteral("Capture not made")),
               textoIdioma(QString::fromUtf8("Não foi possível capturar as janelas do visualizador."),
                           QStringLiteral("The viewer windows could not be captured.")));
        return;
    }
    m_anexos->adicionar(captura);
    renderizarAnexosPendentesChatPaciente();
}

QFrame* CfrmProcessosWorkstation::criarChipAnexoPendenteChatPaciente(const QString& caminho, int indice) {
    auto* chip = new QFrame(m_barraAnexosPendentesChat);
    chip->setObjectName(QStringLiteral("chipAnexoPendenteChatPaciente"));
    chip->setFixedSize(56, 56);
    chip->setStyleSheet(
        QStringLiteral("QFrame#chipAnexoPendenteChatPaciente { background: #2e2e2e; border-radius: 8px; }"));
    chip->setToolTip(QFileInfo(caminho).fileName());
    auto* conteudo = new QLabel(chip);
    conteudo->setObjectName(QStringLiteral("conteudoChipAnexoChat"));
    conteudo->setTextFormat(Qt::PlainText);
    conteudo->setGeometry(0, 0, 56, 56);
    conteudo->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (ehArquivoImagem(caminho)) {
        // The user's own file; still decoded at the chip's size, through
        // the same size check as the cloud's pictures.
        QFile f(caminho);
        QImage img;
        if (f.size() <= kMaximoAnexoChat && f.open(QIODevice::ReadOnly))
            img = MiniaturasNuvem::decodificar(f.readAll(), 56);
        if (!img.isNull()) conteudo->setPixmap(arredondarMiniatura(QPixmap::fromImage(img), 56, 8));
        conteudo->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    } else {
        conteudo->setAlignment(Qt::AlignCenter);
        conteudo->setText(QFileInfo(caminho).suffix().left(4).toUpper());
        conteudo->setStyleSheet(
            QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7FD4EE, stop:1 "
                           "#0B6D8C); color: #06212E; font: 800 8pt \"Segoe UI\"; border-radius: 8px; }"));
    }
    auto* remover = new QLabel(QStringLiteral("×"), chip);
    remover->setObjectName(QStringLiteral("removerAnexoPendenteChat"));
    remover->setGeometry(38, 0, 18, 18);
    remover->setAlignment(Qt::AlignCenter);
    remover->setCursor(Qt::PointingHandCursor);
    remover->setToolTip(textoIdioma(QStringLiteral("Remover"), QStringLiteral("Remove")));
    remover->setStyleSheet(
        QStringLiteral("QLabel { background: rgba(0,0,0,180); color: #E6E6E6; font: 700 9pt \"Segoe UI\"; "
                       "border-radius: 9px; }"));
    remover->setProperty("indiceAnexoPendenteChatPaciente", indice);
    remover->installEventFilter(this);
    remover->raise();
    return chip;
}

void CfrmProcessosWorkstation::renderizarAnexosPendentesChatPaciente() {
    if (!m_barraAnexosPendentesChat || !m_barraAnexosPendentesChat->layout()) return;
    QLayout* l = m_barraAnexosPendentesChat->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList& pendentes = m_anexos->pendentes();
    m_barraAnexosPendentesChat->setVisible(!pendentes.isEmpty());
    auto* lh = static_cast<QHBoxLayout*>(l);
    for (int i = 0; i < pendentes.size(); ++i) lh->addWidget(criarChipAnexoPendenteChatPaciente(pendentes[i], i));
    lh->addStretch(1);
}

bool CfrmProcessosWorkstation::enviarAnexosPendentesComoMensagemChatPaciente(const QString& texto, QString* erro) {
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || !m_txtUsuario || !m_txtSenha) return false;
    if (m_progressoEnvioChat) {
        m_progressoEnvioChat->setValue(0);
        m_progressoEnvioChat->show();
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QPointer<QProgressBar> barra(m_progressoEnvioChat);
    const QString endereco = base + QStringLiteral("/api/v1/Chat/PostEnviaAnexoGrupo/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual));
    const bool ok = m_anexos->enviarPendentes(
        endereco, m_txtUsuario->text(), m_txtSenha->text(), texto,
        [barra](int pct) {
            if (barra && pct > barra->value()) barra->setValue(pct);
        },
        erro);
    if (!eu) return false;
    if (barra) barra->hide();
    return ok;
}

bool CfrmProcessosWorkstation::enviarMultipartChatPaciente(const QString& endereco, const QStringList& caminhos,
                                                           const QString& email, const QString& senha,
                                                           const QString& legenda, QProgressBar* barra,
                                                           QJsonObject* resposta, QString* erro,
                                                           QStringList* naoAbertos) {
    QPointer<QProgressBar> guardaBarra(barra);
    return AnexosChatPaciente::enviarMultipart(
        endereco, caminhos, email, senha, legenda,
        [guardaBarra](int pct) {
            if (guardaBarra && pct > guardaBarra->value()) guardaBarra->setValue(pct);
        },
        resposta, erro, naoAbertos);
}

// Following the case open in the viewer: the provisional patient screen
// shown while its appointment is looked up, the look-up itself by the uid
// the case record carries, and the request the main window made before the
// sign-in had finished.

namespace {

/// The open study's case record, or null without a study or a record.
RegistroCaso* registroDoCasoAberto(QWidget* dono) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    return dono && aberto.registro ? aberto.registro(dono) : nullptr;
}

/// The appointment uid a case record carries, trimmed; empty when none.
QString uidDoRegistro(const RegistroCaso& caso) {
    return QString::fromLatin1(caso.uuid, int(qstrnlen(caso.uuid, sizeof caso.uuid))).trimmed();
}

QString pacienteDoRegistro(const RegistroCaso& caso) {
    return QString::fromLatin1(caso.paciente, int(qstrnlen(caso.paciente, sizeof caso.paciente))).trimmed();
}

}  // namespace

bool CfrmProcessosWorkstation::mostrarTelaPacienteDoExameAberto() {
    if (!m_sessao->aberturaPendente() || !m_telas || !m_telaPaciente || !m_uidAtendimentoAtual.isEmpty()) return false;
    const RegistroCaso* caso = registroDoCasoAberto(m_dono);
    if (!caso || uidDoRegistro(*caso).isEmpty()) return false;
    m_lblTituloPaciente->setText(pacienteDoRegistro(*caso));
    m_lblSubtituloPaciente->clear();
    m_lblStatusArquivos->setText(
        textoIdioma(QStringLiteral("Carregando atendimento..."), QStringLiteral("Loading appointment...")));
    m_lblStatusArquivos->show();
    mostrarAbaPacienteDicom();
    mostrarTela(Tela::Paciente);
    return true;
}

void CfrmProcessosWorkstation::concluirAberturaPendente() {
    if (m_sessao->tomarAbertura()) {
        QPointer<CfrmProcessosWorkstation> eu(this);
        abrirAtendimentoDoCasoAberto();
        if (!eu) return;
    }
    // The provisional screen of a look-up that found nothing gives way to
    // the list: no appointment came to fill it.
    if (telaAtual() == Tela::Paciente && m_uidAtendimentoAtual.isEmpty()) {
        if (m_lblStatusArquivos) m_lblStatusArquivos->hide();
        mostrarTela(Tela::Lista);
    }
}

void CfrmProcessosWorkstation::abrirAtendimentoDoCasoAberto() {
    if (m_buscandoAtendimentoDoCaso || !m_telaPaciente || !m_telas) return;
    const RegistroCaso* caso = registroDoCasoAberto(m_dono);
    if (!caso) return;
    // Copied now: the study may be closed while the look-up waits.
    const QString uid = uidDoRegistro(*caso);
    const int seqAtend = caso->seqAtend;
    const QString paciente = pacienteDoRegistro(*caso);
    if (uid.isEmpty()) return;
    const auto mostrandoUid = [this, &uid] {
        return telaAtual() == Tela::Paciente && m_uidAtendimentoAtual.compare(uid, Qt::CaseInsensitive) == 0;
    };
    if (mostrandoUid()) return;
    m_buscandoAtendimentoDoCaso = true;
    QPointer<CfrmProcessosWorkstation> eu(this);
    QJsonObject atendimento;
    const bool achou = buscarAtendimentoPorUid(uid, seqAtend, paciente, &atendimento);
    if (!eu) return;
    m_buscandoAtendimentoDoCaso = false;
    // What the user started meanwhile is not taken away from under them.
    if (!achou || m_downloadRodando || envioArquivos().envioEmAndamento || m_fechamentoPendente || m_abandonada) return;
    const Tela tela = telaAtual();
    if ((tela != Tela::Lista && tela != Tela::Paciente) || mostrandoUid()) return;
    // Nor is a message being written on the patient screen.
    if (tela == Tela::Paciente && m_editMensagemChat && !m_editMensagemChat->text().isEmpty()) return;
    const QString origem = atendimento.value(QStringLiteral("Compartilhado")).toBool()
                               ? textoIdioma(QStringLiteral("Compartilhado"), QStringLiteral("Shared"))
                               : atendimento.value(QStringLiteral("NomeClinica")).toString();
    abrirTelaPaciente(uid, atendimento.value(QStringLiteral("IdClinica")).toInt(),
                      atendimento.value(QStringLiteral("SeqAtend")).toInt(),
                      atendimento.value(QStringLiteral("Paciente")).toString(),
                      QStringLiteral("%1   #%2").arg(origem, uid), false);
}

// A file message's bubble: its cards (a thumbnail for a picture, a badge
// with the name and size for any other file) and its caption.
//
// Names, sizes and captions come from the cloud and are drawn as plain
// text; thumbnails come through the bounded, size-checked fetch of the
// files tab, queued after the render so that drawing never waits on the
// network.

namespace {

QLabel* rotuloSimples(const QString& texto, const QString& estilo, QWidget* pai) {
    auto* r = new QLabel(pai);
    r->setTextFormat(Qt::PlainText);
    r->setTextInteractionFlags(Qt::NoTextInteraction);
    r->setText(texto);
    r->setStyleSheet(estilo);
    r->setAttribute(Qt::WA_TransparentForMouseEvents);
    return r;
}

const char* const kPlaceholderMiniatura = "QLabel { background: #2e2e2e; border-radius: 12px; }";

}  // namespace

int CfrmProcessosWorkstation::larguraCardAnexoChatPaciente() {
    if (m_larguraCardAnexoChat != -1) return m_larguraCardAnexoChat;
    int w = 0;
    if (m_scrollThreadChat && m_scrollThreadChat->isVisible())
        w = m_scrollThreadChat->viewport()->width();
    else if (m_abasPaciente)
        w = m_abasPaciente->width();
    if (w <= 0) w = 320;
    // Kept for the window's life: cards already drawn keep their width.
    m_larguraCardAnexoChat = qBound(200, w - 44, 320);
    return m_larguraCardAnexoChat;
}

QFrame* CfrmProcessosWorkstation::criarCardAnexoChatPaciente(const SAnexoChat& a, QWidget* pai, int largura) {
    auto* card = new QFrame(pai);
    card->setObjectName(QStringLiteral("cardAnexoChatPaciente"));
    card->setCursor(Qt::PointingHandCursor);
    card->setProperty("idAnexoChatPaciente", a.idAnexo);
    card->installEventFilter(this);
    if (ehArquivoImagem(QStringLiteral("x.") + a.extensao)) {
        card->setStyleSheet(QStringLiteral("QFrame#cardAnexoChatPaciente { background: transparent; border: none; }"));
        auto* l = new QVBoxLayout(card);
        l->setContentsMargins(0, 0, 0, 0);
        auto* imagem = new QLabel(card);
        imagem->setObjectName(QStringLiteral("miniaturaAnexoChatPaciente"));
        imagem->setFixedSize(largura, largura);
        imagem->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (miniaturaEmCache(a.link, largura)) {
            const QPixmap p = arredondarMiniatura(miniaturaRemota(a.link, largura), largura, 12);
            imagem->setStyleSheet(
                QLatin1String(p.isNull() ? kPlaceholderMiniatura : "QLabel { background: transparent; }"));
            if (!p.isNull()) imagem->setPixmap(p);
        } else {
            imagem->setStyleSheet(QLatin1String(kPlaceholderMiniatura));
            m_miniaturasPendentesChat.append({QPointer<QLabel>(imagem), a.link, largura});
        }
        l->addWidget(imagem);
        return card;
    }
    card->setStyleSheet(
        QStringLiteral("QFrame#cardAnexoChatPaciente { background: rgba(255,255,255,20); border-radius: 10px; }"
                       "QFrame#cardAnexoChatPaciente:hover { background: rgba(255,255,255,35); }"));
    card->setFixedWidth(largura);
    auto* l = new QHBoxLayout(card);
    l->setContentsMargins(10, 8, 14, 8);
    l->setSpacing(8);
    QLabel* selo = rotuloSimples(
        a.extensao.left(4).toUpper(),
        QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7FD4EE, stop:1 #0B6D8C); "
                       "color: #06212E; font: 800 7pt \"Segoe UI\"; border-radius: 6px; }"),
        card);
    selo->setObjectName(QStringLiteral("seloAnexoChatPaciente"));
    selo->setFixedSize(32, 32);
    selo->setAlignment(Qt::AlignCenter);
    l->addWidget(selo);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    QLabel* nome = rotuloSimples(
        a.nomeArquivo,
        QStringLiteral("QLabel { color: #E6E6E6; font: 700 8pt \"Segoe UI\"; background: transparent; }"), card);
    nome->setObjectName(QStringLiteral("nomeAnexoChatPaciente"));
    // A long name is cut to the card, never widening it.
    nome->setMinimumWidth(1);
    nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    textos->addWidget(nome);
    QLabel* tamanho = rotuloSimples(
        textoTamanhoArquivo(a.tamanho),
        QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; }"), card);
    tamanho->setObjectName(QStringLiteral("tamanhoAnexoChatPaciente"));
    textos->addWidget(tamanho);
    l->addLayout(textos, 1);
    return card;
}

QWidget* CfrmProcessosWorkstation::criarBolhaAnexoChatPaciente(const SMensagemChat& m, QWidget* coluna) {
    QFrame* bolha = criarBolhaChat(QStringLiteral("bolhaAnexoChatPaciente"), m.minha, coluna);
    auto* l = new QVBoxLayout(bolha);
    l->setContentsMargins(8, 8, 8, 8);
    l->setSpacing(6);
    const int largura = larguraCardAnexoChatPaciente();
    for (const SAnexoChat& a : m.anexos) l->addWidget(criarCardAnexoChatPaciente(a, bolha, largura));
    if (!m.texto.isEmpty()) {
        QLabel* legenda =
            rotuloSimples(m.texto,
                          QStringLiteral("QLabel { color: %1; font: 9pt \"Segoe UI\"; background: transparent; }")
                              .arg(m.minha ? QStringLiteral("#06212E") : QStringLiteral("#E6E6E6")),
                          bolha);
        legenda->setObjectName(QStringLiteral("legendaAnexoChatPaciente"));
        legenda->setWordWrap(true);
        legenda->setMaximumWidth(largura);
        l->addWidget(legenda);
    }
    return bolha;
}

void CfrmProcessosWorkstation::carregarMiniaturasPendentesChatPaciente() {
    const auto fila = m_miniaturasPendentesChat;
    m_miniaturasPendentesChat.clear();
    QPointer<CfrmProcessosWorkstation> eu(this);
    for (const MiniaturaPendenteChat& p : fila) {
        if (!p.rotulo) continue;
        const QPixmap img = miniaturaRemota(p.link, p.lado);
        if (!eu) return;
        if (p.rotulo && !img.isNull()) {
            p.rotulo->setPixmap(arredondarMiniatura(img, p.lado, 12));
            p.rotulo->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
        }
    }
}

// The DICOM tab of the patient screen: the appointment's cloud folders as
// cards, small (4 a row) or large (3 a row), each with its badge, its file
// count and size, its newest date and a mark when the case is already on
// this computer.

namespace {

const QString kBotaoAtivo = QStringLiteral(
    "QPushButton { background: #1FB5E5; color: #06212E; font: 700 8pt \"Segoe UI\"; border: 1px solid #1E1E1E; "
    "border-radius: 3px; padding: 3px 10px; }");
const QString kBotaoInativo = QStringLiteral(
    "QPushButton { background: #2a2a2a; color: #8B95A0; font: 8pt \"Segoe UI\"; border: 1px solid #1E1E1E; "
    "border-radius: 3px; padding: 3px 10px; }QPushButton:hover { color: #d8e8f6; }");

struct MedidasCard {
    int largura, margemE, margemT, margemD, margemB, espaco, icone;
    const char* fonteBadge;
    int raioBadge;
    const char *fonteTitulo, *fonteContagem, *fonteData, *fonteDica;
    int marca, fonteMarca;
};
constexpr MedidasCard kGrande{300, 18, 24, 18, 20, 12, 110, "15pt", 14, "13pt", "11pt", "10pt", "12pt", 28, 14};
constexpr MedidasCard kPequeno{200, 14, 20, 14, 16, 10, 68, "11pt", 10, "10pt", "9pt", "8pt", "9pt", 20, 11};

QLabel* rotulo(const QString& texto, QWidget* pai, const QString& estilo) {
    auto* l = new QLabel(texto, pai);
    // Server text: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(estilo);
    return l;
}

}  // namespace

QWidget* CfrmProcessosWorkstation::montarAbaDicom(QWidget* pai) {
    auto* dicom = new QWidget(pai);
    dicom->setObjectName(QStringLiteral("abaDicomPaciente"));
    dicom->setStyleSheet(QStringLiteral("QWidget#abaDicomPaciente { background: transparent; }"));
    auto* ld = new QVBoxLayout(dicom);
    ld->setContentsMargins(14, 12, 14, 12);
    ld->setSpacing(8);
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(6);
    linha->addWidget(criarBotaoEnviarDicom(dicom));
    linha->addStretch(1);
    auto* tamanho = new QLabel(textoIdioma(QStringLiteral("Tamanho:"), QStringLiteral("Size:")), dicom);
    tamanho->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; }"));
    linha->addWidget(tamanho);
    m_btnCardsPequenos = new QPushButton(textoIdioma(QStringLiteral("Pequeno"), QStringLiteral("Small")), dicom);
    m_btnCardsPequenos->setObjectName(QStringLiteral("btnCardsPequenos"));
    connect(m_btnCardsPequenos, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::mostrarCardsArquivosPacientePequenos);
    linha->addWidget(m_btnCardsPequenos);
    m_btnCardsGrandes = new QPushButton(textoIdioma(QStringLiteral("Grande"), QStringLiteral("Large")), dicom);
    m_btnCardsGrandes->setObjectName(QStringLiteral("btnCardsGrandes"));
    connect(m_btnCardsGrandes, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::mostrarCardsArquivosPacienteGrandes);
    linha->addWidget(m_btnCardsGrandes);
    ld->addLayout(linha);
    aplicarEstiloBotoesTamanhoCards();

    m_lblStatusArquivos = new QLabel(dicom);
    m_lblStatusArquivos->setObjectName(QStringLiteral("lblStatusArquivosPaciente"));
    m_lblStatusArquivos->setTextFormat(Qt::PlainText);
    m_lblStatusArquivos->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; background: transparent; }"));
    m_lblStatusArquivos->hide();
    ld->addWidget(m_lblStatusArquivos);
    montarBarraDownload(dicom, ld);

    auto* rolagem = new QScrollArea(dicom);
    rolagem->setObjectName(QStringLiteral("rolagemCardsArquivos"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; border: none; }"
        "QScrollBar:vertical { background: transparent; width: 11px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 5px; min-height: 24px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,90); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"));
    auto* container = new QWidget(rolagem);
    container->setObjectName(QStringLiteral("containerCardsArquivos"));
    container->setStyleSheet(QStringLiteral("QWidget#containerCardsArquivos { background: transparent; }"));
    m_gradeCards = new QGridLayout(container);
    m_gradeCards->setContentsMargins(4, 4, 4, 4);
    m_gradeCards->setSpacing(14);
    m_gradeCards->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rolagem->setWidget(container);
    ld->addWidget(rolagem, 1);
    return dicom;
}

void CfrmProcessosWorkstation::aplicarEstiloBotoesTamanhoCards() {
    if (m_btnCardsPequenos) m_btnCardsPequenos->setStyleSheet(m_cardsGrandes ? kBotaoInativo : kBotaoAtivo);
    if (m_btnCardsGrandes) m_btnCardsGrandes->setStyleSheet(m_cardsGrandes ? kBotaoAtivo : kBotaoInativo);
}

void CfrmProcessosWorkstation::mostrarCardsArquivosPacienteGrandes() {
    if (m_cardsGrandes) return;
    m_cardsGrandes = true;
    aplicarEstiloBotoesTamanhoCards();
    renderizarCardsArquivosPaciente();
}

void CfrmProcessosWorkstation::mostrarCardsArquivosPacientePequenos() {
    if (!m_cardsGrandes) return;
    m_cardsGrandes = false;
    aplicarEstiloBotoesTamanhoCards();
    renderizarCardsArquivosPaciente();
}

void CfrmProcessosWorkstation::carregarVolumesLocais(const QString& uid) {
    m_pastaLocalArquivos.clear();
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (uid.isEmpty() || email.isEmpty() || !m_bancoVolumes.abrirConta(email)) return;
    const QMap<QString, QString> pastas = m_bancoVolumes.caminhoVolume(uid);
    for (auto it = pastas.begin(); it != pastas.end(); ++it) m_pastaLocalArquivos.insert(it.key(), it.value());
}

void CfrmProcessosWorkstation::registrarVolumeLocal(const QString& uid, const QString& pasta,
                                                    const QString& pastaLocal) {
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (uid.isEmpty() || pasta.isEmpty() || pastaLocal.isEmpty() || email.isEmpty() ||
        !m_bancoVolumes.abrirConta(email))
        return;
    QString caminho = QDir::fromNativeSeparators(pastaLocal);
    while (caminho.endsWith(QLatin1Char('/'))) caminho.chop(1);
    if (caminho.isEmpty() || !m_bancoVolumes.registrarVolume(uid, pasta, caminho)) return;
    if (uid.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0) m_pastaLocalArquivos.insert(pasta, caminho);
}

void CfrmProcessosWorkstation::procurarCasoNosRecentes(const QString& uid) {
    if (uid.isEmpty() || !m_bancoVolumes.estaAberto() || !m_pastaLocalArquivos.isEmpty()) return;
    for (QString entrada : listaRecentes()) {
        entrada = QDir::fromNativeSeparators(entrada).trimmed();
        if (entrada.isEmpty()) continue;
        const QFileInfo info(entrada);
        const QString pasta = info.isDir() ? entrada : info.path();
        for (const QString& candidato : {pasta, pasta + QStringLiteral("_imagens")}) {
            if (uidDoCaso(candidato).compare(uid, Qt::CaseInsensitive) == 0) {
                registrarVolumeLocal(uid, QStringLiteral("00"), candidato);
                return;
            }
        }
    }
}

bool CfrmProcessosWorkstation::pastaDisponivelLocal(const QVector<SArquivoNuvem>& arquivos,
                                                    const QString& pasta) const {
    if (pasta == QLatin1String("img")) {
        if (arquivos.isEmpty()) return false;
        for (const SArquivoNuvem& a : arquivos)
            if (localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty()) return false;
        return true;
    }
    for (const SArquivoNuvem& a : arquivos)
        if ((a.nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
             a.nome.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive)) &&
            !localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty())
            return true;
    return false;
}

void CfrmProcessosWorkstation::renderizarCardsArquivosPaciente() {
    if (!m_gradeCards) return;
    while (QLayoutItem* item = m_gradeCards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int c = 0; c < m_gradeCards->columnCount(); ++c) m_gradeCards->setColumnStretch(c, 0);
    for (int r = 0; r < m_gradeCards->rowCount(); ++r) m_gradeCards->setRowStretch(r, 0);
    QStringList pastas;
    for (const SArquivoNuvem& a : m_arquivosPaciente)
        if (!pastas.contains(a.pasta)) pastas << a.pasta;
    std::sort(pastas.begin(), pastas.end());
    const int colunas = m_cardsGrandes ? 3 : 4;
    for (int j = 0; j < pastas.size(); ++j) {
        const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(m_arquivosPaciente, pastas[j]);
        qint64 total = 0;
        const SArquivoNuvem* recente = nullptr;
        for (const SArquivoNuvem& a : arquivos) {
            total += a.tamanho;
            if (!recente || (a.data.isValid() && (!recente->data.isValid() || a.data > recente->data))) recente = &a;
        }
        QString badge;
        for (const SArquivoNuvem& a : arquivos) {
            const int ponto = a.nome.lastIndexOf(QLatin1Char('.'));
            badge = (ponto < 0 ? a.nome : a.nome.mid(ponto + 1)).toUpper().left(4);
            if (!badge.isEmpty()) break;
        }
        QString linkImagem;
        for (const SArquivoNuvem& a : arquivos)
            if (ehArquivoImagem(a.nome)) {
                linkImagem = a.link;
                break;
            }
        // Without any readable date the card shows the first file's text.
        const QString data = recente ? recente->dataTexto : QString();
        m_gradeCards->addWidget(criarCardArquivoPaciente(pastas[j], arquivos.size(), total, data, badge,
                                                         pastaDisponivelLocal(arquivos, pastas[j]), linkImagem),
                                j / colunas, j % colunas, Qt::AlignLeft | Qt::AlignTop);
    }
    m_gradeCards->setColumnStretch(colunas, 1);
    m_gradeCards->setRowStretch(pastas.size() / colunas + 1, 1);
}

QFrame* CfrmProcessosWorkstation::criarCardArquivoPaciente(const QString& pasta, int quantidade, qint64 total,
                                                           const QString& dataTexto, const QString& badge,
                                                           bool disponivel, const QString& linkImagem) {
    const MedidasCard& m = m_cardsGrandes ? kGrande : kPequeno;
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("cardArquivoPaciente"));
    card->setProperty("pastaArquivoPaciente", pasta);
    // A left-button release opens the folder (eventFilter).
    card->installEventFilter(this);
    card->setCursor(Qt::PointingHandCursor);
    card->setFixedWidth(m.largura);
    card->setStyleSheet(
        QStringLiteral("QFrame#cardArquivoPaciente { background: #232323; border: 2px solid #5A6672; border-radius: "
                       "6px; }QFrame#cardArquivoPaciente:hover { border-color: #1FB5E5; }"));
    auto* l = new QVBoxLayout(card);
    l->setContentsMargins(m.margemE, m.margemT, m.margemD, m.margemB);
    l->setSpacing(m.espaco);

    auto* caixa = new QWidget(card);
    caixa->setObjectName(QStringLiteral("iconeCardArquivo"));
    caixa->setFixedSize(m.icone, m.icone);
    caixa->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* icone = rotulo(badge, caixa,
                         QStringLiteral("QLabel { font: 800 %1 \"Segoe UI\"; color: #06212E; border-radius: %2px; "
                                        "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7FD4EE, "
                                        "stop:1 #0B6D8C); }")
                             .arg(QLatin1String(m.fonteBadge))
                             .arg(m.raioBadge));
    icone->setObjectName(QStringLiteral("badgeCardArquivo"));
    icone->setGeometry(0, 0, m.icone, m.icone);
    const QPixmap miniatura = linkImagem.isEmpty() ? QPixmap() : miniaturaRemota(linkImagem, m.icone);
    if (!miniatura.isNull()) {
        icone->setText(QString());
        icone->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
        icone->setPixmap(miniatura);
    }
    if (disponivel) {
        auto* marca = rotulo(QStringLiteral("\u2713"), caixa,
                             QStringLiteral("QLabel { background: #2ECC71; color: #06210F; font: 800 %1pt \"Segoe "
                                            "UI\"; border: 2px solid #232323; border-radius: %2px; }")
                                 .arg(m.fonteMarca)
                                 .arg(m.marca / 2));
        marca->setObjectName(QStringLiteral("marcaDisponivelCard"));
        marca->setToolTip(
            textoIdioma(QStringLiteral("Disponível nesta máquina"), QStringLiteral("Available on this computer")));
        marca->setGeometry(m.icone - m.marca, 0, m.marca, m.marca);
        marca->raise();
    }
    l->addWidget(caixa, 0, Qt::AlignHCenter);

    const QString titulo = pasta == QLatin1String("img")
                               ? textoIdioma(QStringLiteral("Imagens"), QStringLiteral("Images"))
                               : textoIdioma(QStringLiteral("Série %1"), QStringLiteral("Series %1")).arg(pasta);
    auto* lt = rotulo(titulo, card,
                      QStringLiteral("QLabel { color: #E6E6E6; font: %1 \"Segoe UI\"; background: transparent; "
                                     "border: none; }")
                          .arg(QLatin1String(m.fonteTitulo)));
    lt->setObjectName(QStringLiteral("tituloCardArquivo"));
    lt->setWordWrap(true);
    l->addWidget(lt);
    auto* lc = rotulo(
        textoIdioma(QStringLiteral("%1 arquivo(s) \u00b7 %2"), QStringLiteral("%1 file(s) \u00b7 %2"))
            .arg(quantidade)
            .arg(textoTamanhoArquivo(total)),
        card,
        QStringLiteral("QLabel { color: #8B95A0; font: %1 \"Segoe UI\"; background: transparent; border: none; }")
            .arg(QLatin1String(m.fonteContagem)));
    lc->setObjectName(QStringLiteral("contagemCardArquivo"));
    l->addWidget(lc);
    auto* ldt = rotulo(
        dataTexto, card,
        QStringLiteral("QLabel { color: #6b7480; font: %1 \"Segoe UI\"; background: transparent; border: none; }")
            .arg(QLatin1String(m.fonteData)));
    ldt->setObjectName(QStringLiteral("dataCardArquivo"));
    l->addWidget(ldt);
    auto* dica = rotulo(textoIdioma(QStringLiteral("Baixar / Abrir"), QStringLiteral("Download / Open")), card,
                        QStringLiteral("QLabel { color: #7FD4EE; font: 700 %1 \"Segoe UI\"; background: transparent; "
                                       "border: none; }")
                            .arg(QLatin1String(m.fonteDica)));
    l->addWidget(dica);
    adicionarBotaoMenuCard(card, pasta, m.largura, m_cardsGrandes);
    return card;
}

// Whether the case open in the viewer belongs to the appointment on screen:
// its record's link first, then its DICOM study against the study stored in
// the cloud. The cloud file is fetched to the path the storage link gives
// inside the default DICOM folder (checked: no ".." nor a link out), and
// only the DICOM guard's child process reads its bytes.

namespace {

/// A stored DICOM file of the cloud is well below this.
constexpr qint64 kMaximoArquivoEstudo = qint64(1) << 30;

bool pastaNumerada(const QString& pasta) {
    if (pasta.isEmpty()) return false;
    for (const QChar c : pasta)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

bool CfrmProcessosWorkstation::casoAbertoPertenceAoAtendimento() {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr;
    if (caso && !m_uidAtendimentoAtual.isEmpty()) {
        const QString uid = RegistroCaso::texto(caso->uuid).trimmed();
        if (!uid.isEmpty() && uid.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0) return true;
    }
    const QString pasta = dono && aberto.pastaEstudo ? aberto.pastaEstudo(dono).trimmed() : QString();
    if (!pasta.isEmpty()) {
        const QString local = lerTagDicom(listarResumoDicom(pasta), QStringLiteral("0020,000D")).trimmed();
        QString nuvem;
        if (!local.isEmpty() && obterStudyInstanceUidNuvem(m_uidAtendimentoAtual, &nuvem))
            return local.compare(nuvem, Qt::CaseInsensitive) == 0;
    }
    if (!m_uidUltimoCasoAberto.isEmpty() &&
        m_uidUltimoCasoAberto.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0)
        return true;
    return pastaCasoCorrespondeAtendimento();
}

bool CfrmProcessosWorkstation::obterStudyInstanceUidNuvem(const QString& uid, QString* studyUid) {
    if (uid.isEmpty()) return false;
    const auto it = m_studyUidNuvem.constFind(uid);
    if (it != m_studyUidNuvem.constEnd()) {
        if (studyUid) *studyUid = it.value();
        return true;
    }
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || m_abandonada) return false;
    QString resposta;
    {
        GuardaOcupado guarda(this);
        if (!requisicaoSincrona(
                base + QStringLiteral("/api/v1/Storage/Lista/") + QString::fromLatin1(QUrl::toPercentEncoding(uid)),
                QString(), std::nullopt, &resposta, nullptr, temposNuvem().requisicaoMs))
            return false;
    }
    const QVector<SArquivoNuvem> arquivos = lerListaArquivosNuvem(resposta.toUtf8());
    const SArquivoNuvem* escolhido = nullptr;
    for (const SArquivoNuvem& a : arquivos)
        if (pastaNumerada(a.pasta) && !a.link.isEmpty()) {
            escolhido = &a;
            break;
        }
    if (!escolhido) return false;
    const QString raiz = QDir::cleanPath(pastaDicomPadrao());
    if (!QDir().mkpath(raiz)) return false;
    // The checked link-to-path: a hostile link gives no path at all.
    const QString destino = destinoArquivoNuvem(*escolhido, uid, raiz);
    if (destino.isEmpty() || !QDir().mkpath(QFileInfo(destino).path())) return false;
    {
        GuardaOcupado guarda(this);
        if (!baixarArquivoComProgresso(
                escolhido->link, destino, raiz, 0, 1, {}, nullptr,
                escolhido->tamanho > 0 ? qMin(escolhido->tamanho, kMaximoArquivoEstudo) : kMaximoArquivoEstudo))
            return false;
    }
    ResumoDicom cabecalho;
    if (!lerCabecalhoDicom(cabecalho, QString(), destino)) return false;
    const QString lido = lerTagDicom(cabecalho, QStringLiteral("0020,000D")).trimmed();
    if (lido.isEmpty()) return false;
    m_studyUidNuvem.insert(uid, lido);
    if (studyUid) *studyUid = lido;
    return true;
}

// Sharing an appointment: the list row's context menu and the modal dialog
// that searches users, grants and revokes access and invites a person by
// e-mail. Every request posts the sign-in e-mail and password in its JSON
// body, never in the address. Server text is shown as plain text.

namespace {

const int kPapelId = Qt::UserRole;

qint64 idJson(const QJsonValue& v) {
    const double d = std::trunc(v.toDouble());
    if (!std::isfinite(d) || d < -9.0e18 || d > 9.0e18) return 0;
    return qint64(d);
}

QString dataCurta(const QString& iso) {
    const QDateTime d = QDateTime::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

const char* const kEstiloAbaAtiva =
    "QPushButton { background: transparent; color: white; font: 600 9pt \"Segoe UI\"; border: none; border-bottom: "
    "2px solid #1FB5E5; padding: 6px 12px; }";
const char* const kEstiloAbaInativa =
    "QPushButton { background: rgba(255, 255, 255, 12); color: #8B95A0; font: 9pt \"Segoe UI\"; border: none; "
    "border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 6px 12px; }";

}  // namespace

QString CfrmProcessosWorkstation::textoAcessoConcedido(const QJsonObject& a) {
    const QJsonValue validade = a.value(QLatin1String("DataValidade"));
    const QDateTime fim = QDateTime::fromString(validade.toString(), Qt::ISODate);
    const QString parteValidade =
        validade.isString() && fim.isValid()
            ? QString::fromUtf8(" · %1 %2")
                  .arg(textoIdioma(QString::fromUtf8("válido até"), QStringLiteral("valid until")),
                       fim.toString(QStringLiteral("dd/MM/yyyy")))
            : QString();
    const QString partePendente =
        a.value(QLatin1String("Pendente")).toBool()
            ? QString::fromUtf8(" · %1").arg(textoIdioma(QString::fromUtf8("pendente (ainda não acessou)"),
                                                         QStringLiteral("pending (not accessed yet)")))
            : QString();
    // One pass over the placeholders: a "%1" inside a name stays as it is.
    return QString::fromUtf8("%1 (%2)\n%3 %4 · %5%6%7")
        .arg(a.value(QLatin1String("Nome")).toString(), a.value(QLatin1String("Email")).toString(),
             textoIdioma(QStringLiteral("Compartilhado por"), QStringLiteral("Shared by")),
             a.value(QLatin1String("NomeConcedeu")).toString(),
             dataCurta(a.value(QLatin1String("DataCriacao")).toString()), parteValidade, partePendente);
}

namespace {

/// The answer as a JSON array; false (with a message) for anything else.
bool lerListaResposta(const QString& resposta, QJsonArray* saida, QString* erro) {
    const QJsonDocument doc = ozra::plataforma::lerJson(resposta.toUtf8());
    if (!doc.isArray()) {
        if (erro) *erro = QString();
        return false;
    }
    if (saida) *saida = doc.array();
    return true;
}

}  // namespace

bool CfrmProcessosWorkstation::buscarUsuariosNuvem(const QString& termo, QJsonArray* usuarios, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Compartilhamento/BuscarUsuario"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                 {QStringLiteral("senha"), m_txtSenha->text()},
                                 {QStringLiteral("termo"), termo}},
                     &resposta, erro))
        return false;
    return lerListaResposta(resposta, usuarios, erro);
}

bool CfrmProcessosWorkstation::compartilharAcessoNuvem(const QString& uid, qint64 idUsuario, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return postarNuvem(QStringLiteral("api/v1/Compartilhamento/PostCompartilhar"),
                       QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                   {QStringLiteral("senha"), m_txtSenha->text()},
                                   {QStringLiteral("uid"), uid},
                                   {QStringLiteral("idAcessoDestino"), double(idUsuario)}},
                       nullptr, erro);
}

bool CfrmProcessosWorkstation::convidarPorEmailNuvem(const QString& uid, const QString& nome, const QString& email,
                                                     QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return postarNuvem(QStringLiteral("api/v1/Compartilhamento/PostConvidar"),
                       QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                   {QStringLiteral("senha"), m_txtSenha->text()},
                                   {QStringLiteral("uid"), uid},
                                   {QStringLiteral("nomeConvidado"), nome},
                                   {QStringLiteral("emailConvidado"), email}},
                       nullptr, erro);
}

bool CfrmProcessosWorkstation::listarCompartilhamentosNuvem(const QString& uid, QJsonArray* acessos, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Compartilhamento/ListaCompartilhamentos"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                 {QStringLiteral("senha"), m_txtSenha->text()},
                                 {QStringLiteral("uid"), uid}},
                     &resposta, erro))
        return false;
    return lerListaResposta(resposta, acessos, erro);
}

bool CfrmProcessosWorkstation::revogarAcessoNuvem(const QString& uid, qint64 idAcesso, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return postarNuvem(QStringLiteral("api/v1/Compartilhamento/PostRevogar"),
                       QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                   {QStringLiteral("senha"), m_txtSenha->text()},
                                   {QStringLiteral("uid"), uid},
                                   {QStringLiteral("idAcessoDestino"), double(idAcesso)}},
                       nullptr, erro);
}

void CfrmProcessosWorkstation::mostrarMenuContextoAtendimento(const QPoint& pt) {
    QTableWidget* g = m_grdProcessos;
    if (!g) return;
    const QModelIndex i = g->indexAt(pt);
    if (!i.isValid()) return;
    const int linha = i.row();
    const QTableWidgetItem* nome = g->item(linha, 1);
    const QTableWidgetItem* data = g->item(linha, 3);
    if (!nome || !data || !g->item(linha, 6)) return;
    const QString uid = data->data(Qt::StatusTipRole).toString();
    const QString paciente = nome->text();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuContextoAtendimento"));
    menu.setStyleSheet(QLatin1String(tema_nuvem::kEstiloMenuEscuro));
    QAction* compartilhar =
        menu.addAction(textoIdioma(QStringLiteral("Compartilhar acesso..."), QStringLiteral("Share access...")));
    compartilhar->setObjectName(QStringLiteral("actionCompartilharAcesso"));
    QPointer<CfrmProcessosWorkstation> eu(this);
    if (escolherMenuUsuario(&menu, g->viewport()->mapToGlobal(pt)) == compartilhar && eu)
        abrirDialogoCompartilhamento(uid, paciente);
}

void CfrmProcessosWorkstation::abrirDialogoCompartilhamento(const QString& uid, const QString& paciente) {
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgCompartilhamento"));
    d.setWindowTitle(textoIdioma(QStringLiteral("Compartilhar acesso"), QStringLiteral("Share access")));
    d.resize(620, 780);
    d.setStyleSheet(QStringLiteral(
        "QDialog { background: #1c1c1c; }QLineEdit { background: #2e2e2e; border: 1px solid #3a3a3a; color: "
        "#E6E6E6; padding: 5px; border-radius: 3px; }QListWidget { background: #232323; color: #E6E6E6; border: 1px "
        "solid #3a3a3a; }QListWidget::item { padding: 6px; }QListWidget::item:selected { background: #1FB5E5; "
        "color: #06212E; }"));
    auto* l = new QVBoxLayout(&d);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(8);

    auto* titulo = new QLabel(&d);
    titulo->setObjectName(QStringLiteral("tituloCompartilhamento"));
    titulo->setTextFormat(Qt::PlainText);
    titulo->setText(QString::fromUtf8("%1  ·  #%2").arg(paciente, uid));
    titulo->setWordWrap(true);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt; background: transparent; }"));
    l->addWidget(titulo);

    auto* abas = new QHBoxLayout;
    abas->setSpacing(2);
    auto* abaUsuario =
        new QPushButton(textoIdioma(QString::fromUtf8("Usuário existente"), QStringLiteral("Existing user")), &d);
    abaUsuario->setObjectName(QStringLiteral("btnAbaUsuarioExistente"));
    auto* abaConvite =
        new QPushButton(textoIdioma(QStringLiteral("Convidar por e-mail"), QStringLiteral("Invite by email")), &d);
    abaConvite->setObjectName(QStringLiteral("btnAbaConvidar"));
    abas->addWidget(abaUsuario);
    abas->addWidget(abaConvite);
    abas->addStretch(1);
    l->addLayout(abas);

    auto* paginas = new QStackedWidget(&d);
    paginas->setObjectName(QStringLiteral("paginasCompartilhamento"));
    auto* pagUsuario = new QWidget(paginas);
    auto* lu = new QVBoxLayout(pagUsuario);
    lu->setContentsMargins(0, 0, 0, 0);
    auto* linhaBusca = new QHBoxLayout;
    auto* busca = new QLineEdit(pagUsuario);
    busca->setObjectName(QStringLiteral("txtBuscaUsuario"));
    busca->setPlaceholderText(textoIdioma(QStringLiteral("Buscar por id, e-mail ou nome..."),
                                          QStringLiteral("Search by id, email or name...")));
    QPushButton* btnBuscar =
        criarBotao(textoIdioma(QStringLiteral("Buscar"), QStringLiteral("Search")), pagUsuario, false);
    btnBuscar->setObjectName(QStringLiteral("btnBuscarUsuario"));
    linhaBusca->addWidget(busca, 1);
    linhaBusca->addWidget(btnBuscar);
    lu->addLayout(linhaBusca);
    auto* resultados = new QListWidget(pagUsuario);
    resultados->setObjectName(QStringLiteral("listaUsuariosEncontrados"));
    resultados->setFixedHeight(240);
    lu->addWidget(resultados);
    QPushButton* btnAdicionar =
        criarBotao(textoIdioma(QStringLiteral("Adicionar"), QStringLiteral("Add")), pagUsuario, true);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionarAcesso"));
    btnAdicionar->setEnabled(false);
    lu->addWidget(btnAdicionar, 0, Qt::AlignLeft);
    paginas->addWidget(pagUsuario);

    auto* pagConvite = new QWidget(paginas);
    auto* lc = new QVBoxLayout(pagConvite);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* nomeConvidado = new QLineEdit(pagConvite);
    nomeConvidado->setObjectName(QStringLiteral("txtNomeConvidado"));
    nomeConvidado->setPlaceholderText(
        textoIdioma(QStringLiteral("Nome do convidado"), QStringLiteral("Invited person's name")));
    auto* emailConvidado = new QLineEdit(pagConvite);
    emailConvidado->setObjectName(QStringLiteral("txtEmailConvidado"));
    emailConvidado->setPlaceholderText(
        textoIdioma(QStringLiteral("E-mail do convidado"), QStringLiteral("Invited person's email")));
    QPushButton* btnConvidar =
        criarBotao(textoIdioma(QStringLiteral("Enviar convite"), QStringLiteral("Send invite")), pagConvite, true);
    btnConvidar->setObjectName(QStringLiteral("btnEnviarConvite"));
    lc->addWidget(nomeConvidado);
    lc->addWidget(emailConvidado);
    lc->addWidget(btnConvidar, 0, Qt::AlignLeft);
    lc->addStretch(1);
    paginas->addWidget(pagConvite);
    l->addWidget(paginas);

    auto* legenda = new QLabel(textoIdioma(QStringLiteral("Acessos concedidos"), QStringLiteral("Granted access")), &d);
    legenda->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: bold 9pt; margin-top: 10px; background: transparent; }"));
    l->addWidget(legenda);
    auto* concedidos = new QListWidget(&d);
    concedidos->setObjectName(QStringLiteral("listaAcessosConcedidos"));
    l->addWidget(concedidos, 1);
    QPushButton* btnRemover =
        criarBotao(textoIdioma(QStringLiteral("Remover acesso"), QStringLiteral("Remove access")), &d, false);
    btnRemover->setObjectName(QStringLiteral("btnRemoverAcesso"));
    btnRemover->setEnabled(false);
    l->addWidget(btnRemover, 0, Qt::AlignLeft);
    auto* mensagem = new QLabel(&d);
    mensagem->setObjectName(QStringLiteral("mensagemCompartilhamento"));
    mensagem->setTextFormat(Qt::PlainText);
    mensagem->setWordWrap(true);
    mensagem->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; font: 9pt; background: transparent; }"));
    mensagem->hide();
    l->addWidget(mensagem);
    QPushButton* btnFechar = criarBotao(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), &d, false);
    btnFechar->setObjectName(QStringLiteral("btnFecharCompartilhamento"));
    l->addWidget(btnFechar, 0, Qt::AlignRight);
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    const auto mostrar = [mensagem](const QString& t) {
        mensagem->setText(t);
        mensagem->show();
    };
    const auto falha = [&mostrar](const QString& erro, const QString& padrao) {
        mostrar(!erro.isEmpty() ? erro : padrao);
    };
    const auto escolherAba = [=](int i) {
        paginas->setCurrentIndex(i);
        abaUsuario->setStyleSheet(QLatin1String(i == 0 ? kEstiloAbaAtiva : kEstiloAbaInativa));
        abaConvite->setStyleSheet(QLatin1String(i == 1 ? kEstiloAbaAtiva : kEstiloAbaInativa));
    };
    escolherAba(0);
    connect(abaUsuario, &QPushButton::clicked, &d, [=] { escolherAba(0); });
    connect(abaConvite, &QPushButton::clicked, &d, [=] { escolherAba(1); });

    QPointer<CfrmProcessosWorkstation> eu(this);
    const auto carregarAcessosConcedidos = [=, &falha] {
        concedidos->clear();
        QJsonArray acessos;
        QString erro;
        if (!listarCompartilhamentosNuvem(uid, &acessos, &erro)) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao carregar os acessos compartilhados."),
                                    QStringLiteral("Failed to load shared access.")));
            return;
        }
        mensagem->hide();
        for (const QJsonValue& v : acessos) {
            const QJsonObject a = v.toObject();
            auto* item = new QListWidgetItem(textoAcessoConcedido(a), concedidos);
            item->setData(kPapelId, idJson(a.value(QLatin1String("IdAcesso"))));
        }
    };
    const auto pesquisarUsuarios = [=, &mostrar, &falha](const QString& termo) {
        resultados->clear();
        btnAdicionar->setEnabled(false);
        if (termo.size() < 2) {
            mostrar(textoIdioma(QStringLiteral("Digite pelo menos 2 caracteres para buscar."),
                                QStringLiteral("Type at least 2 characters to search.")));
            return;
        }
        QJsonArray usuarios;
        QString erro;
        if (!buscarUsuariosNuvem(termo, &usuarios, &erro)) {
            falha(erro, textoIdioma(QString::fromUtf8("Falha ao buscar usuários."),
                                    QStringLiteral("Failed to search users.")));
            return;
        }
        if (usuarios.isEmpty()) {
            mostrar(textoIdioma(QString::fromUtf8("Nenhum usuário encontrado."), QStringLiteral("No user found.")));
            return;
        }
        mensagem->hide();
        for (const QJsonValue& v : usuarios) {
            const QJsonObject u = v.toObject();
            auto* item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(u.value(QLatin1String("Nome")).toString(),
                                                                           u.value(QLatin1String("Email")).toString()),
                                             resultados);
            item->setData(kPapelId, idJson(u.value(QLatin1String("Id"))));
        }
    };
    const auto adicionarAcessoSelecionado = [=, &falha] {
        QListWidgetItem* item = resultados->currentItem();
        if (!item) return;
        QString erro;
        if (!compartilharAcessoNuvem(uid, item->data(kPapelId).toLongLong(), &erro)) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao compartilhar o acesso."),
                                    QStringLiteral("Failed to share access.")));
            return;
        }
        mensagem->hide();
        resultados->clear();
        busca->clear();
        btnAdicionar->setEnabled(false);
        carregarAcessosConcedidos();
    };
    const auto enviarConvite = [=, &mostrar, &falha] {
        const QString nome = nomeConvidado->text().trimmed();
        const QString email = emailConvidado->text().trimmed();
        if (nome.isEmpty() || !email.contains(QLatin1Char('@'))) {
            mostrar(textoIdioma(QString::fromUtf8("Informe o nome e um e-mail válido do convidado."),
                                QStringLiteral("Enter the invited person's name and a valid email.")));
            return;
        }
        btnConvidar->setEnabled(false);
        btnConvidar->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending...")));
        nomeConvidado->setEnabled(false);
        emailConvidado->setEnabled(false);
        QCoreApplication::processEvents();
        QString erro;
        const bool ok = convidarPorEmailNuvem(uid, nome, email, &erro);
        btnConvidar->setEnabled(true);
        btnConvidar->setText(textoIdioma(QStringLiteral("Enviar convite"), QStringLiteral("Send invite")));
        nomeConvidado->setEnabled(true);
        emailConvidado->setEnabled(true);
        if (!ok) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao enviar o convite."),
                                    QStringLiteral("Failed to send the invite.")));
            return;
        }
        nomeConvidado->clear();
        emailConvidado->clear();
        mostrar(
            textoIdioma(QStringLiteral("Convite enviado com sucesso."), QStringLiteral("Invite sent successfully.")));
        carregarAcessosConcedidos();
    };
    const auto removerAcessoSelecionado = [=, &falha] {
        QListWidgetItem* item = concedidos->currentItem();
        if (!item) return;
        QString erro;
        if (!revogarAcessoNuvem(uid, item->data(kPapelId).toLongLong(), &erro)) {
            falha(erro, textoIdioma(QStringLiteral("Falha ao remover o acesso."),
                                    QStringLiteral("Failed to remove access.")));
            return;
        }
        mensagem->hide();
        btnRemover->setEnabled(false);
        carregarAcessosConcedidos();
    };
    // Every action waits on its request: the dialog, its widgets and this
    // window outlive it (the dialog is modal and the close waits for
    // `ocupado`), and nothing is touched after the dialog has returned.
    connect(busca, &QLineEdit::returnPressed, &d, [=] { pesquisarUsuarios(busca->text().trimmed()); });
    connect(btnBuscar, &QPushButton::clicked, &d, [=] { pesquisarUsuarios(busca->text().trimmed()); });
    connect(resultados, &QListWidget::itemSelectionChanged, &d,
            [=] { btnAdicionar->setEnabled(!resultados->selectedItems().isEmpty()); });
    connect(concedidos, &QListWidget::itemSelectionChanged, &d,
            [=] { btnRemover->setEnabled(!concedidos->selectedItems().isEmpty()); });
    connect(btnAdicionar, &QPushButton::clicked, &d, adicionarAcessoSelecionado);
    connect(btnRemover, &QPushButton::clicked, &d, removerAcessoSelecionado);
    connect(btnConvidar, &QPushButton::clicked, &d, enviarConvite);
    connect(nomeConvidado, &QLineEdit::returnPressed, &d, enviarConvite);
    connect(emailConvidado, &QLineEdit::returnPressed, &d, enviarConvite);
    connect(btnFechar, &QPushButton::clicked, &d, &QDialog::reject);
    carregarAcessosConcedidos();
    executarDialogo(&d);
}

// The conversation of the appointment on the patient screen: its newest
// page fetched and merged, older pages on demand, the loading step, the
// unread count and the two watermarks, and where a conversation is kept
// while the user is at another appointment (the process-wide map and the
// account's chat cache, both holding only its newest messages).
//
// Every fetch here is synchronous and waits in a nested event loop, so
// socket frames, poll ticks and clicks re-enter: `m_carregandoUltimaPagina`
// turns a nested page-0 fetch into `m_recargaPendente`, `carregando` ends a
// nested loading step at once, `carregandoAntigas` refuses a second older
// page.

namespace {

QString enderecoPaginaChat(const QString& base, const QString& uid, qint32 idAcesso, qint32 pagina) {
    return base + QStringLiteral("/api/v1/Chat/ListGroupMessage/") + QString::fromLatin1(QUrl::toPercentEncoding(uid)) +
           QLatin1Char('/') + QString::number(idAcesso) + QLatin1Char('/') + QString::number(pagina);
}

}  // namespace

void CfrmProcessosWorkstation::montarAbaChatPaciente(QWidget* aba) {
    auto* l = new QVBoxLayout(aba);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    m_painelPresencaChat = new QWidget(aba);
    m_painelPresencaChat->setObjectName(QStringLiteral("painelPresencaChatPaciente"));
    m_painelPresencaChat->setAttribute(Qt::WA_StyledBackground);
    m_painelPresencaChat->setStyleSheet(
        QStringLiteral("QWidget#painelPresencaChatPaciente { background: rgba(30, 45, 55, 180); border-bottom: 1px "
                       "solid rgba(255, 255, 255, 20); }"));
    m_painelPresencaChat->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* lp = new QHBoxLayout(m_painelPresencaChat);
    lp->setContentsMargins(10, 6, 10, 6);
    lp->setSpacing(6);
    m_painelPresencaChat->hide();
    l->addWidget(m_painelPresencaChat);
    m_scrollThreadChat = new QScrollArea(aba);
    m_scrollThreadChat->setObjectName(QStringLiteral("scrollThreadChatPaciente"));
    m_scrollThreadChat->setWidgetResizable(true);
    m_scrollThreadChat->setFrameShape(QFrame::NoFrame);
    m_scrollThreadChat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollThreadChat->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; } QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 11px; background: transparent; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,60); border-radius: 5px; min-height: 24px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,90); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    auto* conteudo = new QWidget(m_scrollThreadChat);
    conteudo->setObjectName(QStringLiteral("threadChatPaciente"));
    m_layoutThreadChat = new QVBoxLayout(conteudo);
    m_layoutThreadChat->setContentsMargins(14, 10, 14, 10);
    m_layoutThreadChat->setSpacing(2);
    m_layoutThreadChat->addStretch(1);
    m_scrollThreadChat->setWidget(conteudo);
    l->addWidget(m_scrollThreadChat, 1);
    QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
    connect(barra, &QScrollBar::rangeChanged, this, &CfrmProcessosWorkstation::scrollThreadChatPacienteRangeAlterado);
    connect(barra, &QScrollBar::valueChanged, this, &CfrmProcessosWorkstation::scrollThreadChatPacienteValorAlterado);
    m_lblStatusChat = new QLabel(aba);
    m_lblStatusChat->setObjectName(QStringLiteral("lblStatusChatPaciente"));
    // Server and network texts: never read as markup.
    m_lblStatusChat->setTextFormat(Qt::PlainText);
    m_lblStatusChat->setWordWrap(true);
    m_lblStatusChat->setAlignment(Qt::AlignCenter);
    m_lblStatusChat->setStyleSheet(QStringLiteral(
        "QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; padding: 2px 14px; }"));
    m_lblStatusChat->hide();
    l->addWidget(m_lblStatusChat);
    montarComposerChatPaciente(aba, l);
    auto* overlay = new QLabel(
        textoIdioma(QStringLiteral("Carregando conversa..."), QStringLiteral("Loading conversation...")), aba);
    overlay->setAlignment(Qt::AlignCenter);
    overlay->setObjectName(QStringLiteral("overlayCarregandoChat"));
    overlay->setStyleSheet(
        QStringLiteral("QLabel#overlayCarregandoChat { background: rgba(15, 20, 25, 200); color: "
                       "#8B95A0; font: 9pt \"Segoe UI\"; }"));
    overlay->hide();
    m_overlayChat = overlay;
}

void CfrmProcessosWorkstation::mostrarStatusChat(const QString& texto) {
    if (!m_lblStatusChat) return;
    m_lblStatusChat->setText(texto);
    m_lblStatusChat->show();
}

void CfrmProcessosWorkstation::esconderStatusChat() {
    if (m_lblStatusChat) m_lblStatusChat->hide();
}

void CfrmProcessosWorkstation::renderizarThreadChatPacienteAdiado() {
    renderizarThreadChatPaciente();
}

qint64 CfrmProcessosWorkstation::maiorIdHeldChat() const {
    return m_conversa.maiorIdHeld();
}

void CfrmProcessosWorkstation::atualizarBadgeChat() {
    if (!m_badgeChat) return;
    if (m_conversa.estado().naoLidas < 1) {
        m_badgeChat->hide();
        return;
    }
    m_badgeChat->setText(QString::number(m_conversa.estado().naoLidas));
    m_badgeChat->adjustSize();
    m_badgeChat->show();
    if (m_btnAbaChat) {
        const QRect r = m_btnAbaChat->geometry();
        m_badgeChat->move(r.right() - m_badgeChat->width() / 2, r.top());
        m_badgeChat->raise();
    }
}

bool CfrmProcessosWorkstation::carregarUltimaPaginaChatPaciente() {
    if (m_suspenso || !m_layoutThreadChat || m_sessao->idAcesso() <= 0 || m_abandonada) return false;
    if (m_carregandoUltimaPagina) {
        m_recargaPendente = true;
        return false;
    }
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return false;
    QPointer<CfrmProcessosWorkstation> eu(this);
    m_carregandoUltimaPagina = true;
    const QString uid = m_uidAtendimentoAtual;
    const qint32 id = m_sessao->idAcesso();
    QString resposta;
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        ok = requisicaoSincrona(enderecoPaginaChat(base, uid, id, 0), QString(), std::nullopt, &resposta, &erro,
                                temposNuvem().requisicaoMs);
    }
    if (!eu) return false;
    if (ok) {
        aplicarUltimaPaginaChatPaciente(resposta.toUtf8(), uid, id, m_txtUsuario ? m_txtUsuario->text() : QString());
        if (m_pollPendente) {
            m_pollPendente = false;
            QTimer::singleShot(0, this, &CfrmProcessosWorkstation::pollChatPaciente);
        }
    } else {
        mostrarStatusChat(erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao carregar a conversa."),
                                                       QStringLiteral("Failed to load the conversation."))
                                         : erro);
        if (m_recargaPendente) {
            m_recargaPendente = false;
            QTimer::singleShot(0, this, [this] { carregarUltimaPaginaChatPaciente(); });
        }
    }
    m_carregandoUltimaPagina = false;
    return ok;
}

void CfrmProcessosWorkstation::aplicarUltimaPaginaChatPaciente(const QByteArray& corpo, const QString& uid,
                                                               qint32 idAcesso, const QString& email) {
    if (uid != m_uidAtendimentoAtual || idAcesso != m_sessao->idAcesso() || !m_txtUsuario ||
        m_txtUsuario->text() != email)
        return;
    esconderStatusChat();
    const bool vista = m_abasPaciente && m_abasPaciente->currentIndex() == 1;
    const bool lidoMudou = m_conversa.aplicarUltimaPagina(lerMensagensChatPaciente(lerPaginaChat(corpo)), vista);
    atualizarBadgeChat();
    if (vista) registrarVistoChatPaciente(m_conversa.estado().maiorIdLido);
    renderizarThreadChatPaciente();
    if (lidoMudou) salvarCacheConversaChatPaciente();
}

void CfrmProcessosWorkstation::carregarPaginaAntigaChatPaciente() {
    ConversaChatPaciente& c = m_conversa.estado();
    if (m_suspenso || !m_layoutThreadChat || m_sessao->idAcesso() <= 0 || c.todasCarregadas || c.carregandoAntigas ||
        m_abandonada)
        return;
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    c.carregandoAntigas = true;
    const QString uid = m_uidAtendimentoAtual;
    QString resposta;
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        ok = requisicaoSincrona(enderecoPaginaChat(base, uid, m_sessao->idAcesso(), c.proximaPagina), QString(),
                                std::nullopt, &resposta, &erro, temposNuvem().requisicaoMs);
    }
    if (!eu) return;
    if (!ok || uid != m_uidAtendimentoAtual) {
        // Silent: scrolling to the top again retries. A page of the
        // appointment left meanwhile belongs to no conversation on screen.
        m_conversa.estado().carregandoAntigas = false;
        return;
    }
    const QJsonArray pagina = lerPaginaChat(resposta.toUtf8());
    if (pagina.size() < kMensagensPorPagina) c.todasCarregadas = true;
    if (pagina.isEmpty()) {
        c.carregandoAntigas = false;
        return;
    }
    const QList<SMensagemChat> antigas = lerMensagensChatPaciente(pagina);
    if (m_scrollThreadChat) {
        const QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
        c.posicaoRolagem = barra->maximum() - barra->value();
    }
    c.restaurarRolagem = true;
    c.mensagens = antigas + c.mensagens;
    ++c.proximaPagina;
    renderizarThreadChatPaciente();
    salvarCacheConversaChatPaciente();
    c.carregandoAntigas = false;
}

void CfrmProcessosWorkstation::garantirConversaChatPacienteCarregada(bool mostrarOverlay) {
    ConversaChatPaciente& c = m_conversa.estado();
    if (c.carregada) return;
    const bool overlay = mostrarOverlay && c.mensagens.isEmpty() && m_overlayChat;
    if (overlay) {
        if (QWidget* pai = m_overlayChat->parentWidget()) m_overlayChat->setGeometry(pai->rect());
        m_overlayChat->raise();
        m_overlayChat->show();
    }
    // A step already running is further down this very call stack (all of
    // it is on the UI thread): it cannot finish before this one returns, so
    // waiting for it could only run out the whole wait with the window
    // frozen. It finishes the load itself once the stack unwinds.
    if (c.carregando) {
        if (overlay) m_overlayChat->hide();
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    const int geracao = m_geracaoConversa;
    c.carregando = true;
    if (overlay) esconderStatusChat();
    QCoreApplication::processEvents();
    if (!eu) return;
    obterAcessoLogadoChatPaciente();
    if (!eu) return;
    const bool ok = carregarUltimaPaginaChatPaciente();
    if (!eu) return;
    // The user may have moved to another appointment while this waited: its
    // page was dropped, and the conversation now open is not loaded by it.
    const bool mesma = geracao == m_geracaoConversa;
    if (ok && mesma) {
        m_conversa.estado().carregada = true;
        conectarSocketChatPaciente();
    }
    if (overlay) m_overlayChat->hide();
    m_conversa.estado().carregando = false;
    if (!mesma && !m_conversa.estado().carregada && telaAtual() == Tela::Paciente)
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::prefetchConversaChatPaciente);
}

void CfrmProcessosWorkstation::prefetchConversaChatPaciente() {
    garantirConversaChatPacienteCarregada(false);
}

void CfrmProcessosWorkstation::concluirMostrarAbaChat() {
    renderizarThreadChatPaciente();
    marcarConversaChatPacienteComoVista();
    QPointer<CfrmProcessosWorkstation> eu(this);
    garantirConversaChatPacienteCarregada(true);
    if (!eu) return;
    QTimer::singleShot(0, this, &CfrmProcessosWorkstation::rolarThreadChatPacienteParaFinal);
    conectarSocketChatPaciente();
    iniciarTimer(m_timerPollChat);
}

void CfrmProcessosWorkstation::marcarConversaChatPacienteComoVista() {
    m_conversa.estado().maiorIdLido = qMax(m_conversa.estado().maiorIdLido, maiorIdHeldChat());
    m_conversa.estado().naoLidas = 0;
    if (m_badgeChat) m_badgeChat->hide();
    registrarVistoChatPaciente(m_conversa.estado().maiorIdLido);
    salvarCacheConversaChatPaciente();
}

void CfrmProcessosWorkstation::registrarVistoChatPaciente(qint64 idMsg) {
    m_conversa.estado().maiorIdVisto = qMax(m_conversa.estado().maiorIdVisto, idMsg);
    if (!m_notificacoes.conversaVista(m_uidAtendimentoAtual)) return;
    montarCelulasAcoes();
    atualizarBadgeNotificacoes();
}

void CfrmProcessosWorkstation::salvarCacheConversaChatPaciente() {
    if (!m_bancoChat.estaAberto() || m_uidAtendimentoAtual.isEmpty()) return;
    m_bancoChat.salvarConversa(m_uidAtendimentoAtual, m_conversa.paraGuardar());
}

void CfrmProcessosWorkstation::salvarConversaAtendimentoAnterior() {
    m_conversa.guardarNoMapa(m_uidAtendimentoAtual);
    salvarCacheConversaChatPaciente();
}

void CfrmProcessosWorkstation::restaurarHistoricoChatPacienteNovoAtendimento() {
    m_conversa.restaurar(m_uidAtendimentoAtual, m_bancoChat);
}

void CfrmProcessosWorkstation::sairDoAtendimentoChat() {
    salvarConversaAtendimentoAnterior();
}

void CfrmProcessosWorkstation::entrarNoAtendimentoChat() {
    ++m_geracaoConversa;
    m_pollPendente = false;
    fecharSocketChatPaciente();
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (!email.isEmpty()) m_bancoChat.abrirConta(email);
    restaurarHistoricoChatPacienteNovoAtendimento();
    reiniciarDesenhoChatPaciente();
    QTimer::singleShot(0, this, &CfrmProcessosWorkstation::renderizarThreadChatPacienteAdiado);
    atualizarBadgeChat();
}

void CfrmProcessosWorkstation::abrirTelaPacienteNoChat(const QString& uid, int idClinica, int seqAtend,
                                                       const QString& paciente, const QString& subtitulo) {
    abrirTelaPaciente(uid, idClinica, seqAtend, paciente, subtitulo, true);
}

void CfrmProcessosWorkstation::sairConversaChatPaciente() {
    salvarConversaAtendimentoAnterior();
    fecharSocketChatPaciente();
    if (m_timerPollChat) m_timerPollChat->stop();
    m_uidAtendimentoAtual.clear();
    m_idClinicaAtual = -1;
    m_seqAtendAtual = -1;
    m_conversa.estado().carregada = false;
}

void CfrmProcessosWorkstation::reiniciarChatNoLogout() {
    fecharSocketChatPaciente();
    abortarPollChat();
    m_sessao->esquecerAcesso();
    ++m_geracaoConversa;
    m_pollPendente = false;
    m_conversa.reiniciar();
}

// The two account dialogs of the login card: signing up (the back end then
// e-mails a password) and asking for a temporary password. Neither request
// carries a password; every text is trimmed before it is sent.

namespace {

/// The shared frame of both dialogs: title, message (hidden), stretch and
/// the button row, with the fields inserted by the caller before the
/// message.
struct QuadroDialogo {
    QDialog* dialogo = nullptr;
    QVBoxLayout* layout = nullptr;
    QLabel* mensagem = nullptr;
    QPushButton* acao = nullptr;
};

QuadroDialogo montarQuadro(QDialog& d, const QString& titulo, const QString& acao) {
    QuadroDialogo q;
    q.dialogo = &d;
    d.setStyleSheet(
        QStringLiteral("QDialog { background: #1c1c1c; }QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; "
                       "background: transparent; }"));
    q.layout = new QVBoxLayout(&d);
    q.layout->setContentsMargins(16, 16, 16, 16);
    auto* t = new QLabel(titulo, &d);
    t->setStyleSheet(
        QStringLiteral("QLabel { color: #E6E6E6; font: 700 11pt \"Segoe UI\"; background: transparent; }"));
    q.layout->addWidget(t);
    q.mensagem = new QLabel(&d);
    q.mensagem->setObjectName(QStringLiteral("lblMensagemDialogo"));
    q.mensagem->setTextFormat(Qt::PlainText);
    q.mensagem->setWordWrap(true);
    q.mensagem->setStyleSheet(
        QStringLiteral("QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; background: transparent; }"));
    q.mensagem->hide();
    q.acao = criarBotao(acao, &d, true);
    q.acao->setObjectName(QStringLiteral("btnAcaoDialogo"));
    return q;
}

void fecharQuadro(QuadroDialogo& q) {
    q.layout->addWidget(q.mensagem);
    q.layout->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    QPushButton* cancelar =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), q.dialogo, false);
    cancelar->setObjectName(QStringLiteral("btnCancelarDialogo"));
    for (QPushButton* b : {cancelar, q.acao}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    QObject::connect(cancelar, &QPushButton::clicked, q.dialogo, &QDialog::reject);
    botoes->addWidget(cancelar);
    botoes->addWidget(q.acao);
    q.layout->addLayout(botoes);
}

void mostrarMensagemDialogo(QLabel* l, const QString& t) {
    l->setText(t);
    l->show();
}

void informar(const QString& titulo, const QString& texto) {
    CInteracaoUsuario::Mensagem m;
    m.titulo = titulo;
    m.texto = texto;
    mostrarMensagem(m);
}

int contarDigitos(const QString& t) {
    int n = 0;
    for (QChar c : t)
        if (c.isDigit()) ++n;
    return n;
}

}  // namespace

QString formatarTelefone(const QString& texto) {
    QString d;
    for (QChar c : texto) {
        if (d.size() >= 11) break;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    }
    if (d.isEmpty()) return QString();
    const bool onze = d.size() == 11;
    QString r = QLatin1Char('(') + d.left(2);
    if (d.size() > 2) r += QStringLiteral(") ") + d.mid(2, onze ? 5 : 4);
    if (d.size() > (onze ? 7 : 6)) r += QLatin1Char('-') + d.mid(onze ? 7 : 6);
    return r;
}

bool CfrmProcessosWorkstation::cadastrarUsuarioNuvem(const QString& nome, const QString& telefone, const QString& email,
                                                     QString* erro) {
    return m_sessao->cadastrar(nome, telefone, email, erro);
}

bool CfrmProcessosWorkstation::solicitarRedefinicaoSenha(const QString& email, QString* erro) {
    return m_sessao->solicitarRedefinicao(email, erro);
}

void CfrmProcessosWorkstation::mostrarDialogoCadastro() {
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgCadastroNuvem"));
    d.setWindowTitle(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")));
    d.resize(420, 420);
    QuadroDialogo q =
        montarQuadro(d, textoIdioma(QStringLiteral("Criar nova conta"), QStringLiteral("Create new account")),
                     textoIdioma(QStringLiteral("Cadastrar"), QStringLiteral("Sign up")));
    q.layout->setSpacing(8);
    auto* nota =
        new QLabel(textoIdioma(QString::fromUtf8("* campos obrigatórios"), QStringLiteral("* required fields")), &d);
    nota->setStyleSheet(QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; }"));
    q.layout->addWidget(nota);
    const auto campo = [&](const QString& rotulo, const QString& nome) {
        auto* c = new QLineEdit(&d);
        c->setObjectName(nome);
        c->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
        q.layout->addLayout(criarCampoRotulado(rotulo, c, &d));
        return c;
    };
    QLineEdit* nome =
        campo(textoIdioma(QStringLiteral("Nome *"), QStringLiteral("Name *")), QStringLiteral("txtNomeCadastro"));
    QLineEdit* telefone = campo(textoIdioma(QStringLiteral("Telefone *"), QStringLiteral("Phone *")),
                                QStringLiteral("txtTelefoneCadastro"));
    telefone->setPlaceholderText(QStringLiteral("(11) 91234-5678"));
    telefone->setMaxLength(15);
    QLineEdit* email = campo(QStringLiteral("E-mail *"), QStringLiteral("txtEmailCadastro"));
    email->setPlaceholderText(exemploEmailClinica());
    connect(telefone, &QLineEdit::textEdited, telefone, [telefone] {
        const QString f = formatarTelefone(telefone->text());
        if (f != telefone->text()) telefone->setText(f);
    });
    fecharQuadro(q);
    QPointer<CfrmProcessosWorkstation> eu(this);
    connect(q.acao, &QPushButton::clicked, &d, [&, eu] {
        const QString n = nome->text().trimmed(), t = telefone->text().trimmed(), e = email->text().trimmed();
        if (n.isEmpty() || t.isEmpty() || e.isEmpty()) {
            mostrarMensagemDialogo(q.mensagem, textoIdioma(QStringLiteral("Preencha nome, telefone e e-mail."),
                                                           QStringLiteral("Fill in name, phone and e-mail.")));
            return;
        }
        const int digitos = contarDigitos(t);
        if (digitos != 10 && digitos != 11) {
            mostrarMensagemDialogo(
                q.mensagem,
                textoIdioma(QStringLiteral("Informe um telefone completo com DDD - ex.: (11) 91234-5678."),
                            QStringLiteral("Enter a complete phone number with area code - e.g. (11) 91234-5678.")));
            return;
        }
        q.acao->setEnabled(false);
        q.acao->setText(textoIdioma(QStringLiteral("Cadastrando..."), QStringLiteral("Signing up...")));
        QApplication::processEvents();
        QString erro;
        const bool ok = eu && eu->cadastrarUsuarioNuvem(n, t, e, &erro);
        if (!eu) return;
        q.acao->setEnabled(true);
        q.acao->setText(textoIdioma(QStringLiteral("Cadastrar"), QStringLiteral("Sign up")));
        if (!ok) {
            mostrarMensagemDialogo(q.mensagem, !erro.isEmpty()
                                                   ? erro
                                                   : textoIdioma(QStringLiteral("Falha ao realizar o cadastro."),
                                                                 QStringLiteral("Failed to sign up.")));
            return;
        }
        d.accept();
        if (m_txtUsuario) m_txtUsuario->setText(e);
        informar(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")),
                 textoIdioma(
                     QStringLiteral("Cadastro realizado com sucesso! A senha foi enviada para o seu email cadastrado."),
                     QStringLiteral("Sign up successful! The password was sent to your e-mail.")));
    });
    executarDialogo(&d);
}

void CfrmProcessosWorkstation::mostrarDialogoEsqueciSenha() {
    QDialog d(this);
    d.setObjectName(QStringLiteral("dlgEsqueciSenhaNuvem"));
    d.setWindowTitle(textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")));
    d.resize(380, 220);
    QuadroDialogo q = montarQuadro(d, textoIdioma(QStringLiteral("Redefinir senha"), QStringLiteral("Reset password")),
                                   textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")));
    q.layout->setSpacing(10);
    auto* texto =
        new QLabel(textoIdioma(QString::fromUtf8("Informe seu e-mail. Enviaremos uma senha temporária para você "
                                                 "acessar e criar uma nova senha."),
                               QStringLiteral("Enter your e-mail. We'll send a temporary password so you can "
                                              "sign in and create a new one.")),
                   &d);
    texto->setWordWrap(true);
    q.layout->addWidget(texto);
    auto* email = new QLineEdit(&d);
    email->setObjectName(QStringLiteral("txtEmailEsqueci"));
    email->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
    email->setPlaceholderText(exemploEmailClinica());
    if (m_txtUsuario && !m_txtUsuario->text().trimmed().isEmpty()) email->setText(m_txtUsuario->text().trimmed());
    q.layout->addWidget(email);
    fecharQuadro(q);
    connect(email, &QLineEdit::returnPressed, q.acao, &QPushButton::click);
    QPointer<CfrmProcessosWorkstation> eu(this);
    connect(q.acao, &QPushButton::clicked, &d, [&, eu] {
        const QString e = email->text().trimmed();
        if (e.isEmpty()) {
            mostrarMensagemDialogo(
                q.mensagem, textoIdioma(QStringLiteral("Informe o e-mail."), QStringLiteral("Enter the e-mail.")));
            return;
        }
        q.acao->setEnabled(false);
        q.acao->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending...")));
        email->setEnabled(false);
        QApplication::processEvents();
        QString erro;
        const bool ok = eu && eu->solicitarRedefinicaoSenha(e, &erro);
        if (!eu) return;
        q.acao->setEnabled(true);
        q.acao->setText(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")));
        email->setEnabled(true);
        if (!ok) {
            mostrarMensagemDialogo(q.mensagem,
                                   !erro.isEmpty()
                                       ? erro
                                       : textoIdioma(QString::fromUtf8("Falha ao solicitar a redefinição de senha."),
                                                     QStringLiteral("Failed to request the password reset.")));
            return;
        }
        d.accept();
        informar(textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")),
                 textoIdioma(QString::fromUtf8("Um e-mail foi enviado para a redefinição da senha."),
                             QString::fromUtf8("An e-mail was sent for the password reset.")));
    });
    executarDialogo(&d);
}

// The DICOM tab's downloads and the opening of an appointment's case in the
// main window: the progress bar and its cancel button, the click on a
// folder card, the case download, and the stamp of the appointment into the
// case record of the study just opened.
//
// The main window is reached through its port (portas/IJanelaPrincipal.h)
// and the system's file browser through the desktop seam (app/AreaTrabalho.h).
// Cards are rebuilt after every download, so a card's click is served from a
// queued call, never from inside the card's own event.

namespace {

bool ehVolumeProcessado(const QString& nome) {
    return nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) ||
           nome.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive);
}

/// `texto` into a fixed field of `n` bytes, zero-terminated and padded.
void copiarCampo(char* campo, std::size_t n, const QByteArray& texto) {
    std::memset(campo, 0, n);
    std::memcpy(campo, texto.constData(), qMin<std::size_t>(std::size_t(texto.size()), n - 1));
}

QString pastaLimpa(const QString& caminho) {
    return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath());
}

}  // namespace

void CfrmProcessosWorkstation::montarBarraDownload(QWidget* pai, QVBoxLayout* layout) {
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(6);
    m_barraDownload = new QProgressBar(pai);
    m_barraDownload->setObjectName(QStringLiteral("barraDownloadArquivos"));
    m_barraDownload->setRange(0, 100);
    m_barraDownload->setTextVisible(true);
    m_barraDownload->setFixedHeight(20);
    m_barraDownload->setAlignment(Qt::AlignCenter);
    m_barraDownload->setStyleSheet(QStringLiteral(
        "QProgressBar { background: #2a2a2a; border: 1px solid #1E1E1E; border-radius: 3px; color: #E6E6E6; "
        "font: 8pt \"Segoe UI\"; text-align: center; }"
        "QProgressBar::chunk { border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
        "stop:0 #1FB5E5, stop:1 #1188AD); }"));
    m_barraDownload->hide();
    linha->addWidget(m_barraDownload, 1);
    m_btnCancelarDownload = new QPushButton(QStringLiteral("\u2715"), pai);
    m_btnCancelarDownload->setObjectName(QStringLiteral("btnCancelarDownloadArquivos"));
    m_btnCancelarDownload->setFixedSize(20, 20);
    m_btnCancelarDownload->setCursor(Qt::PointingHandCursor);
    m_btnCancelarDownload->setToolTip(
        textoIdioma(QStringLiteral("Cancelar download"), QStringLiteral("Cancel download")));
    m_btnCancelarDownload->setStyleSheet(QStringLiteral(
        "QPushButton { background: #2a2a2a; color: #E6E6E6; border: 1px solid #1E1E1E; border-radius: 3px; "
        "font: 9pt \"Segoe UI\"; padding: 0px; }QPushButton:hover { background: #c0392b; }"));
    m_btnCancelarDownload->hide();
    connect(m_btnCancelarDownload, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::cancelarDownloadArquivosPaciente);
    linha->addWidget(m_btnCancelarDownload);
    layout->addLayout(linha);
}

void CfrmProcessosWorkstation::cancelarDownloadArquivosPaciente() {
    confirmarCancelamentoDownload();
}

bool CfrmProcessosWorkstation::confirmarCancelamentoDownload() {
    if (m_controleDownload.emAndamento.isEmpty()) return false;
    if (!perguntarSimNao(textoIdioma(QStringLiteral("Deseja cancelar o download?"),
                                     QStringLiteral("Do you want to cancel the download?")),
                         false, textoIdioma(QStringLiteral("Cancelar download"), QStringLiteral("Cancel download"))))
        return false;
    m_controleDownload.cancelar();
    return true;
}

void CfrmProcessosWorkstation::baixarArquivosPaciente(const QVector<SArquivoNuvem>& arquivos) {
    if (m_downloadRodando) return;
    m_downloadRodando = true;
    GuardaOcupado ocupado(this);
    m_controleDownload = ControleDownloadNuvem{};
    qint64 total = 0;
    for (const SArquivoNuvem& a : arquivos) total += qMax<qint64>(0, a.tamanho);
    if (m_lblStatusArquivos) {
        m_lblStatusArquivos->setText(
            textoIdioma(QStringLiteral("Baixando arquivos..."), QStringLiteral("Downloading files...")));
        m_lblStatusArquivos->show();
    }
    QPointer<QProgressBar> barra = m_barraDownload;
    if (barra) {
        barra->setValue(0);
        barra->show();
    }
    if (m_btnCancelarDownload) m_btnCancelarDownload->show();
    m_controleDownload.progresso = [barra](int p) {
        if (barra) barra->setValue(p);
    };
    const QString uid = m_uidAtendimentoAtual;
    const QString raiz = pastaDicomPadrao();
    QStringList concluidos;
    const bool falhou = baixarArquivosNuvem(arquivos, uid, raiz, total, &concluidos, m_controleDownload);
    const bool cancelado = m_controleDownload.cancelamentoPedido;
    m_controleDownload.progresso = nullptr;
    if (m_barraDownload) m_barraDownload->hide();
    if (m_btnCancelarDownload) m_btnCancelarDownload->hide();
    if (cancelado) {
        // Only what this run brought goes; what was here before stays.
        for (const QString& c : concluidos) QFile::remove(c);
        if (m_lblStatusArquivos) {
            m_lblStatusArquivos->setText(
                textoIdioma(QStringLiteral("Download cancelado."), QStringLiteral("Download canceled.")));
            m_lblStatusArquivos->show();
        }
    } else if (falhou) {
        if (m_lblStatusArquivos) {
            m_lblStatusArquivos->setText(
                textoIdioma(QStringLiteral("Falha ao baixar um ou mais arquivos. Tente novamente."),
                            QStringLiteral("Failed to download one or more files. Please try again.")));
            m_lblStatusArquivos->show();
        }
    } else if (m_lblStatusArquivos) {
        m_lblStatusArquivos->hide();
    }
    if (!cancelado && !falhou && !uid.isEmpty()) {
        QSet<QString> vistas;
        for (const SArquivoNuvem& a : arquivos) {
            if (a.pasta.isEmpty() || vistas.contains(a.pasta)) continue;
            vistas.insert(a.pasta);
            const QString destino = destinoArquivoNuvem(a, uid, raiz);
            const int corte = destino.lastIndexOf(QLatin1Char('/'));
            if (corte > 0) registrarVolumeLocal(uid, a.pasta, destino.left(corte));
        }
    }
    renderizarCardsArquivosPaciente();
    m_downloadRodando = false;
}

QStringList CfrmProcessosWorkstation::copiasLocais(const QVector<SArquivoNuvem>& arquivos) const {
    QStringList r;
    for (const SArquivoNuvem& a : arquivos) {
        const QString c = localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos);
        if (c.isEmpty()) return {};
        r << c;
    }
    return r;
}

bool CfrmProcessosWorkstation::garantirArquivosLocais(const SArquivoNuvem& arquivo,
                                                      const QVector<SArquivoNuvem>& companheiros) {
    QVector<SArquivoNuvem> todos{arquivo};
    todos += companheiros;
    if (!copiasLocais(todos).isEmpty()) {
        renderizarCardsArquivosPaciente();
        return true;
    }
    baixarArquivosPaciente(todos);
    return !localizarArquivoLocal(arquivo, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty();
}

void CfrmProcessosWorkstation::abrirPastaArquivos(const QString& pasta) {
    if (!m_retaguarda.formulario) return;
    const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(m_arquivosPaciente, pasta);
    if (arquivos.isEmpty()) return;
    if (pasta == QLatin1String("img")) {
        if (copiasLocais(arquivos).isEmpty()) baixarArquivosPaciente(arquivos);
        if (!copiasLocais(arquivos).isEmpty()) abrirPastaImagensLocal(pasta, arquivos);
        return;
    }
    const SResolucoesArquivo r = separarResolucoes(arquivos);
    if (!r.algumaVariante()) {
        abrirConjuntoArquivos(arquivos);
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (!r.presente[i]) continue;
        if (garantirArquivosLocais(r.variantes[i], r.outros)) abrirArquivoNoVisualizador(r.variantes[i]);
        return;
    }
}

void CfrmProcessosWorkstation::abrirConjuntoArquivos(const QVector<SArquivoNuvem>& arquivos) {
    int indice = -1;
    for (int i = 0; i < arquivos.size() && indice < 0; ++i)
        if (ehVolumeProcessado(arquivos[i].nome)) indice = i;
    if (indice < 0) {
        abrirArquivosNoVisualizador(arquivos);
        return;
    }
    QVector<SArquivoNuvem> companheiros = arquivos;
    companheiros.remove(indice);
    abrirArquivoOuBaixar(arquivos[indice], companheiros);
}

void CfrmProcessosWorkstation::abrirArquivosNoVisualizador(const QVector<SArquivoNuvem>& arquivos) {
    if (!dynamic_cast<IJanelaPrincipal*>(m_dono.data()) || arquivos.isEmpty()) return;
    if (copiasLocais(arquivos).isEmpty()) baixarArquivosPaciente(arquivos);
    const QStringList copias = copiasLocais(arquivos);
    if (copias.isEmpty()) return;
    const QString pasta = QFileInfo(copias.first()).path();
    // The main window may have gone during the download.
    auto* janela = dynamic_cast<IJanelaPrincipal*>(m_dono.data());
    if (!janela || !QFileInfo(pasta).isDir()) return;
    janela->abrirG(pasta);
    concluirAberturaCaso(pasta);
}

void CfrmProcessosWorkstation::abrirArquivoOuBaixar(const SArquivoNuvem& arquivo,
                                                    const QVector<SArquivoNuvem>& companheiros) {
    if (!localizarArquivoLocal(arquivo, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty() ||
        garantirArquivosLocais(arquivo, companheiros))
        abrirArquivoNoVisualizador(arquivo);
}

void CfrmProcessosWorkstation::abrirArquivoNoVisualizador(const SArquivoNuvem& arquivo) {
    const QString local = localizarArquivoLocal(arquivo, m_uidAtendimentoAtual, m_pastaLocalArquivos);
    auto* janela = dynamic_cast<IJanelaPrincipal*>(m_dono.data());
    if (local.isEmpty() || !janela) return;
    janela->abrirG(local);
    concluirAberturaCaso(local);
}

void CfrmProcessosWorkstation::abrirPastaImagensLocal(const QString& pasta, const QVector<SArquivoNuvem>& arquivos) {
    if (pasta != QLatin1String("img") || arquivos.isEmpty()) return;
    const QString local = localizarArquivoLocal(arquivos.first(), m_uidAtendimentoAtual, m_pastaLocalArquivos);
    if (!local.isEmpty()) abrirUrlDesktop(QUrl::fromLocalFile(QFileInfo(local).path()));
}

void CfrmProcessosWorkstation::concluirAberturaCaso(const QString& aberto) {
    auto* janela = dynamic_cast<IJanelaPrincipal*>(m_dono.data());
    if (!janela || !janela->temEstudoAberto()) return;
    // Only the study just opened is this appointment's: an opening that was
    // given up leaves another study on screen, maybe another patient's.
    const QString pastaEstudo = janela->pastaEstudoAberto();
    const QFileInfo info(aberto);
    const QString esperada = pastaLimpa(info.isDir() ? aberto : info.path());
    if (pastaEstudo.isEmpty() || pastaLimpa(pastaEstudo) != esperada) return;
    if (RegistroCaso* caso = janela->casoAbertoEditavel(); caso && m_seqAtendAtual > 0) {
        caso->seqAtend = m_seqAtendAtual;
        copiarCampo(caso->idclinica, sizeof caso->idclinica, QByteArray::number(m_idClinicaAtual).left(8));
        copiarCampo(caso->uuid, sizeof caso->uuid, m_uidAtendimentoAtual.toLatin1().left(39));
        janela->marcarEstudoAlterado();
        if (!janela->salvar())
            mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                         textoIdioma(QStringLiteral("O caso foi aberto, mas o vínculo com o atendimento não foi "
                                                    "gravado."),
                                     QStringLiteral("The case was opened, but its link to the appointment was not "
                                                    "saved.")));
    }
    m_uidUltimoCasoAberto = m_uidAtendimentoAtual;
    if (janela->temEstudoAberto() && !janela->pastaEstudoAberto().isEmpty())
        registrarVolumeLocal(m_uidAtendimentoAtual, QStringLiteral("00"), janela->pastaEstudoAberto());
    trazerParaFrente(janela->widgetJanelaPrincipal());
}

// Sending the case open in the viewer to the cloud: the checks of its
// folder, the link to an appointment (its own, the one on screen once the
// user confirms it, or a new one in a clinic the user picks), the upload
// with the list toolbar's progress and Cancel, and the result.
//
// Adopting the appointment on screen is a guess (the last case opened from
// it, or the folder's "/<clinic>/<sequence>/"), and a wrong guess would put
// one patient's study into another patient's appointment: nothing is linked
// until the user says Yes to a question naming both patients.

namespace {

QString tituloEnvio() {
    return textoIdioma(QStringLiteral("Enviar para Cloud"), QStringLiteral("Send to Cloud"));
}

void mensagemEnvio(CInteracaoUsuario::Icone icone, const QString& texto) {
    mostrarAviso(icone, texto, tituloEnvio());
}

QString textoLatin1(const char* campo, std::size_t tamanho) {
    return QString::fromLatin1(campo, int(strnlen(campo, tamanho))).trimmed();
}

}  // namespace

void CfrmProcessosWorkstation::montarTransferenciaToolbar(QWidget* barra, QHBoxLayout* layout) {
    m_lblTransferencia = new QLabel(barra);
    m_lblTransferencia->setObjectName(QStringLiteral("lblTransferenciaLista"));
    m_lblTransferencia->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; background: transparent; }"));
    m_lblTransferencia->hide();
    layout->addWidget(m_lblTransferencia);
    m_barraTransferencia = new QProgressBar(barra);
    m_barraTransferencia->setObjectName(QStringLiteral("barraTransferenciaLista"));
    m_barraTransferencia->setRange(0, 100);
    m_barraTransferencia->setFixedWidth(160);
    m_barraTransferencia->hide();
    layout->addWidget(m_barraTransferencia);
    m_btnCancelarTransferencia =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), barra, false);
    m_btnCancelarTransferencia->setObjectName(QStringLiteral("btnCancelarTransferenciaLista"));
    m_btnCancelarTransferencia->hide();
    connect(m_btnCancelarTransferencia, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::cancelarEnviosEmAndamento);
    layout->addWidget(m_btnCancelarTransferencia);
}

void CfrmProcessosWorkstation::mostrarEnviandoParaCloud() {
    if (m_lblTransferencia) {
        m_lblTransferencia->setText(
            textoIdioma(QStringLiteral("Enviando para Cloud..."), QStringLiteral("Sending to Cloud...")));
        m_lblTransferencia->show();
    }
    if (m_btnNovoAtendimento) m_btnNovoAtendimento->setEnabled(false);
}

void CfrmProcessosWorkstation::restaurarToolbarEnvio() {
    for (QWidget* w : {static_cast<QWidget*>(m_lblTransferencia), static_cast<QWidget*>(m_barraTransferencia),
                       static_cast<QWidget*>(m_btnCancelarTransferencia)})
        if (w) w->hide();
    if (m_btnNovoAtendimento) m_btnNovoAtendimento->setEnabled(true);
}

bool CfrmProcessosWorkstation::pastaCasoCorrespondeAtendimento() const {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.pastaEstudo || m_idClinicaAtual <= 0 || m_seqAtendAtual <= 0) return false;
    const QString marca = QStringLiteral("/%1/%2/").arg(m_idClinicaAtual).arg(m_seqAtendAtual, 6, 10, QLatin1Char('0'));
    return aberto.pastaEstudo(dono).contains(marca, Qt::CaseSensitive);
}

bool CfrmProcessosWorkstation::selecionarClinicaEnvio(int* idClinica) {
    QJsonArray clinicas;
    QString erro;
    if (!listarClinicasAcesso(&clinicas, &erro)) {
        mensagemEnvio(CInteracaoUsuario::Icone::Aviso,
                      erro.isEmpty() ? textoIdioma(QString::fromUtf8("Falha ao buscar a lista de clínicas."),
                                                   QStringLiteral("Failed to fetch the clinic list."))
                                     : erro);
        return false;
    }
    if (clinicas.isEmpty()) {
        mensagemEnvio(CInteracaoUsuario::Icone::Aviso,
                      textoIdioma(QString::fromUtf8("Você não está atribuído a nenhuma clínica."),
                                  QStringLiteral("You are not assigned to any clinic.")));
        return false;
    }
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgSelecionarClinicaEnvio"));
    dialogo.setWindowTitle(textoIdioma(QString::fromUtf8("Selecionar clínica"), QStringLiteral("Select clinic")));
    dialogo.resize(340, 160);
    dialogo.setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(&dialogo);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* pergunta = new QLabel(textoIdioma(QStringLiteral("Para qual clínica deseja enviar?"),
                                            QStringLiteral("Which clinic do you want to send to?")),
                                &dialogo);
    pergunta->setWordWrap(true);
    pergunta->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt; }"));
    l->addWidget(pergunta);
    auto* cmb = new QComboBox(&dialogo);
    cmb->setObjectName(QStringLiteral("cmbClinicaEnvio"));
    preencherClinicas(cmb, clinicas);
    l->addLayout(
        criarCampoRotulado(textoIdioma(QString::fromUtf8("Clínica"), QStringLiteral("Clinic")), cmb, &dialogo));
    l->addStretch(1);
    const auto botoes =
        adicionarBotoesDialogo(l, &dialogo, textoIdioma(QStringLiteral("Continuar"), QStringLiteral("Continue")),
                               "btnCancelarClinicaEnvio", "btnContinuarClinicaEnvio");
    QPushButton* cancelar = botoes.first;
    QPushButton* continuar = botoes.second;
    connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    connect(continuar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    if (executarDialogo(&dialogo) != QDialog::Accepted) return false;
    if (idClinica) *idClinica = cmb->currentData().toInt();
    return true;
}

void CfrmProcessosWorkstation::executarEnvioParaCloud() {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr;
    if (!caso || envioDicomEmAndamento()) return;
    CEnvioArquivosNuvem& envio = envioArquivos();
    envio.envioEmAndamento = true;
    struct Fim {
        CEnvioArquivosNuvem& envio;
        ~Fim() { envio.envioEmAndamento = false; }
    } fim{envio};
    GuardaOcupado guarda(this);

    const QString pasta = aberto.pastaEstudo ? aberto.pastaEstudo(dono) : QString();
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir()) {
        mensagemEnvio(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QString::fromUtf8("Não foi possível identificar a pasta de imagens do paciente aberto."),
                        QStringLiteral("Could not identify the open patient's images folder.")));
        return;
    }
    QStringList arquivos;
    for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort))
        if (f.size() > 0) arquivos << f.absoluteFilePath();
    if (arquivos.isEmpty()) {
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao,
                      textoIdioma(QString::fromUtf8("A pasta de imagens do paciente não tem arquivos para enviar."),
                                  QStringLiteral("The patient's images folder has no files to upload.")));
        return;
    }
    if (!contemVolumeProcessado(arquivos)) {
        mensagemEnvio(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QString::fromUtf8("A pasta de imagens deste paciente não tem nenhum arquivo .dquz/.dfx - o "
                                          "volume ainda não foi gerado. Gere o volume no visualizador antes de "
                                          "enviar para o Cloud."),
                        QStringLiteral("This patient's images folder has no .dquz/.dfx file - the volume has not "
                                       "been generated yet. Generate the volume in the viewer before sending it to "
                                       "the Cloud.")));
        return;
    }

    QString uid = textoLatin1(caso->uuid, sizeof caso->uuid);
    int seq = caso->seqAtend;
    const auto gravarVinculo = [&](const QString& u, int s) {
        carimbarAtendimento(*caso, u, 0, s > 0 ? s : 0);
        caso->seqAtend = s;
        if (aberto.salvarProjeto) aberto.salvarProjeto(dono);
    };
    if (uid.isEmpty() && !m_uidAtendimentoAtual.isEmpty() &&
        ((!m_uidUltimoCasoAberto.isEmpty() &&
          m_uidUltimoCasoAberto.compare(m_uidAtendimentoAtual, Qt::CaseInsensitive) == 0) ||
         pastaCasoCorrespondeAtendimento())) {
        const QString pacienteTela = m_lblTituloPaciente ? m_lblTituloPaciente->text() : QString();
        const QString pacienteCaso = textoLatin1(caso->paciente, sizeof caso->paciente);
        const bool adotar = perguntarSimNao(
            textoIdioma(QString::fromUtf8("Enviar o caso aberto (paciente: %0) para o atendimento #%1 (paciente: "
                                          "%2)?\n\nNão: escolher a clínica de um novo atendimento."),
                        QStringLiteral("Send the open case (patient: %0) to appointment #%1 (patient: %2)?\n\nNo: "
                                       "choose the clinic of a new appointment."))
                .replace(QLatin1String("%0"), pacienteCaso)
                .replace(QLatin1String("%1"), QString::number(m_seqAtendAtual))
                .replace(QLatin1String("%2"), pacienteTela),
            false, tituloEnvio());
        if (adotar) {
            uid = m_uidAtendimentoAtual;
            seq = m_seqAtendAtual;
            gravarVinculo(uid, seq);
        }
    }

    struct Restaurar {
        CfrmProcessosWorkstation* janela;
        bool ativo = false;
        ~Restaurar() {
            if (ativo) janela->restaurarToolbarEnvio();
        }
    } restaurar{this};
    const bool criar = uid.isEmpty();
    if (!criar) {
        mostrarEnviandoParaCloud();
        restaurar.ativo = true;
    } else {
        int idClinica = 0;
        if (!selecionarClinicaEnvio(&idClinica)) return;
        mostrarEnviandoParaCloud();
        restaurar.ativo = true;
        QCoreApplication::processEvents();
        QString nome = textoLatin1(caso->paciente, sizeof caso->paciente);
        if (nome.isEmpty()) nome = textoIdioma(QStringLiteral("Paciente sem nome"), QStringLiteral("Unnamed patient"));
        const QString sexo = caso->sexo == 'F' ? QStringLiteral("F") : QStringLiteral("M");
        QDate nascimento = dataDoCaso(caso->dataNasc, sizeof caso->dataNasc);
        if (!nascimento.isValid()) nascimento = QDate::currentDate().addYears(-30);
        QDate data = dataDoCaso(caso->dataAtend, sizeof caso->dataAtend);
        if (!data.isValid()) data = QDate::currentDate();
        m_paginacaoSuspensa = true;
        QString erro;
        // The create request takes the sex as the interface shows it.
        const QString sexoTexto = sexo == QLatin1String("F")
                                      ? textoIdioma(QStringLiteral("Feminino"), QStringLiteral("Female"))
                                      : textoIdioma(QStringLiteral("Masculino"), QStringLiteral("Male"));
        if (!criarAtendimentoNuvem(nome, sexoTexto, nascimento, data, &uid, &seq, &erro, idClinica)) {
            m_paginacaoSuspensa = false;
            mensagemEnvio(CInteracaoUsuario::Icone::Aviso,
                          erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao criar o atendimento."),
                                                       QStringLiteral("Failed to create the appointment."))
                                         : erro);
            return;
        }
        gravarVinculo(uid, seq);
        if (m_retaguarda.recarregarLista) m_retaguarda.recarregarLista();
        m_paginacaoSuspensa = false;
        resetarPaginaUI(true, true);
        configurarColunasLista();
    }
    registrarVolumeLocal(uid, QStringLiteral("00"), pasta);
    if (m_lblTransferencia)
        m_lblTransferencia->setText(
            textoIdioma(QStringLiteral("Enviando arquivos..."), QStringLiteral("Uploading files...")));
    if (m_barraTransferencia) {
        m_barraTransferencia->setValue(0);
        m_barraTransferencia->show();
    }
    if (m_btnCancelarTransferencia) {
        m_btnCancelarTransferencia->setEnabled(true);
        m_btnCancelarTransferencia->show();
    }
    // Cleared before the bar is painted: a cancel pressed from then on counts.
    envio.cancelamentoEnvioSolicitado = false;
    QCoreApplication::processEvents();
    QString erro;
    QStringList recusados;
    const bool ok = enviarArquivosDicom(uid, arquivos, m_barraTransferencia, &erro, &recusados);
    if (m_btnCancelarTransferencia) m_btnCancelarTransferencia->hide();
    if (ok) {
        QString texto = (criar ? textoIdioma(QStringLiteral("Atendimento enviado com sucesso (#%0)."),
                                             QStringLiteral("Appointment sent successfully (#%0)."))
                               : textoIdioma(QStringLiteral("Atendimento atualizado com sucesso (#%0)."),
                                             QStringLiteral("Appointment updated successfully (#%0).")))
                            .replace(QLatin1String("%0"), QString::number(seq));
        texto += paragrafoRecusados(recusados);
        if (dono && aberto.prepararChat && !textoLatin1(caso->uuid, sizeof caso->uuid).isEmpty())
            aberto.prepararChat(dono);
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao, texto);
    } else if (envio.cancelamentoEnvioSolicitado) {
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao,
                      textoIdioma(QStringLiteral("Envio cancelado. O atendimento criado foi mantido - use o mesmo "
                                                 "botão para reenviar os arquivos pendentes."),
                                  QStringLiteral("Upload canceled. The created appointment was kept - use the same "
                                                 "button to resend the pending files.")));
    } else {
        mensagemEnvio(CInteracaoUsuario::Icone::Informacao,
                      erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao enviar os arquivos."),
                                                   QStringLiteral("Failed to upload the files."))
                                     : erro);
    }
}

// The window's uploads: the one-upload guard, the engine's calls with the
// window's busy depth and a progress bar, and the Upload DICOM dialog of
// the DICOM tab with the link of the uploaded folder to the appointment.

namespace {

QString tituloEnviarDicom() {
    return textoIdioma(QStringLiteral("Enviar DICOM"), QStringLiteral("Upload DICOM"));
}

/// The folder as compared and recorded: "/" separators, no trailing "/",
/// and, where it exists, its canonical form (links resolved), since this
/// file system tells letter cases apart.
QString normalizarPasta(const QString& pasta) {
    QString p = QDir::fromNativeSeparators(pasta.trimmed());
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    if (p == QLatin1String("/")) p.clear();
    return p;
}

QString pastaCanonica(const QString& pasta) {
    const QString c = QFileInfo(pasta).canonicalFilePath();
    return c.isEmpty() ? pasta : c;
}

/// The engine's progress on a bar (may be null, or go away meanwhile); the
/// bar only moves forward.
CEnvioArquivosNuvem::Progresso progressoNaBarra(QProgressBar* barra) {
    QPointer<QProgressBar> b(barra);
    return [b](int pct) {
        if (b && pct > b->value()) b->setValue(pct);
    };
}

}  // namespace

CEnvioArquivosNuvem& CfrmProcessosWorkstation::envioArquivos() {
    if (!m_envio) m_envio = new CEnvioArquivosNuvem(this);
    return *m_envio;
}

bool CfrmProcessosWorkstation::envioDicomEmAndamento() {
    if (!envioArquivos().envioEmAndamento) return false;
    CInteracaoUsuario::Mensagem m;
    m.icone = CInteracaoUsuario::Icone::Aviso;
    m.titulo = textoIdioma(QStringLiteral("Enviar para Cloud"), QStringLiteral("Send to Cloud"));
    m.texto = textoIdioma(
        QString::fromUtf8("Já existe um envio de DICOM em andamento. Só é possível enviar um DICOM por atendimento de "
                          "cada vez - aguarde a conclusão ou use o botão \"Cancelar\" ao lado da barra de progresso "
                          "antes de iniciar outro envio."),
        QStringLiteral("A DICOM upload is already in progress. Only one DICOM upload per appointment can run at a "
                       "time - wait for it to finish or use the \"Cancel\" button next to the progress bar before "
                       "starting another upload."));
    mostrarMensagem(m);
    return true;
}

bool CfrmProcessosWorkstation::enviarArquivosDicom(const QString& uid, const QStringList& caminhos, QProgressBar* barra,
                                                   QString* erro, QStringList* recusados) {
    GuardaOcupado guarda(this);
    return envioArquivos().enviarArquivosDicom(uid, caminhos, progressoNaBarra(barra), erro, recusados);
}

bool CfrmProcessosWorkstation::enviarLotesArquivos(const QString& url, const QStringList& caminhos, QProgressBar* barra,
                                                   QString* erro) {
    GuardaOcupado guarda(this);
    return envioArquivos().enviarLotesArquivos(url, caminhos, progressoNaBarra(barra), erro);
}

void CfrmProcessosWorkstation::cancelarEnviosEmAndamento() {
    envioArquivos().cancelarEnviosEmAndamento();
}

QPushButton* CfrmProcessosWorkstation::criarBotaoEnviarDicom(QWidget* pai) {
    QPushButton* b =
        criarBotao(textoIdioma(QStringLiteral("Enviar DICOM..."), QStringLiteral("Upload DICOM...")), pai, false);
    b->setObjectName(QStringLiteral("btnEnviarDicom"));
    connect(b, &QPushButton::clicked, this, &CfrmProcessosWorkstation::abrirDialogoEnviarDicom);
    return b;
}

void CfrmProcessosWorkstation::abrirDialogoEnviarDicom() {
    if (m_uidAtendimentoAtual.isEmpty()) return;
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgEnviarDicom"));
    dialogo.setWindowTitle(tituloEnviarDicom());
    dialogo.resize(460, 320);
    dialogo.setStyleSheet(
        QStringLiteral("QDialog { background: #1c1c1c; } QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; }"));
    auto* l = new QVBoxLayout(&dialogo);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* titulo = new QLabel(textoIdioma(QString::fromUtf8("Selecione a pasta do caso já processado (.dquz/.dfx)"),
                                          QStringLiteral("Select the already processed case folder (.dquz/.dfx)")),
                              &dialogo);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt \"Segoe UI\"; }"));
    titulo->setWordWrap(true);
    l->addWidget(titulo);
    auto* dica = new QLabel(
        textoIdioma(QString::fromUtf8("A pasta deve ser a mesma usada pelo visualizador ao abrir o caso (termina em "
                                      "\"_imagens\"), já com o volume convertido - não uma pasta de exportação DICOM "
                                      "crua (só .dcm)."),
                    QStringLiteral("The folder must be the same one the viewer uses to open the case (ends with "
                                   "\"_imagens\"), already with the converted volume - not a raw DICOM export "
                                   "folder (only .dcm).")),
        &dialogo);
    dica->setWordWrap(true);
    l->addWidget(dica);

    auto* linhaPasta = new QHBoxLayout;
    auto* txtPasta = new QLineEdit(&dialogo);
    txtPasta->setObjectName(QStringLiteral("txtPastaEnviarDicom"));
    txtPasta->setReadOnly(true);
    txtPasta->setStyleSheet(QString::fromLatin1(tema_nuvem::kEstiloEntradaDialogo));
    linhaPasta->addWidget(txtPasta, 1);
    QPushButton* btnPasta = criarBotao(
        textoIdioma(QStringLiteral("Selecionar pasta..."), QStringLiteral("Select folder...")), &dialogo, false);
    btnPasta->setObjectName(QStringLiteral("btnSelecionarPastaDicom"));
    linhaPasta->addWidget(btnPasta);
    l->addLayout(linhaPasta);

    auto* resumo = new QLabel(&dialogo);
    resumo->setObjectName(QStringLiteral("lblResumoEnviarDicom"));
    l->addWidget(resumo);
    auto* barra = new QProgressBar(&dialogo);
    barra->setObjectName(QStringLiteral("barraEnviarDicom"));
    barra->setRange(0, 100);
    barra->setTextVisible(true);
    barra->setFixedHeight(20);
    barra->setStyleSheet(
        QStringLiteral("QProgressBar { background: #2a2a2a; border: 1px solid #1E1E1E; color: #E6E6E6; "
                       "text-align: center; } QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:1, "
                       "y2:0, stop:0 #1FB5E5, stop:1 #1188AD); }"));
    barra->hide();
    l->addWidget(barra);
    auto* lblErro = new QLabel(&dialogo);
    lblErro->setObjectName(QStringLiteral("lblErroEnviarDicom"));
    lblErro->setWordWrap(true);
    lblErro->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; }"));
    lblErro->hide();
    l->addWidget(lblErro);
    l->addStretch(1);
    const auto botoes =
        adicionarBotoesDialogo(l, &dialogo, textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Upload")),
                               "btnCancelarEnviarDicom", "btnConfirmarEnviarDicom");
    QPushButton* btnCancelar = botoes.first;
    QPushButton* btnEnviar = botoes.second;
    btnEnviar->setEnabled(false);
    btnPasta->setAutoDefault(false);
    btnPasta->setDefault(false);

    // The dialog's own state, lost with it.
    QStringList arquivos;
    QString pastaEscolhida;

    connect(btnPasta, &QPushButton::clicked, &dialogo, [&] {
        const QString pasta =
            escolherPastaUsuario(&dialogo,
                                 textoIdioma(QString::fromUtf8("Selecionar pasta do caso já processado"),
                                             QStringLiteral("Select the already processed case folder")),
                                 QString());
        if (pasta.isEmpty()) return;
        arquivos.clear();
        int vazios = 0;
        for (const QFileInfo& f : QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort)) {
            if (f.size() > 0)
                arquivos << f.absoluteFilePath();
            else
                ++vazios;
        }
        txtPasta->setText(pasta);
        pastaEscolhida = pasta;
        if (arquivos.isEmpty())
            resumo->setText(textoIdioma(QStringLiteral("Nenhum arquivo encontrado nesta pasta."),
                                        QStringLiteral("No files found in this folder.")));
        else if (vazios == 0)
            resumo->setText(
                textoIdioma(QStringLiteral("%0 arquivo(s) encontrado(s)."), QStringLiteral("%0 file(s) found."))
                    .replace(QLatin1String("%0"), QString::number(arquivos.size())));
        else
            resumo->setText(textoIdioma(QString::fromUtf8("%0 arquivo(s) encontrado(s) (%1 vazio(s) ignorado(s))."),
                                        QStringLiteral("%0 file(s) found (%1 empty file(s) skipped)."))
                                .replace(QLatin1String("%0"), QString::number(arquivos.size()))
                                .replace(QLatin1String("%1"), QString::number(vazios)));
        const bool processado = contemVolumeProcessado(arquivos);
        lblErro->setText(textoIdioma(
            QString::fromUtf8("Esta pasta não tem nenhum arquivo .dquz/.dfx - parece ser uma pasta de DICOM cru, não o "
                              "caso já processado. Abra o caso no visualizador e gere o volume antes de enviar."),
            QStringLiteral("This folder has no .dquz/.dfx file - it looks like a raw DICOM export, not the already "
                           "processed case. Open the case in the viewer and generate the volume before uploading.")));
        lblErro->setVisible(!arquivos.isEmpty() && !processado);
        btnEnviar->setEnabled(!arquivos.isEmpty() && processado);
    });
    // While an upload runs, from its first step (the stored files are listed
    // before any file goes), Cancel stops it and the dialog stays to say so;
    // closing the dialog then would leave the upload running behind it.
    connect(btnCancelar, &QPushButton::clicked, &dialogo, [&] {
        if (envioArquivos().envioEmAndamento || !envioArquivos().respostasEnvioEmAndamento.isEmpty())
            cancelarEnviosEmAndamento();
        else
            dialogo.reject();
    });
    connect(btnEnviar, &QPushButton::clicked, &dialogo, [&, this] {
        if (arquivos.isEmpty() || envioDicomEmAndamento()) return;
        CEnvioArquivosNuvem& envio = envioArquivos();
        envio.envioEmAndamento = true;
        btnEnviar->setEnabled(false);
        btnEnviar->setText(textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Uploading...")));
        btnPasta->setEnabled(false);
        barra->setValue(0);
        barra->show();
        lblErro->hide();
        envio.cancelamentoEnvioSolicitado = false;
        QCoreApplication::processEvents();
        QString erro;
        QStringList recusados;
        const bool ok = enviarArquivosDicom(m_uidAtendimentoAtual, arquivos, barra, &erro, &recusados);
        envio.envioEmAndamento = false;
        btnEnviar->setEnabled(true);
        btnEnviar->setText(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Upload")));
        btnPasta->setEnabled(true);
        if (!ok) {
            lblErro->setText(envio.cancelamentoEnvioSolicitado
                                 ? textoIdioma(QStringLiteral("Envio cancelado."), QStringLiteral("Upload canceled."))
                             : erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao enviar os arquivos."),
                                                            QStringLiteral("Failed to upload the files."))
                                              : erro);
            lblErro->show();
            return;
        }
        QString erroVinculo;
        const bool vinculado = vincularPastaEnviada(pastaEscolhida, &erroVinculo);
        dialogo.accept();
        carregarArquivosPaciente();
        QString texto = textoIdioma(QStringLiteral("Arquivos enviados com sucesso."),
                                    QStringLiteral("Files uploaded successfully."));
        texto += paragrafoRecusados(recusados);
        // A link that could not be written is said, so that the user knows
        // the case will not find its appointment by itself.
        if (!vinculado)
            texto += QStringLiteral("\n\n") +
                     textoIdioma(QString::fromUtf8("O caso não pôde ser vinculado ao atendimento: %0"),
                                 QStringLiteral("The case could not be linked to the appointment: %0"))
                         .replace(QLatin1String("%0"), erroVinculo);
        mostrarAviso(CInteracaoUsuario::Icone::Informacao, texto, tituloEnviarDicom());
    });

    QTimer* poll = m_timerPollChat;
    const bool pausar = poll && poll->isActive();
    if (pausar) poll->stop();
    QPointer<QTimer> guardaPoll(poll);
    executarDialogo(&dialogo);
    if (pausar && guardaPoll && telaAtual() == Tela::Paciente) iniciarTimer(guardaPoll);
}

bool CfrmProcessosWorkstation::vincularPastaEnviada(const QString& pasta, QString* erro) {
    if (m_uidAtendimentoAtual.isEmpty() || pasta.isEmpty()) return true;
    const QString p = normalizarPasta(pasta);
    if (p.isEmpty()) return true;
    registrarVolumeLocal(m_uidAtendimentoAtual, QStringLiteral("00"), p);
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    const QString pastaAberta = dono && aberto.pastaEstudo ? normalizarPasta(aberto.pastaEstudo(dono)) : QString();
    RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr;
    if (!pastaAberta.isEmpty() && caso && pastaCanonica(pastaAberta) == pastaCanonica(p)) {
        // The viewer holds this record: stamping the file under it would be
        // undone by its next save.
        carimbarAtendimento(*caso, m_uidAtendimentoAtual, m_idClinicaAtual, m_seqAtendAtual);
        if (aberto.salvarProjeto && aberto.salvarProjeto(dono)) return true;
        if (erro)
            *erro = textoIdioma(QString::fromUtf8("Falha ao salvar o projeto."),
                                QStringLiteral("Failed to save the project."));
        return false;
    }
    return gravarAtendimentoNoCaso(p, m_uidAtendimentoAtual, m_idClinicaAtual, m_seqAtendAtual, erro);
}

// The appointment list's arithmetic and look-ups that need no table: the
// window of page numbers in the footer and the search for one appointment
// by its cloud uid.

namespace {
constexpr int kLinhasPorPagina = PaginacaoAtendimentos::kLinhasPorPagina;
}  // namespace

CfrmProcessosWorkstation::JanelaPaginas CfrmProcessosWorkstation::calcularJanelaPaginas(int paginaAtual,
                                                                                        int maiorPaginaVista,
                                                                                        int totalPaginas,
                                                                                        bool paginaCheia) {
    return PaginacaoAtendimentos::calcularJanela(paginaAtual, maiorPaginaVista, totalPaginas, paginaCheia);
}

QHash<QString, QJsonObject>& CfrmProcessosWorkstation::cacheAtendimentoPorUid() {
    static QHash<QString, QJsonObject> cache;
    return cache;
}

bool CfrmProcessosWorkstation::buscarAtendimentoPorUid(const QString& uid, int seqAtend, const QString& paciente,
                                                       QJsonObject* atendimento) {
    if (!m_txtUsuario || !m_txtSenha || uid.isEmpty()) return false;
    const QString chave = m_txtUsuario->text().trimmed().toLower() + QLatin1Char('|') + uid.toLower();
    const auto guardado = cacheAtendimentoPorUid().constFind(chave);
    if (guardado != cacheAtendimentoPorUid().constEnd()) {
        if (atendimento) *atendimento = *guardado;
        return true;
    }
    QStringList termos;
    if (seqAtend > 0) termos << QStringLiteral("%1").arg(seqAtend, 2, 10, QLatin1Char('0'));
    // A name starting with a digit would be read by the server as a code.
    if (paciente.size() >= 2 && !paciente.at(0).isDigit()) termos << paciente;
    GuardaOcupado guarda(this);
    for (const QString& termo : termos) {
        QString primeiroAnterior;
        for (int pagina = 0; pagina < temposNuvem().paginasBuscaUid; ++pagina) {
            // The fields are looked up again after every wait.
            if (!m_txtUsuario || !m_txtSenha) return false;
            const QJsonObject corpo{{QStringLiteral("email"), m_txtUsuario->text()},
                                    {QStringLiteral("senha"), m_txtSenha->text()},
                                    {QStringLiteral("pagina"), pagina},
                                    {QStringLiteral("clinica"), -1},
                                    {QStringLiteral("processo"), -1},
                                    {QStringLiteral("tipo"), -1},
                                    {QStringLiteral("nomePaciente"), termo}};
            QString resposta;
            QString erro;
            if (!postarNuvem(QStringLiteral("api/v1/Atendimento/PostListaProcesso"), corpo, &resposta, &erro)) break;
            const QJsonArray linhas = ozra::plataforma::lerJson(resposta.toUtf8()).array();
            if (linhas.isEmpty()) break;
            const QString primeiro = linhas.first().toObject().value(QStringLiteral("Uid")).toString();
            // A server that answers the same page again would be scanned
            // to the bound for nothing.
            if (pagina > 0 && primeiro.compare(primeiroAnterior, Qt::CaseInsensitive) == 0) break;
            primeiroAnterior = primeiro;
            for (const QJsonValue& v : linhas) {
                const QJsonObject o = v.toObject();
                if (o.value(QStringLiteral("Uid")).toString().compare(uid, Qt::CaseInsensitive) != 0) continue;
                cacheAtendimentoPorUid().insert(chave, o);
                if (atendimento) *atendimento = o;
                return true;
            }
            if (linhas.size() < kLinhasPorPagina) break;
        }
    }
    return false;
}

bool CfrmProcessosWorkstation::paginaCheia() const {
    return m_grdProcessos && m_grdProcessos->columnCount() > 0 && m_grdProcessos->rowCount() >= kLinhasPorPagina;
}

void CfrmProcessosWorkstation::resetarPaginaUI(bool manterTotalConhecido, bool descobrirTotalAgora) {
    if (m_paginacaoSuspensa) return;
    const int geracao = m_paginacao.reiniciar(manterTotalConhecido);
    const bool semFiltro = !m_retaguarda.filtroVolume || m_retaguarda.filtroVolume() < 0;
    if (m_retaguarda.formulario && semFiltro && m_retaguarda.consultarTotalProcessos && paginaCheia()) {
        const bool jaTrocando = m_paginacao.trocandoPagina();
        m_paginacao.definirTrocandoPagina(true);
        qint64 total = -1;
        bool ok = false;
        {
            GuardaOcupado guarda(this);
            ok = m_retaguarda.consultarTotalProcessos(&total);
        }
        if (!jaTrocando) m_paginacao.definirTrocandoPagina(false);
        if (geracao != m_paginacao.geracao()) return;
        // A count that is no count of appointments falls back to probing.
        if (ok && m_paginacao.aplicarContagem(total)) {
            atualizarTotalPelaPaginaAtual();
            return;
        }
    }
    atualizarTotalPelaPaginaAtual();
    if (descobrirTotalAgora)
        descobrirTotalPaginasAgora();
    else
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::descobrirTotalPaginas);
}

void CfrmProcessosWorkstation::atualizarTotalPelaPaginaAtual() {
    if (m_grdProcessos && m_grdProcessos->columnCount() > 0) m_paginacao.corrigirPelaPagina(m_grdProcessos->rowCount());
    montarBarraPaginas();
}

bool CfrmProcessosWorkstation::sondarPaginas(int geracao, int orcamento) {
    return m_paginacao.sondar(geracao, orcamento, [this](int p) {
        if (!m_retaguarda.formulario) return PaginacaoAtendimentos::kParar;
        int linhas = -1;
        GuardaOcupado guarda(this);
        if (m_retaguarda.filtroVolume && m_retaguarda.filtroVolume() >= 0) {
            if (m_retaguarda.contarItensPagina) linhas = m_retaguarda.contarItensPagina(p);
        } else if (m_retaguarda.montarFiltroLista) {
            QString resposta;
            if (postarNuvem(QStringLiteral("api/v1/Atendimento/PostListaProcesso"), m_retaguarda.montarFiltroLista(p),
                            &resposta, nullptr)) {
                const QJsonDocument d = ozra::plataforma::lerJson(resposta.toUtf8());
                if (d.isArray()) linhas = d.array().size();
            }
        }
        return linhas;
    });
}

bool CfrmProcessosWorkstation::descobertaPermitida() {
    // During a move or resize the requests would stall the window's own
    // loop; discovery runs once the move ends.
    if (m_suspenso) {
        m_descobertaAdiada = true;
        return false;
    }
    return !m_paginacaoSuspensa;
}

bool CfrmProcessosWorkstation::listaSondavel() const {
    return paginaCheia() && m_txtUsuario && m_txtSenha && m_cmbClinica && m_cmbProcessos && m_cmbSituacao &&
           m_txtNomePac;
}

void CfrmProcessosWorkstation::descobrirTotalPaginas() {
    if (!descobertaPermitida()) return;
    const int geracao = m_paginacao.geracao();
    if (listaSondavel()) {
        sondarPaginas(geracao, PaginacaoAtendimentos::kPaginasSondagem);
        if (geracao != m_paginacao.geracao()) return;
    }
    atualizarTotalPelaPaginaAtual();
}

void CfrmProcessosWorkstation::descobrirTotalPaginasAgora() {
    if (!descobertaPermitida()) return;
    const int geracao = m_paginacao.geracao();
    if (listaSondavel()) {
        const bool falta = sondarPaginas(geracao, 3);
        if (geracao != m_paginacao.geracao()) return;
        if (falta) {
            QPointer<CfrmProcessosWorkstation> eu(this);
            QTimer::singleShot(0, this, [this, eu, geracao] {
                if (!eu) return;
                if (m_suspenso) {
                    m_descobertaAdiada = true;
                    return;
                }
                if (geracao != m_paginacao.geracao()) return;
                sondarPaginas(geracao, PaginacaoAtendimentos::kPaginasSondagem);
                if (geracao == m_paginacao.geracao()) atualizarTotalPelaPaginaAtual();
            });
        }
    }
    atualizarTotalPelaPaginaAtual();
}

void CfrmProcessosWorkstation::montarBarraPaginas() {
    if (!m_layoutPaginas) return;
    while (QLayoutItem* item = m_layoutPaginas->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Until the deferred deletion runs, a look-up by name must find
            // the new button of a page, not the old one.
            w->setObjectName(QString());
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const JanelaPaginas j = m_paginacao.janela(paginaCheia());
    QWidget* dono = m_layoutPaginas->parentWidget();
    const QString simples = QStringLiteral(
        "QPushButton { background: transparent; color: #8B95A0; border: none; }QPushButton:hover { color: #E6E6E6; }");
    const QString normal = QStringLiteral(
        "QPushButton { background: #3a3a3a; color: #E6E6E6; border: 1px solid #3a3a3a; border-radius: 4px; }"
        "QPushButton:hover { border-color: #1FB5E5; }");
    const QString atual = QStringLiteral(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #1FB5E5, stop:1 #1188AD); color: "
        "#04121e; font-weight: bold; border: none; border-radius: 4px; }");
    auto botao = [&](const QString& texto, const QString& nome, int largura, const QString& estilo, int destino) {
        auto* b = new QPushButton(texto, dono);
        b->setObjectName(nome);
        b->setFixedSize(largura, 24);
        b->setStyleSheet(estilo);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, destino] { irParaPaginaNumerica(destino); });
        m_layoutPaginas->addWidget(b);
        return b;
    };
    if (j.reticenciasAntes)
        botao(QStringLiteral("..."), QStringLiteral("btnPaginasAntes"), 24, simples,
              std::max(j.paginas.value(0, 1) - 5, 1));
    for (int p : j.paginas) {
        const bool corrente = p == m_paginacao.paginaAtual() + 1;
        QPushButton* b =
            botao(QString::number(p), QStringLiteral("btnPagina%1").arg(p), 28, corrente ? atual : normal, p);
        b->setEnabled(!corrente);
    }
    if (j.reticenciasDepois && !j.paginas.isEmpty())
        botao(QStringLiteral("..."), QStringLiteral("btnPaginasDepois"), 24, simples, j.paginas.last() + 1);
}

void CfrmProcessosWorkstation::irParaPaginaNumerica(int pagina1based) {
    if (m_paginacao.trocandoPagina() || !m_retaguarda.formulario || !m_retaguarda.irParaPagina) return;
    if (pagina1based < 1 || pagina1based == m_paginacao.paginaAtual() + 1) return;
    m_paginacao.definirTrocandoPagina(true);
    QPointer<CfrmProcessosWorkstation> eu(this);
    {
        GuardaOcupado guarda(this);
        m_retaguarda.irParaPagina(pagina1based - 1);
    }
    if (!eu) return;
    m_paginacao.irPara(pagina1based - 1);
    configurarColunasLista();
    atualizarTotalPelaPaginaAtual();
    m_paginacao.definirTrocandoPagina(false);
}

void CfrmProcessosWorkstation::irPaginaAnterior() {
    m_paginacao.anterior();
    segurarTrocaPagina();
}

void CfrmProcessosWorkstation::irProximaPagina() {
    m_paginacao.proxima();
    segurarTrocaPagina();
}

void CfrmProcessosWorkstation::segurarTrocaPagina() {
    configurarColunasLista();
    atualizarTotalPelaPaginaAtual();
    // A burst of clicks would ask the back end for pages faster than it
    // answers them.
    m_paginacao.definirTrocandoPagina(true);
    for (QPushButton* b : {m_btnPageUp, m_btnPageDown})
        if (b) b->setEnabled(false);
    QTimer::singleShot(temposNuvem().esperaTrocaPaginaMs, this,
                       &CfrmProcessosWorkstation::liberarTrocaPaginaAtendimentos);
}

void CfrmProcessosWorkstation::liberarTrocaPaginaAtendimentos() {
    m_paginacao.definirTrocandoPagina(false);
    if (m_btnPageUp) m_btnPageUp->setEnabled(m_paginacao.paginaAtual() > 0);
    if (m_btnPageDown) m_btnPageDown->setEnabled(m_grdProcessos && m_grdProcessos->rowCount() >= kLinhasPorPagina);
}

void CfrmProcessosWorkstation::montarBarraFerramentasLista(QWidget* tela, QVBoxLayout* layout) {
    auto* barra = new QFrame(tela);
    barra->setObjectName(QStringLiteral("barraFerramentasLista"));
    barra->setFixedHeight(40);
    barra->setStyleSheet(QStringLiteral(
        "QFrame#barraFerramentasLista { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2d4150, stop:1 "
        "#1b2830); border-bottom: 1px solid rgba(255, 255, 255, 20); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(12, 6, 12, 6);
    l->setSpacing(6);
    auto* titulo =
        new QLabel(textoIdioma(QStringLiteral("Lista de Atendimentos"), QStringLiteral("Appointment list")), barra);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 10pt; background: transparent; }"));
    l->addWidget(titulo);
    auto* separador = new QFrame(barra);
    separador->setFixedSize(1, 24);
    separador->setStyleSheet(QStringLiteral("background: #4a4a4a;"));
    l->addWidget(separador);
    QPushButton* atualizar =
        criarBotao(textoIdioma(QStringLiteral("Atualizar"), QStringLiteral("Refresh")), barra, false);
    atualizar->setObjectName(QStringLiteral("btnAtualizarLista"));
    connect(atualizar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::btnAtualizarClick);
    l->addWidget(atualizar);
    l->addWidget(criarBotaoNovoAtendimento(barra));
    l->addStretch(1);
    montarTransferenciaToolbar(barra, l);
    m_btnNotificacoes =
        criarBotao(textoIdioma(QString::fromUtf8("Notificações"), QStringLiteral("Notifications")), barra, false);
    m_btnNotificacoes->setObjectName(QStringLiteral("btnNotificacoes"));
    m_btnNotificacoes->setIcon(iconeBalaoChat(QColor(QStringLiteral("#E6E6E6"))));
    m_btnNotificacoes->installEventFilter(this);
    connect(m_btnNotificacoes, &QPushButton::clicked, this, &CfrmProcessosWorkstation::abrirMenuNotificacoes);
    l->addWidget(m_btnNotificacoes);
    m_badgeNotificacoes = new QLabel(barra);
    m_badgeNotificacoes->setObjectName(QStringLiteral("badgeNotificacoes"));
    m_badgeNotificacoes->setAlignment(Qt::AlignCenter);
    m_badgeNotificacoes->setFixedHeight(18);
    m_badgeNotificacoes->setMinimumWidth(18);
    m_badgeNotificacoes->setStyleSheet(
        QStringLiteral("QLabel { background: #E53935; color: white; font: bold 8pt; border-radius: 9px; padding: 0px "
                       "4px; }"));
    m_badgeNotificacoes->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badgeNotificacoes->hide();
    QPushButton* sair = criarBotao(textoIdioma(QStringLiteral("Sair"), QStringLiteral("Log out")), barra, false);
    sair->setObjectName(QStringLiteral("btnSairLista"));
    connect(sair, &QPushButton::clicked, this, &CfrmProcessosWorkstation::deslogar);
    l->addWidget(sair);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::montarBarraFiltros(QWidget* tela, QVBoxLayout* layout) {
    auto* barra = new QFrame(tela);
    barra->setObjectName(QStringLiteral("barraFiltrosLista"));
    barra->setFixedHeight(72);
    barra->setStyleSheet(
        QStringLiteral("QFrame#barraFiltrosLista { background: rgba(20, 30, 38, 160); "
                       "border-bottom: 1px solid rgba(255, 255, 255, 25); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(12, 10, 12, 22);
    l->setSpacing(22);
    if (m_cmbClinica) {
        m_cmbClinica->setParent(barra);
        l->addLayout(
            criarCampoRotulado(textoIdioma(QStringLiteral("Clínica"), QStringLiteral("Clinic")), m_cmbClinica, barra));
        // The back end reloads page 0 on its own; the paging follows it.
        connect(m_cmbClinica, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { resetarPaginaUI(); });
    }
    m_cmbEstadoVolume = new QComboBox(barra);
    m_cmbEstadoVolume->setObjectName(QStringLiteral("cmbEstadoVolume"));
    m_cmbEstadoVolume->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cmbEstadoVolume->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")), -1);
    m_cmbEstadoVolume->addItem(textoIdioma(QStringLiteral("Sem volume"), QStringLiteral("No volume")), 0);
    m_cmbEstadoVolume->addItem(
        textoIdioma(QStringLiteral("Volume no servidor"), QStringLiteral("Volume on the server")), 2);
    m_cmbEstadoVolume->addItem(textoIdioma(QStringLiteral("Volume baixado"), QStringLiteral("Volume downloaded")), 3);
    connect(m_cmbEstadoVolume, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CfrmProcessosWorkstation::filtroEstadoVolumeMudou);
    l->addLayout(
        criarCampoRotulado(textoIdioma(QStringLiteral("Estado"), QStringLiteral("State")), m_cmbEstadoVolume, barra));
    if (m_txtNomePac) {
        m_txtNomePac->setParent(barra);
        m_txtNomePac->setPlaceholderText(
            textoIdioma(QStringLiteral("Buscar por nome..."), QStringLiteral("Search by name...")));
        l->addLayout(criarCampoRotulado(textoIdioma(QStringLiteral("Paciente"), QStringLiteral("Patient")),
                                        m_txtNomePac, barra));
    }
    l->addStretch(1);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::filtroEstadoVolumeMudou(int indice) {
    if (!m_cmbEstadoVolume || !m_retaguarda.formulario) return;
    if (m_retaguarda.definirFiltroVolume) m_retaguarda.definirFiltroVolume(m_cmbEstadoVolume->itemData(indice).toInt());
    recarregarPaginaZero(false);
}

void CfrmProcessosWorkstation::btnAtualizarClick() {
    if (m_retaguarda.formulario) recarregarPaginaZero(true);
}

void CfrmProcessosWorkstation::recarregarPaginaZero(bool manterTotalConhecido) {
    QPointer<CfrmProcessosWorkstation> eu(this);
    if (m_retaguarda.recarregarLista) {
        GuardaOcupado guarda(this);
        m_retaguarda.recarregarLista();
    }
    if (!eu) return;
    resetarPaginaUI(manterTotalConhecido, false);
    configurarColunasLista();
}

namespace {
/// The speech bubble of the chat buttons, 15 x 15 in "#C7C7C7".
QIcon iconeConversa() {
    QPixmap p(15, 15);
    p.fill(Qt::transparent);
    QPainter q(&p);
    q.setRenderHint(QPainter::Antialiasing);
    q.setPen(Qt::NoPen);
    q.setBrush(QColor(QStringLiteral("#C7C7C7")));
    q.drawRoundedRect(QRectF(1, 1, 13, 9), 3, 3);
    const QPointF cauda[] = {{4, 9}, {8, 9}, {3, 14}};
    q.drawPolygon(cauda, 3);
    return QIcon(p);
}
}  // namespace

void CfrmProcessosWorkstation::montarCelulasAcoes() {
    QTableWidget* g = m_grdProcessos;
    if (!g || g->columnCount() <= 11) return;
    for (int r = 0; r < g->rowCount(); ++r) g->removeCellWidget(r, 11);
    for (QWidget* w :
         g->viewport()->findChildren<QWidget*>(QStringLiteral("celulaAcoesGrid"), Qt::FindDirectChildrenOnly)) {
        w->setObjectName(QString());
        w->deleteLater();
    }
    const QIcon icone = iconeConversa();
    for (int r = 0; r < g->rowCount(); ++r) {
        const QTableWidgetItem* data = g->item(r, 3);
        const QString uid = data ? data->data(Qt::StatusTipRole).toString() : QString();
        auto* celula = new QWidget;
        celula->setObjectName(QStringLiteral("celulaAcoesGrid"));
        celula->setAttribute(Qt::WA_StyledBackground);
        celula->setStyleSheet(
            QStringLiteral("background: %1;").arg(r % 2 ? QStringLiteral("#212f3a") : QStringLiteral("#1b2830")));
        const int altura = g->rowHeight(r);
        auto* chat = new QPushButton(celula);
        chat->setObjectName(QStringLiteral("btnChatAtendimento"));
        chat->setFlat(true);
        chat->setGeometry(23, (altura - 24) / 2, 24, 24);
        chat->setIcon(icone);
        chat->setIconSize(QSize(15, 15));
        chat->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 4px; }"
                           "QPushButton:hover { background: rgba(255, 255, 255, 30); }"));
        chat->setToolTip(textoIdioma(QStringLiteral("Abrir conversa deste atendimento"),
                                     QStringLiteral("Open this treatment's chat")));
        // The row is found again at the click: the table may have been
        // sorted or reloaded since.
        QPointer<QWidget> dono(celula);
        connect(chat, &QPushButton::clicked, this, [this, dono] {
            if (!dono || !m_grdProcessos) return;
            const QModelIndex i = m_grdProcessos->indexAt(dono->mapTo(m_grdProcessos->viewport(), QPoint(1, 1)));
            if (i.isValid()) abrirTelaPacientePorLinha(i.row(), true);
        });
        auto* badge = new QLabel(celula);
        badge->setObjectName(QStringLiteral("badgeNaoLidasAtendimento"));
        badge->setGeometry(40, std::max((altura - 24) / 2 - 7, 0), 14, 14);
        badge->setAlignment(Qt::AlignCenter);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setStyleSheet(
            QStringLiteral("QLabel { background: #E53935; color: white; font: bold 7pt; border-radius: 7px; }"));
        badge->hide();
        const int naoLidas = m_notificacoes.naoLidasPorUid().value(uid, 0);
        if (naoLidas > 0) {
            badge->setText(naoLidas >= 100 ? QStringLiteral("99+") : QString::number(naoLidas));
            badge->show();
            badge->raise();
        }
        g->setCellWidget(r, 11, celula);
    }
}

void CfrmProcessosWorkstation::colunaRedimensionadaPeloUsuario(int indice, int, int larguraNova) {
    if (indice < 0 || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
    while (m_largurasColunas.size() <= indice) m_largurasColunas.append(0);
    m_largurasColunas[indice] = larguraNova;
}

// Signing in and out: the login card, the sign-in through the back end's
// clinic list (the credential test), the account status and the forced
// password change, what is stored, the start action of a new window, the
// take-over of the signed-in state and the logout.

namespace {

QString textoServicoNaoConfigurado() {
    return textoIdioma(QStringLiteral("O serviço de nuvem não está configurado."),
                       QStringLiteral("The cloud service is not configured."));
}

/// The wait of a sign-in's requests, over the window: each request is sent
/// from a worker while the window paints, and Cancel ends the one under way.
QString textoEntrando() {
    return textoIdioma(QStringLiteral("Entrando no Ozra Cloud..."), QStringLiteral("Signing in to Ozra Cloud..."));
}

/// The remembered sign-in that starts one by itself: "lembrar", a non-blank
/// e-mail and a stored password.
bool loginLembrado(const CLoginNuvem& c) {
    return c.lembrar && !c.usuario.trimmed().isEmpty() && !c.senha.isEmpty();
}

/// A card centred on `tela` between stretches.
QVBoxLayout* cartaoCentral(QWidget* tela, QFrame* cartao) {
    auto* l = new QVBoxLayout(tela);
    l->setContentsMargins(0, 0, 0, 0);
    l->addStretch(1);
    auto* linha = new QHBoxLayout;
    linha->addStretch(1);
    linha->addWidget(cartao);
    linha->addStretch(1);
    l->addLayout(linha);
    l->addStretch(1);
    cartao->setFixedWidth(360);
    auto* lc = new QVBoxLayout(cartao);
    lc->setContentsMargins(26, 26, 26, 20);
    lc->setSpacing(10);
    return lc;
}

}  // namespace

bool CfrmProcessosWorkstation::postarNuvem(const QString& caminho, const QJsonObject& corpo, QString* resposta,
                                           QString* erro) {
    return m_sessao->postar(caminho, corpo, resposta, erro);
}

void CfrmProcessosWorkstation::montarTelaLogin() {
    const CLoginNuvem registro(QStringLiteral("Config"));
    m_telaLogin = new QWidget(m_telas);
    m_telaLogin->setObjectName(QStringLiteral("telaLoginWorkstation"));
    m_fundoLogin = criarFundoTela(m_telaLogin);
    m_telaLogin->installEventFilter(this);
    auto* cartao = new QFrame(m_telaLogin);
    cartao->setObjectName(QStringLiteral("cartaoLogin"));
    cartao->setStyleSheet(
        QStringLiteral("QFrame#cartaoLogin { background: rgba(0, 0, 0, 90); border: 1px solid "
                       "rgba(255, 255, 255, 38); border-radius: 8px; }"));
    QVBoxLayout* l = cartaoCentral(m_telaLogin, cartao);

    auto* logo = new QLabel(cartao);
    const QPixmap imagem(QStringLiteral(":/img/img/ozracloud_logo.png"));
    if (!imagem.isNull()) {
        logo->setPixmap(imagem.scaledToWidth(220, Qt::SmoothTransformation));
        logo->setStyleSheet(QStringLiteral("QLabel { background: transparent; border: none; }"));
    } else {
        logo->setText(QStringLiteral("Ozra Cloud"));
        logo->setStyleSheet(
            QStringLiteral("QLabel { background: transparent; border: none; color: #1FB5E5; "
                           "font: 700 22pt \"Segoe UI\"; }"));
    }
    logo->setAlignment(Qt::AlignCenter);
    l->addWidget(logo);
    l->addSpacing(12);

    m_erroLogin = new QLabel(cartao);
    m_erroLogin->setObjectName(QStringLiteral("lblErroLogin"));
    m_erroLogin->setWordWrap(true);
    m_erroLogin->setTextFormat(Qt::PlainText);
    m_erroLogin->setStyleSheet(QLatin1String(tema_nuvem::kEstiloErroLogin));
    m_erroLogin->hide();
    l->addWidget(m_erroLogin);

    auto* rotuloEmail = new QLabel(QStringLiteral("E-mail"), cartao);
    rotuloEmail->setStyleSheet(QLatin1String(tema_nuvem::kEstiloRotulo));
    l->addWidget(rotuloEmail);
    if (m_txtUsuario) {
        m_txtUsuario->setParent(cartao);
        m_txtUsuario->setPlaceholderText(exemploEmailClinica());
        m_txtUsuario->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaLogin));
        m_txtUsuario->setEnabled(true);
        m_txtUsuario->show();
        connect(m_txtUsuario, &QLineEdit::returnPressed, this, &CfrmProcessosWorkstation::btnEntrarClick);
        connect(m_txtUsuario, &QLineEdit::textChanged, this, &CfrmProcessosWorkstation::atualizarBotaoEntrar);
        if (!registro.usuario.trimmed().isEmpty()) m_txtUsuario->setText(registro.usuario);
        auto* completar = new QCompleter(historicoEmailsNuvem(QStringLiteral("Config")), m_txtUsuario);
        completar->setCaseSensitivity(Qt::CaseInsensitive);
        completar->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completar->popup()->setStyleSheet(QStringLiteral("outline: 0;"));
        m_txtUsuario->setCompleter(completar);
        m_txtUsuario->installEventFilter(this);
        l->addWidget(m_txtUsuario);
    }
    auto* rotuloSenha = new QLabel(textoIdioma(QStringLiteral("Senha"), QStringLiteral("Password")), cartao);
    rotuloSenha->setStyleSheet(QLatin1String(tema_nuvem::kEstiloRotulo));
    l->addWidget(rotuloSenha);
    if (m_txtSenha) {
        m_txtSenha->setParent(cartao);
        m_txtSenha->setEchoMode(QLineEdit::Password);
        m_txtSenha->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaLogin));
        m_txtSenha->setEnabled(true);
        m_txtSenha->show();
        connect(m_txtSenha, &QLineEdit::returnPressed, this, &CfrmProcessosWorkstation::btnEntrarClick);
        connect(m_txtSenha, &QLineEdit::textChanged, this, &CfrmProcessosWorkstation::atualizarBotaoEntrar);
        if (registro.lembrar && !registro.senha.isEmpty()) m_txtSenha->setText(registro.senha);
        l->addWidget(m_txtSenha);
    }
    auto* linhaEsqueci = new QHBoxLayout;
    linhaEsqueci->setContentsMargins(0, 0, 0, 0);
    linhaEsqueci->addStretch(1);
    auto* esqueci = new QPushButton(
        textoIdioma(QStringLiteral("Esqueceu sua senha?"), QStringLiteral("Forgot your password?")), cartao);
    esqueci->setObjectName(QStringLiteral("btnEsqueciSenha"));
    esqueci->setFlat(true);
    esqueci->setCursor(Qt::PointingHandCursor);
    esqueci->setStyleSheet(QLatin1String(tema_nuvem::kEstiloLink));
    connect(esqueci, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarDialogoEsqueciSenha);
    linhaEsqueci->addWidget(esqueci);
    l->addLayout(linhaEsqueci);
    l->addSpacing(2);
    m_lembrar = new QCheckBox(textoIdioma(QStringLiteral("Lembrar credenciais neste computador"),
                                          QStringLiteral("Remember credentials on this computer")),
                              cartao);
    m_lembrar->setObjectName(QStringLiteral("chkLembrar"));
    m_lembrar->setChecked(registro.lembrar);
    m_lembrar->setStyleSheet(
        QStringLiteral("QCheckBox { color: rgba(255, 255, 255, 190); font: 8pt \"Segoe UI\"; "
                       "background: transparent; outline: none; }"));
    l->addWidget(m_lembrar);
    l->addSpacing(4);
    m_btnEntrar = new QPushButton(textoIdioma(QStringLiteral("Entrar"), QStringLiteral("Sign in")), cartao);
    m_btnEntrar->setObjectName(QStringLiteral("btnEntrar"));
    m_btnEntrar->setCursor(Qt::ArrowCursor);
    m_btnEntrar->setMinimumHeight(32);
    m_btnEntrar->setStyleSheet(QLatin1String(tema_nuvem::kEstiloBotaoPrimario) +
                               QStringLiteral("QPushButton { border-radius: 5px; font: bold 10pt \"Segoe UI\"; }"));
    connect(m_btnEntrar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::btnEntrarClick);
    l->addWidget(m_btnEntrar);
    l->addSpacing(6);
    auto* cadastro = new QPushButton(textoIdioma(QStringLiteral("Cadastre-se"), QStringLiteral("Sign up")), cartao);
    cadastro->setObjectName(QStringLiteral("btnCadastrar"));
    cadastro->setCursor(Qt::ArrowCursor);
    cadastro->setMinimumHeight(30);
    cadastro->setStyleSheet(QStringLiteral(
        "QPushButton { border-radius: 5px; border: 1px solid rgba(255,255,255,60); outline: none; background: "
        "transparent; color: rgba(255,255,255,190); font: 9pt \"Segoe UI\"; }QPushButton:hover { border-color: "
        "#7FD4EE; color: #E6E6E6; }"));
    connect(cadastro, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarDialogoCadastro);
    l->addWidget(cadastro);
    m_telas->addWidget(m_telaLogin);
    atualizarBotaoEntrar();
}

void CfrmProcessosWorkstation::montarTelaSenha() {
    m_telaSenha = new QWidget(m_telas);
    m_telaSenha->setObjectName(QStringLiteral("telaSenhaWorkstation"));
    m_telaSenha->setStyleSheet(QStringLiteral("QWidget#telaSenhaWorkstation { background: #141414; }"));
    auto* cartao = new QFrame(m_telaSenha);
    cartao->setObjectName(QStringLiteral("cartaoSenha"));
    cartao->setStyleSheet(
        QStringLiteral("QFrame#cartaoSenha { background: #232323; border: 1px solid #1E1E1E; border-radius: 6px; }"));
    QVBoxLayout* l = cartaoCentral(m_telaSenha, cartao);
    auto* titulo = new QLabel(
        textoIdioma(QString::fromUtf8("Troca de senha obrigatória"), QStringLiteral("Password change required")),
        cartao);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral(
        "QLabel { color: white; font: bold 13pt \"Segoe UI\"; background: transparent; border: none; }"));
    l->addWidget(titulo);
    auto* texto =
        new QLabel(textoIdioma(QString::fromUtf8("Este é o seu primeiro acesso. Defina uma nova senha para continuar."),
                               QStringLiteral("This is your first access. Set a new password to continue.")),
                   cartao);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    texto->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 9pt \"Segoe UI\"; background: transparent; border: none; }"));
    l->addWidget(texto);
    l->addSpacing(8);
    m_mensagemSenha = new QLabel(cartao);
    m_mensagemSenha->setObjectName(QStringLiteral("lblMensagemSenha"));
    m_mensagemSenha->setWordWrap(true);
    m_mensagemSenha->setTextFormat(Qt::PlainText);
    m_mensagemSenha->setStyleSheet(
        QStringLiteral("QLabel { color: #E67E22; font: 9pt \"Segoe UI\"; background: transparent; border: none; }"));
    m_mensagemSenha->hide();
    l->addWidget(m_mensagemSenha);
    const QString estiloRotulo =
        QStringLiteral("QLabel { color: #8B95A0; background: transparent; border: none; font: 700 8pt \"Segoe UI\";}");
    const auto campo = [&](const QString& rotulo, const QString& nome) {
        auto* r = new QLabel(rotulo, cartao);
        r->setStyleSheet(estiloRotulo);
        l->addWidget(r);
        auto* c = new QLineEdit(cartao);
        c->setObjectName(nome);
        c->setEchoMode(QLineEdit::Password);
        c->setPlaceholderText(rotulo);
        c->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
        l->addWidget(c);
        return c;
    };
    m_novaSenha = campo(textoIdioma(QStringLiteral("Nova senha"), QStringLiteral("New password")),
                        QStringLiteral("txtNovaSenha"));
    m_confirmaSenha = campo(textoIdioma(QStringLiteral("Confirmar nova senha"), QStringLiteral("Confirm new password")),
                            QStringLiteral("txtConfirmarSenha"));
    l->addSpacing(4);
    m_btnConfirmar = criarBotao(textoIdioma(QStringLiteral("Confirmar"), QStringLiteral("Confirm")), cartao, true);
    m_btnConfirmar->setObjectName(QStringLiteral("btnConfirmarSenha"));
    m_btnConfirmar->setMinimumHeight(32);
    l->addWidget(m_btnConfirmar);
    connect(m_confirmaSenha, &QLineEdit::returnPressed, m_btnConfirmar, &QPushButton::click);
    connect(m_btnConfirmar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::confirmarTrocaSenha);
    m_telas->addWidget(m_telaSenha);
}

void CfrmProcessosWorkstation::atualizarBotaoEntrar() {
    if (!m_btnEntrar) return;
    m_btnEntrar->setEnabled(m_txtUsuario && m_txtSenha && !m_txtUsuario->text().trimmed().isEmpty() &&
                            !m_txtSenha->text().isEmpty());
}

void CfrmProcessosWorkstation::definirEstadoEntrando(bool entrando) {
    if (m_btnEntrar)
        m_btnEntrar->setText(entrando ? textoIdioma(QStringLiteral("Entrando..."), QStringLiteral("Signing in..."))
                                      : textoIdioma(QStringLiteral("Entrar"), QStringLiteral("Sign in")));
    for (QLineEdit* c : {m_txtUsuario.data(), m_txtSenha.data()})
        if (c) c->setEnabled(!entrando);
    if (entrando && m_txtUsuario && m_txtUsuario->completer()) m_txtUsuario->completer()->popup()->hide();
    if (entrando) {
        if (m_btnEntrar) m_btnEntrar->setEnabled(false);
    } else {
        atualizarBotaoEntrar();
    }
    QApplication::processEvents();
}

void CfrmProcessosWorkstation::mostrarErroLogin(const QString& texto) {
    if (!m_erroLogin) return;
    m_erroLogin->setText(texto);
    m_erroLogin->show();
}

void CfrmProcessosWorkstation::btnEntrarClick() {
    if (!m_retaguarda.formulario || !m_txtUsuario || !m_txtSenha) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    GuardaOcupado guarda(this);
    if (m_erroLogin) m_erroLogin->hide();
    if (m_txtUsuario->text().trimmed().isEmpty() || m_txtSenha->text().isEmpty()) {
        mostrarErroLogin(
            textoIdioma(QStringLiteral("Informe e-mail e senha."), QStringLiteral("Enter e-mail and password.")));
        return;
    }
    if (urlBaseNuvem().isEmpty()) {
        mostrarErroLogin(textoServicoNaoConfigurado());
        return;
    }
    definirEstadoEntrando(true);
    CProgressoTrabalho progresso(this, textoEntrando(), QStringLiteral("dlgProgressoEntrada"));
    progresso.iniciar();
    const EscopoRedeEmFundo rede(&progresso.cancelamento());
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    m_paginacaoSuspensa = true;
    if (m_retaguarda.carregarClinicasNuvem) m_retaguarda.carregarClinicasNuvem();
    if (!eu || m_abandonada) return;
    QString erro = m_retaguarda.ultimoErro ? m_retaguarda.ultimoErro() : QString();
    if (m_cmbClinica && erro.isEmpty()) {
        QString status;
        QString erroStatus;
        const bool comStatus = consultarStatusAcesso(&status, &erroStatus);
        if (!eu || m_abandonada) return;
        if (comStatus && status == QLatin1String("P")) {
            definirEstadoEntrando(false);
            m_paginacaoSuspensa = false;
            mostrarTela(Tela::Senha);
            return;
        }
        // A status the user cancelled is no status that failed: the
        // sign-in stops there and keeps nothing.
        if (progresso.cancelado()) erro = erroStatus;
    }
    if (m_cmbClinica && erro.isEmpty()) {
        persistirCredenciaisLoginBemSucedido();
        finalizarTelaAposLoginBemSucedido();
        return;
    }
    m_paginacaoSuspensa = false;
    if (m_timerNotificacoes) m_timerNotificacoes->stop();
    definirEstadoEntrando(false);
    mostrarErroLogin(!erro.isEmpty() ? erro
                                     : textoIdioma(QString::fromUtf8("E-mail ou senha inválidos."),
                                                   QString::fromUtf8("Invalid e-mail or password.")));
}

bool CfrmProcessosWorkstation::consultarStatusAcesso(QString* status, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return m_sessao->consultarStatus(m_txtUsuario->text(), m_txtSenha->text(), status, erro);
}

void CfrmProcessosWorkstation::persistirCredenciaisLoginBemSucedido() {
    if (m_retaguarda.salvarUsuario) m_retaguarda.salvarUsuario(m_lembrar && m_lembrar->isChecked());
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    const QString senha = m_txtSenha ? m_txtSenha->text() : QString();
    CLoginNuvem registro(QStringLiteral("Config"));
    registro.usuario = email;
    registro.senha = senha;
    registro.app = m_txtApp ? m_txtApp->text() : QStringLiteral("ozracloud");
    registro.lembrar = m_lembrar && m_lembrar->isChecked();
    registro.salvar();
    adicionarHistoricoEmailNuvem(QStringLiteral("Config"), email);
    sessaoNuvem() = {email, senha};
    if (m_txtUsuario && m_txtUsuario->completer())
        m_txtUsuario->completer()->setModel(
            new QStringListModel(historicoEmailsNuvem(QStringLiteral("Config")), m_txtUsuario->completer()));
}

void CfrmProcessosWorkstation::finalizarTelaAposLoginBemSucedido() {
    GuardaOcupado guarda(this);
    const bool paciente = mostrarTelaPacienteDoExameAberto();
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    conectarSocketNotificacoes();
    concluirAberturaPendente();
    if (m_retaguarda.selecionarClinica) m_retaguarda.selecionarClinica(0);
    m_paginacaoSuspensa = false;
    if (!paciente) mostrarTela(Tela::Lista);
    definirEstadoEntrando(false);
    setWindowTitle(QString::fromUtf8("Ozra Cloud — %1").arg(m_txtUsuario ? m_txtUsuario->text() : QString()));
    if (m_menu) m_menu->show();
    nuvemLogada() = true;
    configurarColunasLista();
    configurarColunasLista();
    resetarPaginaUI(false, true);
    concluirAberturaPendente();
    if (m_sessao->envioPendente()) enviarPendente();
}

void CfrmProcessosWorkstation::confirmarTrocaSenha() {
    CProgressoTrabalho progresso(this, textoEntrando(), QStringLiteral("dlgProgressoEntrada"));
    progresso.iniciar();
    const EscopoRedeEmFundo rede(&progresso.cancelamento());
    if (!m_novaSenha || !m_confirmaSenha || !m_mensagemSenha) return;
    const auto mostrar = [this](const QString& t) {
        m_mensagemSenha->setText(t);
        m_mensagemSenha->show();
    };
    const QString nova = m_novaSenha->text();
    if (nova.isEmpty() || m_confirmaSenha->text().isEmpty()) {
        mostrar(textoIdioma(QStringLiteral("Informe e confirme a nova senha."),
                            QStringLiteral("Enter and confirm the new password.")));
        return;
    }
    if (nova != m_confirmaSenha->text()) {
        mostrar(textoIdioma(QString::fromUtf8("As senhas informadas não coincidem."),
                            QStringLiteral("The passwords entered do not match.")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QString erro;
    const bool ok = trocarSenhaNuvem(nova, &erro);
    if (!eu) return;
    if (!ok) {
        mostrar(!erro.isEmpty() ? erro
                                : textoIdioma(QStringLiteral("Falha ao trocar a senha."),
                                              QStringLiteral("Failed to change the password.")));
        return;
    }
    m_mensagemSenha->hide();
    m_novaSenha->clear();
    m_confirmaSenha->clear();
    if (m_txtSenha) m_txtSenha->setText(nova);
    persistirCredenciaisLoginBemSucedido();
    finalizarTelaAposLoginBemSucedido();
}

bool CfrmProcessosWorkstation::trocarSenhaNuvem(const QString& novaSenha, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    return m_sessao->trocarSenha(m_txtUsuario->text(), m_txtSenha->text(), novaSenha, erro);
}

void CfrmProcessosWorkstation::deslogar() {
    nuvemLogada() = false;
    sessaoNuvem() = {};
    cacheAtendimentoPorUid().clear();
    {
        CLoginNuvem registro(QStringLiteral("Config"));
        registro.lembrar = false;
        registro.salvar();
    }
    for (QTimer* t : {m_timerPollChat, m_timerNotificacoes, m_timerReconexao, m_timerGravacao})
        if (t) t->stop();
    reiniciarNotificacoesNoLogout();
    reiniciarChatNoLogout();
    if (m_txtSenha) m_txtSenha->clear();
    if (m_erroLogin) m_erroLogin->hide();
    setWindowTitle(QStringLiteral("Ozra Cloud"));
    mostrarTela(Tela::Login);
    definirEstadoEntrando(false);
}

void CfrmProcessosWorkstation::iniciarTelaWorkstation() {
    if (m_fechamentoPendente) return;
    if (nuvemLogada() && m_retaguarda.formulario) {
        assumirSessaoNuvem();
        return;
    }
    if (loginAutomaticoNuvemPendente() && m_retaguarda.formulario) {
        if (telaAtual() == Tela::Login && !mostrarTelaPacienteDoExameAberto()) mostrarTela(Tela::Lista);
        QTimer::singleShot(temposNuvem().repeticaoInicioMs, this, &CfrmProcessosWorkstation::iniciarTelaWorkstation);
        return;
    }
    if (!m_retaguarda.formulario) return;
    if (telaAtual() != Tela::Login) mostrarTela(Tela::Login);
    if (loginLembrado(CLoginNuvem(QStringLiteral("Config"))))
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::btnEntrarClick);
}

void CfrmProcessosWorkstation::assumirSessaoNuvem() {
    GuardaOcupado guarda(this);
    CProgressoTrabalho progresso(this, textoEntrando(), QStringLiteral("dlgProgressoEntrada"));
    progresso.iniciar();
    const EscopoRedeEmFundo rede(&progresso.cancelamento());
    // Without "remember" nothing of the password was stored: the fields get
    // this run's accepted credentials from memory.
    const SessaoNuvem s = sessaoNuvem();
    if (m_txtUsuario && !s.email.isEmpty()) m_txtUsuario->setText(s.email);
    if (m_txtSenha && !s.senha.isEmpty()) m_txtSenha->setText(s.senha);
    if (!mostrarTelaPacienteDoExameAberto()) mostrarTela(Tela::Lista);
    if (m_menu) m_menu->show();
    show();
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    conectarSocketNotificacoes();
    concluirAberturaPendente();
    m_paginacaoSuspensa = true;
    if (m_retaguarda.selecionarClinica) m_retaguarda.selecionarClinica(0);
    m_paginacaoSuspensa = false;
    if (m_txtUsuario) setWindowTitle(QString::fromUtf8("Ozra Cloud — %1").arg(m_txtUsuario->text()));
    configurarColunasLista();
    configurarColunasLista();
    resetarPaginaUI(false, true);
    concluirAberturaPendente();
    if (m_sessao->envioPendente()) enviarPendente();
}

void iniciarLoginAutomaticoNuvem(QWidget* dono) {
    if (nuvemLogada() || loginAutomaticoNuvemPendente()) return;
    // The sign-in file alone first: a start with nothing remembered asks the
    // keyring nothing (its answer waits in an event loop of its own).
    QSettings arquivo(caminhoLoginNuvem(), QSettings::IniFormat);
    arquivo.beginGroup(QStringLiteral("Config"));
    if (!arquivo.value(QStringLiteral("lembrar"), true).toBool() ||
        arquivo.value(QStringLiteral("usuario")).toString().trimmed().isEmpty())
        return;
    if (!loginLembrado(CLoginNuvem(QStringLiteral("Config")))) return;
    auto* janela = new CfrmProcessosWorkstation(dono, 0, true);
    loginAutomaticoNuvemPendente() = true;
    QPointer<CfrmProcessosWorkstation> p(janela);
    QTimer::singleShot(0, janela, [p] {
        if (p && loginLembrado(CLoginNuvem(QStringLiteral("Config")))) p->btnEntrarClick();
        loginAutomaticoNuvemPendente() = false;
        if (p) p->deleteLater();
    });
}

// The folder cards' menu: open or download a folder's case, choosing the
// resolution where its processed volume comes in several.

namespace {

const QString kEstiloMenu = QStringLiteral(
    "QMenu { background: #232323; border: 1px solid #1E1E1E; color: #E6E6E6; font: 9pt \"Segoe UI\"; padding: 4px; }"
    "QMenu::item { padding: 6px 24px 6px 12px; border-radius: 3px; }"
    "QMenu::item:selected { background: #1FB5E5; color: #06212E; }"
    "QMenu::item:disabled { color: #5a5a5a; }"
    "QMenu::separator { height: 1px; background: #1E1E1E; margin: 4px 8px; }");

QString textoAbrir() {
    return textoIdioma(QStringLiteral("Abrir"), QStringLiteral("Open"));
}

QString textoBaixar() {
    return textoIdioma(QStringLiteral("Baixar"), QStringLiteral("Download"));
}

QMenu* submenu(QMenu* menu, const QString& titulo) {
    QMenu* s = menu->addMenu(titulo);
    s->setStyleSheet(kEstiloMenu);
    return s;
}

}  // namespace

void CfrmProcessosWorkstation::adicionarBotaoMenuCard(QFrame* card, const QString& pasta, int larguraCard,
                                                      bool grande) {
    const int lado = grande ? 32 : 26;
    const int x = grande ? 13 : 11;
    const int ponto = grande ? 5 : 4;
    const int passo = grande ? 9 : 7;
    auto* botao = new QPushButton(card);
    botao->setObjectName(QStringLiteral("btnMenuCardArquivo"));
    botao->setCursor(Qt::ArrowCursor);
    botao->setGeometry(larguraCard - lado - 6, 6, lado, lado);
    botao->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 4px; }"
                       "QPushButton:hover { background: rgba(31,181,229,70); }"));
    for (int i = 0; i < 3; ++i) {
        auto* p = new QLabel(botao);
        p->setAttribute(Qt::WA_TransparentForMouseEvents);
        p->setGeometry(x, 4 + i * passo, ponto, ponto);
        p->setStyleSheet(QStringLiteral("QLabel { background: #E6E6E6; border-radius: 2px; }"));
    }
    botao->raise();
    connect(botao, &QPushButton::clicked, this, [this, pasta] { mostrarMenuPastaArquivos(pasta); });
}

CfrmProcessosWorkstation::EntradasMenuPasta CfrmProcessosWorkstation::montarMenuResolucoes(
    QMenu* menu, const QVector<SArquivoNuvem>& arquivos) const {
    EntradasMenuPasta e;
    const SResolucoesArquivo r = separarResolucoes(arquivos);
    e.companheiros = r.outros;
    if (r.algumaVariante()) {
        QList<int> presentes;
        for (int i = 0; i < 3; ++i)
            if (r.presente[i]) presentes << i;
        if (presentes.size() == 1) {
            e.abrir.insert(menu->addAction(textoAbrir()), r.variantes[presentes.first()]);
        } else {
            QMenu* abrir = submenu(menu, textoAbrir());
            for (int i : presentes) {
                const SArquivoNuvem& v = r.variantes[i];
                const bool local = !localizarArquivoLocal(v, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty();
                e.abrir.insert(abrir->addAction(QStringLiteral("%1 (%2)%3")
                                                    .arg(nomeResolucao(i + 1), textoTamanhoArquivo(v.tamanho),
                                                         local ? textoIdioma(QStringLiteral(" - disponível"),
                                                                             QStringLiteral(" - available"))
                                                               : QString())),
                               v);
            }
        }
        QMenu* baixar = submenu(menu, textoBaixar());
        for (int i : presentes) {
            const SArquivoNuvem& v = r.variantes[i];
            e.baixar.insert(
                baixar->addAction(QStringLiteral("%1 (%2)").arg(nomeResolucao(i + 1), textoTamanhoArquivo(v.tamanho))),
                v);
        }
        return e;
    }
    QAction* abrir = menu->addAction(textoAbrir());
    abrir->setEnabled(false);
    for (int i = 0; i < arquivos.size(); ++i) {
        const SArquivoNuvem& a = arquivos[i];
        if (!a.nome.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive) &&
            !a.nome.endsWith(QLatin1String(".dquz"), Qt::CaseInsensitive))
            continue;
        if (localizarArquivoLocal(a, m_uidAtendimentoAtual, m_pastaLocalArquivos).isEmpty()) continue;
        abrir->setEnabled(true);
        e.abrir.insert(abrir, a);
        e.companheiros = arquivos;
        e.companheiros.remove(i);
        break;
    }
    e.baixarTudo = menu->addAction(textoBaixar());
    return e;
}

void CfrmProcessosWorkstation::mostrarMenuPastaArquivos(const QString& pasta) {
    if (!m_retaguarda.formulario) return;
    const QVector<SArquivoNuvem> arquivos = filtrarArquivosPorPasta(m_arquivosPaciente, pasta);
    if (arquivos.isEmpty()) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("menuPastaArquivos"));
    menu.setStyleSheet(kEstiloMenu);
    QAction* abrirImagens = nullptr;
    EntradasMenuPasta e;
    if (pasta == QLatin1String("img")) {
        abrirImagens = menu.addAction(textoAbrir());
        abrirImagens->setEnabled(!copiasLocais(arquivos).isEmpty());
        e.baixarTudo = menu.addAction(textoBaixar());
    } else {
        e = montarMenuResolucoes(&menu, arquivos);
    }
    QAction* escolhida = escolherMenuUsuario(&menu, QCursor::pos());
    if (!escolhida || !escolhida->isEnabled()) return;
    if (e.abrir.contains(escolhida))
        abrirArquivoOuBaixar(e.abrir.value(escolhida), e.companheiros);
    else if (escolhida == abrirImagens)
        abrirPastaImagensLocal(pasta, arquivos);
    else if (escolhida == e.baixarTudo)
        baixarArquivosPaciente(arquivos);
    else if (e.baixar.contains(escolhida))
        garantirArquivosLocais(e.baixar.value(escolhida), e.companheiros);
}

// What a click on the chat's pictures and files does: a picture opens in the
// image viewer (fetched into memory each time), any other attachment is
// downloaded once into the appointment's media folder and handed to the
// desktop from there.
//
// Everything here comes from the cloud: the appointment uid and the file
// names become path components only as safe names, so a download always
// lands inside the media folder; a file the desktop would run (a program, a
// script, a launcher) is never handed to it, only shown in its folder; a
// picture is decoded only after its header says a size within bounds.

namespace {

/// Larger pictures are refused from their header, before any decoding.
constexpr qint64 kMaximoPixelsImagemChat = qint64(64) << 20;
/// Attachments beyond this are not downloaded, whatever size the cloud lists.
constexpr qint64 kMaximoDownloadAnexoChat = qint64(2) << 30;

QString ultimoComponente(QString nome) {
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
}

/// The picture in `dados`, or a null image when its format is not one of
/// the picture formats the chat sends or its header gives no size or too
/// large a one.
QImage decodificarImagemChat(const QByteArray& dados) {
    if (dados.isEmpty() || dados.size() > CfrmProcessosWorkstation::kMaximoImagemChat) return QImage();
    QBuffer b;
    b.setData(dados);
    if (!b.open(QIODevice::ReadOnly)) return QImage();
    QImageReader leitor(&b);
    static const QList<QByteArray> kFormatos = {"png", "jpeg", "jpg", "bmp", "gif", "tiff", "tif"};
    if (!kFormatos.contains(leitor.format().toLower())) return QImage();
    const QSize s = leitor.size();
    if (!s.isValid() || s.isEmpty() || qint64(s.width()) * s.height() > kMaximoPixelsImagemChat) return QImage();
    QImage img;
    if (!leitor.read(&img)) return QImage();
    return img;
}

void avisar(CInteracaoUsuario::Icone icone, const QString& titulo, const QString& texto) {
    mostrarAviso(icone, texto, titulo);
}

}  // namespace

QString CfrmProcessosWorkstation::pastaMidiaChat(const QString& uid) {
    const QString nome = ozra::plataforma::nomeArquivoSeguro(uid.trimmed());
    return pastaDicomPadrao() + QLatin1Char('/') + nome + QStringLiteral("/chat_midia/");
}

bool CfrmProcessosWorkstation::ehArquivoExecutavel(const QString& caminho) {
    const QFileInfo fi(caminho);
    if (fi.exists() && (fi.permissions() & (QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther)))
        return true;
    static const QStringList kSufixos = {QStringLiteral("desktop"), QStringLiteral("appimage"), QStringLiteral("sh"),
                                         QStringLiteral("bash"),    QStringLiteral("run"),      QStringLiteral("exe"),
                                         QStringLiteral("com"),     QStringLiteral("bat"),      QStringLiteral("cmd"),
                                         QStringLiteral("msi"),     QStringLiteral("scr"),      QStringLiteral("jar"),
                                         QStringLiteral("so"),      QStringLiteral("bin"),      QStringLiteral("elf")};
    if (kSufixos.contains(fi.suffix().toLower())) return true;
    QFile f(caminho);
    QByteArray inicio;
    if (f.open(QIODevice::ReadOnly)) inicio = f.read(4096);
    if (inicio.startsWith("\x7f"
                          "ELF") ||
        inicio.startsWith("#!") || inicio.startsWith("MZ") || inicio.contains("[Desktop Entry]"))
        return true;
    static const char* const kTipos[] = {
        "application/x-executable", "application/x-sharedlib",   "application/x-pie-executable",
        "application/x-desktop",    "application/x-shellscript", "application/x-ms-dos-executable",
        "application/x-msdownload", "application/x-msi",         "application/x-java-archive",
        "application/x-appimage",   "application/vnd.appimage",  "application/x-executable-script"};
    const QMimeDatabase banco;
    for (const QMimeType& tipo :
         {banco.mimeTypeForFile(fi, QMimeDatabase::MatchExtension), banco.mimeTypeForData(inicio)})
        for (const char* t : kTipos)
            if (tipo.inherits(QLatin1String(t))) return true;
    return false;
}

QSize CfrmProcessosWorkstation::tamanhoVisualizadorImagem(const QSize& imagem, const QSize& disponivel) {
    const QSize maximo(qRound(disponivel.width() * 0.85), qRound(disponivel.height() * 0.85));
    if (imagem.width() <= maximo.width() && imagem.height() <= maximo.height()) return imagem;
    return imagem.scaled(maximo, Qt::KeepAspectRatio);
}

bool CfrmProcessosWorkstation::tratarCliqueMidia(QObject* o, QEvent* e) {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    const Qt::MouseButton botao = static_cast<QMouseEvent*>(e)->button();
    // Every action is queued: each may run a local loop or a modal dialog,
    // and the thread's redraw may delete the widget this event is for.
    const QVariant pasta = o->property("pastaArquivoPaciente");
    if (pasta.isValid() && botao == Qt::LeftButton) {
        QTimer::singleShot(0, this, [this, p = pasta.toString()] { abrirPastaArquivos(p); });
        return true;
    }
    const QVariant anexo = o->property("idAnexoChatPaciente");
    if (anexo.isValid()) {
        QTimer::singleShot(0, this, [this, id = anexo.toLongLong()] { abrirAnexoChatPaciente(id); });
        return true;
    }
    const QVariant imagem = o->property("urlImagemPosicaoChatPaciente");
    if (imagem.isValid()) {
        SAnexoChat a;
        a.nomeArquivo = textoIdioma(QString::fromUtf8("posição.jpg"), QStringLiteral("position.jpg"));
        a.extensao = QStringLiteral("jpg");
        a.link = imagem.toString();
        QTimer::singleShot(0, this, [this, a] { visualizarImagemChatPaciente(a); });
        return true;
    }
    const QVariant indice = o->property("indiceAnexoPendenteChatPaciente");
    if (indice.isValid()) {
        const int i = indice.toInt();
        if (i >= 0 && i < m_anexos->pendentes().size())
            QTimer::singleShot(0, this, [this, i, caminho = m_anexos->pendentes()[i]] {
                if (m_anexos->remover(i, caminho)) renderizarAnexosPendentesChatPaciente();
            });
        return true;
    }
    return false;
}

void CfrmProcessosWorkstation::abrirAnexoChatPaciente(qint64 id) {
    QList<SAnexoChat> achados;
    for (const SMensagemChat& m : qAsConst(m_conversa.estado().mensagens))
        for (const SAnexoChat& a : m.anexos)
            if (a.idAnexo == id) achados.append(a);
    QPointer<CfrmProcessosWorkstation> eu(this);
    for (const SAnexoChat& a : qAsConst(achados)) {
        if (!eu) return;
        if (ehArquivoImagem(QStringLiteral("x.") + a.extensao)) {
            visualizarImagemChatPaciente(a);
            continue;
        }
        if (m_uidAtendimentoAtual.isEmpty()) return;
        const QString nome = ozra::plataforma::nomeArquivoSeguro(QString::number(a.idAnexo) + QLatin1Char('_') +
                                                                 ultimoComponente(a.nomeArquivo));
        const QString caminho = pastaMidiaChat(m_uidAtendimentoAtual) + nome;
        if (QFileInfo(caminho).isFile())
            abrirArquivoLocalChat(caminho);
        else
            baixarAnexoChatPaciente(a, caminho);
    }
}

void CfrmProcessosWorkstation::abrirArquivoLocalChat(const QString& caminho) {
    if (ehArquivoExecutavel(caminho))
        mostrarNoGerenciadorArquivos(caminho);
    else
        abrirUrlDesktop(QUrl::fromLocalFile(caminho));
}

void CfrmProcessosWorkstation::baixarAnexoChatPaciente(const SAnexoChat& a, const QString& caminho) {
    const QString pasta = caminho.left(caminho.lastIndexOf(QLatin1Char('/')));
    const QString raiz = pastaDicomPadrao();
    if (!ozra::plataforma::caminhoDentroDe(raiz, caminho) || !QDir().mkpath(pasta) ||
        !ozra::plataforma::caminhoDentroDe(raiz, pasta)) {
        mostrarStatusChat(textoIdioma(QStringLiteral("Falha ao baixar o anexo. Tente novamente."),
                                      QStringLiteral("Failed to download the attachment. Please try again.")));
        return;
    }
    QPointer<QProgressBar> barra(m_progressoEnvioChat);
    if (barra) {
        barra->setValue(0);
        barra->show();
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QCoreApplication::processEvents();
    if (!eu) return;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        const qint64 limite = qBound(kMaximoAnexoChat, a.tamanho, kMaximoDownloadAnexoChat);
        ok = baixarArquivoComProgresso(
            a.link, caminho, raiz, 0, a.tamanho > 0 ? a.tamanho : limite,
            [barra](int p) {
                if (barra) barra->setValue(p);
            },
            nullptr, limite);
        if (!eu) return;
        if (barra) barra->hide();
        if (ok) {
            abrirArquivoLocalChat(caminho);
        } else {
            mostrarStatusChat(textoIdioma(QStringLiteral("Falha ao baixar o anexo. Tente novamente."),
                                          QStringLiteral("Failed to download the attachment. Please try again.")));
        }
    }
}

void CfrmProcessosWorkstation::visualizarImagemChatPaciente(const SAnexoChat& a) {
    QPointer<CfrmProcessosWorkstation> eu(this);
    GuardaOcupado guarda(this);
    QByteArray bytes;
    // Only the cloud's own hosts: the address is message text.
    const QString armazenamento = urlArmazenamentoNuvem();
    const QString base = urlBaseNuvem();
    if ((!armazenamento.isEmpty() && a.link.startsWith(armazenamento + QLatin1Char('/'))) ||
        (!base.isEmpty() && a.link.startsWith(base + QLatin1Char('/'))))
        bytes = baixarBytes(a.link, 8000, kMaximoImagemChat);
    if (!eu) return;
    const QImage img = decodificarImagemChat(bytes);
    if (img.isNull()) {
        avisar(CInteracaoUsuario::Icone::Critico, textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")),
               textoIdioma(QString::fromUtf8("Não foi possível carregar a imagem."),
                           QStringLiteral("Could not load the image.")));
        return;
    }
    QPointer<QDialog> dialogo(new QDialog(this));
    dialogo->setObjectName(QStringLiteral("visualizadorImagemChat"));
    montarVisualizadorImagemChat(dialogo, a, bytes, QPixmap::fromImage(img));
    QPointer<QTimer> poll(m_timerPollChat);
    const bool pollAtivo = poll && poll->isActive();
    if (pollAtivo) poll->stop();
    executarDialogo(dialogo);
    if (!eu) return;
    delete dialogo.data();
    if (pollAtivo && poll && telaAtual() == Tela::Paciente) iniciarTimer(poll);
}

void CfrmProcessosWorkstation::montarVisualizadorImagemChat(QDialog* d, const SAnexoChat& a, const QByteArray& bytes,
                                                            const QPixmap& imagem) {
    d->setWindowTitle(a.nomeArquivo);
    d->setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    QScreen* tela = screen();
    if (!tela) tela = QGuiApplication::primaryScreen();
    const QSize disponivel = tela ? tela->availableGeometry().size() : QSize(1024, 768);
    const QSize tamanho = tamanhoVisualizadorImagem(imagem.size(), disponivel);
    const QPixmap mostrada =
        tamanho == imagem.size() ? imagem : imagem.scaled(tamanho, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* rotulo = new QLabel(d);
    rotulo->setObjectName(QStringLiteral("imagemVisualizadorChat"));
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setStyleSheet(QStringLiteral("QLabel { background: #000000; }"));
    rotulo->setPixmap(mostrada);
    l->addWidget(rotulo, 1);
    auto* barra = new QFrame(d);
    barra->setObjectName(QStringLiteral("barraVisualizadorImagemChat"));
    barra->setFixedHeight(50);
    barra->setStyleSheet(QStringLiteral("QFrame { background: #1e1e1e; border-top: 1px solid #000000; }"));
    auto* lb = new QHBoxLayout(barra);
    lb->setContentsMargins(10, 8, 10, 8);
    lb->setSpacing(8);
    lb->addStretch(1);
    QPushButton* baixar =
        criarBotao(textoIdioma(QStringLiteral("Baixar imagem"), QStringLiteral("Download image")), barra, true);
    baixar->setObjectName(QStringLiteral("btnBaixarImagemChat"));
    lb->addWidget(baixar);
    QPushButton* fechar = criarBotao(textoIdioma(QStringLiteral("Fechar"), QStringLiteral("Close")), barra, false);
    fechar->setObjectName(QStringLiteral("btnFecharImagemChat"));
    lb->addWidget(fechar);
    l->addWidget(barra);
    connect(fechar, &QPushButton::clicked, d, &QDialog::reject);
    QPointer<QDialog> guardado(d);
    connect(baixar, &QPushButton::clicked, this, [this, guardado, a, bytes] {
        if (guardado) salvarImagemChatComo(guardado, a, bytes);
    });
    d->resize(mostrada.width(), mostrada.height() + barra->height());
}

void CfrmProcessosWorkstation::salvarImagemChatComo(QDialog* d, const SAnexoChat& a, const QByteArray& bytes) {
    CInteracaoUsuario::PedidoArquivo pedido;
    pedido.pai = d;
    pedido.titulo = textoIdioma(QStringLiteral("Salvar imagem como..."), QStringLiteral("Save image as..."));
    pedido.pasta =
        QDir::homePath() + QLatin1Char('/') + ozra::plataforma::nomeArquivoSeguro(ultimoComponente(a.nomeArquivo));
    const QString destino = escolherArquivoSalvarUsuario(pedido);
    if (destino.isEmpty()) return;
    // Through a temporary file and a rename: a failed write leaves the file
    // it would replace as it was.
    if (ozra::plataforma::gravarArquivoSeguro(destino, bytes))
        avisar(CInteracaoUsuario::Icone::Informacao, textoIdioma(QStringLiteral("Sucesso"), QStringLiteral("Success")),
               textoIdioma(QStringLiteral("Imagem salva com sucesso."), QStringLiteral("Image saved successfully.")));
    else
        avisar(CInteracaoUsuario::Icone::Aviso, textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")),
               textoIdioma(QStringLiteral("Falha ao salvar a imagem."), QStringLiteral("Failed to save the image.")));
}

// The notifications: the unread query with the cache's watermarks, the
// bell's badge and menu, a row's click, Clear, and the push socket that asks
// for a query when the cloud has news.
//
// At most one query is in flight (ControleNotificacoes.h); it is aborted
// after the request time-out, so a cloud that never answers cannot stop the
// notifications until the next sign-in. Its answer is dropped when the
// e-mail field changed meanwhile, or when something was marked seen here
// after it was sent (it would bring back what the user just dismissed).
// Server text reaches the log escaped and
// the menu as plain text; the password reaches neither.

namespace {

const char* const kPaleta[] = {"#2d6e8a", "#8a5a2d", "#4a6e2d", "#6a2d8a", "#8a2d4a"};

const QString kEstiloPill = QStringLiteral(
    "QLabel { background: #E53935; color: white; font: bold 8pt; border-radius: 10px; padding: 0px 5px; }");

QString estiloMenuNotificacoes() {
    return QLatin1String(tema_nuvem::kEstiloMenuEscuro) +
           QStringLiteral("QMenu { padding: 0; }QMenu::separator { margin: 0; height: 1px; background: #1E1E1E; }");
}

QLabel* rotuloNotificacao(const QString& texto, const QString& estilo, QWidget* pai) {
    auto* r = new QLabel(pai);
    // Names come from the server: never read as rich text.
    r->setTextFormat(Qt::PlainText);
    r->setText(texto);
    r->setStyleSheet(estilo);
    return r;
}

QLabel* pill(int n, QWidget* pai, const char* nome) {
    QLabel* p = rotuloNotificacao(textoContagemNotificacoes(n), kEstiloPill, pai);
    p->setObjectName(QLatin1String(nome));
    p->setAlignment(Qt::AlignCenter);
    p->setFixedHeight(20);
    p->setMinimumWidth(20);
    return p;
}

QString textoLinhaNova(int n) {
    return (n < 2 ? textoIdioma(QString::fromUtf8("+%1 notificação nova"), QStringLiteral("+%1 new notification"))
                  : textoIdioma(QString::fromUtf8("+%1 notificações novas"), QStringLiteral("+%1 new notifications")))
        .arg(n);
}

}  // namespace

void CfrmProcessosWorkstation::buscarNotificacoesNaoLidas() {
    if (m_suspenso) return;
    gravarLog(QStringLiteral("[NOTIF-DBG] buscarNotificacoesNaoLidas() chamada - txtUsuario=%1 txtSenha=%2 buscando=%3")
                  .arg(m_txtUsuario ? QStringLiteral("ok") : QStringLiteral("NULO"),
                       m_txtSenha ? QStringLiteral("ok") : QStringLiteral("NULO"),
                       m_notificacoes.buscando() ? QStringLiteral("true") : QStringLiteral("false")));
    const QString base = urlBaseNuvem();
    quint64 marcasEnviadas = 0;
    if (!m_txtUsuario || !m_txtSenha || m_notificacoes.buscando() || m_abandonada || base.isEmpty() ||
        !m_notificacoes.iniciarBusca(&marcasEnviadas)) {
        gravarLog(QStringLiteral("[NOTIF-DBG] abortou por guarda de entrada (retorna sem chamar rede)"));
        return;
    }
    const QString email = m_txtUsuario->text();
    m_bancoChat.abrirConta(email);
    QJsonArray marcas;
    for (const SMarcaConversaChat& m : m_bancoChat.marcasConversas())
        marcas.append(QJsonObject{{QStringLiteral("uid"), m.uid},
                                  {QStringLiteral("ultimoIdLido"), m.maiorIdVisto},
                                  {QStringLiteral("idCompartilhamentoVisto"), m.idCompartilhamentoVisto}});
    const QJsonObject corpo{{QStringLiteral("email"), email},
                            {QStringLiteral("senha"), m_txtSenha->text()},
                            {QStringLiteral("watermarks"), marcas}};
    QNetworkRequest pedido(QUrl(base + QStringLiteral("/api/v1/Chat/ListaNaoLidas")));
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* r = gerenciadorRede()->post(pedido, QJsonDocument(corpo).toJson(QJsonDocument::Compact));
    m_respostaNotificacoes = r;
    // Without a limit one request that never ends would keep the guard up,
    // and no later tick, push or menu would ever ask again.
    auto* limite = new QTimer(r);
    limite->setSingleShot(true);
    connect(limite, &QTimer::timeout, r, &QNetworkReply::abort);
    limite->start(temposNuvem().requisicaoMs);
    gravarLog(
        QStringLiteral("[NOTIF-DBG] requisicao POST ListaNaoLidas disparada (email=%1)").arg(escaparTextoLog(email)));
    connect(r, &QNetworkReply::finished, this,
            [this, r, email, marcasEnviadas] { concluirBuscaNotificacoes(r, email, marcasEnviadas); });
}

void CfrmProcessosWorkstation::concluirBuscaNotificacoes(QNetworkReply* r, const QString& email, quint64 marcas) {
    r->deleteLater();
    if (m_respostaNotificacoes != r) return;  // dropped by a logout
    m_respostaNotificacoes = nullptr;
    const bool erroRede = r->error() != QNetworkReply::NoError;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString atual = m_txtUsuario ? m_txtUsuario->text() : QString();
    switch (m_notificacoes.concluirBusca(erroRede, status, email, m_txtUsuario ? &atual : nullptr, marcas,
                                         erroRede ? QByteArray() : r->readAll())) {
        case ControleNotificacoes::Fim::ErroRede:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: erro de rede (%1): %2")
                          .arg(QString::number(int(r->error())), escaparTextoLog(r->errorString())));
            return;
        case ControleNotificacoes::Fim::ErroHttp:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: erro de rede (%1): HTTP %2")
                          .arg(QString::number(int(QNetworkReply::UnknownServerError)), QString::number(status)));
            return;
        case ControleNotificacoes::Fim::EmailDefasado:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: descartado por e-mail defasado (requisicao=%1, atual=%2)")
                          .arg(escaparTextoLog(email),
                               m_txtUsuario ? escaparTextoLog(atual) : QStringLiteral("txtUsuario NULO")));
            return;
        case ControleNotificacoes::Fim::MarcasDefasadas:
            gravarLog(QStringLiteral("[NOTIF-DBG] callback: descartado, marcas alteradas depois da requisicao"));
            return;
        case ControleNotificacoes::Fim::Aceita: break;
    }
    gravarLog(QStringLiteral("[NOTIF-DBG] callback: sucesso, %1 atendimento(s) com notificacao - atualizando badges")
                  .arg(m_notificacoes.lista().size()));
    montarCelulasAcoes();
    atualizarBadgeNotificacoes();
}

void CfrmProcessosWorkstation::atualizarBadgeNotificacoes() {
    if (!m_btnNotificacoes) return;
    m_btnNotificacoes->setText(textoIdioma(QString::fromUtf8("Notificações"), QStringLiteral("Notifications")));
    if (!m_badgeNotificacoes) return;
    const int total = m_notificacoes.total();
    if (total <= 0) {
        m_badgeNotificacoes->hide();
        return;
    }
    m_badgeNotificacoes->setText(textoContagemNotificacoes(total));
    m_badgeNotificacoes->adjustSize();
    m_badgeNotificacoes->show();
    posicionarBadgeNotificacoes();
}

void CfrmProcessosWorkstation::posicionarBadgeNotificacoes() {
    if (!m_btnNotificacoes || !m_badgeNotificacoes) return;
    const QRect b = m_btnNotificacoes->geometry();
    const int x = b.x() + b.width() - m_badgeNotificacoes->width() / 2;
    const int y = qMax(0, b.y() - m_badgeNotificacoes->height() / 2);
    m_badgeNotificacoes->move(x, y);
    m_badgeNotificacoes->raise();
}

void CfrmProcessosWorkstation::reiniciarNotificacoesNoLogout() {
    m_sessao->esquecerAcesso();
    for (QTimer* t : {m_timerNotificacoes, m_timerReconexao})
        if (t) t->stop();
    if (m_socketNotificacoes && m_socketNotificacoes->state() != QAbstractSocket::UnconnectedState)
        m_socketNotificacoes->close(QWebSocketProtocol::CloseCodeNormal, QString());
    m_notificacoes.reiniciar();
    atualizarBadgeNotificacoes();
    // A query in flight answers for the account that left: it is dropped.
    if (QNetworkReply* r = m_respostaNotificacoes) {
        m_respostaNotificacoes = nullptr;
        r->abort();
    }
}

void CfrmProcessosWorkstation::conectarSocketNotificacoes() {
    if (!m_socketNotificacoes || m_socketNotificacoes->state() != QAbstractSocket::UnconnectedState || m_abandonada)
        return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    obterAcessoLogadoChatPaciente();
    if (!eu || !m_socketNotificacoes) return;
    const QString base = urlBaseNuvem();
    if (m_sessao->idAcesso() > 0 && !base.isEmpty()) {
        const QString url = enderecoSocketNotificacoes(base, m_sessao->idAcesso());
        gravarLog(QStringLiteral("[NOTIF-DBG] conectarSocketNotificacoes: abrindo %1").arg(escaparTextoLog(url)));
        if (m_socketNotificacoes->state() == QAbstractSocket::UnconnectedState) m_socketNotificacoes->open(QUrl(url));
        return;
    }
    gravarLog(QStringLiteral("[NOTIF-DBG] conectarSocketNotificacoes: idAcessoLogado nao resolvido - reagendando"));
    iniciarTimer(m_timerReconexao);
}

bool CfrmProcessosWorkstation::notificacoesConectadas() const {
    return m_socketNotificacoes && m_socketNotificacoes->state() == QAbstractSocket::ConnectedState;
}

void CfrmProcessosWorkstation::notificacoesSocketConectado() {
    gravarLog(QStringLiteral("[NOTIF-DBG] socketNotificacoes CONECTADO com sucesso"));
    if (m_timerReconexao) m_timerReconexao->stop();
}

void CfrmProcessosWorkstation::notificacoesSocketDesconectado() {
    gravarLog(QStringLiteral("[NOTIF-DBG] socketNotificacoes desconectado (erro=%1: %2) - reagendando")
                  .arg(QString::number(int(m_socketNotificacoes->error())),
                       escaparTextoLog(m_socketNotificacoes->errorString())));
    if (m_sessao->idAcesso() > 0) iniciarTimer(m_timerReconexao);
}

void CfrmProcessosWorkstation::notificacoesSocketErro(QAbstractSocket::SocketError erro) {
    gravarLog(QStringLiteral("[NOTIF-DBG] socketNotificacoes erro (%1): %2")
                  .arg(QString::number(int(erro)), escaparTextoLog(m_socketNotificacoes->errorString())));
    if (m_sessao->idAcesso() > 0) iniciarTimer(m_timerReconexao);
}

void CfrmProcessosWorkstation::notificacoesMensagemRecebida(const QString& mensagem) {
    gravarLog(QStringLiteral("[NOTIF-DBG] push recebido via socketNotificacoes: %1").arg(escaparTextoLog(mensagem)));
    if (quadroPedeNotificacoes(mensagem)) buscarNotificacoesNaoLidas();
}

QIcon CfrmProcessosWorkstation::iconeBalaoChat(const QColor& cor) {
    QPixmap p(20, 20);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(cor);
    QPainterPath balao;
    balao.addRoundedRect(QRectF(1, 1, 18, 14), 4, 4);
    QPainterPath cauda;
    cauda.moveTo(5, 15);
    cauda.lineTo(5, 19);
    cauda.lineTo(9, 15);
    cauda.closeSubpath();
    pintor.drawPath(balao.united(cauda));
    pintor.end();
    return QIcon(p);
}

QWidget* CfrmProcessosWorkstation::criarCabecalhoNotificacoes(QWidget* pai, const QString& titulo, bool comLimpar,
                                                              QMenu* menu) {
    auto* cab = new QWidget(pai);
    cab->setObjectName(QStringLiteral("cabecalhoNotificacoes"));
    cab->setAttribute(Qt::WA_StyledBackground);
    cab->setStyleSheet(
        QStringLiteral("QWidget#cabecalhoNotificacoes { background: #1c1c1c; border-bottom: 1px solid #1E1E1E; }"));
    auto* l = new QHBoxLayout(cab);
    l->setContentsMargins(14, 10, 14, 10);
    QLabel* t = rotuloNotificacao(
        titulo, QStringLiteral("QLabel { color: #E6E6E6; font: bold 10pt; background: transparent; }"), cab);
    t->setObjectName(QStringLiteral("tituloNotificacoes"));
    l->addWidget(t);
    l->addStretch(1);
    const int total = m_notificacoes.total();
    if (comLimpar && total > 0) {
        auto* limpar = new QPushButton(textoIdioma(QStringLiteral("Limpar"), QStringLiteral("Clear")), cab);
        limpar->setObjectName(QStringLiteral("btnLimparNotificacoes"));
        limpar->setFlat(true);
        limpar->setCursor(Qt::PointingHandCursor);
        limpar->setStyleSheet(
            QStringLiteral("QPushButton { color: #1FB5E5; font: bold 8pt; border: none; padding: 2px 6px; background: "
                           "transparent; }QPushButton:hover { color: #5CD0F0; text-decoration: underline; }"));
        QPointer<QMenu> m(menu);
        connect(limpar, &QPushButton::clicked, this, [this, m] {
            limparTodasNotificacoes();
            if (m) m->close();
        });
        l->addWidget(limpar);
        l->addWidget(pill(total, cab, "pillCabecalhoNotificacoes"));
    }
    return cab;
}

void CfrmProcessosWorkstation::abrirMenuNotificacoes() {
    if (!m_btnNotificacoes) return;
    buscarNotificacoesNaoLidas();
    // The answer may come while the menu is open: it keeps the rows it was
    // built with, each acting on its own copy.
    const QList<SNotificacaoAtendimento> lista = m_notificacoes.lista();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuNotificacoes"));
    menu->setMinimumWidth(300);
    menu->setStyleSheet(estiloMenuNotificacoes());
    auto* acaoCab = new QWidgetAction(menu);
    acaoCab->setDefaultWidget(criarCabecalhoNotificacoes(
        menu, textoIdioma(QString::fromUtf8("Notificações"), QStringLiteral("Notifications")), true, menu));
    menu->addAction(acaoCab);
    menu->addSeparator();
    if (lista.isEmpty()) {
        auto* vazio = new QWidget(menu);
        vazio->setObjectName(QStringLiteral("vazioNotificacoes"));
        auto* l = new QVBoxLayout(vazio);
        l->setContentsMargins(20, 28, 20, 28);
        auto* figura = new QLabel(vazio);
        figura->setFixedSize(28, 28);
        figura->setPixmap(iconeBalaoChat(QColor(QStringLiteral("#5a5a5a"))).pixmap(28, 28));
        figura->setScaledContents(true);
        l->addWidget(figura, 0, Qt::AlignHCenter);
        QLabel* texto = rotuloNotificacao(
            textoIdioma(QStringLiteral("Nenhuma mensagem nova"), QStringLiteral("No new messages")),
            QStringLiteral("QLabel { color: #8B95A0; font: 9pt; margin-top: 8px; background: transparent; }"), vazio);
        texto->setAlignment(Qt::AlignCenter);
        l->addWidget(texto);
        auto* acao = new QWidgetAction(menu);
        acao->setDefaultWidget(vazio);
        menu->addAction(acao);
    } else {
        for (int i = 0; i < qMin(lista.size(), 5); ++i) menu->addAction(criarAcaoLinhaNotificacao(menu, lista[i], i));
    }
    if (lista.size() > 5) {
        menu->addSeparator();
        auto* linha = new QWidget(menu);
        linha->setObjectName(QStringLiteral("linhaNotificacao"));
        linha->setProperty("linhaMaisNotificacoes", true);
        linha->setAttribute(Qt::WA_Hover);
        linha->setAttribute(Qt::WA_StyledBackground);
        linha->installEventFilter(this);
        linha->setStyleSheet(
            QStringLiteral("QWidget#linhaNotificacao { background: transparent; }"
                           "QWidget#linhaNotificacao:hover { background: #1FB5E5; }"));
        auto* l = new QHBoxLayout(linha);
        l->setContentsMargins(14, 9, 14, 9);
        QLabel* texto =
            rotuloNotificacao(textoLinhaNova(lista.size() - 5),
                              QStringLiteral("QLabel { color: #AEB8C2; font: 8pt; background: transparent; }"), linha);
        texto->setObjectName(QStringLiteral("textoMaisNotificacoes"));
        l->addWidget(texto, 1);
        l->addWidget(rotuloNotificacao(
            QString::fromUtf8("›"),
            QStringLiteral("QLabel { color: #AEB8C2; font: bold 10pt; background: transparent; }"), linha));
        auto* acao = new QWidgetAction(menu);
        acao->setDefaultWidget(linha);
        // The query above answers later: the list is still the rows' one.
        acao->setMenu(criarSubmenuTodasNotificacoes(menu, 5));
        menu->addAction(acao);
    }
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (m_cursorMaoNotificacao) {
            QApplication::restoreOverrideCursor();
            m_cursorMaoNotificacao = false;
        }
    });
    // Modal; a row's choice runs through its action's `triggered`. The menu
    // and all in it go once it has returned.
    QPointer<CfrmProcessosWorkstation> eu(this);
    const QPoint ponto = m_btnNotificacoes->mapToGlobal(QPoint(0, m_btnNotificacoes->height()));
    escolherMenuUsuario(menu, ponto);
    if (eu) menu->deleteLater();
}

QWidgetAction* CfrmProcessosWorkstation::criarAcaoLinhaNotificacao(QMenu* menuPai, const SNotificacaoAtendimento& n,
                                                                   int indiceCor) {
    auto* linha = new QWidget(menuPai);
    linha->setObjectName(QStringLiteral("linhaNotificacao"));
    linha->setAttribute(Qt::WA_Hover);
    linha->setAttribute(Qt::WA_StyledBackground);
    linha->installEventFilter(this);
    linha->setStyleSheet(
        QStringLiteral("QWidget#linhaNotificacao { background: transparent; }"
                       "QWidget#linhaNotificacao:hover { background: rgba(31, 181, 229, 55); }"));
    auto* l = new QHBoxLayout(linha);
    l->setContentsMargins(14, 9, 14, 9);
    l->setSpacing(10);
    const QString titulo = n.compartilhamento
                               ? (!n.compartilhadoPor.trimmed().isEmpty()
                                      ? n.compartilhadoPor
                                      : textoIdioma(QString::fromUtf8("Alguém"), QStringLiteral("Someone")))
                               : n.paciente;
    const QString aparado = titulo.trimmed();
    const int cor = ((indiceCor % 5) + 5) % 5;
    QLabel* avatar = rotuloNotificacao(
        aparado.isEmpty() ? QStringLiteral("?") : aparado.left(1).toUpper(),
        QStringLiteral("QLabel { background: %1; color: white; font: bold 11pt; border-radius: 17px; }")
            .arg(QLatin1String(kPaleta[cor])),
        linha);
    avatar->setObjectName(QStringLiteral("avatarNotificacao"));
    avatar->setProperty("corAvatar", QLatin1String(kPaleta[cor]));
    avatar->setFixedSize(34, 34);
    avatar->setAlignment(Qt::AlignCenter);
    l->addWidget(avatar);
    auto* coluna = new QVBoxLayout;
    coluna->setSpacing(1);
    QLabel* t = rotuloNotificacao(
        titulo, QStringLiteral("QLabel { color: #F2F2F2; font: bold 9pt; background: transparent; }"), linha);
    t->setObjectName(QStringLiteral("tituloNotificacao"));
    coluna->addWidget(t);
    const QString subtitulo =
        n.compartilhamento
            ? textoIdioma(QStringLiteral("Compartilhamento de atendimento"), QStringLiteral("Appointment sharing"))
            : (n.naoLidas < 2 ? textoIdioma(QStringLiteral("%1 mensagem nova"), QStringLiteral("%1 new message"))
                              : textoIdioma(QStringLiteral("%1 mensagens novas"), QStringLiteral("%1 new messages")))
                  .arg(n.naoLidas);
    QLabel* sub = rotuloNotificacao(
        subtitulo, QStringLiteral("QLabel { color: #AEB8C2; font: 8pt; background: transparent; }"), linha);
    sub->setObjectName(QStringLiteral("subtituloNotificacao"));
    coluna->addWidget(sub);
    if (n.compartilhamento) {
        QLabel* p = rotuloNotificacao(
            n.paciente, QStringLiteral("QLabel { color: #6b7480; font: 8pt; background: transparent; }"), linha);
        p->setObjectName(QStringLiteral("pacienteNotificacao"));
        coluna->addWidget(p);
    }
    l->addLayout(coluna, 1);
    if (!n.compartilhamento) l->addWidget(pill(n.naoLidas, linha, "pillNotificacao"));
    auto* acao = new QWidgetAction(menuPai);
    acao->setDefaultWidget(linha);
    connect(acao, &QAction::triggered, this, [this, n] { abrirNotificacao(n); });
    return acao;
}

QMenu* CfrmProcessosWorkstation::criarSubmenuTodasNotificacoes(QWidget* parent, int indiceInicial) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("submenuNotificacoes"));
    menu->setMinimumWidth(300);
    menu->setStyleSheet(estiloMenuNotificacoes());
    auto* cab = new QWidgetAction(menu);
    cab->setDefaultWidget(criarCabecalhoNotificacoes(
        menu, textoIdioma(QString::fromUtf8("Mais notificações"), QStringLiteral("More notifications")), false, menu));
    menu->addAction(cab);
    menu->addSeparator();
    const QList<SNotificacaoAtendimento>& lista = m_notificacoes.lista();
    for (int i = qMax(indiceInicial, 0); i < lista.size(); ++i)
        menu->addAction(criarAcaoLinhaNotificacao(menu, lista[i], i));
    return menu;
}

void CfrmProcessosWorkstation::abrirNotificacao(const SNotificacaoAtendimento& n) {
    if (n.compartilhamento && n.idCompartilhamento > 0) {
        m_bancoChat.marcarCompartilhamentoVisto(n.uid, n.idCompartilhamento);
        m_notificacoes.compartilhamentoVisto(n.uid);
        montarCelulasAcoes();
        atualizarBadgeNotificacoes();
    }
    abrirTelaPaciente(n.uid, n.idClinica, n.seqAtend, n.paciente, QStringLiteral("%1   #%2").arg(n.nomeClinica, n.uid),
                      true);
}

void CfrmProcessosWorkstation::limparTodasNotificacoes() {
    if (!m_bancoChat.estaAberto()) return;
    for (const SNotificacaoAtendimento& n : m_notificacoes.lista()) {
        m_bancoChat.marcarMensagensVistas(n.uid, n.maiorIdMsg);
        if (n.compartilhamento && n.idCompartilhamento > 0)
            m_bancoChat.marcarCompartilhamentoVisto(n.uid, n.idCompartilhamento);
    }
    m_notificacoes.limpar();
    montarCelulasAcoes();
    atualizarBadgeNotificacoes();
}

// New appointments from the list's toolbar: the user's clinics, the dialog
// filled from the case open in the viewer, the create request, and the link
// of that case to the new appointment.
//
// Secrets: the clinic list is a POST with the e-mail and password in its
// JSON body; neither ever goes into an address, where server and proxy logs
// keep it.

namespace {

QString tituloNovoAtendimento() {
    return textoIdioma(QStringLiteral("Novo Atendimento"), QStringLiteral("New appointment"));
}

void avisar(const QString& texto) {
    mostrarAviso(CInteracaoUsuario::Icone::Aviso, texto, tituloNovoAtendimento());
}

QDateEdit* criarData(const QDate& inicio, QWidget* pai, const char* nome) {
    auto* d = new QDateEdit(inicio, pai);
    d->setObjectName(QLatin1String(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setStyleSheet(QLatin1String(tema_nuvem::kEstiloEntradaDialogo));
    return d;
}

}  // namespace

QPushButton* CfrmProcessosWorkstation::criarBotaoNovoAtendimento(QWidget* pai) {
    QPushButton* b = criarBotao(tituloNovoAtendimento(), pai, false);
    b->setObjectName(QStringLiteral("btnNovoAtendimento"));
    m_btnNovoAtendimento = b;
    connect(b, &QPushButton::clicked, this, &CfrmProcessosWorkstation::abrirDialogoNovoAtendimento);
    return b;
}

bool CfrmProcessosWorkstation::listarClinicasAcesso(QJsonArray* clinicas, QString* erro) {
    if (!m_txtUsuario || !m_txtSenha) return false;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Clinica/PostListaAcesso"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text().trimmed()},
                                 {QStringLiteral("senha"), m_txtSenha->text()}},
                     &resposta, erro))
        return false;
    const QJsonDocument d = ozra::plataforma::lerJson(resposta.toUtf8());
    if (!d.isArray()) {
        if (erro) *erro = QString();
        return false;
    }
    if (clinicas) *clinicas = d.array();
    return true;
}

int CfrmProcessosWorkstation::acessoLogadoAtendimento(QString* erro) {
    // One access id serves the chat and the new appointments; sign-out
    // clears it with the chat.
    if (m_sessao->idAcesso() > 0) return m_sessao->idAcesso();
    if (!m_txtUsuario || !m_txtSenha) return 0;
    if (!m_sessao->obterIdAcesso(m_txtUsuario->text().trimmed(), m_txtSenha->text(), erro)) return 0;
    return m_sessao->idAcesso();
}

bool CfrmProcessosWorkstation::criarAtendimentoNuvem(const QString& nome, const QString& sexo, const QDate& nascimento,
                                                     const QDate& data, QString* uid, int* seqAtend, QString* erro,
                                                     int idClinica) {
    if (!m_txtUsuario || !m_txtSenha || !m_cmbClinica) return false;
    QString erroAcesso;
    const int acesso = acessoLogadoAtendimento(&erroAcesso);
    if (acesso <= 0) {
        if (erro)
            *erro = erroAcesso.isEmpty()
                        ? textoIdioma(QString::fromUtf8("Não foi possível identificar o usuário logado."),
                                      QStringLiteral("Could not identify the logged in user."))
                        : erroAcesso;
        return false;
    }
    if (idClinica < 1) idClinica = m_cmbClinica->currentData().toInt();
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    const QString hora = dono && aberto.horaEstudo ? aberto.horaEstudo(dono) : QString();
    const QJsonObject corpo{
        {QStringLiteral("IdProfissional"), acesso},
        {QStringLiteral("IdIndicacao"), acesso},
        {QStringLiteral("NomePaciente"), nome.trimmed()},
        {QStringLiteral("Sexo"), sexo},
        {QStringLiteral("DataNasc"), nascimento.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("DataAtend"), data.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                                          (hora.size() == 8 ? hora : QStringLiteral("00:00:00"))},
        {QStringLiteral("IdReferencia"), 0}};
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Atendimento/Salvar/%1").arg(idClinica), corpo, &resposta, erro))
        return false;
    const QJsonObject o = ozra::plataforma::lerJson(resposta.toUtf8()).object();
    if (uid) *uid = o.value(QStringLiteral("Uid")).toString();
    if (seqAtend) {
        const QJsonValue s = o.value(QStringLiteral("SeqAtend"));
        *seqAtend = s.isDouble() ? s.toInt() : s.toString().trimmed().toInt();
    }
    return true;
}

void CfrmProcessosWorkstation::abrirDialogoNovoAtendimento() {
    QJsonArray clinicas;
    QString erro;
    if (!listarClinicasAcesso(&clinicas, &erro)) {
        avisar(erro.isEmpty() ? textoIdioma(QString::fromUtf8("Falha ao buscar a lista de clínicas."),
                                            QStringLiteral("Failed to fetch the clinic list."))
                              : erro);
        return;
    }
    if (clinicas.isEmpty()) {
        avisar(textoIdioma(QString::fromUtf8("Você não está atribuído a nenhuma clínica."),
                           QStringLiteral("You are not assigned to any clinic.")));
        return;
    }
    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dlgNovoAtendimento"));
    dialogo.setWindowTitle(tituloNovoAtendimento());
    dialogo.resize(420, 340);
    dialogo.setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(&dialogo);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* titulo =
        new QLabel(textoIdioma(QStringLiteral("Dados do paciente"), QStringLiteral("Patient data")), &dialogo);
    titulo->setStyleSheet(QStringLiteral("QLabel { color: #E6E6E6; font: bold 11pt; }"));
    l->addWidget(titulo);
    auto* cmbClinica = new QComboBox(&dialogo);
    cmbClinica->setObjectName(QStringLiteral("cmbClinicaNovoAtendimento"));
    preencherClinicas(cmbClinica, clinicas);
    l->addLayout(
        criarCampoRotulado(textoIdioma(QString::fromUtf8("Clínica"), QStringLiteral("Clinic")), cmbClinica, &dialogo));
    auto* txtNome = new QLineEdit(&dialogo);
    txtNome->setObjectName(QStringLiteral("txtNomeNovoAtendimento"));
    l->addLayout(criarCampoRotulado(textoIdioma(QStringLiteral("Nome do paciente"), QStringLiteral("Patient name")),
                                    txtNome, &dialogo));
    auto* cmbSexo = new QComboBox(&dialogo);
    cmbSexo->setObjectName(QStringLiteral("cmbSexoNovoAtendimento"));
    cmbSexo->addItems({textoIdioma(QStringLiteral("Masculino"), QStringLiteral("Male")),
                       textoIdioma(QStringLiteral("Feminino"), QStringLiteral("Female"))});
    l->addLayout(criarCampoRotulado(textoIdioma(QStringLiteral("Sexo"), QStringLiteral("Sex")), cmbSexo, &dialogo));
    auto* datas = new QHBoxLayout;
    QDateEdit* nascimento = criarData(QDate::currentDate().addYears(-30), &dialogo, "dataNascNovoAtendimento");
    QDateEdit* atendimento = criarData(QDate::currentDate(), &dialogo, "dataAtendNovoAtendimento");
    datas->addLayout(criarCampoRotulado(
        textoIdioma(QStringLiteral("Data de nascimento"), QStringLiteral("Date of birth")), nascimento, &dialogo));
    datas->addLayout(criarCampoRotulado(
        textoIdioma(QStringLiteral("Data do atendimento"), QStringLiteral("Appointment date")), atendimento, &dialogo));
    l->addLayout(datas);
    auto* mensagem = new QLabel(&dialogo);
    mensagem->setObjectName(QStringLiteral("lblMensagemNovoAtendimento"));
    mensagem->setWordWrap(true);
    mensagem->setStyleSheet(QStringLiteral("QLabel { color: #E67E22; font: 9pt; }"));
    mensagem->hide();
    l->addWidget(mensagem);
    l->addStretch(1);
    const QString textoCriar = textoIdioma(QStringLiteral("Criar atendimento"), QStringLiteral("Create appointment"));
    const auto botoes =
        adicionarBotoesDialogo(l, &dialogo, textoCriar, "btnCancelarNovoAtendimento", "btnCriarNovoAtendimento");
    QPushButton* cancelar = botoes.first;
    QPushButton* criar = botoes.second;

    // The form starts from the open case.
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = janelaPrincipal();
    if (const RegistroCaso* caso = dono && aberto.registro ? aberto.registro(dono) : nullptr) {
        const QString nome =
            QString::fromLatin1(caso->paciente, int(strnlen(caso->paciente, sizeof caso->paciente))).trimmed();
        if (!nome.isEmpty()) txtNome->setText(nome);
        if (caso->sexo == 'F') cmbSexo->setCurrentIndex(1);
        if (caso->sexo == 'M') cmbSexo->setCurrentIndex(0);
        const QDate nasc = dataDoCaso(caso->dataNasc, sizeof caso->dataNasc);
        if (nasc.isValid()) nascimento->setDate(nasc);
        const QDate atend = dataDoCaso(caso->dataAtend, sizeof caso->dataAtend);
        if (atend.isValid()) atendimento->setDate(atend);
    }

    connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    connect(criar, &QPushButton::clicked, &dialogo, [&, this] {
        if (txtNome->text().trimmed().isEmpty()) {
            mensagem->setText(textoIdioma(QStringLiteral("Informe o nome do paciente."),
                                          QStringLiteral("Enter the patient's name.")));
            mensagem->show();
            return;
        }
        const QString sexo = cmbSexo->currentText();
        const int idClinica = cmbClinica->currentData().toInt();
        criar->setEnabled(false);
        criar->setText(textoIdioma(QStringLiteral("Criando..."), QStringLiteral("Creating...")));
        txtNome->setEnabled(false);
        QCoreApplication::processEvents();
        m_paginacaoSuspensa = true;
        QString uid;
        int seq = 0;
        QString erroCriar;
        const bool ok = criarAtendimentoNuvem(txtNome->text(), sexo, nascimento->date(), atendimento->date(), &uid,
                                              &seq, &erroCriar, idClinica);
        criar->setEnabled(true);
        criar->setText(textoCriar);
        txtNome->setEnabled(true);
        if (!ok) {
            m_paginacaoSuspensa = false;
            mensagem->setText(erroCriar.isEmpty() ? textoIdioma(QStringLiteral("Falha ao criar o atendimento."),
                                                                QStringLiteral("Failed to create the appointment."))
                                                  : erroCriar);
            mensagem->show();
            return;
        }
        dialogo.accept();
        QWidget* d = janelaPrincipal();
        if (RegistroCaso* caso = d && aberto.registro ? aberto.registro(d) : nullptr) {
            carimbarAtendimento(*caso, uid, 0, seq);
            if (aberto.salvarProjeto) aberto.salvarProjeto(d);
        }
        if (m_retaguarda.recarregarLista) m_retaguarda.recarregarLista();
        m_paginacaoSuspensa = false;
        resetarPaginaUI(true, true);
        configurarColunasLista();
        mostrarAviso(CInteracaoUsuario::Icone::Informacao,
                     textoIdioma(QStringLiteral("Atendimento criado com sucesso (#%0)."),
                                 QStringLiteral("Appointment created successfully (#%0)."))
                         .replace(QLatin1String("%0"), QString::number(seq)),
                     tituloNovoAtendimento());
    });
    executarDialogo(&dialogo);
}

// The chat page's drawing: the thread of bubbles, the presence panel, the
// composer and the thread's scrolling.
//
// The thread is bounded: a conversation may hold thousands of messages, and
// rebuilding a row per message on every poll froze the window for tens of
// seconds. So at most `kLinhasDesenhadasChat` rows exist, a range of the
// held messages by id; scrolling near an edge draws `kLinhasPorPassoChat`
// more there and drops as many at the far edge; a render keeps every row
// whose message is unchanged, so a poll with nothing new touches no widget.
//
// Everything the cloud sends is drawn as plain text: a message, a name or a
// time never becomes markup, a link or a picture.

namespace {

// The rows' labels take their looks from one sheet on the thread's column:
// a sheet of their own per label would be parsed again for every row, which
// was most of the cost of drawing a long thread.
const char* const kEstiloThread =
    "QLabel#bolhaTextoChatPaciente[minha=\"true\"] { background: #1188AD; color: #06212E; font: 9pt \"Segoe UI\"; "
    "padding: 9px 15px; border-radius: 14px; }"
    "QLabel#bolhaTextoChatPaciente[minha=\"false\"] { background: #2e2e2e; color: #E6E6E6; font: 9pt \"Segoe UI\"; "
    "padding: 9px 15px; border-radius: 14px; }"
    "QLabel#nomeMensagemChatPaciente { color: #7FD4EE; font: 700 8pt \"Segoe UI\"; background: transparent; }"
    "QLabel#horaMensagemChatPaciente { color: #6B7480; font: 8pt \"Segoe UI\"; background: transparent; }";

QLabel* rotuloTexto(const QString& texto, const QString& estilo, QWidget* pai) {
    auto* r = new QLabel(pai);
    r->setTextFormat(Qt::PlainText);
    r->setTextInteractionFlags(Qt::NoTextInteraction);
    r->setOpenExternalLinks(false);
    r->setText(texto);
    if (!estilo.isEmpty()) r->setStyleSheet(estilo);
    return r;
}

QString arquivoAvatarChat(qint32 id) {
    return caminhoDados(QStringLiteral("cache/avatares/")) + QString::number(id) + QStringLiteral(".png");
}

/// `origem` covering a 20 by 20 circle, transparent around it.
QImage avatarRedondo(const QImage& origem) {
    if (origem.isNull()) return QImage();
    QImage r(20, 20, QImage::Format_ARGB32_Premultiplied);
    r.fill(Qt::transparent);
    QPainter p(&r);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circulo;
    circulo.addEllipse(QRectF(0, 0, 20, 20));
    p.setClipPath(circulo);
    const QImage escalada = origem.scaled(20, 20, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawImage((20 - escalada.width()) / 2, (20 - escalada.height()) / 2, escalada);
    p.end();
    return r;
}

/// Index of the first held message with an id not below `id`.
int indiceDoId(const QList<SMensagemChat>& ms, qint64 id) {
    const auto it =
        std::lower_bound(ms.begin(), ms.end(), id, [](const SMensagemChat& m, qint64 v) { return m.idMsg < v; });
    return int(it - ms.begin());
}

}  // namespace

int CfrmProcessosWorkstation::larguraBolhaChatPaciente(QLabel* rotulo, int maximo, int minimo, bool* cabeEmUmaLinha) {
    rotulo->ensurePolished();
    const bool quebra = rotulo->wordWrap();
    rotulo->setWordWrap(false);
    const int natural = rotulo->sizeHint().width();
    rotulo->setWordWrap(quebra);
    if (maximo >= natural) {
        if (cabeEmUmaLinha) *cabeEmUmaLinha = true;
        return qMax(minimo, natural);
    }
    if (cabeEmUmaLinha) *cabeEmUmaLinha = false;
    QTextLayout layout(rotulo->text(), rotulo->font());
    layout.beginLayout();
    qreal maior = 0;
    for (;;) {
        QTextLine linha = layout.createLine();
        if (!linha.isValid()) break;
        linha.setLineWidth(maximo - 30);
        maior = qMax(maior, linha.naturalTextWidth());
    }
    layout.endLayout();
    const int e = qRound(maior) + 38;
    return qMax(minimo, qMin(maximo, e));
}

QWidget* CfrmProcessosWorkstation::criarLinhaMensagemChatPaciente(const SMensagemChat& m, QWidget* pai) {
    auto* linha = new QWidget(pai);
    linha->setObjectName(QStringLiteral("linhaMensagemChatPaciente"));
    linha->setProperty("idMsgChatPaciente", m.idMsg);
    auto* lh = new QHBoxLayout(linha);
    lh->setContentsMargins(0, 4, 0, 4);
    lh->setSpacing(0);
    auto* coluna = new QWidget(linha);
    auto* lc = new QVBoxLayout(coluna);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->setSpacing(2);
    if (!m.minha) {
        QLabel* nome = rotuloTexto(m.nome, QString(), coluna);
        nome->setObjectName(QStringLiteral("nomeMensagemChatPaciente"));
        lc->addWidget(nome);
    }
    if (m.tipo == QLatin1String("file")) {
        lc->addWidget(criarBolhaAnexoChatPaciente(m, coluna));
    } else if (m.tipo == QLatin1String("position")) {
        lc->addWidget(criarBolhaPosicaoChatPaciente(m, coluna));
    } else if (m.tipo == QLatin1String("audio")) {
        lc->addWidget(m_audio->criarBolha(m, coluna));
    } else {
        QLabel* bolha = rotuloTexto(m.texto, QString(), coluna);
        bolha->setProperty("minha", m.minha);
        bolha->setObjectName(QStringLiteral("bolhaTextoChatPaciente"));
        bolha->setWordWrap(true);
        int w = 0;
        if (m_scrollThreadChat && m_scrollThreadChat->isVisible())
            w = m_scrollThreadChat->viewport()->width();
        else if (m_abasPaciente)
            w = m_abasPaciente->width();
        if (w <= 0) w = 420;
        const int maximo = qBound(200, w - 28, 420);
        bool umaLinha = false;
        bolha->setFixedWidth(larguraBolhaChatPaciente(bolha, maximo, 56, &umaLinha));
        bolha->setAlignment(umaLinha ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        lc->addWidget(bolha);
    }
    QLabel* hora = rotuloTexto(m.hora, QString(), coluna);
    hora->setObjectName(QStringLiteral("horaMensagemChatPaciente"));
    hora->setAlignment(m.minha ? Qt::AlignRight : Qt::AlignLeft);
    lc->addWidget(hora);
    if (m.minha) {
        lh->addStretch(1);
        lh->addWidget(coluna);
    } else {
        lh->addWidget(coluna);
        lh->addStretch(1);
    }
    return linha;
}

void CfrmProcessosWorkstation::renderizarThreadChatPaciente() {
    if (!m_layoutThreadChat || m_renderizandoThreadChat > 0) return;
    ++m_renderizandoThreadChat;
    const QList<SMensagemChat> ms = m_conversa.estado().mensagens;
    ConversaChatPaciente& c = m_conversa.estado();
    QScrollBar* barra = m_scrollThreadChat ? m_scrollThreadChat->verticalScrollBar() : nullptr;
    QWidget* conteudo = m_layoutThreadChat->parentWidget();
    if (conteudo->styleSheet().isEmpty()) conteudo->setStyleSheet(QLatin1String(kEstiloThread));

    // The drawn range, as indices of the held messages.
    const int n = ms.size();
    int ini = 0;
    int fim = n;
    if (m_idFimDesenhoChat == 0 || m_desenhoAteFinalChat) {
        fim = n;
        ini = m_idInicioDesenhoChat == 0 ? 0 : indiceDoId(ms, m_idInicioDesenhoChat);
    } else {
        ini = indiceDoId(ms, m_idInicioDesenhoChat);
        fim = qMin(n, indiceDoId(ms, m_idFimDesenhoChat + 1));
    }
    // An older page the conversation fetched is drawn in at the top.
    const bool paginaAntiga = c.restaurarRolagem;
    if (paginaAntiga && m_estenderAcimaChat == 0) m_estenderAcimaChat = kLinhasPorPassoChat;
    const bool acima = m_estenderAcimaChat > 0;
    const bool abaixo = m_estenderAbaixoChat > 0;
    ini = qMax(0, ini - m_estenderAcimaChat);
    fim = qMin(n, fim + m_estenderAbaixoChat);
    m_estenderAcimaChat = m_estenderAbaixoChat = 0;

    // Where the reader is: following the end, or kept at a row.
    m_ancoraChat = nullptr;
    if (acima || abaixo) {
        c.seguirFinal = false;
        if (barra) {
            for (const LinhaDesenhadaChat& l : m_linhasDesenhadasChat) {
                if (l.widget && l.widget->geometry().bottom() >= barra->value()) {
                    m_ancoraChat = l.widget;
                    m_deslocamentoAncoraChat = l.widget->y() - barra->value();
                    break;
                }
            }
        }
    } else if (barra) {
        c.posicaoRolagem = barra->value();
        c.seguirFinal = barra->maximum() <= 0 || barra->value() >= barra->maximum() - 4;
    } else {
        c.seguirFinal = true;
    }
    // Too many rows: drop those farthest from the reader.
    if (fim - ini > kLinhasDesenhadasChat) {
        if (acima)
            fim = ini + kLinhasDesenhadasChat;
        else
            ini = fim - kLinhasDesenhadasChat;
    }
    m_desenhoAteFinalChat = fim == n;
    m_idInicioDesenhoChat = ini < n ? ms[ini].idMsg : 0;
    m_idFimDesenhoChat = fim > 0 && fim > ini ? ms[fim - 1].idMsg : 0;

    // Unchanged rows stay; only what differs is built, moved or deleted.
    QHash<qint64, LinhaDesenhadaChat> antigas;
    for (const LinhaDesenhadaChat& l : qAsConst(m_linhasDesenhadasChat))
        if (l.widget) antigas.insert(l.mensagem.idMsg, l);
    QList<LinhaDesenhadaChat> novas;
    novas.reserve(fim - ini);
    bool mudou = false;
    for (int i = ini; i < fim; ++i) {
        auto it = antigas.find(ms[i].idMsg);
        if (it != antigas.end() && it->mensagem == ms[i]) {
            novas.append(*it);
            antigas.erase(it);
        } else {
            if (!mudou) conteudo->setUpdatesEnabled(false);
            mudou = true;
            novas.append({ms[i], nullptr});
        }
    }
    if (!antigas.isEmpty() && !mudou) {
        conteudo->setUpdatesEnabled(false);
        mudou = true;
    }
    for (const LinhaDesenhadaChat& l : qAsConst(antigas)) {
        m_layoutThreadChat->removeWidget(l.widget);
        delete l.widget.data();
    }
    const bool vazioAntes = m_rotuloVazioChat != nullptr;
    if (n == 0 && !m_rotuloVazioChat) {
        m_rotuloVazioChat = rotuloTexto(
            textoIdioma(QStringLiteral("Nenhuma mensagem ainda neste grupo."),
                        QStringLiteral("No messages in this group yet.")),
            QStringLiteral(
                "QLabel { color: #6B7480; font: 9pt \"Segoe UI\"; background: transparent; margin-top: 20px; }"),
            conteudo);
        m_rotuloVazioChat->setObjectName(QStringLiteral("rotuloVazioChatPaciente"));
        m_rotuloVazioChat->setAlignment(Qt::AlignCenter);
        m_layoutThreadChat->insertWidget(0, m_rotuloVazioChat);
    } else if (n > 0 && m_rotuloVazioChat) {
        delete m_rotuloVazioChat;
        m_rotuloVazioChat = nullptr;
    }
    if (mudou) {
        // A row shown under a visible column lays the whole column out again
        // before it appears, so 300 new rows shown one by one (as the layout
        // would show them, each on its own posted call) laid out 300 rows
        // 300 times. The column's layout sits out while the new rows go in
        // and are shown, and runs once below.
        m_layoutThreadChat->setEnabled(false);
        QList<QWidget*> criadas;
        for (int i = 0; i < novas.size(); ++i) {
            LinhaDesenhadaChat& l = novas[i];
            if (!l.widget) {
                l.widget = criarLinhaMensagemChatPaciente(l.mensagem, conteudo);
                m_layoutThreadChat->insertWidget(i, l.widget);
                criadas.append(l.widget);
            } else if (m_layoutThreadChat->indexOf(l.widget) != i) {
                m_layoutThreadChat->removeWidget(l.widget);
                m_layoutThreadChat->insertWidget(i, l.widget);
            }
        }
        if (conteudo->isVisible())
            for (QWidget* w : qAsConst(criadas)) w->show();
        m_layoutThreadChat->setEnabled(true);
        m_layoutThreadChat->invalidate();
    }
    m_linhasDesenhadasChat = novas;
    if (mudou || vazioAntes != (m_rotuloVazioChat != nullptr)) {
        m_layoutThreadChat->activate();
        conteudo->setUpdatesEnabled(true);
        if (n > 0) QTimer::singleShot(0, this, &CfrmProcessosWorkstation::rolarThreadChatPacienteParaFinal);
        if (!m_miniaturasPendentesChat.isEmpty())
            QTimer::singleShot(0, this, &CfrmProcessosWorkstation::carregarMiniaturasPendentesChatPaciente);
    }
    c.restaurarRolagem = false;
    --m_renderizandoThreadChat;
}

void CfrmProcessosWorkstation::rolarThreadChatPacienteParaFinal() {
    if (!m_scrollThreadChat) return;
    QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
    // The scroll area would learn its content's new height from a posted
    // layout request; the position must be set against the new range.
    QEvent pedido(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scrollThreadChat, &pedido);
    ++m_renderizandoThreadChat;
    if (m_ancoraChat) {
        barra->setValue(m_ancoraChat->y() - m_deslocamentoAncoraChat);
        m_ancoraChat = nullptr;
    } else if (m_conversa.estado().seguirFinal) {
        barra->setValue(barra->maximum());
    } else {
        barra->setValue(m_conversa.estado().posicaoRolagem);
    }
    --m_renderizandoThreadChat;
    barra->update();
}

void CfrmProcessosWorkstation::scrollThreadChatPacienteRangeAlterado(int, int maximo) {
    if (m_conversa.estado().seguirFinal && m_scrollThreadChat && !m_ancoraChat)
        m_scrollThreadChat->verticalScrollBar()->setValue(maximo);
}

void CfrmProcessosWorkstation::scrollThreadChatPacienteValorAlterado(int valor) {
    if (m_renderizandoThreadChat > 0 || !m_scrollThreadChat || m_ancoraChat) return;
    const QScrollBar* barra = m_scrollThreadChat->verticalScrollBar();
    if (!m_abasPaciente || m_abasPaciente->currentIndex() != 1 || barra->maximum() <= 40) return;
    const QList<SMensagemChat>& ms = m_conversa.estado().mensagens;
    if (valor <= 40) {
        // Held rows above come first; the cloud is asked only at the oldest.
        if (!ms.isEmpty() && m_idInicioDesenhoChat > ms.first().idMsg) {
            m_estenderAcimaChat = kLinhasPorPassoChat;
            renderizarThreadChatPaciente();
        } else if (!m_conversa.estado().todasCarregadas && !m_conversa.estado().carregandoAntigas) {
            carregarPaginaAntigaChatPaciente();
        }
    } else if (valor >= barra->maximum() - 40 && !m_desenhoAteFinalChat) {
        m_estenderAbaixoChat = kLinhasPorPassoChat;
        renderizarThreadChatPaciente();
    } else if (valor >= barra->maximum() - 4) {
        m_conversa.estado().seguirFinal = true;
    } else {
        m_conversa.estado().seguirFinal = false;
    }
}

QWidget* CfrmProcessosWorkstation::criarChipPresencaChatPaciente(const QPair<qint32, QString>& usuario, QWidget* pai) {
    auto* chip = new QWidget(pai);
    chip->setObjectName(QStringLiteral("chipPresencaChatPaciente"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(
        QStringLiteral("QWidget#chipPresencaChatPaciente { background: rgba(31,181,229,25); border-radius: 10px; }"));
    auto* l = new QHBoxLayout(chip);
    l->setContentsMargins(3, 3, 9, 3);
    l->setSpacing(5);
    auto* avatar = new QLabel(chip);
    avatar->setObjectName(QStringLiteral("avatarChatPaciente"));
    avatar->setFixedSize(20, 20);
    avatar->setStyleSheet(QStringLiteral("QLabel { background: transparent; }"));
    if (m_cacheAvataresChat.contains(usuario.first) || QFileInfo(arquivoAvatarChat(usuario.first)).isFile()) {
        const QImage img = avatarChatPaciente(usuario.first);
        if (!img.isNull()) avatar->setPixmap(QPixmap::fromImage(img));
    } else {
        m_filaAvataresChat.append({QPointer<QLabel>(avatar), usuario.first});
    }
    l->addWidget(avatar);
    QLabel* nome =
        rotuloTexto(usuario.second, QStringLiteral("QLabel { color: #7FD4EE; font: 8pt \"Segoe UI\"; }"), chip);
    l->addWidget(nome);
    return chip;
}

QImage CfrmProcessosWorkstation::avatarChatPaciente(qint32 idUsuario) {
    const auto it = m_cacheAvataresChat.constFind(idUsuario);
    if (it != m_cacheAvataresChat.constEnd()) return it.value();
    const QString arquivo = arquivoAvatarChat(idUsuario);
    QFile f(arquivo);
    if (f.open(QIODevice::ReadOnly)) {
        const QImage doDisco = avatarRedondo(MiniaturasNuvem::decodificar(f.read(kMaximoMiniaturaNuvem), 20));
        if (!doDisco.isNull()) {
            m_cacheAvataresChat.insert(idUsuario, doDisco);
            return doDisco;
        }
    }
    QImage r;
    const QString base = urlBaseNuvem();
    if (!base.isEmpty()) {
        QPointer<CfrmProcessosWorkstation> eu(this);
        QByteArray corpo;
        {
            GuardaOcupado guarda(this);
            corpo = baixarBytes(base + QStringLiteral("/p/getFile.aspx?user=") + QString::number(idUsuario),
                                temposNuvem().avatarMs, kMaximoMiniaturaNuvem);
        }
        if (!eu) return QImage();
        r = avatarRedondo(MiniaturasNuvem::decodificar(corpo, 20));
    }
    // Remembered even when empty: a failed avatar is not asked for again
    // while the program runs.
    m_cacheAvataresChat.insert(idUsuario, r);
    if (!r.isNull()) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        if (r.save(&b, "PNG")) {
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            ozra::plataforma::gravarArquivoSeguro(arquivo, png);
        }
    }
    return r;
}

void CfrmProcessosWorkstation::carregarAvataresPendentesChatPaciente() {
    const auto fila = m_filaAvataresChat;
    m_filaAvataresChat.clear();
    QPointer<CfrmProcessosWorkstation> eu(this);
    for (const auto& e : fila) {
        if (!e.first) continue;
        const QImage img = avatarChatPaciente(e.second);
        if (!eu) return;
        if (e.first && !img.isNull()) e.first->setPixmap(QPixmap::fromImage(img));
    }
}

void CfrmProcessosWorkstation::renderizarPainelPresencaChat() {
    if (!m_painelPresencaChat || !m_painelPresencaChat->layout()) return;
    QLayout* l = m_painelPresencaChat->layout();
    while (QLayoutItem* item = l->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_painelPresencaChat->setVisible(!m_usuariosOnlineChat.isEmpty());
    if (m_usuariosOnlineChat.isEmpty()) return;
    auto* lh = static_cast<QHBoxLayout*>(l);
    QLabel* total =
        rotuloTexto(QStringLiteral("● %1 online").arg(m_usuariosOnlineChat.size()),
                    QStringLiteral("QLabel { color: #5CE07A; font: 700 8pt \"Segoe UI\"; }"), m_painelPresencaChat);
    total->setObjectName(QStringLiteral("rotuloPresencaChatPaciente"));
    lh->addWidget(total);
    for (const auto& u : qAsConst(m_usuariosOnlineChat))
        lh->addWidget(criarChipPresencaChatPaciente(u, m_painelPresencaChat));
    lh->addStretch(1);
    if (!m_filaAvataresChat.isEmpty())
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::carregarAvataresPendentesChatPaciente);
}

void CfrmProcessosWorkstation::montarComposerChatPaciente(QWidget* aba, QVBoxLayout* l) {
    m_barraAnexosPendentesChat = new QWidget(aba);
    m_barraAnexosPendentesChat->setObjectName(QStringLiteral("barraAnexosPendentesChat"));
    m_barraAnexosPendentesChat->setAttribute(Qt::WA_StyledBackground);
    m_barraAnexosPendentesChat->setStyleSheet(
        QStringLiteral("QWidget#barraAnexosPendentesChat { background: rgba(30, 45, 55, 210); }"));
    auto* lp = new QHBoxLayout(m_barraAnexosPendentesChat);
    lp->setContentsMargins(10, 8, 10, 2);
    lp->setSpacing(8);
    m_barraAnexosPendentesChat->hide();
    l->addWidget(m_barraAnexosPendentesChat);
    m_progressoEnvioChat = new QProgressBar(aba);
    m_progressoEnvioChat->setObjectName(QStringLiteral("progressoEnvioChat"));
    m_progressoEnvioChat->setRange(0, 100);
    m_progressoEnvioChat->setTextVisible(true);
    m_progressoEnvioChat->setFixedHeight(16);
    m_progressoEnvioChat->hide();
    l->addWidget(m_progressoEnvioChat);
    auto* barra = new QFrame(aba);
    barra->setObjectName(QStringLiteral("composerChatPaciente"));
    barra->setFixedHeight(46);
    barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    barra->setStyleSheet(
        QStringLiteral("QFrame#composerChatPaciente { background: rgba(30, 45, 55, 210); border-top: 1px solid "
                       "rgba(255, 255, 255, 20); }"));
    auto* lh = new QHBoxLayout(barra);
    lh->setContentsMargins(10, 6, 10, 6);
    lh->setSpacing(6);
    m_btnAnexarChat = criarBotao(textoIdioma(QStringLiteral("Anexar"), QStringLiteral("Attach")), barra, false);
    m_btnAnexarChat->setObjectName(QStringLiteral("btnAnexarChat"));
    lh->addWidget(m_btnAnexarChat);
    connect(m_btnAnexarChat, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarMenuAnexarChatPaciente);
    m_editMensagemChat = new QLineEdit(barra);
    m_editMensagemChat->setObjectName(QStringLiteral("editMensagemChat"));
    m_editMensagemChat->setPlaceholderText(textoIdioma(QStringLiteral("Mensagem para o grupo do atendimento..."),
                                                       QStringLiteral("Message to the group...")));
    m_editMensagemChat->setStyleSheet(
        QStringLiteral("QLineEdit { color: #E6E6E6; background: #4D4D4D; border: 1px solid #1E1E1E; border-radius: "
                       "3px; padding: 4px; } QLineEdit:focus { border: 2px solid #17A0CC; }"));
    lh->addWidget(m_editMensagemChat, 1);
    m_btnMicrofoneChat = criarBotao(textoIdioma(QStringLiteral("Gravar"), QStringLiteral("Record")), barra, false);
    m_btnMicrofoneChat->setObjectName(QStringLiteral("btnMicrofoneChat"));
    m_btnMicrofoneChat->setToolTip(
        textoIdioma(QStringLiteral("Gravar mensagem de voz"), QStringLiteral("Record a voice message")));
    lh->addWidget(m_btnMicrofoneChat);
    connect(m_btnMicrofoneChat, &QPushButton::clicked, this,
            &CfrmProcessosWorkstation::iniciarGravacaoAudioChatPaciente);
    m_btnEnviarChat = criarBotao(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")), barra, true);
    m_btnEnviarChat->setObjectName(QStringLiteral("btnEnviarChat"));
    lh->addWidget(m_btnEnviarChat);
    // The recording bar takes the composer's place while a voice message
    // is recorded.
    m_barraGravacaoChat = new QWidget(barra);
    m_barraGravacaoChat->setObjectName(QStringLiteral("barraGravacaoChat"));
    auto* lg = new QHBoxLayout(m_barraGravacaoChat);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->setSpacing(6);
    m_rotuloGravacaoChat =
        rotuloTexto(textoIdioma(QStringLiteral("Gravando... 0:00"), QStringLiteral("Recording... 0:00")),
                    QStringLiteral("QLabel { color: #FF6B6B; font: 700 9pt \"Segoe UI\"; }"), m_barraGravacaoChat);
    m_rotuloGravacaoChat->setObjectName(QStringLiteral("rotuloGravacaoChat"));
    lg->addWidget(m_rotuloGravacaoChat, 1);
    QPushButton* cancelar =
        criarBotao(textoIdioma(QStringLiteral("Cancelar"), QStringLiteral("Cancel")), m_barraGravacaoChat, false);
    cancelar->setObjectName(QStringLiteral("btnCancelarGravacaoChat"));
    lg->addWidget(cancelar);
    QPushButton* enviarAudio =
        criarBotao(textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")), m_barraGravacaoChat, true);
    enviarAudio->setObjectName(QStringLiteral("btnEnviarGravacaoChat"));
    lg->addWidget(enviarAudio);
    connect(cancelar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::cancelarGravacaoChatPaciente);
    connect(enviarAudio, &QPushButton::clicked, this, &CfrmProcessosWorkstation::enviarAudioChatPaciente);
    m_barraGravacaoChat->hide();
    lh->addWidget(m_barraGravacaoChat, 1);
    connect(m_editMensagemChat, &QLineEdit::returnPressed, this, &CfrmProcessosWorkstation::enviarMensagemChatPaciente);
    connect(m_btnEnviarChat, &QPushButton::clicked, this, &CfrmProcessosWorkstation::enviarMensagemChatPaciente);
    l->addWidget(barra);
}

void CfrmProcessosWorkstation::definirEnviandoChatPaciente(bool enviando) {
    if (m_editMensagemChat) m_editMensagemChat->setEnabled(!enviando);
    if (m_btnAnexarChat) m_btnAnexarChat->setEnabled(!enviando);
    if (m_btnEnviarChat) {
        m_btnEnviarChat->setEnabled(!enviando);
        m_btnEnviarChat->setText(enviando ? textoIdioma(QStringLiteral("Enviando..."), QStringLiteral("Sending..."))
                                          : textoIdioma(QStringLiteral("Enviar"), QStringLiteral("Send")));
    }
    QCoreApplication::processEvents();
}

bool CfrmProcessosWorkstation::enviarTextoSimplesChatPaciente(const QString& texto, QString* erro) {
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || !m_txtUsuario || !m_txtSenha) return false;
    const QJsonObject corpo{{QStringLiteral("email"), m_txtUsuario->text()},
                            {QStringLiteral("senha"), m_txtSenha->text()},
                            {QStringLiteral("uid"), m_uidAtendimentoAtual},
                            {QStringLiteral("mensagem"), texto}};
    QString resposta;
    return postJsonNuvem(base + QStringLiteral("/api/v1/Chat/PostEnviaMensagemGrupo"), QJsonDocument(corpo), &resposta,
                         erro, temposNuvem().envioChatMs);
}

void CfrmProcessosWorkstation::enviarMensagemChatPaciente() {
    if (!m_editMensagemChat || !m_txtUsuario || !m_txtSenha || m_uidAtendimentoAtual.isEmpty()) return;
    const QString texto = m_editMensagemChat->text().trimmed();
    const bool comAnexos = !m_anexos->pendentes().isEmpty();
    if (texto.isEmpty() && !comAnexos) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    definirEnviandoChatPaciente(true);
    if (!eu) return;
    esconderStatusChat();
    m_anexos->limparAviso();
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        obterAcessoLogadoChatPaciente();
        if (!eu) return;
        ok = comAnexos ? enviarAnexosPendentesComoMensagemChatPaciente(texto, &erro)
                       : enviarTextoSimplesChatPaciente(texto, &erro);
        if (!eu) return;
    }
    definirEnviandoChatPaciente(false);
    if (!eu) return;
    if (ok) {
        m_editMensagemChat->clear();
        if (comAnexos) {
            m_anexos->limpar();
            renderizarAnexosPendentesChatPaciente();
        }
        const QString aviso = m_anexos->aviso();
        carregarUltimaPaginaChatPaciente();
        if (!eu) return;
        // After the reload, which clears the status line.
        if (!aviso.isEmpty()) mostrarStatusChat(aviso);
    } else if (!erro.isEmpty()) {
        mostrarStatusChat(erro);
    } else {
        mostrarStatusChat(
            comAnexos
                ? textoIdioma(QStringLiteral("Falha ao enviar anexo."), QStringLiteral("Failed to send attachment."))
                : textoIdioma(QStringLiteral("Falha ao enviar mensagem."), QStringLiteral("Failed to send message.")));
    }
}

void CfrmProcessosWorkstation::reiniciarDesenhoChatPaciente() {
    m_idInicioDesenhoChat = m_idFimDesenhoChat = 0;
    m_desenhoAteFinalChat = true;
    m_estenderAcimaChat = m_estenderAbaixoChat = 0;
    m_ancoraChat = nullptr;
    if (m_editMensagemChat) m_editMensagemChat->clear();
    m_anexos->limpar();
    renderizarAnexosPendentesChatPaciente();
}

// What the viewer's chat panel asks of its hidden background window: the
// sign-in fields filled from this run's session (else the stored record,
// read through the keyring), kept in step with the account signed in
// elsewhere, the access question, and the chat page the panel embeds.

namespace {

/// This run's credentials, else the stored ones; both empty when neither
/// has an e-mail and a password. Without "remember" nothing was stored, so
/// the session comes first; the remember flag plays no part.
SessaoNuvem credenciaisEmVigor() {
    const SessaoNuvem s = sessaoNuvem();
    if (!s.email.trimmed().isEmpty() && !s.senha.isEmpty()) return s;
    const CLoginNuvem registro(QStringLiteral("Config"));
    if (registro.usuario.trimmed().isEmpty() || registro.senha.isEmpty()) return {};
    return {registro.usuario, registro.senha};
}

}  // namespace

bool CfrmProcessosWorkstation::carregarCredenciaisSalvas() {
    if (!m_txtUsuario || !m_txtSenha) return false;
    const SessaoNuvem c = credenciaisEmVigor();
    if (c.email.isEmpty()) return false;
    m_txtUsuario->setText(c.email);
    m_txtSenha->setText(c.senha);
    return true;
}

bool CfrmProcessosWorkstation::sincronizarCredenciaisSalvas() {
    if (!m_txtUsuario || !m_txtSenha) return false;
    const SessaoNuvem c = credenciaisEmVigor();
    if (c.email.isEmpty()) return false;
    if (m_txtUsuario->text() == c.email && m_txtSenha->text() == c.senha) return false;
    // Another account: this window's conversation, chat and notification
    // state go, without a logout's process-wide effects (the signed-in flag
    // and the stored remember flag belong to the account signed in now).
    sairConversaChatPaciente();
    reiniciarNotificacoesNoLogout();
    reiniciarChatNoLogout();
    m_txtSenha->clear();
    m_txtUsuario->setText(c.email);
    m_txtSenha->setText(c.senha);
    return true;
}

QString CfrmProcessosWorkstation::emailLogado() const {
    return m_txtUsuario ? m_txtUsuario->text().trimmed().toLower() : QString();
}

int CfrmProcessosWorkstation::temAcessoAtendimento(const QString& uid) {
    if (!m_txtUsuario || !m_txtSenha || uid.isEmpty() || m_txtUsuario->text().trimmed().isEmpty()) return -1;
    QString resposta;
    if (!postarNuvem(QStringLiteral("api/v1/Atendimento/PostTemAcesso"),
                     QJsonObject{{QStringLiteral("email"), m_txtUsuario->text()},
                                 {QStringLiteral("senha"), m_txtSenha->text()},
                                 {QStringLiteral("uid"), uid}},
                     &resposta, nullptr))
        return -1;
    const QJsonValue v = ozra::plataforma::lerJson(resposta.toUtf8()).object().value(QLatin1String("TemAcesso"));
    if (!v.isBool()) return -1;
    return v.toBool() ? 1 : 0;
}

QWidget* CfrmProcessosWorkstation::paginaChatPaciente() const {
    return findChild<QWidget*>(QStringLiteral("abaChatPaciente"));
}

// The viewing position shared in the chat: the sender's view state, the
// joined 3D filter and a picture of the panes go as one message of kind
// "position"; its bubble shows the picture and applies the state to the
// receiver's open study.
//
// The study is reached only through the hooks the main window installs
// (CasoNuvem.h). A received payload is outside input: its view state passes
// the study's own checks, its filter is installed only under one safe file
// name of a filter file, with bounded point lists, and never over a filter
// the study has; the receiver's display profile stays as it was.

bool CfrmProcessosWorkstation::enviarImagemPosicaoChat(const QString& endereco, const QString& caminho,
                                                       const QString& email, const QString& senha, QString* link,
                                                       QString* erro) {
    QByteArray corpo;
    if (!AnexosChatPaciente::enviarArquivoUnico(
            endereco, caminho, email, senha,
            textoIdioma(QString::fromUtf8("Não foi possível abrir a imagem capturada."),
                        QStringLiteral("Could not open the captured image.")),
            &corpo, erro))
        return false;
    const QJsonDocument d = ozra::plataforma::lerJson(corpo);
    const QJsonValue v = d.isObject() ? d.object().value(QStringLiteral("Link")) : QJsonValue();
    if (!v.isString() || v.toString().isEmpty()) {
        if (erro) *erro = mensagemErroResposta(corpo);
        return false;
    }
    if (link) *link = v.toString();
    return true;
}

QDialog* CfrmProcessosWorkstation::criarDialogoProgressoChat(const QString& titulo, const QString& texto) {
    auto* d = new QDialog(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    d->setObjectName(QStringLiteral("dialogoProgressoChat"));
    d->setWindowTitle(titulo);
    d->setFixedSize(300, 90);
    d->setStyleSheet(QStringLiteral("QDialog { background: #1c1c1c; }"));
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(10);
    auto* rotulo = new QLabel(texto, d);
    rotulo->setWordWrap(true);
    rotulo->setStyleSheet(
        QStringLiteral("QLabel { color: #E6E6E6; font: 9pt \"Segoe UI\"; background: transparent; }"));
    l->addWidget(rotulo);
    auto* barra = new QProgressBar(d);
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    l->addWidget(barra);
    d->setModal(false);
    return d;
}

bool CfrmProcessosWorkstation::verificarVolumeParaPosicao() {
    if (m_uidAtendimentoAtual.isEmpty() || !m_txtUsuario || !m_txtSenha) return false;
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.temEstudo || !aberto.temEstudo(dono) || !aberto.capturarPosicao) {
        mostrarAviso(CInteracaoUsuario::Icone::Aviso,
                     textoIdioma(QString::fromUtf8("Nenhum volume está aberto no visualizador 3D."),
                                 QStringLiteral("No volume is open in the 3D viewer.")),
                     textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")));
        return false;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    const bool pertence = casoAbertoPertenceAoAtendimento();
    if (!eu) return false;
    if (pertence) return true;
    return perguntarSimNao(
        textoIdioma(QString::fromUtf8("O volume aberto no visualizador parece ser de um atendimento diferente desta "
                                      "conversa. Enviar a posição mesmo assim?"),
                    QStringLiteral("The volume open in the viewer seems to be from a different appointment than this "
                                   "conversation. Send the position anyway?")),
        false, textoIdioma(QStringLiteral("Atendimento diferente"), QStringLiteral("Different appointment")));
}

QJsonObject CfrmProcessosWorkstation::montarPosicaoChatPaciente() {
    QJsonObject carga;
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QWidget* dono = m_dono;
    if (!dono || !aberto.capturarPosicao) return carga;
    QJsonObject posicao;
    QJsonObject filtro;
    if (!aberto.capturarPosicao(dono, &posicao, &filtro)) return carga;
    carga.insert(QStringLiteral("posicao"), posicao);
    if (!filtro.isEmpty()) carga.insert(QStringLiteral("filtro3d"), filtro);
    carga.insert(QStringLiteral("solumbraAberto"), aberto.solumbraAberto && aberto.solumbraAberto(dono));
    if (!aberto.capturarJanelas) return carga;
    QPointer<CfrmProcessosWorkstation> eu(this);
    bool semEstudo = false;
    const QString captura = aberto.capturarJanelas(dono, &semEstudo);
    if (!eu || captura.isEmpty() || !QFileInfo(captura).isFile()) return carga;
    const QString base = urlBaseNuvem();
    if (base.isEmpty() || !m_txtUsuario || !m_txtSenha) return carga;
    QString link;
    QString erro;
    const QString endereco = base + QStringLiteral("/api/v1/Chat/PostUploadImagemPosicao/") +
                             QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual));
    if (enviarImagemPosicaoChat(endereco, captura, m_txtUsuario->text(), m_txtSenha->text(), &link, &erro) && eu)
        carga.insert(QStringLiteral("imagemUrl"), link);
    return carga;
}

void CfrmProcessosWorkstation::enviarPosicaoChatPaciente() {
    QPointer<CfrmProcessosWorkstation> eu(this);
    if (!verificarVolumeParaPosicao() || !eu) return;
    definirEnviandoChatPaciente(true);
    if (!eu) return;
    esconderStatusChat();
    bool ok = false;
    QString erro;
    {
        GuardaOcupado guarda(this);
        QPointer<QDialog> dialogo(criarDialogoProgressoChat(
            textoIdioma(QString::fromUtf8("Enviando posição"), QStringLiteral("Sending position")),
            textoIdioma(QString::fromUtf8("Capturando e enviando a posição de visualização..."),
                        QStringLiteral("Capturing and sending the viewing position..."))));
        dialogo->show();
        QCoreApplication::processEvents();
        if (!eu) return;
        QPointer<QTimer> poll(m_timerPollChat);
        const bool pollParado = poll && poll->isActive();
        if (pollParado) poll->stop();
        obterAcessoLogadoChatPaciente();
        if (!eu) return;
        const QJsonObject carga = montarPosicaoChatPaciente();
        if (!eu) return;
        const QString base = urlBaseNuvem();
        if (!carga.isEmpty() && !base.isEmpty() && m_txtUsuario && m_txtSenha) {
            const QJsonObject pedido{{QStringLiteral("email"), m_txtUsuario->text()},
                                     {QStringLiteral("senha"), m_txtSenha->text()},
                                     {QStringLiteral("uid"), m_uidAtendimentoAtual},
                                     {QStringLiteral("posicaoJson"),
                                      QString::fromUtf8(QJsonDocument(carga).toJson(QJsonDocument::Compact))}};
            QString resposta;
            ok = postJsonNuvem(base + QStringLiteral("/api/v1/Chat/PostEnviaPosicaoGrupo"), QJsonDocument(pedido),
                               &resposta, &erro, temposNuvem().envioMidiaChatMs);
            if (!eu) return;
        }
        delete dialogo.data();
        if (pollParado && poll && telaAtual() == Tela::Paciente) iniciarTimer(poll);
        definirEnviandoChatPaciente(false);
        if (!eu) return;
        if (ok) {
            carregarUltimaPaginaChatPaciente();
        } else {
            mostrarStatusChat(!erro.isEmpty()
                                  ? erro
                                  : textoIdioma(QString::fromUtf8("Falha ao enviar a posição de visualização."),
                                                QStringLiteral("Failed to send the viewing position.")));
        }
    }
}

QWidget* CfrmProcessosWorkstation::criarBolhaPosicaoChatPaciente(const SMensagemChat& m, QWidget* coluna) {
    QFrame* bolha = criarBolhaChat(QStringLiteral("bolhaPosicaoChatPaciente"), m.minha, coluna);
    auto* l = new QVBoxLayout(bolha);
    l->setContentsMargins(12, 10, 12, 10);
    l->setSpacing(8);
    adicionarImagemPosicaoChatPaciente(m, bolha, l);
    auto* legenda = new QLabel(bolha);
    legenda->setObjectName(QStringLiteral("legendaPosicaoChatPaciente"));
    legenda->setTextFormat(Qt::PlainText);
    legenda->setWordWrap(true);
    legenda->setText(textoIdioma(QString::fromUtf8("Posição de visualização compartilhada"),
                                 QStringLiteral("Shared viewing position")));
    legenda->setStyleSheet(QStringLiteral("QLabel { color: %1; font: 9pt \"Segoe UI\"; background: transparent; }")
                               .arg(m.minha ? QStringLiteral("#06212E") : QStringLiteral("#E6E6E6")));
    l->addWidget(legenda);
    QPushButton* aplicar = criarBotao(textoIdioma(QStringLiteral("Aplicar"), QStringLiteral("Apply")), bolha, true);
    aplicar->setObjectName(QStringLiteral("btnAplicarPosicaoChat"));
    l->addWidget(aplicar);
    // Queued: the apply runs local loops, and a redraw meanwhile may delete
    // this bubble.
    connect(aplicar, &QPushButton::clicked, this, [this, texto = m.texto] {
        QTimer::singleShot(0, this, [this, texto] { aplicarPosicaoChatPaciente(texto); });
    });
    return bolha;
}

void CfrmProcessosWorkstation::adicionarImagemPosicaoChatPaciente(const SMensagemChat& m, QFrame* bolha,
                                                                  QVBoxLayout* l) {
    const QJsonDocument d = ozra::plataforma::lerJson(m.texto.toUtf8());
    const QString endereco = d.isObject() ? d.object().value(QStringLiteral("imagemUrl")).toString() : QString();
    if (endereco.isEmpty()) return;
    const int lado = larguraCardAnexoChatPaciente();
    auto* imagem = new QLabel(bolha);
    imagem->setObjectName(QStringLiteral("imagemPosicaoChatPaciente"));
    imagem->setFixedSize(lado, lado);
    imagem->setCursor(Qt::PointingHandCursor);
    imagem->setProperty("urlImagemPosicaoChatPaciente", endereco);
    imagem->installEventFilter(this);
    const char* const kPlaceholder = "QLabel { background: #1c1c1c; border-radius: 12px; }";
    if (miniaturaEmCache(endereco, lado)) {
        const QPixmap p = arredondarMiniatura(miniaturaRemota(endereco, lado), lado, 12);
        imagem->setStyleSheet(QLatin1String(p.isNull() ? kPlaceholder : "QLabel { background: transparent; }"));
        if (!p.isNull()) imagem->setPixmap(p);
    } else {
        imagem->setStyleSheet(QLatin1String(kPlaceholder));
        m_miniaturasPendentesChat.append({QPointer<QLabel>(imagem), endereco, lado});
    }
    l->addWidget(imagem);
}

bool CfrmProcessosWorkstation::instalarFiltroPosicaoChat(const QJsonObject& carga, const CPosicao& posicao) {
    std::unique_ptr<Filtro> filtro = filtroRecebidoChat(carga, nomeFiltroPosicaoChat(posicao));
    return filtro && instalarFiltroRecebidoChat(m_dono, std::move(filtro));
}

void CfrmProcessosWorkstation::aplicarPosicaoChatPaciente(const QString& texto) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    QPointer<QWidget> dono(m_dono);
    if (!dono || !aberto.temEstudo || !aberto.temEstudo(dono) || !aberto.aplicarPosicao) {
        mostrarAviso(
            CInteracaoUsuario::Icone::Aviso,
            textoIdioma(QString::fromUtf8("Abra o volume deste atendimento no visualizador 3D antes de aplicar "
                                          "a posição."),
                        QStringLiteral("Open this appointment's volume in the 3D viewer before applying the "
                                       "position.")),
            textoIdioma(QStringLiteral("Aviso"), QStringLiteral("Warning")));
        return;
    }
    QPointer<CfrmProcessosWorkstation> eu(this);
    QPointer<QDialog> dialogo(criarDialogoProgressoChat(
        textoIdioma(QString::fromUtf8("Aplicando posição"), QStringLiteral("Applying position")),
        textoIdioma(QString::fromUtf8("Aplicando a posição de visualização..."),
                    QStringLiteral("Applying the viewing position..."))));
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->show();
    QCoreApplication::processEvents();
    if (!eu) return;
    PosicaoRecebidaChat recebida = lerPosicaoRecebidaChat(texto);
    if (!recebida.objeto) {
        if (dialogo) dialogo->close();
        mostrarAviso(CInteracaoUsuario::Icone::Critico,
                     textoIdioma(QString::fromUtf8("Não foi possível interpretar os dados de posição recebidos."),
                                 QStringLiteral("Could not parse the received position data.")),
                     textoIdioma(QStringLiteral("Erro"), QStringLiteral("Error")));
        return;
    }
    const CPosicao& posicao = recebida.posicao;
    instalarFiltroRecebidoChat(m_dono, std::move(recebida.filtro));
    if (!eu || !dono) return;
    aberto.aplicarPosicao(dono, posicao);
    if (!eu) return;
    const bool solumbra = dono && recebida.solumbraAberto && aberto.botaoSolumbraVisivel &&
                          aberto.botaoSolumbraVisivel(dono) && aberto.garantirSolumbraAberto &&
                          aberto.aguardarSolumbraPronto;
    if (!solumbra) {
        if (dialogo) dialogo->close();
        return;
    }
    aberto.garantirSolumbraAberto(dono);
    if (!eu) return;
    QPointer<QTimer> poll(m_timerPollChat);
    const bool pollParado = poll && poll->isActive();
    if (pollParado) poll->stop();
    // Run once, by whichever comes first: the view ready, or the time-out.
    auto feito = std::make_shared<bool>(false);
    const QString filtro = recebida.nomeFiltro;
    const auto concluir = [eu, dono, dialogo, feito, filtro, pollParado] {
        if (*feito) return;
        *feito = true;
        if (eu) eu->concluirPosicaoSolumbra(dono, dialogo, filtro, pollParado);
    };
    aberto.aguardarSolumbraPronto(dono, concluir);
    if (!*feito) QTimer::singleShot(temposNuvem().esperaSolumbraMs, this, concluir);
}

void CfrmProcessosWorkstation::concluirPosicaoSolumbra(QWidget* dono, QDialog* dialogo, const QString& filtro,
                                                       bool pollParado) {
    const CasoAbertoNuvem& aberto = casoAbertoNuvem();
    if (dono && aberto.atualizarSolumbra) aberto.atualizarSolumbra(dono, filtro);
    if (dialogo) dialogo->close();
    if (pollParado && m_timerPollChat && telaAtual() == Tela::Paciente) iniciarTimer(m_timerPollChat);
}

// What keeps the open conversation current: the chat socket, whose every
// frame but presence makes the window fetch the newest page again, and the
// poll, which fetches it every few seconds whether or not the socket is up.
// Both need the access id, the number by which the cloud knows the
// signed-in user in the chat.
//
// A frame is never a request of its own: page-0 fetches collapse while one
// runs (see the conversation above), and at most one poll is in flight.

void CfrmProcessosWorkstation::criarSocketsChatENotificacoes() {
    connect(m_timerPollChat, &QTimer::timeout, this, &CfrmProcessosWorkstation::pollChatPaciente);
    m_socketChatPaciente = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socketChatPaciente->setObjectName(QStringLiteral("socketChatPaciente"));
    // A frame is only ever a short notice; one above this is hostile and
    // closes the socket (close code 1009) instead of filling the memory.
    m_socketChatPaciente->setMaxAllowedIncomingMessageSize(kMaximoQuadroSocketChat);
    m_socketChatPaciente->setMaxAllowedIncomingFrameSize(kMaximoQuadroSocketChat);
    connect(m_socketChatPaciente, &QWebSocket::textMessageReceived, this,
            &CfrmProcessosWorkstation::chatPacienteMensagemRecebida);
    connect(m_socketChatPaciente, &QWebSocket::disconnected, this,
            &CfrmProcessosWorkstation::chatPacienteSocketDesconectado);
    connect(m_socketChatPaciente, &QWebSocket::connected, this, &CfrmProcessosWorkstation::chatPacienteSocketConectado);
    connect(m_socketChatPaciente, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            &CfrmProcessosWorkstation::chatPacienteSocketErro);
    // The notifications' socket is made here with the same settings; its
    // handlers and its opening belong to the notifications.
    m_socketNotificacoes = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socketNotificacoes->setObjectName(QStringLiteral("socketNotificacoes"));
    m_socketNotificacoes->setMaxAllowedIncomingMessageSize(kMaximoQuadroSocketChat);
    m_socketNotificacoes->setMaxAllowedIncomingFrameSize(kMaximoQuadroSocketChat);
}

void CfrmProcessosWorkstation::obterAcessoLogadoChatPaciente() {
    if (m_sessao->idAcesso() > 0 || !m_txtUsuario || !m_txtSenha) return;
    QPointer<CfrmProcessosWorkstation> eu(this);
    QString erro;
    const bool ok = m_sessao->obterIdAcesso(m_txtUsuario->text(), m_txtSenha->text(), &erro);
    if (!eu || ok) return;
    mostrarStatusChat(erro.isEmpty() ? textoIdioma(QString::fromUtf8("Não foi possível identificar o usuário logado."),
                                                   QStringLiteral("Could not identify the logged in user."))
                                     : erro);
}

void CfrmProcessosWorkstation::conectarSocketChatPaciente() {
    if (!m_socketChatPaciente || m_uidAtendimentoAtual.isEmpty() || m_sessao->idAcesso() <= 0 || m_abandonada) return;
    if (m_socketChatPaciente->state() != QAbstractSocket::UnconnectedState) return;
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return;
    const QUrl url(enderecoSocketChat(base, m_uidAtendimentoAtual, m_sessao->idAcesso()));
    if (!enderecoSocketChatPermitido(url)) return;
    m_socketChatPaciente->open(url);
}

void CfrmProcessosWorkstation::fecharSocketChatPaciente() {
    // Only an open socket can carry the close frame; one still connecting
    // (its TLS handshake under way) is dropped.
    if (m_socketChatPaciente && m_socketChatPaciente->state() == QAbstractSocket::ConnectedState)
        m_socketChatPaciente->close(QWebSocketProtocol::CloseCodeNormal, QString());
    else if (m_socketChatPaciente && m_socketChatPaciente->state() != QAbstractSocket::UnconnectedState)
        m_socketChatPaciente->abort();
    m_usuariosOnlineChat.clear();
    renderizarPainelPresencaChat();
}

void CfrmProcessosWorkstation::chatPacienteMensagemRecebida(const QString& mensagem) {
    const QuadroSocketChat q = lerQuadroSocketChat(mensagem);
    if (q.tipo == QLatin1String("presence")) {
        m_usuariosOnlineChat = q.usuarios;
        renderizarPainelPresencaChat();
        return;
    }
    carregarUltimaPaginaChatPaciente();
}

void CfrmProcessosWorkstation::chatPacienteSocketConectado() {
    esconderStatusChat();
}

void CfrmProcessosWorkstation::chatPacienteSocketDesconectado() {
    m_usuariosOnlineChat.clear();
    renderizarPainelPresencaChat();
}

void CfrmProcessosWorkstation::chatPacienteSocketErro(QAbstractSocket::SocketError) {
    if (!m_lblStatusChat || !m_socketChatPaciente) return;
    mostrarStatusChat(
        textoIdioma(QString::fromUtf8("Tempo real indisponível (%0) - mensagens continuam atualizando a cada poucos "
                                      "segundos."),
                    QStringLiteral("Real-time unavailable (%0) - messages keep updating every few seconds."))
            .replace(QStringLiteral("%0"), m_socketChatPaciente->errorString()));
}

void CfrmProcessosWorkstation::pollChatPaciente() {
    if (m_suspenso) {
        m_pollPendente = true;
        return;
    }
    if (telaAtual() != Tela::Paciente || m_sessao->idAcesso() <= 0 || m_uidAtendimentoAtual.isEmpty() ||
        !m_txtUsuario || !m_txtSenha || m_abandonada)
        return;
    if (m_carregandoUltimaPagina || m_respostaPollChat) {
        m_pollPendente = true;
        return;
    }
    const QString base = urlBaseNuvem();
    if (base.isEmpty()) return;
    const QString uid = m_uidAtendimentoAtual;
    const QString email = m_txtUsuario->text();
    const qint32 id = m_sessao->idAcesso();
    const int geracao = m_geracaoConversa;
    QNetworkRequest pedido(QUrl(base + QStringLiteral("/api/v1/Chat/ListGroupMessage/") +
                                QString::fromLatin1(QUrl::toPercentEncoding(uid)) + QLatin1Char('/') +
                                QString::number(id) + QStringLiteral("/0")));
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* r = gerenciadorRede()->get(pedido);
    m_respostaPollChat = r;
    auto* limite = new QTimer(r);
    limite->setSingleShot(true);
    connect(limite, &QTimer::timeout, r, &QNetworkReply::abort);
    limite->start(temposNuvem().abortoPollChatMs);
    connect(r, &QNetworkReply::finished, this,
            [this, uid, email, id, geracao] { concluirPollChatPaciente(uid, email, id, geracao); });
}

void CfrmProcessosWorkstation::concluirPollChatPaciente(const QString& uid, const QString& email, qint32 idAcesso,
                                                        int geracao) {
    if (!m_respostaPollChat) return;
    QNetworkReply* r = m_respostaPollChat;
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A redirect is not followed and is no page: it reads as a failure.
    const bool erro = r->error() != QNetworkReply::NoError || status < 200 || status >= 300;
    const QByteArray corpo = erro ? QByteArray() : r->readAll();
    r->deleteLater();
    m_respostaPollChat = nullptr;
    if (geracao == m_geracaoConversa) {
        if (erro)
            mostrarStatusChat(textoIdioma(QStringLiteral("Falha ao atualizar a conversa."),
                                          QStringLiteral("Failed to update the conversation.")));
        else if (m_suspenso)
            m_pollPendente = true;
        else
            aplicarUltimaPaginaChatPaciente(corpo, uid, idAcesso, email);
    }
    if (m_pollPendente) {
        m_pollPendente = false;
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::pollChatPaciente);
    }
}

void CfrmProcessosWorkstation::abortarPollChat() {
    // Aborted on purpose: no failure to show, nothing to apply.
    if (!m_respostaPollChat) return;
    QNetworkReply* r = m_respostaPollChat;
    m_respostaPollChat = nullptr;
    disconnect(r, nullptr, this, nullptr);
    r->abort();
    r->deleteLater();
}

void CfrmProcessosWorkstation::pararChatNaVolta() {
    if (m_timerPollChat) m_timerPollChat->stop();
    m_pollPendente = false;
    abortarPollChat();
    fecharSocketChatPaciente();
}

// The patient screen: its top bar and tabs, opening an appointment from a
// list row or by uid, the way back to the list, and the load of the
// appointment's storage list into the DICOM tab's folder cards (drawn
// above). The conversation of the chat tab and its socket and poll are
// sections of their own.

namespace {

const QString kAbaAtiva = QStringLiteral(
    "QPushButton { background: transparent; color: white; font: 600 9pt \"Segoe UI\"; border: none; border-bottom: "
    "2px solid #1FB5E5; padding: 8px 20px; }");
const QString kAbaInativa = QStringLiteral(
    "QPushButton { background: rgba(0, 0, 0, 40); color: #8B95A0; font: 9pt \"Segoe UI\"; border: none; "
    "border-top-left-radius: 4px; border-top-right-radius: 4px; padding: 8px 20px; }QPushButton:hover { color: "
    "#d8e8f6; }");

/// Item data role 4 of the back end's cells: the hidden value of a cell.
constexpr int kPapelOculto = Qt::StatusTipRole;

}  // namespace

void CfrmProcessosWorkstation::montarTelaPaciente() {
    m_telaPaciente = new QWidget(m_telas);
    m_telaPaciente->setObjectName(QStringLiteral("telaPacienteWorkstation"));
    m_fundoPaciente = criarFundoTela(m_telaPaciente);
    m_telaPaciente->installEventFilter(this);
    auto* l = new QVBoxLayout(m_telaPaciente);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    montarBarraTelaPaciente(l);
    montarAbasTelaPaciente(l);
    m_abasPaciente = new QStackedWidget(m_telaPaciente);
    m_abasPaciente->setObjectName(QStringLiteral("abasPaciente"));
    QWidget* dicom = montarAbaDicom(m_abasPaciente);
    auto* chat = new QWidget(m_abasPaciente);
    chat->setObjectName(QStringLiteral("abaChatPaciente"));
    montarAbaChatPaciente(chat);
    m_abasPaciente->addWidget(dicom);
    m_abasPaciente->addWidget(chat);
    l->addWidget(m_abasPaciente, 1);
    m_telas->addWidget(m_telaPaciente);
    mostrarAbaPacienteDicom();
}

void CfrmProcessosWorkstation::montarBarraTelaPaciente(QVBoxLayout* layout) {
    auto* barra = new QFrame(m_telaPaciente);
    barra->setObjectName(QStringLiteral("barraTelaPaciente"));
    barra->setFixedHeight(54);
    barra->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    barra->setStyleSheet(QStringLiteral(
        "QFrame#barraTelaPaciente { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(45, 65, 80, "
        "225), stop:1 rgba(25, 40, 50, 225)); border-bottom: 1px solid rgba(255, 255, 255, 30); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(12, 8, 12, 8);
    l->setSpacing(12);
    auto* voltar = new QPushButton(barra);
    voltar->setObjectName(QStringLiteral("btnVoltarPaciente"));
    voltar->setFixedSize(26, 26);
    voltar->setToolTip(textoIdioma(QStringLiteral("Voltar"), QStringLiteral("Back")));
    voltar->setStyleSheet(
        QStringLiteral("QPushButton { background: #3a3a3a; border: 1px solid #1E1E1E; "
                       "border-radius: 4px; }QPushButton:hover { border-color: #1FB5E5; }"));
    QPixmap seta(12, 12);
    seta.fill(Qt::transparent);
    {
        QPainter p(&seta);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(QStringLiteral("#E6E6E6")));
        const QPointF pontos[] = {{8, 1}, {8, 11}, {2, 6}};
        p.drawPolygon(pontos, 3);
    }
    voltar->setIcon(QIcon(seta));
    voltar->setIconSize(QSize(12, 12));
    connect(voltar, &QPushButton::clicked, this, &CfrmProcessosWorkstation::voltarDaTelaPaciente);
    l->addWidget(voltar);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    m_lblTituloPaciente = new QLabel(barra);
    m_lblTituloPaciente->setObjectName(QStringLiteral("lblTituloPaciente"));
    m_lblSubtituloPaciente = new QLabel(barra);
    m_lblSubtituloPaciente->setObjectName(QStringLiteral("lblSubtituloPaciente"));
    // Server text: never read as markup.
    for (QLabel* r : {m_lblTituloPaciente, m_lblSubtituloPaciente}) r->setTextFormat(Qt::PlainText);
    m_lblTituloPaciente->setStyleSheet(
        QStringLiteral("QLabel { color: white; font: 700 11pt \"Segoe UI\"; background: transparent; border: none; }"));
    m_lblSubtituloPaciente->setStyleSheet(
        QStringLiteral("QLabel { color: #8B95A0; font: 8pt \"Segoe UI\"; background: transparent; border: none; }"));
    textos->addWidget(m_lblTituloPaciente);
    textos->addWidget(m_lblSubtituloPaciente);
    l->addLayout(textos, 1);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::montarAbasTelaPaciente(QVBoxLayout* layout) {
    auto* barra = new QFrame(m_telaPaciente);
    barra->setObjectName(QStringLiteral("abasTelaPaciente"));
    barra->setStyleSheet(
        QStringLiteral("QFrame#abasTelaPaciente { background: rgba(30, 45, 55, 210); "
                       "border-bottom: 1px solid rgba(255, 255, 255, 20); }"));
    auto* l = new QHBoxLayout(barra);
    l->setContentsMargins(14, 8, 14, 0);
    l->setSpacing(2);
    m_btnAbaDicom = new QPushButton(QStringLiteral("DICOM"), barra);
    m_btnAbaDicom->setObjectName(QStringLiteral("btnAbaDicom"));
    connect(m_btnAbaDicom, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarAbaPacienteDicom);
    l->addWidget(m_btnAbaDicom);
    m_btnAbaChat = new QPushButton(textoIdioma(QStringLiteral("Conversa"), QStringLiteral("Chat")), barra);
    m_btnAbaChat->setObjectName(QStringLiteral("btnAbaChat"));
    connect(m_btnAbaChat, &QPushButton::clicked, this, &CfrmProcessosWorkstation::mostrarAbaPacienteChat);
    l->addWidget(m_btnAbaChat);
    m_badgeChat = new QLabel(barra);
    m_badgeChat->setObjectName(QStringLiteral("badgeChatPaciente"));
    m_badgeChat->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_badgeChat->setAlignment(Qt::AlignCenter);
    m_badgeChat->setFixedHeight(18);
    m_badgeChat->setMinimumWidth(18);
    m_badgeChat->setStyleSheet(
        QStringLiteral("QLabel { background: #E53935; color: white; font: bold 8pt; "
                       "border-radius: 9px; padding: 0px 4px; }"));
    m_badgeChat->hide();
    l->addStretch(1);
    layout->addWidget(barra);
}

void CfrmProcessosWorkstation::mostrarAbaPacienteDicom() {
    if (m_abasPaciente) m_abasPaciente->setCurrentIndex(0);
    if (m_btnAbaDicom) m_btnAbaDicom->setStyleSheet(kAbaAtiva);
    if (m_btnAbaChat) m_btnAbaChat->setStyleSheet(kAbaInativa);
}

void CfrmProcessosWorkstation::mostrarAbaPacienteChat() {
    // The tab switch here; marking read, loading and the socket and poll
    // follow in concluirMostrarAbaChat.
    m_conversa.estado().seguirFinal = true;
    if (m_abasPaciente && m_abasPaciente->count() > 1) m_abasPaciente->setCurrentIndex(1);
    if (m_btnAbaChat) m_btnAbaChat->setStyleSheet(kAbaAtiva);
    if (m_btnAbaDicom) m_btnAbaDicom->setStyleSheet(kAbaInativa);
    concluirMostrarAbaChat();
}

void CfrmProcessosWorkstation::abrirTelaPacientePorClique(int linha, int coluna) {
    if (coluna == 1) abrirTelaPacientePorLinha(linha, false);
}

void CfrmProcessosWorkstation::abrirTelaPacientePorLinha(int linha, bool abrirChat) {
    if (!m_grdProcessos || !m_telaPaciente) return;
    const QTableWidgetItem* data = m_grdProcessos->item(linha, 3);
    const QTableWidgetItem* clinica = m_grdProcessos->item(linha, 6);
    const QTableWidgetItem* nome = m_grdProcessos->item(linha, 1);
    if (!data || !clinica || !nome) return;
    const QTableWidgetItem* processo = m_grdProcessos->item(linha, 8);
    const QTableWidgetItem* codigo = m_grdProcessos->item(linha, 0);
    const QString uid = data->data(kPapelOculto).toString();
    const QString subtitulo =
        QStringLiteral("%1 \u00b7 %2   #%3").arg(clinica->text(), processo ? processo->text() : QString(), uid);
    abrirTelaPaciente(uid, clinica->data(kPapelOculto).toString().toInt(),
                      codigo ? codigo->data(kPapelOculto).toInt() : -1, nome->text(), subtitulo, abrirChat);
}

void CfrmProcessosWorkstation::abrirTelaPaciente(const QString& uid, int idClinica, int seqAtend,
                                                 const QString& paciente, const QString& subtitulo, bool abrirChat) {
    if (!m_telaPaciente || !m_telas || m_abrindoPaciente) return;
    m_abrindoPaciente = true;
    QPointer<CfrmProcessosWorkstation> eu(this);
    // No playback goes on into another appointment's conversation.
    pararPlayersAudio();
    sairDoAtendimentoChat();
    m_uidAtendimentoAtual = uid;
    m_idClinicaAtual = idClinica;
    m_seqAtendAtual = seqAtend;
    m_lblTituloPaciente->setText(paciente);
    m_lblSubtituloPaciente->setText(subtitulo);
    const QString email = m_txtUsuario ? m_txtUsuario->text().trimmed() : QString();
    if (!email.isEmpty()) m_bancoChat.abrirConta(email);
    entrarNoAtendimentoChat();
    if (m_timerNotificacoes) m_timerNotificacoes->stop();
    mostrarTela(Tela::Paciente);
    if (abrirChat)
        mostrarAbaPacienteChat();
    else
        mostrarAbaPacienteDicom();
    carregarArquivosPaciente();
    if (!eu) return;
    iniciarTimer(m_timerPollChat);
    if (!m_conversa.estado().carregada)
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::prefetchConversaChatPaciente);
    m_abrindoPaciente = false;
}

void CfrmProcessosWorkstation::carregarArquivosPaciente() {
    const QString base = urlBaseNuvem();
    if (m_uidAtendimentoAtual.isEmpty() || base.isEmpty() || m_abandonada) return;
    m_arquivosPaciente.clear();
    carregarVolumesLocais(m_uidAtendimentoAtual);
    if (m_pastaLocalArquivos.isEmpty()) procurarCasoNosRecentes(m_uidAtendimentoAtual);
    m_lblStatusArquivos->setText(
        textoIdioma(QStringLiteral("Carregando arquivos..."), QStringLiteral("Loading files...")));
    m_lblStatusArquivos->show();
    QString resposta;
    QString erro;
    bool ok = false;
    {
        GuardaOcupado guarda(this);
        ok = requisicaoSincrona(base + QStringLiteral("/api/v1/Storage/Lista/") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(m_uidAtendimentoAtual)),
                                QString(), std::nullopt, &resposta, &erro, temposNuvem().requisicaoMs);
    }
    if (!ok) {
        m_lblStatusArquivos->setText(erro.isEmpty() ? textoIdioma(QStringLiteral("Falha ao carregar arquivos."),
                                                                  QStringLiteral("Failed to load files."))
                                                    : erro);
        renderizarCardsArquivosPaciente();
        return;
    }
    m_arquivosPaciente = lerListaArquivosNuvem(resposta.toUtf8());
    renderizarCardsArquivosPaciente();
    if (m_arquivosPaciente.isEmpty())
        m_lblStatusArquivos->setText(textoIdioma(QStringLiteral("Nenhum arquivo disponível para este atendimento."),
                                                 QStringLiteral("No files available for this appointment.")));
    else
        m_lblStatusArquivos->hide();
}

void CfrmProcessosWorkstation::voltarDaTelaPaciente() {
    pararChatNaVolta();
    mostrarTela(Tela::Lista);
    iniciarTimer(m_timerNotificacoes);
    buscarNotificacoesNaoLidas();
    if (m_retaguarda.filtroVolume && m_retaguarda.filtroVolume() >= 0)
        QTimer::singleShot(0, this, &CfrmProcessosWorkstation::btnAtualizarClick);
}
