// The window as a whole: construction, the hidden back end and its borrowed
// controls, the screens, the event filter, the deferred close and the
// pause of the periodic work while the user moves or resizes the window.
#include "cloud/ui/CfrmProcessosWorkstation.h"

#include "app/CConfiguracaoGlobal.h"
#include "app/CInteracaoUsuario.h"
#include "app/Traducao.h"
#include "cloud/ArquivosNuvem.h"
#include "cloud/DownloadNuvem.h"
#include "cloud/RespostasNuvem.h"
#include "cloud/ui/AudioChatPaciente.h"
#include "cloud/ui/CasoNuvem.h"
#include "cloud/ui/SessaoWorkstation.h"
#include "cloud/ui/TemaWorkstation.h"
#include "cloud/ui/TemposNuvem.h"
#include "cloud/ui/Workstation.h"
#include "platform/CaminhosPlataforma.h"
#include "voice/CLaudoPorVozSession.h"
#include "voice/ContinuousSpeechRecognizer.h"
#include "web/AcessoNuvem.h"

#include <QApplication>
#include <QAudioDeviceInfo>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebSocket>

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
